// The download of a build: placement, permissions, version file, and what a broken or
// short transfer leaves behind.
#include "DownloadThread.h"
#include "TestFiles.h"
#include "DSConnection.h"
#include "FakeUpdateServer.h"
#include "TextFile.h"
#include "UpdateServerMethods.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ksb::updater;

namespace {


void writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions perms = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    if (perms)
        QFile::setPermissions(path, perms);
}

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders
            = { dir.path() + "/prog/", dir.path() + "/docs/Quarnel5/Par/", dir.path() + "/dl/" };
        for (const QString &f : { folders.program, folders.settings, folders.downloads })
            QDir().mkpath(f);
        settings.HostName = "127.0.0.1";
        settings.Port = server.port();

        program = QByteArray(1024 * 1024 + 7, 'p'); // many progress steps
        server.setFile("KSB", program);
        server.setFile("LIJST.PAR", "parameters");
        server.setFile("HANDLEIDING.PDF", "%PDF-1.4");
        server.setFile("LEEG.DAT", "");
        // The installed build.
        writeFile(folders.program + "KSB", "oud programma",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        writeFile(folders.settings + "LIJST.PAR", "oude parameters");
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(
            folders.program + "KSB.Versie", { "KSB", "5", "0", "68", "1" }));
    }

    std::unique_ptr<TDownloadThread> run(const QString &fnames)
    {
        auto t = std::make_unique<TDownloadThread>(
            settings, folders, "Win64", "KSB", 5, 0, 69, 3, 2, fnames);
        progress = std::make_unique<QSignalSpy>(t.get(), &TDownloadThread::progress);
        t->start();
        EXPECT_TRUE(t->wait(60000));
        return t;
    }

    QTemporaryDir dir;
    FakeUpdateServer server;
    TUpdaterFolders folders;
    TUpdaterSettings settings;
    QByteArray program;
    std::unique_ptr<QSignalSpy> progress;
};

} // namespace

TEST_F(Download, PlacesEveryFileKeepsTheProgramExecutableAndRewritesTheVersionFile)
{
    server.slowFile = "KSB";
    const auto t = run("ksb\r\nlijst.par;p\r\nhandleiding.pdf;D\r\nleeg.dat\r\n");
    ASSERT_TRUE(t->succeeded()) << t->errorText().toStdString();
    EXPECT_EQ(server.requestedFiles(),
        (QStringList { "KSB", "LIJST.PAR", "HANDLEIDING.PDF", "LEEG.DAT" }));

    EXPECT_EQ(contentOf(folders.program + "KSB"), program);
    EXPECT_TRUE(QFile::permissions(folders.program + "KSB") & QFileDevice::ExeOwner);
    EXPECT_EQ(contentOf(folders.settings + "LIJST.PAR"), QByteArray("parameters"));
    EXPECT_EQ(contentOf(folders.downloads + "HANDLEIDING.PDF"), QByteArray("%PDF-1.4"));
    EXPECT_EQ(contentOf(folders.program + "LEEG.DAT"), QByteArray());
    EXPECT_EQ(
        contentOf(folders.program + "KSB.Versie"), QByteArray("KSB\r\n5\r\n0\r\n69\r\n2\r\n"));
    // No temporary files left behind.
    EXPECT_EQ(QDir(folders.program).entryList(QDir::Files),
        (QStringList { "KSB", "KSB.Versie", "LEEG.DAT" }));

    // Progress follows the bytes as they arrive and ends at the file's size.
    int partialSteps = 0;
    for (const auto &args : *progress)
        if (args.at(1).toString() == "KSB" && args.at(2).toLongLong() > 0
            && args.at(2).toLongLong() < args.at(3).toLongLong())
            ++partialSteps;
    EXPECT_GT(partialSteps, 3);
    const auto last = progress->constLast();
    EXPECT_EQ(last.at(2).toLongLong(), 0);
    EXPECT_EQ(last.at(3).toLongLong(), 0);

    const QByteArray expectedAuth
        = "Basic " + QByteArray("QV5UPDATES:" + connectionPassword(settings).toLatin1()).toBase64();
    EXPECT_EQ(server.lastAuthorization(), expectedAuth.toStdString());
}

