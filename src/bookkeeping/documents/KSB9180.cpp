/*
 * Runs the window that maintains the CODA and SODA rule lists: six pages in a stacked widget, each
 * showing one in-memory table in a grid. A table of pages holds the member functions to read, add,
 * change and remove for each page, so one row of buttons serves whichever page is shown. A read
 * refills the table and then sets the buttons; an edit runs a modal dialog, sends the values to
 * the server and reads the list again instead of patching it locally. Page numbers index the page
 * table, the stacked widget and the text arrays alike, so their orders must agree. New standing
 * orders, direct debits and globalised transactions can start from a statement line handed over
 * after construction.
 */
#include "KSB9180.h"
#include "FontSize.h"

#include "KSB9180Kit.h"
#include "KSB9180b.h"
#include "KSB9180c.h"
#include "KSB9180d.h"
#include "KSB9180e.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using namespace ksb::codarules;

namespace {

// The values index `m_pages`, the stacked widget, the left buttons and the text arrays. Their
// order counts too: `page >= PSoda` picks the payroll pages and `<= PGlob` the four CODA pages, so
// a new page can't simply be inserted.
enum PageIndex { PDop, PDom, PAuto, PGlob, PSoda, PSodaAnl };

constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;

// Used twice: as the page's first title, and again in the constructor, which appends the plan code
// in brackets.
const QString kSodaAnlTitle = QStringLiteral("SODA Analytische Conversietabel");

// A left-panel button whose text wraps within the panel's width.
QPushButton *wrapButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(text);
    b->setToolTip(text);
    // QPushButton does not wrap its own text, so a label laid over the button carries it. The
    // button's own text stays empty, which is why the accessible name and tooltip are set
    // separately.
    auto *label = new QLabel(text, b);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Mouse events over the text go to the button underneath instead of stopping at the label.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(6, 4, 6, 4);
    l->addWidget(label);
    // A push button's size hint ignores a layout placed inside it, so the height is set by hand:
    // 44 less the margins of 4 above and below leaves 36 for the wrapped text.
    b->setMinimumHeight(44);
    ksb::ui::makePlainButton(b);
    return b;
}

// One field of the parameter dialogs of standing orders, direct debits and globalised
// transactions: its key and label, widths and maximum length, the statement-line column
// an add starts from and the row's column a change starts from.
struct DialogField {
    // A null `changeLabel` means both dialogs use `label`. `group` is "basis" or "boeken", and the
    // "boeken" fields must come last in a list, because `Dialog` creates that group when it meets
    // the first of them.
    const char *group, *key, *label, *changeLabel;
    int width, changeWidth, maxLength;
    // A null `lineColumn` makes an add start with an empty field. `rowColumn` may not be null,
    // since a change reads it for each field.
    const char *lineColumn, *rowColumn;
};

// The order of the entries is the order of the values `Dialog` returns, and `WijzigenOfToevoegen`
// passes those on by position: here `v[0]` is vercode, `v[2]` med and `v[5]` brs. The amount is no
// entry; it travels separately.
const std::vector<DialogField> kDopFields = {
    {"basis", "vercode", "Code Verrichting :", nullptr, 100, 100, 8, "vercode", "VERCODE"},
    {"basis", "naam", "Naam :", nullptr, 250, 250, 60, "naamtegenpartij", "NAAM"},
    {"basis", "med", "Rek.Nr tegenpartij :", "Rek.Nr Tegenpartij :", 250, 250, 60, "rektegenpartij", "MED"},
    {"boeken", "kl", "K/L :", nullptr, 25, 25, 1, nullptr, "KL"},
    {"boeken", "klnr", "Nummer K/L :", nullptr, 80, 80, 10, nullptr, "KLNR"},
    {"boeken", "brs", "Grootboekrekening :", nullptr, 60, 80, 6, nullptr, "BRS"},
};
// Same positions as the standing orders, except that `v[2]` is senr. It has no statement-line
// column, so it starts empty on an add.
const std::vector<DialogField> kDomFields = {
    {"basis", "vercode", "Code Verrichting :", nullptr, 100, 100, 8, "vercode", "VERCODE"},
    {"basis", "naam", "Naam :", nullptr, 250, 250, 60, "naamtegenpartij", "NAAM"},
    {"basis", "senr", "Nr Schuldeiser :", nullptr, 100, 100, 11, nullptr, "SENR"},
    {"boeken", "kl", "K/L :", nullptr, 25, 25, 1, nullptr, "KL"},
    {"boeken", "klnr", "Nummer K/L :", nullptr, 80, 80, 10, nullptr, "KLNR"},
    {"boeken", "brs", "Grootboekrekening :", nullptr, 60, 60, 6, nullptr, "BRS"},
};
// Five fields and no "boeken" group, so the values run from `v[0]` to `v[4]`.
const std::vector<DialogField> kGlobFields = {
    {"basis", "vercode", "Code Verrichting :", nullptr, 100, 100, 8, "vercode", "vercode"},
    {"basis", "med", "Mededeling :", nullptr, 250, 250, 149, nullptr, "med"},
    {"basis", "refkl", "Referentie K/L :", nullptr, 150, 150, 35, nullptr, "refkl"},
    {"basis", "rektegenpartij", "Rek.Nr tegenpartij :", nullptr, 150, 150, 35, "rektegenpartij", "rektegenpartij"},
    {"basis", "naamtegenpartij", "Naam tegenpartij :", nullptr, 150, 150, 35, "naamtegenpartij", "naamtegenpartij"},
};

