// Decoding a dataset container of 100,000 rows x 12 columns (4 texts, 3 integers,
// 3 doubles, a date-time, a Boolean; about 17 MB of JSON) into a memory table, against
// the reference of simdjson's DOM parser alone parsing the same bytes. The goal is a
// median decode time of at most 2.5 times the reference.
//
// Also reported as counters: the bytes the decoded table holds against the data held as
// UTF-16 text plus 8-byte numbers (goal: at most 1.5 times), and the peak resident size.

#include "TFDJSONDataSets.h"

#include "MemTable.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kRows = 100'000;

struct Sample {
    std::string json;
    double dataBytes = 0; // texts as UTF-16 plus 8 bytes per other value
};

const Sample &sample()
{
    static const Sample s = [] {
        Sample out;
        std::string &j = out.json;
        j.reserve(20 << 20);
        j += R"({"BOEKINGEN":{"table":[)";
        const char *cols[][2] = {{"OMS", "26"},    {"REKENING", "26"}, {"KLNR", "26"},  {"DAGB", "26"},
                                 {"VOLGNR", "6"},  {"BJNR", "6"},      {"LYNNR", "6"},  {"BEDRAG", "7"},
                                 {"BTW", "7"},     {"KOERS", "7"},     {"DATUM", "11"}, {"AFGEPUNT", "4"}};
        for (int c = 0; c < 12; ++c) {
            if (c)
                j += ',';
            j += std::string("[\"") + cols[c][0] + "\"," + cols[c][1] + "," + std::to_string(c)
                + ",0,0,40,0,0,true,false,0,false,false]";
        }
        j += ']';
        char buf[64];
        auto textColumn = [&](const char *name, auto make) {
            j += std::string(",\"") + name + "\":[";
            for (int r = 0; r < kRows; ++r) {
                if (r)
                    j += ',';
                const std::string v = make(r);
                j += '"';
                j += v;
                j += '"';
                out.dataBytes += 2.0 * double(v.size());
            }
            j += ']';
        };
        auto numberColumn = [&](const char *name, auto make) {
            j += std::string(",\"") + name + "\":[";
            for (int r = 0; r < kRows; ++r) {
                if (r)
                    j += ',';
                j += make(r);
                out.dataBytes += 8;
            }
            j += ']';
        };
        textColumn("OMS", [&](int r) {
            return "Factuur " + std::to_string(100000 + r) + " levering van goederen en diensten, periode "
                + std::to_string(1 + r % 12);
        });
        textColumn("REKENING", [&](int r) { return std::to_string(400000 + r % 977) + " Handelsdebiteuren"; });
        textColumn("KLNR", [&](int r) { return std::string("K").append(std::to_string(10000 + r % 5003)).append(" Klant bv"); });
        textColumn("DAGB", [&](int r) { return std::string(r % 2 ? "V1" : "A1"); });
        numberColumn("VOLGNR", [&](int r) { return std::to_string(r + 1); });
        numberColumn("BJNR", [&](int r) { return std::to_string(2020 + r % 7); });
        numberColumn("LYNNR", [&](int r) { return std::to_string(r % 40); });
        numberColumn("BEDRAG", [&](int r) {
            std::snprintf(buf, sizeof buf, "%.2f", (r * 37 % 100000) / 100.0 - 250);
            return std::string(buf);
        });
        numberColumn("BTW", [&](int r) {
            std::snprintf(buf, sizeof buf, "%.2f", (r * 13 % 20000) / 100.0);
            return std::string(buf);
        });
        numberColumn("KOERS", [&](int r) { return std::string(r % 10 ? "1" : "1.0825"); });
        numberColumn("DATUM", [&](int r) {
            std::snprintf(buf, sizeof buf, "\"2026-%02d-%02d %02d:%02d:00.000\"", 1 + r % 12, 1 + r % 28, r % 24,
                          r % 60);
            return std::string(buf);
        });
        numberColumn("AFGEPUNT", [&](int r) { return std::string(r % 3 ? "false" : "true"); });
        j += "}}";
        return out;
    }();
    return s;
}

double peakResidentMiB()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

void BM_ReferenceDomParse(benchmark::State &state)
{
    const Sample &s = sample();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(s.json.data(), s.json.size()).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.counters["MB"] = double(s.json.size()) / 1e6;
}
BENCHMARK(BM_ReferenceDomParse)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_DecodeParsed(benchmark::State &state)
{
    const Sample &s = sample();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(s.json.data(), s.json.size()).get(root))
        state.SkipWithError("parse failed");
    for (auto _ : state) {
        auto sets = ksb::datasnap::TFDJSONDataSets::fromValue(root);
        benchmark::DoNotOptimize(sets);
    }
}
BENCHMARK(BM_DecodeParsed)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ContainerDecode(benchmark::State &state)
{
    const Sample &s = sample();
    double held = 0;
    for (auto _ : state) {
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(
            QByteArrayView(s.json.data(), qsizetype(s.json.size())));
        held = double(sets->GetDataSet(0)->bytesHeld());
        benchmark::DoNotOptimize(sets);
    }
    state.counters["heldToData"] = held / s.dataBytes;
    state.counters["peakRssMiB"] = peakResidentMiB();
}
BENCHMARK(BM_ContainerDecode)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
