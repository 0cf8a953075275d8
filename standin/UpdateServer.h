#pragma once

// The stand-in's update server on a port of its own: the methods of the server class
// "TServerMethods" as the catalogue declares them, answered from an UpdateCatalogue.
// It keeps no sessions; every request carries HTTP Basic credentials: the updaters'
// ("QV5UPDATES" with the password of the day) for GetVersions and DownloadFile, the
// publisher's for UploadFile. A request without the right credentials gets 401, before
// its body is read; any other credentials are a try of the publisher's password, which
// the stand-in's brake on secrets holds back after repeated failures. Only the publisher
// may send a body larger than a small one.
//
// Bad requests (no JSON, a wrong number or type of parameters, an unknown method) get
// a non-200 status and {"error":...}; the server keeps serving.

#include "Listener.h"
#include "Sessions.h"
#include "UpdateCatalogue.h"

#include <memory>
#include <QByteArray>
#include <QString>

namespace ksb::standin {

struct UpdateServerOptions {
    QString folder; // the catalogue's root folder
    QString bind = QStringLiteral("127.0.0.1");
    int port = 8002; // 0: any free port
    UpdateCredentials credentials;
    SecretBrake *brake = nullptr; // the application server's (the data file's); none: unbraked
};

class UpdateServer {
public:
    explicit UpdateServer(UpdateServerOptions options);
    ~UpdateServer();
    UpdateServer(const UpdateServer &) = delete;
    UpdateServer &operator=(const UpdateServer &) = delete;

    // Binds and serves on a thread of its own. Throws std::runtime_error when the port
    // cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    UpdateCatalogue &catalogue() { return m_catalogue; }

    struct Reply {
        int status = 200;
        QByteArray body;
    };
    // One request: the class and method of the address, the body and the
    // "Authorization" header.
    Reply handle(const QString &serverClass, const QString &methodName, const QByteArray &body,
        const QString &authorization);

private:
    UpdateServerOptions m_options;
    UpdateCatalogue m_catalogue;
    Listener m_listener;
};

} // namespace ksb::standin
