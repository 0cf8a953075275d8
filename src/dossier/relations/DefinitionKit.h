#pragma once

// What the definition windows of the relations (booking proposals, label sheets,
// extended selections) share: a styled read-only grid over an in-memory table whose
// current row follows the table's cursor, the placing of the cursor after a read, named
// buttons that Enter never presses, and the list keys.

#include "TableModel.h"

#include <functional>

class QDialog;
class QKeyEvent;
class QVBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace ksb::relations {

// A control with its object name, so tests and the style sheet find it.
template <typename T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QTableView *definitionGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                           const QList<ksb::memtable::TableColumn> &columns);
// After a read: -9999 the last row, -1 the first, else that row number (the first when it
// cannot be reached); the grid shows it.
void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position);
// "Ok" (accepts) and "Annuleren" (rejects) under a dialog's fields; Enter moves on as Tab.
void okCancelButtons(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel);
// A row is current in an open table.
bool onRow(const ksb::memtable::TFDMemTable &table);
// Escape closes the window, F5 runs `reload`; true when the key was one of them.
bool definitionListKey(QWidget *window, const QKeyEvent *event, const std::function<void()> &reload);

} // namespace ksb::relations
