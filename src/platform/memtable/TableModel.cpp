/*
 * Presents the rows and columns of an in-memory table to Qt views and follows the table's
 * notifications. After construction, rows_ changes only between a begin call and its end call, so
 * it can differ for a while from the table's own count, and data() checks against both. Columns
 * are bound to field indexes in resolveColumns, which has to run again whenever the column list or
 * the table's fields change. A row change arrives in two steps, tableAboutTo and then tableDid,
 * and Qt needs both halves in that order.
 */
#include "TableModel.h"

#include "FieldValue.h"
#include "Format.h"

namespace ksb::memtable {

namespace {

bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float
        || t == FieldType::Currency;
}

} // namespace

TableModel::TableModel(TFDMemTable *table, QList<TableColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , table_(table)
    , columns_(std::move(columns))
    , autoColumns_(columns_.isEmpty())
{
    if (table_) {
        table_->addObserver(this);
        rows_ = table_->RecordCount();
    }
    resolveColumns();
}

TableModel::~TableModel()
{
    if (table_)
        table_->removeObserver(this);
}

void TableModel::setColumns(QList<TableColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // An empty list switches back to automatic columns, which are then rebuilt from the fields at
    // each reset.
    autoColumns_ = columns_.isEmpty();
    resolveColumns();
    endResetModel();
}

// May change the number of columns, so callers other than the constructor wrap it in a model
// reset. Without a table, automatic columns vanish, while given ones stay with no field behind
// them.
void TableModel::resolveColumns()
{
    if (autoColumns_) {
        columns_.clear();
        const int n = table_ ? table_->FieldCount() : 0;
        for (int i = 0; i < n; ++i) {
            const TField &f = table_->Fields(i);
            TableColumn c;
            c.field = f.FieldName();
            if (isNumeric(f.DataType()))
                c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            columns_.append(c);
        }
    }
    fieldOf_.assign(size_t(columns_.size()), -1);
    for (qsizetype i = 0; table_ && i < columns_.size(); ++i)
        if (const TField *f = table_->FindField(columns_[i].field))
            fieldOf_[size_t(i)] = f->Index();
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString TableModel::formatValue(FieldType type, const QVariant &value, const QString &format)
{
    if (!value.isValid())
        return QString();
    if (!format.isEmpty()) {
        // A format affects only numbers and dates; other types go on to the plain text below.
        switch (type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Currency:
            return rtl::FormatFloat(format, value.toDouble());
        case FieldType::DateTime:
        case FieldType::Date:
            return rtl::FormatDateTime(format, value.toDouble());
        default:
            break;
        }
    }
    return cellAsString(CellValue::fromStored(type, value));
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!table_ || !index.isValid() || index.row() >= rows_ || index.column() >= columnCount())
        return {};
    const int field = fieldOf_[size_t(index.column())];
    // While controls are disabled the table may already hold fewer rows or fields than
    // the model has announced.
    if (field < 0 || field >= table_->FieldCount() || index.row() >= table_->RecordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QString &format = columns_[index.column()].format;
        if (format.isEmpty())
            return table_->cellText(index.row(), field);
        return formatValue(
            table_->Fields(field).DataType(), table_->cellValue(index.row(), field), format);
    }
    case RawValueRole:
        return table_->cellValue(index.row(), field);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_[index.column()].alignment);
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range get Qt's default, which is the section number plus one
    // for display.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TableColumn &c = columns_[section];
    if (role == Qt::DisplayRole)
        return c.header.isEmpty() ? c.field : c.header;
    if (role == Qt::TextAlignmentRole)
        return int(c.alignment);
    return {};
}

void TableModel::tableAboutTo(Change c, int pos)
{
    switch (c) {
    case Change::Reset:
        // Several announcements may precede one completion, and the single endResetModel allows
        // just one begin.
        if (!resetting_) {
            resetting_ = true;
            beginResetModel();
        }
        break;
    case Change::RowInserted:
        beginInsertRows({}, pos, pos);
        break;
    case Change::RowRemoved:
        beginRemoveRows({}, pos, pos);
        break;
    default:
        break;
    }
}

void TableModel::tableDid(Change c, int pos)
{
    switch (c) {
    case Change::Reset:
        // A reset can also arrive unannounced; it is opened here, before rows_ changes, so that
        // the end call has its partner.
        if (!resetting_)
            beginResetModel();
        rows_ = table_ ? table_->RecordCount() : 0;
        resolveColumns();
        resetting_ = false;
        endResetModel();
        break;
    case Change::RowInserted:
        ++rows_;
        endInsertRows();
        break;
    case Change::RowRemoved:
        --rows_;
        endRemoveRows();
        break;
    case Change::RowChanged:
        // With three columns the signal covers columns 0 to 2; without columns there is no last
        // index to name.
        if (pos >= 0 && pos < rows_ && !columns_.isEmpty())
            emit dataChanged(index(pos, 0), index(pos, int(columns_.size()) - 1));
        break;
    case Change::Destroyed:
        beginResetModel();
        // Clearing the pointer keeps data() and the destructor from touching the destroyed table.
        table_ = nullptr;
        rows_ = 0;
        resolveColumns();
        endResetModel();
        break;
    default:
        break;
    }
}

} // namespace ksb::memtable
