/*
 * Pins down the number, duration, date and flag helpers by comparing their results with literal
 * expected values, mostly in tables that are run row by row under a trace. Rounding gets the
 * closest look: decimal ties, values that must pass through untouched, and the same checks
 * repeated under a decimal-comma locale of Qt and of the C library. The locale tests change state
 * of the whole process and put it back at their end, so tests that run later see the old locale.
 */
#include "Exceptions.h"
#include "Format.h"
#include "MiscFunctions.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundDec, RoundsHalfAwayFromZeroAsTheDecimalFormSays)
{
    // Ties are judged on the decimal text of the value, not on its binary form. The double nearest
    // to 1.005 lies just below it, so scaling the exact binary value and rounding would give 1.00
    // where 1.01 is expected. Negative decimals round left of the point: 1250.5 with -2 is 12.505
    // hundreds, which gives 1300.
    const RoundCase cases[] = {
        { 1.005, 2, 1.01 },
        { 2.675, 2, 2.68 },
        { 1234.565, 2, 1234.57 },
        { 8.325, 2, 8.33 },
        { 0.125, 2, 0.13 },
        { -0.125, 2, -0.13 },
        { 1.15, 1, 1.2 },
        { 0.045, 2, 0.05 },
        { 0.0049999, 2, 0 },
        { 0.999999, 2, 1 },
        { 12.3456789, 4, 12.3457 },
        { 0.5, 0, 1 },
        { 2.5, 0, 3 },
        { -2.5, 0, -3 },
        { 1.4999, 0, 1 },
        { 1234, 2, 1234 },
        { 1234, 0, 1234 },
        { 1234, 7, 1234 },
        { -1234, 3, -1234 },
        { 1.23456789012345, 12, 1.2345678901 }, // more than ten decimals behave as ten
        { 0.12345678901, 10, 0.123456789 },
        { 0.12345678905, 10, 0.1234567891 },
        { 0.12345, 4, 0.1235 },
        { 99.995, 2, 100 },
        { -99.995, 2, -100 },
        { 1234.5, -2, 1200 },
        { 1250.5, -2, 1300 },
    };
    for (const auto &c : cases) {
        // std::to_string prints six decimals, so the two rows starting with 0.123456789 and ten
        // decimals show the same trace; the expected value in the failure tells them apart.
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_DOUBLE_EQ(RoundDec(c.value, c.decimals), c.expected);
    }
}

TEST(RoundDec, OddValuesComeBackUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is unequal to itself, so only isnan can check it.
    EXPECT_TRUE(std::isnan(RoundDec(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundDec(inf, 2), inf);
    EXPECT_EQ(RoundDec(-inf, 0), -inf);
    // This is 2 to the power 53; from there on a double has no fractional part left to round.
    EXPECT_EQ(RoundDec(9007199254740992.0, 2), 9007199254740992.0);
    EXPECT_EQ(RoundDec(1e300, 0), 1e300);
    EXPECT_EQ(RoundDec(-1e300, 3), -1e300);
    // A negative value that rounds to nothing keeps its sign.
    const double z = RoundDec(-0.001, 2);
    // -0.0 compares equal to 0.0, so this line cannot see the sign; signbit below does.
    EXPECT_EQ(z, 0.0);
    EXPECT_TRUE(std::signbit(z));
}

void expectLocaleFreeResults()
{
    EXPECT_DOUBLE_EQ(RoundDec(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundDec(1234.565, 2), 1234.57);
    EXPECT_DOUBLE_EQ(RoundDec(12.3456789, 4), 12.3457);
    // The comma and point in the format are placeholders: the output has a blank between thousands
    // and a point before the decimals, whatever the locale.
    EXPECT_EQ(ksb::rtl::FormatFloat(GetFloatFormat(2), 1234.5), QStringLiteral("1 234.50"));
}

// Qt sets the system locale at start; a decimal comma there must change nothing.
TEST(RoundDec, DecimalCommaQtLocaleChangesNothing)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Belgium));
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    expectLocaleFreeResults();
    QLocale::setDefault(saved);
}

