#pragma once

// "Algemene Adressenlijst": the settings of the general address list of the relations
// window's selection. Four field lists (relation, contact, bookkeeping and, for customers
// or suppliers, commercial columns) with a tick per column, extra selections, the date of
// the state and the result format. OK fills the kept texts: the codes of the ticked items
// in item order, each followed by CR LF. A double click on a list inverts its ticks.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TDOS1100Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1100Form)
public:
    explicit TDOS1100Form(QWidget *parent = nullptr);

    // The list kind of the relations window's current group ("K", "L", "X", ...).
    void StelIn(const QString &pKL);

    QString CurrKL;
    QString VeldenLijstADR, VeldenLijstADRcontacts, VeldenLijstADRksb, VeldenLijstADRcom, ExtraSelecties;

    QTabWidget *TCvelden;
    QWidget *TIadrcom;
    QListWidget *LBadr, *LBadrcontacts, *LBadrksb, *LBadrcom;
    QLineEdit *EDtoestand;
    QComboBox *CBrtype;
    QPlainTextEdit *MEMOes;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Accept();
};
