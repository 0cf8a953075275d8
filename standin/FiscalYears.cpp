#include "FiscalYears.h"
#include "Booking.h"

#include "Answers.h"
#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "StandinServer.h"

#include <algorithm>
#include <cmath>
#include <QDate>
#include <QSqlQuery>
#include <QStringList>

namespace ksb::standin {

namespace {

using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

// The tables of a fiscal year that a new year takes over from the previous one (and that
// go with the year when it is deleted); the entry templates come with their lines.
const char *const kYearTables[]
    = { "dagboeken", "bjar", "bjbtwc", "bjbtwt", "bjbvrst", "bjbvrst2", "bjpm1", "bjjdh", "bjjdd" };
// The other tables of a year's own rows, which go with it when it is deleted: the units of
// quantity of its accounts, the openings of customers and suppliers and the relations'
// booking proposals.
const char *const kYearOwnTables[] = { "bjhoev", "ksbopen", "bjbvrstklh", "bjbvrstkld" };

// The journals of the balance carried over: the definitive opening entry and the
// provisional one. The document's number is the number of the year it comes from.
const QString kOpeningJournal = QStringLiteral("*OPEN*");
const QString kTemporaryJournal = QStringLiteral("*TEMP*");
// Where the year's result goes in the opening entry.
const QString kResultAccount = QStringLiteral("140000");

struct Year {
    int nr = -1;
    QString kode, oms;
    double van = 0, tot = 0;
    bool closed = false;
};

std::optional<Year> yearOf(Call &c, int nr)
{
    QSqlQuery q = runBound(c,
        QStringLiteral(
            "SELECT nr, kode, oms, van, tot, afgesloten FROM boekjaren WHERE dossierid = ? AND "
            "nr = ?"),
        { c.session->dossierId, nr }, "reading the fiscal year");
    if (!q.next())
        return std::nullopt;
    return Year { q.value(0).toInt(), q.value(1).toString().trimmed(),
        q.value(2).toString().trimmed(), q.value(3).toDouble(), q.value(4).toDouble(),
        q.value(5).toString().trimmed() == QLatin1String("J") };
}

// The year the call names, existing and open; answers the refusal otherwise.
bool openYear(Call &c, int nr, Year &y)
{
    const auto found = yearOf(c, nr);
    if (!found)
        return refuseCall(c, QStringLiteral("Boekjaar bestaat niet."));
    if (found->closed)
        return refuseCall(
            c, QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in gewijzigd worden."));
    y = *found;
    return true;
}

// The dates of a year: valid, the first strictly before the last, and overlapping no
// other year of the dossier (`except` is the year itself on a change).
bool validDates(Call &c, double van, double tot, int except)
{
    if (!toQDate(van).isValid() || !toQDate(tot).isValid() || std::floor(van) >= std::floor(tot))
        return refuseCall(
            c, QStringLiteral("De begindatum van het boekjaar moet voor de einddatum liggen."));
    QSqlQuery q = runBound(c,
        QStringLiteral(
            "SELECT kode FROM boekjaren WHERE dossierid = ? AND nr <> ? AND van <= ? AND tot >= ? "
            "ORDER BY van"),
        { c.session->dossierId, except, tot, van }, "checking the fiscal years");
    if (q.next())
        return refuseCall(c,
            QStringLiteral("Het boekjaar overlapt met boekjaar %1.")
                .arg(q.value(0).toString().trimmed()));
    return true;
}

// Documents of the year dated outside [van, tot].
int documentsOutside(Call &c, int nr, double van, double tot)
{
    QSqlQuery q = runBound(c,
        QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND "
                       "(bdatum < ? OR bdatum >= ?)"),
        { c.session->dossierId, nr, std::floor(van), std::floor(tot) + 1 },
        "counting the documents");
    return q.next() ? q.value(0).toInt() : 0;
}

bool tableExists(QSqlDatabase db, const char *table)
{
    return runBound(db,
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
        { QLatin1String(table) }, "reading the schema")
        .next();
}

// Where rows of a table are read or written: a dossier and, for a fiscal year's table,
// the year (-1 for a table of the whole dossier).
struct Scope {
    int dossier;
    int year = -1;
};

QStringList columnsOf(QSqlDatabase db, const char *table)
{
    QSqlQuery info = runBound(db, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)), {},
        "reading the table's columns");
    QStringList columns;
    while (info.next())
        columns << info.value(1).toString();
    return columns;
}

