/*
 * Shows an ageing balance: each open line has its open amount placed in one of five columns by the
 * days between its due date and the calculation date. LeesOuderdom asks the server for the lines
 * and hands them to ToonOuderdom, which moves them into CDSh, applies the filter, fills the totals
 * and restores the position. CDSh works out its display columns through CalcColumns, which reads
 * m_calcDate, so that date must be set before rows are loaded or posted. The grid's current row
 * drives the record position of CDSh, and the reference, message and comment boxes follow that
 * position.
 */
#include "KSB2112.h"
#include "AccountDisplay.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace ksb::accounts;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldDate;
using ksb::session::fieldNumber;
using ksb::session::fieldText;

namespace {

// The order is the bucket number that AgeingBucket returns: entry 0 is CFniet, entry 4 is CF90.
// DeclareFields, CalcColumns and ToonOuderdomTotalen index by that number, so another order here
// would put amounts under the wrong heading.
const char *const kAmounts[] = {"CFniet", "CF30", "CF3060", "CF6090", "CF90"};

QLineEdit *readOnly(const char *name)
{
    return AmountEdit(name);
}

} // namespace

// The limits are tested from low to high, so they must ascend, and a day equal to a limit belongs
// to the next bucket. With limits 30, 60 and 90, days 0 and 29 give 1, day 30 gives 2, day 60
// gives 3 and day 90 gives 4. A credit of -50 that is 100 days past due gives 0, because the sign
// is tested before the days.
int AgeingBucket(double openAmount, double days, int vvd1, int vvd2, int vvd3)
{
    if (openAmount < 0 || days < 0)
        return 0;
    if (days < vvd1)
        return 1;
    if (days < vvd2)
        return 2;
    if (days < vvd3)
        return 3;
    return 4;
}

