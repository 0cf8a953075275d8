#pragma once

// What the CRM dialogs and parameter windows share: named controls, the scale panel of a
// dialog, the dialog keys (Escape cancels with 2, F12 confirms with 1 when the check
// passes, F8 confirms with 11 where the dialog offers it) and the list grid.

#include "TableModel.h"

#include "DateTime.h"

#include <QIcon>
#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QToolButton;
class QDialog;
class QFormLayout;
class QLayout;
class QKeyEvent;
class QTableView;
class QVBoxLayout;
class QWidget;
class TDMForm;

namespace ksb::crm {

// A control with its object name, so tests and the style sheet find it.
template <typename T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A form row that can be hidden as a whole: a label of the designed width, then the field
// (a widget or a layout), named `name`.
QWidget *labelledRow(QFormLayout *form, const QString &label, QWidget *field, const char *name, int labelWidth = 120);
QWidget *labelledRow(QFormLayout *form, const QString &label, QLayout *fields, const char *name, int labelWidth = 120);


// Escape, F12 (and with `f8` F8) on a dialog; true when the key was one of them.
bool dialogKey(QDialog *dialog, const QKeyEvent *event, const std::function<bool()> &check, bool f8 = false);

// A read-only grid whose current row follows the table's cursor.
QTableView *listGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                     const QList<ksb::memtable::TableColumn> &columns);
// After a read: -1 the first row, else that row number (the first when it is gone).
void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position);
// A row is current in an open table.
bool onRow(const ksb::memtable::TFDMemTable &table);

// The relation lookup of Enter in a relation number field: by number, then by name, else
// the relations window shown to choose. A blocked relation is refused with "Klant is
// geblokkeerd". True with the relation's kind, number, name and alert note (the lines of
// the block "BELL" of its remark) when one was taken.
struct FoundRelation {
    QString kl, klnr, naam;
    QStringList alert;
};
bool lookupRelation(QWidget *owner, const QString &text, FoundRelation &found);

// The contacts of a relation (table "DOSCONTACTS", kind and number bound) as id and name;
// empty when they cannot be read.
QList<QPair<int, QString>> relationContacts(TDMForm *dm, const QString &kl, const QString &klnr);
// Appends the contacts to the combo and their ids to `ids`, selects the first and shows
// `row` only when there is one.
void fillContacts(const QList<QPair<int, QString>> &contacts, QComboBox *combo, QList<int> &ids, QWidget *row);

// An icon of the CRM windows ("add.svg", "edit.svg", ...).
QIcon crmIcon(const QString &name);
// The timeline icon that TdmCRM::GetIcoon names ("ok_red_24.png", "call_24.png", ...): the
// kind's picture in the state's colour; a null icon for an empty or unknown name.
QIcon timelineIcon(const QString &name);
// A round, flat icon button with the icon above its text (none: icon only), named `name`.
QToolButton *roundButton(QWidget *parent, const char *name, const QString &icon, const QString &text,
                         const QString &hint = QString());
// One button of a row of round buttons: where it is kept, its name and icon, its text and
// hint (either may be left out) and what a click does (nothing when left out).
struct RoundButton {
    QToolButton **button;
    const char *name, *icon, *text = nullptr, *hint = nullptr;
    std::function<void()> clicked = {};
};
// Makes the buttons of a row, each kept where its entry says; in the order given.
QList<QToolButton *> roundButtons(QWidget *parent, std::initializer_list<RoundButton> row);

// A CRM moment as the detail card and the project window show it: "05/03/2024 14u30".
QString crmStamp(TDateTime value);
// "name" or, with a moment, "name op 05/03/2024 14u30".
QString crmByOn(const QString &name, TDateTime value);

} // namespace ksb::crm
