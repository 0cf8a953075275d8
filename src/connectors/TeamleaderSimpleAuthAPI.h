#pragma once

// The Teamleader client: lists the sales invoices and credit notes of a period, downloads
// the chosen ones as e-FFF UBL files and posts each to the suite's upload interface
// ("uploadFile"), which files it in a scan journal of the open dossier.
//
// Teamleader's API is reached with the access token of the login dialog (a Bearer header);
// the file addresses its download requests return are fetched without it. Nothing here is
// shown or logged: failures are kept in the documents' ErrMessage, and no text holds the
// token or the upload key. Not thread-safe: one worker at a time calls it.

#include "HTTPClient.h"

#include <QByteArray>
#include <QIODevice>
#include <QMap>
#include <QString>

#include <memory>

namespace ksb::connectors {

// Where Teamleader and the upload interface are, from section "Teamleader" of Session.ini.
struct TeamleaderSettings {
    QString apiUrl = QStringLiteral("https://api.focus.teamleader.eu");
    QString authorizeUrl = QStringLiteral("https://focus.teamleader.eu/oauth2/authorize");
    // The upload interface's fixed base of the Teamleader import; empty: the login's
    // DefaultAPIEndpoint followed by "v1".
    QString uploadUrl;
};
TeamleaderSettings &teamleaderSettings();
void loadTeamleaderSettings(const QString &parFolder);

} // namespace ksb::connectors

class TTeamleaderDocument {
public:
    QString DocNumber;
    QString DocDate; // "yyyy-mm-dd" as Teamleader gives it
    QString DocId;
    double DocAmount = 0;
    std::unique_ptr<QByteArray> DocUBLStream; // absent until a download succeeds
    QString DocCustName;
    bool Import = false;
    bool Success = false;
    QString ErrMessage;
};

using TTeamleaderDocuments = QMap<QString, std::shared_ptr<TTeamleaderDocument>>;

class TTeamleaderAPI {
public:
    TTeamleaderAPI();

    // The documents dated StartDate to EndDate (short date texts; EndDate empty: today).
    // False when a page was not answered 200, or an answer or date could not be read; the
    // documents of the pages read before stay.
    bool GetInvoiceList(const QString &TeamleaderToken, const QString &StartDate, const QString &EndDate);
    bool GetCreditNoteList(const QString &TeamleaderToken, const QString &StartDate, const QString &EndDate);
    void DownloadInvoice(const QString &TeamleaderToken, const QString &InvoiceID);
    void DownloadCreditNote(const QString &TeamleaderToken, const QString &CreditNoteID);
    // GET of a file address; its content into ADest when answered 200. True then.
    bool DownloadUBLToStream(const QString &AUrl, QIODevice &ADest);
    // Posts the document's UBL file to the upload interface's "uploadFile" for the scan
    // journal; true when answered 200. A document without a UBL file fails alone.
    bool UploadToQV5Api(TTeamleaderAPI &TL, const QString &aJournal, bool isInvoice, const QString &aDocID);

    TTeamleaderDocuments TeamleaderInvoice;
    TTeamleaderDocuments TeamleaderCreditNote;
    QString QV5ApiKey, CLID, DOSID;
    bool ImportSuccess = false;

    QString FHTTPData, FHTTPStatusText;
    int FHTTPStatusCode = 0;

    // Requests of one listing; for tests of the paging.
    int PagesRequested = 0;

private:
    bool getList(const QString &token, const QString &startDate, const QString &endDate, bool invoices);
    void download(const QString &token, const QString &id, bool invoice);
    void setRestParameters(const QString &token);

    ksb::datasnap::THTTPClient m_rest;
    ksb::datasnap::THTTPClient m_http;
};
