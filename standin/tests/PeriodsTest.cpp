// The periods of the stand-in through the proxy: the order the periods tree relies on,
// the search pattern as a value, generation, and the writes it refuses.
#include "DateTime.h"
#include "DocumentServer.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>
#include <optional>
#include <QDate>

using ksb::rtl::dateToDateTime;

namespace {

// One record of the QRY dataset, flattened. read() fills it by braced initialisation, so the
// member order has to match the order there: swapping nr with bj, or van with tot, would still
// compile and mix up the values.
struct Row {
    int nr, bj;
    QString oms, locked;
    QDate van, tot;
    QString bjTitle;
};

// Fixture for the period tests. Writes go through proxy() and are checked by reading the list back
// with read(), while sql() puts rows or settings in place that a test needs beforehand.
class Periods : public DocumentServer {
protected:
    // Fetches the list through the proxy and copies it in the order the server gave it, which the
    // ordering test depends on. The defaults filter nothing: any title, and -1 for the fiscal year
    // and both dates. The proxy takes the pattern last, this helper takes it first.
    std::vector<Row> read(
        const QString &pattern = QStringLiteral("%"), int bj = -1, double van = -1, double tot = -1)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_Periodes_Get(bj, van, tot, pattern, r);
        std::vector<Row> rows;
        // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
        // returning void. Without datasets the result is an empty list, so the caller's size
        // checks fail too.
        EXPECT_TRUE(r && r->IsSuccess && sets);
        if (!sets)
            return rows;
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        for (t->First(); !t->Eof(); t->Next())
            rows.push_back({ t->FieldByName(QStringLiteral("NR")).AsInteger(),
                t->FieldByName(QStringLiteral("BJ")).AsInteger(),
                t->FieldByName(QStringLiteral("OMS")).AsString(),
                t->FieldByName(QStringLiteral("islocked")).AsString(),
                ksb::rtl::toQDate(t->FieldByName(QStringLiteral("Van")).AsDateTime()),
                ksb::rtl::toQDate(t->FieldByName(QStringLiteral("Tot")).AsDateTime()),
                t->FieldByName(QStringLiteral("BJKODE")).AsString() + QStringLiteral(" - ")
                    + t->FieldByName(QStringLiteral("BJOMS")).AsString() });
        return rows;
    }
    // Returns a copy of the first row with exactly this title, or nullopt. Titles are compared
    // whole, so "Inventaris" does not find "Inventaris 2".
    static std::optional<Row> find(const std::vector<Row> &rows, const QString &oms)
    {
        for (const Row &r : rows)
            if (r.oms == oms)
                return r;
        return std::nullopt;
    }

    // The demo periods carry the current year in their titles and dates, so expected values are
    // built from it instead of being written out.
    const int year = QDate::currentDate().year();
};

TEST_F(Periods, DemoPeriodsOfNoYearComeFirstThenByYearWithTheYearsTitle)
{
    // Last year gets number 7 while the demo year has number 1. Sorting on the fiscal year's
    // number would therefore put its period last, and the checks below would notice.
    sql(QStringLiteral(
        "INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten) VALUES "
        "(1, 7, '%1', 'Vorig', %2, %3, 'N')")
            .arg(year - 1)
            .arg(dateToDateTime(QDate(year - 1, 1, 1)))
            .arg(dateToDateTime(QDate(year - 1, 12, 31))));
    // Both dates use the same %1, which one arg() call fills in twice, giving a period of a single
    // day.
    sql(QStringLiteral(
        "INSERT INTO periodes (dossierid, nr, bj, oms, van, tot) VALUES (1, 99, 7, 'Oud', %1, %1)")
            .arg(dateToDateTime(QDate(year - 1, 5, 1))));
    const auto rows = read();
    // Two periods of no fiscal year, twelve months, four quarters and the one inserted above: 19
    // rows.
    ASSERT_EQ(rows.size(), 2u + 12u + 4u + 1u);
    EXPECT_EQ(rows[0].bj, -1);
    EXPECT_EQ(rows[1].bj, -1);
    EXPECT_EQ(rows[2].oms, QStringLiteral("Oud")); // the earlier fiscal year before the later
    EXPECT_EQ(rows[2].bjTitle, QStringLiteral("%1 - Vorig").arg(year - 1));
    EXPECT_EQ(rows[3].bjTitle, QStringLiteral("%1 - Boekjaar %1").arg(year));
    const auto feb = find(rows, QStringLiteral("Februari %1").arg(year));
    ASSERT_TRUE(feb);
    EXPECT_EQ(feb->locked, QStringLiteral("J"));
    // The first of February plus a month minus a day gives the 28th or the 29th, so the check also
    // holds in a leap year.
    EXPECT_EQ(feb->tot, QDate(year, 2, 1).addMonths(1).addDays(-1));
    // A fiscal year's own periods, and a date window.
    EXPECT_EQ(read(QStringLiteral("%"), 7).size(), 1u);
    EXPECT_EQ(read(QStringLiteral("%"), -1, dateToDateTime(QDate(year, 4, 1)),
                  dateToDateTime(QDate(year, 6, 30)))
                  .size(),
        4u); // April, May, June and the second quarter
}

