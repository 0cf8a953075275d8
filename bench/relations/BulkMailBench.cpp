// Bulk e-mail over 20,000 relations: the server's answer (the dataset "EMAIL" in its
// wire form) decoded, against decoded and filed as addresses to mail by the window
// (validity, duplicates, rejected lines, both lists shown). The goal is filing in at most
// 2 times the decode alone. Also the window as the user meets it (ShownWindow.h): from the
// answer to the first painted frame on new addresses at 1,000, 10,000 and 100,000
// relations, against the decode and a bare view of the three columns; goal 1.5.

#include "DOS1060.h"

#include "MemTable.h"
#include "Ratio.h"
#include "ShownWindow.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

namespace {

constexpr int kRows = 20'000;

// `variant` changes the names and addresses, so each variant is data not shown before.
std::string answer(int rows, int variant)
{
        std::string j = R"({"EMAIL":{"table":[["KLNR",26,0,0,0,10,0,0,true,false,0,false,false],)"
                        R"(["naam1",26,1,0,0,60,0,0,true,false,0,false,false],)"
                        R"(["emailadres",26,2,0,0,255,0,0,true,false,0,false,false]])";
        const auto column = [&j, rows, variant](const char *name, auto value) {
            j += std::string(",\"") + name + "\":[";
            for (int r = 0; r < rows; ++r) {
                if (r)
                    j += ',';
                j += '"' + value(r + variant * 7919) + '"';
            }
            j += ']';
        };
        column("KLNR", [](int r) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%06d/000", r + 1);
            return std::string(buf);
        });
        column("naam1", [](int r) { return "Handelszaak nummer " + std::to_string(r) + " bv"; });
        // Most valid, some missing, some invalid, some twice.
        column("emailadres", [](int r) {
            if (r % 97 == 0)
                return std::string();
            if (r % 89 == 0)
                return "info(at)zaak" + std::to_string(r);
            return "info@zaak" + std::to_string(r % 19'000) + ".be";
        });
        j += "}}";
        return j;
}

const std::string &answer()
{
    static const std::string json = answer(kRows, 0);
    return json;
}

// The answer decoded alone: the reference.
void decodeEmailList()
{
    const std::string &json = answer();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    benchmark::DoNotOptimize(sets->GetDataSet(0)->RecordCount());
}

TDOS1060Form &bulkMailWindow()
{
    static TDOS1060Form *window = new TDOS1060Form(nullptr); // lives as long as the application
    return *window;
}

// Decoded and filed by the window, as the user loads the list again.
void fileEmailList(QByteArrayView json)
{
    TDOS1060Form &window = bulkMailWindow();
    // As the window reads a selection: its previous list is closed before the server is asked.
    window.CDSemail.Close();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    window.FileAddressList(std::move(*sets->GetDataSet(QStringLiteral("EMAIL"))));
    benchmark::DoNotOptimize(window.SLemail.size());
}

void decodeAndFileEmailList()
{
    const std::string &json = answer();
    fileEmailList(QByteArrayView(json.data(), qsizetype(json.size())));
}

void BM_DecodeEmailList(benchmark::State &state)
{
    for (auto _ : state)
        decodeEmailList();
}
BENCHMARK(BM_DecodeEmailList)->Unit(benchmark::kMillisecond);

void BM_DecodeAndFileEmailList(benchmark::State &state)
{
    for (auto _ : state)
        decodeAndFileEmailList();
}
BENCHMARK(BM_DecodeAndFileEmailList)->Unit(benchmark::kMillisecond);

const bool filingGoal
    = ksb::bench::registerRatio({"bulk e-mail filing / decode", 2.0, decodeEmailList, decodeAndFileEmailList});

const bool shownGoal = ksb::bench::registerShown(
    {.window = "bulk e-mail",
     .answer = [](int rows, int variant) { return QByteArray::fromStdString(answer(rows, variant)); },
     .dataset = QStringLiteral("EMAIL"),
     .columns = {QStringLiteral("KLNR"), QStringLiteral("naam1"), QStringLiteral("emailadres")},
     .show = [](const QByteArray &json) -> QWidget * {
         fileEmailList(json);
         return &bulkMailWindow();
     },
     .windowSize = {900, 620}});

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ksb::bench::useClientGridColours();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
