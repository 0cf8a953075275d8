// The Billit windows against the stand-in's demo dossier and its Billit service, driven
// as a user would: the ventilation codes, the relation synchronisation, and the login on
// the parameters window's Billit page with a scripted browser.
#include "DemoDossierFixture.h"

#include "Billit.h"
#include "BillitLogin.h"
#include "ClientVar.h"
#include "ConnectorsWindows.h"
#include "KSB9000.h"
#include "KSB9001.h"
#include "KSB9002.h"
#include "DesktopPrograms.h"
#include "Presenter.h"
#include "Wait.h"
#include "SessionSettings.h"
#include "UserDataProtection.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <atomic>
#include <thread>
#include <tuple>

using ksb::ui::Presenter;

namespace {

// The same pair goes to the service and to the program's settings in SetUp, and keepLogin stores
// its tokens under this client id. The three places have to agree.
const QString kClient = QStringLiteral("democlient0000000001");
const QString kSecret = QStringLiteral("demosecret0000000001");

// The user's browser: follows the logon address, presses a button of the page and goes
// to the address the service sends it back to, first with a state of its own.
class ScriptedBrowser : public QObject {
    Q_OBJECT
public:
    // Destroying a std::thread that is still joinable ends the program, and the thread uses
    // members of this object, so the destructor waits for it.
    ~ScriptedBrowser() override
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Written by the browser thread and read by the test, hence atomic. It stays 0 when the forged
    // call was never made, becomes -1 when that call got no answer, and otherwise holds the HTTP
    // status.
    std::atomic<int> wrongStateStatus { 0 };
    std::atomic<bool> done { false };
    // The value of the button to press on the logon page, sent as the form field "decision".
    QString decision = QStringLiteral("Toestaan");

public slots:
    // QDesktopServices calls this slot by its name, as set with setUrlHandler. The requests run in
    // a thread of their own, so the call returns at once and the test can look at the windows
    // while the login is still under way.
    void open(const QUrl &logon)
    {
        // Assigning to a thread that is still joinable would end the program, so an earlier login
        // is finished first.
        if (m_thread.joinable())
            m_thread.join();
        // Copied before the thread starts, so the thread never reads the member while the test may
        // be changing it.
        const QString choice = decision;
        m_thread = std::thread([this, logon, choice] {
            httplib::Client service(logon.host().toStdString(), logon.port());
            const std::string target = logon.path(QUrl::FullyEncoded).toStdString() + "?" + logon.query(QUrl::FullyEncoded).toStdString();
            auto page = service.Get(target);
            // Without a page there is nothing to press: the thread stops and wrongStateStatus
            // keeps its 0, which the test then sees instead of 400.
            if (!page || page->status != 200) {
                done = true;
                return;
            }
            httplib::Params form;
            // The form sends back the parameters of the logon address, as the page's own fields
            // would. They are decoded here because httplib encodes the form itself; passing them
            // encoded would encode them twice.
            for (const auto &[key, value] : QUrlQuery(logon).queryItems(QUrl::FullyDecoded))
                form.emplace(key.toStdString(), value.toStdString());
            form.emplace("decision", choice.toStdString());
            auto answer = service.Post(logon.path().toStdString(), form);
            // httplib does not follow redirects unless told to, so the 302 arrives here and its
            // Location can be read and changed before the callback is called.
            if (!answer || answer->status != 302) {
                done = true;
                return;
            }
            const QUrl back(QString::fromStdString(answer->get_header_value("Location")));
            httplib::Client callback(back.host().toStdString(), back.port());
            // A copy of the redirect in which just the state is replaced; the other parameters
            // stay as the service sent them. A refusal can therefore only come from the state.
            QUrlQuery forged(back);
            forged.removeAllQueryItems(QStringLiteral("state"));
            forged.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
            // The forged call has to come before the real one: the login must still be open
            // afterwards and accept the right state. In the other order the test would not show
            // that a wrong state leaves the login intact.
            auto wrong = callback.Get(back.path().toStdString() + "?" + forged.query(QUrl::FullyEncoded).toStdString());
            wrongStateStatus = wrong ? wrong->status : -1;
            callback.Get(back.path().toStdString() + "?" + back.query(QUrl::FullyEncoded).toStdString());
            done = true;
        });
    }

private:
    std::thread m_thread;
};

// Puts a Billit service beside the demo server, on the same storage, and points the program's
// global Billit settings at it. SetUp changes these globals and TearDown puts them back, so that
// one test does not influence the next.
class BillitWindows : public DemoDossierFixture {
protected:
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        // The parameters window writes the workstation's scan file here.
        ClientVar::ParFolder = dir.path() + QStringLiteral("/Par/");
        QDir().mkpath(ClientVar::ParFolder);
        // The grid colours of a user without a style file, as the main window sets them.
        using namespace ClientVar;
        GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
        GridFillColor = 0xFFF0F5FB;
        GridBandFillColor = 0xFFE8ECF2;
        GridSelectedFontColor = 0xFFFFFFFF;
        GridSelectedFillColor = 0xFF69B4FF;
        GridFixedFillColor = 0xFFD8E1EA;
    }
    void SetUp() override
    {
        // The key folder is a temporary one from before the base fixture starts until after it has
        // ended, so the tests leave the user's own folder alone.
        ksb::connectors::setUserKeyFolder(keys.path());
        DemoDossierFixture::SetUp();
        ksb::standin::BillitOptions o;
        o.clientId = kClient;
        o.clientSecret = kSecret;
        billit = std::make_unique<ksb::standin::BillitStandin>(server->storage(), o);
        billit->start();
        // This is a reference to the program's global settings. The copy in saved must be taken
        // before the first assignment, or TearDown would restore the test's values.
        auto &s = ksb::session::billitSettings();
        saved = s;
        s.apiUrl = billit->baseUrl();
        s.logonUrl = billit->baseUrl() + QStringLiteral("/Account/Logon");
        s.clientId = kClient;
        s.clientSecret = kSecret;
        s.callbackPort = 0;
        RegisterConnectorsWindows(dm.get());
        // A standing answer, because a message box is modal and would otherwise hold up the test.
        // The deletion test gives its own answers for the boxes where the choice matters.
        Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    }
    void TearDown() override
    {
        // The registrations made in SetUp were given the data module of this fixture, so they are
        // withdrawn before the base fixture is torn down.
        ksb::session::unregisterOpener(QStringLiteral("TKSB9001Form"));
        ksb::session::unregisterOpener(QStringLiteral("TKSB9002Form"));
        ksb::session::billitConnectors().Create = nullptr;
        ksb::session::billitSettings() = saved;
        // The service was built on the storage of the base fixture's server and therefore has to
        // go before that server does.
        billit.reset();
        DemoDossierFixture::TearDown();
        ksb::connectors::setUserKeyFolder(QString());
    }

