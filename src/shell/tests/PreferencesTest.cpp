// The user preferences, mail settings and style chooser windows driven as a user would
// against the stand-in: what the stand-in stored and what the windows show.
#include "Main.h"
#include "ParameterRows.h"
#include "ShellMethods.h"
#include "SmtpStandin.h"
#include "ShellServices.h"
#include "USER1000.h"
#include "USER1001.h"
#include "USER1002.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "IniFile.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "SessionSettings.h"
#include "StandinServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QCheckBox>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Runs the preference windows against an in-process server with its own temporary database, one
// per test. SetUp starts the server, opens the data module's connection to it, fills the global
// user variables the windows read and logs the demo user in. The windows' effects are then checked
// in four places: the server's database, the two lists filled by the handlers below, the globals,
// and the messages the presenter recorded. Tests set globals and services before they build a
// window, because the windows read them while being constructed.
class PreferencesFixture : public ::testing::Test {
protected:
    // The order counts: handlers before the server starts, the port after it, the connection
    // before the login. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Presenter::instance().reset();
        // Scripted, a window opened by the code under test is served by the answers a test
        // registers, so a click that opens a dialog returns by itself.
        Presenter::instance().setScripted(true);
        ksb::standin::Options options;
        options.dataFile = tmp.filePath(QStringLiteral("standin.db"));
        options.demo = true;
        // Port 0 leaves the choice of a free port to the system; the real number is read back from
        // appPort() once the server runs.
        options.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(options);
        ksb::standin::installShellMethods(*server);
        // The user's test mail.
        ksb::standin::registerParameterRowHandlers(*server);
        // The CRM view settings as the server receives them.
        server->addHandler(QStringLiteral("D_CRM_UpdateVars"), [this](ksb::standin::Call &c) {
            // The record stays in this local because v only points into it. A record of another
            // type gives a null cast and adds nothing to crmUpdates.
            auto record = c.inRecord(0);
            if (const auto *v = dynamic_cast<TCRMVARS *>(record.get()))
                crmUpdates << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                                  .arg(v->SelectieGebruiker)
                                  .arg(v->SelectieGroep)
                                  .arg(v->SorterenProject)
                                  .arg(v->SorterenActiviteit)
                                  .arg(v->Groeperen)
                                  .arg(v->StatusProject)
                                  .arg(v->StatusActiviteit)
                                  .arg(int(v->EmailSturenOpvolging))
                                  .arg(v->StandaardCC);
            // The client waits for this answer, so success is reported whether or not a line was
            // added.
            auto result = ksb::datasnap::makeRecord<TResult>();
            result->IsSuccess = true;
            c.setRecord(c.resultOrdinal(), *result);
        });
        server->start();
        // The closing slash is needed: the tests append file names such as KSBstyle.ini directly
        // to ParFolder.
        ParFolder = tmp.path() + QStringLiteral("/Par/");
        QDir().mkpath(ParFolder);

