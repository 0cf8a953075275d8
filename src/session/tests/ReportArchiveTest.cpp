// The report archive window driven as a user would, against the stand-in.
#include "JobsFixture.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "DosServerMethods.h"
#include "DOS2600.h"
#include "PdfViewer.h"
#include "DOS2601.h"
#include "EditParams.h"
#include "DesktopPrograms.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "DMForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

using ksb::ui::Presenter;

namespace {

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they arrived, so a test can check both how many files were opened and
    // which.
    QList<QUrl> opened;
public slots:
    // Called by its name through Qt's meta-object system. That is why the class needs Q_OBJECT and
    // this must be a slot, and why the moc file is included at the end.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// Fixture that adds a data module with the JobsFixture session and replaces the desktop with
// recorders. A test inserts reports or jobs, calls open(), works the buttons and keys, and then
// looks at the window, the database, the opened addresses or the launched programs.
class ReportArchiveTest : public JobsFixture {
protected:
    // The base SetUp comes first because the folder, the server and the session used below come
    // from it. The session token is set before the connection is opened.
    void SetUp() override
    {
        JobsFixture::SetUp();
        QDir(dir.path()).mkpath(QStringLiteral("Par"));
        // The closing slash is needed because file names are appended to ParFolder directly.
        ClientVar::ParFolder = dir.filePath(QStringLiteral("Par")) + u'/';
        dm = std::make_unique<TDMForm>();
        dm->FDSconnection->setHostName(QStringLiteral("127.0.0.1"));
        dm->FDSconnection->setPort(server->appPort());
        useSession();
        // The window's table read goes through the data module's gate, which here needs
        // no connection test.
        ClientVar::ConnMaxCount = -1;
        ClientVar::ConnMaxSeconds = -1;
        dm->FDSconnection->Open();
        // SLUsers holds the login names and DTusers pairs them with the names to show, so a report
        // of "demo" is listed under "Demo Gebruiker".
        dm->SLUsers = {QStringLiteral("demo"), QStringLiteral("kijker")};
        dm->DTusers = {{QStringLiteral("demo"), QStringLiteral("Demo Gebruiker")},
                       {QStringLiteral("kijker"), QStringLiteral("Kijker")}};
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        // Records the program followed by its arguments as one list and reports success without
        // starting anything.
        ksb::ui::setProgramLauncher([this](const QString &program, const QStringList &args) {
            launched << (QStringList{program} + args);
            return true;
        });
        // A desktop with a program for every file type, unless a test says otherwise.
        ksb::ui::setDesktopProgramQuery([](const QString &) { return true; });
    }
    // The form goes before the data module it was given. The handler and the launcher are cleared
    // because they refer to members of this fixture and would outlive it.
    void TearDown() override
    {
        form.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ksb::ui::setProgramLauncher(nullptr);
        ksb::ui::setDesktopProgramQuery(nullptr);
        dm.reset();
        JobsFixture::TearDown();
    }
    // Call it again after loginAs, otherwise the data module goes on with the token of the earlier
    // user.
    void useSession() { dm->FDSconnection->setSessionId(session.token); }
    // A second call replaces the window, so a reference from an earlier call must not be used
    // afterwards. The window is made active because the key and focus checks depend on it.
    TDOS2600Form &open()
    {
        form = std::make_unique<TDOS2600Form>(dm.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        return *form;
    }
    // Gives 0 while the list has not been loaded, so it can be called before the first search.
    int rows() const { return form->CDSb.Active() ? form->CDSb.RecordCount() : 0; }
    // Rows count from 0 in the order shown. Making the row current also moves the dataset, which
    // the buttons act on.
    void selectRow(int row) { form->GRIDb->setCurrentIndex(form->GRIDb->model()->index(row, 1)); }
    QStringList shownTexts()
    {
        QStringList out;
        for (const auto &s : Presenter::instance().history())
            out << s.text;
        return out;
    }

    std::unique_ptr<TDMForm> dm;
    std::unique_ptr<TDOS2600Form> form;
    UrlRecorder urls;
    QList<QStringList> launched;
};

TEST_F(ReportArchiveTest, PagesFollowTheRowsPerPageAndFetchingAllDisablesPaging)
{
    // Every report is a thousandth of a day, about 86 seconds, older than the one before. The 27
    // rows thus have distinct times within the last 39 minutes.
    for (int i = 1; i <= 27; ++i)
        insertReport(QStringLiteral("demo"), QStringLiteral("Rapport %1").arg(i), 0, 3,
                     QStringLiteral("r%1.pdf").arg(i), ksb::rtl::toDateTime(QDateTime::currentDateTime()) - i / 1000.0);
    auto &w = open();
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    EXPECT_EQ(rows(), 25);
    EXPECT_TRUE(w.BTNvolgende->isEnabled());
    EXPECT_FALSE(w.BTNvorige->isEnabled());

    QTest::mouseClick(w.BTNvolgende, Qt::LeftButton);
    // 27 reports at 25 a page leave 2 for the second page.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(w.CurrPage, 2);
    EXPECT_FALSE(w.BTNvolgende->isEnabled());
    EXPECT_TRUE(w.BTNvorige->isEnabled());

    // F5 reloads the current page; the search button starts again from page 1.
    QTest::keyClick(w.GRIDb, Qt::Key_F5);
    EXPECT_EQ(w.CurrPage, 2);
    EXPECT_EQ(rows(), 2);

    // A changed page size moves both bounds by the new number.
    QTest::mouseClick(w.BTNvorige, Qt::LeftButton);
    w.EDrecordstoshow->setText(QStringLiteral("10"));
    QTest::mouseClick(w.BTNvolgende, Qt::LeftButton);
    // Back on page 1 the bounds are 1 to 25. Adding 10 to both gives 11 to 35, and of the 27
    // reports the rows 11 to 27 fall inside, which makes 17.
    EXPECT_EQ(w.CurrFrom, 11);
    EXPECT_EQ(w.CurrTo, 35);
    EXPECT_EQ(rows(), 17);

    w.CHKalles->setChecked(true);
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    // Both bounds at -1 stand for no paging, so all 27 rows arrive and neither page button has
    // anywhere to go.
    EXPECT_EQ(w.CurrFrom, -1);
    EXPECT_EQ(w.CurrTo, -1);
    EXPECT_EQ(rows(), 27);
    EXPECT_FALSE(w.BTNvolgende->isEnabled());
    EXPECT_FALSE(w.BTNvorige->isEnabled());
    EXPECT_TRUE(Presenter::instance().history().isEmpty());

    // F3 goes to the name field; Escape hides the window, which keeps its list.
    w.GRIDb->setFocus();
    QTest::keyClick(w.GRIDb, Qt::Key_F3);
    EXPECT_TRUE(w.EDsel->hasFocus());
    QTest::keyClick(w.EDsel, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows(), 27);
}

TEST_F(ReportArchiveTest, CommandsFollowTheFileTypeAndOpenOnlyThroughTheDesktop)
{
    QFile excel(ClientVar::ParFolder + QStringLiteral("excelbin.par"));
    ASSERT_TRUE(excel.open(QIODevice::WriteOnly));
    // The blanks and the line end are there to be trimmed: the launch below expects exactly
    // "/bin/true".
    excel.write("  /bin/true  \n");
    excel.close();
    QFile acrobat(ClientVar::ParFolder + QStringLiteral("AcrobatBin.par"));
    ASSERT_TRUE(acrobat.open(QIODevice::WriteOnly));
    // The first line is the program, and the other three are handed on as separate arguments when
    // printing.
    acrobat.write("/bin/true\nKantoor printer\nPDF driver\nLPT1\n");
    acrobat.close();
    insertReport(QStringLiteral("demo"), QStringLiteral("Lijst"), 3, 3, QStringLiteral("lijst.txt"), 46000.2);
    // This name has a Windows path and the next one climbs out of its folder. In both cases just
    // the last part may be used for the local file.
    insertReport(QStringLiteral("demo"), QStringLiteral("Export"), 1, 3, QStringLiteral("C:\\Srv\\export.xml"), 46000.1);
    insertReport(QStringLiteral("demo"), QStringLiteral("Balans"), 0, 0, QStringLiteral("../../../balans.pdf"), 46000);
    auto &w = open();
    // The reports are dated around day 46000, which is in December 2025, so the start of the
    // period is set well before them.
    w.DTvan->setDate(QDate(2025, 1, 1));
    w.CBsort->setCurrentIndex(1); // by name: Balans, Export, Lijst
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    ASSERT_EQ(rows(), 3);

    // The row numbers follow the sorting by name, not the order of insertion.
    struct Row {
        int row;
        const char *name;
        bool excel, print;
    };
    // A pdf can be printed, an xml can go to Excel and a txt can do neither. Opening and saving
    // are possible for all three, and the menu entries must agree with the buttons.
    for (const Row &r : {Row{0, "pdf", false, true}, Row{1, "xml", true, false}, Row{2, "txt", false, false}}) {
        SCOPED_TRACE(r.name);
        selectRow(r.row);
        EXPECT_TRUE(w.BTNopen->isEnabled());
        EXPECT_TRUE(w.BTNsave->isEnabled());
        EXPECT_EQ(w.BTNexcel->isEnabled(), r.excel);
        EXPECT_EQ(w.MIexcel->isEnabled(), r.excel);
        EXPECT_EQ(w.BTNprint->isEnabled(), r.print);
        EXPECT_EQ(w.MIprint->isEnabled(), r.print);
    }

    // The server's file name never leads outside the temporary folder.
    selectRow(0);
    QTest::keyClick(w.GRIDb, Qt::Key_F2);
    const QString balans = ClientVar::TempFolder + QStringLiteral("balans.pdf");
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first().toLocalFile(), balans);
    QFile pdf(balans);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));

    // Row 0 is still selected, so this prints the pdf. It goes through the program launcher, as
    // does the Excel button after it.
    QTest::mouseClick(w.BTNprint, Qt::LeftButton);
    selectRow(1);
    QTest::mouseClick(w.BTNexcel, Qt::LeftButton);
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[0], (QStringList{"/bin/true", "/t", balans, "Kantoor printer", "PDF driver", "LPT1"}));
    EXPECT_EQ(launched[1], (QStringList{"/bin/true", ClientVar::TempFolder + QStringLiteral("export.xml")}));
}

