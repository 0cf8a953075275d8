/*
 * Keeps two kinds of plan and turns their executions into journal documents: an accrual (soort 0)
 * moves an amount to a group's account and back in shares, a recurring plan (soort 1) repeats a
 * journal entry. Inserting a plan stores its header, its dated executions and its split or entry.
 * The lines of an execution are not stored but worked out on each read, by the same functions for
 * the details window and for the booking, so both show the same amounts. Opening a dossier and a
 * timer both lead to the routine that books what is due and marks it with its document. The
 * install routine creates the tables first, and it must run after the session opening handler is
 * registered, or only the timer books.
 */
#include "PeriodicBookings.h"

#include "Answers.h"
#include "Booking.h"
#include "Documents.h"
#include "StandinServer.h"
#include "Storage.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace ksb::standin {

namespace {

// Expects seven bound values in this order: the document key with the dossier first, then lynnr
// and lynnr2. The columns are bare and joined by exactly " AND ", because movePlannedBookings puts
// an alias before each of them by replacing that separator.
constexpr const char *kLineOfPlan =
    "dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND docvolgnr = ? AND lynnr = ? AND lynnr2 = ?";

// Run at every install. IF NOT EXISTS leaves an existing table as it is, so a column added here
// does not reach a database that already has the table. There are no foreign keys: rows of perjpp
// can outlive their plan in perjph, and deletePlan relies on that.
const char *const kPeriodicSchema[] = {
    // A plan: made from one journal line (bjnr, soortdoc, dagb, docvolgnr, lynnr, lynnr2).
    "CREATE TABLE IF NOT EXISTS perjph (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "groep TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', oms TEXT NOT NULL DEFAULT '', "
    "bedrag REAL NOT NULL DEFAULT 0, aantal INTEGER NOT NULL DEFAULT 1, bjnr INTEGER NOT NULL DEFAULT 0, "
    "soortdoc TEXT NOT NULL DEFAULT '', dagb TEXT NOT NULL DEFAULT '', docvolgnr INTEGER NOT NULL DEFAULT 0, "
    "lynnr INTEGER NOT NULL DEFAULT 0, lynnr2 INTEGER NOT NULL DEFAULT 0, soortaantal INTEGER NOT NULL DEFAULT 0, "
    "comm TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, soort, volgnr))",
    // Its bookings: for an accrual plan the counter booking (0) and one per period, for a
    // recurring plan one per repetition; geboekt 'J' once made, with the document that
    // booked it.
    "CREATE TABLE IF NOT EXISTS perjpp (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "plannr INTEGER NOT NULL, execdatum REAL NOT NULL DEFAULT 0, brs TEXT NOT NULL DEFAULT '', "
    "bedrag REAL NOT NULL DEFAULT 0, geboekt TEXT NOT NULL DEFAULT 'N', b_bjnr INTEGER NOT NULL DEFAULT -1, "
    "b_soortdoc TEXT NOT NULL DEFAULT '', b_dagb TEXT NOT NULL DEFAULT '', b_volgnr INTEGER NOT NULL DEFAULT -1, "
    "PRIMARY KEY (dossierid, soort, volgnr, plannr))",
    // The journal entry a recurring plan books at every repetition.
    "CREATE TABLE IF NOT EXISTS perjpd (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, brs TEXT NOT NULL DEFAULT '', oms TEXT NOT NULL DEFAULT '', dbdoc REAL NOT NULL DEFAULT 0, "
    "crdoc REAL NOT NULL DEFAULT 0, plankode TEXT NOT NULL DEFAULT '', arek TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, soort, volgnr, lynnr))",
    // The analytic split of a plan's bookings.
    "CREATE TABLE IF NOT EXISTS perjpa (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, plankode TEXT NOT NULL DEFAULT '', arek TEXT NOT NULL DEFAULT '', "
    "bedrag REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, soort, volgnr, lynnr))",
};

// The fiscal year the session works in, for the accounts' descriptions.
int sessionYear(Call &c)
{
    // Falls back to year 1 when there is no session or no year chosen. The insert routines also
    // check accounts against this year, so it decides more than descriptions.
    return c.session && c.session->fiscalYear > 0 ? c.session->fiscalYear : 1;
}

// pSoort: the groups of a kind with their account.
void getGroups(Call &c)
{
    // Has to come first, as the query below reads c.session without a check of its own.
    if (refuseReadWithoutDossier(c))
        return;
    // The account is joined from the outside, so a group whose account is absent from the
    // session's year still appears, with an empty ar_oms.
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT g.groep, g.brs, COALESCE(a.oms, '') AS ar_oms FROM ksbjpgroepen g "
                                          "LEFT JOIN bjar a ON a.dossierid = g.dossierid AND a.bjnr = ? AND a.brs = g.brs "
                                          "WHERE g.dossierid = ? AND g.soort = ? ORDER BY g.groep"),
                           {sessionYear(c), c.session->dossierId, c.inInt(0)}, "reading the groups");
    // Names and order follow the select above; change the two together.
    const OutColumn cols[] = {{"groep", ksb::memtable::FieldType::String, 10},
                              {"brs", ksb::memtable::FieldType::String, 6},
                              {"ar_oms", ksb::memtable::FieldType::String, 40}};
    answerDataSet(c, QStringLiteral("GROEPEN"), tableFrom(q, cols, 3));
}

// The document key, pLynnr, pLynnr2: the analytic rows of the line with their plans' and
// accounts' descriptions.
void getAnalytic(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    // Amounts are multiplied by the koers of the document header and rounded to cents, so a db of
    // 100 at koers 1.1 gives 110.00; without a header or koers the factor is 1. Names come from
    // outer joins: a missing plan gives an empty name, a missing analytic account gives the text
    // kept on the row itself. Rows with zero on both sides are left out.
    QSqlQuery q = runBound(
        c.server.storage().db(),
        QStringLiteral("SELECT x.plankode, COALESCE(p.oms, '') AS plankode_oms, x.arek, COALESCE(r.oms, x.oms) AS "
                       "arek_oms, ROUND(x.db * COALESCE(h.koers, 1), 2) AS dbbasis, ROUND(x.cr * COALESCE(h.koers, 1), 2) "
                       "AS crbasis FROM doc_anl x LEFT JOIN anlplanh p ON p.dossierid = x.dossierid AND "
                       "p.plankode = x.plankode LEFT JOIN anlplanr r ON r.dossierid = x.dossierid AND "
                       "r.plankode = x.plankode AND r.arek = x.arek LEFT JOIN doc_headers h ON h.dossierid = x.dossierid "
                       "AND h.bjnr = x.bjnr AND h.soortdoc = x.soortdoc AND h.dagb = x.dagb AND h.volgnr = x.volgnr "
                       "WHERE x.dossierid = ? AND x.bjnr = ? AND x.soortdoc = ? AND x.dagb = ? AND x.volgnr = ? AND "
                       "x.lynnr = ? AND x.lynnr2 = ? AND (x.db <> 0 OR x.cr <> 0) ORDER BY x.volgnr2"),
        keyValues(c.session->dossierId, k) + QVariantList{c.inInt(4), c.inInt(5)}, "reading the analytic rows");
    const OutColumn cols[] = {{"plankode", ksb::memtable::FieldType::String, 6},
                              {"plankode_oms", ksb::memtable::FieldType::String, 40},
                              {"arek", ksb::memtable::FieldType::String, 6},
                              {"arek_oms", ksb::memtable::FieldType::String, 40},
                              {"dbbasis", ksb::memtable::FieldType::Currency, 0},
                              {"crbasis", ksb::memtable::FieldType::Currency, 0}};
    answerDataSet(c, QStringLiteral("ANAL"), tableFrom(q, cols, 6));
}

