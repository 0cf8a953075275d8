// The proxy gate: when it tests the connection, how it repairs a broken one, and what a
// worker thread and a failed repair get.
#include "DMForm.h"
#include "LoginServer.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "SessionSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Each test starts logged in with dossier 7 bound, an empty call log and both limits at 0. Tests
// move the clock by hand and read the effects from the server's call log, its login count and the
// texts the presenter collected.
class GateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Presenter::instance().reset();
        Presenter::instance().setScripted(true);
        ServerClassName = QStringLiteral("TKSBServerMethods");
        ApplicationName = QStringLiteral("KSB");
        server.addUser(1000, QStringLiteral("jan"), QStringLiteral("geheim1"));
        server.startApp();
        clock = QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0));
        // The session code and the server read the same clock member, so a test that moves the
        // date moves it for both sides and date-based passwords keep matching. It must be
        // installed before login(), which derives its password from clock.date().
        ksb::session::setClockForTests([this] { return clock; });
        server.today = [this] { return clock.date(); };
        dm = std::make_unique<TDMForm>();
        dm->OnReloadDossierAndYear = [this] { ++reloads; };
        dm->OnStopJobPoller = [this] { ++pollerStops; };
        login();
        // Tests that need other limits overwrite these; -1 switches a limit off.
        ConnMaxCount = 0;
        ConnMaxSeconds = 0;
    }
    void TearDown() override
    {
        // The form goes first, while the clock hook is still in place. The hook captures this
        // fixture, so it has to be removed before the fixture is destroyed.
        dm.reset();
        ksb::session::setClockForTests(nullptr);
        Presenter::instance().reset();
    }

    // What the login window and the dossier chooser leave behind.
    void login()
    {
        auto *c = dm->FDSconnection.get();
        c->setHostName(QStringLiteral("127.0.0.1"));
        c->setPort(server.appPort());
        c->setUserName(QStringLiteral("KSB"));
        c->setPassword(QString());
        c->Open();
        KlantID = 1000;
        UserLoginName = QStringLiteral("jan");
        UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("geheim1"));
        TQuarnelMethodsClient proxy(c, false);
        auto r = proxy.QV_Login(KlantID, UserLoginName, ksb::session::WirePassword(clock.date(), UserPassHash));
        ASSERT_TRUE(r && r->IsSuccess);
        SessionID = r->SessionID;
        DossierID = 7;
        TKSBServerMethodsClient ksb(c, false);
        ASSERT_TRUE(ksb.B_OpenSession(DossierID, QString())->IsSuccess);
        // From here the log holds only what a test causes. The login count is not reset by this,
        // so it stands at 1 when a test begins.
        server.clearCalls();
    }
    // Counts from the log, so an echo call that a test makes directly on a proxy would be counted
    // too.
    int tests() const { return int(server.calls().count(QStringLiteral("B_TestConnection"))); }
    bool handOut(bool force = false)
    {
        auto proxy = dm->GetKSBServerMethodsClient(force);
        return proxy != nullptr;
    }
    // Reading empties the history: a second call returns only texts shown since the first, which
    // is how tests prove that a message is not repeated.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &s : Presenter::instance().takeHistory())
            texts << s.text;
        return texts;
    }

    // Declared before the form so that it is destroyed after it, even if TearDown did not reset
    // the form.
    LoginServer server;
    std::unique_ptr<TDMForm> dm;
    QDateTime clock;
    int reloads = 0;
    int pollerStops = 0;
};

} // namespace

TEST_F(GateFixture, CountLimitTestsOnlyAfterTheAllowedHandOuts)
{
    ConnMaxCount = 5;
    ConnMaxSeconds = -1;
    // The forced test gives the count a known start. With a limit of 5 the next five hand-outs
    // pass untested and the sixth brings the total to 2.
    ASSERT_TRUE(handOut(true));
    EXPECT_EQ(tests(), 1);
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 1);
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 2);
}

