// The proxies of the parameter, master-data, dossier, CRM, administration and login
// families: which proxy carries which method, and one call per family as it travels.
#include "DosServerMethods.h"
#include "QVAuthMethods.h"
#include "QuarnelMethods.h"
#include "RemoteCatalogue.h"
#include "ServerMethods.h"

#include "ClientVar.h"
#include "TableJson.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

using namespace ksb::datasnap;
using ksb::remote::catalogueMethods;
using ksb::remote::findCatalogueMethod;

namespace {

// One successful result record as bare JSON, without the answer's array, so that a row can put
// other values before or after it: kOk followed by a container, or a stream followed by kOk.
const std::string kOk = R"({"type":"BASE500Objects.TResult","id":1,"fields":{"IsSuccess":true,"xCrErr":0,"xErr":0,)"
                        R"("xWarn":0,"xGood":7,"xRowsAffected":0,"IntMss":"","ExtMss":"","Par1":"sf-name","Par2":"",)"
                        R"("Par3":"","Par4":"","DPar1":0,"DPar2":0,"MethodsFinnished":false}})";

// The values are JSON text already joined by commas, so a string needs its own quotes:
// answerOf("5") gives {"result":[5]}, and an empty text gives an empty array, the answer of a
// method that returns nothing.
std::string answerOf(const std::string &values) { return "{\"result\":[" + values + "]}"; }

// Names the server class for the dossier proxy, which reads it from the global when it makes a
// command. The destructor clears the name, also when an ASSERT leaves the test early; it does not
// bring back an earlier value, so scopes must not be nested.
struct ServerClassScope {
    ServerClassScope() { ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods"); }
    ~ServerClassScope() { ClientVar::ServerClassName.clear(); }
};

// Collects the bare method names of the entries whose proxies bits include the kind. The set drops
// the server class and merges equal names, so a name that two classes share, such as
// DSServerModuleDestroy, counts once when both entries match.
QSet<QString> carriedBy(unsigned kind)
{
    QSet<QString> out;
    for (const auto &m : catalogueMethods())
        if (m.proxies & kind)
            out.insert(QLatin1String(m.spec.name));
    return out;
}

} // namespace

TEST(FamilyCatalogue, ProxiesCarryTheirOwnMethodSets)
{
    // Everything the dossier proxy carries, the bookkeeping proxy carries too, on the one
    // server class; the IBAN check stays with the bookkeeping proxy.
    const QSet<QString> ksb = carriedBy(ksb::remote::KSBProxy);
    const QSet<QString> dos = carriedBy(ksb::remote::DOSProxy);
    // QSet::contains with a set as argument is true when the whole set is included, so a single
    // dossier method missing from the bookkeeping proxy fails here.
    EXPECT_TRUE(ksb.contains(dos));
    EXPECT_TRUE(ksb.contains(QStringLiteral("B_CheckIBAN")));
    EXPECT_FALSE(dos.contains(QStringLiteral("B_CheckIBAN")));
    for (const char *m : {"S_Open_Dossiers", "D_Open_aTBL", "D_ADR_ReadAll", "D_CRM_LaadProj", "S_Beheer_Wijzigen",
                          "D_Exports_Export", "D_BMP_Download", "D_PEPPOL_IDLookup"})
        EXPECT_TRUE(dos.contains(QLatin1String(m))) << m;
    for (const char *m : {"B_PAR_KSBPM1_UPDATE", "A_GROEPEN_Import", "B_RG_SaveDoc", "S_ARGROEPEN_Open"})
        EXPECT_FALSE(dos.contains(QLatin1String(m))) << m;

    // The login proxy: the base methods less the mail-server text, plus the job update.
    const QSet<QString> quarnel = carriedBy(ksb::remote::QuarnelProxy);
    // An exact count: a method added to or taken from this proxy in the catalogue must change the
    // number too.
    EXPECT_EQ(quarnel.size(), 22);
    EXPECT_FALSE(quarnel.contains(QStringLiteral("QV5mailserver")));
    EXPECT_TRUE(quarnel.contains(QStringLiteral("S_BS_Update")));
    EXPECT_FALSE(ksb.contains(QStringLiteral("S_BS_Update")));
    // Compared as whole sets, so an extra method fails as well as a missing one.
    EXPECT_EQ(carriedBy(ksb::remote::QVAuthProxy),
              (QSet<QString>{QStringLiteral("DSServerModuleDestroy"), QStringLiteral("QVLoginMethodsCreate"),
                             QStringLiteral("QV_GetServerInfo")}));
    // The authentication server's method of the same name is a method of its own.
    EXPECT_NE(findCatalogueMethod(u"TQVAuthMethods", u"DSServerModuleDestroy"),
              findCatalogueMethod(u"TKSBServerMethods", u"DSServerModuleDestroy"));

    // Shapes the callers rely on: the in-out project, the stream result, the dataset names.
    const auto *laad = findCatalogueMethod(u"TKSBServerMethods", u"D_CRM_LaadProj");
    ASSERT_TRUE(laad);
    // Index 3 is the fourth parameter, the project that the crm row below passes after "K",
    // "000001" and 14. Since it is in-out it has a place in the request and in the answer.
    EXPECT_EQ(laad->spec.params[3].dir, DSParamDir::InOut);
    EXPECT_STREQ(laad->datasets[0].name, "KH");
    const auto *prog = findCatalogueMethod(u"TKSBServerMethods", u"D_GetUpdateProg");
    ASSERT_TRUE(prog && prog->result());
    EXPECT_EQ(prog->result()->type, DSType::Stream);
    const auto *afsd = findCatalogueMethod(u"TKSBServerMethods", u"A_AFSd_Get");
    ASSERT_TRUE(afsd);
    // Stops the test unless there are two datasets, because the next line reads the second one.
    ASSERT_EQ(afsd->datasetCount, 2);
    EXPECT_STREQ(afsd->datasets[1].name, "AFSD2");
    const auto *mail = findCatalogueMethod(u"TKSBServerMethods", u"S_CL_Users_SendTestMail");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->spec.count, 10); // the eight mail settings, the recipient, the result
}

