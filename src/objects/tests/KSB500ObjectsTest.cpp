/*
 * Tests the record classes of the bookkeeping: their starting values, what Assign copies, their
 * JSON form, and the calculations and row readers built on them. Records come from makeRecord,
 * from a class's own Create or from the registry by name; toJson writes them with their class
 * name, and fromJson uses that name to build the right class again. The exact texts pin field
 * order and spelling, so renaming or moving a field in a class breaks these tests. The reader
 * tests build small tables whose column names must match what the readers ask for.
 */
#include "KSB500Objects.h"
#include "KSB500ObjectsTestTable.h"
#include "Marshal.h"
#include "MarshalError.h"
#include "RegisterRecordClasses.h"

#include <gtest/gtest.h>

#include <QDate>

using ksb::datasnap::fromJson;
using ksb::datasnap::makeRecord;
using ksb::datasnap::toJson;
using ksb::memtable::FieldType;
using ksb::objects::test::makeTable;
using ksb::rtl::dateToDateTime;

namespace {

// Record dates are doubles that count days, so expected dates go through the same conversion and
// can be compared exactly.
double day(int y, int m, int d)
{
    return dateToDateTime(QDate(y, m, d));
}

// ---- defaults ------------------------------------------------------------------------

TEST(KSB500ObjectsDefaults, DocumentSelectionAndInfo)
{
    // Unset dates, amounts and numbers are -1 here and not 0. AccStatus is the one to watch: it
    // starts at 0, while Status and LockStatus start at -1.
    auto sel = makeRecord<TDOCSel>();
    EXPECT_EQ(sel->QRYnr, 1);
    EXPECT_EQ(sel->IncludeScan, 1);
    EXPECT_TRUE(sel->OnlyVisible);
    for (double v : {sel->VanDatum, sel->TotDatum, sel->VanBedrag, sel->TotBedrag})
        EXPECT_EQ(v, -1);
    for (int v : {sel->Bjnr, sel->Volgnr, sel->Status, sel->BetWijze, sel->LockStatus, sel->RecordsFrom,
                  sel->RecordsTo})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(sel->AccStatus, 0);

    // The constructor takes only the four key parts of a document. The flags have to start false,
    // so a caller switches on just what it needs.
    TDOCInfo info(3, QStringLiteral("A"), QStringLiteral("AK1"), 17);
    EXPECT_EQ(info.Bjnr, 3);
    EXPECT_EQ(info.SoortDoc, "A");
    EXPECT_EQ(info.Dagb, "AK1");
    EXPECT_EQ(info.Volgnr, 17);
    EXPECT_EQ(info.D2soortlyn, "B");
    for (bool f : {info.H, info.D1, info.D2, info.D3, info.D4, info.D5, info.D6, info.DF, info.Coda, info.CheckH,
                   info.CheckD, info.FOnlyPDF})
        EXPECT_FALSE(f);
    EXPECT_EQ(info.D2lynnr2, -1);
}

TEST(KSB500ObjectsDefaults, DocumentHeader)
{
    // A new header has usable values from the start, such as currency EUR at rate 1.0, but Bvrst
    // is -1 while Bjnr is 0, so "not filled" has no single value in this class.
    auto h = makeRecord<TDOCh>();
    EXPECT_EQ(h->Bvrst, -1);
    EXPECT_EQ(h->Btwt, 1);
    EXPECT_EQ(h->FC, "F");
    EXPECT_EQ(h->Munt, "EUR");
    EXPECT_EQ(h->Koers, 1.0);
    EXPECT_EQ(h->BTWSoort, "N");
    EXPECT_EQ(h->BtwrMan, "N");
    EXPECT_EQ(h->BetWijze, 0);
    EXPECT_EQ(h->Bjnr, 0);
    EXPECT_TRUE(h->Doc.isEmpty());

    h->BetWijze = 4;
    h->Totaal = 10;
    h->Initialiseren(); // every field but the payment method
    EXPECT_EQ(h->BetWijze, 4);
    EXPECT_EQ(h->Totaal, 0);
}

TEST(KSB500ObjectsDefaults, RecordsThatStartZeroedUntilInitialised)
{
    // For these classes makeRecord alone is not enough: AftrekP is 0 until Initialiseren makes it
    // 100, and the flags are empty texts instead of "N". Code that creates such a record has to
    // call Initialiseren itself if it counts on these values.
    auto ar = makeRecord<TAr>();
    EXPECT_EQ(ar->AftrekP, 0);
    EXPECT_TRUE(ar->Islocked.isEmpty());
    ar->Initialiseren();
    EXPECT_EQ(ar->AftrekP, 100);
    for (const QString &flag : {ar->Islocked, ar->Ca, ar->Cv, ar->Cf, ar->Cd, ar->Hoev, ar->Anal, ar->F28150,
                                ar->AfPunt})
        EXPECT_EQ(flag, "N");
    EXPECT_EQ(ar->Btwt, 0);
    EXPECT_EQ(ar->Soort, 0);

    auto open = makeRecord<TOpenBoeking>();
    // The rate is 0 before Initialiseren, so a calculation that multiplies by it would give 0.
    EXPECT_EQ(open->Koers, 0);
    open->Initialiseren();
    EXPECT_EQ(open->Koers, 1.0);

    auto d4 = makeRecord<TDocD4>();
    EXPECT_EQ(d4->Bjnr, 0);
    d4->Initialiseren();
    EXPECT_EQ(d4->Bjnr, -1);

    auto res = makeRecord<TBTWResult>();
    // A fresh result already reads as successful, before anything has been checked.
    EXPECT_TRUE(res->IsSuccess);
    res->xAANKerr = 3;
    res->xStatus0 = 5;
    res->Initialiseren();
    EXPECT_EQ(res->xAANKerr, 3); // the per-kind counters survive a reset
    EXPECT_EQ(res->xStatus0, 0);
}

TEST(KSB500ObjectsDefaults, SelectionsAndSmallRecords)
{
    auto ht1 = makeRecord<THT1Sel>();
    EXPECT_EQ(ht1->Afp, "N");
    for (double v : {ht1->VanDatum, ht1->TotDatum})
        EXPECT_EQ(v, -1);
    for (int v : {ht1->Status, ht1->AfpStatus, ht1->BetWijze, ht1->FromRecords, ht1->ToRecords})
        EXPECT_EQ(v, -1);

    auto dash = makeRecord<TKSBDashboardPar>();
    EXPECT_EQ(dash->KL_Top, 10);
    for (double v : {dash->Van1, dash->Tot1, dash->Van2, dash->Tot2, dash->KL_Van, dash->KL_Tot, dash->BS_Van,
                     dash->BS_Tot})
        EXPECT_EQ(v, -1);

    auto plan = makeRecord<TPerJP>();
    EXPECT_EQ(plan->Aantal, 12);
    EXPECT_EQ(plan->Boekingen, 2);
    EXPECT_EQ(plan->b_volgnr2, -1);
    // Both lists exist as soon as the plan does, so lines can be added without creating a list
    // first.
    ASSERT_TRUE(plan->JournaalPost && plan->Anal);

    auto fiche = makeRecord<TFiche>();
    EXPECT_EQ(fiche->FicheVolgnr, -1);
    auto oss = makeRecord<TOSSd>();
    EXPECT_EQ(oss->doc_lynnr2, -1);
    EXPECT_TRUE(oss->Manmod);
    auto d1 = makeRecord<TDOCd1>();
    EXPECT_EQ(d1->Samen, "N");
    EXPECT_EQ(d1->IsIcl, "N");
    auto imp = makeRecord<TIMPAankDoc>();
    EXPECT_EQ(imp->ImpNr, -1);
    EXPECT_EQ(imp->BTWAfh, "BTW");
    EXPECT_EQ(imp->Koers, 0);
}

TEST(KSB500ObjectsDefaults, SelectionAssignKeepsTheTargetsScanAndRanges)
{
    auto src = makeRecord<TDOCSel>();
    // Each value set here differs from the default, so the target shows field by field whether it
    // was copied. IncludeScan, VanDocNr and OnlyVisible keep the target's own value; the query
    // number, journal and sort order come across. Assign is therefore not a full copy.
    src->IncludeScan = 0;
    src->QRYnr = 3;
    src->Dagb = "VK";
    src->VanDocNr = "100";
    src->OnlyVisible = false;
    src->Sorted = 2;
    auto dst = makeRecord<TDOCSel>();
    dst->Assign(*src);
    EXPECT_EQ(dst->IncludeScan, 1);
    EXPECT_TRUE(dst->VanDocNr.isEmpty());
    EXPECT_TRUE(dst->OnlyVisible);
    EXPECT_EQ(dst->QRYnr, 3);
    EXPECT_EQ(dst->Dagb, "VK");
    EXPECT_EQ(dst->Sorted, 2);
}

// ---- report and job parameters ----------------------------------------------------------

TEST(KSB500ObjectsReports, ConstructorsAndDefaults)
{
    // Create works out the status of a listing itself: 0 for this call and 2 for the two calls
    // further on, where 2 is not among the arguments. The declaration is different and takes over
    // the 7 it is given.
    auto listing = TBTWListingNieuw::Create(2024, QLatin1Char('K'), false, true, 250, "niet bewaard", 1, true);
    EXPECT_EQ(listing->Status, 0);
    EXPECT_EQ(listing->RModule, "KSB");
    EXPECT_EQ(listing->Koers, 1.0);
    EXPECT_EQ(listing->KL, QLatin1Char('K'));
    EXPECT_EQ(TBTWListingNieuw::Create(2024, QLatin1Char('K'), false, true, 250, "", 0, true)->Status, 2);
    EXPECT_EQ(TICListingNieuw::Create("IC", 2024, 31, 0, false)->Status, 2);
    EXPECT_EQ(TBTWAangifteNieuw::Create(1, 2024, 3, 7, 0, false)->Status, 7);
    // The two booleans are stored as numbers: true becomes 1 in DoPrint and false becomes 0 in
    // DoMail.
    auto herinnering = TRappelAanpassenPars::Create(1, 2, "K1", true, false);
    EXPECT_EQ(herinnering->DoPrint, 1);
    EXPECT_EQ(herinnering->DoMail, 0);

    // The two overdue reports have fields of the same name with different starting values:
    // TotDocDatum is 1.0 against -1, and MinDagen -1 against 0. Moving these defaults to a shared
    // place would change one of the reports.
    auto ovkl2 = makeRecord<TAfdrukOVKL2Pars>();
    EXPECT_EQ(ovkl2->TotDocDatum, 1.0);
    EXPECT_EQ(ovkl2->MinDagen, -1);
    EXPECT_EQ(ovkl2->BerWijze, -1);
    auto ovo = makeRecord<TAfdrukOVOPars>();
    EXPECT_EQ(ovo->TotDocDatum, -1);
    EXPECT_EQ(ovo->MinDagen, 0);

    auto top = makeRecord<TAfdrukTOPKLPars>();
    EXPECT_EQ(top->KL, "K");
    EXPECT_EQ(top->Top, 50);
    // The class declares a DefaultDec of its own next to the inherited one. The plain name means
    // the derived field, which is 2; the base field needs TRPars:: and is 0.
    EXPECT_EQ(top->DefaultDec, 2);
    EXPECT_EQ(top->TRPars::DefaultDec, 0);

    auto def = makeRecord<TDefBoekenPars>();
    ASSERT_TRUE(def->DOCSel);
    EXPECT_EQ(def->DOCSel->QRYnr, 1);
    EXPECT_EQ(def->AllOrCurrent, "C");

    auto fiches = makeRecord<TAfdrukFICHESPars>();
    EXPECT_EQ(fiches->Clid, 0);
    EXPECT_EQ(fiches->DossierID, 0);
    EXPECT_EQ(fiches->RModule, "KSB");

    auto balans = makeRecord<TRBalans>();
    EXPECT_EQ(balans->Font, "Arial");
    EXPECT_EQ(balans->BreedtePeriode, 6.0);
    // AddPeriode takes over ownership. Periode counts from 0 and gives null outside the list: with
    // two periods, 1 is the last valid index and 2 the first that gives null.
    balans->AddPeriode(std::make_unique<TPeriode>());
    balans->AddPeriode(std::make_unique<TPeriode>());
    EXPECT_EQ(balans->GetPeriodeCount(), 2);
    EXPECT_NE(balans->Periode(1), nullptr);
    EXPECT_EQ(balans->Periode(5), nullptr);
    EXPECT_EQ(balans->Periode(2), nullptr);
    EXPECT_EQ(balans->PeriodeCount(), 2);
    // The list itself may be gone; PeriodeCount then gives 0 and Periode gives null instead of
    // following the empty pointer.
    balans->Periodes.reset();
    EXPECT_EQ(balans->PeriodeCount(), 0);
    EXPECT_EQ(balans->Periode(0), nullptr);
}

TEST(KSB500ObjectsReports, JournalPrintAssignCopiesSelectionAndPrintFlagsOnly)
{
    // The source is set apart from the defaults in both groups. The name, selection, Druk_d4 and
    // AktPerVan are copied; AfdrukkenPerMaand stays true and Titel stays empty. The selection
    // follows the rule of TDOCSel::Assign, so IncludeScan remains 1 and does not become 2. The
    // call through the base reference proves that the derived Assign runs.
    auto src = makeRecord<TAfdrDagbPars>();
    src->RNaam = "Dagboeken";
    src->DocSel->Dagb = "AK";
    src->DocSel->IncludeScan = 2;
    src->Druk_d4 = true;
    src->AktPerVan = 45000;
    src->AfdrukkenPerMaand = false;
    src->Titel = "titel";
    auto dst = makeRecord<TAfdrDagbPars>();
    static_cast<TRPars &>(*dst).Assign(*src); // through the virtual copy
    EXPECT_EQ(dst->RNaam, "Dagboeken");
    EXPECT_EQ(dst->DocSel->Dagb, "AK");
    EXPECT_EQ(dst->DocSel->IncludeScan, 1);
    EXPECT_TRUE(dst->Druk_d4);
    EXPECT_EQ(dst->AktPerVan, 45000);
    EXPECT_TRUE(dst->AfdrukkenPerMaand);
    EXPECT_TRUE(dst->Titel.isEmpty());
}

// ---- wire form ---------------------------------------------------------------------------

TEST(KSB500ObjectsWire, HandWrittenForms)
{
    TDagboek dagb(QStringLiteral("V"), QStringLiteral("VK"), QStringLiteral("Verkopen"));
    EXPECT_EQ(toJson(dagb),
              R"({"type":"KSB500Objects.TDagboek","id":1,"fields":{"SoortDoc":"V","Afk":"VK","Oms":"Verkopen"}})");

    // Ids number the objects in the order they are written, parents before children: the record is
    // 1, its list 2 and the item in the list 3. A list is an object of its own, with FItems and an
    // FCount that has to match the number of items.
    auto cent = makeRecord<TParCent>();
    cent->CentList->Add(std::make_unique<TCentRek>(1, QStringLiteral("400000"), QStringLiteral("Klanten")));
    EXPECT_EQ(toJson(*cent),
              R"({"type":"KSB500Objects.TParCent","id":1,"fields":{"CentList":)"
              R"({"type":"System.Generics.Collections.TList<KSB500Objects.TCentRek>","id":2,"fields":{"FItems":[)"
              R"({"type":"KSB500Objects.TCentRek","id":3,"fields":{"nr":1,"Brs":"400000","Oms":"Klanten"}}],)"
              R"("FCount":1}}}})");

    TCodaVerrichting coda;
    coda.Vtype = 1;
    coda.VtypeOms = QStringLiteral("Cliënt");
    EXPECT_EQ(toJson(coda), R"({"type":"KSB500Objects.TCodaVerrichting","id":1,"fields":{"Vtype":1,"Familie":0,)"
                            R"("Verrichting":0,"Rubriek":0,"VtypeOms":"Cliënt","FamilieOms":"","VerrichtingOms":"",)"
                            R"("RubriekOms":""}})");
}

TEST(KSB500ObjectsWire, InheritedFieldsComeFirstAndListsTravelUnderTheirClass)
{
    auto job = makeRecord<TDocFh_DefBoekenPars>();
    const QByteArray jobJson = toJson(*job);
    // The start and the end of the text are compared instead of the whole: the inherited RNr has
    // to open the fields and the class's own Bjnr to Volgnr have to close them.
    EXPECT_TRUE(jobJson.startsWith(R"({"type":"KSB500Objects.TDocFh_DefBoekenPars","id":1,"fields":{"RNr":0,)"));
    EXPECT_TRUE(jobJson.endsWith(R"("Par5B":false,"Bjnr":0,"SoortDoc":"","Dagb":"","Volgnr":0}})"));

    auto check = makeRecord<TBTWResult>();
    check->xDIVerr = 4;
    const QByteArray checkJson = toJson(*check);
    EXPECT_TRUE(checkJson.startsWith(R"({"type":"KSB500Objects.TBTWResult","id":1,"fields":{"IsSuccess":true,)"));
    EXPECT_TRUE(checkJson.endsWith(R"("MethodsFinnished":false,"xStatus0":0,"xStatus1":0,"xNotAssigned":0,)"
                                   R"("xAssigned":0,"xAANKerr":0,"xVERKerr":0,"xFINerr":0,"xDIVerr":4}})"));

    auto plan = makeRecord<TPerJP>();
    const QByteArray planJson = toJson(*plan);
    // This list travels as TObjectList, while the list in TParCent travels as TList. The name is
    // part of the text, so the two cannot be exchanged.
    EXPECT_TRUE(planJson.contains(R"("Params":"","JournaalPost":{"type":)"
                                  R"("System.Generics.Collections.TObjectList<KSB500Objects.TPerJPLijn>","id":2,)"
                                  R"("fields":{"FItems":[],"FCount":0}},"Anal":{"type":)"
                                  R"("System.Generics.Collections.TObjectList<KSB500Objects.TPerJPAnalLijn>")"));

    auto copy = makeRecord<TKSBCopyData>();
    // Numbers stand in FItems directly, without an object or id around them.
    copy->Bj_BrsGroepen->Add(5);
    EXPECT_TRUE(toJson(*copy).contains(R"("Bj_BrsGroepen":{"type":"System.Generics.Collections.TList<System.Integer>",)"
                                       R"("id":2,"fields":{"FItems":[5],"FCount":1}},"Bj_BrsVanTot":"")"));
}

TEST(KSB500ObjectsWire, DuplicateDefaultDecKeepsBothValues)
{
    auto top = makeRecord<TAfdrukTOPKLPars>();
    // Two different values under one key show whether they get mixed up. The text holds
    // "DefaultDec" twice, 3 for the base class first and then 4 for the derived class. Reading has
    // to go by order: a map with one value per key would lose one of them.
    top->TRPars::DefaultDec = 3;
    top->DefaultDec = 4;
    const QByteArray json = toJson(*top);
    EXPECT_LT(json.indexOf("\"DefaultDec\":3"), json.indexOf("\"DefaultDec\":4"));
    auto back = fromJson<TRPars>(json);
    auto *typed = dynamic_cast<TAfdrukTOPKLPars *>(back.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->TRPars::DefaultDec, 3);
    EXPECT_EQ(typed->DefaultDec, 4);
}

TEST(KSB500ObjectsWire, JobParametersComeBackUnderTheirOwnClass)
{
    auto pars = makeRecord<TAfdrukHTKLPars>();
    pars->Klnr = "K100";
    // SoortDocF is turned off against its default, so reading false back proves that it came from
    // the text. SoortDocA is left alone and has to return as true.
    pars->SoortDocF = false;
    // The caller asks only for the base class; the type name in the text decides that a
    // TAfdrukHTKLPars is built, which the cast then confirms.
    auto back = fromJson<TRPars>(toJson(*pars));
    auto *typed = dynamic_cast<TAfdrukHTKLPars *>(back.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Klnr, "K100");
    EXPECT_FALSE(typed->SoortDocF);
    EXPECT_TRUE(typed->SoortDocA);
}

TEST(KSB500ObjectsWire, JobRowReadsItsParametersUnderTheirClass)
{
    auto pars = makeRecord<TAfdrukHTKLPars>();
    pars->Klnr = "K7";
    // Values belong to columns by position, so a column added here needs a value at the same place
    // in the row. The parameters travel as JSON text in the Params column, and reading the row has
    // to turn that text into an object in Pars.
    auto row = makeTable({{"AGSMID", FieldType::Integer}, {"DossierID", FieldType::Integer},
                          {"Gebruiker", FieldType::String}, {"KlantIDGebruiker", FieldType::Integer},
                          {"Module", FieldType::String}, {"Soort", FieldType::Integer}, {"Method", FieldType::Integer},
                          {"Prioriteit", FieldType::Integer}, {"Status", FieldType::Integer},
                          {"AangemaaktTS", FieldType::DateTime}, {"StartTS", FieldType::DateTime},
                          {"StopTS", FieldType::DateTime}, {"Errorlog", FieldType::String},
                          {"Params", FieldType::String}, {"Resultaat", FieldType::String}},
                         {{1, 2, "demo", 1000, "KSB", 0, 3500, 1, 2, 45000.0, 45000.0, 45000.0, "",
                           QString::fromUtf8(toJson(*pars)), ""}});
    TAchtergrondItem job;
    job.ReadFromDS(*row);
    auto *typed = dynamic_cast<TAfdrukHTKLPars *>(job.Pars.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Klnr, "K7");
    EXPECT_TRUE(job.Errorlog.isEmpty());
}

TEST(KSB500ObjectsWire, UnrelatedClassIsRefused)
{
    TDagboek dagb;
    // The first text names a known class that is not a TDOCh, the second a class that the registry
    // does not know. Both have to throw, so a caller never receives a record of the wrong class.
    EXPECT_THROW(fromJson<TDOCh>(toJson(dagb)), ksb::datasnap::MarshalError);
    EXPECT_THROW(fromJson<TDOCh>(R"({"type":"KSB500Objects.TOnbekend","id":1,"fields":{}})"),
                 ksb::datasnap::MarshalError);
}

// Every class of the unit: filled through the registry, marshalled, read back and
// marshalled again to the same text.
template <class T>
void expectRoundTrip(T &record)
{
    SCOPED_TRACE(record.wireClassName().toStdString());
    // Two texts are compared instead of the fields one by one, so no class needs its own
    // comparison. A field lost while reading only shows if it did not hold its default, which is
    // why the callers fill some in first.
    const QByteArray first = toJson(record);
    auto back = fromJson<T>(first);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next record.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->wireClassName(), record.wireClassName());
    EXPECT_EQ(toJson(*back), first);
}

