// The Billit REST connector and its OAuth2 connection.
#include "QV5.BillitConnector.h"

#include "BillitLogin.h"
#include "PlatformCode.h"
#include "SessionSettings.h"
#include "UserDataProtection.h"
#include "Wait.h"

#include "DesktopPrograms.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QFile>
#include <QSaveFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

using ksb::datasnap::EHTTPError;
using ksb::datasnap::THTTPClient;
using ksb::datasnap::THTTPResponse;

namespace {

const QString kTokenPath = QStringLiteral("/OAuth2/token");
const QString kAccountPath = QStringLiteral("/v1/account/accountInformation");
const QString kCallbackPath = QStringLiteral("/callback");

// A JSON object written one member a line, in the order given; values are escaped.
QByteArray jsonLines(const QList<QPair<QString, QString>> &members)
{
    // Qt writes a bare string only inside an array or object, so each value is wrapped in an array
    // of one and the outer brackets are cut off again: a"b becomes ["a\"b"] and then "a\"b".
    // Member names are written as given, without escaping, so pass plain names only.
    QStringList lines { QStringLiteral("{") };
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QByteArray quoted = QJsonDocument(QJsonArray { members[i].second }).toJson(QJsonDocument::Compact);
        lines << QStringLiteral("\"%1\": %2%3")
                     .arg(members[i].first, QString::fromUtf8(quoted.mid(1, quoted.size() - 2)),
                         i + 1 < members.size() ? QStringLiteral(",") : QString());
    }
    lines << QStringLiteral("}");
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// The first "errors" element's "Code" of an answer; empty when there is none.
QString firstErrorCode(const QString &body)
{
    // A body that is no JSON, or has no such list, parses to empty values and so gives an empty
    // code instead of an error.
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    const QJsonArray errors = doc.object().value(QLatin1String("errors")).toArray();
    if (errors.isEmpty())
        return {};
    return errors.first().toObject().value(QLatin1String("Code")).toString();
}

// The random source fills whole 32-bit words, so bytes must be a multiple of 4. Base64 turns each
// 3 bytes into 4 characters: 24 bytes give 32 characters and 48 bytes give 64, without padding.
QString randomUrlSafe(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Hashes the text of the verifier, not the random bytes behind it, because the text is what
// RetrieveAccessToken sends later for comparison. The 32-byte hash gives 43 characters.
QString pkceChallenge(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The body is built first because Content-Length has to count its UTF-8 bytes, not its characters.
// The text is escaped, so it can hold no markup of its own.
QByteArray htmlAnswer(int status, const QByteArray &reason, const QString &text)
{
    const QByteArray body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Billit</title></head><body><p>"
        + text.toHtmlEscaped().toUtf8() + "</p></body></html>";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TBillitSettings TBillitSettings::fromSession()
{
    const auto &s = ksb::session::billitSettings();
    TBillitSettings b;
    b.apiUrl = s.apiUrl;
    // The request paths start with a slash, so trailing ones are cut from the base address;
    // otherwise the joined address would hold a double slash.
    while (b.apiUrl.endsWith(QLatin1Char('/')))
        b.apiUrl.chop(1);
    b.logonUrl = s.logonUrl;
    b.clientId = s.clientId;
    b.clientSecret = s.clientSecret;
    b.callbackPort = s.callbackPort;
    b.http = ksb::session::httpSettings();
    return b;
}

// --- TBillitConnection

TBillitConnection::TBillitConnection(QObject *parent)
    : QObject(parent)
    , m_open([](const QString &url) { return DesktopHasBrowser() && ShellOpen(url); })
{
}

// Hides the wait window only when this connection put it up, as other code may be using the same
// window.
TBillitConnection::~TBillitConnection()
{
    if (m_waitShown && WaitForm)
        WaitForm->hide();
}

// The callback address given here lasts until Connect starts a listener, which replaces it with
// the address of that listener.
void TBillitConnection::SetConnectionPars(const QString &pClientID, const QString &pSecret, const QString &pCallbackURL)
{
    m_settings.clientId = pClientID;
    m_settings.clientSecret = pSecret;
    m_callbackUrl = pCallbackURL;
}

void TBillitConnection::SetConnectionTokens(const QString &pAccessToken, const QString &pRefreshToken)
{
    AccessToken = pAccessToken;
    RefreshToken = pRefreshToken;
}

// Works byte by byte on the local 8-bit form of the text. Only ASCII letters and digits stay as
// they are; any other byte becomes a percent sign and two uppercase hex digits, so a slash gives
// %2F and a line feed gives %0A, with the leading zero kept.
QString TBillitConnection::EncodeUrlParam(const QString &text)
{
    QString out;
    for (const char byte : text.toLocal8Bit()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            out += QLatin1Char(byte);
        else
            out += QLatin1Char('%') + QStringLiteral("%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString TBillitConnection::redirectUri() const
{
    return m_callbackUrl;
}

// Each call replaces m_state and m_verifier, so a login page opened earlier can no longer be
// completed. The callback address must be final before this call, because it becomes part of the
// address and is sent again in the code exchange.
QString TBillitConnection::GetAuthorizationUrl()
{
    // A fresh state and PKCE verifier per login; the client secret stays out of the
    // browser's address and is sent only in the code exchange.
    m_state = randomUrlSafe(24);
    m_verifier = randomUrlSafe(48);
    URL = m_settings.logonUrl + QStringLiteral("?client_id=") + EncodeUrlParam(m_settings.clientId)
        + QStringLiteral("&redirect_uri=") + EncodeUrlParam(redirectUri()) + QStringLiteral("&response_type=code")
        + QStringLiteral("&state=") + EncodeUrlParam(m_state) + QStringLiteral("&code_challenge=")
        + EncodeUrlParam(pkceChallenge(m_verifier)) + QStringLiteral("&code_challenge_method=S256");
    return URL;
}

// Exchanges AuthorizationCode for tokens. It needs the m_verifier and callback address of the same
// login, so it has to run before finish clears the verifier. The token members change only on
// success; on failure they keep their old values and LastError holds the reason.
bool TBillitConnection::RetrieveAccessToken()
{
    LastError.clear();
    THTTPClient client(m_settings.http);
    client.SetHeader("Accept", "Application/json");
    const QByteArray body = jsonLines({ { QStringLiteral("client_id"), m_settings.clientId },
        { QStringLiteral("client_secret"), m_settings.clientSecret }, { QStringLiteral("code"), AuthorizationCode },
        { QStringLiteral("code_verifier"), m_verifier }, { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
        { QStringLiteral("redirect_uri"), redirectUri() } });
    try {
        const THTTPResponse answer = client.Post(m_settings.apiUrl + kTokenPath, body, "Application/json");
        const QJsonObject o = QJsonDocument::fromJson(answer.Body).object();
        const QString access = o.value(QLatin1String("access_token")).toString();
        // A success status without an access token counts as a refusal too. The message prefers
        // the code from the "errors" list and falls back on the plain "error" member.
        if (!answer.IsSuccess() || access.isEmpty()) {
            const QString code = firstErrorCode(answer.BodyText());
            LastError = QStringLiteral("Billit weigerde de aanmelding (%1 %2).")
                            .arg(answer.StatusCode)
                            .arg(code.isEmpty() ? o.value(QLatin1String("error")).toString() : code);
            return false;
        }
        AccessToken = access;
        RefreshToken = o.value(QLatin1String("refresh_token")).toString();
        // Becomes 0 when the answer has no numeric "expires_in".
        ExpiresIn = o.value(QLatin1String("expires_in")).toInt();
        return true;
    } catch (const EHTTPError &e) {
        LastError = QStringLiteral("Billit is niet bereikbaar: %1").arg(e.message());
        return false;
    }
}

// Tries the access token on a harmless read of the account. LastError is set only when no answer
// came at all; a refusal by Billit just returns false.
bool TBillitConnection::TestTokens()
{
    THTTPClient client(m_settings.http);
    client.SetHeader("Authorization", "Bearer " + AccessToken.toUtf8());
    if (!APIKey.isEmpty())
        client.SetHeader("apikey", APIKey.toUtf8());
    try {
        const THTTPResponse answer = client.Send("GET", m_settings.apiUrl + kAccountPath, {}, "Application/json");
        return GetTestTokensResult(answer.StatusCode, answer.BodyText());
    } catch (const EHTTPError &e) {
        LastError = QStringLiteral("Billit is niet bereikbaar: %1").arg(e.message());
        return false;
    }
}

// A success status is not enough: the body must be a JSON object without an "errors" member, so an
// empty body or an error list sent with status 200 still fails the test.
bool TBillitConnection::GetTestTokensResult(int status, const QString &body)
{
    if (status < 200 || status > 299)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    return doc.isObject() && !doc.object().contains(QLatin1String("errors"));
}

bool TBillitConnection::IsListening() const
{
    return m_server != nullptr;
}

// Ends in one of the signals Connected or AccessDenied, unless Cancel is called first. Tokens that
// still work skip the browser. Otherwise a local listener is opened, then the timer is started and
// the login page is shown, in that order, so that the answer finds someone listening.
void TBillitConnection::Connect()
{
    // Drops the listener, timer and wait window of an earlier attempt, so only one login is open
    // at a time.
    Cancel();
    if (!AccessToken.isEmpty() && TestTokens()) {
        // Sent from the event loop, so the caller gets its signal after Connect has returned, as
        // it would after a login in the browser.
        QTimer::singleShot(0, this, [this] { emit Connected(); });
        return;
    }
    // Loopback only: the code is never offered to another machine.
    QString why;
    m_server = ksb::net::listenOnLoopback(
        static_cast<quint16>(qMax(0, m_settings.callbackPort)), this,
        [this](const QByteArray &requestLine, const ksb::net::Answer &reply) { answerCallback(reply, requestLine); },
        &why);
    if (!m_server) {
        // A failure of the network module itself is reported first; only without one is the port
        // named as the cause.
        const QString missing = ksb::net::moduleError();
        const QString reason = missing.isEmpty() ? QStringLiteral("De terugmeldpoort %1 kan niet geopend worden: %2")
                                                       .arg(m_settings.callbackPort)
                                                       .arg(why)
                                                 : missing;
        QTimer::singleShot(0, this, [this, reason] { finish(false, reason); });
        return;
    }
    // Uses the port reported by the listener rather than the configured one, so the address
    // matches where the answer is awaited. GetAuthorizationUrl reads it further down.
    m_callbackUrl = QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->port()).arg(kCallbackPath);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this,
        [this] { finish(false, QStringLiteral("Er kwam geen antwoord van de aanmeldpagina van Billit.")); });
    m_timer->start(m_timeoutMs);
    if (!m_open(GetAuthorizationUrl())) {
        finish(false, QStringLiteral("De aanmeldpagina van Billit kon niet geopend worden: er opende geen webbrowser. "
                                     "Stel een standaard webbrowser in op deze computer en meld opnieuw aan."));
        return;
    }
    // The page is in the browser now: the program says what it waits for until the answer
    // comes (or the user goes on working).
    if (WaitForm) {
        WaitForm->Stelin(QStringLiteral("Aanmelden bij Billit"),
                         QStringLiteral("Meld je aan op de aanmeldpagina van Billit in je webbrowser.\n"
                                        "Het programma wacht op het antwoord (ten hoogste %1 minuten).")
                             .arg(std::max(1, m_timeoutMs / 60000)),
                         true);
        WaitForm->show();
        m_waitShown = true;
    }
}

// Stops waiting without a signal and may be called when nothing is open. It leaves m_state and
// m_verifier alone, because answerCallback calls it before the code exchange, which still needs
// the verifier.
void TBillitConnection::Cancel()
{
    if (m_waitShown && WaitForm)
        WaitForm->hide();
    m_waitShown = false;
    if (m_timer) {
        m_timer->stop();
        // Deleted later rather than at once, because Cancel can be running inside this timer's own
        // timeout signal.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_server.reset();
}

// Handles one request to the local listener. It reads only the request line, such as "GET
// /callback?code=..&state=.. HTTP/1.1", whose second word is the target. The browser is answered
// before the listener is closed and before the token exchange starts, so the page does not wait
// for Billit.
void TBillitConnection::answerCallback(const ksb::net::Answer &reply, const QByteArray &requestLine)
{
    const QList<QByteArray> parts = requestLine.split(' ');
    const QUrl target(QString::fromLatin1(parts.value(1)));
    const QUrlQuery query(target);
    // Only the page opened by this login knows m_state. The check for an empty state matters
    // because a request without one yields an empty value, which would otherwise equal a cleared
    // m_state.
    const bool ours = parts.value(0) == "GET" && target.path() == kCallbackPath
        && query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == m_state && !m_state.isEmpty();
    // A foreign request is turned away without ending the login, so a browser asking for an icon,
    // for example, does not break off the wait.
    if (!ours) {
        reply(htmlAnswer(400, "Bad Request", QStringLiteral("Ongeldige aanvraag.")));
        return;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // The state matches but there is no code, which is how a refusal on the login page arrives
    // here.
    if (code.isEmpty()) {
        reply(htmlAnswer(200, "OK", QStringLiteral("De toegang tot Billit werd geweigerd.")));
        finish(false, QStringLiteral("De toegang tot Billit werd geweigerd."));
        return;
    }
    reply(htmlAnswer(200, "OK", QStringLiteral("U bent aangemeld bij Billit. U kan dit venster sluiten.")));
    Cancel();
    AuthorizationCode = code;
    if (!RetrieveAccessToken()) {
        finish(false, LastError);
        return;
    }
    // New tokens are tried once before success is reported, so Connected implies that Billit
    // accepted them.
    if (!TestTokens()) {
        finish(false, QStringLiteral("Billit aanvaardt de ontvangen sleutels niet."));
        return;
    }
    finish(true, {});
}

// The single exit of a browser login. State and verifier are cleared so they serve one login only.
// The signal comes last, so a handler that calls Connect again starts from a clean slate and its
// new state is not wiped.
void TBillitConnection::finish(bool ok, const QString &reason)
{
    Cancel();
    m_state.clear();
    m_verifier.clear();
    if (ok)
        emit Connected();
    else
        emit AccessDenied(reason);
}

// Writes three lines in a fixed order: authorization code, access token, refresh token. ReadTokens
// depends on that order. Without a file name nothing is kept and no error is raised; a file that
// cannot be written raises an exception.
void TBillitConnection::SaveTokens()
{
    if (TokenFilename.isEmpty())
        return;
    const QByteArray plain = (AuthorizationCode + QStringLiteral("\r\n") + AccessToken + QStringLiteral("\r\n")
        + RefreshToken + QStringLiteral("\r\n")).toUtf8();
    // The data goes to a temporary file that takes the place of the old one at commit, so a failed
    // write leaves the earlier tokens readable.
    QSaveFile file(TokenFilename);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Het sleutelbestand %1 kan niet geschreven worden: %2")
                                     .arg(TokenFilename, file.errorString())
                                     .toStdString());
    // Set before the content is written, so the tokens are at no moment in a file with wider
    // rights.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(ksb::connectors::ProtectForUser(plain));
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Het sleutelbestand %1 kan niet geschreven worden: %2")
                                     .arg(TokenFilename, file.errorString())
                                     .toStdString());
}

// A missing name or file leaves the current tokens as they are, which is the normal state before a
// first login. A file that exists but cannot be opened raises an exception.
void TBillitConnection::ReadTokens()
{
    QFile file(TokenFilename);
    if (TokenFilename.isEmpty() || !file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Het sleutelbestand %1 kan niet gelezen worden: %2")
                                     .arg(TokenFilename, file.errorString())
                                     .toStdString());
    const QByteArray stored = file.readAll();
    // A file written before protection holds the three lines as they are.
    const std::optional<QByteArray> plain = ksb::connectors::UnprotectForUser(stored);
    const QStringList lines = QString::fromUtf8(plain ? *plain : stored).split(QStringLiteral("\r\n"));
    // Lines that are absent read as empty text, so a short file clears the remaining tokens
    // instead of failing.
    AuthorizationCode = lines.value(0);
    AccessToken = lines.value(1);
    RefreshToken = lines.value(2);
}

// --- TBillitConnector

TBillitConnector::TBillitConnector(const TBillitSettings &settings)
    : APIEndpoint(settings.apiUrl)
    , Connection(std::make_unique<TBillitConnection>())
    , m_settings(settings)
{
    Connection->SetSettings(settings);
}

TBillitConnector::~TBillitConnector() = default;

// The value -1 means that the number is unknown and its header is left out. PrepareRequest applies
// these values, so a change takes effect from the next operation.
void TBillitConnector::SetHeaderPartyID(int pPartyID_dossier, int pPartyID_accountant, bool pisAccountant)
{
    HeaderPartyID_Dossier = pPartyID_dossier;
    HeaderPartyID_Accountant = pPartyID_accountant;
    IsAccountant = pisAccountant;
}

// Keeps one entry per header name whatever its case. This is how an operation overrides a default:
// InsertParty's "content-type" replaces the value of the "Content-type" set by SetAccessHeaders.
void TBillitConnector::AddHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &header : Headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    Headers.append({ name, value });
}

// Starts from an empty list, so headers of the previous request do not leak into the next one.
// Without an access token at most the API key is sent.
void TBillitConnector::SetAccessHeaders(bool withContentType)
{
    Headers.clear();
    if (!Connection->APIKey.isEmpty())
        AddHeader("apikey", Connection->APIKey.toUtf8());
    if (!Connection->AccessToken.isEmpty()) {
        AddHeader("Authorization", "Bearer " + Connection->AccessToken.toUtf8());
        AddHeader("Accept", "application/json");
        if (withContentType)
            AddHeader("Content-type", "text/json");
    }
}

// Fills the members that ExecuteRequest sends. Extra headers and the body have to be added after
// this call, because it clears both.
void TBillitConnector::PrepareRequest(const QString &pPath, const QString &pMethod)
{
    HTTPRequestName = pPath;
    SetAccessHeaders(true);
    // An accountant acts for a client: PartyID names the accountant and ContextPartyID the
    // dossier. Without an accountant the dossier itself goes in PartyID.
    if (IsAccountant) {
        if (HeaderPartyID_Accountant != -1)
            AddHeader("PartyID", QByteArray::number(HeaderPartyID_Accountant));
        if (HeaderPartyID_Dossier != -1)
            AddHeader("ContextPartyID", QByteArray::number(HeaderPartyID_Dossier));
    } else if (HeaderPartyID_Dossier != -1) {
        AddHeader("PartyID", QByteArray::number(HeaderPartyID_Dossier));
    }
    URL = APIEndpoint + pPath;
    Method = pMethod;
    BodyData.clear();
}

// Sends what stands in Method, URL, Headers and BodyData. An answer with an error status returns
// false with LastStatusCode and LastResponse filled in, while a failed transport sets the status
// to 0. Callers use that 0 to tell the two apart.
bool TBillitConnector::ExecuteRequest()
{
    // Another method is turned down before anything is sent, and the Last... members keep the
    // values of the previous request.
    if (Method != QLatin1String("GET") && Method != QLatin1String("POST") && Method != QLatin1String("PATCH"))
        return false;
    THTTPClient client(m_settings.http);
    for (const auto &[name, value] : Headers)
        client.SetHeader(name, value);
    QByteArray body;
    // Each line gets its own line end, the last one too: two lines "a" and "b" are sent as a, CR
    // LF, b, CR LF.
    for (const QString &line : BodyData)
        body += line.toUtf8() + "\r\n";
    try {
        const THTTPResponse answer = client.Send(Method.toLatin1(), URL, Method == QLatin1String("GET") ? QByteArray() : body);
        LastStatusCode = answer.StatusCode;
        LastStatusText = answer.StatusText;
        LastResponse = answer.BodyText();
        return answer.IsSuccess();
    } catch (const EHTTPError &e) {
        LastStatusCode = 0;
        LastStatusText.clear();
        LastResponse.clear();
        LastIntError = e.message();
        LastExtError = QStringLiteral("FOUT : bij Billit API functie ") + HTTPRequestName;
        return false;
    }
}

QString TBillitConnector::errorCodeOf(const QString &body) const
{
    return firstErrorCode(body);
}

// Runs before each read or write operation and asks for the account first, renewing the tokens
// when Billit says they are expired or invalid. It overwrites the request members, so the real
// request can only be prepared afterwards. Any other error code returns false without a renewal.
bool TBillitConnector::TestAndRefreshAccessToken()
{
    SetAccessHeaders(false);
    HTTPRequestName = kAccountPath;
    URL = APIEndpoint + kAccountPath;
    Method = QStringLiteral("GET");
    BodyData.clear();
    if (!ExecuteRequest() && LastStatusCode == 0)
        return false; // no answer at all: the transport's texts are set
    if (LastStatusCode == 200)
        return true;
    QString code = errorCodeOf(LastResponse);
    bool result = false;
    if (code.compare(QLatin1String("ACCESSTOKENEXPIRED"), Qt::CaseInsensitive) == 0) {
        result = RefreshAccessToken();
        // The failed renewal may have brought its own answer, so the code is read again. If that
        // one says the token is invalid, the next test makes a second and last attempt. After a
        // transport failure LastResponse still holds the earlier answer, and no second attempt
        // follows.
        if (!result)
            code = errorCodeOf(LastResponse);
    }
    if (code.compare(QLatin1String("INVALIDACCESSTOKEN"), Qt::CaseInsensitive) == 0)
        result = RefreshAccessToken();
    return result;
}

// Trades the refresh token for a new pair. It posts its own body and leaves BodyData alone, but
// does replace Headers, URL and Method. The stored tokens change only after status 200 with both
// tokens present.
bool TBillitConnector::RefreshAccessToken()
{
    Headers.clear();
    AddHeader("Accept", "Application/json");
    HTTPRequestName = kTokenPath;
    URL = APIEndpoint + kTokenPath;
    Method = QStringLiteral("POST");
    const TBillitSettings &s = Connection->Settings();
    THTTPClient client(m_settings.http);
    for (const auto &[name, value] : Headers)
        client.SetHeader(name, value);
    const QByteArray body = jsonLines({ { QStringLiteral("client_id"), s.clientId },
                                { QStringLiteral("client_secret"), s.clientSecret },
                                { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
                                { QStringLiteral("refresh_token"), Connection->RefreshToken } })
        + "\r\n";
    try {
        const THTTPResponse answer = client.Post(URL, body, "Application/json");
        LastStatusCode = answer.StatusCode;
        LastStatusText = answer.StatusText;
        LastResponse = answer.BodyText();
    } catch (const EHTTPError &e) {
        LastStatusCode = 0;
        LastIntError = e.message();
        LastExtError = QStringLiteral("FOUT : bij Billit API functie ") + HTTPRequestName;
        return false;
    }
    if (LastStatusCode != 200)
        return false;
    const QJsonObject o = QJsonDocument::fromJson(LastResponse.toUtf8()).object();
    const QString access = o.value(QLatin1String("access_token")).toString();
    const QString refresh = o.value(QLatin1String("refresh_token")).toString();
    // Both are required, because the pair is replaced as a whole and an empty refresh token would
    // make the next renewal impossible.
    if (access.isEmpty() || refresh.isEmpty()) {
        LastIntError = QStringLiteral("Het antwoord op de vernieuwing bevat geen sleutels.");
        LastExtError = QStringLiteral("FOUT : bij Billit API functie ") + HTTPRequestName;
        return false;
    }
    Connection->SetConnectionTokens(access, refresh);
    try {
        Connection->SaveTokens();
    } catch (const std::exception &e) {
        // The new tokens are in use; only keeping them for a later session failed.
        LastIntError = QString::fromUtf8(e.what());
    }
    // Still a success when saving failed, so LastIntError can hold a text although the result is
    // true.
    return true;
}

// Shared path of the Get operations: check the tokens, prepare, send, then let the answer object
// read the JSON. The order matters, as the token check uses the same request members. The error
// texts of the JSON reader are taken over only when reading fails.
template <class Answer> bool TBillitConnector::readOperation(const QString &path, Answer &answer)
{
    if (!TestAndRefreshAccessToken())
        return false;
    PrepareRequest(path, QStringLiteral("GET"));
    if (!ExecuteRequest())
        return false;
    if (!answer.ReadFromJson(LastResponse)) {
        LastIntError = JSONLastIntError();
        LastExtError = JSONLastExtError();
        return false;
    }
    return true;
}

bool TBillitConnector::writeOperation(const QString &path, const QString &method,
    const QList<QPair<QByteArray, QByteArray>> &extraHeaders, const QStringList &body)
{
    if (!TestAndRefreshAccessToken())
        return false;
    PrepareRequest(path, method);
    for (const auto &[name, value] : extraHeaders)
        AddHeader(name, value);
    // Set after PrepareRequest, which empties the body. The answer is not parsed; callers find it
    // in LastResponse.
    BodyData = body;
    return ExecuteRequest();
}

bool TBillitConnector::GetAccountInformation()
{
    return readOperation(QStringLiteral("/v1/account/accountinformation"), AccountInformation);
}

// "K" asks for customers and "L" for suppliers; another value leaves the filter out and asks for
// parties of both kinds.
bool TBillitConnector::GetParties(const QString &pKL)
{
    QString path = QStringLiteral("/v1/parties");
    if (pKL == QLatin1String("K"))
        path += QStringLiteral("?$filter=") + ksb::datasnap::EncodeQueryValue(QStringLiteral("PartyType eq 'Customer'"));
    else if (pKL == QLatin1String("L"))
        path += QStringLiteral("?$filter=") + ksb::datasnap::EncodeQueryValue(QStringLiteral("PartyType eq 'Supplier'"));
    return readOperation(path, Parties);
}

bool TBillitConnector::GetParty(int pPartyID)
{
    return readOperation(QStringLiteral("/v1/parties/%1").arg(pPartyID), Party);
}

// The text is split at CR LF because the body is kept as lines, and ExecuteRequest joins them
// again with the same line ends.
bool TBillitConnector::InsertParty(const QString &pJSONBody)
{
    return writeOperation(QStringLiteral("/v1/parties"), QStringLiteral("POST"),
        { { "accept", "*/*" }, { "content-type", "Text/json" } }, pJSONBody.split(QStringLiteral("\r\n")));
}

bool TBillitConnector::UpdateParty(int pPartyId, const QString &pJSONBody)
{
    return writeOperation(QStringLiteral("/v1/parties/%1").arg(pPartyId), QStringLiteral("PATCH"),
        { { "Content-type", "application/json" } }, pJSONBody.split(QStringLiteral("\r\n")));
}

// Builds the query from the conditions that apply: an invalid date, an unknown letter or an export
// status other than 0 adds none. For "V", "F" and 0 without dates the filter is OrderDirection eq
// 'Income' and OrderType eq 'Invoice' and ExportedToConnector eq false. Without conditions the
// result is empty, so the path gets no question mark.
QString TBillitConnector::OrderFilter(const QDate &pVan, const QDate &pTot, const QString &pAV,
    const QString &pSoortDoc, int pExportStatus)
{
    QStringList clauses;
    if (pVan.isValid())
        clauses << QStringLiteral("OrderDate ge datetime'%1'").arg(pVan.toString(QStringLiteral("yyyy-MM-dd")));
    if (pTot.isValid())
        clauses << QStringLiteral("OrderDate le datetime'%1'").arg(pTot.toString(QStringLiteral("yyyy-MM-dd")));
    if (pAV == QLatin1String("V"))
        clauses << QStringLiteral("OrderDirection eq 'Income'");
    else if (pAV == QLatin1String("A"))
        clauses << QStringLiteral("OrderDirection eq 'Cost'");
    if (pSoortDoc == QLatin1String("F"))
        clauses << QStringLiteral("OrderType eq 'Invoice'");
    else if (pSoortDoc == QLatin1String("C"))
        clauses << QStringLiteral("OrderType eq 'Creditnote'");
    if (pExportStatus == 0)
        clauses << QStringLiteral("ExportedToConnector eq false");
    if (clauses.isEmpty())
        return {};
    // One query value: its blanks and quotes are percent-encoded.
    return QStringLiteral("?$filter=") + ksb::datasnap::EncodeQueryValue(clauses.join(QStringLiteral(" and ")));
}

bool TBillitConnector::GetOrders(const QDate &pVan, const QDate &pTot, const QString &pAV, const QString &pSoortDoc,
    int pExportStatus)
{
    return readOperation(QStringLiteral("/v1/orders") + OrderFilter(pVan, pTot, pAV, pSoortDoc, pExportStatus), Orders);
}

bool TBillitConnector::GetOrder(int pOrderId)
{
    return readOperation(QStringLiteral("/v1/orders/%1").arg(pOrderId), Order);
}

// Only the OrderId of pOrder is used, and the object itself is not changed. The flag written here
// is the one OrderFilter tests for export status 0, so an order marked true drops out of that
// selection.
bool TBillitConnector::SetOrderToExported(const TBillitOrder &pOrder, bool pValue)
{
    return writeOperation(QStringLiteral("/v1/orders/%1").arg(pOrder.OrderId), QStringLiteral("PATCH"),
        { { "content-type", "text/json" } },
        { QStringLiteral("{"),
            pValue ? QStringLiteral("\"ExportedToConnector\": true") : QStringLiteral("\"ExportedToConnector\": false"),
            QStringLiteral("}") });
}

bool TBillitConnector::GetFile(const QString &pFileId)
{
    // The id is encoded because it becomes part of the path, where a slash or blank would change
    // the address.
    return readOperation(QStringLiteral("/v1/files/") + ksb::datasnap::EncodeQueryValue(pFileId), aFile);
}

// Goes through the token check like other writes, so when no valid token can be obtained it
// returns false without sending the revocation.
bool TBillitConnector::DisConnect()
{
    return writeOperation(QStringLiteral("/OAuth2/revoke"), QStringLiteral("POST"), {}, {});
}

// Reads only the first 10 characters, four digits, two and two with hyphens between, so a time
// after them is ignored. Text that is too short, has other separators or names an impossible day,
// such as month 13, gives an invalid date, which callers can test with isValid.
QDate TBillitConnector::BillitDateToDate(const QString &pDate)
{
    if (pDate.size() < 10 || pDate.at(4) != QLatin1Char('-') || pDate.at(7) != QLatin1Char('-'))
        return {};
    bool y = false, m = false, d = false;
    const QDate date(pDate.mid(0, 4).toInt(&y), pDate.mid(5, 2).toInt(&m), pDate.mid(8, 2).toInt(&d));
    return y && m && d && date.isValid() ? date : QDate();
}

// Puts dots into a Belgian number of 12 characters: BE0123456789 becomes BE0123.456.789. Other
// countries and lengths pass through unchanged, including a number that already has its dots.
QString TBillitConnector::BillitVatNumberToQVBtwnr(const QString &pVatNumber)
{
    if (pVatNumber.startsWith(QLatin1String("BE")) && pVatNumber.size() == 12)
        return pVatNumber.mid(0, 6) + QLatin1Char('.') + pVatNumber.mid(6, 3) + QLatin1Char('.') + pVatNumber.mid(9, 3);
    return pVatNumber;
}

// The reverse: from 14 characters it skips positions 6 and 10, where the dots stand, so
// BE0123.456.789 becomes BE0123456789. The length alone decides; the skipped characters are not
// checked.
QString TBillitConnector::QVBtwnrToBillit(const QString &pBtwnr)
{
    if (pBtwnr.startsWith(QLatin1String("BE")) && pBtwnr.size() == 14)
        return pBtwnr.mid(0, 6) + pBtwnr.mid(7, 3) + pBtwnr.mid(11, 3);
    return pBtwnr;
}
