// The dossier parameters window against the stand-in, driven as a user would: the
// identity read back on reopening and kept when refused, the rows each page sends (row 23
// alone, the selection as its pattern, languages only when edited, rows 60-63 in their
// roles, other changed pages along), "Local.Par" and the data root, the reference tables,
// the definition windows it opens, external access, the password, the API key and the
// updater download.
#include "DOS9000.h"
#include "DossierSettingsFixture.h"
#include "UpdatesDownload.h"

#include "Answers.h"

#include "ClientVar.h"
#include "ServerMethods.h"
#include "EditParams.h"
#include "MiscFunctions.h"
#include "RelationsWindows.h"
#include "StandinServer.h"
#include "UpdateCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QValidator>

#include <mutex>

using ksb::ui::Presenter;

namespace {

class DossierParametersWindow : public DossierSettingsFixture {
protected:
    // Puts a recording wrapper around three server methods. The wrapper notes the call and then
    // lets the real handler answer, so the data still changes as it would without it.
    void prepareServer() override
    {
        for (const char *method : {"D_UpdateParam", "D_API_Save", "D_API_Get"}) {
            const QString name = QLatin1String(method);
            // Fetched before addHandler puts the wrapper under the same name; afterwards the name
            // would lead to the wrapper itself.
            const auto real = server->handler(name);
            server->addHandler(name, [this, real, name](ksb::standin::Call &c) {
                {
                    // The lock covers only the note. It is released before the real handler runs,
                    // so takeCalls never has to wait for a whole server call.
                    std::lock_guard lock(m_callsMutex);
                    // A D_UpdateParam call is noted by its first argument, the row number, such as
                    // 23. The API calls are noted by name, so one list shows both the rows and
                    // their order.
                    m_calls << (name == QLatin1String("D_UpdateParam") ? QString::number(c.inInt(0)) : name);
                }
                // Tested after the call was noted, so a refused read still appears in the list.
                // The real handler is not reached.
                if (name == QLatin1String("D_API_Get") && refuseApiRead)
                    return c.setRecord(c.resultOrdinal(), *ksb::standin::failure(QStringLiteral("Geen sleutel.")));
                real(c);
            });
        }
    }
    void SetUp() override
    {
        // Saved before anything can fail, because GoogleTest also runs TearDown after a failed
        // SetUp and that restores this path.
        m_cwd = QDir::currentPath();
        DossierSettingsFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here before dm and dir are used.
        if (HasFatalFailure())
            return;
        QDir::setCurrent(dir.path());
        // These folder names end in a slash because file names are appended to them directly, as
        // in ParFolder + ConnectionQuality.Par below.
        ClientVar::ProgramFolder = dir.path() + QLatin1Char('/');
        ClientVar::ParFolder = dir.filePath(QStringLiteral("par")) + QLatin1Char('/');
        QDir().mkpath(ClientVar::ParFolder);
        RegisterRelationsWindows(dm.get());
        ASSERT_TRUE(dm->LeesDOSPar(true, true, true, true, false, false, true, true, false, false, false));
    }
    void TearDown() override
    {
        // The current directory belongs to the process and would carry over to the next test, so
        // the temporary one is left before the base class cleans up.
        QDir::setCurrent(m_cwd);
        DossierSettingsFixture::TearDown();
    }
    // The remote calls since the last take: row numbers of D_UpdateParam, else the names.
    QStringList takeCalls()
    {
        // Taking the list and emptying it happen under one lock, so a call that arrives meanwhile
        // is neither lost nor counted twice.
        std::lock_guard lock(m_callsMutex);
        return std::exchange(m_calls, {});
    }
    // Chooses a page the way a user does, through the list at the side, and checks that the tabs
    // follow. The assertion ends only this helper: a test goes on after a failure here.
    void show(TDOS9000Form &w, int page)
    {
        w.ListBox1->setCurrentRow(page);
        ASSERT_EQ(w.TBC->currentIndex(), page);
    }
    // Text of one parameter row as the database holds it. A row that does not exist gives an empty
    // string, just like a row with an empty text.
    QString row(int nr) { return column(QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = 1 AND nr = ?"), {nr}).value(0); }

    // While set, D_API_Get is answered with a failure. The wrapper looks at it on each call, so a
    // test can switch it while a window is open.
    bool refuseApiRead = false;

private:
    QString m_cwd;
    std::mutex m_callsMutex;
    QStringList m_calls;
};

// Changes the identity in one window and reads it back in a second. It then has the server refuse
// an empty name and checks that the client's global still holds the last accepted one.
TEST_F(DossierParametersWindow, TheIdentityIsReadBackAndARefusalChangesNoGlobal)
{
    {
        TDOS9000Form w(dm.get(), nullptr);
        EXPECT_EQ(w.EDdosNaam->text(), QStringLiteral("Demo BV"));
        EXPECT_EQ(w.EDpeppol_id->text(), QStringLiteral("0208:0123456749"));
        w.EDdosNaam->setText(QStringLiteral("Demo Bouw BV"));
        w.EDdosBTW2->setText(QStringLiteral("BE0123.456.789"));
        w.EDIBAN->setText(QStringLiteral("BE71096123456769"));
        // Opening the window may already have called the server, so the list is emptied just
        // before the click under test.
        takeCalls();
        w.btnToepassen->click();
        EXPECT_EQ(takeCalls(), (QStringList{"11", "12", "13", "14", "64"})) << "no API save without a change";
        // The one VAT field feeds two globals: BE0123.456.789 gives the country code BE and the
        // bare digits 0123456789.
        EXPECT_EQ(ClientVar::DossierCountryCode, QStringLiteral("BE"));
        EXPECT_EQ(ClientVar::DossierBTWnrZonder, QStringLiteral("0123456789"));
    }
    EXPECT_EQ(column(QStringLiteral("SELECT naam FROM dossiers WHERE dossierid = 1")).value(0), QStringLiteral("Demo Bouw BV"));
    // Cleared so that the name in the second window can only come from the server, not from what
    // the first window left in the global.
    ClientVar::DossierNaam.clear();
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, false, false, false, false, false, false, false));
    {
        TDOS9000Form w(dm.get(), nullptr);
        EXPECT_EQ(w.EDdosNaam->text(), QStringLiteral("Demo Bouw BV"));
        EXPECT_EQ(w.EDIBAN->text(), QStringLiteral("BE71096123456769"));
        // A refused identity is reported and the client keeps what the server holds.
        w.EDdosNaam->clear();
        messages();
        w.btnToepassen->click();
        EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("FOUT : tijdens het aanpassen van de Dossiergegevens!")));
        EXPECT_EQ(ClientVar::DossierNaam, QStringLiteral("Demo Bouw BV"));
    }
}

