/*
 * Checks how a table name, field list, condition and sort order, given as text, become one
 * parameterised SELECT, and which texts are refused. buildTableQuery gives back either a query,
 * holding the SQL, the values for its placeholders in order and the column names, or nothing plus
 * an error text. Where a query is accepted its SQL is compared literally, so quoting, spacing and
 * column order are pinned as well. The field-list test goes one step further and runs the query
 * with answerTableQuery on a new Storage, to see the column types of the answer.
 */
#include "TableRead.h"

#include "MemTable.h"
#include "Storage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace ksb::standin;

// The 1 and 10 after the sort order come out as LIMIT 10 and OFFSET 0, so counting starts at one.
// The last 1 is the dossier, which becomes a filter of its own in front of the caller's condition.
TEST(TableRead, BuildsOneSelectWithEveryValueBound)
{
    QString error;
    const auto q = buildTableQuery(QStringLiteral("CL_DOS_BTW"), QStringLiteral("*"),
                                   QStringLiteral(" DOSSIERID=1 and (btwa >= 1 OR icl IN (1, 2)) AND NOT van IS NULL"),
                                   QStringLiteral("van desc, volgnr"), 1, 10, 1, &error);
    ASSERT_TRUE(q) << qPrintable(error);
    // The star is written out as named columns, and names typed in capitals come back in lower
    // case. The caller's whole condition stands in parentheses after the dossier filter: without
    // them an OR at its top level would bind more loosely than the AND and let in rows of other
    // dossiers.
    EXPECT_EQ(q->sql, QStringLiteral("SELECT \"dossierid\", \"volgnr\", \"van\", \"tot\", \"btwa\", \"icl\", \"btwl\", "
                                     "\"fiches\" FROM \"cl_dos_btw\" WHERE \"dossierid\" = ? AND (\"dossierid\" = ? AND "
                                     "(\"btwa\" >= ? OR \"icl\" IN (?,?)) AND NOT \"van\" IS NULL) ORDER BY \"van\" DESC, "
                                     "\"volgnr\" LIMIT ? OFFSET ?"));
    // Same order as the placeholders: the dossier from the argument, the caller's own dossierid=1,
    // btwa's 1, the 1 and 2 of the IN list, then limit 10 and offset 0.
    EXPECT_EQ(q->bindings, (QVariantList{1, 1LL, 1LL, 1LL, 2LL, 10, 0}));
}

TEST(TableRead, TextsAreBoundNeverPasted)
{
    QString error;
    const auto q = buildTableQuery(QStringLiteral("cl_emailservers"), QStringLiteral("ms_serverid, MS_OMSCHRIJVING"),
                                   QStringLiteral("ms_omschrijving LIKE 'x'' OR ''1''=''1'"), QString(), -1, -1, {}, &error);
    ASSERT_TRUE(q) << qPrintable(error);
    // This table gets no dossier filter, and the call passes none. The empty sort order and the
    // two -1 values leave out ORDER BY and LIMIT.
    EXPECT_EQ(q->sql, QStringLiteral("SELECT \"ms_serverid\", \"ms_omschrijving\" FROM \"cl_emailservers\" WHERE "
                                     "(\"ms_omschrijving\" LIKE ?)"));
    // Inside a quoted text a doubled quote stands for one quote, so the OR and the equals sign
    // belong to the text. The condition is a single LIKE with a single value.
    EXPECT_EQ(q->bindings, (QVariantList{QStringLiteral("x' OR '1'='1")}));
}