TEST(KSB500ObjectsWire, RoundTripsOfFilledRecords)
{
    auto plan = makeRecord<TPerJP>();
    plan->Oms = "Huur";
    plan->Bedrag = 1200.5;
    auto line = std::make_unique<TPerJPLijn>();
    line->Brs = "610000";
    line->DBDoc = 12.25;
    plan->JournaalPost->Add(std::move(line));
    // One list gets a filled line and the other an untouched one, so nested records are tried with
    // and without values.
    plan->Anal->Add(std::make_unique<TPerJPAnalLijn>());
    expectRoundTrip(*plan);

    auto vars = std::make_unique<TKSBVar>();
    // This class adds kinds of fields the others here do not use: a string list and fixed arrays,
    // filled at different positions so that a shift would show.
    vars->SLbjNr = QStringList{"1", "2"};
    vars->CentK[0] = "400000";
    vars->BtwT[2] = 21;
    vars->DossierNaam = "Demo";
    expectRoundTrip(*vars);

    auto copy = makeRecord<TKSBCopyData>();
    copy->Bj_BrsGroepen->Add(3);
    copy->Bj_BrsGroepen->Add(7);
    expectRoundTrip(*copy);

    auto aangifte = std::make_unique<TBTWaangifte>();
    aangifte->Add("54", 210);
    aangifte->Errors << "A";
    expectRoundTrip(*aangifte);

    auto rappel = makeRecord<TRappelPar>();
    rappel->Onderwerp = "Herinnering";
    expectRoundTrip(*rappel);

    auto listing = TBTWListingNieuw::Create(2024, QLatin1Char('L'), true, false, 0, "", 0, false);
    expectRoundTrip(*listing);

    auto imp = makeRecord<TIMPVerkDoc>();
    imp->D2Detail->Add(std::make_unique<TIMPD2Detail>());
    imp->D4Detail->Add(std::make_unique<TIMPD4Detail>());
    expectRoundTrip(*imp);
}

