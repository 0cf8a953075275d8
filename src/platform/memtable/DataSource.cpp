/*
 * Registers as observer of one table and turns its changes into Qt signals. Changing the table
 * moves the registration along, and the destructor ends it, so the table does not call an object
 * that is gone.
 */
#include "DataSource.h"

namespace ksb::memtable {

TDataSource::TDataSource(TFDMemTable *table, QObject *parent)
    : QObject(parent)
{
    SetDataSet(table);
}

TDataSource::~TDataSource()
{
    if (table_)
        table_->removeObserver(this);
}

void TDataSource::SetDataSet(TFDMemTable *table)
{
    if (table == table_)
        return;
    if (table_)
        table_->removeObserver(this);
    table_ = table;
    if (table_)
        table_->addObserver(this);
    if (enabled_) {
        emit stateChanged();
        emit dataChanged(-1);
    }
}

void TDataSource::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (enabled_) {
        emit stateChanged();
        emit dataChanged(-1);
    }
}

TDataSetState TDataSource::State() const
{
    return table_ ? table_->State() : TDataSetState::dsInactive;
}

void TDataSource::tableDid(Change c, int pos)
{
    // Handled before the enabled test, since the pointer must go in either case. It is cleared
    // before the signals, so that slots already see dsInactive.
    if (c == Change::Destroyed) {
        table_ = nullptr;
        if (enabled_) {
            emit stateChanged();
            emit dataChanged(-1);
        }
        return;
    }
    if (!enabled_)
        return;
    switch (c) {
    case Change::StateChanged:
        emit stateChanged();
        break;
    case Change::FieldChanged:
        // Here pos is a field index, for a row change a row index.
        emit dataChanged(pos);
        break;
    case Change::RowChanged:
        // RecNo() counts from 1, pos from 0.
        if (table_ && pos == table_->RecNo() - 1)
            emit dataChanged(-1);
        break;
    case Change::Reset:
    case Change::CursorMoved:
        emit dataChanged(-1);
        break;
    default:
        break;
    }
}

} // namespace ksb::memtable
