#pragma once

// Stand-in of the set-up tables of a fiscal year that the set-up windows change:
// - the journals (B_PARdagb_InsertUpdate, B_PARdagb_Delete): a code unique within its
//   kind, the kind's lists of document types and journal sorts, a financial journal's
//   account in the ledger and in no other financial journal; a journal that holds
//   documents is not deleted;
// - the VAT codes (B_PAR_BtwC_*): a pattern bound as a value, three orders, a code not
//   taken twice, return boxes of at most 5 characters;
// - the VAT rates (B_PAR_BtwT_*): only the percentage of an existing rate number changes.
// Every write needs at least a user's level in the open dossier and an open (not closed)
// fiscal year.

namespace ksb::standin {

class StandinServer;

// Completes the journal table, makes the columns known to the generic reads and adds the
// handlers. Call after installDossierTables.
void installYearSetup(StandinServer &server);

} // namespace ksb::standin
