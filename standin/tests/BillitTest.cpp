// Billit on the stand-in: the service's logon and tokens as a browser and the connector
// use them, and the application server's ventilation codes and relation synchronisation
// through the bookkeeping proxy.
#include "ApplicationServer.h"
#include "Billit.h"
#include "DemoStandin.h"

#include "MemTable.h"
#include "TFDJSONDataSets.h"
#include "DateTime.h"

#include <QBuffer>
#include <QDate>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

const QString kClient = QStringLiteral("standinclient0000001");
const QString kSecret = QStringLiteral("standinsecret0000001");
// Nothing has to listen on this port: the HTTP client does not follow redirects by default, and
// logon() reads the address from the Location header.
const QString kRedirect = QStringLiteral("http://127.0.0.1:33333/callback");
// Fifty characters long, which keeps it above the 43 that PKCE asks for as a minimum.
const QString kVerifier = QStringLiteral("a-verifier-of-at-least-forty-three-characters-long");

QString challenge(const QString &verifier)
{
    // The digest is 32 bytes, which base64 turns into 43 characters plus one "=". The padding is
    // dropped and the URL alphabet used because PKCE's S256 method compares exactly this form;
    // plain base64 could differ in "+", "/" and the "=".
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

class Billit : public WholeDemoStandinTest {
protected:

    void SetUp() override
    {
        DemoStandinTest::SetUp();
        ksb::standin::BillitOptions o;
        o.clientId = kClient;
        o.clientSecret = kSecret;
        billit = std::make_unique<ksb::standin::BillitStandin>(server->storage(), o);
        billit->start();
        http = std::make_unique<httplib::Client>("127.0.0.1", billit->port());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the client before the service it talks to, and
        // the service before the base fixture whose storage it was given.
        http.reset();
        billit.reset();
        DemoStandinTest::TearDown();
    }

    QString sql(const QString &statement, const QVariantList &values = {})
    {
        // Values are bound by position, so their order must follow the question marks. The result
        // is the first column of the first row as text. An UPDATE, a query without rows and a NULL
        // all come back as an empty string, so a caller cannot tell them apart.
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }

    // The browser's side of a logon: the page, then the chosen button; the redirect.
    QUrl logon(const QString &decision, const QString &state = QStringLiteral("st4te"), const QString &verifier = kVerifier)
    {
        // The page and the button press send the same parameters; the decision is added for the
        // second request only. The challenge is derived from the verifier, so a code obtained here
        // must later be exchanged with that same verifier.
        httplib::Params params { { "client_id", kClient.toStdString() }, { "redirect_uri", kRedirect.toStdString() },
            { "response_type", "code" }, { "state", state.toStdString() },
            { "code_challenge", challenge(verifier).toStdString() }, { "code_challenge_method", "S256" } };
        auto page = http->Get("/Account/Logon", params, httplib::Headers {});
        EXPECT_TRUE(page && page->status == 200);
        // An EXPECT does not stop the function, and page is dereferenced below, so a request
        // without an answer has to leave here. ASSERT is no option in a function that returns a
        // value.
        if (!page)
            return {};
        EXPECT_NE(page->body.find("Toestaan"), std::string::npos);
        EXPECT_NE(page->body.find("Weigeren"), std::string::npos);
        params.emplace("decision", decision.toStdString());
        auto answer = http->Post("/Account/Logon", params);
        EXPECT_TRUE(answer && answer->status == 302);
        return answer ? QUrl(QString::fromStdString(answer->get_header_value("Location"))) : QUrl();
    }

    httplib::Result token(const QJsonObject &body)
    {
        return http->Post("/OAuth2/token", QJsonDocument(body).toJson().toStdString(), "application/json");
    }
    QJsonObject exchange(const QString &code, const QString &verifier = kVerifier, int expect = 200)
    {
        // The redirect address repeats the one given at the logon. Passing 400 as expect lets a
        // test demand a refusal; the body is parsed then as well, and anything that is not a JSON
        // object gives an empty one.
        auto r = token({ { "client_id", kClient }, { "client_secret", kSecret }, { "code", code },
            { "code_verifier", verifier }, { "grant_type", "authorization_code" }, { "redirect_uri", kRedirect } });
        EXPECT_TRUE(r && r->status == expect) << (r ? r->body : std::string("no answer"));
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
    }
    QJsonObject login()
    {
        // The state in the redirect is not looked at here; the first test covers it.
        const QUrl back = logon(QStringLiteral("Toestaan"));
        return exchange(QUrlQuery(back).queryItemValue(QStringLiteral("code")));
    }
    httplib::Result api(const char *path, const QString &access, const httplib::Headers &extra = {})
    {
        // Copied so that the caller's headers, such as PartyID, stay as they were while the bearer
        // token is added.
        httplib::Headers h = extra;
        h.emplace("Authorization", "Bearer " + access.toStdString());
        return http->Get(path, h);
    }
    std::string errorCode(const httplib::Result &r)
    {
        // Expects a request that was answered, since r is dereferenced unchecked. It gives the
        // Code of the first entry in "errors", or an empty string when that list is absent or
        // empty.
        const QJsonArray errors = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object().value("errors").toArray();
        return errors.isEmpty() ? std::string() : errors.first().toObject().value("Code").toString().toStdString();
    }

    // The dossier's rows 55/56 hold the tokens of a login, as the parameters window saves them.
    void keepTokens(const QJsonObject &tokens)
    {
        // Written straight to the table, without the checks of B_BILLIT_SaveTokens. These are
        // updates, so rows 55 and 56 must already exist; otherwise nothing is stored and no error
        // shows.
        sql(QStringLiteral("UPDATE ksbpm1 SET oms = ? WHERE dossierid = 1 AND nr = 55"), { tokens.value("access_token").toString() });
        sql(QStringLiteral("UPDATE ksbpm1 SET oms = ? WHERE dossierid = 1 AND nr = 56"), { tokens.value("refresh_token").toString() });
    }

    QString ventWrite(const char *mode, const char *kind, const char *fc, const QString &code, const QString &bvrst,
        const QString &brs, int btwt = 4, const QString &btwc = QString())
    {
        // The proxy takes btwc before btwt, the reverse of this helper's own parameter order.
        // Success is folded into "ok" and a refusal into its message, so tests can compare a
        // single string.
        auto r = proxy().B_BILLIT_VentCodes_IUD(QLatin1String(mode), QLatin1String(kind), QLatin1String(fc), code, bvrst,
            brs, btwc, btwt, true, false, true);
        return r->IsSuccess ? QStringLiteral("ok") : r->ExtMss;
    }
    QStringList ventCodes(const char *kind, const char *fc)
    {
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_BILLIT_VentCodes_GET(QLatin1String(kind), QLatin1String(fc), result);
        EXPECT_TRUE(result && result->IsSuccess);
        QStringList out;
        auto *t = sets->GetDataSet(QStringLiteral("BILLIT"));
        // One line per record, for instance "NIEUW", the bvrst, the brs and "21" separated by
        // spaces. The three texts are filled in together and the number afterwards, as the arg()
        // that takes several values accepts strings only.
        for (t->First(); !t->Eof(); t->Next())
            out << QStringLiteral("%1 %2 %3 %4").arg(t->FieldByName("ventcode").AsString(), t->FieldByName("bvrst").AsString(),
                t->FieldByName("brs").AsString()).arg(t->FieldByName("btwt").AsInteger());
        return out;
    }

    std::unique_ptr<ksb::standin::BillitStandin> billit;
    std::unique_ptr<httplib::Client> http;
};

} // namespace

