/*
 * Exercises the text helpers, the conversions of font styles and colours, and the lock-guarded
 * value holder. Most tests hand a literal to one function and compare the whole result, so they
 * fix edge behaviour such as empty input, missing parts and letters outside ASCII. The last test
 * differs: it shares two holders between a writing and a reading thread and relies on the flag
 * being set after the last counter write.
 */
#include "Exceptions.h"
#include "LockedProp.h"
#include "MiscFunctions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(MakeSearchPattern, TypedTextToLikePattern)
{
    // A star or a blank becomes %, an underscore becomes a blank, and one % closes the pattern
    // without doubling one that is already there. Upper-casing touches ASCII letters only, so é
    // stays as it is.
    const struct {
        const char *text;
        bool upper;
        const char *expected;
    } cases[] = {
        { "", false, "%" },
        { "jan*sen", false, "jan%sen%" },
        { "van_dijk", true, "VAN DIJK%" },
        { "de vries", false, "de%vries%" },
        { "peeters*", false, "peeters%" },
        { "o'brien", true, "O'BRIEN%" },
        { "café", true, "CAFé%" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MakeSearchPattern(QString::fromUtf8(c.text), c.upper), QString::fromUtf8(c.expected));
    }
}

TEST(SmallTexts, DigitsIndexUpperFirstAndAttributes)
{
    EXPECT_EQ(DigitsOnly(QStringLiteral("BE 0123.456-749x")), QStringLiteral("0123456749"));
    // Positions count from 1, and -1 means not found.
    EXPECT_EQ(IndexOfChar(QStringLiteral("abc"), QStringLiteral("b")), 2);
    EXPECT_EQ(IndexOfChar(QStringLiteral("abc"), QStringLiteral("x")), -1);
    EXPECT_EQ(IndexOfChar(QString(), QStringLiteral("x")), -1);
    EXPECT_EQ(UpperFirst(QStringLiteral("januari")), QStringLiteral("Januari"));
    EXPECT_EQ(UpperFirst(QString::fromUtf8("één")), QString::fromUtf8("één"));
    EXPECT_EQ(UpperFirst(QString()), QString());
    const QString tag = QStringLiteral("<img src=\"logo.png\" alt=\"x\">");
    EXPECT_EQ(GetAttributeValue(QStringLiteral("src"), tag), QStringLiteral("logo.png"));
    EXPECT_EQ(GetAttributeValue(QStringLiteral("title"), tag), QString());
    // Without a closing quote the value runs to the end of the text.
    EXPECT_EQ(GetAttributeValue(QStringLiteral("a"), QStringLiteral("a=\"open")), QStringLiteral("open"));
}

TEST(RandomCode, LengthAndAlphabet)
{
    const QString code = RandomCode(400);
    EXPECT_EQ(code.size(), 400);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Za-z.!$]*$")).match(code).hasMatch());
    // Two equal draws of forty characters are practically impossible, so a generator that restarts
    // from the same state fails here.
    EXPECT_NE(RandomCode(40), RandomCode(40));
    EXPECT_EQ(RandomCode(0), QString());
}

TEST(Blocks, ExtractAndDelete)
{
    const QStringList lines { "a", "*BELL BEGIN*", "x", "y", "*BELL END*", "b" };
    // The block is appended, so what the target already holds must survive. The markers come out
    // with three stars even though the source lines carry one.
    QStringList target { "keep" };
    ExtractBlock(lines, target, QStringLiteral("BELL"), true);
    EXPECT_EQ(target, (QStringList { "keep", "***BELL BEGIN***", "x", "y", "***BELL END***" }));
    QStringList plain;
    ExtractBlock(lines, plain, QStringLiteral("BELL"), false);
    EXPECT_EQ(plain, (QStringList { "x", "y" }));
    QStringList none;
    ExtractBlock(lines, none, QStringLiteral("MAIL"), true);
    EXPECT_TRUE(none.isEmpty());

    QStringList list = lines;
    DeleteBlock(list, QStringLiteral("BELL"));
    EXPECT_EQ(list, (QStringList { "a", "b" }));
    // An end marker before the begin marker does not form a block, so nothing may be removed.
    QStringList reversed { "*X END*", "m", "*X BEGIN*" };
    DeleteBlock(reversed, QStringLiteral("X"));
    EXPECT_EQ(reversed.size(), 3);
}

