/*
 * Tests how the JSON answer of an IBAN lookup is read into a result object, and what that object
 * holds after a clear or a failed read.
 */
#include "IBANapi.h"

#include <gtest/gtest.h>

namespace {

const char *kAnswer = R"({"result":200,"message":"Valid IBAN Number","validations":[
  {"result":200,"message":"Valid IBAN length"},{"result":201,"message":"Valid BIC"}],
  "expremental":0,"data":{"country_code":"BE","iso_alpha3":"BEL","country_name":"Belgium",
  "currency_code":"EUR","sepa_member":"Yes","bban":"539007547034","bank_account":"007547034",
  "bank":{"bank_name":"Testbank","phone":"","address":"Straat 1","bic":"GKCCBEBB",
  "city":"Brussel","state":"","zip":"1000"}}})";

TEST(IBANapiTest, ClearedResultIsEmpty)
{
    TIBANapiValidateResult r;
    r.ResultCode = 200;
    r.Data->Bank->bic = "X";
    // A validation is added so that Clear has a list to empty as well as the scalar fields and the
    // nested bank record.
    r.Validations->Add(std::make_unique<TIBANapiValidation>());
    r.Clear();
    EXPECT_EQ(r.ResultCode, -1);
    EXPECT_EQ(r.Validations->Count(), 0);
    EXPECT_TRUE(r.Data->country_code.isEmpty());
    EXPECT_TRUE(r.Data->Bank->bic.isEmpty());
    EXPECT_EQ(r.wireClassName(), "QV5.IBANapi.TIBANapiValidateResult");
}

TEST(IBANapiTest, ReadsTheServiceAnswer)
{
    TIBANapiValidateResult r;
    ASSERT_TRUE(r.ReadFromJson(QString::fromUtf8(kAnswer)));
    EXPECT_EQ(r.ResultCode, TIBANapiValidateResult::kResultFound);
    EXPECT_EQ(r.ResultMessage, "Valid IBAN Number");
    // The count is asserted first because the next line indexes the second entry.
    ASSERT_EQ(r.Validations->Count(), 2);
    EXPECT_EQ((*r.Validations)[1]->resultcode, 201);
    EXPECT_EQ(r.Data->bban, "539007547034");
    EXPECT_EQ(r.Data->Bank->city, "Brussel");
}

TEST(IBANapiTest, BadAnswersFail)
{
    TIBANapiValidateResult r;
    // Text that is not JSON leaves the code at -1 and sets no message, so only the return value
    // tells of the failure.
    EXPECT_FALSE(r.ReadFromJson("geen json"));
    EXPECT_EQ(r.ResultCode, -1);
    EXPECT_TRUE(r.ResultMessage.isEmpty());

    // Valid JSON without the data member also fails, but here the message is filled and names the
    // missing member. The "ok" from the answer does not remain as the message.
    EXPECT_FALSE(r.ReadFromJson(R"({"result":200,"message":"ok"})"));
    EXPECT_TRUE(r.ResultMessage.startsWith("FOUT bij opzoeken IBAN :"));
    EXPECT_TRUE(r.ResultMessage.contains("data"));
}

} // namespace
