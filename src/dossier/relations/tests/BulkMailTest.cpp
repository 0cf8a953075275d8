// The bulk e-mail window driven as a user would, against the stand-in and its loopback
// mail server: addresses from the selection and from a text file, a design, attachments
// and an image, a test mail, then a run paced by its timer in batches.
#include "DOS1060.h"
#include "SmtpSender.h"
#include "MailingFixture.h"

#include "DMForm.h"
#include "RelationsWindows.h"
#include "SessionSettings.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "Record.h"
#include "ServerMethods.h"
#include "TextFile.h"

#include "DossierTables.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "RelationMailing.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "SmtpStandin.h"
#include "StandinServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTest>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Adds what the window tests share to the mailing fixture: files written under its temporary
// folder, recipients read back from the loopback server, and a walk through the window's steps.
// The filing tests further down do without it: where they need a window they build one on a null
// data module and feed it addresses directly.
class BulkMail : public MailingFixture {
protected:
    // The QFile is destroyed on return, which flushes and closes it, so the caller finds the
    // content on disk. Opening for writing truncates, so a second call with the same name puts a
    // fresh file at the same path; the unreadable-attachment test uses that to bring back the file
    // it removed.
    QString file(const QString &name, const QByteArray &content)
    {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    // Gives one entry per recipient, not per message, in the order of the messages. Comparing the
    // result with a list therefore checks order and repeats, but would not show whether two
    // recipients shared one message.
    static QStringList recipients(const std::vector<ksb::standin::SmtpMessage> &messages)
    {
        QStringList to;
        for (const auto &m : messages)
            to << m.to;
        return to;
    }
    // Fills the design and connection steps and sends the test mail.
    void prepare(TDOS1060Form &w, const QString &design, const QStringList &attachments)
    {
        // An answer has to be registered before the click that opens its dialog: QTest::mouseClick
        // runs the button's handler before it returns, so registering afterwards would come too
        // late.
        auto &p = Presenter::instance();
        QTest::mouseClick(w.BTNstap[1], Qt::LeftButton);
        QTest::keyClicks(w.EDonderwerp, QStringLiteral("Nieuwjaarsgroet"));
        p.answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(design));
        QTest::mouseClick(w.BTNontwerp, Qt::LeftButton);
        // Two dialogs deep: the attachments window opens a file dialog of its own, so the answer
        // for that one is registered from inside this handler, just before BTNinsert is clicked.
        // The list is captured by value because the handlers run later, from within the click.
        p.answer(QStringLiteral("DOS1062Form"), [attachments](QDialog &d) {
            Presenter::instance().answer(QStringLiteral("OpenDialog"), [attachments](QDialog &fd) {
                // A file dialog takes several files as quoted names separated by blanks, for
                // example "brochure.pdf" "voorwaarden.txt". The names carry no folder, so the
                // attachments must all lie in the folder of the first one, and the list must not
                // be empty.
                QStringList quoted;
                for (const QString &a : attachments)
                    quoted << u'"' + QFileInfo(a).fileName() + u'"';
                // QFileDialog::selectFile leaves the name field alone while that field has the
                // focus in a visible dialog, so the focus is taken away first. Without this the
                // quoted names would not reach the dialog.
                if (QWidget *focus = QApplication::focusWidget())
                    focus->clearFocus();
                static_cast<QFileDialog &>(fd).setDirectory(QFileInfo(attachments.first()).absolutePath());
                static_cast<QFileDialog &>(fd).selectFile(quoted.join(u' '));
                fd.accept();
            });
            Presenter::click(d, QStringLiteral("BTNinsert"));
            Presenter::click(d, QStringLiteral("BTNok"));
        });
        QTest::mouseClick(w.BTNbijlagen, Qt::LeftButton);
        QTest::mouseClick(w.BTNstap[2], Qt::LeftButton);
        // The loopback server's port is known only at run time, so the host text is built here.
        // Two mails per connection and a delay of 1 are the values the batch counts of the run
        // test rest on.
        w.EDmailserver->setText(QStringLiteral("127.0.0.1:%1").arg(smtp.port()));
        w.EDpercon->setValue(2);
        w.EDdelay->setValue(1);
        // Moving on to step 3 is expected to take the edited values over into the Curr fields,
        // which the checks below confirm. No mail leaves from here: a test that wants the test
        // mail clicks BTNtestmail itself.
        QTest::mouseClick(w.BTNstap[3], Qt::LeftButton);
        EXPECT_EQ(w.CurrMailserver, QStringLiteral("127.0.0.1:%1").arg(smtp.port()));
        EXPECT_EQ(w.CurrBerPerCon, 2);
        EXPECT_EQ(w.CurrDelay, 1);
    }

};

