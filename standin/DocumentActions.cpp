/*
 * Carries out the client's actions on stored documents: copying or reversing, moving, numbering,
 * marking, locking, accepting and editing their basic data. A handler checks the user's level,
 * unpacks its arguments and works on rows found through a DocKey within the session's dossier.
 * Where a write transaction is used, the lambda reports a refusal through variables captured by
 * reference, and the answer is sent after it has run. installDocumentActions has to create the
 * tables before the demo data is stored. The file also builds the small PDF and PNG files that
 * serve as demo attachments.
 */
#include "DocumentActions.h"

#include "Booking.h"
#include "DocumentEntry.h"
#include "OpenItems.h"
#include "Answers.h"
#include "Sessions.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

// Brings a typed number into the form in which it is stored and compared: "12" becomes 00000012, "
// f12 " becomes F12, and nine digits stay as they are. Empty input stays empty, which callers
// treat as a missing number.
QString storedNumber(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    // Starting from a non-empty text keeps empty input out of the padding; otherwise it would turn
    // into 00000000 and pass for a number.
    bool digits = !t.isEmpty();
    for (QChar ch : t)
        digits = digits && ch.isDigit();
    return digits && t.size() <= 8 ? t.rightJustified(8, u'0') : t;
}

// A number is unique per fiscal year, kind, journal and revision, so the same number may return
// with another revision. exceptVolgnr leaves one document out of the search, which lets a document
// keep its own number when it is edited. The revision must not reach SQL as NULL, because a
// comparison with NULL matches no row and a duplicate would go unnoticed.
bool numberTaken(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb,
                 const QString &doc, const QString &revisie, int exceptVolgnr)
{
    // The placeholder is shared by the documents that have no number yet, so it can't clash.
    if (doc == QLatin1String("*SCAN*"))
        return false;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? "
                                          "AND dagb = ? AND doc = ? AND revisie = ? AND volgnr <> ?"),
                           {dossier, bjnr, soortdoc, dagb, doc, revisie, exceptVolgnr}, "checking the number");
    return q.next();
}

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Stands in the doc column until giveScanNumbers replaces it; numberTaken, moveDocuments and
// setMarkerOnPdf treat it as "no number".
const QString kScan = QStringLiteral("*SCAN*");
const QString kNotFound = QStringLiteral("Document niet gevonden.");

// IF NOT EXISTS lets these statements run again on a database that already has the tables. The
// moment accts is part of the history's primary key, so two decisions on one document can't share
// it; lockAndAccept looks for a free moment for that reason.
const char *const kSchema[] = {
    // The acceptance history: one row per decision, keyed by its moment.
    "CREATE TABLE IF NOT EXISTS ksbdoca (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, accts REAL NOT NULL, accstatus INTEGER NOT NULL, accuser TEXT NOT "
    "NULL DEFAULT '', acccomm TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, accts))",
    // The document number placed on a linked PDF. The stored file itself is kept as it
    // was uploaded; the mark is what a download of the marked file would carry.
    "CREATE TABLE IF NOT EXISTS docfile_markers (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT "
    "NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, filenr INTEGER NOT NULL, marker TEXT NOT NULL, PRIMARY KEY "
    "(dossierid, bjnr, soortdoc, dagb, volgnr, filenr))",
};

// The tables that hang off a document's key; a move renumbers them all.
const char *const kKeyedTables[] = {"doc_headers", "doc_lines", "doc_d1", "doc_grids", "doc_grids_hand", "docfiles",
                                    "ksbdoca", "docfile_markers"};

// Reads the key from four arguments in a row: fiscal year, kind, journal and sequence number. A
// handler's own arguments follow at first + 4, as the lock and acceptance values in lockAndAccept
// do.
DocKey keyOf(const Call &c, int first = 0)
{
    return {c.inInt(first), c.inString(first + 1).trimmed(), c.inString(first + 2).trimmed(), c.inInt(first + 3)};
}

// The document exists in the session's dossier; answers the refusal otherwise.
bool needsDocument(Call &c, const DocKey &k)
{
    // statusOf gives a negative value when there is no such document. The refusal is sent here, so
    // a caller that gets false has to return without answering again.
    if (statusOf(c.server.storage().db(), c.session->dossierId, k) >= 0)
        return true;
    answerResult(c, failure(kNotFound));
    return false;
}

// The state and the limits of a fiscal year, with van and tot as day numbers. For a year that
// isn't found both limits stay 0, so the range tests of the callers turn down an ordinary booking
// date.
struct Year {
    bool found = false, closed = false;
    double van = 0, tot = 0;
};

Year yearOf(QSqlDatabase db, int dossier, int bjnr)
{
    Year y;
    QSqlQuery q = runBound(db, QStringLiteral("SELECT afgesloten, van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {dossier, bjnr}, "reading the fiscal year");
    if (q.next()) {
        y.found = true;
        y.closed = q.value(0).toString().trimmed() == QLatin1String("J");
        y.van = q.value(1).toDouble();
        y.tot = q.value(2).toDouble();
    }
    return y;
}

// Gives the highest sequence number plus one within year, kind and journal: after 1, 2 and 5 comes
// 6, and the gap stays. COALESCE turns the NULL of an empty journal into 0, so the first document
// gets 1. Call it in the transaction that also stores the document, or two documents could be
// given the same number.
int nextVolgnr(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = ? AND "
                                          "bjnr = ? AND soortdoc = ? AND dagb = ?"),
                           {dossier, bjnr, soortdoc, dagb}, "numbering the document");
    q.next();
    return q.value(0).toInt();
}

// Reads the column names from the database itself, so copyRows also takes along a column that is
// added to a table later. They are put in lower case because copyRows compares them with lower
// case names. A table that doesn't exist gives an empty list.
QStringList columnsOf(QSqlDatabase db, const char *table)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {QLatin1String(table)},
                           "reading the columns");
    QStringList cols;
    while (q.next())
        cols << q.value(0).toString().toLower();
    return cols;
}