TEST_F(ReportArchiveTest, APdfOpensInTheClientsViewerWhereTheDesktopHasNoProgramForIt)
{
    // Replaces the answer given in SetUp, so that pdf is the one type without a program.
    ksb::ui::setDesktopProgramQuery([](const QString &mime) { return mime != QLatin1String("application/pdf"); });
    insertReport(QStringLiteral("demo"), QStringLiteral("Balans"), 0, 0, QStringLiteral("balans.pdf"));
    auto &w = open();
    w.DTvan->setDate(QDate(2025, 1, 1));
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    selectRow(0);
    QTest::mouseClick(w.BTNopen, Qt::LeftButton);
    EXPECT_TRUE(urls.opened.isEmpty()) << "not handed to the desktop";
    // The viewer is found as a child of the archive window. The assertion below must come before
    // it is used.
    auto *viewer = w.findChild<TPdfViewerForm *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Document()->pageCount(), 1);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("balans.pdf"));
    EXPECT_TRUE(Presenter::instance().history().isEmpty());
    viewer->close();

    // A file that no viewer can read is said so, not dropped.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE rapporten SET content = 'geen pdf'")));
    // The content is fetched from the server again, so the changed row reaches the viewer instead
    // of the copy opened before.
    QTest::mouseClick(w.BTNopen, Qt::LeftButton);
    ASSERT_EQ(Presenter::instance().history().size(), 1);
    EXPECT_TRUE(shownTexts().first().contains(QStringLiteral("Bij openen rapport"))) << shownTexts().first().toStdString();
}

