#pragma once

// A mail server on loopback for the client's bulk e-mail: it speaks enough SMTP (EHLO,
// HELO, MAIL, RCPT, DATA, RSET, NOOP, QUIT) to take messages, and records every envelope
// and message it accepted. For tests it can refuse chosen recipients (550) and drop the
// next connections right after accepting them. With a certificate and key it offers
// STARTTLS and records which messages came over TLS. Connections are served one at a
// time on a thread of its own.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ksb::standin {

struct SmtpMessage {
    QString from;
    QStringList to;
    QByteArray data; // as received, dot-stuffing undone, ending with CR LF
    bool overTls = false;
};

struct SmtpOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    // Both set: STARTTLS is offered with this certificate and key (PEM files).
    QString tlsCertFile;
    QString tlsKeyFile;
};

class SmtpStandin {
public:
    explicit SmtpStandin(SmtpOptions options = {});
    ~SmtpStandin(); // stops
    SmtpStandin(const SmtpStandin &) = delete;
    SmtpStandin &operator=(const SmtpStandin &) = delete;

    // Throws std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int port() const { return m_port; }

    // RCPT TO this address (any case) is answered 550.
    void refuseRecipient(const QString &address);
    // The next `count` connections are closed without a greeting.
    void dropNextConnections(int count);

    std::vector<SmtpMessage> messages() const;
    int connections() const { return m_connections.load(); }

private:
    void serve();
    void converse(int socket);

    void *m_tls = nullptr; // SSL_CTX*, with a certificate
    SmtpOptions m_options;
    int m_listenSocket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_drop{0};
    mutable std::mutex m_mutex;
    std::set<QString> m_refused;
    std::vector<SmtpMessage> m_messages;
};

} // namespace ksb::standin
