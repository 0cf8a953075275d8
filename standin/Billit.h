#pragma once

// The Billit e-invoicing service on loopback, and the application server's Billit methods.
//
// BillitStandin (its own port, --billit-port) plays the service for the client's connector:
// - the logon page GET /Account/Logon (client_id, redirect_uri on loopback, response_type
//   "code", state, an S256 code_challenge) shows "Toestaan" and "Weigeren"; POST
//   /Account/Logon redirects to the redirect address with code and state, or with
//   error=access_denied;
// - POST /OAuth2/token: "authorization_code" (the code once, within a minute, for the
//   client, redirect address and PKCE verifier it was given for) and "refresh_token" (the
//   refresh token once: every refresh gives a new pair); the client's id and secret must
//   match. POST /OAuth2/revoke ends the bearer's tokens;
// - the REST paths of the connector with a bearer token ("ACCESSTOKENEXPIRED" after the
//   token's lifetime, "INVALIDACCESSTOKEN" for any other), the "apikey" header when a key
//   is set, and PartyID/ContextPartyID naming companies of the user's roles:
//   /v1/account/accountInformation, /v1/parties[/id] (GET, POST, PATCH), /v1/orders[/id]
//   (GET, PATCH ExportedToConnector) and /v1/files/id.
// Its users, companies, parties, orders and tokens are tables of the stand-in's data file.
//
// The application server's methods (installBillit):
// - B_BILLIT_VentCodes_GET(soortdoc, fc): the dossier's ventilation codes as "BILLIT".
// - B_BILLIT_VentCodes_IUD: a user's level; the key is the document kind ("V"/"A"), "F"/"C"
//   and a code of 1-15 characters; "I" refuses an existing key, "U"/"D" a missing one; the
//   account must be one of the dossier's, the proposal one of the kind's, the VAT rate
//   1-50; Billit must be set up in row 54.
// - B_BILLIT_KL_Sync(kl, actie, deleteFirst): the dossier's customers ("K") or suppliers
//   ("L") written to the Billit parties of the company in row 54 ("P2B"), or the parties
//   made or updated as relations matched by VAT number ("B2P"); the user is the one whose
//   tokens rows 55/56 hold. xGood and xErr count the relations, ExtMss names failures.

#include "Listener.h"

#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class StandinServer;
class Storage;

struct BillitOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    // The integration's OAuth client; a login or refresh with another is refused.
    QString clientId, clientSecret;
    // When set, every request but the token ones must carry it as "apikey".
    QString apiKey;
    int accessTokenSeconds = 3600;
};

class BillitStandin {
public:
    BillitStandin(Storage &storage, BillitOptions options);
    ~BillitStandin();
    BillitStandin(const BillitStandin &) = delete;
    BillitStandin &operator=(const BillitStandin &) = delete;

    // Throws std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    // "http://bind:port" (no trailing "/").
    QString baseUrl() const;
    // Tokens given from now on live this many seconds.
    void setAccessTokenSeconds(int seconds);

private:
    Storage &m_storage;
    BillitOptions m_options;
    Listener m_listener;
};

// The Billit tables in the data file.
void createBillitSchema(QSqlDatabase db);

void installBillit(StandinServer &server);
// The Billit import: B_BILLIT_GetDocuments, _KL_CheckCDSStream, _BookDocuments, _KL_IU,
// _KL_U_Billit, _SaveTokens and _Logout, and the demo's Billit orders and journals.
void installBillitImport(StandinServer &server);
// Keeps a login's tokens in rows 55 and 56 when the service gave both to one user; empty
// when stored, else why not.
QString saveBillitTokens(QSqlDatabase db, int dossier, const QString &access, const QString &refresh);

// The number the service gives a Belgian VAT number ("BE0477.123.402" -> "BE0477123402").
QString billitVatNumber(const QString &btwnr);

} // namespace ksb::standin
