/*
 * Gives the relation records their defaults, copies them, turns them into display text and hands
 * their fields one by one to a visitor. Initialiseren clears the texts and then sets the coded
 * fields, and a caller normally runs it before filling a record that was used before. In the
 * derived commercial and bookkeeping records both Initialiseren and visitFields run the base
 * version first and then deal with their own part. TADRFull ties the parts together: it owns a
 * relation, a contact, bookkeeping parameters and commercial parameters, and picks the commercial
 * class from the relation kind.
 */
#include "DOS500Objects.h"
#include "ObjectTexts.h"
#include "ClearFields.h"

#include "RecordCopy.h"

#include "Strings.h"

using ksb::objects::clearAll;


using ksb::datasnap::FieldVisitor;
using ksb::rtl::Trim;

namespace {

// Separates the lines in the ToString and ToString2 texts of relations and contacts; AdresToString
// joins with CR LF instead, so the two kinds of text must be split differently.
const QChar kCR(13);


} // namespace

// ======================================================================================
// TADR

void TADR::Initialiseren()
{
    // Together with the assignments below this covers all fields of TADR, so a reused object keeps
    // nothing of its previous relation. A field added to the class needs a line here too.
    clearAll({&KL, &KLNR, &Naam1, &Naam2, &Naam3, &Voornaam, &Adres, &PC, &GEM, &ISOLand, &Groep,
              &Alfa, &Zoek, &BtwNr, &PeppolID, &BijkZone1, &BijkZone2, &BijkZone3, &BijkZone4,
              &BijkZone5, &Opm, &NatNr});
    Munt = QStringLiteral("EUR");
    DOSLocked = QStringLiteral("N");
    KSBLocked = QStringLiteral("N");
    COMLocked = QStringLiteral("N");
    // A question mark, not an empty text, is the starting value, so code that tests BTWp for
    // emptiness does not recognise a freshly initialised relation.
    BTWp = QStringLiteral("?");
    Aans1 = 1;
    Aans2 = 1;
    Aans3 = 1;
    Taal = 100;
    Betvw = 1;
    Soort = 0;
    CreateDate = 0;
    ModifyDate = 0;
    GebDatum = 0;
    LastActionDate = 0;
}

void TADR::Assign(const TADR &pADR)
{
    ksb::objects::copyFields<TADR>(*this, pADR);
}

QString TADR::NaamGem() const
{
    // The outer Trim removes the joining space when one of the two names is blank: an empty
    // Voornaam with Naam1 "Peeters" and GEM "Gent" gives "Peeters, Gent".
    QString s = Trim(Trim(Voornaam) + QLatin1Char(' ') + Trim(Naam1));
    if (!Trim(GEM).isEmpty())
        s += QStringLiteral(", ") + GEM;
    return s;
}

QString TADR::ToString() const
{
    // Kind, number and Naam1 are written even when empty; the address parts below are added only
    // when filled, each with its own separator behind it. The closing Trim takes off the separator
    // left over when the later parts are empty.
    QString s = QStringLiteral("Soort Adres: ") + KL + kCR + QStringLiteral("Nummer: ") + KLNR + kCR
        + Naam1 + kCR;
    if (!Adres.isEmpty())
        s += Adres + kCR;
    if (!PC.isEmpty())
        s += PC + QLatin1Char(' ');
    if (!GEM.isEmpty())
        s += GEM + QLatin1Char(' ');
    if (!ISOLand.isEmpty())
        s += ISOLand;
    return Trim(s);
}

QString TADR::ToString2() const
{
    QString s = Naam1 + kCR;
    // Empty lines are skipped so the block has no gaps. The test is on isEmpty without trimming,
    // so a field holding only spaces still takes up a line.
    for (const QString *line : {&Naam2, &Naam3, &Adres})
        if (!line->isEmpty())
            s += *line + kCR;
    if (!PC.isEmpty())
        s += PC + QLatin1Char(' ');
    if (!GEM.isEmpty())
        s += GEM + QLatin1Char(' ');
    if (!ISOLand.isEmpty()) {
        // The comma goes in only when a postcode or municipality precedes the country. PC "9000",
        // GEM "Gent" and ISOLand "BE" give "9000 Gent ,BE", because each part before the comma
        // brings its own trailing space; with PC and GEM empty the line is just "BE".
        if (!Trim(PC + GEM).isEmpty())
            s += QLatin1Char(',');
        s += ISOLand;
    }
    return Trim(s);
}

