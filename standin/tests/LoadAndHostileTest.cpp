// The stand-in under concurrent clients and hostile messages: logins and writes from many
// threads at once, writes of a viewer, bodies and conditions that would cost without
// bound, and sessions left behind (guessing secrets: SecretsAndCostsTest.cpp).
#include "ApplicationServer.h"
#include "DemoLogin.h"
#include "BookkeepingSettings.h"
#include "DemoStandin.h"
#include "Documents.h"
#include "DossierTables.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "RelationMailing.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"
#include "TableRead.h"
#include "UpdateCatalogue.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "Marshal.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "RemoteCatalogue.h"

#include <gtest/gtest.h>

#include <limits>

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

using ksb::standin::Options;
using ksb::standin::StandinServer;

namespace {


// The catalogue gives the server class that belongs in the path of a call. A method it does not
// know gives an empty text, and so a path with an empty class part.
QString classOf(const char *method)
{
    for (const auto &m : ksb::remote::catalogueMethods())
        if (qstrcmp(m.spec.name, method) == 0)
            return QLatin1String(m.serverClass);
    return {};
}

// One client of the application server over HTTP, as the client's connection talks.
struct Client {
    explicit Client(int port) : http("127.0.0.1", port)
    {
        http.set_basic_auth("KSB", "");
        // One TCP connection serves all calls of a client, so each thread in the tests below makes
        // a Client of its own.
        http.set_keep_alive(true);
    }
    // The JSON answer of a call, or an empty text with the status when it fails.
    QByteArray call(const char *method, const QByteArray &params, int *status = nullptr)
    {
        httplib::Headers headers;
        // Before the first login there is no token and the header is left out. Later calls,
        // including a repeated login, carry the last token received.
        if (!token.isEmpty())
            headers.emplace("Pragma", "dssession=" + token.toStdString());
        const std::string path = "/datasnap/rest/" + classOf(method).toStdString() + "/" + method;
        // The parameters are JSON text already and are pasted in as they stand: 1,"" becomes
        // {"_parameters":[1,""]}. The caller takes care of quotes and escapes.
        const auto res = http.Post(path, headers, "{\"_parameters\":[" + params.toStdString() + "]}", "application/json");
        // A status of -1 means that no HTTP answer arrived at all, which sets it apart from a
        // refusal by the server.
        if (status)
            *status = res ? res->status : -1;
        if (!res || res->status != 200)
            return {};
        if (method == std::string("QV_Login")) {
            const QString pragma = QString::fromStdString(res->get_header_value("Pragma"));
            token = pragma.section(QLatin1Char('='), 1).section(QLatin1Char(','), 0, 0);
        }
        return QByteArray::fromStdString(res->body);
    }
    bool login(const QString &user, const QString &password = QStringLiteral("demo1234"))
    {
        // The user name goes into the JSON unescaped, so it must hold no quote or backslash. A
        // call that fails returns an empty text, which does not contain the success mark and so
        // counts as a failed login.
        return call("QV_Login", "1000,\"" + user.toUtf8() + "\",\"" + wirePassword(password).toUtf8() + "\"")
            .contains("\"IsSuccess\":true");
    }
    httplib::Client http;
    QString token;
};

class StandinLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a folder for the data file nothing after this can work, so the test ends here.
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<StandinServer>(demoOptions(dir));
        // The handlers are all registered before start(), so the first request already finds them.
        ksb::standin::installLoginContract(*server);
        ksb::standin::registerJobHandlers(*server);
        ksb::standin::registerParameterRowHandlers(*server);
        server->start();
    }
    QSqlQuery query(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }
    int count(const QString &sql)
    {
        QSqlQuery q = query(sql);
        // No row gives -1, which no expected count equals. A query that failed can therefore not
        // pass for a count of zero.
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Members are destroyed in reverse order, so the server declared after the folder goes first
    // and the folder is removed once nothing uses it.
    QTemporaryDir dir;
    std::unique_ptr<StandinServer> server;
};

} // namespace

TEST_F(StandinLoad, ConcurrentLoginsAndParameterWritesAllSucceed)
{
    // Eight threads log in 200 times together.
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // The lambda holds references to the counter and the fixture. They stay alive because
            // the threads are joined before the test returns.
            Client c(server->appPort());
            for (int i = 0; i < 25; ++i)
                if (!c.login(QStringLiteral("demo")))
                    ++refused;
        });
    for (auto &t : threads)
        t.join();
    // A thread that has been joined cannot be joined again. Clearing the vector keeps the second
    // join loop to the threads of the second part.
    threads.clear();
    EXPECT_EQ(refused.load(), 0);
    // Eight threads times 25 logins make 200. A repeated login sends the token of the one before,
    // yet must still get a session of its own. The count has to come before the next part, which
    // logs in 32 more times.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT sessionid) FROM sessions")), 200);

    // 32 sessions write parameter rows at the same time: each write succeeds and stays.
    std::atomic<int> failed{0};
    // The loop variable is captured by value, because it changes while the threads are starting
    // and each needs its own number for its rows.
    for (int t = 0; t < 32; ++t)
        threads.emplace_back([&, t] {
            Client c(server->appPort());
            // The order matters: the dossier is opened within the session that the login gave. A
            // thread that fails here counts once and skips its four writes.
            if (!c.login(QStringLiteral("demo")) || !c.call("B_OpenSession", "1,\"\"").contains("\"IsSuccess\":true")) {
                ++failed;
                return;
            }
            for (int i = 0; i < 4; ++i) {
                // Each thread has a range of ten numbers to itself: thread 2 writes 1020 to 1023,
                // and the last thread ends at 1313. No two writes meet on a row, so 32 times 4
                // gives 128 rows.
                const QByteArray nr = QByteArray::number(1000 + t * 10 + i);
                if (!c.call("B_PAR_KSBPM1_UPDATE", nr + ",\"rij " + nr + "\",\"a\",\"b\",1,2,3,4")
                         .contains("\"IsSuccess\":true"))
                    ++failed;
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    // The text is compared with the row's own number, so row 1023 must say "rij 1023". A write
    // that was lost, or that landed on another session's row, lowers the count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbpm1 WHERE dossierid = 1 AND nr >= 1000 AND oms = "
                                   "'rij ' || nr")),
              128);
}

