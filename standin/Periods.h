#pragma once

// Stand-in of the periods of a dossier: named date ranges of a fiscal year, or of none
// (fiscal year -1), that reports and selections offer.
// - B_Periodes_Get: the periods whose title matches a LIKE pattern (bound, never pasted
//   into the statement), within optional date bounds (-1 is none), those of no fiscal
//   year first, then by fiscal year and date, with the fiscal year's code, title and dates.
// - B_Periodes_Insert, _Update, _Delete, _LockUnLock: one period; a change never moves a
//   period to another fiscal year, an unknown number (-1 too) is refused.
// - B_Periodes_InsertAutomatisch: the months and/or quarters of a range of a fiscal year,
//   titled by month or quarter with the year or a text added; a range already present is
//   not added twice.
// Every write needs an administrator's level and is refused on a closed fiscal year.

#include <QSqlDatabase>

namespace ksb::standin {

class StandinServer;

// Creates the table when missing, seeds the demo periods into a demo file (the open
// year's months and quarters, one month blocked, and two periods of no fiscal year) and
// adds the handlers.
void installPeriods(StandinServer &server);

} // namespace ksb::standin
