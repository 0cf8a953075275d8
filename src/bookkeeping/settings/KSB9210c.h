#pragma once

// One payment kind of the payment files, with the codes of the pain.001 lists and the
// debtor account it is paid from. "Ok" (and F12) is enabled only with a description; a
// kind whose account was deleted opens without an account and is not confirmed until one
// is chosen (the conversion says so and the dialog stays open). Delete in the charges
// currency empties it.

#include "KSB500Objects.h"

#include <QDialog>
#include <QList>

#include <memory>

class QComboBox;
class QPushButton;
class TDMForm;
class TTMSFNCEdit;
namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::settings::pain001 {

// One entry of a code list: the text shown and the code stored.
struct Code {
    const char *text;
    const char *code;
};
// The lists with the position chosen for a new payment kind.
struct CodeList {
    QList<Code> codes;
    int fresh;
};
const CodeList &PaymentMethods();   // TRF, CHK
const CodeList &Priorities();       // NORM, HIGH
const CodeList &ServiceLevels();    // SEPA, PRPT
const CodeList &Purposes();         // DIVI ... TREA
const CodeList &ChargeBearers();    // CRED, DEBT, SHAR, SLEV

} // namespace ksb::settings::pain001

class TKSB9210cForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9210cForm)
public:
    TKSB9210cForm(TDMForm *dm, QWidget *owner);

    // Fills the controls from the current row of a payment-kind list; the number is locked.
    void VulInVelden(const ksb::memtable::TFDMemTable &pDS);
    // The controls into CurrBETpmt; false (after the message) when they do not convert.
    bool ControlsNaarObject();
    void BTNokClick();

    std::unique_ptr<TBETpmt> CurrBETpmt;
    QList<int> SLdbtrid;

    QWidget *PANELheader;
    TTMSFNCEdit *EDpmtid, *EDpmtoms, *EDSvcLvl_Prtry, *EDClrChanl, *EDreqdExctn, *EDChrgsAcct_Iban, *EDChrgsAcct_Bban;
    QComboBox *CBpmtsoort, *CBdbtrid, *CBpmtMtd, *CBInstrPrty, *CBSvcLvl_Code, *CBCtgyPurp, *CBchrgBr,
        *CBChrgs_acct_Ccy;
    QPushButton *BTNok, *BTNcancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void VulLijsten();
    void Check();

    TDMForm *m_dm; // not owned
};
