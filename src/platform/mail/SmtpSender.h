#pragma once

// Sends messages over SMTP with libcurl, on the calling thread: connect() opens the
// connection (and says NOOP), send() delivers one message to one recipient over it,
// disconnect() says QUIT. The mail-server text is "host" or "host:port" (25 without a
// port). By default STARTTLS is used whenever the server offers it and a server that does
// not offer it gets the message in plain; a mode can require STARTTLS or take TLS from
// the first byte. A login is sent only with TLS: a password never crosses in plain.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace ksb::mail {

class SmtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SmtpSender {
public:
    enum class Tls { WhenOffered, Required, Implicit };

    SmtpSender();
    ~SmtpSender();
    SmtpSender(const SmtpSender &) = delete;
    SmtpSender &operator=(const SmtpSender &) = delete;

    // Throws SmtpError for a text that is not a host name with an optional port.
    void setHost(const QString &mailServer);
    // Certificates trusted besides the system's (a PEM file; empty: none).
    void setCaFile(const QString &path) { m_caFile = path.toLocal8Bit(); }
    void setTls(Tls mode);
    // The account to log in with (empty user: none). With a user, TLS is required.
    void setLogin(const QString &user, const QString &password);
    // Throws SmtpError when the server cannot be reached or refuses the session.
    void connect();
    // Throws SmtpError when the server refuses the sender, the recipient or the message.
    void send(const QString &from, const QString &to, const QByteArray &message);
    void disconnect();
    // The mail server's last reply line ("250 2.0.0 Ok: queued as ..."), empty before any.
    QString lastReply() const { return m_lastReply; }

private:
    void applyOptions();

    void *m_curl = nullptr; // CURL*
    QByteArray m_url; // host:port
    QByteArray m_caFile;
    Tls m_tls = Tls::WhenOffered;
    QByteArray m_user, m_password;
    QString m_lastReply;
};

} // namespace ksb::mail
