/*
 * Shows the balances of one ledger account, or of the whole current selection, per month or per
 * year, as a grid, totals and a chart. ToonSaldi is the centre: it turns the controls into one
 * server request, loads the answer into CDSh, and has TelTotalen and BouwGrafiek work from those
 * rows. SetPar binds the caller's ledger list, after which a move of its row reads the balances
 * again while a single account is chosen. The chart options only redraw from CDSh. The analytic
 * lists are pairs, a combo with names beside a string list with codes, which must keep the same
 * order.
 */
#include "KSB2011.h"
#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "Charts.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TableFields.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using ksb::balance::textButton;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldInt;
using ksb::session::fieldNumber;
using ksb::session::fieldText;
using ksb::session::NamedCheck;
using ksb::session::NamedCombo;
using ksb::session::NamedDateEdit;

namespace {

// Expects 1 to 12; callers handle month 0 apart. The name follows the system locale, with its
// first letter made a capital: "jan" becomes "Jan".
QString shortMonth(int month)
{
    const QString name = QLocale::system().standaloneMonthName(month, QLocale::ShortFormat);
    return name.left(1).toUpper() + name.mid(1);
}

QString money(double v)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB, v) + u' ' + ClientVar::DefaultMuntSymbool;
}

// A total is an edit that cannot be typed in, so its amount can still be selected and copied.
QLineEdit *total(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

QString TKSB2011Form::PeriodeTekst(int maand, int jaar)
{
    return ksb::session::PeriodText(maand, jaar);
}

// Builds the controls first and connects them last, so that filling the combos and setting their
// defaults starts no request and no drawing.
TKSB2011Form::TKSB2011Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2011Form"));
    setWindowTitle(QStringLiteral("Raadplegen Saldi op Scherm"));
    CDSh.AddField(QStringLiteral("maand"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("jaar"), FieldType::Integer);
    for (const char *f : {"dbbasis", "crbasis", "saldo"})
        CDSh.AddField(QLatin1String(f), FieldType::Float);
    // The server's rows carry month and year as numbers; the period text is calculated for each
    // record from those two, so it needs no column in the answer.
    CDSh.AddCalcField(QStringLiteral("CFper"), FieldType::String, 30);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFper")).SetAsString(PeriodeTekst(fieldInt(t, "maand"), fieldInt(t, "jaar")));
    });

    // The grid columns fall back to a fixed format when no format is set.
    const QString fb = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
    GRIDh = ksb::session::HistoryGrid(new ksb::memtable::TableModel(
        &CDSh,
        {{QStringLiteral("CFper"), QStringLiteral("Periode"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("dbbasis"), QStringLiteral("Totaal Debet"), Qt::AlignRight | Qt::AlignVCenter, fb},
         {QStringLiteral("crbasis"), QStringLiteral("Totaal Credit"), Qt::AlignRight | Qt::AlignVCenter, fb},
         {QStringLiteral("saldo"), QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignVCenter, fb}},
        this));
    StyleGrid(GRIDh);
    // The period column takes the width that the three amount columns leave.
    GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int col = 1; col < 4; ++col)
        GRIDh->setColumnWidth(col, 90);

    EDtotdb = total("EDtotdb");
    EDtotcr = total("EDtotcr");
    EDsaldo = total("EDsaldo");
    EDsaldo->setStyleSheet(QStringLiteral("color: white; background: #34699D;"));
    LBLmunt = new QLabel(ClientVar::DefaultMuntSymbool);
    LBLmunt->setObjectName(QStringLiteral("LBLmunt"));
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Totaal :")));
    for (QWidget *w : std::initializer_list<QWidget *>{EDtotdb, EDtotcr, EDsaldo, LBLmunt})
        totals->addWidget(w);

    CBbedragen = NamedCombo("CBbedragen", {QStringLiteral("Lineaire Voorstelling"), QStringLiteral("Vergelijking per Maand")});
    CBsoort = NamedCombo("CBsoort", {QStringLiteral("Staafgrafiek"), QStringLiteral("Lijngrafiek"), QStringLiteral("Zone-Grafiek"),
                                     QStringLiteral("Taartgrafiek")});
    CH3D = NamedCheck("CH3D", QStringLiteral("3D grafiek"), false);
    CHbedragen = NamedCheck("CHbedragen", QStringLiteral("Weergave Bedragen"), false);
    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Bedragen : ")));
    options->addWidget(CBbedragen);
    options->addWidget(new QLabel(QStringLiteral("Soort  : ")));
    options->addWidget(CBsoort);
    options->addWidget(CH3D);
    options->addWidget(CHbedragen);
    options->addStretch();

    // The chart handle can be null, in which case nothing is drawn; the widget is placed in the
    // window either way.
    const ksb::charts::View chart = ksb::charts::newView(QStringLiteral("Chart"));
    Chart = chart.chart;
    ChartView = chart.view;
    // The chart's own background is transparent with white texts; the panel behind it is dark.
    if (Chart)
        ksb::charts::calls()->clearBalances(Chart);
    chart.widget->setStyleSheet(QStringLiteral("background: #1E2F44;"));

    auto *left = new QWidget;
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(GRIDh, 1);
    ll->addLayout(totals);
    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addLayout(options);
    rl->addWidget(chart.widget, 1);
    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setSizes({420, 640});

    BTNper = textButton("BTNper", QStringLiteral("Kies Periode"));
    CHvan = NamedCheck("CHvan", QStringLiteral("Van : "), true);
    CHtot = NamedCheck("CHtot", QStringLiteral("Tot : "), true);
    EDvan = NamedDateEdit("EDvan", ClientVar::BJVanDatum);
    EDtot = NamedDateEdit("EDtot", ClientVar::BJTotDatum);
    CBselectie = NamedCombo("CBselectie", {QStringLiteral("Enkel Geselecteerde Rekening"),
                                           QStringLiteral("Alle Rekeningen uit de Selectie")});
    RBmaand = new QRadioButton(QStringLiteral("Per Maand"));
    RBmaand->setObjectName(QStringLiteral("RBmaand"));
    RBmaand->setChecked(true);
    RBjaar = new QRadioButton(QStringLiteral("Per Jaar"));
    RBjaar->setObjectName(QStringLiteral("RBjaar"));
    BTNtoon = textButton("BTNtoon", QStringLiteral("Toon Saldi (F5)"));
    auto *selection = new QWidget;
    auto *sg = new QGridLayout(selection);
    sg->addWidget(BTNper, 0, 0, 1, 2);
    sg->addWidget(CHvan, 1, 0);
    sg->addWidget(EDvan, 1, 1);
    sg->addWidget(CHtot, 2, 0);
    sg->addWidget(EDtot, 2, 1);
    auto *selGroup = new QGroupBox(QStringLiteral("Selectie"));
    (new QVBoxLayout(selGroup))->addWidget(CBselectie);
    sg->addWidget(selGroup, 0, 2, 3, 1);
    auto *groupBy = new QGroupBox(QStringLiteral("Groeperen"));
    auto *gl = new QVBoxLayout(groupBy);
    gl->addWidget(RBmaand);
    gl->addWidget(RBjaar);
    sg->addWidget(groupBy, 0, 3, 3, 1);
    sg->addWidget(BTNtoon, 0, 4, 3, 1);
    sg->setColumnStretch(5, 1);

    BTNplannen = textButton("BTNplannen", QStringLiteral("Inlezen Gebruikte Analytische Plannen"));
    CBplan = NamedCombo("CBplan", {});
    CBarek = NamedCombo("CBarek", {});
    BTNtoon2 = textButton("BTNtoon2", QStringLiteral("Toon Saldi (F5)"));
    auto *analytic = new QWidget;
    auto *ag = new QGridLayout(analytic);
    ag->addWidget(BTNplannen, 0, 0, 1, 2);
    ag->addWidget(new QLabel(QStringLiteral("Analytisch Plan : ")), 1, 0);
    ag->addWidget(CBplan, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Analytische Rekening : ")), 2, 0);
    ag->addWidget(CBarek, 2, 1);
    ag->addWidget(BTNtoon2, 0, 2, 3, 1);
    ag->setColumnStretch(3, 1);

    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->setTabPosition(QTabWidget::South);
    PC->addTab(selection, QStringLiteral("Selecties"));
    PC->addTab(analytic, QStringLiteral("Analytisch"));

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(split, 1);
    outer->addWidget(PC);
    resize(ksb::ui::scaled(1078, ksb::ui::userScale()), ksb::ui::scaled(617, ksb::ui::userScale()));

    // The action is copied into the slot because the slot outlives this constructor; the inner
    // lambda can use references, as it runs at once.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    for (QPushButton *b : {BTNtoon, BTNtoon2})
        connect(b, &QPushButton::clicked, this, guarded([this] { ToonSaldi(); }));
    connect(BTNper, &QPushButton::clicked, this, guarded([this] { KiesPeriode(); }));
    connect(BTNplannen, &QPushButton::clicked, this, guarded([this] { LeesPlannen(); }));
    connect(CBplan, &QComboBox::currentIndexChanged, this, guarded([this] { PlanGekozen(); }));
    // Changes only controls and reads nothing; the balances of the new choice come with the next
    // ToonSaldi.
    connect(CBselectie, &QComboBox::currentIndexChanged, this, [this] { SelectieGekozen(); });
    for (QComboBox *c : {CBbedragen, CBsoort})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { BouwGrafiek(); });
    for (QCheckBox *c : {CH3D, CHbedragen})
        connect(c, &QCheckBox::toggled, this, [this] { BouwGrafiek(); });
    // Lets the window follow the ledger list: a change reported by the bound list may lead to a
    // new request.
    connect(&DSRar, &ksb::memtable::TDataSource::dataChanged, this, guarded([this] { LedgerRowChanged(); }));
    ksb::ui::installKeyUpPreview(this);
    ksb::ui::installEnterAsTab(this);
}

