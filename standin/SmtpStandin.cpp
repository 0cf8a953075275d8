/*
 * Accepts SMTP connections on a background thread and keeps the messages it receives in memory.
 * start binds the socket and launches serve, which accepts one connection at a time and hands it
 * to converse; that reads commands through a LineReader and answers over the same Channel, plain
 * or TLS. The refused addresses and the messages are shared with the caller's threads under
 * m_mutex, while the counters and the stop flag are atomics. Waits for input use short polls, so
 * that the loops notice the flag.
 */
#include "SmtpStandin.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace ksb::standin {

namespace {

// Lines of one connection, read with a time-out so that a stop is never held up.
// One connection, plain or (after STARTTLS) over TLS.
struct Channel {
    // Not owned: serve closes it after converse returns.
    int socket = -1;
    // Null while the connection is plain; once set, read and write go through TLS.
    SSL *ssl = nullptr;
    // Runs when converse returns, before serve closes the socket, so the TLS shutdown still has a
    // connection to go out on.
    ~Channel()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }
    ssize_t read(char *buffer, size_t size)
    {
        return ssl ? SSL_read(ssl, buffer, static_cast<int>(size)) : ::recv(socket, buffer, size, 0);
    }
    void write(const std::string &data)
    {
        // On the plain path MSG_NOSIGNAL keeps a peer that has gone from raising SIGPIPE, which
        // would end the process.
        if (ssl)
            SSL_write(ssl, data.data(), static_cast<int>(data.size()));
        else
            (void)::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    }
};

// Cuts the byte stream into lines and keeps what follows a line for the next call. One reader
// serves a connection for its whole life, across the change to TLS, and it holds references, so
// the channel and the flag must outlive it.
class LineReader {
public:
    LineReader(Channel &channel, const std::atomic<bool> &stopping) : m_channel(channel), m_stopping(stopping) {}
    // False when the peer closed, the server stops or a line grows unreasonably long.
    bool next(QByteArray &line)
    {
        for (;;) {
            // Buffered lines are served before anything is read, as one chunk may hold several. A
            // CR LF split over two reads is found too, because the whole buffer is searched again.
            const qsizetype at = m_buffer.indexOf("\r\n");
            if (at >= 0) {
                line = m_buffer.left(at);
                m_buffer.remove(0, at + 2);
                return true;
            }
            // The limit is 1048576 bytes without a line end; it does not bound a whole message.
            if (m_buffer.size() > (1 << 20) || m_stopping.load())
                return false;
            // Bytes OpenSSL has already decrypted do not show up in poll. A TLS record can hold
            // more than the 4096 bytes read at once, and polling for its rest could wait for data
            // that never comes.
            if (!m_channel.ssl || SSL_pending(m_channel.ssl) == 0) {
                pollfd p{m_channel.socket, POLLIN, 0};
                const int ready = ::poll(&p, 1, 200);
                if (ready < 0)
                    return false;
                // After 200 ms without data the loop starts over, which is where the stop flag is
                // looked at.
                if (ready == 0)
                    continue;
            }
            char chunk[4096];
            const ssize_t n = m_channel.read(chunk, sizeof chunk);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }

    // Lines sent before STARTTLS must not be read as if they came over TLS.
    bool empty() const { return m_buffer.isEmpty(); }

private:
    Channel &m_channel;
    const std::atomic<bool> &m_stopping;
    QByteArray m_buffer;
};

// Adds the line end, so pass a single line without one.
void reply(Channel &channel, const char *text)
{
    channel.write(std::string(text) + "\r\n");
}

// The address between angle brackets of "MAIL FROM:<a>" / "RCPT TO:<a>".
QString pathOf(const QByteArray &line)
{
    // For "RCPT TO:<a>" the brackets are at 8 and 10, so one character from 9 is taken: "a". "MAIL
    // FROM:<>" gives an empty address. Without brackets everything after the first colon counts.
    const qsizetype open = line.indexOf('<');
    const qsizetype close = line.indexOf('>', open + 1);
    if (open < 0 || close < 0)
        return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
    return QString::fromUtf8(line.mid(open + 1, close - open - 1)).trimmed();
}

} // namespace

SmtpStandin::SmtpStandin(SmtpOptions options) : m_options(std::move(options)) {}

SmtpStandin::~SmtpStandin()
{
    // The thread makes its TLS connections from m_tls, so it must have ended before the context is
    // freed.
    stop();
    if (m_tls)
        SSL_CTX_free(static_cast<SSL_CTX *>(m_tls));
}

void SmtpStandin::start()
{
    // A context loaded once is kept, so a start after a stop does not read the files again.
    if (!m_options.tlsCertFile.isEmpty() && !m_options.tlsKeyFile.isEmpty() && !m_tls) {
        SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
        // The certificate goes first: OpenSSL then refuses a key that does not belong to it.
        if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, m_options.tlsCertFile.toLocal8Bit().constData()) != 1
            || SSL_CTX_use_PrivateKey_file(ctx, m_options.tlsKeyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
            if (ctx)
                SSL_CTX_free(ctx);
            throw std::runtime_error("mail server: cannot load the certificate and key");
        }
        m_tls = ctx;
    }
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenSocket < 0)
        throw std::runtime_error("mail server: no socket");
    // Lets a restart bind the same port while old connections still linger in the system.
    int yes = 1;
    ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_options.port));
    // inet_pton takes only a dotted IPv4 address, so a host name ends in the same exception as a
    // busy port.
    if (::inet_pton(AF_INET, m_options.bind.toUtf8().constData(), &addr.sin_addr) != 1
        || ::bind(m_listenSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(m_listenSocket, 16) != 0) {
        ::close(m_listenSocket);
        m_listenSocket = -1;
        throw std::runtime_error("mail server: cannot listen on " + m_options.bind.toStdString() + ":"
                                 + std::to_string(m_options.port));
    }
    // With port 0 the system chooses one; reading it back is what makes port() useful after start.
    socklen_t len = sizeof addr;
    ::getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Must precede the thread: after an earlier stop the flag is still set and serve would return
    // at once.
    m_stopping = false;
    m_thread = std::thread([this] { serve(); });
}