// Copies the rows of `table` in `from` (narrowed by `filter`, an SQL condition on the
// table's own columns with its bound `values`) into `to`. Rows whose key the target
// holds already stay as they are unless `replace`; a row identical to one of the target
// is never added twice, also in a table without key.
void copyRows(QSqlDatabase db, const char *table, Scope from, Scope to, const QString &filter = QString(),
    const QVariantList &values = {}, bool replace = false)
{
    if (!tableExists(db, table))
        return;
    const QStringList columns = columnsOf(db, table);
    QStringList selected;
    for (const QString &name : columns) {
        if (name.compare(QLatin1String("bjnr"), Qt::CaseInsensitive) == 0 && from.year >= 0)
            selected << QStringLiteral("%1 AS bjnr").arg(to.year);
        else if (name.compare(QLatin1String("dossierid"), Qt::CaseInsensitive) == 0)
            selected << QStringLiteral("%1 AS dossierid").arg(to.dossier);
        else
            selected << name;
    }
    QString where = QStringLiteral("dossierid = ?");
    QVariantList bound { from.dossier };
    if (from.year >= 0) {
        where += QStringLiteral(" AND bjnr = ?");
        bound << from.year;
    }
    if (!filter.isEmpty())
        where += QStringLiteral(" AND (%1)").arg(filter);
    QString targetWhere = QStringLiteral("dossierid = ?");
    bound << values << to.dossier;
    if (to.year >= 0) {
        targetWhere += QStringLiteral(" AND bjnr = ?");
        bound << to.year;
    }
    const QString list = columns.join(QLatin1Char(','));
    runBound(db,
        QStringLiteral("INSERT OR %1 INTO %2 (%3) SELECT %4 FROM %2 WHERE %5 EXCEPT SELECT %3 FROM %2 WHERE %6")
            .arg(replace ? QStringLiteral("REPLACE") : QStringLiteral("IGNORE"), QLatin1String(table), list,
                selected.join(QLatin1Char(',')), where, targetWhere),
        bound, "copying the rows");
}

// Copies the rows of one year's tables to another.
void copyYear(QSqlDatabase db, int dossier, int from, int to)
{
    for (const char *table : kYearTables)
        copyRows(db, table, { dossier, from }, { dossier, to });
}

void setParameterNumber(QSqlDatabase db, int dossier, int row, const char *column, int value)
{
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (?, ?)"),
        { dossier, row }, "storing a parameter row");
    runBound(db,
        QStringLiteral("UPDATE ksbpm1 SET %1 = ? WHERE dossierid = ? AND nr = ?")
            .arg(QLatin1String(column)),
        { value, dossier, row }, "storing a parameter row");
}

// B_BJ_Insert(pKode, pOms, pVan, pTot, pSetAsDefault, pSetAsScan, pOverbrengen).
void insertYear(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kode = c.inString(0).trimmed(), oms = c.inString(1).trimmed();
    const double van = std::floor(c.inDouble(2)), tot = std::floor(c.inDouble(3));
    if (kode.isEmpty() || kode.size() > 4 || oms.isEmpty()) {
        refuseCall(c,
            QStringLiteral(
                "Gelieve een afkorting (maximum 4 tekens) en een omschrijving in te geven."));
        return;
    }
    if (c.inInt(6) != 0 && c.inInt(6) != 1) {
        refuseCall(c, QStringLiteral("Onbekende manier van overbrengen."));
        return;
    }
    if (!validDates(c, van, tot, -1))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    QSqlQuery next = runBound(c,
        QStringLiteral("SELECT COALESCE(MAX(nr), 0) + 1 FROM boekjaren WHERE dossierid = ?"),
        { dossier }, "numbering the fiscal year");
    const int nr = next.next() ? next.value(0).toInt() : 1;
    runBound(c,
             QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, "
                            "soort) VALUES (?, ?, ?, ?, "
                            "?, ?, 'N', 500)"),
             { dossier, nr, kode, oms, van, tot }, "storing the fiscal year");
    if (c.inInt(6) == 0) {
        QSqlQuery previous = runBound(c,
            QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? AND van < ? AND nr <> ? "
                           "ORDER BY van DESC LIMIT 1"),
            { dossier, van, nr }, "finding the previous fiscal year");
        if (previous.next())
            copyYear(db, dossier, previous.value(0).toInt(), nr);
    }
    if (c.inBool(4))
        setParameterNumber(db, dossier, 19, "getal1", nr);
    if (c.inBool(5))
        setParameterNumber(db, dossier, 4, "getal2", nr);
    auto r = okResult();
    r->DPar1 = nr;
    answerResult(c, std::move(r));
}

