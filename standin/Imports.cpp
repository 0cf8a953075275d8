/*
 * Takes purchase and sales documents in as numbered import files, checks them and books those that
 * pass. createImportFile turns a documents table into one ksbimp row and one ksbimpdoc row per
 * document. checkFile then gives each unbooked document status 1 or 2, and bookFile takes those at
 * 2 on to 3, or back to 1 when booking is refused. The B_IMP handlers and job 1001 work on these
 * two tables, which hold all state between calls. Whatever changes document statuses ends with
 * updateFileStatus, so that the file's own status follows. installImports has to create the tables
 * before a handler runs.
 */
#include "Imports.h"

#include "Answers.h"
#include "Booking.h"
#include "DateTime.h"
#include "JobInterface.h"
#include "OpenItems.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "Record.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ksb::standin {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// An import file is known by dossier, kind and number together, and its documents repeat those
// three columns. No foreign key ties the two tables, so deleteFiles has to empty both. IF NOT
// EXISTS leaves a table that is already there as it is: a column added to this text reaches an
// existing data file through an ALTER of its own, as in addBasesColumn. The columns refuse NULL,
// which is why texts go through notNull before they are bound.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ksbimp (dossierid INTEGER NOT NULL, soortdoc TEXT NOT NULL, impnr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', eigenaar TEXT NOT NULL DEFAULT '', comm TEXT NOT NULL DEFAULT '', status INTEGER "
    "NOT NULL DEFAULT 0, datum DATETIME NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, soortdoc, impnr))",
    // The documents of an import file; `amounts` holds one "account=amount" per line,
    // `bases` one "grid=amount" per base column filled, and bjnr/volgnr the booked document.
    "CREATE TABLE IF NOT EXISTS ksbimpdoc (id INTEGER PRIMARY KEY AUTOINCREMENT, dossierid INTEGER NOT NULL, "
    "soortdoc TEXT NOT NULL, impnr INTEGER NOT NULL, dagb TEXT NOT NULL DEFAULT '', doc TEXT NOT NULL DEFAULT '', "
    "revisie TEXT NOT NULL DEFAULT '', status INTEGER NOT NULL DEFAULT 0, fc TEXT NOT NULL DEFAULT 'F', fdatum REAL "
    "NOT NULL DEFAULT 0, vdatum REAL NOT NULL DEFAULT 0, munt TEXT NOT NULL DEFAULT 'EUR', koers REAL NOT NULL DEFAULT "
    "1, totaal REAL NOT NULL DEFAULT 0, btw REAL NOT NULL DEFAULT 0, klnr TEXT NOT NULL DEFAULT '', klnaam1 TEXT NOT "
    "NULL DEFAULT '', klnaam2 TEXT NOT NULL DEFAULT '', klnaam3 TEXT NOT NULL DEFAULT '', kladres TEXT NOT NULL "
    "DEFAULT '', klpc TEXT NOT NULL DEFAULT '', klgem TEXT NOT NULL DEFAULT '', klisoland TEXT NOT NULL DEFAULT '', "
    "klbtwp TEXT NOT NULL DEFAULT '', klbtwnr TEXT NOT NULL DEFAULT '', gm TEXT NOT NULL DEFAULT '', ref TEXT NOT "
    "NULL DEFAULT '', comm TEXT NOT NULL DEFAULT '', amounts TEXT NOT NULL DEFAULT '', lastresults TEXT NOT NULL "
    "DEFAULT '', bjnr INTEGER NOT NULL DEFAULT -1, volgnr INTEGER NOT NULL DEFAULT -1, bases TEXT NOT NULL DEFAULT '')",
};

// A data file made before the documents kept their bases gets the column.
void addBasesColumn(QSqlDatabase db)
{
    // table_info gives one row per column with the column's name at position 1. Finding the name
    // ends the function, so it can run at every start.
    QSqlQuery info = runBound(db, QStringLiteral("PRAGMA table_info(ksbimpdoc)"), {}, "reading the import columns");
    while (info.next())
        if (info.value(1).toString() == QLatin1String("bases"))
            return;
    info.finish();
    // SQLite adds a NOT NULL column to an existing table only when a default other than NULL comes
    // with it.
    runBound(db, QStringLiteral("ALTER TABLE ksbimpdoc ADD COLUMN bases TEXT NOT NULL DEFAULT ''"), {},
             "adding the bases of imported documents");
}

// The base columns of each kind's layout and the grid each one names ("DIV": outside the
// grids), in the layout's order.
const std::vector<std::pair<const char *, const char *>> &baseColumns(const QString &kind)
{
    static const std::vector<std::pair<const char *, const char *>> purchase = {
        {"basis81", "81"}, {"basis82", "82"}, {"basis83", "83"}, {"basisdiv", "DIV"}};
    static const std::vector<std::pair<const char *, const char *>> sales = {
        {"basis00", "00"}, {"basis01", "01"}, {"basis02", "02"}, {"basis03", "03"}, {"basis45", "45"}, {"basis46", "46"},
        {"basis44", "44"}, {"basis47", "47"}, {"basis48", "48"}, {"basis49", "49"}, {"basisdiv", "DIV"}};
    // Every kind but "A" gets the sales list. createImportFile, which asks for it, has by then
    // refused kinds other than "A" and "V". Both lists are static, so the reference stays valid
    // after the return.
    return kind == QLatin1String("A") ? purchase : sales;
}

// The numbers are stored and are also written out in the SQL of this unit ("status < 2", "status =
// 3", "status > 0"), so a new value or another order means changing those queries too. New and
// Errors count as open work, Approved is the one state bookFile accepts, and Booked is final:
// checking, resetting and relinking all pass over or refuse such a document.
enum DocStatus { DocNew = 0, DocErrors = 1, DocApproved = 2, DocBooked = 3 };

// The columns of the documents table of each kind, as the spreadsheet import sends them.
const QSet<QString> &layoutColumns(const QString &kind)
{
    // Names are in lower case because createImportFile lowers a column's name before looking it
    // up. Being in the set only lets a column through; what is stored is decided by the names
    // createImportFile reads.
    static const QSet<QString> purchase = [] {
        QSet<QString> s{"doc",     "revisie", "dagb",     "fc",     "klnr",   "fdatum",  "vdatum",  "ldatum",
                        "totaal",  "btw",     "munt",     "koers",  "basis81", "basis82", "basis83", "basisdiv",
                        "btwafh",  "f28150",  "z28150",   "gm",     "ref",    "klnaam",  "kladres", "klpc",
                        "klgem",   "klisoland", "klbtwnr", "plankode", "comm"};
        // Adds the repeating groups brs1 to brs10, bedrag1 to bedrag10 and so on. The upper bound
        // of 10 is the same as in the loop of createImportFile that gathers the amounts; the two
        // have to move together.
        for (int n = 1; n <= 10; ++n)
            s << QStringLiteral("brs%1").arg(n) << QStringLiteral("bedrag%1").arg(n) << QStringLiteral("arek%1").arg(n)
              << QStringLiteral("z28150_%1").arg(n);
        return s;
    }();
    static const QSet<QString> sales = [] {
        QSet<QString> s{"doc",     "revisie", "dagb",    "fc",      "klnr",    "fdatum",   "vdatum",  "ldatum",
                        "totaal",  "btw",     "munt",    "koers",   "basis00", "basis01",  "basis02", "basis03",
                        "basis45", "basis46", "basis44", "basis47", "basis48", "basis49",  "basisdiv", "gm",
                        "ref",     "klnaam",  "kladres", "klpc",    "klgem",   "klisoland", "klbtwnr", "plankode",
                        "comm"};
        for (int n = 1; n <= 10; ++n)
            s << QStringLiteral("brs%1").arg(n) << QStringLiteral("bedrag%1").arg(n) << QStringLiteral("arek%1").arg(n);
        return s;
    }();
    return kind == QLatin1String("A") ? purchase : sales;
}

// The result is the kl under which dosadr is searched and a new relation is written. Relations of
// both kinds share that table, so a number or VAT number is looked up within the document's own
// side: suppliers for "A", customers for the rest.
QString relationKind(const QString &soortdoc)
{
    return soortdoc == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K");
}

// A relation number as stored: six digits or fewer get their "/000".
QString storedRelationNumber(const QString &klnr)
{
    // "3" becomes "000003/000" and "999" becomes "000999/000". Text with other characters, such as
    // a number that already has its slash, comes back merely trimmed, and an empty number stays
    // empty. Six digits at most also keep toInt within range.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    const QString t = klnr.trimmed();
    return digits.match(t).hasMatch() ? QStringLiteral("%1/000").arg(t.toInt(), 6, 10, QLatin1Char('0')) : t;
}

// Letters are kept as well as digits, so "be 0123.456-7" becomes "BE01234567" and no longer
// depends on spacing, dots or case. A number with a country prefix therefore does not equal the
// same number without one. Both sides of a comparison have to pass through here.
QString vatDigits(const QString &vat)
{
    QString out;
    for (QChar ch : vat)
        if (ch.isLetterOrNumber())
            out += ch.toUpper();
    return out;
}

