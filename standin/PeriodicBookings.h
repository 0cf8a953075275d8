#pragma once

// Periodic (accrual) bookings made from a journal line: a plan spreads an amount over a
// number of future bookings on an account. Here: the tables, the check whether a line
// already has a plan, and moving a line's plan to another account.

#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class StandinServer;
struct DocKey;

// Moves the bookings not yet made of the plans of one journal line to account `brs`; the
// caller holds the write transaction.
void movePlannedBookings(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2, const QString &brs);

// Creates the tables and registers the handlers.
void installPeriodicBookings(StandinServer &server);

} // namespace ksb::standin