TKSB2112Form::TKSB2112Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent, Qt::Window), CurrADRSel(ksb::datasnap::makeRecord<TADRSel>()), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2112Form"));
    setWindowTitle(QStringLiteral("Overzicht vervallen Facturen / Ouderdomsbalans"));
    EDtotdatum = new QDateEdit(QDate::currentDate());
    EDtotdatum->setObjectName(QStringLiteral("EDtotdatum"));
    EDtotdatum->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EDtotdatum->setCalendarPopup(true);
    // Taken over by hand, since no signal of EDtotdatum is connected yet. It comes before
    // DeclareFields, which installs the calculation that reads m_calcDate.
    m_calcDate = ksb::rtl::dateToDateTime(EDtotdatum->date());
    DeclareFields();

    const QString nbsp(QChar(0xA0));
    const auto c = [](const QString &f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{f, h, a | Qt::AlignVCenter, fmt};
    };
    // A session without an amount format falls back to two decimals with a thousands separator;
    // the six amount columns share this mask.
    const QString fb = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
    // The limits become text once and serve both the column headings and the headings above the
    // totals, so the two agree. Limits 30, 60 and 90 give "< 30", "30-60", "60-90" and "> 90".
    const QString v1 = QString::number(ClientVar::Vvd1), v2 = QString::number(ClientVar::Vvd2),
                  v3 = QString::number(ClientVar::Vvd3);
    // Column positions matter further on: CFnaamgem at position 2 is named by number in the
    // StyleDataGrid call and in ToonOuderdom, and the widths array has one entry per column.
    // Inserting a column means adjusting those places and the loop bound of 14.
    m_model = new LineGridModel(
        &CDSh,
        {c(QStringLiteral("status"), nbsp, Qt::AlignHCenter), c(QStringLiteral("kl"), QStringLiteral("K/L"), Qt::AlignHCenter),
         c(QStringLiteral("CFnaamgem"), QStringLiteral("Naam"), Qt::AlignLeft),
         c(QStringLiteral("dagb"), QStringLiteral("Dagboek"), Qt::AlignHCenter),
         c(QStringLiteral("CFdoc"), QStringLiteral("Doc.nr"), Qt::AlignHCenter),
         c(QStringLiteral("fc"), QStringLiteral("F/C"), Qt::AlignHCenter),
         c(QStringLiteral("bdatum"), QStringLiteral("B.datum"), Qt::AlignHCenter, QStringLiteral("dd/mm/yyyy")),
         c(QStringLiteral("CFvdatum"), QStringLiteral("V.datum"), Qt::AlignHCenter),
         c(QStringLiteral("CFtotaal"), QStringLiteral("Totaal"), Qt::AlignRight, fb),
         c(QStringLiteral("CFniet"), QStringLiteral("Niet"), Qt::AlignRight, fb),
         c(QStringLiteral("CF30"), QStringLiteral("< ") + v1, Qt::AlignRight, fb),
         c(QStringLiteral("CF3060"), v1 + u'-' + v2, Qt::AlignRight, fb),
         c(QStringLiteral("CF6090"), v2 + u'-' + v3, Qt::AlignRight, fb),
         c(QStringLiteral("CF90"), QStringLiteral("> ") + v3, Qt::AlignRight, fb)},
        {{0, IconKind::Status}}, this);
    GRIDh = ksb::session::HistoryGrid(m_model);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setIconSize(QSize(18, 18));
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);

    CBstatus = new QComboBox;
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    CBstatus->addItems({QStringLiteral("Enkel Definitief geboekte documenten"), QStringLiteral("Alle documenten")});
    CBsorted = new QComboBox;
    CBsorted->setObjectName(QStringLiteral("CBsorted"));
    CBsorted->addItems({QStringLiteral("Vervaldatum"), QStringLiteral("Documentdatum"), QStringLiteral("Boekingsdatum")});
    BTNzoek = Button("BTNzoek", QStringLiteral("Zoek (F5)"));
    GRBsel = new QGroupBox(QStringLiteral("Extra Selectie"));
    GRBsel->setObjectName(QStringLiteral("GRBsel"));
    CHBbeto = new QCheckBox(QStringLiteral("Enkel Leveranciers weegeven die via betalingsopdrachten XML betaald worden"));
    CHBbeto->setObjectName(QStringLiteral("CHBbeto"));
    (new QVBoxLayout(GRBsel))->addWidget(CHBbeto);
    GRBsel->hide();
    auto *selection = new QWidget;
    auto *selGrid = new QGridLayout(selection);
    selGrid->addWidget(new QLabel(QStringLiteral("Datum Berekening : ")), 0, 0);
    selGrid->addWidget(EDtotdatum, 0, 1);
    selGrid->addWidget(new QLabel(QStringLiteral("Documenten : ")), 1, 0);
    selGrid->addWidget(CBstatus, 1, 1);
    selGrid->addWidget(new QLabel(QStringLiteral("Gesorteerd op : ")), 2, 0);
    selGrid->addWidget(CBsorted, 2, 1);
    selGrid->addWidget(BTNzoek, 0, 2);
    selGrid->addWidget(GRBsel, 0, 3, 3, 1);
    selGrid->setColumnStretch(4, 1);

    BTNinsertbo = Button("BTNinsertbo", QStringLiteral("Gemarkeerde lijnen toevoegen aan betalingsbestand"));
    // It has no action here: adding lines to a payment file is the payments window's work.
    BTNinsertbo->hide();
    BTNselectcurrent = Button("BTNselectcurrent", QStringLiteral("Selecteer enkel deze Klant/Leverancier"));
    auto *basis = new QWidget;
    auto *basisLayout = new QVBoxLayout(basis);
    basisLayout->addWidget(BTNinsertbo);
    basisLayout->addWidget(BTNselectcurrent);
    basisLayout->addStretch();

    TC = new QTabWidget;
    TC->setObjectName(QStringLiteral("TC"));
    TC->addTab(selection, QStringLiteral("Selectie"));
    TC->addTab(basis, QStringLiteral("Basisfuncties"));

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM_SelectCurrent = PM->addAction(QStringLiteral("Selecteer enkel deze Klant/Leverancier"));
    PM_SelectCurrent->setObjectName(QStringLiteral("PM_SelectCurrent"));
    PM_SelectCurrent->setCheckable(true);

    EDtotaal = readOnly("EDtotaal");
    EDniet = readOnly("EDniet");
    ED30 = readOnly("ED30");
    ED3060 = readOnly("ED3060");
    ED6090 = readOnly("ED6090");
    ED90 = readOnly("ED90");
    EDnietp = readOnly("EDnietp");
    ED30p = readOnly("ED30p");
    ED3060p = readOnly("ED3060p");
    ED6090p = readOnly("ED6090p");
    ED90p = readOnly("ED90p");
    auto *totals = new QWidget;
    auto *totGrid = new QGridLayout(totals);
    const QStringList heads = {QStringLiteral("Totaal"), QStringLiteral("Niet"), QStringLiteral("< ") + v1,
                               v1 + u'-' + v2, v2 + u'-' + v3, QStringLiteral("> ") + v3};
    const QList<QLineEdit *> sums = {EDtotaal, EDniet, ED30, ED3060, ED6090, ED90};
    // Runs parallel to sums. The first entry is null because the total has no percentage of its
    // own, so the loop leaves that cell empty.
    const QList<QLineEdit *> shares = {nullptr, EDnietp, ED30p, ED3060p, ED6090p, ED90p};
    for (int i = 0; i < 6; ++i) {
        totGrid->addWidget(new QLabel(heads[i]), 0, i + 1, Qt::AlignRight);
        totGrid->addWidget(sums[i], 1, i + 1);
        if (shares[i])
            totGrid->addWidget(shares[i], 2, i + 1);
    }
    totGrid->setColumnStretch(0, 1);
    EDref = new QLineEdit;
    EDref->setObjectName(QStringLiteral("EDref"));
    EDref->setReadOnly(true);
    EDgm = new QLineEdit;
    EDgm->setObjectName(QStringLiteral("EDgm"));
    EDgm->setReadOnly(true);
    MEMOcomm = new QPlainTextEdit;
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    MEMOcomm->setReadOnly(true);
    MEMOcomm->setMaximumHeight(60);
    auto *details = new QWidget;
    auto *detGrid = new QGridLayout(details);
    detGrid->addWidget(new QLabel(QStringLiteral("Referentie :")), 0, 0);
    detGrid->addWidget(EDref, 0, 1);
    detGrid->addWidget(new QLabel(QStringLiteral("Gestructureerde mededeling : ")), 1, 0);
    detGrid->addWidget(EDgm, 1, 1);
    detGrid->addWidget(new QLabel(QStringLiteral("Commentaar")), 0, 2);
    detGrid->addWidget(MEMOcomm, 0, 3, 2, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(TC);
    outer->addWidget(GRIDh, 1);
    outer->addWidget(totals);
    outer->addWidget(details);

    connect(BTNzoek, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { LeesOuderdom(-1); }, this); });
    // setChecked does not emit triggered, so the button flips the menu action and then calls
    // SelecteerHuidige itself. A click on the menu entry flips the check first and arrives through
    // triggered; either way the selection is applied once.
    connect(BTNselectcurrent, &QPushButton::clicked, this, [this] {
        PM_SelectCurrent->setChecked(!PM_SelectCurrent->isChecked());
        SelecteerHuidige();
    });
    connect(PM_SelectCurrent, &QAction::triggered, this, [this] { SelecteerHuidige(); });
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM->popup(GRIDh->viewport()->mapToGlobal(at)); });
    // Grid rows count from 0 and record numbers from 1, so row 4 is record 5. The comparison skips
    // the move when the table already stands there, as when ToonOuderdom selects the row of the
    // current record.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSh.Active() && CDSh.RecNo() != current.row() + 1)
            CDSh.SetRecNo(current.row() + 1);
        CurrentRowChanged();
    });
    // A new date needs no server call: the rows hold their due dates, so the buckets can be worked
    // out again from what is loaded.
    connect(EDtotdatum, &QDateEdit::dateChanged, this, [this] { Recalculate(); });

    resize(ksb::ui::scaled(1150, ksb::ui::userScale()), ksb::ui::scaled(680, ksb::ui::userScale()));
    StyleDataGrid(GRIDh, 2);
    // One width per column position; the 0 for the name column means that no width is set for it
    // here.
    const int widths[] = {24, 36, 0, 70, 80, 36, 82, 82, 90, 90, 90, 90, 90, 90};
    for (int col = 0; col < 14; ++col)
        if (widths[col])
            GRIDh->setColumnWidth(col, widths[col]);
    TC->setCurrentIndex(0);
    CurrentRowChanged();
    ToonOuderdomTotalen();
    // Asked for after the default size is set, so that a stored position can take its place. The
    // key must be the one closeEvent saves under.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB2112"), this);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

