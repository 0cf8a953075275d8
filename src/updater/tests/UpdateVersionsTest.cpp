// Versions, version files, settings and where downloaded files go.
#include "UpdateVersions.h"
#include "TestFiles.h"

#include "Exceptions.h"
#include "Marshal.h"
#include "TextFile.h"
#include "UPDATE500Objects.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ksb::updater;

namespace {

// Creates the file or replaces its content; the folder must already exist.
void touch(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}


// Makes the three folders inside dir, which must outlive the use of the returned paths. The paths
// end in a slash, as the updater's functions append names to them.
TUpdaterFolders foldersIn(const QTemporaryDir &dir)
{
    TUpdaterFolders f { dir.path() + "/prog/", dir.path() + "/docs/Quarnel5/Par/",
        dir.path() + "/dl/" };
    QDir().mkpath(f.program);
    QDir().mkpath(f.settings);
    QDir().mkpath(f.downloads);
    return f;
}

} // namespace

// The first part that differs decides, so server build 69 with client 0 is newer than 68 with
// client 1. The rows with 1000 rule out a comparison of the padded text, in which 1000 would sort
// before 999.
TEST(VersionKey, OrdersBuildsPartByPart)
{
    struct Row {
        const char *name;
        TVersionKey local, server;
        bool newer;
    } rows[] = {
        { "client build lower, server build higher", versionKey(5, 0, 68, 1),
            versionKey(5, 0, 69, 0), true },
        { "equal builds", versionKey(5, 0, 68, 1), versionKey(5, 0, 68, 1), false },
        { "older server build", versionKey(5, 1, 0, 0), versionKey(5, 0, 99, 99), false },
        { "server number of 1000", versionKey(5, 0, 999, 0), versionKey(5, 0, 1000, 0), true },
        { "1000 does not outweigh a higher module", versionKey(5, 1, 0, 0),
            versionKey(5, 0, 1000, 0), false },
        { "client 1000 after 999", versionKey(5, 0, 68, 999), versionKey(5, 0, 68, 1000), true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.server > r.local, r.newer);
    }
    // Each part is padded to three digits: 005, 000, 068 and 001.
    EXPECT_EQ(versionKeyText(versionKey(5, 0, 68, 1)), QStringLiteral("005000068001"));
}

TEST(QVVersion, TravelsWithItsClassAndFieldsInOrder)
{
    TQVVersion v;
    EXPECT_FALSE(v.Actief); // the updater sends its records without Initialiseer
    v.OSversion = "Win64";
    v.App = "KSB";
    v.QVVersie = 5;
    v.ServerVersie = 69;
    v.InterneVersie = 3;
    v.ClientVersie = 2;
    v.IsBeta = true;
    // The whole text is compared, so the order of the fields counts, and fields that were not set
    // are sent too, as 0 or an empty string.
    EXPECT_EQ(QString::fromUtf8(ksb::datasnap::toJson(v)),
        QStringLiteral(
            R"({"type":"UPDATE500Objects.TQVVersion","id":1,"fields":{"OSversion":"Win64","App":"KSB",)"
            R"("QVVersie":5,"AppVersie":0,"ServerVersie":69,"InterneVersie":3,"ClientVersie":2,)"
            R"("FileNames":"","IsBeta":true,"Actief":false}})"));
    // The text has all five numbers, with the internal 3 before the client 2. The folder leaves
    // the internal number out and ends in 69 and 2.
    EXPECT_EQ(v.ToString(), QStringLiteral("5.0.69.3.2 Beta"));
    EXPECT_EQ(v.ToFolder(), QStringLiteral("Win64\\KSB\\5\\0\\69\\2"));
    // Sets the record back to zeros, drops the beta mark and turns Actief on, so calling it after
    // filling a record loses the numbers.
    v.Initialiseer();
    EXPECT_TRUE(v.Actief);
    EXPECT_EQ(v.ToString(), QStringLiteral("0.0.0.0.0"));
}

TEST(LocalVersion, ProgramWithoutVersionFileGetsZeros)
{
    QTemporaryDir dir;
    const QString prog = dir.path() + "/";
    touch(prog + "KSB");
    // Reading has a side effect here: a program without a version file gets one filled with zeros.
    const TLocalVersion v = readLocalVersion(prog, *findUpdateModule("KSB"));
    EXPECT_TRUE(v.present);
    EXPECT_TRUE(v.readable);
    EXPECT_EQ(v.text(), QStringLiteral("0.0.0.0"));
    // With no program name known for the first line, the version file's own name is written there.
    EXPECT_EQ(contentOf(prog + "KSB.Versie"), QByteArray("KSB.Versie\r\n0\r\n0\r\n0\r\n0\r\n"));
    // Zeros make the server's first real build count as newer, so such a program is offered an
    // update.
    EXPECT_TRUE(versionKey(5, 0, 0, 0) > v.key());
}

