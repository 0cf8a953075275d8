/*
 * Loads small invoices from strings, binds their root to hand-written class tables and compares
 * what the nodes then report. Each TNodeClass record names a class and the factory for its node,
 * and TChildDef rows tie child names to such records. The usual route is bindInvoice, which loads
 * the text and then asks the document for its root under kInvoice; from there tests go on to
 * ChildNodes()->Nodes for one child or to taxTotals for a list. Refusals mostly pass through
 * messageOf, so that the error text itself is compared. The tests share the constant tables and
 * strings but make their own documents.
 */
#include "UBL.XMLDoc.h"
#include "UblTestNames.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// The namespace that the suffix _ds leads to. It is spelled out here as it has no constant among
// the shared test names.
const QString kDSig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// A small bound class of our own, shaped like the generated ones: its namespace follows
// from the suffix of the class name.
const TNodeClass kID { "TXMLIDType_cbc", &TXMLNode::ClassInfo, &CreateNodeObject<TXMLNode> };
const TNodeClass kDueDate { "TXMLDueDateType_cbc", &TXMLNode::ClassInfo,
    &CreateNodeObject<TXMLNode> };
// The suffix _cac puts this element in kCac. The record is used twice: as the class of a single
// TaxTotal child and as the item class of the lists that taxTotals makes.
const TNodeClass kTaxTotal { "TXMLTaxTotalType_cac", &TXMLNode::ClassInfo,
    &CreateNodeObject<TXMLNode> };
// The name ends in _cacList, not in _cac, so ClassNamespaceURI finds no namespace for it and
// returns an empty string. A list made for it works in the namespace of its parent instead.
const TNodeClass kTaxTotalList { "TXMLTaxTotalType_cacList", &TXMLNodeCollection::ClassInfo,
    &CreateNodeObject<TXMLNodeCollection> };
// Opens the protected item factory, as the binding's list classes do.
struct OpenCollection : TXMLNodeCollection {
    using TXMLNodeCollection::AddItem;
};
// Bears the same class name as kTaxTotalList, but its factory makes an OpenCollection. That is
// what makes the static_cast in taxTotals valid.
const TNodeClass kOpenList { "TXMLTaxTotalType_cacList", &TXMLNodeCollection::ClassInfo,
    &CreateNodeObject<OpenCollection> };
// No suffix at all, so the namespace of such a child is that of its parent element.
const TNodeClass kContent { "TXMLExtensionContentType", &TXMLNode::ClassInfo,
    &CreateNodeObject<TXMLNode> };
// Resolves to kDSig, a namespace without a registered prefix. A created child of this class
// therefore gets a bare name.
const TNodeClass kSignatureValue { "TXMLSignatureValueType_ds", &TXMLNode::ClassInfo,
    &CreateNodeObject<TXMLNode> };
// The third field is the list class, set just for the element that may repeat. Rows added here
// must also be counted in kInvoice.
const TChildDef kInvoiceChildren[] = {
    { "ID", &kID, nullptr, nullptr },
    { "DueDate", &kDueDate, nullptr, nullptr },
    { "Content", &kContent, nullptr, nullptr },
    { "SignatureValue", &kSignatureValue, nullptr, nullptr },
    { "TaxTotal", &kTaxTotal, &kTaxTotalList, nullptr },
};
// The 5 is the number of rows in kInvoiceChildren. Nothing ties the two together at compile time,
// so change them in step.
const TNodeClass kInvoice { "TXMLInvoiceType", &TXMLNode::ClassInfo, &CreateNodeObject<TXMLNode>,
    kInvoiceChildren, 5 };

// Loads before binding, because GetDocBinding works on the root of the text that is loaded at that
// moment. Use this overload when the test also needs the document, for its XML text or its
// options.
std::shared_ptr<TXMLNode> bindInvoice(const std::shared_ptr<TXMLDocument> &doc, const QString &xml)
{
    doc->LoadFromXML(xml);
    return doc->GetDocBinding(QStringLiteral("Invoice"), &kInvoice, kInvoiceNS);
}

