#pragma once

// The stand-in for the application server on loopback: the REST dialect of remote
// methods (see DSConnection.h) on cpp-httplib, data in one SQLite file.
//
// Structure (for those who extend it):
// - Every method of the catalogue (RemoteCatalogue.h) is dispatched: a request is
//   checked against the method's signature (count and JSON type of the in-parameters),
//   the session is checked, and the method's handler runs. Methods without a handler of
//   their own get the default: a read (a dataset container result) answers success with
//   its catalogue datasets, empty, with their columns; a write answers IsSuccess false
//   with IntMss "not implemented in the stand-in" (logged once); scalars answer 0, false
//   or "", out-streams null.
// - A handler is a function of a Call: it reads the in-parameters by position (records
//   through the record registry), may use the session (customer, user, dossier) and the
//   storage, and sets out-parameters and the result by position. Register handlers with
//   addHandler(); the built-in ones live in Handlers*.cpp.
// - Bad requests (empty body, no JSON, no "_parameters", a wrong number or type of
//   parameters, an unknown class or method) get a non-200 status and {"error":...}; a
//   missing, unknown, closed or expired session gets 403 {"SessionExpired":...}. A
//   handler that throws (a write the data file cannot take) answers its result record
//   with IsSuccess false and the reason when the method has one, else 500 {"error":...}.
//   The server keeps serving.
// - Sessions live in the data file, so a stand-in restarted on the same file resumes
//   them; a successful QV_Login hands out a random token in "Pragma: dssession=".

#include "Listener.h"
#include "RemoteCatalogue.h"
#include "Sessions.h"
#include "Storage.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace ksb::datasnap {
class Record;
class TFDJSONDataSets;
}

namespace ksb::standin {

struct Options {
    QString dataFile;                          // required
    bool demo = false;                         // seed the demo data into a new file
    QString bind = QStringLiteral("127.0.0.1");
    int appPort = 211;                         // 0: any free port
    int httpPort = 0;                          // HTTP job interface handed out at login; 0: appPort
    QString publicHost;                        // addresses handed out; default: bind
    int sessionIdleSeconds = 8 * 3600;         // a session unused this long has expired
    int sessionPurgeSeconds = 12 * 3600;       // the row of a session unused this long is removed
    int sessionUnusedSeconds = 600;            // a login followed by no call expires after this
    SecretBrake::Settings brake;               // the brake on guessing passwords and keys
    QString tlsCertFile;                       // with tlsKeyFile: serve https (PEM files)
    QString tlsKeyFile;
    QString demoPassword = QStringLiteral("demo1234"); // of the demo users and the protected demo dossier
    QString updateFolder; // the update catalogue; empty: "updates" beside the data file
    QString systemAdminLogin = QStringLiteral("qvsysadmin"); // the suite's system-administrator account
    double duePlansEverySeconds = 15 * 60; // how often the periodic plans' due executions are booked
};

class StandinServer;

// One request being served.
class Call {
public:
    const ksb::remote::CatalogueMethod &method;
    StandinServer &server;
    Session *session; // nullptr for methods that need none
    QString peer;     // the caller's address; empty when not known

    int inInt(int ordinal) const;
    qint64 inInt64(int ordinal) const;
    double inDouble(int ordinal) const;
    bool inBool(int ordinal) const;
    QString inString(int ordinal) const;
    QByteArray inBytes(int ordinal) const; // a stream
    bool inIsNull(int ordinal) const;
    QByteArrayView inRaw(int ordinal) const;
    // The record at that position, created through the registry; nullptr for null.
    std::unique_ptr<ksb::datasnap::Record> inRecord(int ordinal) const;

    void setRaw(int ordinal, const QByteArray &json);
    void setInt(int ordinal, qint64 v);
    void setDouble(int ordinal, double v);
    void setBool(int ordinal, bool v);
    void setString(int ordinal, const QString &v);
    void setBytes(int ordinal, const QByteArray &v);
    void setNull(int ordinal);
    void setRecord(int ordinal, ksb::datasnap::Record &r);
    void setDataSets(int ordinal, const ksb::datasnap::TFDJSONDataSets &sets);
    // Position of the result (the last entry), or of the out-parameter of that name.
    int resultOrdinal() const { return method.spec.count - 1; }
    int ordinalOf(const char *name) const;

