#pragma once

// What the stand-in's handlers share: the result records they answer with, a read's
// answer and refusal (pResult beside the dataset container), the checks for an open
// dossier, a selection and the user's level, and statements run with bound values.

#include "BASE500Objects.h"
#include "StandinServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantHash>
#include <QVariantList>

#include <QList>

#include <initializer_list>
#include <memory>
#include <vector>

namespace ksb::memtable {
class TFDMemTable;
enum class FieldType;
} // namespace ksb::memtable

namespace ksb::datasnap {
class TFDJSONDataSets;
} // namespace ksb::datasnap

namespace ksb::standin {

class Call;

// A text for a NOT NULL column: a null string is stored as empty.
inline QString notNull(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// A result record: success, or failure with its text for the user (ExtMss) and the
// internal one (IntMss); a failure has error code 1.
std::unique_ptr<TResult> resultOf(bool ok, const QString &ext = QString(), const QString &intern = QString());
inline std::unique_ptr<TResult> okResult()
{
    return resultOf(true);
}
inline std::unique_ptr<TResult> failure(const QString &ext, const QString &intern = QString())
{
    return resultOf(false, ext, intern);
}

// True when the session has a dossier open; otherwise answers the call's result with
// "Er is geen dossier geopend." and returns false.
bool needsDossier(Call &c);

// Answers the call's result record.
void answerResult(Call &c, std::unique_ptr<TResult> r);

// Answers the call's result record with the failure `text` and returns false: the end of a
// check that stops its handler.
bool refuseCall(Call &c, const QString &text);

// For a read that answers a dataset container and an out-parameter pResult: without an
// open dossier answers "Er is geen dossier geopend." with an empty container and returns
// true.
bool refuseReadWithoutDossier(Call &c);

// A read's refusal: the reason (for the user, and the internal one) in pResult beside an
// empty container.
void refuseRead(Call &c, const QString &ext, const QString &intern = QString());

// The selection record a read receives as its first argument, of kind `Sel`: null after
// answering the read's refusal when no dossier is open or no such selection came ("Geen
// selectie ontvangen.").
template <class Sel>
std::unique_ptr<Sel> readSelection(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return nullptr;
    auto record = c.inRecord(0);
    if (!dynamic_cast<Sel *>(record.get())) {
        refuseRead(c, QStringLiteral("Geen selectie ontvangen."));
        return nullptr;
    }
    return std::unique_ptr<Sel>(static_cast<Sel *>(record.release()));
}

// A read's answer: `table` as the container's one dataset `name`, beside a successful
// pResult.
void answerDataSet(Call &c, const QString &name, std::unique_ptr<ksb::memtable::TFDMemTable> table);

// A read's answer of several datasets: the container `sets` beside a successful pResult.
void answerDataSets(Call &c, const ksb::datasnap::TFDJSONDataSets &sets);

// A list read's answer: the rows of `q` as the container's one dataset "QRY" with the
// given column names and types (see tableFromQuery), beside a successful pResult.
void answerRows(Call &c, QSqlQuery &q, const QStringList &columns, const QList<ksb::memtable::FieldType> &types);

// Rights levels of the bookkeeping module as the client knows them.
enum Level { LevelViewer = 1, LevelUser = 2, LevelAdmin = 3, LevelSysAdmin = 4 };

// The one access rule for dossiers, serving both the dossier list (S_Open_Dossiers) and
// opening one (B_OpenSession): a user may open every dossier of the user's own customer,
// at the user's bookkeeping level. Ownership grants nothing more: it is shown in the list
// ("IsOwner": the user owns the dossier, or it has none), and the level alone decides
// what the user may change.
struct DossierAccess {
    int dossierId = 0;
    QString naam;
    int level = 0;
    bool isOwner = false;
    QString pwreq;  // "J", "B", "C" or "N"
    QString pwhash; // the dossier password's hash
};
// The dossiers the user may open whose name matches the LIKE pattern (any case), by
// name; only `dossierId` when it is 0 or more.
std::vector<DossierAccess> accessibleDossiers(QSqlDatabase db, int klantId, const QString &login,
                                              const QString &namePattern = QStringLiteral("%"), int dossierId = -1);

// The session user's bookkeeping level in the open dossier by the access rule above (0
// without one, or when the user may not open it).
int sessionLevel(Call &c);

// The one check of every write: a dossier is open and the session user's level in it is
// at least `minimum`. Otherwise answers the call's result with the reason (no dossier, or
// "U heeft onvoldoende rechten voor deze actie.") and returns false.
bool needsLevel(Call &c, int minimum = LevelUser);

// The fiscal year a write changes: needsLevel's check at a user's level, then the year
// `year` (0 or less: the year the session has open) must be one of the dossier's and not
// closed. Gives its number in `nr`; otherwise answers the call's result with the reason
// and returns false.
bool writableFiscalYear(Call &c, int year, int &nr);
// The state of fiscal year `nr` of the session's dossier, for writes that answer no reason.
enum class YearState { Missing, Open, Closed };
YearState fiscalYearState(Call &c, int nr);

// The document named by the call's first four arguments (fiscal year, kind, journal,
// sequence number) exists in the session's dossier; otherwise answers the call's result
// with "Document niet gevonden." and returns false.
bool needsDocumentArgs(Call &c);

// A write handler run whole in one write transaction: what it checks before writing (a
// status, a free number, a row that must or must not exist) stays so until its change is
// stored. Writes it makes through storage().writeTransaction join that transaction.
Handler underWriteLock(Handler write);

// Runs a prepared statement; throws std::runtime_error naming `what` with the database's
// text when it fails.
void execOrThrow(QSqlQuery &q, const char *what);

// Prepares `sql`, binds `values` in order and runs it; throws std::runtime_error naming
// `what` with the database's text when it fails.
QSqlQuery runBound(QSqlDatabase db, const QString &sql, const QVariantList &values, const char *what);
// The same on the server's store.
QSqlQuery runBound(Call &c, const QString &sql, const QVariantList &values, const char *what);

// Adds one row to `table` with `verb` ("INSERT" or "INSERT OR REPLACE"): the columns are
// the names of `values` (the family's own, never the client's) in sorted order, the values
// bound; throws as runBound.
void insertRow(QSqlDatabase db, const char *verb, const QString &table, const QVariantHash &values, const char *what);

// Runs each statement of a family's schema in order; throws as execOrThrow.
void runSchema(QSqlDatabase db, std::initializer_list<const char *> statements, const char *what);
template <std::size_t N>
void runSchema(QSqlDatabase db, const char *const (&statements)[N], const char *what)
{
    for (const char *sql : statements)
        runSchema(db, {sql}, what);
}

// The rows of a query as a table with the given column names and types (String where a
// type is missing); a NULL leaves its cell empty.
std::unique_ptr<ksb::memtable::TFDMemTable> tableFromQuery(QSqlQuery &q, const QStringList &columns,
                                                           const QList<ksb::memtable::FieldType> &types);

} // namespace ksb::standin
