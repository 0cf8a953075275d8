/*
 * Turns a UBL invoice or credit note, already loaded as an XML document, into party addresses,
 * lines, a VAT breakdown and header values. ImportXML comes first: it recognises the root and
 * keeps it in Invoice or CreditNote. LeesDocument then checks the version and fills Customer,
 * Supplier, the lines and BtwList. The header getters read the bound root afresh through OnRoot at
 * each call, whereas TotaalBtw and BtwP depend on the BtwList that LeesDocument has filled. Header
 * amounts, Datum and VervalDatum note unreadable values in Warnings and still return a value.
 */
#include "UBLBasis.h"

#include "Convert.h"
#include "Exceptions.h"
#include "MiscFunctions.h"

#include <algorithm>
#include <type_traits>

using ksb::rtl::EConvertError;

namespace {

// ImportXML compares these as exact text and accepts a root when its local name and its namespace
// belong together.
const QString kInvoiceNS = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCreditNoteNS = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2");
const QString kCRLF = QStringLiteral("\r\n");

QString attr(const std::shared_ptr<TXMLNode> &node, const char *name)
{
    return node->GetAttribute(QLatin1String(name)).toString();
}

// A listed identifier: "schemeID" present and one of the scheme codes.
bool isListedIdentifier(const std::shared_ptr<TXMLNode> &id)
{
    return id->HasAttribute(QStringLiteral("schemeID")) && IsListedScheme(attr(id, "schemeID"));
}

// Tests for ASCII 0 to 9 and not for QChar::isDigit, which also accepts the digits of other
// scripts. "F2024/15" gives "202415".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

QString lastChars(const QString &text, int n)
{
    return text.size() > n ? text.right(n) : text;
}

// A child's value read leniently: an element holding more than text counts as 0.
double lenientChildValue(const std::shared_ptr<TXMLNode> &child)
{
    try {
        return UBLLenientRead(child->NodeValue().toString());
    } catch (const EXMLError &) {
        return 0;
    }
}

// Visits the child nodes in order while the value is 0; the first other value counts.
double firstNonZeroChild(const std::shared_ptr<TXMLNode> &element)
{
    auto children = element->ChildNodes();
    double value = 0;
    // Children that read as 0, such as white space, are passed over, and nothing is summed:
    // children of 0, 12.5 and 3 give 12.5, not 15.5.
    for (int i = 0; i < children->Count() && value == 0; ++i)
        value = lenientChildValue(children->Nodes(i));
    return value;
}

// The child element of that name when the document has it, else null; checked against its
// class as the binding's accessor checks it (EIntfCastError). Unlike the accessor it adds
// nothing for a missing one, which would otherwise be made on each of a document's
// thousands of lines; it reads as the empty text that the accessor's new element gives.
template <class T> std::shared_ptr<T> present(const std::shared_ptr<TXMLNode> &parent, const char *name)
{
    // A null parent gives null, so calls can be nested: readLine looks for "PriceAmount" inside a
    // "Price" that may be missing without a test in between.
    return parent ? XMLCast<T>(parent->ChildNodes()->FindNode(QLatin1StringView(name))) : nullptr;
}

QString textOf(const std::shared_ptr<TXMLNode> &element)
{
    return element ? element->Text() : QString();
}

// The strict read of an element's text; a text that is no number raises EConvertError.
double strictText(const std::shared_ptr<TXMLNode> &element)
{
    return UBLStrictRead(element->Text());
}

double lenientText(const std::shared_ptr<TXMLNode> &element)
{
    // The catch is for an element that holds more than text; a text that is no number has already
    // become 0 in UBLLenientRead.
    try {
        return UBLLenientRead(element->Text());
    } catch (const EXMLError &) {
        return 0;
    }
}

} // namespace

// ---- scheme codes and number rules --------------------------------------------------------

bool IsKLNRScheme(const QString &schemeID)
{
    // Compared with regard to case, unlike the codes in IsListedScheme: "klnr" is not accepted.
    return schemeID == QLatin1String("KLNR") || schemeID == QLatin1String("QV5:KLNR");
}

const QStringList &PartyIdentifierSchemes()
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid. The order of the codes has no effect on IsListedScheme, which tests membership.
    static const QStringList schemes = {
        "AD:VAT", "AL:VAT", "AT:GOV", "AT:KUR", "AT:VAT", "BA:VAT", "BE:VAT", "BE:CBE",
        "BG:VAT", "C:VAT", "CH:VAT", "CY:VAT", "CZ:VAT", "DE:VAT", "DK:CVR", "DK:CPR",
        "DK:P", "DK:SE", "DK:VANS", "DUNS", "EE:VAT", "ES:VAT", "EU:REID", "FI:OVT",
        "FR:SIRENE", "FR:SIRET", "GB:VAT", "GLN", "GR:VAT", "GS1", "HR:VAT", "HU:VAT",
        "IBAN", "IE:VAT", "IS:KT", "IT:CF", "IT:FTI", "IT:IPA", "IT:SECETI", "IT:SIA",
        "IT:VAT", "LI:VAT", "LT:VAT", "LU:VAT", "LV:VAT", "ME:VAT", "MK:VAT", "MY:VAT",
        "NL:OIN", "NL:KVK", "NL:VAT", "NO:ORGNR", "NO:VAT", "PL:VAT", "PT:VAT", "RO:VAT",
        "RS:VAT", "SE:ORGNR", "SE:VAT", "SI:VAT", "SK:VAT", "SM:VAT", "TR:VAT", "VA:VAT",
    };
    return schemes;
}

