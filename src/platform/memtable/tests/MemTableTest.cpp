#include "MemTable.h"

#include <gtest/gtest.h>

using namespace ksb::memtable;

namespace {

// A small journal list: code, description, number of documents, balance.
void fillJournals(TFDMemTable &t)
{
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
    t.First();
}

QStringList column(TFDMemTable &t, const QString &field)
{
    QStringList out;
    t.First();
    while (!t.Eof()) {
        out << t.FieldByName(field).AsString();
        t.Next();
    }
    return out;
}

} // namespace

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
    t.Prior();
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_FALSE(t.Eof());
    EXPECT_TRUE(t.SetRecNo(2));
    EXPECT_EQ(t.FieldByName("DAGB").AsString(), "AK1"); // names without regard to case
    EXPECT_FALSE(t.SetRecNo(5));
    EXPECT_EQ(t.RecNo(), 2);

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

TEST(MemTable, RestoresRecordNumberAfterReRead)
{
    struct Case {
        const char *name;
        int recNo;
        int expected;
    };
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
    EXPECT_EQ(t.FindField("nope"), nullptr);
    try {
        t.FieldByName("nope");
        FAIL() << "expected an error";
    } catch (const EMemTableError &e) {
        EXPECT_EQ(e.message(), "Field 'nope' not found");
    }
    EXPECT_THROW(t.AddField("DAGB", FieldType::String), EMemTableError); // rows present
}