void refuse(Call &c, const QString &reason)
{
    // Only fills in the answer and does not end the handler, so each caller must return at once.
    // Being void, it can stand in the return statement itself.
    c.setRecord(c.resultOrdinal(), *failure(reason));
}

// The number after every plan of the kind, also after those deleted whose booked
// executions stay under their number.
int nextPlanNumber(QSqlDatabase db, int dossier, int soort)
{
    // With plans 1 to 3, deleting plan 3 after one of its executions was booked leaves that row in
    // perjpp, so the next number is 4. Reusing 3 would run into the primary key of perjpp. Plan 3
    // deleted with nothing booked leaves no row, and 3 is given out again. The number is read
    // first and inserted later, so the caller must hold the write lock.
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM (SELECT volgnr FROM perjph WHERE "
                                             "dossierid = ? AND soort = ? UNION ALL SELECT volgnr FROM perjpp WHERE "
                                             "dossierid = ? AND soort = ?)"),
                              {dossier, soort, dossier, soort}, "numbering the plan");
    // An aggregate without GROUP BY gives exactly one row, so the result of next() needs no test.
    // For a kind without any plan the value is 1.
    next.next();
    return next.value(0).toInt();
}

void answerNumber(Call &c, int volgnr)
{
    // DPar1 carries the new plan number back to the client.
    auto r = okResult();
    r->DPar1 = volgnr;
    c.setRecord(c.resultOrdinal(), *r);
}

// An accrual plan of a known group on an existing account: the counter booking (0) that
// moves the whole amount to the group's account on the booking date, its planned bookings
// and, when it comes from a journal line, that line.
void insertAccrualPlan(Call &c, const TPerJP *p)
{
    // Every refusal in this function stands before the first INSERT, so a refused plan leaves no
    // rows. Keep new checks above the numbering.
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    // The group is looked up under the plan's own Soort, and its brs becomes the account of the
    // counter booking further down.
    QSqlQuery group = runBound(db,
                               QStringLiteral("SELECT brs FROM ksbjpgroepen WHERE dossierid = ? AND soort = ? AND "
                                              "groep = ?"),
                               {dossier, p->Soort, p->Groep.trimmed()}, "reading the group");
    if (!group.next())
        return refuse(c, QStringLiteral("Groep %1 bestaat niet.").arg(p->Groep.trimmed()));
    QSqlQuery account = runBound(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                                 {dossier, sessionYear(c), p->VanBrs.trimmed()}, "reading the account");
    if (!account.next())
        return refuse(c, QStringLiteral("Rekening %1 bestaat niet.").arg(p->VanBrs.trimmed()));
    // Less than half a cent counts as no amount. The test is on the absolute value, so -50 is
    // accepted; plannedLines then swaps debit and credit.
    if (std::abs(p->Bedrag) < 0.005)
        return refuse(c, QStringLiteral("Geen bedrag ingegeven."));
    if (p->Aantal < 1)
        return refuse(c, QStringLiteral("Ongeldig aantal boekingen."));
    // The plan is tied to a journal line only when b_bjnr is above zero. The checks below are
    // skipped otherwise, and the INSERT raises negative key numbers to 0.
    const DocKey line{p->b_bjnr, p->b_soortdoc.trimmed(), p->b_dagb.trimmed(), p->b_volgnr};
    if (p->b_bjnr > 0) {
        if (!mayWriteIn(c, p->b_bjnr, false))
            return;
        QSqlQuery exists = runBound(db,
                                    QStringLiteral("SELECT 1 FROM doc_lines WHERE %1 AND lynnr = ? AND lynnr2 = ?")
                                        .arg(QLatin1String(kKeyWhere)),
                                    keyValues(dossier, line) + QVariantList{p->b_lynnr, p->b_lynnr2},
                                    "reading the journal line");
        if (!exists.next())
            return refuse(c, QStringLiteral("Boekingslijn %1 bestaat niet.").arg(p->b_lynnr));
        // A journal line can carry one plan at most. checkLine asks the same question with the
        // same text, but the test is repeated here because a plan may have been made since that
        // call.
        QSqlQuery held = runBound(db, QStringLiteral("SELECT volgnr FROM perjph WHERE %1").arg(QLatin1String(kLineOfPlan)),
                                  keyValues(dossier, line) + QVariantList{p->b_lynnr, p->b_lynnr2},
                                  "reading the plans of the line");
        if (held.next())
            return refuse(c, QStringLiteral("Deze boekingslijn is gekoppeld aan periodieke boeking %1.")
                                 .arg(held.value(0).toInt()));
    }
    const int volgnr = nextPlanNumber(db, dossier, p->Soort);
    // Key numbers are clamped with max, so a plan without a source line is stored with bjnr 0
    // rather than -1. documentColumns turns that 0 back into -1 when the plan is read.
    runBound(db,
             QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, groep, brs, oms, bedrag, aantal, bjnr, "
                            "soortdoc, dagb, docvolgnr, lynnr, lynnr2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossier, p->Soort, volgnr, p->Groep.trimmed(), p->VanBrs.trimmed(), p->Oms.left(255),
              std::round(p->Bedrag * 100) / 100, p->Aantal, std::max(p->b_bjnr, 0), line.soortdoc, line.dagb,
              std::max(p->b_volgnr, 0), std::max(p->b_lynnr, 0), std::max(p->b_lynnr2, 0)},
             "adding the plan");
    // The planning is calculated once and used twice: its first date can serve for the counter
    // booking, and its rows become executions 1 and up.
    const auto planning = p->BerekenPlanning(2);
    // The counter booking takes the booking date when there is one, else the date of the first
    // planned share, else the start date. A date of 0 or below counts as not given.
    const double counterDate = p->BDatum > 0 ? p->BDatum : planning->Count() ? (*planning)[0]->ExecDatum : p->StartDatum;
    // Number 0 is kept for the counter booking, with the group's account and the whole amount.
    // plannedLines recognises it by that number alone, and the direction of its lines depends on
    // it.
    runBound(db,
             QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum, brs, bedrag) VALUES "
                            "(?, ?, ?, 0, ?, ?, ?)"),
             {dossier, p->Soort, volgnr, counterDate, group.value(0).toString(), std::round(p->Bedrag * 100) / 100},
             "planning the counter booking");
    // Shares are numbered from 1, since 0 is taken, and carry the plan's own account. With four
    // periods the plan has five rows in perjpp, 0 to 4.
    for (int i = 0; i < planning->Count(); ++i) {
        const TPerJPPlanning &b = *(*planning)[i];
        runBound(db,
                 QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum, brs, bedrag) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, p->Soort, volgnr, i + 1, b.ExecDatum, p->VanBrs.trimmed(), b.Bedrag}, "planning the bookings");
    }
    // The split is stored once for the plan, against its whole amount. plannedAnalytics scales it
    // to each execution, so nothing has to be stored per period.
    for (int i = 0; i < p->Anal->Count(); ++i) {
        const TPerJPAnalLijn &a = *(*p->Anal)[i];
        runBound(db,
                 QStringLiteral("INSERT INTO perjpa (dossierid, soort, volgnr, lynnr, plankode, arek, bedrag) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, p->Soort, volgnr, i + 1, a.PlanKode.trimmed(), a.ARek.trimmed(), a.Bedrag},
                 "storing the analytic split");
    }
    answerNumber(c, volgnr);
}

