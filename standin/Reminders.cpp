/*
 * Keeps the payment reminders of a dossier's customers: one row each in ksbrappels, with the
 * document lines it covers in ksbrappeldoc. Handlers list the reminders and change single rows;
 * jobs make a run, render one letter, adjust a row, or print or mail a whole batch. A run turns a
 * customer's open lines into one reminder with status 0, its level taken from how often those
 * lines were reminded before. Printing and mailing set bits 1 and 2 of the status, after which a
 * run no longer replaces the reminder and counts it towards the next level. installReminders must
 * come first, as it completes the tables and registers the handlers and jobs.
 */
#include "Reminders.h"

#include "Answers.h"
#include "Booking.h"
#include "Consultations.h"
#include "JobInterface.h"
#include "OpenItems.h"
#include "ReminderMail.h"
#include "Relations.h"
#include "ReminderCosts.h"
#include "ReminderLetters.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QDateTime>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// One row per document line of a reminder. It stores the days overdue, the earlier reminders and
// the three costs as they were when the reminder was made, but no open amount: the queries below
// read that from doc_lines and doc_headers each time, so a listed total follows later changes to
// the documents while its costs stay fixed.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ksbrappeldoc (dossierid INTEGER NOT NULL, rappelnr INTEGER NOT NULL, "
    "bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, "
    "lynnr2 INTEGER NOT NULL, klafpcode TEXT NOT NULL DEFAULT '', adagenvv INTEGER NOT NULL DEFAULT 0, "
    "arappels INTEGER NOT NULL DEFAULT 0, intr REAL NOT NULL DEFAULT 0, ak REAL NOT NULL DEFAULT 0, "
    "sv REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, rappelnr, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))",
};

// The list's columns that the reminders table gains beside its keys.
const char *const kReminderColumns[][2] = {
    {"niveau", "INTEGER NOT NULL DEFAULT 0"},      {"doprint", "INTEGER NOT NULL DEFAULT 1"},
    {"domail", "INTEGER NOT NULL DEFAULT 0"},      {"status", "INTEGER NOT NULL DEFAULT 0"},
    {"aangemaakt", "REAL NOT NULL DEFAULT 0"},     {"printts", "REAL NOT NULL DEFAULT 0"},
    {"mailedts", "REAL NOT NULL DEFAULT 0"},       {"betalingentot", "REAL NOT NULL DEFAULT 0"},
};

// Each `?` takes the next entry of `values`, so callers that splice SQL fragments together must
// append their values in the order in which the fragments end up in the text.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "reminders");
}

// Compares the columns present with kReminderColumns and adds only those lacking, since SQLite has
// no "IF NOT EXISTS" for a column and refuses a duplicate. This makes it repeatable at each start.
// The table ksbrappels must exist already; kSchema does not create it. The new columns are NOT
// NULL, which SQLite accepts on a filled table only because they have a default.
void extendReminderTable(QSqlDatabase db)
{
    QStringList present;
    // Column 1 of the answer is the column's name; it is lowered because kReminderColumns is
    // written in lower case and the comparison is case-sensitive.
    QSqlQuery info = run(db, QStringLiteral("PRAGMA table_info(ksbrappels)"));
    while (info.next())
        present << info.value(1).toString().toLower();
    // Ends the read before the table it describes is altered.
    info.finish();
    for (const auto &col : kReminderColumns)
        if (!present.contains(QLatin1String(col[0])))
            run(db, QStringLiteral("ALTER TABLE ksbrappels ADD COLUMN %1 %2").arg(QLatin1String(col[0]), QLatin1String(col[1])));
}

// The moment as a day number with the time as its fraction, the form in which the stamp columns
// hold it; 0 in those columns stands for "not yet".
double now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// ---- the list ----

// The list's row of a reminder r with its customer a; its documents' open amount and costs
// are the total.
const QString kListColumns = QStringLiteral(
    "r.klnr AS KLNR, COALESCE(a.naam1, '') AS NAAM1, COALESCE(a.gem, '') AS GEM, COALESCE(a.naam1, '') AS NAAM, "
    "COALESCE((SELECT c.emailadres FROM doscontacts c WHERE c.dossierid = r.dossierid AND c.kl = 'K' AND "
    "c.klnr = r.klnr AND c.emailadres <> '' AND c.contactid = k.rapcontactid), (SELECT c.emailadres FROM doscontacts c "
    "WHERE c.dossierid = r.dossierid AND c.kl = 'K' AND c.klnr = r.klnr AND c.emailadres <> '' ORDER BY c.contactid "
    "LIMIT 1), '') AS emailadres, r.rapnr AS RAPNR, r.niveau AS RappelNr, "
    "(SELECT COUNT(*) FROM ksbrappeldoc d WHERE d.dossierid = r.dossierid AND d.rappelnr = r.rappelnr) AS aantal, "
    "ROUND(COALESCE((SELECT SUM(%1 - %2 + d.intr + d.ak + d.sv) FROM ksbrappeldoc d JOIN doc_lines l ON "
    "l.dossierid = d.dossierid AND l.bjnr = d.bjnr AND l.soortdoc = d.soortdoc AND l.dagb = d.dagb AND "
    "l.volgnr = d.volgnr AND l.lynnr = d.lynnr AND l.lynnr2 = d.lynnr2 JOIN doc_headers h ON h.dossierid = l.dossierid "
    "AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
    "WHERE d.dossierid = r.dossierid AND d.rappelnr = r.rappelnr), 0), 2) AS Totaal, "
    "(r.doprint + 2 * r.domail) AS rapmethod, r.doprint AS DoPrint, r.domail AS DoMail, r.status AS Status, "
    "r.aangemaakt AS Aangemaakt, r.printts AS PrintTS, r.mailedts AS MailedTS, r.betalingentot AS BETALINGENTOT");
// Names, types and the select list of kListColumns are matched by position: a column added to one
// has to go at the same place in the other two. mailAll also reads the name and the address from
// this row by number (1 and 4).
const QStringList kListNames = {"KLNR", "NAAM1", "GEM", "NAAM", "emailadres", "RAPNR", "RappelNr", "aantal", "Totaal",
                                "rapmethod", "DoPrint", "DoMail", "Status", "Aangemaakt", "PrintTS", "MailedTS",
                                "BETALINGENTOT"};
