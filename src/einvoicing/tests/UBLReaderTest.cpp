/*
 * Checks how TImportUBL and the derived booking reader TImportKSB turn UBL invoices and credit
 * notes into header values, parties, VAT entries and lines. A document goes through two steps in
 * fixed order: ImportXML checks the root and binds the document, then LeesDocument checks the
 * version and fills the lists and parties. Input comes from fixture files or from short XML texts
 * put together by the helpers, so each case holds just the elements it is about. The tests also
 * fix how bad input ends: a false result, a warning with a fallback value, or an exception.
 */
#include "UBLKSB.h"

#include "DateTime.h"
#include "Exceptions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// UBL_READER_FIXTURES must expand to a string literal, since QStringLiteral does not accept a
// run-time value.
const QString kFixtures = QStringLiteral(UBL_READER_FIXTURES);
const QString kInvoiceNS = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCreditNoteNS = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2");
// Starts with a space because it is pasted directly behind the closing quote of the root's own
// xmlns attribute.
const QString kNamespaces
    = QStringLiteral(" xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""
                     " xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"");

std::shared_ptr<TXMLDocument> loadFile(const QString &path)
{
    auto doc = TXMLDocument::Create();
    doc->LoadFromFile(path);
    return doc;
}

// A text the parser refuses leaves here as EDOMParseError, before any reader is involved.
std::shared_ptr<TXMLDocument> loadText(const QString &xml)
{
    auto doc = TXMLDocument::Create();
    doc->LoadFromXML(xml);
    return doc;
}

// An invoice (or credit note) with the given content under its root.
QString invoiceXml(const QString &body, const QString &root = QStringLiteral("Invoice"))
{
    // Any root name other than CreditNote gets the invoice namespace.
    const QString ns = root == QLatin1String("CreditNote") ? kCreditNoteNS : kInvoiceNS;
    // The four values go into one arg() call, so a percent sequence inside the body is not taken
    // for a marker. %1 occurs twice, which keeps the closing tag equal to the opening one.
    return QStringLiteral("<?xml version=\"1.0\"?><%1 xmlns=\"%2\"%3>%4</%1>").arg(root, ns, kNamespaces, body);
}

QString creditNoteXml(const QString &body)
{
    return invoiceXml(body, QStringLiteral("CreditNote"));
}

// A reader that has read the text (ImportXML and LeesDocument both true).
template <class Reader = TImportUBL, class... Args> std::unique_ptr<Reader> read(const QString &xml, Args... args)
{
    // The extra arguments go to the reader's constructor, such as "V" or "A" for TImportKSB. The
    // checks are EXPECT and not ASSERT because ASSERT needs a function returning void. Exceptions
    // pass through, so tests that expect a refusal or a throw build their reader themselves.
    auto reader = std::make_unique<Reader>(args...);
    EXPECT_TRUE(reader->ImportXML(QString(), loadText(xml)));
    EXPECT_TRUE(reader->LeesDocument());
    return reader;
}

TDateTime date(int y, int m, int d)
{
    return ksb::rtl::dateToDateTime(QDate(y, m, d));
}

// The optional name is marker %5 but stands between ID and percentage in the text. Without a name
// the whole Name element is left out, rather than written empty: subtotal("100", "21", "S", "21")
// gives category S at 21 percent and no name.
QString subtotal(const QString &taxable, const QString &tax, const QString &category, const QString &percent,
    const QString &name = QString())
{
    return QStringLiteral("<cac:TaxSubtotal><cbc:TaxableAmount>%1</cbc:TaxableAmount><cbc:TaxAmount>%2</cbc:TaxAmount>"
                          "<cac:TaxCategory><cbc:ID>%3</cbc:ID>%5<cbc:Percent>%4</cbc:Percent></cac:TaxCategory>"
                          "</cac:TaxSubtotal>")
        .arg(taxable, tax, category, percent,
            name.isEmpty() ? QString() : QStringLiteral("<cbc:Name>%1</cbc:Name>").arg(name));
}

// Wraps the content as the supplier's party; the results are therefore read from Supplier.
QString party(const QString &content)
{
    return QStringLiteral("<cac:AccountingSupplierParty><cac:Party>%1</cac:Party></cac:AccountingSupplierParty>")
        .arg(content);
}

} // namespace

// ---- documents written to the public e-invoicing rules ------------------------------------

