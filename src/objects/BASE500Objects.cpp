/*
 * Implements the records that carry answers, login data, versions, report parameters and
 * background jobs, together with their JSON form. A record hands its fields to a visitor under
 * fixed names in visitFields, and the field-wise copying and the JSON conversion work on top of
 * that. A descendant of TResult calls the base version first in both Initialiseren and
 * visitFields, so the common answer fields come along. A job row owns its parameters and its
 * result, and is filled either from another row or from a table row whose two JSON columns are
 * parsed on the way.
 */
#include "BASE500Objects.h"

#include "RecordCopy.h"
#include "RegisterRecordClasses.h"

#include "Marshal.h"
#include "MemTable.h"
#include "Strings.h"

#include <QDateTime>

#include <typeinfo>

using ksb::datasnap::FieldVisitor;

// ---- TResult --------------------------------------------------------------------------

void TResult::Initialiseren()
{
    // Success is the starting assumption: a method that reports nothing counts as succeeded, and
    // HandleException turns the flag to false.
    IsSuccess = true;
    xCrErr = 0;
    xErr = 0;
    xWarn = 0;
    xGood = 0;
    xRowsAffected = 0;
    IntMss.clear();
    ExtMss.clear();
    Par1.clear();
    Par2.clear();
    Par3.clear();
    Par4.clear();
    DPar1 = 0;
    DPar2 = 0;
    MethodsFinnished = false;
}

void TResult::Assign(const TResult &pResult)
{
    // The class is named explicitly because the objects may be descendants: with TLoginResult on
    // both sides, the counters and texts are copied but UserFullName is not.
    ksb::objects::copyFields<TResult>(*this, pResult);
}

// The order of the tests matters. MyException is itself a ksb::rtl::Exception, so testing the base
// first would send the user's text to IntMss. The typeid of a reference gives the class actually
// thrown, which is what makes the static_cast valid.
void TResult::HandleException(const std::exception &pE)
{
    // Only the exact class carries a user text; a derived class is technical.
    if (typeid(pE) == typeid(MyException))
        ExtMss = static_cast<const MyException &>(pE).Message();
    else if (auto *own = dynamic_cast<const ksb::rtl::Exception *>(&pE))
        IntMss = own->message();
    else
        IntMss = QString::fromUtf8(pE.what());
    // Only the text chosen above is overwritten; the other keeps its earlier content. Two
    // technical exceptions in a row therefore leave xErr at 2 with the message of the second in
    // IntMss.
    IsSuccess = false;
    ++xErr;
}

// The quoted names are separate from the member names. Renaming a member leaves them unchanged,
// while changing a quoted name, even its spelling as in MethodsFinnished, changes the field name
// that visitors see.
void TResult::visitFields(FieldVisitor &v)
{
    v.field("IsSuccess", IsSuccess);
    v.field("xCrErr", xCrErr);
    v.field("xErr", xErr);
    v.field("xWarn", xWarn);
    v.field("xGood", xGood);
    v.field("xRowsAffected", xRowsAffected);
    v.field("IntMss", IntMss);
    v.field("ExtMss", ExtMss);
    v.field("Par1", Par1);
    v.field("Par2", Par2);
    v.field("Par3", Par3);
    v.field("Par4", Par4);
    v.field("DPar1", DPar1);
    v.field("DPar2", DPar2);
    v.field("MethodsFinnished", MethodsFinnished);
}

// ---- TVersie, TServer -----------------------------------------------------------------

void TVersie::Initialiseren()
{
    QVVersie = 0;
    AppVersie = 0;
    ServerVersie = 0;
    InterneVersie = 0;
    ClientVersie = 0;
    IsBeta = false;
    // Differs from the 0 of a plain construction, so a TVersie that never went through here can be
    // told apart by OsType.
    OsType = 1;
}

QString TVersie::ToString() const
{
    QString s = QString::number(QVVersie) + QLatin1Char('.') + QString::number(AppVersie)
        + QLatin1Char('.') + QString::number(ServerVersie) + QLatin1Char('.')
        + QString::number(ClientVersie);
    if (IsBeta)
        s += QStringLiteral(" BETA");
    return s;
}

