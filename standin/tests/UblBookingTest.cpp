// Received UBL invoices and credit notes uploaded by hand and booked by the booking job,
// through the proxy as the PEPPOL documents window calls them: what each document books
// (relation, accounts, VAT codes, grids in the dossier's currency, totals, open item),
// why the ones that cannot be booked are not, and that nothing is booked twice.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "JobInterface.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "TestSupport.h"
#include "UBL.XMLDoc.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// Lists of rows print as their text in a failure.
inline void PrintTo(const QStringList &rows, std::ostream *os)
{
    *os << '"' << rows.join(QStringLiteral("\" \"")).toStdString() << '"';
}

namespace {

// The category is the VAT category code of the standard, such as S for the standard rate, AE for
// reverse charge, K for intra-community and E for exempt. The percentage is in whole percents, so
// 21 means 21 %, and the amount is without VAT, in the document's currency. An empty account
// leaves AccountingCost out of the line.
struct UblLine {
    const char *category;
    double percent, amount;
    const char *account = "";
};

// A received document as the tests write it; the other party is the supplier of a
// purchase (kind "A") and the customer of a sale ("V"), the dossier the own party.
struct UblSpec {
    // The tests fill this struct by position, so a new field belongs at the end; anywhere else it
    // would shift the values of the existing cases. The pointers are not copied and must outlive
    // the spec, which string literals do.
    const char *id;
    // Chooses the CreditNote root, type code 381 and CreditedQuantity. Amounts are still written
    // as positive numbers: T-02 gives 100, and its booked line is -100.00.
    bool credit = false;
    const char *currency = "EUR";
    const char *name = "Drukkerij Van Damme";
    const char *vat = "BE0400104808";
    const char *endpoint = "";   // scheme:value
    const char *identifier = ""; // scheme:value of a PartyIdentification
    std::vector<UblLine> lines;
    // Taken off the payable amount but not off the totals with and without VAT. At 0 the
    // PrepaidAmount element is left out.
    double prepaid = 0;
};

// Two decimals with a point, whatever the locale of the machine, as XML amounts need: 210 becomes
// 210.00.
QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// Rounds halves away from zero, so negative corrections mirror positive amounts.
double cents(double v)
{
    return std::round(v * 100) / 100;
}

// Builds one party with its elements in the order of the UBL schema. An empty endpoint, identifier
// or VAT number leaves its element out, which is how the cases force a relation to be found by one
// particular number. The texts are inserted without XML escaping, so a name must not contain an
// ampersand or an angle bracket.
QString ublPartyXml(const QString &name, const QString &vat, const QString &endpoint, const QString &identifier)
{
    QString x = QStringLiteral("<cac:Party>");
    // Split at the first colon: "0208:0456789012" gives scheme 0208 and value 0456789012. A later
    // colon would stay in the value.
    if (!endpoint.isEmpty())
        x += QStringLiteral("<cbc:EndpointID schemeID=\"%1\">%2</cbc:EndpointID>")
                 .arg(endpoint.section(u':', 0, 0), endpoint.section(u':', 1));
    if (!identifier.isEmpty())
        x += QStringLiteral("<cac:PartyIdentification><cbc:ID schemeID=\"%1\">%2</cbc:ID></cac:PartyIdentification>")
                 .arg(identifier.section(u':', 0, 0), identifier.section(u':', 1));
    x += QStringLiteral("<cac:PartyName><cbc:Name>%1</cbc:Name></cac:PartyName><cac:PostalAddress><cbc:StreetName>"
                        "Kerkstraat 1</cbc:StreetName><cbc:CityName>Gent</cbc:CityName><cbc:PostalZone>9000"
                        "</cbc:PostalZone><cac:Country><cbc:IdentificationCode>BE</cbc:IdentificationCode></cac:Country>"
                        "</cac:PostalAddress>")
             .arg(name);
    if (!vat.isEmpty())
        x += QStringLiteral("<cac:PartyTaxScheme><cbc:CompanyID>%1</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
                            "</cac:TaxScheme></cac:PartyTaxScheme>")
                 .arg(vat);
    return x + QStringLiteral("<cac:PartyLegalEntity><cbc:RegistrationName>%1</cbc:RegistrationName>"
                              "</cac:PartyLegalEntity></cac:Party>")
                   .arg(name);
}

// Derives every total from the lines, so the document adds up by itself. T-01 has 1000 at 21 % and
// 200 at 6 %: net 1200, VAT 210 + 12 = 222, inclusive 1422. The purchase flag decides which side
// the other party takes: supplier when true, customer when false.
QByteArray ublOf(const UblSpec &u, bool purchase)
{
    const QString root = u.credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
    const QString cur = QLatin1String(u.currency);
    const auto amount = [&cur](const char *element, double v) {
        return QStringLiteral("<cbc:%1 currencyID=\"%2\">%3</cbc:%1>").arg(QLatin1String(element), cur, money(v));
    };
    const QString other = ublPartyXml(QLatin1String(u.name), QLatin1String(u.vat), QLatin1String(u.endpoint),
                                      QLatin1String(u.identifier));
    const QString own = ublPartyXml(QStringLiteral("Demo BV"), QStringLiteral("BE0202239951"), QString(), QString());
    // Keyed by category and rate together, because VAT is calculated per group and not per line.
    // The three S lines of T-14, 400 + 600 + 50, give one subtotal of 1050 with 220.50 VAT.
    std::map<std::pair<QString, double>, double> subtotals;
    QString lines;
    double net = 0;
    int nr = 0;
    for (const UblLine &l : u.lines) {
        subtotals[{QLatin1String(l.category), l.percent}] += l.amount;
        net += l.amount;
        const QString account = *l.account ? QStringLiteral("<cbc:AccountingCost>%1</cbc:AccountingCost>")
                                                 .arg(QLatin1String(l.account))
                                           : QString();
        // The quantity is fixed at 2 and the price is half the amount, so quantity times price
        // gives the line amount again. The root name is reused to form InvoiceLine or
        // CreditNoteLine.
        lines += QStringLiteral("<cac:%1Line><cbc:ID>%2</cbc:ID><cbc:%3 unitCode=\"C62\">2</cbc:%3>%4%5<cac:Item>"
                                "<cbc:Name>Artikel %2</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>%6</cbc:ID>"
                                "<cbc:Percent>%7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>"
                                "</cac:ClassifiedTaxCategory></cac:Item><cac:Price>%8</cac:Price></cac:%1Line>")
                     .arg(root)
                     .arg(++nr)
                     .arg(u.credit ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity"),
                          amount("LineExtensionAmount", l.amount), account, QLatin1String(l.category))
                     .arg(l.percent)
                     .arg(amount("PriceAmount", l.amount / 2));
    }
    QString taxes;
    double vat = 0;
    for (const auto &[key, taxable] : subtotals) {
        // Rounded per subtotal before it is added up, so that TaxAmount equals the sum of the
        // subtotals as printed. For T-05, 1234.56 at 21 % is 259.2576 and becomes 259.26.
        const double tax = cents(taxable * key.second / 100);
        vat += tax;
        taxes += QStringLiteral("<cac:TaxSubtotal>%1%2<cac:TaxCategory><cbc:ID>%3</cbc:ID><cbc:Percent>%4</cbc:Percent>"
                                "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>")
                     .arg(amount("TaxableAmount", taxable), amount("TaxAmount", tax), key.first)
                     .arg(key.second);
    }
    // Documents are dated today, so the exchange rates inserted by a test and the expected refusal
    // texts have to be worked out from the current date too.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The document's own namespace is named as its two component namespaces are.
    const QString cac = NamespaceForPrefix(QStringLiteral("cac")), cbc = NamespaceForPrefix(QStringLiteral("cbc"));
    const QString ownNamespace = QString(cac).replace(QStringLiteral("CommonAggregateComponents"), root);
    // The first arg call of the body fills %1 to %9 and the second %10 to %15. The second one
    // searches the text already filled in as well, so an id or name with a percent sign followed
    // by a digit would be taken for a marker.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\" xmlns:cac=\"%3\" xmlns:cbc=\"%4\">")
            .arg(root, ownNamespace, cac, cbc)
        + QStringLiteral("<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.00"
                       "</cbc:CustomizationID><cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>"
                       "<cbc:ID>%2</cbc:ID><cbc:IssueDate>%3</cbc:IssueDate><cbc:%1TypeCode>%4</cbc:%1TypeCode>"
                       "<cbc:DocumentCurrencyCode>%5</cbc:DocumentCurrencyCode>"
                       "<cac:AccountingSupplierParty>%6</cac:AccountingSupplierParty>"
                       "<cac:AccountingCustomerParty>%7</cac:AccountingCustomerParty>"
                       "<cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode><cbc:PaymentID>"
                       "+++090/9337/55493+++</cbc:PaymentID><cac:PayeeFinancialAccount><cbc:ID>BE71096123456769"
                       "</cbc:ID></cac:PayeeFinancialAccount></cac:PaymentMeans>"
                       "<cac:TaxTotal>%8%9</cac:TaxTotal><cac:LegalMonetaryTotal>%10%11%12%13%14</cac:LegalMonetaryTotal>"
                       "%15</%1>")
            .arg(root, QLatin1String(u.id), today, u.credit ? QStringLiteral("381") : QStringLiteral("380"), cur,
                 purchase ? other : own, purchase ? own : other, amount("TaxAmount", vat), taxes)
            .arg(amount("LineExtensionAmount", net), amount("TaxExclusiveAmount", net),
                 amount("TaxInclusiveAmount", net + vat),
                 u.prepaid != 0 ? amount("PrepaidAmount", u.prepaid) : QString(),
                 amount("PayableAmount", net + vat - u.prepaid), lines);
    return xml.toUtf8();
}

// Uploads and job submissions go through the proxy, as a client would send them, while the results
// are read straight from the server's database. The helpers work on dossier 1. bookingOf gives the
// key of a booking, and keyWhere gives the condition that the key fits into.
class UblBooking : public WholeDemoStandinTest {
protected:
    // Values are bound in the order of the question marks. A statement that fails is reported with
    // its text but does not stop the test; the caller then gets a query without rows.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString() << " " << q.lastError().text().toStdString();
        return q;
    }
    // Turns each row into one string with its cells separated by spaces, so a whole result can be
    // compared with a list of short texts. A NULL becomes an empty cell that still keeps its
    // separating space.
    QStringList rowsOf(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q = sql(statement, values);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(u' ');
        }
        return out;
    }
    // Returns "ok" or the server's own refusal, so one comparison covers both outcomes. The
    // document travels as Base64 text, and its kind decides the daybook: AANK for "A", VERK
    // otherwise.
    QString upload(const char *kind, const QByteArray &bytes)
    {
        TDOSpeppol p;
        p.soortdoc = QLatin1String(kind);
        p.doc_type = QStringLiteral("UBL/XML");
        p.doc_content = QString::fromLatin1(bytes.toBase64());
        p.params = TDOSpeppol::MakeUploadParams(1, p.soortdoc,
                                                p.soortdoc == QLatin1String("A") ? QStringLiteral("AANK")
                                                                                 : QStringLiteral("VERK"));
        auto r = proxy().D_PEPPOL_IUD(QStringLiteral("I"), &p);
        return r->IsSuccess ? QStringLiteral("ok") : r->ExtMss;
    }
    // Job 1003 as the upload page submits it (no kind), or as the window's button does.
    void book(const char *kind = "")
    {
        TRPars pars;
        pars.RNr = 1003;
        pars.MSoort = 1;
        // The kind changes which documents the job takes up. Without one, it books what the user
        // uploaded and leaves documents from an access point waiting; with "A", it also handles a
        // purchase received over an access point, as the duplicate test relies on.
        pars.Par1S = QLatin1String(kind);
        auto r = proxy().S_BS_Add(&pars);
        // A failed assertion here leaves book() but not the calling test, which then goes on with
        // a job that was never queued.
        ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        // The submission above only queues the job. It has to be carried out before book()
        // returns, because callers read the results on their next line.
        ksb::standin::runPendingJobs(server->storage().db());
    }
    // Where the stored document of that UBL id was booked: "bjnr soortdoc dagb volgnr".
    QVariantList bookingOf(const QString &id)
    {
        // Several documents can share a UBL id, and the latest by period and number is the one
        // looked at. The four columns are in the order of keyWhere's placeholders; changing one
        // without the other would bind the values to the wrong columns.
        QSqlQuery q = sql(QStringLiteral("SELECT ksb_bjnr, ksb_soortdoc, ksb_dagb, ksb_volgnr FROM peppoldocs WHERE "
                                         "ubl_id = ? ORDER BY period DESC, volgnr DESC"),
                          {id});
        // A ksb_bjnr of -1 marks a document that is not booked. The empty list covers both that
        // and an unknown id.
        if (!q.next() || q.value(0).toInt() == -1)
            return {};
        return {q.value(0), q.value(1), q.value(2), q.value(3)};
    }
    QString messagesOf(const QString &id)
    {
        // Sorted as in bookingOf, so both helpers speak about the same document when an id occurs
        // more than once.
        QSqlQuery q = sql(QStringLiteral("SELECT process_messages FROM peppoldocs WHERE ubl_id = ? ORDER BY period DESC, "
                                         "volgnr DESC"),
                          {id});
        return q.next() ? q.value(0).toString() : QString();
    }
    // Expects the list from bookingOf as its values, and no other question mark in the statement.
    // The alias is put directly before the column names, so it must bring its own dot: "l." gives
    // l.dossierid.
    static QString keyWhere(const char *alias = "")
    {
        return QStringLiteral("%1dossierid = 1 AND %1bjnr = ? AND %1soortdoc = ? AND %1dagb = ? AND %1volgnr = ?")
            .arg(QLatin1String(alias));
    }
};

