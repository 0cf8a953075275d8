/*
 * Lists the fields of a large set of bookkeeping records for a FieldVisitor and registers their
 * classes. Each visitFields hands the visitor pairs of name and member in a fixed order; the F
 * macro takes the name from the member itself, so the two cannot drift apart. A record with a base
 * calls the base's visitFields first, which puts the inherited fields ahead of its own, in chains
 * such as TRPars, TAfdrukKLPars, TAfdrukHTKLPars. RegisterKSB500ObjectsClasses registers the
 * records and their lists. A new record needs both a field list and a place in one of the
 * registerAll calls.
 */
#include "KSB500Objects.h"

#include "RegisterRecordClasses.h"

// Field lists of the records of this unit, in the server's declaration order.

#define F(name) v.field(#name, name)

using ksb::datasnap::FieldVisitor;

// F turns the member's spelling into the field name unchanged, case included: Kl is visited as
// "Kl" and klnr as "klnr". Renaming a member therefore renames its field, and a new member stays
// unvisited until it is added to the list.
void TDOCSel::visitFields(FieldVisitor &v)
{
    F(QRYnr); F(Bjnr); F(Volgnr); F(SoortDoc); F(Dagb); F(Doc); F(Revisie); F(Kl); F(klnr); F(Brs);
    F(Ref); F(Gm); F(FC); F(SoortDatum); F(VanDatum); F(TotDatum); F(VanBedrag); F(TotBedrag);
    F(VanDocNr); F(TotDocNr); F(ExtraZoekString); F(KlAfp); F(BrsAfp); F(IncludeScan); F(Status);
    F(BetWijze); F(AccStatus); F(LockStatus); F(RecordsFrom); F(RecordsTo); F(Sorted); F(OnlyVisible);
}

// The leading F of FOnlyPDF is part of the member name and so of the field name; the macro strips
// nothing.
void TDOCInfo::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(Volgnr); F(SoortDoc); F(Dagb); F(H); F(D1); F(D2); F(D3); F(D4); F(D5); F(D6); F(DF);
    F(Coda); F(CheckH); F(CheckD); F(FOnlyPDF); F(D2soortlyn); F(D1lynnr); F(D2lynnr); F(D2lynnr2);
    F(D2volgnr); F(D2Grouped); F(D3Grouped); F(MakeD1); F(MakeD2); F(CalcD1Saldo);
}

void TDOCd1::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(SoortDoc); F(Dagb); F(Volgnr); F(Lynnr); F(FC); F(Brs); F(Oms); F(BBasis); F(BBtw);
    F(BNAft); F(BVerl); F(Verl); F(Samen); F(Bvrst); F(BtwC); F(BtwT); F(AftrekP); F(Ints); F(IsIcl);
    F(ICLCode); F(Comm);
}

// Unlike TDOCd1 an item has no Bjnr, Volgnr, SoortDoc or Dagb. Those four are fields of
// TDOCd1ManualUpdate, so an item on its own does not tell which document it belongs to.
void TDOCd1ManualItem::visitFields(FieldVisitor &v)
{
    F(Lynnr); F(BBasis);
}

void TDOCd1ManualUpdate::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(Volgnr); F(SoortDoc); F(Dagb); F(D1List); F(MakeD2);
}

void TDOCd2::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(Volgnr); F(Brs); F(Oms); F(SoortDoc); F(Dagb); F(SoortLyn); F(Lynnr); F(Lynnr2);
    F(Volgnr2); F(DBDoc); F(CRDoc); F(Bedrag); F(Comm);
}

void TDOCD6Item::visitFields(FieldVisitor &v)
{
    F(FZone); F(Oms); F(KL); F(KLNR); F(BDoc);
}

void TDOCD6::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(Volgnr); F(SoortDoc); F(Dagb); F(Lynnr); F(Lynnr2); F(ItemList);
}

// These names are in lower case, so the visitor gets "brs" and "oms" where TDOCd2 gives "Brs" and
// "Oms". Code that matches names exactly must keep the two apart.
void TJournaalpostLijn::visitFields(FieldVisitor &v)
{
    F(brs); F(oms); F(db); F(cr); F(comm);
}

void TJournaalpost::visitFields(FieldVisitor &v)
{
    F(Lijnen);
}

void TCopyDocPar::visitFields(FieldVisitor &v)
{
    F(CopyOrTegenBoeken); F(BDatum); F(FromBjnr); F(FromVolgnr); F(ToBjnr); F(FromSoortDoc); F(FromDagb);
    F(ToDagb); F(ToDoc); F(ToRevisie); F(Comm); F(DF);
}

