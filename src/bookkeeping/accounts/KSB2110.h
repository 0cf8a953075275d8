#pragma once

// "Raadplegen Omzet/Btw op Scherm": the turnover and VAT booked with customers and with
// suppliers per month or per year, for the current relation of the relations window or
// for its whole selection, as a list with totals and as a bar chart. A change of the
// relation list's current record reads again after a pause of 400 ms; switching the view
// redraws the chart from the rows already read.
//
// The chart draws the turnover and VAT of each kind in its own colours: side by side for
// "Omzet" and "BTW", stacked per kind for "Omzet/BTW" (VAT under turnover minus VAT) and
// "Omzet/BTW %" (turnover and VAT as shares), so with customers and suppliers together
// each period has two stacks.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>

#include <memory>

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
class QTimer;
class TADRSel;
class TDMForm;

class TKSB2110Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2110Form)
public:
    explicit TKSB2110Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2110Form() override;

    // Takes the selection (record range -1, -1) and follows pDS (kl, klnr, naam1).
    void SetPar(std::unique_ptr<TADRSel> pSel, ksb::memtable::TFDMemTable *pDS);
    void LeesOmzet();
    void ToonOmzetTotalen();
    void BouwGrafiek();

    ksb::memtable::TFDMemTable CDSh;
    ksb::memtable::TDataSource DSRar;
    std::unique_ptr<TADRSel> AdrSel;
    QString CurrKL, CurrSel;
    int CurrSelOp = 0;

    QTableView *GRIDh;
    QTabWidget *PC;
    QPushButton *BTNper, *BTNzoek;
    QComboBox *CBsel, *CBWeergave;
    QRadioButton *RBjaar, *RBmaand;
    QCheckBox *CHBvan, *CHBtot;
    QDateEdit *EDvan, *EDtot;
    QLineEdit *EDtotOmzet, *EDtotBtw, *edomzetL, *edbtwl;
    QLabel *LBLmu;
    // The chart and its view, drawn by the charts module; null without it.
    QChart *Chart;
    QChartView *ChartView;
    QTimer *TMadr;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetColumnWidths(const QString &kl);

    TDMForm *m_dm;
    ksb::memtable::TFDMemTable *m_relations = nullptr; // not owned
};
