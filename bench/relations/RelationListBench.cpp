// "Alle Adressen ophalen" over 20,000 relations: the list answer of the server (the
// dataset "DOSADR" in its wire form) decoded, against decoded and filled into the
// relation list with its calculated name. The goal is a fill of at most 3 times the
// decode alone.
// Also the relations window as the user meets it (ShownWindow.h): from the answer to the
// first painted frame of the window on new relations at 1,000, 10,000 and 100,000 rows
// (the list shown as the window's read shows it: calculated name with salutation and
// municipality, the balance column, the count, the first row current), against the decode
// and a bare view of the kind, name and balance; goal 1.5.

#include "DOS1000.h"
#include "RelationListModel.h"

#include "BenchMain.h"
#include "ClientVar.h"
#include "DemoClient.h"
#include "MemTable.h"
#include "Ratio.h"
#include "Relations.h"
#include "ShownWindow.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 20'000;

// `variant` changes the names, balances and municipalities, so each variant is data not
// shown before; variant 0 is the fill ratio's answer.
std::string answer(int rows, int variant)
{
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
        const auto column = [&j, rows, variant](const char *name, auto value) {
            j += std::string(",\"") + name + "\":[";
            for (int r = 0; r < rows; ++r) {
                if (r)
                    j += ',';
                j += value(r + variant * 7919);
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
}

const std::string &answer()
{
    static const std::string json = answer(kRows, 0);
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

constexpr QSize kWindowSize{1366, 740};

// The logged-in client and the relations window "Adressen" over all relations with their
// balance, salutation and municipality; made at the first shown round, outside the timing.
struct ShownFixture {
    ksb::bench::DemoClient client{[](ksb::standin::StandinServer &server) { ksb::standin::installRelations(server); }};
    std::unique_ptr<TDOS1000Form> window;

    ShownFixture()
    {
        using namespace ClientVar;
        ksb::bench::useClientGridColours();
        AdrToonSaldo = QStringLiteral("J");
        AdrAansInGrid = true;
        AdrGemeenteInGrid = true;
        AdrBevestigAlles = false;
        window = std::make_unique<TDOS1000Form>(client.dm.get());
        window->OpstartParams(QStringLiteral("KL"));
        window->CHallrecords->setChecked(true);
        // Its first activation reads the stand-in's demo relations: done here, so every
        // round shows the bench's answers.
        ksb::bench::paintFrame(window.get(), kWindowSize);
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<ShownFixture> theShownFixture; // closed in main, before the application ends

ShownFixture &shownFixture()
{
    if (!theShownFixture)
        theShownFixture = std::make_unique<ShownFixture>();
    return *theShownFixture;
}

// The answer decoded and shown by the window, as its read does after the server's call.
QWidget *showRelations(const QByteArray &json)
{
    TDOS1000Form &window = *shownFixture().window;
    // As the read: the list is closed before the server is asked.
    window.CDSadr.Close();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    window.ShowList(sets->GetDataSet(QStringLiteral("DOSADR")));
    // The current relation is read 400 ms after the list rests, on its own: it is not
    // part of the list's first frame, and must not fall into a later round.
    window.TMadr->stop();
    return &window;
}

const bool shownGoal = ksb::bench::registerShown(
    {.window = "relations list",
     .answer = [](int rows, int variant) { return QByteArray::fromStdString(answer(rows, variant)); },
     .dataset = QStringLiteral("DOSADR"),
     .columns = {QStringLiteral("KL"), QStringLiteral("NAAM1"), QStringLiteral("SALDO")},
     .show = showRelations,
     .windowSize = kWindowSize});

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        if (theShownFixture) {
            theShownFixture->window.reset();
            theShownFixture->client.close();
            theShownFixture.reset();
        }
    });
}
