// The main window driven as a user would, against the stand-in application server: login
// hand-over, dossier start for an administrator, a user and a viewer, the menu state, the
// openers, the pending-document counters, dossier switch, new login and closing.
#include "Main.h"
#include "ShellTestKit.h"
#include "DOS9034.h"
#include "DossierSettings.h"
#include "DossierParameters.h"
#include "DossierSettingsWindows.h"
#include "Format.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"
#include "DossierTables.h"
#include "ParameterRows.h"
#include "ShellMethods.h"
#include "Relations.h"
#include "Crm.h"
#include "DOS9080.h"
#include "DOS1000.h"
#include "DOS3000.h"
#include "DOS3005.h"
#include "DOS3010.h"
#include "Pickers.h"
#include "ShellServices.h"
#include "ShellWindows.h"
#include "USER1000.h"
#include "KSB2000.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "LoginMain.h"
#include "SafePath.h"
#include "MiscFunctions.h"
#include "BASE500Objects.h"
#include "Record.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "SessionSettings.h"
#include "StandinServer.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

// Stand-ins for module windows registered under their class names.
// The ledger window that records its entry calls and fetches nothing when shown.
class LedgerStub : public TKSB2000Form {
    Q_OBJECT
public:
    using TKSB2000Form::TKSB2000Form;
    // One entry per call, as "StelIn MAIN": the entry's name, a space and its first argument.
    QStringList calls;

protected:
    // Calls QDialog's handler directly and so passes over the one of TKSB2000Form. Showing the
    // window then needs no ledger data from the server.
    void showEvent(QShowEvent *event) override { QDialog::showEvent(event); }
};
// A plain widget in the place of the journals window. It keeps a call list like LedgerStub's, so a
// test can see with which entry and argument the menu opened it.
class FakeJournalsWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QStringList calls;
};

// GoogleTest finds PrintTo() through the namespace of its argument, so it must stand in Qt's own
// namespace, which these macros open when Qt was built with one. With it a failed comparison
// prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Registers two recording windows and the real preferences window under the class names the menu
// asks for. Windows that are not registered have their buttons disabled, which the tests use as
// well.
void registerTestWindows(TDMForm *dm)
{
    // Shared by both recording windows: it finds the list of whichever type it gets and appends
    // the entry with its first argument. A call without arguments leaves a trailing space. It
    // returns true to report the entry as handled.
    auto record = [](QWidget *w, const QString &entry, const QVariantList &args) {
        QStringList *calls = nullptr;
        if (auto *l = qobject_cast<LedgerStub *>(w))
            calls = &l->calls;
        if (auto *j = qobject_cast<FakeJournalsWindow *>(w))
            calls = &j->calls;
        if (calls)
            calls->append(entry + QLatin1Char(' ') + (args.isEmpty() ? QString() : args.first().toString()));
        return true;
    };
    // An opener is a pair: a function that creates the window for an owner, and one that receives
    // the entry calls. The preferences window below has an empty second part.
    ksb::session::registerOpener(QStringLiteral("TKSB2000Form"),
                               {[dm](QWidget *owner) { return new LedgerStub(dm, owner); }, record});
    ksb::session::registerOpener(QStringLiteral("TKSB0000Form"),
                               {[](QWidget *owner) { return new FakeJournalsWindow(owner); }, record});
    ksb::session::registerOpener(QStringLiteral("TUSER1000Form"),
                               {[dm](QWidget *owner) { return new TUSER1000Form(dm, owner); }, {}});
}

// Starts a full server with demo data, the data module and the main window for each test. Most
// tests then follow one pattern: offer a fiscal year, script the dossier chooser, log in, and only
// then click.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        enterProgramFolder(tmp, oldCurrent);

        ksb::standin::Options options;
        options.dataFile = tmp.filePath(QStringLiteral("standin.db"));
        options.demo = true;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // login asks appPort() for the number in use.
        options.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(options);
        // The handlers for the parts the menu reaches are added before the server starts to take
        // calls.
        ksb::standin::registerParameterRowHandlers(*server);
        ksb::standin::installShellMethods(*server);
        ksb::standin::installDossierTables(*server);
        ksb::standin::installCrm(*server);
        ksb::standin::installRelations(*server); // the CRM lists name the relations
        server->start();
        QSqlQuery q(server->storage().db());
        // A bookkeeper who owns "Voorbeeld NV" and a viewer's own dossier.
        q.exec(QStringLiteral("INSERT INTO users (klantid, loginname, userfullname, passhash, isadmin, level) "
                              "SELECT 1000, 'boekhouder', 'Boekhouder', passhash, 0, 2 FROM users WHERE loginname = 'demo'"));
        q.exec(QStringLiteral("INSERT INTO dossiers (dossierid, klantid, naam, owner) VALUES (3, 1000, 'Kijker BV', 'kijker')"));

        dm = std::make_unique<TDMForm>();
        registerTestWindows(dm.get());
        // Built after the test windows are registered, so the menu finds them in the registry.
        form = std::make_unique<TMainForm>(dm.get());
        form->Opgestart = true; // the test logs in itself
    }

    // Windows go before the data module they point to, and the openers after the windows. The list
    // also names classes that single tests register.
    void TearDown() override
    {
        form.reset();
        dm.reset();
        for (const char *cls : {"TKSB2000Form", "TKSB0000Form", "TUSER1000Form", "TDOS3000Form", "TDOS3100Form",
                                "TDOS3010Form", "TDOS9080Form", "TDOS1000Form"})
            ksb::session::unregisterOpener(QLatin1String(cls));
        ksb::session::relationFollowUpTab() = {};
        ksb::shell::sessionServices() = {};
        // GoogleTest runs TearDown() even when an ASSERT has ended SetUp() early, and then there
        // may be no server yet.
        if (server)
            server->stop();
        QDir::setCurrent(oldCurrent);
        Presenter::instance().reset();
    }

    // Logs in on the application server as the login window does and hands over.
    void loginAs(const QString &login, TUserLevel level)
    {
        handOverLogin(*dm, *form, server->appPort(), login, level);
    }

    // Answers the dossier chooser with the dossier at that index of the list.
    void chooseDossier(int index, const QString &password = QString())
    {
        // The answer runs later, when the dialog opens, so both values are captured by copy. An
        // ASSERT in it leaves only the script, not the test. The password field is touched only
        // when a password was given.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [index, password](QDialog &d) {
            auto *combo = d.findChild<QComboBox *>(QStringLiteral("CBdossier"));
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(index);
            if (!password.isEmpty())
                Presenter::setText(d, QStringLiteral("EDpass"), password);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
    }

    // The fiscal-year services as the session will offer them: year 1 of the demo data.
    void offerFiscalYear(int defaultYear)
    {
        auto &s = ksb::shell::sessionServices();
        // The number passed in is what the session will report as its default year. The tests use
        // 1 for a normal start and 0 for a session without a standard year. This must be set
        // before loginAs(), because the dossier opening uses it.
        s.DefaultBoekjaar = [defaultYear] { return defaultYear; };
        s.OpenBoekjaar = [](int nr) {
            BJnr = nr;
            BJOms = QStringLiteral("Boekjaar demo");
            BJVanDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
            BJTotDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 12, 31));
            BJKanErGeboektWorden = true;
        };
    }

    // Taking the history also empties it, so a call returns the messages shown since the previous
    // one. Some tests call it just to drop what the login has shown. Dialogs other than message
    // boxes are left out, but their entries are removed as well.
    QStringList messages()
    {
        QStringList texts;
        for (const auto &shown : Presenter::instance().takeHistory())
            if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
                texts << shown.text;
        return texts;
    }

    QPushButton *button(const char *name) { return form->menuButton(QLatin1String(name)); }

    // The folder comes first and is therefore destroyed last, after the server that has its
    // database file in it.
    QTemporaryDir tmp;
    QString oldCurrent;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
    std::unique_ptr<TMainForm> form;
};

} // namespace

