#include "DSJsonText.h"
#include "FuzzInputs.h"
#include "TFDJSONDataSets.h"
#include "Unmarshal.h"

#include "MemTable.h"
#include "TableJson.h"

#include <gtest/gtest.h>

#include <functional>

using ksb::datasnap::MarshalError;
using ksb::datasnap::TFDJSONDataSets;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// Two datasets as the server sends them: a list of journals and an empty one.
const char *const kContainer =
    R"({"DAGB":{"table":[["KODE",26,0,0,0,10,0,0,true,false,0,false,false],)"
    R"(["NR",6,1,0,0,4,0,0,true,false,0,false,false],["SALDO",7,2,0,0,8,0,0,true,false,0,false,false]],)"
    R"("KODE":["A1","V\u00e9",null],"NR":[1,2,3],"SALDO":[10.5,-2,null]},)"
    R"("LEEG":{"table":[["X",6,0,0,0,4,0,0,true,false,0,false,false]],"X":[]}})";

std::string errorOf(const std::string &json)
{
    try {
        TFDJSONDataSets::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    } catch (const MarshalError &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(DataSetsTest, DecodesEveryNamedDatasetInOrder)
{
    auto sets = TFDJSONDataSets::fromJson(kContainer);
    ASSERT_TRUE(sets);
    ASSERT_EQ(sets->Count(), 2);
    EXPECT_EQ(sets->Names(), (QStringList{QStringLiteral("DAGB"), QStringLiteral("LEEG")}));
    TFDMemTable *dagb = sets->GetDataSet(QStringLiteral("dagb"));
    ASSERT_NE(dagb, nullptr);
    EXPECT_EQ(dagb, sets->GetDataSet(0));
    ASSERT_EQ(dagb->RecordCount(), 3);
    dagb->First();
    EXPECT_EQ(dagb->FieldByName(QStringLiteral("KODE")).AsString(), QStringLiteral("A1"));
    dagb->Next();
    EXPECT_EQ(dagb->FieldByName(QStringLiteral("KODE")).AsString(), QStringLiteral("Vé"));
    EXPECT_EQ(dagb->FieldByName(QStringLiteral("SALDO")).AsFloat(), -2.0);
    dagb->Next();
    EXPECT_TRUE(dagb->FieldByName(QStringLiteral("SALDO")).IsNull());
    EXPECT_EQ(dagb->FieldByName(QStringLiteral("NR")).AsInteger(), 3);
    EXPECT_EQ(sets->GetDataSet(1)->RecordCount(), 0);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("ONBEKEND")), nullptr);
    EXPECT_EQ(sets->GetDataSet(2), nullptr);
    EXPECT_EQ(TFDJSONDataSets::fromJson("null"), nullptr);
}

TEST(DataSetsTest, WrittenContainerReadsBackWithNamesAndRepeatedNames)
{
    TFDJSONDataSets out;
    for (int k = 0; k < 3; ++k) {
        auto t = std::make_unique<TFDMemTable>();
        t->AddField(QStringLiteral("Naam \"x\""), FieldType::String, 20);
        t->AddField(QStringLiteral("Bedrag"), FieldType::Float);
        t->Open();
        for (int i = 0; i < k + 1; ++i) {
            t->Append();
            t->FieldByName(QStringLiteral("Naam \"x\"")).SetAsString(QStringLiteral("r%1").arg(i));
            t->FieldByName(QStringLiteral("Bedrag")).SetAsFloat(i + 0.25);
            t->Post();
        }
        out.Add(k == 2 ? QStringLiteral("A") : QStringLiteral("Lijst \"%1\"").arg(k), std::move(t));
    }
    out.Add(QStringLiteral("A"), std::make_unique<TFDMemTable>()); // repeated name, no columns
    auto back = TFDJSONDataSets::fromJson(out.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Names(), out.Names());
    for (int k = 0; k < 3; ++k) {
        TFDMemTable *t = back->GetDataSet(k);
        ASSERT_EQ(t->RecordCount(), k + 1);
        t->Last();
        EXPECT_EQ(t->FieldByName(QStringLiteral("Naam \"x\"")).AsString(), QStringLiteral("r%1").arg(k));
        EXPECT_EQ(t->FieldByName(QStringLiteral("Bedrag")).AsFloat(), k + 0.25);
    }
    // The first dataset of a repeated name is the one found by name.
    EXPECT_EQ(back->GetDataSet(QStringLiteral("A")), back->GetDataSet(2));

    auto taken = back->TakeDataSet(0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(back->GetDataSet(0), nullptr);
    EXPECT_EQ(back->Count(), 4);
    EXPECT_NO_THROW(TFDJSONDataSets::fromJson(back->toJson()));
}

TEST(DataSetsTest, DecodesFromAnAnswerParsedOnce)
{
    const std::string answer = std::string(R"({"result":[)") + kContainer + R"(,{"type":"X","id":1,"fields":{}}]})";
    simdjson::dom::parser parser;
    auto root = ksb::datasnap::parseJson(parser, QByteArrayView(answer.data(), qsizetype(answer.size())));
    simdjson::dom::element first = root["result"].at(0);
    auto sets = TFDJSONDataSets::fromValue(first);
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->Count(), 2);
}

