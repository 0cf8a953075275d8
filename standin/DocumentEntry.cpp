/*
 * Turns the header and booking lines of purchase and sales documents into balanced journal lines
 * and VAT grid rows, and answers the requests that read or change such documents. A change writes
 * doc_headers or doc_d1 and then calls deriveDocument in the same write transaction; this loads
 * header, relation and booking lines, derives the result in memory and replaces what was stored.
 * Details and VAT grids set by hand survive that replacement only through matching old lines with
 * new ones, so the old lines are read before they are deleted. The check derives the document in
 * the same way but stores nothing. Line amounts are debit-positive while deriving, whereas the
 * stored bases are positive on the normal side of the document's kind.
 */
#include "DocumentEntry.h"
#include "DossierSettings.h"
#include "CodaFiles.h"
#include "DocumentLineDetails.h"
#include "DocumentActions.h"
#include "FinancialDocuments.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <map>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Rounds to cents with halves away from zero, so both signs round alike: -0.125 becomes -0.13.
// Amounts under half a cent can come back as -0, which matters where the number is turned into
// text, as lineOrigin does.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Reads a yes/no column: "J" in either case and with spaces around it is yes. Whatever else is
// stored, NULL and empty text included, counts as no.
bool isJ(const QVariant &v)
{
    return v.toString().trimmed().toUpper() == QLatin1String("J");
}

// Each statement can run again on an existing data file, but none changes a table that is already
// there; a column added later also needs an entry in kEntryColumns. doc_grids has no primary key,
// so a box can stand twice on one line and code that replaces a grid must delete the old row
// first. doc_grids_hand leaves bdoc nullable because NULL there is a removal, not an amount of 0.
const char *const kEntrySchema[] = {
    // The booking lines with VAT of a purchase or sales document. bbasis is signed by the
    // kind's normal side: purchases debit - credit, sales credit - debit.
    "CREATE TABLE IF NOT EXISTS doc_d1 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, brs TEXT NOT NULL DEFAULT '', "
    "oms TEXT NOT NULL DEFAULT '', bbasis REAL NOT NULL DEFAULT 0, aftrekp REAL NOT NULL DEFAULT 100, "
    "btwc TEXT NOT NULL DEFAULT '', btwt INTEGER NOT NULL DEFAULT 0, bvrst TEXT NOT NULL DEFAULT '', "
    "comm TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr))",
    // The VAT grids of a document's journal lines.
    "CREATE TABLE IF NOT EXISTS doc_grids (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL DEFAULT 0, "
    "rooster TEXT NOT NULL, bdoc REAL NOT NULL DEFAULT 0, bbasis REAL NOT NULL DEFAULT 0)",
    // The VAT grids a bookkeeper set (bdoc) or removed (bdoc NULL) by hand on a journal
    // line, with what the line was then (`origin`): they outlast deriving the document
    // again, and go once the line is no longer what it was.
    "CREATE TABLE IF NOT EXISTS doc_grids_hand (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT "
    "NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, rooster TEXT "
    "NOT NULL, bdoc REAL, origin TEXT NOT NULL, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
    "rooster))",
    // The booking proposals of a relation per invoice/credit note, and their lines.
    "CREATE TABLE IF NOT EXISTS bjbvrstklh (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, fc TEXT NOT NULL, volgnr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "samen TEXT NOT NULL DEFAULT 'N', editd1 TEXT NOT NULL DEFAULT 'N', "
    "PRIMARY KEY (dossierid, bjnr, kl, klnr, fc, volgnr))",
    "CREATE TABLE IF NOT EXISTS bjbvrstkld (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, fc TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, "
    "bvrst TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', bedrag REAL NOT NULL DEFAULT 0, "
    "aftrekp REAL NOT NULL DEFAULT 100, soort INTEGER NOT NULL DEFAULT 3, btwt INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, bjnr, kl, klnr, fc, volgnr, lynnr))",
    // The numbers per unit of quantity of a journal line.
    "CREATE TABLE IF NOT EXISTS doc_d5 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, hoev TEXT NOT NULL, "
    "aantal REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev))",
    // The analytic rows of a journal line: its amount spread over the accounts of plans.
    "CREATE TABLE IF NOT EXISTS doc_anl (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, "
    "volgnr2 INTEGER NOT NULL, brs TEXT NOT NULL DEFAULT '', plankode TEXT NOT NULL, arek TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', db REAL NOT NULL DEFAULT 0, cr REAL NOT NULL DEFAULT 0, "
    "aantal REAL NOT NULL DEFAULT 0, comm TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2))",
    // Every journal line and analytic row of the documents, as the table reads name them.
    "CREATE VIEW IF NOT EXISTS doc_d2_all AS SELECT dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
    "0 AS volgnr2, 'B' AS soortlyn, brs, '' AS plankode, '' AS arek FROM doc_lines UNION ALL SELECT dossierid, bjnr, "
    "soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, 'A', brs, plankode, arek FROM doc_anl",
    // The Intrastat lines of a journal line.
    "CREATE TABLE IF NOT EXISTS doc_d4 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, "
    "volgnr2 INTEGER NOT NULL, herkbest TEXT NOT NULL DEFAULT '', oorsprong TEXT NOT NULL DEFAULT '', "
    "vervoer TEXT NOT NULL DEFAULT '', incoterm TEXT NOT NULL DEFAULT '', regio TEXT NOT NULL DEFAULT '', "
    "aard TEXT NOT NULL DEFAULT '', btwnr TEXT NOT NULL DEFAULT '', gc TEXT NOT NULL DEFAULT '', "
    "massa REAL NOT NULL DEFAULT 0, aanv REAL NOT NULL DEFAULT 0, aanve TEXT NOT NULL DEFAULT '', "
    "wdoc REAL NOT NULL DEFAULT 0, wbasis REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2))",
    // The fiche 281.50 of a journal line: its beneficiary and an amount or text per zone.
    "CREATE TABLE IF NOT EXISTS doc_d6 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, fzone TEXT NOT NULL, "
    "kl TEXT NOT NULL DEFAULT '', klnr TEXT NOT NULL DEFAULT '', bdoc REAL NOT NULL DEFAULT 0, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, fzone))",
    // The intra-community listing code and amount set by hand on a sales line.
    "CREATE TABLE IF NOT EXISTS doc_icl (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, "
    "iclcode TEXT NOT NULL, iclbedrag REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))",
};

// Columns a data file of before document entry lacks.
const struct {
    // The three texts are pasted into the SQL of prepareEntryTables, since table and column names
    // can't be bound. The name must be in lower case, because it is compared with the lower-cased
    // name from the table. A NOT NULL column needs a default that is not NULL, otherwise SQLite
    // refuses to add it.
    const char *table, *name, *decl;
} kEntryColumns[] = {
    {"doc_lines", "lynnr_d1", "INTEGER NOT NULL DEFAULT 0"},
    {"doc_lines", "dbbasis", "REAL NOT NULL DEFAULT 0"},
    {"doc_lines", "crbasis", "REAL NOT NULL DEFAULT 0"},
    {"doc_lines", "comm", "TEXT NOT NULL DEFAULT ''"},
    // The client listing's turnover and VAT when set by hand (NULL: from the totals).
    {"doc_headers", "lomzman", "REAL"},
    {"doc_headers", "lbtwman", "REAL"},
    {"bjbtwc", "soortdoc", "TEXT NOT NULL DEFAULT ''"},
    {"bjbtwc", "r2db", "TEXT NOT NULL DEFAULT ''"},
    {"bjbtwc", "r2cr", "TEXT NOT NULL DEFAULT ''"},
    {"bjbtwc", "r3db", "TEXT NOT NULL DEFAULT ''"},
    {"bjbtwc", "r3cr", "TEXT NOT NULL DEFAULT ''"},
    {"bjbtwc", "brs", "TEXT NOT NULL DEFAULT ''"},
    {"bjbvrst", "handbtw", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "handmc", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "handic", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "handverl", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "handuitv", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "handprive", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "isints", "TEXT NOT NULL DEFAULT 'N'"},
    {"bjbvrst", "iclcode", "TEXT NOT NULL DEFAULT ''"},
    {"bjbvrst", "isactief", "TEXT NOT NULL DEFAULT 'J'"},
};

// Tells the kinds that are derived from booking lines, "A" for purchases and "V" for sales, from
// the others. The comparison is exact, so a key must be trimmed first, as keyOfInfo does;
// deriveDocument leaves documents of other kinds alone.
bool isEntryKind(const QString &soortdoc)
{
    return soortdoc == QLatin1String("A") || soortdoc == QLatin1String("V");
}

// ---- what a document is made of ----

struct Header {
    DocKey key;
    // While this is false the fields below hold their defaults and only the key means something,
    // so callers test it before using an amount.
    bool found = false;
    int status = 0;
    QString fc, klnr, munt;
    // Amounts are in the document's currency and koers multiplies them into the base currency. The
    // dates are day numbers whose fraction would be the time of day, which is why comparisons take
    // the floor first.
    double koers = 1, totaal = 0, btw = 0, bdatum = 0, fdatum = 0, vdatum = 0;
    // The number of the relation's proposal to make lines from. Below 0 there is none, as
    // storeHeader makes lines only from 0 up.
    int bvrst = -1;
    bool purchase() const { return key.soortdoc == QLatin1String("A"); }
    bool credit() const { return fc == QLatin1String("C"); }
    // The relation's kind follows from the document's kind and not from invoice or credit note: a
    // purchase has a supplier ("L"), a sale a customer ("K").
    QString kl() const { return purchase() ? QStringLiteral("L") : QStringLiteral("K"); }
};

// Reads the header in a normalised form: texts trimmed and fc in upper case, so that credit() can
// compare exactly. A document that doesn't exist gives found = false with the key filled in.
Header readHeader(QSqlDatabase db, int dossier, const DocKey &k)
{
    Header h;
    h.key = k;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT status, fc, klnr, munt, koers, totaal, btw, bdatum, fdatum, vdatum, "
                                          "bvrst FROM doc_headers WHERE %1")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the document header");
    if (!q.next())
        return h;
    h.found = true;
    h.status = q.value(0).toInt();
    h.fc = q.value(1).toString().trimmed().toUpper();
    h.klnr = q.value(2).toString().trimmed();
    h.munt = q.value(3).toString().trimmed();
    // A rate of 0 or less is read as 1. Otherwise each base amount computed with it would become 0
    // or change sign.
    h.koers = q.value(4).toDouble() > 0 ? q.value(4).toDouble() : 1.0;
    h.totaal = q.value(5).toDouble();
    h.btw = q.value(6).toDouble();
    h.bdatum = q.value(7).toDouble();
    h.fdatum = q.value(8).toDouble();
    h.vdatum = q.value(9).toDouble();
    h.bvrst = q.value(10).toInt();
    return h;
}

// One row of doc_d1. readLines fills it by position, so the order of the fields must stay that of
// its column list.
struct BookingLine {
    int lynnr = 0;
    QString brs, oms;
    // bbasis is positive on the normal side: a purchase invoice of 100 has 100, a credit note
    // -100, and the same holds for sales. aftrekp is the deductible percentage of the VAT and
    // counts for purchases only.
    double bbasis = 0, aftrekp = 100;
    QString btwc;
    // The number of a rate in the dossier's table, the key into Tables::rates, and not a
    // percentage.
    int btwt = 0;
    QString bvrst, comm;
};