// A recurring plan of a group of kind 1: its journal entry (at least one line, every
// account of the fiscal year) booked on each planned date.
void insertRecurringPlan(Call &c, const TPerJP *p)
{
    // As with an accrual, all checks run before the plan is numbered, so a refusal leaves nothing
    // behind.
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    // The kind is fixed at 1 here and in the INSERTs below. The group matters again at booking
    // time, when bookPlannedExecution takes the journal from it.
    QSqlQuery group = runBound(db,
                               QStringLiteral("SELECT 1 FROM ksbjpgroepen WHERE dossierid = ? AND soort = 1 AND groep = ?"),
                               {dossier, p->Groep.trimmed()}, "reading the group");
    if (!group.next())
        return refuse(c, QStringLiteral("Groep %1 bestaat niet.").arg(p->Groep.trimmed()));
    if (p->Oms.trimmed().isEmpty())
        return refuse(c, QStringLiteral("Geen omschrijving ingegeven."));
    if (p->Aantal < 1)
        return refuse(c, QStringLiteral("Ongeldig aantal boekingen."));
    if (p->JournaalPost->Count() == 0)
        return refuse(c, QStringLiteral("Geen journaalpostlijnen ingegeven."));
    // lynnr is part of the primary key of perjpd, and bookPlannedExecution finds the sub-line of
    // an entry by it. A duplicate is therefore refused here, before anything is written.
    QSet<int> numbers;
    for (int i = 0; i < p->JournaalPost->Count(); ++i) {
        const TPerJPLijn &l = *(*p->JournaalPost)[i];
        if (numbers.contains(l.Lynnr))
            return refuse(c, QStringLiteral("Lijn %1 komt twee keer voor.").arg(l.Lynnr));
        numbers.insert(l.Lynnr);
        QSqlQuery account = runBound(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                                     {dossier, sessionYear(c), l.Brs.trimmed()}, "reading the account");
        if (!account.next())
            return refuse(c, QStringLiteral("Rekening %1 bestaat niet.").arg(l.Brs.trimmed()));
    }
    // Without any planned date the plan would have no execution to book, so it is refused before
    // the header is stored.
    const auto planning = p->BerekenPlanning(2);
    if (planning->Count() == 0)
        return refuse(c, QStringLiteral("Er kan geen planning gemaakt worden vanaf deze startdatum."));
    const int volgnr = nextPlanNumber(db, dossier, 1);
    // brs, bedrag and the source line keep their column defaults, because the accounts and amounts
    // of a recurring plan stand in perjpd. In the plan list such a plan therefore has an empty
    // account, amount 0 and no document.
    runBound(db,
             QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, groep, oms, aantal, soortaantal, comm) "
                            "VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
             {dossier, volgnr, p->Groep.trimmed(), p->Oms.left(255), p->Aantal, p->SoortAantal, p->Comm},
             "adding the plan");
    // The line numbers of the client are kept, not renumbered, and the amounts are rounded to
    // cents on the way in. Later readers use the stored values without rounding them again.
    for (int i = 0; i < p->JournaalPost->Count(); ++i) {
        const TPerJPLijn &l = *(*p->JournaalPost)[i];
        runBound(db,
                 QStringLiteral("INSERT INTO perjpd (dossierid, soort, volgnr, lynnr, brs, oms, dbdoc, crdoc, plankode, "
                                "arek) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, volgnr, l.Lynnr, l.Brs.trimmed(), l.Oms.left(40), std::round(l.DBDoc * 100) / 100,
                  std::round(l.CRDoc * 100) / 100, l.Plankode.trimmed(), l.ARek.trimmed()},
                 "storing the journal entry");
    }
    // Executions start at 1 and there is no number 0, as a recurring plan has no counter booking.
    // Account and amount stay at their defaults; plannedLines takes them from the entry.
    for (int i = 0; i < planning->Count(); ++i)
        runBound(db,
                 QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum) VALUES (?, 1, ?, ?, ?)"),
                 {dossier, volgnr, i + 1, (*planning)[i]->ExecDatum}, "planning the bookings");
    answerNumber(c, volgnr);
}

// pPerJP: a new plan, accrual (kind 0) or recurring (kind 1).
void insertPlan(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Holds the object that p points into, so it has to stay in scope until the insert is done.
    auto record = c.inRecord(0);
    // The cast gives null both for an absent record and for a record of another type, so one test
    // covers the two cases.
    const auto *p = dynamic_cast<const TPerJP *>(record.get());
    if (!p)
        return refuse(c, QStringLiteral("Geen periodieke boeking ontvangen."));
    // Any kind other than 1 goes down the accrual path. There the group has to exist under that
    // same kind, or the plan is refused.
    if (p->Soort == 1)
        return insertRecurringPlan(c, p);
    insertAccrualPlan(c, p);
}

// ---- the plans window ----

using ksb::memtable::FieldType;

// Describes the six columns that documentColumns produces, under the same names and in the same
// order. The plan list and the planning of one plan both include them one by one, so a change here
// must be made in documentColumns and in both lists.
const OutColumn kDocColumns[] = {{"b_bjnr", FieldType::Integer, 0},   {"b_soortdoc", FieldType::String, 1},
                                 {"b_dagb", FieldType::String, 6},    {"b_volgnr", FieldType::Integer, 0},
                                 {"b_doc", FieldType::String, 8},     {"b_revisie", FieldType::String, 2}};

// The document columns of a key (bjnr, soortdoc, dagb, volgnr columns of `alias`), -1 and
// empty without one.
QString documentColumns(const char *alias, const char *bjnr, const char *soortdoc, const char *dagb, const char *volgnr)
{
    // Reads doc and revisie from the alias d, so a query using this must also add documentJoin
    // with the same arguments. A row with bjnr 0 gives b_bjnr -1, b_volgnr -1 and an empty b_doc.
    // The arguments are pasted into the SQL text: pass column names, not values.
    return QStringLiteral("CASE WHEN %1.%2 > 0 THEN %1.%2 ELSE -1 END AS b_bjnr, %1.%3 AS b_soortdoc, %1.%4 AS b_dagb, "
                          "CASE WHEN %1.%2 > 0 THEN %1.%5 ELSE -1 END AS b_volgnr, COALESCE(d.doc, '') AS b_doc, "
                          "COALESCE(d.revisie, '') AS b_revisie")
        .arg(QLatin1String(alias), QLatin1String(bjnr), QLatin1String(soortdoc), QLatin1String(dagb), QLatin1String(volgnr));
}

QString documentJoin(const char *alias, const char *bjnr, const char *soortdoc, const char *dagb, const char *volgnr)
{
    // An outer join, so a plan or execution without a document keeps its row. It supplies the
    // alias d that documentColumns reads.
    return QStringLiteral(" LEFT JOIN doc_headers d ON d.dossierid = %1.dossierid AND d.bjnr = %1.%2 AND d.soortdoc = "
                          "%1.%3 AND d.dagb = %1.%4 AND d.volgnr = %1.%5")
        .arg(QLatin1String(alias), QLatin1String(bjnr), QLatin1String(soortdoc), QLatin1String(dagb), QLatin1String(volgnr));
}

