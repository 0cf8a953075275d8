#pragma once

// The stand-in's document store: booking document headers (doc_headers) and their journal
// lines (doc_lines), the journals browser's reads and the life cycle of a document (add,
// check, book, undo, delete). Writes need the session user's bookkeeping level 2 and an
// open, bookable fiscal year; in a closed year only a system administrator deletes.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class TDOCSel;
class TRPars;
class TResult;

#include "MemTable.h"

#include <initializer_list>

class QSqlQuery;

namespace ksb::standin {

class Call;
class StandinServer;

// The key of one document.
struct DocKey {
    int bjnr = 0;
    QString soortdoc, dagb;
    int volgnr = 0;
};

inline constexpr const char *kKeyWhere = "dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ?";
inline QVariantList keyValues(int dossier, const DocKey &k)
{
    return {dossier, k.bjnr, k.soortdoc, k.dagb, k.volgnr};
}

// The header's status, or -1 when the document does not exist.
int statusOf(QSqlDatabase db, int dossier, const DocKey &k);

// Why nothing may be booked in fiscal year `bjnr` (it does not exist, is closed or lacks
// centralisation accounts), or empty when it is open for booking.
QString bookingYearRefusal(QSqlDatabase db, int dossier, int bjnr);

// The write rules of a fiscal year for the session: open and bookable, or for deletes
// closed years too when the user is a system administrator. Answers the refusal itself.
bool mayWriteIn(Call &c, int bjnr, bool isDelete);

// A column of an answer's dataset.
struct OutColumn {
    const char *name;
    ksb::memtable::FieldType type;
    int size;
};
// A dataset of these columns filled from the rows of a run query (columns it lacks stay
// empty).
std::unique_ptr<ksb::memtable::TFDMemTable> tableFrom(QSqlQuery &q, const OutColumn *cols, int count);
inline std::unique_ptr<ksb::memtable::TFDMemTable> tableFrom(QSqlQuery &q, std::initializer_list<OutColumn> cols)
{
    return tableFrom(q, cols.begin(), int(cols.size()));
}

// Whether the fiscal year has a journal of that code and kind.
bool journalExists(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb);

// The documents of a selection in the dossier, whatever its row range, by key.
std::vector<DocKey> selectedKeys(QSqlDatabase db, int dossier, const TDOCSel &sel);

// The journals browser's rows of a selection ("DOCH" of B_DOC_Get), one per document for
// every QRYnr but 1; reports read the same rows as the window.
std::unique_ptr<ksb::memtable::TFDMemTable> documentList(QSqlDatabase db, int dossier, const TDOCSel &sel);

// The one header row of a document with the list's columns (every column a header reads).
std::unique_ptr<ksb::memtable::TFDMemTable> documentHeaderRow(QSqlDatabase db, int dossier, const DocKey &k);

// The one check of a document, its counts and texts put into `r`.
void checkInto(QSqlDatabase db, int dossier, const DocKey &k, TResult &r);

// Creates or extends the two tables, seeds the demo documents (with --demo) and registers
// the document handlers.
void installDocuments(StandinServer &server);

// The highest definitive number of a journal; "*SCAN*" when it holds only documents
// without number; empty when it holds none.
QString lastNumber(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb);

// The number a new document of the journal gets when none is asked: the last one plus 1,
// in eight digits ("00000001" in a journal without a numeric last number).
QString nextJournalNumber(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb);

// Books the provisional documents of the selection in the dossier definitively: each one
// without critical errors goes to status 2. xGood counts the booked ones, xErr the ones
// left with their reasons in ExtMss; success only when nothing was left. Used by the
// definitive-booking call and by the job runner for a book-all job; the caller holds the
// write transaction.
std::unique_ptr<TResult> bookDocuments(QSqlDatabase db, int dossierId, const TDOCSel &sel);

// What a book-all job asks beyond a user's level, as a booking asked directly: a selection
// of documents in a fiscal year that may be booked. Empty when it may run, else the reason.
QString bookingJobRefusal(QSqlDatabase db, int dossierId, const TRPars &pars);

} // namespace ksb::standin
