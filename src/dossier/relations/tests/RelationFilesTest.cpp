// Files of a relation and the dossier's images moved to and from the stand-in: sizes
// around the transfer block, a refused size mismatch, extensions and names from the
// server that must stay inside the temp folder, scripts saved but never started, and
// pictures by their extension.
#include "DOSFileTransfers.h"
#include "RelationsFixture.h"

#include "Answers.h"
#include "ClientVar.h"
#include "DSConnection.h"
#include "DosServerMethods.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "StandinServer.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

using namespace DOSFileTransfers;
using ksb::ui::Presenter;

namespace {

// Records the full file name, since these tests also check which number a temp copy was given.
// Only files opened during the object's life are seen, so it is created before the first
// OpenAdrFile whose opening matters.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    // The folder is dropped because the temporary directory differs from run to run, while the
    // name in it can be predicted.
    void open(const QUrl &url) { opened << QFileInfo(url.toLocalFile()).fileName(); }
};

// These tests call the transfer functions directly, without a window. A result is judged from
// three sides: storedFiles() for the server, tempFiles() for the local copies and shown() for the
// messages to the user.
class RelationFiles : public RelationsFixture {
protected:
    void openDossier() override
    {
        RelationsFixture::openDossier();
        // Set after the base has opened the dossier, so this value is the one the test runs with.
        // It lies one level below tmp, which lets a test notice a file that climbed out, and its
        // closing slash is needed where a name is joined to it directly.
        ClientVar::TempFolder = tmp.path() + QStringLiteral("/Temp/");
        QDir().mkpath(ClientVar::TempFolder);
    }
    void TearDown() override
    {
        // The Presenter is shared by all tests in the process, so it is reset here and no message
        // or answer carries over into the next one.
        Presenter::instance().reset();
        RelationsFixture::TearDown();
    }
    // A borrowed pointer: dm keeps ownership, so it may not be used after dm is gone.
    ksb::datasnap::TDSConnection *connection() { return dm->FDSconnection.get(); }
    // The name may contain a folder, as in "Temp/_tmp00000.txt", but that folder must already
    // exist because opening a file does not create it.
    QString local(const QString &name, const QByteArray &content)
    {
        const QString path = tmp.path() + QStringLiteral("/") + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // name -> size of the files in the temp folder.
    QStringList tempFiles()
    {
        QStringList out;
        // Sorted by name, so the list can be compared as a whole; a copy of 1024 bytes reads
        // "_tmp00001.txt:1024".
        for (const QFileInfo &i : QDir(ClientVar::TempFolder).entryInfoList(QDir::Files, QDir::Name))
            out << QStringLiteral("%1:%2").arg(i.fileName()).arg(i.size());
        return out;
    }
    QStringList shown()
    {
        QStringList texts;
        // Taking the history also empties it. Each call therefore returns only the messages since
        // the previous one, and an expected list covers exactly the steps in between.
        for (const auto &s : Presenter::instance().takeHistory())
            texts << s.text.section(u'\n', 0, 0); // the message without the server's texts
        return texts;
    }
    QStringList storedFiles()
    {
        return column(QStringLiteral("SELECT volgnr || ':' || oms || ':' || ext || ':' || length(content) FROM dosadrfiles "
                                     "WHERE dossierid = 1 AND kl = 'L' AND klnr = '000002/000' ORDER BY volgnr"));
    }
    const QString L = QStringLiteral("L"), two = QStringLiteral("000002/000");
};

TEST_F(RelationFiles, UploadOpenAndDeleteAroundTheTransferBlock)
{
    OpenedFiles desktop;
    // The files get the numbers 1, 2 and 3 in this order, which the calls below rely on. The last
    // one goes into category 1 and the others into 0, so more than one category is accepted.
    for (int size : {0, 1024, 2048})
        UploadAdrFile(L, two, local(QStringLiteral("f%1.txt").arg(size), QByteArray(size, 'x')), size == 2048 ? 1 : 0,
                      connection());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(storedFiles(), (QStringList{"1:f0.txt:.txt:0", "2:f1024.txt:.txt:1024", "3:f2048.txt:.txt:2048"}));

    // An empty file gives no copy and no message; the others are read whole, each under a
    // new name, skipping one left from earlier.
    local(QStringLiteral("Temp/_tmp00000.txt"), "ouder");
    // Number 1 is empty and uses up no name. Number 2 finds _tmp00000.txt taken by the five bytes
    // of "ouder" and becomes _tmp00001.txt; number 3 becomes _tmp00002.txt. The older file keeps
    // its size.
    for (int nr : {1, 2, 3})
        OpenAdrFile(L, two, nr, connection());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(tempFiles(), (QStringList{"_tmp00000.txt:5", "_tmp00001.txt:1024", "_tmp00002.txt:2048"}));
    EXPECT_EQ(desktop.opened, (QStringList{"_tmp00001.txt", "_tmp00002.txt"}));

    DeleteAdrFile(L, two, 2, connection());
    EXPECT_EQ(storedFiles().size(), 2);
    // Deleting does not renumber: 1 and 3 remain and 2 stays free. Opening it and deleting it
    // again both fail, and the two messages below come in that order.
    OpenAdrFile(L, two, 2, connection());
    DeleteAdrFile(L, two, 2, connection());
    EXPECT_EQ(shown(), (QStringList{"FOUT : Kon bestand niet opslaan.", "FOUT : Kon de link niet verwijderen."}));

    // A size that does not match the content, an unknown category: refused.
    QByteArray bytes(10, 'y');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TDOSServerMethodsClient proxy(connection(), false);
    // The content is 10 bytes but 11 are announced. The server method is called directly because
    // UploadAdrFile takes only a path and leaves no way to pass a wrong size.
    EXPECT_FALSE(proxy.D_ADR_UploadFile(L, two, 0, 11, &buffer, QStringLiteral(".txt"), QStringLiteral("x.txt"))->IsSuccess);
    UploadAdrFile(L, two, local(QStringLiteral("cat.txt"), "z"), 77, connection());
    // One message for two refusals: the direct call above only returns its failure, while
    // UploadAdrFile also tells the user.
    EXPECT_EQ(shown(), QStringList{"FOUT : Uploaden bestand."});
    EXPECT_EQ(storedFiles().size(), 2);
}

TEST_F(RelationFiles, ServerExtensionsStayInTheTempFolderAndScriptsDoNotRun)
{
    // The rows go straight into the database so that the extensions can hold a relative path
    // upwards and an absolute path.
    sql(QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) VALUES "
                       "(1, 'L', '000002/000', 7, 0, 'a', '../../buiten.txt', x'41'), "
                       "(1, 'L', '000002/000', 8, 0, 'b', '/etc/x.txt', x'42'), "
                       "(1, 'L', '000002/000', 9, 0, 'c', '.sh', x'23212f62696e2f73680a')"));
    OpenedFiles desktop;
    for (int nr : {7, 8, 9})
        OpenAdrFile(L, two, nr, connection());
    const QStringList files = tempFiles();
    // Each extension counts from 00000; every copy is a file directly in the temp folder.
    ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("_tmp00000.sh:10"))) << files.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/buiten.txt")));
    EXPECT_EQ(desktop.opened.size(), 2) << "the two text files";
    EXPECT_FALSE(desktop.opened.contains(QStringLiteral("_tmp00000.sh"))) << "a script is saved, never started";
    EXPECT_FALSE(QFileInfo(ClientVar::TempFolder + QStringLiteral("_tmp00000.sh")).isExecutable());
}

