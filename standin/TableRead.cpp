/*
 * Turns a request to read a table into a SELECT with bound values and runs it into a memory table.
 * buildTableQuery looks the table up in a list of known ones and checks fields, condition and sort
 * order against its columns; the condition is cut into tokens and rebuilt by ConditionParser.
 * answerTableQuery then runs the query, gives each field a type from the stored column's
 * declaration and copies the rows. TableQuery links the two steps: it pairs every answered column
 * with its stored column, so that types and administrator cells are still found behind an alias.
 */
#include "TableRead.h"

#include "MemTable.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace ksb::standin {

namespace {

// The one list that knownTables() reads and registerKnownTables() changes, made at the first call.
// An entry holds the requested name, the stored table, the readable columns, the column that
// limits rows to the caller's scope (empty for none) and whether the table belongs to a fiscal
// year. Columns are written in lower case because requested names are lowered before an exact
// lookup. A column left out, such as passhash of users, cannot be selected, tested or sorted on.
QVector<KnownTable> &tableList()
{
    static QVector<KnownTable> tables = {
        {QStringLiteral("cl_emailservers"), QStringLiteral("cl_emailservers"),
         {QStringLiteral("ms_serverid"), QStringLiteral("ms_omschrijving"), QStringLiteral("ms_host"),
          QStringLiteral("ms_port"), QStringLiteral("ms_tls"), QStringLiteral("ms_useusersettings"),
          QStringLiteral("ms_serveraddr"), QStringLiteral("ms_tlsversion")},
         QString()},
        {QStringLiteral("cl_dos_btw"), QStringLiteral("cl_dos_btw"),
         {QStringLiteral("dossierid"), QStringLiteral("volgnr"), QStringLiteral("van"), QStringLiteral("tot"),
          QStringLiteral("btwa"), QStringLiteral("icl"), QStringLiteral("btwl"), QStringLiteral("fiches")},
         QStringLiteral("dossierid")},
        {QStringLiteral("cl_resourcestrings"), QStringLiteral("cl_resourcestrings"),
         {QStringLiteral("id"), QStringLiteral("taal0"), QStringLiteral("taal1"), QStringLiteral("taal2"),
          QStringLiteral("taal3")},
         QString()},
        {QStringLiteral("cl_users"), QStringLiteral("users"),
         {QStringLiteral("klantid"), QStringLiteral("loginname"), QStringLiteral("userfullname"),
          QStringLiteral("isadmin"), QStringLiteral("stijl"), QStringLiteral("schaal")},
         QStringLiteral("klantid")},
        // The dossier's numbered bookkeeping parameters (written by B_PAR_KSBPM1_UPDATE).
        {QStringLiteral("KSBpm1"), QStringLiteral("ksbpm1"),
         {QStringLiteral("dossierid"), QStringLiteral("nr"), QStringLiteral("oms"), QStringLiteral("par1"),
          QStringLiteral("par2"), QStringLiteral("getal1"), QStringLiteral("getal2"), QStringLiteral("datum1"),
          QStringLiteral("datum2")},
         QStringLiteral("dossierid")},
        // The numbered parameters of one fiscal year (written by B_PAR_BJpm1_Update).
        {QStringLiteral("pm1"), QStringLiteral("bjpm1"),
         {QStringLiteral("dossierid"), QStringLiteral("bjnr"), QStringLiteral("nr"), QStringLiteral("oms"),
          QStringLiteral("par1"), QStringLiteral("par2"), QStringLiteral("getal1"), QStringLiteral("getal2"),
          QStringLiteral("datum1"), QStringLiteral("datum2")},
         QStringLiteral("dossierid"), true},
        // The journals of one fiscal year.
        {QStringLiteral("dagb"), QStringLiteral("dagboeken"),
         {QStringLiteral("dossierid"), QStringLiteral("bjnr"), QStringLiteral("dagb"), QStringLiteral("soortdoc"),
          QStringLiteral("oms"), QStringLiteral("brs"), QStringLiteral("munt"), QStringLiteral("muntdec"),
          QStringLiteral("isdefault"), QStringLiteral("scandagb"), QStringLiteral("dtype"), QStringLiteral("dsoort"),
          QStringLiteral("params")},
         QStringLiteral("dossierid"), true},
        {QStringLiteral("cl_dossiers"), QStringLiteral("dossiers"),
         {QStringLiteral("dossierid"), QStringLiteral("klantid"), QStringLiteral("naam"), QStringLiteral("owner"),
          QStringLiteral("pwreq")},
         QStringLiteral("klantid")},
    };
    return tables;
}

} // namespace