TEST(LocalVersion, PresenceFollowsTheModulesProgramFile)
{
    QTemporaryDir dir;
    const QString prog = dir.path() + "/";
    // The module is called ADM but its program is QV5ADMIN, so a file with the module's name
    // proves nothing.
    touch(prog + "ADM"); // not the admin module's program
    EXPECT_FALSE(readLocalVersion(prog, *findUpdateModule("ADM")).present);
    touch(prog + "QV5ADMIN");
    EXPECT_TRUE(readLocalVersion(prog, *findUpdateModule("ADM")).present);
    EXPECT_FALSE(readLocalVersion(prog, *findUpdateModule("POS")).present);
}

TEST(LocalVersion, ReadsTheFourNumbersAndReportsAnUnreadableFile)
{
    QTemporaryDir dir;
    const QString prog = dir.path() + "/";
    // Only the version file is written, no COM.EXE, and the module still counts as present further
    // down.
    ASSERT_TRUE(
        ksb::rtl::writeTextFileLines(prog + "COM.Versie", { "COM.EXE", "5", "2", "68", "11" }));
    TLocalVersion v = readLocalVersion(prog, *findUpdateModule("COM"));
    EXPECT_TRUE(v.readable);
    EXPECT_EQ(v.text(), QStringLiteral("5.2.68.11"));

    ASSERT_TRUE(
        ksb::rtl::writeTextFileLines(prog + "COM.Versie", { "COM.EXE", "5", "twee", "68", "11" }));
    v = readLocalVersion(prog, *findUpdateModule("COM"));
    EXPECT_TRUE(v.present);
    EXPECT_FALSE(v.readable);
    // The message quotes the text that is not a number, so the user can find it in the file.
    EXPECT_TRUE(v.error.contains("twee")) << v.error.toStdString();

    // Two lines instead of five: missing numbers make the file unreadable and are not taken as
    // zero.
    ASSERT_TRUE(ksb::rtl::writeTextFileLines(prog + "COM.Versie", { "COM.EXE", "5" }));
    EXPECT_FALSE(readLocalVersion(prog, *findUpdateModule("COM")).readable);
}

TEST(LocalVersion, RewriteReplacesTheExistingFileWhateverItsCase)
{
    QTemporaryDir dir;
    const QString prog = dir.path() + "/";
    ASSERT_TRUE(
        ksb::rtl::writeTextFileLines(prog + "KSB.Versie", { "KSB.Versie", "0", "0", "0", "0" }));
    // The name is given in lower case on purpose. Where case matters in file names, a plain write
    // would leave ksb.Versie beside KSB.Versie, and the old numbers could be read again.
    ASSERT_TRUE(writeVersionFile(prog, "KSB", "ksb", 5, 0, 69, 2));
    // One file, still under its old spelling.
    EXPECT_EQ(QDir(prog).entryList(QDir::Files), QStringList { "KSB.Versie" });
    EXPECT_EQ(contentOf(prog + "KSB.Versie"), QByteArray("KSB\r\n5\r\n0\r\n69\r\n2\r\n"));
    EXPECT_EQ(readLocalVersion(prog, *findUpdateModule("KSB")).text(), QStringLiteral("5.0.69.2"));
}

TEST(UpdaterSettings, DefaultsThenWhatWasWritten)
{
    QTemporaryDir dir;
    // This folder does not exist yet: reading must give the defaults without it, and writing must
    // create it.
    const QString par = dir.path() + "/Quarnel5/Par/";
    TUpdaterSettings s = readUpdaterSettings(par);
    EXPECT_EQ(s.OSVersion, QStringLiteral("Win64"));
    EXPECT_EQ(s.HostName, QStringLiteral("localhost"));
    EXPECT_EQ(s.Port, 8002);
    EXPECT_EQ(s.Protocol, QStringLiteral("tcp/ip"));
    EXPECT_EQ(s.UpdateKey, QString::fromLatin1(kDefaultUpdateKey));

    s.OSVersion = "MACARM64";
    s.HostName = "updates.example";
    s.Port = 8003;
    s.Protocol = "https";
    writeUpdaterSettings(par, s);
    const QByteArray ini = contentOf(par + "qv5updates.ini");
    // The section, the order of the keys and the CR LF line ends are all fixed by this check.
    EXPECT_TRUE(ini.contains("[Main]\r\nOSVersion=MACARM64\r\nHostName=updates.example\r\nPort="
                             "8003\r\nProtocol=https\r\n"))
        << ini.toStdString();
    EXPECT_FALSE(ini.contains("UpdateKey")); // the key is read, never written

    const TUpdaterSettings back = readUpdaterSettings(par);
    EXPECT_EQ(back.OSVersion, s.OSVersion);
    EXPECT_EQ(back.HostName, s.HostName);
    EXPECT_EQ(back.Port, s.Port);
    EXPECT_EQ(back.Protocol, s.Protocol);
}

