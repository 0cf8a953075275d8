#pragma once

// Stand-in methods of received e-invoices:
// - "KSBUBLBTW" (read through the table reads): per document kind ("A"/"V"), invoice or
//   credit note ("F"/"C") and UBL VAT category id, the ledger account and the booking
//   proposal a received document's lines of that category are booked on.
// - B_PAR_UBLBTWCat_InsertUpdateDelete("I"/"U"/"D", category): a user's level; the key is
//   soortdoc "A"/"V", fc "F"/"C" and an id of at most 2 characters; "I" refuses a key that
//   exists, "U" and "D" one that does not. A given account must be one of the dossier's
//   and a given proposal one of the document kind's.
// Parameter rows 123 (sales) and 124 (purchases) hold what is booked when a relation is not
// found: the relation number (oms), the booking method (par1: "N" the relation's
// parameters, "J" the categories above, "U" the UBL's accounting code) and the account
// (par2); B_PAR_KSBPM1_UPDATE writes them.

namespace ksb::standin {

class StandinServer;

void installEInvoicing(StandinServer &server);

} // namespace ksb::standin
