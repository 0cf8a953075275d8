/*
 * Pins down how text is decoded and split into lines, and how ini files are read and written. The
 * code page and line splitting tests work on bytes and strings in memory. The ini tests work on
 * files in a temporary folder that goes away with the test. They use readAll and writeAll to check
 * or prepare raw bytes beside IniFile, so that a fault in its reading cannot hide one in its
 * writing.
 */
#include "Exceptions.h"
#include "IniFile.h"
#include "TextFile.h"
#include "Windows1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ksb::rtl;

namespace {

// A file that cannot be opened gives empty bytes, so a comparison with expected content fails
// instead of the helper.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from a function, which GoogleTest allows in void functions; that is why this
// helper returns nothing.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Windows1252, RoundTripsTheCodePage)
{
    // Byte 0x81 has no character in the code page. It is expected to become U+0081, so that it too
    // survives the way back.
    const QByteArray bytes("\x80\x8A\x91\x92\x9F\xE9\xFF\x81", 8);
    const QString text = decodeWindows1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("€Š‘’Ÿéÿ") + QChar(0x81));
    EXPECT_EQ(encodeWindows1252(text), bytes);
    // A character outside the code page becomes one question mark, not one for each of its UTF-8
    // bytes.
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("a\u4E2Db")), QByteArray("a?b"));
}

TEST(Windows1252, LocalFilesReadAsUtf8OrElseWindows1252)
{
    EXPECT_EQ(decodeUtf8OrWindows1252(QByteArray("caf\xC3\xA9")), QString::fromUtf8("café"));
    // The literal is split because the hex escape would otherwise take "abc" as further hex
    // digits. The byte order mark must not reach the text.
    EXPECT_EQ(decodeUtf8OrWindows1252(QByteArray("\xEF\xBB\xBF" "abc")), QStringLiteral("abc"));
    // A lone E9 at the end is not valid UTF-8, so the same word is expected through the fallback.
    EXPECT_EQ(decodeUtf8OrWindows1252(QByteArray("caf\xE9")), QString::fromUtf8("café"));
}

TEST(TextFile, SplitsAtEveryKindOfLineEnd)
{
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\nb\nc\rd")),
        (QStringList { "a", "b", "c", "d" }));
    // A final line end closes its line and opens no new one: two line ends give two lines, the
    // second empty.
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\n\r\n")), (QStringList { "a", "" }));
    EXPECT_TRUE(splitTextLines(QString()).isEmpty());
}

TEST(IniFile, NamesCompareWithoutCaseAndValuesSurviveARoundTrip)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet; the first write has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/test.ini"));
    {
        // The inner block destroys the writer first, so the values read below must come from the
        // file.
        IniFile ini(path);
        ini.WriteString(QStringLiteral("Scale"), QStringLiteral("UserSchaal"), QStringLiteral("125"));
        ini.WriteFloat(QStringLiteral("LOGIN"), QStringLiteral("Width"), 800.5);
        ini.WriteBool(QStringLiteral("LOGIN"), QStringLiteral("Max"), true);
        ini.WriteString(QStringLiteral("login"), QStringLiteral("name"), QString::fromUtf8("Zoë"));
    }
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("scale"), QStringLiteral("userschaal"), 100), 125);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Login"), QStringLiteral("WIDTH"), 0), 800.5);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("LOGIN"), QStringLiteral("max"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("Name"), QString()),
        QString::fromUtf8("Zoë"));
    // "LOGIN" and "login" are one section, which keeps the spelling and the place of its first
    // use.
    EXPECT_EQ(ini.ReadSections(), (QStringList { "Scale", "LOGIN" }));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("login")), (QStringList { "Width", "Max", "name" }));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("LOGIN"), QStringLiteral("missing"), 7), 7);
    // "Zoë" is no number, so the default comes back just as for a missing name.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("LOGIN"), QStringLiteral("name"), 7), 7);
    // The exact bytes matter: a decimal point, 1 for true, UTF-8 text and CR LF line ends.
    EXPECT_EQ(readAll(path), QByteArray("[Scale]\r\nUserSchaal=125\r\n[LOGIN]\r\nWidth=800.5\r\n"
                                        "Max=1\r\nname=Zo\xC3\xAB\r\n"));
}

TEST(IniFile, ReadsWindows1252AndKeepsCommentsOnRewrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.ini"));
    // The sample mixes both line ends, spaces around a name and its value, and an é stored as the
    // single byte E9.
    writeAll(path, QByteArray("; stored by an older version\r\n[Style]\r\n Description = Donker \xE9\r\n"
                              "Index=$10\r\n\r\n[Grid]\nRowHeight=26\n"));
    // With false as second argument changes stay in memory until UpdateFile.
    IniFile ini(path, false);
    EXPECT_EQ(ini.ReadString(QStringLiteral("style"), QStringLiteral("description"), QString()),
        QString::fromUtf8("Donker é"));
    // A dollar sign marks a hexadecimal number: $10 is 16.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Style"), QStringLiteral("Index"), 0), 16);
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("GRID"), QStringLiteral("rowheight")));
    ini.WriteInteger(QStringLiteral("Style"), QStringLiteral("Index"), 3);
    ini.WriteString(QStringLiteral("Style"), QStringLiteral("New"), QStringLiteral("x"));
    ini.EraseSection(QStringLiteral("grid"));
    EXPECT_EQ(readAll(path).left(2), QByteArray("; ")); // nothing written before UpdateFile
    ini.UpdateFile();
    // The rewrite keeps the comment line and the blank line, puts the new name before that blank
    // line, drops the spaces around "=" and turns E9 into UTF-8.
    EXPECT_EQ(readAll(path), QByteArray("; stored by an older version\r\n[Style]\r\n"
                                        "Description=Donker \xC3\xA9\r\nIndex=3\r\nNew=x\r\n\r\n"));
    EXPECT_FALSE(IniFile(path).SectionExists(QStringLiteral("Grid")));
}

TEST(IniFile, AFailedWriteRaises)
{
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so the write cannot succeed, whatever
    // rights the test runs with.
    writeAll(dir.filePath(QStringLiteral("blocker")), "x");
    IniFile ini(dir.filePath(QStringLiteral("blocker/inside.ini")));
    try {
        ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
        FAIL() << "no exception";
    } catch (const EIniFileException &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("inside.ini")));
    }
}

} // namespace
