// The journals browser reading and showing 20,000 purchase documents (three journal lines
// each) with "Alle Documenten", against the stand-in in this process, compared with
// decoding the same answer's dataset container alone.
//
// Input: one journal of 20,000 documents; the list read returns them in one answer
// (about 25 MB of JSON).
// Measured: BM_ReadAndShow = the window's read (the call, the stand-in's query, the
// decoding, the list table with its calculated columns, the counts, the row heights and
// one paint of the grid). BM_ServerCall = the proxy call alone (the stand-in's query,
// transfer and decoding). BM_DecodeDataset = TFDJSONDataSets::fromJson of that answer's
// container: the reference.
// Goal: reading and showing at most 3 times the decoding. The stand-in's SQLite query
// runs in this process on other threads and dominates the wall time, so the client's
// share is read from the CPU time of the benchmark thread: BM_ReadAndShow's CPU time
// against BM_DecodeDataset's.
// Also the browser as the user meets it (ShownWindow.h): from the answer to the first
// painted frame on new documents at 1,000, 10,000 and 100,000 documents. The answers are
// built before the timing as the stand-in answers (its datasets and columns: its own
// answer's rows repeated with new numbers, references and comments); timed are the
// decode, the window's showing of them (the list with its calculated columns, the counts,
// the row heights, the count line and the current row) and the frame, against the decode
// and a bare view of the twelve columns the grid shows; goal 1.5.
#include "KSB0000.h"

#include "BASE500Objects.h"
#include "BenchMain.h"
#include "ClientVar.h"
#include "DatasetAnswers.h"
#include "DateTime.h"
#include "DemoClient.h"
#include "DMForm.h"
#include "Documents.h"
#include "KSB500Objects.h"
#include "Ratio.h"
#include "Relations.h"
#include "ServerMethods.h"
#include "ShownWindow.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QDate>
#include <QSqlQuery>
#include <QTableView>

using namespace ClientVar;

namespace {

constexpr int kDocuments = 20'000;

struct Fixture {
    // The relations family too: booking the journal's documents reads their relations.
    ksb::bench::DemoClient client{install, seed};
    std::unique_ptr<TKSB0000Form> form;
    QByteArray answer; // the container of one list read

    Fixture()
    {
        ksb::bench::useClientGridColours();
        AktPerVanDatum = BJVanDatum;
        AktPerTotDatum = BJTotDatum;

        form = std::make_unique<TKSB0000Form>(client.dm.get());
        form->resize(1431, 661);
        form->show();
        form->Opstarten(QStringLiteral("A"));
        form->CHBgetall->setChecked(true);

        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        form->FillDocSel(*sel);
        sel->QRYnr = 0;
        sel->RecordsFrom = sel->RecordsTo = -1;
        std::unique_ptr<TResult> result;
        TKSBServerMethodsClient proxy(client.dm->DSConnection(), false);
        auto sets = proxy.B_DOC_Get(sel.get(), result);
        answer = sets->toJson();
    }

    static void install(ksb::standin::StandinServer &server)
    {
        ksb::standin::installRelations(server);
        ksb::standin::installDocuments(server);
    }

    // 20,000 provisional purchases in the demo's purchase journal, spread over the year.
    static void seed(QSqlDatabase db)
    {
        db.transaction();
        QSqlQuery h(db), l(db);
        h.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                                 "fdatum, vdatum, ldatum, klnr, ref, totaal, btw, comm) VALUES (1, 1, 'A', 'AANK', ?, 1, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        l.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, kl, klnr, "
                                 "oms, db, cr) VALUES (1, 1, 'A', 'AANK', ?, ?, ?, ?, ?, ?, ?, ?)"));
        const double start = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
        for (int i = 1; i <= kDocuments; ++i) {
            const int volgnr = 100 + i;
            const double date = start + i % 360;
            const double netto = 100 + i % 900, btw = netto * 0.21;
            const QString klnr = QStringLiteral("%1/000").arg(1 + i % 10, 6, 10, QLatin1Char('0'));
            for (const QVariant &v : QVariantList{volgnr, QStringLiteral("%1").arg(volgnr, 8, 10, QLatin1Char('0')), date,
                                                  date, date + 30, date, klnr, QStringLiteral("REF-%1").arg(i),
                                                  netto + btw, btw, QStringLiteral("Factuur %1\rLevering").arg(i)})
                h.addBindValue(v);
            h.exec();
            const struct {
                const char *brs, *kl;
                QString oms;
                double db, cr;
            } lines[] = {{"440000", "L", QStringLiteral("Leverancier %1").arg(1 + i % 10), 0, netto + btw},
                         {"604000", "", QStringLiteral("Aankoop"), netto, 0},
                         {"411000", "", QStringLiteral("Btw"), btw, 0}};
            int lynnr = 0;
            for (const auto &line : lines) {
                for (const QVariant &v : QVariantList{volgnr, ++lynnr, QLatin1String(line.brs), QLatin1String(line.kl),
                                                      *line.kl ? klnr : QString(""), line.oms, line.db, line.cr})
                    l.addBindValue(v);
                l.exec();
            }
        }
        db.commit();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadAndShow(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.form->ReadDocuments(-1, true);
        f.form->GRIDh->viewport()->repaint();
    }
    state.counters["rows"] = f.form->CDSh.RecordCount();
}
BENCHMARK(BM_ReadAndShow)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_ServerCall(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        f.form->FillDocSel(*sel);
        sel->QRYnr = 0;
        std::unique_ptr<TResult> result;
        TKSBServerMethodsClient proxy(f.client.dm->DSConnection(), false);
        auto sets = proxy.B_DOC_Get(sel.get(), result);
        benchmark::DoNotOptimize(sets);
    }
}
BENCHMARK(BM_ServerCall)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_DecodeDataset(benchmark::State &state)
{
    Fixture &f = fixture();
    ksb::bench::decodeDataset(state, f.answer);
}
BENCHMARK(BM_DecodeDataset)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

