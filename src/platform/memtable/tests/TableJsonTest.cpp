/*
 * Checks the JSON form of a memory table in both directions, with GoogleTest. A shared sample,
 * kAllTypes, is decoded cell by cell, encoded again and then damaged at random, while smaller
 * texts are built inside the tests to hit one rule at a time. Refused input must raise an
 * ETableJsonError and leave the table closed and without fields. The last two tests turn to
 * scanTableJson, which reports by its return value whether it read the text: its table is
 * compared, as encoded JSON, with what the simdjson DOM route makes of the same bytes. Each test
 * builds its own tables, so they can run in any order.
 */
#include "TableJson.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

using namespace ksb::memtable;

namespace {

// One dataset with every wire type, a null in each column and texts that need escaping.
const char *const kAllTypes = R"({"table":[
  ["naam",26,0,0,0,40,0,0,true,false,0,false,false],
  ["nr",6,1,0,0,0,0,0,true,false,0,false,false],
  ["groot",18,2,0,0,0,0,0,true,false,0,false,false],
  ["bedrag",7,3,0,0,0,0,0,true,false,0,false,false],
  ["munt",25,4,0,0,0,0,0,true,false,0,false,false],
  ["actief",4,5,0,0,0,0,0,true,false,0,false,false],
  ["ts",11,6,0,0,0,0,0,true,false,0,false,false],
  ["datum",2,7,0,0,0,0,0,true,false,0,false,false],
  ["data",33,8,0,0,0,0,0,true,false,0,false,false]],
 "naam":["Caf\u00e9 \"De Hoek\"","line1\nline2 \ud83d\ude00 \u20ac",null],
 "nr":[1,-2147483648,null],
 "groot":[9007199254740993,-1,null],
 "bedrag":[1234.5,-0.1,null],
 "munt":[10,0.01,null],
 "actief":[true,false,null],
 "ts":["2024-12-31 13:45:10.250","1899-12-30 00:00:00.000",null],
 "datum":["2024-02-29","1900-01-01",null],
 "data":["AAEC/w==","",null]})";

} // namespace

