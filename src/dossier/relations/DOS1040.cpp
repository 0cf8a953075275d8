/*
 * Maintains countries and their postcodes with municipalities: a tree of countries drives a
 * postcode grid, and two small dialogs collect the values for a new postcode or for a new or
 * changed country. Choosing a country in the tree reads its postcodes through SetSQL; RowChanged
 * then derives the selected values and the enabled actions from the current row. The grid itself
 * is read-only, so additions and removals go to the server and the list is read again after
 * success. OpstartOrClosing silences the tree's handler while the tree is rebuilt or the window
 * closes, and m_listOpen tells an empty answer apart from a list that was not read.
 */
#include "DOS1040.h"

#include "DMForm.h"
#include "ReportFailure.h"

#include "BASE500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data kept on the tree items. The level is 0 for the root "Alle Landen" and 1 for a country; the
// root gets no ISO code, so reading kIsoRole from it gives an empty string.
constexpr int kLevelRole = Qt::UserRole;
constexpr int kIsoRole = Qt::UserRole + 1;
constexpr int kLandRole = Qt::UserRole + 2;

// Hands the widget back with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class T>
T *objectNamed(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The button is made without a parent and gets its owner when its layout is installed on a widget.
// Auto-default is switched off because QDialog would otherwise click such a button on Enter, a key
// these dialogs use for searching, choosing or moving on.
QPushButton *actionButton(const char *name, const QString &text)
{
    auto *b = objectNamed(new QPushButton(text), name);
    b->setAutoDefault(false);
    return b;
}

// Turns a missing connection into an exception, so callers can use the result without a null test.
// The calls therefore belong inside a try block, where the text of this exception is shown like
// that of any other failure.
std::unique_ptr<TKSBServerMethodsClient> proxyOf(TDMForm *dm)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    return proxy;
}

// Escape closes; F12 confirms while OK is enabled (Enter moves on as Tab, by the dialog).
bool dialogKey(QDialog *d, QKeyEvent *event, QPushButton *ok)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        d->reject();
        return true;
    case Qt::Key_F12:
        // accept() does not validate anything, so the enabled state of OK, kept up to date by the
        // dialog's own check, is the condition for F12. The key counts as handled even when OK is
        // disabled.
        if (ok->isEnabled())
            d->accept();
        return true;
    default:
        return false;
    }
}

} // namespace

