/*
 * Runs the grid model and the data source against real in-memory tables and checks what they
 * report to their observers. A shared fixture fills three records; the tests then edit, empty,
 * close, reload or destroy the table and read back cells, counts and signals. Signal spies keep
 * their counts between steps, so many expectations hold only in the order in which the steps
 * stand. A model tester is attached where the row or column structure changes, so inconsistent
 * signals surface as well as wrong values.
 */
#include "TableModel.h"

#include "DataSource.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace ksb::memtable;

namespace {

// Leaves the table open on its first record, which is where the moves and edits of the tests
// start. The amounts cover a large, a negative and a zero value for the number formats.
void fillAccounts(TFDMemTable &t)
{
    t.AddField("brs", FieldType::String, 6);
    t.AddField("saldo", FieldType::Float);
    t.AddField("datum", FieldType::Date);
    t.Open();
    const struct {
        const char *brs;
        double saldo;
    } rows[] = { { "400000", 1234567.891 }, { "440000", -12.5 }, { "550000", 0 } };
    for (const auto &r : rows) {
        t.Append();
        t.FieldByName("brs").SetAsString(r.brs);
        t.FieldByName("saldo").SetAsFloat(r.saldo);
        t.FieldByName("datum").SetAsDateTime(45292); // 01/01/2024
        t.Post();
    }
    t.First();
}

} // namespace

TEST(TableModel, ShowsFormattedTextAndTypedValuesWhileTheTableChanges)
{
    TFDMemTable t;
    fillAccounts(t);
    // "SALDO" has to find the field "saldo", so names match regardless of case. The empty title of
    // "datum" falls back to the field name, and "ontbreekt" has no field: it still counts as a
    // column but gives invalid values.
    TableModel model(&t,
        { { "brs", "Rekening", Qt::AlignLeft, "" },
            { "SALDO", "Saldo", Qt::AlignRight, "#,##0.00" },
            { "datum", "", Qt::AlignLeft, "dd/mm/yyyy" },
            { "ontbreekt", "Leeg", Qt::AlignLeft, "" } });
    // In Fatal mode an inconsistency in the model aborts the whole test program instead of only
    // marking this test as failed.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Saldo");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "datum");
    // The comma of the format comes out as a space between thousands, and .891 is rounded to .89.
    // The raw value role still returns the unrounded number.
    EXPECT_EQ(model.index(0, 1).data().toString(), "1 234 567.89");
    EXPECT_EQ(model.index(1, 1).data().toString(), "-12.50");
    EXPECT_EQ(model.index(0, 1).data(TableModel::RawValueRole).toDouble(), 1234567.891);
    EXPECT_EQ(model.index(0, 2).data().toString(), "01/01/2024");
    EXPECT_FALSE(model.index(0, 3).data().isValid());
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));

    // The spies are created after the set-up, so their counts start at zero for the changes below.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    t.Append();
    t.FieldByName("brs").SetAsString("600000");
    t.Post();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    t.First();
    t.Edit();
    t.FieldByName("saldo").SetAsFloat(1);
    t.Post();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.index(0, 1).data().toString(), "1.00");
    // The current record is still the edited first one, so this removes it and the count goes from
    // 4 back to 3.
    t.Delete();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);

    // With controls disabled the model hears nothing until they are enabled again.
    t.DisableControls();
    t.SetIndexFieldNames("brs:D");
    // The records are gone but the model keeps reporting three rows until its reset, so reading a
    // cell must cope with a row that no longer exists. One reset then covers both the new index
    // and the emptying.
    t.EmptyDataSet();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.index(0, 0).data().isValid()); // gone rows read as empty
    t.EnableControls();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);

    // A table read from the server brings its own fields: the default columns follow.
    TFDMemTable list;
    // Without a column list the model takes its columns from the table, which has no fields yet at
    // this point.
    TableModel all(&list);
    QAbstractItemModelTester tester2(&all, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TFDMemTable src;
    fillAccounts(src);
    list.AppendData(src);
    EXPECT_EQ(all.columnCount(), 3);
    EXPECT_EQ(all.rowCount(), 3);
    EXPECT_EQ(all.index(2, 1).data().toString(), "0");
    // Another read with fewer columns while the grid is not told yet.
    TFDMemTable narrow;
    // Three rows again, so only the number of columns differs: column 2 is still reported but no
    // field stands behind it until the controls are enabled.
    narrow.AddField("x", FieldType::String);
    narrow.Open();
    for (int i = 0; i < 3; ++i) {
        narrow.Append();
        narrow.Post();
    }
    list.DisableControls();
    list.Close();
    list.AppendData(narrow);
    EXPECT_EQ(all.columnCount(), 3);
    EXPECT_FALSE(all.index(0, 2).data().isValid());
    list.EnableControls();
    EXPECT_EQ(all.columnCount(), 1);
    list.Close();
    EXPECT_EQ(all.columnCount(), 0);
}

TEST(TableModel, OutlivesItsTable)
{
    auto t = std::make_unique<TFDMemTable>();
    fillAccounts(*t);
    TableModel model(t.get());
    EXPECT_EQ(model.rowCount(), 3);
    // The table goes first while the model lives on; the model has to drop its pointer and report
    // no rows.
    t.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.table(), nullptr);
}

TEST(DataSource, TellsWhenTheCurrentRecordOrItsDataChanges)
{
    TFDMemTable t;
    fillAccounts(t);
    TDataSource ds(&t);
    QSignalSpy data(&ds, &TDataSource::dataChanged);
    QSignalSpy state(&ds, &TDataSource::stateChanged);

    // A move to another record sends -1, a changed field sends its index: "saldo" is the second
    // field, so 1. takeFirst also empties the spy, so the count of 1 after the assignment shows
    // that Edit alone sends no data change.
    t.Next();
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data.takeFirst().at(0).toInt(), -1);
    t.Edit();
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    t.FieldByName("saldo").SetAsFloat(3);
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data.takeFirst().at(0).toInt(), 1); // the edited field
    t.Post();
    EXPECT_GE(data.count(), 1);
    data.clear();

    ds.SetEnabled(false);
    t.Next();
    t.Last();
    EXPECT_EQ(data.count(), 0);
    ds.SetEnabled(true);
    EXPECT_EQ(data.count(), 1); // one catch-up notification

    data.clear();
    // Disabling the controls of the table has the same effect as disabling the source: two moves
    // are merged into one notification.
    t.DisableControls();
    t.First();
    t.Next();
    EXPECT_EQ(data.count(), 0);
    t.EnableControls();
    EXPECT_EQ(data.count(), 1);
}

// A window that follows a list may close another window over the same table when the
// current record moves or the table goes away; the table then no longer tells the
// closed window's data source or model anything.
TEST(DataSource, AnObserverFreedWhileTheTableNotifiesIsNotToldAnyMore)
{
    for (const bool destroyTable : { false, true }) {
        auto t = std::make_unique<TFDMemTable>();
        fillAccounts(*t);
        TDataSource follower(t.get());
        auto *closedSource = new TDataSource(t.get());
        auto *closedModel = new TableModel(t.get());
        int followed = 0;
        // Deletes two other observers while the table is still going through its notification.
        // Setting the pointers to null makes the deletes after the check harmless.
        QObject::connect(&follower, &TDataSource::dataChanged, [&] {
            ++followed;
            delete closedSource;
            closedSource = nullptr;
            delete closedModel;
            closedModel = nullptr;
        });
        if (destroyTable)
            t.reset();
        else
            t->Next();
        EXPECT_EQ(followed, 1);
        delete closedSource;
        delete closedModel;
    }
}
