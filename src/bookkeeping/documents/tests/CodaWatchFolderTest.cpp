// The watch folder of statement files: which files count, archives counted without
// change and unpacked whole into the folder, hostile archives left alone, and the ".old"
// mark of an uploaded file.
#include "CodaWatchFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

using namespace ksb::documents;

namespace {

// Exercises the functions that pick, count, unpack and mark statement files, on real files and
// real zip archives in temporary directories. An Entry describes one archive member, and writeZip
// turns a list of them into an archive, so that path tricks and symbolic links can be built in
// code. After the call under test, readFile and listing show what the folder holds, which is
// compared with the exact expected names and bytes.
struct Entry {
    const char *name;
    QByteArray data;
    // When set, data is the target path of a symbolic link instead of the content of a file.
    bool link = false;
};

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from an empty one in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeZip(const QString &path, const std::vector<Entry> &entries)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const Entry &e : entries) {
        // libzip does not copy this buffer, so the entries must stay alive and unchanged until
        // zip_close has written the archive. The caller's list, held by reference, does that.
        zip_source_t *src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t i = zip_file_add(z, e.name, src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << e.name;
        // The upper 16 bits of the external attributes hold the Unix file mode, hence the shift;
        // the link type in that mode is what makes the entry a symbolic link.
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The archive is written to disk here, so a failure to read a source or create the file shows
    // up at this call.
    ASSERT_EQ(zip_close(z), 0);
}

QStringList listing(const QString &folder)
{
    // Directories are listed too, so a "sub" folder left by unpacking would make the comparison
    // fail.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(CodaWatchFolder, WhichFilesAreStatementFiles)
{
    // Extensions match without regard to case. "*" also takes a name without extension, but old,
    // exe, zip, rar and dll stay out, and "old" stays out even when it is the pattern itself. An
    // empty pattern matches nothing.
    const struct {
        const char *file, *par1;
        bool counts;
    } cases[] = {
        {"a.cod", "COD", true}, {"A.COD", "cod", true},  {"a.txt", "COD", false}, {"a.txt", "*", true},
        {"a.OLD", "*", false},  {"a.Exe", "*", false},   {"a.zip", "*", false},   {"a.RAR", "*", false},
        {"a.dll", "*", false},  {"a.old", "old", false}, {"a", "", false},         {"a.cod", "", false},
        {"a", "*", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isStatementFile(QLatin1String(c.file), QLatin1String(c.par1)), c.counts) << c.file << " / " << c.par1;
}

TEST(CodaWatchFolder, RefusesFoldersThatCannotBeWatched)
{
    QTemporaryDir dir;
    QString why;
    // The result is the usable path, and an empty string means refused; the optional second
    // argument receives the reason.
    EXPECT_FALSE(usableWatchFolder(dir.path()).isEmpty());
    EXPECT_TRUE(usableWatchFolder(QString(), &why).isEmpty());
    EXPECT_TRUE(usableWatchFolder(dir.filePath(QStringLiteral("missing")), &why).isEmpty());
    EXPECT_TRUE(why.contains(QLatin1String("bestaat niet")));
    EXPECT_TRUE(usableWatchFolder(QStringLiteral("/")).isEmpty());
    EXPECT_TRUE(usableWatchFolder(QDir::homePath()).isEmpty());
}

TEST(CodaWatchFolder, CountsArchivesWithoutChangeAndUnpacksThemWhole)
{
    QTemporaryDir dir;
    // The entry "sub/" is a bare directory and adds nothing to the count, so the archive is worth
    // 2. The file z.cod.old does not count either, as its last extension is "old".
    writeZip(dir.filePath(QStringLiteral("a.zip")), {{"x.cod", "first\r\n"}, {"sub/", ""}, {"sub/y.cod", "second\n"}});
    writeFile(dir.filePath(QStringLiteral("z.cod.old")), "sent");
    EXPECT_EQ(countWaitingFiles(dir.path(), QStringLiteral("COD")), 2);
    EXPECT_EQ(listing(dir.path()), (QStringList{QStringLiteral("a.zip"), QStringLiteral("z.cod.old")}));

    QStringList log;
    // The result is the number of files taken out, not of archives: one archive gives 2 here.
    EXPECT_EQ(unpackArchives(dir.path(), log), 2);
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(listing(dir.path()), (QStringList{QStringLiteral("x.cod"), QStringLiteral("y.cod"), QStringLiteral("z.cod.old")}));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("x.cod"))), QByteArray("first\r\n"));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("y.cod"))), QByteArray("second\n"));
    EXPECT_EQ(statementFiles(dir.path(), QStringLiteral("COD")), (QStringList{QStringLiteral("x.cod"), QStringLiteral("y.cod")}));
}

TEST(CodaWatchFolder, LeavesHostileArchivesAndOverwritesNothing)
{
    const struct {
        const char *name;
        std::vector<Entry> entries;
        bool unpacked; // true: the archive is unpacked (to free names), else left whole
    } cases[] = {
        {"parent", {{"ok.cod", "a"}, {"../x.cod", "evil"}}, false},
        {"absolute", {{"/etc/x.cod", "evil"}}, false},
        {"drive", {{"C:\\x.cod", "evil"}}, false},
        {"link", {{"x.cod", "/etc/passwd", true}}, false},
        {"too many", {{"1.cod", "a"}, {"2.cod", "b"}, {"3.cod", "c"}}, false},
        {"too big", {{"big.cod", QByteArray(200, 'x')}}, false},
        {"name present", {{"x.cod", "new"}}, true},
    };
    // At most 2 entries and 100 bytes: "too many" has 3 entries and "too big" has 200 bytes, while
    // the other cases stay below both limits and are judged on their names or type.
    const ArchiveCaps caps{2, 100};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir outer;
        // The watch folder sits one level down, so that "../x.cod" would land in the outer
        // directory, where the listing below would show it.
        const QString folder = outer.filePath(QStringLiteral("watch"));
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(QDir(folder).filePath(QStringLiteral("x.cod")), "mine");
        writeZip(QDir(folder).filePath(QStringLiteral("a.zip")), c.entries);
        QStringList log;
        unpackArchives(folder, log, caps);
        // The user's own x.cod must survive in every case, also where the archive holds an entry
        // of the same name.
        EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("x.cod"))), QByteArray("mine"));
        EXPECT_EQ(listing(outer.path()), QStringList{QStringLiteral("watch")});
        if (c.unpacked) {
            EXPECT_EQ(listing(folder), (QStringList{QStringLiteral("x (2).cod"), QStringLiteral("x.cod")}));
            EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("x (2).cod"))), QByteArray("new"));
        } else {
            // A refused archive is left whole: in the "parent" case the harmless ok.cod must not
            // appear either.
            EXPECT_EQ(listing(folder), (QStringList{QStringLiteral("a.zip"), QStringLiteral("x.cod")}));
            ASSERT_EQ(log.size(), 1);
            EXPECT_TRUE(log[0].contains(QLatin1String("a.zip")));
        }
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/x.cod")));
}

TEST(CodaWatchFolder, MarksAnUploadedFileOldWithoutLosingAnything)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("x.cod")), "new");
    writeFile(dir.filePath(QStringLiteral("x.old")), "earlier");
    const QString marked = markUploaded(dir.filePath(QStringLiteral("x.cod")));
    // The name x.old is taken, so the number goes before the extension and the earlier file keeps
    // its name and content.
    EXPECT_EQ(QFileInfo(marked).fileName(), QStringLiteral("x (2).old"));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("x.old"))), QByteArray("earlier"));
    EXPECT_EQ(readFile(marked), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.cod"))));
}

} // namespace