TEST_F(StandinLoad, AViewerOwningTheDossierIsRefusedEveryWrite)
{
    // As owner of the dossier the viewer has the strongest claim to it, so the refusals below must
    // come from the user's own rights.
    query(QStringLiteral("UPDATE dossiers SET owner = 'kijker' WHERE dossierid = 1"));
    // The update and delete calls further down need an existing file to aim at. Its oms is not
    // given here, and the last checks find the row again by its empty oms.
    query(QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, filename) "
                         "VALUES (1, 1, 'A', 'AANK', 1, 1, 'f.txt')"));
    // A report with status 0 for the archive and delete calls to work on.
    query(QStringLiteral("INSERT INTO rapporten (klantid, dossierid, ts, rnr, rtype, rnaam, gebruiker, status, rsoort, "
                         "module, fname) VALUES (1000, 1, 0, 1, 0, 'Rapport', 'kijker', 0, 0, 'KSB', 'r.pdf')"));
    Client viewer(server->appPort());
    ASSERT_TRUE(viewer.login(QStringLiteral("kijker")));
    // The viewer opens both demo dossiers, as the dossier list offers them.
    EXPECT_TRUE(viewer.call("B_OpenSession", "2,\"" + MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")).toUtf8()
                                                 + "\"")
                    .contains("\"IsSuccess\":true"));
    // Dossier 1 is opened last, because the writes below are meant for it and its rows are the
    // ones counted afterwards. With the dossier and B_BJ_Openen done, the lack of either cannot be
    // the reason for a refusal.
    ASSERT_TRUE(viewer.call("B_OpenSession", "1,\"\"").contains("\"IsSuccess\":true"));
    ASSERT_TRUE(viewer.call("B_BJ_Openen", "1").contains("\"IsSuccess\":true"));

    // The object goes through the client's own marshalling, so the body has the form that a real
    // call would send.
    auto cent = ksb::datasnap::makeRecord<TParCent>();
    cent->CentList->Add(std::make_unique<TCentRek>(1, QStringLiteral("400000"), QStringLiteral("Klanten")));
    const struct {
        const char *method;
        QByteArray params;
    } writes[] = {
        {"B_PAR_KSBPM1_UPDATE", "1,\"x\",\"a\",\"b\",1,2,3,4"},
        {"B_PAR_BJpm1_Update", "1,\"x\",\"a\",\"b\",1,2,3,4"},
        {"B_PAR_BJpm1_UpdateCent", ksb::datasnap::toJson(*cent)},
        {"B_UploadFile", "1,\"A\",\"AANK\",1,3,\"YWJj\",\"txt\",\"oms\""},
        {"B_DOCF_Insert", "1,\"A\",\"AANK\",1,0,\"g.txt\",\"txt\",\"oms\""},
        {"B_DOCF_Update", "1,\"A\",\"AANK\",1,1,\"nieuw\""},
        {"B_DOCF_Delete", "1,\"A\",\"AANK\",1,1"},
        {"D_Rapporten_Archiveer", "1,\"kijker\""},
        {"D_Rapporten_Delete", "1,\"kijker\""},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.method);
        const QByteArray answer = viewer.call(w.method, w.params);
        // This method answers a bare boolean, so its refusal is false and carries no reason to
        // compare.
        if (qstrcmp(w.method, "B_PAR_BJpm1_Update") == 0) {
            EXPECT_EQ(answer, QByteArray("{\"result\":[false]}"));
        } else {
            EXPECT_TRUE(answer.contains("U heeft onvoldoende rechten voor deze actie.")) << answer.toStdString();
        }
    }
    // Nothing changed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbpm1 WHERE dossierid = 1 AND oms = 'x'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bjpm1 WHERE oms IN ('x', 'Klanten') AND par1 = 'a'")), 0);
    // Finding the row with its empty oms shows that the file was neither deleted nor given the new
    // text "nieuw".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM docfiles WHERE dossierid = 1 AND oms = ''")), 1);
    // The one report is still there with its status of 0, so neither the archive nor the delete
    // call touched it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM rapporten WHERE status = 0")), 1);
}

