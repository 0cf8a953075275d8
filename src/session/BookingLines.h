#pragma once

// How consultation windows show booking lines: the document number, the status, lock,
// accept and match icons, the grid model that draws those icons, and the debit/credit
// totals with the balance. The icons themselves come from the window's library (an icon
// lookup by file name), so each library keeps its own resources.

#include "MemTable.h"
#include "TableModel.h"

#include <QHash>
#include <QIcon>
#include <QString>

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QLineEdit;
class QWidget;
class TResult;

namespace ksb::session {

// "(geen)" for a document that has only a scan ("*SCAN*"), else the trimmed number
// followed by the revision letter.
QString DocumentNumber(const QString &doc, const QString &revisie);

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
// Shows totals and balance in the four edits with the amount format.
void ShowTotals(const LineTotals &totals, QLineEdit *totDb, QLineEdit *totCr, QLineEdit *salDb, QLineEdit *salCr);

// The new comment of a booking line from the dialog "Wijzigen Commentaar boekingslijn"
// (lines joined by carriage returns); nothing when the user cancelled.
std::optional<QString> AskLineComment(QWidget *owner, const QString &current);
// The reason of a rejection from the dialog "Document Weigeren"; nothing when cancelled.
std::optional<QString> AskRejectReason(QWidget *owner);

// Matching booking lines by hand, as the account histories do it: the lines of `records`
// (record numbers of `lines`) are copied with `keyFields` (fields of the line, "name=field"
// for one sent under another name) into a table; their base amounts must balance (else the difference is shown
// and false returned: the caller empties its selection); after the user's confirmation
// the table goes as a stream in the XML table form to `send`, and success or refusal is
// shown. True when the lines were matched. Raises nothing.
bool MatchLines(QWidget *owner, ksb::memtable::TFDMemTable &lines, const QList<int> &records,
                const QStringList &keyFields,
                const std::function<std::unique_ptr<TResult>(QIODevice *stream)> &send, bool *balanced = nullptr);

} // namespace ksb::session