TEST_F(Download, AFailureLeavesTheInstalledBuildAndIsReported)
{
    struct Row {
        const char *name;
        QString breakFile, shortFile, fnames;
        const char *errorPart;
    } rows[] = {
        { "connection breaks half-way through the second file", "LIJST.PAR", "",
            "KSB\r\nLIJST.PAR;P", "" },
        { "the server sends fewer bytes than it announced", "", "LIJST.PAR", "KSB\r\nLIJST.PAR;P",
            "onvolledig" },
        { "the server does not have the file", "", "", "KSB\r\nONBEKEND.DLL", "niet gevonden" },
        { "a name that would replace the updater's settings", "", "", "KSB\r\nqv5updates.ini;P",
            "geweigerd" },
    };
    writeFile(folders.settings + "qv5updates.ini", "[Main]\r\nHostName=127.0.0.1\r\n");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        server.breakFile = r.breakFile;
        server.shortFile = r.shortFile;
        const auto t = run(r.fnames);
        EXPECT_FALSE(t->succeeded());
        EXPECT_FALSE(t->errorText().isEmpty());
        EXPECT_TRUE(t->errorText().contains(r.errorPart)) << t->errorText().toStdString();
        EXPECT_TRUE(t->placedFiles().isEmpty());
        EXPECT_EQ(contentOf(folders.program + "KSB"), QByteArray("oud programma"));
        EXPECT_EQ(contentOf(folders.settings + "LIJST.PAR"), QByteArray("oude parameters"));
        EXPECT_EQ(
            contentOf(folders.program + "KSB.Versie"), QByteArray("KSB\r\n5\r\n0\r\n68\r\n1\r\n"));
        EXPECT_EQ(contentOf(folders.settings + "qv5updates.ini"),
            QByteArray("[Main]\r\nHostName=127.0.0.1\r\n"));
        EXPECT_EQ(
            QDir(folders.program).entryList(QDir::Files), (QStringList { "KSB", "KSB.Versie" }));
    }
}

TEST_F(Download, AServerThatCannotBeUsedIsReported)
{
    struct Row {
        const char *name;
        int port; // 0: the test server
        QString protocol;
        const char *errorPart;
    } rows[] = {
        { "nothing listens on the port", 1, "tcp/ip", "10061" },
        // https never falls back to plain HTTP.
        { "https against a plain server", 0, "https", "Socket Error" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        settings.Port = r.port ? r.port : server.port();
        settings.Protocol = r.protocol;
        const auto t = run("KSB");
        EXPECT_FALSE(t->succeeded());
        EXPECT_TRUE(t->errorText().contains(r.errorPart)) << t->errorText().toStdString();
        EXPECT_EQ(contentOf(folders.program + "KSB"), QByteArray("oud programma"));
        EXPECT_TRUE(server.requestedFiles().isEmpty());
    }
    EXPECT_EQ(connectionHost(settings), QStringLiteral("https://127.0.0.1"));
    settings.HostName = "http://updates.example/";
    settings.Protocol = "tcp/ip";
    EXPECT_EQ(connectionHost(settings), QStringLiteral("updates.example"));
}

TEST(Transfer, ASilentServerEndsInATimeOutAndAStopEndsTheTransfer)
{
    httplib::Server silent;
    silent.Post(R"(.*)", [](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(
            100, "application/json", [](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset == 0) {
                    sink.write("{\"result\":", 10);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                return false;
            });
    });
    const int port = silent.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { silent.listen_after_bind(); });

    ksb::datasnap::TDSConnection c;
    TUpdaterSettings settings;
    settings.HostName = "127.0.0.1";
    settings.Port = port;
    SetupConnection(c, settings, TConnectionUse::Download);
    TServerMethodsClient proxy(c, false);
    TQVVersion version;
    version.FileNames = "KSB";
    qint64 size = -1;
    try {
        proxy.DownloadFile(version, size, {}, 1);
        ADD_FAILURE() << "no time-out";
    } catch (const ksb::datasnap::ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10060);
        EXPECT_TRUE(e.message().contains("sent nothing for 1 seconds")) << e.what();
    }
    try {
        proxy.DownloadFile(version, size, [](qint64, qint64) { return false; });
        ADD_FAILURE() << "not stopped";
    } catch (const ksb::datasnap::ETransportError &e) {
        EXPECT_TRUE(e.message().contains("stopped"));
    }
    EXPECT_EQ(size, -1);
    silent.stop();
    thread.join();
}