void TPerJPLijn::visitFields(FieldVisitor &v)
{
    F(Lynnr); F(Brs); F(Oms); F(Plankode); F(ARek); F(DBDoc); F(CRDoc);
}

void TPerJPAnalLijn::visitFields(FieldVisitor &v)
{
    F(Brs); F(PlanKode); F(PlanKode_Oms); F(ARek); F(ARek_Oms); F(Bedrag);
}

void TPerJPPlanning::visitFields(FieldVisitor &v)
{
    F(plannr); F(ExecDatum); F(Bedrag); F(VanBrs); F(TegenBrs); F(Oms);
}

// The seven b_ fields are plain members of this record, not a nested one. Similar groups elsewhere
// carry other prefixes, doc_ in TOSSd and DOC_ in TBETd2, so a field name cannot be carried over
// from one to the other.
void TPerJP::visitFields(FieldVisitor &v)
{
    F(Soort); F(Volgnr); F(Groep); F(VanBrs); F(TegenBrs); F(Oms); F(Bedrag); F(BDatum); F(StartDatum);
    F(Aantal); F(SoortAantal); F(Boekingen); F(Berekeningswijze); F(b_bjnr); F(b_volgnr); F(b_lynnr);
    F(b_lynnr2); F(b_volgnr2); F(b_soortdoc); F(b_dagb); F(Comm); F(Params); F(JournaalPost); F(Anal);
}

void TPeriode::visitFields(FieldVisitor &v)
{
    F(Titel); F(BeginDat); F(EindDat); F(Nr); F(BJ); F(Geblokkeerd);
}

void TDagboek::visitFields(FieldVisitor &v)
{
    F(SoortDoc); F(Afk); F(Oms);
}

void TKSBVar::visitFields(FieldVisitor &v)
{
    // The class name in front is essential: a bare visitFields(v) would be a virtual call back
    // into this same override and recurse without end. The same holds for each base call below.
    // Its place at the top makes the TDOSVar fields come before SLbjNr.
    TDOSVar::visitFields(v);
    F(SLbjNr); F(SLbjKode); F(WerkDatum); F(SoortAktPer); F(AktPerVanDatum); F(AktPerTotDatum);
    F(AfboekVerschilAanVer); F(Vvd1); F(Vvd2); F(Vvd3); F(CODA2FileType); F(DefaultKSBbjnr);
    F(DefaultKSBbj); F(DefaultKSBbjoms); F(DefaultSCANbjnr); F(DefaultKSBvanDatum); F(DefaultKSBtotDatum);
    F(DefaultKSBboekjaarAfgesloten); F(DefaultKSBkanergeboektworden); F(CentK); F(CentL); F(CentDF);
    F(CentBtw); F(BtwT); F(SoortBTWdossier); F(BTWKleinVerschil); F(BTWTotaalverschil); F(A_BrsAankoop);
    F(A_BrsVerkoop); F(UseUBLImportCatsV); F(UseUBLImportCatsA); F(UBLImportKlnr); F(UBLImportBrsV);
    F(UBLImportLvnr); F(UBLImportBrsA); F(CheckSendResponseA); F(CheckSendResponseV);
    F(CheckSendResponseF); F(CheckSendResponseD);
}

void TKSBPM1::visitFields(FieldVisitor &v)
{
    F(Nr); F(Oms); F(par1); F(par2); F(getal1); F(getal2); F(Datum1); F(Datum2);
}

// The spelling after the Bj_ prefix varies, as in Bj_bvrstK beside Bj_BvrstL. Each goes to the
// visitor exactly so; evening out the case would change the field name.
void TKSBCopyData::visitFields(FieldVisitor &v)
{
    F(VanDossier); F(NaarBjnr); F(Ksb_BalStructuren); F(Ksb_BalLayouts); F(Ksb_Afs); F(Ksb_Rap); F(Ksb_Bw);
    F(Ksb_Soda); F(Ksb_UblPar); F(Ksb_PerJP); F(Bj_BrsGroepen); F(Bj_BrsVanTot); F(Bj_Dagb); F(Bj_bvrst);
    F(Bj_bvrstK); F(Bj_BvrstL); F(Bj_Jd); F(Bj_Btwt); F(Bj_Btwc); F(Bj_Hoev); F(Bj_Pm1); F(DeleteFirst);
}

void TKSBDashboardPar::visitFields(FieldVisitor &v)
{
    F(Id); F(DocStatus); F(Bjnr); F(Van1); F(Tot1); F(Van2); F(Tot2); F(KL); F(KL_Van); F(KL_Tot);
    F(KL_Top); F(BS_Dagb); F(BS_Van); F(BS_Tot);
}