bool IsListedScheme(const QString &schemeID)
{
    // Case is ignored, so "be:vat" counts as "BE:VAT".
    return PartyIdentifierSchemes().contains(schemeID, Qt::CaseInsensitive);
}

double UBLStrictRead(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty or blank text is 0 even in the strict read; an error comes from a text that is
    // present and is no number. Missing values in a credit note therefore do not stop the import.
    if (trimmed.isEmpty())
        return 0;
    return ksb::rtl::StrToFloat(trimmed);
}

double UBLLenientRead(const QString &text)
{
    // The result does not tell a real 0 from an unreadable text. Where that difference matters, as
    // in HeaderAmount, UBLStrictRead is used.
    return ksb::rtl::StrToFloatDef(text.trimmed(), 0);
}

double UBLLineAmount(const std::shared_ptr<TXMLNode> &element)
{
    // One child is the normal case, a single text node. With several children, for instance a
    // comment beside the number, the children are read one by one; with none the result is 0.
    if (element->ChildNodeCount() == 1)
        return lenientText(element);
    return firstNonZeroChild(element);
}

// ---- TXMLAdres -----------------------------------------------------------------------------

TXMLAdres::TXMLAdres()
    : MyAdr(std::make_unique<TADR>())
    , MyContact(std::make_unique<TADRContact>())
{
    MyAdr->Initialiseren();
}

TXMLAdres::~TXMLAdres() = default;

// Fills MyAdr and MyContact from one party and then lets pZoekKL look the party up. MyAdr->KL has
// to be set beforehand because it is handed to the lookup, and a KLNR set beforehand takes
// precedence over the one in the party; UBL21 sets both.
void TXMLAdres::ReadFromParty(const std::shared_ptr<TXMLPartyType_cac> &pParty, const TZoekKLEvent &pZoekKL)
{
    // VAT number: tax schemes (the last counts), then a listed identifier, then the
    // address's identifier, then the legal entities (the last counts).
    QString vat;
    auto taxSchemes = pParty->PartyTaxScheme();
    // Each scheme overwrites the one before, also with an empty text: if the last one has no
    // number, vat ends up empty and the search goes on with the identifiers.
    for (int i = 0; i < taxSchemes->Count(); ++i)
        vat = taxSchemes->Items(i)->CompanyID()->Text().trimmed();
    if (vat.isEmpty()) {
        auto ids = pParty->PartyIdentification();
        for (int i = 0; i < ids->Count(); ++i) {
            auto id = ids->Items(i)->ID();
            // The first identifier with a listed scheme ends this loop even when its text is
            // empty; the postal address is then tried next.
            if (isListedIdentifier(id)) {
                vat = id->Text().trimmed();
                break;
            }
        }
    }
    if (vat.isEmpty()) {
        auto id = pParty->PostalAddress()->ID();
        if (isListedIdentifier(id))
            vat = id->Text().trimmed();
    }
    if (vat.isEmpty()) {
        auto entities = pParty->PartyLegalEntity();
        for (int i = 0; i < entities->Count(); ++i)
            vat = entities->Items(i)->CompanyID()->Text();
    }
    // The trim matters for the legal entity's number, which is the one source above that is not
    // trimmed on reading.
    MyAdr->BtwNr = FormatBEVatNumber(vat.trimmed(), false);

    // Fills a gap only: a number already taken from the account identifier by UBL21 is kept.
    // Otherwise the first identifier with a KLNR scheme counts.
    if (MyAdr->KLNR.isEmpty()) {
        auto ids = pParty->PartyIdentification();
        for (int i = 0; i < ids->Count(); ++i) {
            auto id = ids->Items(i)->ID();
            if (IsKLNRScheme(attr(id, "schemeID"))) {
                MyAdr->KLNR = id->Text().trimmed();
                break;
            }
        }
    }

    auto names = pParty->PartyName();
    // The registered name of the first legal entity stands in when the party has no PartyName at
    // all. An empty registered name leaves Naam1 as it was.
    if (names->Count() > 0) {
        MyAdr->Naam1 = names->Items(0)->Name()->Text();
    } else if (pParty->PartyLegalEntity()->Count() > 0) {
        const QString registered = pParty->PartyLegalEntity()->Items(0)->RegistrationName()->Text();
        if (!registered.isEmpty())
            MyAdr->Naam1 = registered;
    }
    if (names->Count() > 1)
        MyAdr->Naam2 = names->Items(1)->Name()->Text();
    if (names->Count() > 2)
        MyAdr->Naam3 = names->Items(2)->Name()->Text();

    // The binding's accessors supply an empty element for a missing one, so these chains need no
    // null tests and a party without address or contact gives empty texts.
    auto address = pParty->PostalAddress();
    MyAdr->Adres = address->StreetName()->Text();
    MyAdr->PC = address->PostalZone()->Text();
    MyAdr->GEM = address->CityName()->Text();
    MyAdr->ISOLand = address->Country()->IdentificationCode()->Text();

    auto contact = pParty->Contact();
    MyContact->Naam = contact->Name()->Text();
    MyContact->TelNr = contact->Telephone()->Text();
    MyContact->FaxNr = contact->Telefax()->Text();
    MyContact->EmailAdres = contact->ElectronicMail()->Text();

    // Without a lookup the address data is complete at this point and FAdresGevonden keeps its
    // value.
    if (!pZoekKL)
        return;
    QString lookupVat = MyAdr->BtwNr.toUpper().trimmed();
    // The country code of the address is put in front of what StripVatPrefix leaves. The test
    // keeps a party without VAT number from being looked up under a bare country code such as
    // "BE".
    if (!lookupVat.isEmpty())
        lookupVat = FormatBEVatNumber(MyAdr->ISOLand + StripVatPrefix(lookupVat), true);
    // The lookup hands its result over in this pointer; the address it may hold is freed on
    // return, after its KLNR has been used.
    std::unique_ptr<TADR> found;
    pZoekKL(MyAdr->KL, MyAdr->KLNR, MyAdr->Naam1, lookupVat, found);
    // A found number fills an empty KLNR, and the flag is then true. If the document says "100"
    // and the lookup finds "200", the document's number stays and the flag becomes false. If
    // nothing is found, the flag is not touched.
    if (found && !found->KLNR.isEmpty()) {
        if (MyAdr->KLNR.isEmpty())
            MyAdr->KLNR = found->KLNR;
        FAdresGevonden = MyAdr->KLNR == found->KLNR;
    }
}

