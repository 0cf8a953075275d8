#pragma once

// "Automatische Boeking CODA": one automatic-booking rule of the statement parameters
// (description, transaction code, kind and type of communication, the criteria on the
// communication and the customer, supplier or account to book on). It collects and
// checks the input; the parameters window sends it.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9180bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9180bForm)
public:
    explicit TKSB9180bForm(QWidget *owner = nullptr);
    ~TKSB9180bForm() override;

    // Fills the controls from the rule row under the cursor of pDS. Always true; a field
    // the row lacks is reported and the controls filled so far keep their values.
    bool FillFields(ksb::memtable::TFDMemTable &pDS);
    // Counts the missing or malformed items in AantalFouten, enables "Ok" when there are
    // none and returns true then.
    bool Controle();

    QLineEdit *EDoms, *EDvercode, *EDtypemed, *EDkl, *EDklnr, *EDbrs;
    QComboBox *CBsoortmed;
    QPlainTextEdit *MEMOmeddata;
    QLabel *LBLtypenote;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *PANELscale;
};
