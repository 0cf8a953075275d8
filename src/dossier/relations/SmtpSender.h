#pragma once

// Sends messages over SMTP with libcurl, on the calling thread: connect() opens the
// connection (and says NOOP), send() delivers one message to one recipient over it,
// disconnect() says QUIT. The mail-server text is "host" or "host:port" (25 without a
// port). STARTTLS is used whenever the server offers it; a server that does not offer it
// gets the message in plain. No user name or password is sent.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace ksb::relations {

class SmtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SmtpSender {
public:
    SmtpSender();
    ~SmtpSender();
    SmtpSender(const SmtpSender &) = delete;
    SmtpSender &operator=(const SmtpSender &) = delete;

    // Throws SmtpError for a text that is not a host name with an optional port.
    void setHost(const QString &mailServer);
    // Certificates trusted besides the system's (a PEM file; empty: none).
    void setCaFile(const QString &path) { m_caFile = path.toLocal8Bit(); }
    // Throws SmtpError when the server cannot be reached or refuses the session.
    void connect();
    // Throws SmtpError when the server refuses the sender, the recipient or the message.
    void send(const QString &from, const QString &to, const QByteArray &message);
    void disconnect();

private:
    void *m_curl = nullptr; // CURL*
    QByteArray m_url;
    QByteArray m_caFile;
};

} // namespace ksb::relations
