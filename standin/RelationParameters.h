#pragma once

// The stand-in's writes of a relation's bookkeeping and Intrastat parameters, stored in
// the relation's row of DOSADRKSB:
// - D_ADRKSB_L_Update / D_ADRKSB_K_Update: the supplier's or customer's defaults. The
//   centralisation number is one of the rows 21-25 (suppliers) or 1-5 (customers); the
//   booking proposals, empty or active ones of the open fiscal year for purchases (sales)
//   and invoices or credit notes as named; the VAT rate an existing rate number of that
//   year; the payment methods 0 or the dossier's; a customer's reminder contact one of
//   the relation's contacts.
// - D_ISGC_Update: country, goods code, transport mode, incoterm and region, each empty
//   or one of the dossier's countries and goods codes and the system's lists.
// Also the tables the dialogs read: the dossier's goods codes DOSISGC and the system
// tables is001 (transport modes), is002 (natures of transaction), is003 (incoterms) and
// is004 (regions) with their descriptions in Dutch, French and English (oms, oms2, oms3).
// Writes need the user level.

class QSqlDatabase;

namespace ksb::standin {

class StandinServer;

void installRelationParameters(StandinServer &server);

// Makes, registers for the table reads and fills the Intrastat system lists and the goods
// codes table; every family that reads them calls it (it is idempotent).
void createIntrastatTables(QSqlDatabase db);

} // namespace ksb::standin
