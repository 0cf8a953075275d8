#pragma once

// The data source: a shared cursor on a table with a notification when the current
// record or its data changes, so one window can follow the list of another. While
// disabled it sends nothing; enabling it again sends one dataChanged(-1).

#include "MemTable.h"

#include <QObject>

namespace ksb::memtable {

class TDataSource : public QObject, private TableObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDataSource)

public:
    explicit TDataSource(TFDMemTable *table = nullptr, QObject *parent = nullptr);
    ~TDataSource() override;

    // The table to follow (not owned; a destroyed table detaches itself).
    void SetDataSet(TFDMemTable *table);
    TFDMemTable *DataSet() const { return table_; }
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    // The table's state; dsInactive without a table.
    TDataSetState State() const;

signals:
    // The current record moved or its values changed; field is the index of the one
    // field edited in the edit buffer, or -1 for the whole record.
    void dataChanged(int field);
    // Browse, edit, insert or inactive changed.
    void stateChanged();

private:
    void tableDid(Change c, int pos) override;

    TFDMemTable *table_ = nullptr; // not owned
    bool enabled_ = true;
};

} // namespace ksb::memtable