TEST(TableJson, DecodesEveryTypeAndNull)
{
    auto t = tableFromJson(kAllTypes);
    ASSERT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(t->FieldNames(),
        (QStringList { "naam", "nr", "groot", "bedrag", "munt", "actief", "ts", "datum", "data" }));
    // The size is the sixth entry of a column description, here 40 for "naam".
    EXPECT_EQ(t->FieldByName("naam").Size(), 40);
    EXPECT_EQ(t->FieldByName("munt").DataType(), FieldType::Currency);
    t->First();
    EXPECT_EQ(t->FieldByName("naam").AsString(), QString::fromUtf8("Café \"De Hoek\""));
    EXPECT_EQ(t->FieldByName("nr").AsInteger(), 1);
    // This value is 2^53 + 1, which no double can hold; a decoder that went through a double would
    // give 9007199254740992.
    EXPECT_EQ(t->FieldByName("groot").AsLargeInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(t->FieldByName("bedrag").AsFloat(), 1234.5);
    EXPECT_TRUE(t->FieldByName("actief").AsBoolean());
    EXPECT_EQ(ksb::rtl::toQDateTime(t->FieldByName("ts").AsDateTime()),
        QDateTime(QDate(2024, 12, 31), QTime(13, 45, 10, 250)));
    // The text form of a date is day first, unlike the yyyy-MM-dd of the JSON.
    EXPECT_EQ(t->FieldByName("datum").AsString(), "29/02/2024");
    // The length is given because the first byte is zero: without it QByteArray would stop there
    // and compare as empty.
    EXPECT_EQ(t->FieldByName("data").AsBytes(), QByteArray("\x00\x01\x02\xff", 4));
    t->Next();
    EXPECT_EQ(t->FieldByName("naam").AsString(), QString::fromUtf8("line1\nline2 😀 €"));
    EXPECT_EQ(t->FieldByName("nr").AsInteger(), INT32_MIN);
    // 1899-12-30 is day zero of the date numbering, so midnight on it is exactly 0.0, a real value
    // that must not be confused with null. Two days later, 1900-01-01 gives 2.0.
    EXPECT_EQ(t->FieldByName("ts").AsDateTime(), 0.0);
    EXPECT_EQ(t->FieldByName("datum").AsDateTime(), 2.0);
    t->Next();
    // The third row holds a null in every column, whatever its type.
    for (int i = 0; i < t->FieldCount(); ++i)
        EXPECT_TRUE(t->Fields(i).IsNull()) << t->Fields(i).FieldName().toStdString();
}

TEST(TableJson, EncodesWhatItDecodes)
{
    auto t = tableFromJson(kAllTypes);
    const QByteArray once = tableToJson(*t);
    auto back = tableFromJson(once);
    EXPECT_EQ(tableToJson(*back), once);
    back->First();
    EXPECT_EQ(back->FieldByName("naam").AsString(), QString::fromUtf8("Café \"De Hoek\""));
    back->Next();
    EXPECT_DOUBLE_EQ(back->FieldByName("bedrag").AsFloat(), -0.1);
    // Two equal encodings would not reveal something lost in the very first decode, so parts of
    // the text are also checked literally.
    EXPECT_TRUE(once.contains(R"(["naam",26,0,0,0,40,0,0,true,false,0,false,false])"));
    EXPECT_TRUE(
        once.contains(R"("ts":["2024-12-31 13:45:10.250","1899-12-30 00:00:00.000",null])"));
    EXPECT_TRUE(once.contains(R"("datum":["2024-02-29","1900-01-01",null])"));

    // Filter and order of the table apply: the writer sends what the cursor shows.
    t->SetIndexFieldNames("nr");
    // The rows come in as 1, -2147483648, null. The filter drops the null and the index puts the
    // lowest value first, which gives [-2147483648,1].
    t->SetFilter([](const TFDMemTable &x) { return !x.FieldByName("nr").IsNull(); });
    t->SetFiltered(true);
    EXPECT_TRUE(tableToJson(*t).contains(R"("nr":[-2147483648,1])"));

    // With no rows, the column description is all that carries the structure, and the field must
    // still come back from it.
    TFDMemTable empty;
    empty.AddField("a", FieldType::String, 3);
    empty.Open();
    auto e = tableFromJson(tableToJson(empty));
    EXPECT_EQ(e->FieldCount(), 1);
    EXPECT_EQ(e->RecordCount(), 0);
}

TEST(TableJson, RefusesBadDatasetsWithAClearText)
{
    // The object is left open after its comma: each case appends its own column members and the
    // closing brace. Column a takes integers (code 6), column b texts (code 26).
    const QByteArray head = R"({"table":[["a",6,0,0,0,0,0,0,true,false,0,false,false],)"
                            R"(["b",26,1,0,0,5,0,0,true,false,0,false,false]],)";
    struct Case {
        const char *name;
        QByteArray json;
        const char *message;
    };
    // Rows and column descriptions are counted from 1 in the messages: in [1,4294967296] the
    // second value, 2^32, is reported as row 2. Descriptions may stop early, as ["a",99,0] does,
    // and still get as far as the type check. Names that differ only in case, such as a and A,
    // count as duplicates.
    const Case cases[] = {
        { "not JSON", "{\"table\":[", "Bad dataset JSON" },
        { "not an object", "[1,2]", "A dataset must be a JSON object, found an array" },
        { "no table member", R"({"a":[1]})", "The dataset has no \"table\" member" },
        { "unknown type", R"({"table":[["a",99,0]],"a":[1]})",
            "Column 'a' has the unknown type code 99" },
        { "nameless column", R"({"table":[[5,6]],"a":[1]})", "Column description 1 has no name" },
        { "missing column data", head + R"("a":[1]})", "Column 'b' has no data" },
        { "length mismatch", head + R"("a":[1,2],"b":["x"]})",
            "Column 'b' has 1 values where others have 2" },
        { "text in an integer column", head + R"("a":["1"],"b":["x"]})",
            "Column 'a', row 1: expected a 32-bit integer, found a text" },
        { "integer too large", head + R"("a":[1,4294967296],"b":["x","y"]})",
            "Column 'a', row 2: expected a 32-bit integer, found an integer" },
        { "number in a text column", head + R"("a":[1],"b":[2]})",
            "Column 'b', row 1: expected a text, found an integer" },
        { "impossible date", R"({"table":[["d",2,0]],"d":["2023-02-29"]})",
            "Column 'd', row 1: '2023-02-29' is not a date (yyyy-MM-dd)" },
        { "bad base64", R"({"table":[["x",33,0]],"x":["@@@"]})",
            "Column 'x', row 1: '@@@' is not base64 data" },
        { "duplicate column", R"({"table":[["a",6],["A",6]],"a":[1]})",
            "Column 'A' is described twice" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFDMemTable t;
        // The table starts with a field of its own, so the check for zero fields proves that a
        // failed read also clears what was there before.
        t.AddField("old", FieldType::Integer);
        try {
            readTableJson(c.json, t);
            // This records the failure without leaving the test, so the state of the table is
            // still checked below.
            ADD_FAILURE() << "no error";
        } catch (const ETableJsonError &e) {
            // Only the start is compared, which leaves room for further detail after the expected
            // words.
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.message))) << e.what();
        }
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(t.FieldCount(), 0); // never half filled
    }
}

