#pragma once

// Stand-in of the SEPA payment files: a file ("BETh": number, description, owner, status 0
// new, 1 processed, 2 closed) holds payment orders ("BETd1": one execution date and
// payment-information id each) of payments ("BETd2": beneficiary, amount, communication
// and the open item paid, when one is).
// - B_BET_Get lists the payment orders with their totals ("BET");
// - B_DOC_FD_BoekXML books the payments of a processed file into a statement, a line per
//   payment settling its item, and closes the file.
// The tables are known to the generic table reads. Writes need a user's level.

#include <QSqlDatabase>

#include <memory>

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

class StandinServer;

// The payment orders of the files as B_BET_Get lists them ("BET"; -1: every file, order,
// status), with the sum of their payments.
std::unique_ptr<ksb::memtable::TFDMemTable> paymentOrderRows(QSqlDatabase db, int dossier, int betnr, int payid, int status,
                                                              int order);
// The payments of an order as B_BETd2_Get lists them ("QRY"; volgnr -1: all); `order` is
// twice the column (name, communication, payment id, amount, currency) plus 1 for ascending.
std::unique_ptr<ksb::memtable::TFDMemTable> paymentRows(QSqlDatabase db, int dossier, int betnr, int payid, int volgnr,
                                                         int order);

// Creates the tables, seeds a processed demo file of three payments and adds the
// handlers. Call after installOpenItems.
void installPaymentFiles(StandinServer &server);

} // namespace ksb::standin
