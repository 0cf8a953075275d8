#pragma once

// The background-job poller: one worker per open dossier that asks the suite's HTTP job
// interface how many of this user's jobs in this dossier have finished, fetches them,
// acknowledges each one and then, on the user-interface thread, runs the callback
// registered for the job or else the default notice (OnFinish).
//
// Requests (HTTP GET, query values percent-encoded, the method name appended to the
// interface's base address):
//   SYS_AGS_Count?key&Clid&dossierid&Username&counttype=F&module=KSB  -> {"AGSCount": n}
//   SYS_AGS_Get?key&dossierid&Username&Type=F                       -> job rows (table stream)
//   SYS_AGS_Reset?key&Agsmid&status=100 (failed job) or 4            -> status 200
// Every request carries the session token ("Pragma: dssession=..."), from which the
// interface takes customer, dossier and user.
//
// A job's callback runs once, after its acknowledgement succeeded; a job whose
// acknowledgement failed stays registered and is completed in a later round.
//
// Threads: the worker makes no DataSnap call. Registrations and the stop flag are guarded
// by their own locks; callbacks, the default notice and messages to the user run on the
// user-interface thread while the worker waits for them; a stop cancels that wait, and a
// hand-over not yet run when the poller stops never runs. Errors inside a round are
// written to the technical log and the poller goes on.

#include "LockedProp.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class TAchtergrondItem;

namespace ksb::memtable {
class TFDMemTable;
}

Q_DECLARE_LOGGING_CATEGORY(lcJobs)

namespace ksb::session {

// The answer of one request of the job interface; a transport failure is status 404
// with its text as body.
struct JobHttpReply {
    int status = 404;
    QByteArray body;
};

// Makes one GET with the session token; the real one uses libcurl (https verified, the
// session settings' CA file and read time-out). Tests may pass their own.
using JobHttpGet = std::function<JobHttpReply(const QString &url, const QString &sessionToken)>;
JobHttpReply curlJobGet(const QString &url, const QString &sessionToken);

// The access key of the job interface: a setting of the installation, read from the Par
// folder's "Session.ini" (section "Jobs", key "AccessKey"); empty when not set.
QString jobAccessKey();
void setJobAccessKey(const QString &key);
void loadJobSettings(const QString &parFolder);

// Who the poller asks for: the interface's base address (DefaultAPIEndpoint, ending in
// "/") and the session's customer, dossier, login and token.
struct JobIdentity {
    QString endpoint;
    QString accessKey;
    int klantId = 0;
    int dossierId = 0;
    QString userLoginName;
    QString sessionToken;
};

// The URL of one request, query values percent-encoded in the order given.
QString JobRequestUrl(const QString &endpoint, const QString &method,
                      const QList<std::pair<QString, QString>> &query);

} // namespace ksb::session

class TAGSMThread : public std::enable_shared_from_this<TAGSMThread> {
public:
    // Called with the finished job; the item lives only during the call.
    using TNotifyEvent = std::function<void(const TAchtergrondItem &)>;

    // A poller that has not started yet. The pauses are the first wait and the wait
    // between rounds in milliseconds.
    static std::shared_ptr<TAGSMThread> Create(ksb::session::JobIdentity identity, int firstPauseMs = 10000,
                                               int pauseMs = 3000, ksb::session::JobHttpGet get = {});
    ~TAGSMThread();
    TAGSMThread(const TAGSMThread &) = delete;
    TAGSMThread &operator=(const TAGSMThread &) = delete;

    // Starts the worker; it keeps the poller alive until it ends.
    void Start();
    // Registers a job (a callback may be empty).
    void Add(int pAGSMID, TNotifyEvent pOnFinnish);
    // Sets the stop flag, removes every registration and waits, with the event loop
    // running, until the worker has ended (at most the HTTP time-out). Call on the
    // user-interface thread.
    void Stop();
    // Removes every registration.
    void Reset();
    int RegisteredJobCount() const;
    bool Stopped() const { return fStopped.GetValue(); }
    bool Running() const { return m_running.load(); }

    // The default notice for jobs without a callback of their own; set before Start.
    TNotifyEvent OnFinish;

    // The URL of the request being made (for the log).
    QString APIUrl() const;

private:
    TAGSMThread(ksb::session::JobIdentity identity, int firstPauseMs, int pauseMs, ksb::session::JobHttpGet get);
    void Execute();
    bool GetJobCount();
    void FetchFinishedJobs();
    void CompleteJob(const ksb::memtable::TFDMemTable &row);
    void RemoveJob(int pAGSMID);
    void Pause(int ms);
    ksb::session::JobHttpReply Request(const QString &method, const QList<std::pair<QString, QString>> &query);
    // Runs the work on the user-interface thread and waits for it; false when the poller
    // stopped first (the work then never runs). What the work raises is raised here.
    bool OnUiThread(std::function<void()> work);
    void ShowError(const QString &text);

    ksb::session::JobIdentity m_identity;
    int m_firstPauseMs;
    int m_pauseMs;
    ksb::session::JobHttpGet m_get;

    mutable std::mutex m_jobsLock;
    std::map<int, TNotifyEvent> SLAGMethods; // job id -> callback
    TLockedProp<bool> fStopped{false};
    std::atomic<bool> m_running{false};
    mutable std::mutex m_urlLock;
    QString m_apiUrl;
};