TEST_F(ReportArchiveTest, SaveAsProposesTheNameWithTheFilesExtension)
{
    insertReport(QStringLiteral("demo"), QStringLiteral("Omzet"), 0, 3, QStringLiteral("x/omzet_12.pdf"));
    auto &w = open();
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    const QString target = dir.filePath(QStringLiteral("kopie"));
    QString proposed;
    // Runs inside the click on BTNsave, which is why it can write to the local variable proposed.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        proposed = d.findChild<QLineEdit *>(QStringLiteral("EDfilename"))->text();
        // The name is entered without an extension. The file is expected as kopie.pdf, so the
        // window adds the extension itself.
        Presenter::setText(d, QStringLiteral("EDfilename"), target);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w.BTNsave, Qt::LeftButton);
    // The name comes from the report, "Omzet", and the extension from the server's file name,
    // "x/omzet_12.pdf".
    EXPECT_EQ(proposed, ClientVar::DownloadFolder + QStringLiteral("Omzet.pdf"));
    QFile saved(target + QStringLiteral(".pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("%PDF-"));
    EXPECT_TRUE(urls.opened.isEmpty()) << "not asked to open";

    // Dossier parameter row 64 names the folder proposed for saving.
    const QString folder = dir.filePath(QStringLiteral("rapporten")) + u'/';
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO dospm1 (dossierid, nr, oms) VALUES (1, 64, ?)"));
    // The blank in front is deliberate: LocalFolder must come out equal to the folder without it.
    q.addBindValue(QStringLiteral(" ") + folder);
    ASSERT_TRUE(q.exec());
    // A new window is needed because the folder is expected to be known as soon as it opens. The
    // reference w is no longer valid from here on.
    auto &again = open();
    EXPECT_EQ(again.LocalFolder, folder);
    QTest::mouseClick(again.BTNzoek, Qt::LeftButton);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        proposed = d.findChild<QLineEdit *>(QStringLiteral("EDfilename"))->text();
        // cancel() returns a script, which is called on the spot once the proposed name has been
        // read.
        Presenter::cancel()(d);
    });
    QTest::mouseClick(again.BTNsave, Qt::LeftButton);
    EXPECT_EQ(proposed, folder + QStringLiteral("Omzet.pdf"));
    for (const auto &shown : Presenter::instance().history())
        EXPECT_FALSE(shown.name.startsWith(QLatin1String("MessageBoxForm"))) << shown.text.toStdString();
}

