/*
 * Checks the XML of the VAT return that TIV2207Object writes, from exact bytes down to the
 * amounts, periods, deduction ratios and declarant data it accepts. Most tests pass callbacks to
 * vatReturn, which gives back the finished document; the declarant checks and the saving test call
 * the writer directly, in its own order of calls. The bytes are compared with golden files or
 * searched for fragments, and are also put to the XML schema when that is present. Without the
 * schemas only those verdicts drop out, so checks on the bytes come before any skip.
 */
#include "WriterFixture.h"

#include "Exceptions.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ksb::declarations;
using namespace ksb::declarations::test;

namespace {

const QString kReturnXsd = QStringLiteral("intervat/NewTVA-in_v0_9.xsd");

// Builds a return from code and amount pairs, added in the order given, for March and the default
// declarant unless told otherwise.
QByteArray grids(const QList<QPair<QString, QString>> &amounts, int kw = 3,
    const Declarant &d = {})
{
    return vatReturn(d, kw, [&](TIV2207Object &w) {
        for (const auto &[code, amount] : amounts)
            w.AddDataElement(code, amount);
    });
}

} // namespace

// A full return with the deduction block, escaped names, Latin-1 and non-Latin-1 text and
// a comment of two lines: bytes as on disk, and the schema's verdict. This copy of the
// common types predates the deduction block (it knows only a whole-number AdjustedValue
// and SpecialProRataPercentage), so the block is taken out before validating.
TEST(VatReturnWriter, FullReturnBytesAndSchema)
{
    Declarant d;
    // Covers three ways of writing a character: markup signs as entities, é as one Latin-1 byte,
    // and the euro sign, which Latin-1 lacks, as a numeric reference.
    d.name = QStringLiteral("A & B <Caf\u00e9> \u20ac");
    const QByteArray bytes = vatReturn(d, 34,
        [](TIV2207Object &w) {
            w.AddDataElement("00", AmountText(1000));
            w.AddDataElement("03", AmountText(2500.5));
            // The amounts fit together: 525.11 less the 120.00 of grid 59 leaves the 405.11 of
            // grid 71.
            w.AddDataElement("54", AmountText(525.105));
            w.AddDataElement("59", AmountText(120));
            w.AddDataElement("71", AmountText(405.11));
            w.AddDataElement("91", AmountText(0));
            w.AddDataElement("XX", AmountText(525.11)); // totals are not grids of the form
            w.AddDataElement(" 72", AmountText(1));     // nor a code with a blank
        },
        [](TIV2207Object &w) {
            w.StartDeduction();
            w.AddDeduction(2025, 55);
            // The first three numbers are the percentages of use, the flag is moreSpecialProrata,
            // and the last five are the special ratios for grid numbers 1 to 5. Here only the
            // first (12) and the fifth (3) are set.
            w.AddDeductionSpecial(60, 30, 10, false, 12, 0, 0, 0, 3);
            w.EndDeduction();
        },
        QStringLiteral("Eerste lijn\r\nTweede lijn"));
    expectGolden("vat-return-full.xml", bytes);

    EXPECT_TRUE(bytes.contains("<ns1:Name>A &amp; B &lt;Caf\xe9&gt; &#8364;</ns1:Name>\r\n"));
    // The text is Latin-1, so it must not begin with the UTF-8 byte order mark; lines end in CR LF
    // up to the last one.
    EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(bytes.endsWith("</ns2:VATConsignment>\r\n"));
    // The skip ends the test here, so everything that needs no schema has to stand above it.
    if (!haveSchemas())
        GTEST_SKIP() << "no schemas beside the checkout";
    EXPECT_NE(verdict(bytes, kReturnXsd), QString()) << "the copy refuses the deduction block";
    EXPECT_EQ(verdict(withoutBlock(bytes, "<ns2:Deduction>", "</ns2:Deduction>"), kReturnXsd),
        QString());
}

TEST(VatReturnWriter, DeductionWithoutValuesWritesOnlyWhatIsSet)
{
    const QByteArray bytes = vatReturn({}, 3, [](TIV2207Object &w) { w.AddDataElement("71", "0.00"); },
        [](TIV2207Object &w) {
            w.StartDeduction();
            w.AddDeduction(2026, 0);
            w.AddDeductionSpecial(100, 0, 0, true, 0, 0, 0, 0, 0);
            w.EndDeduction();
        });
    // The year is followed directly by the special block: a general ratio of 0 writes no element
    // at all.
    EXPECT_TRUE(bytes.contains("<ns2:Deduction>\r\n<ns1:AdjustedPeriod>2026</ns1:AdjustedPeriod>\r\n"
                               "<ns1:SpecialAdjustedValue>\r\n"
                               "<ns1:moreSpecialProrata>true</ns1:moreSpecialProrata>\r\n"));
    // The percentages of use are written even when they are 0 (100, 0 and 0 here), while special
    // ratios of 0 are left out.
    EXPECT_EQ(bytes.count("<ns1:UseProRataPercentage "), 3);
    EXPECT_FALSE(bytes.contains("AdjustedValue>0"));
    EXPECT_FALSE(bytes.contains("SpecialProRataPercentage"));
}