TKSB2112Form::~TKSB2112Form() = default;

// Declares the stored fields of the server's answer, then the calculated ones, and looks up the
// fields that CalcColumns uses so that it need not search by name on each run. The field names
// must match those that the filter, the grid columns and the detail boxes ask for.
void TKSB2112Form::DeclareFields()
{
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"dbbasis", FieldType::Currency, 0},  {"crbasis", FieldType::Currency, 0}, {"kl", FieldType::String, 1},
                  {"naam1", FieldType::String, 40},     {"gem", FieldType::String, 30},      {"soortdoc", FieldType::String, 1},
                  {"dagb", FieldType::String, 6},       {"fc", FieldType::String, 1},        {"totaal", FieldType::Currency, 0},
                  {"doc", FieldType::String, 8},        {"revisie", FieldType::String, 1},   {"ref", FieldType::String, 30},
                  {"gm", FieldType::String, 20},        {"comm", FieldType::String, 0},      {"bdatum", FieldType::Date, 0},
                  {"vdatum", FieldType::Date, 0},       {"status", FieldType::Integer, 0},   {"iban", FieldType::String, 35},
                  {"bic", FieldType::String, 11},       {"betderde", FieldType::String, 1},  {"ibanderde", FieldType::String, 35},
                  {"bicderde", FieldType::String, 11},  {"beto", FieldType::String, 1},      {"klnr", FieldType::String, 10},
                  {"bjnr", FieldType::Integer, 0},      {"volgnr", FieldType::Integer, 0},   {"lynnr", FieldType::Integer, 0},
                  {"lynnr2", FieldType::Integer, 0},    {"klafpcode", FieldType::String, 35}, {"kode", FieldType::String, 1}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 10);
    CDSh.AddCalcField(QStringLiteral("CFnaamgem"), FieldType::String, 70);
    // The due date as shown: empty for a line without one.
    CDSh.AddCalcField(QStringLiteral("CFvdatum"), FieldType::String, 10);
    CDSh.AddCalcField(QStringLiteral("CFtotaal"), FieldType::Float);
    for (const char *name : kAmounts)
        CDSh.AddCalcField(QLatin1String(name), FieldType::Float);
    const auto f = [this](const char *name) { return &CDSh.FieldByName(QLatin1String(name)); };
    // Filled by position, in the order in which the struct Fields declares its members. They are
    // all pointers of one type, so two swapped entries would still compile and mix up the columns.
    m_f = {f("doc"),   f("revisie"), f("naam1"),    f("gem"),      f("dbbasis"),  f("crbasis"), f("kl"),
           f("soortdoc"), f("vdatum"), f("CFdoc"), f("CFnaamgem"), f("CFvdatum"), f("CFtotaal"), {}};
    for (int i = 0; i < 5; ++i)
        m_f.amounts[i] = f(kAmounts[i]);
    // Installed last, because CalcColumns dereferences the pointers in m_f without testing them.
    CDSh.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) { CalcColumns(rows); });
}

