// Reminders through the proxies: the demo's reminders and the list's filters, one
// reminder's documents, the run's options and costs, the letters rendered from their
// templates and the changes, each write refused to a viewer; the costs per kind as a table.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "PdfText.h"
#include "ReminderCosts.h"
#include "ReportWriter.h"
#include "SmtpStandin.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "DocModel.h"
#include "DocRows.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>

#include <array>
#include <tuple>
#include <utility>
#include <cmath>
#include <vector>

namespace {

// Fixture for the tests that act through the proxy and then look in the database behind it. The
// helpers build on each other: list gives reminders as short strings that tests cut apart for a
// customer number, one reads or changes the database directly, and runJob with lastResult carries
// a job from submission to its stored answer.
class Reminders : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }

    // "klnr:level:status" of each reminder the list gives, in its order.
    QStringList list(const QString &sel, int status, int sort, int level)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_Rappels_Select(sel, status, sort, level, r);
        // A failed call is recorded here and yields an empty list, so a test that expects an empty
        // list still fails when the call itself went wrong.
        EXPECT_TRUE(r && r->IsSuccess) << (r ? (r->ExtMss + u'|' + r->IntMss).toStdString() : std::string());
        QStringList out;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (!t)
            return out;
        for (t->First(); !t->Eof(); t->Next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(t->FieldByName(QStringLiteral("KLNR")).AsString())
                       .arg(t->FieldByName(QStringLiteral("RappelNr")).AsInteger())
                       .arg(t->FieldByName(QStringLiteral("Status")).AsInteger());
        return out;
    }
    QVariant one(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Submits a job and runs it; the finished job's status.
    int runJob(TRPars &job, int rnr)
    {
        // These fields are overwritten on every call, so a test can change one option of a job and
        // submit the same object again.
        job.RNr = rnr;
        job.MSoort = 1;
        job.RModule = QStringLiteral("KSB");
        auto r = proxy().S_BS_Add(&job);
        // -1 means refused at submission, so nothing was queued and nothing ran. Any other value
        // is the status from the job table. The tests expect 3 even for a job whose result reports
        // failure, so success has to be read from lastResult.
        if (!r || !r->IsSuccess)
            return -1;
        ksb::standin::runPendingJobs(server->storage().db());
        // The highest agsmid is the job just submitted, because each job is run before the next
        // one is added.
        return one(QStringLiteral("SELECT status FROM agsm ORDER BY agsmid DESC LIMIT 1")).toInt();
    }
    // Parses the answer stored with the newest job. Call it only after a runJob that was accepted:
    // after a refusal the newest row still belongs to an earlier job.
    std::unique_ptr<TResult> lastResult()
    {
        return ksb::datasnap::fromJson<TResult>(
            one(QStringLiteral("SELECT resultaat FROM agsm ORDER BY agsmid DESC LIMIT 1")).toString().toUtf8());
    }
    // Changes the level in the users table directly; the calls that follow are then judged by
    // level 1. A test that wants to write again has to set the level back itself.
    void becomeViewer() { one(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'")); }
    // The customer and number of the first unprocessed reminder of a level.
    std::pair<QString, int> unprocessed(int level)
    {
        // The part before the first colon is the customer number: "123:2:0" gives "123". With no
        // reminder at this level, value(0) is an empty string and so is the number.
        const QString klnr = list(QStringLiteral("%"), 0, 0, level).value(0).section(u':', 0, 0);
        // Looks up by customer and status alone, without the level, and so relies on a customer
        // having one unprocessed reminder at a time.
        return {klnr, one(QStringLiteral("SELECT rapnr FROM ksbrappels WHERE klnr = ? AND status = 0"), {klnr}).toInt()};
    }
};

TEST_F(Reminders, TheDemoHasThreeCustomersAtLevelsZeroToTwoAndTheFiltersSelect)
{
    // The arguments are a customer pattern, a status filter, a sort and a level. Status 0 selects
    // the unprocessed reminders, 1 the printed ones and 2 both; level -1 selects every level.
    const QStringList open = list(QStringLiteral("%"), 0, 0, -1);
    ASSERT_GE(open.size(), 3);
    // Each entry ends in level and status, so ":2:0", ":1:0" and ":0:0" say that the highest level
    // comes first and that all three are unprocessed.
    EXPECT_TRUE(open[0].endsWith(QStringLiteral(":2:0"))) << open.join(u' ').toStdString();
    EXPECT_TRUE(open[1].endsWith(QStringLiteral(":1:0")));
    EXPECT_TRUE(open[2].endsWith(QStringLiteral(":0:0")));
    EXPECT_EQ(list(QStringLiteral("%"), 1, 0, -1).size(), 3) << "the printed ones before them";
    // The filters 0 and 1 together make up filter 2: the unprocessed ones plus the three printed
    // ones.
    EXPECT_EQ(list(QStringLiteral("%"), 2, 0, -1).size(), open.size() + 3);
    EXPECT_EQ(list(QStringLiteral("%"), 0, 0, 2), QStringList{open[0]});
    EXPECT_TRUE(list(QStringLiteral("%"), 2, 0, 3).isEmpty()) << "no reminder of level 4+";
    // The first entry is the customer at level 2, who holds the two earlier reminders of levels 0
    // and 1 and the open one, which makes three.
    const QString first = open[0].section(u':', 0, 0);
    EXPECT_EQ(list(first, 2, 0, -1).size(), 3) << "a number is its own pattern";

    // The documents of a reminder make its count and, with the costs, its total.
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_Rappels_Select(first, 0, 0, -1, r);
    auto *row = sets->GetDataSet(QStringLiteral("QRY"));
    row->First();
    // The number identifies a reminder only together with its customer, so the two are always
    // passed as a pair.
    const int rapnr = row->FieldByName(QStringLiteral("RAPNR")).AsInteger();
    auto docs = proxy().B_Rappels_Openen(first, rapnr, 0, r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *d = docs->GetDataSet(QStringLiteral("QRY"));
    EXPECT_EQ(d->RecordCount(), row->FieldByName(QStringLiteral("aantal")).AsInteger());
    double total = 0;
    // Larger than any number of days, so the first row passes the comparison.
    int previous = 1 << 30;
    for (d->First(); !d->Eof(); d->Next()) {
        // What a document adds to the total: debit less credit, plus interest, administrative
        // costs and damages.
        total += d->FieldByName(QStringLiteral("dbbasis")).AsFloat() - d->FieldByName(QStringLiteral("crbasis")).AsFloat()
                 + d->FieldByName(QStringLiteral("intr")).AsFloat() + d->FieldByName(QStringLiteral("ak")).AsFloat()
                 + d->FieldByName(QStringLiteral("sv")).AsFloat();
        EXPECT_LE(d->FieldByName(QStringLiteral("aDagenVV")).AsInteger(), previous) << "most days overdue first";
        previous = d->FieldByName(QStringLiteral("aDagenVV")).AsInteger();
        EXPECT_EQ(d->FieldByName(QStringLiteral("aRappels")).AsInteger(), 2) << "two reminders before this one";
    }
    // Half a cent of room for the rounding of summed doubles.
    EXPECT_NEAR(total, row->FieldByName(QStringLiteral("Totaal")).AsFloat(), 0.005);

    // A document's reminders: every reminder that holds it.
    d->First();
    // A document is identified by these four fields together. Status 2 and level -1 leave the
    // reminders otherwise unfiltered, so the two earlier ones count along with this one: three.
    auto byDoc = proxy().B_Rappels_SelectDOC(d->FieldByName(QStringLiteral("bjnr")).AsInteger(),
                                             d->FieldByName(QStringLiteral("soortdoc")).AsString(),
                                             d->FieldByName(QStringLiteral("dagb")).AsString(),
                                             d->FieldByName(QStringLiteral("volgnr")).AsInteger(), 2, 0, -1, r);
    EXPECT_EQ(byDoc->GetDataSet(QStringLiteral("QRY"))->RecordCount(), 3);
}

TEST_F(Reminders, TheRunFollowsItsOptionsAndReplacesAnUnprocessedReminder)
{
    // The customer at level 0, whose unprocessed reminder the runs below have to keep, replace or
    // remove.
    const QString klnr = list(QStringLiteral("%"), 0, 0, 0).value(0).section(u':', 0, 0);
    ASSERT_FALSE(klnr.isEmpty());
    // Counted with filter 2, over processed and unprocessed reminders, so that a reminder added
    // instead of replaced would raise it.
    const int before = list(klnr, 2, 0, -1).size();
    // makeRecord also supplies the nested ADRSel, which is filled in below without being created
    // first.
    auto run = ksb::datasnap::makeRecord<TRappelPar>();
    run->ADRSel->Kl = QStringLiteral("K");
    run->ADRSel->Selop = 2;
    // Limits the run to the one customer, so that xGood can only be 0 or 1.
    run->ADRSel->Sel = klnr;
    run->ADRSel->Soort = -1;
    run->Datum = ksb::rtl::dateToDateTime(QDate::currentDate());
    run->AlleenVervallen = true;
    run->AlleenNegatief = true;
    // More than 270 years overdue, which no document reaches.
    run->DagenVv = 100000;
    // A run that makes no reminder still finishes with status 3; only xGood tells that nothing was
    // made.
    ASSERT_EQ(runJob(*run, 9300), 3);
    EXPECT_EQ(lastResult()->xGood, 0) << "nothing overdue that long";
    EXPECT_EQ(list(klnr, 2, 0, -1).size(), before) << "the unprocessed reminder stays when nothing replaces it";

    // The same record goes again with only the day limit lowered, so the different outcome comes
    // from that option alone.
    run->DagenVv = 0;
    ASSERT_EQ(runJob(*run, 9300), 3);
    EXPECT_EQ(lastResult()->xGood, 1);
    EXPECT_EQ(list(klnr, 2, 0, -1).size(), before) << "replaced, not added";
    // In a TDateTime the whole part is the day and the fraction the time, so floor leaves the day
    // of the run.
    EXPECT_EQ(one(QStringLiteral("SELECT MAX(betalingentot) FROM ksbrappels WHERE klnr = ?"), {klnr}).toDouble(),
              std::floor(run->Datum));

    // A customer who accepts no reminders gets none.
    one(QStringLiteral("UPDATE dosadrksb SET rappels = 'N' WHERE kl = 'K' AND klnr = ?"), {klnr});
    // The first run also made no reminder, yet left the unprocessed one in place. With this option
    // the old one goes although nothing takes its place.
    run->RappelsVerwijderen = true;
    ASSERT_EQ(runJob(*run, 9300), 3);
    EXPECT_EQ(lastResult()->xGood, 0);
    EXPECT_EQ(list(klnr, 0, 0, -1).size(), 0) << "with RappelsVerwijderen the unprocessed one went";
}

TEST_F(Reminders, TheLetterJobAnswersMailAndPdfAndStampsIt)
{
    const QString klnr = list(QStringLiteral("%"), 0, 0, 1).value(0).section(u':', 0, 0);
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_Rappels_Select(klnr, 0, 0, 1, r);
    auto *row = sets->GetDataSet(QStringLiteral("QRY"));
    row->First();
    const int rapnr = row->FieldByName(QStringLiteral("RAPNR")).AsInteger();
    const QString name = row->FieldByName(QStringLiteral("NAAM1")).AsString().trimmed();
    // Brought to two decimals here and turned back into a number below, so that the amount looked
    // for in the letter is the total in whole cents.
    const QString total = QString::number(row->FieldByName(QStringLiteral("Totaal")).AsFloat(), 'f', 2);

    // The last argument is the stamp to leave: 2 marks the reminder as mailed, while the tests
    // that pass 0 find it unprocessed afterwards and can render it again.
    auto mail = TRappelPrintEmail::Create(klnr, rapnr, 2);
    ASSERT_EQ(runJob(*mail, 9320), 3);
    const auto result = lastResult();
    ASSERT_TRUE(result && result->IsSuccess);
    // The subject of bookkeeping row 24, the body the document text that row 25 names.
    EXPECT_EQ(result->Par1, QStringLiteral("Herinnering openstaande facturen"));
    EXPECT_TRUE(result->Par2.startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(result->Par2.contains(QStringLiteral("Gelieve te betalen binnen 30 dagen."))) << result->Par2.toStdString();
    // The letter itself comes back in the result as base64 text, and is decoded before it is read
    // as a PDF.
    const QByteArray pdf = QByteArray::fromBase64(result->Par3.toLatin1());
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const QString letter = pdfPageTexts(pdf).join(u'\n');
    EXPECT_TRUE(letter.contains(name)) << letter.toStdString();
    EXPECT_TRUE(letter.contains(ksb::standin::reportAmount(total.toDouble()))) << "the amount to pay";
    // Read with filter 2, since a stamped reminder no longer counts as unprocessed. The entry
    // stands for level 1 and status 2.
    EXPECT_EQ(list(klnr, 2, 0, 1).value(0), QStringLiteral("%1:1:2").arg(klnr)) << "stamped mailed";
    EXPECT_GT(one(QStringLiteral("SELECT mailedts FROM ksbrappels WHERE klnr = ? AND rapnr = ?"), {klnr, rapnr}).toDouble(), 0);

    // A reminder that does not exist is refused when the job is submitted.
    auto none = TRappelPrintEmail::Create(klnr, 999, 0);
    // No job is queued in this case, which is why the answer is -1 and not a finished job with a
    // failure in its result.
    EXPECT_EQ(runJob(*none, 9320), -1);

    // Flags and level by job 9340; all letters to print by 9341, into the archive.
    auto adjust = TRappelAanpassenPars::Create(rapnr, 3, klnr, true, false);
    ASSERT_EQ(runJob(*adjust, 9340), 3);
    // The level moves to 3 while status 2 stays: changing a reminder does not take away its mailed
    // stamp.
    EXPECT_EQ(list(klnr, 2, 0, 3).value(0), QStringLiteral("%1:3:2").arg(klnr));
    auto all = TRappelsAfdrukkenPars::Create(true, false, 0);
    // Counted before the job, which stamps what it prints. The status is a set of bits, 1 for
    // printed and 2 for mailed, so a reminder that was only mailed still counts here: 2 & 1 is 0.
    const int toPrint = one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE doprint = 1 AND (status & 1) = 0")).toInt();
    ASSERT_EQ(runJob(*all, 9341), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM rapporten WHERE rnr = 9341")).toInt(), 1);
    const QStringList pages = pdfPageTexts(one(QStringLiteral("SELECT content FROM rapporten WHERE rnr = 9341")).toByteArray());
    // At least as many pages as letters, because a letter may need more than one.
    EXPECT_GE(pages.size(), toPrint) << "each letter from a new page";
    // filter keeps the pages that hold the salutation. Each letter has it once, so this counts the
    // letters however many pages they take.
    EXPECT_EQ(pages.filter(QStringLiteral("Geachte")).size(), toPrint);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE doprint = 1 AND (status & 1) = 0")).toInt(), 0);
}

// The text part and the attachment of a message the loopback mail server took.
struct ReceivedMail {
    // The subject is the header's text as it stands; text and attachment are already decoded from
    // base64, and attachmentType is the bare type without its parameters.
    QByteArray subject, text, attachmentType, attachment;
};

// Takes a multipart message apart at its boundary and sorts the parts by their content type. It
// handles just what these tests receive: one level of parts, a subject on a single line and base64
// bodies.
ReceivedMail readMail(const QByteArray &data)
{
    ReceivedMail m;
    // The first blank line ends the headers. The subject is looked for only before it, so a
    // similar line in the body cannot be taken for it.
    const qsizetype head = data.indexOf("\r\n\r\n");
    // Splitting on the line feed leaves a carriage return at the end of each line, which trimmed
    // removes. The 9 skipped below is the length of "Subject: ".
    for (const QByteArray &line : data.left(head).split('\n'))
        if (line.startsWith("Subject: "))
            m.subject = line.mid(9).trimmed();
    // The 10 is the length of the text searched for, which puts b on the first character of the
    // boundary; it runs up to the closing quote.
    const qsizetype b = data.indexOf("boundary=\"") + 10;
    // In the body each separator is the boundary with two dashes before it.
    const QByteArray boundary = "--" + data.mid(b, data.indexOf('"', b) - b);
    QList<QByteArray> parts;
    // Starts after the headers, where the boundary is only declared. Each part runs from the end
    // of one separator to the start of the next; after the last separator the rest is taken, and
    // at becomes negative, which ends the loop.
    for (qsizetype at = data.indexOf(boundary, head); at >= 0;) {
        const qsizetype next = data.indexOf(boundary, at + boundary.size());
        parts << data.mid(at + boundary.size(), next < 0 ? -1 : next - at - boundary.size());
        at = next;
    }
    for (const QByteArray &part : parts) {
        // What follows the closing separator is just its two dashes and a line end. It has no
        // blank line, so it is skipped here as not being a part.
        const qsizetype end = part.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        const QByteArray headers = part.left(end);
        // Skips the 4 characters of the blank line. Line breaks inside the encoded text do no
        // harm, as fromBase64 passes over characters outside its alphabet.
        const QByteArray body = QByteArray::fromBase64(part.mid(end + 4).trimmed());
        // Tested first, because the other branch accepts any content type and would take the text
        // for the attachment.
        if (headers.contains("Content-Type: text/plain"))
            m.text = body;
        else if (headers.contains("Content-Type: ")) {
            // The 14 is the length of "Content-Type: ". The type ends at the semicolon, so
            // "application/pdf; name=x" gives "application/pdf".
            const qsizetype t = headers.indexOf("Content-Type: ") + 14;
            m.attachmentType = headers.mid(t, headers.indexOf(';', t) - t);
            m.attachment = body;
        }
    }
    return m;
}

TEST_F(Reminders, MailingAllSendsEachMarkedReminderThroughTheDossiersMailServer)
{
    ksb::standin::SmtpStandin smtp;
    // Started before its port is asked for, as the address written to the dossier below contains
    // that port.
    smtp.start();
    // Row 12 of the dossier's parameters is where the job finds the mail server, as host and port.
    one(QStringLiteral("UPDATE dospm1 SET oms = ? WHERE dossierid = 1 AND nr = 12"),
        {QStringLiteral("127.0.0.1:%1").arg(smtp.port())});
    // Replaces the body text by one with three placeholders, one of them with a dot in its name,
    // so that the filling in can be checked on known words.
    one(QStringLiteral("UPDATE ksbteksten SET tekst = ? WHERE dossierid = 1 AND titel = 'Betaling'"),
        {QStringLiteral("Geachte {Naam},\nGelieve {Bedrag} te betalen ({Cust.No}).")});
    const QStringList open = list(QStringLiteral("%"), 0, 0, -1);
    ASSERT_GE(open.size(), 3);
    // Three customers for three outcomes: one whose mail is accepted, one whose address the server
    // refuses and one without an address.
    const QString sent = open[0].section(u':', 0, 0), refused = open[1].section(u':', 0, 0),
                  bare = open[2].section(u':', 0, 0);
    // The customer's first contact with an address, by contactid; an empty string when there is
    // none.
    const auto addressOf = [this](const QString &klnr) {
        return one(QStringLiteral("SELECT emailadres FROM doscontacts WHERE dossierid = 1 AND kl = 'K' AND klnr = ? "
                                  "AND emailadres <> '' ORDER BY contactid LIMIT 1"),
                   {klnr})
            .toString();
    };
    // Read before the contact is changed below, so it keeps the single original address for the
    // update's condition and for the later comparisons.
    const QString address = addressOf(sent);
    ASSERT_FALSE(address.isEmpty());
    ASSERT_FALSE(addressOf(refused).isEmpty());
    smtp.refuseRecipient(addressOf(refused));
    // A list of two addresses: each gets the message.
    one(QStringLiteral("UPDATE doscontacts SET emailadres = emailadres || ';tweede@example.invalid' WHERE dossierid = 1 "
                       "AND kl = 'K' AND klnr = ? AND emailadres = ?"),
        {sent, address});
    // Clears every contact of this customer, so that no other one can supply an address.
    one(QStringLiteral("UPDATE doscontacts SET emailadres = '' WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"), {bare});
    // Sets the mark for the unprocessed reminders of these three and clears it everywhere else, so
    // the demo's other reminders cannot change the counts.
    one(QStringLiteral("UPDATE ksbrappels SET domail = CASE WHEN status = 0 AND klnr IN (?, ?, ?) THEN 1 ELSE 0 END"),
        {sent, refused, bare});

    // Mailing without printing, the reverse of the flags the letter test passes to the same job.
    auto all = TRappelsAfdrukkenPars::Create(false, true, 0);
    ASSERT_EQ(runJob(*all, 9341), 3);
    auto result = lastResult();
    ASSERT_TRUE(result && result->IsSuccess) << result->ExtMss.toStdString() << result->IntMss.toStdString();
    // Counts reminders and not messages: the one accepted reminder goes out as two messages, one
    // for each address.
    EXPECT_EQ(result->xGood, 1);

    // One message per address of the one customer the server took; subject and body from
    // the parameters.
    const auto messages = smtp.messages();
    // An ASSERT, because the messages are indexed right after it.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].to, QStringList{address});
    EXPECT_EQ(messages[1].to, QStringList{"tweede@example.invalid"});
    EXPECT_EQ(messages[0].from, QStringLiteral("info@demo.be"));
    const ReceivedMail mail = readMail(messages[0].data);
    EXPECT_EQ(mail.subject, QByteArray("Herinnering openstaande facturen"));
    const QString name = one(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"),
                             {sent}).toString().trimmed();
    const QString text = QString::fromUtf8(mail.text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Geachte %1,").arg(name))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(%1)").arg(sent))) << text.toStdString();
    // No brace left in the text means that every placeholder was replaced, including the one with
    // the dot.
    EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
    EXPECT_EQ(mail.attachmentType, QByteArray("application/pdf"));
    EXPECT_TRUE(mail.attachment.startsWith("%PDF")) << "the reminder's letter";

    // Only what was sent is stamped mailed.
    const auto status = [this](const QString &klnr) {
        return one(QStringLiteral("SELECT status FROM ksbrappels WHERE klnr = ? AND domail = 1"), {klnr}).toInt();
    };
    // 2 is the mailed bit alone: this job did not print the letter.
    EXPECT_EQ(status(sent), 2);
    EXPECT_EQ(status(refused), 0);
    EXPECT_EQ(status(bare), 0);

    // The mailing report names per customer what went and why the others did not.
    const QString lines = pdfPageTexts(one(QStringLiteral("SELECT content FROM rapporten WHERE rnr = 9341 ORDER BY "
                                                          "volgnr DESC LIMIT 1")).toByteArray()).join(u'\n');
    for (const QString &klnr : {sent, refused, bare})
        EXPECT_TRUE(lines.contains(klnr)) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(": verzonden naar %1").arg(address))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("niet verzonden, de klant heeft geen e-mailadres"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("geweigerd door de mailserver"))) << lines.toStdString();

    // None marked: the job fails with that reason.
    one(QStringLiteral("UPDATE ksbrappels SET domail = 0"));
    // Status 3 says that the job ran to its end; the failure and its reason are in the result.
    ASSERT_EQ(runJob(*all, 9341), 3);
    result = lastResult();
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->ExtMss, QStringLiteral("Er zijn geen rappels om te mailen."));

    // A mail server that cannot be reached: nothing stamped, the reason said.
    one(QStringLiteral("UPDATE ksbrappels SET domail = 1 WHERE klnr = ? AND status = 0"), {refused});
    // The dossier still points to the port that is now closed, so connecting fails.
    smtp.stop();
    ASSERT_EQ(runJob(*all, 9341), 3);
    result = lastResult();
    EXPECT_FALSE(result->IsSuccess);
    // Only the start is compared, since the port in the message is not fixed.
    EXPECT_TRUE(result->ExtMss.startsWith(QStringLiteral("De mailserver 127.0.0.1:"))) << result->ExtMss.toStdString();
    EXPECT_EQ(status(refused), 0);
}

