#pragma once

// The result object of every remote method, the exception meant for the user, the login
// and version records, the per-session variables, report and job parameters, the
// background-job row and the request of the multi-table read.
//
// Records are made with ksb::datasnap::makeRecord<T>() (or the registry): classes whose
// constructor sets defaults run Initialiseren there; a plain C++ construction leaves
// every field empty, 0 or false.

#include "DateTime.h"
#include "Exceptions.h"
#include "Record.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace ksb::memtable {
class TFDMemTable;
}

// The password typed last for an encrypted PDF, offered again during the same run of the
// program. Kept in memory only: never logged or written to a file.
inline QString PdfPassword;

// Rights of a user in one module, lowest first.
enum TUserLevel : int { ulNone = 0, ulViewer = 1, ulUser = 2, ulAdmin = 3, ulSysAdmin = 4 };

// The exception whose message is meant for the user ("FOUT : ...").
class MyException : public ksb::rtl::Exception {
public:
    using ksb::rtl::Exception::Exception;
    QString Message() const { return message(); }
};

// The answer of a remote method.
class TResult : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TResult)
public:
    static constexpr bool kInitialiseOnCreate = true;

    bool IsSuccess = false;
    int xCrErr = 0;
    int xErr = 0;
    int xWarn = 0;
    int xGood = 0;
    int xRowsAffected = 0;
    QString IntMss;
    QString ExtMss;
    QString Par1;
    QString Par2;
    QString Par3;
    QString Par4;
    double DPar1 = 0;
    double DPar2 = 0;
    bool MethodsFinnished = false;

    // IsSuccess true, counters 0, texts empty, DPar1/DPar2 0, MethodsFinnished false.
    virtual void Initialiseren();
    // Copies every TResult field of pResult (fields of descendants stay as they are).
    void Assign(const TResult &pResult);
    // Records a caught exception: the message of exactly MyException goes to ExtMss,
    // that of any other exception (a class derived from MyException included) to IntMss;
    // IsSuccess becomes false and xErr grows by one.
    void HandleException(const std::exception &pE);
    // The wire form as JSON text.
    QString ToJSON();

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Reads a TResult (or a registered descendant) from its wire form; throws
// ksb::datasnap::MarshalError when the text is no JSON or names another class.
std::unique_ptr<TResult> JSONToResult(const QString &pText);

// A version of a program of the suite; travels as a plain record.
class TVersie : public ksb::datasnap::PlainRecord {
public:
    int QVVersie = 0;
    int AppVersie = 0;
    int ServerVersie = 0;
    int InterneVersie = 0;
    int ClientVersie = 0;
    bool IsBeta = false;
    int OsType = 0;

    // All numbers 0, IsBeta false, OsType 1.
    void Initialiseren();
    // "QV.App.Server.Client", with " BETA" behind it for a beta version.
    QString ToString() const;
    // pBase followed by the four numbers, each closed by "/", and "BETA/" for a beta.
    QString ToPath(const QString &pBase) const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// A server of the suite with its version; travels as a plain record.
class TServer : public ksb::datasnap::PlainRecord {
public:
    QString Application;
    QString Hostname;
    int Poort = 0;
    TVersie Versie;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The answer of the login.
class TLoginResult : public TResult {
    KSB_RECORD(BASE500Objects, TLoginResult)
public:
    QString UserFullName;
    QString EmailAdres;
    QString UserRoles;
    QString User_Mail_ServerAddr;
    QString User_Mail_Loginname;
    QString User_Mail_TLSVersion;
    int User_Mail_Port = 0;
    int User_Mail_ServerId = 0;
    int Schaal = 0;
    bool User_Mail_UseUserSettings = false;
    QString Params;
    int DefaultDossier = 0;
    int UploadLimiet = 0;
    int SessionID = 0;
    QString DefaultAPIEndpoint;

    void Initialiseren() override;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The authentication server's answer: which application server serves the customer.
class TAuthResult : public TResult {
    KSB_RECORD(BASE500Objects, TAuthResult)
public:
    bool ClientUpdateAvailable = false;
    TServer ConnectedServer;
    TVersie LaatsteVersie;

