/*
 * Runs a login in the user's browser and receives its answer on a local port. GetAuthToken checks
 * the redirect address, starts the listener and only then opens the authorization page with a
 * fresh random state; the requests the listener takes in go to answer. A successful login needs
 * two requests on the same path: the first has no query and gets a script page, the second brings
 * the token as its query. answer writes that token into the caller's connection record, which
 * therefore has to outlive the login, and ends the dialog through done, which drops the listener
 * and the state.
 */
#include "KSB0004b.h"

#include "ClientVar.h"
#include "ConnectorsKit.h"
#include "KSB0004Model.h"
#include "TeamleaderSimpleAuthAPI.h"
#include "UploadClient.h"
#include "WindowKit.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Content-Length counts the bytes after the UTF-8 conversion, so it stays right for text outside
// ASCII. The body goes in as markup without escaping: pass ready HTML, not text taken from a
// request.
QByteArray page(int status, const char *reason, const QString &body)
{
    const QByteArray html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Teamleader Login</title></head><body>"
        + body.toUtf8() + "</body></html>";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(html.size()) + "\r\n\r\n" + html;
}

} // namespace

TKSB0004bForm::TKSB0004bForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("KSB0004bForm"));
    setWindowTitle(QStringLiteral("Teamleader Login"));
    auto *root = new QVBoxLayout(this);
    LBLinfo = new QLabel(QStringLiteral("Meld u aan bij Teamleader in het venster van uw browser en sta de toegang toe.\n"
                                        "Dit venster sluit vanzelf zodra Teamleader de toegang gaf."),
        this);
    LBLinfo->setObjectName(QStringLiteral("LBLinfo"));
    LBLinfo->setWordWrap(true);
    root->addWidget(LBLinfo, 1);
    BTNcancel = ksb::connectors::button(this, "BTNcancel", QStringLiteral("Annuleren"));
    root->addWidget(BTNcancel, 0, Qt::AlignRight);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(ksb::ui::scaled(480, ClientVar::UserSchaal), ksb::ui::scaled(160, ClientVar::UserSchaal));
}

TKSB0004bForm::~TKSB0004bForm() = default;

void TKSB0004bForm::GetAuthToken(TTeamleaderConnection *AConnection)
{
    FConnection = AConnection;
    FAuthenticated = false;
    FErrorMsg.clear();
    const QUrl redirect(AConnection->RedirectURL);
    const QString host = redirect.host();
    if (redirect.scheme() != QLatin1String("http") || redirect.port() <= 0
        || (host != QLatin1String("127.0.0.1") && host != QLatin1String("localhost"))) {
        FErrorMsg = QStringLiteral("De Redirect URL moet een adres op deze computer zijn (http://127.0.0.1:poort/...)");
        return;
    }
    m_path = redirect.path().isEmpty() ? QStringLiteral("/") : redirect.path();
    QString why;
    m_server = ksb::net::listenOnLoopback(
        quint16(redirect.port()), this,
        [this](const QByteArray &requestLine, const ksb::net::Answer &reply) { answer(reply, requestLine); }, &why);
    if (!m_server) {
        const QString missing = ksb::net::moduleError();
        FErrorMsg = missing.isEmpty() ? QStringLiteral("Poort %1 van de Redirect URL is niet vrij").arg(redirect.port())
                                      : missing;
        return;
    }
    const quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    // Each 64-bit number takes at most 13 digits in base 36, so the state is at most 26 lower-case
    // letters and digits.
    m_state = QString::number(a, 36) + QString::number(b, 36);
    using ksb::datasnap::EncodeQueryValue;
    m_authUrl = ksb::connectors::teamleaderSettings().authorizeUrl + QStringLiteral("?client_id=")
        + EncodeQueryValue(AConnection->ClientId) + QStringLiteral("&response_type=token&redirect_uri=")
        + EncodeQueryValue(AConnection->RedirectURL) + QStringLiteral("&state=") + EncodeQueryValue(m_state);
    // If no browser opens, the listener and the state stay in place, so the address from
    // AuthorizationUrl can still complete this login; a token that arrives clears the message
    // again.
    if (!QDesktopServices::openUrl(QUrl(m_authUrl, QUrl::StrictMode)))
        FErrorMsg = QStringLiteral("De aanmeldpagina van Teamleader kon niet geopend worden");
}

void TKSB0004bForm::answer(const ksb::net::Answer &reply, const QByteArray &requestLine)
{
    // "GET /cb?state=x HTTP/1.1" splits into method, target and version. value() gives an empty
    // array for a missing part, so a malformed line ends in the 404 below.
    const QList<QByteArray> parts = requestLine.split(' ');
    const QUrl target(QString::fromLatin1(parts.value(1)));
    const QUrlQuery query(target);
    // Another path (also in another letter case) or method is none of ours.
    if (parts.value(0) != "GET" || target.path() != m_path) {
        reply(page(404, "Not Found", QStringLiteral("Onbekend adres.")));
        return;
    }
    if (!target.hasQuery()) {
        // The redirect itself: the token is in the fragment, which a browser never sends;
        // the page hands it back as the query of the same path.
        reply(page(200, "OK",
            QStringLiteral("<p id=\"t\">Bezig met aanmelden...</p><script>var h=location.hash;if(h.length>1){"
                           "location.replace(location.pathname+'?'+h.substring(1));}else{document.getElementById('t')"
                           ".textContent='Geen antwoord van Teamleader ontvangen.';}</script>")));
        return;
    }
    // Once the login has ended m_state is empty; without the first test a request that lacks a
    // state would then compare as equal.
    if (m_state.isEmpty() || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state) {
        reply(page(400, "Bad Request", QStringLiteral("Ongeldige aanvraag.")));
        return;
    }
    bool decided = false;
    // Other keys are passed over, and if both known keys occur the later one decides. A query with
    // only the state leaves decided false: it gets a 400 and the dialog goes on waiting.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("access_token")) {
            FConnection->AccessToken = value;
            FAuthenticated = true;
            FErrorMsg.clear();
            decided = true;
        } else if (key == QLatin1String("error")) {
            FAuthenticated = false;
            FErrorMsg = value;
            decided = true;
        }
    }
    if (!decided) {
        reply(page(400, "Bad Request", QStringLiteral("Ongeldige aanvraag.")));
        return;
    }
    // The answer has to go out before done, because done destroys the listener that took the
    // request.
    reply(page(200, "OK",
        FAuthenticated ? QStringLiteral("U bent aangemeld bij Teamleader. U kan dit venster sluiten.")
                       : QStringLiteral("De aanmelding bij Teamleader werd geweigerd. U kan dit venster sluiten.")));
    m_state.clear();
    done(FAuthenticated ? QDialog::Accepted : QDialog::Rejected);
}

// Cancelling, closing the window and a decided answer all pass through here, so the port is
// released in each case. The general message only fills a gap: a reason Teamleader sent, or one
// GetAuthToken set, is kept.
void TKSB0004bForm::done(int result)
{
    m_server.reset();
    m_state.clear();
    if (!FAuthenticated && FErrorMsg.isEmpty())
        FErrorMsg = QStringLiteral("Authenticatie mislukt, probeer opnieuw");
    QDialog::done(result);
}
