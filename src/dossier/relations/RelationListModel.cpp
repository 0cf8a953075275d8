#include "RelationListModel.h"

#include <QIcon>

namespace ksb::relations {

using ksb::memtable::TableColumn;

RelationListModel::RelationListModel(ksb::memtable::TFDMemTable *list, QObject *parent)
    : TableModel(list,
                 {TableColumn{QStringLiteral("KL"), QStringLiteral(" "), Qt::AlignCenter, {}},
                  TableColumn{QStringLiteral("CFnaam"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignTop, {}},
                  TableColumn{QStringLiteral("SALDO"), QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignTop,
                              QStringLiteral("#,##0.00")}},
                 parent)
{
}

void RelationListModel::setGroups(QHash<QString, QColor> colours, const QString &amountFormat)
{
    m_colours = std::move(colours);
    QList<TableColumn> cols = columns();
    if (!amountFormat.isEmpty())
        cols[2].format = amountFormat;
    setColumns(cols);
}

QString RelationListModel::kindIcon(const QString &kl)
{
    if (kl == QLatin1String("K"))
        return QStringLiteral(":/relations/icons/klant_green.svg");
    if (kl == QLatin1String("L"))
        return QStringLiteral(":/relations/icons/leverancier_red.svg");
    return QStringLiteral(":/relations/icons/user2.svg");
}

QVariant RelationListModel::data(const QModelIndex &index, int role) const
{
    if (index.column() != 0)
        return TableModel::data(index, role);
    const QString kl = TableModel::data(index, Qt::DisplayRole).toString().trimmed();
    switch (role) {
    case Qt::DisplayRole:
        return QVariant(); // the kind shows as its icon only
    case Qt::DecorationRole:
        return QIcon(kindIcon(kl));
    case Qt::BackgroundRole: {
        const QColor c = m_colours.value(kl);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ToolTipRole:
        return kl;
    default:
        return TableModel::data(index, role);
    }
}

} // namespace ksb::relations