// ---- TXMLLijn ------------------------------------------------------------------------------

namespace {

// The steps both line kinds share; `strict` selects the credit-note reads.
template <class Line>
void readLine(TXMLLijn &l, const std::shared_ptr<Line> &line, const std::shared_ptr<TXMLNode> &quantity, bool strict)
{
    // The caller passes the quantity separately because its element is named differently on the
    // two kinds of line; the other elements read here have the same accessors on both.
    auto item = line->Item();
    l.ID = line->ID()->Text();
    l.SellerID = textOf(present<TXMLIDType_cbc>(
        present<TXMLItemIdentificationType_cac>(item, "SellersItemIdentification"), "ID"));
    l.Artnr = item->Name()->Text();

    // On a credit note a single text that is no number raises EConvertError; on an invoice it
    // counts as 0. A quantity with several children is read leniently on both.
    if (strict && quantity->ChildNodeCount() == 1)
        l.Aantal = strictText(quantity);
    else
        l.Aantal = UBLLineAmount(quantity);
    if (quantity->HasAttribute(QStringLiteral("unitCode"))) {
        const QString unit = attr(quantity, "unitCode");
        // The unit code "C62" is stored as "C62" for a credit note and as "(C62)" for an invoice.
        // Without the attribute Eenh stays as it was.
        l.Eenh = strict ? unit : QLatin1Char('(') + unit + QLatin1Char(')');
    }
    // A missing price reads as 0, as the empty element the accessor would make.
    const auto priceAmount = present<TXMLPriceAmountType_cbc>(present<TXMLPriceType_cac>(line, "Price"), "PriceAmount");
    l.Prijs = priceAmount ? UBLLineAmount(priceAmount) : 0;
    // A first value: on a credit note with a single VAT subtotal the taxable amount replaces it
    // further down.
    l.TotaalExcl = UBLLineAmount(line->LineExtensionAmount());

    // The cost code goes before the free cost text, which is used when the code is missing or
    // empty.
    l.Brs = textOf(present<TXMLAccountingCostCodeType_cbc>(line, "AccountingCostCode"));
    if (l.Brs.isEmpty())
        l.Brs = textOf(present<TXMLAccountingCostType_cbc>(line, "AccountingCost"));

    auto taxTotals = line->TaxTotal();
    // VAT is taken from the line when it is unambiguous: exactly one total, and within it exactly
    // one subtotal. Otherwise these fields are skipped, though the item's tax categories below can
    // still set TaxId and BTWp.
    if (taxTotals->Count() == 1) {
        auto taxTotal = taxTotals->Items(0);
        l.BTW = strict ? strictText(taxTotal->TaxAmount()) : lenientText(taxTotal->TaxAmount());
        auto subtotals = taxTotal->TaxSubtotal();
        if (subtotals->Count() == 1) {
            auto subtotal = subtotals->Items(0);
            auto percent = subtotal->Percent();
            // The rate can stand on the subtotal or on its category; the subtotal's own goes
            // first, and a blank one counts as missing.
            if (percent->Text().trimmed().isEmpty())
                percent = subtotal->TaxCategory()->Percent();
            l.BTWp = strict ? strictText(percent) : lenientText(percent);
            l.TaxId = subtotal->TaxCategory()->ID()->Text();
            if (strict)
                l.TotaalExcl = strictText(subtotal->TaxableAmount());
        }
    }

    l.Oms = item->Name()->Text();
    // The parts of the description are joined without a separator, while each note below gets its
    // own line break, the last one included.
    auto descriptions = item->Description();
    QString description;
    for (int i = 0; i < descriptions->Count(); ++i)
        description += descriptions->Items(i)->Text();
    l.Description = description.trimmed();
    auto notes = line->Note();
    QString opm;
    for (int i = 0; i < notes->Count(); ++i)
        opm += notes->Items(i)->Text() + kCRLF;
    l.Opm = opm;

    auto categories = item->ClassifiedTaxCategory();
    // What the item itself declares overrides the subtotal's values. The first category with tax
    // scheme "VAT" ends the loop and sets the rate: "E" under another scheme followed by "S" under
    // VAT at 21 gives TaxId "S" and BTWp 21. If no category has that scheme, the last one's ID
    // stays and the rate is not changed.
    for (int i = 0; i < categories->Count(); ++i) {
        auto category = categories->Items(i);
        l.TaxId = category->ID()->Text();
        if (category->TaxScheme()->ID()->Text() == QLatin1String("VAT")) {
            l.BTWp = strict ? strictText(category->Percent()) : lenientText(category->Percent());
            break;
        }
    }
}

} // namespace

