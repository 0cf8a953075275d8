/*
 * Builds the address window and drives its list: searching, paging, keeping the grid and the
 * detail in step, and saving the geometry. BuildLayout creates and connects the widgets, after
 * which the constructor restores the geometry and fills the selection lists. RefreshList runs a
 * search: it works out the range of rows, LoadList asks the server, and ShowList fills CDSadr. A
 * move to another record passes through ListMoved, which restarts TMadr; when that timer runs out,
 * the current relation is read and the buttons are set.
 */
#include "ButtonGrid.h"
#include "DOS1000.h"
#include "RelationListModel.h"
#include "RelationText.h"

#include "DMForm.h"
#include "ReportFailure.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DataSource.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "QV5Controls.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this function at global scope. It
// registers the icons even when the resource sits in a static library, where the linker could
// otherwise drop it.
static void initRelationIcons()
{
    Q_INIT_RESOURCE(relations);
}

namespace {

template <class W>
W *withName(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *button(const char *name, const QString &text, const QString &icon = QString())
{
    auto *b = withName(new QPushButton(text), name);
    if (!icon.isEmpty())
        b->setIcon(QIcon(icon));
    return b;
}

QCheckBox *check(const char *name, const QString &text)
{
    return withName(new QCheckBox(text), name);
}

} // namespace

TDOS1000Form::TDOS1000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1000Form"));
    setWindowTitle(QStringLiteral("Adressen"));
    setWindowFlags(Qt::Window);
    BuildLayout();

    // Creation in the window's order: geometry, state, grid, hints, selection defaults.
    LoadWindowLayout();
    // Stays false while the lists and the tree are filled, because filling the tree can change its
    // current item and so call TreeChanged through the signal. It becomes true just before the
    // deliberate call below.
    isOpgestart = false;
    GeActiveerd = false;
    SoortPersoon = -1;
    CurrFrom = 1;
    CurrTo = 50;
    StyleDataGrid(GRIDadr, 1);
    BTNaddAdres->setToolTip(QStringLiteral("Toevoegen nieuwe Klant/Leverancier"));
    BTNwijzigadres->setToolTip(QStringLiteral("Wijzigen Klant/Leverancier"));
    BTNcontacts->setToolTip(QStringLiteral("Beheer Contactpersonen"));
    BTNparkl->setToolTip(QStringLiteral("Instellen Parameters van geselecteerde Klant/Leverancier"));
    BTNtoonmap->setToolTip(QStringLiteral("Adres van geselecteerde Klant/Leverancier weergeven op Google Maps"));
    Chcomlocked->setChecked(true);
    ChKSBlocked->setChecked(true);
    FOpstartParam = QStringLiteral("KL");
    CurrGroep = QStringLiteral("K");
    LoadSelectionLists();
    TCadr->setCurrentIndex(0);
    TCbot->setCurrentIndex(0);
    LoadGroupTree();
    isOpgestart = true;
    TreeChanged();
    Reset1000();

    ksb::ui::installEnterAsTab(this);
    // Enter in the search field searches; in the tag field it adds the tag.
    ksb::ui::keepEnter(EDsel);
    ksb::ui::keepEnter(CBtag);
}

TDOS1000Form::~TDOS1000Form()
{
    // The data source and the grid follow the list; detach them before it goes.
    disconnect(DSRadr, nullptr, this, nullptr);
    // DSRadr is a child of the window and is deleted only by the base destructor, after this body,
    // so it must not keep pointing at the list.
    DSRadr->SetDataSet(nullptr);
    GRIDadr->setModel(nullptr);
    // The model has no parent and setModel takes no ownership, so it is deleted here, once the
    // grid has let go of it.
    delete m_model;
}

