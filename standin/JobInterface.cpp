/*
 * Queues background jobs in the table agsm, runs them, and archives the reports they make in
 * rapporten; server handlers and a small HTTP interface for polling both reach these tables.
 * Queuing a job does no work: runPendingJobs does it, called by the job list, the report list and
 * the HTTP count and fetch before they read. Rules, actions and report contents sit in
 * process-wide maps, each behind its own mutex, while job checks are kept per server.
 * registerJobHandlers has to come first for a server, since it creates the tables and clears the
 * checks kept under that server's address.
 */
#include "JobInterface.h"
#include "CodaFiles.h"
#include "Documents.h"
#include "Answers.h"
#include "ReportWriter.h"
#include "Reports.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "DateTime.h"
#include "Marshal.h"
#include "MISC500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>

#include <httplib.h>

#include <map>
#include <optional>
#include <tuple>
#include <mutex>

namespace ksb::standin {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// The values fill the question marks of the statement in order, so a condition and its value have
// to be added together.
QSqlQuery runJobs(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "job storage");
}

// In agsm, status 0 and 1 wait to be run (a reset writes 0, addJob writes 1), 3 is done, 99 is
// refused or a failed report, and 4 and 100 are what the HTTP poller writes to acknowledge a
// finished job. The column method holds the report number RNr. In rapporten, status 1 is archived
// and 0 active. IF NOT EXISTS leaves an existing table as it is, so a column added here does not
// reach a database that already has the table.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS agsm (agsmid INTEGER PRIMARY KEY AUTOINCREMENT, klantid INTEGER NOT NULL, "
    "dossierid INTEGER NOT NULL, gebruiker TEXT NOT NULL, module TEXT NOT NULL DEFAULT 'KSB', soort INTEGER NOT NULL "
    "DEFAULT 0, method INTEGER NOT NULL DEFAULT 0, prioriteit INTEGER NOT NULL DEFAULT 1, status INTEGER NOT NULL "
    "DEFAULT 0, aangemaakt REAL, start REAL, stop REAL, params TEXT, errorlog TEXT NOT NULL DEFAULT '', resultaat TEXT)",
    "CREATE TABLE IF NOT EXISTS rapporten (volgnr INTEGER PRIMARY KEY AUTOINCREMENT, klantid INTEGER NOT NULL, "
    "dossierid INTEGER NOT NULL, ts REAL NOT NULL, rnr INTEGER NOT NULL DEFAULT 0, rtype INTEGER NOT NULL DEFAULT 0, "
    "rnaam TEXT NOT NULL DEFAULT '', gebruiker TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0, rsoort INTEGER NOT "
    "NULL DEFAULT 0, module TEXT NOT NULL DEFAULT 'KSB', fname TEXT NOT NULL DEFAULT '', content BLOB)",
    "CREATE TABLE IF NOT EXISTS rapportmails (volgnr INTEGER NOT NULL, mail TEXT NOT NULL, bestand TEXT NOT NULL)",
};



// Local time, stored as REAL in the tables; getReports relies on the whole part being the day and
// the fraction the time of day.
TDateTime now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}


