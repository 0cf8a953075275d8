/*
 * Builds the controls of the balance windows and runs their server round trips as free functions,
 * so table, grid and window are passed in by the caller. A list read goes from readList through
 * queryRows to showRows, where placeCursor picks the record and showCurrent selects it in the
 * grid; followGrid carries a selection back to the table. Grid rows count from 0 and table records
 * from 1, and the conversion happens here. A grid needs its model before followGrid, which
 * connects to the selection model present at that moment.
 */
#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "PlatformCode.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace ksb::balance {

QString structureKindText(const QString &soort)
{
    // Trimming lets a code padded with blanks match, so "I  " is read as "I". The comparison is
    // case-sensitive: "i" gives the empty text.
    const QString s = soort.trimmed();
    if (s == QLatin1String("I"))
        return QStringLiteral("Interne Structuur");
    if (s == QLatin1String("M"))
        return QStringLiteral("Zelfgemaakte Structuur");
    return QString();
}

QString balanceTypeText(const QString &btype)
{
    const QString t = btype.trimmed();
    if (t == QLatin1String("B"))
        return QStringLiteral("Boekhoudbalans");
    if (t == QLatin1String("A"))
        return QStringLiteral("Analytische Balans");
    return QString();
}

const QStringList &actionTexts()
{
    // The position in the list is the action number, so a text inserted halfway renumbers those
    // behind it; "Lijn" is 6 only because it stands seventh. The list is built on the first call
    // and handed out by reference.
    static const QStringList texts{QStringLiteral("Afdrukken Van ... Tot ..."), QStringLiteral("Afdrukken Totaal"),
                                   QStringLiteral("Afdrukken Berekend Subtotaal"), QStringLiteral("Titel"),
                                   QStringLiteral("Nieuwe Sectie"), QStringLiteral("Nieuwe Pagina"), QStringLiteral("Lijn")};
    return texts;
}

const QStringList &sectionTexts()
{
    static const QStringList texts{QStringLiteral("Actief"), QStringLiteral("Passief"), QStringLiteral("Actief / Passief"),
                                   QStringLiteral("Resultaat")};
    return texts;
}

DisplayModel::DisplayModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns, QObject *parent)
    : TableModel(table, std::move(columns), parent)
{
}

QVariant DisplayModel::data(const QModelIndex &index, int role) const
{
    // Only the display text is replaced. Other roles, and columns without a registered text, fall
    // through to the base model.
    if (role == Qt::DisplayRole && index.isValid() && table()) {
        const auto text = m_texts.find(index.column());
        if (text != m_texts.end())
            return text->second(*table(), index.row());
    }
    return TableModel::data(index, role);
}

QVariant cell(const ksb::memtable::TFDMemTable &t, int row, const QString &name)
{
    // The field pointer is tested before its index is used, and the row range before the table is
    // asked about null. The invalid QVariant turns into an empty string in toString, which the
    // code-to-text functions answer with an empty text.
    const ksb::memtable::TField *f = t.FindField(name);
    if (!f || row < 0 || row >= t.RecordCount() || t.cellIsNull(row, f->Index()))
        return QVariant();
    return t.cellValue(row, f->Index());
}

bool hasRow(const ksb::memtable::TFDMemTable &t)
{
    // The test on RecNo matters to showCurrent, which subtracts 1 from it and would otherwise ask
    // for row -1.
    return t.Active() && !t.IsEmpty() && t.RecNo() > 0;
}

bool mayChange()
{
    // The bound is inclusive: a level equal to ulUser may already change data.
    return ClientVar::KSBLevel >= ulUser;
}

// The base class is constructed first, so PANELscale exists by the time the layout is installed on
// it.
ScaledWindow::ScaledWindow(TDMForm *dm, QWidget *parent, Qt::WindowFlags flags)
    : ksb::ui::ScaledDialog(parent, flags), m_dm(dm), m_panelLayout(new QVBoxLayout(PANELscale))
{
}