// Watches the row numbers sent by Apply. The address page sends row 23 even when untouched, the
// language page sends nothing until a language is edited, and a changed page is sent although
// another one is current.
TEST_F(DossierParametersWindow, EachPageSendsOnlyWhatChanged)
{
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgAdressen);
    takeCalls();
    w.btnToepassen->click();
    EXPECT_EQ(takeCalls(), QStringList{"23"}) << "row 23 alone";

    w.EDadrSel->setText(QStringLiteral("jan*sen"));
    w.btnToepassen->click();
    // Computed with the same function the client offers instead of being written out, so this
    // checks that the field, row 15 and the global agree, not the form of the pattern.
    const QString pattern = MakeSearchPattern(QStringLiteral("jan*sen"), false);
    EXPECT_EQ(w.EDadrSel->text(), pattern);
    EXPECT_EQ(row(15), pattern);
    EXPECT_EQ(ClientVar::AdrStandaardSelectie, pattern);
    EXPECT_EQ(takeCalls(), (QStringList{"15", "23"}));

    show(w, TDOS9000Form::pgTalen);
    w.btnToepassen->click();
    EXPECT_TRUE(takeCalls().isEmpty()) << "no language edited";
    // One edited language sends all ten rows, 100 to 109. Index 4 is the fifth field and comes
    // back at index 4 of SLtaal.
    w.EDtaal[4]->setText(QStringLiteral("Spaans"));
    w.btnToepassen->click();
    EXPECT_EQ(takeCalls(), (QStringList{"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"}));
    EXPECT_EQ(dm->SLtaal.value(4), QStringLiteral("Spaans"));

    // Rows 60 and 61 hold the shared folder, 62 and 63 the FTP server; a changed page goes
    // along with the current one.
    show(w, TDOS9000Form::pgKoppeling);
    w.EDlokaalServer->setText(QStringLiteral("nas01"));
    w.EDlokaalFolder->setText(QStringLiteral("documenten"));
    w.EDftpServer->setText(QStringLiteral("ftp.demo.be"));
    w.EDftpFolder->setText(QStringLiteral("/in"));
    show(w, TDOS9000Form::pgTalen);
    w.btnToepassen->click();
    // The FTP rows go before the folder rows. The language page is current but unchanged by now,
    // so rows 100 to 109 are absent.
    EXPECT_EQ(takeCalls(), (QStringList{"62", "63", "60", "61"}));
    // Cleared so that the comparison below rests on a fresh read of the parameters.
    ClientVar::DossierPar60.clear();
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, false, false, false, false, false, false, false));
    EXPECT_EQ((QStringList{ClientVar::DossierPar60, ClientVar::DossierPar61, ClientVar::DossierPar62, ClientVar::DossierPar63}),
              (QStringList{"nas01", "documenten", "ftp.demo.be", "/in"}));
}

