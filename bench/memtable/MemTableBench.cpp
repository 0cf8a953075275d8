// In-memory table benchmarks.
//
// Decode: a container with one dataset of 100,000 rows x 12 columns (4 texts, 3
// integers, 3 doubles, a date-time, a Boolean; about 18 MB of JSON) decoded into a
// table. Reference: simdjson's DOM parser parsing the same bytes (goal: median decode
// time at most 2.5 times the reference); Qt's JSON parser for comparison.
// Counters of the decode: the bytes the table's buffers hold against the data held as
// UTF-16 text plus 8-byte numbers (goal: at most 1.5), and the process's peak resident
// memory.
//
// Grid read: the table model read as a grid reads it, 40 consecutive rows x 12 columns
// of display text at a random scroll position, on 1,000 and on 1,000,000 rows (goal: the
// same median cost within 20%).
//
// On a shared machine compare medians of interleaved runs:
//   ksb_bench_memtable --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true

#include "TableJson.h"
#include "TableModel.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QJsonDocument>
#include <random>
#include <simdjson.h>
#include <string>
#include <sys/resource.h>

using namespace ksb::memtable;

namespace {

constexpr int kDecodeRows = 100'000;

struct Column {
    const char *name;
    int dbx;
};
const Column kColumns[12] = { { "OMS", 26 }, { "NAAM", 26 }, { "REKENING", 26 }, { "DAGB", 26 },
    { "VOLGNR", 6 }, { "BJNR", 6 }, { "LYNNR", 6 }, { "BEDRAG", 7 }, { "BTW", 7 }, { "KOERS", 7 },
    { "DATUM", 11 }, { "AFGEPUNT", 4 } };

const char *const kNames[] = { "Brouwerij Het Anker, Mechelen", "Bakkerij Janssens & Zonen, Gent",
    "Garage Peeters, Hasselt", "Café De Zwaan, Brugge", "Boekhandel Smet, Leuven",
    "Elektro Maes, Antwerpen", "Schrijnwerkerij Claes, Aalst" };

std::string text(int col, int r)
{
    switch (col) {
    case 0:
        return "Factuur " + std::to_string(2024000000 + r) + " levering en plaatsing, periode "
            + std::to_string(r % 12 + 1) + "/2024";
    case 1:
        return kNames[r % 7];
    case 2:
        return std::to_string(400000 + r % 977);
    default:
        return r % 3 ? "VK1" : "AK01";
    }
}

struct Sample {
    std::string json;
    double dataBytes = 0; // texts as UTF-16 plus 8 bytes per other value
};

// Counts the UTF-16 units of a UTF-8 text.
size_t utf16Units(const std::string &s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? ((c >= 0xF0) ? 2 : 1) : 0;
    return n;
}

const Sample &sample()
{
    static const Sample s = [] {
        Sample out;
        std::string &j = out.json;
        j.reserve(20u << 20);
        j += R"({"BOEKINGEN":{"table":[)";
        for (int c = 0; c < 12; ++c) {
            j += c ? ",[\"" : "[\"";
            j += kColumns[c].name;
            j += "\"," + std::to_string(kColumns[c].dbx) + "," + std::to_string(c) + ",0,0,"
                + (kColumns[c].dbx == 26 ? "60" : "0") + ",0,0,true,false,0,false,false]";
        }
        j += ']';
        char buf[64];
        for (int c = 0; c < 12; ++c) {
            j += ",\"";
            j += kColumns[c].name;
            j += "\":[";
            for (int r = 0; r < kDecodeRows; ++r) {
                if (r)
                    j += ',';
                if (c < 4) {
                    const std::string t = text(c, r);
                    j += '"' + t + '"';
                    out.dataBytes += 2.0 * double(utf16Units(t));
                    continue;
                }
                out.dataBytes += 8;
                switch (c) {
                case 4:
                    j += std::to_string(r + 1);
                    break;
                case 5:
                    j += std::to_string(2020 + r % 7);
                    break;
                case 6:
                    j += std::to_string(r % 40 + 1);
                    break;
                case 7:
                    std::snprintf(buf, sizeof buf, "%.2f", (r * 37 % 100000) / 100.0 - 250);
                    j += buf;
                    break;
                case 8:
                    std::snprintf(buf, sizeof buf, "%.2f", (r * 37 % 100000) / 100.0 * 0.21);
                    j += buf;
                    break;
                case 9:
                    j += r % 5 ? "1" : "1.0825";
                    break;
                case 10:
                    std::snprintf(buf, sizeof buf, "\"2024-%02d-%02d %02d:%02d:%02d.000\"",
                        r % 12 + 1, r % 28 + 1, r % 24, r % 60, r % 59);
                    j += buf;
                    break;
                default:
                    j += r % 2 ? "true" : "false";
                    break;
                }
            }
            j += ']';
        }
        j += "}}";
        return out;
    }();
    return s;
}

double peakResidentMB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_SimdjsonDomParse(benchmark::State &state)
{
    const std::string &j = sample().json;
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(j).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(j.size()));
    state.counters["json_MB"] = double(j.size()) / 1e6;
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtJsonParse(benchmark::State &state)
{
    const QByteArray j = QByteArray::fromStdString(sample().json);
    for (auto _ : state) {
        QJsonDocument d = QJsonDocument::fromJson(j);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_QtJsonParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The container walk as the dataset container codec does it: parse once, then one
// table per named member.
void BM_DecodeContainer(benchmark::State &state)
{
    const std::string &j = sample().json;
    simdjson::dom::parser parser;
    qint64 held = 0;
    int rows = 0;
    for (auto _ : state) {
        simdjson::dom::element root;
        simdjson::dom::object container;
        if (parser.parse(j).get(root) || root.get_object().get(container)) {
            state.SkipWithError("parse failed");
            break;
        }
        for (auto member : container) {
            TFDMemTable table;
            readTableJson(member.value, table);
            held = table.bytesHeld();
            rows = table.RecordCount();
            benchmark::DoNotOptimize(table);
        }
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(j.size()));
    state.counters["rows"] = rows;
    state.counters["table_MB"] = double(held) / 1e6;
    state.counters["data_MB"] = sample().dataBytes / 1e6;
    state.counters["held_per_data"] = double(held) / sample().dataBytes;
    state.counters["peak_rss_MB"] = peakResidentMB();
}
BENCHMARK(BM_DecodeContainer)->Unit(benchmark::kMillisecond)->UseRealTime();

// A table of n rows with the 12 columns of the decode sample, filled through the bulk
// interface.
std::unique_ptr<TFDMemTable> gridTable(int n)
{
    auto t = std::make_unique<TFDMemTable>();
    const FieldType types[12]
        = { FieldType::String, FieldType::String, FieldType::String, FieldType::String,
              FieldType::Integer, FieldType::Integer, FieldType::Integer, FieldType::Float,
              FieldType::Float, FieldType::Float, FieldType::DateTime, FieldType::Boolean };
    for (int c = 0; c < 12; ++c)
        t->addDataField(kColumns[c].name, types[c], c < 4 ? 60 : 0);
    for (int r = 0; r < n; ++r) {
        const int row = t->appendRawRow();
        for (int c = 0; c < 4; ++c)
            t->setRawString(row, c, QString::fromStdString(text(c, r)));
        t->setRawInteger(row, 4, r + 1);
        t->setRawInteger(row, 5, 2020 + r % 7);
        t->setRawInteger(row, 6, r % 40 + 1);
        t->setRawDouble(row, 7, (r * 37 % 100000) / 100.0 - 250);
        t->setRawDouble(row, 8, (r * 37 % 100000) / 100.0 * 0.21);
        t->setRawDouble(row, 9, r % 5 ? 1 : 1.0825);
        t->setRawDouble(row, 10, 45292 + r % 366 + (r % 24) / 24.0);
        t->setRawBoolean(row, 11, r % 2);
    }
    t->endBulkLoad();
    return t;
}

void BM_GridRead(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto table = gridTable(n);
    QList<TableColumn> cols;
    for (int c = 0; c < 12; ++c) {
        TableColumn col;
        col.field = kColumns[c].name;
        if (c >= 7 && c <= 9)
            col.format = QStringLiteral("#,##0.00");
        else if (c == 10)
            col.format = QStringLiteral("dd/mm/yyyy hh:nn");
        cols.append(col);
    }
    TableModel model(table.get(), cols);
    std::mt19937 rng(42);
    for (auto _ : state) {
        const int top = int(rng() % quint32(n - 40));
        qsizetype chars = 0;
        for (int r = top; r < top + 40; ++r)
            for (int c = 0; c < 12; ++c)
                chars += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["rows"] = n;
}
BENCHMARK(BM_GridRead)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
