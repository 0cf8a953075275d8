// The PEPPOL document store on the stand-in, through the proxy as the PEPPOL documents
// window calls it: the demo's documents listed by selection, uploads and their checks,
// booking targets, resets, deletes, invoice responses and the booking and mailing jobs.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "PeppolDocuments.h"

#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Follows PEPPOL documents from listing and upload to booking, response, mailing and removal.
// Calls go through the proxy, except that SetUp books two documents directly in the store; jobs
// are submitted through the proxy and then run in process, so their effect is visible when the
// helper returns. Most outcomes are checked with SQL on the stored tables. The demo holds six
// purchases and three sales; with one of each booked, five and two still wait, and the expected
// counts build on that.
class PeppolDocuments : public WholeDemoStandinTest {
protected:
    // The oldest received and sent invoice booked, as the booking job books them.
    void SetUp() override
    {
        DemoStandinTest::SetUp();
        for (const char *id : {"F2024-1187", "00000101"}) {
            // The key is read before the write transaction begins; the transaction itself then
            // just does the booking.
            const TDOSpeppol k = keyOf(QLatin1String(id));
            server->storage().writeTransaction([&k](QSqlDatabase db) {
                EXPECT_TRUE(ksb::standin::processPeppolDocument(db, 1, k.soortdoc, k.Period, k.Volgnr));
            });
        }
    }

    // Values are bound by position to the question marks. The query comes back executed but not
    // yet on a row, so the caller has to call next() first.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q;
    }
    QString firstOf(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q = sql(statement, values);
        // Without a row this gives an empty string, which a comparison cannot tell from a stored
        // empty text.
        return q.next() ? q.value(0).toString() : QString();
    }
    // The list of a selection, one "period/volgnr doc_type ap_id" per row; the rows kept.
    QStringList list(TDOSpeppolsel sel, bool *ok = nullptr)
    {
        std::unique_ptr<TResult> result;
        auto sets = proxy().D_PEPPOL_GetH(&sel, result);
        if (ok)
            *ok = result && result->IsSuccess;
        // Dropped before the result is judged, so that after a failed call `rows` is null and not
        // the list of an earlier call.
        rows.reset();
        QStringList out;
        if (!result || !result->IsSuccess || !sets)
            return out;
        auto *t = sets->GetDataSet(QStringLiteral("PEPPOL"));
        rows = std::make_unique<ksb::memtable::TFDMemTable>();
        // The answer is released when this helper returns, while the tests read further fields
        // later; hence a copy of their own.
        rows->CopyDataSet(*t);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // A list must not carry the documents themselves, so this is checked for the rows of
            // every selection made through this helper.
            EXPECT_TRUE(rows->FieldByName(QStringLiteral("doc_content")).AsString().isEmpty());
            // Gives the UBL id, the type and the access point. A PDF without a UBL id therefore
            // starts with a blank, as in " PDF -1".
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows->FieldByName(QStringLiteral("ubl_id")).AsString(),
                            rows->FieldByName(QStringLiteral("doc_type")).AsString())
                       .arg(rows->FieldByName(QStringLiteral("ap_id")).AsInteger());
        }
        return out;
    }
    static TDOSpeppolsel selection(const char *kind)
    {
        // Selects the whole kind: -2 puts no limit on the access point, whereas -1 is itself a
        // value, that of documents added by hand. The percent signs match whatever number is
        // stored.
        TDOSpeppolsel sel;
        sel.soortdoc = QLatin1String(kind);
        sel.ap_id = -2;
        sel.docnr = sel.ap_documentid = QStringLiteral("%");
        return sel;
    }
    // The key of the stored document with that UBL id.
    TDOSpeppol keyOf(const QString &ublId)
    {
        // Kind, period and number together form the key that the calls take. An unknown id fails
        // the test but does not stop it: the key then has an empty kind and zeros.
        QSqlQuery q = sql(QStringLiteral("SELECT soortdoc, period, volgnr FROM peppoldocs WHERE ubl_id = ?"), {ublId});
        EXPECT_TRUE(q.next()) << ublId.toStdString();
        TDOSpeppol p;
        p.soortdoc = q.value(0).toString();
        p.Period = q.value(1).toInt();
        p.Volgnr = q.value(2).toInt();
        return p;
    }
    QString write(const char *mode, TDOSpeppol p)
    {
        // The document was passed by value, so the call works on a copy and the caller's document
        // can be used again. Success and refusal are folded into one string, which lets a test
        // compare either with a single line.
        auto r = proxy().D_PEPPOL_IUD(QLatin1String(mode), &p);
        return r->IsSuccess ? QStringLiteral("ok") : r->ExtMss;
    }
    QString respond(const TDOSpeppol &p, const char *code, const char *reasonCode = "", const char *reason = "")
    {
        auto r = proxy().D_PEPPOL_IMR_Send(p.soortdoc, p.Period, p.Volgnr, QLatin1String(code),
                                           QLatin1String(reasonCode), QLatin1String(reason));
        return r->IsSuccess ? QStringLiteral("ok") : r->ExtMss;
    }
    static TDOSpeppol upload(const char *kind, const char *type, const QByteArray &bytes, const QString &params)
    {
        TDOSpeppol p;
        p.soortdoc = QLatin1String(kind);
        p.doc_type = QLatin1String(type);
        // The content travels as base64 text within the record, so binary files pass through a
        // string field unharmed.
        p.doc_content = QString::fromLatin1(bytes.toBase64());
        p.params = params;
        return p;
    }
    // Changes the stored user while the session stays logged in, so it takes effect only if the
    // server looks up the level again for later calls.
    void setLevel(int level) { sql(QStringLiteral("UPDATE users SET level = ? WHERE loginname = 'demo'"), {level}); }
    // A refusal when submitting comes back as its message, before a job exists. Otherwise the
    // waiting jobs are run at once and the newest one is reported as status, error log and result,
    // which is why tests look at how the text begins.
    QString submit(TRPars &pars)
    {
        auto r = proxy().S_BS_Add(&pars);
        if (!r->IsSuccess)
            return r->ExtMss;
        ksb::standin::runPendingJobs(server->storage().db());
        // The result may be NULL, and joining NULL to a text makes the whole text NULL in SQL;
        // COALESCE keeps the status readable in that case.
        return firstOf(QStringLiteral("SELECT status || ' ' || errorlog || ' ' || COALESCE(resultaat, '') FROM agsm ORDER BY agsmid DESC LIMIT 1"));
    }

    std::unique_ptr<ksb::memtable::TFDMemTable> rows;
};

} // namespace

