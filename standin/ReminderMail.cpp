/*
 * Fills the subject and body of payment reminders from the dossier's stored texts and sends them,
 * with the letter attached, over one SMTP connection per mailing. The raw texts are read first,
 * then a filled copy is made per reminder from the customer's address row and the reminder's
 * figures. reminderMailText does both steps for a single reminder, while mailReminders keeps the
 * raw texts for its whole loop. Settings, texts, connection and attachment folder come before the
 * first reminder and stop the mailing when they fail; after that, mail errors become report lines.
 * The certificate file is shared between threads behind a mutex.
 */
#include "ReminderMail.h"

#include "Answers.h"

#include "MailMessage.h"
#include "MiscFunctions.h"
#include "SmtpSender.h"

#include <QDate>
#include <QFile>
#include <QMutex>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace ksb::standin {

namespace {

QSqlQuery query(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "mailing the reminders");
}

// No row, a null and a blank value come back alike as an empty string, so callers test isEmpty to
// fall back or to fail.
QString firstValue(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(db, sql, values);
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString dossierRow(QSqlDatabase db, int dossierId, int nr)
{
    return firstValue(db, QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = ? AND nr = ?"), {dossierId, nr});
}

QString bookkeepingRow(QSqlDatabase db, int dossierId, int nr)
{
    return firstValue(db, QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = ? AND nr = ?"), {dossierId, nr});
}

// The separator is a point whatever the locale, since QString::number ignores it: 1234.5 gives
// 1234.50.
QString amountText(double v)
{
    return QString::number(v, 'f', 2);
}

// Serves as the subject when the dossier has set none. The default branch takes level 3 and any
// number outside 0 to 2.
QString levelName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("Eerste Rappel");
    case 1: return QStringLiteral("2de Rappel");
    case 2: return QStringLiteral("3de Rappel");
    default: return QStringLiteral("4+ Rappels");
    }
}

using Placeholders = std::vector<std::pair<const char *, QString>>;

// The document texts' placeholders with the customer's and the reminder's values.
Placeholders placeholdersOf(QSqlDatabase db, int dossierId, const QString &klnr, const ReminderFigures &f)
{
    QString naam1, naam2, voornaam, tel, fax, email;
    {
        // The left join keeps a customer without a contact 0: the names are still filled and
        // COALESCE turns the missing contact fields into empty text. Without an address row the
        // six strings stay empty, so their placeholders disappear from the letter text instead of
        // showing.
        QSqlQuery a = query(db,
                            QStringLiteral("SELECT a.naam1, a.naam2, a.voornaam, COALESCE(c.telnr, ''), "
                                           "COALESCE(c.faxnr, ''), COALESCE(c.emailadres, '') FROM dosadr a "
                                           "LEFT JOIN doscontacts c ON c.dossierid = a.dossierid AND c.kl = a.kl AND "
                                           "c.klnr = a.klnr AND c.contactid = 0 "
                                           "WHERE a.dossierid = ? AND a.kl = 'K' AND a.klnr = ?"),
                            {dossierId, klnr});
        if (a.next()) {
            naam1 = a.value(0).toString().trimmed();
            naam2 = a.value(1).toString().trimmed();
            voornaam = a.value(2).toString().trimmed();
            tel = a.value(3).toString().trimmed();
            fax = a.value(4).toString().trimmed();
            email = a.value(5).toString().trimmed();
        }
    }
    const QString naam = naam2.isEmpty() ? naam1 : naam1 + u' ' + naam2;
    // {Bedrag} leaves interest and costs out: debet 150 and credit 25.5 give 124.50, whatever
    // interest, admin and service hold. Those have placeholders of their own.
    return {
        {"{Naam}", naam},
        {"{Naam1}", naam1},
        {"{Voornaam}", voornaam},
        {"{Date}", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))},
        {"{Cust.No}", klnr},
        {"{Debet}", amountText(f.debet)},
        {"{Credit}", amountText(f.credit)},
        {"{Bedrag}", amountText(f.debet - f.credit)},
        {"{Intrest}", amountText(f.interest)},
        {"{Administratie}", amountText(f.admin)},
        {"{Service}", amountText(f.service)},
        {"{Rappels}", QString::number(f.reminders)},
        {"{Dagen}", QString::number(f.days)},
        {"{Tel}", tel},
        {"{Fax}", fax},
        {"{Email}", email},
    };
}

