// The program module libksb_network.so: the loopback listener and GET requests of
// ksb::net (Network.h) with Qt Network, so that Qt Network is loaded when first used.
#include "Network.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using namespace ksb::net;

class QtLoopbackListener final : public LoopbackListener {
public:
    QtLoopbackListener(QObject *context, RequestHandler onRequest) : m_context(context), m_onRequest(std::move(onRequest))
    {
        QObject::connect(m_server, &QTcpServer::newConnection, context, [this] { accept(); });
    }

    ~QtLoopbackListener() override
    {
        // The listener may go while one of its requests is answered.
        m_server->close();
        m_server->deleteLater();
    }

    bool listen(quint16 port, QString *error)
    {
        if (m_server->listen(QHostAddress::LocalHost, port))
            return true;
        if (error)
            *error = m_server->errorString();
        return false;
    }

    quint16 port() const override { return m_server->serverPort(); }

private:
    void accept()
    {
        while (m_server->hasPendingConnections()) {
            QTcpSocket *socket = m_server->nextPendingConnection();
            socket->setParent(m_context);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The handler is taken along: the listener may be gone when the request ends.
            QObject::connect(socket, &QTcpSocket::readyRead, m_context, [socket, handler = m_onRequest] {
                const QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
                // Only the request line and headers are looked at; a request that never
                // ends them is cut off.
                if (!buffer.contains("\r\n\r\n") && buffer.size() < 16384) {
                    socket->setProperty("request", buffer);
                    return;
                }
                const QPointer<QTcpSocket> alive(socket);
                handler(buffer.left(buffer.indexOf("\r\n")), [alive](const QByteArray &response) {
                    if (!alive)
                        return;
                    alive->write(response);
                    alive->flush();
                    alive->disconnectFromHost();
                });
            });
        }
    }

    QObject *m_context;
    RequestHandler m_onRequest;
    QTcpServer *m_server = new QTcpServer;
};

std::unique_ptr<LoopbackListener> listen(quint16 port, QObject *context, RequestHandler onRequest, QString *error)
{
    auto listener = std::make_unique<QtLoopbackListener>(context, std::move(onRequest));
    if (!listener->listen(port, error))
        return nullptr;
    return listener;
}

void get(QObject *context, const QUrl &url, int timeoutMs, std::function<void(const HttpAnswer &)> done)
{
    // One access manager for each context, kept with it.
    auto *manager = context->findChild<QNetworkAccessManager *>(QStringLiteral("ksbNetworkAccess"), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new QNetworkAccessManager(context);
        manager->setObjectName(QStringLiteral("ksbNetworkAccess"));
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.networkError = static_cast<int>(reply->error());
        switch (reply->error()) {
        case QNetworkReply::NoError: answer.failure = HttpAnswer::None; break;
        case QNetworkReply::ConnectionRefusedError: answer.failure = HttpAnswer::Refused; break;
        case QNetworkReply::HostNotFoundError: answer.failure = HttpAnswer::HostNotFound; break;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError: answer.failure = HttpAnswer::NoAnswer; break;
        default: answer.failure = HttpAnswer::Other; break;
        }
        answer.body = reply->readAll();
        done(answer);
    });
}

} // namespace

extern "C" __attribute__((visibility("default"))) const NetworkCalls *ksb_network_calls()
{
    static const NetworkCalls calls{sizeof(NetworkCalls), &listen, &get};
    return &calls;
}
