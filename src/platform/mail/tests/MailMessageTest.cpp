// The bulk e-mail's message: its exact form against a fixture (apart from boundary and
// date), and parsed back: no header takes a line break from the data, encoded names and
// subject decode to what was typed, the parts decode to the body and the files.
#include "MailMessage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace ksb::mail;

namespace {

// KSB_MAIL_FIXTURES is a string literal set by the build, joined to the "/" at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(KSB_MAIL_FIXTURES "/") + QLatin1String(name);
}

// Header fields of a message or part (unfolded, in order) and its body.
struct Parsed {
    // A list and not a map, so that a test can check the order and would see a field that occurs
    // twice.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const
    {
        // The first field of that name counts, whatever its case; a missing field reads the same
        // as an empty one.
        for (const auto &[n, v] : headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};

Parsed parse(const QByteArray &text)
{
    Parsed p;
    // The first blank line ends the headers, so the text must contain one. Serves for the whole
    // message and again for each part.
    const qsizetype end = text.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = text.left(end).split('\n');
    for (QByteArray line : lines) {
        line.chop(line.endsWith('\r') ? 1 : 0);
        // A folded line joins the value before it without its first blank, so "=?..?=" words on
        // two lines end up side by side.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !p.headers.isEmpty())
            p.headers.last().second += line.mid(1);
        else
            p.headers.append({line.left(line.indexOf(':')), line.mid(line.indexOf(':') + 1).trimmed()});
    }
    p.body = text.mid(end + 4);
    return p;
}

// RFC 2047 "B" words back to text; the rest as it stands.
QString decodeWords(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray bytes;
    qsizetype at = 0;
    // Latin-1 gives one character per byte, so the match positions in v are also valid in value.
    const QString v = QString::fromLatin1(value);
    auto it = word.globalMatch(v);
    while (it.hasNext()) {
        const auto m = it.next();
        QByteArray between = value.mid(at, m.capturedStart() - at);
        // Blanks between two encoded words are not part of the text and go; other text between
        // them stays, blanks included.
        if (!between.trimmed().isEmpty())
            bytes += between;
        // Bytes are gathered first and read as UTF-8 at the end, so a character split over two
        // words still comes out whole.
        bytes += QByteArray::fromBase64(m.captured(1).toLatin1());
        at = m.capturedEnd();
    }
    bytes += value.mid(at);
    return QString::fromUtf8(bytes);
}

// A valid HTML mail with one image, made anew for each test, which then changes what it needs. The
// image lies in a temporary directory that goes when the test object does.
class MailMessage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("logo.png")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The explicit length makes the byte count independent of what the literal holds. The
        // bytes include line breaks, which have to survive the encoding.
        f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\x07'));
        f.close();
        content.from = {QStringLiteral("José Müller"), QStringLiteral("jose@kantoor.be")};
        content.replyTo = QStringLiteral("jose@kantoor.be");
        // The line break would start a Bcc header if it reached the message as it is.
        content.subject = QStringLiteral("Nieuwjaar\r\nBcc: iedereen@voorbeeld.be");
        // The cid: name equals the attachment's file name, which ties the image to the body.
        content.bodyLines = {QStringLiteral("<p>Beste klant,</p>"), QStringLiteral("<img src=\"cid:logo.png\">")};
        content.html = true;
        content.attachments = {f.fileName()};
    }
    QTemporaryDir dir;
    MailContent content;
};

// The Date header names the instant and its zone as RFC 5322 writes them; a reader gets
// the same instant back, east and west of UTC and on a zone of half hours.
TEST_F(MailMessage, TheDateHeaderReadsBackInItsZone)
{
    const struct {
        int offsetMinutes;
        const char *text;
    } cases[] = {
        {60, "Mon, 5 Jan 2026 09:30:00 +0100"},
        {330, "Mon, 5 Jan 2026 09:30:00 +0530"},
        {-300, "Mon, 5 Jan 2026 09:30:00 -0500"},
        {-210, "Mon, 5 Jan 2026 09:30:00 -0330"},
        {0, "Mon, 5 Jan 2026 09:30:00 +0000"},
    };
    for (const auto &c : cases) {
        // QTimeZone takes seconds: 330 minutes is 19800. The clock time is 9:30 in each case, so
        // the five cases are five different instants.
        const QDateTime when(QDate(2026, 1, 5), QTime(9, 30), QTimeZone(c.offsetMinutes * 60));
        const PreparedMail mail(content, when, "BOUNDARY");
        const QByteArray date = parse(mail.renderFor(QStringLiteral("klant@voorbeeld.be"))).header("Date");
        EXPECT_EQ(date, QByteArray(c.text));
        const QDateTime back = QDateTime::fromString(QString::fromLatin1(date), Qt::RFC2822Date);
        ASSERT_TRUE(back.isValid()) << date.toStdString();
        EXPECT_EQ(back.toSecsSinceEpoch(), when.toSecsSinceEpoch()) << date.toStdString();
        // The instant alone is not enough: 09:30 +0100 and 08:30 +0000 are the same one, yet only
        // the first names the right zone.
        EXPECT_EQ(back.offsetFromUtc(), c.offsetMinutes * 60) << date.toStdString();
    }
}

