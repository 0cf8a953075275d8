// The program module libksb_charts.so: the windows' charts built with Qt Charts
// (ksb::charts), so that Qt Charts is loaded with the first chart window.
#include "Charts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRandomGenerator>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ksb::charts {

namespace {

// The colour of a balances chart with a single group; compared groups get random colours instead.
const QColor kBlue(0x34, 0x69, 0x9D);

// Each channel runs from 0 to 254, because bounded() excludes its limit. A redraw therefore gives
// the same group another colour.
QColor randomColour()
{
    auto *g = QRandomGenerator::global();
    return QColor(g->bounded(255), g->bounded(255), g->bounded(255));
}

QWidget *newView(const QString &name, QChartView **view, QChart **chart)
{
    auto *c = new QChart;
    // The view takes ownership of the chart, so freeing the view frees both. The view itself has
    // no parent yet: it belongs to the caller until it is placed in a window.
    auto *v = new QChartView(c);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    *view = v;
    *chart = c;
    return v;
}

void dashboardLook(QChart *chart, const QColor &background)
{
    chart->setBackgroundBrush(background);
    chart->legend()->hide();
}

QChart *newDashboardChart(QChartView *view, const QColor &background)
{
    auto *chart = new QChart;
    dashboardLook(chart, background);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The view releases its previous chart without freeing it.
    std::unique_ptr<QChart> previous(view->chart());
    // The old chart had to be fetched before this call, as view->chart() gives the new one from
    // here on. It is deleted when the function returns, so pointers to it kept elsewhere must be
    // replaced by the returned one.
    view->setChart(chart);
    return chart;
}

// Series and axes away; removed axes are the caller's to free, removed series are freed
// by the chart.
void clearSeries(QChart *chart)
{
    // The series go first, so that no series is still attached to an axis when that axis is
    // deleted below.
    chart->removeAllSeries();
    // axes() returns its own list, so taking axes out of the chart does not disturb the loop.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

QBarSet *barSet(const BarSet &from)
{
    auto *set = new QBarSet(from.name);
    set->setColor(from.colour);
    set->setBorderColor(from.border);
    // An invalid colour means that none was given; the set then keeps the label colour it gets
    // from the chart's theme.
    if (from.label.isValid())
        set->setLabelColor(from.label);
    for (double v : from.values)
        *set << v;
    return set;
}

// The sets as bars side by side (kind 0), stacked (1) or as percentages (2), added to the chart.
QAbstractBarSeries *addBars(QChart *chart, int kind, const QList<BarSet> &sets)
{
    // The casts give the branches one common type, which the conditional needs. A kind other than
    // 1 or 2 ends as bars side by side.
    QAbstractBarSeries *series = kind == 1   ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                 : kind == 2 ? static_cast<QAbstractBarSeries *>(new QPercentBarSeries)
                                             : static_cast<QAbstractBarSeries *>(new QBarSeries);
    for (const BarSet &set : sets)
        series->append(barSet(set));
    // The chart takes over the series with its sets. This must precede attachAxis(), which works
    // on a series that is already in a chart.
    chart->addSeries(series);
    return series;
}

void clearTurnover(QChart *chart)
{
    clearSeries(chart);
    chart->setTitle(QString());
    chart->legend()->hide();
}

// Adds to what the chart holds, so a redraw needs clearTurnover() first; otherwise the old series
// and axes stay beside the new ones.
void drawTurnover(QChart *chart, const TurnoverChart &data)
{
    QAbstractBarSeries *series = addBars(chart, data.kind, data.sets);
    auto *x = new QBarCategoryAxis;
    x->append(data.categories);
    // Up to 12 categories are written level; from 13 on the texts stand upright, so that they need
    // no more than a line's height in width.
    x->setLabelsAngle(data.categories.size() > 12 ? -90 : 0);
    x->setTruncateLabels(false);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // The value axis has its range from the data once the series is attached. A minimum of 500 is
    // lowered to 0 so that the bars start at zero, while -200 stays. Rounding comes last because
    // it works on the range it finds. Percentages keep the range Qt gives them.
    if (data.kind != 2) {
        y->setMin(std::min(0.0, y->min()));
        y->applyNiceNumbers();
    }
}

// The balances' chart is transparent, on the window's dark panel.
void clearBalances(QChart *chart)
{
    chart->setBackgroundVisible(false);
    clearSeries(chart);
    // Setting null also deletes the shadow left by an earlier draw with depth; drawBalances() adds
    // one but does not take one away.
    chart->setGraphicsEffect(nullptr);
}

// Expects a chart emptied by clearBalances(). A pie (kind 3) needs no axes; the other kinds share
// one category axis and one value axis. Bars put all groups as sets in one series, whereas lines
// and areas get a series per group. A kind that is not 0, 1 or 3 is drawn as an area.
void drawBalances(QChart *chart, const BalancesChart &data)
{
    const bool comparison = data.comparison, labels = data.labels;
    const QColor white(Qt::white);
    const auto styleAxis = [&white](QAbstractAxis *axis) {
        axis->setLabelsColor(white);
        axis->setLinePenColor(white);
    };
    chart->legend()->setVisible(comparison);
    chart->legend()->setLabelColor(white);
    chart->legend()->setBrush(Qt::transparent);
    // The names decide how many groups are drawn. groupValues is indexed with the same number
    // without a check, so it must hold at least as many lists.
    const int n = int(data.groupNames.size());

    if (data.kind == 3) { // pie: one ring per group
        for (int g = 0; g < n; ++g) {
            auto *pie = new QPieSeries;
            pie->setName(data.groupNames[g]);
            // Later groups get smaller pies around the same centre: three groups have the sizes
            // 1.0, 0.8 and 0.6.
            pie->setPieSize(1.0 - 0.6 * g / std::max(1, n));
            if (g > 0)
                pie->setHoleSize(0);
            for (int i = 0; i < int(data.groupValues[g].size()); ++i) {
                const double v = data.groupValues[g][i];
                // A slice cannot have a negative size, so a balance of -250 takes as much room as
                // one of 250. The sign can be seen only in the text from pieLabels.
                auto *slice = pie->append(data.categories.value(i), std::abs(v));
                slice->setColor(randomColour());
                // value() gives an empty text where a list is too short, so missing labels do no
                // harm. A slice of zero has no width and gets no visible label.
                slice->setLabel(data.pieLabels.value(g).value(i));
                slice->setLabelVisible(labels && v != 0);
                slice->setLabelColor(white);
            }
            chart->addSeries(pie);
        }
    } else {
        auto *axisX = new QBarCategoryAxis;
        axisX->append(data.categories);
        if (!comparison && data.categories.size() > 6)
            axisX->setLabelsAngle(-60); // "Jan/2026" under every bar of a long period
        axisX->setTruncateLabels(false);
        auto *axisY = new QValueAxis;
        axisY->setRange(data.low, data.high);
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        styleAxis(axisX);
        styleAxis(axisY);
        // Both the axes and the series must be in the chart before attachAxis() can join them,
        // hence the axes are added here and the series before their attachAxis() calls below.
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        if (data.kind == 0) {
            auto *bars = new QBarSeries;
            for (int g = 0; g < n; ++g) {
                auto *set = new QBarSet(data.groupNames[g]);
                for (double v : data.groupValues[g])
                    *set << v;
                const QColor colour = comparison ? randomColour() : kBlue;
                set->setColor(colour);
                set->setBorderColor(comparison ? Qt::transparent : kBlue);
                set->setLabelColor(white);
                bars->append(set);
            }
            bars->setLabelsVisible(labels);
            // Qt replaces @value by the bar's own value.
            bars->setLabelsFormat(QStringLiteral("@value"));
            chart->addSeries(bars);
            bars->attachAxis(axisX);
            bars->attachAxis(axisY);
        } else {
            for (int g = 0; g < n; ++g) {
                const QString &name = data.groupNames[g];
                const QList<double> &values = data.groupValues[g];
                auto *line = new QLineSeries;
                line->setName(name);
                // The points stand at x = 0, 1, 2 and so on, which is how a category axis numbers
                // the middles of its categories: the third value, at x = 2, comes above the third
                // text.
                for (int i = 0; i < int(values.size()); ++i)
                    line->append(i, values[i]);
                const QColor colour = comparison ? randomColour() : kBlue;
                line->setPointLabelsVisible(labels);
                line->setPointLabelsColor(white);
                line->setPointLabelsFormat(data.pointFormat);
                if (data.kind == 1) {
                    line->setPen(QPen(colour, 3));
                    chart->addSeries(line);
                    line->attachAxis(axisX);
                    line->attachAxis(axisY);
                } else {
                    auto *area = new QAreaSeries(line);
                    // The area does not own its line: the line is the area's child.
                    line->setParent(area);
                    area->setName(name);
                    QLinearGradient fill(QPointF(0, 0), QPointF(0, 1));
                    // In this mode 0 to 1 spans the area's own bounds, so the shading runs from
                    // its top to its foot at any size. In the default mode the same points would
                    // lie one pixel apart.
                    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
                    fill.setColorAt(0, comparison ? colour : QColor(0x34, 0x69, 0x9D));
                    // The fourth number is the alpha: 0x0F is 15 of 255, so a single area all but
                    // fades away at its foot. Compared areas keep their own colour, lighter
                    // towards the foot.
                    fill.setColorAt(1, comparison ? colour.lighter(150) : QColor(0xCB, 0x8F, 0x12, 0x0F));
                    area->setBrush(fill);
                    // Compared areas overlap; at 0.8 the one behind shows through.
                    area->setOpacity(comparison ? 0.8 : 1.0);
                    area->setPen(QPen(comparison ? Qt::transparent : kBlue, 2));
                    area->setPointLabelsVisible(labels);
                    area->setPointLabelsColor(white);
                    chart->addSeries(area);
                    area->attachAxis(axisX);
                    area->attachAxis(axisY);
                }
            }
        }
    }
    // Without blur the shadow is a sharp, half transparent copy of the drawing, 15 pixels to the
    // right and 15 down. The chart owns the effect.
    if (data.depth) {
        auto *depth = new QGraphicsDropShadowEffect;
        depth->setOffset(15, 15);
        depth->setBlurRadius(0);
        depth->setColor(QColor(0, 0, 0, 110));
        chart->setGraphicsEffect(depth);
    }
}

// Axis texts in the given colour, the grid lines in a faint one of it.
void textAxis(QAbstractAxis *axis, const QColor &text)
{
    axis->setLabelsColor(text);
    QColor grid = text;
    // An alpha of 40 out of 255 leaves about 16 percent of the colour. It is set on a copy, so the
    // labels keep the full one.
    grid.setAlpha(40);
    axis->setGridLineColor(grid);
}

// The axes at the bottom and the left of the series, their texts in the given colour.
void addDashboardAxes(QChart *chart, QAbstractSeries *series, QAbstractAxis *x, QAbstractAxis *y, const QColor &text)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    textAxis(x, text);
    textAxis(y, text);
}

void drawBank(QChart *chart, const BankChart &data)
{
    // The area does not own its line: the line is the area's child.
    auto *area = new QAreaSeries;
    auto *upper = new QLineSeries(area);
    area->setUpperSeries(upper);
    QLinearGradient fill(0, 0, 0, 1);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    // fromRgba() reads the alpha from the first two digits, unlike the QColor constructor in
    // drawBalances(), which takes it last. Both colours here are opaque.
    fill.setColorAt(0, QColor::fromRgba(0xFF5ED938));
    fill.setColorAt(1, QColor::fromRgba(0xFF0A0D09));
    area->setBrush(fill);
    area->setPen(QPen(QColor::fromRgba(0xFF7FA275), 2));
    area->setPointsVisible(true);
    area->setPointLabelsVisible(false);
    auto *xAxis = new QCategoryAxis;
    // A text then stands at its own position, not midway between it and the previous one: a text
    // given for 14 comes under the point at x = 14.
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < int(data.values.size()); ++i)
        upper->append(i, data.values[i]);
    // The axis ignores a text it already has and a position that does not lie beyond the last one,
    // so the list must be in rising order with distinct texts.
    for (const auto &[label, at] : data.axisLabels)
        xAxis->append(label, at);
    chart->addSeries(area);
    auto *yAxis = new QValueAxis;
    // A tenth of the span, but at least 1, so that a flat balance still gets an axis with some
    // height. From 1000 to 3000 the margin is 200 and the axis runs from 0 to 3200; from -500 to
    // 1500 it runs from -700 to 1700.
    const double margin = std::max(1.0, (data.high - data.low) * 0.1);
    yAxis->setRange(std::min(0.0, data.low - margin), data.high + margin);
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    // Thirty values give 0 to 29. With one value or none the end is held at 1, since a range of 0
    // to 0 has no width.
    xAxis->setRange(0, std::max(1, int(data.values.size()) - 1));
    addDashboardAxes(chart, area, xAxis, yAxis, data.axisText);
}