QString text(const TFDMemTable &t, const char *column)
{
    return t.FieldByName(QLatin1String(column)).AsString();
}

// A call that gave back no result object counts as a failure, just like a refusal.
bool succeeded(const std::unique_ptr<TResult> &r)
{
    return r && r->IsSuccess;
}

// Gives an empty text when there is no result, so a caller can append it to its message without
// checking.
QString intMss(const std::unique_ptr<TResult> &r)
{
    return r ? r->IntMss : QString();
}

} // namespace

// One entry per page. The pointers own nothing: the tables are members of the form and the widgets
// are its children. `read` takes the record number to return to; callers pass -1 when there is no
// row to go back to.
struct TKSB9180Form::Page {
    QString key;
    TFDMemTable *table;
    QTableView *grid;
    QWidget *tab;
    void (TKSB9180Form::*read)(int);
    void (TKSB9180Form::*add)();
    void (TKSB9180Form::*change)();
    void (TKSB9180Form::*remove)();
};

TKSB9180Form::TKSB9180Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9180Form"));
    setWindowTitle(QStringLiteral("Parameters CODA - Doorlopende Opdrachten en Domiciliëringen"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The calculated field feeds the "Soort mededeling" column of the grid. Only a `soortmed` of
    // "0" shows as Gewoon; every other value, an empty one included, shows as Gestructureerd.
    CDSauto.AddCalcField(QStringLiteral("CFmedsoort"), ksb::memtable::FieldType::String, 15);
    CDSauto.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFmedsoort"))
            .SetAsString(text(t, "soortmed") == QLatin1String("0") ? QStringLiteral("Gewoon") : QStringLiteral("Gestructureerd"));
    });
    BuildLayout();
    // Filled after `BuildLayout`, because the entries copy the grid and tab pointers that are set
    // there. The entries stand in the order of `PageIndex`.
    m_pages = {
        {QStringLiteral("dop"), &CDSdop, GRIDdop, TABdop, &TKSB9180Form::LeesDop, &TKSB9180Form::ToevoegenDop,
         &TKSB9180Form::WijzigenDop, &TKSB9180Form::VerwijderenDop},
        {QStringLiteral("dom"), &CDSdom, GRIDdom, TABdom, &TKSB9180Form::LeesDom, &TKSB9180Form::ToevoegenDom,
         &TKSB9180Form::WijzigenDom, &TKSB9180Form::VerwijderenDom},
        {QStringLiteral("auto"), &CDSauto, GRIDauto, TABauto, &TKSB9180Form::LeesAuto, &TKSB9180Form::ToevoegenAuto,
         &TKSB9180Form::WijzigenAuto, &TKSB9180Form::VerwijderenAuto},
        {QStringLiteral("glob"), &CDSglob, GRIDglob, TABglob, &TKSB9180Form::LeesGlob, &TKSB9180Form::ToevoegenGlob,
         &TKSB9180Form::WijzigenGlob, &TKSB9180Form::VerwijderenGlob},
        {QStringLiteral("soda"), &CDSsoda, GRIDsoda, TABsoda, &TKSB9180Form::LeesSoda, &TKSB9180Form::ToevoegenSoda,
         &TKSB9180Form::WijzigenSoda, &TKSB9180Form::VerwijderenSoda},
        {QStringLiteral("soda_anl"), &CDSsodaAnl, GRIDsodaAnl, TABsodaAnl, &TKSB9180Form::LeesSodaAnl,
         &TKSB9180Form::ToevoegenSodaAnl, &TKSB9180Form::WijzigenSodaAnl, &TKSB9180Form::VerwijderenSodaAnl},
    };
    const auto reporting = ksb::session::reportingFor(this);
    // Each grid reports under its own key, captured by value. `ZetKnoppen` ignores the key of a
    // page that is not shown, so a change in a hidden table leaves the buttons alone.
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const QString key = m_pages[i].key;
        followGrid(m_pages[i].grid, *m_pages[i].table, [this, key] { ZetKnoppen(key); });
    }
    // This follows `PageIndex`, not the order on the panel, where the globalised transactions
    // stand above the automatic rules; `i` is used as the page number.
    const QPushButton *left[] = {BTNdop, BTNdom, BTNauto, BTNglob, BTNsoda, BTNsodaAnl};
    for (int i = 0; i < 6; ++i)
        connect(left[i], &QPushButton::clicked, this, reporting([this, i] {
                    // The page is shown before it is read: the read ends in `ZetKnoppen`, which
                    // does nothing for a page that is not in front, so the other order would leave
                    // the buttons in the state of the previous page.
                    Toon(i);
                    (this->*m_pages[i].read)(-1);
                }));
    // `Shown()` is evaluated at the click, not when connecting, so a single connection per button
    // serves all pages.
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting([this] { (this->*Shown().add)(); }));
    connect(BTNwijzigen, &QPushButton::clicked, this, reporting([this] { (this->*Shown().change)(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting([this] { (this->*Shown().remove)(); }));
    connect(BTNdetails, &QPushButton::clicked, this, reporting([this] { OpenGlobDetails(); }));

    const int scale = ClientVar::UserSchaal;
    resize(ksb::ui::scaled(1015, scale), ksb::ui::scaled(600, scale));
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes after the default size and centring, so that a stored position can replace them.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB9180"), this);
    ksb::ui::installKeyUpPreview(this);

    // Only the first page is read at the start; the others are read when their button is clicked.
    Toon(PDop);
    LeesDop(-1);
    // The analytic conversion needs a plan code, taken from `par2` of row 5 in KSBPM1. Its button
    // is off beforehand and comes on only if a non-empty code was found, so a failed read or a
    // missing row keeps that page out of reach.
    SodaPlanKode.clear();
    BTNsodaAnl->setEnabled(false);
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBPM1"), QStringLiteral("par2"), QStringLiteral("nr=5"),
                                QStringLiteral("nr"), -1, -1)) {
        if (m_dm->aTBL.Active() && !m_dm->aTBL.IsEmpty())
            SodaPlanKode = text(m_dm->aTBL, "par2").trimmed();
        // With a code of "A" the title becomes "SODA Analytische Conversietabel (A)".
        LBLsodaAnl->setText(kSodaAnlTitle + QStringLiteral(" (") + SodaPlanKode + QLatin1Char(')'));
    }
    BTNsodaAnl->setEnabled(!SodaPlanKode.isEmpty());
    // No statement line is set after construction, so `StelIn` has to be called later; without it
    // the add dialogs start empty.
    CurrCDSCoda = nullptr;
}

