/*
 * Builds file paths and reads and writes the small files behind dossier settings, downloads, check
 * texts and window positions; it also codes text as digits and back. The groups work apart from
 * each other and share no state in memory: what lasts is in the files. Both stream functions get
 * their bytes through readExpected and report a wrong size by exception, whereas the dossier,
 * check-text and decoding functions answer a failure with an empty string.
 */
#include "MiscFunctions.h"

#include "Convert.h"
#include "Exceptions.h"
#include "Format.h"
#include "IniFile.h"
#include "SafePath.h"
#include "Strings.h"
#include "TextFile.h"
#include "Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace ksb::rtl;
using ksb::misc::safePathComponent;

namespace {

QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

void collapseSlashes(QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (!(c == QLatin1Char('/') && out.endsWith(QLatin1Char('/'))))
            out.append(c);
    s = out;
}

} // namespace

// With a root the result is a network path: root "\\srv\data\", folder "\a\b" and file "c.txt"
// give "//srv/data/a/b/c.txt". Without one it stays local, absolute or relative as the folder was,
// or as the file was when there is no folder.
QString JoinPath(const QString &root, const QString &folder, const QString &file)
{
    auto prepare = [](const QString &part) {
        QString s = Trim(part);
        s.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return s;
    };
    QString r = prepare(root);
    QString d = prepare(folder);
    QString f = prepare(file);
    // A network folder given without a root takes the root's place; otherwise the steps below
    // would reduce its leading "//" to a single slash.
    if (r.isEmpty() && d.startsWith(QLatin1String("//"))) {
        r = d;
        d.clear();
    }
    // A local absolute folder (or file without folder) keeps its root "/".
    const bool absolute = r.isEmpty()
        && (d.isEmpty() ? f.startsWith(QLatin1Char('/')) : d.startsWith(QLatin1Char('/')));
    if (!r.isEmpty()) {
        while (r.startsWith(QLatin1Char('/')))
            r.remove(0, 1);
        if (r.endsWith(QLatin1Char('/')))
            r.chop(1);
    }
    if (!d.isEmpty()) {
        if (d.startsWith(QLatin1Char('/')))
            d.remove(0, 1);
        if (d.endsWith(QLatin1Char('/')))
            d.chop(1);
    }
    if (f.startsWith(QLatin1Char('/')))
        f.remove(0, 1);
    QString result = d.isEmpty() ? f : d + QLatin1Char('/') + f;
    collapseSlashes(result);
    if (!r.isEmpty())
        return QStringLiteral("//") + r + QLatin1Char('/') + result;
    // Folder "/" with file "a" has lost its slash by now and gets it back here.
    if (absolute && !result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    return result;
}

QString GetUniqueFileName(const QString &folder, const QString &extension, const QString &prefix)
{
    const QString p = prefix.isEmpty() ? QStringLiteral("_tmp") : prefix;
    QString ext = extension;
    if (!Trim(ext).isEmpty() && ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    const QString dir = withSlash(folder);
    // Tries _tmp00000, _tmp00001 and so on; five digits is a minimum width, so the count simply
    // grows longer after 99999. No file is created, so a second call before the caller makes the
    // file returns the same name. The result is the name without its folder.
    for (qint64 n = 0;; ++n) {
        const QString candidate = safePathComponent(
            p + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) + QLatin1Char('.') + ext);
        if (!QFileInfo::exists(dir + candidate))
            return candidate;
    }
}

namespace {

// Path of a per-dossier settings file under the given root (empty when the root is).
QString dossierParPath(const QString &root, const QString &fileName, const QString &dossierFolder)
{
    if (root.isEmpty())
        return QString();
    // The root has to end in a slash, since the dossier folder is put straight behind it.
    const QString folder = root + safePathComponent(dossierFolder) + QLatin1Char('/');
    const QString path = ksb::misc::findFileNoCase(folder, safePathComponent(fileName + QStringLiteral(".par")));
    // A path that falls outside the root comes back empty, which both callers treat as having no
    // file there.
    return ksb::misc::isInsideFolder(root, path) ? path : QString();
}

} // namespace

void WriteDossierParLine(const QString &fileName, const QString &dossierFolder, int lineNo,
    const QString &value)
{
    if (lineNo < 0)
        return;
    // Writes go to the main root only. Once a file exists there, ReadDossierParLine stops at it
    // and no longer looks at the fallback file, whose other lines are not copied over.
    const QString path = dossierParPath(ksb::misc::dossierFilesRoot(), fileName, dossierFolder);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QStringList lines;
    readTextFileLines(path, lines);
    while (lines.size() <= lineNo)
        lines.append(QString());
    lines[lineNo] = value;
    writeTextFileLines(path, lines);
}

QString ReadDossierParLine(const QString &fileName, const QString &dossierFolder, int lineNo)
{
    if (lineNo < 0)
        return QString();
    for (const QString &root : { ksb::misc::dossierFilesRoot(), ksb::misc::dossierFilesFallbackRoot() }) {
        const QString path = dossierParPath(root, fileName, dossierFolder);
        QStringList lines;
        if (path.isEmpty() || !readTextFileLines(path, lines))
            continue;
        // The first file that can be read decides, even when it is too short to hold the line.
        return lines.size() > lineNo ? lines.at(lineNo) : QString();
    }
    return QString();
}

namespace {
// Each character code c is written as kScrambleFactor * c + kScrambleOffset in four
// digits, which covers every code up to 8999 (Latin, Greek, Cyrillic, the euro sign).
constexpr int kScrambleFactor = 1;
// Both directions share these two values, so text scrambled before a change to either would no
// longer decode to the same characters.
constexpr int kScrambleOffset = 1000;
} // namespace

QString ScrambleText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const int g = kScrambleFactor * c.unicode() + kScrambleOffset;
        // A five-digit number would shift every group after it, so one such character empties the
        // whole result. The letter A (65) becomes "1065" and the euro sign (8364) "9364".
        if (g > 9999)
            return QString();
        out += QStringLiteral("%1").arg(g, 4, 10, QLatin1Char('0'));
    }
    return out;
}

