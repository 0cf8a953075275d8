#pragma once

// The stand-in's data file: one SQLite file through Qt Sql, readable only by its owner.
// Each handler thread gets its own connection (WAL journal, busy time-out), made on
// first use; the connections are closed when the storage is destroyed, after the
// listeners have stopped.

#include <QSqlDatabase>
#include <QString>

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

private:
    void createSchema();

    QString m_path;
    QString m_prefix;
    std::mutex m_mutex;
    std::set<QString> m_connections;
};

} // namespace ksb::standin
