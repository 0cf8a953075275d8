// Reminders through the proxies: the demo's reminders and the list's filters, one
// reminder's documents, the run's options, the letter job and the changes, each write
// refused to a viewer.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "SmtpStandin.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QPdfDocument>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace {

class Reminders : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }

    // "klnr:level:status" of each reminder the list gives, in its order.
    QStringList list(const QString &sel, int status, int sort, int level)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_Rappels_Select(sel, status, sort, level, r);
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
        job.RNr = rnr;
        job.MSoort = 1;
        job.RModule = QStringLiteral("KSB");
        auto r = proxy().S_BS_Add(&job);
        if (!r || !r->IsSuccess)
            return -1;
        ksb::standin::runPendingJobs(server->storage().db());
        return one(QStringLiteral("SELECT status FROM agsm ORDER BY agsmid DESC LIMIT 1")).toInt();
    }
    std::unique_ptr<TResult> lastResult()
    {
        return ksb::datasnap::fromJson<TResult>(
            one(QStringLiteral("SELECT resultaat FROM agsm ORDER BY agsmid DESC LIMIT 1")).toString().toUtf8());
    }
    void becomeViewer() { one(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'")); }
};

TEST_F(Reminders, TheDemoHasThreeCustomersAtLevelsZeroToTwoAndTheFiltersSelect)
{
    const QStringList open = list(QStringLiteral("%"), 0, 0, -1);
    ASSERT_GE(open.size(), 3);
    EXPECT_TRUE(open[0].endsWith(QStringLiteral(":2:0"))) << open.join(u' ').toStdString();
    EXPECT_TRUE(open[1].endsWith(QStringLiteral(":1:0")));
    EXPECT_TRUE(open[2].endsWith(QStringLiteral(":0:0")));
    EXPECT_EQ(list(QStringLiteral("%"), 1, 0, -1).size(), 3) << "the printed ones before them";
    EXPECT_EQ(list(QStringLiteral("%"), 2, 0, -1).size(), open.size() + 3);
    EXPECT_EQ(list(QStringLiteral("%"), 0, 0, 2), QStringList{open[0]});
    EXPECT_TRUE(list(QStringLiteral("%"), 2, 0, 3).isEmpty()) << "no reminder of level 4+";
    const QString first = open[0].section(u':', 0, 0);
    EXPECT_EQ(list(first, 2, 0, -1).size(), 3) << "a number is its own pattern";

    // The documents of a reminder make its count and, with the costs, its total.
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_Rappels_Select(first, 0, 0, -1, r);
    auto *row = sets->GetDataSet(QStringLiteral("QRY"));
    row->First();
    const int rapnr = row->FieldByName(QStringLiteral("RAPNR")).AsInteger();
    auto docs = proxy().B_Rappels_Openen(first, rapnr, 0, r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *d = docs->GetDataSet(QStringLiteral("QRY"));
    EXPECT_EQ(d->RecordCount(), row->FieldByName(QStringLiteral("aantal")).AsInteger());
    double total = 0;
    int previous = 1 << 30;
    for (d->First(); !d->Eof(); d->Next()) {
        total += d->FieldByName(QStringLiteral("dbbasis")).AsFloat() - d->FieldByName(QStringLiteral("crbasis")).AsFloat()
                 + d->FieldByName(QStringLiteral("intr")).AsFloat() + d->FieldByName(QStringLiteral("ak")).AsFloat()
                 + d->FieldByName(QStringLiteral("sv")).AsFloat();
        EXPECT_LE(d->FieldByName(QStringLiteral("aDagenVV")).AsInteger(), previous) << "most days overdue first";
        previous = d->FieldByName(QStringLiteral("aDagenVV")).AsInteger();
        EXPECT_EQ(d->FieldByName(QStringLiteral("aRappels")).AsInteger(), 2) << "two reminders before this one";
    }
    EXPECT_NEAR(total, row->FieldByName(QStringLiteral("Totaal")).AsFloat(), 0.005);

    // A document's reminders: every reminder that holds it.
    d->First();
    auto byDoc = proxy().B_Rappels_SelectDOC(d->FieldByName(QStringLiteral("bjnr")).AsInteger(),
                                             d->FieldByName(QStringLiteral("soortdoc")).AsString(),
                                             d->FieldByName(QStringLiteral("dagb")).AsString(),
                                             d->FieldByName(QStringLiteral("volgnr")).AsInteger(), 2, 0, -1, r);
    EXPECT_EQ(byDoc->GetDataSet(QStringLiteral("QRY"))->RecordCount(), 3);
}

TEST_F(Reminders, TheRunFollowsItsOptionsAndReplacesAnUnprocessedReminder)
{
    const QString klnr = list(QStringLiteral("%"), 0, 0, 0).value(0).section(u':', 0, 0);
    ASSERT_FALSE(klnr.isEmpty());
    const int before = list(klnr, 2, 0, -1).size();
    auto run = ksb::datasnap::makeRecord<TRappelPar>();
    run->ADRSel->Kl = QStringLiteral("K");
    run->ADRSel->Selop = 2;
    run->ADRSel->Sel = klnr;
    run->ADRSel->Soort = -1;
    run->Datum = ksb::rtl::dateToDateTime(QDate::currentDate());
    run->AlleenVervallen = true;
    run->AlleenNegatief = true;
    run->DagenVv = 100000;
    ASSERT_EQ(runJob(*run, 9300), 3);
    EXPECT_EQ(lastResult()->xGood, 0) << "nothing overdue that long";
    EXPECT_EQ(list(klnr, 2, 0, -1).size(), before) << "the unprocessed reminder stays when nothing replaces it";

    run->DagenVv = 0;
    ASSERT_EQ(runJob(*run, 9300), 3);
    EXPECT_EQ(lastResult()->xGood, 1);
    EXPECT_EQ(list(klnr, 2, 0, -1).size(), before) << "replaced, not added";
    EXPECT_EQ(one(QStringLiteral("SELECT MAX(betalingentot) FROM ksbrappels WHERE klnr = ?"), {klnr}).toDouble(),
              std::floor(run->Datum));

    // A customer who accepts no reminders gets none.
    one(QStringLiteral("UPDATE dosadrksb SET rappels = 'N' WHERE kl = 'K' AND klnr = ?"), {klnr});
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
    const QString total = QString::number(row->FieldByName(QStringLiteral("Totaal")).AsFloat(), 'f', 2);

    auto mail = TRappelPrintEmail::Create(klnr, rapnr, 2);
    ASSERT_EQ(runJob(*mail, 9320), 3);
    const auto result = lastResult();
    ASSERT_TRUE(result && result->IsSuccess);
    // The subject of bookkeeping row 24, the body the document text that row 25 names.
    EXPECT_EQ(result->Par1, QStringLiteral("Herinnering openstaande facturen"));
    EXPECT_TRUE(result->Par2.startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(result->Par2.contains(QStringLiteral("Gelieve te betalen binnen 30 dagen."))) << result->Par2.toStdString();
    const QByteArray pdf = QByteArray::fromBase64(result->Par3.toLatin1());
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains(name.toLatin1()));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Totaal : %1").arg(total).toLatin1()));
    EXPECT_EQ(list(klnr, 2, 0, 1).value(0), QStringLiteral("%1:1:2").arg(klnr)) << "stamped mailed";
    EXPECT_GT(one(QStringLiteral("SELECT mailedts FROM ksbrappels WHERE klnr = ? AND rapnr = ?"), {klnr, rapnr}).toDouble(), 0);

    // A reminder that does not exist is refused when the job is submitted.
    auto none = TRappelPrintEmail::Create(klnr, 999, 0);
    EXPECT_EQ(runJob(*none, 9320), -1);

    // Flags and level by job 9340; all letters to print by 9341, into the archive.
    auto adjust = TRappelAanpassenPars::Create(rapnr, 3, klnr, true, false);
    ASSERT_EQ(runJob(*adjust, 9340), 3);
    EXPECT_EQ(list(klnr, 2, 0, 3).value(0), QStringLiteral("%1:3:2").arg(klnr));
    auto all = TRappelsAfdrukkenPars::Create(true, false, 0);
    ASSERT_EQ(runJob(*all, 9341), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM rapporten WHERE rnr = 9341")).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE doprint = 1 AND (status & 1) = 0")).toInt(), 0);
}

