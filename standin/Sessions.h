#pragma once

// The stand-in's sessions: one store, one lock, used by every listener (the application
// server and the HTTP job interface alike). Sessions live in the data file, so a stand-in
// restarted on the same file resumes them; the store keeps the live ones in memory too.
// Callers get copies: a session is never touched outside the store's lock.

#include <QString>

#include <cstddef>
#include <functional>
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

// How long sessions live.
struct SessionTimes {
    int idleSeconds = 8 * 3600;   // a session unused this long has expired
    int purgeSeconds = 12 * 3600; // the row of a session unused this long is removed
    int unusedSeconds = 600;      // a session that made no call since its login expires after this
    double storeEverySeconds = 60; // how stale the last use in the data file may grow while in use
};

class SessionStore {
public:
    // Rows of expired and closed sessions are removed this many at a time, so a purge never
    // holds the store or the data file for long.
    static constexpr int kPurgeBatch = 1000;

    SessionStore(Storage &storage, SessionTimes times);

    // A new session with a random token for a user who logged in. It lives in the data file
    // only until its first call, so logins that are never followed by a call cost no memory.
    // Throws std::runtime_error when it cannot be stored.
    Session create(int klantId, const QString &login, bool isAdmin);
    // The live session of that token (its last use now), or nothing when missing, closed
    // or expired.
    std::optional<Session> find(const QString &token);
    // Stores the session's open dossier and the fiscal year opened in it.
    void saveDossier(const Session &s);
    // Closes a session of the caller's customer: the caller's own, or any for an
    // administrator. False when there is no such live session.
    bool close(int sessionId, const Session &by);
    // Removes the rows of closed and expired sessions, batch after batch; answers how many
    // went.
    int purge();
    // Sessions held in memory (those that made a call and have not expired).
    std::size_t liveCount();

    static double now();

private:
    int purgeBatch(double now); // with m_mutex held; answers how many rows went

    Storage &m_storage;
    const SessionTimes m_times;
    std::mutex m_mutex;
    std::map<QString, Session> m_live; // by token
    double m_lastPurge = 0;
    bool m_purgeBehind = false; // the last batch was full: more rows wait
};

// The brake on guessing the secrets the stand-in checks: the users' passwords, the dossier
// passwords, the publisher's password of the update server and the job interface's access
// key. Every try counts against the account it names and against the peer address it
// comes from. After `freeFailures` failures of either, a try is checked only once a wait
// has passed; the wait starts at `baseDelay` and doubles with each further failure up to
// `maxDelay`. A try during the wait is refused unchecked, with the same answer whether its
// secret is right or wrong and whether the account exists. A success clears the account
// and the peer. Failures are kept in the data file, so a restart does not clear them; an
// account or peer without a failure for `forgetAfter` starts afresh. Tries are checked one
// at a time, so sending many at once gains nothing. Thread-safe.
class SecretBrake {
public:
    enum class Secret { UserPassword = 1, DossierPassword = 2, UploadPassword = 3, AccessKey = 4 };
    struct Settings {
        int freeFailures = 5;
        double baseDelay = 1;
        double maxDelay = 15 * 60;
        double forgetAfter = 24 * 3600;
    };
    enum class Outcome { Right, Wrong, Braked };
    struct Verdict {
        Outcome outcome;
        double wait = 0; // seconds still to wait when braked
    };

    SecretBrake(Storage &storage, Settings settings);
    SecretBrake(const SecretBrake &) = delete;
    SecretBrake &operator=(const SecretBrake &) = delete;

    // One try of `kind` for `account` (a customer and user name, a dossier, ...) from `peer`
    // (the caller's address; empty when unknown): `isRight` compares the secret, and is not
    // called while the brake holds the account or the peer. An exception of `isRight` counts
    // as nothing and is passed on.
    Verdict check(Secret kind, const QString &account, const QString &peer, const std::function<bool()> &isRight);

    // The clock in seconds (tests set their own).
    void setClock(std::function<double()> clock);

private:
    struct Entry {
        int failures = 0;
        double until = 0;
        double last = 0;
    };
    Entry load(const QString &key, double now); // with m_mutex held

    Storage &m_storage;
    const Settings m_settings;
    std::mutex m_mutex;
    std::function<double()> m_clock;
    double m_lastForget = 0;
};

} // namespace ksb::standin