QString TADR::GetKLGeg(int pSoort) const
{
    // Unlike NaamGem, the text built below leaves Voornaam out.
    if (pSoort != 0)
        return QString();
    QString s = Trim(Naam1);
    if (!Trim(GEM).isEmpty())
        s += QStringLiteral(", ") + GEM;
    return s;
}

QString TADR::AdresToString() const
{
    // Collecting the lines first means the separator appears only between two filled lines, so a
    // relation without a street gives the place line alone.
    QStringList lines;
    const QString street = Trim(Adres);
    if (!street.isEmpty())
        lines << street;
    // The outer Trim drops the joining space when either part is blank: no postcode and "Gent"
    // gives "Gent", and two blanks give an empty text that is then skipped.
    const QString place = Trim(Trim(PC) + QLatin1Char(' ') + Trim(GEM));
    if (!place.isEmpty())
        lines << place;
    return Trim(lines.join(kCRLF));
}

// A visitor sees only the fields listed here, under these exact names, so a new member has to be
// added by hand. The spelling differs between records: the number is "KLNR" here and in TLA, but
// "KLnr" in TADRContact.
void TADR::visitFields(FieldVisitor &v)
{
    v.field("KL", KL);
    v.field("KLNR", KLNR);
    v.field("Naam1", Naam1);
    v.field("Naam2", Naam2);
    v.field("Naam3", Naam3);
    v.field("Voornaam", Voornaam);
    v.field("Adres", Adres);
    v.field("PC", PC);
    v.field("GEM", GEM);
    v.field("ISOLand", ISOLand);
    v.field("Groep", Groep);
    v.field("Alfa", Alfa);
    v.field("Zoek", Zoek);
    v.field("Munt", Munt);
    v.field("DOSLocked", DOSLocked);
    v.field("KSBLocked", KSBLocked);
    v.field("COMLocked", COMLocked);
    v.field("BTWp", BTWp);
    v.field("BtwNr", BtwNr);
    v.field("PeppolID", PeppolID);
    v.field("BijkZone1", BijkZone1);
    v.field("BijkZone2", BijkZone2);
    v.field("BijkZone3", BijkZone3);
    v.field("BijkZone4", BijkZone4);
    v.field("BijkZone5", BijkZone5);
    v.field("Opm", Opm);
    v.field("Aans1", Aans1);
    v.field("Aans2", Aans2);
    v.field("Aans3", Aans3);
    v.field("Taal", Taal);
    v.field("Betvw", Betvw);
    v.field("Soort", Soort);
    v.field("CreateDate", CreateDate);
    v.field("ModifyDate", ModifyDate);
    v.field("GebDatum", GebDatum);
    v.field("LastActionDate", LastActionDate);
    v.field("NatNr", NatNr);
}

// ======================================================================================
// TADRContact

void TADRContact::Initialiseren()
{
    clearAll({&KL, &KLnr, &Naam, &TelNr, &FaxNr, &GsmNr, &EmailAdres, &Mailing, &Mailingtype,
              &Epw, &ECanOrder, &Commentaar});
    ContactId = 0;
}

void TADRContact::Assign(const TADRContact &pContact)
{
    // Copying a contact onto itself has nothing to do and returns before any field is touched.
    if (&pContact == this)
        return;
    // The flag is saved before the field copy and put back after it, so this object keeps its own
    // value although TagsIngelezen is one of the visited fields. After the call Tags holds the
    // source's tags while the flag still tells the state from before the copy.
    const bool ingelezen = TagsIngelezen;
    ksb::objects::copyFields<TADRContact>(*this, pContact);
    TagsIngelezen = ingelezen;
}

QString TADRContact::ToString() const
{
    // All labels are printed on one line, also when their values are empty, so the result always
    // has the same shape.
    return QStringLiteral("Soort: ") + KL + QStringLiteral(" Nr: ") + KLnr
        + QStringLiteral(" ContactID:") + QString::number(ContactId) + QStringLiteral(" Naam: ")
        + Naam;
}

QString TADRContact::ToString2() const
{
    // The separator goes in front of each filled value, which leaves none at the end: a contact
    // with only a name and GsmNr gives two lines.
    QString s = Naam;
    for (const QString *value : {&TelNr, &FaxNr, &GsmNr, &EmailAdres})
        if (!value->isEmpty())
            s += kCR + *value;
    return s;
}