// B_BJ_Update(pNr, pkode, pOms, pVan, pTot).
void updateYear(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    Year y;
    if (!openYear(c, c.inInt(0), y))
        return;
    const QString kode = c.inString(1).trimmed(), oms = c.inString(2).trimmed();
    const double van = std::floor(c.inDouble(3)), tot = std::floor(c.inDouble(4));
    if (kode.isEmpty() || kode.size() > 4 || oms.isEmpty()) {
        refuseCall(c,
            QStringLiteral(
                "Gelieve een afkorting (maximum 4 tekens) en een omschrijving in te geven."));
        return;
    }
    if (!validDates(c, van, tot, y.nr))
        return;
    if (documentsOutside(c, y.nr, van, tot) > 0) {
        refuseCall(c, QStringLiteral("Er zijn documenten buiten de nieuwe periode van het boekjaar."));
        return;
    }
    runBound(c,
             QStringLiteral("UPDATE boekjaren SET kode = ?, oms = ?, van = ?, tot = ? WHERE dossierid = "
                            "? AND nr = ?"),
             { kode, oms, van, tot, c.session->dossierId, y.nr }, "changing the fiscal year");
    answerResult(c, okResult());
}

// B_BJ_VerkortenVerlengen(pNr, pActie, pNewDatum): the new last day.
void shortenOrExtend(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    Year y;
    if (!openYear(c, c.inInt(0), y))
        return;
    const QString action = c.inString(1).trimmed().toUpper();
    const double tot = std::floor(c.inDouble(2));
    if (action == QLatin1String("K")) {
        if (tot >= std::floor(y.tot) || tot <= std::floor(y.van)) {
            refuseCall(c, QStringLiteral("De nieuwe einddatum moet binnen het boekjaar liggen."));
            return;
        }
        if (documentsOutside(c, y.nr, y.van, tot) > 0) {
            refuseCall(c,
                QStringLiteral("Er zijn documenten na de nieuwe einddatum, het boekjaar kan niet "
                               "verkort worden."));
            return;
        }
    } else if (action == QLatin1String("L")) {
        if (tot <= std::floor(y.tot)) {
            refuseCall(c,
                QStringLiteral("De nieuwe einddatum moet na het einde van het boekjaar liggen."));
            return;
        }
        if (!validDates(c, y.van, tot, y.nr))
            return;
    } else {
        refuseCall(c, QStringLiteral("Onbekende actie."));
        return;
    }
    runBound(c, QStringLiteral("UPDATE boekjaren SET tot = ? WHERE dossierid = ? AND nr = ?"),
             { tot, c.session->dossierId, y.nr }, "changing the fiscal year");
    answerResult(c, okResult());
}