// Logins match regardless of case and surrounding spaces: "user1 " equals "USER1". The queries on
// gebruiker use COLLATE NOCASE to the same end.
bool sameLogin(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The user filter a request may use: its own login, or for an administrator any user
// (empty: all users). Nothing when a non-administrator names someone else.
std::optional<QString> userFilter(const Session &s, const QString &asked)
{
    // For an administrator an empty result is a valid answer meaning all users, so callers test
    // the optional first and the string after it.
    if (s.isAdmin)
        return asked.trimmed();
    // A user who is no administrator and names nobody gets their own login back, so the empty "all
    // users" value is not handed to them.
    if (asked.trimmed().isEmpty() || sameLogin(asked, s.login))
        return s.login;
    return std::nullopt;
}


// One column of an answer table. Its place in the list, not its name, ties it to a column of the
// query.
struct Column {
    const char *name;
    FieldType type;
    int size;
};

// Copies the rest of the query into a memory table by position: the first selected column fills
// the first field, and so on. The select list and the column list must therefore keep the same
// order and length; swapping two entries in one of them puts values under the wrong name without
// an error.
std::unique_ptr<TFDMemTable> tableFrom(QSqlQuery &q, std::initializer_list<Column> columns)
{
    auto t = std::make_unique<TFDMemTable>();
    for (const Column &c : columns)
        t->AddField(QLatin1String(c.name), c.type, c.size);
    t->Open();
    while (q.next()) {
        t->Append();
        int i = 0;
        for (const Column &c : columns) {
            const QVariant v = q.value(i);
            // A NULL is skipped, so the field stays unset. A job that has not run yet thus shows
            // no start or stop time instead of day zero.
            if (!v.isNull()) {
                // Dates are stored as REAL, so the number has to be handed over as a date and not
                // as a plain variant.
                if (c.type == FieldType::DateTime)
                    t->Fields(i).SetAsDateTime(v.toDouble());
                else
                    t->Fields(i).SetAsVariant(v);
            }
            ++i;
        }
        t->Post();
    }
    return t;
}

// ---- jobs ----

const QString kJobColumns = QStringLiteral(
    "agsmid, dossierid, gebruiker, klantid, module, soort, method, prioriteit, status, aangemaakt, start, stop, "
    "errorlog, params, resultaat");

// Fits queries that select kJobColumns, whose order these fields repeat; a column added to one has
// to be added at the same place in the other. Both getJobItem and the HTTP fetch answer with it.
std::unique_ptr<TFDMemTable> jobTable(QSqlQuery &q)
{
    return tableFrom(q, {{"AGSMID", FieldType::Integer, 0},
                         {"DossierID", FieldType::Integer, 0},
                         {"Gebruiker", FieldType::String, 15},
                         {"KlantIDGebruiker", FieldType::Integer, 0},
                         {"Module", FieldType::String, 10},
                         {"Soort", FieldType::Integer, 0},
                         {"Method", FieldType::Integer, 0},
                         {"Prioriteit", FieldType::Integer, 0},
                         {"Status", FieldType::Integer, 0},
                         {"AangemaaktTS", FieldType::DateTime, 0},
                         {"StartTS", FieldType::DateTime, 0},
                         {"StopTS", FieldType::DateTime, 0},
                         {"Errorlog", FieldType::String, 0},
                         {"Params", FieldType::String, 0},
                         {"Resultaat", FieldType::String, 0}});
}

// The job row of the session's dossier that the session may touch (its own, or any for
// an administrator); false when there is none.
bool jobOfSession(QSqlDatabase db, const Session &s, int agsmid)
{
    // Customer and dossier are part of the condition, so a job number from another dossier gives
    // no row and is answered just like a number that does not exist.
    QSqlQuery q = runJobs(db, QStringLiteral("SELECT gebruiker FROM agsm WHERE agsmid = ? AND klantid = ? AND dossierid = ?"),
                      {agsmid, s.klantId, s.dossierId});
    return q.next() && (s.isAdmin || sameLogin(q.value(0).toString(), s.login));
}

// The job checks of each server.
std::mutex g_checksMutex;
// Keyed by the address of the server, which can be reused after a server is gone;
// registerJobHandlers clears the entry for that reason.
std::map<const StandinServer *, std::vector<JobCheck>> g_checks;

// The job actions by report number (the same for every server: they work on the
// database they are handed).
std::mutex g_actionsMutex;
std::map<int, JobAction> g_actions;

std::mutex g_reportsMutex;
// Makers of a report's file by report number. A number that is absent here is made by makeReport
// when its job runs.
std::map<int, ReportContent> g_reports;

// Returns a copy, empty when the number has none, so the lock is released before the content is
// made. An empty function tests as false, and runPendingJobs chooses on that.
ReportContent reportContent(int rnr)
{
    std::lock_guard lock(g_reportsMutex);
    const auto it = g_reports.find(rnr);
    return it == g_reports.end() ? ReportContent() : it->second;
}

// Like reportContent, a copy or an empty function. The number alone is the key: the module plays
// no part here, it is the rule checked earlier that ties a number to its module.
JobAction jobAction(int rnr)
{
    std::lock_guard lock(g_actionsMutex);
    const auto it = g_actions.find(rnr);
    return it == g_actions.end() ? JobAction() : it->second;
}

// ---- who may queue and run each kind of job ----

// A kind's key: its module in capitals, its soort and its number (kEveryNumber for all).
using KindKey = std::tuple<QString, int, int>;

// Modules compare without case or surrounding spaces, and an empty one counts as "KSB": " dos"
// gives "DOS" and "" gives "KSB". Lookup and registration both go through here, so their keys
// agree.
KindKey keyOf(const QString &module, int soort, int rnr)
{
    const QString m = module.trimmed().toUpper();
    return {m.isEmpty() ? QStringLiteral("KSB") : m, soort, rnr};
}

// The runner's own kinds, and those the windows queue without a family of their own.
// A family registers its kinds with addJobRule beside their addJobAction.
const std::pair<JobKind, JobRule> kOwnJobRules[] = {
    // Reports read the dossier: open to viewers.
    {{"KSB", 0, kEveryNumber}, {LevelViewer}},
    {{"DOS", 0, kEveryNumber}, {LevelViewer}},
    // "Definitief Boeken" of a journal: as a booking asked directly.
    {{"KSB", 1, 0}, {LevelUser, bookingJobRefusal}},
    // Statement files: converting the received ones, analysing the open ones.
    {{"KSB", 1, 1300}, {LevelUser}},
    {{"KSB", 1, 1301}, {LevelUser}},
    // "RAppels Opmaken".
    {{"KSB", 1, 9300}, {LevelUser}},
};

std::mutex g_rulesMutex;
// Filled from kOwnJobRules while the program starts. It has to stay below that table, as objects
// in one source file are initialised in the order they are defined.
std::map<KindKey, JobRule> g_rules = [] {
    std::map<KindKey, JobRule> rules;
    for (const auto &[kind, rule] : kOwnJobRules)
        rules[keyOf(QLatin1String(kind.module), kind.soort, kind.rnr)] = rule;
    return rules;
}();

// The rule of a kind: its own, else the one for every number of its module and soort.
std::optional<JobRule> jobRule(const QString &module, int soort, int rnr)
{
    std::lock_guard lock(g_rulesMutex);
    // The exact number goes first, so a rule for one number overrides the general one. For KSB,
    // soort 0, number 12 without a rule of its own, the second lookup finds the kEveryNumber entry
    // and its viewer level; KSB, soort 1, number 1300 is found at once.
    auto it = g_rules.find(keyOf(module, soort, rnr));
    if (it == g_rules.end())
        it = g_rules.find(keyOf(module, soort, kEveryNumber));
    return it == g_rules.end() ? std::nullopt : std::optional<JobRule>(it->second);
}

// Why the user may not have this job done in the dossier, as it stands now; empty when
// allowed.
QString jobRefusal(QSqlDatabase db, int klantId, const QString &user, int dossierId, const QString &module, int soort,
                   const TRPars &pars)
{
    // Asked twice for a job: by addJob before it is queued and by runPendingJobs just before it
    // runs. A kind without a rule is refused, so a new kind of job needs addJobRule besides
    // addJobAction before it can be queued.
    const std::optional<JobRule> rule = jobRule(module, soort, pars.RNr);
    if (!rule)
        return QStringLiteral("FOUT : Onbekende achtergrondopdracht %1 %2.").arg(module.trimmed()).arg(pars.RNr);
    // The user's level is read afresh from the database. An empty list means the dossier is not
    // open to this user, and that has to be tested before front() is used.
    const auto open = accessibleDossiers(db, klantId, user, QStringLiteral("%"), dossierId);
    if (open.empty() || open.front().level < rule->level)
        return QStringLiteral("U heeft onvoldoende rechten voor deze actie.");
    // The check is optional; a rule with only a level allows the job once the level is reached. An
    // empty string means allowed here, as it does for the whole method.
    return rule->check ? rule->check(db, dossierId, pars) : QString();
}

// Puts a job in the queue after three hurdles: an open dossier, the rule of its kind, and the
// server's own checks. The first refusal is the answer and nothing is stored.
void addJob(Call &c)
{
    if (!needsDossier(c))
        return;
    auto record = c.inRecord(0);
    // The cast gives null for an absent record and for a record of another type, and both get the
    // same refusal.
    auto *pars = dynamic_cast<TRPars *>(record.get());
    if (!pars) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("FOUT : Geen parameters voor de achtergrondopdracht.")));
        return;
    }
    const Session &session = *c.session;
    const QString refusal = jobRefusal(c.server.storage().db(), session.klantId, session.login, session.dossierId,
                                       pars->RModule, pars->MSoort, *pars);
    if (!refusal.isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(refusal));
        return;
    }
    // The checks are copied under the lock and run after it is released, so a slow check does not
    // hold up other requests, and one that registers a check does not lock the mutex twice.
    std::vector<JobCheck> checks;
    {
        std::lock_guard lock(g_checksMutex);
        checks = g_checks[&c.server];
    }
    for (const JobCheck &check : checks) {
        const QString refusal = check(c, *pars);
        if (!refusal.isEmpty()) {
            c.setRecord(c.resultOrdinal(), *failure(refusal));
            return;
        }
    }
    const Session &s = *c.session;
    QSqlDatabase db = c.server.storage().db();
    // The stored module follows keyOf in reading an empty name as "KSB"; the rule is looked up
    // again from this stored value when the job runs.
    const QString module = pars->RModule.trimmed().isEmpty() ? QStringLiteral("KSB") : pars->RModule.trimmed();
    // The job starts at status 1, which runPendingJobs treats as waiting. The whole parameter
    // record is kept as JSON, because runPendingJobs later casts what it reads back to derived
    // types such as TCodaImportPars and needs their fields.
    QSqlQuery q = runJobs(db,
                      QStringLiteral("INSERT INTO agsm (klantid, dossierid, gebruiker, module, soort, method, prioriteit, "
                                     "status, aangemaakt, params) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                      {s.klantId, s.dossierId, s.login, module, pars->MSoort, pars->RNr, pars->MPrioriteit, now(),
                       QString::fromUtf8(ksb::datasnap::toJson(*pars))});
    auto r = okResult();
    // The number of the new job travels back in xGood.
    r->xGood = q.lastInsertId().toInt();
    c.setRecord(c.resultOrdinal(), *r);
}

