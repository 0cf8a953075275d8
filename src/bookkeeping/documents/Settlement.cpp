/*
 * Amounts are rounded before their sign picks the debit or credit side, so a value that rounds to
 * zero leaves a line of zeros, and each line fills one side at most, with positive figures.
 */
#include "Settlement.h"

#include "MiscFunctions.h"

#include <cmath>

namespace ksb::documents {

LineAmounts fullSettlement(double baseBalance, double koers, int docDec, int baseDec)
{
    LineAmounts a;
    const double r = RoundDec(baseBalance, baseDec);
    // A rate of zero or below counts as 1, which also keeps the division defined.
    const double rate = koers > 0 ? koers : 1;
    if (r > 0) {
        a.crdoc = RoundDec(r / rate, docDec);
        a.crbasis = r;
    } else if (r < 0) {
        a.dbdoc = RoundDec(-r / rate, docDec);
        a.dbbasis = -r;
    }
    return a;
}

LineAmounts amountLine(double amount, double koers, int docDec, int baseDec)
{
    LineAmounts a;
    const double v = RoundDec(amount, docDec);
    const double rate = koers > 0 ? koers : 1;
    if (v > 0) {
        a.crdoc = v;
        a.crbasis = RoundDec(v * rate, baseDec);
    } else if (v < 0) {
        a.dbdoc = -v;
        a.dbbasis = RoundDec(-v * rate, baseDec);
    }
    return a;
}

QString nextPendingNumber(const QStringList &used)
{
    // Two used keys start the search at 0002, so free numbers below the count are not handed out.
    for (int n = int(used.size());; ++n) {
        const QString nr = QStringLiteral("XXX.%1").arg(n, 4, 10, QLatin1Char('0'));
        if (!used.contains(nr))
            return nr;
    }
}

} // namespace ksb::documents

namespace ksb::documents {

void netAmounts(double &debit, double &credit)
{
    if (debit == 0 || credit == 0)
        return;
    // Equal amounts take the else branch and both end at 0.
    if (credit < debit) {
        debit -= credit;
        credit = 0;
    } else {
        credit -= debit;
        debit = 0;
    }
}

} // namespace ksb::documents
