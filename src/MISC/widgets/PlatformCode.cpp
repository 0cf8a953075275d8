#include "PlatformCode.h"
#include "DesktopPrograms.h"

#include "ClientVar.h"
#include "MiscFunctions.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>
#include <stdexcept>

namespace ksb::ui {

namespace {
ProgramLauncher &launcher()
{
    static ProgramLauncher l;
    return l;
}
DesktopProgramQuery &programQuery()
{
    static DesktopProgramQuery q;
    return q;
}
} // namespace

void setProgramLauncher(ProgramLauncher l)
{
    launcher() = std::move(l);
}

void setDesktopProgramQuery(DesktopProgramQuery query)
{
    programQuery() = std::move(query);
}

} // namespace ksb::ui

namespace {

bool insideFolder(const QString &canonicalFile, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && canonicalFile.startsWith(root + QLatin1Char('/'));
}

bool startProgram(const QString &program, const QStringList &args)
{
    if (const auto &l = ksb::ui::launcher())
        return l(program, args);
    return QProcess::startDetached(program, args);
}

// Runs the mail tool and waits for it to hand the message over. A mail program that it
// starts may keep it running: still running after a while, it is taken to have the
// message. Empty when it took the message, else why not.
QString runMailTool(const QString &program, const QStringList &args)
{
    if (const auto &l = ksb::ui::launcher())
        return l(program, args) ? QString() : QStringLiteral("xdg-email kon het bericht niet doorgeven.");
    auto *p = new QProcess(QCoreApplication::instance());
    p->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    p->start(program, args);
    if (!p->waitForStarted(5000)) {
        const QString why = p->errorString();
        p->deleteLater();
        return why;
    }
    if (!p->waitForFinished(5000))
        return QString();
    if (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0)
        return QString();
    const QString said = QString::fromLocal8Bit(p->readAll()).simplified().left(300);
    return p->exitStatus() != QProcess::NormalExit ? QStringLiteral("xdg-email is afgebroken.")
           : said.isEmpty() ? QStringLiteral("xdg-email eindigde met code %1.").arg(p->exitCode())
                            : said;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// An RFC 2047 encoded header word when the text is not plain ASCII.
QByteArray headerText(const QString &s)
{
    bool ascii = true;
    for (QChar c : s)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return s.toLatin1();
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// An unsent message as desktop mail programs open it for editing.
QByteArray draftMessage(
    const QString &to, const QString &subject, const QString &html, const QString &attachment)
{
    const QByteArray boundary = "=_ksb_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    m += "X-Unsent: 1\r\n";
    m += "To: " + headerText(to) + "\r\n";
    m += "Subject: " + headerText(subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(html.toUtf8());
    if (!attachment.isEmpty()) {
        QFile file(attachment);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                "De bijlage kan niet gelezen worden: " + attachment.toStdString());
        const QString name = QFileInfo(attachment).fileName();
        const QByteArray type = QMimeDatabase().mimeTypeForFile(attachment).name().toLatin1();
        m += "--" + boundary + "\r\n";
        m += "Content-Type: " + type + "; name=\"" + headerText(name) + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=\"" + headerText(name) + "\"\r\n\r\n";
        m += base64Lines(file.readAll());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

} // namespace

bool ShellOpenAllowed(const QString &pFile)
{
    const QUrl url(pFile, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty();
    // A mail link to an address only: no query, so it cannot add headers, a body or files.
    if (scheme == QLatin1String("mailto"))
        return url.isValid() && !url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
    static const QStringList documents { "pdf", "xml", "html", "txt", "csv", "xlsx", "docx", "png",
        "jpg" };
    const QFileInfo info(pFile);
    if (!info.isAbsolute() || !info.isFile() || info.isExecutable())
        return false;
    const QString canonical = info.canonicalFilePath();
    if (!documents.contains(QFileInfo(canonical).suffix().toLower()))
        return false;
    using namespace ClientVar;
    for (const QString &folder :
        { ProgramFolder, DataFolder, DownloadFolder, TempFolder, ParFolder })
        if (insideFolder(canonical, folder))
            return true;
    return false;
}

bool ShellOpen(const QString &pFile, const QString &)
{
    if (!ShellOpenAllowed(pFile))
        return false;
    const QUrl url(pFile, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
    return QDesktopServices::openUrl(web ? url : QUrl::fromLocalFile(pFile));
}

namespace {

// Whether the desktop names a program of its own for the MIME type (a file type, or
// "x-scheme-handler/https" for web addresses).
bool desktopHasProgramForType(const QString &mime)
{
    if (const auto &query = ksb::ui::programQuery())
        return query(mime);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The freedesktop association: the default application of the type, empty when none.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false; // no desktop associations to open anything with
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return true; // no answer in time: leave it to the desktop
    }
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

} // namespace

bool DesktopHasProgramFor(const QString &pFile)
{
    return desktopHasProgramForType(QMimeDatabase().mimeTypeForFile(pFile, QMimeDatabase::MatchExtension).name());
}

bool DesktopHasBrowser()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The session's own choice of browser, which the desktop's opener follows first.
    if (!ksb::ui::programQuery() && !qEnvironmentVariable("BROWSER").trimmed().isEmpty())
        return true;
#endif
    return desktopHasProgramForType(QStringLiteral("x-scheme-handler/https"));
}

bool RunConfiguredProgram(const QString &absolutePath, const QStringList &args)
{
    const QFileInfo info(absolutePath);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    return startProgram(info.absoluteFilePath(), args);
}

void CreateOutlookMail(const QString &pRecipient, const QString &pSubject, const QString &pHTMLBody,
    const QString &pAttachment)
{
    // A line break would let the text add headers of its own to the message.
    if (hasLineBreak(pRecipient) || hasLineBreak(pSubject))
        throw std::runtime_error("Ongeldige ontvanger of onderwerp voor de e-mail.");
    if (!pAttachment.isEmpty() && !QFileInfo(pAttachment).isFile())
        throw std::runtime_error("De bijlage bestaat niet: " + pAttachment.toStdString());

    // An apostrophe in the recipient would end the quoted address in the compose line
    // that xdg-email builds for some mail programs and let the rest add fields (an
    // attachment); such a recipient goes into the unsent message file instead.
    const QString xdgEmail = pRecipient.contains(QLatin1Char('\''))
        ? QString()
        : QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    QString refused;
    if (!xdgEmail.isEmpty()) {
        QTextDocument doc;
        doc.setHtml(pHTMLBody);
        QStringList args { QStringLiteral("--utf8"), QStringLiteral("--subject"), pSubject,
            QStringLiteral("--body"), doc.toPlainText() };
        if (!pAttachment.isEmpty())
            args << QStringLiteral("--attach") << QFileInfo(pAttachment).absoluteFilePath();
        // The recipient goes after "--to", so it is only ever an address: a bare
        // argument "mailto:...?attach=..." would be taken as a whole mail link with
        // fields (attachments) of its own.
        if (!pRecipient.isEmpty() && !pRecipient.startsWith(QLatin1Char('-')))
            args << QStringLiteral("--to") << pRecipient;
        refused = runMailTool(xdgEmail, args);
        if (refused.isEmpty())
            return;
    }
    // Without a mail tool, or when it could not hand the message over: the unsent message
    // with its attachment, opened by the program the desktop has for it.
    const QString folder
        = ClientVar::TempFolder.isEmpty() ? QDir::tempPath() : ClientVar::TempFolder;
    const QString path = JoinPath(QString(), folder,
        QStringLiteral("mail_")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz"))
            + QStringLiteral(".eml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(draftMessage(pRecipient, pSubject, pHTMLBody, pAttachment)) < 0)
        throw std::runtime_error("Het concept kon niet geschreven worden: " + path.toStdString());
    file.close();
    const QString why = !refused.isEmpty() ? refused + QLatin1Char(' ') : QString();
    if (!DesktopHasProgramFor(path))
        throw std::runtime_error((why + QStringLiteral("Er is geen e-mailprogramma om het bericht te openen; het "
                                                        "staat in %1").arg(path)).toStdString());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw std::runtime_error((why + QStringLiteral("Het e-mailprogramma kon niet gestart worden; het bericht "
                                                        "staat in %1").arg(path)).toStdString());
}

bool TaskbarFromGeometry(const QRect &screen, const QRect &available, QRect &pRect)
{
    if (screen == available || !screen.contains(available))
        return false;
    if (available.top() > screen.top())
        pRect = QRect(screen.left(), screen.top(), screen.width(), available.top() - screen.top());
    else if (available.bottom() < screen.bottom())
        pRect = QRect(screen.left(), available.bottom() + 1, screen.width(),
            screen.bottom() - available.bottom());
    else if (available.left() > screen.left())
        pRect
            = QRect(screen.left(), screen.top(), available.left() - screen.left(), screen.height());
    else
        pRect = QRect(available.right() + 1, screen.top(), screen.right() - available.right(),
            screen.height());
    return true;
}

bool GetTaskbarRect(QRect &pRect)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && TaskbarFromGeometry(screen->geometry(), screen->availableGeometry(), pRect);
}

void GetPrinterFonts(QStringList &pList)
{
    pList += QFontDatabase::families();
}

bool CapsLockOnIn(const QString &ledsFolder)
{
    const QDir dir(ledsFolder);
    for (const QString &led :
        dir.entryList({ QStringLiteral("*::capslock") }, QDir::Dirs | QDir::System)) {
        QFile brightness(dir.filePath(led + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

bool CapsLockOn()
{
    return CapsLockOnIn(QStringLiteral("/sys/class/leds"));
}

bool CopyToClipboard(const QString &pText)
{
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (!clipboard)
        return false;
    clipboard->setText(pText);
    return true;
}

QString DefaultFontFamilyName()
{
    return QStringLiteral("Seguo UI");
}

int DefaultFontSize()
{
    return 12;
}

void InstallDefaultFont()
{
    QFont font;
    // The family is seldom installed; the desktop's sans-serif stands in for it.
    font.setFamilies({ DefaultFontFamilyName(), QStringLiteral("Sans Serif") });
    font.setPixelSize(DefaultFontSize());
    QApplication::setFont(font);
}
