#pragma once

#include "SheetCells.h"

namespace ksb::office {

// Fills a copy of a profile workbook (.xlsx): `target` becomes a copy of `profile` in
// which only the given cells of the active worksheet change (a text as an inline string,
// a number as a value; the cell keeps its style, a formula it held is replaced). No
// other cell, formula or style is touched, and the copy asks for a full recalculation
// when it is opened, so the profile's own formulas pick the values up. The profile
// itself is never written. Raises WorkbookError with the reason for an old .xls file,
// a missing or unreadable profile, or a copy that cannot be written (the partial copy
// is removed).
void FillProfileWorkbook(const QString &profile, const QString &target, const QList<CellValue> &cells);

} // namespace ksb::office
