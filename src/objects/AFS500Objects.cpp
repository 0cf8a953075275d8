/*
 * Gives the fixed-asset records their starting values and exposes their fields by name. Each class
 * does this with a pair of methods: Initialiseren sets the defaults, and visitFields passes each
 * member with its name to a visitor. Neither finds members by itself, so a new field has to be
 * added to both by hand. The registration function at the end makes the classes known and has to
 * run before code that depends on that.
 */
#include "AFS500Objects.h"
#include "ClearFields.h"

#include "RegisterRecordClasses.h"

using ksb::objects::clearAll;

using ksb::datasnap::FieldVisitor;

// Text fields are cleared together through their addresses; numbers are set one by one.
void TAFSgroepen::Initialiseren()
{
    clearAll({&Niv1, &Niv2, &IsActief, &Oms, &Brs_Inv, &Brs_Afs, &Brs_Kos, &Brs_Meer, &Brs_Min});
    Methode = 0;
    DuurTijd = 0;
    BMTjaren = 0;
}

// The names passed are the members' own, in the order of their declaration. The other records keep
// to the same scheme.
void TAFSgroepen::visitFields(FieldVisitor &v)
{
    v.field("Niv1", Niv1);
    v.field("Niv2", Niv2);
    v.field("IsActief", IsActief);
    v.field("Oms", Oms);
    v.field("Brs_Inv", Brs_Inv);
    v.field("Brs_Afs", Brs_Afs);
    v.field("Brs_Kos", Brs_Kos);
    v.field("Brs_Meer", Brs_Meer);
    v.field("Brs_Min", Brs_Min);
    v.field("Methode", Methode);
    v.field("DuurTijd", DuurTijd);
    v.field("BMTjaren", BMTjaren);
}

void TAFSpar::Initialiseren()
{
    IsSuccess = false;
    // Differs from the member's initial 0: -1 appears only once Initialiseren has run.
    DefaultKSBbjnr = -1;
    clearAll({&DefaultKSBbj, &DefaultKSBbjoms, &BrsAankoop, &BrsVerkoop});
    DefaultKSBvandatum = 0;
    DefaultKSBtotdatum = 0;
    DBVersie = 0;
}

void TAFSpar::visitFields(FieldVisitor &v)
{
    v.field("IsSuccess", IsSuccess);
    v.field("DefaultKSBbjnr", DefaultKSBbjnr);
    v.field("DefaultKSBbj", DefaultKSBbj);
    v.field("DefaultKSBbjoms", DefaultKSBbjoms);
    v.field("DefaultKSBvandatum", DefaultKSBvandatum);
    v.field("DefaultKSBtotdatum", DefaultKSBtotdatum);
    v.field("DBVersie", DBVersie);
    v.field("BrsAankoop", BrsAankoop);
    v.field("BrsVerkoop", BrsVerkoop);
}

// The key numbers and Status start at -1, where a plainly constructed object has 0.
void TAFSh::Initialiseren()
{
    Bjnr = -1;
    Volgnr = -1;
    Status = -1;
    clearAll({&BjKode, &Niv1, &Niv2, &Oms, &Brs_Inv, &Brs_Afs, &Brs_Kos, &Brs_Meer, &Brs_Min, &Comm});
    DatumAank = 0;
    Bedrag = 0;
    // This and the two IsInvAftrek fields are text flags that start as "J", not empty, so they
    // stay out of the clearAll list.
    OpAfschrijven = QStringLiteral("J");
    SoortInv = 0;
    DatumStart = 0;
    DatumEinde = 0;
    RestWaarde = 0;
    Methode = 0;
    Duurtijd = 0;
    IsInvAftrek1 = QStringLiteral("J");
    IsInvAftrek2 = QStringLiteral("J");
    InvAftrek1 = 0;
    InvAftrek2 = 0;
}

