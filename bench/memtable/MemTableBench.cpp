// In-memory table benchmarks. (Decoding against simdjson's parsers: bench/datasnap.)
//
// Grid opening: a 100,000-row answer (12 columns: 4 texts, 3 integers, 3 doubles, a
// date-time, a Boolean; about 18 MB of JSON) decoded into the table a grid shows, the
// model reset and the first screen painted offscreen by the event loop into the window,
// as the user gets it, against the decode alone into the same table (goal: median at
// most 1.2 times the decode), and the painting of one screen alone. The grid is a
// QTableView styled as the windows style theirs, 1280 x 800. All run interleaved; the
// program prints the ratio of the medians. To look at the screen the window shows, set
// KSB_BENCH_GRID_PNG to a file name.
//
// The same in turns within one benchmark: each iteration decodes the answer into a
// table no grid shows and then opens it in the grid, and the medians of the two times
// give the ratio with both measured under the same conditions.
//
// Grid read: the table model read as a grid reads it, 40 consecutive rows x 12 columns
// of display text at a random scroll position, on 1,000 and on 1,000,000 rows (goal: the
// same median cost within 20%).
//
// Grid shown and painted (ShownWindow.h): the answer of 1,000, 10,000 and 100,000 rows, new
// data every round, decoded into the grid's table and the grid's next frame painted, against
// the decode and a bare view of the same twelve columns; goal 1.5.
//
// On a shared machine compare medians of interleaved runs (the default here):
//   ksb_bench_memtable [--benchmark_repetitions=N]

#include "GridStyle.h"
#include "Ratio.h"
#include "ShownWindow.h"
#include "TableJson.h"
#include "TableModel.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <map>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <random>
#include <string>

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
    std::string json; // one dataset in the wire "table" form
};