// Copies the rows of one document in `table` under a new key; `exprs` gives an SQL
// expression for columns that change otherwise (the key columns are always replaced).
void copyRows(QSqlDatabase tx, const char *table, int dossier, const DocKey &from, const DocKey &to,
              const QHash<QString, QString> &exprs = {})
{
    const QStringList cols = columnsOf(tx, table);
    if (cols.isEmpty())
        return;
    // selected runs parallel to cols: the expression at a position fills the column at that
    // position. values collects the new key parts in the order in which their placeholders appear,
    // which follows the column order of the table.
    QStringList selected;
    QVariantList values;
    for (const QString &col : cols) {
        if (col == QLatin1String("bjnr")) {
            selected << QStringLiteral("?");
            values << to.bjnr;
        } else if (col == QLatin1String("soortdoc")) {
            selected << QStringLiteral("?");
            values << to.soortdoc;
        } else if (col == QLatin1String("dagb")) {
            selected << QStringLiteral("?");
            values << to.dagb;
        } else if (col == QLatin1String("volgnr")) {
            selected << QStringLiteral("?");
            values << to.volgnr;
        } else {
            // A column without an expression is copied as it is, dossierid included, so the copy
            // stays in its dossier. An expression becomes part of the SQL text and isn't bound, so
            // a text value has to come quoted with its inner quotes doubled. Two columns can
            // simply trade names, because the SELECT reads both from the source row.
            selected << exprs.value(col, col);
        }
    }
    // The placeholders of the select list come before those of the WHERE part, so the new key's
    // values go first and the source key's values last.
    runBound(tx,
             QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                 .arg(QLatin1String(table), cols.join(u','), selected.join(u','), QLatin1String(kKeyWhere)),
             values + keyValues(dossier, from), "copying the document");
}

// ---- copy or reverse ----

void copyOrReverse(Call &c)
{
    // Makes a new document from an existing one, as a plain copy (C) or as a reversal (T). The
    // checks come first, then the rows are copied under a new key with the needed columns changed,
    // and the booking routine has the last word on whether the result stays.
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    // A dynamic_cast of a null pointer gives null too, so a missing record and a record of another
    // type both end in this refusal. record owns the object and has to live as long as p is used.
    const auto *p = dynamic_cast<const TCopyDocPar *>(record.get());
    if (!p) {
        answerResult(c, failure(QStringLiteral("Geen gegevens ontvangen.")));
        return;
    }
    const QString action = p->CopyOrTegenBoeken.trimmed().toUpper();
    const DocKey from{p->FromBjnr, p->FromSoortDoc.trimmed(), p->FromDagb.trimmed(), p->FromVolgnr};
    if (action != QLatin1String("C") && action != QLatin1String("T")) {
        answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(action)));
        return;
    }
    if (!needsDocument(c, from) || !mayWriteIn(c, p->ToBjnr, false))
        return;
    const int dossier = c.session->dossierId;
    const QString dagb = p->ToDagb.trimmed();
    const QString revisie = notNull(p->ToRevisie.trimmed());
    // The time of day is dropped because the limits of the year are compared as day numbers: with
    // a last day of 45291, noon on that day would be 45291.5 and fall outside the year.
    const double bdatum = std::floor(p->BDatum);
    QString reason;
    // The kind is taken from the source, so a copy can change year and journal but not kind. The
    // sequence number stays 0 until the transaction assigns it.
    DocKey to{p->ToBjnr, from.soortdoc, dagb, 0};
    QString doc;
    // reason, to and doc are filled in by reference and read once the transaction is over. The
    // tests up to the numbering come before the first write, so returning from them leaves the
    // data as it was.
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        if (!journalExists(tx, dossier, to.bjnr, to.soortdoc, dagb)) {
            reason = QStringLiteral("Dagboek %1 bestaat niet voor deze documentsoort.").arg(dagb);
            return;
        }
        const Year y = yearOf(tx, dossier, to.bjnr);
        if (bdatum < y.van || bdatum > y.tot) {
            reason = QStringLiteral("De boekingsdatum %1 valt niet binnen het boekjaar.")
                         .arg(ksb::rtl::toQDate(bdatum).toString(QStringLiteral("dd/MM/yyyy")));
            return;
        }
        doc = storedNumber(p->ToDoc);
        if (doc.isEmpty()) {
            reason = QStringLiteral("Geef een documentnummer.");
            return;
        }
        if (numberTaken(tx, dossier, to.bjnr, to.soortdoc, dagb, doc, revisie)) {
            reason = QStringLiteral("Documentnummer %1 bestaat al in dagboek %2.").arg(doc + revisie, dagb);
            return;
        }
        to.volgnr = nextVolgnr(tx, dossier, to.bjnr, to.soortdoc, dagb);
        const bool reverse = action == QLatin1String("T");
        // Purchase (A) and sales (V) documents are rebuilt from their booking lines, the other
        // kinds from their journal lines. This choice decides below which tables are copied and
        // what a reversal changes.
        const bool entry = from.soortdoc == QLatin1String("A") || from.soortdoc == QLatin1String("V");
        // The new document is provisional, unlocked and not yet accepted; its dates move
        // with the booking date, the due date keeping its distance.
        QHash<QString, QString> header{
            {QStringLiteral("status"), QStringLiteral("1")},
            {QStringLiteral("doc"), QStringLiteral("'%1'").arg(QString(doc).replace(u'\'', QStringLiteral("''")))},
            {QStringLiteral("lockstatus"), QStringLiteral("0")},
            {QStringLiteral("accstatus"), QStringLiteral("0")},
            {QStringLiteral("codanr"), QStringLiteral("-1")},
        };
        // Reversing an invoice makes a credit note and the other way round, so the type flips
        // here. The booking lines are then copied without trading sides, and the booking routine
        // works out the side from this type.
        if (reverse && entry)
            header.insert(QStringLiteral("fc"), QStringLiteral("CASE WHEN fc = 'C' THEN 'F' ELSE 'C' END"));
        // The two columns trade places, so that the difference es - bs changes sign: 100 and 150
        // become 150 and 100, and a movement of 50 becomes -50.
        if (reverse && !entry) {
            header.insert(QStringLiteral("bs"), QStringLiteral("es"));
            header.insert(QStringLiteral("es"), QStringLiteral("bs"));
        }
        // All of the copy or none of it: the booking routine below may refuse it.
        runBound(tx, QStringLiteral("SAVEPOINT copying"), {}, "copying the document");
        copyRows(tx, "doc_headers", dossier, from, to, header);
        // SQL evaluates the right-hand sides with the row's old values, so vdatum - fdatum is
        // still the distance of the source document although fdatum changes in the same statement.
        // With old dates 100 and 130 and a booking date of 200, vdatum becomes 230.
        runBound(tx,
                 QStringLiteral("UPDATE doc_headers SET revisie = ?, comm = ?, vdatum = ? + (vdatum - fdatum), "
                                "bdatum = ?, fdatum = ?, ldatum = ? WHERE %1")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{revisie, notNull(p->Comm), bdatum, bdatum, bdatum, bdatum} + keyValues(dossier, to),
                 "dating the copy");
        // A reversal trades debit and credit together with their base amounts; a plain copy gets
        // an empty map, so its columns are taken over unchanged. The map serves the journal lines
        // only, not the booking lines.
        const QHash<QString, QString> sides =
            reverse ? QHash<QString, QString>{{QStringLiteral("db"), QStringLiteral("cr")},
                                              {QStringLiteral("cr"), QStringLiteral("db")},
                                              {QStringLiteral("dbbasis"), QStringLiteral("crbasis")},
                                              {QStringLiteral("crbasis"), QStringLiteral("dbbasis")}}
                    : QHash<QString, QString>{};
        if (entry) {
            // A purchase or sales document is copied by its booking lines, a reversal's
            // on the other side; its journal lines, VAT grids (a credit note's grids for
            // a reversed invoice) and its own item follow from them in the booking routine.
            copyRows(tx, "doc_d1", dossier, from, to,
                     reverse ? QHash<QString, QString>{{QStringLiteral("bbasis"), QStringLiteral("-bbasis")}}
                             : QHash<QString, QString>{});
        } else {
            // The lines of a statement or entry settle their items again, or undo that
            // when reversed; the grids set on its lines are taken over, a reversal's
            // with the opposite sign so that the two cancel out in the VAT return.
            QHash<QString, QString> lines = sides;
            // bdatum was rounded down above, so writing it without decimals loses nothing. The
            // lines hold a date of their own and would otherwise keep the one of the source.
            lines.insert(QStringLiteral("datum"), QString::number(bdatum, 'f', 0));
            copyRows(tx, "doc_lines", dossier, from, to, lines);
            copyRows(tx, "doc_grids", dossier, from, to,
                     reverse ? QHash<QString, QString>{{QStringLiteral("bdoc"), QStringLiteral("-bdoc")},
                                                       {QStringLiteral("bbasis"), QStringLiteral("-bbasis")}}
                             : QHash<QString, QString>{});
        }
        // The markers aren't copied with the files, because a marker holds the number of the
        // document it was made for. The acceptance history stays behind as well: the copy starts
        // without a decision.
        if (p->DF)
            copyRows(tx, "docfiles", dossier, from, to);
        // Booked provisionally through the one booking routine, or not made at all.
        reason = bookStoredDocument(tx, dossier, to, 1);
        // An empty reason means the booking was accepted. On a refusal the rows copied since the
        // savepoint are taken back while the surrounding transaction goes on. Items are settled
        // here for the kinds without booking lines, and only after the booking has succeeded.
        if (!reason.isEmpty())
            runBound(tx, QStringLiteral("ROLLBACK TO copying"), {}, "undoing the copy");
        else if (!entry)
            settleItemsOfDocument(tx, dossier, to);
        // ROLLBACK TO undoes the work but leaves the savepoint open, so the release is needed on
        // both paths.
        runBound(tx, QStringLiteral("RELEASE copying"), {}, "copying the document");
    });
    if (!reason.isEmpty()) {
        answerResult(c, failure(reason));
        return;
    }
    // The client learns the new sequence number and the number as stored, which may differ from
    // what was typed: 12 comes back as 00000012.
    auto r = okResult();
    r->DPar1 = to.volgnr;
    r->Par1 = doc;
    answerResult(c, std::move(r));
}

