/*
 * Keeps login sessions and the brake on wrong secrets, both in the data file so that they outlast
 * a restart. SessionStore writes a new session only to the table; the first find loads it into
 * m_live, marks it used and from then on answers from memory, writing the last use back now and
 * then. Closing marks the row, and batches of purging delete it later. SecretBrake counts failures
 * per account and per peer and refuses further tries for a growing time. Each class guards its
 * state with its own m_mutex.
 */
#include "Sessions.h"

#include "Answers.h"
#include "Storage.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ksb::standin {

namespace {

// Closed and expired rows are looked for at most this often while none are left behind.
constexpr double kPurgeEvery = 60;

bool hasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column},
                           "reading the table's columns");
    return q.next();
}

} // namespace

SessionStore::SessionStore(Storage &storage, SessionTimes times) : m_storage(storage), m_times(times)
{
    // Sessions of a file written before the store told used sessions from unused ones
    // count as used: they keep the expiry they had.
    if (!hasColumn(m_storage.db(), QStringLiteral("sessions"), QStringLiteral("used")))
        runBound(m_storage.db(), QStringLiteral("ALTER TABLE sessions ADD COLUMN used INTEGER NOT NULL DEFAULT 1"), {},
                 "adding the sessions' use mark");
}

double SessionStore::now()
{
    // Seconds since 1970 with milliseconds as the fraction; the times in the tables are in the
    // same unit, so they can be subtracted from it directly.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

Session SessionStore::create(int klantId, const QString &login, bool isAdmin)
{
    Session s;
    // The 24 bytes are filled as six 32-bit words from the system's random source and give a token
    // of 48 hexadecimal characters.
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(raw.data()),
                                         reinterpret_cast<quint32 *>(raw.data() + raw.size()));
    s.token = QString::fromLatin1(raw.toHex().toUpper());
    s.klantId = klantId;
    s.login = login;
    s.isAdmin = isAdmin;
    s.lastUsed = now();
    s.lastStored = s.lastUsed;
    std::lock_guard lock(m_mutex);
    // One batch per login while rows are left behind, so removal keeps up with any stream
    // of logins without ever holding the store long.
    if (m_purgeBehind || s.lastUsed - m_lastPurge > kPurgeEvery)
        purgeBatch(s.lastUsed);
    // The purge above has finished its own transaction before this one starts. The session is not
    // put in m_live here: its first find must go through the table, because that is where the
    // unused limit is checked and the use mark is set.
    m_storage.writeTransaction([&](QSqlDatabase db) {
        // The number is taken inside the write lock, so two logins never share one.
        QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(sessionid), 0) + 1 FROM sessions"), {},
                                  "numbering the session");
        // With rows 1, 2 and 5 the next number is 6, and an empty table gives 1. Once the highest
        // row has been purged its number can be given out again, so the token, not the number,
        // identifies a session for good.
        s.sessionId = next.next() ? next.value(0).toInt() : 1;
        // Ends the read before the insert changes the same table.
        next.finish();
        runBound(db,
                 QStringLiteral("INSERT INTO sessions (token, sessionid, klantid, loginname, dossierid, created, "
                                "lastused, used) VALUES (?, ?, ?, ?, -1, ?, ?, 0)"),
                 {s.token, s.sessionId, klantId, login, s.lastUsed, s.lastUsed}, "storing the session");
    });
    return s;
}

