#pragma once

// The generic table read of the stand-in: a table name, a column list, a condition, an
// order and a row range, as the client's table reads send them, turned into one SELECT
// whose every value is a bound parameter. Only known tables and columns pass (names
// compared without regard to case); the condition grammar is small:
//
//   condition := term { (AND | OR) term }
//   term      := [NOT] ( "(" condition ")"
//                      | column (= | <> | != | < | <= | > | >=) value
//                      | column [NOT] LIKE value
//                      | column IS [NOT] NULL
//                      | column [NOT] IN "(" value { "," value } ")" )
//   value     := 'text' (a quote doubled inside) | number
//
// The column list is "*" (every column) or fields separated by commas:
//   field     := column [AS alias] | DISTINCT "(" column ")" [AS alias]   (DISTINCT first only)
//
// Rows are always limited to the session's scope (its dossier or customer), and a
// condition that names another dossier or customer is refused. A condition is parsed in
// time linear in its length; one longer than kMaxConditionLength characters is refused.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

class QSqlDatabase;

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

constexpr qsizetype kMaxConditionLength = 1 << 20;

struct KnownTable {
    QString name;         // as the client names it
    QString sqlName;      // the stand-in's table
    QStringList columns;  // as the stand-in stores them (lower case)
    QString scopeColumn;  // "dossierid", "klantid" or empty
    // A table per fiscal year: named "BJ" + the fiscal-year number in four digits + name
    // ("BJ0003dagb"), stored with that number in the column "bjnr".
    bool perYear = false;
    // Cells that only administrators read: `column` of the rows whose `keyColumn` holds
    // one of `keys` (secrets kept in a general table).
    struct AdminCells {
        QString keyColumn;
        QVariantList keys;
        QString column;
    };
    QVector<AdminCells> adminOnly = {};
};

// The tables the generic reads may name.
const QVector<KnownTable> &knownTables();
// Adds tables to those the reads may name; one of the same name replaces the known one.
// Called while setting the server up, before it serves.
void registerKnownTables(const QVector<KnownTable> &tables);
const KnownTable *findKnownTable(const QString &name);
// The fiscal-year number of a per-year table name ("BJ0003dagb": 3), or -1.
int fiscalYearOfTable(const QString &name);

struct TableQuery {
    QString sql;
    QVariantList bindings;
    QStringList columns;       // selected columns as the answer names them (the alias where one is given), in order
    QStringList sourceColumns; // the stored column each selected column reads
    // The reader is no administrator: the table's admin-only cells come back empty (all
    // of the column's cells when the key column is not selected).
    bool hideAdminCells = false;
};

// Builds the query or returns the reason it is refused in *error.
std::optional<TableQuery> buildTableQuery(const QString &table, const QString &fields, const QString &where,
                                          const QString &order, int from, int to, const QVariant &scopeValue,
                                          QString *error);

// Runs a built query and answers its rows as a table, each column typed as the stored
// column it reads: an alias or distinct() keeps its source's type. Nullptr with the
// reason in *error when the query fails.
std::unique_ptr<ksb::memtable::TFDMemTable> answerTableQuery(QSqlDatabase db, const KnownTable &table,
                                                             const TableQuery &query, QString *error);

} // namespace ksb::standin
