// Attachments of booking documents against a tiny in-process server: fetching into the
// dossier's cache (large, empty, cached, refused and damaged streams, hostile names),
// storing a local file and deleting.
#include "QVFileTransfers.h"

#include "ClientVar.h"
#include "DSConnection.h"
#include "Presenter.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

using ksb::datasnap::TDSConnection;
using namespace QVFileTransfers;

namespace {

// The loopback server with the answers of the attachment methods.
class AttachmentServer : public LoopbackServer {
public:
    // The answer of B_DownloadFile: reported size, the bytes, the extension, success.
    void download(qint64 size, const QByteArray &bytes, const std::string &ext, bool ok = true)
    {
        // The four values in the order of the proxy's out parameters, with the result last. The
        // size is passed apart from the bytes so that a test can report a length the stream does
        // not have.
        answers["B_DownloadFile"] = "{\"result\":[" + std::to_string(size) + ",\"" + bytes.toBase64().toStdString() +
                                    "\",\"" + ext + "\"," + result(ok) + "]}";
    }

    // Builds the result record alone. The texts go in unescaped, so they must not contain quotes
    // or backslashes; note that ext comes before intern in the arguments but after it in the JSON.
    static std::string result(bool ok, const std::string &ext = "", const std::string &intern = "")
    {
        return std::string(R"({"type":"BASE500Objects.TResult","id":1,"fields":{"IsSuccess":)") + (ok ? "true" : "false") +
               R"(,"xCrErr":0,"xErr":0,"xWarn":0,"xGood":0,"xRowsAffected":0,"IntMss":")" + intern +
               R"(","ExtMss":")" + ext + R"(","Par1":"","Par2":"","Par3":"","Par4":"","DPar1":0,"DPar2":0,)"
               R"("MethodsFinnished":false}})";
    }

};

// Records what would have been opened with the desktop.
class DesktopSpy : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name, which is why open is a slot and the class needs
    // Q_OBJECT and the moc file at the end.
    DesktopSpy() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DesktopSpy() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;

public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

// GoogleTest makes a new fixture for each test, so folder and server start empty; the download
// folder, the dossier number and the presenter are global and are set and reset here around each
// test.
class FileTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ClientVar::DownloadFolder = m_root.path() + QStringLiteral("/Downloads/");
        ClientVar::DossierID = 41;
        ksb::ui::Presenter::instance().reset();
        ksb::ui::Presenter::instance().setScripted(true);
    }
    void TearDown() override
    {
        ClientVar::DownloadFolder.clear();
        ClientVar::DossierID = 0;
        ksb::ui::Presenter::instance().reset();
    }

    // Texts of the message dialogs shown so far.
    static QStringList messages()
    {
        QStringList out;
        for (const auto &shown : ksb::ui::Presenter::instance().history())
            out << shown.text;
        return out;
    }

    // A file that cannot be opened gives a marker text, so that it is not mistaken for an empty
    // one.
    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Fetches one fixed document; its five values return in the cache name 12_A_AK1_345_2 and in
    // the request body.
    QString fetch(bool refresh = true, bool open = false)
    {
        return GetDocFile(12, QStringLiteral("A"), QStringLiteral("AK1"), 345, 2, &server.connection, refresh, open);
    }

    QTemporaryDir m_root;
    AttachmentServer server;
};

} // namespace

