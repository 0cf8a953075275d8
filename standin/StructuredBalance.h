#pragma once

// The balance of the balances window (report 2500): the chosen structure's lines printed
// one after the other with the amounts of the chosen periods, in the chosen layout's
// columns. Amounts are the booked lines of the accounts the lines name, in the document
// status and journals the request names:
// - "Afdrukken Van ... Tot ..." prints every account of its range that moved in a period
//   (in the concise view one line for the range);
// - "Afdrukken Totaal" prints the range's total, "Afdrukken Berekend Subtotaal" the total
//   of the subtotal's ranges (with its code and explanation when asked);
// - a title or a new section prints its text; a liabilities ("Passief") or result
//   ("Resultaat") section shows credit balances as positive amounts, the others debit
//   balances.
// Each period column holds the layout's columns (debit, credit, balance; a balance alone
// when the layout has none); with two periods the difference and its percentage follow
// when asked. Periods may add up (cumulate) or start at their fiscal year's start.

#include "ReportWriter.h"

#include <QByteArray>
#include <QSqlDatabase>

class TRBalans;

namespace ksb::standin {

// Throws ReportFailure when the structure has no lines or no period is chosen.
QByteArray balanceByStructure(QSqlDatabase db, int dossierId, const TRBalans &request, ReportHeader header);

} // namespace ksb::standin
