#pragma once

// Small builders of the named controls of the e-invoicing windows. Every control gets its
// object name, so tests and the style sheet find it.

#include "TableModel.h"

class QPushButton;
class QTableView;
class QWidget;

namespace ksb::einvoicing {

// A push button that Enter never triggers.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
// A circular button without text showing the named icon of this module ("add.svg").
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip);
// A styled grid over an in-memory table: choosing a row moves the table's cursor there.
QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
    const QList<ksb::memtable::TableColumn> &columns);
// Shows the table's first record as the grid's current row.
void showFirst(QTableView *grid, ksb::memtable::TFDMemTable &table);

} // namespace ksb::einvoicing