// Defaulted here and not in the class, because `Page` is a complete type only from its definition
// above.
TKSB9180Form::~TKSB9180Form() = default;

// Must run once, before `m_pages` is filled. It only creates widgets and models; no data is read.
void TKSB9180Form::BuildLayout()
{
    auto *main = new QHBoxLayout(this);
    auto *leftPanel = new QWidget(this);
    leftPanel->setObjectName(QStringLiteral("PANELleft"));
    leftPanel->setFixedWidth(185);
    auto *ll = new QVBoxLayout(leftPanel);
    ll->setContentsMargins(0, 0, 0, 0);
    auto *coda = new QGroupBox(QStringLiteral("CODA"), leftPanel);
    auto *cl = new QVBoxLayout(coda);
    BTNdop = wrapButton(coda, "BTNdop", QStringLiteral("Doorlopende opdrachten"));
    BTNdom = wrapButton(coda, "BTNdom", QStringLiteral("Domiciliëringen"));
    BTNglob = wrapButton(coda, "BTNglob", QStringLiteral("Geglobaliseerde Verrichtingen"));
    BTNauto = wrapButton(coda, "BTNauto", QStringLiteral("Auto-Herkenning"));
    for (QPushButton *b : {BTNdop, BTNdom, BTNglob, BTNauto})
        cl->addWidget(b);
    auto *soda = new QGroupBox(QStringLiteral("SODA"), leftPanel);
    auto *sl = new QVBoxLayout(soda);
    BTNsoda = wrapButton(soda, "BTNsoda", QStringLiteral("Conversietabel Grootboekrekeningen"));
    BTNsodaAnl = wrapButton(soda, "BTNsodaAnl", QStringLiteral("Conversietabel Analytische Codes"));
    sl->addWidget(BTNsoda);
    sl->addWidget(BTNsodaAnl);
    ll->addWidget(coda);
    ll->addWidget(soda);
    ll->addStretch();
    main->addWidget(leftPanel);

    auto *right = new QVBoxLayout;
    PAGES = new QStackedWidget(this);
    PAGES->setObjectName(QStringLiteral("PAGES"));
    // `title` and `grid` are references to the form's own pointers, so calling this also sets
    // those members. `stretch` is the column, counted from 0, that takes the spare width: 2 is
    // "Naam" for the standing orders.
    const auto page = [this](const char *name, QLabel *&title, const QString &titleText, QTableView *&grid,
                             const char *gridName, TFDMemTable &table, QList<TableColumn> columns, int stretch) {
        auto *tab = new QWidget(PAGES);
        tab->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(tab);
        title = new QLabel(titleText, tab);
        // `mid(3)` drops the "TAB" prefix: "TABdop" gives the label name "LBLdop".
        title->setObjectName(QStringLiteral("LBL") + QLatin1String(name).mid(3));
        QFont f = ksb::ui::enlargedFont(title->font(), 1.3);
        f.setBold(true);
        title->setFont(f);
        l->addWidget(title);
        // The model holds the address of the form's table, so a read has to refill that same table
        // and not put another in its place.
        grid = ruleGrid(tab, gridName, new ksb::memtable::TableModel(&table, std::move(columns), tab), stretch);
        l->addWidget(grid, 1);
        PAGES->addWidget(tab);
        return tab;
    };
    // The order of these six calls fixes the page numbers, since each one appends its tab to the
    // stacked widget; it has to stay that of `PageIndex`.
    TABdop = page("TABdop", LBLdop, QStringLiteral("Doorlopende Opdrachten"), GRIDdop, "GRIDdop", CDSdop,
                  {{"DOPNR", "Nr", R}, {"VERCODE", "Verrichting", C}, {"NAAM", "Naam", L}, {"MED", "Rek.Nr tegenpartij", L},
                   {"BEDRAG", "Bedrag", R, QStringLiteral("#,##0.00")}, {"KL", "K/L", C}, {"KLNR", "K/L nr", C},
                   {"BRS", "Rek.Nr", C}},
                  2);
    TABdom = page("TABdom", LBLdom, QStringLiteral("Domiciliëringen"), GRIDdom, "GRIDdom", CDSdom,
                  {{"DOMNR", "Nr", R}, {"VERCODE", "Verrichting", C}, {"NAAM", "Naam", L}, {"SENR", "Nr schuldeiser", L},
                   {"KL", "K/L", C}, {"KLNR", "K/L nr", C}, {"BRS", "Rek.Nr", C}},
                  2);
    TABauto = page("TABauto", LBLauto, QStringLiteral("Automatische Boekingen"), GRIDauto, "GRIDauto", CDSauto,
                   {{"autonr", "Nr", C}, {"oms", "Omschrijving", L}, {"vercode", "Verrichting", C},
                    {"CFmedsoort", "Soort mededeling", C}, {"typemed", "Type", C}, {"kl", "\u00a0", C}, {"klnr", "\u00a0", C},
                    {"brs", "\u00a0", C}},
                   1);
    TABglob = page("TABglob", LBLglob, QStringLiteral("Geglobaliseerde Verrichtingen"), GRIDglob, "GRIDglob", CDSglob,
                   {{"volgnr", "Nr.", C}, {"vercode", "Verrichting", C}, {"med", "Mededeling", L}, {"refkl", "Referentie K/L", L}},
                   2);
    TABsoda = page("TABsoda", LBLsoda, QStringLiteral("SODA Conversietabel"), GRIDsoda, "GRIDsoda", CDSsoda,
                   {{"sodarek", "Rek.Nr SODA", C}, {"qvbrs", "Rek.Nr Quarnel", C}, {"oms", "Omschrijving", L}}, 2);
    TABsodaAnl = page("TABsodaAnl", LBLsodaAnl, kSodaAnlTitle, GRIDsodaAnl, "GRIDsodaAnl", CDSsodaAnl,
                      {{"sodarek", "SODA departement", C}, {"qvbrs", "QV Anal.Rek", C}, {"oms", "Omschrijving", L}}, 2);
    // Column widths; the stretching column (0 here) takes what is left.
    const std::pair<QTableView *, QList<int>> widths[] = {
        {GRIDdop, {40, 95, 0, 170, 100, 40, 90, 70}}, {GRIDdom, {40, 95, 0, 120, 40, 90, 70}},
        {GRIDauto, {40, 0, 95, 130, 50, 30, 90, 70}}, {GRIDglob, {40, 95, 0, 200}},
        {GRIDsoda, {150, 130, 0}},                   {GRIDsodaAnl, {150, 130, 0}},
    };
    // The place of the 0 in a list must match the stretch column given to `page` for that grid:
    // position 1 for GRIDauto, position 2 for the others.
    for (const auto &[grid, list] : widths)
        for (int c = 0; c < list.size(); ++c)
            if (list[c] > 0)
                grid->setColumnWidth(c, list[c]);
    right->addWidget(PAGES, 1);

    auto *bar = new QHBoxLayout;
    BTNtoevoegen = imageButton(this, "BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"));
    BTNwijzigen = imageButton(this, "BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"));
    BTNverwijderen = imageButton(this, "BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"));
    BTNdetails = imageButton(this, "BTNdetails", "settings.svg", QStringLiteral("Details"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNdetails})
        bar->addWidget(b);
    bar->addStretch();
    right->addLayout(bar);
    main->addLayout(right, 1);
}

