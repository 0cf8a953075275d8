// A whole working session of the demo user against the stand-in as `qvstandin --demo`
// serves it: the installation's settings, the dossier chooser, both demo dossiers, the
// fiscal year and the parameter caches, a report job from submission to the tray notice,
// and the report in the archive, opened through the desktop.
#include "DesktopPrograms.h"
#include "DMForm.h"
#include "DOS2600.h"
#include "DemoUser.h"
#include "Dossier.h"
#include "JobsFixture.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"
#include "SessionSettings.h"
#include "TextFile.h"

#include "DossierTables.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "ShellMethods.h"
#include "StandinServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Records what the desktop was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// The job interface's access key of this installation (40 characters of its alphabet).
const QString kAccessKey = QStringLiteral("Demo$Sleutel.0123456789abcdefghijklmnopq");

class DemoSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_EQ(kAccessKey.size(), 40);
        Presenter::instance().reset();
        Presenter::instance().setScripted(true);
        ksb::session::setClockForTests(nullptr);
        ksb::session::setJobAccessKey(QString());

        // The program folder names its data root; the Par folder holds the job key.
        oldCurrent = QDir::currentPath();
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        QDir(tmp.path()).mkpath(QStringLiteral("data/Par"));
        QDir::setCurrent(tmp.filePath(QStringLiteral("prog")));
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(QStringLiteral("Local.Par"), {tmp.filePath(QStringLiteral("data"))}));
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(tmp.filePath(QStringLiteral("data/Par/Session.ini")),
                                                 {QStringLiteral("[Jobs]"), QStringLiteral("AccessKey=") + kAccessKey}));

        // The stand-in's services as qvstandin starts them, with the demo data.
        ksb::standin::Options options;
        options.dataFile = tmp.filePath(QStringLiteral("standin.db"));
        options.demo = true;
        options.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(options);
        ksb::standin::installLoginContract(*server);
        ksb::standin::registerJobHandlers(*server);
        ksb::standin::registerParameterRowHandlers(*server);
        ksb::standin::installShellMethods(*server);
        ksb::standin::installDossierTables(*server);
        server->start();
        ksb::standin::JobHttpOptions jobOptions;
        jobOptions.accessKey = kAccessKey;
        jobs = std::make_unique<ksb::standin::JobHttpServer>(*server, jobOptions);
        jobs->start();

        resetDemoClientState();
        dm = std::make_unique<TDMForm>();
        dm->Install();
        // Short pauses of the job poller, so the test runs in milliseconds.
        dm->BGJobs->FirstPauseMs = 50;
        dm->BGJobs->PauseMs = 30;
        // The login hands out the job interface's address, here the one of the interface
        // on its own free port.
        ASSERT_TRUE(loginDemoUser(*dm->FDSconnection, server->appPort()));
        DefaultAPIEndpoint = QStringLiteral("http://127.0.0.1:%1/").arg(jobs->port());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        ksb::ui::setDesktopProgramQuery([](const QString &) { return true; }); // a desktop with a PDF program
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ksb::ui::setDesktopProgramQuery(nullptr);
        dm.reset();
        if (jobs)
            jobs->stop();
        if (server)
            server->stop();
        ksb::session::setJobAccessKey(QString());
        QDir::setCurrent(oldCurrent);
        Presenter::instance().reset();
    }

    // The chooser: notes the dossiers it lists and opens the one of that name with F12.
    void answerChooser(const QString &name, QStringList *seen)
    {
        Presenter::instance().answer(QStringLiteral("DossierForm"), [name, seen](QDialog &d) {
            auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->type() == TTVDossier::ItemType)
                    *seen << (*it)->text(0);
                if ((*it)->text(0) == name)
                    tree->setCurrentItem(*it);
            }
            Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("TVgroepen"));
        });
    }
    static QList<Presenter::Shown> shown(const QString &prefix)
    {
        QList<Presenter::Shown> out;
        for (const auto &s : Presenter::instance().history())
            if (s.name.startsWith(prefix))
                out << s;
        return out;
    }
    QTemporaryDir tmp;
    QString oldCurrent;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<ksb::standin::JobHttpServer> jobs;
    std::unique_ptr<TDMForm> dm;
    OpenedUrls urls;
};

} // namespace

