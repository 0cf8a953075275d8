/*
 * Guides the user through five steps (structure, layout, periods, details, journals) and turns the
 * choices into one TRBalans request for the background job queue. Rows chosen in the structure and
 * layout grids set the title, the allowed number of periods and the preset options, and these in
 * turn decide which step buttons are enabled. Chosen periods live in m_entries, which runs row for
 * row with LBSelectiePeriodes; chosen journals live in Dagboeken, which follows the ticks in
 * TVdagb. Because code that sets a tick also fires itemChanged, m_ticking tells the tick handlers
 * to ignore changes the form makes itself. BalansOpmaken checks the current step, has MaakAanvraag
 * copy the state into the request and queues it; the window closes only when the queue accepts it.
 */
#include "KSB2500.h"
#include "MiscFunctions.h"
#include "KSB9150b.h"

#include "BalanceKit.h"
#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "NamedControls.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "WindowKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ksb::balance;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldInt;
using ksb::session::fieldNumber;
using ksb::session::fieldText;
using ksb::session::NamedCheck;
using ksb::session::NamedCombo;

namespace {

// The few structures and layouts are read whole: every column as wide as its texts, the
// title taking what is left, so no title or kind is cut short beside an empty margin.
void fitColumnsToText(QTableView *grid)
{
    QHeaderView *columns = grid->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would otherwise set column 0 back to
    // ResizeToContents.
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
}

// The edit is made without a parent; the layout it is added to hands it to the page that owns it.
// The object name lets it be found by name.
QLineEdit *lineEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

// Read-only and limited to 90 pixels high, so the description box leaves the rest of the page to
// the grid above it.
QPlainTextEdit *namedMemo(const char *name)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setMaximumHeight(90);
    return m;
}

// The body gets stretch factor 1 and the title none, so extra height goes to the body. The page
// takes ownership of the layout passed in.
QWidget *headedPage(const QString &heading, QLayout *body)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *title = new QLabel(heading);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    l->addWidget(title);
    l->addLayout(body, 1);
    return w;
}

QGroupBox *group(const QString &title, QWidget *content)
{
    auto *g = new QGroupBox(title);
    (new QVBoxLayout(g))->addWidget(content);
    return g;
}

// A period item's tick, when the item can be ticked.
bool ticked(const QTreeWidgetItem *item)
{
    return item->checkState(0) == Qt::Checked;
}

// Pairs a soortdoc code with the heading of its group in the journal tree. BouwDagboeken shows a
// code that is absent here under the code itself, so a new kind still gets a group.
const char *const kJournalGroups[][2] = {{"A", "Aankoop"}, {"V", "Verkoop"}, {"F", "Financieel"}, {"D", "Divers"}};

} // namespace

// An entry holds either its own period or a borrowed tree item, and own wins when set. One of the
// two must be there: with own empty, item is dereferenced without a test.
const TPeriode &TKSB2500Form::PeriodEntry::periode() const
{
    return own ? *own : *item->Periode;
}

// The order matters: the pages create the widgets, ConnectActions wires them, and only then are
// the lists read, since reading calls handlers that touch buttons and labels on several pages.
TKSB2500Form::TKSB2500Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2500Form"));
    setWindowTitle(QStringLiteral("Balansen"));
    // Closing deletes the form, so it must be created with new and a caller must not keep using
    // its pointer after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    PCstappen = new QStackedWidget;
    PCstappen->setObjectName(QStringLiteral("PCstappen"));
    // The pages must be added in step order, because GaNaarStap shows step n as page index n - 1:
    // step 3, the periods, is index 2.
    PCstappen->addWidget(BuildStructureStep());
    PCstappen->addWidget(BuildLayoutStep());
    PCstappen->addWidget(BuildPeriodStep());
    PCstappen->addWidget(BuildDetailStep());
    PCstappen->addWidget(BuildJournalStep());

    BTNstap1 = textButton("BTNstap1", QStringLiteral("1. Structuur"));
    BTNstap2 = textButton("BTNstap2", QStringLiteral("2. Lay-out"));
    BTNstap3 = textButton("BTNstap3", QStringLiteral("3. Periodes"));
    BTNstap4 = textButton("BTNstap4", QStringLiteral("4. Details"));
    BTNstap5 = textButton("BTNstap5", QStringLiteral("5. Dagboeken"));
    BTNstap6 = textButton("BTNstap6", QStringLiteral("6. Balans opmaken"));
    auto *steps = new QHBoxLayout;
    for (QPushButton *b : {BTNstap1, BTNstap2, BTNstap3, BTNstap4, BTNstap5}) {
        b->setCheckable(true);
        steps->addWidget(b);
    }
    steps->addWidget(BTNstap6, 1);
    LBLstructuur = new QLabel(QStringLiteral("(Geen)"));
    LBLstructuur->setObjectName(QStringLiteral("LBLstructuur"));
    LBLlayout = new QLabel(QStringLiteral("(Geen)"));
    LBLlayout->setObjectName(QStringLiteral("LBLlayout"));
    auto *chosen = new QGridLayout;
    chosen->addWidget(new QLabel(QStringLiteral("Geselecteerde Structuur : ")), 0, 0);
    chosen->addWidget(LBLstructuur, 0, 1);
    chosen->addWidget(new QLabel(QStringLiteral("Geselecteerde Lay-out : ")), 1, 0);
    chosen->addWidget(LBLlayout, 1, 1);
    chosen->setColumnStretch(1, 1);

    auto *main = new QVBoxLayout(this);
    main->addWidget(PCstappen, 1);
    main->addLayout(steps);
    main->addLayout(chosen);

    ConnectActions();
    sizeAndCentre(this, 920, 643);
    // Comes before the reads, because LeesStructuren ends in StructuurGekozen, which enables step
    // 2 again when the current row has a structure number.
    BTNstap2->setEnabled(false);
    BTNstap3->setEnabled(false);

    // Each list is read under its own guard, so an exception in one read is reported and the
    // following reads still run.
    const auto reading = [this](const std::function<void()> &read) { ksb::session::runReportingFailure(read, this); };
    reading([this] { LeesPeriodes(); });
    reading([this] { LeesLayouts(); });
    reading([this] { LeesStructuren(); });
    reading([this] { BouwDagboeken(); });
    EDdatum->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" om ") +
                     QDateTime::currentDateTime().toString(QStringLiteral("hh:mm")));
    if (m_dm) {
        TFDMemTable &mu = m_dm->CDSmu;
        // The currency rule walks the same cache: it runs once the list is complete.
        const QSignalBlocker quiet(CBmunt);
        if (mu.Active())
            for (mu.First(); !mu.Eof(); mu.Next()) {
                // CBmunt and SLmunt grow together, one entry per currency row, so a combo index is
                // also the index of the abbreviation in SLmunt. MuntGekozen relies on this.
                CBmunt->addItem(fieldText(mu, "munt").trimmed());
                SLmunt << fieldText(mu, "afk").trimmed();
            }
        CBtaal->addItems(m_dm->SLtaal);
        TFDMemTable &bj = m_dm->CDSbj;
        if (bj.Active())
            for (bj.First(); !bj.Eof(); bj.Next())
                if (fieldInt(bj, "soort") >= 500) {
                    // The year's nr travels as item data, because rows with soort below 500 are
                    // skipped and the combo index therefore says nothing about the number.
                    // MaakAanvraag reads it back for BJRef.
                    CBbj->addItem(fieldText(bj, "oms").trimmed(), fieldInt(bj, "nr"));
                    if (fieldInt(bj, "nr") == ClientVar::BJnr)
                        CBbj->setCurrentIndex(CBbj->count() - 1);
                }
    }
    // indexOf gives -1 when the default currency is not in the list; the first currency is then
    // chosen.
    const int dflt = SLmunt.indexOf(ClientVar::DefaultMunt);
    CBmunt->setCurrentIndex(dflt >= 0 ? dflt : 0);
    // Called directly because setCurrentIndex emits no signal when the index does not change. The
    // first currency added became current while signals were blocked, so choosing index 0 would
    // otherwise leave the rate and decimals unset.
    MuntGekozen();
    if (CBtaal->count() > 0)
        CBtaal->setCurrentIndex(0);
    GaNaarStap(1);
    ksb::ui::installEnterAsTab(this);
}

