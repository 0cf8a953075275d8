// The UBL files linked to purchase and sales documents on the stand-in: the demo's files
// read back as their documents, a PDF made of one, and a document filled again from its
// UBL, through the bookkeeping proxy as the linked-files window calls them.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "LinkedUBL.h"
#include "PdfText.h"

#include "UBLKSB.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Calls go through proxy(), while sql() reads and writes the server's own database behind them. A
// test can therefore prepare a state that no call would produce, and check the outcome without
// relying on the methods under test.
class LinkedUBL : public DemoStandinTest {
protected:
    ksb::standin::Options options() override { return seededDemoOptions(dir); }
    void install(ksb::standin::StandinServer &s) override
    {
        ksb::standin::installApplicationServer(s);
        ksb::standin::seedLinkedUBLDemo(s);
    }

    // The values fill the question marks in order. The query comes back positioned before its
    // first row, so a caller must call next() before reading. A statement that fails marks the
    // test as failed but does not stop it, and the caller then simply finds no row.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q;
    }
    // The linked files of a document as "filenr name", in order.
    QStringList files(const char *dagb, int volgnr)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT filenr, filename FROM docfiles WHERE dossierid = 1 AND dagb = ? AND "
                                         "volgnr = ? ORDER BY filenr"),
                          {QLatin1String(dagb), volgnr});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u' ' + q.value(1).toString();
        return out;
    }
    // A missing row and an empty file both give an empty array, so the checks on the first bytes
    // of a PDF fail in either case.
    QByteArray content(const char *dagb, int volgnr, int filenr)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT content FROM docfiles WHERE dossierid = 1 AND dagb = ? AND volgnr = ? AND "
                                         "filenr = ?"),
                          {QLatin1String(dagb), volgnr, filenr});
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }
    // What a document's header and journal lines hold, as one text.
    QString figures(const char *dagb, int volgnr)
    {
        // The nine header values come first, in the order of this SELECT, then the journal lines
        // as brs:db/cr, all joined with a bar. Purchase 4 thus starts with
        // "000006/000|F|USD|484|84|INV-7781|", and the tests compare that beginning, so moving a
        // column breaks them.
        QSqlQuery h = sql(QStringLiteral("SELECT klnr, fc, munt, totaal, btw, ref, gm, bdatum, doc FROM doc_headers WHERE "
                                         "dossierid = 1 AND dagb = ? AND volgnr = ?"),
                          {QLatin1String(dagb), volgnr});
        QStringList out;
        // The bound of 9 must match the number of columns selected above. Without a header the
        // text holds the journal lines alone.
        if (h.next())
            for (int i = 0; i < 9; ++i)
                out << h.value(i).toString();
        // Sorting by the values themselves lets lines that were deleted and written again in
        // another order still compare equal.
        QSqlQuery l = sql(QStringLiteral("SELECT brs, db, cr FROM doc_lines WHERE dossierid = 1 AND dagb = ? AND volgnr = ? "
                                         "ORDER BY brs, db, cr"),
                          {QLatin1String(dagb), volgnr});
        while (l.next())
            out << QStringLiteral("%1:%2/%3").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString());
        return out.join(u'|');
    }
    // Success and refusal are folded into one text, so that a test compares either with a single
    // check, and a failure prints the server's reason.
    QString reprocess(const char *soortdoc, const char *dagb, int volgnr, int filenr)
    {
        auto r = proxy().B_DOC_AV_UpdateUBL(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr, filenr);
        return r->IsSuccess ? QStringLiteral("ok") : r->ExtMss;
    }
};

} // namespace

TEST_F(LinkedUBL, TheDemosFilesReadAsTheirDocumentsAndReprocessingChangesNothing)
{
    // Each row names a linked file and what must be read from it. The amounts agree with one
    // another: 484 less 84 leaves 400, and 21% of 400 is 84. The credit note keeps positive
    // amounts and is told apart by its "C".
    const struct {
        const char *soortdoc, *dagb;
        int volgnr, filenr;
        const char *version, *fc, *currency;
        double total, vat;
        bool pdf;
    } rows[] = {{"A", "AANK", 4, 1, "2.1", "F", "USD", 484, 84, false},
                {"A", "AANK", 3, 5, "2.0", "F", "EUR", 580.8, 100.8, false},
                {"V", "VERK", 2, 1, "2.1", "F", "EUR", 387.2, 67.2, true},
                {"A", "AANKCN", 1, 1, "2.1", "C", "EUR", 60.5, 10.5, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.dagb) + " " + std::to_string(row.volgnr));
        auto xml = TXMLDocument::Create();
        xml->LoadFromBytes(content(row.dagb, row.volgnr, row.filenr));
        TImportKSB ubl{QLatin1String(row.soortdoc)};
        // LeesDocument runs only once ImportXML has accepted the file. The assertion ends the test
        // here, because the values checked below would mean nothing otherwise.
        ASSERT_TRUE(ubl.ImportXML(QString(), xml) && ubl.LeesDocument());
        EXPECT_EQ(ubl.UBLVersionID(), QLatin1String(row.version));
        EXPECT_EQ(ubl.FC(), QLatin1String(row.fc));
        EXPECT_EQ(ubl.Munt(), QLatin1String(row.currency));
        EXPECT_DOUBLE_EQ(ubl.TotaalTeBetalen(), row.total);
        EXPECT_DOUBLE_EQ(ubl.TotaalBtw(), row.vat) << "the VAT in the document's own currency";
        EXPECT_EQ(ubl.Attachement().startsWith("%PDF-"), row.pdf);
        // Taken just before the call, so the comparison covers the header and the journal lines
        // that reprocessing could rewrite.
        const QString before = figures(row.dagb, row.volgnr);
        EXPECT_EQ(reprocess(row.soortdoc, row.dagb, row.volgnr, row.filenr), QStringLiteral("ok"));
        EXPECT_EQ(figures(row.dagb, row.volgnr), before);
    }
}

