#pragma once

// The local watch folder where bank statement files arrive: which files are statement
// files, how many wait (plain files and the statement members of ZIP archives), unpacking
// the archives safely, and marking an uploaded file ".old".
//
// Archives are unpacked only into the folder itself: a member keeps only its last name
// component; an archive with an absolute, drive or ".." member name, a link, too many
// members or too many bytes is left as it is and reported; an unpacked member is written
// through a temporary file and never over an existing file (it gets a free name).

#include <QString>
#include <QStringList>

namespace ksb::documents {

// The limits of one archive.
struct ArchiveCaps {
    int members = 1000;
    qint64 bytes = 256LL * 1024 * 1024;
};

// True when `fileName` is a statement file for the extension setting `par1` (without the
// point; "*" any extension): never ".old", ".exe", ".zip", ".rar" or ".dll" in any case.
bool isStatementFile(const QString &fileName, const QString &par1);

// The folder when it may be used as watch folder: it exists and is not the root, the home
// or the documents folder. Otherwise an empty text and the reason in `why`.
QString usableWatchFolder(const QString &folder, QString *why = nullptr);

// The statement files in the folder (plain files, by name).
QStringList statementFiles(const QString &folder, const QString &par1);

// Files waiting: plain statement files plus the statement members of the archives.
int countWaitingFiles(const QString &folder, const QString &par1, QStringList *log = nullptr, ArchiveCaps caps = {});

// Unpacks every archive of the folder and deletes it when all its members arrived; a bad
// archive is reported in `log` and left. Answers the number of members written.
int unpackArchives(const QString &folder, QStringList &log, ArchiveCaps caps = {});

// A name in `folder` like `name` that no file has yet ("x.cod", "x (2).cod", ...).
QString freeName(const QString &folder, const QString &name);

// Gives an uploaded file the extension ".old" (a free name when that one is taken); the
// new path, or empty when the rename failed. The file is never deleted.
QString markUploaded(const QString &path);

} // namespace ksb::documents