// With onlyLynnr from 0 up this reads one line, which the line operations use to test whether it
// exists; a negative number reads them all. The rising order by line number matters, because
// derive numbers the journal lines in the order it receives these.
std::vector<BookingLine> readLines(QSqlDatabase db, int dossier, const DocKey &k, int onlyLynnr = -1)
{
    QVariantList values = keyValues(dossier, k);
    QString sql = QStringLiteral("SELECT lynnr, brs, oms, bbasis, aftrekp, btwc, btwt, bvrst, comm FROM doc_d1 WHERE %1")
                      .arg(QLatin1String(kKeyWhere));
    if (onlyLynnr >= 0) {
        sql += QStringLiteral(" AND lynnr = ?");
        values << onlyLynnr;
    }
    QSqlQuery q = runBound(db, sql + QStringLiteral(" ORDER BY lynnr"), values, "reading the booking lines");
    std::vector<BookingLine> lines;
    while (q.next())
        lines.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString(),
                         q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toString().trimmed(),
                         q.value(6).toInt(), q.value(7).toString().trimmed(), q.value(8).toString()});
    return lines;
}

// The dossier's VAT tables and accounts of the document's fiscal year, read once per use.
struct Tables {
    // The VAT grid boxes that a code gives to the base, up to three for each side. Empty entries
    // are skipped when the grids are made.
    struct Code {
        QString soortdoc;
        QString db[3], cr[3];
    };
    struct Proposal {
        // What VAT a line with this proposal carries. ordinary means VAT charged on the document
        // itself; ic, mc and verl make derive book the VAT as both deductible and due, for
        // purchases only.
        bool active = false, ordinary = false, ic = false, mc = false, verl = false;
    };
    struct Account {
        QString oms;
        bool locked = false;
        // The VAT code a new line takes from its account: btwca on a purchase, btwcv on a sale.
        QString btwca, btwcv;
    };
    QHash<int, double> rates;
    QHash<QString, Code> codes;
    QHash<QString, Proposal> proposals; // by code, for the document's kind and F/C
    QHash<QString, Account> accounts;
    QHash<int, QString> rows; // centralisation rows: number -> account

    // Needs a header that has been read, since the fiscal year picks the rows of each table, and
    // kind and fc narrow the proposals. A proposal of the other kind, or of invoices when the
    // document is a credit note, is therefore missing here and is reported by derive as not
    // active.
    Tables(QSqlDatabase db, int dossier, const Header &h)
    {
        const int bj = h.key.bjnr;
        QSqlQuery q = runBound(db, QStringLiteral("SELECT nr, tarief FROM bjbtwt WHERE dossierid = ? AND bjnr = ?"),
                               {dossier, bj}, "reading the VAT rates");
        while (q.next())
            rates.insert(q.value(0).toInt(), q.value(1).toDouble());
        q = runBound(db,
                     QStringLiteral("SELECT btwc, soortdoc, r1db, r2db, r3db, r1cr, r2cr, r3cr FROM bjbtwc WHERE "
                                    "dossierid = ? AND bjnr = ?"),
                     {dossier, bj}, "reading the VAT codes");
        while (q.next()) {
            Code c;
            c.soortdoc = q.value(1).toString().trimmed();
            // The query lists the three debit boxes first, in columns 2 to 4, and then the three
            // credit boxes in columns 5 to 7.
            for (int i = 0; i < 3; ++i) {
                c.db[i] = q.value(2 + i).toString().trimmed();
                c.cr[i] = q.value(5 + i).toString().trimmed();
            }
            codes.insert(q.value(0).toString().trimmed(), c);
        }
        q = runBound(db,
                     QStringLiteral("SELECT bvrst, isactief, handbtw, handic, handmc, handverl FROM bjbvrst WHERE "
                                    "dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ?"),
                     {dossier, bj, h.key.soortdoc, h.fc}, "reading the booking proposals");
        // Filled by position: the columns isactief, handbtw, handic, handmc and handverl become
        // active, ordinary, ic, mc and verl. Changing either order alone would swap the VAT
        // treatments without an error.
        while (q.next())
            proposals.insert(q.value(0).toString().trimmed(), {isJ(q.value(1)), isJ(q.value(2)), isJ(q.value(3)),
                                                               isJ(q.value(4)), isJ(q.value(5))});
        q = runBound(db,
                     QStringLiteral("SELECT brs, oms, islocked, btwca, btwcv FROM bjar WHERE dossierid = ? AND bjnr = ?"),
                     {dossier, bj}, "reading the accounts");
        while (q.next())
            accounts.insert(q.value(0).toString().trimmed(), {q.value(1).toString(), isJ(q.value(2)),
                                                              q.value(3).toString().trimmed(),
                                                              q.value(4).toString().trimmed()});
        q = runBound(db, QStringLiteral("SELECT nr, par1 FROM bjpm1 WHERE dossierid = ? AND bjnr = ?"), {dossier, bj},
                     "reading the centralisation rows");
        // Rows without an account are left out, so contains() answers whether an account was set.
        // derive relies on that for row 80.
        while (q.next())
            if (!q.value(1).toString().trimmed().isEmpty())
                rows.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    }
};

struct Relation {
    bool found = false;
    // brs1 is the relation's own account, which takes the place of "*1*" in the lines of a
    // proposal.
    QString naam, brs1, munt;
    int cent = 0;
};

// The second table is joined from the left, so a relation that has no row there is still found,
// with an empty own account and centralisation 0. An empty number returns at once as not found,
// without a query.
Relation readRelation(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr)
{
    Relation r;
    if (klnr.isEmpty())
        return r;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT a.naam1, COALESCE(k.brs1, ''), a.munt, COALESCE(k.cent, 0) FROM dosadr a "
                                          "LEFT JOIN dosadrksb k ON k.dossierid = a.dossierid AND k.kl = a.kl AND "
                                          "k.klnr = a.klnr WHERE a.dossierid = ? AND a.kl = ? AND a.klnr = ?"),
                           {dossier, kl, klnr}, "reading the relation");
    if (q.next()) {
        r.found = true;
        r.naam = q.value(0).toString();
        r.brs1 = q.value(1).toString().trimmed();
        r.munt = q.value(2).toString().trimmed();
        r.cent = q.value(3).toInt();
    }
    return r;
}

// ---- deriving the journal lines and VAT grids ----

// The relation takes the total on its centralisation row: a customer's is one of rows
// 1-5, a supplier's one of rows 21-25 (kept as such; an older 1-5 counts from 21).
int centralisationRow(bool supplier, int cent)
{
    // Customers use the rows from 1 and suppliers those from 21. A supplier with 23 keeps 23 and
    // one with 3 gets 23, while a customer with 23 lies outside both ranges and falls back to 1.
    // With 0 or another number the result is the first row, 1 or 21.
    const int centBase = supplier ? 20 : 0;
    if (cent >= centBase + 1 && cent <= centBase + 5)
        return cent;
    if (cent >= 1 && cent <= 5)
        return centBase + cent;
    return centBase + 1;
}

// A line as derived, not yet split into debit and credit; storeDerived does that from the sign. kl
// and klnr are filled for the relation's line only.
struct JournalLine {
    int lynnr = 0;
    QString brs, kl, klnr, oms;
    double amount = 0; // debit positive, in the document's currency
    // The booking line this one comes from, or 0 for the lines made from the header and the VAT
    // totals. Together with the account it identifies the line again after a new derivation.
    int lynnrD1 = 0;
};

struct GridRow {
    int lynnr = 0;
    QString rooster;
    // Positive when the amount stands on the side where the box normally belongs, so a usual
    // credit note has positive grids as well. The amount is in the document's currency.
    double amount = 0;
};

struct Derived {
    std::vector<JournalLine> lines;
    std::vector<GridRow> grids;
    double computedVat = 0;   // ordinary VAT of the lines, as a positive amount of the document
    CheckFindings findings;   // what deriving found wrong with the lines
};

// The grid box of each VAT row's VAT, and the side it normally stands on.
QString vatBox(int row)
{
    // Covers the seven rows that derive can put VAT on. Another row gives an empty box, so a new
    // VAT row must be added here too, and in vatRowIsDebit when it normally stands on the debit
    // side.
    switch (row) {
    case 71: return QStringLiteral("59");
    case 66: return QStringLiteral("63");
    case 61: return QStringLiteral("54");
    case 76: return QStringLiteral("64");
    case 62: return QStringLiteral("55");
    case 63: return QStringLiteral("56");
    case 64: return QStringLiteral("57");
    default: return QString();
    }
}
// Row 71 takes the deductible VAT of purchases and row 76 the VAT of sales credit notes, both
// normally debit. For the other rows derive turns the sign around, so that VAT on the credit side
// gives a positive grid.
bool vatRowIsDebit(int row)
{
    return row == 71 || row == 76;
}

