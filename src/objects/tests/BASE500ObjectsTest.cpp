/*
 * Pins down how the shared result, version, report-parameter and background-task records start,
 * reset, render and copy. A large part of the tests concerns what an Assign leaves out or
 * replaces, since callers see those gaps as kept defaults. The copy tests go through the
 * visitFields() lists, for nested plain records as well as for object lists. The last test reads
 * the class registry, so RegisterRecordClasses() must have run before the tests start.
 */
#include "BASE500Objects.h"
#include "RecordCopy.h"
#include "RegisterRecordClasses.h"

#include <gtest/gtest.h>

#include <QDateTime>

using ksb::datasnap::makeRecord;

namespace {

// Adds nothing to its base; it exists to show that HandleException looks at the exact class of an
// exception and not at its ancestors.
class DerivedUserError : public MyException {
public:
    using MyException::MyException;
};

TEST(TResultTest, FreshResultIsASuccess)
{
    auto r = makeRecord<TResult>();
    EXPECT_TRUE(r->IsSuccess);
    EXPECT_EQ(r->xErr, 0);
    EXPECT_FALSE(r->MethodsFinnished);
    EXPECT_EQ(r->wireClassName(), "BASE500Objects.TResult");
}

// A MyException is a message for the user and goes to ExtMss; anything else, a descendant of
// MyException included, goes to IntMss. A new exception class derived from MyException therefore
// ends up in the internal text.
TEST(TResultTest, HandleExceptionSortsMessagesByExactClass)
{
    auto r = makeRecord<TResult>();
    r->HandleException(MyException(QStringLiteral("FOUT : Het te Openen Boekjaar bestaat niet meer")));
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(r->ExtMss, "FOUT : Het te Openen Boekjaar bestaat niet meer");
    EXPECT_TRUE(r->IntMss.isEmpty());
    EXPECT_EQ(r->xErr, 1);

    // A second error of the other kind fills its own field and leaves the first message in place,
    // while xErr goes on counting: 0, then 1, then 2.
    r->HandleException(std::runtime_error("socket closed"));
    EXPECT_EQ(r->IntMss, "socket closed");
    EXPECT_EQ(r->ExtMss, "FOUT : Het te Openen Boekjaar bestaat niet meer"); // unchanged
    EXPECT_EQ(r->xErr, 2);

    auto r2 = makeRecord<TResult>();
    r2->HandleException(DerivedUserError(QStringLiteral("afgeleid é")));
    EXPECT_EQ(r2->IntMss, QStringLiteral("afgeleid é"));
    EXPECT_TRUE(r2->ExtMss.isEmpty());
}

// The qualified call runs the base version of Assign on a descendant. Result fields such as xGood
// and Par4 come across, but SessionID, which is 99 in the source, stays 0 in the target because
// TLoginResult declares it.
TEST(TResultTest, AssignCopiesOnlyTheResultPart)
{
    auto src = makeRecord<TLoginResult>();
    src->IsSuccess = false;
    src->xGood = 7;
    src->Par4 = "p4";
    src->DPar2 = 2.5;
    src->MethodsFinnished = true;
    src->SessionID = 99;
    auto dst = makeRecord<TLoginResult>();
    dst->TResult::Assign(*src);
    EXPECT_FALSE(dst->IsSuccess);
    EXPECT_EQ(dst->xGood, 7);
    EXPECT_EQ(dst->Par4, "p4");
    EXPECT_EQ(dst->DPar2, 2.5);
    EXPECT_TRUE(dst->MethodsFinnished);
    EXPECT_EQ(dst->SessionID, 0);
}

// The fields are first given values that differ from their defaults; on a fresh record the test
// would pass even if Initialiseren did nothing. IsSuccess goes back to true, not to false like the
// other flag.
TEST(TLoginResultTest, InitialiserenClearsUserFields)
{
    auto r = makeRecord<TLoginResult>();
    r->UserFullName = "x";
    r->Schaal = 120;
    r->User_Mail_UseUserSettings = true;
    r->IsSuccess = false;
    r->Initialiseren();
    EXPECT_TRUE(r->IsSuccess);
    EXPECT_TRUE(r->UserFullName.isEmpty());
    EXPECT_EQ(r->Schaal, 0);
    EXPECT_FALSE(r->User_Mail_UseUserSettings);
}

// Each part gets a different number, so a swapped or extra part shows at once: 5, 1, 3 and 12
// appear in the text, and the internal 7 must not.
TEST(TVersieTest, TextLeavesOutTheInternalVersion)
{
    struct Row {
        const char *name;
        bool beta;
        const char *expected;
    } rows[] = {{"beta", true, "5.1.3.12 BETA"}, {"release", false, "5.1.3.12"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TVersie v;
        v.Initialiseren();
        v.QVVersie = 5;
        v.AppVersie = 1;
        v.ServerVersie = 3;
        v.InterneVersie = 7;
        v.ClientVersie = 12;
        v.IsBeta = row.beta;
        EXPECT_EQ(v.ToString(), row.expected);
    }
    TVersie v;
    v.Initialiseren();
    EXPECT_EQ(v.OsType, 1);
    v.IsBeta = true;
    // With the numbers still at zero the path has four zero folders, then a BETA folder because of
    // the flag, and it ends in a slash. The OsType of 1 does not show up in it.
    EXPECT_EQ(v.ToPath("up/"), "up/0/0/0/0/BETA/");
}

TEST(TRParsTest, Defaults)
{
    // The record takes the current time when it is made, so no fixed value can be expected;
    // reading the clock before and after gives the range in which RTs must lie.
    const double before = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    auto p = makeRecord<TRPars>();
    const double after = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    EXPECT_EQ(p->RModule, "KSB");
    EXPECT_EQ(p->MPrioriteit, 1);
    EXPECT_EQ(p->Munt, "EUR");
    EXPECT_EQ(p->DefaultMunt, "EUR");
    EXPECT_EQ(p->Koers, 1.0);
    EXPECT_GE(p->RTs, before);
    EXPECT_LE(p->RTs, after);
    EXPECT_EQ(p->DefaultDec, 0);
}

// Assign of this class is not a full copy. The target keeps its own VAT number, priority, MSoort,
// currency and formats, so the "USD" and priority 5 of the source must not replace "EUR" and 1.
TEST(TRParsTest, AssignLeavesVatNumberPriorityCurrencyAndFormats)
{
    auto src = makeRecord<TRPars>();
    src->RNr = 3500;
    src->RBTWNr = "BE0123456749";
    src->MPrioriteit = 5;
    src->MSoort = 1;
    src->Munt = "USD";
    src->FormatB = "#,##0.00";
    src->RFilename = "lijst.pdf";
    src->Par3D = 4.5;
    src->Par5B = true;
    auto dst = makeRecord<TRPars>();
    dst->Assign(*src);
    EXPECT_EQ(dst->RNr, 3500);
    EXPECT_EQ(dst->RFilename, "lijst.pdf");
    EXPECT_EQ(dst->Par3D, 4.5);
    EXPECT_TRUE(dst->Par5B);
    EXPECT_TRUE(dst->RBTWNr.isEmpty());
    EXPECT_EQ(dst->MPrioriteit, 1);
    EXPECT_EQ(dst->MSoort, 0);
    EXPECT_EQ(dst->Munt, "EUR");
    EXPECT_TRUE(dst->FormatB.isEmpty());
}

TEST(TAchtergrondItemTest, AssignMakesIndependentCopies)
{
    auto src = std::make_unique<TAchtergrondItem>();
    src->AGSMID = 12;
    src->Status = TAchtergrondItem::kStatusFailed;
    src->StopTS = 45000.5;
    src->Errorlog = "kapot";
    src->Pars = makeRecord<TRPars>();
    src->Pars->RNaam = "Balans";
    src->Result = makeRecord<TLoginResult>(); // a descendant keeps its class
    src->Result->ExtMss = "klaar";

    TAchtergrondItem dst;
    // The target already holds a plain TResult. Assign must replace that object and not merely
    // fill it, or the cast to TLoginResult further down would give null.
    dst.Result = makeRecord<TResult>();
    dst.Assign(*src);
    // Destroying the source before the checks makes sure that the target owns its nested records;
    // a pointer shared with the source would dangle from here on.
    src.reset();

    EXPECT_EQ(dst.AGSMID, 12);
    EXPECT_EQ(dst.StopTS, 45000.5);
    EXPECT_EQ(dst.Errorlog, "kapot");
    ASSERT_TRUE(dst.Pars);
    EXPECT_EQ(dst.Pars->RNaam, "Balans");
    ASSERT_TRUE(dst.Result);
    EXPECT_EQ(dst.Result->ExtMss, "klaar");
    EXPECT_NE(dynamic_cast<TLoginResult *>(dst.Result.get()), nullptr);

    // Null members are copied as null: assigning an empty item drops the Pars and Result the
    // target held instead of keeping them.
    TAchtergrondItem empty;
    dst.Assign(empty);
    EXPECT_FALSE(dst.Pars);
    EXPECT_FALSE(dst.Result);
}

// The version sits two levels deep, in the server inside the result, so this fails if the copy
// stops at the first nested record.
TEST(RecordCopyTest, CopiesNestedPlainRecordsAndLists)
{
    auto src = makeRecord<TAuthResult>();
    src->ConnectedServer.Hostname = "app.example";
    src->ConnectedServer.Versie.ClientVersie = 9;
    src->LaatsteVersie.IsBeta = true;
    TAuthResult dst;
    ksb::objects::copyFields<TAuthResult>(dst, *src);
    EXPECT_EQ(dst.ConnectedServer.Hostname, "app.example");
    EXPECT_EQ(dst.ConnectedServer.Versie.ClientVersie, 9);
    EXPECT_TRUE(dst.LaatsteVersie.IsBeta);

    ksb::datasnap::TObjectList<TTableDef> list;
    list.Add(std::make_unique<TTableDef>("TBL", "DOSADR", "*", "", "klnr", 1, 50));
    ksb::datasnap::TObjectList<TTableDef> copy;
    ksb::objects::copyFields(copy, list);
    ASSERT_EQ(copy.Count(), 1);
    // The pointers must differ while the values agree: the list owns its items, so the copy needs
    // objects of its own.
    EXPECT_NE(copy[0], list[0]);
    EXPECT_EQ(copy[0]->OrderBy, "klnr");
    EXPECT_EQ(copy[0]->RecordsTo, 50);
}

TEST(RegistryTest, CreatesRegisteredClassesWithTheirDefaults)
{
    // The name must carry the unit prefix. The cast proves that the registry built the real class
    // with its constructor defaults, and an unknown name gives null rather than an exception.
    auto r = ksb::objects::createRecord("BASE500Objects.TRPars");
    auto *pars = dynamic_cast<TRPars *>(r.get());
    ASSERT_NE(pars, nullptr);
    EXPECT_EQ(pars->RModule, "KSB");
    EXPECT_EQ(ksb::objects::createRecord("BASE500Objects.TOnbekend"), nullptr);
}

} // namespace