TEST_F(StandinLoad, ReferencesToALargeObjectAreRefusedInBoundedMemory)
{
    // One centralisation account with a long description, then references to it filling
    // a body of about 1 MB: read as copies, it would take gigabytes.
    auto cent = ksb::datasnap::makeRecord<TParCent>();
    // The length of the description is what each copy would cost: 200,000 characters against a
    // reference of some 42 bytes.
    cent->CentList->Add(std::make_unique<TCentRek>(1, QStringLiteral("400000"), QString(200000, QLatin1Char('x'))));
    QByteArray json = ksb::datasnap::toJson(*cent);
    const qsizetype item = json.indexOf("{\"type\":\"KSB500Objects.TCentRek\"");
    // The item sits inside the outer object, so a valid position is above zero, and -1 for a
    // changed type name ends the test.
    ASSERT_GT(item, 0);
    const QString head = QString::fromUtf8(json.mid(item, 80));
    // The number of the object is the second field of the item: the text between the first and
    // second comma, and of that the part after the colon. The type name holds no comma, and the
    // first 80 bytes reach far enough, well short of the long description.
    const QByteArray id = head.section(QLatin1Char(','), 1, 1).section(QLatin1Char(':'), 1).toUtf8();
    // The first closing bracket after the item ends the list, since the description consists of x
    // alone. References inserted here become further elements of that list, after the object they
    // point to.
    const qsizetype end = json.indexOf(']', item);
    QByteArray refs;
    // With a one-digit number a reference takes about 42 bytes, so roughly 19,000 of them fit.
    // Read as copies they would hold 19,000 times 200,000, or 3.8 billion characters.
    while (refs.size() < 800000)
        refs += ",{\"type\":\"KSB500Objects.TCentRek\",\"ref\":" + id + "}";
    json.insert(end, refs);
    ASSERT_GT(json.size(), 1000000);

    Client c(server->appPort());
    ASSERT_TRUE(c.login(QStringLiteral("demo")));
    int status = 0;
    c.call("B_PAR_BJpm1_UpdateCent", json, &status);
    EXPECT_EQ(status, 400);
    // The same body goes straight into handle(), because call() returns an empty text for any
    // status other than 200 and so hides the reason. The session is made directly, as no login
    // takes place on this path.
    const ksb::standin::Session s = server->createSession(1000, QStringLiteral("demo"), true);
    const auto reply = server->handle(classOf("B_PAR_BJpm1_UpdateCent"), QStringLiteral("B_PAR_BJpm1_UpdateCent"),
                                      "{\"_parameters\":[" + json + "]}", QStringLiteral("dssession=") + s.token);
    EXPECT_EQ(reply.status, 400);
    EXPECT_TRUE(reply.body.contains("times its size")) << reply.body.left(300).toStdString();
}

TEST_F(StandinLoad, ALongInListIsAnsweredInLinearTimeAndAnOverlongConditionRefused)
{
    // Every value is followed by a comma, and the last comma is overwritten by the closing
    // bracket: 3 gives "nr IN (0,1,2)". The count must be at least 1, or the opening bracket would
    // be overwritten instead.
    auto condition = [](int values) {
        QString where = QStringLiteral("nr IN (");
        for (int i = 0; i < values; ++i)
            where += QString::number(i) + QLatin1Char(',');
        where.back() = QLatin1Char(')');
        return where;
    };
    // The grammar's parse is what grew with the square of the list; it must grow linearly.
    auto parseNanoseconds = [&](const QString &where) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const auto q = ksb::standin::buildTableQuery(QStringLiteral("KSBpm1"), QStringLiteral("*"), where, QString(), 0,
                                                     0, 1, &error);
        EXPECT_TRUE(q) << error.toStdString();
        // A reading below one millisecond is raised to one. The bound is a multiple of the small
        // reading, and a tiny one would make it so tight that mere timer noise could break it.
        return std::max<qint64>(timer.nsecsElapsed(), 1000000);
    };
    const QString tenThousand = condition(10000);
    const QString hundredThousand = condition(100000);
    // The best of five interleaved runs of each size, so a busy machine's pauses do not
    // decide; the bound leaves room for cache effects, a quadratic parse would still be a
    // hundred times slower.
    qint64 small = std::numeric_limits<qint64>::max();
    // Both start at the largest value, so the first run always replaces them.
    qint64 large = small;
    for (int run = 0; run < 5; ++run) {
        small = std::min(small, parseNanoseconds(tenThousand));
        large = std::min(large, parseNanoseconds(hundredThousand));
    }
    // And the long list is answered.
    QString answerError;
    const auto q = ksb::standin::buildTableQuery(QStringLiteral("KSBpm1"), QStringLiteral("*"), hundredThousand,
                                                 QString(), 0, 0, 1, &answerError);
    // The query is dereferenced below, so the test must stop if it was not built.
    ASSERT_TRUE(q) << answerError.toStdString();
    EXPECT_TRUE(ksb::standin::answerTableQuery(server->storage().db(),
                                               *ksb::standin::findKnownTable(QStringLiteral("KSBpm1")), *q,
                                               &answerError))
        << answerError.toStdString();
    // Ten times the values should take about ten times as long when the parse is linear and a
    // hundred times when it is quadratic. A factor of 30 lies between the two.
    EXPECT_LE(large, 30 * small) << small << " ns for 10,000 values, " << large << " ns for 100,000";

    QString error;
    // The text before the x's has seven characters and the closing quote adds one, so the
    // condition is eight characters over the limit. It is a single comparison with one literal, so
    // its length is what must be refused, not the number of its parts.
    const QString overlong = QStringLiteral("oms = '") + QString(ksb::standin::kMaxConditionLength, QLatin1Char('x'))
                             + QLatin1Char('\'');
    EXPECT_FALSE(ksb::standin::buildTableQuery(QStringLiteral("KSBpm1"), QStringLiteral("*"), overlong, QString(), 0, 0,
                                               1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("longer than"))) << error.toStdString();
}

