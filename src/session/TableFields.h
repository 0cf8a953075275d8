#pragma once

// Reading a field of a server table's current row by name, whatever type the server
// gave the column: an absent field or a null reads as empty or 0, and a number that
// came as text is converted (0 when it is none).

#include "MemTable.h"

#include <cmath>

namespace ksb::session {

inline QString fieldText(const ksb::memtable::TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

inline double fieldNumber(const ksb::memtable::TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QString::fromLatin1(field));
    if (!f || f->IsNull())
        return 0;
    if (f->DataType() == ksb::memtable::FieldType::String) {
        bool ok = false;
        const double v = f->AsString().trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    return f->AsFloat();
}

inline int fieldInt(const ksb::memtable::TFDMemTable &t, const char *field)
{
    return int(std::lround(fieldNumber(t, field)));
}

// A date column (or a day count stored as a number).
inline TDateTime fieldDate(const ksb::memtable::TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QString::fromLatin1(field));
    if (!f || f->IsNull())
        return 0;
    if (f->DataType() == ksb::memtable::FieldType::String)
        return fieldNumber(t, field);
    return f->AsDateTime();
}

} // namespace ksb::session
