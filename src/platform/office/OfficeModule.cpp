// The program module libksb_office.so: the workbook writers and readers behind
// ksb::office::WorkbookFiles, and libzip's reading of archives behind ksb::zip (Zip.h).

#include "WorkbookFiles.h"
#include "Zip.h"

namespace {

// Has no state and only passes each call on to the function of the same name in the files
// namespace, so one constant object can serve every caller.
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

// The C linkage keeps the name unmangled and the visibility attribute exports it, so it can be
// looked up by name in the library. The object is created on the first call and stays owned by the
// module: callers must not delete it.
extern "C" __attribute__((visibility("default"))) const ksb::office::WorkbookFiles *ksb_office_files()
{
    static const Files files;
    return &files;
}

// The table begins with its own size as compiled here. The entries are matched by position, so
// they must stay in the order of the members of Calls.
extern "C" __attribute__((visibility("default"))) const ksb::zip::Calls *ksb_office_zip()
{
    static const ksb::zip::Calls calls{
        sizeof(ksb::zip::Calls), &zip_open,        &zip_discard,     &zip_get_num_entries,
        &zip_stat_init,          &zip_stat_index,  &zip_file_get_external_attributes,
        &zip_fopen_index,        &zip_fread,       &zip_fclose,
    };
    return &calls;
}