// Computes the journal lines and grids without touching the database. The relation's line comes
// first, then the account line of each booking line with its possible row 80 line, and the VAT
// lines last. A purchase invoice of 121 with 21 VAT and one line of 100 at 21% gives -121 for the
// supplier, +100 on the account and +21 on row 71, together 0.
Derived derive(const Header &h, const Relation &rel, const std::vector<BookingLine> &d1, const Tables &t)
{
    Derived out;
    const bool purchase = h.purchase();
    const double sFc = h.credit() ? -1.0 : 1.0;
    int next = 1;
    // The total goes on the side opposite to the bases: credit for a purchase invoice, debit for a
    // sales invoice, and the reverse for credit notes. An unset centralisation row gives an empty
    // account here.
    out.lines.push_back({next++, t.rows.value(centralisationRow(purchase, rel.cent)), h.kl(), h.klnr, rel.naam,
                         (purchase ? -sFc : sFc) * h.totaal, 0});

    // VAT is summed per row over the booking lines, so a document has one VAT line per row
    // whatever the number of booking lines. The map's rising order fixes the order in which those
    // lines are numbered.
    std::map<int, double> vatRows; // row -> debit-positive amount
    std::map<int, double> ordinaryRows;
    double ordinaryNonDeductible = 0;
    std::vector<GridRow> baseGrids;
    // A fault is noted in the findings but doesn't stop the work: the line is still derived, so a
    // provisional document can be stored and shown while it is incomplete.
    for (const BookingLine &l : d1) {
        const auto acc = t.accounts.constFind(l.brs);
        if (acc == t.accounts.cend())
            out.findings.critical << QStringLiteral("Lijn %1: rekening %2 bestaat niet.").arg(l.lynnr).arg(l.brs);
        else if (acc->locked)
            out.findings.critical << QStringLiteral("Lijn %1: rekening %2 is geblokkeerd.").arg(l.lynnr).arg(l.brs);
        if (!t.rates.contains(l.btwt))
            out.findings.critical << QStringLiteral("Lijn %1: onbekend BTW-tarief.").arg(l.lynnr);
        const auto code = t.codes.constFind(l.btwc);
        if (!l.btwc.isEmpty() && (code == t.codes.cend() || code->soortdoc != h.key.soortdoc))
            out.findings.critical
                << QStringLiteral("Lijn %1: BTW-code %2 is niet toegelaten voor dit soort document.").arg(l.lynnr).arg(l.btwc);
        const auto prop = t.proposals.constFind(l.bvrst);
        const bool propOk = prop != t.proposals.cend() && prop->active;
        if (!propOk)
            out.findings.critical << QStringLiteral("Lijn %1: geen actief boekingsvoorstel %2.").arg(l.lynnr).arg(l.bvrst);

        // From here on the amount is debit-positive. Sales keep their bases as credit minus debit,
        // so theirs are turned around: a sales invoice line of 100 becomes -100.
        const double base = purchase ? l.bbasis : -l.bbasis; // debit positive
        const bool ordinary = propOk && prop->ordinary;
        // Ordinary VAT goes before the other flags, and a sale has no reverse charge even when its
        // proposal carries such a flag.
        const bool reverse = propOk && purchase && !ordinary && (prop->ic || prop->mc || prop->verl);
        // The VAT is rounded per booking line and not over the sum. An unknown rate counts as 0
        // here and has already been reported above.
        const double vat = (ordinary || reverse) ? round2(base * t.rates.value(l.btwt) / 100.0) : 0.0;
        const double share = purchase ? std::clamp(l.aftrekp, 0.0, 100.0) : 100.0;
        // The part of the VAT that can't be deducted is a cost. With base 100, rate 21% and a
        // deductible share of 50% the VAT is 21, of which 10.50 is cost and 10.50 goes to the VAT
        // row.
        const double nonDeductible = round2(vat * (100.0 - share) / 100.0);
        const bool row80 = t.rows.contains(80);
        const int accountLine = next++;
        // Without an account on row 80 the cost share is added to the line's own account, which
        // gives 110.50 in that example. With row 80 set the account keeps 100 and a line of its
        // own takes the 10.50. Either way debit and credit stay equal.
        out.lines.push_back({accountLine, l.brs, QString(), QString(), l.oms,
                             base + (row80 ? 0.0 : nonDeductible), l.lynnr});
        // This line carries the same booking line number as the account line before it; the
        // account tells the two apart when details are matched again.
        if (row80 && nonDeductible != 0)
            out.lines.push_back({next++, t.rows.value(80), QString(), QString(), l.oms, nonDeductible, l.lynnr});
        if (ordinary) {
            const int row = purchase ? (h.credit() ? 66 : 71) : (h.credit() ? 76 : 61);
            ordinaryRows[row] += vat - nonDeductible;
            ordinaryNonDeductible += nonDeductible;
            // Turned back into a positive amount for an ordinary invoice or credit note, so that
            // the check can compare it with the header's VAT. Reverse-charged VAT stays out,
            // because it is not part of what the document charges.
            out.computedVat += purchase ? sFc * vat : -sFc * vat;
        } else if (reverse) {
            // When several flags are set, ic wins over mc and mc over verl. The full VAT is due on
            // this row while only the deductible share goes on row 71: a base of 100 at 21% that
            // is half deductible books 110.50, 10.50 and -21, which leaves the 100 owed to the
            // supplier.
            const int due = prop->ic ? 62 : prop->mc ? 63 : 64;
            vatRows[71] += vat - nonDeductible;
            vatRows[due] -= vat;
        }
        if (code != t.codes.cend()) {
            // The base goes into the code's boxes of the side the document books it on.
            const bool debitSide = purchase != h.credit();
            // The debit boxes serve purchase invoices and sales credit notes, the credit boxes the
            // other two cases. Multiplying by the sign of the credit note makes a base of -100 on
            // a credit note come out as 100 in its box.
            const QString *boxes = debitSide ? code->db : code->cr;
            for (int i = 0; i < 3; ++i)
                if (!boxes[i].isEmpty())
                    baseGrids.push_back({accountLine, boxes[i], l.bbasis * sFc});
        }
    }
    // Ordinary VAT carries the header's VAT; a difference goes on the largest VAT line.
    const double headerVat = (purchase ? sFc : -sFc) * h.btw;
    // A header with VAT but no line with ordinary VAT still gets a VAT line. The entry starts at 0
    // and the correction below fills it with the header's amount.
    if (ordinaryRows.empty() && std::abs(headerVat) >= 0.005)
        ordinaryRows[purchase ? (h.credit() ? 66 : 71) : (h.credit() ? 76 : 61)] = 0;
    // The kind and fc fix the row, so there is at most one ordinary row, and it ends at the
    // header's VAT less the cost share. With 21.01 typed and 21.00 computed, the missing 0.01 is
    // added here and the line becomes 21.01. The relation's total contains the typed VAT, so the
    // lines would not balance without this step.
    if (!ordinaryRows.empty()) {
        double sum = 0;
        auto largest = ordinaryRows.begin();
        for (auto it = ordinaryRows.begin(); it != ordinaryRows.end(); ++it) {
            sum += it->second;
            if (std::abs(it->second) > std::abs(largest->second))
                largest = it;
        }
        // The non-deductible shares already sit on the accounts.
        largest->second += headerVat - ordinaryNonDeductible - sum;
        for (const auto &[row, amount] : ordinaryRows)
            vatRows[row] += amount;
    }
    // Ordinary and reverse-charged VAT can meet on row 71 and then form one line. An amount under
    // half a cent gives neither a line nor a grid and takes no line number.
    for (const auto &[row, amount] : vatRows) {
        if (std::abs(amount) < 0.005)
            continue;
        const int lynnr = next++;
        out.lines.push_back({lynnr, t.rows.value(row), QString(), QString(),
                             t.accounts.value(t.rows.value(row)).oms, round2(amount), 0});
        out.grids.push_back({lynnr, vatBox(row), round2(vatRowIsDebit(row) ? amount : -amount)});
    }
    // The base boxes go before the VAT boxes; they were held apart because the VAT is only known
    // after the last booking line.
    out.grids.insert(out.grids.begin(), baseGrids.begin(), baseGrids.end());
    return out;
}

// A snapshot of a document together with what was derived from it. derived fits only the header,
// relation and lines beside it, so after a change to one of these in the database it must be
// loaded again.
struct Document {
    Header header;
    Relation relation;
    std::vector<BookingLine> lines;
    Derived derived;
};

// Only reads and computes, so it serves the check as well as the storing. The header comes first
// because it decides the kind of relation and which proposals count; when it is missing the rest
// stays empty.
Document loadDocument(QSqlDatabase db, int dossier, const DocKey &k)
{
    Document d;
    d.header = readHeader(db, dossier, k);
    if (!d.header.found)
        return d;
    d.relation = readRelation(db, dossier, d.header.kl(), d.header.klnr);
    d.lines = readLines(db, dossier, k);
    const Tables tables(db, dossier, d.header);
    d.derived = derive(d.header, d.relation, d.lines, tables);
    return d;
}

double sumBases(const std::vector<BookingLine> &lines)
{
    double s = 0;
    for (const BookingLine &l : lines)
        s += l.bbasis;
    return s;
}

// The amount that the booking lines still leave open, negative or positive depending on the kind,
// so tests on it take the absolute value.
double uncoveredOf(const Document &d)
{
    return uncoveredAmount(d.header.key.soortdoc, d.header.fc, d.header.totaal, d.header.btw, sumBases(d.lines));
}

// The details the user gave a journal line (quantities, analytic rows, Intrastat lines,
// fiche 281.50, listing code) are stored by its line number. When the lines are derived
// anew the numbers can shift, so each detail follows the line of the same booking line
// and account; a detail whose line is gone goes with it.

void renumberLineDetails(QSqlDatabase db, int dossier, const DocKey &k,
                         const std::vector<std::pair<int, std::pair<int, QString>>> &before,
                         const std::vector<JournalLine> &after)
{
    std::vector<bool> taken(after.size(), false);
    for (const auto &[oldNr, origin] : before) {
        int newNr = -1;
        for (size_t i = 0; i < after.size(); ++i)
            if (!taken[i] && after[i].lynnrD1 == origin.first && notNull(after[i].brs) == origin.second) {
                taken[i] = true;
                newNr = after[i].lynnr;
                break;
            }
        if (newNr == oldNr) // the common case: the line kept its number
            continue;
        for (const char *table : kLineDetailTables) {
            // An update straight to the new number could run into details that have not moved yet.
            // So number 2 is first parked as -2 - 1 = -3, outside the range of real numbers.
            if (newNr < 0)
                runBound(db, QStringLiteral("DELETE FROM %1 WHERE %2 AND lynnr = ?").arg(QLatin1String(table), QLatin1String(kKeyWhere)),
                         keyValues(dossier, k) + QVariantList{oldNr}, "dropping the details of a line that is gone");
            else // negative while renumbering, so no two lines meet on one number
                runBound(db, QStringLiteral("UPDATE %1 SET lynnr = ? WHERE %2 AND lynnr = ?").arg(QLatin1String(table), QLatin1String(kKeyWhere)),
                         QVariantList{-newNr - 1} + keyValues(dossier, k) + QVariantList{oldNr},
                         "moving the details of a line");
        }
    }
    // Turns the parked numbers back once each line has been handled: -(-3) - 1 = 2. Skipping this
    // would leave the details on numbers that belong to no line.
    for (const char *table : kLineDetailTables)
        runBound(db, QStringLiteral("UPDATE %1 SET lynnr = -lynnr - 1 WHERE %2 AND lynnr < 0").arg(QLatin1String(table), QLatin1String(kKeyWhere)),
                 keyValues(dossier, k), "moving the details of the lines");
}

// What a journal line is to the grids set on it by hand: its account, booking line and
// amount, and that booking line's base, VAT code, rate, proposal and deductible share.
// While these stay, deriving the document again keeps the hand-set grids.
QString lineOrigin(const QString &brs, int lynnrD1, double amount, const BookingLine *b)
{
    // + 0.0: a rounded -0 reads as 0.
    QStringList parts{brs.trimmed(), QString::number(lynnrD1), QString::number(round2(amount) + 0.0, 'f', 2)};
    // A line made from the header or the VAT totals has no booking line, so its origin ends after
    // the account, the 0 and the amount.
    if (b)
        parts << QString::number(round2(b->bbasis) + 0.0, 'f', 2) << b->btwc << QString::number(b->btwt) << b->bvrst
              << QString::number(b->aftrekp, 'f', 2);
    // For a line of 100 without VAT code the text is, for example,
    // "604000|1|100.00|100.00||4|NORMAAL|100.00". It is stored and later compared as a whole, so a
    // change in the parts, their order or the decimals makes the origins already stored stop
    // matching, and their hand-set grids would be dropped at the next derivation.
    return parts.join(u'|');
}

// The grids set or removed by hand, laid again over the derived ones, on the line that is
// still what it was when they were set (found by its origin, its number may have moved);
// the hand-set grids of a line that changed are gone and its derived grids stand.
void keepHandGrids(QSqlDatabase db, int dossier, const Document &d)
{
    // Must run after the derived grids are stored, because it deletes and inserts on top of them.
    // The document passed in has to be the one those grids were derived from.
    const DocKey &k = d.header.key;
    struct Hand {
        int lynnr, lynnr2;
        QString rooster;
        // Kept as a variant and not a number, since NULL tells that the box was removed.
        QVariant bdoc;
        QString origin;
    };
    std::vector<Hand> hand;
    {
        // The rows are copied out and the query ends with this block, before the statement below
        // deletes the same rows.
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT lynnr, lynnr2, rooster, bdoc, origin FROM doc_grids_hand WHERE %1")
                                   .arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the VAT grids set by hand");
        while (q.next())
            hand.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3),
                            q.value(4).toString()});
    }
    if (hand.empty())
        return;
    // Everything is deleted first and only the rows that find their line again are put back, so a
    // row whose line has changed disappears without a separate step.
    runBound(db, QStringLiteral("DELETE FROM doc_grids_hand WHERE %1").arg(QLatin1String(kKeyWhere)),
             keyValues(dossier, k), "replacing the VAT grids set by hand");
    // Holds pointers into the document's booking lines, which stay valid because the document is
    // constant during this call.
    QHash<int, const BookingLine *> bookingLines;
    for (const BookingLine &l : d.lines)
        bookingLines.insert(l.lynnr, &l);
    std::vector<QString> origins;
    for (const JournalLine &l : d.derived.lines)
        origins.push_back(lineOrigin(l.brs, l.lynnrD1, l.amount, bookingLines.value(l.lynnrD1, nullptr)));
    for (const Hand &h : hand) {
        int target = -1;
        // Derived lines have 0 as their second number, so a grid set on another one finds no
        // target and is dropped. When several lines share the same origin, the one that kept its
        // old number wins; if none did, the last match is taken.
        for (size_t i = 0; i < origins.size() && h.lynnr2 == 0; ++i)
            if (origins[i] == h.origin) {
                target = d.derived.lines[i].lynnr;
                if (target == h.lynnr)
                    break;
            }
        if (target < 0)
            continue;
        const QVariantList at = keyValues(dossier, k) + QVariantList{target, 0, h.rooster};
        // Clears the derived amount of this box on this line. For a removed box that is all there
        // is to do; for a set amount it prevents the box from standing twice.
        runBound(db,
                 QStringLiteral("DELETE FROM doc_grids WHERE %1 AND lynnr = ? AND lynnr2 = ? AND rooster = ?")
                     .arg(QLatin1String(kKeyWhere)),
                 at, "laying the VAT grid set by hand");
        if (!h.bdoc.isNull())
            runBound(db,
                     QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                    "rooster, bdoc, bbasis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     at + QVariantList{h.bdoc.toDouble(), round2(h.bdoc.toDouble() * d.header.koers)},
                     "laying the VAT grid set by hand");
        // Stored under the number the line has now, with the origin unchanged, so that the next
        // derivation can find it in the same way.
        runBound(db,
                 QStringLiteral("INSERT OR REPLACE INTO doc_grids_hand (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, "
                                "lynnr2, rooster, bdoc, origin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 at + QVariantList{h.bdoc, h.origin}, "keeping the VAT grid set by hand");
    }
}

} // namespace