TEST(RoundDec, DecimalCommaCLocaleChangesNothing)
{
    // The returned pointer may be overwritten by the next setlocale call, hence the copy in a
    // std::string.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char *commaLocale = nullptr;
    // setlocale returns null and changes nothing for a locale that is not installed, so the loop
    // stops at the first name that took effect.
    for (const char *name : { "nl_BE.UTF-8", "de_DE.UTF-8", "nl_BE", "de_DE", "fr_BE.UTF-8" })
        if (std::setlocale(LC_ALL, name)) {
            commaLocale = name;
            break;
        }
    if (!commaLocale)
        GTEST_SKIP() << "no decimal-comma C locale is installed";
    expectLocaleFreeResults();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberTexts, FormatsPaddingAndIncrements)
{
    EXPECT_EQ(GetFloatFormat(0), QStringLiteral("#,##0"));
    EXPECT_EQ(GetFloatFormat(-1), QStringLiteral("#,##0"));
    EXPECT_EQ(GetFloatFormat(3), QStringLiteral("#,##0.000"));

    // A blank counts towards the width and then becomes a zero: "1 2" is three long, gets two
    // zeros and ends as 00102. Text longer than the width is not cut, but its blanks are still
    // replaced.
    EXPECT_EQ(PadZeros(QStringLiteral("12"), 5), QStringLiteral("00012"));
    EXPECT_EQ(PadZeros(QStringLiteral("1 2"), 5), QStringLiteral("00102"));
    EXPECT_EQ(PadZeros(QStringLiteral("123456"), 3), QStringLiteral("123456"));
    EXPECT_EQ(PadZeros(QStringLiteral("1 23456"), 3), QStringLiteral("1023456"));

    QString s = QStringLiteral("12");
    PadRightZeros(5, s);
    EXPECT_EQ(s, QStringLiteral("12000"));
    PadRightZeros(3, s);
    EXPECT_EQ(s, QStringLiteral("12000"));

    // Leading zeros are not kept, and the last row passes the 32-bit limit.
    EXPECT_EQ(IncNumberString(QStringLiteral("0099")), QStringLiteral("100"));
    EXPECT_EQ(IncNumberString(QStringLiteral("-1")), QStringLiteral("0"));
    EXPECT_EQ(IncNumberString(QStringLiteral("2147483647")), QStringLiteral("2147483648"));
    try {
        IncNumberString(QStringLiteral("A12"));
        FAIL() << "no exception";
    } catch (const ksb::rtl::EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'A12' is not a valid integer value"));
    }
}

