#pragma once

// The Teamleader CRM and invoicing service on loopback (--teamleader-port), for the
// client's Teamleader import:
// - GET /oauth2/authorize (client_id of the integration, response_type "token", a loopback
//   http redirect_uri, state) shows "Toestaan" and "Weigeren"; POST /oauth2/authorize
//   sends the browser to the redirect address with, in its fragment, access_token,
//   token_type, expires_in and the state, or error=access_denied and the state;
// - GET /invoices.list and /creditNotes.list (page[size], page[number]) with a Bearer
//   token (else 401): the dossier's documents of the service, in pages;
// - POST /invoices.download and /creditNotes.download ({"id", "format": "ubl/e-fff"}): a
//   one-time file address GET /files/<key> of the document's e-FFF UBL file; an unknown
//   id answers 404.
// Its documents are a table of the stand-in's data file; the tokens and file addresses
// live in memory.

#include "Listener.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace ksb::standin {

class Storage;

struct TeamleaderOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    // The integration's client id; an authorization for another is refused.
    QString clientId = QStringLiteral("ksb-demo-teamleader");
};

class TeamleaderStandin {
public:
    TeamleaderStandin(Storage &storage, TeamleaderOptions options);
    ~TeamleaderStandin();
    TeamleaderStandin(const TeamleaderStandin &) = delete;
    TeamleaderStandin &operator=(const TeamleaderStandin &) = delete;

    // Throws std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    // "http://bind:port" (no trailing "/").
    QString baseUrl() const;
    // List requests served so far (page requests of both lists).
    int listRequests() const;

    struct State;

private:
    Storage &m_storage;
    TeamleaderOptions m_options;
    std::shared_ptr<State> m_state;
    Listener m_listener;
};

// The service's documents, and for the demo 250 invoices and some credit notes to demo
// customers of Demo BV, with rows 170 and 171 naming the integration.
void createTeamleaderSchema(QSqlDatabase db);
void seedTeamleaderDemo(QSqlDatabase db);

} // namespace ksb::standin