// A slot for a record of a class known only by its qualified name.
class SlotOfClass final : public ksb::datasnap::ObjectSlot {
public:
    explicit SlotOfClass(QString name) : m_name(std::move(name)) {}
    // The slot keeps ownership; the pointer is valid until set or clear replaces the record.
    ksb::datasnap::Record *get() const override { return m_record.get(); }
    QString declaredClassName() const override { return m_name; }
    std::unique_ptr<ksb::datasnap::Record> makeDeclared() const override
    {
        return ksb::objects::createRecord(m_name);
    }
    // Any record is accepted whatever its class, so the test has to compare the class name itself
    // afterwards.
    bool set(std::unique_ptr<ksb::datasnap::Record> r) override
    {
        m_record = std::move(r);
        return true;
    }
    void clear() override { m_record.reset(); }

private:
    QString m_name;
    std::unique_ptr<ksb::datasnap::Record> m_record;
};

TEST(KSB500ObjectsWire, EveryRegisteredClassRoundTrips)
{
    // The list is kept by hand. A class added to the registry is tried here only once its name is
    // in this list, without the unit prefix that the loop puts before it.
    const char *const names[] = {
        "TDOCSel", "TDOCInfo", "TDOCd1", "TDOCd1ManualItem", "TDOCd1ManualUpdate", "TDOCd2", "TDOCD6Item",
        "TDOCD6", "TJournaalpostLijn", "TJournaalpost", "TCopyDocPar", "TPerJPLijn", "TPerJPAnalLijn",
        "TPerJPPlanning", "TPerJP", "TPeriode", "TDagboek", "TKSBVar", "TKSBPM1", "TKSBCopyData",
        "TKSBDashboardPar", "THT1Sel", "THT2Sel", "TBALSd", "TBalFont", "TAfdrukKLPars", "TAfdrukHTKLPars",
        "TAfdrukOUDKLPars", "TAfdrukOVKLPars", "TAfdrukOVKL2Pars", "TAfdrukOVOPars", "TAfdrukOMZETKLPars",
        "TAfdrukOMZET2KLPars", "TAfdrukTOPKLPars", "TARRPars", "TAfdrukHTARPars", "TAfdrukHTHOEVARPars",
        "TAfdrukBALANSarPars", "TAfdrukLIJSTARPars", "TAfdrukHTANLPars", "TAfdrukHTANL2Pars",
        "TAfdrukANLMatrixPars", "TRBalans", "TRFiscaleBalansPars", "TBTWARPars", "TAfdrukFICHESPars",
        "TAfdrukAFStabelPars", "TAfdrDagbPars", "TBTWListingNieuw", "TICListingNieuw", "TBTWAangifteNieuw",
        "TBTWAfrekeningNieuw", "TUploadBTWPars", "TDefBoekenPars", "TDocFh_DefBoekenPars",
        "TDOCAH_DefBoekenAllPars", "TDOCResponsePars", "TIMPCheckPars", "TXMLImportPars", "TQV5XMLImportPars",
        "TADMImportPars", "TCodaImportPars", "TCodaAnalysePars", "TRappelPar", "TRappelAanpassenPars",
        "TRappelsAfdrukkenPars", "TRappelTestPars", "TRappelPrintEmail", "TBTWDoc", "TBTWAfrekening",
        "TBTWWerkelijkGebruik", "TOSSd", "TFicheDataItem", "TFiche", "TUBLBTWCat", "TDOCh", "TBvrst", "TAr",
        "TDocD4", "TBETpmt", "TBETd2", "TOpenBoeking", "TCentRek", "TParCent", "TBTWResult",
        "TCodaVerrichting", "TBTWaangifte", "TIMPD2Detail", "TIMPD4Detail", "TIMPVerkDoc", "TIMPAankDoc"};
    for (const char *name : names) {
        const QString qualified = QStringLiteral("KSB500Objects.") + QLatin1String(name);
        SCOPED_TRACE(name);
        auto record = ksb::objects::createRecord(qualified);
        // Asserted because the record is used right after; the first unknown name therefore ends
        // the whole test, and the trace tells which one it was.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->wireClassName(), qualified);
        const QByteArray first = toJson(*record);
        // fromJson needs its class at compile time, but here it is only a name, so reading goes
        // through a slot that creates the record by that name.
        SlotOfClass slot(qualified);
        ksb::datasnap::readJsonInto(first, slot);
        ASSERT_NE(slot.get(), nullptr);
        EXPECT_EQ(slot.get()->wireClassName(), qualified);
        EXPECT_EQ(toJson(*slot.get()), first);
    }
}

