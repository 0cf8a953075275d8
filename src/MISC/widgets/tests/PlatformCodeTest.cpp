#include "PlatformCode.h"
#include "DesktopPrograms.h"

#include "ClientVar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Stands in for the desktop: records what would have been opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Grows with every opened address, so a test that counts entries after a second call clears it
    // first.
    QList<QUrl> urls;
    // QDesktopServices calls the handler by its name through the meta-object system; without
    // Q_INVOKABLE, "open" would not be found and nothing would be recorded.
    Q_INVOKABLE void open(const QUrl &url) { urls << url; }
};

// Writes a file, replacing what it held. A failed ASSERT only leaves this function, not the
// calling test, and folders are not created: the parent must exist.
void touch(const QString &path, const QByteArray &data = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The data reaches the disk when f goes out of scope, so callers can read the file as soon as
    // this returns.
    f.write(data);
}

// Each test gets a new fixture object, so the lists start empty and both folders are fresh. The
// hooks refer to members of this object and must be gone before it is destroyed.
class PlatformCodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on files in temp count as the client's own documents, while the same kind of
        // file in outside does not.
        ClientVar::TempFolder = temp.path() + "/";
        // Local documents also arrive here, as URLs with the file scheme.
        for (const char *scheme : { "http", "https", "file", "mailto" })
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
        // Answering true tells the caller that the program ran well. Programs add up in started,
        // but startedArgs holds just the last run.
        ksb::ui::setProgramLauncher([this](const QString &program, const QStringList &args) {
            started << program;
            startedArgs = args;
            return true;
        });
        // A desktop with a program for every file; a test without one says so.
        ksb::ui::setDesktopProgramQuery([](const QString &) { return true; });
        // Kept because the mail tests replace PATH by a single folder, which would otherwise last
        // for the rest of the process.
        oldPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        // Qt would otherwise keep pointing at the catcher, which is destroyed with the fixture.
        for (const char *scheme : { "http", "https", "file", "mailto" })
            QDesktopServices::unsetUrlHandler(scheme);
        ksb::ui::setProgramLauncher(nullptr);
        ksb::ui::setDesktopProgramQuery(nullptr);
        ClientVar::TempFolder.clear();
        qputenv("PATH", oldPath);
    }
    QTemporaryDir temp;
    QTemporaryDir outside;
    UrlCatcher catcher;
    QStringList started;
    QStringList startedArgs;
    QByteArray oldPath;
};

