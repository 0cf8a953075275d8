// What a run books per method: the figure up to a date, rounded to the cent, minus what
// earlier runs booked.
#include "Depreciation.h"

#include "MiscFunctions.h"

#include <gtest/gtest.h>

#include <vector>

using ksb::standin::DepreciationPlan;
using ksb::standin::depreciatedUpTo;
using ksb::standin::monthEnd;

namespace {

// The amounts successive runs book on the dates, as a run does: the rounded figure up
// to the date minus the lines so far, when above 0.
std::vector<double> runs(const DepreciationPlan &p, const std::vector<QDate> &dates)
{
    // Each figure is the total from the start up to a date, so a run's own amount is what remains
    // after taking off the lines already made.
    std::vector<double> lines;
    double booked = 0;
    for (const QDate &d : dates) {
        const auto f = depreciatedUpTo(p, d);
        EXPECT_TRUE(f.ok()) << f.error.toStdString();
        // The total is rounded before the subtraction, so cent differences don't pile up: 1000
        // over 3 months stands at 666.67 after two, and less the 333.33 booked that gives 333.34.
        // The outer rounding takes off what the subtraction of doubles leaves behind.
        const double amount = RoundDec(RoundDec(f.total, 2) - booked, 2);
        // A repeated date gives 0 and an earlier one a negative amount; neither makes a line nor
        // changes what is booked.
        if (amount > 0) {
            lines.push_back(amount);
            booked += amount;
        }
    }
    return lines;
}

std::vector<QDate> yearEnds(int from, int to)
{
    std::vector<QDate> out;
    for (int y = from; y <= to; ++y)
        out.emplace_back(y, 12, 31);
    return out;
}

// The per-day methods (0 and 2) take their life from einde, the per-month ones (1 and 3) from
// duurtijd in months; the cases leave the other one at its default.
DepreciationPlan plan(int methode, QDate start, QDate einde = {}, int duurtijd = 0, double bedrag = 10000,
                      double rest = 0)
{
    DepreciationPlan p;
    p.methode = methode;
    p.bedrag = bedrag;
    p.restwaarde = rest;
    p.start = start;
    p.einde = einde;
    p.duurtijd = duurtijd;
    p.yearStart = QDate(2024, 1, 1);
    return p;
}

// The degressive figures follow 40% of what is left, twice the linear 20%, until the linear 2000
// is higher. From July that is 4000 x 6/12 = 2000, then 40% of 8000 = 3200, then 2000, 2000 and
// the last 800. Per day the first year is 4000 x 292/366 = 3191.26.
TEST(Depreciation, EachMethodBooksItsFiguresRunByRun)
{
    const struct {
        const char *name;
        DepreciationPlan plan;
        std::vector<QDate> dates;
        std::vector<double> expected;
    } cases[] = {
        {"linear per month, yearly", plan(1, QDate(2024, 1, 1), {}, 60), yearEnds(2024, 2025), {2000, 2000}},
        {"linear per month, half years", plan(1, QDate(2024, 1, 1), {}, 60), {QDate(2024, 6, 30), QDate(2024, 12, 31)},
         {1000, 1000}},
        {"linear per month with a residual value", plan(1, QDate(2024, 1, 1), {}, 60, 10000, 1000), yearEnds(2024, 2024),
         {1800}},
        {"a cent left over goes to the middle month", plan(1, QDate(2024, 1, 1), {}, 3, 1000),
         {monthEnd(2024, 1), monthEnd(2024, 2), monthEnd(2024, 3), monthEnd(2024, 4)},
         {333.33, 333.34, 333.33}},
        {"linear per day, first year", plan(0, QDate(2024, 3, 15), QDate(2029, 3, 14)), yearEnds(2024, 2024), {1599.12}},
        {"degressive per month from January", plan(3, QDate(2024, 1, 1), {}, 60), yearEnds(2024, 2030),
         {4000, 2400, 2000, 1600}},
        {"degressive per month from July", plan(3, QDate(2024, 7, 1), {}, 60), yearEnds(2024, 2030),
         {2000, 3200, 2000, 2000, 800}},
        {"degressive per day on the dates of the daily example", plan(2, QDate(2024, 3, 15), QDate(2029, 3, 14)),
         yearEnds(2024, 2024), {3191.26}},
        {"a run to a date already booked adds nothing", plan(1, QDate(2024, 1, 1), {}, 60),
         {QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2024, 6, 30)}, {2000}},
        {"nothing before the start", plan(1, QDate(2024, 7, 1), {}, 12), {QDate(2024, 6, 30)}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The doubles are compared without a tolerance, which works because each amount comes out
        // of RoundDec.
        EXPECT_EQ(runs(c.plan, c.dates), c.expected);
    }
}

TEST(Depreciation, DailyLinesOfAWholeLifeAddUpToTheBase)
{
    const auto p = plan(0, QDate(2024, 3, 15), QDate(2029, 3, 14));
    // The dates run past the end in March 2029, so the run of 2030 also shows that nothing is
    // booked beyond the base.
    std::vector<QDate> dates = yearEnds(2024, 2030);
    double sum = 0;
    for (double a : runs(p, dates))
        sum += a;
    EXPECT_DOUBLE_EQ(RoundDec(sum, 2), 10000.0);
    // 292 of its 1 826 days fall in 2024.
    EXPECT_NEAR(depreciatedUpTo(p, QDate(2024, 12, 31)).total, 10000.0 * 292 / 1826, 1e-9);
}

// These plans must report an error instead of a figure of 0. A date before the start is different:
// there the figure is valid and merely books nothing.
TEST(Depreciation, ALifeBelowOneDayOrMonthHasNoFigure)
{
    const struct {
        const char *name;
        DepreciationPlan plan;
    } cases[] = {
        {"per day, end before start", plan(0, QDate(2024, 3, 15), QDate(2024, 3, 1))},
        {"per month, no duration", plan(1, QDate(2024, 1, 1), {}, 0)},
        {"degressive per month, no duration", plan(3, QDate(2024, 1, 1), {}, 0)},
        {"degressive per day, end in the start month", plan(2, QDate(2024, 3, 15), QDate(2024, 3, 20))},
        {"own method", plan(4, QDate(2024, 1, 1), QDate(2028, 12, 31))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(depreciatedUpTo(c.plan, QDate(2025, 12, 31)).ok());
    }
}

TEST(Depreciation, MonthEndGivesTheLeapDay)
{
    EXPECT_EQ(monthEnd(2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(monthEnd(2025, 2), QDate(2025, 2, 28));
}

} // namespace
