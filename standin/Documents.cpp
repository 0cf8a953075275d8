/*
 * Keeps the headers and journal lines of a dossier's documents and answers the calls that list,
 * create, check, book, reopen and delete them. A document is identified by dossier, bjnr,
 * soortdoc, dagb and volgnr, and its status runs from 0 (new) through 1 (provisional) to 2
 * (booked); reopening sets 2 back to 1. Lists go through documentRows and batch work through
 * selectedKeys, and both take their filter from selectionCondition, so a selection means the same
 * documents in each. Writes share yearRefusal for the fiscal year and checkOf for the content.
 * installDocuments must run first, since it creates the tables that the handlers use.
 */
#include "Documents.h"
#include "PeppolDocuments.h"
#include "Answers.h"
#include "Booking.h"
#include "DocumentActions.h"
#include "DocumentEntry.h"
#include "FinancialDocuments.h"
#include "JobInterface.h"
#include "Ledger.h"
#include "OpenItems.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <map>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Stands in the doc column of a document that has no number yet. Several documents of one journal
// may carry it, so the numbering and the duplicate check leave it out. The SQL texts below spell
// the same value literally and have to change together with it.
const QString kScan = QStringLiteral("*SCAN*");

// The header columns beside the key and the status; added to an older doc_headers that
// lacks them. Amounts in the document's currency, dates as day numbers.
const struct {
    // decl is pasted behind the name in ALTER TABLE. A column that is NOT NULL needs its DEFAULT
    // here, because SQLite refuses to add such a column without one and existing rows take their
    // value from it.
    const char *name, *decl;
} kHeaderColumns[] = {
    {"doc", "TEXT NOT NULL DEFAULT ''"},       {"revisie", "TEXT NOT NULL DEFAULT ''"},
    {"bdatum", "REAL NOT NULL DEFAULT 0"},     {"fdatum", "REAL NOT NULL DEFAULT 0"},
    {"vdatum", "REAL NOT NULL DEFAULT 0"},     {"ldatum", "REAL NOT NULL DEFAULT 0"},
    {"fc", "TEXT NOT NULL DEFAULT 'F'"},       {"klnr", "TEXT NOT NULL DEFAULT ''"},
    {"ref", "TEXT NOT NULL DEFAULT ''"},       {"gm", "TEXT NOT NULL DEFAULT ''"},
    {"munt", "TEXT NOT NULL DEFAULT 'EUR'"},   {"koers", "REAL NOT NULL DEFAULT 1"},
    {"totaal", "REAL NOT NULL DEFAULT 0"},     {"btw", "REAL NOT NULL DEFAULT 0"},
    {"bs", "REAL NOT NULL DEFAULT 0"},         {"es", "REAL NOT NULL DEFAULT 0"},
    {"comm", "TEXT NOT NULL DEFAULT ''"},      {"lockstatus", "INTEGER NOT NULL DEFAULT 0"},
    {"accstatus", "INTEGER NOT NULL DEFAULT 0"}, {"codanr", "INTEGER NOT NULL DEFAULT -1"},
    {"betwijze", "INTEGER NOT NULL DEFAULT 0"}, {"btwsoort", "TEXT NOT NULL DEFAULT 'N'"},
    {"btwop", "REAL NOT NULL DEFAULT 0"},      {"bvrst", "INTEGER NOT NULL DEFAULT -1"},
    {"btwt", "INTEGER NOT NULL DEFAULT 1"},    {"btwrman", "TEXT NOT NULL DEFAULT 'N'"},
};

// Can run at each start: CREATE TABLE IF NOT EXISTS leaves an existing table alone and the loop
// adds just the columns that are absent. A new database takes the same road, as doc_headers is
// created with its key and status and gets the rest from kHeaderColumns.
void prepareTables(QSqlDatabase db)
{
    runBound(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS doc_headers (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                            "soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, status INTEGER NOT "
                            "NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr))"),
             {}, "creating the document headers");
    // Both line numbers belong to the key, so rows that share lynnr are told apart by lynnr2.
    // insertHeader relies on this when it stores a whole entry under lynnr 1.
    runBound(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS doc_lines (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                            "soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, "
                            "lynnr2 INTEGER NOT NULL DEFAULT 0, brs TEXT NOT NULL DEFAULT '', kl TEXT NOT NULL DEFAULT '', "
                            "klnr TEXT NOT NULL DEFAULT '', datum REAL NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', "
                            "db REAL NOT NULL DEFAULT 0, cr REAL NOT NULL DEFAULT 0, "
                            "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))"),
             {}, "creating the journal lines");
    QSqlQuery info = runBound(db, QStringLiteral("PRAGMA table_info(doc_headers)"), {}, "reading the header columns");
    QStringList present;
    while (info.next())
        present << info.value(1).toString().toLower();
    // Names and declarations cannot be bound as values in SQL, so they are formatted into the
    // text; they come from the constant table above and not from a call.
    for (const auto &col : kHeaderColumns)
        if (!present.contains(QLatin1String(col.name)))
            runBound(db,
                     QStringLiteral("ALTER TABLE doc_headers ADD COLUMN %1 %2")
                         .arg(QLatin1String(col.name), QLatin1String(col.decl)),
                     {}, "extending the document headers");
    prepareEntryTables(db);
    prepareDocumentActionTables(db);
}

// Reads four consecutive arguments starting at `first`, in the order fiscal year, kind, journal,
// sequence number. With the default of 0 the next argument is number 4, which is where
// deleteDocument finds its flag. The texts are trimmed because insertHeader stores them trimmed
// and the key is compared exactly.
DocKey keyOf(const Call &c, int first = 0)
{
    return {c.inInt(first), c.inString(first + 1).trimmed(), c.inString(first + 2).trimmed(), c.inInt(first + 3)};
}


// The fiscal year's state for writes: empty when documents may be written in it, else the
// reason. `closed` tells the caller that the year exists but is closed, or cannot be booked
// because centralisation accounts are missing.
QString yearRefusal(QSqlDatabase db, int dossier, int bjnr, bool *closed = nullptr, double *van = nullptr,
                    double *tot = nullptr)
{
    // `closed` is set only on the two refusals that a system administrator may pass when deleting.
    // A year that does not exist leaves it untouched, so nobody gets past that refusal. Callers
    // start it at false.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT afgesloten, van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {dossier, bjnr}, "reading the fiscal year");
    if (!q.next())
        return QStringLiteral("Boekjaar bestaat niet.");
    // The year's limits are handed out before the closed test, so a caller gets them for a closed
    // year as well. They stay unchanged when the year does not exist.
    if (van)
        *van = q.value(1).toDouble();
    if (tot)
        *tot = q.value(2).toDouble();
    if (q.value(0).toString().trimmed() == QLatin1String("J")) {
        if (closed)
            *closed = true;
        return QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in geboekt worden.");
    }
    // The row has been used; finishing the query releases its read cursor before
    // missingCentralisation goes to the same connection.
    q.finish();
    const QString missing = missingCentralisation(db, dossier, bjnr);
    if (!missing.isEmpty()) {
        if (closed)
            *closed = true;
        return missing;
    }
    return QString();
}


// The one check of a document: its journal lines must balance; purchase and sales
// documents are further checked on their header, booking lines and VAT grids, the other
// kinds need journal lines; statements and entries are checked on their balances and
// journal entries, and one out of balance is never booked.
CheckFindings checkOf(QSqlDatabase db, int dossier, const DocKey &k)
{
    // The findings are gathered and returned, never answered here, so the same check serves the
    // check call, booking at creation and batch booking. Each caller decides how severe a finding
    // must be to stop it.
    CheckFindings f;
    const bool av = k.soortdoc == QLatin1String("A") || k.soortdoc == QLatin1String("V");
    if (av)
        entryFindings(db, dossier, k, f);
    // An aggregate without GROUP BY gives exactly one row, also for a document without lines,
    // which is why next() is not tested. COALESCE turns the NULL sum of an empty set into 0.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COUNT(*), COALESCE(SUM(db), 0), COALESCE(SUM(cr), 0) "
                                          "FROM doc_lines WHERE %1")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "checking a document");
    q.next();
    // The first branch that applies ends the chain: a document without lines gets no balance
    // finding on top, and a financial kind is left to financialFindings. A purchase or sale
    // without lines reaches the last test with 0 against 0 and passes it, so its findings come
    // from entryFindings alone. The tolerance of half a cent absorbs floating point residue, while
    // 100.00 against 100.01 is reported.
    if (q.value(0).toInt() == 0 && !av)
        f.critical << QStringLiteral("Het document heeft geen boekingslijnen.");
    else if (isFinancialKind(k.soortdoc))
        financialFindings(db, dossier, k, f);
    else if (std::abs(q.value(1).toDouble() - q.value(2).toDouble()) > 0.005)
        f.critical << QStringLiteral("Het document is niet in evenwicht (debet %1, credit %2).")
                          .arg(q.value(1).toDouble(), 0, 'f', 2)
                          .arg(q.value(2).toDouble(), 0, 'f', 2);
    return f;
}

