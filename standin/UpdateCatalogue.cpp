/*
 * Serves a folder tree as version lists and files, and adds uploaded files to it. A listing runs
 * from builds() through numberedFolders() and readBuild() to versions(), which packs the result
 * into a data set of one table. file() and upload() both reach a build through buildFolder(),
 * which checks the codes and numbers of a request before they become a path. The object holds only
 * the root path, so calls read the folders and build.ini again, and files on disk are the shared
 * state. The credential checks at the end do not touch the tree.
 */
#include "UpdateCatalogue.h"

#include "IniFile.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"
#include "UPDATE500Objects.h"
#include "UpdateVersions.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <stdexcept>

namespace ksb::standin {

namespace {

// Ends the operation with an exception whose text UpdateServer::handle() puts in its error reply.
// Being noreturn, it lets the checks below stand without a return after them.
[[noreturn]] void refuse(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

void checkCode(const QString &what, const QString &code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    // No slash, dot or empty code gets through, so a code stays one folder step: "Win64" passes,
    // "../x" and "" are refused.
    if (!plain.match(code).hasMatch())
        refuse(QStringLiteral("Ongeldige %1: '%2'").arg(what, code));
}

// The name part of a file line, without its placement suffix, upper case.
QString namePart(const QString &line)
{
    QString name = line.trimmed().toUpper();
    // Example: " ksb.par;p " has become "KSB.PAR;P" here and leaves as "KSB.PAR". A line without a
    // semicolon keeps its whole text.
    const int semicolon = name.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        name = name.left(semicolon).trimmed();
    return name;
}

// The first character must be a letter, digit or underscore, which rules out a leading dot, and
// slashes fail anywhere. build.ini is refused in any case, so that the build's own list is not
// served or replaced as if it were one of its files.
bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.\\- ]{0,127}$"));
    return plain.match(name).hasMatch() && name != QLatin1String("..")
        && name.compare(QLatin1String("build.ini"), Qt::CaseInsensitive) != 0;
}

QString entryIgnoringCase(const QString &folder, const QString &name)
{
    return ksb::updater::findEntryIgnoringCase(folder, name);
}

// The four numbers come from the caller, who has them from the folder names or the request;
// build.ini adds the rest. `folder` must end in "/", because file names are appended to it
// directly.
UpdateBuild readBuild(const QString &folder, int qv, int app, int server, int client)
{
    UpdateBuild b;
    b.qv = qv;
    b.app = app;
    b.server = server;
    b.client = client;
    b.folder = folder;
    const ksb::rtl::IniFile ini(folder + QLatin1String("build.ini"), false);
    // The defaults make a build without these keys internal version 0, not beta and active, so it
    // is listed.
    b.intern = ini.ReadInteger(QStringLiteral("Build"), QStringLiteral("InterneVersie"), 0);
    b.beta = ini.ReadBool(QStringLiteral("Build"), QStringLiteral("Beta"), false);
    b.active = ini.ReadBool(QStringLiteral("Build"), QStringLiteral("Actief"), true);
    // Takes what follows the first equals sign: "2=KSB.PAR;P" gives "KSB.PAR;P". Without an equals
    // sign indexOf() is -1, so mid(0) keeps the entry whole.
    for (const QString &entry : ini.ReadSectionValues(QStringLiteral("Files")))
        b.fileLines << entry.mid(entry.indexOf(QLatin1Char('=')) + 1);
    return b;
}

// A folder that does not exist gives an empty list, which simply ends the nested loops of
// builds(). The result is not in numeric order.
std::vector<int> numberedFolders(const QString &folder)
{
    std::vector<int> out;
    for (const QString &e : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int n = e.toInt(&ok);
        // Writing the number back admits one spelling only: "068" also parses as 68, but a path
        // rebuilt from 68 would name another folder.
        if (ok && n >= 0 && QString::number(n) == e)
            out.push_back(n);
    }
    return out;
}

} // namespace

namespace {

// Makes `folder` (inside `root`) and every missing folder on the way, the root included,
// readable by its owner only: the builds are the publisher's, not every local user's.
bool makeOwnerOnlyPath(const QString &root, const QString &folder)
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QString path = root;
    // The empty first step stands for the root itself. With root "/d/upd/" and folder
    // "/d/upd/Win64/KSB/" the steps are "", "Win64" and "KSB"; `folder` must therefore begin with
    // `root`.
    QStringList steps{QString()};
    steps += folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        path += step.isEmpty() ? QString() : step + QLatin1Char('/');
        const QString clean = QDir::cleanPath(path);
        // A folder that is already there keeps the permissions it has.
        if (QFileInfo(clean).isDir())
            continue;
        // The folder holding the root is the caller's (the data file's folder).
        if (step.isEmpty() && !QDir().mkpath(QFileInfo(clean).path()))
            return false;
        // mkdir() also fails when another process made the folder after the test above; the second
        // isDir() accepts that case.
        if (!QDir().mkdir(clean, ownerOnly) && !QFileInfo(clean).isDir())
            return false;
    }
    return true;
}

} // namespace

