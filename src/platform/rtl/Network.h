#pragma once

// The few network services the windows use of their own: a listener on the loopback
// address for the answer of a browser login, and HTTP GET requests. They go through Qt
// Network, which sits (with what it loads itself: the Kerberos and proxy libraries) in the
// program module libksb_network.so, loaded with the first listener or request, so that
// the program starts without it. When the module cannot be loaded, the listener is not
// opened and the request fails, with the reason in words for the user.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

namespace ksb::net {

// A listener on the loopback address; closed when destroyed.
class LoopbackListener {
public:
    virtual ~LoopbackListener() = default;
    // The port it listens on (the one asked for, or the one given for port 0).
    virtual quint16 port() const = 0;
};

// Sends the whole answer to a request and closes its connection.
using Answer = std::function<void(const QByteArray &response)>;
// A request that came in: its request line ("GET /path?query HTTP/1.1"), once its
// headers have come (or 16 KB of them), and how to answer it.
using RequestHandler = std::function<void(const QByteArray &requestLine, const Answer &answer)>;

// Why the module cannot be loaded, in words for the user; empty when it can.
QString moduleError();

// Listens on 127.0.0.1 at `port` (0: a free port). The connections are children of
// `context` and the handler is called in its thread while it lives. Null with the reason
// in *error when the port cannot be opened (or the module cannot be loaded).
std::unique_ptr<LoopbackListener> listenOnLoopback(quint16 port, QObject *context, RequestHandler onRequest,
                                                   QString *error);

// The answer of a GET request.
struct HttpAnswer {
    enum Failure { None, Refused, HostNotFound, NoAnswer, Other };
    int status = 0;          // the HTTP status, 0 without an answer
    Failure failure = None;  // why no answer came (a status of 400 or more is none)
    int networkError = 0;    // the network layer's own number of the failure (Other)
    QString moduleError;     // the module could not be loaded (failure Other)
    QByteArray body;
};

// Sends GET `url`, giving up after `timeoutMs`; `done` is called in the thread of
// `context` with the answer while `context` lives.
void httpGet(QObject *context, const QUrl &url, int timeoutMs, std::function<void(const HttpAnswer &)> done);

// What the module hands out.
struct NetworkCalls {
    size_t size;
    std::unique_ptr<LoopbackListener> (*listen)(quint16 port, QObject *context, RequestHandler onRequest,
                                                QString *error);
    void (*get)(QObject *context, const QUrl &url, int timeoutMs, std::function<void(const HttpAnswer &)> done);
};

} // namespace ksb::net

// The module's factory.
extern "C" const ksb::net::NetworkCalls *ksb_network_calls();
