#pragma once

// One HTTP(S) listener of the stand-in: an httplib server bound to an address and port
// and serving on a thread of its own until stop(). The servers of the stand-in (the
// authentication server, the update server, the job interface) each own one and add
// their routes when it starts.

#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace ksb::standin {

struct ListenerOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    // Both set: serve https with this certificate and key (PEM files); else plain http.
    QString tlsCertFile;
    QString tlsKeyFile;
};

class Listener {
public:
    Listener() = default;
    ~Listener(); // stops
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Makes a new server, lets `setUp` add its routes and settings, binds and serves.
    // Returns when the server accepts requests. Throws std::runtime_error when the port
    // cannot be bound or the certificate and key cannot be loaded.
    void start(const ListenerOptions &options, const std::function<void(httplib::Server &)> &setUp);
    // Stops serving and waits for the serving thread; nothing when not started.
    void stop();
    // The bound port, kept after stop(); 0 before the first start.
    int port() const { return m_port; }

private:
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace ksb::standin
