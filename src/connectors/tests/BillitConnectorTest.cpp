// The Billit connector against a scripted interface: the token test and refresh before
// every operation, the forms of its requests, and the conversions it offers.
#include "ScriptedBillit.h"

#include "UserDataProtection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace {

const std::string kTest = "/v1/account/accountInformation";
// The two error codes differ in letter case, so the answers cover both spellings.
const std::string kExpired = R"({"errors": [{"Code": "accesstokenexpired", "Description": "verlopen"}]})";
const std::string kInvalid = R"({"errors": [{"Code": "INVALIDACCESSTOKEN"}]})";
const std::string kNewTokens = R"({"access_token": "new-access", "refresh_token": "new-refresh", "expires_in": 3600})";

// Keeps the order of arrival, so element 0 is the first request to that path.
std::vector<ScriptedBillit::Seen> ofPath(const std::vector<ScriptedBillit::Seen> &seen, const std::string &path)
{
    std::vector<ScriptedBillit::Seen> out;
    for (const auto &s : seen) {
        if (s.path == path)
            out.push_back(s);
    }
    return out;
}

struct ConnectorTest : ::testing::Test {
    ScriptedBillit billit;
    // Declared after `billit`, because members are built in order and the connector needs its
    // settings.
    TBillitConnector connector { billit.settings() };

    // The quote in the refresh token breaks any request body that is put together without JSON
    // escaping.
    void SetUp() override { connector.SetConnectionTokens(QStringLiteral("old-access"), QStringLiteral("old\"refresh")); }
};

} // namespace

// Runs the whole chain: the token test is answered 401, one refresh brings new tokens, and the
// list request goes out once.
TEST_F(ConnectorTest, AnExpiredTokenIsRefreshedOnceAndTheOperationGoesOn)
{
    billit.script(kTest, { { 401, kExpired } });
    billit.script("/OAuth2/token", { { 200, kNewTokens } });
    billit.script("/v1/parties", { { 200, R"({"Items": [{"PartyID": 3, "Name": "Klant", "Addresses": []}]})" } });

    ASSERT_TRUE(connector.GetParties(QString()));
    ASSERT_EQ(connector.Parties.PartiesList.size(), 1u);
    // Both tokens must be replaced, because the next refresh needs the new refresh token.
    EXPECT_EQ(connector.Connection->AccessToken, QStringLiteral("new-access"));
    EXPECT_EQ(connector.Connection->RefreshToken, QStringLiteral("new-refresh"));

    const auto seen = billit.seen();
    const auto refreshes = ofPath(seen, "/OAuth2/token");
    ASSERT_EQ(refreshes.size(), 1u);
    // The refresh is a JSON object whose values are escaped, with the integration's client.
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(refreshes[0].body)).object();
    EXPECT_EQ(body.value("grant_type").toString(), QStringLiteral("refresh_token"));
    EXPECT_EQ(body.value("refresh_token").toString(), QStringLiteral("old\"refresh"));
    EXPECT_EQ(body.value("client_id").toString(), QStringLiteral("client-of-the-test"));
    // The access token has just been refused, so the refresh must not carry it.
    EXPECT_FALSE(refreshes[0].has("Authorization"));
    const auto parties = ofPath(seen, "/v1/parties");
    ASSERT_EQ(parties.size(), 1u);
    // One request with the new token shows that the list was not first tried with the old one.
    EXPECT_EQ(parties[0].header("Authorization"), "Bearer new-access");
}

// The first refresh is answered with an invalid-token error, which allows a second one; that one
// is refused with 400, and the operation stops before its own request.
TEST_F(ConnectorTest, ExpiredThenInvalidRefreshesTwiceAndARefusedRefreshSendsNothingElse)
{
    billit.script(kTest, { { 401, kExpired } });
    billit.script("/OAuth2/token", { { 401, kInvalid }, { 400, R"({"errors": [{"Code": "INVALIDGRANT"}]})" } });
    billit.script("/v1/parties", { { 200, R"({"Items": []})" } });

    EXPECT_FALSE(connector.GetParties(QStringLiteral("K")));
    const auto seen = billit.seen();
    EXPECT_EQ(ofPath(seen, "/OAuth2/token").size(), 2u);
    EXPECT_TRUE(ofPath(seen, "/v1/parties").empty());
    // The status left behind is that of the second refresh, the last answer received.
    EXPECT_EQ(connector.LastStatusCode, 400);
    // A refused refresh must leave the present tokens alone.
    EXPECT_EQ(connector.Connection->AccessToken, QStringLiteral("old-access"));

    // A test failing for another reason refreshes nothing.
    billit.forget();
    billit.script(kTest, { { 500, "<html>fout</html>" } });
    EXPECT_FALSE(connector.GetParty(3));
    // The one request is the token test: a 500 leads neither to a refresh nor to the party
    // request.
    EXPECT_EQ(billit.seen().size(), 1u);
}