// Same order and count as kListNames, 17 entries. DoPrint and DoMail are stored as 0 or 1 and
// answered as booleans, while rapmethod joins them in one number: print only gives 1, mail only 2,
// both 3.
const QList<FieldType> kListTypes = {FieldType::String,   FieldType::String,  FieldType::String,   FieldType::String,
                                     FieldType::String,   FieldType::Integer, FieldType::Integer,  FieldType::Integer,
                                     FieldType::Currency, FieldType::Integer, FieldType::Boolean,  FieldType::Boolean,
                                     FieldType::Integer,  FieldType::DateTime, FieldType::DateTime, FieldType::DateTime,
                                     FieldType::Date};

// Supplies the aliases r, a and k that kListColumns, the filters and the sort orders refer to.
// Both joins are LEFT, so a reminder whose customer has no address or settings row stays in the
// list, with empty texts.
QString listFrom()
{
    return QStringLiteral("FROM ksbrappels r LEFT JOIN dosadr a ON a.dossierid = r.dossierid AND a.kl = 'K' AND "
                          "a.klnr = r.klnr LEFT JOIN dosadrksb k ON k.dossierid = r.dossierid AND k.kl = 'K' AND "
                          "k.klnr = r.klnr ");
}

// The status, level and sort codes of the list as SQL.
QString listFilter(int status, int level, QVariantList &values)
{
    // Returns text that starts with " AND", to be put behind an existing condition. Status 0 keeps
    // the unprocessed reminders, 1 those printed or mailed, and another value keeps both.
    QString where;
    if (status == 0)
        where += QStringLiteral(" AND r.status = 0");
    else if (status == 1)
        where += QStringLiteral(" AND r.status > 0");
    // Level 3 is the last one and takes in anything higher; 0 to 2 must match exactly, and a
    // negative level means no filter.
    if (level >= 3) {
        where += QStringLiteral(" AND r.niveau >= 3");
    } else if (level >= 0) {
        where += QStringLiteral(" AND r.niveau = ?");
        // Only this branch adds a placeholder, so the value is appended only here. Callers must
        // have put the values of their own conditions in the list before this call.
        values << level;
    }
    return where;
}

// ORDER BY cannot take a bound value, so the code picks one of these fixed texts and an unknown
// code falls back to the customer number. Customer and reminder number close each order, which
// keeps rows with equal counts, stamps or totals in a fixed sequence.
QString listOrder(int sort)
{
    switch (sort) {
    case 1: return QStringLiteral("aantal DESC, r.klnr, r.rapnr");
    case 2: return QStringLiteral("r.aangemaakt DESC, r.klnr, r.rapnr");
    // With two arguments MAX is SQLite's scalar function, not the aggregate: it gives the later of
    // the print and mail stamps of the row itself.
    case 3: return QStringLiteral("MAX(r.printts, r.mailedts) DESC, r.klnr, r.rapnr");
    case 4: return QStringLiteral("Totaal DESC, r.klnr, r.rapnr");
    default: return QStringLiteral("r.klnr, r.rapnr");
    }
}

// The dossier is the first placeholder, ahead of those in `where`, so the caller's values must
// begin with the dossier number. The four parts are filled in by one arg() call, which leaves a
// "%" inside an inserted part alone; chained calls could take it for a place marker.
QString listSql(const QString &where, int sort)
{
    return QStringLiteral("SELECT %1 %2 WHERE r.dossierid = ? %3 ORDER BY %4")
        .arg(kListColumns.arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis)), listFrom(), where, listOrder(sort));
}

// B_Rappels_Select(pSel, pStatus, pSort, pRappelNr)
void selectReminders(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The search text is used as a LIKE pattern as it comes: without a "%" it has to match the
    // whole customer number or name. An empty text becomes "%", which matches all customers.
    QString sel = c.inString(0).trimmed();
    if (sel.isEmpty())
        sel = QStringLiteral("%");
    // The pattern stands twice because the condition has two placeholders, one for the number and
    // one for the name.
    QVariantList values{c.session->dossierId, sel, sel};
    // COALESCE turns the missing name of a customer without an address row into an empty text, so
    // that the comparison does not work on NULL.
    QString where = QStringLiteral(" AND (r.klnr LIKE ? OR COALESCE(a.naam1, '') LIKE ?)");
    where += listFilter(c.inInt(1), c.inInt(3), values);
    QSqlQuery q = run(c.server.storage().db(), listSql(where, c.inInt(2)), values);
    answerRows(c, q, kListNames, kListTypes);
}