// B_BJ_Delete(pNr): a year without documents, with its own rows and periods.
void deleteYear(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    Year y;
    if (!openYear(c, c.inInt(0), y))
        return;
    const int dossier = c.session->dossierId;
    QSqlQuery docs = runBound(c,
        QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = ? AND bjnr = ?"),
        { dossier, y.nr }, "counting the documents");
    if (docs.next() && docs.value(0).toInt() > 0) {
        refuseCall(c,
            QStringLiteral(
                "Er zijn nog documenten in dit boekjaar, het kan niet verwijderd worden."));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const auto removeRows = [&](const char *table) {
        if (tableExists(db, table))
            runBound(c,
                     QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND bjnr = ?").arg(QLatin1String(table)),
                     { dossier, y.nr }, "deleting the fiscal year");
    };
    for (const char *table : kYearTables)
        removeRows(table);
    for (const char *table : kYearOwnTables)
        removeRows(table);
    if (tableExists(db, "periodes"))
        runBound(c, QStringLiteral("DELETE FROM periodes WHERE dossierid = ? AND bj = ?"),
                 { dossier, y.nr }, "deleting the fiscal year's periods");
    runBound(c, QStringLiteral("DELETE FROM boekjaren WHERE dossierid = ? AND nr = ?"),
             { dossier, y.nr }, "deleting the fiscal year");
    answerResult(c, okResult());
}

// ---- closing and carrying over ----

// The check before closing: the report lines, errors (new or provisional documents) and
// critical errors (no target year for the transfer).
struct Check {
    QStringList lines;
    int errors = 0, critical = 0;
};

std::optional<Year> targetYear(Call &c, const Year &from, int naarBj, QString *why)
{
    const auto to = yearOf(c, naarBj);
    if (!to)
        *why = QStringLiteral("Het nieuwe boekjaar bestaat niet.");
    else if (to->closed)
        *why = QStringLiteral("Het nieuwe boekjaar %1 is afgesloten.").arg(to->kode);
    else if (to->van <= from.van)
        *why = QStringLiteral("Het nieuwe boekjaar %1 volgt niet op boekjaar %2.")
                   .arg(to->kode, from.kode);
    else
        return to;
    return std::nullopt;
}

Check checkClosing(Call &c, const Year &y, bool transfer, int naarBj)
{
    Check k;
    k.lines << QStringLiteral("Controle boekjaar %1 - %2").arg(y.kode, y.oms);
    QSqlQuery q = runBound(c,
        QStringLiteral(
            "SELECT status, COUNT(*) FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND "
            "status < 2 GROUP BY status ORDER BY status"),
        { c.session->dossierId, y.nr }, "checking the documents");
    while (q.next()) {
        const int n = q.value(1).toInt();
        k.errors += n;
        k.lines << (q.value(0).toInt() == 0
                ? QStringLiteral("FOUT : %1 nieuwe document(en) in het boekjaar.")
                : QStringLiteral("FOUT : %1 voorlopig geboekte document(en) in het boekjaar."))
                       .arg(n);
    }
    if (transfer) {
        QString why;
        if (!targetYear(c, y, naarBj, &why)) {
            ++k.critical;
            k.lines << QStringLiteral("KRITIEK : ") + why;
        }
    }
    k.lines << (k.errors + k.critical == 0
            ? QStringLiteral("Controle OK, het boekjaar kan afgesloten worden.")
            : QStringLiteral("Het boekjaar kan niet afgesloten worden."));
    return k;
}

// B_BJ_ControleAfsluiten(pNr, pOverbrengen, pNaarBj).
void checkYear(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    Year y;
    if (!openYear(c, c.inInt(0), y))
        return;
    const Check k = checkClosing(c, y, c.inBool(1), c.inInt(2));
    auto r = okResult();
    r->xErr = k.errors;
    r->xCrErr = k.critical;
    r->ExtMss = k.lines.join(QLatin1Char('\n'));
    answerResult(c, std::move(r));
}

void removeTransfer(Call &c, const QString &journal, int from)
{
    for (const char *table : { "doc_lines", "doc_headers" })
        runBound(c,
                 QStringLiteral(
                     "DELETE FROM %1 WHERE dossierid = ? AND soortdoc = 'D' AND dagb = ? AND volgnr = ?")
                     .arg(QLatin1String(table)),
                 { c.session->dossierId, journal, from }, "removing the transfer");
}

// Books the balance accounts' totals of the definitive documents of year `fromNr` into
// year `toNr` on `datum` in `journal` (document number: the year it comes from), the
// year's result on the carried-forward account, in the dossier's currency; returns the
// number of lines and the result.
std::pair<int, double> transferBalances(QSqlDatabase db, int dossier, int fromNr, const QString &fromKode, int toNr,
    const QString &journal, double datum, bool definitive)
{
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, "
                            "brs, isdefault, dtype, "
                            "params) VALUES (?, ?, ?, 'D', ?, '', 'N', 0, '')"),
             { dossier, toNr, journal,
                 definitive ? QStringLiteral("Openingsbalans")
                            : QStringLiteral("Voorlopige overdracht") },
             "adding the transfer journal");
    const QString oms = (definitive ? QStringLiteral("Overdracht boekjaar %1")
                                    : QStringLiteral("Voorlopige overdracht %1"))
                            .arg(fromKode);
    QSqlQuery sums = runBound(db,
        QStringLiteral(
            "SELECT l.brs, SUM(CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.db * h.koers, 2) ELSE "
            "l.dbbasis END) - SUM(CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.cr * h.koers, 2) ELSE "
            "l.crbasis END) FROM doc_lines l JOIN doc_headers h ON "
            "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
            "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND l.bjnr = ? "
            "AND h.status = 2 GROUP BY l.brs ORDER BY l.brs"),
        { dossier, fromNr }, "totalling the accounts");
    QList<std::pair<QString, double>> lines;
    double result = 0;
    while (sums.next()) {
        const QString brs = sums.value(0).toString().trimmed();
        const double saldo = std::round(sums.value(1).toDouble() * 100) / 100;
        if (brs.isEmpty() || brs[0] < QLatin1Char('1') || brs[0] > QLatin1Char('5')) {
            result -= saldo; // costs are debit, revenue credit: the result is what they leave
            continue;
        }
        if (std::abs(saldo) >= 0.005)
            lines.append({ brs, saldo });
    }
    sums.finish();
    result = std::round(result * 100) / 100;
    if (std::abs(result) >= 0.005)
        lines.append({ kResultAccount, -result });
    BookingDocument entry;
    entry.key = { toNr, QStringLiteral("D"), journal, fromNr };
    entry.doc = oms;
    entry.bdatum = datum;
    // The balances carried over are one entry, its lines numbered within it.
    int lynnr = 0;
    for (const auto &[brs, saldo] : lines) {
        EntryLine l;
        l.brs = brs;
        l.oms = oms;
        (saldo > 0 ? l.db : l.cr) = std::abs(saldo);
        l.lynnr = 1;
        l.lynnr2 = lynnr++;
        entry.lines.push_back(l);
    }
    const QString refused = bookDocument(db, dossier, entry);
    if (!refused.isEmpty())
        throw std::runtime_error("booking the transfer: " + refused.toStdString());
    return { lynnr, result };
}