// Status 200 alone is not enough: without tokens in the answer the refresh has failed, and the old
// ones must not be overwritten with nothing.
TEST_F(ConnectorTest, ARefreshAnswerWithoutTokensFailsWithItsText)
{
    billit.script(kTest, { { 401, kInvalid } });
    billit.script("/OAuth2/token", { { 200, R"({"token_type": "bearer"})" } });
    EXPECT_FALSE(connector.GetAccountInformation());
    EXPECT_FALSE(connector.LastIntError.isEmpty());
    EXPECT_EQ(connector.Connection->AccessToken, QStringLiteral("old-access"));
}

TEST_F(ConnectorTest, RequestsCarryTheirFiltersPartyHeadersAndStatusRules)
{
    // Scripted once, yet these answers serve every round of the loops below.
    billit.script(kTest, { { 200, "{}" } });
    billit.script("/v1/parties", { { 200, R"({"Items": []})" } });
    billit.script("/v1/orders", { { 200, R"({"Items": []})" } });

    // One row: the kind given to GetParties and the decoded $filter expected for it.
    struct Filter {
        QString kind;
        std::string query;
    };
    for (const Filter &f : { Filter { "K", "PartyType eq 'Customer'" }, Filter { "L", "PartyType eq 'Supplier'" },
             Filter { "", "" } }) {
        // Clears the requests seen so far, so the count of one below belongs to this round.
        billit.forget();
        ASSERT_TRUE(connector.GetParties(f.kind));
        const auto parties = ofPath(billit.seen(), "/v1/parties");
        ASSERT_EQ(parties.size(), 1u);
        const QUrl sent(QString::fromStdString(parties[0].target));
        // Compared after decoding, so the test doesn't depend on how the address is escaped. A
        // missing $filter also reads as an empty text, which suits the last row.
        EXPECT_EQ(QUrlQuery(sent).queryItemValue("$filter", QUrl::FullyDecoded).toStdString(), f.query);
    }

    struct Orders {
        QDate from, to;
        std::string filter;
    };
    // Null dates leave the date conditions out altogether; given dates are both included (ge and
    // le) and written year first. "V" and "F" become Income and Invoice, and the 0 asks for orders
    // not yet exported.
    for (const Orders &o : { Orders { {}, {}, "OrderDirection eq 'Income' and OrderType eq 'Invoice' and ExportedToConnector eq false" },
             Orders { QDate(2026, 1, 5), QDate(2026, 3, 31),
                 "OrderDate ge datetime'2026-01-05' and OrderDate le datetime'2026-03-31' and OrderDirection eq "
                 "'Income' and OrderType eq 'Invoice' and ExportedToConnector eq false" } }) {
        billit.forget();
        ASSERT_TRUE(connector.GetOrders(o.from, o.to, QStringLiteral("V"), QStringLiteral("F"), 0));
        const auto orders = ofPath(billit.seen(), "/v1/orders");
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(QUrlQuery(QUrl(QString::fromStdString(orders[0].target))).queryItemValue("$filter", QUrl::FullyDecoded).toStdString(), o.filter);
    }
    // Codes that aren't known give no filter at all, not half of one.
    EXPECT_TRUE(TBillitConnector::OrderFilter({}, {}, "X", "X", 1).isEmpty());

    struct Party {
        int dossier, accountant;
        bool isAccountant;
        std::string partyId, context;
    };
    // An accountant acts under its own id 34 with dossier 12 as the context; anyone else sends the
    // dossier id alone. A -1 means there is no such id, and its header stays empty.
    for (const Party &p : { Party { 12, 34, true, "34", "12" }, Party { 12, 34, false, "12", "" },
             Party { -1, -1, false, "", "" }, Party { -1, 34, true, "34", "" } }) {
        billit.forget();
        connector.SetHeaderPartyID(p.dossier, p.accountant, p.isAccountant);
        ASSERT_TRUE(connector.GetParties(QString()));
        const auto sent = ofPath(billit.seen(), "/v1/parties").at(0);
        EXPECT_EQ(sent.header("PartyID"), p.partyId);
        EXPECT_EQ(sent.header("ContextPartyID"), p.context);
        // The token test carries no party headers.
        EXPECT_FALSE(ofPath(billit.seen(), kTest).at(0).has("PartyID"));
    }

    // The two answers are used in turn and mark the limit of success: 204 passes, while 300 is the
    // first status above the 2xx range.
    billit.script("/v1/parties/5", { { 204, "" }, { 300, "" } });
    EXPECT_TRUE(connector.UpdateParty(5, QStringLiteral(R"({"Name": "X"})")));
    EXPECT_FALSE(connector.UpdateParty(5, QStringLiteral(R"({"Name": "X"})")));
    EXPECT_EQ(connector.LastStatusCode, 300);
    const auto patch = ofPath(billit.seen(), "/v1/parties/5").at(0);
    EXPECT_EQ(patch.method, "PATCH");
    EXPECT_EQ(patch.header("Content-type"), "application/json");
    // The JSON goes out as given, followed by a line end.
    EXPECT_EQ(patch.body, "{\"Name\": \"X\"}\r\n");
}