// Checks the window before any login: the menu is hidden, the parameters page locked, and the
// folders and grid colours are set by the constructor alone.
TEST_F(MainFormFixture, CreationHidesTheMenuAndSettlesFolders)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("QV5 Ksb"));
    EXPECT_EQ(DataFolder, tmp.filePath(QStringLiteral("data")) + QLatin1Char('/'));
    EXPECT_TRUE(QDir(ParFolder).exists());
    EXPECT_FALSE(form->TCmain->isVisibleTo(form.get()));
    EXPECT_FALSE(form->TSpar->isEnabled());
    EXPECT_EQ(form->BTNgebruiker->text(), QStringLiteral("Login"));
    EXPECT_EQ(form->BTNdossier->text(), QStringLiteral("Dossier"));
    EXPECT_FALSE(form->BTNparcrm->isVisibleTo(form.get()));
    // No stored geometry: 200 wide at left 2, the screen's height less 100.
    EXPECT_EQ(form->geometry().width(), 200);
    EXPECT_EQ(form->geometry().left(), 2);
    // No style file exists in the new folder, so these are the values used when nothing is stored:
    // index -1 and the light fill with black text.
    EXPECT_EQ(StyleDescription, QStringLiteral("Geen"));
    EXPECT_EQ(StyleIndex, -1);
    EXPECT_EQ(GridFillColor, 0xFFF0F5FBu);
    EXPECT_EQ(GridBandFontColor, 0xFF000000u); // banded rows stay readable on their light fill
    EXPECT_EQ(GridRowHeight, 26);
}

// The main path of an administrator: a silent login, the dossier and year on the buttons, the
// right buttons enabled, and the difference between a window that is shared and one that opens
// anew.
TEST_F(MainFormFixture, AdministratorOpensDemoDossierWithItsFiscalYear)
{
    offerFiscalYear(1);
    chooseDossier(0); // "Demo BV"
    loginAs(QStringLiteral("demo"), ulAdmin);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(DossierID, 1);
    EXPECT_EQ(form->BTNgebruiker->text(), QStringLiteral(" Demo Gebruiker"));
    EXPECT_EQ(form->BTNdossier->text(), QStringLiteral(" Demo BV"));
    EXPECT_TRUE(form->TCmain->isVisibleTo(form.get()));
    EXPECT_TRUE(form->TSpar->isEnabled());
    EXPECT_TRUE(form->BTNswitch->isEnabled());
    EXPECT_TRUE(form->BTNstart->text().startsWith(QStringLiteral("Boekjaar demo\nWerkdatum : ")));
    // Windows that exist are reachable; the others' buttons are disabled.
    EXPECT_TRUE(button("BTNbrs")->isEnabled());
    EXPECT_TRUE(button("BTNaan")->isEnabled());
    // Neither window was registered by this fixture, so the registry has no opener for them and
    // their buttons stay grey.
    EXPECT_FALSE(button("BTNbtwa")->isEnabled());
    EXPECT_FALSE(button("BTNdashboard")->isEnabled());
    EXPECT_TRUE(button("BTNrealignforms")->isEnabled());
    EXPECT_FALSE(form->BTNopvolging->isVisibleTo(form.get())); // no CRM data module

    // The ledger window was created at the start and is the one the menu shows.
    ASSERT_TRUE(LedgerWindow);
    // The pointer is taken before the click. The check after it therefore shows that the click
    // made this very window visible and did not create a second one.
    QPointer<QWidget> ledger = LedgerWindow.data();
    EXPECT_FALSE(ledger->isVisible());
    QTest::mouseClick(button("BTNbrs"), Qt::LeftButton);
    EXPECT_TRUE(ledger->isVisible());
    // A single entry shows that creating the window at the start made no entry call; the click
    // alone did.
    EXPECT_EQ(qobject_cast<LedgerStub *>(ledger.data())->calls, QStringList{QStringLiteral("StelIn MAIN")});
    EXPECT_EQ(form->findChildren<TKSB2000Form *>().size(), 1);

    // Every click on a journal button opens a journal window of its own.
    QTest::mouseClick(button("BTNaan"), Qt::LeftButton);
    // Two clicks must give two windows, each called once with "A". A shared window would show up
    // as one window with two entries.
    QTest::mouseClick(button("BTNaan"), Qt::LeftButton);
    const auto journals = form->findChildren<FakeJournalsWindow *>();
    ASSERT_EQ(journals.size(), 2);
    for (auto *j : journals)
        EXPECT_EQ(j->calls, QStringList{QStringLiteral("Opstarten A")});
}

// A module window (the fiscal-years window opening another year) closes the other module
// windows and refreshes the start button through the calls the main window offers while
// it exists.
TEST_F(MainFormFixture, ModuleWindowsReachTheMainWindowsCalls)
{
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    QTest::mouseClick(button("BTNbrs"), Qt::LeftButton);
    ASSERT_TRUE(LedgerWindow && LedgerWindow->isVisible());
    // This is a reference to the shared object itself, so after the main window is gone the same
    // variable shows that both calls have been emptied.
    auto &calls = ksb::session::mainWindowCalls();
    ASSERT_TRUE(calls.CloseAllForms && calls.UpdateStartButtonText);
    calls.CloseAllForms(true);
    EXPECT_FALSE(LedgerWindow->isVisible());
    // The start button takes its first line from this variable, but only when it is told to.
    // Changing it alone is not enough; the call below makes the button read it again.
    BJOms = QStringLiteral("Boekjaar vorig");
    calls.UpdateStartButtonText();
    EXPECT_TRUE(form->BTNstart->text().startsWith(QStringLiteral("Boekjaar vorig\nWerkdatum : ")));
    // Destroying the main window must withdraw its calls, or a module window could still call into
    // a freed object.
    form.reset();
    EXPECT_FALSE(calls.CloseAllForms || calls.UpdateStartButtonText);
}

