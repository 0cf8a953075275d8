/*
 * Writes a list of cells to a new workbook with a single sheet, using libxlsxwriter. The sheet is
 * built up first and the file is completed on closing, so a write failure shows there and is
 * raised as WorkbookError.
 */
#include "WorkbookFiles.h"

#include <xlsxwriter.h>

namespace ksb::office::files {

void writeNewWorkbook(const QString &path, const QList<CellValue> &cells)
{
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        throw WorkbookError(QStringLiteral("Kan werkmap %1 niet aanmaken.").arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    for (const CellValue &cell : cells) {
        // The library counts rows and columns from 0: "B3" becomes row 2, column 1.
        const QByteArray ref = cell.ref.toLatin1();
        const lxw_row_t row = lxw_name_to_row(ref.constData());
        const lxw_col_t col = lxw_name_to_col(ref.constData());
        if (const auto *text = std::get_if<QString>(&cell.value))
            worksheet_write_string(sheet, row, col, text->toUtf8().constData(), nullptr);
        else
            worksheet_write_number(sheet, row, col, std::get<double>(cell.value), nullptr);
    }
    // Closing also frees the workbook, even when it reports an error, so nothing needs freeing
    // before the throw.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw WorkbookError(QStringLiteral("Kan werkmap %1 niet schrijven: %2")
                                .arg(path, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace ksb::office::files
