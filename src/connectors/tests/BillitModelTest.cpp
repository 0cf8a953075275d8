// Reading the Billit answers: required keys, what each object keeps between reads, and
// the entries that lists take or skip.
#include "QV5.BillitConnector.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// This text is put into a larger answer through QString::arg, so it must stay free of percent
// signs followed by digits. The bare 5 in Addresses is deliberate: it still counts as an address,
// which gives two entries of which the second has no City.
const char *const kCompany = R"({"PartyID": 7, "Name": "Demo BV", "VATNumber": "BE0477123402", "Addresses": [{"City": "Gent"}, 5]})";

} // namespace

// Email and Companies are present, so the missing UserCompanyRoles alone makes the read fail. The
// external text names the class and method, the internal text names the key.
TEST(BillitModel, AnAccountWithoutRolesFailsAndNamesTheKey)
{
    TBillitAccountInformation info;
    EXPECT_FALSE(info.ReadFromJson(QStringLiteral(R"({"Email": "a@b.be", "Companies": []})")));
    EXPECT_EQ(JSONLastExtError(), QStringLiteral("FOUT : bij conversie JSON/Object TBillitAccountInformation.ReadFromJson"));
    EXPECT_TRUE(JSONLastIntError().contains(QLatin1String("UserCompanyRoles")));

    // A text that is not JSON fails without touching the texts.
    EXPECT_FALSE(info.ReadFromJson(QStringLiteral("<html>")));
    // The key named here is left over from the first read, so the order of the two reads matters:
    // with the "<html>" read first there would be nothing to find.
    EXPECT_TRUE(JSONLastIntError().contains(QLatin1String("UserCompanyRoles")));
}

// One info object is read twice with the same answer, to show which lists are rebuilt and which
// ones grow.
TEST(BillitModel, AnAccountListsItsCompaniesAndAccumulatesRoles)
{
    TBillitAccountInformation info;
    const QString answer = QStringLiteral(R"({"Email": "boekhouder@demo.be", "Companies": [%1, "skip", null],
        "UserCompanyRoles": [{"PartyID": 7, "UserRoleTypes": ["Admin", "Viewer"]}]})")
                               .arg(QLatin1String(kCompany));
    ASSERT_TRUE(info.ReadFromJson(answer));
    // The answer has three entries in Companies, but the text and the null are passed over without
    // failing the read.
    ASSERT_EQ(info.Companies.size(), 1u);
    EXPECT_EQ(info.Companies[0].PartyId, 7);
    EXPECT_EQ(info.Companies[0].Name, QStringLiteral("Demo BV"));
    // Any value is an address; one that is no object is empty.
    ASSERT_EQ(info.Companies[0].Addresses.size(), 2u);
    EXPECT_EQ(info.Companies[0].Addresses[0].City, QStringLiteral("Gent"));
    EXPECT_TRUE(info.Companies[0].Addresses[1].City.isEmpty());
    ASSERT_EQ(info.UserCompanyRoles.size(), 1u);
    // Roles are kept as JSON text, quotes included, so code that compares them must look for
    // "Admin" with its quotes.
    EXPECT_EQ(info.UserCompanyRoles[0].UserRoleTypes, (QStringList { "\"Admin\"", "\"Viewer\"" }));

    // The second read starts Companies afresh, which leaves 1, but adds to UserCompanyRoles: 1 + 1
    // = 2.
    ASSERT_TRUE(info.ReadFromJson(answer));
    EXPECT_EQ(info.Companies.size(), 1u);
    EXPECT_EQ(info.UserCompanyRoles.size(), 2u);
}