// Uses the data module's own services in place of the small ones from offerFiscalYear(). The
// dossier is then chosen in the tree of "DossierForm" instead of the box of "EditParamsForm".
TEST_F(MainFormFixture, DossierStartWithTheDataModulesServices)
{
    InstallSessionServices(dm.get());
    Presenter::instance().answer(QStringLiteral("DossierForm"), [](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
        ASSERT_NE(tree, nullptr);
        // The dossiers lie below group nodes, so the search must go through the whole tree. A part
        // of the text is enough, as a node may show more than the name.
        const auto found = tree->findItems(QStringLiteral("Demo BV"), Qt::MatchRecursive | Qt::MatchContains);
        ASSERT_FALSE(found.isEmpty());
        tree->setCurrentItem(found.first());
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    loginAs(QStringLiteral("demo"), ulAdmin);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(DossierID, 1);
    EXPECT_EQ(BJnr, 1);
    EXPECT_TRUE(form->TCmain->isVisibleTo(form.get()));
    EXPECT_TRUE(form->TSpar->isEnabled());
    EXPECT_TRUE(button("BTNbrs")->isEnabled());
    // The work date lies in the fiscal year and the active period.
    EXPECT_GE(WerkDatum, BJVanDatum);
    EXPECT_LE(WerkDatum, BJTotDatum);
    EXPECT_TRUE(form->BTNstart->text().contains(QStringLiteral("Werkdatum : ")));
    form->BTNloginClick(); // stops the job poller before the session's data goes
    EXPECT_EQ(DossierID, 0);
    // Going back to the login has opened a new login window. It is closed here so that it does not
    // stay open into the tear-down.
    ASSERT_TRUE(dm->LoginMainForm);
    dm->LoginMainForm->close();
}

// Both levels must get the menu without the parameters page. The cases run in one main window,
// each ending with a return to the login, so the second also checks that the first left nothing
// behind.
TEST_F(MainFormFixture, UserAndViewerGetNoParametersPage)
{
    struct Case {
        const char *login;
        TUserLevel level;
        int dossierIndex;
        const char *dossier;
    } cases[] = {{"boekhouder", ulUser, 2, " Voorbeeld NV"}, {"kijker", ulViewer, 1, " Kijker BV"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        offerFiscalYear(1);
        chooseDossier(c.dossierIndex, QStringLiteral("demo1234"));
        loginAs(QLatin1String(c.login), c.level);
        EXPECT_EQ(form->BTNdossier->text(), QLatin1String(c.dossier));
        EXPECT_TRUE(form->TCmain->isVisibleTo(form.get()));
        EXPECT_FALSE(form->TSpar->isEnabled());
        EXPECT_FALSE(form->BTNswitch->isEnabled());
        // A disabled button ignores the click, so the page must still be 0. This tests the lock
        // itself and not just how the button looks.
        QTest::mouseClick(form->BTNswitch, Qt::LeftButton);
        EXPECT_EQ(form->TCmain->currentIndex(), 0);
        EXPECT_TRUE(messages().isEmpty());
        form->BTNloginClick(); // back to the login for the next case
        // Drops what this case has shown, so that the check on messages in the next one starts
        // from an empty history.
        Presenter::instance().takeHistory();
    }
}

// A valid login without rights in the bookkeeping stops before a dossier is chosen. No chooser
// answer is scripted, DossierID stays 0, and the user's name is still put on the button.
TEST_F(MainFormFixture, UserWithoutBookkeepingRightsSeesNoMenu)
{
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    loginAs(QStringLiteral("demo"), ulNone);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Deze gebruiker heeft geen rechten in de boekhouding")});
    EXPECT_FALSE(form->TCmain->isVisibleTo(form.get()));
    EXPECT_EQ(DossierID, 0);
    EXPECT_EQ(form->BTNgebruiker->text(), QStringLiteral(" Demo Gebruiker"));
}

// With 0 as the default year the dossier opens but no year does. The user is told once, the dates
// fall back to the current calendar year, and the five booking buttons stay disabled although the
// ledger and journal windows are registered.
TEST_F(MainFormFixture, FiscalYearZeroLeavesBookingButtonsDisabled)
{
    offerFiscalYear(0);
    chooseDossier(0);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    loginAs(QStringLiteral("demo"), ulAdmin);
    const QStringList shown = messages();
    // Exactly one message is expected. Its start and end are compared apart, so the wording
    // between them is not fixed by this test.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("INFORMATIE : Er werd geen Standaard Boekjaar geopend! ")));
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("\nNiet alle functionaliteiten zijn beschikbaar.")));
    EXPECT_EQ(BJnr, 0);
    const int year = QDate::currentDate().year();
    EXPECT_EQ(ksb::rtl::toQDate(BJVanDatum), QDate(year, 1, 1));
    EXPECT_EQ(ksb::rtl::toQDate(BJTotDatum), QDate(year, 12, 31));
    for (const char *name : {"BTNbrs", "BTNaan", "BTNver", "BTNfin", "BTNdiv"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(button(name)->isEnabled());
    }
}

// The number on a journal button counts the documents with status 1 of the open dossier and is
// read again at each opening of the group.
TEST_F(MainFormFixture, GroupsOpenUnderTheirButtonsAndCountPendingDocuments)
{
    QSqlQuery q(server->storage().db());
    // Three documents of kind A with status 1 in dossier 1. The two rows after them must not
    // count: one has status 2, the other belongs to dossier 2. This gives "Aankoop (3)" and, with
    // nothing to count, "Verkoop" without brackets.
    for (int volgnr : {1, 2, 3})
        q.exec(QStringLiteral("INSERT INTO doc_headers VALUES (1, 1, 'A', 'AANK', %1, 1)").arg(volgnr));
    q.exec(QStringLiteral("INSERT INTO doc_headers VALUES (1, 1, 'A', 'AANK', 4, 2)"));
    q.exec(QStringLiteral("INSERT INTO doc_headers VALUES (2, 1, 'V', 'VERK', 1, 1)")); // another dossier
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);

    QTest::mouseClick(form->BTNstart, Qt::LeftButton);
    QTest::mouseClick(form->BTNdagboeken, Qt::LeftButton);
    EXPECT_TRUE(form->LTStart->isVisibleTo(form.get()));
    EXPECT_TRUE(form->LTDagboeken->isVisibleTo(form.get()));
    EXPECT_TRUE(form->BTNstart->isChecked());
    EXPECT_EQ(form->BTNaan->text(), QStringLiteral("Aankoop (3)"));
    EXPECT_EQ(form->BTNver->text(), QStringLiteral("Verkoop"));

    // Closing and reopening the group counts again.
    q.exec(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE volgnr = 1 AND dossierid = 1"));
    QTest::mouseClick(form->BTNdagboeken, Qt::LeftButton);
    EXPECT_FALSE(form->LTDagboeken->isVisibleTo(form.get()));
    QTest::mouseClick(form->BTNdagboeken, Qt::LeftButton);
    EXPECT_EQ(form->BTNaan->text(), QStringLiteral("Aankoop (2)"));

    // The Parameters page, and Escape back to the Dossier page at once.
    QTest::mouseClick(form->BTNswitch, Qt::LeftButton);
    EXPECT_EQ(form->TCmain->currentIndex(), 1);
    EXPECT_EQ(form->BTNswitch->toolTip(), QStringLiteral("Terug naar hoofdmenu"));
    // The key goes to the switch button. The page index and the tooltip must change together,
    // since the tooltip says where the next press leads.
    QTest::keyClick(form->BTNswitch, Qt::Key_Escape);
    EXPECT_EQ(form->TCmain->currentIndex(), 0);
    EXPECT_EQ(form->BTNswitch->toolTip(), QStringLiteral("Parameters"));
}

// Opens every group so that the column is taller than the window, then measures each visible
// button against the visible width.
TEST_F(MainFormFixture, MenuColumnScrollsDownButNeverSideways)
{
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    form->show();
    // Sizes and scroll ranges are settled when the window is really on screen, so the test waits
    // for that before it clicks and measures.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (QPushButton *b : {form->BTNextra, form->BTNanalytisch, form->BTNinv, form->BTNdagboeken, form->BTNstart})
        QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Every group open in the 200 wide column: it scrolls down, and the buttons, however
    // long their texts, stay within its width with their texts whole.
    EXPECT_GT(form->SBdos->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(form->SBdos->horizontalScrollBar()->maximum(), 0);
    QWidget *viewport = form->SBdos->viewport();
    for (QPushButton *b : form->SBdos->widget()->findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(form.get()))
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        // Maps the point at the button's right edge to the viewport, so margins and nesting of the
        // groups are counted in. The edge may touch the viewport's width but not pass it.
        EXPECT_LE(b->mapTo(viewport, QPoint(b->width(), 0)).x(), viewport->width());
    }
    // Reads the text property, which must still be the full text however the button draws it.
    EXPECT_EQ(button("BTNanal2")->text(), QStringLiteral("Historiek Analytische Rekeningen"));
}

// "Werkdatum / Actieve Periode" in the 200 wide column of a first start (at 1366x768 or
// 1280x800 alike): it goes on over two lines, each whole within the button, and the
// button is tall enough for them.
TEST_F(MainFormFixture, ALongMenuTextWrapsWholeInTheColumn)
{
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The premise of the test: a wider column could hold the text on one line and would prove
    // nothing.
    ASSERT_EQ(form->width(), 200);
    QTest::mouseClick(form->BTNstart, Qt::LeftButton);
    QCoreApplication::processEvents();
    QPushButton *b = button("BTNwerkdatum");
    ASSERT_TRUE(b->isVisibleTo(form.get()));
    const QString text = QStringLiteral("Werkdatum / Actieve Periode");
    QStyleOptionButton option;
    option.initFrom(b);
    // The width left for text is what the style gives as the button's contents, less 4 pixels. The
    // same measure is passed to MenuButtonLines(), so the test and the wrapping judge by one
    // number.
    const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width() - 4;
    // The screen's font decides whether it fits on one line: a font as large as makes it
    // too long for the column.
    QFont font = b->font();
    // Enlarges the font point by point until the text is just too wide, so the wrap occurs with
    // whatever font the system has.
    while (QFontMetrics(font).horizontalAdvance(text) <= room)
        font.setPointSizeF(font.pointSizeF() + 1);
    b->setFont(font);
    QCoreApplication::processEvents();
    const QFontMetrics metrics(font);
    const QStringList lines = MenuButtonLines(b->text(), metrics, room);
    EXPECT_GE(lines.size(), 2);
    // Joining the lines with single spaces must give the text back. A lost, split or shortened
    // word would break this.
    EXPECT_EQ(lines.join(u' '), text) << "every word whole";
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
    // The new height arrives through later layout events, so the test lets them run for up to two
    // seconds. The result is not used because the next line checks the same condition and reports
    // it.
    QTest::qWaitFor([&] { return b->height() >= int(lines.size()) * metrics.lineSpacing() + 4; }, 2000);
    EXPECT_GE(b->height(), int(lines.size()) * metrics.lineSpacing() + 4) << "the button grew for its lines";
    // Saves a picture only when the environment names a folder; a normal run writes nothing.
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty())
        form->grab().save(out + QStringLiteral("/main-menu.png"));

    // The cases of the wrapping itself.
    const int w = metrics.horizontalAdvance(QStringLiteral("Beheer Boekjaren"));
    EXPECT_EQ(MenuButtonLines(QStringLiteral("Beheer Boekjaren"), metrics, w), QStringList{QStringLiteral("Beheer Boekjaren")});
    EXPECT_EQ(MenuButtonLines(QStringLiteral("Beheer Boekjaren"), metrics, w - 1),
              QStringList({QStringLiteral("Beheer"), QStringLiteral("Boekjaren")}));
    // A single word has no place to break. With room for just "Boek" it stays one line and is
    // shortened, ending in the ellipsis character U+2026.
    const QStringList cut = MenuButtonLines(QStringLiteral("Boekjaren"), metrics, metrics.horizontalAdvance(QStringLiteral("Boek")));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.first().endsWith(QChar(0x2026))) << cut.first().toStdString();
    // A line break in the text itself splits it even when there is room, as the start button needs
    // for its caption and work date.
    EXPECT_EQ(MenuButtonLines(QStringLiteral("Start\nWerkdatum : 18/12/2026"), metrics, 1000),
              QStringList({QStringLiteral("Start"), QStringLiteral("Werkdatum : 18/12/2026")}));
}