// Each bar shows its amount as amounts are written everywhere ("1 875.50 €"), which the
// chart's own labels cannot: upright from the bar's foot where there are many (a short
// bar's amount runs on above it, never cut below the axis), else above it (below a
// negative one). A bar of nothing in a stacked series, only a place for another bucket,
// has no text. The texts are the chart's children, placed anew whenever its plot area
// moves; the series must be attached to its axes.
void valueLabels(QChart *chart, QAbstractBarSeries *series, const DashboardBars &data)
{
    const bool stacked = data.stacked, upright = data.upright;
    const QString currency = data.currency;
    struct Label {
        QGraphicsSimpleTextItem *item;
        int index;
        double value;
        QString amount;
    };
    std::vector<Label> labels;
    const auto sets = series->barSets();
    for (int s = 0; s < int(sets.size()); ++s) {
        QBarSet *set = sets[s];
        for (int i = 0; i < set->count(); ++i) {
            const double v = set->at(i);
            if (stacked && v == 0)
                continue;
            // addBars() made the sets in the order of data.sets, so the same two indices lead from
            // a bar to its written amount.
            const QString amount = data.sets.value(s).amounts.value(i);
            // As a child of the chart the text is freed with it. clearSeries() leaves such texts
            // in place, so a redraw needs a fresh chart from newDashboardChart().
            auto *item = new QGraphicsSimpleTextItem(amount + u' ' + currency, chart);
            item->setData(0, QStringLiteral("bedrag"));
            item->setBrush(set->labelColor());
            item->setFont(set->labelFont());
            item->setZValue(10);
            if (upright)
                item->setRotation(-90);
            labels.push_back({item, i, v, amount});
        }
    }
    // The function outlives this call through the connection below, so it captures copies. The
    // pointers to the series and the texts must stay valid meanwhile: the series may not be
    // removed while the chart lives on.
    const auto place = [chart, series, labels, upright, currency] {
        // The first set's count stands for the number of categories and is held at 1 or more for
        // the division. A plot 600 wide with 12 months gives a slot of 50, which leaves 46 for a
        // text on one line.
        const int bars = series->barSets().isEmpty() ? 1 : std::max(1, int(series->barSets().first()->count()));
        const qreal slot = chart->plotArea().width() / bars;
        for (const Label &l : labels) {
            const QPointF foot = chart->mapToPosition(QPointF(l.index, 0), series);
            // The end is taken at the bar's own value, not at the sum of a stack, so a stacked
            // category should have just one bucket that is not zero.
            const QPointF end = chart->mapToPosition(QPointF(l.index, l.value), series);
            if (upright) {
                // Turned by -90 degrees, the text runs upwards from its origin and its line height
                // extends to the right; moving it left by half that height centres it on the bar.
                l.item->setPos(foot.x() - l.item->boundingRect().height() / 2, foot.y() - 4);
                continue;
            }
            // Where the amount is wider than its bar's place, the currency goes under it.
            const QString oneLine = l.amount + u' ' + currency;
            l.item->setText(QFontMetricsF(l.item->font()).horizontalAdvance(oneLine) <= slot - 4
                                ? oneLine
                                : l.amount + u'\n' + currency);
            // Measured after setText(), because the form on two lines is narrower and taller.
            const QRectF r = l.item->boundingRect();
            // Keeps the text 2 pixels inside the chart. With a chart 300 wide and a text of 60, a
            // bar at x = 10 gives 2 instead of -20, and one at 290 gives 238 instead of 260. The
            // inner maximum keeps the upper limit from falling below the lower one, which
            // std::clamp() does not allow.
            l.item->setPos(std::clamp(end.x() - r.width() / 2, 2.0, std::max(2.0, chart->size().width() - r.width() - 2)),
                           l.value < 0 ? end.y() + 2 : end.y() - r.height() - 2);
        }
    };
    // Placed once now, as the signal comes only with a later change of the plot area. The chart as
    // context ends the connection when it is deleted.
    place();
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
}

