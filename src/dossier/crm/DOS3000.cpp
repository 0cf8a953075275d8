/*
 * Shows a dossier's projects as a tree and lets the user filter, group and act on them.
 * RefreshProjects asks the server for rows and stores them in CDSPROJ; BuildTree turns those rows
 * into records owned by Projects plus tree nodes that carry plain pointers to them, so switching a
 * grouping needs no new query. FSelectedProj points into the same records, so it must be cleared
 * whenever they are freed. The action methods hand it to the data module and usually read the list
 * again once the action succeeded, after which the old pointer is gone.
 */
#include "DOS3000.h"

#include "CrmKit.h"
#include "DOS3000CRMUnit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DosServerMethods.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "TFDJSONDataSets.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

using ksb::crm::named;
using ksb::crm::roundButton;
using ksb::memtable::TFDMemTable;

namespace {

// Data keys for column 0. A node carries just one of them: a heading therefore yields 0 for the
// project key, which the selection handler turns into a null project.
constexpr int kProjectRole = Qt::UserRole;     // the node's TCRMProj
constexpr int kGroupRole = Qt::UserRole + 1;   // a group heading's Projtype
constexpr int kCustomerRole = Qt::UserRole + 2; // a customer heading's KL + KLNR

} // namespace

// Leaves the list unread; Opstarten does the first read. The layout must come first because the
// later steps use its widgets, and FillCombos must precede ResetSelecties, which picks entries by
// index in the filled combos.
TDOS3000Form::TDOS3000Form(TdmCRM *crm, QWidget *parent) : QDialog(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("DOS3000"));
    setWindowTitle(QStringLiteral("Opvolging"));
    setWindowFlags(Qt::Window);
    // UserSchaal is a percentage, and zero or less counts as 100. Adding 0.5 rounds to the nearest
    // pixel: at 125 the width is 1506 * 1.25 + 0.5 = 1883 and the height 848 * 1.25 + 0.5, cut to
    // 1060.
    const double scale = ClientVar::UserSchaal > 0 ? ClientVar::UserSchaal / 100.0 : 1.0;
    resize(int(1506 * scale + 0.5), int(848 * scale + 0.5));
    BuildLayout();
    if (crm && crm->DM)
        crm->DM->LoadPosition(QStringLiteral("DOS3000"), this);
    TCBottom->setCurrentIndex(0);
    FillCombos();
    ResetSelecties();
    UpdateButtons();
}

TDOS3000Form::~TDOS3000Form()
{
    // Has to run in the destructor body, while the members still exist. The tree widget is
    // destroyed later by the base class, after Projects, and its nodes would by then point at
    // freed records.
    ClearTree();
}

