#include "Listener.h"

#include <httplib.h>

#include <stdexcept>

namespace ksb::standin {

Listener::~Listener()
{
    stop();
}

void Listener::start(const ListenerOptions &options, const std::function<void(httplib::Server &)> &setUp)
{
    stop();
    const std::string host = options.bind.toStdString();
    if (!options.tlsCertFile.isEmpty() && !options.tlsKeyFile.isEmpty()) {
        m_http = std::make_unique<httplib::SSLServer>(options.tlsCertFile.toLocal8Bit().constData(),
                                                      options.tlsKeyFile.toLocal8Bit().constData());
        // A certificate or key that cannot be loaded leaves a server that cannot serve.
        if (!m_http->is_valid()) {
            m_http.reset();
            throw std::runtime_error("cannot serve https on " + host + ": the certificate or key cannot be loaded");
        }
    } else {
        m_http = std::make_unique<httplib::Server>();
    }
    setUp(*m_http);
    m_port = options.port == 0 ? m_http->bind_to_any_port(host)
                               : (m_http->bind_to_port(host, options.port) ? options.port : -1);
    if (m_port <= 0) {
        m_http.reset();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(options.port));
    }
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    while (!m_http->is_running())
        std::this_thread::yield();
}

void Listener::stop()
{
    if (!m_http)
        return;
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_http.reset();
}

} // namespace ksb::standin
