#include "UpdateVersions.h"

#include "Convert.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>

namespace ksb::updater {

namespace {

QString withSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

const QString kMain = QStringLiteral("Main");

} // namespace

const std::array<TUpdateModule, 4> &updateModules()
{
    static const std::array<TUpdateModule, 4> modules = { {
        { QStringLiteral("KSB"), QStringLiteral("Boekhouding"), QStringLiteral("KSB") },
        { QStringLiteral("COM"), QStringLiteral("Commercieel Beheer"), QStringLiteral("COM") },
        { QStringLiteral("ADM"), QStringLiteral("Admin"), QStringLiteral("QV5ADMIN") },
        { QStringLiteral("POS"), QStringLiteral("POS software"), QStringLiteral("POS") },
    } };
    return modules;
}

const TUpdateModule *findUpdateModule(const QString &code)
{
    for (const auto &m : updateModules())
        if (m.code.compare(code, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

TUpdaterFolders TUpdaterFolders::fromSystem()
{
    TUpdaterFolders f;
    f.program = withSlash(QDir::currentPath());
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    f.settings = withSlash(documents) + QLatin1String("Quarnel5/Par/");
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        downloads = QDir::homePath();
    f.downloads = withSlash(downloads);
    return f;
}

TVersionKey versionKey(int qvVersie, int appVersie, int serverVersie, int clientVersie)
{
    return TVersionKey { { qvVersie, appVersie, serverVersie, clientVersie } };
}

QString versionKeyText(const TVersionKey &key)
{
    QString s;
    for (qint64 part : key.parts)
        s += QStringLiteral("%1").arg(part, 3, 10, QLatin1Char('0'));
    return s;
}

QString findEntryIgnoringCase(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

QString versionFilePath(const QString &programFolder, const QString &code)
{
    const QString wanted = code + QLatin1String(".Versie");
    const QString existing = findEntryIgnoringCase(programFolder, wanted);
    return withSlash(programFolder) + (existing.isEmpty() ? wanted : existing);
}

QString TLocalVersion::text() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QVVersie)
        .arg(AppVersie)
        .arg(ServerVersie)
        .arg(ClientVersie);
}

TLocalVersion readLocalVersion(const QString &programFolder, const TUpdateModule &module)
{
    TLocalVersion v;
    const QString path = versionFilePath(programFolder, module.code);
    if (!QFileInfo::exists(path)
        && !findEntryIgnoringCase(programFolder, module.programFile).isEmpty()) {
        // An installed program without a version file counts as build 0.0.0.0, so any
        // server build is offered.
        ksb::rtl::writeTextFileLines(path,
            { module.code + QLatin1String(".Versie"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral("0") });
    }
    if (!QFileInfo::exists(path))
        return v;
    v.present = true;

    QStringList lines;
    if (!ksb::rtl::readTextFileLines(path, lines)) {
        v.error = QStringLiteral("%1 kan niet gelezen worden").arg(QFileInfo(path).fileName());
        return v;
    }
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString text = i + 1 < lines.size() ? lines.at(i + 1).trimmed() : QString();
        if (!ksb::rtl::TryStrToInt(text, numbers[i])) {
            v.error = QStringLiteral("'%1' is geen geldig getal (%2, regel %3)")
                          .arg(text, QFileInfo(path).fileName())
                          .arg(i + 2);
            return v;
        }
    }
    v.readable = true;
    v.QVVersie = numbers[0];
    v.AppVersie = numbers[1];
    v.ServerVersie = numbers[2];
    v.ClientVersie = numbers[3];
    return v;
}

bool writeVersionFile(const QString &programFolder, const QString &code,
    const QString &firstFileName, int qvVersie, int appVersie, int serverVersie, int clientVersie)
{
    return ksb::rtl::writeTextFileLines(versionFilePath(programFolder, code),
        { firstFileName.toUpper(), QString::number(qvVersie), QString::number(appVersie),
            QString::number(serverVersie), QString::number(clientVersie) });
}

QString settingsFileName()
{
    return QStringLiteral("qv5updates.ini");
}

QStringList osVersionItems()
{
    return { QStringLiteral("Win32"), QStringLiteral("Win64"), QStringLiteral("MACOSX64"),
        QStringLiteral("MACARM64") };
}

QStringList protocolItems()
{
    return { QStringLiteral("tcp/ip"), QStringLiteral("https") };
}

int defaultPortFor(const QString &protocol)
{
    if (protocol == QLatin1String("tcp/ip"))
        return 8002;
    if (protocol == QLatin1String("https"))
        return 8003;
    return 0;
}

TUpdaterSettings readUpdaterSettings(const QString &settingsFolder)
{
    const TUpdaterSettings defaults;
    const ksb::rtl::IniFile ini(withSlash(settingsFolder) + settingsFileName(), false);
    TUpdaterSettings s;
    s.OSVersion = ini.ReadString(kMain, QStringLiteral("OSVersion"), defaults.OSVersion);
    s.HostName = ini.ReadString(kMain, QStringLiteral("HostName"), defaults.HostName);
    s.Port = ini.ReadInteger(kMain, QStringLiteral("Port"), defaults.Port);
    s.Protocol = ini.ReadString(kMain, QStringLiteral("Protocol"), defaults.Protocol);
    s.UpdateKey = ini.ReadString(kMain, QStringLiteral("UpdateKey"), defaults.UpdateKey);
    return s;
}

void writeUpdaterSettings(const QString &settingsFolder, const TUpdaterSettings &settings)
{
    const QString folder = withSlash(settingsFolder);
    if (!QDir().mkpath(folder))
        throw ksb::rtl::EIniFileException(
            QStringLiteral("De map %1 kan niet aangemaakt worden.").arg(folder));
    ksb::rtl::IniFile ini(folder + settingsFileName(), false);
    ini.WriteString(kMain, QStringLiteral("OSVersion"), settings.OSVersion);
    ini.WriteString(kMain, QStringLiteral("HostName"), settings.HostName);
    ini.WriteInteger(kMain, QStringLiteral("Port"), settings.Port);
    ini.WriteString(kMain, QStringLiteral("Protocol"), settings.Protocol);
    ini.UpdateFile();
}

QString updatePassword(const QString &key, const QDate &utcDate)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(
        "QV5UPDATES|" + utcDate.toString(QStringLiteral("yyyyMMdd")).toLatin1(), key.toUtf8(),
        QCryptographicHash::Sha256);
    quint64 n = 0;
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | static_cast<quint8>(mac.at(i));
    return QStringLiteral("%1").arg(n % 1000000000000ULL, 12, 10, QLatin1Char('0'));
}

QStringList fileLines(const QString &fnames)
{
    QStringList out;
    for (const QString &line : ksb::rtl::splitTextLines(fnames))
        if (!line.trimmed().isEmpty())
            out << line;
    return out;
}

TFilePlacement placeFileLine(const QString &line, const TUpdaterFolders &folders)
{
    TFilePlacement p;
    const QString upper = line.trimmed().toUpper();
    QString name = upper;
    QString folder = folders.program;
    const int semicolon = upper.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        const QString placement = upper.mid(semicolon + 1).trimmed();
        name = upper.left(semicolon).trimmed();
        if (placement == QLatin1String("P"))
            folder = folders.settings;
        else if (placement == QLatin1String("D"))
            folder = folders.downloads;
        else
            name = upper; // an unknown placement keeps the whole line as the local name
    }
    p.requestName = semicolon >= 0 ? upper.left(semicolon).trimmed() : upper;

    // Only the name part is used locally, whichever separator the server wrote.
    QString local = name;
    const int lastSep
        = std::max(local.lastIndexOf(QLatin1Char('/')), local.lastIndexOf(QLatin1Char('\\')));
    if (lastSep >= 0)
        local = local.mid(lastSep + 1);
    local = local.trimmed();

    auto refuse = [&](const QString &why) {
        p.error
            = QStringLiteral("De bestandsnaam '%1' wordt geweigerd: %2.").arg(line.trimmed(), why);
        p.targetPath.clear();
        return p;
    };
    if (p.requestName.isEmpty() || local.isEmpty() || local == QLatin1String(".")
        || local == QLatin1String(".."))
        return refuse(QStringLiteral("geen bestandsnaam"));
    for (const QChar c : local)
        if (c.unicode() < 0x20)
            return refuse(QStringLiteral("ongeldig teken"));
    if (QDir::cleanPath(folder) == QDir::cleanPath(folders.settings)
        && local.compare(settingsFileName(), Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("het instellingenbestand van het programma"));

    const QString existing = findEntryIgnoringCase(folder, local);
    p.targetPath = withSlash(folder) + (existing.isEmpty() ? local : existing);
    return p;
}

} // namespace ksb::updater
