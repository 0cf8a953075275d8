#pragma once

// Small builders of the named controls of the connector windows. Every control gets its
// object name, so tests and the style sheet find it.

#include "TableModel.h"

class QComboBox;
class QPushButton;
class QTableView;
class QWidget;

namespace ksb::connectors {

// A push button that Enter never triggers.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
// A drop-down list of the given items.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items);
// A circular button without text showing the named icon of this module ("add.svg").
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip);
// A styled grid over an in-memory table: choosing a row moves the table's cursor there,
// and the table's cursor shows as the grid's current row.
QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
    const QList<ksb::memtable::TableColumn> &columns);
// Shows the table's current record as the grid's current row.
void showCurrent(QTableView *grid, ksb::memtable::TFDMemTable &table);

} // namespace ksb::connectors