TEST_F(BulkMail, ReadsTheSelectionsAddressesAndRejectsMissingAndInvalidOnes)
{
    // Declared before the window, so that it is destroyed after it: the window gets a bare
    // pointer, and the second half of this test relies on the window reading the record again at a
    // later click.
    auto sel = ksb::datasnap::makeRecord<TADRSel>();
    sel->Kl = QStringLiteral("K");
    sel->Sel = QStringLiteral("%");
    sel->Cp = true;
    TDOS1060Form w(dm.get());
    EXPECT_EQ(w.EDmailserver->text(), QStringLiteral("127.0.0.1:%1").arg(smtp.port())) << "the dossier's mail server";
    EXPECT_EQ(w.EDtestmail->text(), QStringLiteral("demo@kantoor.be"));
    w.InlezenSelectie(sel.get());
    QTest::mouseClick(w.BTNlaad, Qt::LeftButton);
    // A missing address and a malformed one are worded differently. The line for a missing one
    // still ends in a colon and a blank, with nothing after it, so the trailing blanks in the
    // expected text matter.
    EXPECT_EQ(w.MEMOEmailsVerkeerd->toPlainText(),
              QStringLiteral("Apotheek Baert-000004/000: GEEN emailadres: \n"
                             "Kapsalon Lotte-000005/000: ONGELDIG emailadres: kapsalon.lotte(at)telenet\n"
                             "Onbekende klant-ONBEKEND: GEEN emailadres: "));
    EXPECT_TRUE(w.SLemail.contains(QStringLiteral("jan@bakkerijvermeulen.be"))) << "a second contact's address";
    EXPECT_EQ(w.SLemail.first(), QStringLiteral("info@bakkerijvermeulen.be"));
    EXPECT_EQ(w.ShownAddresses().first(), w.SLemail.last()) << "the list shows the last address read first";
    EXPECT_EQ(w.LBLaantal->text(), QStringLiteral("Emailadressen: %1.").arg(w.SLemail.size()));
    EXPECT_EQ(w.LBLverkeerd->text(), QStringLiteral("Ongeldige emailadressen: 3."));
    // A set drops repeats, so its size equals the list's only when no address occurs twice.
    EXPECT_EQ(QSet<QString>(w.SLemail.cbegin(), w.SLemail.cend()).size(), w.SLemail.size()) << "no address twice";

    // A selection without relations keeps the lists.
    const int before = w.SLemail.size();
    // Changed in place, without another call to InlezenSelectie: the next click on BTNlaad has to
    // pick up the new pattern through the pointer it was given.
    sel->Sel = QStringLiteral("bestaat niet%");
    QTest::mouseClick(w.BTNlaad, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Geen adressen geselecteerd")));
    EXPECT_EQ(w.SLemail.size(), before);
}

TEST_F(BulkMail, RunsInBatchesFromATextFileAndLogsEveryAddress)
{
    // Eight lines that must come down to five addresses: the empty line is skipped without a
    // message, "geen adres" is rejected, and the second "een" is dropped as a duplicate without
    // being reported as invalid.
    const QString list = file(QStringLiteral("adressen.txt"),
                              "een@voorbeeld.be\r\n\r\ngeen adres\r\ntwee@voorbeeld.be\r\ndrie@voorbeeld.be\r\n"
                              "vier@voorbeeld.be\r\nvijf@voorbeeld.be\r\neen@voorbeeld.be\r\n");
    // Upper-case ".HTM" is an HTML design too.
    const QString design = file(QStringLiteral("groet.HTM"), "<p>Beste relatie,</p>\r\n<p>Gelukkig nieuwjaar!</p>\r\n");
    const QString pdf = file(QStringLiteral("brochure.pdf"), "%PDF-1.4 brochure");
    const QString txt = file(QStringLiteral("voorwaarden.txt"), "Voorwaarden");
    const QString logo = file(QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + "logo");
    auto &p = Presenter::instance();

    TDOS1060Form w(dm.get());
    w.InlezenSelectie(nullptr);
    p.answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(list));
    QTest::mouseClick(w.BTNladentekst, Qt::LeftButton);
    // The reverse of the order in the file. The run further down sends in this shown order too, so
    // "vijf" is the first address it tries and meets the dropped connection.
    EXPECT_EQ(w.ShownAddresses(), (QStringList{"vijf@voorbeeld.be", "vier@voorbeeld.be", "drie@voorbeeld.be",
                                              "twee@voorbeeld.be", "een@voorbeeld.be"}));
    EXPECT_EQ(w.SLmislukt, QStringList{QStringLiteral("-: ONGELDIG emailadres")}) << "nothing for the empty line";

    prepare(w, design, {pdf, txt});
    EXPECT_EQ(w.CBSoort->currentText(), QStringLiteral("HTML ontwerp"));
    EXPECT_EQ(w.SLbijlagen, (QStringList{pdf, txt}));
    EXPECT_EQ(w.LBLbijlagen->text(), QStringLiteral("2"));
    // Back to the design step, because the image goes into the body as well as into the
    // attachments. The name after "cid:" must match the Content-ID of the attached part, checked
    // on the received messages below, or a mail reader could not find the picture.
    QTest::mouseClick(w.BTNstap[1], Qt::LeftButton);
    p.answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(logo));
    QTest::mouseClick(w.BTNafbeelding, Qt::LeftButton);
    EXPECT_TRUE(w.MemoBody->toPlainText().contains(QStringLiteral("<img src=\"cid:logo.png\">")));
    EXPECT_EQ(w.EDbijlagen->text(), QStringLiteral("brochure.pdf; voorwaarden.txt; logo.png; "));
    QTest::mouseClick(w.BTNstap[3], Qt::LeftButton);

    // A refused test mail closes the send step; an accepted one opens it.
    smtp.refuseRecipient(QStringLiteral("demo@kantoor.be"));
    QTest::mouseClick(w.BTNtestmail, Qt::LeftButton);
    EXPECT_FALSE(w.BTNstap[4]->isEnabled());
    EXPECT_TRUE(w.MemoWrong->toPlainText().contains(QStringLiteral("NIET verstuurd : demo@kantoor.be")));
    w.EDtestmail->setText(QStringLiteral("test@kantoor.be"));
    QTest::mouseClick(w.BTNtestmail, Qt::LeftButton);
    // Asserted, not just expected: a click on a disabled button does nothing, so the run below
    // would never start and the later checks would fail for a misleading reason.
    ASSERT_TRUE(w.BTNstap[4]->isEnabled());
    ASSERT_EQ(recipients(smtp.messages()), QStringList{QStringLiteral("test@kantoor.be")});

    // The run: the first connection dropped, one recipient refused, two per batch.
    smtp.dropNextConnections(1);
    smtp.refuseRecipient(QStringLiteral("drie@voorbeeld.be"));
    const QString log = TDOS1060Form::LogFileName(TempFolder, QDate::currentDate());
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // The click only starts the run. The log name is already set when it returns, while the
    // sending goes on from the timer and needs the event loop, which qWaitFor keeps turning.
    QTest::mouseClick(w.BTNstap[4], Qt::LeftButton);
    EXPECT_EQ(w.fname, log);
    // Folder and name are joined without a separator, so TempFolder has to end in one.
    EXPECT_EQ(log, TempFolder + QStringLiteral("Verzonden Emails") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 20000));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("E-mailberichten verzonden, resultaten opgeslagen in ") + log));

    const auto messages = smtp.messages();
    // The test mail is still in the server's list and comes first. "vijf" arrives although its
    // first attempt hit the dropped connection, so a failed connection must leave the address in
    // line for the next batch, whereas the refused "drie" is passed over.
    EXPECT_EQ(recipients(messages), (QStringList{"test@kantoor.be", "vijf@voorbeeld.be", "vier@voorbeeld.be",
                                                 "twee@voorbeeld.be", "een@voorbeeld.be"}))
        << "each message once, the refused one not";
    // This covers the test mail too, which must be built like the mails of the run. The To header
    // names the message's own recipient, so no customer sees another's address.
    for (const auto &m : messages) {
        EXPECT_EQ(m.from, QStringLiteral("demo@kantoor.be"));
        EXPECT_TRUE(m.data.contains("Content-Type: text/html; charset=\"UTF-8\""));
        EXPECT_TRUE(m.data.contains("Content-ID: <logo.png>"));
        EXPECT_TRUE(m.data.contains("filename=\"brochure.pdf\""));
        EXPECT_TRUE(m.data.contains("To: " + m.to.first().toUtf8() + "\r\n"));
    }

    QStringList lines;
    ASSERT_TRUE(ksb::rtl::readTextFileLines(log, lines));
    const QString text = lines.join(u'\n');
    // The lines were joined with a newline, so a pattern may end in one to pin the end of a line,
    // or hold one to span two lines, as the check on the refused recipient does.
    const auto count = [&](const QString &what) { return text.count(what); };
    // The dropped connection costs a batch; then two sends per batch.
    EXPECT_EQ(count(QStringLiteral("Start verzenden batch ")), 3) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Inlassen Delay...")), 2);
    EXPECT_EQ(count(QStringLiteral("FOUT : E-mailbericht naar vijf@voorbeeld.be kon niet worden verzonden\n")), 1);
    EXPECT_EQ(count(QStringLiteral("Stoppen met verzenden batch.")), 1);
    EXPECT_EQ(count(QStringLiteral("FOUT : bij versturen e-mail naar : drie@voorbeeld.be\nRCPT failed: 550")), 1);
    EXPECT_EQ(count(QStringLiteral("NIET verstuurd : drie@voorbeeld.be")), 1);
    for (const char *a : {"vijf", "vier", "drie", "twee", "een"})
        EXPECT_EQ(count(QStringLiteral("Versturen e-mail adres %1@voorbeeld.be").arg(QLatin1String(a))), 1) << a;
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Start : ")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Einde : ")));

    // A second run in the same window skips what was sent and keeps the first log.
    w.SLemail = {QStringLiteral("een@voorbeeld.be")};
    w.RefreshLists();
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNstap[4], Qt::LeftButton);
    EXPECT_NE(w.fname, log);
    EXPECT_TRUE(w.fname.endsWith(QStringLiteral(" (2)")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 10000));
    EXPECT_TRUE(w.MemoWrong->toPlainText().contains(QStringLiteral("e-mail adres een@voorbeeld.be reeds in lijst verzonden Items")));
    EXPECT_EQ(smtp.messages().size(), messages.size());
    EXPECT_TRUE(QFile::exists(log));
}

