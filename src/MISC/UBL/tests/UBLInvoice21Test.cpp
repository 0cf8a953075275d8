/*
 * Checks the typed UBL invoice and credit note classes against XML taken from fixture files,
 * inline strings and example documents. A typical test loads a document, binds its root with
 * GetInvoice or GetCreditNote, then follows typed accessors down to Text() or an attribute.
 * Reading through these accessors can change the tree, because an absent single child is created
 * on first access, so each test loads its own documents. The later tests look at the class table
 * itself, compare a regenerated type table with the committed one, and compare whole bound trees
 * with what QXmlStreamReader reads.
 */
#include "UBLInvoice21.h"
#include "UblTestNames.h"

#include "TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <type_traits>
#include <utility>

namespace {

// UBL_FIXTURES must be a macro that expands to a string literal, because QStringLiteral builds its
// data at compile time. loadFixture adds the slash, so the path needs none at its end.
const QString kFixtures = QStringLiteral(UBL_FIXTURES);
const QString kExt
    = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2");

// Makes a new document on each call and leaves it unbound. Elements that one test creates by
// reading a missing child therefore cannot turn up in another test.
std::shared_ptr<TXMLDocument> loadFixture(const QString &name)
{
    auto doc = TXMLDocument::Create();
    doc->LoadFromFile(kFixtures + QLatin1Char('/') + name);
    return doc;
}

std::shared_ptr<TXMLDocument> loadText(const QString &xml)
{
    auto doc = TXMLDocument::Create();
    doc->LoadFromXML(xml);
    return doc;
}


// Converts the attribute value with toString() so that tests can compare plain strings. The node
// is dereferenced unchecked, so pass an accessor's result and not a pointer that may be null.
QString attr(const std::shared_ptr<TXMLNode> &node, const char *name)
{
    return node->GetAttribute(QLatin1String(name)).toString();
}

} // namespace

