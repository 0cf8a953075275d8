/*
 * Runs the dashboard window: a column of buttons switches between tabs for results, balance,
 * journals, fixed assets, bank balances, customers or suppliers, and the period editor. Click
 * handlers ask the server for data, load the answer into memory tables and fill grids, totals and
 * charts from them. The tabs share the DashBoardPar record, which carries the periods and choices
 * to the server; the asset tab sends its group keys instead. A period whose start is -1 is
 * switched off, and its column is hidden in the results and the balance. The constructor builds
 * the tabs, connects the signals, reads the periods and only then loads the results, since each
 * step uses what the one before made. Period choice, balance rows, date labels and ageing are
 * worked out in free functions that touch no widget.
 */
#include "KSB2610.h"

#include "BASE500Objects.h"
#include "Charts.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;
using ksb::memtable::TFDMemTable;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

namespace {

// Opaque fills for the result figures: the bad one for values under zero, the good one for zero
// and up.
const QRgb kStyleColorGood = 0xFF4C654C;
const QRgb kStyleColorBad = 0xFF702D2D;
// Stands in BankChartLabels for a point without a date; TekenBank compares with it to keep such
// points off the axis.
const QString kNbsp = QString(QChar(0xA0));
// In niv2 this value marks a row that is a group itself and not a subgroup. BTNafsClick sorts the
// rows into the tree by it.
const QString kGeen = QStringLiteral("xxxxxx");

QString fmtB(double v)
{
    // While no amount format is set, two decimals with thousands separators are used.
    return ksb::rtl::FormatFloat(ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB, v);
}

QString shortDate(TDateTime v)
{
    return ksb::rtl::ShortDateText(v);
}

// A date as shown in the lists: "-" for none.
QString dateOrDash(TDateTime v)
{
    // The compare is exact: only a plain 0 counts as no date.
    return v == 0 ? QStringLiteral("-") : shortDate(v);
}

// The "booked up to" text of a journal row.
void calcBookedUpTo(TFDMemTable &t)
{
    // Shared by the journal table and the bank table. Both declare CFdlb as a calculated field,
    // which must be there before this runs.
    t.FieldByName(QStringLiteral("CFdlb")).SetAsString(dateOrDash(t.FieldByName(QStringLiteral("dlb")).AsFloat()));
}

// Formats both dates as they come, also the -1 of a period that is off, so callers must leave the
// text out or hide its column.
QString periodHeader(TDateTime van, TDateTime tot)
{
    return shortDate(van) + QStringLiteral(" - ") + shortDate(tot);
}

// The value is already a percentage: 12.5 is written as 12.50 %, not as 1250 %.
QString percent(double v)
{
    return ksb::rtl::FormatFloat(QStringLiteral("0.00"), v) + QStringLiteral(" %");
}

QColor chartBackground()
{
    const QColor c = QColor::fromRgba(ClientVar::GridFillColor);
    // Without a style's colour the white axis texts need a dark ground.
    return c.alpha() == 0 ? QColor(0x2B, 0x2B, 0x2B) : c;
}

// A chart's place on the dashboard: a view with the dashboard's look (own background, no
// legend) in *view, or the reason it cannot be drawn.
QWidget *chartView(const char *name, QChartView **view)
{
    // The view is handed out even when it is null. Callers keep it in a member and pass it to
    // newChart, which accepts null.
    const ksb::charts::View chart = ksb::charts::newView(QLatin1String(name));
    *view = chart.view;
    // The widget is laid out whether or not a chart was made, so the tab keeps its arrangement in
    // both cases.
    chart.widget->setMinimumHeight(200);
    if (chart.chart)
        ksb::charts::calls()->dashboardLook(chart.chart, chartBackground());
    return chart.widget;
}

// A fresh chart with the dashboard's look, or null without the charts module.
QChart *newChart(QChartView *view)
{
    // Callers must test the result: on null they skip the drawing, while the totals beside the
    // chart can still be filled.
    return view ? ksb::charts::calls()->newDashboardChart(view, chartBackground()) : nullptr;
}

// Axis texts in white; on a light ground (the light grid colours) in the grid's font
// colour, so that they stay readable.
QColor axisText()
{
    // Lightness runs from 0 to 255, so 128 is the middle. The fallback ground 0x2B in all three
    // parts has lightness 43 and gives white texts.
    const bool dark = chartBackground().lightness() < 128;
    const QColor font = QColor::fromRgba(ClientVar::GridFontColor);
    // On a light ground a font colour with zero alpha counts as not set, and black takes its
    // place.
    return dark ? QColor(Qt::white) : font.alpha() == 0 ? QColor(Qt::black) : font;
}

// The amounts on the bars, as amounts are written everywhere ("1 875.50 €").
QStringList barAmounts(const QList<double> &values)
{
    // One text for each value, zeros included and in the same order, because amounts and bars
    // belong together by position.
    QStringList out;
    for (double v : values)
        out << fmtB(v);
    return out;
}

// Shows a cell's full text as its tooltip where the column is too narrow for it.
class CutTextTips : public QObject {
public:
    // The grid is the parent, so the filter lives exactly as long as it is needed and the caller
    // can drop the pointer.
    explicit CutTextTips(QTableView *grid)
        : QObject(grid)
        , grid_(grid)
    {
        // An item view receives its tooltip events on the viewport, and the event position is then
        // in the coordinates that indexAt expects.
        grid->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = grid_->indexAt(help->pos());
        const QString text = index.data().toString();
        // An empty spot, or a text that fits, takes the other branch, which removes a tip still
        // standing from the cell before.
        if (index.isValid() && !CelTekstPast(grid_, index))
            QToolTip::showText(help->globalPos(), text, grid_->viewport(), grid_->visualRect(index));
        else
            QToolTip::hideText();
        // The event counts as handled in both cases, so the view does not go on to show a tooltip
        // of its own.
        return true;
    }

private:
    QTableView *grid_;
};

// Made without a parent. The button gets one when its layout is set on a widget, so each caller
// must place it in a layout.
QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

QLineEdit *readOnlyEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TQVCalendar *calendar(const char *name, TDateTime value)
{
    auto *c = new TQVCalendar;
    c->setObjectName(QLatin1String(name));
    c->SetDate(value);
    // The calendar has no width of its own in a row layout.
    c->setFixedWidth(120);
    return c;
}

// The header is hidden, so titles, where a grid has them, are ordinary cells in row 0 and the data
// starts at row 1. GRIDrrres has no title row and starts at row 0.
QTableWidget *cellGrid(const char *name, int columns)
{
    auto *g = new QTableWidget(0, columns);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Some columns are 1 or 10 pixels wide; with the style's own minimum they would come out
    // wider.
    g->horizontalHeader()->setMinimumSectionSize(0);
    return g;
}

// A column width; 0 hides it.
void setWidth(QTableView *g, int column, int width)
{
    // The hidden state is set on each call, not just for 0, so a column hidden earlier comes back
    // when its period is switched on again.
    g->setColumnHidden(column, width == 0);
    if (width > 0)
        g->setColumnWidth(column, width);
}

// Puts a new item in the cell; the table owns it and deletes the one before, so colours set on the
// old item are lost and must be set again after this call. The row must exist already, as the
// table does not grow by itself.
void setCell(QTableWidget *g, int row, int column, const QString &text, Qt::Alignment align, int fontSize,
             bool bold = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    // Sizes as the grid layouts give them, in pixels.
    QFont f = g->font();
    f.setPixelSize(fontSize);
    f.setBold(bold);
    item->setFont(f);
    const QColor fontColour = QColor::fromRgba(ClientVar::GridFontColor);
    // Zero alpha means that no grid font colour is set; the text then keeps the colour of the
    // palette.
    if (fontColour.alpha() != 0)
        item->setForeground(fontColour);
    g->setItem(row, column, item);
}

// Loads a table from a returned stream, from its start; the table keeps its calculated
// fields.
bool loadStream(TFDMemTable &t, std::unique_ptr<QIODevice> &stream)
{
    // Without a stream the table is left untouched; the callers that want it empty in that case
    // close it beforehand.
    if (!stream)
        return false;
    if (!stream->isOpen())
        stream->open(QIODevice::ReadOnly);
    // The position may stand anywhere in an already open stream, and readAll reads only from there
    // on.
    stream->seek(0);
    TFDMemTable loaded;
    loaded.LoadFromBytes(stream->readAll());
    t.Close();
    t.AppendData(loaded);
    return true;
}

// The table a container carries under `name` appended into `t`; false when it has none.
bool appendList(TFDMemTable &t, const ksb::datasnap::TFDJSONDataSets *sets, const QString &name)
{
    TFDMemTable *list = sets ? sets->GetDataSet(name) : nullptr;
    // Returns before the table is closed, so a missing list leaves the old rows in place.
    if (!list)
        return false;
    t.Close();
    // A filter from earlier use would hide part of the new rows from the loops that follow.
    t.SetFilter({});
    t.SetFiltered(false);
    t.AppendData(*list);
    return true;
}

// Pixel sizes for the results tree: 16 for a main line, 14 for a group and 12 for the accounts.
// The balance has its own scale, where the size grows with the level.
int levelFontSize(int level)
{
    return level <= 0 ? 16 : level == 1 ? 14 : 12;
}

} // namespace

// True when the text fits on one line at the present width, so the answer changes as columns are
// resized. The margin counts on both sides: with a margin of 3 pixels, a column of 100 has room
// for a text of 94.
bool CelTekstPast(const QTableView *grid, const QModelIndex &index)
{
    // The item delegate leaves a focus-frame margin plus one pixel on either side.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // A cell without a font of its own is drawn in the grid's font, so the measure must use that
    // one too.
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid->font());
    return metrics.horizontalAdvance(index.data().toString()) + 2 * margin <= grid->columnWidth(index.column());
}

// ---- pure parts ----

