/*
 * Runs the file helpers against real files in temporary folders: path joining, file names made
 * from outside text, lines per user and dossier, streams copied to files or lists, and stored form
 * positions. Tests prepare files with writeAll and look at results with readAll, so line ends and
 * encodings are compared byte for byte. The dossier functions find their folders through
 * setLocalFolders, a setting outside the test objects; the DossierParFiles fixture sets it before
 * each of its tests and empties it afterwards. The other tests pass their folder or path along.
 */
#include "Exceptions.h"
#include "MiscFunctions.h"
#include "SafePath.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one. The tests
// compare the result with non-empty bytes, so a missing file shows up as a failure.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders first, as QFile does not create them. The file is closed when the function
// returns, so its bytes can be read right after. A failed ASSERT leaves just this helper, not the
// calling test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A doubled slash is kept only at the start of a network path and collapses elsewhere. A filled
// root makes the path a network one: "srv\share" gives "//srv/share". A blank root counts as none,
// and blanks are trimmed around a part but not within it, as in "a b.txt".
TEST(JoinPath, LocalAndNetworkPathsWithForwardSlashes)
{
    const struct {
        const char *root, *folder, *file, *expected;
    } cases[] = {
        { "", "C:/data/", "x.txt", "C:/data/x.txt" },
        { "", "C:\\data\\", "x.txt", "C:/data/x.txt" },
        { "", "\\\\srv\\share\\dir", "a.pdf", "//srv/share/dir/a.pdf" },
        { "srv\\share", "\\dir\\", "\\a.pdf", "//srv/share/dir/a.pdf" },
        { "", "data\\\\sub//deeper", "f", "data/sub/deeper/f" },
        { "", "/home/user/Temp/", "a.pdf", "/home/user/Temp/a.pdf" },
        { "", "/home//user/", "/a.pdf", "/home/user/a.pdf" },
        { "", "", "/tmp/a.pdf", "/tmp/a.pdf" },
        { " ", " docs ", " a b.txt ", "docs/a b.txt" },
        { "", "", "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.root) + " | " + c.folder + " | " + c.file);
        EXPECT_EQ(JoinPath(QString::fromUtf8(c.root), QString::fromUtf8(c.folder), QString::fromUtf8(c.file)),
            QString::fromUtf8(c.expected));
    }
}

// Separators and control characters become underscores, while dots stay: "../../etc/passwd" turns
// into one odd but harmless-looking name without a folder step. Names that are empty, blank or
// just "." or ".." name no file of their own, so they become "_".
TEST(SafePath, ComponentsFromOutsideStayInTheirFolder)
{
    const std::pair<const char *, const char *> cases[] = {
        { "Demo BV", "Demo BV" },
        { "../../etc/passwd", ".._.._etc_passwd" },
        { "..", "_" },
        { ".", "_" },
        { "", "_" },
        { "  ", "_" },
        { "a\\b", "a_b" },
        { "x\ny", "x_y" },
        { "Café", "Café" },
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(ksb::misc::safePathComponent(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
    QTemporaryDir dir;
    // A NUL inside a name, and names too long for the file system: each becomes one name
    // a file can be made with, in the folder, keeping a short extension.
    EXPECT_EQ(ksb::misc::safePathComponent(QStringLiteral("a") + QChar(0) + QStringLiteral("b.pdf")), QStringLiteral("a_b.pdf"));
    // The limit of 255 counts bytes of UTF-8, not characters. The accented letter takes 2 bytes,
    // so 300 of them make 600; the emoji takes 4 bytes and two UTF-16 units, so 100 of them make
    // 400 bytes.
    const QString longPdf = QString(300, u'x') + QStringLiteral(".pdf");
    const QString longAccents = QString(300, u'\u00e9') + QStringLiteral(".xml");
    const QString longEmoji = QStringLiteral("\U0001F600").repeated(100);
    for (const QString &name : {longPdf, longAccents, longEmoji}) {
        const QString safe = ksb::misc::safePathComponent(name);
        EXPECT_LE(safe.toUtf8().size(), 255);
        // For the first two names these four units are the extension. For the third they are two
        // whole emoji, which match because the name repeats one character.
        EXPECT_EQ(safe.right(4), name.right(4));
        // Shortening must not cut a surrogate pair in half, which would leave invalid UTF-16.
        EXPECT_TRUE(safe.isValidUtf16());
        QFile made(dir.filePath(safe));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly)) << made.errorString().toStdString();
    }
    EXPECT_TRUE(ksb::misc::isInsideFolder(dir.path(), dir.filePath(QStringLiteral("a/b.txt"))));
    // Steps back out of the folder after entering it, so the path has to be resolved before it is
    // compared.
    EXPECT_FALSE(ksb::misc::isInsideFolder(dir.path(), dir.filePath(QStringLiteral("a/../../b.txt"))));
    // "ab" starts with "a" as text but is a sibling folder. A comparison of prefixes must end at a
    // separator.
    EXPECT_FALSE(ksb::misc::isInsideFolder(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("ab"))));
    // A link inside the folder that points outside does not count as inside.
    QDir().mkpath(dir.filePath(QStringLiteral("in")));
    QFile::link(QDir::tempPath(), dir.filePath(QStringLiteral("in/out")));
    // By its text the path is inside; it only turns out to be outside once the link is followed.
    // The last part, x, is not created here.
    EXPECT_FALSE(ksb::misc::isInsideFolder(dir.filePath(QStringLiteral("in")), dir.filePath(QStringLiteral("in/out/x"))));
}

TEST(SafePath, FindsAFileWhateverItsCase)
{
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("Local.Par")), "x");
    EXPECT_EQ(ksb::misc::findFileNoCase(dir.path(), QStringLiteral("Local.par")), dir.filePath(QStringLiteral("Local.Par")));
    // A slash at the end of the folder must not end up doubled in the result.
    EXPECT_EQ(ksb::misc::findFileNoCase(dir.path() + QLatin1Char('/'), QStringLiteral("LOCAL.PAR")),
        dir.filePath(QStringLiteral("Local.Par")));
    // When nothing matches, the path comes back with the name as it was asked for, so a caller can
    // still use it to create the file.
    EXPECT_EQ(ksb::misc::findFileNoCase(dir.path(), QStringLiteral("KSB.style")), dir.filePath(QStringLiteral("KSB.style")));
}

