/*
 * Puts one pie chart from the charts module in a dialog, or a label with the reason when the
 * module gives no calls. Without the module m_chart stays null, and the setters do nothing while
 * the getters give null or -1. A caller runs StelIn, which clears the chart, then AddPieChart,
 * then AddPieCat for each slice, and adds values under the index AddPieCat gave; showing the
 * window updates the chart.
 */
#include "MyChart.h"

#include "Charts.h"
#include "WindowKit.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TMyChartForm::TMyChartForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MyChartForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString error;
    if (const ksb::charts::Calls *charts = ksb::charts::calls(&error)) {
        m_chart.reset(charts->newPieChart(this));
        layout->addWidget(m_chart->view());
    } else {
        layout->addWidget(ksb::charts::missingLabel(error));
    }
}

TMyChartForm::~TMyChartForm() = default;

void TMyChartForm::StelIn(int pWidth, int pHeight, const QString &pTitle)
{
    setWindowTitle(pTitle);
    if (m_chart)
        m_chart->clear();
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(pWidth, scale), ksb::ui::scaled(pHeight, scale));
}

QChart *TMyChartForm::Chart1() const
{
    return m_chart ? m_chart->chart() : nullptr;
}

QPieSeries *TMyChartForm::PieSeries() const
{
    return m_chart ? m_chart->series() : nullptr;
}

void TMyChartForm::AddPieChart(const QString &pTitle, int pExplodeBiggest, bool pShowMarks, bool pMarksinPie)
{
    if (m_chart)
        m_chart->addPie(pTitle, pExplodeBiggest, pShowMarks, pMarksinPie);
}

int TMyChartForm::AddPieCat(const QString &pCat)
{
    // Without the charts module the index is -1, and AddToPieCat then does nothing with it, so
    // callers need no check.
    return m_chart ? m_chart->addSlice(pCat) : -1;
}

void TMyChartForm::AddToPieCat(int pNr, double pValue)
{
    if (m_chart)
        m_chart->addToSlice(pNr, pValue);
}

void TMyChartForm::showEvent(QShowEvent *event)
{
    if (m_chart)
        m_chart->update();
    QDialog::showEvent(event);
}

void TMyChartForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    QDialog::keyReleaseEvent(event);
}
