#pragma once

// The rows of an opening import: the investments ("INV") or the business-assets items
// ("BMT") of a worksheet, read from a start row into the table that goes to the server,
// and checked. Every finding is a log line; the import sends nothing while there is one.

#include "MemTable.h"

#include <QString>

#include <functional>

namespace ksb::office {
class XlsxReader;
}

namespace ksb::assets {

enum class OpeningKind { Investments, BusinessAssets };

// The table's fields for the kind, with the unique index "volgnr".
void defineOpeningTable(ksb::memtable::TFDMemTable &t, OpeningKind kind);

// Reads from sheet row startRow on, a record per row numbered from 1, until the first
// later row whose column A is empty. A row that cannot be read (text in an amount or a
// number, a date cell that is no date) is logged with its sheet row and left out; an
// empty date cell stays 0. Returns the number of such findings.
int readOpeningRows(const ksb::office::XlsxReader &sheet, OpeningKind kind, int startRow, ksb::memtable::TFDMemTable &t,
                    const std::function<void(const QString &)> &log);

// The rules of the kind per record, each finding logged with the record's number.
// Returns the number of findings.
int checkOpeningRows(ksb::memtable::TFDMemTable &t, OpeningKind kind, const std::function<void(const QString &)> &log);

} // namespace ksb::assets