std::optional<Session> SessionStore::find(const QString &token)
{
    if (token.isEmpty())
        return std::nullopt;
    const double t = now();
    std::lock_guard lock(m_mutex);
    auto it = m_live.find(token);
    if (it == m_live.end()) {
        // The inner join means that a session whose user row is gone is not found. The years are
        // joined loosely, so a session without one gets fiscal year 0.
        QSqlQuery q = runBound(m_storage.db(),
                               QStringLiteral("SELECT s.sessionid, s.klantid, s.loginname, s.dossierid, s.lastused, "
                                              "u.isadmin, COALESCE(y.bjnr, 0), s.created, s.used FROM sessions s JOIN "
                                              "users u ON u.klantid = s.klantid AND u.loginname = s.loginname LEFT JOIN "
                                              "session_years y ON y.token = s.token WHERE s.token = ? AND s.closed = 0"),
                               {token}, "reading the session");
        if (!q.next())
            return std::nullopt;
        Session s;
        s.token = token;
        s.sessionId = q.value(0).toInt();
        s.klantId = q.value(1).toInt();
        s.login = q.value(2).toString();
        s.dossierId = q.value(3).toInt();
        s.lastUsed = q.value(4).toDouble();
        // The row holds the last stored use, which can be older than the real one by up to
        // storeEverySeconds.
        s.lastStored = s.lastUsed;
        s.isAdmin = q.value(5).toInt() != 0;
        s.fiscalYear = q.value(6).toInt();
        const double created = q.value(7).toDouble();
        const bool used = q.value(8).toInt() != 0;
        q.finish();
        // This limit runs from the login and applies only until the first find; after that the
        // idle limit below takes over.
        if (!used) {
            // A login never followed by a call is held only briefly.
            if (t - created > m_times.unusedSeconds) {
                runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET closed = 1 WHERE token = ?"), {token},
                         "closing the unused session");
                return std::nullopt;
            }
            runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET used = 1, lastused = ? WHERE token = ?"),
                     {t, token}, "noting the session's first use");
            // Set to the present so that the idle check below does not measure from the login.
            s.lastUsed = s.lastStored = t;
        }
        it = m_live.emplace(token, s).first;
    }
    Session &s = it->second;
    // Holds for sessions from memory and for those just loaded. With idleSeconds at 1800 and a
    // last use at 1000, a call at 2800 still passes and one at 2801 closes the session.
    if (t - s.lastUsed > m_times.idleSeconds) {
        runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET closed = 1 WHERE token = ?"), {token},
                 "closing the expired session");
        // The closed mark is written first: if that write throws, the entry stays and the next
        // find tries again. Without the mark the row would be loaded again.
        m_live.erase(it);
        return std::nullopt;
    }
    // The last use is written through at most once a minute, however often the session is
    // used: the data file must not take a session in steady use for an idle one.
    if (t - s.lastStored > m_times.storeEverySeconds) {
        runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET lastused = ? WHERE token = ?"), {t, token},
                 "noting the session's use");
        s.lastStored = t;
    }
    // Memory is brought up to date on each call, even when the row is not.
    s.lastUsed = t;
    // The caller gets a copy; a change of dossier or year reaches the store only through
    // saveDossier.
    return s;
}

void SessionStore::saveDossier(const Session &s)
{
    std::lock_guard lock(m_mutex);
    int fiscalYear = s.fiscalYear;
    auto it = m_live.find(s.token);
    if (it != m_live.end()) {
        // Another dossier has none of the fiscal years of the one before.
        it->second.fiscalYear = it->second.dossierId == s.dossierId ? s.fiscalYear : 0;
        // Replaced only after the comparison above, which needs the old dossier.
        it->second.dossierId = s.dossierId;
        // The row must get the year as corrected above, not the one the caller passed in.
        fiscalYear = it->second.fiscalYear;
    }
    runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET dossierid = ? WHERE token = ?"), {s.dossierId, s.token},
             "storing the session's dossier");
    runBound(m_storage.db(), QStringLiteral("INSERT OR REPLACE INTO session_years (token, bjnr) VALUES (?, ?)"),
             {s.token, fiscalYear}, "storing the session's fiscal year");
}

bool SessionStore::close(int sessionId, const Session &by)
{
    std::lock_guard lock(m_mutex);
    QString token;
    m_storage.writeTransaction([&](QSqlDatabase db) {
        // A user closes his own sessions; an administrator any session of the customer.
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT token FROM sessions WHERE sessionid = ? AND klantid = ? AND "
                                              "closed = 0 AND (loginname = ? OR ? = 1)"),
                               {sessionId, by.klantId, by.login, by.isAdmin ? 1 : 0}, "finding the session");
        // An unknown number, a session already closed and one this user may not close all end here
        // with the token empty, so the caller gets the same false for each.
        if (!q.next())
            return;
        token = q.value(0).toString();
        q.finish();
        runBound(db, QStringLiteral("UPDATE sessions SET closed = 1 WHERE token = ?"), {token}, "closing the session");
    });
    if (token.isEmpty())
        return false;
    // Memory follows only once the transaction has gone through. Without this step find would go
    // on answering from m_live, where it does not look at the closed mark.
    m_live.erase(token);
    return true;
}

