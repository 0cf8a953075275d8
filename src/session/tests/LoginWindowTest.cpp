// The login window driven as a user would, against the two in-process servers: the
// login thread's protocol, the texts of each failure, the local files and the server
// settings dialog.
#include "DMForm.h"
#include "Login2.h"
#include "LoginMain.h"
#include "LoginServer.h"
#include "LoginThread.h"
#include "Presenter.h"
#include "SessionSettings.h"
#include "IniFile.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Polls until the condition holds, pumping Qt events between checks. The tests share a thread with
// the window, so queued signals and repaints arrive only while events are processed here. The
// condition is tested first, so one that already holds returns true without handling any event.
// The limit is checked once a round, so a long event handler can stretch the wait beyond ms.
bool waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Holds one login setup per test: a temporary folder for the local files, two running servers, a
// clock the test controls and the data module that owns the login flow. The members are public so
// that the free function expectFailure can use them. The client's state lives in globals that
// outlast a test, so SetUp gives them known values each time.
class LoginWindowFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with an empty dm.
        ASSERT_TRUE(tmp.isValid());
        Presenter::instance().reset();
        Presenter::instance().setScripted(true);
        ParFolder = tmp.path() + QStringLiteral("/Par/");
        ProgramFolder = tmp.path() + QStringLiteral("/prog/");
        QDir().mkpath(ParFolder);
        RDWebStart = false;
        ResetLoginVars();
        DossierID = 0;
        ServerClassName = QStringLiteral("TKSBServerMethods");
        ApplicationName = QStringLiteral("KSB");
        clock = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
        // The hook reads the member at each call, so a test moves the client's time simply by
        // assigning clock. It captures the fixture, so TearDown has to remove it before the
        // fixture is gone.
        ksb::session::setClockForTests([this] { return clock; });
        // The server follows the client's clock until a test sets serverDay. A default QDate is
        // invalid, which selects the clock.
        server.today = [this] { return serverDay.isValid() ? serverDay : clock.date(); };
        // Roles are separate lines of text. These two give the ulAdmin and ulUser levels that the
        // successful login checks.
        server.addUser(1000, QStringLiteral("jan"), QStringLiteral("geheim1"), QStringLiteral("ksb_admin\r\ncom_user"));
        server.startAuth();
        server.startApp();
        // The port can be written only after startAuth, because authPort() is 0 until the listener
        // has one. The application port is not in any local file: the client learns it from the
        // authentication answer.
        writeServers(QStringLiteral("127.0.0.1"), QString::number(server.authPort()));
        // The lines are the customer id, the user name and the index of the display profile. With
        // "jan" and 0 the profile key becomes "jan_0". The window reads these files while it is
        // constructed, so a test that needs other contents must write them before it calls
        // window().
        writeLines(QStringLiteral("Login.par"), {QStringLiteral("1000"), QStringLiteral("jan"), QStringLiteral("0")});
        dm = std::make_unique<TDMForm>();
        // Counts successful logins and cancels alike, since both fire OnLogin. Tests tell them
        // apart by ModalResult: 1 after a login, 2 after Cancel.
        dm->OnLogin = [this](QObject *) { ++loginEvents; };
    }
    void TearDown() override
    {
        // A visible wait panel without the OK button means a login is still running, so it gets up
        // to five seconds to finish. The check is skipped when dm was never made or the window is
        // already gone.
        if (dm && dm->LoginMainForm)
            waitFor([this] { return !dm->LoginMainForm->PanelWait->isVisible() || dm->LoginMainForm->BTNok->isVisible(); }, 5000);
        // Destroyed here and not with the other members, so that the window goes while the clock
        // hook, the servers and the temporary folder still exist.
        dm.reset();
        ksb::session::setClockForTests(nullptr);
        Presenter::instance().reset();
    }
    void writeLines(const QString &file, const QStringList &lines) { ksb::rtl::writeTextFileLines(ParFolder + file, lines); }
    void writeServers(const QString &host, const QString &port)
    {
        writeLines(QStringLiteral("Servers.par"), {QStringLiteral("Quarnel server;") + host + QLatin1Char(';') + port});
    }
    TLoginMainForm *window()
    {
        dm->Login();
        return dm->LoginMainForm.data();
    }
    // Types the password, presses Login and waits for the end: OnLogin or the failure state.
    TLoginMainForm *loginWith(const QString &password)
    {
        // Meant for one login per test: loginEvents is not set back, so after a success a second
        // call would stop waiting at once. The checks are EXPECT because the fatal gtest macros
        // can't be used in a function that returns a value.
        auto *w = window();
        QTest::keyClicks(w->EDpass, password);
        EXPECT_TRUE(w->BTNLogin->isEnabled());
        QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return loginEvents > 0 || w->BTNok->isVisible(); }));
        return w;
    }
    QString status(TLoginMainForm *w) const { return w->LBLtekst->text(); }

    QTemporaryDir tmp;
    LoginServer server;
    std::unique_ptr<TDMForm> dm;
    QDateTime clock;
    QDate serverDay;
    int loginEvents = 0;
};

} // namespace

