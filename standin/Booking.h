#pragma once

// The one writer of bookings in the stand-in. A document handed over whole (a seeded
// document, an import, a copy) is booked here: its header, and from its lines the journal
// lines, the VAT grids, the open items it opens or settles and so the ledger, in one
// savepoint: all of it or nothing. Purchase and sales documents come as booking lines with
// VAT; their journal lines, grids and item are derived as the entry window derives them.
// Statements and miscellaneous entries come as journal lines; a statement gets its
// movement line on the journal's account.

#include "Documents.h"

#include <QSqlDatabase>
#include <QString>

#include <utility>
#include <vector>

namespace ksb::standin {

// A cost or revenue line of a purchase or sales document.
struct VatBookingLine {
    QString brs, oms, btwc;
    QString bvrst = QStringLiteral("NORMAAL");
    double bbasis = 0;    // the base on the kind's normal side; below 0 on a credit note
    int btwt = 4;         // the VAT rate's number
    double aftrekp = 100; // the deductible share of a purchase's VAT
};

// A journal line of a statement or miscellaneous entry, in the document's currency.
struct EntryLine {
    QString brs, kl, klnr, oms, comm;
    double db = 0, cr = 0;
    // The item the line belongs to. Empty: a relation's line opens an item of its own,
    // another line none.
    QString afpcode;
    bool settles = false; // the line settles that item: it is closed once its balance is 0
    bool opensItem = true; // false: a relation's line without an item code of its own
    int lynnr = 0, lynnr2 = -1; // 0: numbered here (a statement a line each, an entry one entry)
};

struct BookingDocument {
    DocKey key;
    int status = 2;
    QString doc, fc = QStringLiteral("F"), klnr, ref, gm, comm, munt = QStringLiteral("EUR");
    double koers = 1, bdatum = 0, fdatum = 0, vdatum = 0, totaal = 0, btw = 0, bs = 0, es = 0;
    int lockstatus = 0, betwijze = 0;
    std::vector<VatBookingLine> vatLines; // purchases and sales
    std::vector<EntryLine> lines;         // statements and entries
};

// Books the document: empty when it is stored whole, else why nothing was stored (the
// key is taken, its lines do not balance, or a purchase or sales document that is not
// new has critical check findings). The caller may hold a transaction; this runs in a
// savepoint of its own.
QString bookDocument(QSqlDatabase db, int dossier, const BookingDocument &d);

// Books a document already stored (one entered line by line, a copy, a statement made
// from a bank file) at `status`, through the same steps as above: what follows from its
// lines is derived again (a purchase or sales document's journal lines, grids and item;
// a statement's movement line), then it is refused unless its lines balance and, when
// booked definitively or when it is a purchase or sales document, its check has no
// critical findings. Empty when booked; else why, and the document stays as it was.
QString bookStoredDocument(QSqlDatabase db, int dossier, const DocKey &k, int status);

// The next free sequence number in the document's fiscal year and journal.
int nextDocumentNumber(QSqlDatabase db, int dossier, const DocKey &k);

// The VAT rate's number and the VAT code of a booking line of the kind at `rate` percent:
// purchases on grid 81, sales on the code of their rate (21, 12, 6, else 0 %).
std::pair<int, QString> bookingVatCode(const QString &kind, double rate);

// The demo's documents through the routine above, once the journals, accounts, VAT
// tables and relations are there: purchases at 21, 12 and 6 %, a partly deductible cost,
// sales in Belgium, intra-community supplies (goods of one sent back) and an acquisition,
// credit notes and a foreign-currency invoice in the quarter before the current one, and
// this month's statements that settle some of them.
void seedDemoBookings(QSqlDatabase db);

// The demo's VAT returns that have no grids yet get those of their period's bookings;
// call once every family has seeded its documents.
void fillDemoReturns(QSqlDatabase db);

// The demo's VAT returns made again from their period's bookings (grids set by hand
// kept): for a demo just seeded, once the families seeded after the application server
// (fixed assets, linked UBL files) have booked their documents too.
void refillDemoReturns(QSqlDatabase db);

} // namespace ksb::standin