void drawDashboardBars(QChart *chart, const DashboardBars &data)
{
    QAbstractBarSeries *series = addBars(chart, data.stacked ? 1 : 0, data.sets);
    auto *xAxis = new QBarCategoryAxis;
    xAxis->append(data.categories);
    if (data.upright) {
        // Upright like the amounts in the bars: a month's "mm/jj" then needs no more than a
        // line's height of a bar's width, and is drawn whole rather than cut to "01...".
        xAxis->setLabelsAngle(-90);
        xAxis->setTruncateLabels(false);
    }
    auto *yAxis = new QValueAxis;
    yAxis->setRange(data.low, data.high);
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    addDashboardAxes(chart, series, xAxis, yAxis, data.axisText);
    valueLabels(chart, series, data);
}

// The open items' chart: drawn flat, the legend at the bottom with the values.
class QtPieChart final : public PieChart {
public:
    // m_chart is declared before m_view and so exists when the view is built on it. The view owns
    // the chart and belongs to the parent; this object frees neither.
    explicit QtPieChart(QWidget *parent) : m_chart(new QChart), m_view(new QChartView(m_chart, parent))
    {
        m_view->setObjectName(QStringLiteral("Chart1"));
        m_view->setRenderHint(QPainter::Antialiasing);
        m_chart->setTitleBrush(QColor(0xD1, 0x32, 0x32));
        m_chart->setBackgroundBrush(QColor(0xFF, 0xFF, 0xFF));
        m_chart->setPlotAreaBackgroundBrush(QColor(0x57, 0x4D, 0x4D, 0x20));
        m_chart->setPlotAreaBackgroundVisible(true);
        m_chart->setTheme(QChart::ChartThemeLight);
    }

