/*
 * Shows the booked lines of one customer or supplier and lets the user match, comment, lock,
 * accept or reject them. The relation comes from a list owned by the caller; each change of its
 * current row arrives through DSRadr and leads to a new read. The read goes through LeesHistoriek,
 * which turns the filter widgets and page counters into a server request, and ToonHistoriek, which
 * fills CDSh and the totals. Actions that change lines are sent to the server and followed by
 * another read, so the grid shows the server's state. ZetAfpuntKnoppen derives the buttons from
 * the current line, filters, marks and user level.
 */
#include "KSB2100.h"
#include "AccountDisplay.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ModuleDialogs.h"
#include "WindowRegistry.h"
#include "MiscFunctions.h"
#include "RecordPages.h"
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
#include <QIntValidator>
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
using ksb::session::fieldDate;
using ksb::session::fieldInt;
using ksb::session::fieldNumber;
using ksb::session::fieldText;
using ksb::session::NamedCheck;
using ksb::session::NamedCombo;
using ksb::session::NamedDateEdit;
using ksb::session::NamedEdit;

namespace {

QString amount(double v)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB, v);
}

bool levelUser()
{
    return ClientVar::KSBLevel >= ulUser;
}

TDateTime dateOf(const QDateEdit *d)
{
    return ksb::rtl::dateToDateTime(d->date());
}

} // namespace

TKSB2100Form::TKSB2100Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent, Qt::Window), HT1Sel(ksb::datasnap::makeRecord<THT1Sel>()), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2100Form"));
    setWindowTitle(QStringLiteral("Raadplegen Historiek"));
    // The fields must exist before the grid model below names them as columns.
    DeclareFields();

    auto *outer = new QVBoxLayout(this);
    const QString nbsp(QChar(0xA0));
    const QString amountFormat = QStringLiteral("#,##0.00");
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a | Qt::AlignVCenter, fmt};
    };
    // The icon map refers to columns by position: 0, 1 and 2 are the leading states and 14 is
    // klafp. Inserting or moving a column means changing this map, the width list and the
    // document-number column 8 along with it.
    m_model = new LineGridModel(&CDSh,
                                {c("status", nbsp, Qt::AlignHCenter), c("lockstatus", nbsp, Qt::AlignHCenter),
                                 c("accstatus", nbsp, Qt::AlignHCenter), c("soortdoc", QStringLiteral("S"), Qt::AlignHCenter),
                                 c("dagb", QStringLiteral("Dagboek"), Qt::AlignLeft),
                                 c("bdatum", QStringLiteral("B.Datum"), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy")),
                                 c("fdatum", QStringLiteral("F.Datum"), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy")),
                                 c("CFvdatum", QStringLiteral("Vervaldag"), Qt::AlignLeft),
                                 c("CFdoc", QStringLiteral("Doc.nr"), Qt::AlignHCenter),
                                 c("fc", QStringLiteral("F/C"), Qt::AlignHCenter),
                                 c("ref", QStringLiteral("Referentie"), Qt::AlignLeft),
                                 c("gm", QStringLiteral("GM"), Qt::AlignLeft),
                                 c("dbbasis", QStringLiteral("Debet"), Qt::AlignRight, amountFormat),
                                 c("crbasis", QStringLiteral("Credit"), Qt::AlignRight, amountFormat),
                                 c("klafp", nbsp, Qt::AlignHCenter),
                                 c("CFklafpcode", QStringLiteral("Afpuntcode"), Qt::AlignLeft)},
                                {{0, IconKind::Status}, {1, IconKind::Lock}, {2, IconKind::Accept}, {14, IconKind::Match}},
                                this);
    GRIDh = ksb::session::HistoryGrid(m_model);
    GRIDh->setIconSize(QSize(18, 18));

    outer->addWidget(BuildTotalsPanel());
    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->addTab(BuildSelectionTab(), QStringLiteral("Selecties"));
    EDzoekafpcode = NamedEdit("EDzoekafpcode", false);
    auto *extra = new QWidget;
    auto *afpGroup = new QGroupBox(QStringLiteral("Afpuntcode"));
    (new QHBoxLayout(afpGroup))->addWidget(EDzoekafpcode);
    auto *extraLayout = new QVBoxLayout(extra);
    extraLayout->addWidget(afpGroup);
    extraLayout->addStretch();
    PC->addTab(extra, QStringLiteral("Extra Selecties"));

    BTNlocked = Button("BTNlocked", QStringLiteral("Blokkeren"));
    BTNaccept = Button("BTNaccept", QStringLiteral("Document Snel-Accepteren"));
    BTNrejectsnel = Button("BTNrejectsnel", QStringLiteral("Document Snel Weigeren"));
    BTNreject = Button("BTNreject", QStringLiteral("Document Weigeren"));
    BTNaccdata = Button("BTNaccdata", QStringLiteral("Bekijk Historiek"));
    PC->addTab(ksb::session::LockAcceptPage(BTNlocked, BTNaccept, BTNrejectsnel, BTNreject, BTNaccdata),
               QStringLiteral("Blokkeren/Accepteren"));
    outer->addWidget(PC);
    outer->addWidget(GRIDh, 1);
    outer->addWidget(BuildBottomBar());

    resize(ksb::ui::scaled(1250, ksb::ui::userScale()), ksb::ui::scaled(720, ksb::ui::userScale()));
    StyleDataGrid(GRIDh, 10);
    // Lines to match are picked together, also apart from each other (Ctrl+click).
    GRIDh->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ksb::session::SetColumnWidths(GRIDh, {24, 24, 24, 28, 70, 82, 82, 82, 80, 36, 0, 150, 95, 95, 24, 130});
    ksb::session::FitDocumentNumberColumn(GRIDh, 8);
    // Connected once every widget exists, and before ResetSelecties, so that its changes to the
    // check boxes and combos already reach the date fields and buttons.
    ConnectActions();
    ResetSelecties();
    ZetAfpuntKnoppen();
    ToonLijnGegevens();
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB2100"), this);
    ksb::ui::installKeyUpPreview(this);
}

TKSB2100Form::~TKSB2100Form()
{
    // Lets go of the caller's relation list first, so that a change in it cannot reach a window
    // that is being taken down.
    DSRadr.SetDataSet(nullptr);
}

void TKSB2100Form::DeclareFields()
{
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"bjnr", FieldType::Integer, 0},      {"soortdoc", FieldType::String, 1}, {"dagb", FieldType::String, 6},
                  {"volgnr", FieldType::Integer, 0},    {"lynnr", FieldType::Integer, 0},   {"lynnr2", FieldType::Integer, 0},
                  {"volgnr2", FieldType::Integer, 0},   {"kode", FieldType::String, 1},     {"klnr", FieldType::String, 10},
                  {"doc", FieldType::String, 8},        {"revisie", FieldType::String, 1},  {"bdatum", FieldType::Date, 0},
                  {"fdatum", FieldType::Date, 0},       {"vdatum", FieldType::Date, 0},     {"fc", FieldType::String, 1},
                  {"ref", FieldType::String, 30},       {"gm", FieldType::String, 20},      {"dbbasis", FieldType::Currency, 0},
                  {"crbasis", FieldType::Currency, 0},  {"dbdoc", FieldType::Currency, 0},  {"crdoc", FieldType::Currency, 0},
                  {"munt", FieldType::String, 3},       {"koers", FieldType::Float, 0},     {"klafp", FieldType::String, 1},
                  {"klafpcode", FieldType::String, 35}, {"comm", FieldType::String, 0},     {"status", FieldType::Integer, 0},
                  {"lockstatus", FieldType::Integer, 0}, {"accstatus", FieldType::Integer, 0},
                  {"betnr", FieldType::Integer, 0},     {"betdatum", FieldType::Date, 0}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    // Nine characters: the 8 of doc and the 1 of revisie.
    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 9);
    CDSh.AddCalcField(QStringLiteral("CFklafpcode"), FieldType::String, 30);
    CDSh.AddCalcField(QStringLiteral("CFvdatum"), FieldType::String, 10);
    const auto f = [this](const char *name) { return &CDSh.FieldByName(QLatin1String(name)); };
    // Filled by position, so the order must be that of the members of m_f. The pointers spare
    // CalcColumns a lookup by name at every calculation.
    m_f = {f("doc"), f("revisie"), f("klafpcode"), f("vdatum"), f("CFdoc"), f("CFklafpcode"), f("CFvdatum")};
    CDSh.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) { CalcColumns(rows); });
}

