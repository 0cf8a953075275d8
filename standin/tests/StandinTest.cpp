// The stand-in in process on a free loopback port, driven through the generated proxy
// and the real connection.
#include "DemoStandin.h"
#include "DemoLogin.h"
#include "StandinServer.h"

#include "Documents.h"
#include "DossierTables.h"
#include "Relations.h"
#include "JobInterface.h"
#include "ShellMethods.h"

#include "MiscFunctions.h"
#include "MISC500Objects.h"
#include "Marshal.h"
#include "MemTable.h"
#include "ServerMethods.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

using namespace ksb::datasnap;
using ksb::standin::Options;
using ksb::standin::SessionStore;
using ksb::standin::StandinServer;
using ksb::standin::Storage;

namespace {


#include "CallEveryMethod.inc"

// Each test gets a data folder of its own, one server and one client connection. The members are
// destroyed in reverse order of declaration, so the server goes first and the folder with its data
// file last. Keep that order when adding a member that uses one of them.
class Standin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that was never made.
        ASSERT_TRUE(dir.isValid());
        start();
    }
    // Starts the server with the built-in handlers and those that install adds.
    void start(const std::function<void(StandinServer &)> &install = {})
    {
        // A second call replaces the running server, but make_unique builds the new one before the
        // assignment destroys the old. A test that needs the old one closed first, as for a
        // restart, calls server.reset() itself.
        server = std::make_unique<StandinServer>(demoOptions(dir));
        // An empty std::function tests false, so the default adds nothing. The handlers go in
        // before start(), so they are there when the first request can arrive.
        if (install)
            install(*server);
        server->start();
        connection.setHostName(QStringLiteral("127.0.0.1"));
        // The port is read after start(), when the server listens, and set again at each start
        // because a new server may get another one.
        connection.setPort(server->appPort());
        connection.setUserName(QStringLiteral("KSB"));
    }
    // The session stays in the shared connection and not in the proxy, which ends with this call.
    // Any proxy made later on the same connection therefore runs in the session of the last
    // successful login.
    std::unique_ptr<TLoginResult> login(const QString &user = QStringLiteral("demo"),
                                        const QString &password = QStringLiteral("demo1234"))
    {
        TKSBServerMethodsClient proxy(&connection, false);
        return proxy.QV_Login(1000, user, wirePassword(password));
    }
    // ASSERT_TRUE needs a function that returns void, and a failure returns from this helper
    // alone: the calling test is marked as failed but goes on.
    void loginAndOpenDemo()
    {
        ASSERT_TRUE(login()->IsSuccess);
        TKSBServerMethodsClient proxy(&connection, false);
        ASSERT_TRUE(proxy.B_OpenSession(1, QString())->IsSuccess);
    }

    QTemporaryDir dir;
    TDSConnection connection;
    std::unique_ptr<StandinServer> server;
};

} // namespace