void TADRContact::visitFields(FieldVisitor &v)
{
    v.field("KL", KL);
    v.field("KLnr", KLnr);
    v.field("ContactId", ContactId);
    v.field("Naam", Naam);
    v.field("TelNr", TelNr);
    v.field("FaxNr", FaxNr);
    v.field("GsmNr", GsmNr);
    v.field("EmailAdres", EmailAdres);
    v.field("Mailing", Mailing);
    v.field("Mailingtype", Mailingtype);
    v.field("Epw", Epw);
    v.field("ECanOrder", ECanOrder);
    v.field("Commentaar", Commentaar);
    v.field("Tags", Tags);
    v.field("TagsIngelezen", TagsIngelezen);
}

// ======================================================================================
// TLA, TSA, TBV, TADRIS

void TLA::Initialiseren()
{
    clearAll({&KL, &KLNR, &Naam1, &Naam2, &Naam3, &Adres, &PC, &GEM, &ISOLand, &Telnr, &Faxnr,
              &Emailadres, &LocationId});
    // A newly constructed TLA has Soort 0, Volgnr 0 and an empty isDefault; the values below hold
    // only once this method has run.
    Soort = 1;
    Volgnr = -1;
    Regio = 0;
    isDefault = QStringLiteral("N");
}

void TLA::Assign(const TLA &pLA)
{
    ksb::objects::copyFields<TLA>(*this, pLA);
}

QString TLA::NaamGem() const
{
    // GEM is trimmed once and the trimmed text is both tested and appended, so spaces around the
    // municipality do not reach the caption.
    QString s = Trim(Naam1);
    const QString gem = Trim(GEM);
    if (!gem.isEmpty())
        s += QStringLiteral(", ") + gem;
    return s;
}

void TLA::ReadFromADR(const TADR &pADR)
{
    // The key fields KL and KLNR come along with the name and address, which ties the address to
    // the relation. Soort, Volgnr, the phone and mail fields, Regio, isDefault and LocationId keep
    // their old values, so a reused object needs Initialiseren first. Voornaam has no counterpart
    // here and is lost.
    KL = pADR.KL;
    KLNR = pADR.KLNR;
    Naam1 = pADR.Naam1;
    Naam2 = pADR.Naam2;
    Naam3 = pADR.Naam3;
    Adres = pADR.Adres;
    PC = pADR.PC;
    GEM = pADR.GEM;
    ISOLand = pADR.ISOLand;
}

void TLA::visitFields(FieldVisitor &v)
{
    v.field("KL", KL);
    v.field("KLNR", KLNR);
    v.field("Soort", Soort);
    v.field("Volgnr", Volgnr);
    v.field("Naam1", Naam1);
    v.field("Naam2", Naam2);
    v.field("Naam3", Naam3);
    v.field("Adres", Adres);
    v.field("PC", PC);
    v.field("GEM", GEM);
    v.field("ISOLand", ISOLand);
    v.field("Telnr", Telnr);
    v.field("Faxnr", Faxnr);
    v.field("Emailadres", Emailadres);
    v.field("Regio", Regio);
    v.field("isDefault", isDefault);
    v.field("LocationId", LocationId);
}

void TSA::Initialiseren()
{
    clearAll({&AFK, &OMS, &Bijkoms1, &Bijkoms2, &Bijkoms3, &Bijkoms4, &Bijkoms5, &profnr});
    SColor = 0;
    Aans = QStringLiteral("J");
}

QString TSA::ToString() const
{
    return QStringLiteral("AFK: ") + AFK + QStringLiteral(" Oms: ") + OMS;
}

void TSA::visitFields(FieldVisitor &v)
{
    v.field("AFK", AFK);
    v.field("OMS", OMS);
    v.field("SColor", SColor);
    v.field("Bijkoms1", Bijkoms1);
    v.field("Bijkoms2", Bijkoms2);
    v.field("Bijkoms3", Bijkoms3);
    v.field("Bijkoms4", Bijkoms4);
    v.field("Bijkoms5", Bijkoms5);
    v.field("Aans", Aans);
    v.field("profnr", profnr);
}

void TBV::Initialiseren()
{
    // Initialising gives -1, while a newly constructed payment term has number 0, so the two
    // states can be told apart.
    NR = -1;
    clearAll({&OMS, &OMS2, &OMS3, &OMS4, &OMS5, &OMS6, &OMS7, &OMS8, &OMS9, &OMS10});
    MF = QStringLiteral("F");
    Dagen = 0;
}