TEST(UBLReader, DocumentsReadAsTheirOwnTotals)
{
    struct Case {
        const char *file;
        const char *fc;
        const char *munt;
        double excl, btw, incl, toPay;
        size_t vatEntries, lines;
    };
    // The amounts can be checked by hand. The two-rate invoice has 250 at 21 percent, which is
    // 52.50, and 50 at 6 percent, which is 3.00: together 55.50 of VAT on 300.00. The credit note
    // has 21 percent of 50.00, which is 10.50. Its amounts stay positive; the kind of document is
    // told by FC alone.
    const Case cases[] = {
        { "invoice-be-two-rates.xml", "F", "EUR", 300.00, 55.50, 355.50, 355.50, 2, 2 },
        { "creditnote-be.xml", "C", "EUR", 50.00, 10.50, 60.50, 60.50, 1, 1 },
        // VAT in the document's currency, not the tax currency's 194.25.
        { "invoice-usd-vat-eur.xml", "F", "USD", 1000.00, 210.00, 1210.00, 1210.00, 1, 1 },
        { "invoice-with-pdf.xml", "F", "EUR", 300.00, 55.50, 355.50, 355.50, 2, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TImportUBL reader;
        ASSERT_TRUE(reader.ImportXML(QString(), loadFile(kFixtures + QLatin1Char('/') + QLatin1String(c.file))));
        ASSERT_TRUE(reader.LeesDocument());
        EXPECT_EQ(reader.FC(), QLatin1String(c.fc));
        EXPECT_EQ(reader.Munt(), QLatin1String(c.munt));
        EXPECT_DOUBLE_EQ(reader.TotaalExcl(), c.excl);
        EXPECT_DOUBLE_EQ(reader.TotaalBtw(), c.btw);
        EXPECT_DOUBLE_EQ(reader.TotaalIncl(), c.incl);
        EXPECT_DOUBLE_EQ(reader.TotaalTeBetalen(), c.toPay);
        // Holds the three totals against each other as read, so one taken from the wrong element
        // shows up even if the table were adapted to it.
        EXPECT_DOUBLE_EQ(reader.TotaalExcl() + reader.TotaalBtw(), reader.TotaalIncl());
        EXPECT_EQ(reader.BtwList.size(), c.vatEntries);
        EXPECT_EQ(reader.InvoiceLines.size(), c.lines);
        EXPECT_TRUE(reader.Warnings.isEmpty()) << reader.Warnings.join(QLatin1Char('|')).toStdString();
    }
}

// Follows one complete document through every part of the result: header, payment details, both
// parties and both lines.
TEST(UBLReader, BelgianInvoiceHeaderPartiesAndLines)
{
    TImportUBL r;
    ASSERT_TRUE(r.ImportXML(QString(), loadFile(kFixtures + QStringLiteral("/invoice-be-two-rates.xml"))));
    ASSERT_TRUE(r.LeesDocument());
    EXPECT_EQ(r.Doc(), QStringLiteral("VF2024-0042"));
    // The digits are joined across the letters and the dash: VF2024-0042 gives 2024 and 0042,
    // together the eight characters of 20240042.
    EXPECT_EQ(r.QVDoc(), QStringLiteral("20240042"));
    EXPECT_EQ(r.Datum(), date(2024, 3, 5));
    EXPECT_EQ(r.VervalDatum(), date(2024, 4, 4));
    // The last two digits are the check number, the first ten modulo 97: 0909337554 leaves 93.
    EXPECT_EQ(r.GestructuureerdeMededeling(), QStringLiteral("+++090/9337/55493+++"));
    EXPECT_EQ(r.IBAN(), QStringLiteral("BE68539007547034"));
    EXPECT_EQ(r.BIC(), QStringLiteral("GEBABEBB"));
    EXPECT_EQ(r.BuyerReference(), QStringLiteral("PO-7781"));
    // A line break follows even a single note, and the payment terms and the line's Opm are built
    // the same way. Comparing without the break would fail.
    EXPECT_EQ(r.Notes(), QStringLiteral("Levering week 10\r\n"));
    EXPECT_EQ(r.Betalingsvoorwaarde(), QStringLiteral("30 dagen na factuurdatum\r\n"));
    // A single percentage is given when the document has one VAT entry, as in the currency test
    // with 21. With 21 and 6 side by side there is no single answer and the result is 0.
    EXPECT_DOUBLE_EQ(r.BtwP(), 0); // two rates

    // KL tells the two kinds of party apart: L on the supplier, K on the customer. The relation
    // lookup receives the same letters.
    EXPECT_EQ(r.Supplier->MyAdr->KL, QStringLiteral("L"));
    EXPECT_EQ(r.Supplier->MyAdr->Naam1, QStringLiteral("Bakkerij Peeters"));
    EXPECT_EQ(r.Supplier->MyAdr->BtwNr, QStringLiteral("BE0477.472.701"));
    EXPECT_EQ(r.Supplier->MyAdr->Adres, QStringLiteral("Kerkstraat 12"));
    EXPECT_EQ(r.Supplier->MyAdr->PC, QStringLiteral("9000"));
    EXPECT_EQ(r.Supplier->MyAdr->GEM, QStringLiteral("Gent"));
    EXPECT_EQ(r.Supplier->MyAdr->ISOLand, QStringLiteral("BE"));
    EXPECT_EQ(r.Supplier->MyContact->Naam, QStringLiteral("An Peeters"));
    EXPECT_EQ(r.Supplier->MyContact->TelNr, QStringLiteral("+32 9 123 45 67"));
    EXPECT_EQ(r.Supplier->MyContact->EmailAdres, QStringLiteral("an@bakkerij-peeters.be"));
    EXPECT_EQ(r.Customer->MyAdr->KL, QStringLiteral("K"));
    EXPECT_EQ(r.Customer->MyAdr->KLNR, QStringLiteral("400012")); // party identifier QV5:KLNR

    // A reference into the reader's own list, valid as long as r lives.
    const TXMLLijn &l1 = *r.InvoiceLines[0];
    EXPECT_EQ(l1.ID, QStringLiteral("1"));
    EXPECT_EQ(l1.SellerID, QStringLiteral("T-100"));
    EXPECT_EQ(l1.Oms, QStringLiteral("Feesttaart"));
    EXPECT_EQ(l1.Description, QStringLiteral("Taart"));
    // On invoice lines the unit code is put in parentheses. Credit-note lines keep it bare, as the
    // test of both line kinds shows.
    EXPECT_EQ(l1.Eenh, QStringLiteral("(C62)"));
    EXPECT_EQ(l1.Brs, QStringLiteral("604000"));
    EXPECT_DOUBLE_EQ(l1.Aantal, 10);
    EXPECT_DOUBLE_EQ(l1.Prijs, 25);
    EXPECT_DOUBLE_EQ(l1.TotaalExcl, 250);
    EXPECT_DOUBLE_EQ(l1.BTWp, 21);
    EXPECT_EQ(l1.TaxId, QStringLiteral("S"));
    const TXMLLijn &l2 = *r.InvoiceLines[1];
    EXPECT_EQ(l2.Opm, QStringLiteral("Vers\r\n"));
    EXPECT_DOUBLE_EQ(l2.BTWp, 6);
    EXPECT_EQ(l2.Eenh, QStringLiteral("(KGM)"));
}

TEST(UBLReader, ForeignCurrencyInvoiceTakesTheDocumentCurrencyVat)
{
    TImportUBL r;
    ASSERT_TRUE(r.ImportXML(QString(), loadFile(kFixtures + QStringLiteral("/invoice-usd-vat-eur.xml"))));
    ASSERT_TRUE(r.LeesDocument());
    ASSERT_EQ(r.BtwList.size(), 1u);
    // 210 is 21 percent of the taxable 1000, both in dollars. The same VAT in the tax currency,
    // 194.25, must not become a second entry, nor replace this one.
    EXPECT_DOUBLE_EQ(r.BtwList[0]->BTW, 210);
    EXPECT_DOUBLE_EQ(r.BtwList[0]->TaxbleAmount, 1000);
    EXPECT_DOUBLE_EQ(r.BtwP(), 21);
    EXPECT_EQ(r.VervalDatum(), date(2024, 3, 11)); // no DueDate: the payment means' date
    EXPECT_EQ(r.PayeeFinancialAccount(), QStringLiteral("BE71096123456769"));
}

TEST(UBLReader, EmbeddedPdfAttachment)
{
    TImportUBL r;
    ASSERT_TRUE(r.ImportXML(QString(), loadFile(kFixtures + QStringLiteral("/invoice-with-pdf.xml"))));
    ASSERT_TRUE(r.LeesDocument());
    // References are counted, not files: the PDF is one and the order reference without a file is
    // the other. The valid indexes are therefore 0 and 1, and 2 is the first one past the end.
    EXPECT_EQ(r.AttachementCount(), 2);
    EXPECT_TRUE(r.Attachement().startsWith("%PDF-1.4\n"));
    EXPECT_EQ(r.AttachementFilename(), QStringLiteral("VF2024-0043.pdf"));
    EXPECT_EQ(r.AdditionalDocumentReferenceID(), QStringLiteral("VF2024-0043.pdf"));
    EXPECT_EQ(r.Referentie(), QStringLiteral("ORDER-991")); // the reference without a file
    EXPECT_EQ(r.GetAttachementMimeCodeByID(0), QStringLiteral("application/pdf"));
    EXPECT_EQ(r.GetAttachementFileNameByID(0), QStringLiteral("VF2024-0043.pdf"));
    // The content is given out for the mime type it is stored under. Another type or an index out
    // of range gives an empty text, not an exception.
    EXPECT_TRUE(r.GetAttachementBase64ByID(0, QStringLiteral("application/pdf")).contains(QLatin1String("JVBERi0x")));
    EXPECT_TRUE(r.GetAttachementBase64ByID(0, QStringLiteral("image/png")).isEmpty());
    EXPECT_TRUE(r.GetAttachementBase64ByID(2, QStringLiteral("application/pdf")).isEmpty()); // past the last

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("zonder-bijlage.xml"));
    // With false the attachments are left out of the saved file, while the rest of the document
    // must survive unchanged.
    r.SaveToFile(saved, false);
    TImportUBL again;
    // LeesDocument is not called on this reader: attachment and payable total can be asked as soon
    // as ImportXML has bound the document.
    ASSERT_TRUE(again.ImportXML(QString(), loadFile(saved)));
    EXPECT_TRUE(again.Attachement().isEmpty());
    EXPECT_DOUBLE_EQ(again.TotaalTeBetalen(), 355.50);
}

