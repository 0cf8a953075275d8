/*
 * Lists the invoices or credit notes of a period, fetches chosen ones as UBL bytes and posts those
 * bytes to an upload interface. A listing fills one of two maps keyed by document id, a download
 * finds its document there and fills its stream, and an upload reads that stream, so the calls
 * have to come in that order. Two HTTP clients are kept apart: one carries the Bearer token, the
 * other fetches file addresses without it. A failed listing just returns false, while a failure on
 * a known document is kept in its Success and ErrMessage.
 */
#include "TeamleaderSimpleAuthAPI.h"

#include "ClientVar.h"
#include "Convert.h"
#include "DateTime.h"
#include "IniFile.h"
#include "SessionSettings.h"
#include "UBLInvoice21.h"
#include "UploadClient.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ksb::connectors {

TeamleaderSettings &teamleaderSettings()
{
    // Made at the first call and shared by all callers. The addresses are read from it at each
    // request, so a later load also reaches clients that exist already.
    static TeamleaderSettings settings;
    return settings;
}

void loadTeamleaderSettings(const QString &parFolder)
{
    // Folder and name are joined as they are, so parFolder must end with a separator: "data/"
    // gives "data/Session.ini", "data" gives "dataSession.ini".
    const QString path = parFolder + QStringLiteral("Session.ini");
    if (!QFileInfo::exists(path))
        return;
    const ksb::rtl::IniFile ini(path, false);
    auto &s = teamleaderSettings();
    const QString section = QStringLiteral("Teamleader");
    // The present value goes in as the fallback, so a key that is absent from the section leaves
    // the default standing.
    s.apiUrl = ini.ReadString(section, QStringLiteral("ApiUrl"), s.apiUrl);
    s.authorizeUrl = ini.ReadString(section, QStringLiteral("AuthorizeUrl"), s.authorizeUrl);
    s.uploadUrl = ini.ReadString(section, QStringLiteral("UploadUrl"), s.uploadUrl);
}

} // namespace ksb::connectors

using ksb::connectors::teamleaderSettings;