void THT1Sel::visitFields(FieldVisitor &v)
{
    F(Soort); F(KL); F(KLNR); F(KLnaam); F(SoortDoc); F(Zoek); F(Afp); F(AfpCode); F(Bedrag); F(Afwijking);
    F(VanDatum); F(TotDatum); F(Status); F(AfpStatus); F(BetWijze); F(Sorted); F(FromRecords); F(ToRecords);
}

// Same sequence as THT1Sel with two differences: Brs stands where THT1Sel has KL, KLNR and KLnaam,
// and VO is added after TotDatum. There is no common base, so a field meant for both has to be
// added twice. The record range is FromRecords and ToRecords in both, against RecordsFrom and
// RecordsTo in TDOCSel.
void THT2Sel::visitFields(FieldVisitor &v)
{
    F(Soort); F(Brs); F(SoortDoc); F(Zoek); F(Afp); F(AfpCode); F(Bedrag); F(Afwijking); F(VanDatum);
    F(TotDatum); F(VO); F(Status); F(AfpStatus); F(BetWijze); F(Sorted); F(FromRecords); F(ToRecords);
}

void TBALSd::visitFields(FieldVisitor &v)
{
    F(Soort); F(Nr); F(Lynnr); F(Actie); F(paroms); F(van); F(tot); F(niv); F(dossier); F(subtot); F(ht);
}

void TBalFont::visitFields(FieldVisitor &v)
{
    F(Niveau); F(Font); F(FontStyle); F(FontSize); F(FontColor); F(Inspring); F(Printzero);
}

// Also the base list of the seven records below that call it. A field added here appears in all of
// them, ahead of their own fields.
void TAfdrukKLPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Sa); F(SoortSel); F(KL); F(Klnr); F(Sel); F(SelOp); F(Sorted); F(SoortAdres); F(DOSLocked);
    F(KSBlocked); F(COMlocked); F(CentK); F(CentL); F(CentKOms); F(CentLOms); F(BerDatum); F(BerWijze);
    F(DocStatus); F(Layout);
}

// The visitor first gets the TRPars fields, then the 19 of TAfdrukKLPars from Sa to Layout, and
// only then VanDatum. Extending either base thus shifts every field listed here.
void TAfdrukHTKLPars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(VanDatum); F(TotDatum); F(AfpStatus); F(SoortDocA); F(SoortDocV); F(SoortDocF); F(SoortDocD);
    F(NewPagePerAddress); F(HTSorted); F(DrukSaldoVorigePeriodes);
}

void TAfdrukOUDKLPars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(MinDagen);
}

void TAfdrukOVKLPars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(MinDagen); F(Limieten); F(NewPagePerAddress); F(HTSorted);
}

// Repeats the four fields of TAfdrukOVKLPars instead of calling it, because that call would put
// MinDagen and the others before VanDocDatum and TotDocDatum.
void TAfdrukOVKL2Pars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(VanDocDatum); F(TotDocDatum); F(MinDagen); F(Limieten); F(NewPagePerAddress); F(HTSorted);
}

// The same own fields in the same order as TAfdrukOVKL2Pars, but in a separate class; a change to
// one list does not reach the other.
void TAfdrukOVOPars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(VanDocDatum); F(TotDocDatum); F(MinDagen); F(Limieten); F(NewPagePerAddress); F(HTSorted);
}

void TAfdrukOMZETKLPars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(VanDatum); F(TotDatum);
}

// Has PeriodeList where TAfdrukOMZETKLPars has the pair VanDatum and TotDatum, so there is no
// single date range to read from this record.
void TAfdrukOMZET2KLPars::visitFields(FieldVisitor &v)
{
    TAfdrukKLPars::visitFields(v);
    F(PeriodeList);
}

// Goes straight to TRPars and not through TAfdrukKLPars. KL, Layout and DocStatus are therefore
// members of its own, and additions to TAfdrukKLPars do not show up here.
void TAfdrukTOPKLPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(KL); F(Top); F(VanDatum); F(TotDatum); F(Layout); F(DocStatus); F(DefaultDec);
}

// Base list of the seven records that follow up to TAfdrukANLMatrixPars. VanDatum and TotDatum are
// already in it, which is why those records do not list them, whereas the ones built on
// TAfdrukKLPars must add their own dates.
void TARRPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(RefBjnr); F(SoortSel); F(Brs); F(Sel); F(SelOp); F(Sorted); F(Locked); F(VanDatum); F(TotDatum);
    F(DocStatus); F(Layout);
}