void TKSB2100Form::CalcColumns(ksb::memtable::TCalcRows &rows)
{
    // A column at a time (all lines after a load, one after a post): "Alle ophalen" lists
    // tens of thousands of lines, and reading each line's fields through the cursor cost
    // more than the texts themselves.
    ksb::session::CalcDocumentNumbers(rows, *m_f.doc, *m_f.revisie, *m_f.CFdoc);
    ksb::session::CalcShortDates(rows, *m_f.vdatum, *m_f.CFvdatum);
    const auto codes = rows.texts(*m_f.klafpcode);
    auto out = rows.textWriter(*m_f.CFklafpcode);
    // A first pass adds up the lengths of the stored codes, so that the writer can reserve its
    // room once instead of growing line by line.
    size_t units = 0;
    for (size_t r = rows.begin(); r < rows.end(); ++r)
        units += size_t(codes[r].size());
    out.reserve(units);
    for (size_t r = rows.begin(); r < rows.end(); ++r) {
        const QStringView code = codes[r].trimmed();
        // A code of a manual match ("M...") shows as it is, when nothing more is trimmed
        // from it; every other code is written out in its groups.
        if (code.isEmpty() || (code.front() == u'M' && code.back() > u' '))
            out.set(r, code);
        else
            out.set(r, MatchCode(code.toString()));
    }
}

QWidget *TKSB2100Form::BuildTotalsPanel()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 0);
    LBLmu1 = ksb::session::CurrencyLabel("LBLmu1");
    LBLmu2 = ksb::session::CurrencyLabel("LBLmu2");
    ksb::session::AddTotals(grid, 0, 0, EDtotdb, EDtotcr, EDsaldb, EDsalcr, LBLmu1, LBLmu2);

    EDbedragvm = NamedEdit("EDbedragvm", true);
    EDkoers = NamedEdit("EDkoers", true);
    EDklafpcode = NamedEdit("EDklafpcode", true);
    MEMOcomm = ksb::session::CommentMemo(52);
    grid->addWidget(new QLabel(QStringLiteral("Geboekt Bedrag : ")), 0, 4);
    grid->addWidget(EDbedragvm, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Aan een Koers van :")), 1, 4);
    grid->addWidget(EDkoers, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Afpuntcode : ")), 0, 6);
    grid->addWidget(EDklafpcode, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("Commentaar : ")), 1, 6);
    grid->addWidget(MEMOcomm, 1, 7, 2, 1);
    GRBbeto = PaymentOrderGroup(LBLbeto);
    grid->addWidget(GRBbeto, 0, 8, 2, 1);
    grid->setColumnStretch(7, 1);
    grid->setColumnStretch(8, 1);
    return panel;
}