TKSB2500Form::~TKSB2500Form() = default;

// Builds step 1: the type filter, the structure grid over CDSbalsh and the description box. The
// grid shows words for the BTYPE and SOORT codes while the data set keeps the codes, which
// MaakAanvraag sends.
QWidget *TKSB2500Form::BuildStructureStep()
{
    // The entry order counts: LeesStructuren passes the index to the server as the type filter, so
    // 0 is all structures, 1 bookkeeping and 2 analytic.
    CBtype = NamedCombo("CBtype", {QStringLiteral("Alle Structuren"), QStringLiteral("Boekhouding"), QStringLiteral("Analytisch")});
    auto *model = new DisplayModel(&CDSbalsh,
                                   {TableColumn{QStringLiteral("TITEL"), QStringLiteral("Titel"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    TableColumn{QStringLiteral("OMS"), QStringLiteral("Structuur"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    TableColumn{QStringLiteral("BTYPE"), QStringLiteral("Type balans"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    TableColumn{QStringLiteral("SOORT"), QStringLiteral("Soort structuur"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                   this);
    // The first argument of setText is the column position in the list above, so 2 is BTYPE.
    // Moving a column means changing this number too. A code other than B or A is displayed as it
    // is.
    model->setText(2, [](const TFDMemTable &t, int row) {
        const QString v = cell(t, row, QStringLiteral("BTYPE")).toString().trimmed();
        return v == QLatin1String("B") ? QStringLiteral("Boekhouding") : v == QLatin1String("A") ? QStringLiteral("Analytisch") : v;
    });
    model->setText(3, [](const TFDMemTable &t, int row) {
        const QString v = cell(t, row, QStringLiteral("SOORT")).toString().trimmed();
        return v == QLatin1String("I") ? QStringLiteral("Interne Structuur")
               : v == QLatin1String("M") ? QStringLiteral("Zelfgemaakte Structuur") : v;
    });
    GRIDbalsh = grid("GRIDbalsh", model);
    fitColumnsToText(GRIDbalsh);
    MEMOstructuur = namedMemo("MEMOstructuur");
    auto *body = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    row->addWidget(CBtype);
    row->addStretch();
    body->addLayout(row);
    body->addWidget(GRIDbalsh, 1);
    body->addWidget(group(QStringLiteral("Beschrijving Structuur"), MEMOstructuur));
    return headedPage(QStringLiteral("Stap 1 : Kies de gewenste structuur"), body);
}

// Builds step 2, the layout grid over CDSbalh. The codes of btype and soort are put into words for
// display only.
QWidget *TKSB2500Form::BuildLayoutStep()
{
    auto *model = new DisplayModel(&CDSbalh,
                                   {TableColumn{QStringLiteral("oms"), QStringLiteral("Lay-out"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    TableColumn{QStringLiteral("periodes"), QStringLiteral("Selectie periodes"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    TableColumn{QStringLiteral("soort"), QStringLiteral("Soort lay-out"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                   this);
    // btype says how periodes is to be read, as in LayoutGekozen: with periodes 2, btype 0 gives
    // "Maximum 2 periode(s)" and btype 1 "Altijd 2 periode(s)". Other values show dots, as no rule
    // for the number is known here.
    model->setText(1, [](const TFDMemTable &t, int row) {
        const int n = cell(t, row, QStringLiteral("periodes")).toInt();
        switch (cell(t, row, QStringLiteral("btype")).toInt()) {
        case 0: return QStringLiteral("Maximum %1 periode(s)").arg(n);
        case 1: return QStringLiteral("Altijd %1 periode(s)").arg(n);
        default: return QStringLiteral("...");
        }
    });
    model->setText(2, [](const TFDMemTable &t, int row) {
        const QString v = cell(t, row, QStringLiteral("soort")).toString().trimmed();
        return v == QLatin1String("I") ? QStringLiteral("Intern") : v == QLatin1String("M") ? QStringLiteral("Zelfgemaakt") : v;
    });
    GRIDbalh = grid("GRIDbalh", model);
    fitColumnsToText(GRIDbalh);
    MEMOlayout = namedMemo("MEMOlayout");
    auto *body = new QVBoxLayout;
    body->addWidget(GRIDbalh, 1);
    body->addWidget(group(QStringLiteral("Beschrijving Layout"), MEMOlayout));
    return headedPage(QStringLiteral("Stap 2 : Kies de gewenste Layout"), body);
}

// Builds step 3 with the tree of available periods on the left, the chosen ones in their order on
// the right, and the buttons that work on the chosen list. It makes its own heading instead of
// using headedPage, because LayoutGekozen rewrites that text.
QWidget *TKSB2500Form::BuildPeriodStep()
{
    LBLPeriodes = new QLabel(QStringLiteral("Stap 3 : Selecteer ... periodes"));
    LBLPeriodes->setObjectName(QStringLiteral("LBLPeriodes"));
    LBLPeriodes->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    TVperiodes = new QTreeWidget;
    TVperiodes->setObjectName(QStringLiteral("TVperiodes"));
    TVperiodes->setHeaderHidden(true);
    LBSelectiePeriodes = new QListWidget;
    LBSelectiePeriodes->setObjectName(QStringLiteral("LBSelectiePeriodes"));
    BTNup = textButton("BTNup", QStringLiteral("^"));
    BTNdown = textButton("BTNdown", QStringLiteral("v"));
    BTNMulti = textButton("BTNMulti", QStringLiteral("*"));
    BTNDelete = textButton("BTNDelete", QStringLiteral("-"));
    BTNAdd = textButton("BTNAdd", QStringLiteral("+"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BTNup, BTNdown, BTNMulti, BTNDelete, BTNAdd}) {
        b->setFixedWidth(36);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(TVperiodes, 1);
    row->addWidget(LBSelectiePeriodes, 1);
    row->addLayout(buttons);
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->addWidget(LBLPeriodes);
    l->addLayout(row, 1);
    return w;
}

// Builds step 4. MaakAanvraag sends the positions chosen in CBhoofding, CBoutput and CBstatus as
// numbers, so inserting or reordering entries in these lists changes what is requested.
QWidget *TKSB2500Form::BuildDetailStep()
{
    EDTitel = lineEdit("EDTitel");
    EDToestand = lineEdit("EDToestand");
    EDdatum = lineEdit("EDdatum");
    CBhoofding = NamedCombo("CBhoofding", {QStringLiteral("Balans opmaken zonder hoofding"), QStringLiteral("Balans opmaken met Hoofding")});
    CBhoofding->setCurrentIndex(1);
    CBoutput = NamedCombo("CBoutput", {QStringLiteral("PDF"), QStringLiteral("XML")});
    auto *basis = new QGroupBox(QStringLiteral("Basisgegevens"));
    auto *bl = new QGridLayout(basis);
    const std::pair<const char *, QWidget *> basisRows[] = {{"Titel :", EDTitel},       {"Toestand op :", EDToestand},
                                                           {"Datum :", EDdatum},       {"Hoofding : ", CBhoofding},
                                                           {"Output : ", CBoutput}};
    int r = 0;
    for (const auto &[label, w] : basisRows) {
        bl->addWidget(new QLabel(QString::fromUtf8(label)), r, 0);
        bl->addWidget(w, r++, 1);
    }
    CBstatus = NamedCombo("CBstatus", {QStringLiteral("Definitief geboekte documenten"), QStringLiteral("Alle documenten"),
                                       QStringLiteral("Voorlopig geboekte documenten")});
    CBmunt = NamedCombo("CBmunt", {});
    EDkoers = lineEdit("EDkoers");
    auto *rate = new QDoubleValidator(0, 1e9, 8, EDkoers);
    // The C locale makes the validator expect a decimal point, which matches the text
    // QString::number puts in the field in MuntGekozen; both use eight decimals.
    rate->setLocale(QLocale::c());
    EDkoers->setValidator(rate);
    LBLkoers = new QLabel(QStringLiteral("Koers :"));
    CBtaal = NamedCombo("CBtaal", {});
    CBbj = NamedCombo("CBbj", {});
    CHbeknopt = NamedCheck("CHbeknopt", QStringLiteral("Beknopte weergave"));
    CHtoelichting = NamedCheck("CHtoelichting", QStringLiteral("Subtotaal Toelichting weergeven"));
    CHcodes = NamedCheck("CHcodes", QStringLiteral("Subtotaal Codes weergeven"));
    auto *docs = new QGroupBox(QStringLiteral("Documenten"));
    auto *dl = new QGridLayout(docs);
    dl->addWidget(new QLabel(QStringLiteral("Status Documenten :")), 0, 0);
    dl->addWidget(CBstatus, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("Munt :")), 1, 0);
    dl->addWidget(CBmunt, 1, 1);
    dl->addWidget(LBLkoers, 2, 0);
    dl->addWidget(EDkoers, 2, 1);
    dl->addWidget(new QLabel(QStringLiteral("Taal :")), 3, 0);
    dl->addWidget(CBtaal, 3, 1);
    dl->addWidget(new QLabel(QStringLiteral("Oms. v.d. Rekeningen :")), 4, 0);
    dl->addWidget(CBbj, 4, 1);
    dl->addWidget(CHbeknopt, 5, 0, 1, 2);
    dl->addWidget(CHtoelichting, 6, 0, 1, 2);
    dl->addWidget(CHcodes, 7, 0, 1, 2);
    CHpercentage = NamedCheck("CHpercentage", QStringLiteral("Percentage weergeven"));
    CHverschil = NamedCheck("CHverschil", QStringLiteral("Verschil weergeven"));
    // Kept as a member because ZetPeriodeKnoppen enables the box only while exactly two periods
    // are chosen.
    GBverschil = new QGroupBox(QStringLiteral("Verschil tussen 2 periodes"));
    GBverschil->setObjectName(QStringLiteral("GBverschil"));
    auto *vl = new QVBoxLayout(GBverschil);
    vl->addWidget(CHpercentage);
    vl->addWidget(CHverschil);
    CHcumul = NamedCheck("CHcumul", QStringLiteral("Periodes Optellen (Cumuleren)"));
    RBstartEerste = new QRadioButton(QStringLiteral("Eerste periode laten beginnen bij de start van het boekjaar"));
    RBstartEerste->setObjectName(QStringLiteral("RBstartEerste"));
    RBstartAlle = new QRadioButton(QStringLiteral("Alle periodes laten beginnen bij de start van hun boekjaar"));
    RBstartAlle->setObjectName(QStringLiteral("RBstartAlle"));
    // Neither start option need be chosen: a second click on the chosen one clears it.
    for (QRadioButton *rb : {RBstartEerste, RBstartAlle})
        rb->setAutoExclusive(false);
    // With auto-exclusion off, these two handlers keep at most one option chosen. Each acts only
    // on being switched on, so clearing the other one does not bounce back and clear the one just
    // clicked.
    connect(RBstartEerste, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RBstartAlle->setChecked(false);
    });
    connect(RBstartAlle, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RBstartEerste->setChecked(false);
    });
    auto *options = new QGroupBox(QStringLiteral("Periode opties"));
    auto *ol = new QVBoxLayout(options);
    for (QWidget *w : std::initializer_list<QWidget *>{CHcumul, RBstartEerste, RBstartAlle})
        ol->addWidget(w);
    auto *body = new QGridLayout;
    body->addWidget(basis, 0, 0);
    body->addWidget(docs, 0, 1, 2, 1);
    body->addWidget(GBverschil, 1, 0);
    body->addWidget(options, 2, 0, 1, 2);
    body->setRowStretch(3, 1);
    return headedPage(QStringLiteral("Details"), body);
}

// Builds step 5. The tree stays empty here; BouwDagboeken fills it from the journal table of the
// current year.
QWidget *TKSB2500Form::BuildJournalStep()
{
    TVdagb = new QTreeWidget;
    TVdagb->setObjectName(QStringLiteral("TVdagb"));
    TVdagb->setHeaderHidden(true);
    BTNgeendagb = textButton("BTNgeendagb", QStringLiteral("Verwijder alle dagboeken"));
    BTNalledagb = textButton("BTNalledagb", QStringLiteral("Selecteer alle dagboeken"));
    auto *body = new QVBoxLayout;
    body->addWidget(TVdagb, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(BTNgeendagb);
    row->addWidget(BTNalledagb);
    row->addStretch();
    body->addLayout(row);
    return headedPage(QStringLiteral("Selecteer de dagboeken  die moeten worden gebruikt in de balans."), body);
}

// Wires the widgets, so it must run after all pages and step buttons exist and before the lists
// are first read.
void TKSB2500Form::ConnectActions()
{
    // Wraps an action in a slot that reports an exception to the user, since one must not escape
    // into Qt's event loop. The action is captured by value because the slot outlives this method.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    const std::pair<QPushButton *, int> steps[] = {{BTNstap1, 1}, {BTNstap2, 2}, {BTNstap3, 3}, {BTNstap4, 4}, {BTNstap5, 5}};
    // The init-capture n = n copies the step number into the slot; a plain capture of a structured
    // binding is not valid before C++20.
    for (const auto &[b, n] : steps)
        connect(b, &QPushButton::clicked, this, guarded([this, n = n] { GaNaarStap(n); }));
    // Closes only on true. After a warning, an error or a refusal by the queue the window stays
    // open with its choices.
    connect(BTNstap6, &QPushButton::clicked, this, guarded([this] {
                if (BalansOpmaken())
                    close();
            }));
    connect(CBtype, &QComboBox::currentIndexChanged, this, guarded([this] { LeesStructuren(); }));
    followGrid(GRIDbalsh, CDSbalsh, [this] { StructuurGekozen(); });
    followGrid(GRIDbalh, CDSbalh, [this] { LayoutGekozen(); });
    // StructuurGekozen runs first so that Structuur belongs to the row just double-clicked before
    // it is tested. With no row or number 0 the form stays on step 1.
    connect(GRIDbalsh, &QTableView::doubleClicked, this, guarded([this] {
                StructuurGekozen();
                if (Structuur != 0)
                    GaNaarStap(2);
            }));
    connect(GRIDbalh, &QTableView::doubleClicked, this, guarded([this] {
                if (BTNstap3->isEnabled() || (hasRow(CDSbalh) && fieldInt(CDSbalh, "nr") > 0))
                    GaNaarStap(3);
            }));
    // itemChanged also fires when code sets a check state, so both tick handlers are re-entered
    // from their own changes and from filling the trees. They test m_ticking first for that
    // reason.
    connect(TVperiodes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { PeriodeAangevinkt(item); });
    connect(TVdagb, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { DagboekAangevinkt(item); });
    connect(BTNAdd, &QPushButton::clicked, this, guarded([this] { EigenPeriode(); }));
    connect(BTNMulti, &QPushButton::clicked, this, guarded([this] { SamengesteldePeriode(); }));
    connect(BTNDelete, &QPushButton::clicked, this, guarded([this] { VerwijderPeriode(); }));
    // A double click makes the row current before this runs, so VerwijderPeriode removes the row
    // that was clicked.
    connect(LBSelectiePeriodes, &QListWidget::itemDoubleClicked, this, guarded([this] { VerwijderPeriode(); }));
    connect(BTNup, &QPushButton::clicked, this, guarded([this] { VerschuifPeriode(-1); }));
    connect(BTNdown, &QPushButton::clicked, this, guarded([this] { VerschuifPeriode(1); }));
    connect(LBSelectiePeriodes, &QListWidget::currentRowChanged, this, [this] { ZetLijstKnoppen(); });
    const auto tickAll = [this](bool on) {
        for (int i = 0; i < TVdagb->topLevelItemCount(); ++i)
            TVdagb->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    connect(BTNalledagb, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(BTNgeendagb, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(CBmunt, &QComboBox::currentIndexChanged, this, [this] { MuntGekozen(); });
}

// Fills CDSperiodes and rebuilds the tree, with one group per BJ. It also runs on F5. The tree and
// the chosen list are touched only after a successful read, so after a failed one the earlier
// choices remain.
void TKSB2500Form::LeesPeriodes()
{
    CDSperiodes.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    try {
        const double end2050 = ksb::rtl::dateToDateTime(QDate(2050, 12, 31));
        auto sets = proxy->B_Periodes_Get(-1, 0, end2050, QStringLiteral("%"), r);
        if (!r || !r->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("QRY"))) {
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de Periodes niet inlezen"), r.get(), this);
            return;
        }
        CDSperiodes.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : .\r\r") + QString::fromUtf8(e.what()), this);
        return;
    }
    // The list keeps own periods; tree periods leave it with the tree they belong to.
    for (int row = int(m_entries.size()) - 1; row >= 0; --row)
        if (!m_entries[row].own)
            RemoveEntry(row);
    // Set after the RemoveEntry calls, because RemoveEntry leaves the flag false when it has
    // unticked an item. Those calls must in turn precede clear(), which deletes the tree items the
    // entries point to.
    m_ticking = true;
    TVperiodes->clear();
    try {
        QTreeWidgetItem *groupItem = nullptr;
        int currentBJ = 0;
        bool first = true;
        // Walks from the last record to the first, so the tree shows the reverse of the order in
        // the data set.
        for (CDSperiodes.Last(); !CDSperiodes.Bof() && CDSperiodes.RecNo() > 0; CDSperiodes.Prior()) {
            const int bj = fieldInt(CDSperiodes, "BJ");
            // A group starts whenever BJ differs from the previous row, so rows of one year must
            // be adjacent. The first flag covers a data set whose first visited row has BJ 0,
            // which equals the starting value of currentBJ and would otherwise get no group.
            if (first || bj != currentBJ) {
                first = false;
                currentBJ = bj;
                if (bj == -1) {
                    // A plain item, not a TTVIPeriode, since these loose periods have no common
                    // dates. PeriodeAangevinkt recognises the group by that type and passes its
                    // tick on to the children.
                    groupItem = new QTreeWidgetItem(TVperiodes, {QStringLiteral("Andere Periodes")});
                } else {
                    // A year group is itself a period that can be chosen, running from bjVan to
                    // bjtot. It passes -1 where the periods below pass their NR.
                    groupItem = new TTVIPeriode(fieldText(CDSperiodes, "BJoms").trimmed(),
                                                ksb::session::fieldDate(CDSperiodes, "bjVan"),
                                                ksb::session::fieldDate(CDSperiodes, "bjtot"), -1, bj, false);
                    TVperiodes->addTopLevelItem(groupItem);
                }
                groupItem->setCheckState(0, Qt::Unchecked);
                // Must come after the item has been put in the tree, because setExpanded does
                // nothing on an item without one. Only the group of the current year opens.
                groupItem->setExpanded(bj == ClientVar::BJnr);
            }
            auto *item = new TTVIPeriode(fieldText(CDSperiodes, "OMS").trimmed(), ksb::session::fieldDate(CDSperiodes, "Van"),
                                         ksb::session::fieldDate(CDSperiodes, "Tot"), fieldInt(CDSperiodes, "NR"), bj, false,
                                         groupItem);
            item->setCheckState(0, Qt::Unchecked);
            // Stops on the first record itself, so ending the loop does not depend on what Prior
            // does there.
            if (CDSperiodes.RecNo() == 1)
                break;
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("Fout bij het aannmaken TreeVieuw: Periodes\r\r") + QString::fromUtf8(e.what()), this);
    }
    // Stands after the catch so that a failure halfway does not leave the flag set, which would
    // make the form ignore later ticks.
    m_ticking = false;
    ZetPeriodeKnoppen();
}

// Reads the layouts for step 2. Unlike LeesPeriodes it catches nothing itself; exceptions go to
// the guard around the call in the constructor.
void TKSB2500Form::LeesLayouts()
{
    CDSbalh.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    auto sets = proxy->B_BALH_GET(QStringLiteral("%"), 1, 0, r);
    if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("QRY")))
        CDSbalh.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
    else
        MsgErrorEx(1, {}, QString(), r.get(), this);
    // Also runs after a failed read, when CDSbalh has been closed, so that the grid follows the
    // data set in that case too.
    showCurrent(GRIDbalh, CDSbalh);
}

// Reads the structures of the type chosen in CBtype; runs at the start and again whenever the
// filter changes.
void TKSB2500Form::LeesStructuren()
{
    // The old choice is dropped before reading, so a return without a server connection cannot
    // leave step 2 open for a structure that is no longer listed.
    BTNstap2->setEnabled(false);
    Structuur = 0;
    CDSbalsh.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    auto sets = proxy->B_BALSH_GET(QStringLiteral("%"), 1, 0, CBtype->currentIndex(), false, r);
    if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("QRY")))
        CDSbalsh.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
    else
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de Structuren niet inlezen."), r.get(), this);
    showCurrent(GRIDbalsh, CDSbalsh);
    // Called directly so that title, description and step 2 match the new current row, or are
    // cleared when the filter yields none.
    StructuurGekozen();
}

// Builds the journal tree with everything ticked and fills Dagboeken to match. The table name
// holds the year number in four digits: year 7 opens BJ0007dagb.
void TKSB2500Form::BouwDagboeken()
{
    Dagboeken.clear();
    m_ticking = true;
    TVdagb->clear();
    // Sorting on soortdoc first is required: a new group starts at each change of kind, so
    // unsorted rows would give the same kind several groups.
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("BJ%1dagb").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                                QString(), QStringLiteral("soortdoc,dagb"), -1, -1)) {
        TFDMemTable &t = m_dm->aTBL;
        // The total that MaakAanvraag compares with the number of chosen journals to see whether
        // the selection is a partial one.
        AantalDagboeken = t.RecordCount();
        QTreeWidgetItem *groupItem = nullptr;
        QString kind;
        for (t.First(); !t.Eof(); t.Next()) {
            const QString soort = fieldText(t, "soortdoc").trimmed();
            // Testing groupItem covers a first row with an empty soortdoc, which equals the
            // initial kind and would otherwise be left without a parent.
            if (!groupItem || soort != kind) {
                kind = soort;
                QString title = soort;
                for (const auto &g : kJournalGroups)
                    if (soort == QLatin1String(g[0]))
                        title = QString::fromUtf8(g[1]);
                auto *g = new TKSBDagboekTVI(TVdagb, {title});
                g->Level = 0;
                g->Oms = title;
                g->SoortDoc = soort;
                g->setCheckState(0, Qt::Checked);
                groupItem = g;
            }
            auto *item = new TKSBDagboekTVI(groupItem);
            item->Level = 1;
            item->SoortDoc = soort;
            item->Dagb = fieldText(t, "dagb").trimmed();
            item->Oms = fieldText(t, "oms").trimmed();
            item->Munt = fieldText(t, "munt").trimmed();
            item->IsDefault = fieldText(t, "isdefault").trimmed();
            item->DType = fieldInt(t, "dtype");
            item->setCheckState(0, Qt::Checked);
            // Added by hand, because DagboekAangevinkt ignores the tick set above while m_ticking
            // is on.
            Dagboeken.push_back(std::make_unique<TDagboek>(item->SoortDoc, item->Dagb, item->Oms));
        }
    }
    TVdagb->expandAll();
    m_ticking = false;
}

// Takes over the current structure row, or clears the choice when there is none. Structuur 0
// stands for no choice and keeps step 2 closed.
void TKSB2500Form::StructuurGekozen()
{
    if (!hasRow(CDSbalsh)) {
        Structuur = 0;
        MEMOstructuur->clear();
        BTNstap2->setEnabled(false);
        return;
    }
    // Replaces whatever is in the title field, so a title typed in step 4 is lost when a structure
    // is chosen again in step 1.
    EDTitel->setText(fieldText(CDSbalsh, "TITEL").trimmed());
    Structuur = fieldInt(CDSbalsh, "NR");
    MEMOstructuur->setPlainText(fieldText(CDSbalsh, "COMM"));
    BTNstap2->setEnabled(Structuur != 0);
}

// Turns the layout row into the allowed number of periods, trims the chosen list to it and presets
// the display options. Without a row the previous limits stay.
void TKSB2500Form::LayoutGekozen()
{
    if (!hasRow(CDSbalh))
        return;
    const int periodes = fieldInt(CDSbalh, "periodes");
    const int kind = fieldInt(CDSbalh, "btype");
    // With periodes 3, btype 0 allows 1 to 3 periods and btype 1 demands exactly 3. For another
    // btype the limits of the previous layout remain in force.
    if (kind == 0) {
        MinPeriodes = 1;
        MaxPeriodes = periodes;
    } else if (kind == 1) {
        MinPeriodes = MaxPeriodes = periodes;
    }
    // Keeps room for at least one period: btype 0 with periodes 0 gives the range 1 to 1.
    if (MaxPeriodes <= 0)
        MaxPeriodes = 1;
    MinPeriodes = std::min(MinPeriodes, MaxPeriodes);
    MEMOlayout->setPlainText(fieldText(CDSbalh, "comm"));
    // Drops from the end, so the periods chosen first survive: four chosen under a layout for two
    // lose the third and fourth. RemoveEntry also clears their ticks in the tree.
    while (int(m_entries.size()) > MaxPeriodes)
        RemoveEntry(int(m_entries.size()) - 1);
    if (kind == 0)
        LBLPeriodes->setText(QStringLiteral("Stap 3: Selecteer 1 tot %1 periodes").arg(MaxPeriodes));
    else if (kind == 1)
        LBLPeriodes->setText(QStringLiteral("Stap 3: Selecteer %1 periodes").arg(MaxPeriodes));
    ZetPeriodeKnoppen();
    // weergave is a bit set with one option per bit. The value 5 is 1 + 4, which ticks CHverschil
    // and CHtoelichting and clears the other two. Ticks the user set earlier in step 4 are
    // overwritten.
    const int weergave = fieldInt(CDSbalh, "weergave");
    CHverschil->setChecked(weergave & 1);
    CHpercentage->setChecked(weergave & 2);
    CHtoelichting->setChecked(weergave & 4);
    CHcodes->setChecked(weergave & 8);
    // The same condition as in GaNaarStap and ControleerStap; a change to what counts as a valid
    // layout belongs in all three.
    BTNstap3->setEnabled(!fieldText(CDSbalh, "soort").trimmed().isEmpty() && fieldInt(CDSbalh, "nr") > 0);
}

// Returns the row of a tree item in the chosen list, or -1. The item must not be null: own periods
// have a null item, so null would find the first of those.
int TKSB2500Form::EntryOf(const QTreeWidgetItem *item) const
{
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (m_entries[i].item == item)
            return i;
    return -1;
}

// Appends to m_entries and the list widget together, since the rest of the form uses one row
// number for both. It checks no limit and leaves the buttons alone; callers see to MaxPeriodes and
// call ZetPeriodeKnoppen.
void TKSB2500Form::AddEntry(PeriodEntry entry, const QString &text)
{
    m_entries.push_back(std::move(entry));
    LBSelectiePeriodes->addItem(text);
}

// Removes a row from both lists and unticks the tree item it came from, if any. Rows out of range
// are ignored.
void TKSB2500Form::RemoveEntry(int row)
{
    if (row < 0 || row >= int(m_entries.size()))
        return;
    // Copied out first, because erase destroys the entry. The item itself belongs to the tree and
    // lives on.
    TTVIPeriode *item = m_entries[row].item;
    m_entries.erase(m_entries.begin() + row);
    // takeItem hands the list item to the caller, hence the delete. It may also move the current
    // row and so call ZetLijstKnoppen, which then already counts the shortened m_entries.
    delete LBSelectiePeriodes->takeItem(row);
    if (item) {
        // Afterwards the flag is false whatever it was before, so a caller that needs it on has to
        // set it after this call.
        m_ticking = true;
        item->setCheckState(0, Qt::Unchecked);
        m_ticking = false;
    }
    ZetPeriodeKnoppen();
}

// Keeps the chosen list in step with the period tree: a tick adds an entry, clearing it removes
// the entry, and a tick beyond MaxPeriodes is taken back.
void TKSB2500Form::PeriodeAangevinkt(QTreeWidgetItem *item)
{
    if (m_ticking)
        return;
    auto *periode = dynamic_cast<TTVIPeriode *>(item);
    if (!periode) { // "Andere Periodes": its tick goes to all its periods
        // m_ticking stays off here on purpose: each child's change re-enters this method and is
        // handled as a single tick. With room for two periods and five unticked children, the
        // first two are added and the other three unticked again.
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, item->checkState(0));
        return;
    }
    const int at = EntryOf(periode);
    if (!ticked(periode)) {
        if (at >= 0)
            RemoveEntry(at);
        return;
    }
    // The period is already in the list, for instance when itemChanged fired for something other
    // than the tick. Going on would add it twice.
    if (at >= 0)
        return;
    if (int(m_entries.size()) >= MaxPeriodes) {
        // The flag keeps the handler from treating this correction as a click by the user.
        m_ticking = true;
        periode->setCheckState(0, Qt::Unchecked);
        m_ticking = false;
        return;
    }
    QString text = periode->Periode->Titel.trimmed();
    // A period within a group gets the group's name behind it, so equal titles from different
    // years can be told apart: "Januari" under "2023" becomes "Januari (2023)". Year groups carry
    // Nr -1 and keep their bare title.
    if (periode->Periode->Nr != -1 && periode->parent())
        text = periode->Periode->Titel + QStringLiteral(" (") + periode->parent()->text(0) + u')';
    // Only the pointer to the tree item is stored; the tree remains its owner, which is why
    // LeesPeriodes removes such entries before clearing it.
    AddEntry({periode, nullptr}, text);
    ZetPeriodeKnoppen();
}

// Asks for two dates and adds them as a period owned by its entry, with no tree item behind it.
// Cancelling adds nothing.
void TKSB2500Form::EigenPeriode()
{
    TEditParamsForm dialog(this, QStringLiteral("Nieuwe Periode Toevoegen"));
    const QString g = QStringLiteral("main");
    dialog.CreateGroup(g, QString());
    const TDateTime today = ksb::rtl::dateToDateTime(QDate::currentDate());
    dialog.AddDateParam(g, QStringLiteral("van"), QStringLiteral("Van :"), 120, today);
    dialog.AddDateParam(g, QStringLiteral("tot"), QStringLiteral("Tot :"), 120, today);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    auto p = ksb::datasnap::makeRecord<TPeriode>();
    p->BeginDat = dialog.GetValue(g, QStringLiteral("van")).AsDateTime();
    p->EindDat = dialog.GetValue(g, QStringLiteral("tot")).AsDateTime();
    // Nr and BJ -1 mark a period without a number or accounting year; the tree uses BJ -1 for its
    // loose periods too.
    p->Nr = -1;
    p->BJ = -1;
    p->Titel = p->ToString();
    // Copied before p is moved into the entry. Reading p->Titel within the AddEntry call could
    // come after the move, when p is empty.
    const QString text = p->Titel;
    AddEntry({nullptr, std::move(p)}, text);
    ZetPeriodeKnoppen();
}

// Adds a period put together in the TKSB9150bForm dialog. Like a period typed by hand, it belongs
// to its entry and survives a reload of the tree.
void TKSB2500Form::SamengesteldePeriode()
{
    TKSB9150bForm dialog(m_dm, nullptr);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    auto p = ksb::datasnap::makeRecord<TPeriode>();
    // Copied into a record of its own, because the dialog is a local object and is gone when this
    // method returns.
    p->Assign(*dialog.Periode());
    const QString text = p->Titel;
    AddEntry({nullptr, std::move(p)}, text);
    ZetPeriodeKnoppen();
}

void TKSB2500Form::VerwijderPeriode()
{
    if (m_entries.empty())
        return;
    int row = LBSelectiePeriodes->currentRow();
    // Without a current row the last period is removed, so the button works even when nothing is
    // selected in the list.
    if (row < 0 || row >= int(m_entries.size()))
        row = int(m_entries.size()) - 1;
    RemoveEntry(row);
    // The next period has moved up into the freed row and becomes current, so repeated clicks
    // remove consecutive periods. After removing the last row there is nothing at this index to
    // select.
    if (row < LBSelectiePeriodes->count())
        LBSelectiePeriodes->setCurrentRow(row);
    ZetLijstKnoppen();
}

// Moves the current period by pDelta, -1 up or 1 down, and does nothing beyond either end. The
// order matters for the result, as MaakAanvraag adds the periods to the request in list order.
void TKSB2500Form::VerschuifPeriode(int pDelta)
{
    const int row = LBSelectiePeriodes->currentRow();
    const int to = row + pDelta;
    if (row < 0 || to < 0 || to >= int(m_entries.size()))
        return;
    // Swapping equals the take and insert below only for neighbouring rows. A delta larger than 1
    // would put m_entries and the list widget out of step.
    std::swap(m_entries[row], m_entries[to]);
    QListWidgetItem *moved = LBSelectiePeriodes->takeItem(row);
    LBSelectiePeriodes->insertItem(to, moved);
    LBSelectiePeriodes->setCurrentRow(to);
    // Repeated at the end because taking the item out may already have triggered a refresh with a
    // temporary current row.
    ZetLijstKnoppen();
}

// Counts m_entries and not the widget's rows, which are briefly one short while an item is being
// moved.
void TKSB2500Form::ZetLijstKnoppen()
{
    const int row = LBSelectiePeriodes->currentRow();
    const int n = int(m_entries.size());
    BTNup->setEnabled(row > 0);
    BTNdown->setEnabled(row >= 0 && row < n - 1);
    BTNDelete->setEnabled(n > 0);
}

// Call after any change to the chosen periods or their limits. Steps 4, 5 and 6 open only when the
// count fits: with limits 1 to 3, none or four periods keep them closed.
void TKSB2500Form::ZetPeriodeKnoppen()
{
    const int n = int(m_entries.size());
    const bool enough = MinPeriodes <= n && n <= MaxPeriodes;
    for (QPushButton *b : {BTNstap6, BTNstap5, BTNstap4})
        b->setEnabled(enough);
    GBverschil->setEnabled(n == 2);
    // The add buttons are the only brake on own and combined periods, since EigenPeriode and
    // SamengesteldePeriode do not test the limit themselves.
    BTNAdd->setEnabled(n < MaxPeriodes);
    BTNMulti->setEnabled(n < MaxPeriodes);
    ZetLijstKnoppen();
}

// Counts the list rather than the ticks in the tree, so the answer depends on DagboekAangevinkt
// keeping Dagboeken up to date.
int TKSB2500Form::AangevinkteDagboeken() const
{
    return int(Dagboeken.size());
}

// Keeps Dagboeken in step with the tree. A change on a kind goes to its journals, whose own
// itemChanged then brings each of them back here to be added or removed.
void TKSB2500Form::DagboekAangevinkt(QTreeWidgetItem *item)
{
    if (m_ticking)
        return;
    auto *journal = dynamic_cast<TKSBDagboekTVI *>(item);
    if (!journal)
        return;
    if (journal->Level == 0) {
        for (int i = 0; i < journal->childCount(); ++i)
            journal->child(i)->setCheckState(0, journal->checkState(0));
        return;
    }
    // Kind and code together identify a journal, so the same code under two kinds counts as two
    // journals. Afk in TDagboek is compared with Dagb of the tree item.
    const auto same = [journal](const std::unique_ptr<TDagboek> &d) {
        return d->SoortDoc == journal->SoortDoc && d->Afk == journal->Dagb;
    };
    const auto it = std::find_if(Dagboeken.begin(), Dagboeken.end(), same);
    if (journal->checkState(0) == Qt::Checked) {
        // A journal ticked again goes to the end, so after some clicking the order of Dagboeken
        // can differ from the tree.
        if (it == Dagboeken.end())
            Dagboeken.push_back(std::make_unique<TDagboek>(journal->SoortDoc, journal->Dagb, journal->Oms));
    } else if (it != Dagboeken.end()) {
        Dagboeken.erase(it);
    }
}

// Sets abbreviation, rate and decimals for the chosen currency. The default currency needs no
// rate: its field is hidden and set to 1. Another currency shows the field with the rate from
// CDSmu.
void TKSB2500Form::MuntGekozen()
{
    const int at = CBmunt->currentIndex();
    // value() returns an empty string for an index outside the list, so having no current
    // currency, index -1, does no harm.
    SelectedMuntAfk = SLmunt.value(at);
    if (SelectedMuntAfk != ClientVar::DefaultMunt && m_dm) {
        LBLkoers->show();
        EDkoers->show();
        TFDMemTable &mu = m_dm->CDSmu;
        int found = 0;
        double koers = 0;
        int dec = SelectedMuntDec;
        if (mu.Active())
            for (mu.First(); !mu.Eof(); mu.Next())
                if (fieldText(mu, "afk").trimmed() == SelectedMuntAfk) {
                    ++found;
                    koers = fieldNumber(mu, "koers");
                    dec = fieldInt(mu, "muntdec");
                }
        // Only a single match is used. When the abbreviation occurs twice or not at all, the rate
        // field and the decimals keep what they had.
        if (found == 1) {
            EDkoers->setText(QString::number(koers, 'f', 8));
            SelectedMuntDec = dec;
        }
    } else {
        EDkoers->setText(QStringLiteral("1"));
        LBLkoers->hide();
        EDkoers->hide();
        SelectedMuntDec = ClientVar::DefaultDec;
    }
}

// Shows a step, moves the focus to its main control and updates what depends on leaving or
// entering a step.
void TKSB2500Form::GaNaarStap(int pStap)
{
    // Lets the F7 and F8 keys simply subtract or add 1: from step 1 back gives 0 and from step 5
    // on gives 6, and both are ignored.
    if (pStap < 1 || pStap > 5)
        return;
    QPushButton *buttons[] = {BTNstap1, BTNstap2, BTNstap3, BTNstap4, BTNstap5};
    // The step buttons are checkable but not exclusive, so a click on the current one would switch
    // it off. Clearing all five and checking one below keeps exactly one down.
    for (QPushButton *b : buttons)
        b->setChecked(false);
    // The labels change on leaving a step, so they show the structure or layout that was current
    // at that moment and not each row passed over in the grid.
    if (Stap == 1 && pStap != 1 && hasRow(CDSbalsh))
        LBLstructuur->setText(QStringLiteral("1. ") + fieldText(CDSbalsh, "TITEL").trimmed());
    if (Stap == 2 && pStap != 2 && hasRow(CDSbalh)) {
        LBLlayout->setText(QStringLiteral("2. ") + fieldText(CDSbalh, "oms").trimmed());
        Layout = fieldInt(CDSbalh, "nr");
    }
    if (pStap == 2)
        BTNstap3->setEnabled(hasRow(CDSbalh) && !fieldText(CDSbalh, "soort").trimmed().isEmpty() &&
                             fieldInt(CDSbalh, "nr") > 0);
    if (pStap == 3)
        ZetPeriodeKnoppen();
    Stap = pStap;
    PCstappen->setCurrentIndex(pStap - 1);
    // In step order, like the pages and buttons, as all three are indexed with pStap - 1.
    QWidget *focus[] = {GRIDbalsh, GRIDbalh, TVperiodes, EDTitel, TVdagb};
    focus[pStap - 1]->setFocus();
    buttons[pStap - 1]->setChecked(true);
    // A difference or percentage compares two periods, so three chosen periods, or a layout that
    // allows only one, clear both options, including those preset by the layout.
    if (pStap == 4 && (m_entries.size() > 2 || MaxPeriodes == 1)) {
        CHverschil->setChecked(false);
        CHpercentage->setChecked(false);
    }
}

// Checks the step now on screen and not the whole form; false means the user has had a warning.
// MaakAanvraag tests periods and journals again when it builds the request.
bool TKSB2500Form::ControleerStap()
{
    const auto warn = [this](const QString &text) {
        MsgWarning(0, {}, text, this);
        return false;
    };
    switch (Stap) {
    case 1:
        if (!hasRow(CDSbalsh) || fieldText(CDSbalsh, "SOORT").trimmed().isEmpty() || fieldInt(CDSbalsh, "NR") <= 0)
            return warn(QStringLiteral("Gelieve een Structuur te selecteren!"));
        break;
    case 2:
        if (!hasRow(CDSbalh) || fieldText(CDSbalh, "soort").trimmed().isEmpty() || fieldInt(CDSbalh, "nr") <= 0)
            return warn(QStringLiteral("Gelieve een Layout te selecteren!"));
        break;
    case 3:
        if (m_entries.empty())
            return warn(QStringLiteral("Nog geen periodes geselecteerd!"));
        if (int(m_entries.size()) < MinPeriodes)
            return warn(QStringLiteral("Gelieve %1 periodes te selecteren").arg(MinPeriodes));
        break;
    case 5:
        if (Dagboeken.empty())
            return warn(QStringLiteral("Nog geen dagboeken geselecteerd!"));
        break;
    case 4: {
        // For the default currency MuntGekozen has put 1 in the hidden field, so this test can
        // only stop a currency with a rate to fill in.
        const double koers = ksb::ui::typedAmount(EDkoers);
        if (koers <= 0)
            return warn(QStringLiteral("Geen geldige koers : ") + ksb::rtl::FormatFloat(QStringLiteral("#.##0.#!"), koers));
        break;
    }
    default: break;
    }
    return true;
}

// Copies the form's state into a new request, or shows a message and returns null when periods or
// journals are missing. Periods and journals are copied, not moved, so the form can try again
// after a refusal.
std::unique_ptr<TRBalans> TKSB2500Form::MaakAanvraag()
{
    auto req = ksb::datasnap::makeRecord<TRBalans>();
    for (const PeriodEntry &e : m_entries) {
        auto copy = ksb::datasnap::makeRecord<TPeriode>();
        copy->Assign(e.periode());
        req->AddPeriode(std::move(copy));
    }
    if (req->PeriodeCount() == 0) {
        MsgError(0, {}, QStringLiteral("Geen Periode geselecteerd"), this);
        return nullptr;
    }
    // The selection is filled only when it differs from the full set. With 12 journals and 12
    // ticked the list stays empty, with 11 ticked those 11 are sent, and with none ticked no
    // request is made.
    if (AantalDagboeken != AangevinkteDagboeken()) {
        if (Dagboeken.empty()) {
            MsgError(0, {}, QStringLiteral("Geen Dagboeken geselecteerd"), this);
            return nullptr;
        }
        for (const auto &d : Dagboeken) {
            auto copy = ksb::datasnap::makeRecord<TDagboek>();
            copy->Assign(*d);
            req->DagboekenSelectie->Add(std::move(copy));
        }
    }
    req->RNr = 2500;
    req->RType = CBoutput->currentIndex();
    req->RSoort = 0;
    req->RNaam = EDTitel->text();
    req->RDatum = EDdatum->text();
    req->RToestand = EDToestand->text();
    req->RDossierOms = ClientVar::DossierNaam;
    if (hasRow(CDSbalsh)) {
        req->StructSoort = fieldText(CDSbalsh, "SOORT").trimmed();
        req->StructNr = fieldInt(CDSbalsh, "NR");
        req->StructType = fieldText(CDSbalsh, "BTYPE").trimmed();
        req->StructVersie = fieldText(CDSbalsh, "OMS").trimmed();
    }
    req->BalMunt = SelectedMuntAfk;
    req->BalDec = SelectedMuntDec;
    // Appends as many zeros as the currency has decimals: 2 gives "#,##0.00" and 0 gives "#,##0"
    // without a point.
    req->BalFormat = QStringLiteral("#,##0") + (SelectedMuntDec > 0 ? QStringLiteral(".") + QString(SelectedMuntDec, u'0') : QString());
    // For the default currency the rate is fixed at 1.0 without reading the field.
    req->BalKoers = SelectedMuntAfk != ClientVar::DefaultMunt ? ksb::ui::typedAmount(EDkoers) : 1.0;
    req->BalStatus = CBstatus->currentIndex();
    if (hasRow(CDSbalh)) {
        req->LayoutSoort = fieldText(CDSbalh, "soort");
        req->LayoutType = fieldInt(CDSbalh, "btype");
        req->LayoutNr = fieldInt(CDSbalh, "nr");
        req->LayoutOms = fieldText(CDSbalh, "oms").trimmed();
    }
    req->LayoutHoofding = CBhoofding->currentIndex();
    // The language number is the position in CBtaal plus 100, so the first language is sent as 100
    // and the third as 102. The order of SLtaal therefore counts.
    req->Taal = CBtaal->currentIndex() + 100;
    req->TaalOms = CBtaal->currentText();
    // Four digits with leading zeros, as in the journal table name: 12 becomes "0012". With no
    // year chosen the item data is invalid, toInt gives 0 and "0000" is sent.
    req->BJRef = QStringLiteral("%1").arg(CBbj->currentData().toInt(), 4, 10, QLatin1Char('0'));
    req->BJOms = CBbj->currentText();
    req->Percentages = CHpercentage->isChecked();
    req->Verschil = CHverschil->isChecked();
    req->Toelichting = CHtoelichting->isChecked();
    req->Codes = CHcodes->isChecked();
    req->Cumul = CHcumul->isChecked();
    // 0 stands for neither start option, 1 for the first period only and 2 for all periods.
    req->StartBeginBJ = RBstartEerste->isChecked() ? 1 : RBstartAlle->isChecked() ? 2 : 0;
    req->BeknopteWeergave = CHbeknopt->isChecked();
    return req;
}

// Returns true only when the job has been queued, which the caller takes as the sign to close the
// window. Exceptions are shown here and count as a failure.
bool TKSB2500Form::BalansOpmaken()
{
    if (!ControleerStap())
        return false;
    try {
        // The request remains owned here and is destroyed on return, so the pointer given to
        // AddBGMethod2 is valid only during that call.
        const auto req = MaakAanvraag();
        if (!req)
            return false;
        // A refused submission is shown by the job queue; the choices stay for another try.
        return m_dm && m_dm->BGJobs && m_dm->BGJobs->AddBGMethod2(req.get(), {}) >= 0;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Fout tijdens het aanmaken :\r\r") + QString::fromUtf8(e.what()), this);
        return false;
    }
}

// Escape closes, F5 reads the periods again, and F7 and F8 go one step back or on. After F5 the
// periods chosen from the tree are gone from the list, while own periods stay.
void TKSB2500Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            case Qt::Key_F5: LeesPeriodes(); break;
            case Qt::Key_F7: GaNaarStap(Stap - 1); break;
            case Qt::Key_F8: GaNaarStap(Stap + 1); break;
            default: break;
            }
        },
        this);
    // Still valid after close() above: WA_DeleteOnClose deletes the form later from the event
    // loop, not at once.
    QDialog::keyReleaseEvent(event);
}

// Entries from the tree only borrow their items, so clearing them deletes no tree item; those go
// with the tree itself.
void TKSB2500Form::closeEvent(QCloseEvent *event)
{
    // Own periods still in the list go with their entries.
    m_entries.clear();
    QDialog::closeEvent(event);
}
