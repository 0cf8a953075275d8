#include "DOS500Objects.h"

#include "RecordCopy.h"
#include "RegisterRecordClasses.h"

#include "Convert.h"
#include "Format.h"
#include "Strings.h"

#include <QDateTime>
#include <climits>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>

using ksb::datasnap::FieldVisitor;
using ksb::rtl::Trim;

namespace {

const QChar kCR(13);
const QString kCRLF = QStringLiteral("\r\n");

void clearAll(std::initializer_list<QString *> texts)
{
    for (QString *s : texts)
        s->clear();
}

} // namespace

// ======================================================================================
// TADR

void TADR::Initialiseren()
{
    clearAll({&KL, &KLNR, &Naam1, &Naam2, &Naam3, &Voornaam, &Adres, &PC, &GEM, &ISOLand, &Groep,
              &Alfa, &Zoek, &BtwNr, &PeppolID, &BijkZone1, &BijkZone2, &BijkZone3, &BijkZone4,
              &BijkZone5, &Opm, &NatNr});
    Munt = QStringLiteral("EUR");
    DOSLocked = QStringLiteral("N");
    KSBLocked = QStringLiteral("N");
    COMLocked = QStringLiteral("N");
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
    QString s = Trim(Trim(Voornaam) + QLatin1Char(' ') + Trim(Naam1));
    if (!Trim(GEM).isEmpty())
        s += QStringLiteral(", ") + GEM;
    return s;
}

QString TADR::ToString() const
{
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
    for (const QString *line : {&Naam2, &Naam3, &Adres})
        if (!line->isEmpty())
            s += *line + kCR;
    if (!PC.isEmpty())
        s += PC + QLatin1Char(' ');
    if (!GEM.isEmpty())
        s += GEM + QLatin1Char(' ');
    if (!ISOLand.isEmpty()) {
        if (!Trim(PC + GEM).isEmpty())
            s += QLatin1Char(',');
        s += ISOLand;
    }
    return Trim(s);
}

QString TADR::GetKLGeg(int pSoort) const
{
    if (pSoort != 0)
        return QString();
    QString s = Trim(Naam1);
    if (!Trim(GEM).isEmpty())
        s += QStringLiteral(", ") + GEM;
    return s;
}

QString TADR::AdresToString() const
{
    QStringList lines;
    const QString street = Trim(Adres);
    if (!street.isEmpty())
        lines << street;
    const QString place = Trim(Trim(PC) + QLatin1Char(' ') + Trim(GEM));
    if (!place.isEmpty())
        lines << place;
    return Trim(lines.join(kCRLF));
}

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
    if (&pContact == this)
        return;
    const bool ingelezen = TagsIngelezen;
    ksb::objects::copyFields<TADRContact>(*this, pContact);
    TagsIngelezen = ingelezen;
}

QString TADRContact::ToString() const
{
    return QStringLiteral("Soort: ") + KL + QStringLiteral(" Nr: ") + KLnr
        + QStringLiteral(" ContactID:") + QString::number(ContactId) + QStringLiteral(" Naam: ")
        + Naam;
}

QString TADRContact::ToString2() const
{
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
    QString s = Trim(Naam1);
    const QString gem = Trim(GEM);
    if (!gem.isEmpty())
        s += QStringLiteral(", ") + gem;
    return s;
}

void TLA::ReadFromADR(const TADR &pADR)
{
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
    NR = -1;
    clearAll({&OMS, &OMS2, &OMS3, &OMS4, &OMS5, &OMS6, &OMS7, &OMS8, &OMS9, &OMS10});
    MF = QStringLiteral("F");
    Dagen = 0;
}

QString TBV::ToString() const
{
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
    Rappels = QStringLiteral("J");
    RapMethod = 0;
    RapContactId = 0;
    KVerz = QStringLiteral("N");
    Limiet = 0;
}

