/*
 * Keeps a dossier's register of fixed assets in tables of its own and answers the calls that read
 * and change it. Purchase lines booked on a suspense account wait until processCandidate turns
 * those of one code into an investment (afsh); runs then add depreciation lines (afsd), and a
 * sale, removal or group change books through bookEntry, so that ledger and register move
 * together. Depreciation lines and sales remember the key of their entry, by which it is later
 * booked or taken back. Write handlers check first and write afterwards, under one write
 * transaction. installAssets must run before seedAssetsDemo, which also needs the demo's journals,
 * relations and groups.
 */
#include "Assets.h"

#include "Answers.h"
#include "Booking.h"
#include "Depreciation.h"
#include "DocumentEntry.h"
#include "Documents.h"
#include "JobInterface.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "AFS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "TFDJSONDataSets.h"
#include "TableJson.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <map>
#include <stdexcept>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

// The wildcard of the key and status arguments: depreciationLines and provisionalLines leave out
// their filter on it. It is taken from the shared constant, so that callers outside this code pass
// the same value.
constexpr int kAll = kEveryAsset;
// The parameter rows of the module that hold the suspense accounts.
constexpr int kPurchaseSuspenseRow = 3;
// seedRegister writes both rows with the literal numbers 3 and 4, so a change of these constants
// has to be made there too.
constexpr int kSalesSuspenseRow = 4;

// Run at each start by installAssets. IF NOT EXISTS leaves an existing table as it is, so a column
// added here does not reach a store that already has the table; that takes an ALTER, as
// kGroupColumns gets. The column order of afsh, afsd and afs_docs matters as well: splitInvestment
// copies their rows with INSERT ... SELECT without naming the target columns.
const char *const kSchema[] = {
    // A parameter row; the suspense-account rows hold the account number in oms.
    "CREATE TABLE IF NOT EXISTS afspm (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "par1 TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, nr))",
    // The entry that booked the sale of an investment, and the waiting sales lines it took.
    "CREATE TABLE IF NOT EXISTS afs_sales (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "e_bjnr INTEGER NOT NULL, e_dagb TEXT NOT NULL, e_volgnr INTEGER NOT NULL, PRIMARY KEY (dossierid, bjnr, volgnr))",
    // The analytic distribution of an investment: per account of a plan a percentage
    // ("P"), a fixed amount ("B") or the remaining balance ("S").
    "CREATE TABLE IF NOT EXISTS afs_anl (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "plankode TEXT NOT NULL, arek TEXT NOT NULL, soortbedrag TEXT NOT NULL, bedrag REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, bjnr, volgnr, plankode, arek))",
    // The business-assets table: capital goods whose deducted VAT stays open to revision,
    // with the purchase ("a_") and, once sold, the sale ("v_") documents.
    "CREATE TABLE IF NOT EXISTS bmt (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "datumaank REAL NOT NULL DEFAULT 0, datumherz REAL NOT NULL DEFAULT 0, afsbjnr INTEGER NOT NULL DEFAULT -999, "
    "afsvolgnr INTEGER NOT NULL DEFAULT -999, a_kl TEXT NOT NULL DEFAULT '', a_klnr TEXT NOT NULL DEFAULT '', "
    "a_bjnr INTEGER NOT NULL DEFAULT -1, a_soortdoc TEXT NOT NULL DEFAULT '', a_dagb TEXT NOT NULL DEFAULT '', "
    "a_volgnr INTEGER NOT NULL DEFAULT -1, a_docnr TEXT NOT NULL DEFAULT '', a_mvh REAL NOT NULL DEFAULT 0, "
    "a_btw REAL NOT NULL DEFAULT 0, a_btw59 REAL NOT NULL DEFAULT 0, a_btwr TEXT NOT NULL DEFAULT '', "
    "verkocht TEXT NOT NULL DEFAULT 'N', v_mvh REAL NOT NULL DEFAULT 0, v_btw REAL NOT NULL DEFAULT 0, "
    "v_btwr TEXT NOT NULL DEFAULT '', v_kl TEXT NOT NULL DEFAULT '', v_klnr TEXT NOT NULL DEFAULT '', "
    "v_comm TEXT NOT NULL DEFAULT '', v_bjnr INTEGER NOT NULL DEFAULT -1, v_soortdoc TEXT NOT NULL DEFAULT '', "
    "v_dagb TEXT NOT NULL DEFAULT '', v_volgnr INTEGER NOT NULL DEFAULT -1, v_docnr TEXT NOT NULL DEFAULT '', "
    "datumverk REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, volgnr))",
    // The investments an opening import made, which a later import may overwrite.
    "CREATE TABLE IF NOT EXISTS afs_opened (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "PRIMARY KEY (dossierid, bjnr, volgnr))",
    "CREATE TABLE IF NOT EXISTS afs_sale_lines (dossierid INTEGER NOT NULL, inv_bjnr INTEGER NOT NULL, "
    "inv_volgnr INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, "
    "volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL)",
    // One investment; dla is the date of its last depreciation line (0: none).
    "CREATE TABLE IF NOT EXISTS afsh (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "bjkode TEXT NOT NULL DEFAULT '', niv1 TEXT NOT NULL DEFAULT '', niv2 TEXT NOT NULL DEFAULT '', "
    "oms TEXT NOT NULL DEFAULT '', status INTEGER NOT NULL DEFAULT 0, datumaank REAL NOT NULL DEFAULT 0, "
    "datumstart REAL NOT NULL DEFAULT 0, datumeinde REAL NOT NULL DEFAULT 0, methode INTEGER NOT NULL DEFAULT 1, "
    "duurtijd INTEGER NOT NULL DEFAULT 0, bedrag REAL NOT NULL DEFAULT 0, restwaarde REAL NOT NULL DEFAULT 0, "
    "opafschrijven TEXT NOT NULL DEFAULT 'J', soortinv INTEGER NOT NULL DEFAULT 0, comm TEXT NOT NULL DEFAULT '', "
    "brs_inv TEXT NOT NULL DEFAULT '', brs_afs TEXT NOT NULL DEFAULT '', brs_kos TEXT NOT NULL DEFAULT '', "
    "brs_meer TEXT NOT NULL DEFAULT '', brs_min TEXT NOT NULL DEFAULT '', isinvaftrek1 TEXT NOT NULL DEFAULT 'N', "
    "invaftrek1 REAL NOT NULL DEFAULT 0, isinvaftrek2 TEXT NOT NULL DEFAULT 'N', invaftrek2 REAL NOT NULL DEFAULT 0, "
    "dla REAL NOT NULL DEFAULT 0, divv_soortdoc TEXT NOT NULL DEFAULT '', divv_dagb TEXT NOT NULL DEFAULT '', "
    "divv_docnr TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, bjnr, volgnr))",
    // A depreciation line: status -1 provisional, 0 definitive; div_ the entry that books it.
    "CREATE TABLE IF NOT EXISTS afsd (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "afsvolgnr INTEGER NOT NULL, datum REAL NOT NULL DEFAULT 0, saantal TEXT NOT NULL DEFAULT '', "
    "aantal REAL NOT NULL DEFAULT 0, bedrag REAL NOT NULL DEFAULT 0, perc REAL NOT NULL DEFAULT 0, "
    "status INTEGER NOT NULL DEFAULT -1, div_bjnr INTEGER NOT NULL DEFAULT 0, div_bjkode TEXT NOT NULL DEFAULT '', "
    "div_soortdoc TEXT NOT NULL DEFAULT '', div_dagb TEXT NOT NULL DEFAULT '', div_volgnr INTEGER NOT NULL DEFAULT 0, "
    "div_docnr TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, bjnr, volgnr, afsvolgnr))",
    // The purchase lines an investment was made from.
    "CREATE TABLE IF NOT EXISTS afs_docs (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "doc_bjnr INTEGER NOT NULL, doc_soortdoc TEXT NOT NULL, doc_dagb TEXT NOT NULL, doc_volgnr INTEGER NOT NULL, "
    "doc_lynnr INTEGER NOT NULL, doc_lynnr2 INTEGER NOT NULL, doc_docnr TEXT NOT NULL DEFAULT '', "
    "naam1 TEXT NOT NULL DEFAULT '')",
    // The grouping code given to a waiting line by a merge; others carry their own key.
    "CREATE TABLE IF NOT EXISTS afs_codes (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, "
    "brsafpcode TEXT NOT NULL, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))",
    // Lines on a suspense account that wait no more: processed, split, or the counter
    // line of a split or of the booking onto the investment account.
    "CREATE TABLE IF NOT EXISTS afs_used (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, "
    "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))",
};

// Columns this module needs on afsgroepen, a table it does not create itself. installAssets adds
// those that are absent. SQLite accepts a new NOT NULL column only with a default that is not
// null, so each definition carries one, and existing groups get that value.
const char *const kGroupColumns[][2] = {
    {"brs_inv", "TEXT NOT NULL DEFAULT ''"}, {"brs_afs", "TEXT NOT NULL DEFAULT ''"},
    {"brs_kos", "TEXT NOT NULL DEFAULT ''"}, {"brs_meer", "TEXT NOT NULL DEFAULT ''"},
    {"brs_min", "TEXT NOT NULL DEFAULT ''"}, {"methode", "INTEGER NOT NULL DEFAULT 1"},
    {"duurtijd", "INTEGER NOT NULL DEFAULT 5"}, {"bmtjaren", "INTEGER NOT NULL DEFAULT 5"},
};

// The five accounts a candidate has to bring: investment, depreciation, cost, gain and loss.
// candidateRefusal looks each of them up in the ledger of the booking year, and the first one
// absent is the one reported.
const QStringList kAccountFields = {QStringLiteral("brs_inv"), QStringLiteral("brs_afs"), QStringLiteral("brs_kos"),
                                    QStringLiteral("brs_meer"), QStringLiteral("brs_min")};

// ---- the dossier's years, journals and accounts ----

struct Year {
    // `nr` is what the other tables store as bjnr; `kode` is the code shown to the user. `van` and
    // `tot` both belong to the year: a booking on either day is accepted.
    int nr = 0;
    QString kode;
    QDate van, tot;
    bool closed = false;
};

// Gives nullopt when the dossier has no such year, so callers must test before they use it. The
// dates are stored as day numbers and converted here; a year is closed when its trimmed mark is
// exactly "J".
std::optional<Year> yearOf(QSqlDatabase db, int dossier, int nr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT kode, van, tot, afgesloten FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {dossier, nr}, "reading the fiscal year");
    if (!q.next())
        return std::nullopt;
    return Year{nr, q.value(0).toString().trimmed(), toQDate(q.value(1).toDouble()), toQDate(q.value(2).toDouble()),
                q.value(3).toString().trimmed() == QLatin1String("J")};
}

// Journals are kept per fiscal year, so the same code can pass in one year and fail in another.
// Callers pass the year the entry is booked in, not the year of the investment.
bool isDepreciationJournal(QSqlDatabase db, int dossier, int bjnr, const QString &dagb)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND dagb = ? AND "
                                          "soortdoc = 'D' AND dtype = 2"),
                           {dossier, bjnr, dagb.trimmed()}, "reading the journal");
    return q.next();
}

// The ledger is kept per fiscal year too, hence `bjnr`. An empty account counts as absent even if
// the ledger held a row with an empty number, so a group or investment with a blank account fails
// the checks built on this.
bool accountExists(QSqlDatabase db, int dossier, int bjnr, const QString &brs)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                           {dossier, bjnr, brs.trimmed()}, "reading the account");
    return !brs.trimmed().isEmpty() && q.next();
}

// An absent row and an empty account number both come back as an empty string. Callers read that
// as "not set up": waitingLines then finds nothing, and a sale with a price or a removal is
// refused.
QString parameterAccount(QSqlDatabase db, int dossier, int nr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT oms FROM afspm WHERE dossierid = ? AND nr = ?"), {dossier, nr},
                           "reading the fixed-asset parameters");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The number of decimals to which depreciation, sale and split amounts are rounded. A dossier
// without a EUR row gets 2.
int amountDecimals(QSqlDatabase db, int dossier)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT muntdec FROM dosmu WHERE dossierid = ? AND afk = 'EUR'"), {dossier},
                           "reading the currency");
    return q.next() ? q.value(0).toInt() : 2;
}

bool sameCents(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

// ---- entries ----

struct EntryLine {
    // Carries the same name as the booking routine's line type in the enclosing namespace, and
    // hides it within this unnamed one. Here one signed amount stands for both sides; bookEntry
    // names the other type in full and spreads the amount over its debit and credit.
    QString brs, oms;
    double amount = 0; // debit above 0, credit below
};

// What bookEntry hands back. `key` finds the header and lines again, to book, remove or reverse
// them; `doc` is the eight-digit document number that the register shows beside the journal.
struct Entry {
    DocKey key;
    QString doc;
};

// Books an entry in a journal as a new document does: the journal's next number and
// sequence number, provisional (status 1), one entry through the booking routine that
// every document passes, so the ledger and the checks see it as any other.
Entry bookEntry(QSqlDatabase db, int dossier, int bjnr, const QString &dagb, double datum, const QString &comm,
                const std::vector<EntryLine> &lines)
{
    Entry e;
    e.key = {bjnr, QStringLiteral("D"), dagb.trimmed(), 0};
    // Sequence number and document number run separately, both as the highest so far plus 1; an
    // empty journal starts at 1. A highest number of 41 gives the document "00000042". The numbers
    // stay free only while nobody else writes between this read and the booking, which is why
    // callers run inside a write transaction.
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1, COALESCE(MAX(CAST(doc AS INTEGER)), 0) + 1 "
                                             "FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'D' AND dagb = ?"),
                              {dossier, bjnr, e.key.dagb}, "numbering the entry");
    next.next();
    e.key.volgnr = next.value(0).toInt();
    e.doc = QString::number(next.value(1).toLongLong()).rightJustified(8, u'0');
    // Ends the read before bookDocument writes to the same table.
    next.finish();
    BookingDocument d;
    d.key = e.key;
    d.status = 1;
    d.doc = e.doc;
    d.bdatum = d.fdatum = d.vdatum = datum;
    d.comm = comm;
    for (const EntryLine &l : lines) {
        // An amount that rounds to 0 cents is not booked, and the lines after it move up one
        // place. bookSale filters its lines with nonZero beforehand, because it addresses a line
        // by its position afterwards.
        if (std::llround(l.amount * 100) == 0)
            continue;
        // The document total is the sum of the debit side. For 450 on the cost account and -450 on
        // the depreciation account the total is 450, the first line has debit 450 and credit 0,
        // the second debit 0 and credit 450.
        d.totaal += std::max(l.amount, 0.0);
        ksb::standin::EntryLine line;
        line.brs = l.brs.trimmed();
        line.oms = l.oms.left(40);
        line.db = std::max(l.amount, 0.0);
        line.cr = std::max(-l.amount, 0.0);
        d.lines.push_back(line);
    }
    // A refusal is thrown, not returned. By now the callers have passed their own checks, and some
    // have written rows already, so the whole action must stop and not leave a register without
    // its entry.
    const QString refused = bookDocument(db, dossier, d);
    if (!refused.isEmpty())
        throw std::runtime_error(refused.toStdString());
    return e;
}

// Deletes the entry without a trace, so it is meant for what is still provisional; takeBackEntry
// reverses a definitive entry instead. bookEntry numbers from the highest one left, so after the
// journal's last entry is removed its number is given out again.
void removeEntry(QSqlDatabase db, int dossier, const DocKey &k)
{
    runBound(db, QStringLiteral("DELETE FROM doc_lines WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
             "removing the entry's lines");
    runBound(db, QStringLiteral("DELETE FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
             "removing the entry");
}

// ---- waiting lines ----

struct LineKey {
    // The full address of one document line inside a dossier. The line needs both lynnr and
    // lynnr2, because the lines of one entry can share the first and differ in the second, as
    // processCandidate relies on.
    int bjnr = 0;
    QString soortdoc, dagb;
    int volgnr = 0, lynnr = 0, lynnr2 = 0;
    // The dossier comes first, then the parts in the order of the column lists of afs_used and
    // afs_codes. Statements bind this list as it is, so the order here and the order there have to
    // stay the same.
    QVariantList values(int dossier) const { return {dossier, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2}; }
    QString ownCode() const
    {
        return QStringLiteral("%1-%2-%3-%4-%5-%6").arg(bjnr).arg(soortdoc, dagb).arg(volgnr).arg(lynnr).arg(lynnr2);
    }
};

constexpr const char *kLineWhere = "dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ? AND lynnr = ? "
                                   "AND lynnr2 = ?";

// Lines with the same `code` form one candidate: they are counted, processed or sold together.
// `db` and `cr` keep the sides as booked, while amount() gives the figure that is positive for a
// normal line of the kind asked for.
struct WaitingLine {
    LineKey key;
    QString code, brs, oms, comm, doc, revisie, naam1, gem; // comm: the line's comment lines
    double bdatum = 0, db = 0, cr = 0;
    // The line's amount on the side of its kind: purchases debit, sales credit.
    double amount(bool sales) const { return sales ? cr - db : db - cr; }
};

// The booked lines on the suspense account of the kind ("A" purchases, "V" sales) that wait.
std::vector<WaitingLine> waitingLines(QSqlDatabase db, int dossier, bool sales)
{
    // Without a suspense account nothing can wait, so the answer is empty and not an error.
    const QString account = parameterAccount(db, dossier, sales ? kSalesSuspenseRow : kPurchaseSuspenseRow);
    std::vector<WaitingLine> out;
    if (account.isEmpty())
        return out;
    // A line waits when it stands on the account, its document has status 1 or higher and no
    // afs_used row names it. The document's kind is not part of the filter: the parts that
    // splitLine books in a depreciation journal wait just like the original purchase or sales
    // line. The outer joins keep lines without a relation or a merge code.
    QSqlQuery q = runBound(
        db,
        QStringLiteral(
            "SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, l.brs, l.oms, l.db, l.cr, h.doc, h.revisie, "
            "h.bdatum, COALESCE(a.naam1, ''), COALESCE(a.gem, ''), '', c.brsafpcode FROM doc_lines l "
            "JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
            "h.dagb = l.dagb AND h.volgnr = l.volgnr "
            "LEFT JOIN dosadr a ON a.dossierid = h.dossierid AND a.klnr = h.klnr AND a.kl = CASE h.soortdoc WHEN 'V' "
            "THEN 'K' ELSE 'L' END "
            "LEFT JOIN afs_codes c ON c.dossierid = l.dossierid AND c.bjnr = l.bjnr AND c.soortdoc = l.soortdoc AND "
            "c.dagb = l.dagb AND c.volgnr = l.volgnr AND c.lynnr = l.lynnr AND c.lynnr2 = l.lynnr2 "
            "WHERE l.dossierid = ? AND l.brs = ? AND h.status >= 1 AND NOT EXISTS (SELECT 1 FROM afs_used u WHERE "
            "u.dossierid = l.dossierid AND u.bjnr = l.bjnr AND u.soortdoc = l.soortdoc AND u.dagb = l.dagb AND "
            "u.volgnr = l.volgnr AND u.lynnr = l.lynnr AND u.lynnr2 = l.lynnr2) "
            "ORDER BY l.bjnr, h.bdatum, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2"),
        {dossier, account}, "reading the waiting lines");
    while (q.next()) {
        WaitingLine w;
        // Values are read by position, so a change of the SELECT list above has to be followed in
        // the indexes here.
        w.key = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toInt(),
                 q.value(5).toInt()};
        w.brs = q.value(6).toString();
        w.oms = q.value(7).toString();
        w.db = q.value(8).toDouble();
        w.cr = q.value(9).toDouble();
        w.doc = q.value(10).toString();
        w.revisie = q.value(11).toString();
        w.bdatum = q.value(12).toDouble();
        w.naam1 = q.value(13).toString();
        w.gem = q.value(14).toString();
        w.comm = q.value(15).toString();
        // Column 16 is null when no merge gave the line a code; it then stands for itself under
        // its own key.
        w.code = q.isNull(16) ? w.key.ownCode() : q.value(16).toString().trimmed();
        out.push_back(w);
    }
    return out;
}

// Counts codes, not lines: three lines merged under one code and one single line give 2, the
// number of investments or sales still to be handled.
int candidateCount(const std::vector<WaitingLine> &lines)
{
    QSet<QString> codes;
    for (const WaitingLine &w : lines)
        codes.insert(w.code);
    return int(codes.size());
}

// The line stays booked in the ledger; the mark merely stops it from waiting. OR IGNORE makes
// marking the same line twice harmless.
void markUsed(QSqlDatabase db, int dossier, const LineKey &k)
{
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO afs_used (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             k.values(dossier), "marking the line");
}

// Gives null when the line does not wait or no longer does. The pointer goes into the caller's
// vector, so that vector must outlive it and stay unchanged.
const WaitingLine *findWaiting(const std::vector<WaitingLine> &lines, const LineKey &k)
{
    for (const WaitingLine &w : lines)
        if (w.key.bjnr == k.bjnr && w.key.soortdoc == k.soortdoc && w.key.dagb == k.dagb && w.key.volgnr == k.volgnr &&
            w.key.lynnr == k.lynnr && w.key.lynnr2 == k.lynnr2)
            return &w;
    return nullptr;
}

// ---- investments ----

struct Investment {
    // The part of an afsh row that runs and actions need. Status 0 is in use, 1 written off and 2
    // sold. `bedrag` minus `restwaarde` is the base that can be depreciated. A start or end date
    // of 0 means that there is none.
    int bjnr = 0, volgnr = 0, status = 0, methode = 0, duurtijd = 0;
    QString oms, opafschrijven, brs_afs, brs_kos;
    double bedrag = 0, restwaarde = 0, datumstart = 0, datumeinde = 0;
};

// Sequence numbers restart in each fiscal year, so an investment is found by `bjnr` and `volgnr`
// together. `bjnr` is the year the investment was entered in, which need not be the year now open.
std::optional<Investment> investmentOf(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT status, methode, duurtijd, oms, opafschrijven, brs_afs, brs_kos, bedrag, "
                                          "restwaarde, datumstart, datumeinde FROM afsh WHERE dossierid = ? AND bjnr = ? AND "
                                          "volgnr = ?"),
                           {dossier, bjnr, volgnr}, "reading the investment");
    if (!q.next())
        return std::nullopt;
    Investment i;
    i.bjnr = bjnr;
    i.volgnr = volgnr;
    i.status = q.value(0).toInt();
    i.methode = q.value(1).toInt();
    i.duurtijd = q.value(2).toInt();
    i.oms = q.value(3).toString().trimmed();
    i.opafschrijven = q.value(4).toString().trimmed();
    i.brs_afs = q.value(5).toString().trimmed();
    i.brs_kos = q.value(6).toString().trimmed();
    i.bedrag = q.value(7).toDouble();
    i.restwaarde = q.value(8).toDouble();
    i.datumstart = q.value(9).toDouble();
    i.datumeinde = q.value(10).toDouble();
    return i;
}

// Adds up the lines of every status on purpose. Provisional lines count, so that a second run does
// not book the same amount again, and a cancelled line of 100 meets its cancellation line of -100,
// which leaves 0.
double depreciatedSoFar(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT COALESCE(SUM(bedrag), 0) FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                           {dossier, bjnr, volgnr}, "reading the depreciations");
    return q.next() ? q.value(0).toDouble() : 0;
}

// Gives 0 when there are no lines. Cancellation lines count with their own date, like any other
// line.
double lastLineDate(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT COALESCE(MAX(datum), 0) FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                           {dossier, bjnr, volgnr}, "reading the depreciations");
    return q.next() ? q.value(0).toDouble() : 0;
}