TEST_F(LoginWindowFixture, LogsInThroughBothServers)
{
    auto *w = loginWith(QStringLiteral("geheim1"));
    ASSERT_EQ(loginEvents, 1);
    EXPECT_EQ(w->ModalResult(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(KlantID, 1000);
    EXPECT_EQ(UserLoginName, QStringLiteral("jan"));
    EXPECT_EQ(UserFullName, QStringLiteral("JAN"));
    EXPECT_EQ(UserProfileKey, QStringLiteral("jan_0"));
    EXPECT_GT(SessionID, 0);
    EXPECT_EQ(LoginPar1, QStringLiteral("P1-%1").arg(SessionID));
    EXPECT_EQ(KSBLevel, ulAdmin);
    EXPECT_EQ(COMLevel, ulUser);
    EXPECT_EQ(LoginKSBLevel, ulAdmin);
    EXPECT_EQ(UserTaal, 1);
    EXPECT_TRUE(UserRekenen);
    EXPECT_EQ(DefaultAPIEndpoint, QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_EQ(DecDag, 10);
    // Only the inner hash is kept, never the password or the wire password of one day.
    EXPECT_EQ(UserPassHash, ksb::session::InnerPassHash(1000, QStringLiteral("geheim1")));
    // The expected third parameter is computed from the fixture's clock, which the client also
    // uses. It combines the stored inner hash with the day, so the same password gives another
    // wire value on another date.
    EXPECT_EQ(server.lastParameters(QStringLiteral("QV_Login")),
              (QStringList{QStringLiteral("1000"), QStringLiteral("jan"),
                           ksb::session::WirePassword(clock.date(), UserPassHash)}));
    EXPECT_TRUE(dm->FDSconnection->Connected());
    // With announcedAppPort at -1 the authentication server names the real application port, and
    // the connection must have taken it from there.
    EXPECT_EQ(dm->FDSconnection->port(), server.appPort());
    EXPECT_EQ(dm->SLUsers, QStringList{QStringLiteral("jan")}); // loaded after the login
    QStringList loginPar;
    ksb::rtl::readTextFileLines(ParFolder + QStringLiteral("Login.par"), loginPar);
    EXPECT_EQ(loginPar, (QStringList{QStringLiteral("1000"), QStringLiteral("jan"), QStringLiteral("0")}));
    // The session can be used through the gate at once.
    EXPECT_TRUE(dm->GetKSBServerMethodsClient(true));
}

// Logs in with the password and expects the failure state with that text.
void expectFailure(LoginWindowFixture &f, const QString &password, const QString &text, int loginError)
{
    // The text is compared as a prefix, because some messages continue with a detail of the
    // underlying error. That is why some callers pass a text that ends in a blank line. After OK
    // the window must be ready for another attempt, with the input panel back and Cancel enabled.
    auto *w = f.loginWith(password);
    EXPECT_EQ(f.loginEvents, 0);
    EXPECT_TRUE(w->BTNok->isVisible());
    EXPECT_TRUE(w->Image1->isVisible());
    EXPECT_FALSE(w->Image1->pixmap().isNull()) << "the error image shows its picture";
    EXPECT_FALSE(w->AniIndicator1->isVisible());
    EXPECT_TRUE(f.status(w).startsWith(text)) << f.status(w).toStdString();
    EXPECT_EQ(w->LoginError, loginError);
    EXPECT_FALSE(w->IsLoggedIn);
    // OK returns to the input.
    QTest::mouseClick(w->BTNok, Qt::LeftButton);
    EXPECT_TRUE(w->PanelLogin->isVisible());
    EXPECT_FALSE(w->PanelWait->isVisible());
    EXPECT_TRUE(w->BTNCancel->isEnabled());
}

TEST_F(LoginWindowFixture, WrongPassword)
{
    // Authentication succeeds here and the application listener refuses the user. The 2 equals the
    // default xCrErrWrongPassword of the server's user.
    expectFailure(*this, QStringLiteral("fout"), QStringLiteral("Login Mislukt!\n\nGebruiker of wachtwoord onbekend."), 2);
}

TEST_F(LoginWindowFixture, UnknownCustomer)
{
    writeLines(QStringLiteral("Login.par"), {QStringLiteral("999"), QStringLiteral("jan"), QStringLiteral("0")});
    expectFailure(*this, QStringLiteral("geheim1"), QStringLiteral("Quarnel Authenticatie mislukt!\n\nOnbekende klant : 999"), 0);
}

TEST_F(LoginWindowFixture, AuthenticationServerDown)
{
    server.stopAuth();
    expectFailure(*this, QStringLiteral("geheim1"),
                  QStringLiteral("Geen verbinding met Quarnel Authenticatie Server!\n\nTest je internet verbinding."), 0);
}

TEST_F(LoginWindowFixture, ApplicationServerDownOrPortZero)
{
    // Replaces the -1 that stands for the real port. Authentication still succeeds, but the client
    // is sent to port 0 and the login itself fails.
    server.announcedAppPort = 0;
    expectFailure(*this, QStringLiteral("geheim1"), QStringLiteral("Login Mislukt!\n\n"), 0);
}

TEST_F(LoginWindowFixture, WrongPasswordOfTheDay)
{
    // Only the client's constant changes, so its password of the day no longer matches the one the
    // server expects.
    ksb::session::sessionSettings().dayConstant = QStringLiteral("anders");
    expectFailure(*this, QStringLiteral("geheim1"), QStringLiteral("Verbinding met Quarnel Authenticatie mislukt :\n\n"), 0);
    // These settings belong to the process and SetUp does not restore them. Without this line the
    // later logins would fail too. It is reached even after a failed check, because expectFailure
    // uses only non-fatal ones.
    ksb::session::sessionSettings().dayConstant = QStringLiteral("QV5-Dagwachtwoord");
}

TEST_F(LoginWindowFixture, ApplicationServerDownNamesTheRefusal)
{
    // Unlike the port 0 case, the announced port is a real one on which nothing listens any more.
    // 10061 is the Winsock code for a refused connection.
    server.stopApp();
    auto *w = loginWith(QStringLiteral("geheim1"));
    // The thread's text stays in view until the window's own text replaces it.
    EXPECT_TRUE(status(w).contains(QStringLiteral("Socket Error # 10061"))) << status(w).toStdString();
}

TEST_F(LoginWindowFixture, NewerVersionGivesATrayNotice)
{
    server.clientUpdateAvailable = true;
    server.latestClientVersie = 99;
    loginWith(QStringLiteral("geheim1"));
    ASSERT_EQ(loginEvents, 1);
    bool seen = false;
    for (const auto &s : Presenter::instance().history())
        seen |= s.name == QLatin1String("tray") && s.title == QLatin1String("Nieuwe versie beschikbaar")
                && s.text == QLatin1String("5.0.0.99");
    EXPECT_TRUE(seen);
}

TEST_F(LoginWindowFixture, UserWithoutBookkeepingRights)
{
    // Users are keyed by customer id and login name. Without a ksb_ role the login still succeeds,
    // and only KSBLevel stays at ulNone.
    server.users[QStringLiteral("1000/jan")].roles = QStringLiteral("com_admin");
    loginWith(QStringLiteral("geheim1"));
    ASSERT_EQ(loginEvents, 1);
    EXPECT_EQ(KSBLevel, ulNone);
    EXPECT_EQ(COMLevel, ulAdmin);
}

TEST_F(LoginWindowFixture, LoginThatStraddlesMidnight)
{
    clock = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));
    serverDay = QDate(2026, 3, 11); // the server is past midnight already
    auto *w = window();
    QTest::keyClicks(w->EDpass, QStringLiteral("geheim1"));
    QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
    // The client's clock passes midnight just after the click, while the server is already on 11
    // March. The login must still succeed with the wire password of 10 March, the day on which it
    // began, whereas DecDag ends up as 11.
    clock = QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1));
    ASSERT_TRUE(waitFor([&] { return loginEvents > 0 || w->BTNok->isVisible(); }));
    ASSERT_EQ(loginEvents, 1) << status(w).toStdString();
    EXPECT_EQ(server.lastParameters(QStringLiteral("QV_Login")).value(2),
              ksb::session::WirePassword(QDate(2026, 3, 10), UserPassHash));
    EXPECT_EQ(DecDag, 11);
}