int SessionStore::purge()
{
    int total = 0;
    for (;;) {
        int gone = 0;
        {
            std::lock_guard lock(m_mutex);
            gone = purgeBatch(now());
        }
        total += gone;
        // A short batch means nothing was left at that moment. When the rows fill the last batch
        // exactly, one more empty batch ends the loop.
        if (gone < kPurgeBatch)
            return total;
    }
}

std::size_t SessionStore::liveCount()
{
    std::lock_guard lock(m_mutex);
    return m_live.size();
}

// Both callers hold m_mutex, which guards m_live and the purge marks changed here.
int SessionStore::purgeBatch(double t)
{
    // Set before the work, so a batch that throws is not tried again by each following login,
    // unless m_purgeBehind was already set.
    m_lastPurge = t;
    // The limit for the sweep of m_live at the end. An entry dropped there may still have an open
    // row; a later find loads it, sees it is idle and closes it.
    const double idle = t - m_times.idleSeconds;
    QStringList gone;
    m_storage.writeTransaction([&](QSqlDatabase db) {
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT token FROM sessions WHERE closed <> 0 OR lastused < ? OR (used = 0 "
                                              "AND created < ?) LIMIT ?"),
                               {t - m_times.purgeSeconds, t - m_times.unusedSeconds, kPurgeBatch},
                               "finding expired sessions");
        while (q.next())
            gone << q.value(0).toString();
        // The tokens are gathered first and the read is ended, so the deletes do not run under an
        // open query on the same table.
        q.finish();
        QStringList tables{QStringLiteral("sessions"), QStringLiteral("session_years"),
                           QStringLiteral("session_workdates")};
        // What the login contract keeps beside a session goes with it.
        QSqlQuery replacements = runBound(
            db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'session_replacements'"), {},
            "looking for the replaced sessions");
        if (replacements.next())
            tables << QStringLiteral("session_replacements");
        replacements.finish();
        for (const QString &table : tables) {
            QSqlQuery del(db);
            // A table name cannot be bound, so it is put in the text; it comes only from the list
            // above. The tokens are bound, and one prepared statement serves them all.
            del.prepare(QStringLiteral("DELETE FROM %1 WHERE token = ?").arg(table));
            for (const QString &token : gone) {
                del.bindValue(0, token);
                execOrThrow(del, "removing an expired session");
            }
        }
    });
    for (const QString &token : gone)
        m_live.erase(token);
    // Sessions held in memory that expired unused are let go too; their rows follow later.
    std::erase_if(m_live, [idle](const auto &entry) { return entry.second.lastUsed < idle; });
    // A full batch may have left rows behind, so the next login purges again without waiting for
    // kPurgeEvery.
    m_purgeBehind = gone.size() >= kPurgeBatch;
    return int(gone.size());
}

} // namespace ksb::standin