QWidget *TKSB2100Form::BuildSelectionTab()
{
    // The positions in these three lists have a meaning in LeesHistoriek: CBafp 1 asks for "N" and
    // 2 for "J", CBsorted is sent as its bare index, and CBstatus 0 is sent as 2. Reordering or
    // inserting an entry changes what is asked of the server.
    CBafp = NamedCombo("CBafp", {QStringLiteral("Alle Boekingen"), QStringLiteral("Enkel de Niet-Afgepunte Boekingen"),
                                 QStringLiteral("Enkel de Afgepunte Boekingen")});
    CBsorted = NamedCombo("CBsorted", {QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"),
                                       QStringLiteral("Vervaldag"), QStringLiteral("Documentnummer"),
                                       QStringLiteral("Afpuntcode")});
    CBstatus = NamedCombo("CBstatus", {QStringLiteral("Enkel de Defintief Geboekte Documenten"),
                                       QStringLiteral("Alle Documenten")});
    CHBa = NamedCheck("CHBa", QStringLiteral("AAN"));
    CHBv = NamedCheck("CHBv", QStringLiteral("VER"));
    CHBf = NamedCheck("CHBf", QStringLiteral("FIN"));
    CHBd = NamedCheck("CHBd", QStringLiteral("DIV"));
    auto *kinds = new QGroupBox(QStringLiteral("Dagboeken"));
    auto *kindsLayout = new QHBoxLayout(kinds);
    for (QCheckBox *b : {CHBa, CHBv, CHBf, CHBd})
        kindsLayout->addWidget(b);

    CHBvan = NamedCheck("CHBvan", QStringLiteral("Van : "));
    CHBtot = NamedCheck("CHBtot", QStringLiteral("Tot : "));
    EDvan = NamedDateEdit("EDvan", ClientVar::BJVanDatum);
    EDtot = NamedDateEdit("EDtot", ClientVar::BJTotDatum);
    BTNper = Button("BTNper", QStringLiteral("Selecteer Periode"));

    EDaantaloptehalen = NamedEdit("EDaantaloptehalen", false);
    // The validator still lets the field be empty while typing, so PageSize has to cope with a
    // text that is not a number.
    EDaantaloptehalen->setValidator(new QIntValidator(1, 999999, EDaantaloptehalen));
    EDaantaloptehalen->setMaximumWidth(70);
    BTNprior = Button("BTNprior", QStringLiteral("<"));
    BTNnext = Button("BTNnext", QStringLiteral(">"));
    CHBgetall = NamedCheck("CHBgetall", QStringLiteral("Alle ophalen"));
    QGroupBox *paging = ksb::session::PagingGroup(EDaantaloptehalen, BTNprior, BTNnext, CHBgetall);

    BTNzoek = Button("BTNzoek", QStringLiteral("Zoek (F5)"));
    BTNreset = Button("BTNreset", QStringLiteral("Reset Selecties"));

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Afpuntingen : ")), 0, 0);
    grid->addWidget(CBafp, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gesorteerd : ")), 1, 0);
    grid->addWidget(CBsorted, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Boekingen : ")), 2, 0);
    grid->addWidget(CBstatus, 2, 1);
    grid->addWidget(kinds, 0, 2, 1, 3);
    grid->addWidget(CHBvan, 1, 2);
    grid->addWidget(EDvan, 1, 3);
    grid->addWidget(CHBtot, 2, 2);
    grid->addWidget(EDtot, 2, 3);
    grid->addWidget(BTNper, 1, 4);
    grid->addWidget(paging, 0, 5, 3, 1);
    grid->addWidget(BTNzoek, 0, 6);
    grid->addWidget(BTNreset, 1, 6);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *TKSB2100Form::BuildBottomBar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 4);
    row->addWidget(new QLabel(QStringLiteral("Manueel Afpunten :")));
    BTNopenen = Button("BTNopenen", QStringLiteral("Document openen"), "open.svg");
    BTNtoonscans = Button("BTNtoonscans", QStringLiteral("Scans tonen"), "pdf.svg");
    BTNrappels = Button("BTNrappels", QStringLiteral("Rappels Weergeven"));
    BTNzoekafpcode = Button("BTNzoekafpcode", QStringLiteral("Alle lijnen met deze afpuntcode"), "search.svg");
    BTNwijzigcomm = Button("BTNwijzigcomm", QStringLiteral("Commentaar wijzigen"), "edit.svg");
    BTNaanduiden = Button("BTNaanduiden", QStringLiteral("Aanduiden om af te punten"), "add.svg");
    BTNRemoveFromAfpunting = Button("BTNRemoveFromAfpunting", QStringLiteral("Aanduiding wissen"), "minus.svg");
    BTNafpunten = Button("BTNafpunten", QStringLiteral("Aangeduide lijnen afpunten"), "ok.svg");
    BTNAfpuntingVerwijderen = Button("BTNAfpuntingVerwijderen", QStringLiteral("Afpunting verwijderen"), "delete.svg");
    BTNallesafpunten = Button("BTNallesafpunten", QStringLiteral("Alle openstaande lijnen afpunten"), "ok_green.svg");
    // The three marking buttons share one parent, so that ZetAfpuntKnoppen can switch them off
    // together; a child of a disabled widget stays disabled whatever its own setting.
    LTafpunten = new QWidget;
    LTafpunten->setObjectName(QStringLiteral("LTafpunten"));
    auto *marks = new QHBoxLayout(LTafpunten);
    marks->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BTNaanduiden, BTNRemoveFromAfpunting, BTNafpunten})
        marks->addWidget(b);
    for (QWidget *w : std::initializer_list<QWidget *>{BTNopenen, BTNtoonscans, BTNzoekafpcode, BTNwijzigcomm, LTafpunten,
                                                       BTNAfpuntingVerwijderen, BTNallesafpunten, BTNrappels})
        row->addWidget(w);
    row->addStretch();
    EDAfpuntDebet = AmountEdit("EDAfpuntDebet");
    EDAfpuntCredit = AmountEdit("EDAfpuntCredit");
    LBLafpverschil = new QLabel;
    LBLafpverschil->setObjectName(QStringLiteral("LBLafpverschil"));
    LBLafpverschil->setStyleSheet(QStringLiteral("color: #c62828; font-weight: bold;"));
    row->addWidget(new QLabel(QStringLiteral("Afpunttotaal :")));
    row->addWidget(EDAfpuntDebet);
    row->addWidget(EDAfpuntCredit);
    row->addWidget(LBLafpverschil);
    return bar;
}

