/*
 * Shows turnover and VAT per month or year for one customer or supplier, or for a whole selection,
 * as a grid, four totals and a bar chart. A read fills one in-memory table from the server, and
 * the grid, the totals and the chart all work from that table, so they must be built after it is
 * loaded. The selection object handed in by the caller is rewritten for each read, with its first
 * values kept aside so that the whole selection can be restored. Moving in the caller's relation
 * list triggers a delayed read. The caller must supply the selection and list before anything can
 * be read.
 */
#include "KSB2110.h"
#include "AccountDisplay.h"

#include "BASE500Objects.h"
#include "Charts.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QCloseEvent>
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
#include <QTimer>
#include <QVBoxLayout>

using namespace ksb::accounts;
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

// The bars of one kind: its colours and fields.
struct Kind {
    // Names of the turnover and VAT fields. The omzet pointer also serves to recognise the kind:
    // BouwGrafiek compares the pointer itself, not the text.
    const char *omzet, *btw;
    QColor turnover, vat;
};
const Kind kCustomer{"omzetK", "btwK", QColor(0x32, 0xCD, 0x32), QColor(0x90, 0xEE, 0x90)};
const Kind kSupplier{"omzetl", "btwl", QColor(0xFF, 0x45, 0x00), QColor(0xFA, 0x80, 0x72)};

} // namespace