// The counter has five digits and starts at 0, "_tmp" stands in for an empty prefix, and the
// result is a name without its folder. The test writes the file itself to make the first name
// taken.
TEST(GetUniqueFileName, FirstFreeCounter)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(GetUniqueFileName(folder, QStringLiteral(".pdf"), QString()), QStringLiteral("_tmp00000.pdf"));
    writeAll(folder + QStringLiteral("_tmp00000.pdf"), "x");
    EXPECT_EQ(GetUniqueFileName(folder, QStringLiteral(".pdf"), QString()), QStringLiteral("_tmp00001.pdf"));
    // The prefix is part of the name that must be free, so "doc" starts at 00000 although
    // _tmp00000.pdf exists. An extension without a dot gets one.
    EXPECT_EQ(GetUniqueFileName(dir.path(), QStringLiteral("xml"), QStringLiteral("doc")), QStringLiteral("doc00000.xml"));
    // The slashes in the extension become underscores, after which the missing dot is put in
    // front.
    EXPECT_EQ(GetUniqueFileName(folder, QStringLiteral("/../../x"), QString()), QStringLiteral("_tmp00000._.._.._x"));
}

// Gives each test a fresh program folder and data folder. The first is where the dossier files
// normally go, the second takes over when the first cannot be written.
class DossierParFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with
        // folders that were not created.
        ASSERT_TRUE(program.isValid() && data.isValid());
        ksb::misc::setLocalFolders(program.path(), data.path());
    }
    // Runs before the temporary folders are deleted, so that no later test is left with paths to
    // folders that are gone.
    void TearDown() override { ksb::misc::setLocalFolders(QString(), QString()); }
    QTemporaryDir program;
    QTemporaryDir data;
};