// Lists the jobs of the session's dossier, newest first. Waiting jobs are run before the query, so
// a job just queued already shows its outcome here.
void getJobs(Call &c)
{
    const Session &s = *c.session;
    auto record = c.inRecord(0);
    auto *sel = dynamic_cast<TAGSMSel *>(record.get());
    if (!sel || s.dossierId <= 0)
        return refuseRead(c, QStringLiteral("Er is geen dossier geopend."));
    // A zero customer or dossier stands for the session's own; another value must equal it. The
    // query below uses the session's values in either case.
    if ((sel->KlantID != 0 && sel->KlantID != s.klantId) || (sel->DossierID != 0 && sel->DossierID != s.dossierId))
        return refuseRead(c, QStringLiteral("FOUT : Geen toegang tot deze achtergrondopdrachten."));
    const auto user = userFilter(s, sel->Gebruiker);
    if (!user)
        return refuseRead(c, QStringLiteral("FOUT : Geen toegang tot de achtergrondopdrachten van een andere gebruiker."));
    QSqlDatabase db = c.server.storage().db();
    runPendingJobs(db);
    QString sql = QStringLiteral("SELECT agsmid, status, module, soort, method, gebruiker, aangemaakt, start, stop "
                                 "FROM agsm WHERE klantid = ? AND dossierid = ?");
    QVariantList values{s.klantId, s.dossierId};
    if (!user->isEmpty()) {
        sql += QStringLiteral(" AND gebruiker = ? COLLATE NOCASE");
        values << *user;
    }
    // The finished states: 3 and 99 as runPendingJobs leaves them, 4 and 100 once they are
    // acknowledged.
    if (sel->SelFin)
        sql += QStringLiteral(" AND status IN (3, 4, 99, 100)");
    sql += QStringLiteral(" ORDER BY agsmid DESC");
    QSqlQuery q = runJobs(db, sql, values);
    answerDataSet(c, QStringLiteral("TBL"), tableFrom(q, {{"agsmid", FieldType::Integer, 0},
                                                         {"status", FieldType::Integer, 0},
                                                         {"module", FieldType::String, 10},
                                                         {"soort", FieldType::Integer, 0},
                                                         {"method", FieldType::Integer, 0},
                                                         {"Gebruiker", FieldType::String, 15},
                                                         {"AangemaaktTS", FieldType::DateTime, 0},
                                                         {"StartTS", FieldType::DateTime, 0},
                                                         {"StopTS", FieldType::DateTime, 0}}));
}

void getJobItem(Call &c)
{
    const Session &s = *c.session;
    QSqlDatabase db = c.server.storage().db();
    // A job that does not exist and a job of someone else both give a null result, without a
    // message.
    if (!jobOfSession(db, s, c.inInt(0))) {
        c.setNull(c.resultOrdinal());
        return;
    }
    QSqlQuery q = runJobs(db, QStringLiteral("SELECT %1 FROM agsm WHERE agsmid = ?").arg(kJobColumns), {c.inInt(0)});
    auto table = jobTable(q);
    auto item = ksb::datasnap::makeRecord<TAchtergrondItem>();
    // Filling the table moves its position along, so it is put on its single row before the item
    // reads the current one.
    table->First();
    item->ReadFromDS(*table);
    c.setRecord(c.resultOrdinal(), *item);
}

void resetJob(Call &c)
{
    const Session &s = *c.session;
    QSqlDatabase db = c.server.storage().db();
    if (!jobOfSession(db, s, c.inInt(0))) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Achtergrondopdracht niet gevonden.")));
        return;
    }
    const int status = c.inInt(1);
    // Status 0 puts the job back in the queue: the traces of the earlier run are wiped, and the
    // next runPendingJobs picks it up. Another status only replaces the number and keeps result,
    // log and times.
    if (status == 0)
        runJobs(db, QStringLiteral("UPDATE agsm SET status = 0, errorlog = '', resultaat = NULL, start = NULL, stop = NULL "
                               "WHERE agsmid = ?"),
            {c.inInt(0)});
    else
        runJobs(db, QStringLiteral("UPDATE agsm SET status = ? WHERE agsmid = ?"), {status, c.inInt(0)});
    c.setRecord(c.resultOrdinal(), *okResult());
}

// ---- report archive ----

struct ReportRow {
    QString gebruiker;
    QString rnaam;
    QString fname;
    QByteArray content;
};