TEST_F(StandinLoad, TheAuthenticationPortRefusesAHugeBodyBeforeReadingIt)
{
    ksb::standin::LoginContractOptions lo;
    // Port 0 lets the system pick a free port, which is read back from auth.port() after the
    // start. Test runs side by side do not compete for a fixed number.
    lo.authPort = 0;
    ksb::standin::AuthServer auth(lo, *server);
    auth.start();
    // A plain socket is used because an HTTP client would go on to send the body it announced,
    // while this test must stop after the first bytes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(auth.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // A listener that waits for the whole body never answers: the test fails, not hangs.
    timeval wait{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // 300 MB announced with valid credentials; only the first bytes are ever sent.
    const std::string credentials =
        QByteArray("Quarnel 5:" + ksb::standin::authDayPassword(QDate::currentDate(), lo.dayConstant).toUtf8())
            .toBase64()
            .toStdString();
    // The announced length is 300 times 1024 times 1024, or 314,572,800 bytes, and the body breaks
    // off within its first key. An answer can therefore come only from a server that decides on
    // the headers.
    const std::string head = "POST /datasnap/rest/TQVAuthMethods/QV_GetServerInfo HTTP/1.1\r\nHost: x\r\n"
                             "Authorization: Basic " + credentials + "\r\nContent-Length: 314572800\r\n\r\n{\"_para";
    ASSERT_EQ(::send(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    std::string answer;
    char buf[4096];
    // The answer may arrive in pieces, so reading goes on until the server closes the connection,
    // which gives 0, or the timeout strikes, which gives -1. What has arrived by then is checked
    // either way.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        answer.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    // rfind with position 0 looks at the very start and nowhere else, so 0 means that the answer
    // begins with this status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    auth.stop();
}

TEST_F(StandinLoad, ExpiredAndClosedSessionsArePurged)
{
    // Three sessions for three fates: this one is set back 13 hours below and must count as
    // expired, the second is closed, and the third stays untouched to show that the purge spares
    // it.
    const auto old = server->createSession(1000, QStringLiteral("demo"), true);
    const auto closed = server->createSession(1000, QStringLiteral("demo"), true);
    const auto live = server->createSession(1000, QStringLiteral("demo"), true);
    ASSERT_TRUE(server->closeSession(closed.sessionId, live));
    query(QStringLiteral("UPDATE sessions SET lastused = lastused - 13 * 3600 WHERE token = '%1'").arg(old.token));
    // A stand-in started again on the file knows only what the file holds.
    server->stop();
    // The options are copied out first, since the next line destroys the server that holds them.
    // The old server is gone before the new one opens the same data file.
    Options o = server->options();
    server.reset();
    // The new server is not started: purging and looking up sessions are direct calls and need no
    // port.
    server = std::make_unique<StandinServer>(o);
    // The two are the expired session and the closed one, which leaves the live one as the only
    // row.
    EXPECT_EQ(server->purgeExpiredSessions(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 1);
    EXPECT_FALSE(server->findSession(old.token));
    EXPECT_TRUE(server->findSession(live.token));
}

TEST(UpdateFolder, IsCreatedReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("updates"));
    ksb::standin::UpdateCatalogue::seedDemo(root);
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Qt also reports what the current user may do, in separate User flags next to the Owner
    // flags. These are masked out, so that any group or other permission would remain and make the
    // comparison fail.
    EXPECT_EQ(QFileInfo(root).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerOnly);
    // The subfolder is checked too, because permissions set on the root do not pass to a folder
    // created inside it.
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/Win64")).permissions()
                  & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              ownerOnly);
}

TEST_F(StandinLoad, AWriteTheDataFileCannotTakeAnswersItsResultWithTheReason)
{
    Client c(server->appPort());
    ASSERT_TRUE(c.login(QStringLiteral("demo")));
    ASSERT_TRUE(c.call("B_OpenSession", "1,\"\"").contains("\"IsSuccess\":true"));
    // The table goes after the login and the opened dossier, so that these succeed and the write
    // is the step that fails.
    query(QStringLiteral("DROP TABLE ksbpm1"));
    int status = 0;
    const QByteArray answer = c.call("B_PAR_KSBPM1_UPDATE", "7,\"x\",\"a\",\"b\",1,2,3,4", &status);
    // The failure must travel inside a normal answer with status 200, where a client finds
    // IsSuccess and the reason. With an HTTP error, call() would return an empty text and both
    // checks below would fail.
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(answer.contains("\"IsSuccess\":false")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("B_PAR_KSBPM1_UPDATE failed in the stand-in")) << answer.toStdString();
}

namespace {

// Every family of the stand-in on the demo data, as qvstandin serves it, with the client's
// connection and proxy.
class StandinWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<StandinServer>(demoOptions(dir));
        // install() is virtual and is called from SetUp, not from a constructor, so a derived
        // fixture's own set of handlers takes effect. It must run before start().
        install(*server);
        server->start();
        // This is a static shared by all tests in the process, so TearDown empties it again for
        // the tests of other fixtures.
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
    }
    // The handler families, installed before the server starts.
    virtual void install(StandinServer &s)
    {
        ksb::standin::installLoginContract(s);
        ksb::standin::registerJobHandlers(s);
        ksb::standin::registerParameterRowHandlers(s);
        ksb::standin::installShellMethods(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installRelations(s);
        ksb::standin::installDocuments(s);
        ksb::standin::installRelationWrites(s);
        ksb::standin::installBookkeepingSettings(s);
        ksb::standin::installRelationMailing(s, 25);
    }
    void TearDown() override { ClientVar::ServerClassName.clear(); }

    // Each call gets a new proxy on the same connection. The login and the opened dossier outlive
    // a single proxy, so tests can log in through one and write through the next.
    TKSBServerMethodsClient proxy() { return TKSBServerMethodsClient(&connection, false); }

    // Logs `user` of customer 1000 in through the proxy, as the client's login sends it.
    bool login(const QString &user)
    {
        // The connection is set up here and not in the constructor, because the port is known once
        // the server has started.
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(server->appPort());
        connection.setUserName(QStringLiteral("KSB"));
        const auto r = proxy().QV_Login(1000, user, wirePassword(QStringLiteral("demo1234")));
        // A missing result counts as a failed login, so callers need no check for null.
        return r && r->IsSuccess;
    }

    int count(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Every stored value of the data file but the sessions and logins, table by table.
    QString contents()
    {
        // The table names come from the schema, so a table added later is compared without a
        // change here. Sessions are left out because using one updates its row, which would make
        // two texts differ although no write got through.
        QSqlDatabase db = server->storage().db();
        QSqlQuery tables(db);
        EXPECT_TRUE(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                               "LIKE '%session%' AND name NOT LIKE '%login%' ORDER BY name")));
        QString all;
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery rows(db);
            // A fixed order makes the two texts comparable, since SQL promises none by itself. It
            // relies on every table having a rowid; one created WITHOUT ROWID would fail this
            // query.
            EXPECT_TRUE(rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) << table.toStdString();
            all += table + QLatin1Char('\n');
            while (rows.next()) {
                for (int i = 0; i < rows.record().count(); ++i)
                    all += rows.value(i).toString() + QLatin1Char('|');
                all += QLatin1Char('\n');
            }
        }
        return all;
    }

    QTemporaryDir dir;
    std::unique_ptr<StandinServer> server;
    // Declared last and so destroyed first: the connection is gone before the server it talks to,
    // and the server before its folder.
    ksb::datasnap::TDSConnection connection;
};

} // namespace

