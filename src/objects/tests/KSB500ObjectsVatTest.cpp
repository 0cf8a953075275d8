/*
 * Checks VAT documents, the VAT settlement, the VAT return and CODA transaction codes against
 * literal expected values. Most tests hold their cases in a local array and loop over it under
 * SCOPED_TRACE, so a failure names its row and the remaining rows still run. The tests that read
 * from a dataset build it with makeTable, which hands it over positioned on the first row. For the
 * VAT return, grids enter one at a time through Add or all together through Inlezen, which also
 * derives the totals; ControleV1 then judges whatever grids are stored. No state is shared between
 * tests.
 */
#include "KSB500Objects.h"
#include "KSB500ObjectsTestTable.h"

#include <gtest/gtest.h>

using ksb::datasnap::makeRecord;
using ksb::memtable::FieldType;
using ksb::objects::test::makeTable;

namespace {

// ---- status sentences of the VAT documents -------------------------------------------------

TEST(TBTWDocTest, StatusSentences)
{
    struct Row {
        const char *name;
        TBTWDoc doc;
        QString oms;
        QString basic;
    };
    // Fixes the fourth argument at 1 and leaves the last text empty, so that a row shows only what
    // shapes its sentence: kind, year, period, status, provisional flag and mandatary.
    auto doc = [](int soort, int jaar, int kw, int status, bool voorlopig, const char *mandataris) {
        return TBTWDoc(soort, jaar, kw, 1, status, voorlopig, QString::fromUtf8(mandataris), QString());
    };
    TBTWDoc nihil = doc(2, 2024, 3, 1, true, "");
    nihil.IsNihil = true;
    // Same status 3 as the "sent" rows. The file name in Bestand alone turns "verzonden naar" into
    // "geëxporteerd naar XML".
    TBTWDoc exported = doc(2, 2024, 34, 3, false, "");
    exported.Bestand = "aangifte.xml";
    // Differs from the "no IC listing expected" row only in ICReq, so that flag alone decides
    // between the two sentences.
    TBTWDoc icExpected = doc(1, 2024, 31, -1, false, "");
    icExpected.ICReq = true;

    // Periods 1 to 12 are months and 31 to 34 quarters: 3 gives Maart, 34 gives 4e Kwartaal. A
    // period such as 20 has no name and drops out of the sentence. Kind 0 names the year even when
    // the period is 12. Texts are compared exactly, so the double and trailing spaces in them
    // count.
    const Row rows[] = {
        {"provisional nil return", nihil, "De (Voorlopige) (NIHIL) BTW-Aangifte voor Maart is gecontroleerd ",
         "Voorlopige (NIHIL)BTW-Aangifte  van Maart 2024"},
        {"no IC listing expected", doc(1, 2024, 31, -1, false, ""), "Er wordt geen IC listing verwacht",
         "IC-Listing  van 1e Kwartaal 2024"},
        {"IC listing expected", icExpected, "Er moet nog een IC listing opgemaakt worden",
         "IC-Listing  van 1e Kwartaal 2024"},
        {"sent to the bookkeeper", doc(2, 2024, 12, 3, false, ""),
         "De BTW-Aangifte voor December is verzonden naar je boekhouder", "BTW-Aangifte  van December 2024"},
        {"sent by a mandatary", doc(2, 2024, 5, 3, false, "Kantoor X"),
         "De BTW-Aangifte voor Mei is verzonden naar Kantoor X", "BTW-Aangifte  van Mei 2024"},
        {"exported", exported, "De BTW-Aangifte voor 4e Kwartaal is geëxporteerd naar XML",
         "BTW-Aangifte  van 4e Kwartaal 2024"},
        {"client listing of the year", doc(0, 2023, 0, 2, false, ""),
         "De BTW-Listing voor 2023 is geëxporteerd naar XML bestand ", "BTW-Listing  van 2023"},
        {"client listing with month 12", doc(0, 2023, 12, 0, false, ""), "De BTW-Listing voor 2023 is opgemaakt ",
         "BTW-Listing  van 2023"},
        {"settlement to be made", doc(3, 2024, 0, -1, false, ""),
         "De BTW-Afrekening voor 2024 moet nog worden opgemaakt ", "BTW-Afrekening  van 20242024"},
        {"unknown period", doc(2, 2024, 20, 0, false, ""), "De BTW-Aangifte voor is opgemaakt ",
         "BTW-Aangifte  van 2024"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.doc.GetOms(), row.oms);
        EXPECT_EQ(row.doc.Oms(), row.oms);
        EXPECT_EQ(row.doc.GetBasicOms(), row.basic);
    }
}

TEST(TBTWDocTest, ReadFromCDSTakesTheColumnsOfItsKind)
{
    // Column "nihil" feeds BTWLNihil, while IsNihil has a column of its own. The flag " J " and
    // the user " jan " carry spaces to show that both are trimmed before use.
    auto t = makeTable({{"jaar", FieldType::Integer}, {"kw", FieldType::Integer}, {"volgnr", FieldType::Integer},
                        {"payment", FieldType::String}, {"restit", FieldType::String}, {"nihil", FieldType::String},
                        {"status", FieldType::Integer}, {"BGEBRUIKER", FieldType::String},
                        {"bbestand", FieldType::String}, {"voorlopig", FieldType::String},
                        {"comment", FieldType::String}, {"opm", FieldType::String}},
                       {{2024, 3, 5, "J", "N", " J ", 1, " jan ", "", "J", "c", "o"}});
    TBTWDoc doc(2, 0, 0, 0, -1, false, QString(), QString());
    // Set beforehand so that the later false proves the read resets the flag and doesn't just
    // leave a default.
    doc.IsNihil = true;
    ASSERT_TRUE(doc.ReadFromCDS(*t));
    EXPECT_FALSE(doc.IsNihil); // no "isnihil" column
    EXPECT_EQ(doc.KW, 3);
    EXPECT_EQ(doc.Volgnr, 5);
    EXPECT_TRUE(doc.Payment);
    EXPECT_FALSE(doc.Restit);
    EXPECT_TRUE(doc.BTWLNihil);
    EXPECT_EQ(doc.GeBruiker, "jan");
    EXPECT_TRUE(doc.Voorlopig);

    // The same row read as kind 0. The refusal comes back as false, not as an exception, and
    // nothing is copied: Jaar stays 0 although the row holds 2024, and Opm keeps its old text
    // although the row holds "o".
    TBTWDoc listing(0, 0, 0, 0, -1, false, QString(), QString());
    listing.Opm = "vorige";
    EXPECT_FALSE(listing.ReadFromCDS(*t)); // a client listing needs "kl"
    EXPECT_EQ(listing.Jaar, 0);
    EXPECT_EQ(listing.Opm, "vorige");
}

TEST(TBTWAfrekeningTest, DerivedTotals)
{
    // TOTL is A71 + B1 = 100 + 20 = 120 and TOTR is A72 + C1 + E2 = 50 + 10 + 5 = 65; F1 is in
    // neither. KLTOT equals the smaller total. PrintF1 gives the difference, 120 - 65 = 55, until
    // Status is 1, when it returns the stored F1 of 7.
    TBTWAfrekening a;
    a.A71 = 100;
    a.B1 = 20;
    a.A72 = 50;
    a.C1 = 10;
    a.E2 = 5;
    a.F1 = 7;
    EXPECT_EQ(a.TOTL(), 120);
    EXPECT_EQ(a.TOTR(), 65);
    EXPECT_EQ(a.KLTOT(), 65);
    EXPECT_EQ(a.PrintF1(), 55);
    EXPECT_EQ(a.PrintF2(), 0);
    a.Status = 1;
    EXPECT_EQ(a.PrintF1(), 7);
}

// ---- the VAT return and its checks -------------------------------------------------------

TEST(TBTWaangifteTest, AddAndGet)
{
    TBTWaangifte a;
    // A zero amount isn't stored for "72" but is for "71" and "91". For "54" a zero even removes
    // the 5 added just before, so presence in Roosters and a non-zero amount are different things.
    a.Add("72", 0);
    a.Add("71", 0);
    a.Add("91", 0);
    a.Add("54", 5);
    a.Add("54", 0);
    EXPECT_EQ(a.Roosters.count("72"), 0u);
    EXPECT_EQ(a.Roosters.count("71"), 1u);
    EXPECT_EQ(a.Roosters.count("91"), 1u);
    EXPECT_EQ(a.Roosters.count("54"), 0u);

    // Add keeps the code as given, while Get trims the code it is asked for. The 5 therefore sits
    // under " 91", and Get("91") still finds the zero stored earlier.
    a.Add(" 91", 5);
    EXPECT_EQ(a.Roosters.count(" 91"), 1u);
    EXPECT_EQ(a.Get("91"), 0);
    EXPECT_EQ(a.Get("  71 "), 0);
    a.Add("01", 12.5);
    EXPECT_EQ(a.Get(" 01 "), 12.5);

    // An amount in grid 72 alone still counts as a nil return; one in grid 01 ends that.
    TBTWaangifte nihil;
    nihil.Add("72", 3);
    EXPECT_TRUE(nihil.GetIsNihil());
    nihil.Add("01", 3);
    EXPECT_FALSE(nihil.GetIsNihil());
}

TEST(TBTWaangifteTest, InlezenDerivesTotalsAndSwitchesTheFilterOff)
{
    auto t = makeTable({{"Rooster", FieldType::String}, {"bbasis", FieldType::Float}},
                       {{" 54 ", 210.0}, {"59", 50.0}, {"01", 0.0}});
    // The filter hides grid 59. If Inlezen left it on, YY would be 0 and grid 71 would be 210
    // instead of 210 - 50 = 160. Inlezen doesn't restore the filter, so a caller that needs it
    // must switch it on again.
    t->SetFilter([](const ksb::memtable::TFDMemTable &tbl) {
        return tbl.FieldByName("Rooster").AsString() != QLatin1String("59");
    });
    t->SetFiltered(true);
    TBTWaangifte a;
    // A leftover grid, to show that Inlezen empties the return before filling it.
    a.Add("99", 1);
    a.Inlezen(*t, "bbasis");
    EXPECT_FALSE(t->Filtered());
    EXPECT_EQ(a.Get("99"), 0);
    EXPECT_EQ(a.Get("XX"), 210);
    EXPECT_EQ(a.Get("YY"), 50);
    EXPECT_EQ(a.Get("71"), 160);
    EXPECT_EQ(a.Get("XX-YY"), 160);
    EXPECT_EQ(a.Roosters.count("72"), 0u);

    // With 50 on both sides the balance is zero and neither 71 nor 72 is stored, unlike Add("71",
    // 0), which keeps the entry. The 160 from the previous read must be gone too.
    auto even = makeTable({{"Rooster", FieldType::String}, {"bbasis", FieldType::Float}},
                          {{"54", 50.0}, {"59", 50.0}});
    a.Inlezen(*even, "bbasis");
    EXPECT_EQ(a.Roosters.count("71"), 0u);
    EXPECT_EQ(a.Roosters.count("72"), 0u);

    EXPECT_THROW(a.Inlezen(*even, "onbekend"), std::exception);
}

// One set of grids with the arguments for ControleV1 and the codes it must report. QStringList
// equality also compares order, so the codes stand in the order in which the checks add them.
struct CheckCase {
    const char *name;
    std::vector<std::pair<const char *, double>> grids;
    bool volledig;
    double verschil;
    QStringList errors;
    QStringList warnings;
};

TEST(TBTWaangifteTest, ControleV1)
{
    // Grid 01 is checked at 6%: 1000 expects 60 in grid 54, so with tolerance 0.5 an amount of 61
    // is an error, 59 a warning and 60.30 passes. Grid 91 is refused from exactly a quarter: 250
    // of 1000 fails, 249.99 doesn't. With tolerance -1 and nothing expected, 0 > -1 and 0 < 1 both
    // hold, hence "O" twice. "T" allows 21 + 1 = 22, so 21.5 passes and 22.5 fails.
    const CheckCase cases[] = {
        {"empty full return", {}, true, 0.5, {"0"}, {}},
        {"empty partial return", {}, false, 0.5, {}, {}},
        {"grid 54 too high", {{"01", 1000}, {"54", 61}, {"XX", 61}, {"71", 61}}, false, 0.5, {"O"}, {}},
        {"grid 54 too low", {{"01", 1000}, {"54", 59}, {"XX", 59}, {"71", 59}}, false, 0.5, {}, {"O"}},
        {"grid 54 within tolerance", {{"01", 1000}, {"54", 60.30}, {"XX", 60.30}, {"71", 60.30}}, false, 0.5, {}, {}},
        {"grid 91 at a quarter", {{"00", 1000}, {"91", 250}}, false, 0.5, {"Y"}, {}},
        {"grid 91 below a quarter", {{"00", 1000}, {"91", 249.99}}, false, 0.5, {}, {}},
        {"negative 48 alone", {{"48", -5}}, true, 0.5, {}, {}},
        {"positive 48 expects a listing", {{"48", 5}}, true, 0.5, {}, {"Za"}},
        {"negative grid reported once", {{"45", -5}, {"47", -5}}, true, 0.5, {"13"}, {}},
        {"both balances", {{"71", 5}, {"72", 5}}, false, 0.5, {"2"}, {}},
        // a negative tolerance puts "O" in both lists; "T" takes its absolute value
        {"T with a negative tolerance", {{"85", 100}, {"63", 21.5}, {"XX", 21.5}, {"71", 21.5}}, false, -1,
         {"O", "P"}, {"O"}},
        {"T beyond the tolerance", {{"85", 100}, {"63", 22.5}, {"XX", 22.5}, {"71", 22.5}}, false, -1,
         {"O", "P", "T"}, {"O"}},
        {"sales without VAT", {{"02", 100}}, false, 0.5, {"A"}, {"O"}},
        {"VAT without sales", {{"54", 6}, {"XX", 6}, {"71", 6}}, false, 0.5, {"B", "O"}, {}},
        {"co-contractor without VAT", {{"86", 100}}, false, 0.5, {"C"}, {}},
        {"deductible too high", {{"81", 100}, {"59", 51}, {"YY", 51}, {"72", 51}}, false, 0.5, {"S"}, {}},
        {"derived totals wrong", {{"54", 10}, {"XX", 12}, {"71", 12}}, false, 0.5, {"3c", "B", "O"}, {}},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        TBTWaangifte a;
        // Add derives nothing, so rows with VAT amounts supply XX, YY, 71 or 72 themselves. Where
        // they don't agree, as with 54 = 10 and XX = 12, the check reports "3c".
        for (const auto &[code, amount] : c.grids)
            a.Add(QString::fromLatin1(code), amount);
        a.ControleV1(c.volledig, c.verschil, 2);
        EXPECT_EQ(a.Errors, c.errors);
        EXPECT_EQ(a.Warnings, c.warnings);
        EXPECT_EQ(a.xErr, c.errors.size());
        EXPECT_EQ(a.xWarn, c.warnings.size());
        EXPECT_EQ(a.xCrErr, 0);
    }
}

TEST(TBTWaangifteTest, RatesFromPercentages)
{
    TBTWaangifte a;
    // The rates have defaults, which the ControleV1 cases rely on. StelInBtwT takes percentages
    // and stores fractions, 6 becoming 0.06, hence the comparison with rounding tolerance
    // afterwards.
    EXPECT_EQ(a.Btwt4, 0.21);
    a.StelInBtwT(0, 6, 12, 21);
    EXPECT_DOUBLE_EQ(a.Btwt2, 0.06);
    EXPECT_DOUBLE_EQ(a.Btwt4, 0.21);
}

// ---- CODA transaction codes ----------------------------------------------------------------

TEST(TCodaVerrichtingTest, Descriptions)
{
    struct Row {
        const char *code;
        const char *type;
        const char *family;
        const char *transaction;
        const char *category;
    };
    // A code splits into type (1 digit), family (2), transaction (2) and category (3): "00437001"
    // is 0, 04, 37, 001. An unknown part only leaves its own description empty and the code is
    // still accepted, as with type 4 and category 052. Seven digits also pass, with a shorter
    // category.
    const Row rows[] = {
        {"10150000", "Getotaliseerd bedrag door de Cliënt", "Binnenlandse overschrijvingen/SEPA", "Overschrijving",
         "Nettobedrag"},
        {"00437001", "Enkelvoudig bedrag", "Kaarten", "Kosten", "Ontvangen rente"},
        {"00301000", "Enkelvoudig bedrag", "Cheques", "", "Nettobedrag"},
        {"40101052", "", "Binnenlandse overschrijvingen/SEPA", "Enkelvoudige overschrijving", ""},
        {"90558100", "Detailbedrag", "Domiciliëringen", "Terugboeking", "Brutobedrag"},
        {"0010100", "Enkelvoudig bedrag", "Binnenlandse overschrijvingen/SEPA", "Enkelvoudige overschrijving",
         "Nettobedrag"},
    };
    TCodaVerrichting v;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_TRUE(v.AnalyseerVerrichting(QString::fromLatin1(row.code)));
        EXPECT_EQ(v.VtypeOms, QString::fromUtf8(row.type));
        EXPECT_EQ(v.FamilieOms, QString::fromUtf8(row.family));
        EXPECT_EQ(v.VerrichtingOms, QString::fromUtf8(row.transaction));
        EXPECT_EQ(v.RubriekOms, QString::fromUtf8(row.category));
    }
    // Looks at the last row, whose category is just "00"; the 100 of the row before it must not
    // linger.
    EXPECT_EQ(v.Rubriek, 0);
}

TEST(TCodaVerrichtingTest, MalformedCodeClearsTheDescriptions)
{
    TCodaVerrichting v;
    ASSERT_TRUE(v.AnalyseerVerrichting("10150000"));
    // "1015000X" is wrong only in its last character, yet the parts before it must be cleared as
    // well.
    for (const char *code : {"ABCDEFGH", "1015000X", "101", ""}) {
        SCOPED_TRACE(code);
        // Fills all descriptions again on each pass; without it the later codes would find them
        // already empty and prove nothing.
        ASSERT_TRUE(v.AnalyseerVerrichting("10150000"));
        EXPECT_FALSE(v.AnalyseerVerrichting(QString::fromLatin1(code)));
        EXPECT_TRUE(v.VtypeOms.isEmpty());
        EXPECT_TRUE(v.FamilieOms.isEmpty());
        EXPECT_TRUE(v.VerrichtingOms.isEmpty());
        EXPECT_TRUE(v.RubriekOms.isEmpty());
        EXPECT_EQ(v.Familie, 0);
    }
}

} // namespace
