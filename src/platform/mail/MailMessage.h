#pragma once

// The messages of the bulk e-mail: one multipart/mixed message with one UTF-8 text part
// (plain or HTML) and the attached files as base64 parts, built once and then rendered
// for each recipient.
//
// No header carries a line break or other control character from the data: a display
// name or subject that is not plain printable ASCII is written as RFC 2047 encoded words,
// and an address holding a line break, a control character or angle brackets is refused.
// Each attachment gets a Content-ID equal to its file name (percent-encoded where it is
// not a plain token), so an HTML body's "cid:" + file name shows the image.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ksb::mail {

struct MailAddress {
    QString name;
    QString address;
};

struct MailContent {
    MailAddress from;     // also the Sender
    QString replyTo;      // one address
    QString subject;
    QStringList bodyLines;
    bool html = false;
    QStringList attachments; // full paths, in this order
};

// A message that cannot be built: an attachment that cannot be read, an unusable address.
class MailBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreparedMail {
public:
    // Reads and encodes the attachments. `date` and `boundary` are fixed for tests; an
    // invalid date takes now and an empty boundary a random one. Throws MailBuildError.
    explicit PreparedMail(const MailContent &content, const QDateTime &date = QDateTime(),
                          const QByteArray &boundary = QByteArray());

    // The whole message (CR LF line ends) addressed to one recipient. Throws
    // MailBuildError for an unusable address.
    QByteArray renderFor(const QString &to) const;
    QString fromAddress() const { return m_from; }

private:
    QString m_from;
    QByteArray m_headBeforeTo; // From, Sender, Reply-To
    QByteArray m_headAfterTo;  // Subject, Date, MIME headers
    QByteArray m_body;
};

// An address usable in an envelope or header: no control characters, angle brackets or
// blanks; throws MailBuildError otherwise.
QString checkedAddress(const QString &address);

// RFC 2047 "B" encoded words for a header text that is not plain printable ASCII; the
// text itself (in quotes for a phrase with specials) otherwise.
QByteArray encodedHeaderText(const QString &text, bool phrase);

} // namespace ksb::mail
