/*
 * Works out which VAT documents are due by walking each duty row month by month within the shown
 * range. Every month is mapped to a period code, and a period is added once under its year. The
 * list of keys already added is shared by all rows, so overlapping rows do not repeat a period.
 * The key and name functions turn the same codes into text.
 */
#include "VatDocTree.h"

#include <algorithm>

namespace ksb::declarations {

int VatPeriodCode(int month, bool quarterly)
{
    // Integer division groups the months by three: month 5 gives 31 + 4 / 3 = 32, month 12 gives
    // 31 + 11 / 3 = 34.
    return quarterly ? 31 + (month - 1) / 3 : month;
}

QString VatPeriodName(int kw)
{
    static const char *const months[] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                         "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    if (kw >= 1 && kw <= 12)
        return QString::fromLatin1(months[kw - 1]);
    if (kw >= 31 && kw <= 34)
        return QStringLiteral("%1° Kwartaal").arg(kw - 30);
    return QString();
}

QString VatDocKey(int kind, int year, int kw)
{
    // Year 2025 with period 3 gives "202503", so a VAT return becomes "BTWA202503"; the second
    // quarter gives "BTWA202532".
    const QString period = QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(kw, 2, 10, QLatin1Char('0'));
    switch (kind) {
    case KindClientListing:
        return QStringLiteral("BTWL%1").arg(year, 4, 10, QLatin1Char('0'));
    case KindIcListing:
        return QStringLiteral("ICL") + period;
    case KindVatReturn:
        return QStringLiteral("BTWA") + period;
    default:
        return QStringLiteral("BTWAF") + period;
    }
}

QDate VatRangeStart(const QDate &van)
{
    return QDate(van.year(), van.month(), 1);
}

QDate VatRangeEnd(const QDate &tot)
{
    return QDate(tot.year(), tot.month(), tot.daysInMonth());
}

QVector<VatYearNode> BuildVatDocTree(const QVector<VatDuty> &duties, const QDate &van, const QDate &tot,
                                     bool settlements)
{
    QVector<VatYearNode> years;
    QVector<int> added; // period keys already in the tree
    // Tells whether the last year node may be compared and reused. Only that last node is looked
    // at, so the duty rows need to come in date order to give one node per year.
    bool haveCurrent = false;
    for (const VatDuty &d : duties) {
        if (d.tot < van)
            continue;
        // A duty that starts after tot needs no test of its own: from then lies after to, no month
        // is visited, and a year node left empty is removed below.
        const QDate from = std::max(d.van, van);
        const QDate to = std::min(d.tot, tot);
        if (d.btwa <= 0 && d.icl <= 0 && d.btwl != 1)
            continue;
        const bool listing = d.btwl == 1;
        // A period holds the documents of the duty row that added it first.
        const auto addPeriod = [&](int year, int month, bool quarterly) {
            // Months use 1 to 12 and quarters 31 to 34, so their keys cannot clash within a year.
            // A quarterly duty asks for the same key three times, and the later two are dropped.
            const int kw = VatPeriodCode(month, quarterly);
            const int key = year * 100 + kw;
            if (added.contains(key))
                return;
            added.append(key);
            VatPeriodNode p{year, kw, key, {}};
            if (d.btwa > 0) {
                p.kinds.append(KindVatReturn);
                if (settlements)
                    p.kinds.append(KindSettlement);
            }
            if (d.icl > 0)
                p.kinds.append(KindIcListing);
            // The yearly listing hangs under the period that closes the year, December or the
            // fourth quarter.
            if (listing && (kw == 12 || kw == 34))
                p.kinds.append(KindClientListing);
            years.last().periods.append(p);
        };
        for (int year = from.year(); year <= to.year(); ++year) {
            if (!haveCurrent || years.last().year != year) {
                years.append(VatYearNode{year, {}});
                haveCurrent = true;
            }
            // Only the outer years are cut short: November 2024 to February 2026 visits 11 to 12,
            // 1 to 12 and 1 to 2.
            const int first = year == from.year() ? from.month() : 1;
            const int last = year == to.year() ? to.month() : 12;
            for (int month = first; month <= last; ++month) {
                if (d.btwa == 1 || d.btwa == 2)
                    addPeriod(year, month, d.btwa == 2);
                if (d.icl == 1 || d.icl == 2)
                    addPeriod(year, month, d.icl == 2);
                // With the client listing as the only duty there is no interval, so December holds
                // it, whichever months the duty covers.
                if (d.btwa == 0 && d.icl == 0 && listing)
                    addPeriod(year, 12, false);
            }
            if (years.last().periods.isEmpty()) {
                years.removeLast();
                haveCurrent = false;
            }
        }
    }
    return years;
}

} // namespace ksb::declarations