// The text part and the attachment of a message the loopback mail server took.
struct ReceivedMail {
    QByteArray subject, text, attachmentType, attachment;
};

ReceivedMail readMail(const QByteArray &data)
{
    ReceivedMail m;
    const qsizetype head = data.indexOf("\r\n\r\n");
    for (const QByteArray &line : data.left(head).split('\n'))
        if (line.startsWith("Subject: "))
            m.subject = line.mid(9).trimmed();
    const qsizetype b = data.indexOf("boundary=\"") + 10;
    const QByteArray boundary = "--" + data.mid(b, data.indexOf('"', b) - b);
    QList<QByteArray> parts;
    for (qsizetype at = data.indexOf(boundary, head); at >= 0;) {
        const qsizetype next = data.indexOf(boundary, at + boundary.size());
        parts << data.mid(at + boundary.size(), next < 0 ? -1 : next - at - boundary.size());
        at = next;
    }
    for (const QByteArray &part : parts) {
        const qsizetype end = part.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        const QByteArray headers = part.left(end);
        const QByteArray body = QByteArray::fromBase64(part.mid(end + 4).trimmed());
        if (headers.contains("Content-Type: text/plain"))
            m.text = body;
        else if (headers.contains("Content-Type: ")) {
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
    smtp.start();
    one(QStringLiteral("UPDATE dospm1 SET oms = ? WHERE dossierid = 1 AND nr = 12"),
        {QStringLiteral("127.0.0.1:%1").arg(smtp.port())});
    one(QStringLiteral("UPDATE ksbteksten SET tekst = ? WHERE dossierid = 1 AND titel = 'Betaling'"),
        {QStringLiteral("Geachte {Naam},\nGelieve {Bedrag} te betalen ({Cust.No}).")});
    const QStringList open = list(QStringLiteral("%"), 0, 0, -1);
    ASSERT_GE(open.size(), 3);
    const QString sent = open[0].section(u':', 0, 0), refused = open[1].section(u':', 0, 0),
                  bare = open[2].section(u':', 0, 0);
    const auto addressOf = [this](const QString &klnr) {
        return one(QStringLiteral("SELECT emailadres FROM doscontacts WHERE dossierid = 1 AND kl = 'K' AND klnr = ? "
                                  "AND emailadres <> '' ORDER BY contactid LIMIT 1"),
                   {klnr})
            .toString();
    };
    const QString address = addressOf(sent);
    ASSERT_FALSE(address.isEmpty());
    ASSERT_FALSE(addressOf(refused).isEmpty());
    smtp.refuseRecipient(addressOf(refused));
    // A list of two addresses: each gets the message.
    one(QStringLiteral("UPDATE doscontacts SET emailadres = emailadres || ';tweede@example.invalid' WHERE dossierid = 1 "
                       "AND kl = 'K' AND klnr = ? AND emailadres = ?"),
        {sent, address});
    one(QStringLiteral("UPDATE doscontacts SET emailadres = '' WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"), {bare});
    one(QStringLiteral("UPDATE ksbrappels SET domail = CASE WHEN status = 0 AND klnr IN (?, ?, ?) THEN 1 ELSE 0 END"),
        {sent, refused, bare});

    auto all = TRappelsAfdrukkenPars::Create(false, true, 0);
    ASSERT_EQ(runJob(*all, 9341), 3);
    auto result = lastResult();
    ASSERT_TRUE(result && result->IsSuccess) << result->ExtMss.toStdString() << result->IntMss.toStdString();
    EXPECT_EQ(result->xGood, 1);

    // One message per address of the one customer the server took; subject and body from
    // the parameters.
    const auto messages = smtp.messages();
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
    EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
    EXPECT_EQ(mail.attachmentType, QByteArray("application/pdf"));
    EXPECT_TRUE(mail.attachment.startsWith("%PDF")) << "the reminder's letter";

    // Only what was sent is stamped mailed.
    const auto status = [this](const QString &klnr) {
        return one(QStringLiteral("SELECT status FROM ksbrappels WHERE klnr = ? AND domail = 1"), {klnr}).toInt();
    };
    EXPECT_EQ(status(sent), 2);
    EXPECT_EQ(status(refused), 0);
    EXPECT_EQ(status(bare), 0);

    // The mailing report names per customer what went and why the others did not.
    QTemporaryFile report;
    ASSERT_TRUE(report.open());
    report.write(one(QStringLiteral("SELECT content FROM rapporten WHERE rnr = 9341 ORDER BY volgnr DESC LIMIT 1")).toByteArray());
    report.close();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(report.fileName()), QPdfDocument::Error::None);
    const QString lines = pdf.getAllText(0).text();
    for (const QString &klnr : {sent, refused, bare})
        EXPECT_TRUE(lines.contains(klnr)) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(": verzonden naar %1").arg(address))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("niet verzonden, de klant heeft geen e-mailadres"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("geweigerd door de mailserver"))) << lines.toStdString();

    // None marked: the job fails with that reason.
    one(QStringLiteral("UPDATE ksbrappels SET domail = 0"));
    ASSERT_EQ(runJob(*all, 9341), 3);
    result = lastResult();
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->ExtMss, QStringLiteral("Er zijn geen rappels om te mailen."));

    // A mail server that cannot be reached: nothing stamped, the reason said.
    one(QStringLiteral("UPDATE ksbrappels SET domail = 1 WHERE klnr = ? AND status = 0"), {refused});
    smtp.stop();
    ASSERT_EQ(runJob(*all, 9341), 3);
    result = lastResult();
    EXPECT_FALSE(result->IsSuccess);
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
    EXPECT_EQ(one(QStringLiteral("SELECT doprint || domail || niveau FROM ksbrappels WHERE klnr = ? AND rapnr = ?"),
                  {klnr, rapnr})
                  .toString(),
              QStringLiteral("012"));
    EXPECT_FALSE(proxy().B_Rappels_SetRapMethod(klnr, 999, 0, 1, 2)->IsSuccess);
    EXPECT_TRUE(proxy().B_Rappels_SetRapMethodAll(0, 1)->IsSuccess);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE status = 0 AND doprint = 0")).toInt(), 0);
    one(QStringLiteral("UPDATE ksbrappels SET status = 3, printts = 5, mailedts = 6 WHERE klnr = ? AND rapnr = ?"),
        {klnr, rapnr});
    EXPECT_TRUE(proxy().B_Rappels_Reset(klnr, rapnr, 0)->IsSuccess);
    EXPECT_EQ(one(QStringLiteral("SELECT status + printts + mailedts FROM ksbrappels WHERE klnr = ? AND rapnr = ?"),
                  {klnr, rapnr})
                  .toInt(),
              0);

    becomeViewer();
    EXPECT_FALSE(proxy().B_Rappels_Verwijderen(klnr, rapnr)->IsSuccess);
    EXPECT_FALSE(proxy().B_Rappels_SetRapMethodAll(1, 1)->IsSuccess);
    auto adjust = TRappelAanpassenPars::Create(rapnr, 1, klnr, true, true);
    EXPECT_EQ(runJob(*adjust, 9340), -1) << "refused when submitted";
    one(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));

    EXPECT_TRUE(proxy().B_Rappels_Verwijderen(klnr, rapnr)->IsSuccess);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE klnr = ? AND rapnr = ?"), {klnr, rapnr}).toInt(), 0);
    EXPECT_FALSE(proxy().B_Rappels_Verwijderen(klnr, rapnr)->IsSuccess);
}

} // namespace