// ---- root check and version ---------------------------------------------------------------

TEST(UBLReader, RootCheck)
{
    struct Case {
        const char *name;
        QString xml;
        bool accepted;
        const char *fc;
    };
    // The root is recognised by its local name together with its namespace, so a prefix or a
    // comment in front makes no difference. The right name in a wrong namespace is refused, and so
    // is an Order in the invoice namespace. For an invoice root the type code then decides between
    // F and C.
    const Case cases[] = {
        { "invoice 380", invoiceXml(QStringLiteral("<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>")), true, "F" },
        { "invoice 381 is a credit note", invoiceXml(QStringLiteral("<cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>")),
            true, "C" },
        { "credit note", creditNoteXml(QString()), true, "C" },
        { "prefixed root",
            QStringLiteral("<?xml version=\"1.0\"?><!-- received --><inv:Invoice xmlns:inv=\"%1\"%2><cbc:ID>1</cbc:ID>"
                           "</inv:Invoice>")
                .arg(kInvoiceNS, kNamespaces),
            true, "F" },
        { "invoice in another namespace",
            QStringLiteral("<Invoice xmlns=\"urn:example:invoice\"><ID>1</ID></Invoice>"), false, "" },
        { "credit note under the invoice namespace",
            QStringLiteral("<CreditNote xmlns=\"%1\"/>").arg(kInvoiceNS), false, "" },
        { "order", QStringLiteral("<Order xmlns=\"%1\"/>").arg(kInvoiceNS), false, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TImportUBL r;
        // FC is known after ImportXML, without LeesDocument. A refused document leaves it empty.
        EXPECT_EQ(r.ImportXML(QStringLiteral("L"), loadText(c.xml)), c.accepted);
        EXPECT_EQ(r.FC(), QLatin1String(c.fc));
    }
    // An invoice typed 381 still reads its lines as invoice lines.
    auto r = read(invoiceXml(QStringLiteral("<cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>"
                                            "<cac:InvoiceLine><cbc:ID>7</cbc:ID></cac:InvoiceLine>")));
    // The element name of the lines follows the root, not the type code. Looking for
    // CreditNoteLine because FC is C would find nothing here.
    ASSERT_EQ(r->InvoiceLines.size(), 1u);
    EXPECT_EQ(r->InvoiceLines[0]->ID, QStringLiteral("7"));
    // Nothing is bound before ImportXML.
    TImportUBL empty;
    // A reader without a document answers with defaults, so its getters can be called at any time.
    EXPECT_EQ(empty.QVDoc(), QStringLiteral("*SCAN*"));
    EXPECT_DOUBLE_EQ(empty.TotaalTeBetalen(), 0);
}

TEST(UBLReader, VersionCheck)
{
    // A document without a version element is accepted like 2.0 and 2.1.
    const std::pair<QString, bool> cases[] = {
        { QString(), true },
        { QStringLiteral("<cbc:UBLVersionID>2.0</cbc:UBLVersionID>"), true },
        { QStringLiteral("<cbc:UBLVersionID>2.1</cbc:UBLVersionID>"), true },
        { QStringLiteral("<cbc:UBLVersionID>2.2</cbc:UBLVersionID>"), false },
    };
    for (const auto &[version, accepted] : cases) {
        SCOPED_TRACE(version.toStdString());
        TImportUBL r;
        // The version is no concern of ImportXML, which accepts 2.2 as well; it is LeesDocument
        // that returns false. The empty line in the body is there to show that the refusal comes
        // before any line is read.
        ASSERT_TRUE(r.ImportXML(QString(), loadText(invoiceXml(version + QStringLiteral("<cac:InvoiceLine/>")))));
        EXPECT_EQ(r.LeesDocument(), accepted);
        EXPECT_EQ(r.InvoiceLines.size(), accepted ? 1u : 0u);
    }
}

// ---- received documents are hostile -------------------------------------------------------

TEST(UBLReader, HostileDocumentsAreRefused)
{
    // The document type points to a file outside the document. The refusal has to come while
    // loading, so that the file is never fetched.
    const QString doctype = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE Invoice SYSTEM \"file:///etc/passwd\">"
                                           "<Invoice xmlns=\"%1\"/>")
                                .arg(kInvoiceNS);
    // Entities that multiply: lol3 stands for eight times lol2, which is ten times lol, so one
    // reference grows to 80 copies. With more levels the growth would be exponential, hence a
    // document with such declarations is refused and not expanded.
    const QString bomb = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                                        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                                        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
                                        "<Invoice xmlns=\"%1\"><cbc:ID xmlns:cbc=\"x\">&lol3;</cbc:ID></Invoice>")
                             .arg(kInvoiceNS);
    EXPECT_THROW(loadText(doctype), EDOMParseError);
    EXPECT_THROW(loadText(bomb), EDOMParseError);

    // A basic component under a foreign namespace is not read as one: the reading ends
    // with an error the caller treats as a document it cannot read.
    TImportUBL r;
    // The root has the right namespace, so ImportXML accepts it. Just the cbc prefix is bound
    // elsewhere, which comes to light when LeesDocument looks at the version.
    ASSERT_TRUE(r.ImportXML(QString(),
        loadText(QStringLiteral("<Invoice xmlns=\"%1\" xmlns:cbc=\"urn:example:other\"><cbc:UBLVersionID>2.1"
                                "</cbc:UBLVersionID></Invoice>")
                     .arg(kInvoiceNS))));
    EXPECT_THROW(r.LeesDocument(), EXMLError);
}

