#pragma once

// Financial statements ("F") and miscellaneous entries ("D") in the stand-in: their part
// of the one document check, the balance of a journal's ledger account, and the writes
// on their lines, balances and rate.

#include "DocumentEntry.h"

#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class StandinServer;

inline bool isFinancialKind(const QString &soortdoc)
{
    return soortdoc == QLatin1String("F") || soortdoc == QLatin1String("D");
}

// The findings of a statement or entry with journal lines: a statement's lines on the
// journal's account must move its balance from "bs" to "es" and the statement must
// balance; each entry (the lines of one line number) must have equal debits and credits.
void financialFindings(QSqlDatabase db, int dossier, const DocKey &k, CheckFindings &f);

// The balance (debit - credit) of the ledger account of a journal over the booked and
// provisional documents of the fiscal year; 0 for a journal without account.
double journalAccountBalance(QSqlDatabase db, int dossier, int bjnr, const QString &dagb);

// The description and type of a journal.
struct JournalInfo {
    QString oms, brs;
    int dtype = 0;
};
JournalInfo journalInfo(QSqlDatabase db, int dossier, int bjnr, const QString &dagb);

class Call;
// The common rule of the writes on a statement or entry: a user may write, the year is
// bookable and the document is a statement or entry not yet booked definitively.
// Answers the refusal itself.
bool mayChangeFinancial(Call &c, const DocKey &k);

// Registers the handlers of statement and entry lines; installDocuments calls it.
void installFinancialDocuments(StandinServer &server);

// The VAT-grid writes of a statement or entry (B_DOC_D3_InsertUpdate, B_DOC_D3_Delete);
// the one handler of each, installed with the line details, passes these kinds on here.
void statementGridInsertUpdate(Call &c);
void statementGridDelete(Call &c);

} // namespace ksb::standin