TEST_F(BulkMail, AnUnreadableAttachmentStopsTheRunAndClosingARunWritesItsLog)
{
    const QString design = file(QStringLiteral("groet.txt"), "Beste relatie\r\n");
    const QString pdf = file(QStringLiteral("brochure.pdf"), "%PDF-1.4");
    auto &p = Presenter::instance();
    TDOS1060Form w(dm.get());
    w.InlezenSelectie(nullptr);
    for (const char *a : {"een@voorbeeld.be", "twee@voorbeeld.be", "drie@voorbeeld.be"})
        w.AddEmail(QLatin1String(a), QString(), QString(), false);
    w.RefreshLists();
    prepare(w, design, {pdf});
    EXPECT_EQ(w.CBSoort->currentText(), QStringLiteral("Normale tekst"));

    // Removed after it was added, so the list of attachments still names it and the failure comes
    // when the message is put together. That has to happen before anything is sent, and the run
    // must already be over when the click returns.
    QFile::remove(pdf);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNstap[4], Qt::LeftButton);
    EXPECT_FALSE(w.Running());
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("Het bericht kon niet worden opgemaakt")));
    EXPECT_TRUE(smtp.messages().empty()) << "nothing sent";

    // With the attachment back, the window is closed after the first batch.
    file(QStringLiteral("brochure.pdf"), "%PDF-1.4");
    // Long enough for the pause after the first batch to be still going when the window is closed,
    // so the third address stays unsent.
    w.EDdelay->setValue(30);
    QTest::mouseClick(w.BTNstap[2], Qt::LeftButton);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNstap[4], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return smtp.messages().size() == 2; }, 10000));
    // The server can hold the second message before the window has noted the end of the batch.
    // Waiting for the pause in the window's own log makes sure the close falls between two batches
    // and not in the middle of one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MemoWrong->toPlainText().contains(QStringLiteral("Inlassen Delay")); },
                                10000));
    // Closing must both stop the run and write the log before it returns, since the file is read
    // straight away. It holds the two addresses of the first batch and not the third.
    w.reject();
    EXPECT_FALSE(w.Running());
    QStringList lines;
    ASSERT_TRUE(ksb::rtl::readTextFileLines(w.fname, lines));
    EXPECT_EQ(lines.filter(QStringLiteral("Versturen e-mail adres")).size(), 2);
}

} // namespace

