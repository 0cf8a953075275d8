/*
 * Runs one HTTP or HTTPS server on its own thread and hands its connections to a pool of workers.
 * Listener::start configures the server, installs the checks that run before routing, lets the
 * caller add routes, binds, and then starts the thread that accepts; stop undoes this and waits
 * for that thread. ElasticPool keeps its jobs, counters and threads under one mutex, and the
 * thread handles of workers that ended are joined by a later enqueue or by shutdown. FairTurns
 * stands apart from the listener: it hands out places in order to code that holds a Turn.
 */
#include "Listener.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace ksb::standin {

namespace {

// Workers for the connections: one per open connection up to a ceiling, so many
// kept-alive clients are served side by side; a worker idle for a while ends (never below
// the floor). Jobs queued when it stops are still served.
class ElasticPool final : public httplib::TaskQueue {
public:
    ElasticPool(std::size_t floor, std::size_t ceiling) : m_floor(floor), m_ceiling(ceiling < floor ? floor : ceiling)
    {
    }
    ~ElasticPool() override { shutdown(); }

    // Starts a worker when the queue outnumbers the idle ones. With 2 idle workers and 2 jobs
    // still queued, a third job gives 3 > 2 and a thread is added; at the ceiling the job waits in
    // the queue instead.
    void enqueue(std::function<void()> fn) override
    {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(fn));
            if (m_jobs.size() > m_idle && m_live < m_ceiling) {
                ++m_live;
                // The new worker first needs m_mutex, which is held here, so its handle is in
                // m_threads before it can run or end.
                std::thread t([this] { work(); });
                const auto id = t.get_id();
                m_threads.emplace(id, std::move(t));
            }
            ended = takeEnded();
        }
        m_cond.notify_one();
        // Joined after the lock is released, so other workers can take jobs meanwhile. A handle
        // must be joined before it is destroyed, or the program terminates.
        for (std::thread &t : ended)
            t.join();
    }

    // May be called twice: the first call takes the thread handles out of m_threads, so the
    // destructor's call finds none left to join.
    void shutdown() override
    {
        std::map<std::thread::id, std::thread> all;
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex, so a worker that has just tested its condition cannot fall
            // asleep and miss the notification below.
            m_stopping = true;
            all.swap(m_threads);
            m_ended.clear();
        }
        m_cond.notify_all();
        for (auto &[id, t] : all)
            if (t.joinable())
                t.join();
    }

private:
    // Threads that ended, taken out of the list to be joined (with m_mutex held).
    std::vector<std::thread> takeEnded()
    {
        std::vector<std::thread> out;
        for (const auto &id : m_ended) {
            auto it = m_threads.find(id);
            if (it != m_threads.end()) {
                out.push_back(std::move(it->second));
                m_threads.erase(it);
            }
        }
        m_ended.clear();
        return out;
    }

    void work()
    {
        constexpr auto kIdleEnd = std::chrono::seconds(10);
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_mutex);
                ++m_idle;
                // Gives false when the ten seconds passed with no job and no stop. With a floor of
                // 4 and 5 live workers, the first to time out ends; the next sees 4 > 4 fail and
                // waits again.
                const bool woken = m_cond.wait_for(lock, kIdleEnd, [this] { return !m_jobs.empty() || m_stopping; });
                --m_idle;
                // The queue is tested before m_stopping, so during a stop the workers first empty
                // it.
                if (m_jobs.empty()) {
                    if (m_stopping || (!woken && m_live > m_floor)) {
                        --m_live;
                        // During a stop, shutdown already holds the handles and joins them itself;
                        // otherwise the id is left for the next enqueue.
                        if (!m_stopping)
                            m_ended.push_back(std::this_thread::get_id());
                        return;
                    }
                    continue;
                }
                fn = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            fn();
        }
    }

    const std::size_t m_floor;
    const std::size_t m_ceiling;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_jobs;
    std::map<std::thread::id, std::thread> m_threads;
    std::vector<std::thread::id> m_ended;
    // Workers still in their loop. One that ended leaves this count at once, but stays in
    // m_threads until it is joined.
    std::size_t m_live = 0;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

// The library listens with a queue of 5 connections not yet accepted; when many clients
// connect at once the rest are reset. The listening socket of the port gets a long queue.
void lengthenAcceptQueue(int port)
{
    // The library does not hand out its listening socket, so it is looked up among the process's
    // open descriptors. When the directory cannot be opened, the queue keeps its length.
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    while (const dirent *e = ::readdir(fds)) {
        // The entries "." and ".." become 0 and are skipped together with the standard streams.
        const int fd = std::atoi(e->d_name);
        if (fd <= 2 || fd == ::dirfd(fds))
            continue;
        int listening = 0;
        socklen_t len = sizeof listening;
        sockaddr_storage addr{};
        socklen_t addrLen = sizeof addr;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &addrLen) != 0)
            continue;
        const int bound = addr.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in *>(&addr)->sin_port)
                          : addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_port)
                                                       : -1;
        // Calling listen again on a listening socket just changes its queue length; the kernel may
        // cap the value. The -1 of another address family matches no port.
        if (bound == port)
            ::listen(fd, SOMAXCONN);
    }
    ::closedir(fds);
}

