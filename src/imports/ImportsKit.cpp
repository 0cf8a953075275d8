#include "ImportsKit.h"

#include "GridStyle.h"
#include "MemTable.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

// The module's icons live in its static library: registered once, before the first use.
static void initIcons()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(imports);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ksb::imports {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    ksb::ui::makePlainButton(b);
    return b;
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    auto *b = button(parent, name, QString());
    b->setIcon(statusIcon(QLatin1String(icon)));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(32, 32);
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 16px; border: 1px solid #9db2c8; }"
                                    "QPushButton:disabled { border-color: #d0d0d0; }"));
    return b;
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
        const QString name = m_iconOf(TableModel::data(index, RawValueRole).toInt());
        return name.isEmpty() ? QVariant() : QVariant(statusIcon(name));
    }
    return TableModel::data(index, role);
}

QTableView *statusGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                       const QList<ksb::memtable::TableColumn> &columns, std::function<QString(int)> iconOf, int stretch)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(new StatusIconModel(table, columns, std::move(iconOf), view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleDataGrid(view, stretch);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [table](const QModelIndex &current) {
                         if (current.isValid() && table->Active() && current.row() + 1 != table->RecNo())
                             table->SetRecNo(current.row() + 1);
                     });
    return view;
}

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
