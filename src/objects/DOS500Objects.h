#pragma once

// Records of the dossier module: relations with their contacts, addresses, groups,
// payment terms, Intrastat, commercial and bookkeeping parameters; the relation
// selection with its query rules; user parameters and the user list; the dossier
// variables; CRM projects, activities, types and tickets; PEPPOL documents and settings;
// document texts, dossier images, copy and address-list parameters.
//
// Defaults: classes marked kInitialiseOnCreate get their Initialiseren defaults from
// makeRecord<T>(); the others (TADR, TADRContact, TLA, TSA, TBV, TADRIS, the TADRKSB
// family, the TCRM family, TDOSVar) start with every field empty, 0 or false and a caller
// that wants the defaults calls Initialiseren itself.
//
// ReadFromDS reads the current row of a table; columns are found without regard to case.
// It reads all or nothing: when a column is missing it throws the table's error and
// leaves the record exactly as it was, so a record never mixes two rows.

#include "BASE500Objects.h"
#include "DateTime.h"
#include "Record.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ksb::memtable {
class TFDMemTable;
}

using TStringArray = QStringList;

// ======================================================================================
// Relations

class TADR : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TADR)
public:
    QString KL;
    QString KLNR;
    QString Naam1;
    QString Naam2;
    QString Naam3;
    QString Voornaam;
    QString Adres;
    QString PC;
    QString GEM;
    QString ISOLand;
    QString Groep;
    QString Alfa;
    QString Zoek;
    QString Munt;
    QString DOSLocked;
    QString KSBLocked;
    QString COMLocked;
    QString BTWp;
    QString BtwNr;
    QString PeppolID;
    QString BijkZone1;
    QString BijkZone2;
    QString BijkZone3;
    QString BijkZone4;
    QString BijkZone5;
    QString Opm;
    int Aans1 = 0;
    int Aans2 = 0;
    int Aans3 = 0;
    int Taal = 0;
    int Betvw = 0;
    int Soort = 0;
    TDateTime CreateDate = 0;
    TDateTime ModifyDate = 0;
    TDateTime GebDatum = 0;
    TDateTime LastActionDate = 0;
    QString NatNr;

    void Initialiseren();
    void Assign(const TADR &pADR);
    // The four dates are taken only when the row holds a date other than 0.
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    // Relations carry no tags.
    void ReadTagsFromDS(const ksb::memtable::TFDMemTable &) {}
    // "Voornaam Naam1, GEM": the one-line caption of a relation.
    QString NaamGem() const;
    QString ToString() const;
    // The address block, lines separated by a carriage return.
    QString ToString2() const;
    // For 0: Naam1, then ", " and GEM when GEM is not blank; empty for any other value.
    QString GetKLGeg(int pSoort) const;
    // Street line and postcode with municipality, joined by CR LF.
    QString AdresToString() const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Looks a relation up from kind, number, name and VAT number; hands back a TADR.
using TZoekKLEvent = std::function<void(const QString &pKL, const QString &pKLNR,
                                        const QString &pNaam, const QString &pBTWNR,
                                        std::unique_ptr<TADR> &pAdr)>;

class TADRContact : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TADRContact)
public:
    QString KL;
    QString KLnr;
    int ContactId = 0;
    QString Naam;
    QString TelNr;
    QString FaxNr;
    QString GsmNr;
    QString EmailAdres;
    QString Mailing;
    QString Mailingtype;
    QString Epw;
    QString ECanOrder;
    QString Commentaar;
    TStringArray Tags;
    bool TagsIngelezen = false;

    // Leaves Tags and TagsIngelezen alone.
    void Initialiseren();
    // Copies every field, the tags as a copy, not TagsIngelezen.
    void Assign(const TADRContact &pContact);
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    // Collects column "tag" of every row from the first on, in order.
    void ReadTagsFromDS(ksb::memtable::TFDMemTable &pDS);
    QString ToString() const;
    QString ToString2() const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// An additional address of a relation.
