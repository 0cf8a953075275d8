#pragma once

// How consultation windows show booking lines: the document number, the status, lock,
// accept and match icons, the grid model that draws those icons, and the debit/credit
// totals with the balance. The icons themselves come from the window's library (an icon
// lookup by file name), so each library keeps its own resources.
//
// Also what the consultation windows of the ledger and of the customer and supplier
// accounts build alike: their named controls, the paging group, the totals rows, the
// tab page that locks and accepts documents, the marking of lines for a manual match
// and the actions on the document of the current line.

#include "MemTable.h"
#include "TableModel.h"

#include <QHash>
#include <QIcon>
#include <QString>

#include <QList>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class TDMForm;
class TResult;

namespace ksb::session {

// "(geen)" for a document that has only a scan ("*SCAN*"), else the trimmed number
// followed by the revision letter.
QString DocumentNumber(const QString &doc, const QString &revisie);
// The same for the rows of a column-wise calculation: each row's number from the fields
// `doc` and `revisie` into the calculated String field `out`.
void CalcDocumentNumbers(ksb::memtable::TCalcRows &rows, const ksb::memtable::TField &doc,
                         const ksb::memtable::TField &revisie, const ksb::memtable::TField &out);
// Each row's date of the field `date` as "dd/mm/yyyy" into the calculated String field
// `out`; blank for no date.
void CalcShortDates(ksb::memtable::TCalcRows &rows, const ksb::memtable::TField &date,
                    const ksb::memtable::TField &out);

// An icon by file name ("ok.svg"); a null icon when it is unknown.
using IconLookup = std::function<QIcon(const QString &name)>;

// The icon columns of a booking line.
enum class IconKind { None, Status, Lock, Accept, Match };
// The icon for a value of such a column; a null icon when the value shows none.
QIcon LineIcon(IconKind kind, const QVariant &value, const IconLookup &named);

// A grid model whose icon columns draw their icon and no text.
class LineGridModel : public ksb::memtable::TableModel {
public:
    LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                  QHash<int, IconKind> iconColumns, IconLookup named, QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QHash<int, IconKind> m_icons;
    IconLookup m_named;
};

// Debit and credit totals of the listed rows, rounded to the dossier's decimals, and the
// balance on the larger side (0 on the other).
struct LineTotals {
    double debit = 0, credit = 0;
    double balanceDebit() const { return debit > credit ? debit - credit : 0; }
    double balanceCredit() const { return debit > credit ? 0 : credit - debit; }
};
// Sums dbbasis and crbasis over the visible rows; the cursor stays where it was.
LineTotals SumLines(ksb::memtable::TFDMemTable &t);
// Adds up numeric fields over the visible rows, sums[i] for fields[i], as a walk of the
// cursor from the first row to the last adds their AsFloat: the cursor stays where it was
// and the table's followers hear of it as after such a walk, but the cells are read from
// their columns, not a record at a time.
void SumRows(ksb::memtable::TFDMemTable &t, std::initializer_list<const ksb::memtable::TField *> fields,
             double *sums);
// Shows totals and balance in the four edits with the amount format.
void ShowTotals(const LineTotals &totals, QLineEdit *totDb, QLineEdit *totCr, QLineEdit *salDb, QLineEdit *salCr);

// The new comment of a booking line from the dialog "Wijzigen Commentaar boekingslijn"
// (lines joined by carriage returns); nothing when the user cancelled.
std::optional<QString> AskLineComment(QWidget *owner, const QString &current);
// The reason of a rejection from the dialog "Document Weigeren"; nothing when cancelled.
std::optional<QString> AskRejectReason(QWidget *owner);

// How a manual matching ended.
enum class MatchOutcome {
    Matched, // the server matched the lines
    Unbalanced, // their amounts do not balance: nothing sent, the caller empties its selection
    Cancelled, // the user answered No: nothing sent, the caller keeps its selection as it was
    NotMatched, // the table could not be built, or the server refused or failed
};

// Matching booking lines by hand, as the account histories do it: the lines of `records`
// (record numbers of `lines`) are copied with `keyFields` (fields of the line, "name=field"
// for one sent under another name) into a table; their base amounts must balance (else the
// difference is shown); after the user's confirmation the table goes as a stream in the
// XML table form to `send`, and success or refusal is shown. Raises nothing.
MatchOutcome MatchLines(QWidget *owner, ksb::memtable::TFDMemTable &lines, const QList<int> &records,
                        const QStringList &keyFields,
                        const std::function<std::unique_ptr<TResult>(QIODevice *stream)> &send);

// The period of a row of totals: the month's name and the year ("Januari 2024"), or the
// whole year ("Jaar 2024") for a month outside 1 to 12.
QString PeriodText(int month, int year);

// Controls by object name, as the consultation windows make them.
QLineEdit *NamedEdit(const char *name, bool readOnly);
// A read-only amount: right-aligned, at most 120 wide.
QLineEdit *AmountEdit(const char *name);
QComboBox *NamedCombo(const char *name, const QStringList &items);
QCheckBox *NamedCheck(const char *name, const QString &text);
QCheckBox *NamedCheck(const char *name, const QString &text, bool on);
// A date field showing dd/MM/yyyy with a calendar; the second shows `date`.
QDateEdit *NamedDateEdit(const char *name);
QDateEdit *NamedDateEdit(const char *name, TDateTime date);
// The read-only comment of the current line ("MEMOcomm"), at most maxHeight high.
QPlainTextEdit *CommentMemo(int maxHeight);
// The default currency's symbol; the label gets the object name when one is given.
QLabel *CurrencyLabel(const char *name = nullptr);

// The grid of a consultation ("GRIDh") over the model: whole rows are selected, nothing is
// edited in place and the rows carry no numbers.
QTableView *HistoryGrid(QAbstractItemModel *model);
// Sets the widths of the first columns of a grid, one a column; 0 leaves that column's.
void SetColumnWidths(QTableView *grid, std::initializer_list<int> widths);
// Widens a grid's document-number column to a whole number of its widest form (a kind
// letter, a dash, eight digits and a revision letter, "C-00000001A"), where it is narrower.
void FitDocumentNumberColumn(QTableView *grid, int column);
// Keeps the table's cursor on the grid's current row: on every change of the current row
// the table moves along (when it is open) and then rowShown runs. Connected for `context`.
void FollowGridRow(QTableView *grid, ksb::memtable::TFDMemTable &table, QObject *context,
                   std::function<void()> rowShown);
// The record numbers (1-based, ascending) of the grid rows selected.
QList<int> SelectedRecords(const QTableView *grid);

// Moves the list a consultation follows (the ledger's or the relations' list) to its next
// or previous row; false when it stays, at either end of the list.
bool MoveListRow(ksb::memtable::TFDMemTable &list, bool next);

// The journal kinds ticked, as the history reads take them: A (purchases), V (sales),
// F (financial), D (miscellaneous), in that order.
QString JournalKinds(const QCheckBox *aan, const QCheckBox *ver, const QCheckBox *fin, const QCheckBox *div);
// Lets the user pick a period of the dossier and shows it in the two date fields; both
// boxes get ticked, also when the user cancels or there is no data module.
void PickPeriod(TDMForm *dm, QWidget *owner, QDateEdit *from, QDateEdit *to, QCheckBox *useFrom, QCheckBox *useTo);

// The group "# op te halen": the page size, the previous and next page buttons and the
// box that reads every record; ticking that box hides the other three.
QGroupBox *PagingGroup(QLineEdit *count, QPushButton *prior, QPushButton *next, QCheckBox *all);
// The rows "Totaal :" and "Saldo :" from (row, column) on: a label, the debit and credit
// amounts ("EDtotdb", "EDtotcr"; "EDsaldb", "EDsalcr", made here) and the currency label.
void AddTotals(QGridLayout *grid, int row, int column, QLineEdit *&totDb, QLineEdit *&totCr, QLineEdit *&salDb,
               QLineEdit *&salCr, QLabel *currency1, QLabel *currency2);
// The tab page with the groups "Blokkeren" (lock) and "Accepteren/Weigeren" (accept
// quickly, reject quickly, reject with a reason, the accept history).
QWidget *LockAcceptPage(QPushButton *lock, QPushButton *accept, QPushButton *rejectQuick, QPushButton *reject,
                        QPushButton *history);

// The lines marked for a manual match: their record numbers and the sum of their base
// amounts. The window keeps the three as members; this names the marking on them once.
struct MarkedLines {
    QList<int> &Records;
    double &Debit, &Credit;