// Keeps only the pointer, without taking ownership. The table has to live until the window closes,
// when `Sluiten` lets go of it. Null is allowed and means there is no line.
void TKSB9180Form::StelIn(TFDMemTable *pCDScoda)
{
    CurrCDSCoda = pCDScoda;
}

// Switches the page without reading it. Details exist only for globalised transactions, so the
// button is hidden elsewhere.
void TKSB9180Form::Toon(int page)
{
    PAGES->setCurrentIndex(page);
    BTNdetails->setVisible(page == PGlob);
}

// An empty stacked widget reports index -1, which the clamp turns into 0. `m_pages` must be filled
// by then, as an empty one would give the clamp an upper bound below its lower one.
const TKSB9180Form::Page &TKSB9180Form::Shown() const
{
    return m_pages[std::clamp(PAGES->currentIndex(), 0, int(m_pages.size()) - 1)];
}

// ---- reading the lists ----

void TKSB9180Form::LeesDop(int pRecNo)
{
    readRules(m_dm, CDSdop, GRIDdop, QStringLiteral("CODA2dop"), QString(), QStringLiteral("naam"), pRecNo);
    // Called whatever the read brought, so a list that did not open turns the buttons off.
    ZetKnoppen(QStringLiteral("dop"));
}

void TKSB9180Form::LeesDom(int pRecNo)
{
    readRules(m_dm, CDSdom, GRIDdom, QStringLiteral("CODA2dom"), QString(), QStringLiteral("naam"), pRecNo);
    ZetKnoppen(QStringLiteral("dom"));
}

