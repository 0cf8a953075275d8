// The document imports on 10,000 documents, against the stand-in in this process.
//
// Input: a purchase workbook of 10,000 document rows in the import layout (texts, a date
// cell, numbers and ten amount pairs per row), written with libxlsxwriter; an import file
// of 10,000 checked documents with one or two result lines each.
// Measured: BM_Step1 = step 1 of the spreadsheet import (open, read every row into the
// purchase table, the log); BM_ReadSheet = XlsxReader opening that workbook and reading
// the same cells as text: the reference of step 1. BM_OpenReview = the review window's
// LeesDocumenten (the call, the stand-in's query, decoding, the table, the row heights and
// one paint); BM_DecodeDataset = decoding that answer's container alone: its reference.
// Goals: step 1 at most 2 times reading the sheet; the review at most 3 times decoding.
#include "IMP1001.h"
#include "IMP1010.h"

#include "BASE500Objects.h"
#include "BenchMain.h"
#include "ClientVar.h"
#include "DatasetAnswers.h"
#include "DateTime.h"
#include "DemoClient.h"
#include "DMForm.h"
#include "Documents.h"
#include "Imports.h"
#include "Ratio.h"
#include "Relations.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "XlsxReader.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

#include <xlsxwriter.h>

using namespace ClientVar;

namespace {

constexpr int kDocuments = 10'000;

struct Fixture {
    ksb::bench::DemoClient client{install, seed};
    QString workbook;
    std::unique_ptr<TIMP1001Form> sheetForm;
    std::unique_ptr<TIMP1010Form> review;
    QByteArray answer; // the container of one documents read

    Fixture()
    {
        workbook = client.dir.filePath(QStringLiteral("aankopen.xlsx"));
        writeWorkbook(workbook);
        sheetForm = std::make_unique<TIMP1001Form>(client.dm.get(), nullptr);
        sheetForm->StelIn(QStringLiteral("A"));
        sheetForm->EDfname->setText(workbook);
        sheetForm->EDoms->setText(QStringLiteral("Bench"));
        review = std::make_unique<TIMP1010Form>(client.dm.get(), nullptr);
        review->resize(1400, 800);
        review->show();
        review->OpenIMP(QStringLiteral("A"), QStringLiteral("Bench"), 900);
        std::unique_ptr<TResult> result;
        TKSBServerMethodsClient proxy(client.dm->DSConnection(), false);
        answer = proxy.B_IMP_Geth(QStringLiteral("A"), 900, 0, 0, result)->toJson();
    }

    static void install(ksb::standin::StandinServer &server)
    {
        ksb::standin::installRelations(server);
        ksb::standin::installDocuments(server);
        ksb::standin::installImports(server);
    }

    // One import file of 10,000 checked purchase documents, beside the demo's own files.
    static void seed(QSqlDatabase db)
    {
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO ksbimp (dossierid, soortdoc, impnr, oms, eigenaar, status, datum) VALUES (1, "
                              "'A', 900, 'Bench', 'demo', 1, 45000)"));
        q.prepare(QStringLiteral("INSERT INTO ksbimpdoc (dossierid, soortdoc, impnr, dagb, doc, status, fdatum, vdatum, "
                                 "totaal, btw, klnr, klnaam1, kladres, klpc, klgem, klisoland, klbtwnr, lastresults) "
                                 "VALUES (1, 'A', 900, 'AANK', ?, ?, ?, ?, ?, ?, ?, ?, 'Kerkstraat 1', '9000', 'Gent', "
                                 "'BE', 'BE0477472701', ?)"));
        const double day = ksb::rtl::dateToDateTime(QDate::currentDate());
        for (int i = 1; i <= kDocuments; ++i) {
            for (const QVariant &v : QVariantList{QStringLiteral("B%1").arg(i), i % 3, day - i % 300, day + 30,
                                                  121.0 + i, 21.0, QStringLiteral("%1").arg(i % 30 + 1),
                                                  QStringLiteral("Leverancier %1").arg(i),
                                                  i % 3 ? QStringLiteral("Document goedgekeurd")
                                                        : QStringLiteral("Onbekende leverancier\nTotaal klopt niet")})
                q.addBindValue(v);
            q.exec();
        }
        db.commit();
    }