// Halves round away from zero. Sums are passed through this before they are compared, so that the
// noise of binary fractions (0.1 + 0.2 is not exactly 0.3) is not taken for a difference; the
// comparisons then use half a cent, 0.005, as their limit.
double roundCents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// A column that the table lacks reads as a null string, so the optional columns of a layout need
// no test of their own. Callers wrap the result in notNull where it is bound to a column that
// refuses NULL.
QString text(const TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QLatin1String(field));
    return f ? f->AsString().trimmed() : QString();
}
// A missing column reads as 0, the same as an empty amount. Callers treat 0 as "not given" for
// dates, rates and bases.
double number(const TFDMemTable &t, const QString &field)
{
    const auto *f = t.FindField(field);
    return f ? f->AsFloat() : 0;
}

// The file's status from its documents: every one booked 2, any one handled 1, else 0.
void updateFileStatus(QSqlDatabase db, int dossier, const QString &kind, int impnr)
{
    // A comparison in SQLite yields 0 or 1, so its SUM is a count of the rows for which it holds.
    // Over no rows SUM gives NULL, which COALESCE turns into 0.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COUNT(*), COALESCE(SUM(status = 3), 0), COALESCE(SUM(status > 0), 0) "
                                          "FROM ksbimpdoc WHERE dossierid = ? AND soortdoc = ? AND impnr = ?"),
                           {dossier, kind, impnr}, "counting the documents of an import file");
    q.next();
    const int all = q.value(0).toInt(), booked = q.value(1).toInt(), handled = q.value(2).toInt();
    q.finish();
    // The test on all is needed for a file whose documents have all been deleted: 0 booked of 0
    // would otherwise count as finished. With statuses 3, 3 and 1 there are 2 booked of 3 and 3
    // handled, which gives 1.
    const int status = all > 0 && booked == all ? 2 : handled > 0 ? 1 : 0;
    runBound(db, QStringLiteral("UPDATE ksbimp SET status = ? WHERE dossierid = ? AND soortdoc = ? AND impnr = ?"),
             {status, dossier, kind, impnr}, "storing the status of an import file");
}

ImportCounts countsOf(QSqlDatabase db, int dossier, const QString &kind, int impnr)
{
    // The three counters split the documents without overlap, but by progress and not by severity:
    // xErr also holds the documents that were not checked yet. Statuses 0, 1, 2 and 3 give xErr 2,
    // xWarn 1 and xGood 1.
    ImportCounts c;
    c.impnr = impnr;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(SUM(status < 2), 0), COALESCE(SUM(status = 2), 0), "
                                          "COALESCE(SUM(status = 3), 0) FROM ksbimpdoc WHERE dossierid = ? AND soortdoc = "
                                          "? AND impnr = ?"),
                           {dossier, kind, impnr}, "counting the documents of an import file");
    if (q.next()) {
        c.xErr = q.value(0).toInt();
        c.xWarn = q.value(1).toInt();
        c.xGood = q.value(2).toInt();
    }
    return c;
}

// Looks at ksbimp alone, so a file from which every document was deleted still exists and can be
// read or removed.
bool fileExists(QSqlDatabase db, int dossier, const QString &kind, int impnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM ksbimp WHERE dossierid = ? AND soortdoc = ? AND impnr = ?"),
                           {dossier, kind, impnr}, "finding an import file");
    return q.next();
}

// The open fiscal year holding the date, -1 when none does.
int openYearOf(QSqlDatabase db, int dossier, double date)
{
    // The dates are floored because a time of day is the fraction of the number: a document at
    // noon on a year's last day would otherwise lie after tot. Both ends of the year count as
    // inside. Should years overlap, the one with the highest number is taken.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? AND afgesloten <> 'J' AND van <= ? "
                                          "AND tot >= ? ORDER BY nr DESC LIMIT 1"),
                           {dossier, std::floor(date), std::floor(date)}, "finding the fiscal year of a document");
    return q.next() ? q.value(0).toInt() : -1;
}

// A copy of one ksbimpdoc row with what checking and booking need. amounts and bases still hold
// the stored text and are taken apart by amountLines. Changing a field here does not change the
// row; results go back through storeOutcome.
struct ImportDoc {
    qint64 id = 0;
    QString dagb, doc, fc, klnr, munt, gm, ref, comm, amounts, klbtwnr, bases;
    double fdatum = 0, vdatum = 0, koers = 1, totaal = 0, btw = 0;
    int status = 0;
};

std::vector<ImportDoc> docsOf(QSqlDatabase db, int dossier, const QString &kind, int impnr, const QString &where)
{
    // where is pasted into the statement and not bound, so it has to be fixed text of the caller,
    // beginning with AND. The order by id is the order of the rows in the import, and thus also
    // the order in which bookFile asks for numbers.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT id, dagb, doc, fc, klnr, munt, gm, ref, comm, amounts, klbtwnr, fdatum, "
                                          "vdatum, koers, totaal, btw, status, bases FROM ksbimpdoc WHERE dossierid = ? AND "
                                          "soortdoc = ? AND impnr = ? %1 ORDER BY id")
                               .arg(where),
                           {dossier, kind, impnr}, "reading the documents of an import file");
    std::vector<ImportDoc> out;
    while (q.next()) {
        // The positions follow the SELECT list above, in which bases comes last, after status. A
        // column put in between shifts every number behind it.
        ImportDoc d;
        d.id = q.value(0).toLongLong();
        d.dagb = q.value(1).toString();
        d.doc = q.value(2).toString();
        d.fc = q.value(3).toString();
        d.klnr = q.value(4).toString();
        d.munt = q.value(5).toString();
        d.gm = q.value(6).toString();
        d.ref = q.value(7).toString();
        d.comm = q.value(8).toString();
        d.amounts = q.value(9).toString();
        d.klbtwnr = q.value(10).toString();
        d.fdatum = q.value(11).toDouble();
        d.vdatum = q.value(12).toDouble();
        d.koers = q.value(13).toDouble();
        d.totaal = q.value(14).toDouble();
        d.btw = q.value(15).toDouble();
        d.status = q.value(16).toInt();
        d.bases = q.value(17).toString();
        out.push_back(d);
    }
    // All rows are read before the caller sees the first, so checkFile and bookFile can update the
    // same table while they go through the list.
    return out;
}

// Reads both amounts and bases: "610000=100.00" and "611000=50.00" on two lines give two pairs, in
// that order. A line without "=" or with nothing before it is left out, so an amount imported
// without an account is missing from the sums made of these pairs. Text that is not a number
// counts as 0.
std::vector<std::pair<QString, double>> amountLines(const QString &amounts)
{
    std::vector<std::pair<QString, double>> out;
    for (const QString &line : amounts.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at > 0)
            out.emplace_back(line.left(at), line.mid(at + 1).toDouble());
    }
    return out;
}

// The VAT code of the year and kind that books a base of an invoice on `grid`: the one
// named after the grid (kind and grid) first.
QString codeOfGrid(QSqlDatabase db, int dossier, int year, const QString &kind, const QString &grid)
{
    // The comparison in ORDER BY is 1 for the code named after kind and grid, and DESC puts it in
    // front. For sales on grid 03 that is "V03"; without such a code the first one in alphabetical
    // order whose grid column matches is taken. An empty result means that the year has none,
    // which planVat reports.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT btwc FROM bjbtwc WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND "
                                          "TRIM(%1) = ? ORDER BY btwc = ? DESC, btwc LIMIT 1")
                               .arg(kind == QLatin1String("A") ? QLatin1String("r1db") : QLatin1String("r1cr")),
                           {dossier, year, kind, grid, kind + grid}, "finding the VAT code of a grid");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The dossier's VAT rates of the year: percentage -> the rate's number.
QMap<int, int> ratesOfYear(QSqlDatabase db, int dossier, int year)
{
    // Percentages are rounded to whole numbers since they serve as keys that are compared exactly:
    // a stored 21.0 is found as 21. When two rates have the same percentage, the one with the
    // higher number replaces the other, because insert overwrites and the rows come in order of
    // nr.
    QMap<int, int> rates;
    QSqlQuery r = runBound(db, QStringLiteral("SELECT nr, tarief FROM bjbtwt WHERE dossierid = ? AND bjnr = ? ORDER BY nr"),
                           {dossier, year}, "reading the VAT rates");
    while (r.next())
        rates.insert(int(std::lround(r.value(1).toDouble())), r.value(0).toInt());
    return rates;
}

// One base of a document: its grid, amount and VAT percentage.
struct GridPart {
    // planVat fills base with the absolute amount; the sign of a credit note is put on later, in
    // spreadOverAccounts.
    QString grid;
    double base = 0;
    int pct = 0;
    bool free = false; // its rate follows from the document's VAT
};