TEST(BillitModel, PartiesTakeOnlyObjectsAndAPartyKeepsItsIdWhenTheAnswerHasNone)
{
    TBillitParties parties;
    ASSERT_TRUE(parties.ReadFromJson(QStringLiteral(
        R"({"Items": [{"PartyID": 1, "Name": "Een", "Addresses": []}, 12, {"PartyID": 2, "Name": "Twee", "Addresses": []}]})")));
    ASSERT_EQ(parties.PartiesList.size(), 2u);
    EXPECT_EQ(parties.PartiesList[0].Name, QStringLiteral("Een"));
    EXPECT_EQ(parties.PartiesList[1].PartyID, 2);

    struct Case {
        const char *json;
        bool ok;
        int id;
        const char *name;
    };
    // The rows build on each other and must keep their order. The first sets id 41; a missing or
    // null PartyID leaves it. The "x" fails before the name is taken, but the old name is already
    // gone. Rows five and six fail after the new id has been stored, so a failed read can leave a
    // party half filled. An array at the top changes no id, so 6 remains.
    const Case cases[] = {
        { R"({"PartyID": 41, "Name": "Eerst", "Addresses": [], "VATNumber": 123})", true, 41, "Eerst" },
        { R"({"Name": "Zonder id", "Addresses": []})", true, 41, "Zonder id" },
        { R"({"PartyID": null, "Name": "Null id", "Addresses": []})", true, 41, "Null id" },
        { R"({"PartyID": "x", "Name": "Fout", "Addresses": []})", false, 41, "" },
        { R"({"PartyID": 5, "Name": "Geen adressen"})", false, 5, "Geen adressen" },
        { R"({"PartyID": 6, "Addresses": [], "CustomFields": {"Key": "a"}})", false, 6, "" },
        { R"([1, 2])", false, 6, "" },
    };
    TBillitParty party;
    for (const Case &c : cases) {
        EXPECT_EQ(party.ReadFromJson(QString::fromUtf8(c.json)), c.ok) << c.json;
        EXPECT_EQ(party.PartyID, c.id) << c.json;
        EXPECT_EQ(party.Name, QString::fromUtf8(c.name)) << c.json;
    }
    // Name is absent and the read still succeeds, so it is not a required key, unlike Addresses in
    // the fifth row above.
    ASSERT_TRUE(party.ReadFromJson(QStringLiteral(R"({"PartyID": 9, "Addresses": [], "VATNumber": 123,
        "VATLiable": false, "CustomFields": [{"Key": "k", "Value": "v"}], "BankAccounts": [{"IBAN": "BE68"}]})")));
    EXPECT_EQ(party.VATNumber, QStringLiteral("123")); // a number gives its digits
    EXPECT_FALSE(party.VATLiable);
    ASSERT_EQ(party.CustomFields.size(), 1u);
    EXPECT_EQ(party.BankAccounts.at(0).IBAN, QStringLiteral("BE68"));
}

TEST(BillitModel, OrdersReadTheirLinesFilesAndPartiesAndListsAccumulate)
{
    struct Case {
        const char *json;
        bool ok;
        size_t lines;
    };
    // A null line is skipped and a null list means no lines, but a text among the lines fails the
    // read, with the line before it already stored. A number among the attachments fails it as
    // well.
    const Case cases[] = {
        { R"({"OrderID": 3, "OrderLines": [{"Description": "a", "TotalExcl": 10}, null]})", true, 1 },
        { R"({"OrderID": 3, "OrderLines": null})", true, 0 },
        { R"({"OrderID": 3, "OrderLines": [{"Description": "a"}, "tekst"]})", false, 1 },
        { R"({"OrderID": 3, "Attachments": [7]})", false, 0 },
    };
    for (const Case &c : cases) {
        // A new order for each row, so the line count comes from that row alone.
        TBillitOrder order;
        EXPECT_EQ(order.ReadFromJson(QString::fromUtf8(c.json)), c.ok) << c.json;
        EXPECT_EQ(order.OrderLines.size(), c.lines) << c.json;
    }
    EXPECT_EQ(JSONLastExtError(), QStringLiteral("FOUT : bij conversie JSON/Object TBillitOrder.ReadFromJson"));

    TBillitOrder order;
    // The name set beforehand proves that a null OrderPDF empties the old file instead of leaving
    // it.
    order.OrderPDF.FileName = QStringLiteral("old.pdf");
    ASSERT_TRUE(order.ReadFromJson(QStringLiteral(R"({"OrderID": 4, "OrderPDF": null, "OrderType": "Invoice",
        "Customer": {"PartyID": 12, "Name": "Klant", "Addresses": []}, "Supplier": "geen", "TotalIncl": 121.5})")));
    EXPECT_TRUE(order.OrderPDF.FileName.isEmpty());
    EXPECT_EQ(order.Customer.Name, QStringLiteral("Klant"));
    // A Supplier that is a text does not fail the read; it gives an empty party.
    EXPECT_TRUE(order.Supplier.Name.isEmpty());
    EXPECT_DOUBLE_EQ(order.TotalIncl, 121.5);

    TBillitOrders orders;
    ASSERT_TRUE(orders.ReadFromJson(QStringLiteral(R"({"Items": [{"OrderID": 1}, {"OrderID": 2}]})")));
    // The second answer is added behind the first: 2 + 1 = 3 orders, with order 3 at index 2.
    ASSERT_TRUE(orders.ReadFromJson(QStringLiteral(R"({"Items": [{"OrderID": 3}]})")));
    ASSERT_EQ(orders.OrderList.size(), 3u);
    EXPECT_EQ(orders.OrderList[2].OrderId, 3);
    // Null is refused for Items, whereas OrderLines accepts it as an empty list.
    EXPECT_FALSE(orders.ReadFromJson(QStringLiteral(R"({"Items": null})")));
}

TEST(BillitModel, AFileIsSavedInItsFolderUnderTheNamePartOnly)
{
    QTemporaryDir dir;
    TBillitFile file;
    ASSERT_TRUE(file.ReadFromJson(QStringLiteral(R"({"FileID": "f1", "FileName": "../../etc/x.pdf", "FileContent": "YWJj"})")));
    // With an empty second argument the name comes from FileName, and its folders are dropped:
    // "../../etc/x.pdf" is written as x.pdf directly in dir. The content "YWJj" is base64 for
    // "abc".
    ASSERT_TRUE(file.Save(dir.path(), QString()));
    QFile saved(QDir(dir.path()).filePath(QStringLiteral("x.pdf")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("abc"));

    // Any other JSON value reads as an empty file; bad base64 is not saved.
    ASSERT_TRUE(file.ReadFromJson(QStringLiteral("42")));
    // The id "f1" of the previous read is gone, so reading a value that is no object clears the
    // file and still returns true.
    EXPECT_TRUE(file.FileId.isEmpty());
    file.FileContent = QStringLiteral("@@@");
    EXPECT_FALSE(file.Save(dir.path(), QStringLiteral("y.pdf")));
}
