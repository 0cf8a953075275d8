/*
 * Pins down how the in-memory table behaves towards its callers: cursor movement, editing,
 * conversions, sorting, filtering, bookmarks, loading from other tables, calculated fields and
 * pattern matching. Many tests start from the same four journal rows and compare whole columns,
 * read in the visible order, with literal lists. Where the table offers two ways to one result,
 * such as copying or taking over a source, or calculating by row or by column, both are run on
 * equal data and compared. The tests share no tables, so each can run alone, but a change to the
 * common rows touches the expectations of many of them.
 */
#include "MemTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

using namespace ksb::memtable;

namespace {

// A small journal list: code, description, number of documents, balance.
void fillJournals(TFDMemTable &t)
{
    // The fields are defined before there are rows: adding one to a table that holds rows throws,
    // as the test on unknown fields checks.
    t.AddField("dagb", FieldType::String, 6);
    t.AddField("oms", FieldType::String, 40);
    t.AddField("aantal", FieldType::Integer);
    t.AddField("saldo", FieldType::Float);
    t.Open();
    struct Row {
        const char *dagb;
        const char *oms;
        int aantal;
        double saldo;
    };
    // Tests lean on details of these rows: AK1 and ak2 share the count 30 and differ in letter
    // case, which settles ties and case-sensitive searches, and FIN has the only zero balance and
    // the only count below 10.
    const Row rows[] = { { "VK1", "Verkopen", 12, 1500.25 }, { "AK1", "Aankopen", 30, -200.5 },
        { "FIN", "Bank KBC", 7, 0 }, { "ak2", "Aankopen buitenland", 30, 99.99 } };
    for (const Row &r : rows) {
        t.Append();
        t.FieldByName("dagb").SetAsString(r.dagb);
        t.FieldByName("oms").SetAsString(r.oms);
        t.FieldByName("aantal").SetAsInteger(r.aantal);
        t.FieldByName("saldo").SetAsFloat(r.saldo);
        t.Post();
    }
    // The last Post leaves the cursor on the row just added; callers expect to start at record 1.
    t.First();
}

QStringList column(TFDMemTable &t, const QString &field)
{
    QStringList out;
    // Moves the table's own cursor, so afterwards it stands at the end with Eof true and a caller
    // that needs a certain record must go there again. Nulls come out as empty texts, so tests
    // that must tell the two apart also check IsNull.
    t.First();
    while (!t.Eof()) {
        out << t.FieldByName(field).AsString();
        t.Next();
    }
    return out;
}

} // namespace

// The cursor can be at the end without leaving the last record: Eof and RecNo 4 hold together
// after the walk.
TEST(MemTable, NavigatesWithEofBofAndRecordNumbers)
{
    TFDMemTable t;
    fillJournals(t);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(column(t, "dagb"), (QStringList { "VK1", "AK1", "FIN", "ak2" }));
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 4);
    // Prior goes from record 4 to 3, not back onto 4, and clears Eof.
    t.Prior();
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_FALSE(t.Eof());
    EXPECT_TRUE(t.SetRecNo(2));
    EXPECT_EQ(t.FieldByName("DAGB").AsString(), "AK1"); // names without regard to case
    // A record number outside the table is refused and the cursor stays where it was, at 2.
    EXPECT_FALSE(t.SetRecNo(5));
    EXPECT_EQ(t.RecNo(), 2);

    // Without rows, Bof and Eof are both true, the record number is 0 and a field reads as null
    // instead of throwing.
    TFDMemTable empty;
    empty.AddField("x", FieldType::Integer);
    empty.Open();
    empty.First();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.FieldByName("x").IsNull());
}

