#include "RelationListModel.h"
#include "RelationText.h"

#include <QIcon>
#include <QPainter>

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

void FillRelationList(ksb::memtable::TFDMemTable &list, const ksb::memtable::TFDMemTable &rows,
                      const std::function<QString(int)> &salutation, bool withGem)
{
    using ksb::memtable::TFDMemTable;
    list.Close();
    list.ClearFields();
    list.AddCalcField(QStringLiteral("CFnaam"), ksb::memtable::FieldType::String, 200);
    // Fields are looked up once; the handler runs for every row.
    struct Fields {
        const ksb::memtable::TField *aans = nullptr, *voornaam = nullptr, *naam1 = nullptr, *gem = nullptr;
        ksb::memtable::TField *name = nullptr;
    };
    auto fields = std::make_shared<Fields>();
    list.SetOnCalcFields([fields, salutation, withGem](TFDMemTable &t) {
        if (!fields->name) {
            fields->aans = t.FindField(QStringLiteral("AANS1"));
            fields->voornaam = t.FindField(QStringLiteral("VOORNAAM"));
            fields->naam1 = t.FindField(QStringLiteral("NAAM1"));
            fields->gem = t.FindField(QStringLiteral("gem"));
            fields->name = &t.FieldByName(QStringLiteral("CFnaam"));
        }
        QString aans;
        if (salutation && fields->aans)
            if (const int nr = fields->aans->AsInteger(); nr >= 0)
                aans = salutation(nr);
        fields->name->SetAsString(ListName(aans, fields->voornaam ? fields->voornaam->AsString() : QString(),
                                           fields->naam1 ? fields->naam1->AsString() : QString(),
                                           withGem && fields->gem ? fields->gem->AsString() : QString(), withGem));
    });
    list.AppendData(rows);
}

void KindDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant fill = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, fill.isValid() ? fill.value<QColor>().lighter(170) : option.palette.base().color());
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const int side = qMin(option.rect.width(), option.rect.height()) - 4;
    if (side > 0)
        icon.paint(painter, QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side));
}

} // namespace ksb::relations