// One call of every family, through the proxy its callers use, as it reaches the server.
TEST(FamilyProxy, EachFamilySendsItsArgumentsByPosition)
{
    // Declared before the proxies, so the connection they point to outlives them.
    LoopbackServer server;
    ServerClassScope scope;
    // With false as owner flag the proxies leave record arguments to the test.
    TKSBServerMethodsClient ksb(&server.connection, false);
    TDOSServerMethodsClient dos(&server.connection, false);
    std::unique_ptr<TResult> res;
    struct Row {
        const char *family;
        std::string answer;
        std::function<void()> call;
        const char *path;
        const char *body;
    };
    // A row holds the values the server answers, the call with its own checks, and the path and
    // body expected from it. Pure out parameters are absent from the body, and in the answer they
    // come before the result.
    const Row rows[] = {
        {"parameters", answerOf("true"),
         [&] {
             // The unchanged markers travel as they are.
             EXPECT_TRUE(ksb.B_PAR_BJpm1_Update(19, "*X*", "J", "*X*", 2025, -999, -999, -999));
         },
         "TKSBServerMethods.B_PAR_BJpm1_Update", R"({"_parameters":[19,"*X*","J","*X*",2025,-999,-999,-999]})"},
        {"openings", answerOf("1250.5,0,true"),
         [&] {
             // Two out values and the result arrive as 1250.5, 0, true. cr starts at 1, so reading
             // 0 afterwards shows that the proxy wrote it.
             double db = 0, cr = 1;
             EXPECT_TRUE(ksb.B_OPEN_GetSaldo("K", "D", db, cr));
             EXPECT_DOUBLE_EQ(db, 1250.5);
             EXPECT_DOUBLE_EQ(cr, 0);
         },
         "TKSBServerMethods.B_OPEN_GetSaldo", R"({"_parameters":["K","D"]})"},
        {"imports", answerOf(kOk + R"(,{"QRY":{"table":[]}})"),
         [&] {
             auto sets = ksb.B_IMP_Geth("A", -1, -1, 0, res);
             ASSERT_TRUE(sets && res);
             EXPECT_EQ(sets->Names(), QStringList{QStringLiteral("QRY")});
         },
         "TKSBServerMethods.B_IMP_Geth", R"({"_parameters":["A",-1,-1,0]})"},
        {"balances", answerOf("\"PHg+\"," + kOk),
         [&] {
             // The stream travels as base64 text, here four characters for the three bytes
             // compared below, and reaches the caller as a device to read from.
             std::unique_ptr<QIODevice> stream;
             EXPECT_TRUE(ksb.B_BALSH_Ext_Lijst(12, stream)->IsSuccess);
             ASSERT_TRUE(stream);
             EXPECT_EQ(stream->readAll(), QByteArray("<x>"));
         },
         "TKSBServerMethods.B_BALSH_Ext_Lijst", R"({"_parameters":[12]})"},
        {"accounts", answerOf(kOk), [&] { ksb.B_AR_Copy("600000", "600100", "Aankopen"); },
         "TKSBServerMethods.B_AR_Copy", R"({"_parameters":["600000","600100","Aankopen"]})"},
        {"periods", answerOf(kOk), [&] { ksb.B_Periodes_LockUnLock(3, true); }, "TKSBServerMethods.B_Periodes_LockUnLock",
         R"({"_parameters":[3,true]})"},
        {"payments", answerOf("812.25"), [&] { EXPECT_DOUBLE_EQ(ksb.B_BET_GetBankSaldo(4, 1), 812.25); },
         "TKSBServerMethods.B_BET_GetBankSaldo", R"({"_parameters":[4,1]})"},
        {"reminders", answerOf("\"a.par;b.par\"," + kOk),
         [&] {
             QString files;
             ksb.B_CheckParFiles(files);
             EXPECT_EQ(files, QStringLiteral("a.par;b.par"));
         },
         "TKSBServerMethods.B_CheckParFiles", R"({"_parameters":[]})"},
        {"fixed assets", answerOf(kOk), [&] { ksb.A_BMT_Delete(-999); }, "TKSBServerMethods.A_BMT_Delete",
         R"({"_parameters":[-999]})"},
        {"iban", answerOf("null"), [&] { EXPECT_EQ(ksb.B_CheckIBAN("BE68539007547034", "", true), nullptr); },
         "TKSBServerMethods.B_CheckIBAN", R"({"_parameters":["BE68539007547034","",true]})"},
        {"dossier", answerOf(kOk + R"(,{"TBL":{"table":[]}})"),
         [&] { dos.D_Open_aTBL("BJ0003PM1", "*", "", "nr", -1, -1, res); }, "TKSBServerMethods.D_Open_aTBL",
         R"({"_parameters":["BJ0003PM1","*","","nr",-1,-1]})"},
        {"relations", answerOf("\"000042\""), [&] { EXPECT_EQ(dos.D_BerekenNieuwKLNR("K"), QStringLiteral("000042")); },
         "TKSBServerMethods.D_BerekenNieuwKLNR", R"({"_parameters":["K"]})"},
        {"relation files", answerOf("5"), [&] { EXPECT_EQ(dos.D_ADRF_GetNextNr("L", "000007"), 5); },
         "TKSBServerMethods.D_ADRF_GetNextNr", R"({"_parameters":["L","000007"]})"},
        {"peppol", answerOf(kOk), [&] { dos.D_PEPPOL_IDLookup(0, "0208:0123456789"); },
         "TKSBServerMethods.D_PEPPOL_IDLookup", R"({"_parameters":[0,"0208:0123456789"]})"},
        {"report archive", answerOf(kOk), [&] { dos.D_Rapporten_Archiveer(9, "JAN"); },
         "TKSBServerMethods.D_Rapporten_Archiveer", R"({"_parameters":[9,"JAN"]})"},
        {"reference tables", answerOf(kOk), [&] { dos.D_KOERS_Delete("USD", 2); }, "TKSBServerMethods.D_KOERS_Delete",
         R"({"_parameters":["USD",2]})"},
        {"countries", answerOf(kOk), [&] { dos.D_Zipcodes_InsertDelete("I", "BE", "9000", "Gent"); },
         "TKSBServerMethods.D_Zipcodes_InsertDelete", R"({"_parameters":["I","BE","9000","Gent"]})"},
        {"crm", answerOf("null,null"),
         [&] {
             // A nil project travels as null and a null answer leaves the reference nil.
             std::unique_ptr<TCRMProj> proj;
             // The two nulls answer the in-out project and the container, in that order; the
             // request still has a fourth place for the project.
             auto sets = dos.D_CRM_LaadProj("K", "000001", 14, proj);
             EXPECT_EQ(sets, nullptr);
             EXPECT_EQ(proj, nullptr);
         },
         "TKSBServerMethods.D_CRM_LaadProj", R"({"_parameters":["K","000001",14,null]})"},
        {"crm types", answerOf(kOk), [&] { dos.D_CRM_DeleteType(2, 5, 8, 11); }, "TKSBServerMethods.D_CRM_DeleteType",
         R"({"_parameters":[2,5,8,11]})"},
        {"administration", answerOf(kOk), [&] { dos.S_Beheer_Wijzigen(301, 12, 2, 0, true); },
         "TKSBServerMethods.S_Beheer_Wijzigen", R"({"_parameters":[301,12,2,0,true]})"},
    };
    // The rows share one server, so the answer must be set before the call, and path and body are
    // read right after it, while they still hold that call's request. A failed ASSERT inside a
    // row's lambda leaves the lambda and not the test, so these two comparisons still run.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.family);
        server.answer = row.answer;
        row.call();
        EXPECT_EQ(server.path, row.path);
        EXPECT_EQ(server.body, row.body);
    }
}

