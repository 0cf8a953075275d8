#pragma once

// The Billit login that the parameters window offers. The connectors library installs
// the slot at program start; the settings library, which cannot link it, reaches the
// connector only through here. Until the slot is installed the window keeps its
// "Inloggen in Billit" button disabled (see installed()).

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace ksb::session {

// The Billit integration, from section "Billit" of Session.ini (read with the session's
// other settings): REST base address and logon page, the integration's OAuth client id
// and secret (no default: a site's own), and the loopback port the logon page returns to.
struct BillitSettings {
    QString apiUrl = QStringLiteral("https://api.billit.be");
    QString logonUrl = QStringLiteral("https://my.billit.be/Account/Logon");
    QString clientId;
    QString clientSecret;
    int callbackPort = 33333;
};
BillitSettings &billitSettings();

// A company of the logged-in Billit user, or a party of a company.
struct BillitParty {
    int partyId = 0;
    QString name;
};

// What a login gives: the access and refresh token, or why there are none.
struct BillitLoginResult {
    bool ok = false;
    QString accessToken, refreshToken;
    QString reason; // for the user, when not ok
};

// One Billit connector of a window; destroyed with it (a login under way is cancelled).
class BillitClient {
public:
    virtual ~BillitClient() = default;
    virtual void SetConnectionTokens(const QString &accessToken, const QString &refreshToken) = 0;
    // The party headers of the requests that follow.
    virtual void SetHeaderPartyID(int dossierParty, int accountantParty, bool isAccountant) = 0;
    // Starts the login in the user's browser; `connected` runs once on the caller's thread
    // when it ends, whatever the outcome, unless the client was destroyed first.
    virtual void Connect(std::function<void(const BillitLoginResult &)> connected) = 0;
    // The companies of the user's account; false with the failure in *error.
    virtual bool GetAccountInformation(QList<BillitParty> *companies, QString *error) = 0;
    // The parties of the company in the headers ("K" customers, "L" suppliers, else all).
    virtual bool GetParties(const QString &kind, QList<BillitParty> *parties, QString *error) = 0;
};

struct BillitConnectors {
    std::function<std::unique_ptr<BillitClient>()> Create;

    bool installed() const { return bool(Create); }
};
BillitConnectors &billitConnectors();

} // namespace ksb::session
