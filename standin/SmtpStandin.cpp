#include "SmtpStandin.h"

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
class LineReader {
public:
    LineReader(int socket, const std::atomic<bool> &stopping) : m_socket(socket), m_stopping(stopping) {}
    // False when the peer closed, the server stops or a line grows unreasonably long.
    bool next(QByteArray &line)
    {
        for (;;) {
            const qsizetype at = m_buffer.indexOf("\r\n");
            if (at >= 0) {
                line = m_buffer.left(at);
                m_buffer.remove(0, at + 2);
                return true;
            }
            if (m_buffer.size() > (1 << 20) || m_stopping.load())
                return false;
            pollfd p{m_socket, POLLIN, 0};
            const int ready = ::poll(&p, 1, 200);
            if (ready < 0)
                return false;
            if (ready == 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }

private:
    int m_socket;
    const std::atomic<bool> &m_stopping;
    QByteArray m_buffer;
};

void reply(int socket, const char *text)
{
    const std::string line = std::string(text) + "\r\n";
    (void)::send(socket, line.data(), line.size(), MSG_NOSIGNAL);
}

// The address between angle brackets of "MAIL FROM:<a>" / "RCPT TO:<a>".
QString pathOf(const QByteArray &line)
{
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
    stop();
}

void SmtpStandin::start()
{
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenSocket < 0)
        throw std::runtime_error("mail server: no socket");
    int yes = 1;
    ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_options.port));
    if (::inet_pton(AF_INET, m_options.bind.toUtf8().constData(), &addr.sin_addr) != 1
        || ::bind(m_listenSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(m_listenSocket, 16) != 0) {
        ::close(m_listenSocket);
        m_listenSocket = -1;
        throw std::runtime_error("mail server: cannot listen on " + m_options.bind.toStdString() + ":"
                                 + std::to_string(m_options.port));
    }
    socklen_t len = sizeof addr;
    ::getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_stopping = false;
    m_thread = std::thread([this] { serve(); });
}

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
    m_refused.insert(address.trimmed().toLower());
}

void SmtpStandin::dropNextConnections(int count)
{
    m_drop = count;
}

std::vector<SmtpMessage> SmtpStandin::messages() const
{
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
        ++m_connections;
        if (m_drop.load() > 0) {
            --m_drop;
            ::close(socket);
            continue;
        }
        converse(socket);
        ::close(socket);
    }
}

void SmtpStandin::converse(int socket)
{
    LineReader in(socket, m_stopping);
    reply(socket, "220 localhost stand-in mail server");
    SmtpMessage current;
    bool haveFrom = false;
    QByteArray line;
    while (in.next(line)) {
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO") {
            reply(socket, "250-localhost");
            reply(socket, "250-8BITMIME");
            reply(socket, "250 SIZE 52428800");
        } else if (verb == "HELO") {
            reply(socket, "250 localhost");
        } else if (verb == "MAIL") {
            current = SmtpMessage{pathOf(line), {}, {}};
            haveFrom = true;
            reply(socket, "250 OK");
        } else if (verb == "RCPT") {
            if (!haveFrom) {
                reply(socket, "503 MAIL first");
                continue;
            }
            const QString to = pathOf(line);
            bool refused;
            {
                std::lock_guard lock(m_mutex);
                refused = m_refused.count(to.toLower()) > 0;
            }
            if (refused) {
                reply(socket, "550 Mailbox unavailable");
            } else {
                current.to << to;
                reply(socket, "250 OK");
            }
        } else if (verb == "DATA") {
            if (!haveFrom || current.to.isEmpty()) {
                reply(socket, "554 No valid recipients");
                continue;
            }
            reply(socket, "354 End data with <CR><LF>.<CR><LF>");
            bool complete = false;
            while (in.next(line)) {
                if (line == ".") {
                    complete = true;
                    break;
                }
                if (line.startsWith('.'))
                    line.remove(0, 1);
                current.data += line + "\r\n";
            }
            if (!complete)
                return;
            {
                std::lock_guard lock(m_mutex);
                m_messages.push_back(current);
            }
            haveFrom = false;
            reply(socket, "250 OK queued");
        } else if (verb == "RSET") {
            haveFrom = false;
            reply(socket, "250 OK");
        } else if (verb == "NOOP") {
            reply(socket, "250 OK");
        } else if (verb == "QUIT") {
            reply(socket, "221 Bye");
            return;
        } else {
            reply(socket, "502 Command not implemented");
        }
    }
}

} // namespace ksb::standin