class TLA : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TLA)
public:
    QString KL;
    QString KLNR;
    int Soort = 0;
    int Volgnr = 0;
    QString Naam1;
    QString Naam2;
    QString Naam3;
    QString Adres;
    QString PC;
    QString GEM;
    QString ISOLand;
    QString Telnr;
    QString Faxnr;
    QString Emailadres;
    int Regio = 0;
    QString isDefault;
    QString LocationId;

    void Initialiseren();
    void Assign(const TLA &pLA);
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    QString NaamGem() const;
    // Copies the name and address lines of a relation; the other fields stay.
    void ReadFromADR(const TADR &pADR);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// An address group (the kind that KL of a relation names).
class TSA : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TSA)
public:
    QString AFK;
    QString OMS;
    int SColor = 0;
    QString Bijkoms1;
    QString Bijkoms2;
    QString Bijkoms3;
    QString Bijkoms4;
    QString Bijkoms5;
    QString Aans;
    QString profnr;

    void Initialiseren();
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    QString ToString() const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// A payment term.
class TBV : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TBV)
public:
    int NR = 0;
    QString OMS;
    QString OMS2;
    QString OMS3;
    QString OMS4;
    QString OMS5;
    QString OMS6;
    QString OMS7;
    QString OMS8;
    QString OMS9;
    QString OMS10;
    QString MF;
    int Dagen = 0;

    void Initialiseren();
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    QString ToString() const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The Intrastat defaults of a relation.
class TADRIS : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TADRIS)
public:
    QString KL;
    QString KLnr;
    QString IsBh;
    QString IsGc;
    QString IsVervoer;
    QString IsInco;
    QString IsRegio;

    void Initialiseren();
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The commercial parameters of a relation (as such for suppliers).
class TADRCOM : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TADRCOM)
public:
    static constexpr bool kInitialiseOnCreate = true;

    QString KLnr;
    int FSendMethod = 0;
    int FContactId = 0;
    QString KlnrToInvoice;
    QString ExternKlnr;
    QString Verteg;
    QString Levering;
    QString SoortF;
    QString SoortC;
    QString KlPrijs;
    int Regio = 0;
    int ArtOms = 0;
    double FinKt = 0;

    virtual void Initialiseren();
    virtual void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;

protected:
    void readOwnFields(const ksb::memtable::TFDMemTable &pDS);
};

// The commercial parameters of a customer.
class TADRCOMKL : public TADRCOM {
    KSB_RECORD(DOS500Objects, TADRCOMKL)
public:
    int FGroupFMethod = 0;
    int FGroupMethod = 0;
    double Kt = 0;
    QString KtGroep;
    int ArtPtn = 0;
    int WebPtn = 0;
    QString HoevKt;
    QString DocIncl;
    double WebKt = 0;
    QString KK;
    QString ArtKosten;
    QString ArtKostenGroep;

    void Initialiseren() override;
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS) override;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The bookkeeping parameters shared by customers and suppliers.
class TADRKSB : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TADRKSB)
public:
    QString KL;
    QString KLnr;
    int Btwt = 0;
    QString BvrstF;
    QString BvrstC;
    int BwF = 0;
    int BwC = 0;
    QString RefF;
    QString RefC;
    QString CommF;
    QString CommC;
    QString Brs1;
    QString ExternKlnr;
    int Cent = 0;
    QString Iban;
    QString Bic;
    double Limiet = 0;

    virtual void Initialiseren();
    virtual void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;

protected:
    void readOwnFields(const ksb::memtable::TFDMemTable &pDS);
};

// A customer's bookkeeping parameters.
class TADRKsbK : public TADRKSB {
    KSB_RECORD(DOS500Objects, TADRKsbK)
public:
    // Ways reminders go out (RapMethod): paper 1, e-mail 2, both 3, neither 0.
    static constexpr int kRapPapier = 1;
    static constexpr int kRapEmail = 2;

    QString Rappels;
    int RapMethod = 0;
    int RapContactId = 0;
    QString KVerz;
    int KRating = 0;

