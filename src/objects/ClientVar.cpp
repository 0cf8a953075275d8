/*
 * Puts the shared client variables back to their start values at three separate levels, and builds
 * number formats. No reset calls another, so the caller runs each level it needs. The dossier and
 * Boekjaar resets both write DefaultKoersDec and FormatKoers, so the order counts: the Boekjaar
 * reset must come last for its eight decimals to remain.
 */
#include "ClientVar.h"

#include <QDateTime>

namespace ClientVar {

void ResetLoginVars()
{
    SessionID = 0;
    UserLoginName.clear();
    UserFullName.clear();
    UserEmailAddress.clear();
    UserRoles.clear();
    UserTaal = 0;
    // The lowest value of TUserLevel, so the rights of the previous user do not carry over to the
    // next login.
    KSBLevel = ulNone;
    COMLevel = ulNone;
    SysLevel = ulNone;
    ResourceTaal = 1;
}

void ResetDossierVars()
{
    DossierID = 0;
    for (QString *s : {&DossierNaam, &DossierAdres, &DossierPC, &DossierGem, &DossierTel,
                       &DossierFax, &DossierEmail, &DossierBTWnrMet, &DossierBTWnrZonder,
                       &DossierCountryCode})
        s->clear();
    DossierPWReq = QStringLiteral("N");
    // Contact person, mail server and bank data belong to the dossier as well: clearing
    // them keeps one dossier's bank account from showing up under the next.
    for (QString *s : {&DossierContactpersoon, &DossierMailServer, &DossierIBAN, &DossierBIC})
        s->clear();

    for (QString *s : {&AdrStandaardSelectie, &AdrStandaardGroep, &AdrHoofdletters,
                       &AdrToonUitgSel, &AdrToonCOMLocked, &AdrToonKSBLocked, &AdrToonDOSLocked,
                       &AdrToonSaldo})
        s->clear();
    AdrSelectieVeld = 0;
    AdrSortering = 0;
    AdrAantal = 0;
    AdrAansInGrid = false;
    AdrGemeenteInGrid = false;
    AdrBevestigAlles = true;

    FormatB.clear();
    FormatA.clear();
    FormatKoers.clear();
    DefaultMunt.clear();
    DefaultMuntSymbool.clear();
    DefaultDec = 2;
    DefaultKoersDec = 2;

    FileStorageMode = 0;
    for (QString *s : {&DossierPar60, &DossierPar61, &DossierPar62, &DossierPar63, &FTPServer,
                       &FTPFolder, &LokaalServer, &LokaalFolder, &FTPLogin, &FTPPassword})
        s->clear();

    TmpTekst.clear();
    TmpTekst2.clear();
    // Starts at -1 rather than 0, unlike the counters around it.
    AFSHuidigID = -1;
    ActPerRefDatum = 0;
    SLTemp.clear();
    TmpBool = false;
    TmpFloat = 0;
    TmpNr = 0;
    TmpTextFile.reset();
    DecDag = 0;
    DecMaand = 0;
    DecJaar = 0;
    LastConnectionError.clear();
    ImportTeller = 0;
    ImportTeller2 = 0;
    ImportTeller3 = 0;
    ImportTeller4 = 0;
}

void ResetBoekjaarVars()
{
    BJKode.clear();
    BJOms.clear();
    BJVanDatum = 0;
    BJTotDatum = 0;
    BJAfgesloten = false;
    BJKanErGeboektWorden = false;

    AktPerVanDatum = 0;
    AktPerTotDatum = 0;
    SoortAktPer = 0;
    Vvd1 = 0;
    Vvd2 = 0;
    Vvd3 = 0;

    AFSAantalNieuweAankopen = 0;
    AFSAantalNieuweVerkopen = 0;
    A_BrsAankoop.clear();
    A_BrsVerkoop.clear();

    MaxBTWVerschilDoc = 0;
    MaxBTWVerschilAangifte = 0;
    MandatarisNaam.clear();

    WerkDatum = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    // Copied rather than read from the clock again, so both start out exactly equal.
    StartWerkDatum = WerkDatum;

    DefaultKoersDec = 8;
    // The eight zeros must match DefaultKoersDec; MakeFormatB(8) gives the same text.
    FormatKoers = QStringLiteral("#,##0.00000000");

    BJnr = -1;
}

// Two decimals give "#,##0.00"; zero or a negative number gives "#,##0" without a point.
QString MakeFormatB(int decimals)
{
    QString f = QStringLiteral("#,##0");
    if (decimals > 0)
        f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return f;
}

} // namespace ClientVar