DashboardPeriod DashboardPeriode(int kind, TDateTime datum1, TDateTime datum2, TDateTime bjVan, TDateTime bjTot,
                                 const std::optional<DashboardPeriod> &previous, const QDateTime &now)
{
    // Kind 0 gives the whole range bjVan to bjTot, 1 the whole previous range, 2 from bjVan until
    // now, 3 the previous start until today's date a year back, and 4 the two stored dates. Other
    // kinds, and 1 or 3 without a previous range, give a default DashboardPeriod.
    switch (kind) {
    case 0: return {bjVan, bjTot};
    case 1: return previous ? *previous : DashboardPeriod{};
    case 2: return {bjVan, ksb::rtl::toDateTime(now)};
    // The counterpart of kind 2, one year back. With a previous start of 1 January 2023, on 15 May
    // 2024 it runs from 1 January 2023 to 15 May 2023, so both columns cover the same part of the
    // year.
    case 3:
        // QDate::addYears takes 29 February to 28 February of a common year.
        return previous ? DashboardPeriod{previous->van, dateToDateTime(now.date().addYears(-1))} : DashboardPeriod{};
    case 4: return {datum1, datum2};
    default: return {};
    }
}

// Writes a row for each account, a total after each class and section, and a grand total. The
// accounts must come ordered by number, as a total is written whenever the first digit changes.
// Accounts 10 with 100, 55 with 50 and 60 with -30 give nine rows: 10, class 1 total 100, 55,
// class 5 total 50, balance accounts 150, 60, class 6 total -30, results accounts -30 and the
// whole 120.
std::vector<BalansRij> BouwBalans(const std::vector<BalansRekening> &rekeningen)
{
    std::vector<BalansRij> rows;
    if (rekeningen.empty())
        return rows;
    // The class is the first character of the number; an empty number or one that starts with a
    // letter falls in class 0.
    const auto classOf = [](const QString &brs) { return brs.trimmed().left(1).toInt(); };
    int klasse = classOf(rekeningen.front().brs);
    // Already true when the list starts above class 5: there is no balance section then, and its
    // total row is left out.
    bool resultaten = klasse > 5;
    // The k pair sums the current class, the s pair the current section and the g pair the
    // finished sections; 1 and 2 are the two periods.
    double k1 = 0, k2 = 0, s1 = 0, s2 = 0, g1 = 0, g2 = 0;
    const auto total = [&rows](int level, const QString &text, double a1, double a2, int height) {
        rows.push_back({level, QString(), text, a1, a2, height});
    };
    // Must run before the first account of the next class is added, or that account would count in
    // the class being closed.
    const auto closeClass = [&](int next) {
        total(1, QStringLiteral("TOTAAL KLASSE %1").arg(klasse), k1, k2, 28);
        k1 = k2 = 0;
        // The step into class 6 or higher ends the balance section. It happens once, since
        // resultaten stays true afterwards; the section sums then move to the grand total and
        // start again at 0.
        if (next > 5 && !resultaten) {
            resultaten = true;
            total(2, QStringLiteral("TOTAAL BALANSREKENINGEN"), s1, s2, 32);
            g1 += s1;
            g2 += s2;
            s1 = s2 = 0;
        }
        klasse = next;
    };
    for (const BalansRekening &r : rekeningen) {
        const int c = classOf(r.brs);
        if (c != klasse)
            closeClass(c);
        // An account whose cr side is larger gets a negative amount, and the totals add these
        // signed amounts.
        const double a1 = r.db1 - r.cr1, a2 = r.db2 - r.cr2;
        // Level 0 marks an account row, 1 a class total, 2 a section total and 3 the grand total.
        // The last value is the row height in pixels.
        rows.push_back({0, r.brs.trimmed(), r.oms.trimmed(), a1, a2, 24});
        k1 += a1;
        k2 += a2;
        s1 += a1;
        s2 += a2;
    }
    // No further account follows to trigger closeClass, so the last class is closed here.
    total(1, QStringLiteral("TOTAAL KLASSE %1").arg(klasse), k1, k2, 28);
    total(2, QStringLiteral("TOTAAL RESULTATENREKENING"), s1, s2, 32);
    g1 += s1;
    g2 += s2;
    total(3, QStringLiteral("TOTAAL BALANS"), g1, g2, 34);
    return rows;
}

// Spreads the date labels over the points of the bank chart; the first point gets one. m is a
// fifth of the count, rounded. The counter already stands at 2 on the point after a label, so from
// m = 2 on the labels are m - 1 points apart. With 20 points m is 4 and points 0, 3, 6, 9, 12, 15
// and 18 are labelled; up to 12 points, each one is.
std::vector<bool> BankChartDatumLabels(int count)
{
    std::vector<bool> labelled;
    const int m = int(std::nearbyint(count / 5.0));
    int counter = m;
    for (int i = 0; i < count; ++i) {
        const bool on = counter >= m;
        labelled.push_back(on);
        if (on)
            counter = 1;
        ++counter;
    }
    return labelled;
}

// Adds each amount to one of five buckets by the days since its due date: 0 not yet due, 1 up to
// 29 days, 2 from 30 to 59, 3 from 60 to 89, and 4 from 90 on. An amount due 40 days ago goes to
// bucket 2.
OuderdomSaldo BerekenOuderdom(const std::vector<std::pair<TDateTime, double>> &vdatumBedrag, const QDate &today,
                              const QString &kl)
{
    OuderdomSaldo s;
    const double dag = dateToDateTime(today);
    for (const auto &[vdatum, bedrag] : vdatumBedrag) {
        int bucket = 0;
        // A due date of 0 means that there is none; the amount then stays in bucket 0 with those
        // not yet due.
        if (std::nearbyint(vdatum) != 0) {
            // Rounded to whole days, as the dates are floating-point numbers. An amount due today
            // has 0 days and so belongs to bucket 1, not to bucket 0.
            const double days = std::nearbyint(dag - vdatum);
            bucket = days < 0 ? 0 : days < 30 ? 1 : days < 60 ? 2 : days < 90 ? 3 : 4;
        }
        s.bedragen[bucket] += bedrag;
    }
    // For the supplier side each bucket changes sign. This comes before the total is summed, so
    // the total and the shares taken from it follow the turned amounts.
    if (kl.trimmed().toUpper() == QLatin1String("L"))
        for (double &b : s.bedragen)
            b = -b;
    for (double b : s.bedragen)
        s.totaal += b;
    return s;
}

// ---- the window ----

TKSB2610Form::TKSB2610Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent, Qt::Window), DashBoardPar(ksb::datasnap::makeRecord<TKSBDashboardPar>()), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2610Form"));
    setWindowTitle(QStringLiteral("Dashboard"));
    // Start values first; LeesParameters later overwrites the parts for which it finds a settings
    // row.
    DashBoardPar->Initialiseren();
    DashBoardPar->Bjnr = ClientVar::BJnr;

    BTNrr = button("BTNrr", QStringLiteral(" Resultaten rekening"));
    BTNbalans = button("BTNbalans", QStringLiteral("Balans"));
    BTNdagb = button("BTNdagb", QStringLiteral("Dagboeken"));
    BTNafs = button("BTNafs", QStringLiteral("Investeringen en Afschrijvingen"));
    BTNbs = button("BTNbs", QStringLiteral("Banksaldo´s"));
    BTNk = button("BTNk", QStringLiteral("Klanten"));
    BTNl = button("BTNl", QStringLiteral("Leveranciers"));
    Button2 = button("Button2", QStringLiteral("Aanpassen Periodes"));
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("PANELleft"));
    auto *ll = new QVBoxLayout(left);
    for (QPushButton *b : {BTNrr, BTNbalans, BTNdagb, BTNafs, BTNbs, BTNk, BTNl}) {
        b->setMinimumHeight(44);
        ll->addWidget(b);
    }
    // The stretch takes the free height, which keeps the button for the periods at the bottom,
    // apart from the others.
    ll->addStretch();
    Button2->setMinimumHeight(44);
    ll->addWidget(Button2);
    left->setFixedWidth(240);

    TCmain = new QTabWidget;
    TCmain->setObjectName(QStringLiteral("TCmain"));
    // With the bar hidden the buttons choose the tab through ShowTab, so the tab texts set below
    // serve as names and are not seen.
    TCmain->tabBar()->hide();
    TCmain->setDocumentMode(true);
    // The tabs come before the connections and LeesParameters, which use their widgets. Building
    // them also declares the calculated fields, before any data is loaded.
    TIrr = BuildResults();
    TIb = BuildBalance();
    TIdagb = BuildJournals();
    TIafs = BuildAssets();
    TIbs = BuildBanks();
    TIkl = BuildRelations();
    TIper = BuildPeriods();
    const std::pair<QWidget *, const char *> tabs[] = {{TIrr, "TIrr"},     {TIb, "TIb"},   {TIdagb, "TIdagb"},
                                                       {TIafs, "TIafs"},   {TIbs, "TIbs"}, {TIkl, "TIkl"},
                                                       {TIper, "TIper"}};
    for (const auto &[tab, name] : tabs) {
        tab->setObjectName(QLatin1String(name));
        TCmain->addTab(tab, QLatin1String(name));
    }

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(left);
    outer->addWidget(TCmain, 1);

    // Makes a slot of a member function and runs it inside runReportingFailure. Handlers can
    // throw, as BTNafsClick does, and Qt does not support exceptions that leave a slot.
    const auto safely = [this](auto f) { return [this, f] { ksb::session::runReportingFailure([this, f] { (this->*f)(); }, this); }; };
    connect(BTNrr, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNrrClick));
    connect(BTNbalans, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNbalansClick));
    connect(BTNdagb, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNdagbClick));
    connect(BTNafs, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNafsClick));
    connect(BTNbs, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNbsClick));
    connect(BTNbs_refresh, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNbs_refreshClick));
    connect(Button2, &QPushButton::clicked, this, safely(&TKSB2610Form::Button2Click));
    connect(BTNper_save, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNper_saveClick));
    connect(BTNper_cancel, &QPushButton::clicked, this, safely(&TKSB2610Form::BTNper_cancelClick));
    connect(BTNk, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ToonKL(QStringLiteral("K")); }, this); });
    connect(BTNl, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ToonKL(QStringLiteral("L")); }, this); });
    // Customers and suppliers share one tab. ToonKL leaves its letter, K or L, in the TagString
    // property, so that a refresh repeats the side on show.
    connect(BTNkl_refresh, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] { ToonKL(BTNkl_refresh->property("TagString").toString()); }, this);
    });
    connect(GRIDrr, &QTableWidget::cellDoubleClicked, this, [this](int row) { GRIDrrDblClick(row); });
    connect(GRIDbal, &QTableWidget::cellDoubleClicked, this, [this](int row) { GRIDbalCellDblClick(row); });
    connect(TVafs, &QTreeWidget::currentItemChanged, this,
            [this] { ksb::session::runReportingFailure([this] { TVafsChange(); }, this); });
    // The selection model exists only once BuildBanks has set the grid's model. Setting another
    // model later would bring another selection model and lose this connection.
    connect(GRIDbs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // An invalid index means that no row is current, so there is no account to draw.
                if (current.isValid())
                    ksb::session::runReportingFailure([this, current] { SelecteerBank(current.row()); }, this);
            });
    // The dates of a period can be edited only while its box is ticked.
    const auto follow = [this] {
        EDper_van1->setEnabled(CHBper_per1->isChecked());
        EDper_tot1->setEnabled(CHBper_per1->isChecked());
        EDper_van2->setEnabled(CHBper_per2->isChecked());
        EDper_tot2->setEnabled(CHBper_per2->isChecked());
    };
    connect(CHBper_per1, &QCheckBox::toggled, this, follow);
    connect(CHBper_per2, &QCheckBox::toggled, this, follow);

    // Needs the date fields of the relations tab, and must be done before BTNrrClick below sends
    // the periods to the server.
    LeesParameters();
    for (QTableView *g : {static_cast<QTableView *>(GRIDrr), static_cast<QTableView *>(GRIDrrres),
                          static_cast<QTableView *>(GRIDbal), static_cast<QTableView *>(GRIDafs), GRIDdagb, GRIDbs,
                          GRIDkl_top})
        StyleGrid(g);
    // Set after StyleGrid, so that this mode and the delegate below are the ones that hold.
    GRIDrrres->setSelectionMode(QAbstractItemView::NoSelection);
    // The result figures show their good or bad fill on every row, not the bands.
    GRIDrrres->setItemDelegate(new QStyledItemDelegate(GRIDrrres));
    GRIDrrres->verticalHeader()->setDefaultSectionSize(32);
    for (int r = 0; r < 4; ++r)
        GRIDrrres->setRowHeight(r, 32);
    // The cell grids work without a header; these three have a model that supplies column titles.
    for (QTableView *g : {GRIDdagb, GRIDbs, GRIDkl_top})
        g->horizontalHeader()->show();
    // This is the size the window takes when the user leaves the maximized state set below.
    resize(ksb::ui::scaled(1280, ClientVar::UserSchaal), ksb::ui::scaled(800, ClientVar::UserSchaal));
    setWindowState(windowState() | Qt::WindowMaximized);
    ksb::ui::installEnterAsTab(this);
    // The window opens on the results tab, so the server is already called while the window is
    // being constructed.
    BTNrrClick();
}

