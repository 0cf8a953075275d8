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

TEST(StrToDate, ShortDateFormatOfTheClient)
{
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char *text;
        QDate expected;
    } good[] = {
        { "05/03/2024", QDate(2024, 3, 5) },
        { " 5/3/2024 ", QDate(2024, 3, 5) },
        { "29/02/2024", QDate(2024, 2, 29) },
        { "05/03", QDate(thisYear, 3, 5) },
    };
    for (const auto &c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text)), dateToDateTime(c.expected));
    }
    // Two-digit years fall within fifty years of today.
    for (const int year : { thisYear + 10, thisYear - 40, thisYear }) {
        const QString text = QStringLiteral("1/7/%1").arg(year % 100, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(StrToDate(text), dateToDateTime(QDate(year, 7, 1)));
    }
    for (const char *bad : { "", "29/02/2023", "2024-03-05", "05.03.2024", "5/3/2024 10:00", "a/b/c",
             "1/2/3/4", "32/01/2024", "05/13/2024", "005/03/2024", "05/03/-24" }) {
        SCOPED_TRACE(bad);
        TDateTime v = -1;
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(bad), v));
        EXPECT_EQ(v, -1);
    }
    EXPECT_THROW(StrToDate(QStringLiteral("x")), EConvertError);
    TFormatSettings iso;
    iso.DateSeparator = QLatin1Char('-');
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(StrToDate(QStringLiteral("2024-03-05"), iso), dateToDateTime(QDate(2024, 3, 5)));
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
