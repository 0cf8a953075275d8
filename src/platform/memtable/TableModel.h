#pragma once

// The one item model the grids put over an in-memory table. Cells are read from the
// table on demand (no copy); the display role gives the formatted text, RawValueRole the
// typed value (for sorting proxies and for code). The model follows the table's changes
// through its notifications; while the table's controls are disabled it keeps showing
// the last announced row count and catches up on EnableControls.

#include "MemTable.h"

#include <QAbstractTableModel>

namespace ksb::memtable {

struct TableColumn {
    QString field; // field name (case-insensitive)
    QString header; // header text; the field name when empty
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Display format: numbers "#,##0.00" / "0.00" / "0000" style (thousands " ",
    // decimals "."), dates "dd/mm/yyyy" / "dd/mm/yyyy hh:nn" style; empty = AsString.
    QString format = {};
};

class TableModel : public QAbstractTableModel, private TableObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableModel)

public:
    enum Roles { RawValueRole = Qt::UserRole + 1 };

    // The table must outlive the model or be destroyed first (the model then shows
    // nothing). Without columns the model shows every field under its own name.
    explicit TableModel(
        TFDMemTable *table, QList<TableColumn> columns = {}, QObject *parent = nullptr);
    ~TableModel() override;

    TFDMemTable *table() const { return table_; }
    void setColumns(QList<TableColumn> columns);
    const QList<TableColumn> &columns() const { return columns_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The display text of one value with a format as described at TableColumn.
    static QString formatValue(FieldType type, const QVariant &value, const QString &format);

private:
    void tableAboutTo(Change c, int pos) override;
    void tableDid(Change c, int pos) override;
    void resolveColumns();

    TFDMemTable *table_; // not owned
    QList<TableColumn> columns_;
    std::vector<int> fieldOf_; // field index per column, -1 when the table lacks it
    bool autoColumns_;
    int rows_ = 0;
    bool resetting_ = false;
};

} // namespace ksb::memtable