TEST_F(Billit, TheLogonGivesASingleUseCodeBoundToItsVerifierAndRefreshRotates)
{
    // Refused: the state comes back with the refusal.
    const QUrl refused = logon(QStringLiteral("Weigeren"));
    // A refusal still arrives as a 302 to the redirect address, which logon() has already checked;
    // only the query tells it apart from a grant.
    EXPECT_EQ(QUrlQuery(refused).queryItemValue("error"), QStringLiteral("access_denied"));
    EXPECT_EQ(QUrlQuery(refused).queryItemValue("state"), QStringLiteral("st4te"));

    const QUrl back = logon(QStringLiteral("Toestaan"), QStringLiteral("second-state"));
    // With the query removed, what is left must equal the requested address exactly, so code and
    // state are the only place for additions.
    EXPECT_EQ(back.toString(QUrl::RemoveQuery), kRedirect);
    EXPECT_EQ(QUrlQuery(back).queryItemValue("state", QUrl::FullyDecoded), QStringLiteral("second-state"));
    const QString code = QUrlQuery(back).queryItemValue("code");
    ASSERT_FALSE(code.isEmpty());
    // A wrong verifier does not use the code up; the right one does, once.
    exchange(code, QStringLiteral("another-verifier-of-at-least-forty-three-chars"), 400);
    // The order matters: the failed attempt above comes first to show that the code survives it,
    // this one spends the code, and the repeat with the same correct verifier must then give 400.
    const QJsonObject tokens = exchange(code);
    exchange(code, kVerifier, 400);
    ASSERT_FALSE(tokens.value("access_token").toString().isEmpty());

    // Shows that the access token works before the refresh, so that the 401 further down can be
    // put down to what happens in between.
    auto info = api("/v1/account/accountInformation", tokens.value("access_token").toString());
    ASSERT_TRUE(info && info->status == 200);
    const QJsonObject account = QJsonDocument::fromJson(QByteArray::fromStdString(info->body)).object();
    EXPECT_EQ(account.value("Companies").toArray().size(), 2);
    EXPECT_EQ(account.value("UserCompanyRoles").toArray().size(), 2);

    const QJsonObject refresh { { "client_id", kClient }, { "client_secret", kSecret }, { "grant_type", "refresh_token" },
        { "refresh_token", tokens.value("refresh_token") } };
    // The same request is sent twice. The first call spends the refresh token, the second gets 400
    // for it. The old access token is tried after both calls, so the check does not show which of
    // the two ended it.
    auto renewed = token(refresh);
    ASSERT_TRUE(renewed && renewed->status == 200);
    auto again = token(refresh);
    ASSERT_TRUE(again && again->status == 400);
    EXPECT_EQ(api("/v1/account/accountInformation", tokens.value("access_token").toString())->status, 401);

    // Another client's secret is refused.
    QJsonObject wrong = refresh;
    // The refresh token in this body is already spent and would give 400 by itself. Getting 401
    // shows that the client's secret is judged before the token.
    wrong.insert("client_secret", "not-the-secret");
    EXPECT_EQ(token(wrong)->status, 401);
}