// Gives the free parts the rates that make up the document's VAT with the fixed ones: the
// first combination (highest rates first) that does, else for all the rate nearest to
// what is left of it.
void fitRates(std::vector<GridPart> &parts, QList<int> pcts, double vat)
{
    // Highest first decides which combination is found first when several fit, and also which rate
    // wins a tie in the fallback.
    std::sort(pcts.begin(), pcts.end(), std::greater<int>());
    std::vector<GridPart *> free;
    double wanted = std::abs(vat), freeBase = 0;
    for (GridPart &p : parts) {
        if (p.free) {
            free.push_back(&p);
            freeBase += p.base;
        } else {
            // Base times percentage is the VAT in cents, so it is rounded as it stands and then
            // divided: 12.35 at 21 is 259.35, which gives 2.59. Rounding per base matters, as one
            // rounding over the sum can differ by a cent.
            wanted -= std::round(p.base * p.pct) / 100.0;
        }
    }
    // Without free parts there is nothing to choose. Without rates the parts keep percentage 0,
    // for which planVat then finds no rate either, so the document is reported and not booked.
    if (free.empty() || pcts.isEmpty())
        return;
    // The number of ways to give each free part one of the rates. It stays small: purchases have
    // at most three free bases and sales one, so four rates give at most 64 combinations.
    const auto n = qsizetype(std::pow(pcts.size(), free.size()));
    for (qsizetype combo = 0; combo < n; ++combo) {
        double sum = 0;
        // combo is read as a number in base pcts.size(), one digit per free part, the first part
        // changing fastest. With rates 21, 12, 6, 0, bases 100 and 50 and a VAT of 27.00, combo 0
        // gives 21 + 10.50 and combo 1 gives 12 + 10.50. Combo 4 has digits 0 and 1: 21% of 100
        // and 12% of 50 make 21 + 6 = 27, and the search stops.
        qsizetype c = combo;
        for (GridPart *p : free) {
            p->pct = pcts[c % pcts.size()];
            c /= pcts.size();
            sum += std::round(p->base * p->pct) / 100.0;
        }
        // Returning here keeps the percentages that this round wrote into the parts.
        if (std::abs(sum - wanted) < 0.005)
            return;
    }
    // The average percentage over the free bases, with 0 where there is no base to divide by. A
    // remaining VAT of 20.00 on 100.00 gives 20, for which 21 is nearest. The comparison is
    // strict, so on a tie the higher rate stays.
    const double share = freeBase > 0 ? 100.0 * wanted / freeBase : 0;
    int nearest = pcts.front();
    for (int pct : pcts)
        if (std::abs(pct - share) < std::abs(nearest - share))
            nearest = pct;
    for (GridPart *p : free)
        p->pct = nearest;
}

// The booking lines of the bases (one per base, without account) spread over the account
// lines in their order; a credit note's bases below 0.
std::vector<VatBookingLine> spreadOverAccounts(const std::vector<VatBookingLine> &perBase,
                                               const std::vector<std::pair<QString, double>> &accounts, bool credit)
{
    // Two lists are walked side by side, each step taking the smaller of what the base and the
    // account have left. Bases 100 and 50 over accounts 610000=120 and 611000=30 give 100 on
    // 610000, then 20 on 610000 and 30 on 611000. Each line copies the code, rate and text of its
    // base and differs only in account and amount.
    std::vector<VatBookingLine> out;
    const double sign = credit ? -1 : 1;
    std::size_t ai = 0;
    double accountLeft = accounts.empty() ? 0 : std::abs(accounts[0].second);
    for (const VatBookingLine &base : perBase) {
        double left = base.bbasis;
        // When the accounts run out, what is left of the bases gets no line. The function relies
        // on both sums being equal, which planVat has tested before it calls.
        while (left >= 0.005 && ai < accounts.size()) {
            const double take = roundCents(std::min(left, accountLeft));
            VatBookingLine l = base;
            l.brs = accounts[ai].first;
            l.bbasis = sign * take;
            // An account line of 0 yields a take of 0, for which no booking line is made; the step
            // still moves on to the next account, so the loop ends.
            if (take >= 0.005)
                out.push_back(l);
            // Rounding after each subtraction stops small residues from building up and keeping a
            // finished base or account open.
            left = roundCents(left - take);
            accountLeft = roundCents(accountLeft - take);
            // The index moves on only when the account is used up. A base that ends halfway leaves
            // the rest of the account for the next base.
            if (accountLeft < 0.005 && ++ai < accounts.size())
                accountLeft = std::abs(accounts[ai].second);
        }
    }
    return out;
}

// The booking lines of a document whose bases are given by grid: each base on the VAT
// code of its grid, at the rate of its column (sales 00-03) or, where the column gives
// none (purchases, sales credit notes on 49), at the rates that make up the document's
// VAT; 44, 46 and 48 intra-community, 45, 47 and those outside the grids without VAT. The
// bases are spread over the account lines in their order. `errors` says why it cannot be
// booked so.
struct VatPlan {
    // lines is filled only when errors is empty, so a caller has to look at errors first.
    std::vector<VatBookingLine> lines;
    QStringList errors;
};

VatPlan planVat(QSqlDatabase db, int dossier, int year, const QString &kind, bool credit,
                const std::vector<std::pair<QString, double>> &bases,
                const std::vector<std::pair<QString, double>> &accounts, double btw, const QString &oms)
{
    VatPlan plan;
    const bool sales = kind == QLatin1String("V");
    const QMap<int, int> rates = ratesOfYear(db, dossier, year);
    // Only these four sales columns carry a rate in themselves. Every other grid starts at 0,
    // which stands for 44 to 48 and DIV, and is replaced by fitRates for the free ones.
    static const QMap<QString, int> salesRate = {{"00", 0}, {"01", 6}, {"02", 12}, {"03", 21}};
    std::vector<GridPart> parts;
    double baseSum = 0, accountSum = 0;
    for (const auto &[grid, amount] : bases) {
        // A credit note has its bases in 48 or 49, an invoice never does. The loop goes on after
        // the error, so that all problems of a document are reported together.
        if (sales && (grid == QLatin1String("48") || grid == QLatin1String("49")) && !credit)
            plan.errors << QStringLiteral("Rooster %1 is enkel voor creditnota's").arg(grid);
        GridPart p{grid, std::abs(amount), salesRate.value(grid, 0)};
        // For sales only 49 is free, as a credit note's base does not tell its rate. For purchases
        // the grids name the sort of purchase and not a rate, so every base but DIV is free.
        p.free = sales ? grid == QLatin1String("49") : grid != QLatin1String("DIV");
        baseSum += p.base;
        parts.push_back(p);
    }
    // Has to come before the loop that makes the lines, since that loop looks up rate and code by
    // the percentage set here.
    fitRates(parts, rates.keys(), btw);
    for (const auto &a : accounts)
        accountSum += std::abs(a.second);
    // Each amount counts by its absolute value on both sides, as the sign comes from the document
    // being a credit note. Bases of 100 and 50 need accounts that add up to 150.00, in whatever
    // division.
    if (std::abs(roundCents(accountSum) - roundCents(baseSum)) >= 0.005)
        plan.errors << QStringLiteral("De maatstaven (%1) zijn niet gelijk aan de bedragen op rekeningen (%2)")
                           .arg(baseSum, 0, 'f', 2)
                           .arg(accountSum, 0, 'f', 2);
    // The reverse of salesRate: it turns the rate found for a base on 49 back into the grid an
    // invoice at that rate would have. A base fitted to 21 looks for the code of grid 03.
    static const QMap<int, QString> rateGrid = {{0, "00"}, {6, "01"}, {12, "02"}, {21, "03"}};
    std::vector<VatBookingLine> perBase;
    for (const GridPart &p : parts) {
        VatBookingLine l;
        l.oms = oms;
        l.bbasis = p.base;
        // What is booked is the rate's number in this fiscal year and not its percentage; -1 marks
        // a percentage the year does not have. Even bases without VAT need this, so a rate of 0
        // has to exist for them.
        l.btwt = rates.value(p.pct, -1);
        if (l.btwt < 0)
            plan.errors << QStringLiteral("Geen BTW-tarief van %1 % in dit boekjaar").arg(p.pct);
        const bool ic = p.grid == QLatin1String("44") || p.grid == QLatin1String("46") || p.grid == QLatin1String("48");
        const bool none = p.grid == QLatin1String("45") || p.grid == QLatin1String("47") || p.grid == QLatin1String("DIV");
        l.bvrst = ic ? QStringLiteral("IC") : none ? QStringLiteral("GEEN") : QStringLiteral("NORMAAL");
        // Bases outside the grids get no VAT code, because a code is found by its grid.
        if (p.grid != QLatin1String("DIV")) {
            // A credit note's base in 48 or 49 is booked on the code of the invoice's grid,
            // which puts a credit note in those grids.
            const QString codeGrid = p.grid == QLatin1String("48")   ? QStringLiteral("46")
                                     : p.grid == QLatin1String("49") ? rateGrid.value(p.pct)
                                                                     : p.grid;
            l.btwc = codeOfGrid(db, dossier, year, kind, codeGrid);
            if (l.btwc.isEmpty())
                plan.errors << QStringLiteral("Geen BTW-code voor rooster %1 in dit boekjaar").arg(p.grid);
        }
        perBase.push_back(l);
    }
    // Spreading waits for a plan without errors, because it depends on the equal sums tested
    // above.
    if (plan.errors.isEmpty())
        plan.lines = spreadOverAccounts(perBase, accounts, credit);
    return plan;
}

