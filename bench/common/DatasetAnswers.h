#pragma once

// Server answers in their wire form (a dataset container as JSON): built for a benchmark,
// and decoded as the reference the client's work is measured against.

#include "MemTable.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace ksb::bench {

struct Column {
    const char *name;
    ksb::memtable::FieldType type;
    int size;
};

// Sets the field of that name of the row being filled.
using SetField = std::function<void(const char *field, const QVariant &value)>;

// The dataset "QRY" with these columns and `rows` rows, row r filled by `fill(r, set)`.
QByteArray queryAnswer(std::initializer_list<Column> columns, int rows,
    const std::function<void(int r, const SetField &set)> &fill);

// Each iteration decodes `json` and reads the first dataset's record count.
void decodeRecords(benchmark::State &state, const QByteArray &json);

// Each iteration decodes `answer`; its size is the counter "bytes".
void decodeDataset(benchmark::State &state, const QByteArray &answer);

} // namespace ksb::bench
