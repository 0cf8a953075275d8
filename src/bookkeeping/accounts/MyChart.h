#pragma once

// A small chart window: a chart filling the window with its legend at the bottom. The open
// items build a pie in it, one slice per due-date class; the biggest slice stands out.
// The chart is drawn flat. Without the charts module the window says why in the chart's
// place.

#include <QDialog>

#include <memory>

class QChart;
class QPieSeries;

namespace ksb::charts {
class PieChart;
}

class TMyChartForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMyChartForm)
public:
    explicit TMyChartForm(QWidget *parent = nullptr);
    ~TMyChartForm() override;

    // Caption pTitle, the chart cleared, client size pWidth by pHeight (scaled), legend
    // at the bottom with the values.
    void StelIn(int pWidth, int pHeight, const QString &pTitle);
    // A pie series titled pTitle (also a line of the chart's title); the biggest slice
    // stands pExplodeBiggest percent out; percentages as labels, inside the slices when
    // pMarksinPie, shown when pShowMarks.
    void AddPieChart(const QString &pTitle, int pExplodeBiggest, bool pShowMarks, bool pMarksinPie);
    // A slice of value 0 labelled pCat in the first series; its index.
    int AddPieCat(const QString &pCat);
    void AddToPieCat(int pNr, double pValue);

    // Null without the charts module.
    QChart *Chart1() const;
    QPieSeries *PieSeries() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<ksb::charts::PieChart> m_chart;
};