// The conditions of a document selection as SQL over doc_headers h, with bound values.
// QRYnr 3 names one document; the others apply every filter the selection carries.
struct Condition {
    // The placeholders are positional, so values must stand in the order in which their question
    // marks appear in parts. Adding both through add() keeps them in step.
    QStringList parts;
    QVariantList values;
    void add(const QString &sql, const QVariantList &v = {})
    {
        parts << sql;
        values << v;
    }
    // With no parts this would be empty and the WHERE before it invalid; selectionCondition
    // prevents that by adding the dossier first.
    QString sql() const { return parts.join(QStringLiteral(" AND ")); }
};

// A blank text or a lone % would match everything, so neither becomes a condition. A text without
// wildcards does count and then has to match the whole column, apart from case.
bool isPattern(const QString &s)
{
    const QString t = s.trimmed();
    return !t.isEmpty() && t != QLatin1String("%");
}

// Each filter has its own value for "not used": negative for Bjnr, BetWijze, LockStatus and
// Status, zero for AccStatus, zero or less for Volgnr and the dates, and blank for the texts.
// Status 0 is therefore a real filter that finds the new documents.
Condition selectionCondition(int dossier, const TDOCSel &s)
{
    Condition w;
    w.add(QStringLiteral("h.dossierid = ?"), {dossier});
    // Returns before the other filters, so a leftover date or text in the selection cannot hide
    // the document that is named by its key.
    if (s.QRYnr == 3) {
        w.add(QStringLiteral("h.bjnr = ? AND h.soortdoc = ? AND h.dagb = ? AND h.volgnr = ?"),
              {s.Bjnr, s.SoortDoc.trimmed(), s.Dagb.trimmed(), s.Volgnr});
        return w;
    }
    if (s.Bjnr >= 0)
        w.add(QStringLiteral("h.bjnr = ?"), {s.Bjnr});
    if (!s.SoortDoc.trimmed().isEmpty())
        w.add(QStringLiteral("h.soortdoc = ?"), {s.SoortDoc.trimmed()});
    if (!s.Dagb.trimmed().isEmpty())
        w.add(QStringLiteral("h.dagb = ?"), {s.Dagb.trimmed()});
    if (s.Volgnr > 0)
        w.add(QStringLiteral("h.volgnr = ?"), {s.Volgnr});
    if (isPattern(s.Doc))
        w.add(QStringLiteral("upper(h.doc) LIKE upper(?)"), {s.Doc.trimmed()});
    static const char *const dateColumns[] = {"h.bdatum", "h.fdatum", "h.vdatum"};
    // An index outside 0 to 2 falls back to the booking date, which also keeps the array access
    // within bounds.
    const QString dateCol = QLatin1String(dateColumns[s.SoortDatum >= 0 && s.SoortDatum < 3 ? s.SoortDatum : 0]);
    if (s.VanDatum > 0)
        w.add(dateCol + QStringLiteral(" >= ?"), {std::floor(s.VanDatum)});
    // The upper limit is the start of the following day, so the last day counts in full even when
    // a stored value has a time in it. A TotDatum of 45000.6 becomes < 45001, and 45000.9 still
    // matches.
    if (s.TotDatum > 0)
        w.add(dateCol + QStringLiteral(" < ?"), {std::floor(s.TotDatum) + 1});
    // Numbers are compared as text, so the limit gets the same zero padding as the numbers
    // nextJournalNumber makes: "12" becomes "00000012". Longer input is not cut off. The
    // placeholder is excluded by name because an asterisk sorts before the digits and would
    // otherwise pass an upper limit.
    if (!s.VanDocNr.trimmed().isEmpty())
        w.add(QStringLiteral("h.doc <> '*SCAN*' AND h.doc >= ?"), {s.VanDocNr.trimmed().rightJustified(8, u'0')});
    if (!s.TotDocNr.trimmed().isEmpty())
        w.add(QStringLiteral("h.doc <> '*SCAN*' AND h.doc <= ?"), {s.TotDocNr.trimmed().rightJustified(8, u'0')});
    if (s.BetWijze >= 0)
        w.add(QStringLiteral("h.betwijze = ?"), {s.BetWijze});
    if (s.LockStatus >= 0)
        w.add(QStringLiteral("h.lockstatus = ?"), {s.LockStatus});
    if (s.AccStatus != 0)
        w.add(QStringLiteral("h.accstatus = ?"), {s.AccStatus});
    // The fragment ends inside an open parenthesis, so whoever appends to it must also close the
    // EXISTS. Each use is a subquery of its own: the relation and the account of a selection may
    // be found on different lines of the same document.
    const QString lineOf = QStringLiteral("EXISTS (SELECT 1 FROM doc_lines x WHERE x.dossierid = h.dossierid AND "
                                          "x.bjnr = h.bjnr AND x.soortdoc = h.soortdoc AND x.dagb = h.dagb AND "
                                          "x.volgnr = h.volgnr AND ");
    if (!s.klnr.trimmed().isEmpty())
        w.add(lineOf + QStringLiteral("x.kl = ? AND x.klnr = ?)"), {s.Kl.trimmed(), s.klnr.trimmed()});
    if (!s.Brs.trimmed().isEmpty())
        w.add(lineOf + QStringLiteral("x.brs = ?)"), {s.Brs.trimmed()});
    // Only -1 in both limits means no filter. A pair of zeros is applied and finds documents with
    // a total of 0, and a negative range works for negative totals.
    if (!(s.VanBedrag == -1 && s.TotBedrag == -1))
        w.add(QStringLiteral("h.totaal BETWEEN ? AND ?"), {s.VanBedrag, s.TotBedrag});
    if (isPattern(s.ExtraZoekString)) {
        const QString p = s.ExtraZoekString.trimmed();
        // The outer parentheses keep the ORs together, since the parts are joined with AND. The
        // pattern is bound three times, once for each question mark.
        w.add(QStringLiteral("(upper(h.comm) LIKE upper(?) OR upper(h.ref) LIKE upper(?) OR ") + lineOf
                  + QStringLiteral("upper(x.oms) LIKE upper(?)))"),
              {p, p, p});
    }
    if (isPattern(s.Ref))
        w.add(QStringLiteral("upper(h.ref) LIKE upper(?)"), {s.Ref.trimmed()});
    if (isPattern(s.Gm))
        w.add(QStringLiteral("upper(h.gm) LIKE upper(?)"), {s.Gm.trimmed()});
    if (!s.FC.trimmed().isEmpty())
        w.add(QStringLiteral("h.fc = ?"), {s.FC.trimmed()});
    if (s.Status >= 0)
        w.add(QStringLiteral("h.status = ?"), {s.Status});
    // 0 leaves out the documents without a number, 2 keeps just those, and other values add no
    // condition and so give both.
    if (s.IncludeScan == 0)
        w.add(QStringLiteral("h.doc <> '*SCAN*'"));
    else if (s.IncludeScan == 2)
        w.add(QStringLiteral("h.doc = '*SCAN*'"));
    return w;
}

// Gives fixed texts only, because ORDER BY cannot be bound and the result goes straight into the
// SQL. Each order ends on volgnr, so documents with an equal date, number, amount or name keep a
// steady order, which the paging in documentRows depends on. An unknown value sorts on booking
// date, latest first.
QString orderBy(int sorted)
{
    switch (sorted) {
    case 1: return QStringLiteral("h.bdatum, h.volgnr");
    case 2: return QStringLiteral("h.doc DESC, h.volgnr DESC");
    case 3: return QStringLiteral("h.doc, h.volgnr");
    case 4: return QStringLiteral("h.totaal DESC, h.volgnr DESC");
    case 5: return QStringLiteral("h.totaal, h.volgnr");
    // naam1 is an alias from the column list of documentRows and not a column of doc_headers, so
    // this order works only in that query.
    case 6: return QStringLiteral("naam1, h.volgnr");
    case 7: return QStringLiteral("h.fdatum DESC, h.volgnr DESC");
    case 8: return QStringLiteral("h.fdatum, h.volgnr");
    default: return QStringLiteral("h.bdatum DESC, h.volgnr DESC");
    }
}