// Holds the expected rows as the texts that rowsOf produces, so each string must follow the column
// order and the two decimals of the query it is compared with.
struct Booked {
    const char *header; // fc munt koers totaal btw klnr ref status
    // Sorted by account and then by line number, not as in the document: the 50.00 on 600000 of
    // T-14 comes first, though it is the last line of the invoice.
    std::vector<const char *> lines; // brs btwc bvrst bbasis, in order
    const char *grids; // rooster=base in the dossier's currency, by rooster
    const char *warning = "";
    double open = 0; // the item left open on the relation, when not 0
};

// One document with the settings it is booked under. When a refusal is given, the booked part is
// not looked at.
struct Case {
    const char *name;
    const char *kind;
    // Decides where the account comes from. With J it follows the VAT category, falling back to
    // 600000 with a warning; with N it follows the relation, 604000 for Drukkerij Van Damme; with
    // U it is the accounting code of the line, where there is one.
    const char *method; // par1 of row 123 or 124
    UblSpec ubl;
    const char *refusal; // empty: booked as `booked` says
    Booked booked;
    // When false, the setting names no relation and an unknown supplier is a reason to refuse
    // (T-08). When true, the same supplier is booked on ONBEKEND with a warning (T-07).
    bool fallback = true; // row 123/124 names a relation
};

} // namespace