std::pair<int, double> bookTransfer(Call &c, const Year &from, const Year &to,
    const QString &journal, double datum, bool definitive)
{
    removeTransfer(c, journal, from.nr);
    return transferBalances(c.server.storage().db(), c.session->dossierId, from.nr, from.kode, to.nr, journal, datum,
        definitive);
}

// A transfer's target year and date; answers the refusal otherwise.
std::optional<Year> transferTarget(Call &c, const Year &from, int naarBj, double datum)
{
    QString why;
    const auto to = targetYear(c, from, naarBj, &why);
    if (!to) {
        refuseCall(c, why);
        return std::nullopt;
    }
    if (std::floor(datum) < std::floor(to->van) || std::floor(datum) > std::floor(to->tot)) {
        refuseCall(c,
            QStringLiteral("De datum van de overdracht moet in boekjaar %1 liggen.").arg(to->kode));
        return std::nullopt;
    }
    return to;
}

// B_BJ_Afsluiten(pNr, pOverbrengen, pNaarBj, pDatum): a closed year is never closed twice.
void closeYear(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const auto found = yearOf(c, c.inInt(0));
    if (!found) {
        refuseCall(c, QStringLiteral("Boekjaar bestaat niet."));
        return;
    }
    if (found->closed) {
        refuseCall(c, QStringLiteral("Dit boekjaar is reeds afgesloten."));
        return;
    }
    const Year &y = *found;
    const bool transfer = c.inBool(1);
    const Check k = checkClosing(c, y, transfer, c.inInt(2));
    if (k.errors + k.critical > 0) {
        refuseCall(c, k.lines.join(QLatin1Char('\n')));
        return;
    }
    auto r = okResult();
    if (transfer) {
        const auto to = transferTarget(c, y, c.inInt(2), c.inDouble(3));
        if (!to)
            return;
        // The definitive entry takes the place of a provisional one.
        removeTransfer(c, kTemporaryJournal, y.nr);
        const auto [count, result]
            = bookTransfer(c, y, *to, kOpeningJournal, std::floor(c.inDouble(3)), true);
        if (std::abs(result) >= 0.005) {
            r->xWarn = 1;
            r->ExtMss = QStringLiteral(
                "Het resultaat van het boekjaar (%1) werd op rekening %2 overgedragen.")
                            .arg(result, 0, 'f', 2)
                            .arg(kResultAccount);
        }
        r->xGood = count;
    }
    runBound(c, QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = ? AND nr = ?"),
             { c.session->dossierId, y.nr }, "closing the fiscal year");
    answerResult(c, std::move(r));
}

// B_BJ_TijdOverdracht(pNr, pNaarBj, pDatum): replaces an earlier provisional transfer.
void provisionalTransfer(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    Year y;
    if (!openYear(c, c.inInt(0), y))
        return;
    const auto to = transferTarget(c, y, c.inInt(1), c.inDouble(2));
    if (!to)
        return;
    const auto [count, result]
        = bookTransfer(c, y, *to, kTemporaryJournal, std::floor(c.inDouble(2)), false);
    auto r = okResult();
    r->ExtMss = QStringLiteral("%1 boekingslijn(en) in dagboek %2 van boekjaar %3.")
                    .arg(count)
                    .arg(kTemporaryJournal, to->kode);
    answerResult(c, std::move(r));
}