// Creates the widgets first and connects them afterwards; the fields and buttons of the selection
// tabs, too, are wired here and not in their builders. All content sits in PanelScale, the widget
// that resizeEvent scales.
void TDOS1000Form::BuildLayout()
{
    initRelationIcons();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PanelScale = withName(new QWidget(this), "PanelScale");
    outer->addWidget(PanelScale);
    auto *main = new QVBoxLayout(PanelScale);
    main->setContentsMargins(4, 4, 4, 4);

    SPLAdr = withName(new QSplitter(Qt::Horizontal), "SPLAdr");
    TVgroepen = withName(new QTreeWidget, "TVgroepen");
    TVgroepen->setHeaderHidden(true);
    TVgroepen->setMinimumWidth(150);
    SPLAdr->addWidget(TVgroepen);

    LTGrid = withName(new QWidget, "LTGrid");
    auto *gridBox = new QVBoxLayout(LTGrid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    GRIDadr = withName(new QTableView, "GRIDadr");
    GRIDadr->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDadr->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDadr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDadr->verticalHeader()->hide();
    GRIDadr->setContextMenuPolicy(Qt::CustomContextMenu);
    gridBox->addWidget(GRIDadr, 1);
    auto *bar = new QHBoxLayout;
    BTNaddAdres = button("BTNaddAdres", QString(), QStringLiteral(":/relations/icons/add.svg"));
    BTNwijzigadres = button("BTNwijzigadres", QString(), QStringLiteral(":/relations/icons/edit.svg"));
    BTNcontacts = button("BTNcontacts", QString(), QStringLiteral(":/relations/icons/user-account.svg"));
    BTNparkl = button("BTNparkl", QString(), QStringLiteral(":/relations/icons/settings.svg"));
    BTNtoonmap = button("BTNtoonmap", QString(), QStringLiteral(":/relations/icons/location.svg"));
    BTNwijzigadres->setText(QStringLiteral("Wijzig"));
    BTNcontacts->setText(QStringLiteral("Contacten"));
    BTNparkl->setText(QStringLiteral("Parameters"));
    BTNtoonmap->setText(QStringLiteral("Kaart"));
    for (QPushButton *b : {BTNaddAdres, BTNwijzigadres, BTNcontacts, BTNparkl, BTNtoonmap})
        bar->addWidget(b);
    bar->addStretch();
    LBLAantal = withName(new QLabel, "LBLAantal");
    bar->addWidget(LBLAantal);
    gridBox->addLayout(bar);
    SPLAdr->addWidget(LTGrid);

    LTDetail = BuildDetailPane();
    LTDetail->setMinimumWidth(150);
    SPLAdr->addWidget(LTDetail);
    // The grid pane takes up the extra width when the window grows; the tree and the detail pane
    // have stretch 0.
    SPLAdr->setStretchFactor(1, 1);
    SPLAdr->setSizes({180, 420, 657});
    main->addWidget(SPLAdr, 1);

    TCbot = withName(new QTabWidget, "TCbot");
    TBsel = BuildSelectionTab();
    TIextraselecties = BuildExtraTab();
    TBbasis = BuildBasisTab();
    TBbekijkKSB = withName(new QWidget, "TBbekijkKSB");
    TBrapportenKSB = withName(new QWidget, "TBrapportenKSB");
    TBParrameters = withName(new QWidget, "TBParrameters");
    TBAdminKSB = withName(new QWidget, "TBAdminKSB");
    auto *params = new QHBoxLayout(TBParrameters);
    BTNparKSB = button("BTNparKSB", QStringLiteral("Parameters Boekhouding"));
    BTNparis = button("BTNparis", QStringLiteral("Parameters Intrastat"));
    BTNparbv = button("BTNparbv", QStringLiteral("Specifieke Boekingsvoorstellen"));
    for (QPushButton *b : {BTNparKSB, BTNparis, BTNparbv})
        params->addWidget(b);
    params->addStretch();
    TCbot->addTab(TBsel, QStringLiteral("Standaard Selecties"));
    TCbot->addTab(TIextraselecties, QStringLiteral("Extra Selecties"));
    TCbot->addTab(TBbasis, QStringLiteral("Basisfuncties"));
    TCbot->addTab(TBbekijkKSB, QStringLiteral("Bekijken op Scherm"));
    TCbot->addTab(TBrapportenKSB, QStringLiteral("Rapporten"));
    TCbot->addTab(TBParrameters, QStringLiteral("Parameters"));
    TCbot->addTab(TBAdminKSB, QStringLiteral("Admin"));
    main->addWidget(TCbot);

    PMadr = withName(new QMenu(this), "PMadr");
    pm_Toevoegen = PMadr->addAction(QStringLiteral("Toevoegen"));
    PMadr->addSeparator();
    pm_Opmerkingen = PMadr->addAction(QStringLiteral("Opmerkingen"));
    pm_Contact = PMadr->addAction(QStringLiteral("Contactbeheer"));
    pm_ExtraVelden = PMadr->addAction(QStringLiteral("Extra velden"));
    PMadr->addSeparator();
    connect(PMadr->addAction(QStringLiteral("Kopieer Klantnummer")), &QAction::triggered, this, [this] {
        if (CDSadr.Active() && !CDSadr.IsEmpty())
            CopyToClipboard(CDSadr.FieldByName(QStringLiteral("KLNR")).AsString().trimmed());
    });
    connect(PMadr->addAction(QStringLiteral("Selecteer alleen dit adres")), &QAction::triggered, this, [this] {
        if (CDSadr.Active() && !CDSadr.IsEmpty())
            ksb::session::runReportingFailure(
                [this] {
                    SelectOnlyRelation(CDSadr.FieldByName(QStringLiteral("KL")).AsString(),
                                       CDSadr.FieldByName(QStringLiteral("KLNR")).AsString().trimmed());
                },
                this);
    });
    connect(GRIDadr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMadr->popup(GRIDadr->viewport()->mapToGlobal(p)); });

    // The list, its grid and the delayed read of the current relation.
    CDSadr.SetName(QStringLiteral("CDSadr"));
    m_model = new ksb::relations::RelationListModel(&CDSadr);
    GRIDadr->setModel(m_model);
    GRIDadr->setItemDelegateForColumn(0, new ksb::relations::KindDelegate(GRIDadr));
    GRIDadr->horizontalHeader()->setStretchLastSection(false);
    GRIDadr->setColumnWidth(0, 32);
    GRIDadr->setColumnWidth(2, 100);
    DSRadr = new ksb::memtable::TDataSource(&CDSadr, this);
    TMadr = withName(new QTimer(this), "TMadr");
    // A single shot that each move restarts: twenty quick moves lead to one read of the detail,
    // 400 ms after the last.
    TMadr->setInterval(400);
    TMadr->setSingleShot(true);
    // A field index below 0 is taken as a change of the record as a whole; a change of a single
    // field does not restart the delayed read.
    connect(DSRadr, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field < 0)
            ListMoved();
    });
    connect(TMadr, &QTimer::timeout, this, [this] { ksb::session::runReportingFailure([this] { TimerFired(); }, this); });
    connect(GRIDadr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Rows count from 0 and records from 1, so row 4 is record 5. The comparison ends
                // the round trip: ListMoved sets the grid's row from the record, and that must not
                // move the record again.
                if (current.isValid() && CDSadr.Active() && CDSadr.RecNo() != current.row() + 1)
                    CDSadr.SetRecNo(current.row() + 1);
            });
    connect(GRIDadr, &QTableView::doubleClicked, this, [this] { ConfirmPick(); });
    // eventFilter also looks up CBtag's line edit while handling the grid's events, so the filter
    // is installed only after BuildExtraTab has created CBtag.
    GRIDadr->installEventFilter(this);

    // Buttons of the selection tabs.
    const auto search = [this] {
        ksb::session::runReportingFailure(
            [this] {
                // A new search starts at row 1 again; the old CurrFrom could lie beyond the end of
                // the new result.
                CurrFrom = 1;
                RefreshList(-1);
            },
            this);
    };
    const auto reset = [this] {
        ksb::session::runReportingFailure(
            [this] {
                Reset1000();
                RefreshList(-1);
            },
            this);
    };
    connect(BTNsel, &QPushButton::clicked, this, search);
    connect(BTNZoek2, &QPushButton::clicked, this, search);
    connect(BTNreset, &QPushButton::clicked, this, reset);
    connect(BTNReset2, &QPushButton::clicked, this, reset);
    connect(BTNnext, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { NextPage(); }, this); });
    connect(BTNprev, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { PreviousPage(); }, this); });
    // NextPage and PreviousPage step by NumberToShow before RefreshList reads the field again, so
    // the value is taken over as soon as the entry ends.
    connect(EDnumberstoshow, &QSpinBox::editingFinished, this, [this] { NumberToShow = EDnumberstoshow->value(); });
    connect(EDsel, &QLineEdit::returnPressed, this, search);
    connect(CHsaldo, &QCheckBox::toggled, this, [this](bool on) { CHenkelSaldo->setEnabled(on); });
    // The combo box reports index -1 when it is cleared, and the test also covers an index past
    // the end of UitgSelectieList; in both cases UitgSelectie becomes -1.
    connect(CBuitgselecties, &QComboBox::currentIndexChanged, this, [this](int i) {
        UitgSelectie = i >= 0 && i < UitgSelectieList.size() ? UitgSelectieList.at(i) : -1;
    });
    connect(TVgroepen, &QTreeWidget::currentItemChanged, this, [this] { TreeChanged(); });
    connect(TVgroepen, &QTreeWidget::itemDoubleClicked, this,
            [this] { ksb::session::runReportingFailure([this] { RefreshList(-1); }, this); });
    connect(BTNaddtag, &QPushButton::clicked, this,
            [this] { AddTagToSelection(CBtag->currentText().toLower().trimmed()); });
    CBtag->lineEdit()->installEventFilter(this);
    connect(BTNemail, &QPushButton::clicked, this, [this] { OpenMail(false); });

    PMsel = withName(new QMenu(this), "PMsel");
    connect(PMsel->addAction(QStringLiteral("Huidige selectie opslaan voor deze Gebruiker")), &QAction::triggered, this,
            [this] { ksb::session::runReportingFailure([this] { SaveSelection(); }, this); });
    TBsel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TBsel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMsel->popup(TBsel->mapToGlobal(p)); });

    for (QPushButton *b : {BTNaddAdres, BTNtoevoegen})
        connect(b, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { AddRelation(); }, this); });
    for (QPushButton *b : {BTNwijzigadres, BTNwijzigen})
        connect(b, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { EditRelation(); }, this); });
    // Disabled until the part of the window that owns each enables it by its rules.
    for (QPushButton *b : {BTNaddAdres, BTNwijzigadres, BTNcontacts, BTNparkl, BTNtoonmap, BTNtoevoegen, BTNwijzigen,
                           BTNverwijderen, BTNConverteerNaarKlant, BTNcontactbeheer, BTNopmerkingen, BTNemailselectie,
                           BTNparKSB, BTNparis, BTNparbv, BTNrappels, BTNrappels2})
        b->setEnabled(false);
    WireMailing();
    WireRelationParts();
    WireRelationActions();
    WireFiles();
    WireReports();
    WireConsultations();
    resize(1280, 760);
}