TEST_F(Reminders, ChangesResetAndRemovalAndAViewerIsRefused)
{
    const QString klnr = list(QStringLiteral("%"), 0, 0, 0).value(0).section(u':', 0, 0);
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_Rappels_Select(klnr, 0, 0, 0, r);
    auto *row = sets->GetDataSet(QStringLiteral("QRY"));
    row->First();
    const int rapnr = row->FieldByName(QStringLiteral("RAPNR")).AsInteger();

    EXPECT_TRUE(proxy().B_Rappels_SetRapMethod(klnr, rapnr, 0, 1, 2)->IsSuccess);
    // The three columns pasted together show in one comparison that each argument landed in its
    // own: print 0, mail 1, level 2.
    EXPECT_EQ(one(QStringLiteral("SELECT doprint || domail || niveau FROM ksbrappels WHERE klnr = ? AND rapnr = ?"),
                  {klnr, rapnr})
                  .toString(),
              QStringLiteral("012"));
    EXPECT_FALSE(proxy().B_Rappels_SetRapMethod(klnr, 999, 0, 1, 2)->IsSuccess);
    EXPECT_TRUE(proxy().B_Rappels_SetRapMethodAll(0, 1)->IsSuccess);
    // The reminder whose doprint was just set to 0 is unprocessed as well, so the change for all
    // has to reach it too.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE status = 0 AND doprint = 0")).toInt(), 0);
    // Forces the state of a letter both printed and mailed, status 1 + 2 = 3, with two time stamps
    // that are not zero.
    one(QStringLiteral("UPDATE ksbrappels SET status = 3, printts = 5, mailedts = 6 WHERE klnr = ? AND rapnr = ?"),
        {klnr, rapnr});
    EXPECT_TRUE(proxy().B_Rappels_Reset(klnr, rapnr, 0)->IsSuccess);
    // The sum was 3 + 5 + 6 = 14; it is 0 once the status and both stamps are cleared.
    EXPECT_EQ(one(QStringLiteral("SELECT status + printts + mailedts FROM ksbrappels WHERE klnr = ? AND rapnr = ?"),
                  {klnr, rapnr})
                  .toInt(),
              0);

    becomeViewer();
    EXPECT_FALSE(proxy().B_Rappels_Verwijderen(klnr, rapnr)->IsSuccess);
    EXPECT_FALSE(proxy().B_Rappels_SetRapMethodAll(1, 1)->IsSuccess);
    auto adjust = TRappelAanpassenPars::Create(rapnr, 1, klnr, true, true);
    // The rights are checked when the job is handed in, so it never reaches the queue.
    EXPECT_EQ(runJob(*adjust, 9340), -1) << "refused when submitted";
    // Gives the rights back. The same removal now succeeds, which shows that the level alone
    // caused the refusal above.
    one(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));

    EXPECT_TRUE(proxy().B_Rappels_Verwijderen(klnr, rapnr)->IsSuccess);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE klnr = ? AND rapnr = ?"), {klnr, rapnr}).toInt(), 0);
    // Removing what is already gone is reported as a failure and not passed over.
    EXPECT_FALSE(proxy().B_Rappels_Verwijderen(klnr, rapnr)->IsSuccess);
}