void TADRKsbK::visitFields(FieldVisitor &v)
{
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

TADRFull::TADRFull(const QString &pKL)
    : ADR(std::make_unique<TADR>()), ADRContact(std::make_unique<TADRContact>()),
      ADRKsb(std::make_unique<TADRKSB>())
{
    if (pKL == QLatin1String("K"))
        ADRCom = ksb::datasnap::makeRecord<TADRCOMKL>();
    else
        ADRCom = ksb::datasnap::makeRecord<TADRCOM>();
}

void TADRFull::visitFields(FieldVisitor &v)
{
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
    v.field("PC", PC);
    v.field("GEM", GEM);
    v.field("ISOLand", ISOLand);
    v.field("BTWp", BTWp);
    v.field("BtwNr", BtwNr);
    v.field("Commentaar", Commentaar);
}

// ======================================================================================
// TUserParKey, TTUserParKeyEqualityComparer, TUserPar, TUserlist

void TUserParKey::visitFields(FieldVisitor &v)
{
    v.field("App", App);
    v.field("ID", ID);
    v.field("Nr", Nr);
}

bool TTUserParKeyEqualityComparer::Equals(const TUserParKey &pLeft, const TUserParKey &pRight) const
{
    return pLeft.App == pRight.App && pLeft.Nr == pRight.Nr && pLeft.ID == pRight.ID;
}

namespace {
inline quint32 rot(quint32 x, int k)
{
    return (x << k) | (x >> (32 - k));
}
} // namespace

quint32 HashLittle(const void *data, std::size_t length, quint32 initval)
{
    const auto *k = static_cast<const unsigned char *>(data);
    quint32 a, b, c;
    a = b = c = 0xdeadbeefu + static_cast<quint32>(length) + initval;

    auto word = [](const unsigned char *p, std::size_t n) {
        quint32 w = 0;
        for (std::size_t i = 0; i < n && i < 4; ++i)
            w |= static_cast<quint32>(p[i]) << (8 * i);
        return w;
    };

    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        a -= c; a ^= rot(c, 4);  c += b;
        b -= a; b ^= rot(a, 6);  a += c;
        c -= b; c ^= rot(b, 8);  b += a;
        a -= c; a ^= rot(c, 16); c += b;
        b -= a; b ^= rot(a, 19); a += c;
        c -= b; c ^= rot(b, 4);  b += a;
        length -= 12;
        k += 12;
    }
    if (length == 0)
        return c;
    // The last block: up to 12 bytes, missing ones count as zero.
    a += word(k, length);
    b += length > 4 ? word(k + 4, length - 4) : 0;
    c += length > 8 ? word(k + 8, length - 8) : 0;
    c ^= b; c -= rot(b, 14);
    a ^= c; a -= rot(c, 11);
    b ^= a; b -= rot(a, 25);
    c ^= b; c -= rot(b, 16);
    a ^= c; a -= rot(c, 4);
    b ^= a; b -= rot(a, 14);
    c ^= b; c -= rot(b, 24);
    return c;
}

int TTUserParKeyEqualityComparer::GetHashCode(const TUserParKey &pValue) const
{
    const quint32 h1 = HashLittle(pValue.App.utf16(),
                                  static_cast<std::size_t>(pValue.App.size()) * 2, 0);
    const qint32 id = pValue.ID;
    const quint32 h2 = HashLittle(&id, 4, h1);
    const qint32 nr = pValue.Nr;
    const quint32 h3 = HashLittle(&nr, 4, h2);
    return static_cast<int>(h3);
}

bool operator==(const TUserParKey &pLeft, const TUserParKey &pRight)
{
    return TTUserParKeyEqualityComparer().Equals(pLeft, pRight);
}

size_t qHash(const TUserParKey &pKey, size_t pSeed)
{
    return static_cast<quint32>(TTUserParKeyEqualityComparer().GetHashCode(pKey)) ^ pSeed;
}

TUserPar::TUserPar(const TUserParKey &pKey)
{
    Initialiseren();
    Key = pKey;
}

void TUserPar::Initialiseren()
{
    Key = TUserParKey();
    clearAll({&Oms, &par1, &par2});
    getal1 = 0;
    getal2 = 0;
    datum1 = 0;
    datum2 = 0;
}

