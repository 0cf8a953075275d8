/*
 * Builds the controls of the import windows and turns a status number into a picture in a grid.
 * The grid builder joins a table, its columns and a function from number to icon file name in one
 * view. Icon names, of round buttons and status cells alike, go through statusIcon, which
 * registers the module's resources before it makes a path of them.
 */
#include "ImportsKit.h"

#include "GridStyle.h"
#include "MemTable.h"
#include "NamedControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

// The module's icons live in its static library: registered once, before the first use.
static void initIcons()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so this helper stands outside
    // ksb::imports. The static runs the lambda at the first call only.
    static const bool done = [] {
        Q_INIT_RESOURCE(imports);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ksb::imports {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return ksb::ui::plainButton(parent, name, text);
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    return ksb::ui::roundIconButton(parent, name, statusIcon(QLatin1String(icon)), tip);
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QIcon statusIcon(const QString &name)
{
    initIcons();
    if (name.isEmpty())
        return {};
    if (name == QLatin1String("ok_green.svg") || name == QLatin1String("Error_red.svg"))
        return QIcon(QStringLiteral(":/ksb/icons/") + name);
    // "delete.svg" becomes ":/imports/icons/delete.svg"; the two names above have the toolkit's
    // prefix instead.
    return QIcon(QStringLiteral(":/imports/icons/") + name);
}

StatusIconModel::StatusIconModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                                 std::function<QString(int)> iconOf, QObject *parent)
    : TableModel(table, std::move(columns), parent)
    , m_iconOf(std::move(iconOf))
{
}

QVariant StatusIconModel::data(const QModelIndex &index, int role) const
{
    if (index.column() != 0)
        return TableModel::data(index, role);
    if (role == Qt::DisplayRole)
        return QVariant();
    if (role == Qt::DecorationRole) {
        // The number comes from the base class, as this override hides it from display. An empty
        // name leaves the cell blank.
        const QString name = m_iconOf(TableModel::data(index, RawValueRole).toInt());
        return name.isEmpty() ? QVariant() : QVariant(statusIcon(name));
    }
    return TableModel::data(index, role);
}

QTableView *statusGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                       const QList<ksb::memtable::TableColumn> &columns, std::function<QString(int)> iconOf, int stretch)
{
    auto *view = ksb::ui::cursorGrid(parent, name, new StatusIconModel(table, columns, std::move(iconOf), nullptr), table);
    StyleDataGrid(view, stretch);
    return view;
}

// Both references are outputs and are overwritten. The row has no parent yet, so the caller must
// add it to a layout.
QHBoxLayout *fileRow(QWidget *parent, QLineEdit *&edit, QPushButton *&choose)
{
    auto *row = new QHBoxLayout;
    edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("EDfname"));
    choose = button(parent, "BTNfname", QStringLiteral("..."));
    choose->setFixedWidth(32);
    row->addWidget(edit, 1);
    row->addWidget(choose);
    return row;
}

QPlainTextEdit *logMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    return memo;
}

} // namespace ksb::imports