TKSB2011Form::~TKSB2011Form()
{
    // The list belongs to the caller and can outlive this window, so the binding is cut before the
    // members are destroyed.
    DSRar.SetDataSet(nullptr);
}

// Depends on the order of the items in CBselectie: the single account is the first.
bool TKSB2011Form::EnkelRekening() const
{
    return CBselectie->currentIndex() == 0;
}

// Keeps a pointer to the caller's list without owning it. A null, closed or empty list is
// accepted; the title then stays as it was and no balances are read.
void TKSB2011Form::SetPar(const QString &pSel, int pSelop, TFDMemTable *pCDS)
{
    CurrSel = pSel;
    CurrSelOp = pSelop;
    m_ledger = pCDS;
    DSRar.SetDataSet(pCDS);
    if (m_ledger && m_ledger->Active() && m_ledger->RecNo() > 0)
        setWindowTitle(QStringLiteral("Saldi GrootboekRekening ") + fieldText(*m_ledger, "brs").trimmed() +
                       QStringLiteral(" (") + fieldText(*m_ledger, "oms").trimmed() + u')');
    // Binding an open list counts as a move of its row.
    LedgerRowChanged();
}

// In selection mode the request does not name the current account, so a move of the row needs no
// new read.
void TKSB2011Form::LedgerRowChanged()
{
    if (EnkelRekening() && m_ledger && m_ledger->Active() && m_ledger->RecNo() > 0)
        ToonSaldi();
}