// ---- header values ------------------------------------------------------------------------

TEST(UBLReader, DocumentNumbers)
{
    struct Case {
        const char *id;
        // A reference, so the string named in the table must outlive it. That is why other is a
        // separate variable declared before the cases.
        const QString &profile;
        const char *doc;
        const char *qvdoc;
    };
    const QString other = QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
    // Two rules side by side. Doc keeps the number as it is, except under the two service
    // profiles, where more than 8 characters are cut to the last 8. QVDoc takes the digits under
    // any profile, keeps the last 8 and fills up with zeros: 12 becomes 00000012 and F-123456
    // becomes 00123456. A number without digits gives *SCAN*.
    const Case cases[] = {
        { "INV-2024-000123456", kTeamleaderEFFFProfileID, "00123456", "00123456" },
        { "INV-2024-000123456", kBillitEFFFProfileID, "00123456", "00123456" },
        { "INV-2024-000123456", other, "INV-2024-000123456", "00123456" },
        { "F-123456", kTeamleaderEFFFProfileID, "F-123456", "00123456" }, // 8 characters
        { "12", other, "12", "00000012" },
        { "CREDIT", other, "CREDIT", "*SCAN*" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        auto r = read(invoiceXml(QStringLiteral("<cbc:ProfileID>%1</cbc:ProfileID><cbc:ID>%2</cbc:ID>")
                                     .arg(c.profile, QLatin1String(c.id))));
        EXPECT_EQ(r->Doc(), QLatin1String(c.doc));
        EXPECT_EQ(r->QVDoc(), QLatin1String(c.qvdoc));
    }
}

// Fixes the order of the sources: the due date, then the date of the payment means, then the issue
// date as the last resort.
TEST(UBLReader, DueDates)
{
    // The issue date differs from each due date in the table, so the expected value shows which
    // source was used.
    const QString issue = QStringLiteral("<cbc:IssueDate>2024-05-02</cbc:IssueDate>");
    struct Case {
        const char *name;
        QString xml;
        TDateTime due;
        bool warning;
    };
    // Falling back to the issue date gives a warning if the due date is invalid or there are no
    // payment means at all. A payment date that is present but blank falls back silently, and a
    // credit note takes its issue date without a warning. Spaces around a date are ignored.
    const Case cases[] = {
        { "due date", invoiceXml(issue + QStringLiteral("<cbc:DueDate>2024-06-01</cbc:DueDate>")), date(2024, 6, 1),
            false },
        { "payment means' date",
            invoiceXml(issue + QStringLiteral("<cac:PaymentMeans><cbc:PaymentDueDate> 2024-06-15 </cbc:PaymentDueDate>"
                                              "</cac:PaymentMeans>")),
            date(2024, 6, 15), false },
        { "blank payment date", invoiceXml(issue + QStringLiteral("<cac:PaymentMeans><cbc:PaymentDueDate> "
                                                                  "</cbc:PaymentDueDate></cac:PaymentMeans>")),
            date(2024, 5, 2), false },
        { "no payment means", invoiceXml(issue), date(2024, 5, 2), true },
        { "invalid due date", invoiceXml(issue + QStringLiteral("<cbc:DueDate>2024-13-45</cbc:DueDate>")),
            date(2024, 5, 2), true },
        { "service profile reads the payment means only",
            invoiceXml(QStringLiteral("<cbc:ProfileID>%1</cbc:ProfileID>").arg(kTeamleaderEFFFProfileID) + issue
                + QStringLiteral("<cbc:DueDate>2024-06-01</cbc:DueDate><cac:PaymentMeans><cbc:PaymentDueDate>"
                                 "2024-07-01</cbc:PaymentDueDate></cac:PaymentMeans>")),
            date(2024, 7, 1), false },
        { "credit note: its issue date",
            creditNoteXml(QStringLiteral("<cbc:IssueDate>2024-05-03</cbc:IssueDate>")), date(2024, 5, 3), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = read(c.xml);
        EXPECT_EQ(r->VervalDatum(), c.due);
        EXPECT_EQ(r->Warnings.size(), c.warning ? 1 : 0);
        if (c.warning)
            EXPECT_TRUE(r->Warnings.value(0).startsWith(QLatin1String("Vervaldatum:")));
    }
}

// Twelve digits are split 3, 4 and 5 between the plus signs, and a text that already starts with
// +++ is kept as it is, even "+++1". Other references, such as one starting with RF, are not
// structured communications and give an empty text.
TEST(UBLReader, StructuredCommunication)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("<cbc:PaymentID>090933755493</cbc:PaymentID>"), QStringLiteral("+++090/9337/55493+++") },
        { QStringLiteral("<cbc:PaymentID>+++090/9337/55493+++</cbc:PaymentID>"), QStringLiteral("+++090/9337/55493+++") },
        { QStringLiteral("<cbc:PaymentID>RF18539007547034</cbc:PaymentID>"), QString() },
        { QStringLiteral("<cbc:PaymentID>+++1</cbc:PaymentID>"), QStringLiteral("+++1") },
        { QStringLiteral("<cbc:InstructionID>123456789012</cbc:InstructionID><cbc:PaymentID>A</cbc:PaymentID>"
                         "<cbc:PaymentID>B</cbc:PaymentID>"),
            QStringLiteral("+++123/4567/89012+++") },
    };
    // In the last case two payment IDs leave no single one to use, and the instruction ID supplies
    // the digits: 123456789012 becomes 123, 4567 and 89012.
    for (const auto &[means, expected] : cases) {
        SCOPED_TRACE(means.toStdString());
        auto r = read(invoiceXml(QStringLiteral("<cac:PaymentMeans>%1</cac:PaymentMeans>").arg(means)));
        EXPECT_EQ(r->GestructuureerdeMededeling(), expected);
    }
    // Two payment means: none.
    auto r = read(invoiceXml(QStringLiteral("<cac:PaymentMeans><cbc:PaymentID>090933755493</cbc:PaymentID>"
                                            "</cac:PaymentMeans><cac:PaymentMeans/>")));
    // The first payment means holds a usable number, yet with a second one present it is not clear
    // which applies, so neither is taken.
    EXPECT_TRUE(r->GestructuureerdeMededeling().isEmpty());
    EXPECT_TRUE(r->IBAN().isEmpty());
}