// B_Rappels_SelectDOC(pBJNR, pSoortDoc, pDagb, pVolgnr, pStatus, pSort, pRappelNr)
void selectDocumentReminders(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The order follows the statement: the dossier from listSql, then year, kind, journal and
    // number as the EXISTS condition asks for them; listFilter appends the level last.
    QVariantList values{c.session->dossierId, c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    // EXISTS instead of a join, because a reminder may hold several lines of the same document and
    // would then be listed once for each of them.
    QString where = QStringLiteral(" AND EXISTS (SELECT 1 FROM ksbrappeldoc d WHERE d.dossierid = r.dossierid AND "
                                   "d.rappelnr = r.rappelnr AND d.bjnr = ? AND d.soortdoc = ? AND d.dagb = ? AND "
                                   "d.volgnr = ?)");
    where += listFilter(c.inInt(4), c.inInt(6), values);
    QSqlQuery q = run(c.server.storage().db(), listSql(where, c.inInt(5)), values);
    answerRows(c, q, kListNames, kListTypes);
}

// The documents of one reminder, sorted by one of the content window's choices.
const QString kDocColumns = QStringLiteral(
    "r.klnr, r.rapnr, d.klafpcode, d.bjnr, d.soortdoc, d.dagb, d.volgnr, d.lynnr, d.lynnr2, h.doc, h.revisie, h.fc, "
    "h.fdatum, h.bdatum, h.vdatum, d.adagenvv, d.arappels, h.status, h.lockstatus, h.accstatus, %1 AS dbbasis, "
    "%2 AS crbasis, h.munt, h.koers, h.ref, h.gm, d.intr, d.ak, d.sv, l.comm, '' AS klafpcode2 "
    "FROM ksbrappels r JOIN ksbrappeldoc d ON d.dossierid = r.dossierid AND d.rappelnr = r.rappelnr "
    "JOIN doc_lines l ON l.dossierid = d.dossierid AND l.bjnr = d.bjnr AND l.soortdoc = d.soortdoc AND l.dagb = d.dagb "
    "AND l.volgnr = d.volgnr AND l.lynnr = d.lynnr AND l.lynnr2 = d.lynnr2 "
    "JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
    "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE r.dossierid = ? AND r.klnr = ? AND r.rapnr = ? ");
// Follows the select list of kDocColumns position by position. figuresOf reads the same query by
// number (15, 16, 20, 21 and 26 to 28), so inserting a column in the middle shifts what it adds
// up.
const QStringList kDocNames = {"klnr",    "rapNr",  "klafpcode", "bjnr",     "soortdoc",  "dagb",      "volgnr",
                               "lynnr",   "lynnr2", "doc",       "revisie",  "fc",        "fdatum",    "bdatum",
                               "vdatum",  "aDagenVV", "aRappels", "Status",   "lockstatus", "accstatus", "dbbasis",
                               "crbasis", "munt",   "koers",     "ref",      "gm",        "intr",      "ak",
                               "sv",      "comm",   "klafpcode2"};
// One type for each name in kDocNames, 31 in all and in the same order.
const QList<FieldType> kDocTypes = {
    FieldType::String,  FieldType::Integer,  FieldType::String,   FieldType::Integer,  FieldType::String,
    FieldType::String,  FieldType::Integer,  FieldType::Integer,  FieldType::Integer,  FieldType::String,
    FieldType::String,  FieldType::String,   FieldType::Date,     FieldType::Date,     FieldType::Date,
    FieldType::Integer, FieldType::Integer,  FieldType::Integer,  FieldType::Integer,  FieldType::Integer,
    FieldType::Currency, FieldType::Currency, FieldType::String,  FieldType::Float,    FieldType::String,
    FieldType::String,  FieldType::Currency, FieldType::Currency, FieldType::Currency, FieldType::String,
    FieldType::String};

QString docOrder(int sort)
{
    // Orders 0 to 2 put the longest overdue, the earliest due and the largest open amount first, 3
    // to 5 reverse these, and 6 and 7 go by document. They use the aliases dbbasis and crbasis of
    // kDocColumns, so they only work in that query.
    static const char *const kOrders[] = {"d.adagenvv DESC", "h.vdatum",     "(dbbasis - crbasis) DESC",
                                          "d.adagenvv",      "h.vdatum DESC", "(dbbasis - crbasis)",
                                          "d.soortdoc, d.dagb, h.doc", "d.soortdoc DESC, d.dagb DESC, h.doc DESC"};
    // A code outside the table falls back to entry 0. The 8 is the number of entries and has to
    // change along with the table.
    return QLatin1String(kOrders[sort >= 0 && sort < 8 ? sort : 0]);
}

// The one query behind the opened reminder, the figures for the mail texts and the exported
// reminderDocumentRows. The document key after the chosen order fixes the sequence of documents
// that tie on it. A reminder that does not exist gives no rows rather than an error.
QSqlQuery reminderDocuments(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr, int sort)
{
    return run(db,
               QStringLiteral("SELECT %1 ORDER BY %2, d.bjnr, d.soortdoc, d.dagb, d.volgnr, d.lynnr")
                   .arg(kDocColumns.arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis)), docOrder(sort)),
               {dossierId, klnr, rapnr});
}

// B_Rappels_Openen(pKLNR, pRapNr, pSort)
void openReminder(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The reminder is named by customer and by the customer's own reminder number (rapnr), not by
    // the dossier-wide rappelnr that links the tables.
    QSqlQuery q = reminderDocuments(c.server.storage().db(), c.session->dossierId, c.inString(0).trimmed(), c.inInt(1),
                                    c.inInt(2));
    answerRows(c, q, kDocNames, kDocTypes);
}

// ---- changes ----

// The running number of the reminder `klnr` `rapnr` of the dossier, if it exists.
std::optional<int> reminderId(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr)
{
    // Translates the number users see (rapnr, counted per customer) into rappelnr, which is unique
    // in the dossier and is the key the changes and ksbrappeldoc work with. The customer number is
    // trimmed here, so callers may pass it as received.
    QSqlQuery q = run(db, QStringLiteral("SELECT rappelnr FROM ksbrappels WHERE dossierid = ? AND klnr = ? AND rapnr = ?"),
                      {dossierId, klnr.trimmed(), rapnr});
    return q.next() ? std::optional<int>(q.value(0).toInt()) : std::nullopt;
}

// Filled in with chained arg() calls: first the reminder number, which cannot contain a place
// marker, then the customer.
const QString kNoReminder = QStringLiteral("Rappel %1 van klant %2 bestaat niet.");

// The jobs queued before a change of the list (the flags of a row, job 9340) are done
// before it, in the order a server's queue takes them: run afterwards they would put back
// what the change replaced.
void doQueuedJobsFirst(Call &c)
{
    // Runs before the caller opens its write transaction, so the jobs' results are in the tables
    // when the change looks up its reminder.
    runPendingJobs(c.server.storage().db());
}

// Runs `change` on the reminder named by the call's first two arguments, after the
// user's level is checked.
void changeReminder(Call &c, const std::function<void(QSqlDatabase, int id)> &change)
{
    if (!needsLevel(c, LevelUser))
        return;
    doQueuedJobsFirst(c);
    const QString klnr = c.inString(0).trimmed();
    const int rapnr = c.inInt(1);
    // Stays false when the lookup finds nothing. The transaction then changes no row, and the
    // caller gets the message that the reminder does not exist instead of a success.
    bool found = false;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Looked up inside the transaction, so the number belongs to the same state of the table
        // that `change` then works on.
        const auto id = reminderId(db, c.session->dossierId, klnr, rapnr);
        if (!id)
            return;
        found = true;
        change(db, *id);
    });
    answerResult(c, found ? okResult() : failure(kNoReminder.arg(rapnr).arg(klnr)));
}

