#pragma once

// The charts of the windows that draw one (the turnover, the account balances, the
// dashboard, the open items' pie). They are drawn with Qt Charts, which sits (with Qt
// OpenGL, which it loads itself) in the program module libksb_charts.so, loaded when the
// first chart window is built, so that the program starts without it. The windows hand
// the module their figures, already read and worded; the module builds the series, the
// axes and their look. When the module cannot be loaded, the window shows the reason in
// the chart's place and draws nothing.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

class QChart;
class QChartView;
class QPieSeries;
class QWidget;

namespace ksb::charts {

// One set of bars: its name (the legend's), its colours and a value per category.
struct BarSet {
    QString name;
    QColor colour, border, label;
    QList<double> values;
    // The amounts as the bars show them (dashboard), one per value; empty for none.
    QStringList amounts;
};

// The turnover per period: bars side by side (0), stacked (1) or as percentages (2).
struct TurnoverChart {
    int kind = 0;
    QStringList categories;
    QList<BarSet> sets;
};

// The balances of an account: bars (0), a line (1), an area (2) or rings of a pie (3),
// one series per group (one group in time order, or one per year in comparison).
struct BalancesChart {
    int kind = 0;
    bool comparison = false, labels = false, depth = false;
    QStringList categories;
    QList<QString> groupNames;
    QList<QList<double>> groupValues;
    // The pie's slice texts per group, one per value.
    QList<QStringList> pieLabels;
    double low = 0, high = 1;
    // The line's point texts (Qt Charts' format, e.g. "@yPoint €").
    QString pointFormat;
};

// The dashboard's bank balance over time: a point per day, the named days on the axis.
struct BankChart {
    QList<double> values;
    QList<QPair<QString, int>> axisLabels;
    double low = 0, high = 0;
    QColor axisText;
};

// A dashboard bar chart: one set of bars (turnover per month) or one stacked set per
// bucket (open balances by age), every bar with its amount written on or above it.
struct DashboardBars {
    bool stacked = false;
    // Amounts upright from the bars' feet and the categories upright below them, as for
    // many months; else the amounts above (below a negative) bar.
    bool upright = false;
    QStringList categories;
    QList<BarSet> sets;
    double low = 0, high = 1;
    QColor axisText;
    QString currency;
};

// A chart shown by the open items: a pie per series, the biggest slice standing out.
class PieChart {
public:
    virtual ~PieChart() = default;
    virtual QWidget *view() = 0;
    virtual QChart *chart() = 0;
    virtual QPieSeries *series() = 0;
    // The chart cleared, its legend at the bottom.
    virtual void clear() = 0;
    virtual void addPie(const QString &title, int explodeBiggest, bool showMarks, bool marksInPie) = 0;
    virtual int addSlice(const QString &category) = 0;
    virtual void addToSlice(int slice, double value) = 0;
    virtual void update() = 0;
};

// The module's table of calls.
struct Calls {
    std::size_t size;
    // A chart view owning an empty chart, named `name`, antialiased, in *view and *chart.
    QWidget *(*newView)(const QString &name, QChartView **view, QChart **chart);
    // The dashboard's look on a chart: its own background, no legend.
    void (*dashboardLook)(QChart *chart, const QColor &background);
    // A fresh chart with the dashboard's look in the view, in the place of the one it showed.
    QChart *(*newDashboardChart)(QChartView *view, const QColor &background);
    void (*clearTurnover)(QChart *chart);
    void (*drawTurnover)(QChart *chart, const TurnoverChart &data);
    void (*clearBalances)(QChart *chart);
    void (*drawBalances)(QChart *chart, const BalancesChart &data);
    void (*drawBank)(QChart *chart, const BankChart &data);
    void (*drawDashboardBars)(QChart *chart, const DashboardBars &data);
    PieChart *(*newPieChart)(QWidget *parent);
};

// The module's calls, or null with the reason in *error.
const Calls *calls(QString *error = nullptr);

// A window's chart: the view to place, with its view and chart when the module is there.
struct View {
    QWidget *widget = nullptr;
    QChartView *view = nullptr;
    QChart *chart = nullptr;
};
// A chart view named `name`; without the module, a label giving the reason in its place.
View newView(const QString &name);
// A label giving why the charts cannot be drawn.
QWidget *missingLabel(const QString &reason);

} // namespace ksb::charts

extern "C" const ksb::charts::Calls *ksb_charts_calls();
