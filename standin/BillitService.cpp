// The Billit service on loopback: logon page, OAuth2 token end point and the REST paths
// the client's connector uses.
#include "Billit.h"

#include "Answers.h"
#include "Storage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <atomic>

namespace ksb::standin {

namespace {

// Shared by every BillitStandin in the process; the last constructor or setter call wins. It is
// atomic because request handlers read it while another thread may set it.
std::atomic<int> g_lifetime { 3600 };

// Whole seconds since the epoch, the unit of each "expires" column, so expiry checks are plain
// integer comparisons.
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Eight 32-bit words fill the 32 bytes from the system generator. In base64url without padding
// they become 43 characters that need no escaping in a URL or a header.
QString randomToken()
{
    QByteArray raw(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), 8);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Reads query parameters and url-encoded form fields alike. An absent parameter gives an empty
// string, so callers test for emptiness and cannot tell absent from blank.
QString param(const httplib::Request &req, const char *name)
{
    return QString::fromStdString(req.get_param_value(name));
}

// An array is written as an array and anything else goes through toObject(), so a bare string or
// number would come out as {}. Pass an object or an array.
void json(httplib::Response &res, int status, const QJsonValue &value)
{
    res.status = status;
    const QByteArray body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    res.set_content(body.constData(), static_cast<size_t>(body.size()), "application/json");
}

// Wraps one failure in the list form of the API, for example
// {"errors":[{"Code":"NOTFOUND","Description":"..."}]}. It only fills the response, so the handler
// must return straight after it.
void error(httplib::Response &res, int status, const char *code, const QString &description)
{
    json(res, status,
        QJsonObject { { "errors", QJsonArray { QJsonObject { { "Code", code }, { "Description", description } } } } });
}

// The title is escaped here but the body is inserted as HTML, so callers must escape any request
// or database text they put in it. Both go into one arg() call, so a "%2" inside the title is not
// taken for a placeholder.
void page(httplib::Response &res, int status, const QString &title, const QString &body)
{
    res.status = status;
    const QByteArray html = QStringLiteral("<!DOCTYPE html><html lang=\"nl\"><head><meta charset=\"utf-8\"><title>%1</title>"
                                           "</head><body><h1>%1</h1>%2</body></html>")
                                .arg(title.toHtmlEscaped(), body)
                                .toUtf8();
    res.set_content(html.constData(), static_cast<size_t>(html.size()), "text/html; charset=utf-8");
}

// A redirect address the code may be sent to: plain http on this machine only.
bool loopbackRedirect(const QString &uri)
{
    const QUrl url(uri);
    return url.isValid() && url.scheme() == QLatin1String("http")
        && (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost"))
        && url.userInfo().isEmpty() && !url.hasFragment();
}

// The S256 transformation of PKCE: SHA-256 of the verifier, then base64url without padding. The
// encoding must match the client's exactly, because the token end point compares the result as
// text with the stored challenge.
QString pkce(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Hashing first gives both sides 32 bytes whatever the length of the input, so the loop can index
// y by the size of x. An empty first argument never matches, not even an empty second one.
bool sameSecret(const QString &a, const QString &b)
{
    // Compared in full whatever the first difference, so the time says nothing.
    const QByteArray x = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray y = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    // Collects the differing bits of all byte pairs; it stays 0 only when every pair is equal.
    unsigned char diff = 0;
    for (int i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0 && !a.isEmpty();
}

// Reads by position, so the query must select kPartyColumns in that order and already stand on a
// row. The table has one address per party, which is given twice: flat at the top level and as the
// single entry of "Addresses".
QJsonObject partyJson(QSqlQuery &q)
{
    // Columns: partyid, partytype, nr, name, vatnumber, street, streetnumber, zipcode, city,
    // countrycode, email, phone, language, lastmodified.
    const QJsonObject address { { "AddressType", "InvoiceAddress" }, { "Name", q.value(3).toString() },
        { "Street", q.value(5).toString() }, { "StreetNumber", q.value(6).toString() },
        { "Zipcode", q.value(7).toString() }, { "City", q.value(8).toString() },
        { "CountryCode", q.value(9).toString() } };
    return QJsonObject { { "PartyID", q.value(0).toInt() }, { "PartyType", q.value(1).toString() },
        { "Nr", q.value(2).toString() }, { "Name", q.value(3).toString() }, { "VATNumber", q.value(4).toString() },
        { "Street", q.value(5).toString() }, { "StreetNumber", q.value(6).toString() },
        { "Zipcode", q.value(7).toString() }, { "City", q.value(8).toString() },
        { "CountryCode", q.value(9).toString() }, { "Email", q.value(10).toString() },
        { "Phone", q.value(11).toString() }, { "Language", q.value(12).toString() },
        { "LastModified", q.value(13).toString() }, { "VATLiable", true }, { "Addresses", QJsonArray { address } },
        { "CustomFields", QJsonArray() }, { "BankAccounts", QJsonArray() } };
}

// An order as stored: its body with the columns the filters read.
QJsonObject orderJson(QSqlQuery &q)
{
    // Columns: body, orderid, direction, ordertype, orderdate, exported.
    QJsonObject o = QJsonDocument::fromJson(q.value(0).toByteArray()).object();
    // insert() replaces a key that the stored body already has, so the columns win. That is what
    // makes a changed exported flag visible without rewriting the body. A body that does not parse
    // leaves an object with just these five keys.
    o.insert(QStringLiteral("OrderID"), q.value(1).toInt());
    o.insert(QStringLiteral("OrderDirection"), q.value(2).toString());
    o.insert(QStringLiteral("OrderType"), q.value(3).toString());
    o.insert(QStringLiteral("OrderDate"), q.value(4).toString());
    o.insert(QStringLiteral("ExportedToConnector"), q.value(5).toInt() != 0);
    return o;
}

// The order is a contract with partyJson, which reads the values by index. Add a column at the
// end, or renumber there too.
const QString kPartyColumns = QStringLiteral("partyid, partytype, nr, name, vatnumber, street, streetnumber, zipcode, "
                                             "city, countrycode, email, phone, language, lastmodified");

// The writable fields of a party in a POST or PATCH body, with their columns.
const std::pair<const char *, const char *> kPartyFields[] = { { "PartyType", "partytype" }, { "Nr", "nr" },
    { "Name", "name" }, { "VATNumber", "vatnumber" }, { "Street", "street" }, { "StreetNumber", "streetnumber" },
    { "Zipcode", "zipcode" }, { "City", "city" }, { "CountryCode", "countrycode" }, { "Email", "email" },
    { "Phone", "phone" }, { "Language", "language" } };

// The body's values of the party's fields; an address in "Addresses" fills what the
// top level leaves out.
QVariantHash partyValues(const QJsonObject &body)
{
    // Only the first address is looked at; without one this stays an empty object and the fallback
    // below finds nothing.
    QJsonObject address;
    const QJsonArray addresses = body.value(QLatin1String("Addresses")).toArray();
    if (!addresses.isEmpty())
        address = addresses.first().toObject();
    // Keyed by column name, and holding only fields that were sent as strings. A PATCH relies on
    // this: a field that is missing here keeps its value in the table.
    QVariantHash values;
    for (const auto &[key, column] : kPartyFields) {
        QJsonValue v = body.value(QLatin1String(key));
        // Only an absent key falls back to the address; an explicit null at the top level does
        // not, and is then skipped as not being a string. With
        // {"Name":"A","Addresses":[{"City":"Gent"}]} the result is name = A and city = Gent.
        if (v.isUndefined())
            v = address.value(QLatin1String(key));
        if (v.isString())
            values.insert(QLatin1String(column), v.toString());
    }
    return values;
}

} // namespace

// Brings a VAT number to bare capitals and digits: "be 0123.456.789" becomes "BE0123456789".
// Upper-casing has to come first, since the pattern would otherwise strip the lower-case letters.
QString billitVatNumber(const QString &btwnr)
{
    QString s = btwnr.toUpper();
    s.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
    return s;
}

// Sets the shared token lifetime and prepares the tables, but does not listen yet; that takes
// start(). The handlers keep a reference to the storage, so it must outlive the running listener.
BillitStandin::BillitStandin(Storage &storage, BillitOptions options)
    : m_storage(storage)
    , m_options(std::move(options))
{
    g_lifetime = m_options.accessTokenSeconds;
    createBillitSchema(m_storage.db());
}

// Ends the listener before the members go, as its handlers work on the storage.
BillitStandin::~BillitStandin()
{
    stop();
}

// Applies to tokens issued from now on. Tokens already stored keep the expiry written in their
// row.
void BillitStandin::setAccessTokenSeconds(int seconds)
{
    g_lifetime = seconds;
}

// The port comes from port() and not from the options, so ask for the address once the listener
// has been started.
QString BillitStandin::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(m_options.bind).arg(port());
}

void BillitStandin::stop()
{
    m_listener.stop();
}

// Builds a few helper lambdas and then registers the routes with them. Company data goes through
// ownerOf, which chains bearer (who is calling) and company (for which company). Each helper that
// can fail writes the error response itself and returns 0.
void BillitStandin::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.port;
    Storage &storage = m_storage;
    // A copy for the lambdas to capture by value, so that they need nothing from this object but
    // the storage.
    const BillitOptions options = m_options;

    // A logon request as the page and its answer receive it; the reason it is refused.
    auto checkLogon = [options](const QString &clientId, const QString &redirect, const QString &challenge,
                          const QString &method) -> QString {
        // The empty test comes first so that a request without a client_id is refused even if the
        // options have none either.
        if (clientId.isEmpty() || clientId != options.clientId)
            return QStringLiteral("Onbekende toepassing.");
        if (!loopbackRedirect(redirect))
            return QStringLiteral("Ongeldig terugkeeradres.");
        // A SHA-256 digest of 32 bytes takes 43 characters in unpadded base64url, so anything
        // shorter cannot be an S256 challenge. The "plain" method is refused as well.
        if (challenge.size() < 43 || method != QLatin1String("S256"))
            return QStringLiteral("De aanvraag mist een geldige PKCE-uitdaging.");
        // An empty string means accepted; callers test isEmpty().
        return {};
    };

    // The user of a bearer token, or 0 after answering why not.
    auto bearer = [&storage, options](const httplib::Request &req, httplib::Response &res) -> int {
        // The key is asked for only when the options set one, and it is checked before the token,
        // so a wrong key is reported as such whatever the token is.
        if (!options.apiKey.isEmpty() && !sameSecret(QString::fromStdString(req.get_header_value("apikey")), options.apiKey)) {
            error(res, 401, "INVALIDAPIKEY", QStringLiteral("Ongeldige API-sleutel."));
            return 0;
        }
        const QString auth = QString::fromStdString(req.get_header_value("Authorization"));
        // The prefix is matched with its capital and its space, seven characters in all, which is
        // what mid(7) cuts off below.
        if (!auth.startsWith(QLatin1String("Bearer "))) {
            error(res, 401, "INVALIDACCESSTOKEN", QStringLiteral("Geen toegangssleutel."));
            return 0;
        }
        // Restricted to kind 'A', so a refresh token cannot be used as an access token.
        QSqlQuery q = runBound(storage.db(),
            QStringLiteral("SELECT userid, expires, revoked FROM billit_tokens WHERE token = ? AND kind = 'A'"),
            { auth.mid(7) }, "reading a Billit token");
        // Unknown and revoked tokens get the same answer. next() must come first: the values can
        // be read only once the query stands on a row.
        if (!q.next() || q.value(2).toInt() != 0) {
            error(res, 401, "INVALIDACCESSTOKEN", QStringLiteral("Ongeldige toegangssleutel."));
            return 0;
        }
        // Expiry has its own code so that a client can tell it from an invalid token and refresh.
        // The expiry second itself no longer counts: a token issued at 1000 for 3600 seconds is
        // refused from 4600 on.
        if (q.value(1).toLongLong() <= now()) {
            error(res, 401, "ACCESSTOKENEXPIRED", QStringLiteral("De toegangssleutel is verlopen."));
            return 0;
        }
        // 0 stands for failure with the callers, so user ids must be other than 0.
        return q.value(0).toInt();
    };

    // The company a request addresses: PartyID, or ContextPartyID when an accountant
    // works for a client; both must be companies of the user's roles. 0 after answering.
    auto company = [&storage](int user, const httplib::Request &req, httplib::Response &res) -> int {
        // Checks one company header against the user's roles. An absent header is accepted and
        // leaves id at 0; a value that is not a number, or a company without a role for this user,
        // is refused.
        const auto roleOf = [&](const std::string &header, int &id) {
            if (!req.has_header(header))
                return true;
            bool ok = false;
            id = QString::fromStdString(req.get_header_value(header)).toInt(&ok);
            if (!ok)
                return false;
            QSqlQuery q = runBound(storage.db(), QStringLiteral("SELECT 1 FROM billit_roles WHERE userid = ? AND partyid = ?"),
                { user, id }, "reading Billit roles");
            return q.next();
        };
        int party = 0, context = 0;
        // roleOf lets an absent header pass, so the presence of PartyID needs its own test.
        // ContextPartyID is optional.
        if (!req.has_header("PartyID") || !roleOf("PartyID", party) || !roleOf("ContextPartyID", context)) {
            error(res, 403, "NOACCESS", QStringLiteral("U heeft geen toegang tot dit bedrijf."));
            return 0;
        }
        // A context of 0 means the header was not sent. With PartyID 10 and ContextPartyID 20 the
        // request works on company 20, but only after the roles for both were found.
        return context ? context : party;
    };

    // The company of a request with its bearer's rights checked; 0 after answering.
    auto ownerOf = [bearer, company](const httplib::Request &req, httplib::Response &res) {
        // On 0 the response is already filled in, so a handler must return without touching it.
        // The company is not looked up for a caller whose token failed.
        const int user = bearer(req, res);
        return user ? company(user, req, res) : 0;
    };

    // Stores a new access and refresh token and returns the answer for the client. It works on the
    // database handle of the caller's transaction, so the new pair is stored together with the
    // spending of the code or old token that paid for it.
    auto issueTokens = [&storage](QSqlDatabase db, int user, const QString &client) {
        const QString access = randomToken(), refresh = randomToken();
        // Read once, so that the stored expiry and the "expires_in" told to the client agree even
        // if the setting changes in between.
        const int lifetime = g_lifetime;
        // Each row names its partner in "pair": the access row holds the refresh token and the
        // refresh row the access token. Refreshing and revoking use this link to end both at once.
        runBound(db, QStringLiteral("INSERT INTO billit_tokens (token, kind, userid, clientid, expires, revoked, pair) "
                                    "VALUES (?, 'A', ?, ?, ?, 0, ?)"),
            { access, user, client, now() + lifetime, refresh }, "storing a Billit token");
        // The refresh token lives for 90 days, or 7,776,000 seconds, independent of the access
        // token setting.
        runBound(db, QStringLiteral("INSERT INTO billit_tokens (token, kind, userid, clientid, expires, revoked, pair) "
                                    "VALUES (?, 'R', ?, ?, ?, 0, ?)"),
            { refresh, user, client, now() + 90 * 86400, access }, "storing a Billit token");
        (void)storage;
        return QJsonObject { { "access_token", access }, { "refresh_token", refresh }, { "expires_in", lifetime },
            { "token_type", "bearer" } };
    };

    // The handlers copy the helper lambdas, which are locals of this method, and hold only the
    // storage by reference.
    m_listener.start(listen, [=, &storage](httplib::Server &http) {
        // There is no password step: the first user by id counts as logged on, and the page only
        // asks for consent. The POST below receives the form.
        http.Get("/Account/Logon", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const QString refused = checkLogon(param(req, "client_id"), param(req, "redirect_uri"),
                param(req, "code_challenge"), param(req, "code_challenge_method"));
            // A faulty request gets a page and never a redirect, because the redirect address
            // itself may be the faulty part.
            if (!refused.isEmpty() || param(req, "response_type") != QLatin1String("code"))
                return page(res, 400, QStringLiteral("Billit"), QStringLiteral("<p>%1</p>")
                                                                     .arg((refused.isEmpty() ? QStringLiteral("Ongeldige aanvraag.") : refused).toHtmlEscaped()));
            // The POST handler picks the user with the same ordering, so the address shown here
            // belongs to the user who gets the code. Without users the name stays empty and the
            // POST refuses.
            QSqlQuery q = runBound(storage.db(), QStringLiteral("SELECT email FROM billit_users ORDER BY userid LIMIT 1"), {},
                "reading the Billit user");
            const QString email = q.next() ? q.value(0).toString() : QString();
            // Nothing is kept on the server between page and answer, so the form carries the
            // request along. Each value is escaped because it ends up inside a quoted attribute.
            QString hidden;
            for (const char *name : { "client_id", "redirect_uri", "state", "code_challenge", "code_challenge_method" })
                hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
                              .arg(QLatin1String(name), param(req, name).toHtmlEscaped());
            page(res, 200, QStringLiteral("Aanmelden bij Billit"),
                QStringLiteral("<p>Aangemeld als %1.</p><p>De boekhouding vraagt toegang tot uw Billit-gegevens.</p>"
                               "<form method=\"post\" action=\"/Account/Logon\">%2"
                               "<button type=\"submit\" name=\"decision\" value=\"Toestaan\">Toestaan</button> "
                               "<button type=\"submit\" name=\"decision\" value=\"Weigeren\">Weigeren</button></form>")
                    .arg(email.toHtmlEscaped(), hidden));
        });

        http.Post("/Account/Logon", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const QString redirect = param(req, "redirect_uri");
            const QString challenge = param(req, "code_challenge");
            // Checked again, since the form fields come from the browser and need not be those the
            // page was made with. The redirect address may be used only after this.
            const QString refused = checkLogon(param(req, "client_id"), redirect, challenge, param(req, "code_challenge_method"));
            if (!refused.isEmpty())
                return page(res, 400, QStringLiteral("Billit"), QStringLiteral("<p>%1</p>").arg(refused.toHtmlEscaped()));
            // The values are percent-encoded here: the query's own delimiters would not be.
            QUrl target(redirect);
            QStringList query;
            // Encodes the value alone, so a state of "a&b=c" travels as state=a%26b%3Dc and comes
            // back to the client whole.
            const auto add = [&query](const char *key, const QString &value) {
                query << QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
            };
            // Only the exact value of the consent button grants access; any other or missing
            // decision is passed on as access_denied.
            if (param(req, "decision") == QLatin1String("Toestaan")) {
                QSqlQuery q = runBound(storage.db(), QStringLiteral("SELECT userid FROM billit_users ORDER BY userid LIMIT 1"),
                    {}, "reading the Billit user");
                if (!q.next())
                    return page(res, 400, QStringLiteral("Billit"), QStringLiteral("<p>Geen gebruiker.</p>"));
                const QString code = randomToken();
                // Ties the code to client, redirect address and challenge, which the token end
                // point compares again. It can be exchanged once, within 60 seconds.
                runBound(storage.db(),
                    QStringLiteral("INSERT INTO billit_codes (code, clientid, redirect, challenge, userid, expires, used) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 0)"),
                    { code, param(req, "client_id"), redirect, challenge, q.value(0).toInt(), now() + 60 },
                    "storing a Billit code");
                add("code", code);
            } else {
                add("error", QStringLiteral("access_denied"));
            }
            // Sent back after consent and refusal alike, so that the client can match the answer
            // to its own request.
            add("state", param(req, "state"));
            target.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
            res.status = 302;
            res.set_header("Location", target.toString(QUrl::FullyEncoded).toStdString());
        });

        http.Post("/OAuth2/token", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            // The parameters are read from a JSON body. One that does not parse acts as an empty
            // object and ends in the 401 below, as sameSecret refuses an empty secret.
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            const QString client = body.value(QLatin1String("client_id")).toString();
            if (client != options.clientId || !sameSecret(body.value(QLatin1String("client_secret")).toString(), options.clientSecret))
                return error(res, 401, "INVALIDCLIENT", QStringLiteral("Onbekende toepassing."));
            const QString grant = body.value(QLatin1String("grant_type")).toString();
            QJsonObject answer;
            QString refusal;
            // The default for a code that fails; the other two branches set their own.
            const char *code = "INVALIDGRANT";
            // Checking the code or refresh token, marking it as spent and storing the new pair
            // belong in one transaction, or two requests could both spend it. Each refusal returns
            // before the first write, and is answered after the transaction.
            storage.writeTransaction([&](QSqlDatabase db) {
                int user = 0;
                if (grant == QLatin1String("authorization_code")) {
                    QSqlQuery q = runBound(db,
                        QStringLiteral("SELECT clientid, redirect, challenge, userid, expires, used FROM billit_codes WHERE code = ?"),
                        { body.value(QLatin1String("code")).toString() }, "reading a Billit code");
                    // All conditions share one message, so the answer does not tell which failed.
                    // The last one proves possession: the hash of the verifier sent now must equal
                    // the challenge given at logon.
                    if (!q.next() || q.value(5).toInt() != 0 || q.value(4).toLongLong() <= now()
                        || q.value(0).toString() != client
                        || q.value(1).toString() != body.value(QLatin1String("redirect_uri")).toString()
                        || q.value(2).toString() != pkce(body.value(QLatin1String("code_verifier")).toString())) {
                        refusal = QStringLiteral("Ongeldige of gebruikte code.");
                        return;
                    }
                    // Taken from the row before the update, since the tokens are issued for the
                    // user who gave consent and not for one named in the request.
                    user = q.value(3).toInt();
                    runBound(db, QStringLiteral("UPDATE billit_codes SET used = 1 WHERE code = ?"),
                        { body.value(QLatin1String("code")).toString() }, "using a Billit code");
                } else if (grant == QLatin1String("refresh_token")) {
                    const QString refresh = body.value(QLatin1String("refresh_token")).toString();
                    QSqlQuery q = runBound(db,
                        QStringLiteral("SELECT userid, clientid, expires, revoked, pair FROM billit_tokens WHERE token = ? AND kind = 'R'"),
                        { refresh }, "reading a Billit token");
                    // The refresh token must also belong to the client asking; another client's
                    // token is refused like an unknown one.
                    if (!q.next() || q.value(3).toInt() != 0 || q.value(2).toLongLong() <= now() || q.value(1).toString() != client) {
                        refusal = QStringLiteral("Ongeldige vernieuwingssleutel.");
                        code = "INVALIDREFRESHTOKEN";
                        return;
                    }
                    // Say R1 was issued with A1: both are revoked and A2 with R2 take their place.
                    // A second use of R1 then finds revoked = 1 and is refused, and A1 stops
                    // working even if it had time left.
                    user = q.value(0).toInt();
                    // Rotation: the old pair is finished.
                    runBound(db, QStringLiteral("UPDATE billit_tokens SET revoked = 1 WHERE token IN (?, ?)"),
                        { refresh, q.value(4).toString() }, "ending a Billit token");
                } else {
                    refusal = QStringLiteral("Onbekende grant_type.");
                    code = "UNSUPPORTEDGRANTTYPE";
                    return;
                }
                // Reached only when a branch above accepted the grant and set the user.
                answer = issueTokens(db, user, client);
            });
            if (!refusal.isEmpty())
                return error(res, 400, code, refusal);
            json(res, 200, answer);
        });

