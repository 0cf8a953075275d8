#pragma once

// The state of the running client: program and folders, the logged-in user, the opened
// dossier and its bookkeeping parameters, the opened fiscal year, the grid style and a
// few shared working values. Written by the program start, the login, dossier and
// fiscal-year opening and a few settings windows; read everywhere (from the UI thread).
//
// Three resets bring a group back to its empty state before it is filled again:
// ResetLoginVars before a login, ResetDossierVars and then ResetBoekjaarVars before a
// dossier is chosen. Code reads the values as ClientVar::BJnr, or unqualified after
// `using namespace ClientVar;` in a source file.

#include "BASE500Objects.h"
#include "DateTime.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace ClientVar {

// ---- program, folders and connection ----
inline QString ProgramFolder;  // ends with "/"
inline QString DataFolder;     // the local data root
inline QString DownloadFolder; // sub-folders of the data root, each ending with "/"
inline QString TempFolder;
inline QString ParFolder;
inline bool RDWebStart = false;
inline QString ServerClassName; // "TKSBServerMethods" once the main window logs in
inline QString ApplicationName; // "KSB"
inline QString ModuleCode = QStringLiteral("KSB");
inline int ConnectionCounterLimit = 0; // -1: never test by count
inline int ConnectionCheckSeconds = 0; // -1: never test by time
inline QString LastConnectionError;
// The version of this program, read from the version resource at start.
inline TVersie ProgrammaVersie;
// The limits of the proxy gate under the names the session code uses.
inline int &ConnMaxCount = ConnectionCounterLimit;
inline int &ConnMaxSeconds = ConnectionCheckSeconds;

// ---- user and session ----
inline int KlantID = 0;
inline int SessionID = 0;
inline QString LoginPar1;
inline QString UserLoginName;
inline QString UserPassHash; // kept in memory only, for reconnects
inline QString UserProfileKey;
inline QString UserFullName;
inline QString UserEmailAddress;
inline int User_Mail_ServerId = 0;
inline int User_Mail_Port = 0;
inline QString User_Mail_ServerAddr;
inline QString User_Mail_LoginName;
inline QString User_Mail_TLSversion;
inline bool User_Mail_UseUserSettings = false;
inline int UserSchaal = 100;
inline int UserTaal = 0; // 0 Dutch, 1 French, 2 English
inline bool UserRekenen = false;
inline QString UserRoles; // one role per line
inline int DefaultDossier = 0;
inline QString DefaultAPIEndpoint;
inline TUserLevel SysLevel = ulNone;
inline TUserLevel KSBLevel = ulNone;
inline TUserLevel COMLevel = ulNone;
inline TUserLevel LoginKSBLevel = ulNone;
inline TUserLevel LoginCOMLevel = ulNone;
inline int ResourceTaal = 1;
inline int DossierCount = 0;
inline int UserParID = 0;

// ---- dossier ----
inline int DossierID = 0;
inline QString DossierPWReq = QStringLiteral("N");
inline QString DossierNaam;
inline QString DossierAdres;
inline QString DossierPC;
inline QString DossierGem;
inline QString DossierTel;
inline QString DossierFax;
inline QString DossierEmail;
inline QString DossierBTWnrMet;
inline QString DossierBTWnrZonder;
inline QString DossierCountryCode;
inline QString DossierContactpersoon;
inline QString DossierMailServer;
inline QString DossierIBAN;
inline QString DossierBIC;
inline QString AdrStandaardSelectie;
inline QString AdrStandaardGroep;
inline QString AdrHoofdletters;
inline QString AdrToonUitgSel;
inline QString AdrToonCOMLocked;
inline QString AdrToonKSBLocked;
inline QString AdrToonDOSLocked;
inline QString AdrToonSaldo;
inline int AdrSelectieVeld = 0;
inline int AdrSortering = 0;
inline int AdrAantal = 0;
inline bool AdrAansInGrid = false;
inline bool AdrBevestigAlles = true;
inline bool AdrGemeenteInGrid = false;
inline QString DossierPar60;
inline QString DossierPar61;
inline QString DossierPar62;
inline QString DossierPar63;
inline int FileStorageMode = 0; // 0 on the server, 1 FTP, 2 local share
inline QString FTPServer;        // host and remote folder of the FTP storage
inline QString FTPFolder;
inline QString LokaalServer;     // server and folder of the shared-folder storage
inline QString LokaalFolder;
inline QString FTPLogin;
inline QString FTPPassword; // never written to a log or a settings file in the clear
inline QString DefaultMunt;
inline QString DefaultMuntSymbool;
inline int DefaultDec = 2;
inline QString FormatB;
inline QString FormatA;
inline int DefaultKoersDec = 8;
inline QString FormatKoers;