// B_Rappels_SetRapMethod(pKLNR, pRapNr, pDoPrint, pDoMail, pRappelNr)
void setMethod(Call &c)
{
    // A level outside 0 to 3 is refused here, before jobs are run or rows touched; adjustReminder,
    // which sets the same three columns as a job, limits the level to that range instead.
    if (c.inInt(4) < 0 || c.inInt(4) > 3) {
        answerResult(c, failure(QStringLiteral("Ongeldige rappelsoort %1.").arg(c.inInt(4))));
        return;
    }
    changeReminder(c, [&c](QSqlDatabase db, int id) {
        // Flags other than 0 are stored as 1, because rapmethod adds them up as bits and renderAll
        // selects on exactly 1.
        run(db, QStringLiteral("UPDATE ksbrappels SET doprint = ?, domail = ?, niveau = ? WHERE dossierid = ? AND rappelnr = ?"),
            {c.inInt(2) ? 1 : 0, c.inInt(3) ? 1 : 0, c.inInt(4), c.session->dossierId, id});
    });
}

// B_Rappels_SetRapMethodAll(pPrintOrMail, pValue): one flag of every unprocessed reminder.
void setMethodAll(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // A column name cannot be bound, so the argument only chooses between two fixed names: 0 for
    // printing, anything else for mailing.
    const QString column = c.inInt(0) == 0 ? QStringLiteral("doprint") : QStringLiteral("domail");
    doQueuedJobsFirst(c);
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Reminders with a status other than 0 keep their flags, also when they were printed but
        // not mailed yet.
        run(db, QStringLiteral("UPDATE ksbrappels SET %1 = ? WHERE dossierid = ? AND status = 0").arg(column),
            {c.inInt(1) ? 1 : 0, c.session->dossierId});
    });
    answerResult(c, okResult());
}

// B_Rappels_Reset(pKLNR, pRapNr, pStatus): back to a status, its stamps cleared.
void resetReminder(Call &c)
{
    const int status = c.inInt(2);
    // The status is a pair of bits, 1 for printed and 2 for mailed, so 0 to 3 covers all
    // combinations.
    if (status < 0 || status > 3) {
        answerResult(c, failure(QStringLiteral("Ongeldige status %1.").arg(status)));
        return;
    }
    changeReminder(c, [&c, status](QSqlDatabase db, int id) {
        // A stamp survives only if the new status still has its bit. Going back to 1 keeps printts
        // (1 & 1) and sets mailedts to 0 (1 & 2 is 0); going back to 0 clears both. The status is
        // bound three times, once for the column and once for each test.
        run(db, QStringLiteral("UPDATE ksbrappels SET status = ?, printts = CASE WHEN ? & 1 THEN printts ELSE 0 END, "
                               "mailedts = CASE WHEN ? & 2 THEN mailedts ELSE 0 END WHERE dossierid = ? AND rappelnr = ?"),
            {status, status, status, c.session->dossierId, id});
    });
}

// Both tables must be emptied of the number. remindCustomer hands out the highest rappelnr plus
// one, so a deleted last number is used again, and document rows left behind would turn up under
// the new reminder.
void removeReminder(QSqlDatabase db, int dossierId, int id)
{
    run(db, QStringLiteral("DELETE FROM ksbrappeldoc WHERE dossierid = ? AND rappelnr = ?"), {dossierId, id});
    run(db, QStringLiteral("DELETE FROM ksbrappels WHERE dossierid = ? AND rappelnr = ?"), {dossierId, id});
}

// B_Rappels_Verwijderen(pKLNR, pRapNr)
void deleteReminder(Call &c)
{
    // Works on a reminder of any status. Deleting a processed one also lowers the count of earlier
    // reminders of its documents, and with it the level a next run gives them.
    changeReminder(c, [&c](QSqlDatabase db, int id) { removeReminder(db, c.session->dossierId, id); });
}

// ---- the run ----

ReminderCostRates costsOf(QSqlDatabase db, int dossierId, int level)
{
    // Returned as it stands, with its initial values, when the dossier has no rates stored for the
    // level.
    ReminderCostRates k;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT intrtype, intr, intrmin, aktype, ak, akmin, svtype, sv, svmin FROM ksbrappm "
                                     "WHERE dossierid = ? AND niv = ?"),
                      {dossierId, std::min(level, 3) + 1});
    if (q.next())
        k = {q.value(0).toInt(), q.value(3).toInt(), q.value(6).toInt(), q.value(1).toDouble(), q.value(2).toDouble(),
             q.value(4).toDouble(), q.value(5).toDouble(), q.value(7).toDouble(), q.value(8).toDouble()};
    return k;
}