// Goes through the cases on one server and database: set the parameter row, upload, run the job,
// compare what was stored. Because earlier documents stay in place, the ids must differ; a
// repeated id from the same supplier would be refused at the upload.
TEST_F(UblBooking, EachReceivedDocumentIsBookedAsItSaysOrRefusedWithTheReason)
{
    // A relation known only by its PEPPOL id, and the pound's rate of yesterday.
    sql(QStringLiteral("INSERT INTO dosadr (dossierid, kl, klnr, naam1, isoland, peppolid) VALUES (1, 'L', '000031/000', "
                       "'Peppol Only BV', 'BE', '0208:0456789012')"));
    // The rate is valid for yesterday alone while the document is dated today, so T-05 shows that
    // the latest earlier rate is used. At 1.1723 the base of 1234.56 becomes 1447.27 and the VAT
    // of 259.26 becomes 303.93 in the grids, while header and lines stay in pounds.
    const double yesterday = ksb::rtl::dateToDateTime(QDate::currentDate().addDays(-1));
    sql(QStringLiteral("INSERT INTO doskoersen (dossierid, afk, volgnr, van, tot, koers) VALUES (1, 'GBP', 1, ?, ?, "
                       "1.1723)"),
        {yesterday, yesterday});
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The first cases also vary how the supplier is recognised: "BE 0400.104.808" with its space
    // and dots, the plain VAT number and the enterprise number all lead to 000002/000. Under
    // reverse charge the document carries no VAT, so the job works out the buyer's own: T-11's
    // 1000 gives 210.00 in grid 56 and again in 59. T-12 does the same with 105.00 in 55 and 59. A
    // credit note goes to grids 63 and 85 with positive amounts, but the negative invoice T-04
    // stays in 59 and 81 with a minus.
    const Case cases[] = {
        {"two rates, by VAT number, categories", "A", "J",
         {"T-01", false, "EUR", "Drukkerij Van Damme", "BE 0400.104.808", "", "", {{"S", 21, 1000}, {"AA", 6, 200}}},
         "",
         {"F EUR 1 1422.00 222.00 000002/000 T-01 1",
          {"600000 A81 NORMAAL 200.00", "600000 A81 NORMAAL 1000.00"},
          "59=222.00 81=1200.00"}},
        {"credit note, no category row for credit notes", "A", "J",
         {"T-02", true, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 100}}},
         "",
         {"C EUR 1 121.00 21.00 000002/000 T-02 1",
          {"600000 A81 NORMAAL -100.00"},
          "63=21.00 85=100.00",
          "Geen BTW-categorie S in de parameters: geboekt op rekening 600000."}},
        {"prepaid amount, relation's parameters", "A", "N",
         {"T-03", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 1000}}, 1000},
         "",
         {"F EUR 1 1210.00 210.00 000002/000 T-03 1", {"604000 A81 NORMAAL 1000.00"}, "59=210.00 81=1000.00", "", 210}},
        {"negative correction invoice", "A", "N",
         {"T-04", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, -100}}},
         "",
         {"F EUR 1 -121.00 -21.00 000002/000 T-04 1", {"604000 A81 NORMAAL -100.00"}, "59=-21.00 81=-100.00"}},
        {"pounds at the rate of the issue date", "A", "J",
         {"T-05", false, "GBP", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 1234.56}}},
         "",
         {"F GBP 1.1723 1493.82 259.26 000002/000 T-05 1", {"600000 A81 NORMAAL 1234.56"}, "59=303.93 81=1447.27"}},
        {"a currency without a rate", "A", "J",
         {"T-06", false, "CHF", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 100}}},
         "Geen koers gekend voor CHF op ",
         {}},
        {"unknown supplier on the fallback relation", "A", "N",
         {"T-07", false, "EUR", "Nieuw BV", "BE0999999796", "", "", {{"S", 21, 100}}},
         "",
         {"F EUR 1 121.00 21.00 ONBEKEND T-07 1",
          {"600000 A81 NORMAAL 100.00"},
          "59=21.00 81=100.00",
          "Relatie niet gevonden (Nieuw BV), geboekt op ONBEKEND."}},
        {"unknown supplier without a fallback relation", "A", "N",
         {"T-08", false, "EUR", "Nieuw BV", "BE0999999796", "", "", {{"S", 21, 100}}},
         "Relatie niet gevonden (Nieuw BV).",
         {},
         false},
        {"supplier found by its PEPPOL id only", "A", "N",
         {"T-09", false, "EUR", "Peppol Only BV", "", "0208:0456789012", "", {{"S", 21, 100}}},
         "",
         {"F EUR 1 121.00 21.00 000031/000 T-09 1", {"600000 A81 NORMAAL 100.00"}, "59=21.00 81=100.00"}},
        {"supplier found by its enterprise number", "A", "N",
         {"T-10", false, "EUR", "Van Damme", "", "", "0208:0400104808", {{"S", 21, 100}}},
         "",
         {"F EUR 1 121.00 21.00 000002/000 T-10 1", {"604000 A81 NORMAAL 100.00"}, "59=21.00 81=100.00"}},
        {"reverse charge: the buyer's VAT", "A", "J",
         {"T-11", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"AE", 0, 1000}}},
         "",
         {"F EUR 1 1000.00 0.00 000002/000 T-11 1", {"600000 A87 MC 1000.00"}, "56=210.00 59=210.00 87=1000.00"}},
        {"intra-community acquisition", "A", "J",
         {"T-12", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"K", 0, 500}}},
         "",
         {"F EUR 1 500.00 0.00 000002/000 T-12 1", {"600000 A86 IC 500.00"}, "55=105.00 59=105.00 86=500.00"}},
        {"exempt purchase", "A", "J",
         {"T-13", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"E", 0, 300}}},
         "",
         {"F EUR 1 300.00 0.00 000002/000 T-13 1", {"600000 A81 GEEN 300.00"}, "81=300.00",
          "Geen BTW-categorie E in de parameters"}},
        {"accounting codes of the lines", "A", "U",
         {"T-14", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "",
          {{"S", 21, 400, "611000"}, {"S", 21, 600, "614000"}, {"S", 21, 50}}},
         "",
         {"F EUR 1 1270.50 220.50 000002/000 T-14 1",
          {"600000 A81 NORMAAL 50.00", "611000 A82 NORMAAL 400.00", "614000 A82 NORMAAL 600.00"},
          "59=220.50 81=50.00 82=1000.00"}},
        {"an accounting code that is no account", "A", "U",
         {"T-15", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 100, "999000"}}},
         "Grootboekrekening 999000 bestaat niet.",
         {}},
        {"sale to the customer the document numbers", "V", "J",
         {"T-16", false, "EUR", "Apotheek Baert", "", "", "KLNR:000004/000", {{"S", 21, 1000}, {"Z", 0, 50}}},
         "",
         {"F EUR 1 1260.00 210.00 000004/000 T-16 1",
          {"700000 V21 NORMAAL 1000.00", "700000 V00 NORMAAL 50.00"},
          "00=50.00 03=1000.00 54=210.00"}},
        {"sale under reverse charge and intra-community", "V", "J",
         {"T-17", false, "EUR", "Kapsalon Lotte", "BE0888001247", "", "", {{"AE", 0, 800}, {"K", 0, 200}}},
         "",
         {"F EUR 1 1000.00 0.00 000005/000 T-17 1",
          {"700000 V45 GEEN 800.00", "700000 V46 IC 200.00"},
          "45=800.00 46=200.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Purchases take their settings from row 124 and sales from row 123. The row is
        // overwritten for each case, so no case inherits the method or fallback of the one before.
        const QString row = QLatin1String(c.kind) == QLatin1String("A") ? QStringLiteral("124") : QStringLiteral("123");
        sql(QStringLiteral("UPDATE ksbpm1 SET par1 = ?, oms = ? WHERE dossierid = 1 AND nr = ?"),
            {QLatin1String(c.method), c.fallback ? QStringLiteral("ONBEKEND") : QString(""), row});
        const QString id = QLatin1String(c.ubl.id);
        ASSERT_EQ(upload(c.kind, ublOf(c.ubl, QLatin1String(c.kind) == QLatin1String("A"))), QStringLiteral("ok"));
        book();
        const QVariantList key = bookingOf(id);
        // A refused document was still uploaded without complaint. The reason shows up only after
        // the job, in the messages of the stored document.
        if (*c.refusal) {
            EXPECT_TRUE(key.isEmpty());
            EXPECT_TRUE(messagesOf(id).startsWith(QLatin1String(c.refusal))) << messagesOf(id).toStdString();
            // This refusal ends with the date for which no rate was found. The table holds just
            // the fixed start of the text, so the part that changes daily is checked here.
            if (QLatin1String(c.ubl.currency) == QLatin1String("CHF"))
                EXPECT_TRUE(messagesOf(id).endsWith(today + u'.'));
            continue;
        }
        // Stops the test when there is no booking, because the queries below need all four values
        // of the key.
        ASSERT_EQ(key.size(), 4) << messagesOf(id).toStdString();
        // The total includes VAT, and both amounts are in the document's currency. For T-02 they
        // are positive, 121.00 and 21.00, with C in front, though its line is negative.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT fc, munt, koers, printf('%.2f', totaal), printf('%.2f', btw), klnr, ref, "
                                        "status FROM doc_headers WHERE ") + keyWhere(),
                         key),
                  QStringList{QLatin1String(c.booked.header)});
        QStringList lines;
        for (const char *l : c.booked.lines)
            lines << QLatin1String(l);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT brs, btwc, bvrst, printf('%.2f', bbasis) FROM doc_d1 WHERE ") + keyWhere()
                             + QStringLiteral(" ORDER BY brs, lynnr"),
                         key),
                  lines);
        // The inner query adds up and sorts the grids before they are joined into one text, so a
        // grid filled by several lines appears once: the 400 and 600 of T-14 give 82=1000.00.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT group_concat(g, ' ') FROM (SELECT rooster || '=' || printf('%.2f', SUM(bbasis)) "
                                        "AS g FROM doc_grids WHERE ")
                             + keyWhere() + QStringLiteral(" GROUP BY rooster ORDER BY rooster)"),
                         key),
                  QStringList{QLatin1String(c.booked.grids)});
        // Debit minus credit has to be zero in both currencies; converting amounts one by one
        // could leave a cent over in the second. Rounding and then adding 0.0 keeps a tiny
        // negative remainder from printing as -0.00.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT printf('%.2f %.2f', ROUND(SUM(db - cr), 2) + 0.0, ROUND(SUM(dbbasis - crbasis), 2) + 0.0) FROM "
                                        "doc_lines WHERE ")
                             + keyWhere(),
                         key),
                  QStringList{QStringLiteral("0.00 0.00")})
            << "balanced in the document's currency and the dossier's";
        // Searched for anywhere in the text, as the messages of one document can run over several
        // lines.
        EXPECT_TRUE(messagesOf(id).contains(QLatin1String(c.booked.warning))) << messagesOf(id).toStdString();
        // The XML itself is linked to the booking.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT filename FROM docfiles WHERE ") + keyWhere() + QStringLiteral(" AND ext = "
                                                                                                            "'.xml'"),
                         key),
                  QStringList{id + QStringLiteral(".xml")});
        if (c.booked.open != 0) {
            // What is left of the document's item on its relation: the amount payable.
            EXPECT_EQ(rowsOf(QStringLiteral("SELECT printf('%.2f', SUM(l.cr - l.db)) FROM doc_lines l WHERE l.dossierid "
                                            "= 1 AND l.kl <> '' AND l.afpcode = (SELECT afpcode FROM doc_lines WHERE ")
                                 + keyWhere() + QStringLiteral(" AND kl <> '')"),
                             key),
                      QStringList{money(c.booked.open)});
        }
    }
}

