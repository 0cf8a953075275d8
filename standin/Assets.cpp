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

constexpr int kAll = -999;
// The parameter rows of the module that hold the suspense accounts.
constexpr int kPurchaseSuspenseRow = 3;
constexpr int kSalesSuspenseRow = 4;

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS afspm (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "par1 TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, nr))",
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

const char *const kGroupColumns[][2] = {
    {"brs_inv", "TEXT NOT NULL DEFAULT ''"}, {"brs_afs", "TEXT NOT NULL DEFAULT ''"},
    {"brs_kos", "TEXT NOT NULL DEFAULT ''"}, {"brs_meer", "TEXT NOT NULL DEFAULT ''"},
    {"brs_min", "TEXT NOT NULL DEFAULT ''"}, {"methode", "INTEGER NOT NULL DEFAULT 1"},
    {"duurtijd", "INTEGER NOT NULL DEFAULT 5"}, {"bmtjaren", "INTEGER NOT NULL DEFAULT 5"},
};

const QStringList kAccountFields = {QStringLiteral("brs_inv"), QStringLiteral("brs_afs"), QStringLiteral("brs_kos"),
                                    QStringLiteral("brs_meer"), QStringLiteral("brs_min")};

// ---- the dossier's years, journals and accounts ----

struct Year {
    int nr = 0;
    QString kode;
    QDate van, tot;
    bool closed = false;
};

std::optional<Year> yearOf(QSqlDatabase db, int dossier, int nr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT kode, van, tot, afgesloten FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {dossier, nr}, "reading the fiscal year");
    if (!q.next())
        return std::nullopt;
    return Year{nr, q.value(0).toString().trimmed(), toQDate(q.value(1).toDouble()), toQDate(q.value(2).toDouble()),
                q.value(3).toString().trimmed() == QLatin1String("J")};
}

bool isDepreciationJournal(QSqlDatabase db, int dossier, int bjnr, const QString &dagb)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND dagb = ? AND "
                                          "soortdoc = 'D' AND dtype = 2"),
                           {dossier, bjnr, dagb.trimmed()}, "reading the journal");
    return q.next();
}

bool accountExists(QSqlDatabase db, int dossier, int bjnr, const QString &brs)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                           {dossier, bjnr, brs.trimmed()}, "reading the account");
    return !brs.trimmed().isEmpty() && q.next();
}

QString parameterAccount(QSqlDatabase db, int dossier, int nr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT par1 FROM afspm WHERE dossierid = ? AND nr = ?"), {dossier, nr},
                           "reading the fixed-asset parameters");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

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
    QString brs, oms;
    double amount = 0; // debit above 0, credit below
};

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
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1, COALESCE(MAX(CAST(doc AS INTEGER)), 0) + 1 "
                                             "FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'D' AND dagb = ?"),
                              {dossier, bjnr, e.key.dagb}, "numbering the entry");
    next.next();
    e.key.volgnr = next.value(0).toInt();
    e.doc = QString::number(next.value(1).toLongLong()).rightJustified(8, u'0');
    next.finish();
    BookingDocument d;
    d.key = e.key;
    d.status = 1;
    d.doc = e.doc;
    d.bdatum = d.fdatum = d.vdatum = datum;
    d.comm = comm;
    for (const EntryLine &l : lines) {
        if (std::llround(l.amount * 100) == 0)
            continue;
        d.totaal += std::max(l.amount, 0.0);
        ksb::standin::EntryLine line;
        line.brs = l.brs.trimmed();
        line.oms = l.oms.left(40);
        line.db = std::max(l.amount, 0.0);
        line.cr = std::max(-l.amount, 0.0);
        d.lines.push_back(line);
    }
    const QString refused = bookDocument(db, dossier, d);
    if (!refused.isEmpty())
        throw std::runtime_error(refused.toStdString());
    return e;
}

void removeEntry(QSqlDatabase db, int dossier, const DocKey &k)
{
    runBound(db, QStringLiteral("DELETE FROM doc_lines WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
             "removing the entry's lines");
    runBound(db, QStringLiteral("DELETE FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
             "removing the entry");
}

// ---- waiting lines ----

struct LineKey {
    int bjnr = 0;
    QString soortdoc, dagb;
    int volgnr = 0, lynnr = 0, lynnr2 = 0;
    QVariantList values(int dossier) const { return {dossier, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2}; }
    QString ownCode() const
    {
        return QStringLiteral("%1-%2-%3-%4-%5-%6").arg(bjnr).arg(soortdoc, dagb).arg(volgnr).arg(lynnr).arg(lynnr2);
    }
};

constexpr const char *kLineWhere = "dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ? AND lynnr = ? "
                                   "AND lynnr2 = ?";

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
    const QString account = parameterAccount(db, dossier, sales ? kSalesSuspenseRow : kPurchaseSuspenseRow);
    std::vector<WaitingLine> out;
    if (account.isEmpty())
        return out;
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
        w.code = q.isNull(16) ? w.key.ownCode() : q.value(16).toString().trimmed();
        out.push_back(w);
    }
    return out;
}

