/*
 * Turns rows of field, operator and value into one parenthesised SQL condition, and reads such a
 * text back into a list of terms. The two tables are shared by both directions: a row or term
 * holds only indexes into them, and the column and operator texts come from there. Reading goes
 * through a recursive-descent parser that looks one token ahead and stops at its first error.
 * SelectionText then writes the terms out again in a uniform spelling, so a parsed text can be
 * rebuilt from known columns, known operators and requoted values.
 */
#include "ExtendedSelection.h"

namespace ksb::objects {

// The index is what SelectionRow and SelectionTerm carry as field, so the order is part of their
// meaning. The parser compares a word with the whole column text, prefix included, and ignores
// case.
const std::array<SelectionField, 25> kSelectionFields = {{
    {"Naam1", "DOSADR.naam1"},
    {"Naam2", "DOSADR.naam2"},
    {"Naam3", "DOSADR.naam3"},
    {"Voornaam", "DOSADR.voornaam"},
    {"Adres", "DOSADR.adres"},
    {"Postcode", "DOSADR.pc"},
    {"Gemeente", "DOSADR.gem"},
    {"ISO landcode", "DOSADR.isoland"},
    {"BTW-nummer", "DOSADR.btwnr"},
    {"Nationaal Nummer", "DOSADR.natnr"},
    {"Groep", "DOSADR.groep"},
    {"Munt", "DOSADR.munt"},
    {"Bijkomende Zone 1", "DOSADR.bijkzone1"},
    {"Bijkomende Zone 2", "DOSADR.bijkzone2"},
    {"Bijkomende Zone 3", "DOSADR.bijkzone3"},
    {"Bijkomende Zone 4", "DOSADR.bijkzone4"},
    {"Bijkomende Zone 5", "DOSADR.bijkzone5"},
    {"Telefoonnummer", "DOSCONTACTS.telnr"},
    {"Telefaxnummer", "DOSCONTACTS.faxnr"},
    {"GSM nummer", "DOSCONTACTS.gsmnr"},
    {"Emailadres", "DOSCONTACTS.emailadres"},
    {"Mailing", "DOSCONTACTS.mailing"},
    {"Mailing Type", "DOSCONTACTS.mailingtype"},
    {"Vertegenwoordiger (van Klant)", "DOSADRCOMKL.verteg"},
    {"Aankoper (van Leverancier)", "DOSADRCOMLV.verteg"},
}};

// Entry 0 has to stay LIKE: the parser assigns 0 to that word and searches the symbols from 1 on.
// The spaces around LIKE separate it from the column and the value when the texts are simply
// strung together.
const std::array<SelectionOperator, 7> kSelectionOperators = {{
    {"bevat", " LIKE "},
    {"=", "="},
    {"verschillend van", "<>"},
    {"<", "<"},
    {"<=", "<="},
    {">", ">"},
    {">=", ">="},
}};

// Doubling the inner quotes is undone by the tokenizer, so a value such as O'Neil survives writing
// and reading.
QString SelectionLiteral(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

namespace {

// Any number other than 1 counts as AND.
QString connectiveText(int connective)
{
    return connective == 1 ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
}

} // namespace

// Returns no value when a filled-in row has an invalid operator, which differs from an empty
// string, the result when nothing was filled in. Naam1 "bevat" A% followed by Postcode = 9000 with
// connective 1 gives (DOSADR.naam1 LIKE 'A%' OR DOSADR.pc='9000'). The rows are not grouped
// further, so AND binds tighter than OR as usual in SQL.
std::optional<QString> BuildSelectionCondition(const std::vector<SelectionRow> &rows, const QString &freeCondition,
                                               int freeConnective)
{
    QString text;
    for (const SelectionRow &row : rows) {
        // Tested before the operator, so an unused row may hold any operator without making the
        // whole condition fail.
        if (row.field < 0 || row.field >= int(kSelectionFields.size()) || row.value.isEmpty())
            continue;
        if (row.op < 0 || row.op >= int(kSelectionOperators.size()))
            return std::nullopt;
        // The first row that counts opens the parenthesis and its own connective is ignored, even
        // if skipped rows came before it.
        text += text.isEmpty() ? QStringLiteral("(") : connectiveText(row.connective);
        text += QLatin1String(kSelectionFields[std::size_t(row.field)].column)
                + QLatin1String(kSelectionOperators[std::size_t(row.op)].text) + SelectionLiteral(row.value);
    }
    if (!freeCondition.isEmpty())
        text += (text.isEmpty() ? QStringLiteral("(") : connectiveText(freeConnective)) + freeCondition;
    if (!text.isEmpty())
        text += QLatin1Char(')');
    return text;
}

namespace {

// For a Literal, text is the value without its quotes and with doubled quotes reduced to one. pos
// counts from 0 and serves the error messages.
struct Token {
    enum Kind { End, Open, Close, Word, Operator, Literal } kind = End;
    QString text;
    int pos = 0;
};

// Grammar: a group is "(" expression ")", an expression is terms joined by AND or OR, and a term
// is a group or a comparison. Each method starts with its first token in m_tok and leaves the
// token after its part there.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // The whole text must be one group, so empty text is an error and so is anything after the
    // closing parenthesis. Terms are handed over only on success; on an error the list stays
    // empty.
    ParsedSelection run()
    {
        ParsedSelection out;
        if (m_text.size() > kMaxSelectionLength) {
            out.error = QStringLiteral("De selectie is te lang.");
            return out;
        }
        next();
        if (m_tok.kind != Token::Open)
            fail(QStringLiteral("De selectie moet met \"(\" beginnen."));
        else
            group(0);
        if (m_error.isEmpty() && m_tok.kind != Token::End)
            fail(QStringLiteral("Onverwachte tekst na de selectie"));
        out.error = m_error;
        if (out.ok())
            out.terms = std::move(m_terms);
        return out;
    }

private:
    // Bounds the recursion, and with it the stack use. The outer group has depth 0, so 33 nested
    // parentheses still pass and the next one fails.
    static constexpr int kMaxDepth = 32;

    void push(SelectionTerm::Kind kind)
    {
        SelectionTerm t;
        t.kind = kind;
        m_terms.push_back(t);
    }

    // Keeps the first error, because later ones merely follow from it. A reason that ends in a
    // full stop is used as it is, as is any reason at the end of the text; the others get a
    // position counted from 1.
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = m_tok.kind == Token::End || why.endsWith(u'.')
                          ? why
                          : QStringLiteral("%1 op positie %2.").arg(why).arg(m_tok.pos + 1);
    }

    // "(" expression ")" with the current token on the "(".
    void group(int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("Te veel haakjes in de selectie."));
        push(SelectionTerm::Open);
        next();
        expression(depth);
        if (!m_error.isEmpty())
            return;
        if (m_tok.kind != Token::Close)
            return fail(QStringLiteral("\")\" verwacht"));
        push(SelectionTerm::Close);
        next();
    }

