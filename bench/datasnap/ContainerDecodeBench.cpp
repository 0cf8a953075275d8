// Decoding dataset containers into memory tables, against two references parsing the
// same bytes in the same run:
//   DomParse    simdjson's DOM parser at its best: parser reused, input already padded.
//   OnDemand    simdjson's on-demand parser reading every value of the container once
//               (texts unescaped, numbers converted): the floor for any decoder that
//               reads every value. This file is compiled for the build machine's CPU so
//               that the on-demand code uses its fastest kernel.
//   Decode      TFDJSONDataSets::fromJson from the bytes, as an answer is decoded.
//   DomDecode   the DOM parse followed by the decoder over the parsed document (the
//               container decoder before the one-pass reader; still the path for texts
//               that reader leaves alone).
//
// Samples: "wide" is 100,000 rows x 12 columns (4 texts, 3 integers, 3 doubles, a
// date-time, a Boolean; about 17 MB); "text" is 50,000 rows of 6 long texts with accents,
// euro signs and escapes; "small" is 300 small datasets of 2 to 40 rows, as the opening
// of a dossier reads them.
//
// Goals on "wide": Decode at most 1.5 x DomParse; the table memory at most 1.2 x the data
// (texts as UTF-16, 8 bytes per other value); on the other samples Decode no slower than
// DomDecode.
//
// The repetitions run interleaved in random order; at the end the program prints the
// median ratios. Run on a quiet machine:
//   ksb_bench_datasnap [--benchmark_repetitions=N]

#include "MemTable.h"
#include "Ratio.h"
#include "TFDJSONDataSets.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <simdjson.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

struct Sample {
    std::string json;
    simdjson::padded_string padded;
    double dataBytes = 0; // texts as UTF-16 plus 8 bytes per other value
};

// Counts the UTF-16 units of a UTF-8 text.
double utf16Units(const std::string &s)
{
    double n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? (c >= 0xF0 ? 2 : 1) : 0;
    return n;
}

// Writes datasets in the wire form; values are given as their JSON text.
class SampleWriter {
public:
    explicit SampleWriter(Sample &s)
        : s_(s)
    {
        s_.json += '{';
    }
    void beginDataset(
        const std::string &name, const std::vector<std::pair<std::string, int>> &columns)
    {
        if (datasets_++)
            s_.json += ',';
        s_.json += '"' + name + "\":{\"table\":[";
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c)
                s_.json += ',';
            s_.json += "[\"" + columns[c].first + "\"," + std::to_string(columns[c].second) + ","
                + std::to_string(c) + ",0,0,40,0,0,true,false,0,false,false]";
        }
        s_.json += ']';
    }
    // A column of texts: `make(r)` gives the text (UTF-8) and its JSON form.
    template <typename Make> void texts(const char *name, int rows, Make make)
    {
        open(name);
        for (int r = 0; r < rows; ++r) {
            if (r)
                s_.json += ',';
            const auto [text, json] = make(r);
            s_.json += '"' + json + '"';
            s_.dataBytes += 2 * utf16Units(text);
        }
        s_.json += ']';
    }
    // A column of other values: `make(r)` gives the JSON text.
    template <typename Make> void values(const char *name, int rows, Make make)
    {
        open(name);
        for (int r = 0; r < rows; ++r) {
            if (r)
                s_.json += ',';
            s_.json += make(r);
            s_.dataBytes += 8;
        }
        s_.json += ']';
    }
    void endDataset() { s_.json += '}'; }
    void finish()
    {
        s_.json += '}';
        s_.padded = simdjson::padded_string(s_.json);
    }

private:
    void open(const char *name) { s_.json += std::string(",\"") + name + "\":["; }
    Sample &s_;
    int datasets_ = 0;
};

std::pair<std::string, std::string> plain(std::string s)
{
    return { s, s };
}

std::string format(const char *fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string dateTime(int r)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "\"2026-%02d-%02d %02d:%02d:00.000\"", 1 + r % 12, 1 + r % 28,
        r % 24, r % 60);
    return buf;
}

