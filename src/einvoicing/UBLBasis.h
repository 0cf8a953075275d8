#pragma once

// Reader of one received UBL 2.1 or 2.0 invoice or credit note: header data, the two
// parties, the lines, a VAT list by rate and category, and the embedded attachments, as
// plain values. It never writes the document and never talks to the server.
//
// A received document is outside input: it is read only through the typed binding,
// whose document layer refuses a DOCTYPE (and with it every entity) and loads nothing
// from the network. Errors that end the reading reach the caller as exceptions
// (ksb::rtl::EConvertError for a number or date, EXMLError from the binding); callers
// treat the document as not read.
//
// One reader reads one document: Create, ImportXML, LeesDocument, reads. Every property
// is worked out again from the document at each read; only the lines and the VAT list
// are stored.

#include "DOS500Objects.h"
#include "UBLInvoice21.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

using TDateTime = double;

// The ProfileID texts that the e-FFF exports of two invoicing services write; documents
// under these profiles carry their VAT on the lines and long document numbers.
inline const QString kTeamleaderEFFFProfileID = QStringLiteral("urn:teamleader.eu:e-fff:ver3.0");
inline const QString kBillitEFFFProfileID = QStringLiteral("urn:billit.be:e-fff:ver3.0");

// The scheme codes of a customer number given by the document ("schemeID", exact compare).
bool IsKLNRScheme(const QString &schemeID);

// The 64 textual party-identifier scheme codes by which a VAT or enterprise number is
// recognised among a party's identifiers, in their fixed order.
const QStringList &PartyIdentifierSchemes();
// True when the scheme is one of them, compared without regard to case.
bool IsListedScheme(const QString &schemeID);

// Number rules of UBL amounts ("." decimal separator, blanks around ignored).
// Strict: empty gives 0, any other text that is no number raises EConvertError.
double UBLStrictRead(const QString &text);
// Lenient: a text that is no number, or empty, gives 0.
double UBLLenientRead(const QString &text);
// Line amount rule: one child node read leniently from the element's text; any other
// number of child nodes visited in order until one gives a value other than 0.
double UBLLineAmount(const std::shared_ptr<TXMLNode> &element);

// ---- parties, lines, VAT subtotals --------------------------------------------------------

class TXMLAdres {
public:
    TXMLAdres();
    ~TXMLAdres();

    // Fills MyAdr and MyContact from the party and, when pZoekKL is set, asks it for the
    // matching relation. The caller has set the relation kind and the document's client
    // number beforehand.
    void ReadFromParty(const std::shared_ptr<TXMLPartyType_cac> &pParty, const TZoekKLEvent &pZoekKL);
    bool AdresGevonden() const { return FAdresGevonden; }

    std::unique_ptr<TADR> MyAdr;
    std::unique_ptr<TADRContact> MyContact;

private:
    bool FAdresGevonden = false;
};

class TXMLLijn {
public:
    virtual ~TXMLLijn() = default;
    // Strict reads: a quantity, tax amount, percentage or taxable amount that is no
    // number raises EConvertError.
    virtual void ReadFromCreditNoteLine(const std::shared_ptr<TXMLCreditNoteLineType_cac> &pLine);
    // Never raises on numbers: a text that is no number gives 0.
    virtual void ReadFromInvoiceLine(const std::shared_ptr<TXMLInvoiceLineType_cac> &pLine);

    QString ID, SellerID, Artnr, Oms, Opm, Description, Eenh, TaxId, Brs;
    double Aantal = 0, Prijs = 0, TotaalExcl = 0, BTW = 0, BTWp = 0;
};

class TXMLBtw {
public:
    void ReadFormTaxTotal(const std::shared_ptr<TXMLTaxSubtotalType_cac> &pTaxSubTotal);

    double BTW = 0, BTWP = 0, TaxbleAmount = 0;
    QString Name, Category;
};

// ---- the document reader ------------------------------------------------------------------

class TImportUBL {
public:
    TImportUBL();
    virtual ~TImportUBL();
    TImportUBL(const TImportUBL &) = delete;
    TImportUBL &operator=(const TImportUBL &) = delete;