TEST_F(FileTransfer, FetchWritesTheWholeStreamUnderItsCacheName)
{
    // Not a whole number of receive blocks, and far more than one.
    QByteArray large(3 * 1024 * 1024 + 517, Qt::Uninitialized);
    // The pattern repeats every 251 bytes, a length that does not divide a power of two, so blocks
    // of such a size that were lost, swapped or repeated would change the content. For example i =
    // 36 gives 252 % 251 = 1.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 7) % 251);
    server.download(large.size(), large, ".pdf");
    const QString path = fetch();
    // 41 is the dossier set in SetUp and .pdf comes from the answer; the rest of the name is the
    // five arguments joined by underscores.
    EXPECT_EQ(path, m_root.path() + "/Downloads/Dossiers/41/KSB/12_A_AK1_345_2.pdf");
    EXPECT_EQ(contentOf(path), large);
    EXPECT_EQ(server.bodies["B_DownloadFile"], R"({"_parameters":[12,"A","AK1",345,2]})");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FileTransfer, ReportedLengthZeroGivesAnEmptyFile)
{
    server.download(0, QByteArray(), ".xml");
    const QString path = fetch();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile()); // the path returned names a file that exists
    // size() is also 0 for a file that does not exist, which is why isFile is checked first.
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(FileTransfer, FailedFetchesGiveNoPathAndWriteNothing)
{
    // Each row sets its answer when it is called. The refused one is otherwise in order, with four
    // bytes reported and sent, so just the false success flag stops it; the two length rows are
    // one byte off, 4999 of 5000 and 1025 for 1024.
    const struct {
        const char *name;
        std::function<void()> answer;
        const char *message; // nullptr: no message
    } cases[] = {
        {"refused", [&] { server.download(4, "abcd", ".pdf", false); }, nullptr},
        {"shorter than reported", [&] { server.download(5000, QByteArray(4999, 'x'), ".pdf"); }, "Error downloading file..."},
        {"longer than reported", [&] { server.download(1024, QByteArray(1025, 'x'), ".pdf"); }, "Error downloading file..."},
        {"no stream", [&] { server.answers["B_DownloadFile"] = "{\"result\":[10,null,\".pdf\"," + AttachmentServer::result(true) + "]}"; },
         "Error downloading file..."},
        {"short answer", [&] { server.answers["B_DownloadFile"] = "{\"result\":[\"x\"]}"; }, "where more were expected"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ksb::ui::Presenter::instance().reset();
        ksb::ui::Presenter::instance().setScripted(true);
        c.answer();
        EXPECT_EQ(fetch(), QString());
        // No file may stay behind, since a later fetch without refresh would serve it from this
        // path.
        EXPECT_FALSE(QFileInfo::exists(DocFileCachePath(12, "A", "AK1", 345, 2, ".pdf")));
        if (c.message) {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].contains(QLatin1String(c.message))) << messages()[0].toStdString();
        } else {
            EXPECT_TRUE(messages().isEmpty());
        }
    }

    // No server at all: the transport's message, no path.
    TDSConnection nowhere;
    // Nothing is expected to listen on port 1, so the call fails in the transport. Its text is not
    // compared, just that one message was shown.
    nowhere.setHostName(QStringLiteral("127.0.0.1"));
    nowhere.setPort(1);
    ksb::ui::Presenter::instance().reset();
    ksb::ui::Presenter::instance().setScripted(true);
    EXPECT_EQ(GetDocFile(12, "A", "AK1", 345, 2, &nowhere, true, false), QString());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(FileTransfer, CachedCopyIsServedWithoutRefreshAndReplacedWithIt)
{
    server.download(3, "new", ".pdf");
    const QString path = DocFileCachePath(12, "A", "AK1", 345, 2, ".pdf");
    ASSERT_TRUE(QDir().mkpath(DocFileCacheFolder()));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old copy");
    }
    DesktopSpy desktop;
    EXPECT_EQ(fetch(false, true), path);
    EXPECT_EQ(contentOf(path), QByteArray("old copy"));
    // The cache name ends in the extension, which is not among the arguments and comes with the
    // answer.
    EXPECT_EQ(server.calls.size(), 1u); // the server is asked all the same
    EXPECT_EQ(desktop.opened, QStringList{path});

    EXPECT_EQ(fetch(true, false), path);
    // The new text is shorter than the old: writing over it without cutting the file would leave
    // "new copy".
    EXPECT_EQ(contentOf(path), QByteArray("new"));
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(FileTransfer, CopyThatCannotBeRefreshedIsNotServed)
{
    server.download(3, "new", ".pdf");
    // Something at the cache path that cannot be removed as a file.
    const QString path = DocFileCachePath(12, "A", "AK1", 345, 2, ".pdf");
    // mkpath also creates the parents, so the cache path becomes a folder with another inside,
    // which file removal cannot take away.
    ASSERT_TRUE(QDir().mkpath(path + "/held"));
    EXPECT_EQ(fetch(true, false), QString());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QLatin1String("niet vernieuwd"))) << messages()[0].toStdString();
}

