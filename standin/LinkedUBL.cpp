/*
 * Turns booked purchase and sales documents into UBL XML, and linked UBL files back into a PDF
 * preview or new header values. Writing goes from the database rows through readDocument into a
 * Document, which UblWriter streams as XML. Reading goes from a docfiles row through
 * readUblDocument, after which either ublPreviewPdf prints the result or updateFromUbl copies it
 * into the stored header. Both directions find a document by its DocKey, and new files are
 * numbered and stored through linkDocumentFile. The demo seeding uses the writing half to produce
 * its files, so it needs its demo documents to be booked first.
 */
#include "LinkedUBL.h"

#include "Answers.h"
#include "Booking.h"
#include "DocumentEntry.h"
#include "JobInterface.h"
#include "ReportWriter.h"
#include "StandinServer.h"
#include "UblBooking.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "UBLKSB.h"

#include <QDate>
#include <QSqlQuery>
#include <QXmlStreamWriter>

#include <cmath>
#include <map>
#include <optional>

namespace ksb::standin {

namespace {

double round2(double v)
{
    // Halves go away from zero, so -0.125 becomes -0.13 and credit amounts round as their positive
    // counterparts do.
    return std::round(v * 100.0) / 100.0;
}

QString amount(double v)
{
    // Two decimals and a point whatever the locale, as XML decimals need: 60.5 gives "60.50".
    return QString::number(round2(v), 'f', 2);
}

QString isoDate(double dateTime)
{
    // Only the day is kept, in the form yyyy-MM-dd; an invalid date gives an empty string.
    return rtl::toQDate(dateTime).toString(Qt::ISODate);
}

// ---- writing a document as UBL ----

struct Party {
    // Both functions that fill a Party do so by position, so a field that is added or moved here
    // must be moved in their brace lists too.
    QString naam, adres, pc, gem, isoland, btwnr, telnr, email;
};

// One document line: its amount without VAT and its VAT rate in percent (21, not 0.21).
// readDocument fills it by position.
struct Line {
    QString oms;
    double net = 0, rate = 0;
};

// What UblWriter needs of a document, detached from the database. Header and line amounts are held
// without their sign; `credit` alone tells a credit note from an invoice. `koers` is the factor
// that turns an amount in `currency` into euro.
struct Document {
    bool credit = false;
    QString id, currency, ref, gm;
    double issue = 0, due = 0, total = 0, vat = 0, koers = 1;
    Party supplier, customer;
    std::vector<Line> lines;
};

// Reads the relation with its contact 0. The contact is a left join, so a relation without one is
// still found and gets an empty telephone and mail address; an unknown relation gives a Party with
// only empty fields.
Party relationParty(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr)
{
    Party p;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT a.naam1, a.adres, a.pc, a.gem, a.isoland, a.btwnr, "
                                          "COALESCE(c.telnr, ''), COALESCE(c.emailadres, '') FROM dosadr a LEFT JOIN "
                                          "doscontacts c ON c.dossierid = a.dossierid AND c.kl = a.kl AND c.klnr = a.klnr "
                                          "AND c.contactid = 0 WHERE a.dossierid = ? AND a.kl = ? AND a.klnr = ?"),
                           {dossier, kl, klnr}, "reading the relation of a UBL");
    if (q.next())
        p = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()};
    return p;
}

// The dossier itself, from its parameter rows.
Party dossierParty(QSqlDatabase db, int dossier)
{
    std::map<int, QString> rows;
    QSqlQuery q = runBound(db, QStringLiteral("SELECT nr, oms FROM dospm1 WHERE dossierid = ? AND nr IN (1, 2, 3, 4, 5, 7, 8)"),
                           {dossier}, "reading the dossier of a UBL");
    while (q.next())
        rows[q.value(0).toInt()] = q.value(1).toString();
    // operator[] adds an empty string for a parameter row that was not found, so a missing row
    // leaves its field empty. The row numbers do not follow the field order: VAT number 8,
    // telephone 5, mail 7. The country is fixed.
    return {rows[1], rows[2], rows[3], rows[4], QStringLiteral("BE"), rows[8], rows[5], rows[7]};
}

