/*
 * Works out how much of an investment is written off up to a given date. depreciatedUpTo checks
 * the plan, computes the linear methods itself and hands the degressive ones to degressive, which
 * walks the fiscal years from the start date and adds up their amounts. Months are compared
 * through monthIndex, a running count across years. A plan that can't be worked out comes back
 * with error filled and total 0.
 */
#include "Depreciation.h"

#include <algorithm>
#include <cmath>

namespace ksb::standin {

namespace {

// One running count of months, so that a difference stays right across a year's end: December 2023
// is 24287 and January 2024 is 24288.
int monthIndex(const QDate &d)
{
    return d.year() * 12 + d.month() - 1;
}

bool isMonthEnd(const QDate &d)
{
    return d.day() == d.daysInMonth();
}

// Whole months from `from`'s month (counted whole) whose last day is on or before `upTo`.
int monthsEnded(const QDate &from, const QDate &upTo)
{
    // The month of upTo counts once its last day is reached: from 15 January, 29 April gives 3 and
    // 30 April gives 4.
    const int m = monthIndex(upTo) - monthIndex(from) + (isMonthEnd(upTo) ? 1 : 0);
    return std::max(0, m);
}

// The fiscal year (first and last day) that holds `d`.
std::pair<QDate, QDate> fiscalYearOf(const QDate &anchor, const QDate &d)
{
    QDate first = anchor.isValid() ? anchor : QDate(d.year(), 1, 1);
    while (first > d)
        first = first.addMonths(-12);
    while (first.addMonths(12) <= d)
        first = first.addMonths(12);
    return {first, first.addMonths(12).addDays(-1)};
}

double degressive(const DepreciationPlan &p, double base, int lifeMonths, bool perDay, const QDate &upTo)
{
    const double years = lifeMonths / 12.0;
    const double rate = std::min(2.0 / years, 0.40);
    const double linear = base / years;
    double left = base, total = 0;
    auto [ys, ye] = fiscalYearOf(p.yearStart, p.start);
    QDate from = p.start;
    // A life ends long before this many years; the bound only guards a faulty plan.
    for (int year = 0; year < 1000 && left > 0.000001; ++year) {
        // A base of 1000 over 5 years with a full first year gives 400, 240, 200 and 160: the
        // linear 200 overtakes 40 % of 360, and min stops at what is left.
        double amount = std::min(left, std::max(rate * left, linear));
        if (year == 0) {
            const double part = perDay ? double(from.daysTo(ye) + 1) / double(ys.daysTo(ye) + 1)
                                       : (monthIndex(ye) - monthIndex(from) + 1) / 12.0;
            amount = std::min(left, amount * part);
        }
        if (upTo >= ye) {
            total += amount;
            left -= amount;
        } else {
            const double share = perDay ? double(from.daysTo(upTo) + 1) / double(from.daysTo(ye) + 1)
                                        : double(monthsEnded(from, upTo)) / (monthIndex(ye) - monthIndex(from) + 1);
            total += amount * std::clamp(share, 0.0, 1.0);
            break;
        }
        ys = ye.addDays(1);
        ye = ys.addMonths(12).addDays(-1);
        from = ys;
    }
    return total;
}

} // namespace

QDate monthEnd(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

DepreciationFigure depreciatedUpTo(const DepreciationPlan &p, const QDate &upTo)
{
    DepreciationFigure f;
    const double base = p.bedrag - p.restwaarde;
    if (!p.start.isValid()) {
        f.error = QStringLiteral("geen startdatum");
        return f;
    }
    switch (p.methode) {
    case 0: {
        const qint64 days = p.einde.isValid() ? p.start.daysTo(p.einde) + 1 : 0;
        if (days < 1) {
            f.error = QStringLiteral("einddatum ligt voor de startdatum");
            return f;
        }
        // Taking the earlier of upTo and the end date stops the count there, so the total can't
        // pass the base.
        const qint64 d = std::clamp<qint64>(p.start.daysTo(std::min(upTo, p.einde)) + 1, 0, days);
        f.total = upTo < p.start ? 0 : base * double(d) / double(days);
        return f;
    }
    case 1: {
        if (p.duurtijd < 1) {
            f.error = QStringLiteral("duurtijd kleiner dan 1 maand");
            return f;
        }
        f.total = base * std::min(monthsEnded(p.start, upTo), p.duurtijd) / p.duurtijd;
        return f;
    }
    case 2:
    case 3: {
        // The day after the end date makes the last month count: 1 January 2024 to 31 December
        // 2026 is 36 months, not 35.
        const int life = p.methode == 2 ? (p.einde.isValid() ? monthIndex(p.einde.addDays(1)) - monthIndex(p.start) : 0)
                                        : p.duurtijd;
        if (life < 1) {
            f.error = p.methode == 2 ? QStringLiteral("einddatum ligt minder dan een maand na de startdatum")
                                     : QStringLiteral("duurtijd kleiner dan 1 maand");
            return f;
        }
        f.total = upTo < p.start ? 0 : degressive(p, base, life, p.methode == 2, upTo);
        return f;
    }
    default:
        f.error = QStringLiteral("geen methode voor batchverwerking");
        return f;
    }
}

} // namespace ksb::standin
