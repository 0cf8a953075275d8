// The connection against a tiny in-process HTTP server on a free loopback port.
#include "DSConnection.h"
#include "TinyServer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace ksb::datasnap;

namespace {

// Sets address and credentials only; nothing is sent until the test calls Open or post. The
// password starts empty, so a test that needs one sets it afterwards.
void connectTo(TDSConnection &c, int port)
{
    c.setHostName(QStringLiteral("127.0.0.1"));
    c.setPort(port);
    c.setUserName(QStringLiteral("KSB"));
    c.setPassword(QString());
}

} // namespace

TEST(DSConnection, PostsTheCallAndCarriesTheSessionIdFromTheFirstAnswer)
{
    TinyServer server;
    std::string seenPath, seenBody, seenAuth, seenType;
    std::vector<std::string> seenPragma;
    // The pattern accepts any class and method, so it catches the request Open makes itself as
    // well as the explicit post. The plain strings keep the values of the last request, while
    // seenPragma collects one entry per request.
    server.http().Post(R"(/datasnap/rest/([^/]+)/([^/]+)/)", [&](const httplib::Request &req, httplib::Response &res) {
        seenPath = req.target;
        seenBody = req.body;
        seenAuth = req.get_header_value("Authorization");
        seenType = req.get_header_value("Content-Type");
        seenPragma.push_back(req.get_header_value("Pragma"));
        // The answer names the session together with its expiry; the checks below expect only the
        // dssession part to be sent back.
        res.set_header("Pragma", "dssession=ABC123,dssessionexpires=1200000");
        res.set_content(R"({"result":[true]})", "application/json");
    });
    TDSConnection c;
    connectTo(c, server.port());
    c.setPassword(QStringLiteral("pw"));

    c.Open();
    EXPECT_TRUE(c.Connected());
    const QByteArray answer = c.post(QStringLiteral("TKSBServerMethods"), QStringLiteral("B_TestConnection"),
                                     R"({"_parameters":[1.5,"x"]})");

    EXPECT_EQ(answer, R"({"result":[true]})");
    // The method name travels in double quotes, percent-encoded as %22. The target is the
    // undecoded request line, whereas the routes in the other tests match the decoded path and so
    // contain literal quotes.
    EXPECT_EQ(seenPath, "/datasnap/rest/TKSBServerMethods/%22B_TestConnection%22/");
    EXPECT_EQ(seenBody, R"({"_parameters":[1.5,"x"]})");
    EXPECT_EQ(seenAuth, "Basic " + QByteArray("KSB:pw").toBase64().toStdString());
    EXPECT_EQ(seenType, "application/json");
    // An assertion that ends the test, because the next two lines index into the vector.
    ASSERT_EQ(seenPragma.size(), 2u);
    EXPECT_EQ(seenPragma[0], "");                  // Open: no session yet
    EXPECT_EQ(seenPragma[1], "dssession=ABC123"); // the call carries it
    EXPECT_EQ(c.sessionId(), QStringLiteral("ABC123"));

    c.Close();
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(c.sessionId().isEmpty());
}

TEST(DSConnection, TransportFailuresCarryTheSocketCodesAndCloseTheConnection)
{
    TDSConnection c;
    connectTo(c, closedPort());
    // A refused connection must surface as 10061, the Winsock number for it, on whatever platform
    // the test runs.
    try {
        c.Open();
        FAIL() << "Open on a closed port must fail";
    } catch (const ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10061);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Socket Error # 10061"))) << e.what();
    }
    EXPECT_FALSE(c.Connected());

    // The .invalid top-level domain is reserved and never resolves, so this fails at name lookup
    // rather than at connecting.
    c.setHostName(QStringLiteral("no-such-host.invalid"));
    c.setConnectTimeout(3000);
    try {
        c.Open();
        FAIL() << "an unknown host must fail";
    } catch (const ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10064);
    }
}

TEST(DSConnection, ServerAnswersThatAreNoResultBecomeServerErrors)
{
    TinyServer server;
    server.http().Post(R"(/datasnap/rest/T/"Fail"/)", [](const httplib::Request &, httplib::Response &res) {
        res.status = 500;
        res.set_content(R"({"error":"Deling door nul"})", "application/json");
    });
    server.http().Post(R"(/datasnap/rest/T/"Plain"/)", [](const httplib::Request &, httplib::Response &res) {
        res.status = 502;
        res.set_content("<html>bad gateway</html>", "text/html");
    });
    server.http().Post(R"(/datasnap/rest/T/"Expired"/)", [](const httplib::Request &, httplib::Response &res) {
        res.status = 403;
        res.set_content(R"({"SessionExpired":"Session has expired"})", "application/json");
    });
    // This is the request Open makes. Its answer sets session S1, which the checks further down
    // use to see whether a failed call kept or dropped the session.
    server.http().Post(R"(/datasnap/rest/DSAdmin/"GetPlatformName"/)",
                       [](const httplib::Request &, httplib::Response &res) {
                           res.set_header("Pragma", "dssession=S1");
                           res.set_content(R"({"result":["Linux"]})", "application/json");
                       });
    TDSConnection c;
    connectTo(c, server.port());
    c.Open();

    try {
        c.post("T", "Fail", "{}");
        FAIL();
    } catch (const EServerError &e) {
        EXPECT_EQ(e.httpStatus(), 500);
        // The text of the JSON "error" member becomes the message unchanged; the next case has no
        // JSON body, so its message is built from the status instead.
        EXPECT_EQ(e.message(), QStringLiteral("Deling door nul"));
    }
    try {
        c.post("T", "Plain", "{}");
        FAIL();
    } catch (const EServerError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The server answered with HTTP status 502."));
    }
    EXPECT_TRUE(c.Connected()); // a refusal by the server is no transport failure
    EXPECT_EQ(c.sessionId(), QStringLiteral("S1"));
    // This case comes last because, unlike the two refusals above, an expired session closes the
    // connection and clears the session id.
    EXPECT_THROW(c.post("T", "Expired", "{}"), ESessionExpired);
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(c.sessionId().isEmpty());
}

