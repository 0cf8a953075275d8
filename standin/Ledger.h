#pragma once

// The chart of accounts of a dossier's fiscal years and their units of quantity:
// - B_AR_Get: one page of accounts with their balance (of the fiscal year or of the
//   active period, summed from the booked journal lines), B_AR_Insert/_Update/_Copy/
//   _Delete; B_AR_Import adds a whole list of six-digit accounts (those the chart has
//   stay as they are), optionally after emptying the chart of the accounts nothing uses,
//   and refuses an empty list. An account with bookings or named as a centralisation
//   account is kept, and its deletion answers success with xErr 1 and the reason.
// - B_HOEV_Insert/_Update/_Delete on the units of an account ("BJnnnnHoev").
// - B_BJ_CheckCentralisatieRekeningen: the required centralisation rows of a fiscal year
//   must each name an account of its chart.
// - B_SilverFinSync: recorded for the session's dossier; no outside service is reached.
// Every write needs the bookkeeping level of a user. With demo data, both demo dossiers
// get a Belgian chart and the required centralisation rows of their fiscal year 1.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ksb::standin {

class StandinServer;

// Creates the tables when missing (completing an older account table), registers them
// for the table reads, seeds the demo chart into a demo file and adds the handlers.
void installLedger(StandinServer &server);

// The accounts of a fiscal year as the ledger window lists them (B_AR_Get): those the
// search `pattern` finds in `mode`, without locked ones unless asked, each with its
// "saldo" of the lines of booked documents dated van..tot; only those with a balance when
// asked; in `sort` order (number, description, balance down, balance up); rows from..to
// when both are set. Reports narrow it to one account (`brs`) and to the definitively
// booked documents. Columns: every column of the account and "saldo".
struct AccountSelection {
    int bjnr = 0;
    QString pattern;
    int mode = 0;
    int sort = 0;
    bool withLocked = false;
    double van = -1e9, tot = 1e9;
    bool onlyWithBalance = false;
    int from = 0, to = 0;
    QString brs;
    bool definitiveOnly = false;
};
QSqlQuery selectAccounts(QSqlDatabase db, int dossierId, const AccountSelection &selection);

// The reason why fiscal year `bjnr` of `dossierId` cannot be booked in: the required
// centralisation rows that are empty or name no account of its chart. Empty when all
// are there (or the tables are missing).
QString missingCentralisation(QSqlDatabase db, int dossierId, int bjnr);

} // namespace ksb::standin
