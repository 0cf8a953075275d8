/*
 * Checks that a table saved as XML or JSON reads back with the same name, fields and values, and
 * that malformed input is refused. One test writes a filled table and loads it again through a
 * buffer, a file and a byte array; the others feed literal bytes to the loader. After a refusal
 * the table must be closed and without fields, so a failed load leaves nothing half built.
 */
#include "MemTable.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>

using namespace ksb::memtable;

namespace {

// The matching-lines table that the bookkeeping windows send as a stream.
void fillMatchingLines(TFDMemTable &t)
{
    t.SetName("CDSafp");
    t.AddField("kl", FieldType::String, 1);
    t.AddField("klnr", FieldType::String, 10);
    t.AddField("bjnr", FieldType::Integer);
    t.AddField("bedrag", FieldType::Float);
    t.AddField("ok", FieldType::Boolean);
    t.AddField("datum", FieldType::Date);
    t.AddField("ts", FieldType::DateTime);
    t.Open();
    t.Append();
    t.FieldByName("kl").SetAsString("K");
    // Holds the characters that XML has to escape inside an attribute: angle brackets, an
    // ampersand and a double quote.
    t.FieldByName("klnr").SetAsString("<00&12\">");
    t.FieldByName("bjnr").SetAsInteger(12);
    t.FieldByName("bedrag").SetAsFloat(-1234.56);
    t.FieldByName("ok").SetAsBoolean(true);
    t.FieldByName("datum").SetAsDateTime(45657);
    // The fraction is the time of day: .5 is noon on the same day as "datum", so losing the time
    // would show in the comparison.
    t.FieldByName("ts").SetAsDateTime(45657.5);
    t.Post();
    t.Append();
    // One character but two bytes in UTF-8; it has to come back whole from a field of size 1.
    t.FieldByName("kl").SetAsString(QString::fromUtf8("é"));
    t.Post(); // the other fields stay null
}

} // namespace

TEST(TableStream, RoundTripsInBothForms)
{
    TFDMemTable src;
    fillMatchingLines(src);
    for (TFDStorageFormat f : { TFDStorageFormat::sfXML, TFDStorageFormat::sfJSON }) {
        SCOPED_TRACE(f == TFDStorageFormat::sfXML ? "XML" : "JSON");
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        src.SaveToStream(buf, f);
        buf.close();
        // Reopening puts the buffer back at its start; after writing, its position was at the end.
        buf.open(QIODevice::ReadOnly);
        TFDMemTable t;
        // No format is passed here, so the loader has to tell XML from JSON by the bytes
        // themselves.
        t.LoadFromStream(buf);
        EXPECT_EQ(t.Name(), "CDSafp");
        EXPECT_EQ(t.FieldNames(), src.FieldNames());
        EXPECT_EQ(t.FieldByName("klnr").Size(), 10);
        // An assertion rather than an expectation, because the reads below depend on both records
        // being there.
        ASSERT_EQ(t.RecordCount(), 2);
        t.First();
        EXPECT_EQ(t.FieldByName("klnr").AsString(), "<00&12\">");
        EXPECT_EQ(t.FieldByName("bjnr").AsInteger(), 12);
        // Compared with a small tolerance because the amount passes through text. The dates are
        // compared exactly: 45657 and 45657.5 have an exact binary form.
        EXPECT_DOUBLE_EQ(t.FieldByName("bedrag").AsFloat(), -1234.56);
        EXPECT_TRUE(t.FieldByName("ok").AsBoolean());
        EXPECT_EQ(t.FieldByName("datum").AsDateTime(), 45657.0);
        EXPECT_EQ(t.FieldByName("ts").AsDateTime(), 45657.5);
        t.Next();
        EXPECT_EQ(t.FieldByName("kl").AsString(), QString::fromUtf8("é"));
        EXPECT_TRUE(t.FieldByName("bjnr").IsNull());
        EXPECT_TRUE(t.FieldByName("ts").IsNull());
        t.Close();
        EXPECT_EQ(t.FieldCount(), 0); // the fields came with the data
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("groepen.xml");
    src.SaveToFile(path, TFDStorageFormat::sfXML);
    TFDMemTable fromFile;
    fromFile.LoadFromFile(path);
    EXPECT_EQ(fromFile.RecordCount(), 2);
    EXPECT_THROW(fromFile.LoadFromFile(dir.filePath("missing.xml")), EMemTableError);

    // A name that cannot be an XML attribute is refused rather than written unreadable;
    // the JSON form takes it.
    TFDMemTable odd;
    odd.AddField("bedrag incl", FieldType::Float);
    odd.Open();
    // Aims at the path of the good file on purpose: the refusal has to come without damaging what
    // is already stored there.
    EXPECT_THROW(odd.SaveToFile(path, TFDStorageFormat::sfXML), EMemTableError);
    fromFile.LoadFromFile(path); // the earlier file is still whole
    EXPECT_EQ(fromFile.RecordCount(), 2);
    TFDMemTable back;
    back.LoadFromBytes(odd.SaveToBytes(TFDStorageFormat::sfJSON));
    EXPECT_EQ(back.FieldNames(), QStringList { "bedrag incl" });
}

TEST(TableStream, ReadsCurrentValuesAndSkipsDeletedRows)
{
    // Three kinds of row: an unchanged one with only Original values, a modified one with Original
    // and Current values, and a deleted one. The load should keep the first two, with the Current
    // values for the modified row.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<FDBS Version="15"><Manager><TableList><Table Name="ICL">
 <ColumnList>
  <Column Name="klnr" DataType="AnsiString" Size="10"/>
  <Column Name="bedrag" DataType="FmtBCD"/>
  <Column Name="nr" DataType="Int16"/>
 </ColumnList>
 <RowList>
  <Row RowID="0"><Original klnr="000123" bedrag="10.5" nr="1"/></Row>
  <Row RowID="1" RowState="Modified"><Original klnr="old" nr="2"/><Current klnr="new" nr="2"/></Row>
  <Row RowID="2" RowState="Deleted"><Original klnr="gone" nr="3"/></Row>
 </RowList>
</Table></TableList></Manager></FDBS>)";
    TFDMemTable t;
    t.LoadFromBytes(xml);
    // FmtBCD has no type of its own in the table and is read as Float.
    EXPECT_EQ(t.FieldByName("bedrag").DataType(), FieldType::Float);
    ASSERT_EQ(t.RecordCount(), 2);
    t.Last();
    EXPECT_EQ(t.FieldByName("klnr").AsString(), "new");
    // The modified row gives no "bedrag", and a missing attribute must read as null, not as zero.
    EXPECT_TRUE(t.FieldByName("bedrag").IsNull());
}