// Offers one invoice in four ways: the same file, the same number with another amount, a copy from
// an access point, and the booked document made to look unbooked. The first two are stopped at the
// upload, the other two by the job.
TEST_F(UblBooking, TheSameDocumentIsStoredAndBookedOnce)
{
    const UblSpec spec{"T-50", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 100}}};
    const QByteArray bytes = ublOf(spec, true);
    ASSERT_EQ(upload("A", bytes), QStringLiteral("ok"));
    EXPECT_TRUE(upload("A", bytes).startsWith(QLatin1String("Dit bestand werd reeds opgeladen (document ")));
    // With 120 instead of 100 the file is a different one, so it can only be recognised by its
    // number and supplier. The message differs accordingly.
    UblSpec again = spec;
    again.lines = {{"S", 21, 120}};
    EXPECT_TRUE(upload("A", ublOf(again, true)).startsWith(QLatin1String("Document T-50 van Drukkerij Van Damme werd "
                                                                         "reeds ontvangen (document ")));
    book();
    const QVariantList key = bookingOf(QStringLiteral("T-50"));
    ASSERT_EQ(key.size(), 4) << messagesOf(QStringLiteral("T-50")).toStdString();

    // The same invoice received once more over an access point, and the booked one reset:
    // the job books neither again.
    const QString period = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // Inserted directly, since an upload would be refused. An ap_id other than -1 makes it a
    // document from an access point, and number 900 places it after the uploaded one, so bookingOf
    // and messagesOf now find this row.
    sql(QStringLiteral("INSERT INTO peppoldocs (dossierid, soortdoc, period, volgnr, ts, doc_type, doc_content, ap_id, "
                       "ubl_id) VALUES (1, 'A', ?, 900, ?, 'UBL/XML', ?, 0, 'T-50')"),
        {period, ksb::rtl::dateToDateTime(QDate::currentDate()), QString::fromLatin1(ublOf(again, true).toBase64())});
    book("A");
    EXPECT_TRUE(messagesOf(QStringLiteral("T-50")).startsWith(QLatin1String("Document T-50 van Drukkerij Van Damme werd "
                                                                            "reeds geboekt")))
        << messagesOf(QStringLiteral("T-50")).toStdString();
    // Undoes the link from the uploaded document to its booking but leaves the booking itself in
    // place. The job must therefore find the existing booking by other means than this row.
    sql(QStringLiteral("UPDATE peppoldocs SET processed = 0, ksb_bjnr = -1 WHERE ubl_id = 'T-50' AND ap_id = -1"));
    book("A");
    // The message has to name the number of the first booking, taken from the key read before the
    // reset.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT process_messages FROM peppoldocs WHERE ubl_id = 'T-50' AND ap_id = -1")),
              QStringList{QStringLiteral("Dit document werd reeds geboekt (AANK %1).").arg(key.value(3).toInt())});
    // The copy was tried again in the same run. Its text now names the AANK booking instead of the
    // supplier, as no stored document points to that booking any more.
    EXPECT_TRUE(messagesOf(QStringLiteral("T-50")).startsWith(QLatin1String("Document T-50 werd reeds geboekt (AANK ")))
        << messagesOf(QStringLiteral("T-50")).toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND soortdoc = 'A' AND ref = "
                                    "'T-50'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(UblBooking, AJobAfterAnUploadBooksOnlyWhatThatUserUploaded)
{
    // Takes down, before anything changes, the unprocessed documents that are not uploads by the
    // user demo. Sorting makes the list comparable with the one taken after the job.
    const QStringList waiting = rowsOf(QStringLiteral("SELECT soortdoc || period || '/' || volgnr FROM peppoldocs WHERE "
                                                      "processed = 0 AND (ap_id <> -1 OR uploader <> 'demo') ORDER BY 1"));
    // With nothing waiting, the comparison at the end would hold even if the job booked too much.
    ASSERT_FALSE(waiting.isEmpty());
    // An upload by someone else waits for its own job.
    sql(QStringLiteral("UPDATE peppoldocs SET uploader = 'collega' WHERE ubl_id = '00000103'"));
    ASSERT_EQ(upload("A", ublOf({"T-60", false, "EUR", "Drukkerij Van Damme", "BE0400104808", "", "", {{"S", 21, 10}}},
                                true)),
              QStringLiteral("ok"));
    // No kind is given, which is what limits the job to the uploads of the user who submits it.
    book();
    EXPECT_EQ(bookingOf(QStringLiteral("T-60")).size(), 4);
    EXPECT_TRUE(bookingOf(QStringLiteral("00000103")).isEmpty());
    // Document 00000103 is left out by its id: since its uploader was changed after the first list
    // was made, it would now match the filter and make the lists differ.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT soortdoc || period || '/' || volgnr FROM peppoldocs WHERE processed = 0 AND "
                                    "(ap_id <> -1 OR uploader <> 'demo') AND ubl_id <> '00000103' ORDER BY 1")),
              waiting)
        << "documents received over an access point stay for the window's booking";
}

