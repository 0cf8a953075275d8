#pragma once

// The login contract of the stand-in: the authentication server on a listener of its
// own, and the login side of the application server.
//
// Authentication server (server class TQVAuthMethods): every request carries HTTP Basic
// user "Quarnel 5" with the password of the day, MD5Hex(day constant, "yyyyMMdd"), for
// the server's yesterday, today or tomorrow; anything else gets 401. QV_GetServerInfo
// answers a known customer with the application server's address (with "https://" when
// it serves TLS) and port, the latest client version and whether the client's version is
// older; an unknown customer gets IsSuccess false with a Dutch text.
//
// Application server: only user "KSB" with an empty password gets in (else 401).
// QV_Login checks the inner hash MD5Hex(customer, password) stored per user against
// MD5Hex(D, inner) for D of the server's yesterday, today or tomorrow; an unknown user and
// a wrong password get the same refusal (xCrErr 2). Passwords of users and dossiers are
// tried through the brake on secrets (SecretBrake): after five failures for a name or a
// dossier, or from one address, a try is checked only after a wait that doubles with each
// further failure, and is refused unchecked before. S_CloseSessions closes only a session of
// the caller's own customer and user and records that the caller replaces it;
// B_OpenSession then accepts an empty dossier password for the dossier that replaced
// session had bound. S_Users_Get2 and S_ChangePass as the login needs.

#include "BASE500Objects.h"
#include "Listener.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>

namespace ksb::standin {

class StandinServer;
class Call;

struct LoginContractOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int authPort = 61350;                                   // 0: any free port
    QString dayConstant = QStringLiteral("QV5-Dagwachtwoord"); // shared with the client's setting
    TVersie latestClient;                                   // the version QV_GetServerInfo names
    bool appServesTls = false;                              // hand out "https://" addresses
    QString tlsCertFile;                                    // with tlsKeyFile: serve https (PEM files)
    QString tlsKeyFile;
};

// The server's password of the day.
QString authDayPassword(const QDate &date, const QString &constant);

// Adds the application server's session handlers and checks its Basic credentials.
void installLoginContract(StandinServer &server);
// The application login "QV_Login": the user of the customer with the day-derived hash
// of its stored password; answers the session, roles, scale, mail settings and the job
// interface's address. Every stand-in serves it (installed with the built-in methods).
void answerLogin(Call &c);
// "B_OpenSession": binds the session to a dossier the user may open (accessibleDossiers),
// with the dossier password when it asks one.
void answerOpenSession(Call &c);

class AuthServer {
public:
    AuthServer(LoginContractOptions options, StandinServer &app);
    ~AuthServer();
    AuthServer(const AuthServer &) = delete;
    AuthServer &operator=(const AuthServer &) = delete;

    // Binds and serves on a thread of its own. Throws std::runtime_error when the port
    // cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    LoginContractOptions &options() { return m_options; }

    struct Reply {
        int status = 200;
        QByteArray body;
    };
    Reply handle(const QString &serverClass, const QString &methodName, const QByteArray &body,
                 const QString &authorization);

private:
    bool authorized(const QString &authorization) const;

    LoginContractOptions m_options;
    StandinServer &m_app; // not owned
    Listener m_listener;
};

} // namespace ksb::standin
