// What logins that are never followed by a call cost the stand-in.
//
// Input: the stand-in in this process on a fresh demo data file; 100,000 logins of "demo"
// (KSB_LOGINS changes the number) through its request handling, none followed by a call.
// Reported per login, before and after the sweep that removes the expired ones: the heap in
// use (malloc's own count) and the resident memory of the process, both against the moment
// before the first login, the session rows and the bytes of the data file's pages in use,
// and the size its write-ahead journal reached; the data file's size on disk (the file and
// its journal, as the stand-in leaves them while it runs) after 1,000 logins and after all of
// them. Goal: the size on disk after 100,000 logins within a few MB of the size after 1,000
// (the stand-in cuts its journal back as it goes), apart from the session rows themselves,
// which are live until they expire. After the sweep as many logins again: the file takes
// them in the pages the sweep freed, so its size after that second wave shows it stays
// bounded by the sessions alive at one time, not by the logins ever made. The sweep runs as it
// would once the logins are older than the unused-session expiry (their rows are aged in
// the file to stand for the minutes that pass). Goal: memory per login stays flat (no
// growth of the heap with the number of logins) and the sweep leaves no rows.
#include "JobInterface.h"
#include "LoginContract.h"
#include "StandinServer.h"

#include "MiscFunctions.h"
#include "RegisterRecordClasses.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

double heapMb()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The data file and its write-ahead journal on disk, in MB.
double diskMb(const QString &dataFile)
{
    return static_cast<double>(QFileInfo(dataFile).size() + QFileInfo(dataFile + QStringLiteral("-wal")).size())
           / (1024.0 * 1024.0);
}

int sessionRows(ksb::standin::StandinServer &server)
{
    QSqlQuery q(server.storage().db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM sessions")) && q.next() ? q.value(0).toInt() : -1;
}

// The bytes the data file's pages in use take, once the journal is copied into it.
qint64 storedBytes(ksb::standin::StandinServer &server)
{
    QSqlQuery q(server.storage().db());
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const auto pragma = [&q](const char *name) {
        return q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && q.next() ? q.value(0).toLongLong() : 0;
    };
    return (pragma("page_count") - pragma("freelist_count")) * pragma("page_size");
}

void BM_LoginsWithoutCalls(benchmark::State &state)
{
    int logins = qEnvironmentVariableIntValue("KSB_LOGINS");
    if (logins <= 0)
        logins = 100'000;
    QTemporaryDir dir;
    ksb::standin::Options options;
    options.dataFile = dir.filePath(QStringLiteral("sessions.db"));
    options.demo = true;
    options.appPort = 0;
    ksb::standin::StandinServer server(options);
    ksb::standin::installLoginContract(server);
    const QDate d = QDate::currentDate();
    const QByteArray body = "{\"_parameters\":[1000,\"demo\",\""
                            + MD5Hex(QString::number(d.year() + d.month() + d.day()),
                                     MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")))
                                  .toUtf8()
                            + "\"]}";
    const QString serverClass = QStringLiteral("TKSBServerMethods");
    const QString method = QStringLiteral("QV_Login");
    // One login first, so what every later login shares is in place.
    server.handle(serverClass, method, body, QString());
    const qint64 file0 = storedBytes(server);
    malloc_trim(0);
    const double heap0 = heapMb(), rss0 = rssMb();
    int refused = 0;
    double disk1000 = 0;
    for (auto _ : state) {
        for (int i = 0; i < logins; ++i) {
            if (server.handle(serverClass, method, body, QString()).status != 200)
                ++refused;
            if (i == 999)
                disk1000 = diskMb(options.dataFile);
        }
    }
    const double heap1 = heapMb(), rss1 = rssMb();
    const double diskAll = diskMb(options.dataFile);
    const int rows1 = sessionRows(server);
    const qint64 wal1 = QFileInfo(options.dataFile + QStringLiteral("-wal")).size();
    const qint64 file1 = storedBytes(server);

    // The logins grow older than the unused-session expiry; the sweep removes them.
    QSqlQuery age(server.storage().db());
    age.exec(QStringLiteral("UPDATE sessions SET created = created - %1, lastused = lastused - %1")
                 .arg(options.sessionUnusedSeconds + 60));
    const int removed = server.purgeExpiredSessions();
    malloc_trim(0);
    const double heap2 = heapMb(), rss2 = rssMb();
    const qint64 file2 = storedBytes(server);
    const double diskSwept = diskMb(options.dataFile);
    const int rowsSwept = sessionRows(server);
    const auto liveSwept = server.liveSessionCount();

    // A second wave as large, after the sweep: the rows go into the freed pages.
    for (int i = 0; i < logins; ++i)
        if (server.handle(serverClass, method, body, QString()).status != 200)
            ++refused;
    const double diskSecond = diskMb(options.dataFile);
    const int rowsSecond = sessionRows(server);

    const double perLoginKb = 1024.0 / logins;
    state.counters["logins"] = logins;
    state.counters["refused"] = refused;
    state.counters["heap_KB_per_login_before_sweep"] = (heap1 - heap0) * perLoginKb;
    state.counters["heap_KB_per_login_after_sweep"] = (heap2 - heap0) * perLoginKb;
    state.counters["rss_KB_per_login_before_sweep"] = (rss1 - rss0) * perLoginKb;
    state.counters["rss_KB_per_login_after_sweep"] = (rss2 - rss0) * perLoginKb;
    state.counters["sessions_in_memory"] = static_cast<double>(liveSwept);
    state.counters["session_rows_before_sweep"] = rows1;
    state.counters["session_rows_after_sweep"] = rowsSwept;
    state.counters["rows_removed"] = removed;
    state.counters["file_bytes_per_login_before_sweep"] = static_cast<double>(file1 - file0) / logins;
    state.counters["file_bytes_per_login_after_sweep"] = static_cast<double>(file2 - file0) / logins;
    state.counters["journal_MB_before_sweep"] = static_cast<double>(wal1) / (1024.0 * 1024.0);
    state.counters["disk_MB_after_1000_logins"] = disk1000;
    state.counters["disk_MB_after_all_logins"] = diskAll;
    state.counters["disk_MB_after_sweep"] = diskSwept;
    state.counters["disk_MB_after_second_wave"] = diskSecond;
    state.counters["session_rows_after_second_wave"] = rowsSecond;
    state.counters["heap_MB_before"] = heap0;
    state.counters["rss_MB_before"] = rss0;
}

} // namespace

BENCHMARK(BM_LoginsWithoutCalls)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegisterRecordClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