// Runs request, load, totals and chart in that order. Without a data module or proxy it returns
// before CDSh is touched, so the rows on screen stay.
void TKSB2011Form::ToonSaldi()
{
    if (!m_dm)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const bool onRow = m_ledger && m_ledger->Active() && m_ledger->RecNo() > 0;
    // "J" is sent only when the current row has soort 3; another soort, or no current row, gives
    // "N".
    const QString sign = onRow && fieldInt(*m_ledger, "soort") == 3 ? QStringLiteral("J") : QStringLiteral("N");
    // An unchecked bound is sent as -1 instead of a date, so the two ends can be left open
    // independently.
    const double van = CHvan->isChecked() ? ksb::rtl::dateToDateTime(EDvan->date()) : -1;
    const double tot = CHtot->isChecked() ? ksb::rtl::dateToDateTime(EDtot->date()) : -1;
    QString brs, sel;
    // Either sel or brs is filled and the other stays empty; that is how the request tells a
    // selection from one account.
    if (!EnkelRekening()) {
        sel = CurrSel;
        setWindowTitle(QStringLiteral("Saldi Grootboek ") + CurrSel);
    } else if (onRow) {
        brs = fieldText(*m_ledger, "brs").trimmed();
        setWindowTitle(QStringLiteral("Saldi GrootboekRekening ") + brs + QStringLiteral(" (") +
                       fieldText(*m_ledger, "oms").trimmed() + u')');
    }
    const QString group = RBjaar->isChecked() ? QStringLiteral("Y") : QStringLiteral("M");
    QString plan, arek;
    // value() gives an empty string for an index outside the list, so a plan without accounts
    // sends its code with an empty arek. With no plan chosen both stay empty.
    if (CBplan->currentIndex() >= 0) {
        plan = SLplankode.value(CBplan->currentIndex());
        arek = SLarek.value(CBarek->currentIndex());
    }
    // Closed before the call, so rows of the previous request do not mix with the new ones or stay
    // in the grid after a failure.
    CDSh.Close();
    std::unique_ptr<QIODevice> stream;
    const auto result = proxy->B_AR_GetSaldo(brs, sel, plan, arek, CurrSelOp, van, tot, group, sign, stream);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Balansgegevens konden niet worden berekend"), result.get(), this);
        return;
    }
    if (!stream)
        return;
    TFDMemTable rows;
    // Reading must start at the beginning, wherever the stream was left. The rows go through a
    // table of their own, so that CDSh keeps the fields defined in the constructor, including the
    // calculated one.
    stream->seek(0);
    rows.LoadFromStream(*stream);
    CDSh.AppendData(rows);
    TelTotalen();
    BouwGrafiek();
}

