#pragma once

// One debtor bank account of the payment files: number, IBAN, BBAN, BIC, name, two address
// lines, country, currency and the financial journal of the account. "Ok (F12)" is
// enabled only while IBAN, BIC, a number, a name, a country, a currency and a journal are
// there. Prepare() fills the lists; without a financial journal it says so and the dialog
// is not shown.

#include <QDialog>

class QComboBox;
class QPushButton;
class TDMForm;
class TTMSFNCEdit;
namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9210bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9210bForm)
public:
    TKSB9210bForm(TDMForm *dm, QWidget *owner);

    // Fills the lists and chooses the first country, the dossier currency and the first
    // journal; false (after the message) when the fiscal year has no financial journal.
    bool Prepare();
    // Fills the fields from the current row of an account list; the number is locked.
    void VulInControls(const ksb::memtable::TFDMemTable &pDS);
    void CheckFields();

    TTMSFNCEdit *EDdbtrid, *EDiban, *EDbban, *EDbic, *EDnm, *EDadrline1, *EDadrline2;
    QComboBox *CBctry, *CBccy, *CBqvkode;
    QPushButton *BTNok, *BTNcancel;
    QWidget *PANELheader;
    bool OpstartOrClosing = false;

private:
    TDMForm *m_dm; // not owned
};