TEST(Durations, SplitAndFormat)
{
    struct Case {
        double minutes;
        int hours;
        int mins;
    };
    // The sign goes to the hours only: -125 gives -2 and 5. The minutes are rounded after the
    // split, with halves going to the even number, so 150.5 leaves 30.5 and gives 30, 151.5 gives
    // 32, and 59.5 gives 60 without a carry into the hours.
    const Case cases[] = {
        { -125, -2, 5 }, { 59.4, 0, 59 }, { 59.5, 0, 60 }, { 60, 1, 0 }, { 0, 0, 0 },
        { 150.5, 2, 30 }, { 151.5, 2, 32 }, { std::numeric_limits<double>::quiet_NaN(), 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        // Starting at 99 exposes an output that was not written, which a start at 0 would hide in
        // the rows expecting 0.
        int h = 99;
        int m = 99;
        SplitMinutes(c.minutes, h, m);
        EXPECT_EQ(h, c.hours);
        EXPECT_EQ(m, c.mins);
    }
    const QString hu = QStringLiteral("u");
    const QString mu = QStringLiteral(" min");
    // A zero part is left out, except that zero in both still prints the minutes.
    EXPECT_EQ(FormatDuration(0, 0, hu, mu), QStringLiteral("0 min"));
    EXPECT_EQ(FormatDuration(2, 0, hu, mu), QStringLiteral("2u"));
    EXPECT_EQ(FormatDuration(1, 30, hu, mu), QStringLiteral("1u30 min"));
    EXPECT_EQ(FormatDuration(0, -5, hu, mu), QStringLiteral("-5 min"));
}

TEST(Dates, EndOfDayAndSchemaDates)
{
    const TDateTime day = ksb::rtl::dateToDateTime(QDate(2024, 3, 31));
    EXPECT_EQ(ksb::rtl::toQDateTime(EndOfDay(day)), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    EXPECT_EQ(XSDateToDate(QString()), 0.0);
    EXPECT_EQ(XSDateToDate(QStringLiteral("2024-03-31")), day);
    // A zone suffix is accepted but does not shift the day.
    EXPECT_EQ(XSDateToDate(QStringLiteral("2024-03-31Z")), day);
    EXPECT_EQ(XSDateToDate(QStringLiteral("2024-03-31+02:00")), day);
    for (const char *bad : { "2024-02-30", "31/03/2024", "2024-3-31", "x", "2024-03-31T10:00:00" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(XSDateToDate(QString::fromUtf8(bad)), ksb::rtl::EConvertError);
    }
}

TEST(JN, FlagsOfTheServerTables)
{
    // Blanks around the letter are ignored, but it must be exactly one capital J.
    EXPECT_TRUE(JNToBoolean(QStringLiteral("J")));
    EXPECT_TRUE(JNToBoolean(QStringLiteral("  J ")));
    EXPECT_FALSE(JNToBoolean(QStringLiteral("j")));
    EXPECT_FALSE(JNToBoolean(QStringLiteral("JA")));
    EXPECT_FALSE(JNToBoolean(QString()));
    EXPECT_EQ(BooleanToJN(true), QStringLiteral("J"));
    EXPECT_EQ(BooleanToJN(false), QStringLiteral("N"));
}

} // namespace

namespace {

TEST(ReadAmount, TakesTheSignsAsABelgianOrTheProgramWritesThem)
{
    // With two different signs the last one is the decimal sign; a single sign used once is
    // decimal too, so 1.740 reads as 1.74. A sign that repeats separates thousands, and then each
    // group after the first needs three digits. Unreadable text gives no value, which differs from
    // the 0 of a blank text.
    struct Row {
        const char *name;
        QString text;
        std::optional<double> expected;
    } rows[] = {
        {"decimal comma", "12,5", 12.5},
        {"decimal point", "12.5", 12.5},
        {"one sign once is the decimal sign", "1.740", 1.74},
        {"one comma once too", "1,740", 1.74},
        {"points between thousands, decimal comma", "1.740,00", 1740},
        {"blanks between thousands", "1 740,00", 1740},
        {"commas between thousands, decimal point", "1,740.00", 1740},
        {"the program's own format", "1 234 567.89", 1234567.89},
        {"no-break blank between thousands", QStringLiteral("1\u00A0740,5"), 1740.5},
        {"a point repeated separates thousands", "1.740.000", 1740000},
        {"a comma repeated too", "1,740,000", 1740000},
        {"no thousands sign", "1740,00", 1740},
        {"negative", "-1.740,25", -1740.25},
        {"negative with a blank after the sign", " - 12,5 ", -12.5},
        {"decimal part only", ",5", 0.5},
        {"blank text is zero", "  ", 0},
        {"letters", "12a", std::nullopt},
        {"a group of two", "1.74.0", std::nullopt},
        {"a first group of four", "1740.000.000", std::nullopt},
        {"blanks in the wrong place", "17 40,00", std::nullopt},
        {"two decimal signs", "1.740,00,5", std::nullopt},
        {"blanks and points between thousands", "1 740.000,00", std::nullopt},
        {"a blank in the decimals", "1,5 0", std::nullopt},
        {"a sign alone", "-", std::nullopt},
        {"a decimal sign alone", ",", std::nullopt},
        {"a sign at the end", "12-", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<double> v = ReadAmount(row.text);
        ASSERT_EQ(v.has_value(), row.expected.has_value());
        if (v)
            EXPECT_DOUBLE_EQ(*v, *row.expected);
    }
}

} // namespace
