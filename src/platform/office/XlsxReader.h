#pragma once

#include "SheetCells.h"

#include <memory>

namespace ksb::office {

// Reads the cells of a workbook file (.xlsx, or the older binary .xls) as text, on the
// sheet that is active when the workbook opens. Opening a file that is missing, damaged
// or no workbook raises WorkbookError with a reason a user can act on.
class XlsxReader {
public:
    explicit XlsxReader(const QString &path);
    ~XlsxReader();
    XlsxReader(const XlsxReader &) = delete;
    XlsxReader &operator=(const XlsxReader &) = delete;

    // The value of the cell in row (from 1) and column (letters, "A" to "XFD") as text:
    // numbers with "." as decimal point and without thousands separator, whole numbers
    // without decimals; "" for an empty cell or an address outside the sheet.
    QString cell(int row, const QString &column) const;

    // Column letters as a number from 0 ("A" is 0, "AA" is 26); -1 when they are no letters.
    static int columnIndex(const QString &letters);

    // One file format's reading of cells (row and column from 0).
    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace ksb::office