TKSB2610Form::~TKSB2610Form() = default;

QWidget *TKSB2610Form::BuildResults()
{
    auto *w = new QWidget;
    // The description with its indent: five spaces for level 1, ten for level 2.
    CDSrr.AddCalcField(QStringLiteral("CFoms"), FieldType::String, 255);
    // Works on the row at hand. Level 2 with brs 7000 and oms Verkoop gives ten spaces and then
    // 7000 - Verkoop; level 0 gets no indent.
    CDSrr.SetOnCalcFields([](TFDMemTable &t) {
        const int level = t.FieldByName(QStringLiteral("level")).AsInteger();
        t.FieldByName(QStringLiteral("CFoms"))
            .SetAsString(QString(level == 1 ? 5 : level == 2 ? 10 : 0, u' ')
                         + t.FieldByName(QStringLiteral("brs")).AsString().trimmed() + QStringLiteral(" - ")
                         + t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    });
    // The columns are the description, the two periods and the level.
    GRIDrr = cellGrid("GRIDrr", 4);
    GRIDrr->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GRIDrrres = cellGrid("GRIDrrres", 3);
    // The count stays at four: VulRRres puts ids 1 to 4 in rows 0 to 3 and empties the cells
    // without removing rows.
    GRIDrrres->setRowCount(4);
    GRIDrrres->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Four rows of 32 pixels and 4 more, 132 in all. The constructor sets the same row height, so
    // a change must be made in both places.
    GRIDrrres->setFixedHeight(4 * 32 + 4);
    auto *l = new QVBoxLayout(w);
    l->addWidget(GRIDrr, 1);
    l->addWidget(GRIDrrres);
    return w;
}

QWidget *TKSB2610Form::BuildBalance()
{
    auto *w = new QWidget;
    // Column 0 holds the level, 1 and 6 are narrow margins, 2 and 3 the number and description, 4
    // and 5 the two periods. GRIDbalCellDblClick reads columns 0, 2 and 3 by number.
    GRIDbal = cellGrid("GRIDbal", 7);
    GRIDbal->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    (new QVBoxLayout(w))->addWidget(GRIDbal);
    return w;
}

QWidget *TKSB2610Form::BuildJournals()
{
    auto *w = new QWidget;
    // Declared once, before the first load; later loads through loadStream keep these fields.
    CDSdagb.AddCalcField(QStringLiteral("CFdlb"), FieldType::String, 10);
    CDSdagb.AddCalcField(QStringLiteral("CFoms"), FieldType::String, 400);
    CDSdagb.SetOnCalcFields([](TFDMemTable &t) {
        calcBookedUpTo(t);
        const QString dagb = t.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
        // The journal *TEMP* gets a fixed description in place of its own; the others show theirs
        // in capitals.
        t.FieldByName(QStringLiteral("CFoms"))
            .SetAsString(dagb == QLatin1String("*TEMP*") ? QStringLiteral("DAGBOEK TIJDELIJKE OVERDRACHT")
                                                         : t.FieldByName(QStringLiteral("oms")).AsString().toUpper());
    });
    GRIDdagb = new QTableView;
    GRIDdagb->setObjectName(QStringLiteral("GRIDdagb"));
    const auto c = [](const char *f, const char *h, Qt::Alignment a) {
        return TableColumn{QLatin1String(f), QString::fromUtf8(h), a | Qt::AlignVCenter};
    };
    GRIDdagb->setModel(new TableModel(&CDSdagb,
                                      {c("soortdoc", "Soort", Qt::AlignHCenter), c("dagb", "Dagboek", Qt::AlignHCenter),
                                       c("CFoms", "Omschrijving", Qt::AlignLeft), c("CFdlb", "Geboekt tot", Qt::AlignHCenter),
                                       c("aantal", "# Documenten", Qt::AlignHCenter), c("lijnen", "# Lijnen", Qt::AlignHCenter)},
                                      this));
    GRIDdagb->verticalHeader()->hide();
    // Section 2 is CFoms in the list above, so the number must follow when columns move. The model
    // has to be set first, because a section must exist before it can get a resize mode.
    GRIDdagb->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    EDdagb_totaaldoc = readOnlyEdit("EDdagb_totaaldoc");
    EDdagb_totaallijnen = readOnlyEdit("EDdagb_totaallijnen");
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Totalen : ")));
    totals->addWidget(EDdagb_totaaldoc);
    totals->addWidget(EDdagb_totaallijnen);
    auto *l = new QVBoxLayout(w);
    l->addWidget(GRIDdagb, 1);
    l->addLayout(totals);
    return w;
}

QWidget *TKSB2610Form::BuildAssets()
{
    auto *w = new QWidget;
    TVafs = new QTreeWidget;
    TVafs->setObjectName(QStringLiteral("TVafs"));
    TVafs->setHeaderHidden(true);
    TVafs->setFixedWidth(300);
    StyleTreeView(TVafs);
    LBLafs_titel = new QLabel(QStringLiteral("Investeringen"));
    LBLafs_titel->setObjectName(QStringLiteral("LBLafs_titel"));
    QFont big = LBLafs_titel->font();
    big.setPointSize(16);
    big.setBold(true);
    LBLafs_titel->setFont(big);
    EDtotinv = readOnlyEdit("EDtotinv");
    EDtotafs = readOnlyEdit("EDtotafs");
    EDtotnbw = readOnlyEdit("EDtotnbw");
    PBafs = new QProgressBar;
    PBafs->setObjectName(QStringLiteral("PBafs"));
    // The bar shows a percentage: the share of the total investment that has been written off.
    PBafs->setRange(0, 100);
    PBafs->setValue(0);
    PBafs->setTextVisible(true);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Totalen : ")));
    totals->addWidget(EDtotinv);
    totals->addWidget(EDtotafs);
    totals->addWidget(EDtotnbw);
    totals->addWidget(PBafs);
    // In data rows column 6 holds a progress bar as a cell widget, not a text.
    GRIDafs = cellGrid("GRIDafs", 7);
    GRIDafs->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto *right = new QVBoxLayout;
    right->addWidget(LBLafs_titel);
    right->addLayout(totals);
    right->addWidget(GRIDafs, 1);
    auto *l = new QHBoxLayout(w);
    l->addWidget(TVafs);
    l->addLayout(right, 1);
    return w;
}

QWidget *TKSB2610Form::BuildBanks()
{
    auto *w = new QWidget;
    CDSbs.AddCalcField(QStringLiteral("CFdlb"), FieldType::String, 10);
    // The only calculated text here is the booked-up-to date, so the shared function serves
    // directly as the handler.
    CDSbs.SetOnCalcFields(calcBookedUpTo);
    GRIDbs = new QTableView;
    GRIDbs->setObjectName(QStringLiteral("GRIDbs"));
    // Read once, when the tab is built: a later change of the format does not reach this column,
    // whereas fmtB reads it at each call.
    const QString fb = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
    GRIDbs->setModel(new TableModel(
        &CDSbs,
        {{QStringLiteral("dagb"), QStringLiteral("Dagboek"), Qt::AlignHCenter | Qt::AlignVCenter},
         {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter},
         {QStringLiteral("CFdlb"), QStringLiteral("Geboekt tot"), Qt::AlignHCenter | Qt::AlignVCenter},
         {QStringLiteral("saldo"), QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignVCenter, fb},
         {QStringLiteral("munt"), QStringLiteral("Munt"), Qt::AlignHCenter | Qt::AlignVCenter},
         // The balance in the dossier currency carries its symbol.
         {QStringLiteral("saldobasis"), QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignVCenter,
          fb + QStringLiteral(" \"") + ClientVar::DefaultMuntSymbool + u'"'}},
        this));
    GRIDbs->verticalHeader()->hide();
    GRIDbs->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The current row is the chosen account, and SelecteerBank draws the chart for it.
    GRIDbs->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDbs->setSelectionMode(QAbstractItemView::SingleSelection);
    EDbs_totalen = readOnlyEdit("EDbs_totalen");
    EDbs_totalen->setFixedWidth(200);
    auto *group = new QGroupBox(QStringLiteral("Banksaldo´s"));
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(GRIDbs, 1);
    auto *tl = new QHBoxLayout;
    tl->addStretch();
    tl->addWidget(new QLabel(QStringLiteral("Totaal : ")));
    tl->addWidget(EDbs_totalen);
    gl->addLayout(tl);
    QWidget *bankChart = chartView("CHARTfin2", &CHARTfin2);
    // Start values only; TekenBank replaces both dates with the first and last date of the rows it
    // receives.
    EDbs_vandatum = calendar("EDbs_vandatum", ClientVar::BJVanDatum);
    EDbs_totdatum = calendar("EDbs_totdatum", ClientVar::BJTotDatum);
    BTNbs_refresh = button("BTNbs_refresh", QStringLiteral("Vernieuwen"));
    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Van : ")));
    range->addWidget(EDbs_vandatum);
    range->addWidget(new QLabel(QStringLiteral("Tot :")));
    range->addWidget(EDbs_totdatum);
    range->addWidget(BTNbs_refresh);
    range->addStretch();
    auto *l = new QVBoxLayout(w);
    l->addWidget(group, 2);
    l->addLayout(range);
    l->addWidget(bankChart, 3);
    return w;
}

QWidget *TKSB2610Form::BuildRelations()
{
    auto *w = new QWidget;
    // The texts here are those for customers; ToonKL rewrites the titles and the total's label for
    // the side on show.
    GRBkl_ov = new QGroupBox(QStringLiteral("Openstaande Saldo´s Klanten"));
    GRBkl_ov->setObjectName(QStringLiteral("GRBkl_ov"));
    EDkl_niet = readOnlyEdit("EDkl_niet");
    EDkl_30 = readOnlyEdit("EDkl_30");
    EDkl_3060 = readOnlyEdit("EDkl_3060");
    EDkl_6090 = readOnlyEdit("EDkl_6090");
    EDkl_90 = readOnlyEdit("EDkl_90");
    EDkl_totaalsaldo = readOnlyEdit("EDkl_totaalsaldo");
    EDkl_p_niet = readOnlyEdit("EDkl_p_niet");
    EDkl_p_30 = readOnlyEdit("EDkl_p_30");
    EDkl_p_3060 = readOnlyEdit("EDkl_p_3060");
    EDkl_p_6090 = readOnlyEdit("EDkl_p_6090");
    EDkl_p_90 = readOnlyEdit("EDkl_p_90");
    EDkl_p_totaal = readOnlyEdit("EDkl_p_totaal");
    LBLkl_totaal = new QLabel(QStringLiteral("Totaal Openstaand Saldo Klanten : "));
    LBLkl_totaal->setObjectName(QStringLiteral("LBLkl_totaal"));
    auto *ageing = new QGridLayout;
    const QString labels[] = {QStringLiteral("Niet vervallen :"), QStringLiteral("Minder dan 30 dagen : "),
                              QStringLiteral("Tussen de 30 en de 60 dagen : "),
                              QStringLiteral("Tussen de 60 en de 90 dagen :"), QStringLiteral("Meer dan 90 dagen : ")};
    // In the bucket order of BerekenOuderdom. ToonOuderdom repeats this order and the labels above
    // follow it, so the three lists must change together.
    QLineEdit *const sums[] = {EDkl_niet, EDkl_30, EDkl_3060, EDkl_6090, EDkl_90};
    QLineEdit *const shares[] = {EDkl_p_niet, EDkl_p_30, EDkl_p_3060, EDkl_p_6090, EDkl_p_90};
    for (int i = 0; i < 5; ++i) {
        ageing->addWidget(new QLabel(labels[i]), i, 0);
        ageing->addWidget(sums[i], i, 1);
        ageing->addWidget(shares[i], i, 2);
    }
    ageing->addWidget(LBLkl_totaal, 5, 0);
    ageing->addWidget(EDkl_totaalsaldo, 5, 1);
    ageing->addWidget(EDkl_p_totaal, 5, 2);
    QWidget *ageingChart = chartView("CHARTkl_saldo", &CHARTkl_saldo);
    // Raises the minimum of 200 that chartView has set.
    ageingChart->setMinimumHeight(240);
    // Room for the five bucket labels and their amounts side by side.
    ageingChart->setMinimumWidth(340);
    auto *ov = new QHBoxLayout(GRBkl_ov);
    ov->addLayout(ageing);
    ov->addWidget(ageingChart, 1);

    GRBkl_omzet = new QGroupBox(QStringLiteral("Omzet Klanten"));
    GRBkl_omzet->setObjectName(QStringLiteral("GRBkl_omzet"));
    // LeesParameters replaces both dates before the window is shown.
    EDkl_van = calendar("EDkl_van", ClientVar::BJVanDatum);
    EDkl_tot = calendar("EDkl_tot", ClientVar::BJTotDatum);
    BTNkl_refresh = button("BTNkl_refresh", QStringLiteral("Vernieuwen"));
    QWidget *turnoverChart = chartView("CHARTkl_omzet", &CHARTkl_omzet);
    auto *om = new QVBoxLayout(GRBkl_omzet);
    // The period on two lines, so that the top list beside the chart keeps its room.
    auto *range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("Periode : ")), 0, 0);
    range->addWidget(EDkl_van, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("Tot : ")), 1, 0);
    range->addWidget(EDkl_tot, 1, 1);
    range->addWidget(BTNkl_refresh, 1, 2);
    range->setColumnStretch(3, 1);
    om->addLayout(range);
    om->addWidget(turnoverChart, 1);

    GRBkl_top = new QGroupBox(QStringLiteral("Top Klanten"));
    GRBkl_top->setObjectName(QStringLiteral("GRBkl_top"));
    // Free text: ToonKL reads it as a number, and a text that is not one becomes 0.
    EDkl_top = new QLineEdit(QStringLiteral("10"));
    EDkl_top->setObjectName(QStringLiteral("EDkl_top"));
    EDkl_top->setMaximumWidth(60);
    GRIDkl_top = new QTableView;
    GRIDkl_top->setObjectName(QStringLiteral("GRIDkl_top"));
    const QString fb = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
    GRIDkl_top->setModel(new TableModel(&CDSkl_top,
                                        {{QStringLiteral("naam1"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter},
                                         {QStringLiteral("gem"), QStringLiteral("Gemeente"), Qt::AlignLeft | Qt::AlignVCenter},
                                         {QStringLiteral("btwnr"), QStringLiteral("BTW-nummer"),
                                          Qt::AlignHCenter | Qt::AlignVCenter},
                                         {QStringLiteral("omzet"), QStringLiteral("Omzet"), Qt::AlignRight | Qt::AlignVCenter,
                                          fb}},
                                        this));
    GRIDkl_top->verticalHeader()->hide();
    // The name takes the room the other columns leave; a name still cut shows in full
    // as the cell's tooltip.
    GRIDkl_top->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would otherwise undo the stretch of column 0.
    GRIDkl_top->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    new CutTextTips(GRIDkl_top);
    auto *tp = new QVBoxLayout(GRBkl_top);
    auto *topRow = new QHBoxLayout;
    topRow->addWidget(new QLabel(QStringLiteral("Top : ")));
    topRow->addWidget(EDkl_top);
    topRow->addStretch();
    tp->addLayout(topRow);
    tp->addWidget(GRIDkl_top, 1);

    auto *l = new QGridLayout(w);
    l->addWidget(GRBkl_ov, 0, 0, 1, 2);
    l->addWidget(GRBkl_omzet, 1, 0);
    l->addWidget(GRBkl_top, 1, 1);
    l->setRowStretch(1, 1);
    // The top list needs the wider part for its four columns; twelve bars fit the other.
    l->setColumnStretch(0, 4);
    l->setColumnStretch(1, 5);
    return w;
}