// Gathers header, parties and lines into a Document. Gives nothing for a kind other than purchase
// (A) or sale (V), or when the key has no header; a document without lines is still returned.
std::optional<Document> readDocument(QSqlDatabase db, int dossier, const DocKey &k)
{
    if (k.soortdoc != QLatin1String("A") && k.soortdoc != QLatin1String("V"))
        return std::nullopt;
    QSqlQuery h = runBound(db,
                           QStringLiteral("SELECT doc, fc, klnr, munt, koers, totaal, btw, bdatum, vdatum, ref, gm "
                                          "FROM doc_headers WHERE %1")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the document of a UBL");
    if (!h.next())
        return std::nullopt;
    Document d;
    d.id = h.value(0).toString().trimmed();
    d.credit = h.value(1).toString().trimmed().toUpper() == QLatin1String("C");
    const QString klnr = h.value(2).toString().trimmed();
    // An empty currency counts as euro, and a rate of zero or less as 1, so the conversion in
    // taxTotal never wipes out the VAT.
    d.currency = h.value(3).toString().trimmed().isEmpty() ? QStringLiteral("EUR") : h.value(3).toString().trimmed();
    d.koers = h.value(4).toDouble() > 0 ? h.value(4).toDouble() : 1.0;
    // The sign goes, because the kind of UBL document (Invoice or CreditNote) already says which
    // way the money flows.
    d.total = std::abs(h.value(5).toDouble());
    d.vat = std::abs(h.value(6).toDouble());
    d.issue = h.value(7).toDouble();
    // Without a due date the document is due on its issue date.
    d.due = h.value(8).toDouble() > 0 ? h.value(8).toDouble() : d.issue;
    d.ref = h.value(9).toString().trimmed();
    d.gm = h.value(10).toString().trimmed();
    const bool purchase = k.soortdoc == QLatin1String("A");
    const Party relation = relationParty(db, dossier, purchase ? QStringLiteral("L") : QStringLiteral("K"), klnr);
    // On a purchase the relation is the supplier and the dossier the customer; on a sale it is the
    // other way round.
    d.supplier = purchase ? relation : dossierParty(db, dossier);
    d.customer = purchase ? dossierParty(db, dossier) : relation;
    // The rate comes from the VAT codes of the document's own fiscal year. A code that is not
    // found there gives rate 0 through the left join, so the line is kept. The placeholders stand
    // in the order in which keyValues gives its values.
    QSqlQuery l = runBound(db,
                           QStringLiteral("SELECT d.oms, d.bbasis, COALESCE(t.tarief, 0) FROM doc_d1 d LEFT JOIN bjbtwt t "
                                          "ON t.dossierid = d.dossierid AND t.bjnr = d.bjnr AND t.nr = d.btwt WHERE "
                                          "d.dossierid = ? AND d.bjnr = ? AND d.soortdoc = ? AND d.dagb = ? AND "
                                          "d.volgnr = ? ORDER BY d.lynnr"),
                           keyValues(dossier, k), "reading the lines of a UBL");
    while (l.next())
        d.lines.push_back({l.value(0).toString(), std::abs(l.value(1).toDouble()), l.value(2).toDouble()});
    return d;
}

// Streams one Document as UBL. It keeps references to the document and the options, so both must
// outlive it, and write() appends to the same buffer, so an instance serves for one call.
class UblWriter {
public:
    UblWriter(const Document &d, const UblWriteOptions &o)
        : d(d)
        , o(o)
        , x(&out)
    {
    }

    // Builds the whole XML; an empty `pdf` means no attachment. UBL prescribes the order of the
    // elements, so a new one must go in at its place in the schema and not simply at the end. Each
    // cac() opens an element that a later writeEndElement must close.
    QByteArray write(const QByteArray &pdf)
    {
        const QString root = d.credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
        x.setAutoFormatting(true);
        x.writeStartDocument();
        // Declared before the root is started, so the declarations land on the root element and
        // everything below it uses the prefixes cac and cbc.
        x.writeNamespace(kCac, QStringLiteral("cac"));
        x.writeNamespace(kCbc, QStringLiteral("cbc"));
        x.writeDefaultNamespace(QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:") + root + QStringLiteral("-2"));
        x.writeStartElement(root);
        cbc("UBLVersionID", o.version);
        if (o.version == QLatin1String("2.1")) {
            cbc("CustomizationID",
                QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"));
            cbc("ProfileID", QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
        }
        cbc("ID", d.id);
        cbc("IssueDate", isoDate(d.issue));
        // A 2.0 invoice carries its due date only under PaymentMeans below; a credit note gets no
        // due date in either place.
        if (!d.credit && o.version == QLatin1String("2.1"))
            cbc("DueDate", isoDate(d.due));
        cbc(d.credit ? "CreditNoteTypeCode" : "InvoiceTypeCode", d.credit ? QStringLiteral("381") : QStringLiteral("380"));
        cbc("DocumentCurrencyCode", d.currency);
        // The same condition guards the second TaxTotal in taxTotal(): this code announces the
        // currency that total is written in, so the two must change together.
        if (o.vatInEuro && d.currency != QLatin1String("EUR"))
            cbc("TaxCurrencyCode", QStringLiteral("EUR"));
        if (!d.ref.isEmpty()) {
            cac("AdditionalDocumentReference");
            cbc("ID", d.ref);
            x.writeEndElement();
        }
        if (!pdf.isEmpty()) {
            cac("AdditionalDocumentReference");
            cbc("ID", d.id + QStringLiteral(".pdf"));
            cac("Attachment");
            x.writeStartElement(kCbc, QStringLiteral("EmbeddedDocumentBinaryObject"));
            x.writeAttribute(QStringLiteral("mimeCode"), QStringLiteral("application/pdf"));
            x.writeAttribute(QStringLiteral("filename"), d.id + QStringLiteral(".pdf"));
            // XML cannot hold raw bytes, so the PDF goes in as base64. The three ends that follow
            // close the binary object, the attachment and the reference, in that order.
            x.writeCharacters(QString::fromLatin1(pdf.toBase64()));
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        }
        party("AccountingSupplierParty", d.supplier);
        party("AccountingCustomerParty", d.customer);
        cac("PaymentMeans");
        cbc("PaymentMeansCode", QStringLiteral("30"));
        if (!d.credit)
            cbc("PaymentDueDate", isoDate(d.due));
        if (!d.gm.isEmpty())
            cbc("PaymentID", d.gm);
        x.writeEndElement();
        taxTotal();
        // The net total is the sum of the lines and is rounded only when written, while the total
        // with VAT is the one in the document's header.
        double net = 0;
        for (const Line &l : d.lines)
            net += l.net;
        cac("LegalMonetaryTotal");
        money("LineExtensionAmount", net);
        money("TaxExclusiveAmount", net);
        money("TaxInclusiveAmount", d.total);
        money("PayableAmount", d.total);
        x.writeEndElement();
        int nr = 0;
        for (const Line &l : d.lines)
            line(++nr, l);
        x.writeEndElement();
        x.writeEndDocument();
        return out;
    }

private:
    const QString kCac = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
    const QString kCbc = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

    // Leaves the element open, so that children can follow; the caller has to end it. cbc() and
    // money() close their own.
    void cac(const char *name) { x.writeStartElement(kCac, QLatin1String(name)); }
    void cbc(const char *name, const QString &text) { x.writeTextElement(kCbc, QLatin1String(name), text); }
    // Without a currency the document's own is used; only the VAT total in euro passes another.
    void money(const char *name, double v, const QString &currency = QString())
    {
        x.writeStartElement(kCbc, QLatin1String(name));
        x.writeAttribute(QStringLiteral("currencyID"), currency.isEmpty() ? d.currency : currency);
        x.writeCharacters(amount(v));
        x.writeEndElement();
    }
    void category(const char *element, double rate)
    {
        cac(element);
        // Each rate above zero is written as S and a rate of zero as Z: 21 gives S with Percent
        // 21, 0 gives Z with Percent 0.
        cbc("ID", rate > 0 ? QStringLiteral("S") : QStringLiteral("Z"));
        cbc("Percent", QString::number(rate));
        cac("TaxScheme");
        cbc("ID", QStringLiteral("VAT"));
        x.writeEndElement();
        x.writeEndElement();
    }
    void party(const char *element, const Party &p)
    {
        cac(element);
        cac("Party");
        cac("PartyName");
        cbc("Name", p.naam);
        x.writeEndElement();
        cac("PostalAddress");
        cbc("StreetName", p.adres);
        cbc("CityName", p.gem);
        cbc("PostalZone", p.pc);
        cac("Country");
        cbc("IdentificationCode", p.isoland);
        x.writeEndElement();
        x.writeEndElement();
        // A party without a VAT number gets no tax scheme at all, rather than one with an empty
        // company number. The address and contact elements are written even when their values are
        // empty.
        if (!p.btwnr.isEmpty()) {
            cac("PartyTaxScheme");
            cbc("CompanyID", p.btwnr);
            cac("TaxScheme");
            cbc("ID", QStringLiteral("VAT"));
            x.writeEndElement();
            x.writeEndElement();
        }
        cac("Contact");
        cbc("Telephone", p.telnr);
        cbc("ElectronicMail", p.email);
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    }
    // The document's VAT per rate; a rounding difference goes on the largest rate, so the
    // subtotals add up to the document's VAT.
    void taxTotal()
    {
        std::map<double, std::pair<double, double>> byRate; // rate -> taxable, VAT
        for (const Line &l : d.lines) {
            // A rate seen for the first time starts at zero for both amounts, and the references
            // write straight into the map.
            auto &[taxable, vat] = byRate[l.rate];
            taxable += l.net;
            // VAT is rounded per line. Two lines of 10.03 at 21 % give 2.11 each, so 4.22
            // together, where a document booked on the whole may have 4.21.
            vat += round2(l.net * l.rate / 100);
        }
        double sum = 0;
        for (const auto &[rate, v] : byRate)
            sum += v.second;
        // The map is sorted by rate, so its last entry is the largest. In the example above 4.21 -
        // 4.22 = -0.01 is added there, and the subtotal becomes 4.21. Without lines there is no
        // entry to correct, and only the total is written.
        if (!byRate.empty())
            byRate.rbegin()->second.second += d.vat - sum;
        cac("TaxTotal");
        money("TaxAmount", d.vat);
        for (const auto &[rate, v] : byRate) {
            cac("TaxSubtotal");
            money("TaxableAmount", v.first);
            money("TaxAmount", v.second);
            category("TaxCategory", rate);
            x.writeEndElement();
        }
        x.writeEndElement();
        if (o.vatInEuro && d.currency != QLatin1String("EUR")) {
            cac("TaxTotal");
            // The second total has no subtotals and is converted with the document's rate: VAT of
            // 100 at a rate of 0.92 gives 92.00 EUR.
            money("TaxAmount", d.vat * d.koers, QStringLiteral("EUR"));
            x.writeEndElement();
        }
    }
    void line(int nr, const Line &l)
    {
        cac(d.credit ? "CreditNoteLine" : "InvoiceLine");
        cbc("ID", QString::number(nr));
        x.writeStartElement(kCbc, d.credit ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity"));
        x.writeAttribute(QStringLiteral("unitCode"), QStringLiteral("C62"));
        // Document lines are read without a quantity, so each is written as one unit whose price
        // equals the net amount of the line.
        x.writeCharacters(QStringLiteral("1"));
        x.writeEndElement();
        money("LineExtensionAmount", l.net);
        cac("Item");
        cbc("Name", l.oms);
        category("ClassifiedTaxCategory", l.rate);
        x.writeEndElement();
        cac("Price");
        money("PriceAmount", l.net);
        x.writeEndElement();
        x.writeEndElement();
    }

    const Document &d;
    const UblWriteOptions &o;
    // Must stay declared before `x`: members are constructed in this order, and the writer is
    // given the address of this buffer.
    QByteArray out;
    QXmlStreamWriter x;
};

// ---- reading a linked file ----

struct LinkedFile {
    QByteArray content;
    QString filename;
};

// Finds a file by document, number and type 0, the type linkDocumentFile stores. No row gives
// nothing, which differs from a file whose content is empty.
std::optional<LinkedFile> linkedFile(QSqlDatabase db, int dossier, const DocKey &k, int filenr)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT content, filename FROM docfiles WHERE %1 AND filenr = ? AND type = 0")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k) + QVariantList{filenr}, "reading a linked file");
    if (!q.next())
        return std::nullopt;
    return LinkedFile{q.value(0).toByteArray(), q.value(1).toString()};
}

// Both handlers take the document key in their first four parameters; the file number follows as
// parameter 4. Kind and journal are trimmed, because they are compared as they are.
DocKey keyOf(const Call &c)
{
    return {c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
}

// B_DOCF_GeneratePDFfromXML(pBjnr, pSoortDoc, pDagb, pVolgnr, pFileNr): TResult.
void generatePdf(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const DocKey k = keyOf(c);
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    if (statusOf(db, dossier, k) < 0)
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    const auto file = linkedFile(db, dossier, k, c.inInt(4));
    if (!file)
        return (void)refuseCall(c, QStringLiteral("Bestand niet gevonden."));
    QString why;
    const auto ubl = readUblDocument(file->content, k.soortdoc, &why);
    if (!ubl)
        return (void)refuseCall(c, why);
    // Drops the last extension only: "INV-7781.xml" gives "INV-7781" and "a.b.xml" gives "a.b". A
    // name without a point would give an empty section, so it is kept whole.
    const QString base = file->filename.section(u'.', 0, -2).isEmpty() ? file->filename : file->filename.section(u'.', 0, -2);
    auto r = okResult();
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        // The answer's xGood carries the number of the new file. The PDF is added beside the XML,
        // which stays linked.
        r->xGood = linkDocumentFile(tx, dossier, k, base + QStringLiteral(".pdf"), QStringLiteral(".pdf"), ublPreviewPdf(*ubl));
    });
    c.setRecord(c.resultOrdinal(), *r);
}

// B_DOC_AV_UpdateUBL(pBjnr, pSoortDoc, pDagb, pVolgnr, pFileNr): TResult.
void updateFromUbl(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const DocKey k = keyOf(c);
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    const int status = statusOf(db, dossier, k);
    if (status < 0 || (k.soortdoc != QLatin1String("A") && k.soortdoc != QLatin1String("V")))
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    // Status 2 and higher counts as definitively booked, and such a document keeps its header; the
    // check comes before the file is read.
    if (status >= 2)
        return (void)refuseCall(c, QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden."));
    const auto file = linkedFile(db, dossier, k, c.inInt(4));
    if (!file)
        return (void)refuseCall(c, QStringLiteral("Bestand niet gevonden."));
    QString why;
    const auto ubl = readUblDocument(file->content, k.soortdoc, &why);
    if (!ubl)
        return (void)refuseCall(c, why);
    // The stored header is loaded first and then partly overwritten, so the fields that are not
    // assigned below keep their values when it is stored again.
    auto row = documentHeaderRow(db, dossier, k);
    auto header = std::make_unique<TDOCh>();
    header->Initialiseren();
    if (!row || !row->Active() || row->RecordCount() == 0 || !header->ReadFromDS(*row))
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    const TDOCh &from = *ubl->MyKSB;
    // The relation is looked up from the UBL itself; only when that finds none does the dossier's
    // parameter supply a number, row 123 for a sale and 124 for a purchase.
    QString klnr = ublRelation(db, dossier, k.soortdoc, *ubl, file->content);
    if (klnr.isEmpty()) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = ? AND nr = ?"),
                               {dossier, k.soortdoc == QLatin1String("V") ? 123 : 124}, "reading the UBL parameters");
        if (q.next())
            klnr = q.value(0).toString().trimmed();
    }
    header->Klnr = klnr;
    // The kind (invoice or credit note) and the currency replace the stored ones only when the UBL
    // has them. Dates, reference, payment reference and totals are taken over as they come, also
    // when empty.
    header->FC = from.FC.isEmpty() ? header->FC : from.FC;
    header->BDatum = from.BDatum;
    header->FDatum = from.FDatum;
    header->LDatum = from.LDatum;
    header->VDatum = from.VDatum;
    header->Ref = from.Ref;
    header->GM = from.GM;
    header->Totaal = from.Totaal;
    header->Btw = from.Btw;
    if (!ubl->Munt().trimmed().isEmpty())
        header->Munt = ubl->Munt().trimmed();
    // Only a sale that has no document number yet takes the one of the file; a number already
    // given stays, and a purchase keeps what it has.
    if (header->Doc.trimmed().isEmpty() && k.soortdoc == QLatin1String("V"))
        header->Doc = from.Doc;
    storeHeader(c, *header, true);
}

} // namespace

// Stores `content` as the next file of the document and returns its number. The number is read
// first and used afterwards, so call it inside a write transaction, as the callers here do;
// otherwise two calls could arrive at the same number.
int linkDocumentFile(QSqlDatabase db, int dossier, const DocKey &k, const QString &filename, const QString &ext,
             const QByteArray &content)
{
    // The first file of a document gets 1. After files 1 and 3 the next is 4, so gaps are not
    // filled.
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(filenr), 0) + 1 FROM docfiles WHERE %1")
                                      .arg(QLatin1String(kKeyWhere)),
                              keyValues(dossier, k), "numbering a linked file");
    const int nr = next.next() ? next.value(0).toInt() : 1;
    // Ends the select before the insert into the same table.
    next.finish();
    // The key columns come first, in the order of keyValues. The file name also serves as the
    // description.
    runBound(db,
             QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, filename, ext, "
                            "oms, content) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
             keyValues(dossier, k) + QVariantList{nr, filename, ext, filename, content}, "linking a file");
    return nr;
}