// A list that is read again puts its cursor back with RestoreRecNo, which must land on an existing
// record whatever number it is given.
TEST(MemTable, RestoresRecordNumberAfterReRead)
{
    struct Case {
        const char *name;
        int recNo;
        int expected;
    };
    // Record numbers count from 1. In this table of four, -1 asks for the first record and -9999
    // for the last; 0 and 9 name no record and end at 1.
    const Case cases[] = { { "first", -1, 1 }, { "last", -9999, 4 }, { "kept", 3, 3 },
        { "gone falls back to first", 9, 1 }, { "zero", 0, 1 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFDMemTable t;
        fillJournals(t);
        t.RestoreRecNo(c.recNo);
        EXPECT_EQ(t.RecNo(), c.expected);
    }
}

TEST(MemTable, UnknownFieldIsNamedInTheError)
{
    TFDMemTable t;
    fillJournals(t);
    // FindField answers a missing name with a null pointer, FieldByName with an exception. The
    // exception is caught by hand because its text is compared too.
    EXPECT_EQ(t.FindField("nope"), nullptr);
    try {
        t.FieldByName("nope");
        FAIL() << "expected an error";
    } catch (const EMemTableError &e) {
        EXPECT_EQ(e.message(), "Field 'nope' not found");
    }
    EXPECT_THROW(t.AddField("DAGB", FieldType::String), EMemTableError); // rows present
}

TEST(MemTable, CellNumberReadsWhatAsFloatReads)
{
    // Every numeric type, a number written as text and a row of nulls, in a sorted and
    // filtered view: each cell as the record's AsFloat gives it.
    TFDMemTable journals, t;
    fillJournals(journals);
    const std::pair<const char *, FieldType> fields[] = { { "dagb", FieldType::String }, { "oms", FieldType::String },
        { "aantal", FieldType::Integer }, { "saldo", FieldType::Float }, { "groot", FieldType::LargeInt },
        { "bedrag", FieldType::Currency }, { "datum", FieldType::Date }, { "ok", FieldType::Boolean } };
    // The first four names match columns of journals and are filled by AppendData; the other four
    // have no source column and are set in the loop below. No Open is called here: AppendData
    // leaves the table ready for use.
    for (const auto &[name, type] : fields)
        t.AddField(name, type, type == FieldType::String ? 40 : 0);
    t.AppendData(journals);
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        // The shift takes the value past 32 bits: record 1 gets 8589934592, so a reader that went
        // through a 32-bit integer would show up.
        t.FieldByName("groot").SetAsLargeInt(qint64(t.RecNo()) << 33);
        t.FieldByName("bedrag").SetAsFloat(t.RecNo() * 10.25);
        t.FieldByName("datum").SetAsFloat(45'000 + t.RecNo());
        t.FieldByName("ok").SetAsBoolean(t.RecNo() % 2);
        // The description becomes a number written as text: "1.5", "3", "4.5" and "6" for the four
        // records.
        t.FieldByName("oms").SetAsString(QString::number(t.RecNo() * 1.5));
        t.Post();
    }
    t.Append(); // a row of nulls
    t.Post();
    // Five rows less FIN leave four, and the descending order puts ak2 before VK1 although it was
    // stored last. A cell reader that took a visible row for a storage position would therefore
    // read the wrong record.
    t.SetIndexFieldNames("dagb:D");
    t.SetFilter([](const TFDMemTable &x) { return x.FieldByName("dagb").AsString() != "FIN"; });
    t.SetFiltered(true);
    ASSERT_EQ(t.RecordCount(), 4);
    for (const char *name : { "aantal", "saldo", "groot", "bedrag", "datum", "ok", "oms" }) {
        SCOPED_TRACE(name);
        // The field reference stays in use while the cursor moves; its AsFloat reads whatever
        // record is current.
        const TField &f = t.FieldByName(name);
        for (int row = 0; row < t.RecordCount(); ++row) {
            // cellNumber counts rows from 0, SetRecNo from 1.
            ASSERT_TRUE(t.SetRecNo(row + 1));
            // The comparison is exact, and on the row of nulls both sides must give the same
            // ordinary number, since a NaN would not equal itself.
            EXPECT_EQ(t.cellNumber(row, f.Index()), f.AsFloat()) << "row " << row;
        }
    }
}

// AsStringView must show the same text as AsString in each state: browsing, editing, cleared and
// cancelled. The view is fetched anew after each change, never kept across one.
TEST(MemTable, TextIsViewedWithoutACopy)
{
    TFDMemTable t;
    fillJournals(t);
    t.SetRecNo(2);
    EXPECT_EQ(t.FieldByName("oms").AsStringView(), u"Aankopen");
    EXPECT_EQ(t.FieldByName("oms").AsStringView(), t.FieldByName("oms").AsString());
    t.Edit(); // while editing the view shows the edit buffer, as AsString does
    t.FieldByName("oms").SetAsString("Aankopen binnenland");
    EXPECT_EQ(t.FieldByName("oms").AsStringView(), u"Aankopen binnenland");
    t.FieldByName("oms").Clear();
    EXPECT_TRUE(t.FieldByName("oms").AsStringView().isEmpty()); // null reads as empty
    t.Cancel();
    EXPECT_EQ(t.FieldByName("oms").AsStringView(), u"Aankopen");
    // A field that holds no text throws here, unlike utf16View, which the next test expects to be
    // empty for such a field.
    EXPECT_THROW(t.FieldByName("aantal").AsStringView(), EMemTableError); // no stored text
}

TEST(MemTable, TextsOfManyRowsAreViewedAsEachAlone)
{
    // In the visible order (sorted, filtered), a null as empty, a field without text as
    // empty: what utf16View gives row by row.
    TFDMemTable t;
    fillJournals(t);
    t.Append();
    // Only the count is set, so "oms" and "dagb" are null in this row. The count 1 passes the
    // filter below, which hides FIN with its 7: five rows less one are four.
    t.FieldByName("aantal").SetAsInteger(1);
    t.Post();
    t.SetIndexFieldNames("oms");
    t.SetFilter([](const TFDMemTable &x) { return x.FieldByName("aantal").AsInteger() != 7; });
    t.SetFiltered(true);
    const int rows = t.RecordCount();
    ASSERT_EQ(rows, 4);
    for (const char *name : {"oms", "dagb", "aantal"}) {
        const int field = t.FieldByName(name).Index();
        // The second start, at row 2, checks that results go to the front of the buffer: the text
        // of row r lands at r - from.
        for (int from : {0, 2}) {
            // One slot more than the rows asked for, filled with a marker text; if utf16Views
            // wrote one row too many, the marker would be gone.
            std::vector<QStringView> views(size_t(rows - from) + 1, u"untouched");
            t.utf16Views(from, rows - from, field, views.data());
            for (int r = from; r < rows; ++r)
                EXPECT_EQ(views[size_t(r - from)], t.utf16View(r, field)) << name << " row " << r;
            EXPECT_EQ(views.back(), u"untouched") << "nothing written past the rows asked for";
        }
    }
    const int oms = t.FieldByName("oms").Index();
    // Both sides of the loop above could be wrong in the same way, so two rows are also compared
    // with literal values.
    EXPECT_TRUE(t.utf16View(0, oms).isEmpty()) << "the null first";
    EXPECT_EQ(t.utf16View(1, oms), u"Aankopen");
}

TEST(MemTable, EditsPostAndCancel)
{
    TFDMemTable t;
    fillJournals(t);
    t.SetRecNo(2);
    t.Edit();
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    // Longer than the stored "Aankopen". Cancel must bring the old text back, so the edit may not
    // have touched what is stored.
    t.FieldByName("oms").SetAsString("Aankopen binnenland, een langere omschrijving");
    t.FieldByName("saldo").Clear();
    EXPECT_TRUE(t.FieldByName("saldo").IsNull()); // the edit buffer is what fields show
    t.Cancel();
    EXPECT_EQ(t.FieldByName("oms").AsString(), "Aankopen");
    EXPECT_DOUBLE_EQ(t.FieldByName("saldo").AsFloat(), -200.5);

    // The same changes once more, now kept: Next stores them without a call to Post, and Prior
    // returns to the record to read them back.
    t.Edit();
    t.FieldByName("oms").SetAsString("Aankopen binnenland, een langere omschrijving");
    t.FieldByName("saldo").Clear();
    t.Next(); // moving on posts the pending change
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    t.Prior();
    EXPECT_EQ(t.FieldByName("oms").AsString(), "Aankopen binnenland, een langere omschrijving");
    EXPECT_TRUE(t.FieldByName("saldo").IsNull());
    EXPECT_EQ(t.FieldByName("dagb").AsString(), "AK1"); // neighbours untouched
    t.Edit();
    t.FieldByName("oms").SetAsString("Kort"); // shorter text reuses its place
    t.Post();
    EXPECT_EQ(
        column(t, "oms"), (QStringList { "Verkopen", "Kort", "Bank KBC", "Aankopen buitenland" }));

    // The walk in column left the table in browse state. A value can be set only after Edit,
    // Insert or Append.
    EXPECT_THROW(t.FieldByName("oms").SetAsString("x"), EMemTableError); // browse state
}

// Follows the cursor through changes in the number of rows. The steps build on each other: every
// block starts from the rows and the state the one before it left.
TEST(MemTable, InsertAppendAndDeleteKeepTheCursorSensible)
{
    TFDMemTable t;
    fillJournals(t);
    t.SetRecNo(2);
    // Insert puts the new record in front of the current one: NEW becomes record 2 and AK1 moves
    // to 3. Fields that are not set stay null.
    t.Insert();
    t.FieldByName("dagb").SetAsString("NEW");
    t.Post();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(t.FieldByName("aantal").IsNull());
    EXPECT_EQ(column(t, "dagb"), (QStringList { "VK1", "NEW", "AK1", "FIN", "ak2" }));

    // The call to column left the cursor at the end, so it is put back on NEW before deleting.
    t.SetRecNo(2);
    t.Delete();
    // The record after the deleted one takes its number and becomes current.
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(t.FieldByName("dagb").AsString(), "AK1");
    t.Last();
    t.Delete();
    // With nothing after the deleted record the cursor falls back to the new last one and Eof is
    // true at once. Loops that delete as they go need this to stop.
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_TRUE(t.Eof());

    // The usual loop that deletes some rows and steps over the others.
    t.First();
    // Next is called only when nothing was deleted, because Delete already brings the following
    // record under the cursor; calling both would skip one. Here VK1 (12) and AK1 (30) go and FIN
    // (7) is stepped over.
    while (!t.Eof()) {
        if (t.FieldByName("aantal").AsInteger() > 10)
            t.Delete();
        else
            t.Next();
    }
    EXPECT_EQ(column(t, "dagb"), (QStringList { "FIN" }));

    // Cancelling a new record removes it again, leaving only FIN.
    t.Append();
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 1);
    t.Append();
    t.First(); // an untouched new record is dropped when the cursor moves on
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    t.Append();
    t.FieldByName("dagb").SetAsString("TMP");
    t.First(); // a touched one is stored
    EXPECT_EQ(t.RecordCount(), 2);
    t.Last();
    t.Delete();
    // Emptying drops the rows but keeps the table open, unlike Close.
    t.EmptyDataSet();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Active());
    EXPECT_THROW(t.Delete(), EMemTableError);
    t.Edit(); // editing an empty table starts a new record
    EXPECT_EQ(t.State(), TDataSetState::dsInsert);
    t.FieldByName("dagb").SetAsString("X");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
}

