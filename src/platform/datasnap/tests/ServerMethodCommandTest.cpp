// The server-method command: positions of in, out and in-out values and the result,
// the wire form of each type, and the answers it refuses.
#include "DSJsonText.h"
#include "FuzzInputs.h"
#include "MarshalError.h"
#include "MemTable.h"
#include "ServerMethodCommand.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>

#include <algorithm>
#include <thread>

using namespace ksb::datasnap;

namespace {

// Stands in for the DataSnap server: every POST it matches is answered with `answer`, and the body
// and path of the last request are kept. The handler runs on the server's thread without a lock,
// so a test sets `answer` before a call and reads `lastBody` and `lastPath` after that call has
// returned.
class AnsweringServer {
public:
    AnsweringServer()
    {
        // The pattern holds bare quotes although the client sends %22, because httplib matches
        // against the decoded path. A request of another form finds no handler and is not
        // recorded.
        m_server.Post(R"re(/datasnap/rest/([^/]+)/"([^/]+)"/)re", [this](const httplib::Request &req,
                                                                         httplib::Response &res) {
            lastBody = req.body;
            // The target is the request line's path as sent, before decoding, so the tests can
            // check the percent-encoding itself.
            lastPath = req.target;
            res.set_content(answer, "application/json");
        });
        // Binding comes before the thread starts, so the port is known when the constructor
        // returns. The wait below keeps the destructor's stop() from coming before the listening
        // loop runs.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~AnsweringServer()
    {
        // stop() makes listen_after_bind() return, which lets the join end. Destroying a thread
        // that is still joinable would terminate the test program.
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

    std::string answer;
    std::string lastBody;
    std::string lastPath;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// A position counts over this whole table, whatever the direction. Requests carry the In and InOut
// entries (0, 1, 2, 3); answers carry InOut, Out and Result (2, 4, 5, 6, 7), both in table order.
constexpr DSParamSpec kCheckParams[] = {
    {"pJaar", DSParamDir::In, DSType::Integer, ""},
    {"pNaam", DSParamDir::In, DSType::String, ""},
    {"pTurnover", DSParamDir::InOut, DSType::Double, ""},
    {"pSel", DSParamDir::In, DSType::Object, "DOS500Objects.TADRSel"},
    {"pSize", DSParamDir::Out, DSType::Int64, ""},
    {"pStream", DSParamDir::Out, DSType::JSONStream, ""},
    {"pResult", DSParamDir::Out, DSType::Object, "BASE500Objects.TResult"},
    {"Result", DSParamDir::Result, DSType::Boolean, ""},
};
// The 8 is the number of rows in kCheckParams and has to change along with the table.
constexpr DSMethodSpec kCheck{"B_Check", kCheckParams, 8};

// The answer to this method holds two values, for positions 1 and 2, so index 0 of the result
// array belongs to position 1.
constexpr DSParamSpec kOpenParams[] = {
    {"pTable", DSParamDir::In, DSType::String, ""},
    {"pResult", DSParamDir::Out, DSType::Object, "BASE500Objects.TResult"},
    {"Result", DSParamDir::Result, DSType::DataSets, ""},
};
constexpr DSMethodSpec kOpen{"D_Open", kOpenParams, 3};

constexpr DSParamSpec kNoParams[] = {{"Result", DSParamDir::Result, DSType::String, ""}};
constexpr DSMethodSpec kNoParamMethod{"QV5mailserver", kNoParams, 1};

} // namespace

TEST(ServerMethodCommand, SendsInValuesByPositionAndReadsOutValuesThenTheResult)
{
    AnsweringServer server;
    // Five values for positions 2, 4, 5, 6 and 7. The uneven blanks are part of the test: they may
    // not end up in the values read.
    server.answer = R"({"result":[ 2.5 , 11, "aGFsbG8=", {"type":"BASE500Objects.TResult","id":1,"fields":{}}, true ]})";
    TDSConnection c;
    c.setHostName("127.0.0.1");
    c.setPort(server.port());
    ServerMethodCommand cmd(c, kCheck, QStringLiteral("TKSBServerMethods"));
    EXPECT_EQ(cmd.text(), QStringLiteral("TKSBServerMethods.B_Check"));

    cmd.setInt32(0, 2026);
    cmd.setWideString(1, QStringLiteral("Café \"Zuid\"\n"));
    cmd.setDouble(2, 0.1);
    cmd.setNull(3);
    cmd.ExecuteUpdate();

    EXPECT_EQ(server.lastPath, "/datasnap/rest/TKSBServerMethods/%22B_Check%22/");
    // The é travels as plain UTF-8, while the quotes and the line break are escaped. The null
    // holds the place of position 3, and 0.1 must be written in its short form.
    EXPECT_EQ(server.lastBody, "{\"_parameters\":[2026,\"Café \\\"Zuid\\\"\\n\",0.1,null]}");
    // After the call, position 2 gives the answered 2.5 and no longer the 0.1 that was set.
    EXPECT_DOUBLE_EQ(cmd.getDouble(2), 2.5);
    EXPECT_EQ(cmd.getInt64(4), 11);
    auto stream = cmd.getStream(5);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->readAll(), "hallo");
    EXPECT_FALSE(cmd.isNull(6));
    EXPECT_EQ(cmd.getJSONValue(6), R"({"type":"BASE500Objects.TResult","id":1,"fields":{}})");
    EXPECT_TRUE(cmd.getBoolean(7));

    // The same command again: every in-value is sent anew, a null out-object reads as null.
    server.answer = R"({"result":[0,0,null,null,false]})";
    // The second body must again hold 0.1 and not the 2.5 from the first answer: an answered
    // in-out value does not replace the one set for sending.
    cmd.ExecuteUpdate();
    EXPECT_TRUE(cmd.isNull(6));
    EXPECT_EQ(cmd.getStream(5), nullptr);
    EXPECT_FALSE(cmd.getBoolean(7));
    EXPECT_EQ(server.lastBody, "{\"_parameters\":[2026,\"Café \\\"Zuid\\\"\\n\",0.1,null]}");
}

TEST(ServerMethodCommand, AMethodWithoutParametersReadsItsResultAtPositionZero)
{
    AnsweringServer server;
    server.answer = R"({"result":["smtp.local"]})";
    TDSConnection c;
    c.setHostName("127.0.0.1");
    c.setPort(server.port());
    ServerMethodCommand cmd(c, kNoParamMethod, QStringLiteral("TKSBServerMethods"));
    cmd.ExecuteUpdate();
    // Without in-values the `_parameters` array is still sent, but empty.
    EXPECT_EQ(server.lastBody, R"({"_parameters":[]})");
    EXPECT_EQ(cmd.getWideString(0), QStringLiteral("smtp.local"));
}

TEST(ServerMethodCommand, RefusesAnswersOfTheWrongShapeOrType)
{
    AnsweringServer server;
    TDSConnection c;
    c.setHostName("127.0.0.1");
    c.setPort(server.port());
    // One command object serves all rows and the good answer after them, so a refused answer must
    // leave it usable.
    ServerMethodCommand cmd(c, kNoParamMethod, QStringLiteral("TKSBServerMethods"));

    const struct {
        const char *name;
        const char *answer;
        const char *message;
    } cases[] = {
        {"not json", "<html>", "no valid result"},
        {"no result member", R"({"results":[1]})", "no valid result"},
        {"truncated", R"({"result":["a")", "no valid result"},
        {"too few values", R"({"result":[]})", "has 0 values"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        server.answer = row.answer;
        try {
            cmd.ExecuteUpdate();
            // FAIL() returns from the test function, so the first answer that is wrongly accepted
            // ends the test and the later rows do not run.
            FAIL();
        } catch (const EServerError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(row.message))) << e.what();
        }
    }
    server.answer = R"({"result":[42]})";
    // The answer is well-formed and has the right number of values, so the call itself succeeds.
    // The wrong type only shows when the getter asks for a string.
    cmd.ExecuteUpdate();
    try {
        (void)cmd.getWideString(0);
        FAIL();
    } catch (const EServerError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The server answered TKSBServerMethods.QV5mailserver with a value of the "
                                              "wrong type for Result (string expected)."));
    }
}