// The columns of "DOCH", in the order of the catalogue.
const OutColumn kDocColumns[] = {
    {"bjnr", FieldType::Integer, 0},      {"soortdoc", FieldType::String, 1},   {"dagb", FieldType::String, 6},
    {"volgnr", FieldType::Integer, 0},    {"doc", FieldType::String, 8},        {"revisie", FieldType::String, 2},
    {"kode", FieldType::String, 1},       {"klnr", FieldType::String, 10},      {"naam1", FieldType::String, 60},
    {"oms", FieldType::String, 40},       {"ref", FieldType::String, 35},       {"gm", FieldType::String, 20},
    {"comm", FieldType::String, 0},       {"comm_d", FieldType::String, 0},     {"munt", FieldType::String, 3},
    {"koers", FieldType::Float, 0},       {"totaal", FieldType::Currency, 0},   {"fdatum", FieldType::Date, 0},
    {"bdatum", FieldType::Date, 0},       {"vdatum", FieldType::Date, 0},       {"ldatum", FieldType::Date, 0},
    {"klafp", FieldType::String, 1},      {"brsafp", FieldType::String, 1},     {"codanr", FieldType::Integer, 0},
    {"status", FieldType::Integer, 0},    {"lockstatus", FieldType::Integer, 0}, {"accstatus", FieldType::Integer, 0},
    {"fc", FieldType::String, 1},         {"btw", FieldType::Currency, 0},      {"bs", FieldType::Currency, 0},
    {"es", FieldType::Currency, 0},       {"gem", FieldType::String, 30},       {"btwnr", FieldType::String, 20},
    {"lynnr", FieldType::Integer, 0},     {"lynnr2", FieldType::Integer, 0},    {"brs", FieldType::String, 6},
    {"dbbasis", FieldType::Currency, 0},  {"crbasis", FieldType::Currency, 0},  {"klafpcode", FieldType::String, 35},
    {"brsafpcode", FieldType::String, 35}, {"btwsoort", FieldType::String, 1},  {"btwop", FieldType::Float, 0},
    {"bvrst", FieldType::Integer, 0},     {"btwt", FieldType::Integer, 0},      {"lomzdoc", FieldType::Currency, 0},
    {"lbtwdoc", FieldType::Currency, 0},  {"lomzbasis", FieldType::Currency, 0}, {"lbtwbasis", FieldType::Currency, 0},
    {"btwrman", FieldType::String, 1},
};

// The document rows of a selection. Overview and whole-selection reads give one row per
// document with its relation's line (the first line on a customer or supplier; for
// financial and miscellaneous documents the first line); the search read gives one row per
// matching journal line with the line's comment.
std::unique_ptr<TFDMemTable> documentRows(QSqlDatabase db, int dossier, const TDOCSel &s)
{
    // lomzdoc and lbtwdoc take h.lomzman and h.lbtwman when these are not NULL, and otherwise
    // follow from the header total and VAT. The basis columns multiply them by the rate and round
    // to cents: a total of 484 with 84 VAT at 1.08 gives 400 and 84, and then 432.00 and 90.72.
    const Condition w = selectionCondition(dossier, s);
    // Decides between one row per document and one per journal line: a document with three lines
    // gives three rows for QRYnr 1 and one row otherwise.
    const bool perLine = s.QRYnr == 1;
    // LEFT JOIN keeps a document that has no lines, and the COALESCEs in the column list then fill
    // its line columns. The single line is picked by rowid: the CASE ranks lines with a kl first,
    // and the line numbers decide among equals. doc_lines therefore has to remain a table with a
    // rowid.
    const QString lineJoin =
        perLine ? QStringLiteral("LEFT JOIN doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND "
                                 "l.soortdoc = h.soortdoc AND l.dagb = h.dagb AND l.volgnr = h.volgnr")
                : QStringLiteral("LEFT JOIN doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND "
                                 "l.rowid = (SELECT y.rowid FROM doc_lines y WHERE y.dossierid = h.dossierid AND "
                                 "y.bjnr = h.bjnr AND y.soortdoc = h.soortdoc AND y.dagb = h.dagb AND "
                                 "y.volgnr = h.volgnr ORDER BY CASE WHEN y.kl <> '' THEN 0 ELSE 1 END, y.lynnr, "
                                 "y.lynnr2 LIMIT 1)");
    // The relation's name is the comment of its line (the stand-in keeps no separate copy).
    QString sql = QStringLiteral(
                      "SELECT h.bjnr, h.soortdoc, h.dagb, h.volgnr, h.doc, h.revisie, "
                      "CASE WHEN COALESCE(l.kl, '') <> '' THEN l.kl ELSE 'R' END AS kode, "
                      "COALESCE(l.klnr, h.klnr) AS klnr, CASE WHEN COALESCE(l.kl, '') <> '' THEN l.oms ELSE '' END "
                      "AS naam1, COALESCE(l.oms, '') AS oms, h.ref, h.gm, h.comm, COALESCE(l.oms, '') AS comm_d, "
                      "h.munt, h.koers, h.totaal, h.fdatum, h.bdatum, h.vdatum, h.ldatum, 'N' AS klafp, 'N' AS brsafp, "
                      "h.codanr, h.status, h.lockstatus, h.accstatus, h.fc, h.btw, h.bs, h.es, '' AS gem, "
                      "'' AS btwnr, COALESCE(l.lynnr, 0) AS lynnr, COALESCE(l.lynnr2, 0) AS lynnr2, "
                      "COALESCE(l.brs, '') AS brs, COALESCE(l.db, 0) AS dbbasis, COALESCE(l.cr, 0) AS crbasis, "
                      "'' AS klafpcode, '' AS brsafpcode, h.btwsoort, h.btwop, h.bvrst, h.btwt, "
                      "COALESCE(h.lomzman, h.totaal - h.btw) AS lomzdoc, COALESCE(h.lbtwman, h.btw) AS lbtwdoc, "
                      "ROUND(COALESCE(h.lomzman, h.totaal - h.btw) * h.koers, 2) AS lomzbasis, "
                      "ROUND(COALESCE(h.lbtwman, h.btw) * h.koers, 2) AS lbtwbasis, h.btwrman FROM doc_headers h %1 WHERE %2 "
                      "ORDER BY %3")
                      .arg(lineJoin, w.sql(), orderBy(s.Sorted) + (perLine ? QStringLiteral(", lynnr, lynnr2")
                                                                          : QString()));
    QVariantList values = w.values;
    // RecordsFrom and RecordsTo count from 1 and both are included: 101 to 200 gives LIMIT 100
    // OFFSET 100. The window counts result rows, which are journal lines for QRYnr 1. QRYnr 2 and
    // 3 read the whole result. The two values are appended last because their question marks end
    // the statement.
    if (s.QRYnr != 3 && s.QRYnr != 2 && s.RecordsFrom > 0 && s.RecordsTo >= s.RecordsFrom) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        values << (s.RecordsTo - s.RecordsFrom + 1) << (s.RecordsFrom - 1);
    }
    QSqlQuery q = runBound(db, sql, values, "reading the documents");
    // Columns are matched by name, so the SELECT may list them in another order than kDocColumns,
    // but its aliases must agree with the names there.
    return tableFrom(q, kDocColumns, int(std::size(kDocColumns)));
}

// Counts per kind, journal (and status) of the fiscal year of the selection (all years
// for -1), whatever else the selection filters: the tree shows them per journal.
std::unique_ptr<TFDMemTable> counts(QSqlDatabase db, int dossier, int bjnr, bool scanOnly)
{
    // The year is bound twice: the first use switches the filter off when it is negative, the
    // second compares. Both texts take the same three values, so one binding list serves either.
    const QString sql = scanOnly
        ? QStringLiteral("SELECT soortdoc, dagb, COUNT(*) AS aantal FROM doc_headers WHERE dossierid = ? AND "
                         "(? < 0 OR bjnr = ?) AND doc = '*SCAN*' GROUP BY soortdoc, dagb ORDER BY soortdoc, dagb")
        : QStringLiteral("SELECT soortdoc, dagb, status, COUNT(*) AS aantal FROM doc_headers WHERE dossierid = ? AND "
                         "(? < 0 OR bjnr = ?) GROUP BY soortdoc, dagb, status ORDER BY soortdoc, dagb, status");
    QSqlQuery q = runBound(db, sql, {dossier, bjnr, bjnr}, "counting the documents");
    static const OutColumn statusCols[] = {{"soortdoc", FieldType::String, 1},
                                           {"dagb", FieldType::String, 6},
                                           {"status", FieldType::Integer, 0},
                                           {"aantal", FieldType::Integer, 0}};
    static const OutColumn scanCols[] = {
        {"soortdoc", FieldType::String, 1}, {"dagb", FieldType::String, 6}, {"aantal", FieldType::Integer, 0}};
    // The column list has to follow the same flag as the SQL, because the scan count has no status
    // column.
    return scanOnly ? tableFrom(q, scanCols, 3) : tableFrom(q, statusCols, 4);
}

