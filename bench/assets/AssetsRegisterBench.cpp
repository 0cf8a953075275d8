// The investment register opened on 10,000 investments: the server's answer (the dataset
// "AFSH" in its wire form) decoded, against decoded and listed by the register window (the
// rows appended with their calculated status and booked-until texts, the grid fitted and the
// cursor on the first row). The goal is a window that opens in at most 3 times the decode
// alone. The first investment's lines are a call of their own and not part of the measure.
// Also the register as the user meets it (ShownWindow.h): from the answer to the first
// painted frame on new data at 1,000, 10,000 and 100,000 investments, against the decode
// and a bare view of the same five columns; goal 1.5.

#include "AFSMain.h"

#include "ClientVar.h"
#include "DatasetAnswers.h"
#include "Ratio.h"
#include "ShownWindow.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

using ksb::memtable::FieldType;

constexpr int kRows = 10'000;

// `variant` changes the texts, amounts and dates, so each variant is data not shown before.
QByteArray answer(int rows, int variant)
{
    return ksb::bench::queryAnswer(
        {{"bjnr", FieldType::Integer, 0},        {"volgnr", FieldType::Integer, 0},      {"bjkode", FieldType::String, 4},
         {"niv1", FieldType::String, 6},         {"niv2", FieldType::String, 6},         {"niv1oms", FieldType::String, 80},
         {"niv2oms", FieldType::String, 80},     {"oms", FieldType::String, 80},         {"datumaank", FieldType::Date, 0},
         {"bedrag", FieldType::Currency, 0},     {"restwaarde", FieldType::Currency, 0}, {"opafschrijven", FieldType::String, 1},
         {"soortinv", FieldType::Integer, 0},    {"brs_inv", FieldType::String, 6},      {"brs_afs", FieldType::String, 6},
         {"brs_kos", FieldType::String, 6},      {"brs_meer", FieldType::String, 6},     {"brs_min", FieldType::String, 6},
         {"datumstart", FieldType::Date, 0},     {"datumeinde", FieldType::Date, 0},     {"methode", FieldType::Integer, 0},
         {"duurtijd", FieldType::Integer, 0},    {"isinvaftrek1", FieldType::String, 1}, {"isinvaftrek2", FieldType::String, 1},
         {"invaftrek1", FieldType::Float, 0},    {"invaftrek2", FieldType::Float, 0},    {"comm", FieldType::String, 0},
         {"status", FieldType::Integer, 0},      {"dla", FieldType::Date, 0},            {"divv_soortdoc", FieldType::String, 1},
         {"divv_dagb", FieldType::String, 6},    {"divv_docnr", FieldType::String, 9}},
        rows, [variant](int r, const ksb::bench::SetField &set) {
            r += variant * 7919;
            const double day = 45'000 + r % 1500;
            set("bjnr", 1 + r % 5);
            set("volgnr", r + 1);
            set("bjkode", QString::number(2020 + r % 5));
            set("niv1", "2400");
            set("niv2", QStringLiteral("24%1").arg(r % 4 + 1, 2, 10, QLatin1Char('0')));
            set("niv1oms", "Meubilair en rollend materieel");
            set("niv2oms", "Informaticamateriaal");
            set("oms", QStringLiteral("Investering %1 - laptop en scherm").arg(r));
            set("datumaank", day);
            set("bedrag", 500 + (r % 997) * 13.7);
            set("restwaarde", r % 9 ? 0.0 : 100.0);
            set("opafschrijven", "J");
            set("soortinv", 0);
            for (const char *f : {"brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min"})
                set(f, "240000");
            set("datumstart", day);
            set("datumeinde", day + 1825);
            set("methode", r % 5);
            set("duurtijd", 60);
            set("isinvaftrek1", "N");
            set("isinvaftrek2", "N");
            set("invaftrek1", 0.0);
            set("invaftrek2", 0.0);
            set("comm", r % 7 ? QString() : QStringLiteral("Geleverd in twee delen"));
            set("status", r % 10 == 0 ? 1 : 0);
            set("dla", r % 3 ? day + 300 : 0.0);
            set("divv_soortdoc", "");
            set("divv_dagb", "");
            set("divv_docnr", "");
        });
}

const QByteArray &register10k()
{
    static const QByteArray json = answer(kRows, 0);
    return json;
}

// The answer decoded alone: the reference.
void decodeRegister()
{
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(register10k());
    benchmark::DoNotOptimize(sets->GetDataSet(0)->RecordCount());
}

// One register window, living as long as the application.
TAFSMainForm &registerWindow()
{
    static TAFSMainForm *window = new TAFSMainForm(nullptr);
    return *window;
}

// The answer decoded and listed by the register window, as its read does.
TAFSMainForm &listRegister(QByteArrayView json)
{
    TAFSMainForm &window = registerWindow();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    window.ToonInvesteringen(std::move(*sets->GetDataSet(QStringLiteral("QRY"))), -1);
    return window;
}

void decodeAndListRegister()
{
    benchmark::DoNotOptimize(listRegister(register10k()).CDSh.RecordCount());
}

void BM_DecodeRegister(benchmark::State &state)
{
    for (auto _ : state)
        decodeRegister();
}
BENCHMARK(BM_DecodeRegister)->Unit(benchmark::kMillisecond);

void BM_DecodeAndListRegister(benchmark::State &state)
{
    for (auto _ : state)
        decodeAndListRegister();
}
BENCHMARK(BM_DecodeAndListRegister)->Unit(benchmark::kMillisecond);

const bool registerGoal
    = ksb::bench::registerRatio({"investment register listing / decode", 3.0, decodeRegister, decodeAndListRegister});

const bool shownGoal = ksb::bench::registerShown(
    {.window = "investment register",
     .answer = answer,
     .columns = {QStringLiteral("bjkode"), QStringLiteral("niv2"), QStringLiteral("oms"), QStringLiteral("dla"),
                 QStringLiteral("status")},
     .show = [](const QByteArray &json) -> QWidget * { return &listRegister(json); },
     .windowSize = {1366, 740}});

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ksb::bench::useClientGridColours();
    ClientVar::FormatB = QStringLiteral("#,##0.00");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