        http.Post("/OAuth2/revoke", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int user = bearer(req, res);
            if (!user)
                return;
            // bearer has already verified the seven-character prefix, so this is the token it
            // found valid.
            const QString token = QString::fromStdString(req.get_header_value("Authorization")).mid(7);
            // The access token's own row matches on token, and its refresh token's row matches on
            // pair, so one call ends both.
            runBound(storage.db(), QStringLiteral("UPDATE billit_tokens SET revoked = 1 WHERE token = ? OR pair = ?"),
                { token, token }, "ending a Billit token");
            res.status = 200;
        });

        // Needs only a bearer and no company header: a client learns here which PartyID values it
        // may send elsewhere. Both spellings of the path are accepted.
        http.Get(R"(/v1/account/[aA]ccount[iI]nformation)", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int user = bearer(req, res);
            if (!user)
                return;
            QSqlDatabase db = storage.db();
            QSqlQuery u = runBound(db, QStringLiteral("SELECT email, firstname, lastname FROM billit_users WHERE userid = ?"),
                { user }, "reading the Billit user");
            u.next();
            QJsonArray companies, roles;
            // The join starts from the user's roles, so companies without one for this user are
            // left out.
            QSqlQuery q = runBound(db,
                QStringLiteral("SELECT c.partyid, c.name, c.vatnumber, c.street, c.streetnumber, c.zipcode, c.city, "
                               "c.countrycode, r.roles FROM billit_roles r JOIN billit_companies c ON c.partyid = r.partyid "
                               "WHERE r.userid = ? ORDER BY c.partyid"),
                { user }, "reading the Billit companies");
            while (q.next()) {
                const QJsonObject address { { "AddressType", "InvoiceAddress" }, { "Name", q.value(1).toString() },
                    { "Street", q.value(3).toString() }, { "StreetNumber", q.value(4).toString() },
                    { "Zipcode", q.value(5).toString() }, { "City", q.value(6).toString() },
                    { "CountryCode", q.value(7).toString() } };
                companies.append(QJsonObject { { "PartyID", q.value(0).toInt() }, { "Name", q.value(1).toString() },
                    { "VATNumber", q.value(2).toString() }, { "VATLiable", true }, { "Addresses", QJsonArray { address } } });
                // The roles are stored as one comma-separated text: "A,B" gives two entries, and
                // an empty text gives an empty list.
                QJsonArray types;
                for (const QString &t : q.value(8).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                    types.append(t);
                roles.append(QJsonObject { { "PartyID", q.value(0).toInt() }, { "UserRoleTypes", types } });
            }
            json(res, 200, QJsonObject { { "Email", u.value(0).toString() }, { "Firstname", u.value(1).toString() },
                               { "Lastname", u.value(2).toString() }, { "LoginOrRegisteredNeeded", false },
                               { "Companies", companies }, { "UserCompanyRoles", roles } });
        });

