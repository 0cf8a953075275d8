/*
 * Keeps the periodic VAT returns of a dossier: a header row, its grid amounts and an optional
 * deduction ratio, each keyed by dossier and return number. A write handler first passes
 * writableReturn, which checks the level and finds the return, and then tests the stored status,
 * because anything above 1 is locked. Grid changes also put the status back to 0 and add a log
 * row, which readLog later returns. The grid detail takes another path: it reads the booked
 * documents, not the stored grids, and asks returnOfPeriod which documents count.
 * installVatReturns creates the tables before it registers them, seeds the demo and adds the
 * handlers.
 */
#include "Vat.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"
#include "VatDocuments.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// Passes a statement to runBound with one fixed label. The values fill the question marks by
// position, so a change to the SQL and a change to its value list belong together.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "VAT returns");
}

// Runs at each start, so every statement must leave existing tables and their rows alone. A column
// added to one of these statements does not reach a table that already exists; that takes an ALTER
// TABLE.
void createTables(QSqlDatabase db)
{
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS btwah (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
                           "bjnr INTEGER NOT NULL DEFAULT 0, jaar INTEGER NOT NULL, kw INTEGER NOT NULL, "
                           "status INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', van REAL NOT NULL DEFAULT 0, "
                           "tot REAL NOT NULL DEFAULT 0, nihil INTEGER NOT NULL DEFAULT 0, restit INTEGER NOT NULL "
                           "DEFAULT 0, payment INTEGER NOT NULL DEFAULT 0, comment TEXT NOT NULL DEFAULT '', opm TEXT "
                           "NOT NULL DEFAULT '', bbestand TEXT NOT NULL DEFAULT '', definitief TEXT NOT NULL DEFAULT 'N', "
                           "PRIMARY KEY (dossierid, volgnr))"));
    // The key allows one amount per grid of a return, and INSERT OR REPLACE relies on it to
    // overwrite instead of adding a second row. manmod 'J' marks an amount set by hand, which
    // fillReturnGrids leaves standing when it totals the documents again.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS btwad (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
                           "rooster TEXT NOT NULL, bbasis REAL NOT NULL DEFAULT 0, manmod TEXT NOT NULL DEFAULT 'N', "
                           "PRIMARY KEY (dossierid, volgnr, rooster))"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS btwawv (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
                           "adjustedperiod INTEGER NOT NULL DEFAULT 0, adjustedvalue INTEGER NOT NULL DEFAULT 0, "
                           "useprorataa1 INTEGER NOT NULL DEFAULT 0, useprorataa2 INTEGER NOT NULL DEFAULT 0, "
                           "useprorataa3 INTEGER NOT NULL DEFAULT 0, morespecialprorata INTEGER NOT NULL DEFAULT 0, "
                           "specialproratab1 INTEGER NOT NULL DEFAULT 0, specialproratab2 INTEGER NOT NULL DEFAULT 0, "
                           "specialproratab3 INTEGER NOT NULL DEFAULT 0, specialproratab4 INTEGER NOT NULL DEFAULT 0, "
                           "specialproratab5 INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, volgnr))"));
    // The log has no key of its own, so several rows may share a return and a time. readLog falls
    // back on SQLite's rowid to order those.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS doslog (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                           "volgnr INTEGER NOT NULL, module TEXT NOT NULL, prognr TEXT NOT NULL, ts REAL NOT NULL, "
                           "gebruiker TEXT NOT NULL, oms TEXT NOT NULL, params TEXT NOT NULL DEFAULT '')"));
}

// What a write needs to know of a return before it changes it. found tells a missing return from
// one whose values are all 0, since status 0 is a normal state.
struct Return {
    bool found = false;
    int bjnr = 0, kw = 0, status = 0;
};