// Query 0: the plans of a kind, of one group or all (empty code), whose description is
// like the pattern; status 0 those with bookings still to make, 1 those fully booked.
std::unique_ptr<ksb::memtable::TFDMemTable> planList(Call &c)
{
    // Call parameter 2, the plan number, plays no part in this query. The kind is parameter 1 and
    // the status, group and pattern are 3, 4 and 5.
    QSqlQuery q = periodicPlanRows(c.server.storage().db(), c.session->dossierId, sessionYear(c), c.inInt(1), c.inInt(3),
                                   c.inString(4), c.inString(5));
    return tableFrom(q, {{"soort", FieldType::Integer, 0},
                         {"volgnr", FieldType::Integer, 0},
                         {"vanbrs", FieldType::String, 6},
                         {"vanbrsoms", FieldType::String, 40},
                         {"oms", FieldType::String, 255},
                         {"bedrag", FieldType::Currency, 0},
                         {"tegenbrs", FieldType::String, 6},
                         {"tegenbrsoms", FieldType::String, 40},
                         {"comm", FieldType::String, 0},
                         {"aantal", FieldType::Integer, 0},
                         {"soortaantal", FieldType::Integer, 0},
                         {"groep", FieldType::String, 10},
                         kDocColumns[0],
                         kDocColumns[1],
                         kDocColumns[2],
                         kDocColumns[3],
                         kDocColumns[4],
                         kDocColumns[5]});
}

void appendRow(ksb::memtable::TFDMemTable &t, const QVariantList &values)
{
    // Values go to the fields by position, so the list must follow the order of the AddField
    // calls. The row is complete once Post has run.
    t.Append();
    for (int i = 0; i < values.size(); ++i)
        t.Fields(i).SetAsVariant(values.at(i));
    t.Post();
}

// One journal line of one execution, identified by plannr and lynnr together. It exists in memory
// only, derived from the plan each time it is needed.
struct PlannedLine {
    int plannr, lynnr;
    QString brs, oms;
    double db, cr;
    QString plankode, arek;
};

// The journal lines each execution of a plan books. An accrual plan's counter booking (0)
// moves the amount from its account to the group's; each execution moves its share back.
// A recurring plan books its journal entry every time.
std::vector<PlannedLine> plannedLines(QSqlDatabase db, int dossier, int soort, int volgnr)
{
    // An unknown plan gives an empty list rather than an error. If the group is gone, the outer
    // join leaves its account empty and the plan is still read.
    std::vector<PlannedLine> lines;
    QSqlQuery plan = runBound(db,
                              QStringLiteral("SELECT h.brs, h.oms, COALESCE(g.brs, '') FROM perjph h LEFT JOIN "
                                             "ksbjpgroepen g ON g.dossierid = h.dossierid AND g.soort = h.soort AND "
                                             "g.groep = h.groep WHERE h.dossierid = ? AND h.soort = ? AND h.volgnr = ?"),
                              {dossier, soort, volgnr}, "reading the plan");
    if (!plan.next())
        return lines;
    QSqlQuery executions = runBound(db,
                                    QStringLiteral("SELECT plannr, bedrag FROM perjpp WHERE dossierid = ? AND soort = ? AND "
                                                   "volgnr = ? ORDER BY plannr"),
                                    {dossier, soort, volgnr}, "reading the planning");
    // Execution numbers and amounts are read in full first, in order of plannr, and the lines come
    // out in that same order.
    std::vector<std::pair<int, double>> planned;
    while (executions.next())
        planned.emplace_back(executions.value(0).toInt(), executions.value(1).toDouble());
    if (soort == 0) {
        // With account 604000, group account 490000 and 1000 over four periods, execution 0 debits
        // 490000 and credits 604000 for 1000. An execution of 250 then debits 604000 and credits
        // 490000 for 250. Both accounts come from the plan and its group, not from the brs stored
        // on the execution.
        const QString from = plan.value(0).toString(), to = plan.value(2).toString(), oms = plan.value(1).toString().left(40);
        for (const auto &[plannr, amount] : planned) {
            const QString debit = plannr == 0 ? to : from, credit = plannr == 0 ? from : to;
            const double a = std::abs(amount);
            const bool swap = amount < 0;
            lines.push_back({plannr, 10, swap ? credit : debit, oms, a, 0, {}, {}});
            lines.push_back({plannr, 20, swap ? debit : credit, oms, 0, a, {}, {}});
        }
        return lines;
    }
    QSqlQuery entry = planEntryLines(db, dossier, soort, volgnr);
    // Read once with 0 as a provisional plannr, then copied for each execution with the real one:
    // an entry of 2 lines and 12 executions gives 24 lines.
    std::vector<PlannedLine> template_;
    while (entry.next())
        template_.push_back({0, entry.value(0).toInt(), entry.value(1).toString(), entry.value(2).toString(),
                             entry.value(3).toDouble(), entry.value(4).toDouble(), entry.value(5).toString(),
                             entry.value(6).toString()});
    for (const auto &[plannr, amount] : planned) {
        // The stored amount of a recurring execution has no role, as each repetition books the
        // amounts of the entry. The macro keeps the unused binding from raising a warning.
        Q_UNUSED(amount)
        for (PlannedLine l : template_) {
            l.plannr = plannr;
            lines.push_back(l);
        }
    }
    return lines;
}

// One analytic row, hanging on the PlannedLine with the same plannr and lynnr.
struct PlannedAnalytic {
    int plannr, lynnr;
    QString plankode, arek;
    double db, cr;
};

// The analytic lines of the planned journal lines: a recurring line's own plan and
// account; an accrual's split of its amount over the plan's analytic accounts, on the
// line of the plan's own account.
std::vector<PlannedAnalytic> plannedAnalytics(QSqlDatabase db, int dossier, int soort, int volgnr,
                                              const std::vector<PlannedLine> &lines)
{
    std::vector<PlannedAnalytic> out;
    if (soort == 0) {
        // Each split row also brings the plan's total and its own account through the two
        // subqueries, as columns 3 and 4 used below.
        QSqlQuery split = runBound(db,
                                   QStringLiteral("SELECT plankode, arek, bedrag, (SELECT bedrag FROM perjph h WHERE "
                                                  "h.dossierid = x.dossierid AND h.soort = x.soort AND h.volgnr = x.volgnr), "
                                                  "(SELECT brs FROM perjph h WHERE h.dossierid = x.dossierid AND h.soort = "
                                                  "x.soort AND h.volgnr = x.volgnr) FROM perjpa x WHERE dossierid = ? AND soort = ? AND "
                                                  "volgnr = ? ORDER BY lynnr"),
                                   {dossier, soort, volgnr}, "reading the analytic split");
        while (split.next()) {
            const double total = split.value(3).toDouble();
            // The share is the split amount over the plan's total: 600 of 1000 is 0.6, so an
            // execution of 250 gets 150.00. A total within half a cent of zero gives share 0 and
            // avoids the division. For a negative total with negative parts the share is positive
            // again, which fits the unsigned line amounts.
            const double share = std::abs(total) > 0.005 ? split.value(2).toDouble() / total : 0;
            for (const PlannedLine &l : lines)
                if (l.brs == split.value(4).toString())
                    out.push_back({l.plannr, l.lynnr, split.value(0).toString(), split.value(1).toString(),
                                   std::round(l.db * share * 100) / 100, std::round(l.cr * share * 100) / 100});
        }
        return out;
    }
    // A recurring line goes to one analytic account for its full amount. Lines with a blank
    // plankode give no analytic row.
    for (const PlannedLine &l : lines)
        if (!l.plankode.trimmed().isEmpty())
            out.push_back({l.plannr, l.lynnr, l.plankode, l.arek, l.db, l.cr});
    return out;
}