void TKSB2100Form::ConnectActions()
{
    // Wraps an action so that a failure in it is reported with this window as parent. An exception
    // must not leave a slot, since Qt does not carry it through its event loop. The action is
    // copied into the lambda because the connection outlives this method.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, guarded([this] { Zoek(); }));
    connect(BTNnext, &QPushButton::clicked, this, guarded([this] { VolgendePagina(); }));
    connect(BTNprior, &QPushButton::clicked, this, guarded([this] { VorigePagina(); }));
    connect(BTNreset, &QPushButton::clicked, this, guarded([this] {
                ResetSelecties();
                Zoek();
            }));
    connect(BTNper, &QPushButton::clicked, this, guarded([this] { KiesPeriode(); }));
    connect(CHBvan, &QCheckBox::toggled, EDvan, &QWidget::setEnabled);
    connect(CHBtot, &QCheckBox::toggled, EDtot, &QWidget::setEnabled);
    // Changing a filter only sets the buttons again; the listed lines stay until the next read.
    // Matching therefore goes off as soon as the combos leave the combination it needs.
    for (QComboBox *c : {CBafp, CBsorted, CBstatus})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ZetAfpuntKnoppen(); });
    connect(BTNzoekafpcode, &QPushButton::clicked, this, guarded([this] { ZoekAfpuntCode(); }));
    connect(BTNwijzigcomm, &QPushButton::clicked, this, guarded([this] { WijzigCommentaar(); }));
    connect(BTNaanduiden, &QPushButton::clicked, this, guarded([this] { Aanduiden(); }));
    connect(BTNRemoveFromAfpunting, &QPushButton::clicked, this, guarded([this] { RemoveFromAfpunting(); }));
    connect(BTNafpunten, &QPushButton::clicked, this, guarded([this] { LijnenAfpunten(); }));
    connect(BTNAfpuntingVerwijderen, &QPushButton::clicked, this, guarded([this] { AfpuntingVerwijderen(); }));
    connect(BTNallesafpunten, &QPushButton::clicked, this, guarded([this] { AllesAfpunten(); }));
    connect(BTNopenen, &QPushButton::clicked, this, guarded([this] { OpenDocument(); }));
    connect(BTNtoonscans, &QPushButton::clicked, this, guarded([this] {
                if (BTNtoonscans->isEnabled())
                    ShowScans(CurrKSB0010, this, CDSh);
            }));
    // A double-click comes past the state of BTNopenen, which is why OpenDocument tests the
    // permission itself.
    connect(GRIDh, &QTableView::doubleClicked, this, guarded([this] { OpenDocument(); }));
    // The reminders that hold the current line's document.
    connect(BTNrappels, &QPushButton::clicked, this, guarded([this] {
                if (!BTNrappels->isEnabled() || !OnLine())
                    return;
                ksb::session::RunRegisteredDialog(this, QStringLiteral("TKSB9340Form"), QStringLiteral("StelIn"),
                                                  {fieldInt(CDSh, "bjnr"), fieldText(CDSh, "soortdoc"),
                                                   fieldText(CDSh, "dagb"), fieldInt(CDSh, "volgnr")});
            }));
    connect(BTNlocked, &QPushButton::clicked, this, guarded([this] { Blokkeren(); }));
    connect(BTNaccept, &QPushButton::clicked, this, guarded([this] { Accepteren(1); }));
    connect(BTNrejectsnel, &QPushButton::clicked, this, guarded([this] { Accepteren(-1); }));
    connect(BTNreject, &QPushButton::clicked, this, guarded([this] { Weigeren(); }));
    connect(BTNaccdata, &QPushButton::clicked, this, guarded([this] { BekijkAcceptHistoriek(); }));
    // Moving to another relation, here with F7 and F8 or in the caller's window, arrives through
    // this one signal, so the code that moves the row need not read the history itself.
    connect(&DSRadr, &ksb::memtable::TDataSource::dataChanged, this,
            guarded([this] { RelationChanged(); }));
    ksb::session::FollowGridRow(GRIDh, CDSh, this, [this] { ToonLijnGegevens(); });
}