// Creates the widgets first and connects them at the end, so filling CBsort and checking the first
// radio button here trigger none of the handlers.
void TDOS3000Form::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    TVitems = named(new QTreeWidget(this), "TVitems");
    TVitems->setColumnCount(5);
    TVitems->setHeaderLabels({QStringLiteral("Project"), QStringLiteral("Klant"), QStringLiteral("Status"),
                              QStringLiteral("Startdatum"), QStringLiteral("Opvolging")});
    for (int c = 2; c <= 4; ++c)
        TVitems->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    TVitems->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A tree header stretches its last column by default; this is turned off so that only the
    // project column takes up spare width and the others keep their sizes.
    TVitems->header()->setStretchLastSection(false);
    for (int c = 1; c <= 4; ++c)
        TVitems->header()->resizeSection(c, c == 1 ? 260 : 150);
    TVitems->setSelectionMode(QAbstractItemView::SingleSelection);
    TVitems->setAlternatingRowColors(true);
    StyleTreeView(TVitems);
    root->addWidget(TVitems, 1);

    auto *bar = new QHBoxLayout;
    // The helper gets the address of each member and fills it, so these pointers are usable only
    // after this call; the connections below depend on that.
    for (QToolButton *b : ksb::crm::roundButtons(
             this, {{&BTNAddProj, "BTNAddProj", "add.svg", nullptr, "Toevoegen project"},
                    {&BTNopenen, "BTNopenen", "open.svg", nullptr, "Openen project"},
                    {&BTNDelProj, "BTNDelProj", "delete.svg", nullptr, "Verwijderen Project"},
                    {&BTNEditProj, "BTNEditProj", "edit.svg", nullptr, "Wijzigen project"},
                    {&BTNResetSelecties, "BTNResetSelecties", "undo.svg", nullptr, "Reset selecties"},
                    {&BTNAflsuiten, "BTNAflsuiten", "lock.svg", nullptr, "Afsluiten project"},
                    {&BTNFinnishProj, "BTNFinnishProj", "ok.svg", nullptr, "Afwerken project"},
                    {&BTNSetSQL, "BTNSetSQL", "refresh.svg", nullptr, "Refresh (F5)"}})) {
        b->setIconSize(QSize(28, 28));
        bar->addWidget(b);
    }
    bar->addStretch(1);
    root->addLayout(bar);

    TCBottom = named(new QTabWidget(this), "TCBottom");
    TCBottom->setTabPosition(QTabWidget::South);
    auto *sel = new QWidget;
    auto *sl = new QHBoxLayout(sel);
    auto *form = new QFormLayout;
    CBsort = named(new QComboBox(sel), "CBsort");
    CBsort->addItems({QStringLiteral("Klant"), QStringLiteral("Startdatum"), QStringLiteral("Startdatum (nieuw eerst)")});
    CBUser = named(new QComboBox(sel), "CBUser");
    CBgroep = named(new QComboBox(sel), "CBgroep");
    EDfilter = named(new QLineEdit(QStringLiteral("%"), sel), "EDfilter");
    BTNzoek = named(new QPushButton(QStringLiteral("Zoek (F5)"), sel), "BTNzoek");
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(EDfilter, 1);
    filterRow->addWidget(BTNzoek);
    form->addRow(QStringLiteral("Sorteer :"), CBsort);
    form->addRow(QStringLiteral("Gebruiker :"), CBUser);
    form->addRow(QStringLiteral("Groep :"), CBgroep);
    form->addRow(QStringLiteral("Filter :"), filterRow);
    sl->addLayout(form, 2);
    auto *checks = new QVBoxLayout;
    CHGroep = named(new QCheckBox(QStringLiteral("Groeperen per Groep"), sel), "CHGroep");
    CHKlant = named(new QCheckBox(QStringLiteral("Groeperen per Klant"), sel), "CHKlant");
    checks->addWidget(CHGroep);
    checks->addWidget(CHKlant);
    checks->addStretch(1);
    sl->addLayout(checks, 1);
    // The four radio buttons share this box as parent, which makes Qt keep one of them checked at
    // a time. RefreshProjects relies on that when it derives the state number.
    auto *states = named(new QGroupBox(QStringLiteral("Status"), sel), "GRBSelectTask");
    auto *stl = new QVBoxLayout(states);
    RBStatusActief = named(new QRadioButton(QStringLiteral("Actief"), states), "RBStatusActief");
    RBStatusAlle = named(new QRadioButton(QStringLiteral("Alle Projecten"), states), "RBStatusAlle");
    RBStatusVerwerkt = named(new QRadioButton(QStringLiteral("Afgewerkt"), states), "RBStatusVerwerkt");
    RBStatusAfgesloten = named(new QRadioButton(QStringLiteral("Afgesloten"), states), "RBStatusAfgesloten");
    RBStatusActief->setChecked(true);
    for (QRadioButton *rb : {RBStatusActief, RBStatusAlle, RBStatusVerwerkt, RBStatusAfgesloten})
        stl->addWidget(rb);
    sl->addWidget(states, 1);
    auto *klant = new QGroupBox(QStringLiteral("Klant"), sel);
    auto *kl = new QVBoxLayout(klant);
    LBLselectedklant = named(new QLabel(klant), "LBLselectedklant");
    LBLselectedklant->setWordWrap(true);
    kl->addWidget(LBLselectedklant);
    auto *kb = new QHBoxLayout;
    BTNZoekKlant = roundButton(klant, "BTNZoekKlant", QStringLiteral("search.svg"), QString(), QStringLiteral("Zoek klant"));
    BTNResetKlant = roundButton(klant, "BTNResetKlant", QStringLiteral("undo.svg"), QString(), QStringLiteral("Alle klanten"));
    BTNSelectKlant = roundButton(klant, "BTNSelectKlant", QStringLiteral("select.svg"), QString(),
                                 QStringLiteral("Klant van het project"));
    kb->addWidget(BTNZoekKlant);
    kb->addWidget(BTNResetKlant);
    kb->addWidget(BTNSelectKlant);
    kb->addStretch(1);
    kl->addLayout(kb);
    kl->addStretch(1);
    sl->addWidget(klant, 1);
    TCBottom->addTab(sel, QStringLiteral("Selectie"));
    auto *extra = new QWidget;
    auto *el = new QHBoxLayout(extra);
    BTNResetProj = named(new QPushButton(QStringLiteral("Reset Project"), extra), "BTNResetProj");
    BTNResetProj->setToolTip(QStringLiteral("Reset selecties"));
    el->addWidget(BTNResetProj);
    el->addStretch(1);
    TCBottom->addTab(extra, QStringLiteral("Extra Functies"));
    root->addWidget(TCBottom);

    // A new project starts with the group of the selected project, or 0 when a heading or nothing
    // is selected. The Insert key passes 0 in either case.
    connect(BTNAddProj, &QToolButton::clicked, this, [this] { AddProj(FSelectedProj ? FSelectedProj->Projtype : 0); });
    connect(BTNopenen, &QToolButton::clicked, this, [this] { OpenSelected(); });
    connect(BTNDelProj, &QToolButton::clicked, this, [this] { DeleteSelected(); });
    connect(BTNEditProj, &QToolButton::clicked, this, [this] { EditSelected(); });
    connect(BTNResetSelecties, &QToolButton::clicked, this, [this] {
        // The selections are restored before reading because RefreshProjects takes its criteria
        // straight from the widgets and the Sel fields.
        ResetSelecties();
        RefreshProjects(-1);
    });
    connect(BTNAflsuiten, &QToolButton::clicked, this, [this] { CloseSelected(); });
    connect(BTNFinnishProj, &QToolButton::clicked, this, [this] { FinishSelected(); });
    connect(BTNSetSQL, &QToolButton::clicked, this, [this] { RefreshProjects(-2); });
    connect(BTNzoek, &QPushButton::clicked, this, [this] { RefreshProjects(-1); });
    connect(BTNResetProj, &QPushButton::clicked, this, [this] { ResetSelected(); });
    connect(BTNZoekKlant, &QToolButton::clicked, this, [this] { SearchKlant(); });
    connect(BTNResetKlant, &QToolButton::clicked, this, [this] { SelectKlant(QString(), QString(), QString()); });
    connect(BTNSelectKlant, &QToolButton::clicked, this, [this] {
        if (FSelectedProj)
            SelectKlant(FSelectedProj->KL, FSelectedProj->KLNR, FSelectedProj->Klant);
    });
    for (QComboBox *combo : {CBsort, CBgroep})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            // FillCombos and ResetSelecties set m_filling while they change the combos; without it
            // each of those changes would rebuild the tree.
            if (!m_filling)
                BuildTree(-1);
        });
    connect(CHGroep, &QCheckBox::toggled, this, [this](bool on) {
        // The flag follows the box even while m_filling is set, because AddProjectNode reads
        // Groepen and not the check box. Key 1 is the group level, key 2 the customer level.
        Groepen[1] = on;
        if (!m_filling)
            BuildTree(-1);
    });
    connect(CHKlant, &QCheckBox::toggled, this, [this](bool on) {
        Groepen[2] = on;
        if (!m_filling)
            BuildTree(-1);
    });
    // A combo position equals a position in Users, as FillCombos adds the names in that order.
    // Clearing the combo reports index -1, which is ignored and keeps the previous login. The
    // choice takes effect at the next RefreshProjects, since nothing is read here.
    connect(CBUser, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_crm || index < 0)
            return;
        try {
            CurrGebruiker = m_crm->Users.GetLogin(index);
        } catch (const std::exception &) {
            CurrGebruiker.clear();
        }
    });
    connect(TVitems, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The pointer was stored as an integer by AddProjectNode. Headings have no such value and
        // no current item gives null, so both end up with no selected project and disabled
        // buttons.
        SetSelectedProj(item ? reinterpret_cast<TCRMProj *>(item->data(0, kProjectRole).value<quintptr>()) : nullptr);
    });
    connect(TVitems, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
}