QWidget *TDOS1000Form::BuildSelectionTab()
{
    auto *tab = withName(new QWidget, "TBsel");
    auto *row = new QHBoxLayout(tab);
    auto *fields = new QFormLayout;
    CBsel = withName(new QComboBox, "CBsel");
    // LoadList compares the index of CBsel with 2, so the order of these captions matters there.
    CBsel->addItems(TADRSel::SearchCaptions());
    CBSORT = withName(new QComboBox, "CBSORT");
    CBSORT->addItems(TADRSel::SortCaptions());
    EDsel = withName(new QLineEdit, "EDsel");
    auto *LBLzoek = withName(new QLabel(QStringLiteral("Zoek (F3) :")), "LBLzoek");
    fields->addRow(QStringLiteral("In veld :"), CBsel);
    fields->addRow(QStringLiteral("Sorteer op :"), CBSORT);
    fields->addRow(LBLzoek, EDsel);
    row->addLayout(fields, 2);

    auto *paging = new QVBoxLayout;
    auto *pages = new QHBoxLayout;
    BTNprev = button("BTNprev", QStringLiteral("<"));
    BTNnext = button("BTNnext", QStringLiteral(">"));
    EDnumberstoshow = withName(new QSpinBox, "EDnumberstoshow");
    // At least one row per page keeps CurrTo from falling below CurrFrom and makes a page step
    // move the range.
    EDnumberstoshow->setRange(1, 1000000); // 0 and less become 1
    EDnumberstoshow->setValue(50);
    pages->addWidget(BTNprev);
    pages->addWidget(BTNnext);
    pages->addWidget(EDnumberstoshow);
    pages->addWidget(new QLabel(QStringLiteral("# Op te halen Adressen")));
    paging->addLayout(pages);
    CHallrecords = check("CHallrecords", QStringLiteral("Alle Adressen ophalen"));
    CHenkelSaldo = check("CHenkelSaldo", QStringLiteral("Enkel als er een Saldo is"));
    CHenkelSaldo->setEnabled(false);
    paging->addWidget(CHallrecords);
    paging->addWidget(CHenkelSaldo);
    row->addLayout(paging, 1);

    auto *persoon = withName(new QGroupBox(QStringLiteral("persoon")), "GRBpersoon");
    auto *pl = new QVBoxLayout(persoon);
    RBrechtspersoon = withName(new QRadioButton(QStringLiteral("Rechtspersoon")), "RBrechtspersoon");
    RBNatuurlijkPersoon = withName(new QRadioButton(QStringLiteral("Natuurlijk Persoon")), "RBNatuurlijkPersoon");
    RBbeide = withName(new QRadioButton(QStringLiteral("Beide")), "RBbeide");
    RBbeide->setChecked(true);
    // Radio buttons with the same parent exclude each other, so one of the three is checked at a
    // time. ReadSoortPersoon relies on that: when neither of the first two is checked, it takes
    // both kinds.
    for (QRadioButton *r : {RBrechtspersoon, RBNatuurlijkPersoon, RBbeide})
        pl->addWidget(r);
    row->addWidget(persoon);

    auto *checks = new QVBoxLayout;
    CHsaldo = check("CHsaldo", QStringLiteral("Saldo weergeven"));
    Chdoslocked = check("Chdoslocked", QStringLiteral("Volledig geblokkeerd ook weergeven"));
    Chcomlocked = check("Chcomlocked", QStringLiteral("Geblokkeerde in COM ook weergeven"));
    Chcomlocked->setChecked(true);
    ChKSBlocked = check("ChKSBlocked", QStringLiteral("Geblokkeerde in KSB ook weergeven"));
    Chcontactp = check("Chcontactp", QStringLiteral("Contactpersonen afzonderlijk weergeven"));
    for (QCheckBox *c : {CHsaldo, Chdoslocked, Chcomlocked, ChKSBlocked, Chcontactp})
        checks->addWidget(c);
    row->addLayout(checks, 2);

    auto *buttons = new QVBoxLayout;
    BTNsel = button("BTNsel", QStringLiteral("Zoek (F5)"));
    BTNreset = button("BTNreset", QStringLiteral("Reset"));
    buttons->addWidget(BTNsel);
    buttons->addWidget(BTNreset);
    buttons->addStretch();
    row->addLayout(buttons);
    return tab;
}