namespace {

// A mail server that offers STARTTLS gets the message over TLS, with its certificate
// checked: one the workstation does not trust is refused, never sent in plain.
TEST(BulkMailTls, StartTlsWheneverTheServerOffersIt)
{
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   dir.filePath(QStringLiteral("cert.pem"))});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "no openssl to make a test certificate";
    ksb::standin::SmtpOptions options;
    options.tlsCertFile = dir.filePath(QStringLiteral("cert.pem"));
    options.tlsKeyFile = dir.filePath(QStringLiteral("key.pem"));
    ksb::standin::SmtpStandin smtp(options);
    smtp.start();
    // The line that starts with a dot tests SMTP's dot stuffing: a lone dot ends the message, so
    // the sender doubles a leading dot and the receiver takes one off again. The data must come
    // back byte for byte.
    const QByteArray message = "Subject: test\r\n\r\nBeste\r\n.punt aan het begin\r\n";

    // No CA file is given here, so the self-signed certificate has no known issuer and connect
    // must throw.
    ksb::mail::SmtpSender untrusted;
    untrusted.setHost(QStringLiteral("127.0.0.1:%1").arg(smtp.port()));
    EXPECT_THROW(untrusted.connect(), ksb::mail::SmtpError);
    EXPECT_TRUE(smtp.messages().empty());

    ksb::mail::SmtpSender sender;
    // A self-signed certificate is its own issuer, so the same file serves as the CA to check it
    // against. This is the one difference from the sender above.
    sender.setCaFile(options.tlsCertFile);
    sender.setHost(QStringLiteral("127.0.0.1:%1").arg(smtp.port()));
    sender.connect();
    sender.send(QStringLiteral("demo@kantoor.be"), QStringLiteral("klant@voorbeeld.be"), message);
    sender.disconnect();
    const auto received = smtp.messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].overTls);
    EXPECT_EQ(received[0].to, QStringList{QStringLiteral("klant@voorbeeld.be")});
    EXPECT_EQ(received[0].data, message) << "a line starting with a dot arrives as sent";

    // A mail-server text that is not a host with a port is refused before anything is sent.
    for (const char *bad : {"127.0.0.1:99999", "smtp://x", "host/../x", "a b", "user@host"})
        EXPECT_THROW(sender.setHost(QLatin1String(bad)), ksb::mail::SmtpError) << bad;
}

