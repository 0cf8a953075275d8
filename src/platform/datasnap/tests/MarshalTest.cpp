/*
 * Checks the JSON form of records in both directions: what the writer produces, what the reader
 * accepts, and which message a refused text gives. Most tests start from one filled record and its
 * exact text, change a fragment of that text and read it again, so the record and the text must be
 * kept in step. Reading creates objects by the class name found in the text, which is why the test
 * classes are registered before the first test runs. Object ids count up through one message, and
 * the tests on references rely on those numbers.
 */
#include "Marshal.h"
#include "TestRecords.h"
#include "Unmarshal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ksb::datasnap;
using namespace testrecs;

namespace {

// The registration runs once for the whole suite, not per test; without it the reader would know
// none of the class names in the texts.
class MarshalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerTestRecords(); }
};

// Builds the record that kSampleJson spells out, so a change here needs the same change there.
// Munt and Leeg are not set: the text shows them as EUR, which the record has from its creation,
// and as null.
std::unique_ptr<TFull> sampleFull()
{
    auto r = makeRecord<TFull>();
    r->Nr = 7;
    r->DefaultDec = 2;
    r->DefaultDec2 = 4;
    r->KL = QLatin1Char('K');
    r->Groot = 9007199254740993LL; // not exact as a double
    r->Datum = 45000.5;
    r->Actief = true;
    // Enumerations travel as their number; this one appears as 3 in the text.
    r->Level = TLevel::ulAdmin;
    r->Inner = std::make_unique<TInner>();
    r->Inner->Naam = QStringLiteral("a\"b");
    r->Inner->Bedrag = 12.5;
    r->Lijst = std::make_unique<TObjectList<TInner>>();
    auto item = std::make_unique<TInner>();
    item->Naam = QStringLiteral("x");
    item->Bedrag = 1;
    r->Lijst->Add(std::move(item));
    r->Tags = QStringList{QStringLiteral("t1"), QStringLiteral("t2")};
    r->Codes = {QStringLiteral("c")};
    r->Vast = {1, 2, 3};
    r->Dict[QStringLiteral("BE")] = QStringList{QStringLiteral("België"), QStringLiteral("Belgique")};
    r->Versie.Major = 5;
    r->Versie.Minor = 1;
    r->Versie.IsBeta = true;
    return r;
}

// The exact expected output, so member order and spacing count. Ids follow the order of writing:
// the record itself is 1, Inner 2, the list 3 and its item 4. Both decimal fields use the name
// DefaultDec, first the value 2 and then 4, while Versie is a bare array of its values without
// type or id.
const char *const kSampleJson =
    R"({"type":"TestUnit.TFull","id":1,"fields":{"Nr":7,"Munt":"EUR","DefaultDec":2,"DefaultDec":4,)"
    R"("KL":"K","Groot":9007199254740993,"Datum":45000.5,"Actief":true,"Level":3,)"
    R"("Inner":{"type":"TestUnit.TInner","id":2,"fields":{"Naam":"a\"b","Bedrag":12.5}},"Leeg":null,)"
    R"("Lijst":{"type":"System.Generics.Collections.TObjectList<TestUnit.TInner>","id":3,"fields":)"
    R"({"FItems":[{"type":"TestUnit.TInner","id":4,"fields":{"Naam":"x","Bedrag":1}}],"FCount":1}},)"
    R"("Tags":["t1","t2"],"Codes":["c"],"Vast":[1,2,3],"Dict":[["BE",["België","Belgique"]]],)"
    R"("Versie":[5,1,true]}})";