QWidget *TKSB2610Form::BuildPeriods()
{
    auto *w = new QWidget;
    GRBper = new QGroupBox(QStringLiteral("Wijzigen Periodes van Dashboard"));
    GRBper->setObjectName(QStringLiteral("GRBper"));
    CHBper_per1 = new QCheckBox(QStringLiteral("Periode 1 -  Van :"));
    CHBper_per1->setObjectName(QStringLiteral("CHBper_per1"));
    CHBper_per2 = new QCheckBox(QStringLiteral("Periode 2 -  Van :"));
    CHBper_per2->setObjectName(QStringLiteral("CHBper_per2"));
    // These dates show for a period that is off; Button2Click fills in the real ones for a period
    // that is on.
    EDper_van1 = calendar("EDper_van1", ClientVar::BJVanDatum);
    EDper_tot1 = calendar("EDper_tot1", ClientVar::BJTotDatum);
    EDper_van2 = calendar("EDper_van2", ClientVar::BJVanDatum);
    EDper_tot2 = calendar("EDper_tot2", ClientVar::BJTotDatum);
    BTNper_save = button("BTNper_save", QStringLiteral("Ok"));
    BTNper_cancel = button("BTNper_cancel", QStringLiteral("Annuleren"));
    auto *g = new QGridLayout(GRBper);
    g->addWidget(CHBper_per1, 0, 0);
    g->addWidget(EDper_van1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tot :")), 0, 2);
    g->addWidget(EDper_tot1, 0, 3);
    g->addWidget(CHBper_per2, 1, 0);
    g->addWidget(EDper_van2, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Tot :")), 1, 2);
    g->addWidget(EDper_tot2, 1, 3);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BTNper_save);
    bar->addWidget(BTNper_cancel);
    g->addLayout(bar, 2, 0, 1, 4);
    auto *l = new QVBoxLayout(w);
    // The alignment lets the group keep its own width, where it would otherwise stretch over the
    // whole tab.
    l->addWidget(GRBper, 0, Qt::AlignLeft);
    l->addStretch();
    return w;
}

// Reads the dashboard's settings rows from CDSksbpm1: nr 50 gives DocStatus, 51 the first period
// and 52 the second. For a period, getal1 is the kind that DashboardPeriode expects, and datum1
// and datum2 are the fixed dates of kind 4. When the table is not open, the periods keep their
// start values.
void TKSB2610Form::LeesParameters()
{
    DashBoardPar->Bjnr = ClientVar::BJnr;
    // Looks up the dates of number BJnr - 1 in CDSbj. It gives nothing when BJnr is 1 or lower,
    // when the table is closed, or when that number is found in no row or in several.
    const auto previous = [this]() -> std::optional<DashboardPeriod> {
        if (!m_dm || ClientVar::BJnr <= 1)
            return std::nullopt;
        TFDMemTable &bj = m_dm->CDSbj;
        std::optional<DashboardPeriod> found;
        int matches = 0;
        if (bj.Active()) {
            // The table belongs to the data module and not to this window, so its current row is
            // remembered and put back after the walk.
            const int at = bj.RecNo();
            for (bj.First(); !bj.Eof(); bj.Next())
                if (bj.FieldByName(QStringLiteral("nr")).AsInteger() == ClientVar::BJnr - 1) {
                    ++matches;
                    found = DashboardPeriod{bj.FieldByName(QStringLiteral("van")).AsFloat(),
                                            bj.FieldByName(QStringLiteral("tot")).AsFloat()};
                }
            bj.RestoreRecNo(at);
        }
        return matches == 1 ? found : std::nullopt;
    };
    if (m_dm && m_dm->CDSksbpm1.Active()) {
        TFDMemTable &pm = m_dm->CDSksbpm1;
        // Also a table of the data module; its position is restored after the loop.
        const int at = pm.RecNo();
        for (pm.First(); !pm.Eof(); pm.Next()) {
            const int nr = pm.FieldByName(QStringLiteral("nr")).AsInteger();
            if (nr < 50 || nr > 53)
                continue;
            const int kind = int(pm.FieldByName(QStringLiteral("getal1")).AsFloat());
            // In this row the number is a document status, not a kind of period.
            if (nr == 50) {
                DashBoardPar->DocStatus = kind;
                continue;
            }
            if (nr != 51 && nr != 52)
                continue;
            // The lookup of the previous range walks a table, so it runs only for the two kinds
            // that use it.
            const DashboardPeriod p =
                DashboardPeriode(kind, pm.FieldByName(QStringLiteral("datum1")).AsFloat(),
                                 pm.FieldByName(QStringLiteral("datum2")).AsFloat(), ClientVar::BJVanDatum,
                                 ClientVar::BJTotDatum, kind == 1 || kind == 3 ? previous() : std::nullopt,
                                 QDateTime::currentDateTime());
            if (nr == 51) {
                DashBoardPar->Van1 = p.van;
                DashBoardPar->Tot1 = p.tot;
                // Only the first period can move Bjnr: a whole previous range asks for the number
                // before, and the other kinds keep the value set at the top.
                if (kind == 0)
                    DashBoardPar->Bjnr = ClientVar::BJnr;
                else if (kind == 1)
                    DashBoardPar->Bjnr = ClientVar::BJnr - 1;
            } else {
                DashBoardPar->Van2 = p.van;
                DashBoardPar->Tot2 = p.tot;
            }
        }
        pm.RestoreRecNo(at);
    }
    // The customer/supplier period covers both dashboard periods.
    TDateTime van = ClientVar::BJVanDatum, tot = ClientVar::BJTotDatum;
    if (DashBoardPar->Van1 != -1) {
        van = DashBoardPar->Van1;
        tot = DashBoardPar->Tot1;
    }
    // Period 1 replaces the default dates, while period 2 only widens the range. With 2024 as
    // period 1 and 2023 as period 2, the dates become 1 January 2023 to 31 December 2024.
    if (DashBoardPar->Van2 != -1) {
        van = std::min(van, DashBoardPar->Van2);
        tot = std::max(tot, DashBoardPar->Tot2);
    }
    EDkl_van->SetDate(van);
    EDkl_tot->SetDate(tot);
}

void TKSB2610Form::ShowTab(QWidget *tab)
{
    TCmain->setCurrentWidget(tab);
}

// ---- results ----

void TKSB2610Form::BTNrrClick()
{
    // The tab is shown and both tables are closed before the server is asked, so figures of
    // earlier periods cannot stay under new headings when no answer comes.
    ShowTab(TIrr);
    for (TFDMemTable *t : {&CDSrr, &CDSrrres}) {
        t->Close();
        t->SetFilter({});
        t->SetFiltered(false);
    }
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr) {
        std::unique_ptr<QIODevice> stream;
        auto result = proxy->B_DASHBOARD_GetRR(DashBoardPar.get(), stream);
        if (result && result->IsSuccess)
            loadStream(CDSrr, stream);
    }
    // A separate call: when it brings no success only CDSrrres stays closed, and the rows fetched
    // above are still shown.
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr) {
        std::unique_ptr<QIODevice> stream;
        auto result = proxy->B_DASHBOARD_GetRRRes(DashBoardPar.get(), stream);
        if (result && result->IsSuccess)
            loadStream(CDSrrres, stream);
    }
    // Both also run on closed tables, as they set the column widths for the periods before they
    // test for data.
    VulRR();
    VulRRres();
}

