#pragma once

// The login on a worker thread: first the authentication server, which knows the
// customer and names the application server and the latest program version, then that
// application server's QV_Login. Progress texts and the end are handed to the
// user-interface thread (the context object given at creation) and the worker waits
// until each has run there; when the context is gone or the thread is asked to stop, the
// worker stops waiting. After a successful login the connection stays open on the
// application server.
//
// The thread frees itself after AfterLogin has returned (Start sets that up); the
// receiver copies what it keeps during that call.

#include "BASE500Objects.h"
#include "DSConnection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class TLoginThread : public QThread {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLoginThread)
public:
    using TUpdateMethod = std::function<void(const QString &pOpmerking)>;

    // A thread on the connection (not owned) that reports to uiContext's thread.
    TLoginThread(ksb::datasnap::TDSConnection *connection, const QString &applicationName, QObject *uiContext);
    ~TLoginThread() override;

    // Raises MyException "Geen verbinding meer" when no connection is set.
    ksb::datasnap::TDSConnection *MyConnection() const;
    void SetMyConnection(ksb::datasnap::TDSConnection *connection) { m_connection = connection; }

    int KlantID = 0;
    QString Login;
    QString Pass; // the wire password
    std::unique_ptr<TLoginResult> Result;
    std::function<void(TLoginThread *sender)> AfterLogin;
    TVersie NieuweVersie;
    bool NewVersionAvailable = false;
    TVersie Version;
    TUpdateMethod UpdateEvent;
    // The application server as the authentication server named it.
    QString HostName;
    QString Poort;

    // Frees the thread when it has finished and starts it.
    void Start();
    // Makes the worker stop waiting for the user-interface thread.
    void RequestStop() { m_stop = true; }

    // The protocol's two steps (run on the worker by run(); public for tests).
    bool Authenticate();
    void LoginMethod();
    // Hands a progress text to UpdateEvent on the user-interface thread and waits.
    void Update(const QString &pOpmerking);

protected:
    void run() override;

private:
    void CallOnUiThread(const std::function<void()> &fn);

    ksb::datasnap::TDSConnection *m_connection; // not owned
    QString m_applicationName;
    QPointer<QObject> m_ui;
    std::atomic<bool> m_stop{false};
};