const QVector<KnownTable> &knownTables()
{
    return tableList();
}

// An entry with the same name and the same perYear replaces the old one, so a yearly and a plain
// table can share a name. Adding an entry may move the whole list in memory, which makes pointers
// from findKnownTable() invalid; register tables before queries are built.
void registerKnownTables(const QVector<KnownTable> &tables)
{
    for (const KnownTable &t : tables) {
        auto &list = tableList();
        auto it = std::find_if(list.begin(), list.end(), [&t](const KnownTable &k) {
            return k.name.compare(t.name, Qt::CaseInsensitive) == 0 && k.perYear == t.perYear;
        });
        if (it != list.end())
            *it = t;
        else
            list.push_back(t);
    }
}

namespace {

// Captures the year and the table name: BJ2024dagb gives 2024 and dagb.
const QRegularExpression &perYearName()
{
    static const QRegularExpression re(QStringLiteral(R"(^BJ(\d{4})(\w+)$)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

// Gives -1 for a name without a year. buildTableQuery asks only for yearly tables, whose names
// have already matched the pattern in findKnownTable().
int fiscalYearOfTable(const QString &name)
{
    const QRegularExpressionMatch m = perYearName().match(name.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A yearly entry is found only by its name with the year in front, a plain entry only by its whole
// name. With the entries above, BJ2024dagb is found and dagb alone is not. The pointer leads into
// the shared list, so the caller does not own it.
const KnownTable *findKnownTable(const QString &name)
{
    const QString n = name.trimmed();
    const QRegularExpressionMatch m = perYearName().match(n);
    for (const KnownTable &t : knownTables()) {
        if (t.perYear ? (m.hasMatch() && t.name.compare(m.captured(2), Qt::CaseInsensitive) == 0)
                      : t.name.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

namespace {

struct Token {
    enum Kind { Word, Text, Number, Symbol, End } kind = End;
    QString text;
};

// Splits a condition into words, quoted texts, numbers and symbols.
bool tokenize(const QString &s, QVector<Token> &out, QString *error)
{
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Keywords such as AND or LIKE come out as words too; the parser tells them from
            // column names by their place.
            int j = i;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            out.push_back({Token::Word, s.mid(i, j - i)});
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1].isDigit())) {
            // A minus sign belongs to the number only when a digit follows directly. Something
            // like 1.2.3 passes here as one token and is refused when value() converts it.
            int j = i + 1;
            while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            int j = i + 1;
            for (;;) {
                if (j >= s.size()) {
                    *error = QStringLiteral("Unterminated text in the condition.");
                    return false;
                }
                if (s[j] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote within the text, so 'd''Or' yields
                    // d'Or; a single one ends the text.
                    if (j + 1 < s.size() && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j++];
            }
            out.push_back({Token::Text, text});
            i = j + 1;
        } else {
            // Pairs are tried before single characters, otherwise <= would fall apart into < and
            // =. A lone exclamation mark fits neither and is refused.
            static const QStringList two = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("!=")};
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                out.push_back({Token::Symbol, pair});
                i += 2;
            } else if (QStringLiteral("=<>(),").contains(c)) {
                out.push_back({Token::Symbol, QString(c)});
                ++i;
            } else {
                *error = QStringLiteral("Unexpected character '%1' in the condition.").arg(c);
                return false;
            }
        }
    }
    // The closing End token lets the parser look at the current token without testing for the end
    // of the list.
    out.push_back({Token::End, QString()});
    return true;
}

// Lists longer than this are bound as one value instead of one value per element.
constexpr qsizetype kBoundListValues = 64;

// Parses by recursive descent: condition() joins terms, term() reads a comparison or a bracketed
// condition, value() reads one literal. The SQL it writes is made of fixed words, known column
// names and question marks, while literals go into the bindings in the same order. Tokens and
// table are held by reference and must outlive the parser.
class ConditionParser {
public:
    ConditionParser(const QVector<Token> &tokens, const KnownTable &table, const QVariant &scope)
        : m_t(tokens), m_table(table), m_scope(scope)
    {
    }

    // On failure sql and bindings may hold a half-built condition, which the caller has to drop.
    bool parse(QString &sql, QVariantList &bindings, QString *error)
    {
        m_error = error;
        if (!condition(sql, bindings, 0))
            return false;
        // Refuses what follows a complete condition, such as a closing bracket too many.
        if (m_t[m_pos].kind != Token::End)
            return fail(QStringLiteral("Unexpected '%1' in the condition.").arg(m_t[m_pos].text));
        return true;
    }

private:
    bool fail(const QString &e)
    {
        *m_error = e;
        return false;
    }
    bool isWord(const char *w) const
    {
        return m_t[m_pos].kind == Token::Word && m_t[m_pos].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *s) const { return m_t[m_pos].kind == Token::Symbol && m_t[m_pos].text == QLatin1String(s); }

    // AND and OR are passed on in the order written, without grouping them here; the database
    // applies its own precedence, AND before OR.
    bool condition(QString &sql, QVariantList &b, int depth)
    {
        // The outermost condition has depth 0 and each bracket adds one, so 20 nested brackets are
        // accepted and the 21st is refused. This bounds the recursion, and with it the stack a
        // request can use.
        if (depth > 20)
            return fail(QStringLiteral("The condition nests too deeply."));
        if (!term(sql, b, depth))
            return false;
        while (isWord("AND") || isWord("OR")) {
            sql += isWord("AND") ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            ++m_pos;
            if (!term(sql, b, depth))
                return false;
        }
        return true;
    }

    // Moves past the token only when it was a usable literal; a word is refused, so a column
    // cannot be compared with another column.
    bool value(QVariant &v)
    {
        const Token &t = m_t[m_pos];
        if (t.kind == Token::Text) {
            v = t.text;
        } else if (t.kind == Token::Number) {
            bool ok = false;
            // Whole numbers stay integers. 12.50, or a number too large for 64 bits, becomes a
            // floating-point value.
            const qlonglong n = t.text.toLongLong(&ok);
            v = ok ? QVariant(n) : QVariant(t.text.toDouble(&ok));
            if (!ok)
                return fail(QStringLiteral("'%1' is no number.").arg(t.text));
        } else {
            return fail(QStringLiteral("A value is expected in the condition."));
        }
        ++m_pos;
        return true;
    }

    bool term(QString &sql, QVariantList &b, int depth)
    {
        // This NOT turns round the whole bracket or comparison after it; the one read after the
        // column name belongs to LIKE or IN.
        if (isWord("NOT")) {
            ++m_pos;
            sql += QStringLiteral("NOT ");
        }
        if (isSymbol("(")) {
            ++m_pos;
            sql += QLatin1Char('(');
            if (!condition(sql, b, depth + 1))
                return false;
            if (!isSymbol(")"))
                return fail(QStringLiteral("A closing parenthesis is missing in the condition."));
            ++m_pos;
            sql += QLatin1Char(')');
            return true;
        }
        if (m_t[m_pos].kind != Token::Word)
            return fail(QStringLiteral("A column name is expected in the condition."));
        // Checked against the table's list before it enters the SQL, as names cannot be bound like
        // values. The message below shows the name as it was typed.
        const QString column = m_t[m_pos].text.toLower();
        if (!m_table.columns.contains(column))
            return fail(QStringLiteral("Unknown column %1 of table %2.").arg(m_t[m_pos].text, m_table.name));
        ++m_pos;
        // Naming another scope value with = or IN gives an error instead of an empty answer. The
        // limit on the rows themselves does not rest on this check but on the scope condition that
        // buildTableQuery adds to the query.
        const bool scoped = !m_table.scopeColumn.isEmpty() && column == m_table.scopeColumn;
        const QString quoted = QLatin1Char('"') + column + QLatin1Char('"');
        bool negate = false;
        if (isWord("NOT")) {
            negate = true;
            ++m_pos;
        }
        if (isWord("LIKE")) {
            ++m_pos;
            QVariant v;
            if (!value(v))
                return false;
            sql += quoted + (negate ? QStringLiteral(" NOT LIKE ?") : QStringLiteral(" LIKE ?"));
            b << v;
            return true;
        }
        if (isWord("IN")) {
            ++m_pos;
            if (!isSymbol("("))
                return fail(QStringLiteral("IN needs a list in parentheses."));
            ++m_pos;
            // A value is read before a closing bracket is accepted, so an empty list is refused
            // and values holds at least one element afterwards.
            QVariantList values;
            for (;;) {
                QVariant v;
                if (!value(v))
                    return false;
                // Compared as text, because the literal may be quoted or not: '12' and 12 both
                // match a scope of 12.
                if (scoped && !negate && v.toString() != m_scope.toString())
                    return fail(QStringLiteral("Access to another %1 is refused.").arg(column));
                values << v;
                if (isSymbol(",")) {
                    ++m_pos;
                    continue;
                }
                if (isSymbol(")")) {
                    ++m_pos;
                    break;
                }
                return fail(QStringLiteral("IN needs a list in parentheses."));
            }
            sql += quoted + (negate ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN "));
            // 64 values are still bound one by one, 65 go into the JSON form, which needs a single
            // binding whatever the length.
            if (values.size() <= kBoundListValues) {
                // Three values repeat to "?,?,?," and chopping the last comma leaves (?,?,?).
                sql += QLatin1Char('(') + QStringLiteral("?,").repeated(values.size()).chopped(1) + QLatin1Char(')');
                b += values;
            } else {
                // A long list travels as one JSON array, in time linear in its length.
                sql += QStringLiteral("(SELECT value FROM json_each(?))");
                b << QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(values)).toJson(QJsonDocument::Compact));
            }
            return true;
        }
        if (negate)
            return fail(QStringLiteral("NOT must be followed by LIKE or IN here."));
        // NULL is a word and not a literal, so value() refuses it after = and IS is the way to
        // test for it.
        if (isWord("IS")) {
            ++m_pos;
            bool not_ = false;
            if (isWord("NOT")) {
                not_ = true;
                ++m_pos;
            }
            if (!isWord("NULL"))
                return fail(QStringLiteral("IS must be followed by NULL or NOT NULL."));
            ++m_pos;
            sql += quoted + (not_ ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            return true;
        }
        static const QStringList ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                        QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                        QStringLiteral(">=")};
        if (m_t[m_pos].kind != Token::Symbol || !ops.contains(m_t[m_pos].text))
            return fail(QStringLiteral("An operator is expected after %1.").arg(column));
        const QString op = m_t[m_pos].text == QLatin1String("!=") ? QStringLiteral("<>") : m_t[m_pos].text;
        ++m_pos;
        QVariant v;
        if (!value(v))
            return false;
        if (scoped && op == QLatin1String("=") && v.toString() != m_scope.toString())
            return fail(QStringLiteral("Access to another %1 is refused.").arg(column));
        sql += quoted + QLatin1Char(' ') + op + QStringLiteral(" ?");
        b << v;
        return true;
    }

    const QVector<Token> &m_t;
    const KnownTable &m_table;
    QVariant m_scope;
    // The next token to read. It moves only past a token that was recognised, so it never passes
    // the closing End.
    int m_pos = 0;
    QString *m_error = nullptr;
};

} // namespace

// Returns nothing and sets error at the first thing it refuses. The bindings must be added in the
// order of the question marks in the SQL: scope, fiscal year, condition, then limit and offset;
// whoever moves a clause must move its values along.
std::optional<TableQuery> buildTableQuery(const QString &table, const QString &fields, const QString &where,
                                          const QString &order, int from, int to, const QVariant &scopeValue,
                                          QString *error)
{
    const KnownTable *t = findKnownTable(table);
    if (!t) {
        *error = QStringLiteral("Unknown table %1.").arg(table.trimmed());
        return std::nullopt;
    }
    TableQuery q;
    const QString f = fields.trimmed();
    QStringList quotedColumns;
    bool distinct = false;
    // Takes the columns of the list instead of an SQL star, so stored columns that are not listed
    // stay out of the answer.
    if (f.isEmpty() || f == QLatin1String("*")) {
        q.columns = t->columns;
        q.sourceColumns = t->columns;
        for (const QString &c : q.columns)
            quotedColumns << QLatin1Char('"') + c + QLatin1Char('"');
    } else {
        // field := column [AS alias] | DISTINCT(column) [AS alias] |
        // convert(numeric(15,4),sum(column)) [AS alias]; DISTINCT first only (it makes the
        // whole row distinct); an alias is a plain name. A sum without alias is named
        // after its column.
        static const QRegularExpression field(
            QStringLiteral(R"(^(?:distinct\s*\(\s*(\w+)\s*\)|(\w+)|convert\s*\(\s*numeric\s*\(\s*15\s*,\s*4\s*\)\s*,)"
                           R"(\s*sum\s*\(\s*(\w+)\s*\)\s*\))(?:\s+as\s+([A-Za-z_]\w*))?$)"),
            QRegularExpression::CaseInsensitiveOption);
        // The fields are split at the commas outside brackets.
        QStringList parts;
        int depth = 0, start = 0;
        // The commas within convert(numeric(15,4),sum(x)) must not split the field. The loop runs
        // one step past the text to add the last field, which no comma closes. A comma too many
        // leaves an empty part, which the pattern refuses.
        for (int i = 0; i <= f.size(); ++i) {
            if (i == f.size() || (f[i] == QLatin1Char(',') && depth == 0)) {
                parts << f.mid(start, i - start);
                start = i + 1;
            } else if (f[i] == QLatin1Char('(')) {
                ++depth;
            } else if (f[i] == QLatin1Char(')')) {
                --depth;
            }
        }
        for (int i = 0; i < parts.size(); ++i) {
            const QRegularExpressionMatch m = field.match(parts[i].trimmed());
            // The pattern's groups tell the forms apart: 1 is the column of a DISTINCT, 2 a plain
            // column, 3 the column of a sum and 4 the alias.
            const bool sum = m.hasMatch() && m.hasCaptured(3);
            const QString c = m.hasMatch() ? (m.hasCaptured(1) ? m.captured(1) : sum ? m.captured(3) : m.captured(2)).toLower()
                                           : QString();
            if (!m.hasMatch() || (m.hasCaptured(1) && i > 0)) {
                *error = QStringLiteral("Bad field %1 of table %2.").arg(parts[i].trimmed(), t->name);
                return std::nullopt;
            }
            if (!t->columns.contains(c)) {
                *error = QStringLiteral("Unknown column %1 of table %2.").arg(c, t->name);
                return std::nullopt;
            }
            distinct = distinct || m.hasCaptured(1);
            QString quoted = sum ? QStringLiteral("SUM(\"%1\")").arg(c) : QLatin1Char('"') + c + QLatin1Char('"');
            if (sum && !m.hasCaptured(4))
                quoted += QStringLiteral(" AS \"") + c + QLatin1Char('"');
            if (m.hasCaptured(4))
                quoted += QStringLiteral(" AS \"") + m.captured(4) + QLatin1Char('"');
            quotedColumns << quoted;
            // The two lists must grow together, as answerTableQuery pairs them by index: "oms AS
            // naam" adds naam here and oms to sourceColumns.
            q.columns << (m.hasCaptured(4) ? m.captured(4) : c);
            q.sourceColumns << c;
        }
    }
    q.sql = QStringLiteral("SELECT ") + (distinct ? QStringLiteral("DISTINCT ") : QString())
        + quotedColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM \"") + t->sqlName + QLatin1Char('"');

    QStringList conditions;
    // Comes first and does not depend on the request's own condition. A table with an empty
    // scopeColumn, such as cl_emailservers, has no such limit.
    if (!t->scopeColumn.isEmpty()) {
        conditions << QLatin1Char('"') + t->scopeColumn + QStringLiteral("\" = ?");
        q.bindings << scopeValue;
    }
    // Yearly tables keep all years in one stored table, so the year in the name becomes a
    // condition: BJ2024dagb reads dagboeken where bjnr is 2024.
    if (t->perYear) {
        conditions << QStringLiteral("\"bjnr\" = ?");
        q.bindings << fiscalYearOfTable(table);
    }
    // Tested before the text is cut into tokens, so an overlong condition costs no parsing.
    if (where.size() > kMaxConditionLength) {
        *error = QStringLiteral("The condition is longer than %1 characters.").arg(kMaxConditionLength);
        return std::nullopt;
    }
    if (!where.trimmed().isEmpty()) {
        QVector<Token> tokens;
        if (!tokenize(where, tokens, error))
            return std::nullopt;
        QString sql;
        QVariantList b;
        ConditionParser parser(tokens, *t, scopeValue);
        if (!parser.parse(sql, b, error))
            return std::nullopt;
        // The brackets keep an OR inside the condition. Without them "scope AND a OR b" would also
        // return rows that meet b outside the scope.
        conditions << QLatin1Char('(') + sql + QLatin1Char(')');
        q.bindings += b;
    }
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    if (!order.trimmed().isEmpty()) {
        QStringList parts;
        for (const QString &part : order.split(QLatin1Char(','))) {
            // Collapsing the spaces leaves the column and at most a direction; a missing direction
            // reads as empty and gives the database's default order. The column is looked up under
            // its stored name, so an alias is refused unless it equals a listed column.
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            const QString c = words.value(0).toLower();
            const QString dir = words.value(1).toUpper();
            if (!t->columns.contains(c) || words.size() > 2
                || (!dir.isEmpty() && dir != QLatin1String("ASC") && dir != QLatin1String("DESC"))) {
                *error = QStringLiteral("Bad sort order %1.").arg(part.trimmed());
                return std::nullopt;
            }
            parts << QLatin1Char('"') + c + QLatin1Char('"') + (dir.isEmpty() ? QString() : QLatin1Char(' ') + dir);
        }
        q.sql += QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
    }
    // Rows are numbered from 1 and both ends are included: 11 to 20 gives a limit of 10 and an
    // offset of 10. A from of 0, or a to below from, leaves the answer whole.
    if (from > 0 && to >= from) {
        q.sql += QStringLiteral(" LIMIT ? OFFSET ?");
        q.bindings << (to - from + 1) << (from - 1);
    }
    return q;
}

namespace {

// Whether selected column i of the current row is a cell only administrators read.
bool isAdminCell(const KnownTable &table, const TableQuery &query, const QSqlQuery &q, int i)
{
    // Rules are matched on the stored column, so giving a column an alias does not get round them.
    for (const KnownTable::AdminCells &cells : table.adminOnly) {
        if (query.sourceColumns.value(i).compare(cells.column, Qt::CaseInsensitive) != 0)
            continue;
        int key = -1;
        for (int j = 0; j < query.sourceColumns.size() && key < 0; ++j)
            if (query.sourceColumns[j].compare(cells.keyColumn, Qt::CaseInsensitive) == 0)
                key = j;
        // Without the key column in the selection it cannot be told which row this is, so the cell
        // counts as restricted in every row.
        if (key < 0)
            return true;
        for (const QVariant &k : cells.keys)
            if (q.value(key).toString() == k.toString())
                return true;
    }
    return false;
}

} // namespace

// Returns null with error set when the SELECT fails; a query without rows gives a table that has
// its fields but no records. The table passed in must be the one the query was built for, since
// its stored name supplies the types and its rules the hidden cells.
std::unique_ptr<ksb::memtable::TFDMemTable> answerTableQuery(QSqlDatabase db, const KnownTable &table,
                                                             const TableQuery &query, QString *error)
{
    using ksb::memtable::FieldType;
    QSqlQuery q(db);
    QHash<QString, QString> declared; // stored column -> its declared type
    // Types come from the table's declaration and not from the values, so an answer without rows
    // still has typed fields. If this lookup fails, nothing is declared and every field becomes a
    // string.
    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    q.addBindValue(table.sqlName);
    if (q.exec())
        while (q.next())
            declared.insert(q.value(0).toString().toLower(), q.value(1).toString().toUpper());
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (int i = 0; i < query.columns.size(); ++i) {
        // Looked up by the stored column, so an alias or a sum takes the type of the column behind
        // it. DATE and DATETIME must match whole, the others by part, which lets both INTEGER and
        // BIGINT count as integers.
        const QString type = declared.value(query.sourceColumns.value(i));
        // A column declared DATE holds day numbers and is answered as a date, DATETIME as a
        // moment.
        const FieldType field = type == QLatin1String("DATE")           ? FieldType::Date
                                : type == QLatin1String("DATETIME")    ? FieldType::DateTime
                                : type.contains(QLatin1String("INT"))  ? FieldType::Integer
                                : type.contains(QLatin1String("REAL")) ? FieldType::Float
                                : type.contains(QLatin1String("BLOB")) ? FieldType::Blob
                                                                       : FieldType::String;
        t->AddField(query.columns[i], field, 0);
    }

    q.prepare(query.sql);
    // Bound by position, so the order buildTableQuery gave them has to be kept.
    for (const QVariant &v : query.bindings)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return nullptr;
    }
    t->Open();
    while (q.next()) {
        t->Append();
        // A hidden cell is skipped just like a NULL one, so the answer does not show which of the
        // two it was.
        for (int i = 0; i < query.columns.size(); ++i)
            if (!q.value(i).isNull() && !(query.hideAdminCells && isAdminCell(table, query, q, i)))
                t->Fields(i).SetAsVariant(q.value(i));
        t->Post();
    }
    return t;
}

} // namespace ksb::standin