TEST_F(LoginWindowFixture, PasswordEqualToTheUserNameAsksToChangeIt)
{
    server.addUser(1000, QStringLiteral("piet"), QStringLiteral("piet"));
    writeLines(QStringLiteral("Login.par"), {QStringLiteral("1000"), QStringLiteral("piet"), QStringLiteral("0")});
    // The answer must be registered before the login starts, because the question appears during
    // it.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    loginWith(QStringLiteral("piet"));
    ASSERT_EQ(loginEvents, 1);
    const auto history = Presenter::instance().history();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_TRUE(history.first().text.startsWith(QStringLiteral("Je gebruikt een onveilig wachtwoord.")));
    // 7 is the usual dialog result for No.
    EXPECT_EQ(history.first().result, 7);
    // The two users are jan from SetUp and piet from this test.
    EXPECT_EQ(dm->SLUsers.size(), 2); // the users are loaded after No too
}

TEST_F(LoginWindowFixture, CancelFiresOnLoginWithoutLoadingUsers)
{
    auto *w = window();
    QTest::mouseClick(w->BTNCancel, Qt::LeftButton);
    EXPECT_EQ(loginEvents, 1);
    EXPECT_EQ(w->ModalResult(), 2);
    EXPECT_TRUE(dm->SLUsers.isEmpty());
    // calls() covers only the application listener, so this shows that no login or other method
    // was sent there.
    EXPECT_TRUE(server.calls().isEmpty());
}