// The document is not returned, yet it lives on: a node handle keeps its document alive, so
// holding the root is enough.
std::shared_ptr<TXMLNode> bindInvoice(const QString &xml)
{
    return bindInvoice(TXMLDocument::Create(), xml);
}

// Makes kInvoiceNS the default namespace, so elements without a prefix in the body belong to it
// unless they redeclare xmlns. The three texts go in through one arg call, which replaces in a
// single pass; a percent sign with a digit inside the body is left alone.
QString invoice(const QString &declarations, const QString &body)
{
    return QStringLiteral("<Invoice xmlns=\"%1\" %2>%3</Invoice>")
        .arg(kInvoiceNS, declarations, body);
}

// Computed during static initialisation from kCbc and kCac. Their header is included above, so
// they are initialised before this string.
const QString kCbcCac = QStringLiteral("xmlns:cbc=\"%1\" xmlns:cac=\"%2\"").arg(kCbc, kCac);

// The cast relies on kOpenList, whose factory creates an OpenCollection; with kTaxTotalList it
// would be invalid. The result is a bare pointer, so callers hold on to the invoice node while
// they use it. An empty tag gives a list that cannot name new items.
OpenCollection *taxTotals(
    const std::shared_ptr<TXMLNode> &invoiceNode, const QString &tag = QStringLiteral("TaxTotal"))
{
    return static_cast<OpenCollection *>(
        invoiceNode->CreateCollection(&kOpenList, &kTaxTotal, tag));
}


} // namespace

