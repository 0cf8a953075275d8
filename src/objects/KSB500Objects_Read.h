#pragma once

// Column readers shared by the record readers of this unit: one column of the current
// row by name (without regard to case), converted as the platform converts. A missing
// column or a failed conversion throws the table's error.

#include "MemTable.h"
#include "Strings.h"

#include <QString>

namespace ksb::objects::read {

inline const ksb::memtable::TField &col(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name));
}

// Text trimmed of leading and trailing blanks.
inline QString text(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return ksb::rtl::Trim(col(ds, name).AsString());
}

// Text as it stands in the column.
inline QString raw(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsString();
}

inline int integer(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsInteger();
}

inline double number(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsFloat();
}

inline double dateTime(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsDateTime();
}

inline bool boolean(const ksb::memtable::TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsBoolean();
}

// Reads into a copy and commits it only when every column was read, so a record never
// holds values of two rows. Returns false when reading threw.
template <class T, class Reader>
bool readWhole(T &target, Reader &&reader)
{
    T copy(target);
    try {
        reader(copy);
    } catch (const std::exception &) {
        return false;
    }
    target = copy;
    return true;
}

// As readWhole, but lets the error reach the caller (the record stays unchanged).
template <class T, class Reader>
void readWholeOrThrow(T &target, Reader &&reader)
{
    T copy(target);
    reader(copy);
    target = copy;
}

} // namespace ksb::objects::read
