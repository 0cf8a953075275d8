/*
 * Tests the readers that fill import documents from in-memory tables: a spreadsheet row, the four
 * datasets of the transfer format, and plain table rows. The builders make a table, post one row
 * and go back to it, because the readers take the current row. The tests then check the derived
 * values, and that a reader that misses a column returns false and leaves the record as it was.
 */
#include "KSB500Objects.h"
#include "KSB500ObjectsTestTable.h"

#include <gtest/gtest.h>

#include <QDate>

using ksb::datasnap::makeRecord;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::objects::test::makeTable;

namespace {

// A spreadsheet row of a purchase document with the ten line slots.
std::unique_ptr<TFDMemTable> purchaseSheetRow(const QString &vatNumber)
{
    auto t = std::make_unique<TFDMemTable>();
    for (const char *name : {"dagb", "doc", "revisie", "fc", "klnr", "munt", "btwafh", "gm", "ref", "comm",
                             "klbtwnr", "klnaam", "kladres", "klpc", "klgem", "klisoland", "plankode"})
        t->AddField(QString::fromLatin1(name), FieldType::String);
    for (const char *name : {"fdatum", "vdatum", "ldatum"})
        t->AddField(QString::fromLatin1(name), FieldType::DateTime);
    for (const char *name : {"totaal", "btw", "koers", "basis81", "basis82", "basis83", "basisDIV"})
        t->AddField(QString::fromLatin1(name), FieldType::Float);
    // Each slot is a set of four columns with the slot number in the name. All ten sets exist,
    // even though only three slots get a value, because the reader looks for its columns by name.
    for (int i = 1; i <= 10; ++i) {
        t->AddField(QStringLiteral("brs%1").arg(i), FieldType::String);
        t->AddField(QStringLiteral("arek%1").arg(i), FieldType::String);
        t->AddField(QStringLiteral("bedrag%1").arg(i), FieldType::Float);
        t->AddField(QStringLiteral("z28150_%1").arg(i), FieldType::String);
    }
    t->Open();
    t->Append();
    t->FieldByName("doc").SetAsString(" 2024/15 ");
    t->FieldByName("klbtwnr").SetAsString(vatNumber);
    t->FieldByName("klnaam").SetAsString("Leverancier");
    t->FieldByName("basis81").SetAsFloat(100);
    t->FieldByName("brs1").SetAsString("604000");
    t->FieldByName("bedrag1").SetAsFloat(100);
    t->FieldByName("z28150_1").SetAsString("A");
    // Slot 2 holds only spaces, so it has to count as empty, and the filled slot 3 behind it
    // proves that reading goes on after a gap.
    t->FieldByName("brs2").SetAsString("  ");
    t->FieldByName("brs3").SetAsString("611000");
    t->FieldByName("arek3").SetAsString("AN1");
    t->FieldByName("bedrag3").SetAsFloat(40);
    // Post stores the appended row and First makes it the current one for the reader.
    t->Post();
    t->First();
    return t;
}

TEST(TIMPDocTest, SpreadsheetRowSkipsEmptySlotsAndReportsFicheAmounts)
{
    auto doc = makeRecord<TIMPAankDoc>();
    ASSERT_TRUE(doc->ReadFromExcelCDS(*purchaseSheetRow("BE0123456789")));
    EXPECT_EQ(doc->Doc, "2024/15");
    EXPECT_EQ(doc->Bvrst, "EXT");
    EXPECT_EQ(doc->KLBtwp, "J");
    EXPECT_EQ(doc->Basis81, 100);
    ASSERT_EQ(doc->D2Detail->Count(), 2);
    EXPECT_EQ((*doc->D2Detail)[0]->Brs, "604000");
    EXPECT_EQ((*doc->D2Detail)[0]->F28150, 100);
    EXPECT_EQ((*doc->D2Detail)[1]->Brs, "611000");
    EXPECT_EQ((*doc->D2Detail)[1]->ARek, "AN1");
    EXPECT_EQ((*doc->D2Detail)[1]->F28150, 0);

    // The same row with a VAT number that starts with NL instead of BE turns KLBtwp from "J" into
    // "N".
    auto foreign = makeRecord<TIMPAankDoc>();
    ASSERT_TRUE(foreign->ReadFromExcelCDS(*purchaseSheetRow("NL123")));
    EXPECT_EQ(foreign->KLBtwp, "N");
}

TEST(TIMPDocTest, SalesSheetWithoutItsColumnsFailsAndKeepsTheDocument)
{
    auto doc = makeRecord<TIMPVerkDoc>();
    // The document gets a text and a line beforehand, so a reader that clears or fills it before
    // it has found its columns would show up here.
    doc->Doc = "vorig";
    doc->D2Detail->Add(std::make_unique<TIMPD2Detail>());
    EXPECT_FALSE(doc->ReadFromExcelCDS(*purchaseSheetRow("BE1"))); // no sales bases
    EXPECT_EQ(doc->Doc, "vorig");
    EXPECT_EQ(doc->D2Detail->Count(), 1);
    EXPECT_TRUE(doc->Bvrst.isEmpty());
}

std::unique_ptr<TFDMemTable> transferDocument(bool withPlan)
{
    // The dates are texts in year-month-day form, which the reader has to convert itself. Without
    // withPlan only the Anlplan column is absent, so a failure can be put down to that one column.
    auto t = std::make_unique<TFDMemTable>();
    for (const char *name : {"Journal", "DocNo", "Rev", "InvoiceType", "CustNo", "Date", "DueDate", "DelDate",
                             "Currency", "Gm", "ref", "comments", "VatNo", "Name", "Address", "Zip", "City",
                             "ISOCountry", "VatHandling"})
        t->AddField(QString::fromLatin1(name), FieldType::String);
    t->AddField("TotalAmount", FieldType::Float);
    t->AddField("VatAmount", FieldType::Float);
    t->AddField("CurrencyRate", FieldType::Float);
    t->AddField("CurrencyType", FieldType::Integer);
    if (withPlan)
        t->AddField("Anlplan", FieldType::String);
    t->Open();
    t->Append();
    t->FieldByName("DocNo").SetAsString("F1");
    t->FieldByName("Date").SetAsString("2024-03-05");
    t->FieldByName("DueDate").SetAsString("2024-04-04");
    t->FieldByName("DelDate").SetAsString("2024-03-01");
    t->FieldByName("CurrencyRate").SetAsFloat(0.8);
    t->FieldByName("CurrencyType").SetAsInteger(0);
    t->FieldByName("VatNo").SetAsString("BE0123456789");
    t->Post();
    t->First();
    return t;
}

TEST(TIMPDocTest, TransferFormatDatasets)
{
    // Two rows with code 01 have to be added up, 100 + 50 = 150. Code 99 goes to BasisDIV, and
    // code 77 must not end up there, so BasisDIV stays 3 and not 8.
    auto amounts = makeTable({{"vatcode", FieldType::String}, {"amount", FieldType::Float}},
                             {{"01", 100.0}, {"01", 50.0}, {"77", 5.0}, {"99", 3.0}});
    // The second line has a blank account code and is skipped, although it has an analytical code
    // and an amount.
    auto lines = makeTable({{"acccode", FieldType::String}, {"anlcode", FieldType::String},
                            {"amount", FieldType::Float}},
                           {{"700000", "", 150.0}, {" ", "X", 9.0}});
    auto intrastat = makeTable({{"gc", FieldType::String}}, {});

    auto sales = makeRecord<TIMPVerkDoc>();
    ASSERT_TRUE(sales->ReadFromFTPCDS(*transferDocument(true), *amounts, *lines, *intrastat));
    // With CurrencyType 0 the rate is inverted: 1 / 0.8 = 1.25.
    EXPECT_DOUBLE_EQ(sales->Koers, 1.25);
    EXPECT_EQ(sales->Basis01, 150);
    EXPECT_EQ(sales->BasisDIV, 3);
    EXPECT_EQ(sales->FDatum, ksb::rtl::dateToDateTime(QDate(2024, 3, 5)));
    ASSERT_EQ(sales->D2Detail->Count(), 1);
    EXPECT_EQ((*sales->D2Detail)[0]->Bedrag, 150);
    EXPECT_EQ(sales->KLBtwp, "J");

    auto purchase = makeRecord<TIMPAankDoc>();
    // The same datasets serve a purchase. Code 01 adds nothing to Basis81, while 99 counts in
    // BasisDIV for both kinds. VatHandling is left unfilled in the row, and BTWAfh still reads
    // "BTW".
    ASSERT_TRUE(purchase->ReadFromFTPCDS(*transferDocument(true), *amounts, *lines, *intrastat));
    EXPECT_EQ(purchase->BTWAfh, "BTW");
    EXPECT_EQ(purchase->Basis81, 0);
    EXPECT_EQ(purchase->BasisDIV, 3);

    auto withoutPlan = makeRecord<TIMPVerkDoc>();
    // The amounts table is complete, yet Basis01 stays 0: the missing plan column stops the reader
    // before it stores anything from the other datasets.
    EXPECT_FALSE(withoutPlan->ReadFromFTPCDS(*transferDocument(false), *amounts, *lines, *intrastat));
    EXPECT_TRUE(withoutPlan->Doc.isEmpty());
    EXPECT_EQ(withoutPlan->Basis01, 0);
}

} // namespace