// Query 1: the planning, journal lines and analytic lines of one plan.
void planDetails(Call &c, ksb::datasnap::TFDJSONDataSets &sets)
{
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId, soort = c.inInt(1), volgnr = c.inInt(2);
    // The query returns more columns than are declared here; bedrag, geboekt and brs are not sent
    // to the client.
    QSqlQuery p = planExecutionRows(db, dossier, soort, volgnr);
    sets.Add(QStringLiteral("PERJPP"), tableFrom(p, {{"plannr", FieldType::Integer, 0},
                                                     {"aantal", FieldType::Integer, 0},
                                                     {"execdatum", FieldType::Date, 0},
                                                     kDocColumns[0],
                                                     kDocColumns[1],
                                                     kDocColumns[2],
                                                     kDocColumns[3],
                                                     kDocColumns[4],
                                                     kDocColumns[5]}));
    // Calculated once and passed on to plannedAnalytics below, so the analytic rows refer to the
    // same lines that are shown.
    const std::vector<PlannedLine> lines = plannedLines(db, dossier, soort, volgnr);
    // Filled by hand because these lines are calculated and have no table to select from. The
    // fields are defined before Open, the rows added after it.
    auto d = std::make_unique<ksb::memtable::TFDMemTable>();
    d->AddField(QStringLiteral("plannr"), FieldType::Integer, 0);
    d->AddField(QStringLiteral("lynnr"), FieldType::Integer, 0);
    d->AddField(QStringLiteral("brs"), FieldType::String, 6);
    d->AddField(QStringLiteral("oms"), FieldType::String, 40);
    d->AddField(QStringLiteral("dbdoc"), FieldType::Currency, 0);
    d->AddField(QStringLiteral("crdoc"), FieldType::Currency, 0);
    d->Open();
    for (const PlannedLine &l : lines)
        appendRow(*d, {l.plannr, l.lynnr, l.brs, l.oms, l.db, l.cr});
    sets.Add(QStringLiteral("PERJPD"), std::move(d));

    auto a = std::make_unique<ksb::memtable::TFDMemTable>();
    // This order is the order in which the values are passed to appendRow below.
    for (const auto &[name, type, size] : {std::tuple{"plannr", FieldType::Integer, 0}, std::tuple{"lynnr", FieldType::Integer, 0},
                                           std::tuple{"plankode", FieldType::String, 6},
                                           std::tuple{"plankode_oms", FieldType::String, 40},
                                           std::tuple{"arek", FieldType::String, 6}, std::tuple{"arek_oms", FieldType::String, 40},
                                           std::tuple{"dbdoc", FieldType::Currency, 0}, std::tuple{"crdoc", FieldType::Currency, 0}})
        a->AddField(QLatin1String(name), type, size);
    a->Open();
    // Falls back to the code itself when a plan or account has no name on file, which is why
    // plankode and arek are each bound once more as the last argument of their COALESCE. A select
    // of scalar subqueries without FROM gives exactly one row, so next() is not tested.
    const auto names = [&](const QString &plankode, const QString &arek) {
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT COALESCE((SELECT oms FROM anlplanh WHERE dossierid = ? AND plankode = ?), "
                                              "?), COALESCE((SELECT oms FROM anlplanr WHERE dossierid = ? AND plankode = ? AND "
                                              "arek = ?), ?)"),
                               {dossier, plankode, plankode, dossier, plankode, arek, arek}, "reading the analytic names");
        q.next();
        return std::pair{q.value(0).toString(), q.value(1).toString()};
    };
    // Looks up the names once per row. An accrual of four periods split over two accounts gives
    // ten rows: two for the counter booking and two for each period.
    for (const PlannedAnalytic &x : plannedAnalytics(db, dossier, soort, volgnr, lines)) {
        const auto [planOms, arekOms] = names(x.plankode, x.arek);
        appendRow(*a, {x.plannr, x.lynnr, x.plankode, planOms, x.arek, arekOms, x.db, x.cr});
    }
    sets.Add(QStringLiteral("PERJPA"), std::move(a));
}

// pQRYnr, pSoort, pVolgnr, pStatus, pGroep, pOms: query 0 the plan list (PERJPH), query 1
// the details of plan (pSoort, pVolgnr).
void getPlans(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // Collected locally and answered at the end, so an unknown query number is refused without any
    // data set having been sent.
    ksb::datasnap::TFDJSONDataSets sets;
    if (c.inInt(0) == 0)
        sets.Add(QStringLiteral("PERJPH"), planList(c));
    else if (c.inInt(0) == 1)
        planDetails(c, sets);
    else
        return refuseRead(c, QStringLiteral("Onbekende vraag %1.").arg(c.inInt(0)));
    answerDataSets(c, sets);
}

bool planExists(Call &c, int soort, int volgnr)
{
    // Writes the refusal itself when the plan is missing, so callers only have to return.
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT 1 FROM perjph WHERE dossierid = ? AND soort = ? AND volgnr = ?"),
                           {c.session->dossierId, soort, volgnr}, "reading the plan");
    if (q.next())
        return true;
    refuse(c, QStringLiteral("De periodieke boeking bestaat niet."));
    return false;
}

