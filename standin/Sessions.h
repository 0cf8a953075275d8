#pragma once

// The stand-in's sessions: one store, one lock, used by every listener (the application
// server and the HTTP job interface alike). Sessions live in the data file, so a stand-in
// restarted on the same file resumes them; the store keeps the live ones in memory too.
// Callers get copies: a session is never touched outside the store's lock.

#include <QString>

#include <mutex>
#include <map>
#include <optional>
#include <vector>

namespace ksb::standin {

class Storage;

struct Session {
    QString token;
    int sessionId = 0;
    int klantId = 0;
    QString login;
    int dossierId = -1;
    int fiscalYear = 0; // the fiscal year opened last in this session (B_BJ_Openen)
    bool isAdmin = false;
    double lastUsed = 0; // seconds since the epoch
    double lastStored = 0; // the last use as the data file holds it
};

class SessionStore {
public:
    // `idleSeconds`: a session unused this long has expired; `purgeSeconds`: the row of a
    // session unused this long (or closed) is removed from the data file; `storeEverySeconds`:
    // how stale the last use in the data file may grow while the session is in use.
    SessionStore(Storage &storage, int idleSeconds, int purgeSeconds, double storeEverySeconds = 60);

    // A new session with a random token for a user who logged in. Throws
    // std::runtime_error when it cannot be stored.
    Session create(int klantId, const QString &login, bool isAdmin);
    // The live session of that token (its last use now), or nothing when missing, closed
    // or expired.
    std::optional<Session> find(const QString &token);
    // Stores the session's open dossier and the fiscal year opened in it.
    void saveDossier(const Session &s);
    // Closes a session of the caller's customer: the caller's own, or any for an
    // administrator. False when there is no such live session.
    bool close(int sessionId, const Session &by);
    // Removes the rows of closed sessions and of sessions unused for `purgeSeconds`;
    // answers how many went.
    int purge();

    static double now();

private:
    void purgeNow(double now); // with m_mutex held

    Storage &m_storage;
    const int m_idleSeconds;
    const int m_purgeSeconds;
    const double m_storeEverySeconds;
    std::mutex m_mutex;
    std::map<QString, Session> m_live; // by token
    double m_lastPurge = 0;
};

} // namespace ksb::standin

namespace ksb::standin {

// The brake on guessing passwords: after `kFailures` failed logins for one user name of a
// customer within a minute, further logins for that name are refused for a minute
// whatever password they carry; a successful login clears the name's count. Unknown names
// are braked alike, so the brake tells nothing about which users exist. Thread-safe.
class LoginBrake {
public:
    static constexpr int kFailures = 5;
    static constexpr double kWindowSeconds = 60;

    // Whether a login for that name may be tried now.
    bool mayTry(int klantId, const QString &login, double now);
    void failed(int klantId, const QString &login, double now);
    void succeeded(int klantId, const QString &login);

private:
    struct Tries {
        std::vector<double> failures; // within the last window
        double lockedUntil = 0;
    };
    static QString keyOf(int klantId, const QString &login);
    std::mutex m_mutex;
    std::map<QString, Tries> m_tries;
};

} // namespace ksb::standin