// Three spellings of one and the same element: a prefix, a default namespace on the element
// itself, and a prefix the binding does not know. All must lead to the class registered for ID.
TEST(XMLDoc, ChildFoundByLocalNameWhateverThePrefix)
{
    const struct {
        const char *name;
        QString xml;
    } rows[] = {
        { "cbc prefix", invoice(kCbcCac, QStringLiteral("<cbc:ID>F1</cbc:ID>")) },
        { "default namespace",
            invoice(QString(), QStringLiteral("<ID xmlns=\"%1\">F1</ID>").arg(kCbc)) },
        { "other prefix",
            invoice(QStringLiteral("xmlns:ns0=\"%1\"").arg(kCbc),
                QStringLiteral("<ns0:ID>F1</ns0:ID>")) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto root = bindInvoice(row.xml);
        // Compares addresses, not names: the node must carry this very record, since
        // kInvoiceChildren is reached through it.
        ASSERT_EQ(root->NodeClass(), &kInvoice);
        auto id = root->ChildNodes()->Nodes(QStringLiteral("ID"));
        EXPECT_EQ(id->NodeClass(), &kID);
        EXPECT_EQ(id->LocalName(), QStringLiteral("ID"));
        EXPECT_EQ(id->Text(), QStringLiteral("F1"));
    }
}

// The foreign ID stands first in the document, so a search that simply took the first matching
// local name would return "wrong".
TEST(XMLDoc, RegisteredPrefixIsPreferredOverAnEarlierForeignChild)
{
    const QString foo = QStringLiteral("xmlns:foo=\"urn:foo\"");
    auto both = bindInvoice(invoice(kCbcCac + QLatin1Char(' ') + foo,
        QStringLiteral("<foo:ID>wrong</foo:ID><cbc:ID>right</cbc:ID>")));
    auto id = both->ChildNodes()->Nodes(QStringLiteral("ID"));
    EXPECT_EQ(id->NodeName(), QStringLiteral("cbc:ID"));
    EXPECT_EQ(id->Text(), QStringLiteral("right"));

    // Only a foreign ID: found by name, but of the generic class, so a typed cast fails.
    auto only = bindInvoice(invoice(foo, QStringLiteral("<foo:ID>x</foo:ID>")));
    auto fooId = only->ChildNodes()->Nodes(QStringLiteral("ID"));
    EXPECT_EQ(fooId->NodeName(), QStringLiteral("foo:ID"));
    EXPECT_EQ(fooId->NodeClass(), &TXMLNode::ClassInfo);
    // The lookup itself succeeds; the refusal comes from XMLCast, as a plain TXMLNode is no
    // collection.
    EXPECT_EQ(messageOf([&] { XMLCast<TXMLNodeCollection>(fooId); }),
        QStringLiteral("Interface not supported"));
}

// Looking up a missing name changes the document: the element is added behind the existing
// children. With ID at index 0, DueDate lands at index 1.
TEST(XMLDoc, AbsentChildIsCreatedInItsRegisteredNamespaceAtTheEnd)
{
    auto doc = TXMLDocument::Create();
    auto root = bindInvoice(doc, invoice(kCbcCac, QStringLiteral("<cbc:ID>F1</cbc:ID>")));
    auto due = root->ChildNodes()->Nodes(QStringLiteral("DueDate"));
    EXPECT_EQ(due->NodeName(), QStringLiteral("cbc:DueDate"));
    EXPECT_EQ(due->NamespaceURI(), kCbc);
    EXPECT_EQ(due->NodeClass(), &kDueDate);
    EXPECT_EQ(root->ChildNodes()->IndexOf(due.get()), 1);
    // Reading the text of an empty element gives it an empty text child. That is why the XML below
    // shows a start and an end tag instead of a self-closing one.
    EXPECT_EQ(due->Text(), QString());
    // The second lookup must return the same node object, and so must not add another element.
    EXPECT_EQ(root->ChildNodes()->Nodes(QStringLiteral("DueDate")), due);
    EXPECT_TRUE(doc->XML().contains(QStringLiteral("<cbc:DueDate></cbc:DueDate>")))
        << doc->XML().toStdString();

    // A child that no prefix maps to is named bare; the XML Signature namespace too.
    auto sig = root->ChildNodes()->Nodes(QStringLiteral("SignatureValue"));
    EXPECT_EQ(sig->NodeName(), QStringLiteral("SignatureValue"));
    EXPECT_EQ(sig->NamespaceURI(), kDSig);

    // Without this option a missing name raises an error where it was created before. The flag is
    // cleared on the document after the root was bound, and takes effect on that root.
    doc->SetOptions(doc->Options() & ~doNodeAutoCreate);
    EXPECT_EQ(messageOf([&] { root->ChildNodes()->Nodes(QStringLiteral("Note")); }),
        QStringLiteral("Node \"Note\" not found"));
}

// Contrasts a class name without a usable suffix, which falls back on the parent's namespace, with
// kTaxTotal, whose own suffix decides.
TEST(XMLDoc, ClassWithoutSuffixAndCollectionsTakeTheParentNamespace)
{
    auto root = bindInvoice(invoice(kCbcCac, QString()));
    auto content = root->ChildNodes()->Nodes(QStringLiteral("Content"));
    EXPECT_EQ(content->NamespaceURI(), kInvoiceNS);
    EXPECT_EQ(content->NodeClass(), &kContent);
    EXPECT_EQ(taxTotals(root)->ItemNS(), kInvoiceNS);
    EXPECT_EQ(ClassNamespaceURI(&kTaxTotalList), QString());
    EXPECT_EQ(ClassNamespaceURI(&kTaxTotal), kCac);
}

// Of the four TaxTotal elements three are in kCac, each with a different prefix or none;
// f:TaxTotal has the right name but another namespace. Items thus have positions 0 to 2, whatever
// siblings lie between them.
TEST(XMLDoc, CollectionCountsItemsUnderAnyPrefixButNotInAForeignNamespace)
{
    auto root = bindInvoice(
        invoice(kCbcCac + QStringLiteral(" xmlns:x=\"%1\" xmlns:f=\"urn:foo\"").arg(kCac),
            QStringLiteral("<cac:TaxTotal/><cbc:ID>1</cbc:ID><TaxTotal xmlns=\"%1\"/><x:TaxTotal/>"
                           "<f:TaxTotal/>")
                .arg(kCac)));
    OpenCollection *list = taxTotals(root);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Nodes(2)->NodeName(), QStringLiteral("x:TaxTotal"));
    EXPECT_EQ(messageOf([&] { list->Nodes(3); }), QStringLiteral("List index out of bounds (3)"));

    // Removing an item detaches it; a handle kept to it stays valid.
    std::shared_ptr<TXMLNode> first = list->Nodes(0);
    // Leaves the unprefixed and the x: item in the list. In the invoice itself the children are
    // now cbc:ID, TaxTotal, x:TaxTotal and f:TaxTotal.
    list->Delete(0);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(first->NodeName(), QStringLiteral("cac:TaxTotal"));

    // New items take the registered name; Insert goes before the item at that position.
    auto appended = list->AddItem(-1);
    EXPECT_EQ(appended->NodeName(), QStringLiteral("cac:TaxTotal"));
    EXPECT_EQ(appended->NamespaceURI(), kCac);
    // List positions and child positions differ: the new item gets position 0 in the list but
    // index 1 in the invoice. Two items were left and two were added, hence 4, with the appended
    // one last.
    auto inserted = list->AddItem(0);
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Nodes(0), inserted);
    EXPECT_EQ(list->Nodes(3), appended);
    EXPECT_EQ(root->ChildNodes()->IndexOf(inserted.get()), 1); // after cbc:ID, before TaxTotal

    // ID is a child of the same invoice but not an item of this list, and Remove must refuse it.
    // Only the start of the message is compared.
    auto notAnItem = root->ChildNodes()->Nodes(QStringLiteral("ID"));
    EXPECT_TRUE(messageOf([&] {
        list->Remove(notAnItem);
    }).startsWith(QStringLiteral("Assertion failure")));
    EXPECT_EQ(messageOf([&] { taxTotals(root, QString())->AddItem(-1); }),
        QStringLiteral("ItemTag property is not initialized"));
}