// ---- moving documents ----

// Renumbers a document and everything under its key.
void moveKey(QSqlDatabase tx, int dossier, const DocKey &from, const DocKey &to)
{
    // The rows are found by the old key, one table after another, so this has to run inside a
    // transaction or a document could end up split over two keys. The new sequence number must be
    // free. A table that hangs off the document key but isn't in kKeyedTables would leave its rows
    // behind under the old key.
    for (const char *table : kKeyedTables)
        runBound(tx,
                 QStringLiteral("UPDATE %1 SET bjnr = ?, soortdoc = ?, dagb = ?, volgnr = ? WHERE %2")
                     .arg(QLatin1String(table), QLatin1String(kKeyWhere)),
                 QVariantList{to.bjnr, to.soortdoc, to.dagb, to.volgnr} + keyValues(dossier, from),
                 "moving the document");
}

void moveDocuments(Call &c)
{
    // Moves the selected documents to another fiscal year or journal, one by one. A refused
    // document adds to xErr and a line to reasons, while the loop goes on with the next one.
    if (!needsLevel(c, LevelUser))
        return;
    const int toBjnr = c.inInt(0);
    const QString toSoort = c.inString(1).trimmed(), toDagb = c.inString(2).trimmed();
    const int dateAction = c.inInt(3);
    const double givenDate = std::floor(c.inDouble(4));
    const bool onlyScan = c.inBool(5);
    auto record = c.inRecord(6);
    const auto *sel = dynamic_cast<const TDOCSel *>(record.get());
    if (!sel) {
        answerResult(c, failure(QStringLiteral("Geen selectie ontvangen.")));
        return;
    }
    if (!mayWriteIn(c, toBjnr, false))
        return;
    const int dossier = c.session->dossierId;
    auto r = okResult();
    QStringList reasons;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        // Without the target journal no document can be moved, so the whole request ends here with
        // a single error.
        if (!journalExists(tx, dossier, toBjnr, toSoort, toDagb)) {
            ++r->xErr;
            reasons << QStringLiteral("Dagboek %1 bestaat niet voor deze documentsoort.").arg(toDagb);
            return;
        }
        const Year target = yearOf(tx, dossier, toBjnr);
        for (const DocKey &k : selectedKeys(tx, dossier, *sel)) {
            QSqlQuery h = runBound(tx,
                                   QStringLiteral("SELECT status, doc, revisie, bdatum FROM doc_headers WHERE %1")
                                       .arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k), "reading the document");
            if (!h.next())
                continue;
            const int status = h.value(0).toInt();
            const QString doc = h.value(1).toString(), revisie = h.value(2).toString();
            const double bdatum = h.value(3).toDouble();
            const QString name = QStringLiteral("%1-%2 %3").arg(k.soortdoc, k.dagb, doc);
            // The tests from here on come in two sorts: documents that the request doesn't concern
            // are passed over without a word, and documents that it does concern but that can't be
            // moved are counted as errors.
            if (onlyScan && doc != kScan)
                continue;
            // A move stays within one kind, and a document that is already in the target year and
            // journal has nowhere to go. Without the second test such a document would find its
            // own number taken and be reported as an error.
            if (k.soortdoc != toSoort || (k.bjnr == toBjnr && k.dagb == toDagb))
                continue;
            if (status >= 2) {
                ++r->xErr;
                reasons << name + QStringLiteral(" : een definitief geboekt document wordt niet verplaatst.");
                continue;
            }
            // This looks at the year the document leaves; the year it goes to was tested by
            // mayWriteIn before the transaction.
            if (yearOf(tx, dossier, k.bjnr).closed) {
                ++r->xErr;
                reasons << name + QStringLiteral(" : het boekjaar van het document is afgesloten.");
                continue;
            }
            // Action 1 takes the first day of the target year, 2 the date given by the client, and
            // another value keeps the document's own date. Keeping the date of a document from
            // 2023 while moving it to a 2024 calendar year therefore fails the next test.
            const double newDate = dateAction == 1 ? target.van : dateAction == 2 ? givenDate : bdatum;
            if (newDate < target.van || newDate > target.tot) {
                ++r->xErr;
                reasons << name + QStringLiteral(" : de boekingsdatum valt niet binnen het boekjaar.");
                continue;
            }
            // The search also sees the documents moved earlier in this loop. When two selected
            // documents from different journals have the same number and revision, the first one
            // is moved and the second is refused.
            if (numberTaken(tx, dossier, toBjnr, toSoort, toDagb, doc, revisie)) {
                ++r->xErr;
                reasons << name + QStringLiteral(" : het nummer bestaat al in dagboek %1.").arg(toDagb);
                continue;
            }
            // The number is asked for again per document, because the previous move has just used
            // one up.
            const DocKey to{toBjnr, toSoort, toDagb, nextVolgnr(tx, dossier, toBjnr, toSoort, toDagb)};
            moveKey(tx, dossier, k, to);
            // The rows are under the new key by now, so the date updates have to use to; with k
            // they would match nothing. Header and lines both hold the date and change together.
            runBound(tx,
                     QStringLiteral("UPDATE doc_headers SET bdatum = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                     QVariantList{newDate} + keyValues(dossier, to), "dating the moved document");
            runBound(tx, QStringLiteral("UPDATE doc_lines SET datum = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                     QVariantList{newDate} + keyValues(dossier, to), "dating the moved lines");
            ++r->xGood;
        }
    });
    // One refusal makes the answer unsuccessful, yet the documents counted in xGood have been
    // moved. The client gets both counts and the reasons, separated by carriage returns.
    if (r->xErr > 0) {
        r->IsSuccess = false;
        r->ExtMss = reasons.join(u'\r');
    }
    answerResult(c, std::move(r));
}

// ---- documents without number ----

void giveScanNumbers(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int start = c.inInt(0);
    auto record = c.inRecord(1);
    const auto *sel = dynamic_cast<const TDOCSel *>(record.get());
    // sel is tested first, and the message tells the two cases apart: no selection at all, or a
    // start number of 0 or less.
    if (!sel || start <= 0) {
        answerResult(c, failure(sel ? QStringLiteral("Geef een geldig startnummer.") : QStringLiteral("Geen selectie ontvangen.")));
        return;
    }
    const int dossier = c.session->dossierId;
    QString reason;
    int given = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        // The documents without number of the selection, in booking order.
        std::vector<DocKey> scans;
        // Documents in the selection that already have a number are left out, so they don't use up
        // a number of the series.
        for (const DocKey &k : selectedKeys(tx, dossier, *sel)) {
            QSqlQuery h = runBound(tx, QStringLiteral("SELECT doc FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k), "reading the document");
            if (h.next() && h.value(0).toString() == kScan)
                scans.push_back(k);
        }
        // Documents with the same booking date keep the order in which the selection gave them,
        // which a plain sort wouldn't promise. The dates are read by query for each comparison,
        // inside the same transaction, so they don't change while sorting.
        std::stable_sort(scans.begin(), scans.end(), [&](const DocKey &a, const DocKey &b) {
            const auto date = [&](const DocKey &k) {
                QSqlQuery q = runBound(tx, QStringLiteral("SELECT bdatum FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                                       keyValues(dossier, k), "reading the date");
                return q.next() ? q.value(0).toDouble() : 0.0;
            };
            return date(a) < date(b);
        });
        for (std::size_t i = 0; i < scans.size(); ++i) {
            const DocKey &k = scans[i];
            if (yearOf(tx, dossier, k.bjnr).closed) {
                reason = QStringLiteral("Het boekjaar van het document is afgesloten.");
                return;
            }
            // The numbers follow the sorted order without gaps: with start 41 the third document
            // has i = 2 and gets 00000043. The widening to qint64 keeps the sum from overflowing
            // near the top of the int range.
            const QString doc = QString::number(start + qint64(i)).rightJustified(8, u'0');
            // The number is tested with an empty revision because the update below clears the
            // revision as well. The literal gives an empty text and not a null one, which the
            // comparison in SQL needs.
            if (numberTaken(tx, dossier, k.bjnr, k.soortdoc, k.dagb, doc, QStringLiteral(""))) {
                // Nothing is numbered when one number is in use: the user picks another start.
                reason = QStringLiteral("Documentnummer %1 bestaat al in dagboek %2.").arg(doc, k.dagb);
                return;
            }
            runBound(tx, QStringLiteral("UPDATE doc_headers SET doc = ?, revisie = '' WHERE %1").arg(QLatin1String(kKeyWhere)),
                     QVariantList{doc} + keyValues(dossier, k), "numbering the document");
            ++given;
        }
    });
    if (!reason.isEmpty()) {
        answerResult(c, failure(reason));
        return;
    }
    auto r = okResult();
    r->xGood = given;
    answerResult(c, std::move(r));
}

// Either the extension or the file name is enough, in upper or lower case. The dot is removed
// first, so ".PDF" and "pdf" both count.
bool isPdf(const QString &filename, const QString &ext)
{
    return ext.trimmed().toLower().remove(u'.') == QLatin1String("pdf")
           || filename.trimmed().toLower().endsWith(QLatin1String(".pdf"));
}

void setMarkerOnPdf(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    const auto *sel = dynamic_cast<const TDOCSel *>(record.get());
    if (!sel) {
        answerResult(c, failure(QStringLiteral("Geen selectie ontvangen.")));
        return;
    }
    const int dossier = c.session->dossierId;
    auto r = okResult();
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        for (const DocKey &k : selectedKeys(tx, dossier, *sel)) {
            QSqlQuery h = runBound(tx,
                                   QStringLiteral("SELECT doc, revisie FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k), "reading the document");
            if (!h.next() || h.value(0).toString() == kScan)
                continue; // a document without number has nothing to place
            // Joins journal, number and revision into the text of the marker: journal AANK, number
            // 00000012 and revision A give "AANK 00000012A".
            const QString marker = QStringLiteral("%1 %2%3").arg(k.dagb, h.value(0).toString(),
                                                                     h.value(1).toString().trimmed());
            QSqlQuery f = runBound(tx,
                                   QStringLiteral("SELECT filenr, filename, ext FROM docfiles WHERE %1")
                                       .arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k), "reading the files");
            int marked = 0;
            while (f.next()) {
                if (!isPdf(f.value(1).toString(), f.value(2).toString()))
                    continue;
                // The primary key includes the file number, so marking a document again replaces
                // the earlier text and doesn't add a second row. That also brings the marker up to
                // date after the document got another number.
                runBound(tx,
                         QStringLiteral("INSERT OR REPLACE INTO docfile_markers (dossierid, bjnr, soortdoc, dagb, volgnr, "
                                        "filenr, marker) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         keyValues(dossier, k) + QVariantList{f.value(0).toInt(), marker}, "marking the file");
                ++marked;
            }
            // The count is of documents, not files: a document with two PDFs adds one, and a
            // document without a PDF adds nothing.
            if (marked > 0)
                ++r->xGood;
        }
    });
    answerResult(c, std::move(r));
}

// The stand-in keeps no matching codes on journal lines: removing a document's matching
// checks the document and its year and has nothing further to clear.
// B_DOC_D2_DeleteAfpuntingKL: the items of the document's customer or supplier lines are
// open again (every line of those items with them).
void deleteMatching(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const DocKey k = keyOf(c);
    if (!needsDocument(c, k) || !mayWriteIn(c, k.bjnr, false))
        return;
    // An item is known by the four columns together, and its row in afp_closed is what makes it
    // closed. Deleting that row opens the item for other documents with lines on it too. Lines
    // with an empty afpcode are left out, as they name no item. The dossier is bound twice, first
    // for the outer condition and then as part of the document key.
    runBound(c.server.storage().db(),
             QStringLiteral("DELETE FROM afp_closed WHERE dossierid = ? AND (brs, kl, klnr, afpcode) IN (SELECT brs, kl, "
                            "klnr, afpcode FROM doc_lines WHERE %1 AND kl IN ('K', 'L') AND afpcode <> '')")
                 .arg(QLatin1String(kKeyWhere)),
             QVariantList{c.session->dossierId} + keyValues(c.session->dossierId, k), "removing the matching");
    answerResult(c, okResult());
}

// No upload key is issued by the stand-in: the upload window stays closed.
// ---- lock, accept, reject and their history ----

double nowAsDateTime()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

void lockAndAccept(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const DocKey k = keyOf(c);
    // The value -999 means "leave as it is", so one call can change the lock, the acceptance or
    // both.
    const int lock = c.inInt(4), acc = c.inInt(5);
    const QString comm = notNull(c.inString(6));
    if ((lock != -999 && lock != 0 && lock != 1) || (acc != -999 && acc != -1 && acc != 0 && acc != 1)) {
        answerResult(c, failure(QStringLiteral("Ongeldige status.")));
        return;
    }
    if (!needsDocument(c, k))
        return;
    const int dossier = c.session->dossierId;
    const QString user = c.session->login;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        if (lock != -999)
            runBound(tx, QStringLiteral("UPDATE doc_headers SET lockstatus = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                     QVariantList{lock} + keyValues(dossier, k), "locking the document");
        // With only a lock to change, the work ends here and the history isn't touched.
        if (acc == -999)
            return;
        runBound(tx, QStringLiteral("UPDATE doc_headers SET accstatus = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                 QVariantList{acc} + keyValues(dossier, k), "accepting the document");
        // Going back to 0 resets the status of the document but isn't recorded as a decision; only
        // 1 and -1 reach the history.
        if (acc == 0)
            return;
        // Two decisions in the same millisecond keep both rows: the later one a millisecond on.
        double ts = nowAsDateTime();
        // The date is a number of days, so 1 / 86400000 is one millisecond. The loop steps on
        // until no row of this document has the moment, since the primary key would refuse a
        // second row with the same one.
        for (;;) {
            QSqlQuery q = runBound(tx,
                                   QStringLiteral("SELECT 1 FROM ksbdoca WHERE %1 AND accts = ?").arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k) + QVariantList{ts}, "reading the history");
            if (!q.next())
                break;
            ts += 1.0 / 86400000.0;
        }
        runBound(tx,
                 QStringLiteral("INSERT INTO ksbdoca (dossierid, bjnr, soortdoc, dagb, volgnr, accts, accstatus, accuser, "
                                "acccomm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(dossier, k) + QVariantList{ts, acc, notNull(user), comm}, "storing the decision");
    });
    answerResult(c, okResult());
}

// Turns a moment in days into whole milliseconds, so that two values that differ in their last
// binary digits compare as equal: 0.5 gives 43200000. Rounding matters here, because cutting off
// could put such values a millisecond apart.
qint64 millis(double dateTime)
{
    return qint64(std::llround(dateTime * 86400000.0));
}

void deleteHistory(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const DocKey k = keyOf(c);
    const double ts = c.inDouble(4);
    const int dossier = c.session->dossierId;
    int removed = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        // The value -1 stands for the whole history of the document and not for a moment.
        if (ts == -1) {
            QSqlQuery q = runBound(tx, QStringLiteral("DELETE FROM ksbdoca WHERE %1").arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k), "deleting the history");
            removed = q.numRowsAffected();
            return;
        }
        // The moment as the client holds it, matched to the millisecond.
        QSqlQuery rows = runBound(tx, QStringLiteral("SELECT accts FROM ksbdoca WHERE %1").arg(QLatin1String(kKeyWhere)),
                                  keyValues(dossier, k), "reading the history");
        // Collects the moments as they are stored, because the DELETE below compares exactly and
        // the client's value may differ slightly. Reading them all before deleting also keeps the
        // loop from changing the table it is reading.
        QVariantList exact;
        while (rows.next())
            if (millis(rows.value(0).toDouble()) == millis(ts))
                exact << rows.value(0);
        for (const QVariant &v : exact) {
            runBound(tx, QStringLiteral("DELETE FROM ksbdoca WHERE %1 AND accts = ?").arg(QLatin1String(kKeyWhere)),
                     keyValues(dossier, k) + QVariantList{v}, "deleting the history row");
            ++removed;
        }
    });
    // A single row that can't be found is reported, since someone else may have removed it
    // already. Clearing a history that is already empty counts as success with 0 rows.
    if (removed == 0 && ts != -1) {
        answerResult(c, failure(QStringLiteral("Deze historiekregel bestaat niet (meer).")));
        return;
    }
    auto r = okResult();
    r->xRowsAffected = removed;
    answerResult(c, std::move(r));
}

// ---- basic data ----

QString relationKind(const QString &soortdoc)
{
    // Purchase documents (A) belong to suppliers (L). Whatever else comes in gives K, so the
    // result has a meaning for purchase and sales documents only.
    return soortdoc == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K");
}

// The basic data of a financial or miscellaneous document: number, revision, the one
// date and the comment, also on every line when asked.
void editFinancialHeader(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    const auto *in = dynamic_cast<const TDOCh *>(record.get());
    if (!in) {
        answerResult(c, failure(QStringLiteral("Geen document ontvangen.")));
        return;
    }
    const DocKey k{in->Bjnr, in->SoortDoc.trimmed(), in->Dagb.trimmed(), in->Volgnr};
    // These two kinds have one date. The update below sets the four date columns to that date,
    // which would wipe out the separate invoice and due dates of a purchase or sales document.
    if (k.soortdoc != QLatin1String("F") && k.soortdoc != QLatin1String("D")) {
        answerResult(c, failure(kNotFound));
        return;
    }
    if (!needsDocument(c, k) || !mayWriteIn(c, k.bjnr, false))
        return;
    const int dossier = c.session->dossierId;
    const bool editLines = c.inBool(1);
    const QString doc = storedNumber(in->Doc), revisie = notNull(in->Revisie.trimmed());
    const double bdatum = std::floor(in->BDatum);
    QString reason;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        const Year y = yearOf(tx, dossier, k.bjnr);
        if (bdatum < y.van || bdatum > y.tot) {
            reason = QStringLiteral("De boekingsdatum valt niet binnen het boekjaar.");
            return;
        }
        // The document's own sequence number is left out of the search, so saving it again with an
        // unchanged number isn't refused.
        if (doc.isEmpty() || numberTaken(tx, dossier, k.bjnr, k.soortdoc, k.dagb, doc, revisie, k.volgnr)) {
            reason = QStringLiteral("Documentnummer %1 bestaat al in dagboek %2.").arg(doc + revisie, k.dagb);
            return;
        }
        runBound(tx,
                 QStringLiteral("UPDATE doc_headers SET doc = ?, revisie = ?, bdatum = ?, fdatum = ?, vdatum = ?, "
                                "ldatum = ?, comm = ? WHERE %1")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{doc, revisie, bdatum, bdatum, bdatum, bdatum, notNull(in->Comm)} + keyValues(dossier, k),
                 "storing the basic data");
        // The journal lines hold a copy of the date, so they change in the same transaction as the
        // header. Their comments are replaced only when the client asks for it, since lines may
        // have texts of their own.
        runBound(tx, QStringLiteral("UPDATE doc_lines SET datum = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                 QVariantList{bdatum} + keyValues(dossier, k), "dating the lines");
        if (editLines)
            runBound(tx, QStringLiteral("UPDATE doc_lines SET comm = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                     QVariantList{notNull(in->Comm)} + keyValues(dossier, k), "storing the line comments");
    });
    answerResult(c, reason.isEmpty() ? okResult() : failure(reason));
}

// ---- demo attachments and history ----

QByteArray demoPng()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xE6, 0xD2));
    for (int x = 10; x < 110; ++x)
        for (int y = 30; y < 50; ++y)
            image.setPixelColor(x, y, QColor(0x2E, 0x8B, 0x57));
    QByteArray png;
    // The buffer writes straight into png, which is why the array is declared first and returned
    // after the image has been saved.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The purchase of "Kantoor Claes" carries its invoice in two PDFs, the electronic
// invoice's XML and a photo of the delivery note, and was accepted twice and then
// rejected.
void seedDemo(QSqlDatabase db)
{
    const DocKey k{1, QStringLiteral("A"), QStringLiteral("AANK"), 3};
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM ksbdoca WHERE dossierid = 1"), {}, "demo");
    // History in dossier 1 means the demo data was stored before, so a restart adds nothing. When
    // the purchase document itself is missing there is nothing to attach to, and the function
    // stops as well.
    if (!any.next() || any.value(0).toInt() > 0 || statusOf(db, 1, k) < 0)
        return;
    QSqlQuery files = runBound(db, QStringLiteral("SELECT COUNT(*) FROM docfiles WHERE %1").arg(QLatin1String(kKeyWhere)),
                               keyValues(1, k), "demo");
    files.next();
    db.transaction();
    // Attachments are added only when the document has none, apart from the history, which is
    // known to be empty at this point.
    if (files.value(0).toInt() == 0) {
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice>\n  <ID>F2211</ID>\n"
                               "  <Supplier>Kantoor Claes</Supplier>\n  <Total>580.80</Total>\n</Invoice>\n";
        const struct {
            const char *name, *ext;
            QByteArray content;
        } demo[] = {{"Factuur F2211.pdf", ".pdf", demoPdf(QStringLiteral("Factuur F2211"), 3)},
                    {"Bijlage levering.pdf", ".pdf", demoPdf(QStringLiteral("Bijlage levering"), 1)},
                    {"Factuur F2211.xml", ".xml", xml},
                    {"Leveringsbon.png", ".png", demoPng()}};
        int nr = 0;
        for (const auto &f : demo)
            runBound(db,
                     QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, filename, "
                                    "ext, oms, content) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                     keyValues(1, k) + QVariantList{++nr, QLatin1String(f.name), QLatin1String(f.ext),
                                                    QLatin1String(f.name), f.content},
                     "demo files");
    }
    const double now = nowAsDateTime();
    const struct {
        double daysAgo;
        int status;
        const char *user, *comm;
    } history[] = {{3, 1, "demo", ""}, {2, 1, "kijker", "Bedrag nagekeken"}, {1, -1, "demo", "Levering onvolledig"}};
    // Rounding down and adding 0.5 puts each decision at noon, and 0.001234 of a day adds about
    // 107 seconds, so the time reads 12:01:46 and has a fraction of a second. The rows lie on
    // three different days, which keeps their keys apart.
    for (const auto &h : history)
        runBound(db,
                 QStringLiteral("INSERT INTO ksbdoca (dossierid, bjnr, soortdoc, dagb, volgnr, accts, accstatus, accuser, "
                                "acccomm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(1, k) + QVariantList{std::floor(now - h.daysAgo) + 0.5 + 0.001234, h.status,
                                                QLatin1String(h.user), QString::fromUtf8(h.comm)},
                 "demo history");
    db.commit();
}

} // namespace

namespace {

// RC4 as the standard security handler of PDF uses it.
QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    // The key first shuffles the table of 256 values, after which the table yields a stream of
    // bytes that is combined with the data by XOR. Running it again with the same key gives the
    // input back. The key must not be empty, because its size is used as a divisor.
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(state[i], state[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    // i and j start again at 0 for the second phase, while the shuffled table is carried over. The
    // output is as long as the input.
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        out[n] = char(static_cast<unsigned char>(data[n]) ^ state[(state[i] + state[j]) & 0xFF]);
    }
    return out;
}

QByteArray md5(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

} // namespace

// Writes a PDF by hand, object after object, and notes where each one starts for the table at the
// end. The references are fixed numbers, so the order of creation matters: 1 is the catalog, 2 the
// page tree, 3 the font, then a page and its content in turn, and last the encryption dictionary
// if there is a password.
QByteArray demoPdf(const QString &title, int pages, const QString &password)
{
    // The 40-bit standard security handler (revision 2): the owner and user password are
    // the same, every permission granted.
    static const QByteArray pad = QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    const bool encrypted = !password.isEmpty();
    // The password is filled up with the standard's padding to exactly 32 bytes: one of 6
    // characters is followed by the first 26 bytes of the padding, and a longer one is cut at 32.
    const QByteArray padded = (password.toLatin1() + pad).left(32);
    const QByteArray id = md5(title.toUtf8());
    QByteArray key, owner, user;
    const qint32 permissions = -4;
    if (encrypted) {
        // The padded password is both the source of the key and the data here, because owner and
        // user share one password. Five bytes make the 40-bit key.
        owner = rc4(md5(padded).left(5), padded);
        QByteArray p(4, 0);
        // The permissions enter the key with the lowest byte first: -4 gives FC FF FF FF. A reader
        // repeats this with the /P value of the file, so the number written there has to be the
        // same one.
        for (int i = 0; i < 4; ++i)
            p[i] = char((permissions >> (8 * i)) & 0xFF);
        // The standard fixes the order of these parts. id has to be the first /ID value in the
        // trailer, or a reader would work out a different key and refuse the password.
        key = md5(padded + owner + p + id).left(5);
        user = rc4(key, pad);
    }
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    const auto object = [&](const QByteArray &body) {
        // The offset is taken before anything is written, and the length of the list after adding
        // it is the object's number. Objects are therefore numbered from 1 in the order of the
        // calls.
        offsets << int(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const auto stream = [&](QByteArray text) {
        // This is the number that object will hand out a few lines below. It goes into the key of
        // the stream, so no other object may be added in between.
        const int nr = int(offsets.size()) + 1;
        if (encrypted) {
            QByteArray objectKey = key;
            objectKey += char(nr & 0xFF);
            objectKey += char((nr >> 8) & 0xFF);
            objectKey += char((nr >> 16) & 0xFF);
            // The object number contributes three bytes, lowest first, and the generation number,
            // which is 0 here, two more. The key is 5 bytes longer than the file key, hence the 10
            // bytes taken from the hash.
            objectKey += QByteArray(2, 0);
            text = rc4(md5(objectKey).left(10), text);
        }
        // /Length is taken after the encryption step and describes the bytes as they are written.
        object("<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream");
    };
    QByteArray kids;
    // Pages take the even numbers from 4 on, each followed by its content: three pages are the
    // objects 4, 6 and 8, with their contents in 5, 7 and 9.
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
               "/Contents "
               + QByteArray::number(5 + 2 * i) + " 0 R >>");
        stream("BT /F1 18 Tf 72 760 Td (" + title.toLatin1() + " BE0123.456.789 pagina " + QByteArray::number(i + 1)
               + ") Tj ET");
    }
    QByteArray trailerExtra;
    if (encrypted) {
        // The dictionary is written through object, so it stays unencrypted: a reader needs it to
        // work out the key. Coming last, it doesn't shift the fixed page numbers; with three pages
        // it is object 10, which the trailer then refers to.
        object("<< /Filter /Standard /V 1 /R 2 /O <" + owner.toHex() + "> /U <" + user.toHex() + "> /P "
               + QByteArray::number(permissions) + " >>");
        trailerExtra = " /Encrypt " + QByteArray::number(offsets.size()) + " 0 R";
    }
    // Taken before the table is written, because startxref at the end has to point at the first
    // byte of the word xref.
    const int xref = int(out.size());
    // Entry 0 is the head of the free list, so the count is one more than the number of objects.
    // The format wants entries of exactly 20 bytes, which is why the offsets are padded to 10
    // digits and a space stands before the line end.
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (int off : offsets)
        out += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R /ID [<" + id.toHex() + "> <"
           + id.toHex() + ">]" + trailerExtra + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Opens the check above to code outside this file, for a call whose first four arguments are the
// document key. On false the refusal has been sent already.
bool needsDocumentArgs(Call &c)
{
    return needsDocument(c, keyOf(c));
}

// Lists the attachments of a document by file number. The content column is left out, so a long
// list doesn't load the files themselves.
std::unique_ptr<TFDMemTable> documentFiles(QSqlDatabase db, int dossier, const DocKey &k)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr, filenr, filename AS fname, oms, type "
                                          "FROM docfiles WHERE %1 ORDER BY filenr")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the files");
    return tableFrom(q, {{"bjnr", FieldType::Integer, 0},
                         {"soortdoc", FieldType::String, 1},
                         {"dagb", FieldType::String, 6},
                         {"volgnr", FieldType::Integer, 0},
                         {"filenr", FieldType::Integer, 0},
                         {"fname", FieldType::String, 255},
                         {"oms", FieldType::String, 255},
                         {"type", FieldType::Integer, 0}});
}

// A relation stays on its documents once the year's listing of its kind is made (the
// listing headers belong to the VAT listings).
bool listingLocksRelation(QSqlDatabase db, int dossier, const QString &kl, int year)
{
    // One row is enough to lock the relation; the number of listings for that year and kind
    // doesn't matter.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM btwlh WHERE dossierid = ? AND kl = ? AND jaar = ?"),
                           {dossier, kl, year}, "reading the VAT listings");
    return q.next();
}

QString relationLockedText(int year)
{
    return QStringLiteral("De jaarlijkse listing van %1 is opgemaakt: de klant/leverancier kan niet meer gewijzigd "
                          "worden.")
        .arg(year);
}

void prepareDocumentActionTables(QSqlDatabase db)
{
    runSchema(db, kSchema, "creating the document action tables");
}

// Stores the basic data of a document with a customer or supplier. It answers the call itself but
// tests neither the user's level nor the state of the year, so those checks belong before the
// call. The booking date isn't changed, and for that reason no date is compared with the year.
void updateBasicData(Call &c, const TDOCh &in)
{
    const DocKey k{in.Bjnr, in.SoortDoc.trimmed(), in.Dagb.trimmed(), in.Volgnr};
    const int dossier = c.session->dossierId;
    const QString kl = relationKind(k.soortdoc);
    const QString klnr = in.Klnr.trimmed();
    const QString doc = storedNumber(in.Doc), revisie = notNull(in.Revisie.trimmed());
    QString reason;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        QSqlQuery h = runBound(tx, QStringLiteral("SELECT klnr, bdatum FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the document");
        if (!h.next()) {
            reason = kNotFound;
            return;
        }
        const QString oldKlnr = h.value(0).toString().trimmed();
        // The year comes from the stored booking date and not from the client's record, so the
        // listing is looked up for the year in which the document is really booked.
        const int year = ksb::rtl::toQDate(h.value(1).toDouble()).year();
        if (doc.isEmpty() || numberTaken(tx, dossier, k.bjnr, k.soortdoc, k.dagb, doc, revisie, k.volgnr)) {
            reason = QStringLiteral("Documentnummer %1 bestaat al in dagboek %2.").arg(doc + revisie, k.dagb);
            return;
        }
        QString naam;
        // The listing and the existence of the relation matter only when the relation changes. The
        // number, dates and comment of a document thus stay open to change after the yearly
        // listing has been made.
        if (klnr != oldKlnr) {
            if (listingLocksRelation(tx, dossier, kl, year)) {
                reason = relationLockedText(year);
                return;
            }
            QSqlQuery r = runBound(tx, QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                                   {dossier, kl, klnr}, "reading the relation");
            if (!r.next()) {
                reason = QStringLiteral("Klant/leverancier %1 bestaat niet.").arg(klnr);
                return;
            }
            naam = r.value(0).toString();
        }
        runBound(tx,
                 QStringLiteral("UPDATE doc_headers SET doc = ?, revisie = ?, fdatum = ?, vdatum = ?, ldatum = ?, ref = ?, "
                                "gm = ?, comm = ?, klnr = ? WHERE %1")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{doc, revisie, std::floor(in.FDatum), std::floor(in.VDatum), std::floor(in.LDatum),
                              notNull(in.Ref), notNull(in.GM), notNull(in.Comm), klnr}
                     + keyValues(dossier, k),
                 "storing the basic data");
        // Lines with a filled kl carry the relation, and they also hold a copy of its name, so
        // both follow the header. naam is filled only when the relation changes, so without this
        // condition the name on the lines would be emptied.
        if (klnr != oldKlnr)
            runBound(tx,
                     QStringLiteral("UPDATE doc_lines SET klnr = ?, oms = ? WHERE %1 AND kl <> ''").arg(QLatin1String(kKeyWhere)),
                     QVariantList{klnr, naam} + keyValues(dossier, k), "moving the relation's line");
    });
    answerResult(c, reason.isEmpty() ? okResult() : failure(reason));
}

void installDocumentActions(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // This comes before the demo data, because seedDemo starts by counting rows in the history
    // table and then adds its own.
    prepareDocumentActionTables(db);
    // Removing a document's matching works on the one matching store.
    ensureMatchingStore(db);
    if (server.options().demo)
        seedDemo(db);
    registerKnownTables({{QStringLiteral("KSBDOCA"), QStringLiteral("ksbdoca"),
                          {QStringLiteral("bjnr"), QStringLiteral("soortdoc"), QStringLiteral("dagb"),
                           QStringLiteral("volgnr"), QStringLiteral("accts"), QStringLiteral("accstatus"),
                           QStringLiteral("accuser"), QStringLiteral("acccomm")},
                          QStringLiteral("dossierid")}});
    server.addHandler(QStringLiteral("B_DOC_CopyOfTegenBoeken"), underWriteLock(copyOrReverse));
    server.addHandler(QStringLiteral("B_DOC_H_Verplaats"), underWriteLock(moveDocuments));
    server.addHandler(QStringLiteral("B_DOC_H_SCAN_GiveDocNr"), underWriteLock(giveScanNumbers));
    server.addHandler(QStringLiteral("B_DOC_H_SCAN_SetMarkerOnPDF"), underWriteLock(setMarkerOnPdf));
    server.addHandler(QStringLiteral("B_DOC_D2_DeleteAfpuntingKL"), deleteMatching);
    server.addHandler(QStringLiteral("B_DOCA_LockAndAcceptStatus"), underWriteLock(lockAndAccept));
    server.addHandler(QStringLiteral("B_DOCA_Delete"), underWriteLock(deleteHistory));
    server.addHandler(QStringLiteral("B_DOC_FD_EditH"), underWriteLock(editFinancialHeader));
}

} // namespace ksb::standin