TDOS1040Form::TDOS1040Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    // Stays set until the end of the constructor, so filling the tree below does not start a
    // postcode request before the window is ready.
    OpstartOrClosing = true;
    setObjectName(QStringLiteral("DOS1040Form"));
    setWindowTitle(QStringLiteral("Landen, Postcodes en Gemeenten"));
    auto *root = new QVBoxLayout(this);
    auto *split = new QSplitter;
    root->addWidget(split, 1);

    auto *left = new QWidget;
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    auto *landButtons = new QHBoxLayout;
    BTNrefreshlanden = actionButton("BTNrefreshlanden", QStringLiteral("Landenlijst vernieuwen"));
    BTNland_toevoegen = actionButton("BTNland_toevoegen", QStringLiteral("Toevoegen"));
    BTNland_wijzigen = actionButton("BTNland_wijzigen", QStringLiteral("Wijzigen"));
    BTNland_verwijderen = actionButton("BTNland_verwijderen", QStringLiteral("Verwijderen"));
    for (QPushButton *b : {BTNrefreshlanden, BTNland_toevoegen, BTNland_wijzigen, BTNland_verwijderen})
        landButtons->addWidget(b);
    leftBox->addLayout(landButtons);
    TVlanden = objectNamed(new QTreeWidget, "TVlanden");
    TVlanden->setHeaderHidden(true);
    TVlanden->setContextMenuPolicy(Qt::CustomContextMenu);
    leftBox->addWidget(TVlanden, 1);
    split->addWidget(left);

    auto *right = new QWidget;
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto *search = new QHBoxLayout;
    search->addWidget(objectNamed(new QLabel(QStringLiteral("Zoek :")), "LBLsel"));
    EDsel = objectNamed(new QLineEdit, "EDsel");
    EDsel->setMinimumWidth(160);
    BTNsetsql = actionButton("BTNsetsql", QStringLiteral("Zoek (F5)"));
    BTNpc_toevoegen = actionButton("BTNpc_toevoegen", QStringLiteral("Toevoegen"));
    BTNpc_delete = actionButton("BTNpc_delete", QStringLiteral("Verwijderen"));
    search->addWidget(EDsel, 1);
    search->addWidget(BTNsetsql);
    search->addWidget(BTNpc_toevoegen);
    search->addWidget(BTNpc_delete);
    rightBox->addLayout(search);
    GRIDh = objectNamed(new QTableWidget(0, 2), "GRIDh");
    GRIDh->setHorizontalHeaderLabels({QStringLiteral("Postcode"), QStringLiteral("Gemeente")});
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    GRIDh->verticalHeader()->hide();
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);
    rightBox->addWidget(GRIDh, 1);
    split->addWidget(right);
    split->setSizes({300, 420});

    // The Ok and Annuleren panel is a widget of its own so that StelIn can hide both buttons in
    // one go.
    PANELpcsel = objectNamed(new QWidget, "PANELpcsel");
    auto *sel = new QHBoxLayout(PANELpcsel);
    sel->addStretch();
    BTNOk = actionButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = actionButton("BTNCancel", QStringLiteral("Annuleren"));
    sel->addWidget(BTNOk);
    sel->addWidget(BTNCancel);
    root->addWidget(PANELpcsel);

    PMl = objectNamed(new QMenu(this), "PMl");
    // Wraps a handler so that whatever it throws is reported with this window as parent instead of
    // escaping into Qt's event loop. The handler is copied into the returned lambda, which the
    // connection keeps.
    const auto guarded = [this](auto f) { return [this, f] { ksb::session::runReportingFailure(f, this); }; };
    connect(PMl->addAction(QStringLiteral("Landen opnieuw Inlezen")), &QAction::triggered, this, guarded([this] {
                m_dm->LoadDOSLanden();
                VulLandenBoom();
            }));
    connect(PMl->addAction(QStringLiteral("Land Toevoegen")), &QAction::triggered, this, guarded([this] { VoegLandToe(); }));
    MNlandWijzigen = PMl->addAction(QStringLiteral("Land Wijzigen"));
    MNlandVerwijderen = PMl->addAction(QStringLiteral("Land Verwijderen"));
    connect(MNlandWijzigen, &QAction::triggered, this, guarded([this] { WijzigLand(); }));
    connect(MNlandVerwijderen, &QAction::triggered, this, guarded([this] { VerwijderLand(); }));
    PMpc = objectNamed(new QMenu(this), "PMpc");
    MNpcToevoegen = PMpc->addAction(QStringLiteral("Toevoegen"));
    MNpcToevoegen->setShortcut(Qt::Key_Insert);
    MNpcVerwijderen = PMpc->addAction(QStringLiteral("Verwijderen"));
    MNpcVerwijderen->setShortcut(Qt::Key_Delete);
    // An action that sits only in a popup menu does not react to its shortcut while the menu is
    // closed. Adding both to the dialog makes Insert and Delete work from the window, and
    // disabling an action in RowChanged switches off its key as well.
    addAction(MNpcToevoegen);
    addAction(MNpcVerwijderen);
    connect(MNpcToevoegen, &QAction::triggered, this, guarded([this] { VoegPostcodeToe(); }));
    connect(MNpcVerwijderen, &QAction::triggered, this, guarded([this] { VerwijderPostcode(); }));
    // The position in this signal is relative to the viewport of a scrolling widget, not to the
    // widget itself, hence the mapping through viewport(). The grid below needs the same.
    connect(TVlanden, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMl->popup(TVlanden->viewport()->mapToGlobal(p)); });
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMpc->popup(GRIDh->viewport()->mapToGlobal(p)); });

    connect(BTNrefreshlanden, &QPushButton::clicked, this, guarded([this] {
                m_dm->LoadDOSLanden();
                VulLandenBoom();
            }));
    connect(BTNland_toevoegen, &QPushButton::clicked, this, guarded([this] { VoegLandToe(); }));
    connect(BTNland_wijzigen, &QPushButton::clicked, this, guarded([this] { WijzigLand(); }));
    connect(BTNland_verwijderen, &QPushButton::clicked, this, guarded([this] { VerwijderLand(); }));
    connect(BTNsetsql, &QPushButton::clicked, this, guarded([this] { SetSQL(-1); }));
    connect(BTNpc_toevoegen, &QPushButton::clicked, this, guarded([this] { VoegPostcodeToe(); }));
    connect(BTNpc_delete, &QPushButton::clicked, this, guarded([this] { VerwijderPostcode(); }));
    connect(BTNOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Reading postcodes can follow from a change of the tree selection, so this handler is wrapped
    // against exceptions too.
    connect(TVlanden, &QTreeWidget::currentItemChanged, this, [this] {
        ksb::session::runReportingFailure([this] { TreeSelectionChanged(); }, this);
    });
    connect(GRIDh, &QTableWidget::currentCellChanged, this, [this] { RowChanged(); });
    connect(GRIDh, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ProgrammaMode == QLatin1String("S"))
            accept();
    });

    resize(760, 520);
    // Picker mode is the default; an opener that wants maintenance calls StelIn afterwards with
    // "N".
    StelIn(QStringLiteral("S"));
    // TreeSelectionChanged returns at once while OpstartOrClosing is set, so the state that
    // belongs to the root, with nothing to change or remove, is set by hand here.
    for (QAction *a : {MNlandWijzigen, MNlandVerwijderen})
        a->setEnabled(false);
    BTNland_wijzigen->setEnabled(false);
    BTNland_verwijderen->setEnabled(false);
    VulLandenBoom();
    RowChanged();
    OpstartOrClosing = false;
}