    void Initialiseren() override;
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS) override;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// A supplier's bookkeeping parameters.
class TADRKsbL : public TADRKSB {
    KSB_RECORD(DOS500Objects, TADRKsbL)
public:
    QString Beto;
    QString BetDerde;
    QString IbanDerde;
    QString BicDerde;
    double BetKt = 0;
    int BetDagen = 0;

    void Initialiseren() override;
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS) override;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// One relation with its parts. Its TResult part starts zeroed (not initialised).
class TADRFull : public TResult {
    KSB_RECORD(DOS500Objects, TADRFull)
public:
    static constexpr bool kInitialiseOnCreate = false;

    TADRFull();
    // Empty relation, contact and bookkeeping parameters; for kind "K" a TADRCOMKL, for
    // any other kind a TADRCOM, both with their defaults.
    explicit TADRFull(const QString &pKL);

    std::unique_ptr<TADR> ADR;
    std::unique_ptr<TADRContact> ADRContact;
    std::unique_ptr<TADRKSB> ADRKsb;
    std::unique_ptr<TADRCOM> ADRCom;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The answer of the server's VAT-number check.
class TControleVatResult : public TResult {
    KSB_RECORD(DOS500Objects, TControleVatResult)
public:
    QString Naam;
    QString Adres;
    QString PC;
    QString GEM;
    QString ISOLand;
    QString BTWp;
    QString BtwNr;
    QString Commentaar;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// ======================================================================================
// Relation selection

// Hands back the condition of an extended selection by its number.
using TZoekUitgSel = std::function<void(int pUitgSelNr, QString &pUitgSel)>;

class TADRSel : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TADRSel)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int Selop = 0;
    int Soort = 0;
    int Sorted = 0;
    QString Sel;
    QString Kl;
    QString KLNR;
    bool Cp = false;
    bool DOSLocked = false;
    bool KSBLocked = false;
    bool COMLocked = false;
    int FromRecord = 0;
    int ToRecord = 0;
    bool Saldo = false;
    bool EnkelSaldo = false;
    TStringArray Tag;
    int UitgSelectie = 0;
    TZoekUitgSel OnZoekUitgSel; // set only by the side that runs the query; never sent

    // Defaults: customers, search naam1 with "%", blocked relations included, no paging.
    // Tag and the event are left alone.
    void Initialiseren();
    // Copies every field, the tags as a copy, but not the event.
    void Assign(const TADRSel &pSel);
    void AddTag(const QString &pTag);

    // The parts of the relation query, lines joined by CR LF. Every value typed by a
    // user reaches the query as the bound parameter "sel" or as a quoted literal.
    QString GetTabellen() const;
    QString GetSelectie() const;
    QString GetSortAndOffset() const;
    // The value of the query's one parameter "sel" (cut for the number and country codes).
    QString SelParameter() const;
    void AddToParams(QVariantHash &pParams) const;

    // The captions of the search fields and sort orders, by code.
    static QStringList SearchCaptions();
    static QStringList SortCaptions();

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// ======================================================================================
// User parameters and the user list

class TUserParKey : public ksb::datasnap::PlainRecord {
public:
    TUserParKey() = default;
    TUserParKey(const QString &pApp, int pID, int pNr) : App(pApp), ID(pID), Nr(pNr) {}
    TUserParKey(const TUserParKey &) = default;
    TUserParKey &operator=(const TUserParKey &) = default;

    QString App;
    int ID = 0;
    int Nr = 0;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Keys are equal when App matches character for character and ID and Nr are equal.
class TTUserParKeyEqualityComparer {
public:
    virtual ~TTUserParKeyEqualityComparer() = default;
    virtual bool Equals(const TUserParKey &pLeft, const TUserParKey &pRight) const;
    // lookup3's hashlittle over App's UTF-16 code units, then ID, then Nr, chained.
    virtual int GetHashCode(const TUserParKey &pValue) const;
};

// Key equality and hash as the comparer defines them, for QHash<TUserParKey, ...>.
bool operator==(const TUserParKey &pLeft, const TUserParKey &pRight);
size_t qHash(const TUserParKey &pKey, size_t pSeed = 0);

// Bob Jenkins' lookup3 hashlittle over a byte range with an initial value.
quint32 HashLittle(const void *data, std::size_t length, quint32 initval);

class TUserPar : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TUserPar)
public:
    static constexpr bool kInitialiseOnCreate = true;