// Addresses rows by index from begin up to but not including end, never through the record
// position of CDSh, so it gives the same result wherever the cursor stands. It must write each
// calculated column for each row in that range.
void TKSB2112Form::CalcColumns(ksb::memtable::TCalcRows &rows)
{
    // A column at a time (all rows after a load, one after a post): each pass reads the
    // few columns it needs, and the texts are composed without a copy per row.
    const size_t begin = rows.begin(), end = rows.end();
    ksb::session::CalcDocumentNumbers(rows, *m_f.doc, *m_f.revisie, *m_f.CFdoc);
    {
        const auto naam1 = rows.texts(*m_f.naam1), gem = rows.texts(*m_f.gem);
        auto out = rows.textWriter(*m_f.CFnaamgem);
        out.reserve((end - begin) * 40);
        for (size_t r = begin; r < end; ++r) {
            // Name and town are joined by a bare comma, as in "Jansen,Gent". Without a town the
            // name stands alone, so no loose comma is left at the end.
            const QStringView town = gem[r].trimmed();
            if (town.isEmpty())
                out.set(r, naam1[r].trimmed());
            else
                out.set(r, {naam1[r].trimmed(), u",", town});
        }
    }
    ksb::session::CalcShortDates(rows, *m_f.vdatum, *m_f.CFvdatum);
    const auto vdatum = rows.numbers(*m_f.vdatum);
    const auto db = rows.numbers(*m_f.dbbasis), cr = rows.numbers(*m_f.crbasis);
    const auto kl = rows.texts(*m_f.kl), soortdoc = rows.texts(*m_f.soortdoc);
    auto total = rows.numberWriter(*m_f.CFtotaal);
    ksb::memtable::TCalcRows::NumberWriter amounts[5];
    for (int i = 0; i < 5; ++i)
        amounts[i] = rows.numberWriter(*m_f.amounts[i]);
    for (size_t r = begin; r < end; ++r) {
        // The sign makes an amount still to be settled positive for both kinds: a customer line
        // with debit 121 and credit 100 is open for 21, and a supplier line with credit 121 and
        // debit 21 is open for 100. A negative result is a credit.
        const double open = kl[r] == u"K" ? db[r] - cr[r] : cr[r] - db[r];
        const QStringView kind = soortdoc[r];
        // Rounding keeps a fraction in the date difference from shifting a line across a limit.
        // Kinds other than V and A get -1, which AgeingBucket puts in bucket 0; a due date after
        // the calculation date ends there too, with its own negative count.
        const double days = kind == u"V" || kind == u"A" ? std::nearbyint(m_calcDate - vdatum[r]) : -1;
        total.set(r, open);
        const int bucket = AgeingBucket(open, days, ClientVar::Vvd1, ClientVar::Vvd2, ClientVar::Vvd3);
        // The other four buckets are written as 0, not skipped: after a date change a line can
        // move, say from CF30 to CF3060, and its old amount must not stay behind. The five buckets
        // of a row thus add up to its CFtotaal.
        for (int i = 0; i < 5; ++i)
            amounts[i].set(r, i == bucket ? open : 0);
    }
}