        dm = std::make_unique<TDMForm>();
        auto *c = dm->DSConnection();
        c->setHostName(QStringLiteral("127.0.0.1"));
        c->setPort(server->appPort());
        c->Open();
        KlantID = 1000;
        ServerClassName = QStringLiteral("TKSBServerMethods");
        UserLoginName = QStringLiteral("demo");
        UserFullName = QStringLiteral("Demo Gebruiker");
        UserEmailAddress = QStringLiteral("demo@example.be");
        // Provider 2 is the one the windows show as "Office 365"; tests that need another one
        // change this before building their window.
        User_Mail_ServerId = 2;
        User_Mail_LoginName = QStringLiteral("demo-login");
        UserTaal = 0;
        UserSchaal = 100;
        // Globals outlive a test, and the style tests leave 3 or 0 here, so the value is set anew
        // each time.
        StyleIndex = -1;
        TQuarnelMethodsClient proxy(c, false);
        // The wire password is made from today's date and the inner hash of customer number and
        // password, so the plain password is not what is passed to the call.
        auto login = proxy.QV_Login(1000, UserLoginName,
                                    ksb::session::WirePassword(QDate::currentDate(),
                                                               ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"))));
        ASSERT_TRUE(login && login->IsSuccess);

        // The user parameters as the data module keeps them.
        auto &s = ksb::shell::sessionServices();
        // A parameter comes into being the first time it is asked for, with an empty slot in the
        // map as the sign that it is new. Later calls with the same app and number return the same
        // record, so a text a test puts in before opening a window is what the window finds.
        s.GetUserPar = [this](const QString &app, int nr) {
            auto &p = params[{app, nr}];
            if (!p) {
                p = ksb::datasnap::makeRecord<TUserPar>();
                p->Key = TUserParKey(app, 0, nr);
            }
            // The map keeps ownership; callers get a plain pointer that stays good until the
            // fixture goes.
            return p.get();
        };
        // Nothing is sent to the server here: each update only adds a line such as "COM 5 text",
        // in the order of the calls.
        s.UpdateUserPar = [this](TUserPar *p) { stored << QStringLiteral("%1 %2 %3").arg(p->Key.App).arg(p->Key.Nr).arg(p->Oms); };
    }
    void TearDown() override
    {
        // The services hold lambdas that capture this fixture, and some tests add ones that
        // capture their own locals, so they are emptied before anything they point to can be
        // called again.
        ksb::shell::sessionServices() = {};
        // The client side goes first, while the server it is connected to is still running.
        dm.reset();
        server->stop();
        Presenter::instance().reset();
    }

    // Reads the server's own database rather than a client variable, so it proves that the name
    // really arrived. Without a matching row the result is an empty string.
    QString storedFullName()
    {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT userfullname FROM users WHERE loginname = 'demo'"));
        return q.next() ? q.value(0).toString() : QString();
    }

    // Returns the texts of the message boxes shown since the last call. Taking the history also
    // empties it, and drops the entries of other windows with it, so a test that calls this twice
    // sees only the newer messages the second time.
    QStringList messages()
    {
        QStringList texts;
        for (const auto &shown : Presenter::instance().takeHistory())
            if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
                texts << shown.text;
        return texts;
    }

    // Declared first so that it is destroyed last: the folder holds the server's database and is
    // removed only after the server object is gone.
    QTemporaryDir tmp;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
    // Keyed by app and number, for example COM and 5. The records sit behind unique_ptr, so adding
    // others does not move them.
    std::map<std::pair<QString, int>, std::unique_ptr<TUserPar>> params;
    QStringList stored;
    QStringList crmUpdates; // written by the stand-in while the client waits for its answer
};

} // namespace

// Pressing F12 must send the name to the server and the signature and BCC address to user
// parameters COM 5 and COM 6, then close the window.
TEST_F(PreferencesFixture, OkStoresNameAndKeepsTheStoredSignature)
{
    ksb::shell::sessionServices().GetUserPar(QStringLiteral("COM"), 5)->Oms = QStringLiteral("Met vriendelijke groeten");
    TUSER1000Form w(dm.get());
    // Opens in the middle of the screen.
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The sum of the horizontal and vertical distance may be 2, which leaves room for one pixel of
    // integer rounding in each direction.
    EXPECT_LE((w.geometry().center() - middle).manhattanLength(), 2);
    EXPECT_EQ(w.EDfullname->text(), QStringLiteral("Demo Gebruiker"));
    EXPECT_EQ(w.EDmail_providername->text(), QStringLiteral("Office 365"));
    EXPECT_EQ(w.cbHandtekening->currentText(), QStringLiteral("Met vriendelijke groeten"));
    w.EDfullname->setText(QStringLiteral("Demo Boekhouder"));
    w.EDBCC->setText(QStringLiteral("archief@example.be"));
    // F12 on any page stores the user's data.
    w.LBsoorten->setCurrentRow(2);
    w.show();
    w.activateWindow();
    // Without an active window the focus and the key press below would not be dependable, so the
    // test stops here instead of failing later for an unclear reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.EDBCC->setFocus();
    QTest::keyClick(w.EDBCC, Qt::Key_F12);
    EXPECT_EQ(storedFullName(), QStringLiteral("Demo Boekhouder"));
    // The whole list is compared, so a change of order or an extra update fails as well.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("COM 5 Met vriendelijke groeten"),
                                   QStringLiteral("COM 6 archief@example.be")}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(crmUpdates.isEmpty()); // no CRM data module, no CRM selection
}

