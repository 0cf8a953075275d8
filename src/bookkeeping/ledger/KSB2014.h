#pragma once

// "Raadplegen Historiek" of the analytic rows of one ledger account: for one analytic plan
// (locked plans are not offered) and all of its accounts ("(Allemaal)") or one, page by
// page, with totals, balance and the details of the current row. Opening reads the first
// plan's rows at once.

#include "MemTable.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDMForm;

namespace ksb::session {
class LineGridModel;
}

class TKSB2014Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2014Form)
public:
    explicit TKSB2014Form(TDMForm *dm, QWidget *parent = nullptr);

    void StelIn(const QString &pBrs, const QString &pOms);
    void HaalHistoriek(int pRecNo);
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void KiesPeriode();

    QString CurrBrs, CurrPlankode, CurrARek;
    int CurrFrom = -1, CurrTo = -1, CurrPage = 0;
    QStringList SLplankode, SLarek;

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QComboBox *CBplan, *CBarek, *CBstatus, *CBsorted;
    QCheckBox *CHBvan, *CHBtot, *CHBaan, *CHBdiv, *CHBver, *CHBfin, *CHBgetall;
    QDateEdit *EDvan, *EDtot;
    QLineEdit *EDaantal, *EDbedrag, *EDkoers, *EDklnr, *EDklnaam, *EDtotdb, *EDtotcr, *EDsaldb, *EDsalcr;
    QLabel *LBLkl;
    QPlainTextEdit *MEMOcomm;
    QPushButton *BTNper, *BTNzoek, *BTNprior, *BTNnext;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void LeesPlannen();
    void PlanGekozen();
    void RekeningGekozen();
    void ToonLijn();
    QString CheckedKinds() const;
    int PageSize() const;

    TDMForm *m_dm; // not owned
    ksb::session::LineGridModel *m_model;
    bool m_rebuilding = false;
};
