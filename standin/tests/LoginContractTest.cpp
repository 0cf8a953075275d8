// The login contract of the stand-in: the authentication server's credentials and
// answers, the application server's credentials, the day-derived login, and the
// hand-over of a dossier from a replaced session.
#include "JobInterface.h"
#include "LoginContract.h"
#include "DemoStandin.h"
#include "StandinServer.h"

#include "DSConnection.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "QVAuthMethods.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"

#include "ClientVar.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using namespace ksb::standin;

namespace {

QString wire(const QDate &day, const QString &password, int klant = 1000)
{
    return MD5Hex(QString::number(day.year() + day.month() + day.day()), MD5Hex(QString::number(klant), password));
}

class LoginContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
        app = std::make_unique<StandinServer>(demoOptions(dir));
        installLoginContract(*app);
        app->start();
        LoginContractOptions lo;
        lo.authPort = 0;
        lo.latestClient.Initialiseren();
        lo.latestClient.QVVersie = 5;
        lo.latestClient.ClientVersie = 12;
        auth = std::make_unique<AuthServer>(lo, *app);
        auth->start();
    }
    void toApp(TDSConnection &c, const QString &user = QStringLiteral("KSB"), const QString &password = QString())
    {
        c.setHostName(QStringLiteral("127.0.0.1"));
        c.setPort(app->appPort());
        c.setUserName(user);
        c.setPassword(password);
    }
    std::unique_ptr<TLoginResult> login(TDSConnection &c, const QString &user, const QString &pass)
    {
        toApp(c);
        TQuarnelMethodsClient proxy(&c, false);
        return proxy.QV_Login(1000, user, pass);
    }
    std::unique_ptr<TAuthResult> serverInfo(int klant, int clientVersie, const QString &password)
    {
        TDSConnection c;
        c.setHostName(QStringLiteral("127.0.0.1"));
        c.setPort(auth->port());
        c.setUserName(QStringLiteral("Quarnel 5"));
        c.setPassword(password);
        c.Open();
        TQVAuthMethodsClient proxy(&c, false);
        auto info = makeRecord<TClientInfo>();
        info->KlantID = klant;
        info->Versie.QVVersie = 5;
        info->Versie.ClientVersie = clientVersie;
        return proxy.QV_GetServerInfo(QStringLiteral("KSB"), info.get());
    }

    QTemporaryDir dir;
    std::unique_ptr<StandinServer> app;
    std::unique_ptr<AuthServer> auth;
};

} // namespace

TEST_F(LoginContract, AuthenticationServerTakesOnlyThePasswordOfTheDay)
{
    const QDate today = QDate::currentDate();
    const QString constant = QStringLiteral("QV5-Dagwachtwoord");
    for (int offset : {-1, 0, 1}) {
        SCOPED_TRACE(offset);
        EXPECT_NO_THROW(serverInfo(1000, 12, authDayPassword(today.addDays(offset), constant)));
    }
    for (const QString &bad : {authDayPassword(today.addDays(2), constant), authDayPassword(today, QStringLiteral("x")),
                               QString()}) {
        try {
            serverInfo(1000, 12, bad);
            ADD_FAILURE() << "accepted";
        } catch (const EServerError &e) {
            EXPECT_EQ(e.httpStatus(), 401);
        }
    }
}

TEST_F(LoginContract, ServerInfoNamesTheApplicationServerAndTheLatestVersion)
{
    const QString password = authDayPassword(QDate::currentDate(), QStringLiteral("QV5-Dagwachtwoord"));
    auto known = serverInfo(1000, 11, password);
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->IsSuccess);
    EXPECT_EQ(known->ConnectedServer.Hostname, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(known->ConnectedServer.Poort, app->appPort());
    EXPECT_TRUE(known->ClientUpdateAvailable);
    EXPECT_EQ(known->LaatsteVersie.ClientVersie, 12);
    EXPECT_FALSE(serverInfo(1000, 12, password)->ClientUpdateAvailable);

    auto unknown = serverInfo(4242, 12, password);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->IsSuccess);
    EXPECT_TRUE(unknown->ExtMss.contains(QStringLiteral("niet gekend")));

    auth->options().appServesTls = true;
    EXPECT_EQ(serverInfo(1000, 12, password)->ConnectedServer.Hostname, QStringLiteral("https://127.0.0.1"));
}

TEST_F(LoginContract, ApplicationServerTakesOnlyTheApplicationUser)
{
    TDSConnection c;
    toApp(c, QStringLiteral("KSB"), QStringLiteral("iets"));
    try {
        c.Open();
        ADD_FAILURE() << "accepted";
    } catch (const EServerError &e) {
        EXPECT_EQ(e.httpStatus(), 401);
    }
    toApp(c);
    EXPECT_NO_THROW(c.Open());
}

TEST_F(LoginContract, LoginAcceptsTheHashOfYesterdayTodayAndTomorrow)
{
    const QDate today = QDate::currentDate();
    struct Case {
        const char *name;
        QString user;
        QString pass;
        bool ok;
        int reason;
    };
    const Case cases[] = {
        {"yesterday", QStringLiteral("demo"), wire(today.addDays(-1), QStringLiteral("demo1234")), true, 0},
        {"today", QStringLiteral("demo"), wire(today, QStringLiteral("demo1234")), true, 0},
        {"tomorrow", QStringLiteral("demo"), wire(today.addDays(1), QStringLiteral("demo1234")), true, 0},
        {"two days ahead", QStringLiteral("demo"), wire(today.addDays(2), QStringLiteral("demo1234")), false, 2},
        {"wrong password", QStringLiteral("demo"), wire(today, QStringLiteral("demo")), false, 2},
        // The same refusal as a wrong password: it tells nothing about which users exist.
        {"unknown user", QStringLiteral("niemand"), wire(today, QStringLiteral("demo1234")), false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDSConnection connection;
        auto r = login(connection, c.user, c.pass);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->IsSuccess, c.ok);
        EXPECT_EQ(r->xCrErr, c.reason);
        EXPECT_EQ(connection.sessionId().isEmpty(), !c.ok);
        if (!c.ok) {
            EXPECT_EQ(r->ExtMss, QStringLiteral("Gebruiker of wachtwoord is niet correct."));
        }
        if (c.ok) {
            EXPECT_EQ(r->UserRoles, QStringLiteral("ksb_admin\ncom_admin"));
            EXPECT_TRUE(r->DefaultAPIEndpoint.endsWith(QLatin1Char('/')));
        }
    }
}

