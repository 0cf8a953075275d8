/*
 * Builds the small widgets, layouts and checks that the analytic windows put together. Functions
 * that create several widgets return them through reference parameters, which are filled before
 * the call ends. closeEntryForm completes a form by adding its own rows and then the button row
 * from okCancel. The last two functions keep no state and judge a table or the session at the
 * moment of the call.
 */
#include "AnalyticsKit.h"
#include "FontSize.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "GridStyle.h"
#include "MemTable.h"
#include "NamedControls.h"
#include "WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ksb::analytics {

QString sqlText(const QString &value)
{
    // Works on a copy and adds the outer quotes itself, so a caller must not quote again: l'eau
    // becomes 'l''eau'.
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QLabel *planHeading(QWidget *parent, const QString &text, double grow)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("LBLplanh"));
    QFont bold = label->font();
    bold.setBold(true);
    if (grow != 1.0)
        bold = ksb::ui::enlargedFont(bold, grow);
    label->setFont(bold);
    return label;
}

QHBoxLayout *okCancel(QDialog *d, QWidget *parent, QPushButton *&ok, QPushButton *&cancel)
{
    ok = ksb::ui::plainButton(parent, "BTNok", QStringLiteral("Ok"));
    cancel = ksb::ui::plainButton(parent, "BTNcancel", QStringLiteral("Annuleren"));
    // The dialog is the connection's context, so the captured pointer is not used after the dialog
    // is gone.
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(QDialog::Accepted); });
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(QDialog::Rejected); });
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(ok);
    bar->addWidget(cancel);
    return bar;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

void closeEntryForm(QDialog *d, QWidget *panel, QVBoxLayout *v, QFormLayout *f, const QString &lockedText,
                    QPlainTextEdit *&memo, QCheckBox *&locked, QPushButton *&ok, QPushButton *&cancel)
{
    memo = new QPlainTextEdit(panel);
    memo->setObjectName(QStringLiteral("MEMOcomm"));
    locked = new QCheckBox(lockedText, panel);
    locked->setObjectName(QStringLiteral("CHBislocked"));
    f->addRow(QStringLiteral("Beschrijving : "), memo);
    f->addRow(QString(), locked);
    v->addLayout(f, 1);
    v->addLayout(okCancel(d, panel, ok, cancel));
}

QTableView *listGrid(QWidget *parent, QAbstractItemModel *model, std::initializer_list<int> widths)
{
    QTableView *grid = ksb::session::HistoryGrid(model);
    grid->setParent(parent);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    StyleGrid(grid);
    ksb::session::SetColumnWidths(grid, widths);
    // The model needs at least two columns by now, because the resize mode is set on section 1. It
    // comes after the widths, so stretching wins over a width given for that column.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return grid;
}

void popupOnGrid(QTableView *grid, QMenu *menu)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport and not
    // through the grid with its headers.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

QAction *menuEntry(QMenu *menu, const char *name, const QString &text)
{
    QAction *entry = menu->addAction(text);
    entry->setObjectName(QLatin1String(name));
    return entry;
}

bool onRow(const ksb::memtable::TFDMemTable &table)
{
    // The open check comes first, so a closed table is not asked for its rows.
    return table.Active() && !table.IsEmpty() && table.RecNo() >= 1;
}

bool mayChange()
{
    return ClientVar::KSBLevel >= ulUser;
}

} // namespace ksb::analytics
