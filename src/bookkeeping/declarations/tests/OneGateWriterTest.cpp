/*
 * Checks the XML that WriteOneGateXML makes from a list of lines, a flow (19 or 29), a kind, a
 * company number and a month. One helper supplies a line whose values mostly have to be cut or
 * rounded, and the tests vary it or pass no lines at all, which gives a nihil report. Whole
 * outputs are compared with golden files, single dimensions by their text, and the flow and kind
 * combinations with their schemas where these are present.
 */
#include "OneGateFile.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

using namespace ksb::declarations;
using namespace ksb::declarations::test;

namespace {

// Values that must change on the way out: NLD becomes NL, the ten-digit goods code keeps eight
// digits, EXWORKS becomes EXW, and the weight, units and value are rounded to whole numbers.
OneGateLine line()
{
    OneGateLine l;
    l.land = QStringLiteral("NLD");
    l.transactiecode = 11;
    l.gewest = 2;
    l.goederencode = QStringLiteral("8471300012");
    l.gewicht = 2.5;
    l.ae = 3.5;
    l.waarde = 0.49;
    l.oorsprong = QStringLiteral("CN");
    l.btwnr = QStringLiteral("NL123456789B01");
    l.transport = 3;
    l.incoterms = QStringLiteral("EXWORKS");
    return l;
}

} // namespace

TEST(OneGateWriter, BytesOfADispatchAndANihil)
{
    // The counterpart to line(): a code of four digits and a term of three letters must pass as
    // they are, neither cut nor padded, and a negative value must keep its sign.
    OneGateLine second = line();
    second.waarde = -1.5;
    second.incoterms = QStringLiteral("DAP");
    second.goederencode = QStringLiteral("0101");
    const QByteArray dispatch = WriteOneGateXML({ line(), second }, 29, OneGateKind::Extended,
        "0202239951", 2026, 3);
    expectGolden("onegate-29-extended.xml", dispatch);
    EXPECT_TRUE(dispatch.contains("<Report action=\"replace\" date=\"2026-03\" code=\"INTRASTAT_X_E\">\r\n"
                                  "<Data close=\"true\" form=\"INTRASTAT_X_EF\">\r\n"));
    // cuts and half-to-even rounding
    EXPECT_TRUE(dispatch.contains("<Dim prop=\"EXCNT\">NL</Dim>"));
    EXPECT_TRUE(dispatch.contains("<Dim prop=\"EXTGO\">84713000</Dim>"));
    EXPECT_TRUE(dispatch.contains("<Dim prop=\"EXTGO\">0101</Dim>"));
    EXPECT_TRUE(dispatch.contains("<Dim prop=\"EXWEIGHT\">2</Dim>\r\n<Dim prop=\"EXUNITS\">4</Dim>\r\n"
                                  "<Dim prop=\"EXTXVAL\">0</Dim>\r\n<Dim prop=\"EXCNTORI\">CN</Dim>\r\n"
                                  "<Dim prop=\"PARTNERID\">NL123456789B01</Dim>\r\n"
                                  "<Dim prop=\"EXTPC\">3</Dim>\r\n<Dim prop=\"EXDELTRM\">EXW</Dim>\r\n</Item>"));
    EXPECT_TRUE(dispatch.contains("<Dim prop=\"EXTXVAL\">-2</Dim>"));
    EXPECT_TRUE(dispatch.contains("<Dim prop=\"EXDELTRM\">DAP</Dim>"));

    const QByteArray nihil = WriteOneGateXML({}, 19, OneGateKind::Simplified, "0202239951", 2026, 12);
    expectGolden("onegate-19-nihil.xml", nihil);
    // These three bytes are the UTF-8 byte order mark, which must not precede the XML.
    EXPECT_FALSE(nihil.startsWith("\xef\xbb\xbf"));
}

TEST(OneGateWriter, DimensionsFollowFlowAndKind)
{
    struct Case {
        int flow;
        OneGateKind kind;
        const char *schema;
        bool partner;
        bool transport;
    };
    // Partner number and country of origin depend on the flow and appear for 29; transport and
    // delivery terms depend on the kind and appear for Extended.
    const Case cases[] = {
        { 19, OneGateKind::Extended, "intrastat/ex19e.xsd", false, true },
        { 19, OneGateKind::Simplified, "intrastat/ex19s.xsd", false, false },
        { 29, OneGateKind::Extended, "intrastat/intrastat_x_e.xsd", true, true },
        { 29, OneGateKind::Simplified, "intrastat/intrastat_x_s.xsd", true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.schema);
        OneGateLine l = line();
        l.land = QStringLiteral("NL");
        // Written as 1234, the even neighbour; the 0.49 of line() would have become 0.
        l.waarde = 1234.5;
        const QByteArray bytes = WriteOneGateXML({ l }, c.flow, c.kind, "0202239951", 2026, 1);
        EXPECT_EQ(bytes.contains("PARTNERID"), c.partner);
        EXPECT_EQ(bytes.contains("EXCNTORI"), c.partner);
        EXPECT_EQ(bytes.contains("EXTPC"), c.transport);
        EXPECT_EQ(bytes.contains("EXDELTRM"), c.transport);
        const QByteArray nihil = WriteOneGateXML({}, c.flow, c.kind, "0202239951", 2026, 1);
        EXPECT_TRUE(nihil.contains("action=\"nihil\""));
        // Goes on to the next case where GTEST_SKIP would end the test, so the dimensions of all
        // four combinations are checked even without schemas.
        if (!haveSchemas())
            continue;
        EXPECT_EQ(verdict(bytes, c.schema), QString());
        EXPECT_EQ(verdict(nihil, c.schema), QString());
    }
}

TEST(OneGateWriter, RoundingHalfToEven)
{
    // A half goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, 3.5 gives 4, and
    // -1.5 gives -2. Rounding halves up would give 3 and -1 for the first and last of these.
    EXPECT_EQ(OneGateRound(2.5), 2);
    EXPECT_EQ(OneGateRound(3.5), 4);
    EXPECT_EQ(OneGateRound(0.49), 0);
    EXPECT_EQ(OneGateRound(-1.5), -2);
    EXPECT_EQ(OneGateRound(-0.4), 0);
}
