#pragma once

// The demo user of the stand-in's demo data as the client knows it: the client state
// after an administrator's login before a dossier is chosen, and the login itself as the
// login window makes it.

namespace ksb::datasnap {
class TDSConnection;
}

// Customer 1000, user "demo" (administrator of the bookkeeping, user of the commercial
// module), no dossier and no fiscal year, today as work date, the gate's limits off.
void resetDemoClientState();

// Opens the connection to the stand-in's application port on loopback and logs "demo"
// in with the password "demo1234"; keeps the inner hash, the session id and the full
// name as the login window does. False when the login is refused.
bool loginDemoUser(ksb::datasnap::TDSConnection &connection, int appPort);