TEST(MD5Hex, AsciiDigestInUpperCase)
{
    EXPECT_EQ(MD5Hex(QString(), QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    // The two arguments are joined before hashing: this is the digest of abc.
    EXPECT_EQ(MD5Hex(QStringLiteral("a"), QStringLiteral("bc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // A character outside ASCII is hashed as a question mark, so texts that differ only in such
    // characters share a digest.
    EXPECT_EQ(MD5Hex(QString::fromUtf8("é"), QString()), MD5Hex(QStringLiteral("?"), QString()));
}

TEST(NormalizeName, UpperCaseKeys)
{
    // Runs of blanks collapse into one separator, and é, ü and ñ become their base letter while ä
    // and ë disappear. The separator matters beyond its own character: "A* B" keeps a gap with an
    // underscore but becomes AB with a blank.
    const struct {
        const char *text;
        const char *sep;
        const char *expected;
    } cases[] = {
        { "  Café de  Flore ", "_", "CAFE_DE_FLORE" },
        { "Janssens, Piet", "_", "JANSSENS_PIET" },
        { "Mäes ëlla", " ", "MES LLA" },
        { "Müller-Peña 3.0", "_", "MULLER-PENA_3.0" },
        { "A* B", " ", "AB" },
        { "A* B", "_", "A_B" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeName(QString::fromUtf8(c.text), QString::fromUtf8(c.sep)), QString::fromUtf8(c.expected));
    }
}

TEST(FormatAfpuntCode, DisplayForm)
{
    EXPECT_EQ(FormatAfpuntCode(QStringLiteral("M12345 ")), QStringLiteral("M12345"));
    // Numeric parts lose their leading zeros, while 0000x2 below is not a number and stays whole.
    // A missing part still leaves its point.
    EXPECT_EQ(FormatAfpuntCode(QStringLiteral("K00001A.000012/000345/000006")),
        QStringLiteral("K00001A.12.345.6."));
    EXPECT_EQ(FormatAfpuntCode(QStringLiteral("K00001A.0000x2/000345")), QStringLiteral("K00001A.0000x2.345.."));
    // Short codes are clamped, never read past their end.
    EXPECT_EQ(FormatAfpuntCode(QStringLiteral("K01")), QStringLiteral("K01..."));
    EXPECT_EQ(FormatAfpuntCode(QString()), QStringLiteral("..."));
}

TEST(AddHtmlBreaks, EveryLineEndsWithABreak)
{
    // The line that already ends in <BR> gets no second break, and both kinds of line end come out
    // as \r\n.
    EXPECT_EQ(AddHtmlBreaks(QStringLiteral("a\r\nb<BR>\nc")), QStringLiteral("a<br>\r\nb<BR>\r\nc<br>\r\n"));
    EXPECT_EQ(AddHtmlBreaks(QString()), QString());
}

TEST(DeleteArrayItem, RemovesOrRaises)
{
    QStringList items { "a", "b", "c" };
    DeleteArrayItem(items, 1);
    EXPECT_EQ(items, (QStringList { "a", "c" }));
    // Two items are left, so index 2 is just past the end.
    EXPECT_THROW(DeleteArrayItem(items, 2), ksb::rtl::EAssertionFailed);
    EXPECT_THROW(DeleteArrayItem(items, -1), ksb::rtl::EAssertionFailed);
    QStringList empty;
    EXPECT_THROW(DeleteArrayItem(empty, 0), ksb::rtl::EAssertionFailed);
}

TEST(FontStyles, IntegerForms)
{
    // 5 is 1 + 4, bold and underline. Values outside 0 to 15 give no styles, even -1 with its low
    // bits set.
    EXPECT_EQ(IntToFontStyles(5), TFontStyles(TFontStyle::fsBold) | TFontStyle::fsUnderline);
    EXPECT_EQ(IntToFontStyles(16), TFontStyles());
    EXPECT_EQ(IntToFontStyles(-1), TFontStyles());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(FontStylesToInt(IntToFontStyles(i)), i);
}

TEST(Colours, StoredAndInterfaceForms)
{
    // Red and blue trade places. A top byte of zero becomes opaque, any other is kept as alpha;
    // the way back drops alpha, so a translucent colour does not survive a round trip.
    EXPECT_EQ(BGRToAlphaColor(0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(BGRToAlphaColor(0xFF0000), 0xFF0000FFu);
    EXPECT_EQ(BGRToAlphaColor(0), 0xFF000000u);
    EXPECT_EQ(BGRToAlphaColor(0x7F112233), 0x7F332211u);
    EXPECT_EQ(AlphaColorToBGR(0xFFFF0000u), 0x0000FF);
    EXPECT_EQ(AlphaColorToBGR(0x80123456u), 0x563412);
    EXPECT_EQ(ContrastTextColor(0xFFFFFFFFu), 0xFF000000u);
    EXPECT_EQ(ContrastTextColor(0xFF000000u), 0xFFFFFFFFu);
    EXPECT_EQ(ContrastTextColor(0xFFFF0000u), 0xFFFFFFFFu);
    EXPECT_EQ(ContrastTextColor(0xFFFFFF00u), 0xFF000000u);
}

TEST(LockedProp, GuardedValueAndMissingHolder)
{
    TLockedProp<bool> flag;
    EXPECT_FALSE(flag.GetValue());
    TLockedProp<int> counter(5);
    EXPECT_EQ(counter.GetValue(), 5);
    EXPECT_EQ(LockedValue<int>(nullptr), 0);
    EXPECT_FALSE(LockedValue<bool>(nullptr));
    SetLockedValue<int>(nullptr, 3); // ignored

    std::thread writer([&] {
        for (int i = 0; i < 1000; ++i)
            SetLockedValue(&counter, i);
        // Set after the last counter write, so a reader that sees true knows that the writing is
        // done.
        flag.SetValue(true);
    });
    while (!LockedValue(&flag)) {
        const int v = counter.GetValue();
        // This must not become an ASSERT: returning from the test with the thread still joinable
        // would terminate the program.
        EXPECT_TRUE(v == 5 || (v >= 0 && v < 1000));
    }
    writer.join();
    EXPECT_EQ(counter.GetValue(), 999);
}

} // namespace