TDOS1040Form::~TDOS1040Form() = default;

// "N" is maintenance, without the Ok and Annuleren panel. "S" is picking, where a double click,
// Enter on a row or F12 also accepts. The mode also decides in done() whether the countries are
// loaded again.
void TDOS1040Form::StelIn(const QString &pProgrammaMode)
{
    ProgrammaMode = pProgrammaMode;
    PANELpcsel->setVisible(pProgrammaMode != QLatin1String("N"));
}

// Rebuilds the tree from the country table in memory and selects the root. It does not fetch
// anything for the table itself, so callers that need fresh countries run LoadDOSLanden first. An
// inactive table leaves just the root.
void TDOS1040Form::VulLandenBoom()
{
    // Clearing the tree and setting the current item both fire currentItemChanged. The flag mutes
    // those, and one explicit call at the end does the work. The earlier value is restored rather
    // than false, so that a call from the constructor stays muted.
    const bool wasStarting = OpstartOrClosing;
    OpstartOrClosing = true;
    TVlanden->clear();
    auto *root = new QTreeWidgetItem(TVlanden, {QStringLiteral("Alle Landen")});
    root->setData(0, kLevelRole, 0);
    auto &landen = m_dm->CDSlanden;
    if (landen.Active()) {
        // The table is shared through m_dm: a filter left on it would hide countries here, so it
        // is dropped. The order by name serves this loop only, and the index on isoafk is put back
        // afterwards.
        landen.SetFiltered(false);
        landen.SetIndexFieldNames(QStringLiteral("land"));
        for (landen.First(); !landen.Eof(); landen.Next()) {
            const QString iso = landen.FieldByName(QStringLiteral("isoafk")).AsString().trimmed();
            const QString land = landen.FieldByName(QStringLiteral("land")).AsString().trimmed();
            const bool eu = landen.FieldByName(QStringLiteral("eu")).AsString().trimmed() == QLatin1String("J");
            auto *item = new QTreeWidgetItem(
                root, {land + QStringLiteral(" (") + iso + u')' + (eu ? QStringLiteral(" (EU-Lidstaat)") : QString())});
            item->setData(0, kLevelRole, 1);
            item->setData(0, kIsoRole, iso);
            item->setData(0, kLandRole, land);
        }
        landen.SetIndexFieldNames(QStringLiteral("isoafk"));
    }
    TVlanden->expandAll();
    TVlanden->setCurrentItem(root);
    OpstartOrClosing = wasStarting;
    TreeSelectionChanged();
}

