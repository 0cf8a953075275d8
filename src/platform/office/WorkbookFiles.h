#pragma once

// The workbook libraries' side of this layer (libxlsxwriter, libzip with libxml2, the
// spreadsheet model, freexl), built as the program module libksb_office.so and loaded
// the first time a workbook is written or read, so the program does not load those
// libraries at start.

#include "SheetCells.h"
#include "XlsxReader.h"

#include <QFileInfo>

#include <memory>

namespace ksb::office {

// One file format's reading of cells (row and column from 0).
struct XlsxReader::Impl {
    virtual ~Impl() = default;
    virtual QString cell(int row, int col) const = 0;
};

// What the module does; each call raises WorkbookError as its public counterpart does.
class WorkbookFiles {
public:
    virtual void writeNewWorkbook(const QString &path, const QList<CellValue> &cells) const = 0;
    virtual void fillProfileWorkbook(const QString &profile, const QString &target,
                                     const QList<CellValue> &cells) const = 0;
    // The openings workbook (ksb::settings::WriteOpeningsTemplate).
    virtual void writeOpeningsTemplate(const QString &path) const = 0;
    // The active sheet of an Open XML workbook (.xlsx), of an older binary one (.xls).
    virtual std::unique_ptr<XlsxReader::Impl> openXlsx(const QString &path) const = 0;
    virtual std::unique_ptr<XlsxReader::Impl> openXls(const QString &path) const = 0;

protected:
    ~WorkbookFiles() = default;
};

// The loaded module; raises WorkbookError with the reason when it cannot be loaded.
const WorkbookFiles &workbookFiles();

// The module's own functions behind WorkbookFiles.
namespace files {
void writeNewWorkbook(const QString &path, const QList<CellValue> &cells);
void fillProfileWorkbook(const QString &profile, const QString &target, const QList<CellValue> &cells);
void writeOpeningsTemplate(const QString &path);
std::unique_ptr<XlsxReader::Impl> openXlsx(const QString &path);
std::unique_ptr<XlsxReader::Impl> openXls(const QString &path);
} // namespace files

// The reason for a file that is damaged or no workbook.
inline QString damagedWorkbook(const QString &path, const char *detail = nullptr)
{
    QString text = QStringLiteral("%1 is beschadigd of geen Excel-werkmap").arg(QFileInfo(path).fileName());
    if (detail && *detail)
        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail));
    return text;
}

} // namespace ksb::office

// The module's factory.
extern "C" const ksb::office::WorkbookFiles *ksb_office_files();