namespace {

// One row whose columns all hold 1 (texts "1", numbers convert from them; date columns
// the day number 1), so a reader that asks for a column under another name fails.
std::unique_ptr<TFDMemTable> rowOfOnes(const QStringList &names)
{
    auto t = std::make_unique<TFDMemTable>();
    // The type follows from the name, and the match is case sensitive: a date column needs "datum"
    // in lower case to get a number instead of a text.
    for (const QString &name : names)
        t->AddField(name, name.contains(QLatin1String("datum")) ? FieldType::DateTime : FieldType::String);
    t->Open();
    t->Append();
    for (int i = 0; i < t->FieldCount(); ++i)
        t->Fields(i).SetAsVariant(t->Fields(i).DataType() == FieldType::DateTime ? QVariant(1.0)
                                                                                 : QVariant(QStringLiteral("1")));
    t->Post();
    t->First();
    return t;
}

TEST(KSB500ObjectsReaders, EachReaderFindsItsColumns)
{
    const QStringList d1 = {"bjnr", "soortdoc", "dagb", "volgnr", "lynnr", "fc", "brs", "oms", "bbasis", "bbtw",
                            "bnaft", "bverl", "verl", "samen", "bvrst", "btwc", "btwt", "aftrekp", "ints", "isicl",
                            "iclcode", "comm"};
    auto line = makeRecord<TDOCd1>();
    // The check is on the names: every column the reader asks for must be in the list, or it
    // returns false. The fields compared afterwards show that values arrive as well, also where a
    // text "1" has to become a number.
    EXPECT_TRUE(line->ReadFromDS(*rowOfOnes(d1)));
    EXPECT_EQ(line->BtwT, 1);
    EXPECT_EQ(line->Comm, "1");

    auto pm = std::make_unique<TKSBPM1>();
    EXPECT_TRUE(pm->ReadFromDS(*rowOfOnes({"NR", "oms", "par1", "par2", "getal1", "getal2", "datum1", "datum2"})));
    EXPECT_EQ(pm->par2, "1");
    EXPECT_EQ(pm->Datum2, 1);

    auto cat = std::make_unique<TUBLBTWCat>();
    EXPECT_TRUE(cat->ReadFromDS(*rowOfOnes({"soortdoc", "fc", "id", "name", "brs", "bvrst", "procent"})));
    EXPECT_EQ(cat->Procent, 1);

    auto staging = makeRecord<TIMPAankDoc>();
    EXPECT_TRUE(staging->ReadFromDS(*rowOfOnes(
        {"impnr", "dagb", "doc", "revisie", "fc", "bvrst", "fdatum", "vdatum", "ldatum", "ref", "gm", "munt", "koers",
         "totaal", "btw", "btwafh", "klnr", "klnaam1", "klnaam2", "klnaam3", "kladres", "klpc", "klgem", "klisoland",
         "klbtwp", "klbtwnr", "comm"})));
    EXPECT_EQ(staging->ImpNr, 1);
    EXPECT_EQ(staging->KLBtwp, "1");

    auto ar = std::make_unique<TAr>();
    // No return value is checked for this class, so the test relies on the last column of the list
    // having reached its field.
    ar->ReadFromDS(*rowOfOnes({"brs", "groep", "islocked", "oms", "btwca", "btwcv", "btwcf", "btwcd", "ca", "cv",
                               "cf", "cd", "zoek", "aftrekp", "btwt", "hoev", "anal", "f28150", "afpunt", "soort",
                               "oms2", "oms3", "oms4", "fpprive", "fbprive", "fpverworpen", "fbverworpen",
                               "fbmanueel"}));
    EXPECT_EQ(ar->FBManueel, 1);

    // The one column present holds false, the opposite of the default. Manmod still being true
    // afterwards shows that the reader stored nothing, not even the value it could find.
    auto oss = makeTable({{"manmod", FieldType::Boolean}}, {{false}});
    auto ossRecord = makeRecord<TOSSd>();
    EXPECT_FALSE(ossRecord->ReadFomDS(*oss)); // the other columns are missing
    EXPECT_TRUE(ossRecord->Manmod);
}

} // namespace
