// The review package's adjusting-entries export read as bytes: columns, the end of the
// data, entries and the document comment.
#include "CasewareImport.h"

#include "ClientVar.h"
#include "QVBasisDM.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace ksb::documents;

namespace {

// Two header lines come before the data, so the first data line is number 3 in the results and in
// the error texts. The second header holds nothing but tabs and still does not end the data.
const QByteArray kHeaders = "Entry\tRef\tAccount\tDescription\tX\tComment\tDate\tAmount\tType\t\r\n"
                            "\t\t\t\t\t\t\t\t\t\r\n";

// Builds one data line with the second and fifth columns empty. The default tail closes the type
// column with a tab; a tail without that tab leaves the type unread.
QByteArray line(const char *doc, const char *brs, const char *amount, const char *date = "03/15/2026",
                const char *tail = "AJE\t")
{
    return QByteArray(doc) + "\t\t" + brs + "\tOmschrijving\t\tCommentaar " + doc + "\t" + date + "\t" + amount + "\t"
           + tail + "\r\n";
}

QList<CasewareLine> read(const QByteArray &body)
{
    return readCasewareLines(kHeaders + body);
}

} // namespace

TEST(CasewareImport, ReadsTheColumnsOfALine)
{
    const auto lines = read(line("1234", "604000", "100,50") + line("1234", "440000", "-100,50", "12/01/2026", "AJE"));
    ASSERT_EQ(lines.size(), 2);
    const CasewareLine &l = lines[0];
    EXPECT_EQ(l.lineNo, 3);
    EXPECT_EQ(l.doc, QStringLiteral("1234"));
    EXPECT_EQ(l.brs, QStringLiteral("604000"));
    EXPECT_EQ(l.brsOms, QStringLiteral("Omschrijving"));
    EXPECT_EQ(l.comm, QStringLiteral("Commentaar 1234"));
    EXPECT_EQ(l.bdatum, ksb::rtl::dateToDateTime(QDate(2026, 3, 15))) << "month first";
    EXPECT_DOUBLE_EQ(l.bedrag, 100.5) << "the comma is the decimal point";
    EXPECT_EQ(l.adjType, QStringLiteral("AJE")) << "column 9 closed by a tab";
    EXPECT_DOUBLE_EQ(lines[1].bedrag, -100.5);
    // 12/01 is a valid date in either order, so only this line would show a day and month silently
    // swapped.
    EXPECT_EQ(lines[1].bdatum, ksb::rtl::dateToDateTime(QDate(2026, 12, 1)));
    EXPECT_EQ(lines[1].adjType, QString()) << "what follows the last tab is ignored";
}

TEST(CasewareImport, WhereTheDataEndsAndEntriesSplit)
{
    // An entry is a run of consecutive lines with the same number, not all lines with that number:
    // 1, 2, 1 gives three entries. Lines after a blank one are not read, even when they are well
    // formed.
    struct Case {
        const char *name;
        QByteArray body;
        int lines;
        QStringList entries; // entry numbers in order
    } cases[] = {
        {"only the headers", {}, 0, {}},
        {"a blank line ends the data",
         line("1", "604000", "10") + line("1", "440000", "-10") + "   \r\n" + line("2", "604000", "5"), 2, {"1"}},
        {"an empty line ends the data", line("1", "604000", "10") + "\r\n" + line("2", "604000", "5"), 1, {"1"}},
        {"no line break at the end", line("1", "604000", "10").chopped(2), 1, {"1"}},
        {"one number in two runs is two entries",
         line("1", "604000", "10") + line("2", "604000", "5") + line("1", "440000", "-10"), 3, {"1", "2", "1"}},
        {"missing columns read as empty", "7\t\t604000\r\n", 1, {"7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = read(c.body);
        EXPECT_EQ(lines.size(), c.lines);
        QStringList numbers;
        for (const CasewareEntry &e : casewareEntries(lines))
            numbers << e.doc;
        EXPECT_EQ(numbers, c.entries);
    }
    const auto entries = casewareEntries(read(line("1", "604000", "10,004") + line("1", "440000", "-10")));
    ASSERT_EQ(entries.size(), 1);
    // 10.004 - 10 stays 0.004: the sum is not rounded to cents. The tolerance only absorbs the
    // binary error of the subtraction.
    EXPECT_NEAR(entries[0].sum, 0.004, 1e-9);
    EXPECT_EQ(entries[0].lines.size(), 2);
    const auto bare = read("7\t\t604000\r\n");
    // A line that stops before the date and amount columns reads both as 0, unlike an amount
    // column that is present but empty, which the next test expects to be refused.
    EXPECT_EQ(bare[0].bedrag, 0);
    EXPECT_EQ(bare[0].bdatum, 0);
}

TEST(CasewareImport, AnUnreadableDateOrAmountStopsTheReading)
{
    struct Case {
        const char *name;
        QByteArray body;
        const char *reason;
    } cases[] = {
        {"thousands separator", line("1", "604000", "1.234,56"), "Ongeldig bedrag op lijn 3 : '1.234,56'"},
        {"empty amount", line("1", "604000", ""), "Ongeldig bedrag op lijn 3"},
        {"no date", line("1", "604000", "10") + line("1", "440000", "-10", "13/40/2026"), "Ongeldige datum op lijn 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read(c.body);
            // Reached only when nothing was thrown; without it a file that reads without an error
            // would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const CasewareError &e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.reason))) << e.message().toStdString();
        }
    }
}

TEST(CasewareImport, TextIsWindows1252)
{
    // Byte 80 is what tells Windows-1252 from Latin-1: it is the euro sign in the first and a
    // control character in the second, while E9 is é in both.
    const auto lines = read("1\t\t604000\tCaf\xe9\t\t\x80 kosten\t03/15/2026\t1\t\r\n");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].brsOms, QStringLiteral("Café"));
    EXPECT_EQ(lines[0].comm, QStringLiteral("€ kosten"));
}

TEST(CasewareImport, DocumentComment)
{
    // The grouping in "1.234" depends on these format settings, so they are set before the first
    // comment is built.
    TQVBasisDM::SetFormatSettings();
    struct Case {
        const char *doc, *adj, *comm, *expected;
    } cases[] = {
        {"1234", "", "Huur", "1.234 : Huur"},
        {"1234567", "AJE", "Afschrijving", "AJE1.234.567 : Afschrijving"},
        {"12", "", "", "12 : "},
        {"A-12", "RJE", "Correctie", "RJEA-12 : Correctie"},
    };
    // A numeric document number is grouped by thousands, while "A-12" stays as it is. The
    // adjustment type goes directly in front without a space, and an empty comment still leaves
    // the separator.
    for (const Case &c : cases) {
        CasewareEntry e;
        e.doc = QLatin1String(c.doc);
        e.adjType = QLatin1String(c.adj);
        e.comm = QLatin1String(c.comm);
        EXPECT_EQ(casewareDocComment(e), QString::fromUtf8(c.expected)) << c.doc;
    }
}