TEST_F(FileTransfer, HostileNamesStayInTheCacheAndOnlyDocumentsOpen)
{
    DesktopSpy desktop;
    // The rows put path separators and parent steps in the name or the extension, or use an
    // extension that must not open. Each of them still gives a file in the cache; opens tells
    // whether the desktop gets it.
    const struct {
        const char *dagb;
        const char *ext;
        bool opens;
    } cases[] = {
        {"../../..", ".pdf", true},
        {"AK1", "/../../../evil.pdf", true},
        {"A\\K/1", ".txt", true},
        {"AK1", ".sh", false},
        {"AK1", ".desktop", false},
        {"AK1", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dagb) + " " + c.ext);
        desktop.opened.clear();
        server.download(2, "ok", c.ext);
        const QString path =
            GetDocFile(12, "A", QString::fromLatin1(c.dagb), 345, 2, &server.connection, true, true);
        ASSERT_FALSE(path.isEmpty());
        // Compares the folder itself and not a prefix, so a subfolder fails too. cleanPath takes
        // off a trailing slash, and one is then added on both sides.
        EXPECT_EQ(QFileInfo(path).absolutePath() + "/", QDir::cleanPath(DocFileCacheFolder()) + "/");
        EXPECT_EQ(contentOf(path), QByteArray("ok"));
        EXPECT_EQ(desktop.opened.size(), c.opens ? 1 : 0);
    }
}

TEST_F(FileTransfer, UploadSendsTheWholeFileWithItsLengthExtensionAndName)
{
    const QString local = m_root.path() + "/Factuur 2025.PDF";
    QByteArray bytes(200000, 'p');
    {
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    server.answers["B_UploadFile"] = "{\"result\":[" + AttachmentServer::result(true) + "]}";
    UploadDocFile(12, "V", "VK", 9, local, &server.connection);
    // Parsed and not compared as text, since the 200000 bytes become 266668 characters of base64.
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(server.bodies["B_UploadFile"]));
    const QJsonArray p = doc[QStringLiteral("_parameters")].toArray();
    ASSERT_EQ(p.size(), 8);
    EXPECT_EQ(p[0].toInt(), 12);
    EXPECT_EQ(p[3].toInt(), 9);
    EXPECT_EQ(p[4].toInteger(), bytes.size());
    EXPECT_EQ(QByteArray::fromBase64(p[5].toString().toLatin1()), bytes);
    EXPECT_EQ(p[6].toString(), QStringLiteral(".PDF"));
    EXPECT_EQ(p[7].toString(), QStringLiteral("Factuur 2025.PDF"));
    EXPECT_TRUE(messages().isEmpty());

    // Refused: the server's texts; a file that cannot be read: no call at all.
    server.answers["B_UploadFile"] = "{\"result\":[" + AttachmentServer::result(false, "Te groot", "max 10MB") + "]}";
    UploadDocFile(12, "V", "VK", 9, local, &server.connection);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QLatin1String("FOUT : Uploaden bestand."))) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QLatin1String("Te groot")));
    // Forgets the two uploads so far, so that an empty list shows the unreadable file caused no
    // call.
    server.calls.clear();
    UploadDocFile(12, "V", "VK", 9, m_root.path() + "/missing.pdf", &server.connection);
    EXPECT_TRUE(server.calls.empty());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].contains(QLatin1String("missing.pdf")));
}

TEST_F(FileTransfer, DeleteAsksTheStoredNameThenDeletesAndReportsARefusal)
{
    server.answers["B_DOCF_GetFileName"] = R"({"result":["12_A_AK1_345 02.pdf"]})";
    server.answers["B_DOCF_Delete"] = "{\"result\":[" + AttachmentServer::result(true) + "]}";
    DeleteDocFile(12, "A", "AK1", 345, 2, &server.connection);
    EXPECT_EQ(server.calls, (std::vector<std::string>{"B_DOCF_GetFileName", "B_DOCF_Delete"}));
    // The delete call takes the same five values as the fetch, not the stored name.
    EXPECT_EQ(server.bodies["B_DOCF_Delete"], R"({"_parameters":[12,"A","AK1",345,2]})");
    EXPECT_TRUE(messages().isEmpty());

    server.answers["B_DOCF_Delete"] = "{\"result\":[" + AttachmentServer::result(false, "Geboekt document") + "]}";
    DeleteDocFile(12, "A", "AK1", 345, 2, &server.connection);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QLatin1String("FOUT : Kon de link niet verwijderen.")));

    // A failed call is the caller's to show.
    server.answers["B_DOCF_GetFileName"] = R"({"result":[]})";
    // An empty answer lacks the file name, so reading it raises, and DeleteDocFile lets the
    // exception through, where GetDocFile shows a message and returns an empty path.
    EXPECT_THROW(DeleteDocFile(12, "A", "AK1", 345, 2, &server.connection), ksb::datasnap::EDSError);
}

#include "FileTransferTest.moc"