// What the booked document holds, for the review: its grids with the account of each.
QStringList bookedGrids(QSqlDatabase db, int dossier, const DocKey &k)
{
    // The LEFT JOIN keeps a grid amount that has no document line, with an empty account. Amounts
    // are added up per grid and account, so several booking lines can end in one line of text such
    // as "Rooster 03: 400.00 (700000)".
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT g.rooster, COALESCE(l.brs, ''), ROUND(SUM(g.bdoc), 2) FROM doc_grids g "
                                          "LEFT JOIN doc_lines l ON l.dossierid = g.dossierid AND l.bjnr = g.bjnr AND "
                                          "l.soortdoc = g.soortdoc AND l.dagb = g.dagb AND l.volgnr = g.volgnr AND l.lynnr = "
                                          "g.lynnr AND l.lynnr2 = g.lynnr2 WHERE g.dossierid = ? AND g.bjnr = ? AND "
                                          "g.soortdoc = ? AND g.dagb = ? AND g.volgnr = ? GROUP BY g.rooster, l.brs ORDER "
                                          "BY g.rooster, l.brs"),
                           keyValues(dossier, k), "reading the grids of a booked document");
    QStringList out;
    while (q.next())
        out << QStringLiteral("Rooster %1: %2 (%3)")
                   .arg(q.value(0).toString())
                   .arg(q.value(2).toDouble(), 0, 'f', 2)
                   .arg(q.value(1).toString());
    return out;
}

void storeOutcome(QSqlDatabase db, qint64 id, int status, const QStringList &results, const QString &klnr)
{
    // klnr is written on every call, so a caller that does not mean to change it passes the number
    // it read. The results are stored as one text with one message per line, replacing those of an
    // earlier check.
    runBound(db, QStringLiteral("UPDATE ksbimpdoc SET status = ?, lastresults = ?, klnr = ? WHERE id = ?"),
             {status, results.join(QLatin1Char('\n')), notNull(klnr), id}, "storing the check of an imported document");
}

// Checks one document that is not booked: its relation (by number, else by VAT number), a
// journal of the kind in an open fiscal year holding its date, and its total.
void checkDoc(QSqlDatabase db, int dossier, const QString &kind, const ImportDoc &d)
{
    // Problems are collected and not returned at the first one, so that one check shows everything
    // to be corrected in a document.
    QStringList errors;
    const QString kl = relationKind(kind);
    QString klnr = storedRelationNumber(d.klnr);
    bool known = false;
    if (!klnr.isEmpty()) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                               {dossier, kl, klnr}, "finding the relation of an imported document");
        known = q.next();
    }
    // The VAT number is tried only when the number leads to no relation. All relations of the kind
    // are read, since their VAT numbers are compared in the reduced form that vatDigits makes and
    // not as stored.
    if (!known && !vatDigits(d.klbtwnr).isEmpty()) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT klnr, btwnr FROM dosadr WHERE dossierid = ? AND kl = ?"),
                               {dossier, kl}, "finding the relation of an imported document");
        while (!known && q.next())
            if (vatDigits(q.value(1).toString()) == vatDigits(d.klbtwnr)) {
                // The first match ends the search. Its number replaces the imported one and is
                // stored with the outcome, so bookFile books on the relation found here.
                klnr = q.value(0).toString();
                known = true;
            }
    }
    if (!known)
        errors << (kind == QLatin1String("A") ? QStringLiteral("Onbekende leverancier %1").arg(d.klnr.trimmed())
                                              : QStringLiteral("Onbekende klant %1").arg(d.klnr.trimmed()));
    // A date of 0 means that none was imported, and it is treated like a date outside every open
    // year.
    const int year = d.fdatum > 0 ? openYearOf(db, dossier, d.fdatum) : -1;
    if (year < 0) {
        errors << QStringLiteral("Documentdatum ligt niet in een open boekjaar");
    } else {
        // Journals belong to a fiscal year, so this test and the ones below that need the year are
        // skipped when no year was found.
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND dagb = ? AND "
                                              "soortdoc = ?"),
                               {dossier, year, d.dagb.trimmed(), kind}, "finding the journal of an imported document");
        if (!q.next())
            errors << QStringLiteral("Dagboek %1 bestaat niet voor dit soort documenten").arg(d.dagb.trimmed());
        q.finish();
        if (!d.doc.trimmed().isEmpty()) {
            // The number is compared in upper case because bookFile books it that way. A blank
            // number is not tested: it gets the journal's next one at booking.
            QSqlQuery taken = runBound(db,
                                       QStringLiteral("SELECT 1 FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND "
                                                      "soortdoc = ? AND dagb = ? AND doc = ?"),
                                       {dossier, year, kind, d.dagb.trimmed(), d.doc.trimmed().toUpper()},
                                       "finding the number of an imported document");
            if (taken.next())
                errors << QStringLiteral("Documentnummer %1 bestaat al in dagboek %2")
                              .arg(d.doc.trimmed(), d.dagb.trimmed());
        }
    }
    const auto lines = amountLines(d.amounts);
    double sum = 0;
    for (const auto &line : lines)
        sum += line.second;
    if (lines.empty())
        errors << QStringLiteral("Geen bedragen op rekeningen");
    const auto bases = amountLines(d.bases);
    // Runs the plan for its errors alone, which is why the text of the lines can stay empty. It
    // needs a year for the rates and codes, and account lines to compare the bases with; when
    // those lack, their own message is already in the list.
    if (!bases.empty() && !lines.empty() && year >= 0)
        errors << planVat(db, dossier, year, kind, d.fc.trimmed() == QLatin1String("C"), bases, lines, d.btw, QString())
                      .errors;
    // Total, VAT and amounts are compared in whole cents. Amounts of 80.00 with 16.80 VAT make
    // 96.80, so a total of 100.00 is refused, while 50.00 and 10.50 against 60.50 pass.
    if (std::abs(roundCents(d.totaal) - roundCents(d.btw + sum)) >= 0.005)
        errors << QStringLiteral("Totaal %1 is niet gelijk aan BTW plus bedragen (%2)")
                      .arg(d.totaal, 0, 'f', 2)
                      .arg(d.btw + sum, 0, 'f', 2);
    // A known relation's own data where the import brought none, for the review's summary.
    if (known)
        runBound(db,
                 QStringLiteral("UPDATE ksbimpdoc SET klnaam1 = a.naam1, klnaam2 = a.naam2, klnaam3 = a.naam3, kladres = "
                                "a.adres, klpc = a.pc, klgem = a.gem, klisoland = a.isoland, klbtwnr = a.btwnr FROM "
                                "dosadr a WHERE ksbimpdoc.id = ? AND TRIM(ksbimpdoc.klnaam1) = '' AND a.dossierid = ? AND "
                                "a.kl = ? AND a.klnr = ?"),
                 {d.id, dossier, kl, klnr}, "taking over the relation of an imported document");
    // An approved document keeps the relation number in its stored form. One with errors does so
    // only when the relation is known; otherwise the number stays as imported, so that the user
    // sees what came in.
    if (errors.isEmpty())
        storeOutcome(db, d.id, DocApproved, {QStringLiteral("Document goedgekeurd")}, klnr);
    else
        storeOutcome(db, d.id, DocErrors, errors, known ? klnr : d.klnr);
}

ImportCounts checkFile(QSqlDatabase db, int dossier, const QString &kind, int impnr)
{
    // Approved and failed documents are checked again along with the new ones, so a check can be
    // repeated after relations, journals or rates were corrected. Booked ones are left out.
    for (const ImportDoc &d : docsOf(db, dossier, kind, impnr, QStringLiteral("AND status < 3")))
        checkDoc(db, dossier, kind, d);
    updateFileStatus(db, dossier, kind, impnr);
    return countsOf(db, dossier, kind, impnr);
}