// Reads with the strict rules: a quantity, VAT amount, rate or taxable amount that is no number
// raises EConvertError. The price and the line extension amount are read leniently here too.
void TXMLLijn::ReadFromCreditNoteLine(const std::shared_ptr<TXMLCreditNoteLineType_cac> &pLine)
{
    readLine(*this, pLine, pLine->CreditedQuantity(), true);
}

// Reads with the lenient rules: a number that cannot be converted becomes 0, so one bad line does
// not stop the invoice.
void TXMLLijn::ReadFromInvoiceLine(const std::shared_ptr<TXMLInvoiceLineType_cac> &pLine)
{
    readLine(*this, pLine, pLine->InvoicedQuantity(), false);
}

// ---- TXMLBtw -------------------------------------------------------------------------------

void TXMLBtw::ReadFormTaxTotal(const std::shared_ptr<TXMLTaxSubtotalType_cac> &pTaxSubTotal)
{
    auto category = pTaxSubTotal->TaxCategory();
    Name = category->Name()->Text();
    Category = category->ID()->Text();
    // Both amounts are read leniently and count as 0 when they are no number; AddSubtotals adds
    // them up without further checks.
    BTW = UBLLineAmount(pTaxSubTotal->TaxAmount());
    TaxbleAmount = UBLLineAmount(pTaxSubTotal->TaxableAmount());
    const QString percent = pTaxSubTotal->Percent()->Text();
    // With an empty percent on the subtotal and "21" on its category, the rate is 21.
    BTWP = UBLLenientRead(percent.isEmpty() ? category->Percent()->Text() : percent);
}

// ---- TImportUBL ----------------------------------------------------------------------------

TImportUBL::TImportUBL()
    : Supplier(std::make_unique<TXMLAdres>())
    , Customer(std::make_unique<TXMLAdres>())
{
}

TImportUBL::~TImportUBL() = default;

// Binds the document but does not yet read parties, lines or VAT; LeesDocument does that. Returns
// false for a root that is not a UBL invoice or credit note, and raises EXMLDocError for a
// document without nodes. Warnings from an earlier import are dropped.
bool TImportUBL::ImportXML(const QString &pKL, const std::shared_ptr<TXMLDocument> &pXML)
{
    Warnings.clear();
    KL = pKL;
    MyXML = pXML;
    auto topLevel = pXML->ChildNodes();
    if (topLevel->Count() == 0)
        throw EXMLDocError(QStringLiteral("Geen nodes gevonden in xml"));

    // Starts with the default namespace of the first top-level node; the root's own declaration
    // for its prefix, when present, replaces it below.
    QString ns;
    auto first = topLevel->Nodes(0);
    if (first->NodeType() == TNodeType::ntElement && first->HasAttribute(QStringLiteral("xmlns")))
        ns = attr(first, "xmlns");
    // The root is taken to be the last top-level node, since an XML declaration or comments can
    // come before it. If that last node is no element, the document is refused.
    auto root = topLevel->Nodes(topLevel->Count() - 1);
    if (root->NodeType() != TNodeType::ntElement)
        return false;
    const QString name = root->NodeName();
    // Splits the root's name to find the declaration that applies to it: "ubl:Invoice" gives the
    // local name "Invoice" and the attribute "xmlns:ubl", while a plain "Invoice" looks at
    // "xmlns".
    const int colon = name.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : name.left(colon);
    const QString localName = colon < 0 ? name : name.mid(colon + 1);
    const QString nsAttribute = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    if (root->HasAttribute(nsAttribute))
        ns = root->GetAttribute(nsAttribute).toString();

    if (localName == QLatin1String("Invoice") && ns == kInvoiceNS) {
        FFC = QStringLiteral("F");
        Invoice = GetInvoice(pXML);
        // Type code 381 gives an Invoice document the same FFC as a CreditNote document. It stays
        // bound through Invoice, so code that tests Invoice, such as VervalDatum, still follows
        // the invoice path.
        if (Invoice->InvoiceTypeCode()->Text() == QLatin1String("381"))
            FFC = QStringLiteral("C");
        return true;
    }
    if (localName == QLatin1String("CreditNote") && ns == kCreditNoteNS) {
        FFC = QStringLiteral("C");
        CreditNote = GetCreditNote(pXML);
        return true;
    }
    return false;
}

// Needs a successful ImportXML. A missing version is accepted like "2.0" and "2.1"; for any other
// version it returns false before a field is filled.
bool TImportUBL::LeesDocument()
{
    const QString version = UBLVersionID();
    if (!version.isEmpty() && version != QLatin1String("2.1") && version != QLatin1String("2.0"))
        return false;
    UBL21();
    return true;
}

