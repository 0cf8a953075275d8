#pragma once

// Consulting the accounts of customers and suppliers over their booked lines (doc_lines
// with a relation kind and number):
// - B_HT1_Get: the lines of customers and suppliers by every field of the selection, for
//   the account history, the payment files and the statement panels alike;
// - B_ManueelAfpunten / B_ManueelAllesAfpunten: manual matching of balancing lines, of
//   the lines sent or of all open lines of a relation; B_DOC_D2_DeleteAfpunting removes
//   a whole matching; B_DOC_FD2_UpdateComm changes a line's comment;
// - B_OV_KL2: the open lines of a relation with their days past due on a date;
// - B_OUD_KL_Get: the open lines of the relations of a selection, for the ageing;
// - B_GetOmzet_Periode: turnover and VAT per month or year of a selection.
// Matchings live in the one matching store of the open items (ensureMatchingStore in
// OpenItems.h): matched lines share a settlement code whose item is settled. Payment
// orders that hold a line are in doc_payorders. Every write needs the bookkeeping level of a user. With demo
// data, a few demo relations get booked documents over the last fourteen months.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "Relations.h"

class THT1Sel;

namespace ksb::standin {

class StandinServer;

void installConsultations(StandinServer &server);

// Takes the consultations' demo documents, matchings, payment orders and bank journal out
// of the demo dossier again, for tests that count the other demo documents.
void removeDemoConsultations(QSqlDatabase db);

// The open lines of customer `klnr` as B_OV_KL2 lists them, in the order of their invoice
// dates, with their days past due on `date` counted from the due date (from the invoice
// date with `fromInvoiceDate`). Columns: bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2,
// klafpcode, dbbasis, crbasis, fdatum, vdatum, aDagenvv.
QSqlQuery openLinesOfCustomer(QSqlDatabase db, int dossierId, const QString &klnr, double date, bool fromInvoiceDate);

// The lines of customers and suppliers as B_HT1_Get lists them for `selection` (columns of
// its list "QRY": the consultation's line columns with kl, naam1, gem, afpstatus, d2_comm
// and betwijze); the relations' reports read them too.
QSqlQuery relationHistoryRows(QSqlDatabase db, int dossierId, const THT1Sel &selection);

// The open relation lines B_OV_KL2 lists: those of the relations of `relations`, their days
// past due (aDagenvv) on `date` from the due date (the invoice date without one, or always
// with `fromInvoiceDate`); invoice dates from..to (0 or below open); only definitively
// booked documents or all; in the order of the invoice dates (the latest first).
struct OpenLinesSelection {
    double date = 0;
    bool fromInvoiceDate = false;
    double invoicedFrom = -1, invoicedTo = -1;
    bool definitiveOnly = false;
    bool latestFirst = false;
};
QSqlQuery openRelationLines(QSqlDatabase db, int dossierId, const RelationListSql &relations,
                            const OpenLinesSelection &selection);

// The open relation lines B_OUD_KL_Get lists for the ageing: booked up to `date`, of the
// relations of `relations`, sorted 0 due date, 1 document date, 2 booking date.
QSqlQuery ageingRelationLines(QSqlDatabase db, int dossierId, const RelationListSql &relations, double date,
                              bool definitiveOnly, int sorted);

// The turnover with VAT included and the VAT of the purchase and sales documents of the
// relations of `relations` as B_GetOmzet_Periode reads them: per month (per year with
// `perYear`, month 0) of the booking dates from..to (0 or below open), credit notes
// subtracted, in the dossier's currency; of definitively booked documents or of all
// booked ones. Columns jaar, maand, omzetK, btwK, omzetl, btwl.
QSqlQuery turnoverRows(QSqlDatabase db, int dossierId, const RelationListSql &relations, bool perYear, double from,
                       double to, bool definitiveOnly);

// How many reminders named a booked line (stored in ksbrappeldoc by the reminder run), as
// an SQL expression over the line alias l.
extern const char *const kRemindersOfLine;

} // namespace ksb::standin
