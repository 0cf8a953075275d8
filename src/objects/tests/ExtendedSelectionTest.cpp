/*
 * Tests that selection rows and a free condition become one parenthesised SQL condition, and that
 * the parser takes back only that small grammar. BuildSelectionCondition writes the text,
 * ParseSelectionCondition splits it into a flat list of terms, and SelectionText writes those
 * terms out again. The builder cases with a text run through all three, so builder and parser have
 * to agree on columns, quoting and spacing.
 */
#include "ExtendedSelection.h"

#include <gtest/gtest.h>

using namespace ksb::objects;

namespace {

TEST(ExtendedSelectionTest, BuildsTheConditionOfTheRows)
{
    // A row is field index, operator index, value and connective, by position: {5, 0, "9%", 0} is
    // DOSADR.pc, LIKE, the value and AND. The connective stands before its own row, so that of the
    // first row taking part is dropped: {24, 6, "B", 1} followed by {23, 3, "A", 0} is joined with
    // AND.
    const struct {
        const char *name;
        std::vector<SelectionRow> rows;
        QString free;
        int freeConnective;
        QString expected;
    } cases[] = {
        {"rows joined, quote doubled, pattern as typed",
         {{0, 1, "a'b", 0}, {5, 0, "9%", 0}}, {}, 0, "(DOSADR.naam1='a''b' AND DOSADR.pc LIKE '9%')"},
        {"row 2 alone has no connective", {{0, 0, "", 0}, {6, 1, "Gent", 1}}, {}, 0, "(DOSADR.gem='Gent')"},
        {"free condition alone", {{0, 0, "", 0}}, "DOSADR.pc='9000'", 1, "(DOSADR.pc='9000')"},
        {"free condition after rows with OR", {{20, 2, "x", 0}}, "DOSADR.pc='9000'", 1,
         "(DOSCONTACTS.emailadres<>'x' OR DOSADR.pc='9000')"},
        {"bevat adds no wildcard", {{6, 0, "Gent", 0}}, {}, 0, "(DOSADR.gem LIKE 'Gent')"},
        {"rows without field or value are skipped",
         {{-1, 1, "x", 0}, {3, 1, "", 0}, {24, 6, "B", 1}, {23, 3, "A", 0}}, {}, 0,
         "(DOSADRCOMLV.verteg>='B' AND DOSADRCOMKL.verteg<'A')"},
        {"nothing takes part", {{0, 0, "", 0}, {-1, -1, "", 0}}, {}, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = BuildSelectionCondition(c.rows, c.free, c.freeConnective);
        // Nothing to select gives an empty text, not an empty optional, so this also holds for the
        // last case. The parser refuses an empty text, which is why the way back is tried only for
        // the others.
        ASSERT_TRUE(built.has_value());
        EXPECT_EQ(*built, c.expected);
        if (!c.expected.isEmpty()) {
            const ParsedSelection parsed = ParseSelectionCondition(*built);
            EXPECT_TRUE(parsed.ok()) << parsed.error.toStdString();
            EXPECT_EQ(SelectionText(parsed.terms), c.expected);
        }
    }
    // A row with field and value but no operator has nothing to write.
    EXPECT_FALSE(BuildSelectionCondition({{0, 0, "a", 0}, {5, -1, "9%", 0}}, {}, 0).has_value());
}

TEST(ExtendedSelectionTest, ParsesNestedConditionsInAnyCase)
{
    const ParsedSelection p =
        ParseSelectionCondition("( dosadr.GEM like 'G%' or (DOSADR.pc = '9000' AND DOSCONTACTS.mailing<>'J') )");
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_EQ(SelectionText(p.terms),
              "(DOSADR.gem LIKE 'G%' OR (DOSADR.pc='9000' AND DOSCONTACTS.mailing<>'J'))");
    // Parentheses and connectives are terms too: two opening, two closing, three comparisons, one
    // OR and one AND make 9.
    ASSERT_EQ(p.terms.size(), 9u);
    EXPECT_EQ(p.terms[1], (SelectionTerm{SelectionTerm::Comparison, 6, 0, "G%"}));
    EXPECT_EQ(p.terms[2].kind, SelectionTerm::Or);
}

TEST(ExtendedSelectionTest, RefusesAnythingOutsideTheGrammar)
{
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"a literal closed early", "(DOSADR.naam1='x') OR ('1'='1')"},
        {"the free row of an injection", "(x') OR ('1'='1)"},
        {"a column outside the list", "(DOSADR.klnr='1')"},
        {"another table", "(users.password='x')"},
        {"an unquoted value", "(DOSADR.pc=9000)"},
        {"a column as value", "(DOSADR.pc=DOSADR.gem)"},
        {"a second statement", "(DOSADR.pc='9'); DELETE FROM DOSADR"},
        {"a comment", "(DOSADR.pc='9') --"},
        {"an unterminated literal", "(DOSADR.pc='9)"},
        {"no outer parentheses", "DOSADR.pc='9'"},
        {"an unbalanced group", "((DOSADR.pc='9')"},
        {"a dangling connective", "(DOSADR.pc='9' AND)"},
        {"a function", "(lower(DOSADR.pc)='9')"},
        {"NOT is not offered", "(NOT DOSADR.pc='9')"},
        {"empty", ""},
        {"too deep", QString(40, u'(') + "DOSADR.pc='9'" + QString(40, u')')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedSelection p = ParseSelectionCondition(c.text);
        EXPECT_FALSE(p.ok());
        EXPECT_TRUE(p.terms.empty());
    }
    // Positions count from 1, so a column right after the opening parenthesis is at 2.
    EXPECT_EQ(ParseSelectionCondition("(DOSADR.klnr='1')").error,
              QStringLiteral("Onbekend veld \"DOSADR.klnr\" op positie 2."));
    // The grammar is respected here; the value alone fills the maximum, so the text around it
    // exceeds the limit.
    EXPECT_FALSE(ParseSelectionCondition("(DOSADR.pc='" + QString(kMaxSelectionLength, u'9') + "')").ok());
}

} // namespace
