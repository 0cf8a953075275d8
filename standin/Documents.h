#pragma once

// The stand-in's document store: booking document headers (doc_headers) and their journal
// lines (doc_lines), the journals browser's reads and the life cycle of a document (add,
// check, book, undo, delete). Writes need the session user's bookkeeping level 2 and an
// open, bookable fiscal year; in a closed year only a system administrator deletes.

#include <QSqlDatabase>
#include <QString>

class TDOCSel;
class TResult;

namespace ksb::standin {

class StandinServer;

// Creates or extends the two tables, seeds the demo documents (with --demo) and registers
// the document handlers.
void installDocuments(StandinServer &server);

// Books the provisional documents of the selection in the dossier definitively: each one
// without critical errors goes to status 2. xGood counts the booked ones, xErr the ones
// left with their reasons in ExtMss; success only when nothing was left. Used by the
// definitive-booking call and by the job runner for a book-all job; the caller holds the
// write transaction.
std::unique_ptr<TResult> bookDocuments(QSqlDatabase db, int dossierId, const TDOCSel &sel);

} // namespace ksb::standin