namespace ksb::standin {

namespace {

QString brakeKey(SecretBrake::Secret kind, char what, const QString &subject)
{
    // For a kind with value 0, 'a' and " Jan " this gives "0/a/jan", so case and outer blanks do
    // not give a subject a fresh count. The letter keeps an account and a peer with the same text
    // apart. The subject is filled in last, so a % sign in it is not taken for a place marker.
    return QStringLiteral("%1/%2/%3").arg(int(kind)).arg(QLatin1Char(what)).arg(subject.trimmed().toLower());
}

} // namespace

SecretBrake::SecretBrake(Storage &storage, Settings settings)
    : m_storage(storage), m_settings(settings), m_clock(&SessionStore::now)
{
    // The table may already exist from an earlier run; its counts and waits then stay in force.
    runBound(m_storage.db(),
             QStringLiteral("CREATE TABLE IF NOT EXISTS secret_brakes (subject TEXT PRIMARY KEY, failures INTEGER NOT "
                            "NULL, until REAL NOT NULL, last REAL NOT NULL)"),
             {}, "creating the brake on secrets");
}

void SecretBrake::setClock(std::function<double()> clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

SecretBrake::Entry SecretBrake::load(const QString &key, double now)
{
    QSqlQuery q = runBound(m_storage.db(),
                           QStringLiteral("SELECT failures, until, last FROM secret_brakes WHERE subject = ?"), {key},
                           "reading the brake");
    // A failure older than forgetAfter counts as none, even while its row still waits to be
    // deleted.
    if (!q.next() || now - q.value(2).toDouble() > m_settings.forgetAfter)
        return {};
    return {q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()};
}

SecretBrake::Verdict SecretBrake::check(Secret kind, const QString &account, const QString &peer,
                                        const std::function<bool()> &isRight)
{
    QStringList keys{brakeKey(kind, 'a', account)};
    if (!peer.isEmpty())
        keys << brakeKey(kind, 'p', peer);
    // Held over the reading, the test and the writing, so two tries at the same moment cannot both
    // start from the same count. It also means isRight runs with the lock held and should be
    // quick.
    std::lock_guard lock(m_mutex);
    const double t = m_clock();
    double wait = 0;
    for (const QString &key : keys) {
        const Entry e = load(key, t);
        // The longest wait among the keys counts: 3 seconds left for the account and 10 for the
        // peer give 10.
        if (e.failures >= m_settings.freeFailures && t < e.until)
            wait = std::max(wait, e.until - t);
    }
    // A braked try does not run isRight and is not counted, so trying during the wait neither
    // lengthens it nor reveals whether the secret was right.
    if (wait > 0)
        return {Outcome::Braked, wait};
    const bool right = isRight();
    for (const QString &key : keys) {
        if (right) {
            // Most rights find nothing to clear: they only read.
            QSqlQuery held = runBound(m_storage.db(), QStringLiteral("SELECT 1 FROM secret_brakes WHERE subject = ?"),
                                      {key}, "reading the brake");
            const bool clear = held.next();
            held.finish();
            if (clear)
                runBound(m_storage.db(), QStringLiteral("DELETE FROM secret_brakes WHERE subject = ?"), {key},
                         "clearing the brake");
            continue;
        }
        // Read afresh for each key, since account and peer have counts of their own.
        Entry e = load(key, t);
        ++e.failures;
        e.last = t;
        if (e.failures >= m_settings.freeFailures) {
            // With freeFailures 5 and baseDelay 2, the fifth failure waits 2 seconds, the sixth 4
            // and the seventh 8, up to maxDelay. The limit of 40 keeps the power of two within
            // bounds however high the count climbs.
            const int doublings = std::min(e.failures - m_settings.freeFailures, 40);
            e.until = t + std::min(m_settings.maxDelay, m_settings.baseDelay * std::exp2(doublings));
        }
        runBound(m_storage.db(),
                 QStringLiteral("INSERT OR REPLACE INTO secret_brakes (subject, failures, until, last) VALUES (?, ?, "
                                "?, ?)"),
                 {key, e.failures, e.until, e.last}, "noting a failed try");
    }
    // Accounts and peers quiet for long are forgotten, a batch at a time.
    if (!right && t - m_lastForget > kPurgeEvery) {
        // Only a failed try gets here, so a right one never pays for this clearing.
        m_lastForget = t;
        runBound(m_storage.db(),
                 QStringLiteral("DELETE FROM secret_brakes WHERE rowid IN (SELECT rowid FROM secret_brakes WHERE last "
                                "< ? LIMIT ?)"),
                 {t - m_settings.forgetAfter, SessionStore::kPurgeBatch}, "forgetting old failed tries");
    }
    return {right ? Outcome::Right : Outcome::Wrong, 0};
}

} // namespace ksb::standin