int candidateCount(const std::vector<WaitingLine> &lines)
{
    QSet<QString> codes;
    for (const WaitingLine &w : lines)
        codes.insert(w.code);
    return int(codes.size());
}

void markUsed(QSqlDatabase db, int dossier, const LineKey &k)
{
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO afs_used (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             k.values(dossier), "marking the line");
}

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
    int bjnr = 0, volgnr = 0, status = 0, methode = 0, duurtijd = 0;
    QString oms, opafschrijven, brs_afs, brs_kos;
    double bedrag = 0, restwaarde = 0, datumstart = 0, datumeinde = 0;
};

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

double depreciatedSoFar(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT COALESCE(SUM(bedrag), 0) FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                           {dossier, bjnr, volgnr}, "reading the depreciations");
    return q.next() ? q.value(0).toDouble() : 0;
}

double lastLineDate(QSqlDatabase db, int dossier, int bjnr, int volgnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT COALESCE(MAX(datum), 0) FROM afsd WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                           {dossier, bjnr, volgnr}, "reading the depreciations");
    return q.next() ? q.value(0).toDouble() : 0;
}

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
    const Entry e = bookEntry(db, dossier, year.nr, dagb, day, comm,
                              {{inv.brs_kos, inv.oms, amount}, {inv.brs_afs, inv.oms, -amount}});
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(afsvolgnr), 0) + 1 FROM afsd WHERE dossierid = ? AND bjnr = ? "
                                             "AND volgnr = ?"),
                              {dossier, inv.bjnr, inv.volgnr}, "numbering the depreciation");
    next.next();
    const double perc = inv.bedrag != 0 ? RoundDec(amount / inv.bedrag * 100, 2) : 0;
    runBound(db,
             QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, datum, saantal, aantal, bedrag, perc, "
                            "status, div_bjnr, div_bjkode, div_soortdoc, div_dagb, div_volgnr, div_docnr) VALUES (?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, -1, ?, ?, 'D', ?, ?, ?)"),
             {dossier, inv.bjnr, inv.volgnr, next.value(0).toInt(), day, saantal, aantal, amount, perc, year.nr, year.kode,
              e.key.dagb, e.key.volgnr, e.doc},
             "storing the depreciation");
    refreshDla(db, dossier, inv.bjnr, inv.volgnr);
}

// The run's checks of its date and journal: the date lies in the open fiscal year (which
// accepts bookings) and the journal is one of its depreciation journals.
bool runArguments(Call &c, const QDate &upTo, const QString &dagb, Year &year)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return false;
    QSqlDatabase db = c.server.storage().db();
    const auto y = yearOf(db, c.session->dossierId, nr);
    if (!y || !upTo.isValid() || upTo < y->van || upTo > y->tot)
        return refuseCall(c, QStringLiteral("FOUT : Datum valt buiten het boekjaar"));
    if (!isDepreciationJournal(db, c.session->dossierId, nr, dagb))
        return refuseCall(c, QStringLiteral("FOUT : %1 is geen afschrijvingsdagboek van het boekjaar").arg(dagb.trimmed()));
    year = *y;
    return true;
}

QDate firstYearStart(QSqlDatabase db, int dossier)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT MIN(van) FROM boekjaren WHERE dossierid = ?"), {dossier},
                           "reading the fiscal years");
    return q.next() && !q.isNull(0) ? toQDate(q.value(0).toDouble()) : QDate();
}

// ---- handlers: parameters, lists and counts ----

void setAndReadParameters(Call &c)
{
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
    r->DPar1 = candidateCount(waitingLines(db, c.session->dossierId, false));
    r->DPar2 = candidateCount(waitingLines(db, c.session->dossierId, true));
    answerResult(c, std::move(r));
}

