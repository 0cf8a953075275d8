#pragma once

// A financial journal: its kind (with or without CODA, a cash book, CARO), its ledger
// account, which no other financial journal may use and which must be confirmed in the
// ledger (Enter in the account looks it up), the IBAN and BIC its statement files carry,
// its currency and the CODA settings among its parameter lines. Created ready to add one.

#include "JournalDialog.h"

class TKSB9160dForm : public ksb::settings::JournalDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9160dForm)
public:
    TKSB9160dForm(TDMForm *dm, QWidget *owner);

    // Fills the dialog for a change of the stored journal; account and currency are locked.
    void FillFields(const QString &pSoortDoc, const QString &pDagb);
    // Looks the typed account up in the ledger (the ledger window when it is not one
    // account) and confirms it; BrsOk tells whether it was found.
    void ZoekBrs();
    void CBdsoortChange();
    ksb::settings::JournalValues Values() const override;

    QComboBox *CBdsoort, *CBmu;
    TTMSFNCEdit *EDbrs, *EDiban, *EDbic;
    QLabel *LBLbrsoms, *LBLscanningofcodaext;
    QStringList SLbrs;
    bool BrsOk = false;

protected:
    void ExtraChecks(QStringList &errors) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