// Rebuilds the grid from the records whose visible flag is set. Row 0 holds the titles, so grid
// row n is record n of the filtered table; GRIDrrDblClick depends on this.
void TKSB2610Form::VulRR()
{
    GRIDrr->clearContents();
    GRIDrr->setRowCount(1);
    setCell(GRIDrr, 0, 0, QStringLiteral("Omschrijving"), Qt::AlignLeft, 16, true);
    setCell(GRIDrr, 0, 3, QString(), Qt::AlignLeft, 16);
    GRIDrr->setRowHeight(0, 32);
    const TDateTime vans[] = {DashBoardPar->Van1, DashBoardPar->Van2}, tots[] = {DashBoardPar->Tot1, DashBoardPar->Tot2};
    for (int p = 0; p < 2; ++p) {
        // A period that is off gets width 0, which hides its column. The amounts are still written
        // into it below.
        setWidth(GRIDrr, p + 1, vans[p] == -1 ? 0 : 200);
        // The two dates fit the column in a regular face.
        setCell(GRIDrr, 0, p + 1, vans[p] == -1 ? QString() : periodHeader(vans[p], tots[p]), Qt::AlignRight, 14);
    }
    // Column 3 carries the level as text; at one pixel wide it cannot be read on screen.
    setWidth(GRIDrr, 3, 1);
    // Without data the grid is left with its title row alone.
    if (!CDSrr.Active())
        return;
    CDSrr.SetFilter([](const TFDMemTable &t) { return t.FieldByName(QStringLiteral("visible")).AsBoolean(); });
    CDSrr.SetFiltered(true);
    int row = 1;
    for (CDSrr.First(); !CDSrr.Eof(); CDSrr.Next(), ++row) {
        const int level = CDSrr.FieldByName(QStringLiteral("level")).AsInteger();
        const int size = levelFontSize(level);
        GRIDrr->setRowCount(row + 1);
        setCell(GRIDrr, row, 0, CDSrr.FieldByName(QStringLiteral("CFoms")).AsString(), Qt::AlignLeft, size, level == 0);
        setCell(GRIDrr, row, 1, fmtB(CDSrr.FieldByName(QStringLiteral("saldo1")).AsFloat()), Qt::AlignRight, size,
                level == 0);
        setCell(GRIDrr, row, 2, fmtB(CDSrr.FieldByName(QStringLiteral("saldo2")).AsFloat()), Qt::AlignRight, size,
                level == 0);
        setCell(GRIDrr, row, 3, QString::number(level), Qt::AlignLeft, size);
        GRIDrr->setRowHeight(row, level == 0 ? 32 : level == 1 ? 28 : 24);
    }
    CDSrr.First();
}

void TKSB2610Form::VulRRres()
{
    // The widths match those of VulRR, so the figures stand in the same two period columns as the
    // rows above them.
    setWidth(GRIDrrres, 1, DashBoardPar->Van1 == -1 ? 0 : 200);
    setWidth(GRIDrrres, 2, DashBoardPar->Van2 == -1 ? 0 : 200);
    GRIDrrres->clearContents();
    if (!CDSrrres.Active())
        return;
    const QString names[] = {QStringLiteral("Bruto Winst"), QStringLiteral("Toegevoegde Waarde"),
                             QStringLiteral("Bedrijfswinst"), QStringLiteral("NettoWinst")};
    for (CDSrrres.First(); !CDSrrres.Eof(); CDSrrres.Next()) {
        const int id = CDSrrres.FieldByName(QStringLiteral("id")).AsInteger();
        // The id picks both the row and the name, so the records may come in any order; an id
        // outside 1 to 4 has no place in the grid.
        if (id < 1 || id > 4)
            continue;
        const int row = id - 1;
        setCell(GRIDrrres, row, 0, names[row], Qt::AlignLeft, 18);
        // Each figure is a difference, value2 less value1 for period 1 and value4 less value3 for
        // period 2. With value1 at 400 and value2 at 1000, the first cell shows 600.
        const double values[] = {CDSrrres.FieldByName(QStringLiteral("value2")).AsFloat()
                                     - CDSrrres.FieldByName(QStringLiteral("value1")).AsFloat(),
                                 CDSrrres.FieldByName(QStringLiteral("value4")).AsFloat()
                                     - CDSrrres.FieldByName(QStringLiteral("value3")).AsFloat()};
        for (int p = 0; p < 2; ++p) {
            setCell(GRIDrrres, row, p + 1, fmtB(values[p]), Qt::AlignRight, 18);
            // Comes after setCell, which has just made a new item. Zero counts as good, and the
            // white text replaces the grid's font colour that setCell may have given.
            GRIDrrres->item(row, p + 1)->setBackground(QColor::fromRgba(values[p] < 0 ? kStyleColorBad : kStyleColorGood));
            GRIDrrres->item(row, p + 1)->setForeground(Qt::white);
        }
    }
}