// Header values that cannot be read do not stop the reading: they become 0 and may leave a
// warning, unlike the VAT total's amount, which ends it.
TEST(UBLReader, HeaderAmountsAndWarnings)
{
    auto r = read(invoiceXml(QStringLiteral(
        "<cbc:IssueDate>31-12-2024</cbc:IssueDate><cac:LegalMonetaryTotal>"
        "<cbc:PayableAmount>twaalf</cbc:PayableAmount><cbc:TaxExclusiveAmount> 1e2 </cbc:TaxExclusiveAmount>"
        "<cbc:PrepaidAmount><!-- c -->x<!-- d --></cbc:PrepaidAmount></cac:LegalMonetaryTotal>")));
    EXPECT_DOUBLE_EQ(r->TotaalTeBetalen(), 0);
    // Spaces around the number are ignored and an exponent is allowed, so " 1e2 " is 100.
    EXPECT_DOUBLE_EQ(r->TotaalExcl(), 100);
    EXPECT_DOUBLE_EQ(r->TotaalKorting(), 0); // absent
    // The x between two comments also ends as 0, but adds no warning: the three counted below are
    // those of the payable amount and the date.
    EXPECT_DOUBLE_EQ(r->TotaalVoorschot(), 0);
    // Day first is not the expected year-month-day form, so the date is 0. It is read twice on
    // purpose, because each call converts again and adds its own warning.
    EXPECT_EQ(r->Datum(), 0);
    EXPECT_EQ(r->Datum(), 0);
    ASSERT_EQ(r->Warnings.size(), 3); // the amount once, the date at each read
    EXPECT_TRUE(r->Warnings[0].contains(QLatin1String("twaalf")));
    EXPECT_TRUE(r->Warnings[1].startsWith(QLatin1String("Datum:")));
    EXPECT_TRUE(r->Warnings[2].startsWith(QLatin1String("Datum:")));
}

// ---- VAT list -----------------------------------------------------------------------------