// Empties the grid and marks the list as not read. The grid's signals are blocked while its rows
// go, so RowChanged is called by hand, once, to clear the selected postcode and disable adding and
// removing.
void TDOS1040Form::ClosePostcodes()
{
    const QSignalBlocker block(GRIDh);
    GRIDh->setRowCount(0);
    m_listOpen = false;
    RowChanged();
}

// Brings the window in line with the tree. The old postcodes go first, so rows of the previous
// country never stay beside a new selection. A country then has its postcodes read at once; the
// root leaves the list closed until the user searches, as that search covers all countries.
void TDOS1040Form::TreeSelectionChanged()
{
    if (OpstartOrClosing)
        return;
    ClosePostcodes();
    MNlandWijzigen->setEnabled(false);
    MNlandVerwijderen->setEnabled(false);
    QTreeWidgetItem *node = TVlanden->currentItem();
    SelIsoAfk = node ? node->data(0, kIsoRole).toString() : QString();
    SelLevel = node ? node->data(0, kLevelRole).toInt() : 0;
    if (SelLevel == 1) {
        MNlandWijzigen->setEnabled(true);
        MNlandVerwijderen->setEnabled(true);
        SelLand = m_dm->GetLand(SelIsoAfk.trimmed());
        SetSQL(-1);
    }
    // The buttons copy the state of the menu actions, so the rule for changing and removing is
    // decided in one place.
    BTNland_wijzigen->setEnabled(MNlandWijzigen->isEnabled());
    BTNland_verwijderen->setEnabled(MNlandVerwijderen->isEnabled());
}

int TDOS1040Form::RowCount() const
{
    return m_listOpen ? GRIDh->rowCount() : 0;
}