// Covers the life of the local settings file: found in lower case, rewritten under its proper
// spelling, and removed when the field is emptied, with the data root following each step that
// applies a change.
TEST_F(DossierParametersWindow, TheLocalDataRootFollowsLocalPar)
{
    QFile old(dir.filePath(QStringLiteral("local.par")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("/elders\n");
    old.close();
    TDOS9000Form w(dm.get(), nullptr);
    // The line break that ends the file's line is not part of the path.
    EXPECT_EQ(w.EDQVLocal->text(), QStringLiteral("/elders")) << "found without regard to case";
    show(w, TDOS9000Form::pgDiverse);
    const QString root = dir.filePath(QStringLiteral("data"));
    w.EDQVLocal->setText(root);
    w.EDexcelbin->setText(QStringLiteral("/usr/bin/rekenblad"));
    w.btnToepassen->click();
    // The old spelling must be gone, as two files differing only in case would leave it open which
    // one counts. Both checks can hold together only on a file system that tells upper from lower
    // case.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Local.Par"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("local.par"))));
    // The folder was entered without a closing slash and gets one in the global.
    EXPECT_EQ(ClientVar::DataFolder, root + QLatin1Char('/'));
    // Either place will do: the par folder under the new data root, or the one set up by the
    // fixture.
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Par/Excelbin.par")) || QFile::exists(dir.filePath(QStringLiteral("par/Excelbin.par"))));
    // An empty field removes the file, and the data root moves away from the folder chosen before.
    w.EDQVLocal->clear();
    w.btnToepassen->click();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Local.Par"))));
    EXPECT_NE(ClientVar::DataFolder, root + QLatin1Char('/'));
}

// Walks through the pages that keep a reference table, adding through the same dialog each time.
// Every answer is queued before Toevoegen is called, because the dialog opens inside that call.
TEST_F(DossierParametersWindow, ReferenceTablesThroughTheirDialogs)
{
    auto &p = Presenter::instance();
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgAanspreking);
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDaanspreking"), QStringLiteral("Meester "));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Toevoegen();
    // The blank after Meester has to survive, so the comparison includes it.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM dosaans WHERE dossierid = 1 AND nr = 3")), QStringList{"Meester "})
        << "sent as typed";
    EXPECT_EQ(w.GRIDaans->model()->rowCount(), 3);

    show(w, TDOS9000Form::pgBetvw);
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDtaal2"), QStringLiteral("Nouveau"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Toevoegen();
    // Only the second language was filled in, so the first text is the one the dialog proposed
    // itself.
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || oms2 FROM dosbv WHERE dossierid = 1 AND nr = 3")),
              QStringList{"Betalingsvoorwaarde (nieuw)/Nouveau"});
    // The quote must reach the search as an ordinary character. No term contains it, so the grid
    // is empty; the search for 30 after it shows that searching still works.
    w.EDbetvw->setText(QStringLiteral("o'"));
    w.ZoekBetvw();
    EXPECT_EQ(w.GRIDbetvw->model()->rowCount(), 0) << "a quote is a character of the pattern";
    w.EDbetvw->setText(QStringLiteral("30"));
    w.ZoekBetvw();
    EXPECT_EQ(w.GRIDbetvw->model()->rowCount(), 1);

    show(w, TDOS9000Form::pgExtra);
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDomschrijving"), QStringLiteral("Hobby"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    // Index 1 shows the fields of the contacts and index 0 those of the relations, so the new
    // field belongs to the contacts and is the only row in the grid.
    w.CBextra->setCurrentIndex(1);
    w.Toevoegen();
    EXPECT_EQ(w.GRIDextra->model()->rowCount(), 1);
    w.CBextra->setCurrentIndex(0);
    // Counted from the table rather than written as a number, so more demo fields do not break the
    // test.
    EXPECT_EQ(w.GRIDextra->model()->rowCount(), int(column(QStringLiteral("SELECT 1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'K'")).size()));

    show(w, TDOS9000Form::pgCategorie);
    ASSERT_EQ(w.LBcat->count(), 2);
    w.LBcat->setCurrentRow(0);
    // Deleting the first category leaves the list as it was, while the second can go, from two to
    // one.
    w.Verwijderen();
    EXPECT_EQ(w.LBcat->count(), 2) << "the first category stays";
    w.LBcat->setCurrentRow(1);
    w.Verwijderen();
    EXPECT_EQ(w.LBcat->count(), 1);

    // A viewer is refused by the server and told so.
    loginAs(QStringLiteral("kijker"));
    messages();
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDcat"), QStringLiteral("Facturen"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    // The window was opened before the change of user, so the dialog still opens and the refusal
    // comes from the server. The list keeps its one category.
    w.Toevoegen();
    EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("onvoldoende rechten")));
    EXPECT_EQ(w.LBcat->count(), 1);
}