QWidget *TDOS1000Form::BuildExtraTab()
{
    auto *tab = withName(new QWidget, "TIextraselecties");
    auto *row = new QHBoxLayout(tab);
    auto *uitg = withName(new QGroupBox(QStringLiteral("Uitgebreide Selecties")), "GRBuitgselecties");
    auto *ul = new QVBoxLayout(uitg);
    CBuitgselecties = withName(new QComboBox, "CBuitgselecties");
    ul->addWidget(CBuitgselecties);
    ul->addStretch();
    row->addWidget(uitg, 1);

    auto *tags = withName(new QGroupBox(QStringLiteral("Tag´s")), "GRBtags");
    auto *tl = new QVBoxLayout(tags);
    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Tag :")));
    CBtag = withName(new QComboBox, "CBtag");
    CBtag->setEditable(true);
    CBtag->setInsertPolicy(QComboBox::NoInsert);
    CBtag->setMinimumWidth(160);
    entry->addWidget(CBtag, 1);
    BTNaddtag = button("BTNaddtag", QString(), QStringLiteral(":/relations/icons/add.svg"));
    entry->addWidget(BTNaddtag);
    tl->addLayout(entry);
    GLTagSel = withName(new QWidget, "GLTagSel");
    auto *grid = new QGridLayout(GLTagSel);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    tl->addWidget(GLTagSel);
    tl->addStretch();
    row->addWidget(tags, 2);

    auto *buttons = new QVBoxLayout;
    BTNZoek2 = button("BTNZoek2", QStringLiteral("Zoek (F5)"));
    BTNReset2 = button("BTNReset2", QStringLiteral("Reset"));
    buttons->addWidget(BTNZoek2);
    buttons->addWidget(BTNReset2);
    buttons->addStretch();
    row->addLayout(buttons);
    return tab;
}

