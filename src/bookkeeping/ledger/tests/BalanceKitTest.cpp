// What the balance windows share: which routine a released key runs, and on which record
// a list read again lands.
#include "BalanceKit.h"

#include <QKeyEvent>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BalanceKit, AKeyRunsOnlyItsOwnRoutineAndAnUnlistedKeyNone)
{
    QWidget window;
    QStringList ran;
    // The lambda records what ran, so the final list shows both which routines were called and in
    // what order. F5 stands first in the list but F3 is released first, so the expected F3, F5
    // follows the releases and not the list; Insert leaves no trace.
    const auto release = [&](int key) {
        const QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        ksb::balance::onKeys(&window, &event,
                             {{Qt::Key_F5, [&] { ran << QStringLiteral("F5"); }},
                              {Qt::Key_F3, [&] { ran << QStringLiteral("F3"); }}});
    };
    release(Qt::Key_F3);
    release(Qt::Key_Insert);
    release(Qt::Key_F5);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("F3"), QStringLiteral("F5")}));
}

TEST(BalanceKit, RowsReadAgainLandOnTheRecordAskedElseOnTheFirst)
{
    ksb::memtable::TFDMemTable rows;
    rows.AddField(QStringLiteral("nr"), ksb::memtable::FieldType::Integer);
    rows.Open();
    for (int nr : {10, 20, 30}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("nr")).SetAsInteger(nr);
        rows.Post();
    }
    // The numbers are ten times the position, so asking for record 2 must give 20. The values -1,
    // 0 and 9 lie outside 1 to 3 and fall back to the first record, 10.
    for (const auto &[asked, landed] : {std::pair{2, 20}, std::pair{3, 30}, std::pair{-1, 10}, std::pair{0, 10},
                                        std::pair{9, 10}}) {
        // A fresh table per pass keeps the position of the previous pass from deciding the result.
        ksb::memtable::TFDMemTable table;
        ksb::balance::DisplayModel model(&table, {{QStringLiteral("nr"), QStringLiteral("Nr"), Qt::AlignRight, {}}},
                                         nullptr);
        const std::unique_ptr<QTableView> grid(ksb::balance::grid("grid", &model));
        ksb::balance::showRows(table, rows, grid.get(), asked);
        EXPECT_EQ(table.RecordCount(), 3) << asked;
        EXPECT_EQ(table.FieldByName(QStringLiteral("nr")).AsInteger(), landed) << asked;
        // RecNo counts from 1 and grid rows from 0.
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << asked;
    }
}

} // namespace