TEST_F(LoginWindowFixture, MissingCustomerIdLeadsToTheServerSettings)
{
    // Has to happen before window(), which reads the file. The user name then starts empty too and
    // is filled in by hand below.
    QFile::remove(ParFolder + QStringLiteral("Login.par"));
    auto *w = window();
    w->EDgebruiker->setText(QStringLiteral("jan"));
    QTest::keyClicks(w->EDpass, QStringLiteral("geheim1"));
    QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
    // No waiting is needed: the customer id is checked in the click itself, before a server is
    // contacted.
    EXPECT_EQ(status(w), QStringLiteral("Er is nog geen Klant-ID ingevuld.\nDit vind je terug op je Leveringsbon/Factuur."));
    EXPECT_EQ(w->LoginError, 4);
    // LoginError 4 makes the OK button open the server settings. The answer is registered first
    // because that dialog runs inside the click on OK.
    Presenter::instance().answer(QStringLiteral("Login2Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDklantid"), QStringLiteral("1000"));
        Presenter::click(d, QStringLiteral("btnPopOk"));
    });
    QTest::mouseClick(w->BTNok, Qt::LeftButton);
    EXPECT_EQ(w->CurrKlantID, 1000);
    QStringList servers;
    ksb::rtl::readTextFileLines(ParFolder + QStringLiteral("Servers.par"), servers);
    EXPECT_EQ(servers, QStringList{QStringLiteral("Quarnel server;127.0.0.1;%1").arg(server.authPort())});
    // The password is not typed again, so it must have survived the failure and the settings
    // dialog.
    QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return loginEvents > 0 || w->BTNok->isVisible(); }));
    EXPECT_EQ(loginEvents, 1);
}