// Belgian Dutch writes a decimal comma, so a conversion that followed the default locale would
// give "1,5" where XML needs "1.5".
TEST(XMLDoc, NumbersAndBooleansHaveAFixedTextForm)
{
    // A default-constructed QLocale is a copy of the current default. It has to be taken before
    // setDefault, or there would be nothing to put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Belgium));
    auto root = bindInvoice(invoice(kCbcCac, QStringLiteral("<cbc:ID>F1</cbc:ID>")));
    auto id = root->ChildNodes()->Nodes(QStringLiteral("ID"));
    const struct {
        const char *name;
        QVariant value;
        QString text;
    } rows[] = {
        { "fraction", 1.5, QStringLiteral("1.5") },
        { "whole", 100.0, QStringLiteral("100") },
        { "tenth", 0.1, QStringLiteral("0.1") },
        { "true", true, QStringLiteral("true") },
        { "false", false, QStringLiteral("false") },
        { "text", QStringLiteral("a & b"), QStringLiteral("a & b") },
    };
    // Each value is written both as node content and as an attribute, since both must give the
    // same text. The whole number 100.0 must not gain a decimal part, and booleans are words, not
    // 0 and 1.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        id->SetNodeValue(row.value);
        EXPECT_EQ(id->Text(), row.text);
        id->SetAttribute(QStringLiteral("schemeID"), row.value);
        EXPECT_EQ(id->GetAttribute(QStringLiteral("schemeID")).toString(), row.text);
    }
    // A null QVariant removes the attribute instead of leaving an empty one, and reading it
    // afterwards gives a null value.
    id->SetAttribute(QStringLiteral("schemeID"), QVariant());
    EXPECT_FALSE(id->HasAttribute(QStringLiteral("schemeID")));
    EXPECT_TRUE(id->GetAttribute(QStringLiteral("schemeID")).isNull());
    // The default locale belongs to the whole process and would reach later tests. The checks
    // above are EXPECTs, which do not return, so a failed comparison still arrives here.
    QLocale::setDefault(saved);
}

// Invoice holds an element and no text of its own. Text must then raise an error rather than join
// the texts found deeper down.
TEST(XMLDoc, TextOfAnElementWithElementChildrenFails)
{
    auto root = bindInvoice(
        invoice(kCbcCac, QStringLiteral("<cac:TaxTotal><cbc:ID>1</cbc:ID></cac:TaxTotal>")));
    EXPECT_EQ(messageOf([&] { root->Text(); }),
        QStringLiteral("Element \"Invoice\" does not contain a single text node"));
}

