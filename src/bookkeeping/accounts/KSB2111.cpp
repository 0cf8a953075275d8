/*
 * Shows the open items of one customer or supplier in a grid, with totals, details of the current
 * row and a pie chart by days overdue. The relation comes from a dataset handed over by the
 * caller: StelIn2 attaches it, and a change signalled by DSRadr runs RelationChanged, which takes
 * over the relation's key and calls LeesOpenstaand. That method fills CDSh from the server, and
 * the grid, totals, detail boxes and chart work from those rows. CDSh and its current record are
 * the state these methods share, so code that walks or reloads it has to leave a sensible record
 * current. A read closes CDSh first, so a failed one shows an empty list and no rows of the
 * previous relation.
 */
#include "KSB2111.h"
#include "AccountDisplay.h"
#include "MyChart.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "ModuleDialogs.h"
#include "WindowRegistry.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "WindowKit.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::accounts;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldInt;
using ksb::session::fieldText;
using ksb::session::NamedCheck;
using ksb::session::NamedCombo;
using ksb::session::NamedDateEdit;

// Builds the five labels in the order of the indexes that CountDueDateClasses returns; ToonGrafiek
// pairs label and count by position, so both must change together. Limits 30, 60 and 90 give "Niet
// vervallen", "< 30 dagen", "Tussen 30 en 60 dagen", "Tussen 60 en 90 dagen" and "> 90 dagen".
QStringList DueDateClasses(int vvd1, int vvd2, int vvd3)
{
    return {QStringLiteral("Niet vervallen"), QStringLiteral("< %1 dagen").arg(vvd1),
            QStringLiteral("Tussen %1 en %2 dagen").arg(vvd1).arg(vvd2),
            QStringLiteral("Tussen %1 en %2 dagen").arg(vvd2).arg(vvd3), QStringLiteral("> %1 dagen").arg(vvd3)};
}

// Counts the records per class of aDagenvv by walking the table itself with its own cursor, so the
// caller's current record is remembered and put back. The limits must ascend, as the first
// comparison that holds decides the class.
std::array<int, 5> CountDueDateClasses(TFDMemTable &t, int vvd1, int vvd2, int vvd3)
{
    std::array<int, 5> counts{};
    // An inactive table yields five zeros, not an error.
    if (!t.Active())
        return counts;
    const int at = t.RecNo();
    // Controls stay disabled during the walk, so that attached views do not follow the cursor
    // through all the records.
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        const int days = fieldInt(t, "aDagenvv");
        // A limit itself belongs to the class above it. With 30, 60 and 90: -1 goes to 0, 0 and 29
        // to 1, 30 to 2, 60 to 3 and 90 to 4.
        const int slice = days < 0 ? 0 : days < vvd1 ? 1 : days < vvd2 ? 2 : days < vvd3 ? 3 : 4;
        ++counts[slice];
    }
    // A position of 0 or lower means there was no current record to go back to.
    if (at > 0)
        t.SetRecNo(at);
    t.EnableControls();
    return counts;
}

