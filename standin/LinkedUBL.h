#pragma once

// The UBL files linked to a purchase or sales document, on the stand-in:
// - B_DOCF_GeneratePDFfromXML(bjnr, soortdoc, dagb, volgnr, filenr): a user's level; the
//   linked file must read as a UBL invoice or credit note; its PDF (ublPreviewPdf) is linked to the document as an upload is.
// - B_DOC_AV_UpdateUBL(bjnr, soortdoc, dagb, volgnr, filenr): a user's level, a new or
//   provisional document in an open year. The header is filled again from the UBL (dates,
//   reference, structured communication, currency, totals and VAT in the document's
//   currency, invoice or credit note) and saved through the header save of the entry
//   window, which makes the proposal's lines and derives the journal lines and VAT grids.
//   The relation is found as a received document's is (its client number, VAT number,
//   PEPPOL id or identifiers; UblBooking.h), else it is the relation of parameter row 123
//   (sales) or 124 (purchases). The document's own number stays; a
//   sales document without one takes the UBL's.

#include "Documents.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

class TImportKSB;

namespace ksb::standin {

class StandinServer;

// How a document is written as UBL: the version ("2.1" or "2.0"), a PDF of it embedded,
// and, for a document in another currency, the VAT once more in euro.
struct UblWriteOptions {
    QString version = QStringLiteral("2.1");
    bool embedPdf = false;
    bool vatInEuro = false;
};

// A UBL invoice or credit note of the stored document: its relation, lines, VAT per rate,
// totals, dates, reference and structured communication, with the dossier as the other
// party. Empty when the document is not a purchase or sales document of the dossier.
QByteArray ublOfDocument(QSqlDatabase db, int dossier, const DocKey &k, const UblWriteOptions &options = {});

// Links the content to the document as its next file, as an upload does; the file's number.
int linkDocumentFile(QSqlDatabase db, int dossier, const DocKey &k, const QString &filename, const QString &ext,
                     const QByteArray &content);

// The UBL document drawn as a PDF, as the PEPPOL preview and a linked file show it: the
// parties with address and VAT number, number, dates, the lines (quantity, unit, price,
// VAT rate, amount), the VAT per category and rate, the totals, the prepaid amount, the
// amount payable, the payment reference and the IBAN.
QByteArray ublPreviewPdf(TImportKSB &ubl);

void installLinkedUBL(StandinServer &server);

// "Demo BV": UBL files linked to demo documents as uploads (the dollar purchase with its
// VAT in euro too, a UBL 2.0 purchase, a sale with its PDF inside) and a provisional
// purchase credit note booked through the booking routine with its UBL linked. Once per
// data file; qvstandin --demo calls it after installing the application server, and so do
// the tests that drive the linked files. It adds a document to the demo journals, which the
// other modules' tests do not count on.
void seedLinkedUBLDemo(StandinServer &server);

} // namespace ksb::standin
