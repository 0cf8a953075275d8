// The workbook's cells as the file formats' libraries read them (program module
// libksb_office.so).

#include "WorkbookFiles.h"

#include <QFile>

#include <freexl.h>
#include <ixion/cell_access.hpp>
#include <ixion/exceptions.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/view.hpp>

#include <cmath>
#include <exception>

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

// .xlsx through the spreadsheet model; the workbook view names the active sheet.
struct OpenXmlImpl final : XlsxReader::Impl {
    orcus::spreadsheet::document doc{orcus::spreadsheet::range_size_t{1048576, 16384}};
    orcus::spreadsheet::view view{doc};
    orcus::spreadsheet::sheet_t active = 0;

    explicit OpenXmlImpl(const QString &path)
    {
        orcus::spreadsheet::import_factory factory(doc, view);
        orcus::orcus_xlsx app(&factory);
        try {
            app.read_file(QFile::encodeName(path).toStdString());
        } catch (const std::exception &e) {
            // The parser's own message is often empty; the reason says what the user can check.
            throw WorkbookError(damagedWorkbook(path, e.what()));
        }
        if (doc.get_sheet_count() == 0)
            throw WorkbookError(damagedWorkbook(path, "geen werkblad"));
        active = view.get_active_sheet();
        if (active < 0 || std::size_t(active) >= doc.get_sheet_count())
            active = 0;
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
