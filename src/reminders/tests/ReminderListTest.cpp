// "Rappels Versturen" as a user drives it on the demo stand-in: the filters, the customer
// and document modes, the flags, the level through "Model Openen", reset and delete, and
// the one-reminder jobs: the PDF in the temporary folder, the mail draft to the job's own
// customer, printing on the configured printer, and a job that finishes after the window
// has gone or on another row.
#include "DemoDossierFixture.h"

#include "ClientVar.h"
#include "DesktopPrograms.h"
#include "DesignerWindows.h"
#include "KSB9340.h"
#include "KSB9341.h"
#include "KSB500Objects.h"
#include "MiscFunctions.h"
#include "PdfPrinting.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "RemindersWindows.h"
#include "SmtpStandin.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QUrl>

using ksb::ui::Presenter;

namespace {

// Stands in for the desktop: records the files it would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl &url) { urls << url; }
};

class ReminderList : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Temp")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Par")));
        ClientVar::TempFolder = dir.filePath(QStringLiteral("Temp")) + u'/';
        ClientVar::ParFolder = dir.filePath(QStringLiteral("Par")) + u'/';
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        ksb::ui::setProgramLauncher([this](const QString &program, const QStringList &args) {
            started << program;
            startedArgs = args;
            return true;
        });
        // A mail tool on the path: its arguments show the draft.
        mailTool = dir.filePath(QStringLiteral("bin/xdg-email"));
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QFile tool(mailTool);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        QFile::setPermissions(mailTool, QFile::ReadOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.filePath(QStringLiteral("bin")).toLocal8Bit());
        ksb::session::setPdfFilePrinter([this](const QString &file, const QString &printer) {
            printed << QStringLiteral("%1|%2").arg(QFileInfo(file).fileName(), printer);
            return QString();
        });
        dm->BGJobs->FirstPauseMs = 20;
        dm->BGJobs->PauseMs = 20;
        RegisterRemindersWindows(dm.get());
        RegisterDesignerWindows(dm.get());
    }
    void TearDown() override
    {
        ksb::session::setPdfFilePrinter(nullptr);
        ksb::ui::setProgramLauncher(nullptr);
        ksb::ui::setDesktopProgramQuery(nullptr);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", oldPath);
        for (const char *c : {"TKSB9340Form", "TDOS1110Form", "TKSB9300Form", "TKSB9302Form"})
            ksb::session::unregisterOpener(QLatin1String(c));
        ClientVar::TempFolder.clear();
        ClientVar::ParFolder.clear();
        DemoDossierFixture::TearDown();
    }
    std::unique_ptr<TKSB9340Form> openList()
    {
        auto w = std::make_unique<TKSB9340Form>(dm.get(), nullptr);
        w->show();
        w->SetSQL(-1);
        return w;
    }
    static QStringList rows(TKSB9340Form &w, int column = 0)
    {
        QStringList out;
        auto *m = w.GRIDcomm->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Runs the queued jobs until the condition holds.
    bool completes(const std::function<bool()> &condition)
    {
        return waitFor([&] {
            ksb::standin::runPendingJobs(db());
            return condition();
        }, 10000);
    }
    // The tray notices shown since the last look, as "title|text".
    QStringList notices()
    {
        QStringList out;
        for (const auto &shown : Presenter::instance().history())
            if (shown.name == QLatin1String("tray"))
                out << shown.title + u'|' + shown.text;
        Presenter::instance().takeHistory();
        return out;
    }
    QStringList tempPdfs() { return QDir(ClientVar::TempFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    std::vector<std::unique_ptr<TRPars>> queued(int rnr)
    {
        std::vector<std::unique_ptr<TRPars>> out;
        for (const QString &p : column(QStringLiteral("SELECT params FROM agsm WHERE method = ? ORDER BY agsmid"), {rnr}))
            out.push_back(ksb::datasnap::fromJson<TRPars>(p.toUtf8()));
        return out;
    }

    UrlCatcher desktop;
    QStringList started, startedArgs, printed;
    QString mailTool;
    QByteArray oldPath;
};

} // namespace

TEST_F(ReminderList, FiltersModesAndWhatTheRowsShow)
{
    auto w = openList();
    const QStringList open = rows(*w);
    ASSERT_GE(open.size(), 3) << "the demo's unprocessed reminders";
    EXPECT_EQ(rows(*w, 4).mid(0, 3), (QStringList{"3de Rappel", "2de Rappel", "Eerste Rappel"}));
    EXPECT_EQ(rows(*w, 7).value(0), QStringLiteral("Berekend"));
    EXPECT_TRUE(rows(*w, 1).value(0).contains(QStringLiteral(", ")));
    EXPECT_TRUE(w->BTNopenen->isEnabled());

    // "Meerdere Rappels (4+)" sends 3: none; "Alle Rappels" with every status shows all.
    w->PCbottom->setCurrentIndex(1);
    w->CBRappelNr->setCurrentIndex(4);
    w->BTNZoek->click();
    EXPECT_TRUE(rows(*w).isEmpty());
    // An empty list: content, change, delete, print and mail off; the preview stays on.
    EXPECT_FALSE(w->BTNopenen->isEnabled());
    EXPECT_FALSE(w->BTNWijzigen->isEnabled());
    EXPECT_FALSE(w->BTNVerwijderen2->isEnabled());
    EXPECT_FALSE(w->BTNAfdrukken->isEnabled());
    EXPECT_FALSE(w->btnMailen->isEnabled());
    EXPECT_TRUE(w->BTNPDFVoorbeeld->isEnabled());
    w->CBRappelNr->setCurrentIndex(0);
    w->CBStatus->setCurrentIndex(2);
    w->BTNZoek->click();
    EXPECT_EQ(rows(*w).size(), open.size() + 3);
    // A pattern: the text becomes one.
    w->EDsel->setText(open[0]);
    w->BTNZoek->click();
    EXPECT_EQ(rows(*w).size(), 3);

    // One customer: the processed ones, status fixed, the number sent unchanged.
    auto one = std::make_unique<TKSB9340Form>(dm.get(), nullptr);
    one->StelIn(open[0]);
    EXPECT_EQ(one->CBStatus->currentIndex(), 1);
    EXPECT_FALSE(one->CBStatus->isEnabled());
    EXPECT_EQ(one->EDsel->text(), open[0]);
    EXPECT_EQ(rows(*one).size(), 2) << "the two printed before the current one";
    QTest::keyClick(one.get(), Qt::Key_F5);
    EXPECT_EQ(one->EDsel->text(), open[0]) << "no pattern made of it";

    // One document: every reminder that holds it.
    const QStringList doc = column(QStringLiteral("SELECT d.bjnr || '|' || d.soortdoc || '|' || d.dagb || '|' || d.volgnr "
                                                  "FROM ksbrappeldoc d JOIN ksbrappels r ON r.rappelnr = d.rappelnr "
                                                  "WHERE r.klnr = ? ORDER BY r.rapnr LIMIT 1"),
                                   {open[0]});
    ASSERT_EQ(doc.size(), 1);
    const QStringList k = doc[0].split(u'|');
    auto byDoc = std::make_unique<TKSB9340Form>(dm.get(), nullptr);
    byDoc->StelIn(k[0].toInt(), k[1], k[2], k[3].toInt());
    EXPECT_EQ(byDoc->CBStatus->currentIndex(), 2);
    EXPECT_TRUE(byDoc->EDsel->isHidden());
    EXPECT_EQ(rows(*byDoc).size(), 3);
}

TEST_F(ReminderList, FlagsLevelResetAndDelete)
{
    auto w = openList();
    ASSERT_GE(rows(*w).size(), 3);
    const QString klnr = rows(*w).value(2);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(2, 0));
    // A click on the "Mailen" check box submits the flags of that reminder.
    auto *m = w->GRIDcomm->model();
    const bool mailed = m->index(2, 6).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    ASSERT_TRUE(m->setData(m->index(2, 6), mailed ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
    auto jobs = queued(9340);
    ASSERT_EQ(jobs.size(), 1u);
    const auto *flags = dynamic_cast<const TRappelAanpassenPars *>(jobs[0].get());
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->KLNR, klnr);
    EXPECT_EQ(flags->DoMail, mailed ? 0 : 1);
    EXPECT_EQ(w->btnMailen->isEnabled(), !mailed);

    // The level through "Model Openen", preset to the row's.
    int preset = -1;
    Presenter::instance().answer(QStringLiteral("KSB9302Form"), [&preset](QDialog &d) {
        auto *soort = d.findChild<QComboBox *>(QStringLiteral("CBSoort"));
        preset = soort->currentIndex();
        soort->setCurrentIndex(3);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w->BTNWijzigen->click();
    EXPECT_EQ(preset, 0);
    // The level is stored at once; the flags job queued before it does not put the old
    // level back when it runs.
    EXPECT_TRUE(completes([&] {
        return column(QStringLiteral("SELECT niveau FROM ksbrappels WHERE klnr = ? AND status = 0"), {klnr}) == QStringList{"3"};
    }));
    EXPECT_EQ(w->CDS.FieldByName(QStringLiteral("KLNR")).AsString(), klnr) << "the list keeps its row";

    // Reset, without a question.
    QSqlQuery(db()).exec(QStringLiteral("UPDATE ksbrappels SET status = 1 WHERE klnr = '%1'").arg(klnr));
    w->CBStatus->setCurrentIndex(2);
    w->SetSQL(-1);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(rows(*w).lastIndexOf(klnr), 0));
    w->BTNVerwijderen3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT MIN(status) FROM ksbrappels WHERE klnr = ?"), {klnr}), QStringList{"0"});

    // Delete after the question; "Nee" keeps it.
    const int before = rows(*w).size();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w->BTNVerwijderen2->click();
    EXPECT_EQ(rows(*w).size(), before);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w->BTNVerwijderen2->click();
    EXPECT_EQ(rows(*w).size(), before - 1);
    EXPECT_EQ(messages().filter(QStringLiteral("Deze rappels verwijderen?")).size(), 2);

    // "Printen" unticked: every unprocessed reminder loses its print flag.
    w->CHPrint->setChecked(false);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE status = 0 AND doprint = 1")), QStringList{"0"});
}

TEST_F(ReminderList, ThePreviewIsWrittenAfterTheJobsOwnCustomerEvenOnAnotherRow)
{
    auto w = openList();
    ASSERT_GE(rows(*w).size(), 2);
    const QString name = w->GRIDcomm->model()->index(0, 1).data().toString().section(u',', 0, 0);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    w->BTNPDFVoorbeeld->click();
    EXPECT_FALSE(w->BTNPDFVoorbeeld->isEnabled()) << "while its job runs";
    // Another row is current when the job finishes.
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(1, 0));
    ASSERT_TRUE(completes([&] { return !desktop.urls.isEmpty(); }));
    const QString file = desktop.urls[0].toLocalFile();
    const QString expected = QStringLiteral("Rappel %1 %2.pdf")
                                 .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yy")),
                                      NormalizeName(name, QStringLiteral("_")));
    EXPECT_EQ(QFileInfo(file).fileName(), expected);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Te betalen :"))) << "the letter of its template " << text.toStdString();
    EXPECT_TRUE(w->BTNPDFVoorbeeld->isEnabled());

    // A second while the first cannot go (a folder here stands for a file held open).
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/held")));
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    w->BTNpdf->click();
    ASSERT_TRUE(completes([&] { return desktop.urls.size() == 2; }));
    EXPECT_EQ(QFileInfo(desktop.urls[1].toLocalFile()).fileName(), QString(expected).replace(".pdf", "(1).pdf"));
}