void TUserPar::visitFields(FieldVisitor &v)
{
    v.field("Key", Key);
    v.field("Oms", Oms);
    v.field("par1", par1);
    v.field("par2", par2);
    v.field("getal1", getal1);
    v.field("getal2", getal2);
    v.field("datum1", datum1);
    v.field("datum2", datum2);
}

void TUserlist::Add(const QString &pLogin, const QString &pName)
{
    if (GetIndexLogin(pLogin) >= 0)
        throw ksb::rtl::Exception(pLogin + QStringLiteral(" bestaat al in de lijst."));
    m_logins << pLogin;
    m_names << pName;
}

void TUserlist::Add(const QPair<QString, QString> &pLoginName)
{
    Add(pLoginName.first, pLoginName.second);
}

void TUserlist::Insert(int pIndex, const QString &pLogin, const QString &pName)
{
    m_logins.insert(pIndex, pLogin);
    m_names.insert(pIndex, pName);
}

void TUserlist::Delete(int pIndex)
{
    if (pIndex < 0 || pIndex >= Count())
        throw std::out_of_range("TUserlist: index buiten de lijst");
    m_logins.removeAt(pIndex);
    m_names.removeAt(pIndex);
}

void TUserlist::Clear()
{
    m_logins.clear();
    m_names.clear();
    m_allemaal = false;
}

void TUserlist::Assign(const TUserlist &pList)
{
    if (&pList == this)
        return;
    m_logins = pList.m_logins;
    m_names = pList.m_names;
    m_allemaal = pList.m_allemaal;
}

QString TUserlist::GetName(const QString &pLogin) const
{
    const int i = GetIndexLogin(pLogin);
    if (i < 0 || m_names[i].isEmpty())
        return pLogin;
    return m_names[i];
}

QString TUserlist::GetName(int pIndex) const
{
    if (pIndex < 0 || pIndex >= Count())
        return QString();
    return m_names[pIndex];
}

bool TUserlist::TryGetValue(const QString &pLogin, QString &pName) const
{
    const int i = GetIndexLogin(pLogin);
    pName = i >= 0 ? m_names[i] : QString();
    return i >= 0;
}