// Opens three dialogs from their buttons and uses the presenter's history to show that each button
// led to its own one, in the order of the clicks.
TEST_F(DossierParametersWindow, TheDefinitionWindowsAndTheGroupDialogOpen)
{
    auto &p = Presenter::instance();
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgAdressen);
    // Empties the history, so that the names collected below come only from the three clicks.
    p.takeHistory();
    p.answer(QStringLiteral("DOS9090Form"), Presenter::cancel());
    p.answer(QStringLiteral("DOS9100Form"), Presenter::cancel());
    w.BTNalh->click();
    w.BTNadrsql->click();
    show(w, TDOS9000Form::pgGroepen);
    const int groups = w.GRIDsa->model()->rowCount();
    p.answer(QStringLiteral("DOS1011Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDgroepsnaam"), QStringLiteral("Zakenpartners"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.findChild<QPushButton *>(QStringLiteral("BTNsa_Insert"))->click();
    QStringList shown;
    for (const auto &s : p.takeHistory())
        shown << s.name;
    EXPECT_EQ(shown, (QStringList{"DOS9090Form", "DOS9100Form", "DOS1011Form"}));
    // The script entered only a name, yet the group is stored with the short code Z.
    EXPECT_EQ(column(QStringLiteral("SELECT afk FROM dossa WHERE dossierid = 1 AND oms = 'Zakenpartners'")), QStringList{"Z"});
    EXPECT_EQ(w.GRIDsa->model()->rowCount(), groups + 1);
}

// Covers two refusals that come back as messages: granting an outsider too high a level, and
// changing the password with a wrong old one.
TEST_F(DossierParametersWindow, AccessAndPasswordRefusalsAreShown)
{
    auto &p = Presenter::instance();
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgExtern);
    ASSERT_EQ(w.GRIDextacc->model()->rowCount(), 1);
    EXPECT_EQ(w.GRIDextacc->model()->index(0, 2).data().toString(), QStringLiteral("User"));
    EXPECT_EQ(w.GRIDextacc->model()->index(0, 4).data().toString(), QStringLiteral("Ja"));
    // The customer exists, so that the refusal below is about the level and not about an unknown
    // number.
    sql(QStringLiteral("INSERT INTO customers (klantid, naam) VALUES (5000, 'Kantoor Peeters')"));
    p.answer(QStringLiteral("DOS9060Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDklantID"), QStringLiteral("5000"));
        d.findChild<QComboBox *>(QStringLiteral("CBksblvl"))->setCurrentIndex(4);
        d.findChild<QComboBox *>(QStringLiteral("CBcomlvl"))->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    messages();
    w.findChild<QPushButton *>(QStringLiteral("BTNextacc_Insert"))->click();
    EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("hoger niveau")));
    // The refused access adds no row, so the grid keeps the single one it started with.
    EXPECT_EQ(w.GRIDextacc->model()->rowCount(), 1);

    // The password: a wrong old one refused, a new one then opens the dossier.
    show(w, TDOS9000Form::pgBeveiliging);
    // No password was set before, so the first one is applied without filling in an old one.
    w.CHbeveiligenKSB->setChecked(true);
    w.EDnieuwpassKSB->setText(QStringLiteral("geheim"));
    w.EDherhPassKSB->setText(QStringLiteral("geheim"));
    w.btnToepassen->click();
    EXPECT_EQ(ClientVar::DossierPWReq, QStringLiteral("B"));
    w.EDOudPassKSB->setText(QStringLiteral("fout"));
    w.EDnieuwpassKSB->setText(QStringLiteral("nieuw"));
    w.EDherhPassKSB->setText(QStringLiteral("nieuw"));
    messages();
    w.btnToepassen->click();
    EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("Het oude paswoord is niet correct.")));
    // Only the old password is put right. The new one and its repetition are not entered again, so
    // the window must have kept them after the refusal.
    w.EDOudPassKSB->setText(QStringLiteral("geheim"));
    w.btnToepassen->click();
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    // The session itself is the proof: the hash made with the old password no longer opens the
    // dossier, and the hash made with the new one does.
    EXPECT_FALSE(proxy.B_OpenSession(1, MD5Hex(QStringLiteral("1000"), QStringLiteral("geheim")))->IsSuccess);
    EXPECT_TRUE(proxy.B_OpenSession(1, MD5Hex(QStringLiteral("1000"), QStringLiteral("nieuw")))->IsSuccess);
}

