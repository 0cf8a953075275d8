#pragma once

// The Billit e-invoicing service: its REST interface (account, parties, orders, files),
// the OAuth2 login that gives the access and refresh tokens, and the objects its JSON
// answers are read into.
//
// Every reader empties its object first (each class says what it keeps), reads its keys
// and returns false when the answer does not fit; a failure by a missing required key or
// an unconvertible required value leaves its texts in JSONLastIntError/JSONLastExtError.
// Tokens, codes and the client secret are never logged or shown.

#include "HTTPClient.h"
#include "Network.h"

#include <QDate>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTimer;

// The texts of the last failed read: technical, and for the user.
QString JSONLastIntError();
QString JSONLastExtError();

struct TBillitAddress {
    QString AddressType, Tav, Name, Street, StreetNumber, Box, Zipcode, City, CountryCode, Phone;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitBankAccount {
    int CompanyId = 0, BankAccountId = 0;
    QString IBAN, BIC, Currency;
    bool Verified = false;
    QString Name, SaldoDate;
    double Saldo = 0;
    QString ExternalProviderID, LogoFileId, LogoFileUrl, CountryCode;
    bool CodaByINGUser = false;
    QString BankAccountName;
    bool BillBankReceived = false, VerifiedByBillit = false;
    double TotalAmount = 0;
    bool HasRetrievalErrors = false;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitIdentifier {
    QString IdentifierType, Identifier;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitCompanyRole {
    int PartyId = -1;
    // Each entry as its JSON text: a string keeps its double quotes.
    QStringList UserRoleTypes;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitCustomField {
    QString Key, Value;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitCompany {
    int PartyId = 0;
    QString BookYearStart, Nr, Name;
    std::vector<TBillitAddress> Addresses;
    QString Street, StreetNumber, Box, Zipcode, City, CountryCode, IBAN, BIC, Mobile, Phone, Fax, Email, Website,
        Contact, ContactFirstname, ContactLastname, VATNumber, PeppolIdentifier, RPR, LastModified, Created,
        PartyType;
    bool VATLiable = false;
    int AccountCode = 0, GLAccountCode = 0;
    QString Language, VentilationCode, ExternalProviderID, ExternalProviderTC;
    std::vector<TBillitBankAccount> BankAccounts;
    QString DefaultPaymentMethodTC;
    bool DefaultPaid = false;
    QString DisplayName, DefaultTransportTypeTC;
    int FinanialReductionDaysDefault = 0, DefaultExpiryOffset = 0, GLDefaultExpiryOffset = 0;
    QString Role, InternalInfo;
    bool VATDeductable = false;
    double DefaultReductionPercentage = 0;
    std::vector<TBillitIdentifier> Identifiers;
    std::vector<TBillitCompanyRole> UserCompanyRoles;

    // Keeps everything: a second read into the same object adds to its addresses.
    void Clear() {}
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitParty {
    int PartyID = 0;
    QString Nr, Name;
    std::vector<TBillitAddress> Addresses;
    QString Street, StreetNumber, Box, Zipcode, City, CountryCode, IBAN, BIC, Mobile, Phone, Fax, Email, Website,
        Contact, ContactFirstname, ContactLastname, VATNumber, LastModified, Created, PartyType;
    bool VATLiable = true;
    QString Language, AccountantCode, VentilationCode;
    std::vector<TBillitCustomField> CustomFields;
    std::vector<TBillitBankAccount> BankAccounts;
    QString DisplayName;
    int DefaultExpiryOffset = 0, GLDefaultExpiryOffset = 0;
    bool VATDeductable = false;
    std::vector<TBillitIdentifier> Identifiers;

    // PartyID is kept: an answer without it leaves the id of the previous read.
    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitParties {
    std::vector<TBillitParty> PartiesList;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitAccountInformation {
    QString Email;
    std::vector<TBillitCompany> Companies;
    QString ExternalProviderID, ExternalProviderTC, Firstname, Lastname;
    bool LoginOrRegisteredNeeded = false;
    // Not emptied: the roles of successive reads accumulate.
    std::vector<TBillitCompanyRole> UserCompanyRoles;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitFile {
    QString FileId, FileName, MimeType;
    QString FileContent; // base64

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
    // Writes the decoded content into pFolder under pFileName, or, when that is empty,
    // under the name part of FileName (a folder in the service's name is dropped). False
    // when the name is unusable or the content cannot be decoded or written.
    bool Save(const QString &pFolder, const QString &pFileName) const;
};

struct TBillitOrderLine {
    double Quantity = 0, UnitPriceExcl = 0;
    QString Description;
    double TotalExcl = 0, TotalVAT = 0, VATPercentage = 0;
    QString VentilationCode, AccountCode;
    bool InclLeading = false;
    double TotalIncl = 0, Reductionpercentage = 0;

    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitVatGroup {
    double VentilationCode = 0, VATPercentage = 0, TotalExcl = 0, TotalVAT = 0, TotalIncl = 0, Mtvh = 0,
           FinancialReductionAmount = 0;

    void Clear() {}
    bool ReadFromJson(const QString &) { return true; }
};

struct TBillitOrder {
    int OrderId = 0, CompanyId = 0;
    TBillitFile OrderPDF;
    std::vector<TBillitFile> Attachments;
    QString OrderNumber;
    TBillitParty Customer, Supplier, CounterParty;
    QString OrderDate, ExpiryDate, OrderType, LastModified, Created, OrderDirection;
    std::vector<TBillitOrderLine> OrderLines;
    QString Journal, OrderTitle;
    double PaymentDiscountPercentage = 0, PaymentDiscountAmount = 0;
    QString PaymentDiscountDate;
    std::vector<TBillitVatGroup> VatGroups;
    QString VentilationCode;
    double TotalExcl = 0, TotalIncl = 0, TotalVAT = 0;
    QString Reference;
    QStringList Tags;
    int DepartmentID = 0;
    QString PaymentReference, AboutInvoiceNumber;
    bool Paid = false;
    QString PaidDate, ExternalProviderID, ExternalProvider, Comments, Currency;
    double VatDeduction = 0;
    QString InternalInfo;
    bool IsSent = false, Invoiced = false;
    QString PeriodFrom, PeriodTill;
    int AccountCode = 0;
    QString LastReminder;
    int RemindersSent = 0;
    double ToPay = 0;
    QString OrderStatus, ApprovalStatus;
    bool Overdue = false;
    int DaysOverdue = 0;
    double FXRateToForeign = 0;
    QString PaymentMethod, DeliveryDate;
    bool ExportedToConnector = false;
    int TemplateID = 0;
    QString AnalyticCostBearer, AnalyticCostCenter;
    bool AccountantVerificationNeeded = false;
    QString PaymentTerms;

    // Keeps Tags and OrderType (the latter is emptied when its key is read).
    void Clear();
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

struct TBillitOrders {
    // Not emptied by a read: successive reads add their orders.
    std::vector<TBillitOrder> OrderList;

    void Clear() {}
    bool ReadFromJson(const QString &pJSON);
    bool ReadFrom(const QJsonValue &v);
};

// Where the Billit service and the integration's OAuth client are; the session's
// settings by default.
struct TBillitSettings {
    QString apiUrl;       // REST base address, without a trailing "/"
    QString logonUrl;     // the logon page
    QString clientId, clientSecret;
    int callbackPort = 33333;
    ksb::datasnap::THTTPSettings http;

    static TBillitSettings fromSession();
};

// The OAuth2 side of the connector: the logon page in the user's browser, the loopback
// listener that receives the authorization code, the code exchange (with the PKCE
// verifier) and the token test. Connect() runs asynchronously on the caller's event
// loop and ends in Connected or AccessDenied.
class TBillitConnection : public QObject {
    Q_OBJECT
public:
    explicit TBillitConnection(QObject *parent = nullptr);
    ~TBillitConnection() override;

    void SetSettings(const TBillitSettings &settings) { m_settings = settings; }
    const TBillitSettings &Settings() const { return m_settings; }
    void SetConnectionPars(const QString &pClientID, const QString &pSecret, const QString &pCallbackURL);
    void SetConnectionTokens(const QString &pAccessToken, const QString &pRefreshToken);
    void SetTokenFileName(const QString &pTokenFilename) { TokenFilename = pTokenFilename; }
    // Reads the token file (protected for this user) when it exists.
    void ReadTokens();
    // Writes the three values protected for this user when a file is named; throws
    // std::runtime_error when the file cannot be written.
    void SaveTokens();

    // The logon page with client_id, redirect_uri, state and the S256 code challenge of a
    // fresh login; kept in URL.
    QString GetAuthorizationUrl();
    // Exchanges AuthorizationCode for tokens; false with LastError when refused.
    bool RetrieveAccessToken();
    // Whether the access token is accepted by the service.
    bool TestTokens();
    // A token test's answer: a 2xx JSON object without "errors".
    static bool GetTestTokensResult(int status, const QString &body);

    // Starts the login: with a valid access token Connected follows at once; otherwise
    // the logon page is opened and the listener waits for the code (Cancel() or the
    // time-out end in AccessDenied).
    void Connect();
    void Cancel();
    bool IsListening() const;
    // Milliseconds the listener waits for the browser's answer.
    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Opens the logon page; the desktop's browser by default (false when the desktop has
    // none). While the answer is awaited the wait window says so.
    void SetBrowserOpener(std::function<bool(const QString &)> opener) { m_open = std::move(opener); }

    static QString EncodeUrlParam(const QString &text);

    QString CallbackURL() const { return m_callbackUrl; }

    QString URL;
    QString TokenFilename;
    QString APIKey;
    QString AuthorizationCode, AccessToken, RefreshToken;
    int ExpiresIn = 0;
    QString LastError;

signals:
    void Connected();
    void AccessDenied(const QString &reason);

private:
    void answerCallback(const ksb::net::Answer &reply, const QByteArray &requestLine);
    void finish(bool ok, const QString &reason);
    QString redirectUri() const;

    TBillitSettings m_settings;
    QString m_callbackUrl;
    QString m_state, m_verifier;
    std::unique_ptr<ksb::net::LoopbackListener> m_server;
    QTimer *m_timer = nullptr;
    int m_timeoutMs = 300000;
    bool m_waitShown = false; // the wait window is up for this login
    std::function<bool(const QString &)> m_open;
};

class TBillitConnector {
public:
    explicit TBillitConnector(const TBillitSettings &settings = TBillitSettings::fromSession());
    ~TBillitConnector();

    void SetAPIendpoint(const QString &pENDpoint) { APIEndpoint = pENDpoint; }
    void SetAPIkey(const QString &pAPIkey) { Connection->APIKey = pAPIkey; }
    void SetConnectionPars(const QString &pClientID, const QString &pSecret, const QString &pCallbackURL)
    {
        Connection->SetConnectionPars(pClientID, pSecret, pCallbackURL);
    }
    void SetConnectionTokens(const QString &pAccessToken, const QString &pRefreshToken)
    {
        Connection->SetConnectionTokens(pAccessToken, pRefreshToken);
    }
    void SetHeaderPartyID(int pPartyID_dossier, int pPartyID_accountant, bool pisAccountant);

    bool TestAndRefreshAccessToken();
    bool RefreshAccessToken();
    bool GetAccountInformation();
    bool GetParties(const QString &pKL);
    bool GetParty(int pPartyID);
    bool InsertParty(const QString &pJSONBody);
    bool UpdateParty(int pPartyId, const QString &pJSONBody);
    // pVan/pTot: QDate() for no bound; pExportStatus 0: only orders not yet exported.
    bool GetOrders(const QDate &pVan, const QDate &pTot, const QString &pAV, const QString &pSoortDoc,
        int pExportStatus);
    bool GetOrder(int pOrderId);
    bool SetOrderToExported(const TBillitOrder &pOrder, bool pValue);
    bool GetFile(const QString &pFileId);
    bool DisConnect();

    // The order filter as sent: "?$filter=" and the percent-encoded clauses; empty when
    // there is none.
    static QString OrderFilter(const QDate &pVan, const QDate &pTot, const QString &pAV, const QString &pSoortDoc,
        int pExportStatus);
    static QDate BillitDateToDate(const QString &pDate);
    static QString BillitVatNumberToQVBtwnr(const QString &pVatNumber);
    static QString QVBtwnrToBillit(const QString &pBtwnr);

    // The request as prepared: its address, method and headers (for the caller's checks).
    QString URL, Method, HTTPRequestName, APIEndpoint;
    QStringList BodyData;
    QList<QPair<QByteArray, QByteArray>> Headers;
    int HeaderPartyID_Dossier = -1, HeaderPartyID_Accountant = -1;
    bool IsAccountant = false;

    std::unique_ptr<TBillitConnection> Connection;
    TBillitAccountInformation AccountInformation;
    TBillitParty Party;
    TBillitParties Parties;
    TBillitOrder Order;
    TBillitOrders Orders;
    TBillitFile aFile;

    QString LastIntError, LastExtError;
    int LastStatusCode = 0;
    QString LastStatusText, LastResponse;

private:
    // The headers every request but the refresh starts from: the API key, and with an
    // access token the bearer and the answer's type.
    void SetAccessHeaders(bool withContentType);
    void PrepareRequest(const QString &pPath, const QString &pMethod);
    void AddHeader(const QByteArray &name, const QByteArray &value);
    bool ExecuteRequest();
    // Token test, request and reading of a GET operation.
    template <class Answer> bool readOperation(const QString &path, Answer &answer);
    bool writeOperation(const QString &path, const QString &method,
        const QList<QPair<QByteArray, QByteArray>> &extraHeaders, const QStringList &body);
    QString errorCodeOf(const QString &body) const;

    TBillitSettings m_settings;
};