const char *const kListColumns =
    "h.bjnr, h.volgnr, h.bjkode, h.niv1, h.niv2, COALESCE(g1.oms, '') AS niv1oms, COALESCE(g2.oms, '') AS niv2oms, h.oms, "
    "h.datumaank, h.bedrag, h.restwaarde, h.opafschrijven, h.soortinv, h.brs_inv, h.brs_afs, h.brs_kos, h.brs_meer, "
    "h.brs_min, h.datumstart, h.datumeinde, h.methode, h.duurtijd, h.isinvaftrek1, h.isinvaftrek2, h.invaftrek1, "
    "h.invaftrek2, h.comm, h.status, h.dla, h.divv_soortdoc, h.divv_dagb, h.divv_docnr";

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
    const QString niv1 = c.inString(0).trimmed(), niv2 = c.inString(1).trimmed(), bjkode = c.inString(3).trimmed();
    QString sel = c.inString(2).trimmed();
    const int status = c.inInt(4), sorted = c.inInt(5);
    QString where = QStringLiteral("h.dossierid = ?");
    QVariantList values = {dossier};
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
        if (!sel.contains(u'%') && !sel.contains(u'_'))
            sel = QLatin1Char('%') + sel + QLatin1Char('%');
        where += QStringLiteral(" AND h.oms LIKE ?");
        values << sel;
    }
    switch (status) {
    case 1: where += QStringLiteral(" AND h.status = 0"); break;
    case 2: where += QStringLiteral(" AND h.status = 0 AND h.opafschrijven = 'J'"); break;
    case 3: where += QStringLiteral(" AND h.status = 1"); break;
    case 4: where += QStringLiteral(" AND h.status IN (2, 3)"); break;
    default: break;
    }
    const QString order = sorted == 1   ? QStringLiteral("h.niv1, h.niv2, h.oms, h.bjnr, h.volgnr")
                          : sorted == 2 ? QStringLiteral("h.oms, h.bjnr, h.volgnr")
                                        : QStringLiteral("h.bjnr, h.oms, h.volgnr");
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT %1 FROM afsh h LEFT JOIN afsgroepen g1 ON g1.dossierid = h.dossierid AND "
                                          "g1.niv1 = h.niv1 AND g1.niv2 = 'xxxxxx' LEFT JOIN afsgroepen g2 ON "
                                          "g2.dossierid = h.dossierid AND g2.niv1 = h.niv1 AND g2.niv2 = h.niv2 WHERE %2 "
                                          "ORDER BY %3%4")
                               .arg(QLatin1String(kListColumns), where, order, rowRange(c.inInt(6), c.inInt(7))),
                           values, "reading the investments");
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("AFSH"), investmentRows(q));
    auto r = okResult();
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
    const int bjnr = c.inInt(0), volgnr = c.inInt(1), status = c.inInt(2);
    QString where = QStringLiteral("d.dossierid = ?");
    QVariantList values = {dossier};
    if (bjnr != kAll || volgnr != kAll) {
        where += QStringLiteral(" AND d.bjnr = ? AND d.volgnr = ?");
        values << bjnr << volgnr;
    }
    if (status != kAll) {
        where += QStringLiteral(" AND d.status = ?");
        values << status;
    }
    ksb::datasnap::TFDJSONDataSets sets;
    if (c.inBool(5)) {
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT d.bjnr, d.volgnr, d.afsvolgnr, h.bjkode, h.niv1, h.niv2, h.oms, "
                                              "d.div_bjkode, d.datum, d.saantal, d.aantal, d.bedrag, d.perc, d.div_soortdoc, "
                                              "d.div_dagb, d.div_docnr, d.status FROM afsd d JOIN afsh h ON h.dossierid = "
                                              "d.dossierid AND h.bjnr = d.bjnr AND h.volgnr = d.volgnr WHERE %1 ORDER BY "
                                              "d.datum, d.bjnr, d.volgnr, d.afsvolgnr%2")
                                   .arg(where, rowRange(c.inInt(3), c.inInt(4))),
                               values, "reading the depreciations");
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

// ---- handlers: depreciation runs ----

DepreciationPlan planOf(QSqlDatabase db, int dossier, const Investment &inv)
{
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
    std::vector<std::pair<int, int>> keys;
    while (q.next())
        keys.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    auto r = okResult();
    QStringList skipped;
    for (const auto &[bjnr, volgnr] : keys) {
        const auto inv = investmentOf(db, dossier, bjnr, volgnr);
        if (!inv)
            continue;
        if (inv->methode == 4) {
            ++r->DPar1;
            continue;
        }
        if (inv->datumstart <= 0 || toQDate(inv->datumstart) > upTo)
            continue;
        const DepreciationFigure f = depreciatedUpTo(planOf(db, dossier, *inv), upTo);
        if (!f.ok()) {
            skipped << QStringLiteral("%1 : %2").arg(inv->oms, f.error);
            continue;
        }
        const double amount = RoundDec(RoundDec(f.total, decimals) - depreciatedSoFar(db, dossier, bjnr, volgnr), decimals);
        if (amount <= 0)
            continue;
        const double last = lastLineDate(db, dossier, bjnr, volgnr);
        const QDate from = last > 0 ? toQDate(last).addDays(1) : toQDate(inv->datumstart);
        const bool perDay = inv->methode == 0 || inv->methode == 2;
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
    if (inv->status != 0 || inv->opafschrijven != QLatin1String("J") || inv->methode != 4)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een actieve investering met Eigen Methode"));
    const int decimals = amountDecimals(db, dossier);
    const double rounded = RoundDec(amount, decimals);
    if (!(rounded > 0))
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen bedrag ingegeven"));
    const double room = RoundDec(inv->bedrag - inv->restwaarde - depreciatedSoFar(db, dossier, inv->bjnr, inv->volgnr), decimals);
    if (rounded > room)
        return (void)refuseCall(c, QStringLiteral("FOUT : Het bedrag is groter dan wat nog af te schrijven is (%1)")
                                       .arg(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), room)));
    bookLine(db, dossier, *inv, year, dagb, upTo, rounded, QStringLiteral("X"), std::max(1, c.inInt(5)), c.inString(6));
    answerResult(c, okResult());
}