// On a level 2 row a double click opens the account's history, on level 1 it shows or hides the
// accounts below the group, and on level 0 it only draws the grids again.
void TKSB2610Form::GRIDrrDblClick(int row)
{
    // Row 0 is the title row. The filter is on at this point, so the record number equals the grid
    // row.
    if (row < 1 || !CDSrr.Active() || !CDSrr.SetRecNo(row))
        return;
    const int level = CDSrr.FieldByName(QStringLiteral("level")).AsInteger();
    if (level == 2) {
        OpenHistoriek(CDSrr.FieldByName(QStringLiteral("brs")).AsString().trimmed(),
                      CDSrr.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        return;
    }
    if (level == 1) {
        // Read before the walk, which moves the current record away from the clicked row.
        const QString prefix = CDSrr.FieldByName(QStringLiteral("brs")).AsString().trimmed();
        // Every row shows during the walk; the filter applies again afterwards.
        CDSrr.SetFiltered(false);
        // With the filter on, accounts that are hidden could not be reached to be shown again.
        for (CDSrr.First(); !CDSrr.Eof(); CDSrr.Next()) {
            const QString brs = CDSrr.FieldByName(QStringLiteral("brs")).AsString().trimmed();
            // Accounts belong to the group when their number starts with the group's: 70 takes
            // 700000 but not 610000. A number equal to the group's own is left alone.
            if (CDSrr.FieldByName(QStringLiteral("level")).AsInteger() != 2 || !brs.startsWith(prefix) || brs == prefix)
                continue;
            CDSrr.Edit();
            // Each account's own flag is turned over, so accounts that differed before still
            // differ afterwards.
            CDSrr.FieldByName(QStringLiteral("visible")).SetAsBoolean(!CDSrr.FieldByName(QStringLiteral("visible")).AsBoolean());
            CDSrr.Post();
        }
        CDSrr.SetFiltered(true);
        CDSrr.First();
    }
    VulRR();
    VulRRres();
}

// ---- balance ----

void TKSB2610Form::BTNbalansClick()
{
    ShowTab(TIb);
    // Closed before the call, so when no answer comes the grid shows only titles and not the
    // balance of other periods.
    CDSb.Close();
    CDSb.SetFilter({});
    CDSb.SetFiltered(false);
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr) {
        std::unique_ptr<QIODevice> stream;
        auto result = proxy->B_DASHBOARD_GetBalans(DashBoardPar.get(), stream);
        if (result && result->IsSuccess)
            loadStream(CDSb, stream);
    }
    VulBalans();
}

void TKSB2610Form::VulBalans()
{
    GRIDbal->clearContents();
    GRIDbal->setRowCount(1);
    // Widths in pixels: 0 hides a column, and -1 leaves column 3 to the stretch set in
    // BuildBalance.
    const int widths[] = {0, 10, 60, -1, DashBoardPar->Van1 == -1 ? 0 : 200, DashBoardPar->Van2 == -1 ? 0 : 200, 10};
    for (int col = 0; col < 7; ++col)
        if (widths[col] >= 0)
            setWidth(GRIDbal, col, widths[col]);
    const auto align = [](int col) { return col == 4 || col == 5 ? Qt::AlignRight : Qt::AlignLeft; };
    // A higher level is a larger total here, so the size grows with the level: 12 for an account,
    // 21 for the grand total.
    const auto fontSize = [](int level) { return level <= 0 ? 12 : level == 1 ? 15 : level == 2 ? 18 : 21; };
    // The title row also has 0 in column 0, like an account row. That is why GRIDbalCellDblClick
    // tests the row number too.
    const QString header[] = {QStringLiteral("0"), QString(), QStringLiteral("Rek.Nr"), QStringLiteral("Omschrijving"),
                              periodHeader(DashBoardPar->Van1, DashBoardPar->Tot1),
                              periodHeader(DashBoardPar->Van2, DashBoardPar->Tot2), QString()};
    for (int col = 0; col < 7; ++col)
        setCell(GRIDbal, 0, col, header[col], align(col), 12, true);
    if (!CDSb.Active())
        return;
    std::vector<BalansRekening> accounts;
    // The order of the records is kept, and BouwBalans depends on it for its totals.
    for (CDSb.First(); !CDSb.Eof(); CDSb.Next())
        accounts.push_back({CDSb.FieldByName(QStringLiteral("brs")).AsString(), CDSb.FieldByName(QStringLiteral("oms")).AsString(),
                            CDSb.FieldByName(QStringLiteral("db1")).AsFloat(), CDSb.FieldByName(QStringLiteral("cr1")).AsFloat(),
                            CDSb.FieldByName(QStringLiteral("db2")).AsFloat(), CDSb.FieldByName(QStringLiteral("cr2")).AsFloat()});
    const auto rows = BouwBalans(accounts);
    GRIDbal->setRowCount(int(rows.size()) + 1);
    int row = 1;
    for (const BalansRij &r : rows) {
        const int size = fontSize(r.level);
        const bool bold = r.level > 0;
        const QString cells[] = {QString::number(r.level), QString(), r.brs, r.oms, fmtB(r.bedrag1), fmtB(r.bedrag2), QString()};
        for (int col = 0; col < 7; ++col)
            setCell(GRIDbal, row, col, cells[col], align(col), size, bold);
        GRIDbal->setRowHeight(row, r.hoogte);
        ++row;
    }
}

void TKSB2610Form::GRIDbalCellDblClick(int row)
{
    // Only account rows have a history to open: the hidden column 0 holds their level 0, while
    // total rows carry 1 to 3.
    if (row < 1 || !GRIDbal->item(row, 0) || GRIDbal->item(row, 0)->text() != QLatin1String("0"))
        return;
    OpenHistoriek(GRIDbal->item(row, 2)->text(), GRIDbal->item(row, 3)->text());
}

void TKSB2610Form::OpenHistoriek(const QString &pBrs, const QString &pOms)
{
    // The account history opens once its window is registered.
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB2012Form"));
    // While the window is not registered, a double click does nothing and gives no message.
    if (!opener || !opener->create)
        return;
    try {
        // Held by the pointer, so the window is deleted at the end of the block whether or not it
        // was shown.
        std::unique_ptr<QWidget> w(opener->create(this));
        if (!w)
            return;
        // An opener without an entry function shows the window as it is. An entry that returns
        // false keeps it from opening.
        if (!opener->entry || opener->entry(w.get(), QStringLiteral("StelInSTAT"), {pBrs, pOms, true, true})) {
            if (auto *d = qobject_cast<QDialog *>(w.get()))
                ksb::ui::Presenter::instance().exec(d);
        }
    } catch (const std::exception &e) {
        // The double-click slots call this method outside runReportingFailure, so errors are
        // reported here.
        MsgError(0, {}, QStringLiteral("FOUT : ") + QString::fromUtf8(e.what()), this);
    }
    // Brings the dashboard back to the front, also after an error message.
    raise();
    activateWindow();
}

// ---- journals ----

void TKSB2610Form::BTNdagbClick()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<QIODevice> stream;
    auto result = proxy->B_DASHBOARD_GetD(DashBoardPar.get(), stream);
    // Other than in the results and the balance, nothing has been cleared or switched yet, so
    // without an answer the user stays on the present tab with its data.
    if (!result || !result->IsSuccess || !stream)
        return;
    CDSdagb.Close();
    CDSdagb.SetFilter({});
    CDSdagb.SetFiltered(false);
    loadStream(CDSdagb, stream);
    qint64 lijnen = 0, aantal = 0;
    // Keeps the grid from following each step of the walk; it must be matched by the
    // EnableControls below.
    CDSdagb.DisableControls();
    for (CDSdagb.First(); !CDSdagb.Eof(); CDSdagb.Next()) {
        lijnen += CDSdagb.FieldByName(QStringLiteral("lijnen")).AsInteger();
        aantal += CDSdagb.FieldByName(QStringLiteral("aantal")).AsInteger();
    }
    EDdagb_totaallijnen->setText(QString::number(lijnen));
    EDdagb_totaaldoc->setText(QString::number(aantal));
    CDSdagb.First();
    CDSdagb.EnableControls();
    ShowTab(TIdagb);
}

// ---- fixed assets ----

namespace {

// The asset-group item: level 0 all investments, 1 a group, 2 a subgroup.
enum AfsRole { LevelRole = Qt::UserRole + 1, Niv1Role, Niv2Role };

// Giving the parent to the constructor hangs the item in the tree, which owns it from then on.
QTreeWidgetItem *afsItem(QTreeWidgetItem *parent, int level, const QString &niv1, const QString &niv2,
                         const QString &text)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setData(0, LevelRole, level);
    item->setData(0, Niv1Role, niv1);
    item->setData(0, Niv2Role, niv2);
    return item;
}

} // namespace