QWidget *TDOS1000Form::BuildBasisTab()
{
    auto *tab = withName(new QWidget, "TBbasis");
    auto *box = new QVBoxLayout(tab);
    box->setContentsMargins(0, 0, 0, 0);
    // The buttons of the panel in their tab order, laid out as a grid.
    PanelBasifuncties = withName(new QWidget, "PanelBasifuncties");
    box->addWidget(PanelBasifuncties);
    // gridButton makes each button a direct child of the panel, which layoutButtonPanel needs to
    // find it, and the order of the calls below is the order of the cells. The panel gets no Qt
    // layout, as that would compete with the places set by hand.
    const auto add = [this](const char *name, const QString &text) {
        return ksb::relations::gridButton(PanelBasifuncties, name, text);
    };
    BTNtoevoegen = add("BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = add("BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNcontactbeheer = add("BTNcontactbeheer", QStringLiteral("Beheer Contactpersonen"));
    BTNemail = add("BTNemail", QStringLiteral("Email verzenden"));
    BTNemailselectie = add("BTNemailselectie", QStringLiteral("E-mail naar selectie"));
    BTNopmerkingen = add("BTNopmerkingen", QStringLiteral("Opmerkingen"));
    BTNrappels = add("BTNrappels", QStringLiteral("Rappels   opmaken"));
    BTNrappels2 = add("BTNrappels2", QStringLiteral("Rappels   versturen"));
    // Administrators' actions; they go on the tab "Admin".
    BTNverwijderen = button("BTNverwijderen", QStringLiteral("Verwijderen"));
    BTNConverteerNaarKlant = button("BTNConverteerNaarKlant", QStringLiteral("Converteer"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNcontactbeheer, BTNemail, BTNemailselectie, BTNopmerkingen,
                           BTNrappels, BTNrappels2, BTNverwijderen, BTNConverteerNaarKlant})
        b->setAutoDefault(false);
    ksb::relations::keepButtonGrid(PanelBasifuncties);
    return tab;
}

// ---- start modes and geometry ----------------------------------------------------------

void TDOS1000Form::OpstartParams(const QString &pGroep)
{
    // Ends pick mode: ConfirmPick then does nothing, and closing the window saves its geometry
    // again. The start parameter is set before the tree is loaded anew.
    FFormModus.clear();
    SetOpstartParam(pGroep);
    LoadGroupTree();
}

void TDOS1000Form::SetFormModus(const QString &pModus)
{
    FFormModus = pModus;
    ApplyStartMode();
}

void TDOS1000Form::SetOpstartParam(const QString &pParam)
{
    FOpstartParam = pParam;
    ApplyStartMode();
}

void TDOS1000Form::ApplyStartMode()
{
    // Only the exact values K and L hide the tree; KL, the value set by the constructor, shows it.
    TVgroepen->setVisible(FOpstartParam != QLatin1String("K") && FOpstartParam != QLatin1String("L"));
}

// Restores the window itself through m_dm, then the width of the detail pane, which
// SaveWindowLayout stores as a position entry of its own under DOS1000SPLIT. Needs the splitter
// with its three panes, so BuildLayout must have run.
void TDOS1000Form::LoadWindowLayout()
{
    m_dm->LoadPosition(QStringLiteral("DOS1000"), this);
    const auto split = LoadFormPosition(UserProfileKey, QStringLiteral("DOS1000SPLIT"), ParFolder);
    if (split && split->IsSuccess && split->Left > 0) {
        QList<int> sizes = SPLAdr->sizes();
        const int total = sizes.value(1) + sizes.value(2);
        int detail = split->Left;
        // Keeps the grid from being squeezed out. With 1077 to divide and a stored 1000, only 77
        // would be left, so the detail gets 850 and the grid 227. With a stored 657 nothing is
        // taken off and the grid gets 420.
        if (total - detail <= 150)
            detail -= 150;
        // The lower bounds serve a narrow window. With 200 to divide and a stored 100, detail has
        // become -50, so the pane gets its minimum of 150 and the grid the remaining 50.
        sizes[2] = qMax(150, detail);
        sizes[1] = qMax(0, total - sizes[2]);
        SPLAdr->setSizes(sizes);
    }
}

void TDOS1000Form::SaveWindowLayout()
{
    // In pick mode the stored geometry is left as it is, so a short use as a picker does not
    // overwrite the user's layout.
    if (FFormModus == QLatin1String("S"))
        return;
    m_dm->SavePosition(QStringLiteral("DOS1000"), this);
    SaveFormPosition(UserProfileKey, QStringLiteral("DOS1000SPLIT"), ParFolder, LTDetail->width(), 0, 0, 0, 100);
}

void TDOS1000Form::closeEvent(QCloseEvent *event)
{
    // Saved before the base class runs, because that can hide the dialog and the test on isVisible
    // would then fail. A minimized window is skipped, so its state does not replace the stored
    // layout.
    if (!isMinimized() && isVisible())
        SaveWindowLayout();
    QDialog::closeEvent(event);
}

void TDOS1000Form::done(int r)
{
    // Escape and a pick end here without a close event.
    if (!isMinimized() && isVisible())
        SaveWindowLayout();
    QDialog::done(r);
}

void TDOS1000Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PanelScale, UserSchaal);
}

