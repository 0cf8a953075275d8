#pragma once

// Stand-in of the set-up tables of a fiscal year that the set-up windows change:
// - the journals (B_PARdagb_InsertUpdate, B_PARdagb_Delete): a code unique within its
//   kind, the kind's lists of document types and journal sorts, a financial journal's
//   account in the ledger and in no other financial journal; a journal that holds
//   documents is not deleted;
// - the VAT codes (B_PAR_BtwC_*): a pattern bound as a value, three orders, a code not
//   taken twice, return boxes of at most 5 characters;
// - the VAT rates (B_PAR_BtwT_*): only the percentage of an existing rate number changes;
// - the booking proposals (B_PAR_Bvrst_*): a code of at most 5 unique per kind and F/C, at
//   most one VAT handling; their grid equivalences (B_PAR_Bvrst2_*), numbered here;
// - the entry templates (B_PAR_JDH_*, table BJnnnnJDH), numbered here for sequence -1.
// Every write needs at least a user's level in the open dossier and, for the tables of a
// fiscal year, an open (not closed) one. The document texts of the dossier
// (B_PARteksten_*) need a title of at most 30 characters and keep ten languages.

namespace ksb::standin {

class StandinServer;

// Creates and completes the tables, makes their columns known to the generic reads, seeds
// a demo file (two templates, an equivalence, a second language of the demo text) and
// adds the handlers. Call after installDossierTables.
void installYearSetup(StandinServer &server);

} // namespace ksb::standin
