#pragma once

// Bookkeeping settings taken over from another dossier of the same customer: the
// dossier-wide ones (balance structures and layouts, fixed-asset groups, periodic
// booking groups, UBL parameters, the SODA table, payment methods, reminders) and those
// of one fiscal year of the open dossier (ledger accounts one, a range or by group,
// journals, entry templates, booking proposals, VAT rates and codes, quantities,
// parameters). The server copies what is ticked in one call. The window also opens the
// ledger accounts import from a workbook.

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TDMForm;
class TKSBCopyData;
class TTMSFNCEdit;

class TKSB9200Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9200Form)
public:
    TKSB9200Form(TDMForm *dm, QWidget *owner);
    ~TKSB9200Form() override;

    bool LeesDossiers();
    bool CheckOKButton();
    void CBavdossiersChange();
    void ImportAccountsExcel();
    void Start();
    // The choices of the controls as the server takes them.
    void FillCopyData(TKSBCopyData &data) const;

    // The dossier ids, fiscal-year numbers and account-group ids behind the items of
    // CBavdossiers, CBnaarbj and LBargroepen, in their order.
    QList<int> SLavdossiers, SLbjnr, SLargroepen;

    TTMSFNCEdit *EDzoek, *EDarbrs, *EDvan, *EDtot;
    QComboBox *CBavdossiers, *CBnaarbj;
    QCheckBox *CHBbalstruct, *CHBalLayout, *CHBafs, *CHBperjp, *CHBublpar, *CHBsoda, *CHBbw, *CHBrap;
    QCheckBox *CHBareen, *CHBarvantot, *CHBargroep;
    QCheckBox *CHBdagb, *CHBbvrst, *CHBbvrstK, *CHBbvrstL, *CHBjd, *CHBbtwt, *CHBbtwc, *CHBhoev, *CHBpm1;
    QCheckBox *CHBdeletefirst;
    QListWidget *LBargroepen;
    QPushButton *BTNzoek, *BTNimportarexcel, *BTNstart;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void ReadCaches();

    TDMForm *m_dm; // not owned
};
