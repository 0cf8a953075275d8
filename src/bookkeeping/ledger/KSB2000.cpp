/*
 * Shows the ledger accounts page by page and starts the work on them: adding, changing, copying,
 * deleting, viewing details and reporting. Searches end in RekeningenOphalen, which fills
 * CDSgrootboek from the server; the grid shows that dataset through m_model, and the grid's
 * current row and the dataset's RecNo are kept equal. EnableCommands derives the buttons and menu
 * items from the user's level, the open dataset and the current account, so it has to run after a
 * change in any of these. A change to an account is sent to the server first and the list is then
 * fetched again, never patched locally. FormModus "S" turns the window into a picker that is
 * accepted with the chosen row.
 */
#include "KSB2000.h"
#include "KSB2001.h"
#include "KSB2003.h"
#include "KSB2010.h"
#include "KSB2011.h"
#include "KSB2012.h"
#include "KSB2013.h"
#include "KSB2014.h"
#include "KSB2050.h"
#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "RecordPages.h"
#include "ReportFailure.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this function at global scope. The lock
// icon's path resolves only once the ledger resource is registered, so the constructor calls this
// first.
static void initLedgerResources()
{
    Q_INIT_RESOURCE(ledger);
}

using ksb::balance::roundButton;
using ksb::balance::textButton;

namespace {

using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;

const QString kGeenVerbinding = QStringLiteral("Geen verbinding, Gelieve Quarnel opnieuw op te starten");

// The account grid: the locked mark is drawn as a picture, never as text.
class LedgerModel : public TableModel {
public:
    using TableModel::TableModel;
    // Only column 0 differs from the base model. Its raw field value decides between picture and
    // nothing, while the display text is suppressed so that the letter "J" does not appear beside
    // the lock.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() != 0)
            return TableModel::data(index, role);
        if (role == Qt::DecorationRole) {
            // The static icon is loaded on the first request for a decoration, when the
            // application object already exists, and is then shared by all rows.
            static const QIcon lock(QStringLiteral(":/ledger/icons/Lock_red.svg"));
            return TableModel::data(index, RawValueRole).toString().trimmed() == QLatin1String("J") ? QVariant(lock)
                                                                                                  : QVariant();
        }
        if (role == Qt::DisplayRole)
            return QVariant();
        return TableModel::data(index, role);
    }
};

// Stacks the widgets from the top of a new page. The layout makes the page their parent, so they
// are deleted with it; the page itself passes to the tab control that takes it.
QWidget *column(std::initializer_list<QWidget *> widgets)
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    for (QWidget *w : widgets)
        l->addWidget(w);
    l->addStretch();
    return page;
}

// The level is read at the moment of the call, so a change of ClientVar::KSBLevel counts from the
// next check onward.
bool levelUser()
{
    return ClientVar::KSBLevel >= ulUser;
}

} // namespace

