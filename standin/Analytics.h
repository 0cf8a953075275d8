#pragma once

// Analytic accounting of a dossier: its plans (ANLplanh: a code of at most 6 characters, a
// description, kind 0 cost centre or 1 cost carrier, a sort number, a blocked flag "J"/"N"
// and a comment), the analytic accounts of each plan (ANLpland, also known as ANLplanr:
// a number of exactly 6 digits, a description, a blocked flag and a comment), the
// ledger-account selections of a plan (ANLverd: one account number or a search text of at
// most 6 characters) and the booking proposals of a selection per journal (anlbvrst: per
// analytic account a fixed amount "B" or a percentage "P", with a quantity).
// - B_ANLh_Get / _InsertUpdate / _Delete: plans; codes unique, a plan is deleted only
//   when it has no accounts left (its selections go with it).
// - B_ANLd_Get / _InsertUpdate / _Delete: the accounts of a plan (their proposal lines go
//   with a deleted account).
// - B_ANLverd_InsertUpdate / _Delete: selections (a deleted one takes its proposals).
// - B_ANLbvrst_Gen / _Get / _Update / _Delete: proposals. Making them replaces, for every
//   plan, selection and journal asked (an empty text asks for all), the lines by one line
//   per unblocked account of the plan, percentages that add up to 100.00.
// Every write needs the session user's level 2 in the open dossier.
// With demo data: the demo plans and their accounts, a selection and its proposals, made
// through the same routines.

#include <QSqlDatabase>

namespace ksb::standin {

class StandinServer;

void installAnalytics(StandinServer &server);

} // namespace ksb::standin