// A file of 100 bytes whose reads fail after the first 10.
class BrokenFile : public QIODevice {
public:
    BrokenFile() { open(QIODevice::ReadOnly); }
    // Promises more than readData delivers, and the same size as the whole buffer in the test
    // below, so size alone cannot tell the two apart.
    qint64 size() const override { return 100; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The first read gives at most 10 bytes; from position 10 on the answer is -1, an error,
        // and not 0, which would merely mean no data.
        if (pos() >= 10)
            return -1;
        const qint64 n = std::min<qint64>(maxSize, 10 - pos());
        std::fill(data, data + n, 'x');
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

TEST(ServerMethodCommand, StreamThatCannotBeReadToItsEndIsNotSent)
{
    TDSConnection c;
    ServerMethodCommand cmd(c, kCheck, QStringLiteral("TKSBServerMethods"));
    BrokenFile broken;
    // Nothing is executed in this test, so the refusal has to come from setStream itself, while
    // the value is being set.
    EXPECT_THROW(cmd.setStream(0, &broken), EDSError);

    // The counterpart: 100 readable bytes at the same position are accepted, which shows that the
    // refusal above is due to the failing read and not to the parameter.
    QBuffer whole;
    whole.setData(QByteArray(100, 'y'));
    whole.open(QIODevice::ReadOnly);
    EXPECT_NO_THROW(cmd.setStream(0, &whole));
}

TEST(DSJsonText, ScalarsRoundTripAndMalformedTextIsRefused)
{
    namespace jt = jsontext;
    // Covers the characters that need an escape (quote, backslash, tab, 0x01) next to two that do
    // not need one, é and €.
    EXPECT_EQ(jt::readString(jt::quoted(u"a\"b\\c\u00e9\u20ac\t\x01")), QStringLiteral("a\"b\\c\u00e9\u20ac\t\x01"));
    EXPECT_EQ(jt::readString(R"("\ud83d\ude00 \/")"), QString::fromUtf8("\xF0\x9F\x98\x80 /"));
    // A number with a zero fraction counts as an integer; 3.5 is refused and not cut off to 3.
    EXPECT_EQ(jt::readInteger("3.0"), 3);
    EXPECT_EQ(jt::readInteger("3.5"), std::nullopt);
    EXPECT_EQ(jt::readNumber("\"1\""), std::nullopt);
    QByteArray d;
    jt::appendDouble(d, 45678.123456789);
    // Compared exactly, without tolerance: the text must hold enough digits to give back the same
    // double.
    EXPECT_EQ(jt::readNumber(d), 45678.123456789);

    // In order: a missing colon, a trailing comma, a missing comma, a missing value, an open
    // string, open arrays, a cut literal and a lone comma in an object.
    for (const char *bad : {"{\"a\" 1}", "[1,]", "[1 2]", "{\"a\":}", "\"open", "[[[", "tru", "{,}"}) {
        SCOPED_TRACE(bad);
        qsizetype i = 0;
        EXPECT_FALSE(jt::skipValue(bad, i));
    }
    const QByteArray nested = R"({"a":[1,{"b":"x]"}],"c":{}} tail)";
    qsizetype i = 0;
    ASSERT_TRUE(jt::skipValue(nested, i));
    // On success the index stands just after the value. The bracket inside "x]" must not have
    // closed the array early.
    EXPECT_EQ(nested.mid(i), " tail");
}

TEST(DSJsonText, ContainerExtentByBrackets)
{
    namespace jt = jsontext;
    // Brackets and escaped quotes inside strings, on both sides of 64-byte blocks.
    QByteArray big = R"({"table":[["naam",26]],"naam":[)";
    for (int k = 0; k < 200; ++k) {
        if (k > 0)
            big += ',';
        // The test on 7 goes first: k = 0 and k = 35 give the string with escapes, k = 5 the one
        // with plain brackets, k = 1 the one without either.
        big += k % 7 == 0 ? R"("a]\"}[{b\\")" : k % 5 == 0 ? R"("{[x]}")" : R"("Leverancier")";
    }
    big += "]}";
    for (const QByteArray &text : {QByteArray(R"({"a":[1,{"b":"x]"}],"c":{}})"), QByteArray(R"(["a\"]",1])"), big}) {
        SCOPED_TRACE(text.left(40).constData());
        // The two leading blanks have to be skipped, and the tail holds further brackets, inside
        // and outside a string, that a scan running too far would take in.
        const QByteArray padded = "  " + text + R"(,"x]}"] tail)";
        qsizetype i = 0, j = 0;
        ASSERT_TRUE(jt::skipContainer(padded, i));
        ASSERT_TRUE(jt::skipValue(padded, j));
        // skipValue serves as the yardstick: for well-formed text both functions must stop at the
        // same index.
        EXPECT_EQ(i, j);
        EXPECT_EQ(padded.sliced(2, i - 2), text);
    }
    // Two mismatched brackets, an open string, open arrays, a number instead of a container, and a
    // backslash outside a string.
    for (const char *bad : {"[1,{]", "{\"a\":[}", "[\"open]", "[[[", "1", "[\\]"}) {
        SCOPED_TRACE(bad);
        qsizetype i = 0;
        EXPECT_FALSE(jt::skipContainer(bad, i));
    }
    // Every bracket of `big` closes, but the extra one in front does not, so the scan only finds
    // the fault at the end of the text.
    QByteArray unclosed = "[" + big;
    qsizetype i = 0;
    EXPECT_FALSE(jt::skipContainer(unclosed, i));
}

