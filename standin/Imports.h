#pragma once

// Import files of purchase and sales documents on the stand-in. An import file (KSBIMP:
// kind, number, description, owner, comment, status, moment) holds documents read from a
// spreadsheet or from the suite's own XML import file; the server checks them, books the
// approved ones through the booking routine and settles their relations.
// - B_IMP_FromExcel: a new import file from the documents table (the memtable's stream;
//   only the columns of the kind's layout), owned by the session's user, checked and
//   booked when asked.
// - B_IMP_Geth: the documents ("QRY") with the counters xErr (new or with errors), xWarn
//   (approved) and xGood (booked).
// - B_IMP_BookDocuments, B_IMP_DeleteDoc, B_IMP_Reset (never a booked document),
//   B_IMP_SetOrUpdateKL ("S" an existing relation of the kind, "U" that relation from the
//   imported data), B_IMP_InsertKL, B_IMP_Delete, B_IMP_DeleteAll (status 2 only).
// - Job 1001: the check of one import file (TIMPCheckPars), its result with the counters.
// Every write needs a user's level. Document status: 0 new, 1 errors, 2 approved, 3
// booked; file status: 0 new, 1 being processed, 2 every document booked.

#include <QSqlDatabase>
#include <QString>

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

class StandinServer;

struct ImportCounts {
    int impnr = -1;
    int xErr = 0, xWarn = 0, xGood = 0;
    QString refusal; // why no import file was made; empty when it was
};

// Makes an import file of `kind` ("A" or "V") from the documents of `docs` for `owner`,
// then checks it and books its approved documents when asked; inside the caller's write.
ImportCounts createImportFile(QSqlDatabase db, int dossier, const QString &kind, const QString &oms,
                              const QString &comm, const QString &owner, const ksb::memtable::TFDMemTable &docs,
                              bool check, bool book);

void installImports(StandinServer &server);

// Takes the demo's import files away with the document they booked, for tests that count
// the demo journals' documents as the other families seed them.
void removeDemoImports(QSqlDatabase db);

} // namespace ksb::standin
