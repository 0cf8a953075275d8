#pragma once

// "Voorschot BTW Aangifte (rooster 91)": how grid 91, the advance for December, is to
// appear on the return: not at all, with 0.00, or with an amount.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TKSB3020bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3020bForm)
public:
    explicit TKSB3020bForm(QWidget *owner);

    // The amount of ED91 (0 when it does not read as a number).
    double Bedrag() const;

    QRadioButton *RBnietopnemen, *RB0opnemen, *RBvoorschot;
    QLineEdit *ED91;
    QLabel *LBLmu;
    QPushButton *BTNok, *BTNcancel;

private:
    void radioChanged();
};