QString TVersie::ToPath(const QString &pBase) const
{
    // Nothing is put between pBase and the first number, so a base meant as a folder must bring
    // its own closing slash: "upd/" with 5, 2, 10 and 3 gives "upd/5/2/10/3/", and a beta adds
    // "BETA/" as one more level.
    QString s = pBase;
    for (int n : {QVVersie, AppVersie, ServerVersie, ClientVersie})
        s += QString::number(n) + QLatin1Char('/');
    if (IsBeta)
        s += QStringLiteral("BETA/");
    return s;
}

void TVersie::visitFields(FieldVisitor &v)
{
    v.field("QVVersie", QVVersie);
    v.field("AppVersie", AppVersie);
    v.field("ServerVersie", ServerVersie);
    v.field("InterneVersie", InterneVersie);
    v.field("ClientVersie", ClientVersie);
    v.field("IsBeta", IsBeta);
    v.field("OsType", OsType);
}

void TServer::visitFields(FieldVisitor &v)
{
    v.field("Application", Application);
    v.field("Hostname", Hostname);
    v.field("Poort", Poort);
    // A nested record: its own visitFields names the version numbers, so they stay grouped under
    // Versie.
    v.field("Versie", Versie);
}

// ---- TLoginResult, TAuthResult, TClientInfo -------------------------------------------

void TLoginResult::Initialiseren()
{
    // Called by its qualified name, since an unqualified call would dispatch back to this override
    // and recurse without end.
    TResult::Initialiseren();
    UserFullName.clear();
    EmailAdres.clear();
    UserRoles.clear();
    User_Mail_ServerAddr.clear();
    User_Mail_Loginname.clear();
    User_Mail_TLSVersion.clear();
    User_Mail_ServerId = 0;
    User_Mail_UseUserSettings = false;
    Schaal = 0;
    SessionID = 0;
    DefaultAPIEndpoint.clear();
}

void TLoginResult::visitFields(FieldVisitor &v)
{
    // Without this call a visitor would see the user data but not the success flag, the counters
    // or the messages.
    TResult::visitFields(v);
    v.field("UserFullName", UserFullName);
    v.field("EmailAdres", EmailAdres);
    v.field("UserRoles", UserRoles);
    v.field("User_Mail_ServerAddr", User_Mail_ServerAddr);
    v.field("User_Mail_Loginname", User_Mail_Loginname);
    v.field("User_Mail_TLSVersion", User_Mail_TLSVersion);
    v.field("User_Mail_Port", User_Mail_Port);
    v.field("User_Mail_ServerId", User_Mail_ServerId);
    v.field("Schaal", Schaal);
    v.field("User_Mail_UseUserSettings", User_Mail_UseUserSettings);
    v.field("Params", Params);
    v.field("DefaultDossier", DefaultDossier);
    v.field("UploadLimiet", UploadLimiet);
    v.field("SessionID", SessionID);
    v.field("DefaultAPIEndpoint", DefaultAPIEndpoint);
}

void TAuthResult::Initialiseren()
{
    TResult::Initialiseren();
    ClientUpdateAvailable = false;
}

void TAuthResult::visitFields(FieldVisitor &v)
{
    TResult::visitFields(v);
    v.field("ClientUpdateAvailable", ClientUpdateAvailable);
    // Nests two levels deep, because the server record holds a version of its own; that one is
    // distinct from LaatsteVersie below.
    v.field("ConnectedServer", ConnectedServer);
    v.field("LaatsteVersie", LaatsteVersie);
}

void TClientInfo::visitFields(FieldVisitor &v)
{
    v.field("Login", Login);
    v.field("KlantID", KlantID);
    v.field("Versie", Versie);
}

// ---- TQVVar ---------------------------------------------------------------------------

void TQVVar::Assign(const TQVVar &pVar)
{
    // Copies at the level of TQVVar, also when both objects are descendants; a descendant has to
    // copy the fields it adds itself.
    ksb::objects::copyFields<TQVVar>(*this, pVar);
}

void TQVVar::visitFields(FieldVisitor &v)
{
    v.field("UType", UType);
    v.field("Lserver", Lserver);
    v.field("LFolder", LFolder);
    v.field("LocalDataFolder", LocalDataFolder);
    v.field("ServerLocation", ServerLocation);
    v.field("UserLoginName", UserLoginName);
    v.field("UserFullName", UserFullName);
    v.field("UserEmailAddress", UserEmailAddress);
    v.field("User_Mail_ServerId", User_Mail_ServerId);
    v.field("User_Mail_Port", User_Mail_Port);
    v.field("User_Mail_ServerAddr", User_Mail_ServerAddr);
    v.field("User_Mail_TLSversion", User_Mail_TLSversion);
    v.field("User_Mail_LoginName", User_Mail_LoginName);
    v.field("User_Mail_Password", User_Mail_Password);
    v.field("KlantId", KlantId);
    v.field("DossierId", DossierId);
}

