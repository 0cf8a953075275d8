#include "FuzzInputs.h"
#include "Marshal.h"
#include "TestRecords.h"

#include <gtest/gtest.h>

using namespace ksb::datasnap;
using namespace testrecs;

namespace {

std::string sampleJson()
{
    TFull r;
    r.Nr = 3;
    r.KL = QLatin1Char('L');
    r.Inner = std::make_unique<TInnerPlus>();
    r.Inner->Naam = QStringLiteral("n");
    r.Lijst = std::make_unique<TObjectList<TInner>>();
    r.Lijst->Add(std::make_unique<TInner>());
    r.Lijst->Add(std::make_unique<TInnerPlus>());
    r.Tags = QStringList{QStringLiteral("a")};
    r.Dict[QStringLiteral("k")] = QStringList{QStringLiteral("v")};
    std::string json = toJson(r).toStdString();
    // A reference as well, so damaged references are tried too.
    const std::string leeg = "\"Leeg\":null";
    json.replace(json.find(leeg), leeg.size(), "\"Leeg\":{\"type\":\"TestUnit.TInnerPlus\",\"ref\":2}");
    return json;
}

} // namespace

// Every damaged text either reads (and then writes again) or fails with MarshalError.
TEST(RobustnessTest, DamagedRecordTextsFailCleanly)
{
    registerTestRecords();
    const std::string good = sampleJson();
    ASSERT_NO_THROW(fromJson<TFull>(QByteArrayView(good.data(), qsizetype(good.size()))));
    int refused = 0;
    int read = 0;
    for (const std::string &s : fuzzinputs::damagedVariants(good, 20261217u, 3000)) {
        try {
            auto r = fromJson<TFull>(QByteArrayView(s.data(), qsizetype(s.size())));
            if (r)
                toJson(*r);
            ++read;
        } catch (const MarshalError &) {
            ++refused;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "unexpected exception " << e.what() << " for input: " << s;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

TEST(RobustnessTest, HostileNestingAndReferenceChainsAreBounded)
{
    registerTestRecords();
    // Deeply nested arrays in an ignored member: refused by the parser's depth limit or
    // skipped, never a stack overflow.
    std::string deep = R"({"type":"TestUnit.TInner","id":1,"fields":{"x":)" + std::string(5000, '[')
        + std::string(5000, ']') + R"(,"Naam":"","Bedrag":0}})";
    EXPECT_THROW(fromJson<TInner>(QByteArrayView(deep.data(), qsizetype(deep.size()))), MarshalError);

    // Each node refers twice to the node before it: copies would double per level.
    std::string json = R"({"type":"TestUnit.TNode","id":1,"fields":{"Left":null,"Right":null}})";
    for (int id = 2; id <= 40; ++id)
        json = R"({"type":"TestUnit.TNode","id":)" + std::to_string(id) + R"(,"fields":{"Left":)" + json
            + R"(,"Right":{"type":"TestUnit.TNode","ref":)" + std::to_string(id - 1) + "}}}";
    try {
        fromJson<TNode>(QByteArrayView(json.data(), qsizetype(json.size())));
        ADD_FAILURE() << "expected a refusal";
    } catch (const MarshalError &e) {
        const std::string why = e.what();
        EXPECT_TRUE(why.find("too many copies") != std::string::npos || why.find("times its size") != std::string::npos)
            << why;
    }
}

TEST(RobustnessTest, ReferencesToALargeObjectCannotMultiplyTheMessage)
{
    registerTestRecords();
    // One record with a long name, then references to it filling about 1 MB: read as
    // copies they would take gigabytes; the reader refuses once the message would cost
    // more than a fixed multiple of its size.
    const std::string list = "System.Generics.Collections.TObjectList<TestUnit.TInner>";
    std::string json = R"({"type":")" + list + R"(","id":1,"fields":{"FItems":[{"type":"TestUnit.TInner","id":2,)"
        + R"("fields":{"Naam":")" + std::string(200000, 'x') + R"(","Bedrag":0}})";
    while (json.size() < 1'000'000)
        json += R"(,{"type":"TestUnit.TInner","ref":2})";
    json += R"(],"FCount":1}})";
    try {
        fromJson<TObjectList<TInner>>(QByteArrayView(json.data(), qsizetype(json.size())));
        ADD_FAILURE() << "expected a refusal";
    } catch (const MarshalError &e) {
        EXPECT_NE(std::string(e.what()).find("times its size"), std::string::npos) << e.what();
    }

    // A few references to a small record stay well within the bound.
    std::string fine = R"({"type":")" + list + R"(","id":1,"fields":{"FItems":[{"type":"TestUnit.TInner","id":2,)"
        + R"("fields":{"Naam":"a","Bedrag":1}})";
    for (int i = 0; i < 3; ++i)
        fine += R"(,{"type":"TestUnit.TInner","ref":2})";
    fine += R"(],"FCount":4}})";
    const auto read = fromJson<TObjectList<TInner>>(QByteArrayView(fine.data(), qsizetype(fine.size())));
    ASSERT_EQ(read->Count(), 4);
    EXPECT_EQ((*read)[3]->Naam, QStringLiteral("a"));
}