// Gives null when the argument is absent or is another kind of record, and callers must test for
// that. The object is still freed in those cases, because `record` keeps owning it.
std::unique_ptr<TDOCSel> selectionArg(Call &c, int ordinal)
{
    auto record = c.inRecord(ordinal);
    if (auto *sel = dynamic_cast<TDOCSel *>(record.get())) {
        // The cast pointer refers to the same object, so ownership is given up here and taken over
        // by the new pointer on the next line; without the release both would delete it.
        record.release();
        return std::unique_ptr<TDOCSel>(sel);
    }
    return nullptr;
}

// Answers in two places: the outcome goes into the pResult argument and the data sets into the
// function result. Both are set on a refusal too, where the sets are simply empty.
void getDocuments(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    const int resultAt = c.ordinalOf("pResult");
    const auto sel = selectionArg(c, 0);
    // The missing selection is reported first: without a selection that message is given even if
    // no dossier is open either.
    if (!c.session || c.session->dossierId <= 0 || !sel) {
        c.setRecord(resultAt, *failure(sel ? QStringLiteral("Er is geen dossier geopend.")
                                           : QStringLiteral("Geen selectie ontvangen.")));
        c.setDataSets(c.resultOrdinal(), sets);
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    sets.Add(QStringLiteral("DOCH"), documentRows(db, dossier, *sel));
    // The counts receive just the fiscal year of the selection, so narrowing the list by date or
    // relation does not change the numbers in the tree.
    sets.Add(QStringLiteral("COUNTSTATUS"), counts(db, dossier, sel->Bjnr, false));
    sets.Add(QStringLiteral("COUNTSCAN"), counts(db, dossier, sel->Bjnr, true));
    sets.Add(QStringLiteral("PEPPOLCOUNT"), peppolWaitingCounts(db, dossier));
    c.setRecord(resultAt, *okResult());
    c.setDataSets(c.resultOrdinal(), sets);
}


} // namespace

// Has three outcomes: empty when the journal has no documents in the year, the scan placeholder
// when it has only documents without a number, and otherwise the highest number. The highest is
// found by text comparison, which agrees with the numeric order as long as the numbers are padded
// to one width.
QString lastNumber(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT MAX(CASE WHEN doc <> '*SCAN*' THEN doc END), COUNT(*) FROM doc_headers "
                                          "WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ?"),
                           {dossier, bjnr, soortdoc, dagb}, "reading the last number");
    // COUNT(*) includes the scans, so it separates a journal without documents from one where MAX
    // is NULL because each row was a scan.
    if (!q.next() || q.value(1).toInt() == 0)
        return QString();
    return q.isNull(0) ? kScan : q.value(0).toString();
}

// Adds one to the last number and pads to eight digits, so "00000007" gives "00000008". Text that
// does not convert, such as the empty result or the scan placeholder, starts the series at
// "00000001". It reserves nothing: call it in the write transaction that stores the number.
QString nextJournalNumber(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb)
{
    bool ok = false;
    const qint64 n = lastNumber(db, dossier, bjnr, soortdoc, dagb).toLongLong(&ok);
    return QString::number(ok ? n + 1 : 1).rightJustified(8, u'0');
}

namespace {

// Makes every test that needs no numbering before the transaction, then numbers, stores and
// optionally books the document in a single transaction. The answer is set after it, from refusal,
// volgnr and booked, which the lambda fills by reference.
void insertHeader(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    auto *h = dynamic_cast<TDOCh *>(record.get());
    if (!h) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen document ontvangen.")));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString soortdoc = h->SoortDoc.trimmed();
    const QString dagb = h->Dagb.trimmed();
    // Passing false for isDelete means that a closed year refuses new documents to system
    // administrators as well.
    if (!mayWriteIn(c, h->Bjnr, false))
        return;
    if (!journalExists(db, dossier, h->Bjnr, soortdoc, dagb)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Dagboek %1 bestaat niet.").arg(dagb)));
        return;
    }
    double van = 0, tot = 0;
    // Called again only for the two limits; its text can be ignored because mayWriteIn has just
    // accepted the year.
    yearRefusal(db, dossier, h->Bjnr, nullptr, &van, &tot);
    // Both ends of the year are included. The time is cut off first, so an afternoon booking on
    // the last day still falls within the year.
    if (std::floor(h->BDatum) < van || std::floor(h->BDatum) > tot) {
        c.setRecord(c.resultOrdinal(),
                    *failure(QStringLiteral("De boekingsdatum %1 valt niet binnen het boekjaar.")
                                 .arg(ksb::rtl::toQDate(h->BDatum).toString(QStringLiteral("dd/MM/yyyy")))));
        return;
    }
    // The lines of an entry made with the header: every account must exist.
    auto jpRecord = c.inRecord(1);
    // The entry is optional. Without one, or with one that has no list of lines, lineCount is 0
    // and only the header is stored.
    const auto *jp = dynamic_cast<const TJournaalpost *>(jpRecord.get());
    const int lineCount = jp && jp->Lijnen ? jp->Lijnen->Count() : 0;
    for (int i = 0; i < lineCount; ++i) {
        // A null line is looked up as an empty account number, so it is refused like an unknown
        // account. The store loop below dereferences the lines without a test of its own and leans
        // on this pass.
        const TJournaalpostLijn *l = (*jp->Lijnen)[i];
        const QString brs = l ? l->brs.trimmed() : QString();
        QSqlQuery acc = runBound(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                                 {dossier, h->Bjnr, brs}, "reading the account");
        if (!acc.next()) {
            c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rekening %1 bestaat niet.").arg(brs)));
            return;
        }
    }
    // A request to book is dropped without a message when there are no lines; the document is then
    // stored at its starting status.
    const bool bookNow = c.inBool(2) && lineCount > 0;
    // A statement or entry is provisional from the start, so it opens ready for booking;
    // a purchase or sales document stays new until it has lines.
    const int newStatus = lineCount > 0 || isFinancialKind(soortdoc) ? 1 : 0;
    // The rate for the base amounts of the lines. A missing or negative rate counts as 1, so the
    // amounts are not turned into zero or given the other sign.
    const double koers = h->Koers > 0 ? h->Koers : 1;
    QString doc = h->Doc.trimmed().toUpper();
    QString refusal;
    int volgnr = 0;
    std::unique_ptr<TResult> booked;
    // The next number, the duplicate check and the next volgnr are read in the transaction that
    // inserts the row, so no other write can come between reading a number and using it.
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        if (doc.isEmpty()) {
            // No number asked: the next one of the journal.
            doc = nextJournalNumber(tx, dossier, h->Bjnr, soortdoc, dagb);
        }
        // Scans skip the duplicate check, since many of them share the placeholder within one
        // journal.
        if (doc != kScan) {
            QSqlQuery dup = runBound(tx,
                                     QStringLiteral("SELECT 1 FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND "
                                                    "soortdoc = ? AND dagb = ? AND doc = ?"),
                                     {dossier, h->Bjnr, soortdoc, dagb, doc}, "checking the number");
            if (dup.next()) {
                refusal = QStringLiteral("Documentnummer %1 bestaat al in dagboek %2.").arg(doc, dagb);
                // Leaves the lambda before anything is written, so the refusal has nothing to
                // undo.
                return;
            }
        }
        // volgnr counts per year, kind and journal and starts at 1. Scans take part, so it can run
        // ahead of the document number. When the highest document is deleted its volgnr is given
        // out again, which is why deleteDocumentRows has to remove all details under the key.
        QSqlQuery next = runBound(tx,
                                  QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = "
                                                 "? AND bjnr = ? AND soortdoc = ? AND dagb = ?"),
                                  {dossier, h->Bjnr, soortdoc, dagb}, "numbering the document");
        next.next();
        volgnr = next.value(0).toInt();
        // The text goes through notNull because Qt binds a null QString as SQL NULL, which these
        // NOT NULL columns would refuse. lockstatus, accstatus, codanr and btwop are not named
        // here and take their column defaults.
        runBound(tx,
                 QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, revisie, "
                                "bdatum, fdatum, vdatum, ldatum, fc, klnr, ref, gm, munt, koers, totaal, btw, bs, es, comm, "
                                "betwijze, btwsoort, bvrst, btwt, btwrman) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, h->Bjnr, soortdoc, dagb, volgnr, newStatus, doc, notNull(h->Revisie.trimmed()),
                  std::floor(h->BDatum), std::floor(h->FDatum), std::floor(h->VDatum), std::floor(h->LDatum),
                  notNull(h->FC.trimmed()), notNull(h->Klnr.trimmed()), notNull(h->Ref), notNull(h->GM),
                  notNull(h->Munt.trimmed()), h->Koers,
                  h->Totaal, h->Btw, h->Bs, h->Es, notNull(h->Comm), h->BetWijze, notNull(h->BTWSoort), h->Bvrst, h->Btwt,
                  notNull(h->BtwrMan)},
                 "adding the document");
        // The entry's lines: one entry, a sub-line each.
        for (int i = 0; i < lineCount; ++i) {
            const TJournaalpostLijn &l = *(*jp->Lijnen)[i];
            // Each line gets lynnr 1 and its index as lynnr2, from 0 up. Amounts are rounded to
            // cents, and the base amounts are computed from the amount as received and then
            // rounded: 100 at a rate of 1.08 gives 108.00.
            runBound(tx,
                     QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, "
                                    "datum, oms, db, cr, dbbasis, crbasis, comm) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?)"),
                     {dossier, h->Bjnr, soortdoc, dagb, volgnr, i, l.brs.trimmed(), std::floor(h->BDatum), notNull(l.oms),
                      std::round(l.db * 100) / 100, std::round(l.cr * 100) / 100, std::round(l.db * koers * 100) / 100,
                      std::round(l.cr * koers * 100) / 100, notNull(l.comm)},
                     "adding the entry's lines");
        }
        if (bookNow) {
            // Booked with the header only when the check finds nothing at all: no user is
            // asked here, so an entry whose debits differ from its credits stays provisional.
            const CheckFindings found = checkOf(tx, dossier, {h->Bjnr, soortdoc, dagb, volgnr});
            // Stricter than bookDocuments, which goes on when there are only ordinary errors.
            // checkOf reads through tx and so sees the header and lines just inserted.
            if (found.crErr() + found.err() > 0) {
                booked = okResult();
                booked->xErr = found.crErr() + found.err();
                booked->ExtMss = (found.critical + found.criticalCodes + found.errors + found.errorCodes).join(u'\r');
                // A normal return, so the header and lines stay stored; only the booking is
                // skipped.
                return;
            }
            // Names the new document by its full key, so bookDocuments takes its path for a single
            // document. That path needs status 1, which the document has because bookNow implies
            // lines.
            auto sel = ksb::datasnap::makeRecord<TDOCSel>();
            sel->QRYnr = 3;
            sel->Bjnr = h->Bjnr;
            sel->SoortDoc = soortdoc;
            sel->Dagb = dagb;
            sel->Volgnr = volgnr;
            booked = bookDocuments(tx, dossier, *sel);
        }
    });
    if (!refusal.isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(refusal));
        return;
    }
    // The creation succeeded, so the answer remains a success even when booking did not follow.
    // The caller learns the volgnr from DPar1 and the number, possibly assigned here, from Par1.
    auto r = okResult();
    r->DPar1 = volgnr;
    r->Par1 = doc;
    // Covers both ways in which booking can fall short: findings of the check above and a refusal
    // from bookDocuments itself.
    if (booked && booked->xErr > 0) {
        // Created, but left provisional: the check's reasons go with it.
        r->xErr = booked->xErr;
        r->ExtMss = booked->ExtMss;
    }
    c.setRecord(c.resultOrdinal(), *r);
}

