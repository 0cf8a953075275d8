#pragma once

// The suite's upload interface on the stand-in's job interface (POST, the file as body):
// - "uploadFile": a booking document for the scan journal JOURNAL of the dossier DOSID of
//   customer CLID, FILETYPE "PDF" (the body a PDF) or "XML" (a UBL invoice or credit
//   note). It is filed in the purchase or sales journal of the newest open fiscal year
//   whose scan journal that is, as the PEPPOL booking job files a document: a PDF as a
//   scan document holding the file.
// - "uploadqv5xml": an import file of the suite's XML format of USERNAME, a user of the
//   customer, for DOCUMENTTYPE "A" or "V": the documents table in its XML form, made
//   into an import file of that user and checked (Imports.h).
// KEY must be the dossier's API key with the kind 1 (read and write); a wrong key counts
// as a failed try of the dossier's key and of the caller's address (the secret brake).
// Answers: 200 taken in; 400 a value or the body is wrong; 403 the key, customer or user
// does not fit. A request may send a scan's size (kJobUploadMaxBody) only with the right
// key; other requests of the job interface keep its 64 KB.

#include <QSqlDatabase>

namespace ksb::standin {

class StandinServer;

// The demo dossier's purchase and sales journals get their scan journals ("SCANA",
// "SCANV"), which the upload interface files documents for.
void seedUploadDemo(QSqlDatabase db);

// Adds the two resources to the job interface.
void installUploadInterface(StandinServer &server);

} // namespace ksb::standin