int TUserlist::GetIndexLogin(const QString &pLogin) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_logins[i].compare(pLogin, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TUserlist::GetLogin(int pIndex) const
{
    if (pIndex < 0 || pIndex >= Count())
        throw std::out_of_range("TUserlist: index buiten de lijst");
    return m_logins[pIndex];
}

const QStringList &TUserlist::GetNames()
{
    m_namesOut = m_names;
    return m_namesOut;
}

void TUserlist::SetAllemaal(bool pValue)
{
    if (pValue == m_allemaal)
        return;
    if (pValue) {
        Insert(0, QString(), QStringLiteral("(Allemaal)"));
    } else if (Count() > 0 && m_logins[0].isEmpty()) {
        Delete(0);
    }
    m_allemaal = pValue;
}

// ======================================================================================
// PEPPOL

void TDOSpeppol::Initialiseren()
{
    clearAll({&soortdoc, &doc_type, &doc_content, &ap_documentid, &ksb_soortdoc, &ksb_dagb,
              &params, &process_messages});
    Period = -1;
    Volgnr = -1;
    ts = 0;
    ap_id = -1;
    processed = false;
    invoiced = false;
    invoiced_ts = 0;
    ksb_bjnr = -1;
    ksb_volgnr = -1;
    xerr = 0;
    xwarn = 0;
}

QString TDOSpeppol::MakeUploadParams(int pBjnr, const QString &pSoortdoc, const QString &pDagb)
{
    auto quoted = [](const QString &s) {
        QString out = QStringLiteral("\"");
        for (QChar c : s) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\') + c;
            else if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return out + QLatin1Char('"');
    };
    return QStringList{QStringLiteral("{"),
                       QStringLiteral("\"bjnr\":") + QString::number(pBjnr) + QLatin1Char(','),
                       QStringLiteral("\"soortdoc\":") + quoted(pSoortdoc) + QLatin1Char(','),
                       QStringLiteral("\"dagb\":") + quoted(pDagb), QStringLiteral("}")}
        .join(kCRLF);
}

void TDOSpeppol::visitFields(FieldVisitor &v)
{
    v.field("soortdoc", soortdoc);
    v.field("Period", Period);
    v.field("Volgnr", Volgnr);
    v.field("ts", ts);
    v.field("doc_type", doc_type);
    v.field("doc_content", doc_content);
    v.field("ap_id", ap_id);
    v.field("ap_documentid", ap_documentid);
    v.field("processed", processed);
    v.field("invoiced", invoiced);
    v.field("invoiced_ts", invoiced_ts);
    v.field("ksb_bjnr", ksb_bjnr);
    v.field("ksb_volgnr", ksb_volgnr);
    v.field("ksb_soortdoc", ksb_soortdoc);
    v.field("ksb_dagb", ksb_dagb);
    v.field("xerr", xerr);
    v.field("xwarn", xwarn);
    v.field("params", params);
    v.field("process_messages", process_messages);
}

void TDOSpeppolsel::Initialiseren()
{
    SelNr = 0;
    clearAll({&soortdoc, &doc_type, &docnr, &ap_documentid, &ksb_soortdoc, &ksb_dagb});
    vandatum = 0;
    totdatum = 0;
    ap_id = -1;
    ksb_bjnr = -1;
    ksb_volgnr = -1;
    OrderBy = 0;
    FromRecord = -1;
    ToRecord = -1;
}

void TDOSpeppolsel::visitFields(FieldVisitor &v)
{
    v.field("SelNr", SelNr);
    v.field("soortdoc", soortdoc);
    v.field("vandatum", vandatum);
    v.field("totdatum", totdatum);
    v.field("doc_type", doc_type);
    v.field("docnr", docnr);
    v.field("ap_id", ap_id);
    v.field("ap_documentid", ap_documentid);
    v.field("ksb_bjnr", ksb_bjnr);
    v.field("ksb_volgnr", ksb_volgnr);
    v.field("ksb_soortdoc", ksb_soortdoc);
    v.field("ksb_dagb", ksb_dagb);
    v.field("OrderBy", OrderBy);
    v.field("FromRecord", FromRecord);
    v.field("ToRecord", ToRecord);
}

void TDOSpeppolPars::Initialiseren()
{
    peppol_ap_id = -1;
    peppol_id.clear();
    process_aan_id = 0;
    process_aan_email_send = false;
    process_ver_id = 0;
    process_ver_email_send = false;
    clearAll({&process_aan_email_to, &process_aan_email_cc, &process_aan_email_bcc,
              &process_ver_email_to, &process_ver_email_cc, &process_ver_email_bcc, &axway_token,
              &axway_secretkey, &axway_participantname});
}

void TDOSpeppolPars::SetData(int pApId, const QString &pPeppolId, const QString &pJson)
{
    Initialiseren();
    peppol_ap_id = pApId;
    peppol_id = pPeppolId;
    const QJsonDocument doc = QJsonDocument::fromJson(pJson.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();

    // Members in this order; the first one missing or of another type ends the reading.
    enum Kind { Int, Bool, Text };
    struct Member {
        const char *name;
        Kind kind;
        void *field;
    };
    const Member members[] = {
        {"PROCESS_AAN_Id", Int, &process_aan_id},
        {"PROCESS_AAN_EMAIL_Send", Bool, &process_aan_email_send},
        {"PROCESS_AAN_EMAIL_TO", Text, &process_aan_email_to},
        {"PROCESS_AAN_EMAIL_CC", Text, &process_aan_email_cc},
        {"PROCESS_AAN_EMAIL_BCC", Text, &process_aan_email_bcc},
        {"PROCESS_VER_Id", Int, &process_ver_id},
        {"PROCESS_VER_EMAIL_Send", Bool, &process_ver_email_send},
        {"PROCESS_VER_EMAIL_TO", Text, &process_ver_email_to},
        {"PROCESS_VER_EMAIL_CC", Text, &process_ver_email_cc},
        {"PROCESS_VER_EMAIL_BCC", Text, &process_ver_email_bcc},
        {"AXWAY_Token", Text, &axway_token},
        {"AXWAY_Secretkey", Text, &axway_secretkey},
        {"AXWAY_ParticipantName", Text, &axway_participantname},
    };
    for (const Member &m : members) {
        const QJsonValue v = o.value(QLatin1String(m.name));
        switch (m.kind) {
        case Int: {
            const double d = v.toDouble();
            if (!v.isDouble() || !(d >= INT_MIN && d <= INT_MAX) || d != std::trunc(d))
                return;
            *static_cast<int *>(m.field) = static_cast<int>(d);
            break;
        }
        case Bool:
            if (!v.isBool())
                return;
            *static_cast<bool *>(m.field) = v.toBool();
            break;
        case Text:
            if (!v.isString())
                return;
            *static_cast<QString *>(m.field) = v.toString();
            break;
        }
    }
}

void TDOSpeppolPars::visitFields(FieldVisitor &v)
{
    v.field("peppol_ap_id", peppol_ap_id);
    v.field("peppol_id", peppol_id);
    v.field("process_aan_id", process_aan_id);
    v.field("process_aan_email_send", process_aan_email_send);
    v.field("process_aan_email_to", process_aan_email_to);
    v.field("process_aan_email_cc", process_aan_email_cc);
    v.field("process_aan_email_bcc", process_aan_email_bcc);
    v.field("process_ver_id", process_ver_id);
    v.field("process_ver_email_send", process_ver_email_send);
    v.field("process_ver_email_to", process_ver_email_to);
    v.field("process_ver_email_cc", process_ver_email_cc);
    v.field("process_ver_email_bcc", process_ver_email_bcc);
    v.field("axway_token", axway_token);
    v.field("axway_secretkey", axway_secretkey);
    v.field("axway_participantname", axway_participantname);
}

void TDOSpeppolmailPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    v.field("Soortdoc", Soortdoc);
    v.field("vandatum", vandatum);
    v.field("totdatum", totdatum);
    v.field("OnlyNotMailed", OnlyNotMailed);
    v.field("Aan", Aan);
    v.field("Onderwerp", Onderwerp);
    v.field("Bericht", Bericht);
    v.field("AantalPerBericht", AantalPerBericht);
}

// ======================================================================================
// TDOSVar

TDOSVar::TDOSVar() : DossierPEPPOLPars(ksb::datasnap::makeRecord<TDOSpeppolPars>()) {}

void TDOSVar::Initialiseren()
{
    SLlanden.clear();
    clearAll({&DossierNaam, &DossierMZetel, &DossierAdres, &DossierPC, &DossierGem, &DossierTel,
              &DossierFax, &DossierEmail, &DossierBTWnrMet, &DossierBTWnrZonder,
              &DossierCountryCode, &DossierContactpersoon, &DefaultMunt, &DefaultMuntSymbool,
              &FormatB, &FormatA});
    DefaultDec = 0;
    DefaultKoersDec = 8;
}

void TDOSVar::Assign(const TDOSVar &pVar)
{
    if (&pVar == this)
        return;
    TQVVar::Assign(pVar);
    FormatB = pVar.FormatB;
    FormatA = pVar.FormatA;
    DossierId = pVar.DossierId;
    DossierNaam = pVar.DossierNaam;
    DossierMZetel = pVar.DossierMZetel;
    DossierAdres = pVar.DossierAdres;
    DossierPC = pVar.DossierPC;
    DossierGem = pVar.DossierGem;
    DossierTel = pVar.DossierTel;
    DossierFax = pVar.DossierFax;
    DossierEmail = pVar.DossierEmail;
    DossierBTWnrMet = pVar.DossierBTWnrMet;
    DossierBTWnrZonder = pVar.DossierBTWnrZonder;
    DossierCountryCode = pVar.DossierCountryCode;
    DossierContactpersoon = pVar.DossierContactpersoon;
    DossierIBAN = pVar.DossierIBAN;
    DossierBIC = pVar.DossierBIC;
    DefaultMunt = pVar.DefaultMunt;
    DefaultMuntSymbool = pVar.DefaultMuntSymbool;
    DefaultDec = pVar.DefaultDec;
    DefaultKoersDec = pVar.DefaultKoersDec;
}

void TDOSVar::SetDossierParameter(int pNr, const QString &pOms)
{
    const QString value = Trim(pOms);
    switch (pNr) {
    case 1: DossierNaam = value; break;
    case 2: DossierAdres = value; break;
    case 3: DossierPC = value; break;
    case 4: DossierGem = value; break;
    case 5: DossierTel = value; break;
    case 6: DossierFax = value; break;
    case 7: DossierEmail = value; break;
    case 8:
        DossierBTWnrMet = value;
        DossierBTWnrZonder = ksb::rtl::Copy(value, 3, 15).remove(QLatin1Char('.'));
        DossierCountryCode = ksb::rtl::Copy(value, 1, 2);
        break;
    case 11: DossierContactpersoon = value; break;
    case 13: DossierIBAN = value; break;
    case 14: DossierBIC = value; break;
    case 18: DefaultMunt = value; break;
    case 19:
        if (!ksb::rtl::TryStrToInt(value, DefaultDec))
            DefaultDec = 2;
        break;
    default: break;
    }
}

void TDOSVar::SetMuntSymbool(bool pReadOk, const QString &pSymbool)
{
    if (!pReadOk) {
        DefaultMuntSymbool = QStringLiteral("€");
        return;
    }
    const QString symbol = Trim(pSymbool);
    DefaultMuntSymbool = symbol.isEmpty() ? DefaultMunt : symbol;
}

void TDOSVar::MakeFormats()
{
    FormatB = QStringLiteral("#,##0");
    if (DefaultDec > 0)
        FormatB += QLatin1Char('.') + QString(DefaultDec, QLatin1Char('0'));
    FormatA = QStringLiteral("#,##0.##");
}

void TDOSVar::SetLanden(const std::map<QString, QStringList> &pLanden)
{
    SLlanden.clear();
    for (const auto &[code, names] : pLanden) {
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << Trim(names.value(i));
        SLlanden[Trim(code)] = ten;
    }
}

TDOSVar::DossierInfo TDOSVar::S_DossierInfo() const
{
    DossierInfo info;
    info.Naam = DossierNaam;
    info.Adres = DossierAdres;
    info.Gem = DossierGem;
    info.PC = DossierPC;
    info.Land = DossierCountryCode;
    int number = 0;
    if (ksb::rtl::TryStrToInt(DossierBTWnrZonder, number) && number != -1)
        info.BTWnr = DossierBTWnrZonder;
    else
        info.BTWnr = ksb::rtl::Copy(DossierBTWnrZonder, 3);
    info.Tel = DossierTel;
    info.Fax = DossierFax;
    info.Email = DossierEmail;
    return info;
}

void TDOSVar::visitFields(FieldVisitor &v)
{
    TQVVar::visitFields(v);
    v.field("SLlanden", SLlanden);
    v.field("SLAans", SLAans);
    v.field("DossierNaam", DossierNaam);
    v.field("DossierMZetel", DossierMZetel);
    v.field("DossierAdres", DossierAdres);
    v.field("DossierPC", DossierPC);
    v.field("DossierGem", DossierGem);
    v.field("DossierTel", DossierTel);
    v.field("DossierFax", DossierFax);
    v.field("DossierEmail", DossierEmail);
    v.field("DossierBTWnrMet", DossierBTWnrMet);
    v.field("DossierBTWnrZonder", DossierBTWnrZonder);
    v.field("DossierCountryCode", DossierCountryCode);
    v.field("DossierContactpersoon", DossierContactpersoon);
    v.field("DossierIBAN", DossierIBAN);
    v.field("DossierBIC", DossierBIC);
    v.field("DossierPEPPOLPars", DossierPEPPOLPars);
    v.field("DefaultMunt", DefaultMunt);
    v.field("DefaultMuntSymbool", DefaultMuntSymbool);
    v.field("DefaultDec", DefaultDec);
    v.field("DefaultKoersDec", DefaultKoersDec);
    v.field("FormatB", FormatB);
    v.field("FormatA", FormatA);
}

// ======================================================================================
// Document texts, images, copy and print-list parameters

void TDocTeksten::Initialiseren()
{
    Titel.clear();
    Soort = 0;
    clearAll({&Tekst, &Tekst2, &Tekst3, &Tekst4, &Tekst5, &Tekst6, &Tekst7, &Tekst8, &Tekst9,
              &Tekst10});
}

void TDocTeksten::visitFields(FieldVisitor &v)
{
    v.field("Titel", Titel);
    v.field("Soort", Soort);
    v.field("Tekst", Tekst);
    v.field("Tekst2", Tekst2);
    v.field("Tekst3", Tekst3);
    v.field("Tekst4", Tekst4);
    v.field("Tekst5", Tekst5);
    v.field("Tekst6", Tekst6);
    v.field("Tekst7", Tekst7);
    v.field("Tekst8", Tekst8);
    v.field("Tekst9", Tekst9);
    v.field("Tekst10", Tekst10);
}

void TDOSBMP::visitFields(FieldVisitor &v)
{
    v.field("Naam", Naam);
    v.field("BType", BType);
    v.field("BWidth", BWidth);
    v.field("BHeight", BHeight);
    v.field("LocalFName", LocalFName);
    v.field("Volgnr", Volgnr);
}

bool TDOSBMPList::TryGetValue(const QString &pNaam, TDOSBMP *&pBMP) const
{
    for (const auto &bmp : Items)
        if (bmp->Naam == pNaam) {
            pBMP = bmp.get();
            return true;
        }
    pBMP = nullptr;
    return false;
}

bool TDOSBMPList::TryGetValue(int pVolgnr, TDOSBMP *&pBMP) const
{
    const int i = IndexOf(pVolgnr);
    pBMP = i >= 0 ? Items[static_cast<std::size_t>(i)].get() : nullptr;
    return i >= 0;
}

int TDOSBMPList::IndexOf(int pVolgnr) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->Volgnr == pVolgnr)
            return static_cast<int>(i);
    return -1;
}