    // Checks that the loaded document is a UBL Invoice or CreditNote and binds its root;
    // false, binding nothing, for any other root. Raises "Geen nodes gevonden in xml" for
    // a document without any node. pKL is kept, not read.
    bool ImportXML(const QString &pKL, const std::shared_ptr<TXMLDocument> &pXML);
    // Reads parties, lines and VAT list when the version is 2.1, 2.0 or absent.
    bool LeesDocument();

    QString UBLVersionID() const;
    QString CustomizationID() const;
    QString ProfileID() const;
    QString AdditionalDocumentReferenceID() const;
    QString FC() const { return FFC; }
    QString Doc() const;
    QString QVDoc() const;
    QString Munt() const;
    double TotaalTeBetalen();
    double TotaalExcl();
    double TotaalIncl();
    double TotaalKorting();
    double TotaalVoorschot();
    double TotaalBtw() const;
    double BtwP() const;
    TDateTime Datum();
    TDateTime VervalDatum();
    TDateTime Leveringsdatum() const;
    QString Notes() const;
    QString Note() const;
    TDateTime BetalingsDatum() const;
    QString GestructuureerdeMededeling() const;
    QString Betalingsvoorwaarde() const;
    QString IBAN() const;
    QString BIC() const;
    // The first PDF attachment, decoded; the buffer stays the reader's.
    const QByteArray &Attachement();
    QString AttachementFilename() const;
    int AttachementCount() const;
    QString Referentie() const;
    QString PayeeFinancialAccount() const;
    QString BuyerReference() const;

    // The attachment of the pId-th AdditionalDocumentReference; empty on any error.
    QString GetAttachementMimeCodeByID(int pId) const;
    QString GetAttachementFileNameByID(int pId) const;
    QString GetAttachementBase64ByID(int pId, const QString &pMimeCode) const;
    // Removes every attachment element from a bound invoice.
    void ClearAttachments();
    // Writes the loaded document to the file; with pWithAttachment false the attachments
    // of an invoice are removed first.
    void SaveToFile(const QString &pFilename, bool pWithAttachment);

    void AnalyzeBTW();

    std::unique_ptr<TXMLAdres> Supplier;
    std::unique_ptr<TXMLAdres> Customer;
    QStringList Warnings;
    TZoekKLEvent ZoekKL;
    std::vector<std::unique_ptr<TXMLLijn>> InvoiceLines;
    std::vector<std::unique_ptr<TXMLBtw>> BtwList;

protected:
    virtual void UBL21();
    virtual void ReadLines();
    // Runs f on the bound root (invoice or credit note); the default when none is bound.
    template <class R, class F> R OnRoot(F &&f, R fallback) const
    {
        if (Invoice)
            return f(Invoice);
        if (CreditNote)
            return f(CreditNote);
        return fallback;
    }

    // Empties InvoiceLines and reads one LineT per line of the bound root, in order.
    template <class LineT> void FillLines()
    {
        InvoiceLines.clear();
        if (Invoice) {
            auto lines = Invoice->InvoiceLine();
            for (int i = 0; i < lines->Count(); ++i) {
                auto line = std::make_unique<LineT>();
                line->ReadFromInvoiceLine(lines->Items(i));
                InvoiceLines.push_back(std::move(line));
            }
        } else if (CreditNote) {
            auto lines = CreditNote->CreditNoteLine();
            for (int i = 0; i < lines->Count(); ++i) {
                auto line = std::make_unique<LineT>();
                line->ReadFromCreditNoteLine(lines->Items(i));
                InvoiceLines.push_back(std::move(line));
            }
        }
    }

    QString KL;
    std::shared_ptr<TXMLDocument> MyXML;
    std::shared_ptr<TXMLInvoiceType> Invoice;
    std::shared_ptr<TXMLCreditNoteType> CreditNote;

private:
    double HeaderAmount(const char *name);
    QString DocNumberID() const;
    void AddSubtotals(const std::shared_ptr<TXMLTaxTotalType_cac> &taxTotal);
    // The first AdditionalDocumentReference with a PDF, or null.
    std::shared_ptr<TXMLDocumentReferenceType_cac> FirstPdfReference() const;

    QString FFC;
    QByteArray FAttachement;
};
