#pragma once

// What the balance-structure and balance-layout windows share: the display texts of
// kinds, types and line actions, a grid model that shows such texts in place of stored
// codes, the buttons, menus, pages and frames of their windows, the reading of a list
// and the sending of one change, and the size and scale rules of their windows. It
// declares the controls those windows hold.

#include "MemTable.h"
#include "ScaledDialog.h"
#include "TableModel.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

class TDMForm;
class TKSBServerMethodsClient;
class TResult;
namespace ksb::datasnap {
class TFDJSONDataSets;
}
class QAction;
class QComboBox;
class QKeyEvent;
class QKeySequence;
class QLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QResizeEvent;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class TQVCalendar;
class QPushButton;
class QTableView;
class QWidget;

namespace ksb::balance {

// "I" "Interne Structuur", "M" "Zelfgemaakte Structuur", else empty.
QString structureKindText(const QString &soort);
// "B" "Boekhoudbalans", "A" "Analytische Balans", else empty.
QString balanceTypeText(const QString &btype);
// The texts of the line actions 0 to 6 and of the sections 0 to 3.
const QStringList &actionTexts();
const QStringList &sectionTexts();

// A grid model whose listed columns show a text computed from the row (0-based) in
// place of the stored value.
class DisplayModel : public ksb::memtable::TableModel {
public:
    using Text = std::function<QString(const ksb::memtable::TFDMemTable &, int row)>;
    DisplayModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns, QObject *parent);
    void setText(int column, Text text) { m_texts[column] = std::move(text); }
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::map<int, Text> m_texts;
};

// The value of column `name` in visible row `row` (null when the table lacks it).
QVariant cell(const ksb::memtable::TFDMemTable &t, int row, const QString &name);

bool hasRow(const ksb::memtable::TFDMemTable &t);
// The open dossier's data may be changed by the user's bookkeeping level.
bool mayChange();

// The frame of the balance windows that follow the user's scale: the scale panel
// "PANELscale" fills the window without margins, holds its controls and is scaled to the
// user's scale on every resize.
class ScaledWindow : public ksb::ui::ScaledDialog {
protected:
    ScaledWindow(TDMForm *dm, QWidget *parent, Qt::WindowFlags flags = {});
    // The layout of the scale panel, where the window puts its controls.
    QVBoxLayout *panelLayout() const { return m_panelLayout; }

    TDMForm *m_dm; // not owned

private:
    QVBoxLayout *m_panelLayout;
};

// A read-only memo "Memo1" of at most `height` pixels in a group box with that title.
QWidget *descriptionBox(const QString &title, int height, QPlainTextEdit *&memo);
// The structures grid: title, description, balance type and structure kind as texts.
DisplayModel *structureModel(ksb::memtable::TFDMemTable *table, const QString &typeHeader, const QString &kindHeader,
                             QObject *parent);
// The selection page of the structures lists: the search field (its name and first
// text given) and the sort "CBsort" on the first row, the balance type "CBtype" (all
// balances, accounting balances) on the second, the search button "BTNsel" beside both.
QWidget *structureSelection(const char *searchName, const QString &searchText, QLineEdit *&search, QComboBox *&sort,
                            QComboBox *&type, QPushButton *&button);
// A page with the buttons in a row from the left.
QWidget *buttonPage(std::initializer_list<QPushButton *> buttons);
// A tab control with its tabs at the bottom, named unless `name` is null.
QTabWidget *bottomTabs(const char *name, std::initializer_list<std::pair<QWidget *, QString>> pages);

