#pragma once

// The rules of the journals browser that depend only on values: the sort choice of a
// journal, the comment lines of a list row, and which commands the browser offers for a
// state of tree, list, rights and fiscal year. The window gathers the values and applies
// the outcome; nothing here touches a widget or the server.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ksb::documents {

// The sort choice for financial journals from bookkeeping parameter row 28 (getal1):
// 0 gives 2, 1 gives 3, 2 gives 0, 3 gives 1; anything else 0.
int DefaultSortedFromParam(int getal1);

// The sort choice on a tree selection: 0 for the root and kind items (level 0); the
// financial default for a journal of kind F; else the last "SORTED=" line of the
// journal's parameters (0 when it is no number), 2 without one or outside 0 to 8.
int SortChoiceForJournal(int selLevel, const QString &soortdoc, int defaultSortedF, const QStringList &params);

// A comment line of the cash journal ("*KAS" + separator + code ":" number) as the list
// shows it: "Kasstaat : " + code + "-" + number. Other lines come back unchanged.
QString KasLine(const QString &line);

// What one list row holds for its comment column.
struct TCommentInput {
    QString soortdoc; // row kind
    bool overview = true; // overview mode (header comments) or search mode (line comments)
    QString comm, comm_d, ref, kode, munt;
    double totaal = 0, koers = 0;
    QString defaultMunt, formatKoers;
};
// The lines of the comment column, without empty ones; one empty line when none remains.
QStringList CommentLines(const TCommentInput &in);
// The same lines joined with carriage returns, and their number (at least 1).
QString CommentText(const TCommentInput &in, int *lineCount);
// The same over views of a row's cells, appended to `out` (a QString, or a list's cell
// composed in place); returns the number of lines (at least 1).
struct TCommentCells {
    QStringView soortdoc;
    bool overview = true;
    QStringView comm, comm_d, ref, munt;
    double totaal = 0, koers = 0;
    QStringView defaultMunt, formatKoers;
};
template <typename Out>
int AppendCommentText(Out &out, const TCommentCells &in);

// The state the command rules read.
struct TCommandInput {
    int level = 0; // the bookkeeping level (1 viewer, 2 user, 3 administrator, 4 system administrator)
    QString kind; // the selected tree item's kind, empty for the root
    bool journalSelected = false;
    int dtype = 0; // the selected journal's type
    bool hasScanJournal = false;
    bool overview = true;
    bool tableOpen = false;
    bool hasRow = false;
    QString rowKind;
    int rowStatus = 0;
    int rowLock = 0;
    bool yearClosed = false;
    bool yearBookable = true;
    int btwDossierSoort = 0;
    // Windows that other modules bring: the entry windows of purchases/sales and of
    // financial/miscellaneous documents, the file viewer, the financial add dialogs.
    bool canOpenAV = false, canOpenFD = false, canViewScan = false, canAddFD = false;
    bool canOpenPeppol = false; // the PEPPOL documents window
    bool canImportOther = false; // the Teamleader and Billit invoice import window
    bool canOpenImports = false; // the import files window
    bool rowIsScan = false; // the row has no definitive number
};

struct TCommandStates {
    QSet<QString> enabled; // controls enabled; every other command control is disabled
    QSet<QString> hidden; // controls hidden
    QSet<QString> hiddenTabs; // tab pages hidden (by object name)
    QString lockText; // text of BTNlockstatus; empty: unchanged
};

// Every command control the rules govern, and every tab page they may hide.
const QStringList &CommandControls();
const QStringList &CommandTabs();

TCommandStates CommandStates(const TCommandInput &in);

// The due date of a purchase or sales document from its document date (a day number) and
// the relation's payment term: "dagen" days after the document date when "mf" is "F",
// else after the first day of the next month.
double DueDate(double documentDate, int days, const QString &mf);

// A structured communication of exactly 12 characters as "+++123/4567/89012+++"; any
// other text as it was typed.
QString FormatGM(const QString &text);

// An amount as the user typed it (ReadAmount: the decimal sign and the thousands signs
// told apart), an empty field 0; false when it is no amount.
bool ParseTypedAmount(const QString &text, double &value);

} // namespace ksb::documents
