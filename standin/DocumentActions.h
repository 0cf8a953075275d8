#pragma once

// What the journals browser does to documents beside entering them: copying and reversing,
// moving to another fiscal year or journal, numbering and marking documents without
// number, removing a matching, locking, accepting and rejecting with the history of those
// decisions (KSBDOCA), the basic data of booked documents and the annual VAT listings that
// lock a document's relation (KSBBTWLH). Every write needs level 2 and a document of the
// session's dossier.

#include "Documents.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace ksb::memtable {
class TFDMemTable;
}
class TDOCh;

namespace ksb::standin {

class Call;
class StandinServer;

// The files linked to a document ("KSBDOCF"): the document's key, filenr, fname, oms, type.
std::unique_ptr<ksb::memtable::TFDMemTable> documentFiles(QSqlDatabase db, int dossier, const DocKey &k);

// True when the annual VAT listing of relation kind `kl` ("K" or "L") and calendar year
// `year` has been made: the relations of that kind's documents of that year stay as
// they are.
bool listingLocksRelation(QSqlDatabase db, int dossier, const QString &kl, int year);

// A typed document number in the stored form: digits padded to eight, "*SCAN*" as it is.
QString storedNumber(const QString &typed);

// Whether a number (with its revision) is taken in a journal by another document than
// sequence number `exceptVolgnr`; "*SCAN*" never is.
bool numberTaken(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb,
                 const QString &doc, const QString &revisie, int exceptVolgnr = -1);

// The refusal of a relation change in a year whose listing has been made.
QString relationLockedText(int year);

// Creates the history, listing and marker tables (also for servers without these
// handlers, whose document writes read them).
void prepareDocumentActionTables(QSqlDatabase db);

// The header save without booking lines for a document of status 2 or more: only its
// basic data change (number, revision, invoice, due and delivery dates, reference,
// structured communication, comment and relation, the relation's journal line following a
// new relation). Answers the call's result.
void updateBasicData(Call &c, const TDOCh &in);

// A small PDF of `pages` A4 pages, each with one line of text (the title, a VAT number
// and the page number) in a standard font; encrypted with `password` (as the user and the
// owner password) when one is given.
QByteArray demoPdf(const QString &title, int pages, const QString &password = QString());

// Creates the tables, seeds the demo attachments and history (with --demo) and registers
// the handlers.
void installDocumentActions(StandinServer &server);

} // namespace ksb::standin