TEST_F(PeppolDocuments, TheDemoListsItsDocumentsBySelectionWithoutTheirContent)
{
    const QStringList purchases = list(selection("A"));
    EXPECT_EQ(purchases.size(), 6) << purchases.join(u',').toStdString();
    EXPECT_EQ(list(selection("V")).size(), 3);
    // Each case starts from the full selection of purchases and changes just what it is about, so
    // the expected rows show the effect of that filter.
    struct Case {
        const char *what;
        std::function<void(TDOSpeppolsel &)> change;
        QStringList expected;
    };
    // The two cases on access point 1 form a pair: the same two documents, first in the normal
    // order and then with OrderBy set to 1, which turns them round. The last case limits both ends
    // to today, a day on which the demo has no purchases.
    const Case cases[] = {
        {"PDF only", [](TDOSpeppolsel &s) { s.doc_type = QStringLiteral("PDF"); }, {QStringLiteral(" PDF -1")}},
        {"by hand", [](TDOSpeppolsel &s) { s.ap_id = -1; }, {QStringLiteral(" PDF -1")}},
        {"backup access point",
         [](TDOSpeppolsel &s) { s.ap_id = 1; },
         {QStringLiteral("2024/0456 UBL/XML 1"), QStringLiteral("FA240311 UBL/XML 1")}},
        {"number pattern", [](TDOSpeppolsel &s) { s.docnr = QStringLiteral("INV%"); }, {QStringLiteral("INV-55021 UBL/XML 0")}},
        {"newest first",
         [](TDOSpeppolsel &s) {
             s.OrderBy = 1;
             s.ap_id = 1;
         },
         {QStringLiteral("FA240311 UBL/XML 1"), QStringLiteral("2024/0456 UBL/XML 1")}},
        {"a day without documents",
         [](TDOSpeppolsel &s) { s.vandatum = s.totdatum = ksb::rtl::dateToDateTime(QDate::currentDate()); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDOSpeppolsel sel = selection("A");
        c.change(sel);
        EXPECT_EQ(list(sel), c.expected);
    }
    // The processed invoice names its booking document, which is in its journal.
    TDOSpeppolsel sel = selection("A");
    sel.docnr = QStringLiteral("F2024-1187");
    // Fatal, because the fields below are read from the row on which the helper's loop left the
    // table; with exactly one row there is no doubt which one that is.
    ASSERT_EQ(list(sel).size(), 1);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("processed")).AsBoolean());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ksb_dagb")).AsString(), QStringLiteral("AANK"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("laststatuscode")).AsString(), QStringLiteral("AP"));
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("ksb_datum")).IsNull());
    // Looks up the linked files by the year, journal and number that the list gave, which proves
    // that those three fields lead to the booking.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT COUNT(*) FROM docfiles WHERE dossierid = 1 AND bjnr = ? AND dagb = 'AANK' "
                                     "AND volgnr = ?"),
                      {rows->FieldByName(QStringLiteral("ksb_bjnr")).AsInteger(),
                       rows->FieldByName(QStringLiteral("ksb_volgnr")).AsInteger()}),
              QStringLiteral("2"))
        << "the UBL file and the PDF it carries";
}

