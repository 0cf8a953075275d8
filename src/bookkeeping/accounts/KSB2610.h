#pragma once

// "Dashboard": the key figures of the open fiscal year over two periods. The buttons on
// the left switch the panels of TCmain (whose tab headers are hidden): the results
// account with its four result figures, the balance with class and section totals, the
// journals, the fixed assets by asset group, the bank balances with a chart per bank
// journal, the customers or suppliers (turnover chart, ageing of open balances, top
// list) and the period editor. Every figure comes from the server's dashboard methods
// with the selection DashBoardPar; the periods come from the dossier's parameter rows
// 50-52 and change only through the period editor, for this window alone.
//
// The ageing counts whole days from today's date: an item due tomorrow is not due at any
// hour of today, an item due today is under 30 days. With open balances that add up to
// 0 the shares show 0.00 %.

#include "DateTime.h"
#include "MemTable.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class TKSBDashboardPar;
class TQVCalendar;

// ---- what the panels compute ----

struct DashboardPeriod {
    TDateTime van = -1, tot = -1;
};

// The period of a parameter row's kind: 0 the fiscal year, 1 the previous fiscal year, 2
// the fiscal year up to `now`, 3 the previous fiscal year up to today one year earlier
// (29 February gives 28 February), 4 the row's own dates, any other none. `previous` is
// the previous fiscal year's range when exactly one was found.
DashboardPeriod DashboardPeriode(int kind, TDateTime datum1, TDateTime datum2, TDateTime bjVan, TDateTime bjTot,
                                 const std::optional<DashboardPeriod> &previous, const QDateTime &now);

// One account of the balance as the server lists it.
struct BalansRekening {
    QString brs, oms;
    double db1 = 0, cr1 = 0, db2 = 0, cr2 = 0;
};
// One row of the balance grid: an account (level 0) or a total of a class (1), a section
// (2: "TOTAAL BALANSREKENINGEN", "TOTAAL RESULTATENREKENING") or the whole (3, "TOTAAL
// BALANS").
struct BalansRij {
    int level = 0;
    QString brs, oms;
    double bedrag1 = 0, bedrag2 = 0;
    int hoogte = 24;
};
// The balance grid's rows (without the header) from the accounts in their order. The
// balance section ends before the first class above 5; a list that starts above class 5
// has no balance section. No accounts, no rows.
std::vector<BalansRij> BouwBalans(const std::vector<BalansRekening> &rekeningen);

// Which points of a bank chart of `count` rows carry their date: the first, and after it
// every (m - 1)-th with m the count divided by 5 to the nearest whole number (every point
// when m is 2 or less).
std::vector<bool> BankChartDatumLabels(int count);

// The open balances in the five ageing buckets (not due, <30, 30-60, 60-90, >90 days past
// due on `today`) and their total; a line without due date is not due. Supplier balances
// ("L") change sign.
struct OuderdomSaldo {
    std::array<double, 5> bedragen{};
    double totaal = 0;
};
OuderdomSaldo BerekenOuderdom(const std::vector<std::pair<TDateTime, double>> &vdatumBedrag, const QDate &today,
                              const QString &kl);

// Whether a grid cell's text fits its column as the grid draws it, margins included.
bool CelTekstPast(const QTableView *grid, const QModelIndex &index);

// ---- the window ----

class TKSB2610Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2610Form)
public:
    explicit TKSB2610Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2610Form() override;

    // The panels, as their buttons load them.
    void BTNrrClick();
    void BTNbalansClick();
    void BTNdagbClick();
    void BTNafsClick();
    void BTNbsClick();
    void BTNbs_refreshClick();
    void ToonKL(const QString &pKL);
    void Button2Click();
    void BTNper_saveClick();
    void BTNper_cancelClick();
    // A double click on row `row` of the results grid (0 the header): fold, unfold or the
    // account's history.
    void GRIDrrDblClick(int row);
    void GRIDbalCellDblClick(int row);
    // The chart of the bank journal on row `row` (0-based) of the list, over its whole range.
    void SelecteerBank(int row);

    std::unique_ptr<TKSBDashboardPar> DashBoardPar;
    QWidget *ActiveTI = nullptr;
    bool BankBS_Opstarten = false;
    // The X labels of the bank chart, one per point ("\u00a0" for a point without date).
    QStringList BankChartLabels;

    ksb::memtable::TFDMemTable CDSrr, CDSrrres, CDSb, CDSdagb, CDSafs, CDSbs, CDSbsdagb, CDSkl_omzet, CDSkl_saldo,
        CDSkl_top;

    QTabWidget *TCmain;
    QWidget *TIrr, *TIb, *TIdagb, *TIafs, *TIbs, *TIkl, *TIper;
    QPushButton *BTNrr, *BTNbalans, *BTNdagb, *BTNafs, *BTNbs, *BTNk, *BTNl, *Button2;
    QTableWidget *GRIDrr, *GRIDrrres, *GRIDbal, *GRIDafs;
    QTableView *GRIDdagb, *GRIDbs, *GRIDkl_top;
    QLineEdit *EDdagb_totaaldoc, *EDdagb_totaallijnen;
    QTreeWidget *TVafs;
    QTreeWidgetItem *AFS_RootNode = nullptr, *AFS_aNode1 = nullptr, *AFS_aNode2 = nullptr;
    QLabel *LBLafs_titel;
    QLineEdit *EDtotinv, *EDtotafs, *EDtotnbw;
    QProgressBar *PBafs;
    QLineEdit *EDbs_totalen;
    // Drawn by the charts module; null without it.
    QChartView *CHARTfin2, *CHARTkl_saldo, *CHARTkl_omzet;
    TQVCalendar *EDbs_vandatum, *EDbs_totdatum;
    QPushButton *BTNbs_refresh;
    QGroupBox *GRBkl_ov, *GRBkl_omzet, *GRBkl_top;
    QLineEdit *EDkl_niet, *EDkl_30, *EDkl_3060, *EDkl_6090, *EDkl_90, *EDkl_totaalsaldo;
    QLineEdit *EDkl_p_niet, *EDkl_p_30, *EDkl_p_3060, *EDkl_p_6090, *EDkl_p_90, *EDkl_p_totaal;
    QLabel *LBLkl_totaal;
    TQVCalendar *EDkl_van, *EDkl_tot;
    QLineEdit *EDkl_top;
    QPushButton *BTNkl_refresh;
    QGroupBox *GRBper;
    QCheckBox *CHBper_per1, *CHBper_per2;
    TQVCalendar *EDper_van1, *EDper_tot1, *EDper_van2, *EDper_tot2;
    QPushButton *BTNper_save, *BTNper_cancel;

private:
    void LeesParameters();
    void VulRR();
    void VulRRres();
    void VulBalans();
    void VulAFS();
    void TVafsChange();
    void TekenBank(const QString &pDagb);
    void TekenOmzet();
    void ToonOuderdom();
    void OpenHistoriek(const QString &pBrs, const QString &pOms);
    void ShowTab(QWidget *tab);
    QWidget *BuildResults();
    QWidget *BuildBalance();
    QWidget *BuildJournals();
    QWidget *BuildAssets();
    QWidget *BuildBanks();
    QWidget *BuildRelations();
    QWidget *BuildPeriods();

    TDMForm *m_dm; // not owned
};
