#pragma once

// Writes the cells of a spreadsheet export and reports as the export dialogs do: into a
// copy (in the Temp folder) of the user's profile workbook when one is named, so that
// the profile keeps its bytes, else into a new workbook. Shows "Exporteren Succesvol"
// and opens the result with the desktop's spreadsheet program.

#include "SheetCells.h"

#include <QString>

#include <functional>

class QDialog;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace ksb::declarations {

// The column of a column field: its first character; raises std::runtime_error for an
// empty field.
QChar ColumnLetter(const QString &field);
// The start row of a row field: a whole number from 1; raises std::runtime_error else.
int StartRow(const QString &field);

// The start-row field "EDStartRow" of an export dialog: "2" at first, a whole number from
// 1, at most `maximumWidth` wide.
QLineEdit *StartRowField(int maximumWidth);

// A column field named `name` holding `letter` at first: at most `maxLength` characters
// and `maximumWidth` wide, checked against `pattern` (no check when empty); what the user
// types shows in upper case.
QLineEdit *ColumnField(const char *name, const char *letter, int maxLength, int maximumWidth, const QString &pattern);

// The keys of an export dialog: F5 closes it, F12 runs `exporteer` (a failure is shown)
// and F3 goes to the workbook field `fileField`; true when the key was one of these.
bool ExportDialogKey(QDialog *dialog, QKeyEvent *event, QWidget *fileField, const std::function<void()> &exporteer);

// A plain message box owned by `owner`, named "PlainMessage" for scripts.
void PlainMessage(QWidget *owner, const QString &text);

// `name`: the new workbook's file name (".xlsx"); a profile's copy is named after the
// profile followed by " - " and `name`. The written file, or "" after a failure that
// was shown ("Fout bij Openen Microsoft Excel." for a profile that cannot be used,
// "FOUT : bij exporteren naar Excel." for a file that cannot be written).
QString WriteExportWorkbook(QWidget *owner, const QString &profile, const QString &name,
                            const QList<ksb::office::CellValue> &cells);

// As WriteExportWorkbook with the cells that `cells` makes; an error while making them
// (an empty column field, a start row that is no number) is shown as
// "FOUT : bij exporteren naar Excel." with the reason, and nothing is written.
QString ExportCells(QWidget *owner, const QString &profile, const QString &name,
                    const std::function<QList<ksb::office::CellValue>()> &cells);

} // namespace ksb::declarations