TEST_F(PreferencesFixture, OkWithTheCRMModuleStoresTheUserAndTheSelection)
{
    // A CRM data module with its groups and the user's view settings.
    QObject crm;
    // A bare QObject is enough here: the pointer only has to be set, while the CRM data itself
    // comes through the services below.
    dmCRM = &crm;
    // The test owns this record and the CRMVars service hands out a plain pointer to it, so it is
    // declared before the window and outlives it.
    auto current = ksb::datasnap::makeRecord<TCRMVARS>();
    current->SelectieGebruiker = 1;
    current->SelectieGroep = 1;
    current->SorterenProject = 2;
    current->SorterenActiviteit = 1;
    current->StatusProject = 3;
    current->StatusActiviteit = 4;
    current->EmailSturenOpvolging = true;
    current->StandaardCC = QStringLiteral("cc@example.be");
    int reloads = 0;
    auto &s = ksb::shell::sessionServices();
    s.CRMVars = [&current] { return current.get(); };
    // SelectieGroep is an index into this list: 1 gives "Jaarrekening", and choosing index 2 later
    // gives "BTW".
    s.CRMGroepen = [] { return QStringList{QStringLiteral("Alle"), QStringLiteral("Jaarrekening"), QStringLiteral("BTW")}; };
    s.LoadCRMParams = [&reloads] { ++reloads; };
    s.GetUserPar(QStringLiteral("COM"), 5)->Oms = QStringLiteral("Met vriendelijke groeten");

    TUSER1000Form w(dm.get());
    EXPECT_FALSE(w.LBsoorten->item(3)->isHidden());
    EXPECT_EQ(w.CBGroep->currentText(), QStringLiteral("Jaarrekening"));
    EXPECT_TRUE(w.RBGebruiker->isChecked());
    EXPECT_TRUE(w.RBStatusFact->isChecked());
    // The name changed on "Gegevens", the selection on "Opvolging"; F12 there stores both.
    w.EDfullname->setText(QStringLiteral("Demo Boekhouder"));
    w.LBsoorten->setCurrentRow(3);
    w.CBGroep->setCurrentIndex(2);
    w.RBAllemaal->setChecked(true);
    w.CHKlant->setChecked(true);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CBsort->setFocus();
    QTest::keyClick(w.CBsort, Qt::Key_F12);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(storedFullName(), QStringLiteral("Demo Boekhouder"));
    // What the page does not show goes back as the module had it.
    EXPECT_EQ(crmUpdates, QStringList{QStringLiteral("0 2 2 1 2 3 4 1 cc@example.be")});
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(stored.contains(QStringLiteral("COM 5 Met vriendelijke groeten")));
    EXPECT_TRUE(messages().isEmpty());
    // The global would otherwise keep pointing at crm, a local that ends with this test.
    dmCRM = nullptr;
}