struct LineRef {
    int bjnr, volgnr, afsvolgnr;
    DocKey entry;
};

// The provisional lines named by the keys (-999 three times: all of the dossier).
std::vector<LineRef> provisionalLines(QSqlDatabase db, int dossier, int bjnr, int volgnr, int afsvolgnr)
{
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
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        sel->QRYnr = 3;
        sel->Bjnr = l.entry.bjnr;
        sel->SoortDoc = l.entry.soortdoc;
        sel->Dagb = l.entry.dagb;
        sel->Volgnr = l.entry.volgnr;
        const auto booked = bookDocuments(db, dossier, *sel);
        if (!booked->IsSuccess) {
            ++r->xErr;
            reasons << booked->ExtMss;
            continue;
        }
        runBound(db, QStringLiteral("UPDATE afsd SET status = 0 WHERE dossierid = ? AND bjnr = ? AND volgnr = ? AND afsvolgnr = ?"),
                 {dossier, l.bjnr, l.volgnr, l.afsvolgnr}, "booking the depreciation");
        ++r->xGood;
    }
    if (r->xErr > 0) {
        r->IsSuccess = false;
        r->ExtMss = reasons.join(u'\r');
    }
    return r;
}

void bookDefinitively(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto lines = provisionalLines(db, dossier, c.inInt(0), c.inInt(1), c.inInt(2));
    if (lines.empty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen voorlopig geboekte afschrijving gevonden"));
    answerResult(c, bookLines(db, dossier, lines));
}

void cancelProvisional(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto lines = provisionalLines(db, dossier, c.inInt(0), c.inInt(1), c.inInt(2));
    if (lines.empty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen voorlopig geboekte afschrijving gevonden"));
    auto r = okResult();
    for (const LineRef &l : lines) {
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
// bookings and the user may write. Answers the refusal otherwise.
std::optional<Investment> writableInvestment(Call &c)
{
    int nr = 0;
    if (!writableFiscalYear(c, 0, nr))
        return std::nullopt;
    auto inv = investmentOf(c.server.storage().db(), c.session->dossierId, c.inInt(0), c.inInt(1));
    if (!inv)
        refuseCall(c, QStringLiteral("FOUT : Investering niet gevonden"));
    return inv;
}

void setInService(Call &c)
{
    const auto inv = writableInvestment(c);
    if (!inv)
        return;
    const QString state = c.inString(2).trimmed().toUpper();
    if (state != QLatin1String("X") && state != QLatin1String("J"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige toestand \"%1\"").arg(state));
    runBound(c, QStringLiteral("UPDATE afsh SET opafschrijven = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {state, c.session->dossierId, inv->bjnr, inv->volgnr}, "storing the investment");
    answerResult(c, okResult());
}

void undoSale(Call &c)
{
    const auto inv = writableInvestment(c);
    if (!inv)
        return;
    if (inv->status != 2)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een verkochte investering"));
    runBound(c,
             QStringLiteral("UPDATE afsh SET status = 0, divv_soortdoc = '', divv_dagb = '', divv_docnr = '' WHERE "
                            "dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {c.session->dossierId, inv->bjnr, inv->volgnr}, "storing the investment");
    answerResult(c, okResult());
}

void updatePurchaseDate(Call &c)
{
    const auto inv = writableInvestment(c);
    if (!inv)
        return;
    const double day = std::floor(c.inDouble(2));
    if (!toQDate(day).isValid() || day <= 0)
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige datum"));
    runBound(c, QStringLiteral("UPDATE afsh SET datumaank = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             {day, c.session->dossierId, inv->bjnr, inv->volgnr}, "storing the investment");
    answerResult(c, okResult());
}

bool groupExists(QSqlDatabase db, int dossier, const QString &niv1, const QString &niv2)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM afsgroepen WHERE dossierid = ? AND niv1 = ? AND niv2 = ? AND "
                                          "niv2 <> 'xxxxxx'"),
                           {dossier, niv1.trimmed(), niv2.trimmed()}, "reading the group");
    return q.next();
}

QString jn(const QString &v, const QString &fallback = QStringLiteral("N"))
{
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
    const auto *a = dynamic_cast<const TAFSh *>(record.get());
    if (!a)
        return (void)refuseCall(c, QStringLiteral("Geen investering ontvangen."));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto inv = investmentOf(db, dossier, a->Bjnr, a->Volgnr);
    if (!inv)
        return (void)refuseCall(c, QStringLiteral("FOUT : Investering niet gevonden"));
    const QString state = a->OpAfschrijven.trimmed().toUpper();
    if (state != QLatin1String("J") && state != QLatin1String("N") && state != QLatin1String("X"))
        return (void)refuseCall(c, QStringLiteral("FOUT : Ongeldige toestand \"%1\"").arg(state));
    if (a->Oms.trimmed().isEmpty())
        return (void)refuseCall(c, QStringLiteral("FOUT : Geen Omschrijving ingegeven"));
    QVariantList values = {a->Oms.trimmed().left(80), std::floor(a->DatumAank), state, a->SoortInv, notNull(a->Comm),
                           jn(a->IsInvAftrek1), a->InvAftrek1, jn(a->IsInvAftrek2), a->InvAftrek2};
    QString sql = QStringLiteral("UPDATE afsh SET oms = ?, datumaank = ?, opafschrijven = ?, soortinv = ?, comm = ?, "
                                 "isinvaftrek1 = ?, invaftrek1 = ?, isinvaftrek2 = ?, invaftrek2 = ?");
    if (kind == 1) {
        if (depreciatedSoFar(db, dossier, inv->bjnr, inv->volgnr) != 0 ||
            lastLineDate(db, dossier, inv->bjnr, inv->volgnr) != 0)
            return (void)refuseCall(c, QStringLiteral("FOUT : De investering heeft al afschrijvingen"));
        if (!groupExists(db, dossier, a->Niv1, a->Niv2))
            return (void)refuseCall(c, QStringLiteral("FOUT : Groep %1/%2 bestaat niet").arg(a->Niv1.trimmed(), a->Niv2.trimmed()));
        const QStringList accounts = {a->Brs_Inv, a->Brs_Afs, a->Brs_Kos, a->Brs_Meer, a->Brs_Min};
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
        for (int i = 5; i <= 9; ++i)
            if (!accountExists(db, dossier, year, q.value(i).toString()))
                errors << QStringLiteral("%1 : rekening %2 bestaat niet").arg(oms, q.value(i).toString().trimmed());
        if (depreciatedSoFar(db, dossier, q.value(0).toInt(), q.value(1).toInt()) > q.value(10).toDouble() + 0.005)
            errors << QStringLiteral("%1 : meer afgeschreven dan de afschrijfbare waarde").arg(oms);
    }
    auto r = resultOf(errors.isEmpty(), errors.isEmpty() ? QStringLiteral("%1 investeringen gecontroleerd, geen fouten.").arg(count)
                                                         : errors.join(u'\r'));
    answerResult(c, std::move(r));
}

// ---- handlers: new purchases and sales ----

void getNewPurchasesOrSales(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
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
    const auto f = [&t](const char *name) -> const ksb::memtable::TField & { return t.FieldByName(QLatin1String(name)); };
    return {f("doc_bjnr").AsInteger(), f("doc_soortdoc").AsString().trimmed(), f("doc_dagb").AsString().trimmed(),
            f("doc_volgnr").AsInteger(), f("doc_lynnr").AsInteger(), f("doc_lynnr2").AsInteger()};
}

bool loadStream(Call &c, int ordinal, TFDMemTable &t)
{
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
    for (bool sales : {false, true}) {
        const auto waiting = waitingLines(db, dossier, sales);
        std::vector<const WaitingLine *> found;
        for (t.First(); !t.Eof(); t.Next())
            if (const WaitingLine *w = findWaiting(waiting, lineKeyOf(t)))
                found.push_back(w);
        if (found.empty())
            continue;
        if (int(found.size()) != t.RecordCount())
            return (void)refuseCall(c, QStringLiteral("FOUT : Niet alle lijnen wachten nog op verwerking"));
        if (found.size() < 2)
            return (void)refuseCall(c, QStringLiteral("FOUT : Kies minstens twee bedragen"));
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
    if (!sameCents(whole, parts))
        return (void)refuseCall(c, QStringLiteral("FOUT : De delen (%1) tellen niet op tot het bedrag (%2)")
                                       .arg(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), parts),
                                            ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), whole)));
    const auto waiting = waitingLines(db, dossier, sales);
    std::vector<const WaitingLine *> found;
    for (const WaitingLine &w : waiting)
        if (w.code == code)
            found.push_back(&w);
    if (found.size() != 1)
        return (void)refuseCall(c, QStringLiteral("FOUT : Enkel een bedrag van één lijn kan worden uitgesplitst"));
    const WaitingLine &line = *found.front();
    if (!sameCents(line.amount(sales), whole))
        return (void)refuseCall(c, QStringLiteral("FOUT : Het bedrag verschilt van dat van de lijn"));
    // Purchases wait on the debit side, sales on the credit side.
    const double side = sales ? -1 : 1;
    std::vector<EntryLine> entry = {{line.brs, line.oms, -side * whole}};
    for (EntryLine &l : lines) {
        l.brs = line.brs;
        l.amount *= side;
        entry.push_back(l);
    }
    const Entry e = bookEntry(db, dossier, nr, dagb, dateToDateTime(datum), QStringLiteral("Uitsplitsing"), entry);
    markUsed(db, dossier, line.key);
    markUsed(db, dossier, {e.key.bjnr, e.key.soortdoc, e.key.dagb, e.key.volgnr, 1, 0});
    auto r = okResult();
    r->xGood = int(lines.size());
    answerResult(c, std::move(r));
}

QString fieldText(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

double fieldNumber(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Why a completed candidate cannot become an investment, or empty.
QString candidateRefusal(QSqlDatabase db, int dossier, int year, const TFDMemTable &t)
{
    if (!groupExists(db, dossier, fieldText(t, "niv1"), fieldText(t, "niv2")))
        return QStringLiteral("groep %1/%2 bestaat niet").arg(fieldText(t, "niv1"), fieldText(t, "niv2"));
    for (const QString &f : kAccountFields)
        if (!accountExists(db, dossier, year, fieldText(t, f.toLatin1().constData())))
            return QStringLiteral("rekening %1 bestaat niet").arg(fieldText(t, f.toLatin1().constData()));
    if (fieldText(t, "oms").isEmpty())
        return QStringLiteral("geen omschrijving");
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
    double total = 0;
    std::vector<EntryLine> entry;
    for (const WaitingLine *w : lines) {
        total += w->amount(false);
        entry.push_back({w->brs, oms, -w->amount(false)});
    }
    const QString brsInv = fieldText(row, "brs_inv");
    entry.insert(entry.begin(), {brsInv, oms, total});
    const Entry e = bookEntry(db, dossier, nr, dagb, bdatum, oms, entry);
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM afsh WHERE dossierid = ? AND bjnr = ?"),
                              {dossier, nr}, "numbering the investment");
    next.next();
    const int volgnr = next.value(0).toInt();
    const int methode = int(fieldNumber(row, "methode"));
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
    // The entry's lines after the investment's own: one per waiting line, in their order.
    int lynnr2 = 0;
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
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        if (int(fieldNumber(candidates, "status")) != 1)
            continue;
        const QString why = processCandidate(db, dossier, *year, candidates);
        if (why.isEmpty()) {
            ++r->xGood;
            continue;
        }
        ++r->xErr;
        const QString oms = fieldText(candidates, "oms");
        reasons << QStringLiteral("%1 : %2").arg(oms.isEmpty() ? fieldText(candidates, "brsafpcode") : oms, why);
    }
    if (r->xErr > 0) {
        r->IsSuccess = false;
        r->ExtMss = reasons.join(u'\r');
    }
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
    for (int i : {0, 1}) {
        const QString niv = c.inString(i).trimmed();
        if (niv.isEmpty() || niv == QLatin1String("*"))
            continue;
        where += i == 0 ? QStringLiteral(" AND h.niv1 = ?") : QStringLiteral(" AND h.niv2 = ?");
        values << niv;
    }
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
    const char *brs, *oms;
    double base;
};

// A purchase ("A") or sales ("V") document booked through the document routines: header
// and booking lines, its journal lines and VAT grids derived, then booked definitively.
DocKey demoDocument(QSqlDatabase db, int dossier, const char *soortdoc, const char *dagb, const char *klnr,
                    const QDate &datum, const QString &comm, std::initializer_list<DemoBase> lines)
{
    const bool sales = *soortdoc == 'V';
    double base = 0;
    for (const DemoBase &l : lines)
        base += l.base;
    const double btw = std::round(base * 21) / 100;
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1, COALESCE(MAX(CAST(doc AS INTEGER)), 0) + 1 "
                                             "FROM doc_headers WHERE dossierid = ? AND bjnr = 1 AND soortdoc = ? AND dagb = ?"),
                              {dossier, QLatin1String(soortdoc), QLatin1String(dagb)}, "demo assets");
    next.next();
    const DocKey key{1, QLatin1String(soortdoc), QLatin1String(dagb), next.value(0).toInt()};
    const double day = dateToDateTime(datum);
    runBound(db,
             QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, "
                            "vdatum, ldatum, fc, klnr, totaal, btw, comm) VALUES (?, 1, ?, ?, ?, 1, ?, ?, ?, ?, ?, 'F', ?, ?, "
                            "?, ?)"),
             {dossier, key.soortdoc, key.dagb, key.volgnr, QString::number(next.value(1).toLongLong()).rightJustified(8, u'0'),
              day, day, day + 30, day, QLatin1String(klnr), base + btw, btw, comm},
             "demo assets");
    int lynnr = 0;
    for (const DemoBase &l : lines)
        runBound(db,
                 QStringLiteral("INSERT INTO doc_d1 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, oms, bbasis, aftrekp, "
                                "btwc, btwt, bvrst, comm) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, 100, ?, 4, 'NORMAAL', ?)"),
                 {dossier, key.soortdoc, key.dagb, key.volgnr, ++lynnr, QLatin1String(l.brs), QString::fromUtf8(l.oms), l.base,
                  sales ? QStringLiteral("V21") : QStringLiteral("A83"), QString::fromUtf8(l.oms)},
                 "demo assets");
    deriveDocument(db, dossier, key);
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    sel->QRYnr = 3;
    sel->Bjnr = key.bjnr;
    sel->SoortDoc = key.soortdoc;
    sel->Dagb = key.dagb;
    sel->Volgnr = key.volgnr;
    bookDocuments(db, dossier, *sel);
    return key;
}

// A completed candidate of the waiting lines of one code, turned into an investment by
// the processing routine.
void demoInvestment(QSqlDatabase db, const Year &year, const QString &code, const QVariantHash &fields)
{
    TFDMemTable row;
    for (const char *name : {"brsafpcode", "niv1", "niv2", "oms", "opafschrijven", "brs_inv", "brs_afs", "brs_kos",
                                "brs_meer", "brs_min", "boek_dagb", "isinvaftrek1", "isinvaftrek2", "comm"})
        row.AddField(QLatin1String(name), FieldType::String, 80);
    for (const char *name : {"datumaank", "datumstart", "datumeinde", "boek_bdatum", "restwaarde", "invaftrek1",
                                "invaftrek2"})
        row.AddField(QLatin1String(name), FieldType::Float);
    for (const char *name : {"methode", "duurtijd", "status"})
        row.AddField(QLatin1String(name), FieldType::Integer);
    row.Open();
    row.Append();
    row.FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
    row.FieldByName(QStringLiteral("opafschrijven")).SetAsString(QStringLiteral("J"));
    row.FieldByName(QStringLiteral("boek_dagb")).SetAsString(QStringLiteral("AFSCHR"));
    row.FieldByName(QStringLiteral("status")).SetAsInteger(1);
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
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM afspm"), {}, "demo assets");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const auto year = yearOf(db, 1, 1);
    if (!year)
        return;
    db.transaction();
    const struct {
        const char *brs, *oms;
        int soort;
    } accounts[] = {{"499100", "Wachtrekening aankoop investeringen", 2}, {"499200", "Wachtrekening verkoop investeringen", 2},
                    {"221900", "Geboekte afschrijvingen gebouwen", 0},     {"230900", "Geboekte afschrijvingen installaties", 0},
                    {"240900", "Geboekte afschrijvingen meubilair", 0},    {"241900", "Geboekte afschrijvingen rollend materieel", 0},
                    {"663000", "Minderwaarden op realisatie vaste activa", 3},
                    {"763000", "Meerwaarden op realisatie vaste activa", 3}};
    for (int dossier : {1, 2}) {
        for (const auto &a : accounts)
            runBound(db, QStringLiteral("INSERT OR IGNORE INTO bjar (dossierid, bjnr, brs, oms, soort) VALUES (?, 1, ?, ?, ?)"),
                     {dossier, QLatin1String(a.brs), QString::fromUtf8(a.oms), a.soort}, "demo assets");
        runBound(db, QStringLiteral("INSERT INTO afspm (dossierid, nr, oms, par1) VALUES (?, 3, ?, '499100'), (?, 4, ?, '499200')"),
                 {dossier, QStringLiteral("Wachtrekening aankopen"), dossier, QStringLiteral("Wachtrekening verkopen")},
                 "demo assets");
        const struct {
            const char *niv1, *inv, *afs;
            int methode, duurtijd;
        } groupAccounts[] = {{"2200", "221000", "221900", 0, 20}, {"2400", "240000", "240900", 1, 5}};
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
    const auto common = [&](const char *niv1, const char *niv2, const char *inv, const char *afs) {
        return QVariantHash{{QStringLiteral("niv1"), QLatin1String(niv1)},     {QStringLiteral("niv2"), QLatin1String(niv2)},
                            {QStringLiteral("brs_inv"), QLatin1String(inv)},  {QStringLiteral("brs_afs"), QLatin1String(afs)},
                            {QStringLiteral("brs_kos"), QStringLiteral("630000")}, {QStringLiteral("brs_meer"), QStringLiteral("763000")},
                            {QStringLiteral("brs_min"), QStringLiteral("663000")}, {QStringLiteral("restwaarde"), d0}};
    };
    const auto with = [](QVariantHash h, const QVariantHash &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            h.insert(it.key(), it.value());
        return h;
    };
    demoInvestment(db, *year, waitingCode(van),
                   with(common("2400", "2430", "241000", "241900"),
                        {{QStringLiteral("oms"), QStringLiteral("Bestelwagen Ford Transit")}, {QStringLiteral("methode"), 1},
                         {QStringLiteral("duurtijd"), 60}, {QStringLiteral("datumaank"), dt(day(1, 15))},
                         {QStringLiteral("datumstart"), dt(day(1, 1))}, {QStringLiteral("restwaarde"), 3000.0},
                         {QStringLiteral("boek_bdatum"), dt(day(1, 15))}}));
    demoInvestment(db, *year, waitingCode(meubel),
                   with(common("2400", "2410", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Bureaus en kasten")}, {QStringLiteral("methode"), 0},
                         {QStringLiteral("datumaank"), dt(day(2, 10))}, {QStringLiteral("datumstart"), dt(day(2, 10))},
                         {QStringLiteral("datumeinde"), dt(day(2, 10).addYears(10).addDays(-1))},
                         {QStringLiteral("boek_bdatum"), dt(day(2, 10))}}));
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
    demoInvestment(db, *year, waitingCode(tafel),
                   with(common("2400", "2410", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Vergadertafel eik")}, {QStringLiteral("methode"), 4},
                         {QStringLiteral("datumaank"), dt(day(4, 2))}, {QStringLiteral("datumstart"), dt(day(4, 2))},
                         {QStringLiteral("datumeinde"), dt(day(4, 2).addYears(5).addDays(-1))},
                         {QStringLiteral("boek_bdatum"), dt(day(4, 2))}}));
    demoInvestment(db, *year, waitingCode(laptop),
                   with(common("2400", "2420", "240000", "240900"),
                        {{QStringLiteral("oms"), QStringLiteral("Laptop boekhouding")}, {QStringLiteral("methode"), 1},
                         {QStringLiteral("duurtijd"), 1}, {QStringLiteral("datumaank"), dt(day(1, 5))},
                         {QStringLiteral("datumstart"), dt(day(1, 1))}, {QStringLiteral("boek_bdatum"), dt(day(1, 5))}}));
    // A definitive run to the end of last month (of January early in the year).
    const QDate lastMonth = today.month() > 1 && today.year() == y ? monthEnd(y, today.month() - 1) : monthEnd(y, 1);
    runDepreciation(db, 1, *year, QStringLiteral("AFSCHR"), lastMonth, QStringLiteral("Afschrijvingen tot ") +
                                                                          lastMonth.toString(QStringLiteral("dd/MM/yyyy")));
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
    db.commit();
}

} // namespace

void installAssets(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the fixed-asset tables");
    QStringList have;
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('afsgroepen')"), {}, "reading the groups");
    while (info.next())
        have << info.value(0).toString().toLower();
    for (const auto &col : kGroupColumns)
        if (!have.contains(QLatin1String(col[0])))
            runBound(db, QStringLiteral("ALTER TABLE afsgroepen ADD COLUMN %1 %2").arg(QLatin1String(col[0]), QLatin1String(col[1])),
                     {}, "extending the groups");
    const auto names = [](std::initializer_list<const char *> l) {
        QStringList out = {QStringLiteral("dossierid")};
        for (const char *n : l)
            out << QLatin1String(n);
        return out;
    };
    const QString scope = QStringLiteral("dossierid");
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
}

void seedAssetsDemo(StandinServer &server)
{
    seedRegister(server.storage().db());
}

} // namespace ksb::standin