TEST(TableRead, RefusesWhatItDoesNotKnow)
{
    // A condition may name dossierid with the dossier of the call, as the first test does, but 2
    // is refused where the call passes 1, also in a list that holds 1 as well. A comparison has to
    // start with a column, which rules out 1=1. The column check reaches into distinct and sum, so
    // passhash stays unknown there too. A per-year name needs four digits after BJ: BJ003DAGB has
    // three.
    const struct {
        const char *name, *table, *fields, *where, *order, *message;
    } cases[] = {
        {"unknown table", "users; DROP TABLE users", "*", "", "", "Unknown table"},
        {"password column", "cl_users", "passhash", "", "", "Unknown column passhash"},
        {"unknown column in condition", "cl_emailservers", "*", "1=1", "", "A column name is expected"},
        {"statement after condition", "cl_emailservers", "*", "ms_port = 1; DELETE FROM users", "", "Unexpected character ';'"},
        {"comment", "cl_emailservers", "*", "ms_port = 1 -- x", "", "Unexpected"},
        {"function call", "cl_emailservers", "*", "ms_port = abs(1)", "", "A value is expected"},
        {"open text", "cl_emailservers", "*", "ms_host = 'x", "", "Unterminated text"},
        {"other dossier", "cl_dos_btw", "*", "dossierid = 2", "", "Access to another dossierid is refused"},
        {"other dossier in list", "cl_dos_btw", "*", "dossierid in (1, 2)", "", "Access to another dossierid"},
        {"bad order", "cl_emailservers", "*", "", "ms_port; DROP", "Bad sort order"},
        {"order direction", "cl_emailservers", "*", "", "ms_port sideways", "Bad sort order"},
        {"expression as field", "cl_emailservers", "ms_port + 1", "", "", "Bad field"},
        {"sub-select as field", "cl_emailservers", "(select passhash from users)", "", "", "Bad field"},
        {"quoted alias", "cl_emailservers", "ms_port as \"x\" from users --", "", "", "Bad field"},
        {"distinct not first", "cl_emailservers", "ms_port, distinct(ms_host)", "", "", "Bad field"},
        {"distinct of a hidden column", "cl_users", "distinct(passhash)", "", "", "Unknown column passhash"},
        {"sum of a hidden column", "cl_users", "convert(numeric(15,4),sum(passhash))", "", "", "Unknown column passhash"},
        {"sum of an expression", "cl_emailservers", "convert(numeric(15,4),sum(ms_port * 2))", "", "", "Bad field"},
        {"per-year table without its year", "dagb", "*", "", "", "Unknown table"},
        {"per-year table with a short year", "BJ003DAGB", "*", "", "", "Unknown table"},
        {"per-year table of an unknown kind", "BJ0003PASSWORDS", "*", "", "", "Unknown table"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto q = buildTableQuery(QLatin1String(row.table), QLatin1String(row.fields), QLatin1String(row.where),
                                       QLatin1String(row.order), -1, -1, 1, &error);
        EXPECT_FALSE(q);
        // The message column may hold just a part of the error text, such as "Unexpected" for the
        // comment row.
        EXPECT_TRUE(error.contains(QLatin1String(row.message))) << qPrintable(error);
    }
}

TEST(TableRead, FieldListsWithAliasesAndDistinct)
{
    // Column names come back in lower case, but an alias keeps the case it was typed in: "MS_HOST
    // as Host" gives "ms_host" AS "Host". The convert around a sum is dropped from the SQL, and
    // the sum keeps the Integer type of ms_port.
    const struct {
        const char *fields;
        const char *select; // the SELECT list as built
        QStringList columns; // the dataset's column names
        const char *types;   // the answer's column types: an alias keeps its source column's type
    } cases[] = {
        {" * ",
         "\"ms_serverid\", \"ms_omschrijving\", \"ms_host\", \"ms_port\", \"ms_tls\", \"ms_useusersettings\", "
         "\"ms_serveraddr\", \"ms_tlsversion\"",
         {"ms_serverid", "ms_omschrijving", "ms_host", "ms_port", "ms_tls", "ms_useusersettings", "ms_serveraddr",
          "ms_tlsversion"},
         "Integer,String,String,Integer,String,Integer,String,String"},
        {"MS_HOST as Host, ms_port", "\"ms_host\" AS \"Host\", \"ms_port\"", {"Host", "ms_port"}, "String,Integer"},
        {"ms_port AS poort, ms_serverid as Id", "\"ms_port\" AS \"poort\", \"ms_serverid\" AS \"Id\"", {"poort", "Id"},
         "Integer,Integer"},
        {"distinct(ms_host)", "DISTINCT \"ms_host\"", {"ms_host"}, "String"},
        {"Distinct ( ms_host ) AS tag, ms_tls", "DISTINCT \"ms_host\" AS \"tag\", \"ms_tls\"", {"tag", "ms_tls"},
         "String,String"},
        {"distinct(ms_useusersettings) as eigen", "DISTINCT \"ms_useusersettings\" AS \"eigen\"", {"eigen"}, "Integer"},
        // A sum is its own field, named after its column unless given an alias.
        {"convert(numeric(15,4),sum(ms_port))", "SUM(\"ms_port\") AS \"ms_port\"", {"ms_port"}, "Integer"},
        {"Convert( numeric(15, 4), SUM(ms_port) ) as totaal, ms_tls", "SUM(\"ms_port\") AS \"totaal\", \"ms_tls\"",
         {"totaal", "ms_tls"}, "Integer,String"},
    };
    // Declared before the storage, so it is destroyed after it and the directory outlives the
    // database file in use.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Storage storage(dir.filePath(QStringLiteral("standin.db")));
    for (const auto &row : cases) {
        SCOPED_TRACE(row.fields);
        QString error;
        const auto q = buildTableQuery(QStringLiteral("cl_emailservers"), QLatin1String(row.fields), QString(),
                                       QString(), -1, -1, {}, &error);
        ASSERT_TRUE(q) << qPrintable(error);
        EXPECT_EQ(q->sql, QStringLiteral("SELECT ") + QLatin1String(row.select) + QStringLiteral(" FROM \"cl_emailservers\""));
        EXPECT_EQ(q->columns, row.columns);
        // Running the query also shows that the database accepts the SQL, which the comparison of
        // texts above cannot.
        const auto answer = answerTableQuery(storage.db(), *findKnownTable(QStringLiteral("cl_emailservers")), *q, &error);
        ASSERT_TRUE(answer) << qPrintable(error);
        QStringList types;
        for (int i = 0; i < answer->FieldCount(); ++i)
            types << ksb::memtable::fieldTypeName(answer->Fields(i).DataType());
        EXPECT_EQ(types.join(QLatin1Char(',')), QLatin1String(row.types));
    }
}

// The digits after BJ choose the fiscal year, and the rest of the name chooses the table:
// BJ0003dagb reads "dagboeken" with bjnr 3. Case and surrounding spaces make no difference.
TEST(TableRead, PerYearTablesAreReadForTheirFiscalYear)
{
    for (const char *name : {"BJ0003dagb", "bj0003DAGB", "  BJ0003Dagb "}) {
        SCOPED_TRACE(name);
        QString error;
        const auto q = buildTableQuery(QLatin1String(name), QStringLiteral("dagb, oms"), QStringLiteral("soortdoc = 'A'"),
                                       QStringLiteral("dagb"), -1, -1, 1, &error);
        ASSERT_TRUE(q) << qPrintable(error);
        EXPECT_EQ(q->sql, QStringLiteral("SELECT \"dagb\", \"oms\" FROM \"dagboeken\" WHERE \"dossierid\" = ? AND "
                                         "\"bjnr\" = ? AND (\"soortdoc\" = ?) ORDER BY \"dagb\""));
        // Dossier 1 and year 3 come before the caller's own value, because both filters stand in
        // front of the parenthesised condition.
        EXPECT_EQ(q->bindings, (QVariantList{1, 3, QStringLiteral("A")}));
    }
}