TEST(DSJsonText, ContainerExtentWithEscapesAcrossBlocks)
{
    namespace jt = jsontext;
    // Runs of backslashes (escaped backslashes, then maybe an escaped quote) before
    // brackets inside strings, at every position around a 64-byte block's edges.
    for (int offset = 0; offset < 70; ++offset)
        for (int pairs = 0; pairs < 4; ++pairs)
            for (bool quote : { false, true }) {
                // The backslashes come in pairs, so they never escape what follows them. With
                // pairs = 3 and quote set, seven backslashes stand before the quote; the last one
                // escapes it and the string runs on through the brackets.
                const QByteArray inside = QByteArray(offset, 'x') + QByteArray(2 * pairs, '\\')
                    + (quote ? R"(\")" : "") + "]}[{";
                // The run occurs twice, so each pass tries it at two different distances from a
                // block edge.
                const QByteArray text = R"({"a":[")" + inside + R"(",")" + inside + R"("],"b":{}})";
                SCOPED_TRACE((std::to_string(offset) + " " + std::to_string(pairs) + " " + std::to_string(quote)));
                const QByteArray padded = text + R"(,"x]}"] tail)";
                qsizetype i = 0, j = 0;
                ASSERT_TRUE(jt::skipValue(padded, j));
                ASSERT_TRUE(jt::skipContainer(padded, i));
                EXPECT_EQ(i, j);
            }
    // A backslash outside a string is refused in a whole block too.
    const QByteArray outside = "[" + QByteArray(80, ' ') + "\\" + QByteArray(80, ' ') + "]";
    qsizetype i = 0;
    EXPECT_FALSE(jt::skipContainer(outside, i));
}