double rounded(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// One open document line while a reminder is being made. `open` is debit minus credit, so above
// zero the customer owes it and below zero it is a credit. `reminders` starts at 0 and is counted
// only after the old unprocessed reminder is gone.
struct Line {
    int bjnr;
    QString soortdoc, dagb;
    int volgnr, lynnr, lynnr2;
    QString afpcode;
    double open;
    int days, reminders;
};

// Makes the reminder of one customer; false when the run's options leave nothing to remind.
bool remindCustomer(QSqlDatabase db, int dossierId, const QString &klnr, const TRappelPar &p, double stamp)
{
    // The steps have a fixed order: choose the lines, decide whether there is anything to remind,
    // remove the old unprocessed reminder, count earlier ones, work out level and costs, and write
    // the new rows.
    std::vector<Line> lines;
    QSqlQuery q = openLinesOfCustomer(db, dossierId, klnr, p.Datum, p.OpFactuurDatum);
    while (q.next()) {
        Line l{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toInt(),
               q.value(5).toInt(), q.value(6).toString(), rounded(q.value(7).toDouble() - q.value(8).toDouble()),
               q.value(11).toInt(), 0};
        // A credit (payment or credit note) always counts, without days overdue; a debt
        // only when due as asked.
        if (l.open > 0 && p.AlleenVervallen && (l.days <= 0 || l.days < p.DagenVv))
            continue;
        // A credit can carry a due date in the past; with 0 days it does not raise the longest
        // delay that figuresOf looks for.
        if (l.open < 0)
            l.days = 0;
        lines.push_back(l);
    }
    q.finish();
    double balance = 0;
    bool owed = false;
    for (const Line &l : lines) {
        balance += l.open;
        owed = owed || l.open > 0;
    }
    // At least one debt is needed, as credits alone are no reason to remind. With AlleenNegatief
    // the balance must also exceed half a cent: a debt of 100 against a credit of 100 gives 0 and
    // no reminder. Returning here leaves an existing unprocessed reminder in place, unless
    // runReminders removed it beforehand.
    if (!owed || (p.AlleenNegatief && balance <= 0.005))
        return false;
    // The customer's unprocessed reminder is replaced.
    QSqlQuery old = run(db, QStringLiteral("SELECT rappelnr FROM ksbrappels WHERE dossierid = ? AND klnr = ? AND status = 0"),
                        {dossierId, klnr});
    // The numbers are gathered and the query is finished first, so that rows are not deleted from
    // a table that is still being read.
    QList<int> replaced;
    while (old.next())
        replaced << old.value(0).toInt();
    old.finish();
    // Must come before the count below: the reminder being replaced covers largely the same lines,
    // and would otherwise count as an earlier one and raise the level with each repeated run.
    for (int id : replaced)
        removeReminder(db, dossierId, id);
    int level = 0;
    // Counts for each line the reminders that already contain it. The highest count among the
    // debts, at most 3, becomes the level: with one invoice reminded twice and a new one never
    // reminded, the level is 2. Credits get their count stored but do not raise the level.
    for (Line &l : lines) {
        QSqlQuery n = run(db,
                          QStringLiteral("SELECT COUNT(*) FROM ksbrappeldoc d JOIN ksbrappels r ON r.dossierid = d.dossierid "
                                         "AND r.rappelnr = d.rappelnr WHERE d.dossierid = ? AND d.bjnr = ? AND "
                                         "d.soortdoc = ? AND d.dagb = ? AND d.volgnr = ? AND d.lynnr = ? AND d.lynnr2 = ?"),
                          {dossierId, l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2});
        l.reminders = n.next() ? n.value(0).toInt() : 0;
        if (l.open > 0)
            level = std::max(level, std::min(l.reminders, 3));
    }
    // Kept in the same order as `lines`, because the charges are read back below by the index of
    // the line.
    std::vector<ReminderCostLine> costLines;
    for (const Line &l : lines)
        costLines.push_back({l.open, l.days});
    const auto charges =
        reminderCharges(costsOf(db, dossierId, level), costLines, p.AlleenVervallen ? std::max(p.DagenVv, 1) : 1);
    // Both numbers are the highest so far plus one, and 1 when there is none yet: rappelnr over
    // the dossier, rapnr over the customer. The subquery stands first in the text, so its dossier
    // and customer are bound before the outer dossier.
    QSqlQuery ids = run(db, QStringLiteral("SELECT COALESCE(MAX(rappelnr), 0) + 1, (SELECT COALESCE(MAX(rapnr), 0) + 1 FROM "
                                           "ksbrappels WHERE dossierid = ? AND klnr = ?) FROM ksbrappels WHERE dossierid = ?"),
                        {dossierId, klnr, dossierId});
    ids.next();
    const int id = ids.value(0).toInt();
    const int rapnr = ids.value(1).toInt();
    ids.finish();
    QSqlQuery method = run(db, QStringLiteral("SELECT rapmethod FROM dosadrksb WHERE dossierid = ? AND kl = 'K' AND klnr = ?"),
                           {dossierId, klnr});
    // Bit 1 means print and bit 2 mail, so 3 sets both flags. A customer without a settings row
    // gets a printed letter.
    const int bits = method.next() ? method.value(0).toInt() : 1;
    method.finish();
    // Status 0 marks the reminder as unprocessed. floor() drops the time of day from the run's
    // date, as betalingentot is a date only.
    run(db,
        QStringLiteral("INSERT INTO ksbrappels (dossierid, rappelnr, klnr, rapnr, niveau, doprint, domail, status, "
                       "aangemaakt, betalingentot) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {dossierId, id, klnr, rapnr, level, (bits & 1) ? 1 : 0, (bits & 2) ? 1 : 0, stamp, std::floor(p.Datum)});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        // klafpcode is NOT NULL and Qt binds a null QString as SQL NULL, hence notNull(). The
        // days, the earlier reminders and the costs are stored as they are now, so the letter does
        // not change with the date on which it is rendered.
        run(db,
            QStringLiteral("INSERT INTO ksbrappeldoc (dossierid, rappelnr, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                           "klafpcode, adagenvv, arappels, intr, ak, sv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {dossierId, id, l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, notNull(l.afpcode), l.days,
             l.reminders, charges[i].intr, charges[i].ak, charges[i].sv});
    }
    return true;
}

// Job 9300. Works out the selected customers, clears their unprocessed reminders if asked, and has
// remindCustomer make a new one for each customer who accepts reminders. Customers for whom
// nothing is left to remind are not errors; they are just not counted in xGood.
std::unique_ptr<TResult> runReminders(QSqlDatabase db, int dossierId, const QString &, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TRappelPar *>(&pars);
    if (!p || !p->ADRSel)
        return failure(QStringLiteral("Geen rappelparameters ontvangen."));
    QString error;
    const RelationListSql list = relationListSql(db, *p->ADRSel, dossierId, &error);
    if (list.sql.isEmpty())
        return failure(QStringLiteral("De selectie kan niet uitgevoerd worden."), error);
    QStringList selected, customers;
    // The selection is embedded as a subquery that stands before the join's `?`, so its own values
    // go first and the dossier last. Relations other than customers are dropped by kl = 'K', and a
    // customer without a settings row counts as "J", accepting reminders.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT s.klnr, COALESCE(k.rappels, 'J') FROM (%1) s LEFT JOIN dosadrksb k ON "
                                     "k.dossierid = ? AND k.kl = 'K' AND k.klnr = s.klnr WHERE s.kl = 'K' ORDER BY s.klnr")
                          .arg(list.sql),
                      list.values + QVariantList{dossierId});
    while (q.next()) {
        selected << q.value(0).toString();
        if (q.value(1).toString() != QLatin1String("N")) // the customer accepts reminders
            customers << q.value(0).toString();
    }
    q.finish();
    // Goes over `selected`, not `customers`: someone who no longer accepts reminders still loses
    // the unprocessed one. It also clears those of customers for whom remindCustomer will find
    // nothing to remind. Printed and mailed reminders stay.
    if (p->RappelsVerwijderen)
        for (const QString &klnr : selected) {
            QSqlQuery old = run(db, QStringLiteral("SELECT rappelnr FROM ksbrappels WHERE dossierid = ? AND klnr = ? AND "
                                                   "status = 0"),
                                {dossierId, klnr});
            QList<int> ids;
            while (old.next())
                ids << old.value(0).toInt();
            old.finish();
            for (int id : ids)
                removeReminder(db, dossierId, id);
        }
    // Taken once, so all reminders of one run carry the same creation moment.
    const double stamp = now();
    int made = 0;
    for (const QString &klnr : customers)
        made += remindCustomer(db, dossierId, klnr, *p, stamp) ? 1 : 0;
    auto r = okResult();
    r->xGood = made;
    r->ExtMss = QStringLiteral("%1 rappel(s) opgemaakt.").arg(made);
    return r;
}

// ---- the letters ----

// The amounts and counts of a reminder that its mail texts may name.
ReminderFigures figuresOf(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr)
{
    // Amounts are added up over the documents, while days and reminders take the highest value.
    // Documents of 10 and 40 days overdue give 40 days, not 50.
    ReminderFigures f;
    QSqlQuery r = run(db, QStringLiteral("SELECT niveau FROM ksbrappels WHERE dossierid = ? AND klnr = ? AND rapnr = ?"),
                      {dossierId, klnr, rapnr});
    f.level = r.next() ? r.value(0).toInt() : 0;
    r.finish();
    QSqlQuery d = reminderDocuments(db, dossierId, klnr, rapnr, 0);
    while (d.next()) {
        // The numbers are positions in kDocColumns: 20 and 21 debit and credit, 26 to 28 the
        // costs, 15 the days overdue and 16 the earlier reminders. The sort passed above does not
        // matter for sums and maxima.
        f.debet += d.value(20).toDouble();
        f.credit += d.value(21).toDouble();
        f.interest += d.value(26).toDouble();
        f.admin += d.value(27).toDouble();
        f.service += d.value(28).toDouble();
        f.days = std::max(f.days, d.value(15).toInt());
        f.reminders = std::max(f.reminders, d.value(16).toInt());
    }
    return f;
}

// Marks a reminder as printed (mode 1) or mailed (mode 2); another mode changes nothing, so a
// letter can be rendered without being counted as sent. The bit is added to the status: a printed
// reminder that is then mailed goes from 1 to 3 and keeps its print stamp.
void stamp(QSqlDatabase db, int dossierId, int id, int mode)
{
    if (mode == 1)
        run(db, QStringLiteral("UPDATE ksbrappels SET status = status | 1, printts = ? WHERE dossierid = ? AND rappelnr = ?"),
            {now(), dossierId, id});
    else if (mode == 2)
        run(db, QStringLiteral("UPDATE ksbrappels SET status = status | 2, mailedts = ? WHERE dossierid = ? AND rappelnr = ?"),
            {now(), dossierId, id});
}

// Job 9320: renders the letter of one reminder and hands it back in the result, for a mail draft
// together with subject and text.
std::unique_ptr<TResult> renderReminder(QSqlDatabase db, int dossierId, const QString &, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TRappelPrintEmail *>(&pars);
    if (!p)
        return failure(QStringLiteral("Geen rappel ontvangen."));
    const QString klnr = p->klnr.trimmed();
    // In these parameters RappelNr is the customer's reminder number (rapnr), whereas in
    // TRappelAanpassenPars and in the list the same name holds the level.
    const auto id = reminderId(db, dossierId, klnr, p->RappelNr);
    if (!id)
        return failure(kNoReminder.arg(p->RappelNr).arg(klnr));
    auto r = okResult();
    if (p->Modus == 2) {
        // The mail draft takes the texts a mail of the run would carry.
        try {
            const ReminderMailText text =
                reminderMailText(db, dossierId, klnr, figuresOf(db, dossierId, klnr, p->RappelNr));
            r->Par1 = text.subject;
            r->Par2 = text.html;
        } catch (const ReminderMailFailure &e) {
            return failure(QString::fromUtf8(e.what()));
        }
    }
    QString error;
    const QByteArray pdf = reminderLetterPdf(db, dossierId, klnr, p->RappelNr, &error);
    if (pdf.isEmpty())
        return failure(QStringLiteral("De rappel kon niet opgemaakt worden."), error);
    // The result field is text, so the PDF travels as base64, which is plain ASCII and loses
    // nothing in fromLatin1.
    r->Par3 = QString::fromLatin1(pdf.toBase64());
    // Comes last, so that a mail text or letter that could not be made leaves the status and
    // stamps as they were.
    stamp(db, dossierId, *id, p->Modus);
    return r;
}

// Job 9340: sets the flags and the level of one row. Because it may still be queued when a handler
// changes the list, those handlers first call doQueuedJobsFirst.
std::unique_ptr<TResult> adjustReminder(QSqlDatabase db, int dossierId, const QString &, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TRappelAanpassenPars *>(&pars);
    if (!p)
        return failure(QStringLiteral("Geen rappel ontvangen."));
    const auto id = reminderId(db, dossierId, p->KLNR, p->RapNr);
    if (!id)
        return failure(kNoReminder.arg(p->RapNr).arg(p->KLNR.trimmed()));
    // RapNr named the reminder above; RappelNr is the level here and is limited to 0 to 3, so 5 is
    // stored as 3.
    run(db, QStringLiteral("UPDATE ksbrappels SET doprint = ?, domail = ?, niveau = ? WHERE dossierid = ? AND rappelnr = ?"),
        {p->DoPrint ? 1 : 0, p->DoMail ? 1 : 0, std::clamp(p->RappelNr, 0, 3), dossierId, *id});
    return okResult();
}

// Mails the reminders through the dossier's mail server and stamps those sent; `report`
// gets a line per customer. None sent: nullopt, and `report` says why.
std::optional<int> mailAll(QSqlDatabase db, int dossierId, const QString &user,
                           const QList<std::pair<QString, int>> &keys, QStringList &report)
{
    // `out` and `ids` grow together, and a reminder that is not found is skipped in both, so that
    // an index means the same reminder in either list.
    std::vector<ReminderToMail> out;
    QList<int> ids;
    for (const auto &[klnr, rapnr] : keys) {
        QSqlQuery row = run(db, listSql(QStringLiteral(" AND r.klnr = ? AND r.rapnr = ?"), 0), {dossierId, klnr, rapnr});
        if (!row.next())
            continue;
        ReminderToMail m;
        m.klnr = klnr;
        m.name = row.value(1).toString().trimmed();
        m.address = row.value(4).toString().trimmed();
        row.finish();
        // Customer numbers contain a slash, which would read as a folder in a file name:
        // "000003/000" gives "Rappel 000003-000.pdf".
        m.fileName = QStringLiteral("Rappel %1.pdf").arg(QString(klnr).replace(u'/', u'-'));
        m.figures = figuresOf(db, dossierId, klnr, rapnr);
        // Only a function is stored, so the letter is rendered when it is called and the PDFs are
        // not all held in memory beforehand. It captures copies, since the loop's variables are
        // gone by then.
        m.pdf = [db, dossierId, klnr, rapnr] { return reminderLetterPdf(db, dossierId, klnr, rapnr); };
        out.push_back(m);
        ids << *reminderId(db, dossierId, klnr, rapnr);
    }
    std::vector<MailedReminder> mailed;
    try {
        mailed = mailReminders(db, dossierId, user, out);
    } catch (const ReminderMailFailure &e) {
        // Replaces the report instead of adding to it, so the reason is the first line, the one
        // renderAll shows as its message.
        report = {QString::fromUtf8(e.what())};
        return std::nullopt;
    }
    int sent = 0;
    for (size_t i = 0; i < mailed.size(); ++i) {
        report << mailed[i].lines;
        if (mailed[i].sent) {
            // The result is matched to its reminder by index, which relies on mailReminders
            // answering in the order of `out`. Only the reminders really sent are stamped; the
            // others keep their status and are picked up by a next mailing.
            stamp(db, dossierId, ids[static_cast<qsizetype>(i)], 2);
            ++sent;
        }
    }
    if (sent == 0) {
        report.prepend(QStringLiteral("Geen enkele rappel kon gemaild worden."));
        return std::nullopt;
    }
    return sent;
}

// Job 9341: prints or mails the reminders flagged for it, stamps those done and archives one PDF,
// either the letters themselves or the report of the mailing.
std::unique_ptr<TResult> renderAll(QSqlDatabase db, int dossierId, const QString &user, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TRappelsAfdrukkenPars *>(&pars);
    if (!p)
        return failure(QStringLiteral("Geen parameters ontvangen."));
    // The mode is at once the status bit to test and set and the choice for stamp(). Selecting on
    // (status & mode) = 0 lets a reminder that was printed (status 1) still be mailed, as 1 & 2 is
    // 0, but not printed again.
    const int mode = p->DoMail ? 2 : 1;
    const QString flag = mode == 2 ? QStringLiteral("domail") : QStringLiteral("doprint");
    QList<std::pair<QString, int>> keys;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT r.klnr, r.rapnr FROM ksbrappels r LEFT JOIN dosadr a ON a.dossierid = "
                                     "r.dossierid AND a.kl = 'K' AND a.klnr = r.klnr WHERE r.dossierid = ? AND r.%1 = 1 AND "
                                     "(r.status & ?) = 0 ORDER BY %2")
                          .arg(flag, p->sort == 4 || p->sort == 1 ? QStringLiteral("r.rappelnr") : QStringLiteral("r.klnr")),
                      {dossierId, mode});
    // The keys are read completely before the work starts, because stamping changes the status
    // this query selects on.
    while (q.next())
        keys.append({q.value(0).toString(), q.value(1).toInt()});
    q.finish();
    if (keys.isEmpty())
        return failure(mode == 2 ? QStringLiteral("Er zijn geen rappels om te mailen.")
                                 : QStringLiteral("Er zijn geen rappels om af te drukken."));
    QByteArray pdf;
    int done = 0;
    if (mode == 2) {
        // The archive gets the mailing report: per customer what was sent, or why not.
        QStringList lines;
        const auto mailed = mailAll(db, dossierId, user, keys, lines);
        // When not a single mail went out the job fails and nothing is archived; if only some
        // failed, the report is archived and names them.
        if (!mailed)
            return failure(lines.value(0), lines.mid(1).join(u'\n'));
        done = *mailed;
        pdf = smallPdf(lines);
    } else {
        QString error;
        // All letters go into one PDF. If it cannot be made the job ends before the loop below, so
        // no reminder is marked as printed without its letter.
        pdf = reminderLettersPdf(db, dossierId, keys, &error);
        if (pdf.isEmpty())
            return failure(QStringLiteral("De rappels konden niet opgemaakt worden."), error);
        for (const auto &[klnr, rapnr] : keys)
            if (const auto id = reminderId(db, dossierId, klnr, rapnr)) {
                stamp(db, dossierId, *id, mode);
                ++done;
            }
    }
    QSqlQuery klant = run(db, QStringLiteral("SELECT klantid FROM dossiers WHERE dossierid = ?"), {dossierId});
    ArchivedReport report;
    report.klantId = klant.next() ? klant.value(0).toInt() : 0;
    klant.finish();
    report.dossierId = dossierId;
    report.stamp = now();
    report.rnr = 9341;
    report.name = mode == 2 ? QStringLiteral("Rappels verzonden") : QStringLiteral("Rappels");
    report.user = user;
    report.rsoort = 1;
    report.module = QStringLiteral("KSB");
    report.fileName = mode == 2 ? QStringLiteral("Rappels verzonden.pdf") : QStringLiteral("Rappels.pdf");
    report.content = pdf;
    storeArchivedReport(db, report);
    auto r = okResult();
    // What was asked for splits into done and not done: of 5 reminders with 3 mailed, xGood is 3
    // and xErr 2.
    r->xGood = done;
    r->xErr = keys.size() - done;
    if (mode == 2)
        r->ExtMss = QStringLiteral("%1 rappel(s) verzonden, %2 niet verzonden.").arg(r->xGood).arg(r->xErr);
    return r;
}