    QWidget *view() override { return m_view; }
    QChart *chart() override { return m_chart; }

    // Gives the first series, so with several pies the slice methods work on the first one added.
    // It is null before addPie() and after clear(), which the callers here check.
    QPieSeries *series() override
    {
        const auto series = m_chart->series();
        return series.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(series.first());
    }

    void clear() override
    {
        m_chart->removeAllSeries();
        m_chart->setTitle(QString());
        m_chart->legend()->setAlignment(Qt::AlignBottom);
        m_chart->legend()->setVisible(true);
        m_chart->setDropShadowEnabled(false);
    }

    void addPie(const QString &title, int explodeBiggest, bool showMarks, bool marksInPie) override
    {
        auto *pie = new QPieSeries;
        pie->setName(title);
        m_chart->addSeries(pie);
        // Titles of successive pies go on lines of their own: "A" and then "B" give "A<br>B". The
        // display options below are shared, so the last call decides them.
        m_chart->setTitle(m_chart->title().isEmpty() ? title : m_chart->title() + QStringLiteral("<br>") + title);
        m_explode = explodeBiggest;
        m_showMarks = showMarks;
        m_marksInPie = marksInPie;
    }

    int addSlice(const QString &category) override
    {
        QPieSeries *pie = series();
        if (!pie)
            return -1;
        // A slice starts at zero and gets its value through addToSlice(), to which the returned
        // number belongs. Without a pie that number is -1, which addToSlice() ignores.
        pie->append(category, 0);
        update();
        return int(pie->count()) - 1;
    }