// Walks the listed rows with the controls switched off, so that the grid does not follow each
// step, and puts the record position back before they are switched on. With a closed table the new
// date is merely remembered for the next load. The totals come last because they add up the
// freshly calculated columns.
void TKSB2112Form::Recalculate()
{
    m_calcDate = ksb::rtl::dateToDateTime(EDtotdatum->date());
    if (!CDSh.Active())
        return;
    // Posting a row calculates it again with the new date; the totals follow.
    const int at = CDSh.RecNo();
    CDSh.DisableControls();
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
        CDSh.Edit();
        CDSh.Post();
    }
    CDSh.RestoreRecNo(at > 0 ? at : -1);
    CDSh.EnableControls();
    ToonOuderdomTotalen();
}

// The selection is copied before the optional read, because LeesOuderdom sends CurrADRSel to the
// server. The payment numbers and the payment flag are just kept here.
void TKSB2112Form::SetPar(const TADRSel &pADRSel, int pBetnr, int pPayId, bool pRefresh, bool pBetalen)
{
    CurrBetNr = pBetnr;
    CurrPayId = pPayId;
    CurrADRSel->Assign(pADRSel);
    CurrBetalen = pBetalen;
    if (pRefresh)
        LeesOuderdom(-1);
    GRBsel->hide();
}

void TKSB2112Form::LeesOuderdom(int pRecNo)
{
    // The first choice, definitively booked documents, is sent as status 2; the choice for all
    // documents is sent as -1.
    const int status = CBstatus->currentIndex() == 0 ? 2 : -1;
    m_calcDate = ksb::rtl::dateToDateTime(EDtotdatum->date());
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        // The old rows and the filter go before the server is asked, so a call that throws does
        // not leave lines of an earlier selection under the new one.
        CDSh.Close();
        CDSh.SetFilter({});
        CDSh.SetFiltered(false);
        if (!proxy)
            return;
        std::unique_ptr<TResult> result;
        // The call fills result alongside the data sets. Rows are shown after a successful result;
        // a successful answer without the set QRY reaches ToonOuderdom as null and becomes an
        // open, empty list.
        auto sets = proxy->B_OUD_KL_Get(CurrADRSel.get(), m_calcDate, status, CBsorted->currentIndex(), result);
        if (result && result->IsSuccess)
            ToonOuderdom(sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr, pRecNo);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij openen ouderdomsbalans"), QString::fromUtf8(e.what()), QString(),
                   this);
    }
    CurrentRowChanged();
}

void TKSB2112Form::ToonOuderdom(TFDMemTable *rows, int pRecNo)
{
    if (rows)
        CDSh.AppendData(std::move(*rows));
    else
        CDSh.Open();
    FilterToepassen();
    ToonOuderdomTotalen();
    CDSh.RestoreRecNo(pRecNo);
    // An empty list has record number 0 and gets no current row. Otherwise record 1 is grid row 0,
    // and the whole row is selected through the name column.
    if (CDSh.RecNo() > 0)
        GRIDh->selectionModel()->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 2),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    GRIDh->setFocus();
}

