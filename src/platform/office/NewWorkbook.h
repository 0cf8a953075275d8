#pragma once

#include "SheetCells.h"

namespace ksb::office {

// Writes a new workbook with one worksheet holding the cells; raises WorkbookError when
// the file cannot be written.
void WriteNewWorkbook(const QString &path, const QList<CellValue> &cells);

} // namespace ksb::office