// Remembers a grid amount, or with an empty bdoc its removal, for later derivations; doc_grids
// itself is not touched here. The origin is built from the stored journal line, so the call
// belongs after that line has been stored. Setting the same box on the same line again replaces
// the earlier choice.
void keepHandGrid(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2, const QString &rooster,
                  std::optional<double> bdoc)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT brs, COALESCE(lynnr_d1, 0), db - cr FROM doc_lines WHERE %1 AND lynnr = ? "
                                          "AND lynnr2 = ?")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k) + QVariantList{lynnr, lynnr2}, "reading the journal line");
    // Without such a journal line there is nothing to tie the grid to, and nothing is remembered.
    if (!q.next())
        return;
    const QString brs = q.value(0).toString();
    const int lynnrD1 = q.value(1).toInt();
    const double amount = q.value(2).toDouble();
    // The values were copied out above, as they can't be read from the query once it is finished.
    q.finish();
    const std::vector<BookingLine> line = lynnrD1 > 0 ? readLines(db, dossier, k, lynnrD1) : std::vector<BookingLine>{};
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO doc_grids_hand (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                            "rooster, bdoc, origin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             keyValues(dossier, k)
                 + QVariantList{lynnr, lynnr2, rooster, bdoc ? QVariant(round2(*bdoc)) : QVariant(),
                                lineOrigin(brs, lynnrD1, amount, line.empty() ? nullptr : &line.front())},
             "keeping the VAT grid set by hand");
}

// Gives the account on which the relation's total is booked in that fiscal year. An unknown
// relation has centralisation 0 and so gets the account of the first row, 1 or 21; a row that
// doesn't exist gives empty text.
QString relationAccount(QSqlDatabase db, int dossier, int bjnr, const QString &kl, const QString &klnr)
{
    const Relation rel = readRelation(db, dossier, kl, klnr);
    QSqlQuery q = runBound(db, QStringLiteral("SELECT par1 FROM bjpm1 WHERE dossierid = ? AND bjnr = ? AND nr = ?"),
                           {dossier, bjnr, centralisationRow(kl == QLatin1String("L"), rel.cent)},
                           "reading the centralisation account");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Makes the code under which the document's open item is known. Document 00000012 in journal VK
// gives "VK/00000012"; when that can't be used the key does, as "VK/1.7" for fiscal year 1 and
// sequence number 7.
QString entryItemCode(QSqlDatabase db, int dossier, const DocKey &k)
{
    QSqlQuery h = runBound(db, QStringLiteral("SELECT doc, revisie, klnr FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the document's number");
    const QString doc = h.next() ? h.value(0).toString().trimmed() + h.value(1).toString().trimmed() : QString();
    const QString klnr = h.value(2).toString().trimmed();
    h.finish();
    const QString byKey = QStringLiteral("%1/%2.%3").arg(k.dagb).arg(k.bjnr).arg(k.volgnr);
    // Several documents can be without a number or carry a marker that starts with an asterisk, so
    // such texts can't tell items apart.
    if (doc.isEmpty() || doc.startsWith(u'*'))
        return byKey;
    // The same number in another year of the journal keeps the relation's items apart.
    const QString byNumber = k.dagb + u'/' + doc;
    // Looks for the code on lines of the same relation and leaves out the document itself,
    // otherwise a document that was stored before would find its own code taken.
    QSqlQuery taken = runBound(db,
                               QStringLiteral("SELECT 1 FROM doc_lines WHERE dossierid = ? AND klnr = ? AND afpcode = ? AND "
                                              "NOT (bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ?) LIMIT 1"),
                               {dossier, klnr, byNumber, k.bjnr, k.soortdoc, k.dagb, k.volgnr}, "reading the item codes");
    return taken.next() ? byKey : byNumber;
}

namespace {

// Replaces what is stored by what was derived. The order is fixed: read the item code and the old
// lines, delete, insert, move the details and then lay the hand-set grids. The callers shown here
// run it inside a write transaction together with the change that led to it.
void storeDerived(QSqlDatabase db, int dossier, const Document &d)
{
    const DocKey &k = d.header.key;
    // The relation's line opens the document's item; its code stays what it was.
    QString itemCode;
    {
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT afpcode FROM doc_lines WHERE %1 AND kl <> '' AND afpcode <> '' LIMIT 1")
                                   .arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the document's item");
        // A code found on the old lines is kept even if the document has since been given another
        // number; a new one is made only when no relation line had one.
        itemCode = q.next() ? q.value(0).toString() : entryItemCode(db, dossier, k);
    }
    // The old numbers with their booking line and account, taken before the delete because nothing
    // else tells later which detail belonged to which line.
    std::vector<std::pair<int, std::pair<int, QString>>> before;
    {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT lynnr, COALESCE(lynnr_d1, 0), brs FROM doc_lines WHERE %1 AND "
                                                  "lynnr2 = 0 ORDER BY lynnr").arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the journal lines");
        while (q.next())
            before.push_back({q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString()}});
    }
    runBound(db, QStringLiteral("DELETE FROM doc_lines WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
             "replacing the journal lines");
    runBound(db, QStringLiteral("DELETE FROM doc_grids WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
             "replacing the VAT grids");
    const double koers = d.header.koers;
    // In another currency each line's base is rounded on its own; what that leaves
    // between debit and credit goes on the largest line, so the base columns balance too
    // when the lines themselves balance.
    std::vector<double> bases;
    // Three lines of 33.33, 33.33 and -66.66 at a rate of 0.9 become 30.00, 30.00 and -59.99,
    // which is 0.01 too much. The largest line takes the correction and becomes -60.00.
    double baseDifference = 0, docDifference = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < d.derived.lines.size(); ++i) {
        const double amount = round2(d.derived.lines[i].amount);
        bases.push_back(round2(amount * koers));
        baseDifference += bases.back();
        docDifference += amount;
        // The comparison is strict, so among equal amounts the first line is taken and the choice
        // is the same each time.
        if (std::abs(amount) > std::abs(d.derived.lines[largest].amount))
            largest = i;
    }
    // A document that doesn't balance in its own currency yet is left as it is; correcting it here
    // would hide the real difference as if it were rounding.
    if (!bases.empty() && round2(docDifference) == 0)
        bases[largest] = round2(bases[largest] - round2(baseDifference));
    std::size_t index = 0;
    // Runs in step with bases, one entry per line in the same order.
    for (const JournalLine &l : d.derived.lines) {
        // One of the two is 0 and neither is negative. The base columns are split by the sign of
        // the base amount and not by this one, as the correction can have changed it.
        const double dbDoc = l.amount > 0 ? round2(l.amount) : 0.0, crDoc = l.amount < 0 ? round2(-l.amount) : 0.0;
        const double base = bases[index++];
        runBound(db,
                 QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, "
                                "klnr, datum, oms, db, cr, dbbasis, crbasis, lynnr_d1, afpcode) VALUES (?, ?, ?, ?, ?, ?, "
                                "0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(dossier, k) + QVariantList{l.lynnr, notNull(l.brs), notNull(l.kl), notNull(l.klnr),
                                                      d.header.bdatum, notNull(l.oms), dbDoc, crDoc,
                                                      base > 0 ? base : 0.0, base < 0 ? -base : 0.0, l.lynnrD1,
                                                      l.kl.isEmpty() ? QString(QLatin1String("")) : itemCode},
                 "storing a journal line");
    }
    for (const GridRow &g : d.derived.grids)
        runBound(db,
                 QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, rooster, "
                                "bdoc, bbasis) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                 keyValues(dossier, k) + QVariantList{g.lynnr, notNull(g.rooster), round2(g.amount), round2(g.amount * koers)},
                 "storing a VAT grid");
    // Comes after the inserts but works from the two lists in memory, so it doesn't depend on the
    // new rows.
    renumberLineDetails(db, dossier, k, before, d.derived.lines);
    keepHandGrids(db, dossier, d);
}

// ---- the check ----

double gridSum(const std::vector<GridRow> &grids, std::initializer_list<const char *> boxes)
{
    // Grids are positive on their normal side, so this sum can be compared directly with a limit.
    // A box that is absent adds nothing.
    double s = 0;
    for (const GridRow &g : grids)
        for (const char *b : boxes)
            if (g.rooster == QLatin1String(b))
                s += g.amount;
    return s;
}

// The difference allowed between typed and computed VAT. Without the row it is 0, and then a
// difference of one cent already counts.
double maxVatDifference(QSqlDatabase db, int dossier)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = ? AND nr = 21"), {dossier},
                           "reading the VAT tolerance");
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// Adds to the findings that are already in f. Critical findings and some others are texts, while
// the rules on VAT boxes add short codes. It looks only at the derived grids, so amounts set by
// hand play no part in these tests.
void findingsOf(QSqlDatabase db, int dossier, const Document &d, CheckFindings &f)
{
    const Header &h = d.header;
    if (h.klnr.isEmpty())
        f.critical << QStringLiteral("Geen klant/leverancier ingegeven.");
    else if (!d.relation.found)
        f.critical << QStringLiteral("Klant/leverancier %1 bestaat niet.").arg(h.klnr);
    // Beside the journal lines made from the header (the relation's, the VAT), the amount
    // still to book says what is missing; only a document with nothing to show is told it
    // has no lines.
    const double open = uncoveredOf(d);
    const bool openReported = std::abs(open) >= 0.005;
    // A header with total 121 and VAT 21 but no lines has 100 open and gets only the message on
    // the open amount. With nothing open, for example total and VAT both 0, the message that there
    // are no lines is given instead.
    if (d.lines.empty() && (d.derived.lines.empty() || !openReported))
        f.critical << QStringLiteral("Het document heeft geen boekingslijnen.");
    f.critical << d.derived.findings.critical;
    QSqlQuery year = runBound(db, QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                              {dossier, h.key.bjnr}, "reading the fiscal year");
    // The time of day is cut off, so a booking on the last day of the year still falls inside it.
    // A fiscal year that doesn't exist counts as outside.
    if (!year.next() || std::floor(h.bdatum) < year.value(0).toDouble() || std::floor(h.bdatum) > year.value(1).toDouble())
        f.critical << QStringLiteral("De boekingsdatum valt niet binnen het boekjaar.");
    if (openReported)
        f.critical << QStringLiteral("Het document is niet volledig geboekt: nog %1 te boeken.").arg(std::abs(open), 0, 'f', 2);

    const double tol = maxVatDifference(db, dossier);
    const auto &g = d.derived.grids;
    // With a base of 100 at 21%, a typed VAT of 21.05 and a tolerance of 0.02, the difference of
    // 0.05 is reported. The tiny extra margin keeps a difference equal to the tolerance from
    // failing on floating-point error. Purchases get a text with both amounts, sales the code "O".
    if (std::abs(d.derived.computedVat - h.btw) > tol + 1e-9) {
        if (h.purchase())
            f.errors << QStringLiteral("Het BTW-bedrag %1 verschilt meer dan %2 van de berekende BTW %3.")
                            .arg(h.btw, 0, 'f', 2)
                            .arg(tol, 0, 'f', 2)
                            .arg(d.derived.computedVat, 0, 'f', 2);
        else
            f.errorCodes << QStringLiteral("O");
    }
    // True when at least one row of these boxes holds half a cent or more, whatever its sign. Rows
    // are looked at one by one, so two that cancel each other still count as present.
    const auto has = [&g](std::initializer_list<const char *> boxes) {
        for (const GridRow &r : g)
            for (const char *b : boxes)
                if (r.rooster == QLatin1String(b) && std::abs(r.amount) >= 0.005)
                    return true;
        return false;
    };
    // Turnover in boxes 01 to 03 and VAT in 54 must go together, and this test and the next cover
    // one direction each. The two after them run one way only: a base asks for its VAT.
    if (has({"01", "02", "03"}) && !has({"54"}))
        f.errorCodes << QStringLiteral("A");
    if (has({"54"}) && !has({"01", "02", "03"}))
        f.errorCodes << QStringLiteral("B");
    if (has({"86", "88"}) && !has({"55"}))
        f.errorCodes << QStringLiteral("C");
    if (has({"87"}) && !has({"56", "57"}))
        f.errorCodes << QStringLiteral("D");
    // VAT may be at most 21% of the bases it belongs to. With 100 in box 86 the limit is 21 plus
    // the tolerance, so 22 in box 55 gives "P" unless the tolerance reaches 1. The next three
    // tests do the same for other boxes.
    if (gridSum(g, {"55"}) > gridSum(g, {"84", "86", "88"}) * 0.21 + tol + 1e-9)
        f.errorCodes << QStringLiteral("P");
    if (gridSum(g, {"56", "57"}) > gridSum(g, {"85", "87"}) * 0.21 + tol + 1e-9)
        f.errorCodes << QStringLiteral("Q");
    if (gridSum(g, {"63"}) > gridSum(g, {"85"}) * 0.21 + tol + 1e-9)
        f.errorCodes << QStringLiteral("T");
    if (gridSum(g, {"64"}) > gridSum(g, {"49"}) * 0.21 + tol + 1e-9)
        f.errorCodes << QStringLiteral("U");
    QStringList boxes;
    for (const GridRow &r : g)
        if (!boxes.contains(r.rooster))
            boxes << r.rooster;
    // Tests the sum per box, so a negative row that others in the same box make up for is no
    // finding. The loop stops at the first negative box, which reports the code once.
    for (const QString &b : boxes)
        if (gridSum(g, {qPrintable(b)}) < -0.005) {
            f.errorCodes << QStringLiteral("13");
            break;
        }
    // Only a warning: deductible VAT above half of the purchase boxes is unusual but doesn't
    // block. The tolerance is not applied here.
    if (gridSum(g, {"59"}) > gridSum(g, {"81", "82", "83", "84", "85"}) * 0.5 + 1e-9)
        f.warningCodes << QStringLiteral("S");
    if (g.empty())
        f.warningCodes << QStringLiteral("0");
    // A due date of 0 means none was given, and it is skipped so that it doesn't count as earlier
    // than the document date.
    if (h.vdatum > 0 && std::floor(h.vdatum) < std::floor(h.fdatum))
        f.warnings << QStringLiteral("De vervaldatum ligt voor de documentdatum.");
}

