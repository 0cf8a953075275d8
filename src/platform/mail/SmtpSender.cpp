/*
 * Keeps one libcurl handle open over several messages, so that a series of send() calls can share
 * one SMTP session. The setters store the settings and drop the session when a change would make
 * it stale; the next send() then finds no handle and calls connect() itself. connect() puts the
 * lasting options on a new handle, send() adds those of one message and takes back the pointers to
 * its locals afterwards. During each request a debug callback copies server replies into
 * m_lastReply, and failures leave as SmtpError.
 */
#include "SmtpSender.h"

#include <QRegularExpression>

#include "Curl.h"

#include <cstring>

namespace ksb::mail {

namespace {

// Without a write callback libcurl prints received data to stdout. Returning less than size *
// count would count as a write error and abort the request.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Read position in a message that send() owns; both live on the caller's stack for the length of
// one request.
struct Upload {
    const QByteArray *data;
    qsizetype at = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    // Limited by curl's buffer and by what is left: 70000 bytes through a 65536-byte buffer go as
    // 65536, then 4464. After that n is 0, which tells curl that the data has ended.
    const size_t n = std::min(size * count, static_cast<size_t>(u->data->size() - u->at));
    std::memcpy(buffer, u->data->constData() + u->at, n);
    u->at += static_cast<qsizetype>(n);
    return n;
}

// Keeps the server's last reply line but its goodbye ("221"), which follows a refusal
// too; what the client sends (the login among it) is not looked at.
int keepReply(CURL *, curl_infotype type, char *data, size_t size, void *reply)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    // The data is not null-terminated, so the size must go along.
    const QString line = QString::fromUtf8(data, static_cast<qsizetype>(size)).trimmed();
    if (!line.isEmpty() && !line.startsWith(QLatin1String("221")))
        *static_cast<QString *>(reply) = line.left(500);
    return 0;
}

// The header holds the handle as void *, which spares its users the curl headers.
CURL *handle(void *h)
{
    return static_cast<CURL *>(h);
}

} // namespace

SmtpSender::SmtpSender() = default;

// Closing the session can still call keepReply, which writes to m_lastReply, so it happens here
// while the members exist.
SmtpSender::~SmtpSender()
{
    disconnect();
}

void SmtpSender::setHost(const QString &mailServer)
{
    // "smtp:587" gives host "smtp" and port "587". At most five digits keeps toInt() from
    // overflowing; 0 and 99999 pass the pattern and fall to the range check.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::(\\d{1,5}))?$"));
    const auto m = form.match(mailServer.trimmed());
    const int port = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 25;
    // Thrown before anything is changed, so a bad text leaves the earlier host and its session in
    // place.
    if (!m.hasMatch() || port < 1 || port > 65535)
        throw SmtpError(QStringLiteral("Ongeldige mailserver: %1").arg(mailServer.simplified()).toStdString());
    const QByteArray url = m.captured(1).toLatin1() + ":" + QByteArray::number(port);
    if (url != m_url)
        disconnect();
    m_url = url;
}

void SmtpSender::setTls(Tls mode)
{
    if (mode != m_tls)
        disconnect();
    m_tls = mode;
}

void SmtpSender::setLogin(const QString &user, const QString &password)
{
    // Without a comparison: even the same login ends the session, and the next send() logs in
    // afresh.
    disconnect();
    m_user = user.trimmed().toUtf8();
    m_password = m_user.isEmpty() ? QByteArray() : password.toUtf8();
}