void TKSB9180Form::LeesAuto(int pRecNo)
{
    readRules(m_dm, CDSauto, GRIDauto, QStringLiteral("CODA2auto"), QString(), QStringLiteral("autonr"), pRecNo);
    ZetKnoppen(QStringLiteral("auto"));
}

void TKSB9180Form::LeesGlob(int pRecNo)
{
    readRules(m_dm, CDSglob, GRIDglob, QStringLiteral("CODA2globh"), QString(), QStringLiteral("volgnr"), pRecNo);
    ZetKnoppen(QStringLiteral("glob"));
}

namespace {

// The conversion rows of one kind into `into`; a refused or failed read leaves it closed.
void readSoda(TDMForm *dm, TFDMemTable &into, QTableView *grid, int kind, const QString &plan, int pRecNo)
{
    // Closing first drops the rows of the previous read, so none of them remain on screen when the
    // call fails. `ZetKnoppen` then finds an inactive table and disables adding as well.
    into.Close();
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_PAR_SODA2_Get(kind, QString(), plan, result);
    // `rows` points into `sets`, so `sets` has to stay in scope until the append below is done.
    TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("SODA2H")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return;
    into.AppendData(*rows);
    placeCursor(into, grid, pRecNo);
}

} // namespace

void TKSB9180Form::LeesSoda(int pRecNo)
{
    // Kind 0 is the ledger table, which has no plan; kind 1 is the analytic one. Inserts, updates
    // and deletes send the same numbers.
    readSoda(m_dm, CDSsoda, GRIDsoda, 0, QString(), pRecNo);
    ZetKnoppen(QStringLiteral("soda"));
}

void TKSB9180Form::LeesSodaAnl(int pRecNo)
{
    readSoda(m_dm, CDSsodaAnl, GRIDsodaAnl, 1, SodaPlanKode, pRecNo);
    ZetKnoppen(QStringLiteral("soda_anl"));
}

void TKSB9180Form::ZetKnoppen(const QString &key)
{
    // The empty check comes first because `Shown()` needs a filled page table. A read or cursor
    // move on another page must not change the buttons of the page in front.
    if (m_pages.empty() || Shown().key != key)
        return;
    const TFDMemTable &t = *Shown().table;
    // All buttons go off first and come back by state: a closed table leaves none, an open but
    // empty one only Toevoegen, and one with a row all four. Details is switched along on every
    // page, though it is visible on one.
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNdetails})
        b->setEnabled(false);
    if (!t.Active())
        return;
    BTNtoevoegen->setEnabled(true);
    if (hasRow(t))
        for (QPushButton *b : {BTNwijzigen, BTNverwijderen, BTNdetails})
            b->setEnabled(true);
}

// ---- standing orders, direct debits, globalised transactions ----

QString TKSB9180Form::Lijn(const char *column) const
{
    // With no line, a closed table or an empty one the answer is an empty text, so an add simply
    // opens with blank fields.
    if (!CurrCDSCoda || !CurrCDSCoda->Active() || CurrCDSCoda->IsEmpty())
        return {};
    // Looked up with `FindField` because the statement table may lack the column; that too gives
    // an empty text.
    const ksb::memtable::TField *f = CurrCDSCoda->FindField(QLatin1String(column));
    return f ? f->AsString() : QString();
}