    TUserPar() = default;
    explicit TUserPar(const TUserParKey &pKey);
    // Initialised, then filled from the table's current row.
    explicit TUserPar(const ksb::memtable::TFDMemTable &pDS);

    TUserParKey Key;
    QString Oms;
    QString par1;
    QString par2;
    double getal1 = 0;
    double getal2 = 0;
    double datum1 = 0;
    double datum2 = 0;

    void Initialiseren();
    // Fills every field from the current row ("Par1" and "Par2" untrimmed).
    void Assign(const ksb::memtable::TFDMemTable &pDS);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Logins with their full names, for the CRM user pickers.
class TUserlist {
public:
    // Raises "<login> bestaat al in de lijst." for a login present in any case.
    void Add(const QString &pLogin, const QString &pName);
    void Add(const QPair<QString, QString> &pLoginName);
    // Insert and Delete throw std::out_of_range for an index outside the list.
    void Insert(int pIndex, const QString &pLogin, const QString &pName);
    void Delete(int pIndex);
    // Empties the list, the "(Allemaal)" entry included, and sets Allemaal false.
    void Clear();
    void Assign(const TUserlist &pList);

    int Count() const { return static_cast<int>(m_logins.size()); }
    // The full name of a login; the login itself when absent or without a name.
    QString GetName(const QString &pLogin) const;
    // The name at an index; empty outside the list.
    QString GetName(int pIndex) const;
    bool TryGetValue(const QString &pLogin, QString &pName) const;
    int GetIndexLogin(const QString &pLogin) const;
    // Throws std::out_of_range outside the list.
    QString GetLogin(int pIndex) const;
    // A copy of the names in order, owned by the list and overwritten by the next call.
    const QStringList &GetNames();

    bool Allemaal() const { return m_allemaal; }
    // True inserts the "(Allemaal)" entry with an empty login at index 0; false removes it.
    void SetAllemaal(bool pValue);

private:
    QStringList m_logins;
    QStringList m_names;
    QStringList m_namesOut;
    bool m_allemaal = false;
};

// ======================================================================================
// PEPPOL

class TDOSpeppol : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSpeppol)
public:
    static constexpr bool kInitialiseOnCreate = true;

    QString soortdoc;
    int Period = 0;
    int Volgnr = 0;
    double ts = 0;
    QString doc_type;
    QString doc_content;
    int ap_id = 0;
    QString ap_documentid;
    bool processed = false;
    bool invoiced = false;
    double invoiced_ts = 0;
    int ksb_bjnr = 0;
    int ksb_volgnr = 0;
    QString ksb_soortdoc;
    QString ksb_dagb;
    int xerr = 0;
    int xwarn = 0;
    QString params;
    QString process_messages;

    void Initialiseren();
    // Texts as they are; "doc_content" only when pWithContent.
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS, bool pWithContent);
    // The processing parameters of an upload: bjnr, soortdoc and dagb over five lines.
    static QString MakeUploadParams(int pBjnr, const QString &pSoortdoc, const QString &pDagb);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TDOSpeppolsel : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSpeppolsel)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int SelNr = 0;
    QString soortdoc;
    double vandatum = 0;
    double totdatum = 0;
    QString doc_type;
    QString docnr;
    int ap_id = 0;
    QString ap_documentid;
    int ksb_bjnr = 0;
    int ksb_volgnr = 0;
    QString ksb_soortdoc;
    QString ksb_dagb;
    int OrderBy = 0;
    int FromRecord = 0;
    int ToRecord = 0;

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TDOSpeppolPars : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSpeppolPars)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int peppol_ap_id = 0;
    QString peppol_id;
    int process_aan_id = 0;
    bool process_aan_email_send = false;
    QString process_aan_email_to;
    QString process_aan_email_cc;
    QString process_aan_email_bcc;
    int process_ver_id = 0;
    bool process_ver_email_send = false;
    QString process_ver_email_to;
    QString process_ver_email_cc;
    QString process_ver_email_bcc;
    QString axway_token;
    QString axway_secretkey;
    QString axway_participantname;

    void Initialiseren();
    // Defaults, then the access point and identifier, then the members of the JSON object
    // in their order until the first missing or mistyped one. Never throws.
    void SetData(int pApId, const QString &pPeppolId, const QString &pJson);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Parameters of the job that mails PEPPOL documents. Construction sets only its own
