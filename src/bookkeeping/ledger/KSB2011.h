#pragma once

// "Raadplegen Saldi op Scherm": debit, credit and balance per month or per year of one
// ledger account (or of every account of the ledger window's search), computed by the
// server, as a list with totals and as a chart. An analytic plan and account may narrow
// the figures of one account. The chart is drawn again from the rows read at every change
// of its options: one series in time order ("Lineaire Voorstelling") or one series per
// calendar year over the twelve months ("Vergelijking per Maand"). Qt Charts draws no 3D
// charts: "3D grafiek" gives the series a depth shadow offset by 15 and 15.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>
#include <QStringList>

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TDMForm;

class TKSB2011Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2011Form)
public:
    explicit TKSB2011Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2011Form() override;

    // Follows pCDS (the ledger list: brs, oms, soort); with "Enkel Geselecteerde Rekening"
    // the balances of its current account are read at once.
    void SetPar(const QString &pSel, int pSelop, ksb::memtable::TFDMemTable *pCDS);
    void ToonSaldi();
    void TelTotalen();
    void BouwGrafiek();
    void LeesPlannen();
    void KiesPeriode();
    // The period text of a row: the Dutch month name and the year, or "Jaar " and the year.
    static QString PeriodeTekst(int maand, int jaar);

    QString CurrSel;
    int CurrSelOp = 0;
    QStringList SLplankode, SLarek;
    double TotDB = 0, TotCR = 0, Saldo = 0;

    ksb::memtable::TFDMemTable CDSh;
    ksb::memtable::TDataSource DSRar;

    QTableView *GRIDh;
    QLineEdit *EDtotdb, *EDtotcr, *EDsaldo;
    QLabel *LBLmunt;
    QComboBox *CBbedragen, *CBsoort, *CBplan, *CBarek;
    QCheckBox *CH3D, *CHbedragen, *CHvan, *CHtot;
    QDateEdit *EDvan, *EDtot;
    QComboBox *CBselectie;
    QRadioButton *RBmaand, *RBjaar;
    QPushButton *BTNper, *BTNtoon, *BTNtoon2, *BTNplannen;
    QTabWidget *PC;
    // The chart and its view, drawn by the charts module; null without it.
    QChart *Chart;
    QChartView *ChartView;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void LedgerRowChanged();
    void PlanGekozen();
    void SelectieGekozen();
    void MoveLedger(bool next);
    bool EnkelRekening() const;

    TDMForm *m_dm; // not owned
    ksb::memtable::TFDMemTable *m_ledger = nullptr; // the ledger window's list, not owned
};