TEST_F(LoginWindowFixture, LocalFilesAndCommandLine)
{
    // The nine digits show that the port is cut to six characters: "613501234" is read as
    // "613501". In Login.par the profile index "x" is no number, and the combo falls back to index
    // 0.
    writeServers(QStringLiteral("auth.example"), QStringLiteral("613501234"));
    writeLines(QStringLiteral("Login.par"), {QStringLiteral("1000"), QStringLiteral("jan"), QStringLiteral("x")});
    writeLines(QStringLiteral("DisplayProfiles.par"), {QStringLiteral("Kantoor"), QStringLiteral("Thuis")});
    {
        TLoginMainForm w;
        EXPECT_EQ(w.AuthHostname, QStringLiteral("auth.example"));
        EXPECT_EQ(w.AuthPort, QStringLiteral("613501"));
        EXPECT_EQ(w.LoginPar, ParFolder + QStringLiteral("Servers.par"));
        EXPECT_EQ(w.CBdisplayprofiles->count(), 2);
        EXPECT_EQ(w.CBdisplayprofiles->currentIndex(), 0);
        EXPECT_EQ(w.EDgebruiker->text(), QStringLiteral("jan"));
        EXPECT_FALSE(w.BTNLogin->isEnabled());
        // isHidden() is used because this window is never shown, and a child of an unshown window
        // reports isVisible() as false whatever its own setting.
        EXPECT_FALSE(w.BTNwijzigen->isHidden());
    }
    RDWebStart = true;
    // After the switch come the host, the port, the customer id and the user name. They take
    // precedence over the files. "abc" is no number and gives customer id -1.
    ksb::session::setProgramArguments({QStringLiteral("-rdweb"), QStringLiteral("rd.example"), QStringLiteral("61350"),
                                       QStringLiteral("abc"), QStringLiteral("els")});
    {
        TLoginMainForm w;
        EXPECT_EQ(w.AuthHostname, QStringLiteral("rd.example"));
        EXPECT_EQ(w.CurrKlantID, -1);
        EXPECT_EQ(w.EDgebruiker->text(), QStringLiteral("els"));
        EXPECT_TRUE(w.BTNwijzigen->isHidden());
        // A changed profile with an empty user field gives a key that begins with "_".
        w.EDgebruiker->clear();
        EXPECT_TRUE(w.ProfileKey().startsWith(QLatin1Char('_')));
    }
    RDWebStart = false;
    // SetUp does not clear the program arguments, so they are emptied here for the tests that
    // follow.
    ksb::session::setProgramArguments({});
}

TEST_F(LoginWindowFixture, RolesGiveTheLevels)
{
    struct Case {
        const char *name;
        QString roles;
        TUserLevel ksb, com;
    };
    // Each line is matched by its prefix and then by its level. "ksb_sysadmin" also contains
    // "admin", so the outcome depends on the more specific name winning. "andere_admin" has no
    // known prefix and gives nothing, and "KSB_admin" fails on its capitals.
    const Case cases[] = {
        {"later line replaces", QStringLiteral("ksb_admin\nksb_viewer"), ulViewer, ulNone},
        {"sysad wins over admin", QStringLiteral("ksb_sysadmin"), ulSysAdmin, ulNone},
        {"no ksb line", QStringLiteral("com_user\nandere_admin"), ulNone, ulUser},
        {"case counts", QStringLiteral("KSB_admin"), ulNone, ulNone},
    };
    TLoginMainForm w;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a level left by the previous one can't pass for a result
        // of this one.
        KSBLevel = ulNone;
        COMLevel = ulNone;
        UserRoles = c.roles;
        w.ParseUserRoles();
        EXPECT_EQ(KSBLevel, c.ksb);
        EXPECT_EQ(COMLevel, c.com);
        EXPECT_EQ(LoginKSBLevel, c.ksb);
    }
}