// Opens the window three times: as a user who may not change the key, as the system administrator
// with the key read refused, and as the same administrator with a good read. Only the last round,
// where the key and its kind are changed, may send D_API_Save.
TEST_F(DossierParametersWindow, TheApiKeyIsSentOnlyWhenChangedAndNeverAfterAFailedRead)
{
    const QString key = column(QStringLiteral("SELECT apikey FROM dosapi WHERE dossierid = 1")).value(0);
    {
        TDOS9000Form w(dm.get(), nullptr);
        EXPECT_FALSE(w.CBapi->isEnabled());
        EXPECT_TRUE(w.EDapikey->isReadOnly());
        // The server gives the whole key to a user who may upload with it; it is not shown.
        EXPECT_EQ(w.EDapikey->echoMode(), QLineEdit::Password);
        takeCalls();
        w.btnToepassen->click();
        EXPECT_FALSE(takeCalls().contains(QStringLiteral("D_API_Save")));
    }
    sql(QStringLiteral("INSERT INTO users (klantid, loginname, userfullname, passhash, isadmin, level) VALUES "
                       "(1000, 'qvsysadmin', 'Systeem', 'x', 1, 4)"));
    // The row inserted just before makes this login possible, and it is the account for which the
    // key is shown and can be edited.
    loginAs(QStringLiteral("qvsysadmin"));
    refuseApiRead = true;
    {
        TDOS9000Form w(dm.get(), nullptr);
        // After the failed read the field is empty while the server still holds a key. Taking that
        // emptiness for an edit would wipe the stored key on Apply.
        EXPECT_TRUE(w.EDapikey->text().isEmpty());
        w.btnToepassen->click();
        EXPECT_FALSE(takeCalls().contains(QStringLiteral("D_API_Save")));
    }
    EXPECT_EQ(column(QStringLiteral("SELECT apikey FROM dosapi WHERE dossierid = 1")).value(0), key);
    refuseApiRead = false;
    {
        TDOS9000Form w(dm.get(), nullptr);
        EXPECT_EQ(w.EDapikey->text(), key);
        EXPECT_EQ(w.EDapikey->echoMode(), QLineEdit::Normal);
        w.BTNapigenerate->click();
        // Index 2 of the choice is stored as kind 1, which is the :1 at the end of the expected
        // value.
        w.CBapi->setCurrentIndex(2);
        takeCalls();
        w.btnToepassen->click();
        EXPECT_TRUE(takeCalls().contains(QStringLiteral("D_API_Save")));
        EXPECT_EQ(column(QStringLiteral("SELECT apikey || ':' || kind FROM dosapi WHERE dossierid = 1")).value(0),
                  w.EDapikey->text() + QStringLiteral(":1"));
    }
}

