// The durations the completion and edit dialogs compute from years, a percentage or an
// amount per year.
#include "AssetsKit.h"

#include <gtest/gtest.h>

using namespace ksb::assets;

namespace {

// Pins the rounding and the limits of the duration helpers with plain values, without a window or
// a database. Where no date or duration can be derived, the result is std::nullopt and not a
// substitute value.
TEST(Durations, EndDateIsTheDayBeforeTheSameDateYearsLater)
{
    EXPECT_EQ(endDateAfterYears(QDate(2024, 3, 1), 5), QDate(2029, 2, 28));
    EXPECT_EQ(endDateAfterYears(QDate(2024, 3, 15), 5), QDate(2029, 3, 14));
    // The 29th of February does not come back in a common year: no end date.
    EXPECT_EQ(endDateAfterYears(QDate(2024, 2, 29), 5), std::nullopt);
    // 2028 is a leap year, so the 29th exists again and the day before it is the 28th.
    EXPECT_EQ(endDateAfterYears(QDate(2024, 2, 29), 4), QDate(2028, 2, 28));
}

TEST(Durations, MonthsFromAPercentageOrAnAmountPerYear)
{
    // The months are 12 times the years needed: 100 / 7.5 * 12 = 160, and 33 % gives 36.4, rounded
    // to 36. For amounts the residual value goes off first: 9 000 / 50 000 * 12 = 2.16 gives 2. A
    // negative outcome is raised to 1 month, and 9999 is the ceiling.
    const struct {
        const char *name;
        std::optional<int> months, expected;
    } cases[] = {
        {"7.5 %", monthsFromPercentage(7.5), 160},
        {"20 %", monthsFromPercentage(20), 60},
        {"33 %", monthsFromPercentage(33), 36},
        {"3 %", monthsFromPercentage(3), 400},
        {"0 % has no result", monthsFromPercentage(0), std::nullopt},
        {"a tiny percentage is held to 9999", monthsFromPercentage(0.0001), 9999},
        {"10 000 less 1 000 at 2 000 a year", monthsFromAmount(10000, 1000, 2000), 54},
        {"10 000 at 3 000 a year", monthsFromAmount(10000, 0, 3000), 40},
        {"10 000 less 1 000 at 50 000 a year", monthsFromAmount(10000, 1000, 50000), 2},
        {"a residual value above the amount", monthsFromAmount(1000, 2000, 500), 1},
        {"0 a year has no result", monthsFromAmount(10000, 0, 0), std::nullopt},
        {"a huge quotient is held before it becomes a number", monthsFromAmount(1e300, 0, 1e-300), 9999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.months, c.expected);
    }
    EXPECT_EQ(monthsFromYears(5), 60);
    // The years are rounded before they become months: 2.6 counts as 3 years, so 36 and not 31.
    EXPECT_EQ(monthsFromYears(2.6), 36);
}

TEST(Durations, TheLastDayOfAMonthKnowsLeapYears)
{
    EXPECT_EQ(lastDayOfMonth(2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(lastDayOfMonth(2023, 2), QDate(2023, 2, 28));
    EXPECT_EQ(lastDayOfMonth(2024, 12), QDate(2024, 12, 31));
}

} // namespace