// All values are set on one appended record that is never posted, so the table stays in insert
// state and each setter is allowed.
TEST(MemTable, FieldConversions)
{
    TFDMemTable t;
    t.AddField("s", FieldType::String, 20);
    t.AddField("i", FieldType::Integer);
    t.AddField("l", FieldType::LargeInt);
    t.AddField("f", FieldType::Float);
    t.AddField("b", FieldType::Boolean);
    t.AddField("d", FieldType::Date);
    t.AddField("dt", FieldType::DateTime);
    t.Open();
    t.Append();
    auto &s = t.FieldByName("s");
    auto &i = t.FieldByName("i");
    // Blanks around a number in a text are ignored when it is read as an integer.
    s.SetAsString(" 42 ");
    EXPECT_EQ(s.AsInteger(), 42);
    s.SetAsString("1234.5");
    EXPECT_DOUBLE_EQ(s.AsFloat(), 1234.5);
    // Date texts put the day first, then the month, then the year.
    s.SetAsString("31/12/2024 13:45:00");
    EXPECT_EQ(ksb::rtl::toQDateTime(s.AsDateTime()), QDateTime(QDate(2024, 12, 31), QTime(13, 45)));
    // A float stored in a text field must read as "0.1", without the digits of its binary
    // approximation.
    s.SetAsFloat(0.1);
    EXPECT_EQ(s.AsString(), "0.1");
    i.SetAsString("17");
    EXPECT_EQ(i.AsString(), "17");
    EXPECT_DOUBLE_EQ(i.AsFloat(), 17);
    i.SetAsFloat(2.5); // rounds half to even, as the platform does
    EXPECT_EQ(i.AsInteger(), 2);
    // Above 2147483647, the largest 32-bit value: the field keeps it whole, and only reading it as
    // an integer throws.
    t.FieldByName("l").SetAsLargeInt(5000000000LL);
    EXPECT_EQ(t.FieldByName("l").AsString(), "5000000000");
    EXPECT_THROW(t.FieldByName("l").AsInteger(), EMemTableError); // out of range
    t.FieldByName("f").SetAsFloat(1234567.125);
    EXPECT_EQ(t.FieldByName("f").AsString(), "1234567.125");
    t.FieldByName("b").SetAsString("true");
    EXPECT_EQ(t.FieldByName("b").AsString(), "True");
    EXPECT_EQ(t.FieldByName("b").AsInteger(), 1);
    // The .75 is 18:00 on 31/12/2024; the field drops it when the value is set, so what is read
    // back is exactly 45657.
    t.FieldByName("d").SetAsDateTime(45657.75); // a date field keeps the day only
    EXPECT_DOUBLE_EQ(t.FieldByName("d").AsDateTime(), 45657.0);
    EXPECT_EQ(t.FieldByName("d").AsString(), "31/12/2024");
    t.FieldByName("dt").SetAsVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(t.FieldByName("dt").AsString(), "02/01/2024 03:04:05");
    // An empty variant makes the field null. Null then reads as an empty text and as date 0.0
    // without throwing, so only IsNull tells it from a real value.
    t.FieldByName("dt").SetAsVariant(QVariant());
    EXPECT_TRUE(t.FieldByName("dt").IsNull());
    EXPECT_EQ(t.FieldByName("dt").AsString(), "");
    EXPECT_EQ(t.FieldByName("dt").AsDateTime(), 0.0);

    struct Bad {
        const char *name;
        const char *field;
        const char *text;
        const char *message;
    };
    // The messages are compared in full. The decimal sign is a point, so "1,5" is refused.
    // "3000000000" is a proper number that does not fit an Integer field, so it gets the range
    // message, not the one for text that cannot be read.
    const Bad bad[] = {
        { "text to integer", "i", "12a", "'12a' is not a valid integer value for field 'i'" },
        { "text to float", "f", "1,5", "'1,5' is not a valid floating point value for field 'f'" },
        { "text to date", "d", "32/01/2024",
            "'32/01/2024' is not a valid date and time value for field 'd'" },
        { "text to Boolean", "b", "misschien",
            "'misschien' is not a valid Boolean value for field 'b'" },
        { "integer overflow", "i", "3000000000", "Value 3000000000 is out of range for field 'i'" },
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        try {
            t.FieldByName(b.field).SetAsString(b.text);
            ADD_FAILURE() << "no error";
        } catch (const EMemTableError &e) {
            EXPECT_EQ(e.message(), b.message);
        }
    }
    // A text field takes any text, so here the error comes when the value is read as an integer,
    // not when it is set.
    s.SetAsString("abc");
    try {
        (void)s.AsInteger();
        ADD_FAILURE() << "no error";
    } catch (const EMemTableError &e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid integer value for field 's'");
    }
}

