// Checking a workbook of 20,000 customer openings (step 1 of the openings import), against
// the stand-in in this process, compared with reading the same cells with the workbook
// reader alone.
//
// Input: 20,000 rows of columns A to Q (ten customers, dates as date cells, amounts that
// add up), written once with libxlsxwriter.
// Measured: BM_CheckOpenings = CheckOpeningsExcel (opening the workbook, every cell, the
// rules, the report and the address check of the distinct name and VAT-number pairs).
// BM_ReadCells = opening the workbook and reading every cell of the same rows: the
// reference.
// Goal: the check at most 3 times the reading.
#include "KSB9220b.h"

#include "BenchMain.h"
#include "DateTime.h"
#include "DemoClient.h"
#include "Documents.h"
#include "FiscalYears.h"
#include "Openings.h"
#include "QV5Controls.h"
#include "Ratio.h"
#include "Relations.h"
#include "XlsxReader.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QPlainTextEdit>
#include <QSqlQuery>

#include <xlsxwriter.h>

namespace {

constexpr int kRows = 20'000;

// The families the check calls besides those of every client.
void installFamilies(ksb::standin::StandinServer &server)
{
    ksb::standin::installRelations(server);
    ksb::standin::installDocuments(server);
    ksb::standin::installFiscalYears(server);
    ksb::standin::installOpenings(server);
}

struct Fixture {
    ksb::bench::DemoClient client{installFamilies};
    std::unique_ptr<TKSB9220bForm> dialog;
    QString book;

    Fixture()
    {
        book = client.dir.filePath(QStringLiteral("openingen.xlsx"));
        writeBook();
        dialog = std::make_unique<TKSB9220bForm>(client.dm.get(), nullptr);
        dialog->StelIn(QStringLiteral("K"));
        dialog->EDfname->setText(book);
    }

    // The demo's first ten customers, each row a sale of 121 (100 + 21) in the year before.
    void writeBook()
    {
        QList<std::pair<QByteArray, QByteArray>> customers;
        QSqlQuery q(client.server->storage().db());
        q.exec(QStringLiteral("SELECT naam1, btwnr FROM dosadr WHERE dossierid = 1 AND kl = 'K' ORDER BY klnr LIMIT 10"));
        while (q.next())
            customers.append({q.value(0).toString().toUtf8(), q.value(1).toString().toUtf8()});
        if (customers.isEmpty())
            throw std::runtime_error("the demo has no customers");
        lxw_workbook *wb = workbook_new(book.toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "d/mm/yyyy");
        const double day = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year() - 1, 6, 1));
        worksheet_write_string(sheet, 0, 0, "Naam", nullptr);
        for (int r = 1; r <= kRows; ++r) {
            const auto &[naam, btwnr] = customers[r % customers.size()];
            worksheet_write_string(sheet, r, 0, naam.constData(), nullptr);
            worksheet_write_string(sheet, r, 1, btwnr.constData(), nullptr);
            worksheet_write_string(sheet, r, 2, "V", nullptr);
            worksheet_write_string(sheet, r, 3, "VERK", nullptr);
            worksheet_write_string(sheet, r, 4, QByteArray::number(240000 + r).constData(), nullptr);
            worksheet_write_string(sheet, r, 6, r % 7 == 0 ? "C" : "F", nullptr);
            worksheet_write_number(sheet, r, 7, day + r % 180, date);
            worksheet_write_number(sheet, r, 8, day + r % 180 + 30, date);
            worksheet_write_number(sheet, r, 9, 121, nullptr);
            worksheet_write_string(sheet, r, 10, "EUR", nullptr);
            worksheet_write_number(sheet, r, 11, 1, nullptr);
            worksheet_write_number(sheet, r, 12, 100, nullptr);
            worksheet_write_number(sheet, r, 13, 21, nullptr);
            worksheet_write_string(sheet, r, 14, "REF", nullptr);
            worksheet_write_string(sheet, r, 16, "Opening", nullptr);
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

void BM_CheckOpenings(benchmark::State &state)
{
    Fixture &f = fixture();
    bool passed = false;
    for (auto _ : state)
        passed = f.dialog->CheckOpeningsExcel();
    if (!passed)
        state.SkipWithError(f.dialog->MEMOr->toPlainText().left(400).toStdString().c_str());
}
BENCHMARK(BM_CheckOpenings)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

// Every cell of the workbook read with the reader alone: the reference.
void readCells()
{
    static const QStringList columns = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q"};
    ksb::office::XlsxReader reader(fixture().book);
    qsizetype size = 0;
    for (int row = 2; row <= kRows + 2; ++row)
        for (const QString &col : columns)
            size += reader.cell(row, col).size();
    benchmark::DoNotOptimize(size);
}

void BM_ReadCells(benchmark::State &state)
{
    for (auto _ : state)
        readCells();
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

const bool checkGoal = ksb::bench::registerRatio({"openings check / cell reading", 3.0, readCells,
    [] { benchmark::DoNotOptimize(fixture().dialog->CheckOpeningsExcel()); }, 7, 1});

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().dialog.reset();
        fixture().client.close();
    });
}
