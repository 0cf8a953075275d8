/*
 * Turns names that come from outside into single path components, tells whether a path lies inside
 * a folder, and decides where the per-dossier files are kept. The name functions work on text
 * alone, while the path checks and the choice of folder ask the file system on each call. The two
 * folder values are shared state behind one mutex: setLocalFolders writes them and the getters
 * copy them out, so the dossier roots can change after that call.
 */
#include "SafePath.h"

#include "Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace ksb::misc {

QString safePathComponent(const QString &name)
{
    QString s = name;
    for (QChar &c : s)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    // Trimming comes before the test for "." and "..", so that ".." with blanks around it is
    // caught too.
    s = ksb::rtl::Trim(s);
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
        return QStringLiteral("_");
    // A file system takes at most 255 bytes for a name: a longer one is shortened before
    // its extension (kept when it is a short one), never in the middle of a character.
    constexpr qsizetype kMaxNameBytes = 255;
    if (s.toUtf8().size() <= kMaxNameBytes)
        return s;
    // A leading dot does not start an extension, and one of more than 16 characters, dot included,
    // is cut like the rest. For 300 letters "a" plus ".pdf" the room is 255 - 4 = 251 bytes, so
    // 251 letters stay.
    const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && s.size() - dot <= 16 ? s.mid(dot) : QString();
    QString stem = s.left(s.size() - extension.size());
    const qsizetype room = kMaxNameBytes - extension.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return ksb::rtl::Trim(stem) + extension;
}

QString safeFileNamePart(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return safePathComponent(s.section(QLatin1Char('/'), -1));
}

namespace {

// Absolute, cleaned path with the symbolic links of its existing part resolved.
QString resolve(const QString &path)
{
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QString rest;
    // Climbs to the nearest existing ancestor, because canonicalFilePath gives nothing for a path
    // that does not exist. If only "/data" exists, "/data/new/x.pdf" splits into "/data" and
    // "new/x.pdf".
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) {
            rest = existing.mid(slash + 1) + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
            existing = QStringLiteral("/");
            break;
        }
        rest = existing.mid(slash + 1) + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing = existing.left(slash);
    }
    QString base = QFileInfo(existing).canonicalFilePath();
    if (base.isEmpty())
        base = existing;
    if (rest.isEmpty())
        return base;
    return QDir::cleanPath(base + QLatin1Char('/') + rest);
}

QString withTrailingSlash(const QString &folder)
{
    // An empty folder stays empty: it still reads as not set and does not become the root "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QMutex folderLock;
QString programFolderValue;
QString dataFolderValue;

} // namespace

bool isInsideFolder(const QString &folder, const QString &path)
{
    const QString f = resolve(folder);
    const QString p = resolve(path);
    // The added slash keeps "/data/ab" from passing as a part of "/data/a".
    return p == f || p.startsWith(withTrailingSlash(f));
}

QString findFileNoCase(const QString &folder, const QString &fileName)
{
    const QString dir = withTrailingSlash(folder);
    const QString exact = dir + fileName;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir + entry;
    return exact;
}

void setLocalFolders(const QString &programFolder, const QString &dataFolder)
{
    QMutexLocker lock(&folderLock);
    programFolderValue = withTrailingSlash(programFolder);
    dataFolderValue = withTrailingSlash(dataFolder);
}

QString programFolder()
{
    QMutexLocker lock(&folderLock);
    return programFolderValue.isEmpty() ? withTrailingSlash(QDir::currentPath()) : programFolderValue;
}

QString dataFolder()
{
    QMutexLocker lock(&folderLock);
    return dataFolderValue;
}

namespace {

bool programDossiersWritable()
{
    // Until the Dossiers folder exists, the program folder itself decides, since Dossiers would
    // have to be created there.
    const QString program = programFolder();
    const QFileInfo dossiers(program + QStringLiteral("Dossiers"));
    if (dossiers.isDir())
        return dossiers.isWritable();
    return QFileInfo(program).isWritable();
}

} // namespace

QString dossierFilesRoot()
{
    const QString data = dataFolder();
    // Without a data root the program folder is the answer even when it cannot be written.
    if (programDossiersWritable() || data.isEmpty())
        return programFolder() + QStringLiteral("Dossiers/");
    return data + QStringLiteral("Dossiers/");
}

QString dossierFilesFallbackRoot()
{
    const QString data = dataFolder();
    const QString program = programFolder() + QStringLiteral("Dossiers/");
    const QString primary = dossierFilesRoot();
    // Gives an empty string when the program folder is already the first choice and no data root
    // is set.
    if (primary != program)
        return program;
    return data.isEmpty() ? QString() : data + QStringLiteral("Dossiers/");
}

} // namespace ksb::misc
