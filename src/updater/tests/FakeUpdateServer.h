/*
 * Answers the updater's POST calls on a loopback port, from a thread that the constructor starts
 * and the destructor ends. A request passes through handle(), which keeps its authorization
 * header, unpacks the version record sent as first parameter and hands it to getVersions() or
 * downloadFile(). Tests put builds and files in beforehand and afterwards ask which files were
 * requested; the setters, getters and answers share that data under m_mutex. The names that make a
 * file misbehave are plain members written without the lock, so set them while no request is
 * running.
 */
#pragma once

// A small update server on loopback for the updater's tests: the latest build of each
// module, the files of the builds, and ways to misbehave (a broken connection, a wrong
// announced size, a refusal).

#include "MemTable.h"
#include "TFDJSONDataSets.h"
#include "Unmarshal.h"
#include "UPDATE500Objects.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <mutex>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <thread>

// The order of the fields matters, since tests fill them by position: { 5, 0, 69, 4, 0, ... } is
// qv 5, app 0, server 69, intern 4, client 0. fnames holds one file per line, separated by CR LF,
// with an optional ";P" or ";D" behind the name.
struct FakeBuild {
    int qv = 0, app = 0, server = 0, intern = 0, client = 0;
    QString fnames;
};

class FakeUpdateServer {
public:
    FakeUpdateServer()
    {
        // Done before the listener thread starts, so that no request is unmarshalled while the
        // classes are still being registered.
        ksb::updater::RegisterUpdateRecordClasses();
        // The method name stands between quotes in the path and the closing slash is required:
        // /datasnap/rest/DSAdmin/"X"/ gives DSAdmin as first match and X as second.
        m_server.Post(R"re(/datasnap/rest/([^/]+)/"([^/]+)"/)re",
            [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); });
        // Bound here and not in the thread, so port() is valid as soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] {
            m_server.listen_after_bind();
            // The flag changes under the mutex the destructor waits with; otherwise the
            // notification could fall between its check and its wait.
            std::lock_guard lock(m_stateMutex);
            m_listening = false;
            m_stopped.notify_all();
        });
    }
    // A stop() that comes before the listener runs is lost, so it is sent again until the
    // listener has returned; a listener that never returns ends the test program rather
    // than hanging it.
    ~FakeUpdateServer()
    {
        std::unique_lock lock(m_stateMutex);
        // wait_for() gives the lock back while it waits, which lets the listener thread clear
        // m_listening. A thousand rounds of 10 ms make about ten seconds before giving up.
        for (int i = 0; m_listening && i < 1000; ++i) {
            m_server.stop();
            m_stopped.wait_for(lock, std::chrono::milliseconds(10), [this] { return !m_listening; });
        }
        if (m_listening) {
            std::fprintf(stderr, "FakeUpdateServer: the listener did not stop\n");
            std::abort();
        }
        lock.unlock();
        m_thread.join();
    }
    int port() const { return m_port; }

    void setBuild(const QString &app, const FakeBuild &b)
    {
        std::lock_guard lock(m_mutex);
        builds[app] = b;
    }
    void setFile(const QString &name, const QByteArray &content)
    {
        std::lock_guard lock(m_mutex);
        files[name] = content;
    }
    // Names in order of arrival, including those that were refused; a copy, so the caller can use
    // it while requests go on.
    QStringList requestedFiles() const
    {
        std::lock_guard lock(m_mutex);
        return m_requested;
    }
    std::string lastAuthorization() const
    {
        std::lock_guard lock(m_mutex);
        return m_auth;
    }

    // Misbehaviour for one file name.
    QString breakFile; // the answer stops half-way and the connection closes
    // Only the number in the answer is wrong, by 10 bytes; the content itself arrives whole.
    QString shortFile; // the announced size is larger than the content
    QString slowFile; // the answer comes in pieces of 64 KiB, 5 ms apart
    // Atomic because a test changes it while the listener is running. 0 gives a list without rows,
    // 2 gives the same build twice.
    std::atomic<int> getVersionsRows { 1 }; // rows of the list "VERSIONS"