TEST(XMLDoc, NamespaceAlreadyDeclaredInScopeIsNotDeclaredAgain)
{
    auto doc = TXMLDocument::Create();
    auto root = bindInvoice(
        doc, invoice(QStringLiteral("xmlns:y=\"urn:shared\""), QStringLiteral("<a><b/></a>")));
    // Goes down by index, from a to b, two levels below the root that declares y.
    auto b = root->ChildNodes()->Nodes(0)->ChildNodes()->Nodes(0);
    // The namespace is compared by its URI: y already covers urn:shared on the root, so the call
    // adds nothing, even though the prefix differs. The new URI below is declared on b itself.
    b->DeclareNamespace(QStringLiteral("x"), QStringLiteral("urn:shared"));
    EXPECT_FALSE(doc->XML().contains(QStringLiteral("xmlns:x")));
    b->DeclareNamespace(QStringLiteral("z"), QStringLiteral("urn:new"));
    EXPECT_TRUE(doc->XML().contains(QStringLiteral("<b xmlns:z=\"urn:new\"/>")))
        << doc->XML().toStdString();
}

TEST(XMLDoc, ParseErrorNamesReasonLineAndSource)
{
    auto doc = TXMLDocument::Create();
    // The wrong end tag is on the second line, which is longer than the part quoted in the
    // message: the quote stops after 40 characters, 3 for the tag and 37 digits, so the tail is
    // left out.
    const QString xml
        = QStringLiteral("<a>\n<b>0123456789012345678901234567890123456789tail</c>\n</a>");
    const QString message = messageOf([&] { doc->LoadFromXML(xml); });
    const QStringList lines = message.split(QStringLiteral("\r\n"));
    // The message has three parts joined by CR LF: reason, line number, source text. This must be
    // an ASSERT, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 3) << message.toStdString();
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], QStringLiteral("Line: 2"));
    EXPECT_EQ(lines[2], QStringLiteral("<b>0123456789012345678901234567890123456"));
    EXPECT_FALSE(doc->Active());
    EXPECT_THROW(
        doc->LoadFromXML(QStringLiteral("<a><u:b/></a>")), EDOMParseError); // undeclared prefix
}