TKSB2110Form::TKSB2110Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2110Form"));
    setWindowTitle(QStringLiteral("Raadplegen Omzet/Btw op Scherm"));
    const struct {
        const char *name;
        FieldType type;
    } fields[] = {{"maand", FieldType::Integer}, {"jaar", FieldType::Integer},    {"omzetK", FieldType::Currency},
                  {"btwK", FieldType::Currency}, {"omzetl", FieldType::Currency}, {"btwl", FieldType::Currency}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type);
    CDSh.AddCalcField(QStringLiteral("CFper"), FieldType::String, 30);
    // CFper is worked out for each row from maand and jaar, so the grid can show one period column
    // although the server sends two numbers.
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        const QString period = ksb::session::PeriodText(fieldInt(t, "maand"), fieldInt(t, "jaar"));
        t.FieldByName(QStringLiteral("CFper")).SetAsString(period);
    });

    const QString fb = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
    // The column order matters: SetColumnWidths hides customer columns 1 and 2 and supplier
    // columns 3 and 4 by position, counted from 0.
    GRIDh = ksb::session::HistoryGrid(new ksb::memtable::TableModel(
        &CDSh,
        {{QStringLiteral("CFper"), QStringLiteral("Periode"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("omzetK"), QStringLiteral("Omzet Klant"), Qt::AlignRight | Qt::AlignVCenter, fb},
         {QStringLiteral("btwK"), QStringLiteral("BTW Klant"), Qt::AlignRight | Qt::AlignVCenter, fb},
         {QStringLiteral("omzetl"), QStringLiteral("Omzet Lev"), Qt::AlignRight | Qt::AlignVCenter, fb},
         {QStringLiteral("btwl"), QStringLiteral("BTW Lev"), Qt::AlignRight | Qt::AlignVCenter, fb}},
        this));
    GRIDh->setAlternatingRowColors(true);

    BTNper = Button("BTNper", QStringLiteral("Selecteer Periode"));
    // LeesOmzet tests the index and not the text: 1 is the whole selection, anything else the
    // current relation.
    CBsel = NamedCombo("CBsel", {QStringLiteral("Enkel Geselecteerde Klant/Leverancier"), QStringLiteral("Volledige Selectie")});
    // BouwGrafiek chooses the bars by this order: 0 and 1 draw one amount, 2 and 3 stack two.
    // Reordering the texts changes what is drawn.
    CBWeergave = NamedCombo("CBWeergave", {QStringLiteral("Omzet"), QStringLiteral("BTW"), QStringLiteral("Omzet/BTW"),
                                           QStringLiteral("Omzet/BTW %")});
    RBjaar = new QRadioButton(QStringLiteral("Per Jaar"));
    RBjaar->setObjectName(QStringLiteral("RBjaar"));
    RBmaand = new QRadioButton(QStringLiteral("Per Maand"));
    RBmaand->setObjectName(QStringLiteral("RBmaand"));
    // Neither radio button is connected to a read; the grouping chosen counts from the next
    // LeesOmzet on.
    RBmaand->setChecked(true);
    CHBvan = NamedCheck("CHBvan", QStringLiteral("Van : "), true);
    CHBtot = NamedCheck("CHBtot", QStringLiteral("Tot : "), true);
    EDvan = NamedDateEdit("EDvan", ClientVar::BJVanDatum);
    EDtot = NamedDateEdit("EDtot", ClientVar::BJTotDatum);
    BTNzoek = Button("BTNzoek", QStringLiteral("Toon Omzet (F5)"));
    const auto group = [](const QString &title, std::initializer_list<QWidget *> widgets) {
        auto *g = new QGroupBox(title);
        auto *l = new QVBoxLayout(g);
        for (QWidget *w : widgets)
            l->addWidget(w);
        return g;
    };
    auto *selection = new QWidget;
    auto *grid = new QGridLayout(selection);
    grid->addWidget(BTNper, 0, 0);
    grid->addWidget(CHBvan, 1, 0);
    grid->addWidget(EDvan, 1, 1);
    grid->addWidget(CHBtot, 2, 0);
    grid->addWidget(EDtot, 2, 1);
    grid->addWidget(group(QStringLiteral("Selectie"), {CBsel}), 0, 2, 3, 1);
    grid->addWidget(group(QStringLiteral("Weergave"), {CBWeergave}), 0, 3, 3, 1);
    grid->addWidget(group(QStringLiteral("Groeperen"), {RBjaar, RBmaand}), 0, 4, 3, 1);
    grid->addWidget(BTNzoek, 0, 5);
    grid->setColumnStretch(6, 1);
    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->addTab(selection, QStringLiteral("Selecties"));

    EDtotOmzet = AmountEdit("EDtotOmzet");
    EDtotBtw = AmountEdit("EDtotBtw");
    edomzetL = AmountEdit("edomzetL");
    edbtwl = AmountEdit("edbtwl");
    LBLmu = new QLabel(ClientVar::DefaultMuntSymbool);
    LBLmu->setObjectName(QStringLiteral("LBLmu"));
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Totaal :")));
    for (QWidget *w : std::initializer_list<QWidget *>{EDtotOmzet, EDtotBtw, edomzetL, edbtwl, LBLmu})
        totals->addWidget(w);
    totals->addStretch();

    const ksb::charts::View chart = ksb::charts::newView(QStringLiteral("Chart"));
    Chart = chart.chart;
    ChartView = chart.view;
    // The chart pointer can be null; both this call and BouwGrafiek then skip the drawing, while
    // the grid and totals still work.
    if (Chart)
        ksb::charts::calls()->clearTurnover(Chart);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(GRIDh, 1);
    leftLayout->addLayout(totals);
    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(chart.widget);
    split->setStretchFactor(1, 1);
    split->setSizes({520, 630});
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PC);
    outer->addWidget(split, 1);

    // Delays the read while the user scrolls through the relations. Each change restarts the 400
    // ms, so changes at 0, 100 and 200 ms give one read at about 600 ms instead of three server
    // calls.
    TMadr = new QTimer(this);
    TMadr->setObjectName(QStringLiteral("TMadr"));
    TMadr->setSingleShot(true);
    TMadr->setInterval(400);
    // Wraps an action so that a failure inside it is reported with this window as parent instead
    // of escaping from a Qt slot.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    connect(TMadr, &QTimer::timeout, this, guarded([this] {
                TMadr->stop();
                // Closed before the check, so that no figures of the previous relation stay in the
                // grid when the list has no current record.
                CDSh.Close();
                if (m_relations && m_relations->Active() && m_relations->RecNo() > 0)
                    LeesOmzet();
            }));
    connect(&DSRar, &ksb::memtable::TDataSource::dataChanged, this, [this] { TMadr->start(); });
    connect(BTNzoek, &QPushButton::clicked, this, guarded([this] { LeesOmzet(); }));
    connect(CBsel, &QComboBox::currentIndexChanged, this, guarded([this] { LeesOmzet(); }));
    // Another view only redraws from the rows already read; it needs no call to the server.
    connect(CBWeergave, &QComboBox::currentIndexChanged, this, guarded([this] { BouwGrafiek(); }));
    connect(BTNper, &QPushButton::clicked, this, guarded([this] {
                if (!m_dm)
                    return;
                // Without a chosen period the dates stay as they are. A chosen one only fills the
                // two date fields; the user still has to start the read, and a date counts only
                // while its box is ticked.
                if (const auto period = m_dm->KiesPeriode(this)) {
                    EDvan->setDate(ksb::rtl::toQDate(period->VanDatum));
                    EDtot->setDate(ksb::rtl::toQDate(period->TotDatum));
                }
            }));

    resize(ksb::ui::scaled(1150, ksb::ui::userScale()), ksb::ui::scaled(640, ksb::ui::userScale()));
    StyleDataGrid(GRIDh, 0);
    PC->setCurrentIndex(0);
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB2110"), this);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