// The client's share against the decode, both as CPU time of this thread.
const bool readGoal = ksb::bench::registerRatio({"journals browser read and show / decode (CPU)", 3.0,
    [] { benchmark::DoNotOptimize(ksb::datasnap::TFDJSONDataSets::fromJson(fixture().answer)); },
    [] {
        Fixture &f = fixture();
        f.form->ReadDocuments(-1, true);
        f.form->GRIDh->viewport()->repaint();
    },
    7, 1, 1, ksb::bench::RatioClock::ThreadCpu});

constexpr QSize kWindowSize{1431, 661}; // the fixture's window

// The stand-in's answer with `rows` documents: its datasets as they are, the documents'
// rows repeated from the journal's, each with its own number, reference, amount and
// comment (`variant` changes them all, so each variant is data not shown before).
QByteArray documentsAnswer(int rows, int variant)
{
    using ksb::memtable::TFDMemTable;
    const auto source = ksb::datasnap::TFDJSONDataSets::fromJson(fixture().answer);
    ksb::datasnap::TFDJSONDataSets out;
    for (int i = 0; i < source->Count(); ++i) {
        TFDMemTable &from = *source->GetDataSet(i);
        auto t = std::make_unique<TFDMemTable>();
        if (source->Name(i) != QLatin1String("DOCH")) {
            t->CopyDataSet(from);
            out.Add(source->Name(i), std::move(t));
            continue;
        }
        t->CopyStructure(from);
        t->Open();
        const int n = from.RecordCount();
        const auto field = [&t](const char *name) { return t->FindField(QLatin1String(name)); };
        ksb::memtable::TField *volgnr = field("volgnr"), *doc = field("doc"), *ref = field("ref"),
                              *comm = field("comm"), *totaal = field("totaal");
        for (int r = 0; r < rows; ++r) {
            from.SetRecNo(r % n + 1);
            t->Append();
            for (int c = 0; c < from.FieldCount(); ++c)
                if (!from.Fields(c).IsNull())
                    t->Fields(c).SetAsVariant(from.Fields(c).AsVariant());
            const int nr = 100 + r + variant * 200'000;
            if (volgnr)
                volgnr->SetAsInteger(nr);
            if (doc)
                doc->SetAsString(QStringLiteral("%1").arg(nr, 8, 10, QLatin1Char('0')));
            if (ref)
                ref->SetAsString(QStringLiteral("REF-%1-%2").arg(variant).arg(r));
            if (comm)
                comm->SetAsString(r % 5 ? QStringLiteral("Factuur %1\rLevering %2").arg(nr).arg(variant)
                                        : QStringLiteral("Factuur %1").arg(nr));
            if (totaal)
                totaal->SetAsCurrency(100 + (r * 7 + variant * 13) % 900 * 1.21);
            t->Post();
        }
        out.Add(source->Name(i), std::move(t));
    }
    return out.toJson();
}

// The answer decoded and shown by the window, as its read does around the server's call.
QWidget *showDocuments(const QByteArray &json)
{
    TKSB0000Form &form = *fixture().form;
    form.CloseLists();
    auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
    form.ShowDocuments(sets.get(), -1);
    form.UpdateCommandStates();
    return &form;
}

const bool shownGoal = ksb::bench::registerShown(
    {.window = "journals browser",
     .answer = documentsAnswer,
     .dataset = QStringLiteral("DOCH"),
     .columns = {QStringLiteral("status"), QStringLiteral("lockstatus"), QStringLiteral("accstatus"),
                 QStringLiteral("dagb"), QStringLiteral("doc"), QStringLiteral("bdatum"), QStringLiteral("vdatum"),
                 QStringLiteral("naam1"), QStringLiteral("comm"), QStringLiteral("dbbasis"), QStringLiteral("crbasis"),
                 QStringLiteral("klafp")},
     .show = showDocuments,
     .windowSize = kWindowSize});

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().form.reset();
        fixture().client.close();
    });
}
