/*
 * Passes the public workbook calls on to the module libksb_office.so; each goes through
 * workbookFiles(), which throws WorkbookError when it gets no object from the module, so nothing
 * is written then.
 */
#include "WorkbookFiles.h"

#include "Modules.h"
#include "NewWorkbook.h"
#include "ProfileWorkbook.h"

namespace ksb::office {

const WorkbookFiles &workbookFiles()
{
    QString error;
    const auto factory = rtl::moduleFactory<decltype(&ksb_office_files)>("libksb_office.so", "ksb_office_files", &error);
    const WorkbookFiles *files = factory ? factory() : nullptr;
    if (!files)
        throw WorkbookError(error);
    return *files;
}

QString cellRef(QChar column, int row)
{
    // A lower-case letter is raised, so 'b' and 7 give "B7"; the row is not checked.
    return QString(column.toUpper()) + QString::number(row);
}

void WriteNewWorkbook(const QString &path, const QList<CellValue> &cells)
{
    workbookFiles().writeNewWorkbook(path, cells);
}

void FillProfileWorkbook(const QString &profile, const QString &target, const QList<CellValue> &cells)
{
    workbookFiles().fillProfileWorkbook(profile, target, cells);
}

} // namespace ksb::office