TEST_F(Periods, SearchPatternIsAValueNeverPartOfTheStatement)
{
    EXPECT_EQ(read(QStringLiteral("Kwartaal%")).size(), 4u);
    // No title contains this text, so nothing is found. If the quote ended the string in the
    // statement, the OR would hold for every row and the list would come back full.
    EXPECT_EQ(read(QStringLiteral("%' OR '1'='1")).size(), 0u);
    EXPECT_EQ(read(QString()).size(), 18u); // empty means every period
}

TEST_F(Periods, AddChangeBlockAndDelete)
{
    // The new period's number comes back in DPar1, a numeric result field, hence the cast to int
    // below. Update, block and delete all work on that number.
    auto added = proxy().B_Periodes_Insert(dateToDateTime(QDate(year, 3, 10)),
        dateToDateTime(QDate(year, 3, 20)), QStringLiteral("Inventaris"), 1);
    ASSERT_TRUE(added->IsSuccess) << added->ExtMss.toStdString();
    const int nr = int(added->DPar1);
    EXPECT_TRUE(proxy()
                    .B_Periodes_Update(nr, dateToDateTime(QDate(year, 3, 11)),
                        dateToDateTime(QDate(year, 3, 21)), QStringLiteral("Inventaris 2"), 1)
                    ->IsSuccess);
    const auto r = find(read(), QStringLiteral("Inventaris 2"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->van, QDate(year, 3, 11));
    // The flag states the wanted condition and is not a toggle: the second true must leave J in
    // place, and false then brings back N.
    for (bool locked : { true, true, false }) { // blocking twice keeps it blocked
        EXPECT_TRUE(proxy().B_Periodes_LockUnLock(nr, locked)->IsSuccess);
        // The optional is dereferenced without a check. That holds because the ASSERT above has
        // already found this title and blocking does not change it.
        EXPECT_EQ(find(read(), QStringLiteral("Inventaris 2"))->locked,
            locked ? QStringLiteral("J") : QStringLiteral("N"));
    }
    EXPECT_TRUE(proxy().B_Periodes_Delete(nr)->IsSuccess);
    EXPECT_FALSE(find(read(), QStringLiteral("Inventaris 2")));
}

TEST_F(Periods, RefusedWrites)
{
    const double march1 = dateToDateTime(QDate(year, 3, 1)),
                 march31 = dateToDateTime(QDate(year, 3, 31));
    const double nextYear = dateToDateTime(QDate(year + 1, 1, 5));
    // Each case breaks one rule and names a fragment of the message it must produce, so a refusal
    // for a different reason also fails the test. The lambdas capture the dates by reference and
    // run while those are still in scope.
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> call;
        const char *text;
    } cases[] = {
        { "first day after the last",
            [&](auto &p) { return p.B_Periodes_Insert(march31, march1, "X", 1); }, "begindatum" },
        { "outside its fiscal year",
            [&](auto &p) { return p.B_Periodes_Insert(march1, nextYear, "X", 1); }, "binnen" },
        { "unknown fiscal year",
            [&](auto &p) { return p.B_Periodes_Insert(march1, march31, "X", 9); }, "bestaat niet" },
        { "no title", [&](auto &p) { return p.B_Periodes_Insert(march1, march31, "  ", -1); },
            "titel" },
        { "to another fiscal year",
            [&](auto &p) { return p.B_Periodes_Update(3, march1, march31, "X", -1); }, "ander" },
        { "change unknown",
            [&](auto &p) { return p.B_Periodes_Update(500, march1, march31, "X", 1); },
            "bestaat niet" },
        { "delete unknown", [&](auto &p) { return p.B_Periodes_Delete(500); }, "bestaat niet" },
        { "block a fiscal-year item", [&](auto &p) { return p.B_Periodes_LockUnLock(-1, true); },
            "bestaat niet" },
        { "generate for no fiscal year",
            [&](auto &p) {
                // Generation needs a real fiscal year. A plain insert with -1, as in the "no
                // title" case, gets as far as the complaint about its title.
                return p.B_Periodes_InsertAutomatisch(-1, march1, march31, 0, "", true, false);
            },
            "bestaat niet" },
    };
    const size_t before = read().size();
    for (const auto &tc : cases) {
        // A named client is needed because the calls take a non-const reference, to which a
        // temporary cannot bind.
        TKSBServerMethodsClient p = proxy();
        auto r = tc.call(p);
        EXPECT_FALSE(r->IsSuccess) << tc.name;
        EXPECT_TRUE(r->ExtMss.contains(QLatin1String(tc.text)))
            << tc.name << ": " << r->ExtMss.toStdString();
    }
    // The same count as before shows that no refused insert or generation left a row behind and
    // that no refused delete removed one.
    EXPECT_EQ(read().size(), before);

    // A closed fiscal year's periods stay as they are.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    // Period 3 belongs to fiscal year 1, which has just been closed. Delete, block and insert are
    // each tried, since each has to respect the closing.
    EXPECT_FALSE(proxy().B_Periodes_Delete(3)->IsSuccess);
    EXPECT_FALSE(proxy().B_Periodes_LockUnLock(3, true)->IsSuccess);
    EXPECT_FALSE(proxy().B_Periodes_Insert(march1, march31, QStringLiteral("X"), 1)->IsSuccess);
    EXPECT_TRUE(proxy().B_Periodes_Delete(1)->IsSuccess); // a period of no fiscal year still goes

    // A user below an administrator changes nothing.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'N'"));
    // The years were reopened first and period 3 survived the refused delete above, so the refusal
    // below can only come from the user's level.
    sql(QStringLiteral("UPDATE users SET level = 2 WHERE loginname = 'demo'"));
    EXPECT_FALSE(proxy().B_Periodes_Delete(3)->IsSuccess);
}