TEST(BulkMailFiling, FilesEachValidAddressOnceInTheOrderFirstRead)
{
    // Enough rows for the duplicate test's table to grow while filing one at a time.
    TDOS1060Form w(nullptr);
    // The number runs modulo 1200, so the first 1200 calls each bring a new address and the other
    // 1800 repeat one. A repeat must leave both lists alone: the only rejected line expected is
    // the malformed address added after the loop.
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        const QString address = QStringLiteral("info@zaak%1.be").arg(i % 1200);
        if (i < 1200)
            expected << address;
        w.AddEmail(address, QString(), QString(), false);
    }
    w.AddEmail(QStringLiteral("info(at)zaak.be"), QString(), QString(), false);
    w.RefreshLists();
    EXPECT_EQ(w.SLemail, expected);
    EXPECT_EQ(w.SLmislukt, QStringList{QStringLiteral("-: ONGELDIG emailadres")});

    // From the selection's rows: blanks around an address do not make it another one.
    w.CDSemail.Open();
    // Rows 7, 507, 1007, 1507 and 2007 have no address, hence five rejected lines. The names end
    // in a blank, which must be gone in "Zaak 7-7/000".
    for (int i = 0; i < 2500; ++i) {
        w.CDSemail.Append();
        w.CDSemail.FieldByName(QStringLiteral("emailadres"))
            .SetAsString(i % 500 == 7 ? QString() : QStringLiteral(" jan@zaak%1.be").arg(i % 900));
        w.CDSemail.FieldByName(QStringLiteral("naam1")).SetAsString(QStringLiteral("Zaak %1 ").arg(i));
        w.CDSemail.FieldByName(QStringLiteral("KLNR")).SetAsString(QStringLiteral("%1/000").arg(i));
        w.CDSemail.Post();
    }
    w.FileReadAddresses();
    expected.clear();
    for (int i = 0; i < 2500; ++i) {
        const QString address = QStringLiteral("jan@zaak%1.be").arg(i % 900);
        if (i % 500 != 7 && !expected.contains(address))
            expected << address;
    }
    EXPECT_EQ(w.SLemail, expected);
    EXPECT_EQ(w.SLmislukt.size(), 5);
    EXPECT_EQ(w.SLmislukt.first(), QStringLiteral("Zaak 7-7/000: GEEN emailadres: "));
    EXPECT_EQ(w.ShownAddresses().first(), expected.last());
    EXPECT_TRUE(w.CDSemail.Eof()) << "the cursor past the last record, as after reading them one by one";
}

TEST(BulkMailFiling, TextsThatShareAHashAreStillFiledApart)
{
    // The hash folds eight units into one word: units above 255 can make two texts alike
    // (these two, and the same with a longer tail); only equal texts are one address.
    const QString twins[][2] = {
        {QStringLiteral("\u0161bcdaxyz"), QStringLiteral("abcd`xyz")},
        {QStringLiteral("\u0161bcdaxyz@tail.be"), QStringLiteral("abcd`xyz@tail.be")},
    };
    for (const auto &pair : twins) {
        // The set is handed the list on each call, and the two belong together: fileOnce appends
        // to the list and returns true for a new text, and returns false and appends nothing for
        // one already filed. Each pair therefore starts with a fresh set and an empty list.
        ksb::relations::FiledAddresses filed;
        QStringList list;
        // The two texts differ in two places: the first unit by 0x100 (U+0161 against "a", 0x61)
        // and the fifth by 1 ("a", 0x61, against the backquote, 0x60). Moved up by eight bits, the
        // second difference falls on the same bit as the first.
        EXPECT_TRUE(filed.fileOnce(list, pair[0]));
        EXPECT_FALSE(filed.contains(list, pair[1]));
        EXPECT_TRUE(filed.fileOnce(list, pair[1]));
        EXPECT_FALSE(filed.fileOnce(list, QString(pair[1])));
        EXPECT_EQ(list, (QStringList{pair[0], pair[1]}));
    }
}