TEST_F(UblBooking, TheStandardsOwnExamplesAreBookedOrRefusedWithTheReason)
{
    const QString dir = ksb::test::sharedDataDir();
    // The examples are not part of the test itself, so a machine without them skips the test
    // instead of failing.
    if (dir.isEmpty())
        GTEST_SKIP() << "no shared sample data";
    const struct {
        // The id is the one inside the file, by which the stored document is found again. The
        // outcome is the start of its messages, with one message per line.
        const char *file, *id, *outcome;
    } examples[] = {
        // Rates of 20 % and more (derived from the subtotals, which give no percentage),
        // from a supplier the dossier does not know.
        {"UBL-Invoice-2.1-Example.xml", "TOSL108",
         "Relatie niet gevonden (Salescompany ltd.), geboekt op ONBEKEND.\nGeen BTW-tarief van 20 % in het boekjaar."},
        // Amounts in Canadian dollars, whose rate the dossier does not know.
        {"UBL-Invoice-2.1-Example-Trivial.xml", "123",
         "Relatie niet gevonden (Custom Cotter Pins), geboekt op ONBEKEND.\nGeen koers gekend voor CAD op "},
    };
    for (const auto &e : examples) {
        SCOPED_TRACE(e.file);
        QFile file(dir + QStringLiteral("/ubl-2.1/xml/") + QLatin1String(e.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(upload("A", file.readAll()), QStringLiteral("ok"));
        book();
        // The unknown supplier alone would not prevent a booking, as it falls back on ONBEKEND. It
        // is the second message, the missing VAT rate or exchange rate, that does, and the earlier
        // warning is kept in front of it.
        EXPECT_TRUE(bookingOf(QLatin1String(e.id)).isEmpty());
        EXPECT_TRUE(messagesOf(QLatin1String(e.id)).startsWith(QLatin1String(e.outcome)))
            << messagesOf(QLatin1String(e.id)).toStdString();
    }
}