    // Marks the lines `selected` of `lines` ("T" in markField) and adds their amounts; a
    // first mark starts the sums from zero. Marked lines are passed over; the cursor
    // returns to where it was.
    void Mark(ksb::memtable::TFDMemTable &lines, const QList<int> &selected, const QString &markField);
    // Takes the marked ones of `selected` out again ("N", amounts subtracted). With
    // holdControls the grid follows only once, at the end.
    void Unmark(ksb::memtable::TFDMemTable &lines, const QList<int> &selected, const QString &markField,
                bool holdControls);
};

// The actions on the document of the current line of `lines` (bjnr, soortdoc, dagb,
// volgnr), through the data module: lock or unlock it (as its lockstatus says), accept
// it with a status (-1 rejects, with the reason), and show its accept history.
void LockLineDocument(TDMForm &dm, const ksb::memtable::TFDMemTable &lines);
void AcceptLineDocument(TDMForm &dm, const ksb::memtable::TFDMemTable &lines, int status, const QString &reason);
void ShowLineAcceptHistory(TDMForm &dm, const ksb::memtable::TFDMemTable &lines);
// Sends the new comment of the current line; nothing without a data module or server.
void SendLineComment(TDMForm *dm, const ksb::memtable::TFDMemTable &lines, const QString &comment);
// Removes the matching of the current line (kind "R" a ledger account's, "K" a customer's
// or supplier's); a refusal or failure is shown. Raises nothing.
void RemoveLineMatching(QWidget *owner, TDMForm *dm, const ksb::memtable::TFDMemTable &lines, const QString &kind);

} // namespace ksb::session