// Binds the window to the caller's relation list, which is not owned and must stay alive while it
// is bound. The flag and m_relations are set before DSRadr, because a change signal during the
// binding would run RelationChanged, which needs both.
void TKSB2100Form::StelIn(TFDMemTable *pDS, bool pCanOpendoc)
{
    CanOpendoc = pCanOpendoc;
    m_relations = pDS;
    DSRadr.SetDataSet(pDS);
    RelationChanged();
}

void TKSB2100Form::RelationChanged()
{
    setWindowTitle(QString());
    // The old lines go before the new relation is looked at. With a closed or empty list the
    // window is then left without title and lines, not with those of the previous relation.
    CDSh.Close();
    ToonLijnGegevens();
    if (m_relations && m_relations->Active() && m_relations->RecNo() > 0) {
        ZetTitel();
        LeesHistoriek(-1);
    }
}

void TKSB2100Form::ZetTitel()
{
    if (!m_relations)
        return;
    // Every value other than "K" is titled as a supplier.
    const QString prefix = fieldText(*m_relations, "kl").trimmed() == QLatin1String("K")
                               ? QStringLiteral("Historiek Klant : ")
                               : QStringLiteral("Historiek Leverancier : ");
    setWindowTitle(prefix + fieldText(*m_relations, "naam1").trimmed());
}

int TKSB2100Form::PageSize() const
{
    // An empty or unreadable text counts as 0.
    return EDaantaloptehalen->text().toInt();
}

// The condition for nearly every action on a line: the list is open and its cursor is on a row.
// Row numbers start at 1, so 0 means there is no current line.
bool TKSB2100Form::OnLine() const
{
    return CDSh.Active() && CDSh.RecNo() > 0;
}

QString TKSB2100Form::CheckedKinds() const
{
    return ksb::session::JournalKinds(CHBa, CHBv, CHBf, CHBd);
}

// Puts the filters, page counters and first tab back to their starting values without reading
// anything; the caller decides whether a search follows, as the reset button does and the
// constructor does not.
void TKSB2100Form::ResetSelecties()
{
    CHBgetall->setChecked(false);
    EDaantaloptehalen->setText(QString::number(ClientVar::AantalRecords));
    CurrFrom = 1;
    CurrTo = ClientVar::AantalRecords;
    CurrPage = 1;
    PC->setCurrentIndex(0);
    CHBvan->setChecked(false);
    CHBtot->setChecked(true);
    // Set by hand as well, because toggled is not sent when a box already had the wanted state.
    EDvan->setEnabled(false);
    EDtot->setEnabled(true);
    EDvan->setDate(ksb::rtl::toQDate(ClientVar::BJVanDatum));
    EDtot->setDate(ksb::rtl::toQDate(ClientVar::BJTotDatum));
    for (QCheckBox *b : {CHBa, CHBv, CHBf, CHBd})
        b->setChecked(true);
    // Unmatched lines of definitively booked documents: together these two settings are what
    // ZetAfpuntKnoppen requires before lines can be marked.
    CBafp->setCurrentIndex(1);
    CBstatus->setCurrentIndex(0);
    CBsorted->setCurrentIndex(0);
    EDzoekafpcode->clear();
}

// Drops the grid selection, the marks and their sums together. The marks are row numbers in CDSh,
// which mean nothing once other lines are loaded, so each read starts with this.
void TKSB2100Form::AfpuntSelectieWissen()
{
    GRIDh->clearSelection();
    MarkedDebet = MarkedCredit = 0;
    SelRecordList.clear();
    ShowMarkedSums();
}

void TKSB2100Form::ShowMarkedSums()
{
    EDAfpuntDebet->setText(ksb::rtl::FormatFloat(QStringLiteral("0.00"), MarkedDebet));
    EDAfpuntCredit->setText(ksb::rtl::FormatFloat(QStringLiteral("0.00"), MarkedCredit));
    // Rounded before the comparison, because sums of doubles can leave a tiny rest: 0.1 + 0.2 -
    // 0.3 is not exactly 0 and would otherwise show a difference. With 150 debit and 100 credit
    // the label shows 50 between brackets.
    const double diff = RoundDec(MarkedDebet - MarkedCredit, ClientVar::DefaultDec);
    LBLafpverschil->setText(diff != 0 ? QStringLiteral("(") + amount(diff) + QStringLiteral(")") : QString());
}

