#pragma once

// Reminders by mail from the server.
// - The texts: the subject is bookkeeping parameter row 24 ("oms"), the body the document
//   text (table "ksbteksten", first language) whose title row 25 names; the placeholders
//   the document texts offer ({Naam}, {Bedrag}, {Dagen}, ...) are replaced by the
//   customer's and the reminder's values. An empty row 24 takes the level's name; a title
//   in row 25 that names no text fails the mailing.
// - The sending: one message per reminder through the dossier's mail server (dossier
//   parameter row 12, "host" or "host:port"), from the dossier's name and e-mail address
//   (rows 1 and 7; the user's own mail address when the dossier has none), the letter
//   attached as PDF. A reminder without a valid address or refused by the mail server is
//   not sent and its line says why.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

namespace ksb::standin {

// A mailing that cannot start (no mail server, no sender, a missing text); its text is
// the user's.
class ReminderMailFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The amounts and counts of one reminder that its texts may name.
struct ReminderFigures {
    int level = 0; // 0 the first reminder, 3 the fourth and later
    double debet = 0, credit = 0, interest = 0, admin = 0, service = 0;
    int reminders = 0; // reminders sent before for its documents
    int days = 0;      // days overdue of its oldest document
};

struct ReminderMailText {
    QString subject;
    QString plain; // the body of a message the server sends
    QString html;  // the same body for the user's mail draft
};

// Throws ReminderMailFailure.
ReminderMailText reminderMailText(QSqlDatabase db, int dossierId, const QString &klnr, const ReminderFigures &figures);

struct ReminderToMail {
    QString klnr;
    QString name;
    QString address;                // empty: the customer has none
    QString fileName;               // of the attachment
    std::function<QByteArray()> pdf; // the letter
    ReminderFigures figures;
};

struct MailedReminder {
    bool sent = false;   // to one of its addresses at least
    QStringList lines;   // for the mailing report: what was sent, or why not
};

// One outcome per reminder, in their order. Throws ReminderMailFailure when the mailing
// cannot start (no mail server or sender, the server not reachable, a missing text).
std::vector<MailedReminder> mailReminders(QSqlDatabase db, int dossierId, const QString &user,
                                          const std::vector<ReminderToMail> &reminders);

// Certificates the mail senders trust besides the system's (the stand-in's own, for its
// loopback mail server with STARTTLS); empty: none.
void setMailCaFile(const QString &pemFile);
QString mailCaFile();

} // namespace ksb::standin