// Reads the postcodes that match the search text and makes one row current: pRecNo -1 is the
// first, 9999 the last, and otherwise it is a record number counted from 1. With 5 rows, 3 gives
// grid row 2, 9999 gives row 4, and 8 is out of range and gives row 0. On a refusal or exception
// the list stays closed after the message.
void TDOS1040Form::SetSQL(int pRecNo)
{
    ClosePostcodes();
    const QString pattern = MakeSearchPattern(EDsel->text(), false);
    // The search field shows the pattern that was really used, which can differ from what was
    // typed.
    EDsel->setText(pattern);
    try {
        // The country chosen in the tree, none for the root: the country of a postcode row
        // picked since then does not narrow the search.
        const QTreeWidgetItem *node = TVlanden->currentItem();
        const QString country = node && node->data(0, kLevelRole).toInt() == 1 ? node->data(0, kIsoRole).toString()
                                                                                : QString();
        auto proxy = proxyOf(m_dm);
        std::unique_ptr<TResult> result;
        auto sets = proxy->D_Zipcodes_Get(pattern, country, QString(), result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("ZIPCODES")) : nullptr;
        if (!result || !result->IsSuccess || !rows) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : tijdens laden van gemeenten!"), result.get(), this);
            return;
        }
        // Walking the records moves the table's cursor, which a const table does not allow.
        auto *table = const_cast<ksb::memtable::TFDMemTable *>(rows);
        // RowChanged reads both cells of the current row without a null test, so it must not run
        // while a new row still lacks its items.
        const QSignalBlocker block(GRIDh);
        for (table->First(); !table->Eof(); table->Next()) {
            const int r = GRIDh->rowCount();
            GRIDh->insertRow(r);
            auto *pc = new QTableWidgetItem(table->FieldByName(QStringLiteral("pc")).AsString().trimmed());
            pc->setTextAlignment(Qt::AlignCenter);
            // The grid has no country column, yet a search from the root can mix countries. The
            // code therefore travels with the postcode cell, where RowChanged and
            // VerwijderPostcode pick it up.
            pc->setData(Qt::UserRole, table->FieldByName(QStringLiteral("ISoAfk")).AsString().trimmed());
            GRIDh->setItem(r, 0, pc);
            GRIDh->setItem(r, 1, new QTableWidgetItem(table->FieldByName(QStringLiteral("gem")).AsString().trimmed()));
        }
        // Set for an answer without rows as well: adding is then possible although there is
        // nothing to remove.
        m_listOpen = true;
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
        return;
    }
    const int rows = GRIDh->rowCount();
    int row = -1;
    if (rows > 0)
        row = pRecNo == -1 ? 0 : pRecNo == 9999 ? rows - 1 : (pRecNo >= 1 && pRecNo <= rows ? pRecNo - 1 : 0);
    {
        const QSignalBlocker block(GRIDh);
        // For an empty list this sets -1, -1, which means no current cell. Signals are blocked so
        // that RowChanged runs exactly once, below, also when the current cell did not change.
        // Focus then goes to the grid, or back to the search field when nothing was found.
        GRIDh->setCurrentCell(row, row < 0 ? -1 : 0);
    }
    RowChanged();
    (rows == 0 ? static_cast<QWidget *>(EDsel) : GRIDh)->setFocus();
}

// Derives the selected postcode, municipality and country from the current row. Without a row the
// first two are empty, while SelIsoAfk and SelLand keep their values, which may come from the
// tree. Adding needs an open list; removing also needs a current row.
void TDOS1040Form::RowChanged()
{
    SelPc.clear();
    SelGem.clear();
    MNpcToevoegen->setEnabled(m_listOpen);
    MNpcVerwijderen->setEnabled(false);
    const int row = GRIDh->currentRow();
    if (m_listOpen && row >= 0 && row < GRIDh->rowCount()) {
        MNpcVerwijderen->setEnabled(true);
        SelGem = GRIDh->item(row, 1)->text();
        SelPc = GRIDh->item(row, 0)->text();
        // From here on SelIsoAfk is the country of the row rather than of the tree node, which is
        // why SetSQL takes its country from the tree.
        SelIsoAfk = GRIDh->item(row, 0)->data(Qt::UserRole).toString();
        SelLand = m_dm->GetLand(SelIsoAfk);
    }
    BTNpc_toevoegen->setEnabled(MNpcToevoegen->isEnabled());
    BTNpc_delete->setEnabled(MNpcVerwijderen->isEnabled());
}