TEST(BulkMailFiling, AddressesReadFromTheSelectionStandOnTheirOwn)
{
    // The addresses of one read share their text: copies must outlive the window and its
    // table, and changing one must leave the others as they were.
    QStringList kept;
    {
        TDOS1060Form w(nullptr);
        w.CDSemail.Open();
        for (const char *address : {"een@zaak.be", " twee@zaak.be", "drie@zaak.be", "een@zaak.be", "vier@zaak.be"}) {
            w.CDSemail.Append();
            w.CDSemail.FieldByName(QStringLiteral("emailadres")).SetAsString(QLatin1String(address));
            w.CDSemail.Post();
        }
        w.FileReadAddresses();
        kept = w.SLemail;
        // The copy is lengthened and then written to at its start. If it still used the shared
        // text, ".nl" would run into the address that follows and the "T" would show up in the
        // window's own list.
        QString changed = w.SLemail[1];
        changed.append(QStringLiteral(".nl"));
        changed[0] = u'T';
        EXPECT_EQ(changed, QStringLiteral("Twee@zaak.be.nl"));
        EXPECT_EQ(w.SLemail[1], QStringLiteral("twee@zaak.be"));
        EXPECT_EQ(w.SLemail[2], QStringLiteral("drie@zaak.be")) << "text after a changed copy untouched";
        // Looks one unit past the end of the address. In a shared block the next address could
        // follow directly, so each one needs a zero of its own for code that takes the text as a
        // terminated string.
        EXPECT_EQ(*(w.SLemail[0].utf16() + w.SLemail[0].size()), 0) << "terminated";

        // Reading again replaces the list; the earlier copies keep their text.
        w.CDSemail.Close();
        w.CDSemail.Open();
        w.CDSemail.Append();
        w.CDSemail.FieldByName(QStringLiteral("emailadres")).SetAsString(QStringLiteral("vijf@zaak.be"));
        w.CDSemail.Post();
        w.FileReadAddresses();
        EXPECT_EQ(w.SLemail, QStringList{QStringLiteral("vijf@zaak.be")});
        EXPECT_EQ(w.ShownAddresses(), w.SLemail);
    }
    // The window is gone by now, so these strings have to keep the shared text alive themselves.
    // "een" was read twice and filed once, and the blank before "twee" is gone.
    EXPECT_EQ(kept, (QStringList{"een@zaak.be", "twee@zaak.be", "drie@zaak.be", "vier@zaak.be"}));
    kept.removeFirst();
    kept[0].append(QStringLiteral("x"));
    EXPECT_EQ(kept, (QStringList{"twee@zaak.bex", "drie@zaak.be", "vier@zaak.be"}));
    // The last holder of the shared text may grow in place.
    QString last = kept[1];
    // Clearing the list leaves "last" as the sole holder. The tail is longer than the address
    // itself, so the append must either find room or move the text, without losing what was there.
    kept.clear();
    last.append(QStringLiteral("-en-nog-een-lange-staart@elders.be"));
    EXPECT_EQ(last, QStringLiteral("drie@zaak.be-en-nog-een-lange-staart@elders.be"));
}

TEST(BulkMailFiling, ReadingAgainLetsGoOfTheEarlierTextOnlyOnce)
{
    // A new read drops the earlier addresses in one step per shared block: a copy kept of
    // one of them must still hold its text through later reads, and nothing may be left
    // over (the leak check) or freed twice (the address check) at the end.
    const auto read = [](TDOS1060Form &w, std::initializer_list<const char *> addresses) {
        w.CDSemail.Close();
        w.CDSemail.Open();
        for (const char *address : addresses) {
            w.CDSemail.Append();
            w.CDSemail.FieldByName(QStringLiteral("emailadres")).SetAsString(QLatin1String(address));
            w.CDSemail.Post();
        }
        w.FileReadAddresses();
    };
    QString kept;
    {
        TDOS1060Form w(nullptr);
        read(w, {"een@zaak.be", "twee@zaak.be", "drie@zaak.be"});
        kept = w.SLemail[1];
        read(w, {"vier@zaak.be", "vijf@zaak.be"});
        EXPECT_EQ(kept, QStringLiteral("twee@zaak.be"));
        // After a deletion the window's list and the shown one each hold their own strings.
        w.LBemail->setCurrentIndex(w.LBemail->model()->index(0, 0));
        w.BTNdelete->click();
        EXPECT_EQ(w.SLemail, QStringList{QStringLiteral("vier@zaak.be")});
        read(w, {"zes@zaak.be", "zeven@zaak.be", "acht@zaak.be"});
        EXPECT_EQ(w.ShownAddresses(), (QStringList{"acht@zaak.be", "zeven@zaak.be", "zes@zaak.be"}));
        EXPECT_EQ(kept, QStringLiteral("twee@zaak.be"));
    }
    // The window no longer exists, so the copy must be able to grow on its own.
    kept.append(QStringLiteral(".nl"));
    EXPECT_EQ(kept, QStringLiteral("twee@zaak.be.nl"));
}

