#pragma once

// Submission of background jobs and the session's one job poller. The data module holds
// one TBGJobs and forwards AddBGMethod2, StartJobPoller and NotifyJobFinished to it.
//
// Errors: AddBGMethod2 shows a refused or failed submission to the user and returns -1;
// nothing here throws.

#include "AGSMThread.h"

#include <QString>

#include <functional>
#include <memory>

class TAchtergrondItem;
class TRPars;

namespace ksb::datasnap {
class TDSConnection;
}

// Title and text of the default notice of a finished job.
struct TJobNotice {
    QString title;
    QString text;
};
// Sender null: "Quarnel", "Achtergrond opdracht succesvol uitgevoerd".
TJobNotice JobNoticeFor(const TAchtergrondItem *Sender);
// Why a finished job failed, empty when it succeeded: for a row of status 99 its Errorlog,
// for a result that is no success its ExtMss ("FOUT bij opmaken Rapport/Achtergrondopdracht"
// when either is empty).
QString JobFailureFor(const TAchtergrondItem &job);

class TBGJobs {
public:
    // connection: the session's connection (read at each submission); tray: shows a tray
    // notice (the data module's TrayMessage).
    TBGJobs(std::function<ksb::datasnap::TDSConnection *()> connection,
            std::function<void(const QString &title, const QString &text)> tray);
    ~TBGJobs();
    TBGJobs(const TBGJobs &) = delete;
    TBGJobs &operator=(const TBGJobs &) = delete;

    // Submits the job (S_BS_Add, one attempt: a write whose outcome is unknown is not
    // sent twice) and returns its job id, or -1 after telling the user. The caller keeps
    // pPars. pOnFinnish (may be empty) runs once on the user-interface thread when the
    // job has finished and was acknowledged; without it the default notice shows. Starts
    // the poller when none runs.
    int AddBGMethod2(TRPars *pPars, TAGSMThread::TNotifyEvent pOnFinnish);

    // Stops a running poller and starts a new one for the open dossier (client state).
    void StartJobPoller();
    // Stops the running poller, if any (dossier switch, new login, reconnect, the end).
    void StopJobPoller();
    // The default notice: a tray message with JobNoticeFor's title and text.
    void NotifyJobFinished(const TAchtergrondItem *Sender);

    std::shared_ptr<TAGSMThread> MyAGSMThread;

    // The poller's pauses and its HTTP client; tests shorten and replace them.
    int FirstPauseMs = 10000;
    int PauseMs = 3000;
    ksb::session::JobHttpGet HttpGet;

private:
    std::function<ksb::datasnap::TDSConnection *()> m_connection;
    std::function<void(const QString &, const QString &)> m_tray;
};