// Order matters here: the widgets and menu items are built first, then the stored preferences are
// applied, then the signals are connected, and ResetSelectie comes after that because its
// EnableCommands touches nearly every button. No accounts are fetched yet; that happens in
// ZoekRekening or at the first show.
TKSB2000Form::TKSB2000Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    initLedgerResources();
    setObjectName(QStringLiteral("KSB2000Form"));
    setWindowTitle(QStringLiteral("Grootboek"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panelscale = new QWidget(this);
    Panelscale->setObjectName(QStringLiteral("Panelscale"));
    outer->addWidget(Panelscale);
    auto *main = new QVBoxLayout(Panelscale);

    GRIDar = new QTableView;
    GRIDar->setObjectName(QStringLiteral("GRIDar"));
    m_model = new LedgerModel(&CDSgrootboek,
                              {{QStringLiteral("islocked"), QString(QChar(0xA0)), Qt::AlignCenter, {}},
                               {QStringLiteral("brs"), QStringLiteral("Rek.nr"), Qt::AlignCenter, {}},
                               {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                               {QStringLiteral("Saldo"), QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignVCenter,
                                ClientVar::FormatB}},
                              this);
    GRIDar->setModel(m_model);
    GRIDar->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDar->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(GRIDar, 1);

    auto *info = new QHBoxLayout;
    LBLcount = new QLabel;
    LBLcount->setObjectName(QStringLiteral("LBLcount"));
    BTNaddicon = roundButton("BTNaddicon", "add.svg", QStringLiteral("Rekening toevoegen"));
    BTNediticon = roundButton("BTNediticon", "edit.svg", QStringLiteral("Rekening wijzigen"));
    BTNcopyicon = roundButton("BTNcopyicon", "copy.svg", QStringLiteral("Rekening kopiëren"));
    info->addWidget(LBLcount, 1);
    for (QPushButton *b : {BTNaddicon, BTNediticon, BTNcopyicon})
        info->addWidget(b);
    main->addLayout(info);

    TABcontrol = new QTabWidget;
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    TABcontrol->setTabPosition(QTabWidget::South);
    TABcontrol->addTab(BuildSelectionTab(), QStringLiteral("Selectie"));
    BuildActionTabs();
    main->addWidget(TABcontrol);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    MItoevoegen = PopupMenu->addAction(QStringLiteral("Toevoegen"));
    MIwijzigen = PopupMenu->addAction(QStringLiteral("Wijzigen"));
    PopupMenu->addSeparator();
    MIkopieren = PopupMenu->addAction(QStringLiteral("Kopiëren"));

    TimerSilverfin = new QTimer(this);
    TimerSilverfin->setInterval(120000);
    // The timer runs from the start at its own two-minute pace, independent of the moment of a
    // synchronisation. The button therefore comes back at the next tick, at most two minutes after
    // SyncSilverfin disabled it, and only for a user with the right level.
    connect(TimerSilverfin, &QTimer::timeout, this, [this] { BTNsilverfin->setEnabled(levelUser()); });
    TimerSilverfin->start();

    TABcontrol->setCurrentIndex(0);
    resize(ksb::ui::scaled(620, ksb::ui::userScale()), ksb::ui::scaled(640, ksb::ui::userScale()));
    StyleDataGrid(GRIDar, 2);
    GRIDar->setColumnWidth(0, 32);
    GRIDar->setColumnWidth(2, 300);
    GRIDar->setColumnWidth(3, 100);
    LeesSaldoWeergave();
    // Must precede the paging fields below, since PageSize reads this text. With AantalRecords at
    // 50 the first range is 1 to 50.
    EDrecordstoshow->setText(QString::number(ClientVar::AantalRecords));
    CurrFrom = 1;
    CurrTo = PageSize();
    CurrPage = 1;
    // Needs the model to be set on the grid already: setModel gives the view a new selection
    // model, and a connection to an earlier one would not report row changes.
    ConnectActions();
    ResetSelectie();
    LBLcount->setText(CountText(-1));
    ksb::ui::installKeyUpPreview(this);
    GRIDar->installEventFilter(this);
    GRIDar->viewport()->installEventFilter(this);
}

TKSB2000Form::~TKSB2000Form() = default;

// Builds the search page and leaves its signals to ConnectActions. The radio buttons share one
// group box, so checking one clears the others, which LeesSaldoWeergave relies on.
QWidget *TKSB2000Form::BuildSelectionTab()
{
    CBsel = new QComboBox;
    CBsel->setObjectName(QStringLiteral("CBsel"));
    CBsel->addItems({QStringLiteral("REKENING of OMSCHRIJVING"), QStringLiteral("REKENING"), QStringLiteral("OMSCHRIJVING"),
                     QStringLiteral("BIJKOMENDE ZOEKFUNCTIE"), QStringLiteral("VAN-TOT REKENING")});
    EDsel = new QLineEdit;
    EDsel->setObjectName(QStringLiteral("EDsel"));
    CBsort = new QComboBox;
    CBsort->setObjectName(QStringLiteral("CBsort"));
    CBsort->addItems({QStringLiteral("REKENING"), QStringLiteral("OMSHRIJVING"), QStringLiteral("SALDO AFLOPEND"),
                      QStringLiteral("SALDO OPLOPEND")});

    auto *saldo = new QGroupBox(QStringLiteral("Weergave Saldo"));
    RBgeen = new QRadioButton(QStringLiteral("Geen"));
    RBgeen->setObjectName(QStringLiteral("RBgeen"));
    RBboekjaar = new QRadioButton(QStringLiteral("Huidig Boekjaar"));
    RBboekjaar->setObjectName(QStringLiteral("RBboekjaar"));
    RBperiode = new QRadioButton(QStringLiteral("Actieve Periode"));
    RBperiode->setObjectName(QStringLiteral("RBperiode"));
    RBgeen->setChecked(true);
    auto *saldoLayout = new QVBoxLayout(saldo);
    for (QRadioButton *r : {RBgeen, RBboekjaar, RBperiode})
        saldoLayout->addWidget(r);

    auto *paging = new QGroupBox(QStringLiteral("# Op te halen Rekeningen"));
    EDrecordstoshow = new QLineEdit;
    EDrecordstoshow->setObjectName(QStringLiteral("EDrecordstoshow"));
    // Limits typing to 1 to 99999, but an emptied field is still possible as an intermediate
    // state; PageSize then gives 0.
    EDrecordstoshow->setValidator(new QIntValidator(1, 99999, EDrecordstoshow));
    EDrecordstoshow->setMaximumWidth(60);
    BTNvorige = textButton("BTNvorige", QStringLiteral("<"));
    BTNvolgende = textButton("BTNvolgende", QStringLiteral(">"));
    CHKalles = new QCheckBox(QStringLiteral("Alle Rekeningen ophalen"));
    CHKalles->setObjectName(QStringLiteral("CHKalles"));
    CHKsaldo = new QCheckBox(QStringLiteral("Enkel als er een Saldo is"));
    CHKsaldo->setObjectName(QStringLiteral("CHKsaldo"));
    auto *pagingLayout = new QGridLayout(paging);
    pagingLayout->addWidget(EDrecordstoshow, 0, 0);
    pagingLayout->addWidget(BTNvorige, 0, 1);
    pagingLayout->addWidget(BTNvolgende, 0, 2);
    pagingLayout->addWidget(CHKalles, 1, 0, 1, 3);
    pagingLayout->addWidget(CHKsaldo, 2, 0, 1, 3);

    CHKlocked = new QCheckBox(QStringLiteral("Incl. Geblokkeerde Rekeningen"));
    CHKlocked->setObjectName(QStringLiteral("CHKlocked"));
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TABselectie"));
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Selecteer op :")), 0, 0);
    grid->addWidget(CBsel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Selectie :")), 1, 0);
    grid->addWidget(EDsel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sorteer op :")), 2, 0);
    grid->addWidget(CBsort, 2, 1);
    grid->addWidget(CHKlocked, 3, 0, 1, 2);
    grid->addWidget(saldo, 0, 2, 3, 1);
    grid->addWidget(paging, 0, 3, 3, 1);
    grid->addWidget(BTNzoek, 3, 3);
    grid->setColumnStretch(1, 1);
    return page;
}

// Only creates the buttons and places them on their tabs. A new action also needs its signal in
// ConnectActions and its conditions in EnableCommands, otherwise it does nothing or stays enabled
// for everyone.
void TKSB2000Form::BuildActionTabs()
{
    BTNtoevoegen = textButton("BTNtoevoegen", QStringLiteral("Rekening Toevoegen"));
    BTNwijzigen = textButton("BTNwijzigen", QStringLiteral("Rekening Wijzigen"));
    BTNkopieren = textButton("BTNkopieren", QStringLiteral("Rekening Kopiëren"));
    BTNverwijderen = textButton("BTNverwijderen", QStringLiteral("Rekening Verwijderen"));
    BTNhoeveelheden = textButton("BTNhoeveelheden", QStringLiteral("Hoeveelheden Definiëren"));
    TABcontrol->addTab(column({BTNtoevoegen, BTNwijzigen, BTNkopieren, BTNverwijderen, BTNhoeveelheden}),
                       QStringLiteral("Basisfuncties"));
    BTNraadSaldi = textButton("BTNraadSaldi", QStringLiteral("Bekijken Saldi (Totalen)"));
    BTNraadHistoriek = textButton("BTNraadHistoriek", QStringLiteral("Bekijken Historiek (Detail)"));
    BTNraadAnal = textButton("BTNraadAnal", QStringLiteral("Bekijken Analytische Historiek"));
    BTNraadHoev = textButton("BTNraadHoev", QStringLiteral("Bekijken Historiek Hoeveelheden"));
    TABcontrol->addTab(column({BTNraadSaldi, BTNraadHistoriek, BTNraadAnal, BTNraadHoev}),
                       QStringLiteral("Bekijken op Scherm"));
    BTNlijst = textButton("BTNlijst", QStringLiteral("Lijst Rekeningen"));
    BTNhistoriek = textButton("BTNhistoriek", QStringLiteral("Historiek (Detail)"));
    BTNhisthoev = textButton("BTNhisthoev", QStringLiteral("Historiek van Hoeveelheden"));
    BTNhistanal = textButton("BTNhistanal", QStringLiteral("Analytische Historiek van Grootboekrekening"));
    TABcontrol->addTab(column({BTNlijst, BTNhistoriek, BTNhisthoev, BTNhistanal}), QStringLiteral("Rapporten"));
    BTNexport = textButton("BTNexport", QStringLiteral("Exporteren Grootboek naar andere Toepassingen"));
    BTNsilverfin = textButton("BTNsilverfin", QStringLiteral("Synchroniseer naar Silverfin !"));
    TABcontrol->addTab(column({BTNexport, BTNsilverfin}), QStringLiteral("Exporteren"));
    BTNwinstverlies = textButton("BTNwinstverlies", QStringLiteral("Winst- en verliesrekening eenmanszaken"));
    BTNbalansmaand = textButton("BTNbalansmaand", QStringLiteral(" Balans  (Totalen per Maand)"));
    BTNbalansrekening = textButton("BTNbalansrekening", QStringLiteral("Balans (Totalen per Rekening)"));
    TABcontrol->addTab(column({BTNwinstverlies, BTNbalansmaand, BTNbalansrekening}), QStringLiteral("Balansen"));
}

void TKSB2000Form::ConnectActions()
{
    // Wraps a member function in a slot that shows a standard exception as a message, because Qt
    // does not support exceptions that travel through its event loop. The action pointer is
    // captured by value, as this local is gone by the time a button is clicked.
    const auto guarded = [this](void (TKSB2000Form::*action)()) {
        return [this, action] {
            try {
                (this->*action)();
            } catch (const std::exception &e) {
                MsgError(2, {}, QString::fromUtf8(e.what()), this);
            }
        };
    };
    connect(BTNzoek, &QPushButton::clicked, this, guarded(&TKSB2000Form::Zoek));
    connect(BTNvolgende, &QPushButton::clicked, this, guarded(&TKSB2000Form::VolgendePagina));
    connect(BTNvorige, &QPushButton::clicked, this, guarded(&TKSB2000Form::VorigePagina));
    for (QPushButton *b : {BTNtoevoegen, BTNaddicon})
        connect(b, &QPushButton::clicked, this, guarded(&TKSB2000Form::RekeningToevoegen));
    for (QPushButton *b : {BTNwijzigen, BTNediticon})
        connect(b, &QPushButton::clicked, this, guarded(&TKSB2000Form::RekeningWijzigen));
    for (QPushButton *b : {BTNkopieren, BTNcopyicon})
        connect(b, &QPushButton::clicked, this, guarded(&TKSB2000Form::KopieerRekening));
    connect(MItoevoegen, &QAction::triggered, this, guarded(&TKSB2000Form::RekeningToevoegen));
    connect(MIwijzigen, &QAction::triggered, this, guarded(&TKSB2000Form::RekeningWijzigen));
    connect(MIkopieren, &QAction::triggered, this, guarded(&TKSB2000Form::KopieerRekening));
    connect(BTNverwijderen, &QPushButton::clicked, this, guarded(&TKSB2000Form::RekeningVerwijderen));
    connect(BTNhoeveelheden, &QPushButton::clicked, this, guarded(&TKSB2000Form::OpenHoeveelheden));
    connect(BTNraadHistoriek, &QPushButton::clicked, this, guarded(&TKSB2000Form::OpenHistoriek));
    connect(BTNraadSaldi, &QPushButton::clicked, this, guarded(&TKSB2000Form::OpenSaldi));
    connect(BTNraadHoev, &QPushButton::clicked, this, guarded(&TKSB2000Form::OpenHistoriekHoeveelheden));
    connect(BTNraadAnal, &QPushButton::clicked, this, guarded(&TKSB2000Form::OpenHistoriekAnalytisch));
    connect(BTNsilverfin, &QPushButton::clicked, this, guarded(&TKSB2000Form::SyncSilverfin));
    const std::pair<QPushButton *, int> reports[] = {{BTNlijst, 2051},       {BTNhistoriek, 2052},   {BTNhisthoev, 2053},
                                                     {BTNhistanal, 2054},    {BTNexport, 2055},      {BTNbalansmaand, 1201},
                                                     {BTNbalansrekening, 1202}, {BTNwinstverlies, 2501}};
    // The number is copied into the lambda under its own name: the array is local, and a
    // structured binding cannot be captured directly in C++17. OpenReport handles its own
    // exceptions, so `guarded` is not needed here.
    for (const auto &[b, rnr] : reports)
        connect(b, &QPushButton::clicked, this, [this, rnr = rnr] { OpenReport(rnr); });
    // Moves the dataset along with the grid. Grid rows count from 0 and records from 1, so row 0
    // is record 1. While m_syncingGrid is set the rows themselves are being replaced, and
    // following the grid then would move the record pointer in a half-loaded dataset.
    connect(GRIDar->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncingGrid)
            return;
        if (current.isValid() && CDSgrootboek.Active())
            CDSgrootboek.SetRecNo(current.row() + 1);
        EnableCommands();
    });
    connect(GRIDar, &QTableView::doubleClicked, this, [this] { PickCurrent(); });
}

// Reads the preferred balance display from the parameter row with nr 7. When that table is not
// open or has no such row, "Geen" stays checked as set in BuildSelectionTab.
void TKSB2000Form::LeesSaldoWeergave()
{
    if (!m_dm || !m_dm->CDSksbpm1.Active())
        return;
    auto &pm = m_dm->CDSksbpm1;
    pm.SetFilter([](const ksb::memtable::TFDMemTable &t) { return t.FieldByName(QStringLiteral("nr")).AsInteger() == 7; });
    pm.SetFiltered(true);
    pm.First();
    if (!pm.IsEmpty()) {
        if (pm.FieldByName(QStringLiteral("par1")).AsString().trimmed() == QLatin1String("J"))
            RBperiode->setChecked(true);
        // Runs after the test of par1, so when both hold "J" the fiscal year wins: the radio
        // buttons exclude each other and the last one checked stays.
        if (pm.FieldByName(QStringLiteral("par2")).AsString().trimmed() == QLatin1String("J"))
            RBboekjaar->setChecked(true);
    }
    // The dataset belongs to the data module, so the filter is taken off again; a later reader
    // would otherwise see only this one row.
    pm.SetFiltered(false);
    pm.SetFilter(nullptr);
}

// Text that is no number, the empty field included, gives 0.
int TKSB2000Form::PageSize() const
{
    return EDrecordstoshow->text().trimmed().toInt();
}

// The guard for everything that reads the current account. An open but empty list, or a record
// pointer before the first row, counts as no current row.
bool TKSB2000Form::HasCurrentRow() const
{
    return CDSgrootboek.Active() && !CDSgrootboek.IsEmpty() && CDSgrootboek.RecNo() > 0;
}

// Gives an empty string without a current row, so a test such as CurrentValue("hoev") against "J"
// simply fails and needs no check of its own. The value is not trimmed here.
QString TKSB2000Form::CurrentValue(const char *field) const
{
    return HasCurrentRow() ? CDSgrootboek.FieldByName(QLatin1String(field)).AsString() : QString();
}

// A negative count stands for a list that is not open and gets the same text as an empty one. One
// row has its own singular form.
QString TKSB2000Form::CountText(int rows)
{
    if (rows <= 0)
        return QStringLiteral("(Geen rekeningen geselecteerd)");
    if (rows == 1)
        return QStringLiteral("(Éen rekening geselecteerd)");
    return QStringLiteral("(%1 rekeningen geselecteerd)").arg(rows);
}

// Keeps a complete account number exact and turns other input into a search pattern. " 610000 "
// gives 610000 straight away, since the trimmed text has six characters and parses as an integer.
QString TKSB2000Form::NormaliseSearchText(const QString &text)
{
    const auto sixDigits = [](const QString &t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok && n != -1 && t.size() == 6;
    };
    const QString trimmed = text.trimmed();
    if (sixDigits(trimmed))
        return trimmed;
    // The same test is repeated with the percent signs removed, so a pattern like %610000% comes
    // back as 610000. This matters because RekeningenOphalen writes the result into the search
    // field and reads it from there at the next fetch.
    const QString pattern = MakeSearchPattern(text, false);
    QString bare = pattern;
    bare.remove(QLatin1Char('%'));
    return sixDigits(bare) ? bare : pattern;
}

void TKSB2000Form::StelIn(const QString &pFrom)
{
    FromForm = pFrom;
}

// Opens the list in pick mode for another window: it resets to the first page, takes over the
// search and fetches at once. That fetch sets Geactiveerd, so showing the window afterwards does
// not fetch a second time. A search option outside the combo falls back to 0, and a closed dataset
// counts as 0 rows.
int TKSB2000Form::ZoekRekening(const QString &pSel, int pSelop)
{
    CurrFrom = 1;
    CurrTo = PageSize();
    CurrPage = 1;
    FormModus = QStringLiteral("S");
    EDsel->setText(pSel);
    CBsel->setCurrentIndex(pSelop >= 0 && pSelop < CBsel->count() ? pSelop : 0);
    RekeningenOphalen(-1);
    return CDSgrootboek.Active() ? CDSgrootboek.RecordCount() : 0;
}

// Closes the list before EnableCommands runs, so the commands that need an account go off with it.
// The focus moves only in a visible, active window; the constructor calls this before there is
// one.
void TKSB2000Form::ResetSelectie()
{
    CDSgrootboek.Close();
    EnableCommands();
    EDsel->clear();
    CBsel->setCurrentIndex(0);
    CBsort->setCurrentIndex(0);
    if (isVisible() && isActiveWindow())
        EDsel->setFocus();
}

// Switches everything off first and then enables in layers: without an open list nothing more,
// with a list the adding and the whole-ledger reports, with a current row the rest. Returning
// early is therefore enough to leave the deeper layers disabled. BTNsilverfin is only ever
// switched off here; TimerSilverfin enables it.
void TKSB2000Form::EnableCommands()
{
    for (QWidget *w : std::initializer_list<QWidget *>{BTNtoevoegen, BTNwijzigen, BTNkopieren, BTNverwijderen,
                                                      BTNhoeveelheden, BTNaddicon, BTNediticon, BTNcopyicon, BTNraadSaldi,
                                                      BTNraadHistoriek, BTNraadAnal, BTNraadHoev, BTNlijst, BTNhistoriek,
                                                      BTNhisthoev, BTNhistanal, BTNbalansmaand, BTNexport,
                                                      BTNwinstverlies, BTNbalansrekening})
        w->setEnabled(false);
    for (QAction *a : {MItoevoegen, MIwijzigen, MIkopieren})
        a->setEnabled(false);
    const bool user = levelUser();
    // Synchronising hands the dossier's books out: a user's right, not a viewer's.
    if (!user)
        BTNsilverfin->setEnabled(false);
    if (!CDSgrootboek.Active()) {
        LBLcount->setText(CountText(-1));
        return;
    }
    // The whole-ledger reports need no current row; the export, like synchronising, is a user's.
    BTNwinstverlies->setEnabled(true);
    BTNbalansrekening->setEnabled(true);
    BTNexport->setEnabled(user);
    for (QWidget *w : {static_cast<QWidget *>(BTNtoevoegen), static_cast<QWidget *>(BTNaddicon)})
        w->setEnabled(user);
    MItoevoegen->setEnabled(user);
    if (!HasCurrentRow())
        return;
    // Changing an account also asks for the user level, while the viewing and reporting buttons
    // below are open to a viewer.
    for (QWidget *w : {BTNwijzigen, BTNkopieren, BTNverwijderen, BTNediticon, BTNcopyicon})
        w->setEnabled(user);
    MIwijzigen->setEnabled(user);
    MIkopieren->setEnabled(user);
    for (QWidget *w : {BTNhistoriek, BTNhisthoev, BTNbalansmaand, BTNlijst, BTNraadHistoriek, BTNraadSaldi})
        w->setEnabled(true);
    // Quantities and the analytic history only for an account that keeps them.
    const bool hoev = CurrentValue("hoev").trimmed() == QLatin1String("J");
    BTNhoeveelheden->setEnabled(hoev && user);
    BTNraadHoev->setEnabled(hoev);
    const bool anal = CurrentValue("anal").trimmed() == QLatin1String("J");
    BTNhistanal->setEnabled(anal);
    BTNraadAnal->setEnabled(anal);
}

// Starts again at the first page, unlike F5, which fetches the current range again. With all
// accounts requested there is nothing to page through, so both paging buttons go off before the
// fetch.
void TKSB2000Form::Zoek()
{
    const bool all = CHKalles->isChecked();
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(all, PageSize());
    BTNvorige->setEnabled(!all);
    BTNvolgende->setEnabled(!all);
    RekeningenOphalen(-1);
}

// Moves the range by one page size; the new CurrFrom and CurrTo reach the server through
// FetchAttempt.
void TKSB2000Form::VolgendePagina()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(PageSize());
    RekeningenOphalen(-1);
}

// Prior returns false when there is no page to go back to, and then the list on screen is left
// alone without a server call.
void TKSB2000Form::VorigePagina()
{
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(PageSize()))
        return;
    RekeningenOphalen(-1);
}

