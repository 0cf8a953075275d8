// The stand-in's update server: its demo catalogue, what it refuses, whom it serves, and
// the updater's download of a build from it.
#include "UpdateServer.h"

#include "DownloadThread.h"
#include "Marshal.h"
#include "MemTable.h"
#include "TextFile.h"
#include "TFDJSONDataSets.h"
#include "UPDATE500Objects.h"
#include "UpdateServerMethods.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ksb::standin;

namespace {

// The parts after the module code go in the order qv, app, server, client, so version("KSB", 5, 0,
// 69, 0) asks for 5.0.69.0. The platform is fixed to Win64; a test that needs another one changes
// OSversion on the result.
TQVVersion version(
    const QString &app, int qv = 0, int av = 0, int sv = 0, int cv = 0, const QString &file = {})
{
    TQVVersion v;
    v.OSversion = "Win64";
    v.App = app;
    v.QVVersie = qv;
    v.AppVersie = av;
    v.ServerVersie = sv;
    v.ClientVersie = cv;
    v.FileNames = file;
    return v;
}

// A file that can't be opened yields the text "<missing>" instead of an empty array, so a failed
// comparison tells a missing file from an empty one.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString basic(const QString &user, const QString &password)
{
    return "Basic " + QString::fromLatin1((user + ":" + password).toUtf8().toBase64());
}

// A fresh catalogue and a running server for each test, so an upload in one test isn't seen by
// another. Tests reach the server in three ways: through its catalogue object, through handle()
// without a network, or over HTTP with the settings filled in here. The folder is declared before
// the server, so the server is destroyed first and its files outlive it.
class UpdateStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        UpdateCatalogue::seedDemo(dir.path() + "/catalogue");
        UpdateServerOptions o;
        o.folder = dir.path() + "/catalogue";
        // Port 0 lets the system pick a free port; the real number is known once the server has
        // started, so settings.Port is read after start().
        o.port = 0;
        o.credentials = { "test-sleutel", "uitgever", "geheim-uitgever" };
        server = std::make_unique<UpdateServer>(o);
        server->start();
        settings.HostName = "127.0.0.1";
        settings.Port = server->port();
        // Must equal the first of the server's credentials: both sides derive the updater's
        // password from this key.
        settings.UpdateKey = "test-sleutel";
    }
    // The password depends on the UTC date as well as the key, so the header is built anew at each
    // call and not kept as a constant.
    QString updaterAuth() const
    {
        return basic("QV5UPDATES",
            ksb::updater::updatePassword("test-sleutel", QDateTime::currentDateTimeUtc().date()));
    }
    // The parameters are pasted into the array as raw JSON: the caller separates them with commas
    // and puts quotes around strings itself.
    UpdateServer::Reply call(const char *method, const QByteArray &params, const QString &auth)
    {
        return server->handle("TServerMethods", method, "{\"_parameters\":[" + params + "]}", auth);
    }

    QTemporaryDir dir;
    std::unique_ptr<UpdateServer> server;
    ksb::updater::TUpdaterSettings settings;
};

} // namespace

TEST_F(UpdateStandin, ListsTheLatestBuildOrAllBuildsOfAModule)
{
    UpdateCatalogue &c = server->catalogue();
    // With the version numbers left at 0, the module and platform are what is asked for; true
    // limits the answer to the latest build.
    auto last = c.versions(version("KSB"), true);
    auto *t = last->GetDataSet("VERSIONS");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->RecordCount(), 1);
    t->First();
    EXPECT_EQ(t->FieldByName("serverversie").AsInteger(), 69);
    EXPECT_EQ(t->FieldByName("interneversie").AsInteger(), 4);
    // One file per line, separated by CR LF. The suffix decides where the updater puts it: ;P goes
    // to the settings folder, ;D to the downloads and no suffix to the program folder, as the
    // download test checks.
    EXPECT_EQ(t->FieldByName("fnames").AsString(),
        QStringLiteral("KSB\r\nKSBRAPPORTEN.PAR;P\r\nKSB-RELEASENOTES-5.0.69.TXT;D"));
    EXPECT_EQ(c.versions(version("KSB"), false)->GetDataSet("VERSIONS")->RecordCount(), 2);
    // A module without builds gives an empty VERSIONS table, not an exception or an absent table.
    EXPECT_EQ(c.versions(version("POS"), true)->GetDataSet("VERSIONS")->RecordCount(), 0);
}