// Calls placeUpdater directly, without server or window. Each case spoils one thing about a good
// download and must leave the old program as it was; only then does a good download replace it.
TEST(UpdaterPlacement, OnlyAWholeDownloadReplacesTheOldProgram)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QByteArray good("nieuw programma");
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(good, QCryptographicHash::Sha256).toHex());
    const QString target = dir.filePath(QStringLiteral("QV5Updates"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("oud");
    old.close();
    // The good program is 15 bytes long, so the short case gives 5 of 15 and the long one 16 of
    // 15. The unwritable folder is one that does not exist, which makes opening the temporary file
    // fail.
    const struct {
        const char *name;
        QByteArray bytes;
        qint64 announced;
        QString sha;
        QString folder;
        const char *says;
    } cases[] = {
        {"size unknown", good, 0, sha, folder, "niet op"},
        {"short", good.left(5), good.size(), sha, folder, "onvolledig"},
        {"long", good + "x", good.size(), sha, folder, "te lang"},
        {"other digest", good, good.size(), QString(64, QLatin1Char('0')), folder, "controlesom"},
        {"no digest", good, good.size(), QString(), folder, "controlesom"},
        {"unwritable folder", good, good.size(), sha, dir.filePath(QStringLiteral("nergens/dieper")), "kan niet geschreven"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const UpdaterPlacement p = placeUpdater(c.bytes, c.announced, c.sha, c.folder, QStringLiteral("QV5Updates"));
        EXPECT_FALSE(p.placed);
        EXPECT_TRUE(p.text.contains(QLatin1String(c.says))) << p.text.toStdString();
        // Read again after every case, so a case that damages the old program is reported under
        // its own name.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("oud"));
    }
    // The digest in capitals must match too, since the comparison ignores case.
    const UpdaterPlacement p = placeUpdater(good, good.size(), sha.toUpper(), folder, QStringLiteral("QV5Updates"));
    EXPECT_TRUE(p.placed) << p.text.toStdString();
    QFile placed(target);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), good);
    EXPECT_TRUE(QFileInfo(target).permissions() & QFile::ExeOwner);
    // Counts after all cases together, so a temporary file left by a refused attempt would show
    // here as well.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

TEST_F(DossierParametersWindow, TheUpdaterIsDownloadedBesideTheProgram)
{
    ksb::standin::UpdateCatalogue::seedDemo(dir.filePath(QStringLiteral("updates")));
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgUpdates);
    w.BTNqv5updates->click();
    EXPECT_FALSE(w.BTNqv5updates->isEnabled()) << "one download at a time";
    // The label stays empty until the thread reports its outcome, so its text marks the end of the
    // download. The waiting is needed because the click returns at once.
    ASSERT_TRUE(waitFor([&] { return !w.LBLqv5updates->text().isEmpty(); }));
    EXPECT_TRUE(w.LBLqv5updates->text().contains(QStringLiteral("bijgewerkt"))) << w.LBLqv5updates->text().toStdString();
    EXPECT_FALSE(w.PBQV5updates->isVisible());
    // The target folder is the program folder, which the fixture set to the temporary directory.
    QFile f(dir.filePath(QStringLiteral("QV5Updates")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("QV5Updates demo build"));
}

// Follows one extra field of the contacts and one category through adding, editing, cancelling and
// deleting, and compares the window with the database after the steps.
TEST_F(DossierParametersWindow, ExtraFieldsAndCategoriesAreEditedThroughTheirDialogs)
{
    auto &p = Presenter::instance();
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgExtra);
    w.CBextra->setCurrentIndex(1); // contacts
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Extra Veld Toevoegen"));
        Presenter::setText(d, QStringLiteral("EDomschrijving"), QStringLiteral("  Hobby  "));
        Presenter::setText(d, QStringLiteral("NUMlengte"), QStringLiteral("40"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Toevoegen();
    EXPECT_EQ(column(QStringLiteral("SELECT oms1 || '/' || veldlengte FROM dosadrbijk WHERE dossierid = 1 AND kl = 'C'")),
              QStringList{"Hobby/40"}) << "the caption trimmed, the length as typed";
    ASSERT_EQ(w.GRIDextra->model()->rowCount(), 1);
    // Wijzigen works on the current row, so the new field is selected before it is called.
    w.GRIDextra->setCurrentIndex(w.GRIDextra->model()->index(0, 0));

    // Editing offers the row's caption and shows the new one at once.
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Extra Veld Wijzigen"));
        auto *field = d.findChild<QLineEdit *>(QStringLiteral("EDomschrijving"));
        // The assertion returns from this script only. It guards the lines below, which use the
        // pointer.
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QStringLiteral("Hobby"));
        EXPECT_EQ(field->maxLength(), 30);
        Presenter::setText(d, QStringLiteral("EDomschrijving"), QStringLiteral("Sport"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Wijzigen();
    EXPECT_EQ(column(QStringLiteral("SELECT oms1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'C'")), QStringList{"Sport"});
    // Gathers the text of every column, so the check does not depend on where the caption stands
    // in the grid.
    QStringList shown;
    for (int c = 0; c < w.GRIDextra->model()->columnCount(); ++c)
        shown << w.GRIDextra->model()->data(w.GRIDextra->model()->index(0, c)).toString().trimmed();
    EXPECT_TRUE(shown.contains(QStringLiteral("Sport"))) << shown.join(QLatin1Char('|')).toStdString();
    // A cancelled edit sends nothing.
    p.answer(QStringLiteral("EditParamsForm"), Presenter::cancel());
    w.GRIDextra->setCurrentIndex(w.GRIDextra->model()->index(0, 0));
    w.Wijzigen();
    EXPECT_EQ(column(QStringLiteral("SELECT oms1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'C'")), QStringList{"Sport"});
    // Deleting asks first; the relations' own fields stay.
    const QStringList relationFields = column(QStringLiteral("SELECT oms1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'K'"));
    w.GRIDextra->setCurrentIndex(w.GRIDextra->model()->index(0, 0));
    w.Verwijderen();
    EXPECT_TRUE(column(QStringLiteral("SELECT oms1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'C'")).isEmpty());
    EXPECT_EQ(w.GRIDextra->model()->rowCount(), 0);
    // The fields of the relations share the table with those of the contacts and differ only in
    // kl, so a delete without that condition would be noticed here.
    EXPECT_EQ(column(QStringLiteral("SELECT oms1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'K'")), relationFields);

    // Categories: added as typed, edited from the selected item; nothing selected, nothing asked.
    show(w, TDOS9000Form::pgCategorie);
    const int categories = w.LBcat->count();
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Categorie Toevoegen"));
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDcat"))->maxLength(), 80);
        Presenter::setText(d, QStringLiteral("EDcat"), QStringLiteral("Offertes"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Toevoegen();
    // Fatal, because item(categories) on the next line would be null if the category had not been
    // added.
    ASSERT_EQ(w.LBcat->count(), categories + 1);
    EXPECT_EQ(w.LBcat->item(categories)->text(), QStringLiteral("Offertes"));
    // Row -1 takes the selection away, which is the case tested next.
    w.LBcat->setCurrentRow(-1);
    // The history is emptied so that any dialog found in it afterwards was opened by Wijzigen. No
    // answer is queued, since none should be needed.
    p.takeHistory();
    w.Wijzigen();
    EXPECT_TRUE(p.takeHistory().isEmpty()) << "no dialog without a selected category";
    w.LBcat->setCurrentRow(categories);
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Categorie Wijzigen"));
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDcat"))->text(), QStringLiteral("Offertes"));
        Presenter::setText(d, QStringLiteral("EDcat"), QStringLiteral("Offertes 2027"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Wijzigen();
    ASSERT_EQ(w.LBcat->count(), categories + 1);
    EXPECT_EQ(w.LBcat->item(categories)->text(), QStringLiteral("Offertes 2027"));
}

// Adds rows behind the window's back and presses F5 on a page that shows none of these tables.
// Each grid must grow by one, so the key reloads more than the current page.
TEST_F(DossierParametersWindow, F5ReloadsTheTablesWhateverPageIsCurrent)
{
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgAanspreking);
    // The counts are taken with the page in front, so that its grid is filled before it is
    // counted.
    const int salutations = w.GRIDaans->model()->rowCount();
    show(w, TDOS9000Form::pgExtra);
    const int fields = w.GRIDextra->model()->rowCount();
    show(w, TDOS9000Form::pgBetvw);
    const int terms = w.GRIDbetvw->model()->rowCount();
    // Another workstation adds a row to each table.
    sql(QStringLiteral("INSERT INTO dosaans (dossierid, nr, oms) VALUES (1, 90, 'Dokter')"));
    sql(QStringLiteral("INSERT INTO dosadrbijk (dossierid, kl, volgnr, oms1) VALUES (1, 'K', 90, 'Schoenmaat')"));
    sql(QStringLiteral("INSERT INTO dosbv (dossierid, nr, oms, dagen) VALUES (1, 90, '90 dagen', 90)"));
    show(w, TDOS9000Form::pgDossier);
    press(w.EDdosNaam, Qt::Key_F5);
    EXPECT_EQ(w.GRIDaans->model()->rowCount(), salutations + 1);
    EXPECT_EQ(w.GRIDextra->model()->rowCount(), fields + 1);
    EXPECT_EQ(w.GRIDbetvw->model()->rowCount(), terms + 1);
    EXPECT_EQ(w.TBC->currentIndex(), int(TDOS9000Form::pgDossier)) << "the page stays";
}

// Covers the settings file of the connection page first, then the timed connection test and its
// log, including a refusal by the server while the test is running.
TEST_F(DossierParametersWindow, TheConnectionPresetsAndTheTestLog)
{
    // A first line that is no number selects the first type; lines 2 and 3 still show.
    {
        // The braces close the file, and so write it out, before the window reads it.
        QFile f(ClientVar::ParFolder + QStringLiteral("ConnectionQuality.Par"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kabel\r\n25\r\n120\r\n");
    }
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgVerbinding);
    EXPECT_EQ(w.CBconnectionType->currentIndex(), 0);
    EXPECT_EQ(w.EDconnectionCounterLimit->text(), QStringLiteral("25"));
    EXPECT_EQ(w.EDconnectionCheckSeconds->text(), QStringLiteral("120"));
    // Choosing a type puts its limits in; applying writes the three lines.
    const struct {
        int index;
        const char *counter, *seconds;
    } presets[] = {{0, "-1", "300"}, {1, "50", "200"}, {2, "10", "60"}, {3, "50", "60"}, {4, "10", "60"}};
    for (const auto &preset : presets) {
        SCOPED_TRACE(preset.index);
        w.CBconnectionType->setCurrentIndex(preset.index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand.
        emit w.CBconnectionType->activated(preset.index);
        EXPECT_EQ(w.EDconnectionCounterLimit->text(), QLatin1String(preset.counter));
        EXPECT_EQ(w.EDconnectionCheckSeconds->text(), QLatin1String(preset.seconds));
    }
    w.EDconnectionCheckSeconds->setText(QStringLiteral("45"));
    w.findChild<QPushButton *>(QStringLiteral("btnToepassen"))->click();
    QFile f(ClientVar::ParFolder + QStringLiteral("ConnectionQuality.Par"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The type is 4 and the limit 10 from the last preset, while 45 replaces its 60 seconds.
    // Splitting on either kind of line end keeps the check off that detail.
    EXPECT_EQ(QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{"4", "10", "45"}));

    // The test logs every outcome on top, also a refusal, and starts anew when started again.
    w.EDtestconnection_interval->setText(QStringLiteral("1"));
    w.Button3->click();
    EXPECT_TRUE(w.TimerTestconnection->isActive());
    // The field holds seconds and the timer milliseconds, so 1 becomes 1000.
    EXPECT_EQ(w.TimerTestconnection->interval(), 1000);
    ASSERT_TRUE(waitFor([&] { return w.MEMOtestconnection->toPlainText().contains(QStringLiteral(" : Success")); }));
    // Switched while the test is running: the next call is refused and must be logged without
    // stopping the timer.
    refuseApiRead = true;
    ASSERT_TRUE(waitFor([&] { return w.MEMOtestconnection->toPlainText().contains(QStringLiteral(" : Fout : ")); }));
    QStringList lines = w.MEMOtestconnection->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().contains(QStringLiteral(" : Fout : "))) << "newest first";
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" : Start test verbinding")));
    w.EDtestconnection_interval->setText(QStringLiteral("0"));
    w.Button3->click();
    EXPECT_EQ(w.TimerTestconnection->interval(), 1000) << "below a second the server would be called without pause";
    // Starting again empties the log and writes its start line. No events are processed between
    // the click and this check, so no outcome can have been added yet.
    EXPECT_EQ(w.MEMOtestconnection->toPlainText().split(QLatin1Char('\n')).size(), 1);
    w.Button5->click();
    EXPECT_FALSE(w.TimerTestconnection->isActive());
    lines = w.MEMOtestconnection->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" : Stop test verbinding")));
    EXPECT_EQ(w.findChildren<QDialog *>().size(), 0) << "no dialog: every outcome is a line";
}

// Reveals the hidden page as a user would and then tries its tools: the display of the decimal
// separator, the test edit with its validator, and the numbered list of resources.
TEST_F(DossierParametersWindow, TheDiagnosticPageIsRevealedByADoubleClickOnTheDossierNumber)
{
    TDOS9000Form w(dm.get(), nullptr);
    w.show();
    EXPECT_FALSE(w.TBC->isTabVisible(TDOS9000Form::pgInternal));
    auto *caption = w.findChild<QLabel *>(QStringLiteral("Label56"));
    ASSERT_TRUE(caption);
    QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_TRUE(w.TBC->isTabVisible(TDOS9000Form::pgInternal));
    EXPECT_EQ(w.TBC->currentIndex(), int(TDOS9000Form::pgInternal));
    EXPECT_EQ(w.EDdefaultdec->text(), QString::number(ClientVar::DefaultDec));
    // Three characters: a quote, the separator and a quote, which keeps a blank separator
    // readable.
    EXPECT_EQ(w.LBLdecimalseperator->text().size(), 3);
    EXPECT_TRUE(w.LBLdecimalseperator->text().startsWith(QLatin1Char('"')));
    // "Update" makes the test edit a signed decimal one, right-aligned.
    w.EDdefaultdec->setText(QStringLiteral("3"));
    w.CBfmx->setCurrentIndex(1);
    w.CBfmxalign->setCurrentIndex(1);
    w.findChild<QPushButton *>(QStringLiteral("BTNupdate"))->click();
    // Fetched only after the click, since the button sets the validator. Its three decimals come
    // from the field filled above.
    auto *decimals = qobject_cast<const QDoubleValidator *>(w.EDfmx->validator());
    ASSERT_TRUE(decimals);
    EXPECT_EQ(decimals->decimals(), 3);
    EXPECT_TRUE(w.EDfmx->alignment() & Qt::AlignRight);
    w.CBfmx->setCurrentIndex(0);
    w.findChild<QPushButton *>(QStringLiteral("BTNupdate"))->click();
    // The first choice takes the validator away again, so the edit accepts any text.
    EXPECT_EQ(w.EDfmx->validator(), nullptr);
    w.findChild<QPushButton *>(QStringLiteral("BTNresources"))->click();
    const QStringList lines = w.MEMOtest->toPlainText().split(QLatin1Char('\n'));
    // One line for each number from 0 to 255, which makes 256.
    ASSERT_EQ(lines.size(), 256);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("0:")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("255:")));
}

