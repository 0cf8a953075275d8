#include "DSConnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QHash>
#include <QUrl>

#include "Curl.h"

#include <algorithm>
#include <cerrno>

namespace ksb::datasnap {

EDSError::EDSError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

ETransportError::ETransportError(int socketCode, const QString &transportText)
    : EDSError(QStringLiteral("Socket Error # %1\n%2").arg(socketCode).arg(transportText)),
      m_socketCode(socketCode)
{
}

EServerError::EServerError(int httpStatus, const QString &message) : EDSError(message), m_httpStatus(httpStatus) {}

ESessionExpired::ESessionExpired(const QString &message) : EServerError(403, message) {}

namespace {

// Where the answer's body goes. The body is reserved once from the announced length, so
// that a large answer (a list of many thousands of rows) is not copied on every growth.
struct BodySink {
    CURL *curl = nullptr;
    QByteArray *body = nullptr;
};

size_t appendBody(char *data, size_t size, size_t n, void *user)
{
    auto *sink = static_cast<BodySink *>(user);
    if (sink->body->isEmpty()) {
        // An announced length is only a hint: a larger one than is sensible for an answer
        // is not taken on trust, and a body that turns out longer still grows as usual.
        constexpr curl_off_t kLargestReserve = curl_off_t(1) << 28;
        curl_off_t announced = -1;
        if (ksb::curl::easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
            sink->body->reserve(static_cast<qsizetype>(std::min(announced, kLargestReserve)));
    }
    sink->body->append(data, static_cast<qsizetype>(size * n));
    return size * n;
}

// Picks "dssession=<id>" out of a "Pragma" response header.
size_t readHeader(char *data, size_t size, size_t n, void *user)
{
    const QByteArray line = QByteArray::fromRawData(data, static_cast<qsizetype>(size * n));
    static constexpr QByteArrayView pragma("pragma:");
    // Every header line of every answer passes here: the name is compared in place.
    if (line.size() > pragma.size() && QByteArrayView(line).first(pragma.size()).compare(pragma, Qt::CaseInsensitive) == 0) {
        const QByteArray value = line.mid(pragma.size()).trimmed();
        const int at = value.indexOf("dssession=");
        if (at >= 0) {
            QByteArray id = value.mid(at + 10);
            const int end = id.indexOf(',');
            if (end >= 0)
                id.truncate(end);
            *static_cast<QByteArray *>(user) = id.trimmed();
        }
    }
    return size * n;
}

// Watches one call for its progress callback and its no-data time-out.
struct CallWatch {
    const DSCallOptions *options = nullptr;
    qint64 quietLimitMs = 0; // 0: no limit
    curl_off_t lastReceived = -1;
    curl_off_t lastSent = -1;
    QElapsedTimer quiet; // since the last byte in either direction
    bool stopped = false;
    bool silent = false;
};

int watchTransfer(void *user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
{
    auto *watch = static_cast<CallWatch *>(user);
    if (dlNow != watch->lastReceived || ulNow != watch->lastSent) {
        watch->lastReceived = dlNow;
        watch->lastSent = ulNow;
        watch->quiet.restart();
    } else if (watch->quietLimitMs > 0 && watch->quiet.elapsed() > watch->quietLimitMs) {
        watch->silent = true;
        return 1;
    }
    const DSTransferProgress &progress = watch->options->progress;
    if (progress && !progress(static_cast<qint64>(dlNow), static_cast<qint64>(dlTotal))) {
        watch->stopped = true;
        return 1;
    }
    return 0;
}

int socketCodeFor(CURLcode code, long osErrno)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return 10064;
    case CURLE_OPERATION_TIMEDOUT:
        return 10060;
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ENETUNREACH)
            return 10051;
        if (osErrno == EHOSTUNREACH)
            return 10064;
        if (osErrno == ETIMEDOUT)
            return 10060;
        return 10061;
    default:
        return 10054;
    }
}

QString errorTextOf(const QByteArray &body, int status)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        for (const char *key : {"error", "SessionExpired"}) {
            const QJsonValue v = o.value(QLatin1String(key));
            if (v.isString())
                return v.toString();
            if (v.isArray() && !v.toArray().isEmpty())
                return v.toArray().first().toVariant().toString();
        }
    }
    return QStringLiteral("The server answered with HTTP status %1.").arg(status);
}

} // namespace

// A thread's kept-alive connection. What stays the same from call to call is set on the
// handle once: the options that never change, and the URL of each method, the
// credentials and the header lines until the address, the credentials or the session
// change.
struct TDSConnection::Handle {
    CURL *curl = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The URLs of the methods called, for this host and port.
    QString urlHost;
    int urlPort = -1;
    QHash<std::pair<QString, QString>, QByteArray> urls;
    // The values last set on the handle; a null user marks none set yet.
    QString user, password, caFile;
    bool credentialsSet = false;
    QString headersSession;
    curl_slist *headers = nullptr;
    // The URL last set on the handle (libcurl keeps its own copy).
    QByteArray lastUrl;
    // The time-outs last set on the handle; -1 for none yet.
    long connectTimeoutMs = -1, timeoutMs = -1;

