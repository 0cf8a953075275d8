// The upload interface's client against a tiny in-process HTTP server: query keys in
// their order with encoded values, the raw body, and a key that never reaches an error.
#include "UploadClient.h"
#include "TinyServer.h"

#include <gtest/gtest.h>

using namespace ksb::datasnap;

TEST(UploadClient, KeysInOrderValuesEncodedBodyUnchanged)
{
    TinyServer server;
    std::string target, body, type;
    // The pattern accepts both addresses used below, uploadFile and uploadqv5xml. The handler
    // writes to the locals from the server's thread; they are read only after the client has its
    // answer.
    server.http().Post(R"(/api/(upload\w+))", [&](const httplib::Request &req, httplib::Response &res) {
        target = req.target;
        body = req.body;
        type = req.get_header_value("Content-Type");
        // The parameter is compared after decoding. Had the & gone out bare, the value would end
        // at "SC" and the status would be 400.
        res.status = req.get_param_value("JOURNAL") == "SC&AN #1" ? 200 : 400;
    });
    const TUploadAccount account{QStringLiteral("http://127.0.0.1:%1/api/").arg(server.port()),
                                 QStringLiteral("k&y#=+ 1"), 1000, 7};
    THTTPClient client;
    // The length is given because the data holds a zero byte, where a plain C string would stop: 8
    // + 1 + 6 = 15 bytes.
    const QByteArray pdf("%PDF-1.4\0binary", 15);
    THTTPResponse r = UploadBookingFile(client, account, QStringLiteral("SC&AN #1"), QStringLiteral("PDF"), QString(), pdf);
    EXPECT_EQ(r.StatusCode, 200) << "the journal arrives whole";
    // A blank becomes %20 and a plus %2B, and an empty NOTIFY is still sent with its key.
    EXPECT_EQ(target, "/api/uploadFile?KEY=k%26y%23%3D%2B%201&CLID=1000&DOSID=7&JOURNAL=SC%26AN%20%231&FILETYPE=PDF&NOTIFY=");
    EXPECT_EQ(body, std::string(pdf.constData(), size_t(pdf.size())));
    EXPECT_EQ(type, "binary");

    UploadImportFile(client, account, QStringLiteral("jan"), QStringLiteral("V"), "<x/>");
    EXPECT_EQ(target, "/api/uploadqv5xml?KEY=k%26y%23%3D%2B%201&CLID=1000&DOSID=7&USERNAME=jan&DOCUMENTTYPE=V");

    // A base without its closing slash is joined with one (the Teamleader import's base).
    EXPECT_EQ(UploadAddress(QStringLiteral("https://h:8004/v1"), QStringLiteral("uploadFile"), {{"A", "b c"}}),
              QStringLiteral("https://h:8004/v1/uploadFile?A=b%20c"));
}

TEST(UploadClient, FailureTextsHoldNoKey)
{
    THTTPClient client({500, 500, QString()});
    // Two ways to get no answer: a scheme that is not HTTP, and a port on which nothing listens.
    for (const QString &base :
         {QStringLiteral("ftp://127.0.0.1:1/"), QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())}) {
        try {
            UploadBookingFile(client, {base, QStringLiteral("geheime-sleutel-123"), 1, 1}, QStringLiteral("S"),
                              QStringLiteral("PDF"), QString(), "x");
            ADD_FAILURE() << "no answer expected from " << base.toStdString();
        } catch (const EHTTPError &e) {
            // Looks for the start of the key only, so a shortened key in the text is found too.
            EXPECT_FALSE(e.message().contains(QStringLiteral("geheime"))) << e.message().toStdString();
        }
    }
}