// Asks for the values of a new or changed row. Returns false on cancel and then leaves `values`
// and `bedrag` untouched. On acceptance `values` follows the order of the field list, and `bedrag`
// is written for standing orders only. A change needs a current row, which the caller checks.
bool TKSB9180Form::Dialog(int page, bool add, QStringList &values, double &bedrag)
{
    // Indexed by page, then 0 for add and 1 for change. The empty pair holds the place of the
    // automatic rules, which have their own dialog, so that PGlob stays at index 3.
    static const char *const captions[][2] = {
        {"CODA : Toevoegen Doorlopende Opdracht", "CODA : Wijzigen Doorlopende Opdracht"},
        {"CODA : Toevoegen Domiciliêring", "CODA : Wijzigen Domiciliëring"},
        {"", ""},
        {"CODA : Toevoegen Geglobaliseerde Verrichting", "CODA : Wijzigen Geglobaliseerde Verrichting"},
    };
    // Any page other than PDop and PDom falls through to the globalised fields, so this may be
    // called only for these three pages.
    const std::vector<DialogField> &fields = page == PDop ? kDopFields : page == PDom ? kDomFields : kGlobFields;
    const TFDMemTable &row = *m_pages[page].table;
    TEditParamsForm dialog(this, QString::fromUtf8(captions[page][add ? 0 : 1]));
    if (page == PGlob) {
        dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
        dialog.SetBounds(460, 110, 10);
        dialog.CreateGroup(QStringLiteral("basis"), QString());
    } else {
        dialog.SetBounds(page == PDop ? 600 : 460, 110, 10);
        dialog.CreateGroup(QStringLiteral("basis"), QStringLiteral("CODA-Informatie"));
    }
    // Turns true at the first "boeken" field. For standing orders the amount is added just before
    // that, which makes it the last field of the first group; the posting group is then created
    // once, ahead of its fields.
    bool boeken = false;
    for (const DialogField &f : fields) {
        if (!boeken && QLatin1String(f.group) == QLatin1String("boeken")) {
            if (page == PDop) {
                const double start = add ? (CurrCDSCoda ? Lijn("bedrag").toDouble() : 0.0)
                                         : row.FieldByName(QStringLiteral("BEDRAG")).AsFloat();
                // The -999999 for a variable amount gets no special handling here: it is typed,
                // returned and sent like any other amount.
                dialog.AddNumberParam(QStringLiteral("basis"), QStringLiteral("bedrag"), QStringLiteral("Bedrag : "), 100,
                                      start, ClientVar::DefaultDec, 0, 0,
                                      ClientVar::DefaultMunt + QStringLiteral(" (Geef -999999 in voor variabel bedrag)"));
            }
            dialog.CreateGroup(QStringLiteral("boeken"), QStringLiteral("Boeken op : "));
            boeken = true;
        }
        const QString value = add ? (f.lineColumn ? Lijn(f.lineColumn) : QString()) : text(row, f.rowColumn).trimmed();
        const char *label = !add && f.changeLabel ? f.changeLabel : f.label;
        dialog.AddStringParam(QLatin1String(f.group), QLatin1String(f.key), QString::fromUtf8(label),
                              add ? f.width : f.changeWidth, value, f.maxLength);
    }
    dialog.move(mapToGlobal(rect().center()) - QPoint(dialog.width() / 2, dialog.height() / 2));
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    // Done before the answer is looked at, so the window comes back to the front after a cancel
    // too.
    NaDialoog();
    if (answer != 1)
        return false;
    values.clear();
    for (const DialogField &f : fields)
        values << dialog.GetValue(QString(), QLatin1String(f.key)).AsString();
    if (page == PDop)
        bedrag = dialog.GetValue(QString(), QStringLiteral("bedrag")).AsExtended();
    return true;
}

void TKSB9180Form::NaDialoog()
{
    raise();
    activateWindow();
}

// Shared add and change for the pages PDop, PDom and PGlob: ask, send, report a failure, read
// again.
void TKSB9180Form::WijzigenOfToevoegen(int page, bool add)
{
    TFDMemTable &t = *m_pages[page].table;
    // An add needs only an open list, which may be empty; a change needs a current row.
    if (add ? !t.Active() : !hasRow(t))
        return;
    // Taken before anything is sent, because the later read refills the table and loses the
    // position.
    const int recNo = t.RecNo();
    const char *keyColumn = page == PDop ? "DOPNR" : page == PDom ? "DOMNR" : "volgnr";
    // A new row has no number yet and sends -1 along with mode "I"; a change sends the key of the
    // current row with "U".
    const int nr = add ? -1 : t.FieldByName(QLatin1String(keyColumn)).AsInteger();
    QStringList v;
    double bedrag = 0;
    if (!Dialog(page, add, v, bedrag))
        return;
    const QString mode = add ? QStringLiteral("I") : QStringLiteral("U");
    std::unique_ptr<TResult> r;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        // The values go by position, so these calls and the field lists must be changed together.
        // Standing orders also pass the amount.
        if (page == PDop)
            r = proxy->B_PAR_CODADOP_InsertUpdate(mode, nr, v[0], v[1], v[2], v[3], v[4], v[5], bedrag);
        else if (page == PDom)
            r = proxy->B_PAR_CODADOM_InsertUpdate(mode, nr, v[0], v[1], v[2], v[3], v[4], v[5]);
        else
            r = proxy->B_PAR_CODAglobh_InsertUpdate(mode, nr, v[0], v[1], v[2], v[3], v[4]);
    } else {
        return; // the gate has told the user
    }
    const bool ok = succeeded(r);
    if (!ok) {
        static const char *const texts[][2] = {
            {"FOUT : Doorlopende Opdracht kon niet worden toegevoegd", "FOUT : Doorlopende Opdracht kon niet worden gewijzigd"},
            {"FOUT : Domiciliëring kon niet worden toegevoegd", "FOUT : Domiciliëring kon niet worden gewijzigd"},
            {"", ""},
            {"FOUT : Geglobaliseerde Verrichting kon niet worden toegevoegd",
             "FOUT : Geglobaliseerde Verrichting kon niet worden gewijzigd"},
        };
        const QString message = QString::fromUtf8(texts[page][add ? 0 : 1]);
        // A failed change of a globalised transaction hands the whole result to the message box;
        // the other failures put the server's message below the text.
        if (page == PGlob && !add)
            MsgErrorEx(0, {}, message, r.get(), this);
        else
            MsgError(0, {}, message + QStringLiteral("\r\r") + intMss(r), this);
    }
    // After an add, and for globalised transactions in general, the list is read again even when
    // the call failed. A changed standing order or direct debit is read again only on success, at
    // its old record number; on failure the list stays as it was.
    if (page == PGlob || add)
        (this->*m_pages[page].read)(-1);
    else if (ok)
        (this->*m_pages[page].read)(recNo);
}

bool TKSB9180Form::Vraag(const QString &question)
{
    return MsgQuestion(0, {}, question, this) == mrYes;
}

