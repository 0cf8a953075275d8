#pragma once

// The main data module. This part holds the proxy gate: GetKSBServerMethodsClient hands
// out bookkeeping proxies on the session's one connection, tests the connection lazily
// (after a number of hand-outs, after a pause, or on request) and repairs it when the
// test fails: reopen, log in again with the stored credentials, close the lost server
// session, bind the new one to the open dossier and reload dossier and fiscal year.
//
// Threads: the gate may be called from any thread. The counter, the time stamp and the
// connection test are serialised by one lock. Only the user-interface thread
// reconnects: on a worker a broken connection gives no proxy (the worker takes its
// failure path) and the next gate call on the user-interface thread repairs it. The lock
// is never held while a dialog runs; a gate call made while a reconnect is running (a
// window's call from inside its message loop) gets no proxy.
//
// A reconnect that cannot bind the dossier again leaves the connection unusable: the
// user is told once to log in again, and every hand-out gives no proxy until the next
// successful login.

#include "QVBasisDM.h"
#include "ServerMethods.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <mutex>

class TDMForm : public TQVBasisDM {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDMForm)
public:
    explicit TDMForm(QObject *parent = nullptr);
    ~TDMForm() override;

    // A new bookkeeping proxy that the caller owns, or nullptr when the connection could
    // not be made usable. pForceTest always runs the connection test.
    std::unique_ptr<TKSBServerMethodsClient> GetKSBServerMethodsClient(bool pForceTest);
    // Whether the connection may be used: runs the test when it is due and repairs the
    // connection when the test fails.
    bool CheckConnection(bool pForceTest);
    // Restores the session on a new connection; a new result that the caller owns.
    // Raises when a call after the login fails by an exception.
    std::unique_ptr<TResult> Reconnect();

    // The read pattern of reads a window cannot do without: a first attempt through the
    // gate; on any failure (no proxy, an exception, a call that reports false) a second
    // attempt with a forced test; after that "Verbinding verbroken, Gelieve opnieuw op te
    // starten" and false.
    bool CallWithRetry(const std::function<bool(TKSBServerMethodsClient &)> &call);

    // True after a reconnect that could not bind the dossier, until the next login.
    bool ConnectionUnusable() const;

    QDateTime KSBServerMethodsClient_LastTS;
    int KSBServerMethodsClient_Counter = 0;

    // Installed by the dossier opening: reloads the open dossier and fiscal year after a
    // reconnect bound the new session to the dossier.
    std::function<void()> OnReloadDossierAndYear;
    // Installed by the job poller: stops the running poller (a reconnect starts a new
    // one through the reload).
    std::function<void()> OnStopJobPoller;

protected:
    void LoginSucceeded() override;

private:
    bool TestConnection();
    bool RepairOnThisThread(std::unique_lock<std::mutex> &lock);
    bool IsUiThread() const;

    mutable std::mutex m_gate;
    bool m_reconnecting = false;
    bool m_needsRepair = false; // a worker found the connection broken
    bool m_unusable = false;
};