// ---- periodic booking plan -------------------------------------------------------------

struct PlanRow {
    double date;
    double amount;
};

void expectPlanning(const KsbObjectList<TPerJPPlanning> &list, const std::vector<PlanRow> &expected)
{
    // The length has to be equal before the loop, which uses one index for both lists.
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    double sum = 0;
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        // Plan numbers start at 1 and have no gaps, so they follow from the position.
        EXPECT_EQ(list[i]->plannr, i + 1);
        EXPECT_EQ(list[i]->ExecDatum, expected[static_cast<std::size_t>(i)].date);
        // Amounts are expected in whole cents; the small margin only absorbs how doubles store
        // them.
        EXPECT_NEAR(list[i]->Bedrag, expected[static_cast<std::size_t>(i)].amount, 1e-9);
        EXPECT_TRUE(list[i]->VanBrs.isEmpty());
        sum += list[i]->Bedrag;
    }
}

TEST(TPerJPTest, EqualInstalments)
{
    auto plan = makeRecord<TPerJP>();
    // With mode 1 every instalment is equal and the last one takes what rounding leaves: 1000 / 3
    // gives 333.33 twice, and 1000 - 666.66 = 333.34 for the third. A start on the 15th still
    // gives dates at the month end, with 29 February in a leap year.
    plan->Berekeningswijze = 1;
    plan->Bedrag = 1000;
    plan->Aantal = 3;
    plan->StartDatum = day(2024, 1, 15);
    expectPlanning(*plan->BerekenPlanning(2),
                   {{day(2024, 1, 31), 333.33}, {day(2024, 2, 29), 333.33}, {day(2024, 3, 31), 333.34}});

    // With SoortAantal 1 the instalments are three months apart. Starting on 31 January, the
    // second has to fall on 30 April, the last day of a shorter month.
    plan->SoortAantal = 1;
    plan->Aantal = 4;
    plan->StartDatum = day(2024, 1, 31);
    plan->Bedrag = 100;
    expectPlanning(*plan->BerekenPlanning(2), {{day(2024, 1, 31), 25},
                                               {day(2024, 4, 30), 25},
                                               {day(2024, 7, 31), 25},
                                               {day(2024, 10, 31), 25}});

    // No instalments means an empty list in this mode, unlike the mode by days, which then still
    // gives one row.
    plan->Aantal = 0;
    EXPECT_EQ(plan->BerekenPlanning(2)->Count(), 0);
}