void SmtpSender::applyOptions()
{
    CURL *c = handle(m_curl);
    // m_url carries its port, so the scheme decides just how TLS starts, not which port is used.
    const QByteArray url = (m_tls == Tls::Implicit ? "smtps://" : "smtp://") + m_url;
    ksb::curl::easy_setopt(c, CURLOPT_URL, url.constData());
    // A user name turns WhenOffered into a requirement: with CURLUSESSL_ALL the request fails when
    // TLS cannot be had, where CURLUSESSL_TRY would go on without it.
    const bool required = m_tls != Tls::WhenOffered || !m_user.isEmpty();
    ksb::curl::easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!m_user.isEmpty()) {
        ksb::curl::easy_setopt(c, CURLOPT_USERNAME, m_user.constData());
        ksb::curl::easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
    }
    ksb::curl::easy_setopt(c, CURLOPT_DEBUGFUNCTION, keepReply);
    ksb::curl::easy_setopt(c, CURLOPT_DEBUGDATA, static_cast<void *>(&m_lastReply));
    // libcurl calls the debug function only while verbose is on.
    ksb::curl::easy_setopt(c, CURLOPT_VERBOSE, 1L);
}

void SmtpSender::connect()
{
    if (m_url.isEmpty())
        throw SmtpError("Geen mailserver opgegeven.");
    disconnect();
    m_curl = ksb::curl::easy_init();
    if (!m_curl)
        throw SmtpError(ksb::curl::unavailable().isEmpty() ? std::string("De mailverbinding kan niet worden aangemaakt.")
                                                        : ksb::curl::unavailable().toStdString());
    CURL *c = handle(m_curl);
    m_lastReply.clear();
    // TLS as the mode asks (by default STARTTLS whenever the server offers it), with the
    // certificate checked.
    applyOptions();
    if (!m_caFile.isEmpty())
        ksb::curl::easy_setopt(c, CURLOPT_CAINFO, m_caFile.constData());
    ksb::curl::easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    // Counts per request, and stays on the handle for each later send().
    ksb::curl::easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    ksb::curl::easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    ksb::curl::easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    // Opening the session: greeting, EHLO (and STARTTLS when offered), then NOOP.
    ksb::curl::easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    // curl keeps a pointer to this local buffer, so it is unset again right after the request.
    char error[CURL_ERROR_SIZE] = {};
    ksb::curl::easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = ksb::curl::easy_perform(c);
    ksb::curl::easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    ksb::curl::easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    if (rc != CURLE_OK) {
        const std::string text = *error ? error : ksb::curl::easy_strerror(rc);
        // Leaves m_curl null, so the next send() starts with a new connection.
        disconnect();
        throw SmtpError(text);
    }
}

void SmtpSender::send(const QString &from, const QString &to, const QByteArray &message)
{
    if (!m_curl)
        connect();
    CURL *c = handle(m_curl);
    const QByteArray mailFrom = "<" + from.trimmed().toUtf8() + ">";
    const QByteArray rcpt = "<" + to.trimmed().toUtf8() + ">";
    // curl does not copy this list, so it is freed only after the request is done and the option
    // cleared.
    curl_slist *recipients = ksb::curl::slist_append(nullptr, rcpt.constData());
    Upload upload{&message};
    ksb::curl::easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    ksb::curl::easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    ksb::curl::easy_setopt(c, CURLOPT_UPLOAD, 1L);
    ksb::curl::easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    ksb::curl::easy_setopt(c, CURLOPT_READDATA, &upload);
    ksb::curl::easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    char error[CURL_ERROR_SIZE] = {};
    ksb::curl::easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = ksb::curl::easy_perform(c);
    ksb::curl::easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    ksb::curl::easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    ksb::curl::easy_setopt(c, CURLOPT_UPLOAD, 0L);
    ksb::curl::easy_setopt(c, CURLOPT_READDATA, nullptr);
    ksb::curl::slist_free_all(recipients);
    if (rc != CURLE_OK) {
        // The server's last reply code, 0 if none came; a refused recipient may end in " (550)".
        // The handle is kept after a failure, and a later send() uses it again.
        long code = 0;
        ksb::curl::easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        std::string text = *error ? error : ksb::curl::easy_strerror(rc);
        if (code > 0)
            text += " (" + std::to_string(code) + ")";
        throw SmtpError(text);
    }
}

void SmtpSender::disconnect()
{
    if (m_curl) {
        ksb::curl::easy_cleanup(handle(m_curl));
        m_curl = nullptr;
    }
}

} // namespace ksb::mail
