#pragma once

// The dashboard's figures, all taken from the booked journal lines of the session's
// dossier (documents of status 2 only, or of status 1 and 2 with DocStatus 1):
// - B_DASHBOARD_GetRR: the results account (classes 6 and 7) of both periods, as rows of
//   level 0 (class), 1 (two-digit group) and 2 (account, not visible at first), an XML
//   table stream; B_DASHBOARD_GetRRRes: the four result figures as costs and revenues of
//   each period; B_DASHBOARD_GetBalans: debit and credit of every account of both periods,
//   a JSON table stream;
// - B_DASHBOARD_GetD: the journals of the fiscal year with their documents and lines;
// - B_DASHBOARD_GetBS / _GetBSDagb: the financial journals with their balance, and the
//   balance of one of them after each booking day;
// - B_DASHBOARD_GetKL: turnover per month ("OMZET"), the open items ("SALDO") and the
//   relations with the largest turnover ("TOP") of the customers or suppliers;
// The dashboard's investments of an asset group (B_DASHBOARD_GetAFS) come from the asset
// register (Assets.h).
// `Bjnr` must name a fiscal year of the dossier; a period with a from-date of -1 is
// absent (its amounts are 0).
// The generic reads also name "KSBperiodes" (the dossier's periods); the asset groups
// ("AFSgroepen", a dossier table) get their demo rows here. Report jobs 1100-1108 (customer and
// supplier reports) are checked before they are queued.

namespace ksb::standin {

class StandinServer;

void installDashboard(StandinServer &server);

} // namespace ksb::standin