TEST(TPerJPTest, ProRataByDays)
{
    auto plan = makeRecord<TPerJP>();
    // The mode is left at its default here. Twelve months from 15 January 2024 are 366 days, and
    // each month gets its share: 17 days in January give 1200 * 17 / 366 = 55.74, and the 14 days
    // left in January 2025 give 45.90. A start in mid-month therefore makes 13 rows out of 12
    // months.
    plan->Bedrag = 1200;
    plan->Aantal = 12;
    plan->StartDatum = day(2024, 1, 15);
    auto list = plan->BerekenPlanning(2);
    std::vector<PlanRow> expected = {{day(2024, 1, 31), 55.74}, {day(2024, 2, 29), 95.08}};
    for (int m = 3; m <= 12; ++m) {
        // One month on from the first, then one day back, gives the last day of a month of any
        // length.
        const QDate end = QDate(2024, m, 1).addMonths(1).addDays(-1);
        expected.push_back({dateToDateTime(end), end.day() == 31 ? 101.64 : 98.36});
    }
    expected.push_back({day(2025, 1, 31), 45.90});
    expectPlanning(*list, expected);
    double sum = 0;
    for (int i = 0; i < list->Count(); ++i)
        sum += (*list)[i]->Bedrag;
    EXPECT_NEAR(sum, 1200.00, 1e-9);

    // A start on the first of the month fills whole months, so there is no thirteenth row.
    plan->StartDatum = day(2025, 1, 1);
    list = plan->BerekenPlanning(2);
    ASSERT_EQ(list->Count(), 12);
    EXPECT_EQ((*list)[11]->ExecDatum, day(2025, 12, 31));

    // One month from 31 January runs to 28 February, 29 days, of which a single day falls in
    // January: 1200 / 29 = 41.38 after rounding, hence the margin of half a cent. The second row
    // is still dated at the month end, 29 February.
    plan->StartDatum = day(2024, 1, 31);
    plan->Aantal = 1;
    list = plan->BerekenPlanning(2);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ((*list)[0]->ExecDatum, day(2024, 1, 31));
    EXPECT_NEAR((*list)[0]->Bedrag, 1200.0 / 29, 0.005);
    EXPECT_EQ((*list)[1]->ExecDatum, day(2024, 2, 29));

    plan->Aantal = 0; // the whole amount at the month end of the start
    list = plan->BerekenPlanning(2);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ((*list)[0]->ExecDatum, day(2024, 1, 31));
    EXPECT_EQ((*list)[0]->Bedrag, 1200);
}

