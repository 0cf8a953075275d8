#pragma once

// The amount dialogs of the statement and entry window. They call no server: the caller
// sets them up with StelIn, shows them modally and, after OK (1), reads the fields back
// and makes the booking lines itself. Cancel gives 2.
// - TKSB0220Form: one signed amount and a comment, for a partial settlement or a plain
//   booking on a statement;
// - TKSB0221Form: a settlement difference split over the write-off accounts and a manual
//   part that only completes the split;
// - TKSB0222Form: a debit or a credit and a comment for a line on a ledger account.

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTMSFNCEdit;

namespace ksb::documents {

// The faults of an amount against its maximum (-1: none): 0 counts one; a positive
// maximum is exceeded above it, a zero or negative one below it.
int partialAmountFaults(double amount, double maxBedrag);
// The faults of a debit/credit pair: no amount, both filled, a negative side, and with a
// maximum (-1: none) a balance beyond it (debit - credit for a positive maximum, credit -
// debit against its opposite otherwise).
int ledgerAmountFaults(double debit, double credit, double maxBedrag);
// What remains of a difference after its split, rounded to the currency's decimals.
double writeOffRemainder(double afTeBoeken, const std::array<double, 8> &amounts, double manual, int decimals);

} // namespace ksb::documents

// What the three dialogs share: the content in a scale panel at the user's scale, Escape
// cancelling, F12 confirming when the dialog's check passes, and the check run when the
// comment memo is entered or left.
class TAmountDialog : public QDialog {
    Q_OBJECT
public:
    virtual bool Controle() = 0;

protected:
    TAmountDialog(QWidget *owner, const char *name, int width, int height);
    // Detaches the fields first: destroying a focused field ends its editing, and the
    // check must not run on a dialog that is half gone.
    ~TAmountDialog() override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    QPlainTextEdit *commentMemo();
    // The confirming button checks the amounts before closing with 1, the cancelling one
    // closes with 2; Enter moves to the next field.
    void connectButtons(QPushButton *ok, QPushButton *cancel);

    QWidget *PANELscale;
};

// "Gedeeltelijk Afpunten" / "Gewone Boeking".
class TKSB0220Form : public TAmountDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0220Form)
public:
    explicit TKSB0220Form(QWidget *owner = nullptr);

    // pSoortBoeking 0 partial settlement, 1 plain booking; pMaxBedrag -1 for no maximum
    // (with one, the maximum is proposed).
    void StelIn(const QString &pMunt, const QString &pComm, int pDec, int pSoortBoeking, double pBedrag,
                double pMaxBedrag);
    // OK is enabled exactly when the amount keeps the rules; that is the result.
    bool Controle() override;

    TTMSFNCEdit *EDbedrag;
    QLabel *LBLmu1, *LBLmaxbedrag;
    QPlainTextEdit *MEMOcomm;
    QPushButton *BTNok, *BTNcancel;
    double CurrMaxBedrag = -1;

protected:
    void showEvent(QShowEvent *event) override;
};

// "Afboeken Verschil".
class TKSB0221Form : public TAmountDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0221Form)
public:
    // Fills the rows from the fiscal year's write-off accounts; a row without account
    // takes no amount.
    explicit TKSB0221Form(QWidget *owner = nullptr);

    void StelIn(const QString &pDocMunt, const QString &pDocFormatB, int pDocMuntDec, double pAfteboeken);
    // "Boeken (F12)" is enabled exactly when nothing remains to be split; that is the result.
    bool Controle() override;

    std::array<QLineEdit *, 8> EDbrs{}, EDoms{};
    std::array<TTMSFNCEdit *, 8> EDbedrag{};
    TTMSFNCEdit *EDmanueel, *EDsaldo, *EDafteboeken;
    std::array<QLabel *, 11> LBLmu{};
    QPushButton *BTNboeken, *BTNannuleren;

    double AfTeBoeken = 0, SaldoAfTeBoeken = 0;
    QString DocMunt, DocFormatB;
    int DocMuntDec = 2;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

// "Afpunten op Grootboekrekening" / "Gewone Boeking op Grootboekrekening".
class TKSB0222Form : public TAmountDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0222Form)
public:
    explicit TKSB0222Form(QWidget *owner = nullptr);

    // pSoortBoeking 0 settlement on a ledger account, 1 plain booking; without maximum a
    // positive pBedrag is proposed as debit, any other as credit.
    void StelIn(const QString &pMunt, const QString &pComm, int pDec, int pSoortBoeking, double pBedrag,
                double pMaxBedrag);
    bool Controle() override;

    TTMSFNCEdit *EDdbdoc, *EDcrdoc;
    QLabel *LBLmu1, *LBLmu2, *LBLmaxbedrag;
    QPlainTextEdit *MEMOcomm;
    QPushButton *BTNok, *BTNcancel;
    double CurrMaxBedrag = -1;
};