// A job on one reminder names one of the session's dossier.
QString checkReminderJob(Call &c, const TRPars &pars)
{
    // An empty answer means no objection. Only the two kinds of parameters that name a single
    // reminder are examined; other jobs pass through at the last branch.
    QString klnr;
    int rapnr = 0;
    if (const auto *p = dynamic_cast<const TRappelPrintEmail *>(&pars)) {
        klnr = p->klnr;
        rapnr = p->RappelNr;
    } else if (const auto *a = dynamic_cast<const TRappelAanpassenPars *>(&pars)) {
        klnr = a->KLNR;
        rapnr = a->RapNr;
    } else {
        return QString();
    }
    if (!c.session || c.session->dossierId <= 0)
        return QStringLiteral("Er is geen dossier geopend.");
    // Looks in the dossier of the session, so a number that exists only in another dossier is
    // refused here, with the same message the job itself would give.
    return reminderId(c.server.storage().db(), c.session->dossierId, klnr, rapnr) ? QString()
                                                                                   : kNoReminder.arg(rapnr).arg(klnr.trimmed());
}

// The demo's reminders: a run for every customer, then another for the first two customers
// after their reminders were printed, and a third for the first: three customers with an
// unprocessed reminder at the levels 2, 1 and 0, beside the printed ones before them.
void seedDemo(QSqlDatabase db)
{
    // Existing document rows mean the demo was set up earlier, so a restart leaves the reminders
    // as the user changed them.
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM ksbrappeldoc"));
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    // Removes reminders of the demo dossier that have no documents, as the check above found none
    // at all; they would otherwise take up numbers and show a total of 0.
    run(db, QStringLiteral("DELETE FROM ksbrappels WHERE dossierid = 1"));
    // A third customer with an unpaid sale, due at once.
    const QDate year(QDate::currentDate().year(), 1, 1);
    // 45 days ago, but not before 1 January of this year: on 1 June this gives 17 April, on 10
    // February it gives 1 January.
    const QDate day = std::max(year, QDate::currentDate().addDays(-45));
    QSqlQuery next = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = 1 AND "
                                            "bjnr = 1 AND dagb = 'VERK'"));
    next.next();
    BookingDocument sale;
    // The sale takes the next free number of its journal, so that it does not collide with
    // documents booked earlier.
    sale.key = {1, QStringLiteral("V"), QStringLiteral("VERK"), next.value(0).toInt()};
    next.finish();
    // The number padded with zeros to 8 digits: 12 becomes "00000012".
    sale.doc = QStringLiteral("%1").arg(sale.key.volgnr, 8, 10, QLatin1Char('0'));
    sale.klnr = QStringLiteral("000003/000");
    sale.ref = QStringLiteral("Factuur");
    sale.bdatum = sale.fdatum = sale.vdatum = ksb::rtl::dateToDateTime(day);
    // Total, VAT and base must agree: 1000 plus 210 is 1210.
    sale.totaal = 1210;
    sale.btw = 210;
    VatBookingLine line;
    line.brs = QStringLiteral("700000");
    line.oms = QStringLiteral("Verkoop catering feest");
    line.btwc = QStringLiteral("V21");
    line.bbasis = 1000;
    sale.vatLines = {line};
    const QString refused = bookDocument(db, 1, sale);
    if (!refused.isEmpty())
        throw std::runtime_error(("demo reminder sale: " + refused).toStdString());
    auto pars = ksb::datasnap::makeRecord<TRappelPar>();
    pars->ADRSel->Kl = QStringLiteral("K");
    pars->ADRSel->Sel = QStringLiteral("%");
    pars->ADRSel->Soort = -1;
    pars->Datum = ksb::rtl::dateToDateTime(QDate::currentDate());
    pars->AlleenVervallen = true;
    pars->AlleenNegatief = true;
    // Called directly instead of as a job. None of the documents was reminded before, so all
    // reminders made here have level 0.
    runReminders(db, 1, QString(), *pars);
    QStringList customers;
    QSqlQuery q = run(db, QStringLiteral("SELECT klnr FROM ksbrappels WHERE dossierid = 1 ORDER BY klnr LIMIT 2"));
    while (q.next())
        customers << q.value(0).toString();
    q.finish();
    // Round 0 takes both customers and round 1 only the first. The first is thus reminded three
    // times and ends at level 2, the second twice and ends at level 1, and the others stay at 0.
    for (int round = 0; round < 2; ++round)
        for (const QString &klnr : customers.mid(0, 2 - round)) {
            // Without this the next call would replace the reminder instead of adding one, and the
            // level would stay 0. Once the status is 1 the reminder is kept and counted as an
            // earlier one.
            run(db, QStringLiteral("UPDATE ksbrappels SET status = 1, printts = aangemaakt WHERE dossierid = 1 AND "
                                   "klnr = ? AND status = 0"),
                {klnr});
            remindCustomer(db, 1, klnr, *pars, now());
        }
}

} // namespace