// ---- periods, variables ----------------------------------------------------------------

TEST(KSB500ObjectsLedger, PeriodTextAndCopyAndTableNames)
{
    TPeriode p;
    p.BeginDat = day(2024, 1, 1);
    p.EindDat = day(2024, 3, 31);
    EXPECT_EQ(p.ToString(), "Van 01/01/2024 tot 31/03/2024");

    // The C++ copy takes over everything, whereas Assign leaves Geblokkeerd out, so a period
    // filled from a blocked one is not blocked itself.
    TPeriode blocked = p;
    blocked.Geblokkeerd = true;
    blocked.Titel = "Q1";
    TPeriode target;
    target.Assign(blocked);
    EXPECT_EQ(target.Titel, "Q1");
    EXPECT_FALSE(target.Geblokkeerd);

    TKSBVar vars;
    vars.DefaultKSBbjnr = 12;
    // The year number is padded to four digits in the table name, and -1 stands for the default
    // year in DefaultKSBbjnr, here 12.
    EXPECT_EQ(vars.BJTabel("BTWT", 7), "BJ0007BTWT");
    EXPECT_EQ(vars.BJTabel("BTWT", -1), "BJ0012BTWT");
}

// ---- document header ---------------------------------------------------------------------

std::unique_ptr<ksb::memtable::TFDMemTable> headerRow(bool withBtwrman)
{
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    const std::vector<std::pair<const char *, FieldType>> cols = {
        {"bjnr", FieldType::Integer},     {"soortdoc", FieldType::String}, {"dagb", FieldType::String},
        {"volgnr", FieldType::Integer},   {"doc", FieldType::String},      {"revisie", FieldType::String},
        {"bdatum", FieldType::DateTime},  {"fdatum", FieldType::DateTime}, {"vdatum", FieldType::DateTime},
        {"ldatum", FieldType::DateTime},  {"btwsoort", FieldType::String}, {"btwop", FieldType::Float},
        {"fc", FieldType::String},        {"bvrst", FieldType::Integer},   {"klnr", FieldType::String},
        {"btwt", FieldType::Integer},     {"ref", FieldType::String},      {"gm", FieldType::String},
        {"munt", FieldType::String},      {"koers", FieldType::Float},     {"totaal", FieldType::Float},
        {"btw", FieldType::Float},        {"bs", FieldType::Float},        {"es", FieldType::Float},
        {"lomzdoc", FieldType::Float},    {"lbtwdoc", FieldType::Float},   {"lomzbasis", FieldType::Float},
        {"lbtwbasis", FieldType::Float},  {"BTWRMAN", FieldType::String},  {"status", FieldType::Integer},
        {"lockstatus", FieldType::Integer}, {"ACCSTATUS", FieldType::Integer}, {"comm", FieldType::String}};
    // Without the flag only BTWRMAN is left out. Nearly all other columns come before it, so a
    // reader that stored values while still looking for columns would already have changed the
    // header.
    for (const auto &[name, type] : cols)
        if (withBtwrman || QLatin1String(name) != QLatin1String("BTWRMAN"))
            t->AddField(QString::fromLatin1(name), type);
    t->Open();
    t->Append();
    t->FieldByName("bjnr").SetAsInteger(2);
    // Spaces are put around several texts on purpose, to show which fields the reader trims and
    // which it keeps.
    t->FieldByName("soortdoc").SetAsString("A ");
    t->FieldByName("dagb").SetAsString("AK ");
    t->FieldByName("volgnr").SetAsInteger(15);
    t->FieldByName("doc").SetAsString("  123 ");
    t->FieldByName("bdatum").SetAsDateTime(day(2024, 3, 1));
    t->FieldByName("fc").SetAsString("C");
    t->FieldByName("bvrst").SetAsInteger(4);
    t->FieldByName("koers").SetAsFloat(1);
    t->FieldByName("totaal").SetAsFloat(121);
    t->FieldByName("status").SetAsInteger(1);
    t->FieldByName("lockstatus").SetAsInteger(1);
    t->FieldByName("ACCSTATUS").SetAsInteger(-1);
    t->FieldByName("comm").SetAsString(" regel ");
    if (withBtwrman)
        t->FieldByName("BTWRMAN").SetAsString("J");
    t->Post();
    t->First();
    return t;
}