    void Initialiseren() override;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// What the client tells the authentication server about itself.
class TClientInfo : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TClientInfo)
public:
    QString Login;
    int KlantID = 0;
    TVersie Versie;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Base of the server's per-session variable records (TDOSVar, TKSBVar).
class TQVVar : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TQVVar)
public:
    int UType = 0;
    QString Lserver;
    QString LFolder;
    QString LocalDataFolder;
    QString ServerLocation;
    QString UserLoginName;
    QString UserFullName;
    QString UserEmailAddress;
    int User_Mail_ServerId = 0;
    int User_Mail_Port = 0;
    QString User_Mail_ServerAddr;
    QString User_Mail_TLSversion;
    QString User_Mail_LoginName;
    QString User_Mail_Password;
    int KlantId = 0;
    int DossierId = 0;

    // Copies every TQVVar field of pVar.
    void Assign(const TQVVar &pVar);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Parameters of a report or background job.
class TRPars : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TRPars)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int RNr = 0;
    int RType = 0;
    int RSoort = 0;
    QString RNaam;
    QString RDossierOms;
    QString RBTWNr;
    QString RBJOms;
    QString RToestand;
    QString RGebruiker;
    QString RModule;
    QString RDatum;
    double RTs = 0;
    QString RFileLocation;
    QString RFilename;
    int MSoort = 0;
    int MPrioriteit = 0;
    QString Munt;
    QString DefaultMunt;
    int DefaultDec = 0;
    double Koers = 0;
    QString FormatB;
    QString FormatA;
    QString Par1S;
    QString Par2S;
    QString Par3S;
    QString Par4S;
    QString Par5S;
    double Par1D = 0;
    double Par2D = 0;
    double Par3D = 0;
    double Par4D = 0;
    double Par5D = 0;
    bool Par1B = false;
    bool Par2B = false;
    bool Par3B = false;
    bool Par4B = false;
    bool Par5B = false;

    // The job defaults: module "KSB", priority 1, currency "EUR", rate 1, RTs now; the
    // printed dossier texts, RFilename, DefaultDec and the formats are left as they are.
    virtual void Initialiseren();
    // Copies the report fields and the fifteen Par fields; RBTWNr, MSoort, MPrioriteit,
    // the currency fields and the formats are not copied.
    virtual void Assign(const TRPars &pPars);
    QString ToJSON();

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// One row of the server's background-job table.
class TAchtergrondItem : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TAchtergrondItem)
public:
    // Status of a job that failed.
    static constexpr int kStatusFailed = 99;

    int AGSMID = 0;
    int DossierID = 0;
    QString Gebruiker;
    int KlantIDGebruiker = 0;
    QString Module;
    int Soort = 0;
    int Method = 0;
    int Prioriteit = 0;
    int Status = 0;
    TDateTime AangemaaktTS = 0;
    TDateTime StartTS = 0;
    TDateTime StopTS = 0;
    std::unique_ptr<TRPars> Pars;
    QString Errorlog;
    std::unique_ptr<TResult> Result;

    // Copies the scalars, time stamps and Errorlog, and replaces Pars and Result by
    // independent copies of the source's (nil when the source has none).
    void Assign(const TAchtergrondItem &pSource);
    // Fills the row from the table's current row. Damaged parameter text leaves Pars nil
    // and is reported in Errorlog; a damaged result text leaves Result nil silently.
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    QString ToJSon();

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Selection of job rows.
class TAGSMSel : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TAGSMSel)
public:
    bool SelFin = false;
    int KlantID = 0;
    int DossierID = 0;
    QString Gebruiker;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// One table of the multi-table read: the returned list's name, the table, its fields
// ("*" for all), condition, order and row range (-1 for no limit).
class TTableDef : public ksb::datasnap::Record {
    KSB_RECORD(BASE500Objects, TTableDef)
public:
    TTableDef() = default;
    TTableDef(const QString &pDSName, const QString &pTName, const QString &pFieldList,
              const QString &pWhereClause, const QString &pOrderBy, int pRecordsFrom,
              int pRecordsTo);

    QString DSName;
    QString TName;
    QString FieldList;
    QString WhereClause;
    QString OrderBy;
    int RecordsFrom = 0;
    int RecordsTo = 0;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

void RegisterBASE500ObjectsClasses();