TEST_F(ConnectorTest, AnUnreachableServiceFailsWithTheRequestNamed)
{
    // A copy of the settings is pointed at a local port where no service is expected, so the
    // connection fails before any HTTP answer.
    TBillitSettings s = billit.settings();
    s.apiUrl = QStringLiteral("http://127.0.0.1:1");
    TBillitConnector offline(s);
    offline.SetConnectionTokens(QStringLiteral("a"), QStringLiteral("r"));
    EXPECT_FALSE(offline.GetParties(QString()));
    // Without an answer there is no status, and 0 can't be mistaken for one.
    EXPECT_EQ(offline.LastStatusCode, 0);
    EXPECT_TRUE(offline.LastExtError.startsWith(QLatin1String("FOUT : bij Billit API functie")));
}

TEST(BillitConversions, DatesAndVatNumbers)
{
    EXPECT_EQ(TBillitConnector::BillitDateToDate(QStringLiteral("2024-03-15T10:00:00")), QDate(2024, 3, 15));
    // A date with the day first is refused rather than read with its parts swapped.
    EXPECT_FALSE(TBillitConnector::BillitDateToDate(QStringLiteral("15/03/2024")).isValid());
    // The form is right but the day doesn't exist, so checking the pattern alone would let it
    // through.
    EXPECT_FALSE(TBillitConnector::BillitDateToDate(QStringLiteral("2024-02-30")).isValid());
    // Dots come after the fourth and the seventh digit: 0123456789 becomes 0123.456.789.
    EXPECT_EQ(TBillitConnector::BillitVatNumberToQVBtwnr(QStringLiteral("BE0123456789")), QStringLiteral("BE0123.456.789"));
    // A number of another country passes unchanged.
    EXPECT_EQ(TBillitConnector::BillitVatNumberToQVBtwnr(QStringLiteral("NL123456789B01")), QStringLiteral("NL123456789B01"));
    EXPECT_EQ(TBillitConnector::QVBtwnrToBillit(QStringLiteral("BE0123.456.789")), QStringLiteral("BE0123456789"));
    // A number that has no dots comes back as it is, so converting twice does no harm.
    EXPECT_EQ(TBillitConnector::QVBtwnrToBillit(QStringLiteral("BE0123456789")), QStringLiteral("BE0123456789"));
}