TEST_F(Standin, LoginIssuesASessionTokenThatEveryOtherCallNeeds)
{
    TKSBServerMethodsClient proxy(&connection, false);
    // Nothing has logged in yet, so the call carries no token and the proxy turns the refusal into
    // ESessionExpired.
    EXPECT_THROW(proxy.B_TestConnection(1.234, QStringLiteral("QV5")), ESessionExpired);

    // A wrong password is an ordinary answer with IsSuccess false and an error number, not an
    // exception, and it must leave the connection without a token.
    const auto refused = login(QStringLiteral("demo"), QStringLiteral("wrong"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_GT(refused->xCrErr, 0);
    EXPECT_TRUE(connection.sessionId().isEmpty());

    const auto ok = login();
    ASSERT_TRUE(ok && ok->IsSuccess);
    EXPECT_GT(ok->SessionID, 0);
    EXPECT_EQ(ok->UserRoles, QStringLiteral("ksb_admin\ncom_admin"));
    EXPECT_FALSE(connection.sessionId().isEmpty());
    // The session number is no substitute for the token. The number serves to name a session, for
    // instance when closing it, while calls are admitted on the token.
    EXPECT_NE(connection.sessionId(), QString::number(ok->SessionID));

    const auto echo = proxy.B_TestConnection(1.234, QStringLiteral("QV5 Test"));
    EXPECT_DOUBLE_EQ(echo->DPar1, 1.234);
    EXPECT_EQ(echo->Par1, QStringLiteral("QV5 Test"));

    // An invented token has to end the same way as no token at all, so the client needs one path
    // for both.
    connection.setSessionId(QStringLiteral("0123456789ABCDEF"));
    EXPECT_THROW(proxy.B_TestConnection(1, QString()), ESessionExpired);
}

TEST_F(Standin, SessionsOutliveARestartAndEndWhenClosed)
{
    const auto first = login();
    ASSERT_TRUE(first->IsSuccess);
    // The token is kept aside and put back after the restart, so the test does not depend on what
    // the connection does with it when its host and port are set again.
    const QString token = connection.sessionId();
    // The old server must be gone before the new one starts. What the new one knows of the session
    // can then come from the data file alone.
    server.reset();
    start();
    connection.setSessionId(token);
    TKSBServerMethodsClient proxy(&connection, false);
    EXPECT_EQ(proxy.B_TestConnection(2, QStringLiteral("x"))->Par1, QStringLiteral("x"));

    // A reconnect logs in anew and closes the previous session by its number.
    TDSConnection second;
    second.setHostName(QStringLiteral("127.0.0.1"));
    second.setPort(server->appPort());
    TKSBServerMethodsClient other(&second, false);
    // This second login leaves the first session open: two sessions of one user exist side by side
    // until the next call closes the older one.
    ASSERT_TRUE(other.QV_Login(1000, QStringLiteral("demo"), wirePassword(QStringLiteral("demo1234")))->IsSuccess);
    // The first argument is the number from the login result written as text, not the token. The
    // closing is done from another session than the one being closed.
    EXPECT_TRUE(other.S_CloseSessions(QString::number(first->SessionID), QString(), QString())->IsSuccess);
    EXPECT_THROW(proxy.B_TestConnection(2, QStringLiteral("x")), ESessionExpired);
    // The expired session also puts the client's connection in the closed state, so a caller can
    // see from Connected() that it has to log in again.
    EXPECT_FALSE(connection.Connected());
}

// The session store on a data file of its own that knows one user.
class SessionStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        storage = std::make_unique<Storage>(dir.filePath(QStringLiteral("sessions.sqlite")));
        QSqlQuery user(storage->db());
        // The sessions below are created for customer 1000 and user demo, so this row has to exist
        // before a store is used.
        ASSERT_TRUE(user.exec(QStringLiteral("INSERT INTO users (klantid, loginname, passhash) VALUES (1000, 'demo', '')")));
    }

    QTemporaryDir dir;
    std::unique_ptr<Storage> storage;
};

// A session in steady use keeps its last use in the data file, so after a restart it is
// still live however often it was used between two writes.
TEST_F(SessionStoreTest, SessionInSteadyUseOutlivesARestart)
{
    // Idle after 1 s; the last use written at most every 0.2 s.
    QString token;
    {
        SessionStore store(*storage, {1, 3600, 600, 0.2});
        token = store.create(1000, QStringLiteral("demo"), false).token;
        // The loop lasts 1.5 s, longer than the 1 s idle limit, and each find counts as a use. If
        // the file kept just the creation time, the session would look 1.5 s idle to the next
        // store and be expired. With a write every 0.2 s the stored time is about 0.2 s old at the
        // end, well inside the limit.
        const double until = SessionStore::now() + 1.5;
        while (SessionStore::now() < until)
            ASSERT_TRUE(store.find(token).has_value());
    }
    // The first store ended with its block, so this one has nothing in memory and judges the
    // session by the times in the data file.
    SessionStore restarted(*storage, {1, 3600, 600, 0.2});
    EXPECT_TRUE(restarted.find(token).has_value());
}

