#pragma once

// "Raadplegen Historiek Hoeveelheden": the quantities of one unit booked on a ledger
// account that keeps quantities, page by page, with their total in the unit's own format.
// Nothing is read until the user searches; choosing another unit empties the list.

#include "MemTable.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;

namespace ksb::session {
class LineGridModel;
}

class TKSB2013Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2013Form)
public:
    explicit TKSB2013Form(TDMForm *dm, QWidget *parent = nullptr);

    void StelIn(const QString &pBrs, const QString &pOms, bool pCanOpenDoc);
    // Reads the page CurrFrom..CurrTo with the cursor on pRecNo (-1 the first row).
    void HaalHistoriek(int pRecNo);
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void KiesPeriode();

    QString CurrBrs, CurrFormaat;
    bool CanOpenDoc = true;
    int CurrFrom = -1, CurrTo = -1, CurrPage = 0;
    QStringList SLdformaat;

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QLineEdit *EDtotaal, *EDaantal;
    QComboBox *CBhoev, *CBstatus, *CBsorted;
    QCheckBox *CHBvan, *CHBtot, *CHBaan, *CHBver, *CHBfin, *CHBdiv, *CHBgetall;
    QDateEdit *EDvan, *EDtot;
    QPushButton *BTNper, *BTNzoek, *BTNprior, *BTNnext;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void EenheidGekozen();
    QString CheckedKinds() const;
    int PageSize() const;

    TDMForm *m_dm; // not owned
    ksb::session::LineGridModel *m_model;
};