// Builds the tree anew from the active groups and then makes the root current, which loads all
// investments through TVafsChange.
void TKSB2610Form::BTNafsClick()
{
    TVafs->setUpdatesEnabled(false);
    {
        // Clearing changes the current item. Without the block, TVafsChange would run and call the
        // server while the tree is being emptied.
        const QSignalBlocker quiet(TVafs);
        TVafs->clear();
    }
    // The items these pointed to have just been deleted by clear.
    AFS_RootNode = AFS_aNode1 = AFS_aNode2 = nullptr;
    try {
        AFS_RootNode = new QTreeWidgetItem(TVafs, {QStringLiteral("Alle Investeringen")});
        AFS_RootNode->setData(0, LevelRole, 0);
        AFS_RootNode->setData(0, Niv1Role, kGeen);
        AFS_RootNode->setData(0, Niv2Role, kGeen);
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("niv1,niv2,oms"),
                                    QStringLiteral("isactief='J'"), QStringLiteral("niv1"), -1, -1)) {
            struct Row {
                QString niv1, niv2, oms;
            };
            std::vector<Row> rows;
            TFDMemTable &t = m_dm->aTBL;
            // Copied out first, because the loops below go through the rows again for each group,
            // which the table's single position does not allow.
            for (t.First(); !t.Eof(); t.Next())
                rows.push_back({t.FieldByName(QStringLiteral("niv1")).AsString().trimmed(),
                                t.FieldByName(QStringLiteral("niv2")).AsString().trimmed(),
                                t.FieldByName(QStringLiteral("oms")).AsString().trimmed()});
            for (const Row &g : rows) {
                // A row with kGeen in niv2 is a group, and the inner loop hangs the rows with the
                // same niv1 and another niv2 under it. Subgroups without a group row of their own
                // do not appear in the tree.
                if (g.niv2 != kGeen)
                    continue;
                AFS_aNode1 = afsItem(AFS_RootNode, 1, g.niv1, QString(), g.oms);
                for (const Row &s : rows)
                    if (s.niv1 == g.niv1 && s.niv2 != kGeen)
                        AFS_aNode2 = afsItem(AFS_aNode1, 2, s.niv1, s.niv2, s.oms);
            }
        }
    } catch (...) {
        // Updates must be switched on again here too, or the tree would stay frozen. The part
        // built so far is shown, and the exception then goes on to runReportingFailure.
        TVafs->expandAll();
        TVafs->setUpdatesEnabled(true);
        TVafs->setCurrentItem(AFS_RootNode);
        ShowTab(TIafs);
        throw;
    }
    TVafs->expandAll();
    TVafs->setUpdatesEnabled(true);
    // The tree signals only a change of the current item. When the root is current already, the
    // load has to be started by hand.
    if (TVafs->currentItem() == AFS_RootNode)
        TVafsChange();
    else
        TVafs->setCurrentItem(AFS_RootNode);
    ShowTab(TIafs);
}

void TKSB2610Form::TVafsChange()
{
    QTreeWidgetItem *item = TVafs->currentItem();
    if (!item)
        return;
    // The level decides which keys are sent: none for the root, niv1 for a group, and both for a
    // subgroup. The kGeen stored in the root item is therefore not sent.
    const int level = item->data(0, LevelRole).toInt();
    const QString niv1 = level >= 1 ? item->data(0, Niv1Role).toString() : QString();
    const QString niv2 = level == 2 ? item->data(0, Niv2Role).toString() : QString();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_DASHBOARD_GetAFS(niv1, niv2, result);
        if (result && result->IsSuccess)
            appendList(CDSafs, sets.get(), QStringLiteral("AFS"));
    }
    VulAFS();
    LBLafs_titel->setText(item->text(0));
}

void TKSB2610Form::VulAFS()
{
    GRIDafs->clearContents();
    GRIDafs->setRowCount(1);
    const QString headers[] = {QStringLiteral("Boekjaar"), QStringLiteral("Investering"), QStringLiteral("Tot"),
                               QStringLiteral("Bedrag"),   QStringLiteral("Afgeschreven"), QStringLiteral("Boekwaarde"),
                               QStringLiteral("%")};
    const auto align = [](int col) {
        return col == 1 ? Qt::AlignLeft : col >= 3 && col <= 5 ? Qt::AlignRight : Qt::AlignHCenter;
    };
    for (int col = 0; col < 7; ++col)
        setCell(GRIDafs, 0, col, headers[col], align(col), 12, true);
    // Summed over the rows as they come, so the totals always match the list on screen.
    double totInv = 0, totAfs = 0;
    if (CDSafs.Active()) {
        int row = 1;
        for (CDSafs.First(); !CDSafs.Eof(); CDSafs.Next(), ++row) {
            const double bedrag = CDSafs.FieldByName(QStringLiteral("bedrag")).AsFloat();
            const double afgeschreven = CDSafs.FieldByName(QStringLiteral("afgeschreven")).AsFloat();
            const TDateTime dla = CDSafs.FieldByName(QStringLiteral("dla")).AsFloat();
            totInv += bedrag;
            totAfs += afgeschreven;
            GRIDafs->setRowCount(row + 1);
            const QString cells[] = {CDSafs.FieldByName(QStringLiteral("bjkode")).AsString().trimmed(),
                                     CDSafs.FieldByName(QStringLiteral("oms")).AsString().trimmed(),
                                     dateOrDash(dla),
                                     fmtB(bedrag),
                                     fmtB(afgeschreven),
                                     fmtB(RoundDec(bedrag - afgeschreven, ClientVar::DefaultDec)),
                                     QString()};
            for (int col = 0; col < 7; ++col)
                setCell(GRIDafs, row, col, cells[col], align(col), 12);
            auto *bar = new QProgressBar;
            bar->setRange(0, 100);
            // The share written off in whole percent: 400 of 1600 gives 25. An amount of 0 gives 0
            // and avoids the division.
            bar->setValue(bedrag == 0 ? 0 : int(std::lround(RoundDec(afgeschreven / bedrag * 100, 2))));
            // The grid takes ownership of the bar. The setRowCount(1) of the next fill removes the
            // bars together with their rows.
            GRIDafs->setCellWidget(row, 6, bar);
        }
    }
    // Written also without data, so that the totals then show zero and not the sums of another
    // group.
    EDtotinv->setText(fmtB(totInv));
    EDtotafs->setText(fmtB(totAfs));
    EDtotnbw->setText(fmtB(RoundDec(totInv - totAfs, ClientVar::DefaultDec)));
    // Taken from the two totals and not as a mean of the rows, so large investments weigh more:
    // 1000 of 3000 gives 33.
    PBafs->setValue(totInv == 0 ? 0 : int(RoundDec(totAfs / totInv * 100, 0)));
}

// ---- bank balances ----