// ---- answering with the document's parts ----

std::unique_ptr<TFDMemTable> bookingLineRows(QSqlDatabase db, int dossier, const DocKey &k, int lynnr)
{
    // Adds the percentage to each line. A line whose rate number is unknown still appears, with 0
    // as its percentage, because the rate table is joined from the left. The key condition is
    // written out since both tables have columns of the same name.
    QVariantList values = keyValues(dossier, k);
    QString sql = QStringLiteral("SELECT d.bjnr, d.soortdoc, d.dagb, d.volgnr, d.lynnr, d.brs, d.oms, d.btwc, d.bvrst, "
                                 "d.bbasis, d.aftrekp, COALESCE(t.tarief, 0) AS tarief, d.btwt, d.comm FROM doc_d1 d "
                                 "LEFT JOIN bjbtwt t ON t.dossierid = d.dossierid AND t.bjnr = d.bjnr AND t.nr = d.btwt "
                                 "WHERE d.dossierid = ? AND d.bjnr = ? AND d.soortdoc = ? AND d.dagb = ? AND d.volgnr = ?");
    if (lynnr >= 0) {
        sql += QStringLiteral(" AND d.lynnr = ?");
        values << lynnr;
    }
    QSqlQuery q = runBound(db, sql + QStringLiteral(" ORDER BY d.lynnr"), values, "reading the booking lines");
    return tableFrom(q, {{"bjnr", FieldType::Integer, 0},  {"soortdoc", FieldType::String, 1},
                       {"dagb", FieldType::String, 6},   {"volgnr", FieldType::Integer, 0},
                       {"lynnr", FieldType::Integer, 0}, {"brs", FieldType::String, 6},
                       {"oms", FieldType::String, 40},   {"btwc", FieldType::String, 6},
                       {"bvrst", FieldType::String, 6},  {"bbasis", FieldType::Currency, 0},
                       {"aftrekp", FieldType::Float, 0}, {"tarief", FieldType::Float, 0},
                       {"btwt", FieldType::Integer, 0},  {"comm", FieldType::String, 0}});
}

// The columns of the list "KSBDOCD2".
const OutColumn kJournalLineColumns[] = {{"bjnr", FieldType::Integer, 0},       {"soortdoc", FieldType::String, 1},
                       {"dagb", FieldType::String, 6},        {"volgnr", FieldType::Integer, 0},
                       {"lynnr", FieldType::Integer, 0},      {"lynnr2", FieldType::Integer, 0},
                       {"volgnr2", FieldType::Integer, 0},    {"soortlyn", FieldType::String, 1},
                       {"kode", FieldType::String, 1},        {"klnr", FieldType::String, 10},
                       {"brs", FieldType::String, 6},         {"oms", FieldType::String, 40},
                       {"plankode", FieldType::String, 6},    {"arek", FieldType::String, 6},
                       {"dbdoc", FieldType::Currency, 0},     {"crdoc", FieldType::Currency, 0},
                       {"dbbasis", FieldType::Currency, 0},   {"crbasis", FieldType::Currency, 0},
                       {"bedrag", FieldType::Currency, 0},    {"hoev", FieldType::String, 1},
                       {"anal", FieldType::String, 1},        {"ints", FieldType::String, 1},
                       {"f28150", FieldType::String, 6},      {"isicl", FieldType::String, 1},
                       {"iclcode", FieldType::String, 1},     {"iclbedrag", FieldType::Currency, 0},
                       {"klafp", FieldType::String, 1},       {"klafpcode", FieldType::String, 35},
                       {"brsafp", FieldType::String, 1},      {"brsafpcode", FieldType::String, 35},
                       {"afpstatus", FieldType::Integer, 0},  {"lynnr_d1", FieldType::Integer, 0},
                       {"comm", FieldType::String, 0}};

} // namespace

// Answers stored journal lines, the analytic rows under them, or both in one table with equal
// columns. It reads what is in the tables and derives nothing.
std::unique_ptr<TFDMemTable> journalLineRows(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2,
                                             const QString &soortlyn)
{
    QVariantList line;
    QString only;
    // Line numbers start at 1, so 0 or less asks for all of them. The second number is 0 for
    // derived lines, so there 0 is a real filter and only a negative number means all.
    if (lynnr > 0) {
        only += QStringLiteral(" AND l.lynnr = ?");
        line << lynnr;
    }
    if (lynnr2 >= 0) {
        only += QStringLiteral(" AND l.lynnr2 = ?");
        line << lynnr2;
    }
    // Booking lines ("B") and the analytic rows beside them ("A"); empty: both.
    const bool booking = soortlyn.trimmed() != QLatin1String("A");
    const bool analytic = soortlyn.trimmed() != QLatin1String("B");
    QStringList parts;
    QVariantList values;
    // These rows have no base columns of their own, so the base is computed from the header's
    // rate. Columns that mean nothing for an analytic row get fixed values so that both halves
    // have the same number of columns.
    if (analytic) {
        parts << QStringLiteral(
                     "SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, l.volgnr2, 'A' AS soortlyn, "
                     "'A' AS kode, '' AS klnr, l.brs, l.oms, l.plankode, l.arek, l.db AS dbdoc, l.cr AS crdoc, "
                     "ROUND(l.db * COALESCE(h.koers, 1), 2) AS dbbasis, ROUND(l.cr * COALESCE(h.koers, 1), 2) AS "
                     "crbasis, l.db - l.cr AS bedrag, 'N' AS hoev, 'N' AS anal, 'N' AS ints, '' AS f28150, "
                     "'N' AS isicl, '' AS iclcode, 0 AS iclbedrag, 'N' AS brsafp, 'N' AS klafp, '' AS klafpcode, "
                     "'' AS brsafpcode, 0 AS afpstatus, 0 AS lynnr_d1, l.comm FROM doc_anl l "
                     "LEFT JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
                     "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
                     "WHERE l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ?")
                     + only;
        values << keyValues(dossier, k) << line;
    }
    if (!booking) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT * FROM (%1) ORDER BY lynnr, lynnr2, volgnr2").arg(parts.join(QString())),
                               values, "reading the analytic rows");
        return tableFrom(q, kJournalLineColumns, int(std::size(kJournalLineColumns)));
    }
    // The values must follow the order of the placeholders, and the booking half comes first in
    // the statement. With a line number of 3 and no second number that makes six values for each
    // half, twelve in all.
    values = keyValues(dossier, k) + line + values;
    // UNION ALL matches columns by position and takes the names from the first half, so a column
    // added here must be added at the same place in the analytic part. Sorting soortlyn downwards
    // puts a booking line ("B") before its own analytic rows ("A"). A code or amount in doc_icl
    // goes before the one from the proposal and the line itself.
    QSqlQuery q = runBound(
        db,
        QStringLiteral("SELECT * FROM (SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, 0 AS volgnr2, 'B' AS soortlyn, "
                       "CASE WHEN l.kl <> '' THEN l.kl ELSE 'R' END AS kode, l.klnr, l.brs, l.oms, '' AS plankode, "
                       "'' AS arek, l.db AS dbdoc, l.cr AS crdoc, l.dbbasis, l.crbasis, l.db - l.cr AS bedrag, "
                       "COALESCE(a.hoev, 'N') AS hoev, COALESCE(a.anal, 'N') AS anal, "
                       "CASE WHEN COALESCE(p.isints, 'N') = 'J' THEN 'J' ELSE 'N' END AS ints, "
                       "CASE WHEN COALESCE(a.f28150, 'N') = 'J' THEN '281.50' ELSE '' END AS f28150, "
                       "CASE WHEN l.soortdoc = 'V' AND trim(COALESCE(p.iclcode, '')) <> '' THEN 'J' ELSE 'N' END "
                       "AS isicl, COALESCE(i.iclcode, trim(COALESCE(p.iclcode, ''))) AS iclcode, "
                       "COALESCE(i.iclbedrag, l.cr - l.db) AS iclbedrag, COALESCE(a.afpunt, 'N') AS brsafp, "
                       "'N' AS klafp, '' AS klafpcode, '' AS brsafpcode, 0 AS afpstatus, l.lynnr_d1, l.comm "
                       "FROM doc_lines l "
                       "LEFT JOIN bjar a ON a.dossierid = l.dossierid AND a.bjnr = l.bjnr AND a.brs = l.brs "
                       // The proposal of the booking line a journal line comes from gives its
                       // Intrastat and listing flags.
                       "LEFT JOIN doc_d1 d ON d.dossierid = l.dossierid AND d.bjnr = l.bjnr AND "
                       "d.soortdoc = l.soortdoc AND d.dagb = l.dagb AND d.volgnr = l.volgnr AND d.lynnr = l.lynnr_d1 "
                       "AND l.lynnr_d1 > 0 "
                       "LEFT JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
                       "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
                       "LEFT JOIN bjbvrst p ON p.dossierid = l.dossierid AND p.bjnr = l.bjnr AND "
                       "p.soortdoc = l.soortdoc AND p.fc = h.fc AND p.bvrst = d.bvrst "
                       "LEFT JOIN doc_icl i ON i.dossierid = l.dossierid AND i.bjnr = l.bjnr AND "
                       "i.soortdoc = l.soortdoc AND i.dagb = l.dagb AND i.volgnr = l.volgnr AND i.lynnr = l.lynnr AND "
                       "i.lynnr2 = l.lynnr2 "
                       "WHERE l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ?%1%2) "
                       "ORDER BY lynnr, lynnr2, soortlyn DESC, volgnr2")
            .arg(only, parts.isEmpty() ? QString() : QStringLiteral(" UNION ALL ") + parts.join(QString())),
        values, "reading the journal lines");
    return tableFrom(q, kJournalLineColumns, int(std::size(kJournalLineColumns)));
}