void TImportUBL::UBL21()
{
    // KL has to be set before ReadFromParty runs, because it is passed to the lookup to tell
    // customer "K" from supplier "L".
    Customer->MyAdr->KL = QStringLiteral("K");
    Customer->MyContact->KL = QStringLiteral("K");
    Supplier->MyAdr->KL = QStringLiteral("L");
    Supplier->MyContact->KL = QStringLiteral("L");
    OnRoot<int>(
        [this](auto root) {
            // Each party's number is the account the other party assigned to it. It counts when
            // its scheme is a KLNR one; otherwise KLNR is emptied, which lets ReadFromParty search
            // the party's identifiers.
            auto customerAccount = root->AccountingCustomerParty()->SupplierAssignedAccountID();
            Customer->MyAdr->KLNR
                = IsKLNRScheme(attr(customerAccount, "schemeID")) ? customerAccount->Text() : QString();
            auto supplierAccount = root->AccountingSupplierParty()->CustomerAssignedAccountID();
            Supplier->MyAdr->KLNR
                = IsKLNRScheme(attr(supplierAccount, "schemeID")) ? supplierAccount->Text() : QString();
            Customer->ReadFromParty(root->AccountingCustomerParty()->Party(), ZoekKL);
            Supplier->ReadFromParty(root->AccountingSupplierParty()->Party(), ZoekKL);
            // The lambda works through its side effects; the 0 is a dummy result that is dropped.
            return 0;
        },
        0);
    ReadLines();
    AnalyzeBTW();
}

void TImportUBL::ReadLines()
{
    FillLines<TXMLLijn>();
}

void TImportUBL::AddSubtotals(const std::shared_ptr<TXMLTaxTotalType_cac> &taxTotal)
{
    // Adds to whatever BtwList already holds. AnalyzeBTW relies on that when it calls this once
    // for each line and wants one breakdown for the document.
    auto subtotals = taxTotal->TaxSubtotal();
    for (int i = 0; i < subtotals->Count(); ++i) {
        auto entry = std::make_unique<TXMLBtw>();
        entry->ReadFormTaxTotal(subtotals->Items(i));
        // Entries belong together when rate, category and name are all equal: two lines at 21,
        // category "S", with VAT of 10 and 5 become one entry of 15. Comparing the rates exactly
        // works because "21" and "21.00" convert to the same value.
        auto match = std::find_if(BtwList.begin(), BtwList.end(), [&](const auto &b) {
            return b->BTWP == entry->BTWP && b->Category == entry->Category && b->Name == entry->Name;
        });
        if (match != BtwList.end()) {
            (*match)->BTW += entry->BTW;
            (*match)->TaxbleAmount += entry->TaxbleAmount;
        } else {
            // BtwList takes ownership of a new entry; a merged one is freed at the end of this
            // pass.
            BtwList.push_back(std::move(entry));
        }
    }
}

void TImportUBL::AnalyzeBTW()
{
    // Chooses where the VAT comes from: the lines for this profile, otherwise the document's own
    // total, and the lines again when the document has no total.
    const bool lineProfile = ProfileID() == kTeamleaderEFFFProfileID;
    OnRoot<int>(
        [&](auto root) {
            using Root = typename std::decay_t<decltype(root)>::element_type;
            // The two root types name their line list differently. The branch for the other type
            // is discarded at compile time, so neither type needs the other's accessor.
            auto lines = [&] {
                if constexpr (std::is_same_v<Root, TXMLInvoiceType>)
                    return root->InvoiceLine();
                else
                    return root->CreditNoteLine();
            }();
            if (lineProfile) {
                // The service writes its VAT on the lines only; every line must carry it.
                for (int i = 0; i < lines->Count(); ++i)
                    AddSubtotals(lines->Items(i)->TaxTotal()->Items(0));
                return 0;
            }
            auto taxTotals = root->TaxTotal();
            std::shared_ptr<TXMLTaxTotalType_cac> documentTotal;
            // A single total is used whatever its currency. With several, the first whose currency
            // equals the document's counts: in a EUR document with totals in USD and EUR the
            // second is taken. If none matches, BtwList gets nothing, since the fallback to the
            // lines requires that there are no totals.
            if (taxTotals->Count() == 1) {
                documentTotal = taxTotals->Items(0);
            } else if (taxTotals->Count() > 1) {
                // A document in a foreign currency also gives its VAT in the tax currency:
                // the total in the document's own currency is the one that counts.
                const QString currency = root->DocumentCurrencyCode()->Text().trimmed();
                for (int i = 0; i < taxTotals->Count() && !documentTotal; ++i) {
                    if (attr(taxTotals->Items(i)->TaxAmount(), "currencyID").trimmed() == currency)
                        documentTotal = taxTotals->Items(i);
                }
            }
            if (documentTotal) {
                // Called for its check, not its result: a document total that is no number raises
                // EConvertError here, before any subtotal is added.
                strictText(documentTotal->TaxAmount());
                AddSubtotals(documentTotal);
            } else if (taxTotals->Count() == 0) {
                // Lines without a tax total are skipped; of the others the first total counts.
                for (int i = 0; i < lines->Count(); ++i) {
                    auto lineTotals = lines->Items(i)->TaxTotal();
                    if (lineTotals->Count() > 0)
                        AddSubtotals(lineTotals->Items(0));
                }
            }
            return 0;
        },
        0);
}

// ---- header values -------------------------------------------------------------------------

QString TImportUBL::UBLVersionID() const
{
    return OnRoot<QString>([](auto root) { return root->UBLVersionID()->Text(); }, QString());
}

QString TImportUBL::CustomizationID() const
{
    return OnRoot<QString>([](auto root) { return root->CustomizationID()->Text(); }, QString());
}

QString TImportUBL::ProfileID() const
{
    return OnRoot<QString>([](auto root) { return root->ProfileID()->Text(); }, QString());
}