// fields; the report fields keep the empty values of a new object.
class TDOSpeppolmailPars : public TRPars {
    KSB_RECORD(DOS500Objects, TDOSpeppolmailPars)
public:
    static constexpr bool kInitialiseOnCreate = false;

    QString Soortdoc;
    double vandatum = 0;
    double totdatum = 0;
    bool OnlyNotMailed = true;
    QString Aan;
    QString Onderwerp;
    QString Bericht;
    int AantalPerBericht = 10;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// ======================================================================================
// Dossier variables

class TDOSVar : public TQVVar {
    KSB_RECORD(DOS500Objects, TDOSVar)
public:
    TDOSVar();

    std::map<QString, QStringList> SLlanden; // country names in languages 1..10 by ISO code
    std::map<int, QString> SLAans;           // salutation text by number
    QString DossierNaam;
    QString DossierMZetel;
    QString DossierAdres;
    QString DossierPC;
    QString DossierGem;
    QString DossierTel;
    QString DossierFax;
    QString DossierEmail;
    QString DossierBTWnrMet;
    QString DossierBTWnrZonder;
    QString DossierCountryCode;
    QString DossierContactpersoon;
    QString DossierIBAN;
    QString DossierBIC;
    std::unique_ptr<TDOSpeppolPars> DossierPEPPOLPars; // owned, made with defaults
    QString DefaultMunt;
    QString DefaultMuntSymbool;
    int DefaultDec = 0;
    int DefaultKoersDec = 0;
    QString FormatB;
    QString FormatA;

    // Empties the country lists, the identity texts up to DossierContactpersoon, the
    // currency texts and formats; DefaultDec 0, DefaultKoersDec 8. IBAN, BIC, the
    // salutations and the PEPPOL parameters stay.
    void Initialiseren();
    // The TQVVar part, the formats, identity texts up to DossierBIC and the currency
    // fields; not the dictionaries or the PEPPOL parameters.
    void Assign(const TDOSVar &pVar);

    // Takes one dossier parameter row (number and its text). Row 8 also gives the VAT
    // number without prefix and dots and the country code; row 19 the decimals (2 when
    // it is not a whole number). Other numbers are passed over.
    void SetDossierParameter(int pNr, const QString &pOms);
    // The currency symbol from the currency table's row: the code itself when there is
    // no row or its symbol is empty; "€" when the read failed.
    void SetMuntSymbool(bool pReadOk, const QString &pSymbool);
    // FormatB for DefaultDec decimals and FormatA "#,##0.##".
    void MakeFormats();
    // Replaces the countries: ISO code with its names in languages 1..10.
    void SetLanden(const std::map<QString, QStringList> &pLanden);

    struct DossierInfo {
        QString Naam, Adres, Gem, PC, Land, BTWnr, Tel, Fax, Email;
    };
    DossierInfo S_DossierInfo() const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// ======================================================================================
// CRM

enum TDisplaymode : int { dmCompact, dmFull, dmUser };

class TCRM : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRM)
public:
    QString KL;
    QString KLNR;
    QString Aangemaakt;
    TDateTime AangemaaktTS = 0;
    QString Opvolging;
    int ProjID = 0;
    TDateTime StartDatum = 0;
    TDateTime EindDatum = 0;
    QString Oms;
    QString Commentaar;
    QString Status;
    int Projtype = 0;
    int EinddatumSoort = 0;
    QString Verwerker;
    int Verwerkstatus = 0;
    TDateTime VerwerkTS = 0;
    int ContactID = 0;
    QString Klant;
    QString Contact;
    int Termijn = 0;