QString TBV::ToString() const
{
    // Dagen and MF follow the description: number 3, OMS "Netto", 30 days and MF "F" give "Nr: 3
    // Oms:Netto Dagen:30 Start:F".
    return QStringLiteral("Nr: ") + QString::number(NR) + QStringLiteral(" Oms:") + OMS
        + QStringLiteral(" Dagen:") + QString::number(Dagen) + QStringLiteral(" Start:") + MF;
}

void TBV::visitFields(FieldVisitor &v)
{
    v.field("NR", NR);
    v.field("OMS", OMS);
    v.field("OMS2", OMS2);
    v.field("OMS3", OMS3);
    v.field("OMS4", OMS4);
    v.field("OMS5", OMS5);
    v.field("OMS6", OMS6);
    v.field("OMS7", OMS7);
    v.field("OMS8", OMS8);
    v.field("OMS9", OMS9);
    v.field("OMS10", OMS10);
    v.field("MF", MF);
    v.field("Dagen", Dagen);
}

void TADRIS::Initialiseren()
{
    clearAll({&KL, &KLnr, &IsBh, &IsGc, &IsVervoer, &IsInco, &IsRegio});
}

void TADRIS::visitFields(FieldVisitor &v)
{
    v.field("KL", KL);
    v.field("KLnr", KLnr);
    v.field("IsBh", IsBh);
    v.field("IsGc", IsGc);
    v.field("IsVervoer", IsVervoer);
    v.field("IsInco", IsInco);
    v.field("IsRegio", IsRegio);
}

// ======================================================================================
// TADRCOM, TADRCOMKL

void TADRCOM::Initialiseren()
{
    clearAll({&KLnr, &KlnrToInvoice, &Verteg, &Levering});
    FSendMethod = 1;
    FContactId = 0;
    // These three codes are the general defaults; TADRCOMKL replaces them with its own after
    // calling this method.
    SoortF = QStringLiteral("AF010");
    SoortC = QStringLiteral("AC010");
    KlPrijs = QStringLiteral("AKP");
    Regio = 0;
    ArtOms = 100;
}

void TADRCOM::visitFields(FieldVisitor &v)
{
    v.field("KLnr", KLnr);
    v.field("FSendMethod", FSendMethod);
    v.field("FContactId", FContactId);
    v.field("KlnrToInvoice", KlnrToInvoice);
    v.field("ExternKlnr", ExternKlnr);
    v.field("Verteg", Verteg);
    v.field("Levering", Levering);
    v.field("SoortF", SoortF);
    v.field("SoortC", SoortC);
    v.field("KlPrijs", KlPrijs);
    v.field("Regio", Regio);
    v.field("ArtOms", ArtOms);
    v.field("FinKt", FinKt);
}

void TADRCOMKL::Initialiseren()
{
    // The base must run first: it sets SoortF, SoortC and KlPrijs to "AF010", "AC010" and "AKP",
    // and the last lines below overwrite them with "VF010", "VC010" and "VKP". Called last, it
    // would put the general codes back.
    TADRCOM::Initialiseren();
    FGroupFMethod = 0;
    FGroupMethod = 0;
    Kt = 0;
    KtGroep.clear();
    ArtOms = 100;
    ArtPtn = 0;
    WebPtn = 0;
    HoevKt = QStringLiteral("N");
    DocIncl = QStringLiteral("E");
    WebKt = 0;
    FinKt = 0;
    KK = QStringLiteral("N");
    ArtKosten = QStringLiteral("J");
    ArtKostenGroep.clear();
    SoortF = QStringLiteral("VF010");
    SoortC = QStringLiteral("VC010");
    KlPrijs = QStringLiteral("VKP");
}

void TADRCOMKL::visitFields(FieldVisitor &v)
{
    // The base passes its fields first, ArtOms and FinKt among them, so those two are not named
    // again here; repeating them would visit them twice.
    TADRCOM::visitFields(v);
    v.field("FGroupFMethod", FGroupFMethod);
    v.field("FGroupMethod", FGroupMethod);
    v.field("Kt", Kt);
    v.field("KtGroep", KtGroep);
    v.field("ArtPtn", ArtPtn);
    v.field("WebPtn", WebPtn);
    v.field("HoevKt", HoevKt);
    v.field("DocIncl", DocIncl);
    v.field("WebKt", WebKt);
    v.field("KK", KK);
    v.field("ArtKosten", ArtKosten);
    v.field("ArtKostenGroep", ArtKostenGroep);
}

// ======================================================================================
// TADRKSB, TADRKsbK, TADRKsbL

