#pragma once

// The dossier's PEPPOL document store on the stand-in: invoices received (kind "A") or sent
// (kind "V") through the primary (ap_id 0) or backup (1) access point, and PDF or UBL files
// uploaded by hand (-1).
// - D_PEPPOL_GetH: the list of a selection, without the documents' content.
// - D_PEPPOL_IUD: "I" stores an upload (a PDF must be one, a UBL file must read as an
//   invoice or credit note; a booking target names an open fiscal year and a journal of the
//   kind), "UP" changes the booking target of a document not yet processed, "RESET" undoes
//   the processing (level 3, or the system administrator's login), "D" deletes (that login,
//   or an invoiced document, or one uploaded by hand).
// - D_PEPPOL_IMR_Send: an invoice response on a received invoice with a UBL id.
// - D_PEPPOL_GetContent, D_PEPPOL_GeneratePDFFromXML: the document, and a PDF drawn from
//   a UBL document.
// - Job 1003 (a user's level): books the unprocessed documents of its kind, or without a
//   kind those its user uploaded by hand; never a refused one or one received before
//   (last response RE or XX), nor one booked already. A UBL document is booked
//   provisionally (UblBooking.h) with its XML and PDFs linked, a PDF as a scan document.
//   "I" refuses an upload of a stored document (the same file, or the same supplier and
//   number). Job 2000 mails documents.
// - The waiting counts of the journals browser's PEPPOL panel (B_DOC_Get "PEPPOLCOUNT").

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

class StandinServer;

void installPeppolDocuments(StandinServer &server);

// A UBL invoice or credit note as a PEPPOL participant sends it (the demo's documents and
// the tests'): lines at their rates (category S), the parties by name, VAT number and
// address, the payment account, structured communication and a prepaid amount.
struct UblDraft {
    bool credit = false;
    QString id;
    QDate date;
    QString supplierName, supplierVat, customerName, customerVat;
    double base21 = 0, base6 = 0; // one line each, when `lines` is empty
    struct Line {
        QString name;
        double quantity = 1, price = 0, rate = 21;
    };
    std::vector<Line> lines;
    QString supplierStreet, supplierTown, customerStreet, customerTown; // town: "postcode name"
    QString iban, paymentId;
    double prepaid = 0;
    // Embedded files: name, mime code and bytes, in order.
    struct Attachment {
        QString name, mime;
        QByteArray bytes;
    };
    std::vector<Attachment> attachments;
};
QByteArray ublDocument(const UblDraft &d);

// Books one stored document as the booking job does and records the outcome on it; true
// when it was booked. The caller holds the write transaction.
bool processPeppolDocument(QSqlDatabase db, int dossierId, const QString &soortdoc, int period, int volgnr);

// Files a booking document taken in by the upload interface (docType "PDF" or "UBL/XML")
// in a journal as the booking job books a stored one; empty when it was filed, else why
// not. The caller holds the write transaction.
QString fileUploadedDocument(QSqlDatabase db, int dossierId, int bjnr, const QString &soortdoc, const QString &dagb,
                             const QString &docType, const QByteArray &bytes);

// Unprocessed documents per kind: columns soortdoc and aantal.
std::unique_ptr<ksb::memtable::TFDMemTable> peppolWaitingCounts(QSqlDatabase db, int dossierId);

} // namespace ksb::standin