// Looks only in the session's dossier, so a number from another dossier counts as not existing. It
// answers nothing itself; writableReturn turns a miss into a message.
Return findReturn(Call &c, int volgnr)
{
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT bjnr, kw, status FROM btwah WHERE dossierid = ? AND volgnr = ?"),
                      {c.session->dossierId, volgnr});
    Return r;
    if (q.next()) {
        r.found = true;
        r.bjnr = q.value(0).toInt();
        r.kw = q.value(1).toInt();
        r.status = q.value(2).toInt();
    }
    return r;
}

// The return of a write after the rights check; answers the call's result and gives
// found = false when the write cannot go on.
Return writableReturn(Call &c, int volgnr)
{
    // The level is tested before the lookup, so a caller without it does not learn whether the
    // return exists. An empty Return has found = false, which tells the handler to stop without
    // answering again.
    if (!needsLevel(c, LevelUser))
        return {};
    Return r = findReturn(c, volgnr);
    if (!r.found) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("BTW-Aangifte %1 bestaat niet.").arg(volgnr)));
        return {};
    }
    return r;
}

const QString kLocked = QStringLiteral("De BTW-Aangifte is reeds geëxporteerd en kan niet meer gewijzigd worden.");

// Module 'KSB' and program '3000' are fixed here, and readLog filters on both, so a reader has to
// ask for exactly these values to see the rows. The fiscal year stored is the return's own, not
// the one of today.
void log(Call &c, int bjnr, int volgnr, const QString &oms, const QString &params)
{
    run(c.server.storage().db(),
        QStringLiteral("INSERT INTO doslog (dossierid, bjnr, volgnr, module, prognr, ts, gebruiker, oms, params) "
                       "VALUES (?, ?, ?, 'KSB', '3000', ?, ?, ?, ?)"),
        {c.session->dossierId, bjnr, volgnr, ksb::rtl::toDateTime(QDateTime::currentDateTime()), c.session->login, oms,
         params});
}

// Two decimals with a point, whatever the locale: 12.5 is logged as 12.50.
QString amount(double v)
{
    return QString::number(v, 'f', 2);
}

// B_BTWAD_Update(pMode, pVolgnr, pRooster, pBbasis): "I" adds (or replaces) a grid, "U"
// changes an existing one, "D" removes it.
void updateGrid(Call &c)
{
    const QString mode = c.inString(0).trimmed().toUpper();
    const int volgnr = c.inInt(1);
    const QString rooster = c.inString(2).trimmed();
    // Rounded to cents before it is stored and logged, so both show the same amount: 12.346
    // becomes 1234.6, then 1235, then 12.35. Halves go away from zero, for negative amounts too.
    const double bbasis = std::round(c.inDouble(3) * 100) / 100;
    const Return r = writableReturn(c, volgnr);
    if (!r.found)
        return;
    // Status 0 and 1 may still change; from 2 on the grids must stay equal to what was exported.
    if (r.status > 1) {
        c.setRecord(c.resultOrdinal(), *failure(kLocked));
        return;
    }
    if (rooster.isEmpty() || rooster.size() > 5 || (mode != QLatin1String("I") && mode != QLatin1String("U")
                                                    && mode != QLatin1String("D"))) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Ongeldig rooster.")));
        return;
    }
    // Removal is left out of this test, so a grid 91 that stands on a return of another period can
    // still be taken off. Period 12 is the month December and 34 the fourth quarter.
    if (rooster == QLatin1String("91") && mode != QLatin1String("D") && r.kw != 12 && r.kw != 34) {
        c.setRecord(c.resultOrdinal(),
                    *failure(QStringLiteral("Rooster 91 kan enkel in de aangifte van december of het 4de kwartaal.")));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    // The order dossier, return, grid serves the SELECT, the DELETE and, with the amount appended,
    // the INSERT below.
    const QVariantList key{c.session->dossierId, volgnr, rooster};
    QSqlQuery old = run(db, QStringLiteral("SELECT bbasis FROM btwad WHERE dossierid = ? AND volgnr = ? AND rooster = ?"),
                        key);
    // The old amount is read before the write, because the log line needs it and it is gone
    // afterwards.
    const bool exists = old.next();
    const double before = exists ? old.value(0).toDouble() : 0;
    // "U" and "D" need a grid that is there. "I" does not mind: on an existing grid it overwrites
    // the amount, and the log then says changed instead of added.
    if (mode != QLatin1String("I") && !exists) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rooster %1 staat niet op de aangifte.").arg(rooster)));
        return;
    }
    QString oms;
    if (mode == QLatin1String("D")) {
        run(db, QStringLiteral("DELETE FROM btwad WHERE dossierid = ? AND volgnr = ? AND rooster = ?"), key);
        oms = QStringLiteral("Rooster %1 verwijderd").arg(rooster);
    } else {
        run(db, QStringLiteral("INSERT OR REPLACE INTO btwad (dossierid, volgnr, rooster, bbasis, manmod) "
                               "VALUES (?, ?, ?, ?, 'J')"),
            key + QVariantList{bbasis});
        oms = exists ? QStringLiteral("Rooster %1 gewijzigd").arg(rooster)
                     : QStringLiteral("Rooster %1 toegevoegd").arg(rooster);
    }
    // Any grid change makes an earlier check worthless, so a checked return (1) falls back to made
    // (0) and has to be checked again before it can be exported.
    run(db, QStringLiteral("UPDATE btwah SET status = 0 WHERE dossierid = ? AND volgnr = ?"),
        {c.session->dossierId, volgnr});
    // A dash stands for no amount: adding 100 logs "- -> 100.00", changing it to 80 logs "100.00
    // -> 80.00" and removing it logs "80.00 -> -".
    log(c, r.bjnr, volgnr, oms,
        QStringLiteral("Rooster %1 : %2 -> %3").arg(rooster, exists ? amount(before) : QStringLiteral("-"),
                                                    mode == QLatin1String("D") ? QStringLiteral("-") : amount(bbasis)));
    c.setRecord(c.resultOrdinal(), *okResult());
}