// Sums the total and the five buckets in one pass over CDSh and shows them with their shares. The
// arrays here follow the order of kAmounts, with the total in front, so added[1] belongs to
// TotaalNiet and added[5] to Totaal90.
void TKSB2112Form::ToonOuderdomTotalen()
{
    Totaal = TotaalNiet = Totaal30 = Totaal3060 = Totaal6090 = Totaal90 = 0;
    double *const buckets[] = {&TotaalNiet, &Totaal30, &Totaal3060, &Totaal6090, &Totaal90};
    double added[6];
    ksb::session::SumRows(CDSh, {m_f.CFtotaal, m_f.amounts[0], m_f.amounts[1], m_f.amounts[2], m_f.amounts[3],
                                 m_f.amounts[4]},
                          added);
    Totaal = added[0];
    for (int i = 0; i < 5; ++i)
        *buckets[i] = added[i + 1];
    const auto show = [](QLineEdit *e, double v) { e->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, v)); };
    show(EDtotaal, Totaal);
    QLineEdit *const sums[] = {EDniet, ED30, ED3060, ED6090, ED90};
    QLineEdit *const shares[] = {EDnietp, ED30p, ED3060p, ED6090p, ED90p};
    for (int i = 0; i < 5; ++i) {
        show(sums[i], *buckets[i]);
        // A total of 0 gives shares of 0 and avoids a division by zero, which can also occur with
        // rows present when credits cancel the open amounts. Credits also push shares outside 0 to
        // 100: with -50 in CFniet and 150 in CF30 the total is 100, and the shares are -50 and
        // 150.
        const double share = Totaal == 0 ? 0 : RoundDec(*buckets[i] / Totaal * 100, 2);
        shares[i]->setText(ksb::rtl::FormatFloat(QStringLiteral("0.00%"), share));
    }
}

void TKSB2112Form::FilterToepassen()
{
    // The relation is read from the current record before the filter is dropped, while the
    // position still points at the row the user chose.
    const bool onRow = CDSh.Active() && CDSh.RecNo() > 0;
    const QString kl = onRow ? fieldText(CDSh, "kl") : QString();
    const QString klnr = onRow ? fieldText(CDSh, "klnr") : QString();
    CDSh.SetFilter({});
    CDSh.SetFiltered(false);
    const bool beto = CHBbeto->isChecked();
    const bool current = PM_SelectCurrent->isChecked();
    if (!beto && !current)
        return;
    // The lambda holds copies of the relation, as it runs for other rows long after this method
    // has returned. Kind and number are compared together, so K 100 and L 100 stay apart. When
    // both conditions are on, a row must meet both.
    CDSh.SetFilter([beto, current, kl, klnr](const TFDMemTable &t) {
        if (beto && (fieldText(t, "beto") != QLatin1String("J") || fieldText(t, "kl") != QLatin1String("L")))
            return false;
        return !current || (fieldText(t, "kl") == kl && fieldText(t, "klnr") == klnr);
    });
    CDSh.SetFiltered(true);
}

// Expects the check state of PM_SelectCurrent to be set already. The caption is made before
// FilterToepassen runs, so the name in it is that of the row the filter takes its relation from.
void TKSB2112Form::SelecteerHuidige()
{
    if (PM_SelectCurrent->isChecked())
        PM_SelectCurrent->setText(QStringLiteral("Wis selectie van ") + fieldText(CDSh, "CFnaamgem").trimmed() + u'(' +
                                  fieldText(CDSh, "kl") + u')');
    else
        PM_SelectCurrent->setText(QStringLiteral("Selecteer enkel huidige Klant/Leverancier"));
    FilterToepassen();
    CurrentRowChanged();
}

// Clears the boxes first, so that details of an earlier line do not linger when there is no
// current record. Both ways to select the current relation are disabled then, since there is no
// relation to read.
void TKSB2112Form::CurrentRowChanged()
{
    EDref->clear();
    EDgm->clear();
    MEMOcomm->clear();
    const bool onRow = CDSh.Active() && CDSh.RecNo() > 0;
    PM_SelectCurrent->setEnabled(onRow);
    BTNselectcurrent->setEnabled(onRow);
    if (!onRow)
        return;
    EDref->setText(fieldText(CDSh, "ref").trimmed());
    EDgm->setText(fieldText(CDSh, "gm").trimmed());
    MEMOcomm->setPlainText(fieldText(CDSh, "comm").replace(u'\r', u'\n'));
}

void TKSB2112Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    QDialog::keyReleaseEvent(event);
}

void TKSB2112Form::closeEvent(QCloseEvent *event)
{
    // A minimised window is not saved, so its position then does not replace the one stored
    // before.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB2112"), this);
    QDialog::closeEvent(event);
}
