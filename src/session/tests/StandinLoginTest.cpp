// The whole login against the stand-in over loopback: the login window through the
// authentication and the application listener, and the gate's repair after the
// stand-in was stopped and started again on the same data file.
#include "DMForm.h"
#include "LoginContract.h"
#include "LoginMain.h"
#include "Presenter.h"
#include "SessionSettings.h"
#include "StandinServer.h"
#include "TextFile.h"

#include "MiscFunctions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Checks the condition before the clock, so one that already holds returns at once without
// handling an event. Between checks it runs the Qt event loop for up to 20 ms, because replies and
// timers of this thread arrive there; after 15 seconds it gives up and returns false.
bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 15000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Both servers, the client form and the parameter files live in one temporary folder per test. The
// session globals and the Presenter outlive a test, so SetUp puts them back to a known state.
class StandinLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Presenter::instance().reset();
        Presenter::instance().setScripted(true);
        ksb::session::setClockForTests(nullptr);
        ParFolder = tmp.path() + QStringLiteral("/Par/");
        QDir().mkpath(ParFolder);
        RDWebStart = false;
        ResetLoginVars();
        DossierID = 0;
        ServerClassName = QStringLiteral("TKSBServerMethods");
        ApplicationName = QStringLiteral("KSB");
        options.dataFile = tmp.path() + QStringLiteral("/standin.db");
        options.demo = true;
        // Port 0 leaves the choice to the system; startApp() stores the port that was really
        // taken.
        options.appPort = 0;
        startApp();
        ksb::standin::LoginContractOptions lo;
        lo.authPort = 0;
        lo.latestClient.Initialiseren();
        // The announced client version, 99, is high so that the login has a newer version to tell
        // of.
        lo.latestClient.QVVersie = 5;
        lo.latestClient.ClientVersie = 99;
        auth = std::make_unique<ksb::standin::AuthServer>(lo, *app);
        auth->start();
        // Written after auth->start(), because the chosen port is part of the line: name, host and
        // port, split by semicolons.
        ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("Servers.par"),
                                     {QStringLiteral("Quarnel server;127.0.0.1;%1").arg(auth->port())});
        dm = std::make_unique<TDMForm>();
        dm->OnLogin = [this](QObject *) { ++loginEvents; };
        dm->OnReloadDossierAndYear = [this] { ++reloads; };
    }
    void TearDown() override
    {
        // The client goes first, while its servers still exist, and the authentication server goes
        // before the app it was built on.
        dm.reset();
        auth.reset();
        app.reset();
        Presenter::instance().reset();
    }
    // Builds the server from the shared options, so a second call in the same test opens the same
    // data file on the port stored by the first.
    void startApp()
    {
        app = std::make_unique<ksb::standin::StandinServer>(options);
        ksb::standin::installLoginContract(*app);
        app->start();
        options.appPort = app->appPort(); // a restart takes the same port
    }
    // Login.par supplies the user name, so just the password is typed. An ASSERT in this helper
    // ends the helper and not the test, which is why the tests check loginEvents again themselves.
    void loginAs(const QString &user, const QString &password)
    {
        ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("Login.par"), {QStringLiteral("1000"), user, QStringLiteral("0")});
        dm->Login();
        auto *w = dm->LoginMainForm.data();
        QTest::keyClicks(w->EDpass, password);
        QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
        // A login ends in one of two ways: OnLogin counts up, or the window shows BTNok beside its
        // message. Waiting for either keeps a refused login from using the whole timeout.
        ASSERT_TRUE(waitUntil([&] { return loginEvents > 0 || w->BTNok->isVisible(); }));
    }

    // Declared first and so destroyed last: the folder outlives the objects below that use its
    // files.
    QTemporaryDir tmp;
    ksb::standin::Options options;
    std::unique_ptr<ksb::standin::StandinServer> app;
    std::unique_ptr<ksb::standin::AuthServer> auth;
    std::unique_ptr<TDMForm> dm;
    int loginEvents = 0;
    int reloads = 0;
};

} // namespace

TEST_F(StandinLogin, LoginWindowReachesOnLoginAndTellsOfTheNewerVersion)
{
    loginAs(QStringLiteral("demo"), QStringLiteral("demo1234"));
    ASSERT_EQ(loginEvents, 1) << dm->LoginMainForm->LBLtekst->text().toStdString();
    EXPECT_EQ(dm->LoginMainForm->ModalResult(), 1);
    EXPECT_EQ(KSBLevel, ulAdmin);
    EXPECT_EQ(UserFullName, QStringLiteral("Demo Gebruiker"));
    EXPECT_EQ(dm->SLUsers, (QStringList{QStringLiteral("demo"), QStringLiteral("kijker")}));
    bool notice = false;
    // The whole history is searched, since other announcements may stand before or after the
    // notice.
    for (const auto &s : Presenter::instance().history())
        notice |= s.name == QLatin1String("tray") && s.title == QLatin1String("Nieuwe versie beschikbaar");
    EXPECT_TRUE(notice);
}