// Reads the current page for the current relation with the filters as they stand now, and puts the
// cursor back on row `pRecNo`; callers without a row to return to pass -1. It does not change the
// page counters, which the caller sets beforehand. When there is no relation or connection, or the
// server reports no success, the list stays closed and the line details stay empty.
void TKSB2100Form::LeesHistoriek(int pRecNo)
{
    AfpuntSelectieWissen();
    CDSh.Close();
    // Called after the close, so that it finds no current line and empties the detail fields and
    // buttons.
    ToonLijnGegevens();
    if (!m_relations || !m_relations->Active() || m_relations->RecNo() <= 0 || !m_dm)
        return;
    // The same record serves every request, so the fields this window does not filter on are set
    // to a neutral value here as well.
    THT1Sel &s = *HT1Sel;
    s.Soort = 0;
    s.KL = fieldText(*m_relations, "kl").trimmed();
    s.KLNR = fieldText(*m_relations, "klnr").trimmed();
    s.KLnaam.clear();
    s.SoortDoc = CheckedKinds();
    // An unticked date is sent as -1, which leaves that side of the period open, whatever date its
    // disabled field still shows.
    s.VanDatum = CHBvan->isChecked() ? dateOf(EDvan) : -1;
    s.TotDatum = CHBtot->isChecked() ? dateOf(EDtot) : -1;
    s.Sorted = CBsorted->currentIndex();
    s.Bedrag = 0;
    s.Afwijking = 0;
    // Definitively booked only is status 2; all documents is -1.
    s.Status = CBstatus->currentIndex() == 0 ? 2 : -1;
    s.AfpStatus = -1;
    s.Afp = CBafp->currentIndex() == 1 ? QStringLiteral("N") : CBafp->currentIndex() == 2 ? QStringLiteral("J") : QString();
    s.AfpCode = EDzoekafpcode->text().trimmed();
    s.Zoek.clear();
    s.FromRecords = CurrFrom;
    s.ToRecords = CurrTo;

    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_HT1_Get(HT1Sel.get(), result);
    if (!result || !result->IsSuccess)
        return;
    // A successful answer without data still goes on with a null pointer, which gives an open,
    // empty list.
    ToonHistoriek(sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr, pRecNo);
}

// Takes over the lines read and brings the paging buttons, totals, cursor and details in line with
// them. The rows are moved out of `rows`, so the caller must not use that table afterwards. The
// cursor is restored before the details are shown, since these are taken from the current row.
void TKSB2100Form::ToonHistoriek(TFDMemTable *rows, int pRecNo)
{
    if (rows)
        CDSh.AppendData(std::move(*rows));
    else
        CDSh.Open();
    const int read = CDSh.RecordCount();
    BTNprior->setEnabled(CurrPage != 1);
    // A full page may have a successor: with a page size of 100, reading 100 lines enables the
    // button and reading 99 does not. If the last page happens to be exactly full, the next one
    // comes back empty.
    BTNnext->setEnabled(read >= PageSize());
    ToonTotalen();
    CDSh.RestoreRecNo(pRecNo);
    // Table rows count from 1 and model rows from 0, so record 5 is row 4. Column 3 is the first
    // one after the state icons. NoUpdate moves the current cell without selecting the row, so
    // that matching does not pick up a line the user never chose.
    if (CDSh.RecNo() > 0)
        GRIDh->selectionModel()->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 3),
                                                 QItemSelectionModel::NoUpdate);
    GRIDh->setFocus();
    ToonLijnGegevens();
}

void TKSB2100Form::ToonTotalen()
{
    // Summed anew from the listed lines at every read: a new page, relation or F5 never
    // adds onto the totals of the lines listed before.
    const LineTotals totals = SumLines(CDSh);
    CurrTotDB = totals.debit;
    CurrTotCR = totals.credit;
    ShowTotals(totals, EDtotdb, EDtotcr, EDsaldb, EDsalcr);
}

// Shows the details of the current line. Everything is emptied first, so that without a line
// nothing of the previous one remains, and the buttons are set in both cases.
void TKSB2100Form::ToonLijnGegevens()
{
    EDbedragvm->clear();
    EDkoers->clear();
    EDklafpcode->clear();
    MEMOcomm->clear();
    GRBbeto->hide();
    if (OnLine()) {
        MEMOcomm->setPlainText(fieldText(CDSh, "comm").replace(u'\r', u'\n'));
        // The amount in the document's own currency stands on either the debit or the credit side;
        // with the other side at 0 the sum gives it without asking which: 0 + 250 shows 250.
        EDbedragvm->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                                  fieldNumber(CDSh, "dbdoc") + fieldNumber(CDSh, "crdoc")) +
                            u' ' + fieldText(CDSh, "munt"));
        EDkoers->setText(ksb::rtl::FormatFloat(ClientVar::FormatKoers, fieldNumber(CDSh, "koers")));
        EDklafpcode->setText(MatchCode(fieldText(CDSh, "klafpcode")));
        ShowPaymentOrder(CDSh, GRBbeto, LBLbeto);
    }
    ZetAfpuntKnoppen();
}