QString TImportUBL::AdditionalDocumentReferenceID() const
{
    return OnRoot<QString>(
        [](auto root) {
            // Takes the first reference whatever it refers to; Referentie is the one that skips
            // references with embedded content.
            auto refs = root->AdditionalDocumentReference();
            return refs->Count() > 0 ? refs->Items(0)->ID()->Text() : QString();
        },
        QString());
}

QString TImportUBL::DocNumberID() const
{
    return OnRoot<QString>([](auto root) { return root->ID()->Text(); }, QString());
}

QString TImportUBL::Doc() const
{
    const QString id = DocNumberID();
    const QString profile = ProfileID();
    // For these two profiles a long number is cut to its last eight digits: "INV-2024-00123" has
    // the digits "202400123" and becomes "02400123". Numbers of up to eight characters, and those
    // of other profiles, keep their letters and signs.
    if (id.size() > 8 && (profile == kTeamleaderEFFFProfileID || profile == kBillitEFFFProfileID))
        return lastChars(digitsOf(id), 8);
    return id;
}

QString TImportUBL::QVDoc() const
{
    // Eight digits at most always fit an int, so toInt cannot overflow. "F2024/15" becomes
    // "00202415"; a number without digits gives "*SCAN*".
    const QString digits = lastChars(digitsOf(DocNumberID()), 8);
    if (digits.isEmpty())
        return QStringLiteral("*SCAN*");
    return QStringLiteral("%1").arg(digits.toInt(), 8, 10, QLatin1Char('0'));
}

QString TImportUBL::Munt() const
{
    return OnRoot<QString>([](auto root) { return root->DocumentCurrencyCode()->Text(); }, QString());
}

double TImportUBL::HeaderAmount(const char *name)
{
    // The name picks the element, and a name not listed ends at PrepaidAmount, so a new amount
    // needs its own test before that last return. Without a bound root the result is null and the
    // amount 0.
    std::shared_ptr<TXMLNode> amount = OnRoot<std::shared_ptr<TXMLNode>>(
        [name](auto root) -> std::shared_ptr<TXMLNode> {
            auto total = root->LegalMonetaryTotal();
            const QLatin1String n(name);
            if (n == QLatin1String("PayableAmount"))
                return total->PayableAmount();
            if (n == QLatin1String("TaxExclusiveAmount"))
                return total->TaxExclusiveAmount();
            if (n == QLatin1String("TaxInclusiveAmount"))
                return total->TaxInclusiveAmount();
            if (n == QLatin1String("AllowanceTotalAmount"))
                return total->AllowanceTotalAmount();
            return total->PrepaidAmount();
        },
        nullptr);
    if (!amount)
        return 0;
    // An empty element gives 0 and mixed content its first nonzero value, both without a warning.
    if (amount->ChildNodeCount() != 1)
        return firstNonZeroChild(amount);
    // The strict read brings a bad amount to light: it becomes a warning and the amount counts as
    // 0. Nothing is cached, so asking twice for the same bad amount adds the warning twice.
    try {
        return strictText(amount);
    } catch (const EConvertError &e) {
        Warnings << e.message();
    } catch (const EXMLError &e) {
        Warnings << e.Message();
    }
    return 0;
}

double TImportUBL::TotaalTeBetalen()
{
    return HeaderAmount("PayableAmount");
}

double TImportUBL::TotaalExcl()
{
    return HeaderAmount("TaxExclusiveAmount");
}

double TImportUBL::TotaalIncl()
{
    return HeaderAmount("TaxInclusiveAmount");
}

double TImportUBL::TotaalKorting()
{
    return HeaderAmount("AllowanceTotalAmount");
}

double TImportUBL::TotaalVoorschot()
{
    return HeaderAmount("PrepaidAmount");
}

double TImportUBL::TotaalBtw() const
{
    double total = 0;
    // Sums the breakdown, not the VAT amount the document states. Before LeesDocument the list is
    // empty and the sum is 0.
    for (const auto &b : BtwList)
        total += b->BTW;
    return total;
}

double TImportUBL::BtwP() const
{
    // A single rate exists when there is a single entry. With 6 and 21 in the list the result is
    // 0, the same as for an empty list.
    return BtwList.size() == 1 ? BtwList.front()->BTWP : 0;
}

TDateTime TImportUBL::Datum()
{
    // A date that cannot be read gives 0 and a warning that starts with "Datum:".
    try {
        return OnRoot<TDateTime>([](auto root) { return XSDateToDate(root->IssueDate()->Text()); }, 0);
    } catch (const EConvertError &e) {
        Warnings << QStringLiteral("Datum:") + e.message();
    } catch (const EXMLError &e) {
        Warnings << QStringLiteral("Datum:") + e.Message();
    }
    return 0;
}

TDateTime TImportUBL::VervalDatum()
{
    // For an invoice the due date goes first, then the date of the first payment means, then the
    // issue date. A credit note uses its issue date. After a conversion error the issue date is
    // returned, and the reason is added to Warnings.
    try {
        if (Invoice) {
            // A lambda, so that the first payment means is looked up when it is needed: an invoice
            // that has a due date does not have to contain any payment means, except under the
            // profile tested next.
            auto paymentDue = [this] { return Invoice->PaymentMeans()->Items(0)->PaymentDueDate()->Text(); };
            if (ProfileID() == kTeamleaderEFFFProfileID)
                return XSDateToDate(paymentDue());
            const QString due = Invoice->DueDate()->Text();
            if (!due.isEmpty())
                return XSDateToDate(due);
            const QString payment = paymentDue().trimmed();
            if (!payment.isEmpty())
                return XSDateToDate(payment);
            return Datum();
        }
        if (CreditNote)
            return XSDateToDate(CreditNote->IssueDate()->Text());
        return 0;
    } catch (const EConvertError &e) {
        Warnings << QStringLiteral("Vervaldatum:") + e.message();
    } catch (const EXMLError &e) {
        Warnings << QStringLiteral("Vervaldatum:") + e.Message();
    }
    return Datum();
}