TEST_F(StandinWrites, AViewerOwningTheDossierIsRefusedEveryWriteOfTheLedgerReturnsStructuresRelationsAndSettings)
{
    QSqlQuery(server->storage().db()).exec(QStringLiteral("UPDATE dossiers SET owner = 'kijker' WHERE dossierid = 1"));
    ASSERT_TRUE(login(QStringLiteral("kijker")));
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    // The snapshot follows the login, the dossier and B_BJ_Openen, so that whatever those store is
    // part of the starting state and is not taken for a write.
    const QString before = contents();

    auto account = ksb::datasnap::makeRecord<TAr>();
    account->Brs = QStringLiteral("123456");
    account->Oms = QStringLiteral("Nieuw");
    // The account insert uses a new number, while this update names 400000, which the copy call
    // below uses as its source too.
    auto existing = ksb::datasnap::makeRecord<TAr>();
    existing->Brs = QStringLiteral("400000");
    existing->Oms = QStringLiteral("Klanten gewijzigd");
    auto ratio = ksb::datasnap::makeRecord<TBTWWerkelijkGebruik>();
    ratio->Volgnr = 2;
    auto adr = ksb::datasnap::makeRecord<TADR>();
    adr->KL = QStringLiteral("K");
    adr->Naam1 = QStringLiteral("Nieuwe klant");
    auto contact = ksb::datasnap::makeRecord<TADRContact>();
    contact->Naam = adr->Naam1;

    using Write = std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)>;
    const QString k = QStringLiteral("K"), nr = QStringLiteral("000002/000"), m = QStringLiteral("M");
    const struct {
        // The name serves the trace of a failure; the lambda beside it decides what is called. A
        // new row must keep the two in step by hand.
        const char *method;
        Write write;
    } writes[] = {
        {"B_AR_Insert", [&](auto &p) { return p.B_AR_Insert(account.get()); }},
        {"B_AR_Update", [&](auto &p) { return p.B_AR_Update(existing.get()); }},
        {"B_AR_Copy", [&](auto &p) { return p.B_AR_Copy(QStringLiteral("400000"), QStringLiteral("400100"), QStringLiteral("x")); }},
        {"B_AR_Delete", [&](auto &p) { return p.B_AR_Delete(QStringLiteral("609900")); }},
        {"B_HOEV_Insert", [&](auto &p) { return p.B_HOEV_Insert(QStringLiteral("612000"), QStringLiteral("KG"), QStringLiteral("#")); }},
        {"B_HOEV_Update", [&](auto &p) { return p.B_HOEV_Update(QStringLiteral("612000"), QStringLiteral("KM"), QStringLiteral("#")); }},
        {"B_HOEV_Delete", [&](auto &p) { return p.B_HOEV_Delete(QStringLiteral("612000"), QStringLiteral("KM")); }},
        {"B_SilverFinSync", [&](auto &p) { return p.B_SilverFinSync(); }},
        {"B_BTWAD_Update", [&](auto &p) { return p.B_BTWAD_Update(QStringLiteral("I"), 1, QStringLiteral("00"), 5); }},
        {"B_BTWA_UpdateDetails", [&](auto &p) { return p.B_BTWA_UpdateDetails(1, true, false, false, QStringLiteral("c"), QStringLiteral("o")); }},
        {"B_BTWA_WG_IUD", [&](auto &p) { return p.B_BTWA_WG_IUD(QStringLiteral("D"), ratio.get()); }},
        {"B_BALSH_Insert", [&](auto &p) { return p.B_BALSH_Insert(m, QStringLiteral("t"), QStringLiteral("o"), QStringLiteral("N"), QStringLiteral("B"), QString(), 0); }},
        {"B_BALSH_Update", [&](auto &p) { return p.B_BALSH_Update(m, 1, QStringLiteral("t"), QStringLiteral("o"), QStringLiteral("N"), QStringLiteral("B"), QString(), 0); }},
        {"B_BALSH_Delete", [&](auto &p) { return p.B_BALSH_Delete(m, 1); }},
        {"B_BALSH_Omzetten_Intern", [&](auto &p) { return p.B_BALSH_Omzetten_Intern(m, 1); }},
        {"B_BALSH_Ext_Import", [&](auto &p) { return p.B_BALSH_Ext_Import(2, m, 1, true); }},
        {"B_BALSD_Insert", [&](auto &p) { return p.B_BALSD_Insert(m, 1, 9990, 0, QStringLiteral("p"), QStringLiteral("100000"), QStringLiteral("199999"), 0, 0, 1, 0); }},
        {"B_BALSD_Update", [&](auto &p) { return p.B_BALSD_Update(m, 1, 100, 0, QStringLiteral("p"), QStringLiteral("100000"), QStringLiteral("199999"), 0, 0, 1, 0); }},
        {"B_BALSD_Delete", [&](auto &p) { return p.B_BALSD_Delete(m, 1, 100); }},
        {"B_BALSD_OmzettenNaarSubtot2", [&](auto &p) { return p.B_BALSD_OmzettenNaarSubtot2(m, QStringLiteral("o"), 1, 100000, 199999, 9991, 1); }},
        {"B_BALSUBH_Insert", [&](auto &p) { return p.B_BALSUBH_Insert(QStringLiteral("o"), QStringLiteral("t"), QStringLiteral("c"), 0); }},
        {"B_BALSUBH_Update", [&](auto &p) { return p.B_BALSUBH_Update(1, 1, QStringLiteral("o"), QStringLiteral("t"), QStringLiteral("c"), 0); }},
        {"B_BALSUBH_Delete", [&](auto &p) { return p.B_BALSUBH_Delete(1, 1); }},
        {"B_BALSUBD_Insert", [&](auto &p) { return p.B_BALSUBD_Insert(1, 1, QStringLiteral("100000"), QStringLiteral("199999")); }},
        {"B_BALSUBD_Update", [&](auto &p) { return p.B_BALSUBD_Update(1, 1, 1, QStringLiteral("1"), QStringLiteral("2")); }},
        {"B_BALSUBD_Delete", [&](auto &p) { return p.B_BALSUBD_Delete(1, 1, 1); }},
        {"B_BALSUBD_DeleteEmptyRows", [&](auto &p) { return p.B_BALSUBD_DeleteEmptyRows(); }},
        {"D_ADR_InsertUpdate", [&](auto &p) { return p.D_ADR_InsertUpdate(QStringLiteral("I"), adr.get(), contact.get()); }},
        {"D_ADR_TAG_Insert", [&](auto &p) { return p.D_ADR_TAG_Insert(k, nr, 0, QStringLiteral("nieuw")); }},
        {"D_ADR_TAG_Delete", [&](auto &p) { return p.D_ADR_TAG_Delete(k, nr, 0, QStringLiteral("nieuw")); }},
        {"D_ADR_Converteer", [&](auto &p) { return p.D_ADR_Converteer(QStringLiteral("P"), QStringLiteral("000001/000"), k, QString()); }},
        {"D_Zipcodes_InsertDelete", [&](auto &p) { return p.D_Zipcodes_InsertDelete(QStringLiteral("I"), QStringLiteral("BE"), QStringLiteral("9999"), QStringLiteral("Nergens")); }},
        {"D_Landen_InsertUpdate", [&](auto &p) { return p.D_Landen_InsertUpdate(QStringLiteral("I"), QStringLiteral("XQ"), QStringLiteral("Xland"), {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("N")); }},
        {"D_Landen_Delete", [&](auto &p) { return p.D_Landen_Delete(QStringLiteral("BE")); }},
        {"B_Rappels_Par_InsertUpate", [&](auto &p) { return p.B_Rappels_Par_InsertUpate(1, 1, 1, 1, 1, 1, 1, 0, 0, 0); }},
        {"B_PAR_CODA_UpdateCodaBoxFolder", [&](auto &p) { return p.B_PAR_CODA_UpdateCodaBoxFolder(QStringLiteral("x")); }},
        {"B_PAR_UseSilverFin", [&](auto &p) { return p.B_PAR_UseSilverFin(QStringLiteral("x")); }},
        {"B_PAR_BW_InsertUpdateDelete", [&](auto &p) { return p.B_PAR_BW_InsertUpdateDelete(QStringLiteral("I"), 9, QStringLiteral("x"), true); }},
        {"B_OSSpar_IUD", [&](auto &p) { return p.B_OSSpar_IUD(QStringLiteral("I"), QStringLiteral("DE"), QStringLiteral("01"), QStringLiteral("GOODS"), QStringLiteral("STANDARD"), 19); }},
        {"B_BET_DBTR_Delete", [&](auto &p) { return p.B_BET_DBTR_Delete(1); }},
        {"B_BET_PMT_Delete", [&](auto &p) { return p.B_BET_PMT_Delete(1); }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.method);
        // The lambdas take the proxy by non-const reference, which cannot bind to a temporary, so
        // it needs a variable of its own.
        auto p = proxy();
        const auto r = w.write(p);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(r->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    }
    // One comparison after all the writes catches a call that answered with a refusal but had
    // already changed something, in whichever table that was.
    EXPECT_EQ(contents(), before);
}

TEST_F(StandinWrites, AGridChangeThatFailsHalfwayLeavesTheReturnAsItWas)
{
    ASSERT_TRUE(login(QStringLiteral("demo")));
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    // The change log refuses the line of grid 99, after the grid itself was written.
    QSqlQuery(server->storage().db())
        .exec(QStringLiteral("CREATE TRIGGER log_refuses BEFORE INSERT ON doslog WHEN NEW.oms LIKE 'Rooster 99 %' "
                             "BEGIN SELECT RAISE(ABORT, 'log refused'); END"));
    // RAISE(ABORT) undoes the failing log insert and nothing before it. For the grid row to
    // disappear as well, both writes must share a transaction that the server rolls back.
    EXPECT_FALSE(proxy().B_BTWAD_Update(QStringLiteral("I"), 1, QStringLiteral("99"), 10)->IsSuccess);
    // Grid 88 does not match the trigger's pattern, so its log line is accepted. Its success also
    // shows that the failed call left no transaction open to block the next one.
    EXPECT_TRUE(proxy().B_BTWAD_Update(QStringLiteral("I"), 1, QStringLiteral("88"), 20)->IsSuccess);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM btwad WHERE dossierid = 1 AND volgnr = 1 AND rooster = '99'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM btwad WHERE dossierid = 1 AND volgnr = 1 AND rooster = '88'")), 1);
    // The single log line belongs to grid 88, as the one for grid 99 was refused.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM doslog WHERE dossierid = 1 AND volgnr = 1")), 1);
}

TEST_F(StandinWrites, SubtotalsAddedAtOnceAllSucceedUnderNumbersOfTheirOwn)
{
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&] {
            // Every thread has its own session on the same dossier, so the inserts compete for the
            // next number within one set of rows.
            Client c(server->appPort());
            if (!c.login(QStringLiteral("demo")) || !c.call("B_OpenSession", "1,\"\"").contains("\"IsSuccess\":true")) {
                ++failed;
                return;
            }
            for (int i = 0; i < 10; ++i)
                if (!c.call("B_BALSUBH_Insert", "\"Samen\",\"\",\"\",0").contains("\"IsSuccess\":true"))
                    ++failed;
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    // Sixteen threads times ten inserts make 160. Two calls that picked the same next number would
    // leave fewer distinct ones, even if both had answered success. The column here is dossier,
    // not dossierid as in the other tables.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT volgnr) FROM balsubh WHERE dossier = 1 AND oms = 'Samen'")), 160);
}

namespace {

// Every family of the stand-in as qvstandin installs it, with the client's proxy.
class StandinEveryWrite : public StandinWrites {
protected:
    // This replaces the parent's list of families instead of adding to it, so a family registered
    // by installApplicationServer is covered here without being named.
    void install(StandinServer &s) override { ksb::standin::installApplicationServer(s, 25); }
};

} // namespace

TEST_F(StandinEveryWrite, AViewerAndASessionWithoutDossierAreRefusedWithAReason)
{
    using Write = std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)>;
    const QString a = QStringLiteral("A"), aank = QStringLiteral("AANK"), k = QStringLiteral("K");
    // Both cases below run through the same table, so a write added here is tried by the viewer
    // and by the user without a dossier.
    const struct {
        const char *method;
        Write write;
    } writes[] = {
        {"B_PARdagb_Delete", [&](auto &p) { return p.B_PARdagb_Delete(1, a, aank); }},
        {"B_PARteksten_Delete", [&](auto &p) { return p.B_PARteksten_Delete(QStringLiteral("x")); }},
        {"B_DOCA_Delete", [&](auto &p) { return p.B_DOCA_Delete(1, a, aank, 1, 0); }},
        {"B_DOC_A_UpdateWG", [&](auto &p) { return p.B_DOC_A_UpdateWG(1, a, aank, 1, 1); }},
        {"B_DOC_D2_ChangeBrs", [&](auto &p) { return p.B_DOC_D2_ChangeBrs(1, a, aank, 1, 1, 0, 0, QStringLiteral("604000"), QStringLiteral("600000"), QString(), 0); }},
        {"B_ManueelAllesAfpunten", [&](auto &p) { return p.B_ManueelAllesAfpunten(k, QStringLiteral("000002/000"), QStringLiteral("AVFD"), -1, -1); }},
        {"B_DOC_FD2_UpdateComm", [&](auto &p) { return p.B_DOC_FD2_UpdateComm(1, a, aank, 1, 1, 0, 0, QStringLiteral("x")); }},
        {"B_BTWAF_Verwijderen", [&](auto &p) { return p.B_BTWAF_Verwijderen(2024, 1); }},
        {"B_BTWL_Delete", [&](auto &p) { return p.B_BTWL_Delete(2024, k); }},
        {"B_ICLH_Delete", [&](auto &p) { return p.B_ICLH_Delete(1); }},
        {"CL_DOS_BTW_Delete", [&](auto &p) { return p.CL_DOS_BTW_Delete(1, 1); }},
        {"D_CONTACT_Delete", [&](auto &p) { return p.D_CONTACT_Delete(k, QStringLiteral("000002/000"), QString(), 1); }},
        {"D_ADRF_Delete", [&](auto &p) { return p.D_ADRF_Delete(k, QStringLiteral("000002/000"), 1); }},
        {"B_CODA22_DeleteBadFiles", [&](auto &p) { return p.B_CODA22_DeleteBadFiles(); }},
        {"B_SODA2_Delete", [&](auto &p) { return p.B_SODA2_Delete(-1, 0); }},
        {"B_OPEN_BTWL_Delete", [&](auto &p) { return p.B_OPEN_BTWL_Delete(k, 2024); }},
        {"B_ARGROEPEN_Delete", [&](auto &p) { return p.B_ARGROEPEN_Delete(1); }},
        {"B_BJ_Delete", [&](auto &p) { return p.B_BJ_Delete(1); }},
        {"B_Periodes_Delete", [&](auto &p) { return p.B_Periodes_Delete(1); }},
        {"B_DOC_FD_Delete", [&](auto &p) { return p.B_DOC_FD_Delete(1, QStringLiteral("F"), QStringLiteral("BANK"), 1, 1, 0); }},
        {"B_DOC_FD_ChangeKoers", [&](auto &p) { return p.B_DOC_FD_ChangeKoers(1, QStringLiteral("F"), QStringLiteral("BANK"), 1, 2); }},
        {"B_BALH_Delete", [&](auto &p) { return p.B_BALH_Delete(QStringLiteral("M"), 1); }},
        {"B_PERJP_Delete", [&](auto &p) { return p.B_PERJP_Delete(0, 1); }},
        {"B_INTRH_Delete", [&](auto &p) { return p.B_INTRH_Delete(2026, 11, 19); }},
        {"B_PAR_BvrstKLd_Delete", [&](auto &p) { return p.B_PAR_BvrstKLd_Delete(QStringLiteral("L"), QStringLiteral("000002/000"), QStringLiteral("F"), 1, 10); }},
        {"B_BETh_Delete", [&](auto &p) { return p.B_BETh_Delete(1); }},
        {"D_ADR_Delete", [&](auto &p) { return p.D_ADR_Delete(k, QStringLiteral("000002/000"), QString()); }},
        {"B_PAR_CODADOP_Delete", [&](auto &p) { return p.B_PAR_CODADOP_Delete(1); }},
    };
    // The snapshot is taken inside the lambda, so each case compares with the state after its own
    // login and not with that of the case before.
    const auto refusedEvery = [&](const QString &reason) {
        const QString before = contents();
        for (const auto &w : writes) {
            SCOPED_TRACE(w.method);
            auto p = proxy();
            const auto r = w.write(p);
            ASSERT_TRUE(r);
            EXPECT_FALSE(r->IsSuccess);
            // An empty reason gets a failure of its own, which reads more clearly than a mismatch
            // of two texts.
            EXPECT_FALSE(r->ExtMss.isEmpty());
            EXPECT_EQ(r->ExtMss, reason);
        }
        // Its answer has room for no reason: a refusal is false.
        EXPECT_FALSE(proxy().B_OPEN_Delete(k, QString()));
        EXPECT_EQ(contents(), before);
    };

    {
        SCOPED_TRACE("a viewer");
        // The viewer opens the dossier and calls B_BJ_Openen first, so that the rights alone are
        // left as the ground for refusal.
        ASSERT_TRUE(login(QStringLiteral("kijker")));
        ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
        ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
        refusedEvery(QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    }
    {
        SCOPED_TRACE("a user without a dossier");
        // This user may write, as the earlier tests show, but opens nothing after logging in. The
        // login reuses the connection on which the viewer had dossier 1 open, so the expected
        // reason also shows that a new login does not inherit that dossier.
        ASSERT_TRUE(login(QStringLiteral("demo")));
        refusedEvery(QStringLiteral("Er is geen dossier geopend."));
    }
}