void TADRKSB::Initialiseren()
{
    clearAll({&KL, &KLnr, &BvrstF, &BvrstC, &RefF, &RefC, &CommF, &CommC, &Brs1, &ExternKlnr,
              &Iban, &Bic});
    BwF = 0;
    BwC = 0;
    Cent = 0;
}

void TADRKSB::visitFields(FieldVisitor &v)
{
    v.field("KL", KL);
    v.field("KLnr", KLnr);
    v.field("Btwt", Btwt);
    v.field("BvrstF", BvrstF);
    v.field("BvrstC", BvrstC);
    v.field("BwF", BwF);
    v.field("BwC", BwC);
    v.field("RefF", RefF);
    v.field("RefC", RefC);
    v.field("CommF", CommF);
    v.field("CommC", CommC);
    v.field("Brs1", Brs1);
    v.field("ExternKlnr", ExternKlnr);
    v.field("Cent", Cent);
    v.field("Iban", Iban);
    v.field("Bic", Bic);
    v.field("Limiet", Limiet);
}

void TADRKsbK::Initialiseren()
{
    TADRKSB::Initialiseren();
    // Rappels starts at "J" while RapMethod 0 selects neither paper nor e-mail, so the defaults
    // alone name no way of sending.
    Rappels = QStringLiteral("J");
    RapMethod = 0;
    RapContactId = 0;
    KVerz = QStringLiteral("N");
    Limiet = 0;
}

void TADRKsbK::visitFields(FieldVisitor &v)
{
    // Limiet is set by this class's Initialiseren but declared in TADRKSB, so the base call passes
    // it on.
    TADRKSB::visitFields(v);
    v.field("Rappels", Rappels);
    v.field("RapMethod", RapMethod);
    v.field("RapContactId", RapContactId);
    v.field("KVerz", KVerz);
    v.field("KRating", KRating);
}

void TADRKsbL::Initialiseren()
{
    TADRKSB::Initialiseren();
    Beto = QStringLiteral("J");
    // The third-party account fields start empty to match BetDerde "N".
    BetDerde = QStringLiteral("N");
    IbanDerde.clear();
    BicDerde.clear();
    BetKt = 0;
    BetDagen = 0;
}

void TADRKsbL::visitFields(FieldVisitor &v)
{
    TADRKSB::visitFields(v);
    v.field("Beto", Beto);
    v.field("BetDerde", BetDerde);
    v.field("IbanDerde", IbanDerde);
    v.field("BicDerde", BicDerde);
    v.field("BetKt", BetKt);
    v.field("BetDagen", BetDagen);
}

// ======================================================================================
// TADRFull, TControleVatResult

TADRFull::TADRFull() : TADRFull(QString()) {}

// The default constructor comes here with an empty kind and so gets a TADRCOM. The first three
// parts are made without running Initialiseren, so their fields are empty or 0 rather than "EUR",
// "N" and the like. ADRKsb is a plain TADRKSB for customers and suppliers alike.
TADRFull::TADRFull(const QString &pKL)
    : ADR(std::make_unique<TADR>()), ADRContact(std::make_unique<TADRContact>()),
      ADRKsb(std::make_unique<TADRKSB>())
{
    // The comparison is case-sensitive, so "k" takes the other branch. ADRCom is a pointer to the
    // base class, and the virtual Initialiseren and visitFields still reach the customer fields
    // through it.
    if (pKL == QLatin1String("K"))
        ADRCom = ksb::datasnap::makeRecord<TADRCOMKL>();
    else
        ADRCom = ksb::datasnap::makeRecord<TADRCOM>();
}

void TADRFull::visitFields(FieldVisitor &v)
{
    // The fields of TResult go first, then the four parts as whole records under their member
    // names.
    TResult::visitFields(v);
    v.field("ADR", ADR);
    v.field("ADRContact", ADRContact);
    v.field("ADRKsb", ADRKsb);
    v.field("ADRCom", ADRCom);
}

void TControleVatResult::visitFields(FieldVisitor &v)
{
    TResult::visitFields(v);
    v.field("Naam", Naam);
    v.field("Adres", Adres);
    // From here to BtwNr the names equal those in TADR, whereas the name is one "Naam" instead of
    // Naam1 to Naam3.
    v.field("PC", PC);
    v.field("GEM", GEM);
    v.field("ISOLand", ISOLand);
    v.field("BTWp", BTWp);
    v.field("BtwNr", BtwNr);
    v.field("Commentaar", Commentaar);
}