TEST_F(DossierParFiles, WritingLinesKeepsTheOthers)
{
    WriteDossierParLine(QStringLiteral("jan"), QStringLiteral("Demo BV"), 1, QStringLiteral("second"));
    const QString path = program.filePath(QStringLiteral("Dossiers/Demo BV/jan.par"));
    EXPECT_EQ(readAll(path), QByteArray("\r\nsecond\r\n"));
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("jan"), QStringLiteral("Demo BV"), 0), QString());
    // Another case of the user name must reach the same file; otherwise "second" would be missing
    // from the result below.
    WriteDossierParLine(QStringLiteral("JAN"), QStringLiteral("Demo BV"), 0, QStringLiteral("first"));
    EXPECT_EQ(readAll(path), QByteArray("first\r\nsecond\r\n"));
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("jan"), QStringLiteral("Demo BV"), 1), QStringLiteral("second"));
    // A line past the end, an unknown user and an unknown dossier all read as an empty string,
    // without an error.
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("jan"), QStringLiteral("Demo BV"), 5), QString());
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("piet"), QStringLiteral("Demo BV"), 0), QString());
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("jan"), QStringLiteral("Ander"), 0), QString());
}

TEST_F(DossierParFiles, NamesFromOutsideCannotLeaveTheDossiersFolder)
{
    // Both names are cleaned separately: the dossier becomes ".._.." and the user ".._.._evil".
    // The only folder steps left in the path are the ones the function adds itself.
    WriteDossierParLine(QStringLiteral("../../evil"), QStringLiteral("../.."), 0, QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(program.filePath(QStringLiteral("evil.par"))));
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("Dossiers/.._../.._.._evil.par"))));
    // Reading cleans the names in the same way as writing, so the original names find the value
    // again.
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("../../evil"), QStringLiteral("../.."), 0), QStringLiteral("x"));
}

TEST_F(DossierParFiles, AProgramFolderThatCannotBeWrittenSendsThemToTheDataRoot)
{
    // A folder that cannot be written, also for a test run as root: one that is not there.
    const QString locked = program.filePath(QStringLiteral("installed"));
    // Replaces the folders set by the fixture; TearDown still clears them.
    ksb::misc::setLocalFolders(locked, data.path());
    WriteDossierParLine(QStringLiteral("jan"), QStringLiteral("Demo BV"), 0, QStringLiteral("v"));
    EXPECT_EQ(readAll(data.filePath(QStringLiteral("Dossiers/Demo BV/jan.par"))), QByteArray("v\r\n"));
    // Trying the program folder must not create it as a side effect.
    EXPECT_FALSE(QFile::exists(locked));
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("jan"), QStringLiteral("Demo BV"), 0), QStringLiteral("v"));

}

TEST_F(DossierParFiles, AFileUnderTheOtherRootIsStillRead)
{
    // Written earlier while the program folder could not be written.
    writeAll(data.filePath(QStringLiteral("Dossiers/Ander/piet.par")), "eerder\r\n");
    // The program folder is writable here but has no such file. Reading therefore has to look
    // under both roots, not just under the one that would be written to.
    EXPECT_EQ(ReadDossierParLine(QStringLiteral("piet"), QStringLiteral("Ander"), 0), QStringLiteral("eerder"));
}

TEST(Scramble, RoundTripsAndRefusesNonDigits)
{
    const QString texts[] = { QStringLiteral("ftpgebruiker"), QString::fromUtf8("Zoë €5 ‘x’"), QString() };
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QString s = ScrambleText(t);
        // Each character becomes a group of four, including the euro sign and the curly quotes.
        EXPECT_EQ(s.size(), t.size() * 4);
        EXPECT_EQ(UnscrambleText(s), t);
    }
    // Groups that are no digits, or whose number is out of range like 0999, yield nothing. In
    // "1065x" the group 1065 gives A, which has character code 65. A character that cannot be
    // scrambled, such as U+4E2D, gives an empty result.
    EXPECT_EQ(UnscrambleText(QStringLiteral("abcdefgh")), QString());
    EXPECT_EQ(UnscrambleText(QStringLiteral("1065x")), QStringLiteral("A")); // a last lone character is no group
    EXPECT_EQ(UnscrambleText(QStringLiteral("0999")), QString());
    EXPECT_EQ(ScrambleText(QString(QChar(0x4E2D))), QString());
}