TEST(DataSetsTest, BadContainersGiveErrorsNamingTheDataset)
{
    struct Case {
        const char *name;
        std::string json;
        const char *expected;
    };
    const Case cases[] = {
        {"not JSON", R"({"DAGB":{"table":[)", "not valid JSON"},
        {"array", "[]", "must be a JSON object"},
        {"dataset is a number", R"({"DAGB":5})", "dataset \"DAGB\": "},
        {"no table member", R"({"DAGB":{"KODE":[]}})", "dataset \"DAGB\": "},
        {"column without data", R"({"D":{"table":[["X",6,0,0,0,4,0,0,true,false,0,false,false]]}})", "dataset \"D\": "},
        {"text in integer column", R"({"D":{"table":[["X",6,0,0,0,4,0,0,true,false,0,false,false]],"X":["a"]}})",
         "dataset \"D\": "},
        {"unequal columns",
         R"({"D":{"table":[["X",6,0,0,0,4,0,0,true,false,0,false,false],["Y",6,0,0,0,4,0,0,true,false,0,false,false]],"X":[1],"Y":[]}})",
         "dataset \"D\": "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string err = errorOf(c.json);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST(DataSetsTest, DamagedContainerTextsFailCleanly)
{
    int refused = 0;
    for (const std::string &s : fuzzinputs::damagedVariants(kContainer, 4242u, 3000)) {
        try {
            auto sets = TFDJSONDataSets::fromJson(QByteArrayView(s.data(), qsizetype(s.size())));
            if (sets)
                sets->toJson();
        } catch (const MarshalError &) {
            ++refused;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "unexpected exception " << e.what() << " for input: " << s;
        }
    }
    EXPECT_GT(refused, 0);
}

namespace {

// A container's JSON after decoding, or the error text.
std::string outcome(const std::function<std::unique_ptr<TFDJSONDataSets>()> &decode)
{
    try {
        auto sets = decode();
        return sets ? sets->toJson().toStdString() : "(null)";
    } catch (const MarshalError &e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

// Containers are decoded in one pass where they have the plain form and through the
// parsed document otherwise; either way the tables, names and error texts are those of
// the decoder over the parsed document.
TEST(DataSetsTest, DecodesAsThroughTheParsedDocument)
{
    // Every column type in the plain form, so that damage lands in each kind of value.
    const std::string plainContainer
        = R"({"A":{"table":[["K",26,0,0,0,9],["N",6,1],["G",18,2],["F",7,3],["B",4,4],["D",11,5],)"
          R"(["DT",2,6],["X",33,7]],"K":["abc","Caf\u00e9 \"x\"",null,"é"],"N":[1,-20,null,300],)"
          R"("G":[9007199254740993,-1,0,null],"F":[1.5,-0.25,null,1e3],"B":[true,false,null,true],)"
          R"("D":["2024-01-31 10:00:00.000",null,"2024-02-29","1999-12-31 23:59"],)"
          R"("DT":["2024-01-31",null,"2000-02-29","1999-12-31"],"X":["AAEC/w==","",null,"AA=="]},)"
          R"("A":{"table":[]},"B":{"table":[["D",11]],"D":[null]}})";
    std::vector<std::string> texts = fuzzinputs::damagedVariants(kContainer, 777u, 1500);
    const auto plainVariants = fuzzinputs::damagedVariants(plainContainer, 778u, 4000);
    texts.insert(texts.end(), plainVariants.begin(), plainVariants.end());
    texts.push_back(plainContainer);
    texts.push_back("null");
    texts.push_back("{}");
    simdjson::dom::parser parser;
    for (const std::string &s : texts) {
        const QByteArrayView json(s.data(), qsizetype(s.size()));
        const std::string direct = outcome([&] { return TFDJSONDataSets::fromJson(json); });
        const std::string viaDocument = outcome(
            [&] { return TFDJSONDataSets::fromValue(ksb::datasnap::parseJson(parser, json)); });
        EXPECT_EQ(direct, viaDocument) << s;
    }
    std::vector<ksb::memtable::NamedTable> tables;
    EXPECT_TRUE(ksb::memtable::scanTableMembersJson(plainContainer, tables)); // in one pass
    auto sets = TFDJSONDataSets::fromJson(plainContainer);
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->Names(), (QStringList { "A", "A", "B" }));
    EXPECT_EQ(sets->GetDataSet(0)->cellText(1, 0), QString::fromUtf8("Café \"x\""));
}

// A container that starts an answer's remainder is decoded and its end found in one
// pass, whatever its strings hold (escaped quotes and backslashes, brackets) and wherever
// they fall against the scanner's 64-byte blocks; the text after it is not taken in.
TEST(DataSetsTest, LeadingContainerEndsWhereItsBracketsClose)
{
    const QByteArray tail = R"(, {"type":"BASE500Objects.TResult","fields":{"x":"]}"}}]})";
    for (int offset = 0; offset < 70; ++offset)
        for (const char *inside : {R"(]}[{)", R"(\"]}\\)", R"(\\\\\"{[)", R"(\u00e9\/\n)"}) {
            const QByteArray text = QByteArray(offset, 'x') + inside;
            const QByteArray container = R"({"A":{"table":[["K",26,0,0,0,90],["N",6,1]],"K":[")" + text
                + R"(",null,")" + text + R"("],"N":[1,2,3]},"B":{"table":[["L",26]],"L":["]"]}})";
            SCOPED_TRACE(text.constData());
            qsizetype length = -1;
            const auto leading = TFDJSONDataSets::fromLeadingJson(container + tail, length);
            ASSERT_TRUE(leading);
            EXPECT_EQ(length, container.size());
            EXPECT_EQ(leading->toJson(), TFDJSONDataSets::fromJson(container)->toJson());
        }
    // Not in the plain form (or not a container at all): left to the caller, who cuts it
    // out by its brackets and has it decoded or refused as any container.
    for (const char *text : {R"({"A":{"X":[1],"table":[["X",6]]}},1])", R"({"A":{"table":[["K",26]],"K":[1 2]}},1])",
                             R"({"A":{"table":[["K",26]],"K":["\ud83d\ude00"]}},1])", R"({"A":{"table":[]}])",
                             "[1],2]", "{\"A\":{\"table\":[]}}, \"\xff\"]"}) {
        SCOPED_TRACE(text);
        qsizetype length = -1;
        EXPECT_FALSE(TFDJSONDataSets::fromLeadingJson(text, length));
        EXPECT_EQ(length, -1);
    }
}