// Grouped gives one row per box with the sums and line numbers 0, ungrouped gives each stored row
// in line order. Both read doc_grids, so amounts set by hand are included.
std::unique_ptr<TFDMemTable> documentGridRows(QSqlDatabase db, int dossier, const DocKey &k, bool grouped)
{
    const QString sql = grouped
        ? QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr, rooster, 0 AS lynnr, 0 AS lynnr2, SUM(bdoc) AS bdoc, "
                         "SUM(bbasis) AS bbasis FROM doc_grids WHERE %1 GROUP BY rooster ORDER BY rooster")
        : QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr, rooster, lynnr, lynnr2, bdoc, bbasis FROM doc_grids "
                         "WHERE %1 ORDER BY lynnr, rooster");
    QSqlQuery q = runBound(db, sql.arg(QLatin1String(kKeyWhere)), keyValues(dossier, k), "reading the VAT grids");
    return tableFrom(q, {{"bjnr", FieldType::Integer, 0},  {"soortdoc", FieldType::String, 1},
                       {"dagb", FieldType::String, 6},   {"volgnr", FieldType::Integer, 0},
                       {"rooster", FieldType::String, 5}, {"lynnr", FieldType::Integer, 0},
                       {"lynnr2", FieldType::Integer, 0}, {"bdoc", FieldType::Currency, 0},
                       {"bbasis", FieldType::Currency, 0}});
}

namespace {

// Takes ownership out of the received record only after the cast has succeeded, so the object has
// one owner at each moment. A record of another type gives null and is freed here.
std::unique_ptr<TDOCInfo> infoArg(Call &c, int ordinal)
{
    auto record = c.inRecord(ordinal);
    if (auto *info = dynamic_cast<TDOCInfo *>(record.get())) {
        record.release();
        return std::unique_ptr<TDOCInfo>(info);
    }
    return nullptr;
}

// Trims the texts of the key, because both the stored keys and the test on the kind are compared
// exactly.
DocKey keyOfInfo(const TDOCInfo &i)
{
    return {i.Bjnr, i.SoortDoc.trimmed(), i.Dagb.trimmed(), i.Volgnr};
}

// The parts of a document that `info` asks for, its uncovered amount and its check.
void answerParts(Call &c, QSqlDatabase db, const TDOCInfo &info, TResult &r, ksb::datasnap::TFDJSONDataSets &sets)
{
    // Fills the sets with the parts whose flags are on and puts the amounts and findings in the
    // result. The parts are read from the database, so after a change this has to run when the new
    // lines are stored.
    const int dossier = c.session->dossierId;
    const DocKey k = keyOfInfo(info);
    if (info.H)
        sets.Add(QStringLiteral("KSBDOCH"), documentHeaderRow(db, dossier, k));
    if (info.D1)
        sets.Add(QStringLiteral("KSBDOCD1"), bookingLineRows(db, dossier, k, info.D1lynnr));
    if (info.D2)
        sets.Add(QStringLiteral("KSBDOCD2"),
                 journalLineRows(db, dossier, k, info.D2lynnr, info.D2lynnr2, info.D2soortlyn));
    if (info.D3)
        sets.Add(QStringLiteral("KSBDOCD3"), documentGridRows(db, dossier, k, info.D3Grouped));
    if (info.DF)
        sets.Add(QStringLiteral("KSBDOCF"), documentFiles(db, dossier, k));
    addLineDetailParts(db, dossier, info, sets);
    if (info.Coda)
        sets.Add(QStringLiteral("CODA2H"), statementFileOf(db, dossier, k));
    // A financial document has no uncovered amount; its first number is the balance of the
    // journal's account. It returns here, as the derivation below is for purchases and sales only.
    if (isFinancialKind(k.soortdoc)) {
        r.DPar1 = journalAccountBalance(db, dossier, k.bjnr, k.dagb);
        if (info.CheckH || info.CheckD)
            checkInto(db, dossier, k, r);
        return;
    }
    if (!isEntryKind(k.soortdoc))
        return;
    // The document is derived in full only when an amount or a check is asked for. The open amount
    // is filled in either case, also when only the check was wanted.
    if (info.CalcD1Saldo || info.CheckH || info.CheckD) {
        const Document d = loadDocument(db, dossier, k);
        r.DPar1 = uncoveredOf(d);
        if (info.CheckH || info.CheckD) {
            CheckFindings f;
            findingsOf(db, dossier, d, f);
            f.putInto(r);
        }
    }
}

void answerWithParts(Call &c, const TDOCInfo &info, std::unique_ptr<TResult> r)
{
    // Sends two things back: the result record with amounts and findings, and the data sets as the
    // answer of the call. It reads through the storage's own connection, so the handlers call it
    // after their write transaction.
    ksb::datasnap::TFDJSONDataSets sets;
    answerParts(c, c.server.storage().db(), info, *r, sets);
    c.setRecord(c.ordinalOf("pResult"), *r);
    c.setDataSets(c.resultOrdinal(), sets);
}

// Reading asks for an open dossier but for no level. A negative status means that there is no such
// document, and then no partly filled answer is sent.
void getD(Call &c)
{
    const auto info = infoArg(c, 0);
    if (!c.session || c.session->dossierId <= 0 || !info) {
        refuseRead(c, info ? QStringLiteral("Er is geen dossier geopend.") : QStringLiteral("Geen document ontvangen."));
        return;
    }
    if (statusOf(c.server.storage().db(), c.session->dossierId, keyOfInfo(*info)) < 0) {
        refuseRead(c, QStringLiteral("Document niet gevonden."));
        return;
    }
    answerWithParts(c, *info, okResult());
}

// The common rule of the line operations: a user may write, the year is bookable and the
// document is a provisional purchase or sales document. Answers the refusal itself.
bool mayChangeLines(Call &c, const DocKey &k)
{
    // When this returns false the answer has already been set, so the caller must return without
    // setting another. The tests run from cheap to costly and the first one that fails gives the
    // message.
    if (refuseReadWithoutDossier(c))
        return false;
    if (sessionLevel(c) < LevelUser) {
        refuseRead(c, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
        return false;
    }
    QString reason;
    const int status = statusOf(c.server.storage().db(), c.session->dossierId, k);
    // Only status 1 allows changes to the lines. Status 2 is booked for good, and for another
    // status the header must be saved first, which brings the document to 1 in storeHeader.
    if (status < 0 || !isEntryKind(k.soortdoc))
        reason = QStringLiteral("Document niet gevonden.");
    else if (status != 1)
        reason = status == 2 ? QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden.")
                             : QStringLiteral("Bewaar eerst de hoofding van het document.");
    if (reason.isEmpty()) {
        QSqlQuery y = runBound(c.server.storage().db(),
                               QStringLiteral("SELECT afgesloten FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                               {c.session->dossierId, k.bjnr}, "reading the fiscal year");
        if (!y.next())
            reason = QStringLiteral("Boekjaar bestaat niet.");
        else if (isJ(y.value(0)))
            reason = QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in geboekt worden.");
    }
    if (reason.isEmpty())
        return true;
    refuseRead(c, reason);
    return false;
}

// Adds ("I") or changes ("U") one booking line and derives the document again in the same
// transaction. Account and proposal are tested before the write. The VAT code and rate are not
// tested here; derive reports them as findings, so a line with such a fault can be stored in a
// provisional document.
void lineInsertUpdate(Call &c)
{
    const QString mode = c.inString(0).trimmed().toUpper();
    auto lineRecord = c.inRecord(1);
    auto *line = dynamic_cast<TDOCd1 *>(lineRecord.get());
    const auto info = infoArg(c, 2);
    if (!line || !info) {
        refuseRead(c, QStringLiteral("Geen boekingslijn ontvangen."));
        return;
    }
    const DocKey k = keyOfInfo(*info);
    if (!mayChangeLines(c, k))
        return;
    if (mode != QLatin1String("I") && mode != QLatin1String("U")) {
        refuseRead(c, QStringLiteral("Onbekende bewerking %1.").arg(mode));
        return;
    }
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    const Header h = readHeader(db, dossier, k);
    const Tables t(db, dossier, h);
    const QString brs = line->Brs.trimmed();
    const auto acc = t.accounts.constFind(brs);
    if (acc == t.accounts.cend()) {
        refuseRead(c, QStringLiteral("Rekening %1 bestaat niet.").arg(brs));
        return;
    }
    if (acc->locked) {
        refuseRead(c, QStringLiteral("Rekening %1 is geblokkeerd.").arg(brs));
        return;
    }
    const auto prop = t.proposals.constFind(line->Bvrst.trimmed());
    if (prop == t.proposals.cend() || !prop->active) {
        refuseRead(c, QStringLiteral("Kies een actief boekingsvoorstel voor dit document."));
        return;
    }
    // The write below is an INSERT OR REPLACE, which would create a line under an unknown number
    // instead of reporting it.
    if (mode == QLatin1String("U") && readLines(db, dossier, k, line->Lynnr).empty()) {
        refuseRead(c, QStringLiteral("Boekingslijn %1 bestaat niet.").arg(line->Lynnr));
        return;
    }
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        int lynnr = line->Lynnr;
        if (mode == QLatin1String("I")) {
            QSqlQuery n = runBound(tx, QStringLiteral("SELECT COALESCE(MAX(lynnr), 0) + 1 FROM doc_d1 WHERE %1")
                                           .arg(QLatin1String(kKeyWhere)),
                                   keyValues(dossier, k), "numbering the booking line");
            n.next();
            lynnr = n.value(0).toInt();
        }
        // The description comes from the account and not from the received line, and a sale gets
        // 100 as its deductible share whatever was sent.
        runBound(tx,
                 QStringLiteral("INSERT OR REPLACE INTO doc_d1 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, oms, "
                                "bbasis, aftrekp, btwc, btwt, bvrst, comm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(dossier, k) + QVariantList{lynnr, notNull(brs), notNull(acc->oms), round2(line->BBasis),
                                                      h.purchase() ? line->AftrekP : 100.0, notNull(line->BtwC.trimmed()),
                                                      line->BtwT, notNull(line->Bvrst.trimmed()), notNull(line->Comm)},
                 "storing the booking line");
        deriveDocument(tx, dossier, k);
    });
    answerWithParts(c, *info, okResult());
}

void lineDelete(Call &c)
{
    const auto info = infoArg(c, 0);
    if (!info) {
        refuseRead(c, QStringLiteral("Geen document ontvangen."));
        return;
    }
    const DocKey k = keyOfInfo(*info);
    if (!mayChangeLines(c, k))
        return;
    const int dossier = c.session->dossierId;
    // Tested before the transaction, so a delete that would match nothing is reported instead of
    // being answered as done.
    if (readLines(c.server.storage().db(), dossier, k, info->D1lynnr).empty()) {
        refuseRead(c, QStringLiteral("Boekingslijn %1 bestaat niet.").arg(info->D1lynnr));
        return;
    }
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        runBound(tx, QStringLiteral("DELETE FROM doc_d1 WHERE %1 AND lynnr = ?").arg(QLatin1String(kKeyWhere)),
                 keyValues(dossier, k) + QVariantList{info->D1lynnr}, "deleting the booking line");
        deriveDocument(tx, dossier, k);
    });
    // The same info decides which lines are sent back. Left on the deleted number it would give an
    // empty list; -1 sends all lines that remain.
    info->D1lynnr = -1;
    answerWithParts(c, *info, okResult());
}

