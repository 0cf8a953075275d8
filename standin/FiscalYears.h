#pragma once

// Stand-in of the writes on a dossier's fiscal years (table boekjaren):
// - B_BJ_Insert: a new fiscal year (its number in DPar1) that overlaps none; transfer
//   mode 0 copies the previous year's journals, accounts, VAT codes and rates, booking
//   proposals and parameter rows; it becomes the start-up year (row 19) and the scan
//   year (row 4) when asked. Needs a user's level.
// - B_BJ_Update, B_BJ_VerkortenVerlengen ("K" shortens, "L" extends): new dates that
//   leave no document outside and overlap no other year.
// - B_BJ_Delete: only a year without documents.
// - B_BJ_ControleAfsluiten: the report before closing: new or provisional documents are
//   errors, a missing target year for the transfer is critical.
// - B_BJ_Afsluiten: closes the year ("AFGESLOTEN" "J"); with a transfer it books the
//   balance accounts' totals into the target year as an opening entry on the given date
//   (journal "*OPEN*"), the year's result on the carried-forward account.
// - B_BJ_TijdOverdracht, B_BJ_TijdOverdrachtDelete: the same entry booked provisionally
//   in journal "*TEMP*" of the target year, and removed again.
// - B_BJ_TerugOpenen: reopens a closed year; system administrators only.
// Every write is refused on a closed year; those above a user's need an administrator.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace ksb::standin {

class Call;
class StandinServer;

// The source dossier of a copy into the session's dossier: another dossier the user may
// open. Otherwise answers the call's result with the reason and returns false.
bool needsCopySource(Call &c, int vanDossier);
// Copies the rows of a table of the whole dossier (narrowed by `filter`, a condition on
// the table's own columns with its bound `values`) from one dossier into another; rows
// whose key the target holds already stay as they are, identical rows are not doubled.
void copyDossierRows(QSqlDatabase db, const char *table, int fromDossier, int toDossier,
                     const QString &filter = QString(), const QVariantList &values = {});

// Adds the handlers and seeds the demo dossier's previous calendar year, closed, with
// its journals and booked documents. Call after installDocuments and installPeriods.
void installFiscalYears(StandinServer &server);

} // namespace ksb::standin
