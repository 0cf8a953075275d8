#include "Sessions.h"

#include "Answers.h"
#include "Storage.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <stdexcept>

namespace ksb::standin {

namespace {

// Closed and long-unused rows are looked for at most this often.
constexpr double kPurgeEvery = 60;

} // namespace

SessionStore::SessionStore(Storage &storage, int idleSeconds, int purgeSeconds, double storeEverySeconds)
    : m_storage(storage), m_idleSeconds(idleSeconds), m_purgeSeconds(purgeSeconds),
      m_storeEverySeconds(storeEverySeconds)
{
}

double SessionStore::now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

Session SessionStore::create(int klantId, const QString &login, bool isAdmin)
{
    Session s;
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
    if (s.lastUsed - m_lastPurge > kPurgeEvery)
        purgeNow(s.lastUsed);
    m_storage.writeTransaction([&](QSqlDatabase db) {
        // The number is taken inside the write lock, so two logins never share one.
        QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(sessionid), 0) + 1 FROM sessions"), {},
                                  "numbering the session");
        s.sessionId = next.next() ? next.value(0).toInt() : 1;
        next.finish();
        runBound(db,
                 QStringLiteral("INSERT INTO sessions (token, sessionid, klantid, loginname, dossierid, created, "
                                "lastused) VALUES (?, ?, ?, ?, -1, ?, ?)"),
                 {s.token, s.sessionId, klantId, login, s.lastUsed, s.lastUsed}, "storing the session");
    });
    m_live[s.token] = s;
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
        QSqlQuery q = runBound(m_storage.db(),
                               QStringLiteral("SELECT s.sessionid, s.klantid, s.loginname, s.dossierid, s.lastused, "
                                              "u.isadmin, COALESCE(y.bjnr, 0) FROM sessions s JOIN users u ON "
                                              "u.klantid = s.klantid AND u.loginname = s.loginname LEFT JOIN "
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
        s.lastStored = s.lastUsed;
        s.isAdmin = q.value(5).toInt() != 0;
        s.fiscalYear = q.value(6).toInt();
        it = m_live.emplace(token, s).first;
    }
    Session &s = it->second;
    if (t - s.lastUsed > m_idleSeconds) {
        runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET closed = 1 WHERE token = ?"), {token},
                 "closing the expired session");
        m_live.erase(it);
        return std::nullopt;
    }
    // The last use is written through at most once a minute, however often the session is
    // used: the data file must not take a session in steady use for an idle one.
    if (t - s.lastStored > m_storeEverySeconds) {
        runBound(m_storage.db(), QStringLiteral("UPDATE sessions SET lastused = ? WHERE token = ?"), {t, token},
                 "noting the session's use");
        s.lastStored = t;
    }
    s.lastUsed = t;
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
        it->second.dossierId = s.dossierId;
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
        if (!q.next())
            return;
        token = q.value(0).toString();
        q.finish();
        runBound(db, QStringLiteral("UPDATE sessions SET closed = 1 WHERE token = ?"), {token}, "closing the session");
    });
    if (token.isEmpty())
        return false;
    m_live.erase(token);
    return true;
}

int SessionStore::purge()
{
    std::lock_guard lock(m_mutex);
    QSqlQuery count = runBound(m_storage.db(), QStringLiteral("SELECT COUNT(*) FROM sessions"), {}, "counting sessions");
    const int had = count.next() ? count.value(0).toInt() : 0;
    count.finish();
    purgeNow(now());
    QSqlQuery left = runBound(m_storage.db(), QStringLiteral("SELECT COUNT(*) FROM sessions"), {}, "counting sessions");
    return had - (left.next() ? left.value(0).toInt() : 0);
}

void SessionStore::purgeNow(double t)
{
    m_lastPurge = t;
    const double oldest = t - m_purgeSeconds;
    runBound(m_storage.db(), QStringLiteral("DELETE FROM sessions WHERE closed <> 0 OR lastused < ?"), {oldest},
             "removing expired sessions");
    runBound(m_storage.db(), QStringLiteral("DELETE FROM session_years WHERE token NOT IN (SELECT token FROM sessions)"),
             {}, "removing the fiscal years of removed sessions");
    for (auto it = m_live.begin(); it != m_live.end();)
        it = it->second.lastUsed < oldest ? m_live.erase(it) : std::next(it);
}

} // namespace ksb::standin

namespace ksb::standin {

QString LoginBrake::keyOf(int klantId, const QString &login)
{
    return QString::number(klantId) + QLatin1Char('/') + login.trimmed().toLower();
}

bool LoginBrake::mayTry(int klantId, const QString &login, double now)
{
    std::lock_guard lock(m_mutex);
    auto it = m_tries.find(keyOf(klantId, login));
    return it == m_tries.end() || now >= it->second.lockedUntil;
}

void LoginBrake::failed(int klantId, const QString &login, double now)
{
    std::lock_guard lock(m_mutex);
    // Names tried long ago are forgotten, so guessing many names fills nothing up.
    if (m_tries.size() > 10000)
        for (auto it = m_tries.begin(); it != m_tries.end();)
            it = it->second.lockedUntil <= now && (it->second.failures.empty()
                                                   || now - it->second.failures.back() > kWindowSeconds)
                     ? m_tries.erase(it)
                     : std::next(it);
    Tries &t = m_tries[keyOf(klantId, login)];
    std::erase_if(t.failures, [now](double at) { return now - at > kWindowSeconds; });
    t.failures.push_back(now);
    if (static_cast<int>(t.failures.size()) >= kFailures) {
        t.lockedUntil = now + kWindowSeconds;
        t.failures.clear();
    }
}

void LoginBrake::succeeded(int klantId, const QString &login)
{
    std::lock_guard lock(m_mutex);
    m_tries.erase(keyOf(klantId, login));
}

} // namespace ksb::standin