TKSB2110Form::~TKSB2110Form()
{
    // The relation list is not owned here, so the data source lets go of it before the members are
    // destroyed.
    DSRar.SetDataSet(nullptr);
}

// Takes over the selection but only borrows the list, which must outlive its use here, up to
// closeEvent or the destructor. Kl, Sel and Selop are copied because LeesOmzet overwrites them in
// AdrSel when it reads a single relation.
void TKSB2110Form::SetPar(std::unique_ptr<TADRSel> pSel, TFDMemTable *pDS)
{
    AdrSel = std::move(pSel);
    if (AdrSel) {
        CurrKL = AdrSel->Kl;
        CurrSel = AdrSel->Sel;
        CurrSelOp = AdrSel->Selop;
    }
    m_relations = pDS;
    DSRar.SetDataSet(pDS);
    setWindowTitle(QStringLiteral("Saldi"));
}

// "K" leaves only the customer columns visible, "L" only the supplier columns. Any other value,
// including an empty one, shows both, the same rule by which BouwGrafiek picks its kinds.
void TKSB2110Form::SetColumnWidths(const QString &kl)
{
    const bool customers = kl != QLatin1String("L"), suppliers = kl != QLatin1String("K");
    for (int col : {1, 2})
        GRIDh->setColumnHidden(col, !customers);
    for (int col : {3, 4})
        GRIDh->setColumnHidden(col, !suppliers);
}

// Fills AdrSel for the chosen scope, asks the server for the periods, loads them into CDSh and
// then refreshes totals and chart. CDSh is closed first, so a read that stops early or fails
// leaves no old rows in the grid.
void TKSB2110Form::LeesOmzet()
{
    CDSh.Close();
    if (!AdrSel)
        return;
    if (CBsel->currentIndex() == 1) {
        // An earlier read of one relation may have replaced these three values, so they are put
        // back from the copies made in SetPar.
        AdrSel->Sel = CurrSel;
        AdrSel->Selop = CurrSelOp;
        AdrSel->Kl = CurrKL;
        setWindowTitle(QStringLiteral("Omzet/Btw van Selectie : ") + CurrSel);
    } else {
        // The single relation comes from the list's current record; without one there is nothing
        // to ask for.
        if (!m_relations || !m_relations->Active() || m_relations->RecNo() <= 0)
            return;
        AdrSel->Sel = fieldText(*m_relations, "klnr").trimmed();
        AdrSel->Selop = 2;
        AdrSel->Kl = fieldText(*m_relations, "kl").trimmed();
        setWindowTitle(QStringLiteral("Omzet/Btw %1-%2 - (%3)")
                           .arg(AdrSel->Kl, AdrSel->Sel, fieldText(*m_relations, "naam1").trimmed()));
    }
    SetColumnWidths(AdrSel->Kl);
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        std::unique_ptr<TResult> result;
        // An unticked date box is passed as -1 in place of its date. The radio button decides
        // between grouping per year and per month.
        auto sets = proxy->B_GetOmzet_Periode(AdrSel.get(), RBjaar->isChecked(),
                                              CHBvan->isChecked() ? ksb::rtl::dateToDateTime(EDvan->date()) : -1,
                                              CHBtot->isChecked() ? ksb::rtl::dateToDateTime(EDtot->date()) : -1, result);
        if (!result || !result->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Omzetgegevens konden niet worden berekend"), result.get(), this);
            return;
        }
        // A successful answer may hold no QRY table. CDSh is then opened empty, so that the totals
        // become zero and the chart is drawn without periods.
        TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (rows)
            CDSh.AppendData(*rows);
        else
            CDSh.Open();
        ToonOmzetTotalen();
        BouwGrafiek();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : ") + QString::fromUtf8(e.what()), this);
    }
}

