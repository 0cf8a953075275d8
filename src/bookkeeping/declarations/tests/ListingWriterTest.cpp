/*
 * Runs the XML writers of the client listing and the IC listing and checks the bytes they produce,
 * against golden files and, where the schemas are present, against the XSD. The two helpers keep
 * the order of calls a listing needs: Start, StartDeclarant, one ClientList per client,
 * EndDeclarant, TheEnd, and then Bytes. The other tests cover lines that are left out when empty,
 * declarants that are refused, period codes, and the representative block with the two ways of
 * saving it as text.
 */
#include "WriterFixture.h"

#include "Exceptions.h"

#include <gtest/gtest.h>

using namespace ksb::declarations;
using namespace ksb::declarations::test;

namespace {

const QString kClientXsd = QStringLiteral("intervat/NewLK-in_v0_9.xsd");
const QString kIntraXsd = QStringLiteral("intervat/NewICO-in_v0_9.xsd");

// The declared count is separate from the number of clients written, so that a test can make them
// disagree. The name holds an ampersand, which XML does not allow unescaped.
QByteArray clientListing(int clients, int declaredCount, double turnover, const QString &farmer,
    const QString &comment = {})
{
    const Declarant d;
    TVL207Object w;
    w.Start(1);
    w.StartDeclarant("ns1:", 1, declaredCount, 3000.004, 630.005, d.vat, "A & B", d.street,
        d.zip, d.city, d.country, d.email, "091234567", "2025", farmer, turnover);
    // Two clients give 210 + 420 = 630 VAT and 1000 + 2000 = 3000 turnover, the totals passed
    // above without their thousandths.
    for (int i = 1; i <= clients; ++i)
        w.ClientList(i, i == 1 ? "0202239951" : "0403170701", "BE", 210 * i, 1000 * i);
    w.EndDeclarant(comment);
    w.TheEnd();
    return w.Bytes();
}

// Here the declared count follows the clients written, but the total stays 1500.5. That equals the
// lines only for two clients (2 x 750.25); the schema accepts it with one client as well.
QByteArray intraListing(const QString &period, const QString &correcting, int clients = 1)
{
    const Declarant d;
    TVLObject w;
    w.Start(1);
    w.StartDeclarant("ns1:", 1, clients, 1500.5, d.vat, d.name, d.street, d.zip, d.city,
        d.country, d.email, d.phone, period);
    for (int i = 1; i <= clients; ++i)
        w.ClientList(i, "123456789", "NL", correcting, "L", 750.25);
    w.EndDeclarant({});
    w.TheEnd();
    return w.Bytes();
}

} // namespace

TEST(ClientListingWriter, BytesAndSchema)
{
    const QByteArray bytes = clientListing(2, 2, 12500, "J", "Lijn 1\nLijn 2");
    expectGolden("client-listing.xml", bytes);
    // 630.005 must become 630.01 and 3000.004 must become 3000.00: the half cent goes up, where
    // half to even would give 630.00.
    EXPECT_TRUE(bytes.contains("<ns2:ClientListing VATAmountSum=\"630.01\" TurnOverSum=\"3000.00\" "
                               "ClientsNbr=\"2\" SequenceNumber=\"1\">\r\n"));
    // GTEST_SKIP leaves the test at once, so the byte checks stand above it and also run without
    // schemas.
    if (!haveSchemas())
        GTEST_SKIP() << "no schemas beside the checkout";
    // An empty verdict means valid. Comparing with an empty string makes a failure print the
    // schema's complaint.
    EXPECT_EQ(verdict(bytes, kClientXsd), QString());
    // The schema does not compare ClientsNbr with the clients written.
    EXPECT_EQ(verdict(clientListing(1, 5, 0, "N"), kClientXsd), QString());
}

TEST(ClientListingWriter, OptionalLinesAndEmptyListing)
{
    // A turnover of 0, farmer N and a comment of two spaces each count as nothing to report, so
    // their elements are left out.
    const QByteArray plain = clientListing(0, 0, 0, "N", "  ");
    EXPECT_FALSE(plain.contains("<ns2:TurnOver>"));
    EXPECT_FALSE(plain.contains("<ns2:Farmer>"));
    EXPECT_FALSE(plain.contains("<ns2:Comment>"));
    // The space after Client is needed: without it the text would also match the ClientListing
    // element.
    EXPECT_FALSE(plain.contains("<ns2:Client "));
    const QByteArray farmer = clientListing(0, 0, 10, "J");
    EXPECT_TRUE(farmer.contains("<ns2:Period>2025</ns2:Period>\r\n<ns2:TurnOver>10.00</ns2:TurnOver>\r\n"
                                "<ns2:Farmer>YES</ns2:Farmer>\r\n"));
    if (haveSchemas()) {
        EXPECT_EQ(verdict(plain, kClientXsd), QString()) << "a listing without clients";
    }
}

