#include "Network.h"

#include "Modules.h"

#include <QObject>
#include <QTimer>

namespace ksb::net {

namespace {

const NetworkCalls *calls(QString *error)
{
    return rtl::moduleCalls<NetworkCalls, decltype(&ksb_network_calls)>("libksb_network.so", "ksb_network_calls", error);
}

} // namespace

QString moduleError()
{
    QString why;
    calls(&why);
    return why;
}

std::unique_ptr<LoopbackListener> listenOnLoopback(quint16 port, QObject *context, RequestHandler onRequest,
                                                   QString *error)
{
    QString why;
    const NetworkCalls *net = calls(&why);
    if (!net) {
        if (error)
            *error = why;
        return nullptr;
    }
    return net->listen(port, context, std::move(onRequest), error);
}

void httpGet(QObject *context, const QUrl &url, int timeoutMs, std::function<void(const HttpAnswer &)> done)
{
    QString why;
    if (const NetworkCalls *net = calls(&why)) {
        net->get(context, url, timeoutMs, std::move(done));
        return;
    }
    // Answered as a request that failed, once the caller has gone on.
    QTimer::singleShot(0, context, [why, done = std::move(done)] {
        HttpAnswer answer;
        answer.failure = HttpAnswer::Other;
        answer.moduleError = why;
        done(answer);
    });
}

} // namespace ksb::net
