/*
 * Prepares the parameter records that describe reports and jobs. Initialiseren methods walk up the
 * class chain before setting their own values, so a default set lower down replaces one from a
 * base. The static Create methods build a record with makeRecord, copy their arguments into it and
 * hand ownership to the caller. Assign copies nested selection records by value into the target's
 * own object, so two records do not share one through it. Start values differ between similar
 * records, so a block taken from one to another changes its defaults.
 */
#include "KSB500Objects.h"

// Defaults, constructors and copies of the report and job parameter records. Each
// Initialiseren runs the base defaults first and then sets only the values the record
// adds; fields it does not name keep what construction gave them.

using ksb::datasnap::makeRecord;

// Also the base step of several records below, so a change to BerWijze here reaches those too.
void TAfdrukKLPars::Initialiseren()
{
    TRPars::Initialiseren();
    BerWijze = -1;
}

// Runs through two levels: TAfdrukKLPars, which runs TRPars in turn. The dates start at 0 here,
// while TAfdrukHTARPars and others start them at -1.
void TAfdrukHTKLPars::Initialiseren()
{
    TAfdrukKLPars::Initialiseren();
    VanDatum = 0;
    TotDatum = 0;
    SoortDocA = SoortDocV = SoortDocF = SoortDocD = true;
    DrukSaldoVorigePeriodes = true;
}

void TAfdrukOUDKLPars::Initialiseren()
{
    TAfdrukKLPars::Initialiseren();
    MinDagen = 0;
}

void TAfdrukOVKLPars::Initialiseren()
{
    TAfdrukKLPars::Initialiseren();
    Limieten = true;
}

void TAfdrukOVKL2Pars::Initialiseren()
{
    TAfdrukKLPars::Initialiseren();
    VanDocDatum = -1;
    TotDocDatum = 1.0; // the server's default, not -1
    MinDagen = -1;
    // The opposite of TAfdrukOVKLPars and TAfdrukOVOPars, which start with true.
    Limieten = false;
}

void TAfdrukOVOPars::Initialiseren()
{
    TAfdrukKLPars::Initialiseren();
    VanDocDatum = -1;
    TotDocDatum = -1;
    MinDagen = 0;
    Limieten = true;
}

void TAfdrukTOPKLPars::Initialiseren()
{
    // Goes straight to TRPars, so the BerWijze default of TAfdrukKLPars is not applied here.
    TRPars::Initialiseren();
    KL = QStringLiteral("K");
    Top = 50;
    VanDatum = -1;
    TotDatum = -1;
    DefaultDec = 2; // its own field; the inherited DefaultDec stays as it is
}

void TAfdrukHTARPars::Initialiseren()
{
    TARRPars::Initialiseren();
    VanDatum = -1;
    TotDatum = -1;
    SoortDocA = SoortDocV = SoortDocF = SoortDocD = true;
    DagbVO = true;
    DagbOPEN = true;
    Taal = 1;
}

void TAfdrukHTHOEVARPars::Initialiseren()
{
    TARRPars::Initialiseren();
    VanDatum = -1;
    TotDatum = -1;
    SoortDocA = SoortDocV = SoortDocF = SoortDocD = true;
}

void TAfdrukBALANSarPars::Initialiseren()
{
    TARRPars::Initialiseren();
    VanDatum = 0;
    TotDatum = 0;
}

void TAfdrukLIJSTARPars::Initialiseren()
{
    TARRPars::Initialiseren();
    // In SQL LIKE, the percent sign matches any text.
    Sel = QStringLiteral("%");
}

void TAfdrukHTANLPars::Initialiseren()
{
    TARRPars::Initialiseren();
    VanDatum = -1;
    TotDatum = -1;
    SoortDocA = SoortDocV = SoortDocF = SoortDocD = true;
}

void TAfdrukHTANL2Pars::Initialiseren()
{
    TARRPars::Initialiseren();
    VanDatum = -1;
    TotDatum = -1;
    SoortDocA = SoortDocV = SoortDocF = SoortDocD = true;
}

void TAfdrukANLMatrixPars::Initialiseren()
{
    TARRPars::Initialiseren();
    VanDatum = -1;
    TotDatum = -1;
    SoortDocA = SoortDocV = SoortDocF = SoortDocD = true;
}