// Prepares the balance column and the search text, then tries the fetch up to twice. A positive
// pRecNo asks for that row to become current again; -1 goes to the first row. The restart message
// appears only when both attempts failed.
void TKSB2000Form::RekeningenOphalen(int pRecNo)
{
    // Set before the fetch and whatever its outcome, so Activated does not repeat a fetch that was
    // already made.
    Geactiveerd = true;
    GRIDar->setColumnWidth(3, 0);
    GRIDar->setColumnHidden(3, true);
    if (RBperiode->isChecked() || RBboekjaar->isChecked()) {
        // The first three columns are copied from the model as they are; only the fourth gets a
        // new heading, "Werkperiode" or "Boekjaar", to match the figures asked for in
        // FetchAttempt.
        m_model->setColumns({m_model->columns()[0], m_model->columns()[1], m_model->columns()[2],
                             {QStringLiteral("Saldo"), RBperiode->isChecked() ? QStringLiteral("Werkperiode")
                                                                              : QStringLiteral("Boekjaar"),
                              Qt::AlignRight | Qt::AlignVCenter, ClientVar::FormatB}});
        GRIDar->setColumnHidden(3, false);
        GRIDar->setColumnWidth(3, 125);
    }
    EDsel->setText(NormaliseSearchText(EDsel->text()));
    // The short-circuit makes the second attempt run only after the first returned false.
    if (FetchAttempt(1, pRecNo) || FetchAttempt(2, pRecNo))
        return;
    MsgError(1, {}, QStringLiteral("Gelieve Quarnel opnieuw op te starten"), this);
}