// Compares nested records by content and never by address, since a record read back consists of
// new objects. List items are compared by Naam only.
void expectSameFull(const TFull &a, const TFull &b)
{
    EXPECT_EQ(a.Nr, b.Nr);
    EXPECT_EQ(a.Munt, b.Munt);
    EXPECT_EQ(a.DefaultDec, b.DefaultDec);
    EXPECT_EQ(a.DefaultDec2, b.DefaultDec2);
    EXPECT_EQ(a.KL, b.KL);
    EXPECT_EQ(a.Groot, b.Groot);
    EXPECT_EQ(a.Datum, b.Datum);
    EXPECT_EQ(a.Actief, b.Actief);
    EXPECT_EQ(a.Level, b.Level);
    // The negation reduces each pointer to null or not null. The ASSERT form leaves this function
    // on a mismatch, so the block below never follows a null pointer on one side.
    ASSERT_EQ(!a.Inner, !b.Inner);
    if (a.Inner) {
        EXPECT_EQ(a.Inner->Naam, b.Inner->Naam);
        EXPECT_EQ(a.Inner->Bedrag, b.Inner->Bedrag);
    }
    EXPECT_EQ(!a.Leeg, !b.Leeg);
    ASSERT_EQ(!a.Lijst, !b.Lijst);
    if (a.Lijst) {
        ASSERT_EQ(a.Lijst->Count(), b.Lijst->Count());
        for (int i = 0; i < a.Lijst->Count(); ++i)
            EXPECT_EQ((*a.Lijst)[i]->Naam, (*b.Lijst)[i]->Naam);
    }
    EXPECT_EQ(a.Tags, b.Tags);
    EXPECT_EQ(a.Codes, b.Codes);
    EXPECT_EQ(a.Vast, b.Vast);
    EXPECT_EQ(a.Dict, b.Dict);
    EXPECT_EQ(a.Versie.Major, b.Versie.Major);
    EXPECT_EQ(a.Versie.Minor, b.Versie.Minor);
    EXPECT_EQ(a.Versie.IsBeta, b.Versie.IsBeta);
}

// Gives the message of the refusal, or a fixed text when reading succeeds, so a search for an
// expected message then fails with readable output. Other exception types pass through to the
// test.
std::string errorOf(QByteArrayView json)
{
    try {
        fromJson<TFull>(json);
    } catch (const MarshalError &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST_F(MarshalTest, WritesTheObjectFormInDeclarationOrder)
{
    auto r = sampleFull();
    EXPECT_EQ(toJson(*r).toStdString(), std::string(kSampleJson));
}

TEST_F(MarshalTest, RoundTripKeepsEveryField)
{
    auto r = sampleFull();
    auto back = fromJson<TFull>(toJson(*r));
    ASSERT_TRUE(back);
    expectSameFull(*r, *back);
    // A zeroed record (no nested records, empty lists, NUL Char) survives as well.
    TFull empty;
    auto back2 = fromJson<TFull>(toJson(empty));
    ASSERT_TRUE(back2);
    expectSameFull(empty, *back2);
}

TEST_F(MarshalTest, TextsKeepQuotesControlCharactersAndNonLatinCharacters)
{
    TInner r;
    // The space after \x01 ends the hex escape, which would otherwise take in any hex digits that
    // follow. The last character lies above U+FFFF and so takes two QChars.
    r.Naam = QStringLiteral("tab\there \"q\" back\\slash\nline\r\x01 é € ") + QString::fromUcs4(U"\U0001F600");
    const QByteArray json = toJson(r);
    EXPECT_TRUE(json.contains("tab\\there \\\"q\\\" back\\\\slash\\nline\\r\\u0001"));
    auto back = fromJson<TInner>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Naam, r.Naam);
}

TEST_F(MarshalTest, NumbersReadBackExactly)
{
    // Values that lose bits if too few digits are written: 0.1 and 1/3 have no exact binary form,
    // and 5e-324 is the smallest positive double. The comparison below is therefore exact, without
    // a tolerance.
    const double values[] = {0.1, 1.0 / 3.0, 45000.999988426, -1e300, 5e-324, 123456789.125};
    for (double d : values) {
        TInner r;
        r.Bedrag = d;
        auto back = fromJson<TInner>(toJson(r));
        EXPECT_EQ(back->Bedrag, d);
    }
}

TEST_F(MarshalTest, NonFiniteNumberIsRefusedWhenWriting)
{
    TInner r;
    // JSON has no notation for NaN or infinity, so writing must fail rather than produce a text
    // that no reader accepts.
    r.Bedrag = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJson(r), MarshalError);
    r.Bedrag = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJson(r), MarshalError);
}

