// The updater's window, driven as a user would against a loopback update server.
#include "FakeUpdateServer.h"
#include "TestFiles.h"
#include "Main.h"
#include "TextFile.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace ksb::updater;

namespace {


// Each test gets its own temporary folders and its own server. A window opened in a test body is a
// local there, so it is gone before the server and the folders are.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths end in a slash because file names are pasted straight behind them.
        folders
            = { dir.path() + "/prog/", dir.path() + "/docs/Quarnel5/Par/", dir.path() + "/dl/" };
        for (const QString &f : { folders.program, folders.settings, folders.downloads })
            QDir().mkpath(f);
        // The server takes any free port, so the settings must be written anew for each test,
        // before a window is opened.
        writeSettings(
            QStringLiteral("[Main]\r\nHostName=127.0.0.1\r\nPort=%1\r\n").arg(server.port()));
        server.setBuild("KSB", { 5, 0, 69, 4, 0, "KSB\r\nLIJST.PAR;P" });
        server.setBuild("ADM", { 5, 1, 12, 0, 3, "QV5ADMIN" });
        server.setFile("KSB", "nieuw programma");
        server.setFile("LIJST.PAR", "parameters");
        server.setFile("QV5ADMIN", "admin");
    }

    // Replaces the whole file. It is opened without text mode, so the CR LF in the text reaches
    // the disk unchanged.
    void writeSettings(const QString &text)
    {
        QFile f(folders.settings + "qv5updates.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // The first entry of versionLines is the name of the version file, the others are its lines;
    // an empty list writes no version file. The content "oud" lets a test see later whether the
    // program was replaced.
    void install(const QString &program, const QStringList &versionLines)
    {
        QFile f(folders.program + program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("oud");
        if (!versionLines.isEmpty()) {
            ASSERT_TRUE(ksb::rtl::writeTextFileLines(
                folders.program + versionLines.first(), versionLines.mid(1)));
        }
    }
    void installKsbAndAdm()
    {
        install("KSB", { "KSB.Versie", "KSB", "5", "0", "68", "1" });
        install("QV5ADMIN", { "ADM.Versie", "QV5ADMIN", "5", "1", "12", "3" });
    }
    // The window is shown because isVisible() is false for each child of a hidden window, which
    // would make the visibility checks meaningless.
    std::unique_ptr<TMainForm> open()
    {
        auto form = std::make_unique<TMainForm>(folders);
        form->show();
        return form;
    }
    // Finds a widget by its object name, so renaming one in the form breaks the tests that use it.
    // The failure message carries the name that was not found.
    template <class T = QWidget> static T *child(TMainForm &f, const char *name)
    {
        T *w = f.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString text(TMainForm &f, const char *name) { return child<QLabel>(f, name)->text(); }
    // The icon is compared by the name kept in a property, as the picture itself says nothing
    // readable.
    static QString icon(TMainForm &f, const char *name)
    {
        return child<QPushButton>(f, name)->property("iconName").toString();
    }
    // Sends a mouse click through Qt's event handling instead of calling the handler, so the
    // button's own behaviour is part of the test.
    static void click(TMainForm &f, const char *name)
    {
        QTest::mouseClick(child<QPushButton>(f, name), Qt::LeftButton);
    }
    static bool waitForDownload(TMainForm &f, QSignalSpy &spy)
    {
        // The count comes first: wait() only looks for a new signal, so one that had already
        // arrived would cost the full 30 seconds and then fail.
        return spy.count() > 0 || spy.wait(30000);
    }

    // Declared before the server and so destroyed after it.
    QTemporaryDir dir;
    FakeUpdateServer server;
    TUpdaterFolders folders;
};

} // namespace

TEST_F(Window, ShowsTheInstalledModulesAtStart)
{
    installKsbAndAdm();
    install("test.txt", {}); // a user's file, whatever its name, is left alone
    const auto f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("QV5 Updates - Versie 1.14"));
    // 108 for the bars plus 84 for each visible module: 276 with KSB and ADM.
    EXPECT_EQ(f->height(), 108 + 2 * 84);
    EXPECT_TRUE(child(*f, "PANELksb")->isVisible());
    EXPECT_FALSE(child(*f, "PANELcom")->isVisible());
    EXPECT_TRUE(child(*f, "PANELadm")->isVisible());
    EXPECT_FALSE(child(*f, "PANELpos")->isVisible());
    // The four numbers below the first line of KSB.Versie, joined by dots.
    EXPECT_EQ(text(*f, "LBLksb_lokaal"), QStringLiteral("5.0.68.1"));
    EXPECT_EQ(text(*f, "LBLadm_lokaal"), QStringLiteral("5.1.12.3"));
    EXPECT_EQ(text(*f, "LBLksb_laatste"), QStringLiteral("-"));
    EXPECT_FALSE(child(*f, "BTNdownloadKSB")->isEnabled());
    EXPECT_FALSE(child(*f, "PBksb")->isVisible());
    EXPECT_FALSE(child(*f, "LBLerror")->isVisible());
    // The write test leaves nothing behind.
    EXPECT_EQ(QDir(folders.program).entryList(QDir::Files),
        (QStringList { "ADM.Versie", "KSB", "KSB.Versie", "QV5ADMIN", "test.txt" }));
    EXPECT_EQ(contentOf(folders.program + "test.txt"), QByteArray("oud"));
    EXPECT_TRUE(server.requestedFiles().isEmpty());
}

// The check and the download of everything must cope with an empty list: the button becomes
// enabled, but a click on it starts nothing.
TEST_F(Window, WithoutModulesOnlyTheBarsShow)
{
    const auto f = open();
    EXPECT_EQ(f->height(), 108);
    click(*f, "BTNcontrole");
    EXPECT_TRUE(child(*f, "BTNdownloadALL")->isEnabled());
    click(*f, "BTNdownloadALL");
    EXPECT_EQ(f->runningDownloads(), 0);
}

TEST_F(Window, ChecksMarksNewerBuildsAndDownloadsThemAll)
{
    installKsbAndAdm();
    const auto f = open();
    click(*f, "BTNcontrole");
    EXPECT_EQ(text(*f, "LBLksb_laatste"), QStringLiteral("5.0.69.0"));
    EXPECT_EQ(icon(*f, "BTNdownloadKSB"), QStringLiteral("download_rood"));
    EXPECT_TRUE(child(*f, "BTNdownloadKSB")->isEnabled());
    EXPECT_EQ(text(*f, "LBLadm_laatste"), QStringLiteral("5.1.12.3"));
    EXPECT_EQ(icon(*f, "BTNdownloadADM"), QStringLiteral("download_groen")); // same build
    // An equal build is marked green but can still be fetched again with its own button.
    EXPECT_TRUE(child(*f, "BTNdownloadADM")->isEnabled());
    // One newer module is enough to turn the common button red, although ADM is green.
    EXPECT_EQ(icon(*f, "BTNdownloadALL"), QStringLiteral("download_rood"));
    EXPECT_FALSE(child(*f, "LBLerror")->isVisible());

    // Made before the clicks, so that no end of a download can go uncounted.
    QSignalSpy handled(f.get(), &TMainForm::downloadHandled);
    click(*f, "BTNdownloadALL");
    click(*f, "BTNdownloadKSB"); // already running: not started twice
    // One, not two: the common button skips ADM because its build is the same, and the second
    // click on KSB adds nothing.
    EXPECT_EQ(f->runningDownloads(), 1);
    ASSERT_TRUE(waitForDownload(*f, handled));
    // The signal carries the module and whether its download succeeded.
    EXPECT_EQ(handled.first().at(0).toString(), QStringLiteral("KSB"));
    EXPECT_TRUE(handled.first().at(1).toBool());
    // The files come in the order of the build's list, and the ";P" is not part of the requested
    // name. No QV5ADMIN shows again that ADM was skipped.
    EXPECT_EQ(server.requestedFiles(), (QStringList { "KSB", "LIJST.PAR" }));

    EXPECT_EQ(contentOf(folders.program + "KSB"), QByteArray("nieuw programma"));
    // The ";P" behind the name sends this file to the settings folder instead of the program
    // folder.
    EXPECT_EQ(contentOf(folders.settings + "LIJST.PAR"), QByteArray("parameters"));
    EXPECT_EQ(text(*f, "LBLksb_lokaal"), QStringLiteral("5.0.69.0"));
    EXPECT_EQ(icon(*f, "BTNdownloadKSB"), QStringLiteral("download_groen"));
    EXPECT_FALSE(child(*f, "PBksb")->isVisible());
    EXPECT_TRUE(text(*f, "LBLprogress_ksb").isEmpty());
}

TEST_F(Window, AnUnusableServerListLeavesTheModuleUnoffered)
{
    installKsbAndAdm();
    const auto f = open();
    // Exactly one row is usable. None and two are treated alike: the version is unknown, the
    // button is off and no error is shown.
    for (int rows : { 0, 2 }) {
        SCOPED_TRACE(rows);
        server.getVersionsRows = rows;
        click(*f, "BTNcontrole");
        EXPECT_EQ(text(*f, "LBLksb_laatste"), QStringLiteral("???"));
        EXPECT_FALSE(child(*f, "BTNdownloadKSB")->isEnabled());
        EXPECT_FALSE(child(*f, "LBLerror")->isVisible());
    }
}

TEST_F(Window, FailuresAreShownAndAClickClearsThem)
{
    installKsbAndAdm();
    const auto f = open();
    click(*f, "BTNcontrole");
    // The second file of the build fails, after KSB itself has been received whole.
    server.breakFile = "LIJST.PAR";
    QSignalSpy handled(f.get(), &TMainForm::downloadHandled);
    click(*f, "BTNdownloadKSB");
    ASSERT_TRUE(waitForDownload(*f, handled));
    EXPECT_FALSE(handled.first().at(1).toBool());
    EXPECT_TRUE(child(*f, "LBLerror")->isVisible());
    EXPECT_TRUE(text(*f, "LBLerror").startsWith("FOUT : bij downloaden : KSB : "))
        << text(*f, "LBLerror").toStdString();
    // KSB arrived but was not installed: nothing is put in place until the complete set is there,
    // so a broken download cannot mix two builds.
    EXPECT_EQ(contentOf(folders.program + "KSB"), QByteArray("oud"));
    EXPECT_EQ(text(*f, "LBLksb_lokaal"), QStringLiteral("5.0.68.1"));
    // The installed build is still the older one, so the module stays marked as such.
    EXPECT_EQ(icon(*f, "BTNdownloadKSB"), QStringLiteral("download_rood"));

    QTest::mouseClick(child<QLabel>(*f, "LBLerror"), Qt::LeftButton);
    EXPECT_FALSE(child(*f, "LBLerror")->isVisible());

    // A port on which no server is expected to listen. The first window keeps the settings it was
    // opened with, so a second one is needed to use these.
    writeSettings(QStringLiteral("[Main]\r\nHostName=127.0.0.1\r\nPort=1\r\n"));
    const auto unreachable = open();
    click(*unreachable, "BTNcontrole");
    // The last module checked gives the message.
    EXPECT_TRUE(text(*unreachable, "LBLerror")
                    .startsWith("FOUT : bij inlezen Laatste versies : ADM : Socket Error # 10061"))
        << text(*unreachable, "LBLerror").toStdString();
    EXPECT_EQ(text(*unreachable, "LBLksb_laatste"), QStringLiteral("???"));
    EXPECT_FALSE(child(*unreachable, "BTNdownloadKSB")->isEnabled());
}

TEST_F(Window, AnUnreadableVersionFileDoesNotHideTheModulesAfterIt)
{
    // "nul" stands where a number is required, which makes the version unreadable while the
    // program is still present.
    install("KSB", { "KSB.Versie", "KSB", "5", "nul", "68", "1" });
    install("QV5ADMIN", { "ADM.Versie", "QV5ADMIN", "5", "1", "12", "3" });
    const auto f = open();
    EXPECT_EQ(text(*f, "LBLksb_lokaal"), QStringLiteral("?"));
    EXPECT_TRUE(text(*f, "LBLerror").startsWith("FOUT : bij inlezen Lokale versie : KSB : "));
    EXPECT_TRUE(child(*f, "PANELadm")->isVisible());
    EXPECT_EQ(text(*f, "LBLadm_lokaal"), QStringLiteral("5.1.12.3"));
    click(*f, "BTNcontrole");
    // A version that cannot be read does not block an update: the server's build counts as newer.
    EXPECT_EQ(icon(*f, "BTNdownloadKSB"), QStringLiteral("download_rood"));
}

TEST_F(Window, SettingsAreChosenSavedAndUsed)
{
    // Linux and ftp are not among the choices in the window, which shows what happens to values it
    // does not know.
    writeSettings(QStringLiteral(
        "[Main]\r\nOSVersion=Linux\r\nHostName=127.0.0.1\r\nPort=%1\r\nProtocol=ftp\r\n")
                      .arg(server.port()));
    installKsbAndAdm();
    const auto f = open();
    auto *os = child<QComboBox>(*f, "CBs_osversion");
    auto *protocol = child<QComboBox>(*f, "CBs_protocol");
    auto *port = child<QSpinBox>(*f, "EDs_port");
    auto *host = child<QLineEdit>(*f, "EDs_hostname");
    // An unknown system falls back to Win64, while an unknown protocol leaves its box without a
    // selection. The port is taken from the file as it is.
    EXPECT_EQ(os->currentText(), QStringLiteral("Win64"));
    EXPECT_EQ(protocol->currentIndex(), -1);
    EXPECT_EQ(port->value(), server.port());

    click(*f, "BTNsettings");
    auto *pages = child<QStackedWidget>(*f, "TabControl");
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabSettings"));
    protocol->setFocus();
    // From no selection the first key press reaches entry 0 and the second entry 1. Choosing a
    // protocol also fills in its port, 8003 for https and 8002 for tcp/ip.
    QTest::keyClick(protocol, Qt::Key_Down); // "tcp/ip"
    QTest::keyClick(protocol, Qt::Key_Down); // "https"
    EXPECT_EQ(protocol->currentText(), QStringLiteral("https"));
    EXPECT_EQ(port->value(), 8003);
    click(*f, "BTNs_cancel");
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabMain"));
    // Cancel leaves the settings in use untouched, so the unknown value from the file is still
    // there while the box shows https.
    EXPECT_EQ(f->currentSettings().Protocol, QStringLiteral("ftp"));
    EXPECT_EQ(port->value(), 8003); // the fields keep what was chosen

    click(*f, "BTNsettings");
    QTest::keyClick(protocol, Qt::Key_Up);
    EXPECT_EQ(port->value(), 8002);
    // Must come after the choice of protocol, which would overwrite the port with 8002.
    port->setValue(server.port());
    host->setText("127.0.0.1");
    os->setCurrentIndex(os->findText("MACOSX64"));
    click(*f, "BTNs_ok");
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabMain"));
    // Read back from the file, to show that OK has saved the values and not just kept them in the
    // window.
    const TUpdaterSettings saved = readUpdaterSettings(folders.settings);
    EXPECT_EQ(saved.OSVersion, QStringLiteral("MACOSX64"));
    EXPECT_EQ(saved.Protocol, QStringLiteral("tcp/ip"));
    EXPECT_EQ(saved.Port, server.port());
    EXPECT_EQ(f->currentSettings().OSVersion, QStringLiteral("MACOSX64"));

    // The new settings are the ones used.
    click(*f, "BTNcontrole");
    EXPECT_EQ(text(*f, "LBLksb_laatste"), QStringLiteral("5.0.69.0"));
}

TEST_F(Window, ClosingDuringADownloadStopsItAndKeepsTheInstalledFiles)
{
    installKsbAndAdm();
    // 8 MiB becomes about 10.7 MiB in base64, so 171 pieces of 64 KiB and at least 855 ms. After
    // the wait of 50 ms below the download is therefore still busy.
    server.setFile("KSB", QByteArray(8 * 1024 * 1024, 'n'));
    server.slowFile = "KSB";
    auto f = open();
    click(*f, "BTNcontrole");
    click(*f, "BTNdownloadKSB");
    ASSERT_EQ(f->runningDownloads(), 1);
    QTest::qWait(50);
    f->close();
    // Checked without running the event loop again: close() itself must have ended the download by
    // the time it returns.
    EXPECT_EQ(f->runningDownloads(), 0);
    // The window is destroyed before the files are checked, so its destructor is covered as well.
    f.reset();
    EXPECT_EQ(contentOf(folders.program + "KSB"), QByteArray("oud"));
    EXPECT_EQ(
        contentOf(folders.program + "KSB.Versie"), QByteArray("KSB\r\n5\r\n0\r\n68\r\n1\r\n"));
}

// The download ends on its thread while the window is busy; the user then closes the
// window before the window has handled that end. The end, handled afterwards, must not
// reach the download that closing freed.
TEST_F(Window, ClosingAfterADownloadEndedButBeforeItWasHandled)
{
    installKsbAndAdm();
    auto f = open();
    click(*f, "BTNcontrole");
    QSignalSpy handled(f.get(), &TMainForm::downloadHandled);
    // ADM is up to date but its own button still downloads it; its one small file ends quickly.
    click(*f, "BTNdownloadADM");
    // The download's thread is a child of the window and exists only after the click.
    auto *thread = f->findChild<QThread *>();
    ASSERT_NE(thread, nullptr);
    // This blocks without running the event loop, which is the point: waiting with the spy or with
    // qWait() would deliver the end and the case would be lost.
    ASSERT_TRUE(thread->wait(30000)); // ended; its end waits in the window's queue
    f->close();
    EXPECT_EQ(f->runningDownloads(), 0);
    // Now the event loop runs and whatever is still queued is delivered, while the window object
    // still exists. No signal may come out of it.
    QTest::qWait(50);
    EXPECT_EQ(handled.count(), 0);
    f.reset();
}