// Shared delete for all six pages: nothing is sent without a current row and a confirmed question.
void TKSB9180Form::Verwijderen(int page)
{
    TFDMemTable &t = *m_pages[page].table;
    if (!hasRow(t))
        return;
    // Unlike the captions and texts of the edit dialogs, these arrays have all six entries, as
    // every page deletes through here.
    static const char *const questions[] = {"Verwijderen Doorlopende Opdracht", "Verwijderen Domiciliëring ?",
                                            "Verwijderen AUTO-Herkenning ?", "Verwijderen Geglobaliseerde Verrichting ?",
                                            "Verwijderen Rekening ?", "Verwijderen Rekening ?"};
    static const char *const refusals[] = {"FOUT : Doorlopende Opdracht kon niet worden verwijderd",
                                           "FOUT : Domiciliëring kon niet worden verwijderd",
                                           "FOUT : De Automatische Boeking kon niet worden verwijderd !",
                                           "FOUT : Geglobaliseerde Verrichting kon niet worden verwijderd",
                                           "FOUT : bij verwijderen Rekening", "FOUT : bij verwijderen Rekening"};
    if (!Vraag(QString::fromUtf8(questions[page])))
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    switch (page) {
    case PDop:
        r = proxy->B_PAR_CODADOP_Delete(t.FieldByName(QStringLiteral("DOPNR")).AsInteger());
        break;
    case PDom:
        r = proxy->B_PAR_CODADOM_Delete(t.FieldByName(QStringLiteral("DOMNR")).AsInteger());
        break;
    case PAuto:
        r = proxy->B_PAR_CODAAUTO_Delete(t.FieldByName(QStringLiteral("autonr")).AsInteger());
        break;
    case PGlob:
        r = proxy->B_PAR_CODAglobh_Delete(t.FieldByName(QStringLiteral("volgnr")).AsInteger());
        break;
    // Covers both payroll pages. Their rows are deleted by code and kind instead of by number,
    // through the same call that inserts and updates them, so the target account is passed empty.
    default:
        r = proxy->B_PAR_SODA2_BRS_IUD(QStringLiteral("D"), page == PSoda ? 0 : 1, text(t, "sodarek"), QString());
        break;
    }
    // The deleted row can't be returned to, hence -1 and not its record number.
    if (succeeded(r))
        (this->*m_pages[page].read)(-1);
    else // a refusal is told; the list stays as it is
        MsgErrorEx(page >= PSoda ? 1 : 0, {}, QString::fromUtf8(refusals[page]), r.get(), this);
}

// These give the page table the parameterless members it points to; the work is in the shared
// methods.
void TKSB9180Form::ToevoegenDop() { WijzigenOfToevoegen(PDop, true); }
void TKSB9180Form::WijzigenDop() { WijzigenOfToevoegen(PDop, false); }
void TKSB9180Form::VerwijderenDop() { Verwijderen(PDop); }
void TKSB9180Form::ToevoegenDom() { WijzigenOfToevoegen(PDom, true); }
void TKSB9180Form::WijzigenDom() { WijzigenOfToevoegen(PDom, false); }
void TKSB9180Form::VerwijderenDom() { Verwijderen(PDom); }
void TKSB9180Form::ToevoegenGlob() { WijzigenOfToevoegen(PGlob, true); }
void TKSB9180Form::WijzigenGlob() { WijzigenOfToevoegen(PGlob, false); }
void TKSB9180Form::VerwijderenGlob() { Verwijderen(PGlob); }
void TKSB9180Form::VerwijderenAuto() { Verwijderen(PAuto); }
void TKSB9180Form::VerwijderenSoda() { Verwijderen(PSoda); }
void TKSB9180Form::VerwijderenSodaAnl() { Verwijderen(PSodaAnl); }

// ---- automatic rules ----

void TKSB9180Form::ToevoegenAuto()
{
    if (!CDSauto.Active())
        return;
    TKSB9180bForm dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) == 1) {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            // The kind of message is sent as the position in the combo box: the first item goes as
            // "0", which the list shows as Gewoon. Reordering the items would change the meaning
            // of stored rules.
            auto r = proxy->B_PAR_CODAAUTO_InsertUpdate(
                QStringLiteral("I"), -1, dialog.EDoms->text(), dialog.EDvercode->text(),
                QString::number(dialog.CBsoortmed->currentIndex()), dialog.EDtypemed->text(),
                dialog.MEMOmeddata->toPlainText(), dialog.EDkl->text(), dialog.EDklnr->text(), dialog.EDbrs->text());
            if (!succeeded(r))
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Er kon geen Automatische Boeking toegevoegd worden !"), r.get(), this);
        }
    }
    // Also reached after a cancel, a refusal or without a proxy, so the list is read again each
    // time.
    LeesAuto(-1);
}