// Ignores case, so {naam} is filled like {Naam}. The closing brace belongs to the name, which
// keeps {Naam} from matching the start of {Naam1}. A name in braces that is not in the list stays
// as typed.
QString replacePlaceholders(const Placeholders &values, const QString &text)
{
    QString out = text;
    for (const auto &[name, value] : values)
        out.replace(QLatin1String(name), value, Qt::CaseInsensitive);
    return out;
}

// Each line becomes a paragraph, so a blank line survives as an empty one. Escaping happens here,
// after the placeholders were filled, so that an ampersand in a customer's name shows as typed.
QString htmlOf(const QString &plain)
{
    QString html = QStringLiteral("<html><body>");
    for (const QString &paragraph : plain.split(u'\n'))
        html += QStringLiteral("<p>%1</p>").arg(QString(paragraph).remove(u'\r').toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

// The dossier's mail texts as set, before their placeholders are filled: the same for
// every reminder of a mailing.
struct DossierMailTexts {
    QString subject; // bookkeeping parameter row 24; empty: the level's name
    QString body;    // the document text that row 25 names; empty when it names none
};

// Throws ReminderMailFailure when row 25 names a text that does not exist.
DossierMailTexts dossierMailTexts(QSqlDatabase db, int dossierId)
{
    DossierMailTexts texts;
    texts.subject = bookkeepingRow(db, dossierId, 24);
    const QString title = bookkeepingRow(db, dossierId, 25);
    // An empty row 25 is allowed and leaves the body empty. A title without a matching text
    // throws, so that a mistyped title does not send mails without a body.
    if (!title.isEmpty()) {
        QSqlQuery q = query(db, QStringLiteral("SELECT tekst FROM ksbteksten WHERE dossierid = ? AND titel = ?"),
                            {dossierId, title});
        if (!q.next())
            throw ReminderMailFailure(
                QStringLiteral("De documenttekst \"%1\" voor de rappelmails bestaat niet.").arg(title).toStdString());
        texts.body = q.value(0).toString();
    }
    return texts;
}

// The texts filled with the customer's and the reminder's values.
ReminderMailText filledMailText(QSqlDatabase db, int dossierId, const QString &klnr, const ReminderFigures &figures,
                                const DossierMailTexts &texts)
{
    const Placeholders values = placeholdersOf(db, dossierId, klnr, figures);
    // Chosen per reminder because the fallback depends on its level: within one mailing level 0
    // gets "Eerste Rappel" and level 1 "2de Rappel".
    const QString subject = texts.subject.isEmpty() ? levelName(figures.level) : texts.subject;
    ReminderMailText t;
    t.subject = replacePlaceholders(values, subject.simplified());
    t.plain = replacePlaceholders(values, texts.body);
    t.html = htmlOf(t.plain);
    return t;
}

// The certificates the mail senders trust, set once at start and read by the jobs' threads.
struct CaSetting {
    QMutex mutex;
    QString file;
};

CaSetting &caSetting()
{
    // Created at first use, which the language makes thread-safe, so the setting does not depend
    // on the initialisation order of other files.
    static CaSetting setting;
    return setting;
}

} // namespace

void setMailCaFile(const QString &pemFile)
{
    QMutexLocker lock(&caSetting().mutex);
    caSetting().file = pemFile;
}

QString mailCaFile()
{
    // The caller gets a copy taken under the lock. A later change reaches mailings that connect
    // after it, not one that is already connected.
    QMutexLocker lock(&caSetting().mutex);
    return caSetting().file;
}

ReminderMailText reminderMailText(QSqlDatabase db, int dossierId, const QString &klnr, const ReminderFigures &figures)
{
    return filledMailText(db, dossierId, klnr, figures, dossierMailTexts(db, dossierId));
}

// Each path that stays in the loop appends exactly one MailedReminder, skipped reminders included,
// so the result matches the input by index.
std::vector<MailedReminder> mailReminders(QSqlDatabase db, int dossierId, const QString &user,
                                          const std::vector<ReminderToMail> &reminders)
{
    const QString server = dossierRow(db, dossierId, 12);
    if (server.isEmpty())
        throw ReminderMailFailure("Er is geen mailserver ingesteld (Dossierparameters, Mailserver voor versturen E-mails).");
    QString from = dossierRow(db, dossierId, 7);
    if (from.isEmpty())
        from = firstValue(db,
                          QStringLiteral("SELECT m.address FROM user_mail m JOIN dossiers d ON d.klantid = m.klantid "
                                         "WHERE d.dossierid = ? AND m.loginname = ? COLLATE NOCASE"),
                          {dossierId, user});
    if (from.isEmpty())
        throw ReminderMailFailure("Het dossier heeft geen e-mailadres om de rappels mee te versturen.");
    // Read once for the mailing; a missing text fails it before anything is sent.
    const DossierMailTexts texts = dossierMailTexts(db, dossierId);
    // Shared by the whole loop: sender and reply address stay, while subject, body lines and
    // attachment are overwritten for each reminder.
    ksb::mail::MailContent content;
    content.from = {dossierRow(db, dossierId, 1), from};
    content.replyTo = from;

    ksb::mail::SmtpSender sender;
    // The certificate file has to be set before connect. An SmtpError from any of these calls ends
    // the mailing while nothing has been sent yet.
    try {
        sender.setHost(server);
        sender.setCaFile(mailCaFile());
        sender.connect();
    } catch (const ksb::mail::SmtpError &e) {
        throw ReminderMailFailure(
            QStringLiteral("De mailserver %1 is niet bereikbaar: %2").arg(server, QString::fromUtf8(e.what())).toStdString());
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReminderMailFailure("De bijlagen van de rappels kunnen niet worden aangemaakt.");

    std::vector<MailedReminder> out;
    for (const ReminderToMail &r : reminders) {
        MailedReminder m;
        const QString who = QStringLiteral("%1 %2").arg(r.klnr, r.name);
        if (r.address.trimmed().isEmpty()) {
            m.lines << QStringLiteral("%1: niet verzonden, de klant heeft geen e-mailadres").arg(who);
            out.push_back(m);
            continue;
        }
        // Tested before the letter is rendered, so a reminder that cannot be mailed costs no PDF.
        if (!CheckEmailAddresses(r.address.trimmed(), false)) {
            m.lines << QStringLiteral("%1: niet verzonden, ongeldig e-mailadres %2").arg(who, r.address.simplified());
            out.push_back(m);
            continue;
        }
        QStringList &lines = m.lines;
        try {
            const ReminderMailText text = filledMailText(db, dossierId, r.klnr, r.figures, texts);
            const QString path = folder.filePath(r.fileName);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(r.pdf()) < 0)
                throw ksb::mail::MailBuildError(file.errorString().toStdString());
            file.close();
            content.subject = text.subject;
            content.bodyLines = text.plain.split(u'\n');
            // Splitting at the line feed leaves a carriage return at the end of each line of a
            // text stored with CRLF.
            for (QString &line : content.bodyLines)
                line.remove(u'\r');
            content.attachments = {path};
            const ksb::mail::PreparedMail mail(content);
            // Removed before the sending starts, so what is sent below comes from the built mail,
            // and the next reminder may use the same file name.
            QFile::remove(path);
            // Each address of the customer's list gets the message.
            for (const QString &address : r.address.split(u';', Qt::SkipEmptyParts)) {
                const QString to = ksb::mail::checkedAddress(address);
                // The inner try keeps a refusal to its own address: when the first of two is
                // refused, the second is still tried, sent becomes true if it succeeds, and the
                // report has a line for both.
                try {
                    sender.send(from, to, mail.renderFor(to));
                    m.sent = true;
                    lines << QStringLiteral("%1: verzonden naar %2 (%3)").arg(who, to, sender.lastReply());
                } catch (const ksb::mail::SmtpError &e) {
                    const QString said = sender.lastReply().isEmpty() ? QString::fromUtf8(e.what()) : sender.lastReply();
                    lines << QStringLiteral("%1: niet verzonden naar %2, geweigerd door de mailserver: %3").arg(who, to, said);
                }
            }
        } catch (const ksb::mail::MailBuildError &e) {
            // An error while building the mail costs this reminder alone; the loop goes on with
            // the next one over the same connection.
            lines << QStringLiteral("%1: niet verzonden, %2").arg(who, QString::fromUtf8(e.what()));
        }
        out.push_back(m);
    }
    sender.disconnect();
    return out;
}

} // namespace ksb::standin