// Books the approved documents through the booking routine, as a typed document is booked:
// provisionally with its lines, then definitively when its check allows.
ImportCounts bookFile(QSqlDatabase db, int dossier, const QString &kind, int impnr)
{
    // A document that was never checked or has errors is passed over. One that fails below goes
    // back to errors and the loop continues, so it does not hold up the others.
    for (const ImportDoc &d : docsOf(db, dossier, kind, impnr, QStringLiteral("AND status = 2"))) {
        // The year is looked up again and not taken from the check, since it can have been closed
        // in the meantime.
        const int year = openYearOf(db, dossier, d.fdatum);
        if (year < 0) {
            storeOutcome(db, d.id, DocErrors, {QStringLiteral("Documentdatum ligt niet in een open boekjaar")}, d.klnr);
            continue;
        }
        BookingDocument b;
        b.key = {year, kind, d.dagb.trimmed(), 0};
        // The key starts with number 0 because nextDocumentNumber is given the year, kind and
        // journal through it. It is asked per document, after the previous one of the file was
        // booked.
        b.key.volgnr = nextDocumentNumber(db, dossier, b.key);
        b.status = 1;
        // Without a number of its own the document takes the journal's next one.
        b.doc = d.doc.trimmed().isEmpty() ? nextJournalNumber(db, dossier, year, kind, b.key.dagb)
                                          : d.doc.trimmed().toUpper();
        // Values that are blank or out of range get their neutral one here: a code other than "C"
        // is an invoice, no currency is EUR, and a rate of 0 or less is 1.
        b.fc = d.fc.trimmed() == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("F");
        b.klnr = d.klnr;
        b.ref = d.ref.left(35);
        b.gm = d.gm;
        b.comm = d.comm;
        b.munt = d.munt.trimmed().isEmpty() ? QStringLiteral("EUR") : d.munt.trimmed();
        b.koers = d.koers > 0 ? d.koers : 1;
        // Times of day are cut off, so that dates are whole numbers. Without a vdatum the
        // document's own date stands in for it.
        b.bdatum = b.fdatum = std::floor(d.fdatum);
        b.vdatum = d.vdatum > 0 ? std::floor(d.vdatum) : b.fdatum;
        b.totaal = d.totaal;
        b.btw = d.btw;
        const auto lines = amountLines(d.amounts);
        const auto bases = amountLines(d.bases);
        if (!bases.empty()) {
            // The plan is made anew with the year as it is now, so a rate or VAT code that has
            // gone since the check sends the document back to errors before anything is booked.
            VatPlan plan = planVat(db, dossier, year, kind, b.fc == QLatin1String("C"), bases, lines, d.btw, b.doc.left(40));
            if (!plan.errors.isEmpty()) {
                storeOutcome(db, d.id, DocErrors, plan.errors, d.klnr);
                continue;
            }
            b.vatLines = std::move(plan.lines);
        } else {
            // Without bases by grid: the amounts at the one rate of the VAT over them.
            double base = 0;
            for (const auto &line : lines)
                base += line.second;
            // The one percentage comes from the totals: 84.00 VAT over 400.00 gives 21. With
            // amounts that add up to 0 it is taken as 0, which avoids the division.
            const auto [btwt, btwc] = bookingVatCode(kind, base != 0 ? 100.0 * d.btw / base : 0);
            // As in the plan by grid, amounts are booked by their absolute value, with the sign
            // following from the document being a credit note.
            const double sign = b.fc == QLatin1String("C") ? -1 : 1;
            for (const auto &[brs, amount] : lines)
                b.vatLines.push_back(VatBookingLine{brs, b.doc.left(40), btwc, QStringLiteral("NORMAAL"),
                                                    sign * std::abs(amount), btwt, 100});
        }
        // An empty answer means that the document was stored; anything else is the reason of the
        // refusal, which is shown to the user behind "Niet geboekt".
        const QString refused = bookDocument(db, dossier, b);
        if (!refused.isEmpty()) {
            storeOutcome(db, d.id, DocErrors, {QStringLiteral("Niet geboekt: ") + refused}, d.klnr);
            continue;
        }
        // Names the document just stored by its full key, so that the second step is asked for
        // this one.
        TDOCSel one;
        one.QRYnr = 3;
        one.Bjnr = b.key.bjnr;
        one.SoortDoc = b.key.soortdoc;
        one.Dagb = b.key.dagb;
        one.Volgnr = b.key.volgnr;
        const auto booked = bookDocuments(db, dossier, one);
        QStringList results{QStringLiteral("Geboekt als %1 %2").arg(b.key.dagb).arg(b.key.volgnr)};
        // A document that cannot be made definitive still exists as a provisional booking. It
        // therefore counts as booked here, with the reason in its results, and is not offered for
        // booking a second time.
        if (!booked->IsSuccess)
            results << QStringLiteral("Voorlopig geboekt: ") + booked->ExtMss;
        results << bookedGrids(db, dossier, b.key);
        storeOutcome(db, d.id, DocBooked, results, d.klnr);
        // Keeps the year and number of the booking with the import row, and writes back the
        // document number when the journal supplied it. removeDemoImports finds its bookings by
        // these columns.
        runBound(db, QStringLiteral("UPDATE ksbimpdoc SET bjnr = ?, volgnr = ?, doc = ? WHERE id = ?"),
                 {b.key.bjnr, b.key.volgnr, b.doc.left(8), d.id}, "linking an imported document to its booking");
    }
    updateFileStatus(db, dossier, kind, impnr);
    return countsOf(db, dossier, kind, impnr);
}

TDateTime now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// The call's import file (kind and number at these positions) of the session's dossier.
bool needsImportFile(Call &c, int kindAt, int impnrAt)
{
    // A false result means that the call has been answered, so the handler must return without
    // answering again. The two positions differ per method: B_IMP_Reset has the number first and
    // the kind third.
    if (!fileExists(c.server.storage().db(), c.session->dossierId, c.inString(kindAt), c.inInt(impnrAt)))
        return refuseCall(c, QStringLiteral("Importbestand niet gevonden."));
    return true;
}

void answerCounts(Call &c, const ImportCounts &n)
{
    // DPar1 carries the number of the import file, which a caller that has just sent a new one
    // cannot know otherwise.
    auto r = okResult();
    r->xErr = n.xErr;
    r->xWarn = n.xWarn;
    r->xGood = n.xGood;
    r->DPar1 = n.impnr;
    answerResult(c, std::move(r));
}

// B_IMP_FromExcel(pSoortDoc, pOms, pComm, pStream, pCheck, pBook)
void fromExcel(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QByteArray bytes = c.inBytes(3);
    TFDMemTable docs;
    try {
        // Reading comes before the transaction, so a stream that cannot be read is answered
        // without a write or a file number used.
        docs.LoadFromBytes(bytes);
    } catch (const std::exception &e) {
        return answerResult(c, failure(QStringLiteral("De documenten konden niet gelezen worden."),
                                       QString::fromUtf8(e.what())));
    }
    ImportCounts n;
    // Storing the file, its check and its booking run within one write transaction.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        n = createImportFile(db, c.session->dossierId, c.inString(0).trimmed(), c.inString(1), c.inString(2),
                             c.session->login, docs, c.inBool(4), c.inBool(5));
    });
    // A refusal comes from the tests at the start of createImportFile, before its first insert, so
    // nothing has been stored at this point.
    if (!n.refusal.isEmpty())
        return answerResult(c, failure(n.refusal));
    answerCounts(c, n);
}

// B_IMP_Geth(pSoortDoc, pImpNr, pStatus, pOrder, out pResult)
void readDocuments(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QString kind = c.inString(0);
    const int impnr = c.inInt(1);
    if (!fileExists(db, c.session->dossierId, kind, impnr))
        return refuseRead(c, QStringLiteral("Importbestand niet gevonden."));
    // The request's numbers only choose from these fixed texts, so no text of the caller enters
    // the statement. The filters match the groups of the counters, with new and failed documents
    // together under 1. A number outside the list gives all documents, or the first order.
    static const char *const filters[] = {"", "AND status < 2", "AND status = 2", "AND status = 3"};
    static const char *const orders[] = {"doc, revisie, dagb", "fdatum, doc", "status, doc"};
    const int filter = c.inInt(2), order = c.inInt(3);
    QSqlQuery q = runBound(
        db,
        QStringLiteral("SELECT dagb, doc, revisie, status, fc, fdatum, vdatum, munt, totaal, btw, lastresults, klnr, "
                       "klnaam1, klnaam2, klnaam3, kladres, klpc, klgem, klisoland, klbtwp, klbtwnr FROM ksbimpdoc "
                       "WHERE dossierid = ? AND soortdoc = ? AND impnr = ? %1 ORDER BY %2, id")
            .arg(QLatin1String(filter >= 0 && filter <= 3 ? filters[filter] : ""),
                 QLatin1String(order >= 0 && order <= 2 ? orders[order] : orders[0])),
        {c.session->dossierId, kind, impnr}, "reading the documents of an import file");
    using FT = FieldType;
    // Names and types follow the order of the SELECT, position by position. A column added to one
    // has to be added at the same place in the others.
    auto table = tableFromQuery(
        q,
        {"dagb", "doc", "revisie", "status", "fc", "fdatum", "vdatum", "munt", "totaal", "btw", "lastresults", "klnr",
         "klnaam1", "klnaam2", "klnaam3", "kladres", "klpc", "klgem", "klisoland", "klbtwp", "klbtwnr"},
        {FT::String, FT::String, FT::String, FT::Integer, FT::String, FT::Date, FT::Date, FT::String, FT::Currency,
         FT::Currency, FT::String});
    q.finish();
    // The counters cover the whole file, whatever filter the call gave, so they can exceed the
    // number of rows returned.
    const ImportCounts n = countsOf(db, c.session->dossierId, kind, impnr);
    auto r = okResult();
    r->xErr = n.xErr;
    r->xWarn = n.xWarn;
    r->xGood = n.xGood;
    // The counters leave through the out parameter pResult, while the method's own result is the
    // data set with the rows.
    c.setRecord(c.ordinalOf("pResult"), *r);
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("QRY"), std::move(table));
    c.setDataSets(c.resultOrdinal(), sets);
}