class LyingServer : public RelationFiles {
protected:
    void prepareServer() override
    {
        // The answer announces 2049 bytes and delivers 2048, yet reports success. Only comparing
        // the two sizes can reveal the difference, and the extension is an ordinary one so that it
        // cannot be the reason for a refusal.
        server->addHandler(QStringLiteral("D_ADR_DownloadFile"), [](ksb::standin::Call &c) {
            c.setInt(c.ordinalOf("pSize"), 2049);
            c.setBytes(c.ordinalOf("pFileStream"), QByteArray(2048, 'x'));
            c.setString(c.ordinalOf("pExt"), QStringLiteral(".pdf"));
            c.setRecord(c.resultOrdinal(), *ksb::standin::okResult());
        });
    }
};

TEST_F(LyingServer, AReceivedSizeOtherThanAnnouncedSavesNothing)
{
    // No file has to exist under number 1, because the handler above answers without looking at
    // the database.
    OpenAdrFile(L, two, 1, connection());
    EXPECT_EQ(shown(), QStringList{"Error downloading file..."});
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(RelationFiles, ImagesByTheirExtension)
{
    // The demo dossier has images of its own; only this test's names are looked at.
    QImage red(40, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    red.fill(Qt::red);
    // The capitals are deliberate: the picture is still stored with type 0, so the case of the
    // extension does not matter.
    const QString jpg = tmp.path() + QStringLiteral("/logo.JPG");
    const QString png = tmp.path() + QStringLiteral("/logo.png");
    const QString gif = tmp.path() + QStringLiteral("/logo.gif");
    ASSERT_TRUE(red.save(jpg, "JPG"));
    ASSERT_TRUE(red.scaled(30, 30).save(png, "PNG"));
    // The content is PNG under a .gif name, as Qt reads GIF but does not write it. The upload is
    // refused although the content is of an accepted kind, so the name decides.
    ASSERT_TRUE(red.save(gif, "PNG"));

    UploadBMP(QStringLiteral("logo"), 0, connection(), jpg, true);
    UploadBMP(QStringLiteral("gif"), 0, connection(), gif, true);
    EXPECT_EQ(column(QStringLiteral("SELECT naam || ':' || btype || ':' || bwidth || 'x' || bheight FROM dosbmp WHERE "
                                    "dossierid = 1 AND naam IN ('logo', 'gif') ORDER BY volgnr")),
              QStringList{"logo:0:40x20"});
    UploadBMP(QStringLiteral("logo"), 0, connection(), jpg, true);
    // The list covers every upload so far, so the refused .gif produced no message; the single one
    // belongs to the second "logo".
    EXPECT_EQ(shown(), QStringList{"FOUT : Uploaden afbeelding."}) << "a name in use is not added twice";

    // With false as last argument the existing picture is replaced: the same name goes from type 0
    // and 40x20 to type 1 and 30x30, and there is still one row.
    UploadBMP(QStringLiteral("logo"), 0, connection(), png, false);
    EXPECT_EQ(column(QStringLiteral("SELECT naam || ':' || btype || ':' || bwidth || 'x' || bheight FROM dosbmp WHERE "
                                    "dossierid = 1 AND naam IN ('logo', 'gif')")),
              QStringList{"logo:1:30x30"});
    const QString copy = DownloadBMP(QStringLiteral("logo"), 1, connection());
    // The name is built from the picture's name and the extension for type 1. filePath() adds no
    // second slash after the one TempFolder ends in.
    EXPECT_EQ(copy, QDir(ClientVar::TempFolder).filePath(QStringLiteral("logo.png")));
    QFile original(png), fetched(copy);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), original.readAll());

    // A hostile name stays one file inside the temp folder; a missing image is reported.
    sql(QStringLiteral("INSERT INTO dosbmpcontent (dossierid, naam, soort, content) VALUES (1, '../../buiten', 0, x'41')"));
    const QString hostile = DownloadBMP(QStringLiteral("../../buiten"), 7, connection());
    // Because TempFolder ends in a slash, absolutePath() gives the folder itself and not its
    // parent, so both sides name the same folder.
    EXPECT_EQ(QFileInfo(hostile).absolutePath(), QFileInfo(ClientVar::TempFolder).absolutePath());
    EXPECT_TRUE(DownloadBMP(QStringLiteral("bestaat-niet"), 0, connection()).isEmpty());
    // Only the missing picture gives a message; its caller also receives an empty path. The
    // download with the odd name succeeded quietly.
    EXPECT_EQ(shown(), QStringList{"FOUT : downloaden afbeelding."});
}

} // namespace

#include "RelationFilesTest.moc"