TEST_F(StandinLogin, UserWithoutBookkeepingRights)
{
    // The user is added straight to the running server's database, with level 0 and a hash made
    // from the customer number and the password, the same MD5Hex call the dossier test uses.
    QSqlQuery q(app->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO users (klantid, loginname, userfullname, passhash, isadmin, level) "
                                      "VALUES (1000, 'gast', 'Gast', '%1', 0, 0)")
                           .arg(MD5Hex(QStringLiteral("1000"), QStringLiteral("gast1234")))));
    loginAs(QStringLiteral("gast"), QStringLiteral("gast1234"));
    ASSERT_EQ(loginEvents, 1);
    EXPECT_EQ(KSBLevel, ulNone);
}

TEST_F(StandinLogin, WrongPasswordShowsTheServersReason)
{
    loginAs(QStringLiteral("demo"), QStringLiteral("fout"));
    EXPECT_EQ(loginEvents, 0);
    EXPECT_EQ(dm->LoginMainForm->LBLtekst->text(), QStringLiteral("Login Mislukt!\n\nGebruiker of wachtwoord is niet correct."));
    EXPECT_EQ(dm->LoginMainForm->LoginError, 2);
}

TEST_F(StandinLogin, GateRepairsAfterTheStandinRestartsOnTheSameDataFile)
{
    loginAs(QStringLiteral("demo"), QStringLiteral("demo1234"));
    ASSERT_EQ(loginEvents, 1);
    {
        // The dossier chooser binds the protected dossier with its password.
        TKSBServerMethodsClient proxy(dm->FDSconnection.get(), false);
        // DossierID is set after the server has accepted the binding, so the later repair has a
        // dossier to bind again.
        ASSERT_TRUE(proxy.B_OpenSession(2, MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")))->IsSuccess);
        DossierID = 2;
    }
    ASSERT_TRUE(dm->GetKSBServerMethodsClient(true));

    // The old server must be gone before startApp() builds a new one on the same port and data
    // file.
    app->stop();
    app.reset();
    EXPECT_FALSE(dm->GetKSBServerMethodsClient(true));
    startApp();

    auto proxy = dm->GetKSBServerMethodsClient(false);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->B_TestConnection(4.5, QStringLiteral("na herstart"))->Par1, QStringLiteral("na herstart"));
    EXPECT_EQ(reloads, 1); // the dossier was bound again without its password
    EXPECT_FALSE(dm->ConnectionUnusable());
}

TEST_F(StandinLogin, LoginOverTlsWhenTheHostSaysHttps)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), tmp.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   tmp.filePath(QStringLiteral("cert.pem"))});
    // Without a usable openssl program the test is skipped and does not fail.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "no openssl to make a test certificate";

    // SetUp has already started everything without TLS; it is taken down in the order of TearDown
    // and built again with the certificate.
    dm.reset();
    auth.reset();
    app.reset();
    // Back to 0, because startApp() had stored the port of the first server here.
    options.appPort = 0;
    options.tlsCertFile = tmp.filePath(QStringLiteral("cert.pem"));
    options.tlsKeyFile = tmp.filePath(QStringLiteral("key.pem"));
    startApp();
    ksb::standin::LoginContractOptions lo;
    lo.authPort = 0;
    lo.tlsCertFile = options.tlsCertFile;
    lo.tlsKeyFile = options.tlsKeyFile;
    lo.appServesTls = true;
    auth = std::make_unique<ksb::standin::AuthServer>(lo, *app);
    auth->start();
    ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("Servers.par"),
                                 {QStringLiteral("Quarnel server;https://127.0.0.1;%1").arg(auth->port())});
    // The certificate signs itself, so it is also its own CA. The setting is global: it is filled
    // for the construction of TDMForm and emptied right after, so that later tests do not inherit
    // it.
    ksb::session::sessionSettings().caFile = options.tlsCertFile;
    dm = std::make_unique<TDMForm>();
    dm->OnLogin = [this](QObject *) { ++loginEvents; };
    ksb::session::sessionSettings().caFile.clear();

    loginAs(QStringLiteral("demo"), QStringLiteral("demo1234"));
    ASSERT_EQ(loginEvents, 1) << dm->LoginMainForm->LBLtekst->text().toStdString();
    EXPECT_EQ(dm->FDSconnection->hostName(), QStringLiteral("https://127.0.0.1"));
    EXPECT_TRUE(dm->GetKSBServerMethodsClient(true));
}