// The report of the session's dossier given by number and user, when the session may
// reach it: its own reports, or any report for an administrator.
std::optional<ReportRow> reportOf(Call &c, int volgnr, const QString &gebruiker)
{
    const Session &s = *c.session;
    // Naming another user is refused before the database is read. The name is also a condition of
    // the query, so an administrator has to give the report's real owner together with its number.
    if (!s.isAdmin && !sameLogin(gebruiker, s.login))
        return std::nullopt;
    QSqlQuery q = runJobs(c.server.storage().db(),
                      QStringLiteral("SELECT gebruiker, rnaam, fname, content FROM rapporten WHERE volgnr = ? AND "
                                     "klantid = ? AND dossierid = ? AND gebruiker = ? COLLATE NOCASE"),
                      {volgnr, s.klantId, s.dossierId, gebruiker.trimmed()});
    if (!q.next())
        return std::nullopt;
    return ReportRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toByteArray()};
}

// Lists the archived reports of the dossier within a range of days, without their content. Waiting
// jobs run first, since a report comes into the archive when its job runs.
void getReports(Call &c)
{
    const Session &s = *c.session;
    if (s.dossierId <= 0)
        return refuseRead(c, QStringLiteral("Er is geen dossier geopend."));
    const auto user = userFilter(s, c.inString(7));
    if (!user)
        return refuseRead(c, QStringLiteral("FOUT : Geen toegang tot de rapporten van een andere gebruiker."));
    QSqlDatabase db = c.server.storage().db();
    runPendingJobs(db);

    QString sql = QStringLiteral("SELECT volgnr, ts, rnr, rtype, rnaam, gebruiker, status, rsoort, module, fname "
                                 "FROM rapporten WHERE klantid = ? AND dossierid = ? AND ts >= ? AND ts < ?");
    // Both days count in full whatever time they carry: from 45000.6 to 45001.2 becomes ts >=
    // 45000 and ts < 45002.
    QVariantList values{s.klantId, s.dossierId, std::floor(c.inDouble(0)), std::floor(c.inDouble(1)) + 1};
    // Adds a condition and its value in one go, which keeps the question marks and the values in
    // step. The value is built by the caller even when the condition is left out.
    auto whenSet = [&](bool set, const char *condition, const QVariant &value) {
        if (set) {
            sql += QLatin1String(condition);
            values << value;
        }
    };
    // For number, type and soort a negative value means no filter; 0 is a value to look for.
    whenSet(c.inInt(2) >= 0, " AND rnr = ?", c.inInt(2));
    whenSet(c.inInt(3) >= 0, " AND rtype = ?", c.inInt(3));
    whenSet(c.inInt(4) >= 0, " AND rsoort = ?", c.inInt(4));
    whenSet(!c.inString(5).trimmed().isEmpty(), " AND module = ? COLLATE NOCASE", c.inString(5).trimmed());
    // The pattern goes to LIKE as given: without a percent sign from the client only the full name
    // matches, apart from case.
    whenSet(!c.inString(6).trimmed().isEmpty(), " AND rnaam LIKE ?", c.inString(6).trimmed());
    whenSet(!user->isEmpty(), " AND gebruiker = ? COLLATE NOCASE", *user);
    whenSet(!c.inString(8).trimmed().isEmpty(), " AND fname = ?", c.inString(8).trimmed());
    switch (c.inInt(9)) {
    case 1:
        sql += QStringLiteral(" ORDER BY rnaam, ts DESC");
        break;
    case 2:
        sql += QStringLiteral(" ORDER BY gebruiker, ts DESC");
        break;
    default:
        sql += QStringLiteral(" ORDER BY ts DESC, volgnr DESC");
    }
    // A page is given by its first and last row, counted from 1: rows 11 to 20 become LIMIT 10
    // OFFSET 10. When the first is 0 or less, or the last lies before the first, the whole list is
    // returned.
    const int from = c.inInt(10);
    const int to = c.inInt(11);
    if (from > 0 && to >= from) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        values << (to - from + 1) << (from - 1);
    }
    QSqlQuery q = runJobs(db, sql, values);
    answerDataSet(c, QStringLiteral("RAPPORT"), tableFrom(q, {{"VOLGNR", FieldType::Integer, 0},
                                                             {"TS", FieldType::DateTime, 0},
                                                             {"RNR", FieldType::Integer, 0},
                                                             {"RTYPE", FieldType::Integer, 0},
                                                             {"RNAAM", FieldType::String, 80},
                                                             {"GEBRUIKER", FieldType::String, 15},
                                                             {"STATUS", FieldType::Integer, 0},
                                                             {"RSOORT", FieldType::Integer, 0},
                                                             {"MODULE", FieldType::String, 3},
                                                             {"FNAME", FieldType::String, 255}}));
}

const QString kNoReport = QStringLiteral("Rapport niet gevonden.");

// Sends the stored file with its size. On failure size and stream are still set, to 0 and null, so
// the output parameters have a value on both paths.
void getReportFile(Call &c)
{
    const auto row = needsDossier(c) ? reportOf(c, c.inInt(0), c.inString(1)) : std::nullopt;
    if (!row) {
        c.setInt(c.ordinalOf("pSize"), 0);
        c.setNull(c.ordinalOf("pFileStream"));
        // Without an open dossier the result is left as needsDossier left it; the "not found"
        // answer is for an open dossier whose report is missing or belongs to another user.
        if (c.session->dossierId > 0)
            c.setRecord(c.resultOrdinal(), *failure(kNoReport));
        return;
    }
    c.setInt(c.ordinalOf("pSize"), row->content.size());
    c.setBytes(c.ordinalOf("pFileStream"), row->content);
    c.setRecord(c.resultOrdinal(), *okResult());
}

// Changes the session's report named by the call (number and user) with `sql` on its
// number. It is looked up and changed under the write lock: a report deleted meanwhile is
// answered as missing, neither archived nor deleted twice.
void changeReport(Call &c, const QString &sql)
{
    // Owning the report is not enough to change it: the user also needs LevelUser in the dossier,
    // so a viewer can read a report but not archive or delete it.
    if (!needsLevel(c, LevelUser))
        return;
    // Stays false when the lookup inside the transaction finds nothing; the answer is given after
    // the transaction, when the change is done.
    bool found = false;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        if (!reportOf(c, c.inInt(0), c.inString(1)))
            return;
        runJobs(tx, sql, {c.inInt(0)});
        found = true;
    });
    c.setRecord(c.resultOrdinal(), found ? *okResult() : *failure(kNoReport));
}

