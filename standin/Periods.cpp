/*
 * Keeps named date ranges per dossier in the table periodes and answers the calls that list, add,
 * change, delete and block them. A write handler checks the caller's level first, then the fiscal
 * year through writableYear, directly or by way of validRange, and only then touches the table. A
 * checking helper that returns false has already answered the call, so the handler must simply
 * return. installPeriods creates the table before a handler can run and wraps the writes in
 * underWriteLock, so that checking, numbering and storing form one transaction.
 */
#include "Periods.h"

#include "Answers.h"
#include "BASE500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "StandinServer.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>

namespace ksb::standin {

namespace {

using FT = ksb::memtable::FieldType;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

// Numbers are unique per dossier only, so two dossiers can both have a period 1. The dates are the
// REAL values dateToDateTime gives, and islocked holds J or N.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS periodes (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, bj "
    "INTEGER NOT NULL "
    "DEFAULT -1, oms TEXT NOT NULL DEFAULT '', van REAL NOT NULL, tot REAL NOT NULL, islocked TEXT "
    "NOT NULL "
    "DEFAULT 'N', PRIMARY KEY (dossierid, nr))",
};

// Indexed by month number minus one: month 2 takes kMonths[1], Februari. The calendar order
// therefore matters.
const char *const kMonths[] = { "Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli",
    "Augustus", "September", "Oktober", "November", "December" };

// The fiscal year a period write names: -1 (no fiscal year) always passes; otherwise it
// must be one of the dossier's and open. Answers the refusal and returns false otherwise.
bool writableYear(Call &c, int bj, QDate *van = nullptr, QDate *tot = nullptr)
{
    // van and tot stay untouched on this path, so a caller may not rely on them when bj is -1.
    if (bj == -1)
        return true;
    // The dossier is part of the condition, so the year number of another dossier counts as not
    // existing.
    QSqlQuery q = runBound(c,
        QStringLiteral("SELECT afgesloten, van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
        { c.session->dossierId, bj }, "reading the fiscal year");
    if (!q.next()) {
        answerResult(c, failure(QStringLiteral("Boekjaar bestaat niet.")));
        return false;
    }
    if (q.value(0).toString() == QLatin1String("J")) {
        answerResult(c,
            failure(QStringLiteral(
                "Dit boekjaar is afgesloten, er kan niet meer in gewijzigd worden.")));
        return false;
    }
    if (van)
        *van = toQDate(q.value(1).toDouble());
    if (tot)
        *tot = toQDate(q.value(2).toDouble());
    return true;
}

// A period's range: both dates valid and the first not after the last; within the
// fiscal year when it has one. Answers the refusal and returns false otherwise.
bool validRange(
    Call &c, int bj, QDate van, QDate tot, QDate *yearVan = nullptr, QDate *yearTot = nullptr)
{
    QDate yv, yt;
    if (!writableYear(c, bj, &yv, &yt))
        return false;
    // Validity is tested as well as order, because an invalid QDate sorts before a valid one and
    // an invalid van would slip past the comparison. A period of a single day passes, as only van
    // after tot is refused.
    if (!van.isValid() || !tot.isValid() || van > tot) {
        answerResult(c, failure(QStringLiteral("De begindatum moet voor de einddatum liggen.")));
        return false;
    }
    // Both bounds are inclusive: in a year from 1 January to 31 December a period of exactly those
    // dates passes. Without a fiscal year yv and yt are still invalid, hence the test on -1 first.
    if (bj != -1 && (van < yv || tot > yt)) {
        answerResult(c, failure(QStringLiteral("De periode moet binnen het boekjaar liggen.")));
        return false;
    }
    if (yearVan)
        *yearVan = yv;
    if (yearTot)
        *yearTot = yt;
    return true;
}

// One above the highest number of the dossier: 1, 2 and 5 give 6, so gaps are not filled, and a
// dossier without periods starts at 1. The number stays free only while the caller holds the write
// transaction; otherwise two calls could take the same one and clash on the primary key.
int nextNumber(Call &c)
{
    QSqlQuery q = runBound(c,
        QStringLiteral("SELECT COALESCE(MAX(nr), 0) + 1 FROM periodes WHERE dossierid = ?"),
        { c.session->dossierId }, "numbering the period");
    return q.next() ? q.value(0).toInt() : 1;
}

// Checks nothing itself: the caller has validated the range and chosen a free number. Titles are
// cut to 40 characters here, as updateOne does for a changed title. It takes a database instead of
// a Call so that seedDemo can use it too.
void insertPeriod(QSqlDatabase db, int dossier, int nr, int bj, const QString &oms, QDate van,
    QDate tot, const char *locked = "N")
{
    runBound(db,
        QStringLiteral("INSERT INTO periodes (dossierid, nr, bj, oms, van, tot, islocked) VALUES "
                       "(?, ?, ?, ?, ?, "
                       "?, ?)"),
        { dossier, nr, bj, oms.left(40), dateToDateTime(van), dateToDateTime(tot),
            QLatin1String(locked) },
        "storing the period");
}

// The fiscal year of a stored period, or nothing when the dossier has no such period.
std::optional<int> yearOfPeriod(Call &c, int nr)
{
    QSqlQuery q = runBound(c, QStringLiteral("SELECT bj FROM periodes WHERE dossierid = ? AND nr = ?"),
        { c.session->dossierId, nr }, "reading the period");
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// Fills bj only when it returns true. A stored -1 is a normal outcome here, which is why
// yearOfPeriod reports a missing period with an empty optional and not with -1.
bool knownPeriod(Call &c, int nr, int &bj)
{
    const auto year = yearOfPeriod(c, nr);
    if (!year) {
        answerResult(c, failure(QStringLiteral("Periode %1 bestaat niet.").arg(nr)));
        return false;
    }
    bj = *year;
    return true;
}

// B_Periodes_Get(pBJ, pVan, pTot, pSel, out pResult): "QRY".
void getPeriods(Call &c)
{
    const int result = c.ordinalOf("pResult");
    // A refused read fills both outputs: the failure goes into pResult and the data set result
    // becomes null.
    if (!c.session || c.session->dossierId <= 0) {
        c.setRecord(result, *failure(QStringLiteral("Er is geen dossier geopend.")));
        c.setNull(c.resultOrdinal());
        return;
    }
    const double van = c.inDouble(1), tot = c.inDouble(2);
    QString pattern = c.inString(3);
    // LIKE with an empty pattern matches only empty titles, so an empty pattern is turned into one
    // that matches everything.
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    // A filter value is bound twice, once to test for -1, which switches the filter off, and once
    // to compare. The date bounds keep periods lying wholly inside them: from 1 February, a
    // quarter that began on 1 January drops out. The LEFT JOIN keeps periods without a fiscal
    // year, with empty texts and zero dates for the year. With equal first days the longer range
    // comes first, so January to March precedes January.
    QSqlQuery q = runBound(c,
        QStringLiteral(
            "SELECT p.nr, p.bj, p.oms, p.van, p.tot, p.islocked, COALESCE(b.kode, ''), "
            "COALESCE(b.oms, ''), COALESCE(b.van, 0), COALESCE(b.tot, 0) FROM periodes p "
            "LEFT JOIN boekjaren b ON b.dossierid = p.dossierid AND b.nr = p.bj "
            "WHERE p.dossierid = ? AND (? = -1 OR p.bj = ?) AND (? = -1 OR p.van >= ?) "
            "AND (? = -1 OR p.tot <= ?) AND p.oms LIKE ? "
            "ORDER BY CASE WHEN p.bj = -1 THEN 0 ELSE 1 END, b.van, p.bj, p.van, p.tot DESC, p.nr"),
        { c.session->dossierId, c.inInt(0), c.inInt(0), van, van, tot, tot, pattern },
        "reading the periods");
    // Names and types are matched by position with the selected columns, so the three lists must
    // change together.
    auto t = tableFromQuery(q,
        { QStringLiteral("NR"), QStringLiteral("BJ"), QStringLiteral("OMS"), QStringLiteral("Van"),
            QStringLiteral("Tot"), QStringLiteral("islocked"), QStringLiteral("BJKODE"),
            QStringLiteral("BJOMS"), QStringLiteral("BJVan"), QStringLiteral("BJTot") },
        { FT::Integer, FT::Integer, FT::String, FT::Date, FT::Date, FT::String, FT::String,
            FT::String, FT::Date, FT::Date });
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("QRY"), std::move(t));
    c.setRecord(result, *okResult());
    c.setDataSets(c.resultOrdinal(), sets);
}

// B_Periodes_Insert(pVan, pTot, pOms, pBJ).
void insertOne(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int bj = c.inInt(3);
    const QDate van = toQDate(c.inDouble(0)), tot = toQDate(c.inDouble(1));
    if (!validRange(c, bj, van, tot))
        return;
    // Trimming comes before the test, so a title of only blanks is refused as well.
    const QString oms = c.inString(2).trimmed();
    if (oms.isEmpty()) {
        answerResult(c, failure(QStringLiteral("Gelieve een titel in te geven.")));
        return;
    }
    const int nr = nextNumber(c);
    insertPeriod(c.server.storage().db(), c.session->dossierId, nr, bj, oms, van, tot);
    auto r = okResult();
    r->DPar1 = nr;
    answerResult(c, std::move(r));
}

// B_Periodes_InsertAutomatisch(pBJ, pVan, pTot, pTypeAnex, pAnex, pMaanden, pKwartalen):
// months and quarters counted from the range's first day, each clipped to its last.
// Addition kind 1 adds the year of the period's first day, kind 0 the given text as it
// stands (the window sends it with its leading blank).
void insertSeries(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int bj = c.inInt(0);
    // Refused here because writableYear lets -1 pass, while a series needs a fiscal year.
    if (bj == -1) {
        answerResult(c, failure(QStringLiteral("Boekjaar bestaat niet.")));
        return;
    }
    const QDate van = toQDate(c.inDouble(1)), tot = toQDate(c.inDouble(2));
    if (!validRange(c, bj, van, tot))
        return;
    const int kind = c.inInt(3);
    const QString text = c.inString(4);
    // Evaluated per range, so with kind 1 a series from July 2024 to June 2025 gives "Juli 2024"
    // but "Januari 2025".
    const auto addition
        = [&](QDate first) { return kind == 1 ? QStringLiteral(" %1").arg(first.year()) : text; };
    QSqlDatabase db = c.server.storage().db();
    int nr = nextNumber(c);
    // Only the two dates and the year decide whether a range is present, not its title: a renamed
    // period still counts, a merely overlapping one does not. nr goes up only on an insert, so a
    // skipped range leaves no gap in the numbers.
    const auto add = [&](const QString &title, QDate first, QDate last) {
        QSqlQuery same = runBound(c,
            QStringLiteral("SELECT 1 FROM periodes WHERE dossierid = ? AND bj = ? AND van = ? AND "
                           "tot = ?"),
            { c.session->dossierId, bj, dateToDateTime(first), dateToDateTime(last) },
            "checking the period");
        if (same.next())
            return;
        insertPeriod(db, c.session->dossierId, nr++, bj, title + addition(first), first, last);
    };
    // From 15 January to 20 March this gives 15 January to 14 February, 15 February to 14 March
    // and 15 to 20 March, titled by the month of the first day.
    if (c.inBool(5))
        for (QDate d = van; d <= tot; d = d.addMonths(1))
            add(QString::fromLatin1(kMonths[d.month() - 1]), d,
                std::min(d.addMonths(1).addDays(-1), tot));
    // Quarters are numbered from the start of the range, not by the calendar: a range from 1 April
    // to 15 August gives Kwartaal 1 for April to June and Kwartaal 2 for 1 July to 15 August.
    if (c.inBool(6)) {
        int quarter = 1;
        for (QDate d = van; d <= tot; d = d.addMonths(3))
            add(QStringLiteral("Kwartaal %1").arg(quarter++), d,
                std::min(d.addMonths(3).addDays(-1), tot));
    }
    answerResult(c, okResult());
}

// B_Periodes_Update(pNR, pVan, pTot, pOms, pBJ): never to another fiscal year.
void updateOne(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    int bj = -1;
    if (!knownPeriod(c, c.inInt(0), bj))
        return;
    // The year sent is compared with the stored one, after which validRange checks the dates
    // against that year and refuses when it is closed.
    if (c.inInt(4) != bj) {
        answerResult(c,
            failure(
                QStringLiteral("Een periode kan niet naar een ander boekjaar verplaatst worden.")));
        return;
    }
    const QDate van = toQDate(c.inDouble(1)), tot = toQDate(c.inDouble(2));
    if (!validRange(c, bj, van, tot))
        return;
    const QString oms = c.inString(3).trimmed();
    if (oms.isEmpty()) {
        answerResult(c, failure(QStringLiteral("Gelieve een titel in te geven.")));
        return;
    }
    // The fiscal year and islocked are not in the SET list, so a change leaves both as they were.
    runBound(c,
             QStringLiteral(
                 "UPDATE periodes SET oms = ?, van = ?, tot = ? WHERE dossierid = ? AND nr = ?"),
             { oms.left(40), dateToDateTime(van), dateToDateTime(tot), c.session->dossierId,
                 c.inInt(0) },
             "changing the period");
    answerResult(c, okResult());
}

// B_Periodes_Delete(pNR).
void deleteOne(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    int bj = -1;
    // The order matters: knownPeriod fills bj for writableYear, and the short circuit ensures that
    // only one refusal is answered.
    if (!knownPeriod(c, c.inInt(0), bj) || !writableYear(c, bj))
        return;
    runBound(c, QStringLiteral("DELETE FROM periodes WHERE dossierid = ? AND nr = ?"),
             { c.session->dossierId, c.inInt(0) }, "deleting the period");
    answerResult(c, okResult());
}

// B_Periodes_LockUnLock(pNr, pLocked).
void lockOne(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    int bj = -1;
    if (!knownPeriod(c, c.inInt(0), bj) || !writableYear(c, bj))
        return;
    // The flag is set to the value sent, not toggled, so repeating a call changes nothing more.
    runBound(c, QStringLiteral("UPDATE periodes SET islocked = ? WHERE dossierid = ? AND nr = ?"),
             { c.inBool(1) ? QStringLiteral("J") : QStringLiteral("N"), c.session->dossierId,
                 c.inInt(0) },
             "blocking the period");
    answerResult(c, okResult());
}

// The demo periods: for each demo dossier the months and quarters of its open fiscal
// year 1 (February blocked) and two periods of no fiscal year.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = runBound(
        db, QStringLiteral("SELECT COUNT(*) FROM periodes"), {}, "checking the demo periods");
    // One period in any dossier is enough to skip the seeding, so a later start adds no second
    // set.
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // One transaction for all rows: a half-filled table would count as seeded at the next start.
    db.transaction();
    const int year = QDate::currentDate().year();
    for (int dossier : { 1, 2 }) {
        int nr = 1;
        insertPeriod(db, dossier, nr++, -1, QStringLiteral("Zomer %1").arg(year), QDate(year, 7, 1),
            QDate(year, 8, 31));
        insertPeriod(db, dossier, nr++, -1, QStringLiteral("Laatste vijf jaar"),
            QDate(year - 4, 1, 1), QDate(year, 12, 31));
        for (int m = 1; m <= 12; ++m) {
            const QDate first(year, m, 1);
            insertPeriod(db, dossier, nr++, 1,
                QStringLiteral("%1 %2").arg(QLatin1String(kMonths[m - 1])).arg(year), first,
                first.addMonths(1).addDays(-1), m == 2 ? "J" : "N");
        }
        for (int q = 1; q <= 4; ++q) {
            // Quarters 1 to 4 start in months 1, 4, 7 and 10.
            const QDate first(year, q * 3 - 2, 1);
            insertPeriod(db, dossier, nr++, 1, QStringLiteral("Kwartaal %1 %2").arg(q).arg(year),
                first, first.addMonths(3).addDays(-1));
        }
    }
    db.commit();
}

} // namespace

void installPeriods(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The table has to exist before seedDemo counts its rows.
    runSchema(db, kSchema, "creating the periods");
    if (server.options().demo)
        seedDemo(db);

    // Each write runs in one write transaction: what it checks stays true until it is stored.
    server.addHandler(QStringLiteral("B_Periodes_Get"), getPeriods);
    server.addHandler(QStringLiteral("B_Periodes_Insert"), underWriteLock(insertOne));
    server.addHandler(QStringLiteral("B_Periodes_InsertAutomatisch"), underWriteLock(insertSeries));
    server.addHandler(QStringLiteral("B_Periodes_Update"), underWriteLock(updateOne));
    server.addHandler(QStringLiteral("B_Periodes_Delete"), underWriteLock(deleteOne));
    server.addHandler(QStringLiteral("B_Periodes_LockUnLock"), underWriteLock(lockOne));
}

} // namespace ksb::standin
