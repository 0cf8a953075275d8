#pragma once

// The booking rules of bank and payroll statements in the stand-in: standing orders,
// direct debits, automatic-booking rules, globalised transactions with their details, and
// the payroll account and department conversion tables. The rules are written one row per
// call and applied when a statement's lines are analysed or a payroll file is booked.

#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class StandinServer;
struct DocKey;

// Proposes a booking for one statement line by the dossier's rules, in this order:
// standing orders (transaction code, counterparty account, amount or the variable amount
// -999999), direct debits (transaction code, creditor number of the communication),
// automatic rules (transaction code, kind and type of communication, the "from:to:value"
// criteria on the communication text) and globalised transactions (their header on the
// line or on its movement, the detail by the line's transaction code). True when a rule
// matched and its proposal was stored on the line (status 1).
bool proposeByRules(QSqlDatabase db, int dossier, int codanr, int volgnr, int detailnr);

// The ledger account a payroll statement's account is booked on: the conversion row's
// account, else the account as the file gives it.
QString sodaLedgerAccount(QSqlDatabase db, int dossier, const QString &sodaAccount);

// Charges a booked payroll line (document key, line lynnr2) to the analytic account that
// the department converts to, on the plan of the departments; nothing when the line has
// no department or the department has no conversion row.
void bookSodaDepartment(QSqlDatabase db, int dossier, const DocKey &k, int lynnr2, const QString &brs,
                        const QString &department, double debit, double credit);

// Registers the rule handlers and the rule tables for the generic reads, creates the
// tables and seeds the demo rules.
void installCodaRules(StandinServer &server);

} // namespace ksb::standin