        http.Get("/v1/parties", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            // Filters are compared as whole texts, not parsed. No filter lists all parties of the
            // company, and any other text is refused rather than ignored, which would return too
            // much.
            const QString filter = param(req, "$filter").trimmed();
            QString type;
            if (filter == QLatin1String("PartyType eq 'Customer'"))
                type = QStringLiteral("Customer");
            else if (filter == QLatin1String("PartyType eq 'Supplier'"))
                type = QStringLiteral("Supplier");
            else if (!filter.isEmpty())
                return error(res, 400, "INVALIDFILTER", QStringLiteral("Filter niet ondersteund: %1").arg(filter));
            // The type is bound twice: once to switch the condition off when it is empty, once to
            // compare. An unset QString would be bound as NULL, and NULL = '' is not true in SQL,
            // so without notNull an unfiltered list would be empty.
            QSqlQuery q = runBound(storage.db(),
                QStringLiteral("SELECT %1 FROM billit_parties WHERE companyid = ? AND (? = '' OR partytype = ?) ORDER BY partyid")
                    .arg(kPartyColumns),
                { owner, notNull(type), notNull(type) }, "reading Billit parties");
            QJsonArray items;
            while (q.next())
                items.append(partyJson(q));
            json(res, 200, QJsonObject { { "Items", items } });
        });

        http.Get(R"(/v1/parties/(\d+))", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            // The company is part of the condition, so a party of another company gives the same
            // 404 as one that does not exist.
            QSqlQuery q = runBound(storage.db(),
                QStringLiteral("SELECT %1 FROM billit_parties WHERE companyid = ? AND partyid = ?").arg(kPartyColumns),
                { owner, QString::fromStdString(req.matches[1]).toInt() }, "reading a Billit party");
            if (!q.next())
                return error(res, 404, "NOTFOUND", QStringLiteral("Onbekende partij."));
            json(res, 200, partyJson(q));
        });

        http.Post("/v1/parties", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body));
            QVariantHash values = partyValues(doc.object());
            // A name of only spaces is refused too. It may come from the first address, as
            // partyValues falls back to that.
            if (!doc.isObject() || values.value(QStringLiteral("name")).toString().trimmed().isEmpty())
                return error(res, 400, "INVALIDPARTY", QStringLiteral("Een partij heeft een naam nodig."));
            int id = 0;
            storage.writeTransaction([&](QSqlDatabase db) {
                // Numbers run across all companies, so a party id is unique in the whole table. An
                // empty table gives 50001, and a highest id of 50007 gives 50008. The insert must
                // stay in the same transaction, or two requests could get the same number.
                QSqlQuery q = runBound(db, QStringLiteral("SELECT COALESCE(MAX(partyid), 50000) + 1 FROM billit_parties"), {},
                    "numbering a Billit party");
                id = q.next() ? q.value(0).toInt() : 50001;
                // These three are set by the service. partyValues cannot deliver them, as they are
                // not in kPartyFields, so a client cannot choose its id or company.
                values.insert(QStringLiteral("partyid"), id);
                values.insert(QStringLiteral("companyid"), owner);
                values.insert(QStringLiteral("lastmodified"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
                insertRow(db, "INSERT", QStringLiteral("billit_parties"), values, "adding a Billit party");
            });
            json(res, 200, QJsonObject { { "PartyID", id } });
        });

        http.Patch(R"(/v1/parties/(\d+))", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            const QVariantHash values = partyValues(QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object());
            // The route lets only digits through, but a number too large for an int becomes 0
            // here.
            const int id = QString::fromStdString(req.matches[1]).toInt();
            bool found = false;
            storage.writeTransaction([&](QSqlDatabase db) {
                // This is the only place that ties the party to the company: the updates below
                // select on partyid alone, so they must not run before it succeeds.
                found = runBound(db, QStringLiteral("SELECT 1 FROM billit_parties WHERE companyid = ? AND partyid = ?"),
                    { owner, id }, "reading a Billit party")
                            .next();
                if (!found)
                    return;
                // The column names put into the SQL come from the fixed table and not from the
                // body; the values are bound. Fields that were not sent are left as they are.
                for (const auto &[key, column] : kPartyFields) {
                    if (values.contains(QLatin1String(column)))
                        runBound(db, QStringLiteral("UPDATE billit_parties SET %1 = ? WHERE partyid = ?").arg(QLatin1String(column)),
                            { values.value(QLatin1String(column)), id }, "changing a Billit party");
                }
                // Also written when the body held no known field, so any accepted PATCH moves the
                // modification time.
                runBound(db, QStringLiteral("UPDATE billit_parties SET lastmodified = ? WHERE partyid = ?"),
                    { QDateTime::currentDateTimeUtc().toString(Qt::ISODate), id }, "changing a Billit party");
            });
            if (!found)
                return error(res, 404, "NOTFOUND", QStringLiteral("Onbekende partij."));
            res.status = 204;
        });

        http.Get("/v1/orders", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            // The clauses the connector sends, joined by " and ".
            QString where = QStringLiteral("companyid = ?");
            // Kept in step with "where": each clause adds one placeholder and one value, in the
            // same order, with the company first.
            QVariantList values { owner };
            const QString filter = param(req, "$filter").trimmed();
            // Groups 3, 4 and 5 are a date, a quoted word and a bare boolean; a match fills
            // exactly one of them, which is how the branches below tell the kinds apart. Being
            // static, the pattern is compiled once.
            static const QRegularExpression clause(
                QStringLiteral(R"(^(OrderDate|OrderDirection|OrderType|ExportedToConnector) (eq|ge|le) (?:datetime'([0-9-]{10})'|'([A-Za-z]+)'|(true|false))$)"));
            // For example, OrderType eq 'Invoice' and OrderDate ge datetime'2024-03-01' splits
            // into two clauses. A single clause that is not understood refuses the whole request,
            // because dropping it would widen the result.
            for (const QString &part : filter.split(QStringLiteral(" and "), Qt::SkipEmptyParts)) {
                const QRegularExpressionMatch m = clause.match(part.trimmed());
                if (!m.hasMatch())
                    return error(res, 400, "INVALIDFILTER", QStringLiteral("Filter niet ondersteund: %1").arg(part));
                const QString field = m.captured(1), op = m.captured(2);
                // Dates are compared as text. A stored 2024-03-31T10:00:00 sorts after 2024-03-31,
                // so "le" and "eq" cut it to ten characters to keep that day in; "ge" is right
                // without the cut.
                if (field == QLatin1String("OrderDate") && !m.captured(3).isEmpty()) {
                    where += op == QLatin1String("ge") ? QStringLiteral(" AND orderdate >= ?") : op == QLatin1String("le") ? QStringLiteral(" AND substr(orderdate, 1, 10) <= ?") : QStringLiteral(" AND substr(orderdate, 1, 10) = ?");
                    values << m.captured(3);
                } else if (field == QLatin1String("ExportedToConnector") && !m.captured(5).isEmpty()) {
                    where += QStringLiteral(" AND exported = ?");
                    // The column holds 0 or 1, as orderJson and the PATCH below also assume.
                    values << (m.captured(5) == QLatin1String("true") ? 1 : 0);
                } else if (op == QLatin1String("eq") && !m.captured(4).isEmpty()) {
                    where += field == QLatin1String("OrderDirection") ? QStringLiteral(" AND direction = ?") : QStringLiteral(" AND ordertype = ?");
                    values << m.captured(4);
                } else {
                    // Reached by clauses that fit the pattern but make no sense together, such as
                    // OrderType ge 'Invoice'.
                    return error(res, 400, "INVALIDFILTER", QStringLiteral("Filter niet ondersteund: %1").arg(part));
                }
            }
            // The condition consists of fixed fragments only; what the client sent is bound.
            // Ordering by id keeps the list stable between calls.
            QSqlQuery q = runBound(storage.db(),
                QStringLiteral("SELECT body, orderid, direction, ordertype, orderdate, exported FROM billit_orders WHERE %1 ORDER BY orderid").arg(where),
                values, "reading Billit orders");
            QJsonArray items;
            while (q.next()) {
                items.append(orderJson(q));
            }
            json(res, 200, QJsonObject { { "Items", items } });
        });

        http.Get(R"(/v1/orders/(\d+))", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            // Selects the columns in the order orderJson reads them, like the list above.
            QSqlQuery q = runBound(storage.db(),
                QStringLiteral("SELECT body, orderid, direction, ordertype, orderdate, exported FROM billit_orders WHERE companyid = ? AND orderid = ?"),
                { owner, QString::fromStdString(req.matches[1]).toInt() }, "reading a Billit order");
            if (!q.next())
                return error(res, 404, "NOTFOUND", QStringLiteral("Onbekend order."));
            json(res, 200, orderJson(q));
        });

        http.Patch(R"(/v1/orders/(\d+))", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            // The flag is the one thing that can be changed. It must be a real JSON boolean:
            // "true" in quotes, 1, a missing key or an unreadable body all get the 400. Other keys
            // next to it are ignored.
            const QJsonValue exported = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object().value(QLatin1String("ExportedToConnector"));
            if (!exported.isBool())
                return error(res, 400, "INVALIDORDER", QStringLiteral("Alleen ExportedToConnector kan gewijzigd worden."));
            // The company in the condition keeps the change within the caller's own orders, so no
            // separate lookup is needed.
            QSqlQuery q = runBound(storage.db(), QStringLiteral("UPDATE billit_orders SET exported = ? WHERE companyid = ? AND orderid = ?"),
                { exported.toBool() ? 1 : 0, owner, QString::fromStdString(req.matches[1]).toInt() }, "changing a Billit order");
            // No row touched means there is no such order in this company; the client cannot tell
            // whether another company has it.
            if (q.numRowsAffected() < 1)
                return error(res, 404, "NOTFOUND", QStringLiteral("Onbekend order."));
            res.status = 204;
        });

        // File ids are text, not numbers, so the path accepts letters, digits, underscore and
        // hyphen and the value is bound as a string.
        http.Get(R"(/v1/files/([A-Za-z0-9_-]+))", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            const int owner = ownerOf(req, res);
            if (!owner)
                return;
            QSqlQuery q = runBound(storage.db(),
                QStringLiteral("SELECT fileid, filename, mimetype, content FROM billit_files WHERE companyid = ? AND fileid = ?"),
                { owner, QString::fromStdString(req.matches[1]) }, "reading a Billit file");
            if (!q.next())
                return error(res, 404, "NOTFOUND", QStringLiteral("Onbekend bestand."));
            // JSON cannot hold raw bytes, so the content goes out as base64, four characters for
            // every three bytes. The client has to decode it to get the file.
            json(res, 200, QJsonObject { { "FileID", q.value(0).toString() }, { "FileName", q.value(1).toString() },
                               { "MimeType", q.value(2).toString() },
                               { "FileContent", QString::fromLatin1(q.value(3).toByteArray().toBase64()) } });
        });
    });
}

} // namespace ksb::standin
