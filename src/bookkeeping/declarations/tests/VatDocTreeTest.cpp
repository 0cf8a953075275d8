// The tree of the VAT documents hub from the dossier's duty rows: which years, periods and
// documents a shown range gets.
#include "VatDocTree.h"

#include <gtest/gtest.h>

using namespace ksb::declarations;

namespace {

// "2024: 31=RSI 32=RSI" : per year its periods with their documents (R return,
// S settlement, I IC listing, L client listing).
std::string describe(const QVector<VatYearNode> &years)
{
    QStringList out;
    for (const VatYearNode &y : years) {
        // A year without periods would still print as "2024: ", which is how the cases catch an
        // empty year node.
        QStringList periods;
        for (const VatPeriodNode &p : y.periods) {
            QString docs;
            // The kind is the index into the letters: 0 is L, 1 is I, 2 is R and 3 is S. The
            // letters keep the order of the node's documents, so the cases check that order too.
            for (int k : p.kinds)
                docs += QLatin1Char("LIRS"[k]);
            // The key puts the year before two digits of period: 2024 with 31 gives 202431, with
            // March 202403.
            EXPECT_EQ(p.key, p.year * 100 + p.kw);
            EXPECT_EQ(p.year, y.year);
            periods << QStringLiteral("%1=%2").arg(p.kw).arg(docs);
        }
        out << QStringLiteral("%1: %2").arg(y.year).arg(periods.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

TEST(VatDocTree, BuildsYearsPeriodsAndDocumentsFromTheDuties)
{
    const QDate open(2099, 12, 31);
    // A duty row holds its first and last day, then the return, the IC listing and the client
    // listing. For the first two, 0 is none, 1 monthly and 2 quarterly; for the last, 1 is on.
    // Periods 1 to 12 are months, 31 to 34 quarters. In the case from March to May, March falls in
    // quarter 31 and April and May share 32. In the case with both kinds of period, quarter 31
    // follows January, the month in which it is first met.
    const struct {
        const char *name;
        QVector<VatDuty> duties;
        QDate van, tot;
        bool settlements;
        const char *tree;
    } cases[] = {
        {"no rows", {}, d(2024, 1, 1), d(2024, 12, 31), false, ""},
        {"all duties off", {{d(2020, 1, 1), open, 0, 0, 0}}, d(2024, 1, 1), d(2024, 12, 31), false, ""},
        {"quarterly return and IC listing, client listing in the fourth quarter",
         {{d(2020, 1, 1), open, 2, 2, 1}}, d(2024, 1, 1), d(2024, 12, 31), false,
         "2024: 31=RI 32=RI 33=RI 34=RIL"},
        {"March to May quarterly gives the first two quarters once each",
         {{d(2020, 1, 1), open, 2, 0, 0}}, d(2024, 3, 1), d(2024, 5, 31), true, "2024: 31=RS 32=RS"},
        {"a row starting mid-range starts at its own month",
         {{d(2024, 10, 1), open, 1, 0, 0}}, d(2024, 1, 1), d(2024, 12, 31), false, "2024: 10=R 11=R 12=R"},
        {"a row ending before the range adds nothing",
         {{d(2020, 1, 1), d(2023, 12, 31), 1, 1, 1}}, d(2024, 1, 1), d(2024, 12, 31), false, ""},
        {"listing only: a December per shown year",
         {{d(2020, 1, 1), open, 0, 0, 1}}, d(2023, 1, 1), d(2024, 6, 30), false, "2023: 12=L; 2024: 12=L"},
        {"monthly returns with quarterly IC listings: both kinds of period hold both documents",
         {{d(2020, 1, 1), open, 1, 2, 0}}, d(2024, 1, 1), d(2024, 3, 31), false, "2024: 1=RI 31=RI 2=RI 3=RI"},
        {"a period already added keeps the documents of the earlier row; the later row goes on",
         {{d(2020, 1, 1), d(2024, 6, 30), 2, 0, 0}, {d(2024, 6, 1), open, 2, 2, 0}}, d(2024, 1, 1),
         d(2024, 12, 31), false, "2024: 31=R 32=R 33=RI 34=RI"},
        {"a row whose periods are all there already adds no empty year",
         {{d(2020, 1, 1), open, 2, 0, 0}, {d(2024, 4, 1), d(2024, 6, 30), 2, 0, 0}}, d(2024, 1, 1),
         d(2024, 6, 30), false, "2024: 31=R 32=R"},
        {"a range over the year end",
         {{d(2020, 1, 1), open, 2, 0, 1}}, d(2024, 10, 1), d(2025, 3, 31), true, "2024: 34=RSL; 2025: 31=RS"},
    };
    for (const auto &c : cases) {
        // The name is added to a failure, and since the check is an EXPECT the remaining cases
        // still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(BuildVatDocTree(c.duties, c.van, c.tot, c.settlements)), c.tree);
    }
}

TEST(VatDocTree, KeysNamesAndTheDocumentRange)
{
    // Months are padded to two digits, so that 3 becomes 03.
    EXPECT_EQ(VatDocKey(KindVatReturn, 2024, 3), QStringLiteral("BTWA202403"));
    EXPECT_EQ(VatDocKey(KindSettlement, 2024, 31), QStringLiteral("BTWAF202431"));
    EXPECT_EQ(VatDocKey(KindIcListing, 2024, 34), QStringLiteral("ICL202434"));
    // A client listing covers a year, so its key leaves the period out.
    EXPECT_EQ(VatDocKey(KindClientListing, 2024, 12), QStringLiteral("BTWL2024"));
    EXPECT_EQ(VatPeriodName(2), QStringLiteral("Februari"));
    EXPECT_EQ(VatPeriodName(33), QStringLiteral("3° Kwartaal"));
    // A February ending the range of a leap year includes the 29th.
    EXPECT_EQ(VatRangeEnd(d(2024, 2, 10)), d(2024, 2, 29));
    // The day within the month does not matter: the end moves to the last day of its month and the
    // start to the first.
    EXPECT_EQ(VatRangeEnd(d(2023, 2, 10)), d(2023, 2, 28));
    EXPECT_EQ(VatRangeStart(d(2024, 5, 17)), d(2024, 5, 1));
}

} // namespace