// Fills in the amounts of lines that a proposal left at 0 for the user to complete. All amounts
// are written first and the document is derived once, after the last one.
void manualUpdate(Call &c)
{
    auto record = c.inRecord(0);
    auto *m = dynamic_cast<TDOCd1ManualUpdate *>(record.get());
    if (!needsLevel(c, LevelUser))
        return;
    if (!m) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen bedragen ontvangen.")));
        return;
    }
    const DocKey k{m->Bjnr, m->SoortDoc.trimmed(), m->Dagb.trimmed(), m->Volgnr};
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    const Header h = readHeader(db, dossier, k);
    if (!h.found || !isEntryKind(k.soortdoc) || h.status != 1) {
        c.setRecord(c.resultOrdinal(),
                    *failure(h.found && h.status == 2
                                 ? QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden.")
                                 : QStringLiteral("Document niet gevonden.")));
        return;
    }
    if (!mayWriteIn(c, k.bjnr, false))
        return;
    // Amounts arrive as typed, without regard to the kind of document. On a credit note 100 is
    // stored as -100, the sign that derive expects there.
    const double s = h.credit() ? -1.0 : 1.0;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        // Only the base changes; account, VAT code and proposal stay. A number without a booking
        // line matches no row and changes nothing.
        for (int i = 0; i < m->D1List->Count(); ++i) {
            const TDOCd1ManualItem *item = (*m->D1List)[i];
            runBound(tx, QStringLiteral("UPDATE doc_d1 SET bbasis = ? WHERE %1 AND lynnr = ?").arg(QLatin1String(kKeyWhere)),
                     QVariantList{round2(s * item->BBasis)} + keyValues(dossier, k) + QVariantList{item->Lynnr},
                     "storing the completed amounts");
        }
        deriveDocument(tx, dossier, k);
    });
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The amount of a proposal line by its kind: 0 percentage of the total without VAT, 1 of
// the total with VAT, 2 a fixed amount, 3 the balance, 4 percentage of the VAT.
double proposalAmount(int soort, double bedrag, double totaal, double btw, double others)
{
    // Take a total of 1210 with 210 VAT. Kind 0 with 80 gives 800, kind 1 with 10 gives 121, kind
    // 4 with 50 gives 105, and the balance beside an earlier 800 is 200. A kind that is not listed
    // is treated as the balance.
    switch (soort) {
    case 0: return round2((totaal - btw) * bedrag / 100.0);
    case 1: return round2(totaal * bedrag / 100.0);
    case 2: return round2(bedrag);
    case 4: return round2(btw * bedrag / 100.0);
    default: return round2(totaal - btw - others);
    }
}

// Replaces the booking lines by those of the relation's proposal `volgnr`; true when the
// proposal asks for its amounts to be completed by hand.
bool makeLinesFromProposal(QSqlDatabase db, int dossier, const Header &h, const Relation &rel, int volgnr)
{
    // Only writes doc_d1, so the caller has to derive the document afterwards, as storeHeader
    // does. All existing booking lines are replaced, also those that were typed by hand.
    QSqlQuery p = runBound(db,
                           QStringLiteral("SELECT editd1 FROM bjbvrstklh WHERE dossierid = ? AND bjnr = ? AND kl = ? AND "
                                          "klnr = ? AND fc = ? AND volgnr = ?"),
                           {dossier, h.key.bjnr, h.kl(), h.klnr, h.fc, volgnr}, "reading the relation's proposal");
    const bool edit = p.next() && isJ(p.value(0));
    const Tables t(db, dossier, h);
    // The expression soort = 3 is 0 or 1, so the balance lines come after all others. Their amount
    // depends on the sum of the earlier lines, which would not be complete in plain line order.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT lynnr, bvrst, brs, bedrag, aftrekp, soort, btwt FROM bjbvrstkld WHERE "
                                          "dossierid = ? AND bjnr = ? AND kl = ? AND klnr = ? AND fc = ? AND volgnr = ? "
                                          "ORDER BY soort = 3, lynnr"),
                           {dossier, h.key.bjnr, h.kl(), h.klnr, h.fc, volgnr}, "reading the proposal's lines");
    runBound(db, QStringLiteral("DELETE FROM doc_d1 WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, h.key),
             "replacing the booking lines");
    const double s = h.credit() ? -1.0 : 1.0;
    double others = 0;
    int lynnr = 0;
    while (q.next()) {
        QString brs = q.value(2).toString().trimmed();
        // Lets one proposal line follow the account set on the relation. When that is empty the
        // line is made without an account and derive reports it.
        if (brs == QLatin1String("*1*"))
            brs = rel.brs1;
        // An unknown account gives an empty description and VAT code, not an error.
        const Tables::Account acc = t.accounts.value(brs);
        const double amount =
            edit ? 0.0 : proposalAmount(q.value(5).toInt(), q.value(3).toDouble(), h.totaal, h.btw, others);
        // The balance is added as well, so a second balance line gets 0 and not the same amount
        // again.
        others += amount;
        // Lines are numbered from 1 in the order read, not with the proposal's own numbers: 10 and
        // 20 become 1 and 2. Amounts are computed as positive and take the credit note's sign
        // here.
        runBound(db,
                 QStringLiteral("INSERT INTO doc_d1 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, oms, bbasis, "
                                "aftrekp, btwc, btwt, bvrst, comm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                 keyValues(dossier, h.key) + QVariantList{++lynnr, notNull(brs), notNull(acc.oms), s * amount,
                                                          h.purchase() ? q.value(4).toDouble() : 100.0,
                                                          notNull(h.purchase() ? acc.btwca : acc.btwcv), q.value(6).toInt(),
                                                          notNull(q.value(1).toString().trimmed())},
                 "making the booking lines");
    }
    return edit;
}

void updateHeader(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    auto *in = dynamic_cast<TDOCh *>(record.get());
    if (!in) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen document ontvangen.")));
        return;
    }
    storeHeader(c, *in, c.inBool(1));
}

} // namespace

// Saves a header, makes booking lines from the relation's proposal when asked, and derives the
// document. All refusals come before the transaction, so a refused header changes nothing. In the
// result, DPar1 = 1 with DPar2 = 0 tells that the amounts of the new lines must be completed by
// hand.
void storeHeader(Call &c, const TDOCh &header, bool make)
{
    const TDOCh *in = &header;
    const DocKey k{in->Bjnr, in->SoortDoc.trimmed(), in->Dagb.trimmed(), in->Volgnr};
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    if (!mayWriteIn(c, k.bjnr, false))
        return;
    const Header old = readHeader(db, dossier, k);
    // A booked document without a request to make lines goes to the save of basic data, which
    // leaves its booking lines alone. With that request it is refused below.
    if (old.found && isEntryKind(k.soortdoc) && old.status >= 2 && !make) {
        updateBasicData(c, *in);
        return;
    }
    QString reason;
    if (!old.found || !isEntryKind(k.soortdoc))
        reason = QStringLiteral("Document niet gevonden.");
    else if (old.status >= 2)
        reason = QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden.");
    const QString fc = in->FC.trimmed().toUpper() == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("F");
    const QString klnr = in->Klnr.trimmed();
    const QString munt = in->Munt.trimmed().toUpper();
    Relation rel;
    if (reason.isEmpty()) {
        // The kind of relation follows from the document's key and not from what was sent. An
        // empty relation is accepted at this point and becomes a critical finding in the check.
        rel = readRelation(db, dossier, old.kl(), klnr);
        if (!klnr.isEmpty() && !rel.found)
            reason = QStringLiteral("Klant/leverancier %1 bestaat niet.").arg(klnr);
        else if (klnr != old.klnr && listingLocksRelation(db, dossier, old.kl(), ksb::rtl::toQDate(old.bdatum).year()))
            reason = relationLockedText(ksb::rtl::toQDate(old.bdatum).year());
    }
    // EUR needs no row in the currency table. Any other text, an empty one included, has to be
    // found there.
    if (reason.isEmpty() && munt != QLatin1String("EUR")) {
        QSqlQuery m = runBound(db, QStringLiteral("SELECT 1 FROM dosmu WHERE dossierid = ? AND upper(afk) = ?"),
                               {dossier, munt}, "reading the currency");
        if (!m.next())
            reason = QStringLiteral("Munt %1 bestaat niet.").arg(munt);
    }
    if (reason.isEmpty() && (std::floor(in->BDatum) < 1))
        reason = QStringLiteral("Geef een boekingsdatum.");
    // A number typed for a document without one: free in the journal.
    const QString doc = in->Doc.trimmed().isEmpty() ? QString() : storedNumber(in->Doc);
    if (reason.isEmpty() && !doc.isEmpty()
        && numberTaken(db, dossier, k.bjnr, k.soortdoc, k.dagb, doc, notNull(in->Revisie.trimmed()), k.volgnr))
        reason = QStringLiteral("Documentnummer %1 bestaat al in dagboek %2.").arg(doc + in->Revisie.trimmed(), k.dagb);
    if (!reason.isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(reason));
        return;
    }
    auto r = okResult();
    // The normal answer: nothing to complete by hand. It changes only when a proposal with that
    // request has made the lines.
    r->DPar2 = 1;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        // The number is bound twice because the statement tests it and uses it; an empty one keeps
        // the number already stored. The total and VAT are stored without sign, since fc tells
        // whether it is a credit note, and the status becomes 1, which opens the lines for
        // changes.
        runBound(tx,
                 QStringLiteral("UPDATE doc_headers SET status = 1, doc = CASE WHEN ? <> '' THEN ? ELSE doc END, "
                                "revisie = ?, bdatum = ?, ldatum = ?, fdatum = ?, vdatum = ?, fc = ?, klnr = ?, ref = ?, "
                                "gm = ?, munt = ?, koers = ?, totaal = ?, btw = ?, bs = ?, es = ?, comm = ?, bvrst = ?, "
                                "btwt = ? WHERE %1")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{notNull(doc), notNull(doc),
                              notNull(in->Revisie.trimmed()),
                              std::floor(in->BDatum), std::floor(in->BDatum), std::floor(in->FDatum),
                              std::floor(in->VDatum), fc, notNull(klnr), notNull(in->Ref),
                              notNull(in->GM), notNull(munt), in->Koers > 0 ? in->Koers : 1.0,
                              std::abs(in->Totaal), std::abs(in->Btw), in->Bs, in->Es,
                              notNull(in->Comm), in->Bvrst, in->Btwt}
                     + keyValues(dossier, k),
                 "storing the document header");
        // Read again so that the steps below use the values as stored, with the sign removed and
        // the texts trimmed, and not as they were sent.
        const Header h = readHeader(tx, dossier, k);
        if (make && h.bvrst >= 0) {
            QSqlQuery any = runBound(tx, QStringLiteral("SELECT COUNT(*) FROM doc_d1 WHERE %1").arg(QLatin1String(kKeyWhere)),
                                     keyValues(dossier, k), "counting the booking lines");
            any.next();
            QSqlQuery exists = runBound(tx,
                                        QStringLiteral("SELECT 1 FROM bjbvrstklh WHERE dossierid = ? AND bjnr = ? AND "
                                                       "kl = ? AND klnr = ? AND fc = ? AND volgnr = ?"),
                                        {dossier, k.bjnr, h.kl(), h.klnr, h.fc, h.bvrst}, "reading the proposal");
            // Existing lines are replaced only when the proposal, the relation or fc has changed.
            // Saving again with the same three keeps lines the user has adapted, unless there are
            // none at all.
            const bool changed = h.bvrst != old.bvrst || h.klnr != old.klnr || h.fc != old.fc;
            if (exists.next() && (changed || any.value(0).toInt() == 0)
                && makeLinesFromProposal(tx, dossier, h, rel, h.bvrst)) {
                r->DPar1 = 1;
                r->DPar2 = 0;
            }
        }
        // Needed even without new lines: the relation's line, the VAT line and the base amounts
        // depend on the total, VAT, rate and date of the header.
        deriveDocument(tx, dossier, k);
    });
    c.setRecord(c.resultOrdinal(), *r);
}