TEST_F(PeppolDocuments, UploadsAreCheckedForTheirTypeContentAndTarget)
{
    const QString aank = TDOSpeppol::MakeUploadParams(1, QStringLiteral("A"), QStringLiteral("AANK"));
    ksb::standin::UblDraft invoice;
    invoice.id = QStringLiteral("UP-1");
    invoice.date = QDate::currentDate();
    invoice.supplierName = QStringLiteral("Leverancier");
    invoice.supplierVat = QStringLiteral("BE0477472701");
    invoice.customerName = QStringLiteral("Demo BV");
    invoice.customerVat = QStringLiteral("BE0202239951");
    invoice.base21 = 100;
    const QByteArray ubl = ksb::standin::ublDocument(invoice);
    // Adds a closed year 9 that ends the day before year 1 begins, so the two do not overlap. It
    // exists to have an upload aimed at a closed year refused.
    sql(QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, soort) SELECT dossierid, "
                       "9, 'OUD', 'Afgesloten', van - 365, van - 1, 'J', soort FROM boekjaren WHERE dossierid = 1 AND "
                       "nr = 1"));
    struct Case {
        TDOSpeppol doc;
        const char *answer;
    };
    // The refused cases differ from an accepted one in type, content or target. For a PDF the
    // opening characters suffice, since "%PDF-1.4 scan" is accepted; for UBL, being XML is not
    // enough, since an order is refused. A target must name an existing journal of the document's
    // own kind in an open year.
    const Case cases[] = {
        {upload("A", "PDF", "%PDF-1.4 scan", aank), "ok"},
        {upload("A", "UBL/XML", ubl, aank), "ok"},
        {upload("A", "PDF", "<html>not a pdf</html>", aank), "Het bestand is geen PDF-document."},
        {upload("A", "UBL/XML", "<Order/>", aank), "Het bestand is geen UBL-factuur of -creditnota."},
        {upload("A", "TXT", "tekst", aank), "Ongeldig documenttype"},
        {upload("A", "PDF", "%PDF-1.4", TDOSpeppol::MakeUploadParams(1, QStringLiteral("V"), QStringLiteral("VERK"))),
         "Het dagboek moet een dagboek van de soort A zijn."},
        {upload("A", "PDF", "%PDF-1.4", TDOSpeppol::MakeUploadParams(9, QStringLiteral("A"), QStringLiteral("AANK"))),
         "Boekjaar 9 is afgesloten."},
        {upload("A", "PDF", "%PDF-1.4", TDOSpeppol::MakeUploadParams(1, QStringLiteral("A"), QStringLiteral("XYZ"))),
         "Dagboek XYZ bestaat niet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString answer = write("I", c.doc);
        // Compares just the beginning, because a message may go on after the part given in the
        // table.
        EXPECT_TRUE(answer.startsWith(QLatin1String(c.answer))) << answer.toStdString();
    }
    // Stored by hand whatever origin the client names, with its UBL header.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT ap_id || ' ' || ubl_doctype || ' ' || ubl_id || ' ' || uploader FROM "
                                     "peppoldocs WHERE ubl_id = 'UP-1'")),
              QStringLiteral("-1 Invoice UP-1 demo"));
    setLevel(1);
    // A file and target of the sort accepted above, so the refusal can be put down to the lowered
    // level.
    EXPECT_EQ(write("I", upload("A", "PDF", "%PDF-1.4", aank)), QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
}