namespace {

// A party as the preview prints it: name, address, country and VAT number.
QString partyText(const TADR &a)
{
    // The name always takes the first place, even when empty; the other parts are left out when
    // empty. The outer trim of the town removes the space that remains when the postal code or the
    // town is missing.
    QStringList parts{a.Naam1.trimmed()};
    const QString street = a.Adres.trimmed();
    const QString town = (a.PC.trimmed() + u' ' + a.GEM.trimmed()).trimmed();
    for (const QString &p : {street, town, a.ISOLand.trimmed()})
        if (!p.isEmpty())
            parts << p;
    if (!a.BtwNr.trimmed().isEmpty())
        parts << QStringLiteral("BTW ") + a.BtwNr.trimmed();
    return parts.join(QStringLiteral(", "));
}

QString quantityText(double v)
{
    // Whole numbers print without decimals and others with two, with a decimal comma: 3 gives "3"
    // and 2.5 gives "2,50". The margin lets a value such as 2.9999999999 still count as whole.
    return QString::number(v, 'f', std::abs(v - std::round(v)) < 1e-9 ? 0 : 2).replace(u'.', u',');
}

} // namespace

// Prints an already parsed UBL as a PDF report. Everything comes from the file, not from the
// stored document, so the preview shows what the sender wrote even where the booking differs.
QByteArray ublPreviewPdf(TImportKSB &ubl)
{
    const bool credit = ubl.FC() == QLatin1String("C");
    const QString munt = ubl.Munt().trimmed();
    ReportHeader header;
    header.title = (credit ? QStringLiteral("Creditnota ") : QStringLiteral("Factuur ")) + ubl.Doc();
    header.dossier = munt.isEmpty() ? QString() : QStringLiteral("Munt : ") + munt;
    header.parameters << QStringLiteral("Leverancier : ") + partyText(*ubl.Supplier->MyAdr)
                      << QStringLiteral("Klant : ") + partyText(*ubl.Customer->MyAdr)
                      << QStringLiteral("Datum : %1    Vervaldatum : %2")
                             .arg(reportDate(ubl.Datum()), reportDate(ubl.VervalDatum()));
    if (!ubl.Referentie().trimmed().isEmpty())
        header.parameters << QStringLiteral("Referentie : ") + ubl.Referentie().trimmed();
    ReportWriter w(header, {{QStringLiteral("Nr"), 4},
                            {QStringLiteral("Omschrijving"), 46},
                            {QStringLiteral("Aantal"), 8, true},
                            {QStringLiteral("Eenheid"), 7},
                            {QStringLiteral("Prijs"), 12, true},
                            {QStringLiteral("BTW %"), 6, true},
                            {QStringLiteral("Bedrag"), 14, true}});
    for (const auto &l : ubl.InvoiceLines) {
        // The description follows the name only when it adds something, so a file that repeats the
        // same text in both prints it once.
        QString text = l->Oms.trimmed();
        if (!l->Description.trimmed().isEmpty() && l->Description.trimmed() != text)
            text += QStringLiteral(" - ") + l->Description.trimmed();
        QString unit = l->Eenh;
        unit.remove(u'(').remove(u')');
        w.row({l->ID, text, quantityText(l->Aantal), unit, reportAmount(l->Prijs), quantityText(l->BTWp),
               reportAmount(l->TotaalExcl)});
    }
    w.group(QStringLiteral("BTW per tarief"));
    for (const UblSubtotal &s : ublSubtotals(ubl))
        w.row({QString(), QStringLiteral("Categorie %1, grondslag %2").arg(s.category, reportAmount(s.taxable)),
               QString(), QString(), QString(), quantityText(s.rate), reportAmount(s.vat)});
    const double prepaid = ubl.TotaalVoorschot();
    w.subtotal({QString(), QStringLiteral("Totaal excl. BTW"), {}, {}, {}, {}, reportAmount(ubl.TotaalExcl())});
    // VAT is the difference between the two totals rather than the sum of the subtotals above, so
    // these three rows agree with each other.
    w.subtotal({QString(), QStringLiteral("BTW"), {}, {}, {}, {}, reportAmount(ubl.TotaalIncl() - ubl.TotaalExcl())});
    w.subtotal({QString(), QStringLiteral("Totaal incl. BTW"), {}, {}, {}, {}, reportAmount(ubl.TotaalIncl())});
    // An advance that would round to 0.00 is left out. The amount to pay is the file's own and is
    // not recalculated from the advance.
    if (std::abs(prepaid) >= 0.005)
        w.subtotal({QString(), QStringLiteral("Reeds betaald (voorschot)"), {}, {}, {}, {}, reportAmount(prepaid)});
    w.total({QString(), QStringLiteral("Te betalen"), {}, {}, {}, {}, reportAmount(ubl.TotaalTeBetalen())});
    if (!ubl.GestructuureerdeMededeling().isEmpty())
        w.note(QStringLiteral("Betalingsreferentie : ") + ubl.GestructuureerdeMededeling());
    if (!ubl.IBAN().trimmed().isEmpty())
        w.note(QStringLiteral("IBAN : ") + ubl.IBAN().trimmed()
               + (ubl.BIC().trimmed().isEmpty() ? QString() : QStringLiteral("   BIC : ") + ubl.BIC().trimmed()));
    return w.finish();
}