// The form takes every deduction ratio as a whole percentage from 1 to 100: a general
// ratio alone validates, and the special ratios are written without decimals too.
TEST(VatReturnWriter, DeductionRatiosAreWholePercentages)
{
    const QByteArray general = vatReturn({}, 3, [](TIV2207Object &w) { w.AddDataElement("71", "0.00"); },
        [](TIV2207Object &w) {
            w.StartDeduction();
            w.AddDeduction(2025, 55);
            w.EndDeduction();
        });
    EXPECT_TRUE(general.contains("<ns1:AdjustedValue>55</ns1:AdjustedValue>"));
    const QByteArray special = vatReturn({}, 3, [](TIV2207Object &w) { w.AddDataElement("71", "0.00"); },
        [](TIV2207Object &w) {
            w.StartDeduction();
            w.AddDeduction(2025, 0);
            // 12.5 tests the rounding: a half goes up, so 13 is written.
            w.AddDeductionSpecial(60, 30, 10, false, 12.5, 0, 0, 0, 100);
            w.EndDeduction();
        });
    EXPECT_TRUE(special.contains("GridNumber=\"1\">60</ns1:UseProRataPercentage>"));
    EXPECT_TRUE(special.contains("SpecialProRataGridNumber=\"1\">13</ns1:SpecialProRataPercentage>"));
    EXPECT_TRUE(special.contains("SpecialProRataGridNumber=\"5\">100</ns1:SpecialProRataPercentage>"));
    // The search includes the ns1 prefix because grid 71 rightly has 0.00, but in an ns2 element.
    EXPECT_FALSE(special.contains(".00</ns1:"));
    if (!haveSchemas())
        GTEST_SKIP() << "no schemas beside the checkout";
    EXPECT_EQ(verdict(general, kReturnXsd), QString());
}

// Amounts: the text, and whether the schema takes it as a grid amount.
TEST(VatReturnWriter, AmountsAndTheirVerdict)
{
    struct Case {
        double value;
        const char *text;
        bool valid;
    };
    // Halves round away from zero, on both sides: 0.005 becomes 0.01 and -12.345 becomes -12.35.
    const Case cases[] = {
        { 1000, "1000.00", true },
        { 0.005, "0.01", true },
        { -12.345, "-12.35", false },      // the form knows no negative amounts
        { -0.004, "0.00", true },          // never "-0.00"
        { 99999999999.99, "99999999999.99", true },
        { 100000000000.00, "100000000000.00", false }, // one cent beyond the form's field
        { -5, "-5.00", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AmountText(c.value), QString::fromLatin1(c.text));
        // Goes on to the next case rather than skipping the test, so that each text is still
        // checked without the schemas.
        if (!haveSchemas())
            continue;
        // Grid 71 goes along as in the smallest return, which leaves the amount in grid 01 to
        // decide the verdict.
        const QByteArray bytes = grids({ { "01", AmountText(c.value) }, { "71", "0.00" } });
        EXPECT_EQ(verdict(bytes, kReturnXsd).isEmpty(), c.valid) << verdict(bytes, kReturnXsd).toStdString();
    }
}