TEST(TDOChTest, ReadFromDSTrimsTextsButNotKindAndJournal)
{
    auto h = makeRecord<TDOCh>();
    ASSERT_TRUE(h->ReadFromDS(*headerRow(true)));
    // Kind and journal keep their trailing space, so code that compares them or builds names from
    // them has to trim them itself.
    EXPECT_EQ(h->SoortDoc, "A ");
    EXPECT_EQ(h->Dagb, "AK ");
    EXPECT_EQ(h->Doc, "123");
    EXPECT_EQ(h->Comm, "regel");
    EXPECT_EQ(h->BDatum, day(2024, 3, 1));
    EXPECT_EQ(h->Bvrst, 4);
    EXPECT_EQ(h->AccStatus, -1);
    EXPECT_EQ(h->BtwrMan, "J");
}

TEST(TDOChTest, ReadFromDSWithAMissingColumnLeavesTheHeaderAsItWas)
{
    auto h = makeRecord<TDOCh>();
    // The old values differ both from the defaults and from the row, so a partial read and a reset
    // would each be noticed.
    h->Doc = "OUD";
    h->Status = 2;
    h->Comm = "vorige";
    EXPECT_FALSE(h->ReadFromDS(*headerRow(false)));
    EXPECT_EQ(h->Doc, "OUD"); // no mix of the old and the new row
    EXPECT_EQ(h->Status, 2);
    EXPECT_EQ(h->Comm, "vorige");
    EXPECT_EQ(h->BtwrMan, "N");
}