TEST_F(GateFixture, SecondsLimitTestsOnlyAfterALongerPause)
{
    ConnMaxCount = -1;
    ConnMaxSeconds = 60;
    ASSERT_TRUE(handOut());
    // The limit must be exceeded: a pause of exactly 60 seconds passes untested, while the later
    // one of 61 triggers the test.
    clock = clock.addSecs(60);
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 0);
    clock = clock.addSecs(61);
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 1);
}

TEST_F(GateFixture, WithoutSettingsTheSecondHandOutInOneSecondTests)
{
    // The clock stands still between both calls, so the number of hand-outs brings the test, not
    // elapsed time.
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 0);
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 1);
}

TEST_F(GateFixture, ForcedTestWithBothLimitsOff)
{
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 0);
    ASSERT_TRUE(handOut(true));
    EXPECT_EQ(tests(), 1);
}

TEST_F(GateFixture, EchoIsComparedRoundedButTextExactly)
{
    server.echoAdd = 0.0004; // 123.3214: equal after rounding to 3 decimals
    EXPECT_TRUE(dm->CheckConnection(true));
    EXPECT_EQ(server.loginCount(), 1); // only the fixture's login
    server.echoAdd = 0;
    server.echoWrongText = true;
    // CheckConnection returns true for a healthy and for a repaired connection alike, so only the
    // login count and the reload show which happened. The wrong echo is still switched on during
    // the repair, so success does not depend on a second matching echo.
    EXPECT_TRUE(dm->CheckConnection(true)); // the test fails, the reconnect repairs
    EXPECT_EQ(server.loginCount(), 2);
    EXPECT_EQ(reloads, 1);
}

TEST_F(GateFixture, ClosedConnectionIsRepairedWithoutATest)
{
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;
    const int oldSession = SessionID;
    dm->FDSconnection->Close();
    ASSERT_TRUE(handOut());
    EXPECT_EQ(tests(), 0);
    // The old session can only be closed after the new login, and its id must be remembered until
    // then because the login replaces SessionID.
    EXPECT_EQ(server.calls(), (QStringList{QStringLiteral("QV_Login"), QStringLiteral("S_CloseSessions"),
                                           QStringLiteral("B_OpenSession"), QStringLiteral("B_PAR_Werkdatum")}));
    EXPECT_EQ(server.lastParameters(QStringLiteral("S_CloseSessions")).value(0), QString::number(oldSession));
    EXPECT_EQ(server.lastParameters(QStringLiteral("B_OpenSession")), (QStringList{QStringLiteral("7"), QString()}));
    EXPECT_NE(SessionID, oldSession);
    EXPECT_EQ(pollerStops, 1);
    EXPECT_EQ(reloads, 1);
}

TEST_F(GateFixture, RefusedLoginGivesNoProxyAndKeepsTheSession)
{
    const int oldSession = SessionID;
    // The server still answers the login but refuses it. The gate stays silent in that case, and
    // the text is only available in the result of Reconnect.
    server.users[QStringLiteral("1000/jan")].innerHash = QStringLiteral("ander");
    dm->FDSconnection->Close();
    EXPECT_FALSE(handOut());
    EXPECT_EQ(SessionID, oldSession);
    EXPECT_TRUE(shownTexts().isEmpty());
    auto result = dm->Reconnect();
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->ExtMss, QStringLiteral("Verbinding verbroken - Gelieve opnieuw in te loggen"));
}

TEST_F(GateFixture, ReconnectAfterMidnightSendsThePasswordOfTheNewDay)
{
    clock = clock.addDays(3);
    dm->FDSconnection->Close();
    ASSERT_TRUE(handOut());
    // Index 2 is the password, after client number and user name. It is derived again from the
    // kept UserPassHash and the current date, here 13 March.
    const QString sent = server.lastParameters(QStringLiteral("QV_Login")).value(2);
    EXPECT_EQ(sent, ksb::session::WirePassword(clock.date(), UserPassHash));
}