QString UnscrambleText(const QString &text)
{
    QString out;
    // The bound skips a single leftover character at the end. Two or three leftover digits are
    // still read as a group, but stay below the offset and so empty the result.
    for (qsizetype i = 0; i < text.size() - 1; i += 4) {
        int g = 0;
        if (!TryStrToInt(text.mid(i, 4), g))
            return QString();
        const int code = (g - kScrambleOffset) / kScrambleFactor;
        if (g < kScrambleOffset || code > 0xFFFF)
            return QString();
        out.append(QChar(static_cast<char16_t>(code)));
    }
    return out;
}

namespace {

// Reads the announced number of bytes: until that many arrived or a read gives nothing,
// so a source that delivers in small pieces is read whole. Fewer or more bytes than
// announced raise the download error.
QByteArray readExpected(qint64 expectedSize, QIODevice *source)
{
    QByteArray data;
    if (expectedSize > 0 && source) {
        char buffer[1024];
        while (data.size() < expectedSize) {
            const qint64 want = std::min<qint64>(sizeof buffer, expectedSize - data.size());
            const qint64 got = source->read(buffer, want);
            if (got <= 0)
                break;
            data.append(buffer, static_cast<qsizetype>(got));
        }
        // One byte more than announced is enough to make the sizes differ below; peek looks for it
        // without consuming it.
        if (data.size() == expectedSize && !source->peek(1).isEmpty())
            data.append(source->peek(1));
    }
    // An expected size of 0 passes with empty data and leaves the source unread; a missing source
    // with a size above 0 raises.
    if (data.size() != expectedSize)
        throw Exception(QStringLiteral("Error loading file..."));
    return data;
}

} // namespace