// ---- TRPars ---------------------------------------------------------------------------

void TRPars::Initialiseren()
{
    RNr = 0;
    RType = 0;
    RSoort = 0;
    RNaam.clear();
    RToestand.clear();
    RGebruiker.clear();
    RModule = QStringLiteral("KSB");
    RDatum.clear();
    // Taken from the clock at each call, so two records initialised one after the other may differ
    // in this field.
    RTs = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    RFileLocation.clear();
    MSoort = 0;
    MPrioriteit = 1;
    Munt = QStringLiteral("EUR");
    DefaultMunt = QStringLiteral("EUR");
    // A rate of 1 fits the two currencies set above, which are equal; code that changes Munt has
    // to set Koers along with it.
    Koers = 1.0;
    // The loops run over pointers to the members, so a further Par field is reset only once it is
    // added to its list.
    for (QString *s : {&Par1S, &Par2S, &Par3S, &Par4S, &Par5S})
        s->clear();
    for (double *d : {&Par1D, &Par2D, &Par3D, &Par4D, &Par5D})
        *d = 0;
    for (bool *b : {&Par1B, &Par2B, &Par3B, &Par4B, &Par5B})
        *b = false;
}

void TRPars::Assign(const TRPars &pPars)
{
    // The fields are listed by hand because this copy is selective, unlike the one in TResult. A
    // target with Munt "USD" and Koers 1.1 keeps both, whatever the source holds. A new field is
    // carried over only when it gets a line here.
    if (&pPars == this)
        return;
    RNr = pPars.RNr;
    RType = pPars.RType;
    RSoort = pPars.RSoort;
    RNaam = pPars.RNaam;
    RDossierOms = pPars.RDossierOms;
    RBJOms = pPars.RBJOms;
    RToestand = pPars.RToestand;
    RGebruiker = pPars.RGebruiker;
    RModule = pPars.RModule;
    RDatum = pPars.RDatum;
    RTs = pPars.RTs;
    RFileLocation = pPars.RFileLocation;
    RFilename = pPars.RFilename;
    Par1S = pPars.Par1S;
    Par2S = pPars.Par2S;
    Par3S = pPars.Par3S;
    Par4S = pPars.Par4S;
    Par5S = pPars.Par5S;
    Par1D = pPars.Par1D;
    Par2D = pPars.Par2D;
    Par3D = pPars.Par3D;
    Par4D = pPars.Par4D;
    Par5D = pPars.Par5D;
    Par1B = pPars.Par1B;
    Par2B = pPars.Par2B;
    Par3B = pPars.Par3B;
    Par4B = pPars.Par4B;
    Par5B = pPars.Par5B;
}

// Names more fields than Assign copies: the currency fields, MSoort, MPrioriteit and the formats
// are visited too, so a copy made through the visitor is fuller than one made by Assign.
void TRPars::visitFields(FieldVisitor &v)
{
    v.field("RNr", RNr);
    v.field("RType", RType);
    v.field("RSoort", RSoort);
    v.field("RNaam", RNaam);
    v.field("RDossierOms", RDossierOms);
    v.field("RBTWNr", RBTWNr);
    v.field("RBJOms", RBJOms);
    v.field("RToestand", RToestand);
    v.field("RGebruiker", RGebruiker);
    v.field("RModule", RModule);
    v.field("RDatum", RDatum);
    v.field("RTs", RTs);
    v.field("RFileLocation", RFileLocation);
    v.field("RFilename", RFilename);
    v.field("MSoort", MSoort);
    v.field("MPrioriteit", MPrioriteit);
    v.field("Munt", Munt);
    v.field("DefaultMunt", DefaultMunt);
    v.field("DefaultDec", DefaultDec);
    v.field("Koers", Koers);
    v.field("FormatB", FormatB);
    v.field("FormatA", FormatA);
    v.field("Par1S", Par1S);
    v.field("Par2S", Par2S);
    v.field("Par3S", Par3S);
    v.field("Par4S", Par4S);
    v.field("Par5S", Par5S);
    v.field("Par1D", Par1D);
    v.field("Par2D", Par2D);
    v.field("Par3D", Par3D);
    v.field("Par4D", Par4D);
    v.field("Par5D", Par5D);
    v.field("Par1B", Par1B);
    v.field("Par2B", Par2B);
    v.field("Par3B", Par3B);
    v.field("Par4B", Par4B);
    v.field("Par5B", Par5B);
}

