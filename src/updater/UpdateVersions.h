#pragma once

// What the updater knows without the server: the suite's modules, the three folders it
// works in, the per-module version files beside the programs, the rule that decides
// whether a server build is newer, the settings file and where a downloaded file goes.
//
// Error policy: readLocalVersion reports an unreadable version file in its result;
// writeUpdaterSettings throws ksb::rtl::EIniFileException; the rest does not throw.

#include <algorithm>
#include <array>
#include <QDate>
#include <QString>
#include <QStringList>

namespace ksb::updater {

struct TUpdateModule {
    QString code; // "KSB", "COM", "ADM", "POS"
    QString caption; // caption of its group in the window
    QString programFile; // program file whose presence marks the module as installed
};

// The modules in the order the updater reads and checks them: KSB, COM, ADM, POS.
const std::array<TUpdateModule, 4> &updateModules();
// The module with that code, or nullptr.
const TUpdateModule *findUpdateModule(const QString &code);

// The folders the updater works in, each ending in "/".
struct TUpdaterFolders {
    QString program; // current directory at start: the folder of the suite's programs
    QString settings; // <documents>/Quarnel5/Par/
    QString downloads; // the user's downloads folder

    // From the current directory and the user's documents and downloads folders.
    static TUpdaterFolders fromSystem();
};

// The order of builds: product, module, server and client numbers compared in turn.
// (Padding each number to three digits and reading the text as one number gives the
// same order while every number stays below 1000; this order also holds beyond.)
struct TVersionKey {
    std::array<qint64, 4> parts {};
    bool operator==(const TVersionKey &o) const { return parts == o.parts; }
    bool operator<(const TVersionKey &o) const
    {
        return std::lexicographical_compare(
            parts.begin(), parts.end(), o.parts.begin(), o.parts.end());
    }
    bool operator>(const TVersionKey &o) const { return o < *this; }
};
TVersionKey versionKey(int qvVersie, int appVersie, int serverVersie, int clientVersie);
// The key as the padded decimal number ("000" per part), for display and logs.
QString versionKeyText(const TVersionKey &key);

// The name of an existing entry of the folder that equals `name` without regard to case
// (an exact match preferred), or an empty string.
QString findEntryIgnoringCase(const QString &folder, const QString &name);

// The module's version file in the program folder: its existing file whatever the case
// of its name, else "<code>.Versie".
QString versionFilePath(const QString &programFolder, const QString &code);

struct TLocalVersion {
    bool present = false; // a version file exists (created when only the program was found)
    bool readable = false; // its numbers could be read
    QString error; // why it could not be read
    int QVVersie = 0, AppVersie = 0, ServerVersie = 0, ClientVersie = 0;

    // "QV.App.Server.Client".
    QString text() const;
    TVersionKey key() const { return versionKey(QVVersie, AppVersie, ServerVersie, ClientVersie); }
};

// Reads the module's local version; when there is no version file but the module's
// program file exists, writes one with zeros first (a failed write is ignored).
TLocalVersion readLocalVersion(const QString &programFolder, const TUpdateModule &module);

// Rewrites the module's version file after a download: the first file's name (upper
// case), then the build's product, module, server and client numbers. False when it
// cannot be written (the old file then stays as it was).
bool writeVersionFile(const QString &programFolder, const QString &code,
    const QString &firstFileName, int qvVersie, int appVersie, int serverVersie, int clientVersie);

// ---- settings ----------------------------------------------------------------------

QString settingsFileName(); // "qv5updates.ini"
QStringList osVersionItems(); // "Win32", "Win64", "MACOSX64", "MACARM64"
QStringList protocolItems(); // "tcp/ip", "https"
// The port that goes with a protocol: "tcp/ip" 8002, "https" 8003; 0 for another text.
int defaultPortFor(const QString &protocol);

// The key from which the update server's connection password is derived. Every updater
// of one installation base shares it with the update server; it is read from the
// settings file ("UpdateKey" in "Main") and never written by the updater.
inline constexpr const char *kDefaultUpdateKey = "QV5-Updates-standaard-sleutel";
inline constexpr const char *kDefaultHostName = "localhost";

struct TUpdaterSettings {
    QString OSVersion = QStringLiteral("Win64");
    QString HostName = QString::fromLatin1(kDefaultHostName);
    int Port = 8002;
    QString Protocol = QStringLiteral("tcp/ip");
    QString UpdateKey = QString::fromLatin1(kDefaultUpdateKey);
};

// The settings of "qv5updates.ini" in the settings folder; a missing file or key gives
// the default.
TUpdaterSettings readUpdaterSettings(const QString &settingsFolder);
// Writes "OSVersion", "HostName", "Port" and "Protocol" (creating the folder when
// needed). Throws ksb::rtl::EIniFileException when the file cannot be written.
void writeUpdaterSettings(const QString &settingsFolder, const TUpdaterSettings &settings);

// The update server's connection password for a day: 12 decimal digits, derived from
// the shared key and the date (UTC) with HMAC-SHA256, so the key itself never travels
// and a password seen on the line is good for that day only.
QString updatePassword(const QString &key, const QDate &utcDate);

// ---- placement of downloaded files ----------------------------------------------------

// Where one line of a build's file list goes. The line is taken in upper case; a ";P"
// suffix places the file in the settings folder, ";D" in the downloads folder, none in
// the program folder. Only the name part of the server's name is used locally (split on
// "\" and "/"), and an existing file of that name in another case is the one replaced.
struct TFilePlacement {
    QString requestName; // the name asked of the server (upper case, without the suffix)
    QString targetPath; // the local file to write; empty when refused
    QString error; // why the line is refused
    bool ok() const { return error.isEmpty(); }
};
TFilePlacement placeFileLine(const QString &line, const TUpdaterFolders &folders);

// The file lines of a build's "fnames" text: one per line, blank lines skipped.
QStringList fileLines(const QString &fnames);

} // namespace ksb::updater