// Compares two resets of one session. A dossier switch frees the module windows but leaves the
// preferences open, as they belong to the user; a new login frees both.
TEST_F(MainFormFixture, DossierSwitchFreesModuleWindowsButKeepsPreferences)
{
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    QTest::mouseClick(button("BTNaan"), Qt::LeftButton);
    QTest::mouseClick(form->BTNgebruiker, Qt::LeftButton);
    // A QPointer becomes null when its object is destroyed, so these two tell later which window
    // was freed and which was kept.
    QPointer<QWidget> prefs = UserPrefsWindow.data();
    ASSERT_TRUE(prefs);
    QPointer<QWidget> ledger = LedgerWindow.data();
    // Groups left open on both pages, the Parameters page shown.
    QTest::mouseClick(form->BTNextra, Qt::LeftButton);
    QTest::mouseClick(form->BTNswitch, Qt::LeftButton);
    QTest::mouseClick(form->BTNparksb, Qt::LeftButton);
    ASSERT_EQ(form->TCmain->currentIndex(), 1);
    // Clears the history, so that the later check sees just the question asked by the switch.
    Presenter::instance().takeHistory();

    // Two dialogs follow each other within one click, first the question and then the chooser.
    // Both answers must therefore be ready before the button is pressed.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    chooseDossier(2, QStringLiteral("demo1234")); // "Voorbeeld NV", with its password
    QTest::mouseClick(form->BTNdossier, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Wil je overschakelen naar een ander Dossier?")});
    EXPECT_TRUE(prefs);
    EXPECT_FALSE(ledger);
    EXPECT_TRUE(form->findChildren<FakeJournalsWindow *>().isEmpty());
    EXPECT_EQ(DossierID, 2);
    EXPECT_EQ(form->BTNdossier->text(), QStringLiteral(" Voorbeeld NV"));
    // The old window is gone by the check above, so a filled LedgerWindow here is one created for
    // the dossier just opened.
    EXPECT_TRUE(LedgerWindow); // a new one for the new dossier
    // The menu starts over: Dossier page, every group closed and un-pressed.
    EXPECT_EQ(form->TCmain->currentIndex(), 0);
    EXPECT_EQ(form->BTNswitch->toolTip(), QStringLiteral("Parameters"));
    for (QWidget *group : {form->LTExtra, form->LTparKSB})
        EXPECT_FALSE(group->isVisibleTo(form.get())) << group->objectName().toStdString();
    for (QPushButton *b : {form->BTNextra, form->BTNparksb})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();

    // A new login resets the login and frees the preferences too.
    form->BTNloginClick();
    EXPECT_FALSE(prefs);
    EXPECT_EQ(DossierID, 0);
    // After the reset the year is -1, not 0: 0 stands for a dossier opened without a year, as in
    // FiscalYearZeroLeavesBookingButtonsDisabled.
    EXPECT_EQ(BJnr, -1);
    EXPECT_EQ(form->BTNgebruiker->text(), QStringLiteral(" Login"));
    EXPECT_EQ(form->BTNdossier->text(), QStringLiteral("Dossier"));
    EXPECT_EQ(form->BTNstart->text(), QStringLiteral("Start"));
    EXPECT_FALSE(form->TCmain->isVisibleTo(form.get()));
    EXPECT_FALSE(form->TSpar->isEnabled());
    EXPECT_FALSE(LedgerWindow);
    EXPECT_FALSE(button("BTNbrs")->isEnabled()); // no fiscal year open
    ASSERT_TRUE(dm->LoginMainForm);
    dm->LoginMainForm->close();
}

// Closes the window in the middle of a reset. The reset must finish its own work first, free the
// module windows once, and then open neither a dossier nor a login window.
TEST_F(MainFormFixture, ClosingWhileTheJobPollerStopsWaitsForIt)
{
    // The user closes the window while a dossier switch or a new login stops the job
    // poller, whose stop lets the event loop run.
    const struct {
        const char *name;
        bool newLogin;
    } cases[] = {{"dossier switch", false}, {"new login", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The old window is destroyed before the next is built. A plain assignment would build the
        // new one while the old one still existed.
        form.reset();
        form = std::make_unique<TMainForm>(dm.get());
        form->Opgestart = true;
        // Takes away the previous case's function, so the login below is not counted; the counting
        // one is set once the dossier is open.
        ksb::shell::sessionServices().StopJobPoller = nullptr;
        offerFiscalYear(1);
        chooseDossier(0);
        loginAs(QStringLiteral("demo"), ulAdmin);
        QTest::mouseClick(button("BTNaan"), Qt::LeftButton);
        // Follows one module window from before the reset until after it. It must still exist
        // while the poller stops and be gone at the end.
        QPointer<QWidget> journal = form->findChild<FakeJournalsWindow *>();
        ASSERT_TRUE(journal);
        bool journalAliveWhileStopping = false;
        int stops = 0;
        form->show();
        ksb::shell::sessionServices().StopJobPoller = [&] {
            ++stops;
            // Closes the window at the first stop only. The close resets the session as well and
            // so comes back into this function; without the check it would ask to close again from
            // within itself.
            if (stops == 1) {
                form->close();
                QCoreApplication::processEvents();
            }
            // Once true it stays true, so one stop with the window still alive is enough, even
            // though a later stop may find it freed.
            journalAliveWhileStopping = journalAliveWhileStopping || !journal.isNull();
        };
        if (c.newLogin) {
            form->BTNloginClick();
            EXPECT_FALSE(dm->LoginMainForm); // no login window was opened after the close
        } else {
            Presenter::instance().answer(QStringLiteral("MessageBoxForm"),
                                         Presenter::pressButton(QStringLiteral("BTNja")));
            QTest::mouseClick(form->BTNdossier, Qt::LeftButton);
        }
        EXPECT_TRUE(journalAliveWhileStopping);
        EXPECT_FALSE(journal);
        EXPECT_EQ(DossierID, 0); // no new dossier was opened after the close
        // Lets events that were still waiting run, so a window shown again by a late one would be
        // noticed.
        QTest::qWait(50);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(stops, 2); // the close reset the session once more, after the first reset
        Presenter::instance().takeHistory();
    }
}

// Writes a partial style file, loads it, saves it and reads it back, then does the same kind of
// check for a window position file that holds just one value.
TEST_F(MainFormFixture, GridStyleSettingsAndStoredGeometry)
{
    // The name is written in another letter case than the one looked up below. Reading must find
    // it regardless of case, also where the file system tells cases apart.
    ksb::rtl::IniFile style(ParFolder + QStringLiteral("ksbstyle.INI"), false);
    style.WriteInteger(QStringLiteral("Style"), QStringLiteral("Index"), 3);
    style.WriteString(QStringLiteral("Style"), QStringLiteral("Description"), QStringLiteral("Blauw"));
    // Colours are stored as signed 32-bit numbers. -985605 has the same bits as 0xFFF0F5FB, the
    // value expected after loading.
    style.WriteInteger(QStringLiteral("Grid"), QStringLiteral("FillColor"), -985605);
    style.UpdateFile();
    // A value unlike the usual opaque black, so the check below can tell "kept" from "set to a
    // default".
    GridFontColor = 0;
    LoadGridStyleSettings(ParFolder);
    EXPECT_EQ(StyleIndex, 3);
    EXPECT_EQ(StyleDescription, QStringLiteral("Blauw"));
    EXPECT_EQ(GridFillColor, 0xFFF0F5FBu);
    EXPECT_EQ(GridFontColor, 0u); // a missing font colour keeps what was there
    EXPECT_EQ(GridBandFillColor, 0xFF000000u);
    // The row height is not in the file either and comes out as 26, the same as on a first start.
    EXPECT_EQ(GridRowHeight, 26);

    GridFontColor = 0xFF000000;
    SaveGridStyleSettings(ParFolder);
    // Searches for the file without regard to case, so the test does not depend on which spelling
    // the save has used.
    const ksb::rtl::IniFile saved(ksb::misc::findFileNoCase(ParFolder, QStringLiteral("KSBstyle.ini")), false);
    // Opaque black, 0xFF000000, read as a signed 32-bit number is -16777216. Comparing the text
    // checks that the sign is written too.
    EXPECT_EQ(saved.ReadString(QStringLiteral("Grid"), QStringLiteral("FontColor"), QString()), QStringLiteral("-16777216"));
    EXPECT_EQ(saved.ReadString(QStringLiteral("Grid"), QStringLiteral("FillColor"), QString()), QStringLiteral("-985605"));

    // Only the top is stored. The other three then take the values used for an existing file: left
    // 0, width 100 and height 800. That differs from a start with no file at all, which gives left
    // 2 and width 200.
    ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("KSB_MainForm.ini"), {QStringLiteral("[Form]"), QStringLiteral("Top=40")});
    TMainForm second(dm.get());
    EXPECT_EQ(second.geometry(), QRect(0, 40, 100, 800));
}

// Needs no server or window, as the function looks at nothing but the argument list. The first
// entry is the program's name, so "-rdweb" must be the second entry, in lower case.
TEST(MainFormStart, RdwebOnlyAsTheFirstArgumentInItsOwnCase)
{
    const struct {
        const char *name;
        QStringList args;
        bool expected;
    } rows[] = {
        {"first", {"KSB", "-rdweb", "localhost", "61350", "1000", "jan"}, true},
        {"other case", {"KSB", "-RDWEB", "localhost"}, false},
        {"not first", {"KSB", "x", "-rdweb"}, false},
        {"none", {"KSB"}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsRDWebStart(row.args), row.expected);
    }
}

// The menu's reset must do two things: move the open module windows to the corner and delete the
// user's stored positions, so that neither the present nor the next start puts them off-screen
// again.
TEST_F(MainFormFixture, ResetWindowsMovesOwnedWindowsAndForgetsStoredPositions)
{
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    // Set after the login, so that the login cannot replace it. The positions file is named after
    // this key: "demo_0" gives "demo_0_Forms.ini".
    UserProfileKey = QStringLiteral("demo_0");
    const QString forms = ParFolder + QStringLiteral("demo_0_Forms.ini");
    ksb::rtl::writeTextFileLines(forms, {QStringLiteral("[KSB0000]"), QStringLiteral("Left=300")});
    QTest::mouseClick(button("BTNaan"), Qt::LeftButton);
    auto *journal = form->findChild<FakeJournalsWindow *>();
    ASSERT_NE(journal, nullptr);
    // Puts the window away from the corner first; otherwise the check on (0, 0) could pass without
    // any move.
    journal->move(300, 200);
    QTest::mouseClick(button("BTNrealignforms"), Qt::LeftButton);
    EXPECT_EQ(journal->pos(), QPoint(0, 0));
    EXPECT_FALSE(QFile::exists(forms));
    // Without a stored positions file it only moves the windows.
    journal->move(50, 50);
    QTest::mouseClick(button("BTNrealignforms"), Qt::LeftButton);
    EXPECT_EQ(journal->pos(), QPoint(0, 0));
}

// Calls the menu's job methods directly, without a login, and looks at the report parameters they
// hand to the background service.
TEST_F(MainFormFixture, MenuJobsSendTheirReportParameters)
{
    std::vector<std::unique_ptr<TRPars>> sent;
    // Copies the fields checked below into a record of its own, so the checks do not depend on how
    // long the sender keeps its object. The number of records so far is returned as the job's
    // number.
    ksb::shell::sessionServices().AddBGMethod2 = [&sent](TRPars *pars) {
        auto copy = ksb::datasnap::makeRecord<TRPars>();
        copy->RNr = pars->RNr;
        copy->RSoort = pars->RSoort;
        copy->RNaam = pars->RNaam;
        copy->RModule = pars->RModule;
        copy->Par1S = pars->Par1S;
        copy->Par4S = pars->Par4S;
        copy->Par5S = pars->Par5S;
        copy->Par1B = pars->Par1B;
        copy->Par1D = pars->Par1D;
        copy->Par2D = pars->Par2D;
        sent.push_back(std::move(copy));
        return int(sent.size());
    };
    // No dossier is opened here, so the fiscal year that the jobs read is set by hand.
    BJnr = 7;
    BJTotDatum = ksb::rtl::dateToDateTime(QDate(2026, 12, 31));
    BJVanDatum = ksb::rtl::dateToDateTime(QDate(2026, 1, 1));

    // Cancelling a dialog submits nothing.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::pressButton(QStringLiteral("BTNCancel")));
    form->StartBoekhoudcontrole();
    EXPECT_TRUE(sent.empty());

    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        // One box is cleared and the others are left as the dialog shows them, so the record below
        // must carry both a "J" and an "N".
        d.findChild<QCheckBox *>(QStringLiteral("CHbrskl"))->setChecked(false);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    form->StartBoekhoudcontrole();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->RNr, 100);
    EXPECT_EQ(sent[0]->RSoort, 3);
    // The year number goes out as text of four digits: 7 becomes "0007".
    EXPECT_EQ(sent[0]->Par1S, QStringLiteral("0007"));
    EXPECT_EQ(sent[0]->Par4S, QStringLiteral("J"));
    EXPECT_EQ(sent[0]->Par5S, QStringLiteral("N"));
    EXPECT_TRUE(sent[0]->Par1B);
    // The date is moved to the end of its day, so that entries with a time on the last day still
    // fall within the period.
    EXPECT_DOUBLE_EQ(sent[0]->Par1D, EndOfDay(BJTotDatum));

    // The centralisation list proposes the fiscal year's dates.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::pressButton(QStringLiteral("BTNOk")));
    form->Centralisatie();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]->RNr, 5);
    EXPECT_EQ(sent[1]->RNaam, QStringLiteral("Centralisaties Dagboeken"));
    // The script confirms without entering anything, so these dates are the dialog's own proposal.
    // Unlike the check above, the end date is passed as it is, without the move to the end of the
    // day.
    EXPECT_DOUBLE_EQ(sent[1]->Par1D, BJVanDatum);
    EXPECT_DOUBLE_EQ(sent[1]->Par2D, BJTotDatum);

    // No answer is scripted for this job; it is expected to send its parameters straight away.
    form->StartDossierControle();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2]->RModule, QStringLiteral("DOS"));
    EXPECT_EQ(sent[2]->RNaam, QStringLiteral("Controle Dossier"));
}

