/*
 * Holds the shared behaviour of the definition windows and their dialogs. A window makes its grid
 * with definitionGrid, calls placeRow after filling the table, asks onRow before it touches a
 * record and passes its keys to definitionListKey.
 */
#include "DefinitionKit.h"

#include "GridStyle.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace ksb::relations {

QTableView *definitionGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                           const QList<ksb::memtable::TableColumn> &columns)
{
    return ksb::ui::listGrid(new QTableView(parent), name, table, columns);
}

void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position)
{
    if (!table.Active() || table.IsEmpty())
        return;
    // For -1 the number is not tried at all. A number that SetRecNo refuses, such as 12 in a table
    // of 10 rows, also ends on the first row.
    if (position == -9999)
        table.Last();
    else if (position == -1 || !table.SetRecNo(position))
        table.First();
    grid->resizeColumnsToContents();
    // Record numbers start at 1 and model rows at 0, so record 3 is row 2.
    grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

// ok and cancel are references to the dialog's own pointers, which have no value until this call
// sets them.
void okCancelButtons(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok = new QPushButton(QStringLiteral("Ok"), dialog);
    ok->setObjectName(QStringLiteral("BTNok"));
    cancel = new QPushButton(QStringLiteral("Annuleren"), dialog);
    cancel->setObjectName(QStringLiteral("BTNannuleren"));
    for (QPushButton *b : {ok, cancel}) {
        ksb::ui::makePlainButton(b);
        row->addWidget(b);
    }
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    ksb::ui::installEnterAsTab(dialog);
}

bool onRow(const ksb::memtable::TFDMemTable &table)
{
    // An open, filled table is not enough: the cursor must also stand on a record, numbered from
    // 1.
    return table.Active() && !table.IsEmpty() && table.RecNo() >= 1;
}

bool definitionListKey(QWidget *window, const QKeyEvent *event, const std::function<void()> &reload)
{
    if (event->key() == Qt::Key_Escape) {
        // A dialog is rejected so that its caller gets the Rejected result; another kind of window
        // is just closed.
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure(reload, window);
        return true;
    }
    return false;
}

} // namespace ksb::relations
