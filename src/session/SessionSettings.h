#pragma once

// Session values the client state does not declare, the settings of the login's servers
// and the password derivations of the login.
//
// Passwords: the client keeps only the inner hash MD5Hex(customer id, password) in
// memory (ClientVar::UserPassHash) and derives the wire password from it with the date of
// the moment it is sent, so a reconnect after midnight sends a value of the new day.
// None of these values is ever written to a log, a file or a message.

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "HTTPClient.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace ksb::session {

// Where the login finds its servers and what it shares with the authentication server.
// Defaults below; a site may override them in the Par folder's "Session.ini" (section
// "Auth": DefaultHost, BackupHost, LocalHost, DayConstant, CaFile), read by Install.
struct SessionSettings {
    QString defaultAuthHost = QStringLiteral("https://auth.quarnel.be");
    QString backupAuthHost = QStringLiteral("https://auth2.quarnel.be");
    QString localAuthHost = QStringLiteral("localhost");
    // The text the password of the day of the authentication server is derived from.
    QString dayConstant = QStringLiteral("QV5-Dagwachtwoord");
    // Extra CA certificates (PEM) for https servers; empty: the system's only.
    QString caFile;
    // Milliseconds a remote call may take (connect, whole answer).
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 30000;
    // The PEPPOL Directory's base address, ending in "/" (section "Peppol", DirectoryUrl).
    QString peppolDirectoryUrl = QStringLiteral("https://directory.peppol.eu/");
};

SessionSettings &sessionSettings();
// Reads "Session.ini" in the folder when present; missing keys keep their values.
void loadSessionSettings(const QString &parFolder);
// The login of the suite's system administrator, who alone may change the API key and the
// dossier's PEPPOL registration: "SystemAdminLogin" in section "Peppol" of the Par folder's
// "Session.ini", read each time; "qvsysadmin" when not set. It only decides which controls
// the client offers: the server checks the login itself.
QString systemAdminLogin();
// The time-outs and CA file of the session for the HTTP client of outside services.
ksb::datasnap::THTTPSettings httpSettings();

// The user name of the authentication server's connection.
inline constexpr const char *kAuthUser = "Quarnel 5";

// The authentication server's password of the day: MD5Hex(constant, "yyyyMMdd").
QString AuthDayPassword(const QDate &date, const QString &constant);

// The day text D of the wire password: year + month + day in decimal ("2035" on
// 7 March 2025).
QString DaySum(const QDate &date);
// MD5Hex(customer id in decimal, password as typed).
QString InnerPassHash(int klantId, const QString &password);
// MD5Hex(DaySum(date), inner hash): what QV_Login receives.
QString WirePassword(const QDate &date, const QString &innerHash);

// The clock of the session: the moment a login starts, the date of a wire password, the
// gate's pauses. Tests may replace it.
QDateTime currentDateTime();
// The same clock in UTC, for measuring intervals: reading it needs no time-zone lookup.
QDateTime currentDateTimeUtc();
void setClockForTests(std::function<QDateTime()> clock); // empty: the system clock

// The program's command line without the program itself ("-rdweb" host port id user).
// Defaults to the application's arguments; the program start and tests may set it.
QStringList programArguments();
void setProgramArguments(const QStringList &arguments);

} // namespace ksb::session
