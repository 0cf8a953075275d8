#pragma once

// Stand-in of the dossier's bookkeeping settings beside its numbered parameter rows:
// - the reminder costs per level (KSBRAPPM, levels 1 to 4, cost kinds 0 and 1);
// - the CodaBox folder (changed by administrators only; the same folder written back
//   passes) and the SilverFin dossier name;
// - the payment methods (KSBBW): "I" refuses a number that exists, "U" and "D" one that
//   does not;
// - the fiche 281.50 models (KSB28150H), synchronised from a small system list;
// - the OSS boxes per EU country (GOODS/SERVICES, STANDARD/REDUCED, a box of at most 5
//   characters) and the scheme with its numbers in parameter rows 70 to 72;
// - the debtor accounts (BETDBTR) and payment kinds (BETPMT) of the payment files, whose
//   codes come from the pain.001 lists and whose debtor account must exist; an account
//   that a payment kind uses may be deleted.
// Every write needs at least a user's level in the open dossier. With demo data every
// demo dossier gets every catalogue row it lacks and a set of each of the above.

class QSqlDatabase;

namespace ksb::standin {

class StandinServer;

// Seeds the bookkeeping parameter rows (KSBPM1) a demo dossier lacks. The dossier tables'
// demo seed calls it too, so a demo file with only the dossier tables has the same rows.
void seedDemoParameterRows(QSqlDatabase db, int dossier);

// Creates the tables, makes them known to the generic reads, seeds the demo rows into a
// demo file and adds the handlers. Call after installDossierTables.
void installBookkeepingSettings(StandinServer &server);

} // namespace ksb::standin
