#pragma once

// "Kopiëren van een Grootboekrekening": the number and description of the new account.
// Ok is enabled only while the check passes; the ledger window reads EDrekening and EDoms.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TKSB2003Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2003Form)
public:
    explicit TKSB2003Form(QWidget *parent = nullptr);

    void OpstarParams(const QString &pRekeningen, const QString &pOms);
    // The check; true (and Ok enabled) when it found no error.
    bool ControleKopie();

    QLabel *LBLvanrekening, *LBLvanoms;
    QLineEdit *EDrekening, *EDoms;
    QPushButton *BTNok, *BTNannuleren;
    QPlainTextEdit *MEMOfouten;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};