// The dossier and the fiscal year a session opened are still its own after a restart.
TEST_F(SessionStoreTest, SessionKeepsItsDossierAndFiscalYearOverARestart)
{
    QString token;
    {
        SessionStore store(*storage, {3600, 3600});
        // The test works on its own copy of the session, so a changed field reaches the data file
        // through saveDossier and not by the assignment.
        auto s = store.create(1000, QStringLiteral("demo"), false);
        token = s.token;
        s.dossierId = 2;
        store.saveDossier(s);
        s.fiscalYear = 3;
        // The second save carries both values. It must add the year without losing dossier 2 from
        // the first save, which the checks after the restart confirm.
        store.saveDossier(s);
    }
    SessionStore restarted(*storage, {3600, 3600});
    const auto s = restarted.find(token);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->dossierId, 2);
    EXPECT_EQ(s->fiscalYear, 3);
}

TEST_F(Standin, OpenSessionChecksTheDossierPassword)
{
    ASSERT_TRUE(login()->IsSuccess);
    TKSBServerMethodsClient proxy(&connection, false);
    EXPECT_TRUE(proxy.B_OpenSession(1, QString())->IsSuccess);
    // Dossier 2 has a password and refuses an empty key, where dossier 1 opens without one.
    EXPECT_FALSE(proxy.B_OpenSession(2, QString())->IsSuccess);
    // The key is the MD5 of the customer number and the password together, not the password
    // itself. At most two failed tries come before the right key, fewer than the five after which
    // the brake would refuse that one too.
    EXPECT_FALSE(proxy.B_OpenSession(2, MD5Hex(QStringLiteral("1000"), QStringLiteral("raden")))->IsSuccess);
    EXPECT_TRUE(proxy.B_OpenSession(2, MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")))->IsSuccess);
    // Dossier 99 is refused through the result as well, not with an exception.
    EXPECT_FALSE(proxy.B_OpenSession(99, QString())->IsSuccess);

    // A viewer opens a dossier of another owner too; the level decides what it may change.
    TDSConnection viewerConnection;
    // The viewer gets a connection of its own, because a login on the shared one would replace the
    // demo user's session.
    viewerConnection.setHostName(QStringLiteral("127.0.0.1"));
    viewerConnection.setPort(server->appPort());
    TKSBServerMethodsClient viewer(&viewerConnection, false);
    ASSERT_TRUE(viewer.QV_Login(1000, QStringLiteral("kijker"), wirePassword(QStringLiteral("demo1234")))->IsSuccess);
    EXPECT_TRUE(viewer.B_OpenSession(1, QString())->IsSuccess);
}

TEST_F(Standin, TableReadsAnswerKnownTablesAndRefuseTheRest)
{
    loginAndOpenDemo();
    TKSBServerMethodsClient proxy(&connection, false);
    std::unique_ptr<TResult> r;
    // The rows come back as the return value and the verdict through r, so r is checked before the
    // datasets are touched. Sorting on ms_serverid fixes which row Last() lands on.
    auto sets = proxy.S_Open_aTBL(QStringLiteral("cl_emailservers"), QStringLiteral("*"), QString(),
                                  QStringLiteral("ms_serverid"), -1, -1, r);
    ASSERT_TRUE(r && r->IsSuccess) << qPrintable(r ? r->IntMss : QString());
    ASSERT_TRUE(sets);
    auto *tbl = sets->GetDataSet(QStringLiteral("TBL"));
    ASSERT_TRUE(tbl);
    EXPECT_EQ(tbl->RecordCount(), 2);
    tbl->Last();
    EXPECT_EQ(tbl->FieldByName(QStringLiteral("ms_omschrijving")).AsString(), QStringLiteral("Office 365"));

    // Table names are accepted in capitals too, and a filter on the dossier passes here because
    // dossier 1 is the one this session has open.
    sets = proxy.S_Open_aTBL(QStringLiteral("CL_DOS_BTW"), QStringLiteral("*"), QStringLiteral(" DOSSIERID=1"),
                             QStringLiteral("van desc"), -1, -1, r);
    ASSERT_TRUE(r->IsSuccess);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("TBL"))->RecordCount(), 1);

    // Three different grounds for refusal: a table that is not offered for reading, a known table
    // filtered on a dossier other than the open one, and a filter with a second SQL statement
    // behind it.
    const struct {
        const char *table, *where;
    } refused[] = {{"users", ""}, {"cl_dos_btw", "dossierid = 2"}, {"cl_emailservers", "ms_port = 0; DELETE FROM users"}};
    for (const auto &row : refused) {
        SCOPED_TRACE(row.table);
        sets = proxy.S_Open_aTBL(QLatin1String(row.table), QStringLiteral("*"), QLatin1String(row.where), QString(), -1,
                                 -1, r);
        EXPECT_FALSE(r->IsSuccess);
        // A refused read may answer without any datasets or with a set that lacks TBL, and both
        // count as no data.
        EXPECT_FALSE(sets && sets->GetDataSet(QStringLiteral("TBL")));
    }
    // The other read method has to keep the same limits, otherwise a table refused by S_Open_aTBL
    // could be read through this one.
    EXPECT_FALSE(proxy.S_Open_aDS(QStringLiteral("sessions"), QStringLiteral("*"), QString(), QString(), -1, -1)->IsSuccess);
    EXPECT_TRUE(login()->IsSuccess); // the users are all still there
}

