#pragma once

// Received bank statement files (coded statements) and payroll statement files of a
// dossier in the stand-in: the uploads kept byte for byte, their reading and check, the
// statement made from a checked file, the proposals for its lines and their booking.
//
// File status: 0 received, 1 errors or warnings, 2 ready, 3 statement made, 4 analysed.
// Line status: 0 no proposal or refused, 1 proposal, 2 accepted, 3 booked, 4 booked by
// hand.

#include <QSqlDatabase>

#include <memory>

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

class StandinServer;

// Reads and checks every received file (status 0) of the dossier; answers how many.
int checkReceivedCodaFiles(QSqlDatabase db, int dossier);

// Analyses the lines of every statement made from a file (status 3 or 4); answers how many
// files.
int analyseOpenCodaFiles(QSqlDatabase db, int dossier);

struct DocKey;
// The statement file a statement was made from ("codanr", "dagb", "status"; no row for
// any other document), as a document read answers it.
std::unique_ptr<ksb::memtable::TFDMemTable> statementFileOf(QSqlDatabase db, int dossier, const DocKey &k);

// Registers the statement-file handlers, creates their tables and seeds the demo files.
void installCodaFiles(StandinServer &server);

} // namespace ksb::standin
