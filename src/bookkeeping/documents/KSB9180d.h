#pragma once

// The payroll account conversion row: the account of the payroll statement and the ledger
// account it is booked on. The ledger account counts only once a look-up confirmed it
// (Enter in its field); the dialog reaches the ledger window through the account lookup.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9180dForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9180dForm)
public:
    explicit TKSB9180dForm(QWidget *owner = nullptr);
    ~TKSB9180dForm() override;

    // Change of the conversion row under the cursor of pDS: both texts filled, the payroll
    // account locked, the ledger account to be confirmed again.
    void StelIn(ksb::memtable::TFDMemTable &pDS);
    // Looks the typed account up: one match is taken at once, otherwise the ledger window
    // lets the user choose.
    void ZoekBrs();
    bool Controle();

    bool BrsOK = false;
    QLineEdit *EDsodarek, *EDqvbrs;
    QLabel *LBLsodarek, *LBLoms;
    QPushButton *BTNok, *BTNannuleren;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void EnterQvbrs();

    QWidget *PANELscale;
};