// Sums the four amounts over all rows of CDSh; a closed table gives four zeros. The names and the
// edits are paired by index, so both arrays must keep the same order.
void TKSB2110Form::ToonOmzetTotalen()
{
    double sums[4] = {0, 0, 0, 0};
    const char *const names[] = {"omzetK", "btwK", "omzetl", "btwl"};
    if (CDSh.Active()) {
        // Keeps the grid from following the cursor during the walk. Afterwards the cursor stands
        // on the first row, not on the row it came from.
        CDSh.DisableControls();
        for (CDSh.First(); !CDSh.Eof(); CDSh.Next())
            for (int i = 0; i < 4; ++i)
                sums[i] += fieldNumber(CDSh, names[i]);
        CDSh.First();
        CDSh.EnableControls();
    }
    QLineEdit *const edits[] = {EDtotOmzet, EDtotBtw, edomzetL, edbtwl};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, sums[i]));
}

// Builds the chart from the rows in CDSh: first the periods and their amounts, then the axis
// labels, then one set of bars per kind and amount. The old chart is cleared before the table is
// checked, so a closed table leaves an empty chart.
void TKSB2110Form::BouwGrafiek()
{
    if (!AdrSel || !Chart)
        return;
    const ksb::charts::Calls *charts = ksb::charts::calls();
    charts->clearTurnover(Chart);
    if (!CDSh.Active())
        return;

    const QString kl = AdrSel->Kl.trimmed();
    std::vector<const Kind *> kinds;
    if (kl != QLatin1String("L"))
        kinds.push_back(&kCustomer);
    if (kl != QLatin1String("K"))
        kinds.push_back(&kSupplier);
    const int view = CBWeergave->currentIndex();
    const bool stacked = view >= 2;

    // The periods as the bottom axis shows them; a stacked view with both kinds gives each
    // period a slot per kind, so that each kind has its own stack.
    QStringList periods;
    std::vector<std::array<double, 4>> values;
    CDSh.DisableControls();
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
        const int maand = fieldInt(CDSh, "maand"), jaar = fieldInt(CDSh, "jaar");
        // A month of 0 or less marks a row for a whole year: maand 3 with jaar 2024 gives
        // "3/2024", maand 0 gives "2024".
        periods << (maand > 0 ? QStringLiteral("%1/%2").arg(maand).arg(jaar) : QString::number(jaar));
        // The order is fixed: customer turnover and VAT at 0 and 1, supplier turnover and VAT at 2
        // and 3. The base index below relies on it.
        values.push_back({fieldNumber(CDSh, "omzetK"), fieldNumber(CDSh, "btwK"), fieldNumber(CDSh, "omzetl"),
                          fieldNumber(CDSh, "btwl")});
    }
    CDSh.First();
    CDSh.EnableControls();
    const int slotCount = stacked ? int(kinds.size()) : 1;
    QStringList categories;
    // The second slot of period p gets p + 1 zero-width spaces: invisible, but different for each
    // period. Two periods with two kinds give "1/2024", one space, "2/2024", two spaces.
    for (int p = 0; p < periods.size(); ++p)
        for (int s = 0; s < slotCount; ++s) // the period under its first stack; the others unnamed, yet each its own
            categories << (s == 0 ? periods[p] : QString(p + 1, QChar(0x200B)));
    // Every bar set below gets a matching extra 0.0, so that labels and values stay equal in
    // number.
    if (periods.size() == 1)
        categories << QString(); // a single period does not fill the chart

    ksb::charts::TurnoverChart data;
    data.kind = view == 2 ? 1 : view == 3 ? 2 : 0;
    data.categories = categories;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Kind &kind = *kinds[k];
        // The pointers can be compared because kinds holds the addresses of the two constants
        // themselves.
        const int base = kind.omzet == kCustomer.omzet ? 0 : 2;
        struct Bar {
            QString name;
            QColor colour;
            std::function<double(const std::array<double, 4> &)> value;
        };
        std::vector<Bar> bars;
        // Base is captured by value, as these functions are copied into the bars.
        const auto omzet = [base](const std::array<double, 4> &v) { return v[size_t(base)]; };
        const auto btw = [base](const std::array<double, 4> &v) { return v[size_t(base) + 1]; };
        const QString who = base == 0 ? QStringLiteral("Klant") : QStringLiteral("Lev");
        switch (view) {
        case 0: bars.push_back({QStringLiteral("Omzet ") + who, kind.turnover, omzet}); break;
        case 1: bars.push_back({QStringLiteral("BTW ") + who, kind.vat, btw}); break;
        // VAT is taken off the turnover so that the stack is as high as the turnover: 121 with 21
        // VAT gives 21 + 100.
        case 2:
            bars.push_back({QStringLiteral("BTW ") + who, kind.vat, btw});
            bars.push_back({QStringLiteral("Omzet-BTW ") + who, kind.turnover,
                            [omzet, btw](const std::array<double, 4> &v) { return omzet(v) - btw(v); }});
            break;
        // Here both amounts go in undiminished; no percentage is worked out in this method.
        default:
            bars.push_back({QStringLiteral("Omzet ") + who, kind.turnover, omzet});
            bars.push_back({QStringLiteral("BTW ") + who, kind.vat, btw});
            break;
        }
        for (const Bar &bar : bars) {
            ksb::charts::BarSet set{bar.name, bar.colour, bar.colour, QColor(), {}, {}};
            // In a stacked view a kind fills only its own slot and puts 0 in the other. With two
            // periods, customer amounts 100 and 200 become 100, 0, 200, 0 and supplier amounts 50
            // and 60 become 0, 50, 0, 60. Unstacked views have one slot, which every kind fills.
            for (const auto &v : values)
                for (int s = 0; s < slotCount; ++s)
                    set.values << (s == int(k) || !stacked ? bar.value(v) : 0.0);
            if (periods.size() == 1)
                set.values << 0.0;
            data.sets << set;
        }
    }
    charts->drawTurnover(Chart, data);
}

void TKSB2110Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            case Qt::Key_F5: LeesOmzet(); break;
            case Qt::Key_F3: EDvan->setFocus(); break;
            case Qt::Key_F7:
            case Qt::Key_F8:
                // F7 and F8 move the caller's own list, so its current record changes there too.
                // The read follows at once, without waiting for the timer.
                if (m_relations && m_relations->Active()) {
                    ksb::session::MoveListRow(*m_relations, event->key() == Qt::Key_F8);
                    LeesOmzet();
                }
                break;
            default: break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}

// Releases the list and the selection. From then on LeesOmzet and BouwGrafiek return early, and a
// timer still running only closes the table, until SetPar is called again.
void TKSB2110Form::closeEvent(QCloseEvent *event)
{
    // The position is not stored while the window is minimised, so the last stored one is kept.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB2110"), this);
    DSRar.SetDataSet(nullptr);
    m_relations = nullptr;
    AdrSel.reset();
    QDialog::closeEvent(event);
}