TEST_F(ReminderList, MailGoesToTheJobsCustomerAndPrintToTheConfiguredPrinter)
{
    QSqlQuery(db()).exec(QStringLiteral("UPDATE ksbrappels SET domail = 1, doprint = 1"));
    QFile par(ClientVar::ParFolder + QStringLiteral("AcrobatBin.par"));
    ASSERT_TRUE(par.open(QIODevice::WriteOnly));
    par.write("/usr/bin/acrobat\nKantoorprinter\ndriver\nport\n");
    par.close();
    auto w = openList();
    EXPECT_EQ(w->Acrobat.printerName, QStringLiteral("Kantoorprinter"));
    const QString klnr = rows(*w).value(0);
    const QString mail = column(QStringLiteral("SELECT emailadres FROM doscontacts WHERE klnr = ? AND emailadres <> '' "
                                               "ORDER BY contactid LIMIT 1"),
                                {klnr})
                             .value(0);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    ASSERT_TRUE(w->btnMailen->isEnabled());
    w->btnMailen->click();
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(1, 0));
    ASSERT_TRUE(completes([&] { return !started.isEmpty(); }));
    EXPECT_EQ(started, QStringList{mailTool});
    const int to = startedArgs.indexOf(QStringLiteral("--to"));
    if (!mail.isEmpty()) {
        ASSERT_GE(to, 0) << startedArgs.join(u' ').toStdString();
        EXPECT_EQ(startedArgs.value(to + 1), mail) << "the job's customer, not the row current now";
    }
    EXPECT_TRUE(startedArgs.contains(QStringLiteral("--attach")));
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM ksbrappels WHERE klnr = ? AND rapnr = (SELECT MAX(rapnr) FROM "
                                    "ksbrappels WHERE klnr = ?)"),
                     {klnr, klnr}),
              QStringList{"2"});

    // Printing: on line 2's printer by the client itself; the program on line 1 never starts.
    started.clear();
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    w->BTNAfdrukken->click();
    ASSERT_TRUE(completes([&] { return !printed.isEmpty(); }));
    EXPECT_TRUE(printed[0].endsWith(QStringLiteral("|Kantoorprinter"))) << printed[0].toStdString();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(ReminderList, AFailedJobWritesNothingAndAClosedWindowIsLeftAlone)
{
    auto w = openList();
    ASSERT_GE(rows(*w).size(), 1);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    // The reminder goes before the job runs: the job fails.
    const QString klnr = rows(*w).value(0);
    w->BTNPDFVoorbeeld->click();
    QSqlQuery(db()).exec(QStringLiteral("DELETE FROM ksbrappels WHERE klnr = '%1' AND status = 0").arg(klnr));
    ASSERT_TRUE(completes([&] { return !messages().filter(QStringLiteral("Kon de rappel niet openen")).isEmpty(); }));
    EXPECT_TRUE(tempPdfs().isEmpty());
    EXPECT_TRUE(desktop.urls.isEmpty());

    // A job whose list was closed meanwhile: its completion does nothing.
    w->SetSQL(-1);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    w->BTNPDFVoorbeeld->click();
    w.reset();
    ASSERT_TRUE(completes([&] { return column(QStringLiteral("SELECT COUNT(*) FROM agsm WHERE status = 0 OR status = 1"))
                                           == QStringList{"0"}; }));
    QTest::qWait(100); // the poller's round that hands the finished job over
    EXPECT_TRUE(tempPdfs().isEmpty());
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(ReminderList, ContentOfAReminderAndPrintAll)
{
    auto w = openList();
    ASSERT_GE(rows(*w).size(), 1);
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    const int count = w->GRIDcomm->model()->index(0, 3).data().toInt();
    int shown = -1;
    Presenter::instance().answer(QStringLiteral("KSB9341Form"), [&shown](QDialog &d) {
        auto &f = static_cast<TKSB9341Form &>(d);
        shown = f.GRID->model()->rowCount();
        f.cbSort->setCurrentIndex(6);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    w->BTNopenen->click();
    EXPECT_EQ(shown, count);

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w->BTNAfdrukken2->click();
    EXPECT_FALSE(w->BTNAfdrukken2->isEnabled());
    ASSERT_TRUE(completes([&] { return w->BTNAfdrukken2->isEnabled(); }));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM rapporten WHERE rnr = 9341")), QStringList{"1"});
}
TEST_F(ReminderList, MailingAllSaysWhatTheJobDid)
{
    ksb::standin::SmtpStandin smtp;
    smtp.start();
    QSqlQuery(db()).exec(QStringLiteral("UPDATE dospm1 SET oms = '127.0.0.1:%1' WHERE nr = 12").arg(smtp.port()));
    QSqlQuery(db()).exec(QStringLiteral("UPDATE ksbrappels SET domail = 0"));
    auto w = openList();
    ASSERT_GE(rows(*w).size(), 2);
    const auto mailAll = [&] {
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        w->BTNEmailen2->click();
        EXPECT_FALSE(w->BTNEmailen2->isEnabled());
        return completes([&] { return w->BTNEmailen2->isEnabled(); });
    };

    // None marked for mail: the job fails, and the notice says so.
    notices();
    ASSERT_TRUE(mailAll());
    EXPECT_EQ(notices(), QStringList{"Rappels Afdrukken/Emailen|Er zijn geen rappels om te mailen."});
    EXPECT_TRUE(smtp.messages().empty());

    // The first row marked for mail: mailed by the server; the notice of success.
    auto *m = w->GRIDcomm->model();
    QSqlQuery(db()).exec(QStringLiteral("UPDATE ksbrappels SET domail = 1 WHERE status = 0 AND klnr = '%1'").arg(rows(*w).value(0)));
    ASSERT_TRUE(mailAll());
    EXPECT_EQ(notices(),
              QStringList{"Rappels|De Rappels zijn verzonden, je kan een rapport terugvinden bij de rapporten."});
    EXPECT_EQ(smtp.messages().size(), 1u);

    // The second printed: the list shows one reminder mailed and one printed.
    w->GRIDcomm->setCurrentIndex(m->index(1, 0));
    w->BTNAfdrukken->click();
    ASSERT_TRUE(completes([&] { return !desktop.urls.isEmpty(); }));
    w->CBStatus->setCurrentIndex(2);
    w->SetSQL(-1);
    const QStringList status = rows(*w, 7);
    EXPECT_TRUE(status.contains(QStringLiteral("Verzonden via mail"))) << status.join(u',').toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Afgedrukt"))) << status.join(u',').toStdString();
}

// "Rappel E-Mailen" with a mail tool that cannot hand the message over: the unsent message
// with the letter is opened instead; when nothing takes it either, the error names the file.
TEST_F(ReminderList, AFailingMailToolLeavesTheUnsentMessage)
{
    QSqlQuery(db()).exec(QStringLiteral("UPDATE ksbrappels SET domail = 1"));
    ksb::ui::setProgramLauncher([this](const QString &program, const QStringList &) {
        started << program;
        return false;
    });
    ksb::ui::setDesktopProgramQuery([](const QString &) { return true; });
    auto w = openList();
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    w->btnMailen->click();
    ASSERT_TRUE(completes([&] { return !desktop.urls.isEmpty(); }));
    EXPECT_EQ(started, QStringList{mailTool});
    const QString eml = desktop.urls[0].toLocalFile();
    EXPECT_TRUE(eml.endsWith(QStringLiteral(".eml"))) << eml.toStdString();
    QFile file(eml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray message = file.readAll();
    EXPECT_TRUE(message.startsWith("X-Unsent: 1\r\n"));
    EXPECT_TRUE(message.contains("Subject: Herinnering openstaande facturen\r\n"));
    EXPECT_TRUE(message.contains("Content-Type: application/pdf; name=\"Rappel ")) << "the letter attached";
    EXPECT_TRUE(messages().isEmpty());

    // No program for the message either: "Kon de rappel niet openen" with why and where.
    ksb::ui::setDesktopProgramQuery([](const QString &mime) { return mime != QLatin1String("message/rfc822"); });
    QString text, details;
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [&](QDialog &d) {
        text = d.property("presentedText").toString();
        details = d.property("presentedDetails").toString();
        d.accept();
    });
    w->GRIDcomm->setCurrentIndex(w->GRIDcomm->model()->index(0, 0));
    w->btnMailen->click();
    ASSERT_TRUE(completes([&] { return !text.isEmpty(); }));
    EXPECT_EQ(text, QStringLiteral("Kon de rappel niet openen"));
    EXPECT_TRUE(details.contains(QStringLiteral("xdg-email kon het bericht niet doorgeven."))) << details.toStdString();
    const QString left = details.section(u' ', -1);
    EXPECT_TRUE(left.endsWith(QStringLiteral(".eml")) && QFile::exists(left)) << details.toStdString();
    EXPECT_EQ(desktop.urls.size(), 1);
}
#include "ReminderListTest.moc"