// Truncated, mutated and random inputs must end in a result or an ETableJsonError.
TEST(TableJson, SurvivesDamagedInput)
{
    const QByteArray good = kAllTypes;
    // Encoding the result as well makes every cell of an accepted table be read. An exception of
    // another type passes through the handler and fails the test.
    auto tryDecode = [](const QByteArray &bytes) {
        TFDMemTable t;
        try {
            readTableJson(bytes, t);
            (void)tableToJson(t);
        } catch (const ETableJsonError &) { }
    };
    // Takes every proper prefix, from the empty text to the one that lacks only the last byte.
    for (qsizetype n = 0; n < good.size(); ++n)
        tryDecode(good.left(n));

    // The fixed seed, with plain remainders in place of library distributions, gives the same
    // inputs on every run, so a failure can be repeated.
    std::mt19937 rng(20240531);
    // These characters carry meaning in JSON, so edits tend to change structure, numbers and
    // escapes. The sizeof - 1 below keeps the terminating zero out of the choice.
    const char alphabet[] = "{}[],:\"\\0123456789.-+eEtrufalsn \n";
    for (int i = 0; i < 3000; ++i) {
        QByteArray m = good;
        const int edits = 1 + int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            // The size cannot reach zero here: at most four edits remove at most 8 bytes each, 32
            // in all, from a far longer text.
            const qsizetype at = qsizetype(rng() % quint32(m.size()));
            switch (rng() % 3) {
            case 0:
                m[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                m.remove(at, 1 + qsizetype(rng() % 8));
                break;
            default:
                m.insert(at, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            }
        }
        tryDecode(m);
    }
    for (int i = 0; i < 500; ++i) {
        // Lengths run from 0 to 199, so the empty input can occur here too.
        QByteArray r(qsizetype(rng() % 200), '\0');
        for (char &ch : r)
            ch = char(rng() % 256);
        tryDecode(r);
    }
}

// Texts of every length around the 8- and 16-byte steps of the text widening, with
// multi-byte characters before, inside and after those steps.
TEST(TableJson, DecodesTextsOfEveryLength)
{
    // The pieces take 1, 2, 3 and 4 bytes in UTF-8; the last one also takes two UTF-16 units in a
    // QString.
    const QString pieces[]
        = { "a", QString::fromUtf8("é"), QString::fromUtf8("€"), QString::fromUtf8("😀") };
    QStringList texts;
    for (int len = 0; len < 40; ++len)
        for (int k = 0; k < 4; ++k) {
            QString s;
            // The piece goes in the middle and at the end, the rest are letters that follow the
            // position, so shifted or swapped characters show up. With len 9 and é the text is
            // "abcdéfghé".
            for (int i = 0; i < len; ++i)
                s += (i == len / 2 || i == len - 1) ? pieces[k] : QString(QChar(u'a' + i % 26));
            texts << s;
        }
    // The description stops before the size, and the texts must still arrive whole. They go in as
    // raw UTF-8, since none of their characters needs a JSON escape.
    QByteArray json = R"({"table":[["t",26,0]],"t":[)";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            json += ',';
        json += '"' + texts[i].toUtf8() + '"';
    }
    json += "]}";
    auto t = tableFromJson(json);
    ASSERT_EQ(t->RecordCount(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(t->cellText(int(i), 0), texts[i]) << i;
}

// The room kept for a text column follows the texts the answer holds: long texts in the
// first rows followed by a great many empty ones must not make the decoder ask for many
// times the answer's size (here a guess from the first rows would come to some 130 GB).
TEST(TableJson, LongFirstTextsDoNotInflateTheTextBuffer)
{
    // The long texts add up to 256 × 32 KiB = 8 MiB, and the empty ones to 6 MB of quotes and
    // commas. Room for 32 Ki characters of two bytes in each of 2,000,256 rows would be about 131
    // GB.
    const QByteArray longText(32 * 1024, 'x');
    QByteArray json = R"({"table":[["t",26,0]],"t":[)";
    for (int i = 0; i < 256; ++i)
        json += '"' + longText + "\",";
    for (int i = 0; i < 2'000'000; ++i)
        json += "\"\",";
    // Drops the comma after the last value, which would make the array malformed.
    json.chop(1);
    json += "]}";
    auto t = tableFromJson(json);
    ASSERT_EQ(t->RecordCount(), 256 + 2'000'000);
    EXPECT_EQ(t->cellText(0, 0), QString::fromLatin1(longText));
    // Row 256 is the first one after the long texts.
    EXPECT_EQ(t->cellText(256, 0), QString());
}

namespace {

// What the DOM reader makes of a text: the table's JSON, or the error text.
QByteArray domOutcome(const QByteArray &json)
{
    // The parser owns the memory that root refers to, so it has to live until the table has been
    // read.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Neither this text nor one starting with "error: " can equal an encoded table, which starts
    // with a brace, so a failure of the DOM route always shows as a difference.
    if (parser.parse(json.constData(), size_t(json.size())).get(root))
        return "bad JSON";
    TFDMemTable t;
    try {
        readTableJson(root, t);
        return tableToJson(t);
    } catch (const ETableJsonError &e) {
        return "error: " + e.message().toUtf8();
    }
}

// Checks the one-pass reader against the DOM reader on one text: when it reads the text,
// the DOM reader must give the very same table; when it does not, it leaves nothing.
// Returns whether the one-pass reader read it.
bool scansLikeTheDomReader(const QByteArray &json)
{
    TFDMemTable t;
    // An existing field shows that a refused text also clears the earlier definition of the table.
    t.AddField("old", FieldType::Integer);
    if (!scanTableJson(json, t)) {
        EXPECT_EQ(t.FieldCount(), 0) << json.toStdString();
        EXPECT_FALSE(t.Active()) << json.toStdString();
        return false;
    }
    // Comparing encoded text covers columns, row order and values at once, and if the DOM route
    // fails its error text appears in the test output.
    EXPECT_EQ(tableToJson(t).toStdString(), domOutcome(json).toStdString()) << json.toStdString();
    return true;
}

QByteArray oneColumn(int dbxType, const QByteArray &values)
{
    // The values are pasted in unchecked as the body of the array, so a caller can pass several
    // rows, such as 0,-0,7, or deliberately broken JSON.
    return R"({"table":[["c",)" + QByteArray::number(dbxType)
        + R"(,0,0,0,9,0,0,true,false,0,false,false]],"c":[)" + values + "]}";
}

} // namespace

// The one-pass reader reads the plain form as the DOM reader does, down to the last bit
// of a double and the sign of zero, and leaves every other text to it.
TEST(TableJson, OnePassReaderMatchesTheDomReader)
{
    struct Case {
        const char *name;
        QByteArray json;
        bool read; // by the one-pass reader
    };
    // A false does not mean that the text is bad: kAllTypes is refused here for its surrogate
    // escapes, yet tableFromJson decodes it. The numbers sit on the edges of their types:
    // 2147483647 is read, 2147483648 is not. The same token can differ by column type: -0 is read
    // in an integer column and left alone in a double column, where -0.0 is read. 5e-324 and its
    // longer spelling both stand for the smallest positive double.
    const Case cases[] = {
        { "every type and null", kAllTypes, false }, // surrogate escapes go to the DOM reader
        { "integers", oneColumn(6, "0,-0,7,-2147483648,2147483647,null"), true },
        { "32-bit overflow", oneColumn(6, "2147483648"), false },
        { "whole double in an integer column", oneColumn(6, "1.0,2e1"), false },
        { "leading zero", oneColumn(6, "01"), false },
        { "large integers",
            oneColumn(18, "9223372036854775807,-9223372036854775808,123456789012345678"), true },
        { "beyond 64 bits", oneColumn(18, "9223372036854775808"), false },
        { "doubles",
            oneColumn(7,
                "0.1,-0.0,1,-1,0,123.45,1e5,1E-5,2.5e+3,0.000001,9007199254740993,"
                "1.7976931348623157e308,5e-324,4.9406564584124654e-324,"
                "3.141592653589793238462643383279,123456789012345678901.5"),
            true },
        { "minus zero integer in a double column", oneColumn(7, "-0"), false },
        { "integer of 20 digits in a double column", oneColumn(7, "12345678901234567890"), false },
        { "double out of range", oneColumn(7, "1e400"), false },
        { "bad numbers", oneColumn(7, "1."), false },
        { "bad numbers", oneColumn(7, ".5"), false },
        { "bad numbers", oneColumn(7, "+1"), false },
        { "bad numbers", oneColumn(7, "1e"), false },
        { "bad numbers", oneColumn(7, "0x10"), false },
        { "Booleans", oneColumn(4, "true,false,null"), true },
        { "bad atom", oneColumn(4, "tru"), false },
        { "bad atom", oneColumn(4, "nulls"), false },
        { "texts with escapes",
            oneColumn(26, R"("a\"b\\c\/d\b\f\n\r\t","\u00e9\u20ac\u0000","","é€😀")"), true },
        { "surrogate escape", oneColumn(26, R"("\ud83d\ude00")"), false },
        { "bad escape", oneColumn(26, R"("\x")"), false },
        { "short unicode escape", oneColumn(26, R"("\u12")"), false },
        { "number in a text column", oneColumn(26, "1"), false },
        { "dates", oneColumn(11, R"("2024-02-29 23:59:59.999","1899-12-30","1600-01-01 00:00")"),
            true },
        { "impossible date", oneColumn(2, R"("2023-02-29")"), false },
        { "escaped date", oneColumn(2, R"("2023\u002d01-01")"), false },
        { "blobs", oneColumn(33, R"("AAEC/w==","",null)"), true },
        { "escaped slash in a blob", oneColumn(33, R"("AAEC\/w==")"), false },
        { "white space everywhere",
            " { \"table\" : [ [ \"c\" , 6 ] ] , \"c\" : [ 1 , null , 3 ] } \n", true },
        { "no rows, no columns", R"({"table":[]})", true },
        { "no rows", R"({"table":[["a",6],["b",26]],"a":[],"b":[]})", true },
        { "columns in another order", R"({"table":[["a",6],["b",6]],"b":[1],"a":[2]})", false },
        { "member name in another case", R"({"table":[["a",6]],"A":[1]})", false },
        { "extra member", R"({"table":[["a",6]],"a":[1],"x":[2]})", false },
        { "table not first", R"({"a":[1],"table":[["a",6]]})", false },
        { "a column named table", R"({"table":[["table",6]],"table":[1]})", false },
        { "unequal columns", R"({"table":[["a",6],["b",6]],"a":[1,2],"b":[1]})", false },
        { "nested value", oneColumn(6, "[1]"), false },
        { "missing comma", oneColumn(6, "1 2"), false },
        { "colon for a comma", oneColumn(6, "1:2"), false },
        { "trailing comma", oneColumn(6, "1,"), false },
        { "text after the dataset", R"({"table":[["a",6]],"a":[1]} x)", false },
        { "unknown type code", R"({"table":[["a",99]],"a":[1]})", false },
        { "duplicate column", R"({"table":[["a",6],["A",6]],"a":[1],"A":[2]})", false },
        { "description with nested parts", R"({"table":[["a",6,[0]]],"a":[1]})", false },
        { "size as a double", R"({"table":[["a",26,0,0,0,4.0]],"a":["x"]})", true },
        { "number out of range in a description", R"({"table":[["a",6,1e999]],"a":[1]})", false },
        { "invalid UTF-8", oneColumn(26, "\"\xff\""), false },
        { "raw control character", oneColumn(26, "\"a\x01\""), false },
        { "unterminated text", R"({"table":[["a",26]],"a":["x])", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The return value is compared with the expected route; the comparison of the tables
        // themselves happens inside the helper.
        EXPECT_EQ(scansLikeTheDomReader(c.json), c.read) << c.json.toStdString();
    }
}

// simdjson may read a little past the text. Where that stays inside the text's memory
// page the text is read where it lies, and the bytes after it change nothing; where it
// would cross into the next page (here one that cannot be read at all) the reader
// copies the text first.
TEST(TableJson, BytesAfterTheTextChangeNothing)
{
    const long page = sysconf(_SC_PAGESIZE);
    // Maps two adjacent pages and then locks the second, so that a single byte read beyond the
    // first page ends the test with a memory fault instead of passing unnoticed.
    void *mem = mmap(
        nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    char *const first = static_cast<char *>(mem);
    ASSERT_EQ(mprotect(first + page, size_t(page), PROT_NONE), 0);
    const QString text = QStringLiteral("een tekst met 30 tekens of meer, tot het einde");
    // The text is longer than the size of 9 that oneColumn describes and must still come back
    // whole. The null after it gives a second row, so the reader has to go on correctly past the
    // text.
    const QByteArray json = oneColumn(26, '"' + text.toUtf8() + "\",null");
    std::memset(first, 0, size_t(page));
    struct Case {
        const char *name;
        char *at;
    };
    // In the second case the closing brace is the last byte of the readable page. This needs a
    // JSON text shorter than one page.
    const Case cases[] = {
        { "followed by JSON-like bytes", first },
        { "ending at the page end", first + page - json.size() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so the only bytes around the text are zeros and
        // those placed on purpose.
        std::memset(first, 0, size_t(page));
        std::memcpy(c.at, json.constData(), size_t(json.size()));
        // Only the first case has room for these ten bytes; in the second they would be written to
        // the locked page. Quotes, brackets and a backslash would alter the structure if the
        // reader took them as part of the text.
        if (c.at == first)
            std::memcpy(first + json.size(), "\"]}{[,\"\\:1", 10);
        TFDMemTable t;
        // The view carries the exact length, and that is the only mark of where the text ends.
        ASSERT_TRUE(scanTableJson(QByteArrayView(c.at, json.size()), t));
        ASSERT_EQ(t.RecordCount(), 2);
        EXPECT_EQ(t.cellText(0, 0), text);
        EXPECT_TRUE(t.cellIsNull(1, 0));
    }
    munmap(mem, size_t(2 * page));
}
