// What an outsider can make the stand-in do: guess its secrets (users' and dossiers'
// passwords, the publisher's password of the update server, the job interface's key),
// send large bodies without a session or credentials, and leave logins behind that never
// make a call.
#include "DemoStandin.h"
#include "DemoLogin.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "StandinServer.h"
#include "UpdateServer.h"
#include "UpdateVersions.h"

#include "MiscFunctions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>

using ksb::standin::JobHttpOptions;
using ksb::standin::JobHttpServer;
using ksb::standin::Options;
using ksb::standin::StandinServer;
using ksb::standin::UpdateServer;
using ksb::standin::UpdateServerOptions;

namespace {


std::string basic(const QString &user, const QString &password)
{
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64().toStdString();
}

const char *const kAccessKey = "ags-sleutel.0123456789$";
const char *const kUpdaterKey = "updater-sleutel";

// The application server with the login contract and the job handlers, the job interface
// with an access key and the update server with a publisher, all on one data file and
// one brake whose clock the test turns.
class Standins : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ksb::standin::UpdateCatalogue::seedDemo(dir.filePath(QStringLiteral("updates")));
        start();
    }
    void start()
    {
        server = std::make_unique<StandinServer>(demoOptions(dir));
        ksb::standin::installLoginContract(*server);
        ksb::standin::registerJobHandlers(*server);
        server->start();
        server->secretBrake().setClock([this] { return clock; });
        jobs = std::make_unique<JobHttpServer>(*server, JobHttpOptions{QStringLiteral("127.0.0.1"), 0,
                                                                        QLatin1String(kAccessKey)});
        jobs->start();
        UpdateServerOptions u;
        u.folder = dir.filePath(QStringLiteral("updates"));
        u.port = 0;
        u.credentials = {QLatin1String(kUpdaterKey), QStringLiteral("uitgever"), QStringLiteral("geheim-uitgever")};
        u.brake = &server->secretBrake();
        updates = std::make_unique<UpdateServer>(u);
        updates->start();
    }
    // A stand-in started again on the same data file.
    void restart()
    {
        updates.reset();
        jobs.reset();
        server.reset();
        start();
    }

    // A call of the application server as the client makes it; the answer's body, or the
    // status as text when it is not 200.
    QByteArray call(const char *serverClass, const char *method, const QByteArray &params, const QString &token = {})
    {
        httplib::Client http("127.0.0.1", server->appPort());
        http.set_basic_auth("KSB", "");
        httplib::Headers headers;
        if (!token.isEmpty())
            headers.emplace("Pragma", "dssession=" + token.toStdString());
        const auto res = http.Post("/datasnap/rest/" + std::string(serverClass) + "/" + method, headers,
                                   "{\"_parameters\":[" + params.toStdString() + "]}", "application/json");
        if (!res)
            return "no answer";
        if (res->status != 200)
            return QByteArray::number(res->status);
        if (std::string(method) == "QV_Login")
            lastToken = QString::fromStdString(res->get_header_value("Pragma")).section(u'=', 1).section(u',', 0, 0);
        return QByteArray::fromStdString(res->body);
    }
    QByteArray login(const QString &user, const QString &password)
    {
        return call("TKSBServerMethods", "QV_Login",
                    "1000,\"" + user.toUtf8() + "\",\"" + wirePassword(password).toUtf8() + "\"");
    }
    // The demo user's session with "Demo BV" open.
    QString demoSession()
    {
        if (!login(QStringLiteral("demo"), QStringLiteral("demo1234")).contains("\"IsSuccess\":true"))
            return {};
        const QString token = lastToken;
        call("TKSBServerMethods", "B_OpenSession", "1,\"\"", token);
        return token;
    }
    // A GET of the job interface; the status and the body.
    QByteArray jobCall(const QString &token, const char *key)
    {
        httplib::Client http("127.0.0.1", jobs->port());
        httplib::Params query{{"key", key}, {"Clid", "1000"}, {"dossierid", "1"}, {"Username", "demo"},
                              {"counttype", "F"}, {"module", "KSB"}};
        const auto res = http.Get("/SYS_AGS_Count", query, {{"Pragma", "dssession=" + token.toStdString()}});
        return res ? QByteArray::number(res->status) + " " + QByteArray::fromStdString(res->body) : "no answer";
    }
    // A request of the update server with the given credentials; the status and the body.
    QByteArray updateCall(const std::string &authorization)
    {
        httplib::Client http("127.0.0.1", updates->port());
        const auto res = http.Post("/datasnap/rest/DSAdmin/GetPlatformName", {{"Authorization", authorization}},
                                   "{\"_parameters\":[]}", "application/json");
        return res ? QByteArray::number(res->status) + " " + QByteArray::fromStdString(res->body) : "no answer";
    }

    QTemporaryDir dir;
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<JobHttpServer> jobs;
    std::unique_ptr<UpdateServer> updates;
    double clock = 1'000'000;
    QString lastToken;
};