// Sums by walking CDSh itself, then puts the record back. Controls are disabled during the walk so
// that the grid does not follow each step. Debits of 100 and 50 with a credit of 30 give totals of
// 150 and 30 and a balance of 120.
void TKSB2011Form::TelTotalen()
{
    TotDB = TotCR = 0;
    const int at = CDSh.RecNo();
    CDSh.DisableControls();
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
        TotDB += fieldNumber(CDSh, "dbbasis");
        TotCR += fieldNumber(CDSh, "crbasis");
    }
    // An empty set has no record to go back to.
    if (at > 0)
        CDSh.SetRecNo(at);
    CDSh.EnableControls();
    // Rounded because a difference of floating-point sums can carry a tiny remainder.
    Saldo = RoundDec(TotDB - TotCR, ClientVar::DefaultDec);
    EDtotdb->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, TotDB));
    EDtotcr->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, TotCR));
    EDsaldo->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, Saldo));
}

// Copies the rows out of CDSh, restores its record, and derives range, categories, groups and
// labels from the copy. The lists in data belong together by index, so a change in one must be
// made in the others.
void TKSB2011Form::BouwGrafiek()
{
    if (!Chart)
        return;
    const ksb::charts::Calls *charts = ksb::charts::calls();
    // Cleared before the test on rows, so that a closed or empty set leaves an empty chart and not
    // the previous one.
    charts->clearBalances(Chart);
    if (!CDSh.Active() || CDSh.IsEmpty())
        return;
    struct Row {
        int maand, jaar;
        double saldo;
    };
    std::vector<Row> rows;
    const int at = CDSh.RecNo();
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next())
        rows.push_back({fieldInt(CDSh, "maand"), fieldInt(CDSh, "jaar"), fieldNumber(CDSh, "saldo")});
    if (at > 0)
        CDSh.SetRecNo(at);
    ksb::charts::BalancesChart data;
    // Starting from 0 keeps the zero line in view for positive balances: 40 and 90 give a range of
    // 0 to 90. The list is not empty here, so front() is valid.
    data.low = std::min(0.0, rows.front().saldo);
    data.high = rows.front().saldo;
    for (const Row &r : rows) {
        data.low = std::min(data.low, r.saldo);
        data.high = std::max(data.high, r.saldo);
    }
    // Equal ends would give a range without height; when all balances are 0 it becomes 0 to 1.
    if (data.high <= data.low)
        data.high = data.low + 1;
    // The chart kind is the index in CBsoort, so the order of its items matters; index 3, the pie,
    // is tested further down.
    data.kind = CBsoort->currentIndex();
    data.labels = CHbedragen->isChecked();
    data.comparison = CBbedragen->currentIndex() == 1;
    data.depth = CH3D->isChecked();
    data.pointFormat = QStringLiteral("@yPoint ") + ClientVar::DefaultMuntSymbool;
    const bool comparison = data.comparison;
    // Month 0 marks a row for a whole year and reads "Jaar 2024 : " followed by the amount; other
    // rows start with the short month name.
    const auto labelText = [](int maand, int jaar, double v) {
        return (maand ? shortMonth(maand) : QStringLiteral("Jaar")) + u' ' + QString::number(jaar) + QStringLiteral(" : ") +
               money(v);
    };

    // The series' groups: one in time order, or one per calendar year over twelve months.
    std::vector<int> years;
    // Years are kept in order of first appearance, each once. This order becomes the order of the
    // groups, so years[g] is the year of group g.
    for (const Row &r : rows)
        if (std::find(years.begin(), years.end(), r.jaar) == years.end())
            years.push_back(r.jaar);
    if (comparison) {
        for (int m = 1; m <= 12; ++m)
            data.categories << shortMonth(m);
    } else {
        // One category per row, in the order received: a month with its year, or the year alone
        // for month 0.
        for (const Row &r : rows)
            data.categories << (r.maand ? shortMonth(r.maand) + u'/' + QString::number(r.jaar)
                                        : QStringLiteral("Jaar %1").arg(r.jaar, 4, 10, QLatin1Char('0')));
    }
    // The values per group, in category order.
    if (comparison) {
        for (int y : years) {
            // Twelve zeros first, so a month without a row still holds its place. March goes to
            // index 2, and the test on maand keeps the index within 0 to 11.
            QList<double> values(12, 0.0);
            for (const Row &r : rows)
                if (r.jaar == y && r.maand >= 1 && r.maand <= 12)
                    values[r.maand - 1] = r.saldo;
            data.groupNames << QStringLiteral("Jaar %1").arg(y);
            data.groupValues << values;
        }
    } else {
        QList<double> values;
        for (const Row &r : rows)
            values << r.saldo;
        // A single group has nothing to be told apart from, so its name is empty.
        data.groupNames << QString();
        data.groupValues << values;
    }
    // In comparison i is a month, so i + 1 names it and years[g] gives the year. Otherwise there
    // is one group with a value per row, and i points straight into rows.
    if (data.kind == 3) { // the pie's slices name their month and year
        for (int g = 0; g < int(data.groupValues.size()); ++g) {
            QStringList texts;
            for (int i = 0; i < int(data.groupValues[g].size()); ++i)
                texts << labelText(comparison ? i + 1 : rows[i].maand, comparison ? years[g] : rows[i].jaar,
                                   data.groupValues[g][i]);
            data.pieLabels << texts;
        }
    }
    charts->drawBalances(Chart, data);
}