    virtual void Initialiseren();
    // Copies the common fields except EinddatumSoort and Contact.
    void Assign(const TCRM &pCRM);
    virtual void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;

protected:
    void readOwnFields(const ksb::memtable::TFDMemTable &pDS);
    void assignOwnFields(const TCRM &pCRM);
};

class TCRMProj : public TCRM {
    KSB_RECORD(DOS500Objects, TCRMProj)
public:
    int StatusID = 0;

    void Assign(const TCRMProj &pProj);
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS) override;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMActiviteit : public TCRM {
    KSB_RECORD(DOS500Objects, TCRMActiviteit)
public:
    int Soort = 0;
    int ActID = 0;
    int ActTypeID = 0;
    QString Locatie;
    QString Factureerder;
    bool Factureerbaar = false;
    int Factureerstatus = 0;
    TDateTime FactureerTS = 0;
    QString ProjOms;
    QString ProjStatus;
    QString ProjOpvolging;
    int ProjStatusID = 0;

    void Initialiseren() override;
    void Assign(const TCRMActiviteit &pAct);
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS) override;

    // The HTML body of the mail that reports the activity. Every inserted text is
    // HTML-escaped before line breaks become "<br>". pCustomer and pContact may be null;
    // pFooterAddress is the product's web address for the footer.
    QString GenerateEmail(const TADR *pCustomer, const TADRContact *pContact,
                          const QString &pFooterAddress = QString()) const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;

protected:
    void readActivityFields(const ksb::memtable::TFDMemTable &pDS);
};

class TCRMComLink : public TCRMActiviteit {
    KSB_RECORD(DOS500Objects, TCRMComLink)
public:
    QString Soortdoc;
    QString Dagb;
    QString Doc;
    QString revisie;
    QString mainsec;
    QString subsec;
    int lynnr = 0;
    int lynnr2 = 0;
    double bedrag = 0;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMType : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMType)
public:
    int Soort = 0;
    int ProjId = 0;
    int TaskId = 0;
    int Typeid = 0;
    QString Oms;
    int Termijn = 0;
    QString SoortDoc;
    QString Dagb;
    QString ArtNr;
    int PrijsSoort = 0;
    int AantalSoort = 0;
    bool Factureerbaar = false;

    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMOpvGroep : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMOpvGroep)
public:
    // Gebruiker of the row that defines the group itself.
    static inline const QString kGroepRij = QStringLiteral("XXX");

    QString Groep;
    QString Omschrijving;
    QString Gebruiker;
    QString Emailadres;

    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMVARS : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMVARS)
public:
    int SelectieGebruiker = 0;
    int SelectieGroep = 0;
    int SorterenProject = 0;
    int SorterenActiviteit = 0;
    int Groeperen = 0;
    int StatusProject = 0;
    int StatusActiviteit = 0;
    bool EmailSturenOpvolging = false;
    QString StandaardCC;
    bool ShowKlantDetails = false;

    virtual void Initialiseren();
    // Reads from the current row to the end: rows "nr" 2..8 give the seven numbers.
    void ReadFromDS(ksb::memtable::TFDMemTable &pDS);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMTicket : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMTicket)
public:
    static constexpr bool kInitialiseOnCreate = true;

    QString Action;
    int TicketID = 0;
    int GroepId = 0;
    QString Titel;
    QString Opvolging;
    QString CreatedBy;
    double CreateTs = 0;
    double LastActionTS = 0;
    QString Kl;
    QString Klnr;
    int ContactID = 0;
    int ProjId = 0;
    int StatusId = 0;
    int PriorityId = 0;
    int OrderBy = 0;
    bool IncludeDetail0 = false;
    bool MailOpvolger = false;
    bool MailKL = false;
    QString MailComment;

    void Initialiseren();
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMTicketDetail : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMTicketDetail)
public:
    static constexpr bool kInitialiseOnCreate = true;

    QString Action;
    int TicketID = 0;
    int DetailId = 0;
    QString UserName;
    double StartTs = 0;
    double EindTs = 0;
    int Soort = 0;
    QString Params;
    int StatusId = 0;
    int PriorityId = 0;
    bool Invoiced = false;
    bool MailOpvolger = false;
    bool MailKL = false;
    QString MailTo_AAN;
    QString MailTo_CC;
    QString MailTo_BCC;
    QString MailTo_Onderwerp;
    QStringList MailTo_AttList;

    void Initialiseren();
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMTicketAtt : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMTicketAtt)
public:
    QString Action;
    int TicketID = 0;
    int DetailId = 0;
    int AttId = -1;
    QString Titel;
    QString Ext;
    int Soort = 0;

    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TCRMTicketDoc : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TCRMTicketDoc)