void TAfdrukHTARPars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(AfpStatus); F(SoortDocA); F(SoortDocV); F(SoortDocF); F(SoortDocD); F(DagbVO); F(DagbOPEN);
    F(NewPagePerAddress); F(HTSorted); F(Taal);
}

void TAfdrukHTHOEVARPars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(SoortDocA); F(SoortDocV); F(SoortDocF); F(SoortDocD); F(Hoev1); F(Hoev2); F(Hoev3); F(Hoev4);
    F(NewPagePerBrs); F(HTSorted);
}

void TAfdrukBALANSarPars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(LijstToevoegen);
}

void TAfdrukLIJSTARPars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(Oms);
}

void TAfdrukHTANLPars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(SoortDocA); F(SoortDocV); F(SoortDocF); F(SoortDocD); F(PlanKode); F(PlanOms); F(HTSorted);
}

void TAfdrukHTANL2Pars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(VanBrs); F(TotBrs); F(PlanKode); F(PlanOms); F(VanARek); F(TotARek); F(SoortDocA); F(SoortDocV);
    F(SoortDocF); F(SoortDocD);
}

// The ten own fields equal those of TAfdrukHTANL2Pars, name for name and in order. Both classes
// derive from TARRPars side by side, so keeping them equal takes two edits.
void TAfdrukANLMatrixPars::visitFields(FieldVisitor &v)
{
    TARRPars::visitFields(v);
    F(VanBrs); F(TotBrs); F(PlanKode); F(PlanOms); F(VanARek); F(TotARek); F(SoortDocA); F(SoortDocV);
    F(SoortDocF); F(SoortDocD);
}

void TRBalans::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Periodes); F(DagboekenSelectie); F(StructSoort); F(StructNr); F(StructType); F(StructVersie);
    F(BalMunt); F(BalFormat); F(BalKoers); F(BalDec); F(BalStatus); F(LayoutSoort); F(LayoutType);
    F(LayoutNr); F(LayoutOms); F(LayoutHoofding); F(PaginaLayout); F(Font); F(Taal); F(TaalOms); F(BJRef);
    F(BJOms); F(Percentages); F(Verschil); F(Toelichting); F(Codes); F(Cumul); F(StartBeginBJ);
    F(DesignName); F(BreedtePeriode); F(ToonBRS); F(BeknopteWeergave);
}

// BalMunt up to BalStatus occur in TRBalans too, but there they follow the Periodes and Struct
// fields, while here they come directly after the TRPars fields. The two records share no list
// beyond TRPars.
void TRFiscaleBalansPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(BalMunt); F(BalFormat); F(BalKoers); F(BalDec); F(BalStatus); F(DocStatus); F(RefBjnr);
    F(Bezoldiging_mini); F(Bezoldiging_maxi); F(SocialeBijdragen); F(InvAftrek_eenmalige);
    F(InvAftrek_gespreide); F(LayoutHoofding); F(Taal); F(VanDatum); F(TotDatum);
}

// Built on TRPars and not on TARRPars, so RefBjnr, Brs and the date range are absent; Periodes is
// the single addition.
void TBTWARPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Periodes);
}

void TAfdrukFICHESPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Clid); F(DossierID); F(Fiche); F(Jaar); F(JaarVolgnr); F(FicheVolgnr); F(Layout); F(Sorted); F(dx);
    F(dy);
}

void TAfdrukAFStabelPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(SoortAfdruk); F(SelBjnr); F(SelTotDatum); F(SelNiv1); F(SelNiv2); F(Selstatus); F(AfdrukComm);
    F(AfdrukJp); F(AfdrukD2);
}

void TAfdrDagbPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(DocSel); F(AfdrukkenPerMaand); F(AktPerVan); F(AktPerTot); F(GroupD2); F(Druk_d3); F(Druk_d4);
    F(Druk_d5); F(Druk_d6); F(Druk_Commd); F(Druk_Commh); F(Druk_KLNR); F(Druk_Anl); F(Druk_Boekstuknummer);
    F(Titel); F(Dagboek);
}

void TBTWListingNieuw::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(KL); F(Periode); F(MinOmz); F(CheckMin); F(Import); F(Status); F(Voorlopig);
}

void TICListingNieuw::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Titel); F(Jaar); F(Kw); F(Status); F(Voorlopig);
}

void TBTWAangifteNieuw::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Bj); F(Jaar); F(Kw); F(Status); F(Voorschot); F(NewVolgNR); F(ICReq); F(Voorlopig);
}

// The fields of TBTWAangifteNieuw without Voorschot and ICReq, the rest in the same order.
// Voorlopig closes the list here as it does in the other three Nieuw records.
void TBTWAfrekeningNieuw::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Bj); F(Jaar); F(Kw); F(Status); F(NewVolgNR); F(Voorlopig);
}

void TUploadBTWPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Soort); F(VolgNr); F(Jaar); F(Kw); F(KL); F(IsEmpty);
}

// DOCSel is passed as one member, so its contents are not spelled out here. TAfdrDagbPars has a
// member DocSel, which differs in case and is thus another field name.
void TDefBoekenPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(AllOrCurrent); F(DoCheckFirst); F(DOCSel);
}

void TDocFh_DefBoekenPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Bjnr); F(SoortDoc); F(Dagb); F(Volgnr);
}

// Spells its selection out as separate fields, where TDefBoekenPars passes a single DOCSel. A
// criterion added to TDOCSel does not come along into this record.
void TDOCAH_DefBoekenAllPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Bjnr); F(SoortDoc); F(Dagb); F(Doc); F(Revisie); F(KLnr); F(Ref); F(Gm); F(FC); F(SoortDatum); F(Van);
    F(Tot); F(VanTotaal); F(TotTotaal); F(Sorted); F(Status); F(BtwOpStatus); F(FromDoc); F(ToDoc);
}

// Volgnr stands second here, right after Bjnr, but last in TDocFh_DefBoekenPars. The same four
// names have no fixed order across the records, so do not copy a list from one to the other
// without looking at the order.
void TDOCResponsePars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Bjnr); F(Volgnr); F(SoortDoc); F(Dagb); F(Action);
}

void TIMPCheckPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(SoortDoc); F(ImpNr); F(BJNr); F(AktPerVan); F(AktPerTot);
}

void TXMLImportPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Check); F(Book); F(SoortDoc);
}

// Despite the similar name this does not build on TXMLImportPars: Check and Book are not among its
// fields, and SoortDoc is a member of its own.
void TQV5XMLImportPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(FileName); F(SoortDoc);
}

void TADMImportPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(KlantID); F(ScanFolder);
}

// The spelling is BJNR here, BJNr in TIMPCheckPars and Bjnr in TDOCh: three different field names
// as far as the visitor is concerned.
void TCodaImportPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(BJNR);
}

void TCodaAnalysePars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(CodaNr);
}

void TRappelPar::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(ADRSel); F(OpFactuurDatum); F(Datum); F(Onderwerp); F(DagenVv); F(AlleenVervallen); F(AlleenNegatief);
    F(RappelsVerwijderen);
}

void TRappelAanpassenPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(RapNr); F(RappelNr); F(KLNR); F(DoMail); F(DoPrint);
}

// DoPrint comes before DoMail, the reverse of TRappelAanpassenPars. Swapping two such lines still
// compiles, so nothing but the order of the calls keeps this right.
void TRappelsAfdrukkenPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(DoPrint); F(DoMail); F(sort);
}

void TRappelTestPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(Soort);
}

void TRappelPrintEmail::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    F(klnr); F(RappelNr); F(Modus);
}

void TBTWDoc::visitFields(FieldVisitor &v)
{
    F(Jaar); F(KW); F(Volgnr); F(Soort); F(IsNihil); F(ICReq); F(Bezig); F(Status); F(GeBruiker); F(Bestand);
    F(Voorlopig); F(BTWLNihil); F(Payment); F(Restit); F(KL); F(Comment); F(Opm); F(Mandataris); F(AGSMID);
}

// F(F1) is no clash with the macro: F is replaced only as a whole token followed by a parenthesis,
// and F1 is a token of its own, so the field is named "F1".
void TBTWAfrekening::visitFields(FieldVisitor &v)
{
    F(Jaar); F(Kw); F(Status); F(BDatum); F(Van); F(Tot); F(BBestand); F(BGebruiker); F(Voorlopig); F(Restit);
    F(A71); F(A72); F(B1); F(C1); F(D1); F(E1); F(E2); F(F1); F(F2); F(G1); F(G2); F(Opm);
}

void TBTWWerkelijkGebruik::visitFields(FieldVisitor &v)
{
    F(Volgnr); F(DossierId); F(Periode); F(KW); F(AdjustedPeriod); F(AdjustedValue); F(MoreSpecialProRata);
    F(A1); F(A2); F(A3); F(B1); F(B2); F(B3); F(B4); F(B5);
}

// The six doc_ fields are in lower case throughout, unlike the DOC_ group of TBETd2, which mixes
// DOC_Bjnr with DOC_lynnr.
void TOSSd::visitFields(FieldVisitor &v)
{
    F(Jaar); F(Volgnr); F(Lynnr); F(IsoAfk); F(SupplyType); F(VatRateType); F(Tarief); F(Omzet); F(Btw);
    F(doc_bjnr); F(doc_volgnr); F(doc_lynnr); F(doc_lynnr2); F(doc_soortdoc); F(doc_dagb); F(Manmod);
}

