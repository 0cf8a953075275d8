// The stand-in program under many kept-alive clients.
//
// Input: qvstandin of this build started on a fresh demo data file with free ports. First
// one client, then 200 clients at once, each on its own kept-alive connection, log in as
// "demo" and then call B_TestConnection ({"_parameters":[1.234,"QV5 Test"]}) nine times
// and log in again once, over and over, for 30 seconds (KSB_LOAD_SECONDS shortens it).
// Reported: refused logins (goal 0) and failed calls, the median call time and the
// longest single wait of any client (goal: under 10 times the median), calls per second
// with 200 clients against 1 client, and the stand-in's resident memory before and after.
// The clients connect and log in first and are then let go together; that first login,
// when 200 connections and their workers start at once, is reported on its own.
#include "MiscFunctions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string wirePassword()
{
    const QDate d = QDate::currentDate();
    return MD5Hex(QString::number(d.year() + d.month() + d.day()), MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")))
        .toStdString();
}

// The stand-in program on a fresh demo file, for the life of the benchmark.
struct Standin {
    QTemporaryDir dir;
    QProcess process;
    int port = 0;

    Standin()
    {
        process.setProgram(QStringLiteral(QVSTANDIN_PROGRAM));
        process.setArguments({QStringLiteral("--demo"), QStringLiteral("--data"), dir.filePath(QStringLiteral("load.db")),
                              QStringLiteral("--app-port"), QStringLiteral("0"), QStringLiteral("--auth-port"),
                              QStringLiteral("0"), QStringLiteral("--http-port"), QStringLiteral("0"),
                              QStringLiteral("--update-port"), QStringLiteral("0")});
        process.start();
        static const QRegularExpression app(QStringLiteral("listening application [^:]+:(\\d+)"));
        QByteArray out;
        while (port == 0 && process.waitForReadyRead(10000)) {
            out += process.readAllStandardOutput();
            const auto m = app.match(QString::fromUtf8(out));
            if (m.hasMatch())
                port = m.captured(1).toInt();
        }
        if (port == 0)
            throw std::runtime_error("the stand-in did not start: " + out.toStdString());
    }
    ~Standin()
    {
        process.terminate();
        process.waitForFinished(10000);
    }
    // Resident memory of the stand-in in MB.
    double rssMb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        static const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
        const auto m = rss.match(QString::fromLatin1(status.readAll()));
        return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
    }
};

struct Tally {
    std::vector<double> waits; // seconds per call
    long refusedLogins = 0;
    long failedCalls = 0;
};

// The start of the measured period, once every client has connected and logged in.
struct Start {
    std::mutex mutex;
    std::condition_variable cond;
    int ready = 0;
    bool go = false;
    Clock::time_point end;
};

// One client: connects and logs in, waits for the others, then nine connection tests and
// a login, until the end. Its first login is timed apart (`firstLogin`).
Tally runClient(int port, Start &start, double &firstLogin)
{
    Tally t;
    httplib::Client http("127.0.0.1", port);
    http.set_basic_auth("KSB", "");
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_read_timeout(60, 0);
    const std::string loginBody = "{\"_parameters\":[1000,\"demo\",\"" + wirePassword() + "\"]}";
    const std::string testBody = "{\"_parameters\":[1.234,\"QV5 Test\"]}";
    std::string token;
    {
        httplib::Headers none;
        const auto began = Clock::now();
        const auto res = http.Post("/datasnap/rest/TKSBServerMethods/QV_Login", none, loginBody, "application/json");
        firstLogin = std::chrono::duration<double>(Clock::now() - began).count();
        if (!res || res->status != 200 || res->body.find("\"IsSuccess\":true") == std::string::npos) {
            ++t.refusedLogins;
        } else {
            const std::string pragma = res->get_header_value("Pragma");
            const auto at = pragma.find("dssession=");
            token = pragma.substr(at + 10, pragma.find(',', at) - at - 10);
        }
    }
    Clock::time_point end;
    {
        std::unique_lock lock(start.mutex);
        ++start.ready;
        start.cond.notify_all();
        start.cond.wait(lock, [&] { return start.go; });
        end = start.end;
    }
    for (long n = 1; Clock::now() < end; ++n) {
        const bool login = n % 10 == 0;
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Pragma", "dssession=" + token);
        const auto start = Clock::now();
        const auto res = login ? http.Post("/datasnap/rest/TKSBServerMethods/QV_Login", headers, loginBody, "application/json")
                               : http.Post("/datasnap/rest/TKSBServerMethods/B_TestConnection", headers, testBody,
                                           "application/json");
        t.waits.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (t.waits.back() > 0.1 && qEnvironmentVariableIsSet("KSB_LOAD_DEBUG"))
            std::fprintf(stderr, "slow %s %.0f ms at call %ld\n", login ? "login" : "test", t.waits.back() * 1000, n);
        const bool ok = res && res->status == 200 && res->body.find("\"IsSuccess\":true") != std::string::npos;
        if (!ok && qEnvironmentVariableIsSet("KSB_LOAD_DEBUG"))
            std::fprintf(stderr, "%s: %s\n", login ? "login" : "test",
                         res ? (std::to_string(res->status) + " " + res->body.substr(0, 200)).c_str()
                             : httplib::to_string(res.error()).c_str());
        if (login) {
            if (!ok) {
                ++t.refusedLogins;
                continue;
            }
            const std::string pragma = res->get_header_value("Pragma");
            const auto at = pragma.find("dssession=");
            token = pragma.substr(at + 10, pragma.find(',', at) - at - 10);
        } else if (!ok) {
            ++t.failedCalls;
        }
    }
    return t;
}