TEST_F(LoginContract, LoginHandsOutTheUsersMailSettingsAndTheJobInterfacesPort)
{
    // A job interface on a free port: the login names the port it really listens on.
    JobHttpServer jobs(*app, JobHttpOptions{});
    jobs.start();
    QSqlQuery q(app->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR REPLACE INTO user_mail (klantid, loginname, serverid, port, serveraddr, "
                                      "tlsversion, address, maillogin, passwordset) VALUES (1000, 'demo', 1, 465, "
                                      "'mail.example.be', 'TLS', 'demo@example.be', 'demo', 1)")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE cl_emailservers SET ms_useusersettings = 1 WHERE ms_serverid = 1")));
    const QString pass = wire(QDate::currentDate(), QStringLiteral("demo1234"));
    TDSConnection withMail;
    auto r = login(withMail, QStringLiteral("demo"), pass);
    ASSERT_TRUE(r->IsSuccess);
    EXPECT_EQ(r->DefaultAPIEndpoint, QStringLiteral("http://127.0.0.1:%1/").arg(jobs.port()));
    EXPECT_EQ(r->EmailAdres, QStringLiteral("demo@example.be"));
    EXPECT_EQ(r->User_Mail_ServerId, 1);
    EXPECT_EQ(r->User_Mail_Port, 465);
    EXPECT_EQ(r->User_Mail_ServerAddr, QStringLiteral("mail.example.be"));
    EXPECT_EQ(r->User_Mail_TLSVersion, QStringLiteral("TLS"));
    EXPECT_EQ(r->User_Mail_Loginname, QStringLiteral("demo"));
    EXPECT_TRUE(r->User_Mail_UseUserSettings) << "the provider takes each user's own server";
    EXPECT_EQ(r->Schaal, 100);

    TDSConnection without;
    auto k = login(without, QStringLiteral("kijker"), pass);
    ASSERT_TRUE(k->IsSuccess);
    EXPECT_TRUE(k->EmailAdres.isEmpty());
    EXPECT_EQ(k->User_Mail_ServerId, 0);
}

TEST_F(LoginContract, ReplacingSessionInheritsOnlyItsOwnUsersDossier)
{
    const QString pass = wire(QDate::currentDate(), QStringLiteral("demo1234"));
    TDSConnection first;
    auto a = login(first, QStringLiteral("demo"), pass);
    ASSERT_TRUE(a->IsSuccess);
    TKSBServerMethodsClient firstProxy(&first, false);
    ASSERT_TRUE(firstProxy.B_OpenSession(2, MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")))->IsSuccess);

    // Another user may not close the session, nor take its dossier without its password.
    TDSConnection other;
    ASSERT_TRUE(login(other, QStringLiteral("kijker"), pass)->IsSuccess);
    TKSBServerMethodsClient otherProxy(&other, false);
    EXPECT_FALSE(otherProxy.S_CloseSessions(QString::number(a->SessionID), QString(), QString())->IsSuccess);

    TDSConnection second;
    ASSERT_TRUE(login(second, QStringLiteral("demo"), pass)->IsSuccess);
    TKSBServerMethodsClient secondProxy(&second, false);
    EXPECT_FALSE(secondProxy.B_OpenSession(2, QString())->IsSuccess); // nothing replaced yet
    EXPECT_TRUE(secondProxy.S_CloseSessions(QString::number(a->SessionID), QString(), QString())->IsSuccess);
    EXPECT_TRUE(secondProxy.B_OpenSession(2, QString())->IsSuccess);
    EXPECT_THROW(firstProxy.B_TestConnection(1, QStringLiteral("x")), ESessionExpired);
}

TEST_F(LoginContract, UsersAndPasswordChange)
{
    TDSConnection c;
    ASSERT_TRUE(login(c, QStringLiteral("demo"), wire(QDate::currentDate(), QStringLiteral("demo1234")))->IsSuccess);
    TQuarnelMethodsClient proxy(&c, false);
    std::unique_ptr<TResult> result;
    auto sets = proxy.S_Users_Get2(QString(), 0, result);
    ASSERT_TRUE(result && result->IsSuccess);
    ASSERT_TRUE(sets && sets->GetDataSet(QStringLiteral("USERS")));
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("USERS"))->RecordCount(), 2);

    const QString oud = MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234"));
    const QString nieuw = MD5Hex(QStringLiteral("1000"), QStringLiteral("nieuw123"));
    EXPECT_FALSE(proxy.S_ChangePass(nieuw, nieuw)->IsSuccess);
    EXPECT_TRUE(proxy.S_ChangePass(oud, nieuw)->IsSuccess);
    TDSConnection again;
    EXPECT_TRUE(login(again, QStringLiteral("demo"), wire(QDate::currentDate(), QStringLiteral("nieuw123")))->IsSuccess);
}
