#pragma once

// A small in-process pair of servers for the session tests: an authentication listener
// (TQVAuthMethods.QV_GetServerInfo, Basic user "Quarnel 5" with the password of the day)
// and an application listener (user "KSB" with an empty password; QV_Login with the
// day-derived hash, session tokens, the test echo, dossier binding, users, resource
// strings, password change). It records the methods called on the application listener.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

struct LoginServerUser {
    QString innerHash; // MD5Hex(customer id, password)
    QString fullName;
    QString roles;
    QString params;
    int xCrErrWrongPassword = 2;
};

class LoginServer {
public:
    LoginServer();
    ~LoginServer();

    void startAuth(int port = 0);
    void startApp(int port = 0);
    void stopAuth();
    void stopApp();
    int authPort() const { return m_authPort; }
    int appPort() const { return m_appPort; }

    // Server state (guarded; set before the client runs).
    std::map<int, bool> customers;                           // known customer ids
    std::map<QString, LoginServerUser> users;                // by "klant/login"
    QString dayConstant = QStringLiteral("QV5-Dagwachtwoord");
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    bool clientUpdateAvailable = false;
    int latestClientVersie = 0;
    int announcedAppPort = -1; // -1: the app listener's port
    bool refuseDossierBinding = false;
    bool echoWrongText = false;
    double echoAdd = 0; // added to the echoed number
    bool loginFails = false; // QV_Login answers with a server error
    std::map<int, QString> dossierPasswords; // dossier id -> password ("" none)

    void addUser(int klant, const QString &login, const QString &password, const QString &roles = QStringLiteral("ksb_admin"));

    // What arrived at the application listener, in order ("QV_Login", ...).
    QStringList calls() const;
    void clearCalls();
    QStringList lastParameters(const QString &method) const;
    int loginCount() const;

private:
    struct Session {
        int sessionId = 0;
        int klant = 0;
        QString login;
        int dossier = 0;
        bool closed = false;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QString token;
    };
    Reply handleAuth(const QString &method, const QByteArray &body, const QString &authorization);
    Reply handleApp(const QString &method, const QByteArray &body, const QString &authorization, const QString &pragma);
    void run(std::unique_ptr<httplib::Server> &server, std::thread &thread, int &port, int wanted, bool auth);
    bool dayPasswordOk(const QString &password) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<httplib::Server> m_auth, m_app;
    std::thread m_authThread, m_appThread;
    int m_authPort = 0, m_appPort = 0;
    std::map<QString, Session> m_sessions; // by token
    int m_nextSession = 100;
    QStringList m_calls;
    std::map<QString, QStringList> m_lastParameters;
    int m_logins = 0;
};