// Builds the window in dependency order: fields, grid model, widgets, layouts, and then the
// connections that use them. No items are read here; that waits until StelIn2 supplies the
// relations.
TKSB2111Form::TKSB2111Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2111Form"));
    setWindowTitle(QStringLiteral("Raadplegen Openstaande Verrichtingen"));
    // The grid columns below refer to these fields by name, the calculated CFdoc included.
    DeclareFields();

    // Heading for the three icon columns: it looks empty without being an empty string.
    const QString nbsp(QChar(0xA0));
    // Amount format for debit and credit, with a fixed fallback when the client settings hold
    // none.
    const QString fb = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a | Qt::AlignVCenter, fmt};
    };
    // Column positions matter beyond this list: the icon kinds are tied to 0, 1 and 2, the widths
    // further down are given in this order, CFdoc is addressed as 8, and LeesOpenstaand selects
    // column 3. Moving or inserting a column means adapting all of these.
    m_model = new LineGridModel(&CDSh,
                                {c("status", nbsp, Qt::AlignHCenter), c("lockstatus", nbsp, Qt::AlignHCenter),
                                 c("accstatus", nbsp, Qt::AlignHCenter), c("soortdoc", QStringLiteral("S"), Qt::AlignHCenter),
                                 c("dagb", QStringLiteral("Dagboek"), Qt::AlignHCenter),
                                 c("bdatum", QStringLiteral("B.datum"), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy")),
                                 c("fdatum", QStringLiteral("D.datum"), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy")),
                                 c("vdatum", QStringLiteral("Vervaldag"), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy")),
                                 c("CFdoc", QStringLiteral("Doc.nr"), Qt::AlignHCenter),
                                 c("fc", QStringLiteral("F/C"), Qt::AlignHCenter),
                                 c("ref", QStringLiteral("Referentie"), Qt::AlignLeft),
                                 c("gm", QStringLiteral("GM"), Qt::AlignHCenter),
                                 c("dbbasis", QStringLiteral("Debet"), Qt::AlignRight, fb),
                                 c("crbasis", QStringLiteral("Credit"), Qt::AlignRight, fb)},
                                {{0, IconKind::Status}, {1, IconKind::Lock}, {2, IconKind::Accept}}, this);
    GRIDh = ksb::session::HistoryGrid(m_model);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setIconSize(QSize(18, 18));

    // LeesOpenstaand translates the index of this box and of CBstatus, and sends the index of
    // CBsorted as it is, so the order of the items is part of the server request.
    CBdatm = NamedCombo("CBdatm", {QStringLiteral("Berekenen volgens Vervaldatum"), QStringLiteral("Berekenen volgens Boekingsdatum")});
    EDdatum = NamedDateEdit("EDdatum", ClientVar::WerkDatum);
    CBstatus = NamedCombo("CBstatus", {QStringLiteral("Enkel definitief geboekte documenten"), QStringLiteral("Alle documenten")});
    CBsorted = NamedCombo("CBsorted", {QStringLiteral("Documendatum"), QStringLiteral("Documentdatum (omgekeerd)")});
    CHfVandatum = NamedCheck("CHfVandatum", QStringLiteral("Facturen Van :"));
    CHFTotDatum = NamedCheck("CHFTotDatum", QStringLiteral("Facturen Tot :"));
    EDFVandatum = NamedDateEdit("EDFVandatum", ClientVar::BJVanDatum);
    EDfTotDAtum = NamedDateEdit("EDfTotDAtum", ClientVar::BJTotDatum);
    // Both dates start disabled and follow the toggling of their check boxes, connected below.
    EDFVandatum->setEnabled(false);
    EDfTotDAtum->setEnabled(false);
    auto *options = new QGroupBox(QStringLiteral("Opties"));
    CHBfilter = NamedCheck("CHBfilter", QStringLiteral("Toon Enkel Vervallen Documenten"));
    (new QVBoxLayout(options))->addWidget(CHBfilter);
    BTNzoek = Button("BTNzoek", QStringLiteral("Zoek (F5)"));
    auto *selection = new QWidget;
    auto *grid = new QGridLayout(selection);
    grid->addWidget(new QLabel(QStringLiteral("Boekingen : ")), 0, 0);
    grid->addWidget(CBdatm, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Berekeningsdatum : ")), 1, 0);
    grid->addWidget(EDdatum, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Documenten : ")), 2, 0);
    grid->addWidget(CBstatus, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gesorteerd op : ")), 0, 2);
    grid->addWidget(CBsorted, 0, 3);
    grid->addWidget(CHfVandatum, 1, 2);
    grid->addWidget(EDFVandatum, 1, 3);
    grid->addWidget(CHFTotDatum, 2, 2);
    grid->addWidget(EDfTotDAtum, 2, 3);
    grid->addWidget(options, 0, 4, 2, 1);
    grid->addWidget(BTNzoek, 2, 4);
    grid->setColumnStretch(5, 1);
    BTNgraf = Button("BTNgraf", QStringLiteral("Grafiek : Aantal dagen"));
    auto *extra = new QWidget;
    auto *extraLayout = new QVBoxLayout(extra);
    extraLayout->addWidget(BTNgraf);
    extraLayout->addStretch();
    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->addTab(selection, QStringLiteral("Selecties"));
    PC->addTab(extra, QStringLiteral("Extra Functies"));

    LBLmu1 = ksb::session::CurrencyLabel();
    LBLmu2 = ksb::session::CurrencyLabel();
    EDklafpcode = AmountEdit("EDklafpcode");
    EDklafpcode->setAlignment(Qt::AlignLeft);
    EDadagen = AmountEdit("EDadagen");
    EDarappels = AmountEdit("EDarappels");
    MEMOcomm = ksb::session::CommentMemo(52);
    BTNrappels = Button("BTNrappels", QStringLiteral("Rappels Weergeven"));
    BTNtoonscans = Button("BTNtoonscans", QStringLiteral("Scans tonen"), "pdf.svg");
    BTNrappels->setEnabled(false);
    BTNtoonscans->setEnabled(false);
    GRBbeto = PaymentOrderGroup(LBLbeto);
    auto *bottom = new QWidget;
    auto *b = new QGridLayout(bottom);
    ksb::session::AddTotals(b, 0, 0, EDtotdb, EDtotcr, EDsaldb, EDsalcr, LBLmu1, LBLmu2);
    b->addWidget(new QLabel(QStringLiteral("Afpuntcode : ")), 0, 4);
    b->addWidget(EDklafpcode, 0, 5);
    b->addWidget(new QLabel(QStringLiteral("Aantal Dagen Vervallen : ")), 1, 4);
    b->addWidget(EDadagen, 1, 5);
    b->addWidget(new QLabel(QStringLiteral("Aantal Rappels : ")), 2, 4);
    b->addWidget(EDarappels, 2, 5);
    b->addWidget(new QLabel(QStringLiteral("Commentaar : ")), 0, 6);
    b->addWidget(MEMOcomm, 0, 7, 3, 1);
    b->addWidget(GRBbeto, 0, 8, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BTNtoonscans);
    buttons->addWidget(BTNrappels);
    b->addLayout(buttons, 2, 8);
    b->setColumnStretch(7, 1);
    b->setColumnStretch(8, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PC);
    outer->addWidget(GRIDh, 1);
    outer->addWidget(bottom);

    // Wraps an action into a slot that runs through runReportingFailure with this window, because
    // Qt does not support exceptions leaving a slot. The action is captured by value, since the
    // slot outlives this constructor.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, guarded([this] { LeesOpenstaand(-1); }));
    connect(BTNgraf, &QPushButton::clicked, this, guarded([this] { ToonGrafiek(); }));
    connect(BTNtoonscans, &QPushButton::clicked, this, guarded([this] {
                if (BTNtoonscans->isEnabled())
                    ShowScans(CurrKSB0010, this, CDSh);
            }));
    // The reminders of the consulted customer.
    connect(BTNrappels, &QPushButton::clicked, this, guarded([this] {
                if (BTNrappels->isEnabled())
                    ksb::session::RunRegisteredDialog(this, QStringLiteral("TKSB9340Form"), QStringLiteral("StelIn"),
                                                      {CurrKLNR});
            }));
    connect(CHfVandatum, &QCheckBox::toggled, EDFVandatum, &QWidget::setEnabled);
    connect(CHFTotDatum, &QCheckBox::toggled, EDfTotDAtum, &QWidget::setEnabled);
    // Moving to another relation in the caller's list arrives here and reads its items at once.
    connect(&DSRadr, &ksb::memtable::TDataSource::dataChanged, this, guarded([this] { RelationChanged(); }));
    connect(GRIDh, &QTableView::doubleClicked, this, guarded([this] {
                if (CDSh.Active() && CDSh.RecNo() > 0 && CanOpenDoc && m_dm)
                    m_dm->OpenenDoc(CDSh, this);
            }));
    ksb::session::FollowGridRow(GRIDh, CDSh, this, [this] { CurrentRowChanged(); });

    resize(ksb::ui::scaled(1100, ksb::ui::userScale()), ksb::ui::scaled(680, ksb::ui::userScale()));
    StyleDataGrid(GRIDh, 10);
    // One width for each of the 14 columns, in model order; the 0 belongs to the reference column.
    ksb::session::SetColumnWidths(GRIDh, {24, 24, 24, 28, 70, 82, 82, 82, 80, 36, 0, 150, 95, 95});
    ksb::session::FitDocumentNumberColumn(GRIDh, 8);
    PC->setCurrentIndex(0);
    // Without rows this puts the detail boxes in their empty state: zeros, no payment order and
    // both buttons disabled.
    CurrentRowChanged();
    // Loaded after the default size is set, so the default cannot overwrite a stored position.
    // closeEvent saves under the same key.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB2111"), this);
    EDdatum->setFocus();
    ksb::ui::installKeyUpPreview(this);
}

// Detaches the data source from the relations dataset, which belongs to the caller and is not
// deleted here.
TKSB2111Form::~TKSB2111Form()
{
    DSRadr.SetDataSet(nullptr);
}

// Declares the structure of CDSh, into which LeesOpenstaand appends the server's rows. Sizes are
// given for text fields; the other types pass 0, as does the comment text.
void TKSB2111Form::DeclareFields()
{
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"bjnr", FieldType::Integer, 0},       {"volgnr", FieldType::Integer, 0},    {"lynnr", FieldType::Integer, 0},
                  {"lynnr2", FieldType::Integer, 0},     {"volgnr2", FieldType::Integer, 0},   {"soortdoc", FieldType::String, 1},
                  {"dagb", FieldType::String, 6},        {"kode", FieldType::String, 1},       {"klnr", FieldType::String, 10},
                  {"brs", FieldType::String, 6},         {"oms", FieldType::String, 40},       {"dbdoc", FieldType::Currency, 0},
                  {"crdoc", FieldType::Currency, 0},     {"dbbasis", FieldType::Currency, 0},  {"crbasis", FieldType::Currency, 0},
                  {"klafp", FieldType::String, 1},       {"klafpcode", FieldType::String, 35}, {"comm", FieldType::String, 0},
                  {"doc", FieldType::String, 8},         {"revisie", FieldType::String, 1},    {"bdatum", FieldType::Date, 0},
                  {"fdatum", FieldType::Date, 0},        {"vdatum", FieldType::Date, 0},       {"fc", FieldType::String, 1},
                  {"ref", FieldType::String, 30},        {"gm", FieldType::String, 20},        {"munt", FieldType::String, 3},
                  {"koers", FieldType::Float, 0},        {"status", FieldType::Integer, 0},    {"lockstatus", FieldType::Integer, 0},
                  {"accstatus", FieldType::Integer, 0},  {"betdatum", FieldType::Date, 0},     {"betnr", FieldType::Integer, 0},
                  {"aRappels", FieldType::Integer, 0},   {"aDagenvv", FieldType::Integer, 0}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    // The document number shown in the grid is not stored but derived for each record from doc and
    // revisie.
    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 10);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFdoc")).SetAsString(DocumentNumber(fieldText(t, "doc"), fieldText(t, "revisie")));
    });
}

// Attaches the window to the caller's relations dataset, which is kept as a plain pointer and so
// must stay alive as long as it is attached. pCanOpendoc decides whether a double click may open
// the document.
void TKSB2111Form::StelIn2(TFDMemTable *pDS, bool pCanOpendoc, const TADRSel *)
{
    CanOpenDoc = pCanOpendoc;
    // Set before the data source is attached, because a signal raised by SetDataSet would run
    // RelationChanged, which reads this pointer.
    m_relations = pDS;
    DSRadr.SetDataSet(pDS);
    RelationChanged();
}

// Clears everything of the previous relation before looking at the new one, so that without a
// current record the window is left with no key, title or rows.
void TKSB2111Form::RelationChanged()
{
    CurrKL.clear();
    CurrKLNR.clear();
    setWindowTitle(QString());
    CDSh.Close();
    // With CDSh closed, this empties the detail boxes.
    CurrentRowChanged();
    if (!m_relations || !m_relations->Active() || m_relations->RecNo() <= 0)
        return;
    CurrKL = fieldText(*m_relations, "kl").trimmed();
    CurrKLNR = fieldText(*m_relations, "klnr").trimmed();
    // The pie chart's title: the relation whose open items it counts.
    CurrKLNaamGem = fieldText(*m_relations, "naam1").trimmed();
    // Any code other than "K" is titled as a supplier.
    setWindowTitle((CurrKL == QLatin1String("K") ? QStringLiteral("Openstaande Verrichtingen Klant : ")
                                                 : QStringLiteral("Openstaande Verrichtingen Leverancier : ")) +
                   CurrKLNaamGem);
    LeesOpenstaand(-1);
}

// Reads the open items of CurrKL and CurrKLNR with the choices of the "Selecties" tab and
// refreshes grid, totals and details. Errors are reported here and not passed on to the caller.
// pRecNo goes to RestoreRecNo; the callers here pass -1.
void TKSB2111Form::LeesOpenstaand(int pRecNo)
{
    // Reset before anything can fail, so that an unsuccessful read keeps no totals of the previous
    // one.
    CurrTotDB = CurrTotCR = 0;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        CDSh.Close();
        CurrentRowChanged();
        if (!proxy)
            return;
        // "V" calculates by due date, "F" by booking date.
        const QString basis = CBdatm->currentIndex() == 0 ? QStringLiteral("V") : QStringLiteral("F");
        // 2 asks for definitively booked documents, -1 for all of them.
        const int status = CBstatus->currentIndex() == 0 ? 2 : -1;
        auto sel = ksb::datasnap::makeRecord<TADRSel>();
        sel->Kl = CurrKL;
        sel->Selop = 2;
        sel->Sel = CurrKLNR;
        // A date whose box is not ticked is sent as 0.
        TDateTime from = 0, to = 0;
        if (CHfVandatum->isChecked()) {
            // A start later than the end is pulled back to the end, visibly in the edit: from 15
            // March to 28 February becomes 28 February for both.
            if (EDFVandatum->date() > EDfTotDAtum->date())
                EDFVandatum->setDate(EDfTotDAtum->date());
            from = ksb::rtl::dateToDateTime(EDFVandatum->date());
        }
        if (CHFTotDatum->isChecked())
            to = ksb::rtl::dateToDateTime(EDfTotDAtum->date());
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_OV_KL2(sel.get(), basis, ksb::rtl::dateToDateTime(EDdatum->date()), from, to,
                                    ClientVar::Vvd1, ClientVar::Vvd2, ClientVar::Vvd3, status, CBsorted->currentIndex(),
                                    result);
        // Leaving here skips the final CurrentRowChanged, which is harmless because the details
        // were already emptied after the Close above.
        if (!result || !result->IsSuccess) {
            MsgError(0, {}, QStringLiteral("FOUT : Openstaande Verrichtingen konden niet worden opgehaald"), this);
            return;
        }
        TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        // Without a "QRY" set the table is opened empty, so that it is active with no records and
        // the steps below can run on it.
        if (rows)
            CDSh.AppendData(*rows);
        else
            CDSh.Open();
        CDSh.RestoreRecNo(pRecNo);
        // The filter works on the rows already fetched, and ticking the box takes effect at the
        // next read. Items due on the calculation date itself, with 0 days, are left out.
        if (CHBfilter->isChecked()) {
            CDSh.SetFilter([](const TFDMemTable &t) { return fieldInt(t, "aDagenvv") > 0; });
            CDSh.SetFiltered(true);
        } else {
            // The filter stays on the table between reads, so an unticked box has to remove it.
            CDSh.SetFilter({});
            CDSh.SetFiltered(false);
        }
        ToonTotalen();
        // Records count from 1 and model rows from 0, so record 1 is row 0. Column 3 is the first
        // one after the icons.
        if (CDSh.RecNo() > 0)
            GRIDh->selectionModel()->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 3),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        GRIDh->setFocus();
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Niet mogelijk om Openstaande Verrichtingen te Berekenen\r\r") +
                     QString::fromUtf8(e.what()),
                 this);
    }
    // Also reached after a caught exception, so the details match whatever CDSh then holds.
    CurrentRowChanged();
}