// Returns true once a list is shown, even an empty one. The first attempt fails without a message,
// because a second follows; the second shows the server's messages. A missing client returns
// before the dataset is closed, so the old list is still there, while a later failure leaves the
// list closed and the commands off.
bool TKSB2000Form::FetchAttempt(int attempt, int pRecNo)
{
    std::unique_ptr<TResult> result;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(attempt == 2) : nullptr;
        if (!proxy)
            return false;
        // Closing and loading the dataset resets the grid's rows, and the flag keeps the
        // row-change handler from acting on that.
        m_syncingGrid = true;
        CDSgrootboek.Close();
        m_syncingGrid = false;
        auto sets = proxy->B_AR_Get(EDsel->text(), CBsel->currentIndex(), CBsort->currentIndex(), CHKlocked->isChecked(),
                                    RBperiode->isChecked(), RBboekjaar->isChecked(), CHKsaldo->isChecked(), CurrFrom,
                                    CurrTo, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (!result || !result->IsSuccess || !rows) {
            if (attempt == 2)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon het Grootboek niet openen."), result.get(), this);
            EnableCommands();
            return false;
        }
        m_syncingGrid = true;
        CDSgrootboek.AppendData(*rows);
        CDSgrootboek.First();
        // The wanted record may no longer exist, for instance record 12 in a list that now has 10
        // rows. The first row is taken when SetRecNo refuses.
        if (pRecNo > 0 && !CDSgrootboek.SetRecNo(pRecNo))
            CDSgrootboek.First();
        m_syncingGrid = false;
        const int count = CDSgrootboek.RecordCount();
        LBLcount->setText(CountText(count));
        ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.ShowButtons(count, PageSize(), BTNvorige,
                                                                          BTNvolgende);
        // Done after the flag is cleared, so the row-change handler runs and sets the same record
        // again: record 4 selects grid row 3, whose handler sets RecNo to 3 + 1.
        if (HasCurrentRow())
            GRIDar->setCurrentIndex(m_model->index(CDSgrootboek.RecNo() - 1, 1));
        EnableCommands();
        // An empty list puts the user back in the search field; otherwise the arrow keys work in
        // the grid at once.
        if (count == 0)
            EDsel->setFocus();
        else
            GRIDar->setFocus();
        return true;
    } catch (const std::exception &) {
        // The exception may have come while the flag was set. Left on, it would make the grid
        // ignore later row changes, and commands would act on the wrong account.
        m_syncingGrid = false;
        if (attempt == 2)
            MsgErrorEx(0, {998, 999}, QString(), result ? result->ExtMss : QString(),
                       result ? result->IntMss : QString(), this);
        EnableCommands();
        return false;
    }
}

