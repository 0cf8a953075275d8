// The cells of an import as the import dialogs take them: a date in each form a workbook
// gives it, and numbers.
#include "ImportCells.h"

#include "DateTime.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

TEST(ImportCells, ADateInEachFormAWorkbookGivesIt)
{
    const double day = ksb::rtl::dateToDateTime(QDate(2024, 2, 12));
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"12/02/2024", day},  // the system's short date form
        {"2024-02-12", day},  // a date cell of an older binary workbook
        {"45334", day},       // a date cell's day number
        {" 45334 ", day},
        {"", 0},              {"geen datum", 0}, {"31/02/2024", 0}, {"2024-02-30", 0}, {"1", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ksb::office::cellDate(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ImportCells, NumbersFromTheirText)
{
    EXPECT_DOUBLE_EQ(ksb::office::cellNumber(QStringLiteral("1210.5")), 1210.5);
    EXPECT_DOUBLE_EQ(ksb::office::cellNumber(QStringLiteral(" -3 ")), -3);
    EXPECT_DOUBLE_EQ(ksb::office::cellNumber(QStringLiteral("tien")), 0);
}

} // namespace