// Checks what only shows on screen: whether a text fits its field and how the title colour moves.
// With KSB_SCREENSHOTS set to a folder, it also saves pictures of four pages there.
TEST_F(DossierParametersWindow, PagesReadWholeAndTheGroupTitleTakesTheGroupsColour)
{
    TDOS9000Form w(dm.get(), nullptr);
    w.show();
    // Widths are reliable only once the window is really shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The PEPPOL id shows whole.
    ASSERT_FALSE(w.EDpeppol_id->text().isEmpty());
    // The field must be at least as wide as the drawn text plus 12 pixels for its frame and
    // margins.
    EXPECT_GE(w.EDpeppol_id->width(), w.EDpeppol_id->fontMetrics().horizontalAdvance(w.EDpeppol_id->text()) + 12)
        << w.EDpeppol_id->width();
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS");
    const auto grab = [&](int page, const char *name) {
        show(w, page);
        // Lets the pending layout and paint events run, so the picture shows the page just chosen.
        QApplication::processEvents();
        if (!out.isEmpty())
            w.grab().save(out + QLatin1Char('/') + QLatin1String(name));
    };
    grab(TDOS9000Form::pgDossier, "dossierparameters-0.png");
    grab(TDOS9000Form::pgAdressen, "dossierparameters-2.png");
    grab(TDOS9000Form::pgExtern, "dossierparameters-10.png");
    show(w, TDOS9000Form::pgGroepen);
    // The title's fill moves to the colour of the group chosen, from where it stands.
    const auto fill = [&] { return w.RECTtitel->palette().color(QPalette::Window); };
    // Gives all groups of the dossier the colour, reloads them and selects a row. The title may
    // not have the colour at once, only after a while, which tells a gradual change from a jump.
    const auto choose = [&](int row, QRgb colour) {
        sql(QStringLiteral("UPDATE dossa SET scolor = %1 WHERE dossierid = 1").arg(colour));
        dm->LoadDOSsa();
        ASSERT_GE(w.GRIDsa->model()->rowCount(), 2);
        w.GRIDsa->setCurrentIndex(w.GRIDsa->model()->index(row, 0));
        // The stored number is read as red, green, blue: 0x0000FF, or 255, is blue and 0x00C000,
        // or 49152, is green.
        const QColor target = QColor::fromRgb(colour);
        EXPECT_NE(fill(), target) << "moving, not jumping";
        EXPECT_TRUE(waitFor([&] { return fill() == target; }));
    };
    choose(0, 0x0000FFu);
    // Another row and another colour, so the selection really changes and the fill starts from the
    // blue reached before.
    choose(1, 0x00C000u);
    grab(TDOS9000Form::pgGroepen, "dossierparameters-8.png");
}

} // namespace