// B_IMP_BookDocuments(pSoortDoc, pImpNr)
void bookDocumentsOfFile(Call &c)
{
    // Each document is booked in the open fiscal year of its date.
    if (!needsLevel(c, LevelUser) || !needsImportFile(c, 0, 1))
        return;
    answerCounts(c, bookFile(c.server.storage().db(), c.session->dossierId, c.inString(0), c.inInt(1)));
}

// The one document of an import file named by kind, number and key; -1 after answering.
qint64 docId(Call &c, const QString &kind, int impnr, const QString &dagb, const QString &doc, const QString &revisie,
             int *status = nullptr)
{
    // All three parts of the key are compared without surrounding spaces. They need not be unique
    // within a file: of several equal documents the one stored first is taken, so after its
    // removal the same call reaches the next.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT id, status FROM ksbimpdoc WHERE dossierid = ? AND soortdoc = ? AND "
                                          "impnr = ? AND TRIM(dagb) = ? AND TRIM(doc) = ? AND TRIM(revisie) = ? ORDER BY "
                                          "id LIMIT 1"),
                           {c.session->dossierId, kind, impnr, dagb.trimmed(), doc.trimmed(), revisie.trimmed()},
                           "finding an imported document");
    if (!q.next()) {
        refuseCall(c, QStringLiteral("Document niet gevonden in dit importbestand."));
        return -1;
    }
    // status is filled only when a document was found, and callers leave at a negative id before
    // they look at it.
    if (status)
        *status = q.value(1).toInt();
    return q.value(0).toLongLong();
}

// B_IMP_DeleteDoc(pSoortDoc, pDagb, pDoc, pRevisie, pImpnr)
void deleteDoc(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    int status = 0;
    const qint64 id = docId(c, c.inString(0), c.inInt(4), c.inString(1), c.inString(2), c.inString(3), &status);
    if (id < 0)
        return;
    // A booked document stays, because its row holds the link to the booking.
    if (status == DocBooked)
        return answerResult(c, failure(QStringLiteral("Een geboekt document kan niet worden verwijderd.")));
    runBound(c, QStringLiteral("DELETE FROM ksbimpdoc WHERE id = ?"), {id}, "deleting an imported document");
    // Removing a document can finish the file: with two booked and one failed, deleting the failed
    // one leaves 2 of 2 and the status becomes 2. Removing the last document sets it to 0.
    updateFileStatus(c.server.storage().db(), c.session->dossierId, c.inString(0), c.inInt(4));
    answerResult(c, okResult());
}

// B_IMP_Reset(pImpNr, pAll, pSoortDoc, pDagb, pDoc, pRevisie)
void resetDocs(Call &c)
{
    if (!needsLevel(c, LevelUser) || !needsImportFile(c, 2, 0))
        return;
    const QString kind = c.inString(2);
    const int impnr = c.inInt(0);
    // For the whole file, booked documents are passed over without a message, where the branch for
    // a single document refuses them.
    if (c.inBool(1)) {
        runBound(c,
                 QStringLiteral("UPDATE ksbimpdoc SET status = 0, lastresults = '' WHERE dossierid = ? AND soortdoc = ? "
                                "AND impnr = ? AND status < 3"),
                 {c.session->dossierId, kind, impnr}, "resetting imported documents");
    } else {
        int status = 0;
        const qint64 id = docId(c, kind, impnr, c.inString(3), c.inString(4), c.inString(5), &status);
        if (id < 0)
            return;
        if (status == DocBooked)
            return answerResult(c, failure(QStringLiteral("Een geboekt document kan niet worden gereset.")));
        runBound(c, QStringLiteral("UPDATE ksbimpdoc SET status = 0, lastresults = '' WHERE id = ?"), {id},
                 "resetting an imported document");
    }
    // A file with a booked document goes back to 1 at the lowest; without one it returns to 0.
    updateFileStatus(c.server.storage().db(), c.session->dossierId, kind, impnr);
    answerResult(c, okResult());
}

// B_IMP_SetOrUpdateKL(pActie, pSoortDoc, pImpnr, pDagb, pDoc, pRevisie, pKLnr)
void setOrUpdateRelation(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString action = c.inString(0), kind = c.inString(1);
    int status = 0;
    const qint64 id = docId(c, kind, c.inInt(2), c.inString(3), c.inString(4), c.inString(5), &status);
    if (id < 0)
        return;
    if (status == DocBooked)
        return answerResult(c, failure(QStringLiteral("Het document is reeds geboekt.")));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString kl = relationKind(kind), klnr = storedRelationNumber(c.inString(6));
    auto adr = readRelation(db, dossier, kl, klnr);
    // Both a missing record and one without a number count as an unknown relation, before either
    // action writes anything.
    if (!adr || adr->KLNR.trimmed().isEmpty())
        return answerResult(c, failure(QStringLiteral("Relatie %1 bestaat niet.").arg(c.inString(6).trimmed())));
    // "S" changes the relation number and nothing else: status and results stay as the last check
    // left them until the next one.
    if (action == QLatin1String("S")) {
        runBound(c, QStringLiteral("UPDATE ksbimpdoc SET klnr = ? WHERE id = ?"), {klnr, id},
                 "linking an imported document to its relation");
        return answerResult(c, okResult());
    }
    if (action != QLatin1String("U"))
        return answerResult(c, failure(QStringLiteral("Onbekende actie.")));
    // "U" goes the other way and writes the document's data into the relation; the document itself
    // is not changed.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT klnaam1, klnaam2, klnaam3, kladres, klpc, klgem, klisoland, klbtwnr "
                                          "FROM ksbimpdoc WHERE id = ?"),
                           {id}, "reading the relation data of an imported document");
    q.next();
    // An empty value in the document leaves the relation's field as it was read, so a sparse
    // import does not wipe existing data. That is why the full relation is loaded first and then
    // stored whole.
    const auto keep = [&q](int i, QString &field) {
        const QString v = q.value(i).toString().trimmed();
        if (!v.isEmpty())
            field = v;
    };
    keep(0, adr->Naam1);
    keep(1, adr->Naam2);
    keep(2, adr->Naam3);
    keep(3, adr->Adres);
    keep(4, adr->PC);
    keep(5, adr->GEM);
    keep(6, adr->ISOLand);
    keep(7, adr->BtwNr);
    q.finish();
    // storeRelation answers with the reason of a refusal; an empty text means that the relation
    // was stored.
    const QString why = storeRelation(db, dossier, false, *adr, nullptr);
    answerResult(c, why.isEmpty() ? okResult() : failure(why));
}

// B_IMP_InsertKL(pSoortDoc, pImpnr, pDagb, pDoc, pRevisie): a new relation of the kind
// from the document's data, through the relation dialog's own write.
void insertRelation(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kind = c.inString(0);
    int status = 0;
    const qint64 id = docId(c, kind, c.inInt(1), c.inString(2), c.inString(3), c.inString(4), &status);
    if (id < 0)
        return;
    if (status == DocBooked)
        return answerResult(c, failure(QStringLiteral("Het document is reeds geboekt.")));
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT klnaam1, klnaam2, klnaam3, kladres, klpc, klgem, klisoland, klbtwnr "
                                          "FROM ksbimpdoc WHERE id = ?"),
                           {id}, "reading the relation data of an imported document");
    q.next();
    // The new relation's number is not filled in here. It comes back from storeRelation through
    // the last argument, is then linked to the document and is returned in Par1.
    auto adr = ksb::datasnap::makeRecord<TADR>();
    adr->KL = relationKind(kind);
    adr->Naam1 = q.value(0).toString().trimmed();
    adr->Naam2 = q.value(1).toString().trimmed();
    adr->Naam3 = q.value(2).toString().trimmed();
    adr->Adres = q.value(3).toString().trimmed();
    adr->PC = q.value(4).toString().trimmed();
    adr->GEM = q.value(5).toString().trimmed();
    adr->ISOLand = q.value(6).toString().trimmed().toUpper();
    adr->BtwNr = q.value(7).toString().trimmed();
    // Being subject to VAT is derived from the presence of a VAT number: "J" with one, "N"
    // without.
    adr->BTWp = adr->BtwNr.isEmpty() ? QStringLiteral("N") : QStringLiteral("J");
    adr->Alfa = adr->Naam1.left(6).toUpper();
    adr->Zoek = adr->Naam1.toUpper().left(20);
    q.finish();
    // The name is tested before the write, since the short and search names above are made from
    // it.
    if (adr->Naam1.isEmpty())
        return answerResult(c, failure(QStringLiteral("Het document heeft geen naam van een relatie.")));
    QString klnr;
    const QString why = storeRelation(c.server.storage().db(), c.session->dossierId, true, *adr, nullptr, &klnr);
    if (!why.isEmpty())
        return answerResult(c, failure(why));
    runBound(c, QStringLiteral("UPDATE ksbimpdoc SET klnr = ? WHERE id = ?"), {klnr, id},
             "linking an imported document to its new relation");
    auto r = okResult();
    r->Par1 = klnr;
    answerResult(c, std::move(r));
}