// Each row has a DOCTYPE, and the first has nothing else unusual: the declaration alone is enough
// for refusal. The nested entities would grow to just a few hundred characters, so size is not
// what stops them.
TEST(XMLDoc, HostileDocumentsAreRefused)
{
    const struct {
        const char *name;
        QString xml;
    } rows[] = {
        { "plain doctype", QStringLiteral("<!DOCTYPE Invoice><Invoice/>") },
        { "entity bomb",
            QStringLiteral(
                "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
                "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
                "<lolz>&lol3;</lolz>") },
        { "external entity",
            QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>") },
        { "external dtd", QStringLiteral("<!DOCTYPE x SYSTEM \"http://127.0.0.1:9/x.dtd\"><x/>") },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto doc = TXMLDocument::Create();
        try {
            doc->LoadFromXML(row.xml);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const EDOMParseError &e) {
            EXPECT_TRUE(e.Reason().contains(QStringLiteral("DOCTYPE")))
                << e.Message().toStdString();
        }
        EXPECT_FALSE(doc->Active());
    }
    // An entity that was never declared is a plain error, not an empty text.
    EXPECT_THROW(TXMLDocument::Create()->LoadFromXML(QStringLiteral("<x>&e;</x>")), EDOMParseError);
}

TEST(XMLDoc, HugeTextNodeLoads)
{
    // 12 * 1024 * 1024 = 12,582,912 bytes in a single text node. The letter is ASCII, so one byte
    // becomes one QChar and the two sizes can be compared directly.
    const QByteArray payload(12 * 1024 * 1024, 'A');
    auto doc = TXMLDocument::Create();
    doc->LoadFromBytes("<x>" + payload + "</x>");
    EXPECT_EQ(doc->DocumentElement()->Text().size(), payload.size());
}

// A QString is already decoded, so the encoding it declares must be ignored and a leading byte
// order mark skipped. Raw bytes are the opposite case: there the declaration decides that the byte
// E9 is an e with acute accent.
TEST(XMLDoc, TextIsUtf8WhateverItDeclaresBytesHonourTheirDeclaration)
{
    auto doc = TXMLDocument::Create();
    doc->LoadFromXML(
        QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>caf\u00e9</x>"));
    EXPECT_EQ(doc->DocumentElement()->Text(), QStringLiteral("caf\u00e9"));
    doc->LoadFromBytes(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>caf\xe9</x>"));
    EXPECT_EQ(doc->DocumentElement()->Text(), QStringLiteral("caf\u00e9"));
    // Predefined entities and character references are plain text, in one text node.
    doc->LoadFromXML(QStringLiteral("<x a=\"1 &amp; 2\">a &amp; b &#233;<![CDATA[ <c>]]></x>"));
    EXPECT_EQ(doc->DocumentElement()->GetAttribute(QStringLiteral("a")), QStringLiteral("1 & 2"));
    doc->LoadFromXML(QStringLiteral("<x>a &amp; b &#233;</x>"));
    EXPECT_EQ(doc->DocumentElement()->Text(), QStringLiteral("a & b \u00e9"));
    // A CDATA section as the only content also counts as the single text that Text accepts, and
    // its markup characters stay literal.
    doc->LoadFromXML(QStringLiteral("<x><![CDATA[<c>]]></x>"));
    EXPECT_EQ(doc->DocumentElement()->Text(), QStringLiteral("<c>"));
}

// Drops everything but one child handle, after rebinding, clearing and reloading its document.
// Shared ownership has to keep the document alive for that handle, yet without a cycle that would
// keep it forever.
TEST(XMLDoc, NodeHandlesKeepTheirDocumentAlive)
{
    std::shared_ptr<TXMLNode> id;
    std::weak_ptr<TXMLDocument> weak;
    {
        auto doc = TXMLDocument::Create();
        weak = doc;
        auto root = bindInvoice(doc, invoice(kCbcCac, QStringLiteral("<cbc:ID>F1</cbc:ID>")));
        id = root->ChildNodes()->Nodes(QStringLiteral("ID"));
        // Rebinding remakes the node objects; the old handle stays usable.
        doc->GetDocBinding(QStringLiteral("Invoice"), &kInvoice, kInvoiceNS);
        // Called on the old root, after the rebind. It detaches the ID element that the handle
        // still refers to.
        root->ChildNodes()->Clear();
        // Loading other text into the same document keeps what a handle still reaches.
        doc->LoadFromXML(QStringLiteral("<other/>"));
        EXPECT_EQ(doc->DocumentElement()->NodeName(), QStringLiteral("other"));
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(id->Text(), QStringLiteral("F1"));
    // The handle was the last owner. If the document survived this, something in it would be
    // holding on to itself.
    id.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(XMLDoc, ARegistrationOfOneElementLeavesTheOthersOfItsClassAsTheyWere)
{
    // Parsed elements of one class share the registrations their class makes.
    static const TChildDef lineChildren[] = { { "ID", &kID, nullptr, nullptr } };
    // These records are static because nodes refer to them by address, and the comparisons below
    // depend on that address. The final 1 is the row count of lineChildren.
    static const TNodeClass line { "TXMLInvoiceLineType_cac", &TXMLNode::ClassInfo,
        &CreateNodeObject<TXMLNode>, lineChildren, 1 };
    static const TChildDef rootChildren[] = { { "InvoiceLine", &line, nullptr, nullptr } };
    static const TNodeClass root { "TXMLInvoiceType", &TXMLNode::ClassInfo,
        &CreateNodeObject<TXMLNode>, rootChildren, 1 };
    const QString xml = invoice(kCbcCac,
        QStringLiteral("<cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine>"
                       "<cac:InvoiceLine><cbc:ID>2</cbc:ID></cac:InvoiceLine>"));
    const auto lines = [&](const std::shared_ptr<TXMLDocument> &doc) {
        doc->LoadFromXML(xml);
        return doc->GetDocBinding(QStringLiteral("Invoice"), &root, kInvoiceNS)->ChildNodes();
    };
    auto doc = TXMLDocument::Create();
    auto first = lines(doc)->Nodes(0);
    // Taken from the same document after binding, so both lines start out with the one
    // registration from lineChildren.
    auto second = doc->DocumentElement()->ChildNodes()->Nodes(1);
    ASSERT_EQ(first->NodeClass(), &line);
    ASSERT_EQ(second->ChildNodeClasses().size(), 1u);
    // DueDate is a new name and is added; ID already exists and has its class replaced. The count
    // therefore goes from 1 to 2, not to 3.
    first->RegisterChildNode(QStringLiteral("DueDate"), &kDueDate);
    first->RegisterChildNode(QStringLiteral("ID"), &kDueDate, kCbc);
    EXPECT_EQ(first->ChildNodeClasses().size(), 2u);
    EXPECT_EQ(first->ChildNodes()->Nodes(0)->NodeClass(), &kDueDate);
    EXPECT_EQ(second->ChildNodeClasses().size(), 1u);
    EXPECT_EQ(second->ChildNodes()->Nodes(0)->NodeClass(), &kID);
    // A second document bound to the same records must start from the original registration. This
    // would fail if RegisterChildNode wrote into something shared by the class.
    auto other = TXMLDocument::Create();
    auto otherLine = lines(other)->Nodes(0);
    EXPECT_EQ(otherLine->ChildNodeClasses().size(), 1u);
    EXPECT_EQ(otherLine->ChildNodes()->Nodes(0)->NodeClass(), &kID);
}

TEST(XMLDoc, ChildNodeCountFollowsTheDocumentWithOrWithoutTheList)
{
    auto doc = TXMLDocument::Create();
    auto root = bindInvoice(doc, invoice(kCbcCac, QStringLiteral("<cbc:ID>F1</cbc:ID><cbc:DueDate/>")));
    // Asked before this test has called ChildNodes on the root, so the count must not depend on
    // the list.
    EXPECT_EQ(root->ChildNodeCount(), 2);
    auto due = root->ChildNodes()->Nodes(QStringLiteral("DueDate"));
    EXPECT_EQ(due->ChildNodeCount(), 0);
    EXPECT_EQ(due->Text(), QString()); // gets an empty text child
    EXPECT_EQ(due->ChildNodeCount(), 1);
    root->AddChild(QStringLiteral("Note"));
    EXPECT_EQ(root->ChildNodeCount(), 3);
    // Removes ID, leaving DueDate and Note.
    root->ChildNodes()->Delete(0);
    EXPECT_EQ(root->ChildNodeCount(), root->ChildNodes()->Count());
    EXPECT_EQ(root->ChildNodeCount(), 2);
    EXPECT_EQ(root->ChildNodes()->FindNode(QLatin1StringView("DueDate")), due);
    // FindNode only looks. Nodes with the same missing name would create the element, as the
    // option for that is on by default.
    EXPECT_EQ(root->ChildNodes()->FindNode(QLatin1StringView("Missing")), nullptr);
}

TEST(XMLDoc, FilesLoadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.xml"));
    auto doc = TXMLDocument::Create();
    // The accented letter makes the round trip depend on the encoding: the bytes written must
    // match what the reader takes them for.
    bindInvoice(doc, invoice(kCbcCac, QStringLiteral("<cbc:ID>F\u00e9</cbc:ID>")));
    doc->SaveToFile(path);
    auto again = TXMLDocument::Create();
    again->LoadFromFile(path);
    EXPECT_EQ(again->DocumentElement()->ChildNodes()->Nodes(0)->Text(), QStringLiteral("F\u00e9"));
    // Just the root element is counted at document level.
    EXPECT_EQ(again->ChildNodes()->Count(), 1);
    // A file that is not there raises EXMLDocError, where text that cannot be parsed raises
    // EDOMParseError.
    EXPECT_THROW(again->LoadFromFile(dir.filePath(QStringLiteral("missing.xml"))), EXMLDocError);
}