// ---- selections ----

void TDOS3000Form::FillCombos()
{
    m_filling = true;
    CBgroep->clear();
    CBUser->clear();
    if (m_crm) {
        CBgroep->addItems(m_crm->SLGroepen);
        CBUser->addItems(m_crm->Users.GetNames());
    }
    CBgroep->setCurrentIndex(CBgroep->count() > 0 ? 0 : -1);
    m_filling = false;
    SelectUser();
}

// A nonzero SelectieGebruiker selects the logged-in user, otherwise the first entry is taken. If
// the index turns out negative, the combo shows nothing and the filter still uses the login name.
void TDOS3000Form::SelectUser()
{
    if (!m_crm)
        return;
    const bool own = m_crm->CRMVars && m_crm->CRMVars->SelectieGebruiker != 0;
    const int index = own ? m_crm->Users.GetIndexLogin(ClientVar::UserLoginName) : 0;
    CBUser->setCurrentIndex(index);
    // The combo may not change (or show nothing); the filter follows what the window chose.
    try {
        CurrGebruiker = index >= 0 ? m_crm->Users.GetLogin(index) : ClientVar::UserLoginName;
    } catch (const std::exception &) {
        CurrGebruiker.clear();
    }
}

// Puts all selections back to the data module's settings, or to built-in defaults without one, but
// does not read the projects. A stored index outside its combo falls back to 0: SorterenProject 3
// with three sort entries selects the first.
void TDOS3000Form::ResetSelecties()
{
    m_filling = true;
    const TCRMVARS *vars = m_crm ? m_crm->CRMVars.get() : nullptr;
    CBsort->setCurrentIndex(vars && vars->SorterenProject >= 0 && vars->SorterenProject < CBsort->count()
                                ? vars->SorterenProject
                                : 0);
    const int groep = vars ? vars->SelectieGroep : 0;
    CBgroep->setCurrentIndex(groep >= 0 && groep < CBgroep->count() ? groep : (CBgroep->count() > 0 ? 0 : -1));
    m_filling = false;
    SelectUser();
    EDfilter->setText(QStringLiteral("%"));
    // These numbers match the states RefreshProjects sends: 2, 3 and 5 have their own button, and
    // other values, such as 0 or 1, select "Actief".
    switch (vars ? vars->StatusProject : 0) {
    case 2:
        RBStatusVerwerkt->setChecked(true);
        break;
    case 3:
        RBStatusAfgesloten->setChecked(true);
        break;
    case 5:
        RBStatusAlle->setChecked(true);
        break;
    default:
        RBStatusActief->setChecked(true);
    }
    SelKL.clear();
    SelKLNR.clear();
    UpdateKlant();
}