TEST_F(MailMessage, MatchesTheFixtureApartFromTheDate)
{
    // The fixed boundary makes the output repeatable. The date has no zone given and so takes that
    // of the machine, which is why its line is replaced before the comparison.
    const PreparedMail mail(content, QDateTime(QDate(2026, 1, 5), QTime(9, 30)), "BOUNDARY");
    QByteArray out = mail.renderFor(QStringLiteral(" klant@voorbeeld.be "));
    // The 2 skips the line break that was searched along, which keeps "Date: " from being found in
    // the middle of a line.
    const qsizetype date = out.indexOf("\r\nDate: ") + 2;
    out.replace(date, out.indexOf("\r\n", date) - date, "Date: (date)");
    QFile expected(fixture("html-with-image.eml"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.toStdString(), expected.readAll().toStdString());
}

TEST_F(MailMessage, ParsesBackToWhatWasTyped)
{
    const QByteArray out = PreparedMail(content).renderFor(QStringLiteral("klant@voorbeeld.be"));
    const Parsed top = parse(out);
    QStringList names;
    for (const auto &[n, v] : top.headers)
        names << QString::fromLatin1(n);
    // The whole list is compared, so an extra header such as Bcc fails the test as much as a
    // missing one.
    EXPECT_EQ(names, (QStringList{"From", "Sender", "Reply-To", "To", "Subject", "Date", "MIME-Version",
                                  "Content-Type"}))
        << "the line break of the subject starts no header of its own";
    EXPECT_EQ(decodeWords(top.header("Subject")), content.subject);
    EXPECT_EQ(decodeWords(top.header("From")), QStringLiteral("José Müller <jose@kantoor.be>"));
    EXPECT_EQ(top.header("Sender"), top.header("From"));
    EXPECT_EQ(top.header("To"), "klant@voorbeeld.be");

    const QByteArray type = top.header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/mixed; boundary=\""));
    // From behind the opening quote, less the closing one, with the two dashes that precede a
    // boundary in the body.
    const QByteArray boundary = "--" + type.mid(type.indexOf('"') + 1).chopped(1);
    QList<QByteArray> pieces;
    qsizetype at = top.body.indexOf(boundary + "\r\n");
    // Each piece runs from behind its boundary line to the line break before the next boundary;
    // next + 2 steps over that break. The closing boundary has "--" where the search wants a line
    // break, so the loop ends there.
    while (at >= 0) {
        const qsizetype start = at + boundary.size() + 2;
        const qsizetype next = top.body.indexOf("\r\n" + boundary, start);
        pieces << top.body.mid(start, next - start);
        at = top.body.indexOf(boundary + "\r\n", next + 2);
    }
    // Stops the test here, since the lines below index both pieces.
    ASSERT_EQ(pieces.size(), 2);
    const Parsed text = parse(pieces[0]);
    EXPECT_EQ(text.header("Content-Type"), "text/html; charset=\"UTF-8\"");
    // fromBase64 skips the line breaks of the encoded body by default.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(text.body)), content.bodyLines.join(QStringLiteral("\r\n")));
    const Parsed image = parse(pieces[1]);
    EXPECT_EQ(image.header("Content-Type"), "image/png; name=\"logo.png\"");
    EXPECT_EQ(image.header("Content-Disposition"), "inline; filename=\"logo.png\"");
    EXPECT_EQ(image.header("Content-ID"), "<logo.png>") << "the body's cid: reference finds the image";
    QFile f(content.attachments[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromBase64(image.body), f.readAll());
    EXPECT_TRUE(out.endsWith(boundary + "--\r\n"));
}

TEST_F(MailMessage, RefusesWhatCannotBeSentSafely)
{
    // An attachment that cannot be read stops the build.
    content.attachments << dir.filePath(QStringLiteral("weg.pdf"));
    EXPECT_THROW(PreparedMail{content}, MailBuildError);
    // Makes the content valid again, so that the next refusals come from the address and not from
    // the attachment.
    content.attachments.removeLast();
    const PreparedMail mail(content);
    // A line break, a bracket closed early to add a second address, no address, and a blank inside
    // one. The recipient is checked in renderFor, the sender already in the constructor.
    for (const char *to : {"a@b.be\r\nBcc: x@y.be", "a@b.be>, <x@y.be", "", "a b@c.be"})
        EXPECT_THROW(mail.renderFor(QString::fromUtf8(to)), MailBuildError) << to;
    content.from.address = QStringLiteral("jose@kantoor.be\nBcc: x@y.be");
    EXPECT_THROW(PreparedMail{content}, MailBuildError);
}

} // namespace