// Periodes is not among the values set here, so periods added before a reset are not removed by
// these lines, and AddPeriode appends after them.
void TRBalans::Initialiseren()
{
    TRPars::Initialiseren();
    BalKoers = 1.0;
    BalDec = 2;
    LayoutHoofding = 1;
    Font = QStringLiteral("Arial");
    PaginaLayout = QStringLiteral("P");
    BreedtePeriode = 6.0;
    ToonBRS = true;
    StructSoort = QStringLiteral("I");
    StructType = QStringLiteral("I");
}

// Takes ownership and creates the list on first use, so Periodes may be null until then. The new
// period gets the index that GetPeriodeCount returned before the call.
void TRBalans::AddPeriode(std::unique_ptr<TPeriode> pPeriode)
{
    if (!Periodes)
        Periodes = std::make_unique<KsbObjectList<TPeriode>>();
    Periodes->Add(std::move(pPeriode));
}

// A list not yet created counts as empty, which also lets Periode use this as its only guard.
int TRBalans::GetPeriodeCount() const
{
    return Periodes ? Periodes->Count() : 0;
}

// Returns null outside 0 to count - 1. The pointer is borrowed: the list keeps ownership, so the
// caller must not delete it.
TPeriode *TRBalans::Periode(int pIndex) const
{
    if (pIndex < 0 || pIndex >= GetPeriodeCount())
        return nullptr;
    return (*Periodes)[pIndex];
}

// Same contract as TRBalans::Periode, with its own test for a missing list because no count method
// is used.
TPeriode *TBTWARPars::Periode(int pIndex) const
{
    if (!Periodes || pIndex < 0 || pIndex >= Periodes->Count())
        return nullptr;
    return (*Periodes)[pIndex];
}

void TRFiscaleBalansPars::Initialiseren()
{
    TRPars::Initialiseren();
    BalMunt = QStringLiteral("EUR");
    BalFormat = QStringLiteral("#,##0.00");
    // A rate of 1 leaves amounts unchanged when they are converted with it.
    BalKoers = 1.0;
    BalDec = 2;
    BalStatus = 2;
}

// Sets just the fields named here and runs no base defaults, so inherited values have to be reset
// by a separate call.
void TAfdrukFICHESPars::InitialiserenFiches()
{
    Clid = -1;
    DossierID = -1;
    Fiche.clear();
    Jaar = JaarVolgnr = FicheVolgnr = Layout = Sorted = 0;
    dx = dy = 0;
}

void TAfdrukAFStabelPars::Initialiseren()
{
    TRPars::Initialiseren();
    SelBjnr = -1;
    RModule = QStringLiteral("KSB");
}

void TAfdrDagbPars::Initialiseren()
{
    TRPars::Initialiseren();
    // Created only when missing and then reset, so an existing selection object keeps its address
    // and a second call also starts clean.
    if (!DocSel)
        DocSel = makeRecord<TDOCSel>();
    DocSel->Initialiseren();
    AfdrukkenPerMaand = true;
    GroupD2 = true;
}

// Accepts any TRPars. The base part is copied in all cases; the rest follows only when the source
// really is a TAfdrDagbPars, so another report type changes the shared fields alone.
void TAfdrDagbPars::Assign(const TRPars &pPars)
{
    TRPars::Assign(pPars);
    const auto *src = dynamic_cast<const TAfdrDagbPars *>(&pPars);
    if (!src)
        return;
    // A source without a selection leaves the target's own one in place instead of clearing it.
    if (src->DocSel) {
        if (!DocSel)
            DocSel = makeRecord<TDOCSel>();
        DocSel->Assign(*src->DocSel);
    }
    AktPerVan = src->AktPerVan;
    AktPerTot = src->AktPerTot;
    Druk_d3 = src->Druk_d3;
    Druk_d4 = src->Druk_d4;
    Druk_d5 = src->Druk_d5;
    Druk_d6 = src->Druk_d6;
    Druk_Commd = src->Druk_Commd;
    Druk_Commh = src->Druk_Commh;
    Druk_KLNR = src->Druk_KLNR;
    Druk_Anl = src->Druk_Anl;
    Druk_Boekstuknummer = src->Druk_Boekstuknummer;
}