void TKSB2610Form::BTNbsClick()
{
    // While this is set SelecteerBank returns at once, as loading and walking the rows can move
    // the grid's current row. Each way out of this method must clear it, or choosing an account
    // would no longer draw the chart.
    BankBS_Opstarten = true;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    std::unique_ptr<QIODevice> stream;
    auto result = proxy ? proxy->B_DASHBOARD_GetBS(DashBoardPar.get(), stream) : nullptr;
    if (!result || !result->IsSuccess || !stream) {
        BankBS_Opstarten = false;
        return;
    }
    CDSbs.Close();
    CDSbs.SetFilter({});
    CDSbs.SetFiltered(false);
    loadStream(CDSbs, stream);
    double totaal = 0;
    CDSbs.DisableControls();
    // Adds saldobasis and not saldo: saldo is in the currency of its own row, so those amounts
    // cannot be summed.
    for (CDSbs.First(); !CDSbs.Eof(); CDSbs.Next())
        totaal += CDSbs.FieldByName(QStringLiteral("saldobasis")).AsFloat();
    CDSbs.First();
    CDSbs.EnableControls();
    EDbs_totalen->setText(fmtB(totaal) + u' ' + ClientVar::DefaultMuntSymbool);
    BankBS_Opstarten = false;
    if (CDSbs.RecordCount() > 0) {
        // The signals are blocked because SelecteerBank is called directly below; otherwise the
        // first account would be fetched and drawn twice.
        const QSignalBlocker quiet(GRIDbs->selectionModel());
        GRIDbs->selectionModel()->setCurrentIndex(GRIDbs->model()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    SelecteerBank(0);
    ShowTab(TIbs);
}

void TKSB2610Form::SelecteerBank(int row)
{
    // Grid rows count from 0 and records from 1. Moving to the record here also gives
    // BTNbs_refreshClick the account to draw.
    if (BankBS_Opstarten || !CDSbs.Active() || row < 0 || !CDSbs.SetRecNo(row + 1))
        return;
    // With -1 the range entered for the account before does not carry over to the newly chosen
    // one.
    DashBoardPar->BS_Van = -1;
    DashBoardPar->BS_Tot = -1;
    TekenBank(CDSbs.FieldByName(QStringLiteral("dagb")).AsString().trimmed());
}

void TKSB2610Form::BTNbs_refreshClick()
{
    // The account comes from the current record, so there must be one.
    if (!CDSbs.Active() || CDSbs.RecNo() < 1)
        return;
    // The dates go as entered, even a from-date after the to-date.
    DashBoardPar->BS_Van = EDbs_vandatum->Date();
    DashBoardPar->BS_Tot = EDbs_totdatum->Date();
    TekenBank(CDSbs.FieldByName(QStringLiteral("dagb")).AsString().trimmed());
}

void TKSB2610Form::TekenBank(const QString &pDagb)
{
    try {
        DashBoardPar->BS_Dagb = pDagb;
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_DASHBOARD_GetBSDagb(DashBoardPar.get(), result);
        // Without rows the chart and the two date fields stay as they are.
        if (!result || !result->IsSuccess || !appendList(CDSbsdagb, sets.get(), QStringLiteral("BS")))
            return;
        BankChartLabels.clear();
        ksb::charts::BankChart data;
        const int n = CDSbsdagb.RecordCount();
        // One flag for each record, read by position in the loop below. This fits because
        // appendList has removed any filter, so the loop sees as many rows as were counted.
        const std::vector<bool> labelled = BankChartDatumLabels(n);
        int i = 0;
        for (CDSbsdagb.First(); !CDSbsdagb.Eof(); CDSbsdagb.Next(), ++i) {
            const TDateTime d = CDSbsdagb.FieldByName(QStringLiteral("bdatum")).AsFloat();
            const double es = CDSbsdagb.FieldByName(QStringLiteral("es")).AsFloat();
            // The range starts at the first balance and not at 0, so balances between 5000 and
            // 5200 keep exactly that range.
            if (i == 0) {
                EDbs_vandatum->SetDate(d);
                data.low = data.high = es;
            }
            data.low = std::min(data.low, es);
            data.high = std::max(data.high, es);
            data.values << es;
            // BankChartLabels gets an entry for each point, dated or not, while axisLabels takes
            // only the dated ones with their position.
            const QString label = labelled[std::size_t(i)] ? shortDate(d) : kNbsp;
            BankChartLabels << label;
            if (label != kNbsp)
                data.axisLabels << qMakePair(label, i);
            // Set on each pass, so the date of the last record remains. Together with the first
            // one it shows the range drawn, given that the records come in date order.
            EDbs_totdatum->SetDate(d);
        }
        data.axisText = axisText();
        if (QChart *chart = newChart(CHARTfin2))
            ksb::charts::calls()->drawBank(chart, data);
    } catch (const std::exception &) {
        // A chart that cannot be drawn keeps what it showed.
    }
}

// ---- customers and suppliers ----

void TKSB2610Form::ToonKL(const QString &pKL)
{
    ShowTab(TIkl);
    BTNkl_refresh->setProperty("TagString", pKL);
    // Anything other than K gets the supplier titles.
    const bool klanten = pKL == QLatin1String("K");
    GRBkl_ov->setTitle(QStringLiteral("Openstaande Saldo´s") + (klanten ? QStringLiteral(" Klanten") : QStringLiteral(" Leveranciers")));
    GRBkl_omzet->setTitle(QStringLiteral("Omzet") + (klanten ? QStringLiteral(" Klanten") : QStringLiteral(" Levranciers")));
    GRBkl_top->setTitle(QStringLiteral("Top") + (klanten ? QStringLiteral(" Klanten") : QStringLiteral(" Leveranciers")));
    LBLkl_totaal->setText(klanten ? QStringLiteral("Totaal Openstaand Saldo Klanten : ")
                                  : QStringLiteral("Totaal Openstaand Saldo Leveranciers : "));
    DashBoardPar->KL = pKL;
    // The dates on screen count here. Saving in the period editor does not change them.
    DashBoardPar->KL_Van = EDkl_van->Date();
    DashBoardPar->KL_Tot = EDkl_tot->Date();
    DashBoardPar->KL_Top = EDkl_top->text().trimmed().toInt();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DASHBOARD_GetKL(DashBoardPar.get(), result);
    if (!result || !result->IsSuccess || !sets)
        return;
    // Each list stands alone: when one is missing its own part stays as it was, and the others are
    // still shown.
    if (appendList(CDSkl_omzet, sets.get(), QStringLiteral("OMZET")))
        TekenOmzet();
    if (appendList(CDSkl_saldo, sets.get(), QStringLiteral("SALDO")))
        ToonOuderdom();
    // No drawing step is needed, as the grid's model reads this table itself.
    appendList(CDSkl_top, sets.get(), QStringLiteral("TOP"));
}

void TKSB2610Form::TekenOmzet()
{
    QChart *chart = newChart(CHARTkl_omzet);
    if (!chart)
        return;
    // Readable on the bar and, where a short bar's amount runs on, on the chart beside it.
    const QColor label = chartBackground().lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    ksb::charts::BarSet set{QString(), QColor::fromRgba(0xFF6495ED), QColor::fromRgba(0xFF6495ED), label, {}, {}};
    ksb::charts::DashboardBars data;
    double high = 0;
    for (CDSkl_omzet.First(); !CDSkl_omzet.Eof(); CDSkl_omzet.Next()) {
        const QString periode = CDSkl_omzet.FieldByName(QStringLiteral("periode")).AsString().trimmed();
        const double omzet = CDSkl_omzet.FieldByName(QStringLiteral("omzet")).AsFloat();
        set.values << omzet;
        high = std::max(high, omzet);
        // Year and month in six digits: 202403 becomes 03/24, from characters 4 and 5, a slash,
        // and characters 2 and 3.
        data.categories << periode.mid(4, 2) + u'/' + periode.mid(2, 2);
    }
    set.amounts = barAmounts(set.values);
    data.sets << set;
    data.low = 0;
    // A tenth of extra height above the highest bar: 2000 gives an axis up to 2200. Without
    // turnover the top is 1, so that the axis still has a height.
    data.high = high > 0 ? high * 1.1 : 1;
    data.upright = true;
    data.axisText = axisText();
    data.currency = ClientVar::DefaultMuntSymbool;
    ksb::charts::calls()->drawDashboardBars(chart, data);
}

void TKSB2610Form::ToonOuderdom()
{
    std::vector<std::pair<TDateTime, double>> rows;
    for (CDSkl_saldo.First(); !CDSkl_saldo.Eof(); CDSkl_saldo.Next())
        rows.emplace_back(CDSkl_saldo.FieldByName(QStringLiteral("vdatum")).AsFloat(),
                          CDSkl_saldo.FieldByName(QStringLiteral("bedrag")).AsFloat());
    // The letter in KL decides the sign of the amounts; ToonKL has set it before this call.
    const OuderdomSaldo s = BerekenOuderdom(rows, QDate::currentDate(), DashBoardPar->KL);
    QLineEdit *const sums[] = {EDkl_niet, EDkl_30, EDkl_3060, EDkl_6090, EDkl_90};
    QLineEdit *const shares[] = {EDkl_p_niet, EDkl_p_30, EDkl_p_3060, EDkl_p_6090, EDkl_p_90};
    for (int i = 0; i < 5; ++i) {
        sums[i]->setText(fmtB(s.bedragen[std::size_t(i)]));
        // Share of the total: 250 of 1000 gives 25.00 %. With a total of 0 each share is shown as
        // 0 and nothing is divided.
        shares[i]->setText(percent(s.totaal == 0 ? 0 : s.bedragen[std::size_t(i)] / s.totaal * 100));
    }
    EDkl_totaalsaldo->setText(fmtB(s.totaal));
    EDkl_p_totaal->setText(percent(s.totaal == 0 ? 0 : 100));

    // The fields above are filled first, so the ageing can be read even where no chart can be
    // drawn.
    QChart *chart = newChart(CHARTkl_saldo);
    if (!chart)
        return;
    // In bucket order, from green to dark red as the amounts get older. In the second label the
    // less-than sign is written as an entity, since in rich text a bare one would open a tag.
    const struct {
        const char *label;
        QRgb colour;
    } bars[] = {{"Niet", 0xFF008000}, {"&lt;30", 0xFFFFA500}, {"30-60", 0xFFFF4500}, {"60-90", 0xFFFF0000}, {">90", 0xFF8B0000}};
    // One set per bucket, each only at its own place, so that every bar has its colour.
    ksb::charts::DashboardBars data;
    // Stacked, the five sets share one place on the axis. Four of them are 0 there, so a single
    // bar of full width remains.
    data.stacked = true;
    double low = 0, high = 0;
    for (int i = 0; i < 5; ++i) {
        const QColor colour = QColor::fromRgba(bars[i].colour);
        ksb::charts::BarSet set{QLatin1String(bars[i].label), colour, colour,
                                chartBackground().lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black), {}, {}};
        // Set 2 with an amount of 300 becomes 0, 0, 300, 0, 0.
        for (int j = 0; j < 5; ++j)
            set.values << (i == j ? s.bedragen[std::size_t(i)] : 0.0);
        set.amounts = barAmounts(set.values);
        data.sets << set;
        data.categories << QLatin1String(bars[i].label);
        // low starts at 0 and so moves only for a negative bucket, while the axis keeps 0 in view.
        low = std::min(low, s.bedragen[std::size_t(i)]);
        high = std::max(high, s.bedragen[std::size_t(i)]);
    }
    // A quarter of extra room at both ends: amounts from -200 to 1000 give an axis from -250 to
    // 1250. With nothing above 0 the top is 1.
    data.low = low * 1.25;
    data.high = high > 0 ? high * 1.25 : 1;
    data.axisText = axisText();
    data.currency = ClientVar::DefaultMuntSymbool;
    ksb::charts::calls()->drawDashboardBars(chart, data);
}

// ---- period editor ----

void TKSB2610Form::Button2Click()
{
    // Remembered for Ok and Annuleren, which both return to this tab.
    ActiveTI = TCmain->currentWidget();
    CHBper_per1->setChecked(DashBoardPar->Van1 != -1);
    // -1 is not a date to show, so the calendars of a period that is off keep what they held.
    if (DashBoardPar->Van1 != -1) {
        EDper_van1->SetDate(DashBoardPar->Van1);
        EDper_tot1->SetDate(DashBoardPar->Tot1);
    }
    CHBper_per2->setChecked(DashBoardPar->Van2 != -1);
    if (DashBoardPar->Van2 != -1) {
        EDper_van2->SetDate(DashBoardPar->Van2);
        EDper_tot2->SetDate(DashBoardPar->Tot2);
    }
    // A check box signals only when its state changes, so the fields are set here as well for
    // boxes that already stood right.
    EDper_van1->setEnabled(CHBper_per1->isChecked());
    EDper_tot1->setEnabled(CHBper_per1->isChecked());
    EDper_van2->setEnabled(CHBper_per2->isChecked());
    EDper_tot2->setEnabled(CHBper_per2->isChecked());
    ShowTab(TIper);
}

void TKSB2610Form::BTNper_saveClick()
{
    // Start and end become -1 together, because the rest of the code tests only the start to see
    // whether a period is on. The choice is kept in DashBoardPar and is not written to the
    // settings table.
    DashBoardPar->Van1 = CHBper_per1->isChecked() ? EDper_van1->Date() : -1;
    DashBoardPar->Tot1 = CHBper_per1->isChecked() ? EDper_tot1->Date() : -1;
    DashBoardPar->Van2 = CHBper_per2->isChecked() ? EDper_van2->Date() : -1;
    DashBoardPar->Tot2 = CHBper_per2->isChecked() ? EDper_tot2->Date() : -1;
    QWidget *back = ActiveTI ? ActiveTI : TIrr;
    ShowTab(back);
    // Only the results and the balance are fetched again at once; another tab comes back with the
    // data it had.
    if (back == TIrr)
        BTNrrClick();
    else if (back == TIb)
        BTNbalansClick();
}

void TKSB2610Form::BTNper_cancelClick()
{
    // DashBoardPar is left as it was, so the periods in use do not change.
    ShowTab(ActiveTI ? ActiveTI : TIrr);
}