TEST_F(MarshalTest, DuplicateFieldsAreReadByOccurrenceAndOtherFieldsByName)
{
    // Members out of order, an undeclared member, and the two DefaultDec in their order.
    auto r = fromJson<TBaseRec>(
        R"({"type":"TestUnit.TBaseRec","id":1,"fields":{"Onbekend":[1,{"a":2}],"DefaultDec":3,"Munt":"USD","Nr":9}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Nr, 9);
    EXPECT_EQ(r->Munt, QStringLiteral("USD"));
    EXPECT_EQ(r->DefaultDec, 3);

    auto full = sampleFull();
    QByteArray json = toJson(*full);
    // Both members keep the same name, so only their order tells them apart: the 4 that now comes
    // first goes to DefaultDec and the 2 to DefaultDec2.
    json.replace("\"DefaultDec\":2,\"DefaultDec\":4", "\"DefaultDec\":4,\"DefaultDec\":2");
    auto back = fromJson<TFull>(json);
    EXPECT_EQ(back->DefaultDec, 4);
    EXPECT_EQ(back->DefaultDec2, 2);
}

TEST_F(MarshalTest, DescendantIsAcceptedWhereItsBaseIsExpected)
{
    TInnerPlus plus;
    plus.Naam = QStringLiteral("p");
    plus.Extra = 42;
    // The text names TInnerPlus although TInner is asked for. The reader creates the class named
    // in the text, so Extra survives behind the base pointer.
    auto r = fromJson<TInner>(toJson(plus));
    auto *asPlus = dynamic_cast<TInnerPlus *>(r.get());
    ASSERT_NE(asPlus, nullptr);
    EXPECT_EQ(asPlus->Extra, 42);
    EXPECT_EQ(asPlus->Naam, QStringLiteral("p"));

    // And in a field declared as the base class.
    auto full = sampleFull();
    full->Inner = std::make_unique<TInnerPlus>();
    auto back = fromJson<TFull>(toJson(*full));
    EXPECT_NE(dynamic_cast<TInnerPlus *>(back->Inner.get()), nullptr);
}

TEST_F(MarshalTest, FactoryDefaultsApplyToCreatedRecords)
{
    // A record created from the wire gets its constructor's defaults before reading;
    // a value present in the message always wins.
    auto created = RecordRegistry::instance().create(QStringLiteral("TestUnit.TBaseRec"));
    ASSERT_TRUE(created);
    EXPECT_EQ(static_cast<TBaseRec *>(created.get())->Munt, QStringLiteral("EUR"));
    EXPECT_FALSE(RecordRegistry::instance().isRegistered(QStringLiteral("TestUnit.TSecret")));
    // An unregistered name gives null here and does not throw; the reader reports such a name as
    // an unknown class, as the error cases further down show.
    EXPECT_EQ(RecordRegistry::instance().create(QStringLiteral("TestUnit.TSecret")), nullptr);
}

TEST_F(MarshalTest, ReferenceToAnEarlierObjectIsACopy)
{
    auto full = sampleFull();
    QByteArray json = toJson(*full);
    // Id 2 is Inner, which stands before Leeg in the text and so has already been read when the
    // reference is met.
    json.replace("\"Leeg\":null", "\"Leeg\":{\"type\":\"TestUnit.TInner\",\"ref\":2}");
    auto back = fromJson<TFull>(json);
    ASSERT_TRUE(back->Leeg);
    // Each field owns its record through its own unique_ptr, so a shared object would be deleted
    // twice.
    EXPECT_NE(back->Leeg.get(), back->Inner.get());
    EXPECT_EQ(back->Leeg->Naam, QStringLiteral("a\"b"));
    EXPECT_EQ(back->Leeg->Bedrag, 12.5);
}

TEST_F(MarshalTest, OneMessageNumbersIdsAcrossValuesAndRefersToRepeatedRecords)
{
    TInner a;
    TInner b;
    JsonWriter w;
    // One Marshaller serves the whole message and remembers which objects it has written. Records
    // a and b have equal contents yet get ids 1 and 2; only the second writing of a becomes a
    // reference, so identity decides and not content.
    Marshaller m(w);
    w.beginObject();
    w.key("_parameters");
    w.beginArray();
    m.writeRecord(&a);
    m.writeRecord(&b);
    m.writeRecord(&a);
    int n = 5;
    m.write(n);
    QStringList list{QStringLiteral("x")};
    m.write(list);
    m.writeRecord(nullptr);
    w.endArray();
    w.endObject();
    EXPECT_EQ(w.text(),
              R"({"_parameters":[{"type":"TestUnit.TInner","id":1,"fields":{"Naam":"","Bedrag":0}},)"
              R"({"type":"TestUnit.TInner","id":2,"fields":{"Naam":"","Bedrag":0}},)"
              R"({"type":"TestUnit.TInner","ref":1},5,["x"],null]})");

    // Read back with one Unmarshaller per message: the reference resolves.
    simdjson::dom::parser parser;
    // The elements point into memory held by the parser, so it must outlive root and params.
    auto root = parseJson(parser, QByteArrayView(w.text().data(), qsizetype(w.text().size())));
    simdjson::dom::array params = root["_parameters"].get_array();
    // The third parameter holds only a reference to id 1, which resolves because this same object
    // read the first parameter.
    Unmarshaller u;
    std::vector<std::unique_ptr<TInner>> recs;
    int i = 0;
    for (auto e : params) {
        // Positions 0 to 2 are the records, 3 is the integer and 5 the null; the string list at
        // position 4 is passed over.
        if (i < 3)
            recs.push_back(u.readRecord<TInner>(e));
        if (i == 3) {
            int x = 0;
            u.read(e, x);
            EXPECT_EQ(x, 5);
        }
        if (i == 5) {
            EXPECT_EQ(u.readRecord<TInner>(e), nullptr);
        }
        ++i;
    }
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_TRUE(recs[2]);
}

TEST_F(MarshalTest, ListReadsOnlyFCountItemsOfTheServersBuffer)
{
    auto r = fromJson<TObjectList<TInner>>(
        R"({"type":"System.Generics.Collections.TObjectList<TestUnit.TInner>","id":1,"fields":)"
        R"({"FItems":[{"type":"TestUnit.TInner","id":2,"fields":{"Naam":"a","Bedrag":1}},null,null,null],"FCount":1}})");
    ASSERT_TRUE(r);
    // FItems has four entries but FCount is 1, so the three nulls after it are spare room and must
    // not become items.
    ASSERT_EQ(r->Count(), 1);
    EXPECT_EQ((*r)[0]->Naam, QStringLiteral("a"));
}

TEST_F(MarshalTest, DictionariesTravelAsKeyValuePairs)
{
    TDicts d;
    // Key 2 goes in before key 1, yet the expected text lists 1 first: pairs are written in key
    // order. Writing pairs instead of an object lets the integer keys stay numbers, and a null
    // value keeps its entry.
    d.Owned[2] = std::make_unique<TInner>();
    d.Owned[2]->Naam = QStringLiteral("twee");
    d.Owned[1] = nullptr;
    d.Rates[QStringLiteral("USD")] = 1.08;
    const QByteArray json = toJson(d);
    EXPECT_EQ(json.toStdString(),
              R"({"type":"TestUnit.TDicts","id":1,"fields":{"Owned":[[1,null],[2,{"type":"TestUnit.TInner","id":2,)"
              R"("fields":{"Naam":"twee","Bedrag":0}}]],"Rates":[["USD",1.08]]}})");
    auto back = fromJson<TDicts>(json);
    ASSERT_EQ(back->Owned.size(), 2u);
    EXPECT_EQ(back->Owned[1], nullptr);
    EXPECT_EQ(back->Owned[2]->Naam, QStringLiteral("twee"));
    EXPECT_EQ(back->Rates, d.Rates);
    // The pair [1] has a key but no value, which is refused rather than read as an empty entry.
    EXPECT_THROW(fromJson<TDicts>(R"({"type":"TestUnit.TDicts","id":1,"fields":{"Owned":[[1]],"Rates":[]}})"),
                 MarshalError);
}

TEST_F(MarshalTest, NullTextGivesNoRecord)
{
    // Only the literal null means no record; an empty text is an error, as the cases below show.
    EXPECT_EQ(fromJson<TInner>("null"), nullptr);
}

TEST_F(MarshalTest, ErrorsNameTheProblemAndTheField)
{
    struct Case {
        const char *name;
        std::string json;
        const char *expected;
    };
    const std::string good = kSampleJson;
    // Replaces the first occurrence only, so the fragment must be specific enough to hit the
    // intended place: "Naam":"x" reaches the list item and not Inner. If the sample changes and a
    // fragment is no longer found, the failure names it.
    auto with = [&](const char *from, const char *to) {
        std::string s = good;
        auto pos = s.find(from);
        EXPECT_NE(pos, std::string::npos) << from;
        return s.replace(pos, std::strlen(from), to);
    };
    // Each expected text is a part of the message, often with the path to the field. 2147483648 is
    // one more than the largest 32-bit integer. With the second DefaultDec removed, the remaining
    // one fills the first field and the second is reported missing. A reference to id 1 points at
    // the outer record, which is still being read and so does not count as read before.
    const Case cases[] = {
        {"not JSON", "{\"type\":", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"array at top", "[1,2]", "expected an object or null, found an array"},
        {"no type", R"({"id":1,"fields":{}})", "\"type\""},
        {"unrelated class", R"({"type":"TestUnit.TOther","id":1,"fields":{"X":1}})",
         "class TestUnit.TOther is not TestUnit.TFull nor a descendant of it"},
        {"unknown class", R"({"type":"TestUnit.TSecret","id":1,"fields":{}})",
         "unknown class TestUnit.TSecret where TestUnit.TFull was expected"},
        {"no fields", R"({"type":"TestUnit.TFull","id":1})", "has no \"fields\" object"},
        {"missing field", with("\"Nr\":7,", ""), "TestUnit.TFull.Nr: missing field"},
        {"second duplicate missing", with("\"DefaultDec\":4,", ""), "TestUnit.TFull.DefaultDec: missing field"},
        {"text for integer", with("\"Nr\":7", "\"Nr\":\"7\""), "TestUnit.TFull.Nr: expected an integer, found a string"},
        {"fraction for integer", with("\"Nr\":7", "\"Nr\":7.5"), "Nr: expected an integer, found a number"},
        {"integer too big", with("\"Nr\":7", "\"Nr\":2147483648"), "Nr: the number does not fit a 32-bit integer"},
        {"null for text", with("\"Munt\":\"EUR\"", "\"Munt\":null"), "Munt: expected a string, found null"},
        {"number for Boolean", with("\"Actief\":true", "\"Actief\":1"), "Actief: expected true or false"},
        {"long Char", with("\"KL\":\"K\"", "\"KL\":\"KL\""), "KL: expected a one-character string, found 2 characters"},
        {"fixed array length", with("[1,2,3]", "[1,2]"), "Vast: expected 3 elements, found 2"},
        {"bad list element", with("\"Tags\":[\"t1\",\"t2\"]", "\"Tags\":[\"t1\",2]"), "Tags[1]: expected a string"},
        {"short plain record", with("[5,1,true]", "[5,1]"), "Versie.IsBeta: missing"},
        {"nested wrong type", with("\"Bedrag\":12.5", "\"Bedrag\":\"12\""), "TestUnit.TFull.Inner.Bedrag: expected a number"},
        {"list item field", with("\"Naam\":\"x\"", "\"Naam\":[]"), "Lijst.FItems[0].Naam: expected a string, found an array"},
        {"dangling reference", with("\"Leeg\":null", "\"Leeg\":{\"type\":\"TestUnit.TInner\",\"ref\":99}"),
         "reference to object 99, which was not read before"},
        {"reference to itself", with("\"Leeg\":null", "\"Leeg\":{\"type\":\"TestUnit.TInner\",\"ref\":1}"),
         "which was not read before"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second errorOf call runs only when the check fails, to show the message that was
        // actually given.
        EXPECT_NE(errorOf(QByteArrayView(c.json.data(), qsizetype(c.json.size()))).find(c.expected), std::string::npos)
            << errorOf(QByteArrayView(c.json.data(), qsizetype(c.json.size())));
    }
}

TEST_F(MarshalTest, ErrorTextsNeverShowFieldValues)
{
    auto full = sampleFull();
    full->Munt = QStringLiteral("geheim-wachtwoord");
    QByteArray json = toJson(*full);
    // Puts the word where an integer is expected, so the refusal concerns the very value that must
    // stay out of the message.
    json.replace("\"Nr\":7", "\"Nr\":\"geheim-wachtwoord\"");
    const std::string err = errorOf(json);
    // This also proves that the text was refused, since the answer of errorOf for a successful
    // read does not contain Nr; without it the next check could pass for lack of any error.
    EXPECT_NE(err.find("Nr"), std::string::npos);
    EXPECT_EQ(err.find("geheim"), std::string::npos);
}