std::unique_ptr<TBTWListingNieuw> TBTWListingNieuw::Create(int pPeriode, QChar pKL, bool pImport, bool pCheckMin,
                                                           double pMinOmz, const QString &, int pStatus,
                                                           bool pVoorlopig)
{
    auto r = makeRecord<TBTWListingNieuw>();
    r->Periode = pPeriode;
    r->KL = pKL;
    r->Import = pImport;
    r->CheckMin = pCheckMin;
    r->MinOmz = pMinOmz;
    // The argument is turned round, not copied: 0 is stored as 2, and every other value as 0.
    // Reading Status back therefore does not return what was passed.
    r->Status = pStatus != 0 ? 0 : 2;
    r->Voorlopig = pVoorlopig;
    return r;
}

std::unique_ptr<TICListingNieuw> TICListingNieuw::Create(const QString &pTitel, int pJaar, int pKw, int pStatus,
                                                         bool pVoorlopig)
{
    auto r = makeRecord<TICListingNieuw>();
    r->Titel = pTitel;
    r->Jaar = pJaar;
    r->Kw = pKw;
    // Same mapping as in TBTWListingNieuw: 0 becomes 2, 1 becomes 0.
    r->Status = pStatus != 0 ? 0 : 2;
    r->Voorlopig = pVoorlopig;
    return r;
}

std::unique_ptr<TBTWAangifteNieuw> TBTWAangifteNieuw::Create(int pBJ, int pJaar, int pKw, int pStatus,
                                                             double pVoorschot, bool pVoorlopig)
{
    auto r = makeRecord<TBTWAangifteNieuw>();
    r->Bj = pBJ;
    r->Jaar = pJaar;
    r->Kw = pKw;
    // Stored unchanged, unlike in the two listing records above, so the same argument ends up as a
    // different status there.
    r->Status = pStatus;
    r->Voorschot = pVoorschot;
    r->Voorlopig = pVoorlopig;
    // Neither this nor ICReq has a parameter, so each new record starts with 0 and false.
    r->NewVolgNR = 0;
    r->ICReq = false;
    return r;
}

std::unique_ptr<TBTWAfrekeningNieuw> TBTWAfrekeningNieuw::Create(int pBJ, int pJaar, int pKw, int pStatus,
                                                                 bool pVoorlopig)
{
    auto r = makeRecord<TBTWAfrekeningNieuw>();
    r->Bj = pBJ;
    r->Jaar = pJaar;
    r->Kw = pKw;
    r->Status = pStatus;
    r->Voorlopig = pVoorlopig;
    // Starts at 0 whatever the caller passes, as in TBTWAangifteNieuw.
    r->NewVolgNR = 0;
    return r;
}

std::unique_ptr<TUploadBTWPars> TUploadBTWPars::Create(int pSoort, int pVolgNr, int pJaar, int pKw, bool pIsEmpty,
                                                       const QString &pKL)
{
    auto r = makeRecord<TUploadBTWPars>();
    r->Soort = pSoort;
    r->VolgNr = pVolgNr;
    r->Jaar = pJaar;
    r->Kw = pKw;
    r->IsEmpty = pIsEmpty;
    r->KL = pKL;
    return r;
}

void TDefBoekenPars::Initialiseren()
{
    TRPars::Initialiseren();
    AllOrCurrent = QStringLiteral("C");
    DoCheckFirst = true;
    // Same scheme as DocSel in TAfdrDagbPars: after this call the selection exists and holds its
    // defaults, so it can be used without a null check.
    if (!DOCSel)
        DOCSel = makeRecord<TDOCSel>();
    DOCSel->Initialiseren();
}

void TDocFh_DefBoekenPars::Initialiseren()
{
    TRPars::Initialiseren();
    Bjnr = 0;
    Volgnr = 0;
}

void TDOCAH_DefBoekenAllPars::Initialiseren()
{
    TRPars::Initialiseren();
    // Create has no parameters for this range, so it assigns neither end; a caller that needs
    // other bounds sets them on the returned record.
    FromDoc = 1;
    ToDoc = 50;
}