TEST_F(LinkedUBL, APdfOfTheUblIsLinkedAsAnUpload)
{
    auto r = proxy().B_DOCF_GeneratePDFfromXML(1, QStringLiteral("A"), QStringLiteral("AANK"), 4, 1);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // The PDF takes the next free filenr and the base name of its XML, and the XML itself stays in
    // place as file 1.
    EXPECT_EQ(files("AANK", 4), (QStringList{QStringLiteral("1 INV-7781.xml"), QStringLiteral("2 INV-7781.pdf")}));
    const QByteArray pdf = content("AANK", 4, 2);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Collapsing the white space keeps line and page breaks of the layout from splitting the
    // phrases searched for. The amount is expected with a decimal comma and two decimals.
    const QString words = pdfPageTexts(pdf).join(u'\n').simplified();
    EXPECT_TRUE(words.contains(QLatin1String("Factuur 00000004"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QLatin1String("Munt : USD")));
    EXPECT_TRUE(words.contains(QLatin1String("Te betalen 484,00")));

    // Refused: the demo's XML that is no UBL, a file that is not there, and a viewer.
    const struct {
        const char *dagb;
        int volgnr, filenr;
        const char *answer;
    } refused[] = {{"AANK", 3, 3, "Het bestand is geen UBL factuur of creditnota."},
                   {"AANK", 4, 9, "Bestand niet gevonden."}};
    for (const auto &row : refused) {
        SCOPED_TRACE(row.answer);
        auto no = proxy().B_DOCF_GeneratePDFfromXML(1, QStringLiteral("A"), QLatin1String(row.dagb), row.volgnr, row.filenr);
        EXPECT_FALSE(no->IsSuccess);
        EXPECT_EQ(no->ExtMss, QLatin1String(row.answer));
    }
    // The lower level takes effect without another login. It comes last because every later call
    // in this test would be refused as well.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    auto viewer = proxy().B_DOCF_GeneratePDFfromXML(1, QStringLiteral("A"), QStringLiteral("AANK"), 4, 1);
    EXPECT_EQ(viewer->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    // Still the XML and the first PDF: none of the three refused calls left a file behind.
    EXPECT_EQ(files("AANK", 4).size(), 2);
}

TEST_F(LinkedUBL, ReprocessingFindsTheRelationByVatNumberElseTheParameterRow)
{
    // Another supplier typed on the document: the UBL's VAT number brings back its own.
    sql(QStringLiteral("UPDATE doc_headers SET klnr = '000001/000' WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
    EXPECT_EQ(reprocess("A", "AANK", 4, 1), QStringLiteral("ok"));
    // The supplier goes from 000001/000 back to 000006/000. The comparison stops after the
    // reference, so the remaining header values and the journal lines play no part.
    EXPECT_TRUE(figures("AANK", 4).startsWith(QLatin1String("000006/000|F|USD|484|84|INV-7781|")));

    // A VAT number of no relation: the supplier of row 124.
    QSqlQuery row124 = sql(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = 124"));
    ASSERT_TRUE(row124.next());
    const QString supplier = row124.value(0).toString();
    row124.finish(); // the change below is seen by the server only once no read is open
    // With an empty supplier the last check would look for a text starting with "|F|USD|", which a
    // document without any relation would also match.
    ASSERT_FALSE(supplier.isEmpty());
    sql(QStringLiteral("UPDATE dosadr SET btwnr = 'NL999999999B01' WHERE dossierid = 1 AND kl = 'L' AND klnr = '000006/000'"));
    EXPECT_EQ(reprocess("A", "AANK", 4, 1), QStringLiteral("ok"));
    EXPECT_TRUE(figures("AANK", 4).startsWith(supplier + QStringLiteral("|F|USD|484|84|"))) << figures("AANK", 4).toStdString();
}

TEST_F(LinkedUBL, ReprocessingIsRefusedWhereTheDocumentMayNotChange)
{
    // A booked purchase with a UBL of its own.
    const QByteArray ubl = ksb::standin::ublOfDocument(server->storage().db(), 1, {1, QStringLiteral("A"), QStringLiteral("AANK"), 1});
    // The refusal below must come from the booking and not from the file, so the file has to be a
    // real UBL.
    ASSERT_FALSE(ubl.isEmpty());
    sql(QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, filename, ext, oms, "
                       "content) VALUES (1, 1, 'A', 'AANK', 1, 1, 0, 'booked.xml', '.xml', 'booked.xml', ?)"),
        {ubl});
    const QString booked = figures("AANK", 1);
    EXPECT_EQ(reprocess("A", "AANK", 1, 1), QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden."));
    EXPECT_EQ(reprocess("A", "AANK", 3, 3), QStringLiteral("Het bestand is geen UBL factuur of creditnota."));
    EXPECT_EQ(reprocess("A", "AANK", 99, 1), QStringLiteral("Document niet gevonden."));
    // The total now differs from the 484 in the UBL. If the viewer's call did go through, it would
    // put 484 back and the figures would change; with the total left alone, a refused and an
    // executed call would look the same.
    sql(QStringLiteral("UPDATE doc_headers SET totaal = 1 WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
    const QString changed = figures("AANK", 4);
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_EQ(reprocess("A", "AANK", 4, 1), QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    EXPECT_EQ(figures("AANK", 4), changed);
    EXPECT_EQ(figures("AANK", 1), booked);
}