TEST_F(UpdateStandin, ServesOnlyFilesListedInTheirBuild)
{
    UpdateCatalogue &c = server->catalogue();
    // The name is asked in lower case while the build lists KSB, so the lookup must ignore case.
    EXPECT_EQ(c.file(version("KSB", 5, 0, 69, 0, "ksb")), QByteArray("KSB demo build 5.0.69.0\n"));
    EXPECT_EQ(c.file(version("KSB", 5, 0, 69, 0, "KSBRAPPORTEN.PAR")),
        QByteArray("[Rapporten]\r\nVersie=69\r\n"));
    struct Row {
        const char *name;
        TQVVersion asked;
    } rows[] = {
        { "the build's description", version("KSB", 5, 0, 69, 0, "BUILD.INI") },
        { "a file of no build", version("KSB", 5, 0, 69, 0, "QV5ADMIN") },
        { "a path out of the build", version("KSB", 5, 0, 69, 0, "../68/1/KSB") },
        { "an absolute path", version("KSB", 5, 0, 69, 0, "/etc/passwd") },
        { "a build that does not exist", version("KSB", 5, 0, 70, 0, "KSB") },
        { "a negative number", version("KSB", 5, 0, -1, 0, "KSB") },
        { "a module code that is a path", version("../KSB", 5, 0, 69, 0, "KSB") },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(c.file(r.asked), std::runtime_error);
    }
    // Kept out of the table because version() always fills in Win64; a platform that is a path
    // must be refused like the other parts.
    TQVVersion os = version("KSB", 5, 0, 69, 0, "KSB");
    os.OSversion = "..";
    EXPECT_THROW(c.file(os), std::runtime_error);
}