// Sums the lines of CDSh, keeps debit and credit in CurrTotDB and CurrTotCR, and shows them with
// the balances. Afterwards the first record is current, which LeesOpenstaand then selects in the
// grid.
void TKSB2111Form::ToonTotalen()
{
    const LineTotals totals = SumLines(CDSh);
    CurrTotDB = totals.debit;
    CurrTotCR = totals.credit;
    ShowTotals(totals, EDtotdb, EDtotcr, EDsaldb, EDsalcr);
    if (CDSh.Active())
        CDSh.First();
}

// Draws the number of open items per due date class, from the rows already read; without an active
// table nothing opens.
void TKSB2111Form::ToonGrafiek()
{
    if (!CDSh.Active())
        return;
    TMyChartForm chart;
    chart.StelIn(800, 600, QStringLiteral("Dagen tot vervaldatum openstaande verichtingen"));
    chart.AddPieChart(CurrKLNaamGem, 10, true, true);
    const QStringList classes = DueDateClasses(ClientVar::Vvd1, ClientVar::Vvd2, ClientVar::Vvd3);
    // The categories must exist before counts are added, since AddToPieCat addresses them by the
    // position in which they were added here.
    for (const QString &c : classes)
        chart.AddPieCat(c);
    // Takes the same three limits as the labels, otherwise the counts would not fit their
    // captions.
    const auto counts = CountDueDateClasses(CDSh, ClientVar::Vvd1, ClientVar::Vvd2, ClientVar::Vvd3);
    for (int i = 0; i < 5; ++i)
        chart.AddToPieCat(i, counts[size_t(i)]);
    ksb::ui::Presenter::instance().exec(&chart);
}

