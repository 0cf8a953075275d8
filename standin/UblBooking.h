#pragma once

// How the stand-in books a received UBL invoice or credit note as a purchase (kind "A")
// or sales document ("V"), provisionally, for the bookkeeper to check:
// - The relation: the client number the document gives, else the relation with the
//   party's VAT number, its PEPPOL id (EndpointID) or one of its identifiers; else the
//   relation of parameter row 123 (sales) or 124 (purchases), with a warning; else the
//   document is not booked ("Relatie niet gevonden").
// - One booking line per VAT subtotal (per account within it under method "U"). The
//   account and proposal by the row's method (`par1`): "N" the relation's parameters,
//   "J" the KSBUBLBTW row of the subtotal's category, "U" the lines' accounting code;
//   the row's account (`par2`) where none is set. The VAT code follows the category:
//   rates on the account's code (purchases) or the rate's code (sales), exempt without
//   VAT, reverse charge (AE) as co-contractor, intra-community (K) as such.
// - The total is the tax-inclusive amount and the VAT the tax-inclusive less the
//   tax-exclusive amount, signs as the document gives them (a credit note's lines below
//   0). A prepaid amount settles that much of the document's item in a miscellaneous
//   entry against the advance account (406 purchases, 46 sales), so the item left open
//   is the amount payable.
// - A currency other than the dossier's is booked in it at the dossier's rate of the
//   issue date; without a rate the document is not booked.

#include "Booking.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TImportKSB;

namespace ksb::standin {

struct UblBooking {
    BookingDocument doc;
    double prepaid = 0; // in the document's currency, on the sign of its total
    QString prepaidJournal, prepaidAccount;
    QStringList warnings;
    QString refusal; // not empty: the document is not booked, for this reason
};

// Reads the bytes as a UBL invoice or credit note for kind "A" (the supplier is the
// relation) or "V" (the customer), without a relation lookup; null when they are none,
// with the reason in `why`.
std::unique_ptr<TImportKSB> readUblDocument(const QByteArray &xml, const QString &kind, QString *why = nullptr);

// The relation the document's party is, by the rule above, without the fallback of row
// 123 or 124; empty when none.
QString ublRelation(QSqlDatabase db, int dossier, const QString &kind, TImportKSB &reader, const QByteArray &xml);

// The booking of the document read by `reader` (no relation lookup assigned; `xml` its
// bytes) in the journal of `key` (its sequence number is taken here).
UblBooking ublBooking(QSqlDatabase db, int dossier, const DocKey &key, TImportKSB &reader, const QByteArray &xml);

// Books it through the one booking routine, with the settlement of its prepaid amount,
// all or nothing; empty when booked, else why not. The caller holds the write transaction.
QString bookUbl(QSqlDatabase db, int dossier, const UblBooking &booking);

// The document's VAT per category and rate; when it gives none in its own currency (no
// TaxTotal, or one in the tax currency as well), that of its lines.
struct UblSubtotal {
    QString category; // in capitals; S or Z when the document names none
    double rate = 0, taxable = 0, vat = 0;
};
std::vector<UblSubtotal> ublSubtotals(TImportKSB &reader);

// What identifies the document among the received ones: its supplier (VAT number, else
// name) and number, in capitals.
QString ublIdentity(TImportKSB &reader);

} // namespace ksb::standin