void archiveReport(Call &c)
{
    // Archiving toggles: an archived report goes back to the active list.
    changeReport(c, QStringLiteral("UPDATE rapporten SET status = CASE status WHEN 1 THEN 0 ELSE 1 END WHERE volgnr = ?"));
}

void deleteReport(Call &c)
{
    changeReport(c, QStringLiteral("DELETE FROM rapporten WHERE volgnr = ?"));
}

// The e-mail address the session user keeps in their mail settings; empty when none.
QString mailAddressOf(QSqlDatabase db, const Session &s)
{
    // Reads user_mail, which is not one of the tables kSchema creates, so it has to exist before a
    // report can be mailed.
    QSqlQuery q = runJobs(db, QStringLiteral("SELECT address FROM user_mail WHERE klantid = ? AND loginname = ? COLLATE NOCASE"),
                      {s.klantId, s.login});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The stand-in sends no mail: it keeps what it was asked to send, for tests to read. The
// mail goes out in the session user's name, whatever sender the client filled in.
void mailReport(Call &c)
{
    if (!needsDossier(c))
        return;
    auto record = c.inRecord(2);
    auto *mail = dynamic_cast<TEmail *>(record.get());
    // An absent or wrongly typed mail record gets the same answer as a missing report.
    if (!reportOf(c, c.inInt(0), c.inString(1)) || !mail) {
        c.setRecord(c.resultOrdinal(), *failure(kNoReport));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    // The sender is replaced before the mail is turned into JSON, so the stored mail carries the
    // address from the user's settings. Without such an address nothing is stored.
    mail->Van = mailAddressOf(db, *c.session);
    if (mail->Van.isEmpty()) {
        c.setRecord(c.resultOrdinal(),
                    *failure(QStringLiteral("FOUT : Er is geen e-mailadres ingesteld voor gebruiker %1. Vul het in bij "
                                            "de e-mail instellingen.")
                                 .arg(c.session->login)));
        return;
    }
    runJobs(db, QStringLiteral("INSERT INTO rapportmails (volgnr, mail, bestand) VALUES (?, ?, ?)"),
        {c.inInt(0), QString::fromUtf8(ksb::datasnap::toJson(*mail)), c.inString(3)});
    c.setRecord(c.resultOrdinal(), *okResult());
}

} // namespace

QByteArray smallPdf(const QString &text)
{
    // One line of text per line of the page, from the top down.
    return smallPdf(text.split(u'\n'));
}

// Builds a PDF of one page by hand: a text stream, five numbered objects, a table of their byte
// positions and a trailer. That table counts bytes, so text added before it must be in the buffer
// before a later position is noted.
QByteArray smallPdf(const QStringList &lines)
{
    // Text starts 72 points from the left and 760 from the bottom of an 842 point high page. The
    // leading of 18 is what T* moves down after a line, so baselines lie at 760, 742, 724 and on.
    QByteArray stream = "BT /F1 14 Tf 72 760 Td 18 TL";
    for (const QString &text : lines) {
        // Parentheses and the backslash delimit and escape strings in PDF, so they are dropped
        // together with characters outside printable ASCII: "Total (net)" is printed as "Total
        // net". Without this a single parenthesis could end the string early and spoil the page.
        QString safe;
        for (QChar ch : text)
            if (ch.unicode() >= 32 && ch.unicode() < 127 && ch != u'(' && ch != u')' && ch != u'\\')
                safe += ch;
        stream += " (" + safe.toLatin1() + ") Tj T*";
    }
    stream += " ET";
    // An object's number is its place in this list plus one, and references such as "4 0 R" use
    // that number, so entries cannot be moved or inserted without renumbering them. The fourth
    // states the stream's length, which is why the stream is finished first.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Noted before the object is added, so it is the position of its first byte. The header
        // line takes 9 bytes, so the first object is at 9.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    // The count includes entry 0, the head of the free list that the format requires, so five
    // objects give "0 6" here and a /Size of 6 in the trailer.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A table entry must be exactly 20 bytes, the space before the line end included, because
    // readers compute where an entry lies. Position 9 becomes "0000000009 00000 n " plus the line
    // end.
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A second action for the same number replaces the first. Numbers are shared by all servers and
// modules, so two families must not use the same one.
void addJobAction(int rnr, JobAction action)
{
    std::lock_guard lock(g_actionsMutex);
    g_actions[rnr] = std::move(action);
}

void addReportContent(int rnr, ReportContent content)
{
    std::lock_guard lock(g_reportsMutex);
    g_reports[rnr] = std::move(content);
}

// Replaces an existing rule of the same kind, also one from kOwnJobRules. With kEveryNumber as
// number it serves the numbers of that module and soort that have no rule of their own.
void addJobRule(const JobKind &kind, JobRule rule)
{
    std::lock_guard lock(g_rulesMutex);
    g_rules[keyOf(QLatin1String(kind.module), kind.soort, kind.rnr)] = std::move(rule);
}

// Checks add up, unlike rules and actions, and addJob asks them in the order they were added. Call
// this after registerJobHandlers for the server, which empties the list.
void addJobCheck(StandinServer &server, JobCheck check)
{
    std::lock_guard lock(g_checksMutex);
    g_checks[&server].push_back(std::move(check));
}

// A new report enters as active, status 0. The caller decides about the transaction:
// runPendingJobs calls it inside the one that also closes the job.
void storeArchivedReport(QSqlDatabase db, const ArchivedReport &r)
{
    runJobs(db,
            QStringLiteral("INSERT INTO rapporten (klantid, dossierid, ts, rnr, rtype, rnaam, gebruiker, status, rsoort, "
                           "module, fname, content) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
            {r.klantId, r.dossierId, r.stamp, r.rnr, r.rtype, r.name, r.user, r.rsoort, r.module, r.fileName, r.content});
}

// Runs the waiting jobs in order of their number, each in a transaction of its own, and returns
// how many it closed, refused ones included. It begins its own transactions, so it cannot be
// called on a connection that already has one open: SQLite does not nest BEGIN.
int runPendingJobs(QSqlDatabase db)
{
    struct Pending {
        int agsmid;
        QVariant klantid, dossierid, gebruiker;
        QString module;
        int soort;
        QString params;
    };
    // The waiting jobs are read to the end before anything is written.
    std::vector<Pending> pending;
    {
        QSqlQuery q = runJobs(db, QStringLiteral("SELECT agsmid, klantid, dossierid, gebruiker, module, soort, params "
                                                 "FROM agsm WHERE status IN (0, 1) ORDER BY agsmid"),
                              {});
        while (q.next())
            pending.push_back({q.value(0).toInt(), q.value(1), q.value(2), q.value(3), q.value(4).toString(),
                               q.value(5).toInt(), q.value(6).toString()});
    }
    int done = 0;
    for (const Pending &job : pending) {
        // Stays null when the stored parameters cannot be read. The job is then refused below and
        // closed, so it does not come back at the next call.
        std::unique_ptr<TRPars> pars;
        try {
            pars = ksb::datasnap::fromJson<TRPars>(job.params.toUtf8());
        } catch (const std::exception &) {
        }
        auto result = okResult();
        // Taken once, before the work, and used for both start and stop and as the date of the
        // report.
        const TDateTime stamp = now();
        const int dossier = job.dossierid.toInt();
        // Takes the write lock at once, so between the check that the job still waits and the
        // update that closes it no other connection can close it too. A plain BEGIN would take
        // that lock only at the first write.
        runJobs(db, QStringLiteral("BEGIN IMMEDIATE"), {});
        try {
            // Another caller may have completed it meanwhile.
            QSqlQuery still = runJobs(db, QStringLiteral("SELECT 1 FROM agsm WHERE agsmid = ? AND status IN (0, 1)"),
                                      {job.agsmid});
            const bool waiting = still.next();
            // Ends the select, so no read stays open in the transaction while the job writes and
            // commits.
            still.finish();
            // The user's rights may have changed since the job was queued: it runs only as
            // far as they allow now.
            const QString refusal = !waiting ? QString()
                                    : !pars  ? QStringLiteral("FOUT : De parameters van de opdracht zijn onleesbaar.")
                                             : jobRefusal(db, job.klantid.toInt(), job.gebruiker.toString(), dossier,
                                                          job.module, job.soort, *pars);
            const bool ksbJob = job.soort == 1 && job.module.compare(QLatin1String("KSB"), Qt::CaseInsensitive) == 0;
            // The -1 only stands in when the parameters are unreadable; such a job is refused, or
            // is no longer waiting, before a branch could use the number.
            const int rnr = pars ? pars->RNr : -1;
            if (!refusal.isEmpty()) {
                // A refused job is closed as 99 with the reason in both log and result, so the
                // poller picks it up like another finished job. The transaction is committed here
                // because continue skips the commit at the end.
                runJobs(db,
                        QStringLiteral("UPDATE agsm SET status = 99, start = ?, stop = ?, errorlog = ?, resultaat = ? "
                                       "WHERE agsmid = ?"),
                        {stamp, stamp, refusal, QString::fromUtf8(ksb::datasnap::toJson(*failure(refusal))),
                         job.agsmid});
                ++done;
                runJobs(db, QStringLiteral("COMMIT"), {});
                continue;
            }
            if (auto *booking = dynamic_cast<TDefBoekenPars *>(pars.get());
                waiting && ksbJob && rnr == 0 && booking && booking->DOCSel) {
                // Book all: the job's outcome is what was booked and what was left.
                result = bookDocuments(db, dossier, *booking->DOCSel);
            } else if (waiting && ksbJob && rnr == 1300 && dynamic_cast<TCodaImportPars *>(pars.get())) {
                // The return value of the file check goes back to the client in xGood, and the
                // analysis of open files does the same.
                result->xGood = checkReceivedCodaFiles(db, dossier);
            } else if (waiting && ksbJob && rnr == 1301 && dynamic_cast<TCodaAnalysePars *>(pars.get())) {
                result->xGood = analyseOpenCodaFiles(db, dossier);
            } else if (const JobAction action = waiting && job.soort == 1 ? jobAction(rnr) : JobAction(); action) {
                // The savepoint lets the work of a failed action be undone while the surrounding
                // transaction lives on, so that the job can still be closed with the failure as
                // its result.
                runJobs(db, QStringLiteral("SAVEPOINT job_action"), {});
                try {
                    result = action(db, dossier, job.gebruiker.toString(), *pars);
                } catch (const std::exception &e) {
                    // An exception from an action becomes a failed result, which is then treated
                    // like a failure the action returned itself: its changes are rolled back.
                    result = failure(QStringLiteral("FOUT : De opdracht kon niet worden uitgevoerd."),
                                     QString::fromUtf8(e.what()));
                }
                // A failed action leaves nothing half done.
                runJobs(db, result->IsSuccess ? QStringLiteral("RELEASE job_action")
                                              : QStringLiteral("ROLLBACK TO job_action"),
                        {});
                // ROLLBACK TO undoes the changes but keeps the savepoint open in SQLite, so it
                // still has to be released.
                if (!result->IsSuccess)
                    runJobs(db, QStringLiteral("RELEASE job_action"), {});
            } else if (waiting && job.soort == 0) {
                // A report without a name gets one from its number, such as "Rapport 12".
                const QString name = pars->RNaam.trimmed().isEmpty() ? QStringLiteral("Rapport %1").arg(rnr)
                                                                     : pars->RNaam.trimmed();
                const ReportContent content = reportContent(rnr);
                // A bookkeeping report of the table asked as XML ("Resultaat : " XML) is written
                // as XML; in the other modules the type is the report's own layout number, and
                // a report with content of its own makes its own file.
                const bool xml = !content && pars->RType == 1
                                 && job.module.compare(QLatin1String("KSB"), Qt::CaseInsensitive) == 0;
                const ReportOutputScope output(xml ? ReportOutput::Xml : ReportOutput::Pdf);
                // The job number keeps names apart between jobs: job 7 of user1 gives
                // "Rapporten/user1_7.pdf". A job that is reset and run again uses the same name in
                // a new row of the archive.
                const QString fname = QStringLiteral("Rapporten/%1_%2.%3")
                                          .arg(job.gebruiker.toString())
                                          .arg(job.agsmid)
                                          .arg(xml ? QStringLiteral("xml") : QStringLiteral("pdf"));
                // A report that cannot be made fails with its reason and leaves no file.
                try {
                    // The content is an argument, so it is made before the insert starts; when
                    // that throws ReportFailure no row has been written.
                    storeArchivedReport(db, {job.klantid.toInt(), job.dossierid.toInt(), stamp, rnr, name,
                                             job.gebruiker.toString(), pars->RSoort, job.module, fname,
                                             content ? content(db, dossier, job.gebruiker.toString(), *pars)
                                                     : makeReport(db, dossier, job.gebruiker.toString(), *pars),
                                             xml ? 1 : 0});
                } catch (const ReportFailure &e) {
                    result = failure(e.text());
                }
            }
            if (waiting) {
                // Only a report job ends as 99 after it has run. A job of soort 1 that failed in
                // its action ends as 3, and the failure is read from resultaat.
                const bool failed = job.soort == 0 && !result->IsSuccess;
                // A null string is bound as NULL, which the errorlog column does not accept;
                // COALESCE turns it into an empty text.
                runJobs(db, QStringLiteral("UPDATE agsm SET status = ?, start = ?, stop = ?, errorlog = COALESCE(?, ''), "
                                           "resultaat = ? WHERE agsmid = ?"),
                        {failed ? 99 : 3, stamp, stamp, failed ? result->ExtMss : QString(),
                         QString::fromUtf8(ksb::datasnap::toJson(*result)), job.agsmid});
                ++done;
            }
            // Also reached when the job was no longer waiting; then nothing was written and the
            // commit just releases the lock.
            runJobs(db, QStringLiteral("COMMIT"), {});
        } catch (...) {
            // Other errors undo the current job and go on to the caller. That job stays waiting,
            // while the ones committed before it keep their outcome. QSqlQuery::exec reports
            // trouble by its return value, so a rollback that fails does not replace the original
            // exception.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }
    return done;
}

void registerJobHandlers(StandinServer &server)
{
    {
        // A new server at the address of an earlier one starts without its checks.
        std::lock_guard lock(g_checksMutex);
        // This also means that addJobCheck has to follow this call, or the checks just added are
        // lost.
        g_checks.erase(&server);
    }
    QSqlDatabase db = server.storage().db();
    for (const char *sql : kSchema)
        runJobs(db, QLatin1String(sql), {});
    server.addHandler(QStringLiteral("S_BS_Add"), addJob);
    server.addHandler(QStringLiteral("S_BS_Get"), getJobs);
    server.addHandler(QStringLiteral("S_BS_Get_Item"), getJobItem);
    server.addHandler(QStringLiteral("S_BS_Reset"), resetJob);
    server.addHandler(QStringLiteral("D_Rapporten_Get"), getReports);
    server.addHandler(QStringLiteral("D_GetRapportFile"), getReportFile);
    server.addHandler(QStringLiteral("D_Rapporten_Archiveer"), archiveReport);
    server.addHandler(QStringLiteral("D_Rapporten_Delete"), deleteReport);
    server.addHandler(QStringLiteral("D_Rapporten_Mail"), mailReport);
}

// ---- the HTTP job interface ----

JobHttpServer::JobHttpServer(StandinServer &server, JobHttpOptions options)
    : m_server(server), m_options(std::move(options))
{
}

JobHttpServer::~JobHttpServer()
{
    // The routes set up in start() hold a pointer to this object, so the listener is stopped
    // before the members go.
    stop();
}

namespace {

struct HttpAnswer {
    int status;
    QByteArray body;
    const char *type = "application/json";
};

HttpAnswer refused(int status, const char *text)
{
    // The text is put into the JSON as it is, so it must not contain quotes or backslashes; the
    // callers pass fixed messages.
    return {status, QByteArray("{\"error\":\"") + text + "\"}"};
}

QString param(const httplib::Request &req, const char *key)
{
    return QString::fromStdString(req.get_param_value(key));
}

// The session of "Pragma: dssession=<token>" with a dossier open.
std::optional<Session> sessionOf(StandinServer &server, const httplib::Request &req)
{
    // "dssession=" is 10 characters, hence mid(10), and the token ends at the first comma:
    // "dssession=12.34,x=1" gives "12.34". A header without that prefix is looked up whole.
    QString token = QString::fromStdString(req.get_header_value("Pragma")).trimmed();
    if (token.startsWith(QLatin1String("dssession="), Qt::CaseInsensitive))
        token = token.mid(10).section(u',', 0, 0).trimmed();
    std::optional<Session> s = server.findSession(token);
    if (!s || s->dossierId <= 0)
        return std::nullopt;
    return s;
}

// The session of the request, when the query's identity values match it.
std::optional<Session> identify(StandinServer &server, const httplib::Request &req, bool withCustomer)
{
    std::optional<Session> s = sessionOf(server, req);
    if (!s)
        return std::nullopt;
    // toInt gives 0 for a missing or malformed number, so the flag is tested as well; otherwise
    // such a value would count as 0. The comparison on the left of || runs first and sets the flag
    // that the right side reads.
    bool ok = true;
    if (param(req, "dossierid").toInt(&ok) != s->dossierId || !ok)
        return std::nullopt;
    if (!sameLogin(param(req, "Username"), s->login))
        return std::nullopt;
    // Only the count call asks for the customer number. The fetch leaves it out, and its query
    // takes the customer from the session anyway.
    if (withCustomer && (param(req, "Clid").toInt(&ok) != s->klantId || !ok))
        return std::nullopt;
    return s;
}

HttpAnswer answerJobs(StandinServer &server, const JobHttpOptions &options, const QString &method,
                      const httplib::Request &req)
{
    // An empty access key in the options switches this check off. It comes before the method is
    // looked at, so a wrong key gets 401 even for an unknown method.
    if (!options.accessKey.isEmpty()) {
        // A wrong key is a failed try for the user it names and for the caller's address.
        const auto verdict = server.secretBrake().check(SecretBrake::Secret::AccessKey, param(req, "Username"),
                                                        QString::fromStdString(req.remote_addr),
                                                        [&] { return param(req, "key") == options.accessKey; });
        if (verdict.outcome != SecretBrake::Outcome::Right)
            return refused(401, "Unknown access key.");
    }
    QSqlDatabase db = server.storage().db();
    if (method == QLatin1String("SYS_AGS_Count")) {
        // A query that names another user, dossier or customer than the session gets 403 before
        // jobs are run.
        const std::optional<Session> s = identify(server, req, true);
        if (!s)
            return refused(403, "Session and query do not match.");
        runPendingJobs(db);
        // The count tells the poller whether to fetch, and the fetch hands out every finished
        // job of the user in the dossier: the count counts those same jobs. The "module" the
        // poller names is the program that asks ("KSB"), whose windows also queue reports of
        // other modules (the dossier check, the address lists of module "DOS").
        QSqlQuery q = runJobs(db,
                              QStringLiteral("SELECT COUNT(*) FROM agsm WHERE klantid = ? AND dossierid = ? AND "
                                             "gebruiker = ? COLLATE NOCASE AND status IN (3, 99)"),
                              {s->klantId, s->dossierId, s->login});
        const int count = q.next() ? q.value(0).toInt() : 0;
        // The count is written as a JSON string, not as a number: two finished jobs give
        // {"AGSCount":"2"}.
        return {200, "{\"AGSCount\":\"" + QByteArray::number(count) + "\"}"};
    }
    if (method == QLatin1String("SYS_AGS_Get")) {
        // Reading does not mark the jobs: the same ones come back at each fetch until
        // SYS_AGS_Reset gives them status 4 or 100.
        const std::optional<Session> s = identify(server, req, false);
        if (!s)
            return refused(403, "Session and query do not match.");
        runPendingJobs(db);
        QSqlQuery q = runJobs(db,
                          QStringLiteral("SELECT %1 FROM agsm WHERE klantid = ? AND dossierid = ? AND gebruiker = ? "
                                         "COLLATE NOCASE AND status IN (3, 99) ORDER BY agsmid")
                              .arg(kJobColumns),
                          {s->klantId, s->dossierId, s->login});
        return {200, jobTable(q)->SaveToBytes(ksb::memtable::TFDStorageFormat::sfJSON)};
    }
    if (method == QLatin1String("SYS_AGS_Reset")) {
        const std::optional<Session> s = sessionOf(server, req);
        bool ok = false;
        const int agsmid = param(req, "Agsmid").toInt(&ok);
        const QString status = param(req, "status");
        // The poller can write just these two statuses, so unlike resetJob it cannot put a job
        // back in the queue.
        if (!ok || (status != QLatin1String("4") && status != QLatin1String("100")))
            return refused(400, "Bad job id or status.");
        // Only a finished job of this user and dossier is acknowledged.
        if (!s)
            return refused(403, "No session.");
        QSqlQuery q = runJobs(db,
                          QStringLiteral("UPDATE agsm SET status = ? WHERE agsmid = ? AND klantid = ? AND dossierid = ? "
                                         "AND gebruiker = ? COLLATE NOCASE AND status IN (3, 4, 99, 100)"),
                          {status.toInt(), agsmid, s->klantId, s->dossierId, s->login});
        // No row is changed for a job that still waits, is unknown or belongs to someone else, and
        // all of these give 404. Repeating an acknowledgement succeeds, as 4 and 100 are among the
        // accepted old statuses and SQLite counts a row that gets the value it already had.
        if (q.numRowsAffected() != 1)
            return refused(404, "No such finished job.");
        return {200, "{\"result\":\"OK\"}"};
    }
    return refused(404, "Unknown method.");
}

// The resources that take a file, by name.
std::mutex g_uploadsMutex;
// The map is built at the first call, so an upload can be registered from another file's static
// initialisation, whatever the order. Callers hold g_uploadsMutex while they use the reference.
std::map<QString, JobHttpUpload> &uploads()
{
    static std::map<QString, JobHttpUpload> all;
    return all;
}

std::optional<JobHttpUpload> uploadOf(const std::string &path)
{
    // Only the last part of the path counts: "/a/b/Scan" looks for "Scan", with case respected.
    // The entry is returned as a copy, so the lock is free again while the upload is handled.
    const QString resource = QString::fromStdString(path).section(u'/', -1);
    std::lock_guard lock(g_uploadsMutex);
    const auto it = uploads().find(resource);
    return it == uploads().end() ? std::nullopt : std::optional<JobHttpUpload>(it->second);
}

} // namespace

void addJobHttpUpload(const QString &resource, JobHttpUpload upload)
{
    std::lock_guard lock(g_uploadsMutex);
    // Registering the same resource again replaces its handler.
    uploads()[resource] = std::move(upload);
}

void JobHttpServer::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.port;
    // Its requests carry their values in the query (the open 64 KB); a file sent to the
    // upload interface may be a scan, once its query shows the right key.
    listen.maxBody = kJobUploadMaxBody;
    // The body limit above serves uploads, and this test picks the requests it is meant for: a
    // POST to a registered resource whose own admits accepts the query. The order matters, since
    // upload may be empty and is only followed after it has been tested.
    listen.trusted = [this](const httplib::Request &req) {
        const auto upload = uploadOf(req.path);
        return req.method == "POST" && upload && upload->admits(m_server, req);
    };
    m_listener.start(listen, [this](httplib::Server &http) {
        // Takes a POST to a path that ends in letters and digits; the name is then looked up in
        // the registered uploads, and the 404 set beforehand stays when it is not found.
        http.Post(R"re(.*/[A-Za-z0-9]+)re", [this](const httplib::Request &req, httplib::Response &res) {
            std::pair<int, QByteArray> a{404, "{\"error\":\"Unknown method.\"}"};
            try {
                if (const auto upload = uploadOf(req.path))
                    a = upload->answer(m_server, req);
            } catch (const std::exception &) {
                a = {500, "{\"error\":\"Internal error of the stand-in.\"}"};
            }
            res.status = a.first;
            res.set_content(a.second.constData(), static_cast<size_t>(a.second.size()), "application/json");
        });
        http.Get(R"re(.*/(SYS_AGS_[A-Za-z]+))re", [this](const httplib::Request &req, httplib::Response &res) {
            // This answer stands when answerJobs throws, because the assignment is then never
            // made; the empty catch relies on it.
            HttpAnswer a{500, "{\"error\":\"Internal error of the stand-in.\"}"};
            try {
                // matches[1] is the part of the path in the inner parentheses of the route, the
                // method name without what comes before it.
                a = answerJobs(m_server, m_options, QString::fromStdString(req.matches[1].str()), req);
            } catch (const std::exception &) {
            }
            res.status = a.status;
            res.set_content(a.body.constData(), static_cast<size_t>(a.body.size()), a.type);
        });
    });
    // The login hands out the port this interface really listens on.
    m_server.setJobPort(m_listener.port());
}

void JobHttpServer::stop()
{
    m_listener.stop();
}

} // namespace ksb::standin