TEST(DSConnection, TimeOutAndAServerThatHangsUpLeaveTheConnectionUsable)
{
    TinyServer server;
    // Atomic because the handler reads it on a server thread while the test changes it.
    std::atomic<bool> slow{true};
    server.http().Post(R"(/datasnap/rest/T/"Slow"/)", [&](const httplib::Request &, httplib::Response &res) {
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content(R"({"result":[1]})", "application/json");
    });
    TDSConnection c;
    connectTo(c, server.port());
    // 300 ms against the handler's 1500 ms pause, so the first call gives up long before the
    // answer is sent.
    c.setReadTimeout(300);
    try {
        c.post("T", "Slow", "{}");
        FAIL();
    } catch (const ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10060);
    }
    slow = false;
    // The same object is used again without Open, which shows that a time-out leaves nothing
    // behind that blocks the next call.
    EXPECT_EQ(c.post("T", "Slow", "{}"), R"({"result":[1]})");

    // A server that accepts, reads the request and closes without an answer.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and the system picks a free one at bind; getsockname then
    // reads back which one it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    ::listen(s, 1);
    // The socket is already listening here, so the client's connection waits in the queue even if
    // this thread reaches accept later.
    std::thread dying([s] {
        const int client = ::accept(s, nullptr, nullptr);
        char buf[4096];
        (void)::recv(client, buf, sizeof buf, 0);
        ::close(client);
    });
    TDSConnection d;
    // sin_port is in network byte order, hence ntohs.
    connectTo(d, ntohs(a.sin_port));
    try {
        d.post("T", "Any", "{}");
        FAIL();
    } catch (const ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10054);
    }
    // Join before closing s, since the thread still uses it in accept.
    dying.join();
    ::close(s);
}

TEST(DSConnection, ThreadsCallInParallelAndShareTheSession)
{
    TinyServer server;
    std::atomic<int> calls{0};
    std::atomic<int> withSession{0};
    server.http().Post(R"(/datasnap/rest/T/"Echo"/)", [&](const httplib::Request &req, httplib::Response &res) {
        ++calls;
        if (req.get_header_value("Pragma") == "dssession=TOKEN")
            ++withSession;
        res.set_content("{\"result\":[" + req.body + "]}", "application/json");
    });
    TDSConnection c;
    connectTo(c, server.port());
    c.setSessionId(QStringLiteral("TOKEN"));
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Bodies differ across threads: thread 0 sends 0 to 24, thread 3 sends 300 to 324.
                // As the server echoes the body, an answer handed to the wrong thread would not
                // match.
                const QByteArray body = QByteArray::number(t * 100 + i);
                if (c.post("T", "Echo", body) == "{\"result\":[" + body + "]}")
                    ++good;
            }
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(good, 100);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(withSession, 100);
}

// A call that was under way when the connection was closed (a worker's call at log-off)
// answers with the session it was made in; that session stays dropped.
TEST(DSConnection, AnAnswerToACallMadeBeforeCloseDoesNotBringTheSessionBack)
{
    TinyServer server;
    std::atomic<bool> inside{false}, release{false};
    server.http().Post(R"(/datasnap/rest/T/"Slow"/)", [&](const httplib::Request &, httplib::Response &res) {
        inside = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_header("Pragma", "dssession=OLD");
        res.set_content(R"({"result":[]})", "application/json");
    });
    TDSConnection c;
    connectTo(c, server.port());
    c.setSessionId(QStringLiteral("OLD"));
    std::thread worker([&] { c.post("T", "Slow", "{}"); });
    // Waits until the request has reached the handler, so that Close certainly happens while the
    // call is under way.
    while (!inside)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c.Close();
    // Only now may the handler answer, with the session id that Close has just dropped. Releasing
    // earlier would let the answer arrive before Close and test nothing.
    release = true;
    // After the join the late answer has been fully processed, so the check sees its effect if it
    // had one.
    worker.join();
    EXPECT_TRUE(c.sessionId().isEmpty());
}