// Runs one table through orders, filters and searches in turn. The record numbers expected later
// depend on the earlier steps, above all on VK1 being renamed to AA0.
TEST(MemTable, SortFilterAndLocate)
{
    TFDMemTable t;
    fillJournals(t);
    // ":D" sorts from high to low: the two rows with 30 come first and "dagb" decides between
    // them, then 12, then 7.
    t.SetIndexFieldNames("aantal:D;dagb:N");
    EXPECT_EQ(column(t, "dagb"), (QStringList { "AK1", "ak2", "VK1", "FIN" }));
    t.SetIndexFieldNames("dagb");
    // Capitals sort before small letters, so ak2 comes after VK1.
    EXPECT_EQ(column(t, "dagb"), (QStringList { "AK1", "FIN", "VK1", "ak2" }));
    // A refused order leaves the one in force unchanged.
    EXPECT_THROW(t.SetIndexFieldNames("nope"), EMemTableError);
    EXPECT_EQ(t.IndexFieldNames(), "dagb");

    // A post moves the record to its place in the order and the cursor follows it.
    t.Locate("dagb", "VK1");
    t.Edit();
    t.FieldByName("dagb").SetAsString("AA0");
    t.Post();
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("oms").AsString(), "Verkopen");

    t.SetFilter([](const TFDMemTable &tab) { return tab.FieldByName("aantal").AsInteger() >= 12; });
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(column(t, "dagb"), (QStringList { "AA0", "AK1", "ak2" }));
    // Locate searches the visible records only.
    EXPECT_FALSE(t.Locate("dagb", "FIN")); // hidden by the filter
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetIndexFieldNames(""); // physical order: AA0, AK1, FIN, ak2

    struct Case {
        const char *name;
        QString fields;
        QVariantList values;
        TLocateOptions options;
        int recNo; // 0: not found
    };
    // Record numbers are those of the stored order. "Aank" fits both AK1 and ak2, and the first
    // match, record 2, is taken; "aankopen b" fits only "Aankopen buitenland" at 4. With two
    // fields both must match, so 30 alone does not stop at AK1.
    const Case cases[] = {
        { "exact text", "dagb", { "FIN" }, {}, 3 },
        { "case differs", "dagb", { "fin" }, {}, 0 },
        { "case-insensitive", "dagb", { "fin" }, TLocateOption::CaseInsensitive, 3 },
        { "partial", "oms", { "Aank" }, TLocateOption::PartialKey, 2 },
        { "partial and case", "oms", { "aankopen b" },
            TLocateOption::PartialKey | TLocateOption::CaseInsensitive, 4 },
        { "two fields", "aantal;dagb", { 30, "ak2" }, {}, 4 },
        { "number as text", "aantal", { "7" }, {}, 3 },
        { "no match", "aantal", { 99 }, {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts at record 1, so a search that finds nothing must leave the cursor
        // there.
        t.First();
        EXPECT_EQ(t.Locate(c.fields, c.values, c.options), c.recNo != 0);
        EXPECT_EQ(t.RecNo(), c.recNo != 0 ? c.recNo : 1);
    }
    // Two fields with a single value is an error, not a search on the first field.
    EXPECT_THROW(t.Locate("dagb;oms", QVariantList { "x" }), EMemTableError);

    // A failing filter shows every record and reports its error; the table stays usable.
    t.SetFilter([](const TFDMemTable &tab) { return tab.FieldByName("nope").IsNull(); });
    EXPECT_THROW(t.SetFiltered(true), EMemTableError);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.RecNo(), 1);

    // An order set before the data brought its fields waits for them.
    TFDMemTable later;
    // On a table that has its fields, an unknown name throws, as above. Here there are none yet,
    // so the names are accepted; once the rows arrive "dagb" sorts them and the name that is still
    // unknown plays no part.
    later.SetIndexFieldNames("dagb:D;ontbreekt");
    later.AppendData(t);
    EXPECT_EQ(column(later, "dagb"), (QStringList { "ak2", "FIN", "AK1", "AA0" }));
}

// A bookmark marks a record, not a position: it must survive an insert in front of it and a new
// order, and end with the deletion of its record.
TEST(MemTable, BookmarksFollowTheRecord)
{
    TFDMemTable t;
    fillJournals(t);
    t.SetRecNo(3); // FIN
    const TBookmark b = t.GetBookmark();
    t.First();
    t.Insert();
    t.FieldByName("dagb").SetAsString("NEW");
    t.Post();
    t.SetIndexFieldNames("oms");
    ASSERT_TRUE(t.BookmarkValid(b));
    EXPECT_TRUE(t.GotoBookmark(b));
    EXPECT_EQ(t.FieldByName("dagb").AsString(), "FIN");
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(b));
    EXPECT_FALSE(t.GotoBookmark(b));
    // A bookmark that was never taken from a table is not valid.
    EXPECT_FALSE(t.BookmarkValid(TBookmark {}));

    // A bookmark of a deleted record never points at a later one.
    TFDMemTable src;
    fillJournals(src);
    TFDMemTable one;
    one.AddField("dagb", FieldType::String);
    one.Open();
    one.Append();
    // An explicit Post stores a record even when no field was set; only moving the cursor away
    // drops an untouched one.
    one.Post();
    const TBookmark gone = one.GetBookmark();
    one.Delete();
    // The new rows come in after the only record was deleted and may not be mistaken for it,
    // whichever row takes its place.
    one.AppendData(src);
    EXPECT_EQ(one.RecordCount(), 4);
    EXPECT_FALSE(one.BookmarkValid(gone));
}