    // A response header, such as the session token of a login.
    void setHeader(const QString &name, const QString &value);

    Call(const ksb::remote::CatalogueMethod &m, StandinServer &s, Session *sess,
         std::vector<QByteArrayView> inValues);
    std::vector<QByteArrayView> in;  // per ordinal (empty for out-parameters)
    std::vector<QByteArray> out;     // per ordinal; empty = not set
    std::vector<std::pair<QString, QString>> headers;
};

using Handler = std::function<void(Call &)>;

class StandinServer {
public:
    explicit StandinServer(Options options);
    ~StandinServer();
    StandinServer(const StandinServer &) = delete;
    StandinServer &operator=(const StandinServer &) = delete;

    // Binds the listener (port 0: a free port) and serves on its own threads. Throws
    // std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int appPort() const { return m_appPort; }
    const Options &options() const { return m_options; }
    // The HTTP job interface's address the login hands out ("http://host:port/"): the
    // port the job interface bound (setJobPort), else the configured one, else the
    // application port.
    QString jobEndpoint() const;
    void setJobPort(int port) { m_jobPort = port; }
    Storage &storage() { return *m_storage; }

    void addHandler(const QString &method, Handler handler);
    // Runs `task` every `seconds` on the server's timer thread, from start() until stop();
    // add it before start(). A task that throws is reported on stderr and runs again at its
    // next time.
    void every(double seconds, std::function<void()> task);
    // The handler registered for a method (empty when none), so a wrapper can add to it.
    Handler handler(const QString &method) const;
    // The HTTP Basic credentials a request must carry ("Authorization" header); unset: any.
    std::function<bool(const QString &authorization)> acceptCredentials;

    // Sessions (see SessionStore): create one for a user (login), find one by token,
    // persist changes. Every listener goes through these.
    Session createSession(int klantId, const QString &login, bool isAdmin);
    // A copy of the live session of that token; nothing when missing, closed or expired.
    std::optional<Session> findSession(const QString &token);
    void saveSessionDossier(const Session &s); // and the fiscal year opened in it
    bool closeSession(int sessionId, const Session &by);
    // Removes the rows of closed sessions, of those unused for sessionPurgeSeconds and of
    // logins followed by no call for sessionUnusedSeconds, batch after batch (logins also
    // remove one batch, at most once a minute unless more are left); answers how many went.
    int purgeExpiredSessions();
    // The brake on guessing every secret the stand-in checks (see SecretBrake).
    SecretBrake &secretBrake() { return *m_brake; }
    // Sessions held in memory.
    std::size_t liveSessionCount();

    // Seeds the demo data of the stand-in into an empty file.
    void seedDemo();

    // Answer for a method without a handler of its own.
    void answerByDefault(Call &call);
    // Answers a call whose handler failed with its result record (IsSuccess false, the
    // reason in IntMss) and empty datasets; false when the method has no result record.
    bool answerFailure(Call &call, const QString &reason);

    // The HTTP status and JSON body for one request (public for the benchmark's own
    // in-process checks and for tests).
    struct Reply {
        int status = 200;
        QByteArray body;
        std::vector<std::pair<QString, QString>> headers;
    };
    Reply handle(const QString &serverClass, const QString &methodName, const QByteArray &body,
                 const QString &pragma, const QString &peer = QString());

private:
    void registerBuiltInHandlers();
    void noteNotImplemented(const char *method);
    void runTimer();

    Options m_options;
    std::unique_ptr<Storage> m_storage;
    Listener m_listener;
    // Requests are handled in the order they came, a few at a time.
    FairTurns m_turns{static_cast<int>(std::max(2u, std::thread::hardware_concurrency()))};
    int m_appPort = 0;
    std::atomic<int> m_jobPort{0};
    std::map<QString, Handler> m_handlers;

    std::unique_ptr<SessionStore> m_sessions;
    std::unique_ptr<SecretBrake> m_brake;
    std::mutex m_logMutex;
    std::set<QString> m_logged;

    struct TimedTask {
        double seconds;
        std::function<void()> task;
    };
    std::vector<TimedTask> m_timed;
    std::thread m_timer;
    std::mutex m_timerMutex;
    std::condition_variable m_timerWake;
    bool m_timerStopping = false;
};

} // namespace ksb::standin