public:
    QString Action;
    int TicketID = -1;
    QString SoortDoc;
    QString Dagb;
    QString Doc;
    QString Revisie;

    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TAfdrukCRMPars : public TRPars {
    KSB_RECORD(DOS500Objects, TAfdrukCRMPars)
public:
    QString Titel;
    int VerwerkStatus = 0;
    int Groep = 0;
    QString KL;
    QString KLNR;
    QString Filter;
    QString Gebruiker;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// ======================================================================================
// Document texts, images, copy and print-list parameters

class TDocTeksten : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDocTeksten)
public:
    static constexpr bool kInitialiseOnCreate = true;

    QString Titel;
    int Soort = 0;
    QString Tekst;
    QString Tekst2;
    QString Tekst3;
    QString Tekst4;
    QString Tekst5;
    QString Tekst6;
    QString Tekst7;
    QString Tekst8;
    QString Tekst9;
    QString Tekst10;

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TDOSBMP : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSBMP)
public:
    QString Naam;
    int BType = 0;
    int BWidth = 0;
    int BHeight = 0;
    QString LocalFName; // the downloaded copy; empty until downloaded
    int Volgnr = 0;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The dossier's images in the order of their numbers; owns them.
class TDOSBMPList : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSBMPList)
public:
    std::vector<std::unique_ptr<TDOSBMP>> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    TDOSBMP *operator[](int i) const { return Items[static_cast<std::size_t>(i)].get(); }
    void Clear() { Items.clear(); }
    // The images in list order, for range-for.
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    // Appends an image read from the current row (the name untrimmed).
    void AddRecord(const ksb::memtable::TFDMemTable &pDS);
    // The first image of that name (case counts) or that number.
    bool TryGetValue(const QString &pNaam, TDOSBMP *&pBMP) const;
    bool TryGetValue(int pVolgnr, TDOSBMP *&pBMP) const;
    int IndexOf(int pVolgnr) const;
    // Stores the file in the first image with that number.
    bool TrySetFName(int pVolgnr, const QString &pFName);
    // Stores the file in the first image of that name that has no local file yet.
    bool TrySetFName(const QString &pNaam, const QString &pFName);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TDOSFCat : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSFCat)
public:
    int Volgnr = 0;
    QString Oms;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TDOSImportPars : public ksb::datasnap::Record {
    KSB_RECORD(DOS500Objects, TDOSImportPars)
public:
    int VanDossier = 0;
    bool KL = false;
    bool LEV = false;
    bool BV = false;
    bool MU = false;
    bool ZIP = false;
    bool BAL = false;
    bool Intrastat = false;
    bool Diversen = false;
    bool Menus = false;
    bool DeleteFirst = false;
    int pBALsoort = 0;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// Parameters of the general address list and the address labels.
class TAfdrukDOSlijstPars : public TRPars {
    KSB_RECORD(DOS500Objects, TAfdrukDOSlijstPars)
public:
    TAfdrukDOSlijstPars();

    std::unique_ptr<TADRSel> Selectie; // owned, made with its defaults
    QString VeldenLijstADR;
    QString VeldenLijstADRcontacts;
    QString VeldenLijstADRksb;
    QString VeldenLijstADRcom;
    QString ExtraSelecties;

    void Initialiseren() override;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

void RegisterDOS500ObjectsClasses();
