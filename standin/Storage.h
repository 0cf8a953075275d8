#pragma once

// The stand-in's data file: one SQLite file through Qt Sql, readable only by its owner.
// Each handler thread gets its own connection (WAL journal, busy time-out), made on
// first use; the connections are closed when the storage is destroyed, after the
// listeners have stopped. The journal is copied into the file by a thread of its own
// about once a second, so no writer waits for that copy.

#include <QSqlDatabase>
#include <QString>

#include <condition_variable>
#include <functional>
#include <thread>
#include <mutex>
#include <set>

namespace ksb::standin {

class Storage {
public:
    // Opens (creates) the file and its schema. Throws std::runtime_error on failure.
    explicit Storage(const QString &path);
    ~Storage();
    Storage(const Storage &) = delete;
    Storage &operator=(const Storage &) = delete;

    // The calling thread's connection.
    QSqlDatabase db();
    QString path() const { return m_path; }

    // True when the file holds no customer yet.
    bool isEmpty();

    // Runs `work` in one write transaction of the calling thread's connection. The write
    // lock is taken first, waiting up to the busy time-out while another writer holds it,
    // so what `work` reads stays true until its writes are committed. Commits when `work`
    // returns, rolls back and rethrows when it throws; a call inside another joins it.
    // Throws std::runtime_error when the lock cannot be had or the commit fails.
    void writeTransaction(const std::function<void(QSqlDatabase)> &work);

private:
    void createSchema();

    void copyJournal();

    QString m_path;
    QString m_prefix;
    std::mutex m_mutex;
    std::condition_variable m_stopCopying;
    bool m_stopping = false;
    std::thread m_copier;
    std::mutex m_writeMutex;
    std::set<QString> m_connections;
};

} // namespace ksb::standin