TEST(DSJsonText, StringsWithNonAsciiTextAndControlCharactersAtEveryOffset)
{
    namespace jt = jsontext;
    // Texts are passed many bytes at a time: bytes above 0x7f are plain text wherever
    // they stand, a raw control character is refused wherever it stands.
    const QByteArray accents = QString::fromUtf8("\xC3\xA9\xE2\x82\xAC").toUtf8(); // "é€"
    for (int offset = 0; offset < 40; ++offset) {
        SCOPED_TRACE(offset);
        // The accents take five bytes, and the tail of 0 to 8 letters varies the distance to the
        // closing quote independently of the offset.
        const QByteArray run = QByteArray(offset, 'x') + accents + QByteArray(offset % 9, 'y');
        const QByteArray good = R"({"a":")" + run + R"(","b":[")" + run + R"("]} tail)";
        qsizetype i = 0;
        ASSERT_TRUE(jt::skipValue(good, i));
        EXPECT_EQ(good.mid(i), " tail");
        // 0x1f is the highest control character, just below the blank, so it tests the edge of the
        // refused range.
        for (const char control : {'\n', '\x01', '\x1f'}) {
            const QByteArray bad = R"({"a":")" + QByteArray(offset, 'x') + control + accents + R"("})";
            qsizetype j = 0;
            EXPECT_FALSE(jt::skipValue(bad, j));
        }
        // Written out again, with escapes between runs of plain text.
        const QString text = QString::fromUtf8(run) + QStringLiteral("\"\t\x01") + QString::fromUtf8(run) + u'\\';
        EXPECT_EQ(jt::readString(jt::quoted(text)), text);
    }
}

