#pragma once

// Periodic (accrual) bookings made from a journal line: a plan spreads an amount over a
// number of future bookings on an account. Here: the tables, the check whether a line
// already has a plan, and moving a line's plan to another account.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace ksb::standin {

class StandinServer;
struct DocKey;

// Moves the bookings not yet made of the plans of one journal line to account `brs`; the
// caller holds the write transaction.
void movePlannedBookings(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2, const QString &brs);

// The plans of kind `soort` (0 accruals, 1 recurring bookings) as the plans window lists
// them (B_PERJP_Get query 0): of group `groep` (empty all) whose description is like
// `pattern`; status 0 those with bookings still to make, 1 those fully booked, any other
// all; account descriptions from fiscal year `bjnr`. Columns soort, volgnr, vanbrs,
// vanbrsoms, oms, bedrag, tegenbrs, tegenbrsoms, comm, aantal, soortaantal, groep and the
// document's b_bjnr, b_soortdoc, b_dagb, b_volgnr, b_doc, b_revisie.
QSqlQuery periodicPlanRows(QSqlDatabase db, int dossier, int bjnr, int soort, int status, const QString &groep,
                           const QString &pattern);

// The bookings of one plan as its planning lists them (B_PERJP_Get query 1, "PERJPP"):
// plannr, aantal, execdatum, the booking document, then bedrag, geboekt and brs.
QSqlQuery planExecutionRows(QSqlDatabase db, int dossier, int soort, int volgnr);

// The journal entry a recurring plan books each time: lynnr, brs, oms, dbdoc, crdoc,
// plankode, arek.
QSqlQuery planEntryLines(QSqlDatabase db, int dossier, int soort, int volgnr);

// Books execution `plannr` of plan (soort, volgnr), as the plans window shows its lines, as
// a miscellaneous entry of the group's journal in the fiscal year its date falls in,
// definitively and through the booking routine (bookDocument); the execution is then
// marked booked with that document. Empty when booked; else why nothing was booked: the
// execution is not part of the plan or was booked already, no fiscal year open for booking
// holds its date, the group's journal is missing, or the routine refused the entry. The
// caller holds the write transaction.
QString bookPlannedExecution(QSqlDatabase db, int dossier, int soort, int volgnr, int plannr);

// Books every execution of the dossier's plans not yet booked whose date is on or before
// `upTo`, oldest first, each as above. What was booked, and for each execution left
// unbooked the reason.
struct PlannedRun {
    int booked = 0;
    QStringList refused;
};
PlannedRun bookDuePlannedExecutions(QSqlDatabase db, int dossier, double upTo);

// Creates the tables and registers the handlers.
void installPeriodicBookings(StandinServer &server);

} // namespace ksb::standin