// Shows what each way of filling a table takes from the source and what it leaves alone. Rows come
// in the order the source shows, here descending on "dagb", not in the order it stores them.
TEST(MemTable, AppendDataCopyDataSetAndClose)
{
    TFDMemTable src;
    fillJournals(src);
    src.SetIndexFieldNames("dagb:D");

    // A table without fields takes the source's; Close drops them with the rows.
    TFDMemTable list;
    list.AppendData(src);
    EXPECT_EQ(list.FieldNames(), (QStringList { "dagb", "oms", "aantal", "saldo" }));
    EXPECT_EQ(column(list, "dagb"), (QStringList { "ak2", "VK1", "FIN", "AK1" }));
    // Fields that came with the data go with it, while those defined through AddField stay, as the
    // Close of own further down shows.
    list.Close();
    EXPECT_EQ(list.FieldCount(), 0);

    // Defined fields stay; columns are matched by name and converted where types differ.
    TFDMemTable own;
    // The name differs in case and the type is text, yet the counts arrive, as "30" for example.
    // "extra" has no match in the source and stays null.
    own.AddField("AANTAL", FieldType::String, 5);
    own.AddField("extra", FieldType::Integer);
    own.AppendData(src);
    // A second call adds to the rows already there: two times four are eight.
    own.AppendData(src);
    EXPECT_EQ(own.RecordCount(), 8);
    EXPECT_EQ(own.FieldByName("aantal").AsString(), "30");
    EXPECT_TRUE(own.FieldByName("extra").IsNull());
    // A value that does not convert appends nothing at all.
    TFDMemTable texts;
    texts.AddField("aantal", FieldType::String);
    texts.Open();
    // "5" converts to an integer and "vijf" does not. The failure comes after a row that would
    // have gone in, so the count below shows that this row is not kept either.
    for (const char *v : { "5", "vijf" }) {
        texts.Append();
        texts.FieldByName("aantal").SetAsString(v);
        texts.Post();
    }
    TFDMemTable numbers;
    numbers.AddField("aantal", FieldType::Integer);
    numbers.AddField("oms", FieldType::String);
    numbers.AppendData(src);
    EXPECT_THROW(numbers.AppendData(texts), EMemTableError);
    EXPECT_EQ(numbers.RecordCount(), 4);
    EXPECT_EQ(column(numbers, "oms"),
        (QStringList { "Aankopen buitenland", "Verkopen", "Bank KBC", "Aankopen" }));

    own.Close();
    EXPECT_EQ(own.FieldCount(), 2);
    EXPECT_EQ(own.RecordCount(), 0);

    TFDMemTable copy;
    copy.CopyDataSet(src);
    EXPECT_EQ(column(copy, "dagb"), (QStringList { "ak2", "VK1", "FIN", "AK1" }));
    // The copy has the rows in the source's order but not the order setting itself.
    EXPECT_EQ(copy.IndexFieldNames(), "");
    copy.First();
    copy.Edit();
    copy.FieldByName("oms").SetAsString("changed");
    copy.Post();
    src.Locate("dagb", "ak2");
    EXPECT_EQ(src.FieldByName("oms").AsString(), "Aankopen buitenland"); // a real copy
}

TEST(MemTable, AppendDataKeepsNullsAndEditedTexts)
{
    // A source with null cells and a text edited to a longer one (its old text left behind).
    TFDMemTable src;
    src.AddField("dagb", FieldType::String, 6);
    src.AddField("aantal", FieldType::Integer);
    src.AddField("saldo", FieldType::Currency);
    src.Open();
    const struct {
        const char *dagb;
        QVariant aantal;
    } rows[] = { { "AK1", 3 }, { nullptr, QVariant() }, { "FIN", 7 } };
    // A row without "dagb" leaves the field unset, and its empty variant makes "aantal" null, so
    // the second record is null in both fields.
    for (const auto &r : rows) {
        src.Append();
        if (r.dagb)
            src.FieldByName("dagb").SetAsString(r.dagb);
        src.FieldByName("aantal").SetAsVariant(r.aantal);
        src.Post();
    }
    src.First();
    src.Edit();
    src.FieldByName("dagb").SetAsString("AANK01");
    src.Post();

    TFDMemTable list;
    // "saldo" exists only in the source and is left out; "ontbreekt" exists only in the list and
    // stays null for every row.
    list.AddField("dagb", FieldType::String, 6);
    list.AddField("aantal", FieldType::Integer);
    list.AddField("ontbreekt", FieldType::String);
    list.AppendData(src);
    // The second load adds to a table that already holds texts, so these must still be right after
    // the new ones are joined to them.
    list.AppendData(src);
    ASSERT_EQ(list.RecordCount(), 6);
    EXPECT_EQ(column(list, "dagb"), (QStringList { "AANK01", "", "FIN", "AANK01", "", "FIN" }));
    EXPECT_EQ(column(list, "aantal"), (QStringList { "3", "", "7", "3", "", "7" }));
    for (int recNo = 1; recNo <= 6; ++recNo) {
        list.SetRecNo(recNo);
        // Each load brings three rows with the null one in the middle, so records 2 and 5 are
        // null: 2 % 3 and 5 % 3 are both 2.
        const bool nullRow = recNo % 3 == 2;
        EXPECT_EQ(list.FieldByName("dagb").IsNull(), nullRow);
        EXPECT_EQ(list.FieldByName("aantal").IsNull(), nullRow);
        EXPECT_TRUE(list.FieldByName("ontbreekt").IsNull());
    }

    // Only the visible records of a filtered source come along.
    src.SetFilter([](const TFDMemTable &t) { return !t.FieldByName("dagb").IsNull(); });
    src.SetFiltered(true);
    TFDMemTable shown;
    shown.AppendData(src);
    EXPECT_EQ(column(shown, "dagb"), (QStringList { "AANK01", "FIN" }));
    EXPECT_EQ(column(shown, "aantal"), (QStringList { "3", "7" }));
}