void TAFSh::visitFields(FieldVisitor &v)
{
    v.field("Bjnr", Bjnr);
    v.field("Volgnr", Volgnr);
    v.field("BjKode", BjKode);
    v.field("Niv1", Niv1);
    v.field("Niv2", Niv2);
    v.field("Status", Status);
    v.field("Oms", Oms);
    v.field("DatumAank", DatumAank);
    v.field("Bedrag", Bedrag);
    v.field("OpAfschrijven", OpAfschrijven);
    v.field("SoortInv", SoortInv);
    v.field("Brs_Inv", Brs_Inv);
    v.field("Brs_Afs", Brs_Afs);
    v.field("Brs_Kos", Brs_Kos);
    v.field("Brs_Meer", Brs_Meer);
    v.field("Brs_Min", Brs_Min);
    v.field("DatumStart", DatumStart);
    v.field("DatumEinde", DatumEinde);
    v.field("RestWaarde", RestWaarde);
    v.field("Methode", Methode);
    // Spelled Duurtijd here but DuurTijd in TAFSgroepen; each name follows its own class, so the
    // two are not interchangeable.
    v.field("Duurtijd", Duurtijd);
    v.field("IsInvAftrek1", IsInvAftrek1);
    v.field("IsInvAftrek2", IsInvAftrek2);
    v.field("InvAftrek1", InvAftrek1);
    v.field("InvAftrek2", InvAftrek2);
    v.field("Comm", Comm);
}

// Two different start values are in use: -999 for the item's own number and the Afs pair, -1 for
// the a_ document numbers. Code that tests for an unset number must use the right one.
void TBMTh::Initialiseren()
{
    Volgnr = -999;
    AfsBjnr = -999;
    AfsVolgnr = -999;
    a_bjnr = -1;
    a_volgnr = -1;
    clearAll({&Oms, &a_kl, &a_klnr, &a_soortdoc, &a_dagb, &a_docnr, &a_btwr});
    DatumAank = 0;
    DatumHerz = 0;
    a_mvh = 0;
    a_btw = 0;
    a_btw59 = 0;
    verkocht = QStringLiteral("N");
}

void TBMTh::visitFields(FieldVisitor &v)
{
    v.field("Volgnr", Volgnr);
    v.field("Oms", Oms);
    v.field("DatumAank", DatumAank);
    v.field("DatumHerz", DatumHerz);
    v.field("AfsBjnr", AfsBjnr);
    v.field("AfsVolgnr", AfsVolgnr);
    v.field("a_kl", a_kl);
    v.field("a_klnr", a_klnr);
    v.field("a_bjnr", a_bjnr);
    v.field("a_volgnr", a_volgnr);
    v.field("a_soortdoc", a_soortdoc);
    v.field("a_dagb", a_dagb);
    v.field("a_docnr", a_docnr);
    v.field("a_mvh", a_mvh);
    v.field("a_btw", a_btw);
    v.field("a_btw59", a_btw59);
    v.field("a_btwr", a_btwr);
    v.field("verkocht", verkocht);
}

// Follows TBMTh: -999 for the item number, -1 for the document numbers. Since verkocht is left
// alone, calling this on a record already in use keeps its old value there.
void TBMTverkoop::Initialiseren()
{
    Volgnr = -999;
    v_bjnr = -1;
    v_volgnr = -1;
    clearAll({&Comm, &v_kl, &v_klnr, &v_soortdoc, &v_dagb, &v_docnr, &v_btwr});
    DatumVerk = 0;
    v_mvh = 0;
    v_btw = 0;
}

void TBMTverkoop::visitFields(FieldVisitor &v)
{
    v.field("Volgnr", Volgnr);
    v.field("Comm", Comm);
    v.field("DatumVerk", DatumVerk);
    v.field("v_kl", v_kl);
    v.field("v_klnr", v_klnr);
    v.field("v_bjnr", v_bjnr);
    v.field("v_volgnr", v_volgnr);
    v.field("v_soortdoc", v_soortdoc);
    v.field("v_dagb", v_dagb);
    v.field("v_docnr", v_docnr);
    v.field("v_mvh", v_mvh);
    v.field("v_btw", v_btw);
    v.field("v_btwr", v_btwr);
    v.field("verkocht", verkocht);
}

// A record class added to this module needs its own line here.
void RegisterAFS500ObjectsClasses()
{
    using ksb::objects::registerRecordClass;
    registerRecordClass<TAFSgroepen>();
    registerRecordClass<TAFSpar>();
    registerRecordClass<TAFSh>();
    registerRecordClass<TBMTh>();
    registerRecordClass<TBMTverkoop>();
}