// pSoort, pVolgnr, pOms, pComm: the description and comment of a plan.
void updatePlan(Call &c)
{
    // The level is tested first and the second test is skipped when it fails, so the plan lookup
    // does not run for a user who may not change plans.
    if (!needsLevel(c, LevelUser) || !planExists(c, c.inInt(0), c.inInt(1)))
        return;
    if (c.inString(2).trimmed().isEmpty())
        return refuse(c, QStringLiteral("Geen omschrijving ingegeven."));
    // Both texts are replaced, so an empty comment clears the old one. bookPlannedExecution reads
    // the description when it books: later documents get the new text, while documents already
    // booked keep theirs.
    runBound(c.server.storage().db(),
             QStringLiteral("UPDATE perjph SET oms = ?, comm = ? WHERE dossierid = ? AND soort = ? AND volgnr = ?"),
             {c.inString(2).left(255), c.inString(3), c.session->dossierId, c.inInt(0), c.inInt(1)}, "changing the plan");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// pSoort, pVolgnr: the plan with what is still to be booked; the executions already booked
// stay, with their documents.
void deletePlan(Call &c)
{
    if (!needsLevel(c, LevelUser) || !planExists(c, c.inInt(0), c.inInt(1)))
        return;
    // One list of key values serves all four deletes, as each has the same three conditions in the
    // same order.
    const QVariantList key{c.session->dossierId, c.inInt(0), c.inInt(1)};
    QSqlDatabase db = c.server.storage().db();
    // With executions 0 and 1 booked out of 0 to 4, rows 2, 3 and 4 go. The two that stay keep the
    // plan number occupied for nextPlanNumber, and the joins with perjph hide them from the
    // planning and from the due run.
    runBound(db, QStringLiteral("DELETE FROM perjpp WHERE dossierid = ? AND soort = ? AND volgnr = ? AND geboekt <> 'J'"),
             key, "deleting the planning");
    // A table name cannot be bound as a parameter, so it is put in the text from this fixed list.
    for (const char *table : {"perjpd", "perjpa", "perjph"})
        runBound(db, QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND soort = ? AND volgnr = ?").arg(QLatin1String(table)),
                 key, "deleting the plan");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The demo plans: an accrual of the first purchase's goods over four months and twelve
// monthly office rents, nothing booked yet.
void seedDemoPlans(QSqlDatabase db)
{
    // Any plan in dossier 1 stops the seeding, so a restart does not add the plans a second time.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM perjph WHERE dossierid = 1"), {}, "demo plans");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // The accrual plan hangs on this purchase line. If the demo documents are not there yet, the
    // accrual is left out and only the rent plan is seeded.
    QSqlQuery line = runBound(db,
                              QStringLiteral("SELECT lynnr, lynnr2, datum FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 "
                                             "AND soortdoc = 'A' AND dagb = 'AANK' AND volgnr = 1 AND brs = '604000'"),
                              {}, "demo plans");
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    TPerJP accrual;
    accrual.StartDatum = ksb::rtl::dateToDateTime(first);
    accrual.Aantal = 4;
    accrual.Bedrag = 1000;
    accrual.Berekeningswijze = 1;
    // Dates and shares come from the same calculation as for a plan entered by a user, so the demo
    // rows look like real ones.
    const auto accrualPlanning = accrual.BerekenPlanning(2);
    if (line.next()) {
        runBound(db,
                 QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, groep, brs, oms, bedrag, aantal, bjnr, soortdoc, "
                                "dagb, docvolgnr, lynnr, lynnr2, comm) VALUES (1, 0, 1, 'OVERL', '604000', 'Spreiding "
                                "handelsgoederen', 1000, 4, 1, 'A', 'AANK', 1, ?, ?, 'Levering in vier maanden.')"),
                 {line.value(0), line.value(1)}, "demo plans");
        // Nothing is marked booked: an execution is booked only with the entry the booking
        // routine makes of it (bookPlannedExecution).
        runBound(db,
                 QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum, brs, bedrag) VALUES "
                                "(1, 0, 1, 0, ?, '490000', 1000)"),
                 {line.value(2)}, "demo plans");
        // Numbered from 1, after the counter booking that was stored as 0 on the date of the
        // purchase line.
        for (int i = 0; i < accrualPlanning->Count(); ++i)
            runBound(db,
                     QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum, brs, bedrag) VALUES "
                                    "(1, 0, 1, ?, ?, '604000', ?)"),
                     {i + 1, (*accrualPlanning)[i]->ExecDatum, (*accrualPlanning)[i]->Bedrag}, "demo plans");
        // The two parts add up to the plan's 1000, giving shares of 0.6 and 0.4 for each
        // execution.
        runBound(db,
                 QStringLiteral("INSERT INTO perjpa (dossierid, soort, volgnr, lynnr, plankode, arek, bedrag) VALUES "
                                "(1, 0, 1, 1, 'KOST', '100100', 600), (1, 0, 1, 2, 'KOST', '100200', 400)"),
                 {}, "demo plans");
    }
    TPerJP rent;
    rent.Soort = 1;
    // Starts on 1 January of the current year, so executions with a date already past are due at
    // the first run.
    rent.StartDatum = ksb::rtl::dateToDateTime(QDate(first.year(), 1, 1));
    rent.Aantal = 12;
    const auto rentPlanning = rent.BerekenPlanning(2);
    runBound(db,
             QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, groep, oms, aantal, soortaantal, comm) VALUES "
                            "(1, 1, 1, 'HUURK', 'Huur kantoor Kerkstraat', 12, 0, 'Maandelijkse huur volgens contract.')"),
             {}, "demo plans");
    runBound(db,
             QStringLiteral("INSERT INTO perjpd (dossierid, soort, volgnr, lynnr, brs, oms, dbdoc, crdoc, plankode, arek) "
                            "VALUES (1, 1, 1, 10, '610000', 'Huur kantoor', 900, 0, 'KOST', '100100'), "
                            "(1, 1, 1, 20, '489000', 'Te betalen huur', 0, 900, '', '')"),
             {}, "demo plans");
    for (int i = 0; i < rentPlanning->Count(); ++i)
        runBound(db,
                 QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum) VALUES (1, 1, 1, ?, ?)"),
                 {i + 1, (*rentPlanning)[i]->ExecDatum}, "demo plans");
}

// The document key, pLynnr, pLynnr2, pVolgnr2: no success when a plan was made from the
// line.
void checkLine(Call &c)
{
    if (!needsDossier(c))
        return;
    // The last parameter, pVolgnr2, is not read, because a plan is tied to a line by lynnr and
    // lynnr2.
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT volgnr FROM perjph WHERE %1").arg(QLatin1String(kLineOfPlan)),
                           keyValues(c.session->dossierId, k) + QVariantList{c.inInt(4), c.inInt(5)},
                           "reading the periodic bookings of the line");
    if (q.next()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Deze boekingslijn is gekoppeld aan periodieke boeking %1.")
                                                    .arg(q.value(0).toInt())));
        return;
    }
    c.setRecord(c.resultOrdinal(), *okResult());
}

} // namespace

QSqlQuery periodicPlanRows(QSqlDatabase db, int dossier, int bjnr, int soort, int status, const QString &groep,
                           const QString &pattern)
{
    // The placeholders are filled by position: the session's year twice for the two account joins,
    // then the dossier, the kind, the group twice and the pattern. The group is bound twice
    // because an empty one switches the filter off and any other is compared.
    QString sql = QStringLiteral("SELECT h.soort, h.volgnr, h.brs AS vanbrs, TRIM(COALESCE(a.oms, '')) AS vanbrsoms, h.oms, "
                                 "h.bedrag, COALESCE(g.brs, '') AS tegenbrs, TRIM(COALESCE(t.oms, '')) AS tegenbrsoms, h.comm, "
                                 "h.aantal, h.soortaantal, h.groep, ")
        + documentColumns("h", "bjnr", "soortdoc", "dagb", "docvolgnr")
        + QStringLiteral(" FROM perjph h LEFT JOIN ksbjpgroepen g ON g.dossierid = h.dossierid AND g.soort = h.soort "
                         "AND g.groep = h.groep LEFT JOIN bjar a ON a.dossierid = h.dossierid AND a.bjnr = ? AND "
                         "a.brs = h.brs LEFT JOIN bjar t ON t.dossierid = h.dossierid AND t.bjnr = ? AND t.brs = g.brs")
        + documentJoin("h", "bjnr", "soortdoc", "dagb", "docvolgnr")
        + QStringLiteral(" WHERE h.dossierid = ? AND h.soort = ? AND (? = '' OR h.groep = ?) AND h.oms LIKE ?");
    // True while at least one execution is unbooked. Its negation for status 1 therefore also
    // accepts a plan without any execution. A status other than 0 or 1 adds no condition and lists
    // both sorts.
    const QString open = QStringLiteral("EXISTS (SELECT 1 FROM perjpp p WHERE p.dossierid = h.dossierid AND p.soort = "
                                        "h.soort AND p.volgnr = h.volgnr AND p.geboekt <> 'J')");
    if (status == 0)
        sql += QStringLiteral(" AND ") + open;
    else if (status == 1)
        sql += QStringLiteral(" AND NOT ") + open;
    sql += QStringLiteral(" ORDER BY h.volgnr");
    const QString group = groep.trimmed();
    // The pattern goes to LIKE as it is received, so the caller supplies the wildcards: "Huur%"
    // finds "Huur kantoor", while "Huur" does not. An empty pattern matches every description.
    const QString like = pattern.isEmpty() ? QStringLiteral("%") : pattern;
    return runBound(db, sql, {bjnr, bjnr, dossier, soort, group, group, like}, "reading the plans");
}

