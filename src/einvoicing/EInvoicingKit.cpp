#include "EInvoicingKit.h"

#include "GridStyle.h"
#include "MemTable.h"
#include "NamedControls.h"

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableView>

// The module's icons live in its static library: registered once, before the first use.
static void initIcons()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(einvoicing);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ksb::einvoicing {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return ksb::ui::plainButton(parent, name, text);
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    initIcons();
    return ksb::ui::roundIconButton(parent, name, QIcon(QStringLiteral(":/einvoicing/icons/") + QLatin1String(icon)), tip);
}

QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
    const QList<ksb::memtable::TableColumn> &columns)
{
    auto *view = ksb::ui::cursorGrid(parent, name, new ksb::memtable::TableModel(table, columns, nullptr), table);
    StyleGrid(view);
    return view;
}

void showFirst(QTableView *grid, ksb::memtable::TFDMemTable &table)
{
    if (!table.Active() || table.RecordCount() == 0)
        return;
    table.First();
    grid->setCurrentIndex(grid->model()->index(0, 0));
}

} // namespace ksb::einvoicing
