// The account history with "Alle ophalen" and the ageing balance over 50,000 booking
// lines: the server's answer (the dataset "QRY" in its wire form) decoded, against decoded
// and listed by the window (the lines appended with their calculated columns, the totals,
// for the ageing each line's bucket and the shares). The goal is a window that opens in at
// most 3 times the decode alone.
// Also both windows as the user meets them (ShownWindow.h): from the answer to the first
// painted frame on new lines at 1,000, 10,000 and 100,000 lines, against the decode and a bare
// view of as many columns as the window shows; goal 1.5.

#include "KSB2100.h"
#include "KSB2112.h"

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

// Lines of 400 customers and suppliers over two years, a third of them matched.
// `variant` changes the texts, amounts and dates, so each variant is data not shown before.
QByteArray answer(int rows, int variant)
{
    return ksb::bench::queryAnswer(
        {{"bjnr", FieldType::Integer, 0},     {"soortdoc", FieldType::String, 1}, {"dagb", FieldType::String, 6},
         {"volgnr", FieldType::Integer, 0},   {"lynnr", FieldType::Integer, 0},   {"lynnr2", FieldType::Integer, 0},
         {"volgnr2", FieldType::Integer, 0},  {"kode", FieldType::String, 1},     {"kl", FieldType::String, 1},
         {"klnr", FieldType::String, 10},     {"naam1", FieldType::String, 40},   {"gem", FieldType::String, 30},
         {"doc", FieldType::String, 8},       {"revisie", FieldType::String, 1},  {"bdatum", FieldType::Date, 0},
         {"fdatum", FieldType::Date, 0},      {"vdatum", FieldType::Date, 0},     {"fc", FieldType::String, 1},
         {"ref", FieldType::String, 30},      {"gm", FieldType::String, 20},      {"dbbasis", FieldType::Currency, 0},
         {"crbasis", FieldType::Currency, 0}, {"dbdoc", FieldType::Currency, 0},  {"crdoc", FieldType::Currency, 0},
         {"munt", FieldType::String, 3},      {"koers", FieldType::Float, 0},     {"klafp", FieldType::String, 1},
         {"klafpcode", FieldType::String, 35}, {"comm", FieldType::String, 0},    {"status", FieldType::Integer, 0},
         {"lockstatus", FieldType::Integer, 0}, {"accstatus", FieldType::Integer, 0},
         {"betnr", FieldType::Integer, 0},    {"betdatum", FieldType::Date, 0},   {"beto", FieldType::String, 1}},
        rows, [variant](int r, const ksb::bench::SetField &set) {
        r += variant * 7919;
        const double today = 46'000;
        const bool customer = r % 2 == 0, invoice = r % 3 != 0;
        const double amount = 100 + (r % 977) * 1.37;
        set("bjnr", 1 + r % 2);
        set("soortdoc", invoice ? (customer ? "V" : "A") : "F");
        set("dagb", invoice ? (customer ? "VERK" : "AANK") : "BANK");
        set("volgnr", r / 2 + 1);
        set("lynnr", 1);
        set("lynnr2", 0);
        set("volgnr2", 0);
        set("kode", customer ? "K" : "L");
        set("kl", customer ? "K" : "L");
        set("klnr", QStringLiteral("%1/000").arg(r % 400 + 1, 6, 10, QLatin1Char('0')));
        set("naam1", QStringLiteral("Handelszaak %1 bv").arg(r % 400));
        set("gem", r % 2 ? QStringLiteral("Gent") : QStringLiteral("Antwerpen"));
        set("doc", QStringLiteral("%1").arg(r + 1, 8, 10, QLatin1Char('0')));
        set("revisie", "");
        set("bdatum", today - r % 700);
        set("fdatum", today - r % 700);
        set("vdatum", invoice ? today - r % 700 + 30 : 0.0);
        set("fc", r % 17 ? "F" : "C");
        set("ref", QStringLiteral("Factuur %1").arg(r));
        set("gm", QStringLiteral("+++123/4567/%1+++").arg(r % 100000, 5, 10, QLatin1Char('0')));
        set("dbbasis", invoice == customer ? amount : 0.0);
        set("crbasis", invoice == customer ? 0.0 : amount);
        set("dbdoc", invoice == customer ? amount : 0.0);
        set("crdoc", invoice == customer ? 0.0 : amount);
        set("munt", "EUR");
        set("koers", 1.0);
        set("klafp", r % 3 == 1 ? "J" : "N");
        set("klafpcode", r % 3 == 1 ? QStringLiteral("M%1").arg(r, 9, 10, QLatin1Char('0')) : QString());
        set("comm", r % 11 ? QString() : QStringLiteral("Klant belt terug"));
        set("status", 2);
        set("lockstatus", r % 13 == 0 ? 1 : 0);
        set("accstatus", r % 7 == 0 ? 1 : 0);
        set("betnr", -1);
        set("betdatum", 0.0);
        set("beto", "N");
    });
}