// A device that hands out at most a few bytes per read, as a network stream may.
class TrickleDevice : public QIODevice {
public:
    explicit TrickleDevice(QByteArray data)
        : m_data(std::move(data))
    {
        // Opened here, so a test can pass the device on at once.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The base class adds what it has already buffered, which m_pos has moved past and the first
    // term no longer counts.
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    // Hands out the smallest of what is asked, 7 bytes and what is left, so it never reads past
    // m_data. At the end it returns 0.
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>({ max, 7, m_data.size() - m_pos });
        memcpy(out, m_data.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

TEST(StreamToFile, ReadsTheWholeAnnouncedSize)
{
    QTemporaryDir dir;
    const QByteArray payload(5000, 'k');
    // 5000 bytes at 7 per read take 715 reads, the last one of 2 bytes. A copy that took one short
    // read for the end would stop far too early.
    TrickleDevice source(payload);
    // Neither sub nor deeper exists yet, so StreamToFile has to create both.
    const QString path = dir.filePath(QStringLiteral("sub/deeper/report.pdf"));
    EXPECT_TRUE(StreamToFile(payload.size(), &source, path));
    EXPECT_EQ(readAll(path), payload);

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An announced size of 0 is a success, not a failed read.
    EXPECT_TRUE(StreamToFile(0, &empty, dir.filePath(QStringLiteral("empty.txt"))));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("empty.txt"))).size(), 0);
}