TEST(UBLInvoice21, InvoiceHeaderPartiesAndAttachmentRead)
{
    auto inv = GetInvoice(loadFixture(QStringLiteral("invoice.xml")));
    EXPECT_EQ(inv->UBLVersionID()->Text(), QStringLiteral("2.1"));
    EXPECT_EQ(inv->CustomizationID()->Text(), QStringLiteral("urn:cen.eu:en16931:2017"));
    EXPECT_EQ(inv->ID()->Text(), QStringLiteral("F2024-0042"));
    EXPECT_EQ(inv->IssueDate()->Text(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(inv->DueDate()->Text(), QStringLiteral("2024-04-04"));
    EXPECT_EQ(inv->InvoiceTypeCode()->Text(), QStringLiteral("380"));
    // This has to be a fatal ASSERT, because the next line indexes the second note.
    ASSERT_EQ(inv->Note()->Count(), 2);
    EXPECT_EQ(inv->Note()->Items(1)->Text(), QStringLiteral("Tweede opmerking"));
    EXPECT_EQ(inv->DocumentCurrencyCode()->Text(), QStringLiteral("EUR"));
    EXPECT_EQ(inv->BuyerReference()->Text(), QStringLiteral("PO-77"));

    auto supplier = inv->AccountingSupplierParty();
    // The two parties mirror each other: the supplier carries the ID assigned by the customer, and
    // the customer the one assigned by the supplier. The different scheme values, KLANT here and
    // LEV below, reveal a mix-up between them.
    EXPECT_EQ(attr(supplier->CustomerAssignedAccountID(), "schemeID"), QStringLiteral("KLANT"));
    auto party = supplier->Party();
    EXPECT_EQ(party->PartyName()->Items(0)->Name()->Text(), QStringLiteral("Leverancier BV"));
    EXPECT_EQ(
        attr(party->PartyIdentification()->Items(0)->ID(), "schemeID"), QStringLiteral("0208"));
    auto address = party->PostalAddress();
    EXPECT_EQ(address->StreetName()->Text(), QStringLiteral("Kerkstraat 1"));
    EXPECT_EQ(address->CityName()->Text(), QStringLiteral("Gent"));
    EXPECT_EQ(address->PostalZone()->Text(), QStringLiteral("9000"));
    EXPECT_EQ(address->Country()->IdentificationCode()->Text(), QStringLiteral("BE"));
    EXPECT_EQ(
        party->PartyTaxScheme()->Items(0)->CompanyID()->Text(), QStringLiteral("BE0123456749"));
    EXPECT_EQ(party->PartyLegalEntity()->Items(0)->RegistrationName()->Text(),
        QStringLiteral("Leverancier"));
    EXPECT_EQ(
        party->Contact()->ElectronicMail()->Text(), QStringLiteral("jan@leverancier.example"));
    EXPECT_EQ(attr(inv->AccountingCustomerParty()->SupplierAssignedAccountID(), "schemeID"),
        QStringLiteral("LEV"));
    EXPECT_EQ(inv->AccountingCustomerParty()->Party()->PartyName()->Items(0)->Name()->Text(),
        QStringLiteral("Klant NV"));

    auto reference = inv->AdditionalDocumentReference()->Items(0);
    EXPECT_EQ(reference->ID()->Text(), QStringLiteral("F2024-0042.pdf"));
    auto binary = reference->Attachment()->EmbeddedDocumentBinaryObject();
    // The attachment is compared in its encoded form, as Text() does not decode it.
    EXPECT_EQ(binary->Text(), QStringLiteral("JVBERi0xLjQ="));
    EXPECT_EQ(attr(binary, "mimeCode"), QStringLiteral("application/pdf"));
    EXPECT_EQ(attr(binary, "filename"), QStringLiteral("F2024-0042.pdf"));
    EXPECT_EQ(
        inv->Delivery()->Items(0)->ActualDeliveryDate()->Text(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(inv->PaymentTerms()->Items(0)->Note()->Items(0)->Text(), QStringLiteral("30 dagen"));
}

TEST(UBLInvoice21, PaymentMeansKeepsPayerAndPayeeApart)
{
    // The document and invoice pointers are temporaries that are gone after this statement.
    // Everything below therefore also depends on the payment means node staying usable without the
    // test holding its document.
    auto means = GetInvoice(loadFixture(QStringLiteral("invoice.xml")))->PaymentMeans()->Items(0);
    EXPECT_EQ(means->PaymentDueDate()->Text(), QStringLiteral("2024-04-04"));
    EXPECT_EQ(means->InstructionID()->Text(), QStringLiteral("INSTR-1"));
    ASSERT_EQ(means->PaymentID()->Count(), 2);
    EXPECT_EQ(means->PaymentID()->Items(0)->Text(), QStringLiteral("+++123/4567/89002+++"));
    // Both accounts are declared with the same interface type, so the compiler could not tell if
    // the accessors were swapped. Only the different account IDs checked below can show that.
    std::shared_ptr<IXMLFinancialAccountType_cac> payee = means->PayeeFinancialAccount();
    std::shared_ptr<IXMLFinancialAccountType_cac> payer = means->PayerFinancialAccount();
    EXPECT_EQ(payee->ID()->Text(), QStringLiteral("BE68539007547034"));
    EXPECT_EQ(payer->ID()->Text(), QStringLiteral("BE11111111111111"));
    EXPECT_EQ(payee->FinancialInstitutionBranch()->FinancialInstitution()->ID()->Text(),
        QStringLiteral("GKCCBEBB"));
}

TEST(UBLInvoice21, TaxTotalsSubtotalsTotalsAndLines)
{
    auto inv = GetInvoice(loadFixture(QStringLiteral("invoice.xml")));
    // TaxTotal and WithholdingTaxTotal share one list class but hold their own elements.
    ASSERT_EQ(inv->TaxTotal()->Count(), 2);
    EXPECT_EQ(inv->WithholdingTaxTotal()->Count(), 1);
    EXPECT_EQ(inv->WithholdingTaxTotal()->Items(0)->TaxAmount()->Text(), QStringLiteral("1.00"));
    auto total = inv->TaxTotal()->Items(0);
    EXPECT_EQ(total->TaxAmount()->Text(), QStringLiteral("25.20"));
    // Items(0) and Items(1) are both used below, so fewer than two subtotals must end the test
    // here.
    ASSERT_EQ(total->TaxSubtotal()->Count(), 2);
    auto sub = total->TaxSubtotal()->Items(1);
    EXPECT_EQ(sub->TaxableAmount()->Text(), QStringLiteral("70.00"));
    EXPECT_EQ(attr(sub->TaxAmount(), "currencyID"), QStringLiteral("EUR"));
    EXPECT_EQ(sub->TaxCategory()->ID()->Text(), QStringLiteral("AA"));
    EXPECT_EQ(sub->TaxCategory()->Percent()->Text(), QStringLiteral("6"));
    // Amounts are also read through their child nodes (their single text node).
    EXPECT_EQ(total->TaxSubtotal()
                  ->Items(0)
                  ->TaxCategory()
                  ->TaxScheme()
                  ->ID()
                  ->ChildNodes()
                  ->Nodes(0)
                  ->NodeValue(),
        QStringLiteral("VAT"));
    // Compared without attr(), so the value returned by GetAttribute must itself compare equal to
    // a QString. The second TaxTotal is in USD while the subtotal checked above is in EUR, which
    // shows that the two totals are not confused.
    EXPECT_EQ(inv->TaxTotal()->Items(1)->TaxAmount()->GetAttribute(QStringLiteral("currencyID")),
        QStringLiteral("USD"));
    EXPECT_EQ(inv->LegalMonetaryTotal()->PayableAmount()->Text(), QStringLiteral("195.20"));

    // Lines are counted whatever prefix they carry.
    auto lines = inv->InvoiceLine();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Items(2)->ID()->Text(), QStringLiteral("3"));
    auto line = lines->Items(0);
    EXPECT_EQ(line->InvoicedQuantity()->Text(), QStringLiteral("2"));
    EXPECT_EQ(attr(line->InvoicedQuantity(), "unitCode"), QStringLiteral("C62"));
    EXPECT_EQ(line->Item()->Name()->Text(), QStringLiteral("Boekhoudpakket"));
    EXPECT_EQ(line->Item()->SellersItemIdentification()->ID()->Text(), QStringLiteral("ART-1"));
    EXPECT_EQ(
        line->Item()->ClassifiedTaxCategory()->Items(0)->Percent()->Text(), QStringLiteral("21"));
    EXPECT_EQ(line->Price()->PriceAmount()->Text(), QStringLiteral("50.00"));
    EXPECT_EQ(attr(lines->Items(1)->InvoicedQuantity(), "unitCode"), QStringLiteral("HUR"));
    // With three lines the valid indexes are 0 to 2, so 3, equal to the count, is the first that
    // must be refused. The message quotes the index that was asked for.
    EXPECT_EQ(messageOf([&] { lines->Items(3); }), QStringLiteral("List index out of bounds (3)"));
}

TEST(UBLInvoice21, ExtensionsAreACollectionWithOpenContent)
{
    auto inv = GetInvoice(loadFixture(QStringLiteral("invoice.xml")));
    // The UBLExtensions node is itself the collection: Count() and UBLExtension(0) are called
    // directly on it, whereas InvoiceLine and similar accessors return a separate list object.
    std::shared_ptr<IXMLUBLExtensionsType_ext> extensions = inv->UBLExtensions();
    ASSERT_EQ(extensions->Count(), 1);
    auto extension = extensions->UBLExtension(0);
    // An extension mixes namespaces: its ID belongs to the basic components, while
    // ExtensionContent below belongs to the extension components.
    EXPECT_EQ(extension->ID()->NamespaceURI(), kCbc);
    EXPECT_EQ(extension->ExtensionURI()->Text(), QStringLiteral("urn:example:ext"));
    auto content = extension->ExtensionContent();
    EXPECT_EQ(content->NamespaceURI(), kExt);
    // The content may hold elements from outside UBL, which have no named accessor, so the test
    // reaches them through the generic ChildNodes().
    EXPECT_EQ(content->ChildNodes()->Nodes(0)->LocalName(), QStringLiteral("Stamp"));
    EXPECT_EQ(content->ChildNodes()->Nodes(0)->Text(), QStringLiteral("ok"));
}

TEST(UBLInvoice21, AccessorsLookUpAgainListsStayTheSame)
{
    auto doc = loadText(
        QStringLiteral("<Invoice xmlns=\"%1\" xmlns:cbc=\"%2\"><cbc:ID>1</cbc:ID></Invoice>")
            .arg(kInvoiceNS, kCbc));
    auto inv = GetInvoice(doc);
    // This compares pointers, not contents: two calls must hand back the very same list object.
    EXPECT_EQ(inv->Note(), inv->Note());
    EXPECT_EQ(inv->Note()->Count(), 0);
    EXPECT_EQ(inv->TaxTotal()->Count(), 0);

    // An absent single child is created empty, in its own namespace, once.
    auto due = inv->DueDate();
    EXPECT_EQ(due->Text(), QString());
    EXPECT_EQ(due->NodeName(), QStringLiteral("cbc:DueDate"));
    EXPECT_EQ(inv->DueDate(), due);
    // The two children are the ID from the source text and the DueDate created above. The count
    // shows that asking for DueDate twice made one element, and that reading the empty Note and
    // TaxTotal lists made none.
    EXPECT_EQ(inv->ChildNodes()->Count(), 2);

    // Lists add items under the registered name, also with the prefixed item tags.
    auto line = inv->InvoiceLine()->Add();
    // The source text declares no cac prefix, so the prefix and namespace of the new line cannot
    // have been taken from the document's own declarations.
    EXPECT_EQ(line->NodeName(), QStringLiteral("cac:InvoiceLine"));
    EXPECT_EQ(line->NamespaceURI(), kCac);
    // Inserting at 0 puts the new line before the one just added, so Items(0) has to be this node
    // and no longer the earlier one.
    auto first = inv->InvoiceLine()->Insert(0);
    EXPECT_EQ(inv->InvoiceLine()->Count(), 2);
    EXPECT_EQ(inv->InvoiceLine()->Items(0), first);
    EXPECT_EQ(inv->Note()->Add()->NodeName(), QStringLiteral("cbc:Note"));
    EXPECT_EQ(inv->Note()->Count(), 1);
}

TEST(UBLInvoice21, DocumentEntryChecksRootAndNamespace)
{
    // An empty document gets an Invoice root in the Invoice namespace.
    auto empty = TXMLDocument::Create();
    auto created = GetInvoice(empty);
    EXPECT_EQ(created->NodeName(), QStringLiteral("Invoice"));
    EXPECT_EQ(created->NamespaceURI(), kInvoiceNS);

    auto invoiceDoc = loadFixture(QStringLiteral("invoice.xml"));
    EXPECT_EQ(
        messageOf([&] { GetCreditNote(invoiceDoc); }), QStringLiteral("Interface not supported"));
    // The root has the right local name but the wrong namespace. Both must match, or binding is
    // refused.
    EXPECT_EQ(
        messageOf([&] { GetInvoice(loadText(QStringLiteral("<Invoice xmlns=\"urn:other\"/>"))); }),
        QStringLiteral("Interface not supported"));
    // The same document was refused by GetCreditNote just above, so this also shows that a failed
    // binding leaves it usable.
    EXPECT_EQ(
        GetInvoice(invoiceDoc)->ID()->Text(), QStringLiteral("F2024-0042")); // rebinding is fine

    // Prefixes are free: ns4 and c work as well as the usual ones because they map to the expected
    // namespace URIs.
    auto prefixed = GetInvoice(loadText(
        QStringLiteral("<ns4:Invoice xmlns:ns4=\"%1\" xmlns:c=\"%2\"><c:ID>P1</c:ID></ns4:Invoice>")
            .arg(kInvoiceNS, kCbc)));
    EXPECT_EQ(prefixed->ID()->Text(), QStringLiteral("P1"));

    // A child in the document's own namespace instead of the basic components one.
    auto foreign = GetInvoice(
        loadText(QStringLiteral("<Invoice xmlns=\"%1\"><ID>X</ID></Invoice>").arg(kInvoiceNS)));
    // GetInvoice has already succeeded outside the lambda, so the error comes from the accessor.
    // An ID in the wrong namespace is neither read as the invoice's ID nor treated as absent,
    // which would have given a new empty element.
    EXPECT_EQ(messageOf([&] { foreign->ID(); }), QStringLiteral("Interface not supported"));

    auto broken = TXMLDocument::Create();
    // SetXML stands outside the EXPECT_THROW and must accept the mismatched closing tag without
    // throwing. The parse error is expected only when GetInvoice needs the tree.
    broken->SetXML({ QStringLiteral("<Invoice>"), QStringLiteral("</Invoic>") });
    EXPECT_THROW(GetInvoice(broken), EDOMParseError);
}

TEST(UBLInvoice21, Ubl20InvoiceBinds)
{
    // The root namespace is the same one the other invoice tests use, so the 2.0 in UBLVersionID
    // is plain data and does not lead to another class.
    auto inv = GetInvoice(loadText(QStringLiteral(
        "<Invoice xmlns=\"%1\" xmlns:cbc=\"%2\" "
        "xmlns:cac=\"%3\"><cbc:UBLVersionID>2.0</cbc:UBLVersionID>"
        "<cbc:ID>OLD-1</cbc:ID><cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine></Invoice>")
                                       .arg(kInvoiceNS, kCbc, kCac)));
    EXPECT_EQ(inv->UBLVersionID()->Text(), QStringLiteral("2.0"));
    EXPECT_EQ(inv->InvoiceLine()->Count(), 1);
    EXPECT_EQ(inv->BuyerReference()->Text(), QString()); // added in 2.1: reads empty
    // A list accessor returns an empty list rather than null when no element exists, so Count()
    // can be called on it directly.
    EXPECT_EQ(inv->ProjectReference()->Count(), 0);
}

TEST(UBLInvoice21, CreditNoteWithOtherPrefixes)
{
    auto doc = loadFixture(QStringLiteral("creditnote.xml"));
    auto cn = GetCreditNote(doc);
    EXPECT_EQ(cn->ID()->Text(), QStringLiteral("CN-7"));
    EXPECT_EQ(cn->CreditNoteTypeCode()->Text(), QStringLiteral("381"));
    EXPECT_EQ(cn->BillingReference()->Items(0)->InvoiceDocumentReference()->ID()->Text(),
        QStringLiteral("F2024-0042"));
    // Counts of two and one show that each list picks out its own element name.
    EXPECT_EQ(cn->DespatchDocumentReference()->Count(), 2);
    EXPECT_EQ(cn->ReceiptDocumentReference()->Count(), 1);
    EXPECT_EQ(cn->DespatchDocumentReference()->Items(1)->ID()->Text(), QStringLiteral("D2"));
    // The element's shape depends on its parent: a credit note has a list of DeliveryTerms, hence
    // Items(0), while an invoice has a single one, as SameElementNameDifferentShapes shows.
    EXPECT_EQ(cn->DeliveryTerms()->Items(0)->ID()->Text(), QStringLiteral("DAP")); // a list here
    EXPECT_EQ(cn->TaxTotal()->Items(0)->TaxAmount()->Text(), QStringLiteral("-2.10"));

    auto lines = cn->CreditNoteLine();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(attr(lines->Items(0)->CreditedQuantity(), "unitCode"), QStringLiteral("C62"));
    // Sub-lines nest through the same accessor at each level: line, sub-line, then the one with ID
    // 1.1.1. Each node must own its list, so the lists of two levels have to be different objects.
    auto sub = lines->Items(0)->SubCreditNoteLine();
    ASSERT_EQ(sub->Count(), 1);
    auto subsub = sub->Items(0)->SubCreditNoteLine();
    ASSERT_EQ(subsub->Count(), 1);
    EXPECT_EQ(subsub->Items(0)->ID()->Text(), QStringLiteral("1.1.1"));
    EXPECT_NE(subsub, sub);
    EXPECT_EQ(lines->Items(1)->SubCreditNoteLine()->Count(), 0);
    EXPECT_EQ(messageOf([&] { lines->Items(3); }), QStringLiteral("List index out of bounds (3)"));

    // A missing total is created empty on reading, with an empty payable amount.
    EXPECT_EQ(cn->LegalMonetaryTotal()->PayableAmount()->Text(), QString());
    EXPECT_EQ(cn->LegalMonetaryTotal()->NodeName(), QStringLiteral("cac:LegalMonetaryTotal"));
}

TEST(UBLInvoice21, SameElementNameDifferentShapes)
{
    // The text repeats element names at several depths: a Delivery inside the Shipment of another
    // Delivery, and consignments C1, C2 and C3 nested in each other. The three-argument arg()
    // fills all placeholders in one pass.
    auto inv = GetInvoice(loadText(QStringLiteral(
        "<Invoice xmlns=\"%1\" xmlns:cbc=\"%2\" xmlns:cac=\"%3\"><cac:Delivery><cac:Shipment>"
        "<cac:Delivery><cbc:ID>inner</cbc:ID></cac:Delivery>"
        "<cac:Consignment><cbc:ID>C1</cbc:ID><cac:ChildConsignment><cbc:ID>C2</cbc:ID>"
        "<cac:ChildConsignment><cbc:ID>C3</cbc:ID></cac:ChildConsignment></cac:ChildConsignment>"
        "<cac:Status><cbc:Text>in "
        "transit</cbc:Text><cbc:Text>late</cbc:Text></cac:Status></cac:Consignment>"
        "<cac:TransportHandlingUnit><cac:TransportEquipment>"
        "<cac:MinimumTemperature><cbc:AttributeID>min</cbc:AttributeID></cac:MinimumTemperature>"
        "<cac:MaximumTemperature><cbc:AttributeID>max</cbc:AttributeID></cac:MaximumTemperature>"
        "</cac:TransportEquipment></cac:TransportHandlingUnit>"
        "</cac:Shipment></cac:Delivery><cac:DeliveryTerms><cbc:ID>EXW</cbc:ID></"
        "cac:DeliveryTerms></Invoice>")
                                       .arg(kInvoiceNS, kCbc, kCac)));
    auto shipment = inv->Delivery()->Items(0)->Shipment();
    // The outer Delivery is a list and this one a single child. Naming the type instead of using
    // auto makes the compiler check that.
    std::shared_ptr<IXMLDeliveryType_cac> innerDelivery = shipment->Delivery(); // single here
    EXPECT_EQ(innerDelivery->ID()->Text(), QStringLiteral("inner"));
    EXPECT_EQ(inv->DeliveryTerms()->ID()->Text(), QStringLiteral("EXW")); // single here

    auto consignment = shipment->Consignment()->Items(0);
    auto level2 = consignment->ChildConsignment()->Items(0);
    auto level3 = level2->ChildConsignment()->Items(0);
    EXPECT_EQ(level3->ID()->Text(), QStringLiteral("C3"));
    // Both accessors have the same name and type but different parents, so they must not share one
    // list.
    EXPECT_NE(level2->ChildConsignment(), consignment->ChildConsignment());

    // The Status child Text is a list; the node's own text stays Text().
    auto status = consignment->Status()->Items(0);
    ASSERT_EQ(status->GetText()->Count(), 2);
    EXPECT_EQ(status->GetText()->Items(1)->Text(), QStringLiteral("late"));

    auto equipment = shipment->TransportHandlingUnit()->Items(0)->TransportEquipment()->Items(0);
    // The two temperature elements have the same content model here and differ only in name, so
    // the values min and max show that each accessor finds its own.
    EXPECT_EQ(equipment->MinimumTemperature()->AttributeID()->Text(), QStringLiteral("min"));
    EXPECT_EQ(equipment->MaximumTemperature()->AttributeID()->Text(), QStringLiteral("max"));
}

TEST(UBLInvoice21, TenMegabyteAttachmentLoads)
{
    // The length is 10,485,777 bytes, 17 more than ten binary megabytes, so the data does not end
    // on a round block boundary. Each Q is one byte in the file and one character in a QString,
    // which makes the size comparison below valid.
    const QByteArray payload(10 * 1024 * 1024 + 17, 'Q');
    QByteArray xml = QStringLiteral(
        "<Invoice xmlns=\"%1\" xmlns:cbc=\"%2\" xmlns:cac=\"%3\">"
        "<cac:AdditionalDocumentReference><cbc:ID>big</cbc:ID><cac:Attachment>"
        "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"big.pdf\">")
                         .arg(kInvoiceNS, kCbc, kCac)
                         .toUtf8();
    // The payload is joined on as bytes after the header has become UTF-8, so building the file
    // needs no ten-megabyte QString.
    xml += payload
        + "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference></"
          "Invoice>";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("big.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // Closing flushes buffered data. Without it LoadFromFile, which opens the file by name, could
    // see a truncated document.
    file.close();
    auto doc = TXMLDocument::Create();
    doc->LoadFromFile(file.fileName());
    auto binary = GetInvoice(doc)
                      ->AdditionalDocumentReference()
                      ->Items(0)
                      ->Attachment()
                      ->EmbeddedDocumentBinaryObject();
    // Comparing sizes alone keeps a failure message down to two numbers instead of the whole
    // payload.
    EXPECT_EQ(binary->Text().size(), payload.size());
    EXPECT_EQ(attr(binary, "filename"), QStringLiteral("big.pdf"));
}

TEST(UBLInvoice21, ClassCounts)
{
    int documents = 0, cac = 0, ext = 0, leaves = 0, cacLists = 0, cbcLists = 0;
    for (int i = 0; i < UBLInvoice21ClassCount; ++i) {
        const TNodeClass *c = UBLInvoice21Classes[i];
        const QString name = QLatin1String(c->Name);
        // List suffixes are tested first, so a list class that has an ItemTag is not counted
        // further down. A remaining class with children or an ItemTag is sorted by suffix, and one
        // with neither _cac nor _ext counts as a document. The parenthesised conditional yields
        // the counter variable itself, which is why ++ can be applied to it.
        if (name.endsWith(QLatin1String("_cacList")))
            ++cacLists;
        else if (name.endsWith(QLatin1String("_cbcList")))
            ++cbcLists;
        else if (c->Children || c->ItemTag)
            (name.endsWith(QLatin1String("_cac"))          ? cac
                    : name.endsWith(QLatin1String("_ext")) ? ext
                                                           : documents)++;
        else
            ++leaves;
    }
    // Each class lands in exactly one counter, so the six numbers below add up to this one: 2 +
    // 108 + 2 + 511 + 74 + 56 = 753. Adding a class means changing the total and one of the six.
    EXPECT_EQ(UBLInvoice21ClassCount, 753);
    EXPECT_EQ(documents, 2);
    EXPECT_EQ(cac, 108);
    EXPECT_EQ(ext, 2);
    EXPECT_EQ(leaves, 511);
    EXPECT_EQ(cacLists, 74);
    EXPECT_EQ(cbcLists, 56);
    EXPECT_EQ(TXMLConsignmentType_cac::ClassInfo.ChildCount, 100);
    EXPECT_EQ(TXMLInvoiceType::ClassInfo.ChildCount, 54);
    EXPECT_EQ(TXMLCreditNoteType::ClassInfo.ChildCount, 51);
    // Parent is compared by address. It ties this class to the node collection, which is what lets
    // the extensions test call Count() on the node itself.
    EXPECT_EQ(TXMLUBLExtensionsType_ext::ClassInfo.Parent, &TXMLNodeCollection::ClassInfo);

    // One type name in two libraries gives two classes, told apart by their suffix.
    static_assert(std::is_same_v<decltype(std::declval<TXMLStowageType_cac &>().Location()),
        std::shared_ptr<TXMLLocationType_cbcList>>);
    // These checks run at compile time, so a wrong return type stops the build instead of failing
    // a test. declval supplies the object expression without constructing a node.
    static_assert(
        std::is_same_v<decltype(std::declval<TXMLTransportEquipmentType_cac &>().StorageLocation()),
            std::shared_ptr<TXMLLocationType_cac>>);
}

TEST(UBLInvoice21, TypeTableMatchesTheSchemas)
{
    const QString shared = ksb::test::sharedDataDir();
    if (shared.isEmpty())
        GTEST_SKIP() << "shared schema folder absent";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("types.txt"));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Turns off leak detection in the child process, replacing any inherited ASAN_OPTIONS. If the
    // tool is built with AddressSanitizer, a leak report at exit would otherwise make its exit
    // code nonzero and fail the check below.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(UBLGEN_PATH),
        { QStringLiteral("extract"), shared + QStringLiteral("/ubl-2.1/xsdrt"), out });
    // False means that the tool did not start or did not finish within 60 seconds. This must come
    // before exitCode(), which has meaning only for a finished process.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QFile extracted(out), committed(QStringLiteral(UBL_TYPE_TABLE));
    // Both files are opened without the Text flag, so line endings are not translated and count in
    // the comparison.
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    // Equality is wrapped in EXPECT_TRUE so that a mismatch does not print both tables. The match
    // is byte for byte, so a change in the tool's output needs the committed table updated with
    // it.
    EXPECT_TRUE(extracted.readAll() == committed.readAll());
}

namespace {

// Walks the bound tree: every UBL element must have its typed class, every leaf's text
// is collected in document order.
void walk(const std::shared_ptr<TXMLNode> &node, QStringList &texts, int &untyped)
{
    auto children = node->ChildNodes();
    bool hasElements = false;
    for (int i = 0; i < children->Count(); ++i) {
        auto child = children->Nodes(i);
        // Text, comments and other non-element nodes are passed over, so whitespace between
        // elements does not make a parent look like a leaf.
        if (child->NodeType() != TNodeType::ntElement)
            continue;
        hasElements = true;
        // A class pointer equal to the plain TXMLNode's means that no typed class was applied to
        // this element. Only children are tested, so the root passed in by the caller is not
        // counted.
        if (child->NodeClass() == &TXMLNode::ClassInfo)
            ++untyped;
        walk(child, texts, untyped);
    }
    // An element without child elements adds one entry, such as PayableAmount=729, and an empty
    // one adds its name with nothing after the equals sign. Parents add nothing, so the recursion
    // leaves the entries in document order.
    if (!hasElements)
        texts << node->LocalName() + QLatin1Char('=') + node->Text();
}

} // namespace

TEST(UBLInvoice21, OasisExamplesBindCompletely)
{
    const QString shared = ksb::test::sharedDataDir();
    if (shared.isEmpty())
        GTEST_SKIP() << "shared examples folder absent";
    const struct {
        const char *file;
        bool credit;
        QString id, payable;
        int lines;
    } rows[] = {
        { "UBL-Invoice-2.1-Example.xml", false, QStringLiteral("TOSL108"), QStringLiteral("729"),
            5 },
        { "UBL-Invoice-2.1-Example-Trivial.xml", false, QStringLiteral("123"),
            QStringLiteral("100.00"), 1 },
        { "UBL-CreditNote-2.1-Example.xml", true, QStringLiteral("TOSL108"), QStringLiteral("729"),
            5 },
    };
    for (const auto &row : rows) {
        // Adds the file name to any failure in this round of the loop, since the rows share the
        // same checks.
        SCOPED_TRACE(row.file);
        const QString path = shared + QStringLiteral("/ubl-2.1/xml/") + QLatin1String(row.file);
        auto doc = TXMLDocument::Create();
        doc->LoadFromFile(path);
        // Held as the base node type so that walk can take either kind of document.
        std::shared_ptr<TXMLNode> root;
        if (row.credit) {
            auto cn = GetCreditNote(doc);
            EXPECT_EQ(cn->ID()->Text(), row.id);
            EXPECT_EQ(cn->CreditNoteLine()->Count(), row.lines);
            root = cn;
        } else {
            auto inv = GetInvoice(doc);
            EXPECT_EQ(inv->ID()->Text(), row.id);
            EXPECT_EQ(inv->InvoiceLine()->Count(), row.lines);
            root = inv;
        }
        QStringList texts;
        int untyped = 0;
        // The accessors used before this point must name elements that the example files contain.
        // Reading an absent one would create an empty element, and walk would then report a leaf
        // that the file on disk does not have.
        walk(root, texts, untyped);
        EXPECT_EQ(untyped, 0);
        EXPECT_TRUE(texts.contains(QStringLiteral("PayableAmount=") + row.payable));

        // The same leaves, in the same order, as an independent parser reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&file);
        QStringList expected;
        QString text;
        bool leaf = false;
        // atEnd() is also true after a parse error, so the loop ends in that case too, and the
        // shortened list would fail the final comparison.
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                leaf = true;
                text.clear();
            } else if (token == QXmlStreamReader::Characters) {
                // Text is appended because the reader may deliver one element's text in several
                // pieces, for example around a comment.
                text += reader.text();
            } else if (token == QXmlStreamReader::EndElement) {
                // Only an end tag with no other end tag since the last start tag closes a leaf.
                // For <a><b>x</b></a>, the end of b records b=x and clears the flag, so the end of
                // a records nothing. name() leaves out the prefix, which matches LocalName() in
                // walk.
                if (leaf)
                    expected << reader.name().toString() + QLatin1Char('=') + text;
                leaf = false;
            }
        }
        // Comparing the whole lists catches missing, extra and reordered leaves. Neither side
        // trims its text, so whitespace inside a leaf must agree as well.
        EXPECT_EQ(texts, expected);
    }
}