UpdateCatalogue::UpdateCatalogue(const QString &root)
    : m_root(QDir::fromNativeSeparators(root))
{
    // Paths are made by appending to the root, so it must end in a slash.
    if (!m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
}

std::vector<UpdateBuild> UpdateCatalogue::builds(const QString &os, const QString &app) const
{
    checkCode(QStringLiteral("besturingssysteem"), os);
    checkCode(QStringLiteral("module"), app);
    std::vector<UpdateBuild> out;
    const QString base = m_root + os + QLatin1Char('/') + app + QLatin1Char('/');
    for (int qv : numberedFolders(base))
        for (int av : numberedFolders(base + QString::number(qv)))
            for (int sv : numberedFolders(QStringLiteral("%1%2/%3").arg(base).arg(qv).arg(av)))
                for (int cv : numberedFolders(
                         QStringLiteral("%1%2/%3/%4").arg(base).arg(qv).arg(av).arg(sv))) {
                    UpdateBuild b = readBuild(
                        QStringLiteral("%1%2/%3/%4/%5/").arg(base).arg(qv).arg(av).arg(sv).arg(cv),
                        qv, av, sv, cv);
                    // The flag stands in build.ini, so a build has to be read before it can be
                    // left out.
                    if (b.active)
                        out.push_back(std::move(b));
                }
    // Folders are listed by name, where "10" comes before "9". versions() takes the last element
    // as the latest build, so the order must be by version.
    std::sort(out.begin(), out.end(), [](const UpdateBuild &a, const UpdateBuild &b) {
        return ksb::updater::versionKey(a.qv, a.app, a.server, a.client)
            < ksb::updater::versionKey(b.qv, b.app, b.server, b.client);
    });
    return out;
}

std::unique_ptr<ksb::datasnap::TFDJSONDataSets> UpdateCatalogue::versions(
    const TQVVersion &asked, bool onlyLast) const
{
    std::vector<UpdateBuild> list = builds(asked.OSversion, asked.App);
    if (onlyLast) {
        // Betas go before the cut to one build, so a newer beta does not hide the latest final
        // one: of 68, 69 and 70 (beta), 69 remains. With betas only, the table stays empty.
        std::erase_if(list, [](const UpdateBuild &b) { return b.beta; });
        if (list.size() > 1)
            list.erase(list.begin(), list.end() - 1);
    }
    using ksb::memtable::FieldType;
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (const char *n :
        { "qvversie", "appversie", "serverversie", "interneversie", "clientversie" })
        t->AddField(QString::fromLatin1(n), FieldType::Integer);
    t->AddField(QStringLiteral("fnames"), FieldType::String, 0);
    t->Open();
    for (const UpdateBuild &b : list) {
        t->Append();
        t->Fields(0).SetAsInteger(b.qv);
        t->Fields(1).SetAsInteger(b.app);
        t->Fields(2).SetAsInteger(b.server);
        t->Fields(3).SetAsInteger(b.intern);
        t->Fields(4).SetAsInteger(b.client);
        t->Fields(5).SetAsString(b.fileLines.join(QLatin1String("\r\n")));
        t->Post();
    }
    auto sets = std::make_unique<ksb::datasnap::TFDJSONDataSets>();
    sets->Add(QStringLiteral("VERSIONS"), std::move(t));
    return sets;
}

// Gives the path with a closing slash, whether or not the folder exists: file() tests for it and
// upload() creates it.
QString UpdateCatalogue::buildFolder(const TQVVersion &v) const
{
    checkCode(QStringLiteral("besturingssysteem"), v.OSversion);
    checkCode(QStringLiteral("module"), v.App);
    if (v.QVVersie < 0 || v.AppVersie < 0 || v.ServerVersie < 0 || v.ClientVersie < 0)
        refuse(QStringLiteral("Ongeldige versie"));
    return m_root + v.ToFolder().replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/');
}

QByteArray UpdateCatalogue::file(const TQVVersion &asked) const
{
    const QString folder = buildFolder(asked);
    if (!QDir(folder).exists())
        refuse(QStringLiteral("Versie %1 van %2 bestaat niet").arg(asked.ToString(), asked.App));
    // The beta and active flags only steer the listings; a build named by its numbers is served
    // whatever they say.
    const UpdateBuild build = readBuild(
        folder, asked.QVVersie, asked.AppVersie, asked.ServerVersie, asked.ClientVersie);
    const QString wanted = namePart(asked.FileNames);
    // Both sides are reduced to the name part, so the request may carry the placement suffix or
    // leave it out. A file that lies in the folder without being listed is refused.
    const bool listed = std::any_of(build.fileLines.begin(), build.fileLines.end(),
        [&](const QString &line) { return namePart(line) == wanted; });
    if (!listed || !isPlainName(wanted))
        refuse(QStringLiteral("Bestand niet gevonden: %1").arg(asked.FileNames));
    // `wanted` is in capitals while the file may be spelled otherwise on disk, so the real
    // spelling is looked up first.
    const QString entry = entryIgnoringCase(folder, wanted);
    QFile f(folder + entry);
    if (entry.isEmpty() || !f.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("Bestand niet gevonden: %1").arg(asked.FileNames));
    return f.readAll();
}

void UpdateCatalogue::upload(const TQVVersion &build, const QByteArray &content)
{
    const QString folder = buildFolder(build);
    const QString line = build.FileNames.trimmed().toUpper();
    const QString name = namePart(line);
    if (!isPlainName(name))
        refuse(QStringLiteral("Ongeldige bestandsnaam: %1").arg(build.FileNames));
    // Comes after the name check, so a refused name leaves no empty build folder behind.
    if (!makeOwnerOnlyPath(m_root, folder))
        refuse(QStringLiteral("De versie kan niet aangemaakt worden"));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier file of that name as it was.
    QSaveFile out(folder + name);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        refuse(QStringLiteral("Het bestand kan niet bewaard worden"));

    // The list is updated after the file is stored. If this part fails, the folder holds an
    // unlisted file, which file() refuses, rather than a listed file that is absent.
    ksb::rtl::IniFile ini(folder + QLatin1String("build.ini"), false);
    const QStringList entries = ini.ReadSectionValues(QStringLiteral("Files"));
    bool listed = false;
    for (const QString &e : entries)
        listed = listed || namePart(e.mid(e.indexOf(QLatin1Char('=')) + 1)) == name;
    // A repeated upload replaces the content only; the line and the internal version already in
    // build.ini stay.
    if (!listed) {
        // Entries are numbered from 1: with two present, the new one gets key "3".
        ini.WriteString(QStringLiteral("Files"), QString::number(entries.size() + 1), line);
        if (!ini.ValueExists(QStringLiteral("Build"), QStringLiteral("InterneVersie")))
            ini.WriteInteger(
                QStringLiteral("Build"), QStringLiteral("InterneVersie"), build.InterneVersie);
        ini.UpdateFile();
    }
}

void UpdateCatalogue::seedDemo(const QString &root)
{
    struct DemoFile {
        const char *line;
        const char *content;
    };
    struct DemoBuild {
        const char *app;
        int qv, av, sv, iv, cv;
        std::vector<DemoFile> files;
    };
    const DemoBuild demo[] = {
        { "KSB", 5, 0, 68, 3, 1, { { "KSB", "KSB demo build 5.0.68.1\n" } } },
        { "KSB", 5, 0, 69, 4, 0,
            { { "KSB", "KSB demo build 5.0.69.0\n" },
                { "KSBRAPPORTEN.PAR;P", "[Rapporten]\r\nVersie=69\r\n" },
                { "KSB-RELEASENOTES-5.0.69.TXT;D", "Nieuw in 5.0.69: demo.\r\n" } } },
        { "COM", 5, 2, 68, 1, 11, { { "COM", "COM demo build 5.2.68.11\n" } } },
        { "ADM", 5, 1, 12, 0, 3, { { "QV5ADMIN", "Admin demo build 5.1.12.3\n" } } },
        // The updater itself, which the dossier parameters window downloads.
        { "UPD", 5, 0, 3, 0, 1, { { "QV5UPDATES", "QV5Updates demo build 5.0.3.1\n" } } },
    };
    // Going through upload() puts the demo under the same checks as a real build.
    UpdateCatalogue catalogue(root);
    for (const DemoBuild &b : demo) {
        TQVVersion v;
        v.OSversion = QStringLiteral("Win64");
        v.App = QString::fromLatin1(b.app);
        v.QVVersie = b.qv;
        v.AppVersie = b.av;
        v.ServerVersie = b.sv;
        v.InterneVersie = b.iv;
        v.ClientVersie = b.cv;
        for (const DemoFile &f : b.files) {
            v.FileNames = QString::fromLatin1(f.line);
            catalogue.upload(v, QByteArray(f.content));
        }
    }
}

bool updaterMayRead(
    const UpdateCredentials &c, const QString &user, const QString &password, const QDate &utcToday)
{
    // The user name may differ in case, the password may not. Without a shared key no updater gets
    // in.
    if (user.compare(QLatin1String("QV5UPDATES"), Qt::CaseInsensitive) != 0
        || c.updaterKey.isEmpty())
        return false;
    for (int day = -1; day <= 1; ++day)
        if (ksb::updater::updatePassword(c.updaterKey, utcToday.addDays(day)) == password)
            return true;
    return false;
}

bool updaterMayUpload(const UpdateCredentials &c, const QString &user, const QString &password)
{
    // Both settings must be filled: a request without credentials yields two empty strings, which
    // would otherwise equal empty settings.
    return !c.uploadUser.isEmpty() && !c.uploadPassword.isEmpty() && user == c.uploadUser
        && password == c.uploadPassword;
}

} // namespace ksb::standin
