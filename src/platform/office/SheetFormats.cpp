// The workbook's cells as the file formats' libraries read them (program module
// libksb_office.so).

#include "WorkbookFiles.h"

#include <QFile>

#include <freexl.h>
#include <zip.h>
#include <ixion/cell_access.hpp>
#include <ixion/exceptions.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/view.hpp>

#include <cmath>
#include <exception>
#include <new>

namespace ksb::office::files {

namespace {

// A number as a cell's text: whole numbers without decimals, others with "." and no
// exponent for the amounts a bookkeeping sheet holds.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString();
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    QString t = QString::number(v, 'f', 10);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

// The bounds of a workbook from outside, checked before the spreadsheet model reads it:
// an archive part is inflated whole into memory, so a part that inflates beyond
// kMaxPartBytes (a "zip bomb", or a sheet far beyond any bookkeeping list) is refused, as
// is an archive of more parts or more bytes in all than a workbook needs. A sheet of more
// rows than an older binary workbook can hold is refused after reading.
constexpr zip_uint64_t kMaxPartBytes = 64ull << 20;
constexpr zip_uint64_t kMaxArchiveBytes = 256ull << 20;
constexpr zip_int64_t kMaxParts = 10000;
constexpr int kMaxRows = 65536;

QString megabytes(zip_uint64_t bytes)
{
    return QString::number(bytes >> 20);
}

// Every part's size counted as it inflates (the sizes an archive states may lie), each
// read stopping at the bound: empty when the archive keeps within the bounds, else why not.
QString archiveBeyondBounds(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return damagedWorkbook(path);
    struct Close {
        zip_t *a;
        ~Close() { zip_discard(a); }
    } close{archive};
    const zip_int64_t parts = zip_get_num_entries(archive, 0);
    if (parts > kMaxParts)
        return damagedWorkbook(path, QStringLiteral("meer dan %1 onderdelen").arg(kMaxParts).toUtf8().constData());
    zip_uint64_t total = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < parts; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            return damagedWorkbook(path);
        const QString part = QString::fromUtf8(st.name ? st.name : "");
        const auto tooLarge = [&] {
            return QStringLiteral("%1 is te groot om in te lezen: het onderdeel %2 is groter dan %3 MB (een "
                                  "werkmap van meer dan %4 MB in totaal wordt niet gelezen)")
                .arg(QFileInfo(path).fileName(), part, megabytes(kMaxPartBytes), megabytes(kMaxArchiveBytes));
        };
        if ((st.valid & ZIP_STAT_SIZE) && (st.size > kMaxPartBytes || total + st.size > kMaxArchiveBytes))
            return tooLarge();
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            return damagedWorkbook(path, zip_strerror(archive));
        zip_uint64_t read = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
            read += zip_uint64_t(n);
            if (read > kMaxPartBytes || total + read > kMaxArchiveBytes) {
                zip_fclose(file);
                return tooLarge();
            }
        }
        const bool failed = n < 0;
        const QByteArray reason = failed ? QByteArray(zip_file_strerror(file)) : QByteArray();
        zip_fclose(file);
        if (failed)
            return damagedWorkbook(path, reason.constData());
        total += read;
    }
    return QString();
}

// .xlsx through the spreadsheet model; the workbook view names the active sheet.
// Formulas are never calculated: a formula cell reads as the result stored with it.
struct OpenXmlImpl final : XlsxReader::Impl {
    orcus::spreadsheet::document doc{orcus::spreadsheet::range_size_t{1048576, 16384}};
    orcus::spreadsheet::view view{doc};
    orcus::spreadsheet::sheet_t active = 0;

    explicit OpenXmlImpl(const QString &path)
    {
        if (const QString refused = archiveBeyondBounds(path); !refused.isEmpty())
            throw WorkbookError(refused);
        orcus::spreadsheet::import_factory factory(doc, view);
        factory.set_recalc_formula_cells(false);
        // A formula the model cannot parse does not refuse the whole workbook.
        factory.set_formula_error_policy(orcus::spreadsheet::formula_error_policy_t::skip);
        orcus::orcus_xlsx app(&factory);
        try {
            app.read_file(QFile::encodeName(path).toStdString());
        } catch (const std::bad_alloc &) {
            throw WorkbookError(damagedWorkbook(path, "te groot om in te lezen"));
        } catch (const std::exception &e) {
            // The parser's own message is often empty or technical; the reason always says
            // what the user can check.
            throw WorkbookError(damagedWorkbook(path, e.what()));
        } catch (...) {
            throw WorkbookError(damagedWorkbook(path));
        }
        if (doc.get_sheet_count() == 0)
            throw WorkbookError(damagedWorkbook(path, "geen werkblad"));
        active = view.get_active_sheet();
        if (active < 0 || std::size_t(active) >= doc.get_sheet_count())
            active = 0;
        const orcus::spreadsheet::sheet *sheet = doc.get_sheet(active);
        if (const ixion::abs_range_t used = sheet ? sheet->get_data_range() : ixion::abs_range_t(ixion::abs_range_t::invalid);
            used.valid() && used.last.row >= kMaxRows)
            throw WorkbookError(QStringLiteral("%1 is te groot om in te lezen: het werkblad heeft meer dan %2 rijen")
                                    .arg(QFileInfo(path).fileName())
                                    .arg(kMaxRows));
    }

    QString cell(int row, int col) const override
    {
        const auto size = doc.get_sheet_size();
        if (row < 0 || col < 0 || row >= size.rows || col >= size.columns)
            return QString();
        const ixion::model_context &cx = doc.get_model_context();
        try {
            const ixion::cell_access a = cx.get_cell_access(ixion::abs_address_t(active, row, col));
            switch (a.get_value_type()) {
            case ixion::cell_value_t::numeric:
                return numberText(a.get_numeric_value());
            case ixion::cell_value_t::boolean:
                return a.get_boolean_value() ? QStringLiteral("1") : QStringLiteral("0");
            case ixion::cell_value_t::string: {
                const std::string_view s = a.get_string_value();
                return QString::fromUtf8(s.data(), qsizetype(s.size()));
            }
            default:
                return QString();
            }
        } catch (const std::exception &) {
            return QString(); // a formula without a stored result reads as empty
        }
    }
};

// The older binary workbook; it records no active sheet that the library offers, so the
// first sheet is read.
struct BiffImpl final : XlsxReader::Impl {
    const void *handle = nullptr;

    explicit BiffImpl(const QString &path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
        if (rc != FREEXL_OK) {
            freexl_close(handle);
            handle = nullptr;
            throw WorkbookError(damagedWorkbook(path));
        }
        unsigned int sheets = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
            || freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
            freexl_close(handle);
            handle = nullptr;
            throw WorkbookError(damagedWorkbook(path, "geen werkblad"));
        }
    }
    ~BiffImpl() override
    {
        if (handle)
            freexl_close(handle);
    }

    QString cell(int row, int col) const override
    {
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK || row < 0 || col < 0
            || unsigned(row) >= rows || col >= int(cols))
            return QString();
        FreeXL_CellValue v{};
        if (freexl_get_cell_value(handle, unsigned(row), (unsigned short)col, &v) != FREEXL_OK)
            return QString();
        switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return numberText(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        default:
            return QString();
        }
    }
};

} // namespace

std::unique_ptr<XlsxReader::Impl> openXlsx(const QString &path)
{
    return std::make_unique<OpenXmlImpl>(path);
}

std::unique_ptr<XlsxReader::Impl> openXls(const QString &path)
{
    return std::make_unique<BiffImpl>(path);
}

} // namespace ksb::office::files