// Opens the query to code outside the unnamed namespace, with the columns in the order of
// kDocNames.
QSqlQuery reminderDocumentRows(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr, int sort)
{
    return reminderDocuments(db, dossierId, klnr, rapnr, sort);
}

void installReminders(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The loopback mail server offers STARTTLS with the stand-in's own certificate.
    setMailCaFile(server.options().tlsCertFile);
    // The order matters: the tables and the added columns have to be there before the demo data is
    // written, since remindCustomer fills them. The tables of customers, documents and settings
    // that the queries join must also have been made by then.
    runSchema(db, kSchema, "creating the reminder tables");
    extendReminderTable(db);
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase d) { seedDemo(d); });
    server.addHandler(QStringLiteral("B_Rappels_Select"), selectReminders);
    server.addHandler(QStringLiteral("B_Rappels_SelectDOC"), selectDocumentReminders);
    server.addHandler(QStringLiteral("B_Rappels_Openen"), openReminder);
    server.addHandler(QStringLiteral("B_Rappels_SetRapMethod"), setMethod);
    server.addHandler(QStringLiteral("B_Rappels_SetRapMethodAll"), setMethodAll);
    server.addHandler(QStringLiteral("B_Rappels_Reset"), resetReminder);
    server.addHandler(QStringLiteral("B_Rappels_Verwijderen"), deleteReminder);
    addJobAction(9300, runReminders);
    // The rule asks for a user's level, as changeReminder does for the direct calls, so a job is
    // no way around that level.
    addJobRule({"KSB", 1, 9320}, {LevelUser});
    addJobAction(9320, renderReminder);
    addJobRule({"KSB", 1, 9340}, {LevelUser});
    addJobAction(9340, adjustReminder);
    addJobRule({"KSB", 1, 9341}, {LevelUser});
    addJobAction(9341, renderAll);
    // Has the jobs that name one reminder checked against the open dossier by checkReminderJob.
    addJobCheck(server, checkReminderJob);
}

} // namespace ksb::standin