const Sample &wideSample()
{
    static const Sample s = [] {
        Sample out;
        constexpr int rows = 100'000;
        out.json.reserve(20 << 20);
        SampleWriter w(out);
        w.beginDataset("BOEKINGEN",
            { { "OMS", 26 }, { "REKENING", 26 }, { "KLNR", 26 }, { "DAGB", 26 }, { "VOLGNR", 6 },
                { "BJNR", 6 }, { "LYNNR", 6 }, { "BEDRAG", 7 }, { "BTW", 7 }, { "KOERS", 7 },
                { "DATUM", 11 }, { "AFGEPUNT", 4 } });
        w.texts("OMS", rows, [](int r) {
            return plain("Factuur " + std::to_string(100000 + r)
                + " levering van goederen en diensten, periode " + std::to_string(1 + r % 12));
        });
        w.texts("REKENING", rows,
            [](int r) { return plain(std::to_string(400000 + r % 977) + " Handelsdebiteuren"); });
        w.texts("KLNR", rows, [](int r) {
            return plain(
                std::string("K").append(std::to_string(10000 + r % 5003)).append(" Klant bv"));
        });
        w.texts("DAGB", rows, [](int r) { return plain(r % 2 ? "V1" : "A1"); });
        w.values("VOLGNR", rows, [](int r) { return std::to_string(r + 1); });
        w.values("BJNR", rows, [](int r) { return std::to_string(2020 + r % 7); });
        w.values("LYNNR", rows, [](int r) { return std::to_string(r % 40); });
        w.values(
            "BEDRAG", rows, [](int r) { return format("%.2f", (r * 37 % 100000) / 100.0 - 250); });
        w.values("BTW", rows, [](int r) { return format("%.2f", (r * 13 % 20000) / 100.0); });
        w.values("KOERS", rows, [](int r) { return std::string(r % 10 ? "1" : "1.0825"); });
        w.values("DATUM", rows, dateTime);
        w.values("AFGEPUNT", rows, [](int r) { return std::string(r % 3 ? "false" : "true"); });
        w.endDataset();
        w.finish();
        return out;
    }();
    return s;
}

const Sample &textSample()
{
    static const Sample s = [] {
        Sample out;
        constexpr int rows = 50'000;
        SampleWriter w(out);
        w.beginDataset("NOTITIES",
            { { "ONDERWERP", 26 }, { "TEKST", 26 }, { "ADRES", 26 }, { "OPMERKING", 26 },
                { "CONTACT", 26 }, { "MEMO", 26 } });
        const char *const names[] = { "Brasserie Ré", "Café De Zwaan", "Drukkerij Hélène",
            "Garage Peeters & Zonen", "Bakkerij Janssens" };
        w.texts("ONDERWERP", rows, [&](int r) {
            return plain(
                std::string("Aanmaning ") + names[r % 5] + " — factuur " + std::to_string(r));
        });
        w.texts("TEKST", rows, [](int r) {
            const std::string t = "Geachte klant, volgens onze boeken staat een bedrag van € "
                + std::to_string(100 + r % 900) + ",50 open sinds de vervaldag.";
            // Every fifth memo has two lines and a quoted word, as typed by users.
            if (r % 5)
                return std::pair { t, t };
            return std::pair { t + "\n\"Dringend\"", t + "\\n\\\"Dringend\\\"" };
        });
        w.texts("ADRES", rows, [](int r) {
            return plain("Grote Markt " + std::to_string(1 + r % 120) + ", 9000 Gent, België");
        });
        w.texts("OPMERKING", rows, [](int r) {
            return plain(r % 3 ? "Geen opmerkingen." : "Betaling in twee schijven afgesproken.");
        });
        w.texts("CONTACT", rows, [&](int r) {
            return plain(std::string(names[(r + 2) % 5]) + " <boekhouding" + std::to_string(r % 97)
                + "@voorbeeld.be>");
        });
        w.texts("MEMO", rows, [](int r) {
            return plain(
                "Dossier " + std::to_string(r) + ": zie bijlage, €/maand volgens contract.");
        });
        w.endDataset();
        w.finish();
        return out;
    }();
    return s;
}

const Sample &smallSample()
{
    static const Sample s = [] {
        Sample out;
        SampleWriter w(out);
        for (int d = 0; d < 300; ++d) {
            const int rows = 2 + d * 13 % 39;
            w.beginDataset("PAR" + std::to_string(d),
                { { "KODE", 26 }, { "OMS", 26 }, { "NR", 6 }, { "BEDRAG", 7 }, { "ACTIEF", 4 },
                    { "GEWIJZIGD", 11 } });
            w.texts("KODE", rows,
                [&](int r) { return plain(std::string("K").append(std::to_string(d * 100 + r))); });
            w.texts("OMS", rows, [&](int r) {
                return plain("Parameter " + std::to_string(r) + " van tabel " + std::to_string(d));
            });
            w.values("NR", rows, [](int r) { return std::to_string(r + 1); });
            w.values("BEDRAG", rows, [](int r) { return format("%.2f", r * 12.5); });
            w.values("ACTIEF", rows, [](int r) { return std::string(r % 2 ? "true" : "false"); });
            w.values("GEWIJZIGD", rows, dateTime);
            w.endDataset();
        }
        w.finish();
        return out;
    }();
    return s;
}

const Sample &sampleOf(int which)
{
    switch (which) {
    case 0:
        return wideSample();
    case 1:
        return textSample();
    default:
        return smallSample();
    }
}