TEST(ClientListingWriter, DeclarantChecksAsTheReturn)
{
    TVL207Object w;
    const Declarant d;
    // The VAT number is expected without its country prefix; with BE in front it is refused.
    EXPECT_THROW(w.StartDeclarant("ns1:", 1, 0, 0, 0, "BE" + d.vat, d.name, d.street, d.zip,
                     d.city, d.country, d.email, "091234567", "2025", "N", 0),
        ksb::rtl::Exception);
    TVLObject ic;
    // A try block and not EXPECT_THROW, because the message is compared too: the empty country is
    // what gets reported.
    try {
        ic.StartDeclarant("ns1:", 1, 0, 0, d.vat, d.name, d.street, d.zip, d.city, "", "", "", "0326");
        ADD_FAILURE() << "accepted";
    } catch (const ksb::rtl::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Geen ISO-Code gevonden"));
    }
    // The checks come before the first line is added, so a refused declarant leaves no
    // half-written element behind.
    EXPECT_TRUE(w.MySL->isEmpty());
    EXPECT_TRUE(ic.MySL->isEmpty());
}

TEST(IntraListingWriter, BytesAndSchema)
{
    const QByteArray bytes = intraListing("032026", "312025");
    expectGolden("intra-listing.xml", bytes);
    if (!haveSchemas())
        GTEST_SKIP() << "no schemas beside the checkout";
    EXPECT_EQ(verdict(bytes, kIntraXsd), QString());
    // Unlike the client listing, the schema wants at least one line in an IC listing.
    EXPECT_TRUE(verdict(intraListing("002026", "", 0), kIntraXsd).contains("IntraClient"));
}

TEST(IntraListingWriter, PeriodCodes)
{
    // The first two digits choose the form and the last four are the year: 03 gives month 03, 31
    // gives quarter 1, and 00 gives the year alone.
    struct Case {
        const char *period;
        const char *lines;
        bool valid;
    };
    const Case cases[] = {
        { "032026", "<ns2:Period>\r\n<ns2:Month>03</ns2:Month>\r\n<ns2:Year>2026</ns2:Year>\r\n</ns2:Period>", true },
        { "312026", "<ns2:Period>\r\n<ns2:Quarter>1</ns2:Quarter>\r\n<ns2:Year>2026</ns2:Year>\r\n</ns2:Period>", true },
        { "002026", "<ns2:Period>\r\n<ns2:Year>2026</ns2:Year>\r\n</ns2:Period>", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        const QByteArray bytes = intraListing(c.period, "  ");
        EXPECT_TRUE(bytes.contains(c.lines));
        EXPECT_FALSE(bytes.contains("CorrectingPeriod")) << "a blank correcting period";
        if (haveSchemas()) {
            EXPECT_EQ(verdict(bytes, kIntraXsd).isEmpty(), c.valid);
        }
    }
}

TEST(BTWObject, RepresentativeAndSaveForms)
{
    TVL207Object w;
    // The spaces around the number, the empty e-mail address and the space in the phone number are
    // there on purpose: the first are trimmed, the second drops its line, the third is removed.
    w.Representative("ns1:", " 0202239951 ", "Kantoor", "Straat 2", "1000", "Brussel", "BE", "", "02 123");
    std::unique_ptr<QStringList> lines;
    w.SaveToStringlist(lines);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->at(1),
        "<ns1:RepresentativeID identificationType=\"NVAT\" issuedBy=\"BE\">0202239951</ns1:RepresentativeID>");
    EXPECT_FALSE(lines->join('\n').contains("EmailAddress"));
    // The last line closes the element, so the phone is the one before it.
    EXPECT_EQ(lines->at(lines->size() - 2), "<ns1:Phone>02123</ns1:Phone>");
    QString text;
    w.SaveToString(text);
    // SaveToString ends the last line with CRLF as well, whereas join puts it only between lines.
    EXPECT_EQ(text, lines->join("\r\n") + "\r\n");
}
