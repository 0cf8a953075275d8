#include "ConnectorsKit.h"

#include "GridStyle.h"
#include "MemTable.h"

#include <QComboBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

// The module's icons live in its static library: registered once, before the first use.
static void initIcons()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(connectors);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ksb::connectors {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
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
    auto *b = button(parent, name, QString());
    b->setIcon(QIcon(QStringLiteral(":/connectors/icons/") + QLatin1String(icon)));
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

void showCurrent(QTableView *grid, ksb::memtable::TFDMemTable &table)
{
    if (!table.Active() || table.RecordCount() == 0)
        return;
    grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

} // namespace ksb::connectors