// A menu entry with its key (none when the key is empty).
QAction *menuEntry(QMenu *menu, const QString &text, const QKeySequence &key);
// The menu shows its keys, but the window's own key handling acts on them.
void keysByWindow(QMenu *menu);
// The menu pops up where the grid is clicked with the right button.
void popupOnGrid(QTableView *grid, QMenu *menu);
// Enables or disables the menu entries, then the buttons.
void enable(std::initializer_list<QAction *> entries, std::initializer_list<QPushButton *> buttons, bool on);
// What a window does on a released key: the routine listed for the key, with a failure
// shown over the window; nothing for a key not listed.
void onKeys(QWidget *window, const QKeyEvent *event, std::initializer_list<std::pair<int, std::function<void()>>> routines);
// F3: the first tab, the selection, with the focus in its search field.
void toSearch(QTabWidget *tabs, QWidget *search);
// The routine, with a failure shown over the window, on a click of the button and on the menu entry (when given).
void onClick(QWidget *window, QPushButton *button, QAction *entry, std::function<void()> routine);

QPushButton *textButton(const char *name, const QString &text);
QPushButton *roundButton(const char *name, const char *icon, const QString &hint);
// The control with its object name.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
// The frame of the line, column and level dialogs: the form on top, free space below it
// and Ok and Cancel at the bottom right; Ok accepts the dialog, Cancel rejects it.
void okCancelFrame(QDialog *dialog, QLayout *form, QPushButton *ok, QPushButton *cancel);
// F12 released confirms the dialog at once: accepted, and true; false for another key.
bool confirmOnF12(QDialog *dialog, const QKeyEvent *event);
// An amount field "0.00" aligned right that takes `bottom` to 999.99 with two decimals
// and a point.
QLineEdit *amountField(const char *name, double bottom);
// The printer's fonts, sorted; the client's scratch list holds them too after the call.
QStringList printerFonts();
// A read-only row-selecting grid over the model, styled.
QTableView *grid(const char *name, ksb::memtable::TableModel *model);
// Puts the table's cursor on the grid's current row and back.
void followGrid(QTableView *grid, ksb::memtable::TFDMemTable &table, std::function<void()> rowChanged);
void showCurrent(QTableView *grid, const ksb::memtable::TFDMemTable &table);

// The "QRY" rows of a read that succeeded; null when the read failed or brought none.
ksb::memtable::TFDMemTable *queryRows(const ksb::datasnap::TFDJSONDataSets *sets, const TResult *result);
// Puts the table's cursor on record `recNo` (the first when recNo is 0 or less or beyond
// the rows) and makes it the grid's current row.
void placeCursor(ksb::memtable::TFDMemTable &table, QTableView *grid, int recNo);
// Appends the rows read to the table and places the cursor as placeCursor does.
void showRows(ksb::memtable::TFDMemTable &table, const ksb::memtable::TFDMemTable &rows, QTableView *grid, int recNo);
// Reads a list again into the table (closed by the caller): `read` on a new proxy, then
// the rows appended and the cursor placed as placeCursor does, or, when the read failed
// or brought no rows, the failure text with the server's reason shown over the window.
// False when nothing was read (no data module, no connection, a failed read).
bool readList(TDMForm *dm, QWidget *window, const QString &failure, ksb::memtable::TFDMemTable &table, QTableView *grid,
              int recNo,
              const std::function<std::unique_ptr<ksb::datasnap::TFDJSONDataSets>(TKSBServerMethodsClient &proxy,
                                                                                   std::unique_ptr<TResult> &result)> &read);
// The focus on the grid when the list has rows, else on the search field.
void focusList(const ksb::memtable::TFDMemTable &table, QTableView *grid, QWidget *search);
// One change the server makes: `send` on a new proxy, and when the server refuses it
// the failure text with the server's reason shown over the window. False when nothing
// was sent (no data module, no connection) or the server refused.
bool sendChange(TDMForm *dm, QWidget *window, const QString &failure,
                const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &proxy)> &send);

// The addition that generated periods get, as the period generation takes it: "Jaar "
// gives kind 1 (the year), "Andere :" kind 0 with a blank and the trimmed text, "Geen"
// kind 0 and no text.
std::pair<int, QString> periodAddition(const QRadioButton *jaar, const QRadioButton *andere, const QLineEdit *text);

// A date field of the usual size (scaled), showing today.
TQVCalendar *dateField(const char *name);

// Sizes the window to the design size times the user scale and centres it on the screen.
void sizeAndCentre(QWidget *window, int width, int height);

} // namespace ksb::balance
