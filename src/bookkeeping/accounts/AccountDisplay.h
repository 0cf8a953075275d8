#pragma once

// How the account consultations (history, open items, ageing) show a booking line: the
// document number, the status, lock, accept and match icons, the payment-order label,
// the grid model that draws those icons, and the debit/credit totals with the balance.

#include "MemTable.h"
#include "TableModel.h"

#include <QIcon>
#include <QSet>
#include <QString>

class QLineEdit;
class QLabel;
class QGroupBox;
class QPushButton;

namespace ksb::accounts {

// "(geen)" for a document that has only a scan ("*SCAN*"), else the trimmed number
// followed by the revision letter.
QString DocumentNumber(const QString &doc, const QString &revisie);

// A matching code as shown: empty for a line without one.
QString MatchCode(const QString &klafpcode);

// The icon columns of a booking line.
enum class IconKind { None, Status, Lock, Accept, Match };
// The icon for a value of such a column; a null icon when the value shows none.
QIcon LineIcon(IconKind kind, const QVariant &value);
// An icon of the consultations by file name ("ok.svg").
QIcon NamedIcon(const QString &name);

// The payment-order label of a line: empty when no payment order holds it (betnr -1),
// the planned payment date while it is open, and where and when it was paid once matched.
QString PaymentOrderText(int betnr, TDateTime betdatum, const QString &klafp);
// Shows or hides the group and sets its label from the current row of `t`.
void ShowPaymentOrder(const ksb::memtable::TFDMemTable &t, QGroupBox *group, QLabel *label);

// A grid model whose icon columns draw their icon (filling the cell) and no text.
class LineGridModel : public ksb::memtable::TableModel {
public:
    LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                  QHash<int, IconKind> iconColumns, QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QHash<int, IconKind> m_icons;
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

// A push button that Enter never presses; with an icon of the consultations and a hint
// when the icon is given.
QPushButton *Button(const char *name, const QString &text, const char *icon = nullptr);
// A read-only amount edit, right-aligned.
QLineEdit *AmountEdit(const char *name);

// A date as the short date, empty for 0 (no date).
QString ShortDateOrEmpty(TDateTime v);

} // namespace ksb::accounts
