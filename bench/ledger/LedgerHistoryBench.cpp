// The history of one ledger account with "Allemaal Ophalen" over 50,000 booking lines: the
// server's answer (the dataset "QRY" in its wire form) decoded, against decoded and listed
// by the window (the lines appended with their calculated document number, comment and
// relation columns, the totals and the row heights of comments of several lines). The goal
// is a window that opens in at most 3 times the decode alone.
// Also the window as the user meets it (ShownWindow.h): from the answer to the first painted
// frame on new lines at 1,000, 10,000 and 100,000 lines, against the decode and a bare view of
// the same fourteen columns; goal 1.5.

#include "KSB2012.h"

#include "ClientVar.h"
#include "DatasetAnswers.h"
#include "Ratio.h"
#include "ShownWindow.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>

namespace {

using ksb::memtable::FieldType;

constexpr int kRows = 50'000;

// Lines of one account over two years, a third matched, one in eleven with a comment of
// several lines and a reference.
// `variant` changes the texts, amounts and dates, so each variant is data not shown before.
QByteArray answer(int rows, int variant)
{
    return ksb::bench::queryAnswer(
        {{"bjnr", FieldType::Integer, 0},      {"soortdoc", FieldType::String, 1},  {"dagb", FieldType::String, 6},
         {"volgnr", FieldType::Integer, 0},    {"lynnr", FieldType::Integer, 0},    {"lynnr2", FieldType::Integer, 0},
         {"volgnr2", FieldType::Integer, 0},   {"brs", FieldType::String, 6},       {"brsafp", FieldType::String, 1},
         {"brsafpcode", FieldType::String, 35}, {"dbdoc", FieldType::Currency, 0},  {"crdoc", FieldType::Currency, 0},
         {"dbbasis", FieldType::Currency, 0},  {"crbasis", FieldType::Currency, 0}, {"comm", FieldType::String, 0},
         {"doc", FieldType::String, 8},        {"revisie", FieldType::String, 2},   {"fc", FieldType::String, 1},
         {"bdatum", FieldType::Date, 0},       {"fdatum", FieldType::Date, 0},      {"munt", FieldType::String, 3},
         {"koers", FieldType::Float, 0},       {"status", FieldType::Integer, 0},   {"lockstatus", FieldType::Integer, 0},
         {"accstatus", FieldType::Integer, 0}, {"naam1", FieldType::String, 60},    {"gem", FieldType::String, 40},
         {"kl", FieldType::String, 10},        {"ref", FieldType::String, 35},      {"gm", FieldType::String, 20}},
        rows, [variant](int r, const ksb::bench::SetField &set) {
        r += variant * 7919;
        const double today = 46'000;
        const double amount = 100 + (r % 977) * 1.37;
        const bool debit = r % 2 == 0;
        set("bjnr", 1 + r % 2);
        set("soortdoc", r % 4 == 0 ? "A" : "D");
        set("dagb", r % 4 == 0 ? "AANK" : "DIV");
        set("volgnr", r + 1);
        set("lynnr", 1);
        set("lynnr2", 0);
        set("volgnr2", 0);
        set("brs", "580000");
        set("brsafp", r % 3 == 1 ? "J" : "N");
        set("brsafpcode", QStringLiteral("OVB/%1").arg(r / 2));
        set("dbdoc", debit ? amount : 0.0);
        set("crdoc", debit ? 0.0 : amount);
        set("dbbasis", debit ? amount : 0.0);
        set("crbasis", debit ? 0.0 : amount);
        set("comm", r % 11 ? QStringLiteral("Overboeking %1").arg(r) : QStringLiteral("Overboeking\r\rNaar spaarrekening\rBevestigd"));
        set("doc", r % 97 ? QStringLiteral("%1").arg(r + 1, 8, 10, QLatin1Char('0')) : QStringLiteral("*SCAN*"));
        set("revisie", "");
        set("fc", "F");
        set("bdatum", today - r % 700);
        set("fdatum", today - r % 700);
        set("munt", "EUR");
        set("koers", 1.0);
        set("status", 2);
        set("lockstatus", r % 13 == 0 ? 1 : 0);
        set("accstatus", r % 7 == 0 ? 1 : 0);
        set("naam1", r % 4 == 0 ? QStringLiteral("Handelszaak %1 bv").arg(r % 400) : QString());
        set("gem", r % 4 == 0 ? QStringLiteral("Gent") : QString());
        set("kl", r % 4 == 0 ? QStringLiteral("%1/000").arg(r % 400 + 1, 6, 10, QLatin1Char('0')) : QString());
        set("ref", r % 11 ? QString() : QStringLiteral("OVB%1").arg(r));
        set("gm", QString());
    });
}

const QByteArray &lines()
{
    static const QByteArray json = answer(kRows, 0);
    return json;
}

// The answer decoded alone: the reference.
void decodeHistory()
{
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(lines());
    benchmark::DoNotOptimize(sets->GetDataSet(0)->RecordCount());
}

// One window, living as long as the application.
TKSB2012Form &ledgerHistory()
{
    static TKSB2012Form *window = [] {
        auto *w = new TKSB2012Form(nullptr);
        w->CHBgetall->setChecked(true);
        w->CurrFrom = w->CurrTo = -1;
        return w;
    }();
    return *window;
}

// The answer decoded and listed by the window, as its read does.
TKSB2012Form &listHistory(QByteArrayView json)
{
    TKSB2012Form &window = ledgerHistory();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    window.CDSh.Close();
    window.ToonHistoriek(std::move(*sets->GetDataSet(QStringLiteral("QRY"))), -1);
    return window;
}

void decodeAndListHistory()
{
    benchmark::DoNotOptimize(listHistory(lines()).ILHeights.size());
}

void BM_DecodeHistory(benchmark::State &state)
{
    for (auto _ : state)
        decodeHistory();
}
BENCHMARK(BM_DecodeHistory)->Unit(benchmark::kMillisecond);

void BM_DecodeAndListHistory(benchmark::State &state)
{
    for (auto _ : state)
        decodeAndListHistory();
}
BENCHMARK(BM_DecodeAndListHistory)->Unit(benchmark::kMillisecond);

const bool historyGoal
    = ksb::bench::registerRatio({"ledger account history listing / decode", 3.0, decodeHistory, decodeAndListHistory});

const bool shownGoal = ksb::bench::registerShown(
    {.window = "ledger account history",
     .answer = answer,
     .columns = {QStringLiteral("status"), QStringLiteral("lockstatus"), QStringLiteral("accstatus"),
                 QStringLiteral("soortdoc"), QStringLiteral("dagb"), QStringLiteral("bdatum"), QStringLiteral("fdatum"),
                 QStringLiteral("doc"), QStringLiteral("fc"), QStringLiteral("naam1"), QStringLiteral("comm"),
                 QStringLiteral("dbbasis"), QStringLiteral("crbasis"), QStringLiteral("brsafp")},
     .show = [](const QByteArray &json) -> QWidget * { return &listHistory(json); },
     .windowSize = {1231, 660}});

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ksb::bench::useClientGridColours();
    ClientVar::FormatB = QStringLiteral("#,##0.00");
    // The answer is built before any timing, not inside the first decode timed.
    lines();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