TEST(BillitConnection, TheLogonAddressCarriesNoSecretAndEncodesEveryByte)
{
    TBillitConnection c;
    TBillitSettings s;
    s.logonUrl = QStringLiteral("https://logon.test/Account/Logon");
    c.SetSettings(s);
    c.SetConnectionPars(QStringLiteral("abc123"), QStringLiteral("s3cret"), QStringLiteral("http://127.0.0.1:33333"));
    const QString url = c.GetAuthorizationUrl();
    // The redirect address is encoded down to its dots (%2E), and the parameters stand in a fixed
    // order.
    EXPECT_TRUE(url.startsWith(QLatin1String("https://logon.test/Account/Logon?client_id=abc123&redirect_uri=http%3A%2F%2F127%2E0%2E0%2E1%3A33333&")));
    EXPECT_FALSE(url.contains(QLatin1String("s3cret")));
    const QUrlQuery q(QUrl(url).query());
    EXPECT_EQ(q.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
    // The state ties the answer of a login to its request, so it must be filled.
    EXPECT_FALSE(q.queryItemValue("state").isEmpty());
    // Every login has its own state.
    EXPECT_NE(QUrlQuery(QUrl(c.GetAuthorizationUrl()).query()).queryItemValue("state"), q.queryItemValue("state"));
    // Common URL encoders leave these four signs as they are; here each becomes a percent code.
    EXPECT_EQ(TBillitConnection::EncodeUrlParam(QStringLiteral("a-b.c_d~e")), QStringLiteral("a%2Db%2Ec%5Fd%7Ee"));

    // Tokens pass the test only with status 200 and a JSON object that has no "errors" member.
    EXPECT_TRUE(TBillitConnection::GetTestTokensResult(200, QStringLiteral(R"({"Email": "x"})")));
    EXPECT_FALSE(TBillitConnection::GetTestTokensResult(200, QStringLiteral("<html>error</html>")));
    EXPECT_FALSE(TBillitConnection::GetTestTokensResult(200, QString()));
    // An empty error list still counts as an error: the member's presence decides.
    EXPECT_FALSE(TBillitConnection::GetTestTokensResult(200, QStringLiteral(R"({"errors": []})")));
    // A good body doesn't make up for a status other than 200.
    EXPECT_FALSE(TBillitConnection::GetTestTokensResult(401, QStringLiteral(R"({"Email": "x"})")));
}

TEST(BillitConnection, TheTokenFileIsProtectedAndReadBack)
{
    QTemporaryDir dir;
    // A key folder inside the temporary directory keeps the user's own key out of the test.
    ksb::connectors::setUserKeyFolder(dir.filePath(QStringLiteral("keys")));
    const QString path = dir.filePath(QStringLiteral("billit.tok"));
    TBillitConnection saving;
    saving.SetTokenFileName(path);
    saving.AuthorizationCode = QStringLiteral("the-code");
    saving.SetConnectionTokens(QStringLiteral("the-access"), QStringLiteral("the-refresh"));
    saving.SaveTokens();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("the-access"));
    // Neither the group nor others may read the file; the mask leaves the owner's rights out of
    // the comparison.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    file.close();

    // A second object, so the values can only have come from the file.
    TBillitConnection reading;
    reading.SetTokenFileName(path);
    reading.ReadTokens();
    EXPECT_EQ(reading.AuthorizationCode, QStringLiteral("the-code"));
    EXPECT_EQ(reading.AccessToken, QStringLiteral("the-access"));
    EXPECT_EQ(reading.RefreshToken, QStringLiteral("the-refresh"));

    // An older plain file is read as well; an altered sealed one is refused.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The plain form has one value a line: authorization code, access token, refresh token.
    file.write("c\r\na\r\nr\r\n");
    file.close();
    reading.ReadTokens();
    EXPECT_EQ(reading.AccessToken, QStringLiteral("a"));
    QByteArray altered = stored;
    // The marker takes 13 bytes, so position 20 is the eighth base64 character and falls in the
    // nonce. The choice between A and B makes sure the character really changes.
    altered[20] = altered[20] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(altered);
    file.close();
    EXPECT_THROW(reading.ReadTokens(), std::runtime_error);
    // An empty folder brings back the default, so later tests don't point at the removed
    // directory.
    ksb::connectors::setUserKeyFolder(QString());
}

TEST(UserDataProtection, TheKeyIsKeptByTheSecretServiceWhenTheSessionHasOne)
{
    QTemporaryDir dir;
    const QString keys = dir.filePath(QStringLiteral("keys"));
    ksb::connectors::setUserKeyFolder(keys);
    // Asking makes a key when there is none. Without a service that is a key file in the temporary
    // directory, which goes away with it.
    if (!ksb::connectors::UserKeyInSecretService()) {
        ksb::connectors::setUserKeyFolder(QString());
        GTEST_SKIP() << "this session has no Secret Service (the key file serves; see TheTokenFileIsProtectedAndReadBack)";
    }
    const QString keyFile = QDir(keys).filePath(QStringLiteral("userdata.key"));
    const QByteArray sealed = ksb::connectors::ProtectForUser("the-token");
    EXPECT_FALSE(QFile::exists(keyFile)) << "no key on disk";
    EXPECT_EQ(ksb::connectors::UnprotectForUser(sealed), QByteArray("the-token"));
    EXPECT_FALSE(sealed.contains("the-token"));

    // Forgotten, the key is gone: what it sealed is refused, a new key serves anew.
    ksb::connectors::ForgetUserKey();
    // Opening finds no key and makes a new one, which doesn't fit the old tag, hence the
    // exception.
    EXPECT_THROW(ksb::connectors::UnprotectForUser(sealed), std::runtime_error);
    EXPECT_TRUE(ksb::connectors::UserKeyInSecretService());
    // Removes that new key as well, so the service holds none for this folder.
    ksb::connectors::ForgetUserKey();

    // A key file made before the session had a Secret Service keeps serving.
    QDir().mkpath(keys);
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Exactly 32 bytes, since a key file of any other size is refused as damaged.
    file.write(QByteArray(32, 'k'));
    file.close();
    const QByteArray byFile = ksb::connectors::ProtectForUser("older");
    // The file is looked at before the service, so it wins although the service is there.
    EXPECT_FALSE(ksb::connectors::UserKeyInSecretService());
    EXPECT_EQ(ksb::connectors::UnprotectForUser(byFile), QByteArray("older"));
    // Deletes the key file made above.
    ksb::connectors::ForgetUserKey();
    ksb::connectors::setUserKeyFolder(QString());
}
