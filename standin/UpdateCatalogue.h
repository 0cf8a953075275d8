#pragma once

// The update server's catalogue: the builds of the suite's programs kept in a folder,
// one folder per build as the version record names it:
//
//   <root>/<OS>/<App>/<QV>/<App version>/<Server>/<Client>/
//       build.ini   [Build] InterneVersie=n, Beta=0|1, Actief=0|1
//                   [Files] one entry per file, in order: "1=KSB", "2=KSB.PAR;P", ...
//       KSB, KSB.PAR, ...   the files themselves (name part, any case)
//
// GetVersions lists the active builds of a module (only the latest non-beta one when
// asked for the last); DownloadFile serves a file listed in the build it names;
// UploadFile adds a file to a build (creating the build).
//
// Every name and number taken from a request is checked before it becomes part of a
// path: the system and module codes are letters and digits, the numbers are not
// negative, a file name is a name part only and must be listed in its build.
//
// Error policy: throws std::runtime_error with a text for the client.

#include <memory>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TQVVersion;

namespace ksb::datasnap {
class TFDJSONDataSets;
}

namespace ksb::standin {

struct UpdateBuild {
    int qv = 0, app = 0, server = 0, intern = 0, client = 0;
    bool beta = false;
    bool active = true;
    QStringList fileLines; // as the updater receives them in "fnames"
    QString folder; // ends in "/"
};

// The users the update server knows: the updaters (user "QV5UPDATES" with the password
// of the day derived from the shared key) and the one who publishes builds.
struct UpdateCredentials {
    QString updaterKey; // the shared key of the updaters
    QString uploadUser; // empty: uploads are refused
    QString uploadPassword;
};

class UpdateCatalogue {
public:
    explicit UpdateCatalogue(const QString &root);
    const QString &root() const { return m_root; }

    // The active builds of a module for an operating system, oldest first.
    std::vector<UpdateBuild> builds(const QString &os, const QString &app) const;
    // The list "VERSIONS" (qvversie, appversie, serverversie, interneversie, clientversie,
    // fnames): every active build, or only the latest non-beta one.
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> versions(
        const TQVVersion &asked, bool onlyLast) const;
    // The content of the file asked for in asked.FileNames of the build asked names.
    QByteArray file(const TQVVersion &asked) const;
    // Stores a file of a build and lists it (placement suffix taken from FileNames).
    void upload(const TQVVersion &build, const QByteArray &content);

    // Writes a small demo catalogue: builds of KSB (an older and the latest), of COM and
    // of ADM, with a program file, a parameter file (";P") and release notes (";D").
    static void seedDemo(const QString &root);

private:
    QString buildFolder(const TQVVersion &v) const;

    QString m_root;
};

// Whether a request's Basic credentials may read the catalogue (an updater with the
// password of today, yesterday or tomorrow, for clocks that differ) or upload to it.
bool updaterMayRead(const UpdateCredentials &c, const QString &user, const QString &password,
    const QDate &utcToday);
bool updaterMayUpload(const UpdateCredentials &c, const QString &user, const QString &password);

} // namespace ksb::standin