// Only reads: two callers asking at the same time get the same number. insertHeader determines the
// number anew when it is called without one.
void getLastNumber(Call &c)
{
    if (!needsDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId, bjnr = c.inInt(0);
    const QString soortdoc = c.inString(1).trimmed(), dagb = c.inString(2).trimmed();
    auto r = okResult();
    r->Par1 = lastNumber(db, dossier, bjnr, soortdoc, dagb);
    if (soortdoc == QLatin1String("F")) {
        // The next statement begins with the end balance of the last one.
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT es FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = "
                                              "'F' AND dagb = ? AND doc <> '*SCAN*' ORDER BY doc DESC, volgnr DESC LIMIT 1"),
                               {dossier, bjnr, dagb}, "reading the last statement");
        // A journal without an earlier statement starts from 0. With the three demo bank
        // statements the answer is 14012.5, the end balance of number 00000003.
        r->DPar1 = q.next() ? q.value(0).toDouble() : 0;
        r->DPar2 = journalAccountBalance(db, dossier, bjnr, dagb);
    }
    c.setRecord(c.resultOrdinal(), *r);
}

// statusOf gives -1 for an unknown document, so a new one with status 0 counts as existing.
// Without a session or an open dossier the answer is simply false, not an error.
void documentExists(Call &c)
{
    const bool found = c.session && c.session->dossierId > 0
                       && statusOf(c.server.storage().db(), c.session->dossierId, keyOf(c)) >= 0;
    c.setBool(c.resultOrdinal(), found);
}

const QString kNotFound = QStringLiteral("Document niet gevonden.");

// Removes one document over several tables without looking at its status or year; the caller has
// to have checked both. Both callers run it in a write transaction, so the deletes belong
// together. The header goes last.
void deleteDocumentRows(QSqlDatabase db, int dossier, const DocKey &k)
{
    removeDocumentLines(db, dossier, k);
    // Its booking lines, VAT grids and every detail of its lines (quantities, analytic rows,
    // Intrastat lines, fiche zones, listing codes) go with it: a later document of the same
    // number starts without them.
    const auto remove = [&](const char *table) {
        // A table name cannot be bound, so it is formatted into the text; the names come from
        // constant lists. Each of these tables must have the key columns that kKeyWhere names.
        runBound(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(kKeyWhere)),
                 keyValues(dossier, k), "deleting the document's lines and their details");
    };
    for (const char *table : {"doc_d1", "doc_grids", "doc_grids_hand"})
        remove(table);
    for (const char *table : kLineDetailTables)
        remove(table);
    runBound(db, QStringLiteral("DELETE FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
             keyValues(dossier, k), "deleting the document");
}

void deleteDocument(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const DocKey k = keyOf(c);
    // True for isDelete lets a system administrator through when the year is closed or lacks
    // centralisation accounts.
    if (!mayWriteIn(c, k.bjnr, true))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int status = statusOf(db, c.session->dossierId, k);
    if (status < 0) {
        c.setRecord(c.resultOrdinal(), *failure(kNotFound));
        return;
    }
    // The fifth argument decides whether booked documents are protected. When it is false the
    // status plays no part, and a booked document is deleted like any other.
    if (c.inBool(4) && status >= 2) {
        c.setRecord(c.resultOrdinal(),
                    *failure(QStringLiteral("Een definitief geboekt document kan niet verwijderd worden.")));
        return;
    }
    c.server.storage().writeTransaction(
        [&](QSqlDatabase tx) { deleteDocumentRows(tx, c.session->dossierId, k); });
    c.setRecord(c.resultOrdinal(), *okResult());
}


