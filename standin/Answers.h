#pragma once

// What the stand-in's handlers share: the result records they answer with, the check for
// an open dossier, and statements run with bound values.

#include "BASE500Objects.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <initializer_list>
#include <memory>

namespace ksb::standin {

class Call;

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

// Rights levels of the bookkeeping module as the client knows them.
enum Level { LevelViewer = 1, LevelUser = 2, LevelAdmin = 3, LevelSysAdmin = 4 };

// The session user's bookkeeping level in the open dossier (0 without one).
int sessionLevel(Call &c);

// The one check of every write: a dossier is open and the session user's level in it is
// at least `minimum`. Otherwise answers the call's result with the reason (no dossier, or
// "U heeft onvoldoende rechten voor deze actie.") and returns false.
bool needsLevel(Call &c, int minimum = LevelUser);

// Runs a prepared statement; throws std::runtime_error naming `what` with the database's
// text when it fails.
void execOrThrow(QSqlQuery &q, const char *what);

// Prepares `sql`, binds `values` in order and runs it; throws std::runtime_error naming
// `what` with the database's text when it fails.
QSqlQuery runBound(QSqlDatabase db, const QString &sql, const QVariantList &values, const char *what);

// Runs each statement of a family's schema in order; throws as execOrThrow.
void runSchema(QSqlDatabase db, std::initializer_list<const char *> statements, const char *what);
template <std::size_t N>
void runSchema(QSqlDatabase db, const char *const (&statements)[N], const char *what)
{
    for (const char *sql : statements)
        runSchema(db, {sql}, what);
}

} // namespace ksb::standin