void TFicheDataItem::visitFields(FieldVisitor &v)
{
    F(FZone); F(BBasis); F(Oms);
}

void TFiche::visitFields(FieldVisitor &v)
{
    F(Jaar); F(JaarVolgnr); F(FicheVolgnr); F(Fiche); F(FicheModel); F(NaamGem); F(SelStatus); F(FicheData);
}

// Soortdoc is written with a small d, so its field name differs from the SoortDoc of TDOCh and
// TBvrst.
void TUBLBTWCat::visitFields(FieldVisitor &v)
{
    F(Soortdoc); F(FC); F(ID); F(Name); F(Brs); F(Bvrst); F(Procent);
}

void TDOCh::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(SoortDoc); F(Dagb); F(Volgnr); F(Doc); F(Revisie); F(BDatum); F(FDatum); F(VDatum); F(LDatum);
    F(BTWSoort); F(BTWOp); F(FC); F(Bvrst); F(Klnr); F(Btwt); F(BetWijze); F(Ref); F(GM); F(Munt); F(Koers);
    F(Totaal); F(Btw); F(Bs); F(Es); F(LOmzDoc); F(LBtwDoc); F(LOmzBasis); F(LBtwBasis); F(BtwrMan);
    F(Status); F(LockStatus); F(AccStatus); F(Comm);
}

void TBvrst::visitFields(FieldVisitor &v)
{
    F(SoortDoc); F(Fc); F(Bvrst); F(isActief); F(Oms); F(HandBtw); F(HandMC); F(HandIC); F(HandVERL);
    F(HandUitv); F(HandPrive); F(IsInts); F(ICLCode);
}

void TAr::visitFields(FieldVisitor &v)
{
    F(Brs); F(Groep); F(Islocked); F(Oms); F(BtwCa); F(BtwCv); F(BtwCf); F(BtwCd); F(Ca); F(Cv); F(Cf); F(Cd);
    F(Zoek); F(AftrekP); F(Btwt); F(Hoev); F(Anal); F(F28150); F(AfPunt); F(Soort); F(Oms2); F(Oms3); F(Oms4);
    F(FPPrive); F(FBPrive); F(FPVerworpen); F(FBVerworpen); F(FBManueel);
}

void TDocD4::visitFields(FieldVisitor &v)
{
    F(Bjnr); F(SoortDoc); F(Dagb); F(Volgnr); F(Lynnr); F(Lynnr2); F(Volgnr2); F(HerkBest); F(Oorsprong);
    F(Vervoer); F(IncoTerm); F(Regio); F(Aard); F(BtwNr); F(Gc); F(Massa); F(Aanv); F(AanvE); F(WDoc);
}

// The underscores belong to the member names: PmtTpInf_SvcLvl_Cd is one flat field, not a path
// into nested records, and the visitor gets the name in one piece.
void TBETpmt::visitFields(FieldVisitor &v)
{
    F(PmtId); F(PmtSoort); F(DbtrId); F(PmtOms); F(PmtMtd); F(PmtTpInf_InstrPrty); F(PmtTpInf_SvcLvl_Cd);
    F(PmtTpInf_SvcLvl_Prtry); F(PmtTpInf_ClrChanl); F(PmtTpInf_CtgyPurp); F(ChrgBr); F(ChrgsAcct_id_Iban);
    F(ChrgsAcct_id_bban); F(ChrgsAcct_Ccy); F(Reqdexctn);
}

void TBETd2::visitFields(FieldVisitor &v)
{
    F(BetNr); F(PayId); F(Volgnr); F(Status); F(EndtoEndId); F(Amt_InstAmt_Ccy); F(Amt_InstAmt_Amt);
    F(Amt_EqvtAmt_Ccy); F(Amt_EqvtAmt_Amt); F(Amt_EqvtAmt_CcyOfTrf); F(XChgRateInf_CtrctId); F(ChqInstr_ChqTp);
    F(ChqDlvryMtd_Cd); F(IntrMyAgt1_Bic); F(FinInstnId_Bic); F(FinInstnId_ClrSysMMBid_Id); F(FinInstnId_Nm);
    F(FinInstnId_AdrLine1); F(FinInstnId_AdrLine2); F(FinInstnId_Ctry); F(Cdtr_Nm); F(Cdtr_AdrLine1);
    F(Cdtr_AdrLine2); F(Cdtr_Ctry); F(CdtrAcct_Id_Iban); F(CdtrAcct_Id_Bban); F(InstrForCdtrAgt_Cd);
    F(InstrForCdtrAgt_InstrInf); F(InstrForDbtrAgt); F(SoortMed); F(RmtInf_Ustrd); F(RmtInf_Strd_Cd);
    F(RmtInf_Strd_Issr); F(RmtInf_Strd_CdtrRef); F(KLAfp); F(KLAfpCode); F(Verschil_Amt); F(Verschil_Brs);
    F(DOC_Bjnr); F(DOC_SoortDoc); F(DOC_Dagb); F(DOC_Volgnr); F(DOC_lynnr); F(DOC_lynnr2); F(DOC_Kl);
    F(DOC_Klnr);
}