std::unique_ptr<TDOCAH_DefBoekenAllPars>
TDOCAH_DefBoekenAllPars::Create(const QString &pOms, int pBjnr, const QString &pSoortDoc, const QString &pDagb,
                                const QString &pDoc, const QString &pRevisie, const QString &pKlnr,
                                const QString &pRef, const QString &pGM, const QString &pFC, int pSoortDatum,
                                double pVanDatum, double pTotDatum, double pVanTotaal, double pTotTotaal,
                                int pSorted, int pStatus, int pBtwOpStatus)
{
    // Many neighbouring arguments share a type, four doubles and then three ints among them.
    // Swapping two of those still compiles, so calls must follow this exact order: dates before
    // totals, and from before to.
    auto r = makeRecord<TDOCAH_DefBoekenAllPars>();
    // The description goes into the inherited report name.
    r->RNaam = pOms;
    r->Bjnr = pBjnr;
    r->SoortDoc = pSoortDoc;
    r->Dagb = pDagb;
    r->Doc = pDoc;
    r->Revisie = pRevisie;
    r->KLnr = pKlnr;
    r->Ref = pRef;
    r->Gm = pGM;
    r->FC = pFC;
    r->SoortDatum = pSoortDatum;
    r->Van = pVanDatum;
    r->Tot = pTotDatum;
    r->VanTotaal = pVanTotaal;
    r->TotTotaal = pTotTotaal;
    r->Sorted = pSorted;
    r->Status = pStatus;
    r->BtwOpStatus = pBtwOpStatus;
    return r;
}

std::unique_ptr<TIMPCheckPars> TIMPCheckPars::Create(const QString &pSoortDoc, int pImpnr)
{
    auto r = makeRecord<TIMPCheckPars>();
    r->SoortDoc = pSoortDoc;
    r->ImpNr = pImpnr;
    return r;
}

void TADMImportPars::Initialiseren()
{
    TRPars::Initialiseren();
    KlantID = 0;
}

// Copies ADRSel into the target's own object, created when missing, so later changes to one record
// do not show in the other. A source without ADRSel leaves the target's selection as it was, while
// the plain fields are overwritten regardless.
void TRappelPar::Assign(const TRappelPar &pPar)
{
    if (pPar.ADRSel) {
        if (!ADRSel)
            ADRSel = makeRecord<TADRSel>();
        ADRSel->Assign(*pPar.ADRSel);
    }
    OpFactuurDatum = pPar.OpFactuurDatum;
    Datum = pPar.Datum;
    Onderwerp = pPar.Onderwerp;
    AlleenVervallen = pPar.AlleenVervallen;
    AlleenNegatief = pPar.AlleenNegatief;
    RappelsVerwijderen = pPar.RappelsVerwijderen;
    DagenVv = pPar.DagenVv;
}

std::unique_ptr<TRappelAanpassenPars> TRappelAanpassenPars::Create(int pRapNr, int pRappelNr, const QString &pKLNR,
                                                                   bool pDoPrint, bool pDoMail)
{
    auto r = makeRecord<TRappelAanpassenPars>();
    r->RapNr = pRapNr;
    r->RappelNr = pRappelNr;
    r->KLNR = pKLNR;
    // These two flags are stored as the numbers 1 and 0; TRappelsAfdrukkenPars takes the same pair
    // over unconverted.
    r->DoPrint = pDoPrint ? 1 : 0;
    r->DoMail = pDoMail ? 1 : 0;
    return r;
}

std::unique_ptr<TRappelsAfdrukkenPars> TRappelsAfdrukkenPars::Create(bool pDoPrint, bool pDoMail, int pSort)
{
    auto r = makeRecord<TRappelsAfdrukkenPars>();
    r->DoPrint = pDoPrint;
    r->DoMail = pDoMail;
    r->sort = pSort;
    return r;
}

std::unique_ptr<TRappelTestPars> TRappelTestPars::Create(int pSoort)
{
    auto r = makeRecord<TRappelTestPars>();
    r->Soort = pSoort;
    return r;
}

// Modus is stored without a range check, so a value out of range is not caught here.
std::unique_ptr<TRappelPrintEmail> TRappelPrintEmail::Create(const QString &pKLNR, int pRappelNr, int pModus)
{
    auto r = makeRecord<TRappelPrintEmail>();
    r->klnr = pKLNR;
    r->RappelNr = pRappelNr;
    r->Modus = pModus;
    return r;
}
