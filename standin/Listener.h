#pragma once

// One HTTP(S) listener of the stand-in: an httplib server bound to an address and port
// and serving on threads of its own until stop(). Every server of the stand-in (the
// application server, the authentication server, the update server, the job interface)
// owns one and adds its routes when it starts.
//
// What a message may cost is bounded here, before any route runs and before its body is
// read:
// - with `acceptCredentials` set, a request whose "Authorization" header it refuses gets
//   401;
// - a body larger than `openBody` is refused with 413 from its announced length unless
//   `trusted` accepts the request (a live session, the publisher's credentials); an
//   untrusted body sent in chunks, whose length is not announced, gets 411;
// - a body larger than `maxBody` is refused with 413 (a trusted body sent in chunks is
//   cut off at the same size);
// - connections are served by a pool of workers that grows with the number of open
//   connections up to `maxWorkers` and shrinks when they go idle; a kept-alive connection
//   is let go after `keepAliveSeconds` of idleness or `keepAliveRequests` requests, so a
//   few busy clients never hold every worker while others wait.

#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
}

namespace ksb::standin {

struct ListenerOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    // Both set: serve https with this certificate and key (PEM files); else plain http.
    QString tlsCertFile;
    QString tlsKeyFile;
    std::size_t maxBody = 1u << 20;
    std::size_t openBody = 64u * 1024u; // the most an untrusted request may send
    std::function<bool(const httplib::Request &)> trusted; // unset: every request may send maxBody
    // The "Authorization" header and the caller's address; unset: any.
    std::function<bool(const std::string &authorization, const std::string &peer)> acceptCredentials;
    int maxWorkers = 64;
    int keepAliveSeconds = 1;
    int keepAliveRequests = 100;
};

// Turns at a limited number of places, given in the order they were asked for: requests
// of many clients are served in turn, so a client whose next request always arrives
// first cannot take more than its share. Thread-safe.
class FairTurns {
public:
    explicit FairTurns(int places);
    FairTurns(const FairTurns &) = delete;
    FairTurns &operator=(const FairTurns &) = delete;

    // Holds a place from construction to destruction.
    class Turn {
    public:
        explicit Turn(FairTurns &turns) : m_turns(turns) { m_turns.enter(); }
        ~Turn() { m_turns.leave(); }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        FairTurns &m_turns;
    };

private:
    struct Waiter;
    void enter();
    void leave();

    const int m_places;
    int m_taken = 0;
    std::mutex m_mutex;
    std::deque<Waiter *> m_waiting;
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
    // Stops serving and waits for the serving threads; nothing when not started.
    void stop();
    // The bound port, kept after stop(); 0 before the first start.
    int port() const { return m_port; }

private:
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace ksb::standin
