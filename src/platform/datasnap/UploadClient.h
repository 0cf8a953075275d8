#pragma once

// The client of the suite's upload interface: one file POSTed as the request body to a
// resource of the interface, with query keys naming the dossier and the kind of file.
// Booking documents go to "uploadFile" (the document upload window, the Teamleader
// import), import files in the suite's own XML format to "uploadqv5xml". The interface
// identifies the dossier by its API key, customer id and dossier id, not by a session.
//
// Every query value is percent-encoded, so that "&", "#" or a blank in a value cannot
// change the request. The key is never part of an error text: a failure names the
// resource, not the address.

#include "HTTPClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace ksb::datasnap {

// Who sends: the interface's base address and the dossier's identity on it.
struct TUploadAccount {
    // The base address. One ending in "/" (the login's DefaultAPIEndpoint) has the
    // resource appended directly; another is joined to it with "/".
    QString BaseAddress;
    QString Key; // the dossier's API key (D_API_Get)
    int KlantID = 0;
    int DossierID = 0;
};

using TUploadQuery = QList<QPair<QString, QString>>;

// The address of a resource with its query keys in the given order, values encoded.
QString UploadAddress(const QString &baseAddress, const QString &resource, const TUploadQuery &query);

// POSTs the body to the resource; the answer whatever its status (200: taken in). Throws
// EHTTPError when no answer arrives, with a text that does not hold the address.
THTTPResponse UploadToInterface(THTTPClient &client, const QString &baseAddress, const QString &resource,
                                const TUploadQuery &query, const QByteArray &body,
                                const QByteArray &contentType = QByteArrayLiteral("binary"));

// "uploadFile": a booking document (fileType "PDF" or "XML") for the scan journal
// `journal`, with keys KEY, CLID, DOSID, JOURNAL, FILETYPE, NOTIFY in that order.
THTTPResponse UploadBookingFile(THTTPClient &client, const TUploadAccount &account, const QString &journal,
                                const QString &fileType, const QString &notify, const QByteArray &body,
                                const QByteArray &contentType = QByteArrayLiteral("binary"));

// "uploadqv5xml": an import file of the suite's own XML format, with keys KEY, CLID,
// DOSID, USERNAME, DOCUMENTTYPE in that order.
THTTPResponse UploadImportFile(THTTPClient &client, const TUploadAccount &account, const QString &userName,
                               const QString &documentType, const QByteArray &body);

} // namespace ksb::datasnap