TEST_F(ReportArchiveTest, KindEntriesAndUserFilter)
{
    // The position in the list is not the number of the kind: entry 0 gives -1 for all kinds,
    // entry 4 gives 3 and entry 9 gives 51.
    EXPECT_EQ(TDOS2600Form::SoortForIndex(0), -1);
    EXPECT_EQ(TDOS2600Form::SoortForIndex(4), 3);
    EXPECT_EQ(TDOS2600Form::SoortForIndex(9), 51);
    EXPECT_EQ(TDOS2600Form::SoortForIndex(14), 54);
    EXPECT_EQ(TDOS2600Form::SoortName(54), QStringLiteral("Algemene Rapporten"));
    // A number without an entry yields an empty name.
    EXPECT_EQ(TDOS2600Form::SoortName(55), QString());

    insertReport(QStringLiteral("demo"), QStringLiteral("Van demo"), 0, 54, QStringLiteral("a.pdf"));
    insertReport(QStringLiteral("kijker"), QStringLiteral("Van kijker"), 0, 3, QStringLiteral("b.pdf"));
    {
        auto &w = open();
        // One entry for all users, followed by the two from SLUsers. Kijker is therefore at index
        // 2.
        EXPECT_EQ(w.CBusers->count(), 3);
        w.CBsoort->setCurrentIndex(14);
        QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
        ASSERT_EQ(rows(), 1);
        EXPECT_EQ(w.CDSb.FieldByName(QStringLiteral("RNAAM")).AsString(), QStringLiteral("Van demo"));
        EXPECT_EQ(w.CDSb.FieldByName(QStringLiteral("CFgebruiker")).AsString(), QStringLiteral("Demo Gebruiker"));
        // The kind goes back to all first. The report of kijker has kind 3, so with kind 54 still
        // chosen the user filter would find nothing.
        w.CBsoort->setCurrentIndex(0);
        w.CBusers->setCurrentIndex(2); // Kijker
        QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
        ASSERT_EQ(rows(), 1);
        EXPECT_EQ(w.CDSb.FieldByName(QStringLiteral("GEBRUIKER")).AsString(), QStringLiteral("kijker"));
    }
    // A user (level 2) sees only the own name and gets only the own reports.
    loginAs(QStringLiteral("kijker"), false);
    useSession();
    auto &w = open();
    // The entry for all users is missing too, so the list offers no way to ask for the reports of
    // others.
    ASSERT_EQ(w.CBusers->count(), 1);
    EXPECT_EQ(w.CBusers->itemText(0), QStringLiteral("Kijker"));
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(w.CDSb.FieldByName(QStringLiteral("RNAAM")).AsString(), QStringLiteral("Van kijker"));
}

