#pragma once

// What a bank statement line pays, for the analysis of coded statements in the stand-in:
// the customer or supplier behind the counterparty's account, and the open purchase or
// sales item of a relation that the line names.

#include "Documents.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace ksb::standin {

// The parts of a statement line that name what it pays.
struct PayingLine {
    QString gm;      // the 12 digits of a structured communication; empty for a free one
    QString text;    // a free communication, its continuation included; empty for a structured one
    QString account; // the counterparty's account
    double amount = 0; // received above 0, paid below
};

struct StatementRelation {
    QString kl, klnr;
};

// An open item and the document that opened it.
struct PaidItem {
    DocKey doc;
    QString docnr, revisie, ref, gm, kl, klnr;
};

// The relation of the counterparty's account: the one a user assigned the account to,
// else the customer (money received) or supplier (money paid) whose card holds it, then
// one of the other kind. None for an empty or unknown account.
std::optional<StatementRelation> relationOfAccount(QSqlDatabase db, int dossier, const QString &account, double amount);

// The open item (of a booked purchase or sales document, neither settled nor locked) the
// line pays. Without a relation only a structured communication is looked for, on every
// relation's items; with one, among that relation's items, the structured communication,
// else its structured communication typed in the free communication, a reference (one
// that holds a digit) or a document number standing as a word in it, with the item's open
// balance equal to the line's amount. The
// oldest item wins when several match.
std::optional<PaidItem> itemPaidBy(QSqlDatabase db, int dossier, const PayingLine &line, const StatementRelation *relation);

// An account number as statement files, relation cards and the statement rules are
// compared: upper case, no blanks.
QString normalisedAccount(const QString &s);

// True when `needle` stands in `text` as a whole word (no letter or digit right before or
// after it), without regard to case.
bool standsAsWord(const QString &text, const QString &needle);

// True when a run of digits in `text` is the number `number`, leading zeros aside; a
// number that is not all digits must stand as a word.
bool namesNumber(const QString &text, const QString &number);

} // namespace ksb::standin