TEST_F(Standin, AttachmentsAreStoredAndReturned)
{
    // Files belong to a document of the dossier, booked against its chart and relations.
    start([](StandinServer &s) {
        ksb::standin::installDossierTables(s);
        ksb::standin::installRelations(s);
        ksb::standin::installDocuments(s);
    });
    loginAndOpenDemo();
    TKSBServerMethodsClient proxy(&connection, false);
    const QString y = QStringLiteral("A"), j = QStringLiteral("AANK");
    // The length is given because the text has a zero byte at index 9, where a constructor without
    // a length would stop. The 20 bytes are 9 up to the line feed, 3 binary ones, 7 for the rest
    // and the literal's own closing zero, so the round trip covers zero bytes in the middle and at
    // the end.
    QByteArray pdf("%PDF-1.4\n\x00\x01\xff binary", 20);
    QBuffer file(&pdf);
    file.open(QIODevice::ReadOnly);
    auto up = proxy.B_UploadFile(1, y, j, 5, pdf.size(), &file, QStringLiteral(".pdf"), QStringLiteral("factuur.pdf"));
    ASSERT_TRUE(up->IsSuccess) << qPrintable(up->IntMss);
    // Files of a document are numbered from 1, so after one upload the next free number is 2.
    EXPECT_EQ(proxy.B_DOCF_GetNextNR(1, y, j, 5), 2);

    QByteArray empty;
    QBuffer emptyFile(&empty);
    emptyFile.open(QIODevice::ReadOnly);
    EXPECT_TRUE(proxy.B_UploadFile(1, y, j, 5, 0, &emptyFile, QStringLiteral(".txt"), QStringLiteral("leeg.txt"))->IsSuccess);
    QBuffer liar(&pdf);
    liar.open(QIODevice::ReadOnly);
    // The declared size is 3 while the stream holds 20 bytes. The upload is refused instead of
    // being cut off, and it uses up no number.
    EXPECT_FALSE(proxy.B_UploadFile(1, y, j, 5, 3, &liar, QStringLiteral(".pdf"), QStringLiteral("x.pdf"))->IsSuccess);

    qint64 size = -1;
    std::unique_ptr<QIODevice> stream;
    QString ext;
    auto down = proxy.B_DownloadFile(1, y, j, 5, 1, size, stream, ext);
    ASSERT_TRUE(down->IsSuccess);
    EXPECT_EQ(size, pdf.size());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->readAll(), pdf);
    EXPECT_EQ(ext, QStringLiteral(".pdf"));
    // Number 2 is the empty file: a download of zero bytes is a success, which the caller tells
    // from a failure by the result and not by the size.
    down = proxy.B_DownloadFile(1, y, j, 5, 2, size, stream, ext);
    EXPECT_TRUE(down->IsSuccess);
    EXPECT_EQ(size, 0);

    // A file kept elsewhere is registered by name, looked up and unlinked.
    ASSERT_TRUE(proxy.B_DOCF_Insert(1, y, j, 5, 1, QStringLiteral("1_A_AANK_5 03.pdf"), QStringLiteral(".pdf"),
                                    QStringLiteral("scan.pdf"))
                    ->IsSuccess);
    // The entry got number 3, after the PDF and the empty file, which shows that the refused
    // upload left no gap.
    EXPECT_EQ(proxy.B_DOCF_GetFileName(1, y, j, 5, 3), QStringLiteral("1_A_AANK_5 03.pdf"));
    EXPECT_TRUE(proxy.B_DOCF_Delete(1, y, j, 5, 3)->IsSuccess);
    // Deleting the same number again is reported as a failure, so a caller learns that nothing was
    // there to unlink.
    EXPECT_FALSE(proxy.B_DOCF_Delete(1, y, j, 5, 3)->IsSuccess);
    EXPECT_FALSE(proxy.B_DownloadFile(1, y, j, 5, 9, size, stream, ext)->IsSuccess);
    // A failed download leaves the stream null, so a caller cannot mistake the content of an
    // earlier download for this one.
    EXPECT_EQ(stream, nullptr);
}