TEST(TDOChTest, InsertParamsOfNewRows)
{
    // A name that is not found gives an invalid QVariant. That also converts to 0, so absence can
    // only be told from a real zero with isValid, as the last check does.
    auto value = [](const std::vector<std::pair<QString, QVariant>> &p, const char *name) {
        for (const auto &[n, v] : p)
            if (n == QLatin1String(name))
                return v;
        return QVariant();
    };
    auto h = makeRecord<TDOCh>();
    // For a sale the listing amounts are worked out: 121 - 21 = 100 without VAT, and times the
    // rate of 2 this gives 200, with 42 for the VAT. The balance value 9 and the status 2 are not
    // passed on, since a new row gets 0 for both.
    h->SoortDoc = "V";
    h->Totaal = 121;
    h->Btw = 21;
    h->Koers = 2;
    h->Es = 9;
    h->Status = 2;
    h->FC = " F ";
    auto p = h->InsertParams(2);
    EXPECT_EQ(value(p, "lomzdoc").toDouble(), 100);
    EXPECT_EQ(value(p, "lbtwdoc").toDouble(), 21);
    EXPECT_EQ(value(p, "lomzbasis").toDouble(), 200);
    EXPECT_EQ(value(p, "lbtwbasis").toDouble(), 42);
    EXPECT_EQ(value(p, "es").toDouble(), 0);
    EXPECT_EQ(value(p, "status").toInt(), 0);
    EXPECT_EQ(value(p, "fc").toString(), "F");

    // Kind F is the reverse: the balances 500 and 9 are passed on and the listing amount is 0,
    // although Totaal and Btw are still filled.
    h->SoortDoc = "F";
    h->Bs = 500;
    p = h->InsertParams(2);
    EXPECT_EQ(value(p, "bs").toDouble(), 500);
    EXPECT_EQ(value(p, "es").toDouble(), 9);
    EXPECT_EQ(value(p, "lomzbasis").toDouble(), 0);

    // Kind D takes neither balance and writes zeros, while the record itself still holds 500 and
    // 9.
    h->SoortDoc = "D";
    p = h->InsertParams(2);
    EXPECT_EQ(value(p, "bs").toDouble(), 0);
    EXPECT_EQ(value(p, "es").toDouble(), 0);

    h->SoortDoc = "X"; // an unknown kind leaves the listing and balance values out
    EXPECT_FALSE(value(h->InsertParams(2), "lomzdoc").isValid());
}

TEST(TDOChTest, NextFileNames)
{
    auto h = makeRecord<TDOCh>();
    h->Bjnr = 2;
    h->SoortDoc = "A";
    h->Dagb = "AK ";
    h->Volgnr = 15;
    // The number given is the last one used, so 0 leads to 0001 and 7 to 0008. Four digits are a
    // minimum and not a limit: 9999 becomes 10000. The space behind the journal code is trimmed,
    // or it would end up in the name.
    EXPECT_EQ(h->NextFileName(0, ".pdf"), "2_A_AK_15_0001.pdf");
    EXPECT_EQ(h->NextFileName(7, ".pdf"), "2_A_AK_15_0008.pdf");
    EXPECT_EQ(h->NextFileName(9999, ".xml"), "2_A_AK_15_10000.xml");

    TKSBVar vars;
    vars.Lserver = "";
    vars.LFolder = "/store/D100";
    EXPECT_EQ(h->GetNextFilename(0, ".pdf", vars), "/store/D100/Files/KSB/2_A_AK_15_0001.pdf");
    // Slashes in the journal code and in the extension become underscores, so "../x" turns into
    // ".._x" and the result remains one name inside the Files/KSB folder.
    h->Dagb = "../x";
    EXPECT_EQ(h->GetNextFilename(0, "/../.pdf", vars), "/store/D100/Files/KSB/2_A_.._x_15_0001_.._.pdf");
}

// ---- ledger records read from rows --------------------------------------------------------

TEST(KSB500ObjectsLedger, ProposalAndIntrastatReaders)
{
    auto t = makeTable({{"soortdoc", FieldType::String}, {"fc", FieldType::String}, {"bvrst", FieldType::String},
                        {"isactief", FieldType::String}, {"oms", FieldType::String}, {"handbtw", FieldType::String},
                        {"handmc", FieldType::String}, {"handic", FieldType::String},
                        {"handverl", FieldType::String}, {"handuitv", FieldType::String},
                        {"handprive", FieldType::String}, {"isints", FieldType::String},
                        {"iclcode", FieldType::String}},
                       {{"A", "F", " B1 ", " J ", "x", " J ", " J ", " J ", " J ", " J ", " J ", " J ", ""}});
    TBvrst b;
    b.ReadFromDS(*t);
    // The flags are stored with spaces around them and have to come back as a bare "J", or
    // comparisons with "J" would fail.
    for (const QString &flag : {b.isActief, b.HandBtw, b.HandMC, b.HandIC, b.HandVERL, b.HandUitv, b.HandPrive,
                                b.IsInts})
        EXPECT_EQ(flag, "J");
    EXPECT_EQ(b.Bvrst, "B1");

    // The column is spelled oosprong although the field is called Oorsprong; the row has to follow
    // the spelling the reader asks for.
    auto d4row = makeTable({{"bjnr", FieldType::Integer}, {"soortdoc", FieldType::String},
                            {"dagb", FieldType::String}, {"volgnr", FieldType::Integer},
                            {"lynnr", FieldType::Integer}, {"lynnr2", FieldType::Integer},
                            {"volgnr2", FieldType::Integer}, {"herkbest", FieldType::String},
                            {"oosprong", FieldType::String}, {"vervoer", FieldType::String},
                            {"incoterm", FieldType::String}, {"regio", FieldType::String},
                            {"aard", FieldType::String}, {"btwnr", FieldType::String}, {"gc", FieldType::String},
                            {"massa", FieldType::Float}, {"aanv", FieldType::Float}, {"aanve", FieldType::String},
                            {"wdoc", FieldType::Float}},
                           {{1, "A", "AK", 3, 1, 0, 2, "DE", " CN ", "3", "EXW", "1", "11", "", "8471", 12.5, 0,
                             "", 100.0}});
    TDocD4 d4;
    d4.ReadFromDS(*d4row);
    // Unlike the texts of the booking proposal, this one keeps its spaces.
    EXPECT_EQ(d4.Oorsprong, " CN ");
    EXPECT_EQ(d4.Massa, 12.5);

    TAr ar;
    ar.Initialiseren();
    ar.Oms = "blijft";
    // This reader reports missing columns with an exception, where the document header returns
    // false. In both cases the record has to stay as it was, so the text set before the call is
    // still there.
    EXPECT_THROW(ar.ReadFromDS(*d4row), std::exception);
    EXPECT_EQ(ar.Oms, "blijft");
}

} // namespace