// Sends one change, with a second attempt when there was no client, no answer or an exception. A
// null return means that neither attempt brought an answer; `failure` then holds the last
// exception text, or stays empty if nothing was thrown. After an answer the callers do not look at
// `failure`, which may still hold the text of the first attempt.
std::unique_ptr<TResult> TKSB2000Form::SendChange(
    const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &call, QString *failure)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(attempt == 2) : nullptr;
            if (!proxy)
                continue;
            auto result = call(*proxy);
            if (result)
                return result; // an answer, accepted or refused: never sent again
        } catch (const std::exception &e) {
            *failure = QString::fromUtf8(e.what());
        }
    }
    return nullptr;
}

// The card collects the account and SendChange passes its CurrAR to the server, so the card has to
// live until the answer is in. The list is fetched again after a cancel too.
void TKSB2000Form::RekeningToevoegen()
{
    if (!levelUser())
        return;
    auto card = std::make_unique<TKSB2001Form>(m_dm, this);
    const int answer = ksb::ui::Presenter::instance().exec(card.get());
    activateWindow();
    raise();
    if (answer == QDialog::Accepted) {
        QString failure;
        auto result = SendChange([&card](TKSBServerMethodsClient &p) { return p.B_AR_Insert(card->CurrAR.get()); },
                                 &failure);
        if (result && !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de rekening niet toevoegen."), result.get(), this);
        else if (!result) {
            // Two messages can follow each other: the text of the exception, if there was one, and
            // then the advice about the connection.
            if (!failure.isEmpty())
                MsgError(2, {}, failure, this);
            MsgError(1, {}, kGeenVerbinding, this);
        }
    }
    card.reset();
    RekeningenOphalen(-1);
}

void TKSB2000Form::RekeningWijzigen()
{
    if (!levelUser() || !HasCurrentRow())
        return;
    // Remembered before the dialog opens, because the fetch at the end closes the dataset and its
    // record pointer is lost. RekeningenOphalen uses the number to return to the same row.
    const int recNo = CDSgrootboek.RecNo();
    auto card = std::make_unique<TKSB2001Form>(m_dm, this);
    card->FillFields(CDSgrootboek);
    const int answer = ksb::ui::Presenter::instance().exec(card.get());
    activateWindow();
    raise();
    if (answer == QDialog::Accepted) {
        QString failure;
        auto result = SendChange([&card](TKSBServerMethodsClient &p) { return p.B_AR_Update(card->CurrAR.get()); },
                                 &failure);
        if (result && !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Rekening niet wijzigen."), result.get(), this);
        else if (!result) {
            if (!failure.isEmpty())
                MsgError(0, {}, failure, this);
            MsgError(1, {}, kGeenVerbinding, this);
        }
    }
    card.reset();
    RekeningenOphalen(recNo);
}

// Account number and description are taken from the current row before the dialog opens, and the
// server makes the copy from the two numbers and the new description. The list then returns to the
// source row, not to the new account.
void TKSB2000Form::KopieerRekening()
{
    if (!levelUser() || !HasCurrentRow())
        return;
    const int recNo = CDSgrootboek.RecNo();
    const QString from = CurrentValue("brs");
    auto dialog = std::make_unique<TKSB2003Form>(this);
    dialog->OpstarParams(from, CurrentValue("oms").trimmed());
    const int answer = ksb::ui::Presenter::instance().exec(dialog.get());
    activateWindow();
    raise();
    if (answer == QDialog::Accepted) {
        const QString to = dialog->EDrekening->text();
        // Longer descriptions are cut: of 45 characters the first 40 are sent.
        const QString oms = dialog->EDoms->text().left(40);
        QString failure;
        auto result = SendChange([&](TKSBServerMethodsClient &p) { return p.B_AR_Copy(from, to, oms); }, &failure);
        if (result && !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Rekening niet kopiëren."), result.get(), this);
        else if (!result) {
            if (!failure.isEmpty())
                MsgError(2, {}, failure, this);
            MsgError(1, {}, QStringLiteral("Actie mislukt, Gelieve Quarnel opnieuw op te starten "), this);
        }
    }
    dialog.reset();
    RekeningenOphalen(recNo);
}

// Has its own loop instead of SendChange, because an exception ends the deletion here: it is
// thrown on to the click handler, which shows it. Only a missing client or a missing answer leads
// to a second attempt.
void TKSB2000Form::RekeningVerwijderen()
{
    if (!levelUser() || !HasCurrentRow())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Rekening Verwijderen ? "), this) != mrYes)
        return;
    const int recNo = CDSgrootboek.RecNo();
    // Taken before the first fetch, which replaces the row it comes from.
    const QString brs = CurrentValue("brs").trimmed();
    bool answered = false;
    for (int attempt = 1; attempt <= 2 && !answered; ++attempt) {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(attempt == 2) : nullptr;
        if (!proxy)
            continue;
        std::unique_ptr<TResult> result;
        try {
            result = proxy->B_AR_Delete(brs);
        } catch (...) {
            // A transport failure of the deletion reaches the default error display after
            // the list is fetched again.
            RekeningenOphalen(recNo - 1 > 0 ? recNo - 1 : -1);
            throw;
        }
        if (!result)
            continue;
        answered = true; // a refusal is an answer: the deletion is not sent again
        // An answer that succeeded but counts errors is treated as a refusal. Only a real deletion
        // sets ARDeleted, which makes CheckCentralisatie do its work when the window closes.
        if (!result->IsSuccess || result->xErr > 0)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : De grootboekrekening kon NIET worden verwijderd !"), result.get(),
                       this);
        else
            ARDeleted = true;
    }
    if (!answered)
        MsgError(1, {998, 999}, QString(), this);
    // Goes to the row above the deleted one: from record 5 to record 4. From record 1 the result
    // would be 0, so -1 is passed and the list starts at its first row.
    RekeningenOphalen(recNo - 1 > 0 ? recNo - 1 : -1);
}

// Repeats the conditions under which EnableCommands enables the button, so the window cannot open
// for an account without quantities or for a viewer.
void TKSB2000Form::OpenHoeveelheden()
{
    if (!levelUser() || !HasCurrentRow() || CurrentValue("hoev").trimmed() != QLatin1String("J"))
        return;
    auto window = std::make_unique<TKSB2010Form>(m_dm, this);
    window->Opstarten(CurrentValue("brs").trimmed(), CurrentValue("oms").trimmed());
    ksb::ui::Presenter::instance().exec(window.get());
}

// The window gets a pointer to this form's own dataset, not a copy. It is destroyed before this
// method returns, so the dataset outlives it. The last argument is false in pick mode.
void TKSB2000Form::OpenHistoriek()
{
    if (!HasCurrentRow())
        return;
    auto window = std::make_unique<TKSB2012Form>(m_dm, this);
    window->StelInAR(&CDSgrootboek, false, FormModus != QLatin1String("S"));
    ksb::ui::Presenter::instance().exec(window.get());
}

// Hands over the search text and option along with the dataset, so the balances window knows the
// selection behind the list as well as the current account.
void TKSB2000Form::OpenSaldi()
{
    if (!HasCurrentRow())
        return;
    auto window = std::make_unique<TKSB2011Form>(m_dm, this);
    window->SetPar(EDsel->text(), CBsel->currentIndex(), &CDSgrootboek);
    ksb::ui::Presenter::instance().exec(window.get());
}

void TKSB2000Form::OpenHistoriekHoeveelheden()
{
    if (!HasCurrentRow() || CurrentValue("hoev").trimmed() != QLatin1String("J"))
        return;
    auto window = std::make_unique<TKSB2013Form>(m_dm, this);
    window->StelIn(CurrentValue("brs").trimmed(), CurrentValue("oms").trimmed(), FormModus != QLatin1String("S"));
    ksb::ui::Presenter::instance().exec(window.get());
}

void TKSB2000Form::OpenHistoriekAnalytisch()
{
    if (!HasCurrentRow() || CurrentValue("anal").trimmed() != QLatin1String("J"))
        return;
    auto window = std::make_unique<TKSB2014Form>(m_dm, this);
    window->StelIn(CurrentValue("brs").trimmed(), CurrentValue("oms").trimmed());
    ksb::ui::Presenter::instance().exec(window.get());
}

// The button goes off before the call and is not enabled again here, whatever the outcome; the
// next tick of TimerSilverfin does that. Exceptions are shown by the wrapper from ConnectActions.
void TKSB2000Form::SyncSilverfin()
{
    BTNsilverfin->setEnabled(false);
    if (!TimerSilverfin->isActive())
        TimerSilverfin->start();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    auto result = proxy->B_SilverFinSync();
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij exporteren naar silverfin"), result.get(), this);
}

// Asks the server, after a deletion in this window, whether the required centralisation accounts
// are still there. It runs while the window closes, so its exceptions are caught here and do not
// stop the closing.
void TKSB2000Form::CheckCentralisatie()
{
    if (!ARDeleted)
        return;
    // Cleared before the call because closing can come here twice: QDialog::closeEvent rejects a
    // visible dialog, which leads to done. The second visit then returns at once.
    ARDeleted = false;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto result = proxy->B_BJ_CheckCentralisatieRekeningen(ClientVar::BJnr);
        if (!result || !result->IsSuccess) {
            MsgError(0, {},
                     QStringLiteral("FOUT : Niet alle verplicht Centralisatierekeningen zijn aanwezig, je kan niet meer "
                                    "boeken in dit Boekjaar"),
                     this);
            // The client-wide flag is lowered when the check fails, so other windows can see that
            // this year takes no more bookings.
            ClientVar::BJKanErGeboektWorden = false;
        }
    } catch (const std::exception &e) {
        MsgError(2, {}, QString::fromUtf8(e.what()), this);
    }
}

// Reached by a double click and by Enter in the grid. Outside pick mode it does nothing, so both
// are harmless in the ordinary ledger window.
void TKSB2000Form::PickCurrent()
{
    if (FormModus == QLatin1String("S") && HasCurrentRow())
        accept();
}

// Report buttons are connected straight to this method, so standard exceptions have to be caught
// here.
void TKSB2000Form::OpenReport(int rnr)
{
    try {
        RunLedgerReport(*this, m_dm, rnr);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : ") + QString::fromUtf8(e.what()), this);
    }
}

// Copies the search as it stands on screen into the report parameters. Parameters of another type
// than TARRPars are left untouched, and the two flags leave Brs and Locked at their existing
// values for reports that do not use them.
void TKSB2000Form::FillLedgerFields(TRPars &pars, bool withBrs, bool withLocked) const
{
    auto *ar = dynamic_cast<TARRPars *>(&pars);
    if (!ar)
        return;
    ar->RefBjnr = ClientVar::BJnr;
    if (withBrs)
        ar->Brs = CurrentValue("brs");
    ar->Sel = EDsel->text();
    ar->SelOp = CBsel->currentIndex();
    ar->Sorted = CBsort->currentIndex();
    if (withLocked)
        ar->Locked = CHKlocked->isChecked();
}

// The job list receives a plain pointer while ownership stays here, so the object is destroyed
// when this method returns. Without a data module or a job list nothing is queued.
void TKSB2000Form::QueueJob(std::unique_ptr<TRPars> pars)
{
    if (m_dm && m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}

// Fetches only if no fetch was made before, so showing the window again keeps its list and page.
void TKSB2000Form::Activated()
{
    if (!Geactiveerd)
        RekeningenOphalen(-1);
    // A window opened from elsewhere than "MAIN" with rows in it starts in the grid, ready for
    // choosing. Otherwise the search text is selected so that typing replaces it.
    if (FromForm != QLatin1String("MAIN") && CDSgrootboek.Active() && !CDSgrootboek.IsEmpty()) {
        GRIDar->setFocus();
    } else {
        EDsel->selectAll();
        EDsel->setFocus();
    }
}

void TKSB2000Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Activated();
}

// The scale is applied again at each new size, to Panelscale, which holds the window's whole
// content.
void TKSB2000Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(Panelscale, ClientVar::UserSchaal);
}