struct Run {
    Tally all;
    double callsPerSecond = 0;
    double slowestClientWait = 0;
    double slowestFirstLogin = 0;
};

Run load(int port, int clients, double seconds)
{
    Start start;
    std::vector<Tally> tallies(static_cast<std::size_t>(clients));
    std::vector<double> firstLogins(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            tallies[static_cast<std::size_t>(i)] = runClient(port, start, firstLogins[static_cast<std::size_t>(i)]);
        });
    Clock::time_point began;
    {
        std::unique_lock lock(start.mutex);
        start.cond.wait(lock, [&] { return start.ready == clients; });
        began = Clock::now();
        start.end = began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        start.go = true;
    }
    start.cond.notify_all();
    for (auto &t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    Run r;
    r.slowestFirstLogin = *std::max_element(firstLogins.begin(), firstLogins.end());
    for (const Tally &t : tallies) {
        r.all.waits.insert(r.all.waits.end(), t.waits.begin(), t.waits.end());
        r.all.refusedLogins += t.refusedLogins;
        r.all.failedCalls += t.failedCalls;
        if (!t.waits.empty())
            r.slowestClientWait = std::max(r.slowestClientWait, *std::max_element(t.waits.begin(), t.waits.end()));
    }
    r.callsPerSecond = static_cast<double>(r.all.waits.size()) / elapsed;
    return r;
}

void BM_ManyKeptAliveClients(benchmark::State &state)
{
    const double seconds = qEnvironmentVariableIsSet("KSB_LOAD_SECONDS")
                               ? qEnvironmentVariable("KSB_LOAD_SECONDS").toDouble()
                               : 30.0;
    const int clients = static_cast<int>(state.range(0));
    Standin standin;
    const double rssBefore = standin.rssMb();
    Run one, many;
    for (auto _ : state) {
        one = load(standin.port, 1, std::min(seconds, 5.0));
        many = load(standin.port, clients, seconds);
    }
    std::vector<double> sorted = many.all.waits;
    std::sort(sorted.begin(), sorted.end());
    auto percentile = [&sorted](double p) {
        return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    };
    const double medianWait = percentile(0.5);
    const double meanWait =
        sorted.empty() ? 0 : std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    state.counters["mean_call_ms"] = meanWait * 1000;
    state.counters["p99_call_ms"] = percentile(0.99) * 1000;
    state.counters["longest_over_mean"] = meanWait > 0 ? many.slowestClientWait / meanWait : 0;
    state.counters["refused_logins"] = static_cast<double>(many.all.refusedLogins + one.all.refusedLogins);
    state.counters["failed_calls"] = static_cast<double>(many.all.failedCalls + one.all.failedCalls);
    state.counters["median_call_ms"] = medianWait * 1000;
    state.counters["longest_wait_ms"] = many.slowestClientWait * 1000;
    state.counters["first_login_longest_ms"] = many.slowestFirstLogin * 1000;
    state.counters["longest_over_median"] = medianWait > 0 ? many.slowestClientWait / medianWait : 0;
    state.counters["calls_per_s"] = many.callsPerSecond;
    state.counters["calls_per_s_1_client"] = one.callsPerSecond;
    state.counters["rss_before_mb"] = rssBefore;
    state.counters["rss_after_mb"] = standin.rssMb();
}
BENCHMARK(BM_ManyKeptAliveClients)->Arg(200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
