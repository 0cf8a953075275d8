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

#include <mutex>

using ksb::ui::Presenter;

namespace {

class DossierParametersWindow : public DossierSettingsFixture {
protected:
    void prepareServer() override
    {
        for (const char *method : {"D_UpdateParam", "D_API_Save", "D_API_Get"}) {
            const QString name = QLatin1String(method);
            const auto real = server->handler(name);
            server->addHandler(name, [this, real, name](ksb::standin::Call &c) {
                {
                    std::lock_guard lock(m_callsMutex);
                    m_calls << (name == QLatin1String("D_UpdateParam") ? QString::number(c.inInt(0)) : name);
                }
                if (name == QLatin1String("D_API_Get") && refuseApiRead)
                    return c.setRecord(c.resultOrdinal(), *ksb::standin::failure(QStringLiteral("Geen sleutel.")));
                real(c);
            });
        }
    }
    void SetUp() override
    {
        m_cwd = QDir::currentPath();
        DossierSettingsFixture::SetUp();
        if (HasFatalFailure())
            return;
        QDir::setCurrent(dir.path());
        ClientVar::ProgramFolder = dir.path() + QLatin1Char('/');
        ClientVar::ParFolder = dir.filePath(QStringLiteral("par")) + QLatin1Char('/');
        QDir().mkpath(ClientVar::ParFolder);
        RegisterRelationsWindows(dm.get());
        ASSERT_TRUE(dm->LeesDOSPar(true, true, true, true, false, false, true, true, false, false, false));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_cwd);
        DossierSettingsFixture::TearDown();
    }
    // The remote calls since the last take: row numbers of D_UpdateParam, else the names.
    QStringList takeCalls()
    {
        std::lock_guard lock(m_callsMutex);
        return std::exchange(m_calls, {});
    }
    void show(TDOS9000Form &w, int page)
    {
        w.ListBox1->setCurrentRow(page);
        ASSERT_EQ(w.TBC->currentIndex(), page);
    }
    QString row(int nr) { return column(QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = 1 AND nr = ?"), {nr}).value(0); }

    bool refuseApiRead = false;

private:
    QString m_cwd;
    std::mutex m_callsMutex;
    QStringList m_calls;
};

TEST_F(DossierParametersWindow, TheIdentityIsReadBackAndARefusalChangesNoGlobal)
{
    {
        TDOS9000Form w(dm.get(), nullptr);
        EXPECT_EQ(w.EDdosNaam->text(), QStringLiteral("Demo BV"));
        EXPECT_EQ(w.EDpeppol_id->text(), QStringLiteral("0208:0123456749"));
        w.EDdosNaam->setText(QStringLiteral("Demo Bouw BV"));
        w.EDdosBTW2->setText(QStringLiteral("BE0123.456.789"));
        w.EDIBAN->setText(QStringLiteral("BE71096123456769"));
        takeCalls();
        w.btnToepassen->click();
        EXPECT_EQ(takeCalls(), (QStringList{"11", "12", "13", "14", "64"})) << "no API save without a change";
        EXPECT_EQ(ClientVar::DossierCountryCode, QStringLiteral("BE"));
        EXPECT_EQ(ClientVar::DossierBTWnrZonder, QStringLiteral("0123456789"));
    }
    EXPECT_EQ(column(QStringLiteral("SELECT naam FROM dossiers WHERE dossierid = 1")).value(0), QStringLiteral("Demo Bouw BV"));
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

TEST_F(DossierParametersWindow, EachPageSendsOnlyWhatChanged)
{
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgAdressen);
    takeCalls();
    w.btnToepassen->click();
    EXPECT_EQ(takeCalls(), QStringList{"23"}) << "row 23 alone";

    w.EDadrSel->setText(QStringLiteral("jan*sen"));
    w.btnToepassen->click();
    const QString pattern = MakeSearchPattern(QStringLiteral("jan*sen"), false);
    EXPECT_EQ(w.EDadrSel->text(), pattern);
    EXPECT_EQ(row(15), pattern);
    EXPECT_EQ(ClientVar::AdrStandaardSelectie, pattern);
    EXPECT_EQ(takeCalls(), (QStringList{"15", "23"}));

    show(w, TDOS9000Form::pgTalen);
    w.btnToepassen->click();
    EXPECT_TRUE(takeCalls().isEmpty()) << "no language edited";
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
    EXPECT_EQ(takeCalls(), (QStringList{"62", "63", "60", "61"}));
    ClientVar::DossierPar60.clear();
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, false, false, false, false, false, false, false));
    EXPECT_EQ((QStringList{ClientVar::DossierPar60, ClientVar::DossierPar61, ClientVar::DossierPar62, ClientVar::DossierPar63}),
              (QStringList{"nas01", "documenten", "ftp.demo.be", "/in"}));
}