    // Gives the first value of the result, or an empty text when there are no rows. A missing row
    // and an empty field look the same to the caller.
    QString one(const QString &sql, const QVariantList &values = {})
    {
        const QStringList rows = column(sql, values);
        return rows.value(0);
    }
    // A login of the demo's Billit user kept in rows 55/56, as a saved login leaves them.
    void keepLogin()
    {
        for (const auto &[nr, token, kind] : { std::tuple { 55, "access-of-the-test", "A" }, std::tuple { 56, "refresh-of-the-test", "R" } }) {
            // Each token is stored twice: here, where the service knows it as valid for another
            // 3600 seconds, and below in the dossier's parameters, where the program finds it. Row
            // 55 holds the access token of kind A, row 56 the refresh token of kind R.
            column(QStringLiteral("INSERT INTO billit_tokens (token, kind, userid, clientid, expires, revoked, pair) VALUES (?, ?, 1, ?, ?, 0, '')"),
                { QLatin1String(token), QLatin1String(kind), kClient, QDateTime::currentSecsSinceEpoch() + 3600 });
            // An UPDATE does not create rows, so the demo dossier must already have rows 55 and
            // 56; without them no login would be kept and no error would show.
            column(QStringLiteral("UPDATE ksbpm1 SET oms = ? WHERE dossierid = 1 AND nr = ?"), { QLatin1String(token), nr });
        }
    }
    // With KSB_SCREENSHOT_DIR set, the window as the user sees it is kept there.
    static void keepPicture(QWidget &w, const char *name)
    {
        // An unset variable reads as an empty text, so a normal run makes no pictures. The result
        // of save is not checked: a picture that cannot be written does not fail a test.
        const QString folder = qEnvironmentVariable("KSB_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QCoreApplication::sendPostedEvents(); // pending layouts
        w.grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    // Reads the first column from the model behind the grid, so the tests compare what the list
    // shows, in its order, and not what the database holds.
    QStringList gridCodes(TKSB9001Form &w)
    {
        QStringList codes;
        auto *model = w.GRIDventcodes->model();
        for (int r = 0; r < model->rowCount(); ++r)
            codes << model->index(r, 0).data().toString();
        return codes;
    }

    QTemporaryDir keys;
    std::unique_ptr<ksb::standin::BillitStandin> billit;
    ksb::session::BillitSettings saved;
};

} // namespace

// Follows one code through its life in a single window: added, refused as a duplicate, another one
// edited, then deleted. Each part relies on the rows and the cursor the previous part left.
TEST_F(BillitWindows, VentilationCodesAreAddedChangedAndDeleted)
{
    TKSB9001Form w(dm.get(), nullptr);
    w.show();
    EXPECT_EQ(gridCodes(w), (QStringList { "DIENST", "GOED" }));
    const QString brs = one(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE '70%' ORDER BY brs"));
    const QString bvrst = one(QStringLiteral("SELECT bvrst FROM bjbvrst WHERE dossierid = 1 AND soortdoc = 'V' AND length(bvrst) <= 6 ORDER BY bvrst"));

    // Add: the OK button waits for a code, a proposal and an account of six characters.
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    ASSERT_EQ(w.TCmain->currentWidget(), w.TIedit);
    EXPECT_TRUE(w.PANELventcode->isEnabled());
    QTest::keyClicks(w.EDventcode, QStringLiteral("AAA-NIEUW"));
    QTest::keyClicks(w.EDbvrst, bvrst);
    // The account is typed in two parts to test both limits. With 700000, for example, "70000"
    // keeps OK disabled; then "0" and "9" are typed, the 0 completes the account and the 9 is
    // dropped.
    QTest::keyClicks(w.EDbrs, brs.left(5));
    EXPECT_FALSE(w.BTNok->isEnabled()) << "five characters";
    QTest::keyClicks(w.EDbrs, brs.right(1) + QStringLiteral("9"));
    EXPECT_EQ(w.EDbrs->text(), brs) << "a seventh character is not taken";
    EXPECT_TRUE(w.BTNok->isEnabled());
    w.CBbtwt->setCurrentIndex(5);
    w.CHBusebklbrs->setChecked(true);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    EXPECT_EQ(w.TCmain->currentWidget(), w.TIlist);
    // The new code sorts before DIENST, so it appears first and the cursor stands on record 1.
    EXPECT_EQ(gridCodes(w), (QStringList { "AAA-NIEUW", "DIENST", "GOED" }));
    EXPECT_EQ(w.CDSventcodes.RecNo(), 1);
    keepPicture(w, "ventilation-codes");
    // Three fields joined into one text: btwt 6, usebklbrs 1 and usebprodbrs 0. The stored btwt is
    // the index of the combo box plus one, so index 5 gives 6.
    EXPECT_EQ(one(QStringLiteral("SELECT btwt || usebklbrs || usebprodbrs FROM billitventcodes WHERE ventcode = 'AAA-NIEUW'")),
        QStringLiteral("610"));

    // A refused save keeps the page and what was typed.
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    QTest::keyClicks(w.EDventcode, QStringLiteral("DIENST"));
    QTest::keyClicks(w.EDbvrst, bvrst);
    QTest::keyClicks(w.EDbrs, brs);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    // DIENST exists already for this selection, so the save is refused after the click, although
    // the filled fields had enabled OK.
    EXPECT_TRUE(messages().join(QLatin1Char(' ')).contains(QLatin1String("bestaat al")));
    EXPECT_EQ(w.TCmain->currentWidget(), w.TIedit);
    EXPECT_EQ(w.EDventcode->text(), QStringLiteral("DIENST"));
    QTest::mouseClick(w.BTNcancel, Qt::LeftButton);

    // Edit the second row: the code stays, the cursor stays on it.
    w.GRIDventcodes->setCurrentIndex(w.GRIDventcodes->model()->index(1, 0));
    QTest::mouseClick(w.BTNupdate, Qt::LeftButton);
    EXPECT_FALSE(w.PANELventcode->isEnabled());
    EXPECT_EQ(w.EDventcode->text(), QStringLiteral("DIENST"));
    w.CBbtwt->setCurrentIndex(2);
    EXPECT_TRUE(w.BTNok->isEnabled());
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    // The refusal above is not repeated here: messages() hands over what was collected since it
    // was last called, so an empty list means this save gave no message.
    EXPECT_EQ(messages(), QStringList());
    // Record numbers start at 1 and model rows at 0, so record 2 is the row with index 1 chosen
    // above. The reload after saving must bring the cursor back to it.
    EXPECT_EQ(w.CDSventcodes.RecNo(), 2);
    EXPECT_EQ(w.CDSventcodes.FieldByName(QStringLiteral("btwt")).AsInteger(), 3);
    QTest::mouseClick(w.BTNupdate, Qt::LeftButton);
    keepPicture(w, "ventilation-code-edit");
    QTest::mouseClick(w.BTNcancel, Qt::LeftButton);

    // Delete answered No sends nothing; Yes removes the row.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(7); });
    // The answer has to be set before the click, because the box opens and is closed inside it.
    // Here 7 is No and the three codes stay; further on 6 is Yes.
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    EXPECT_EQ(gridCodes(w).size(), 3);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    // The cursor was still on DIENST after the edit, so the added code is selected first;
    // otherwise the demo's own code would be deleted.
    w.GRIDventcodes->setCurrentIndex(w.GRIDventcodes->model()->index(0, 0));
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    EXPECT_EQ(gridCodes(w), (QStringList { "DIENST", "GOED" }));

    // Purchases, credit notes: the selection is read at once; an empty one offers only add.
    w.CBsoortdoc->setCurrentIndex(1);
    EXPECT_EQ(gridCodes(w), (QStringList { "DIENST", "KANTOOR" }));
    // The rows are removed behind the window's back, before the combo box changes. The list can
    // then only be empty if the new selection is read from the database.
    column(QStringLiteral("DELETE FROM billitventcodes WHERE soortdoc = 'A' AND fc = 'C'"));
    w.CBfc->setCurrentIndex(1);
    EXPECT_TRUE(gridCodes(w).isEmpty());
    EXPECT_TRUE(w.BTNinsert->isEnabled());
    EXPECT_FALSE(w.BTNupdate->isEnabled());
    EXPECT_FALSE(w.BTNdelete->isEnabled());
}

// Runs the synchronisation three times: with a login, without one, and with the window destroyed
// while it is busy.
TEST_F(BillitWindows, SuppliersComeFromBillitAndTheRunReportsItsCounts)
{
    keepLogin();
    // Counted before the run, so the check afterwards does not depend on how many suppliers the
    // demo dossier has.
    const int before = one(QStringLiteral("SELECT count(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L'")).toInt();
    TKSB9002Form w(dm.get(), nullptr);
    w.show();
    w.CBkl->setCurrentIndex(1);
    w.CBactie->setCurrentIndex(1);
    QTest::mouseClick(w.BTNexec, Qt::LeftButton);
    // The click returns while the run is still going, so this must be checked before waitFor,
    // which lets the run end and the button come back.
    EXPECT_FALSE(w.BTNexec->isEnabled()) << "one run at a time";
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    const QString report = w.MEMOr->toPlainText();
    EXPECT_TRUE(report.startsWith(QLatin1String("Bezig met synchroniseren...\nEinde synchronisatie...")));
    EXPECT_TRUE(report.contains(QLatin1String("Aantal succesvol : 4"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QLatin1String("Aantal Foutief : 0")));
    EXPECT_FALSE(w.AIbusy->isVisible());
    EXPECT_TRUE(w.BTNexec->isEnabled());
    keepPicture(w, "relation-synchronisation");
    // The suppliers only Billit knew are now relations of the dossier.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L'")).toInt(), before + 2);
    EXPECT_EQ(column(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'L' AND naam1 IN "
                                    "('Printwerk Noord', 'Cloudhosting Vlaanderen') ORDER BY naam1")),
        (QStringList { "Cloudhosting Vlaanderen", "Printwerk Noord" }));

    // Without a login the run shows why, not zero counts.
    column(QStringLiteral("UPDATE ksbpm1 SET oms = '' WHERE dossierid = 1 AND nr IN (55, 56)"));
    // The same window is used again with both tokens emptied. The check that "Aantal succesvol" is
    // absent also shows that a new run replaces the previous report.
    QTest::mouseClick(w.BTNexec, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    EXPECT_TRUE(w.MEMOr->toPlainText().contains(QLatin1String("FOUT : de synchronisatie werd geweigerd")));
    EXPECT_FALSE(w.MEMOr->toPlainText().contains(QLatin1String("Aantal succesvol")));

    // A window closed during a run gets no report.
    auto closing = std::make_unique<TKSB9002Form>(dm.get(), nullptr);
    closing->show();
    QTest::mouseClick(closing->BTNexec, Qt::LeftButton);
    // No expectation follows. The window is destroyed right after the start, and the result of the
    // run must not reach the deleted form.
    closing.reset();
}

TEST_F(BillitWindows, TheParametersPageLogsInAndOpensTheBillitWindows)
{
    ScriptedBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    // A desktop with a browser first, then one without.
    bool hasBrowser = true;
    ksb::ui::setDesktopProgramQuery([&hasBrowser](const QString &mime) {
        EXPECT_EQ(mime, QStringLiteral("x-scheme-handler/https"));
        return hasBrowser;
    });
    TWaitForm wait;
    // The global points to a local window here. It is cleared again once both logins are done,
    // just as the query that refers to hasBrowser is.
    WaitForm = &wait;
    auto w = std::make_unique<TKSB9000Form>(dm.get(), nullptr);
    w->show();
    w->LBsoorten->setCurrentRow(w->LBsoorten->count() - 1);
    // The page is looked up by its caption, so the test does not depend on its place in the list.
    for (int i = 0; i < w->LBsoorten->count(); ++i) {
        if (w->LBsoorten->item(i)->text() == QLatin1String("Importeren vanuit Billit"))
            w->LBsoorten->setCurrentRow(i);
    }
    EXPECT_EQ(w->TBC->currentWidget()->objectName(), QStringLiteral("TIbillit"));
    ASSERT_TRUE(w->BTNbillit_authenticate->isEnabled());
    ASSERT_TRUE(w->BTNbillitconfig->isEnabled());
    ASSERT_TRUE(w->BTNbillitklsync->isEnabled());

    QTest::mouseClick(w->BTNbillit_authenticate, Qt::LeftButton);
    // While the browser shows the page, the program says what it waits for.
    EXPECT_TRUE(wait.isVisible());
    EXPECT_TRUE(wait.LBLtekst->text().startsWith(QStringLiteral("Meld je aan op de aanmeldpagina van Billit in je webbrowser.")))
        << wait.LBLtekst->text().toStdString();
    ASSERT_TRUE(waitFor([&] { return w->MEMObillit->toPlainText().contains(QLatin1String("Demo BV")); }, 20000))
        << w->MEMObillit->toPlainText().toStdString() << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(wait.isVisible()) << "the answer came";
    // The forged call was made and its status stored before the real callback was sent, so the
    // value is final once the company appears. The login succeeded after this 400, which shows
    // that it stayed open.
    EXPECT_EQ(browser.wrongStateStatus.load(), 400) << "a redirect with another state is ignored";
    EXPECT_TRUE(w->MEMObillit->toPlainText().contains(QLatin1String("Dossiers/PartyID`s : Demo BV : 10001")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    keepPicture(*w, "parameters-billit-page");

    // Without a browser the login says so at once and waits for nothing.
    hasBrowser = false;
    QTest::mouseClick(w->BTNbillit_authenticate, Qt::LeftButton);
    EXPECT_FALSE(wait.isVisible());
    const QStringList refused = messages();
    // Exactly one message: the refusal. The successful login before it left none behind.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().contains(QStringLiteral("er opende geen webbrowser"))) << refused.first().toStdString();
    // A refused login must give the button back, so that the user can try again.
    EXPECT_TRUE(w->BTNbillit_authenticate->isEnabled());
    WaitForm = nullptr;
    ksb::ui::setDesktopProgramQuery(nullptr);

    // The two windows open from their buttons, modally.
    int shown = 0;
    // The click returns only after the modal window has closed, so its answer is set first. Both
    // answers add to the same counter, and a total of 2 proves that each button opened its window.
    Presenter::instance().answer(QStringLiteral("KSB9001Form"), [&shown](QDialog &d) { ++shown; d.reject(); });
    QTest::mouseClick(w->BTNbillitconfig, Qt::LeftButton);
    Presenter::instance().answer(QStringLiteral("KSB9002Form"), [&shown](QDialog &d) { ++shown; d.reject(); });
    QTest::mouseClick(w->BTNbillitklsync, Qt::LeftButton);
    EXPECT_EQ(shown, 2);

    // Saving stores the tokens of the login in rows 55 and 56.
    ASSERT_TRUE(w->SaveParameters());
    const QString access = one(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = 55"));
    const QString refresh = one(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = 56"));
    // The stored text is looked up among the tokens the service gave out and has not revoked. An
    // empty row would find nothing, and swapped rows would give R here and A below.
    EXPECT_EQ(one(QStringLiteral("SELECT kind FROM billit_tokens WHERE token = ? AND revoked = 0"), { access }), QStringLiteral("A"));
    EXPECT_EQ(one(QStringLiteral("SELECT kind FROM billit_tokens WHERE token = ? AND revoked = 0"), { refresh }), QStringLiteral("R"));
}

#include "BillitWindowsTest.moc"
