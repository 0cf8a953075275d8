#pragma once

// Small builders of the named controls that the settings windows lay out in code. Every
// control gets its object name, so tests and the style sheet find it.

#include "TableModel.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QKeySequence;
class QComboBox;
class QDialog;
class QKeyEvent;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class TTMSFNCEdit;

namespace ksb::settings {

template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title);
// A push button that Enter never triggers.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
QRadioButton *radio(QWidget *parent, const char *name, const QString &text);
QCheckBox *check(QWidget *parent, const char *name, const QString &text);
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items);
TTMSFNCEdit *textEdit(QWidget *parent, const char *name);
// A number with that many decimals, right-aligned.
TTMSFNCEdit *numberEdit(QWidget *parent, const char *name, int decimals);
// A general-ledger account: the digits 0-9 only, at most 6.
TTMSFNCEdit *accountEdit(QWidget *parent, const char *name);

// A styled grid over an in-memory table: choosing a row moves the table's cursor there.
QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                 const QList<ksb::memtable::TableColumn> &columns);
// Puts the cursor of a freshly read list where the window asks: -9999 the last row, -1
// the first, else that record number (the first when it cannot be reached), and shows it.
void placeCursor(QTableView *grid, ksb::memtable::TFDMemTable &table, int position);
// The keys of a record dialog released anywhere in it: Escape cancels, F12 runs the
// check and confirms when it passes. True when the key was one of them.
bool dialogKey(QDialog *dialog, const QKeyEvent *event, const std::function<bool()> &check);
// A command of a list: an item of the grid's pop-up menu with its key, and the button
// that runs the same (none: the menu item alone). A failure is reported on the window.
QAction *listCommand(QTableView *grid, QPushButton *button, const char *name, const QString &text,
                     const QKeySequence &key, const std::function<void()> &run);
// Shows the table's current record as the grid's current row.
void showCursor(QTableView *grid, const ksb::memtable::TFDMemTable &table);

} // namespace ksb::settings