#include "MainFormTest.moc"

// The application server goes away between two checks of the connection while the menu
// is in use: opening the journals group counts the pending documents on the server. The
// failure is shown and the menu goes on; it never leaves the button's handler (that
// would end the program).
TEST_F(MainFormFixture, ALostServerIsShownWhenTheJournalsGroupOpens)
{
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    // Empties the history, so that the single message expected later can come from the click
    // alone.
    messages();
    const int oldCount = ConnMaxCount, oldSeconds = ConnMaxSeconds;
    // With both limits at -1 the program does not test the connection before the call. The failure
    // then comes from the count itself, which is the case to be tested.
    ConnMaxCount = -1; // no check is due
    ConnMaxSeconds = -1;
    server->stop();

    QTest::mouseClick(form->BTNdagboeken, Qt::LeftButton);
    EXPECT_TRUE(form->LTDagboeken->isVisibleTo(form.get()));
    // The group opens even though the count failed, and the caption stays without a number.
    EXPECT_EQ(form->BTNaan->text(), QStringLiteral("Aankoop"));
    // The limits are shared by the whole process. They are put back before the ASSERT below, which
    // could end the test early and leave them changed.
    ConnMaxCount = oldCount;
    ConnMaxSeconds = oldSeconds;
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : Socket Error # 10061"))) << shown[0].toStdString();
}