// Finds the plans used in the bookings of the current account, looks up their names and chooses
// the first. Without a current row, or when the first query fails, the lists stay as they are.
void TKSB2011Form::LeesPlannen()
{
    if (!m_dm || !m_ledger || !m_ledger->Active() || m_ledger->RecNo() <= 0)
        return;
    const QString brs = fieldText(*m_ledger, "brs").trimmed();
    if (!m_dm->Open_aTBL(QStringLiteral("KSBDOCD2"), QStringLiteral("DISTINCT(plankode)"),
                         QStringLiteral("soortlyn='A' AND brs=") + QuotedSQL(brs), QString(), -1, -1))
        return;
    // The codes are copied first because the name lookups below open the same shared aTBL again
    // and replace its rows.
    QStringList codes;
    for (TFDMemTable &t = m_dm->aTBL; !t.Eof(); t.Next())
        codes << fieldText(t, "plankode").trimmed();
    {
        // Clearing the combo would otherwise run PlanGekozen halfway, while the codes still belong
        // to the old list.
        const QSignalBlocker quiet(CBplan);
        CBplan->clear();
        SLplankode.clear();
    }
    if (codes.isEmpty()) {
        // With the signal blocked above nothing else would empty the account list, so PlanGekozen
        // is called directly; it finds no plan and clears it.
        PlanGekozen();
        return;
    }
    QStringList names;
    for (const QString &code : codes) {
        QString oms;
        if (m_dm->Open_aTBL(QStringLiteral("ANLPLANH"), QStringLiteral("oms"), QStringLiteral("plankode=") + QuotedSQL(code),
                            QString(), -1, -1) &&
            !m_dm->aTBL.IsEmpty())
            oms = fieldText(m_dm->aTBL, "oms").trimmed();
        // Added even when no name was found, so that position n in the combo keeps matching
        // position n in SLplankode.
        names << oms;
    }
    {
        const QSignalBlocker quiet(CBplan);
        SLplankode = codes;
        CBplan->addItems(names);
        // Filling an empty combo selects its first item by itself. Going back to -1 while signals
        // are blocked makes the choice of 0 below a real change, which runs PlanGekozen once, with
        // names and codes complete.
        CBplan->setCurrentIndex(-1);
    }
    CBplan->setCurrentIndex(0);
}