bool TDOSBMPList::TrySetFName(int pVolgnr, const QString &pFName)
{
    const int i = IndexOf(pVolgnr);
    if (i < 0)
        return false;
    Items[static_cast<std::size_t>(i)]->LocalFName = pFName;
    return true;
}

bool TDOSBMPList::TrySetFName(const QString &pNaam, const QString &pFName)
{
    for (const auto &bmp : Items)
        if (bmp->Naam == pNaam && bmp->LocalFName.isEmpty()) {
            bmp->LocalFName = pFName;
            return true;
        }
    return false;
}

void TDOSBMPList::visitFields(FieldVisitor &v)
{
    int count = Count();
    v.field("FItems", Items);
    v.field("FCount", count);
}

void TDOSFCat::visitFields(FieldVisitor &v)
{
    v.field("Volgnr", Volgnr);
    v.field("Oms", Oms);
}

void TDOSImportPars::visitFields(FieldVisitor &v)
{
    v.field("VanDossier", VanDossier);
    v.field("KL", KL);
    v.field("LEV", LEV);
    v.field("BV", BV);
    v.field("MU", MU);
    v.field("ZIP", ZIP);
    v.field("BAL", BAL);
    v.field("Intrastat", Intrastat);
    v.field("Diversen", Diversen);
    v.field("Menus", Menus);
    v.field("DeleteFirst", DeleteFirst);
    v.field("pBALsoort", pBALsoort);
}

TAfdrukDOSlijstPars::TAfdrukDOSlijstPars() : Selectie(ksb::datasnap::makeRecord<TADRSel>()) {}

void TAfdrukDOSlijstPars::Initialiseren()
{
    TRPars::Initialiseren();
    clearAll({&VeldenLijstADR, &VeldenLijstADRcontacts, &VeldenLijstADRksb, &ExtraSelecties});
}

void TAfdrukDOSlijstPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    v.field("Selectie", Selectie);
    v.field("VeldenLijstADR", VeldenLijstADR);
    v.field("VeldenLijstADRcontacts", VeldenLijstADRcontacts);
    v.field("VeldenLijstADRksb", VeldenLijstADRksb);
    v.field("VeldenLijstADRcom", VeldenLijstADRcom);
    v.field("ExtraSelecties", ExtraSelecties);
}