TEST(TableStream, RefusesMalformedStreams)
{
    // The message is the start of the expected text, not the whole, so that a parser may add its
    // own detail after "malformed XML" or "malformed JSON". Rows are counted from 1 in the
    // messages: the only row is "row 1".
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    const Case cases[] = {
        { "empty", "", "Table stream: neither the XML nor the JSON table form" },
        { "no table", "<FDBS/>", "Table stream: no table found" },
        { "broken XML", "<FDBS><Manager><TableList><Table Name=\"x\">",
            "Table stream: malformed XML" },
        { "document type", "<!DOCTYPE x [<!ENTITY a \"b\">]><FDBS/>",
            "Table stream: document type declarations are not accepted" },
        { "unknown type",
            R"(<FDBS><Table><ColumnList><Column Name="a" DataType="Cursor"/></ColumnList></Table></FDBS>)",
            "Table stream: column 'a' has the unknown data type 'Cursor'" },
        { "bad value",
            R"(<FDBS><Table><ColumnList><Column Name="a" DataType="Int32"/></ColumnList><RowList><Row><Original a="x1"/></Row></RowList></Table></FDBS>)",
            "Table stream: row 1, column 'a': 'x1' is not a valid Int32 value" },
        { "unknown column",
            R"(<FDBS><Table><ColumnList><Column Name="a" DataType="Int32"/></ColumnList><RowList><Row><Original b="1"/></Row></RowList></Table></FDBS>)",
            "Table stream: row 1 has a value for the unknown column 'b'" },
        { "broken JSON", "{\"FDBS\":{", "Table stream: malformed JSON" },
        { "JSON without columns", R"({"FDBS":{"Manager":{"TableList":[{"Name":"x"}]}}})",
            "Table stream: the table has no column list" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFDMemTable t;
        try {
            t.LoadFromBytes(c.bytes);
            // Reached only when the load did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EMemTableError &e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.message))) << e.what();
        }
        // In the "bad value" case the column list is valid and only a later row fails, so this
        // also checks that columns already read do not stay behind.
        EXPECT_EQ(t.FieldCount(), 0);
        EXPECT_FALSE(t.Active());
    }
}
