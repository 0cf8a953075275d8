/*
 * Turns the server's text into the bytes of a file and writes them as one replacement. The text's
 * own XML declaration decides the encoding, and the line ends are made uniform before encoding.
 */
#include "ServerTextFile.h"

#include "Exceptions.h"
#include "TextFile.h"
#include "Windows1252.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace ksb::declarations {

namespace {

enum class Encoding { Utf8, Latin1, Windows1252 };

Encoding declaredEncoding(const QString &text)
{
    // Matches only at the start of the text, after optional white space, with single or double
    // quotes around the name.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([^"']+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const QString name = declaration.match(text).captured(1).trimmed().toLower();
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return Encoding::Utf8;
    if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1") || name == QLatin1String("iso8859-1"))
        return Encoding::Latin1;
    // A declared name that is not recognised above ends up here too.
    return Encoding::Windows1252;
}

} // namespace

QByteArray ServerTextBytes(const QString &text)
{
    QString lines;
    for (const QString &line : ksb::rtl::splitTextLines(text))
        lines += line + QStringLiteral("\r\n");
    switch (declaredEncoding(text)) {
    case Encoding::Utf8: return lines.toUtf8();
    case Encoding::Latin1: return lines.toLatin1();
    case Encoding::Windows1252: break;
    }
    return ksb::rtl::encodeWindows1252(lines);
}

void SaveServerText(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the earlier file as it was.
    QSaveFile file(path);
    const QByteArray bytes = ServerTextBytes(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ksb::rtl::Exception(QStringLiteral("Kan bestand %1 niet schrijven : %2").arg(path, file.errorString()));
}

} // namespace ksb::declarations