// Decides anew which actions are possible. The buttons that need a line are first switched off and
// then enabled one by one, so an early return leaves them off. It has to run after every change of
// line, filter combo or marks.
void TKSB2100Form::ZetAfpuntKnoppen()
{
    for (QWidget *w : std::initializer_list<QWidget *>{LTafpunten, BTNopenen, BTNAfpuntingVerwijderen, BTNzoekafpcode,
                                                       BTNwijzigcomm, BTNallesafpunten, BTNtoonscans})
        w->setEnabled(false);
    // The reminder window is optional: without a registered opener the button stays off.
    BTNrappels->setEnabled(OnLine() && ksb::session::hasOpener(QStringLiteral("TKSB9340Form")));
    const bool user = levelUser();
    for (QPushButton *b : {BTNlocked, BTNaccept, BTNrejectsnel, BTNreject})
        b->setEnabled(user && OnLine());
    BTNaccdata->setEnabled(OnLine());
    if (!OnLine())
        return;
    BTNopenen->setEnabled(CanOpendoc);
    BTNtoonscans->setEnabled(CanShowScans());
    // Lines can be marked only while the combos ask for unmatched lines of definitively booked
    // documents.
    const bool matchingMode = CBafp->currentIndex() == 1 && CBstatus->currentIndex() == 0;
    if (matchingMode && user) {
        LTafpunten->setEnabled(true);
        BTNallesafpunten->setEnabled(true);
        // A line is either marked or not, so exactly one of the two marking buttons is on.
        const bool marked = SelRecordList.contains(CDSh.RecNo());
        BTNaanduiden->setEnabled(!marked);
        BTNRemoveFromAfpunting->setEnabled(marked);
        // Compared as the difference label shows them: rounded to the dossier's decimals.
        BTNafpunten->setEnabled(RoundDec(MarkedDebet - MarkedCredit, ClientVar::DefaultDec) == 0);
    }
    // Only a line that is matched has a matching to remove.
    BTNAfpuntingVerwijderen->setEnabled(user && fieldText(CDSh, "klafp").trimmed() == QLatin1String("J"));
    BTNzoekafpcode->setEnabled(true);
    BTNwijzigcomm->setEnabled(user);
}

void TKSB2100Form::Zoek()
{
    // The helper works on the three page counters of this window, so the read below already uses
    // the values it sets. A new search starts at the first page, because a changed filter gives
    // the old position no meaning.
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(CHBgetall->isChecked(), PageSize());
    CurrTotDB = CurrTotCR = 0;
    CDSh.Close();
    LeesHistoriek(-1);
}

void TKSB2100Form::VolgendePagina()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(PageSize());
    LeesHistoriek(-1);
}

void TKSB2100Form::VorigePagina()
{
    // When there is no earlier page to go to, nothing is read and the marks are kept.
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(PageSize()))
        return;
    LeesHistoriek(-1);
}

// Only fills the date fields and their boxes; the chosen period takes effect at the next read.
void TKSB2100Form::KiesPeriode()
{
    ksb::session::PickPeriod(m_dm, this, EDvan, EDtot, CHBvan, CHBtot);
}

void TKSB2100Form::ZoekAfpuntCode()
{
    if (!OnLine())
        return;
    // Copied before the search, which closes the list that holds the code.
    EDzoekafpcode->setText(fieldText(CDSh, "klafpcode").trimmed());
    // Both combos are opened up, since the lines sharing a code are matched ones and may belong to
    // documents not yet booked definitively. The journals and the period keep limiting the result,
    // and marking is off until the combos are set back.
    CBstatus->setCurrentIndex(1);
    CBafp->setCurrentIndex(0);
    Zoek();
}

QList<int> TKSB2100Form::SelectedRecords() const
{
    return ksb::session::SelectedRecords(GRIDh);
}

void TKSB2100Form::Aanduiden()
{
    if (!OnLine())
        return;
    // The helper changes the list of marks and both sums together, so they keep describing the
    // same lines. The buttons are set afterwards, because the sums decide whether matching is
    // possible.
    ksb::session::MarkedLines{SelRecordList, MarkedDebet, MarkedCredit}.Mark(CDSh, SelectedRecords(),
                                                                             QStringLiteral("klafp"));
    ShowMarkedSums();
    ZetAfpuntKnoppen();
}

void TKSB2100Form::RemoveFromAfpunting()
{
    if (!OnLine())
        return;
    ksb::session::MarkedLines{SelRecordList, MarkedDebet, MarkedCredit}.Unmark(CDSh, SelectedRecords(),
                                                                               QStringLiteral("klafp"), true);
    ShowMarkedSums();
    ZetAfpuntKnoppen();
}

// Matches the marked lines or, when none are marked, the rows selected in the grid. MatchLines
// handles the dialogue with the user and calls back for the server request; its outcome decides
// what happens to the marks and whether the list is read again.
void TKSB2100Form::LijnenAfpunten()
{
    if (!CDSh.Active())
        return;
    // Kept for a cancel: with nothing marked and three rows selected, SelRecordList holds three
    // rows for a moment while both sums are still 0. Putting the old list back makes marks and
    // sums agree again.
    const QList<int> marked = SelRecordList;
    if (SelRecordList.isEmpty())
        SelRecordList = SelectedRecords();
    const auto outcome = ksb::session::MatchLines(
        this, CDSh, SelRecordList,
        {QStringLiteral("kl=kode"), QStringLiteral("klnr"), QStringLiteral("bjnr"), QStringLiteral("soortdoc"),
         QStringLiteral("dagb"), QStringLiteral("volgnr"), QStringLiteral("lynnr"), QStringLiteral("lynnr2")},
        [this](QIODevice *stream) -> std::unique_ptr<TResult> {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
            // Without a connection the callback gives back no result, which MatchLines has to
            // treat as a failed request.
            return proxy ? proxy->B_ManueelAfpunten(true, stream) : nullptr;
        });
    switch (outcome) {
    // The lines have not changed, so the marks are dropped without a new read and the user can
    // start again from the same list.
    case ksb::session::MatchOutcome::Unbalanced:
        AfpuntSelectieWissen();
        return;
    case ksb::session::MatchOutcome::Cancelled:
        // The marked lines stay marked, to be matched or changed still.
        SelRecordList = marked;
        ZetAfpuntKnoppen();
        return;
    case ksb::session::MatchOutcome::Matched:
        AfpuntSelectieWissen();
        break;
    // The list is read again here too, so that it shows what the server holds after the failed
    // attempt; that read also clears the marks.
    case ksb::session::MatchOutcome::NotMatched:
        break;
    }
    LeesHistoriek(-1);
}