private:
    void handle(const httplib::Request &req, httplib::Response &res)
    {
        const std::string cls = req.matches[1], method = req.matches[2];
        {
            // The lock ends with this block: getVersions() and downloadFile() take m_mutex again,
            // and a std::mutex locked twice by one thread would hang.
            std::lock_guard lock(m_mutex);
            m_auth = req.get_header_value("Authorization");
        }
        // Answered before the body is parsed, so these calls need no version record.
        if (cls == "DSAdmin") {
            res.set_content(R"({"result":["Linux"]})", "application/json");
            return;
        }
        simdjson::dom::parser parser;
        const simdjson::dom::element body
            = ksb::datasnap::parseJson(parser, QByteArray::fromStdString(req.body));
        ksb::datasnap::Unmarshaller u;
        const std::unique_ptr<TQVVersion> v = u.readRecord<TQVVersion>(body["_parameters"].at(0));
        if (method == "GetVersions")
            getVersions(*v, res);
        else if (method == "DownloadFile")
            downloadFile(*v, res);
        else {
            res.status = 400;
            res.set_content(R"({"error":"unknown method"})", "application/json");
        }
    }

    void getVersions(const TQVVersion &v, httplib::Response &res)
    {
        std::lock_guard lock(m_mutex);
        // A module without a build is no error here: the answer is a normal one with null as its
        // result.
        if (!builds.contains(v.App)) {
            res.set_content(R"({"result":[null]})", "application/json");
            return;
        }
        using ksb::memtable::FieldType;
        auto t = std::make_unique<ksb::memtable::TFDMemTable>();
        for (const char *n :
            { "qvversie", "appversie", "serverversie", "interneversie", "clientversie" })
            t->AddField(QString::fromLatin1(n), FieldType::Integer);
        t->AddField(QStringLiteral("fnames"), FieldType::String, 4000);
        t->Open();
        // A reference into the map, valid because the lock is held until the answer is made.
        const FakeBuild &b = builds[v.App];
        for (int i = 0; i < getVersionsRows; ++i) {
            t->Append();
            t->FieldByName("qvversie").SetAsInteger(b.qv);
            t->FieldByName("appversie").SetAsInteger(b.app);
            t->FieldByName("serverversie").SetAsInteger(b.server);
            t->FieldByName("interneversie").SetAsInteger(b.intern);
            t->FieldByName("clientversie").SetAsInteger(b.client);
            t->FieldByName("fnames").SetAsString(b.fnames);
            t->Post();
        }
        ksb::datasnap::TFDJSONDataSets ds;
        ds.Add(QStringLiteral("VERSIONS"), std::move(t));
        res.set_content(("{\"result\":[" + ds.toJson() + "]}").toStdString(), "application/json");
    }

    void downloadFile(const TQVVersion &v, httplib::Response &res)
    {
        std::lock_guard lock(m_mutex);
        // Noted before the lookup, so a test also sees requests for files that do not exist.
        m_requested << v.FileNames;
        if (!files.contains(v.FileNames)) {
            res.status = 404;
            res.set_content(R"({"error":"Bestand niet gevonden"})", "application/json");
            return;
        }
        const QByteArray content = files[v.FileNames];
        // For "nieuw programma", 15 bytes, the answer says 15, or 25 when it is the short file.
        const qint64 announced = content.size() + (v.FileNames == shortFile ? 10 : 0);
        const std::string answer = "{\"result\":[" + std::to_string(announced) + ",\""
            + content.toBase64().toStdString() + "\"]}";
        if (v.FileNames == breakFile) {
            // The provider runs after this method has returned, so it holds its own copy of the
            // answer. The full length is announced although only half is sent.
            res.set_content_provider(answer.size(), "application/json",
                [answer](size_t offset, size_t, httplib::DataSink &sink) {
                    if (offset > 0)
                        return false; // the connection breaks off
                    sink.write(answer.data(), answer.size() / 2);
                    return true;
                });
            return;
        }
        if (v.FileNames == slowFile) {
            res.set_content_provider(answer.size(), "application/json",
                [answer](size_t offset, size_t length, httplib::DataSink &sink) {
                    // Called again with a higher offset until the whole length is sent, so the
                    // pause comes before each piece.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    sink.write(answer.data() + offset, std::min<size_t>(length, 64 * 1024));
                    return true;
                });
            return;
        }
        res.set_content(answer, "application/json");
    }

    // Guards builds, files, m_requested and m_auth; mutable because the const getters lock it too.
    mutable std::mutex m_mutex;
    QMap<QString, FakeBuild> builds;
    QMap<QString, QByteArray> files;
    QStringList m_requested;
    std::string m_auth;
    httplib::Server m_server;
    int m_port = 0;
    std::mutex m_stateMutex;
    std::condition_variable m_stopped;
    // Starts as true, so a destructor that runs before the thread gets going still waits for it.
    // Guarded by m_stateMutex.
    bool m_listening = true; // until listen_after_bind() has returned
    std::thread m_thread;
};