// The dialog lives on the stack and its fields are read after it closes. After success the list is
// read with the current search text and tree country, so a new postcode that falls outside these
// does not appear in it.
void TDOS1040Form::VoegPostcodeToe()
{
    TDOS1041Form dialog(m_dm, this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto r = proxyOf(m_dm)->D_Zipcodes_InsertDelete(QStringLiteral("I"), dialog.SelISO, dialog.EDpc->text(),
                                                         dialog.EDgem->text());
        if (r && r->IsSuccess)
            SetSQL(-1);
        else
            MsgErrorEx(1, {}, QStringLiteral("Postcode kon niet worden toegevoegd !"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Postcode kan niet worden toegevoegd\r\r") + QString::fromUtf8(e.what()), this);
    }
}

void TDOS1040Form::VerwijderPostcode()
{
    // Tested here as well as through the enabled state, since the cells of the row are read below
    // without a null test.
    const int row = GRIDh->currentRow();
    if (!m_listOpen || row < 0)
        return;
    // Only answer 6 continues; anything else leaves the postcode in place.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ?"), this) != 6)
        return;
    try {
        // Country, postcode and municipality are sent together, because one postcode can occur
        // with several municipalities or in several countries.
        auto r = proxyOf(m_dm)->D_Zipcodes_InsertDelete(QStringLiteral("D"), GRIDh->item(row, 0)->data(Qt::UserRole).toString(),
                                                         GRIDh->item(row, 0)->text(), GRIDh->item(row, 1)->text());
        if (r && r->IsSuccess)
            SetSQL(-1);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Postcode kan niet worden verwijderd\r\r") + QString::fromUtf8(e.what()), this);
    }
}

namespace {
// Sends a country in mode "I" (insert) or "U" (update). The names go in the order of the ten
// language fields, so n[0] to n[9] rely on EDtaal having ten entries. It throws without a
// connection, so callers keep it inside their try block.
std::unique_ptr<TResult> saveCountry(TDMForm *dm, const QString &mode, TDOS1042Form &d)
{
    QStringList n;
    for (QLineEdit *e : d.EDtaal)
        n << e->text();
    return proxyOf(dm)->D_Landen_InsertUpdate(mode, d.EDisoafk->text(), n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                              n[8], n[9], BooleanToJN(d.CHBeu->isChecked()));
}
} // namespace

void TDOS1040Form::VoegLandToe()
{
    TDOS1042Form dialog(m_dm, this);
    dialog.setWindowTitle(QStringLiteral("Toevoegen Land"));
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto r = saveCountry(m_dm, QStringLiteral("I"), dialog);
        if (r && r->IsSuccess) {
            // The order matters: the tree is built from the table in memory, so that has to be
            // loaded again before the new country can appear. The rebuild also returns the
            // selection to the root.
            m_dm->LoadDOSLanden();
            VulLandenBoom();
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

// FillFields runs before the dialog is shown and also locks the ISO code, so the update is sent
// for the same country that was read.
void TDOS1040Form::WijzigLand()
{
    TDOS1042Form dialog(m_dm, this);
    // A country the table no longer holds is not offered for a change.
    if (!dialog.FillFields(SelIsoAfk))
        return;
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto r = saveCountry(m_dm, QStringLiteral("U"), dialog);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Land kon niet worden gewijzigd"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Land kon niet worden gewijzigd\r\r") + QString::fromUtf8(e.what()), this);
    }
}

void TDOS1040Form::VerwijderLand()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ?"), this) != 6)
        return;
    try {
        auto r = proxyOf(m_dm)->D_Landen_Delete(SelIsoAfk);
        if (r && r->IsSuccess) {
            // Deleting the current item makes the tree choose another one and fire its signal
            // halfway through. The flag mutes that, and the explicit call then handles the new
            // current item, reading its postcodes if it is a country.
            OpstartOrClosing = true;
            delete TVlanden->currentItem();
            OpstartOrClosing = false;
            TreeSelectionChanged();
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Land kon niet worden verwijderd"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Land kon niet worden verwijderd\r\r") + QString::fromUtf8(e.what()), this);
    }
}

