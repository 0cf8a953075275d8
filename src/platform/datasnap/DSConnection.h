#pragma once

// The client's connection to an application server that speaks the REST dialect of
// remote methods:
//
//   POST {scheme}://{host}:{port}/datasnap/rest/{ServerClass}/%22{Method}%22/
//   body     {"_parameters":[in-parameters in declaration order]}
//   headers  Content-Type and Accept application/json, HTTP Basic user and password,
//            "Pragma: dssession=<id>" once the server has given a session id
//   answer   200 {"result":[out-parameters..., result]}
//            non-200 {"error":"text"}; 403 {"SessionExpired":"text"} drops the session id
//
// Threads: every calling thread gets its own libcurl handle (HTTP/1.1 keep-alive), so a
// worker's long upload never blocks the window's calls; all handles share the address,
// the credentials and the session id. One mutex guards that state, never a whole call.
// Calls are synchronous on the calling thread.
//
// Errors: every failure of a call reaches the caller as an EDSError (see below); the
// connection stays usable for the next call.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace ksb::datasnap {

// Base of every failure of a remote call; message() is the text for the user.
class EDSError : public std::runtime_error {
public:
    explicit EDSError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The server was not reached or the exchange broke off. socketCode() is the socket
// error number the callers know: 10061 connection refused, 10051 network unreachable,
// 10064 host unreachable or unknown, 10060 time-out, 10054 anything else.
class ETransportError : public EDSError {
public:
    ETransportError(int socketCode, const QString &transportText);
    int socketCode() const { return m_socketCode; }

private:
    int m_socketCode;
};

// The server answered, but not with a usable answer: a non-200 status with its
// {"error":...} text, or an answer that is no valid result.
class EServerError : public EDSError {
public:
    EServerError(int httpStatus, const QString &message);
    int httpStatus() const { return m_httpStatus; }

private:
    int m_httpStatus;
};

// 403 {"SessionExpired":...}: the session id was dropped and the connection closed.
class ESessionExpired : public EServerError {
public:
    explicit ESessionExpired(const QString &message);
};

// Progress of one call's answer: the bytes received so far and the length the server
// announced (0 while unknown). It is called as data arrives and about once a second while
// none does. Returning false stops the call, which then throws ETransportError 10054.
using DSTransferProgress = std::function<bool(qint64 received, qint64 expected)>;

// What one call may add to the connection's settings; the default adds nothing.
struct DSCallOptions {
    DSTransferProgress progress;
    // More than 0: the call ends with ETransportError 10060 when nothing is sent or
    // received for this many seconds, and the connection's read time-out does not apply,
    // so a large answer may take as long as it keeps flowing.
    int noDataTimeoutSeconds = 0;
};

class TDSConnection {
public:
    TDSConnection();
    ~TDSConnection();
    TDSConnection(const TDSConnection &) = delete;
    TDSConnection &operator=(const TDSConnection &) = delete;

    // Host name or address; a text beginning with "https://" selects TLS with
    // certificate verification (there is no fall-back to plain HTTP).
    void setHostName(const QString &host);
    QString hostName() const;
    void setPort(int port);
    int port() const;
    // HTTP Basic credentials sent with every request.
    void setUserName(const QString &user);
    void setPassword(const QString &password);
    // Milliseconds; defaults 10 000 (connect) and 30 000 (the whole answer).
    void setConnectTimeout(int ms);
    void setReadTimeout(int ms);
    // Extra CA certificates (PEM) trusted besides the system ones; empty for none.
    void setCaFile(const QString &path);

    // "http://host:port" or "https://host:port", without trailing slash.
    QString baseUrl() const;

    // Contacts the server (a refusal or an unreachable host raises here) and marks the
    // connection open. Throws EDSError. The call is DSAdmin."GetPlatformName" with no
    // parameters, which a server answers without a session ({"result":["<name>"]}).
    void Open();
    // True from a successful Open() until Close(), a transport failure or a 403.
    bool Connected() const;
    // Drops the session id and marks the connection closed (kept-alive TCP connections
    // of the calling threads are not part of this state).
    void Close();

    // The session id the server gave with "Pragma: dssession=", empty before.
    QString sessionId() const;
    void setSessionId(const QString &id);

    // One remote call: posts the JSON body to ServerClass/"Method" and returns the body
    // of a 200 answer. Throws ETransportError, EServerError or ESessionExpired.
    QByteArray post(const QString &serverClass, const QString &method, const QByteArray &body,
                    const DSCallOptions &options = {});

private:
    struct Handle;
    Handle &handleForThisThread();
    QByteArray perform(Handle &h, const QByteArray &url, const QByteArray &body, const DSCallOptions &options,
                       long connectMs, long readMs, quint64 generation);

    mutable std::mutex m_mutex;
    QString m_host;
    int m_port = 80;
    QString m_user;
    QString m_password;
    int m_connectTimeoutMs = 10000;
    int m_readTimeoutMs = 30000;
    QString m_caFile;
    QString m_sessionId;
    // Counts the times the session id was dropped or set from outside a call; an answer
    // to a call made before that does not bring its session back.
    quint64 m_sessionGeneration = 0;
    bool m_connected = false;
    std::unordered_map<std::thread::id, std::unique_ptr<Handle>> m_handles;
};

} // namespace ksb::datasnap