// ---- TAchtergrondItem -----------------------------------------------------------------

void TAchtergrondItem::Assign(const TAchtergrondItem &pSource)
{
    // Without this test, assigning a row to itself would replace Pars and Result by fresh copies
    // and destroy the old objects, leaving pointers to them dangling.
    if (&pSource == this)
        return;
    AGSMID = pSource.AGSMID;
    DossierID = pSource.DossierID;
    Gebruiker = pSource.Gebruiker;
    KlantIDGebruiker = pSource.KlantIDGebruiker;
    Module = pSource.Module;
    Soort = pSource.Soort;
    Method = pSource.Method;
    Prioriteit = pSource.Prioriteit;
    Status = pSource.Status;
    AangemaaktTS = pSource.AangemaaktTS;
    StartTS = pSource.StartTS;
    StopTS = pSource.StopTS;
    Errorlog = pSource.Errorlog;
    // Deep copies under the source's own classes (a report-parameter descendant stays one).
    Pars = ksb::objects::cloneAs<TRPars>(pSource.Pars.get());
    // The clone is complete before the old Result is destroyed. A raw pointer obtained from Result
    // earlier is invalid from here on.
    Result = ksb::objects::cloneAs<TResult>(pSource.Result.get());
}

void TAchtergrondItem::visitFields(FieldVisitor &v)
{
    v.field("AGSMID", AGSMID);
    v.field("DossierID", DossierID);
    v.field("Gebruiker", Gebruiker);
    v.field("KlantIDGebruiker", KlantIDGebruiker);
    v.field("Module", Module);
    v.field("Soort", Soort);
    v.field("Method", Method);
    v.field("Prioriteit", Prioriteit);
    v.field("Status", Status);
    v.field("AangemaaktTS", AangemaaktTS);
    v.field("StartTS", StartTS);
    v.field("StopTS", StopTS);
    // The visitor receives the owning pointer itself, not the object behind it, so it must cope
    // with null; the same goes for Result.
    v.field("Pars", Pars);
    v.field("Errorlog", Errorlog);
    v.field("Result", Result);
}

// ---- TAGSMSel, TTableDef --------------------------------------------------------------

void TAGSMSel::visitFields(FieldVisitor &v)
{
    v.field("SelFin", SelFin);
    v.field("KlantID", KlantID);
    v.field("DossierID", DossierID);
    v.field("Gebruiker", Gebruiker);
}

// Stores the arguments as given. A default-constructed definition has 0 in both range fields, not
// the -1 that stands for no limit, so its range must be set explicitly.
TTableDef::TTableDef(const QString &pDSName, const QString &pTName, const QString &pFieldList,
                     const QString &pWhereClause, const QString &pOrderBy, int pRecordsFrom,
                     int pRecordsTo)
    : DSName(pDSName), TName(pTName), FieldList(pFieldList), WhereClause(pWhereClause),
      OrderBy(pOrderBy), RecordsFrom(pRecordsFrom), RecordsTo(pRecordsTo)
{
}

void TTableDef::visitFields(FieldVisitor &v)
{
    v.field("DSName", DSName);
    v.field("TName", TName);
    v.field("FieldList", FieldList);
    v.field("WhereClause", WhereClause);
    v.field("OrderBy", OrderBy);
    v.field("RecordsFrom", RecordsFrom);
    v.field("RecordsTo", RecordsTo);
}

// Has to run before JSON naming one of these classes is read, for instance a TLoginResult passed
// to JSONToResult. TVersie and TServer are absent because they are plain records that travel
// inside others.
void RegisterBASE500ObjectsClasses()
{
    using ksb::objects::registerRecordClass;
    registerRecordClass<TResult>();
    registerRecordClass<TLoginResult>();
    registerRecordClass<TAuthResult>();
    registerRecordClass<TClientInfo>();
    registerRecordClass<TQVVar>();
    registerRecordClass<TRPars>();
    registerRecordClass<TAchtergrondItem>();
    registerRecordClass<TAGSMSel>();
    registerRecordClass<TTableDef>();
    // A list of definitions is a class of its own and needs its own registration besides that of
    // its element.
    registerRecordClass<ksb::datasnap::TObjectList<TTableDef>>();
}

