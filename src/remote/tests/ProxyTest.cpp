// The generated proxies against a tiny in-process server that records what arrives.
#include "DosServerMethods.h"
#include "RemoteCatalogue.h"
#include "ServerMethods.h"

#include "ClientVar.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QSet>

#include <thread>

using namespace ksb::datasnap;
using ksb::remote::catalogueMethods;

namespace {

// Answers each matching request with the one common answer, read anew each time so a test can
// change it between calls, and keeps paths and bodies in order of arrival. The tests read these
// after a call has returned, when the handler has filled them.
class RecordingServer {
public:
    RecordingServer()
    {
        // The two groups are the server class and the quoted method name, joined below as
        // Class.Method.
        m_server.Post(R"re(/datasnap/rest/([^/]+)/"([^/]+)"/)re", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            paths.push_back(req.matches[1].str() + "." + req.matches[2].str());
            bodies.push_back(req.body);
            res.set_content(answer, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Without this wait a test that makes no call could reach stop() before serving has begun.
        while (!m_server.is_running())
            std::this_thread::yield();
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(m_port);
    }
    ~RecordingServer()
    {
        // stop() lets the listening call return, so that join can end; a thread destroyed while
        // still joinable would terminate the program.
        m_server.stop();
        m_thread.join();
    }

    TDSConnection connection;
    std::string answer;
    std::vector<std::string> paths;
    std::vector<std::string> bodies;

private:
    std::mutex m_mutex;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// The bare result record; the container test below reads back its ExtMss of ok and DPar1 of 1.5.
const char *kOkResult = R"({"type":"BASE500Objects.TResult","id":1,"fields":{"IsSuccess":true,"xCrErr":0,"xErr":0,)"
                        R"("xWarn":0,"xGood":3,"xRowsAffected":0,"IntMss":"","ExtMss":"ok","Par1":"","Par2":"",)"
                        R"("Par3":"","Par4":"","DPar1":1.5,"DPar2":0,"MethodsFinnished":false}})";

} // namespace

TEST(RemoteCatalogue, HoldsEveryMethodOnceWithItsShape)
{
    QSet<QString> names;
    for (const auto &m : catalogueMethods()) {
        SCOPED_TRACE(m.spec.name);
        // The key includes the server class, because two classes may have a method of the same
        // name.
        const QString key = QLatin1String(m.serverClass) + QLatin1Char('.') + QLatin1String(m.spec.name);
        EXPECT_FALSE(names.contains(key));
        names.insert(key);
        const auto *r = m.result();
        if (r && r->type == DSType::DataSets) {
            EXPECT_GT(m.datasetCount, 0) << "a container result names its datasets";
        }
        // Checks all but the last parameter: with a count of 8 the indexes 0 to 6.
        // CatalogueMethod::hasResult looks just at the last one, so a result placed earlier would
        // go unnoticed.
        for (int i = 0; i + 1 < m.spec.count; ++i)
            EXPECT_NE(m.spec.params[i].dir, DSParamDir::Result);
    }
    // The base methods travel through both application proxies.
    for (const char *base : {"DSServerModuleCreate", "QV5mailserver", "QV_Login", "S_Open_aTBL", "S_ChangePass",
                             "S_BS_Add", "S_BS_ControleNew"}) {
        const auto *m = ksb::remote::findCatalogueMethod(u"TKSBServerMethods", QString::fromLatin1(base));
        ASSERT_TRUE(m) << base;
        // The mask leaves out the bits of the other proxies; both remaining ones must be set, 1 |
        // 2 = 3.
        EXPECT_EQ(m->proxies & (ksb::remote::KSBProxy | ksb::remote::DOSProxy),
                  unsigned(ksb::remote::KSBProxy | ksb::remote::DOSProxy))
            << base;
    }
    const auto *aTbl = ksb::remote::findCatalogueMethod(u"TKSBServerMethods", u"S_Open_aTBL");
    ASSERT_TRUE(aTbl);
    EXPECT_EQ(aTbl->spec.count, 8);
    EXPECT_EQ(aTbl->spec.params[6].dir, DSParamDir::Out);
    EXPECT_STREQ(aTbl->datasets[0].name, "TBL");
    const auto *bj = ksb::remote::findCatalogueMethod(u"TKSBServerMethods", u"B_BJ_Get");
    ASSERT_TRUE(bj);
    EXPECT_EQ(bj->datasets[0].columnCount, 7);
}

TEST(Proxy, ConstructionWithoutConnectionRaisesAndNeedsNoServer)
{
    try {
        // The constructor itself raises, so FAIL is reached when it accepts a null connection.
        TKSBServerMethodsClient proxy(nullptr, false);
        FAIL();
    } catch (const EDSError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
    }
    RecordingServer server;
    {
        // The inner scope ends both proxies before the paths are checked, so neither making nor
        // destroying one may send a request.
        TKSBServerMethodsClient proxy(&server.connection, false);
        EXPECT_EQ(proxy.preparedCommandCount(), 0);
        EXPECT_TRUE(TKSBServerMethodsClient(&server.connection).instanceOwner());
    }
    EXPECT_TRUE(server.paths.empty());
}

TEST(Proxy, SendsArgumentsByPositionAndReadsOutResultBeforeTheContainer)
{
    RecordingServer server;
    TKSBServerMethodsClient proxy(&server.connection, false);

    // The out parameter's record comes first and the container, as the result, last.
    server.answer = std::string("{\"result\":[") + kOkResult + ",{\"BJ\":{\"table\":[]}}]}";
    std::unique_ptr<TResult> pResult = ksb::datasnap::makeRecord<TResult>(); // replaced by the call
    auto sets = proxy.B_BJ_Get(-1, 500, pResult);
    ASSERT_EQ(server.bodies.size(), 1u);
    EXPECT_EQ(server.paths[0], "TKSBServerMethods.B_BJ_Get");
    EXPECT_EQ(server.bodies[0], R"({"_parameters":[-1,500]})");
    ASSERT_TRUE(pResult);
    EXPECT_EQ(pResult->ExtMss, QStringLiteral("ok"));
    EXPECT_DOUBLE_EQ(pResult->DPar1, 1.5);
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->Names(), QStringList{QStringLiteral("BJ")});

    // A null out-result arrives as nil even when the variable held one; nil travels as null.
    server.answer = R"({"result":[null,null]})";
    sets = proxy.B_DOC_Get(nullptr, pResult);
    EXPECT_EQ(pResult, nullptr);
    EXPECT_EQ(sets, nullptr);
    EXPECT_EQ(server.bodies[1], R"({"_parameters":[null]})");

    // The same method again reuses its command; each method has one.
    server.answer = R"({"result":[null,null]})";
    // Third call but second use of B_BJ_Get, so the count below is 2: one command for it and one
    // for B_DOC_Get.
    proxy.B_BJ_Get(3, -1, pResult);
    EXPECT_EQ(server.bodies[2], R"({"_parameters":[3,-1]})");
    EXPECT_EQ(proxy.preparedCommandCount(), 2);
}

TEST(Proxy, InOutValuesTravelBothWaysAndStreamsAsBase64)
{
    RecordingServer server;
    TKSBServerMethodsClient proxy(&server.connection, false);
    // Five values for the three in-out variables, the out result and the return value, in that
    // order.
    server.answer = std::string(R"({"result":[125000.5,true,false,null,null]})");
    double turnover = 0;
    // The starting values differ from the answer, so each change is visible: 0, false, true go out
    // and 125000.5, true, false come back. pResult is out only and is missing from the request.
    bool farmer = false, nihil = true;
    std::unique_ptr<TResult> pResult;
    proxy.B_BTWLD_Select(2025, QStringLiteral("K"), 0, false, turnover, farmer, nihil, pResult);
    EXPECT_EQ(server.bodies[0], R"({"_parameters":[2025,"K",0,false,0,false,true]})");
    EXPECT_DOUBLE_EQ(turnover, 125000.5);
    EXPECT_TRUE(farmer);
    EXPECT_FALSE(nihil);

    // The size says 4 while the stream has 3 bytes: the proxy hands over both as they came.
    // Comparing them is left to the caller, as GetDocFile does.
    server.answer = std::string(R"({"result":[4,"AQID",".pdf",)") + kOkResult + "]}";
    qint64 size = 0;
    std::unique_ptr<QIODevice> stream;
    QString ext;
    auto r = proxy.B_DownloadFile(7, QStringLiteral("A"), QStringLiteral("AANK"), 12, 1, size, stream, ext);
    EXPECT_EQ(size, 4);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->readAll(), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(ext, QStringLiteral(".pdf"));
    EXPECT_TRUE(r && r->IsSuccess);
}

TEST(Proxy, AnswersOfTheWrongClassOrShapeRaiseAndTheProxyStaysUsable)
{
    RecordingServer server;
    TKSBServerMethodsClient proxy(&server.connection, false);
    // A record of an unknown class, a number in place of a record, and no value at all, all in
    // answer to the same method.
    const struct {
        const char *name;
        std::string answer;
        const char *text;
    } cases[] = {
        {"unknown class", R"({"result":[{"type":"Evil.TRoot","id":1,"fields":{}}]})", "could not be read"},
        {"wrong type", R"({"result":[42]})", "could not be read"},
        {"missing result", R"({"result":[]})", "values where more were expected"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        server.answer = row.answer;
        try {
            proxy.B_BJ_Openen(1);
            FAIL();
        } catch (const EDSError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(row.text))) << e.what();
        }
    }
    // The same method, and so the same prepared command, after three failed reads.
    server.answer = std::string("{\"result\":[") + kOkResult + "]}";
    EXPECT_TRUE(proxy.B_BJ_Openen(1)->IsSuccess);
}

TEST(Proxy, DossierProxyAddressesTheServerClassNamedWhenItsCommandWasMade)
{
    RecordingServer server;
    server.answer = std::string("{\"result\":[") + kOkResult + "]}";
    // Must be set before the first call, since the class name is read when a command is made and
    // not when the proxy is constructed.
    ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
    TDOSServerMethodsClient proxy(&server.connection, false);
    proxy.S_BS_Reset(5, 0);
    ClientVar::ServerClassName = QStringLiteral("TOther");
    proxy.S_BS_Reset(5, -1);       // the command keeps its text
    proxy.S_CloseSessions("1", "", ""); // a new command takes the current name
    ClientVar::ServerClassName.clear();
    EXPECT_EQ(server.paths, (std::vector<std::string>{"TKSBServerMethods.S_BS_Reset", "TKSBServerMethods.S_BS_Reset",
                                                      "TOther.S_CloseSessions"}));
}

TEST(Proxy, AnOwningProxyFreesRecordArgumentsAfterSendingThem)
{
    RecordingServer server;
    server.answer = std::string("{\"result\":[") + kOkResult + "]}";
    // The one-argument constructor sets the owner flag, so the record released below belongs to
    // the proxy; deleting it here as well would free it twice.
    TKSBServerMethodsClient owning(&server.connection);
    // The argument is handed over; LeakSanitizer would report it if the proxy kept it.
    auto r = owning.S_BS_Add(ksb::datasnap::makeRecord<TRPars>().release());
    EXPECT_TRUE(r->IsSuccess);
    EXPECT_NE(server.bodies[0].find("\"type\":\"BASE500Objects.TRPars\""), std::string::npos);
}