void TDOS1000Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TreeChanged();
}

// Loads once only: RefreshList sets GeActiveerd before anything else, so a message box shown by a
// failing load, which takes the activation and gives it back, does not start another load.
void TDOS1000Form::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The first activation loads the list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !GeActiveerd)
        ksb::session::runReportingFailure([this] { RefreshList(-1); }, this);
}

// ---- keys ------------------------------------------------------------------------------

bool TDOS1000Form::ConfirmPick()
{
    // Works only in mode S and with a row to pick. The dialog then ends with result 1, and the
    // picked row is the current record of CDSadr.
    if (FFormModus != QLatin1String("S") || !CDSadr.Active() || CDSadr.IsEmpty())
        return false;
    done(1);
    return true;
}

// Serves three kinds of widgets: the grid, the line edit of the tag field, and labels. Only the
// Enter keys handled here are consumed; mouse events on labels go on to the base class after their
// action.
bool TDOS1000Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GRIDadr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FFormModus == QLatin1String("S")) {
            ConfirmPick();
            return true; // consumed, also on an empty list
        }
    }
    if (watched == CBtag->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddTagToSelection(CBtag->currentText().toLower().trimmed());
            CBtag->setCurrentText(QString());
            return true;
        }
    }
    // The fixed labels are told apart by pointer, and the tag badges by their property tagBadge.
    // The tooltip of a badge carries the tag to remove.
    if (auto *label = qobject_cast<QLabel *>(watched)) {
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        const bool click = event->type() == QEvent::MouseButtonRelease;
        if ((dbl && label == LBLnaam) )
            CopyLabel(LBLnaamCp);
        else if (click && label == LBLTel2)
            CopyLabel(LBLtel);
        else if (dbl && label == LBLFax2)
            CopyLabel(LBLfax);
        else if (dbl && label == LBLGsm2)
            CopyLabel(LBLgsm);
        else if (dbl && label == LBLEmail2)
            CopyLabel(LBLemail);
        else if (click && label == LBLemail)
            OpenMail(true);
        else if (dbl && label->property("tagBadge").toBool())
            RemoveTagFromSelection(label->toolTip());
    }
    return QDialog::eventFilter(watched, event);
}

// Keys arrive here when the focused widget has not used them. Those that stand for a button, such
// as F7, F8, Insert and F2, test that button's enabled state, so the keyboard obeys the same rules
// on user level and list as the mouse.
void TDOS1000Form::keyPressEvent(QKeyEvent *event)
{
    const auto act = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_F3:
        TCbot->setCurrentWidget(TBsel);
        EDsel->setFocus();
        return;
    case Qt::Key_F5:
        act([this] {
            CurrFrom = 1;
            RefreshList(-1);
        });
        return;
    case Qt::Key_F6:
        act([this] { LoadCurrentRelation(); });
        return;
    case Qt::Key_F7:
        if (BTNprev->isEnabled())
            act([this] { PreviousPage(); });
        return;
    case Qt::Key_F8:
        if (BTNnext->isEnabled())
            act([this] { NextPage(); });
        return;
    case Qt::Key_F12:
        ConfirmPick();
        return;
    case Qt::Key_Insert:
        if (BTNtoevoegen->isEnabled())
            act([this] { AddRelation(); });
        return;
    case Qt::Key_F2:
        if (BTNwijzigen->isEnabled())
            act([this] { EditRelation(); });
        return;
    case Qt::Key_Backspace:
        // Backspace alone goes on to the base class; with Ctrl it is swallowed even when deleting
        // is not allowed.
        if (event->modifiers() & Qt::ControlModifier) {
            if (BTNverwijderen->isEnabled())
                act([this] { DeleteRelation(); });
            return;
        }
        QDialog::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // Enter moves between fields; it never closes the window
    default:
        QDialog::keyPressEvent(event);
    }
}

