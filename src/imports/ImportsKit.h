#pragma once

// Small builders of the named controls of the import windows, and the grid model that
// draws a status column as its icon. Every control gets its object name, so tests and the
// style sheet find it.

#include "TableModel.h"

#include <QIcon>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace ksb::imports {

// A push button that Enter never triggers.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
// A circular button without text showing the named icon of this module ("delete.svg").
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip);
QLabel *label(QWidget *parent, const char *name, const QString &text = QString());
// The named status icon: "ok_green.svg" and "Error_red.svg" of the toolkit, the others of
// this module; a null icon for an empty name.
QIcon statusIcon(const QString &name);

// A grid model whose first column shows the icon of its integer value (the number itself
// is not drawn).
class StatusIconModel : public ksb::memtable::TableModel {
public:
    StatusIconModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                    std::function<QString(int)> iconOf, QObject *parent);
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::function<QString(int)> m_iconOf;
};

// A styled, read-only grid over the table with that model; choosing a row moves the
// table's cursor there. `stretch` is the column that takes the free width.
QTableView *statusGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                       const QList<ksb::memtable::TableColumn> &columns, std::function<QString(int)> iconOf, int stretch);

// The file name field "EDfname" and its button "BTNfname" ("...") that chooses the file,
// side by side in a row for the window's layout.
QHBoxLayout *fileRow(QWidget *parent, QLineEdit *&edit, QPushButton *&choose);
// The window's read-only log of what it did.
QPlainTextEdit *logMemo(QWidget *parent, const char *name);

} // namespace ksb::imports