// A secret tried through its own door: the answer to a right or a wrong try, and whether
// an answer says the secret was right.
struct SecretDoor {
    const char *name;
    std::function<QByteArray(Standins &, bool right)> tryIt;
    std::function<bool(const QByteArray &)> opened;
};

} // namespace

TEST_F(Standins, EverySecretIsBrakedAfterFiveFailuresAndTheBrakeOutlivesARestart)
{
    const auto succeeded = [](const QByteArray &a) { return a.contains("\"IsSuccess\":true"); };
    const auto status200 = [](const QByteArray &a) { return a.startsWith("200 "); };
    const SecretDoor doors[] = {
        {"user password",
         [](Standins &s, bool right) {
             return s.login(QStringLiteral("demo"), right ? QStringLiteral("demo1234") : QStringLiteral("fout"));
         },
         succeeded},
        {"dossier password",
         [](Standins &s, bool right) {
             const QString token = s.demoSession();
             const QString key = MD5Hex(QStringLiteral("1000"), right ? QStringLiteral("demo1234") : QStringLiteral("x"));
             return s.call("TKSBServerMethods", "B_OpenSession", "2,\"" + key.toUtf8() + "\"", token);
         },
         succeeded},
        {"publisher password",
         [](Standins &s, bool right) {
             return s.updateCall(basic(QStringLiteral("uitgever"), right ? QStringLiteral("geheim-uitgever")
                                                                         : QStringLiteral("geraden")));
         },
         status200},
        {"job interface key",
         [](Standins &s, bool right) { return s.jobCall(s.demoSession(), right ? kAccessKey : "geraden"); },
         status200},
    };
    for (const SecretDoor &door : doors) {
        SCOPED_TRACE(door.name);
        ASSERT_TRUE(door.opened(door.tryIt(*this, true)));
        QByteArray wrong;
        for (int i = 0; i < 5; ++i) {
            wrong = door.tryIt(*this, false);
            EXPECT_FALSE(door.opened(wrong)) << wrong.toStdString();
        }
        // Braked: a right and a wrong try get one answer, and neither is checked.
        const QByteArray brakedWrong = door.tryIt(*this, false);
        const QByteArray brakedRight = door.tryIt(*this, true);
        EXPECT_FALSE(door.opened(brakedRight)) << brakedRight.toStdString();
        EXPECT_EQ(brakedRight, brakedWrong);

        // A restart on the same file keeps the brake.
        restart();
        EXPECT_EQ(door.tryIt(*this, true), brakedRight);

        // After the wait one try is checked; a wrong one doubles the wait.
        clock += 1.01;
        EXPECT_FALSE(door.opened(door.tryIt(*this, false)));
        clock += 1.01;
        EXPECT_EQ(door.tryIt(*this, true), brakedRight) << "the second wait lasts two seconds";
        clock += 1.01;
        const QByteArray opened = door.tryIt(*this, true);
        EXPECT_TRUE(door.opened(opened)) << opened.toStdString();
        // The success cleared the count: five wrong tries are checked again.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(door.opened(door.tryIt(*this, false)));
        EXPECT_TRUE(door.opened(door.tryIt(*this, true)));
    }
}

TEST_F(Standins, TheLoginBrakeTellsNothingAboutWhichUsersExistAndHoldsTheGuessingAddress)
{
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(login(QStringLiteral("demo"), QStringLiteral("fout")).contains("\"IsSuccess\":true"));
        EXPECT_FALSE(login(QStringLiteral("niemand"), QStringLiteral("fout")).contains("\"IsSuccess\":true"));
    }
    const QByteArray known = login(QStringLiteral("demo"), QStringLiteral("fout"));
    const QByteArray unknown = login(QStringLiteral("niemand"), QStringLiteral("fout"));
    EXPECT_TRUE(known.contains("Te veel mislukte pogingen")) << known.toStdString();
    EXPECT_EQ(known, unknown);
    // Guessing other names from the same address gains nothing.
    EXPECT_EQ(login(QStringLiteral("kijker"), QStringLiteral("demo1234")), known);
}

namespace {

// Resident memory and its peak since the last reset, in kB.
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The protocol and status of the answer ("HTTP/1.1 413") to a request of which only the
// head and the start of the body are sent.
std::string statusLine(int port, const std::string &head)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return "no socket";
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return "no connection";
    }
    // A listener that waits for the whole body never answers: the test fails, not hangs.
    timeval wait{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string sent = head + "{\"_parameters\":[";
    ::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        answer.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return answer.substr(0, 12);
}

} // namespace

