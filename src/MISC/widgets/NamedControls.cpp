/*
 * Builds the buttons, groups and grids that windows share, and ties a grid's current row to a
 * table's cursor. The link runs both ways: cursorGrid moves the cursor when the user picks a row,
 * and showCursorRow moves the row to the cursor when the caller asks. Rows count from 0 and record
 * numbers from 1, so both sides convert by one.
 */
#include "NamedControls.h"

#include "MessageBox.h"

#include "GridStyle.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "WindowKit.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace ksb::ui {

QPushButton *plainButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    makePlainButton(b);
    return b;
}

QPushButton *plainButton(QWidget *parent, const char *name, const QString &text, const std::function<void()> &run)
{
    QPushButton *b = plainButton(parent, name, text);
    // The window is looked up at the click, not now, as the button may since have moved to another
    // parent, for instance through rowGroup. The lambda keeps a copy of run, so whatever run
    // refers to must live as long as the button.
    QObject::connect(b, &QPushButton::clicked, b, [b, run] { runReportingFailure(run, b->window()); });
    return b;
}

QPushButton *roundIconButton(QWidget *parent, const char *name, const QIcon &icon, const QString &tip)
{
    auto *b = plainButton(parent, name, QString());
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(32, 32);
    b->setToolTip(tip);
    // The 16px radius is half of the fixed 32, which makes the square a circle; change them
    // together.
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 16px; border: 1px solid #9db2c8; }"
                                    "QPushButton:disabled { border-color: #d0d0d0; }"));
    return b;
}

// Controls appear left to right in list order and belong to the group from then on; null entries
// are not allowed.
QGroupBox *rowGroup(QWidget *parent, const QString &title, std::initializer_list<QWidget *> children)
{
    auto *g = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(g);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget *w : children) {
        w->setParent(g);
        row->addWidget(w);
    }
    return g;
}

QTableView *cursorGrid(QWidget *parent, const char *name, QAbstractItemModel *model, ksb::memtable::TFDMemTable *table)
{
    return cursorGrid(new QTableView(parent), name, model, table);
}

QTableView *cursorGrid(QTableView *view, const char *name, QAbstractItemModel *model, ksb::memtable::TFDMemTable *table)
{
    view->setObjectName(QLatin1String(name));
    model->setParent(view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Must follow setModel, which creates the selection model connected here; giving the view
    // another model later would lose the link. The table is held as a plain pointer and must
    // outlive the view's use.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [table](const QModelIndex &current) {
                         // Skipping an equal record number keeps showCursorRow from moving the
                         // cursor again: record 5 selects row 4, and 4 + 1 is already RecNo.
                         if (current.isValid() && table->Active() && current.row() + 1 != table->RecNo())
                             table->SetRecNo(current.row() + 1);
                     });
    return view;
}

QTableView *listGrid(QTableView *view, const char *name, ksb::memtable::TFDMemTable *table,
                     const QList<ksb::memtable::TableColumn> &columns)
{
    // The model is made without a parent because cursorGrid hands it to the view.
    cursorGrid(view, name, new ksb::memtable::TableModel(table, columns, nullptr), table);
    view->verticalHeader()->hide();
    StyleGrid(view);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

void showCursorRow(QTableView *grid, const ksb::memtable::TFDMemTable &table)
{
    if (table.Active() && table.RecordCount() > 0)
        grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

double typedAmount(const QLineEdit *edit)
{
    return ReadAmount(edit->text()).value_or(0.0);
}

} // namespace ksb::ui
