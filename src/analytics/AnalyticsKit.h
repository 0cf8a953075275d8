#pragma once

// What the analytic windows share: the content panel that carries the user's scale, plain
// buttons, the OK and Cancel row, the list grid with its pop-up menu, SQL text literals for
// the generic table reads and the analytic level rule.

#include <QString>

#include <initializer_list>

class QAbstractItemModel;
class QAction;
class QCheckBox;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::analytics {

// `value` as an SQL string literal: in single quotes, embedded quotes doubled.
QString sqlText(const QString &value);

// The bold heading "LBLplanh" that names the plan a window works on, its font `grow`
// times the window's.
QLabel *planHeading(QWidget *parent, const QString &text, double grow = 1.0);

// A named entry field of at most `maxLength` characters, showing `text`.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, const QString &text = QString());
// The last rows of the plan and account dialogs: the description "MEMOcomm" and the box
// "CHBislocked" with its text on the form, then the OK and Cancel row under it.
void closeEntryForm(QDialog *d, QWidget *panel, QVBoxLayout *v, QFormLayout *f, const QString &lockedText,
                    QPlainTextEdit *&memo, QCheckBox *&locked, QPushButton *&ok, QPushButton *&cancel);

// The OK ("BTNok", accepts) and Cancel ("BTNcancel", rejects) buttons of a dialog, right-aligned.
QHBoxLayout *okCancel(QDialog *d, QWidget *parent, QPushButton *&ok, QPushButton *&cancel);

// The list grid "GRIDh" of a window over the model: one row chosen at a time, the first
// columns the widths given (0 keeps a column's), the second column taking the free width.
QTableView *listGrid(QWidget *parent, QAbstractItemModel *model, std::initializer_list<int> widths);
// The menu pops up where the grid is clicked with the right button.
void popupOnGrid(QTableView *grid, QMenu *menu);
// A named entry of a menu.
QAction *menuEntry(QMenu *menu, const char *name, const QString &text);
// A row is current in an open table.
bool onRow(const ksb::memtable::TFDMemTable &table);

// The session user may change plans, accounts, selections and proposals (a user or more;
// a viewer only looks).
bool mayChange();

} // namespace ksb::analytics
