#pragma once

// Stand-in of the openings of customers and suppliers and of the opening figures of the
// annual VAT listing:
// - openings of a relation kind ("K" or "L") in the fiscal year the session has open, in
//   two states: provisional ("V", as the spreadsheet import sends them, B_OPEN_Insert)
//   and definitive ("D", after B_OPEN_Verwerken replaced or added to them). A row names
//   its relation by VAT number and name; an unknown relation, a document kind or F/C
//   letter outside the kind's rules, or no journal, number, date, currency, rate or total
//   is refused. B_OPEN_ControleADR names the pairs of name and VAT number of no relation;
//   B_OPEN_GetSaldo sums debit and credit per state.
// - the VAT-listing figures per kind, calendar year and VAT number ("KSBIMPBTWL"):
//   B_OPEN_BTWL_Import stores a whole list or nothing (valid Belgian numbers of the
//   call's kind and year only; a number already stored adds up), B_OPEN_BTWL_Controle
//   counts and names the numbers of no relation of the kind.
// - the groups of the ledger accounts ("KSBargroepen", B_ARGROEPEN_*): a number above 0,
//   added once, with a description of at most 80 characters.
// - the groups of periodic bookings ("KSBJPGROEPEN", B_PERJP_Groepen_IUD): a code unique
//   per kind, an ordinary miscellaneous journal of the open year, and for accrual groups
//   (kind 0) an account of its chart or "*1*", for recurring ones (kind 1) none.
// Every write needs a user's level in the open dossier; openings need an open (not
// closed) fiscal year.

namespace ksb::standin {

class StandinServer;

// Creates the tables, makes "KSBIMPBTWL" known to the generic reads, seeds a demo file
// (openings in both states, last year's listing figures, periodic groups of both kinds) and adds the handlers. Call
// after installDossierTables and installRelations.
void installOpenings(StandinServer &server);

} // namespace ksb::standin