TDateTime TImportUBL::Leveringsdatum() const
{
    return OnRoot<TDateTime>(
        [](auto root) {
            auto deliveries = root->Delivery();
            // With no delivery or with several there is no single date, and the result is 0.
            // Unlike in Datum, a conversion error is not caught here and reaches the caller.
            if (deliveries->Count() != 1)
                return TDateTime(0);
            return XSDateToDate(deliveries->Items(0)->ActualDeliveryDate()->Text());
        },
        0);
}

QString TImportUBL::Notes() const
{
    return OnRoot<QString>(
        [](auto root) {
            QString notes;
            auto list = root->Note();
            // Every note ends with a line break, the last one too; Note returns the first one
            // without it.
            for (int i = 0; i < list->Count(); ++i)
                notes += list->Items(i)->Text() + kCRLF;
            return notes;
        },
        QString());
}

QString TImportUBL::Note() const
{
    return OnRoot<QString>(
        [](auto root) {
            auto list = root->Note();
            return list->Count() > 0 ? list->Items(0)->Text() : QString();
        },
        QString());
}

TDateTime TImportUBL::BetalingsDatum() const
{
    // Returns 0 both when there is not exactly one payment means and when its date cannot be read;
    // no warning is added, unlike in VervalDatum.
    try {
        return OnRoot<TDateTime>(
            [](auto root) {
                auto means = root->PaymentMeans();
                if (means->Count() != 1)
                    return TDateTime(0);
                return XSDateToDate(means->Items(0)->PaymentDueDate()->Text());
            },
            0);
    } catch (const std::exception &) {
        return 0;
    }
}

QString TImportUBL::GestructuureerdeMededeling() const
{
    QString result = OnRoot<QString>(
        [](auto root) {
            auto means = root->PaymentMeans();
            if (means->Count() != 1)
                return QString();
            auto mean = means->Items(0);
            QString text;
            // A single payment identifier goes first; if there are none or several, or it is
            // empty, the instruction identifier is used.
            if (mean->PaymentID()->Count() == 1)
                text = mean->PaymentID()->Items(0)->Text();
            if (text.isEmpty())
                text = mean->InstructionID()->Text();
            return text;
        },
        QString());
    result = result.trimmed();
    // Twenty characters is the length of the formatted form: 3 plus signs, 3 digits, a slash, 4
    // digits, a slash, 5 digits and 3 plus signs. Such a text, or one that begins with "+++", is
    // returned as it stands.
    if (result.size() == 20 || result.startsWith(QLatin1String("+++")))
        return result;
    // Twelve characters are taken as the bare form: "123456789012" becomes "+++123/4567/89012+++".
    // Any other length gives an empty result, so a free reference does not pass for a structured
    // one.
    if (result.size() == 12)
        return QStringLiteral("+++") + result.left(3) + QLatin1Char('/') + result.mid(3, 4) + QLatin1Char('/')
            + result.right(5) + QStringLiteral("+++");
    return QString();
}

QString TImportUBL::Betalingsvoorwaarde() const
{
    return OnRoot<QString>(
        [](auto root) {
            QString text;
            auto terms = root->PaymentTerms();
            // Joins the notes of all payment terms, each followed by a line break.
            for (int i = 0; i < terms->Count(); ++i) {
                auto notes = terms->Items(i)->Note();
                for (int j = 0; j < notes->Count(); ++j)
                    text += notes->Items(j)->Text() + kCRLF;
            }
            return text;
        },
        QString());
}

QString TImportUBL::IBAN() const
{
    return OnRoot<QString>(
        [](auto root) {
            auto means = root->PaymentMeans();
            // Gives an account when there is exactly one payment means; PayeeFinancialAccount
            // takes the first of several instead.
            return means->Count() == 1 ? means->Items(0)->PayeeFinancialAccount()->ID()->Text() : QString();
        },
        QString());
}

QString TImportUBL::BIC() const
{
    return OnRoot<QString>(
        [](auto root) {
            auto means = root->PaymentMeans();
            if (means->Count() != 1)
                return QString();
            return means->Items(0)
                ->PayeeFinancialAccount()
                ->FinancialInstitutionBranch()
                ->FinancialInstitution()
                ->ID()
                ->Text();
        },
        QString());
}

std::shared_ptr<TXMLDocumentReferenceType_cac> TImportUBL::FirstPdfReference() const
{
    return OnRoot<std::shared_ptr<TXMLDocumentReferenceType_cac>>(
        [](auto root) -> std::shared_ptr<TXMLDocumentReferenceType_cac> {
            auto refs = root->AdditionalDocumentReference();
            // The type is compared exactly, and a reference without an embedded object has no
            // matching type. Attachement and AttachementFilename both use this search, so the
            // bytes and the name belong to the same reference.
            for (int i = 0; i < refs->Count(); ++i) {
                auto ref = refs->Items(i);
                if (attr(ref->Attachment()->EmbeddedDocumentBinaryObject(), "mimeCode")
                    == QLatin1String("application/pdf"))
                    return ref;
            }
            return nullptr;
        },
        nullptr);
}