    Handle() : curl(ksb::curl::easy_init())
    {
        ksb::curl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        ksb::curl::easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        ksb::curl::easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        ksb::curl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        ksb::curl::easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        ksb::curl::easy_setopt(curl, CURLOPT_POST, 1L);
        ksb::curl::easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        ksb::curl::easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        ksb::curl::easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        ksb::curl::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        // A large answer is taken in large reads: fewer reads and calls of appendBody.
        ksb::curl::easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
        ksb::curl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
        ksb::curl::easy_setopt(curl, CURLOPT_HEADERFUNCTION, &readHeader);
        ksb::curl::easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    }
    ~Handle()
    {
        ksb::curl::easy_cleanup(curl);
        ksb::curl::slist_free_all(headers);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    // The request's header lines, with the session's when there is one.
    void useSession(const QString &session)
    {
        if (headers && session == headersSession)
            return;
        curl_slist *list = nullptr;
        list = ksb::curl::slist_append(list, "Content-Type: application/json");
        list = ksb::curl::slist_append(list, "Accept: application/json");
        list = ksb::curl::slist_append(list, "Expect:");
        if (!session.isEmpty())
            list = ksb::curl::slist_append(list, QByteArray("Pragma: dssession=" + session.toUtf8()).constData());
        ksb::curl::easy_setopt(curl, CURLOPT_HTTPHEADER, list);
        ksb::curl::slist_free_all(headers);
        headers = list;
        headersSession = session;
    }

    void useCredentials(const QString &u, const QString &p, const QString &ca)
    {
        if (credentialsSet && u == user && p == password && ca == caFile)
            return;
        ksb::curl::easy_setopt(curl, CURLOPT_USERNAME, u.toUtf8().constData());
        ksb::curl::easy_setopt(curl, CURLOPT_PASSWORD, p.toUtf8().constData());
        const QByteArray caPath = ca.toLocal8Bit();
        ksb::curl::easy_setopt(curl, CURLOPT_CAINFO, caPath.isEmpty() ? nullptr : caPath.constData());
        user = u;
        password = p;
        caFile = ca;
        credentialsSet = true;
    }

    void useTimeouts(long connectMs, long totalMs)
    {
        if (connectMs != connectTimeoutMs) {
            ksb::curl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
            connectTimeoutMs = connectMs;
        }
        if (totalMs != timeoutMs) {
            ksb::curl::easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
            timeoutMs = totalMs;
        }
    }
};

// libcurl is set up when its module is loaded, with the first transfer (Curl.h).
TDSConnection::TDSConnection() = default;

TDSConnection::~TDSConnection() = default;

void TDSConnection::setHostName(const QString &host)
{
    std::lock_guard lock(m_mutex);
    m_host = host.trimmed();
}

QString TDSConnection::hostName() const
{
    std::lock_guard lock(m_mutex);
    return m_host;
}

void TDSConnection::setPort(int port)
{
    std::lock_guard lock(m_mutex);
    m_port = port;
}

int TDSConnection::port() const
{
    std::lock_guard lock(m_mutex);
    return m_port;
}

void TDSConnection::setUserName(const QString &user)
{
    std::lock_guard lock(m_mutex);
    m_user = user;
}

void TDSConnection::setPassword(const QString &password)
{
    std::lock_guard lock(m_mutex);
    m_password = password;
}

void TDSConnection::setConnectTimeout(int ms)
{
    std::lock_guard lock(m_mutex);
    m_connectTimeoutMs = ms;
}

void TDSConnection::setReadTimeout(int ms)
{
    std::lock_guard lock(m_mutex);
    m_readTimeoutMs = ms;
}

void TDSConnection::setCaFile(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_caFile = path;
}

QString TDSConnection::baseUrl() const
{
    std::lock_guard lock(m_mutex);
    QString host = m_host;
    QString scheme = QStringLiteral("http");
    if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        scheme = QStringLiteral("https");
        host = host.mid(8);
    } else if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        host = host.mid(7);
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return scheme + QLatin1String("://") + host + QLatin1Char(':') + QString::number(m_port);
}

bool TDSConnection::Connected() const
{
    std::lock_guard lock(m_mutex);
    return m_connected;
}

void TDSConnection::Close()
{
    std::lock_guard lock(m_mutex);
    m_connected = false;
    m_sessionId.clear();
    ++m_sessionGeneration;
}

QString TDSConnection::sessionId() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionId;
}

void TDSConnection::setSessionId(const QString &id)
{
    std::lock_guard lock(m_mutex);
    m_sessionId = id;
    ++m_sessionGeneration;
}

void TDSConnection::Open()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_host.isEmpty())
            throw EDSError(QStringLiteral("No server address is set for the connection."));
    }
    post(QStringLiteral("DSAdmin"), QStringLiteral("GetPlatformName"), QByteArrayLiteral("{\"_parameters\":[]}"));
    std::lock_guard lock(m_mutex);
    m_connected = true;
}

