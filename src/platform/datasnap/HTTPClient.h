#pragma once

// Synchronous HTTP(S) client for the outside services the modules talk to (directories,
// invoicing services, upload interfaces): GET, POST and PATCH with custom headers; the
// answer's status code, reason text, headers and body. Only http and https addresses
// are followed, certificates are always verified, and redirects are not followed.
//
// Time-outs and the extra CA file are those of the session; THTTPSettings carries them
// so that this layer stays below the session. A client is used by one thread at a time.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace ksb::datasnap {

struct THTTPSettings {
    int connectTimeoutMs = 10000;
    // The whole exchange, answer included.
    int readTimeoutMs = 30000;
    // Extra CA certificates (PEM) trusted besides the system ones; empty for none.
    QString caFile;
};

struct THTTPResponse {
    int StatusCode = 0;
    // The reason text of the status line ("Not Found"); empty under HTTP/2.
    QString StatusText;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    bool IsSuccess() const { return StatusCode >= 200 && StatusCode <= 299; }
    QString BodyText() const { return QString::fromUtf8(Body); }
    // The first header of that name (compared without regard to case), or empty.
    QByteArray Header(const QByteArray &name) const;
};

// No answer: no connection, a name that does not resolve, a time-out, a TLS failure, an
// address that is not http(s). message() is the transport's text.
class EHTTPError : public std::runtime_error {
public:
    explicit EHTTPError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

class THTTPClient {
public:
    explicit THTTPClient(THTTPSettings settings = {});

    // Headers sent with every request of this client until cleared.
    void SetHeader(const QByteArray &name, const QByteArray &value);
    void ClearHeaders();

    THTTPResponse Get(const QString &url);
    THTTPResponse Post(const QString &url, const QByteArray &body, const QByteArray &contentType);
    THTTPResponse Patch(const QString &url, const QByteArray &body, const QByteArray &contentType);
    // Any method; a body is sent when the method is not GET. Throws EHTTPError.
    THTTPResponse Send(const QByteArray &method, const QString &url, const QByteArray &body = {},
        const QByteArray &contentType = {});

private:
    THTTPSettings m_settings;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

// A query value percent-encoded for an address ("a b&c+d" -> "a%20b%26c%2Bd").
QString EncodeQueryValue(const QString &value);

} // namespace ksb::datasnap