TEST(BulkMailFiling, TheListShowsTheLastAddressFirstAndDeletesTheOneChosen)
{
    TDOS1060Form w(nullptr);
    for (const char *address : {"een@zaak.be", "twee@zaak.be", "drie@zaak.be", "vier@zaak.be"})
        w.AddEmail(QLatin1String(address), QString(), QString(), false);
    w.RefreshLists();
    EXPECT_EQ(w.ShownAddresses(), (QStringList{"vier@zaak.be", "drie@zaak.be", "twee@zaak.be", "een@zaak.be"}));
    EXPECT_EQ(w.LBemail->model()->rowCount(), 4);
    EXPECT_EQ(w.LBemail->model()->index(3, 0).data().toString(), QStringLiteral("een@zaak.be"));

    // Delete on the chosen row of the list (the second shown: "drie").
    w.LBemail->setCurrentIndex(w.LBemail->model()->index(1, 0));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent straight to the list, so the test needs neither a shown window nor the keyboard focus.
    QApplication::sendEvent(w.LBemail, &del);
    EXPECT_EQ(w.ShownAddresses(), (QStringList{"vier@zaak.be", "twee@zaak.be", "een@zaak.be"}));
    EXPECT_EQ(w.SLemail, (QStringList{"een@zaak.be", "twee@zaak.be", "vier@zaak.be"}));
    EXPECT_EQ(w.LBLaantal->text(), QStringLiteral("Emailadressen: 3."));

    // The last shown row too, then the first.
    w.LBemail->setCurrentIndex(w.LBemail->model()->index(2, 0));
    QApplication::sendEvent(w.LBemail, &del);
    w.LBemail->setCurrentIndex(w.LBemail->model()->index(0, 0));
    QApplication::sendEvent(w.LBemail, &del);
    EXPECT_EQ(w.ShownAddresses(), QStringList{QStringLiteral("twee@zaak.be")});
    EXPECT_EQ(w.SLemail, QStringList{QStringLiteral("twee@zaak.be")});
}

TEST(BulkMailFiling, TheRejectedLinesOfALargeSelectionAreShownSelectedAndCopied)
{
    // 20,000 relations as a large office selects them: some without an address, some with
    // an invalid one, many sharing one.
    TDOS1060Form w(nullptr);
    w.CDSemail.Open();
    for (int r = 0; r < 20'000; ++r) {
        w.CDSemail.Append();
        const QString address = r % 97 == 0 ? QString()
                                : r % 89 == 0 ? QStringLiteral("info(at)zaak%1").arg(r)
                                              : QStringLiteral("info@zaak%1.be").arg(r % 19'000);
        w.CDSemail.FieldByName(QStringLiteral("emailadres")).SetAsString(address);
        w.CDSemail.FieldByName(QStringLiteral("naam1")).SetAsString(QStringLiteral("Handelszaak nummer %1 bv").arg(r));
        w.CDSemail.FieldByName(QStringLiteral("KLNR")).SetAsString(QStringLiteral("%1/000").arg(r + 1, 6, 10, QChar(u'0')));
        w.CDSemail.Post();
    }
    w.FileReadAddresses();
    // 207 rows are multiples of 97 and have no address; 225 are multiples of 89, of which 3 (0,
    // 8633 and 17266) are multiples of 97 as well and already counted. That gives 207 + 222 = 429.
    // The addresses repeated from row 19,000 on are not among them.
    ASSERT_EQ(w.SLmislukt.size(), 429);
    EXPECT_EQ(w.SLmislukt.first(), QStringLiteral("Handelszaak nummer 0 bv-000001/000: GEEN emailadres: "));
    EXPECT_EQ(w.SLmislukt[1], QStringLiteral("Handelszaak nummer 89 bv-000090/000: ONGELDIG emailadres: info(at)zaak89"));
    const QString all = w.SLmislukt.join(u'\n');
    EXPECT_EQ(w.MEMOEmailsVerkeerd->toPlainText(), all);
    EXPECT_EQ(w.LBLverkeerd->text(), QStringLiteral("Ongeldige emailadressen: 429."));

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Saves a picture when the variable names a folder; the outcome of the test does not depend on
    // it.
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
        QApplication::processEvents();
        w.grab().save(out + QStringLiteral("/bulk-mail-20000.png"));
    }

    // Select all and copy, from the keyboard.
    ksb::relations::LinesView *box = w.MEMOEmailsVerkeerd;
    box->setFocus();
    // Emptied first, so that text left by an earlier copy cannot make the check pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), all);

    // A click selects a line, Shift+click the lines up to another; Ctrl+C copies them.
    const auto pointOf = [box](int line) {
        for (int y = 0; y < box->viewport()->height(); ++y)
            if (box->lineAt(QPoint(10, y)) == line)
                return QPoint(10, y + 2);
        ADD_FAILURE() << "line " << line << " not shown";
        return QPoint();
    };
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(2));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(4));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), w.SLmislukt.mid(2, 3).join(u'\n'));

    // The keys scroll: Space a page, End to the last line.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_GT(box->firstVisibleLine(), 10);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    // lineAt gives a negative number below the last line, so the search climbs from the bottom
    // edge until it meets text. Lines count from 0, so the last of 429 is 428.
    int bottom = box->viewport()->height() - 1;
    while (bottom > 0 && box->lineAt(QPoint(10, bottom)) < 0)
        --bottom;
    EXPECT_EQ(box->lineAt(QPoint(10, bottom)), 428) << "the last line at the bottom";
}

