#pragma once

// Shared by the two readers of the "table" form in this library (the one over a parsed
// document and the one-pass reader over the text). Not for use outside it.

#include "TableJson.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace ksb::memtable {

// More rows than this are refused: row positions are kept in 32 bits with room to spare.
inline constexpr size_t kMaxTableJsonRows = std::numeric_limits<quint32>::max() / 2;

// Adds the column of description `index` (1-based): its name (UTF-8), its DBX type code
// (nullptr when the description has none) and its size (0 when it states none). Throws
// ETableJsonError for a nameless column, a missing or unknown type code, or a name
// described twice.
void addDescribedColumn(
    TFDMemTable &t, int index, std::string_view name, const int64_t *code, int64_t size);

} // namespace ksb::memtable
