#pragma once

// What the fixed-asset windows share: the "up to" month and year, the depreciation
// journals and the group combos they fill from the dossier's tables, a grid over an
// in-memory table that follows its cursor, and the durations the completion and edit
// dialogs compute from a number of years, a percentage or an amount per year.

#include "MemTable.h"
#include "TableModel.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QTableView;
class QWidget;
class TDMForm;

namespace ksb::assets {

// "Januari" .. "December".
const QStringList &monthNames();
// The last day of that month.
QDate lastDayOfMonth(int year, int month);

// The depreciation journals of the open fiscal year (kind "D", type 2) into the combo
// (trimmed descriptions) and `codes` (trimmed codes); the first is selected. False when
// the read failed; `none` is set when it succeeded without any journal.
bool fillDepreciationJournals(TDMForm *dm, QComboBox *combo, QStringList &codes, bool *none = nullptr);

// Active main groups ("(Allemaal)" first with "*" when `withAll`), and the active sub
// groups of a main group, from the table reads; codes trimmed.
void fillMainGroups(TDMForm *dm, QComboBox *combo, QStringList &codes, bool withAll);
void fillSubGroups(TDMForm *dm, QComboBox *combo, QStringList &codes, const QString &niv1, bool withAll);

// A read-only grid of whole rows over the table whose current row follows the table's
// cursor (the user's moves set the cursor).
QTableView *tableGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                      const QList<ksb::memtable::TableColumn> &columns);
// Puts the cursor by the re-read convention (-1 first, -9999 last, else that record or
// the first) and makes the grid's current row follow.
void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position);
bool onRow(const ksb::memtable::TFDMemTable &table);
// Shows the grid's column of a group's state ("J" active, "N" blocked) as an icon
// ("ok_green.svg", "Lock_red.svg") instead of its text.
void showActiveIcons(QTableView *grid, int column);

// The end date n years after the start, the same month and day, less one day; nothing
// when that day does not exist in the end year (29 February into a common year).
std::optional<QDate> endDateAfterYears(const QDate &start, int years);
// Numbers of months from a duration: the rounded years x 12; the integer part of 100 /
// percentage x 12; the integer part of (amount - residual value) / amount per year x 12.
// Nothing for a percentage or amount per year of 0 (the caller takes its failure path),
// else held to 1 .. 9999 before it becomes a whole number.
int monthsFromYears(double years);
std::optional<int> monthsFromPercentage(double percentage);
std::optional<int> monthsFromAmount(double amount, double residual, double perYear);

// The amount in the dossier's format ("#,##0.00" when none is set).
QString amountText(double value);
// The short date, or "" for the day number 0.
QString shortDate(double day);
// The same for a day of the years 1000 to 9999 into `text`, without allocating; false (and
// nothing written) for any other day, whose text shortDate gives.
bool shortDate(double day, char16_t (&text)[10]);

} // namespace ksb::assets
