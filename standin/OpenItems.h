#pragma once

// Stand-in of the open items ("afpunten") over the booked lines. A line carrying a
// settlement code belongs to the item of that code on its account (and relation, for a
// customer or supplier line); the item is open until a line that settles it in full
// ("afpv" "J") brings its base balance to 0.
// - B_HT2_Get lists the items of a ledger account, honouring every field of its selection
//   (the items of customers and suppliers are listed with their history, Consultations.h);
// - B_DOC_FD2_BerekenSaldoAfpBRS and B_DOC_FD_BerekenSaldoAfpKL give an item's base balance;
// - B_CODA22_CheckBoekingOpCoda tells whether a statement file already assigned a line;
// - B_DOC_FD_InsertBRS and B_DOC_FD_InsertKL add the lines a settlement panel collected to
//   a statement or entry, settling the items whose codes they carry.
// - B_DOC_FD_InsertJP adds the lines of an entry template.
// Every write needs a user's level and an editable document.

#include "Documents.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <vector>

class THT2Sel;

namespace ksb::standin {

class StandinServer;

// One line to add: "nr" "XXX." and a number for a new line, else the code of the item it
// settles; a relation's line names kl and klnr, a ledger line its account.
struct PendingLine {
    QString nr, kl, klnr, brs, afpv, comm, oms;
    int soort = 3;
    double dbdoc = 0, crdoc = 0, dbbasis = 0, crbasis = 0;
    QString afpcode; // the code the stored line carries
    bool settles() const { return !nr.startsWith(QLatin1String("XXX.")); }
};

// Adds the lines to a statement (a line number each; the statement is then booked
// provisionally through the booking routine, which keeps its movement line opposite and
// refuses a statement that cannot balance) or an entry (one entry of them all): relation
// lines on the relation's centralisation account, base amounts left 0 from the
// document's rate, a line settling an item joining its account and relation; "afpv" "J" closes an item whose base balance becomes 0. New
// lines on an open-item account or relation open an item of their own. Empty when stored,
// else the refusal (a settled, locked or unknown item, an unknown account or relation, a
// line without amount) and nothing is stored. The caller checked that the document may be
// changed and runs it in a write transaction.
QString addSettlingLines(QSqlDatabase db, int dossier, const DocKey &k, bool relation, std::vector<PendingLine> lines);

// The base balance (debit - credit) of the lines of one code on booked documents whose
// owner matches `ownerSql` (on the line l, with its values), such as "l.kl = ? AND l.klnr = ?".
double itemBalance(QSqlDatabase db, int dossier, const QString &ownerSql, const QVariantList &owner,
                   const QString &code);

// Removes the lines of document `k` that `only` selects (conditions on doc_lines added to
// the document's key, with their values), or all of them. An item that one of them settled
// in full is open again unless its balance stays 0 without them. Returns the number of
// lines removed. The caller runs it in a write transaction.
int removeDocumentLines(QSqlDatabase db, int dossier, const DocKey &k, const QString &only = {},
                        const QVariantList &onlyValues = {});

// Each item a line of document `k` belongs to is settled in full when its balance on the
// booked documents is 0 and open otherwise (after the document added lines carrying its
// code: a copy of a payment, its reversal).
void settleItemsOfDocument(QSqlDatabase db, int dossier, const DocKey &k);

// The matching store, one for the statement panels and the account consultations: every
// booking line's settlement code (doc_lines.afpcode; the lines of one item share it) and
// the items settled in full (afp_closed: account, relation, code). A line is matched when
// its item is settled. Creates what is missing; every family using it calls it.
void ensureMatchingStore(QSqlDatabase db);

// LEFT JOIN of afp_closed as x on the line l: x.afpcode is not null when l's item is settled.
extern const char *const kClosedItemJoin;

// The debit and credit of a line l of the document h in the dossier currency: lines stored
// before the base amounts were kept carry them only in the document currency.
extern const char *const kDbBasis;
extern const char *const kCrBasis;

// A statement's line on its journal's account (line 999999) is the movement: made anew
// opposite to all the statement's other lines, so that the statement balances.
void restoreMovementLine(QSqlDatabase db, int dossier, const DocKey &k);

// The history of one ledger account as the history window lists it (B_HT2_Get with "Soort"
// 0): its lines with their document, relation and match, in the selection's order; the
// columns are those of the window's list. The account reports read it too.
QSqlQuery accountHistoryRows(QSqlDatabase db, int dossier, const THT2Sel &selection);

// The selection of the quantity history (B_HT_GetHoev): one unit on one account; kinds the
// "AVFD" letters; aantal 0 or below no quantity filter, else within afwijking; dates -1
// open; status -1 every document, else exactly that one; sorted 0 booking date, 1
// document date, 2 number, 3 due date; records from..to (-1 all).
struct QuantityHistorySelection {
    QString brs, hoev, kinds;
    double aantal = -1, afwijking = 0, van = -1, tot = -1;
    int status = -1, sorted = 0, from = -1, to = -1;
};
QSqlQuery quantityHistoryRows(QSqlDatabase db, int dossier, const QuantityHistorySelection &selection);

// The selection of the analytic history (B_HT_GetAnal): one plan (and analytic account,
// when given) on one account; bedrag 0 no amount filter; the rest as for the quantities.
struct AnalyticHistorySelection {
    QString brs, kinds, plankode, arek;
    double bedrag = 0, afwijking = 0, van = -1, tot = -1;
    int status = -1, sorted = 0, from = -1, to = -1;
};
QSqlQuery analyticHistoryRows(QSqlDatabase db, int dossier, const AnalyticHistorySelection &selection);

// Completes the line store with settlement codes, seeds the demo's open items and adds
// the handlers. Call after installDocuments and installRelations.
void installOpenItems(StandinServer &server);

} // namespace ksb::standin