// ---- the list ----------------------------------------------------------------------------

void TDOS1000Form::RefreshList(int pRecNo)
{
    // Runs the search for the page that starts at CurrFrom. pRecNo is the record to stand on
    // afterwards, or -1 to stay on the first row, where ShowList puts the list.
    GeActiveerd = true;
    NumberToShow = EDnumberstoshow->value();
    if (CurrFrom <= 0)
        CurrFrom = 1;
    // Both ends are inclusive: starting at 51 with 50 per page gives 51 to 100.
    CurrTo = CurrFrom + NumberToShow - 1;
    CDSadr.Close();
    // The list has just been closed, so this call runs without a current record, before the new
    // rows arrive.
    LoadCurrentRelation();
    LoadList(CurrFrom, CurrTo);
    // A full page means there may be more: 50 rows out of 50 enable the button, 49 do not. A
    // result that ends exactly on a page boundary therefore still offers a next page, which is
    // empty.
    BTNnext->setEnabled(CDSadr.Active() && CDSadr.RecordCount() >= NumberToShow);
    BTNprev->setEnabled(CurrFrom > 1);
    // If the record asked for does not exist, for instance because the new list is shorter, the
    // first one is taken.
    if (pRecNo != -1 && CDSadr.Active() && !CDSadr.SetRecNo(pRecNo))
        CDSadr.First();
    // Focus is moved only in the active window, so a refresh in the background does not take the
    // keyboard. An empty result puts the cursor back in the search field.
    if (isActiveWindow() && isVisible()) {
        if (!CDSadr.Active() || CDSadr.IsEmpty())
            EDsel->setFocus();
        else
            GRIDadr->setFocus();
    }
}

// Gives 0 for RBrechtspersoon, 1 for RBNatuurlijkPersoon and -1 when neither is checked.
// SetPersoon counts differently: its 1 and 2 stand for these same two buttons, and its 0 for both
// kinds.
void TDOS1000Form::ReadSoortPersoon()
{
    SoortPersoon = RBrechtspersoon->isChecked() ? 0 : RBNatuurlijkPersoon->isChecked() ? 1 : -1;
}

void TDOS1000Form::ApplyGridColumns()
{
    QHeaderView *header = GRIDadr->horizontalHeader();
    // Until the list has its columns the header has no such sections, and a resize mode may only
    // be set on a section that exists.
    if (header->count() < 3)
        return;
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    GRIDadr->setColumnWidth(0, 32);
    // The balance column shows only when balances are asked for.
    GRIDadr->setColumnHidden(2, !CHsaldo->isChecked());
    if (CHsaldo->isChecked())
        GRIDadr->setColumnWidth(2, 125);
}

// Fetches the rows from pFrom to pTo and hands them to ShowList. That is also called after an
// error, then with a null pointer, so that the count and the columns are brought up to date; the
// two early returns skip it.
void TDOS1000Form::LoadList(int pFrom, int pTo)
{
    ApplyGridColumns();
    ReadSoortPersoon();
    if (CHallrecords->isChecked()) {
        // The question comes only for the bare pattern % and with AdrBevestigAlles on. An answer
        // other than 6 stops the load, and the list that RefreshList closed stays closed.
        if (EDsel->text() == QLatin1String("%") && AdrBevestigAlles
            && MsgQuestion(0, {}, QStringLiteral("Alle adressen weergeven?"), this) != 6)
            return;
        pFrom = -1;
        pTo = -1;
    }
    QString pattern = MakeSearchPattern(EDsel->text(), false);
    // For the search field at index 2 the pattern is cut to 10 characters, counted after
    // MakeSearchPattern has worked on the text.
    if (CBsel->currentIndex() == 2)
        pattern = pattern.left(10);
    // The pattern is not passed to BuildADRSel, so the edit field is what carries it on. The next
    // search also starts from this text.
    EDsel->setText(pattern);

    // Declared outside the try block because rows points to a table obtained from sets, which must
    // still exist when ShowList moves its contents out.
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> sets;
    TFDMemTable *rows = nullptr;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto sel = BuildADRSel(pFrom, pTo);
        CDSadr.Close();
        std::unique_ptr<TResult> result;
        sets = proxy->D_GetDSAdr2(sel.get(), result);
        rows = sets ? sets->GetDataSet(QStringLiteral("DOSADR")) : nullptr;
        if (!result || !result->IsSuccess || !rows) {
            rows = nullptr;
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het laden van het Adresbestand."), result.get(), this);
        }
    } catch (const std::exception &e) {
        rows = nullptr;
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
    ShowList(rows);
}

