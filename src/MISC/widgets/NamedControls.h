#pragma once

// Builders of the named controls the module windows share: a plain push button, a round
// icon button and a read-only grid whose choice moves its table's cursor. Every control
// gets its object name, so tests and the style sheet find it. Also the reading of an
// amount typed in a plain edit.

#include "TableModel.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractItemModel;
class QGroupBox;
class QIcon;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::ui {

// A push button that Enter never triggers.
QPushButton *plainButton(QWidget *parent, const char *name, const QString &text);
// The same running `run` when it is clicked; a failure that reaches it is shown as an
// error message on the button's window and the window goes on (runReportingFailure).
QPushButton *plainButton(QWidget *parent, const char *name, const QString &text, const std::function<void()> &run);
// A circular button without text showing the icon, with its tip; drawn lighter when disabled.
QPushButton *roundIconButton(QWidget *parent, const char *name, const QIcon &icon, const QString &tip);
// A titled group holding the controls in a row, tightly framed; the group takes them over.
QGroupBox *rowGroup(QWidget *parent, const QString &title, std::initializer_list<QWidget *> children);
// A read-only grid over the model (the grid takes it over), whole rows chosen one at a
// time; choosing a row moves the table's cursor there. The caller styles it.
QTableView *cursorGrid(QWidget *parent, const char *name, QAbstractItemModel *model, ksb::memtable::TFDMemTable *table);
// The same made of a view of the caller's own kind.
QTableView *cursorGrid(QTableView *view, const char *name, QAbstractItemModel *model, ksb::memtable::TFDMemTable *table);
// A styled list of the table's columns on a view of the caller's kind: a grid as above
// without row numbers, its last column taking the free width.
QTableView *listGrid(QTableView *view, const char *name, ksb::memtable::TFDMemTable *table,
                     const QList<ksb::memtable::TableColumn> &columns);
// Shows the table's current record as the grid's current row; nothing for a closed or
// empty table.
void showCursorRow(QTableView *grid, const ksb::memtable::TFDMemTable &table);
// The amount typed in `edit`, the Belgian way or not (ReadAmount); 0 when it is blank or
// no amount. Where no amount must be told from 0, read the text with ReadAmount.
double typedAmount(const QLineEdit *edit);

} // namespace ksb::ui