TEST_F(PeppolDocuments, TargetsResetsDeletesAndResponsesFollowTheirRules)
{
    // The keys are looked up before anything changes. The key of the processed invoice is needed
    // again after its deletion, when it must no longer be found.
    const TDOSpeppol processed = keyOf(QStringLiteral("F2024-1187"));
    const TDOSpeppol received = keyOf(QStringLiteral("INV-55021"));
    const TDOSpeppol sale = keyOf(QStringLiteral("00000102"));
    TDOSpeppol target = received;
    target.params = TDOSpeppol::MakeUploadParams(1, QStringLiteral("A"), QStringLiteral("AANKCN"));
    // A document that still waits may be given another journal; the one already booked is refused
    // just below, since its target has been used.
    EXPECT_EQ(write("UP", target), QStringLiteral("ok"));
    EXPECT_EQ(firstOf(QStringLiteral("SELECT params FROM peppoldocs WHERE ubl_id = 'INV-55021'")), target.params);
    target = processed;
    target.params = TDOSpeppol::MakeUploadParams(1, QStringLiteral("A"), QStringLiteral("AANK"));
    EXPECT_EQ(write("UP", target), QStringLiteral("Dit document werd reeds verwerkt in de boekhouding."));

    // Invoice responses: only on a received invoice with a UBL id; a refusal names a
    // listed reason and a comment.
    EXPECT_EQ(respond(received, "RE", "REF"), QStringLiteral("Een weigering vraagt een reden en een commentaar."));
    EXPECT_EQ(respond(received, "RE", "ZZZ", "fout"), QStringLiteral("Een weigering vraagt een reden en een commentaar."));
    EXPECT_EQ(respond(received, "RE", "PRI", "Prijs klopt niet"), QStringLiteral("ok"));
    EXPECT_EQ(firstOf(QStringLiteral("SELECT laststatuscode FROM peppoldocs WHERE ubl_id = 'INV-55021'")),
              QStringLiteral("RE"));
    // A refusal is not final: a later response on the same invoice is accepted.
    EXPECT_EQ(respond(received, "AP"), QStringLiteral("ok"));
    EXPECT_EQ(respond(received, "PD"), QStringLiteral("Ongeldige status \"PD\"."));
    EXPECT_EQ(respond(sale, "AP"), QStringLiteral("Enkel op een via PEPPOL ontvangen factuur kan geantwoord worden."));
    // Six responses were tried and two accepted; the refused ones must leave no row.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT COUNT(*) FROM peppolimr")), QStringLiteral("2"));

    // Reset from level 3; a user of level 2 may not.
    setLevel(2);
    EXPECT_EQ(write("RESET", processed), QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    setLevel(3);
    EXPECT_EQ(write("RESET", processed), QStringLiteral("ok"));
    // The reset clears the processed mark and sets the fiscal year to -1, which stands for no
    // booking.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT processed || ' ' || ksb_bjnr FROM peppoldocs WHERE ubl_id = 'F2024-1187'")),
              QStringLiteral("0 -1"));

    // Delete: a received document only when invoiced; one uploaded by hand always.
    EXPECT_EQ(write("D", received), QStringLiteral("Een ontvangen PEPPOL document kan niet verwijderd worden."));
    EXPECT_EQ(write("D", processed), QStringLiteral("ok")); // invoiced
    EXPECT_EQ(write("D", keyOf(QStringLiteral("00000103"))), QStringLiteral("ok"));
    EXPECT_EQ(write("D", processed), QStringLiteral("Document niet gevonden."));
    // The document exists, so this refusal is about the unknown operation.
    EXPECT_EQ(write("X", received), QStringLiteral("Onbekende bewerking \"X\"."));
}