// Judges each selected document separately and carries on after a refusal: five documents of which
// one is booked give xGood 4 and xErr 1. Unlike the single delete it has no flag and leaves booked
// documents alone in every case.
void deleteAllDocuments(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const auto sel = selectionArg(c, 0);
    if (!sel) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen selectie ontvangen.")));
        return;
    }
    const int dossier = c.session->dossierId;
    auto r = okResult();
    QStringList refused;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // The keys are collected in full before the loop starts, so deleting rows does not disturb
        // a query that is still being read.
        for (const DocKey &k : selectedKeys(db, dossier, *sel)) {
            bool closed = false;
            const QString yearText = yearRefusal(db, dossier, k.bjnr, &closed);
            // The same exception as in mayWriteIn, written out here because that function answers
            // the call itself, while here a refusal must only be counted and the loop go on.
            if (!yearText.isEmpty() && !(closed && sessionLevel(c) >= LevelSysAdmin)) {
                ++r->xErr;
                refused << yearText;
                continue;
            }
            if (statusOf(db, dossier, k) >= 2) {
                ++r->xErr;
                // Counted without a text. The message below falls back to the one about booked
                // documents when no year refusal was collected; with both kinds only the year
                // texts are shown, though xErr counts all of them.
                continue;
            }
            deleteDocumentRows(db, dossier, k);
            ++r->xGood;
        }
    });
    if (r->xErr > 0) {
        // Many documents of one closed year yield the same sentence, so it is shown once.
        refused.removeDuplicates();
        r->ExtMss = refused.isEmpty() ? QStringLiteral("Definitief geboekte documenten worden niet verwijderd.")
                                      : refused.join(u'\r');
    }
    c.setRecord(c.resultOrdinal(), *r);
}

// Stores nothing; the findings travel in an otherwise successful result. One handler serves both
// check calls, because checkOf picks the tests by the kind of document.
void checkDocument(Call &c)
{
    if (!needsDossier(c))
        return;
    const DocKey k = keyOf(c);
    QSqlDatabase db = c.server.storage().db();
    if (statusOf(db, c.session->dossierId, k) < 0) {
        c.setRecord(c.resultOrdinal(), *failure(kNotFound));
        return;
    }
    auto r = okResult();
    checkOf(db, c.session->dossierId, k).putInto(*r);
    c.setRecord(c.resultOrdinal(), *r);
}

// Undoing a definitive booking: the document must be booked and its year open.
bool mayReopen(Call &c, const DocKey &k)
{
    // Each refusal is answered on the spot, so false means that the answer has been given and the
    // caller must not set another. True leaves the answer to the caller.
    if (!needsLevel(c, LevelUser) || !mayWriteIn(c, k.bjnr, false))
        return false;
    const int status = statusOf(c.server.storage().db(), c.session->dossierId, k);
    if (status == 2)
        return true;
    c.setRecord(c.resultOrdinal(),
                *failure(status < 0 ? kNotFound : QStringLiteral("Het document is niet definitief geboekt.")));
    return false;
}

// Asks the same question as reopen without changing anything, so a client can find out beforehand
// whether reopening would be accepted.
void canReopen(Call &c)
{
    if (mayReopen(c, keyOf(c)))
        c.setRecord(c.resultOrdinal(), *okResult());
}

void reopen(Call &c)
{
    const DocKey k = keyOf(c);
    // The status read by the check stays true until the document is reopened.
    bool reopened = false;
    // The check runs inside the transaction. If it ran before it, another call could change the
    // status between the check and the update.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!mayReopen(c, k))
            return;
        // Only the status changes. The lines stay as they are, and at status 1 bookDocuments will
        // accept the document again.
        runBound(db, QStringLiteral("UPDATE doc_headers SET status = 1 WHERE %1").arg(QLatin1String(kKeyWhere)),
                 keyValues(c.session->dossierId, k), "reopening the document");
        reopened = true;
    });
    // Success is answered after the transaction has ended, so it is not reported for a change that
    // failed to be stored.
    if (reopened)
        c.setRecord(c.resultOrdinal(), *okResult());
}

// Books at once, within the call. bookDocuments does the work and builds the answer, including the
// counts when only some of the selection could be booked.
void defBoeken(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    auto *pars = dynamic_cast<TDefBoekenPars *>(record.get());
    if (!pars || !pars->DOCSel) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen selectie ontvangen.")));
        return;
    }
    // A reference into the received record, so `record` must stay alive until the booking is done.
    TDOCSel &sel = *pars->DOCSel;
    // "C" narrows the booking to the document named by the key fields, whatever query number the
    // selection came with.
    if (pars->AllOrCurrent.trimmed() == QLatin1String("C"))
        sel.QRYnr = 3;
    if (!mayWriteIn(c, sel.Bjnr, false))
        return;
    std::unique_ptr<TResult> r;
    c.server.storage().writeTransaction(
        [&](QSqlDatabase db) { r = bookDocuments(db, c.session->dossierId, sel); });
    c.setRecord(c.resultOrdinal(), *r);
}

// ---- demo documents ----

struct DemoLine {
    // These four must point to a text, if need be an empty one, because addDemoDocument reads
    // their first character without a null test. A non-empty kl marks the line of a relation.
    const char *brs, *kl, *klnr, *oms;
    double db, cr;
    // Null and empty mean different things: null says nothing about matching, an empty text marks
    // a payment that is left unmatched, and a filled one names the item that is settled.
    const char *afpcode = nullptr; // the invoice's item a statement line settles
};

// Gives the journal's own account, or an empty value when the journal is unknown; in that case no
// statement line is taken for the journal's own.
QByteArray journalBrs(QSqlDatabase db, const char *dagb)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT brs FROM dagboeken WHERE dossierid = 1 AND bjnr = 1 AND dagb = ?"),
                           {QLatin1String(dagb)}, "demo journals");
    return q.next() ? q.value(0).toString().trimmed().toLatin1() : QByteArray();
}

// Turns the compact demo lines into a BookingDocument and books it through bookDocument, the same
// routine for each kind. The key is fixed to fiscal year 1.
void addDemoDocument(QSqlDatabase db, int dossier, const char *soortdoc, const char *dagb, int volgnr, const char *doc,
                     int status, double bdatum, const std::vector<DemoLine> &lines, const QVariantList &extra = {})
{
    // extra: ref, comm, munt, koers, lockstatus, bs, es
    BookingDocument d;
    d.key = {1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr};
    d.status = status;
    d.doc = QLatin1String(doc);
    d.bdatum = bdatum;
    d.vdatum = bdatum + 30;
    // QVariantList::value gives the fallback for an index past the end, so a caller may stop after
    // the last item it needs; omitted ones become empty, EUR, rate 1 or zero.
    d.ref = extra.value(0).toString();
    d.comm = extra.value(1).toString();
    d.munt = extra.value(2, QStringLiteral("EUR")).toString();
    d.koers = extra.value(3, 1.0).toDouble();
    d.lockstatus = extra.value(4, 0).toInt();
    d.bs = extra.value(5, 0.0).toDouble();
    d.es = extra.value(6, 0.0).toDouble();
    // Purchases and sales are booked from their cost or revenue lines at 21 %; the
    // relation's and the VAT lines follow from them.
    const bool entry = *soortdoc == 'A' || *soortdoc == 'V';
    for (const DemoLine &l : lines) {
        // One side of a demo line is zero, so the sum is the amount whichever side it is on. A
        // purchase of 1000 net gives a total of 1210 here, 210 of VAT in the next branch and a VAT
        // line with 1000 in the last.
        if (entry && *l.kl) {
            d.totaal = l.db + l.cr;
            d.klnr = QLatin1String(l.klnr);
        } else if (entry && (QByteArray(l.brs).startsWith("41") || QByteArray(l.brs).startsWith("45"))) {
            d.btw += l.db + l.cr;
        } else if (entry) {
            // The base is taken on the side where it belongs, debit for a purchase and credit for
            // a sale, so it is positive for both.
            d.vatLines.push_back({QLatin1String(l.brs), QString::fromUtf8(l.oms),
                                  *soortdoc == 'A' ? QStringLiteral("A81") : QStringLiteral("V21"),
                                  QStringLiteral("NORMAAL"), *soortdoc == 'A' ? l.db - l.cr : l.cr - l.db, 4, 100});
        } else {
            EntryLine e;
            // A relation's line is passed on by kl and klnr, with its account and text left empty;
            // other lines carry both.
            e.brs = *l.kl ? QString() : QLatin1String(l.brs);
            e.kl = QLatin1String(l.kl);
            e.klnr = QLatin1String(l.klnr);
            e.oms = *l.kl ? QString() : QString::fromUtf8(l.oms);
            e.db = l.db;
            e.cr = l.cr;
            if (*l.kl && l.afpcode && *l.afpcode) {
                e.afpcode = QLatin1String(l.afpcode);
                e.settles = true;
            }
            // The cash payment of the dollar invoice is not matched with anything.
            e.opensItem = !(*l.kl && l.afpcode && !*l.afpcode);
            // A statement's line on its journal's own account is its movement, made by
            // the booking; an entry's lines are one entry.
            if (*soortdoc == 'F' && QByteArray(l.brs) == journalBrs(db, dagb))
                continue;
            d.lines.push_back(e);
        }
    }
    const QString refused = bookDocument(db, dossier, d);
    // A refusal here means that the demo data break a booking rule, so seeding stops with the
    // journal, the number and the reason.
    if (!refused.isEmpty())
        throw std::runtime_error(QStringLiteral("demo document %1 %2: %3").arg(QLatin1String(dagb)).arg(volgnr)
                                     .arg(refused).toStdString());
}