    static void writeWorkbook(const QString &path)
    {
        lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Aankopen");
        lxw_format *dateFormat = workbook_add_format(wb);
        format_set_num_format(dateFormat, "dd/mm/yyyy");
        const QDate d = QDate::currentDate();
        lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_string(ws, 0, 0, "Doc", nullptr);
        for (int r = 1; r <= kDocuments; ++r) {
            worksheet_write_string(ws, r, 0, QStringLiteral("B%1").arg(r).toUtf8().constData(), nullptr);
            worksheet_write_string(ws, r, 2, "AANK", nullptr);
            worksheet_write_string(ws, r, 3, "F", nullptr);
            worksheet_write_number(ws, r, 4, r % 30 + 1, nullptr);
            worksheet_write_datetime(ws, r, 5, &when, dateFormat);
            worksheet_write_datetime(ws, r, 6, &when, dateFormat);
            worksheet_write_number(ws, r, 8, 1210.5, nullptr);
            worksheet_write_number(ws, r, 9, 210.5, nullptr);
            worksheet_write_string(ws, r, 10, "EUR", nullptr);
            worksheet_write_string(ws, r, 19, "Drukkerij Van Damme", nullptr);
            worksheet_write_string(ws, r, 20, "Kerkstraat 1", nullptr);
            for (int n = 0; n < 10; ++n) {
                worksheet_write_string(ws, r, 26 + 2 * n, "611000", nullptr);
                worksheet_write_number(ws, r, 27 + 2 * n, 100, nullptr);
            }
        }
        workbook_close(wb);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Step 1 once: the workbook read into the purchase table, with its log.
void step1()
{
    Fixture &f = fixture();
    f.sheetForm->NextStap = 1;
    benchmark::DoNotOptimize(f.sheetForm->Stap1());
}

// The cells step 1 reads, as text.
void readSheet()
{
    static const QStringList columns = [] {
        QStringList c;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            c << QString(QChar(letter));
        for (int n = 26; n < 46; ++n)
            c << QStringLiteral("A%1").arg(QChar(u'A' + n - 26));
        return c;
    }();
    ksb::office::XlsxReader reader(fixture().workbook);
    qsizetype chars = 0;
    for (int row = 2; row <= kDocuments + 2; ++row)
        for (const QString &c : columns)
            chars += reader.cell(row, c).size();
    benchmark::DoNotOptimize(chars);
}

void openReview()
{
    Fixture &f = fixture();
    f.review->LeesDocumenten(-1);
    f.review->GRIDh->viewport()->repaint();
}

void BM_Step1(benchmark::State &state)
{
    for (auto _ : state)
        step1();
    state.counters["rows"] = fixture().sheetForm->CDSdoca.RecordCount();
}
BENCHMARK(BM_Step1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_ReadSheet(benchmark::State &state)
{
    for (auto _ : state)
        readSheet();
}
BENCHMARK(BM_ReadSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_OpenReview(benchmark::State &state)
{
    for (auto _ : state)
        openReview();
    state.counters["rows"] = fixture().review->CDSh.RecordCount();
}
BENCHMARK(BM_OpenReview)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_DecodeDataset(benchmark::State &state)
{
    ksb::bench::decodeDataset(state, fixture().answer);
}
BENCHMARK(BM_DecodeDataset)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

// Both goals with both sides in one state: step 1 at most twice reading the sheet, the
// review's own work (the client thread; the stand-in's query runs on its threads) at most
// three times decoding its answer.
const bool step1Goal = ksb::bench::registerRatio({"spreadsheet import step 1 / reading the sheet", 2.0, readSheet, step1, 7});
const bool reviewGoal = ksb::bench::registerRatio({"import file review opening / decode (CPU)", 3.0,
    [] { benchmark::DoNotOptimize(ksb::datasnap::TFDJSONDataSets::fromJson(fixture().answer)); }, openReview, 9, 1, 1,
    ksb::bench::RatioClock::ThreadCpu});

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().sheetForm.reset();
        fixture().review.reset();
        fixture().client.close();
    });
}