TEST(MemTable, AppendDataOfATableNoLongerNeededGivesWhatACopyGives)
{
    // A decoded answer: a row of nulls and a text edited to a longer one.
    const auto answer = [] {
        auto t = std::make_unique<TFDMemTable>();
        fillJournals(*t);
        t->Append();
        t->Post();
        t->First();
        t->Edit();
        t->FieldByName("oms").SetAsString("Verkopen binnenland");
        t->Post();
        return t;
    };
    // The list of a window: a calculated field, a filter, an order.
    const auto prepareList = [](TFDMemTable &t, bool textCount) {
        if (textCount) {
            t.AddField("dagb", FieldType::String, 6);
            t.AddField("oms", FieldType::String, 40);
            t.AddField("aantal", FieldType::String, 5);
        }
        t.AddCalcField("CFoms", FieldType::String, 60);
        t.SetOnCalcFields([](TFDMemTable &x) {
            x.FieldByName("CFoms").SetAsString(
                x.FieldByName("dagb").AsString() + " - " + x.FieldByName("oms").AsString());
        });
        t.SetFilter([](const TFDMemTable &x) { return x.FieldByName("aantal").AsString() != "7"; });
        t.SetFiltered(true);
        t.SetIndexFieldNames("dagb");
    };
    // Counts the notices that the whole table changed; other changes and the position are ignored.
    struct Resets : TableObserver {
        int count = 0;
        void tableDid(Change c, int) override { count += c == Change::Reset ? 1 : 0; }
    };
    // Each case changes one condition from the plain one, an empty list and an unfiltered source
    // of the same types. The result must be that of a copy in all four.
    const struct {
        const char *what;
        bool textCount; // the list defines "aantal" as text: converted, not taken over
        bool rowsBefore; // the list already holds rows
        bool filteredSource; // only the source's visible rows come along
    } cases[] = {
        { "an empty list", false, false, false },
        { "a list with rows", false, true, false },
        { "a column of another type", true, false, false },
        { "a filtered source", false, false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TFDMemTable moved, copied;
        prepareList(moved, c.textCount);
        prepareList(copied, c.textCount);
        if (c.rowsBefore) {
            moved.AppendData(*answer());
            copied.AppendData(*answer());
        }
        // Two equal sources: one is copied from, the other is given away.
        auto source = answer(), twin = answer();
        if (c.filteredSource)
            for (TFDMemTable *t : { source.get(), twin.get() }) {
                // Of the filled rows only VK1 and ak2 have a balance above zero.
                t->SetFilter([](const TFDMemTable &x) { return x.FieldByName("saldo").AsFloat() > 0; });
                t->SetFiltered(true);
            }
        Resets seen;
        // Registered after the earlier rows were loaded, so only this load is counted. It is
        // removed again because the table keeps being used, while the observer is a local that
        // goes before the table does.
        moved.addObserver(&seen);
        copied.AppendData(*twin);
        moved.AppendData(std::move(*source));
        moved.removeObserver(&seen);

        // At least one notice is asked for; the load may give more.
        EXPECT_GE(seen.count, 1);
        // The table given away still exists but is closed and empty.
        EXPECT_FALSE(source->Active());
        EXPECT_EQ(source->RecordCount(), 0);
        // These stop the case on a difference, since the loops below read both tables by the same
        // names and record numbers.
        ASSERT_EQ(moved.FieldNames(), copied.FieldNames());
        ASSERT_EQ(moved.RecordCount(), copied.RecordCount());
        EXPECT_EQ(moved.RecNo(), 1);
        for (const QString &f : copied.FieldNames()) {
            SCOPED_TRACE(f.toStdString());
            EXPECT_EQ(column(moved, f), column(copied, f));
            for (int recNo = 1; recNo <= copied.RecordCount(); ++recNo) {
                moved.SetRecNo(recNo);
                copied.SetRecNo(recNo);
                EXPECT_EQ(moved.FieldByName(f).IsNull(), copied.FieldByName(f).IsNull());
            }
        }
        // The taken rows are the list's own: they are edited and added to as usual.
        EXPECT_FALSE(moved.Locate("dagb", "FIN")); // filtered out
        ASSERT_TRUE(moved.Locate("dagb", "VK1"));
        // The new text is longer than the one taken over, so storing it needs room of the list's
        // own. The calculated text must follow the change.
        moved.Edit();
        moved.FieldByName("oms").SetAsString("Verkopen binnenland en buitenland");
        moved.Post();
        EXPECT_EQ(moved.FieldByName("CFoms").AsString(), "VK1 - Verkopen binnenland en buitenland");
        // KAS has no count; a null reads as an empty text, which is not "7", so the filter shows
        // the row and the number of records goes up by one.
        moved.Append();
        moved.FieldByName("dagb").SetAsString("KAS");
        moved.Post();
        EXPECT_EQ(moved.RecordCount(), copied.RecordCount() + 1);
    }
}

// A calculated field is filled from the handler after a load and after a post, and it takes part
// in filters, but it is not saved with the data.
TEST(MemTable, CalculatedFieldsFollowTheData)
{
    TFDMemTable src;
    fillJournals(src);

    // The window defines its calculated column; the rest comes with the data.
    TFDMemTable list;
    // Defined before any data, so it comes first in the list of fields. The handler may name
    // "dagb" and "oms", which arrive only with AppendData.
    list.AddCalcField("CFoms", FieldType::String, 60);
    list.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName("CFoms").SetAsString(
            t.FieldByName("dagb").AsString() + " - " + t.FieldByName("oms").AsString());
    });
    list.AppendData(src);
    EXPECT_EQ(list.FieldNames(), (QStringList { "CFoms", "dagb", "oms", "aantal", "saldo" }));
    EXPECT_EQ(list.FieldByName("CFoms").AsString(), "VK1 - Verkopen");
    list.SetFilter(
        [](const TFDMemTable &t) { return t.FieldByName("CFoms").AsString().startsWith("A"); });
    list.SetFiltered(true);
    // Only "AK1 - Aankopen" starts with a capital A; "ak2 - ..." does not match.
    EXPECT_EQ(list.RecordCount(), 1); // filters see calculated values

    list.SetFiltered(false);
    list.Locate("dagb", "FIN");
    list.Edit();
    list.FieldByName("oms").SetAsString("Kas");
    list.Post();
    EXPECT_EQ(list.FieldByName("CFoms").AsString(), "FIN - Kas");
    EXPECT_FALSE(list.SaveToBytes(TFDStorageFormat::sfXML).contains("CFoms")); // not data

    // The calculated field was defined on the list itself and stays; the four that came with the
    // data go.
    list.Close();
    EXPECT_EQ(list.FieldNames(), (QStringList { "CFoms" }));

    // Only calculated fields may be set by the handler.
    TFDMemTable bad;
    bad.AddField("a", FieldType::Integer);
    bad.AddCalcField("c", FieldType::Integer);
    bad.SetOnCalcFields([](TFDMemTable &t) { t.FieldByName("a").SetAsInteger(1); });
    bad.Open();
    bad.Append();
    // The handler's error comes out of Post, but by then the record is stored and the table is
    // back in browse state, so posting again does not add it twice.
    EXPECT_THROW(bad.Post(), EMemTableError);
    EXPECT_EQ(bad.State(), TDataSetState::dsBrowse); // the record is stored once
    EXPECT_EQ(bad.RecordCount(), 1);
}