QSqlQuery planEntryLines(QSqlDatabase db, int dossier, int soort, int volgnr)
{
    // plannedLines reads these columns by position, 0 to 6, so their order must not change on its
    // own.
    return runBound(db,
                    QStringLiteral("SELECT lynnr, brs, oms, dbdoc, crdoc, plankode, arek FROM perjpd WHERE "
                                   "dossierid = ? AND soort = ? AND volgnr = ? ORDER BY lynnr"),
                    {dossier, soort, volgnr}, "reading the journal entry");
}

QSqlQuery planExecutionRows(QSqlDatabase db, int dossier, int soort, int volgnr)
{
    // The inner join with perjph means a deleted plan gives no rows, although its booked
    // executions are still in perjpp. The plan's aantal is repeated on each row.
    return runBound(db,
                    QStringLiteral("SELECT p.plannr, h.aantal, p.execdatum, ")
                        + documentColumns("p", "b_bjnr", "b_soortdoc", "b_dagb", "b_volgnr")
                        + QStringLiteral(", p.bedrag, p.geboekt, p.brs FROM perjpp p JOIN perjph h ON h.dossierid = "
                                         "p.dossierid AND h.soort = p.soort AND h.volgnr = p.volgnr")
                        + documentJoin("p", "b_bjnr", "b_soortdoc", "b_dagb", "b_volgnr")
                        + QStringLiteral(" WHERE p.dossierid = ? AND p.soort = ? AND p.volgnr = ? ORDER BY p.plannr"),
                    {dossier, soort, volgnr}, "reading the planning");
}


void movePlannedBookings(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2, const QString &brs)
{
    // Follows a change of account on a journal line. A plan is found through the source line
    // stored in its header, so plans entered without one are not touched.
    const QVariantList line = keyValues(dossier, k) + QVariantList{lynnr, lynnr2};
    // The condition is rewritten for the alias h: the text before %1 prefixes the first column,
    // and the replace prefixes the other six. The new account is bound first, ahead of the seven
    // key values, as it stands first in the statement. Booked executions keep their account.
    runBound(db,
             QStringLiteral("UPDATE perjpp SET brs = ? WHERE geboekt <> 'J' AND EXISTS (SELECT 1 FROM perjph h WHERE "
                            "h.dossierid = perjpp.dossierid AND h.soort = perjpp.soort AND h.volgnr = perjpp.volgnr AND "
                            "h.%1)")
                 .arg(QString::fromLatin1(kLineOfPlan).replace(QStringLiteral(" AND "), QStringLiteral(" AND h."))),
             QVariantList{brs} + line, "moving the planned bookings");
    // plannedLines takes the account from this column, so this is the update that changes what
    // later executions book.
    runBound(db, QStringLiteral("UPDATE perjph SET brs = ? WHERE %1").arg(QLatin1String(kLineOfPlan)),
             QVariantList{brs} + line, "moving the plans");
}

QString bookPlannedExecution(QSqlDatabase db, int dossier, int soort, int volgnr, int plannr)
{
    // Returns an empty string when the execution was booked, else the reason in words for the
    // user. The checks that follow write nothing, so an execution refused by one of them stays as
    // it was and can be tried again.
    QSqlQuery p = runBound(db,
                           QStringLiteral("SELECT p.execdatum, p.geboekt, h.oms, COALESCE(g.dagb, '') FROM perjpp p JOIN "
                                          "perjph h ON h.dossierid = p.dossierid AND h.soort = p.soort AND h.volgnr = "
                                          "p.volgnr LEFT JOIN ksbjpgroepen g ON g.dossierid = h.dossierid AND g.soort = "
                                          "h.soort AND g.groep = h.groep WHERE p.dossierid = ? AND p.soort = ? AND "
                                          "p.volgnr = ? AND p.plannr = ?"),
                           {dossier, soort, volgnr, plannr}, "reading the planned booking");
    if (!p.next())
        return QStringLiteral("Boeking %1 hoort niet bij periodieke boeking %2.").arg(plannr).arg(volgnr);
    // Drops the time of day: 45000.5 becomes 45000. Otherwise an execution in the afternoon of a
    // year's last day would lie after tot and find no fiscal year.
    const double datum = std::floor(p.value(0).toDouble());
    const QString dagb = p.value(3).toString().trimmed(), oms = p.value(2).toString();
    const QString what = QStringLiteral("Periodieke boeking %1, boeking %2 : ").arg(volgnr).arg(plannr);
    // Guards against booking twice, also when this function is called directly and not through the
    // due run.
    if (p.value(1).toString() == QLatin1String("J"))
        return what + QStringLiteral("is al geboekt.");
    // The values needed were copied out above; the statement is closed before the other queries
    // and writes begin.
    p.finish();
    // The year follows from the execution's own date, not from the year a session works in. One
    // plan can therefore book in two fiscal years. If several years contain the date, the lowest
    // number wins.
    QSqlQuery year = runBound(db,
                              QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? AND van <= ? AND tot >= ? "
                                             "ORDER BY nr LIMIT 1"),
                              {dossier, datum, datum}, "finding the fiscal year of the booking");
    if (!year.next())
        return what + QStringLiteral("geen boekjaar voor %1.").arg(ksb::rtl::toQDate(datum).toString(QStringLiteral("dd/MM/yyyy")));
    const int bjnr = year.value(0).toInt();
    year.finish();
    if (const QString refused = bookingYearRefusal(db, dossier, bjnr); !refused.isEmpty())
        return what + refused;
    // Journals are checked per fiscal year, so a group's journal may exist in one year and be
    // missing in the next. A missing group reaches this point as an empty dagb and is refused here
    // too.
    if (dagb.isEmpty() || !journalExists(db, dossier, bjnr, QStringLiteral("D"), dagb))
        return what + QStringLiteral("dagboek %1 van de groep bestaat niet in dit boekjaar.").arg(dagb);
    BookingDocument d;
    // The key starts with number 0 because nextDocumentNumber needs the rest of the key to find
    // the number. The number is filled in on the next line.
    d.key = {bjnr, QStringLiteral("D"), dagb, 0};
    d.key.volgnr = nextDocumentNumber(db, dossier, d.key);
    d.doc = nextJournalNumber(db, dossier, bjnr, d.key.soortdoc, dagb);
    d.bdatum = d.vdatum = datum;
    d.comm = oms;
    // The entry's lines are one entry (line 1, a sub-line each) in the planning's order.
    const std::vector<PlannedLine> lines = plannedLines(db, dossier, soort, volgnr);
    // For an accrual this becomes 10 to 0 and 20 to 1. The analytic rows below know only the
    // planned number and find their sub-line through it.
    std::map<int, int> subLine; // the planned line's number: its sub-line in the entry
    for (const PlannedLine &l : lines) {
        // The list holds the lines of all executions of the plan, so the others are passed over. A
        // line with less than half a cent on both sides is dropped as well, and since it gets no
        // entry in subLine, its analytic rows are dropped with it.
        if (l.plannr != plannr || (std::abs(l.db) < 0.005 && std::abs(l.cr) < 0.005))
            continue;
        EntryLine e;
        e.brs = l.brs.trimmed();
        e.oms = l.oms.left(40);
        e.db = l.db;
        e.cr = l.cr;
        e.opensItem = false;
        e.lynnr = 1;
        // Equals the position the line is about to take in d.lines. The analytic insert below uses
        // it as an index for that reason, so assign it before the push_back.
        e.lynnr2 = int(d.lines.size());
        subLine.emplace(l.lynnr, e.lynnr2);
        d.lines.push_back(e);
    }
    if (d.lines.empty())
        return what + QStringLiteral("geen bedrag te boeken.");
    runBound(db, QStringLiteral("SAVEPOINT planned"), {}, "booking the planned booking");
    if (const QString refused = bookDocument(db, dossier, d); !refused.isEmpty()) {
        runBound(db, QStringLiteral("RELEASE planned"), {}, "booking the planned booking");
        return what + refused;
    }
    // The lines' analytic split as the planning shows it.
    int volgnr2 = 0;
    for (const PlannedAnalytic &x : plannedAnalytics(db, dossier, soort, volgnr, lines)) {
        const auto sub = subLine.find(x.lynnr);
        if (x.plannr != plannr || sub == subLine.end())
            continue;
        runBound(db,
                 QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                                "plankode, arek, oms, db, cr) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(dossier, d.key)
                     + QVariantList{sub->second, ++volgnr2, d.lines[std::size_t(sub->second)].brs, x.plankode.trimmed(),
                                    x.arek.trimmed(), d.lines[std::size_t(sub->second)].oms, x.db, x.cr},
                 "charging the planned booking analytically");
    }
    // Marking the execution takes it out of later due runs, and the stored key lets
    // planExecutionRows show the document that booked it.
    runBound(db,
             QStringLiteral("UPDATE perjpp SET geboekt = 'J', b_bjnr = ?, b_soortdoc = ?, b_dagb = ?, b_volgnr = ? WHERE "
                            "dossierid = ? AND soort = ? AND volgnr = ? AND plannr = ?"),
             {bjnr, d.key.soortdoc, dagb, d.key.volgnr, dossier, soort, volgnr, plannr}, "marking the booking booked");
    runBound(db, QStringLiteral("RELEASE planned"), {}, "booking the planned booking");
    return QString();
}