// Each row checks the return value and the number of opened URLs, so a refusal that still opens
// something fails as well.
TEST_F(PlatformCodeTest, ShellOpenOnlyForWebAddressesAndOwnDocuments)
{
    touch(temp.filePath("rapport.pdf"));
    touch(temp.filePath("lijst.CSV"));
    touch(temp.filePath("start.sh"));
    touch(temp.filePath("app.desktop"));
    touch(temp.filePath("README"));
    touch(outside.filePath("elders.pdf"));
    // The link itself lies in the own folder and ends in .pdf; it must be refused for where its
    // target lies, so comparing the path as written is not enough.
    QFile::link(outside.filePath("elders.pdf"), temp.filePath("link.pdf"));
    touch(temp.filePath("run.pdf"));
    // Same extension as the accepted rapport.pdf; the execute permission alone makes the
    // difference.
    QFile::setPermissions(temp.filePath("run.pdf"), QFile::ReadOwner | QFile::ExeOwner);
    struct Row {
        const char *name;
        QString target;
        bool allowed;
    } rows[] = {
        { "https address", "https://example.org/help?x=1", true },
        { "http address", "http://example.org", true },
        { "ftp address", "ftp://example.org/x.pdf", false },
        { "javascript", "javascript:alert(1)", false },
        { "mail link to an address", "mailto:jan@voorbeeld.be", true },
        { "mail link adding a copy", "mailto:jan@voorbeeld.be?bcc=x@y.be", false },
        { "mail link without address", "mailto:", false },
        { "file URL", QUrl::fromLocalFile(temp.filePath("rapport.pdf")).toString(), false },
        { "own pdf", temp.filePath("rapport.pdf"), true },
        { "extension in capitals", temp.filePath("lijst.CSV"), true },
        { "shell script", temp.filePath("start.sh"), false },
        { "desktop entry", temp.filePath("app.desktop"), false },
        { "no extension", temp.filePath("README"), false },
        { "executable document", temp.filePath("run.pdf"), false },
        { "outside the client's folders", outside.filePath("elders.pdf"), false },
        { "link pointing outside", temp.filePath("link.pdf"), false },
        { "climbing out", temp.path() + "/../" + QDir(outside.path()).dirName() + "/elders.pdf",
            false },
        { "relative path", "rapport.pdf", false },
        { "missing file", temp.filePath("weg.pdf"), false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the expected count of 1 would hold for the first accepted row only.
        catcher.urls.clear();
        EXPECT_EQ(ShellOpen(row.target, "/p"), row.allowed);
        EXPECT_EQ(catcher.urls.size(), row.allowed ? 1 : 0);
    }
    // The last row was refused and left the list empty, so entry 0 belongs to this call. A local
    // path must arrive as a proper file URL.
    ShellOpen(temp.filePath("rapport.pdf"));
    EXPECT_EQ(catcher.urls.value(0), QUrl::fromLocalFile(temp.filePath("rapport.pdf")));
}

TEST_F(PlatformCodeTest, ConfiguredProgramsRunWithAnArgumentList)
{
    const QString program = temp.filePath("pdfprinter");
    touch(program, "#!/bin/sh\n");
    // The file exists here but has no execute permission yet.
    EXPECT_FALSE(RunConfiguredProgram(program, {})); // not executable
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A bare name is refused even though the program is now executable: a full path is required.
    EXPECT_FALSE(RunConfiguredProgram("pdfprinter", {}));
    EXPECT_TRUE(started.isEmpty());
    // The second argument holds spaces and a semicolon. It must arrive as one unchanged element,
    // which shows that no shell splits or interprets it.
    const QStringList args { "/print", "factuur 1; rm -rf ~.pdf" };
    EXPECT_TRUE(RunConfiguredProgram(program, args));
    EXPECT_EQ(started, QStringList { program });
    EXPECT_EQ(startedArgs, args);
}

TEST_F(PlatformCodeTest, MailDraftThroughXdgEmail)
{
    const QString tool = temp.filePath("xdg-email");
    touch(tool, "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    // PATH holds this folder alone, so the tool found is the one made above and not one installed
    // on the machine.
    qputenv("PATH", temp.path().toLocal8Bit());
    touch(temp.filePath("factuur.pdf"));

    CreateOutlookMail(
        "jan@example.be", "Factuur 12", "<p>Beste <b>Jan</b></p>", temp.filePath("factuur.pdf"));
    EXPECT_EQ(started, QStringList { tool });
    // The whole list is compared, order included. The HTML body has become plain text, "Beste
    // Jan", and the recipient comes last, behind its own option.
    EXPECT_EQ(startedArgs,
        (QStringList { "--utf8", "--subject", "Factuur 12", "--body", "Beste Jan", "--attach",
            temp.filePath("factuur.pdf"), "--to", "jan@example.be" }));

    // A recipient that looks like an option is left out. The earlier run did pass "--attach", so
    // its absence now also proves that startedArgs comes from this second run.
    CreateOutlookMail("--help", "Geen bijlage", "", "");
    EXPECT_FALSE(startedArgs.contains("--attach"));
    EXPECT_FALSE(startedArgs.contains("--help"));

    // A line break in the recipient would start a new mail header, so it raises an error, as does
    // an attachment that does not exist.
    EXPECT_THROW(CreateOutlookMail("jan@example.be\nBcc: x@y", "S", "", ""), std::runtime_error);
    EXPECT_THROW(
        CreateOutlookMail("jan@example.be", "S", "", temp.filePath("weg.pdf")), std::runtime_error);
}

// A recipient from a relation's data is only ever an address: as a bare argument
// "mailto:...?attach=..." xdg-email would open a draft with a file of the user attached,
// and an apostrophe would end the address in the compose line it builds for some mail
// programs (that recipient goes into an unsent message file instead).
TEST_F(PlatformCodeTest, MailRecipientCannotAddFieldsToTheDraft)
{
    const QString tool = temp.filePath("xdg-email");
    touch(tool, "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", temp.path().toLocal8Bit());

    const QString link = "mailto:jan@example.be?attach=/home/jan/.ssh/id_rsa";
    CreateOutlookMail(link, "Factuur", "", "");
    // Takes the list from the element before the link to its end: exactly "--to" and the link may
    // remain, so the link stands as an option's value and nothing follows it.
    EXPECT_EQ(startedArgs.mid(startedArgs.indexOf(link) - 1), (QStringList { "--to", link }));

    // The first mail did start the tool; cleared so that the check below speaks of the second one.
    started.clear();
    const QString quoted = "jan@example.be',attachment='/home/jan/.ssh/id_rsa";
    CreateOutlookMail(quoted, "Factuur", "", "");
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(catcher.urls.size(), 1);
    QFile eml(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray m = eml.readAll();
    // The odd address stays whole on its own header line and adds no attachment part.
    EXPECT_TRUE(m.contains("To: " + quoted.toLatin1() + "\r\n"));
    EXPECT_FALSE(m.contains("Content-Disposition: attachment"));
}

TEST_F(PlatformCodeTest, MailDraftAsUnsentMessageWithoutXdgEmail)
{
    // This folder has no xdg-email, which forces the way through a message file.
    qputenv("PATH", outside.path().toLocal8Bit());
    touch(temp.filePath("bijlage.txt"), "inhoud");
    CreateOutlookMail(
        "piet@example.be", "Aanmaning één", "<p>Tekst</p>", temp.filePath("bijlage.txt"));
    ASSERT_EQ(catcher.urls.size(), 1);
    QFile eml(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(eml.fileName().startsWith(temp.path()));
    const QByteArray m = eml.readAll();
    // The X-Unsent header makes Outlook open the file as a draft to edit instead of a received
    // message.
    EXPECT_TRUE(m.startsWith("X-Unsent: 1\r\n"));
    EXPECT_TRUE(m.contains("To: piet@example.be\r\n"));
    // Mail headers are ASCII, so a subject with accents travels as a base64 encoded word.
    EXPECT_TRUE(
        m.contains("Subject: =?UTF-8?B?" + QString("Aanmaning één").toUtf8().toBase64() + "?="));
    // Unlike the draft through xdg-email, the message file keeps the HTML markup.
    EXPECT_TRUE(m.contains(QByteArray("<p>Tekst</p>").toBase64()));
    EXPECT_TRUE(m.contains("filename=\"bijlage.txt\""));
    EXPECT_TRUE(m.contains(QByteArray("inhoud").toBase64()));

    catcher.urls.clear();
    CreateOutlookMail("piet@example.be", "Zonder", "<p/>", "");
    QFile plain(catcher.urls.value(0).toLocalFile());
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_FALSE(plain.readAll().contains("Content-Disposition: attachment"));
}

// xdg-email is waited for: when it fails (no mail program set up), the unsent message with
// its attachment is written and opened instead; when nothing takes that either, the
// error names why and the file.
TEST_F(PlatformCodeTest, AFailingXdgEmailLeavesTheUnsentMessage)
{
    // Here the script below must really run, because its output and exit code are what is tested.
    ksb::ui::setProgramLauncher(nullptr);
    const QString tool = temp.filePath("xdg-email");
    // The script prints its reason and ends with code 3; that text has to come back in the error
    // further down.
    touch(tool, "#!/bin/sh\necho \"xdg-email: no method available for opening 'mailto:'\"\nexit 3\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", temp.path().toLocal8Bit());
    touch(temp.filePath("rappel.pdf"), "%PDF-1.4");

    CreateOutlookMail("jan@example.be", "Rappel", "<p>Tekst</p>", temp.filePath("rappel.pdf"));
    ASSERT_EQ(catcher.urls.size(), 1);
    QFile eml(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray m = eml.readAll();
    EXPECT_TRUE(m.startsWith("X-Unsent: 1\r\n"));
    EXPECT_TRUE(m.contains("filename=\"rappel.pdf\""));

    // Now the desktop has no program for message files either, so the second attempt has no way
    // left.
    ksb::ui::setDesktopProgramQuery([](const QString &mime) { return mime != QLatin1String("message/rfc822"); });
    catcher.urls.clear();
    try {
        CreateOutlookMail("jan@example.be", "Rappel", "<p>Tekst</p>", temp.filePath("rappel.pdf"));
        ADD_FAILURE() << "nothing took the message";
    } catch (const std::runtime_error &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains("no method available")) << e.what();
        // The path is taken as the last word of the error text, so the message must end with it.
        // The written file must still exist, for the user to open by hand.
        const QString file = text.section(' ', -1);
        EXPECT_TRUE(file.endsWith(".eml") && QFileInfo::exists(file)) << e.what();
    }
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST(PlatformCode, TaskbarFromScreenGeometry)
{
    // The bar is the strip of the screen that the available area leaves free. At the bottom 1080 -
    // 1040 leaves 40 pixels from y 1040; at the right 1920 - 1856 leaves 64 from x 1856.
    const QRect screen(0, 0, 1920, 1080);
    struct Row {
        const char *name;
        QRect available;
        bool found;
        QRect bar;
    } rows[] = {
        { "bottom", QRect(0, 0, 1920, 1040), true, QRect(0, 1040, 1920, 40) },
        { "top", QRect(0, 30, 1920, 1050), true, QRect(0, 0, 1920, 30) },
        { "left", QRect(64, 0, 1856, 1080), true, QRect(0, 0, 64, 1080) },
        { "right", QRect(0, 0, 1856, 1080), true, QRect(1856, 0, 64, 1080) },
        { "none", screen, false, QRect() },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as a null rectangle, which is also what the row without a bar expects back.
        QRect bar;
        EXPECT_EQ(TaskbarFromGeometry(screen, row.available, bar), row.found);
        EXPECT_EQ(bar, row.bar);
    }
}

TEST(PlatformCode, CapsLockFromTheKeyboardLight)
{
    QTemporaryDir leds;
    QDir(leds.path()).mkpath("input3::capslock");
    QDir(leds.path()).mkpath("input3::numlock");
    // The other light is on while caps lock is off, so reading the wrong folder would give true.
    touch(leds.filePath("input3::numlock/brightness"), "1\n");
    touch(leds.filePath("input3::capslock/brightness"), "0\n");
    EXPECT_FALSE(CapsLockOnIn(leds.path()));
    touch(leds.filePath("input3::capslock/brightness"), "1\n");
    EXPECT_TRUE(CapsLockOnIn(leds.path()));
    // A folder that does not exist counts as caps lock off, not as an error.
    EXPECT_FALSE(CapsLockOnIn(leds.filePath("none")));
}

TEST(PlatformCode, ClipboardAndDefaultFont)
{
    EXPECT_TRUE(CopyToClipboard("BE68 5390 0754 7034"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "BE68 5390 0754 7034");

    const QFont before = QApplication::font();
    InstallDefaultFont();
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    EXPECT_EQ(QApplication::font().families().value(0), "Seguo UI");
    // The application font is shared by all tests in the process.
    QApplication::setFont(before);
}

} // namespace

#include "PlatformCodeTest.moc"