TEST_F(GateFixture, DossierThatCannotBeBoundLeavesTheConnectionUnusableUntilANewLogin)
{
    server.refuseDossierBinding = true;
    dm->FDSconnection->Close();
    EXPECT_FALSE(handOut());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Verbinding verbroken - Gelieve opnieuw in te loggen")});
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(dm->ConnectionUnusable());
    // The server would accept the binding again, yet neither a plain nor a forced hand-out
    // attempts a login, so the unusable state does not clear itself.
    server.refuseDossierBinding = false;
    const int logins = server.loginCount();
    EXPECT_FALSE(handOut());
    EXPECT_FALSE(handOut(true));
    EXPECT_EQ(server.loginCount(), logins);
    EXPECT_TRUE(shownTexts().isEmpty()); // told once
}

TEST_F(GateFixture, ServerDownThenRestartedOnTheSameData)
{
    // Saved before the stop, because the form reconnects to the port it was given at login.
    const int port = server.appPort();
    server.stopApp();
    EXPECT_FALSE(handOut(true));
    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Geen verbinding met Quarnel Server!")));
    EXPECT_TRUE(texts.first().contains(QStringLiteral("Connection Refused")));

    server.startApp(port);
    auto proxy = dm->GetKSBServerMethodsClient(false);
    ASSERT_TRUE(proxy);
    auto echo = proxy->B_TestConnection(1.5, QStringLiteral("x"));
    EXPECT_TRUE(echo->IsSuccess);
    // One reload in total: the failed attempt while the server was down did not trigger any.
    EXPECT_EQ(reloads, 1);
}

TEST_F(GateFixture, RestartBetweenTwoCallsKeepsWorking)
{
    const int port = server.appPort();
    // Uses up the zero count limit, so the next hand-out tests and notices the restart.
    ASSERT_TRUE(handOut());
    server.stopApp();
    server.startApp(port);
    auto proxy = dm->GetKSBServerMethodsClient(false);
    ASSERT_TRUE(proxy);
    EXPECT_TRUE(proxy->B_TestConnection(2.5, QStringLiteral("y"))->IsSuccess);
}

TEST_F(GateFixture, WorkerGetsNoProxyOnABrokenConnectionAndTheWindowRepairs)
{
    server.echoWrongText = true;
    // Starts as true so that only a real refusal makes it false; join() makes it safe to read
    // afterwards.
    bool workerGot = true;
    std::thread worker([&] { workerGot = dm->GetKSBServerMethodsClient(true) != nullptr; });
    worker.join();
    EXPECT_FALSE(workerGot);
    // Still the fixture's login alone: the worker did not attempt a repair.
    EXPECT_EQ(server.loginCount(), 1);
    server.echoWrongText = false;
    // The window's next hand-out repairs first, even though no test is due.
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;
    ASSERT_TRUE(handOut());
    EXPECT_EQ(server.loginCount(), 2);
}

TEST_F(GateFixture, ReadPatternTriesTwiceThenTellsTheUser)
{
    int attempts = 0;
    // The first attempt returns false and the second true, so the user sees nothing.
    EXPECT_TRUE(dm->CallWithRetry([&](TKSBServerMethodsClient &) { return ++attempts == 2; }));
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(shownTexts().isEmpty());
    // An exception counts as a failed attempt and does not escape to the caller.
    EXPECT_FALSE(dm->CallWithRetry([](TKSBServerMethodsClient &) -> bool { throw std::runtime_error("x"); }));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Verbinding verbroken, Gelieve opnieuw op te starten")});
}

TEST_F(GateFixture, LoginCallThatFailsIsShownAndGivesNoProxy)
{
    // Here the call itself fails, unlike a refused login, so the user is told.
    server.loginFails = true;
    dm->FDSconnection->Close();
    EXPECT_FALSE(handOut());
    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Niet mogelijk om te in te loggen")));
    EXPECT_TRUE(texts.first().contains(QStringLiteral("QV_Login failed in the server")));
    EXPECT_FALSE(dm->ConnectionUnusable()); // the next hand-out tries again
    server.loginFails = false;
    EXPECT_TRUE(handOut());
}