TEST_F(ReportArchiveTest, DeleteRemovesTheRowAtOnceAndArchivingKeepsTheRow)
{
    for (int i = 1; i <= 3; ++i)
        insertReport(QStringLiteral("demo"), QStringLiteral("R%1").arg(i), 0, 3, QStringLiteral("r%1.pdf").arg(i),
                     46000 + i);
    auto &w = open();
    w.DTvan->setDate(QDate(2025, 1, 1));
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    ASSERT_EQ(rows(), 3);
    // The middle one of three, so a selection that jumped to the first or last row would be
    // noticed. Row 1 of the grid is record 2 of the dataset, which counts from 1.
    selectRow(1);
    QTest::mouseClick(w.BTNarchive, Qt::LeftButton);
    EXPECT_EQ(w.CDSb.RecNo(), 2);
    EXPECT_EQ(w.CDSb.FieldByName(QStringLiteral("STATUS")).AsInteger(), 1);
    // The status column has no text for an archived report, but an icon.
    EXPECT_EQ(w.GRIDb->model()->data(w.GRIDb->model()->index(1, 0), Qt::DisplayRole), QVariant());
    EXPECT_FALSE(w.GRIDb->model()->data(w.GRIDb->model()->index(1, 0), Qt::DecorationRole).isNull());

    w.GRIDb->setFocus();
    QTest::keyClick(w.GRIDb, Qt::Key_Delete);
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(Presenter::instance().history().isEmpty()) << "no question, no message";
    // Counts in the database as well, since the list alone could have lost the row without the
    // server deleting it.
    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM rapporten"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_F(ReportArchiveTest, JobTabListsResetsFailedJobsAndShowsTheirResult)
{
    // The third argument makes this job the older one: 3500 here against 3000 for the failed job.
    // The last argument is the status.
    const int running = insertJob(QStringLiteral("demo"), 1, 3500, 2);
    const int failed = insertJob(QStringLiteral("demo"), 0, 3000, 99);
    auto &w = open();
    // Switching to the tab loads the jobs, without a click on a search button.
    w.TABcontrol->setCurrentIndex(1);
    ASSERT_EQ(w.CDSagm.RecordCount(), 2);
    // Stays in force for the whole test, so it covers every message box however many there are.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));

    // Newest first: the failed job.
    ASSERT_EQ(w.CDSagm.FieldByName(QStringLiteral("agsmid")).AsInteger(), failed);
    // The blank at the end is part of the expected text.
    EXPECT_EQ(w.CDSagm.FieldByName(QStringLiteral("CFstatus")).AsString(), QStringLiteral("Achtergrondopdracht mislukt "));
    EXPECT_EQ(w.CDSagm.FieldByName(QStringLiteral("CFsoort")).AsString(), QStringLiteral("Boekhouding : Rapport"));
    QTest::mouseClick(w.BTNresultaat, Qt::LeftButton);
    ASSERT_EQ(Presenter::instance().history().size(), 1);
    EXPECT_TRUE(Presenter::instance().history().first().text.contains(QLatin1String("mislukt")));
    QTest::mouseClick(w.BTNreset, Qt::LeftButton);
    // Status 99 marks a failed job, and a reset puts it back to 0.
    EXPECT_EQ(jobStatus(failed), 0);

    w.GRIDagm->setCurrentIndex(w.GRIDagm->model()->index(1, 0));
    ASSERT_EQ(w.CDSagm.FieldByName(QStringLiteral("agsmid")).AsInteger(), running);
    EXPECT_EQ(w.CDSagm.FieldByName(QStringLiteral("CFstatus")).AsString(), QStringLiteral("Bezig met uitvoeren"));
    QTest::mouseClick(w.BTNreset, Qt::LeftButton);
    EXPECT_EQ(jobStatus(running), 2) << "a job below 99 is not reset";
    // Empties the history, so that the check below sees nothing but what the result button causes.
    Presenter::instance().takeHistory();
    QTest::mouseClick(w.BTNresultaat, Qt::LeftButton);
    EXPECT_TRUE(Presenter::instance().history().isEmpty()) << "no result to show";
}

TEST_F(ReportArchiveTest, MailSendsTheDialogsRecipientsSubjectAndBody)
{
    // The path is cut off at the backslash: the dialog and the stored mail both show balans.pdf.
    insertReport(QStringLiteral("demo"), QStringLiteral("Balans 2025"), 0, 0, QStringLiteral("map\\balans.pdf"));
    ClientVar::UserEmailAddress = QStringLiteral("demo@kantoor.be");
    // The server sends in the name of the address the user keeps in their mail settings.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO user_mail VALUES (1000, 'demo', 2, 587, '', '', 'demo@kantoor.be', "
                                        "'demo', 0)"));
    auto &w = open();
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    QString subject, attachment;
    Presenter::instance().answer(QStringLiteral("DOS2601Form"), [&](QDialog &d) {
        subject = d.findChild<QLineEdit *>(QStringLiteral("EDonderwerp"))->text();
        attachment = d.findChild<QLineEdit *>(QStringLiteral("EDbestand"))->text();
        Presenter::setText(d, QStringLiteral("EDemails"), QStringLiteral("a@b.be; \"c d\"@e.be"));
        Presenter::setText(d, QStringLiteral("EDcc"), QStringLiteral("cc@b.be"));
        d.findChild<QPlainTextEdit *>(QStringLiteral("MEMObody"))->setPlainText(QStringLiteral("Beste\nGroeten"));
        Presenter::click(d, QStringLiteral("BTNVerzenden"));
    });
    QTest::mouseClick(w.BTNmail, Qt::LeftButton);
    EXPECT_EQ(subject, QStringLiteral("Balans 2025"));
    EXPECT_EQ(attachment, QStringLiteral("balans.pdf"));
    QSqlQuery q(db());
    // The mail is stored as JSON text. Recipients and body lines are arrays in it, so
    // "Beste\nGroeten" becomes two strings.
    q.exec(QStringLiteral("SELECT mail, bestand FROM rapportmails"));
    ASSERT_TRUE(q.next());
    const QString mail = q.value(0).toString();
    EXPECT_TRUE(mail.contains(QLatin1String("[\"a@b.be\",\"c d@e.be\"]"))) << mail.toStdString();
    EXPECT_TRUE(mail.contains(QLatin1String("demo@kantoor.be")));
    EXPECT_TRUE(mail.contains(QLatin1String("[\"Beste\",\"Groeten\"]")));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("balans.pdf"));
    // The one entry is the mail dialog itself, closed with result 1, so no message box followed.
    EXPECT_TRUE(Presenter::instance().history().size() == 1 && Presenter::instance().history().first().result == 1);
}