// Returns an empty array when readDocument finds nothing to write, so a caller must check for that
// before using the result as XML.
QByteArray ublOfDocument(QSqlDatabase db, int dossier, const DocKey &k, const UblWriteOptions &options)
{
    const auto d = readDocument(db, dossier, k);
    if (!d)
        return {};
    QByteArray pdf;
    // The embedded PDF is a short text with title, number, supplier and total, not the full
    // preview of ublPreviewPdf.
    if (options.embedPdf)
        pdf = smallPdf((d->credit ? QStringLiteral("Creditnota ") : QStringLiteral("Factuur ")) + d->id + u'\n'
                       + d->supplier.naam + u'\n' + amount(d->total) + u' ' + d->currency);
    // The temporary writer refers to `d` and `options`, which both live until write() has returned
    // its bytes.
    return UblWriter(*d, options).write(pdf);
}

void installLinkedUBL(StandinServer &server)
{
    // Both handlers first check the document and then write on the strength of that check, so they
    // are registered through underWriteLock.
    server.addHandler(QStringLiteral("B_DOCF_GeneratePDFfromXML"), underWriteLock(generatePdf));
    server.addHandler(QStringLiteral("B_DOC_AV_UpdateUBL"), underWriteLock(updateFromUbl));
}

void seedLinkedUBLDemo(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // A document in the credit-note journal marks the seeding as done, so a second run adds
    // nothing.
    QSqlQuery done = runBound(db, QStringLiteral("SELECT 1 FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANKCN'"), {},
                              "demo UBL files");
    if (done.next())
        return;
    done.finish();
    const DocKey dollar{1, QStringLiteral("A"), QStringLiteral("AANK"), 4};
    const DocKey older{1, QStringLiteral("A"), QStringLiteral("AANK"), 3};
    const DocKey sale{1, QStringLiteral("V"), QStringLiteral("VERK"), 2};
    // The three documents must exist already. If one is missing nothing is written, the marker
    // included, so a later run can still seed.
    if (statusOf(db, 1, dollar) < 0 || statusOf(db, 1, older) < 0 || statusOf(db, 1, sale) < 0)
        return;
    server.storage().writeTransaction([&](QSqlDatabase tx) {
        // A credit note of the printer, provisional, entered on the credit-note journal.
        BookingDocument credit;
        credit.key = {1, QStringLiteral("A"), QStringLiteral("AANKCN"), 1};
        credit.status = 1;
        credit.doc = QStringLiteral("00000001");
        credit.fc = QStringLiteral("C");
        credit.klnr = QStringLiteral("000002/000");
        credit.ref = QStringLiteral("CN-2211");
        const QDate today = QDate::currentDate();
        // All three dates are the first day of the current month, so the demo data moves with the
        // day on which it is made.
        credit.bdatum = credit.fdatum = credit.vdatum = rtl::dateToDateTime(QDate(today.year(), today.month(), 1));
        // 50 net at 21 % is 10.5 VAT, 60.5 together. The header amounts are positive, while the
        // line below carries -50.
        credit.totaal = 60.5;
        credit.btw = 10.5;
        credit.vatLines = {{QStringLiteral("604000"), QStringLiteral("Retour folders"), QStringLiteral("A81"),
                            QStringLiteral("NORMAAL"), -50, 4, 100}};
        // bookDocument answers with the reason for a refusal and an empty string on success. The
        // exception leaves the transaction's function before any file is linked.
        const QString refused = bookDocument(tx, 1, credit);
        if (!refused.isEmpty())
            throw std::runtime_error("demo credit note: " + refused.toStdString());
        const struct {
            DocKey key;
            const char *name;
            UblWriteOptions options;
        } files[] = {{dollar, "INV-7781.xml", {QStringLiteral("2.1"), false, true}},
                     {older, "F2211-ubl20.xml", {QStringLiteral("2.0"), false, false}},
                     {sale, "VF00000002.xml", {QStringLiteral("2.1"), true, false}},
                     {credit.key, "CN-2211.xml", {}}};
        for (const auto &f : files)
            linkDocumentFile(tx, 1, f.key, QLatin1String(f.name), QStringLiteral(".xml"), ublOfDocument(tx, 1, f.key, f.options));
    });
}

} // namespace ksb::standin