// The text goes into the JSON unescaped, so callers must pass one without quotes or backslashes.
void refuse(httplib::Response &res, int status, const char *text)
{
    res.status = status;
    // The body was not read: the connection cannot carry another request.
    res.set_header("Connection", "close");
    res.set_content(std::string("{\"error\":\"") + text + "\"}", "application/json");
}

} // namespace

// Lives on the stack of the thread waiting in enter; m_waiting holds a pointer to it until leave
// removes it. The flag tells a granted place from a spurious wake-up.
struct FairTurns::Waiter {
    std::condition_variable granted;
    bool ready = false;
};

// At least one place, since with none every enter would wait forever.
FairTurns::FairTurns(int places) : m_places(std::max(places, 1))
{
}

void FairTurns::enter()
{
    std::unique_lock lock(m_mutex);
    if (m_taken < m_places && m_waiting.empty()) {
        ++m_taken;
        return;
    }
    Waiter me;
    m_waiting.push_back(&me);
    // m_taken is not raised after the wait, because leave passed on a place that is still counted.
    // With 2 places taken and one waiter, a leave keeps the count at 2.
    me.granted.wait(lock, [&me] { return me.ready; });
}

void FairTurns::leave()
{
    std::lock_guard lock(m_mutex);
    if (m_waiting.empty()) {
        --m_taken;
        return;
    }
    // The place passes to the longest waiting, who wakes holding it.
    Waiter *next = m_waiting.front();
    m_waiting.pop_front();
    next->ready = true;
    // Notified with the mutex held: once it is free, the waiter can return from enter and its
    // Waiter is gone.
    next->granted.notify_one();
}

Listener::~Listener()
{
    stop();
}

// A running server is stopped first, so a failed start leaves none running.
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
    const std::size_t ceiling = static_cast<std::size_t>(std::max(options.maxWorkers, 1));
    // The library calls this when it begins to listen and deletes the pool afterwards. A
    // maxWorkers of 64 gives a floor of 4, and 2 gives a floor and ceiling of 2.
    m_http->new_task_queue = [ceiling] { return new ElasticPool(std::min<std::size_t>(4, ceiling), ceiling); };
    m_http->set_keep_alive_timeout(options.keepAliveSeconds);
    m_http->set_keep_alive_max_count(static_cast<std::size_t>(std::max(options.keepAliveRequests, 1)));
    m_http->set_payload_max_length(options.maxBody);
    m_http->set_tcp_nodelay(true);
    // The handler outlives this call, so it gets copies of the limits and callbacks, not the
    // options reference.
    const std::size_t maxBody = options.maxBody;
    const std::size_t openBody = std::min(options.openBody, options.maxBody);
    const auto accept = options.acceptCredentials;
    const auto trusted = options.trusted;
    m_http->set_pre_routing_handler([=](const httplib::Request &req, httplib::Response &res) {
        using R = httplib::Server::HandlerResponse;
        if (accept && !accept(req.get_header_value("Authorization"), req.remote_addr)) {
            refuse(res, 401, "Unauthorized");
            return R::Handled;
        }
        if (req.has_header("Content-Length")) {
            const std::string announced = req.get_header_value("Content-Length");
            char *end = nullptr;
            const unsigned long long length = std::strtoull(announced.c_str(), &end, 10);
            // With the default limits, 100000 bytes needs `trusted` to agree and 2000000 is
            // refused for everyone. Text after the digits is refused too, and a number too large
            // to hold becomes the largest value, which is over the limit.
            if (announced.empty() || *end != '\0' || length > maxBody
                || (length > openBody && trusted && !trusted(req))) {
                refuse(res, 413, "The request body is too large.");
                return R::Handled;
            }
        } else if (req.has_header("Transfer-Encoding") && trusted && !trusted(req)) {
            refuse(res, 411, "The request body must announce its length.");
            return R::Handled;
        }
        return R::Unhandled;
    });
    // Runs before binding, so the routes exist when the first request comes in. A pre-routing
    // handler set there would replace the one above.
    setUp(*m_http);
    m_port = options.port == 0 ? m_http->bind_to_any_port(host)
                               : (m_http->bind_to_port(host, options.port) ? options.port : -1);
    if (m_port <= 0) {
        m_http.reset();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(options.port));
    }
    // Must follow the bind, which is what makes the socket listen; before it no descriptor would
    // match.
    lengthenAcceptQueue(m_port);
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // The library's stop has no effect until the server runs, so returning earlier could let a
    // quick stop() wait for a thread that never ends.
    while (!m_http->is_running())
        std::this_thread::yield();
}

void Listener::stop()
{
    if (!m_http)
        return;
    // Ends the accept loop; the serving thread then shuts the pool down, which is why the server
    // is destroyed after the join. A route must not call this, as the join would wait for the
    // worker running that route.
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_http.reset();
}

} // namespace ksb::standin