TEST(StreamToFile, ASizeMismatchRaisesAndWritesNothing)
{
    QTemporaryDir dir;
    // One byte too few and one too many against the announced 10: a longer stream is refused as
    // well, not cut off.
    for (const int delivered : { 9, 11 }) {
        SCOPED_TRACE(delivered);
        QByteArray bytes(delivered, 'x');
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        const QString path = dir.filePath(QStringLiteral("f%1.bin").arg(delivered));
        try {
            StreamToFile(10, &source, path);
            FAIL() << "no exception";
        } catch (const ksb::rtl::Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error loading file..."));
        }
        // Checked after the exception: no partial file may stay behind.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(StreamToStringList, ReadsWindows1252Lines)
{
    QByteArray bytes("caf\xE9\r\ntweede\r\n");
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // The old entry must be gone afterwards, as the list is replaced and not added to. The CR LF
    // at the end of the bytes does not make an extra empty line.
    QStringList list { QStringLiteral("old") };
    EXPECT_TRUE(StreamToStringList(bytes.size(), &source, list));
    EXPECT_EQ(list, (QStringList { QString::fromUtf8("café"), QStringLiteral("tweede") }));

    // The literal is split because c, a and f are hex digits and would be read as part of the last
    // escape. The three bytes are the UTF-8 byte order mark, which switches the reading from
    // Windows-1252 to UTF-8 and is not part of the text.
    QByteArray utf8("\xEF\xBB\xBF" "caf\xC3\xA9");
    QBuffer source2(&utf8);
    source2.open(QIODevice::ReadOnly);
    StreamToStringList(utf8.size(), &source2, list);
    EXPECT_EQ(list, (QStringList { QString::fromUtf8("café") }));

    // A new buffer over the same bytes starts at position 0 again. One byte more is announced than
    // there is, so this must raise.
    QBuffer shortSource(&bytes);
    shortSource.open(QIODevice::ReadOnly);
    EXPECT_THROW(StreamToStringList(bytes.size() + 1, &shortSource, list), ksb::rtl::Exception);
}

// A block runs from its "Controle" line to the next blank line, and a line holding just a space
// counts as blank. The returned lines end in CR alone.
TEST(GetControleTekst, FindsTheBlockOfOneCheck)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ControleBTWA2.txt"));
    writeAll(path,
        "Controle 3 : Het bedrag van het rooster 71 ...\r\n \r\n"
        "Controle 3a : Het bedrag van het rooster 71 moet gelijk zijn aan XX; \r\n\r\n"
        "Controle O : Rooster 54 mag niet meer dan {verschil} EUR verschillen. \r\n"
        "tweede regel {verschil}\r\n\r\n"
        "Controle 4 : Elk rooster mag slechts \xE9\xE9n keer voorkomen.\r\n\r\n\r\n");
    // The difference is filled in with two decimals, 1.5 as 1.50. The placeholder on the second
    // line of the block stays as it is.
    EXPECT_EQ(GetControleTekst(QStringLiteral("O"), path, 1.5),
        QStringLiteral("Controle O : Rooster 54 mag niet meer dan 1.50 EUR verschillen. \r"
                       "tweede regel {verschil}\r"));
    // Blanks around the key are ignored, and the key must match in full: 3 may not return the
    // block of 3a.
    EXPECT_EQ(GetControleTekst(QStringLiteral(" 3 "), path, 0), QStringLiteral("Controle 3 : Het bedrag van het rooster 71 ...\r"));
    EXPECT_EQ(GetControleTekst(QStringLiteral("4"), path, 0),
        QString::fromUtf8("Controle 4 : Elk rooster mag slechts één keer voorkomen.\r"));
    EXPECT_EQ(GetControleTekst(QStringLiteral("Z"), path, 0), QString());
    EXPECT_EQ(GetControleTekst(QStringLiteral("O"), dir.filePath(QStringLiteral("missing.txt")), 0), QString());
}

TEST(FormPosition, StoredAtScaleHundredAndReadWithDefaults)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Sizes are stored as if at scale 100: 1000 * 100 / 125 = 800 and 601 * 100 / 125 = 480.8.
    // Left 15 and top 20 are stored unscaled.
    SaveFormPosition(QStringLiteral("jan_0"), QStringLiteral("DOSSIER"), folder, 15, 20, 1000, 601, 125);
    const QByteArray text = readAll(folder + QStringLiteral("jan_0_Forms.ini"));
    EXPECT_EQ(text, QByteArray("[DOSSIER]\r\nTop=20\r\nLeft=15\r\nWidth=800\r\nHeight=480.8\r\n"));

    // The section is found whatever its case. Values are rounded to whole numbers, 480.8 to 481,
    // and are not scaled back up.
    auto pos = LoadFormPosition(QStringLiteral("jan_0"), QStringLiteral("dossier"), folder);
    EXPECT_TRUE(pos->IsSuccess);
    EXPECT_EQ(pos->Top, 20);
    EXPECT_EQ(pos->Left, 15);
    EXPECT_EQ(pos->Width, 800);
    EXPECT_EQ(pos->Height, 481);

    writeAll(folder + QStringLiteral("piet_1_Forms.ini"), "[LOGIN]\r\nTop=12.5\r\n[POPUP]\r\nWidth=13.5\r\nHeight=x\r\n");
    pos = LoadFormPosition(QStringLiteral("piet_1"), QStringLiteral("LOGIN"), folder);
    EXPECT_TRUE(pos->IsSuccess);
    EXPECT_EQ(pos->Top, 12); // halves to even
    // Left is absent and falls back to 10; width and height fall back to 200. Missing values do
    // not make the load fail.
    EXPECT_EQ(pos->Left, 10);
    EXPECT_EQ(pos->Width, 200);
    EXPECT_EQ(pos->Height, 200);
    pos = LoadFormPosition(QStringLiteral("piet_1"), QStringLiteral("POPUP"), folder);
    // 13.5 goes up to 14 where 12.5 went down to 12, both to the even neighbour. The height "x" is
    // no number and gets the default.
    EXPECT_EQ(pos->Width, 14);
    EXPECT_EQ(pos->Height, 200);
    // Without the section, or without the file, the load reports no success.
    EXPECT_FALSE(LoadFormPosition(QStringLiteral("piet_1"), QStringLiteral("AFSMAIN"), folder)->IsSuccess);
    EXPECT_FALSE(LoadFormPosition(QStringLiteral("nobody"), QStringLiteral("LOGIN"), folder)->IsSuccess);

    // A login name cannot steer the forms file out of its folder.
    SaveFormPosition(QStringLiteral("../x"), QStringLiteral("A"), folder, 1, 1, 1, 1, 100);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral(".._x_Forms.ini")));
}

} // namespace
