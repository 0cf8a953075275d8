#pragma once

// The two editors of the business-assets table: "Toevoegen/Wijzigen item op
// Bedrijfsmiddelentabel" (an item with its purchase document, amounts and the date until
// which its VAT is revisable) and "Verkoop van Item op Bedrijfsmiddelentabel" (its sale).
// Each chooses its relation through the relation picker, checks live and fills CurrBMT
// when it closes; the business-assets window sends it after Ok.

#include "AFS500Objects.h"

#include <QDialog>

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTMSFNCEdit;
namespace ksb::memtable {
class TFDMemTable;
}

// What both editors share: the relation field with its picker, the check pane and Ok.
class TBMTEditorBase : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBMTEditorBase)
public:
    ~TBMTEditorBase() override;

    // Looks the typed relation up: one match is taken at once, else the picker opens.
    void ZoekRelatie();
    // Lists what is missing; Ok only without findings.
    int Controle();

    QString CurrKL, CurrKLNR;
    bool KLokay = false;
    QLineEdit *EDklnr;
    QLabel *LBLklnaam;
    QLineEdit *EDoms;
    QDateEdit *EDdatum;
    QLineEdit *EDdagb, *EDdocnr, *EDbtwr;
    TTMSFNCEdit *EDmvh, *EDbtw;
    QPlainTextEdit *MEMOcontrole;
    QPushButton *BTNok, *BTNannuleren;

protected:
    TBMTEditorBase(QWidget *parent, const char *name, const QString &caption, const QString &kind);
    // The form's rows between the date and the regime, and after it.
    virtual QString relationFinding() const = 0;
    virtual QString descriptionFinding() const { return QStringLiteral("FOUT : nog geen omschrijving ingegeven"); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

    class QFormLayout *m_form;
    QString m_kind; // "L" supplier, "K" customer
};

class TBMT1100Form : public TBMTEditorBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBMT1100Form)
public:
    explicit TBMT1100Form(QWidget *parent = nullptr);
    ~TBMT1100Form() override;

    // A change of the item in the current row of pCDS.
    void FillFields(const ksb::memtable::TFDMemTable &pCDS);

    std::unique_ptr<TBMTh> CurrBMT;
    TTMSFNCEdit *EDbtw59;
    QDateEdit *EDdatumherz;

protected:
    QString relationFinding() const override { return QStringLiteral("FOUT : nog geen geldige Leverancier ingegeven"); }
    void done(int r) override;
};

class TBMT1200Form : public TBMTEditorBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBMT1200Form)
public:
    explicit TBMT1200Form(QWidget *parent = nullptr);
    ~TBMT1200Form() override;

    void StelIn(int pVolgnr);

    int CurrVolgnr = -1;
    std::unique_ptr<TBMTverkoop> CurrBMT;

protected:
    QString relationFinding() const override { return QStringLiteral("FOUT : nog geen geldige Klant ingegeven"); }
    QString descriptionFinding() const override { return QStringLiteral("FOUT : nog geen omschrijving ingegeven"); }
    void done(int r) override;
};
