#pragma once

// A small in-memory table for the record reader tests: columns with their types and
// rows of values in column order.

#include "MemTable.h"

#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace ksb::objects::test {

using Column = std::pair<const char *, ksb::memtable::FieldType>;

inline std::unique_ptr<ksb::memtable::TFDMemTable> makeTable(std::initializer_list<Column> columns,
                                                             std::initializer_list<QVariantList> rows)
{
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (const auto &[name, type] : columns)
        t->AddField(QString::fromLatin1(name), type);
    t->Open();
    for (const QVariantList &row : rows) {
        t->Append();
        int i = 0;
        for (const QVariant &value : row)
            t->Fields(i++).SetAsVariant(value);
        t->Post();
    }
    t->First();
    return t;
}

} // namespace ksb::objects::test