// Accepting and rejecting both pass through here, so the check also runs when a picked row closes
// the window.
void TKSB2000Form::done(int r)
{
    CheckCentralisatie();
    QDialog::done(r);
}

void TKSB2000Form::closeEvent(QCloseEvent *event)
{
    CheckCentralisatie();
    QDialog::closeEvent(event);
}

// Only the key press is swallowed. The release still arrives, and keyReleaseEvent uses it to pick
// the row.
bool TKSB2000Form::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the grid picks; the dialog itself must not see it as a default action.
    if (watched == GRIDar && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Shortcuts act on key release, inside the wrapper that reports failures, as no exception may
// leave an event handler. The base class gets the event afterwards in every case.
void TKSB2000Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            const bool ctrl = event->modifiers() & Qt::ControlModifier;
            switch (event->key()) {
            case Qt::Key_F5:
                // Keeps the current page and row. With a closed list there is no record to return
                // to, so -1 is passed.
                RekeningenOphalen(CDSgrootboek.Active() ? CDSgrootboek.RecNo() : -1);
                break;
            case Qt::Key_F3:
                TABcontrol->setCurrentIndex(0);
                EDsel->setFocus();
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (focusWidget() == GRIDar)
                    PickCurrent();
                else if (focusWidget() == EDsel)
                    RekeningenOphalen(-1);
                break;
            case Qt::Key_F7:
            case Qt::Key_F8:
                if (HasCurrentRow()) {
                    // F8 goes down and F7 goes up. From record 3, grid row 2, F8 gives row 3 and
                    // F7 gives row 1; a result before the first or past the last row is ignored.
                    // Selecting the grid row moves the dataset through the row-change handler.
                    const int row = CDSgrootboek.RecNo() - 1 + (event->key() == Qt::Key_F8 ? 1 : -1);
                    if (row >= 0 && row < CDSgrootboek.RecordCount())
                        GRIDar->setCurrentIndex(m_model->index(row, 1));
                }
                break;
            case Qt::Key_Insert:
                // The menu item's state stands for the conditions worked out in EnableCommands, so
                // the shortcut obeys the same rules as the menu.
                if (MItoevoegen->isEnabled())
                    RekeningToevoegen();
                break;
            case Qt::Key_F2:
                if (MIwijzigen->isEnabled())
                    RekeningWijzigen();
                break;
            case Qt::Key_C:
                // The modifier is read when C is released, so Ctrl must still be held at that
                // moment; C alone does nothing.
                if (ctrl && MIkopieren->isEnabled())
                    KopieerRekening();
                break;
            default:
                break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}