TEST(MemTable, ColumnWiseCalculationGivesWhatTheRowWiseOneGives)
{
    // The same two calculated columns, computed a row at a time through the fields and a
    // column at a time; "CFsoort" stays null where the balance is zero.
    const auto defineRowWise = [](TFDMemTable &t) {
        // The condition on the balance has no else: a cell the handler does not set must be null,
        // also after it held a text.
        t.AddCalcField("CFoms", FieldType::String, 60);
        t.AddCalcField("CFsoort", FieldType::String, 10);
        t.SetOnCalcFields([](TFDMemTable &x) {
            x.FieldByName("CFoms").SetAsString(x.FieldByName("dagb").AsString() + " - " + x.FieldByName("oms").AsString());
            if (x.FieldByName("saldo").AsFloat() != 0)
                x.FieldByName("CFsoort").SetAsString(x.FieldByName("aantal").AsInteger() > 10 ? "groot" : "klein");
        });
    };
    const auto defineColumnWise = [](TFDMemTable &t) {
        // The callback keeps references to both fields, so these must stay valid while the data
        // brings in further fields.
        TField &cfOms = t.AddCalcField("CFoms", FieldType::String, 60);
        TField &cfSoort = t.AddCalcField("CFsoort", FieldType::String, 10);
        t.SetOnCalcColumns([&t, &cfOms, &cfSoort](TCalcRows &rows) {
            // The data fields are looked up on each call, because they do not exist yet when the
            // callback is set.
            const auto dagb = rows.texts(t.FieldByName("dagb")), oms = rows.texts(t.FieldByName("oms"));
            auto out = rows.textWriter(cfOms);
            // The range may be the whole table after a load or one row after a post; r is used
            // alike for reading and writing, so the loop has to run from begin to end and not from
            // 0.
            for (size_t r = rows.begin(); r < rows.end(); ++r)
                out.set(r, { dagb[r], u" - ", oms[r] });
            const auto aantal = rows.integers(t.FieldByName("aantal"));
            const auto saldo = rows.numbers(t.FieldByName("saldo"));
            auto soort = rows.textWriter(cfSoort);
            for (size_t r = rows.begin(); r < rows.end(); ++r)
                if (saldo[r] != 0)
                    soort.set(r, aantal[r] > 10 ? u"groot" : u"klein");
        });
    };
    struct Changes : TableObserver {
        QList<int> seen;
        // Packs the kind and the position of a change into one number, so a kind of 2 at position
        // 3 is 2003. Equal lists mean the same notices in the same order.
        void tableDid(Change c, int pos) override { seen << int(c) * 1000 + pos; }
    };
    // Compares null separately from text, and moves the cursors of both tables.
    const auto same = [](TFDMemTable &a, TFDMemTable &b) {
        ASSERT_EQ(a.RecordCount(), b.RecordCount());
        for (const char *f : { "dagb", "CFoms", "CFsoort" }) {
            SCOPED_TRACE(f);
            EXPECT_EQ(column(a, f), column(b, f));
            for (int recNo = 1; recNo <= a.RecordCount(); ++recNo) {
                a.SetRecNo(recNo);
                b.SetRecNo(recNo);
                EXPECT_EQ(a.FieldByName(f).IsNull(), b.FieldByName(f).IsNull());
            }
        }
    };
    for (const bool moved : { false, true }) {
        SCOPED_TRACE(moved ? "a decoded answer taken over" : "an answer copied");
        TFDMemTable rowWise, columnWise;
        defineRowWise(rowWise);
        defineColumnWise(columnWise);
        Changes rowSeen, columnSeen;
        rowWise.addObserver(&rowSeen);
        columnWise.addObserver(&columnSeen);
        // Both tables get the same steps in the same order, since the lists of notices are
        // compared at the end.
        for (TFDMemTable *t : { &rowWise, &columnWise }) {
            // Filtered and ordered on a calculated column: the view sees the computed texts.
            t->SetFilter([](const TFDMemTable &x) { return !x.FieldByName("CFoms").AsString().startsWith("FIN"); });
            t->SetFiltered(true);
            t->SetIndexFieldNames("CFoms:D");
            TFDMemTable answer;
            fillJournals(answer);
            answer.Append(); // a row of nulls
            answer.Post();
            if (moved)
                t->AppendData(std::move(answer));
            else
                t->AppendData(answer);
        }
        same(rowWise, columnWise);
        // Four journals and the row of nulls are five; FIN is hidden by its calculated text.
        EXPECT_EQ(columnWise.RecordCount(), 4); // "FIN" filtered out
        for (TFDMemTable *t : { &rowWise, &columnWise }) {
            ASSERT_TRUE(t->Locate("dagb", "VK1"));
            EXPECT_EQ(t->FieldByName("CFoms").AsString(), "VK1 - Verkopen");
            EXPECT_EQ(t->FieldByName("CFsoort").AsString(), "groot");
        }

        // A post recomputes its row only; appended and inserted rows get theirs.
        for (TFDMemTable *t : { &rowWise, &columnWise }) {
            ASSERT_TRUE(t->Locate("dagb", "AK1"));
            t->Edit();
            // With the balance at zero "CFsoort" is no longer written. It was "groot", so the old
            // text has to be cleared for the row to end up null.
            t->FieldByName("saldo").SetAsFloat(0);
            t->FieldByName("oms").SetAsString("Aankopen binnenland en buitenland");
            t->Post();
            t->Append();
            t->FieldByName("dagb").SetAsString("KAS");
            // The balance is not zero but the count is null, so both ways must treat a null count
            // alike when choosing the text.
            t->FieldByName("saldo").SetAsFloat(5);
            t->Post();
            t->First();
            t->Insert();
            t->FieldByName("dagb").SetAsString("FIN2"); // filtered out once posted
            t->Post();
        }
        same(rowWise, columnWise);
        // The observers are locals, declared after the tables; they leave before they are
        // destroyed.
        rowWise.removeObserver(&rowSeen);
        columnWise.removeObserver(&columnSeen);
        EXPECT_EQ(rowSeen.seen, columnSeen.seen);
        EXPECT_TRUE(columnWise.Locate("dagb", "AK1"));
        EXPECT_EQ(columnWise.FieldByName("CFoms").AsString(), "AK1 - Aankopen binnenland en buitenland");
        EXPECT_TRUE(columnWise.FieldByName("CFsoort").IsNull());
    }

    // Readers and writers keep to their field's type, their table and calculated fields.
    TFDMemTable t, other;
    fillJournals(other);
    t.AddField("dagb", FieldType::String, 6);
    t.AddField("saldo", FieldType::Float);
    t.AddCalcField("CFaantal", FieldType::Integer);
    // One misuse each: a number read as text, a float read as integers, a field of another table,
    // writing to a data field, and a text writer on a calculated field that is not text.
    const std::function<void(TCalcRows &)> misuses[] = {
        [&t](TCalcRows &rows) { rows.texts(t.FieldByName("saldo")); },
        [&t](TCalcRows &rows) { rows.integers(t.FieldByName("saldo")); },
        [&other](TCalcRows &rows) { rows.texts(other.FieldByName("dagb")); },
        [&t](TCalcRows &rows) { rows.textWriter(t.FieldByName("dagb")); },
        [&t](TCalcRows &rows) { rows.textWriter(t.FieldByName("CFaantal")); },
    };
    for (const auto &misuse : misuses) {
        // Close drops the row of the round before and keeps the defined fields, so each misuse
        // starts empty and the count of 1 belongs to its own Post.
        t.Close();
        t.SetOnCalcColumns(misuse);
        t.Open();
        t.Append();
        t.FieldByName("dagb").SetAsString("X");
        EXPECT_THROW(t.Post(), EMemTableError);
        // As with the handler set per row, the error is reported after the record was stored.
        EXPECT_EQ(t.RecordCount(), 1); // the record is stored once
    }
}