TEST_F(DemoSession, BothDossiersOpenAndASubmittedReportArrivesInTheArchive)
{
    EXPECT_EQ(ksb::session::jobAccessKey(), kAccessKey) << "the key is read from the Par folder at install";

    // The chooser lists both demo dossiers; the protected one asks its password.
    QStringList seen;
    answerChooser(QStringLiteral("Voorbeeld NV"), &seen);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDPW"), QStringLiteral("demo1234"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Demo BV"), QStringLiteral("Voorbeeld NV")}));
    EXPECT_EQ(DossierID, 2);
    ASSERT_TRUE(dm->OpenKSBDossier());
    dm->OpenBoekjaar(1);
    EXPECT_EQ(DossierNaam, QStringLiteral("Voorbeeld NV"));
    EXPECT_EQ(BJnr, 1);

    // A dossier switch as the main window makes it: the own dossier opens without one.
    dm->StopJobPoller();
    dm->ResetDatasetsAndLists();
    Presenter::instance().takeHistory();
    seen.clear();
    answerChooser(QStringLiteral("Demo BV"), &seen);
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(shown(QStringLiteral("EditParamsForm")).isEmpty()) << "no password asked";
    EXPECT_EQ(DossierID, 1);
    ASSERT_TRUE(dm->OpenKSBDossier());
    dm->OpenBoekjaar(1);

    // The year is open and the caches hold the demo dossier's parameters.
    EXPECT_EQ(BJnr, 1);
    EXPECT_EQ(BJOms, QStringLiteral("Boekjaar %1").arg(QDate::currentDate().year()));
    EXPECT_TRUE(BJKanErGeboektWorden);
    EXPECT_EQ(DossierNaam, QStringLiteral("Demo BV"));
    EXPECT_EQ(DefaultMuntSymbool, QStringLiteral("€"));
    EXPECT_EQ(MandatarisNaam, QStringLiteral("Demo Boekhouder"));
    EXPECT_EQ(dm->SLtaal.size(), 4);
    EXPECT_EQ(dm->CDSlanden.RecordCount(), 4);
    EXPECT_EQ(dm->CDSbj.RecordCount(), 1);
    EXPECT_EQ(dm->CDSdagb.RecordCount(), 9);
    EXPECT_DOUBLE_EQ(BtwTarieven[4], 21.0);
    EXPECT_EQ(CentRekKlanten[0], QStringLiteral("400000"));
    EXPECT_DOUBLE_EQ(dm->GetUserPar(QStringLiteral("KSB"), 1)->getal1, 1.0);
    EXPECT_EQ(dm->LoadQVResourceString(QStringLiteral("KSB"), 100), QStringLiteral("Boekhouding"));

    // A report job: the stand-in makes it, the poller finds it, one tray notice follows.
    auto pars = ksb::datasnap::makeRecord<TRPars>();
    pars->RNr = 7; // a report that needs no selection
    pars->RNaam = QStringLiteral("Ratio analyse");
    pars->MSoort = 0;
    ASSERT_GT(dm->BGJobs->AddBGMethod2(pars.get(), {}), 0);
    ASSERT_TRUE(JobsFixture::waitFor([] { return !shown(QStringLiteral("tray")).isEmpty(); }));
    JobsFixture::waitFor([] { return false; }, 300);
    const auto trays = shown(QStringLiteral("tray"));
    ASSERT_EQ(trays.size(), 1);
    EXPECT_EQ(trays.first().title, QStringLiteral("Ratio analyse"));
    EXPECT_EQ(trays.first().text, QStringLiteral("Rapport succesvol!"));


    // The report is in the archive and opens with the desktop's program.
    TDOS2600Form archive(dm.get());
    archive.show();
    QApplication::setActiveWindow(&archive);
    archive.SetSQL(-1);
    ASSERT_EQ(archive.CDSb.RecordCount(), 1);
    EXPECT_EQ(archive.CDSb.FieldByName(QStringLiteral("RNAAM")).AsString(), QStringLiteral("Ratio analyse"));
    archive.GRIDb->setCurrentIndex(archive.GRIDb->model()->index(0, 1));
    QTest::keyClick(archive.GRIDb, Qt::Key_F2);
    ASSERT_EQ(urls.opened.size(), 1);
    const QString file = urls.opened.first().toLocalFile();
    EXPECT_TRUE(file.startsWith(TempFolder)) << file.toStdString();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));

    // The dossier check of the menu has no callback of its own: the default notice
    // under its name tells that it ran.
    auto check = ksb::datasnap::makeRecord<TRPars>();
    check->MSoort = 0;
    check->RModule = QStringLiteral("DOS");
    check->RNr = 0;
    check->RType = 0;
    check->RSoort = 3;
    check->RNaam = QStringLiteral("Controle Dossier");
    ASSERT_GT(dm->BGJobs->AddBGMethod2(check.get(), {}), 0);
    ASSERT_TRUE(JobsFixture::waitFor([] { return shown(QStringLiteral("tray")).size() == 2; }, 15000));
    const auto checked = shown(QStringLiteral("tray")).last();
    EXPECT_EQ(checked.title, QStringLiteral("Controle Dossier"));
    EXPECT_EQ(checked.text, QStringLiteral("Succesvol uitgevoerd !"));
    for (const auto &message : shown(QStringLiteral("MessageBoxForm")))
        ADD_FAILURE() << message.text.toStdString();
}

#include "DemoSessionTest.moc"
