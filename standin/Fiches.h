#pragma once

// The fiches 281.50 of a dossier, kept in fiche sets per kind and income year:
// - the sets (table fiche_h, read as "KSBficheh"): made from the year's fiche zones of the
//   document lines ("KSB", one fiche per beneficiary with its identity from the relation)
//   or empty ("MAN"); checked (status 1 with errors, 2 approved), uploaded (2 to 3) and
//   exported as UTF-8 XML (2 or more to 4); provisional sets are neither uploaded nor
//   exported; the status can be set back;
// - the fiches (fiche_d) with their zones (fiche_z): listed (a bound LIKE on the
//   beneficiary), added (the next free number for -1, a taken number refused), changed,
//   deleted (one, -1 all, -2 the set), renumbered, marked and copied into a new set.
// The fiches of a set at status 2 or more do not change. Every write needs a user's level.
// The country list "BELCOctry" is a system table read through the generic reads.
// With demo data, dossier 1 gets last year's set from the bookkeeping: three fiches,
// checked with warnings, provisional.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ksb::standin {

class StandinServer;

// The fiches of a fiche set whose beneficiary is like `pattern` (empty all), by number, as
// the fiche-set window lists them (B_FICHE_Getd): fiche, jaar, jaarvolgnr, fichevolgnr,
// fichemodel, naamgem, selstatus, bdatum, ts, doc, doc_bjnr, doc_soortdoc, doc_dagb,
// doc_volgnr.
QSqlQuery ficheRows(QSqlDatabase db, int dossier, const QString &fiche, int jaar, int jaarvolgnr, const QString &pattern);
// The zones of one fiche (B_FICHE_Getd2): fzone, oms, bbasis, by zone.
QSqlQuery ficheZoneRows(QSqlDatabase db, int dossier, const QString &fiche, int jaar, int jaarvolgnr, int fichevolgnr);

void installFiches(StandinServer &server);

} // namespace ksb::standin
