#pragma once

// Reading the cells of an import workbook the way the import dialogs take them: a number
// from its text (0 when it is none), a date from the system's date form or, as a
// workbook keeps a date cell, a day number.

#include "DateTime.h"

#include <QString>

#include <functional>
#include <memory>

namespace ksb::office {

class XlsxReader;

// The number of a cell's text ("1210.5", or in the system's number form); 0 when none.
// *converted (when given) is false for a text that is no number; an empty cell is 0.
double cellNumber(const QString &text, bool *converted = nullptr);
// The date of a cell's text: the system's short date form, "yyyy-mm-dd" (a date cell of
// an older binary workbook), else a day number as a workbook stores a date (days since
// 30/12/1899); 0 when it is none of these, and then *converted (when given) is false
// unless the cell is empty.
TDateTime cellDate(const QString &text, bool *converted = nullptr);

// Opens the workbook of an import, reporting "Openen Excel-bestand" and then either
// "Excel-bestand succesvol geopend..." or the failure with the reader's reason and
// "Controle onderbroken !!!" (null then).
std::unique_ptr<ksb::office::XlsxReader> openImportWorkbook(const QString &path,
                                                            const std::function<void(const QString &)> &report);

} // namespace ksb::office
