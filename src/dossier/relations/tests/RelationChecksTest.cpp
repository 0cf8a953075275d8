// The text rules of the relation dialog and the VIES messages, as tables of cases.
#include "CardReader.h"
#include "RelationChecks.h"
#include "ViesClient.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using namespace ksb::relations;

// Each row gives raw input and the expected spelling. A bare number counts as Belgian:
// "0123456789" gains BE and dots, and the nine digits of "123456789" first gain a leading zero.
// Blanks, lower case and dots in the input do not matter. Another country's number keeps its
// prefix and loses its dots, and a Belgian number that is too short, such as "BE12345", comes back
// as it was.
TEST(RelationChecks, NormaliseerBTWnr)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"0123456789", "BE0123.456.789"},   {"123456789", "BE0123.456.789"}, {" be0123.456.789 ", "BE0123.456.789"},
        {"BE0123456789", "BE0123.456.789"}, {"NL.8001.23456B01", "NL800123456B01"}, {"FR12345678901", "FR12345678901"},
        {"BE12345", "BE12345"},             {"", ""},
    };
    // EXPECT_EQ lets the remaining rows run after a failure, and the streamed input tells which
    // row failed.
    for (const auto &c : cases)
        EXPECT_EQ(NormaliseerBTWnr(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The first line becomes adres, cut at 40 characters. The second is split into leading digits for
// pc, at most 8, and the rest for gem, at most 30. In "123456789 Een gemeente..." the ninth digit
// is dropped and does not move into gem. Without leading digits the whole second line is gem, and
// without a second line both stay empty.
TEST(RelationChecks, SplitsVIESAdres)
{
    const struct {
        const char *in, *adres, *pc, *gem;
    } cases[] = {
        {"Havenlaan 12\n9000 Gent", "Havenlaan 12", "9000", "Gent"},
        {"  Kerkstraat 1  ", "Kerkstraat 1", "", ""},
        {"Rue Haute 5\nBRUXELLES", "Rue Haute 5", "", "BRUXELLES"},
        {"Laan 1\n123456789 Een gemeente met een heel lange naam erbij", "Laan 1", "12345678",
         "Een gemeente met een heel lang"},
        {"Een straat met een naam die langer is dan veertig tekens 12\n1000 Brussel",
         "Een straat met een naam die langer is da", "1000", "Brussel"},
    };
    for (const auto &c : cases) {
        const ViesAdres a = SplitsVIESAdres(QString::fromUtf8(c.in));
        EXPECT_EQ(a.adres, QString::fromUtf8(c.adres)) << c.in;
        EXPECT_EQ(a.pc, QString::fromUtf8(c.pc)) << c.in;
        EXPECT_EQ(a.gem, QString::fromUtf8(c.gem)) << c.in;
    }
}

TEST(RelationChecks, FormatNatNrAndCardDates)
{
    // The separators depend on how many digits there are: six give only the dotted date part, a
    // seventh follows after a blank, and the dash comes in before the last two of eleven.
    EXPECT_EQ(FormatNatNr(QStringLiteral("80051712345")), QStringLiteral("80.05.17 123-45"));
    EXPECT_EQ(FormatNatNr(QStringLiteral("800517")), QStringLiteral("80.05.17"));
    EXPECT_EQ(FormatNatNr(QStringLiteral("8005171")), QStringLiteral("80.05.17 1"));
    EXPECT_EQ(FormatNatNr(QString()), QString());

    // A text that is not eight characters long, or that names a day the calendar lacks such as 30
    // February, gives 0. Unknown parts written as x are filled in: year 1889, month 12, day 30.
    const struct {
        const char *in;
        QDate date; // invalid: no date (0)
    } dates[] = {
        {"19800517", QDate(1980, 5, 17)}, {"", QDate()},           {"1980051", QDate()},
        {"19801317", QDate()} /* month 13 leaves the date empty */, {"xxxx0517", QDate(1889, 5, 17)},
        {"1980xx17", QDate(1980, 12, 17)}, {"198005xx", QDate(1980, 5, 30)}, {"19800230", QDate()},
    };
    // An invalid QDate stands for the expected 0 and is not passed to dateToDateTime.
    for (const auto &d : dates)
        EXPECT_EQ(LeesKaartDatum(QString::fromUtf8(d.in)), d.date.isValid() ? ksb::rtl::dateToDateTime(d.date) : 0)
            << d.in;
}

TEST(RelationChecks, CardRecordsAreZeroEndedWindows1252)
{
    // The zero fill ends the first names after "él" and leaves the national number empty.
    unsigned char record[kIdentityRecordSize] = {};
    // The name field covers bytes 161 to 271, since 161 + 111 = 272 is where the first names
    // begin. The reader has to stop at the field's length, or "él" would be joined to the name.
    std::memset(record + 161, 'A', 111); // a name filling its field, no zero byte
    record[272] = 0xE9;                  // "é" in Windows-1252
    record[273] = 'l';
    const IdentityFields f = decodeIdentity(record);
    EXPECT_EQ(f.naam, QString(111, u'A'));
    EXPECT_EQ(f.voornamen, QStringLiteral("él"));
    EXPECT_TRUE(f.natNr.isEmpty()) << "a field that begins with a zero byte is empty";
    EXPECT_EQ(loadCardReader(QStringLiteral("libfake.so")), nullptr) << "never by a bare name";
    EXPECT_EQ(loadCardReader(QString()), nullptr);
}

// The request is checked as text and the answers are read from literal envelopes, so no connection
// is needed.
TEST(RelationChecks, ViesMessages)
{
    checkVatApprox request;
    request.countryCode = QStringLiteral("BE");
    request.vatNumber = QStringLiteral("0123456789");
    const QByteArray xml = buildCheckVatApproxRequest(request);
    EXPECT_TRUE(xml.contains("<countryCode>BE</countryCode>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<vatNumber>0123456789</vatNumber>"));
    EXPECT_FALSE(xml.contains("trader")) << "only the elements set are written";

    // The answer's elements carry a prefix, while the request's were expected without one.
    const QByteArray answer =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<r:checkVatApproxResponse xmlns:r=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
        "<r:countryCode>BE</r:countryCode><r:vatNumber>0123456789</r:vatNumber><r:valid>true</r:valid>"
        "<r:traderName>X &amp; Y</r:traderName><r:traderNameMatch>2</r:traderNameMatch>"
        "</r:checkVatApproxResponse></s:Body></s:Envelope>";
    const auto r = readCheckVatApproxResponse(answer);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.traderName, QStringLiteral("X & Y"));
    // The code 2 in the answer maps to matchCode::invalid, a result for the name alone: valid is
    // still true.
    EXPECT_EQ(r.traderNameMatch, matchCode::invalid);
    // An element that does not occur in the answer leaves its optional unset, which differs from
    // an empty text.
    EXPECT_FALSE(r.traderAddress.has_value());

    // An entity of an internal DTD is not expanded, an external one never fetched.
    const QByteArray hostile = "<!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + answer;
    // The reference takes the place of the name's text, and the name must still be set because it
    // is dereferenced here.
    EXPECT_NO_THROW({
        const auto h = readCheckVatApproxResponse(QByteArray(hostile).replace("X &amp; Y", "&x;"));
        EXPECT_FALSE(h.traderName->contains(QStringLiteral("root")));
    });
    EXPECT_THROW(readCheckVatApproxResponse("<html/>"), std::runtime_error);
    // The fault has to arrive as ViesFault with the service's own text. Any other exception passes
    // this catch and fails the test.
    try {
        readCheckVatApproxResponse("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                                   "<faultcode>s:Server</faultcode><faultstring>MS_UNAVAILABLE</faultstring>"
                                   "</s:Fault></s:Body></s:Envelope>");
        ADD_FAILURE() << "a fault raises";
    } catch (const ViesFault &f) {
        EXPECT_EQ(f.faultstring, QStringLiteral("MS_UNAVAILABLE"));
    }
}

// Both services have a port called checkVatPort and the wrong one comes first, so the address is
// found only by matching the service's name as well.
TEST(RelationChecks, ViesAddressFromTheServiceDescription)
{
    QTemporaryDir dir;
    QFile wsdl(dir.filePath(QStringLiteral("checkVatService.wsdl")));
    ASSERT_TRUE(wsdl.open(QIODevice::WriteOnly));
    wsdl.write("<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
               "<wsdl:service name=\"otherService\"><wsdl:port name=\"checkVatPort\">"
               "<soap:address location=\"http://wrong.example/\"/></wsdl:port></wsdl:service>"
               "<wsdl:service name=\"checkVatService\"><wsdl:port name=\"checkVatPort\">"
               "<soap:address location=\"https://vies.example/checkVatService\"/></wsdl:port></wsdl:service>"
               "</wsdl:definitions>");
    // Closing writes out the buffered text before the file is read again by its name.
    wsdl.close();
    EXPECT_EQ(viesEndpointFromWsdl(wsdl.fileName()), QStringLiteral("https://vies.example/checkVatService"));
    // A file that cannot be found gives an empty address and no exception.
    EXPECT_TRUE(viesEndpointFromWsdl(dir.filePath(QStringLiteral("missing.wsdl"))).isEmpty());
}