void deleteFiles(Call &c, const QString &where, const QVariantList &values)
{
    const QVariantList dossier{c.session->dossierId};
    // The documents go first, because the subquery finds them through ksbimp: with the files gone
    // it would match nothing and their documents would stay behind. The dossier is bound twice,
    // for the outer and the inner condition, followed by the values of where. For one file that
    // makes dossier, dossier, kind, number.
    runBound(c,
             QStringLiteral("DELETE FROM ksbimpdoc WHERE dossierid = ? AND (soortdoc, impnr) IN (SELECT soortdoc, impnr "
                            "FROM ksbimp WHERE dossierid = ? AND %1)")
                 .arg(where),
             dossier + dossier + values, "deleting the documents of import files");
    runBound(c, QStringLiteral("DELETE FROM ksbimp WHERE dossierid = ? AND %1").arg(where), dossier + values,
             "deleting import files");
}

// B_IMP_Delete(pSoortDoc, pImpnr)
void deleteFile(Call &c)
{
    if (!needsLevel(c, LevelUser) || !needsImportFile(c, 0, 1))
        return;
    // Booked documents go from the import tables as well, while their bookings in the document
    // tables are not touched.
    deleteFiles(c, QStringLiteral("soortdoc = ? AND impnr = ?"), {c.inString(0), c.inInt(1)});
    answerResult(c, okResult());
}

// B_IMP_DeleteAll(pSoortDoc, pStatus): only the finished files go at once.
void deleteAllFiles(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    if (c.inInt(1) != 2)
        return answerResult(c, failure(QStringLiteral("Enkel de succesvol verwerkte importbestanden kunnen samen "
                                                      "worden verwijderd.")));
    // Status 2 is given only to files with at least one document and all of them booked, so no
    // open work is lost here.
    deleteFiles(c, QStringLiteral("soortdoc = ? AND status = 2"), {c.inString(0)});
    answerResult(c, okResult());
}

// Job 1001: the check of one import file; the result carries the counters.
std::unique_ptr<TResult> checkJob(QSqlDatabase db, int dossier, const QString &, const TRPars &pars)
{
    // The cast yields null when the job was sent with parameters of another type, and the job then
    // fails before it reads them.
    const auto *check = dynamic_cast<const TIMPCheckPars *>(&pars);
    if (!check)
        return failure(QStringLiteral("Geen importbestand ontvangen."));
    if (!fileExists(db, dossier, check->SoortDoc, check->ImpNr))
        return failure(QStringLiteral("Importbestand niet gevonden."));
    const ImportCounts n = checkFile(db, dossier, check->SoortDoc, check->ImpNr);
    // The job succeeds even when documents fail their check; how many did is told by the counters.
    auto r = okResult();
    r->xErr = n.xErr;
    r->xWarn = n.xWarn;
    r->xGood = n.xGood;
    return r;
}

// ---- demo ----

// A documents table of the kind with the layout's columns, as the spreadsheet import sends it.
std::unique_ptr<TFDMemTable> demoTable()
{
    // Every name has to occur in layoutColumns for both kinds, as createImportFile refuses a table
    // with an unknown column. There are no base columns, so these documents are booked at the one
    // rate that follows from their VAT.
    auto t = std::make_unique<TFDMemTable>();
    for (const char *f : {"doc", "revisie", "dagb", "fc", "klnr"})
        t->AddField(QLatin1String(f), FieldType::String, 10);
    for (const char *f : {"fdatum", "vdatum"})
        t->AddField(QLatin1String(f), FieldType::Date);
    for (const char *f : {"totaal", "btw"})
        t->AddField(QLatin1String(f), FieldType::Float);
    for (const char *f : {"munt", "ref", "klnaam", "kladres", "klpc", "klgem", "klisoland", "klbtwnr"})
        t->AddField(QLatin1String(f), FieldType::String, 40);
    for (int n = 1; n <= 2; ++n) {
        t->AddField(QStringLiteral("brs%1").arg(n), FieldType::String, 6);
        t->AddField(QStringLiteral("bedrag%1").arg(n), FieldType::Float);
    }
    t->Open();
    return t;
}

// day counts from 1 January, which is day 0, so 20 is 21 January. The total is given apart from
// net and vat, so that a document can be made whose total does not add up.
struct DemoDoc {
    const char *doc, *klnr;
    int day;
    double net, vat, total;
    const char *naam = "";
};

void seedDemo(QSqlDatabase db)
{
    // One import file in dossier 1 is enough to skip the seeding, so a restart does not add the
    // examples again.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1"), {}, "demo imports");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    // Gives the lowest account that fits the pattern, or an empty string when the dossier has
    // none.
    const auto account = [&](const char *like) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE ? ORDER BY brs"),
                               {QLatin1String(like)}, "demo imports");
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString cost = account("61%"), revenue = account("70%");
    // The dates lie in the current year, since booking needs an open fiscal year around them.
    const int year = QDate::currentDate().year();
    const auto fill = [&](const QString &kind, const std::vector<DemoDoc> &docs) {
        auto t = demoTable();
        for (const DemoDoc &d : docs) {
            t->Append();
            t->FieldByName(QStringLiteral("doc")).SetAsString(QLatin1String(d.doc));
            t->FieldByName(QStringLiteral("dagb")).SetAsString(kind == QLatin1String("A") ? QStringLiteral("AANK")
                                                                                          : QStringLiteral("VERK"));
            t->FieldByName(QStringLiteral("fc")).SetAsString(QStringLiteral("F"));
            t->FieldByName(QStringLiteral("klnr")).SetAsString(QLatin1String(d.klnr));
            const double date = ksb::rtl::dateToDateTime(QDate(year, 1, 1).addDays(d.day));
            t->FieldByName(QStringLiteral("fdatum")).SetAsFloat(date);
            t->FieldByName(QStringLiteral("vdatum")).SetAsFloat(date + 30);
            t->FieldByName(QStringLiteral("totaal")).SetAsFloat(d.total);
            t->FieldByName(QStringLiteral("btw")).SetAsFloat(d.vat);
            t->FieldByName(QStringLiteral("munt")).SetAsString(QStringLiteral("EUR"));
            t->FieldByName(QStringLiteral("klnaam")).SetAsString(QString::fromUtf8(d.naam));
            t->FieldByName(QStringLiteral("brs1")).SetAsString(kind == QLatin1String("A") ? cost : revenue);
            t->FieldByName(QStringLiteral("bedrag1")).SetAsFloat(d.net);
            t->Post();
        }
        return t;
    };
    const QString owner = QStringLiteral("demo");
    // Each file made on the day after its last document.
    const auto made = [&](const QString &kind, const char *oms, const TFDMemTable &docs, bool check, bool book,
                          int day) {
        // The examples take the same way as a real import, so their statuses and messages come
        // from the actual check and booking.
        const ImportCounts n = createImportFile(db, 1, kind, QString::fromUtf8(oms), QString(), owner, docs, check, book);
        // createImportFile stamps the present moment, so the date is replaced afterwards. The 0.4
        // is a part of a day: day 21 becomes 22 January at 9:36.
        runBound(db, QStringLiteral("UPDATE ksbimp SET datum = ? WHERE dossierid = 1 AND soortdoc = ? AND impnr = ?"),
                 {ksb::rtl::dateToDateTime(QDate(year, 1, 1).addDays(day)) + 0.4, kind, n.impnr}, "demo imports");
    };
    // Booked: the file's one document, numbered in the purchase journal.
    made(QStringLiteral("A"), "Aankopen uit de kassa (januari)", *fill(QStringLiteral("A"), {{"", "3", 20, 100, 21, 121}}),
         true, true, 21);
    // Checked: one approved, one of an unknown supplier, one whose total does not add up.
    made(QStringLiteral("A"), "Aankopen van het webportaal",
         *fill(QStringLiteral("A"), {{"IMP-0101", "2", 40, 200, 42, 242},
                                     {"IMP-0102", "999", 41, 50, 10.5, 60.5, "Nieuwe Leverancier BV"},
                                     {"IMP-0103", "1", 42, 80, 16.8, 100}}),
         true, false, 43);
    // New: not checked yet.
    made(QStringLiteral("A"), "Aankopen maart", *fill(QStringLiteral("A"), {{"IMP-0201", "4", 60, 300, 63, 363}}), false,
         false, 61);
    made(QStringLiteral("V"), "Verkopen van de webwinkel", *fill(QStringLiteral("V"), {{"IMP-V001", "1", 50, 400, 84, 484}}),
         true, false, 51);
}

} // namespace

