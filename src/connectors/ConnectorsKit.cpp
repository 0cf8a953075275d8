/*
 * Builds the named controls of the connector windows, mostly through the ksb::ui helpers; icons
 * come from this module's resources, which are registered when the first icon button is made, and
 * a grid is tied to the cursor of its in-memory table.
 */
#include "ConnectorsKit.h"

#include "GridStyle.h"
#include "MemTable.h"
#include "NamedControls.h"

#include <QComboBox>
#include <QIcon>
#include <QPushButton>
#include <QTableView>

// The module's icons live in its static library: registered once, before the first use.
static void initIcons()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so this function stands outside
    // ksb::connectors. The static's initialiser runs on the first call only.
    static const bool done = [] {
        Q_INIT_RESOURCE(connectors);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ksb::connectors {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return ksb::ui::plainButton(parent, name, text);
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    initIcons();
    return ksb::ui::roundIconButton(parent, name, QIcon(QStringLiteral(":/connectors/icons/") + QLatin1String(icon)), tip);
}

QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
    const QList<ksb::memtable::TableColumn> &columns)
{
    auto *view = ksb::ui::cursorGrid(parent, name, new ksb::memtable::TableModel(table, columns, nullptr), table);
    StyleGrid(view);
    return view;
}

void showCurrent(QTableView *grid, ksb::memtable::TFDMemTable &table)
{
    ksb::ui::showCursorRow(grid, table);
}

} // namespace ksb::connectors