const QByteArray &TImportUBL::Attachement()
{
    // Cleared first, so that a document without a PDF does not return the previous content. The
    // caller gets a reference to this member, and the next call overwrites it: copy the bytes to
    // keep them.
    FAttachement.clear();
    try {
        if (auto ref = FirstPdfReference()) {
            const QString base64 = ref->Attachment()->EmbeddedDocumentBinaryObject()->Text().trimmed();
            // fromBase64 skips characters outside its alphabet by default, so line breaks within
            // the text do no harm.
            FAttachement = QByteArray::fromBase64(base64.toLatin1());
        }
    } catch (const std::exception &) {
        FAttachement.clear();
    }
    return FAttachement;
}

QString TImportUBL::AttachementFilename() const
{
    try {
        if (auto ref = FirstPdfReference())
            return attr(ref->Attachment()->EmbeddedDocumentBinaryObject(), "filename").trimmed();
    } catch (const std::exception &) {
    }
    return QString();
}

int TImportUBL::AttachementCount() const
{
    // Counts all references, also those without an embedded object. The ByID methods below take
    // indexes from 0 up to this count minus 1.
    return OnRoot<int>([](auto root) { return root->AdditionalDocumentReference()->Count(); }, 0);
}

QString TImportUBL::Referentie() const
{
    const QString reference = OnRoot<QString>(
        [](auto root) {
            auto refs = root->AdditionalDocumentReference();
            // The first reference without embedded content is taken as the textual reference;
            // those that carry a file are passed over.
            for (int i = 0; i < refs->Count(); ++i) {
                auto ref = refs->Items(i);
                if (ref->Attachment()->EmbeddedDocumentBinaryObject()->Text().isEmpty())
                    return ref->ID()->Text();
            }
            return QString();
        },
        QString());
    // "EFFF", in any case, is treated as a marker and not as a reference: the document number
    // takes its place.
    if (reference.toUpper() == QLatin1String("EFFF"))
        return Doc();
    return reference;
}

QString TImportUBL::PayeeFinancialAccount() const
{
    return OnRoot<QString>(
        [](auto root) {
            auto means = root->PaymentMeans();
            return means->Count() > 0 ? means->Items(0)->PayeeFinancialAccount()->ID()->Text() : QString();
        },
        QString());
}

QString TImportUBL::BuyerReference() const
{
    return OnRoot<QString>([](auto root) { return root->BuyerReference()->Text().trimmed(); }, QString());
}

QString TImportUBL::GetAttachementMimeCodeByID(int pId) const
{
    // pId is a position in the list of references, not the reference's ID text. An exception
    // during the lookup gives an empty text.
    try {
        return OnRoot<QString>(
            [pId](auto root) {
                return attr(root->AdditionalDocumentReference()->Items(pId)->Attachment()->EmbeddedDocumentBinaryObject(),
                    "mimeCode")
                    .trimmed();
            },
            QString());
    } catch (const std::exception &) {
        return QString();
    }
}

QString TImportUBL::GetAttachementFileNameByID(int pId) const
{
    try {
        return OnRoot<QString>(
            [pId](auto root) {
                return attr(root->AdditionalDocumentReference()->Items(pId)->Attachment()->EmbeddedDocumentBinaryObject(),
                    "filename")
                    .trimmed();
            },
            QString());
    } catch (const std::exception &) {
        return QString();
    }
}

QString TImportUBL::GetAttachementBase64ByID(int pId, const QString &pMimeCode) const
{
    try {
        return OnRoot<QString>(
            [pId, &pMimeCode](auto root) {
                auto object = root->AdditionalDocumentReference()->Items(pId)->Attachment()->EmbeddedDocumentBinaryObject();
                // The text is returned still encoded, and when the object's type is not exactly
                // pMimeCode the result is empty.
                return attr(object, "mimeCode") == pMimeCode ? object->Text() : QString();
            },
            QString());
    } catch (const std::exception &) {
        return QString();
    }
}

namespace {

void removeAttachments(const std::shared_ptr<TXMLNode> &element)
{
    try {
        auto children = element->ChildNodes();
        // The name is matched with its prefix, so both spellings are tried. Delete returns a
        // negative value once no child of that name is left, which ends the loop.
        for (const QString name : { QStringLiteral("Attachment"), QStringLiteral("cac:Attachment") }) {
            while (children->Delete(name) >= 0) {
            }
        }
        // Runs after the deletions, so the indexes stay valid and no time goes into walking the
        // removed attachments.
        for (int i = 0; i < children->Count(); ++i) {
            auto child = children->Nodes(i);
            if (child->NodeType() == TNodeType::ntElement)
                removeAttachments(child);
        }
    } catch (const std::exception &) {
        // What is below this element stays as it was.
    }
}

} // namespace

// Changes the bound document itself: after this, Attachement no longer finds the embedded files of
// the invoice.
void TImportUBL::ClearAttachments()
{
    if (Invoice)
        removeAttachments(Invoice);
}

void TImportUBL::SaveToFile(const QString &pFilename, bool pWithAttachment)
{
    // Without an imported document nothing is written and no error is raised.
    if (!MyXML)
        return;
    // Leaving out the attachments is not limited to the saved file, since they are removed from
    // the document in memory. Read the ones still needed before saving this way.
    if (!pWithAttachment)
        ClearAttachments();
    MyXML->SaveToFile(pFilename);
}