// B_BTWA_UpdateDetails(pVolgnr, pNihil, pRestit, pPayment, pComment, pOpm).
void updateDetails(Call &c)
{
    const int volgnr = c.inInt(0);
    const Return r = writableReturn(c, volgnr);
    if (!r.found)
        return;
    QSqlDatabase db = c.server.storage().db();
    // On a locked return the call still succeeds but stores the remark alone; the flags and the
    // comment sent along are dropped without a message.
    if (r.status > 1)
        run(db, QStringLiteral("UPDATE btwah SET opm = ? WHERE dossierid = ? AND volgnr = ?"),
            {c.inString(5), c.session->dossierId, volgnr});
    else
        run(db, QStringLiteral("UPDATE btwah SET nihil = ?, restit = ?, payment = ?, comment = ?, opm = ? "
                               "WHERE dossierid = ? AND volgnr = ?"),
            {int(c.inBool(1)), int(c.inBool(2)), int(c.inBool(3)), c.inString(4), c.inString(5), c.session->dossierId,
             volgnr});
    c.setRecord(c.resultOrdinal(), *okResult());
}

// B_BTWA_WG_IUD(pMode, pBTW): the deduction ratio of one return.
void changeRatio(Call &c)
{
    const QString mode = c.inString(0).trimmed().toUpper();
    auto record = c.inRecord(1);
    // The cast gives null both for an absent record and for one of another type, so one test
    // covers the two. wg points into record, which must live as long as wg is used.
    auto *wg = dynamic_cast<TBTWWerkelijkGebruik *>(record.get());
    if (!wg) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen verhoudingsgetal ontvangen.")));
        return;
    }
    const Return r = writableReturn(c, wg->Volgnr);
    if (!r.found)
        return;
    if (r.status > 1) {
        c.setRecord(c.resultOrdinal(), *failure(kLocked));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const QVariantList key{c.session->dossierId, wg->Volgnr};
    QSqlQuery have = run(db, QStringLiteral("SELECT 1 FROM btwawv WHERE dossierid = ? AND volgnr = ?"), key);
    // Decides between adding and changing: "I" needs no row yet, "U" needs one. "D" ignores it and
    // also succeeds when there is nothing to delete.
    const bool exists = have.next();
    if (mode == QLatin1String("D")) {
        run(db, QStringLiteral("DELETE FROM btwawv WHERE dossierid = ? AND volgnr = ?"), key);
    } else if ((mode == QLatin1String("I") && !exists) || (mode == QLatin1String("U") && exists)) {
        // The three shares divide the whole: 60 + 30 + 10 = 100 passes, 60 + 30 + 5 = 95 is
        // refused. This test applies to "U"; "I" stores the record as it comes.
        if (mode == QLatin1String("U") && (wg->AdjustedPeriod == 0 || wg->A1 + wg->A2 + wg->A3 != 100)) {
            c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("A1 + A2 + A3 moet 100 zijn en het jaar ingevuld.")));
            return;
        }
        run(db, QStringLiteral("INSERT OR REPLACE INTO btwawv (dossierid, volgnr, adjustedperiod, adjustedvalue, "
                               "useprorataa1, useprorataa2, useprorataa3, morespecialprorata, specialproratab1, "
                               "specialproratab2, specialproratab3, specialproratab4, specialproratab5) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            key + QVariantList{wg->AdjustedPeriod, wg->AdjustedValue, wg->A1, wg->A2, wg->A3,
                               int(wg->MoreSpecialProRata), wg->B1, wg->B2, wg->B3, wg->B4, wg->B5});
    } else {
        // Reached by "I" on an existing ratio or "U" without one; the message follows from what is
        // stored. An unknown mode ends here as well.
        c.setRecord(c.resultOrdinal(), *failure(exists ? QStringLiteral("Er is al een verhoudingsgetal opgenomen.")
                                                       : QStringLiteral("Er is geen verhoudingsgetal opgenomen.")));
        return;
    }
    c.setRecord(c.resultOrdinal(), *okResult());
}