// `dla` repeats what afsd already says, so it must be refreshed after lines are added or deleted.
// It is worked out again and not just raised, so that removing the last line moves the date back,
// to 0 if none is left.
void refreshDla(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    runBound(db, QStringLiteral("UPDATE afsh SET dla = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {lastLineDate(db, dossier, bjnr, volgnr), dossier, bjnr, volgnr}, "storing the last depreciation date");
}

// Books one depreciation line of the investment: its entry in the journal (cost account
// against depreciation account) and the provisional line that names it.
void bookLine(QSqlDatabase db, int dossier, const Investment &inv, const Year &year, const QString &dagb, const QDate &datum,
              double amount, const QString &saantal, double aantal, const QString &comm)
{
    const double day = dateToDateTime(datum);
    // The cost account is debited and the depreciation account credited by the same amount, so the
    // entry balances. It is booked first, because the line stored below has to name its sequence
    // and document number.
    const Entry e = bookEntry(db, dossier, year.nr, dagb, day, comm,
                              {{inv.brs_kos, inv.oms, amount}, {inv.brs_afs, inv.oms, -amount}});
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(afsvolgnr), 0) + 1 FROM afsd WHERE dossierid = ? AND bjnr = ? "
                                             "AND volgnr = ?"),
                              {dossier, inv.bjnr, inv.volgnr}, "numbering the depreciation");
    next.next();
    // The share of the purchase amount, not of the depreciable base: 450 on an investment of 30000
    // gives 1.5. An amount of 0 would divide by zero, so it gets 0.
    const double perc = inv.bedrag != 0 ? RoundDec(amount / inv.bedrag * 100, 2) : 0;
    // The line starts provisional (-1). Its own key holds the year of the investment, whereas
    // div_bjnr holds the year of the entry; the two differ once an investment is depreciated in a
    // later year.
    runBound(db,
             QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, datum, saantal, aantal, bedrag, perc, "
                            "status, div_bjnr, div_bjkode, div_soortdoc, div_dagb, div_volgnr, div_docnr) VALUES (?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, -1, ?, ?, 'D', ?, ?, ?)"),
             {dossier, inv.bjnr, inv.volgnr, next.value(0).toInt(), day, saantal, aantal, amount, perc, year.nr, year.kode,
              e.key.dagb, e.key.volgnr, e.doc},
             "storing the depreciation");
    refreshDla(db, dossier, inv.bjnr, inv.volgnr);
}

// What an action does to an investment, for the closed-year rule of closedYearRefusal.
enum class InvestmentChange {
    BooksInOpenYear, // books in the open fiscal year and leaves the investment's rows of earlier years
    Rewrites,        // changes the investment's own rows: its base data, amounts, lines or its removal
};

// Why the investment may not be changed from the open fiscal year `openNr`: its own fiscal
// year is closed and either the action rewrites what that year closed with, or that year
// does not lie before the open one (an entry of the open year would come before it).
// Empty when it may.
QString closedYearRefusal(QSqlDatabase db, int dossier, const Investment &inv, int openNr, InvestmentChange change)
{
    // Take an investment of year 1, which is closed, while year 2 is open. A sale passes, since it
    // books in year 2 and leaves the rows of year 1 as they are; a change of the amount is
    // refused, since it would alter what year 1 closed with.
    const auto own = yearOf(db, dossier, inv.bjnr);
    const auto open = yearOf(db, dossier, openNr);
    // If either year is unknown the order of the two cannot be judged, so the change is refused.
    if (!own || !open)
        return QStringLiteral("FOUT : Het boekjaar van de investering bestaat niet");
    if (!own->closed)
        return {};
    if (change == InvestmentChange::Rewrites)
        return QStringLiteral("FOUT : Het boekjaar %1 van de investering is afgesloten, de investering kan niet meer "
                              "gewijzigd worden")
            .arg(own->kode);
    // Compares start dates and not numbers, so it holds whatever order the years were numbered in.
    // Equal dates are refused too: that is the case where the closed year is itself the one now
    // open in the session.
    if (own->van >= open->van)
        return QStringLiteral("FOUT : Het boekjaar %1 van de investering is afgesloten en ligt niet voor het open "
                              "boekjaar %2")
            .arg(own->kode, open->kode);
    return {};
}

// Why an entry of fiscal year `bjnr` may not be changed or taken back; empty when it may.
QString closedEntryRefusal(QSqlDatabase db, int dossier, int bjnr)
{
    // Only a year that exists and is closed gives a reason; an unknown year number gives none.
    const auto y = yearOf(db, dossier, bjnr);
    if (y && y->closed)
        return QStringLiteral("FOUT : De boeking ligt in het afgesloten boekjaar %1").arg(y->kode);
    return {};
}

// The run's checks of its date and journal: the date lies in the open fiscal year (which
// accepts bookings) and the journal is one of its depreciation journals.
bool runArguments(Call &c, const QDate &upTo, const QString &dagb, Year &year)
{
    // Asking for year 0 selects the year the session has open. The same call checks that a dossier
    // is open and that the user may write, so the handlers that start with this function need no
    // check of their own.
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return false;
    QSqlDatabase db = c.server.storage().db();
    const auto y = yearOf(db, c.session->dossierId, nr);
    // The first and the last day of the year are both accepted. An invalid date is refused before
    // it is compared.
    if (!y || !upTo.isValid() || upTo < y->van || upTo > y->tot)
        return refuseCall(c, QStringLiteral("FOUT : Datum valt buiten het boekjaar"));
    if (!isDepreciationJournal(db, c.session->dossierId, nr, dagb))
        return refuseCall(c, QStringLiteral("FOUT : %1 is geen afschrijvingsdagboek van het boekjaar").arg(dagb.trimmed()));
    // Filled on success only, so a caller must not use `year` after false.
    year = *y;
    return true;
}

QDate firstYearStart(QSqlDatabase db, int dossier)
{
    // MIN over no rows still returns one row, holding NULL. That is why the value is tested as
    // well as the row; a dossier without years gives an invalid date.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT MIN(van) FROM boekjaren WHERE dossierid = ?"), {dossier},
                           "reading the fiscal years");
    return q.next() && !q.isNull(0) ? toQDate(q.value(0).toDouble()) : QDate();
}

// ---- handlers: parameters, lists and counts ----

void setAndReadParameters(Call &c)
{
    // A record is answered in every case. Without an open dossier it goes out as it was made, and
    // IsSuccess is set to true only inside the branch. An unknown fiscal year leaves the year
    // fields alone but still gives the suspense accounts.
    auto par = ksb::datasnap::makeRecord<TAFSpar>();
    if (c.session && c.session->dossierId > 0) {
        QSqlDatabase db = c.server.storage().db();
        const int dossier = c.session->dossierId;
        if (const auto y = yearOf(db, dossier, c.session->fiscalYear)) {
            par->DefaultKSBbjnr = y->nr;
            par->DefaultKSBbj = y->kode;
            par->DefaultKSBvandatum = dateToDateTime(y->van);
            par->DefaultKSBtotdatum = dateToDateTime(y->tot);
        }
        par->BrsAankoop = parameterAccount(db, dossier, kPurchaseSuspenseRow);
        par->BrsVerkoop = parameterAccount(db, dossier, kSalesSuspenseRow);
        par->DBVersie = 1;
        par->IsSuccess = true;
    }
    c.setRecord(c.resultOrdinal(), *par);
}

void countNewPurchasesAndSales(Call &c)
{
    if (!needsDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    auto r = okResult();
    // The counts travel in the record's numeric fields: DPar1 for purchases, DPar2 for sales. Both
    // are numbers of candidates, so merging lines lowers them.
    r->DPar1 = candidateCount(waitingLines(db, c.session->dossierId, false));
    r->DPar2 = candidateCount(waitingLines(db, c.session->dossierId, true));
    answerResult(c, std::move(r));
}

// investmentRows names and types these columns by position, so both lists have to change together.
// niv1oms comes from the main group's row and niv2oms from the sub group's, each empty when that
// group is gone.
const char *const kListColumns =
    "h.bjnr, h.volgnr, h.bjkode, h.niv1, h.niv2, COALESCE(g1.oms, '') AS niv1oms, COALESCE(g2.oms, '') AS niv2oms, h.oms, "
    "h.datumaank, h.bedrag, h.restwaarde, h.opafschrijven, h.soortinv, h.brs_inv, h.brs_afs, h.brs_kos, h.brs_meer, "
    "h.brs_min, h.datumstart, h.datumeinde, h.methode, h.duurtijd, h.isinvaftrek1, h.isinvaftrek2, h.invaftrek1, "
    "h.invaftrek2, h.comm, h.status, h.dla, h.divv_soortdoc, h.divv_dagb, h.divv_docnr";

// One column of an answer: the name under which the client finds it, its type, and the width,
// which matters for text and is 0 for the other types used here.
struct Col {
    const char *name;
    FieldType type;
    int size;
};

// The rows of a run query as a table of these columns, in the query's column order. A day
// number of 0 in a date column is no date: its cell stays empty.
std::unique_ptr<TFDMemTable> rowsTable(QSqlQuery &q, std::initializer_list<Col> cols)
{
    auto t = std::make_unique<TFDMemTable>();
    for (const Col &col : cols)
        t->AddField(QLatin1String(col.name), col.type, col.size);
    t->Open();
    const int n = t->FieldCount();
    while (q.next()) {
        t->Append();
        // Cells are filled by position, so the query has to deliver its columns in the order of
        // `cols`; the names in the SELECT list play no part. A NULL leaves its cell empty.
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                continue;
            const FieldType type = t->Fields(i).DataType();
            if (type == FieldType::Date || type == FieldType::DateTime) {
                if (v.toDouble() != 0)
                    t->Fields(i).SetAsDateTime(v.toDouble());
            } else {
                t->Fields(i).SetAsVariant(v);
            }
        }
        t->Post();
    }
    t->First();
    return t;
}

std::unique_ptr<TFDMemTable> investmentRows(QSqlQuery &q)
{
    return rowsTable(q, {{"bjnr", FieldType::Integer, 0},        {"volgnr", FieldType::Integer, 0},
                         {"bjkode", FieldType::String, 4},       {"niv1", FieldType::String, 6},
                         {"niv2", FieldType::String, 6},         {"niv1oms", FieldType::String, 80},
                         {"niv2oms", FieldType::String, 80},     {"oms", FieldType::String, 80},
                         {"datumaank", FieldType::Date, 0},      {"bedrag", FieldType::Currency, 0},
                         {"restwaarde", FieldType::Currency, 0}, {"opafschrijven", FieldType::String, 1},
                         {"soortinv", FieldType::Integer, 0},    {"brs_inv", FieldType::String, 6},
                         {"brs_afs", FieldType::String, 6},      {"brs_kos", FieldType::String, 6},
                         {"brs_meer", FieldType::String, 6},     {"brs_min", FieldType::String, 6},
                         {"datumstart", FieldType::Date, 0},     {"datumeinde", FieldType::Date, 0},
                         {"methode", FieldType::Integer, 0},     {"duurtijd", FieldType::Integer, 0},
                         {"isinvaftrek1", FieldType::String, 1}, {"isinvaftrek2", FieldType::String, 1},
                         {"invaftrek1", FieldType::Float, 0},    {"invaftrek2", FieldType::Float, 0},
                         {"comm", FieldType::Blob, 0},           {"status", FieldType::Integer, 0},
                         {"dla", FieldType::Date, 0},            {"divv_soortdoc", FieldType::String, 1},
                         {"divv_dagb", FieldType::String, 6},    {"divv_docnr", FieldType::String, 9}});
}

// A row range of a list read: -1, -1 all rows, else rows pFrom to pTo counted from 1.
QString rowRange(int from, int to)
{
    // Rows 11 to 20 become " LIMIT 10 OFFSET 10". Any range that starts below 1 or ends before it
    // starts gives no clause, hence all rows; -1, -1 is simply one such range. The two numbers are
    // integers and go into the text, not into the bound values.
    if (from < 1 || to < from)
        return QString();
    return QStringLiteral(" LIMIT %1 OFFSET %2").arg(to - from + 1).arg(from - 1);
}

void getInvestments(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // The arguments arrive by position: the two group levels, the search text, the year's code,
    // the status filter, the sort order and the row range. investmentList explains what each value
    // does.
    InvestmentSelection s;
    s.niv1 = c.inString(0);
    s.niv2 = c.inString(1);
    s.sel = c.inString(2);
    s.bjkode = c.inString(3);
    s.status = c.inInt(4);
    s.sorted = c.inInt(5);
    s.from = c.inInt(6);
    s.to = c.inInt(7);
    QSqlQuery q = investmentList(db, dossier, s);
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("AFSH"), investmentRows(q));
    auto r = okResult();
    // These two figures are about the whole dossier, whatever was selected: DPar1 is the number of
    // provisional lines, DPar2 the day number of the latest line, 0 when there is none.
    QSqlQuery counts = runBound(db,
                                QStringLiteral("SELECT (SELECT COUNT(*) FROM afsd WHERE dossierid = ? AND status = -1), "
                                               "(SELECT COALESCE(MAX(datum), 0) FROM afsd WHERE dossierid = ?)"),
                                {dossier, dossier}, "counting the depreciations");
    if (counts.next()) {
        r->DPar1 = counts.value(0).toDouble();
        r->DPar2 = counts.value(1).toDouble();
    }
    c.setDataSets(c.resultOrdinal(), sets);
    c.setRecord(c.ordinalOf("pResult"), *r);
}

std::unique_ptr<TFDMemTable> purchaseDocuments(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    // afs_docs holds one row per purchase line, so a document with three lines taken into one
    // investment appears three times.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT doc_soortdoc, doc_dagb, doc_docnr, naam1 FROM afs_docs WHERE dossierid = ? "
                                          "AND bjnr = ? AND volgnr = ? ORDER BY doc_bjnr, doc_dagb, doc_volgnr, doc_lynnr"),
                           {dossier, bjnr, volgnr}, "reading the purchase documents");
    return rowsTable(q, {{"doc_soortdoc", FieldType::String, 1},
                         {"doc_dagb", FieldType::String, 6},
                         {"doc_docnr", FieldType::String, 9},
                         {"naam1", FieldType::String, 60}});
}

void getLines(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Arguments 0 and 1 name the investment, 2 the status, and 3 and 4 the row range. Arguments 5
    // and 6 say which datasets the caller wants: one that was not asked for is absent from the
    // container, not empty.
    const int bjnr = c.inInt(0), volgnr = c.inInt(1), status = c.inInt(2);
    ksb::datasnap::TFDJSONDataSets sets;
    if (c.inBool(5)) {
        QSqlQuery q = depreciationLines(db, dossier, bjnr, volgnr, status, c.inInt(3), c.inInt(4));
        // Seventeen columns in the order of the SELECT list of depreciationLines; rowsTable pairs
        // them by position.
        sets.Add(QStringLiteral("AFSD"), rowsTable(q, {{"bjnr", FieldType::Integer, 0},
                                                       {"volgnr", FieldType::Integer, 0},
                                                       {"afsvolgnr", FieldType::Integer, 0},
                                                       {"bjkode", FieldType::String, 4},
                                                       {"niv1", FieldType::String, 6},
                                                       {"niv2", FieldType::String, 6},
                                                       {"oms", FieldType::String, 80},
                                                       {"div_bjkode", FieldType::String, 4},
                                                       {"Datum", FieldType::Date, 0},
                                                       {"SAANTAL", FieldType::String, 1},
                                                       {"AANTAL", FieldType::Float, 0},
                                                       {"Bedrag", FieldType::Currency, 0},
                                                       {"Perc", FieldType::Float, 0},
                                                       {"DIV_SOORTDOC", FieldType::String, 1},
                                                       {"DIV_DAGB", FieldType::String, 6},
                                                       {"DIV_DOCNR", FieldType::String, 9},
                                                       {"STATUS", FieldType::Integer, 0}}));
    }
    if (c.inBool(6))
        sets.Add(QStringLiteral("AFSD2"), purchaseDocuments(db, dossier, bjnr, volgnr));
    c.setDataSets(c.resultOrdinal(), sets);
    c.setRecord(c.ordinalOf("pResult"), *okResult());
}

} // namespace

QSqlQuery investmentList(QSqlDatabase db, int dossier, const InvestmentSelection &s)
{
    const QString niv1 = s.niv1.trimmed(), niv2 = s.niv2.trimmed(), bjkode = s.bjkode.trimmed();
    QString sel = s.sel.trimmed();
    const int status = s.status, sorted = s.sorted;
    // Each filter adds its condition and its value in the same step, so that the question marks
    // and the bound list stay in line.
    QString where = QStringLiteral("h.dossierid = ?");
    QVariantList values = {dossier};
    // An empty text and "*" both mean any group; the same holds for the sub group and the year's
    // code below.
    if (!niv1.isEmpty() && niv1 != QLatin1String("*")) {
        where += QStringLiteral(" AND h.niv1 = ?");
        values << niv1;
    }
    if (!niv2.isEmpty() && niv2 != QLatin1String("*")) {
        where += QStringLiteral(" AND h.niv2 = ?");
        values << niv2;
    }
    if (!bjkode.isEmpty() && bjkode != QLatin1String("*")) {
        where += QStringLiteral(" AND h.bjkode = ?");
        values << bjkode;
    }
    // The search text is a pattern on the description ("%" any text, "_" one character),
    // a bound value like every other.
    if (!sel.isEmpty() && sel != QLatin1String("%")) {
        // A plain word is searched anywhere in the description: "van" becomes "%van%". A text that
        // has a wildcard already is used as given, so "van%" finds only descriptions that begin
        // with it.
        if (!sel.contains(u'%') && !sel.contains(u'_'))
            sel = QLatin1Char('%') + sel + QLatin1Char('%');
        where += QStringLiteral(" AND h.oms LIKE ?");
        values << sel;
    }
    // 1 is in use, 2 in use and being depreciated, 3 written off, 4 the sold ones (2) together
    // with status 3. Any other number filters nothing.
    switch (status) {
    case 1: where += QStringLiteral(" AND h.status = 0"); break;
    case 2: where += QStringLiteral(" AND h.status = 0 AND h.opafschrijven = 'J'"); break;
    case 3: where += QStringLiteral(" AND h.status = 1"); break;
    case 4: where += QStringLiteral(" AND h.status IN (2, 3)"); break;
    default: break;
    }
    // Each order contains both bjnr and volgnr, which are unique together. Rows with the same
    // description therefore keep a fixed place, and consecutive row ranges neither repeat nor miss
    // one.
    const QString order = sorted == 1   ? QStringLiteral("h.niv1, h.niv2, h.oms, h.bjnr, h.volgnr")
                          : sorted == 2 ? QStringLiteral("h.oms, h.bjnr, h.volgnr")
                                        : QStringLiteral("h.bjnr, h.oms, h.volgnr");
    // The code 'xxxxxx' as niv2 marks the row of a main group itself, so g1 supplies the main
    // group's description and g2 the sub group's. Outer joins keep an investment in the list when
    // its group no longer exists.
    return runBound(db,
                           QStringLiteral("SELECT %1 FROM afsh h LEFT JOIN afsgroepen g1 ON g1.dossierid = h.dossierid AND "
                                          "g1.niv1 = h.niv1 AND g1.niv2 = 'xxxxxx' LEFT JOIN afsgroepen g2 ON "
                                          "g2.dossierid = h.dossierid AND g2.niv1 = h.niv1 AND g2.niv2 = h.niv2 WHERE %2 "
                                          "ORDER BY %3%4")
                               .arg(QLatin1String(kListColumns), where, order, rowRange(s.from, s.to)),
                           values, "reading the investments");
}

QSqlQuery depreciationLines(QSqlDatabase db, int dossier, int bjnr, int volgnr, int status, int from, int to)
{
    QString where = QStringLiteral("d.dossierid = ?");
    QVariantList values = {dossier};
    // The key filter is dropped only when both parts are the wildcard. With one real number both
    // parts are compared, and the wildcard then matches as an ordinary value.
    if (bjnr != kAll || volgnr != kAll) {
        where += QStringLiteral(" AND d.bjnr = ? AND d.volgnr = ?");
        values << bjnr << volgnr;
    }
    if (status != kAll) {
        where += QStringLiteral(" AND d.status = ?");
        values << status;
    }
    return runBound(db, QStringLiteral("SELECT d.bjnr, d.volgnr, d.afsvolgnr, h.bjkode, h.niv1, h.niv2, h.oms, "
                                              "d.div_bjkode, d.datum, d.saantal, d.aantal, d.bedrag, d.perc, d.div_soortdoc, "
                                              "d.div_dagb, d.div_docnr, d.status FROM afsd d JOIN afsh h ON h.dossierid = "
                                              "d.dossierid AND h.bjnr = d.bjnr AND h.volgnr = d.volgnr WHERE %1 ORDER BY "
                                              "d.datum, d.bjnr, d.volgnr, d.afsvolgnr%2")
                                   .arg(where, rowRange(from, to)),
                               values, "reading the depreciations");
}

namespace {

// ---- handlers: depreciation runs ----

DepreciationPlan planOf(QSqlDatabase db, int dossier, const Investment &inv)
{
    // Stored dates of 0 become invalid dates, so the calculation can tell "no date" from a real
    // one. yearStart is the start of the dossier's first fiscal year, not of the year now open.
    DepreciationPlan p;
    p.methode = inv.methode;
    p.bedrag = inv.bedrag;
    p.restwaarde = inv.restwaarde;
    p.start = inv.datumstart > 0 ? toQDate(inv.datumstart) : QDate();
    p.einde = inv.datumeinde > 0 ? toQDate(inv.datumeinde) : QDate();
    p.duurtijd = inv.duurtijd;
    p.yearStart = firstYearStart(db, dossier);
    return p;
}

// Every active investment that is depreciated by a batch method and started by the date
// gets one line: what it should have been depreciated by then, rounded, minus its lines
// so far, when that is above 0. Own-method investments are counted in DPar1.
std::unique_ptr<TResult> runDepreciation(QSqlDatabase db, int dossier, const Year &year, const QString &dagb,
                                         const QDate &upTo, const QString &comm)
{
    const int decimals = amountDecimals(db, dossier);
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT bjnr, volgnr FROM afsh WHERE dossierid = ? AND status = 0 AND "
                                          "opafschrijven = 'J' ORDER BY bjnr, volgnr"),
                           {dossier}, "reading the investments");
    // The keys are collected first and the query is finished with before the loop starts, since
    // the loop reads and writes afsd and afsh itself.
    std::vector<std::pair<int, int>> keys;
    while (q.next())
        keys.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    auto r = okResult();
    QStringList skipped;
    for (const auto &[bjnr, volgnr] : keys) {
        const auto inv = investmentOf(db, dossier, bjnr, volgnr);
        if (!inv)
            continue;
        // Method 4 has amounts entered by hand through depreciateByHand. Such investments are
        // counted in the answer, so that the user knows they still need attention, and are
        // otherwise passed over.
        if (inv->methode == 4) {
            ++r->DPar1;
            continue;
        }
        // No start date, or one after the run's date: there is nothing to depreciate yet. A start
        // on the run's date itself is taken along.
        if (inv->datumstart <= 0 || toQDate(inv->datumstart) > upTo)
            continue;
        const DepreciationFigure f = depreciatedUpTo(planOf(db, dossier, *inv), upTo);
        // An investment whose figure cannot be worked out is named in the message with the reason,
        // and the run goes on with the next one. The call as a whole still counts as a success.
        if (!f.ok()) {
            skipped << QStringLiteral("%1 : %2").arg(inv->oms, f.error);
            continue;
        }
        // The line is the difference between the total due by the date and what was booked before,
        // so a skipped month is caught up and rounding differences do not pile up. With 1350.004
        // due and 900 booked: 1350.00 - 900 = 450.00. A second run on the same date finds 0 and
        // books nothing, and a negative difference is left alone.
        const double amount = RoundDec(RoundDec(f.total, decimals) - depreciatedSoFar(db, dossier, bjnr, volgnr), decimals);
        if (amount <= 0)
            continue;
        // The period of the line starts on the day after the previous line, or on the start date
        // for the first line.
        const double last = lastLineDate(db, dossier, bjnr, volgnr);
        const QDate from = last > 0 ? toQDate(last).addDays(1) : toQDate(inv->datumstart);
        const bool perDay = inv->methode == 0 || inv->methode == 2;
        // After a line of 31 March a run to 30 June counts from 1 April: 91 days for the methods
        // per day, or (6 - 4) + 1 = 3 months for the others. The count is stored for information;
        // the amount above does not depend on it.
        const double count = perDay ? double(from.daysTo(upTo) + 1)
                                    : double(std::max(0, (upTo.year() - from.year()) * 12 + upTo.month() - from.month() + 1));
        bookLine(db, dossier, *inv, year, dagb, upTo, amount, perDay ? QStringLiteral("D") : QStringLiteral("M"), count, comm);
        ++r->xGood;
    }
    if (!skipped.isEmpty())
        r->ExtMss = QStringLiteral("Niet afgeschreven :\r") + skipped.join(u'\r');
    return r;
}