TEST(UpdaterSettings, UnwritableFolderRaises)
{
    QTemporaryDir dir;
    // A file in the way makes the write fail for each user, also for one whose rights would get
    // past a read-only folder.
    touch(dir.path() + "/Par"); // a file where the folder should be
    EXPECT_THROW(writeUpdaterSettings(dir.path() + "/Par/", TUpdaterSettings {}),
        ksb::rtl::EIniFileException);
}

TEST(UpdatePassword, TwelveDigitsPerDayAndKey)
{
    // A fixed day keeps the outcome independent of the date on which the test runs.
    const QDate day(2026, 12, 17);
    const QString p = updatePassword("sleutel", day);
    EXPECT_EQ(p.size(), 12);
    EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }));
    // The same key and day must give the same password, as it can then be worked out again without
    // being sent along; another day or another key must change it.
    EXPECT_EQ(updatePassword("sleutel", day), p);
    EXPECT_NE(updatePassword("sleutel", day.addDays(1)), p);
    EXPECT_NE(updatePassword("andere", day), p);
}

TEST(FilePlacement, NamesArePlacedOnlyInTheirFolders)
{
    QTemporaryDir dir;
    const TUpdaterFolders f = foldersIn(dir);
    // In lower case, to show that an installed file keeps its spelling when it is replaced.
    touch(f.program + "ksb");
    // The request is the whole name in capitals, without a known letter behind the semicolon. The
    // target uses only the part after the last slash or backslash: "sub\deel.par;P" asks for
    // SUB\DEEL.PAR but lands as DEEL.PAR in the settings folder. P means settings, D downloads and
    // no letter the program folder; an unknown letter such as X stays in the file name.
    struct Row {
        const char *line;
        QString request, target; // empty target: refused
    } rows[] = {
        { "prog.dll", "PROG.DLL", f.program + "PROG.DLL" },
        { "ksb", "KSB", f.program + "ksb" }, // replaces the installed program whatever its case
        { "lijst.par;p", "LIJST.PAR", f.settings + "LIJST.PAR" },
        { "handleiding.pdf;D", "HANDLEIDING.PDF", f.downloads + "HANDLEIDING.PDF" },
        { "sub\\deel.par;P", "SUB\\DEEL.PAR", f.settings + "DEEL.PAR" },
        { "../../etc/passwd", "../../ETC/PASSWD", f.program + "PASSWD" },
        { "C:\\Windows\\evil.dll", "C:\\WINDOWS\\EVIL.DLL", f.program + "EVIL.DLL" },
        { "extra.dat;X", "EXTRA.DAT", f.program + "EXTRA.DAT;X" },
        { "qv5updates.ini;P", "QV5UPDATES.INI", "" },
        { "..;P", "..", "" },
        { "map/;D", "MAP/", "" },
        { ";P", "", "" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        // Four rows are refused: the updater's own settings file, "..", a path that ends in a
        // slash and an empty name. None of them leaves a usable file name to write.
        const TFilePlacement p = placeFileLine(r.line, f);
        EXPECT_EQ(p.targetPath, r.target);
        EXPECT_EQ(p.ok(), !r.target.isEmpty());
        // The requested name has a meaning only for an accepted line, so it is not compared for
        // refused ones.
        if (p.ok()) {
            EXPECT_EQ(p.requestName, r.request);
        }
    }
    // Empty lines, also the one after the last line end, are dropped; the ";P" stays, as
    // placeFileLine() needs it.
    EXPECT_EQ(fileLines("A.EXE\r\n\r\nB.PAR;P\r\n"), (QStringList { "A.EXE", "B.PAR;P" }));
}