// Documents of each status in the current month of the demo dossier: booked and
// provisional ones with balanced lines, new ones without, one without number and one in a
// foreign currency paid from the cash journal.
void seedDemoDocuments(QSqlDatabase db)
{
    // One existing document in dossier 1 is enough to skip the seeding, so a restart neither
    // duplicates the demo nor touches what was changed in it.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1"), {}, "demo");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const QDate today = QDate::currentDate();
    // Seeded on the 10th, day(4) gives the 4th and day(15) gives the 10th. Taking the smaller day
    // also means that the date exists in a short month.
    const auto day = [&today](int d) {
        // This month's day, yet never after the day the demo is seeded.
        return ksb::rtl::dateToDateTime(QDate(today.year(), today.month(), std::min(d, today.day())));
    };
    db.transaction();
    // Multiplying by 21 before rounding gives whole cents: 250 net becomes 5250, so 52.50 VAT and
    // a total of 302.50. The second bank statement pays exactly that amount, so the two change
    // together.
    const auto purchase = [](const char *klnr, const char *naam, double netto) {
        const double btw = std::round(netto * 21) / 100;
        return std::vector<DemoLine>{{"440000", "L", klnr, naam, 0, netto + btw},
                                     {"604000", "", "", "Aankoop handelsgoederen", netto, 0},
                                     {"411000", "", "", "Terug te vorderen btw", btw, 0}};
    };
    const auto sale = [](const char *klnr, const char *naam, double netto) {
        const double btw = std::round(netto * 21) / 100;
        return std::vector<DemoLine>{{"400000", "K", klnr, naam, netto + btw, 0},
                                     {"700000", "", "", "Verkoop handelsgoederen", 0, netto},
                                     {"451000", "", "", "Te betalen btw", 0, btw}};
    };
    // Purchases and sales are added before the statements, because statement lines refer to them
    // by journal and number, such as AANK/00000002.
    addDemoDocument(db, 1, "A", "AANK", 1, "00000001", 2, day(2), purchase("000001/000", "Bouwmaterialen Peeters", 1000));
    addDemoDocument(db, 1, "A", "AANK", 2, "00000002", 2, day(3), purchase("000002/000", "Drukkerij Janssens", 250));
    addDemoDocument(db, 1, "A", "AANK", 3, "00000003", 1, day(5), purchase("000003/000", "Kantoor Claes", 480),
                    {QStringLiteral("Bestelling 2211"), QStringLiteral("Kantoormeubilair\rLevering in twee delen")});
    addDemoDocument(db, 1, "A", "AANK", 4, "00000004", 1, day(8), purchase("000006/000", "Tools Inc.", 400),
                    {QStringLiteral("INV-7781"), QStringLiteral("*KAS KAS:00000002"), QStringLiteral("USD"), 1.08});
    addDemoDocument(db, 1, "A", "AANK", 5, "00000005", 1, day(9), purchase("000007/000", "Garage Willems", 120),
                    {QString(), QStringLiteral("Onderhoud bestelwagen"), QStringLiteral("EUR"), 1.0, 1});
    addDemoDocument(db, 1, "A", "AANK", 6, "00000006", 0, day(12), {});
    addDemoDocument(db, 1, "A", "AANK", 7, "*SCAN*", 0, day(14), {}, {QString(), QStringLiteral("Ingescande factuur")});
    addDemoDocument(db, 1, "V", "VERK", 1, "00000001", 2, day(4), sale("000004/000", "Bakkerij Wouters", 1500));
    addDemoDocument(db, 1, "V", "VERK", 2, "00000002", 1, day(10), sale("000005/000", "Slagerij Maes", 320));
    addDemoDocument(db, 1, "V", "VERK", 3, "00000003", 1, day(11), sale("000008/000", "Cafe De Hoek", 75));
    addDemoDocument(db, 1, "V", "VERK", 4, "00000004", 0, day(15), {});
    // The bank journal: a booked, a provisional and a new statement, each beginning with
    // the end balance of the one before.
    addDemoDocument(db, 1, "F", "BANK", 1, "00000001", 2, day(6),
                    {{"400000", "K", "000004/000", "", 0, 1815, "VERK/00000001"},
                     {"550000", "", "", "Ontvangst Bakkerij Wouters", 1815, 0}},
                    {QString(), QString(), QStringLiteral("EUR"), 1.0, 0, 12500.0, 14315.0});
    // The balances have to fit the lines: 14315.00 less the payment of 302.50 gives 14012.50, with
    // which the third statement both begins and ends as it has no lines.
    addDemoDocument(db, 1, "F", "BANK", 2, "00000002", 1, day(7),
                    {{"440000", "L", "000002/000", "", 302.5, 0, "AANK/00000002"},
                     {"550000", "", "", "Betaling Drukkerij Janssens", 0, 302.5}},
                    {QString(), QString(), QStringLiteral("EUR"), 1.0, 0, 14315.0, 14012.5});
    addDemoDocument(db, 1, "F", "BANK", 3, "00000003", 0, day(13), {},
                    {QString(), QString(), QStringLiteral("EUR"), 1.0, 0, 14012.5, 14012.5});
    // The empty text in the last place leaves this payment unmatched. The balance goes from
    // 2000.00 to 1411.94 by the 588.06 paid.
    addDemoDocument(db, 1, "F", "KAS", 1, "00000001", 2, day(8),
                    {{"440000", "L", "000006/000", "", 588.06, 0, ""}, {"570000", "", "", "Kas", 0, 588.06}},
                    {QString(), QString(), QStringLiteral("EUR"), 1.0, 0, 2000.0, 1411.94});
    addDemoDocument(db, 1, "D", "DIV", 1, "00000001", 0, day(16), {}, {QString(), QStringLiteral("Correctieboeking")});
    // Two miscellaneous entries: a booked reclassification and a provisional accrual of two
    // entries (line numbers).
    addDemoDocument(db, 1, "D", "DIV", 2, "00000002", 2, day(17),
                    {{"611000", "", "", "Herklassering onderhoud", 0, 240}, {"612000", "", "", "Herklassering brandstof", 240, 0}},
                    {QString(), QStringLiteral("Herklassering")});
    addDemoDocument(db, 1, "D", "DIV", 3, "00000003", 1, day(18),
                    {{"610000", "", "", "Huur december", 900, 0}, {"492000", "", "", "Toe te rekenen huur", 0, 900}},
                    {QString(), QStringLiteral("Toe te rekenen kosten")});
    db.commit();
}

} // namespace

// The kind is part of the condition, so a journal code that exists for another kind of document
// does not count.
bool journalExists(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? "
                                          "AND dagb = ?"),
                           {dossier, bjnr, soortdoc, dagb}, "reading the journal");
    return q.next();
}

// Ignores the sort order and the record window of the selection: a batch takes every document that
// matches, in key order. That keeps the sequence of booking and deleting the same on each run.
std::vector<DocKey> selectedKeys(QSqlDatabase db, int dossier, const TDOCSel &sel)
{
    const Condition w = selectionCondition(dossier, sel);
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT h.bjnr, h.soortdoc, h.dagb, h.volgnr, h.status FROM doc_headers h "
                                          "WHERE %1 ORDER BY h.bjnr, h.soortdoc, h.dagb, h.volgnr")
                               .arg(w.sql()),
                           w.values, "reading the selection");
    // Copied into a vector before returning, so that callers can change or delete the same rows
    // while they walk the list.
    std::vector<DocKey> keys;
    while (q.next())
        keys.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return keys;
}

