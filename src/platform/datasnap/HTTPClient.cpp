/*
 * Turns one request into one libcurl transfer and gathers the answer. Get, Post and Patch pass
 * through Send, which checks the address, sets up a new handle and header list, runs the transfer
 * and lets the two callbacks fill the response. Between requests only the settings and the headers
 * from SetHeader carry over. A status such as 404 is a normal response; EHTTPError means the
 * request could not be made or completed.
 */
#include "HTTPClient.h"

#include <QUrl>

#include "Curl.h"

#include <memory>

namespace ksb::datasnap {

namespace {

// libcurl may deliver one body in several pieces, so each is appended. Returning a count other
// than the bytes offered would make libcurl abort the transfer.
size_t appendBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Status line and headers; a redirect or an interim answer (100) starts a new list.
size_t readHeader(char *data, size_t size, size_t count, void *user)
{
    auto *response = static_cast<THTTPResponse *>(user);
    // libcurl passes one complete header line per call, line end included. The blank line that
    // closes the headers trims to nothing and matches neither branch.
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        response->Headers.clear();
        // "HTTP/1.1 404 Not Found" splits into four parts; those from index 2 on are joined again
        // to "Not Found".
        const QList<QByteArray> parts = line.split(' ');
        QByteArray reason;
        for (qsizetype i = 2; i < parts.size(); ++i)
            reason += (i > 2 ? " " : "") + parts[i];
        response->StatusText = QString::fromUtf8(reason);
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // Only the first colon splits, so a value such as 12:30:00 stays whole. Repeated names
        // keep their own entries, in order of arrival.
        response->Headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    return size * count;
}

} // namespace

QByteArray THTTPResponse::Header(const QByteArray &name) const
{
    for (const auto &[key, value] : Headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

EHTTPError::EHTTPError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

THTTPClient::THTTPClient(THTTPSettings settings)
    : m_settings(std::move(settings))
{
}

void THTTPClient::SetHeader(const QByteArray &name, const QByteArray &value)
{
    // A name already set in any letter case keeps its spelling and place and gets the new value,
    // so the list never holds one name twice.
    for (auto &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({ name, value });
}

void THTTPClient::ClearHeaders()
{
    m_headers.clear();
}

THTTPResponse THTTPClient::Get(const QString &url)
{
    return Send("GET", url);
}

THTTPResponse THTTPClient::Post(const QString &url, const QByteArray &body, const QByteArray &contentType)
{
    return Send("POST", url, body, contentType);
}

THTTPResponse THTTPClient::Patch(const QString &url, const QByteArray &body, const QByteArray &contentType)
{
    return Send("PATCH", url, body, contentType);
}

THTTPResponse THTTPClient::Send(const QByteArray &method, const QString &url, const QByteArray &body,
    const QByteArray &contentType)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https")))
        throw EHTTPError(QStringLiteral("Geen geldig http(s)-adres: %1").arg(url));
    std::unique_ptr<CURL, decltype(&ksb::curl::easy_cleanup)> curl(ksb::curl::easy_init(), &ksb::curl::easy_cleanup);
    if (!curl)
        throw EHTTPError(ksb::curl::unavailable().isEmpty() ? QStringLiteral("The HTTP client could not start.")
                                                            : ksb::curl::unavailable());
    CURL *c = curl.get();

    curl_slist *headers = nullptr;
    auto add = [&headers](const QByteArray &line) { headers = ksb::curl::slist_append(headers, line.constData()); };
    for (const auto &[name, value] : m_headers)
        add(name + ": " + value);
    // Left out when empty, so a Content-Type given through SetHeader can apply.
    if (!contentType.isEmpty())
        add("Content-Type: " + contentType);
    // A name with nothing after the colon makes libcurl omit its own header; otherwise a larger
    // body could first wait for a 100 answer.
    add("Expect:");
    // Taken after the last append, since the first append changes the head pointer. The list must
    // outlive the transfer.
    std::unique_ptr<curl_slist, decltype(&ksb::curl::slist_free_all)> headerGuard(headers, &ksb::curl::slist_free_all);

    const QByteArray urlBytes = parsed.toEncoded();
    const QByteArray caFile = m_settings.caFile.toLocal8Bit();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    THTTPResponse response;
    ksb::curl::easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    ksb::curl::easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    ksb::curl::easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which is unsafe with several threads.
    ksb::curl::easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    ksb::curl::easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    // CUSTOMREQUEST changes only the method word; POSTFIELDS is what makes libcurl send a body. It
    // does not copy the body, and the explicit size keeps zero bytes inside it from ending it
    // early.
    if (method != "GET") {
        ksb::curl::easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        ksb::curl::easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    ksb::curl::easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    ksb::curl::easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.connectTimeoutMs));
    ksb::curl::easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.readTimeoutMs));
    ksb::curl::easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    ksb::curl::easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        ksb::curl::easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    ksb::curl::easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    ksb::curl::easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    ksb::curl::easy_setopt(c, CURLOPT_WRITEDATA, &response.Body);
    ksb::curl::easy_setopt(c, CURLOPT_HEADERFUNCTION, &readHeader);
    ksb::curl::easy_setopt(c, CURLOPT_HEADERDATA, &response);

    const CURLcode rc = ksb::curl::easy_perform(c);
    // The buffer starts zeroed, so a first byte of 0 means libcurl left no detail and the general
    // text for the code is used.
    if (rc != CURLE_OK)
        throw EHTTPError(QString::fromUtf8(errorBuffer[0] ? errorBuffer : ksb::curl::easy_strerror(rc)));
    // libcurl writes a long here, so the int field cannot be passed directly.
    long status = 0;
    ksb::curl::easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = static_cast<int>(status);
    return response;
}

QString EncodeQueryValue(const QString &value)
{
    // The value is encoded as UTF-8 first (é becomes %C3%A9); the result is pure ASCII, so Latin-1
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace ksb::datasnap