namespace {

// What the reader of an answer gets: its values (the container as its tables) or the
// refusal of the answer or the container. With `inPlace` a container in the plain form
// is decoded where it stands, its end found in that pass, as the command does.
std::string answerOutcome(const std::string &answer, bool inPlace, int *readInPlace = nullptr)
{
    namespace jt = ksb::datasnap::jsontext;
    const QByteArrayView text(answer.data(), qsizetype(answer.size()));
    std::unique_ptr<TFDJSONDataSets> decoded;
    const jt::InPlaceReader reader = [&](std::size_t, QByteArrayView rest, qsizetype &length) {
        decoded = TFDJSONDataSets::fromLeadingJson(rest, length);
        if (decoded && readInPlace)
            ++*readInPlace;
        return decoded != nullptr;
    };
    const auto values = jt::memberArrayElements(text, "result", {false, true, false}, inPlace ? reader : nullptr);
    if (!values)
        return "answer refused";
    std::string out;
    for (const QByteArrayView v : *values)
        out += v.toByteArray().toStdString() + " | ";
    if (values->size() == 3)
        out += outcome([&] { return decoded ? std::move(decoded) : TFDJSONDataSets::fromJson((*values)[1]); });
    return out;
}

} // namespace

// Finding a container's end while decoding it changes nothing a caller sees: over damaged
// containers (every truncation, broken brackets, escapes and texts), each answer reads as
// when the container is cut out by its brackets and decoded alone.
TEST(DataSetsTest, ContainerReadWithItsAnswerAsWhenCutOut)
{
    const std::string container
        = R"({"TBL":{"table":[["iscode",26,0,0,0,8],["oms",26,1],["n",6,2],["d",11,3]],)"
          R"("iscode":["84011000","8402\"]}",null],"oms":["Caf\u00e9 [x]","{\\",""],)"
          R"("n":[1,null,-3],"d":["2024-01-31 10:00:00.000",null,"2024-02-29"]},"LEEG":{"table":[]}})";
    const std::string before = R"({"result":[{"type":"BASE500Objects.TResult","fields":{"s":"]"}},)";
    std::vector<std::string> answers;
    for (const std::string &damaged : fuzzinputs::damagedVariants(container, 4040u, 3000)) {
        answers.push_back(before + damaged + R"(,7]})");
        answers.push_back(before + damaged + R"(]})");
    }
    answers.push_back(before + container + R"(,7]})");
    int readInPlace = 0;
    for (const std::string &answer : answers)
        EXPECT_EQ(answerOutcome(answer, true, &readInPlace), answerOutcome(answer, false)) << answer;
    EXPECT_GT(readInPlace, 200); // the in-place path was taken, not only the fall-back
}