TEST_F(UpdateStandin, AsksTheUpdatersAndThePublisherForTheirCredentials)
{
    TQVVersion ksb = version("KSB");
    const QByteArray asked = ksb::datasnap::toJson(ksb) + ",true";
    // A 401 row has wrong or insufficient credentials. The 400 row has good ones but sends 1 where
    // a boolean is due. Yesterday's password still passes, so an updater isn't turned away around
    // midnight UTC; one of five days ago fails.
    struct Row {
        const char *name;
        const char *method;
        QByteArray params;
        QString auth;
        int status;
    } rows[] = {
        { "no credentials", "GetVersions", asked, "", 401 },
        { "another key", "GetVersions", asked,
            basic("QV5UPDATES",
                ksb::updater::updatePassword("andere", QDateTime::currentDateTimeUtc().date())),
            401 },
        { "yesterday's password", "GetVersions", asked,
            basic("QV5UPDATES",
                ksb::updater::updatePassword(
                    "test-sleutel", QDateTime::currentDateTimeUtc().date().addDays(-1))),
            200 },
        { "an old password", "GetVersions", asked,
            basic("QV5UPDATES",
                ksb::updater::updatePassword(
                    "test-sleutel", QDateTime::currentDateTimeUtc().date().addDays(-5))),
            401 },
        { "the updater", "GetVersions", asked, updaterAuth(), 200 },
        { "a wrong parameter", "GetVersions", ksb::datasnap::toJson(ksb) + ",1", updaterAuth(),
            400 },
        { "an updater may not publish", "UploadFile", ksb::datasnap::toJson(ksb) + ",\"eA==\"",
            updaterAuth(), 401 },
        { "the publisher with a wrong password", "UploadFile",
            ksb::datasnap::toJson(ksb) + ",\"eA==\"", basic("uitgever", "fout"), 401 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(call(r.method, r.params, r.auth).status, r.status);
    }

    // POS has no build in the demo catalogue, so this upload has to create one before the download
    // below can find it.
    TQVVersion build = version("POS", 5, 0, 1, 0, "pos");
    EXPECT_EQ(call("UploadFile",
                  ksb::datasnap::toJson(build) + ",\"" + QByteArray("kassa").toBase64() + "\"",
                  basic("uitgever", "geheim-uitgever"))
                  .status,
        200);
    const UpdateServer::Reply r = call("DownloadFile", ksb::datasnap::toJson(build), updaterAuth());
    EXPECT_EQ(r.status, 200);
    // The result holds the size first and then the content in base64: "kassa" is 5 bytes, hence
    // the 5.
    EXPECT_EQ(r.body, QByteArray("{\"result\":[5,\"") + QByteArray("kassa").toBase64() + "\"]}");
}

TEST_F(UpdateStandin, TheUpdaterDownloadsTheLatestBuildIntoItsFolders)
{
    // The paths end in a slash because file names are appended to them directly.
    const ksb::updater::TUpdaterFolders folders { dir.path() + "/prog/",
        dir.path() + "/docs/Quarnel5/Par/", dir.path() + "/dl/" };
    for (const QString &f : { folders.program, folders.settings, folders.downloads })
        QDir().mkpath(f);
    {
        // The block closes the file, which flushes it, before its permissions change and the
        // updater replaces it.
        QFile program(folders.program + "ksb");
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("oud");
    }
    // The execute bit is set on the old program so that the check after the download can show the
    // new one has it too.
    QFile::setPermissions(folders.program + "ksb",
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(ksb::rtl::writeTextFileLines(
        folders.program + "KSB.Versie", { "KSB", "5", "0", "68", "1" }));

    // As the window does: ask for the latest build, then download it.
    ksb::datasnap::TDSConnection connection;
    // The connection gets its address and credentials here, so this comes before Open(), and the
    // proxy needs the open connection.
    ksb::updater::SetupConnection(connection, settings, ksb::updater::TConnectionUse::Window);
    connection.Open();
    ksb::updater::TServerMethodsClient proxy(connection, false);
    TQVVersion asked = version("KSB");
    auto sets = proxy.GetVersions(asked, true);
    auto *t = sets->GetDataSet("VERSIONS");
    ASSERT_EQ(t->RecordCount(), 1);
    t->First();
    // The internal number sits between the server and client numbers here, an order that differs
    // from version(): for this build 69, 4 and then the client number.
    TDownloadThread thread(settings, folders, "Win64", "KSB",
        t->FieldByName("qvversie").AsInteger(), t->FieldByName("appversie").AsInteger(),
        t->FieldByName("serverversie").AsInteger(), t->FieldByName("interneversie").AsInteger(),
        t->FieldByName("clientversie").AsInteger(), t->FieldByName("fnames").AsString());
    thread.start();
    // The wait, at most 60 seconds, blocks the test's own thread, so the server must be able to
    // answer without it.
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_TRUE(thread.succeeded()) << thread.errorText().toStdString();

    EXPECT_EQ(contentOf(folders.program + "ksb"), QByteArray("KSB demo build 5.0.69.0\n"));
    EXPECT_TRUE(QFile::permissions(folders.program + "ksb") & QFileDevice::ExeOwner);
    // The build lists KSB but the installed file is ksb: the existing name is kept and no second
    // file appears beside it. This check needs a file system that distinguishes case.
    EXPECT_FALSE(QFile::exists(folders.program + "KSB"));
    EXPECT_EQ(contentOf(folders.settings + "KSBRAPPORTEN.PAR"),
        QByteArray("[Rapporten]\r\nVersie=69\r\n"));
    EXPECT_EQ(contentOf(folders.downloads + "KSB-RELEASENOTES-5.0.69.TXT"),
        QByteArray("Nieuw in 5.0.69: demo.\r\n"));
    // The last line went from 1 to 0. It can't be the internal number, which is 4 for this build.
    EXPECT_EQ(
        contentOf(folders.program + "KSB.Versie"), QByteArray("KSB\r\n5\r\n0\r\n69\r\n0\r\n"));
}
