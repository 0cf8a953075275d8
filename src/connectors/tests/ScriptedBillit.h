/*
 * Plays the Billit service for tests that look at single HTTP requests. A test scripts answers per
 * path, points the connector at settings() and afterwards checks what seen() recorded. The server
 * handles requests on its own threads, so one mutex guards both the record and the scripted
 * answers. Requests are recorded before an answer is looked up, so those that end in 404 are found
 * there too.
 */
#pragma once

// A Billit interface on loopback whose answers a test scripts per request: every request
// is recorded (method, target, headers, body), and the next scripted answer for its path
// is given, else 404.

#include "QV5.BillitConnector.h"

#include <httplib.h>

#include <QString>

#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class ScriptedBillit {
public:
    struct Seen {
        std::string method, path, target, body;
        httplib::Headers headers;
        // Gives the first value, and an empty string when the header is absent. Use has() to tell
        // a missing header from an empty one.
        std::string header(const char *name) const
        {
            auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
        bool has(const char *name) const { return headers.find(name) != headers.end(); }
    };
    struct Answer {
        int status = 200;
        std::string body;
    };

    ScriptedBillit()
    {
        auto handle = [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(m_lock);
            m_seen.push_back({ req.method, req.path, req.target, req.body, req.headers });
            auto &queue = m_answers[req.path];
            if (queue.empty()) {
                res.status = 404;
                return;
            }
            const Answer a = queue.front();
            // With 500 and 200 scripted, three requests get 500, 200 and 200.
            if (queue.size() > 1)
                queue.pop_front();
            res.status = a.status;
            res.set_content(a.body, "application/json");
        };
        m_http.Get(".*", handle);
        m_http.Post(".*", handle);
        m_http.Patch(".*", handle);
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // Waits until the server runs, so a test can send its first request as soon as the
        // constructor returns.
        while (!m_http.is_running())
            std::this_thread::yield();
    }
    ~ScriptedBillit()
    {
        // stop() ends the listening loop, without which the join would not return.
        m_http.stop();
        m_thread.join();
    }

    // Answers for `path` in turn; the last one stays for later requests.
    void script(const std::string &path, std::vector<Answer> answers)
    {
        std::lock_guard lock(m_lock);
        // Replaces what was left of an earlier script for this path.
        m_answers[path] = std::deque<Answer>(answers.begin(), answers.end());
    }
    std::vector<Seen> seen()
    {
        std::lock_guard lock(m_lock);
        return m_seen;
    }
    void forget()
    {
        std::lock_guard lock(m_lock);
        m_seen.clear();
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    TBillitSettings settings() const
    {
        TBillitSettings s;
        s.apiUrl = base();
        s.logonUrl = base() + QStringLiteral("/Account/Logon");
        s.clientId = QStringLiteral("client-of-the-test");
        s.clientSecret = QStringLiteral("secret-of-the-test");
        s.callbackPort = 0;
        s.http.connectTimeoutMs = 5000;
        s.http.readTimeoutMs = 10000;
        return s;
    }

private:
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_lock;
    std::vector<Seen> m_seen;
    std::map<std::string, std::deque<Answer>> m_answers;
};
