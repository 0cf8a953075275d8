// Remote calls over loopback against the stand-in in this process.
//
// Input: B_TestConnection with a number and a short text ({"_parameters":[1.234,"QV5 Test"]},
// 34 bytes), answered with a TResult (about 250 bytes).
// Reference: a bare libcurl POST of the same body to the same stand-in, with the same
// headers and session, on a kept-alive connection. Goal: the proxy's median round trip
// at most 1.1 times the reference, the two timed in turns ("ratio/..." below). Also: calls per second through one proxy per thread
// with 1 and 4 threads, and the cost of constructing a proxy (the gate makes one per
// call).
#include "StandinServer.h"

#include "MiscFunctions.h"
#include "Ratio.h"
#include "RegisterRecordClasses.h"
#include "ServerMethods.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    ksb::datasnap::TDSConnection connection;

    Fixture()
    {
        ksb::standin::Options o;
        o.dataFile = dir.filePath(QStringLiteral("bench.db"));
        o.demo = true;
        o.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(o);
        server->start();
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(server->appPort());
        connection.setUserName(QStringLiteral("KSB"));
        const QDate d = QDate::currentDate();
        const QString pass = MD5Hex(QString::number(d.year() + d.month() + d.day()),
                                    MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")));
        TKSBServerMethodsClient proxy(&connection, false);
        if (!proxy.QV_Login(1000, QStringLiteral("demo"), pass)->IsSuccess)
            throw std::runtime_error("login on the stand-in failed");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

size_t discard(char *, size_t size, size_t n, void *)
{
    return size * n;
}

void BM_ProxyTestConnection(benchmark::State &state)
{
    TKSBServerMethodsClient proxy(&fixture().connection, false);
    for (auto _ : state) {
        auto r = proxy.B_TestConnection(1.234, QStringLiteral("QV5 Test"));
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProxyTestConnection)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ProxyTestConnection)->Threads(1)->Threads(4)->UseRealTime();

// The reference: a bare libcurl POST of the proxy's request on a kept-alive connection.
class BarePost {
public:
    BarePost()
    {
        Fixture &f = fixture();
        url = "http://127.0.0.1:" + std::to_string(f.server->appPort())
            + "/datasnap/rest/TKSBServerMethods/%22B_TestConnection%22/";
        pragma = "Pragma: dssession=" + f.connection.sessionId().toStdString();
        c = curl_easy_init();
        h = curl_slist_append(h, "Content-Type: application/json");
        h = curl_slist_append(h, "Accept: application/json");
        h = curl_slist_append(h, pragma.c_str());
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(c, CURLOPT_USERNAME, "KSB");
        curl_easy_setopt(c, CURLOPT_PASSWORD, "");
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    }
    ~BarePost()
    {
        curl_slist_free_all(h);
        curl_easy_cleanup(c);
    }
    bool post() { return curl_easy_perform(c) == CURLE_OK; }

private:
    std::string url, pragma;
    const std::string body = R"({"_parameters":[1.234,"QV5 Test"]})";
    CURL *c = nullptr;
    curl_slist *h = nullptr;
};

void BM_BareCurlPost(benchmark::State &state)
{
    BarePost bare;
    for (auto _ : state) {
        if (!bare.post())
            state.SkipWithError("POST failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareCurlPost)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void BM_ProxyConstruction(benchmark::State &state)
{
    for (auto _ : state) {
        TKSBServerMethodsClient proxy(&fixture().connection, false);
        benchmark::DoNotOptimize(&proxy);
    }
}
BENCHMARK(BM_ProxyConstruction);

// Both in turns, 200 calls a side per round.
BarePost &barePost()
{
    static BarePost bare;
    return bare;
}

TKSBServerMethodsClient &proxy()
{
    static TKSBServerMethodsClient proxy(&fixture().connection, false);
    return proxy;
}

const bool roundTripGoal = ksb::bench::registerRatio({"proxy round trip / bare POST", 1.1,
    [] {
        if (!barePost().post())
            std::abort();
    },
    [] { benchmark::DoNotOptimize(proxy().B_TestConnection(1.234, QStringLiteral("QV5 Test"))); }, 15, 2, 200});

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegisterRecordClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().server->stop();
    benchmark::Shutdown();
    return 0;
}