// D_DOSLOG_Read(pBJ, pVolgnr, pModule, pProgNr).
void readLog(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // Newest first. Rows with the same time come in reverse order of writing, through rowid, so
    // the last change stays on top.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT ts, gebruiker, oms, params FROM doslog WHERE dossierid = ? AND bjnr = ? "
                                     "AND volgnr = ? AND module = ? AND prognr = ? ORDER BY ts DESC, rowid DESC"),
                      {c.session->dossierId, c.inInt(0), c.inInt(1), c.inString(2), c.inString(3)});
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    t->AddField(QStringLiteral("ts"), FieldType::DateTime, 0);
    t->AddField(QStringLiteral("gebruiker"), FieldType::String, 30);
    t->AddField(QStringLiteral("oms"), FieldType::String, 100);
    t->AddField(QStringLiteral("PARAMS"), FieldType::String, 0);
    t->Open();
    while (q.next()) {
        t->Append();
        t->FieldByName(QStringLiteral("ts")).SetAsDateTime(q.value(0).toDouble());
        t->FieldByName(QStringLiteral("gebruiker")).SetAsString(q.value(1).toString());
        t->FieldByName(QStringLiteral("oms")).SetAsString(q.value(2).toString());
        t->FieldByName(QStringLiteral("PARAMS")).SetAsString(q.value(3).toString());
        t->Post();
    }
    sets.Add(QStringLiteral("DOSLOG"), std::move(t));
    answerDataSets(c, sets);
}

// B_BTWA_DetailsRooster(pRooster, pVanDatum, pTotDatum, pBedrag, pAfwijking, pSorted).
void gridDetails(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    sets.Add(QStringLiteral("BTWA"), gridDetailRows(c.server.storage().db(), c.session->dossierId, c.inString(0),
                                                    c.inDouble(1), c.inDouble(2), c.inDouble(3), c.inDouble(4),
                                                    c.inInt(5)));
    answerDataSets(c, sets);
}