TEST(UBLReader, VatList)
{
    // The two S subtotals agree in rate, category and name and may merge, 21 plus 10.50 making
    // 31.50. The Z subtotal differs from them in category alone, which is enough to keep it apart.
    const QString s21a = subtotal("100", "21", "S", "21", "Standaard");
    const QString s21b = subtotal("50", "10.50", "S", "21", "Standaard");
    const QString z21 = subtotal("10", "0", "Z", "21", "Standaard");
    struct Case {
        const char *name;
        QString body;
        std::vector<double> amounts;
    };
    // In the third case the first line gives 21 from its first tax total, its second total is
    // passed over, the line without VAT is skipped and the last line adds 10.50. In the fourth
    // case two totals compete in the same currency; no choice is made and the list stays empty,
    // without falling back to an addition of the two.
    const Case cases[] = {
        { "same rate, category and name merge",
            QStringLiteral("<cac:TaxTotal><cbc:TaxAmount>31.50</cbc:TaxAmount>%1%2</cac:TaxTotal>").arg(s21a, s21b),
            { 31.50 } },
        { "another category stays apart",
            QStringLiteral("<cac:TaxTotal><cbc:TaxAmount>21</cbc:TaxAmount>%1%2</cac:TaxTotal>").arg(s21a, z21),
            { 21, 0 } },
        { "no document total: the lines' first totals",
            QStringLiteral("<cac:InvoiceLine><cac:TaxTotal><cbc:TaxAmount>21</cbc:TaxAmount>%1</cac:TaxTotal>"
                           "<cac:TaxTotal>%2</cac:TaxTotal></cac:InvoiceLine><cac:InvoiceLine/>"
                           "<cac:InvoiceLine><cac:TaxTotal>%3</cac:TaxTotal></cac:InvoiceLine>")
                .arg(s21a, z21, s21b),
            { 31.50 } },
        { "two totals in one currency: none is the document's",
            QStringLiteral("<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode><cac:TaxTotal><cbc:TaxAmount>21"
                           "</cbc:TaxAmount>%1</cac:TaxTotal><cac:TaxTotal><cbc:TaxAmount>10.50</cbc:TaxAmount>%2"
                           "</cac:TaxTotal>")
                .arg(s21a, s21b),
            {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = read(invoiceXml(c.body));
        std::vector<double> amounts;
        for (const auto &b : r->BtwList)
            amounts.push_back(b->BTW);
        // Exact comparison of doubles works here because 21, 10.5 and 31.5 have an exact binary
        // form. New cases with amounts such as 0.10 would need a tolerance.
        EXPECT_EQ(amounts, c.amounts);
    }
    // The document total's own amount must be a number.
    TImportUBL bad;
    ASSERT_TRUE(bad.ImportXML(QString(),
        loadText(invoiceXml(QStringLiteral("<cac:TaxTotal><cbc:TaxAmount>veel</cbc:TaxAmount></cac:TaxTotal>")))));
    // Stricter than the payable amount, where a text that is no number counts as 0 with a warning.
    EXPECT_THROW(bad.LeesDocument(), ksb::rtl::EConvertError);
    // The service profile reads the lines' VAT, and every line must carry one.
    auto lineVat = read(invoiceXml(QStringLiteral("<cbc:ProfileID>%1</cbc:ProfileID><cac:TaxTotal><cbc:TaxAmount>99"
                                                  "</cbc:TaxAmount>%2</cac:TaxTotal><cac:InvoiceLine><cac:TaxTotal>%3"
                                                  "</cac:TaxTotal></cac:InvoiceLine>")
                                       .arg(kTeamleaderEFFFProfileID, subtotal("1", "99", "S", "21"), s21b)));
    ASSERT_EQ(lineVat->BtwList.size(), 1u);
    EXPECT_DOUBLE_EQ(lineVat->BtwList[0]->BTW, 10.50);
    EXPECT_DOUBLE_EQ(lineVat->BtwP(), 21);
    TImportUBL missing;
    ASSERT_TRUE(missing.ImportXML(QString(),
        loadText(invoiceXml(QStringLiteral("<cbc:ProfileID>%1</cbc:ProfileID><cac:InvoiceLine/>")
                                .arg(kTeamleaderEFFFProfileID)))));
    // Under another profile a line without VAT is simply skipped, as in the table above.
    EXPECT_THROW(missing.LeesDocument(), EXMLError);
}

// ---- parties ------------------------------------------------------------------------------

TEST(UBLReader, PartyVatNumberAndNames)
{
    struct Case {
        const char *name;
        QString party;
        const char *vat;
        const char *naam1;
    };
    // The sources are tried in turn: tax scheme, party identifier, address identifier, legal
    // entity. Of several tax schemes the last one counts, even if it is empty, so BE0202239951 in
    // the first is not used. Dots are set in a number of BE and ten digits; 0477472701 without the
    // letters stays as it is.
    const Case cases[] = {
        { "ten digits get their dots",
            QStringLiteral("<cac:PartyTaxScheme><cbc:CompanyID> BE0477472701 </cbc:CompanyID></cac:PartyTaxScheme>"),
            "BE0477.472.701", "" },
        { "an empty last tax scheme goes on to the identifiers",
            QStringLiteral("<cac:PartyIdentification><cbc:ID schemeID=\"be:cbe\"> 0477472701 </cbc:ID>"
                           "</cac:PartyIdentification><cac:PartyTaxScheme><cbc:CompanyID>BE0202239951</cbc:CompanyID>"
                           "</cac:PartyTaxScheme><cac:PartyTaxScheme/>"),
            "0477472701", "" },
        { "a numeric scheme is not listed",
            QStringLiteral("<cac:PartyIdentification><cbc:ID schemeID=\"0208\">0477472701</cbc:ID>"
                           "</cac:PartyIdentification>"),
            "", "" },
        { "the address identifier",
            QStringLiteral("<cac:PostalAddress><cbc:ID schemeID=\"NL:VAT\">NL123456789B01</cbc:ID></cac:PostalAddress>"),
            "NL123456789B01", "" },
        { "the legal entity, and its name without a party name",
            QStringLiteral("<cac:PartyLegalEntity><cbc:RegistrationName>Voorbeeld NV</cbc:RegistrationName>"
                           "<cbc:CompanyID>BE0202239951</cbc:CompanyID></cac:PartyLegalEntity>"),
            "BE0202.239.951", "Voorbeeld NV" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = read(invoiceXml(party(c.party)));
        EXPECT_EQ(r->Supplier->MyAdr->BtwNr, QLatin1String(c.vat));
        EXPECT_EQ(r->Supplier->MyAdr->Naam1, QLatin1String(c.naam1));
    }
    auto r = read(invoiceXml(party(QStringLiteral(
        "<cac:PartyName><cbc:Name>Een</cbc:Name></cac:PartyName><cac:PartyName><cbc:Name>Twee</cbc:Name></cac:PartyName>"
        "<cac:PartyName><cbc:Name>Drie</cbc:Name></cac:PartyName><cac:Contact><cbc:Telephone>09 1</cbc:Telephone>"
        "<cbc:Telefax>09 2</cbc:Telefax></cac:Contact>"))));
    // Further party names fill the following name fields in document order, instead of replacing
    // the first.
    EXPECT_EQ(r->Supplier->MyAdr->Naam2, QStringLiteral("Twee"));
    EXPECT_EQ(r->Supplier->MyAdr->Naam3, QStringLiteral("Drie"));
    EXPECT_EQ(r->Supplier->MyContact->TelNr, QStringLiteral("09 1"));
    EXPECT_EQ(r->Supplier->MyContact->FaxNr, QStringLiteral("09 2"));
}

TEST(UBLReader, ClientNumbersAndRelationLookup)
{
    // Both parties carry an assigned account number, but just the supplier's has the scheme KLNR.
    // K1 under another scheme must not reach the lookup.
    const QString xml = invoiceXml(QStringLiteral(
        "<cac:AccountingSupplierParty><cbc:CustomerAssignedAccountID schemeID=\"KLNR\">L77</cbc:CustomerAssignedAccountID>"
        "<cac:Party><cac:PartyName><cbc:Name>Leverancier</cbc:Name></cac:PartyName></cac:Party>"
        "</cac:AccountingSupplierParty><cac:AccountingCustomerParty><cbc:SupplierAssignedAccountID schemeID=\"OTHER\">"
        "K1</cbc:SupplierAssignedAccountID><cac:Party><cac:PartyName><cbc:Name>Klant</cbc:Name></cac:PartyName>"
        "<cac:PostalAddress><cac:Country><cbc:IdentificationCode>BE</cbc:IdentificationCode></cac:Country>"
        "</cac:PostalAddress><cac:PartyTaxScheme><cbc:CompanyID>be 477 472 701</cbc:CompanyID></cac:PartyTaxScheme>"
        "</cac:Party></cac:AccountingCustomerParty>"));
    QStringList asked;
    TImportUBL r;
    // Must be set before LeesDocument, which calls it once for each party. The callback reports a
    // match by filling found, handing over ownership; leaving it empty means no relation was
    // found. It writes to asked by reference, which is declared before the reader and so outlives
    // it.
    r.ZoekKL = [&](const QString &kl, const QString &klnr, const QString &naam, const QString &btw,
                   std::unique_ptr<TADR> &found) {
        asked << QStringList { kl, klnr, naam, btw }.join(QLatin1Char('|'));
        if (kl == QLatin1String("K")) {
            found = std::make_unique<TADR>();
            found->KLNR = QStringLiteral("400012");
        }
    };
    ASSERT_TRUE(r.ImportXML(QString(), loadText(xml)));
    ASSERT_TRUE(r.LeesDocument());
    // The customer is looked up before the supplier. The VAT number arrives in its final form: "be
    // 477 472 701" has lost its spaces, gained capitals and a leading zero, and has its dots.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("K||Klant|BE0477.472.701"), QStringLiteral("L|L77|Leverancier|") }));
    EXPECT_EQ(r.Customer->MyAdr->KLNR, QStringLiteral("400012"));
    EXPECT_TRUE(r.Customer->AdresGevonden());
    // Without a match the number from the document stays in place.
    EXPECT_EQ(r.Supplier->MyAdr->KLNR, QStringLiteral("L77"));
    EXPECT_FALSE(r.Supplier->AdresGevonden());
}

// ---- lines --------------------------------------------------------------------------------

TEST(UBLReader, InvoiceAndCreditNoteLines)
{
    // One text serves both kinds of line, with the name of the quantity element left open as %1.
    // The line amount 100 and the taxable amount 80 differ on purpose, so the result tells which
    // one was used; the VAT of 16.80 is 21 percent of 80.
    const QString body = QStringLiteral(
        "<cbc:ID>1</cbc:ID><%1 unitCode=\"C62\">%2</%1><cbc:LineExtensionAmount>100</cbc:LineExtensionAmount>"
        "<cac:TaxTotal><cbc:TaxAmount>16.80</cbc:TaxAmount><cac:TaxSubtotal><cbc:TaxableAmount>80</cbc:TaxableAmount>"
        "<cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21</cbc:Percent></cac:TaxCategory></cac:TaxSubtotal>"
        "</cac:TaxTotal><cac:Item><cbc:Name>Stoel</cbc:Name></cac:Item>");
    auto invoice = read(invoiceXml(QStringLiteral("<cac:InvoiceLine>%1</cac:InvoiceLine>")
                                       .arg(body.arg(QStringLiteral("cbc:InvoicedQuantity"), QStringLiteral("3")))));
    const TXMLLijn &il = *invoice->InvoiceLines.at(0);
    EXPECT_DOUBLE_EQ(il.Aantal, 3);
    EXPECT_EQ(il.Eenh, QStringLiteral("(C62)"));
    EXPECT_DOUBLE_EQ(il.TotaalExcl, 100);
    EXPECT_DOUBLE_EQ(il.BTW, 16.80);
    EXPECT_DOUBLE_EQ(il.BTWp, 21);
    EXPECT_EQ(il.TaxId, QStringLiteral("S"));

    auto credit = read(creditNoteXml(QStringLiteral("<cac:CreditNoteLine>%1</cac:CreditNoteLine>")
                                         .arg(body.arg(QStringLiteral("cbc:CreditedQuantity"), QStringLiteral("3")))));
    // Same content as the invoice line, but read by other rules: the unit has no parentheses and
    // the amount comes from the tax subtotal.
    const TXMLLijn &cl = *credit->InvoiceLines.at(0);
    EXPECT_DOUBLE_EQ(cl.Aantal, 3);
    EXPECT_EQ(cl.Eenh, QStringLiteral("C62"));
    EXPECT_DOUBLE_EQ(cl.TotaalExcl, 80); // the single subtotal's taxable amount

    // A quantity that is no number: 0 on an invoice line, the end of the reading on a
    // credit-note line.
    auto badInvoice = read(invoiceXml(QStringLiteral("<cac:InvoiceLine>%1</cac:InvoiceLine>")
                                          .arg(body.arg(QStringLiteral("cbc:InvoicedQuantity"), QStringLiteral("drie")))));
    EXPECT_DOUBLE_EQ(badInvoice->InvoiceLines.at(0)->Aantal, 0);
    TImportUBL badCredit;
    ASSERT_TRUE(badCredit.ImportXML(QString(),
        loadText(creditNoteXml(QStringLiteral("<cac:CreditNoteLine>%1</cac:CreditNoteLine>")
                                   .arg(body.arg(QStringLiteral("cbc:CreditedQuantity"), QStringLiteral("drie")))))));
    // LeesDocument throws, so the caller gets no partly read credit note, whereas the invoice
    // above is read to its end with a quantity of 0.
    EXPECT_THROW(badCredit.LeesDocument(), ksb::rtl::EConvertError);
}

TEST(UBLReader, LineVatCategory)
{
    // Two tax totals give nothing; the item's first VAT category gives rate and id.
    auto r = read(invoiceXml(QStringLiteral(
        "<cac:InvoiceLine><cac:TaxTotal><cbc:TaxAmount>5</cbc:TaxAmount></cac:TaxTotal><cac:TaxTotal>"
        "<cbc:TaxAmount>6</cbc:TaxAmount></cac:TaxTotal><cac:Item>"
        "<cac:ClassifiedTaxCategory><cbc:ID>X</cbc:ID><cbc:Percent>4</cbc:Percent><cac:TaxScheme><cbc:ID>ENV</cbc:ID>"
        "</cac:TaxScheme></cac:ClassifiedTaxCategory>"
        "<cac:ClassifiedTaxCategory><cbc:ID>AA</cbc:ID><cbc:Percent>12</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
        "</cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>"
        "<cbc:LineExtensionAmount><!-- net -->0<x>7.5</x></cbc:LineExtensionAmount></cac:InvoiceLine>")));
    // The category with scheme ENV comes first but is not VAT, so AA with 12 percent is taken. In
    // the amount, the comment and the text 0 are passed over before the element holding 7.5 is
    // reached.
    const TXMLLijn &l = *r->InvoiceLines.at(0);
    EXPECT_DOUBLE_EQ(l.BTW, 0);
    EXPECT_DOUBLE_EQ(l.BTWp, 12);
    EXPECT_EQ(l.TaxId, QStringLiteral("AA"));
    EXPECT_DOUBLE_EQ(l.TotaalExcl, 7.5); // the first child with a value
}

// ---- booking-document header --------------------------------------------------------------

TEST(UBLReader, BookingDocumentHeader)
{
    // The numbers are chosen to tell the sources apart: 90 for the lines against 100 without tax,
    // L9 for the supplier against K5 for the customer.
    const QString xml = invoiceXml(QStringLiteral(
        "<cbc:ID>VF-99</cbc:ID><cbc:IssueDate>2024-03-05</cbc:IssueDate><cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>"
        "<cac:AdditionalDocumentReference><cbc:ID>efff</cbc:ID></cac:AdditionalDocumentReference>"
        "<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification><cbc:ID schemeID=\"KLNR\">L9</cbc:ID>"
        "</cac:PartyIdentification></cac:Party></cac:AccountingSupplierParty>"
        "<cac:AccountingCustomerParty><cbc:SupplierAssignedAccountID schemeID=\"KLNR\">K5</cbc:SupplierAssignedAccountID>"
        "</cac:AccountingCustomerParty><cac:PaymentMeans><cbc:PaymentID>090933755493</cbc:PaymentID></cac:PaymentMeans>"
        "<cac:TaxTotal><cbc:TaxAmount>21</cbc:TaxAmount>%1</cac:TaxTotal>"
        "<cac:LegalMonetaryTotal><cbc:LineExtensionAmount>90</cbc:LineExtensionAmount>"
        "<cbc:TaxExclusiveAmount>100</cbc:TaxExclusiveAmount><cbc:PayableAmount>121</cbc:PayableAmount>"
        "</cac:LegalMonetaryTotal>")
                                       .arg(subtotal("100", "21", "S", "21")));
    // "V" books the document as a sale: the account is the customer's and the document keeps its
    // own number.
    auto sales = read<TImportKSB>(xml, QStringLiteral("V"));
    const TDOCh &h = *sales->MyKSB;
    EXPECT_EQ(h.Klnr, QStringLiteral("K5"));
    EXPECT_EQ(h.Doc, QStringLiteral("VF-99"));
    // The type code 381 makes it a credit note although the root is Invoice.
    EXPECT_EQ(h.FC, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(h.Totaal, 121);
    EXPECT_DOUBLE_EQ(h.Btw, 21);
    EXPECT_DOUBLE_EQ(h.LOmzDoc, 100); // the tax-exclusive total, not the lines
    EXPECT_DOUBLE_EQ(h.LOmzBasis, 100);
    EXPECT_DOUBLE_EQ(h.LBtwDoc, 21);
    EXPECT_DOUBLE_EQ(h.LBtwBasis, 21);
    EXPECT_EQ(h.FDatum, date(2024, 3, 5));
    EXPECT_EQ(h.BDatum, h.FDatum);
    EXPECT_EQ(h.LDatum, h.FDatum);
    EXPECT_EQ(h.VDatum, h.FDatum); // no due date
    EXPECT_EQ(h.Ref, QStringLiteral("VF-99")); // reference "efff" gives the number
    EXPECT_EQ(h.GM, QStringLiteral("+++090/9337/55493+++"));
    ASSERT_EQ(sales->InvoiceLines.size(), 0u);

    auto purchase = read<TImportKSB>(xml, QStringLiteral("A"));
    EXPECT_EQ(purchase->MyKSB->Klnr, QStringLiteral("L9"));
    // On a purchase the number is the supplier's, not one of our own, so the header gets the
    // *SCAN* mark in its place.
    EXPECT_EQ(purchase->MyKSB->Doc, QStringLiteral("*SCAN*"));
    // A letter other than V and A fills neither account nor number, but does not stop the reading.
    auto other = read<TImportKSB>(xml, QStringLiteral("F"));
    EXPECT_TRUE(other->MyKSB->Klnr.isEmpty());
    EXPECT_TRUE(other->MyKSB->Doc.isEmpty());

    // Paid in part in advance: the total is the tax-inclusive amount, not what is left.
    QString prepaid = xml;
    // replace() does nothing if the text is not found, so the fragment must match the one in xml
    // to the letter. The new amounts still agree: 100 paid in advance and 21 left make 121.
    prepaid.replace(QStringLiteral("<cbc:PayableAmount>121</cbc:PayableAmount>"),
                    QStringLiteral("<cbc:TaxInclusiveAmount>121</cbc:TaxInclusiveAmount><cbc:PrepaidAmount>100"
                                   "</cbc:PrepaidAmount><cbc:PayableAmount>21</cbc:PayableAmount>"));
    auto advance = read<TImportKSB>(prepaid, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(advance->MyKSB->Totaal, 121);
    EXPECT_DOUBLE_EQ(advance->TotaalVoorschot(), 100);
    EXPECT_DOUBLE_EQ(advance->TotaalTeBetalen(), 21);

    auto lines = read<TImportKSB>(invoiceXml(QStringLiteral("<cac:InvoiceLine/>")), QStringLiteral("A"));
    ASSERT_EQ(lines->InvoiceLines.size(), 1u);
    // TImportKSB puts its own line type in the shared list. Code that needs the booking fields
    // relies on this cast succeeding.
    EXPECT_NE(dynamic_cast<TXMLLijnKSB *>(lines->InvoiceLines[0].get()), nullptr);
}

// ---- the standard's own examples ----------------------------------------------------------

TEST(UBLReader, OasisExamples)
{
    const QString dir = ksb::test::sharedDataDir();
    // Without the sample directory the test is reported as skipped, not as failed.
    if (dir.isEmpty())
        GTEST_SKIP() << "no shared sample data";
    struct Case {
        const char *file;
        const char *fc;
        const char *doc;
        double toPay, excl, vat;
        size_t vatEntries, lines;
        double total; // of the booking header: with the prepaid amount
    };
    // The first two have 729 left to pay and a booking total of 1729, the difference being the
    // 1000 paid in advance. The trivial example has neither tax nor a tax-exclusive total, so both
    // are read as 0 and no VAT entry is made.
    const Case cases[] = {
        { "UBL-Invoice-2.1-Example.xml", "F", "TOSL108", 729, 1436.5, 292.2, 3, 5, 1729 },
        { "UBL-CreditNote-2.1-Example.xml", "C", "TOSL108", 729, 1436.5, 292.2, 3, 5, 1729 },
        { "UBL-Invoice-2.1-Example-Trivial.xml", "F", "123", 100, 0, 0, 0, 1, 100 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The booking reader is used because the last column is checked on its header; the other
        // values come from the same reader.
        TImportKSB r(QStringLiteral("V"));
        ASSERT_TRUE(r.ImportXML(QString(), loadFile(dir + QStringLiteral("/ubl-2.1/xml/") + QLatin1String(c.file))));
        ASSERT_TRUE(r.LeesDocument());
        EXPECT_EQ(r.FC(), QLatin1String(c.fc));
        EXPECT_EQ(r.Doc(), QLatin1String(c.doc));
        EXPECT_DOUBLE_EQ(r.TotaalTeBetalen(), c.toPay);
        EXPECT_DOUBLE_EQ(r.TotaalExcl(), c.excl);
        // A small tolerance instead of the near-exact comparison used for the other amounts, as
        // 292.2 has no exact binary form.
        EXPECT_NEAR(r.TotaalBtw(), c.vat, 1e-9);
        EXPECT_EQ(r.BtwList.size(), c.vatEntries);
        EXPECT_EQ(r.InvoiceLines.size(), c.lines);
        EXPECT_DOUBLE_EQ(r.MyKSB->Totaal, c.total);
    }
}