TDSConnection::Handle &TDSConnection::handleForThisThread()
{
    std::lock_guard lock(m_mutex);
    auto &slot = m_handles[std::this_thread::get_id()];
    if (!slot)
        slot = std::make_unique<Handle>();
    return *slot;
}

QByteArray TDSConnection::post(const QString &serverClass, const QString &method, const QByteArray &body,
                               const DSCallOptions &options)
{
    Handle &h = handleForThisThread();
    long connectMs, readMs;
    quint64 generation;
    {
        // The handle is this thread's alone: it takes the shared state while the lock
        // is held, and sets on itself only what changed since its last call.
        std::lock_guard lock(m_mutex);
        if (h.urlHost != m_host || h.urlPort != m_port) {
            h.urls.clear();
            h.urlHost = m_host;
            h.urlPort = m_port;
        }
        if (h.curl) {
            h.useCredentials(m_user, m_password, m_caFile);
            h.useSession(m_sessionId);
        }
        generation = m_sessionGeneration;
        connectMs = m_connectTimeoutMs;
        readMs = m_readTimeoutMs;
    }
    const std::pair<QString, QString> key(serverClass, method);
    auto url = h.urls.constFind(key);
    if (url == h.urls.constEnd())
        url = h.urls.insert(key, (baseUrl() + QLatin1String("/datasnap/rest/")
                                  + QString::fromLatin1(QUrl::toPercentEncoding(serverClass)) + QLatin1String("/%22")
                                  + QString::fromLatin1(QUrl::toPercentEncoding(method)) + QLatin1String("%22/"))
                                     .toUtf8());
    return perform(h, *url, body, options, connectMs, readMs, generation);
}

QByteArray TDSConnection::perform(Handle &h, const QByteArray &url, const QByteArray &body,
                                  const DSCallOptions &options, long connectMs, long readMs, quint64 generation)
{
    CURL *c = h.curl;
    if (!c)
        throw ETransportError(socketCodeFor(CURLE_FAILED_INIT, 0),
                              ksb::curl::unavailable().isEmpty() ? QStringLiteral("The HTTP client could not start.")
                                                                 : ksb::curl::unavailable());
    // With a no-data time-out the call may last as long as data keeps flowing.
    h.useTimeouts(connectMs, options.noDataTimeoutSeconds > 0 ? 0L : readMs);

    QByteArray answer;
    QByteArray newSession;
    h.errorBuffer[0] = 0;
    if (url != h.lastUrl) {
        ksb::curl::easy_setopt(c, CURLOPT_URL, url.constData());
        h.lastUrl = url;
    }
    ksb::curl::easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    ksb::curl::easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    BodySink sink{c, &answer};
    ksb::curl::easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    ksb::curl::easy_setopt(c, CURLOPT_HEADERDATA, &newSession);
    CallWatch watch;
    const bool watched = options.progress || options.noDataTimeoutSeconds > 0;
    if (watched) {
        watch.options = &options;
        watch.quietLimitMs = qint64(options.noDataTimeoutSeconds) * 1000;
        watch.quiet.start();
        ksb::curl::easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &watchTransfer);
        ksb::curl::easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
        ksb::curl::easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode rc = ksb::curl::easy_perform(c);
    // The handle outlives this call; it must not keep pointers into our locals.
    ksb::curl::easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    ksb::curl::easy_setopt(c, CURLOPT_HEADERDATA, nullptr);
    ksb::curl::easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    if (watched) {
        ksb::curl::easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
        ksb::curl::easy_setopt(c, CURLOPT_XFERINFODATA, nullptr);
    }

    if (rc != CURLE_OK) {
        long osErrno = 0;
        ksb::curl::easy_getinfo(c, CURLINFO_OS_ERRNO, &osErrno);
        const QString text = QString::fromUtf8(h.errorBuffer[0] ? h.errorBuffer : ksb::curl::easy_strerror(rc));
        {
            std::lock_guard lock(m_mutex);
            m_connected = false;
        }
        if (watch.stopped)
            throw ETransportError(10054, QStringLiteral("The transfer was stopped."));
        if (watch.silent)
            throw ETransportError(10060, QStringLiteral("The server sent nothing for %1 seconds.")
                                             .arg(options.noDataTimeoutSeconds));
        throw ETransportError(socketCodeFor(rc, osErrno), text);
    }

    long status = 0;
    ksb::curl::easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (!newSession.isEmpty()) {
        std::lock_guard lock(m_mutex);
        if (generation == m_sessionGeneration)
            m_sessionId = QString::fromUtf8(newSession);
    }
    if (status == 200)
        return answer;

    const QString text = errorTextOf(answer, static_cast<int>(status));
    if (status == 403 && answer.contains("\"SessionExpired\"")) {
        {
            std::lock_guard lock(m_mutex);
            m_sessionId.clear();
            ++m_sessionGeneration;
            m_connected = false;
        }
        throw ESessionExpired(text);
    }
    throw EServerError(static_cast<int>(status), text);
}

} // namespace ksb::datasnap
