#include "Storage.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ksb::standin {

namespace {

std::atomic<int> g_instances{0};

// The connections a thread made; a worker thread that ends closes its own (a thread that
// comes later may have the same id and opens a fresh one).
struct ThreadConnections {
    std::vector<QString> names;
    ~ThreadConnections()
    {
        for (const QString &name : names)
            QSqlDatabase::removeDatabase(name);
    }
};
thread_local ThreadConnections t_connections;

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS customers (klantid INTEGER PRIMARY KEY, naam TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS users (klantid INTEGER NOT NULL, loginname TEXT NOT NULL, userfullname TEXT NOT NULL "
    "DEFAULT '', passhash TEXT NOT NULL, isadmin INTEGER NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 2, "
    "stijl INTEGER NOT NULL DEFAULT 0, schaal INTEGER NOT NULL DEFAULT 100, PRIMARY KEY (klantid, loginname))",
    "CREATE TABLE IF NOT EXISTS dossiers (dossierid INTEGER PRIMARY KEY, klantid INTEGER NOT NULL, naam TEXT NOT NULL, "
    "owner TEXT NOT NULL DEFAULT '', pwreq TEXT NOT NULL DEFAULT 'N', pwhash TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, sessionid INTEGER NOT NULL UNIQUE, klantid INTEGER "
    "NOT NULL, loginname TEXT NOT NULL, dossierid INTEGER NOT NULL DEFAULT -1, created REAL NOT NULL, lastused REAL NOT "
    "NULL, closed INTEGER NOT NULL DEFAULT 0)",
    // The fiscal year each session opened last, kept beside its session row.
    "CREATE TABLE IF NOT EXISTS session_years (token TEXT PRIMARY KEY, bjnr INTEGER NOT NULL)",
    // The work date and active period each session set (B_PAR_Werkdatum), for the dossier
    // and fiscal year it had open then.
    "CREATE TABLE IF NOT EXISTS session_workdates (token TEXT PRIMARY KEY, dossierid INTEGER NOT NULL, bjnr INTEGER "
    "NOT NULL, soort INTEGER NOT NULL, werkdatum REAL NOT NULL, van REAL NOT NULL, tot REAL NOT NULL)",
    "CREATE TABLE IF NOT EXISTS boekjaren (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, kode TEXT NOT NULL, oms "
    "TEXT NOT NULL DEFAULT '', van REAL NOT NULL, tot REAL NOT NULL, afgesloten TEXT NOT NULL DEFAULT 'N', soort "
    "INTEGER NOT NULL DEFAULT 500, PRIMARY KEY (dossierid, nr))",
    // The journals of a fiscal year: dtype for purchases and sales 0 invoices and credit
    // notes, 1 invoices only, 2 credit notes only; for miscellaneous 2 the depreciation
    // journal. params holds "NAME=value" lines. A code is unique within its kind.
    "CREATE TABLE IF NOT EXISTS dagboeken (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, dagb TEXT NOT NULL, "
    "soortdoc TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', munt TEXT NOT NULL DEFAULT "
    "'EUR', muntdec INTEGER NOT NULL DEFAULT 2, isdefault TEXT NOT NULL DEFAULT 'N', scandagb TEXT NOT NULL DEFAULT '', "
    "dtype INTEGER NOT NULL DEFAULT 0, dsoort INTEGER NOT NULL DEFAULT 0, params TEXT NOT NULL DEFAULT '', "
    "iban TEXT NOT NULL DEFAULT '', bic TEXT NOT NULL DEFAULT '', lcent TEXT NOT NULL DEFAULT 'J', "
    "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb))",
    "CREATE TABLE IF NOT EXISTS docfiles (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, filenr INTEGER NOT NULL, type INTEGER NOT NULL DEFAULT 0, filename "
    "TEXT NOT NULL DEFAULT '', ext TEXT NOT NULL DEFAULT '', oms TEXT NOT NULL DEFAULT '', content BLOB, PRIMARY KEY "
    "(dossierid, bjnr, soortdoc, dagb, volgnr, filenr))",
    // The mail providers; a provider with ms_useusersettings lets each user give the
    // server address, port and TLS mode, the others bring their own.
    "CREATE TABLE IF NOT EXISTS cl_emailservers (ms_serverid INTEGER PRIMARY KEY, ms_omschrijving TEXT NOT NULL "
    "DEFAULT '', ms_host TEXT NOT NULL DEFAULT '', ms_port INTEGER NOT NULL DEFAULT 0, ms_tls TEXT NOT NULL DEFAULT '', "
    "ms_useusersettings INTEGER NOT NULL DEFAULT 0, ms_serveraddr TEXT NOT NULL DEFAULT '', ms_tlsversion TEXT NOT NULL "
    "DEFAULT '')",
    // A user's mail settings (S_CL_Users_UpdateMail); the address is the sender of the
    // mails sent for that user. The mail password is not kept: a real server keeps it in
    // its own protected store.
    "CREATE TABLE IF NOT EXISTS user_mail (klantid INTEGER NOT NULL, loginname TEXT NOT NULL, serverid INTEGER NOT "
    "NULL, port INTEGER NOT NULL, serveraddr TEXT NOT NULL, tlsversion TEXT NOT NULL, address TEXT NOT NULL, maillogin "
    "TEXT NOT NULL, passwordset INTEGER NOT NULL, PRIMARY KEY (klantid, loginname))",
    "CREATE TABLE IF NOT EXISTS cl_dos_btw (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, van REAL, tot REAL, "
    "btwa INTEGER, icl INTEGER, btwl INTEGER, fiches INTEGER, PRIMARY KEY (dossierid, volgnr))",
    "CREATE TABLE IF NOT EXISTS cl_resourcestrings (id INTEGER PRIMARY KEY, taal0 TEXT, taal1 TEXT, taal2 TEXT, taal3 "
    "TEXT)",
};

} // namespace

Storage::Storage(const QString &path) : m_path(path)
{
    m_prefix = QStringLiteral("qvstandin-%1-").arg(g_instances.fetch_add(1));
    {
        // Created readable by its owner only before anything is written to it.
        QFile f(path);
        if (!f.exists()) {
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot create the data file " + path.toStdString());
            f.close();
        }
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    createSchema();
    m_copier = std::thread([this] { copyJournal(); });
}

Storage::~Storage()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopCopying.notify_all();
    m_copier.join();
    std::lock_guard lock(m_mutex);
    for (const QString &name : m_connections)
        QSqlDatabase::removeDatabase(name);
}

QSqlDatabase Storage::db()
{
    std::ostringstream id;
    id << std::this_thread::get_id();
    const QString name = m_prefix + QString::fromStdString(id.str());
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    {
        std::lock_guard lock(m_mutex);
        m_connections.insert(name);
    }
    t_connections.names.push_back(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw std::runtime_error("cannot open the data file: " + db.lastError().text().toStdString());
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // A commit reaches the journal before it is answered, so a killed stand-in loses
    // nothing it confirmed; only the journal's copy into the file waits for a checkpoint.
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // The journal is copied by copyJournal() every second, without waiting on anyone. That
    // copy lags behind while writers keep coming, and a journal is only started afresh once
    // it is copied whole; so a writer that finds more than 1,000 pages (4 MB) in it copies
    // them itself right after its commit (while it still holds the writers' turn), and the
    // next writer starts the journal afresh, its file cut back to 4 MB.
    q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=1000"));
    q.exec(QStringLiteral("PRAGMA journal_size_limit=4194304"));
    return db;
}

void Storage::copyJournal()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopCopying.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; })) {
        lock.unlock();
        // Copies what no reader still needs; writers go on meanwhile.
        QSqlQuery(db()).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        lock.lock();
    }
}

void Storage::createSchema()
{
    QSqlDatabase d = db();
    for (const char *stmt : kSchema) {
        QSqlQuery q(d);
        if (!q.exec(QLatin1String(stmt)))
            throw std::runtime_error("cannot create the schema: " + q.lastError().text().toStdString());
    }
}

void Storage::writeTransaction(const std::function<void(QSqlDatabase)> &work)
{
    thread_local int depth = 0;
    QSqlDatabase d = db();
    if (depth > 0) {
        work(d);
        return;
    }
    // Writers of this stand-in queue here, woken as soon as the one before is done; the
    // database's busy time-out (which polls with growing pauses) is left for writers of
    // other processes.
    std::lock_guard writers(m_writeMutex);
    QSqlQuery begin(d);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw std::runtime_error("the data file is busy: " + begin.lastError().text().toStdString());
    ++depth;
    try {
        work(d);
    } catch (...) {
        --depth;
        QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    --depth;
    QSqlQuery commit(d);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const std::string reason = commit.lastError().text().toStdString();
        QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
        throw std::runtime_error("the change cannot be stored: " + reason);
    }
}

bool Storage::isEmpty()
{
    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM customers"));
    return !q.next() || q.value(0).toInt() == 0;
}

} // namespace ksb::standin