// Shows the details of the current record of CDSh. Everything is emptied first, so the early
// return for a closed or empty table leaves nothing of an earlier row behind.
void TKSB2111Form::CurrentRowChanged()
{
    EDklafpcode->clear();
    MEMOcomm->clear();
    EDadagen->setText(QStringLiteral("0"));
    EDarappels->setText(QStringLiteral("0"));
    GRBbeto->hide();
    BTNtoonscans->setEnabled(false);
    BTNrappels->setEnabled(false);
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return;
    BTNtoonscans->setEnabled(CanShowScans());
    // Reminders need a relation number to pass on and a registered opener for their window;
    // without either the button stays disabled.
    BTNrappels->setEnabled(!CurrKLNR.isEmpty() && ksb::session::hasOpener(QStringLiteral("TKSB9340Form")));
    // Carriage returns in the comment text become line feeds, the line separator of the memo:
    // "a\rb" shows as two lines.
    MEMOcomm->setPlainText(fieldText(CDSh, "comm").replace(u'\r', u'\n'));
    EDklafpcode->setText(fieldText(CDSh, "klafpcode").trimmed());
    const int days = fieldInt(CDSh, "aDagenvv");
    // Negative days mean not yet due: -3 shows "(Niet vervallen)", 0 shows "0 dagen" and 12 shows
    // "12 dagen".
    EDadagen->setText(days < 0 ? QStringLiteral("(Niet vervallen)") : QStringLiteral("%1 dagen").arg(days));
    EDarappels->setText(QString::number(fieldInt(CDSh, "aRappels")));
    ShowPaymentOrder(CDSh, GRBbeto, LBLbeto);
}

// Moves the record in the caller's relation list, not in the items. Nothing is read here: the
// change comes back through DSRadr to RelationChanged.
void TKSB2111Form::MoveRelation(bool next)
{
    if (!m_relations || !m_relations->Active())
        return;
    ksb::session::MoveListRow(*m_relations, next);
}

// Handles the function keys on release, under the same failure reporting as the buttons, and then
// passes the event on to QDialog.
void TKSB2111Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            case Qt::Key_F5: LeesOpenstaand(-1); break;
            case Qt::Key_F3:
                // The calculation date is on the first tab, which has to be in front before its
                // edit can take the focus.
                PC->setCurrentIndex(0);
                EDdatum->setFocus();
                break;
            case Qt::Key_F7: MoveRelation(false); break;
            case Qt::Key_F8: MoveRelation(true); break;
            default: break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}

void TKSB2111Form::closeEvent(QCloseEvent *event)
{
    // A minimized window is not saved, so the last stored position remains.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB2111"), this);
    // The window kept in CurrKSB0010, which the scans button hands to ShowScans, closes along with
    // this one.
    if (CurrKSB0010)
        CurrKSB0010->close();
    QDialog::closeEvent(event);
}
