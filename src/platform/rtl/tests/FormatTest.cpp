#include "Format.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

using namespace ksb::rtl;

namespace {

struct FloatCase {
    const char *format;
    double value;
    const char *expected;
};

TEST(FormatFloat, FormatsOfTheClient)
{
    const FloatCase cases[] = {
        { "#,##0.00", 1234567.891, "1 234 567.89" },
        { "#,##0.00", -1234.5, "-1 234.50" },
        { "#,##0.00", 0, "0.00" },
        { "#,##0.00", 999.995, "1 000.00" },
        { "#,##0", 999999, "999 999" },
        { "#,##0", 1000000, "1 000 000" },
        { "#,##0", 12, "12" },
        { "#,##0.", 12, "12" },
        { "0.00", 1.005, "1.01" },
        { "0.00", 2.675, "2.68" },
        { "0.00", -0.001, "0.00" },
        { "0.00", -0.005, "-0.01" },
        { "0000", 7, "0007" },
        { "0000", 12345, "12345" },
        { "00", 3, "03" },
        { "0", 2.5, "3" },
        { "0", -2.5, "-3" },
        { "#", 0, "" },
        { "#", 42, "42" },
        { "0.0000000000", 0.0099999999999998, "0.0100000000" },
        { "0.0000000000", 0.1234, "0.1234000000" },
        { "0.00%", 12.5, "12.50%" },
        { "0.##%", 12.5, "12.5%" },
        { "0.##%", 12, "12%" },
        { "#,##0.##", 1234.5, "1 234.5" },
        { "#,##0.00#######", 1.5, "1.50" },
        { "#,##0.00#######", 1.123456789, "1.123456789" },
        { "##0.00", 0.5, "0.50" },
        { "#0.00", 0.5, "0.50" },
        { "0.00 ", 3, "3.00 " },
        { "'EUR' 0.00", 3, "EUR 3.00" },
        { "0.00;(0.00);'nul'", -3, "(3.00)" },
        { "0.00;(0.00);'nul'", 0, "nul" },
        { "#,##0.00000000", 0.123456789, "0.12345679" },
        { "0", 1e20, "100000000000000000000" },
        { "0.00", std::numeric_limits<double>::quiet_NaN(), "NAN" },
        { "0.00", -std::numeric_limits<double>::infinity(), "-INF" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected));
    }
}

TEST(FloatToStr, ShortestWithFifteenDigits)
{
    const std::pair<double, const char *> cases[] = {
        { 0, "0" },
        { 1.5, "1.5" },
        { -800, "-800" },
        { 0.1 + 0.2, "0.3" },
        { 0.0001, "0.0001" },
        { 0.00001, "1E-5" },
        { 1e20, "1E20" },
        { 123456789012345.0, "123456789012345" },
        { 1.0 / 3.0, "0.333333333333333" },
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(FloatToStr(value), QString::fromUtf8(expected));
    }
}

TEST(FormatDateTime, DateAndTimeSpecifiers)
{
    const TDateTime moment = toDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7, 45)));
    const std::pair<const char *, const char *> cases[] = {
        { "dd/mm/yyyy", "05/03/2024" },
        { "d/m/yy", "5/3/24" },
        { "yyyy-mm-dd", "2024-03-05" },
        { "hh:nn:ss", "14:30:07" },
        { "hh:mm", "14:30" },
        { "dd/mm/yyyy hhunn", "05/03/2024 14u30" },
        { "dd/mm/yyy", "05/03/2024" },
        { "dd-mm-yy", "05-03-24" },
        { "dddd d mmmm", "dinsdag 5 maart" },
        { "ddd mmm", "di mrt" },
        { "hh:nn:ss.zzz", "14:30:07.045" },
        { "h:nn am/pm", "2:30 pm" },
        { "'uur' hh", "uur 14" },
        { "DD/MM/YYYY", "05/03/2024" },
        { "ddddd", "05/03/2024" },
        { "c", "05/03/2024 14:30:07" },
    };
    for (const auto &[format, expected] : cases) {
        SCOPED_TRACE(format);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(format), moment), QString::fromUtf8(expected));
    }
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), dateToDateTime(QDate(2024, 1, 31))),
        QStringLiteral("31/01/2024"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy"), std::numeric_limits<double>::quiet_NaN()),
        QString());
    // Years before 1000 keep four digits, a single z gives the milliseconds unpadded.
    EXPECT_EQ(FormatDateTime(QStringLiteral("d/m/yyyy"), dateToDateTime(QDate(999, 1, 2))),
        QStringLiteral("2/1/0999"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("s.z"), moment), QStringLiteral("7.45"));
}

// The system locale must never leak into a result.
TEST(FormatFloat, IgnoresTheDefaultLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Belgium));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1 234.50"));
    EXPECT_EQ(FloatToStr(0.25), QStringLiteral("0.25"));
    QLocale::setDefault(saved);
}

} // namespace