TEST_F(PreferencesFixture, UnknownMailProviderAndLanguage)
{
    // The provider list has no number 99, so the window falls back to a fixed text; its trailing
    // space is part of the comparison.
    User_Mail_ServerId = 99;
    TUSER1000Form w(dm.get());
    EXPECT_EQ(w.EDmail_providername->text(), QStringLiteral("Onbekend !!! "));

    // The same language again changes nothing; another is stored on the server.
    auto chooseLanguage = [](int index) {
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [index](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("CBtaal"))->setCurrentIndex(index);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    };
    // UserTaal is 0 from SetUp, so index 0 is the language already in use and index 1 is a real
    // change.
    chooseLanguage(0);
    QTest::mouseClick(w.BTNtaal, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Taal niet gewijzigd")});
    chooseLanguage(1);
    QTest::mouseClick(w.BTNtaal, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Taal Gewijzigd")});
    EXPECT_EQ(UserTaal, 1);
    QSqlQuery q(server->storage().db());
    q.exec(QStringLiteral("SELECT value FROM user_params WHERE loginname = 'demo' AND param = 'Taal'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("1"));
}

// Follows a colour from the edit fields through the global variable to the ini file written by the
// save button.
TEST_F(PreferencesFixture, ColourEditingAndManualSave)
{
    StyleIndex = 3;
    StyleDescription = QStringLiteral("Blauw");
    LoadGridStyleSettings(ParFolder + QStringLiteral("none/")); // the built-in colours
    // Set after the load, so that the save writes 3 and "Blauw" whatever the load did to them.
    StyleIndex = 3;
    StyleDescription = QStringLiteral("Blauw");
    TUSER1000Form w(dm.get());
    w.CBgridkleuren->setCurrentIndex(0);
    EXPECT_EQ(w.edr->text(), QStringLiteral("0"));
    w.edr->setText(QStringLiteral("300"));
    // Setting the text from code does not emit editingFinished, so the signal is raised by hand,
    // as leaving the field would do.
    QMetaObject::invokeMethod(w.edr, "editingFinished");
    EXPECT_EQ(GridFontColor, 0xFF2C0000u); // 300 taken as one byte: 44
    w.EDhex->setText(QStringLiteral("000000"));
    QMetaObject::invokeMethod(w.EDhex, "editingFinished");
    EXPECT_EQ(GridFontColor, 0xFF000000u);
    // The sample's first row shows the title colours; a click shows a row's fill as painted.
    EXPECT_EQ(w.GRIDstyle->item(0, 0)->background().color(), QColor::fromRgba(GridFixedFillColor));
    emit w.GRIDstyle->cellClicked(1, 0);
    EXPECT_TRUE(w.ColorBox->styleSheet().contains(QStringLiteral("rgba(232, 236, 242, 255)"))) // the band fill
        << w.ColorBox->styleSheet().toStdString();
    QTest::mouseClick(w.BTNsavestyle, Qt::LeftButton);
    const ksb::rtl::IniFile ini(ParFolder + QStringLiteral("KSBstyle.ini"), false);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Style"), QStringLiteral("Index"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Style"), QStringLiteral("Description"), QString()), QStringLiteral("Blauw"));
    // Colours are written as signed 32-bit numbers: 0xFF000000 is 4278190080, and less 4294967296
    // that is -16777216.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grid"), QStringLiteral("FontColor"), QString()), QStringLiteral("-16777216"));
    // The same conversion for the fill: -985605 is 0xFFF0F5FB, an opaque F0F5FB.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grid"), QStringLiteral("FillColor"), QString()), QStringLiteral("-985605"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grid"), QStringLiteral("RowHeight"), QString()), QStringLiteral("26"));
}

TEST_F(PreferencesFixture, ColourPickedInTheQuadAndHuePickerIsStored)
{
    // The grid colours are globals, so they are loaded afresh to keep an earlier test's colours
    // out of this one.
    LoadGridStyleSettings(ParFolder + QStringLiteral("none/")); // the built-in colours
    TUSER1000Form w(dm.get());
    w.LBsoorten->setCurrentRow(1);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.CBgridkleuren->setCurrentIndex(5); // "Geselecteerde rij : Opvulkleur", 69B4FF
    // For 69B4FF the hue is 210 of 360 degrees, about 0.583; the small tolerance covers rounding.
    EXPECT_NEAR(w.HuePicker->Hue(), QColor(0x69, 0xB4, 0xFF).hslHueF(), 0.001);
    // Red at the top of the hue picker; the quad's right edge half-way down is the pure hue.
    QTest::mouseClick(w.HuePicker, Qt::LeftButton, {}, QPoint(5, 0));
    // The right edge is full saturation and half-way down is luminance 0.5, which with hue 0 gives
    // exactly FF0000.
    QTest::mouseClick(w.CQuad, Qt::LeftButton, {}, QPoint(184, 114));
    EXPECT_EQ(GridSelectedFillColor, 0xFFFF0000u);
    EXPECT_EQ(w.EDhex->text(), QStringLiteral("FF0000"));
    EXPECT_EQ(w.edr->text(), QStringLiteral("255"));
    // Another hue keeps the saturation and luminance picked: a third of the way, green.
    QTest::mouseClick(w.HuePicker, Qt::LeftButton, {}, QPoint(5, 76));
    // One third of the circle is hue 120 degrees; with saturation 1 and luminance 0.5 kept, that
    // is 00FF00.
    EXPECT_EQ(GridSelectedFillColor, 0xFF00FF00u);
}

// One Escape key stroke is split over two windows: the press closes the mail settings, and the
// release that then lands on the preferences must not close them too.
TEST_F(PreferencesFixture, EscapeInTheMailSettingsLeavesThePreferencesOpen)
{
    TUSER1000Form w(dm.get());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // A real modal dialog is needed here, because a scripted one would not wait for the key.
    Presenter::instance().setScripted(false);
    bool escaped = false;
    // Started before the click, since the click blocks in the dialog's own event loop and only a
    // timer can act inside it.
    QTimer::singleShot(200, [&escaped] {
        QWidget *dialog = QApplication::activeModalWidget();
        // With no dialog open, escaped stays false and the ASSERT after the click reports it.
        if (!dialog)
            return;
        // The dialog closes on the press; the release then reaches the preferences.
        QTest::keyPress(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        escaped = true;
    });
    QTest::mouseClick(w.BTNmailsettings, Qt::LeftButton);
    Presenter::instance().setScripted(true);
    ASSERT_TRUE(escaped);
    QWidget *focus = w.focusWidget() ? w.focusWidget() : &w;
    QTest::keyRelease(focus, Qt::Key_Escape);
    // Lets events still waiting in the queue run, so that a delayed close would show in the check
    // below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PreferencesFixture, StyleDownloadInstallsOrRefuses)
{
    TUSER1002Form chooser;
    // The preselected style matters further on: the second download only presses the apply button
    // and so installs this one.
    EXPECT_EQ(chooser.ChosenStyle(), QStringLiteral("Dark"));
    EXPECT_EQ(chooser.CBstyle->count(), 13);

    TUSER1000Form w(dm.get());
    // A name the server does not deliver leaves the files as they were.
    Presenter::instance().answer(QStringLiteral("USER1002Form"), [](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("CBstyle"))->setCurrentText(QStringLiteral("RedRock"));
        Presenter::click(d, QStringLiteral("BTNtoepassen"));
    });
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w.BTNinstallstyle, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : bij downloaden Stijl\n\nStijl niet beschikbaar : RedRock")});
    EXPECT_FALSE(QFile::exists(ParFolder + QStringLiteral("KSBstyle.ini")));

    // Nothing is chosen, so "Dark" is fetched, which becomes "Donker" with index 0.
    Presenter::instance().answer(QStringLiteral("USER1002Form"), Presenter::pressButton(QStringLiteral("BTNtoepassen")));
    QTest::mouseClick(w.BTNinstallstyle, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(QFile::exists(ParFolder + QStringLiteral("KSB.Style")));
    EXPECT_EQ(StyleDescription, QStringLiteral("Donker"));
    EXPECT_EQ(StyleIndex, 0);
    EXPECT_EQ(w.LBLappstyledescription->text(), QStringLiteral("Donker"));
    EXPECT_EQ(GridFillColor, 0xFF2B2B2Bu);

    // Grid settings that cannot be written: the user is told, and neither file changes.
    const QString ini = ParFolder + QStringLiteral("KSBstyle.ini");
    // The file written by the successful install has to go first, as mkpath cannot make a folder
    // where a file exists.
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file must go
    QFile sheet(ParFolder + QStringLiteral("KSB.Style"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // Kept to compare byte for byte after the failed install. The file is closed again so that it
    // is not held open meanwhile and the second read starts at the beginning.
    const QByteArray before = sheet.readAll();
    sheet.close();
    Presenter::instance().answer(QStringLiteral("USER1002Form"), [](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("CBstyle"))->setCurrentText(QStringLiteral("WaikawaLight"));
        Presenter::click(d, QStringLiteral("BTNtoepassen"));
    });
    QTest::mouseClick(w.BTNinstallstyle, Qt::LeftButton);
    const QStringList shown = messages();
    // An ASSERT, because first() on the next line needs an element.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : bij opslaan Stijl"))) << shown.first().toStdString();
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheet.readAll(), before) << "the style sheet of the other style was not put in place";
    EXPECT_EQ(StyleDescription, QStringLiteral("Donker"));
}

TEST_F(PreferencesFixture, MailSettingsFollowTheProvider)
{
    {
        QSqlQuery q(server->storage().db());
        // Gives provider 2 a TLS version of its own, so that its settings (index 3) can be told
        // from the user's empty one (index 0). The block ends the query before the window opens.
        q.exec(QStringLiteral("UPDATE cl_emailservers SET ms_tlsversion = 'TLS v1.2' WHERE ms_serverid = 2"));
    }
    User_Mail_ServerAddr = QStringLiteral("mail.eigen.be");
    User_Mail_Port = 465;
    User_Mail_TLSversion = QString();
    TUSER1001Form w(dm.get(), nullptr);
    ASSERT_EQ(w.CBmail_servers->count(), 2);
    EXPECT_EQ(w.EDemailadres->text(), QStringLiteral("demo@example.be"));
    // The provider's own settings, the group disabled.
    EXPECT_FALSE(w.GRBuseusersettings->isEnabled());
    EXPECT_EQ(w.EDmail_serveraddr->text(), QStringLiteral("smtp.office365.com"));
    EXPECT_EQ(w.CBmail_tlsversions->currentIndex(), 3);
    // Another provider: the user's own settings; the login stays, the password empties.
    w.EDmail_password->setText(QStringLiteral("geheim"));
    // Index 0 is provider 1, as the stored id below confirms; it lets the user fill in server,
    // port and TLS version.
    w.CBmail_servers->setCurrentIndex(0);
    EXPECT_TRUE(w.GRBuseusersettings->isEnabled());
    EXPECT_EQ(w.EDmail_serveraddr->text(), QStringLiteral("mail.eigen.be"));
    EXPECT_EQ(w.CBmail_tlsversions->currentIndex(), 0);
    EXPECT_EQ(w.EDmail_loginname->text(), QStringLiteral("demo-login"));
    EXPECT_TRUE(w.EDmail_password->text().isEmpty());

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w.BTNopslaan, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("E-mail instellingen succesvol opgeslagen")});
    // A successful save must change the client's own variable as well as the server's row.
    EXPECT_EQ(User_Mail_ServerId, 1);
    QSqlQuery q(server->storage().db());
    q.exec(QStringLiteral("SELECT serverid, port, serveraddr, tlsversion FROM user_mail WHERE loginname = 'demo'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 465);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("mail.eigen.be"));
    EXPECT_EQ(q.value(3).toString(), QString()); // no TLS/SSL mode is stored as an empty text
}

// "Stuur test E-mailbericht" as a user tries the own mail server: the message arrives and
// the success is said; a server that refuses it or is gone gives the failure with its reason.
TEST_F(PreferencesFixture, TheTestMailReachesTheMailServerOrSaysWhyNot)
{
    ksb::standin::SmtpStandin smtp;
    smtp.start();
    {
        QSqlQuery q(server->storage().db());
        // The comparison yields 1 for provider 1 and 0 for the others, so one statement opens the
        // user's own settings for that provider alone.
        q.exec(QStringLiteral("UPDATE cl_emailservers SET ms_useusersettings = (ms_serverid = 1)"));
    }
    // The login field is filled from this variable, so it starts empty here.
    User_Mail_LoginName.clear();
    TUSER1001Form w(dm.get(), nullptr);
    w.CBmail_servers->setCurrentIndex(0);
    ASSERT_TRUE(w.GRBuseusersettings->isEnabled());
    w.EDmail_serveraddr->setText(QStringLiteral("127.0.0.1"));
    w.EDmail_port->setValue(smtp.port());
    w.EDmail_testrecipient->setText(QStringLiteral("jan@example.be"));
    // Presses the test button and returns the details of the message box, while its text is left
    // in the history for messages(). The answer writes to a local by reference, so it must run
    // during the click; each press registers a new one.
    const auto press = [&] {
        QString details;
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [&details](QDialog &d) {
            details = d.property("presentedDetails").toString();
            Presenter::click(d, QStringLiteral("BTNok"));
        });
        QTest::mouseClick(w.BTNtestmail, Qt::LeftButton);
        return details;
    };

    press();
    EXPECT_EQ(messages(),
              QStringList{"Bericht succesvol verstuurd, gelieve na te gaan als e-mailbericht is aangekomen"});
    ASSERT_EQ(smtp.messages().size(), 1u);
    EXPECT_EQ(smtp.messages()[0].to, QStringList{"jan@example.be"});
    EXPECT_EQ(smtp.messages()[0].from, QStringLiteral("demo@example.be"));

    smtp.refuseRecipient(QStringLiteral("jan@example.be"));
    const QString refused = press();
    // Only the first line is fixed text; the reason follows after the line break. value(0) gives
    // an empty string if no message came, so the check fails without reading past the list.
    EXPECT_EQ(messages().value(0).section(u'\n', 0, 0), QStringLiteral("Bericht kon niet worden verstuurd"));
    // 550 is the SMTP reply for a mailbox that is not available, so the server's own refusal must
    // reach the user.
    EXPECT_TRUE(refused.contains(QLatin1String("550"))) << refused.toStdString();

    smtp.stop();
    press();
    EXPECT_EQ(messages().value(0).section(u'\n', 0, 0), QStringLiteral("Bericht kon niet worden verstuurd"));
    // Still the one message from the first press: neither failed attempt delivered anything.
    EXPECT_EQ(smtp.messages().size(), 1u);
}

// The application server goes away while the preferences are open. Storing them, the
// mail settings and their test message show the failure and leave the windows open with
// what the user entered; the failure never leaves the button's or key's handler (that
// would end the program).
TEST_F(PreferencesFixture, ALostServerIsShownAndTheEntriesStay)
{
    TUSER1000Form w(dm.get());
    // Both windows are built while the server still answers, so that only the later storing and
    // sending meet the failure.
    TUSER1001Form mail(dm.get(), nullptr);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.EDfullname->setText(QStringLiteral("Demo Boekhouder"));
    mail.EDmail_testrecipient->setText(QStringLiteral("test@example.be"));
    // TearDown calls stop() again, so it has to bear a second call.
    server->stop();

    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    w.EDfullname->setFocus();
    QTest::keyClick(w.EDfullname, Qt::Key_F12);
    QTest::mouseClick(mail.BTNopslaan, Qt::LeftButton);
    QTest::mouseClick(mail.BTNtestmail, Qt::LeftButton);
    const QStringList shown = messages();
    // One message for each of the four actions: the OK button, F12, the mail settings' save and
    // the test mail.
    ASSERT_EQ(shown.size(), 4);
    for (const QString &text : shown)
        EXPECT_TRUE(text.startsWith(QStringLiteral("FOUT : "))) << text.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.EDfullname->text(), QStringLiteral("Demo Boekhouder"));
    // The client's variable keeps the old name, because the new one was never stored; only the
    // edit field holds it.
    EXPECT_EQ(UserFullName, QStringLiteral("Demo Gebruiker"));
}