    void expression(int depth)
    {
        term(depth);
        // AND and OR are stored in the order read, without precedence. That loses nothing, as
        // SelectionText writes them back in the same order with the same parentheses.
        while (m_error.isEmpty() && m_tok.kind == Token::Word) {
            const QString word = m_tok.text.toUpper();
            if (word == QLatin1String("AND"))
                push(SelectionTerm::And);
            else if (word == QLatin1String("OR"))
                push(SelectionTerm::Or);
            else
                return fail(QStringLiteral("AND of OR verwacht"));
            next();
            term(depth);
        }
    }

    // The comparison relies on a new SelectionTerm having kind Comparison and negative field and
    // op; a value still negative after the lookup means that nothing matched.
    void term(int depth)
    {
        if (!m_error.isEmpty())
            return;
        if (m_tok.kind == Token::Open)
            return group(depth + 1);
        if (m_tok.kind != Token::Word)
            return fail(QStringLiteral("Veld verwacht"));
        SelectionTerm cmp;
        for (std::size_t i = 0; i < kSelectionFields.size(); ++i)
            if (m_tok.text.compare(QLatin1String(kSelectionFields[i].column), Qt::CaseInsensitive) == 0)
                cmp.field = int(i);
        if (cmp.field < 0)
            return fail(QStringLiteral("Onbekend veld \"%1\"").arg(m_tok.text));
        next();
        if (m_tok.kind == Token::Word && m_tok.text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0)
            cmp.op = 0;
        else if (m_tok.kind == Token::Operator)
            for (std::size_t i = 1; i < kSelectionOperators.size(); ++i)
                if (m_tok.text == QLatin1String(kSelectionOperators[i].text))
                    cmp.op = int(i);
        if (cmp.op < 0)
            return fail(QStringLiteral("Vergelijking verwacht"));
        next();
        if (m_tok.kind != Token::Literal)
            return fail(QStringLiteral("Een waarde moet tussen enkele aanhalingstekens staan"));
        cmp.value = m_tok.text;
        m_terms.push_back(cmp);
        next();
    }