// `rows` rows; `variant` changes every value, so each variant is data not shown before.
Sample makeSample(int rows, int variant)
{
        Sample out;
        std::string &j = out.json;
        j.reserve(size_t(rows) * 200 + 4096);
        j += R"({"table":[)";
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
            for (int row = 0; row < rows; ++row) {
                if (row)
                    j += ',';
                const int r = row + variant * 7919;
                if (c < 4) {
                    const std::string t = text(c, r);
                    j += '"' + t + '"';
                    continue;
                }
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
        j += "}";
        return out;
}

const Sample &sample()
{
    static const Sample s = makeSample(kDecodeRows, 0);
    return s;
}

QList<TableColumn> gridColumns()
{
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
    return cols;
}

void BM_DecodeAlone(benchmark::State &state)
{
    const std::string &j = sample().json;
    const QByteArrayView json(j.data(), qsizetype(j.size()));
    TFDMemTable table;
    for (auto _ : state) {
        readTableJson(json, table);
        benchmark::DoNotOptimize(table.RecordCount());
    }
    state.counters["rows"] = table.RecordCount();
}
BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the paints of the grid's cells.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The grid of a window showing a table, as the windows style it.
struct Grid {
    TFDMemTable table;
    TableModel model { &table, gridColumns() };
    QTableView view;
    PaintCounter counter;
    Grid()
    {
        ksb::bench::useClientGridColours();
        view.setModel(&model);
        StyleDataGrid(&view, 0);
        view.resize(1280, 800);
        view.viewport()->installEventFilter(&counter);
        view.show(); // paints the empty grid
        QCoreApplication::processEvents();
    }
    // Runs the event loop as the application does until the window has painted what
    // changed since the last paint: the grid lays out what the model announced and
    // paints its screen (cells, headers, scroll bars) into the window, once.
    void shown()
    {
        const int before = counter.paints;
        for (int turns = 0; counter.paints == before; ++turns) {
            if (turns == 1000) {
                std::fprintf(stderr, "the grid did not paint\n");
                std::abort();
            }
            QCoreApplication::processEvents();
        }
    }
    // The screen as the window shows it.
    QPixmap screen() { return view.screen()->grabWindow(view.winId()); }
};

// The answer arrives, the table loads it, the model resets and the grid paints its
// first screen into the window.
void BM_OpenInGrid(benchmark::State &state)
{
    const std::string &j = sample().json;
    const QByteArrayView json(j.data(), qsizetype(j.size()));
    Grid grid;
    // Where the time goes: the decode with the model reset it sets off, then the layout
    // and the paint, each as a mean per opening.
    using Clock = std::chrono::steady_clock;
    Clock::duration load {}, paint {};
    for (auto _ : state) {
        const auto start = Clock::now();
        readTableJson(json, grid.table);
        const auto loaded = Clock::now();
        grid.shown();
        load += loaded - start;
        paint += Clock::now() - loaded;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["load_ms"] = ms(load);
    state.counters["paint_ms"] = ms(paint);
    state.counters["rows"] = grid.model.rowCount();
}
BENCHMARK(BM_OpenInGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// The opening against the decode alone, timed in turns within each iteration: the same
// answer decoded into a table no grid shows, then opened in the grid, so that both meet
// the same state of the machine and of the process's memory. Prints the medians of the
// two times over the iterations and their ratio (goal: at most 1.2).
void BM_OpenAgainstDecode(benchmark::State &state)
{
    const std::string &j = sample().json;
    const QByteArrayView json(j.data(), qsizetype(j.size()));
    Grid grid;
    TFDMemTable alone;
    using Clock = std::chrono::steady_clock;
    std::vector<double> decodes, openings, loads, grids;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        readTableJson(json, alone);
        const auto decoded = Clock::now();
        readTableJson(json, grid.table);
        const auto loaded = Clock::now();
        grid.shown();
        const auto opened = Clock::now();
        decodes.push_back(ms(decoded - start));
        loads.push_back(ms(loaded - decoded));
        grids.push_back(ms(opened - loaded));
        openings.push_back(ms(opened - decoded));
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double decode = median(decodes), open = median(openings);
    state.counters["decode_ms"] = decode;
    state.counters["open_ms"] = open;
    // The opening's own decode with the model reset it sets off: where it takes longer
    // than the decode alone, the opening pays for more than the grid.
    state.counters["load_ms"] = median(loads);
    state.counters["grid_ms"] = median(grids); // layout and paint
    state.counters["ratio"] = open / decode;
}
BENCHMARK(BM_OpenAgainstDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Painting one screen of the loaded grid alone (the whole window, as after it was
// covered): the part of the opening that is the grid's own, whatever the answer's size.
void BM_PaintScreen(benchmark::State &state)
{
    const std::string &j = sample().json;
    Grid grid;
    readTableJson(QByteArrayView(j.data(), qsizetype(j.size())), grid.table);
    grid.shown();
    const QList<QWidget *> parts = grid.view.findChildren<QWidget *>();
    for (auto _ : state) {
        grid.view.update();
        for (QWidget *part : parts)
            part->update();
        grid.shown();
    }
    if (const QByteArray out = qgetenv("KSB_BENCH_GRID_PNG"); !out.isEmpty())
        grid.screen().save(QString::fromLocal8Bit(out)); // to look at what was painted
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    const QList<TableColumn> cols = gridColumns();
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

// The goals in turns. The grid opening: the answer decoded into a table no grid shows,
// against decoded into the grid's table and the first screen painted.
Grid &openedGrid()
{
    static Grid *grid = new Grid; // lives as long as the application
    return *grid;
}

const bool openGoal = ksb::bench::registerRatio({"grid opening / decode", 1.2,
    [] {
        static TFDMemTable alone;
        const std::string &j = sample().json;
        readTableJson(QByteArrayView(j.data(), qsizetype(j.size())), alone);
        benchmark::DoNotOptimize(alone.RecordCount());
    },
    [] {
        Grid &grid = openedGrid();
        const std::string &j = sample().json;
        readTableJson(QByteArrayView(j.data(), qsizetype(j.size())), grid.table);
        grid.shown();
    }});

// The grid as the user meets it: the answer (a container whose one dataset is the table)
// read into the grid's table and the grid's next frame painted.
constexpr QLatin1StringView kContainerHead = QLatin1StringView(R"({"QRY":)");

const bool shownGoal = ksb::bench::registerShown(
    {.window = "grid",
     .answer = [](int rows, int variant) {
         return QByteArray(kContainerHead.data(), kContainerHead.size())
                + QByteArray::fromStdString(makeSample(rows, variant).json) + '}';
     },
     .columns = [] {
         QStringList c;
         for (const Column &col : kColumns)
             c << QLatin1String(col.name);
         return c;
     }(),
     .show = [](const QByteArray &json) -> QWidget * {
         Grid &grid = openedGrid();
         // The table's own form inside the container, read as the grid's table reads it.
         readTableJson(QByteArrayView(json).sliced(kContainerHead.size(), json.size() - kContainerHead.size() - 1),
                       grid.table);
         return &grid.view;
     },
     .windowSize = {1280, 800}});

// The grid read: one screen of display text at a random scroll position, on 1,000,000
// rows against 1,000.
struct ScreenReader {
    std::unique_ptr<TFDMemTable> table;
    TableModel model;
    std::mt19937 rng { 42 };
    explicit ScreenReader(int n)
        : table(gridTable(n))
        , model(table.get(), gridColumns())
    { }
    void read()
    {
        const int n = table->RecordCount();
        const int top = int(rng() % quint32(n - 40));
        qsizetype chars = 0;
        for (int r = top; r < top + 40; ++r)
            for (int c = 0; c < 12; ++c)
                chars += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
        benchmark::DoNotOptimize(chars);
    }
};

const bool readGoal = ksb::bench::registerRatio({"grid read 1,000,000 rows / 1,000 rows", 1.2,
    [] {
        static ScreenReader *small = new ScreenReader(1000);
        small->read();
    },
    [] {
        static ScreenReader *large = new ScreenReader(1'000'000);
        large->read();
    },
    15, 2, 200});

// Keeps the console output and prints the ratio of the grid opening to the decode.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    { }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.aggregate_name == "median") {
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
                if (auto ratio = r.counters.find("ratio"); ratio != r.counters.end())
                    pairedRatio = ratio->second.value;
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double decode = medians["BM_DecodeAlone"];
        const double open = medians["BM_OpenInGrid"];
        if (decode > 0 && open > 0)
            std::printf(
                "\nMedians of interleaved repetitions: grid opening %.2f ms / decode %.2f ms = %.2f"
                " (painting one screen alone: %.2f ms)\n",
                open, decode, open / decode, medians["BM_PaintScreen"]);
        if (pairedRatio > 0)
            std::printf("Opening / decode timed in turns within each iteration: %.2f\n",
                pairedRatio);
    }
    std::map<std::string, double> medians;
    double pairedRatio = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    sample(); // built before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