TEST(BulkMailFiling, TheRejectedLinesBoxPaintsAndScrollsAsAReadOnlyTextBox)
{
    // The box shows what a read-only plain-text box with the same lines shows, wrapped at
    // its width, with the same scroll bar, and with whole lines selected.
    QStringList lines;
    // Every third line is long enough to need wrapping at the box's width, so the number of rows
    // on screen differs from the number of lines. In the long text the first arg fills both places
    // marked %1.
    for (int i = 0; i < 300; ++i)
        lines << (i % 3 ? QStringLiteral("Zaak %1-%2/000: GEEN emailadres: ").arg(i).arg(i, 6, 10, QChar(u'0'))
                        : QStringLiteral("Handelszaak met een lange naam nummer %1 bv-%2/000: ONGELDIG emailadres: "
                                         "info(at)zaak%1")
                              .arg(i)
                              .arg(i, 6, 10, QChar(u'0')));
    // The page owns both boxes and deletes them. They get the same size and stand side by side
    // without overlapping, since the pictures are compared pixel by pixel.
    QWidget page;
    auto *box = new ksb::relations::LinesView(&page);
    auto *memo = new QPlainTextEdit(&page);
    memo->setReadOnly(true);
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(memo)})
        w->setGeometry(0, 0, 330, 260);
    memo->move(340, 0);
    box->setLines(lines);
    memo->setPlainText(lines.join(u'\n'));
    page.resize(680, 270);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Pending layout and scroll bar updates are handled first, or the two boxes might be compared
    // halfway. The scroll bar figures are checked apart from the picture, so a failure tells a
    // wrong layout from wrong painting. The state also names the saved pictures.
    const auto same = [&](const char *state) {
        QApplication::processEvents();
        const QScrollBar *a = box->verticalScrollBar(), *b = memo->verticalScrollBar();
        EXPECT_EQ(a->maximum(), b->maximum()) << state;
        EXPECT_EQ(a->pageStep(), b->pageStep()) << state;
        EXPECT_EQ(a->value(), b->value()) << state;
        const QImage mine = box->grab().toImage(), theirs = memo->grab().toImage();
        EXPECT_EQ(mine, theirs) << state;
        if (mine != theirs && !qEnvironmentVariableIsEmpty("KSB_SCREENSHOTS")) {
            mine.save(qEnvironmentVariable("KSB_SCREENSHOTS") + QStringLiteral("/lines-%1.png").arg(QLatin1String(state)));
            theirs.save(qEnvironmentVariable("KSB_SCREENSHOTS") + QStringLiteral("/memo-%1.png").arg(QLatin1String(state)));
        }
    };
    same("at the top");
    box->selectLines(1, 3);
    QTextCursor c(memo->document()->findBlockByNumber(1));
    c.setPosition(memo->document()->findBlockByNumber(4).position(), QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    same("lines selected");
    box->selectAll();
    memo->selectAll();
    same("all selected");
    // The scroll bar follows the box's size.
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(memo)})
        w->resize(330, 200);
    // A lower box changes the page step and the maximum but not the wrapping; the narrower one
    // after it wraps the long lines again and so changes the number of rows. Everything is still
    // selected in both.
    same("lower");
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(memo)})
        w->resize(250, 200);
    same("narrower");
}

} // namespace