void depreciate(Call &c)
{
    // The arguments are the date, the journal and the comment of the entries. The date has to be
    // read first, as runArguments checks it against the open year.
    const QDate upTo = toQDate(c.inDouble(0));
    const QString dagb = c.inString(1).trimmed();
    Year year;
    if (!runArguments(c, upTo, dagb, year))
        return;
    answerResult(c, runDepreciation(c.server.storage().db(), c.session->dossierId, year, dagb, upTo, c.inString(2)));
}

// One own-method line of an investment; the lines may not pass its depreciable base.
void depreciateByHand(Call &c)
{
    const QDate upTo = toQDate(c.inDouble(2));
    const double amount = c.inDouble(3);
    const QString dagb = c.inString(4).trimmed();
    Year year;
    if (!runArguments(c, upTo, dagb, year))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto inv = investmentOf(db, dossier, c.inInt(0), c.inInt(1));
    if (!inv)
        return (void)refuseCall(c, QStringLiteral("FOUT : Investering niet gevonden"));
    // The line is booked in the open year, so an investment of an earlier, closed year can still
    // be depreciated.
    if (const QString refused = closedYearRefusal(db, dossier, *inv, year.nr, InvestmentChange::BooksInOpenYear);
        !refused.isEmpty())
        return (void)refuseCall(c, refused);
    if (inv->status != 0 || inv->opafschrijven != QLatin1String("J") || inv->methode != 4)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een actieve investering met Eigen Methode"));
    const int decimals = amountDecimals(db, dossier);
    const double rounded = RoundDec(amount, decimals);
    // Written as "not above 0", so that an amount that is no number at all is refused as well.
    if (!(rounded > 0))
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen bedrag ingegeven"));
    // What is left of the base, with provisional lines already taken off. An investment of 1200
    // without residual value and 1000 depreciated leaves 200; an amount of 200 passes and 200.01
    // is refused.
    const double room = RoundDec(inv->bedrag - inv->restwaarde - depreciatedSoFar(db, dossier, inv->bjnr, inv->volgnr), decimals);
    if (rounded > room)
        return (void)refuseCall(c, QStringLiteral("FOUT : Het bedrag is groter dan wat nog af te schrijven is (%1)")
                                       .arg(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), room)));
    // "X" sets these lines apart from those of a run, which carry "D" or "M". The count is at
    // least 1, also when the caller sends 0.
    bookLine(db, dossier, *inv, year, dagb, upTo, rounded, QStringLiteral("X"), std::max(1, c.inInt(5)), c.inString(6));
    answerResult(c, okResult());
}

// A depreciation line by its own key, together with the journal entry that books it. Both are
// needed, because booking or cancelling has to change the two together.
struct LineRef {
    int bjnr, volgnr, afsvolgnr;
    DocKey entry;
};

// The provisional lines named by the keys (-999 three times: all of the dossier).
std::vector<LineRef> provisionalLines(QSqlDatabase db, int dossier, int bjnr, int volgnr, int afsvolgnr)
{
    // The whole dossier is meant only when all three parts are the wildcard; otherwise exactly one
    // line is looked up. Nothing is refused here: an unknown or definitive line just gives an
    // empty list.
    const bool all = bjnr == kAll && volgnr == kAll && afsvolgnr == kAll;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT bjnr, volgnr, afsvolgnr, div_bjnr, div_dagb, div_volgnr FROM afsd WHERE "
                                          "dossierid = ? AND status = -1%1 ORDER BY bjnr, volgnr, afsvolgnr")
                               .arg(all ? QString() : QStringLiteral(" AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?")),
                           all ? QVariantList{dossier} : QVariantList{dossier, bjnr, volgnr, afsvolgnr},
                           "reading the provisional depreciations");
    std::vector<LineRef> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                       {q.value(3).toInt(), QStringLiteral("D"), q.value(4).toString(), q.value(5).toInt()}});
    return out;
}

