#pragma once

// Every handler family of the application server on one stand-in: the login side, the
// background jobs, the parameter rows, the main menu's methods, the dossier tables (with
// the ledger, the balance structures and the VAT returns), the documents, the relations,
// their writes and mailings, and the bookkeeping settings. qvstandin serves exactly these; tests
// that want the whole server install them the same way.

namespace ksb::standin {

class StandinServer;

// Registers the families in the order their tables and handlers build on each other.
// Call before StandinServer::start(); a handler added afterwards replaces one of these.
// `demoSmtpPort`: the mail server the demo dossiers send through (the loopback one).
void installApplicationServer(StandinServer &server, int demoSmtpPort = 25);

} // namespace ksb::standin
