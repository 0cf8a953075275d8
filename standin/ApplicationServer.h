#pragma once

// Every handler family of the application server on one stand-in: the login side, the
// background jobs, the parameter rows, the main menu's methods, the dossier tables (with
// the ledger, the balance structures and the VAT returns), the documents, the relations,
// their writes and mailings, and the bookkeeping settings. qvstandin serves exactly these; tests
// that want the whole server install them the same way.

class QString;

namespace ksb::standin {

class StandinServer;

// Registers the families in the order their tables and handlers build on each other.
// Call before StandinServer::start(); a handler added afterwards replaces one of these.
// `demoSmtpPort`: the mail server the demo dossiers send through (the loopback one).
void installApplicationServer(StandinServer &server, int demoSmtpPort = 25);

// Makes `dataFile` a copy of the demo data exactly as a new demo stand-in with every family
// installed (the default mail port) holds it. The demo is seeded once per process into a
// file of its own and copied from there, so test fixtures that each start a fresh demo
// server do not book the whole demo again. A server made on the copy needs no seeding: make
// it with `demo` false and install the families as usual. Throws std::runtime_error when
// the file cannot be written.
void copySeededDemo(const QString &dataFile);

} // namespace ksb::standin
