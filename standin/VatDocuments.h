#pragma once

// The VAT documents of a dossier as its VAT documents hub sees them:
// - the duty rows of the dossier per period of validity (B_BTW_Interval_Get, and
//   CL_DOS_BTW_Insert / _Delete for the open dossier only; a new row starts after the
//   last one begins, which then ends the day before);
// - the returns, settlements, IC listings and client listings of a range (B_BTW_GetAll);
// - a return's status (B_BTWA_Update), its nil form (B_BTWA_MaakNIHIL) and its removal
//   (B_BTWA_Delete); the removal of a client listing (B_BTWL_Delete) and an IC listing
//   (B_ICLH_Delete); the settlement of a period (B_BTWAF_Get2, _Update, _Verwijderen,
//   table "KSBBTWAF"); the listing headers "KSBBTWLH" and "KSBICLh" for the table reads;
// - the check of a client listing's numbers (B_BTWL_Controle);
// - the check of a return's grids (B_BTWA_Controle) and the pre-check of its period
//   (B_BTWA_Check2, months 1-12 and quarters 13-16; in the listings' family file);
// - the VAT centralisation entry of an exported or sent return (B_BTWA_BTWCentralisatie),
//   booked in a miscellaneous journal of an open fiscal year, definitive only when asked;
// - the background jobs that make a return (3500, adding up the period's document VAT
//   grids), an IC listing (3510, the period's EU customers), a client listing (3520, the
//   year's Belgian customers or suppliers above the minimum), a settlement (3530, from
//   the return's grids 71 and 72) and the upload to the accountant (3550, status 3).
// A made return or listing (0) whose check (B_BTWA_Controle, B_BTWL_Controle,
// B_ICL_Controle) finds no error is approved (1) when a user checks it.
// Every write needs a user's level. A return is approved (1) or set back (0) only while
// it is 0 or 1; it gets 2 only with a file name and when it is not provisional; 3 only by
// the upload job. Only a made return (0) can become a nil return.

#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class TBTWAfrekening;

namespace ksb::standin {

class StandinServer;

// The sums per VAT grid of the dossier's documents booked from day `from` to day `to`
// (only the definitively booked ones when `definitive`): what a return of that period
// totals before any grid is changed by hand.
QMap<QString, double> documentGridTotals(QSqlDatabase db, int dossier, double from, double to, bool definitive);

// The latest return of exactly the days `from` to `to` (volgnr 0: none) and whether it
// counts only the definitively booked documents.
struct PeriodReturn {
    int volgnr = 0;
    bool definitive = false;
};
PeriodReturn returnOfPeriod(QSqlDatabase db, int dossier, double from, double to);

// Fills the grids of return `volgnr` with the sums of the VAT grids of the dossier's
// documents booked from day `from` to day `to` (only the definitively booked ones when
// `definitive`); grids changed by hand keep their amount.
void fillReturnGrids(QSqlDatabase db, int dossier, int volgnr, double from, double to, bool definitive);

// The settlement of a period (year, period code) as B_BTWAF_Get2 answers it; Jaar 0 when
// there is none.
std::unique_ptr<TBTWAfrekening> settlementOf(QSqlDatabase db, int dossier, int jaar, int kw);

// The demo's client listing of last year and IC listing of last quarter, made by the
// listing jobs' own routines from the definitively booked documents, when the demo has
// none yet; call once every family has booked its demo documents.
void seedDemoListings(QSqlDatabase db);

void installVatDocuments(StandinServer &server);

} // namespace ksb::standin