TEST_F(Periods, GenerationAddsMonthsAndQuartersOnceWithTheirAddition)
{
    // Clears the demo year's own periods, so that the 16 counted below all come from generation.
    sql(QStringLiteral("DELETE FROM periodes WHERE bj = 1"));
    const double van = dateToDateTime(QDate(year, 1, 1)), tot = dateToDateTime(QDate(year, 12, 31));
    ASSERT_TRUE(
        proxy().B_Periodes_InsertAutomatisch(1, van, tot, 1, QString(), true, true)->IsSuccess);
    // The second run asks for the same ranges under other titles. Nothing is added, which shows
    // that an existing period is recognised by its dates and not by its title.
    ASSERT_TRUE(
        proxy()
            .B_Periodes_InsertAutomatisch(1, van, tot, 0, QStringLiteral(" extra"), true, true)
            ->IsSuccess);
    const auto rows = read(QStringLiteral("%"), 1);
    ASSERT_EQ(rows.size(), 16u); // the second run finds every range present
    const auto q4 = find(rows, QStringLiteral("Kwartaal 4 %1").arg(year));
    ASSERT_TRUE(q4);
    EXPECT_EQ(q4->van, QDate(year, 10, 1));
    EXPECT_EQ(q4->tot, QDate(year, 12, 31));
    // The title still lacks " extra", so the second run did not rename what the first had made.
    ASSERT_TRUE(find(rows, QStringLiteral("December %1").arg(year)));

    // A range starting mid-month: months from that day, the last one clipped.
    ASSERT_TRUE(proxy()
                    .B_Periodes_InsertAutomatisch(1, dateToDateTime(QDate(year, 1, 15)),
                        dateToDateTime(QDate(year, 3, 20)), 0, QStringLiteral(" B"), true, false)
                    ->IsSuccess);
    // Months run from the 15th: the third starts on 15 March and would go on into April, but stops
    // at the range's end on 20 March. It is named after the month it starts in, followed by the
    // addition.
    const auto last = find(read(), QStringLiteral("Maart B"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->van, QDate(year, 3, 15));
    EXPECT_EQ(last->tot, QDate(year, 3, 20));
}

} // namespace