// B_BJ_TijdOverdrachtDelete(pNr).
void removeProvisionalTransfer(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlQuery q = runBound(c,
        QStringLiteral(
            "SELECT h.bjnr FROM doc_headers h WHERE h.dossierid = ? AND h.soortdoc = 'D' AND "
            "h.dagb = ? AND h.volgnr = ?"),
        { c.session->dossierId, kTemporaryJournal, c.inInt(0) }, "finding the transfer");
    if (!q.next()) {
        refuseCall(c, QStringLiteral("Er is geen voorlopige overdracht van dit boekjaar."));
        return;
    }
    Year target;
    if (!openYear(c, q.value(0).toInt(), target))
        return;
    removeTransfer(c, kTemporaryJournal, c.inInt(0));
    answerResult(c, okResult());
}

// B_BJ_TerugOpenen(pNr).
void reopenYear(Call &c)
{
    if (!needsLevel(c, LevelSysAdmin))
        return;
    const auto y = yearOf(c, c.inInt(0));
    if (!y) {
        refuseCall(c, QStringLiteral("Boekjaar bestaat niet."));
        return;
    }
    if (!y->closed) {
        refuseCall(c, QStringLiteral("Dit boekjaar is niet afgesloten."));
        return;
    }
    runBound(c, QStringLiteral("UPDATE boekjaren SET afgesloten = 'N' WHERE dossierid = ? AND nr = ?"),
             { c.session->dossierId, y->nr }, "reopening the fiscal year");
    answerResult(c, okResult());
}

// The account selection of a copy: empty, or the first account followed by the last,
// each six digits.
bool accountRange(const QString &text, QString &first, QString &last)
{
    if (text.isEmpty())
        return true;
    if (text.size() != 12 || !std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); }))
        return false;
    first = text.left(6);
    last = text.mid(6);
    return true;
}