namespace {

QString apiAddress(const QString &resource)
{
    QString base = teamleaderSettings().apiUrl;
    // Trailing slashes are cut so that exactly one separates base and resource: "base//" and
    // "invoices.list" give "base/invoices.list".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + resource;
}

// The period's limit: the text in the short date format, minus signs read as slashes.
QDate limitDate(const QString &text)
{
    // "05-01-2026" is read as "05/01/2026". A text that is no date throws, which getList turns
    // into false.
    QString t = text;
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    return ksb::rtl::toQDate(ksb::rtl::StrToDate(t));
}

// A UBL invoice (or credit note) as the binding reads received documents; anything else
// is no document to upload.
bool isUblDocument(const QByteArray &content, bool invoice)
{
    // The binding's result is dropped: what counts is whether parsing or binding throws.
    try {
        auto document = TXMLDocument::Create();
        document->LoadFromBytes(content);
        if (invoice)
            GetInvoice(document);
        else
            GetCreditNote(document);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

TTeamleaderAPI::TTeamleaderAPI()
    : m_rest(ksb::session::httpSettings())
    , m_http(ksb::session::httpSettings())
{
}

void TTeamleaderAPI::setRestParameters(const QString &token)
{
    // Headers of the previous call go first, since the token is passed anew with each listing and
    // download and may have changed.
    m_rest.ClearHeaders();
    m_rest.SetHeader("Accept", "application/json");
    m_rest.SetHeader("Authorization", "Bearer " + token.toUtf8());
}

bool TTeamleaderAPI::GetInvoiceList(const QString &TeamleaderToken, const QString &StartDate, const QString &EndDate)
{
    return getList(TeamleaderToken, StartDate, EndDate, true);
}

bool TTeamleaderAPI::GetCreditNoteList(const QString &TeamleaderToken, const QString &StartDate, const QString &EndDate)
{
    return getList(TeamleaderToken, StartDate, EndDate, false);
}

bool TTeamleaderAPI::getList(const QString &token, const QString &startDate, const QString &endDate, bool invoices)
{
    TTeamleaderDocuments &target = invoices ? TeamleaderInvoice : TeamleaderCreditNote;
    const QString dateKey = invoices ? QStringLiteral("invoice_date") : QStringLiteral("credit_note_date");
    const QString numberKey = invoices ? QStringLiteral("invoice_number") : QStringLiteral("credit_note_number");
    // Emptied before anything can fail, so a failed listing doesn't show documents of an earlier
    // period. Streams downloaded for the old entries go with them unless someone else still holds
    // the document.
    target.clear();
    PagesRequested = 0;
    setRestParameters(token);
    try {
        // The limits are read before the first request, so a bad date costs no traffic.
        const QDate from = limitDate(startDate);
        const QDate to = endDate.trimmed().isEmpty() ? QDate::currentDate() : limitDate(endDate);
        // No total is asked for: the loop ends at the first page without data. With 250 documents
        // the pages hold 100, 100 and 50, and the empty fourth one ends it, leaving PagesRequested
        // at 4.
        for (int page = 1;; ++page) {
            ++PagesRequested;
            // %5B and %5D are the encoded brackets of page[size] and page[number].
            const auto answer = m_rest.Get(apiAddress(invoices ? QStringLiteral("invoices.list") : QStringLiteral("creditNotes.list"))
                + QStringLiteral("?page%5Bsize%5D=100&page%5Bnumber%5D=") + QString::number(page));
            if (answer.StatusCode != 200)
                return false;
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(answer.Body, &error);
            // The array is checked explicitly because toArray() on a missing "data" gives an empty
            // array, which would pass for the last page and report a cut listing as complete.
            if (error.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value(QLatin1String("data")).isArray())
                return false;
            const QJsonArray data = doc.object().value(QLatin1String("data")).toArray();
            if (data.isEmpty())
                return true;
            for (const QJsonValue &v : data) {
                const QJsonObject o = v.toObject();
                const QString date = o.value(dateKey).toString();
                // An undated document is passed over, whereas a date that doesn't read fails the
                // whole listing below.
                if (date.isEmpty())
                    continue;
                // "2026-03-31" is cut into 2026, 03 and 31; text after the tenth character is
                // ignored. Parts that are no numbers become 0, which makes the date invalid.
                const QDate d(date.mid(0, 4).toInt(), date.mid(5, 2).toInt(), date.mid(8, 2).toInt());
                if (!d.isValid())
                    return false;
                // Both limits belong to the period. The request carries no dates, so the selection
                // happens here and pages are read to the end even when nothing on them fits.
                if (d < from || d > to)
                    continue;
                const QString id = o.value(QLatin1String("id")).toString();
                // An id seen twice means the pages overlap, so the list can't be relied on. This
                // also ends the loop if the same page keeps coming back with a document of the
                // period on it.
                if (target.contains(id))
                    return false;
                auto document = std::make_shared<TTeamleaderDocument>();
                document->DocId = id;
                // Going through QVariant reads the number whether JSON gives it as text or as a
                // number; toString() on a JSON number would give an empty text.
                document->DocNumber = o.value(numberKey).toVariant().toString();
                document->DocDate = date;
                document->DocCustName = o.value(QLatin1String("invoicee")).toObject().value(QLatin1String("name")).toString();
                // A missing level reads as an empty object, so the amount becomes 0 rather than an
                // error.
                document->DocAmount = o.value(QLatin1String("total")).toObject().value(QLatin1String("payable")).toObject()
                                          .value(QLatin1String("amount")).toDouble();
                target.insert(id, document);
            }
        }
    } catch (const std::exception &) {
        // No answer, or a period that does not read as dates.
        return false;
    }
}

void TTeamleaderAPI::DownloadInvoice(const QString &TeamleaderToken, const QString &InvoiceID)
{
    download(TeamleaderToken, InvoiceID, true);
}

void TTeamleaderAPI::DownloadCreditNote(const QString &TeamleaderToken, const QString &CreditNoteID)
{
    download(TeamleaderToken, CreditNoteID, false);
}

void TTeamleaderAPI::download(const QString &token, const QString &id, bool invoice)
{
    // An unknown id gives a null pointer and the call ends without a message. The copied pointer
    // keeps the document alive while it is worked on.
    const auto found = (invoice ? TeamleaderInvoice : TeamleaderCreditNote).value(id);
    if (!found)
        return;
    TTeamleaderDocument &doc = *found;
    const QString what = invoice ? QStringLiteral("factuur") : QStringLiteral("creditnota");
    setRestParameters(token);
    try {
        // Downloading takes two steps: this request is answered with the address of the file, and
        // a second one fetches the file itself.
        const QJsonObject request { { QStringLiteral("id"), doc.DocId }, { QStringLiteral("format"), QStringLiteral("ubl/e-fff") } };
        const auto answer = m_rest.Post(apiAddress(invoice ? QStringLiteral("invoices.download") : QStringLiteral("creditNotes.download")),
            QJsonDocument(request).toJson(QJsonDocument::Compact), "application/json");
        if (answer.StatusCode != 200) {
            doc.Success = false;
            // The last two texts are filled in by one arg() call, so a "%1" inside a document
            // number is not taken for a placeholder.
            doc.ErrMessage = QStringLiteral("(Statuscode : %1) Er ging iets mis bij de downloadaanvraag van %2 : %3")
                                 .arg(answer.StatusCode)
                                 .arg(what, doc.DocNumber);
            return;
        }
        const QString location = QJsonDocument::fromJson(answer.Body).object().value(QLatin1String("data")).toObject()
                                     .value(QLatin1String("location")).toString();
        // The file of an earlier download is dropped before the new one is fetched, so a failure
        // from here on leaves nothing to upload.
        doc.DocUBLStream.reset();
        auto content = std::make_unique<QByteArray>();
        QBuffer buffer(content.get());
        buffer.open(QIODevice::WriteOnly);
        // A file that could not be fetched, or that is no UBL document of its kind, fails
        // the document here: nothing empty or foreign is uploaded for it.
        if (location.isEmpty() || !DownloadUBLToStream(location, buffer)) {
            doc.Success = false;
            doc.ErrMessage = QStringLiteral("(Statuscode : %1) Het UBL bestand van %2 %3 kon niet opgehaald worden")
                                 .arg(FHTTPStatusCode)
                                 .arg(what, doc.DocNumber);
            return;
        }
        if (!isUblDocument(*content, invoice)) {
            doc.Success = false;
            doc.ErrMessage = QStringLiteral("Het bestand van %1 %2 is geen UBL %3").arg(what, doc.DocNumber,
                invoice ? QStringLiteral("Invoice") : QStringLiteral("CreditNote"));
            return;
        }
        // Handed over only after both checks have passed. The byte array itself stays where it is,
        // so the open buffer still points at valid memory.
        doc.DocUBLStream = std::move(content);
        doc.Success = true;
        doc.ErrMessage.clear();
    } catch (const std::exception &) {
        doc.Success = false;
        doc.ErrMessage = invoice ? QStringLiteral("Er ging iets fout bij het downloaden van document : ") + doc.DocNumber
                                 : QStringLiteral("Er ging iets mis bij het downloaden van creditnota : ") + doc.DocNumber;
    }
}

bool TTeamleaderAPI::DownloadUBLToStream(const QString &AUrl, QIODevice &ADest)
{
    // A file address carries no Authorization header.
    m_http.ClearHeaders();
    try {
        // The outcome is kept in the three FHTTP fields, which download() uses for its message.
        // Nothing is written to ADest unless the answer is 200.
        const auto answer = m_http.Get(AUrl);
        FHTTPData = answer.BodyText();
        FHTTPStatusText = answer.StatusText;
        FHTTPStatusCode = answer.StatusCode;
        if (answer.StatusCode != 200)
            return false;
        ADest.write(answer.Body);
        return true;
    } catch (const ksb::datasnap::EHTTPError &e) {
        FHTTPData = FHTTPStatusText = e.message();
        // 0 stands for no HTTP answer at all, and both texts then hold the exception's message.
        FHTTPStatusCode = 0;
        return false;
    }
}

bool TTeamleaderAPI::UploadToQV5Api(TTeamleaderAPI &TL, const QString &aJournal, bool isInvoice, const QString &aDocID)
{
    // Document, upload key and dossier ids are taken from TL, not from the object the method is
    // called on.
    const auto found = (isInvoice ? TL.TeamleaderInvoice : TL.TeamleaderCreditNote).value(aDocID);
    if (!found)
        return false;
    TTeamleaderDocument &doc = *found;
    if (!doc.DocUBLStream || doc.DocUBLStream->isEmpty()) {
        doc.Success = false;
        // The message of a failed download says more about the cause, so it is kept when there is
        // one.
        if (doc.ErrMessage.isEmpty())
            doc.ErrMessage = QStringLiteral("Geen UBL bestand ontvangen");
        return false;
    }
    QString base = teamleaderSettings().uploadUrl;
    if (base.isEmpty())
        base = ClientVar::DefaultAPIEndpoint + QStringLiteral("v1");
    // A client of its own, so the Bearer header of m_rest doesn't travel to the upload interface.
    ksb::datasnap::THTTPClient client(ksb::session::httpSettings());
    client.SetHeader("Accept", "application/json");
    try {
        const auto answer = ksb::datasnap::UploadToInterface(client, base, QStringLiteral("uploadFile"),
            { { QStringLiteral("KEY"), TL.QV5ApiKey }, { QStringLiteral("CLID"), TL.CLID }, { QStringLiteral("DOSID"), TL.DOSID },
                { QStringLiteral("FILETYPE"), QStringLiteral("XML") }, { QStringLiteral("JOURNAL"), aJournal },
                { QStringLiteral("NOTIFY"), QStringLiteral("NONE") } },
            *doc.DocUBLStream, "application/json");
        if (answer.StatusCode != 200) {
            doc.ErrMessage = QStringLiteral("%1: %2").arg(answer.StatusCode).arg(answer.StatusText);
            doc.Success = false;
            return false;
        }
        // Success is not touched here: it keeps the value the download gave it.
        return true;
    } catch (const ksb::datasnap::EHTTPError &e) {
        doc.ErrMessage = e.message();
        doc.Success = false;
        return false;
    }
}