ImportCounts createImportFile(QSqlDatabase db, int dossier, const QString &kind, const QString &oms,
                              const QString &comm, const QString &owner, const TFDMemTable &docs, bool check, bool book)
{
    ImportCounts n;
    if (kind != QLatin1String("A") && kind != QLatin1String("V")) {
        n.refusal = QStringLiteral("Enkel aankoop- en verkoopdocumenten kunnen worden geïmporteerd.");
        return n;
    }
    // All refusals come before the first insert, so a refused table leaves no trace and uses up no
    // number. An unknown column refuses the whole table, so that its data is not dropped
    // unnoticed.
    const QSet<QString> &allowed = layoutColumns(kind);
    for (const QString &name : docs.FieldNames())
        if (!allowed.contains(name.toLower())) {
            n.refusal = QStringLiteral("Onbekende kolom %1 in de documenten.").arg(name);
            return n;
        }
    // The columns have to be there, but their values can be blank: bookFile gives a document
    // without a number the next one of its journal.
    if (!docs.FindField(QStringLiteral("doc")) || !docs.FindField(QStringLiteral("dagb"))) {
        n.refusal = QStringLiteral("De documenten hebben geen kolommen doc en dagb.");
        return n;
    }
    // Numbers run per dossier and kind, starting at 1. As the highest existing number is taken,
    // removing the last file frees its number for the next one.
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(impnr), 0) + 1 FROM ksbimp WHERE dossierid = ? AND "
                                             "soortdoc = ?"),
                              {dossier, kind}, "numbering an import file");
    next.next();
    n.impnr = next.value(0).toInt();
    next.finish();
    runBound(db,
             QStringLiteral("INSERT INTO ksbimp (dossierid, soortdoc, impnr, oms, eigenaar, comm, status, datum) VALUES "
                            "(?, ?, ?, ?, ?, ?, 0, ?)"),
             {dossier, kind, n.impnr, notNull(oms.left(250)), notNull(owner.left(15)), notNull(comm), now()},
             "storing an import file");
    // `docs` is read on a copy: its cursor is the caller's.
    TFDMemTable rows;
    rows.CopyStructure(docs);
    rows.Open();
    rows.AppendData(docs);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList amounts;
        // A pair is kept when either half is present. An account with amount 0 thus stays, and an
        // amount without account is stored as "=100.00", which amountLines later leaves out.
        for (int i = 1; i <= 10; ++i) {
            const QString brs = rows.FindField(QStringLiteral("brs%1").arg(i))
                                    ? rows.FieldByName(QStringLiteral("brs%1").arg(i)).AsString().trimmed()
                                    : QString();
            const double amount = number(rows, QStringLiteral("bedrag%1").arg(i));
            if (!brs.isEmpty() || amount != 0)
                amounts << QStringLiteral("%1=%2").arg(brs).arg(amount, 0, 'f', 2);
        }
        QStringList bases;
        // Only bases that are not 0 after rounding are stored, under their grid and not their
        // column name: basis81 with 100 becomes "81=100.00". A document without any takes the
        // other branch of bookFile.
        for (const auto &[column, grid] : baseColumns(kind))
            if (const double amount = roundCents(number(rows, QLatin1String(column))); amount != 0)
                bases << QStringLiteral("%1=%2").arg(QLatin1String(grid)).arg(amount, 0, 'f', 2);
        const QString fc = text(rows, "fc").toUpper();
        // The values are bound by position, in the order of the column list. Texts are cut to
        // their length first, so the check and the booking both see the shortened number. Status
        // is not in the list and takes its default, which is a new document.
        runBound(db,
                 QStringLiteral("INSERT INTO ksbimpdoc (dossierid, soortdoc, impnr, dagb, doc, revisie, fc, fdatum, "
                                "vdatum, munt, koers, totaal, btw, klnr, klnaam1, kladres, klpc, klgem, klisoland, "
                                "klbtwnr, gm, ref, comm, amounts, bases) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, kind, n.impnr, notNull(text(rows, "dagb").left(6)), notNull(text(rows, "doc").left(8)),
                  notNull(text(rows, "revisie").left(1)), fc == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("F"),
                  number(rows, QStringLiteral("fdatum")), number(rows, QStringLiteral("vdatum")),
                  text(rows, "munt").isEmpty() ? QStringLiteral("EUR") : text(rows, "munt").left(3),
                  number(rows, QStringLiteral("koers")) > 0 ? number(rows, QStringLiteral("koers")) : 1.0,
                  roundCents(number(rows, QStringLiteral("totaal"))), roundCents(number(rows, QStringLiteral("btw"))),
                  notNull(text(rows, "klnr").left(10)), notNull(text(rows, "klnaam").left(40)),
                  notNull(text(rows, "kladres").left(40)), notNull(text(rows, "klpc").left(8)),
                  notNull(text(rows, "klgem").left(30)), notNull(text(rows, "klisoland").left(2)),
                  notNull(text(rows, "klbtwnr").left(15)), notNull(text(rows, "gm")), notNull(text(rows, "ref")),
                  notNull(text(rows, "comm")), notNull(amounts.join(QLatin1Char('\n'))),
                  notNull(bases.join(QLatin1Char('\n')))},
                 "storing an imported document");
    }
    // The check has to precede the booking, because bookFile takes approved documents and a fresh
    // row is not yet one. Asking for a booking without a check therefore books nothing.
    if (check)
        checkFile(db, dossier, kind, n.impnr);
    if (book)
        bookFile(db, dossier, kind, n.impnr);
    // Read again at the end, since check and booking are both optional. Without either, every
    // document is counted in xErr.
    const ImportCounts counts = countsOf(db, dossier, kind, n.impnr);
    n.xErr = counts.xErr;
    n.xWarn = counts.xWarn;
    n.xGood = counts.xGood;
    return n;
}

void removeDemoImports(QSqlDatabase db)
{
    // A booking's key is known only from the import rows, so the keys are collected before those
    // rows are deleted. A volgnr above 0 leaves out rows that still have the default of -1.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr FROM ksbimpdoc WHERE dossierid = 1 AND "
                                          "status = 3 AND volgnr > 0"),
                           {}, "reading the demo's imported bookings");
    std::vector<DocKey> booked;
    while (q.next())
        booked.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    q.finish();
    for (const DocKey &k : booked) {
        // The document's lines go through the shared routine, and the three remaining tables are
        // emptied by the same key after it.
        removeDocumentLines(db, 1, k);
        for (const char *table : {"doc_d1", "doc_grids", "doc_headers"})
            runBound(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(kKeyWhere)),
                     keyValues(1, k), "removing the demo's imported bookings");
    }
    // With no import file left in dossier 1, seedDemo fills the examples again when it next runs.
    runBound(db, QStringLiteral("DELETE FROM ksbimpdoc WHERE dossierid = 1"), {}, "removing the demo's imports");
    runBound(db, QStringLiteral("DELETE FROM ksbimp WHERE dossierid = 1"), {}, "removing the demo's imports");
}

void installImports(StandinServer &server)
{
    // The tables come first, as the column can only be added to one that exists. A table made just
    // now already has it and is left alone.
    runSchema(server.storage().db(), kSchema, "creating the import files");
    addBasesColumn(server.storage().db());
    registerKnownTables({{QStringLiteral("KSBIMP"), QStringLiteral("ksbimp"),
                          {QStringLiteral("soortdoc"), QStringLiteral("impnr"), QStringLiteral("oms"),
                           QStringLiteral("eigenaar"), QStringLiteral("comm"), QStringLiteral("status"),
                           QStringLiteral("datum")},
                          QStringLiteral("dossierid")}});
    // Handlers that change data are wrapped in underWriteLock, so that steps such as taking the
    // next number and inserting with it are not interleaved with another writer's. B_IMP_Geth only
    // reads and is registered without it.
    server.addHandler(QStringLiteral("B_IMP_FromExcel"), underWriteLock(fromExcel));
    server.addHandler(QStringLiteral("B_IMP_Geth"), readDocuments);
    server.addHandler(QStringLiteral("B_IMP_BookDocuments"), underWriteLock(bookDocumentsOfFile));
    server.addHandler(QStringLiteral("B_IMP_DeleteDoc"), underWriteLock(deleteDoc));
    server.addHandler(QStringLiteral("B_IMP_Reset"), underWriteLock(resetDocs));
    server.addHandler(QStringLiteral("B_IMP_SetOrUpdateKL"), underWriteLock(setOrUpdateRelation));
    server.addHandler(QStringLiteral("B_IMP_InsertKL"), underWriteLock(insertRelation));
    server.addHandler(QStringLiteral("B_IMP_Delete"), underWriteLock(deleteFile));
    server.addHandler(QStringLiteral("B_IMP_DeleteAll"), underWriteLock(deleteAllFiles));
    // Checking an import file changes its documents: a user's level.
    addJobRule({"KSB", 1, 1001}, {LevelUser});
    // The number ties the action to the rule above it, so both have to name the same job.
    addJobAction(1001, checkJob);
    // The examples need the tables and are written within one transaction.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase db) { seedDemo(db); });
}

} // namespace ksb::standin