bool StreamToFile(qint64 expectedSize, QIODevice *source, const QString &path)
{
    // Everything is read before the disk is touched, so a broken download leaves no folder or file
    // behind.
    const QByteArray data = readExpected(expectedSize, source);
    const QString folder = QFileInfo(path).path();
    if (!Trim(folder).isEmpty() && !QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
    // QSaveFile puts the new content in place only at commit, so an existing file survives a
    // failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    return QFileInfo::exists(path);
}

bool StreamToStringList(qint64 expectedSize, QIODevice *source, QStringList &list)
{
    const QByteArray data = readExpected(expectedSize, source);
    QString text;
    // The encoding is recognised by a byte order mark; data without one is read as Windows-1252.
    // The caller's list is replaced only after a complete read.
    if (const auto encoding = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*encoding);
        text = decoder.decode(data);
    } else {
        text = decodeWindows1252(data);
    }
    list = splitTextLines(text);
    return true;
}

QString GetControleTekst(const QString &code, const QString &path, double amount)
{
    QStringList lines;
    if (!QFileInfo::exists(path) || !readTextFileLines(path, lines))
        return QString();
    const QString header = QStringLiteral("Controle ") + Trim(code) + QStringLiteral(" :");
    QString result;
    bool inBlock = false;
    for (const QString &line : lines) {
        // The block includes its own header line and runs to the next line starting with
        // "Controle" that is not the same header. Should a code occur twice, both blocks are
        // joined.
        if (line.startsWith(header))
            inBlock = true;
        else if (line.startsWith(QLatin1String("Controle")))
            inBlock = false;
        if (inBlock && !Trim(line).isEmpty())
            result += line + QLatin1Char('\r');
    }
    const qsizetype at = result.indexOf(QLatin1String("{verschil}"));
    // 10 is the length of "{verschil}"; only its first occurrence is filled in.
    if (at >= 0)
        result.replace(at, 10, FormatFloat(QStringLiteral("0.00"), amount));
    return result;
}

namespace {

QString formsFile(const QString &profileKey, const QString &folder)
{
    return ksb::misc::findFileNoCase(withSlash(folder),
        safePathComponent(profileKey + QStringLiteral("_Forms.ini")));
}

int roundHalfEven(double v)
{
    const double r = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0;
    // casting such values to int would be undefined. By default nearbyint takes halves to the even
    // side: 2.5 becomes 2 and 3.5 becomes 4.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(r);
}

} // namespace

void SaveFormPosition(const QString &profileKey, const QString &section, const QString &folder,
    double left, double top, double width, double height, double scale)
{
    // A scale that is not above 0 would store infinite sizes; treat it as 100.
    const double s = (scale > 0 && std::isfinite(scale)) ? scale : 100.0;
    IniFile ini(formsFile(profileKey, folder), false);
    ini.WriteFloat(section, QStringLiteral("Top"), top);
    ini.WriteFloat(section, QStringLiteral("Left"), left);
    // Sizes are stored as at scale 100: a width of 300 at scale 150 is written as 200. Top and
    // Left are stored unscaled, and LoadFormPosition does not scale anything back.
    ini.WriteFloat(section, QStringLiteral("Width"), width / s * 100.0);
    ini.WriteFloat(section, QStringLiteral("Height"), height / s * 100.0);
    ini.UpdateFile();
}

std::unique_ptr<TMyFormPosition> LoadFormPosition(const QString &profileKey, const QString &section,
    const QString &folder)
{
    auto pos = std::make_unique<TMyFormPosition>();
    const IniFile ini(formsFile(profileKey, folder), false);
    // The result is never null. A missing section returns it before IsSuccess is set, while a
    // section that lacks a key takes the default and still counts as a success.
    if (!ini.SectionExists(section))
        return pos;
    pos->Top = roundHalfEven(ini.ReadFloat(section, QStringLiteral("Top"), 10));
    pos->Left = roundHalfEven(ini.ReadFloat(section, QStringLiteral("Left"), 10));
    pos->Width = roundHalfEven(ini.ReadFloat(section, QStringLiteral("Width"), 200));
    pos->Height = roundHalfEven(ini.ReadFloat(section, QStringLiteral("Height"), 200));
    pos->IsSuccess = true;
    return pos;
}