void TDOS3000Form::UpdateKlant()
{
    // Both key parts must be filled before a customer counts as chosen. The two buttons are
    // opposites: one drops the customer, the other takes over that of the selected project, so
    // just one is enabled.
    const bool narrowed = !SelKL.isEmpty() && !SelKLNR.isEmpty();
    LBLselectedklant->setText(narrowed ? SelectedKLNAAM : QStringLiteral("(Geen Klant geselecteerd)"));
    BTNResetKlant->setEnabled(narrowed);
    BTNSelectKlant->setEnabled(!narrowed);
}

void TDOS3000Form::Opstarten()
{
    RefreshProjects(0);
}

// The fields are stored before the read because the query uses them. The arguments are copied into
// the fields first, so passing strings of the selected project is fine even though the read frees
// that project.
void TDOS3000Form::SelectKlant(const QString &pKL, const QString &pKLNR, const QString &pNaam)
{
    SelKL = pKL;
    SelKLNR = pKLNR;
    SelectedKLNAAM = pNaam;
    UpdateKlant();
    RefreshProjects(-1);
}

// ---- the tree ----

void TDOS3000Form::RefreshProjects(int index)
{
    // -2 has to be turned into a position now, because the selection is dropped just below. A
    // project nested under a heading is not a top-level item, so it gives -1 and nothing is
    // selected afterwards.
    if (index == -2)
        index = TVitems->indexOfTopLevelItem(TVitems->currentItem());
    SetSelectedProj(nullptr);
    TVitems->clearSelection();
    UpdateButtons();
    const QString pattern = MakeSearchPattern(EDfilter->text(), false);
    // Writes the pattern back so that the user sees what was really searched for.
    EDfilter->setText(pattern);
    const int state = RBStatusAfgesloten->isChecked() ? 3
                      : RBStatusVerwerkt->isChecked() ? 2
                      : RBStatusAlle->isChecked()     ? 5
                                                      : 0;
    try {
        // Local problems are thrown as exceptions so that they end in the same message as a failed
        // server call.
        if (!m_crm || !m_crm->DM)
            throw std::runtime_error("geen dossier open");
        // CBgroep and the data module's Groepen run in parallel: the position in the combo gives
        // the group number for the server. With the fixed entries -1 and -2 first, position 2 is
        // the first group from the type table.
        const int groepIndex = CBgroep->currentIndex();
        if (groepIndex < 0 || groepIndex >= m_crm->Groepen.size())
            throw std::out_of_range("groep buiten de lijst");
        TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
        const auto sets = proxy.D_CRM_SelectProj(SelKL, SelKLNR, m_crm->Groepen.at(groepIndex), CurrGebruiker, pattern,
                                                 state, CBsort->currentIndex());
        // The table belongs to the reply in sets, which must stay alive until AppendData has run.
        const TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("PROJ")) : nullptr;
        if (!rows)
            throw std::runtime_error("de lijst \"PROJ\" ontbreekt");
        // Old records and rows are dropped only once a complete reply has arrived. After an
        // earlier failure CDSPROJ still holds the previous rows, and BuildTree below shows them
        // again.
        ClearTree();
        CDSPROJ.Close();
        CDSPROJ.ClearFields();
        CDSPROJ.AppendData(*rows);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Fout bij openen projecten : ") + QString::fromUtf8(e.what()), this);
    }
    BuildTree(index);
    UpdateButtons();
}