TEST_F(Reminders, ALetterIsRenderedFromTheTemplateOfItsLevelWithTheReminderValues)
{
    // A text of the first letter changed and saved as the designer saves it.
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_RG_OpenDoc(0, 0, r);
    ASSERT_TRUE(r && r->IsSuccess && sets);
    TRappelDoc doc;
    LoadDocumentRows(doc, *sets->GetDataSet(QStringLiteral("RG")));
    TSimpleDrawObject *opening = nullptr;
    // The kind is compared first, so only objects of kind 1 are searched for the opening words.
    // The pointer refers to the object inside doc, so changing it changes the document that is
    // saved.
    for (TSimpleDrawObject *o : doc.Objects())
        if (o->Kode == 1 && o->Var1().startsWith(QStringLiteral("Volgende documenten")))
            opening = o;
    ASSERT_TRUE(opening);
    // A new text has to stay within the 80 characters that a save accepts; this one has 56.
    opening->SetVar1(QStringLiteral("Wij stellen vast dat deze documenten nog onbetaald zijn:"));
    auto rows = NewTemplateRowTable();
    SaveDocumentRows(doc, *rows);
    ASSERT_TRUE(proxy()
                    .B_RG_SaveDoc(0, 0, QStringLiteral("1ste Rappel"), doc.Layout(), doc.BodyStart(), doc.BottomMarge(),
                                  doc.PaperSize(), QString(), QString(), rows.get())
                    ->IsSuccess);

    // The letter of the unprocessed reminder of a level, as job 9320 renders it.
    const auto letter = [&](int level, QString &klnr, int &rapnr, const QString &keepAs) {
        // Writes the customer and number into the caller's variables, so that the test can look up
        // the same reminder's data afterwards.
        std::tie(klnr, rapnr) = unprocessed(level);
        // With 0 as the last argument the reminder stays unprocessed, and a later call for the
        // same level finds it again.
        auto job = TRappelPrintEmail::Create(klnr, rapnr, 0);
        EXPECT_EQ(runJob(*job, 9320), 3);
        return pdfPageTexts(QByteArray::fromBase64(lastResult()->Par3.toLatin1()), keepAs).join(u'\n');
    };
    QString klnr;
    int rapnr = 0;
    const QString first = letter(0, klnr, rapnr, QStringLiteral("reminder-letter-page1.png"));
    EXPECT_TRUE(first.contains(QStringLiteral("Wij stellen vast dat deze documenten nog onbetaald zijn:"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Volgende documenten")));
    EXPECT_TRUE(first.contains(QStringLiteral("Demo BV"))) << "the sender";
    // One query for the three address parts, joined by a bar and split again. Postal code and
    // place stay one part, because the letter has them together.
    const QStringList address =
        one(QStringLiteral("SELECT naam1 || '|' || adres || '|' || pc || ' ' || gem FROM dosadr WHERE kl = 'K' AND klnr = ?"),
            {klnr})
            .toString()
            .split(u'|');
    for (const QString &part : address)
        EXPECT_TRUE(first.contains(part.trimmed())) << part.toStdString();
    EXPECT_TRUE(first.contains(ksb::standin::reportDate(ksb::rtl::dateToDateTime(QDate::currentDate())))) << "the date";
    auto docs = proxy().B_Rappels_Openen(klnr, rapnr, 0, r);
    auto *d = docs->GetDataSet(QStringLiteral("QRY"));
    ASSERT_GT(d->RecordCount(), 0);
    for (d->First(); !d->Eof(); d->Next()) {
        // The letter's lines show the open amount of a document without the costs, so this is
        // debit less credit and nothing more.
        const double open = d->FieldByName(QStringLiteral("dbbasis")).AsFloat() - d->FieldByName(QStringLiteral("crbasis")).AsFloat();
        EXPECT_TRUE(first.contains(d->FieldByName(QStringLiteral("doc")).AsString().trimmed()));
        EXPECT_TRUE(first.contains(ksb::standin::reportAmount(open))) << open;
    }
    EXPECT_TRUE(first.contains(QStringLiteral("Gelieve te betalen binnen 30 dagen."))) << "the document text";
    // Searches the whole letter for the sign that starts a variable's name, so that one left
    // unfilled anywhere is caught.
    EXPECT_FALSE(first.contains(u'#')) << "no variable by its name";

    // The second level has its own letter; the third takes it as the nearest lower one.
    const QString second = letter(1, klnr, rapnr, QStringLiteral("reminder-letter-level2-page1.png"));
    EXPECT_TRUE(second.contains(QStringLiteral("tweede herinnering"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Wij stellen vast")));
    // No template was saved for this level, so the text of the second letter must turn up here.
    EXPECT_TRUE(letter(2, klnr, rapnr, QString()).contains(QStringLiteral("tweede herinnering")));

    // A document band of 5 cm: two documents a page; the heading of the list and the page
    // footer come back on the next page, the letter's header does not.
    doc.Findlist(QStringLiteral("BO"))->SetLijnHoogteInCM(5);
    // A fresh table for each save, so that it holds just the rows of the document as it is now.
    rows = NewTemplateRowTable();
    SaveDocumentRows(doc, *rows);
    ASSERT_TRUE(proxy()
                    .B_RG_SaveDoc(0, 0, QStringLiteral("1ste Rappel"), doc.Layout(), doc.BodyStart(), doc.BottomMarge(),
                                  doc.PaperSize(), QString(), QString(), rows.get())
                    ->IsSuccess);
    std::tie(klnr, rapnr) = unprocessed(0);
    auto job = TRappelPrintEmail::Create(klnr, rapnr, 0);
    ASSERT_EQ(runJob(*job, 9320), 3);
    const QStringList pages = pdfPageTexts(QByteArray::fromBase64(lastResult()->Par3.toLatin1()));
    // An ASSERT, because the second page is indexed below.
    ASSERT_EQ(pages.size(), 2) << pages.join(u'|').toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Demo BV")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Demo BV")));
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Vervaldag"))) << "the heading of the list";
        EXPECT_TRUE(page.contains(QStringLiteral("Gelieve te betalen binnen 30 dagen."))) << "the page footer";
    }
    // The totals follow the last document, so a first page that is not the last must not show
    // them.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Te betalen :")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Te betalen :"))) << "the totals after the last document";

    // A customer of the dossier's second language reads the translations the template has.
    one(QStringLiteral("UPDATE dosadr SET taal = 101 WHERE kl = 'K' AND klnr = ?"), {klnr});
    ASSERT_EQ(runJob(*job, 9320), 3);
    const QString french = pdfPageTexts(QByteArray::fromBase64(lastResult()->Par3.toLatin1())).join(u'\n');
    EXPECT_TRUE(french.contains(QStringLiteral("Concerne : rappel de factures impayées"))) << french.toStdString();
    EXPECT_FALSE(french.contains(QStringLiteral("Betreft")));
    EXPECT_TRUE(french.contains(QStringLiteral("Veuillez payer dans les 30 jours."))) << "the document text in French";
    EXPECT_TRUE(french.contains(QStringLiteral("Openstaand saldo"))) << "a text without translation as it stands";

    // The template's paper size and layout.
    doc.SetPaperSize(QStringLiteral("A5"));
    doc.SetLayout(QStringLiteral("L"));
    rows = NewTemplateRowTable();
    SaveDocumentRows(doc, *rows);
    // Body start and bottom margin are given here as 3 and 1 and not taken from the document,
    // whose own values stay as they were.
    ASSERT_TRUE(proxy()
                    .B_RG_SaveDoc(0, 0, QStringLiteral("1ste Rappel"), doc.Layout(), 3, 1, doc.PaperSize(), QString(),
                                  QString(), rows.get())
                    ->IsSuccess);
    ASSERT_EQ(runJob(*job, 9320), 3);
    // Filled in by pdfPageTexts with the page size in points. A5 is 210 by 148 mm, and 210 / 25.4
    // * 72 is about 595, 148 / 25.4 * 72 about 419; landscape puts the longer side in the width.
    QSizeF page;
    EXPECT_FALSE(pdfPageTexts(QByteArray::fromBase64(lastResult()->Par3.toLatin1()), QString(), &page).isEmpty());
    EXPECT_NEAR(page.width(), 595, 1.5) << "A5 landscape";
    EXPECT_NEAR(page.height(), 419, 1.5);
}

TEST_F(Reminders, TheRunChargesTheCostsOfTheLevelOnTheOpenTotalAndCreditsHaveNoDaysOverdue)
{
    // The demo's first level: interest 8 % a year, administrative costs 5 % of the total,
    // at least 10.00.
    const auto [klnr, rapnr] = unprocessed(0);
    std::unique_ptr<TResult> r;
    auto docs = proxy().B_Rappels_Openen(klnr, rapnr, 0, r);
    auto *d = docs->GetDataSet(QStringLiteral("QRY"));
    // The costs are stored per document but worked out on the whole, so they are added up here and
    // compared as sums, which leaves the division over the lines out of this test.
    double total = 0, ak = 0, interest = 0, expectedInterest = 0;
    for (d->First(); !d->Eof(); d->Next()) {
        const double open = d->FieldByName(QStringLiteral("dbbasis")).AsFloat() - d->FieldByName(QStringLiteral("crbasis")).AsFloat();
        const int days = d->FieldByName(QStringLiteral("aDagenVV")).AsInteger();
        total += open;
        ak += d->FieldByName(QStringLiteral("ak")).AsFloat();
        interest += d->FieldByName(QStringLiteral("intr")).AsFloat();
        // A negative open amount is a credit: it lowers the total on which the administrative
        // costs are based but adds no interest.
        if (open < 0)
            EXPECT_EQ(days, 0) << "a credit is not overdue";
        else
            expectedInterest += open * 0.08 * days / 365;
    }
    // Times 5, rounded and divided by 100 is 5 % rounded to the cent: 574.75 * 5 is 2873.75,
    // rounded 2874, which gives 28.74. A total under 200.00 would come below the minimum, and then
    // 10.00 is charged.
    EXPECT_NEAR(ak, std::max(std::round(total * 5) / 100, 10.0), 0.001) << total;
    // The expected interest is rounded once, after adding up the unrounded parts of all documents.
    EXPECT_NEAR(interest, std::round(expectedInterest * 100) / 100, 0.001);
}

// Worked out by hand: interest 8 % a year is 16.00 on 1000.00 overdue 73 days (a fifth of
// a year); 5 % of a total of 574.75 is 28.74, shared 25.00 / 3.74 by amount.
TEST(ReminderCosts, EachKindOnItsBasisAtLeastItsMinimumOnlyOnWhatIsOverdueLongEnough)
{
    using ksb::standin::ReminderCostLine;
    using ksb::standin::ReminderCostRates;
    // Rates left unset charge nothing. An unset type means interest on the total and damages by
    // the year, as interestOnTotal and damages below rely on; type 1 makes interest yearly and
    // damages monthly.
    ReminderCostRates onTotal; // administrative costs 5 % of the total, at least 10.00
    onTotal.ak = 5;
    onTotal.akMin = 10;
    ReminderCostRates yearly; // interest 8 % a year, at least 0
    yearly.intrType = 1;
    yearly.intr = 8;
    // A copy, so the cases with and without a minimum differ in that one value.
    ReminderCostRates yearlyMin = yearly;
    yearlyMin.intrMin = 25;
    ReminderCostRates damages; // damages 10 % a year
    damages.sv = 10;
    ReminderCostRates monthly; // damages 1 % a month
    monthly.svType = 1;
    monthly.sv = 1;
    ReminderCostRates interestOnTotal; // interest 2 % of the total
    interestOnTotal.intr = 2;
    const struct {
        const char *name;
        ReminderCostRates rates;
        // Each line is an amount and its days overdue; a credit has a negative amount and zero or
        // negative days mean not yet due.
        std::vector<ReminderCostLine> lines;
        // A line with fewer days bears no costs. A line that reaches the limit counts with all its
        // days: 400.00 over 73 days at 8 % is 6.40 with a limit of 30, not only the days past it.
        int minimumDays;
        // Credits lower the basis but bear no share: 1000 less 200 at 5 % is 40.00, all on the
        // first line. A total of 500 less 600 is negative, and then even the minimum is not
        // charged. Monthly damages count a month as a twelfth of a year: 73 days are 2.4 months,
        // so 1 % on 1000.00 is 24.00.
        std::vector<std::array<double, 3>> expected; // interest, administrative costs, damages per line
    } cases[] = {
        {"on the total, above the minimum", onTotal, {{500, 40}, {74.75, 20}}, 1, {{0, 25.00, 0}, {0, 3.74, 0}}},
        {"on the total, below the minimum", onTotal, {{100, 30}}, 1, {{0, 10.00, 0}}},
        {"on the total less a credit note", onTotal, {{1000, 73}, {-200, 0}}, 1, {{0, 40.00, 0}, {0, 0, 0}}},
        {"an unallocated receipt settling the total", onTotal, {{500, 40}, {-600, 0}}, 1, {{0, 0, 0}, {0, 0, 0}}},
        {"interest on the total", interestOnTotal, {{1000, 73}, {-250, 0}}, 1, {{15.00, 0, 0}, {0, 0, 0}}},
        {"yearly, pro rata over the days", yearly, {{1000, 73}, {500, 146}}, 1, {{16.00, 0, 0}, {16.00, 0, 0}}},
        {"yearly, below the minimum", yearlyMin, {{1000, 73}}, 1, {{25.00, 0, 0}}},
        {"yearly, above the minimum", yearlyMin, {{2000, 73}}, 1, {{32.00, 0, 0}}},
        {"days below the run's limit bear nothing", yearly, {{1000, 73}, {400, 10}}, 30, {{16.00, 0, 0}, {0, 0, 0}}},
        {"days above the run's limit", yearly, {{400, 73}}, 30, {{6.40, 0, 0}}},
        {"not yet due bears nothing", onTotal, {{1000, 0}, {300, -5}}, 1, {{0, 0, 0}, {0, 0, 0}}},
        {"damages yearly", damages, {{730, 365}}, 1, {{0, 0, 73.00}}},
        {"damages monthly", monthly, {{1000, 73}}, 1, {{0, 0, 24.00}}},
    };
    for (const auto &c : cases) {
        // Gives one charge per line in the order of the lines, which is what lets the results be
        // compared by index.
        const auto got = ksb::standin::reminderCharges(c.rates, c.lines, c.minimumDays);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].intr, c.expected[i][0], 0.001) << c.name << " line " << i;
            EXPECT_NEAR(got[i].ak, c.expected[i][1], 0.001) << c.name << " line " << i;
            EXPECT_NEAR(got[i].sv, c.expected[i][2], 0.001) << c.name << " line " << i;
        }
    }
}

} // namespace