std::unique_ptr<TResult> bookLines(QSqlDatabase db, int dossier, const std::vector<LineRef> &lines)
{
    auto r = okResult();
    QStringList reasons;
    for (const LineRef &l : lines) {
        // The selection names exactly one document, so the ordinary booking routine handles the
        // entry of this line and no other.
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        sel->QRYnr = 3;
        sel->Bjnr = l.entry.bjnr;
        sel->SoortDoc = l.entry.soortdoc;
        sel->Dagb = l.entry.dagb;
        sel->Volgnr = l.entry.volgnr;
        const auto booked = bookDocuments(db, dossier, *sel);
        // The line turns definitive only after its entry has been booked. When booking fails the
        // line stays at -1, so it can be tried again or cancelled.
        if (!booked->IsSuccess) {
            ++r->xErr;
            reasons << booked->ExtMss;
            continue;
        }
        runBound(db, QStringLiteral("UPDATE afsd SET status = 0 WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                 {dossier, l.bjnr, l.volgnr, l.afsvolgnr}, "booking the depreciation");
        ++r->xGood;
    }
    // One failure makes the answer a failure, but nothing here takes back the lines that did
    // succeed. xGood and xErr together tell how the list was divided.
    if (r->xErr > 0) {
        r->IsSuccess = false;
        r->ExtMss = reasons.join(u'\r');
    }
    return r;
}

// The provisional lines the call names, none of them in a closed year; nullopt once the
// call is refused with the reason.
std::optional<std::vector<LineRef>> changeableProvisionalLines(Call &c)
{
    // An empty optional means that the call has already been answered, so the caller just returns.
    // A list that is handed back has at least one line.
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return std::nullopt;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    auto lines = provisionalLines(db, dossier, c.inInt(0), c.inInt(1), c.inInt(2));
    if (lines.empty()) {
        refuseCall(c, QStringLiteral("FOUT : Geen voorlopig geboekte afschrijving gevonden"));
        return std::nullopt;
    }
    // All lines are tested before the caller changes the first one, so one entry in a closed year
    // stops the whole request and not half of it.
    for (const LineRef &l : lines)
        if (const QString refused = closedEntryRefusal(db, dossier, l.entry.bjnr); !refused.isEmpty()) {
            refuseCall(c, refused);
            return std::nullopt;
        }
    return lines;
}

void bookDefinitively(Call &c)
{
    const auto lines = changeableProvisionalLines(c);
    if (!lines)
        return;
    answerResult(c, bookLines(c.server.storage().db(), c.session->dossierId, *lines));
}

void cancelProvisional(Call &c)
{
    const auto lines = changeableProvisionalLines(c);
    if (!lines)
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    auto r = okResult();
    // Entry and line go together: a line without its entry would count as depreciation that the
    // ledger does not have. The last date is worked out again each time, since the removed line
    // may have carried it.
    for (const LineRef &l : *lines) {
        removeEntry(db, dossier, l.entry);
        runBound(db, QStringLiteral("DELETE FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                 {dossier, l.bjnr, l.volgnr, l.afsvolgnr}, "removing the depreciation");
        refreshDla(db, dossier, l.bjnr, l.volgnr);
        ++r->xGood;
    }
    answerResult(c, std::move(r));
}

// ---- handlers: actions on one investment ----

// The investment named by the first two arguments, for a write: the open year accepts
// bookings, the user may write and the investment's own year allows the change.
// Answers the refusal otherwise.
std::optional<Investment> writableInvestment(Call &c, InvestmentChange change)
{
    // Asks for the open year, so `nr` is both the year that accepts bookings and the year against
    // which the investment's own year is judged.
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return std::nullopt;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Arguments 0 and 1 are the year and the sequence number of the investment in each call that
    // comes through here; the meaning of the later arguments is up to the handler.
    auto inv = investmentOf(db, dossier, c.inInt(0), c.inInt(1));
    if (!inv) {
        refuseCall(c, QStringLiteral("FOUT : Investering niet gevonden"));
        return std::nullopt;
    }
    if (const QString refused = closedYearRefusal(db, dossier, *inv, nr, change); !refused.isEmpty()) {
        refuseCall(c, refused);
        return std::nullopt;
    }
    return inv;
}

void setInService(Call &c)
{
    const auto inv = writableInvestment(c, InvestmentChange::BooksInOpenYear);
    if (!inv)
        return;
    // "J" puts the investment in use for depreciation and "X" takes it out. Runs select "J" alone,
    // so "X" halts depreciation without touching the lines booked so far. The state "N" can be set
    // through updateInvestment, not here.
    const QString state = c.inString(2).trimmed().toUpper();
    if (state != QLatin1String("X") && state != QLatin1String("J"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige toestand \"%1\"").arg(state));
    runBound(c, QStringLiteral("UPDATE afsh SET opafschrijven = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {state, c.session->dossierId, inv->bjnr, inv->volgnr}, "storing the investment");
    answerResult(c, okResult());
}

void updatePurchaseDate(Call &c)
{
    const auto inv = writableInvestment(c, InvestmentChange::Rewrites);
    if (!inv)
        return;
    // The whole part of the value is the day and the fraction a time of day, which is cut off. A
    // day of 0 stands for "no date" in the table, so it cannot be given as a purchase date.
    const double day = std::floor(c.inDouble(2));
    if (!toQDate(day).isValid() || day <= 0)
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige datum"));
    runBound(c, QStringLiteral("UPDATE afsh SET datumaank = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {day, c.session->dossierId, inv->bjnr, inv->volgnr}, "storing the investment");
    answerResult(c, okResult());
}

bool groupExists(QSqlDatabase db, int dossier, const QString &niv1, const QString &niv2)
{
    // The row of a main group does not count, because an investment belongs to a sub group. The
    // code 'xxxxxx' itself is therefore refused as a sub group.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM afsgroepen WHERE dossierid = ? AND niv1 = ? AND niv2 = ? AND "
                                          "niv2 <> 'xxxxxx'"),
                           {dossier, niv1.trimmed(), niv2.trimmed()}, "reading the group");
    return q.next();
}

QString jn(const QString &v, const QString &fallback = QStringLiteral("N"))
{
    // Brings a flag to "J" or "N": "j " becomes "J", while an empty or unknown text becomes the
    // fallback.
    const QString t = v.trimmed().toUpper();
    return t == QLatin1String("J") || t == QLatin1String("N") ? t : fallback;
}

// Kind 1 (an investment without depreciation lines) stores every base field; kind 2 only
// description, purchase date, depreciation state, kind, comment and investment deduction.
void updateInvestment(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    const int kind = c.inInt(0);
    auto record = c.inRecord(1);
    // The cast gives null both when no record came and when it is of another kind; the two are
    // refused alike.
    const auto *a = dynamic_cast<const TAFSh *>(record.get());
    if (!a)
        return (void)refuseCall(c, QStringLiteral("Geen investering ontvangen."));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto inv = investmentOf(db, dossier, a->Bjnr, a->Volgnr);
    if (!inv)
        return (void)refuseCall(c, QStringLiteral("FOUT : Investering niet gevonden"));
    // Counted as rewriting, also for kind 2: description, date and deductions are part of what a
    // closed year holds.
    if (const QString refused = closedYearRefusal(db, dossier, *inv, nr, InvestmentChange::Rewrites); !refused.isEmpty())
        return (void)refuseCall(c, refused);
    const QString state = a->OpAfschrijven.trimmed().toUpper();
    if (state != QLatin1String("J") && state != QLatin1String("N") && state != QLatin1String("X"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige toestand \"%1\"").arg(state));
    if (a->Oms.trimmed().isEmpty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen Omschrijving ingegeven"));
    // The values follow the question marks of the statement: these nine first, then those of kind
    // 1, and the key last. A field added to the text needs its value at the same place in this
    // list.
    QVariantList values = {a->Oms.trimmed().left(80), std::floor(a->DatumAank), state, a->SoortInv, notNull(a->Comm),
                           jn(a->IsInvAftrek1), a->InvAftrek1, jn(a->IsInvAftrek2), a->InvAftrek2};
    QString sql = QStringLiteral("UPDATE afsh SET oms = ?, datumaank = ?, opafschrijven = ?, soortinv = ?, comm = ?, "
                                 "isinvaftrek1 = ?, invaftrek1 = ?, isinvaftrek2 = ?, invaftrek2 = ?");
    if (kind == 1) {
        // Both tests are needed. A cancelled line and its cancellation add up to 0, yet they leave
        // a last date, and such an investment does have a history that a new amount or method
        // would contradict.
        if (depreciatedSoFar(db, dossier, inv->bjnr, inv->volgnr) != 0 ||
            lastLineDate(db, dossier, inv->bjnr, inv->volgnr) != 0)
            return (void)refuseCall(c, QStringLiteral("FOUT : De investering heeft al afschrijvingen"));
        if (!groupExists(db, dossier, a->Niv1, a->Niv2))
            return (void)refuseCall(c, QStringLiteral("FOUT : Groep %1/%2 bestaat niet").arg(a->Niv1.trimmed(), a->Niv2.trimmed()));
        const QStringList accounts = {a->Brs_Inv, a->Brs_Afs, a->Brs_Kos, a->Brs_Meer, a->Brs_Min};
        // The accounts are looked up in the open year, where the next entries will be booked, and
        // not in the year of the investment.
        for (const QString &brs : accounts)
            if (!accountExists(db, dossier, nr, brs))
                return (void)refuseCall(c, QStringLiteral("FOUT : Grootboekrekening %1 bestaat niet in Grootboek").arg(brs.trimmed()));
        if (a->Methode < 0 || a->Methode > 4 || a->Bedrag == 0)
            return (void)refuseCall(c, QStringLiteral("FOUT : Methode of bedrag ongeldig"));
        sql += QStringLiteral(", niv1 = ?, niv2 = ?, bedrag = ?, restwaarde = ?, methode = ?, datumstart = ?, datumeinde = ?, "
                              "duurtijd = ?, brs_inv = ?, brs_afs = ?, brs_kos = ?, brs_meer = ?, brs_min = ?");
        values << a->Niv1.trimmed() << a->Niv2.trimmed() << a->Bedrag << a->RestWaarde << a->Methode
               << std::floor(a->DatumStart) << std::floor(a->DatumEinde) << a->Duurtijd;
        for (const QString &brs : accounts)
            values << brs.trimmed();
    } else if (kind != 2) {
        // Any other kind is refused before the statement is run, so nothing is stored.
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige soort wijziging"));
    }
    values << dossier << inv->bjnr << inv->volgnr;
    runBound(db, sql + QStringLiteral(" WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"), values, "storing the investment");
    answerResult(c, okResult());
}

// The register's check: the groups and accounts of every investment still depreciated
// exist, and no investment is depreciated beyond its base.
void checkRegister(Call &c)
{
    if (!needsDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // The accounts are checked against the ledger of the year the session has open. This check
    // only reads, so it asks for a dossier and not for a user's level.
    const int year = c.session->fiscalYear;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT bjnr, volgnr, oms, niv1, niv2, brs_inv, brs_afs, brs_kos, brs_meer, brs_min, "
                                          "bedrag - restwaarde FROM afsh WHERE dossierid = ? AND status IN (0, 1) AND "
                                          "opafschrijven = 'J' ORDER BY bjnr, volgnr"),
                           {dossier}, "checking the register");
    QStringList errors;
    int count = 0;
    while (q.next()) {
        ++count;
        const QString oms = q.value(2).toString().trimmed();
        if (!groupExists(db, dossier, q.value(3).toString(), q.value(4).toString()))
            errors << QStringLiteral("%1 : groep bestaat niet").arg(oms);
        // Columns 5 to 9 of the query are the five accounts, from brs_inv to brs_min. One
        // investment can add several messages, as the check goes on to the end.
        for (int i = 5; i <= 9; ++i)
            if (!accountExists(db, dossier, year, q.value(i).toString()))
                errors << QStringLiteral("%1 : rekening %2 bestaat niet").arg(oms, q.value(i).toString().trimmed());
        // Half a cent of tolerance keeps differences in the sum of doubles from being reported:
        // 900.0000001 on a base of 900 passes, 900.01 does not.
        if (depreciatedSoFar(db, dossier, q.value(0).toInt(), q.value(1).toInt()) > q.value(10).toDouble() + 0.005)
            errors << QStringLiteral("%1 : meer afgeschreven dan de afschrijfbare waarde").arg(oms);
    }
    // The text is filled in either case: the number of investments checked on success, otherwise
    // one finding per line.
    auto r = resultOf(errors.isEmpty(), errors.isEmpty() ? QStringLiteral("%1 investeringen gecontroleerd, geen fouten.").arg(count)
                                                         : errors.join(u'\r'));
    answerResult(c, std::move(r));
}

// ---- handlers: new purchases and sales ----

void getNewPurchasesOrSales(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // "V" asks for sales; any other text gives the purchases.
    const bool sales = c.inString(0).trimmed().toUpper() == QLatin1String("V");
    auto t = std::make_unique<TFDMemTable>();
    const struct {
        const char *name;
        FieldType type;
        int size;
    } cols[] = {{"brsafpcode", FieldType::String, 35}, {"bjnr", FieldType::Integer, 0},    {"soortdoc", FieldType::String, 1},
                {"dagb", FieldType::String, 6},        {"volgnr", FieldType::Integer, 0},  {"lynnr", FieldType::Integer, 0},
                {"lynnr2", FieldType::Integer, 0},     {"volgnr2", FieldType::Integer, 0}, {"doc", FieldType::String, 8},
                {"revisie", FieldType::String, 2},     {"bdatum", FieldType::Date, 0},     {"dbbasis", FieldType::Currency, 0},
                {"crbasis", FieldType::Currency, 0},   {"naam1", FieldType::String, 60},   {"gem", FieldType::String, 40},
                {"commd2", FieldType::Blob, 0},        {"brs", FieldType::String, 6},      {"oms", FieldType::String, 40}};
    for (const auto &col : cols)
        t->AddField(QLatin1String(col.name), col.type, col.size);
    t->Open();
    // The list is worked out anew from the booked lines at each call, so a line that was processed
    // meanwhile is gone from the next answer.
    for (const WaitingLine &w : waitingLines(c.server.storage().db(), c.session->dossierId, sales)) {
        t->Append();
        const auto set = [&t](const char *f, const QVariant &v) { t->FieldByName(QLatin1String(f)).SetAsVariant(v); };
        set("brsafpcode", w.code);
        set("bjnr", w.key.bjnr);
        set("soortdoc", w.key.soortdoc);
        set("dagb", w.key.dagb);
        set("volgnr", w.key.volgnr);
        set("lynnr", w.key.lynnr);
        set("lynnr2", w.key.lynnr2);
        set("volgnr2", 0);
        set("doc", w.doc);
        set("revisie", w.revisie);
        t->FieldByName(QStringLiteral("bdatum")).SetAsDateTime(w.bdatum);
        set("dbbasis", w.db);
        set("crbasis", w.cr);
        set("naam1", w.naam1);
        set("gem", w.gem);
        // The comment goes out as UTF-8 bytes, because the column is a blob. A line without
        // comment lines shows its own description there.
        t->FieldByName(QStringLiteral("commd2")).SetAsBytes((w.comm.trimmed().isEmpty() ? w.oms : w.comm).toUtf8());
        set("brs", w.brs);
        set("oms", w.oms);
        t->Post();
    }
    t->First();
    answerDataSet(c, QStringLiteral("QRY"), std::move(t));
}

LineKey lineKeyOf(const TFDMemTable &t)
{
    // Reads the current row of the list the client sent back, whose key columns carry the prefix
    // "doc_". The texts are trimmed, as findWaiting compares them exactly.
    const auto f = [&t](const char *name) -> const ksb::memtable::TField & { return t.FieldByName(QLatin1String(name)); };
    return {f("doc_bjnr").AsInteger(), f("doc_soortdoc").AsString().trimmed(), f("doc_dagb").AsString().trimmed(),
            f("doc_volgnr").AsInteger(), f("doc_lynnr").AsInteger(), f("doc_lynnr2").AsInteger()};
}

bool loadStream(Call &c, int ordinal, TFDMemTable &t)
{
    // A stream that cannot be read becomes a refusal and no exception. False means that the call
    // is already answered, so the handler returns at once.
    try {
        t.LoadFromBytes(c.inBytes(ordinal));
        return true;
    } catch (const std::exception &) {
        return refuseCall(c, QStringLiteral("FOUT : De lijst kon niet worden gelezen"));
    }
}

// Gives the listed waiting lines (all on the same suspense account) one grouping code.
void mergeLines(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    TFDMemTable t;
    if (!loadStream(c, 0, t))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Purchases are tried first, then sales. The first kind in which a listed line is found
    // decides the outcome, so a list that mixes the two kinds fails on the count below.
    for (bool sales : {false, true}) {
        const auto waiting = waitingLines(db, dossier, sales);
        std::vector<const WaitingLine *> found;
        for (t.First(); !t.Eof(); t.Next())
            if (const WaitingLine *w = findWaiting(waiting, lineKeyOf(t)))
                found.push_back(w);
        if (found.empty())
            continue;
        // Some listed lines were not found: they were processed by someone else, or they belong to
        // the other kind. Merging just the rest would give a group the user did not choose.
        if (int(found.size()) != t.RecordCount())
            return (void)refuseCall(c, QStringLiteral("FOUT : Niet alle lijnen wachten nog op verwerking"));
        if (found.size() < 2)
            return (void)refuseCall(c, QStringLiteral("FOUT : Kies minstens twee bedragen"));
        // The first line's code is used for the whole group. If that line was merged before, the
        // others join its group; a line that had another code is moved, because the row is
        // replaced.
        const QString code = found.front()->code;
        for (const WaitingLine *w : found)
            runBound(db,
                     QStringLiteral("INSERT OR REPLACE INTO afs_codes (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                    "brsafpcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     w->key.values(dossier) << code, "merging the lines");
        auto r = okResult();
        r->xGood = int(found.size());
        return answerResult(c, std::move(r));
    }
    refuseCall(c, QStringLiteral("FOUT : Geen wachtende lijnen gevonden"));
}

// Books the split of one waiting line into parts on its suspense account: an entry that
// takes the line off (its counter line) and books each part, which waits in its place.
void splitLine(Call &c)
{
    const bool sales = c.inString(0).trimmed().toUpper() == QLatin1String("V");
    int nr = 0;
    // Here the year comes from the call, unlike in most actions; 0 or less falls back to the open
    // one.
    if (!writableFiscalYear(c, c.inInt(1), nr))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString dagb = c.inString(2).trimmed();
    const QDate datum = toQDate(c.inDouble(3));
    const auto year = yearOf(db, dossier, nr);
    if (!year || !datum.isValid() || datum < year->van || datum > year->tot)
        return (void)refuseCall(c, QStringLiteral("FOUT : Boekingsdatum valt buiten het boekjaar"));
    if (!isDepreciationJournal(db, dossier, nr, dagb))
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen Dagboek geselecteerd"));
    TFDMemTable t;
    if (!loadStream(c, 4, t))
        return;
    // The list holds the line itself and its parts: the row with volgnr 0 is the line with its
    // whole amount and code, the other rows are the parts. Their account is filled in later, once
    // the line has been found.
    double whole = 0, parts = 0;
    QString code;
    std::vector<EntryLine> lines;
    bool haveLine = false;
    for (t.First(); !t.Eof(); t.Next()) {
        const double amount = t.FieldByName(QStringLiteral("bedrag")).AsFloat();
        if (t.FieldByName(QStringLiteral("volgnr")).AsInteger() == 0) {
            haveLine = true;
            whole = amount;
            code = t.FieldByName(QStringLiteral("brsafpcode")).AsString().trimmed();
        } else {
            parts += amount;
            lines.push_back({QString(), t.FieldByName(QStringLiteral("oms")).AsString().trimmed(), amount});
        }
    }
    if (!haveLine || lines.size() < 2)
        return (void)refuseCall(c, QStringLiteral("FOUT : Minstens twee delen nodig"));
    // 900 split into 600 and 300 passes; 600 and 299.99 is refused. Without this the entry booked
    // below would not balance.
    if (!sameCents(whole, parts))
        return (void)refuseCall(c, QStringLiteral("FOUT : De delen (%1) tellen niet op tot het bedrag (%2)")
                                       .arg(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), parts),
                                            ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), whole)));
    const auto waiting = waitingLines(db, dossier, sales);
    // The line is looked up again in what waits now. A code that stands for several merged lines
    // gives more than one match and is refused, as there would be no single line to take off.
    std::vector<const WaitingLine *> found;
    for (const WaitingLine &w : waiting)
        if (w.code == code)
            found.push_back(&w);
    if (found.size() != 1)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een bedrag van één lijn kan worden uitgesplitst"));
    const WaitingLine &line = *found.front();
    // The amount in the list came from the caller; it has to agree with the line as it is booked.
    if (!sameCents(line.amount(sales), whole))
        return (void)refuseCall(c, QStringLiteral("FOUT : Het bedrag verschilt van dat van de lijn"));
    // Purchases wait on the debit side, sales on the credit side.
    const double side = sales ? -1 : 1;
    // For a purchase line of 900 split into 600 and 300 the entry is -900, +600 and +300, all on
    // the suspense account, so the account's balance does not change. For sales the signs are
    // turned round.
    std::vector<EntryLine> entry = {{line.brs, line.oms, -side * whole}};
    for (EntryLine &l : lines) {
        l.brs = line.brs;
        l.amount *= side;
        entry.push_back(l);
    }
    const Entry e = bookEntry(db, dossier, nr, dagb, dateToDateTime(datum), QStringLiteral("Uitsplitsing"), entry);
    // The original and its counter line are both marked, so neither waits any longer. The parts
    // are not marked and therefore turn up as waiting lines of their own.
    markUsed(db, dossier, line.key);
    markUsed(db, dossier, {e.key.bjnr, e.key.soortdoc, e.key.dagb, e.key.volgnr, 1, 0});
    auto r = okResult();
    r->xGood = int(lines.size());
    answerResult(c, std::move(r));
}

QString fieldText(const TFDMemTable &t, const char *name)
{
    // A column that is absent reads as empty text, so lists that leave out a column are accepted.
    // The result is empty but not null, as the table's NOT NULL text columns require.
    const auto *f = t.FindField(QLatin1String(name));
    return notNull(f ? f->AsString().trimmed() : QString());
}

double fieldNumber(const TFDMemTable &t, const char *name)
{
    // An absent column and an empty cell both count as 0.
    const auto *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Why a completed candidate cannot become an investment, or empty.
QString candidateRefusal(QSqlDatabase db, int dossier, int year, const TFDMemTable &t)
{
    // Gives the first reason it finds. Only what the ledger and register need is checked here;
    // journal, date and waiting lines follow in processCandidate.
    if (!groupExists(db, dossier, fieldText(t, "niv1"), fieldText(t, "niv2")))
        return QStringLiteral("groep %1/%2 bestaat niet").arg(fieldText(t, "niv1"), fieldText(t, "niv2"));
    for (const QString &f : kAccountFields)
        if (!accountExists(db, dossier, year, fieldText(t, f.toLatin1().constData())))
            return QStringLiteral("rekening %1 bestaat niet").arg(fieldText(t, f.toLatin1().constData()));
    if (fieldText(t, "oms").isEmpty())
        return QStringLiteral("geen omschrijving");
    // Methods run from 0 to 4: 0 and 2 count per day, 1 and 3 per month, and 4 takes its amounts
    // by hand.
    const int methode = int(fieldNumber(t, "methode"));
    if (methode < 0 || methode > 4)
        return QStringLiteral("ongeldige methode");
    return QString();
}

// Turns one completed candidate (the current row of the candidates' table) into an
// investment: its purchase lines are booked from the suspense account onto its investment
// account in its journal. Returns why it cannot, or empty.
QString processCandidate(QSqlDatabase db, int dossier, const Year &year, const TFDMemTable &row)
{
    const int nr = year.nr;
    const QString code = fieldText(row, "brsafpcode");
    const QString oms = fieldText(row, "oms").left(80);
    QString why = candidateRefusal(db, dossier, nr, row);
    const QString dagb = fieldText(row, "boek_dagb");
    const double bdatum = std::floor(fieldNumber(row, "boek_bdatum"));
    // Each check looks only while there is no reason yet, so the first failure is the one
    // reported.
    if (why.isEmpty() && !isDepreciationJournal(db, dossier, nr, dagb))
        why = QStringLiteral("dagboek %1 is geen afschrijvingsdagboek").arg(dagb);
    if (why.isEmpty() && (toQDate(bdatum) < year.van || toQDate(bdatum) > year.tot))
        why = QStringLiteral("boekingsdatum valt buiten het boekjaar");
    // The lines and their amounts are the server's waiting lines, never what was sent.
    const auto waiting = waitingLines(db, dossier, false);
    std::vector<const WaitingLine *> lines;
    for (const WaitingLine &w : waiting)
        if (w.code == code)
            lines.push_back(&w);
    if (why.isEmpty() && lines.empty())
        why = QStringLiteral("geen wachtende aankooplijnen");
    if (!why.isEmpty())
        return why;
    // A code with lines of 6000, 1500 and 1000 gives an investment of 8500: the investment account
    // is debited 8500 and the suspense account credited line by line, which clears it.
    double total = 0;
    std::vector<EntryLine> entry;
    for (const WaitingLine *w : lines) {
        total += w->amount(false);
        entry.push_back({w->brs, oms, -w->amount(false)});
    }
    const QString brsInv = fieldText(row, "brs_inv");
    // The investment's line goes in front, so the counter lines follow from position 1 on. The
    // loop at the end counts on that order when it marks them.
    entry.insert(entry.begin(), {brsInv, oms, total});
    const Entry e = bookEntry(db, dossier, nr, dagb, bdatum, oms, entry);
    // The number runs within the fiscal year, separately from the number of the journal entry just
    // booked.
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM afsh WHERE dossierid = ? AND bjnr = ?"),
                              {dossier, nr}, "numbering the investment");
    next.next();
    const int volgnr = next.value(0).toInt();
    const int methode = int(fieldNumber(row, "methode"));
    // Methods 1 and 3 are measured by a duration in months and the others by an end date. The
    // field that does not apply is stored as 0, whatever the candidate carried, so the row cannot
    // contradict itself.
    const bool perMonth = methode == 1 || methode == 3;
    insertRow(db, "INSERT", QStringLiteral("afsh"),
              {{QStringLiteral("dossierid"), dossier},
               {QStringLiteral("bjnr"), nr},
               {QStringLiteral("volgnr"), volgnr},
               {QStringLiteral("bjkode"), year.kode},
               {QStringLiteral("niv1"), fieldText(row, "niv1")},
               {QStringLiteral("niv2"), fieldText(row, "niv2")},
               {QStringLiteral("oms"), oms},
               {QStringLiteral("status"), 0},
               {QStringLiteral("datumaank"), std::floor(fieldNumber(row, "datumaank"))},
               {QStringLiteral("datumstart"), std::floor(fieldNumber(row, "datumstart"))},
               {QStringLiteral("datumeinde"), perMonth ? 0.0 : std::floor(fieldNumber(row, "datumeinde"))},
               {QStringLiteral("methode"), methode},
               {QStringLiteral("duurtijd"), perMonth ? int(fieldNumber(row, "duurtijd")) : 0},
               {QStringLiteral("bedrag"), RoundDec(total, 2)},
               {QStringLiteral("restwaarde"), fieldNumber(row, "restwaarde")},
               {QStringLiteral("opafschrijven"), jn(fieldText(row, "opafschrijven"), QStringLiteral("J"))},
               {QStringLiteral("comm"), notNull(fieldText(row, "comm"))},
               {QStringLiteral("brs_inv"), brsInv},
               {QStringLiteral("brs_afs"), fieldText(row, "brs_afs")},
               {QStringLiteral("brs_kos"), fieldText(row, "brs_kos")},
               {QStringLiteral("brs_meer"), fieldText(row, "brs_meer")},
               {QStringLiteral("brs_min"), fieldText(row, "brs_min")},
               {QStringLiteral("isinvaftrek1"), jn(fieldText(row, "isinvaftrek1"))},
               {QStringLiteral("invaftrek1"), fieldNumber(row, "invaftrek1")},
               {QStringLiteral("isinvaftrek2"), jn(fieldText(row, "isinvaftrek2"))},
               {QStringLiteral("invaftrek2"), fieldNumber(row, "invaftrek2")}},
              "storing the investment");
    // Processed with "opbmt" J, the investment also becomes an item of the business-assets
    // table, with the purchase document of its first line.
    if (fieldText(row, "opbmt").toUpper() == QLatin1String("J")) {
        // One item holds one purchase document, so the first waiting line stands for the group
        // even if its lines come from several documents.
        const WaitingLine &doc = *lines.front();
        QSqlQuery bmtNext = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM bmt WHERE dossierid = ?"),
                                     {dossier}, "numbering the item");
        bmtNext.next();
        runBound(db,
                 QStringLiteral("INSERT INTO bmt (dossierid, volgnr, oms, datumaank, datumherz, afsbjnr, afsvolgnr, a_kl, a_klnr, "
                                "a_bjnr, a_soortdoc, a_dagb, a_volgnr, a_docnr, a_mvh, a_btw, a_btw59, a_btwr, verkocht) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, 'L', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                 {dossier, bmtNext.value(0).toInt(), oms, std::floor(fieldNumber(row, "datumaank")),
                  std::floor(fieldNumber(row, "bmt_datumherz")), nr, volgnr, notNull(fieldText(row, "bmt_klnr")), doc.key.bjnr,
                  doc.key.soortdoc, doc.key.dagb, doc.key.volgnr, notNull((doc.doc.trimmed() + doc.revisie.trimmed()).left(9)),
                  RoundDec(fieldNumber(row, "bmt_mvh"), 2), RoundDec(fieldNumber(row, "bmt_btw"), 2),
                  RoundDec(fieldNumber(row, "bmt_btw59"), 2), notNull(fieldText(row, "bmt_btwr"))},
                 "storing the business-assets item");
    }
    // The entry's lines after the investment's own: one per waiting line, in their order.
    int lynnr2 = 0;
    // Two marks per line: the waiting line has been dealt with, and its counter line stands on the
    // same suspense account and would otherwise show up as a new candidate with a negative amount.
    // The afs_docs row keeps which purchase line the investment came from.
    for (const WaitingLine *w : lines) {
        markUsed(db, dossier, w->key);
        markUsed(db, dossier, {e.key.bjnr, e.key.soortdoc, e.key.dagb, e.key.volgnr, 1, ++lynnr2});
        runBound(db,
                 QStringLiteral("INSERT INTO afs_docs (dossierid, bjnr, volgnr, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr, "
                                "doc_lynnr, doc_lynnr2, doc_docnr, naam1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, nr, volgnr, w->key.bjnr, w->key.soortdoc, w->key.dagb, w->key.volgnr, w->key.lynnr, w->key.lynnr2,
                  (w->doc.trimmed() + w->revisie.trimmed()).left(9), w->naam1},
                 "storing the purchase documents");
    }
    return QString();
}

// Turns the completed candidates (status 1) into investments; the others are left waiting.
void processPurchases(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    TFDMemTable candidates, documents;
    if (!loadStream(c, 0, candidates) || !loadStream(c, 1, documents))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto year = yearOf(db, dossier, nr);
    auto r = okResult();
    QStringList reasons;
    // Candidates are handled one after the other, and each looks at what still waits at that
    // moment. If two rows carry the same code, the first takes the lines and the second is
    // refused.
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        if (int(fieldNumber(candidates, "status")) != 1)
            continue;
        // A candidate that is refused has written nothing, since its checks precede the booking;
        // the others go on.
        const QString why = processCandidate(db, dossier, *year, candidates);
        if (why.isEmpty()) {
            ++r->xGood;
            continue;
        }
        ++r->xErr;
        const QString oms = fieldText(candidates, "oms");
        // A candidate is named by its description, or by its code when the description is what is
        // missing.
        reasons << QStringLiteral("%1 : %2").arg(oms.isEmpty() ? fieldText(candidates, "brsafpcode") : oms, why);
    }
    if (r->xErr > 0) {
        r->IsSuccess = false;
        r->ExtMss = reasons.join(u'\r');
    }
    answerResult(c, std::move(r));
}

// ---- handlers: sale, cancellation, removal, group change and split ----

// The booking arguments of an action on one investment: the date lies in the open fiscal
// year and the journal is one of its depreciation journals.
bool bookingArguments(Call &c, const QDate &datum, const QString &dagb, Year &year)
{
    return runArguments(c, datum, dagb, year);
}

// Takes an entry back: a provisional one is removed, a definitive one reversed by an
// entry of the opposite lines in its journal on that day.
void takeBackEntry(QSqlDatabase db, int dossier, const DocKey &k, double datum, const QString &comm)
{
    QSqlQuery h = runBound(db, QStringLiteral("SELECT status FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the entry");
    // An entry that is no longer there needs no taking back, so the caller can still tidy up the
    // register.
    if (!h.next())
        return;
    // Up to status 1 the entry is provisional and can disappear from the journal. Above that it
    // has to stay, and the lines below undo it with an entry of its own.
    if (h.value(0).toInt() <= 1)
        return removeEntry(db, dossier, k);
    QSqlQuery q = runBound(db, QStringLiteral("SELECT brs, oms, db, cr FROM doc_lines WHERE %1 ORDER BY lynnr, lynnr2")
                                   .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the entry's lines");
    std::vector<EntryLine> lines;
    // Credit minus debit turns the line round: a debit of 300 gives -300, which bookEntry books as
    // a credit. The reversal goes into the same fiscal year and journal as the original.
    while (q.next())
        lines.push_back({q.value(0).toString(), q.value(1).toString(), q.value(3).toDouble() - q.value(2).toDouble()});
    bookEntry(db, dossier, k.bjnr, k.dagb, datum, comm, lines);
}

// The entry's lines without those of amount 0.
std::vector<EntryLine> nonZero(std::initializer_list<EntryLine> lines, int decimals)
{
    // Each amount is rounded before the test, so a remainder such as 0.001 drops out too. Callers
    // can list their full set of lines and leave it to this function to omit, for instance, the
    // depreciation of an investment that has none.
    std::vector<EntryLine> out;
    for (EntryLine l : lines) {
        l.amount = RoundDec(l.amount, decimals);
        if (l.amount != 0)
            out.push_back(l);
    }
    return out;
}

// The five accounts of an investment: its value, its accumulated depreciation, the cost of
// depreciation, and gain and loss on a sale.
struct InvestmentAccounts {
    QString inv, afs, kos, meer, min;
};

InvestmentAccounts accountsOf(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT brs_inv, brs_afs, brs_kos, brs_meer, brs_min FROM afsh WHERE dossierid = ? "
                                          "AND bjnr = ? AND volgnr = ?"),
                           {dossier, bjnr, volgnr}, "reading the investment's accounts");
    // An unknown investment gives five empty accounts; callers have found the row just before.
    if (!q.next())
        return {};
    return {notNull(q.value(0).toString().trimmed()), notNull(q.value(1).toString().trimmed()),
            notNull(q.value(2).toString().trimmed()), notNull(q.value(3).toString().trimmed()),
            notNull(q.value(4).toString().trimmed())};
}

// The sale: the investment and its depreciation go out, the price comes from the sales
// suspense account (the waiting sales lines of the code, when one is named), and the
// difference with the book value is a gain or a loss. Only of an investment in use or
// written off; the amounts are the server's own. The date and journal are checked by the
// caller. Answers the refusal, or "" with the gain (above 0) or loss in `difference`.
QString bookSale(QSqlDatabase db, int dossier, const Investment &inv, int bjnr, const QString &dagb, const QDate &datum,
                 double askedPrice, const QString &code, const QString &comm, double &difference)
{
    if (inv.status != 0 && inv.status != 1)
        return QStringLiteral("FOUT : Enkel een investering in gebruik of afgeschreven kan worden verkocht");
    const int decimals = amountDecimals(db, dossier);
    // The price asked for counts only when no code is named. With a code the price is the sum of
    // the sales lines that wait under it, whatever the caller sent.
    double price = RoundDec(askedPrice, decimals);
    std::vector<LineKey> taken;
    if (!code.isEmpty()) {
        double sum = 0;
        for (const WaitingLine &w : waitingLines(db, dossier, true))
            if (w.code == code) {
                taken.push_back(w.key);
                sum += w.amount(true);
            }
        if (taken.empty())
            return QStringLiteral("FOUT : Geen wachtende verkooplijnen met code %1").arg(code);
        price = RoundDec(sum, decimals);
    }
    if (price < 0)
        return QStringLiteral("FOUT : Ongeldige verkoopprijs");
    const QString suspense = parameterAccount(db, dossier, kSalesSuspenseRow);
    // The price is taken from the suspense account, so that account is needed unless the price is
    // 0, as when an investment is scrapped.
    if (price != 0 && suspense.isEmpty())
        return QStringLiteral("FOUT : Geen wachtrekening voor verkoop van investeringen");
    const InvestmentAccounts a = accountsOf(db, dossier, inv.bjnr, inv.volgnr);
    const double depreciated = RoundDec(depreciatedSoFar(db, dossier, inv.bjnr, inv.volgnr), decimals);
    // Price minus book value. An investment of 800 without depreciation sold for 300 gives -500, a
    // loss; one of 1000 with 900 depreciated sold for 250 gives 250 - 100 = 150, a gain.
    difference = RoundDec(price - (inv.bedrag - depreciated), decimals);
    // In the second case the lines are -1000, +900, +250 and -150, which add up to 0; in the first
    // -800, +300 and +500 on the loss account. A line of 0 is removed beforehand, because the loop
    // further down uses the position in this list as the number of the booked line.
    const std::vector<EntryLine> lines = nonZero({{a.inv, inv.oms, -inv.bedrag},
                                                  {a.afs, inv.oms, depreciated},
                                                  {suspense, inv.oms, price},
                                                  {difference >= 0 ? a.meer : a.min, inv.oms, -difference}},
                                                 decimals);
    const Entry e = bookEntry(db, dossier, bjnr, dagb, dateToDateTime(datum), comm, lines);
    // The lines are marked as used and also remembered per investment. undoSale needs that second
    // list to know which marks to take away. The key's first value is the dossier, which stands in
    // front already, hence mid(1).
    for (const LineKey &k : taken) {
        markUsed(db, dossier, k);
        runBound(db,
                 QStringLiteral("INSERT INTO afs_sale_lines (dossierid, inv_bjnr, inv_volgnr, bjnr, soortdoc, dagb, volgnr, lynnr, "
                                "lynnr2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{dossier, inv.bjnr, inv.volgnr} + k.values(dossier).mid(1), "storing the sale's lines");
    }
    // The entry's suspense line is the counter line of the waiting lines: it waits no more.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (price != 0 && lines[i].brs == suspense)
            markUsed(db, dossier, {e.key.bjnr, e.key.soortdoc, e.key.dagb, e.key.volgnr, 1, int(i)});
    // Keeps the key of the entry, with which undoSale finds it; the investment's own row has just
    // the journal and the document number.
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO afs_sales (dossierid, bjnr, volgnr, e_bjnr, e_dagb, e_volgnr) VALUES "
                            "(?, ?, ?, ?, ?, ?)"),
             {dossier, inv.bjnr, inv.volgnr, e.key.bjnr, e.key.dagb, e.key.volgnr}, "storing the sale");
    // Status 2 takes the investment out of depreciation runs, the dashboard and the check of the
    // register, and the divv_ fields show which document sold it.
    runBound(db,
             QStringLiteral("UPDATE afsh SET status = 2, divv_soortdoc = 'D', divv_dagb = ?, divv_docnr = ? WHERE "
                            "dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {e.key.dagb, e.doc, dossier, inv.bjnr, inv.volgnr}, "storing the investment");
    return {};
}

void sellInvestment(Call &c)
{
    // The sale is booked in the open year, so an investment from an earlier closed year may be
    // sold; its own rows of that year stay as they are.
    const auto inv = writableInvestment(c, InvestmentChange::BooksInOpenYear);
    if (!inv)
        return;
    const QDate datum = toQDate(c.inDouble(2));
    const QString dagb = c.inString(3).trimmed();
    Year year;
    if (!bookingArguments(c, datum, dagb, year))
        return;
    double difference = 0;
    // Arguments 6, 7 and 8 are the price, the code of the waiting sales lines and the comment.
    // bookSale makes its checks before it writes, so a refusal leaves nothing behind.
    const QString refused = bookSale(c.server.storage().db(), c.session->dossierId, *inv, year.nr, dagb, datum,
                                     c.inDouble(6), c.inString(7).trimmed(), c.inString(8), difference);
    if (!refused.isEmpty())
        return (void)refuseCall(c, refused);
    auto r = okResult();
    // Above 0 a gain, below 0 a loss, for the caller to show.
    r->DPar1 = difference;
    answerResult(c, std::move(r));
}

// Undoes a sale: its entry is taken back, the sales lines it took wait again and the
// investment is back in use.
void undoSale(Call &c)
{
    const auto inv = writableInvestment(c, InvestmentChange::BooksInOpenYear);
    if (!inv)
        return;
    if (inv->status != 2)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een verkochte investering"));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    QSqlQuery sale = runBound(db, QStringLiteral("SELECT e_bjnr, e_dagb, e_volgnr FROM afs_sales WHERE dossierid = ? AND "
                                                 "bjnr = ? AND volgnr = ?"),
                              {dossier, inv->bjnr, inv->volgnr}, "reading the sale");
    // Without a remembered sale there is no entry to take back, and only the investment's status
    // and document fields are reset.
    if (sale.next()) {
        const DocKey k{sale.value(0).toInt(), QStringLiteral("D"), sale.value(1).toString(), sale.value(2).toInt()};
        // The key has been copied, so the read can end before the statements below change the same
        // tables.
        sale.finish();
        if (const QString refused = closedEntryRefusal(db, dossier, k.bjnr); !refused.isEmpty())
            return (void)refuseCall(c, refused);
        // A reversal is dated on the day of the sale itself, so that it falls in the same fiscal
        // year as the entry it undoes.
        QSqlQuery day = runBound(db, QStringLiteral("SELECT bdatum FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                                 keyValues(dossier, k), "reading the entry");
        takeBackEntry(db, dossier, k, day.next() ? day.value(0).toDouble() : 0, QStringLiteral("Verkoop ongedaan gemaakt"));
        // Removes the mark on the entry's own suspense line. When the entry was removed its number
        // can be given out again, and a mark left behind would hide a line of the new entry.
        runBound(db,
                 QStringLiteral("DELETE FROM afs_used WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'D' AND dagb = ? AND "
                                "volgnr = ?"),
                 {dossier, k.bjnr, k.dagb, k.volgnr}, "freeing the sale's lines");
        // Frees exactly the sales lines this investment had taken, by way of afs_sale_lines. It
        // has to run before the next statement empties that list. From here on the lines wait
        // again and can be used for another sale.
        runBound(db,
                 QStringLiteral("DELETE FROM afs_used WHERE EXISTS (SELECT 1 FROM afs_sale_lines s WHERE s.dossierid = "
                                "afs_used.dossierid AND s.bjnr = afs_used.bjnr AND s.soortdoc = afs_used.soortdoc AND s.dagb = "
                                "afs_used.dagb AND s.volgnr = afs_used.volgnr AND s.lynnr = afs_used.lynnr AND s.lynnr2 = "
                                "afs_used.lynnr2 AND s.inv_bjnr = ? AND s.inv_volgnr = ?) AND dossierid = ?"),
                 {inv->bjnr, inv->volgnr, dossier}, "freeing the sale's lines");
        runBound(db, QStringLiteral("DELETE FROM afs_sale_lines WHERE dossierid = ? AND inv_bjnr = ? AND inv_volgnr = ?"),
                 {dossier, inv->bjnr, inv->volgnr}, "freeing the sale's lines");
        runBound(db, QStringLiteral("DELETE FROM afs_sales WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                 {dossier, inv->bjnr, inv->volgnr}, "removing the sale");
    }
    runBound(c,
             QStringLiteral("UPDATE afsh SET status = 0, divv_soortdoc = '', divv_dagb = '', divv_docnr = '' WHERE "
                            "dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {c.session->dossierId, inv->bjnr, inv->volgnr}, "storing the investment");
    answerResult(c, okResult());
}

// What a cancellation needs of a line: its number, the fiscal year of its entry and its amount.
// The year can differ from the investment's own.
struct DefinitiveLine {
    int afsvolgnr = 0, divBjnr = 0;
    double bedrag = 0;
};

// Cancels definitively booked depreciations: kind 0 the last, 1 those of the last fiscal
// year that has any, 2 all. One entry books them back (depreciation account against
// cost account); detail 0 adds a cancellation line ("A") per cancelled line, 1 deletes
// them.
void cancelDefinitive(Call &c)
{
    // Cancelling books in the open year and does not rewrite the investment, so it is open to
    // investments of a closed year; deleting lines has a stricter test of its own below.
    const auto inv = writableInvestment(c, InvestmentChange::BooksInOpenYear);
    if (!inv)
        return;
    const QDate datum = toQDate(c.inDouble(2));
    const QString dagb = c.inString(3).trimmed();
    const int kind = c.inInt(4), detail = c.inInt(5);
    Year year;
    if (!bookingArguments(c, datum, dagb, year))
        return;
    if (kind < 0 || kind > 2 || detail < 0 || detail > 1)
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige soort annulatie"));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Newest first, so that the first row is the last depreciation. Cancellation lines and lines
    // cancelled earlier have status 2 and drop out, which keeps a line from being cancelled twice.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT afsvolgnr, div_bjnr, bedrag FROM afsd WHERE dossierid = ? AND bjnr = ? AND "
                                          "volgnr = ? AND status = 0 AND saantal <> 'A' ORDER BY datum DESC, afsvolgnr DESC"),
                           {dossier, inv->bjnr, inv->volgnr}, "reading the depreciations");
    std::vector<DefinitiveLine> lines;
    while (q.next())
        lines.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
    if (lines.empty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen definitief geboekte afschrijving gevonden"));
    if (kind == 0) {
        lines.resize(1);
    } else if (kind == 1) {
        // The highest year number among the lines is taken as the last year. With entries in years
        // 3, 3 and 2, the two of year 3 stay in the list and the one of year 2 is left untouched.
        int last = 0;
        for (const DefinitiveLine &l : lines)
            last = std::max(last, l.divBjnr);
        std::erase_if(lines, [last](const DefinitiveLine &l) { return l.divBjnr != last; });
    }
    // The lines of a closed year stay in the register; only a cancellation line may follow them.
    if (detail == 1)
        for (const DefinitiveLine &l : lines)
            if (const QString refused = closedEntryRefusal(db, dossier, l.divBjnr); !refused.isEmpty())
                return (void)refuseCall(c, refused);
    const int decimals = amountDecimals(db, dossier);
    double total = 0;
    for (const DefinitiveLine &l : lines)
        total += l.bedrag;
    total = RoundDec(total, decimals);
    const InvestmentAccounts a = accountsOf(db, dossier, inv->bjnr, inv->volgnr);
    // The opposite of bookLine: the depreciation account is debited and the cost account credited,
    // in one entry for the sum of the lines. For lines of 450 and 450 that is 900 on each side.
    const Entry e = bookEntry(db, dossier, year.nr, dagb, dateToDateTime(datum), c.inString(6),
                              nonZero({{a.afs, inv->oms, total}, {a.kos, inv->oms, -total}}, decimals));
    for (const DefinitiveLine &l : lines) {
        if (detail == 1) {
            runBound(db, QStringLiteral("DELETE FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                     {dossier, inv->bjnr, inv->volgnr, l.afsvolgnr}, "removing the depreciation");
            continue;
        }
        // The cancelled line stays for the record, marked so that it is not cancelled twice.
        runBound(db, QStringLiteral("UPDATE afsd SET status = 2 WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                 {dossier, inv->bjnr, inv->volgnr, l.afsvolgnr}, "cancelling the depreciation");
        // Read again for each line, as the previous turn of the loop has just used a number.
        QSqlQuery next = runBound(db,
                                  QStringLiteral("SELECT COALESCE(MAX(afsvolgnr), 0) + 1 FROM afsd WHERE dossierid = ? AND "
                                                 "bjnr = ? AND volgnr = ?"),
                                  {dossier, inv->bjnr, inv->volgnr}, "numbering the cancellation");
        next.next();
        // The cancellation carries the opposite amount, so the sum over the lines drops back and a
        // later run books that depreciation again. It has status 2 like the line it cancels, and
        // the date and entry of the cancellation.
        runBound(db,
                 QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, datum, saantal, aantal, bedrag, perc, "
                                "status, div_bjnr, div_bjkode, div_soortdoc, div_dagb, div_volgnr, div_docnr) VALUES (?, ?, ?, "
                                "?, ?, 'A', 0, ?, ?, 2, ?, ?, 'D', ?, ?, ?)"),
                 {dossier, inv->bjnr, inv->volgnr, next.value(0).toInt(), dateToDateTime(datum), -l.bedrag,
                  inv->bedrag != 0 ? RoundDec(-l.bedrag / inv->bedrag * 100, 2) : 0.0, year.nr, year.kode, e.key.dagb,
                  e.key.volgnr, e.doc},
                 "storing the cancellation");
    }
    refreshDla(db, dossier, inv->bjnr, inv->volgnr);
    // A written-off investment has something to depreciate again, so it returns to use; runs would
    // pass it over at status 1.
    if (inv->status == 1)
        runBound(db, QStringLiteral("UPDATE afsh SET status = 0 WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                 {dossier, inv->bjnr, inv->volgnr}, "storing the investment");
    auto r = okResult();
    r->xGood = int(lines.size());
    answerResult(c, std::move(r));
}

// Removing, splitting or moving an investment is refused while this holds. A provisional line can
// still be booked or cancelled by its entry, and that entry would no longer fit the changed
// investment.
bool hasProvisional(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND status = -1"),
                           {dossier, bjnr, volgnr}, "reading the depreciations");
    return q.next();
}

// Removes an investment in use from the register: one entry books its amount back onto
// the purchase suspense account, where it waits again, and its depreciation back onto the
// cost account; its lines and documents go with it.
void removeInvestment(Call &c)
{
    const auto inv = writableInvestment(c, InvestmentChange::Rewrites);
    if (!inv)
        return;
    const QDate datum = toQDate(c.inDouble(2));
    const QString dagb = c.inString(3).trimmed();
    Year year;
    if (!bookingArguments(c, datum, dagb, year))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // A sold investment has left the ledger's accounts already, and booking its amount back would
    // count it twice.
    if (inv->status != 0)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een investering in gebruik kan worden verwijderd"));
    if (hasProvisional(db, dossier, inv->bjnr, inv->volgnr))
        return (void)refuseCall(c, QStringLiteral("FOUT : Er zijn nog voorlopige afschrijvingen"));
    const QString suspense = parameterAccount(db, dossier, kPurchaseSuspenseRow);
    if (suspense.isEmpty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen wachtrekening voor aankoop van investeringen"));
    const int decimals = amountDecimals(db, dossier);
    const InvestmentAccounts a = accountsOf(db, dossier, inv->bjnr, inv->volgnr);
    const double depreciated = depreciatedSoFar(db, dossier, inv->bjnr, inv->volgnr);
    // An investment of 4800 with 480 depreciated gives +4800 on the suspense account, -4800 on the
    // investment account, +480 on the depreciation account and -480 on the cost account. The
    // suspense line is not marked as used, which is what makes the amount wait again.
    bookEntry(db, dossier, year.nr, dagb, dateToDateTime(datum), c.inString(4),
              nonZero({{suspense, inv->oms, inv->bedrag},
                       {a.inv, inv->oms, -inv->bedrag},
                       {a.afs, inv->oms, depreciated},
                       {a.kos, inv->oms, -depreciated}},
                      decimals));
    // The rows in the four tables share the investment's key, so one statement serves them all. A
    // business-assets item that refers to the investment is not among them and stays.
    for (const char *table : {"afsd", "afs_docs", "afs_anl", "afsh"})
        runBound(db, QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND bjnr = ? AND volgnr = ?").arg(QLatin1String(table)),
                 {dossier, inv->bjnr, inv->volgnr}, "removing the investment");
    answerResult(c, okResult());
}

// One row of afsgroepen as text; a main group has the same shape, with 'xxxxxx' as niv2.
struct GroupRow {
    QString niv1, niv2, oms, isactief, inv, afs, kos, meer, min;
};

// Finds main groups too, when niv2 is 'xxxxxx'. Callers that need a sub group have to exclude that
// code themselves, as changeGroup does.
std::optional<GroupRow> groupOf(QSqlDatabase db, int dossier, const QString &niv1, const QString &niv2)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT niv1, niv2, oms, isactief, brs_inv, brs_afs, brs_kos, brs_meer, brs_min FROM "
                                          "afsgroepen WHERE dossierid = ? AND niv1 = ? AND niv2 = ?"),
                           {dossier, niv1.trimmed(), niv2.trimmed()}, "reading the group");
    if (!q.next())
        return std::nullopt;
    GroupRow g;
    // The pointers follow the SELECT list, so column i lands in field i. A new column needs its
    // place in both and a higher bound in the loop.
    QString *fields[] = {&g.niv1, &g.niv2, &g.oms, &g.isactief, &g.inv, &g.afs, &g.kos, &g.meer, &g.min};
    for (int i = 0; i < 9; ++i)
        *fields[i] = notNull(q.value(i).toString().trimmed());
    return g;
}

// Moves an investment to another active sub group: one entry moves its amount and its
// depreciation onto the new group's accounts. Refused while depreciation is booked in a
// fiscal year after the open one.
void changeGroup(Call &c)
{
    const auto inv = writableInvestment(c, InvestmentChange::BooksInOpenYear);
    if (!inv)
        return;
    const QDate datum = toQDate(c.inDouble(6));
    const QString dagb = c.inString(5).trimmed();
    Year year;
    if (!bookingArguments(c, datum, dagb, year))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString niv1 = c.inString(2).trimmed(), niv2 = c.inString(3).trimmed();
    const auto g = groupOf(db, dossier, niv1, niv2);
    if (!g || niv2 == QLatin1String("xxxxxx"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Kies een subgroep"));
    // Only a group with state "J" takes new investments; checkGroups sets "N" on groups whose
    // accounts are not in the ledger.
    if (g->isactief != QLatin1String("J"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Groep %1/%2 is geblokkeerd").arg(niv1, niv2));
    // Depreciation booked in a later year already used the old accounts. Moving the investment in
    // an earlier year would leave those entries on accounts the investment no longer has.
    QSqlQuery later = runBound(db,
                               QStringLiteral("SELECT 1 FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND div_bjnr > ?"),
                               {dossier, inv->bjnr, inv->volgnr, year.nr}, "reading the depreciations");
    if (later.next())
        return (void)refuseCall(c, QStringLiteral("FOUT : Onmogelijk de groep te wijzigen in dit Boekjaar\r"
                                                  "Er zijn afschrijvingen geboekt na dit boekjaar"));
    if (hasProvisional(db, dossier, inv->bjnr, inv->volgnr))
        return (void)refuseCall(c, QStringLiteral("FOUT : Er zijn nog voorlopige afschrijvingen"));
    const int decimals = amountDecimals(db, dossier);
    const InvestmentAccounts a = accountsOf(db, dossier, inv->bjnr, inv->volgnr);
    const double depreciated = depreciatedSoFar(db, dossier, inv->bjnr, inv->volgnr);
    std::vector<EntryLine> lines;
    // Only accounts that differ are moved. From 240000 to 241000 with an amount of 4800: +4800 on
    // 241000 and -4800 on 240000.
    if (a.inv != g->inv)
        for (const EntryLine &l : nonZero({{g->inv, inv->oms, inv->bedrag}, {a.inv, inv->oms, -inv->bedrag}}, decimals))
            lines.push_back(l);
    // Accumulated depreciation stands on the credit side, so the signs are the other way round:
    // +480 clears the old account and -480 puts it on the new one.
    if (a.afs != g->afs)
        for (const EntryLine &l : nonZero({{a.afs, inv->oms, depreciated}, {g->afs, inv->oms, -depreciated}}, decimals))
            lines.push_back(l);
    // Groups that share both accounts need no entry, and the investment still changes group below.
    if (!lines.empty())
        bookEntry(db, dossier, year.nr, dagb, dateToDateTime(datum), QStringLiteral("Wijzigen groep ") + inv->oms, lines);
    // All five accounts are taken from the new group, including cost, gain and loss, which have no
    // balance to move and matter only for later entries.
    runBound(db,
             QStringLiteral("UPDATE afsh SET niv1 = ?, niv2 = ?, brs_inv = ?, brs_afs = ?, brs_kos = ?, brs_meer = ?, "
                            "brs_min = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {g->niv1, g->niv2, g->inv, g->afs, g->kos, g->meer, g->min, dossier, inv->bjnr, inv->volgnr},
             "storing the investment");
    answerResult(c, okResult());
}

// Splits an investment in two that add up to its amount: the split-off part becomes an
// investment of its own with its share of the residual value, the depreciation lines and
// the purchase documents. Nothing is booked: both stay on the same accounts.
void splitInvestment(Call &c)
{
    // Counts as rewriting, because the original's amount and lines change in place; an investment
    // of a closed year therefore cannot be split.
    const auto inv = writableInvestment(c, InvestmentChange::Rewrites);
    if (!inv)
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const int decimals = amountDecimals(db, dossier);
    const double first = RoundDec(c.inDouble(3), decimals), second = RoundDec(c.inDouble(4), decimals);
    const QString oms = c.inString(5).left(80);
    if (inv->status != 0 && inv->status != 1)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een investering in gebruik of afgeschreven kan worden gesplitst"));
    // Both parts are rounded first and must then add up to the amount exactly, since no entry is
    // booked that could absorb a difference.
    if (RoundDec(first + second - inv->bedrag, decimals) != 0)
        return (void)refuseCall(c, QStringLiteral("FOUT : Uitgesplitse bedragen niet correct (Totaal niet gelijk aan "
                                                  "Investeringsbedrag)"));
    if (first == 0 || second == 0)
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen van beide bedragen mag 0 zijn"));
    if (oms.trimmed().isEmpty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen omschrijving ingegeven voor gesplitste Investering"));
    // Both halves of a line will name the same journal entry. For a provisional line that would
    // not do: cancelling one half removes the entry that the other half still points to.
    if (hasProvisional(db, dossier, inv->bjnr, inv->volgnr))
        return (void)refuseCall(c, QStringLiteral("FOUT : Er zijn nog voorlopige afschrijvingen"));
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM afsh WHERE dossierid = ? AND bjnr = ?"),
                              {dossier, inv->bjnr}, "numbering the investment");
    next.next();
    const int volgnr = next.value(0).toInt();
    // The split-off part's share. Splitting 10000 into 7500 and 2500 gives 0.25, so a residual
    // value of 1000 is divided into 250 for the new investment and 750 for the old.
    const double share = second / inv->bedrag;
    const double rest2 = RoundDec(inv->restwaarde * share, decimals);
    // The values are listed in the column order of the afsh table without naming the columns. A
    // column added to the table must be added here at the same place.
    runBound(db,
             QStringLiteral("INSERT INTO afsh SELECT dossierid, bjnr, ?, bjkode, niv1, niv2, ?, status, datumaank, datumstart, "
                            "datumeinde, methode, duurtijd, ?, ?, opafschrijven, soortinv, comm, brs_inv, brs_afs, brs_kos, "
                            "brs_meer, brs_min, isinvaftrek1, invaftrek1, isinvaftrek2, invaftrek2, dla, divv_soortdoc, "
                            "divv_dagb, divv_docnr FROM afsh WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {volgnr, oms, second, rest2, dossier, inv->bjnr, inv->volgnr}, "splitting the investment");
    // The original keeps the first amount. Its residual value is the remainder and is not
    // calculated by its own share, so that the two add up to what it was.
    runBound(db, QStringLiteral("UPDATE afsh SET bedrag = ?, restwaarde = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {first, RoundDec(inv->restwaarde - rest2, decimals), dossier, inv->bjnr, inv->volgnr}, "splitting the investment");
    QSqlQuery lines = runBound(db, QStringLiteral("SELECT afsvolgnr, bedrag FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                               {dossier, inv->bjnr, inv->volgnr}, "reading the depreciations");
    // The lines are read in full first, because the loop adds rows to the table it would otherwise
    // still be reading.
    std::vector<std::pair<int, double>> parts;
    while (lines.next())
        parts.emplace_back(lines.value(0).toInt(), lines.value(1).toDouble());
    for (const auto &[afsvolgnr, bedrag] : parts) {
        // A line of 333.33 at a share of 0.25 moves 83.33 and leaves 250.00. The rest is again a
        // subtraction, so the sum of depreciation stays equal to what the ledger holds.
        const double moved = RoundDec(bedrag * share, decimals);
        runBound(db,
                 QStringLiteral("INSERT INTO afsd SELECT dossierid, bjnr, ?, afsvolgnr, datum, saantal, aantal, ?, perc, status, "
                                "div_bjnr, div_bjkode, div_soortdoc, div_dagb, div_volgnr, div_docnr FROM afsd WHERE "
                                "dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                 {volgnr, moved, dossier, inv->bjnr, inv->volgnr, afsvolgnr}, "splitting the depreciation");
        runBound(db,
                 QStringLiteral("UPDATE afsd SET bedrag = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                 {RoundDec(bedrag - moved, decimals), dossier, inv->bjnr, inv->volgnr, afsvolgnr}, "splitting the depreciation");
    }
    // Both investments came from the same purchase, so the new one gets a copy of each document
    // row and the original keeps its own.
    runBound(db,
             QStringLiteral("INSERT INTO afs_docs SELECT dossierid, bjnr, ?, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr, "
                            "doc_lynnr, doc_lynnr2, doc_docnr, naam1 FROM afs_docs WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {volgnr, dossier, inv->bjnr, inv->volgnr}, "splitting the purchase documents");
    auto r = okResult();
    // xGood carries the sequence number of the new investment here, not a count.
    r->xGood = volgnr;
    answerResult(c, std::move(r));
}

// ---- handlers: groups and suspense accounts ----

std::unique_ptr<TFDMemTable> groupRows(QSqlQuery &q)
{
    // The columns follow the SELECT list of getGroups, which rowsTable reads by position.
    return rowsTable(q, {{"niv1", FieldType::String, 6},     {"niv2", FieldType::String, 6},
                         {"oms", FieldType::String, 80},     {"isactief", FieldType::String, 1},
                         {"brs_inv", FieldType::String, 6},  {"brs_afs", FieldType::String, 6},
                         {"brs_kos", FieldType::String, 6},  {"brs_meer", FieldType::String, 6},
                         {"brs_min", FieldType::String, 6},  {"methode", FieldType::Integer, 0},
                         {"duurtijd", FieldType::Integer, 0}, {"bmtjaren", FieldType::Integer, 0}});
}

// The main groups (pNiv2 "xxxxxx"), or the sub groups of main group pNiv1; blocked ones
// too when pOokLocked.
void getGroups(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const QString niv1 = c.inString(0).trimmed(), niv2 = c.inString(1).trimmed();
    QString where = QStringLiteral("dossierid = ?");
    QVariantList values = {c.session->dossierId};
    if (niv2 == QLatin1String("xxxxxx")) {
        where += QStringLiteral(" AND niv2 = 'xxxxxx'");
    } else {
        where += QStringLiteral(" AND niv1 = ? AND niv2 <> 'xxxxxx'");
        values << niv1;
        // A sub group code narrows the answer to that one group; left empty, all sub groups of the
        // main group are listed.
        if (!niv2.isEmpty()) {
            where += QStringLiteral(" AND niv2 = ?");
            values << niv2;
        }
    }
    if (!c.inBool(2))
        where += QStringLiteral(" AND isactief = 'J'");
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT niv1, niv2, oms, isactief, brs_inv, brs_afs, brs_kos, brs_meer, brs_min, "
                                          "methode, duurtijd, bmtjaren FROM afsgroepen WHERE %1 ORDER BY niv1, niv2").arg(where),
                           values, "reading the groups");
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("QRY"), groupRows(q));
    c.setDataSets(c.resultOrdinal(), sets);
    c.setRecord(c.ordinalOf("pResult"), *okResult());
}

// Why the group cannot be stored, or empty.
QString groupRefusal(QSqlDatabase db, int dossier, const TAFSgroepen &g, bool insert)
{
    // The same checks serve a single change and an import; `insert` says whether the group must be
    // new or must exist. Accounts are not looked up here, so a group may be stored with accounts
    // the ledger lacks until checkGroups blocks it.
    const QString niv1 = g.Niv1.trimmed(), niv2 = g.Niv2.trimmed();
    if (niv1.isEmpty() || niv2.isEmpty() || niv1.size() > 6 || niv2.size() > 6)
        return QStringLiteral("FOUT : Ongeldige code van de groep");
    if (g.Oms.trimmed().isEmpty())
        return QStringLiteral("FOUT : Geen omschrijving ingegeven");
    if (g.IsActief != QLatin1String("J") && g.IsActief != QLatin1String("N"))
        return QStringLiteral("FOUT : Ongeldige toestand \"%1\"").arg(g.IsActief);
    const bool exists = groupOf(db, dossier, niv1, niv2).has_value();
    if (insert && exists)
        return QStringLiteral("FOUT : Groep %1/%2 bestaat al").arg(niv1, niv2);
    if (!insert && !exists)
        return QStringLiteral("FOUT : Groep %1/%2 bestaat niet").arg(niv1, niv2);
    // A sub group needs its main group, and it is the one that holds a method and durations. For a
    // main group these fields are not checked.
    if (niv2 != QLatin1String("xxxxxx")) {
        if (!groupOf(db, dossier, niv1, QStringLiteral("xxxxxx")))
            return QStringLiteral("FOUT : Hoofdgroep %1 bestaat niet").arg(niv1);
        if (g.Methode < 0 || g.Methode > 4 || g.DuurTijd < 0 || g.BMTjaren < 0)
            return QStringLiteral("FOUT : Ongeldige methode of duurtijd");
    }
    return QString();
}

void storeGroup(QSqlDatabase db, int dossier, const TAFSgroepen &g)
{
    // One list of values serves both statements: first the ten fields, then the three key parts.
    // The UPDATE has them in SET and WHERE, the INSERT names its columns in that same order.
    const QVariantList values = {notNull(g.Oms.trimmed().left(80)), notNull(g.IsActief), notNull(g.Brs_Inv.trimmed()),
                                 notNull(g.Brs_Afs.trimmed()), notNull(g.Brs_Kos.trimmed()), notNull(g.Brs_Meer.trimmed()),
                                 notNull(g.Brs_Min.trimmed()), g.Methode, g.DuurTijd, g.BMTjaren};
    const QVariantList key = {dossier, g.Niv1.trimmed(), g.Niv2.trimmed()};
    QSqlQuery u = runBound(db,
                           QStringLiteral("UPDATE afsgroepen SET oms = ?, isactief = ?, brs_inv = ?, brs_afs = ?, brs_kos = ?, "
                                          "brs_meer = ?, brs_min = ?, methode = ?, duurtijd = ?, bmtjaren = ? WHERE dossierid = ? "
                                          "AND niv1 = ? AND niv2 = ?"),
                           values + key, "storing the group");
    // No row was changed, so the group does not exist yet and is added. The function does not
    // check whether that was intended; groupRefusal has done so before.
    if (u.numRowsAffected() > 0)
        return;
    runBound(db,
             QStringLiteral("INSERT INTO afsgroepen (oms, isactief, brs_inv, brs_afs, brs_kos, brs_meer, brs_min, methode, "
                            "duurtijd, bmtjaren, dossierid, niv1, niv2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             values + key, "storing the group");
}

void insertUpdateGroup(Call &c)
{
    if (!needsLevel(c))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    auto record = c.inRecord(1);
    const auto *g = dynamic_cast<const TAFSgroepen *>(record.get());
    // A record of another kind, no record at all or a mode other than "I" and "U" ends here.
    if (!g || (mode != QLatin1String("I") && mode != QLatin1String("U")))
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen groep ontvangen"));
    QSqlDatabase db = c.server.storage().db();
    const QString why = groupRefusal(db, c.session->dossierId, *g, mode == QLatin1String("I"));
    if (!why.isEmpty())
        return (void)refuseCall(c, why);
    storeGroup(db, c.session->dossierId, *g);
    answerResult(c, okResult());
}

// A group in use by an investment, or a main group with sub groups, stays.
void deleteGroup(Call &c)
{
    if (!needsLevel(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString niv1 = c.inString(0).trimmed(), niv2 = c.inString(1).trimmed();
    if (!groupOf(db, dossier, niv1, niv2))
        return (void)refuseCall(c, QStringLiteral("FOUT : Groep %1/%2 bestaat niet").arg(niv1, niv2));
    const bool main = niv2 == QLatin1String("xxxxxx");
    // For a main group the sub groups and the investments under it are added up, so one figure
    // above 0 is enough to keep it. For a sub group only its own investments count.
    QSqlQuery used = runBound(db,
                              main ? QStringLiteral("SELECT (SELECT COUNT(*) FROM afsgroepen WHERE dossierid = ? AND niv1 = ? AND "
                                                    "niv2 <> 'xxxxxx') + (SELECT COUNT(*) FROM afsh WHERE dossierid = ? AND "
                                                    "niv1 = ? AND ? = ?)")
                                   : QStringLiteral("SELECT COUNT(*) FROM afsh WHERE dossierid = ? AND niv1 = ? AND niv2 = ?"),
                              main ? QVariantList{dossier, niv1, dossier, niv1, niv2, niv2} : QVariantList{dossier, niv1, niv2},
                              "checking the group's use");
    if (used.next() && used.value(0).toInt() > 0)
        return (void)refuseCall(c, main ? QStringLiteral("FOUT : De hoofdgroep heeft nog subgroepen of investeringen")
                                        : QStringLiteral("FOUT : De groep wordt nog gebruikt door investeringen"));
    runBound(db, QStringLiteral("DELETE FROM afsgroepen WHERE dossierid = ? AND niv1 = ? AND niv2 = ?"), {dossier, niv1, niv2},
             "deleting the group");
    answerResult(c, okResult());
}

// Blocks every sub group with an account that does not exist in the ledger of the year.
void checkGroups(Call &c)
{
    if (!needsLevel(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // The caller may name a year; 0 or less takes the open one. It is only read, so it need not be
    // open for bookings.
    int year = c.inInt(0);
    if (year <= 0)
        year = c.session->fiscalYear;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT niv1, niv2, brs_inv, brs_afs, brs_kos, brs_meer, brs_min FROM afsgroepen WHERE "
                                          "dossierid = ? AND niv2 <> 'xxxxxx' ORDER BY niv1, niv2"),
                           {dossier}, "checking the groups");
    // Each absent account is listed once, however many groups name it, and an empty one appears as
    // "(leeg)".
    QStringList missing;
    std::vector<std::pair<QString, QString>> blocked;
    while (q.next()) {
        bool bad = false;
        for (int i = 2; i <= 6; ++i) {
            const QString brs = q.value(i).toString().trimmed();
            if (accountExists(db, dossier, year, brs))
                continue;
            bad = true;
            const QString line = brs.isEmpty() ? QStringLiteral("(leeg)") : brs;
            if (!missing.contains(line))
                missing << line;
        }
        if (bad)
            blocked.emplace_back(q.value(0).toString(), q.value(1).toString());
    }
    // The groups are blocked after the reading is done, as the query runs over the same table. A
    // group whose accounts are in order keeps its state, so one that was blocked before is not
    // opened again here.
    for (const auto &[niv1, niv2] : blocked)
        runBound(db, QStringLiteral("UPDATE afsgroepen SET isactief = 'N' WHERE dossierid = ? AND niv1 = ? AND niv2 = ?"),
                 {dossier, niv1, niv2}, "blocking the group");
    // A success only when no group had to be blocked. xErr then carries the number of groups,
    // which can differ from the number of accounts listed.
    auto r = resultOf(blocked.empty(), missing.join(u'\r'));
    r->xErr = int(blocked.size());
    answerResult(c, std::move(r));
}

// Stores every group of the table (as the export wrote it); all or none.
void importGroups(Call &c)
{
    if (!needsLevel(c))
        return;
    // Text that cannot be read as a table leaves the pointer null, which the next test refuses
    // together with a table that lacks the two key columns.
    std::unique_ptr<TFDMemTable> t;
    try {
        t = ksb::memtable::tableFromJson(c.inRaw(0));
    } catch (const std::exception &) {
    }
    if (!t || !t->FindField(QStringLiteral("niv1")) || !t->FindField(QStringLiteral("niv2")))
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen groepen ontvangen"));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    std::vector<std::unique_ptr<TAFSgroepen>> groups;
    for (t->First(); !t->Eof(); t->Next()) {
        auto g = ksb::datasnap::makeRecord<TAFSgroepen>();
        g->Niv1 = fieldText(*t, "niv1");
        g->Niv2 = fieldText(*t, "niv2");
        g->Oms = fieldText(*t, "oms");
        // An absent or unknown state becomes "J", so a file without that column brings in active
        // groups.
        g->IsActief = jn(fieldText(*t, "isactief"), QStringLiteral("J"));
        g->Brs_Inv = fieldText(*t, "brs_inv");
        g->Brs_Afs = fieldText(*t, "brs_afs");
        g->Brs_Kos = fieldText(*t, "brs_kos");
        g->Brs_Meer = fieldText(*t, "brs_meer");
        g->Brs_Min = fieldText(*t, "brs_min");
        g->Methode = int(fieldNumber(*t, "methode"));
        g->DuurTijd = int(fieldNumber(*t, "duurtijd"));
        g->BMTjaren = int(fieldNumber(*t, "bmtjaren"));
        groups.push_back(std::move(g));
    }
    // Every group is checked before any is stored: main groups first, so that the sub
    // groups of a main group of the file find it.
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        // True compares greater than false, so rows with 'xxxxxx' come first. The sort is stable
        // and keeps the order of the file within each half.
        return (a->Niv2 == QLatin1String("xxxxxx")) > (b->Niv2 == QLatin1String("xxxxxx"));
    });
    QSet<QString> mains;
    for (const auto &g : groups) {
        if (g->Niv2 == QLatin1String("xxxxxx")) {
            mains.insert(g->Niv1);
            continue;
        }
        // The main group may come with the file or be stored already; the sort above makes sure
        // that one from the file has been noted by now.
        if (mains.contains(g->Niv1) || groupOf(db, dossier, g->Niv1, QStringLiteral("xxxxxx")))
            continue;
        return (void)refuseCall(c, QStringLiteral("FOUT : Hoofdgroep %1 bestaat niet").arg(g->Niv1));
    }
    for (const auto &g : groups) {
        // The main group of a sub group was checked above: it may come with the file.
        const QString why = groupRefusal(db, dossier, *g, !groupOf(db, dossier, g->Niv1, g->Niv2).has_value());
        // The store does not hold the file's main groups yet, so groupRefusal reports them as
        // absent. That one reason is passed over, because the loop above settled it; any other
        // ends the import before anything is stored.
        if (!why.isEmpty() && !why.startsWith(QStringLiteral("FOUT : Hoofdgroep")))
            return (void)refuseCall(c, QStringLiteral("%1 (%2/%3)").arg(why, g->Niv1, g->Niv2));
    }
    for (const auto &g : groups)
        storeGroup(db, dossier, *g);
    auto r = okResult();
    r->xGood = int(groups.size());
    answerResult(c, std::move(r));
}

// Puts the accounts of their sub group on the investments that are not sold.
void pushGroupsToInvestments(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    // The EXISTS keeps investments whose group is gone out of the update; the inner SELECT would
    // give them NULLs, which the columns do not accept. No entry is booked: amounts in the ledger
    // stay where they are, and the new accounts count for later entries.
    runBound(c,
             QStringLiteral("UPDATE afsh SET (brs_inv, brs_afs, brs_kos, brs_meer, brs_min) = (SELECT g.brs_inv, g.brs_afs, "
                            "g.brs_kos, g.brs_meer, g.brs_min FROM afsgroepen g WHERE g.dossierid = afsh.dossierid AND g.niv1 = "
                            "afsh.niv1 AND g.niv2 = afsh.niv2) WHERE dossierid = ? AND status IN (0, 1) AND EXISTS (SELECT 1 "
                            "FROM afsgroepen g WHERE g.dossierid = afsh.dossierid AND g.niv1 = afsh.niv1 AND g.niv2 = afsh.niv2)"),
             {c.session->dossierId}, "storing the investments' accounts");
    answerResult(c, okResult());
}

// The suspense accounts of purchases and sales of investments; each must be an account
// of the open year, or empty.
void saveSuspenseAccounts(Call &c)
{
    if (!needsLevel(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Both accounts are checked before either is stored. An empty one is allowed and switches the
    // waiting list of that kind off.
    const QString accounts[] = {c.inString(0).trimmed(), c.inString(1).trimmed()};
    for (const QString &brs : accounts)
        if (!brs.isEmpty() && !accountExists(db, dossier, c.session->fiscalYear, brs))
            return (void)refuseCall(c, QStringLiteral("FOUT : Grootboekrekening %1 bestaat niet in Grootboek").arg(brs));
    for (int i = 0; i < 2; ++i)
        runBound(db,
                 QStringLiteral("INSERT INTO afspm (dossierid, nr, oms) VALUES (?, ?, ?) ON CONFLICT (dossierid, nr) DO UPDATE "
                                "SET oms = excluded.oms"),
                 {dossier, i == 0 ? kPurchaseSuspenseRow : kSalesSuspenseRow, accounts[i]}, "storing the suspense accounts");
    answerResult(c, okResult());
}

// ---- handlers: analytic distribution ----

void getDistribution(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The descriptions of plan and account are looked up with outer joins, so a line whose plan or
    // account was deleted still appears, with an empty description.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT a.bjnr, a.volgnr, a.plankode, COALESCE(h.oms, ''), a.arek, COALESCE(r.oms, ''), "
                                          "a.soortbedrag, a.bedrag FROM afs_anl a LEFT JOIN anlplanh h ON h.dossierid = "
                                          "a.dossierid AND h.plankode = a.plankode LEFT JOIN anlplanr r ON r.dossierid = "
                                          "a.dossierid AND r.plankode = a.plankode AND r.arek = a.arek WHERE a.dossierid = ? AND "
                                          "a.bjnr = ? AND a.volgnr = ? ORDER BY a.plankode, a.arek"),
                           {c.session->dossierId, c.inInt(0), c.inInt(1)}, "reading the distribution");
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("AFSANL"), rowsTable(q, {{"bjnr", FieldType::Integer, 0},
                                                     {"volgnr", FieldType::Integer, 0},
                                                     {"plankode", FieldType::String, 6},
                                                     {"h_oms", FieldType::String, 40},
                                                     {"arek", FieldType::String, 6},
                                                     {"d_oms", FieldType::String, 40},
                                                     {"soortbedrag", FieldType::String, 1},
                                                     {"bedrag", FieldType::Currency, 0}}));
    c.setDataSets(c.resultOrdinal(), sets);
    c.setRecord(c.ordinalOf("pResult"), *okResult());
}

// "I" adds a line, "U" changes its kind and amount, "D" deletes it; the plan and account
// must exist and the investment be the dossier's.
void changeDistribution(Call &c)
{
    if (!needsLevel(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString action = c.inString(0).trimmed().toUpper();
    const int bjnr = c.inInt(1), volgnr = c.inInt(2);
    const QString plan = c.inString(3).trimmed(), arek = c.inString(4).trimmed(), kind = c.inString(5).trimmed().toUpper();
    // A line for the remaining balance ("S") has no amount of its own, so whatever was sent is
    // stored as 0.
    const double bedrag = kind == QLatin1String("S") ? 0 : RoundDec(c.inDouble(6), 2);
    if (!investmentOf(db, dossier, bjnr, volgnr))
        return (void)refuseCall(c, QStringLiteral("FOUT : Investering niet gevonden"));
    QSqlQuery line = runBound(db,
                              QStringLiteral("SELECT 1 FROM afs_anl WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND "
                                             "plankode = ? AND arek = ?"),
                              {dossier, bjnr, volgnr, plan, arek}, "reading the distribution");
    const bool exists = line.next();
    const QVariantList key = {dossier, bjnr, volgnr, plan, arek};
    // Deleting comes before the checks of kind and account, so a line can still be removed after
    // its analytic account has disappeared.
    if (action == QLatin1String("D")) {
        if (!exists)
            return (void)refuseCall(c, QStringLiteral("FOUT : Lijn niet gevonden"));
        runBound(db, QStringLiteral("DELETE FROM afs_anl WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND plankode = ? AND "
                                    "arek = ?"),
                 key, "deleting the distribution line");
        return answerResult(c, okResult());
    }
    if (action != QLatin1String("I") && action != QLatin1String("U"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige actie"));
    if (kind != QLatin1String("P") && kind != QLatin1String("B") && kind != QLatin1String("S"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige soort boeking"));
    // The bounds apply to a percentage only; a fixed amount may be negative. The lines of a plan
    // are not added up here, so nothing requires them to reach 100.
    if (kind == QLatin1String("P") && (bedrag < 0 || bedrag > 100))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldig percentage"));
    QSqlQuery account = runBound(db, QStringLiteral("SELECT 1 FROM anlplanr WHERE dossierid = ? AND plankode = ? AND arek = ?"),
                                 {dossier, plan, arek}, "reading the analytic account");
    if (!account.next())
        return (void)refuseCall(c, QStringLiteral("FOUT : Analytische rekening %1/%2 bestaat niet").arg(plan, arek));
    // The statement below replaces an existing line without a word, so adding and changing have to
    // be told apart here.
    if (action == QLatin1String("I") && exists)
        return (void)refuseCall(c, QStringLiteral("FOUT : De investering is al gekoppeld aan %1/%2").arg(plan, arek));
    if (action == QLatin1String("U") && !exists)
        return (void)refuseCall(c, QStringLiteral("FOUT : Lijn niet gevonden"));
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO afs_anl (dossierid, bjnr, volgnr, plankode, arek, soortbedrag, bedrag) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             key + QVariantList{kind, bedrag}, "storing the distribution line");
    answerResult(c, okResult());
}

// ---- handlers: the business-assets table ----

const char *const kBmtColumns =
    "volgnr, oms, datumaank, datumherz, afsbjnr, afsvolgnr, a_kl, a_klnr, a_bjnr, a_soortdoc, a_dagb, a_volgnr, a_docnr, "
    "a_mvh, a_btw, a_btw59, a_btwr, verkocht, v_mvh, v_btw, v_btwr, v_kl, v_klnr, v_comm, v_bjnr, v_soortdoc, v_dagb, "
    "v_volgnr, v_docnr, datumverk";

// The thirty columns follow kBmtColumns by position; the two lists change together.
std::unique_ptr<TFDMemTable> bmtRows(QSqlQuery &q)
{
    return rowsTable(q, {{"VOLGNR", FieldType::Integer, 0},   {"OMS", FieldType::String, 80},
                         {"DATUMAANK", FieldType::Date, 0},   {"DATUMHERZ", FieldType::Date, 0},
                         {"AFSBJNR", FieldType::Integer, 0},  {"AFSVOLGNR", FieldType::Integer, 0},
                         {"A_KL", FieldType::String, 1},      {"A_KLNR", FieldType::String, 10},
                         {"A_BJNR", FieldType::Integer, 0},   {"A_SOORTDOC", FieldType::String, 6},
                         {"A_DAGB", FieldType::String, 6},    {"A_VOLGNR", FieldType::Integer, 0},
                         {"A_DOCNR", FieldType::String, 9},   {"A_MVH", FieldType::Currency, 0},
                         {"A_BTW", FieldType::Currency, 0},   {"A_BTW59", FieldType::Currency, 0},
                         {"A_BTWR", FieldType::String, 6},    {"VERKOCHT", FieldType::String, 1},
                         {"V_MVH", FieldType::Currency, 0},   {"V_BTW", FieldType::Currency, 0},
                         {"V_BTWR", FieldType::String, 6},    {"V_KL", FieldType::String, 1},
                         {"V_KLNR", FieldType::String, 10},   {"V_COMM", FieldType::String, 80},
                         {"V_BJNR", FieldType::Integer, 0},   {"V_SOORTDOC", FieldType::String, 1},
                         {"V_DAGB", FieldType::String, 6},    {"V_VOLGNR", FieldType::Integer, 0},
                         {"V_DOCNR", FieldType::String, 9},   {"DATUMVERK", FieldType::Date, 0}});
}

// pSel a pattern on the description, pSorted 0 by purchase date, 1 by revision date, and
// two date ranges, each -1, -1 for none.
void getBusinessAssets(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The arguments are passed on in the order of the selection's members: text, sort order, the
    // range of purchase dates and the range of revision dates.
    QSqlQuery q = businessAssetList(c.server.storage().db(), c.session->dossierId,
                                    {c.inString(0), c.inInt(1), c.inDouble(2), c.inDouble(3), c.inDouble(4), c.inDouble(5)});
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("QRY"), bmtRows(q));
    c.setDataSets(c.resultOrdinal(), sets);
    c.setRecord(c.ordinalOf("pResult"), *okResult());
}

// With `verkocht` the caller also learns whether the item is sold. It is left as it was when the
// item does not exist.
bool bmtExists(QSqlDatabase db, int dossier, int volgnr, QString *verkocht = nullptr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT verkocht FROM bmt WHERE dossierid = ? AND volgnr = ?"), {dossier, volgnr},
                           "reading the item");
    if (!q.next())
        return false;
    if (verkocht)
        *verkocht = q.value(0).toString().trimmed();
    return true;
}

// Stores an item (new: the next number). Returns why not, or empty.
QString storeBusinessAsset(QSqlDatabase db, int dossier, const TBMTh &b, bool insert, int *volgnr = nullptr)
{
    if (b.Oms.trimmed().isEmpty())
        return QStringLiteral("FOUT : nog geen omschrijving ingegeven");
    if (b.a_mvh == 0)
        return QStringLiteral("FOUT : nog geen bedrag ingegeven");
    // These fifteen fields serve both the INSERT and the UPDATE, which name them in the same
    // order. Texts are cut to the widths that bmtRows gives its columns, and dates lose their time
    // of day.
    const QVariantList fields = {notNull(b.Oms.trimmed().left(80)), std::floor(b.DatumAank), std::floor(b.DatumHerz),
                                 b.AfsBjnr, b.AfsVolgnr, notNull(b.a_kl.trimmed().left(1)), notNull(b.a_klnr.trimmed().left(10)),
                                 b.a_bjnr, notNull(b.a_soortdoc.trimmed().left(6)), notNull(b.a_dagb.trimmed().left(6)),
                                 notNull(b.a_docnr.trimmed().left(9)), RoundDec(b.a_mvh, 2), RoundDec(b.a_btw, 2),
                                 RoundDec(b.a_btw59, 2), notNull(b.a_btwr.trimmed().left(6))};
    if (insert) {
        // A new item gets the next number of the dossier; the number in the record received is
        // used only for a change.
        QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM bmt WHERE dossierid = ?"), {dossier},
                                  "numbering the item");
        next.next();
        const int nr = next.value(0).toInt();
        runBound(db,
                 QStringLiteral("INSERT INTO bmt (oms, datumaank, datumherz, afsbjnr, afsvolgnr, a_kl, a_klnr, a_bjnr, "
                                "a_soortdoc, a_dagb, a_docnr, a_mvh, a_btw, a_btw59, a_btwr, a_volgnr, verkocht, dossierid, "
                                "volgnr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?)"),
                 fields + QVariantList{b.a_volgnr, dossier, nr}, "storing the item");
        // processOpenings asks for the number, to remember which items an import made.
        if (volgnr)
            *volgnr = nr;
        return QString();
    }
    if (!bmtExists(db, dossier, b.Volgnr))
        return QStringLiteral("FOUT : Item niet gevonden");
    // The purchase document's sequence number is the server's: a change keeps it.
    runBound(db,
             QStringLiteral("UPDATE bmt SET oms = ?, datumaank = ?, datumherz = ?, afsbjnr = ?, afsvolgnr = ?, a_kl = ?, "
                            "a_klnr = ?, a_bjnr = ?, a_soortdoc = ?, a_dagb = ?, a_docnr = ?, a_mvh = ?, a_btw = ?, "
                            "a_btw59 = ?, a_btwr = ? WHERE dossierid = ? AND volgnr = ?"),
             fields + QVariantList{dossier, b.Volgnr}, "storing the item");
    return QString();
}

void insertUpdateBusinessAsset(Call &c)
{
    if (!needsLevel(c))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    auto record = c.inRecord(1);
    const auto *b = dynamic_cast<const TBMTh *>(record.get());
    if (!b || (mode != QLatin1String("I") && mode != QLatin1String("U")))
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen item ontvangen"));
    // The same routine stores items from an import, so both ways in share its checks.
    const QString why = storeBusinessAsset(c.server.storage().db(), c.session->dossierId, *b, mode == QLatin1String("I"));
    if (!why.isEmpty())
        return (void)refuseCall(c, why);
    answerResult(c, okResult());
}

void deleteBusinessAsset(Call &c)
{
    if (!needsLevel(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    if (!bmtExists(db, c.session->dossierId, c.inInt(0)))
        return (void)refuseCall(c, QStringLiteral("FOUT : Item niet gevonden"));
    // Only the item goes. An investment it refers to stays in the register.
    runBound(db, QStringLiteral("DELETE FROM bmt WHERE dossierid = ? AND volgnr = ?"), {c.session->dossierId, c.inInt(0)},
             "deleting the item");
    answerResult(c, okResult());
}

void recordBusinessAssetSale(QSqlDatabase db, int dossier, const TBMTverkoop &v)
{
    // Checks nothing and overwrites an earlier sale, so callers have to make sure that the item
    // exists and is not sold. The document kind is fixed to 'V', a sales document.
    runBound(db,
             QStringLiteral("UPDATE bmt SET verkocht = 'J', v_mvh = ?, v_btw = ?, v_btwr = ?, v_kl = ?, v_klnr = ?, v_comm = ?, "
                            "v_bjnr = ?, v_soortdoc = 'V', v_dagb = ?, v_volgnr = ?, v_docnr = ?, datumverk = ? WHERE "
                            "dossierid = ? AND volgnr = ?"),
             {RoundDec(v.v_mvh, 2), RoundDec(v.v_btw, 2), notNull(v.v_btwr.trimmed().left(6)), notNull(v.v_kl.trimmed().left(1)),
              notNull(v.v_klnr.trimmed().left(10)), notNull(v.Comm.trimmed().left(80)), v.v_bjnr,
              notNull(v.v_dagb.trimmed().left(6)), v.v_volgnr, notNull(v.v_docnr.trimmed().left(9)), std::floor(v.DatumVerk),
              dossier, v.Volgnr},
             "recording the sale");
}

// "V" records the sale of an item not sold; "A" cancels the sale of a sold one.
void sellBusinessAsset(Call &c)
{
    if (!needsLevel(c))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    auto record = c.inRecord(1);
    const auto *v = dynamic_cast<const TBMTverkoop *>(record.get());
    if (!v)
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen verkoop ontvangen"));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    QString sold;
    if (!bmtExists(db, dossier, v->Volgnr, &sold))
        return (void)refuseCall(c, QStringLiteral("FOUT : Item niet gevonden"));
    // Cancelling puts the sale's columns back to the values a new row gets, with -1 for the
    // numbers and 0 for the date, so the item looks as if it had not been sold.
    if (mode == QLatin1String("A")) {
        if (sold != QLatin1String("J"))
            return (void)refuseCall(c, QStringLiteral("FOUT : Het item is niet verkocht"));
        runBound(db,
                 QStringLiteral("UPDATE bmt SET verkocht = 'N', v_mvh = 0, v_btw = 0, v_btwr = '', v_kl = '', v_klnr = '', "
                                "v_comm = '', v_bjnr = -1, v_soortdoc = '', v_dagb = '', v_volgnr = -1, v_docnr = '', "
                                "datumverk = 0 WHERE dossierid = ? AND volgnr = ?"),
                 {dossier, v->Volgnr}, "cancelling the sale");
        return answerResult(c, okResult());
    }
    if (mode != QLatin1String("V"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige actie"));
    if (sold == QLatin1String("J"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Het item is al verkocht"));
    // A sale needs an amount and a date; the other fields of the record may stay empty.
    if (v->v_mvh == 0 || v->DatumVerk <= 0)
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen bedrag of datum van verkoop"));
    recordBusinessAssetSale(db, dossier, *v);
    answerResult(c, okResult());
}

// ---- handlers: opening import ----

// The method codes of an opening row: "L" straight-line per month, "LD" per day, "D"
// declining per month, "DD" per day, "M" own method, "N" not depreciated.
std::optional<std::pair<int, QString>> openingMethod(const QString &code)
{
    // Each code gives the method number and the state that is stored as opafschrijven. "N" gets
    // method 1 only because the column needs a value: its state "N" keeps runs away from it.
    static const std::map<QString, std::pair<int, QString>> methods = {
        {QStringLiteral("L"), {1, QStringLiteral("J")}},  {QStringLiteral("LD"), {0, QStringLiteral("J")}},
        {QStringLiteral("D"), {3, QStringLiteral("J")}},  {QStringLiteral("DD"), {2, QStringLiteral("J")}},
        {QStringLiteral("M"), {4, QStringLiteral("J")}},  {QStringLiteral("N"), {1, QStringLiteral("N")}}};
    const auto it = methods.find(code.trimmed().toUpper());
    if (it == methods.end())
        return std::nullopt;
    return it->second;
}

// Why an investment row cannot be taken over, or empty.
QString openingRefusal(QSqlDatabase db, int dossier, const TFDMemTable &t, int &bjnr, GroupRow &group)
{
    // Fills `bjnr` and `group` along the way, so they are usable only when the answer is empty.
    // The row names its fiscal year by code, not by number.
    const QString bjkode = fieldText(t, "bjkode");
    QSqlQuery year = runBound(db, QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? AND kode = ?"), {dossier, bjkode},
                              "reading the fiscal year");
    if (!year.next())
        return QStringLiteral("boekjaar %1 bestaat niet").arg(bjkode);
    bjnr = year.value(0).toInt();
    // The row brings just the sub group's code, so the main group is taken from the group found
    // under it.
    QSqlQuery g = runBound(db,
                           QStringLiteral("SELECT niv1 FROM afsgroepen WHERE dossierid = ? AND niv2 = ? AND niv2 <> 'xxxxxx'"),
                           {dossier, fieldText(t, "niv2")}, "reading the group");
    if (!g.next())
        return QStringLiteral("groep %1 bestaat niet").arg(fieldText(t, "niv2"));
    // The group was found a moment ago, so the result is used without a test.
    group = *groupOf(db, dossier, g.value(0).toString(), fieldText(t, "niv2"));
    if (!openingMethod(fieldText(t, "methode")))
        return QStringLiteral("ongeldige methode %1").arg(fieldText(t, "methode"));
    // An amount of 0 would also be the divisor of the percentage in openInvestments.
    if (fieldNumber(t, "bedrag") == 0)
        return QStringLiteral("geen bedrag");
    if (fieldText(t, "oms").isEmpty())
        return QStringLiteral("geen omschrijving");
    return QString();
}

void removeOpenedInvestments(QSqlDatabase db, int dossier)
{
    // Only investments listed in afs_opened are removed; those made from purchases stay. The list
    // itself is emptied last, because the four statements need it to find their rows.
    for (const char *table : {"afsd", "afs_docs", "afs_anl", "afsh"})
        runBound(db,
                 QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND EXISTS (SELECT 1 FROM afs_opened o WHERE o.dossierid = "
                                "%1.dossierid AND o.bjnr = %1.bjnr AND o.volgnr = %1.volgnr)").arg(QLatin1String(table)),
                 {dossier}, "removing the opened investments");
    // Rows with bjnr -1 mark business-assets items, which an import of investments leaves alone.
    runBound(db, QStringLiteral("DELETE FROM afs_opened WHERE dossierid = ? AND bjnr <> -1"), {dossier},
             "removing the opened investments");
}

// Takes over the investments of the rows with the depreciation booked so far: the figures
// are in the ledger's opening balances already, so nothing is booked.
void openInvestments(QSqlDatabase db, int dossier, const TFDMemTable &t, int bjnr, const GroupRow &g)
{
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM afsh WHERE dossierid = ? AND bjnr = ?"),
                              {dossier, bjnr}, "numbering the investment");
    next.next();
    const int volgnr = next.value(0).toInt();
    // The method code was accepted by openingRefusal before, so the optional holds a value.
    const auto [methode, opafschrijven] = *openingMethod(fieldText(t, "methode"));
    // For the methods per month the row gives the duration in years, and 5 is stored as 60 months.
    // The other methods keep their end date and get a duration of 0.
    const bool perMonth = methode == 1 || methode == 3;
    insertRow(db, "INSERT", QStringLiteral("afsh"),
              {{QStringLiteral("dossierid"), dossier},
               {QStringLiteral("bjnr"), bjnr},
               {QStringLiteral("volgnr"), volgnr},
               {QStringLiteral("bjkode"), fieldText(t, "bjkode")},
               {QStringLiteral("niv1"), g.niv1},
               {QStringLiteral("niv2"), g.niv2},
               {QStringLiteral("oms"), fieldText(t, "oms").left(80)},
               {QStringLiteral("status"), 0},
               {QStringLiteral("datumaank"), std::floor(fieldNumber(t, "datumaank"))},
               {QStringLiteral("datumstart"), std::floor(fieldNumber(t, "datumstart"))},
               {QStringLiteral("datumeinde"), perMonth ? 0.0 : std::floor(fieldNumber(t, "datumeinde"))},
               {QStringLiteral("methode"), methode},
               {QStringLiteral("duurtijd"), perMonth ? int(fieldNumber(t, "duurtijd")) * 12 : 0},
               {QStringLiteral("bedrag"), RoundDec(fieldNumber(t, "bedrag"), 2)},
               {QStringLiteral("restwaarde"), RoundDec(fieldNumber(t, "restwaarde"), 2)},
               {QStringLiteral("opafschrijven"), opafschrijven},
               {QStringLiteral("brs_inv"), g.inv},
               {QStringLiteral("brs_afs"), g.afs},
               {QStringLiteral("brs_kos"), g.kos},
               {QStringLiteral("brs_meer"), g.meer},
               {QStringLiteral("brs_min"), g.min},
               {QStringLiteral("isinvaftrek1"), fieldNumber(t, "invaftrek1") != 0 ? QStringLiteral("J") : QStringLiteral("N")},
               {QStringLiteral("invaftrek1"), fieldNumber(t, "invaftrek1")},
               {QStringLiteral("isinvaftrek2"), fieldNumber(t, "invaftrek2") != 0 ? QStringLiteral("J") : QStringLiteral("N")},
               {QStringLiteral("invaftrek2"), fieldNumber(t, "invaftrek2")}},
              "storing the investment");
    // Marks the investment as one made by an import, so that a later import may remove it.
    runBound(db, QStringLiteral("INSERT INTO afs_opened (dossierid, bjnr, volgnr) VALUES (?, ?, ?)"), {dossier, bjnr, volgnr},
             "storing the investment");
    const double depreciated = RoundDec(fieldNumber(t, "afs_bedrag"), 2);
    // Without earlier depreciation there is no line, and dla keeps its default of 0; the first run
    // then starts from the start date.
    if (depreciated == 0)
        return;
    const double day = std::floor(fieldNumber(t, "afs_datum"));
    // One definitive line sums up everything before the take-over; "Y" tells it from lines of a
    // run. Its entry number is 0, since this action booked nothing. depreciatedSoFar counts the
    // line, so the next run books only what comes on top.
    runBound(db,
             QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, datum, saantal, aantal, bedrag, perc, status, "
                            "div_bjnr, div_bjkode, div_soortdoc, div_dagb, div_volgnr, div_docnr) VALUES (?, ?, ?, 1, ?, 'Y', ?, "
                            "?, ?, 0, ?, ?, 'D', ?, 0, ?)"),
             {dossier, bjnr, volgnr, day, fieldNumber(t, "afs_aantal"), depreciated,
              RoundDec(depreciated / fieldNumber(t, "bedrag") * 100, 2), bjnr, fieldText(t, "bjkode"),
              fieldText(t, "afs_dagb"), fieldText(t, "afs_docnr")},
             "storing the opening depreciation");
    refreshDla(db, dossier, bjnr, volgnr);
}

std::unique_ptr<TBMTh> businessAssetOf(const TFDMemTable &t)
{
    // Fields that the row does not carry keep the values of a new record. The kind of the purchase
    // document is fixed to "A".
    auto p = ksb::datasnap::makeRecord<TBMTh>();
    TBMTh &b = *p;
    b.Oms = fieldText(t, "oms");
    b.DatumAank = fieldNumber(t, "datumaank");
    b.DatumHerz = fieldNumber(t, "datumherz");
    b.a_kl = fieldText(t, "a_kl");
    b.a_klnr = fieldText(t, "a_klnr");
    b.a_soortdoc = QStringLiteral("A");
    b.a_dagb = fieldText(t, "a_dagb");
    b.a_docnr = fieldText(t, "a_docnr");
    b.a_mvh = fieldNumber(t, "a_mvh");
    b.a_btw = fieldNumber(t, "a_btw");
    b.a_btw59 = fieldNumber(t, "a_btw59");
    b.a_btwr = fieldText(t, "a_btwr");
    return p;
}

// pSoort 1 investments, 2 the business-assets table, from the stream of the workbook's
// rows; all or none. pDeleteFirst removes what earlier openings of the kind brought.
void processOpenings(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    const int kind = c.inInt(0);
    if (kind != 1 && kind != 2)
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige soort openingen"));
    TFDMemTable t;
    if (!loadStream(c, 2, t))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    QStringList reasons;
    // One element per row, also for a refused one, so that row i of the second pass finds its year
    // and group at index i.
    std::vector<std::pair<int, GroupRow>> targets;
    for (t.First(); !t.Eof(); t.Next()) {
        const int row = int(fieldNumber(t, "volgnr"));
        if (kind == 1) {
            int bjnr = 0;
            GroupRow g;
            const QString why = openingRefusal(db, dossier, t, bjnr, g);
            if (!why.isEmpty())
                reasons << QStringLiteral("rij %1 : %2").arg(row).arg(why);
            targets.emplace_back(bjnr, g);
        } else {
            const QString sold = fieldText(t, "verkocht");
            // The same two conditions on which storeBusinessAsset would refuse a new item, tested
            // here for all rows before anything is written, plus a valid sold flag.
            if (fieldText(t, "oms").isEmpty() || fieldNumber(t, "a_mvh") == 0 ||
                (sold != QLatin1String("J") && sold != QLatin1String("N")))
                reasons << QStringLiteral("rij %1 : omschrijving, aankoopbedrag of code verkoop ongeldig").arg(row);
        }
    }
    // All reasons are given at once, one per row, so the user can correct the workbook in one go.
    // Nothing has been deleted or stored yet.
    if (!reasons.isEmpty())
        return (void)refuseCall(c, reasons.join(u'\r'));
    if (c.inBool(1)) {
        // Each kind removes only what its own earlier opening made: the business-assets
        // items are marked with bjnr -1.
        if (kind == 1) {
            removeOpenedInvestments(db, dossier);
        } else {
            runBound(db,
                     QStringLiteral("DELETE FROM bmt WHERE dossierid = ? AND volgnr IN (SELECT volgnr FROM afs_opened WHERE "
                                    "dossierid = ? AND bjnr = -1)"),
                     {dossier, dossier}, "removing the opened items");
            runBound(db, QStringLiteral("DELETE FROM afs_opened WHERE dossierid = ? AND bjnr = -1"), {dossier},
                     "removing the opened items");
        }
    }
    int i = 0;
    // The second pass walks the rows in the same order as the first, and `i` keeps step with it.
    // It is the number of rows taken over at the end.
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        if (kind == 1) {
            openInvestments(db, dossier, t, targets[std::size_t(i)].first, targets[std::size_t(i)].second);
            continue;
        }
        int volgnr = 0;
        // The reasons for a refusal were ruled out in the first pass, so only the number of the
        // new item is of interest.
        storeBusinessAsset(db, dossier, *businessAssetOf(t), true, &volgnr);
        // The -1 stands in the place of the fiscal year, which an item does not have, and keeps
        // these marks apart from those of investments.
        runBound(db, QStringLiteral("INSERT INTO afs_opened (dossierid, bjnr, volgnr) VALUES (?, -1, ?)"), {dossier, volgnr},
                 "storing the item");
        if (fieldText(t, "verkocht") == QLatin1String("J"))
            runBound(db,
                     QStringLiteral("UPDATE bmt SET verkocht = 'J', datumverk = ?, v_kl = ?, v_klnr = ?, v_soortdoc = 'V', "
                                    "v_dagb = ?, v_docnr = ?, v_mvh = ?, v_btw = ?, v_btwr = ?, v_comm = ? WHERE dossierid = ? "
                                    "AND volgnr = ?"),
                     {std::floor(fieldNumber(t, "datumverk")), fieldText(t, "v_kl"), fieldText(t, "v_klnr"),
                      fieldText(t, "v_dagb"), fieldText(t, "v_docnr"), RoundDec(fieldNumber(t, "v_mvh"), 2),
                      RoundDec(fieldNumber(t, "v_btw"), 2), fieldText(t, "v_btwr"), fieldText(t, "v_comm"), dossier, volgnr},
                     "storing the sale");
    }
    auto r = okResult();
    r->xGood = i;
    answerResult(c, std::move(r));
}

// ---- the dashboard's panel ----

void getDashboardAssets(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The group of the panel's tree: empty (or "*") for all.
    QString where;
    QVariantList values = {c.session->dossierId};
    // Arguments 0 and 1 are the main group and the sub group; each one given adds its condition
    // and its value together.
    for (int i : {0, 1}) {
        const QString niv = c.inString(i).trimmed();
        if (niv.isEmpty() || niv == QLatin1String("*"))
            continue;
        where += i == 0 ? QStringLiteral(" AND h.niv1 = ?") : QStringLiteral(" AND h.niv2 = ?");
        values << niv;
    }
    // The inner SELECT adds up an investment's lines whatever their status, as depreciatedSoFar
    // does, so provisional depreciation shows in the panel. Sold investments are left out.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT h.bjkode, h.oms, h.dla, h.bedrag, (SELECT COALESCE(SUM(d.bedrag), 0) FROM "
                                          "afsd d WHERE d.dossierid = h.dossierid AND d.bjnr = h.bjnr AND d.volgnr = "
                                          "h.volgnr) FROM afsh h WHERE h.dossierid = ? AND h.status IN (0, 1)%1 ORDER BY "
                                          "h.bjnr, h.oms, h.volgnr").arg(where),
                           values, "reading the investments");
    answerDataSet(c, QStringLiteral("AFS"), rowsTable(q, {{"bjkode", FieldType::String, 10},
                                                          {"oms", FieldType::String, 60},
                                                          {"dla", FieldType::Date, 0},
                                                          {"bedrag", FieldType::Currency, 0},
                                                          {"afgeschreven", FieldType::Currency, 0}}));
}

// ---- demo data ----

struct DemoBase {
    // One line of a demo document: its account, its description and its amount without VAT.
    const char *brs, *oms;
    double base;
};

// A purchase ("A") or sales ("V") document at 21 % booked definitively through the one
// booking routine, from its cost or revenue lines.
DocKey demoDocument(QSqlDatabase db, int dossier, const char *soortdoc, const char *dagb, const char *klnr,
                    const QDate &datum, const QString &comm, std::initializer_list<DemoBase> lines)
{
    const bool sales = *soortdoc == 'V';
    double base = 0;
    for (const DemoBase &l : lines)
        base += l.base;
    // Rounds to the cent: 105.55 at 21 % is 2216.55 hundredths, rounded to 2217, which gives
    // 22.17.
    const double btw = std::round(base * 21) / 100;
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1, COALESCE(MAX(CAST(doc AS INTEGER)), 0) + 1 "
                                             "FROM doc_headers WHERE dossierid = ? AND bjnr = 1 AND soortdoc = ? AND dagb = ?"),
                              {dossier, QLatin1String(soortdoc), QLatin1String(dagb)}, "demo assets");
    next.next();
    // The status is left at the record's own default, unlike in bookEntry, which sets 1. The
    // number and document number are formed the same way as there.
    BookingDocument d;
    d.key = {1, QLatin1String(soortdoc), QLatin1String(dagb), next.value(0).toInt()};
    d.doc = QString::number(next.value(1).toLongLong()).rightJustified(8, u'0');
    next.finish();
    d.bdatum = dateToDateTime(datum);
    d.vdatum = d.bdatum + 30;
    d.klnr = QLatin1String(klnr);
    d.totaal = base + btw;
    d.btw = btw;
    d.comm = comm;
    for (const DemoBase &l : lines)
        d.vatLines.push_back({QLatin1String(l.brs), QString::fromUtf8(l.oms),
                              sales ? QStringLiteral("V21") : QStringLiteral("A83"), QStringLiteral("NORMAAL"), l.base, 4,
                              100});
    // The demo's data are fixed, so a refusal means that the setup does not fit; it stops the
    // seeding with the document's name in the message.
    if (const QString refused = bookDocument(db, dossier, d); !refused.isEmpty())
        throw std::runtime_error(QStringLiteral("demo asset document %1 %2: %3")
                                     .arg(d.key.dagb)
                                     .arg(d.key.volgnr)
                                     .arg(refused)
                                     .toStdString());
    return d.key;
}

// A completed candidate of the waiting lines of one code, turned into an investment by
// the processing routine; with `businessAsset` also an item of the business-assets table.
void demoInvestment(QSqlDatabase db, const Year &year, const QString &code, const QVariantHash &fields,
                    bool businessAsset = true)
{
    // Builds the row a client would send for a completed candidate, so that the demo goes through
    // the same checks and bookings as a real one. The columns are those that processCandidate
    // reads.
    TFDMemTable row;
    for (const char *name : {"brsafpcode", "niv1", "niv2", "oms", "opafschrijven", "brs_inv", "brs_afs", "brs_kos",
                                "brs_meer", "brs_min", "boek_dagb", "isinvaftrek1", "isinvaftrek2", "comm"})
        row.AddField(QLatin1String(name), FieldType::String, 80);
    for (const char *name : {"datumaank", "datumstart", "datumeinde", "boek_bdatum", "restwaarde", "invaftrek1",
                                "invaftrek2"})
        row.AddField(QLatin1String(name), FieldType::Float);
    for (const char *name : {"methode", "duurtijd", "status"})
        row.AddField(QLatin1String(name), FieldType::Integer);
    for (const char *name : {"opbmt", "bmt_klnr", "bmt_btwr"})
        row.AddField(QLatin1String(name), FieldType::String, 10);
    for (const char *name : {"bmt_mvh", "bmt_btw", "bmt_btw59", "bmt_datumherz"})
        row.AddField(QLatin1String(name), FieldType::Float);
    row.Open();
    row.Append();
    // Each demo investment is also an item of the business-assets table, revisable for
    // five years, with the amount and VAT of its purchase.
    double amount = 0;
    QString klnr;
    // The amount and the supplier are taken from the lines waiting under the code. For a code with
    // several lines the amounts add up, and the supplier is that of the last line.
    for (const WaitingLine &w : waitingLines(db, 1, false))
        if (w.code == code) {
            amount += w.amount(false);
            QSqlQuery h = runBound(db,
                                   QStringLiteral("SELECT klnr FROM doc_headers WHERE dossierid = 1 AND bjnr = ? AND "
                                                  "soortdoc = ? AND dagb = ? AND volgnr = ?"),
                                   {w.key.bjnr, w.key.soortdoc, w.key.dagb, w.key.volgnr}, "demo assets");
            if (h.next())
                klnr = h.value(0).toString();
        }
    row.FieldByName(QStringLiteral("opbmt")).SetAsString(businessAsset ? QStringLiteral("J") : QStringLiteral("N"));
    row.FieldByName(QStringLiteral("bmt_klnr")).SetAsString(klnr);
    row.FieldByName(QStringLiteral("bmt_btwr")).SetAsString(QStringLiteral("NORMAAL"));
    row.FieldByName(QStringLiteral("bmt_mvh")).SetAsFloat(amount);
    row.FieldByName(QStringLiteral("bmt_btw")).SetAsFloat(std::round(amount * 21) / 100);
    row.FieldByName(QStringLiteral("bmt_btw59")).SetAsFloat(std::round(amount * 21) / 100);
    if (fields.contains(QStringLiteral("datumaank")))
        row.FieldByName(QStringLiteral("bmt_datumherz"))
            .SetAsFloat(dateToDateTime(toQDate(fields.value(QStringLiteral("datumaank")).toDouble()).addYears(5)));
    row.FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
    row.FieldByName(QStringLiteral("opafschrijven")).SetAsString(QStringLiteral("J"));
    row.FieldByName(QStringLiteral("boek_dagb")).SetAsString(QStringLiteral("AFSCHR"));
    row.FieldByName(QStringLiteral("status")).SetAsInteger(1);
    // The caller's fields come last and so overrule the defaults set above. Each key has to be one
    // of the columns added at the start.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.FieldByName(it.key()).SetAsVariant(it.value());
    row.Post();
    const QString why = processCandidate(db, 1, year, row);
    if (!why.isEmpty())
        throw std::runtime_error(("demo investment: " + why).toStdString());
}

// The demo register of "Demo BV": the suspense accounts and group accounts, purchases on
// the suspense account turned into investments of each method, a definitive run to the
// end of last month, one investment written off and one of the own method; still waiting
// a purchase of three lines of one code and one single line, and a sale of two lines.
void seedRegister(QSqlDatabase db)
{
    // A row in the parameter table means that the register was filled before, so a further start
    // leaves the data alone.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM afspm"), {}, "demo assets");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // The demo needs dossier 1 with fiscal year 1. Without them there is nothing to book on.
    const auto year = yearOf(db, 1, 1);
    if (!year)
        return;
    // The whole demo is booked in one transaction, which is committed at the very end.
    db.transaction();
    const struct {
        const char *brs, *oms;
        int soort;
    } accounts[] = {{"499100", "Wachtrekening aankoop investeringen", 2}, {"499200", "Wachtrekening verkoop investeringen", 2},
                    {"221900", "Geboekte afschrijvingen gebouwen", 0},     {"230900", "Geboekte afschrijvingen installaties", 0},
                    {"240900", "Geboekte afschrijvingen meubilair", 0},    {"241900", "Geboekte afschrijvingen rollend materieel", 0},
                    {"663000", "Minderwaarden op realisatie vaste activa", 3},
                    {"763000", "Meerwaarden op realisatie vaste activa", 3}};
    // Dossiers 1 and 2 both get the accounts and the groups' settings; the documents and
    // investments below are for dossier 1 only.
    for (int dossier : {1, 2}) {
        for (const auto &a : accounts)
            runBound(db, QStringLiteral("INSERT OR IGNORE INTO bjar (dossierid, bjnr, brs, oms, soort) VALUES (?, 1, ?, ?, ?)"),
                     {dossier, QLatin1String(a.brs), QString::fromUtf8(a.oms), a.soort}, "demo assets");
        // Rows 3 and 4 are the suspense accounts that waitingLines looks up. They must exist
        // before the first purchase is processed.
        runBound(db, QStringLiteral("INSERT INTO afspm (dossierid, nr, par1, oms) VALUES (?, 3, ?, '499100'), (?, 4, ?, '499200')"),
                 {dossier, QStringLiteral("Wachtrekening aankopen"), dossier, QStringLiteral("Wachtrekening verkopen")},
                 "demo assets");
        const struct {
            const char *niv1, *inv, *afs;
            int methode, duurtijd;
        } groupAccounts[] = {{"2200", "221000", "221900", 0, 20}, {"2400", "240000", "240900", 1, 5}};
        // The update goes by main group, so it sets the same accounts on the main group and all
        // its sub groups. The next statement then gives sub group 2430 accounts of its own.
        for (const auto &g : groupAccounts)
            runBound(db,
                     QStringLiteral("UPDATE afsgroepen SET brs_inv = ?, brs_afs = ?, brs_kos = '630000', brs_meer = '763000', "
                                    "brs_min = '663000', methode = ?, duurtijd = ?, bmtjaren = 5 WHERE dossierid = ? AND niv1 = ?"),
                     {QLatin1String(g.inv), QLatin1String(g.afs), g.methode, g.duurtijd, dossier, QLatin1String(g.niv1)},
                     "demo assets");
        runBound(db, QStringLiteral("UPDATE afsgroepen SET brs_inv = '241000', brs_afs = '241900' WHERE dossierid = ? AND niv2 = '2430'"),
                 {dossier}, "demo assets");
    }
    const int y = year->van.year();
    const QDate today = QDate::currentDate();
    // Purchases early in the year, so that last month's run has something to book.
    const auto day = [y](int month, int d) { return QDate(y, month, d); };
    // The purchases are booked one by one on the purchase suspense account 499100, where each
    // leaves a waiting line for demoInvestment to pick up by its code.
    const DocKey van = demoDocument(db, 1, "A", "AANK", "000007/000", day(1, 15), QStringLiteral("Bestelwagen"),
                                    {{"499100", "Bestelwagen Ford Transit", 30000}});
    const DocKey meubel = demoDocument(db, 1, "A", "AANK", "000003/000", day(2, 10), QStringLiteral("Kantoorinrichting"),
                                       {{"499100", "Bureaus en kasten", 4800}});
    const DocKey server = demoDocument(db, 1, "A", "AANK", "000002/000", day(3, 1), QStringLiteral("Informatica"),
                                       {{"499100", "Server en netwerk", 6000}});
    const DocKey dak = demoDocument(db, 1, "A", "AANK", "000001/000", day(3, 15), QStringLiteral("Dakwerken"),
                                    {{"499100", "Renovatie dak magazijn", 25000}});
    const DocKey tafel = demoDocument(db, 1, "A", "AANK", "000003/000", day(4, 2), QStringLiteral("Vergadertafel"),
                                      {{"499100", "Vergadertafel eik", 1200}});
    const DocKey laptop = demoDocument(db, 1, "A", "AANK", "000002/000", day(1, 5), QStringLiteral("Laptop"),
                                       {{"499100", "Laptop boekhouding", 900}});
    const auto codeOf = [](const DocKey &k) { return LineKey{k.bjnr, k.soortdoc, k.dagb, k.volgnr, 1, 0}.ownCode(); };
    // Which line of a document is on the suspense account depends on the derivation:
    // take the code of the waiting line of that document.
    const auto waitingCode = [&db](const DocKey &k) {
        for (const WaitingLine &w : waitingLines(db, 1, false))
            if (w.key.volgnr == k.volgnr && w.key.dagb == k.dagb && w.key.soortdoc == k.soortdoc)
                return w.code;
        return QString();
    };
    Q_UNUSED(codeOf);
    const double d0 = 0;
    const auto dt = [](const QDate &d) { return dateToDateTime(d); };
    // The fields that the demo investments have in common, with a residual value of 0 unless it is
    // replaced.
    const auto common = [&](const char *niv1, const char *niv2, const char *inv, const char *afs) {
        return QVariantHash{{QStringLiteral("niv1"), QLatin1String(niv1)},     {QStringLiteral("niv2"), QLatin1String(niv2)},
                            {QStringLiteral("brs_inv"), QLatin1String(inv)},  {QStringLiteral("brs_afs"), QLatin1String(afs)},
                            {QStringLiteral("brs_kos"), QStringLiteral("630000")}, {QStringLiteral("brs_meer"), QStringLiteral("763000")},
                            {QStringLiteral("brs_min"), QStringLiteral("663000")}, {QStringLiteral("restwaarde"), d0}};
    };
    // The second set wins when a key occurs in both, which is how the van gets a residual value of
    // 3000 in place of 0. The hash is taken by value, so the caller's own is not changed.
    const auto with = [](QVariantHash h, const QVariantHash &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            h.insert(it.key(), it.value());
        return h;
    };
    // Method 1 over 60 months: a base of 30000 - 3000 = 27000 comes to 450 a month. It is started
    // on 1 January, before the purchase date, so the first month counts whole.
    demoInvestment(db, *year, waitingCode(van),
                   with(common("2400", "2430", "241000", "241900"),
                        {{QStringLiteral("oms"), QStringLiteral("Bestelwagen Ford Transit")}, {QStringLiteral("methode"), 1},
                         {QStringLiteral("duurtijd"), 60}, {QStringLiteral("datumaank"), dt(day(1, 15))},
                         {QStringLiteral("datumstart"), dt(day(1, 1))}, {QStringLiteral("restwaarde"), 3000.0},
                         {QStringLiteral("boek_bdatum"), dt(day(1, 15))}}));
    // Method 0 goes by days and needs an end date: ten years less one day, so from 10 February up
    // to and including 9 February.
    demoInvestment(db, *year, waitingCode(meubel),
                   with(common("2400", "2410", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Bureaus en kasten")}, {QStringLiteral("methode"), 0},
                         {QStringLiteral("datumaank"), dt(day(2, 10))}, {QStringLiteral("datumstart"), dt(day(2, 10))},
                         {QStringLiteral("datumeinde"), dt(day(2, 10).addYears(10).addDays(-1))},
                         {QStringLiteral("boek_bdatum"), dt(day(2, 10))}}));
    // Method 3 over 36 months, and the one demo investment with an investment deduction, of 20.
    demoInvestment(db, *year, waitingCode(server),
                   with(common("2400", "2420", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Server en netwerk")}, {QStringLiteral("methode"), 3},
                         {QStringLiteral("duurtijd"), 36}, {QStringLiteral("datumaank"), dt(day(3, 1))},
                         {QStringLiteral("datumstart"), dt(day(3, 1))}, {QStringLiteral("isinvaftrek1"), QStringLiteral("J")},
                         {QStringLiteral("invaftrek1"), 20.0}, {QStringLiteral("boek_bdatum"), dt(day(3, 1))}}));
    demoInvestment(db, *year, waitingCode(dak),
                   with(common("2200", "2210", "221000", "221900"),
                        {{QStringLiteral("oms"), QStringLiteral("Renovatie dak magazijn")}, {QStringLiteral("methode"), 2},
                         {QStringLiteral("datumaank"), dt(day(3, 15))}, {QStringLiteral("datumstart"), dt(day(3, 15))},
                         {QStringLiteral("datumeinde"), dt(day(3, 15).addYears(10).addDays(-1))},
                         {QStringLiteral("boek_bdatum"), dt(day(3, 15))}}));
    // Method 4, so the run below skips it and it keeps waiting for an amount entered by hand.
    demoInvestment(db, *year, waitingCode(tafel),
                   with(common("2400", "2410", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Vergadertafel eik")}, {QStringLiteral("methode"), 4},
                         {QStringLiteral("datumaank"), dt(day(4, 2))}, {QStringLiteral("datumstart"), dt(day(4, 2))},
                         {QStringLiteral("datumeinde"), dt(day(4, 2).addYears(5).addDays(-1))},
                         {QStringLiteral("boek_bdatum"), dt(day(4, 2))}}));
    // A duration of one month: the run up to the end of January or later depreciates the whole
    // 900, which makes it the example of a written-off investment.
    demoInvestment(db, *year, waitingCode(laptop),
                   with(common("2400", "2420", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Laptop boekhouding")}, {QStringLiteral("methode"), 1},
                         {QStringLiteral("duurtijd"), 1}, {QStringLiteral("datumaank"), dt(day(1, 5))},
                         {QStringLiteral("datumstart"), dt(day(1, 1))}, {QStringLiteral("boek_bdatum"), dt(day(1, 5))}}));
    // A printer bought in April and sold again in June on a sales line of its own, before
    // any run: the sale takes that waiting line's price and books the loss.
    const DocKey printer = demoDocument(db, 1, "A", "AANK", "000002/000", day(4, 20), QStringLiteral("Printer"),
                                        {{"499100", "Kleurenprinter", 800}});
    demoInvestment(db, *year, waitingCode(printer),
                   with(common("2400", "2420", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Kleurenprinter")}, {QStringLiteral("methode"), 1},
                         {QStringLiteral("duurtijd"), 36}, {QStringLiteral("datumaank"), dt(day(4, 20))},
                         {QStringLiteral("datumstart"), dt(day(4, 1))}, {QStringLiteral("boek_bdatum"), dt(day(4, 20))}}),
                   false);
    const DocKey resale = demoDocument(db, 1, "V", "VERK", "000004/000", day(6, 20), QStringLiteral("Verkoop printer"),
                                       {{"499200", "Verkoop kleurenprinter", 300}});
    QString resaleCode;
    // The sale asks for the code under which the new sales line waits, so that code is looked up
    // by the document just booked.
    for (const WaitingLine &w : waitingLines(db, 1, true))
        if (w.key.volgnr == resale.volgnr && w.key.dagb == resale.dagb && w.key.soortdoc == resale.soortdoc)
            resaleCode = w.code;
    QSqlQuery printed = runBound(db, QStringLiteral("SELECT bjnr, volgnr FROM afsh WHERE dossierid = 1 AND oms = 'Kleurenprinter'"),
                                 {}, "demo assets");
    const auto sold = printed.next() ? investmentOf(db, 1, printed.value(0).toInt(), printed.value(1).toInt()) : std::nullopt;
    printed.finish();
    double loss = 0;
    // The asked price of 0 is not used, because a code is named: the price is the 300 of the
    // waiting line. Against a book value of 800 that gives a loss of 500.
    const QString unsold = sold ? bookSale(db, 1, *sold, year->nr, QStringLiteral("AFSCHR"), day(6, 20), 0, resaleCode,
                                           QStringLiteral("Verkoop kleurenprinter"), loss)
                                : QStringLiteral("no printer");
    if (!unsold.isEmpty())
        throw std::runtime_error(("demo sale: " + unsold).toStdString());
    // A definitive run to the end of last month (of January early in the year).
    const QDate lastMonth = today.month() > 1 && today.year() == y ? monthEnd(y, today.month() - 1) : monthEnd(y, 1);
    runDepreciation(db, 1, *year, QStringLiteral("AFSCHR"), lastMonth, QStringLiteral("Afschrijvingen tot ") +
                                                                          lastMonth.toString(QStringLiteral("dd/MM/yyyy")));
    // Turns the lines of that run definitive, so the demo starts with booked depreciation. With
    // the three wildcards every provisional line of the dossier is taken.
    bookLines(db, 1, provisionalLines(db, 1, kAll, kAll, kAll));
    // The laptop is depreciated whole and written off.
    runBound(db, QStringLiteral("UPDATE afsh SET status = 1 WHERE dossierid = 1 AND oms = 'Laptop boekhouding'"), {},
             "demo assets");
    // Waiting: solar panels of three lines given one code, a coffee machine, and the sale
    // of the old van in two lines of one code.
    const DocKey solar = demoDocument(db, 1, "A", "AANK", "000001/000", day(5, 20), QStringLiteral("Zonnepanelen"),
                                      {{"499100", "Zonnepanelen 20 stuks", 6000},
                                       {"499100", "Omvormer", 1500},
                                       {"499100", "Plaatsing en bekabeling", 1000}});
    demoDocument(db, 1, "A", "AANK", "000003/000", day(6, 3), QStringLiteral("Koffiemachine"),
                 {{"499100", "Koffiemachine kantoor", 1000}});
    const DocKey sale = demoDocument(db, 1, "V", "VERK", "000004/000", day(6, 12), QStringLiteral("Verkoop oude bestelwagen"),
                                     {{"499200", "Verkoop oude bestelwagen", 500}, {"499200", "Verkoop trekhaak", 250}});
    // Does by hand what mergeLines does: the first waiting line's code is given to all lines of
    // the document, three for the purchase and two for the sale.
    for (bool sales : {false, true}) {
        const DocKey &k = sales ? sale : solar;
        QString code;
        for (const WaitingLine &w : waitingLines(db, 1, sales)) {
            if (w.key.volgnr != k.volgnr || w.key.dagb != k.dagb)
                continue;
            if (code.isEmpty())
                code = w.code;
            runBound(db,
                     QStringLiteral("INSERT OR REPLACE INTO afs_codes (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                    "brsafpcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     w.key.values(1) << code, "demo assets");
        }
    }
    // The written-off laptop's item was sold on; the van's depreciation goes 60 % to
    // administration and the rest to sales.
    QSqlQuery laptopItem = runBound(db, QStringLiteral("SELECT volgnr FROM bmt WHERE dossierid = 1 AND oms = 'Laptop boekhouding'"),
                                    {}, "demo assets");
    // The item was made together with the investment. Selling it here changes the business-assets
    // table alone; the investment stays written off in the register.
    if (laptopItem.next()) {
        auto sale = ksb::datasnap::makeRecord<TBMTverkoop>();
        sale->Volgnr = laptopItem.value(0).toInt();
        sale->Comm = QStringLiteral("Verkocht aan personeelslid");
        sale->DatumVerk = dateToDateTime(day(6, 30));
        sale->v_kl = QStringLiteral("K");
        sale->v_mvh = 150;
        sale->v_btw = 31.5;
        sale->v_btwr = QStringLiteral("NORMAAL");
        recordBusinessAssetSale(db, 1, *sale);
    }
    // 'P' with 60 sends 60 % to the first analytic account, and 'S' gives the second whatever
    // remains, so its amount is 0.
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO afs_anl (dossierid, bjnr, volgnr, plankode, arek, soortbedrag, bedrag) "
                            "SELECT 1, bjnr, volgnr, 'KOST', '100100', 'P', 60 FROM afsh WHERE dossierid = 1 AND oms = "
                            "'Bestelwagen Ford Transit' UNION ALL SELECT 1, bjnr, volgnr, 'KOST', '100200', 'S', 0 FROM afsh "
                            "WHERE dossierid = 1 AND oms = 'Bestelwagen Ford Transit'"),
             {}, "demo assets");
    db.commit();
}

} // namespace

QSqlQuery businessAssetList(QSqlDatabase db, int dossier, const BusinessAssetSelection &selection)
{
    QString where = QStringLiteral("dossierid = ?");
    QVariantList values = {dossier};
    const QString sel = selection.sel.trimmed();
    // Unlike in investmentList, the text is used as it comes: without a "%" it has to match the
    // whole description.
    if (!sel.isEmpty() && sel != QLatin1String("%")) {
        where += QStringLiteral(" AND oms LIKE ?");
        values << sel;
    }
    const struct {
        const char *column;
        double from, to;
    } ranges[] = {{"datumaank", selection.aankVan, selection.aankTot}, {"datumherz", selection.herzVan, selection.herzTot}};
    for (const auto &r : ranges) {
        // Only the pair -1, -1 switches a range off. Both ends belong to the range, and the time
        // of day is cut off, as the stored dates are whole days.
        if (r.from == -1 && r.to == -1)
            continue;
        where += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(QLatin1String(r.column));
        values << std::floor(r.from) << std::floor(r.to);
    }
    // Every order ends in volgnr, so items with the same date and description keep a fixed
    // sequence.
    const QString order = selection.sorted == 1 ? QStringLiteral("datumherz, oms, volgnr")
                                                : QStringLiteral("datumaank, oms, volgnr");
    return runBound(db, QStringLiteral("SELECT %1 FROM bmt WHERE %2 ORDER BY %3").arg(QLatin1String(kBmtColumns), where, order),
                    values, "reading the business-assets table");
}

void installAssets(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The tables must exist before the handlers below can be called, and before seedAssetsDemo
    // runs.
    runSchema(db, kSchema, "creating the fixed-asset tables");
    // Adding a column that exists would fail, so the present ones are read first. afsgroepen
    // belongs to another family, which has to be installed before this one.
    QStringList have;
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('afsgroepen')"), {}, "reading the groups");
    while (info.next())
        have << info.value(0).toString().toLower();
    for (const auto &col : kGroupColumns)
        if (!have.contains(QLatin1String(col[0])))
            runBound(db, QStringLiteral("ALTER TABLE afsgroepen ADD COLUMN %1 %2").arg(QLatin1String(col[0]), QLatin1String(col[1])),
                     {}, "extending the groups");
    // Puts dossierid in front of each list, as it is also the column that limits a table to one
    // dossier.
    const auto names = [](std::initializer_list<const char *> l) {
        QStringList out = {QStringLiteral("dossierid")};
        for (const char *n : l)
            out << QLatin1String(n);
        return out;
    };
    const QString scope = QStringLiteral("dossierid");
    // Makes these four tables known by name with the columns listed. A column added to a table has
    // to be added here as well to be known.
    registerKnownTables(
        {{QStringLiteral("AFSgroepen"), QStringLiteral("afsgroepen"),
          names({"niv1", "niv2", "oms", "isactief", "brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min", "methode",
                 "duurtijd", "bmtjaren"}),
          scope},
         {QStringLiteral("AFSpm"), QStringLiteral("afspm"), names({"nr", "oms", "par1"}), scope},
         {QStringLiteral("AFSh"), QStringLiteral("afsh"),
          names({"bjnr", "volgnr", "bjkode", "niv1", "niv2", "oms", "status", "datumaank", "datumstart", "datumeinde",
                 "methode", "duurtijd", "bedrag", "restwaarde", "opafschrijven", "soortinv", "comm", "brs_inv", "brs_afs",
                 "brs_kos", "brs_meer", "brs_min", "isinvaftrek1", "invaftrek1", "isinvaftrek2", "invaftrek2", "dla",
                 "divv_soortdoc", "divv_dagb", "divv_docnr"}),
          scope},
         {QStringLiteral("AFSd"), QStringLiteral("afsd"),
          names({"bjnr", "volgnr", "afsvolgnr", "datum", "saantal", "aantal", "bedrag", "perc", "status", "div_bjnr",
                 "div_bjkode", "div_soortdoc", "div_dagb", "div_volgnr", "div_docnr"}),
          scope}});
    // Handlers that only read are registered as they are; those that write are wrapped in
    // underWriteLock, so that their checks, numbering and bookings happen in one transaction.
    // A_GROEPEN_Controle is among the writers, because it blocks groups, while A_Controle only
    // reports.
    server.addHandler(QStringLiteral("A_SetAndLeesPar"), setAndReadParameters);
    server.addHandler(QStringLiteral("A_LeesAantalNieuweAanVer"), countNewPurchasesAndSales);
    server.addHandler(QStringLiteral("A_AFSh_Get"), getInvestments);
    server.addHandler(QStringLiteral("A_AFSd_Get"), getLines);
    server.addHandler(QStringLiteral("A_Controle"), checkRegister);
    server.addHandler(QStringLiteral("A_AFSh_NewAanVer_Get"), getNewPurchasesOrSales);
    server.addHandler(QStringLiteral("A_Afschrijven"), underWriteLock(depreciate));
    server.addHandler(QStringLiteral("A_AfschrijvenManueel"), underWriteLock(depreciateByHand));
    server.addHandler(QStringLiteral("A_BoekAfschrijvingDefinitief"), underWriteLock(bookDefinitively));
    server.addHandler(QStringLiteral("A_AnnuleerVoorlopigeAfschrijving"), underWriteLock(cancelProvisional));
    server.addHandler(QStringLiteral("A_BuitenDienstStellen"), underWriteLock(setInService));
    server.addHandler(QStringLiteral("A_VerkoopOngedaanMaken"), underWriteLock(undoSale));
    server.addHandler(QStringLiteral("A_AFSh_UpdateDatumAank"), underWriteLock(updatePurchaseDate));
    server.addHandler(QStringLiteral("A_AFSh_Update"), underWriteLock(updateInvestment));
    server.addHandler(QStringLiteral("A_Samenvoegen"), underWriteLock(mergeLines));
    server.addHandler(QStringLiteral("A_Uitsplitsen"), underWriteLock(splitLine));
    server.addHandler(QStringLiteral("A_VerwerkAankopen"), underWriteLock(processPurchases));
    server.addHandler(QStringLiteral("B_DASHBOARD_GetAFS"), getDashboardAssets);
    server.addHandler(QStringLiteral("A_VerkoopInvestering"), underWriteLock(sellInvestment));
    server.addHandler(QStringLiteral("A_AnnuleerDefAfschrijving"), underWriteLock(cancelDefinitive));
    server.addHandler(QStringLiteral("A_VerwijderInvestering"), underWriteLock(removeInvestment));
    server.addHandler(QStringLiteral("A_WijzigGroep"), underWriteLock(changeGroup));
    server.addHandler(QStringLiteral("A_SplitsenInvestering"), underWriteLock(splitInvestment));
    server.addHandler(QStringLiteral("A_GROEPEN_Get"), getGroups);
    server.addHandler(QStringLiteral("A_GROEPEN_InsertUpdate"), underWriteLock(insertUpdateGroup));
    server.addHandler(QStringLiteral("A_GROEPEN_Delete"), underWriteLock(deleteGroup));
    server.addHandler(QStringLiteral("A_GROEPEN_Controle"), underWriteLock(checkGroups));
    server.addHandler(QStringLiteral("A_GROEPEN_Import"), underWriteLock(importGroups));
    server.addHandler(QStringLiteral("A_GROEPEN_PushToInv"), underWriteLock(pushGroupsToInvestments));
    server.addHandler(QStringLiteral("A_SaveWachtrekeningen"), underWriteLock(saveSuspenseAccounts));
    server.addHandler(QStringLiteral("A_AFSanl_Get"), getDistribution);
    server.addHandler(QStringLiteral("A_BMT_Get"), getBusinessAssets);
    server.addHandler(QStringLiteral("A_BMT_InsertUpdate"), underWriteLock(insertUpdateBusinessAsset));
    server.addHandler(QStringLiteral("A_BMT_Delete"), underWriteLock(deleteBusinessAsset));
    server.addHandler(QStringLiteral("A_BMT_Verkoop"), underWriteLock(sellBusinessAsset));
    server.addHandler(QStringLiteral("A_VerwerkOpeningen"), underWriteLock(processOpenings));
    server.addHandler(QStringLiteral("A_AFSanl_IUD"), underWriteLock(changeDistribution));
}

void seedAssetsDemo(StandinServer &server)
{
    // To be called after installAssets and after the families that bring the demo's journals,
    // relations and groups.
    seedRegister(server.storage().db());
}

} // namespace ksb::standin