// Copies a query that has run but has not been stepped yet into a memory table with the given
// columns. A row skipped by an earlier next() would be missing from the result.
std::unique_ptr<TFDMemTable> tableFrom(QSqlQuery &q, const OutColumn *cols, int count)
{
    auto t = std::make_unique<TFDMemTable>();
    for (int i = 0; i < count; ++i)
        t->AddField(QLatin1String(cols[i].name), cols[i].type, cols[i].size);
    t->Open();
    const QSqlRecord rec = q.record();
    std::vector<int> at(count);
    // The positions are looked up once per column, not per row. A column that the query lacks gets
    // -1 and its field stays unset, and query columns that are not listed are ignored.
    for (int i = 0; i < count; ++i)
        at[i] = rec.indexOf(QLatin1String(cols[i].name));
    while (q.next()) {
        t->Append();
        for (int i = 0; i < count; ++i)
            if (at[i] >= 0 && !q.isNull(at[i]))
                t->Fields(i).SetAsVariant(q.value(at[i]));
        t->Post();
    }
    return t;
}

// Gives -1 when there is no such document, which is distinct from 0 for a new one. Callers use a
// negative result as their test for existence.
int statusOf(QSqlDatabase db, int dossier, const DocKey &k)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT status FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading a document");
    return q.next() ? q.value(0).toInt() : -1;
}

// The write rules of a fiscal year for the session: open and bookable, or for deletes
// closed years too when the user is a system administrator. Answers the refusal itself.
bool mayWriteIn(Call &c, int bjnr, bool isDelete)
{
    // Reads c.session without testing it, so needsLevel or a similar check has to come first.
    // `closed` stays false for a year that does not exist, so that refusal holds for a system
    // administrator too.
    bool closed = false;
    const QString refusal = yearRefusal(c.server.storage().db(), c.session->dossierId, bjnr, &closed);
    if (refusal.isEmpty() || (isDelete && closed && sessionLevel(c) >= LevelSysAdmin))
        return true;
    c.setRecord(c.resultOrdinal(), *failure(refusal));
    return false;
}

// Reuses the list query with a selection on the full key, so the header shows the same values as
// the list. An unknown document gives a table with all columns and no row.
std::unique_ptr<TFDMemTable> documentHeaderRow(QSqlDatabase db, int dossier, const DocKey &k)
{
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    sel->QRYnr = 3;
    sel->Bjnr = k.bjnr;
    sel->SoortDoc = k.soortdoc;
    sel->Dagb = k.dagb;
    sel->Volgnr = k.volgnr;
    auto row = documentRows(db, dossier, *sel);
    // The header row also names its journal's description and type.
    auto out = std::make_unique<TFDMemTable>();
    // The copy exists because the two extra fields have to be added before the table is opened,
    // and the table from documentRows is open already.
    out->CopyStructure(*row);
    out->AddField(QStringLiteral("dagb_oms"), FieldType::String, 40);
    out->AddField(QStringLiteral("dagb_type"), FieldType::Integer);
    out->Open();
    const JournalInfo j = journalInfo(db, dossier, k.bjnr, k.dagb);
    for (row->First(); !row->Eof(); row->Next()) {
        out->Append();
        // Copied by position: CopyStructure puts the fields in the same order and the two extra
        // ones come after them, so the loop runs to the field count of the source.
        for (int i = 0; i < row->FieldCount(); ++i)
            out->Fields(i).SetAsVariant(row->Fields(i).AsVariant());
        out->FieldByName(QStringLiteral("dagb_oms")).SetAsString(j.oms);
        out->FieldByName(QStringLiteral("dagb_type")).SetAsInteger(j.dtype);
        out->Post();
    }
    return out;
}

std::unique_ptr<TFDMemTable> documentList(QSqlDatabase db, int dossier, const TDOCSel &sel)
{
    return documentRows(db, dossier, sel);
}

QString bookingYearRefusal(QSqlDatabase db, int dossier, int bjnr)
{
    return yearRefusal(db, dossier, bjnr);
}

void checkInto(QSqlDatabase db, int dossier, const DocKey &k, TResult &r)
{
    checkOf(db, dossier, k).putInto(r);
}

// Books what it can and reports the rest, in the transaction of the caller. A document that is
// refused does not stop the ones after it.
std::unique_ptr<TResult> bookDocuments(QSqlDatabase db, int dossier, const TDOCSel &sel)
{
    auto r = okResult();
    QStringList reasons;
    // Nothing is booked in a year that is closed, also when it was closed after a job
    // was queued or when the selection spans every year.
    std::map<int, QString> yearRefusals;
    for (const DocKey &k : selectedKeys(db, dossier, sel)) {
        // The refusal is kept per year, so a selection of many documents in one year reads that
        // year's state once.
        auto year = yearRefusals.find(k.bjnr);
        if (year == yearRefusals.end())
            year = yearRefusals.emplace(k.bjnr, yearRefusal(db, dossier, k.bjnr)).first;
        if (!year->second.isEmpty()) {
            ++r->xErr;
            reasons << QStringLiteral("%1-%2 volgnr %3 : ").arg(k.soortdoc, k.dagb).arg(k.volgnr) + year->second;
            continue;
        }
        const int status = statusOf(db, dossier, k);
        if (status != 1) {
            // One named document must be provisional; in a wider selection others are skipped.
            if (sel.QRYnr == 3) {
                ++r->xErr;
                reasons << (status == 2 ? QStringLiteral("Het document is al definitief geboekt.")
                                        : QStringLiteral("Een nieuw document moet eerst voorlopig geboekt worden."));
            }
            continue;
        }
        const CheckFindings found = checkOf(db, dossier, k);
        // Only critical findings stop the booking here; ordinary errors do not and are not
        // reported either. Callers that want to see those run the check first.
        if (found.crErr() > 0) {
            ++r->xErr;
            reasons << QStringLiteral("%1-%2 volgnr %3 : ").arg(k.soortdoc, k.dagb).arg(k.volgnr)
                           + (found.critical + found.criticalCodes).join(u' ');
            continue;
        }
        // Booked through the one booking routine: what follows from the lines is made
        // again and checked with the status, or the document stays provisional.
        if (const QString refused = bookStoredDocument(db, dossier, k, 2); !refused.isEmpty()) {
            ++r->xErr;
            reasons << QStringLiteral("%1-%2 volgnr %3 : ").arg(k.soortdoc, k.dagb).arg(k.volgnr) + refused;
            continue;
        }
        ++r->xGood;
    }
    if (r->xErr > 0) {
        // One refusal makes the whole result unsuccessful, although others may have been booked:
        // with four good documents and one out of balance, xGood is 4, xErr is 1 and the four
        // remain booked.
        r->IsSuccess = false;
        r->ExtMss = reasons.join(u'\r');
    }
    return r;
}

// Judges a booking job by its parameters before it runs; an empty text means that it may go ahead.
// Parameters of another type, or without a selection, are refused.
QString bookingJobRefusal(QSqlDatabase db, int dossierId, const TRPars &pars)
{
    const auto *booking = dynamic_cast<const TDefBoekenPars *>(&pars);
    if (!booking || !booking->DOCSel)
        return QStringLiteral("FOUT : Geen selectie van documenten om te boeken.");
    // A negative year stands for all years, so there is no single one to judge here; bookDocuments
    // then tests the year of each document.
    if (booking->DOCSel->Bjnr >= 0)
        return yearRefusal(db, dossierId, booking->DOCSel->Bjnr);
    return QString();
}

// The order matters: the tables and the matching store have to exist before the demo is seeded,
// since seeding books real documents. The journals of dossier 1 must be present by then as well,
// because journalBrs looks them up.
void installDocuments(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    prepareTables(db);
    // Removing lines opens the items they settled.
    ensureMatchingStore(db);
    if (server.options().demo)
        seedDemoDocuments(db);
    server.addHandler(QStringLiteral("B_DOC_Get"), getDocuments);
    server.addHandler(QStringLiteral("B_DOC_H_Insert"), insertHeader);
    server.addHandler(QStringLiteral("B_DOC_H_GetLastDocnr"), getLastNumber);
    server.addHandler(QStringLiteral("B_DOC_H_Exists"), documentExists);
    server.addHandler(QStringLiteral("B_DOC_H_Delete"), deleteDocument);
    server.addHandler(QStringLiteral("B_DOC_H_DeleteAll"), deleteAllDocuments);
    server.addHandler(QStringLiteral("B_DOC_H_CanReopen"), canReopen);
    server.addHandler(QStringLiteral("B_DOC_H_Reopen"), reopen);
    server.addHandler(QStringLiteral("B_DOC_AV_CheckDocument"), checkDocument);
    server.addHandler(QStringLiteral("B_DOC_FD_CheckDocument"), checkDocument);
    server.addHandler(QStringLiteral("B_DOC_H_DefBoeken"), defBoeken);
    installDocumentEntry(server);
    installFinancialDocuments(server);
}

} // namespace ksb::standin