TEST_F(Standins, LargeBodiesWithoutSessionOrCredentialsAreRefusedUnread)
{
    ksb::standin::LoginContractOptions lo;
    lo.authPort = 0;
    ksb::standin::AuthServer auth(lo, *server);
    auth.start();
    const std::string fifty = "Content-Length: 52428800\r\n\r\n";
    const std::string updater = basic(QStringLiteral("QV5UPDATES"),
                                      ksb::updater::updatePassword(QLatin1String(kUpdaterKey),
                                                                   QDateTime::currentDateTimeUtc().date()));
    const struct {
        const char *port;
        int number;
        std::string head;
        const char *status;
    } cases[] = {
        {"application, no session", server->appPort(),
         "POST /datasnap/rest/TKSBServerMethods/QV_Login HTTP/1.1\r\nHost: x\r\nAuthorization: "
             + basic(QStringLiteral("KSB"), {}) + "\r\n" + fifty,
         "HTTP/1.1 413"},
        {"application, an unknown session", server->appPort(),
         "POST /datasnap/rest/TKSBServerMethods/B_OpenSession HTTP/1.1\r\nHost: x\r\nPragma: dssession=ABC\r\n"
         "Authorization: " + basic(QStringLiteral("KSB"), {}) + "\r\n" + fifty,
         "HTTP/1.1 413"},
        {"application, in chunks without a session", server->appPort(),
         "POST /datasnap/rest/TKSBServerMethods/QV_Login HTTP/1.1\r\nHost: x\r\nAuthorization: "
             + basic(QStringLiteral("KSB"), {}) + "\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n",
         "HTTP/1.1 411"},
        {"authentication, no credentials", auth.port(),
         "POST /datasnap/rest/TQVAuthMethods/QV_GetServerInfo HTTP/1.1\r\nHost: x\r\n" + fifty, "HTTP/1.1 401"},
        {"job interface, no session", jobs->port(), "POST /SYS_AGS_Count HTTP/1.1\r\nHost: x\r\n" + fifty,
         "HTTP/1.1 413"},
        {"update server, no credentials", updates->port(),
         "POST /datasnap/rest/TServerMethods/UploadFile HTTP/1.1\r\nHost: x\r\n" + fifty, "HTTP/1.1 401"},
        {"update server, an updater's credentials", updates->port(),
         "POST /datasnap/rest/TServerMethods/UploadFile HTTP/1.1\r\nHost: x\r\nAuthorization: " + updater + "\r\n"
             + fifty,
         "HTTP/1.1 413"},
    };
    // The peak of resident memory is measured from here.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        GTEST_SKIP() << "the peak of resident memory cannot be reset here";
    clear.close();
    const long before = statusKb("VmRSS:");
    for (const auto &c : cases)
        EXPECT_EQ(statusLine(c.number, c.head), c.status) << c.port;
    EXPECT_LT(statusKb("VmHWM:") - before, 10 * 1024);

    // A session's caller may send a larger body, up to the port's limit.
    const QString token = demoSession();
    ASSERT_FALSE(token.isEmpty());
    const std::string large(200 * 1024, ' ');
    httplib::Client http("127.0.0.1", server->appPort());
    http.set_basic_auth("KSB", "");
    const auto res = http.Post("/datasnap/rest/TKSBServerMethods/B_TestConnection",
                               {{"Pragma", "dssession=" + token.toStdString()}},
                               "{\"_parameters\":[1.5,\"x\"]}" + large, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
}

TEST_F(Standins, LoginsWithoutACallExpireInMinutesAndGoInBoundedBatches)
{
    const auto count = [this](const QString &sql) {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    };
    const auto unused = server->createSession(1000, QStringLiteral("demo"), true);
    const auto used = server->createSession(1000, QStringLiteral("demo"), true);
    const auto fresh = server->createSession(1000, QStringLiteral("demo"), true);
    // A login holds no memory until its first call.
    EXPECT_EQ(server->liveSessionCount(), 0u);
    ASSERT_TRUE(server->findSession(used.token));
    EXPECT_EQ(server->liveSessionCount(), 1u);
    // Eleven minutes later: the one never used has expired, the used one lives on.
    count(QStringLiteral("UPDATE sessions SET created = created - 660, lastused = lastused - 660 WHERE token IN ('%1', "
                         "'%2')")
              .arg(unused.token, used.token));
    EXPECT_FALSE(server->findSession(unused.token));
    EXPECT_TRUE(server->findSession(used.token));
    EXPECT_TRUE(server->findSession(fresh.token));

    // 2,500 logins left unused: each later login removes at most one batch of them.
    count(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) INSERT INTO "
                         "sessions (token, sessionid, klantid, loginname, dossierid, created, lastused, used) SELECT "
                         "'old' || i, 100000 + i, 1000, 'demo', -1, 1000, 1000, 0 FROM n"));
    const int all = count(QStringLiteral("SELECT COUNT(*) FROM sessions"));
    // A stand-in started again looks for them at its first login.
    restart();
    server->createSession(1000, QStringLiteral("demo"), true);
    // The first batch took the closed session and 999 of the old ones.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), all + 1 - ksb::standin::SessionStore::kPurgeBatch);
    server->createSession(1000, QStringLiteral("demo"), true);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), all + 2 - 2 * ksb::standin::SessionStore::kPurgeBatch);
    EXPECT_EQ(server->purgeExpiredSessions(), 501);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE token LIKE 'old%'")), 0);
    EXPECT_TRUE(server->findSession(used.token));
    EXPECT_TRUE(server->findSession(fresh.token));
}