// Nodes go before records, because each project node holds a pointer into Projects. The selection
// is reset first for the same reason.
void TDOS3000Form::ClearTree()
{
    FSelectedProj = nullptr;
    TVitems->clear();
    Projects.clear();
}

void TDOS3000Form::BuildTree(int index)
{
    // Signals are blocked during the rebuild, so the selection handler stays silent and the
    // selected project has to be cleared by hand.
    SetSelectedProj(nullptr);
    TVitems->blockSignals(true);
    ClearTree();
    TVitems->setUpdatesEnabled(false);
    if (CDSPROJ.Active()) {
        try {
            for (CDSPROJ.First(); !CDSPROJ.Eof(); CDSPROJ.Next()) {
                auto proj = ksb::datasnap::makeRecord<TCRMProj>();
                proj->ReadFromDS(CDSPROJ);
                // The record is stored before its node is made, as the node keeps its address.
                // That address stays valid when the vector grows, since only the owning pointers
                // move.
                Projects.push_back(std::move(proj));
                AddProjectNode(Projects.back().get());
            }
        } catch (const std::exception &e) {
            // Projects read before the failing row stay in the tree.
            MsgError(0, {}, QStringLiteral("Fout bij aanmaken overzicht: ") + QString::fromUtf8(e.what()), this);
        }
    }
    TVitems->setUpdatesEnabled(true);
    TVitems->expandAll();
    TVitems->setCurrentItem(nullptr);
    // Signals must be on again before the selection below, because the handler it triggers is what
    // sets FSelectedProj.
    TVitems->blockSignals(false);
    TVitems->setFocus();
    // A position past the end selects nothing. After deleting the last of five top-level projects,
    // position 4 is no longer below the count of 4.
    if (index >= 0 && index < TVitems->topLevelItemCount()) {
        QTreeWidgetItem *node = TVitems->topLevelItem(index);
        TVitems->setCurrentItem(node);
        node->setSelected(true);
    }
    UpdateButtons();
}

