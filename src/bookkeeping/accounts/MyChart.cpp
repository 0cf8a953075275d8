#include "MyChart.h"

#include "WindowKit.h"

#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

TMyChartForm::TMyChartForm(QWidget *parent) : QDialog(parent), m_chart(new QChart), m_view(new QChartView(m_chart))
{
    setObjectName(QStringLiteral("MyChartForm"));
    m_view->setObjectName(QStringLiteral("Chart1"));
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_chart->setTitleBrush(QColor(0xD1, 0x32, 0x32));
    m_chart->setBackgroundBrush(QColor(0xFF, 0xFF, 0xFF));
    m_chart->setPlotAreaBackgroundBrush(QColor(0x57, 0x4D, 0x4D, 0x20));
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setTheme(QChart::ChartThemeLight);
}

TMyChartForm::~TMyChartForm() = default;

void TMyChartForm::StelIn(int pWidth, int pHeight, const QString &pTitle)
{
    setWindowTitle(pTitle);
    m_chart->removeAllSeries();
    m_chart->setTitle(QString());
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(pWidth, scale), ksb::ui::scaled(pHeight, scale));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->legend()->setVisible(true);
    m_chart->setDropShadowEnabled(false);
}

QPieSeries *TMyChartForm::PieSeries() const
{
    const auto series = m_chart->series();
    return series.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(series.first());
}

void TMyChartForm::AddPieChart(const QString &pTitle, int pExplodeBiggest, bool pShowMarks, bool pMarksinPie)
{
    auto *series = new QPieSeries;
    series->setName(pTitle);
    m_chart->addSeries(series);
    m_chart->setTitle(m_chart->title().isEmpty() ? pTitle : m_chart->title() + QStringLiteral("<br>") + pTitle);
    m_explode = pExplodeBiggest;
    m_showMarks = pShowMarks;
    m_marksInPie = pMarksinPie;
}

int TMyChartForm::AddPieCat(const QString &pCat)
{
    QPieSeries *series = PieSeries();
    if (!series)
        return -1;
    series->append(pCat, 0);
    UpdatePie();
    return int(series->count()) - 1;
}

void TMyChartForm::AddToPieCat(int pNr, double pValue)
{
    QPieSeries *series = PieSeries();
    if (!series || pNr < 0 || pNr >= series->count())
        return;
    QPieSlice *slice = series->slices().at(pNr);
    slice->setValue(slice->value() + pValue);
    UpdatePie();
}

void TMyChartForm::UpdatePie()
{
    QPieSeries *series = PieSeries();
    if (!series)
        return;
    QPieSlice *biggest = nullptr;
    for (QPieSlice *s : series->slices())
        if (!biggest || s->value() > biggest->value())
            biggest = s;
    for (QPieSlice *s : series->slices()) {
        // The legend names the class and its count; the slice shows its share.
        const QString name = s->property("category").isValid() ? s->property("category").toString() : s->label();
        s->setProperty("category", name);
        s->setLabel(QStringLiteral("%1 %").arg(s->percentage() * 100, 0, 'f', 1));
        s->setLabelVisible(m_showMarks && s->value() > 0);
        s->setLabelPosition(m_marksInPie ? QPieSlice::LabelInsideHorizontal : QPieSlice::LabelOutside);
        s->setLabelColor(m_marksInPie ? Qt::white : Qt::black);
        s->setExploded(s == biggest && m_explode > 0 && s->value() > 0);
        s->setExplodeDistanceFactor(m_explode / 100.0);
    }
    const auto markers = m_chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < series->count(); ++i) {
        QPieSlice *s = series->slices().at(i);
        // Legend texts are rich text: "< 30 dagen" must not start a tag.
        markers[i]->setLabel(
            QStringLiteral("%1 (%2)").arg(s->property("category").toString().toHtmlEscaped()).arg(s->value()));
    }
}

void TMyChartForm::showEvent(QShowEvent *event)
{
    UpdatePie();
    QDialog::showEvent(event);
}

void TMyChartForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    QDialog::keyReleaseEvent(event);
}
