/*
 * Builds the icon buttons and read-only grids of the statement-rule windows and fills a grid's
 * table from the server. The table counts its records from 1 and the grid its rows from 0, so
 * every crossing between the two adds or subtracts one. followGrid carries a row change in the
 * grid to the table's cursor; placeCursor goes the other way after a read.
 */
#include "KSB9180Kit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MemTable.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace ksb::codarules {

QPushButton *imageButton(QWidget *parent, const char *name, const char *icon, const QString &hint)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QStringLiteral(":/ksb/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(hint);
    b->setFixedSize(36, 32);
    ksb::ui::makePlainButton(b);
    return b;
}

QTableView *ruleGrid(QWidget *parent, const char *name, ksb::memtable::TableModel *model, int stretch)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    StyleGrid(grid);
    grid->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < model->columnCount(); ++c)
        grid->horizontalHeader()->setSectionResizeMode(c, c == stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
    return grid;
}

void followGrid(QTableView *grid, ksb::memtable::TFDMemTable &table, std::function<void()> changed)
{
    // setModel gives a Qt view a new selection model, so connect only after the grid has its
    // model, as ruleGrid arranges; a later setModel would leave this connection on the old one.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&table, changed](const QModelIndex &current) {
                         // Grid row 4 is record 5. When the cursor already stands there, as after
                         // placeCursor, only `changed` runs.
                         if (current.isValid() && table.Active() && current.row() + 1 != table.RecNo())
                             table.SetRecNo(current.row() + 1);
                         changed();
                     });
}

bool hasRow(const ksb::memtable::TFDMemTable &table)
{
    return table.Active() && !table.IsEmpty() && table.RecNo() > 0;
}

void placeCursor(ksb::memtable::TFDMemTable &table, QTableView *grid, int pRecNo)
{
    if (!table.Active() || table.IsEmpty())
        return;
    // Must come before the test on pRecNo <= 0, which would send -9999 to the first record.
    if (pRecNo == -9999)
        table.Last();
    else if (pRecNo <= 0 || !table.SetRecNo(pRecNo))
        table.First();
    if (grid)
        grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

bool readRules(TDMForm *dm, ksb::memtable::TFDMemTable &into, QTableView *grid, const QString &table, const QString &where,
               const QString &order, int pRecNo)
{
    // Closed before the connection is asked for, so that each early return leaves no rows of an
    // earlier read behind.
    into.Close();
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    std::unique_ptr<TResult> result;
    auto sets = proxy->D_Open_aTBL(table, QStringLiteral("*"), where, order, -1, -1, result);
    ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return false;
    into.AppendData(*rows);
    placeCursor(into, grid, pRecNo);
    return true;
}

} // namespace ksb::codarules
