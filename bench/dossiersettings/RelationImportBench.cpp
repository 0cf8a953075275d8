// Step 1 of the relation import over a workbook of 20,000 customers, compared with
// reading the same cells with the workbook reader alone.
//
// Input: 20,000 rows of columns A to W (a number, names and address, a Belgian VAT number
// typed without points, the contact and the extra zones), written once with libxlsxwriter.
// Measured: BM_CheckRelations = CheckRelationsExcel of the import window (opening the
// workbook, every cell, the rules and the log). BM_ReadCells = opening the workbook and
// reading every cell of the same rows: the reference.
// Goal: the check at most 2 times the reading.
#include "DOS9040.h"

#include "BenchMain.h"
#include "DemoClient.h"
#include "Ratio.h"
#include "XlsxReader.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <xlsxwriter.h>

namespace {

constexpr int kRows = 20'000;

struct Fixture {
    ksb::bench::DemoClient client{[](ksb::standin::StandinServer &) {}};
    std::unique_ptr<TDOS9040Form> window;
    QString book;

    Fixture()
    {
        book = client.dir.filePath(QStringLiteral("klanten.xlsx"));
        writeBook();
        window = std::make_unique<TDOS9040Form>(client.dm.get(), nullptr);
        window->EDfname->setText(book);
        window->CBformaat->setCurrentIndex(3);
    }

    void writeBook()
    {
        lxw_workbook *wb = workbook_new(book.toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(sheet, 0, 0, "Nummer", nullptr);
        worksheet_write_string(sheet, 0, 1, "Naam", nullptr);
        for (int r = 1; r <= kRows; ++r) {
            const QByteArray n = QByteArray::number(r);
            worksheet_write_number(sheet, r, 0, r, nullptr);
            worksheet_write_string(sheet, r, 1, ("Klant " + n).constData(), nullptr);
            worksheet_write_string(sheet, r, 2, "Afdeling verkoop", nullptr);
            worksheet_write_string(sheet, r, 4, "Jan", nullptr);
            worksheet_write_string(sheet, r, 5, ("Kerkstraat " + n).constData(), nullptr);
            worksheet_write_string(sheet, r, 6, "9000", nullptr);
            worksheet_write_string(sheet, r, 7, "Gent", nullptr);
            worksheet_write_string(sheet, r, 8, "BE", nullptr);
            worksheet_write_string(sheet, r, 9, "J", nullptr);
            worksheet_write_string(sheet, r, 10, "0123456749", nullptr);
            worksheet_write_string(sheet, r, 13, "09/123.45.67", nullptr);
            worksheet_write_string(sheet, r, 16, ("klant" + n + "@voorbeeld.be").constData(), nullptr);
            worksheet_write_string(sheet, r, 17, "Geimporteerd", nullptr);
            worksheet_write_string(sheet, r, 18, "Sector A", nullptr);
            worksheet_write_string(sheet, r, 22, "Zone 5", nullptr);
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

void BM_CheckRelations(benchmark::State &state)
{
    Fixture &f = fixture();
    int errors = -1;
    for (auto _ : state)
        errors = f.window->CheckRelationsExcel();
    if (errors != 0 || f.window->CurrADRList.Count() != kRows)
        state.SkipWithError(f.window->MEMOexcel->toPlainText().left(400).toStdString().c_str());
}
BENCHMARK(BM_CheckRelations)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

// Every cell of the workbook read with the reader alone: the reference.
void readCells()
{
    static const QStringList columns = [] {
        QStringList c;
        for (char col = 'A'; col <= 'W'; ++col)
            c << QString(QLatin1Char(col));
        return c;
    }();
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

const bool checkGoal = ksb::bench::registerRatio({"relation import check / cell reading", 2.0, readCells,
    [] { benchmark::DoNotOptimize(fixture().window->CheckRelationsExcel()); }, 7, 1});

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().window.reset();
        fixture().client.close();
    });
}
