// "Alle Adressen ophalen" over 20,000 relations: the list answer of the server (the
// dataset "DOSADR" in its wire form) decoded, against decoded and filled into the
// relation list with its calculated name. The goal is a fill of at most 3 times the
// decode alone.

#include "RelationListModel.h"

#include "MemTable.h"
#include "Ratio.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <string>

namespace {

constexpr int kRows = 20'000;

const std::string &answer()
{
    static const std::string json = [] {
        std::string j = R"({"DOSADR":{"table":[)";
        const char *cols[][2] = {{"KL", "26"},       {"KLNR", "26"},  {"NAAM1", "26"},  {"VOORNAAM", "26"},
                                 {"AANS1", "6"},     {"CONTACTID", "6"}, {"DOSLOCKED", "26"}, {"SALDO", "7"},
                                 {"kverz", "26"},    {"limiet", "7"}, {"gem", "26"}};
        for (int c = 0; c < 11; ++c) {
            if (c)
                j += ',';
            j += std::string("[\"") + cols[c][0] + "\"," + cols[c][1] + "," + std::to_string(c)
                 + ",0,0,40,0,0,true,false,0,false,false]";
        }
        j += ']';
        const auto column = [&j](const char *name, auto value) {
            j += std::string(",\"") + name + "\":[";
            for (int r = 0; r < kRows; ++r) {
                if (r)
                    j += ',';
                j += value(r);
            }
            j += ']';
        };
        const auto quoted = [](std::string s) { return '"' + s + '"'; };
        column("KL", [&](int r) { return quoted(r % 3 ? "K" : "L"); });
        column("KLNR", [&](int r) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%06d/000", r + 1);
            return quoted(buf);
        });
        column("NAAM1", [&](int r) { return quoted("Handelszaak nummer " + std::to_string(r) + " bv"); });
        column("VOORNAAM", [&](int r) { return quoted(r % 7 ? "" : "Jan"); });
        column("AANS1", [](int r) { return std::to_string(r % 3); });
        column("CONTACTID", [](int) { return std::string("0"); });
        column("DOSLOCKED", [&](int) { return quoted("N"); });
        column("SALDO", [](int r) { return std::to_string((r % 1000) * 1.25); });
        column("kverz", [&](int) { return quoted("N"); });
        column("limiet", [](int r) { return std::to_string(r % 5 * 1000); });
        column("gem", [&](int r) { return quoted(r % 2 ? "Gent" : "Antwerpen"); });
        j += "}}";
        return j;
    }();
    return json;
}

// The list read decoded alone: the reference.
void decodeList()
{
    const std::string &json = answer();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    benchmark::DoNotOptimize(sets->GetDataSet(0)->RecordCount());
}

// Decoded and filled into the window's list, which is filled again at every load.
void decodeAndFillList()
{
    static ksb::memtable::TFDMemTable list;
    static const auto salutation = [](int nr) { return nr == 1 ? QStringLiteral("De heer") : QString(); };
    const std::string &json = answer();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    ksb::relations::FillRelationList(list, *sets->GetDataSet(QStringLiteral("DOSADR")), salutation, true);
    benchmark::DoNotOptimize(list.RecordCount());
}

void BM_DecodeList(benchmark::State &state)
{
    for (auto _ : state)
        decodeList();
}
BENCHMARK(BM_DecodeList)->Unit(benchmark::kMillisecond);

void BM_DecodeAndFillList(benchmark::State &state)
{
    for (auto _ : state)
        decodeAndFillList();
}
BENCHMARK(BM_DecodeAndFillList)->Unit(benchmark::kMillisecond);

const bool fillGoal = ksb::bench::registerRatio({"relation list fill / decode", 3.0, decodeList, decodeAndFillList});

} // namespace

BENCHMARK_MAIN();