// Enter is consumed here in every case and does not reach QDialog. In picker mode it accepts when
// the grid has focus and a current row; with focus in the search field it searches.
void TDOS1040Form::keyPressEvent(QKeyEvent *event)
{
    const bool picker = ProgrammaMode == QLatin1String("S");
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (picker && GRIDh->hasFocus() && GRIDh->currentRow() >= 0)
            accept();
        else if (EDsel->hasFocus())
            ksb::session::runReportingFailure([this] { SetSQL(-1); }, this);
        return;
    case Qt::Key_F12:
        if (picker)
            accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    case Qt::Key_F5:
        ksb::session::runReportingFailure([this] { SetSQL(-1); }, this);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// QDialog routes accept, reject and closing the window through done(), so this one override covers
// every way out.
void TDOS1040Form::done(int r)
{
    // Closing the maintenance window lets other windows see changed countries.
    if (ProgrammaMode == QLatin1String("N")) {
        // Keeps tree events from starting a postcode request while the window goes away.
        OpstartOrClosing = true;
        ksb::session::runReportingFailure([this] { m_dm->LoadDOSLanden(); }, this);
    }
    QDialog::done(r);
}

// ---- the country dialog ----------------------------------------------------------------

TDOS1042Form::TDOS1042Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1042Form"));
    auto *root = new QVBoxLayout(this);
    PANELh = objectNamed(new QWidget, "PANELh");
    auto *head = new QFormLayout(PANELh);
    EDisoafk = objectNamed(new QLineEdit, "EDisoafk");
    // Limits typing to two characters; ControleerLand refuses fewer.
    EDisoafk->setMaxLength(2);
    head->addRow(QStringLiteral("ISO-Afkorting : "), EDisoafk);
    root->addWidget(PANELh);
    auto *names = new QFormLayout;
    for (int i = 0; i < 10; ++i) {
        EDtaal[i] = new QLineEdit;
        EDtaal[i]->setObjectName(QStringLiteral("EDtaal%1").arg(i + 1));
        EDtaal[i]->setMaxLength(60);
        names->addRow(QStringLiteral("Taal %1 : ").arg(i + 1), EDtaal[i]);
    }
    root->addLayout(names);
    CHBeu = objectNamed(new QCheckBox(QStringLiteral("EU-lidstaat")), "CHBeu");
    root->addWidget(CHBeu);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNok = actionButton("BTNok", QStringLiteral("Ok"));
    BTNcancel = actionButton("BTNcancel", QStringLiteral("Annuleren"));
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    root->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires for setText, so OK follows the values that FillFields puts in as well
    // as typing.
    connect(EDisoafk, &QLineEdit::textChanged, this, [this] { ControleerLand(); });
    connect(EDtaal[0], &QLineEdit::textChanged, this, [this] { ControleerLand(); });
    // On leaving the first name, the languages still empty take it over, and names already filled
    // in stay. With "Spanje" in Taal 1 and "Spain" in Taal 3, the other eight fields become
    // "Spanje".
    connect(EDtaal[0], &QLineEdit::editingFinished, this, [this] {
        for (int i = 1; i < 10; ++i)
            if (EDtaal[i]->text().isEmpty())
                EDtaal[i]->setText(EDtaal[0]->text());
    });
    ControleerLand();
}

// Enables OK for a code of exactly two characters and a first name; the other names are optional.
// An empty code counts twice, which does no harm as only zero matters: "B" with a name gives 1 and
// keeps OK off, "BE" with a name gives 0.
bool TDOS1042Form::ControleerLand()
{
    const QString iso = EDisoafk->text();
    const int errors = int(iso.isEmpty()) + int(iso.size() != 2) + int(EDtaal[0]->text().isEmpty());
    BTNok->setEnabled(errors == 0);
    return errors == 0;
}

