/*
 * Finds statement files in a folder, loose or inside ZIP archives, and does the work on disk:
 * unpacking archives and renaming files that were sent. Counting and unpacking both judge an
 * archive with examine, and one bad member refuses the whole archive. Unpacked members become
 * plain files that only a later statementFiles call lists, so unpackArchives has to come first.
 * New names come from freeName, which steps aside for files that exist. Problems come back as
 * texts or empty results.
 */
#include "CodaWatchFolder.h"

#include "SafePath.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "Zip.h"

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace ksb::documents {

namespace {

// Archives are only read here, so they are discarded: that closes them without writing anything
// back.
struct ZipClose {
    void operator()(zip_t *z) const { ksb::zip::discard(z); }
};
struct ZipFileClose {
    void operator()(zip_file_t *f) const { ksb::zip::fclose(f); }
};

bool isArchive(const QString &fileName)
{
    // Only the last extension counts: "A.ZIP" is an archive, "a.zip.old" is not.
    return QFileInfo(fileName).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

// The list is a snapshot sorted by name. Files unpacked while a caller walks it do not join that
// walk, so an archive found inside an archive waits for the next run.
QFileInfoList plainFiles(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// One member to unpack: its index and the name it gets in the folder.
struct Member {
    zip_uint64_t index;
    QString name;
    qint64 size;
};

// The members of an archive worth unpacking, or the reason the archive is refused.
// Why an archive did not open: no zip file, or the archive reader could not be loaded.
QString notOpened()
{
    const QString reason = ksb::zip::unavailable();
    return reason.isEmpty() ? QStringLiteral("geen geldig ZIP-bestand") : reason;
}

// Answers an empty text when the archive is accepted, otherwise the reason. It reads the archive's
// directory, not the members' data. After a refusal the member list may be partly filled, so
// callers must look at the reason first.
QString examine(zip_t *zip, const ArchiveCaps &caps, std::vector<Member> &members)
{
    const zip_int64_t count = ksb::zip::get_num_entries(zip, 0);
    if (count > caps.members)
        return QStringLiteral("meer dan %1 bestanden").arg(caps.members);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        ksb::zip::stat_init(&st);
        if (ksb::zip::stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return QStringLiteral("onleesbaar onderdeel %1").arg(i + 1);
        const QString raw = QString::fromUtf8(st.name);
        if (raw.endsWith(QLatin1Char('/')))
            continue; // a folder member
        // Backslashes count as separators too, so "map\..\x.cod" is taken apart like
        // "map/../x.cod". The raw name is kept for the messages.
        const QString unified = QString(raw).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (unified.startsWith(QLatin1Char('/')) || (unified.size() > 1 && unified.at(1) == QLatin1Char(':')))
            return QStringLiteral("onderdeel \"%1\" met een absoluut pad").arg(raw);
        const QStringList parts = unified.split(QLatin1Char('/'));
        for (const QString &p : parts)
            if (p == QLatin1String(".."))
                return QStringLiteral("onderdeel \"%1\" verwijst buiten de map").arg(raw);
        // Folders inside the archive are dropped: "2024/jan/a.cod" becomes "a.cod" in the watch
        // folder itself. A name that safePathComponent would alter is refused, not repaired.
        const QString last = parts.last();
        if (last.isEmpty() || last == QLatin1String(".") || ksb::misc::safePathComponent(last) != last)
            return QStringLiteral("onderdeel \"%1\" zonder geldige naam").arg(raw);
        // For archives made on Unix the file mode sits in the upper 16 bits: 0xA1FF0000 shifted
        // gives 0xA1FF, whose type bits 0xA000 mean a symbolic link.
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (ksb::zip::file_get_external_attributes(zip, zip_uint64_t(i), 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX
            && ((attributes >> 16) & S_IFMT) == S_IFLNK)
            return QStringLiteral("onderdeel \"%1\" is een koppeling").arg(raw);
        // A member without a stated size counts as 0, and unpackMember then accepts it only if it
        // holds no data.
        const qint64 size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        total += size;
        if (total > caps.bytes)
            return QStringLiteral("meer dan %1 bytes uitgepakt").arg(caps.bytes);
        members.push_back({zip_uint64_t(i), last, size});
    }
    return {};
}

// Writes one member to a free name through a temporary file, reading at most its stated
// size; false when the member's data is not what the archive states.
bool unpackMember(zip_t *zip, const Member &m, const QString &folder, QString &written)
{
    std::unique_ptr<zip_file_t, ZipFileClose> f(ksb::zip::fopen_index(zip, m.index, 0));
    if (!f)
        return false;
    // The data goes to a temporary file, and nothing appears under the final name before the
    // commit. Each early return below drops that temporary file.
    QSaveFile out(QDir(folder).filePath(freeName(folder, m.name)));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buf[65536];
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = ksb::zip::fread(f.get(), buf, sizeof buf);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += got;
        // Tested before the write, so a member that runs past its stated size fails without the
        // surplus reaching the disk.
        if (total > m.size || out.write(buf, got) != got)
            return false;
    }
    if (total != m.size)
        return false;
    // A name taken meanwhile is not overwritten: the commit would replace it.
    if (QFileInfo::exists(out.fileName()))
        return false;
    written = out.fileName();
    return out.commit();
}

} // namespace

bool isStatementFile(const QString &fileName, const QString &par1)
{
    const QString suffix = QFileInfo(fileName).suffix();
    static const QStringList never = {QStringLiteral("old"), QStringLiteral("exe"), QStringLiteral("zip"),
                                      QStringLiteral("rar"), QStringLiteral("dll")};
    // Comes before the "*" test, so even that setting leaves out files already marked ".old",
    // which would otherwise be sent again.
    if (never.contains(suffix, Qt::CaseInsensitive))
        return false;
    // The setting is an extension without its dot: "cod" matches "A.COD", while "*" also takes
    // files without an extension.
    const QString wanted = par1.trimmed();
    if (wanted == QLatin1String("*"))
        return true;
    // A file without extension never matches, nor does an empty setting.
    return !wanted.isEmpty() && !suffix.isEmpty() && suffix.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Answers the resolved path, or an empty text with the reason in why, which may be null. On
// success why is left as it was.
QString usableWatchFolder(const QString &folder, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (folder.trimmed().isEmpty())
        return refuse(QStringLiteral("Er is geen watch-folder ingesteld."));
    const QFileInfo info(folder.trimmed());
    if (!info.isDir())
        return refuse(QStringLiteral("De watch-folder \"%1\" bestaat niet.").arg(folder));
    // Resolving links first means that a link to the home folder is recognised as the home folder.
    // Only the folders themselves are barred; one below them passes. This matters because archives
    // are deleted and files renamed in the watch folder.
    const QString path = info.canonicalFilePath();
    QStringList forbidden = {QDir::rootPath(), QDir::homePath()};
    forbidden << QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    for (const QString &f : forbidden)
        if (!f.isEmpty() && QFileInfo(f).canonicalFilePath() == path)
            return refuse(QStringLiteral("De map \"%1\" kan geen watch-folder zijn.").arg(folder));
    return path;
}

QStringList statementFiles(const QString &folder, const QString &par1)
{
    QStringList out;
    for (const QFileInfo &f : plainFiles(folder))
        if (!f.isSymLink() && !f.isHidden() && isStatementFile(f.fileName(), par1))
            out << f.fileName();
    return out;
}

int countWaitingFiles(const QString &folder, const QString &par1, QStringList *log, ArchiveCaps caps)
{
    int count = int(statementFiles(folder, par1).size());
    for (const QFileInfo &f : plainFiles(folder)) {
        if (!isArchive(f.fileName()) || f.isSymLink())
            continue;
        int error = 0;
        std::unique_ptr<zip_t, ZipClose> zip(ksb::zip::open(QFile::encodeName(f.filePath()).constData(), ZIP_RDONLY, &error));
        std::vector<Member> members;
        const QString refusal = zip ? examine(zip.get(), caps, members) : notOpened();
        if (!refusal.isEmpty()) {
            if (log)
                *log << QStringLiteral("FOUT in archief \"%1\" : %2").arg(f.fileName(), refusal);
            continue;
        }
        for (const Member &m : members)
            if (isStatementFile(m.name, par1))
                ++count;
    }
    return count;
}

// Every member is written, statement file or not, because the archive itself is deleted
// afterwards. The answer counts all of them.
int unpackArchives(const QString &folder, QStringList &log, ArchiveCaps caps)
{
    int written = 0;
    for (const QFileInfo &f : plainFiles(folder)) {
        if (!isArchive(f.fileName()) || f.isSymLink())
            continue;
        int error = 0;
        std::unique_ptr<zip_t, ZipClose> zip(ksb::zip::open(QFile::encodeName(f.filePath()).constData(), ZIP_RDONLY, &error));
        std::vector<Member> members;
        QString refusal = zip ? examine(zip.get(), caps, members) : notOpened();
        QStringList done;
        for (const Member &m : members) {
            // Stops after the first member that fails, and also passes over members that examine
            // had collected before it refused the archive.
            if (!refusal.isEmpty())
                break;
            QString path;
            if (unpackMember(zip.get(), m, folder, path))
                done << path;
            else
                refusal = QStringLiteral("onderdeel \"%1\" kon niet uitgepakt worden").arg(m.name);
        }
        if (!refusal.isEmpty()) {
            log << QStringLiteral("FOUT in archief \"%1\" : %2; het archief blijft staan.").arg(f.fileName(), refusal);
            // What this archive already wrote goes again: it is unpacked whole next time.
            for (const QString &p : done)
                QFile::remove(p);
            continue;
        }
        written += int(done.size());
        // The archive is closed before it is deleted, since some platforms do not remove an open
        // file.
        zip.reset();
        if (!QFile::remove(f.filePath()))
            log << QStringLiteral("FOUT : archief \"%1\" kon niet verwijderd worden.").arg(f.fileName());
    }
    return written;
}

// When "a.cod" exists the answer is "a (2).cod", then "a (3).cod". The name is not reserved, which
// is why unpackMember looks once more before its commit.
QString freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    const QFileInfo info(name);
    const QString base = info.completeBaseName(), suffix = info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

// "jan.cod" becomes "jan.old", or "jan (2).old" when that is taken. An empty answer means the
// rename failed and the file keeps its name.
QString markUploaded(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.dir().filePath(freeName(info.path(), info.completeBaseName() + QStringLiteral(".old")));
    return QFile::rename(path, target) ? target : QString();
}

} // namespace ksb::documents