void TDOS1000Form::ShowList(TFDMemTable *rows)
{
    if (rows) {
        try {
            // The list takes the server's columns as they arrive, with the calculated name.
            std::function<QString(int)> salutation;
            // Without AdrAansInGrid the function stays empty, and FillRelationList gets nothing to
            // call for a salutation.
            if (AdrAansInGrid)
                salutation = [this](int nr) { return Salutation(nr); };
            // The table's contents are moved, so rows must not be read after this call.
            ksb::relations::FillRelationList(CDSadr, std::move(*rows), salutation, AdrGemeenteInGrid);
            m_model->setGroups(GroupColours(), FormatB);
        } catch (const std::exception &e) {
            MsgError(2, {}, ksb::session::failureText(e), this);
        }
    }
    // Repeated after the fill, because the columns may have come only with the new rows; the call
    // in LoadList then returned early.
    ApplyGridColumns();
    LBLAantal->setText(CDSadr.Active() && !CDSadr.IsEmpty() ? QStringLiteral("(%1)").arg(CDSadr.RecordCount())
                                                              : QString());
    if (CDSadr.Active() && !CDSadr.IsEmpty()) {
        CDSadr.First();
        GRIDadr->setCurrentIndex(m_model->index(0, 1));
    }
}

void TDOS1000Form::NextPage()
{
    CurrFrom += NumberToShow;
    RefreshList(-1);
}

void TDOS1000Form::PreviousPage()
{
    // Stops at the first row: from 21 with 50 per page the step would give -29, which becomes 1.
    CurrFrom = qMax(1, CurrFrom - NumberToShow);
    RefreshList(-1);
}

// Runs when the current record changes, whether the move began in the grid or in code. It does
// only the quick work itself and leaves reading the relation to TMadr, whose wait starts over.
void TDOS1000Form::ListMoved()
{
    TMadr->stop();
    TMadr->start();
    m_dm->CDSsa.SetFiltered(false);
    m_dm->CDSsa.SetFilter(nullptr);
    const int row = CDSadr.Active() ? CDSadr.RecNo() - 1 : -1;
    // A closed list gives row -1 and leaves the grid alone. When the move began in the grid, its
    // row is already right and nothing is set.
    if (row >= 0 && GRIDadr->currentIndex().row() != row)
        GRIDadr->setCurrentIndex(m_model->index(row, 1));
}

// The order matters: SetButtonStates looks at the e-mail address of CurrContact, so the relation
// is read first.
void TDOS1000Form::TimerFired()
{
    LoadCurrentRelation();
    SetButtonStates();
}

// For code that needs the detail to match the current row now: if a move is still waiting for the
// timer, the timer's work is done at once; otherwise there is nothing to catch up.
void TDOS1000Form::CatchUpCurrentRelation()
{
    if (TMadr->isActive())
        TimerFired();
}

// Derives what the user may do from KSBLevel and from whether the list has a row. TimerFired calls
// it after reading the relation, as both the list and the contact may have changed by then;
// SetActionStates follows for the other actions.
void TDOS1000Form::SetButtonStates()
{
    const bool filled = CDSadr.Active() && !CDSadr.IsEmpty();
    const bool user = KSBLevel > ulViewer;
    const bool admin = KSBLevel >= ulAdmin;
    TCbot->setTabEnabled(TCbot->indexOf(TBParrameters), user);
    TCbot->setTabEnabled(TCbot->indexOf(TBAdminKSB), admin);
    // The null test on CurrContact must come before its address is used. Without a row, a contact
    // or an address that CheckEmailAddresses accepts, the button is off.
    BTNemail->setEnabled(filled && CurrContact && CheckEmailAddresses(CurrContact->EmailAdres, false));
    // Adding and changing relations: users who may edit.
    for (QPushButton *b : {BTNaddAdres, BTNtoevoegen})
        b->setEnabled(user);
    // Adding needs no current row but changing does, so on an empty list a user keeps only the add
    // buttons.
    for (QPushButton *b : {BTNwijzigadres, BTNwijzigen})
        b->setEnabled(user && filled);
    SetActionStates();
}

void TDOS1000Form::SetPersoon(int pPersoon)
{
    // Checking one button unchecks the other two. A value other than 0, 1 or 2 leaves the choice
    // as it was.
    if (pPersoon == 0)
        RBbeide->setChecked(true);
    else if (pPersoon == 1)
        RBrechtspersoon->setChecked(true);
    else if (pPersoon == 2)
        RBNatuurlijkPersoon->setChecked(true);
}