QWidget *descriptionBox(const QString &title, int height, QPlainTextEdit *&memo)
{
    auto *box = new QGroupBox(title);
    // The memo is handed back through the reference but belongs to the box once it is in the
    // layout, so the caller's pointer is valid only as long as the box lives.
    memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(height);
    (new QVBoxLayout(box))->addWidget(memo);
    return box;
}

DisplayModel *structureModel(ksb::memtable::TFDMemTable *table, const QString &typeHeader, const QString &kindHeader,
                             QObject *parent)
{
    auto *model = new DisplayModel(table,
                                   {{QStringLiteral("TITEL"), QStringLiteral("Titel"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("OMS"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("BTYPE"), typeHeader, Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("SOORT"), kindHeader, Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                   parent);
    // The numbers 2 and 3 are positions in the column list above, BTYPE and SOORT; moving a column
    // there means changing them here. A stored "B" in BTYPE then shows as "Boekhoudbalans".
    model->setText(2, [](const ksb::memtable::TFDMemTable &t, int row) {
        return balanceTypeText(cell(t, row, QStringLiteral("BTYPE")).toString());
    });
    model->setText(3, [](const ksb::memtable::TFDMemTable &t, int row) {
        return structureKindText(cell(t, row, QStringLiteral("SOORT")).toString());
    });
    return model;
}

QWidget *structureSelection(const char *searchName, const QString &searchText, QLineEdit *&search, QComboBox *&sort,
                            QComboBox *&type, QPushButton *&button)
{
    search = named(new QLineEdit(searchText), searchName);
    // The sort box is left empty, since its choices are for the calling window to fill in.
    sort = named(new QComboBox, "CBsort");
    type = named(new QComboBox, "CBtype");
    type->addItems({QStringLiteral("Alle Balansen"), QStringLiteral("Boekhoudbalansen")});
    button = textButton("BTNsel", QStringLiteral("Zoek (F5)"));
    auto *selection = new QWidget;
    auto *sel = new QGridLayout(selection);
    sel->addWidget(new QLabel(QStringLiteral("Zoek :")), 0, 0);
    sel->addWidget(search, 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Sorteer op :")), 0, 2);
    sel->addWidget(sort, 0, 3);
    sel->addWidget(new QLabel(QStringLiteral("Type : ")), 1, 0);
    sel->addWidget(type, 1, 1);
    sel->addWidget(button, 0, 4, 2, 1);
    return selection;
}

QWidget *buttonPage(std::initializer_list<QPushButton *> buttons)
{
    auto *page = new QWidget;
    auto *bar = new QHBoxLayout(page);
    for (QPushButton *b : buttons)
        bar->addWidget(b);
    bar->addStretch();
    return page;
}

QTabWidget *bottomTabs(const char *name, std::initializer_list<std::pair<QWidget *, QString>> pages)
{
    auto *tabs = new QTabWidget;
    if (name)
        tabs->setObjectName(QLatin1String(name));
    tabs->setTabPosition(QTabWidget::South);
    // The order of the pages sets the tab indexes. toSearch goes to index 0, so a window that uses
    // it must list its selection page first.
    for (const auto &[page, title] : pages)
        tabs->addTab(page, title);
    return tabs;
}

QAction *menuEntry(QMenu *menu, const QString &text, const QKeySequence &key)
{
    QAction *entry = menu->addAction(text);
    if (!key.isEmpty())
        entry->setShortcut(key);
    return entry;
}

void keysByWindow(QMenu *menu)
{
    // Only entries already in the menu are changed, so this call comes after the last menuEntry.
    // With WidgetShortcut a key triggers an entry only while the menu itself has the focus, which
    // leaves the key to the window's handler.
    for (QAction *a : menu->actions())
        a->setShortcutContext(Qt::WidgetShortcut);
}

void popupOnGrid(QTableView *grid, QMenu *menu)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, hence the mapping through the
    // viewport; mapping through the grid would shift the menu by the size of the headers.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
}

void enable(std::initializer_list<QAction *> entries, std::initializer_list<QPushButton *> buttons, bool on)
{
    for (QAction *a : entries)
        a->setEnabled(on);
    for (QPushButton *b : buttons)
        b->setEnabled(on);
}

void onKeys(QWidget *window, const QKeyEvent *event, std::initializer_list<std::pair<int, std::function<void()>>> routines)
{
    ksb::session::runReportingFailure(
        [&] {
            // The first pair with the key wins, and a later pair with the same key is not reached.
            for (const auto &[key, routine] : routines)
                if (key == event->key()) {
                    routine();
                    return;
                }
        },
        window);
}

void toSearch(QTabWidget *tabs, QWidget *search)
{
    // The page is switched first so that the search field is visible when it gets the focus.
    tabs->setCurrentIndex(0);
    search->setFocus();
}

void onClick(QWidget *window, QPushButton *button, QAction *entry, std::function<void()> routine)
{
    // Button and menu entry share one wrapped routine, so both behave alike on failure. The window
    // is the context of both connections, which end with it, so a routine that captures the window
    // is not called after its destruction.
    const auto run = ksb::session::reportingFor(window)(std::move(routine));
    QObject::connect(button, &QPushButton::clicked, window, run);
    if (entry)
        QObject::connect(entry, &QAction::triggered, window, run);
}

QPushButton *textButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

void okCancelFrame(QDialog *dialog, QLayout *form, QPushButton *ok, QPushButton *cancel)
{
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(ok);
    bar->addWidget(cancel);
    // The dialog must not have a layout yet, because Qt refuses a second one. The outer layout
    // takes over the form and the button bar.
    auto *outer = new QVBoxLayout(dialog);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(bar);
    // QDialog::accept is virtual, so a dialog that overrides it to check its input is asked both
    // by Ok here and by F12 in confirmOnF12.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

bool confirmOnF12(QDialog *dialog, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_F12)
        return false;
    dialog->accept();
    return true;
}

QLineEdit *amountField(const char *name, double bottom)
{
    auto *field = named(new QLineEdit(QStringLiteral("0.00")), name);
    field->setAlignment(Qt::AlignRight);
    // Standard notation keeps out exponents such as "1e2", and the C locale makes the point the
    // decimal sign whatever the user's locale. "12.50" passes, "12.505" has a decimal too many.
    // The validator guards typing only: text set by the program is not checked, and a field can be
    // left empty, so a reader of the value must cope with that.
    auto *number = new QDoubleValidator(bottom, 999.99, 2, field);
    number->setNotation(QDoubleValidator::StandardNotation);
    number->setLocale(QLocale::c());
    field->setValidator(number);
    return field;
}

QStringList printerFonts()
{
    // The list is shared, so it is emptied first to keep earlier contents out of the fonts;
    // whatever another routine still had in it is lost. The caller receives a copy of its own.
    ClientVar::SLTemp.clear();
    GetPrinterFonts(ClientVar::SLTemp);
    ClientVar::SLTemp.sort();
    return ClientVar::SLTemp;
}

QPushButton *roundButton(const char *name, const char *icon, const QString &hint)
{
    auto *b = textButton(name, QString());
    b->setIcon(QIcon(QStringLiteral(":/ledger/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(30, 30);
    b->setFlat(true);
    b->setToolTip(hint);
    return b;
}

QTableView *grid(const char *name, ksb::memtable::TableModel *model)
{
    auto *g = new QTableView;
    g->setObjectName(QLatin1String(name));
    // setModel also creates the selection model. Setting another model later replaces it, and a
    // followGrid connection made before would no longer report this grid's rows.
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(g);
    return g;
}

void followGrid(QTableView *grid, ksb::memtable::TFDMemTable &table, std::function<void()> rowChanged)
{
    // The table is captured by reference and must outlive the grid's connection. Row 4 moves the
    // table to record 5; when the table is already there, as after showCurrent, it is not moved
    // again. The callback runs in either case, also when no row is current any more, so it must
    // handle a table without a row.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&table, rowChanged](const QModelIndex &current) {
                         if (current.isValid() && table.Active() && current.row() + 1 != table.RecNo())
                             table.SetRecNo(current.row() + 1);
                         rowChanged();
                     });
}

void showCurrent(QTableView *grid, const ksb::memtable::TFDMemTable &table)
{
    if (hasRow(table))
        grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

ksb::memtable::TFDMemTable *queryRows(const ksb::datasnap::TFDJSONDataSets *sets, const TResult *result)
{
    ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    // Rows that arrive with a failed or absent result are dropped, so a caller needs to test only
    // the pointer.
    return result && result->IsSuccess ? rows : nullptr;
}

void placeCursor(ksb::memtable::TFDMemTable &table, QTableView *grid, int recNo)
{
    // Example: the last of 5 records was deleted and the list is read again with recNo 5. Only 4
    // rows came, SetRecNo fails and the cursor ends on the first record.
    table.First();
    if (recNo > 0 && !table.SetRecNo(recNo))
        table.First();
    showCurrent(grid, table);
}

void showRows(ksb::memtable::TFDMemTable &table, const ksb::memtable::TFDMemTable &rows, QTableView *grid, int recNo)
{
    // Appending does not remove rows already present, so an open table that still holds the old
    // list would show both.
    table.AppendData(rows);
    placeCursor(table, grid, recNo);
}

bool readList(TDMForm *dm, QWidget *window, const QString &failure, ksb::memtable::TFDMemTable &table, QTableView *grid,
              int recNo,
              const std::function<std::unique_ptr<ksb::datasnap::TFDJSONDataSets>(TKSBServerMethodsClient &proxy,
                                                                                   std::unique_ptr<TResult> &result)> &read)
{
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    // Without a proxy the function returns without showing a message itself, unlike a failed read
    // below.
    if (!proxy)
        return false;
    std::unique_ptr<TResult> result;
    const auto sets = read(*proxy, result);
    const ksb::memtable::TFDMemTable *rows = queryRows(sets.get(), result.get());
    // A successful read with zero rows still has a table, so it passes here, shows an empty list
    // and returns true. On failure the table stays as the caller left it.
    if (!rows) {
        MsgErrorEx(0, {}, failure, result.get(), window);
        return false;
    }
    showRows(table, *rows, grid, recNo);
    return true;
}

void focusList(const ksb::memtable::TFDMemTable &table, QTableView *grid, QWidget *search)
{
    if (table.Active() && !table.IsEmpty())
        grid->setFocus();
    else
        search->setFocus();
}

bool sendChange(TDMForm *dm, QWidget *window, const QString &failure,
                const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &proxy)> &send)
{
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    auto result = send(*proxy);
    // A missing result counts as a refusal. True means only that the server reported success; the
    // list on screen is not refreshed here, which takes a readList afterwards.
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, failure, result.get(), window);
        return false;
    }
    return true;
}

std::pair<int, QString> periodAddition(const QRadioButton *jaar, const QRadioButton *andere, const QLineEdit *text)
{
    if (jaar->isChecked())
        return {1, QString()};
    // The blank separates the addition from the text before it: " Q1 " gives " Q1". An empty field
    // still yields a single blank, which differs from the empty text of the last case.
    if (andere->isChecked())
        return {0, QStringLiteral(" ") + text->text().trimmed()};
    return {0, QString()};
}

TQVCalendar *dateField(const char *name)
{
    auto *date = new TQVCalendar;
    date->setObjectName(QLatin1String(name));
    // The scale is read once, when the field is made, and the size is fixed, so a layout cannot
    // stretch it.
    const int scale = ksb::ui::userScale();
    date->setFixedSize(ksb::ui::scaled(110, scale), ksb::ui::scaled(24, scale));
    date->SetDate(ksb::rtl::dateToDateTime(QDate::currentDate()));
    return date;
}

void sizeAndCentre(QWidget *window, int width, int height)
{
    const int scale = ksb::ui::userScale();
    // Resizing comes before centring because the position depends on the size: a frame 800 wide on
    // an available width of 1920 starting at 0 gets its left edge at 560. Without a primary screen
    // the window is sized but not moved.
    window->resize(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace ksb::balance
