#pragma once

// "Toevoegen": one line of a client listing. A relation of the listing's kind is looked up
// by its number (the lookup button or Enter), which fills its VAT number and name and
// proposes the turnover and VAT the bookkeeping holds for it in the listing's year. "Ok "
// is offered only for a valid Belgian VAT number and an amount that is not 0.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDMForm;

class TKSB3211Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3211Form)
public:
    explicit TKSB3211Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParams(int pPeriode, const QString &pKL, const QString &pKLNR, const QString &pBTWNR, double pOmzet,
                       double pBTW);
    // The Ok rule; also enables "Ok ".
    bool ControleerInvoer();
    void ZoekKnop();
    void ZoekKlant();

    double Omzet() const;
    double Btw() const;

    QString vKl;
    int vPeriode = 0;
    QLineEdit *EDklnr, *EDbtwnr, *EDomzet, *EDbtw;
    QLabel *LBLklnr, *LBLnaam;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void proposeAmounts();

    TDMForm *m_dm; // not owned
};
