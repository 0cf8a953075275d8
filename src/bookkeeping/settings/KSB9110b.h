#pragma once

// One VAT code: the code (locked once created), its description, up to three return
// boxes for the debit and for the credit side, the document kinds that may use it and
// the ledger account of its VAT centralisation. OK is enabled while code and description
// are filled; F12 confirms after the check, Escape cancels.

#include <QDialog>

class QCheckBox;
class QPushButton;
class TTMSFNCEdit;
namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9110bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9110bForm)
public:
    explicit TKSB9110bForm(QWidget *owner);

    // Fills the dialog from the list's current row for a change.
    void VulInControls(const ksb::memtable::TFDMemTable &pDS);
    bool CheckFields();

    // The ticked kinds in the order A, V, F, D; built whenever the dialog closes.
    QString SelSoortDoc;

    QWidget *PANELtop;
    TTMSFNCEdit *EDbtwc, *EDoms, *EDr1db, *EDr2db, *EDr3db, *EDr1cr, *EDr2cr, *EDr3cr, *EDbrs;
    QCheckBox *CHBaan, *CHBver, *CHBfin, *CHBdiv;
    QPushButton *BTNok, *BTNcancel;

    void done(int result) override;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};