TEST_F(Billit, LogonsForeignRedirectsAndMissingChallengesAreRefused)
{
    struct Case {
        const char *client, *redirect, *method;
    };
    // Each row departs from a valid request in one value: the client, the redirect address, then
    // the challenge method. The third row still sends a challenge, but names "plain" instead of
    // S256.
    for (const Case &c : { Case { "other", "http://127.0.0.1:33333/callback", "S256" },
             Case { "standinclient0000001", "http://evil.example/callback", "S256" },
             Case { "standinclient0000001", "http://127.0.0.1:33333/callback", "plain" } }) {
        const httplib::Params params { { "client_id", c.client }, { "redirect_uri", c.redirect }, { "response_type", "code" },
            { "state", "s" }, { "code_challenge", challenge(kVerifier).toStdString() }, { "code_challenge_method", c.method } };
        // The refusal is a 400 on the spot and not a redirect carrying an error, for the page as
        // well as for the button press. The message prints the redirect, which is the same in the
        // first and third rows.
        EXPECT_EQ(http->Get("/Account/Logon", params, httplib::Headers {})->status, 400) << c.redirect;
        EXPECT_EQ(http->Post("/Account/Logon", params)->status, 400) << c.redirect;
    }
}

TEST_F(Billit, TheInterfaceChecksTokensAndPartyHeaders)
{
    const QString access = login().value("access_token").toString();
    EXPECT_EQ(errorCode(api("/v1/account/accountInformation", QStringLiteral("nonsense"))), "INVALIDACCESSTOKEN");

    auto all = api("/v1/parties", access, { { "PartyID", "10001" } });
    ASSERT_EQ(all->status, 200);
    // Decoded, the filter reads PartyType eq 'Customer'. It must cut the company's eight parties
    // down to four.
    auto customers = api("/v1/parties?$filter=PartyType%20eq%20%27Customer%27", access, { { "PartyID", "10001" } });
    ASSERT_EQ(customers->status, 200);
    const int allCount = QJsonDocument::fromJson(QByteArray::fromStdString(all->body)).object().value("Items").toArray().size();
    const int customerCount = QJsonDocument::fromJson(QByteArray::fromStdString(customers->body)).object().value("Items").toArray().size();
    EXPECT_EQ(allCount, 8);
    EXPECT_EQ(customerCount, 4);
    // The four calls cover no PartyID, an unknown one, a known one with an unacceptable
    // ContextPartyID, and company 10002 in the context of 10001. Only the last combination is let
    // through.
    EXPECT_EQ(api("/v1/parties", access)->status, 403);
    EXPECT_EQ(api("/v1/parties", access, { { "PartyID", "99999" } })->status, 403);
    EXPECT_EQ(api("/v1/parties", access, { { "PartyID", "10001" }, { "ContextPartyID", "12" } })->status, 403);
    EXPECT_EQ(api("/v1/parties", access, { { "PartyID", "10002" }, { "ContextPartyID", "10001" } })->status, 200);

    // Decoded: OrderDirection eq 'Income' and ExportedToConnector eq false, so this also exercises
    // two conditions joined by "and".
    auto orders = api("/v1/orders?$filter=OrderDirection%20eq%20%27Income%27%20and%20ExportedToConnector%20eq%20false",
        access, { { "PartyID", "10001" } });
    ASSERT_EQ(orders->status, 200);
    // The order of the Billit connection and the four of the demo's Billit import.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(orders->body)).object().value("Items").toArray().size(), 5);

    // A token past its lifetime is reported as expired.
    billit->setAccessTokenSeconds(0);
    // The lifetime is set back to 3600 before the token is used, and the token must still count as
    // expired. Expiry is thus fixed when a token is issued; a later change of the setting does not
    // revive it.
    const QString short_lived = login().value("access_token").toString();
    billit->setAccessTokenSeconds(3600);
    EXPECT_EQ(errorCode(api("/v1/account/accountInformation", short_lived)), "ACCESSTOKENEXPIRED");
}

