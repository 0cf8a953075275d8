// The program module libksb_office.so: the workbook writers and readers behind
// ksb::office::WorkbookFiles.

#include "WorkbookFiles.h"

namespace {

class Files final : public ksb::office::WorkbookFiles {
public:
    void writeNewWorkbook(const QString &path, const QList<ksb::office::CellValue> &cells) const override
    {
        ksb::office::files::writeNewWorkbook(path, cells);
    }
    void fillProfileWorkbook(const QString &profile, const QString &target,
                             const QList<ksb::office::CellValue> &cells) const override
    {
        ksb::office::files::fillProfileWorkbook(profile, target, cells);
    }
    void writeOpeningsTemplate(const QString &path) const override
    {
        ksb::office::files::writeOpeningsTemplate(path);
    }
    std::unique_ptr<ksb::office::XlsxReader::Impl> openXlsx(const QString &path) const override
    {
        return ksb::office::files::openXlsx(path);
    }
    std::unique_ptr<ksb::office::XlsxReader::Impl> openXls(const QString &path) const override
    {
        return ksb::office::files::openXls(path);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) const ksb::office::WorkbookFiles *ksb_office_files()
{
    static const Files files;
    return &files;
}
