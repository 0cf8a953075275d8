#pragma once

// What the statement-rule windows share: their image buttons and grids, the grid that
// moves the table's cursor, and the read of one rule table into a grid's table.

#include <QString>

#include <functional>

class QPushButton;
class QTableView;
class QWidget;
class TDMForm;

namespace ksb::memtable {
class TFDMemTable;
class TableModel;
} // namespace ksb::memtable

namespace ksb::codarules {

// A button with only an icon of the window icons ("add.svg") and its hint.
QPushButton *imageButton(QWidget *parent, const char *name, const char *icon, const QString &hint);
// A styled read-only grid over the model, whole rows selected; `stretch` takes the width left.
QTableView *ruleGrid(QWidget *parent, const char *name, ksb::memtable::TableModel *model, int stretch);
// Keeps the table's cursor on the grid's current row; `changed` runs after every move.
void followGrid(QTableView *grid, ksb::memtable::TFDMemTable &table, std::function<void()> changed);
bool hasRow(const ksb::memtable::TFDMemTable &table);
// Reads every row of dossier table `table` (all fields) into `into` through the gate, with
// the cursor on record pRecNo (-9999 the last; one that does not exist, the first) and
// the grid on it. False, with the table closed and empty, when the read fails; no message.
bool readRules(TDMForm *dm, ksb::memtable::TFDMemTable &into, QTableView *grid, const QString &table,
               const QString &where, const QString &order, int pRecNo);
// Puts the cursor on pRecNo as readRules does and shows it in the grid.
void placeCursor(ksb::memtable::TFDMemTable &table, QTableView *grid, int pRecNo);

} // namespace ksb::codarules
