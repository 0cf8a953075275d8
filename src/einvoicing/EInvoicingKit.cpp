#include "EInvoicingKit.h"

#include "GridStyle.h"
#include "MemTable.h"

#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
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
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    initIcons();
    auto *b = button(parent, name, QString());
    b->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(32, 32);
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 16px; border: 1px solid #9db2c8; }"
                                    "QPushButton:disabled { border-color: #d0d0d0; }"));
    return b;
}

QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
    const QList<ksb::memtable::TableColumn> &columns)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(new ksb::memtable::TableModel(table, columns, view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(view);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
        [table](const QModelIndex &current) {
            if (current.isValid() && table->Active() && current.row() + 1 != table->RecNo())
                table->SetRecNo(current.row() + 1);
        });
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