    void next()
    {
        // After an error the current token stays put, so the parser unwinds without reading on.
        if (!m_error.isEmpty())
            return;
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_tok = {Token::End, QString(), int(m_pos)};
        if (m_pos >= m_text.size())
            return;
        const QChar ch = m_text.at(m_pos);
        if (ch == u'(' || ch == u')') {
            m_tok.kind = ch == u'(' ? Token::Open : Token::Close;
            ++m_pos;
            return;
        }
        if (ch == u'\'') {
            QString value;
            // A quote followed by another quote is part of the value, a single one ends it: 'a''b'
            // gives a'b, and '' gives an empty value.
            for (++m_pos; m_pos < m_text.size(); ++m_pos) {
                if (m_text.at(m_pos) != u'\'') {
                    value += m_text.at(m_pos);
                } else if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\'') {
                    value += u'\'';
                    ++m_pos;
                } else {
                    ++m_pos;
                    m_tok.kind = Token::Literal;
                    m_tok.text = value;
                    return;
                }
            }
            // An End token at the end of the text, since the closing quote was sought up to there.
            m_tok.kind = Token::End;
            m_tok.pos = int(m_text.size());
            return fail(QStringLiteral("Een waarde is niet afgesloten met een aanhalingsteken."));
        }
        if (ch == u'<' || ch == u'>' || ch == u'=') {
            QString op(ch);
            if (m_pos + 1 < m_text.size()) {
                const QChar second = m_text.at(m_pos + 1);
                // Takes the longest operator, so <= is not read as < followed by a stray =.
                if ((ch == u'<' && (second == u'=' || second == u'>')) || (ch == u'>' && second == u'='))
                    op += second;
            }
            m_pos += op.size();
            m_tok.kind = Token::Operator;
            m_tok.text = op;
            return;
        }
        // The dot belongs to a word, so DOSADR.naam1 is one token. Only ASCII letters and digits
        // count; an accented letter is accepted inside a quoted value but not outside it.
        const auto isWordChar = [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'.';
        };
        if (isWordChar(ch)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isWordChar(m_text.at(m_pos)))
                ++m_pos;
            m_tok.kind = Token::Word;
            m_tok.text = m_text.mid(start, m_pos - start);
            return;
        }
        m_tok.kind = Token::Word; // positions the message on the character
        fail(QStringLiteral("Ongeldig teken \"%1\"").arg(ch));
    }

    // A reference, so the text must outlive the parser; ParseSelectionCondition uses the parser up
    // within a single expression.
    const QString &m_text;
    qsizetype m_pos = 0;
    Token m_tok;
    std::vector<SelectionTerm> m_terms;
    QString m_error;
};

} // namespace

ParsedSelection ParseSelectionCondition(const QString &text)
{
    return Parser(text).run();
}

// Spacing and letter case come from the tables: ( dosadr.PC = '9000' ) is returned as
// (DOSADR.pc='9000'). The indexes are not checked here, so a Comparison must carry a valid field
// and op, as those from the parser do.
QString SelectionText(const std::vector<SelectionTerm> &terms)
{
    QString text;
    for (const SelectionTerm &t : terms) {
        switch (t.kind) {
        case SelectionTerm::Open: text += u'('; break;
        case SelectionTerm::Close: text += u')'; break;
        case SelectionTerm::And: text += QLatin1String(" AND "); break;
        case SelectionTerm::Or: text += QLatin1String(" OR "); break;
        case SelectionTerm::Comparison:
            text += QLatin1String(kSelectionFields[std::size_t(t.field)].column)
                    + QLatin1String(kSelectionOperators[std::size_t(t.op)].text) + SelectionLiteral(t.value);
            break;
        }
    }
    return text;
}

} // namespace ksb::objects