// B_BJ_CopyData(pKsbCopyData): the ticked settings of a dossier of the session's own
// customer that the user may open, copied into the open dossier and one of its open
// fiscal years. The year's settings come from the source dossier's latest fiscal year.
// Only the tables this server keeps are copied. "Delete first" empties what the copy
// replaces, except journals and accounts: documents refer to those, so the copy
// overwrites the ones it brings and leaves the others.
void copyData(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The window shows the technical text of a refusal: both texts carry the reason.
    const auto deny = [&c](const QString &text) { answerResult(c, failure(text, text)); };
    const auto record = c.inRecord(0);
    const auto *d = dynamic_cast<const TKSBCopyData *>(record.get());
    if (!d) {
        deny(QStringLiteral("Geen gegevens ontvangen om over te brengen."));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const int target = c.session->dossierId;
    if (!needsCopySource(c, d->VanDossier))
        return;
    if ((d->Ksb_Soda || d->Ksb_PerJP) && sessionLevel(c) < LevelAdmin) {
        deny(QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
        return;
    }
    QString first, last;
    if (!accountRange(d->Bj_BrsVanTot, first, last)) {
        deny(QStringLiteral("Ongeldige selectie van rekeningen : %1").arg(d->Bj_BrsVanTot));
        return;
    }
    const auto found = yearOf(c, d->NaarBjnr);
    if (!found || found->closed) {
        deny(found ? QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in gewijzigd worden.")
                   : QStringLiteral("Boekjaar bestaat niet."));
        return;
    }
    const Year year = *found;
    QSqlQuery latest = runBound(c,
        QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? ORDER BY van DESC LIMIT 1"),
        { d->VanDossier }, "finding the fiscal year to copy");
    const int sourceYear = latest.next() ? latest.value(0).toInt() : -1;

    const auto copy = [&](bool ticked, std::initializer_list<const char *> tables, bool perYear,
                          const QString &filter = QString(), const QVariantList &values = {}, bool keepRows = false) {
        if (!ticked || (perYear && sourceYear < 0))
            return;
        const Scope from { d->VanDossier, perYear ? sourceYear : -1 }, to { target, perYear ? year.nr : -1 };
        for (const char *table : tables) {
            if (d->DeleteFirst && !keepRows && tableExists(db, table))
                runBound(db,
                    QStringLiteral("DELETE FROM %1 WHERE dossierid = ?%2%3")
                        .arg(QLatin1String(table), perYear ? QStringLiteral(" AND bjnr = ?") : QString(),
                            filter.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(filter)),
                    QVariantList { target } + (perYear ? QVariantList { year.nr } : QVariantList {}) + values,
                    "emptying what the copy replaces");
            copyRows(db, table, from, to, filter, values, d->DeleteFirst && keepRows);
        }
    };
    copy(d->Ksb_BalStructuren, { "balsh", "balsd" }, false);
    copy(d->Ksb_Afs, { "afsgroepen" }, false);
    copy(d->Ksb_PerJP, { "ksbjpgroepen" }, false);
    copy(d->Ksb_Bw, { "ksbbw" }, false);
    copy(d->Ksb_Rap, { "ksbrappm" }, false);

    copy(d->Bj_Dagb, { "dagboeken" }, true, {}, {}, true);
    if (!first.isEmpty())
        copy(true, { "bjar" }, true, QStringLiteral("brs BETWEEN ? AND ?"), { first, last }, true);
    if (!d->Bj_BrsGroepen->Items.empty()) {
        QStringList marks;
        QVariantList groups;
        for (int g : d->Bj_BrsGroepen->Items) {
            marks << QStringLiteral("?");
            groups << g;
        }
        copy(true, { "bjar" }, true, QStringLiteral("groep IN (%1)").arg(marks.join(QLatin1Char(','))), groups,
            true);
    }
    copy(d->Bj_bvrst, { "bjbvrst", "bjbvrst2" }, true);
    copy(d->Bj_bvrstK, { "bjbvrstklh", "bjbvrstkld" }, true, QStringLiteral("kl = 'K'"));
    copy(d->Bj_BvrstL, { "bjbvrstklh", "bjbvrstkld" }, true, QStringLiteral("kl = 'L'"));
    copy(d->Bj_Jd, { "bjjdh", "bjjdd" }, true);
    copy(d->Bj_Btwt, { "bjbtwt" }, true);
    copy(d->Bj_Btwc, { "bjbtwc" }, true);
    copy(d->Bj_Hoev, { "bjhoev" }, true);
    copy(d->Bj_Pm1, { "bjpm1" }, true);
    answerResult(c, okResult());
}

// The demo dossier's previous calendar year (number 2), closed: the journals of the open
// year and a few booked documents.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any
        = runBound(db, QStringLiteral("SELECT COUNT(*) FROM boekjaren WHERE dossierid = 1"), {},
            "checking the demo fiscal years");
    if (!any.next() || any.value(0).toInt() != 1)
        return;
    const int year = QDate::currentDate().year() - 1;
    db.transaction();
    runBound(db,
        QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, "
                       "soort) VALUES (1, 2, ?, "
                       "?, ?, ?, 'J', 500)"),
        { QString::number(year), QStringLiteral("Boekjaar %1").arg(year),
            dateToDateTime(QDate(year, 1, 1)), dateToDateTime(QDate(year, 12, 31)) },
        "demo fiscal year");
    copyYear(db, 1, 1, 2);
    // The capital paid in, a sale and a purchase at 21 % and the customer's payment, booked
    // as every document is.
    const auto date = [year](int month) { return dateToDateTime(QDate(year, month, 15)); };
    const auto book = [db](BookingDocument &d) {
        d.key.bjnr = 2;
        d.doc = QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
        const QString refused = bookDocument(db, 1, d);
        if (!refused.isEmpty())
            throw std::runtime_error("demo fiscal year: " + refused.toStdString());
    };
    BookingDocument capital;
    capital.key = { 2, QStringLiteral("F"), QStringLiteral("BANK"), 1 };
    capital.bdatum = date(1);
    capital.es = 18600;
    capital.lines = { EntryLine { QStringLiteral("100000"), {}, {}, QStringLiteral("Inbreng kapitaal"), {}, 0, 18600 } };
    book(capital);
    BookingDocument sale;
    sale.key = { 2, QStringLiteral("V"), QStringLiteral("VERK"), 1 };
    sale.klnr = QStringLiteral("000020/000");
    sale.bdatum = date(3);
    sale.vdatum = date(4);
    sale.totaal = 12100;
    sale.btw = 2100;
    sale.vatLines = { VatBookingLine { QStringLiteral("700000"), QStringLiteral("Verkoop diensten"), QStringLiteral("V21"),
        QStringLiteral("NORMAAL"), 10000, 4, 100 } };
    book(sale);
    BookingDocument purchase;
    purchase.key = { 2, QStringLiteral("A"), QStringLiteral("AANK"), 1 };
    purchase.klnr = QStringLiteral("000013/000");
    purchase.bdatum = date(6);
    purchase.vdatum = date(7);
    purchase.totaal = 2420;
    purchase.btw = 420;
    purchase.vatLines = { VatBookingLine { QStringLiteral("611000"), QStringLiteral("Kantoormateriaal"),
        QStringLiteral("A82"), QStringLiteral("NORMAAL"), 2000, 4, 100 } };
    book(purchase);
    BookingDocument receipt;
    receipt.key = { 2, QStringLiteral("F"), QStringLiteral("BANK"), 2 };
    receipt.bdatum = date(9);
    receipt.bs = 18600;
    const auto itemOf = [db](const char *dagb, const char *kl) {
        QSqlQuery item = runBound(db,
            QStringLiteral("SELECT afpcode FROM doc_lines WHERE dossierid = 1 AND bjnr = 2 AND dagb = ? AND "
                           "volgnr = 1 AND kl = ?"),
            { QLatin1String(dagb), QLatin1String(kl) }, "demo fiscal year");
        return item.next() ? item.value(0).toString() : QString();
    };
    EntryLine paid { {}, QStringLiteral("K"), QStringLiteral("000020/000"), {}, {}, 0, 12100 };
    paid.afpcode = itemOf("VERK", "K");
    paid.settles = true;
    // The supplier paid, a van bought and cash taken to the till: the bank ends the year at
    // 12,500.00 and the till at 2,000.00, where the open year's statements begin.
    receipt.es = 12500;
    EntryLine supplier { {}, QStringLiteral("L"), QStringLiteral("000013/000"), {}, {}, 2420, 0 };
    supplier.afpcode = itemOf("AANK", "L");
    supplier.settles = true;
    receipt.lines = { paid, supplier,
        EntryLine { QStringLiteral("241000"), {}, {}, QStringLiteral("Aankoop bestelwagen"), {}, 13780, 0 },
        EntryLine { QStringLiteral("580000"), {}, {}, QStringLiteral("Naar kas"), {}, 2000, 0 } };
    book(receipt);
    BookingDocument till;
    till.key = { 2, QStringLiteral("F"), QStringLiteral("KAS"), 1 };
    till.bdatum = date(10);
    till.es = 2000;
    till.lines = { EntryLine { QStringLiteral("580000"), {}, {}, QStringLiteral("Van bank"), {}, 0, 2000 } };
    book(till);
    // The closed year's balances carried into the open year, as closing it does.
    transferBalances(db, 1, 2, QString::number(year), 1, kOpeningJournal, dateToDateTime(QDate(year + 1, 1, 1)), true);
    db.commit();
}

} // namespace