TEST(DSJsonText, ElementsCutByBracketsForTheirReader)
{
    namespace jt = jsontext;
    const QByteArray answer = R"({"result":[{"IsSuccess":true},{"set":{"table":[],"x":[1 2]}},[3]]})";
    // Checked through: the malformed container is refused here.
    EXPECT_FALSE(jt::memberArrayElements(answer, "result"));
    // Left to its reader: only its extent is taken.
    const auto values = jt::memberArrayElements(answer, "result", {false, true, false});
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 3u);
    // The unchecked element is handed out byte for byte, with its missing comma, and the element
    // after it is still found.
    EXPECT_EQ((*values)[1].toByteArray(), R"({"set":{"table":[],"x":[1 2]}})");
    EXPECT_EQ((*values)[2].toByteArray(), "[3]");
    // Its brackets must still close.
    EXPECT_FALSE(jt::memberArrayElements(R"({"result":[{"IsSuccess":true},{"set":[}]})", "result", {false, true}));
}

// A container is decoded while the answer is read, its end found in that pass; the caller
// gets the tables, the values after the container and the refusals as before.
TEST(ServerMethodCommand, ContainerReadInTheAnswersOnePass)
{
    AnsweringServer server;
    TDSConnection c;
    c.setHostName("127.0.0.1");
    c.setPort(server.port());
    ServerMethodCommand cmd(c, kOpen, QStringLiteral("TKSBServerMethods"));
    cmd.setWideString(0, QStringLiteral("DOSisgc"));

    // "table" names the columns, and each column's values follow under its name. The strings hold
    // closing brackets, an escaped quote and a lone brace, which would mislead a scan that counts
    // brackets inside strings.
    const std::string container = R"({"TBL":{"table":[["iscode",26,0,0,0,8],["oms",26,1],["n",6,2]],)"
                                  R"("iscode":["84011000","8402\"]}",null],"oms":["Caf\u00e9 [x]","{",""],)"
                                  R"("n":[1,null,-3]}})";
    const std::string result = R"({"type":"BASE500Objects.TResult","id":1,"fields":{"IsSuccess":true}})";
    server.answer = R"({"result":[ )" + result + ",\n" + container + " ]}";
    cmd.ExecuteUpdate();
    EXPECT_EQ(cmd.getJSONValue(1), QByteArray::fromStdString(result));
    // The container's text stays available although it has been decoded, and comes without the
    // blanks around it.
    EXPECT_EQ(cmd.getJSONValue(2), QByteArray::fromStdString(container));
    auto sets = cmd.takeDataSets(2);
    ASSERT_TRUE(sets);
    const auto *table = sets->GetDataSet(QStringLiteral("TBL"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->RecordCount(), 3);
    // The row comes first, then the column: (1, 0) is the second value of "iscode" and (0, 1) the
    // first of "oms".
    EXPECT_EQ(table->cellText(1, 0), QStringLiteral("8402\"]}"));
    EXPECT_EQ(table->cellText(0, 1), QStringLiteral("Café [x]"));

    const struct {
        const char *name;
        std::string answer;
        // An empty text means the row must be accepted.
        const char *refusal; // of the answer, or of the container when it is read
    } cases[] = {
        {"null container", R"({"result":[)" + result + ",null]}", ""},
        {"container not in the plain form",
         R"({"result":[)" + result + R"(,{"T":{"n":[1],"table":[["n",6]]}}]})", ""},
        {"malformed container", R"({"result":[)" + result + R"(,{"T":{"table":[["n",6]],"n":[1 2]}}]})",
         "not valid JSON"},
        {"result array not closed", R"({"result":[)" + result + "," + container, "no valid result"},
        {"container not closed", R"({"result":[)" + result + "," + container.substr(0, container.size() - 1) + "]}",
         "no valid result"},
        {"value missing", R"({"result":[)" + container + "]}", "has 1 values"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        server.answer = row.answer;
        try {
            // Both calls stand in the try block, because a refusal may come from the answer or
            // from the container. The two exception types are caught separately below.
            cmd.ExecuteUpdate();
            auto read = cmd.takeDataSets(2);
            // Reached only when nothing was thrown, so a row that expects a refusal fails here.
            EXPECT_STREQ(row.refusal, "");
            if (std::string(row.name) == "null container")
                EXPECT_FALSE(read);
            else
                ASSERT_TRUE(read) << "read as before, by the reader of any container";
        } catch (const EServerError &e) {
            // The test for an empty refusal is needed: every message contains the empty string, so
            // an unexpected exception would otherwise pass.
            EXPECT_TRUE(*row.refusal && e.message().contains(QLatin1String(row.refusal))) << e.what();
        } catch (const MarshalError &e) {
            EXPECT_TRUE(*row.refusal && std::string(e.what()).find(row.refusal) != std::string::npos) << e.what();
        }
    }
}