// ---- bookkeeping parameters of the dossier ----
inline QString CodaOms;
inline QString CodaPar1;
inline QString CodaVerwerking; // "J", "C" or "B"
inline int AantalRecords = 25;
inline int BTWDossierSoort = 0; // 0 ordinary VAT dossier, 1 mixed taxable person
inline double MaxBTWVerschilDoc = 0;
inline double MaxBTWVerschilAangifte = 0;
inline QString MandatarisNaam;
inline QString MapBTWAangifte;
inline QString MapICListing;
inline QString MapBTWListing;
inline QString MapFiches;
inline QString MapOSS;
inline bool BTWAfrekeningOpmaken = false;
inline int ParRij4Getal2 = 0;
inline std::array<bool, 5> ParRij1Vlaggen{};
inline int Vvd1 = 30;
inline int Vvd2 = 60;
inline int Vvd3 = 90;
inline int AantalVoorlopigAankoop = 0;
inline int AantalVoorlopigVerkoop = 0;
inline int AantalVoorlopigFinancieel = 0;
inline int AantalVoorlopigDivers = 0;

// ---- fiscal year ----
inline int BJnr = -1;
inline QString BJKode;
inline QString BJOms;
inline TDateTime BJVanDatum = 0;
inline TDateTime BJTotDatum = 0;
inline bool BJAfgesloten = false;
inline bool BJKanErGeboektWorden = false;
inline TDateTime WerkDatum = 0;
inline TDateTime StartWerkDatum = 0;
inline TDateTime LaatsteBoekDatum = 0; // booking date proposed for the next new document
inline TDateTime AktPerVanDatum = 0;
inline TDateTime AktPerTotDatum = 0;
inline int SoortAktPer = 0;
inline TDateTime ActPerRefDatum = 0;
inline std::array<QString, 5> CentRekKlanten;
inline std::array<QString, 5> CentRekLeveranciers;
inline std::array<QString, 8> CentRekFinDiv;
inline std::array<QString, 8> CentRekFinDivOms;
inline std::vector<double> BtwTarieven; // by rate number
inline int AFSAantalNieuweAankopen = 0;
inline int AFSAantalNieuweVerkopen = 0;
inline QString A_BrsAankoop;
inline QString A_BrsVerkoop;
inline int AFSHuidigID = -1;

// ---- grid style (32-bit ARGB colours) ----
inline int StyleIndex = -1;
inline QString StyleDescription;
inline quint32 GridFillColor = 0;
inline quint32 GridFontColor = 0;
inline quint32 GridBandFillColor = 0;
inline quint32 GridBandFontColor = 0;
inline quint32 GridSelectedFillColor = 0;
inline quint32 GridSelectedFontColor = 0;
inline quint32 GridFixedFillColor = 0;
inline quint32 GridFixedFontColor = 0;
inline int GridRowHeight = 26;

// ---- shared working values, emptied by the dossier reset ----
inline int TmpNr = 0;
inline QString TmpTekst;
inline QString TmpTekst2;
inline bool TmpBool = false;
inline double TmpFloat = 0;
inline std::unique_ptr<QFile> TmpTextFile; // a text file a screen writes within one operation
inline QStringList SLTemp;
inline quint16 DecJaar = 0;
inline quint16 DecMaand = 0;
inline quint16 DecDag = 0;
inline int ImportTeller = 0;
inline int ImportTeller2 = 0;
inline int ImportTeller3 = 0;
inline int ImportTeller4 = 0;
inline int AantalFouten = 0;
inline int AantalWaarschuwingen = 0;
inline int CRMUren = 0;
inline int CRMMinuten = 0;
inline QString CRMUurEenheid;
inline QString CRMMinuutEenheid;

// Session id, user names, roles and language cleared, the three levels ulNone,
// ResourceTaal 1; KlantID and every other group keep their values.
void ResetLoginVars();

// Every dossier variable back to its empty state, the dossier's contact person, mail
// server, IBAN and BIC included, so nothing of one dossier survives a switch to another;
// address-list settings, number formats, linked-file storage and FTP credentials, the
// shared working values and the import counters are reset too.
void ResetDossierVars();

// The fiscal-year group cleared, the work date now, exchange rates with 8 decimals and
// BJnr -1.
void ResetBoekjaarVars();

// The amount format for a number of decimals: "#,##0", and for more than 0 decimals a
// "." and that many zeros ("#,##0.00" for 2).
QString MakeFormatB(int decimals);

} // namespace ClientVar