void TKSB9180Form::WijzigenAuto()
{
    if (!hasRow(CDSauto))
        return;
    // The key is kept before the dialog opens, so the update goes to the row the user started
    // from.
    const int nr = CDSauto.FieldByName(QStringLiteral("autonr")).AsInteger();
    TKSB9180bForm dialog(this);
    dialog.FillFields(CDSauto);
    // Comes after `FillFields`, so that it works on the row's values and not on empty fields.
    dialog.Controle();
    if (ksb::ui::Presenter::instance().exec(&dialog) == 1) {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            auto r = proxy->B_PAR_CODAAUTO_InsertUpdate(
                QStringLiteral("U"), nr, dialog.EDoms->text(), dialog.EDvercode->text(),
                QString::number(dialog.CBsoortmed->currentIndex()), dialog.EDtypemed->text(),
                dialog.MEMOmeddata->toPlainText(), dialog.EDkl->text(), dialog.EDklnr->text(), dialog.EDbrs->text());
            if (!succeeded(r))
                MsgErrorEx(0, {}, QStringLiteral("FOUT : De Automatische Boeking kon niet worden gewijzigd !"), r.get(), this);
        }
    }
    // Reads with -1, so unlike a changed standing order the rule's old record number is not passed
    // on.
    LeesAuto(-1);
}

// ---- payroll conversion ----

void TKSB9180Form::SodaDialoog(bool analytic, bool add)
{
    // Both conversion tables share this path; `analytic` selects the table, the dialog class, the
    // kind sent (1 or 0) and the list read afterwards.
    TFDMemTable &t = analytic ? CDSsodaAnl : CDSsoda;
    if (add ? !t.Active() : !hasRow(t))
        return;
    const int recNo = t.RecNo();
    QString sodarek, target;
    int answer = 0;
    if (analytic) {
        TKSB9180eForm dialog(m_dm, this);
        dialog.StelInPlanKode(SodaPlanKode);
        if (!add)
            dialog.StelIn(t);
        answer = ksb::ui::Presenter::instance().exec(&dialog);
        // The texts are taken out inside the block because the dialog is destroyed at its end.
        // After a cancel they are dropped by the check on `answer`.
        sodarek = dialog.EDsodarek->text();
        target = dialog.EDselarek->text();
    } else {
        TKSB9180dForm dialog(this);
        if (!add)
            dialog.StelIn(t);
        answer = ksb::ui::Presenter::instance().exec(&dialog);
        sodarek = dialog.EDsodarek->text();
        target = dialog.EDqvbrs->text();
    }
    if (answer != 1)
        return;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        // No row number goes along: the kind and `sodarek` are all the call gets to tell which row
        // is meant.
        auto r = proxy->B_PAR_SODA2_BRS_IUD(add ? QStringLiteral("I") : QStringLiteral("U"), analytic ? 1 : 0, sodarek, target);
        if (!succeeded(r))
            MsgErrorEx(1, {}, add ? QStringLiteral("FOUT : bij toevoegen Rekening") : QStringLiteral("FOUT : bij wijzigen Rekening"),
                       r.get(), this);
    }
    // Runs after a failed call as well. A change passes the record number taken at the start, an
    // add passes -1.
    if (analytic)
        LeesSodaAnl(add ? -1 : recNo);
    else
        LeesSoda(add ? -1 : recNo);
}

void TKSB9180Form::ToevoegenSoda() { SodaDialoog(false, true); }
void TKSB9180Form::WijzigenSoda() { SodaDialoog(false, false); }
void TKSB9180Form::ToevoegenSodaAnl() { SodaDialoog(true, true); }
void TKSB9180Form::WijzigenSodaAnl() { SodaDialoog(true, false); }

// ---- details, keys, closing ----

void TKSB9180Form::OpenGlobDetails()
{
    if (!hasRow(CDSglob))
        return;
    // Shown without blocking, so it is created on the heap: it deletes itself on closing, and as a
    // child it goes with this window if that is destroyed first.
    auto *details = new TKSB9180cForm(m_dm, this);
    details->setAttribute(Qt::WA_DeleteOnClose);
    // Gets the number and code as they are now, not the table, so moving to another row later does
    // not affect an open details window.
    details->StelIn(CDSglob.FieldByName(QStringLiteral("volgnr")).AsInteger(), text(CDSglob, "vercode"));
    details->show();
}

void TKSB9180Form::keyReleaseEvent(QKeyEvent *event)
{
    // F5 reads the shown list again on the four CODA pages, indexes 0 to 3, and does nothing on
    // the payroll pages. The key event is passed on to the base class either way.
    if (event->key() == Qt::Key_F5 && PAGES->currentIndex() <= PGlob)
        ksb::session::runReportingFailure([this] { (this->*Shown().read)(-1); }, this);
    QDialog::keyReleaseEvent(event);
}

void TKSB9180Form::Sluiten()
{
    // A hidden or minimised window has no useful position, so the stored one is kept.
    if (m_dm && isVisible() && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB9180"), this);
    // The line table belongs to the caller, so the pointer is not kept beyond the closing.
    CurrCDSCoda = nullptr;
}

void TKSB9180Form::closeEvent(QCloseEvent *event)
{
    // For a visible dialog the base class goes on to call `reject()`, so `Sluiten` can run twice
    // in one close. The second run only saves the same position and clears the pointer again.
    Sluiten();
    QDialog::closeEvent(event);
}

void TKSB9180Form::reject()
{
    // Esc arrives here without passing `closeEvent` first. This must come before the base call,
    // which hides the window; after that the visibility check would skip saving the position.
    Sluiten();
    QDialog::reject();
}