// ---- wire form ------------------------------------------------------------------------

QString TResult::ToJSON()
{
    return QString::fromUtf8(ksb::datasnap::toJson(*this));
}

std::unique_ptr<TResult> JSONToResult(const QString &pText)
{
    auto result = ksb::datasnap::fromJson<TResult>(pText.toUtf8());
    // The JSON text null is valid and yields no object. Turning it into an exception means a
    // caller that gets a return value can use it without a null test; the caller owns the object.
    if (!result)
        throw ksb::datasnap::MarshalError("BASE500Objects.TResult expected, found null");
    return result;
}

QString TRPars::ToJSON()
{
    return QString::fromUtf8(ksb::datasnap::toJson(*this));
}

QString TAchtergrondItem::ToJSon()
{
    return QString::fromUtf8(ksb::datasnap::toJson(*this));
}

// Works in three steps: read the columns into locals, parse the two JSON texts, then store.
// Trouble in the first step leaves by exception, while an unreadable JSON text is absorbed in the
// second, so such a job still appears with its id and status.
void TAchtergrondItem::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    // Trims the surrounding blanks of the column text. The two JSON columns below bypass this
    // helper and are parsed as stored.
    auto text = [&pDS](const char *name) {
        return ksb::rtl::Trim(pDS.FieldByName(QLatin1String(name)).AsString());
    };
    auto integer = [&pDS](const char *name) {
        return pDS.FieldByName(QLatin1String(name)).AsInteger();
    };
    auto stamp = [&pDS](const char *name) {
        return pDS.FieldByName(QLatin1String(name)).AsDateTime();
    };
    // Every column is read before anything is stored, so a missing one leaves the row
    // as it was.
    const int agsmid = integer("AGSMID");
    const int dossierId = integer("DossierID");
    const QString gebruiker = text("Gebruiker");
    const int klantId = integer("KlantIDGebruiker");
    const QString module = text("Module");
    const int soort = integer("Soort");
    const int method = integer("Method");
    const int prioriteit = integer("Prioriteit");
    const int status = integer("Status");
    const TDateTime aangemaakt = stamp("AangemaaktTS");
    const TDateTime start = stamp("StartTS");
    const TDateTime stop = stamp("StopTS");
    // Not const like its neighbours, because a parse failure of the parameters is added to it
    // below.
    QString errorlog = text("Errorlog");
    const QString params = pDS.FieldByName(QStringLiteral("Params")).AsString();
    const QString resultaat = pDS.FieldByName(QStringLiteral("Resultaat")).AsString();

    std::unique_ptr<TRPars> pars;
    // A blank column, empty or only spaces, simply means no parameters: Pars becomes null and
    // Errorlog gets no message.
    if (!params.trimmed().isEmpty()) {
        try {
            pars = ksb::datasnap::fromJson<TRPars>(params.toUtf8());
        } catch (const std::exception &e) {
            pars.reset();
            // Appended, so the log text the job already had stays in front. Only this object's
            // Errorlog changes; the table is const here.
            errorlog += QStringLiteral("Fout Par bestand: ") + QString::fromUtf8(e.what());
        }
    }
    std::unique_ptr<TResult> result;
    if (!resultaat.trimmed().isEmpty()) {
        try {
            result = ksb::datasnap::fromJson<TResult>(resultaat.toUtf8());
        } catch (const std::exception &) {
            result.reset(); // a damaged result text is dropped
        }
    }

    // From here on there are only plain assignments and moves, with no parsing or column access
    // left, so the row is not left half old and half new.
    AGSMID = agsmid;
    DossierID = dossierId;
    Gebruiker = gebruiker;
    KlantIDGebruiker = klantId;
    Module = module;
    Soort = soort;
    Method = method;
    Prioriteit = prioriteit;
    Status = status;
    AangemaaktTS = aangemaakt;
    StartTS = start;
    StopTS = stop;
    Errorlog = errorlog;
    // Ownership moves into the row and the previous Pars is destroyed. A null pars is stored as
    // well, which keeps the parameters of an earlier row from lingering when the object is reused.
    Pars = std::move(pars);
    Result = std::move(result);
}