// The socket is closed only after the join, so serve never polls a closed descriptor. A second
// call finds nothing left to do, and recorded messages stay available.
void SmtpStandin::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listenSocket >= 0) {
        ::close(m_listenSocket);
        m_listenSocket = -1;
    }
}

void SmtpStandin::refuseRecipient(const QString &address)
{
    std::lock_guard lock(m_mutex);
    // Stored trimmed and in lower case, the form in which converse looks a recipient up.
    m_refused.insert(address.trimmed().toLower());
}

void SmtpStandin::dropNextConnections(int count)
{
    // Replaces the number still to be dropped; it does not add to it.
    m_drop = count;
}

std::vector<SmtpMessage> SmtpStandin::messages() const
{
    // The copy is made under the lock, so the caller can read it while mail still comes in.
    std::lock_guard lock(m_mutex);
    return m_messages;
}

void SmtpStandin::serve()
{
    while (!m_stopping.load()) {
        pollfd p{m_listenSocket, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int socket = ::accept(m_listenSocket, nullptr, nullptr);
        if (socket < 0)
            continue;
        // Dropped connections are counted as well: with a drop count of 2, the third connection is
        // the first to get a greeting.
        ++m_connections;
        if (m_drop.load() > 0) {
            --m_drop;
            ::close(socket);
            continue;
        }
        // Returns only when the conversation is over; until then further clients wait in the
        // listen queue.
        converse(socket);
        ::close(socket);
    }
}

void SmtpStandin::converse(int socket)
{
    Channel channel;
    channel.socket = socket;
    LineReader in(channel, m_stopping);
    reply(channel, "220 localhost stand-in mail server");
    SmtpMessage current;
    bool haveFrom = false;
    QByteArray line;
    while (in.next(line)) {
        // Four letters are enough for the commands handled here except STARTTLS, which is compared
        // in full below.
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO") {
            // A hyphen after the code announces another line and a space marks the last, so the
            // SIZE line has to stay at the end.
            reply(channel, "250-localhost");
            if (m_tls && !channel.ssl)
                reply(channel, "250-STARTTLS");
            reply(channel, "250-8BITMIME");
            reply(channel, "250 SIZE 52428800");
        } else if (verb == "HELO") {
            reply(channel, "250 localhost");
        } else if (verb == "MAIL") {
            // A new MAIL discards the sender and recipients collected so far.
            current = SmtpMessage{pathOf(line), {}, {}, channel.ssl != nullptr};
            haveFrom = true;
            reply(channel, "250 OK");
        } else if (verb == "RCPT") {
            if (!haveFrom) {
                reply(channel, "503 MAIL first");
                continue;
            }
            const QString to = pathOf(line);
            bool refused;
            {
                // The lock covers only the lookup, so a slow client never holds it during a reply.
                std::lock_guard lock(m_mutex);
                refused = m_refused.count(to.toLower()) > 0;
            }
            // A refused recipient is left out while the others stand; if all were refused, DATA
            // answers 554.
            if (refused) {
                reply(channel, "550 Mailbox unavailable");
            } else {
                current.to << to;
                reply(channel, "250 OK");
            }
        } else if (verb == "DATA") {
            if (!haveFrom || current.to.isEmpty()) {
                reply(channel, "554 No valid recipients");
                continue;
            }
            reply(channel, "354 End data with <CR><LF>.<CR><LF>");
            bool complete = false;
            while (in.next(line)) {
                // The end mark is tested before the extra dot is removed: a line ".." is content
                // and becomes ".", while a single "." ends the message.
                if (line == ".") {
                    complete = true;
                    break;
                }
                if (line.startsWith('.'))
                    line.remove(0, 1);
                current.data += line + "\r\n";
            }
            // The connection ended before the closing dot, so the partial message is not recorded.
            if (!complete)
                return;
            {
                std::lock_guard lock(m_mutex);
                m_messages.push_back(current);
            }
            haveFrom = false;
            reply(channel, "250 OK queued");
        } else if (line.toUpper() == "STARTTLS" && m_tls && !channel.ssl) {
            if (!in.empty()) {
                reply(channel, "501 Nothing may follow STARTTLS");
                return;
            }
            // Goes out before ssl is set, because from then on write would encrypt it and the
            // client still expects plain text.
            reply(channel, "220 Ready to start TLS");
            channel.ssl = SSL_new(static_cast<SSL_CTX *>(m_tls));
            SSL_set_fd(channel.ssl, socket);
            if (SSL_accept(channel.ssl) != 1) {
                // OpenSSL keeps errors per thread, and leftovers could be mistaken for errors of
                // the next connection served on this one.
                ERR_clear_error();
                return;
            }
            // A sender given in plain text does not carry over, so a message recorded as TLS had
            // its whole envelope sent over TLS.
            haveFrom = false;
        } else if (verb == "RSET") {
            haveFrom = false;
            reply(channel, "250 OK");
        } else if (verb == "NOOP") {
            reply(channel, "250 OK");
        } else if (verb == "QUIT") {
            reply(channel, "221 Bye");
            return;
        } else {
            // Also the answer to STARTTLS without a certificate or when TLS is already on.
            reply(channel, "502 Command not implemented");
        }
    }
}

} // namespace ksb::standin