// Calls the server methods directly, without the window. The refusals must therefore come from the
// server and not from buttons or lists that hide the choice.
TEST_F(ReportArchiveTest, ServerKeepsOtherUsersReportsAndJobsFromNonAdministrators)
{
    const int demoReport = insertReport(QStringLiteral("demo"), QStringLiteral("Van demo"), 0, 3, QStringLiteral("a.pdf"));
    loginAs(QStringLiteral("kijker"), false);
    // Uses the fixture's connection, which by now belongs to kijker, while the calls below name
    // demo.
    TDOSServerMethodsClient proxy(connection.get(), false);
    const double today = ksb::rtl::toDateTime(QDateTime::currentDateTime());

    std::unique_ptr<TResult> result;
    proxy.D_Rapporten_Get(today - 30, today, -1, -1, -1, QStringLiteral("KSB"), QStringLiteral("%"),
                          QStringLiteral("demo"), QString(), 0, -1, -1, result);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsSuccess) << "naming another user";

    // Starts at -1, so the 0 expected below shows that the refused call did set it.
    qint64 size = -1;
    std::unique_ptr<QIODevice> stream;
    auto file = proxy.D_GetRapportFile(demoReport, QStringLiteral("demo"), size, stream);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->IsSuccess);
    EXPECT_EQ(size, 0);
    auto deleted = proxy.D_Rapporten_Delete(demoReport, QStringLiteral("demo"));
    EXPECT_FALSE(deleted->IsSuccess);
    auto archived = proxy.D_Rapporten_Archiveer(demoReport, QStringLiteral("demo"));
    EXPECT_FALSE(archived->IsSuccess);

    auto sel = ksb::datasnap::makeRecord<TAGSMSel>();
    sel->KlantID = 1001;
    proxy.S_BS_Get(sel.get(), result);
    EXPECT_FALSE(result->IsSuccess) << "another customer";
    // The customer is put right first, so that the next refusal can be caused by the user name
    // alone.
    sel->KlantID = 1000;
    sel->Gebruiker = QStringLiteral("demo");
    proxy.S_BS_Get(sel.get(), result);
    EXPECT_FALSE(result->IsSuccess) << "another user";
    // Status 99 is one that can be reset, so the refusal is about the owner and not about the
    // state of the job.
    const int demoJob = insertJob(QStringLiteral("demo"), 1, 0, 99);
    auto reset = proxy.S_BS_Reset(demoJob, 0);
    EXPECT_FALSE(reset->IsSuccess);
    EXPECT_EQ(jobStatus(demoJob), 99);
    // For the job of another user no record comes back at all.
    EXPECT_FALSE(proxy.S_BS_Get_Item(demoJob));
}

#include "ReportArchiveTest.moc"
