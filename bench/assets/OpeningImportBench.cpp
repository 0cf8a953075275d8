// The opening import of investments over a workbook of 20,000 rows, compared with reading
// the same cells with the workbook reader alone.
//
// Input: 20,000 investments in columns A to S (fiscal year, group, description, journal
// and document, amounts, date cells, method, months, the depreciation so far and the
// deductions), written once with libxlsxwriter, dates as date cells.
// Measured: BM_ReadOpeningRows = opening the workbook and reading it into the rows the
// import sends, checked (readOpeningRows and checkOpeningRows). BM_ReadCells = opening the
// workbook and reading every cell of the same rows: the reference.
// Goal: the import's reading at most 2 times the reference, timed in rounds that run the
// two in turns (the ratio line).
#include "OpeningRows.h"
#include "Ratio.h"

#include "MemTable.h"
#include "XlsxReader.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <stdexcept>

#include <xlsxwriter.h>

namespace {

constexpr int kRows = 20'000;
constexpr int kStartRow = 2; // under the heading

struct Fixture {
    QTemporaryDir dir;
    QString book;

    Fixture()
    {
        book = dir.filePath(QStringLiteral("openingen.xlsx"));
        lxw_workbook *wb = workbook_new(book.toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        const char *headings[] = {"Boekjaar", "Groep", "Omschrijving", "Dagboek", "Document", "Bedrag", "Restwaarde",
                                  "Aankoop", "Start", "Methode", "Duurtijd", "Einde", "Afgeschreven", "Datum",
                                  "Dagboek", "Document", "Aantal", "Aftrek 1", "Aftrek 2"};
        for (int c = 0; c < 19; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
        const char *methods[] = {"L", "LD", "D", "DD", "M"};
        for (int r = 1; r <= kRows; ++r) {
            const QByteArray n = QByteArray::number(r);
            lxw_datetime bought = {2018 + r % 6, 1 + r % 12, 1 + r % 28, 0, 0, 0};
            lxw_datetime ends = {2028 + r % 6, 1 + r % 12, 1 + r % 28, 0, 0, 0};
            lxw_datetime booked = {2023, 12, 31, 0, 0, 0};
            worksheet_write_string(sheet, lxw_row_t(r), 0, QByteArray::number(2018 + r % 6).constData(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 1, r % 2 ? "2410" : "2420", nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 2, ("Investering " + n + " - bureau en kast").constData(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 3, "AANK", nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 4, n.rightJustified(8, '0').constData(), nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 5, 500 + (r % 997) * 13.75, nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 6, r % 9 ? 0 : 100, nullptr);
            worksheet_write_datetime(sheet, lxw_row_t(r), 7, &bought, date);
            worksheet_write_datetime(sheet, lxw_row_t(r), 8, &bought, date);
            worksheet_write_string(sheet, lxw_row_t(r), 9, methods[r % 5], nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 10, 60, nullptr);
            worksheet_write_datetime(sheet, lxw_row_t(r), 11, &ends, date);
            worksheet_write_number(sheet, lxw_row_t(r), 12, 100 + r % 400, nullptr);
            worksheet_write_datetime(sheet, lxw_row_t(r), 13, &booked, date);
            worksheet_write_string(sheet, lxw_row_t(r), 14, "AFSCHR", nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 15, "00000001", nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 16, 1 + r % 5, nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 17, r % 4 ? 0 : 20, nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 18, 0, nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            throw std::runtime_error("the workbook could not be written");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

struct ImportRead {
    int findings = -1;
    int rows = 0;
    QString first; // the first finding
};

// The import's reading: the workbook opened, read into the rows the import sends, checked.
ImportRead readOpenings()
{
    ImportRead r;
    const auto log = [&r](const QString &line) {
        if (r.first.isEmpty())
            r.first = line;
    };
    ksb::office::XlsxReader sheet(fixture().book);
    ksb::memtable::TFDMemTable t;
    ksb::assets::defineOpeningTable(t, ksb::assets::OpeningKind::Investments);
    r.findings = ksb::assets::readOpeningRows(sheet, ksb::assets::OpeningKind::Investments, kStartRow, t, log);
    r.findings += ksb::assets::checkOpeningRows(t, ksb::assets::OpeningKind::Investments, log);
    r.rows = t.RecordCount();
    return r;
}

// The reference: the workbook opened and every cell of the same rows read.
void readCells()
{
    static const QStringList columns = [] {
        QStringList c;
        for (char l = 'A'; l <= 'S'; ++l)
            c << QString(QLatin1Char(l));
        return c;
    }();
    ksb::office::XlsxReader sheet(fixture().book);
    qsizetype size = 0;
    // The rows and the empty one that ends them, as the import reads them.
    for (int row = kStartRow; row <= kStartRow + kRows; ++row)
        for (const QString &col : columns)
            size += sheet.cell(row, col).size();
    benchmark::DoNotOptimize(size);
}

void BM_ReadOpeningRows(benchmark::State &state)
{
    int findings = -1;
    int rows = 0;
    QString first;
    for (auto _ : state) {
        const ImportRead r = readOpenings();
        findings = r.findings;
        rows = r.rows;
        first = r.first;
        benchmark::DoNotOptimize(rows);
    }
    if (findings != 0 || rows != kRows)
        state.SkipWithError((QStringLiteral("%1 rows, %2 findings: ").arg(rows).arg(findings) + first).toStdString().c_str());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ReadOpeningRows)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_ReadCells(benchmark::State &state)
{
    for (auto _ : state)
        readCells();
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

const bool openingGoal = ksb::bench::registerRatio(
    {"investment opening import / reading the cells", 2.0, readCells,
     [] { benchmark::DoNotOptimize(readOpenings().rows); }, 9});

} // namespace

int main(int argc, char **argv)
{
    // The workbook is written before any timing.
    fixture();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