TEST_F(PeppolDocuments, TheBookingJobBooksTheWaitingDocumentsOfTheKindInTheirJournalButNotRefusedOnes)
{
    // Gives the number of waiting documents per kind in one text, such as "A5 V2". The comparison
    // processed = 0 yields 1 or 0, so its sum counts the rows not yet booked.
    auto counts = [this] {
        return firstOf(QStringLiteral("SELECT group_concat(soortdoc || processed, ' ') FROM (SELECT soortdoc, "
                                      "SUM(processed = 0) AS processed FROM peppoldocs GROUP BY soortdoc)"));
    };
    EXPECT_EQ(counts(), QStringLiteral("A5 V2"));
    // The demo already has purchase bookings, so the result is measured as a difference.
    const int before = firstOf(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND soortdoc = 'A'"))
                           .toInt();
    TRPars pars;
    pars.RNr = 1003;
    pars.MSoort = 1;
    pars.Par1S = QStringLiteral("A");
    // The second submit is evaluated only if the check fails, since the streamed message belongs
    // to the failing branch; on success just one job runs.
    EXPECT_TRUE(submit(pars).startsWith(QLatin1String("3"))) << submit(pars).toStdString();
    // The refused invoice and the one received before stay, saying why.
    EXPECT_EQ(counts(), QStringLiteral("A2 V2"));
    // The inner query sorts by status, so the refused document comes before the one already known
    // in the joined text.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT group_concat(laststatuscode || ': ' || process_messages, ' | ') FROM "
                                     "(SELECT * FROM peppoldocs WHERE soortdoc = 'A' AND processed = 0 ORDER BY "
                                     "laststatuscode)")),
              QStringLiteral("RE: Niet geboekt: het document werd geweigerd. | XX: Niet geboekt: het document werd "
                             "reeds ontvangen."));
    EXPECT_EQ(firstOf(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND soortdoc = 'A'")).toInt(),
              before + 3);
    // The invoice with two PDFs has its XML and both PDFs linked; the PDF upload is a
    // scan document.
    const TDOSpeppol two = keyOf(QStringLiteral("INV-55021"));
    // Joins files to the document by the year, journal and number the booking wrote back. One XML
    // and two PDFs make three.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT COUNT(*) FROM docfiles f JOIN peppoldocs p ON p.ksb_bjnr = f.bjnr AND "
                                     "p.ksb_dagb = f.dagb AND p.ksb_volgnr = f.volgnr AND f.soortdoc = 'A' WHERE "
                                     "p.ubl_id = 'INV-55021'")),
              QStringLiteral("3"));
    EXPECT_EQ(firstOf(QStringLiteral("SELECT h.doc FROM doc_headers h JOIN peppoldocs p ON p.ksb_bjnr = h.bjnr AND "
                                     "p.ksb_dagb = h.dagb AND p.ksb_volgnr = h.volgnr AND h.soortdoc = 'A' WHERE "
                                     "p.doc_type = 'PDF'")),
              QStringLiteral("*SCAN*"));
    // The browser's panel counts what still waits.
    TDOCSel sel;
    std::unique_ptr<TResult> result;
    auto sets = proxy().B_DOC_Get(&sel, result);
    auto *waiting = sets->GetDataSet(QStringLiteral("PEPPOLCOUNT"));
    // One row per kind, A before V. The check is fatal because the lines below read both rows in
    // turn.
    ASSERT_EQ(waiting->RecordCount(), 2);
    EXPECT_EQ(waiting->FieldByName(QStringLiteral("soortdoc")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(waiting->FieldByName(QStringLiteral("aantal")).AsInteger(), 2) << "the refused and the known one";
    waiting->Next();
    EXPECT_EQ(waiting->FieldByName(QStringLiteral("soortdoc")).AsString(), QStringLiteral("V"));
    EXPECT_EQ(waiting->FieldByName(QStringLiteral("aantal")).AsInteger(), 2);
    // A viewer may not have documents booked.
    setLevel(1);
    // Submitting itself is refused, so the message comes back in place of a job's status.
    EXPECT_EQ(submit(pars), QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
}

TEST_F(PeppolDocuments, TheMailJobMarksTheDocumentsMailedAndRefusesABadRecipient)
{
    TDOSpeppolmailPars pars;
    pars.RNr = 2000;
    pars.MSoort = 1;
    pars.RModule = QStringLiteral("DOS");
    pars.Soortdoc = QStringLiteral("A");
    // The period has to reach back far enough for all six purchases, as the count of mailed
    // documents below relies on it.
    pars.vandatum = ksb::rtl::dateToDateTime(QDate::currentDate().addDays(-31));
    pars.totdatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    pars.OnlyNotMailed = true;
    // One address is good and one is not. The job must then send nothing at all, not even to the
    // good address, so the mailed marks still add up to 0.
    pars.Aan = QStringLiteral("boekhouding@klant.be; geen-adres");
    pars.Onderwerp = QStringLiteral("Aankoopdocumenten");
    pars.AantalPerBericht = 4;
    EXPECT_TRUE(submit(pars).contains(QLatin1String("Ongeldig e-mailadres"))) << submit(pars).toStdString();
    EXPECT_EQ(firstOf(QStringLiteral("SELECT SUM(mailed) FROM peppoldocs")), QStringLiteral("0"));
    pars.Aan = QStringLiteral("boekhouding@klant.be");
    // Failure would show in the job's stored result, which the helper appends to the status.
    EXPECT_FALSE(submit(pars).contains(QLatin1String("\"IsSuccess\":false")));
    EXPECT_EQ(firstOf(QStringLiteral("SELECT SUM(mailed) || ' ' || MIN(mail_to) FROM peppoldocs WHERE soortdoc = 'A'")),
              QStringLiteral("6 boekhouding@klant.be"));
    // Six documents at four per message make two messages, the second with the remaining two.
    EXPECT_EQ(firstOf(QStringLiteral("SELECT COUNT(*) FROM peppolmails")), QStringLiteral("2")); // 4 + 2
    // Only those not mailed yet: nothing more.
    EXPECT_TRUE(submit(pars).startsWith(QLatin1String("3")));
    EXPECT_EQ(firstOf(QStringLiteral("SELECT COUNT(*) FROM peppolmails")), QStringLiteral("2"));
}
