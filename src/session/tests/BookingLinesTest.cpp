// The marking of booking lines for a manual match, the journal kinds ticked and the period
// texts of rows of totals, as the ledger and account consultations share them.
#include "BookingLines.h"
#include "MemTable.h"
#include "TableFields.h"

#include <gtest/gtest.h>

#include <QCheckBox>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldText;
using ksb::session::MarkedLines;

namespace {

// Three lines: 100 debit, 40 credit, 60 credit.
void fillLines(TFDMemTable &t)
{
    t.AddField(QStringLiteral("dbbasis"), FieldType::Currency);
    t.AddField(QStringLiteral("crbasis"), FieldType::Currency);
    t.AddField(QStringLiteral("klafp"), FieldType::String, 1);
    t.Open();
    for (const auto &[debit, credit] : {std::pair{100.0, 0.0}, std::pair{0.0, 40.0}, std::pair{0.0, 60.0}}) {
        t.Append();
        t.FieldByName(QStringLiteral("dbbasis")).SetAsCurrency(debit);
        t.FieldByName(QStringLiteral("crbasis")).SetAsCurrency(credit);
        t.Post();
    }
}

// Moves the cursor to rec and leaves it there, so a test that checks RecNo() must do so before
// calling this.
QString markAt(TFDMemTable &t, int rec)
{
    t.SetRecNo(rec);
    return fieldText(t, "klafp");
}

} // namespace

TEST(BookingLines, MarkingSumsEachLineOnceAndUnmarkingTakesItOutAgain)
{
    TFDMemTable t;
    fillLines(t);
    t.SetRecNo(2);
    QList<int> records;
    double debit = 5, credit = 7; // what an earlier selection left
    // MarkedLines works on the variables given to it, which is why the checks read records, debit
    // and credit directly.
    MarkedLines marked{records, debit, credit};

    marked.Mark(t, {1, 2}, QStringLiteral("klafp"));
    EXPECT_EQ(records, (QList<int>{1, 2}));
    EXPECT_DOUBLE_EQ(debit, 100);
    EXPECT_DOUBLE_EQ(credit, 40);
    EXPECT_EQ(t.RecNo(), 2);

    marked.Mark(t, {2, 3}, QStringLiteral("klafp"));
    EXPECT_EQ(records, (QList<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(debit, 100);
    EXPECT_DOUBLE_EQ(credit, 100);

    marked.Unmark(t, {1, 3}, QStringLiteral("klafp"), true);
    EXPECT_EQ(records, (QList<int>{2}));
    EXPECT_DOUBLE_EQ(debit, 0);
    EXPECT_DOUBLE_EQ(credit, 40);
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(markAt(t, 1), QStringLiteral("N"));
    EXPECT_EQ(markAt(t, 2), QStringLiteral("T"));
    EXPECT_EQ(markAt(t, 3), QStringLiteral("N"));
}

TEST(BookingLines, JournalKindsComeInTheOrderPurchasesSalesFinancialMiscellaneous)
{
    QCheckBox aan, ver, fin, div;
    ver.setChecked(true);
    div.setChecked(true);
    EXPECT_EQ(ksb::session::JournalKinds(&aan, &ver, &fin, &div), QStringLiteral("VD"));
    // Ticked last, yet A comes first and F third: the letters follow the order of the parameters,
    // not that of the ticking.
    aan.setChecked(true);
    fin.setChecked(true);
    EXPECT_EQ(ksb::session::JournalKinds(&aan, &ver, &fin, &div), QStringLiteral("AVFD"));
}

TEST(BookingLines, PeriodTextNamesTheMonthOrTheWholeYear)
{
    EXPECT_EQ(ksb::session::PeriodText(1, 2024), QStringLiteral("Januari 2024"));
    EXPECT_EQ(ksb::session::PeriodText(12, 2024), QStringLiteral("December 2024"));
    // Both 0 and 13 lie outside the months and give the text of the whole year; the year is padded
    // to four digits, so 987 becomes 0987.
    EXPECT_EQ(ksb::session::PeriodText(0, 2024), QStringLiteral("Jaar 2024"));
    EXPECT_EQ(ksb::session::PeriodText(13, 987), QStringLiteral("Jaar 0987"));
}

TEST(BookingLines, SummingLinesLeavesTheCursorAndTellsItsFollowersOnce)
{
    // The cursor on a line, on a line being edited (posted first, as a walk posts it), and
    // on none (an emptied list).
    struct Moves : ksb::memtable::TableObserver {
        // Counts cursor moves alone, so the post of an edited line does not add to it.
        int count = 0;
        void tableDid(Change c, int) override { count += c == Change::CursorMoved ? 1 : 0; }
    };
    const struct {
        const char *what;
        int recNo; // 0: the list is emptied first
        bool editing;
        double debit, credit;
    } cases[] = {
        {"on the second line", 2, false, 100, 100},
        {"editing the third line", 3, true, 100, 90},
        {"an empty list", 0, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TFDMemTable t;
        fillLines(t);
        if (c.recNo == 0) {
            // Closing and opening again drops the rows but keeps the fields; RecNo() is then 0.
            t.Close();
            t.Open();
        } else {
            t.SetRecNo(c.recNo);
        }
        if (c.editing) {
            t.Edit();
            t.FieldByName(QStringLiteral("crbasis")).SetAsCurrency(50);
        }
        Moves moves;
        // Attached after the moves of the preparation, so the count covers SumLines alone.
        t.addObserver(&moves);
        const ksb::session::LineTotals totals = ksb::session::SumLines(t);
        // The observer is destroyed before the table, being declared after it, so it has to be
        // taken off first.
        t.removeObserver(&moves);
        EXPECT_DOUBLE_EQ(totals.debit, c.debit);
        EXPECT_DOUBLE_EQ(totals.credit, c.credit);
        EXPECT_EQ(t.RecNo(), c.recNo);
        EXPECT_EQ(t.State(), ksb::memtable::TDataSetState::dsBrowse);
        // One notice whether the walk passed three lines or none; a notice for each line would
        // make the followers refresh again and again.
        EXPECT_EQ(moves.count, 1);
    }
}