void TOpenBoeking::visitFields(FieldVisitor &v)
{
    F(KL); F(Naam); F(BtwNr); F(SoortDoc); F(Dagb); F(Doc); F(Revisie); F(FDatum); F(VDatum); F(FC);
    F(TotaalDoc); F(Omzet); F(Btw); F(Munt); F(Koers); F(Ref); F(Gm); F(Comm);
}

void TCentRek::visitFields(FieldVisitor &v)
{
    F(nr); F(Brs); F(Oms);
}

// The list is the whole content of this record. It is its items, TCentRek, that carry nr, Brs and
// Oms.
void TParCent::visitFields(FieldVisitor &v)
{
    F(CentList);
}

// The base is TResult, not the TRPars of the parameter records, so the outcome fields of TResult
// come first and the x fields after them.
void TBTWResult::visitFields(FieldVisitor &v)
{
    TResult::visitFields(v);
    F(xStatus0); F(xStatus1); F(xNotAssigned); F(xAssigned); F(xAANKerr); F(xVERKerr); F(xFINerr); F(xDIVerr);
}

void TCodaVerrichting::visitFields(FieldVisitor &v)
{
    F(Vtype); F(Familie); F(Verrichting); F(Rubriek); F(VtypeOms); F(FamilieOms); F(VerrichtingOms);
    F(RubriekOms);
}

// xCrErr, xErr and xWarn are passed on just as they stand beside CrErrors, Errors and Warnings.
// Nothing here derives one from the other, so code that fills the record has to set both groups.
void TBTWaangifte::visitFields(FieldVisitor &v)
{
    F(Roosters); F(xCrErr); F(xErr); F(xWarn); F(CrErrors); F(Errors); F(Warnings); F(Btwt1); F(Btwt2);
    F(Btwt3); F(Btwt4);
}

// Z28150 and F28150 are two separate members with the Bedrag field between them, not two spellings
// of one.
void TIMPD2Detail::visitFields(FieldVisitor &v)
{
    F(Brs); F(ARek); F(Z28150); F(Bedrag); F(F28150);
}

// Close to TDocD4 but not interchangeable with it: Oorsprong and BtwNr are absent, AanvE comes
// before Massa instead of after Aanv, and the name is Incoterm against IncoTerm there.
void TIMPD4Detail::visitFields(FieldVisitor &v)
{
    F(HerkBest); F(Vervoer); F(Incoterm); F(Regio); F(Aard); F(Gc); F(AanvE); F(Massa); F(Aanv); F(WDoc);
}

void TIMPVerkDoc::visitFields(FieldVisitor &v)
{
    F(Doc); F(Revisie); F(Dagb); F(FC); F(Klnr); F(FDatum); F(VDatum); F(LDatum); F(Totaal); F(Btw); F(Munt);
    F(VatHandling); F(VatCountry); F(PDFDocument); F(Koers); F(Basis00); F(Basis01); F(Basis02); F(Basis03);
    F(Basis44); F(Basis45); F(Basis46); F(Basis47); F(Basis48); F(Basis49); F(BasisDIV); F(Bvrst); F(Gm);
    F(Ref); F(Comm); F(KLBtwp); F(KLBtwnr); F(KLNaam1); F(KLNaam2); F(KLNaam3); F(KLAdres); F(KLpc); F(KLGem);
    F(KLIsoLand); F(PlanKode); F(D2Detail); F(D4Detail);
}