namespace {

// DPar1 of the answer is the rate and DPar2 the number of decimals. EUR, or no currency at all, is
// answered at once with rate 1 and 2 decimals.
void readRate(Call &c)
{
    if (!needsDossier(c))
        return;
    const QString munt = c.inString(0).trimmed().toUpper();
    if (munt == QLatin1String("EUR") || munt.isEmpty()) {
        auto r = okResult();
        r->DPar1 = 1;
        r->DPar2 = 2;
        c.setRecord(c.resultOrdinal(), *r);
        return;
    }
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT koers, muntdec FROM dosmu WHERE dossierid = ? AND upper(afk) = ?"),
                           {c.session->dossierId, munt}, "reading the exchange rate");
    // The row of the currency is needed even when a dated rate exists, as it holds the decimals
    // and the rate to fall back on.
    if (!q.next()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen koers gekend voor %1.").arg(munt)));
        return;
    }
    auto r = okResult();
    // The newest dated rate on or before the date, else the currency's current one.
    r->DPar1 = datedExchangeRate(c.server.storage().db(), c.session->dossierId, munt, c.inDouble(1))
                   .value_or(q.value(0).toDouble());
    r->DPar2 = q.value(1).toInt(); // the currency's decimals
    c.setRecord(c.resultOrdinal(), *r);
}

// ---- demo relation proposals ----

void seedDemoProposals(QSqlDatabase db)
{
    // One proposal in dossier 1 is enough to stop, so a later start neither doubles the demo rows
    // nor overwrites changed ones.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM bjbvrstklh WHERE dossierid = 1"), {}, "demo");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const auto head = [&db](const char *kl, const char *klnr, const char *fc, int volgnr, const char *oms,
                            const char *editd1) {
        runBound(db,
                 QStringLiteral("INSERT INTO bjbvrstklh (dossierid, bjnr, kl, klnr, fc, volgnr, oms, samen, editd1) "
                                "VALUES (1, 1, ?, ?, ?, ?, ?, 'N', ?)"),
                 {QLatin1String(kl), QLatin1String(klnr), QLatin1String(fc), volgnr, QString::fromUtf8(oms),
                  QLatin1String(editd1)},
                 "demo proposals");
    };
    // The deductible share is fixed at 100. An amount of 0 is right for the balance kind (3),
    // which doesn't use it.
    const auto line = [&db](const char *kl, const char *klnr, const char *fc, int volgnr, int lynnr, const char *bvrst,
                            const char *brs, double bedrag, int soort, int btwt) {
        runBound(db,
                 QStringLiteral("INSERT INTO bjbvrstkld (dossierid, bjnr, kl, klnr, fc, volgnr, lynnr, bvrst, brs, bedrag, "
                                "aftrekp, soort, btwt) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, ?)"),
                 {QLatin1String(kl), QLatin1String(klnr), QLatin1String(fc), volgnr, lynnr, QLatin1String(bvrst),
                  QLatin1String(brs), bedrag, soort, btwt},
                 "demo proposal lines");
    };
    // Supplier 1 (rent): the whole amount on the relation's account at 21%, for invoices
    // and credit notes.
    for (const char *fc : {"F", "C"}) {
        head("L", "000001/000", fc, 1, "Huur kantoor", "N");
        // An invoice uses proposal HUUR and a credit note NORMAAL. "*1*" is replaced by the
        // supplier's own account when the lines are made.
        line("L", "000001/000", fc, 1, 10, *fc == 'F' ? "HUUR" : "NORMAAL", "*1*", 0, 3, 4);
    }
    // Supplier 2 (printing): 80% goods and the rest services, both at 21%.
    head("L", "000002/000", "F", 1, "Drukwerk", "N");
    line("L", "000002/000", "F", 1, 10, "NORMAAL", "604000", 80, 0, 4);
    // The balance line: with 500 without VAT the line before it takes 400 and this one the
    // remaining 100.
    line("L", "000002/000", "F", 1, 20, "NORMAAL", "611000", 0, 3, 4);
    // Customer 1: sales completed by hand, two lines at 21% and 6%.
    for (const char *fc : {"F", "C"}) {
        head("K", "000001/000", fc, 1, "Verkoop per tarief", "J");
        // The head asks for completion by hand, so both lines are made with 0 and their kind is
        // not used to compute an amount.
        line("K", "000001/000", fc, 1, 10, "NORMAAL", "700000", 0, 3, 4);
        line("K", "000001/000", fc, 1, 20, "NORMAAL", "705000", 0, 3, 2);
    }
}

} // namespace

// Puts each group of codes in a field of its own, one per line, and all texts together in ExtMss
// with the critical ones first and the warnings last. Fields that had a value are overwritten.
void CheckFindings::putInto(TResult &r) const
{
    r.xCrErr = crErr();
    r.xErr = err();
    r.xWarn = warn();
    r.Par1 = criticalCodes.join(u'\n');
    r.Par2 = errorCodes.join(u'\n');
    r.Par3 = warningCodes.join(u'\n');
    r.ExtMss = (critical + errors + warnings).join(u'\n');
}

double uncoveredAmount(const QString &soortdoc, const QString &fc, double totaal, double btw, double sumBBasis)
{
    // An invoice of 121 with 21 VAT and bases of 60 leaves 100 - 60 = 40 open. For a credit note
    // the bases are -60, and this sign turns them so that 40 remains there too.
    const double s = fc.trimmed().toUpper() == QLatin1String("C") ? -1.0 : 1.0;
    // A total below 0 (a negative invoice, a correction) keeps its sign: its bases are
    // below 0 too. Otherwise the total counts whatever sign it was typed with.
    const double net = totaal < 0 && btw <= 0 ? s * (totaal - btw) : std::abs(totaal) - std::abs(btw);
    const double open = net - s * sumBBasis;
    // For sales the sign is reversed, so the same 40 comes back as -40, which puts the open amount
    // on the credit side in debit-positive terms.
    return round2(soortdoc.trimmed().toUpper() == QLatin1String("V") ? -open : open);
}

// Can run at each start: existing tables and columns are left alone. It must come before the
// handlers and the demo rows, which use these tables.
void prepareEntryTables(QSqlDatabase db)
{
    runSchema(db, kEntrySchema, "creating the document entry tables");
    for (const auto &col : kEntryColumns) {
        // For a table that doesn't exist the query gives no rows, and the column is then skipped
        // instead of failing. Such a table gets none of these columns during this run.
        QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(col.table)),
                                  {}, "reading the table columns");
        bool present = false, any = false;
        while (info.next()) {
            any = true;
            present = present || info.value(0).toString().toLower() == QLatin1String(col.name);
        }
        if (any && !present)
            runBound(db,
                     QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(QLatin1String(col.table), QLatin1String(col.name), QLatin1String(col.decl)),
                     {}, "extending the document tables");
    }
}

// Checks a document without storing anything. When the document doesn't exist f stays as it was,
// so the caller must not take empty findings as proof that it does.
void entryFindings(QSqlDatabase db, int dossier, const DocKey &k, CheckFindings &f)
{
    const Document d = loadDocument(db, dossier, k);
    if (d.header.found)
        findingsOf(db, dossier, d, f);
}

// To be called after each change to a header or its booking lines, inside the transaction of that
// change; otherwise the journal lines and grids still show the old state. A missing document or
// another kind is passed over silently.
void deriveDocument(QSqlDatabase db, int dossier, const DocKey &k)
{
    const Document d = loadDocument(db, dossier, k);
    if (d.header.found && isEntryKind(k.soortdoc))
        storeDerived(db, dossier, d);
}

void installDocumentEntry(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    prepareEntryTables(db);
    if (server.options().demo) {
        // One transaction for all demo rows, so they are committed together instead of one by one.
        db.transaction();
        seedDemoProposals(db);
        db.commit();
    }
    const QStringList proposalHead = {"dossierid", "bjnr", "kl", "klnr", "fc", "volgnr", "oms", "samen", "editd1"};
    const QStringList proposalLine = {"dossierid", "bjnr", "kl",    "klnr",    "fc",    "volgnr", "lynnr",
                                      "bvrst",     "brs",  "bedrag", "aftrekp", "soort", "btwt"};
    // Makes the two proposal tables known to the general table reads under their own names, with
    // the columns that may be read and the column that holds the dossier.
    registerKnownTables({{QStringLiteral("BVRSTKLH"), QStringLiteral("bjbvrstklh"), proposalHead,
                          QStringLiteral("dossierid"), true},
                         {QStringLiteral("BVRSTKLD"), QStringLiteral("bjbvrstkld"), proposalLine,
                          QStringLiteral("dossierid"), true}});
    server.addHandler(QStringLiteral("B_DOC_GetD"), getD);
    server.addHandler(QStringLiteral("B_DOC_H_Update"), updateHeader);
    server.addHandler(QStringLiteral("B_DOC_AV_D1_InsertUpdate"), lineInsertUpdate);
    server.addHandler(QStringLiteral("B_DOC_AV_D1_Delete"), lineDelete);
    server.addHandler(QStringLiteral("B_DOC_AV_D1_ManualUpdate"), manualUpdate);
    server.addHandler(QStringLiteral("B_LeesKoers"), readRate);
}

// Opens the rule of centralisationRow, which is local to this source, to other code, so that it
// and derive can't drift apart.
int relationCentralisationRow(bool supplier, int cent)
{
    return centralisationRow(supplier, cent);
}

} // namespace ksb::standin
