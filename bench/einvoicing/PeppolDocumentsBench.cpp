// The PEPPOL documents window reading and showing 10,000 stored documents, against the
// stand-in in this process, compared with decoding the same answer's dataset container
// alone.
//
// Input: 10,000 received UBL invoices of the purchase kind, spread over the last month
// (the window's default period), each with its VAT numbers, UBL fields and messages; the
// list read returns them without their content.
// Measured: BM_OpenList = the window's RefreshList (the call, the stand-in's query, the
// decoding, the list table with its four computed columns, the row buttons and one paint
// of the grid). BM_DecodeDataset = TFDJSONDataSets::fromJson of that answer's container:
// the reference.
// Goal: opening the list at most 3 times the decoding. The stand-in's query runs on other
// threads of this process; the client's share is the CPU time of the benchmark thread.
#include "DOS2000.h"

#include "BASE500Objects.h"
#include "BenchMain.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DatasetAnswers.h"
#include "DateTime.h"
#include "DemoClient.h"
#include "DMForm.h"
#include "Documents.h"
#include "DosServerMethods.h"
#include "PeppolDocuments.h"
#include "QVCalendar.h"
#include "Relations.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

using namespace ClientVar;

namespace {

constexpr int kDocuments = 10'000;

struct Fixture {
    ksb::bench::DemoClient client{install, seed};
    std::unique_ptr<TDOS2000Form> form;
    QByteArray answer; // the container of one list read

    Fixture()
    {
        LoginKSBLevel = ulAdmin;
        client.dm->LeesBJtabellen(true, false, false, false, false);
        form = std::make_unique<TDOS2000Form>(client.dm.get(), nullptr);
        form->resize(1400, 800);
        form->show();
        form->StelInFromKSB(1, QStringLiteral("Boekjaar"), QStringLiteral("A"), QStringLiteral("AANK"));
        form->LoadTimer->stop();

        TDOSpeppolsel sel;
        sel.soortdoc = QStringLiteral("A");
        sel.ap_id = -2;
        sel.docnr = sel.ap_documentid = QStringLiteral("%");
        sel.vandatum = form->EDvan->Date();
        sel.totdatum = form->EDtot->Date();
        std::unique_ptr<TResult> result;
        TDOSServerMethodsClient proxy(client.dm->DSConnection(), false);
        auto sets = proxy.D_PEPPOL_GetH(&sel, result);
        answer = sets->toJson();
    }

    static void install(ksb::standin::StandinServer &server)
    {
        ksb::standin::installRelations(server);
        ksb::standin::installDocuments(server);
        ksb::standin::installPeppolDocuments(server);
    }

    // 10,000 received purchase invoices in the last month, as the access point stores them.
    static void seed(QSqlDatabase db)
    {
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO peppoldocs (dossierid, soortdoc, period, volgnr, ts, doc_type, doc_content, ap_id, "
            "ap_documentid, ubl_doctype, ubl_itc, ubl_id, ubl_orderref, laststatuscode, process_messages) VALUES (1, "
            "'A', ?, ?, ?, 'UBL/XML', 'PEVudm9pY2UvPg==', ?, ?, 'Invoice', '380', ?, ?, ?, ?)"));
        const QDateTime now = QDateTime::currentDateTime();
        const char *const states[] = {"AB", "IP", "UQ", "CA", "AP", "PD", "RE", "XX"};
        for (int i = 1; i <= kDocuments; ++i) {
            const QDateTime at = now.addSecs(-qint64(i) * 250);
            const int period = at.date().year() * 100 + at.date().month();
            for (const QVariant &v : QVariantList{period, 100000 + i, ksb::rtl::toDateTime(at), i % 2,
                                                  QStringLiteral("QPAP-%1").arg(i), QStringLiteral("F2024-%1").arg(i),
                                                  QStringLiteral("PO-%1").arg(i % 700), QLatin1String(states[i % 8]),
                                                  i % 5 ? QString("") : QStringLiteral("Relatie niet gevonden.")})
                q.addBindValue(v);
            q.exec();
        }
        db.commit();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenList(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.form->RefreshList(-1);
        f.form->LoadTimer->stop();
        f.form->GRIDm_p->viewport()->repaint();
    }
    state.counters["rows"] = f.form->CDSp.RecordCount();
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_DecodeDataset(benchmark::State &state)
{
    Fixture &f = fixture();
    ksb::bench::decodeDataset(state, f.answer);
}
BENCHMARK(BM_DecodeDataset)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().form.reset();
        fixture().client.close();
    });
}