// Loads one country for a change and returns false, with the fields left unfilled, unless exactly
// one record has this code. The record is read into aTBL of m_dm, which is shared, so all values
// are copied to the fields straight away.
bool TDOS1042Form::FillFields(const QString &pIsoAfk)
{
    setWindowTitle(QStringLiteral("Wijzigen Land"));
    // Quotes are doubled because the code becomes part of a condition text: A'B turns into 'A''B'
    // and stays one literal.
    const QString where = QStringLiteral("isoafk = '%1'").arg(QString(pIsoAfk).replace(u'\'', QStringLiteral("''")));
    if (!m_dm->Open_aTBL(QStringLiteral("DOSlanden"), QStringLiteral("*"), where, QString(), 0, 0)
        || m_dm->aTBL.RecordCount() != 1)
        return false;
    auto &t = m_dm->aTBL;
    t.First();
    // The ISO code identifies the record in the update, so it is shown but cannot be edited.
    PANELh->setEnabled(false);
    EDisoafk->setText(t.FieldByName(QStringLiteral("isoafk")).AsString().trimmed());
    EDtaal[0]->setText(t.FieldByName(QStringLiteral("land")).AsString().trimmed());
    // The first name is in "land" without a number; the others follow from "land2" for i = 1 to
    // "land10" for i = 9.
    for (int i = 1; i < 10; ++i)
        EDtaal[i]->setText(t.FieldByName(QStringLiteral("land%1").arg(i + 1)).AsString().trimmed());
    CHBeu->setChecked(JNToBoolean(t.FieldByName(QStringLiteral("eu")).AsString()));
    EDtaal[0]->setFocus();
    return true;
}

void TDOS1042Form::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field as Tab does, so it cannot confirm a half-filled country; F12
    // and the Ok button do that.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        focusNextChild();
    else if (!dialogKey(this, event, BTNok))
        QDialog::keyPressEvent(event);
}

// ---- the postcode dialog ---------------------------------------------------------------

TDOS1041Form::TDOS1041Form(TDMForm *dm, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS1041Form"));
    setWindowTitle(QStringLiteral("Gemeente / Postcode"));
    auto *form = new QFormLayout(this);
    EDpc = objectNamed(new QLineEdit, "EDpc");
    EDpc->setMaxLength(8);
    EDgem = objectNamed(new QLineEdit, "EDgem");
    EDgem->setMaxLength(30);
    CBland = objectNamed(new QComboBox, "CBland");
    form->addRow(QStringLiteral("Postcode :"), EDpc);
    form->addRow(QStringLiteral("Gemeente :"), EDgem);
    form->addRow(QStringLiteral("Land :"), CBland);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNOk = actionButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = actionButton("BTNCancel", QStringLiteral("Annuleren"));
    buttons->addWidget(BTNOk);
    buttons->addWidget(BTNCancel);
    form->addRow(buttons);
    // SLiso runs parallel to the items of CBland: both grow in the same pass, so a combo index
    // finds its code. Sorting or adding to one of them alone would send the wrong country to the
    // server.
    auto &landen = dm->CDSlanden;
    if (landen.Active()) {
        landen.SetFiltered(false);
        for (landen.First(); !landen.Eof(); landen.Next()) {
            CBland->addItem(landen.FieldByName(QStringLiteral("land")).AsString().trimmed());
            SLiso << landen.FieldByName(QStringLiteral("isoafk")).AsString().trimmed();
        }
    }
    CBland->setCurrentIndex(CBland->count() > 0 ? 0 : -1);
    // Set by hand because the combo's signal is connected further down. value() gives an empty
    // string for an index out of range, so without countries SelISO is empty and OK stays
    // disabled.
    SelISO = SLiso.value(0);
    connect(BTNOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EDpc, &QLineEdit::textChanged, this, [this] { ControleerPostcode(); });
    connect(EDgem, &QLineEdit::textChanged, this, [this] { ControleerPostcode(); });
    connect(CBland, &QComboBox::currentIndexChanged, this, [this](int i) {
        SelISO = SLiso.value(i);
        ControleerPostcode();
    });
    ControleerPostcode();
}

// All three parts are needed before OK is enabled. It runs after each change of a field or country
// and once at the end of the constructor, so the dialog opens with OK disabled.
bool TDOS1041Form::ControleerPostcode()
{
    const bool ok = !EDpc->text().isEmpty() && !EDgem->text().isEmpty() && !SelISO.isEmpty();
    BTNOk->setEnabled(ok);
    return ok;
}

void TDOS1041Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        focusNextChild();
    else if (!dialogKey(this, event, BTNOk))
        QDialog::keyPressEvent(event);
}