TEST_F(Billit, VentilationCodesFollowTheirRules)
{
    EXPECT_EQ(ventCodes("V", "F").size(), 2);
    // An existing account and, below, an existing booking proposal are looked up, so that the
    // refused rows in the table fail on the one value they mean to test.
    const QString brs = sql(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE '70%' ORDER BY brs"));
    const QString bvrst = sql(QStringLiteral("SELECT bvrst FROM bjbvrst WHERE dossierid = 1 AND soortdoc = 'V' AND length(bvrst) <= 6 ORDER BY bvrst"));

    struct Case {
        const char *mode, *code;
        QString bvrst, brs;
        int btwt;
        const char *expect;
    };
    // The rows run in order on the same data: the first creates NIEUW, the second meets it as a
    // duplicate, and the last changes it from 6 to 21. The values 0 and 51 lie just outside the
    // range 1 to 50, and VEELTELANGECODE1 has 16 characters, one more than allowed. The expected
    // text is a fragment of the message.
    const Case cases[] = {
        { "I", "NIEUW", bvrst, brs, 6, "ok" },
        { "I", "NIEUW", bvrst, brs, 6, "bestaat al" },
        { "U", "ONBEKEND", bvrst, brs, 6, "bestaat niet" },
        { "D", "ONBEKEND", {}, {}, 1, "bestaat niet" },
        { "I", "ANDER", bvrst, QStringLiteral("999999"), 6, "Grootboekrekening" },
        { "I", "ANDER", QStringLiteral("XXXXXX"), brs, 6, "Boekingsvoorstel" },
        { "I", "ANDER", bvrst, brs, 51, "tussen 1 en 50" },
        { "I", "ANDER", bvrst, brs, 0, "tussen 1 en 50" },
        { "I", "VEELTELANGECODE1", bvrst, brs, 6, "1 tot 15" },
        { "U", "NIEUW", bvrst, brs, 21, "ok" },
    };
    for (const Case &c : cases) {
        const QString got = ventWrite(c.mode, "V", "F", QLatin1String(c.code), c.bvrst, c.brs, c.btwt);
        EXPECT_TRUE(got.contains(QLatin1String(c.expect))) << c.mode << " " << c.code << ": " << got.toStdString();
    }
    // Reads the code back to prove that the update was stored and not merely answered with "ok".
    EXPECT_TRUE(ventCodes("V", "F").contains(QStringLiteral("NIEUW %1 %2 21").arg(bvrst, brs)));
    // Deleting works with an empty proposal and account; the code is enough. The count then
    // returns to the two codes the demo began with.
    EXPECT_EQ(ventWrite("D", "V", "F", QStringLiteral("NIEUW"), {}, {}), QStringLiteral("ok"));
    EXPECT_EQ(ventCodes("V", "F").size(), 2);

    // A viewer may not change them; nor may anyone without Billit set up.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_TRUE(ventWrite("I", "V", "F", QStringLiteral("X"), bvrst, brs).contains(QLatin1String("rechten")));
    // The level is restored before Billit is switched off, otherwise the next refusal could come
    // from the missing rights again.
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    sql(QStringLiteral("UPDATE ksbpm1 SET getal1 = 0 WHERE dossierid = 1 AND nr = 54"));
    EXPECT_TRUE(ventWrite("I", "V", "F", QStringLiteral("X"), bvrst, brs).contains(QLatin1String("niet ingesteld")));
}

TEST_F(Billit, SynchronisationMatchesByVatNumberInBothDirections)
{
    // Without a login kept in rows 55/56 there is nothing to synchronise with (the demo's
    // saved login is removed first).
    sql(QStringLiteral("UPDATE ksbpm1 SET oms = '' WHERE dossierid = 1 AND nr IN (55, 56)"));
    auto none = proxy().B_BILLIT_KL_Sync(QStringLiteral("L"), QStringLiteral("B2P"), false);
    EXPECT_FALSE(none->IsSuccess);
    EXPECT_TRUE(none->ExtMss.contains(QLatin1String("aanmelding")));

    keepTokens(login());
    // Counted before the first run, as the baseline for both checks on added suppliers.
    const QString suppliers = sql(QStringLiteral("SELECT count(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L'"));
    auto b2p = proxy().B_BILLIT_KL_Sync(QStringLiteral("L"), QStringLiteral("B2P"), false);
    ASSERT_TRUE(b2p->IsSuccess) << b2p->ExtMss.toStdString();
    // xGood counts the parties handled, matched or added: two plus two. The table itself therefore
    // grows by two and not by four, and the second run reports four again without adding rows.
    EXPECT_EQ(b2p->xGood, 4);
    EXPECT_EQ(b2p->xErr, 0);
    // Two suppliers matched by VAT number, two added under new numbers.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L'")).toInt(), suppliers.toInt() + 2);
    EXPECT_EQ(sql(QStringLiteral("SELECT gem FROM dosadr WHERE dossierid = 1 AND kl = 'L' AND naam1 = 'Printwerk Noord'")),
        QStringLiteral("Antwerpen"));
    // Running it again adds nothing.
    EXPECT_EQ(proxy().B_BILLIT_KL_Sync(QStringLiteral("L"), QStringLiteral("B2P"), false)->xGood, 4);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L'")).toInt(), suppliers.toInt() + 2);

    // P2B: every customer becomes or updates a party of the company.
    const int customers = sql(QStringLiteral("SELECT count(*) FROM dosadr WHERE dossierid = 1 AND kl = 'K'")).toInt();
    auto p2b = proxy().B_BILLIT_KL_Sync(QStringLiteral("K"), QStringLiteral("P2B"), false);
    ASSERT_TRUE(p2b->IsSuccess) << p2b->ExtMss.toStdString();
    EXPECT_EQ(p2b->xGood, customers);
    // The two matched ones stay single; the two that only Billit knew stay too.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM billit_parties WHERE companyid = 10001 AND partytype = 'Customer'")).toInt(),
        customers + 2);
}

