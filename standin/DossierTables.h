#pragma once

// Stand-in tables of a dossier's parameters and of its fiscal years, as the data
// module's parameter caches read them, and the user parameters:
// - D_OpenTabellen answers each table request (list name, table, fields, condition,
//   order, rows) through the generic table read's grammar, limited to the open dossier;
//   one refused request refuses the whole call with its reason.
// - D_UserPars_Load and D_UserPars_Update read and store the parameters of the
//   session's own user (an argument never names another user).
// - The resource strings are kept per module and id with one text per language.
// With demo data, the demo dossiers get their parameter rows, languages, currencies,
// countries, salutations, VAT rates and codes and booking proposals, and the demo user a
// parameter. The ledger's tables (chart of accounts, units, centralisation accounts) are
// installed with these.

namespace ksb::standin {

class StandinServer;

// Creates the tables when missing, seeds the demo rows into an empty demo file and adds
// the handlers.
void installDossierTables(StandinServer &server);

} // namespace ksb::standin
