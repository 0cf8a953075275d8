#pragma once

// Extended selections of the relations: a stored condition on the relation list made of
// comparisons of a relation column with a text literal, joined by AND and OR, with
// parentheses, the whole enclosed in "(" and ")":
//
//   condition  := "(" expression ")"
//   expression := term { (AND | OR) term }
//   term       := "(" expression ")" | comparison
//   comparison := column operator literal
//   column     := one of kSelectionFields (table.column, any case)
//   operator   := LIKE | = | <> | < | <= | > | >=
//   literal    := 'text' with every quote inside doubled
//
// The composing dialog builds such a text from its rows; the server accepts a text only
// when it parses, keeps the parsed terms and applies them with bound values. Nothing
// else (no bare value, no function, no second statement) is ever accepted. Qt Core only.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace ksb::objects {

struct SelectionField {
    const char *choice; // as the dialog offers it
    const char *column; // as the condition text names it
};
extern const std::array<SelectionField, 25> kSelectionFields;

struct SelectionOperator {
    const char *choice; // as the dialog offers it
    const char *text;   // as the condition text writes it
};
extern const std::array<SelectionOperator, 7> kSelectionOperators;

// One row of the composing dialog: field and operator as indexes of the lists above (-1
// none), the value as typed and the connective to the row before (0 "en", 1 "of").
struct SelectionRow {
    int field = -1;
    int op = -1;
    QString value;
    int connective = 0;
};

// The condition text of the dialog's rows in order and its free condition (joined with
// `freeConnective`). A row takes part when it has a field and a value; the free
// condition is appended as typed. Empty when nothing takes part. A row with a field and
// a value but no operator cannot be written: nullopt.
std::optional<QString> BuildSelectionCondition(const std::vector<SelectionRow> &rows, const QString &freeCondition,
                                               int freeConnective);

// The value as a text literal: in single quotes, each quote inside doubled.
QString SelectionLiteral(const QString &value);

// One parsed piece of a condition, in text order.
struct SelectionTerm {
    enum Kind { Open, Close, And, Or, Comparison };
    Kind kind = Comparison;
    int field = -1; // index in kSelectionFields (Comparison)
    int op = -1;    // index in kSelectionOperators (Comparison)
    QString value;  // the literal's text, quotes undoubled (Comparison)
    bool operator==(const SelectionTerm &) const = default;
};

struct ParsedSelection {
    std::vector<SelectionTerm> terms; // the outer parentheses included
    QString error;                    // why the text was refused; empty when it parsed
    bool ok() const { return error.isEmpty(); }
};

// Parses a condition text; a text longer than kMaxSelectionLength is refused.
constexpr int kMaxSelectionLength = 8000;
ParsedSelection ParseSelectionCondition(const QString &text);

// The canonical text of parsed terms (as the builder writes it).
QString SelectionText(const std::vector<SelectionTerm> &terms);

} // namespace ksb::objects