const char *const kSampleNames[] = { "wide", "text", "small" };

void BM_DomParse(benchmark::State &state)
{
    const Sample &s = sampleOf(int(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(s.padded).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetLabel(kSampleNames[state.range(0)]);
}

// Reads every value of a dataset object once.
size_t touchDataset(simdjson::ondemand::object dataset)
{
    size_t sum = 0;
    for (auto member : dataset) {
        for (auto value : member.value().get_array()) {
            switch (value.type()) {
            case simdjson::ondemand::json_type::array: // a column description
                for (auto part : value.get_array())
                    sum += part.raw_json_token().value().size();
                break;
            case simdjson::ondemand::json_type::string:
                sum += value.get_string().value().size();
                break;
            case simdjson::ondemand::json_type::number:
                sum += value.get_number_type().value()
                        == simdjson::ondemand::number_type::floating_point_number
                    ? size_t(value.get_double().value())
                    : size_t(value.get_int64().value());
                break;
            case simdjson::ondemand::json_type::boolean:
                sum += value.get_bool().value();
                break;
            default:
                sum += value.is_null().value();
                break;
            }
        }
    }
    return sum;
}

void BM_OnDemand(benchmark::State &state)
{
    const Sample &s = sampleOf(int(state.range(0)));
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        try {
            auto doc = parser.iterate(s.padded);
            size_t sum = 0;
            for (auto member : doc.get_object())
                sum += touchDataset(member.value().get_object());
            benchmark::DoNotOptimize(sum);
        } catch (const simdjson::simdjson_error &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetLabel(kSampleNames[state.range(0)]);
}

double peakResidentMiB()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

void BM_Decode(benchmark::State &state)
{
    const Sample &s = sampleOf(int(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(
            QByteArrayView(s.json.data(), qsizetype(s.json.size())));
        held = 0;
        for (int i = 0; i < sets->Count(); ++i)
            held += double(sets->GetDataSet(i)->bytesHeld());
        benchmark::DoNotOptimize(sets);
    }
    state.counters["heldToData"] = held / s.dataBytes;
    state.counters["peakRssMiB"] = peakResidentMiB();
    state.SetLabel(kSampleNames[state.range(0)]);
}

void BM_DomDecode(benchmark::State &state)
{
    const Sample &s = sampleOf(int(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(s.json.data(), s.json.size()).get(root)) {
            state.SkipWithError("parse failed");
            break;
        }
        auto sets = ksb::datasnap::TFDJSONDataSets::fromValue(root);
        benchmark::DoNotOptimize(sets);
    }
    state.SetLabel(kSampleNames[state.range(0)]);
}

#define SAMPLES ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_DomParse) SAMPLES;
BENCHMARK(BM_OnDemand) SAMPLES;
BENCHMARK(BM_Decode) SAMPLES;
BENCHMARK(BM_DomDecode) SAMPLES;

// The goal on "wide" in turns: the decode against simdjson's DOM parse at its best.
const bool decodeGoal = ksb::bench::registerRatio({"wide decode / DOM parse", 1.5,
    [] {
        static simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(sampleOf(0).padded).get(root))
            std::abort();
        benchmark::DoNotOptimize(root);
    },
    [] {
        const Sample &s = sampleOf(0);
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(QByteArrayView(s.json.data(), qsizetype(s.json.size())));
        benchmark::DoNotOptimize(sets);
    }});

// Keeps the console output and collects the medians for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    { }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.aggregate_name != "median")
                continue;
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            medians[name] = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_Decode") {
                const auto held = r.counters.find("heldToData");
                if (held != r.counters.end())
                    memory[r.run_name.args] = held->second;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nMedians of interleaved repetitions:\n");
        for (int which = 0; which < 3; ++which) {
            const std::string arg = std::to_string(which);
            auto get = [&](const char *f) {
                const auto it = medians.find(std::string(f) + "/" + arg);
                return it == medians.end() ? 0.0 : it->second;
            };
            const double decode = get("BM_Decode");
            if (decode <= 0)
                continue;
            std::printf("  %-6s decode %.2f ms | / DOM parse %.2f | / on-demand floor %.2f | "
                        "/ DOM decode %.2f | table memory / data %.3f\n",
                kSampleNames[which], decode, decode / get("BM_DomParse"),
                decode / get("BM_OnDemand"), decode / get("BM_DomDecode"), memory[arg]);
        }
    }
    std::map<std::string, double> medians;
    std::map<std::string, double> memory;
};

} // namespace

int main(int argc, char **argv)
{
    // Interleaved repetitions by default; the command line may override them.
    std::vector<char *> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=15";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, { reps.data(), interleave.data(), aggregates.data() });
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    for (int i = 0; i < 3; ++i)
        sampleOf(i); // built before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
