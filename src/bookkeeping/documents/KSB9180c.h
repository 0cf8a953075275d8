#pragma once

// "Definiëren Geglobaliseerde Verrichting": the detail lines of one globalised
// transaction, each a transaction code with the customer, supplier or account it is booked
// on. Every add, change and delete is one remote call after which the lines are read again.

#include "MemTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB9180cForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9180cForm)
public:
    explicit TKSB9180cForm(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB9180cForm() override;

    // Shows the lines of globalised transaction pVolgnr (code pVerCode in the title).
    void StelIn(int pVolgnr, const QString &pVerCode);
    // pRecNo the record to return to: -9999 the last, another missing one the first.
    void LeesDetails(int pRecNo);
    void ToevoegenDetail();
    void WijzigenDetail();
    void VerwijderenDetail();

    int CurrVolgnr = 0;
    ksb::memtable::TFDMemTable CDSdetails;
    QLabel *LBLtitel;
    QTableView *GRIDdetails;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ZetKnoppen();
    bool DetailDialog(const QString &caption, QString &vercode, QString &kl, QString &klnr, QString &brs);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
