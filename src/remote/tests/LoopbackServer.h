#pragma once

// A server on loopback for proxy tests: answers each remote method with the answer set
// for it (else the common answer) and keeps what arrived. Serving has begun when the
// constructor returns, and an idle kept-alive connection does not hold up the end.

#include "DSConnection.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    LoopbackServer()
    {
        m_server.Post(R"re(/datasnap/rest/([^/]+)/"([^/]+)"/)re", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            const std::string method = req.matches[2].str();
            path = req.matches[1].str() + "." + method;
            body = req.body;
            calls.push_back(method);
            bodies[method] = req.body;
            const auto own = answers.find(method);
            res.set_content(own != answers.end() ? own->second : answer, "application/json");
        });
        m_server.set_keep_alive_max_count(1);
        const int port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(port);
    }
    ~LoopbackServer()
    {
        m_server.stop();
        m_thread.join();
    }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    ksb::datasnap::TDSConnection connection;
    std::string answer;                          // for a method without an answer of its own
    std::map<std::string, std::string> answers;  // by method name
    std::string path;                            // "Class.Method" of the last request
    std::string body;                            // body of the last request
    std::vector<std::string> calls;              // method names, in order
    std::map<std::string, std::string> bodies;   // last body per method

private:
    std::mutex m_mutex;
    httplib::Server m_server;
    std::thread m_thread;
};