// Fills dossier 1 only when no dossier has a return yet, so a restart neither doubles the demo nor
// touches returns made since.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM btwah"));
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const int year = QDate::currentDate().year();
    // Turns a month and day of the current year into the day number the REAL date columns hold.
    const auto day = [year](int m, int d) { return ksb::rtl::dateToDateTime(QDate(year, m, d)); };
    db.transaction();
    // One return per state that may still change: period 6 (June) with status 0 and period 34
    // (fourth quarter) with status 1. They go in together with the ratio in one transaction.
    run(db, QStringLiteral("INSERT INTO btwah (dossierid, volgnr, bjnr, jaar, kw, status, oms, van, tot) VALUES "
                           "(1, 1, 1, ?, 6, 0, ?, ?, ?), (1, 2, 1, ?, 34, 1, ?, ?, ?)"),
        {year, QStringLiteral("BTW-Aangifte juni %1").arg(year), day(6, 1), day(6, 30), year,
         QStringLiteral("BTW-Aangifte 4de kwartaal %1").arg(year), day(10, 1), day(12, 31)});
    // Their grids are the sums of the bookings of their periods, filled once the demo's
    // documents are booked (fillDemoReturns).
    run(db, QStringLiteral("INSERT INTO btwawv (dossierid, volgnr, adjustedperiod, adjustedvalue, useprorataa1, "
                           "useprorataa2, useprorataa3, specialproratab1) VALUES (1, 2, ?, 55, 60, 30, 10, 12)"),
        {year - 1});
    db.commit();
}

} // namespace

// The documents are grouped in an inner query, so the amount filter can test the sum per document:
// two lines of 60 and 40 on the same grid count as one document of 100. Amounts in foreign
// currency are multiplied by the document's rate. A document whose customer or supplier is unknown
// stays in the list with an empty name.
std::unique_ptr<ksb::memtable::TFDMemTable> gridDetailRows(QSqlDatabase db, int dossier, const QString &rooster,
                                                            double van, double tot, double bedrag, double afwijking,
                                                            int sorted)
{
    // The documents whose VAT grids the return of the period totals, each document once with
    // what it brings to the grid: only the definitively booked ones when the return counts
    // only those.
    const bool definitive = returnOfPeriod(db, dossier, van, tot).definitive;
    // The last value is the lowest status that counts: 2 keeps the definitive bookings, 0 lets
    // provisional ones in too.
    QVariantList values{dossier, rooster.trimmed(), van, tot, definitive ? 2 : 0};
    QString sql = QStringLiteral(
        "SELECT * FROM (SELECT h.soortdoc, h.dagb, h.doc, h.fc, h.bdatum, COALESCE(a.naam1, '') AS naam1, "
        "COALESCE(a.gem, '') AS gem, ROUND(h.totaal * h.koers, 2) AS totaal, ROUND(h.btw * h.koers, 2) AS btw, "
        "ROUND(SUM(g.bbasis), 2) AS bbasis, MIN(g.rowid) AS nr FROM doc_grids g JOIN doc_headers h "
        "ON h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND h.dagb = g.dagb AND "
        "h.volgnr = g.volgnr LEFT JOIN dosadr a ON a.dossierid = h.dossierid AND a.kl = CASE h.soortdoc WHEN 'V' THEN "
        "'K' ELSE 'L' END AND a.klnr = h.klnr WHERE g.dossierid = ? AND g.rooster = ? AND h.bdatum BETWEEN ? AND ? "
        "AND h.status >= ? GROUP BY h.bjnr, h.soortdoc, h.dagb, h.volgnr)");
    // A negative deviation would turn BETWEEN upside down and match nothing. With the sign
    // dropped, amount 100 and deviation -5 give 95 to 105.
    afwijking = std::fabs(afwijking);
    if (bedrag != -999999) {
        sql += QStringLiteral(" WHERE bbasis BETWEEN ? AND ?");
        values << bedrag - afwijking << bedrag + afwijking;
    }
    // Only these fixed texts reach the ORDER BY; a number outside 0 to 3 falls back to the first.
    // nr, the lowest rowid of the document's grid lines, settles ties.
    static const char *const orders[] = {"bdatum, nr", "bdatum DESC, nr DESC", "bbasis, nr", "bbasis DESC, nr DESC"};
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(orders[sorted >= 0 && sorted < 4 ? sorted : 0]);
    QSqlQuery q = run(db, sql, values);
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    // Same order as the first ten columns of the query, because the loop below reads them by
    // position. The eleventh, nr, serves the sorting and is not passed on.
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"soortdoc", FieldType::String, 1}, {"dagb", FieldType::String, 6}, {"doc", FieldType::String, 8},
                  {"fc", FieldType::String, 1},       {"bdatum", FieldType::Date, 0},  {"naam1", FieldType::String, 60},
                  {"gem", FieldType::String, 40},     {"totaal", FieldType::Float, 0}, {"btw", FieldType::Float, 0},
                  {"bbasis", FieldType::Float, 0}};
    for (const auto &f : fields)
        t->AddField(QLatin1String(f.name), f.type, f.size);
    t->Open();
    while (q.next()) {
        t->Append();
        for (int i = 0; i < 10; ++i) {
            // The database gives a day as a plain number, so a date field has to be set through
            // the date setter.
            if (fields[i].type == FieldType::Date)
                t->FieldByName(QLatin1String(fields[i].name)).SetAsDateTime(q.value(i).toDouble());
            else
                t->FieldByName(QLatin1String(fields[i].name)).SetAsVariant(q.value(i));
        }
        t->Post();
    }
    return t;
}