// Empties the account list before anything can fail, so accounts of another plan cannot remain.
// Names and codes are then added in the same pass, which keeps CBarek and SLarek in step.
void TKSB2011Form::PlanGekozen()
{
    CBarek->clear();
    SLarek.clear();
    if (CBplan->currentIndex() < 0 || !m_dm)
        return;
    const QString code = SLplankode.value(CBplan->currentIndex());
    if (!m_dm->Open_aTBL(QStringLiteral("ANLPLAND"), QStringLiteral("*"), QStringLiteral("plankode=") + QuotedSQL(code),
                         QStringLiteral("arek"), -1, -1))
        return;
    for (TFDMemTable &t = m_dm->aTBL; !t.Eof(); t.Next()) {
        CBarek->addItem(fieldText(t, "oms").trimmed());
        SLarek << fieldText(t, "arek").trimmed();
    }
    m_dm->aTBL.Close();
    if (CBarek->count() > 0)
        CBarek->setCurrentIndex(0);
}

// Analytic balances are offered for a single account only. For a selection the tab is hidden and
// the lists are emptied, so that ToonSaldi does not send a plan the user can no longer see.
void TKSB2011Form::SelectieGekozen()
{
    const bool one = EnkelRekening();
    PC->setTabVisible(1, one);
    if (!one) {
        // With CBplan silent PlanGekozen does not run, so the accounts are cleared here as well.
        const QSignalBlocker quiet(CBplan);
        CBplan->clear();
        CBarek->clear();
        SLplankode.clear();
        SLarek.clear();
    }
}

// An empty result leaves both dates as they are. A chosen period only fills the date fields; the
// balances wait for the next ToonSaldi.
void TKSB2011Form::KiesPeriode()
{
    if (!m_dm)
        return;
    if (const auto period = m_dm->KiesPeriode(this)) {
        EDvan->setDate(ksb::rtl::toQDate(period->VanDatum));
        EDtot->setDate(ksb::rtl::toQDate(period->TotDatum));
    }
}

// After a successful move nothing is read here, because the bound list reports the change and
// LedgerRowChanged decides whether to read.
void TKSB2011Form::MoveLedger(bool next)
{
    if (!m_ledger || !m_ledger->Active())
        return;
    if (!ksb::session::MoveListRow(*m_ledger, next)) // at either end the same account is read again
        ToonSaldi();
}

// F7 goes to the previous account and F8 to the next. Handled keys are not consumed: each release
// also goes on to the dialog.
void TKSB2011Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            case Qt::Key_F5: ToonSaldi(); break;
            case Qt::Key_F3: EDvan->setFocus(); break;
            case Qt::Key_F7: MoveLedger(false); break;
            case Qt::Key_F8: MoveLedger(true); break;
            default: break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}