// Finds the heading for the project's group or customer directly under level, or at the top when
// level is null, and creates it if needed. Nodes lacking the compared key return an invalid value,
// which matches nothing, so project nodes are passed over.
QTreeWidgetItem *TDOS3000Form::Heading(QTreeWidgetItem *level, const TCRMProj &proj, bool group)
{
    const QString customer = proj.KL + proj.KLNR;
    const int count = level ? level->childCount() : TVitems->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *node = level ? level->child(i) : TVitems->topLevelItem(i);
        if (group ? node->data(0, kGroupRole) == QVariant(proj.Projtype)
                  : node->data(0, kCustomerRole) == QVariant(customer))
            return node;
    }
    // A row with ProjID 0 gets no customer heading of its own below a group; the caller then hangs
    // it straight under the group heading.
    if (proj.ProjID == 0 && level)
        return nullptr;
    QString caption;
    if (group) {
        caption = QStringLiteral("(Geen Groep)");
        TCRMType type;
        if (m_crm && m_crm->FindCRMType(0, -1, -1, proj.Projtype, type))
            caption = type.Oms;
    } else {
        // Without a customer the heading shows the name of the follow-up user instead.
        caption = customer.trimmed().isEmpty() && m_crm ? m_crm->Users.GetName(proj.Opvolging) : proj.Klant;
    }
    auto *node = level ? new QTreeWidgetItem(level) : new QTreeWidgetItem(TVitems);
    node->setText(0, caption);
    // This key is what the search above compares, so the next project of the same group or
    // customer finds this heading.
    node->setData(0, group ? kGroupRole : kCustomerRole, group ? QVariant(proj.Projtype) : QVariant(customer));
    node->setFirstColumnSpanned(true);
    QFont bold = node->font(0);
    bold.setBold(true);
    node->setFont(0, bold);
    node->setExpanded(true);
    return node;
}

// Each active grouping moves the parent one level down. With both on, a project of group 7 for
// customer key "A12" is placed under heading 7, then under heading A12 inside it; the same
// customer in group 8 gets a second heading there.
void TDOS3000Form::AddProjectNode(TCRMProj *proj)
{
    QTreeWidgetItem *level = nullptr;
    if (Groepen[1])
        if (QTreeWidgetItem *h = Heading(level, *proj, true))
            level = h;
    if (Groepen[2])
        if (QTreeWidgetItem *h = Heading(level, *proj, false))
            level = h;
    auto *node = level ? new QTreeWidgetItem(level) : new QTreeWidgetItem(TVitems);
    node->setText(0, proj->Oms);
    // Valid until the next ClearTree, which removes the node together with the record.
    node->setData(0, kProjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(proj)));
    node->setText(1, proj->Klant.trimmed().isEmpty() ? QString() : proj->Klant);
    node->setText(2, proj->Status.trimmed().isEmpty() ? QString() : proj->Status);
    // A start date of 0 means no date and leaves the cell empty.
    node->setText(3, proj->StartDatum != 0 ? ksb::rtl::ShortDateText(proj->StartDatum) : QString());
    const QString opvolging = m_crm && !proj->Opvolging.trimmed().isEmpty() ? m_crm->Users.GetName(proj->Opvolging)
                                                                            : proj->Opvolging.trimmed();
    node->setText(4, opvolging);
    for (int c = 2; c <= 4; ++c)
        node->setTextAlignment(c, Qt::AlignCenter);
    // GetIcoon knows states 0 to 2, so a closed project, state 3, is capped and shows the same
    // icon as state 2.
    node->setIcon(0, ksb::crm::timelineIcon(TdmCRM::GetIcoon(0, qMin(proj->Verwerkstatus, 2))));
}

void TDOS3000Form::SetSelectedProj(TCRMProj *proj)
{
    FSelectedProj = proj;
    UpdateButtons();
}

// Changing and finishing require a state below 2. At state 2 or 3 a selected project can still be
// deleted, closed or reset.
void TDOS3000Form::UpdateButtons()
{
    const bool any = FSelectedProj != nullptr;
    const bool open = any && FSelectedProj->Verwerkstatus < 2;
    BTNDelProj->setEnabled(any);
    BTNEditProj->setEnabled(open);
    BTNFinnishProj->setEnabled(open);
    BTNAflsuiten->setEnabled(any);
    BTNResetProj->setEnabled(any);
}

// ---- actions ----

