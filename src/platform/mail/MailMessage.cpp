/*
 * Builds a bulk message once and stamps it out per recipient. The PreparedMail constructor reads
 * the attachments and makes the headers and the encoded body; renderFor only puts a To line
 * between the two stored header halves. Addresses pass through checkedAddress, which refuses, and
 * names and the subject through encodedHeaderText, which encodes, so that data cannot break a
 * header line. Problems with an address or an attachment are thrown as MailBuildError.
 */
#include "MailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimeZone>

#include <cstdlib>

namespace ksb::mail {

namespace {

// True for an empty text. A line break, a tab or an é makes it false, which sends the text to the
// encoded form.
bool isPlainPrintable(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 split into lines of 76 characters.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Room for the text plus one line end per line. For example, 100 bytes give 136 characters,
    // split into 76 and 60, and 136 + 2 + 2 = 140 bytes are reserved.
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// A file name as a Content-ID and as the "cid:" reference to it: letters, digits and
// ".-_" stay, every other byte of its UTF-8 form is percent-encoded.
QByteArray contentIdOf(const QString &fileName)
{
    // "Büro 1.png" becomes "B%C3%BCro%201.png". Angle brackets and line breaks are encoded as
    // well, so the result can stand between < and >.
    return fileName.toUtf8().toPercentEncoding("._-");
}

// The date as RFC 5322 writes it, in the date's own offset from UTC ("+0100", "-0500").
QByteArray rfc2822Date(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QLocale c = QLocale::c();
    // The sign is set apart from the digits, because an offset of -30 minutes has zero hours and
    // would lose it; this gives "-0030".
    QByteArray zone(1, offset < 0 ? '-' : '+');
    zone += QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0');
    zone += QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0');
    // The C locale keeps the day and month names English whatever the user's language.
    return c.toString(when, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")).toLatin1() + zone;
}

} // namespace

QString checkedAddress(const QString &address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        throw MailBuildError("Leeg e-mailadres.");
    // The lower bound refuses blanks and control characters inside the address; those at its ends
    // were trimmed above. A comma is refused because it separates addresses in a header. The error
    // text is simplified, so a line break does not get into it.
    for (const QChar ch : a)
        if (ch.unicode() < 0x21 || ch.unicode() == 0x7f || ch == u'<' || ch == u'>' || ch == u'"' || ch == u',')
            throw MailBuildError(QStringLiteral("Ongeldig e-mailadres: %1").arg(a.simplified()).toStdString());
    return a;
}

QByteArray encodedHeaderText(const QString &text, bool phrase)
{
    if (isPlainPrintable(text)) {
        if (!phrase)
            return text.toLatin1();
        static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
        bool needsQuotes = false;
        for (const QChar ch : text)
            needsQuotes = needsQuotes || specials.contains(ch);
        if (!needsQuotes)
            return text.toLatin1();
        QByteArray quoted = text.toLatin1();
        // Backslashes are doubled first; the other way round, the backslash just put before a
        // quote would be doubled too.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + '"';
    }
    // Encoded words of at most 75 characters, never splitting a character: at most 45
    // bytes of UTF-8 per word.
    QByteArray out;
    QByteArray chunk;
    // 45 bytes become 60 base64 characters, and with the 12 around them a word has 72. Words are
    // folded onto new lines; a reader drops the white space between adjacent encoded words.
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, since its halves cannot be converted to
        // UTF-8 separately.
        QString one(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        // Checked before adding: with 44 bytes waiting, a two-byte é starts a new word instead of
        // being split.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

PreparedMail::PreparedMail(const MailContent &content, const QDateTime &date, const QByteArray &boundaryIn)
{
    m_from = checkedAddress(content.from.address);
    const QString replyTo = checkedAddress(content.replyTo);
    QByteArray boundary = boundaryIn;
    if (boundary.isEmpty()) {
        const quint64 r1 = QRandomGenerator::global()->generate64();
        const quint64 r2 = QRandomGenerator::global()->generate64();
        // The underscore does not occur in base64, so this boundary cannot turn up inside the
        // encoded parts.
        boundary = "=_ksb_" + QByteArray::number(r1, 36) + QByteArray::number(r2, 36);
    }
    const QByteArray from = content.from.name.isEmpty()
                                ? "<" + m_from.toUtf8() + ">"
                                : encodedHeaderText(content.from.name, true) + " <" + m_from.toUtf8() + ">";
    m_headBeforeTo = "From: " + from + "\r\nSender: " + from + "\r\nReply-To: " + replyTo.toUtf8() + "\r\n";
    m_headAfterTo = "Subject: " + encodedHeaderText(content.subject, false) + "\r\nDate: "
                    + rfc2822Date(date.isValid() ? date : QDateTime::currentDateTime())
                    + "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";

    QByteArray body = "This is a multi-part message in MIME format.\r\n\r\n";
    body += "--" + boundary + "\r\nContent-Type: " + (content.html ? "text/html" : "text/plain")
            + "; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    body += base64Lines(content.bodyLines.join(QStringLiteral("\r\n")).toUtf8());
    QMimeDatabase mimes;
    for (const QString &path : content.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw MailBuildError(
                QStringLiteral("Bijlage %1 kan niet gelezen worden: %2").arg(path, file.errorString()).toStdString());
        const QByteArray data = file.readAll();
        // readAll returns what it got even when reading fails halfway, so without this check a
        // cut-off attachment would be sent.
        if (file.error() != QFileDevice::NoError)
            throw MailBuildError(
                QStringLiteral("Bijlage %1 kan niet gelezen worden: %2").arg(path, file.errorString()).toStdString());
        const QString name = QFileInfo(path).fileName();
        // The type follows from the file's extension alone; its contents are not examined.
        const QByteArray type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
        // A name that is not plain, or that holds a quote or backslash, is written as encoded
        // words. Their folds are replaced by blanks to keep the name on one line.
        const QByteArray quotedName = isPlainPrintable(name) && !name.contains(u'"') && !name.contains(u'\\')
                                          ? '"' + name.toLatin1() + '"'
                                          : '"' + encodedHeaderText(name, false).replace("\r\n ", " ") + '"';
        body += "\r\n--" + boundary + "\r\nContent-Type: " + type + "; name=" + quotedName
                + "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: inline; filename=" + quotedName
                + "\r\nContent-ID: <" + contentIdOf(name) + ">\r\n\r\n" + base64Lines(data);
    }
    body += "\r\n--" + boundary + "--\r\n";
    m_body = body;
}

QByteArray PreparedMail::renderFor(const QString &to) const
{
    // The line end after the second header half makes the empty line that separates headers from
    // body.
    return m_headBeforeTo + "To: " + checkedAddress(to).toUtf8() + "\r\n" + m_headAfterTo + "\r\n" + m_body;
}

} // namespace ksb::mail