TEST(DSConnection, AnHttpsAddressNeverFallsBackToPlainHttp)
{
    TinyServer server; // speaks plain HTTP only
    server.http().Post(R"(/datasnap/rest/DSAdmin/"GetPlatformName"/)", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"result":["Linux"]})", "application/json");
    });
    TDSConnection c;
    connectTo(c, server.port());
    EXPECT_EQ(c.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    // Succeeds over plain HTTP first, which proves that the server and its route work and that the
    // later failure comes from the https scheme alone.
    c.Open();

    c.setHostName(QStringLiteral("https://127.0.0.1"));
    EXPECT_EQ(c.baseUrl(), QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    EXPECT_THROW(c.Open(), ETransportError);
    EXPECT_FALSE(c.Connected());
}

namespace {

// Answers with `pieces` parts of `pieceSize` bytes, `gapMs` apart, then the end of a
// {"result":[...]} body; the length is announced up front.
void serveInPieces(httplib::Server &http, const std::string &method, int pieces, size_t pieceSize, int gapMs)
{
    http.Post("/datasnap/rest/T/\"" + method + "\"/", [=](const httplib::Request &, httplib::Response &res) {
        const std::string body = "{\"result\":[\"" + std::string(pieces * pieceSize, 'x') + "\"]}";
        // The provider runs after the handler has returned, so the inner lambda captures the body
        // by value.
        res.set_content_provider(body.size(), "application/json",
                                 [=](size_t offset, size_t length, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
                                     // The first part also carries the 12 characters of
                                     // {"result":[" and the closing "]} (3 characters) goes out as
                                     // one more part. So there are pieces + 1 writes with `pieces`
                                     // pauses between them.
                                     const size_t n = offset == 0 ? 12 + pieceSize : std::min(length, pieceSize);
                                     sink.write(body.data() + offset, std::min(n, length));
                                     return true;
                                 });
    });
}

} // namespace

TEST(DSConnection, AProgressCallbackFollowsTheAnswerAndMayStopTheCall)
{
    TinyServer server;
    serveInPieces(server.http(), "Big", 4, 64 * 1024, 30);
    TDSConnection c;
    connectTo(c, server.port());
    // 4 parts of 65536 bytes plus 12 characters before and 3 after the text: 262159.
    const qint64 length = 4 * 64 * 1024 + 15;

    std::vector<std::pair<qint64, qint64>> seen;
    DSCallOptions options;
    options.progress = [&](qint64 received, qint64 expected) {
        seen.emplace_back(received, expected);
        return true;
    };
    EXPECT_EQ(c.post("T", "Big", "{}", options).size(), length);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(length, length));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Demands at least one report from the middle of the transfer with the total already known;
    // the 30 ms pauses spread the answer out so that there is a middle to report.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const auto &p) {
        return p.first > 0 && p.first < length && p.second == length;
    }));

    // The same thread's next call without a callback is not watched.
    const size_t callsSoFar = seen.size();
    EXPECT_EQ(c.post("T", "Big", "{}").size(), length);
    EXPECT_EQ(seen.size(), callsSoFar);

    // Goes on while nothing has arrived and asks to stop at the first report that shows any bytes.
    options.progress = [](qint64 received, qint64) { return received == 0; };
    try {
        c.post("T", "Big", "{}", options);
        FAIL() << "the callback asked to stop";
    } catch (const ETransportError &e) {
        // A stopped transfer has the same code as a server that hangs up; the closing sentence of
        // the message tells them apart.
        EXPECT_EQ(e.socketCode(), 10054);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("The transfer was stopped."))) << e.what();
    }
    EXPECT_EQ(c.post("T", "Big", "{}").size(), length);
}

TEST(DSConnection, ANoDataTimeOutEndsASilentAnswerButLetsASlowOneFlow)
{
    TinyServer server;
    serveInPieces(server.http(), "Trickle", 5, 1024, 200); // about a second in all
    serveInPieces(server.http(), "Silent", 1, 1024, 2500);
    TDSConnection c;
    connectTo(c, server.port());
    // Shorter than the roughly 1000 ms that Trickle needs (5 pauses of 200 ms), so the call with
    // the option passes only if the option takes the place of this limit.
    c.setReadTimeout(300);
    DSCallOptions options;
    options.noDataTimeoutSeconds = 1;

    // The whole answer takes longer than the read time-out, but never pauses for a second.
    EXPECT_EQ(c.post("T", "Trickle", "{}", options).size(), 5 * 1024 + 15);
    // Each pause is 200 ms, below the 300 ms limit, yet the call must fail: the read time-out
    // covers the answer as a whole, not the gap between parts.
    try {
        c.post("T", "Trickle", "{}");
        FAIL() << "without the option the read time-out applies";
    } catch (const ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10060);
    }
    try {
        // Silent sends its first 1036 bytes at once and then pauses 2500 ms before the last 3, so
        // the one-second limit must also catch a silence in the middle of an answer.
        c.post("T", "Silent", "{}", options);
        FAIL() << "a server that sends nothing must time out";
    } catch (const ETransportError &e) {
        EXPECT_EQ(e.socketCode(), 10060);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("The server sent nothing for 1 seconds."))) << e.what();
    }
}