TEST(ServerSettingsDialog, OkNeedsHostAndPortAndPresetsFillBoth)
{
    TLogin2Form d(nullptr);
    d.SetVar(1000, QStringLiteral("auth.example"), QStringLiteral("61350"));
    d.show();
    EXPECT_TRUE(d.btnPopOk->isEnabled());
    // The customer id may stay empty. Only the host and the port decide whether OK is enabled, and
    // a host of blanks counts as empty.
    d.EDklantid->clear();
    EXPECT_TRUE(d.CheckServerFields());
    d.EDpopserver->setText(QStringLiteral("   "));
    EXPECT_FALSE(d.btnPopOk->isEnabled());
    QTest::keyClick(d.EDpopport, Qt::Key_F12);
    // 0 is also the value of QDialog::Rejected, so this shows only that F12 does not accept the
    // dialog.
    EXPECT_EQ(d.result(), 0);
    QTest::mouseClick(d.BTNlocal, Qt::LeftButton);
    EXPECT_EQ(d.EDpopserver->text(), ksb::session::sessionSettings().localAuthHost);
    // The beta preset takes the default host and differs by its port. Both presets overwrite
    // whatever the fields hold, including the blanks typed above.
    QTest::mouseClick(d.BTNbeta, Qt::LeftButton);
    EXPECT_EQ(d.EDpopserver->text(), ksb::session::sessionSettings().defaultAuthHost);
    EXPECT_EQ(d.EDpopport->text(), QStringLiteral("61370"));
    EXPECT_TRUE(d.btnPopOk->isEnabled());
    d.EDpopport->clear();
    EXPECT_FALSE(d.btnPopOk->isEnabled());
}

TEST_F(LoginWindowFixture, EnterInThePasswordFieldStartsTheLogin)
{
    auto *w = window();
    w->show();
    QTest::keyClicks(w->EDpass, QStringLiteral("geheim1"));
    w->EDpass->setFocus();
    QTest::keyClick(w->EDpass, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return loginEvents > 0 || w->BTNok->isVisible(); }));
    EXPECT_EQ(loginEvents, 1);
}