// The declarant checks run in order before any line is added.
TEST(VatReturnWriter, DeclarantChecks)
{
    struct Case {
        const char *label;
        std::function<void(Declarant &)> change;
        const char *message;
    };
    // Each case spoils a declarant that is otherwise accepted. Blanks count as empty, and with
    // both e-mail and phone missing the e-mail is reported, which fixes the order of those checks.
    // The last two digits of a valid number are 97 less the remainder of the first eight: 2022399
    // leaves 46, so 51 is right and 52 is not.
    const Case cases[] = {
        { "no country", [](Declarant &d) { d.country = " "; }, "Geen ISO-Code gevonden" },
        { "e-mail and phone empty", [](Declarant &d) { d.email = ""; d.phone = ""; },
            "Geen Emailadres gevonden" },
        { "phone empty", [](Declarant &d) { d.phone = " "; }, "Geen Telefoonnummer gevonden" },
        { "phone without digits", [](Declarant &d) { d.phone = "n.v.t."; },
            "Geen Telefoonnummer gevonden" },
        { "with BE", [](Declarant &d) { d.vat = "BE0202239951"; }, "Geen geldig vatnummer gevonden" },
        { "with points", [](Declarant &d) { d.vat = "0202.239.951"; }, "Geen geldig vatnummer gevonden" },
        { "bad check", [](Declarant &d) { d.vat = "0202239952"; }, "Geen geldig vatnummer gevonden" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Declarant d;
        c.change(d);
        TIV2207Object w;
        // Start writes the three lines that the size check below counts; StartVatRecord must throw
        // before it adds a fourth.
        w.Start(1);
        try {
            w.StartVatRecord("1", d.vat, 3, "2026", d.name, d.street, d.zip, d.city, d.country,
                d.email, d.phone);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const ksb::rtl::Exception &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(w.MySL->size(), 3) << "nothing added after the root start tag";
    }
    // A plain return instead of a skip, as the writer's own checks have all been made by now.
    if (!haveSchemas())
        return;
    // The schema itself takes a number with a wrong check: only the writer stops it.
    QByteArray bytes = grids({ { "71", "0.00" } });
    // The wrong number is put into the finished bytes, because the writer would refuse it as
    // input.
    bytes.replace("0202239951", "0202239952");
    EXPECT_EQ(verdict(bytes, kReturnXsd), QString());
    // This copy of the common types refuses the newer top-level domains.
    Declarant brussels;
    brussels.email = QStringLiteral("info@demo.brussels");
    EXPECT_NE(verdict(grids({ { "71", "0.00" } }, 3, brussels), kReturnXsd), QString());
}

TEST(VatReturnWriter, GridsAndPeriods)
{
    // The grids come out in the order of the calls, not sorted: 00, 91, 71. " 71" and XX are
    // dropped, so the only amount for 71 is the 0.00 given last.
    const QByteArray bytes = grids({ { "00", "1.00" }, { " 71", "2.00" }, { "XX", "3.00" },
        { "91", "0.00" }, { "71", "0.00" } }, 12);
    EXPECT_TRUE(bytes.contains("<ns2:Amount GridNumber=\"00\">1.00</ns2:Amount>\r\n"
                               "<ns2:Amount GridNumber=\"91\">0.00</ns2:Amount>\r\n"
                               "<ns2:Amount GridNumber=\"71\">0.00</ns2:Amount>\r\n</ns2:Data>"));
    EXPECT_EQ(bytes.count("<ns2:Amount "), 3);

    struct Period {
        int kw;
        const char *lines;
        bool valid;
    };
    // 1 to 12 give a month and 31 to 34 a quarter, 34 being the fourth. Other values leave just
    // the year, which the writer lets through and the schema refuses.
    const Period periods[] = {
        { 3, "<ns2:Period>\r\n<ns2:Month>3</ns2:Month>\r\n<ns2:Year>2026</ns2:Year>", true },
        { 12, "<ns2:Period>\r\n<ns2:Month>12</ns2:Month>\r\n<ns2:Year>2026</ns2:Year>", true },
        { 34, "<ns2:Period>\r\n<ns2:Quarter>4</ns2:Quarter>\r\n<ns2:Year>2026</ns2:Year>", true },
        { 0, "<ns2:Period>\r\n<ns2:Year>2026</ns2:Year>", false },
        { 13, "<ns2:Period>\r\n<ns2:Year>2026</ns2:Year>", false },
    };
    for (const Period &p : periods) {
        SCOPED_TRACE(p.kw);
        const QByteArray doc = grids({ { "71", "0.00" } }, p.kw);
        EXPECT_TRUE(doc.contains(p.lines));
        if (haveSchemas()) {
            EXPECT_EQ(verdict(doc, kReturnXsd).isEmpty(), p.valid);
        }
    }
}

// The smallest return: only grid 71 at 0.00, no comment for blanks only.
TEST(VatReturnWriter, EmptyReturnAndSaving)
{
    // The writer is driven by hand here, which shows the full order of calls: root, VAT record,
    // data record with its grids, both closed again, and TheEnd before the bytes are taken.
    TIV2207Object w;
    const Declarant d;
    w.Start(1);
    // Number and year are passed with blanks around them; the golden file settles how they are
    // written.
    w.StartVatRecord(" 1 ", d.vat, 31, " 2026 ", d.name, d.street, d.zip, d.city, d.country,
        d.email, d.phone);
    w.StartDataRecord();
    w.AddDataElement("71", "0.00");
    w.EndDataRecord();
    w.EndVatRecord(true, true, false, "   ");
    w.TheEnd();
    expectGolden("vat-return-empty.xml", w.Bytes());

    QTemporaryDir dir;
    const QString path = dir.filePath("aangifte.xml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is made large so that a tail left behind by a shorter document would show up in
    // the comparison.
    old.write(QByteArray(5000, 'x'));
    old.close();
    w.SaveToFile(path);
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), w.Bytes()) << "an existing file is replaced whole";
    // A missing folder is not created; saving reports it with an exception.
    EXPECT_THROW(w.SaveToFile(dir.filePath("missing/aangifte.xml")), ksb::rtl::Exception);
    if (haveSchemas()) {
        EXPECT_EQ(verdict(w.Bytes(), kReturnXsd), QString());
    }
}
