#include "RelationListModel.h"
#include "RelationText.h"

#include <QIcon>
#include <QPainter>

#include <array>
#include <optional>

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

namespace {

// One icon per kind for every cell and every list: an icon made anew reads its drawing
// again and renders it afresh at every paint.
QIcon KindIconOf(const QString &kl)
{
    static const QIcon customer(RelationListModel::kindIcon(QStringLiteral("K")));
    static const QIcon supplier(RelationListModel::kindIcon(QStringLiteral("L")));
    static const QIcon other(RelationListModel::kindIcon(QString()));
    return kl == QLatin1String("K") ? customer : kl == QLatin1String("L") ? supplier : other;
}

} // namespace

QVariant RelationListModel::data(const QModelIndex &index, int role) const
{
    if (index.column() != 0)
        return TableModel::data(index, role);
    const QString kl = TableModel::data(index, Qt::DisplayRole).toString().trimmed();
    switch (role) {
    case Qt::DisplayRole:
        return QVariant(); // the kind shows as its icon only
    case Qt::DecorationRole:
        return KindIconOf(kl);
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

namespace {

// The list name of every row through the fields, a row at a time: for answers whose name
// columns are not of the types the column-wise calculation reads.
void NameRowByRow(ksb::memtable::TFDMemTable &list, const std::function<QString(int)> &salutation, bool withGem)
{
    using ksb::memtable::TFDMemTable;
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
}

// The same a column at a time, once per read (all rows after the load, one after a
// post): each salutation number is looked up once, and every name is composed in one
// reused buffer (the writer copies it).
void NameByColumns(ksb::memtable::TFDMemTable &list, const std::function<QString(int)> &salutation, bool withGem)
{
    using ksb::memtable::TCalcRows;
    // The handler lives in the list it computes.
    list.SetOnCalcColumns([&list, salutation, withGem](TCalcRows &calc) {
        const auto *aansField = salutation ? list.FindField(QStringLiteral("AANS1")) : nullptr;
        const auto *voornaamField = list.FindField(QStringLiteral("VOORNAAM"));
        const auto *naam1Field = list.FindField(QStringLiteral("NAAM1"));
        const auto *gemField = withGem ? list.FindField(QStringLiteral("gem")) : nullptr;
        const auto texts = [&calc](const ksb::memtable::TField *f) {
            return f ? std::optional(calc.texts(*f)) : std::nullopt;
        };
        const auto voornaam = texts(voornaamField), naam1 = texts(naam1Field), gem = texts(gemField);
        const auto aansNr = aansField ? std::optional(calc.integers(*aansField)) : std::nullopt;
        // The salutations of the small numbers the answers use by index, any other by hash.
        std::array<std::optional<QString>, 32> smallSalutations;
        QHash<int, QString> salutations;
        const auto salutationOf = [&](int nr) -> QStringView {
            if (nr < int(smallSalutations.size())) {
                auto &s = smallSalutations[size_t(nr)];
                if (!s)
                    s = salutation(nr);
                return *s;
            }
            auto it = salutations.constFind(nr);
            if (it == salutations.constEnd())
                it = salutations.insert(nr, salutation(nr));
            return *it;
        };
        const auto size = [](const auto &texts, size_t r) { return texts ? size_t((*texts)[r].size()) : 0; };
        QString buffer;
        auto out = calc.textWriter(list.FieldByName(QStringLiteral("CFnaam")));
        // The names' room at once: each about its parts, the salutation and the separators.
        size_t units = 0;
        for (size_t r = calc.begin(); r < calc.end(); ++r)
            units += size(voornaam, r) + size(naam1, r) + size(gem, r) + 4;
        out.reserve(units + (aansNr ? (calc.end() - calc.begin()) * 8 : 0));
        for (size_t r = calc.begin(); r < calc.end(); ++r) {
            QStringView aans;
            if (aansNr)
                if (const int nr = (*aansNr)[r]; nr >= 0)
                    aans = salutationOf(nr);
            out.set(r, ListNameInto(buffer, aans, voornaam ? (*voornaam)[r] : QStringView(),
                                    naam1 ? (*naam1)[r] : QStringView(), gem ? (*gem)[r] : QStringView(), withGem));
        }
    });
}

} // namespace

namespace {

// The list emptied of its fields, with the calculated name and its calculation for the
// structure of the rows about to be appended.
void PrepareRelationList(ksb::memtable::TFDMemTable &list, const ksb::memtable::TFDMemTable &rows,
                         const std::function<QString(int)> &salutation, bool withGem)
{
    using ksb::memtable::FieldType;
    list.Close();
    list.ClearFields();
    list.AddCalcField(QStringLiteral("CFnaam"), FieldType::String, 200);
    // The list takes the structure of the rows read: the name is calculated a column at a
    // time where their name columns are texts and the salutation a whole number.
    const auto is = [&rows](const char *name, FieldType type) {
        const auto *f = rows.FindField(QLatin1String(name));
        return !f || f->DataType() == type;
    };
    if (is("AANS1", FieldType::Integer) && is("VOORNAAM", FieldType::String) && is("NAAM1", FieldType::String)
        && is("gem", FieldType::String))
        NameByColumns(list, salutation, withGem);
    else
        NameRowByRow(list, salutation, withGem);
}

} // namespace

void FillRelationList(ksb::memtable::TFDMemTable &list, const ksb::memtable::TFDMemTable &rows,
                      const std::function<QString(int)> &salutation, bool withGem)
{
    PrepareRelationList(list, rows, salutation, withGem);
    list.AppendData(rows);
}

void FillRelationList(ksb::memtable::TFDMemTable &list, ksb::memtable::TFDMemTable &&rows,
                      const std::function<QString(int)> &salutation, bool withGem)
{
    PrepareRelationList(list, rows, salutation, withGem);
    list.AppendData(std::move(rows));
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