void TDOS3000Form::AddProj(int projType)
{
    if (m_crm && m_crm->AddProj(SelKL, SelKLNR, projType))
        RefreshProjects(-1);
}

void TDOS3000Form::OpenSelected()
{
    // Passing the record selects the OpenProj overload that uses a temporary window and waits for
    // it when it is a dialog.
    if (m_crm && FSelectedProj)
        m_crm->OpenProj(FSelectedProj);
}

void TDOS3000Form::DeleteSelected()
{
    if (!m_crm || !FSelectedProj)
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Project verwijderen?"), this) != 6)
        return;
    TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
    // A null reply is treated like a refusal. After a success the refresh frees the project, so
    // FSelectedProj must not be used past that point.
    const auto result = proxy.D_CRM_DeleteProject(FSelectedProj->KL, FSelectedProj->KLNR, FSelectedProj->ProjID);
    if (result && result->IsSuccess)
        RefreshProjects(-2);
    else
        MsgErrorEx(0, {}, QStringLiteral("Kon project niet verwijderen."), result.get(), this);
}

void TDOS3000Form::EditSelected()
{
    // A cancelled dialog says nothing; the data module reports a refusal itself.
    if (m_crm && FSelectedProj && m_crm->EditProj(FSelectedProj))
        RefreshProjects(-2);
}

void TDOS3000Form::CloseSelected()
{
    // Reads with -1, so no project is selected afterwards, unlike deleting and editing, which try
    // to keep the position.
    if (m_crm && FSelectedProj && m_crm->AflsuitenProj(FSelectedProj))
        RefreshProjects(-1);
}

void TDOS3000Form::FinishSelected()
{
    if (m_crm && FSelectedProj && m_crm->FinishProj(FSelectedProj))
        RefreshProjects(-1);
}

void TDOS3000Form::ResetSelected()
{
    if (!m_crm || !FSelectedProj)
        return;
    // ResetProj returns nothing and reports a refusal itself, so the list is read again whatever
    // the outcome.
    m_crm->ResetProj(FSelectedProj->KL, FSelectedProj->KLNR, FSelectedProj->ProjID);
    RefreshProjects(-2);
}

// Ends without a message when no picker is installed or none can be made. A result of 1 narrows
// the list to the picked relation; any other result, cancelling included, goes back to all
// relations.
void TDOS3000Form::SearchKlant()
{
    const auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed())
        return;
    auto picker = pickers.Create(this);
    if (!picker)
        return;
    picker->ZoekAdres(QStringLiteral("X"), QStringLiteral("%"), 0, 0);
    const int result = picker->ShowModal();
    raise();
    activateWindow();
    if (result == 1) {
        // The address is read while the picker still exists, since it comes from the picker.
        const TADR *adr = picker->GetCurrAdr();
        SelectKlant(adr->KL, adr->KLNR, adr->NaamGem());
    } else {
        SelectKlant(QString(), QString(), QString());
    }
}

// ---- keys and closing ----

void TDOS3000Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        AddProj(0);
        return;
    case Qt::Key_F2:
        OpenSelected();
        return;
    case Qt::Key_F5:
        RefreshProjects(-2);
        return;
    case Qt::Key_F3:
        EDfilter->setFocus();
        EDfilter->selectAll();
        return;
    case Qt::Key_Escape:
        // Goes through closeEvent, which stores the window position and empties the tree.
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Swallowed here, because QDialog would otherwise let Enter click a default button.
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TDOS3000Form::closeEvent(QCloseEvent *event)
{
    // A minimized window's position is not stored. The data module is checked too, as it may have
    // been destroyed before the window.
    if (!isMinimized() && m_crm && m_crm->DM)
        m_crm->DM->SavePosition(QStringLiteral("DOS3000"), this);
    SetSelectedProj(nullptr);
    ClearTree();
    // Tells showEvent that the tree was emptied and must be read again.
    m_closed = true;
    QDialog::closeEvent(event);
}

void TDOS3000Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again after closing: the projects as they are now.
    if (m_closed) {
        // Cleared before reading so that later show events, such as after minimizing, do not query
        // again. The very first show reads nothing, since the flag starts false and Opstarten does
        // that read.
        m_closed = false;
        RefreshProjects(0);
    }
}