// Passes a table and then nullptr to the same method. No server class scope is needed, since the
// bookkeeping proxy uses a fixed class name.
TEST(FamilyProxy, TableArgumentTravelsInTheTableFormAndNilAsNull)
{
    LoopbackServer server;
    TKSBServerMethodsClient ksb(&server.connection, false);
    server.answer = answerOf(kOk);
    // The "table" entry describes the column and the entry named after the column holds its
    // values, so this is a table of one column and one row.
    const QByteArray json = R"({"table":[["niv1",26,0,0,0,6,0,0,false,false,0,false,false]],"niv1":["MAT"]})";
    auto table = ksb::memtable::tableFromJson(json);
    EXPECT_TRUE(ksb.A_GROEPEN_Import(table.get())->IsSuccess);
    EXPECT_NE(server.body.find(R"("niv1":["MAT"])"), std::string::npos) << server.body;
    ksb.A_GROEPEN_Import(nullptr);
    EXPECT_EQ(server.body, R"({"_parameters":[null]})");
}

// Sends calls through both login proxies over one connection and checks the server class in the
// path: TKSBServerMethods for quarnel and TQVAuthMethods for auth.
TEST(FamilyProxy, LoginProxiesAddressTheirServerClasses)
{
    LoopbackServer server;
    ServerClassScope scope;
    TQuarnelMethodsClient quarnel(&server.connection, false);
    TQVAuthMethodsClient auth(&server.connection, false);

    server.answer = answerOf(kOk);
    auto item = makeRecord<TAchtergrondItem>();
    item->AGSMID = 77;
    EXPECT_TRUE(quarnel.S_BS_Update(item.get(), 0)->IsSuccess);
    EXPECT_EQ(server.path, "TKSBServerMethods.S_BS_Update");
    // A record argument is sent with its type name next to its fields, so both are searched for in
    // the body.
    EXPECT_NE(server.body.find(R"("type":"BASE500Objects.TAchtergrondItem")"), std::string::npos);
    EXPECT_NE(server.body.find(R"("AGSMID":77)"), std::string::npos);

    // A nil job description travels as null; a null login result arrives as nil.
    quarnel.S_BS_Add(nullptr);
    EXPECT_EQ(server.body, R"({"_parameters":[null]})");
    server.answer = answerOf("null");
    EXPECT_EQ(quarnel.QV_Login(5, "jan", "hash"), nullptr);
    EXPECT_EQ(server.body, R"({"_parameters":[5,"jan","hash"]})");

    server.answer = answerOf("null");
    auto info = makeRecord<TClientInfo>();
    info->Login = QStringLiteral("jan");
    info->KlantID = 5;
    EXPECT_EQ(auth.QV_GetServerInfo("KSB", info.get()), nullptr);
    EXPECT_EQ(server.path, "TQVAuthMethods.QV_GetServerInfo");
    EXPECT_NE(server.body.find(R"("type":"BASE500Objects.TClientInfo")"), std::string::npos);
    // This method returns nothing, so an empty array is a complete answer.
    server.answer = answerOf("");
    auth.DSServerModuleDestroy(nullptr);
    EXPECT_EQ(server.path, "TQVAuthMethods.DSServerModuleDestroy");
    // One command per method used: S_BS_Update, S_BS_Add and QV_Login on one proxy,
    // QV_GetServerInfo and DSServerModuleDestroy on the other.
    EXPECT_EQ(quarnel.preparedCommandCount(), 3);
    EXPECT_EQ(auth.preparedCommandCount(), 2);
}