TEST_F(Billit, TheImportFetchesForALoginBooksOnlyWhatItMayAndLogsOut)
{
    const int year = QDate::currentDate().year();
    // The year is read once, so both bounds belong to the same year even if the test runs across
    // New Year.
    const double van = ksb::rtl::dateToDateTime(QDate(year, 1, 1)), tot = ksb::rtl::dateToDateTime(QDate(year, 12, 31));
    std::unique_ptr<QIODevice> stream;
    // The demo's saved login: the orders of the Billit sales journal with their verdict.
    auto fetched = proxy().B_BILLIT_GetDocuments(1, QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("BILLITV"), van, tot, 0, 1, stream);
    ASSERT_TRUE(fetched->IsSuccess) << fetched->ExtMss.toStdString();
    ASSERT_TRUE(stream);
    // The bytes are kept apart because stream is handed to later fetches as their output.
    const QByteArray orders = stream->readAll();
    ksb::memtable::TFDMemTable table;
    table.LoadFromBytes(orders);
    EXPECT_EQ(table.RecordCount(), 5);

    // Not a journal marked for Billit, not a sent table whole, not for a viewer.
    EXPECT_FALSE(proxy().B_BILLIT_GetDocuments(1, QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("VERK"), van, tot, 0, 1, stream)->IsSuccess);
    QByteArray copy = orders;
    // QBuffer needs a QByteArray it may point to and change, so it works on a copy while orders
    // stays constant. The copy must outlive the buffer.
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The announced length is one byte short of what the buffer holds, and that mismatch alone
    // must stop the booking.
    auto cut = proxy().B_BILLIT_BookDocuments(1, QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("BILLITV"), &buffer, int(orders.size()) - 1);
    EXPECT_FALSE(cut->IsSuccess);
    EXPECT_TRUE(cut->ExtMss.contains(QLatin1String("niet volledig")));
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    // The previous call may have moved the read position. With the buffer rewound and the full
    // length announced, the user's level is what remains to be refused.
    buffer.seek(0);
    auto viewer = proxy().B_BILLIT_BookDocuments(1, QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("BILLITV"), &buffer, int(orders.size()));
    EXPECT_TRUE(viewer->ExtMss.contains(QLatin1String("rechten"))) << viewer->ExtMss.toStdString();
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    // Checked after both refusals, so neither may have left a document behind in the journal.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'BILLITV'")), QStringLiteral("0"));

    // Tokens the service never gave are not kept; a login's are.
    EXPECT_FALSE(proxy().B_BILLIT_SaveTokens(QStringLiteral("made-up"), QStringLiteral("made-up-too"))->IsSuccess);
    const QJsonObject tokens = login();
    // Unlike keepTokens(), this goes through the application server, which turned down the made-up
    // pair above.
    ASSERT_TRUE(proxy().B_BILLIT_SaveTokens(tokens.value("access_token").toString(), tokens.value("refresh_token").toString())->IsSuccess);
    EXPECT_EQ(sql(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = 56")), tokens.value("refresh_token").toString());

    // The logout empties rows 55/56 and ends the tokens at the service; a fetch then says why.
    ASSERT_TRUE(proxy().B_BILLIT_Logout()->IsSuccess);
    // Read directly from the service's token table, which is possible because it shares the
    // storage with the application server.
    EXPECT_EQ(sql(QStringLiteral("SELECT revoked FROM billit_tokens WHERE token = ?"), { tokens.value("access_token").toString() }), QStringLiteral("1"));
    // The same journal and dates succeeded at the start of the test, so the failure must come from
    // the ended login.
    auto after = proxy().B_BILLIT_GetDocuments(1, QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("BILLITV"), van, tot, 0, 1, stream);
    EXPECT_FALSE(after->IsSuccess);
    EXPECT_TRUE(after->ExtMss.contains(QLatin1String("geen geldige aanmelding")));
}