// Has the server match all open lines of the relation within the ticked journals and period.
// Marks, page and matching-code filter are not sent, so lines outside the page on screen are
// matched too; the question beforehand is the only stop.
void TKSB2100Form::AllesAfpunten()
{
    if (!m_relations || MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u alle openstaande verrichtingen manueel wil "
                                                          "afpunten ? "),
                                    this) != mrYes)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_ManueelAllesAfpunten(
        fieldText(*m_relations, "kl").trimmed(), fieldText(*m_relations, "klnr").trimmed(), CheckedKinds(),
        CHBvan->isChecked() ? dateOf(EDvan) : -1, CHBtot->isChecked() ? dateOf(EDtot) : -1);
    // After the error message the list is still read again, because it must show the server's
    // state whatever became of the request.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Alle openstaande verrichtingen konden niet worden afgepunt ! "), result.get(),
                   this);
    LeesHistoriek(-1);
}

void TKSB2100Form::AfpuntingVerwijderen()
{
    if (!OnLine() ||
        MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u deze afpunting wenst te verwijderen ? "), this) != mrYes)
        return;
    const int at = CDSh.RecNo();
    ksb::session::RemoveLineMatching(this, m_dm, CDSh, QStringLiteral("K"));
    LeesHistoriek(at);
}

void TKSB2100Form::WijzigCommentaar()
{
    if (!OnLine())
        return;
    const auto text = ksb::session::AskLineComment(this, fieldText(CDSh, "comm"));
    // Only a cancelled dialog stops here. An emptied comment is an answer too and is sent, which
    // clears the stored text.
    if (!text)
        return;
    const int at = CDSh.RecNo();
    ksb::session::SendLineComment(m_dm, CDSh, *text);
    LeesHistoriek(at);
}

void TKSB2100Form::Blokkeren()
{
    // The user level is tested here again, so that the action does not depend on the button state
    // alone; accepting and rejecting do the same.
    if (!OnLine() || !levelUser() || !m_dm)
        return;
    const int at = CDSh.RecNo();
    ksb::session::LockLineDocument(*m_dm, CDSh);
    LeesHistoriek(at);
}

// Sends the quick decision without a reason: the buttons pass 1 to accept and -1 to reject.
void TKSB2100Form::Accepteren(int pStatus)
{
    if (!OnLine() || !levelUser() || !m_dm)
        return;
    const int at = CDSh.RecNo();
    ksb::session::AcceptLineDocument(*m_dm, CDSh, pStatus, QString());
    LeesHistoriek(at);
}

// Rejects with the same status -1 as the quick button, but with a reason asked first; cancelling
// that question sends nothing.
void TKSB2100Form::Weigeren()
{
    if (!OnLine() || !levelUser() || !m_dm)
        return;
    const auto reason = ksb::session::AskRejectReason(this);
    if (!reason)
        return;
    const int at = CDSh.RecNo();
    ksb::session::AcceptLineDocument(*m_dm, CDSh, -1, *reason);
    LeesHistoriek(at);
}

// Only looks at the document's acceptances, so it needs no user level and no new read afterwards.
void TKSB2100Form::BekijkAcceptHistoriek()
{
    if (!OnLine() || !m_dm)
        return;
    ksb::session::ShowLineAcceptHistory(*m_dm, CDSh);
}

void TKSB2100Form::OpenDocument()
{
    if (OnLine() && CanOpendoc && m_dm)
        m_dm->OpenenDoc(CDSh, this);
}

// Moves the cursor in the caller's own list, so the relations window moves along. The history is
// closed first; reading the new relation is left to RelationChanged, which the move sets off
// through DSRadr.
void TKSB2100Form::MoveRelation(bool next)
{
    if (!m_relations || !m_relations->Active())
        return;
    CDSh.Close();
    ksb::session::MoveListRow(*m_relations, next);
}

void TKSB2100Form::keyReleaseEvent(QKeyEvent *event)
{
    // This handler is not a connected slot, so `guarded` does not cover it and failures are caught
    // here.
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            // Reads the same page again with the filters as they are now and returns to the same
            // row, where the search button goes back to the first page. The row number is taken
            // before LeesHistoriek closes the list.
            case Qt::Key_F5: LeesHistoriek(CDSh.Active() ? CDSh.RecNo() : -1); break;
            case Qt::Key_F7: MoveRelation(false); break;
            case Qt::Key_F8: MoveRelation(true); break;
            default: break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}

void TKSB2100Form::closeEvent(QCloseEvent *event)
{
    // A minimized window is skipped, so that its position does not replace the one the user works
    // with.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB2100"), this);
    // The scan viewer follows the lines of this window, so it closes along with it. The guarded
    // pointer is null when no viewer was opened or it has already been destroyed.
    if (CurrKSB0010)
        CurrKSB0010->close();
    QDialog::closeEvent(event);
}
