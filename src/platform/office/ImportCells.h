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
double cellNumber(const QString &text);
// The date of a cell's text: the system's short date form, else a day number as the
// workbook stores a date (days since 30/12/1899); 0 when it is neither.
TDateTime cellDate(const QString &text);

// Opens the workbook of an import, reporting "Openen Excel-bestand" and then either
// "Excel-bestand succesvol geopend..." or the failure with the reader's reason and
// "Controle onderbroken !!!" (null then).
std::unique_ptr<ksb::office::XlsxReader> openImportWorkbook(const QString &path,
                                                            const std::function<void(const QString &)> &report);

} // namespace ksb::office
