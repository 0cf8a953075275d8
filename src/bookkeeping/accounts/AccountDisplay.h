#pragma once

// How the account consultations (history, open items, ageing) show a booking line: the
// document number, the status, lock, accept and match icons, the payment-order label,
// the grid model that draws those icons, and the debit/credit totals with the balance.

#include "BookingLines.h"
#include "MemTable.h"
#include "TableModel.h"

#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QString>

class QLineEdit;
class QLabel;
class QGroupBox;
class QPushButton;

namespace ksb::accounts {

using ksb::session::AmountEdit;
using ksb::session::DocumentNumber;
using ksb::session::IconKind;
using ksb::session::LineTotals;
using ksb::session::ShowTotals;
using ksb::session::SumLines;

// A matching code as shown: empty for a line without one.
QString MatchCode(const QString &klafpcode);

// The icon for a value of an icon column, from the consultations' icons.
QIcon LineIcon(IconKind kind, const QVariant &value);
// An icon of the consultations by file name ("ok.svg").
QIcon NamedIcon(const QString &name);

// The payment-order label of a line: empty when no payment order holds it (betnr -1),
// the planned payment date while it is open, and where and when it was paid once matched.
QString PaymentOrderText(int betnr, TDateTime betdatum, const QString &klafp);
// Shows or hides the group and sets its label from the current row of `t`.
void ShowPaymentOrder(const ksb::memtable::TFDMemTable &t, QGroupBox *group, QLabel *label);
// The group "Betalingsopdracht" ("GRBbeto") with its word-wrapped label ("LBLbeto").
QGroupBox *PaymentOrderGroup(QLabel *&label);

// A grid model whose icon columns draw the consultations' icons and no text.
class LineGridModel : public ksb::session::LineGridModel {
public:
    LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                  QHash<int, IconKind> iconColumns, QObject *parent = nullptr);
};

// A push button that Enter never presses; with an icon of the consultations and a hint
// when the icon is given.
QPushButton *Button(const char *name, const QString &text, const char *icon = nullptr);

// A date as the short date, empty for 0 (no date).
QString ShortDateOrEmpty(TDateTime v);

// Whether the scan viewer is linked in.
bool CanShowScans();
// "Scans tonen": the consultation's scan viewer, created on first use with `owner` as
// owner and kept in `viewer`, bound to the list so that it follows the current line.
void ShowScans(QPointer<QWidget> &viewer, QWidget *owner, ksb::memtable::TFDMemTable &list);

} // namespace ksb::accounts
