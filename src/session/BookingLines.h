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

#include <functional>

class QLineEdit;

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

} // namespace ksb::session