// The history and the ageing carry the same line columns (the ageing with the relation's
// name and town); one answer serves both.
const QByteArray &lines()
{
    static const QByteArray json = answer(kRows, 0);
    return json;
}

// The answer decoded alone: the reference of both windows.
void decodeLines()
{
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(lines());
    benchmark::DoNotOptimize(sets->GetDataSet(0)->RecordCount());
}

// The windows live as long as the application; each load lists the lines again.
TKSB2100Form &history()
{
    static TKSB2100Form *window = [] {
        auto *w = new TKSB2100Form(nullptr);
        w->CHBgetall->setChecked(true);
        return w;
    }();
    return *window;
}

TKSB2112Form &ageing()
{
    static TKSB2112Form *window = new TKSB2112Form(nullptr);
    return *window;
}

// The answer decoded and listed by each window, as its read does.
TKSB2100Form &listHistory(QByteArrayView json)
{
    TKSB2100Form &window = history();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    window.CDSh.Close();
    window.ToonHistoriek(sets->GetDataSet(QStringLiteral("QRY")), -1);
    return window;
}

TKSB2112Form &listAgeing(QByteArrayView json)
{
    TKSB2112Form &window = ageing();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    window.CDSh.Close();
    window.ToonOuderdom(sets->GetDataSet(QStringLiteral("QRY")), -1);
    return window;
}

void decodeAndListHistory()
{
    benchmark::DoNotOptimize(listHistory(lines()).CurrTotDB);
}

void decodeAndListAgeing()
{
    benchmark::DoNotOptimize(listAgeing(lines()).Totaal);
}

void BM_DecodeLines(benchmark::State &state)
{
    for (auto _ : state)
        decodeLines();
}
BENCHMARK(BM_DecodeLines)->Unit(benchmark::kMillisecond);

void BM_DecodeAndListHistory(benchmark::State &state)
{
    for (auto _ : state)
        decodeAndListHistory();
}
BENCHMARK(BM_DecodeAndListHistory)->Unit(benchmark::kMillisecond);

void BM_DecodeAndListAgeing(benchmark::State &state)
{
    for (auto _ : state)
        decodeAndListAgeing();
}
BENCHMARK(BM_DecodeAndListAgeing)->Unit(benchmark::kMillisecond);

const bool historyGoal
    = ksb::bench::registerRatio({"account history listing / decode", 3.0, decodeLines, decodeAndListHistory});
const bool ageingGoal
    = ksb::bench::registerRatio({"ageing balance listing / decode", 3.0, decodeLines, decodeAndListAgeing});

const bool historyShown = ksb::bench::registerShown(
    {.window = "account history",
     .answer = answer,
     .columns = {QStringLiteral("status"), QStringLiteral("lockstatus"), QStringLiteral("accstatus"),
                 QStringLiteral("soortdoc"), QStringLiteral("dagb"), QStringLiteral("bdatum"), QStringLiteral("fdatum"),
                 QStringLiteral("vdatum"), QStringLiteral("doc"), QStringLiteral("fc"), QStringLiteral("ref"),
                 QStringLiteral("gm"), QStringLiteral("dbbasis"), QStringLiteral("crbasis"), QStringLiteral("klafp"),
                 QStringLiteral("klafpcode")},
     .show = [](const QByteArray &json) -> QWidget * { return &listHistory(json); },
     .windowSize = {1250, 720}});

const bool ageingShown = ksb::bench::registerShown(
    {.window = "ageing balance",
     .answer = answer,
     .columns = {QStringLiteral("status"), QStringLiteral("kl"), QStringLiteral("naam1"), QStringLiteral("dagb"),
                 QStringLiteral("doc"), QStringLiteral("fc"), QStringLiteral("bdatum"), QStringLiteral("vdatum"),
                 QStringLiteral("dbbasis"), QStringLiteral("crbasis"), QStringLiteral("dbdoc"), QStringLiteral("crdoc"),
                 QStringLiteral("gem"), QStringLiteral("ref")},
     .show = [](const QByteArray &json) -> QWidget * { return &listAgeing(json); },
     .windowSize = {1150, 680}});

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