PlannedRun bookDuePlannedExecutions(QSqlDatabase db, int dossier, double upTo)
{
    // Takes whole days: with upTo 45000.7 the limit is below 45001, so an execution at any hour of
    // that day is included. The order by date lets document numbers follow the dates, and puts
    // counter booking 0 before a share of the same plan on the same day.
    QSqlQuery due = runBound(db,
                             QStringLiteral("SELECT p.soort, p.volgnr, p.plannr FROM perjpp p JOIN perjph h ON "
                                            "h.dossierid = p.dossierid AND h.soort = p.soort AND h.volgnr = p.volgnr "
                                            "WHERE p.dossierid = ? AND p.geboekt <> 'J' AND p.execdatum < ? + 1 ORDER BY "
                                            "p.execdatum, p.soort, p.volgnr, p.plannr"),
                             {dossier, std::floor(upTo)}, "reading the planned bookings due");
    // The list is completed and the query closed before any booking starts, because each booking
    // updates perjpp, the table being read.
    std::vector<std::tuple<int, int, int>> executions;
    while (due.next())
        executions.emplace_back(due.value(0).toInt(), due.value(1).toInt(), due.value(2).toInt());
    due.finish();
    PlannedRun run;
    for (const auto &[soort, volgnr, plannr] : executions) {
        // A refusal is noted and the loop goes on, so one plan with a closed year does not hold up
        // the others. The refused execution stays unbooked and comes back in the next run.
        if (const QString refused = bookPlannedExecution(db, dossier, soort, volgnr, plannr); refused.isEmpty())
            ++run.booked;
        else
            run.refused << refused;
    }
    return run;
}

namespace {

// Books the executions due by today of the dossiers' plans (all dossiers when `dossier`
// is 0). One write transaction: a second opening or tick that comes meanwhile waits for
// it and then finds those executions booked, so each is booked once.
void bookDuePlans(StandinServer &server, int dossier)
{
    // The date as a day number without a time, so executions of today count as due from midnight.
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    server.storage().writeTransaction([&](QSqlDatabase tx) {
        std::vector<int> dossiers;
        // A dossier number above 0 limits the run to that dossier; the timer passes 0.
        if (dossier > 0) {
            dossiers.push_back(dossier);
        } else {
            // Finds only dossiers that have something due, and reads them all before the first
            // booking changes perjpp.
            QSqlQuery q = runBound(tx,
                                   QStringLiteral("SELECT DISTINCT dossierid FROM perjpp WHERE geboekt <> 'J' AND "
                                                  "execdatum < ? + 1 ORDER BY dossierid"),
                                   {today}, "finding the dossiers with planned bookings due");
            while (q.next())
                dossiers.push_back(q.value(0).toInt());
        }
        for (int d : dossiers)
            bookDuePlannedExecutions(tx, d, today);
    });
}

} // namespace

void installPeriodicBookings(StandinServer &server)
{
    // The seeding and all the handlers below use these tables, so they are created first.
    runSchema(server.storage().db(), kPeriodicSchema, "creating the periodic booking tables");
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) {
            seedDemoPlans(tx);
        });
    // The plans' executions are booked when they fall due: when a dossier is opened, and
    // while the server runs. An execution that cannot be booked (its year closed, its
    // journal gone) waits and is tried again.
    if (const Handler open = server.handler(QStringLiteral("B_OpenSession")))
        server.addHandler(QStringLiteral("B_OpenSession"), [open](Call &c) {
            // The wrapped handler runs first, as it decides which dossier the session holds. It is
            // captured by value, so it can still be called after the wrapper is registered under
            // its name.
            open(c);
            // Books only if the session now holds the dossier asked for in this call. A session
            // left without a dossier, or on another one, starts no booking.
            if (!c.session || c.session->dossierId <= 0 || c.session->dossierId != c.inInt(0))
                return;
            try {
                bookDuePlans(c.server, c.session->dossierId);
            } catch (const std::exception &e) {
                // The opening stands; the executions wait for the next try.
                std::fprintf(stderr, "qvstandin: booking the due periodic plans: %s\n", e.what());
            }
        });
    // The timer covers dossiers that stay open past midnight or are not opened at all. The
    // callback keeps a reference to the server, so the server must outlive it.
    server.every(server.options().duePlansEverySeconds, [&server] { bookDuePlans(server, 0); });
    server.addHandler(QStringLiteral("B_PERJP_Check"), checkLine);
    server.addHandler(QStringLiteral("B_PERJP_GetGroepen"), getGroups);
    server.addHandler(QStringLiteral("B_PERJP_GetAnal"), getAnalytic);
    // The three handlers that write are wrapped in the write lock. For the insert this matters
    // most: it reads the highest plan number and uses it later, and two inserts at once could pick
    // the same one.
    server.addHandler(QStringLiteral("B_PERJP_Insert"), underWriteLock(insertPlan));
    server.addHandler(QStringLiteral("B_PERJP_Get"), getPlans);
    server.addHandler(QStringLiteral("B_PERJP_Update"), underWriteLock(updatePlan));
    server.addHandler(QStringLiteral("B_PERJP_Delete"), underWriteLock(deletePlan));
}

} // namespace ksb::standin
