// The client for outside services against a tiny in-process HTTP server.
#include "HTTPClient.h"
#include "TinyServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace ksb::datasnap;

namespace {

// The result has no trailing slash, so every caller appends a path that begins with one.
QString base(const TinyServer &server)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server.port());
}

} // namespace

TEST(HTTPClient, MethodsHeadersStatusAndBody)
{
    TinyServer server;
    std::string seen;
    // Folds the whole request into one line, so a single comparison covers method, path, decoded
    // q, X-Key, content type and body. A missing parameter or header comes out as an empty string.
    auto echo = [&](const httplib::Request &req, httplib::Response &res) {
        seen = req.method + " " + req.path + "?" + req.get_param_value("q") + " [" + req.get_header_value("X-Key") + "] "
            + req.get_header_value("Content-Type") + " " + req.body;
        res.set_header("X-Answer", "42");
        res.set_content("{\"ok\":true}", "application/json");
    };
    server.http().Get("/search", echo);
    server.http().Post("/files", echo);
    server.http().Patch("/files/1", echo);
    server.http().Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });

    THTTPClient client;
    client.SetHeader("X-Key", "abc");
    // Unencoded, the & would end the q parameter and the + would arrive as a space; the server
    // sees the original text only because the value is encoded.
    THTTPResponse r = client.Get(base(server) + QStringLiteral("/search?q=") + EncodeQueryValue(QStringLiteral("a b&c+d")));
    // The two spaces at the end frame an empty content type and an empty body.
    EXPECT_EQ(seen, "GET /search?a b&c+d [abc]  ");
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(r.StatusText, QStringLiteral("OK"));
    EXPECT_TRUE(r.IsSuccess());
    // The server set X-Answer, so this lookup also shows that header names match regardless of
    // case.
    EXPECT_EQ(r.Header("x-answer"), QByteArray("42"));
    EXPECT_EQ(r.BodyText(), QStringLiteral("{\"ok\":true}"));

    client.Post(base(server) + QStringLiteral("/files"), "{\"n\":1}", "application/json");
    EXPECT_EQ(seen, "POST /files? [abc] application/json {\"n\":1}");
    // X-Key stays set from one request to the next, as the POST showed; after this call the
    // brackets in the PATCH line are empty.
    client.ClearHeaders();
    client.Patch(base(server) + QStringLiteral("/files/1"), "x=1", "text/plain");
    EXPECT_EQ(seen, "PATCH /files/1? [] text/plain x=1");

    r = client.Get(base(server) + QStringLiteral("/missing"));
    // An error status is still an answer: it comes back as a response and does not raise.
    EXPECT_EQ(r.StatusCode, 404);
    EXPECT_EQ(r.StatusText, QStringLiteral("Not Found"));
    EXPECT_FALSE(r.IsSuccess());
}

TEST(HTTPClient, NoAnswerRaises)
{
    THTTPClient client({ 2000, 2000, QString() });
    EXPECT_THROW(client.Get(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())), EHTTPError);
    // Only web addresses: a file or another scheme is never opened.
    EXPECT_THROW(client.Get(QStringLiteral("file:///etc/passwd")), EHTTPError);
    EXPECT_THROW(client.Get(QStringLiteral("ftp://127.0.0.1/x")), EHTTPError);
    EXPECT_THROW(client.Get(QStringLiteral("geen adres")), EHTTPError);
}

TEST(HTTPClient, ReadTimeOut)
{
    TinyServer server;
    std::atomic<bool> release { false };
    server.http().Get("/slow", [&](const httplib::Request &, httplib::Response &res) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("late", "text/plain");
    });
    THTTPClient client({ 2000, 200, QString() });
    // The handler holds its answer until release is set, so this call can end only by the client
    // giving up after the 200 set above.
    EXPECT_THROW(client.Get(base(server) + QStringLiteral("/slow")), EHTTPError);
    release = true;
}