// A menu button whose window cannot be opened (its data cannot be read from the server)
// shows why and the menu goes on; the failure never leaves the click's handler (that
// would end the program).
TEST_F(MainFormFixture, AWindowThatCannotOpenIsShownAndTheMenuGoesOn)
{
    // Registered before the login, so that the button is enabled by the time it is clicked. The
    // return type is written out because the body only throws and the compiler could not deduce a
    // widget pointer from it.
    ksb::session::registerOpener(QStringLiteral("TKSB1000Form"),
                               {[](QWidget *) -> QWidget * {
                                    throw ksb::rtl::Exception(QStringLiteral("Boekjaren niet beschikbaar"));
                                },
                                {}});
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    messages();
    QTest::mouseClick(form->BTNstart, Qt::LeftButton);
    ASSERT_TRUE(button("BTNbj")->isEnabled());

    QTest::mouseClick(button("BTNbj"), Qt::LeftButton);
    // Withdrawn right after the click and before the checks, since TearDown() does not name this
    // class and a later test would find an opener that throws.
    ksb::session::unregisterOpener(QStringLiteral("TKSB1000Form"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : Boekjaren niet beschikbaar")});
    // The failure belongs to that one attempt; the button stays usable, so the user can try again.
    EXPECT_TRUE(button("BTNbj")->isEnabled());
}

// The dossier settings windows open from their menu buttons; Ok on the work date shows the
// new work date on the start button.
TEST_F(MainFormFixture, DossierSettingsWindowsOpenFromTheMenu)
{
    // These handlers and openers are added for this test alone. The rest of the fixture's tests
    // see these buttons without a window behind them.
    ksb::standin::installDossierSettings(*server);
    ksb::standin::installDossierParameters(*server);
    RegisterDossierSettingsWindows(dm.get());
    offerFiscalYear(1);
    chooseDossier(0);
    loginAs(QStringLiteral("demo"), ulAdmin);
    // Each pair is a menu button and the class name its click must show. The windows stay open
    // while the next button is tried.
    const std::pair<const char *, const char *> windows[] = {{"BTNmu", "TDOS9020Form"},
                                                             {"BTNisgc", "TDOS9030Form"},
                                                             {"BTNoverbrengendos", "TDOS9040Form"},
                                                             {"BTNexport", "TDOS9110Form"},
                                                             {"BTNdosparams", "TDOS9000Form"}};
    for (const auto &[name, cls] : windows) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(button(name)->isEnabled());
        QTest::mouseClick(button(name), Qt::LeftButton);
        QWidget *shown = nullptr;
        // Compares by class name, so the classes need not be included here. The visibility check
        // keeps out windows that exist but are hidden.
        for (QWidget *w : form->findChildren<QWidget *>())
            if (w->inherits(cls) && w->isVisible())
                shown = w;
        EXPECT_TRUE(shown);
    }
    // Dates are counted in days, so 40 after 1 January is 10 February. That lies within the year
    // and is not its first day, so it can be told from a date left unchanged.
    const double werk = BJVanDatum + 40;
    Presenter::instance().answer(QStringLiteral("DOS9034Form"), [werk](QDialog &d) {
        auto &w = static_cast<TDOS9034Form &>(d);
        // The period is set to the whole year before the work date, so the chosen day lies inside
        // it when Controle() checks the three values.
        w.EDaktpervan->SetDate(BJVanDatum);
        w.EDaktpertot->SetDate(BJTotDatum);
        w.EDwerkdatum->SetDate(werk);
        w.Controle();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    ASSERT_TRUE(button("BTNwerkdatum")->isEnabled());
    QTest::mouseClick(button("BTNwerkdatum"), Qt::LeftButton);
    // No script left over proves that the dialog did open and was answered. Without this check a
    // dialog that failed to open would be noticed less clearly, as a wrong text on the button.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    EXPECT_TRUE(form->BTNstart->text().contains(
        QStringLiteral("Werkdatum : ") + ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), werk)));
    // TearDown() does not know these classes, and their openers hold a pointer to a data module
    // that is about to be freed.
    for (const char *cls : {"TDOS9000Form", "TDOS9020Form", "TDOS9030Form", "TDOS9034Form", "TDOS9040Form", "TDOS9050Form",
                            "TDOS9110Form"})
        ksb::session::unregisterOpener(QLatin1String(cls));
}

