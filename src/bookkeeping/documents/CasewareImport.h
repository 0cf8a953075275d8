#pragma once

// The tab-separated adjusting-entries export of the outside review package: two header
// lines, then one booking line per text line up to the first blank line. Reading is a pure
// function over the file's bytes (Windows-1252 text) so it can be checked without a dialog.

#include "DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace ksb::documents {

// One booking line of the export. Columns that the line does not close with a tab read
// as empty (amount 0, date 0).
struct CasewareLine {
    int lineNo = 0; // in the file, from 1
    QString doc; // column 1: entry number
    QString brs; // column 3: account
    QString brsOms; // column 4: account description
    QString comm; // column 6: comment
    TDateTime bdatum = 0; // column 7: mm?dd?yyyy
    double bedrag = 0; // column 8: signed; positive is debit
    QString adjType; // column 9: adjustment type
};

// One journal entry: consecutive lines with the same entry number. The first line gives
// the entry's number, comment, adjustment type and date.
struct CasewareEntry {
    QString doc, comm, adjType;
    TDateTime bdatum = 0;
    double sum = 0; // of every line's amount; 0 when debits and credits balance
    QList<CasewareLine> lines;
};

// A date or an amount that cannot be read; the message names the line and the text.
class CasewareError : public std::runtime_error {
public:
    explicit CasewareError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The booking lines of the export; raises CasewareError on the first date or amount that
// cannot be read. Every "," of an amount is its decimal point, so "1.234,56" is refused.
QList<CasewareLine> readCasewareLines(const QByteArray &bytes);

// The lines grouped into entries; the same number after another entry starts a new one.
QList<CasewareEntry> casewareEntries(const QList<CasewareLine> &lines);

// The comment of an entry's document: the adjustment type, the entry number ("1234"
// written "1.234"; a number that is no number as it stands), " : " and the comment.
QString casewareDocComment(const CasewareEntry &entry);

} // namespace ksb::documents