TEST_F(DossierParametersWindow, TheLocalDataRootFollowsLocalPar)
{
    QFile old(dir.filePath(QStringLiteral("local.par")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("/elders\n");
    old.close();
    TDOS9000Form w(dm.get(), nullptr);
    EXPECT_EQ(w.EDQVLocal->text(), QStringLiteral("/elders")) << "found without regard to case";
    show(w, TDOS9000Form::pgDiverse);
    const QString root = dir.filePath(QStringLiteral("data"));
    w.EDQVLocal->setText(root);
    w.EDexcelbin->setText(QStringLiteral("/usr/bin/rekenblad"));
    w.btnToepassen->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Local.Par"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("local.par"))));
    EXPECT_EQ(ClientVar::DataFolder, root + QLatin1Char('/'));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Par/Excelbin.par")) || QFile::exists(dir.filePath(QStringLiteral("par/Excelbin.par"))));
    w.EDQVLocal->clear();
    w.btnToepassen->click();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Local.Par"))));
    EXPECT_NE(ClientVar::DataFolder, root + QLatin1Char('/'));
}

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
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM dosaans WHERE dossierid = 1 AND nr = 3")), QStringList{"Meester "})
        << "sent as typed";
    EXPECT_EQ(w.GRIDaans->model()->rowCount(), 3);

    show(w, TDOS9000Form::pgBetvw);
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDtaal2"), QStringLiteral("Nouveau"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.Toevoegen();
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || oms2 FROM dosbv WHERE dossierid = 1 AND nr = 3")),
              QStringList{"Betalingsvoorwaarde (nieuw)/Nouveau"});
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
    w.CBextra->setCurrentIndex(1);
    w.Toevoegen();
    EXPECT_EQ(w.GRIDextra->model()->rowCount(), 1);
    w.CBextra->setCurrentIndex(0);
    EXPECT_EQ(w.GRIDextra->model()->rowCount(), int(column(QStringLiteral("SELECT 1 FROM dosadrbijk WHERE dossierid = 1 AND kl = 'K'")).size()));

    show(w, TDOS9000Form::pgCategorie);
    ASSERT_EQ(w.LBcat->count(), 2);
    w.LBcat->setCurrentRow(0);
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
    w.Toevoegen();
    EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("onvoldoende rechten")));
    EXPECT_EQ(w.LBcat->count(), 1);
}

TEST_F(DossierParametersWindow, TheDefinitionWindowsAndTheGroupDialogOpen)
{
    auto &p = Presenter::instance();
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgAdressen);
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
    EXPECT_EQ(column(QStringLiteral("SELECT afk FROM dossa WHERE dossierid = 1 AND oms = 'Zakenpartners'")), QStringList{"Z"});
    EXPECT_EQ(w.GRIDsa->model()->rowCount(), groups + 1);
}

TEST_F(DossierParametersWindow, AccessAndPasswordRefusalsAreShown)
{
    auto &p = Presenter::instance();
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgExtern);
    ASSERT_EQ(w.GRIDextacc->model()->rowCount(), 1);
    EXPECT_EQ(w.GRIDextacc->model()->index(0, 2).data().toString(), QStringLiteral("User"));
    EXPECT_EQ(w.GRIDextacc->model()->index(0, 4).data().toString(), QStringLiteral("Ja"));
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
    EXPECT_EQ(w.GRIDextacc->model()->rowCount(), 1);

    // The password: a wrong old one refused, a new one then opens the dossier.
    show(w, TDOS9000Form::pgBeveiliging);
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
    w.EDOudPassKSB->setText(QStringLiteral("geheim"));
    w.btnToepassen->click();
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    EXPECT_FALSE(proxy.B_OpenSession(1, MD5Hex(QStringLiteral("1000"), QStringLiteral("geheim")))->IsSuccess);
    EXPECT_TRUE(proxy.B_OpenSession(1, MD5Hex(QStringLiteral("1000"), QStringLiteral("nieuw")))->IsSuccess);
}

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
    loginAs(QStringLiteral("qvsysadmin"));
    refuseApiRead = true;
    {
        TDOS9000Form w(dm.get(), nullptr);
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
        w.CBapi->setCurrentIndex(2);
        takeCalls();
        w.btnToepassen->click();
        EXPECT_TRUE(takeCalls().contains(QStringLiteral("D_API_Save")));
        EXPECT_EQ(column(QStringLiteral("SELECT apikey || ':' || kind FROM dosapi WHERE dossierid = 1")).value(0),
                  w.EDapikey->text() + QStringLiteral(":1"));
    }
}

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
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("oud"));
    }
    const UpdaterPlacement p = placeUpdater(good, good.size(), sha.toUpper(), folder, QStringLiteral("QV5Updates"));
    EXPECT_TRUE(p.placed) << p.text.toStdString();
    QFile placed(target);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), good);
    EXPECT_TRUE(QFileInfo(target).permissions() & QFile::ExeOwner);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

TEST_F(DossierParametersWindow, TheUpdaterIsDownloadedBesideTheProgram)
{
    ksb::standin::UpdateCatalogue::seedDemo(dir.filePath(QStringLiteral("updates")));
    TDOS9000Form w(dm.get(), nullptr);
    show(w, TDOS9000Form::pgUpdates);
    w.BTNqv5updates->click();
    EXPECT_FALSE(w.BTNqv5updates->isEnabled()) << "one download at a time";
    ASSERT_TRUE(waitFor([&] { return !w.LBLqv5updates->text().isEmpty(); }));
    EXPECT_TRUE(w.LBLqv5updates->text().contains(QStringLiteral("bijgewerkt"))) << w.LBLqv5updates->text().toStdString();
    EXPECT_FALSE(w.PBQV5updates->isVisible());
    QFile f(dir.filePath(QStringLiteral("QV5Updates")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("QV5Updates demo build"));
}

} // namespace
