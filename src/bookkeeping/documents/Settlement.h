#pragma once

// The arithmetic of the settlement panels of the statement and entry window: the amounts
// of a settling line from an item's base balance or from an entered amount, and the key
// of a new pending line.

#include <QString>
#include <QStringList>

namespace ksb::documents {

// One pending line's amounts: in the document's currency and in the base currency.
struct LineAmounts {
    double dbdoc = 0, crdoc = 0, dbbasis = 0, crbasis = 0;
};

// Settles an item of base balance `baseBalance` (debit - credit) in full: a debit balance
// is credited, a credit balance debited, in the document's currency at `koers`. The base
// amount is the item's own balance, so that no cent stays open at a foreign rate.
LineAmounts fullSettlement(double baseBalance, double koers, int docDec, int baseDec);

// A line of `amount` in the document's currency: a positive amount is credited (money
// received settles a debit), a negative one debited; the base amount at `koers`.
LineAmounts amountLine(double amount, double koers, int docDec, int baseDec);

// The key of a new pending line: "XXX." and the lowest number from the count of lines on
// that no line of `used` holds, four digits.
QString nextPendingNumber(const QStringList &used);

} // namespace ksb::documents

namespace ksb::documents {

// A template line that holds both a debit and a credit keeps only their difference, on
// the larger side.
void netAmounts(double &debit, double &credit);

} // namespace ksb::documents