TEST(MemTable, CalculatedTextsComposedWhereTheColumnKeepsThem)
{
    // Each row's "CFtekst" is composed in place from its "oms": the pieces between "|"
    // with a carriage return between them; "-" leaves the cell unfinished (null), a "#"
    // at the end clears what was composed. The column's room is kept small, so cells
    // grow it while they are composed.
    const QString longText(5000, u'x');
    // "text" is what AsString must give and "null" whether the cell counts as null; the "-" case
    // and the empty ones read the same and differ only in that. The long case composes 10001
    // units, far more than the room reserved.
    const struct {
        const char *what;
        QString oms, text;
        bool null;
    } cases[] = {
        { "pieces and units", "Factuur 12|Levering|REF-7", "Factuur 12\rLevering\rREF-7", false },
        { "nothing composed", "", "", false },
        { "left unfinished", "-", "", true },
        { "cleared", "Factuur|13#", "", false },
        { "longer than the room", longText + "|" + longText, longText + "\r" + longText, false },
        { "after a long one", "Kort", "Kort", false },
    };
    TFDMemTable t;
    t.AddField("oms", FieldType::String);
    TField &cf = t.AddCalcField("CFtekst", FieldType::String, 20000);
    t.SetOnCalcColumns([&t, &cf](TCalcRows &rows) {
        const auto oms = rows.texts(t.FieldByName("oms"));
        auto out = rows.textWriter(cf);
        // Far less than the texts need, so the column must grow while a cell is partly composed
        // without losing what is already in it.
        out.reserve(4);
        for (size_t r = rows.begin(); r < rows.end(); ++r) {
            QStringView in = oms[r];
            // No cell is started for this row, and that is what leaves it null. An empty "oms"
            // does reach finish and becomes an empty text.
            if (in == u"-")
                continue;
            auto cell = out.cell(r);
            const bool clear = in.endsWith(u'#');
            bool first = true;
            for (QStringView piece : (clear ? in.chopped(1) : in).split(u'|')) {
                // std::exchange gives true for the first piece only, so the separator goes between
                // pieces: three pieces get two carriage returns.
                if (!std::exchange(first, false))
                    cell.append(QChar(u'\r'));
                cell.append(piece);
            }
            // For "Factuur|13#" both pieces have been composed by now; clearing drops them, and
            // finish then stores an empty text instead of a null.
            if (clear)
                cell.clear();
            cell.finish();
        }
    });
    const auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        t.First();
        // Walks the cases and the records side by side, which works because the table has no order
        // or filter and keeps the rows as they were loaded.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_FALSE(t.Eof());
            EXPECT_EQ(cf.IsNull(), c.null);
            EXPECT_EQ(cf.AsString(), c.text);
            t.Next();
        }
    };
    TFDMemTable answer;
    answer.AddField("oms", FieldType::String);
    answer.Open();
    for (const auto &c : cases) {
        answer.Append();
        answer.FieldByName("oms").SetAsString(c.oms);
        answer.Post();
    }
    t.AppendData(std::move(answer));
    check("loaded");

    // A row edited is composed again: a shorter text where the old one was, a longer one
    // at the end; the other rows keep theirs.
    for (const auto &[recNo, oms, text] : { std::tuple { 1, "Kort|er", "Kort\rer" }, { 6, "Veel|langer|dan kort", "Veel\rlanger\rdan kort" } }) {
        t.SetRecNo(recNo);
        t.Edit();
        t.FieldByName("oms").SetAsString(oms);
        t.Post();
        EXPECT_EQ(cf.AsString(), text);
    }
    // Records 2, 5 and 3 hold the empty, the very long and the null cell; none of them was edited,
    // so each must read as before.
    t.SetRecNo(2);
    EXPECT_EQ(cf.AsString(), "");
    t.SetRecNo(5);
    EXPECT_EQ(cf.AsString(), longText + "\r" + longText);
    t.SetRecNo(3);
    EXPECT_TRUE(cf.IsNull());
}

// The pattern has to cover the whole text: "%" stands for any run of characters, also none, and
// "_" for exactly one. "V_1" fits VK1 but not VK12, where the 2 is left over, and an empty pattern
// fits only an empty text.
TEST(MemTable, LikeMatchesFilterPatterns)
{
    struct Case {
        const char *text;
        const char *pattern;
        bool sensitive;
        bool insensitive;
    };
    // The long row of a's against many "%a" groups can never match, as the text has no c. A
    // matcher that tried every way of dividing the a's would need a great many steps to find that
    // out.
    const Case cases[] = {
        { "VK1", "VK1", true, true },
        { "VK1", "V%", true, true },
        { "VK1", "%1", true, true },
        { "VK1", "v%", false, true },
        { "VK12", "V_1", false, false },
        { "VK1", "V_1", true, true },
        { "", "%", true, true },
        { "", "", true, true },
        { "A", "", false, false },
        { "AK 01", "%K%0%", true, true },
        { "aaaaaaaaaaaaaaaaaaaaaaaab", "%a%a%a%a%a%a%c", false, false },
        { "FIN", "%%", true, true },
        { "FIN", "F%N%", true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        // Without a third argument letter case counts, so "v%" matches VK1 only in the second
        // call.
        EXPECT_EQ(LikeMatch(QString(c.text), QString(c.pattern)), c.sensitive);
        EXPECT_EQ(
            LikeMatch(QString(c.text), QString(c.pattern), Qt::CaseInsensitive), c.insensitive);
    }
}