// With the CRM data module the CRM parameters open from the menu in their two kinds, and
// the preferences show and store the user's follow-up settings.
TEST_F(MainFormFixture, CrmParametersAndFollowUpSettingsAfterADossierOpening)
{
    // The order matters: offerFiscalYear() comes last, so that its two functions replace any that
    // the calls before it have set for the default year and its opening.
    InstallSessionServices(dm.get());
    InstallCrmServices(dm.get());
    offerFiscalYear(1);
    Presenter::instance().answer(QStringLiteral("DossierForm"), [](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
        const auto found = tree->findItems(QStringLiteral("Demo BV"), Qt::MatchRecursive | Qt::MatchContains);
        ASSERT_FALSE(found.isEmpty());
        tree->setCurrentItem(found.first());
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    loginAs(QStringLiteral("demo"), ulAdmin);
    // The data module for CRM must exist once the dossier is open, because the two buttons checked
    // below are shown only with it; the administrator test, which runs without it, finds them
    // hidden.
    ASSERT_FALSE(dmCRM.isNull());
    EXPECT_TRUE(form->BTNparcrm->isVisibleTo(form.get()));
    // The follow-up window shows the seeded projects.
    EXPECT_TRUE(form->BTNopvolging->isVisibleTo(form.get()));
    ASSERT_TRUE(form->BTNopvolging->isEnabled());
    QTest::mouseClick(form->BTNopvolging, Qt::LeftButton);
    TDOS3000Form *followUp = nullptr;
    // Searches all top-level windows of the program, so the window is found whatever its parent
    // is. If several match, the last one counts.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TDOS3000Form *>(w); f && f->isVisible())
            followUp = f;
    ASSERT_NE(followUp, nullptr);
    EXPECT_FALSE(followUp->TVitems->findItems(QStringLiteral("Jaarrekening vorig boekjaar"), Qt::MatchRecursive).isEmpty());
    followUp->close();

    QStringList opened;
    for (const char *name : {"BTNcrmprojecten", "BTNopvgr"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(button(name)->isEnabled());
        // Notes the kind and the caption of each dialog and then ends it with 2. Both buttons open
        // the same class, so the number in front, 0 or 5, is what tells them apart.
        Presenter::instance().answer(QStringLiteral("DOS9080Form"), [&opened](QDialog &d) {
            auto &w = static_cast<TDOS9080Form &>(d);
            opened << QStringLiteral("%1 %2").arg(w.Soort).arg(w.windowTitle());
            d.done(2);
        });
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
    EXPECT_EQ(opened, (QStringList{"0 Parameters CRM : Projectgroepen", "5 Parameters CRM : Opvolgingsgroepen"}));

    QTest::mouseClick(form->BTNgebruiker, Qt::LeftButton);
    auto *prefs = qobject_cast<TUSER1000Form *>(UserPrefsWindow.data());
    ASSERT_NE(prefs, nullptr);
    // Row 3 of the list leads to the follow-up settings and must be visible now that the CRM
    // module is there.
    EXPECT_FALSE(prefs->LBsoorten->item(3)->isHidden());
    EXPECT_EQ(prefs->CBGroep->itemText(2), QStringLiteral("Jaarrekening"));
    prefs->LBsoorten->setCurrentRow(3);
    // Selects "Jaarrekening". After Ok the server's row must hold 2 for this user, which shows
    // that the choice was sent and not just kept in the window.
    prefs->CBGroep->setCurrentIndex(2);
    QTest::mouseClick(prefs->BTNok, Qt::LeftButton);
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT selectiegroep FROM doscrmvars WHERE login = 'demo'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_TRUE(messages().isEmpty());
    // Removes the window by hand while the session is still open, so the return to the login finds
    // no preferences window to free.
    delete prefs;
    ksb::session::unregisterOpener(QStringLiteral("TDOS9080Form"));
    form->BTNloginClick();
    if (dm->LoginMainForm)
        dm->LoginMainForm->close();
}

// Through the main window with the demo: the relations window's follow-up tab lists the
// current relation's activities and Escape on its details stays in the window; a user whose
// "CRM" setting asks for it gets the agenda beside the main window at the dossier opening.
TEST_F(MainFormFixture, CrmViewsThroughTheMainWindow)
{
    // Sets the shared grid colours to known values first, as another test may have changed them
    // and the pictures below depend on them.
    UseDefaultGridStyle();
    InstallSessionServices(dm.get());
    InstallCrmServices(dm.get());
    // A lambda cannot capture a member by name, so the pointer is first copied to a local
    // variable. The opener is withdrawn in TearDown(), after the windows are gone.
    TDMForm *data = dm.get();
    ksb::session::registerOpener(QStringLiteral("TDOS1000Form"),
                                 {[data](QWidget *owner) { return new TDOS1000Form(data, owner); }, {}});
    offerFiscalYear(1);
    QSqlQuery q(server->storage().db());
    // Written before the login, because the user's setting is read when the dossier opens. REPLACE
    // keeps it to one row if the demo data already has one for this key.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR REPLACE INTO userpars (klantid, loginname, app, id, nr, oms, getal1) "
                                      "VALUES (1000, 'demo', 'CRM', 1, 1, 'CRM', 3)")));
    Presenter::instance().answer(QStringLiteral("DossierForm"), [](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
        const auto found = tree->findItems(QStringLiteral("Demo BV"), Qt::MatchRecursive | Qt::MatchContains);
        ASSERT_FALSE(found.isEmpty());
        tree->setCurrentItem(found.first());
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    loginAs(QStringLiteral("demo"), ulAdmin);
    ASSERT_FALSE(dmCRM.isNull());
    TDOS3010Form *agenda = nullptr;
    // Looks at the main window's direct children, which also checks that the agenda belongs to it
    // and will be freed with it.
    for (QObject *child : form->children())
        if (auto *a = qobject_cast<TDOS3010Form *>(child))
            agenda = a;
    ASSERT_NE(agenda, nullptr);
    EXPECT_TRUE(agenda->isVisible());
    EXPECT_EQ(agenda->CurrGebruiker, QStringLiteral("demo"));

    auto *relations = qobject_cast<TDOS1000Form *>(RelationsWindow.data());
    ASSERT_NE(relations, nullptr);
    relations->OpstartParams(QStringLiteral("KL"));
    relations->show();
    // Narrows the window to one known relation and loads it, so that the tab below has a current
    // relation whose activities it can list.
    relations->SelectOnlyRelation(QStringLiteral("K"), QStringLiteral("000001/000"));
    relations->LoadCurrentRelation();
    QWidget *page = relations->TCadr->findChild<QWidget *>(QStringLiteral("TIadr_opvolging"));
    ASSERT_NE(page, nullptr);
    // The tab must be enabled before it is chosen, since its contents depend on the CRM module and
    // the current relation.
    ASSERT_TRUE(relations->TCadr->isTabEnabled(relations->TCadr->indexOf(page)));
    relations->TCadr->setCurrentWidget(page);
    auto *timeline = page->findChild<TCRMFrame *>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->KLNR(), QStringLiteral("000001/000"));
    const auto found = timeline->CRM_TBLTimeline->findItems(QStringLiteral("Balans opmaken"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // This item must be absent, which shows that the list is limited to the current relation; a
    // list of all activities could pass the check above it as well.
    EXPECT_TRUE(timeline->CRM_TBLTimeline->findItems(QStringLiteral("Neerlegging"), Qt::MatchRecursive).isEmpty());
    timeline->CRM_TBLTimeline->setCurrentItem(found.first());
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty())
        relations->grab().save(out + QStringLiteral("/relations-follow-up.png"));
    // Emits the tree's signal directly, so the test needs no position on the screen for a double
    // click.
    emit timeline->CRM_TBLTimeline->itemDoubleClicked(found.first(), 0);
    ASSERT_TRUE(timeline->DetailsShowing());
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty())
        relations->grab().save(out + QStringLiteral("/relations-follow-up-details.png"));
    // The first Escape closes the details and leaves the window open; with no details showing, the
    // second one closes the window. Both go to the window itself, so it must decide which of the
    // two applies.
    QTest::keyClick(relations, Qt::Key_Escape);
    EXPECT_FALSE(timeline->DetailsShowing());
    EXPECT_TRUE(relations->isVisible());
    QTest::keyClick(relations, Qt::Key_Escape);
    EXPECT_FALSE(relations->isVisible());

    // Ends the session while the server still runs, then closes the login window this has opened.
    // The window may not be there, hence the check.
    form->BTNloginClick();
    if (dm->LoginMainForm)
        dm->LoginMainForm->close();
}
