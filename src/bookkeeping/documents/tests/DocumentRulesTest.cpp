// The journals browser's value rules: the sort choice of a journal, the comment column of
// a row, and which commands a state of tree, list, rights and fiscal year offers.
#include "DocumentRules.h"

#include "DateTime.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace ksb::documents;

// The third argument is held at 3 throughout, so the rows differ only in level, kind and parameter
// lines. Level 0 gives 0 whatever the lines say, and kind F ignores its SORTED line and gives 3.
TEST(DocumentRules, SortChoiceOfATreeSelection)
{
    struct Case {
        const char *name;
        int level;
        const char *kind;
        QStringList params;
        // Two kinds of bad value part ways here: a number out of range (9 or -1) falls back to 2,
        // the result for no line at all, while text that is no number gives 0.
        int expected;
    } cases[] = {
        {"root or kind item", 0, "A", {QStringLiteral("SORTED=5")}, 0},
        {"financial journal takes its default", 1, "F", {QStringLiteral("SORTED=5")}, 3},
        {"no sort line", 1, "A", {QStringLiteral("OTHER=1")}, 2},
        {"sort line, any case", 1, "V", {QStringLiteral("sorted= 4 ")}, 4},
        {"last line wins", 1, "A", {QStringLiteral("SORTED=1"), QStringLiteral("SORTED=6")}, 6},
        {"above 8", 1, "A", {QStringLiteral("SORTED=9")}, 2},
        {"negative", 1, "A", {QStringLiteral("SORTED=-1")}, 2},
        {"no number", 1, "A", {QStringLiteral("SORTED=abc")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace
        // above names the row that failed.
        EXPECT_EQ(SortChoiceForJournal(c.level, QLatin1String(c.kind), 3, c.params), c.expected);
    }
    // The parameter value is not the sort index itself: 0 to 3 map to 2, 3, 0 and 1, and a value
    // beyond them, such as 7, gives 0.
    EXPECT_EQ(DefaultSortedFromParam(0), 2);
    EXPECT_EQ(DefaultSortedFromParam(1), 3);
    EXPECT_EQ(DefaultSortedFromParam(2), 0);
    EXPECT_EQ(DefaultSortedFromParam(3), 1);
    EXPECT_EQ(DefaultSortedFromParam(7), 0);
}

// Three inputs cover the order of the lines: reference first, then the comment split at carriage
// returns, then the total when a foreign currency calls for it.
TEST(DocumentRules, CommentColumn)
{
    TCommentInput foreign;
    foreign.soortdoc = QStringLiteral("A");
    // The carriage return splits this into two lines. The first starts with "*KAS", so for a
    // purchase it is rewritten: "KAS:00000002" becomes "Kasstaat : KAS-00000002", the colon
    // turning into a dash.
    foreign.comm = QStringLiteral("*KAS KAS:00000002\rLevering");
    foreign.comm_d = QStringLiteral("Lijncommentaar");
    // The blanks around the reference must be gone in the result, which expects "INV-7781".
    foreign.ref = QStringLiteral(" INV-7781 ");
    foreign.munt = QStringLiteral("USD");
    foreign.totaal = 484;
    foreign.koers = 1.08;
    // A currency other than this default brings the total line: 484 is written with two decimals
    // as 484.00, and the rate 1.08 follows formatKoers and becomes 1.0800.
    foreign.defaultMunt = QStringLiteral("EUR");
    foreign.formatKoers = QStringLiteral("0.0000");
    EXPECT_EQ(CommentLines(foreign), (QStringList{QStringLiteral("INV-7781"), QStringLiteral("Kasstaat : KAS-00000002"),
                                                  QStringLiteral("Levering"),
                                                  QStringLiteral("Totaal : 484.00 USD, Koers 1.0800")}));
    foreign.overview = false; // search mode: the line's comment, still the total
    EXPECT_EQ(CommentLines(foreign), (QStringList{QStringLiteral("INV-7781"), QStringLiteral("Lijncommentaar"),
                                                  QStringLiteral("Totaal : 484.00 USD, Koers 1.0800")}));

    TCommentInput empty;
    empty.soortdoc = QStringLiteral("V");
    // With both currencies equal no total line is due, and the blank reference below trims to
    // nothing, so no part is left to show.
    empty.munt = empty.defaultMunt = QStringLiteral("EUR");
    empty.ref = QStringLiteral("   ");
    EXPECT_EQ(CommentLines(empty), QStringList{QString()}) << "one empty line keeps the row one line high";

    TCommentInput bank; // financial documents keep "*KAS" lines and show no total
    bank.soortdoc = QStringLiteral("F");
    // The two carriage returns in a row enclose an empty part, which is dropped: two lines are
    // expected, not three. The rate and amount stay out even though USD differs from EUR.
    bank.comm = QStringLiteral("*KAS X:1\r\rTweede");
    bank.munt = QStringLiteral("USD");
    bank.defaultMunt = QStringLiteral("EUR");
    EXPECT_EQ(CommentLines(bank), (QStringList{QStringLiteral("*KAS X:1"), QStringLiteral("Tweede")}));
}

namespace {

// The baseline of the command tests: an open table with a selected journal and a row of the same
// kind. Each test then changes what it is about, so a difference in the result can be traced to
// that change.
TCommandInput journalRow(int level, const char *kind, int status)
{
    TCommandInput in;
    in.level = level;
    in.kind = QLatin1String(kind);
    in.journalSelected = true;
    in.tableOpen = true;
    in.hasRow = true;
    in.rowKind = QLatin1String(kind);
    in.rowStatus = status;
    // The windows count as present here, so a case has to switch one off to see its buttons go.
    // canAddFD and canImportOther are not set and keep the struct's defaults.
    in.canOpenAV = in.canOpenFD = in.canViewScan = in.canOpenPeppol = in.canOpenImports = true;
    return in;
}

// Walks the names, not the state's own collection, so the result comes in the order of the names
// and can be compared as a list. Enabled commands outside the names are dropped and go unnoticed.
QStringList enabledOf(const TCommandStates &s, const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        if (s.enabled.contains(n))
            out << n;
    return out;
}

} // namespace

// Level 1 is the viewer, 2 the user and 4 the system administrator in the rows below; row status 0
// is new, 1 provisional and 2 booked.
TEST(DocumentRules, CommandStates)
{
    // List equality compares position by position, so each expected list must follow this order. A
    // name that is missing here could never turn up in a result.
    const QStringList watched = {
        QStringLiteral("BTNtoevoegen"),   QStringLiteral("BTNopenen"),      QStringLiteral("BTNboeken"),
        QStringLiteral("BTNboekenAll"),   QStringLiteral("BTNterugopenen"), QStringLiteral("BTNverwijderen"),
        QStringLiteral("BTNverwijderenAll"), QStringLiteral("BTNControleren"), QStringLiteral("BTNedith"),
        QStringLiteral("BTNcopydoc"),     QStringLiteral("BTNlockstatus"),  QStringLiteral("BTNimporteren"),
        QStringLiteral("BTNverplaatsen")};
    struct Case {
        const char *name;
        TCommandInput in;
        QStringList expected;
    };
    // Takes the input by value, changes that copy and returns it, which lets a row state its one
    // deviation inline.
    const auto with = [](TCommandInput in, const std::function<void(TCommandInput &)> &change) {
        change(in);
        return in;
    };
    // Read the rows against the first one. Booking the purchase trades BTNboeken and
    // BTNverwijderen for BTNterugopenen. A closed year leaves four commands, and level 4 keeps
    // BTNverwijderen as a fifth. Search mode and a missing journal both lose the commands on a
    // whole journal: BTNtoevoegen, BTNboekenAll, BTNverwijderenAll, BTNControleren and
    // BTNverplaatsen. A viewer may open a new or booked document but not a provisional one.
    const Case cases[] = {
        {"user, provisional purchase", journalRow(2, "A", 1),
         {"BTNtoevoegen", "BTNopenen", "BTNboeken", "BTNboekenAll", "BTNverwijderen", "BTNverwijderenAll",
          "BTNControleren", "BTNedith", "BTNcopydoc", "BTNlockstatus", "BTNimporteren", "BTNverplaatsen"}},
        {"user, booked purchase", journalRow(2, "A", 2),
         {"BTNtoevoegen", "BTNopenen", "BTNboekenAll", "BTNterugopenen", "BTNverwijderenAll", "BTNControleren",
          "BTNedith", "BTNcopydoc", "BTNlockstatus", "BTNimporteren", "BTNverplaatsen"}},
        {"viewer, new document", journalRow(1, "A", 0), {"BTNopenen"}},
        {"viewer, provisional document", journalRow(1, "A", 1), {}},
        {"viewer, booked document", journalRow(1, "V", 2), {"BTNopenen"}},
        {"user, closed year", with(journalRow(2, "A", 1), [](TCommandInput &i) { i.yearClosed = true; }),
         {"BTNopenen", "BTNControleren", "BTNlockstatus", "BTNverplaatsen"}},
        {"system administrator, closed year",
         with(journalRow(4, "A", 1), [](TCommandInput &i) { i.yearClosed = true; }),
         {"BTNopenen", "BTNverwijderen", "BTNControleren", "BTNlockstatus", "BTNverplaatsen"}},
        {"user, booked row in a closed year", with(journalRow(2, "V", 2), [](TCommandInput &i) { i.yearClosed = true; }),
         {"BTNopenen", "BTNControleren", "BTNlockstatus", "BTNverplaatsen"}},
        {"user, year that cannot be booked",
         with(journalRow(2, "V", 0), [](TCommandInput &i) { i.yearBookable = false; }),
         {"BTNopenen", "BTNControleren", "BTNlockstatus", "BTNverplaatsen"}},
        {"depreciation journal", with(journalRow(2, "D", 1), [](TCommandInput &i) { i.dtype = 2; i.canAddFD = true; }),
         {"BTNopenen", "BTNControleren", "BTNlockstatus", "BTNverplaatsen"}},
        {"financial journal without its add dialog", journalRow(3, "F", 1),
         {"BTNopenen", "BTNboeken", "BTNboekenAll", "BTNverwijderen", "BTNverwijderenAll", "BTNControleren",
          "BTNedith", "BTNlockstatus", "BTNimporteren"}},
        {"search mode", with(journalRow(2, "A", 1), [](TCommandInput &i) { i.overview = false; }),
         {"BTNopenen", "BTNboeken", "BTNverwijderen", "BTNedith", "BTNcopydoc", "BTNlockstatus", "BTNimporteren"}},
        {"kind item, no journal", with(journalRow(2, "V", 1), [](TCommandInput &i) { i.journalSelected = false; }),
         {"BTNopenen", "BTNboeken", "BTNverwijderen", "BTNedith", "BTNcopydoc", "BTNlockstatus", "BTNimporteren"}},
        {"entry window not there", with(journalRow(2, "A", 1), [](TCommandInput &i) { i.canOpenAV = false; }),
         {"BTNtoevoegen", "BTNboeken", "BTNboekenAll", "BTNverwijderen", "BTNverwijderenAll", "BTNControleren",
          "BTNedith", "BTNcopydoc", "BTNlockstatus", "BTNimporteren", "BTNverplaatsen"}},
        {"viewer, scan document without the file viewer",
         with(journalRow(1, "A", 0), [](TCommandInput &i) { i.rowIsScan = true; i.canViewScan = false; }), {}},
        {"empty list", with(journalRow(2, "A", 1), [](TCommandInput &i) { i.hasRow = false; }),
         {"BTNtoevoegen", "BTNverwijderenAll", "BTNimporteren"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enabledOf(CommandStates(c.in), watched), c.expected);
    }
}

// The button needs three conditions at once. Each variant starts from a copy of the working sales
// case and breaks just one, so a lost condition shows up in its own check.
TEST(DocumentRules, ImportFromOtherApplicationsNeedsAUserAnOpenYearAndTheWindow)
{
    auto sales = journalRow(2, "V", 1);
    sales.canImportOther = true;
    EXPECT_TRUE(CommandStates(sales).enabled.contains(QStringLiteral("BTNimportother")));
    const auto off = [](TCommandInput in) { return !CommandStates(in).enabled.contains(QStringLiteral("BTNimportother")); };
    auto viewer = sales;
    viewer.level = 1;
    EXPECT_TRUE(off(viewer));
    auto closed = sales;
    closed.yearClosed = true;
    EXPECT_TRUE(off(closed));
    auto without = sales;
    without.canImportOther = false;
    EXPECT_TRUE(off(without));
}

TEST(DocumentRules, TabsPanelsAndLockText)
{
    auto purchase = journalRow(2, "A", 1);
    // The text names what the button will do, not the present state: a locked row (1) offers
    // "Deblokkeren" and an unlocked one (0) "Blokkeren".
    purchase.rowLock = 1;
    auto s = CommandStates(purchase);
    EXPECT_EQ(s.lockText, QStringLiteral("Document Deblokkeren"));
    EXPECT_FALSE(s.hiddenTabs.contains(QStringLiteral("TABscan")));
    EXPECT_TRUE(s.hiddenTabs.contains(QStringLiteral("TABrapporten")));
    EXPECT_TRUE(s.enabled.contains(QStringLiteral("BTNdospeppol")));
    EXPECT_TRUE(s.enabled.contains(QStringLiteral("BTN2dospeppol")));
    purchase.canOpenPeppol = false; // without the PEPPOL window its buttons stay off
    // The states are a result computed from the input, so they must be asked for again after each
    // change to it; the old value does not follow.
    s = CommandStates(purchase);
    EXPECT_FALSE(s.enabled.contains(QStringLiteral("BTNdospeppol")));
    EXPECT_FALSE(s.enabled.contains(QStringLiteral("BTN2dospeppol")));
    purchase.canOpenPeppol = true;
    purchase.canOpenImports = false; // without the import files window its button stays off
    EXPECT_FALSE(CommandStates(purchase).enabled.contains(QStringLiteral("BTNimporteren")));
    purchase.canOpenImports = true;
    purchase.rowLock = 0;
    // This value alone brings the reports tab out of hiding; the same purchase had it hidden
    // above.
    purchase.btwDossierSoort = 1;
    s = CommandStates(purchase);
    EXPECT_EQ(s.lockText, QStringLiteral("Document Blokkeren"));
    EXPECT_FALSE(s.hiddenTabs.contains(QStringLiteral("TABrapporten")));
    EXPECT_TRUE(s.enabled.contains(QStringLiteral("BTNrapport_wg")));

    // A financial row at the same level and status turns things round: the scan tab and the second
    // PEPPOL button are hidden, BTNcoda is on, and copying and moving are off.
    auto bank = journalRow(2, "F", 1);
    s = CommandStates(bank);
    EXPECT_TRUE(s.hiddenTabs.contains(QStringLiteral("TABscan")));
    EXPECT_TRUE(s.hidden.contains(QStringLiteral("BTN2dospeppol")));
    EXPECT_TRUE(s.enabled.contains(QStringLiteral("BTNcoda")));
    EXPECT_FALSE(s.enabled.contains(QStringLiteral("BTNcopydoc")));
    EXPECT_FALSE(s.enabled.contains(QStringLiteral("BTNverplaatsen")));

    auto scanJournal = journalRow(2, "V", 0);
    // With a scan journal the upload button must be both hidden and disabled, as the two
    // collections are kept apart.
    scanJournal.hasScanJournal = true;
    s = CommandStates(scanJournal);
    EXPECT_TRUE(s.hidden.contains(QStringLiteral("BTNuploaddocumenten")));
    EXPECT_FALSE(s.enabled.contains(QStringLiteral("BTNuploaddocumenten")));
}

TEST(DocumentRules, DueDateFromThePaymentTerm)
{
    using ksb::rtl::dateToDateTime;
    // The days count from the first of the month after the document date, for an empty code and
    // for "M" alike; only "F" counts from the document date itself. From 31 January 2027, 30 days
    // thus end on 3 March or on 2 March.
    struct Case {
        QDate document;
        int days;
        const char *mf;
        QDate expected;
    } cases[] = {
        {QDate(2027, 1, 31), 30, "", QDate(2027, 3, 3)},   // 1 February + 30 days
        {QDate(2027, 1, 31), 30, "F", QDate(2027, 3, 2)},  // the document date + 30 days
        {QDate(2027, 3, 15), 30, "M", QDate(2027, 5, 1)},  // 1 April + 30 days
        {QDate(2026, 12, 10), 0, "", QDate(2027, 1, 1)},   // the month after December
        {QDate(2028, 1, 31), 30, "F", QDate(2028, 3, 1)},  // a leap year
    };
    // The rule works on date-time values, so the date is converted on the way in and out. The
    // streamed text identifies the row, as there is no trace in this loop.
    for (const Case &c : cases)
        EXPECT_EQ(ksb::rtl::toQDate(DueDate(dateToDateTime(c.document), c.days, QLatin1String(c.mf))), c.expected)
            << c.document.toString(Qt::ISODate).toStdString() << " " << c.mf;
}

// Twelve characters are cut into groups of 3, 4 and 5. Only the length counts, not whether they
// are digits.
TEST(DocumentRules, StructuredCommunicationOfTwelveCharacters)
{
    EXPECT_EQ(FormatGM(QStringLiteral("123456789012")), QStringLiteral("+++123/4567/89012+++"));
    // Fourteen characters as given but twelve once trimmed, so trimming comes before the count.
    EXPECT_EQ(FormatGM(QStringLiteral(" abcdefghijkl ")), QStringLiteral("+++abc/defg/hijkl+++"));
    // One character short or one too many returns the text unchanged, without the plus signs.
    EXPECT_EQ(FormatGM(QStringLiteral("12345678901")), QStringLiteral("12345678901"));
    EXPECT_EQ(FormatGM(QStringLiteral("1234567890123")), QStringLiteral("1234567890123"));
}