    void addToSlice(int nr, double value) override
    {
        QPieSeries *pie = series();
        if (!pie || nr < 0 || nr >= pie->count())
            return;
        QPieSlice *slice = pie->slices().at(nr);
        slice->setValue(slice->value() + value);
        update();
    }

    // One changed value shifts the percentages of the whole pie, so all slices and legend texts
    // are done again at each change.
    void update() override
    {
        QPieSeries *pie = series();
        if (!pie)
            return;
        QPieSlice *biggest = nullptr;
        // The strict comparison lets the first of equal slices win: with 40, 40 and 20 the first
        // one stands out.
        for (QPieSlice *s : pie->slices())
            if (!biggest || s->value() > biggest->value())
                biggest = s;
        for (QPieSlice *s : pie->slices()) {
            // The legend names the class and its count; the slice shows its share.
            const QString name = s->property("category").isValid() ? s->property("category").toString() : s->label();
            // On the first pass the label still holds the category. It is saved before the share
            // replaces it; otherwise the next pass would take "25.0 %" for the name.
            s->setProperty("category", name);
            s->setLabel(QStringLiteral("%1 %").arg(s->percentage() * 100, 0, 'f', 1));
            s->setLabelVisible(m_showMarks && s->value() > 0);
            s->setLabelPosition(m_marksInPie ? QPieSlice::LabelInsideHorizontal : QPieSlice::LabelOutside);
            s->setLabelColor(m_marksInPie ? Qt::white : Qt::black);
            s->setExploded(s == biggest && m_explode > 0 && s->value() > 0);
            // The distance is given in percent and Qt wants a part of the radius: 15 becomes 0.15.
            s->setExplodeDistanceFactor(m_explode / 100.0);
        }
        const auto markers = m_chart->legend()->markers(pie);
        // The legend shows the slices' labels by default, and those are now percentages, so the
        // category and value are written over them once the slices are done.
        for (int i = 0; i < markers.size() && i < pie->count(); ++i) {
            QPieSlice *s = pie->slices().at(i);
            // Legend texts are rich text: "< 30 dagen" must not start a tag.
            markers[i]->setLabel(
                QStringLiteral("%1 (%2)").arg(s->property("category").toString().toHtmlEscaped()).arg(s->value()));
        }
    }

private:
    QChart *m_chart;
    QChartView *m_view;
    // addPie() sets these three, clear() keeps them and update() reads them.
    int m_explode = 0;
    bool m_showMarks = true, m_marksInPie = true;
};

PieChart *newPieChart(QWidget *parent)
{
    return new QtPieChart(parent);
}

// Filled by position, so the order must follow the fields of Calls. clearTurnover and
// clearBalances have the same type: the compiler would not notice them being exchanged.
const Calls kCalls = {sizeof(Calls), newView, dashboardLook, newDashboardChart, clearTurnover, drawTurnover, clearBalances,
                      drawBalances, drawBank, drawDashboardBars, newPieChart};

} // namespace

} // namespace ksb::charts

// C linkage keeps the plain name by which calls() looks this function up, and the attribute
// exports it even when the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const ksb::charts::Calls *ksb_charts_calls()
{
    return &ksb::charts::kCalls;
}