// Has to run before installVatDocuments, which adds columns to btwah and so needs that table to be
// there.
void installVatReturns(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    createTables(db);
    // Each entry ties the name clients ask for to the real table, its columns and the column that
    // holds the dossier.
    registerKnownTables(
        {{QStringLiteral("KSBBTWAH"), QStringLiteral("btwah"),
          {QStringLiteral("dossierid"), QStringLiteral("volgnr"), QStringLiteral("bjnr"), QStringLiteral("jaar"),
           QStringLiteral("kw"), QStringLiteral("status"), QStringLiteral("oms"), QStringLiteral("van"),
           QStringLiteral("tot"), QStringLiteral("nihil"), QStringLiteral("restit"), QStringLiteral("payment"),
           QStringLiteral("comment"), QStringLiteral("opm"), QStringLiteral("bbestand")},
          QStringLiteral("dossierid")},
         {QStringLiteral("KSBBTWAD"), QStringLiteral("btwad"),
          {QStringLiteral("dossierid"), QStringLiteral("volgnr"), QStringLiteral("rooster"), QStringLiteral("bbasis"),
           QStringLiteral("manmod")},
          QStringLiteral("dossierid")},
         {QStringLiteral("KSBBTWAWV"), QStringLiteral("btwawv"),
          {QStringLiteral("dossierid"), QStringLiteral("volgnr"), QStringLiteral("adjustedperiod"),
           QStringLiteral("adjustedvalue"), QStringLiteral("useprorataa1"), QStringLiteral("useprorataa2"),
           QStringLiteral("useprorataa3"), QStringLiteral("morespecialprorata"), QStringLiteral("specialproratab1"),
           QStringLiteral("specialproratab2"), QStringLiteral("specialproratab3"), QStringLiteral("specialproratab4"),
           QStringLiteral("specialproratab5")},
          QStringLiteral("dossierid")}});
    if (server.options().demo)
        seedDemo(db);
    // Each write runs in one write transaction: the return's state it checks stays so until
    // its change and the log line are stored, and a failure halfway stores nothing.
    server.addHandler(QStringLiteral("B_BTWAD_Update"), underWriteLock(updateGrid));
    server.addHandler(QStringLiteral("B_BTWA_UpdateDetails"), underWriteLock(updateDetails));
    server.addHandler(QStringLiteral("B_BTWA_WG_IUD"), underWriteLock(changeRatio));
    // The two reads change nothing and run without the write lock.
    server.addHandler(QStringLiteral("D_DOSLOG_Read"), readLog);
    server.addHandler(QStringLiteral("B_BTWA_DetailsRooster"), gridDetails);
}

} // namespace ksb::standin