// Ends with the same run as TIMPVerkDoc, from KLBtwp to D4Detail, but the part before it differs.
// VatCountry and PDFDocument follow Comm here and Munt there; ImpNr and BTWAfh exist only here,
// VatHandling only there. The Basis fields differ too, with BasisDIV alone in both.
void TIMPAankDoc::visitFields(FieldVisitor &v)
{
    F(ImpNr); F(Doc); F(Revisie); F(Dagb); F(FC); F(Klnr); F(FDatum); F(VDatum); F(LDatum); F(Totaal); F(Btw);
    F(Munt); F(Koers); F(Basis81); F(Basis82); F(Basis83); F(BasisDIV); F(BTWAfh); F(Bvrst); F(Gm); F(Ref);
    F(Comm); F(VatCountry); F(PDFDocument); F(KLBtwp); F(KLBtwnr); F(KLNaam1); F(KLNaam2); F(KLNaam3);
    F(KLAdres); F(KLpc); F(KLGem); F(KLIsoLand); F(PlanKode); F(D2Detail); F(D4Detail);
}

#undef F

// The comma fold calls registerRecordClass once for each type, from left to right, so the order of
// a type list is the order of registration. Each type must be complete where the template is used.
template <class... T>
static void registerAll()
{
    (ksb::objects::registerRecordClass<T>(), ...);
}

// Registration does not follow from having a visitFields: a class left out of the calls below is
// not registered by this function, and the compiler gives no sign of it.
void RegisterKSB500ObjectsClasses()
{
    using ksb::datasnap::TObjectList;
    using ksb::objects::TListOf;
    // The type lists follow the order of the definitions above, which makes a missing class easy
    // to spot by reading the two side by side.
    registerAll<TDOCSel, TDOCInfo, TDOCd1, TDOCd1ManualItem, TDOCd1ManualUpdate, TDOCd2, TDOCD6Item, TDOCD6,
                TJournaalpostLijn, TJournaalpost, TCopyDocPar, TPerJPLijn, TPerJPAnalLijn, TPerJPPlanning, TPerJP,
                TPeriode, TDagboek, TKSBVar, TKSBPM1, TKSBCopyData, TKSBDashboardPar, THT1Sel, THT2Sel, TBALSd,
                TBalFont>();
    // Every class in this call takes in the TRPars fields, directly or through TAfdrukKLPars or
    // TARRPars. Those two are registered as well, so they serve as records in their own right and
    // not just as bases.
    registerAll<TAfdrukKLPars, TAfdrukHTKLPars, TAfdrukOUDKLPars, TAfdrukOVKLPars, TAfdrukOVKL2Pars,
                TAfdrukOVOPars, TAfdrukOMZETKLPars, TAfdrukOMZET2KLPars, TAfdrukTOPKLPars, TARRPars,
                TAfdrukHTARPars, TAfdrukHTHOEVARPars, TAfdrukBALANSarPars, TAfdrukLIJSTARPars, TAfdrukHTANLPars,
                TAfdrukHTANL2Pars, TAfdrukANLMatrixPars, TRBalans, TRFiscaleBalansPars, TBTWARPars,
                TAfdrukFICHESPars, TAfdrukAFStabelPars, TAfdrDagbPars, TBTWListingNieuw, TICListingNieuw,
                TBTWAangifteNieuw, TBTWAfrekeningNieuw, TUploadBTWPars, TDefBoekenPars, TDocFh_DefBoekenPars,
                TDOCAH_DefBoekenAllPars, TDOCResponsePars, TIMPCheckPars, TXMLImportPars, TQV5XMLImportPars,
                TADMImportPars, TCodaImportPars, TCodaAnalysePars, TRappelPar, TRappelAanpassenPars,
                TRappelsAfdrukkenPars, TRappelTestPars, TRappelPrintEmail>();
    // TBTWResult is the one class in this group with a base list; the others are complete in their
    // own visitFields.
    registerAll<TBTWDoc, TBTWAfrekening, TBTWWerkelijkGebruik, TOSSd, TFicheDataItem, TFiche, TUBLBTWCat, TDOCh,
                TBvrst, TAr, TDocD4, TBETpmt, TBETd2, TOpenBoeking, TCentRek, TParCent, TBTWResult,
                TCodaVerrichting, TBTWaangifte, TIMPD2Detail, TIMPD4Detail, TIMPVerkDoc, TIMPAankDoc>();
    // The lists that travel on their own or inside the records above.
    registerAll<TObjectList<TDOCd1ManualItem>, TObjectList<TDOCD6Item>, TObjectList<TJournaalpostLijn>,
                TObjectList<TPerJPLijn>, TObjectList<TPerJPAnalLijn>, TObjectList<TPerJPPlanning>,
                TObjectList<TPeriode>, TObjectList<TDagboek>, TObjectList<TFicheDataItem>, TObjectList<TAr>,
                TObjectList<TBALSd>, TObjectList<TIMPD2Detail>, TObjectList<TIMPD4Detail>, TListOf<TCentRek>,
                ksb::objects::TIntegerList>();
}