TEST_F(LoginWindowFixture, ScaleAndPositionPerDisplayProfile)
{
    writeLines(QStringLiteral("DisplayProfiles.par"), {QStringLiteral("Kantoor"), QStringLiteral("Thuis")});
    // Only the second profile gets a stored scale. Index 0 therefore keeps 100, and choosing index
    // 1 changes the key to "jan_1" and loads 120.
    writeLines(QStringLiteral("jan_1_Forms.ini"), {QStringLiteral("[Scale]"), QStringLiteral("UserSchaal=120")});
    auto *w = window();
    EXPECT_EQ(UserSchaal, 100); // jan_0 has no scale
    w->CBdisplayprofiles->setCurrentIndex(1);
    EXPECT_EQ(UserProfileKey, QStringLiteral("jan_1"));
    EXPECT_EQ(UserSchaal, 120);
    EXPECT_EQ(w->TBuserschaal->value(), 120);
    w->TBuserschaal->setValue(130);
    EXPECT_EQ(UserSchaal, 130);
    EXPECT_EQ(w->TBuserschaal->toolTip(), QStringLiteral("130"));
    w->close();
    // Read back from disk after the close: the slider's 130 has replaced the 120, and the LOGIN
    // section has been added for the window. The file belongs to the profile that was chosen last.
    const ksb::rtl::IniFile ini(ParFolder + QStringLiteral("jan_1_Forms.ini"), false);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Scale"), QStringLiteral("UserSchaal"), 0), 130);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("LOGIN")));
    EXPECT_EQ(loginEvents, 0); // closing is no cancel

    // The profile manager stores the edited list and the combo follows it.
    Presenter::instance().answer(QStringLiteral("EditMemoForm"), [](QDialog &d) {
        d.findChild<QPlainTextEdit *>(QStringLiteral("MEMO"))->setPlainText(QStringLiteral("Een\nTwee\nDrie"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w->BTNmanageprofiles, Qt::LeftButton);
    EXPECT_EQ(w->CBdisplayprofiles->count(), 3);
    QStringList saved;
    ksb::rtl::readTextFileLines(ParFolder + QStringLiteral("DisplayProfiles.par"), saved);
    EXPECT_EQ(saved, (QStringList{QStringLiteral("Een"), QStringLiteral("Twee"), QStringLiteral("Drie")}));
}

TEST_F(LoginWindowFixture, KeysOfTheWindow)
{
    auto *w = window();
    w->show();
    bool opened = false;
    // The handler runs inside the F3 key click below, so the captured local is still alive and
    // opened is set by the time it is checked.
    Presenter::instance().answer(QStringLiteral("Login2Form"), [&](QDialog &d) {
        opened = true;
        Presenter::click(d, QStringLiteral("btnpopAnn"));
    });
    QTest::keyClick(w->EDgebruiker, Qt::Key_F3);
    EXPECT_TRUE(opened);
    QTest::keyClick(w->EDgebruiker, Qt::Key_Escape);
    // Escape only closes the window. Unlike the Cancel button it fires no OnLogin and leaves
    // ModalResult at 0.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(loginEvents, 0);
    EXPECT_EQ(w->ModalResult(), 0);
}

TEST_F(LoginWindowFixture, WindowClosedWhileTheLoginRunsEndsTheThreadSafely)
{
    auto *w = window();
    QTest::keyClicks(w->EDpass, QStringLiteral("geheim1"));
    QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
    delete w;
    // Delivers whatever the login thread may have queued before the window went, so a late result
    // would show up as a login event.
    QCoreApplication::processEvents();
    EXPECT_EQ(loginEvents, 0);
}

TEST_F(LoginWindowFixture, WindowClosedDuringTheAuthenticationSendsNoLogin)
{
    // The authentication server answers slowly: the window is gone before it does.
    server.today = [this] {
        // Holds up the check of the password of the day for 300 ms, long enough for the window to
        // be deleted while the thread waits for the answer. Once the answer is in, the thread must
        // not go on to QV_Login.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return clock.date();
    };
    auto *w = window();
    QTest::keyClicks(w->EDpass, QStringLiteral("geheim1"));
    QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
    delete w; // waits for the thread
    EXPECT_FALSE(server.calls().contains(QStringLiteral("QV_Login"))) << server.calls().join(u',').toStdString();
    EXPECT_EQ(loginEvents, 0);
}

TEST_F(LoginWindowFixture, UserNameIsSentTrimmedAndThePasswordAsTyped)
{
    // Same customer and login as in SetUp, so this replaces jan's password by one with blanks
    // around it.
    server.addUser(1000, QStringLiteral("jan"), QStringLiteral(" geheim1 "));
    writeLines(QStringLiteral("Login.par"), {QStringLiteral("1000"), QStringLiteral(" jan "), QStringLiteral("0")});
    loginWith(QStringLiteral(" geheim1 "));
    ASSERT_EQ(loginEvents, 1);
    EXPECT_EQ(server.lastParameters(QStringLiteral("QV_Login")).value(1), QStringLiteral("jan"));
    // Only the name sent to the server is trimmed. The global keeps the name as it stands in the
    // field, and the hash includes the blanks of the password.
    EXPECT_EQ(UserLoginName, QStringLiteral(" jan "));
    EXPECT_EQ(UserPassHash, ksb::session::InnerPassHash(1000, QStringLiteral(" geheim1 ")));
}

TEST_F(LoginWindowFixture, UnreadableLoginParIsReportedAndMissingServersParFailsTheConnection)
{
    writeLines(QStringLiteral("Login.par"), {QStringLiteral("duizend"), QStringLiteral("jan")});
    QFile::remove(ParFolder + QStringLiteral("Servers.par"));
    auto *w = window();
    // Takes the messages shown while the window was built. There must be exactly one, for the
    // customer id that is no number; the absent Servers.par gives no message and only leaves
    // LoginPar and the host empty.
    const auto history = Presenter::instance().takeHistory();
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history.first().text.startsWith(QStringLiteral("Fout bij het inlezen van de loginparameters.")));
    EXPECT_EQ(w->CurrKlantID, 0);
    EXPECT_TRUE(w->LoginPar.isEmpty());
    EXPECT_TRUE(w->AuthHostname.isEmpty());

    // Set by hand, because an unknown customer id would stop the login at the earlier check and
    // the connection would never be tried.
    w->CurrKlantID = 1000;
    w->EDgebruiker->setText(QStringLiteral("jan"));
    QTest::keyClicks(w->EDpass, QStringLiteral("geheim1"));
    QTest::mouseClick(w->BTNLogin, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return loginEvents > 0 || w->BTNok->isVisible(); }));
    EXPECT_TRUE(status(w).startsWith(QStringLiteral("Verbinding met Quarnel Authenticatie mislukt :\n\n"))) << status(w).toStdString();
}
