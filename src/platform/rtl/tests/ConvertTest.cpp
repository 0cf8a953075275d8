#include "Convert.h"
#include "Exceptions.h"
#include "Strings.h"

#include <gtest/gtest.h>

using namespace ksb::rtl;

namespace {

TEST(StrToInt, AcceptsWhatTheConversionAccepts)
{
    const std::pair<const char *, int> good[] = {
        { "0", 0 }, { "42", 42 }, { "-17", -17 }, { "+5", 5 }, { "  12", 12 }, { "007", 7 },
        { "$1F", 31 }, { "0x10", 16 }, { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
    };
    for (const auto &[text, value] : good) {
        SCOPED_TRACE(text);
        int v = -999;
        EXPECT_TRUE(TryStrToInt(QString::fromUtf8(text), v));
        EXPECT_EQ(v, value);
    }
    const char *bad[] = { "", " ", "12 ", "1.5", "abc", "2147483648", "-2147483649", "1e3", "-", "$" };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        int v = -999;
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), v));
        EXPECT_EQ(v, -999);
    }
    qint64 big = 0;
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("9223372036854775807"), big));
    EXPECT_EQ(big, std::numeric_limits<qint64>::max());
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808"), big));
}

TEST(StrToInt, RaisesTheConversionError)
{
    try {
        StrToInt(QStringLiteral("12a"));
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 7), 7);
}

TEST(StrToFloat, UsesTheClientDecimalPoint)
{
    const std::pair<const char *, double> good[] = {
        { "1.5", 1.5 }, { " -2.25 ", -2.25 }, { "+3", 3 }, { "1.", 1 }, { ".5", 0.5 },
        { "1e3", 1000 }, { "2.5E-2", 0.025 },
    };
    for (const auto &[text, value] : good) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(text)), value);
    }
    const char *bad[] = { "", "1,5", "1 000", "1.2.3", "e5", "1e", "abc", "." };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        double v = -1;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(text), v));
    }
    EXPECT_THROW(StrToFloat(QStringLiteral("1,5")), EConvertError);

    TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1,5"), comma), 1.5);
}

TEST(Strings, CopyClampsAndTrimTakesControlCharacters)
{
    EXPECT_EQ(Copy(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Copy(QStringLiteral("abc"), 0, 2), QStringLiteral("ab"));
    EXPECT_EQ(Copy(QStringLiteral("abc"), 3, 10), QStringLiteral("c"));
    EXPECT_EQ(Copy(QStringLiteral("abc"), 4, 1), QString());
    EXPECT_EQ(Copy(QStringLiteral("abc"), 1, -1), QString());
    EXPECT_EQ(Copy(QString(), 1, 1), QString());
    EXPECT_EQ(Trim(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QString(QChar(0x00A0)) + QStringLiteral("x")), QString(QChar(0x00A0)) + QStringLiteral("x"));
    EXPECT_EQ(Pos(QStringLiteral("c"), QStringLiteral("abc")), 3);
    EXPECT_EQ(Pos(QStringLiteral("x"), QStringLiteral("abc")), 0);
}

} // namespace