bool needsCopySource(Call &c, int vanDossier)
{
    // The window shows the technical text of a refusal: both texts carry the reason.
    const auto deny = [&c](const QString &text) {
        answerResult(c, failure(text, text));
        return false;
    };
    if (vanDossier == c.session->dossierId)
        return deny(QStringLiteral("Het open dossier kan niet naar zichzelf overgebracht worden."));
    if (vanDossier <= 0
        || accessibleDossiers(c.server.storage().db(), c.session->klantId, c.session->login, QStringLiteral("%"),
                              vanDossier)
               .empty())
        return deny(QStringLiteral("U heeft geen toegang tot het gekozen dossier."));
    return true;
}

void copyDossierRows(QSqlDatabase db, const char *table, int fromDossier, int toDossier, const QString &filter,
                     const QVariantList &values)
{
    copyRows(db, table, {fromDossier}, {toDossier}, filter, values);
}

void installFiscalYears(StandinServer &server)
{
    if (server.options().demo)
        seedDemo(server.storage().db());

    // Each write runs in one write transaction: what it checks stays true until it is stored.
    server.addHandler(QStringLiteral("B_BJ_Insert"), underWriteLock(insertYear));
    server.addHandler(QStringLiteral("B_BJ_Update"), underWriteLock(updateYear));
    server.addHandler(QStringLiteral("B_BJ_Delete"), underWriteLock(deleteYear));
    server.addHandler(QStringLiteral("B_BJ_VerkortenVerlengen"), underWriteLock(shortenOrExtend));
    server.addHandler(QStringLiteral("B_BJ_ControleAfsluiten"), underWriteLock(checkYear));
    server.addHandler(QStringLiteral("B_BJ_Afsluiten"), underWriteLock(closeYear));
    server.addHandler(QStringLiteral("B_BJ_TijdOverdracht"), underWriteLock(provisionalTransfer));
    server.addHandler(
        QStringLiteral("B_BJ_TijdOverdrachtDelete"), underWriteLock(removeProvisionalTransfer));
    server.addHandler(QStringLiteral("B_BJ_TerugOpenen"), underWriteLock(reopenYear));
    server.addHandler(QStringLiteral("B_BJ_CopyData"), underWriteLock(copyData));
}

} // namespace ksb::standin