TEST_F(Standin, BadRequestsAreRefusedAndTheServerKeepsServing)
{
    // The login comes first because a call without a session would end in ESessionExpired before
    // its body could be judged.
    ASSERT_TRUE(login()->IsSuccess);
    const QString k = QStringLiteral("TKSBServerMethods");
    // Each text is a fragment that the server's message must contain, so the rest of the wording
    // may change. Malformed calls to a known method give 400, an unknown method or class gives
    // 404.
    const struct {
        const char *name;
        QString cls, method;
        QByteArray body;
        int status;
        const char *text;
    } cases[] = {
        {"empty body", k, QStringLiteral("B_BJ_Openen"), "", 400, "no body"},
        {"no JSON", k, QStringLiteral("B_BJ_Openen"), "{\"_parameters\":[1", 400, "no JSON"},
        {"no parameters", k, QStringLiteral("B_BJ_Openen"), "{\"params\":[1]}", 400, "no \"_parameters\""},
        {"parameters not a list", k, QStringLiteral("B_BJ_Openen"), "{\"_parameters\":1}", 400, "no \"_parameters\""},
        {"too many", k, QStringLiteral("B_BJ_Openen"), "{\"_parameters\":[1,2]}", 400, "takes 1 parameters, not 2"},
        {"too few", k, QStringLiteral("B_TestConnection"), "{\"_parameters\":[1]}", 400, "takes 2 parameters"},
        {"text for a number", k, QStringLiteral("B_BJ_Openen"), "{\"_parameters\":[\"1\"]}", 400, "must be of type Integer"},
        {"fraction for an integer", k, QStringLiteral("B_BJ_Openen"), "{\"_parameters\":[1.5]}", 400, "Integer"},
        {"number for a record", k, QStringLiteral("B_DOC_Get"), "{\"_parameters\":[5]}", 400, "must be of type object"},
        {"record of an unknown class", k, QStringLiteral("S_BS_Add"),
         "{\"_parameters\":[{\"type\":\"Evil.TRoot\",\"id\":1,\"fields\":{}}]}", 400, "cannot be read"},
        {"bad stream", k, QStringLiteral("B_ManueelAfpunten"), "{\"_parameters\":[true,\"***\"]}", 400, "stream"},
        {"unknown method", k, QStringLiteral("B_Nope"), "{\"_parameters\":[]}", 404, "Unknown method"},
        {"unknown class", QStringLiteral("TEvil"), QStringLiteral("B_BJ_Openen"), "{\"_parameters\":[1]}", 404,
         "Unknown server class"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        try {
            // The bodies are posted raw, since the generated proxy takes typed arguments and could
            // not produce most of these mistakes.
            connection.post(row.cls, row.method, row.body);
            // Reached when post() returns normally. FAIL then leaves the whole test, so the rows
            // after an accepted one are not tried.
            FAIL() << "accepted";
        } catch (const EServerError &e) {
            EXPECT_EQ(e.httpStatus(), row.status);
            EXPECT_TRUE(e.message().contains(QLatin1String(row.text))) << qPrintable(e.message());
        }
    }
    TKSBServerMethodsClient proxy(&connection, false);
    EXPECT_EQ(proxy.B_TestConnection(3, QStringLiteral("still here"))->Par1, QStringLiteral("still here"));
}

TEST_F(Standin, AClientSurvivesAServerThatGoesAwayAndComesBack)
{
    ASSERT_TRUE(login()->IsSuccess);
    connection.Open();
    TKSBServerMethodsClient proxy(&connection, false);
    const int port = server->appPort();
    // The server is stopped but the object is kept, because its options are still needed for the
    // restart below.
    server->stop();
    try {
        proxy.B_TestConnection(1, QStringLiteral("x"));
        FAIL();
    } catch (const ETransportError &e) {
        // 10061 is the Winsock number for a refused connection; the client reports it for a port
        // where nobody listens.
        EXPECT_EQ(e.socketCode(), 10061);
    }
    EXPECT_FALSE(connection.Connected());
    // The start() helper is not used here, as it would point the connection at the new server. The
    // client must find it again unaided, so the new server takes the old port.
    Options o = server->options();
    o.appPort = port;
    // The old server is destroyed before the new one is made, so that port and data file are free
    // when it starts.
    server.reset();
    server = std::make_unique<StandinServer>(o);
    server->start();
    // No new login is needed: the connection still holds its token, and the new server finds that
    // session in the data file.
    EXPECT_EQ(proxy.B_TestConnection(1, QStringLiteral("back"))->Par1, QStringLiteral("back"));
}

TEST_F(Standin, UserListHoldsTheCustomersUsersWithoutTheirPasswords)
{
    ASSERT_TRUE(login()->IsSuccess);
    TKSBServerMethodsClient proxy(&connection, false);
    std::unique_ptr<TResult> r;
    auto sets = proxy.S_Users_Get2(QString(), 0, r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *users = sets->GetDataSet(QStringLiteral("USERS"));
    ASSERT_TRUE(users);
    // The whole list of columns is compared, so a column added to the answer, such as a password
    // hash, makes the test fail.
    EXPECT_EQ(users->FieldNames(), (QStringList{QStringLiteral("loginname"), QStringLiteral("USERFULLNAME")}));
    EXPECT_EQ(users->RecordCount(), 2);
}

TEST_F(Standin, FiscalYearOfTheDemoIsTheCurrentCalendarYear)
{
    loginAndOpenDemo();
    TKSBServerMethodsClient proxy(&connection, false);
    std::unique_ptr<TResult> r;
    auto sets = proxy.B_BJ_Get(-1, 500, r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *bj = sets->GetDataSet(QStringLiteral("BJ"));
    ASSERT_TRUE(bj);
    ASSERT_EQ(bj->RecordCount(), 1);
    bj->First();
    // The expected year is taken from the clock at run time, so the test holds in later years
    // without an edit.
    EXPECT_EQ(bj->FieldByName(QStringLiteral("KODE")).AsString(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(bj->FieldByName(QStringLiteral("SOORT")).AsInteger(), 500);

    // The year is opened by the number from the row just read, while 77 below stands for a number
    // that the dossier does not have.
    const auto opened = proxy.B_BJ_Openen(bj->FieldByName(QStringLiteral("NR")).AsInteger());
    EXPECT_TRUE(opened->IsSuccess);
    EXPECT_EQ(opened->xErr, 0);
    EXPECT_FALSE(proxy.B_BJ_Openen(77)->IsSuccess);
}

TEST_F(Standin, EveryMethodAnswersWithItsDeclaredTypes)
{
    loginAndOpenDemo();
    TKSBServerMethodsClient proxy(&connection, false);
    std::vector<std::string> problems;
    int answers = 0;
    // The lambda is generic because each method hands over its own answer type. Problems are
    // collected instead of asserted, so one bad method does not hide the others from the run.
    callEveryMethod(proxy, [&](const char *method, const auto &value) {
        ++answers;
        using T = std::decay_t<decltype(value)>;
        // Smart pointers have an element_type and are looked into. Plain values such as numbers
        // and strings do not, and for those it is enough that the call compiled and returned,
        // which the counter records.
        if constexpr (requires { typename T::element_type; }) {
            using E = typename T::element_type;
            if constexpr (std::is_base_of_v<TResult, E>) {
                if (!value)
                    problems.push_back(std::string(method) + ": no result object");
            } else if constexpr (std::is_same_v<E, TFDJSONDataSets>) {
                // The catalogue is the measure for the number of datasets: a method declared with
                // two may answer with two or, after a failed read, none, but not with one.
                const auto *m = ksb::remote::findCatalogueMethod(u"TKSBServerMethods", QString::fromLatin1(method));
                // A read that failed (empty arguments) may come back without datasets.
                if (!value || (value->Count() != 0 && value->Count() != m->datasetCount))
                    problems.push_back(std::string(method) + ": not the catalogue's datasets");
            }
        }
    });
    // The lower bound keeps the next check meaningful: with no calls made, the list of problems
    // would be empty as well.
    EXPECT_GT(answers, 270);
    // gtest evaluates the streamed text after a failure only, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A mailed report leaves in the name of the session user: the sender is the address the
// user keeps in their mail settings, never the one the client put in the mail.
TEST_F(Standin, MailedReportsLeaveWithTheSessionUsersOwnAddress)
{
    // The server made by SetUp lacks the mail and job handlers, so it is replaced by one that has
    // them before anyone logs in.
    server.reset();
    start([](StandinServer &s) {
        ksb::standin::installShellMethods(s);
        ksb::standin::registerJobHandlers(s);
    });
    loginAndOpenDemo();
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO rapporten (volgnr, klantid, dossierid, ts, rnaam, gebruiker, fname, "
                                      "content) VALUES (7, 1000, 1, 46000, 'Balans', 'demo', 'balans.pdf', 'x')")));
    TKSBServerMethodsClient proxy(&connection, false);
    // Reads the senders back from the mails the server stored, not from the client's object, so it
    // shows what would really go out.
    auto mailedSenders = [&] {
        QStringList senders;
        QSqlQuery m(server->storage().db());
        m.exec(QStringLiteral("SELECT mail FROM rapportmails"));
        while (m.next())
            senders << ksb::datasnap::fromJson<TEmail>(m.value(0).toString().toUtf8())->Van;
        return senders;
    };
    TEmail mail(QStringLiteral("directie@elders.be"), QStringLiteral("Balans"));
    mail.Emails << QStringLiteral("klant@example.be");

    // No address kept for demo yet: refused with the reason, nothing sent.
    auto r = proxy.D_Rapporten_Mail(7, QStringLiteral("demo"), &mail, QStringLiteral("balans.pdf"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->IsSuccess);
    // The reason is in ExtMss, and no mail may have been stored: the check on the sender comes
    // before anything is written.
    EXPECT_TRUE(r->ExtMss.contains(QLatin1String("geen e-mailadres"))) << qPrintable(r->ExtMss);
    EXPECT_TRUE(mailedSenders().isEmpty());

    ASSERT_TRUE(proxy.S_CL_Users_UpdateMail(QStringLiteral("demo"), 2, 587, QString(), QString(),
                                            QStringLiteral("demo@kantoor.be"), QStringLiteral("demo"), QString())
                    ->IsSuccess);
    // Both a foreign address and an empty one are tried, so the kept address has to replace a
    // claimed sender as well as fill in a missing one.
    for (const QString &claimed : {QStringLiteral("directie@elders.be"), QString()}) {
        mail.Van = claimed;
        r = proxy.D_Rapporten_Mail(7, QStringLiteral("demo"), &mail, QStringLiteral("balans.pdf"));
        EXPECT_TRUE(r && r->IsSuccess) << qPrintable(r ? r->ExtMss : QString());
    }
    // Two mails were accepted and the refused one left no trace. The query has no ORDER BY, which
    // does not matter as both addresses are equal.
    EXPECT_EQ(mailedSenders(), QStringList({QStringLiteral("demo@kantoor.be"), QStringLiteral("demo@kantoor.be")}));
}
