#pragma once

// The wire "table" form of one dataset, column-major:
//   {"table":[[name, dbxType, ordinal, subType, scale, size, precision, 0, nullable,
//              false, 0, false, false], ...],
//    "NAME":[v0, v1, ...], ...}
// DBX type codes: WideString 26 (AnsiString 1 is read as text too), Int32 6, Int64 18,
// Double 7, Currency 25, Boolean 4, DateTime 11 ("yyyy-MM-dd HH:mm:ss.zzz"),
// Date 2 ("yyyy-MM-dd"), BinaryBlob 33 (base64). Any value may be null.
//
// Error policy: every decoder throws ETableJsonError (an EMemTableError) with a text
// that names the column and row where it can; the target table is then left closed and
// empty, never half filled. Nothing else escapes (simdjson errors are translated).

#include "MemTable.h"

#include <memory>
#include <utility>
#include <vector>
#include <QByteArray>
#include <QByteArrayView>
#include <simdjson.h>

namespace ksb::memtable {

class ETableJsonError : public EMemTableError {
public:
    using EMemTableError::EMemTableError;
};

// DBX type code of a field type, and back (std::nullopt-like -1 / false when unknown).
int dbxTypeCode(FieldType t);
bool fieldTypeFromDbx(int code, FieldType &out);

// Decodes one dataset from an element of a parsed document (the value of the dataset's
// member in a container). `into` loses its fields and rows, takes the dataset's columns
// as its fields (fields from data, dropped again by Close) and is opened on the first
// row.
void readTableJson(simdjson::dom::element value, TFDMemTable &into);

// Decodes one dataset from the bytes of its JSON object: in one pass straight into the
// columns when the text is in the plain form writers produce (see scanTableJson), else
// through the DOM parser.
void readTableJson(QByteArrayView json, TFDMemTable &into);
std::unique_ptr<TFDMemTable> tableFromJson(QByteArrayView json);

// The one-pass readers. They take the plain form: "table" first, then one member per
// column in the order of the descriptions, every value a scalar of its column's kind,
// texts without surrogate escapes. For such a text they give what the DOM reader gives;
// for any other text, including every text the DOM reader refuses, they return false and
// leave nothing behind (`into` closed with no fields, `out` empty), so the caller decodes
// it with the DOM reader for the tables or the error text.
using NamedTable = std::pair<QString, std::unique_ptr<TFDMemTable>>;
bool scanTableJson(QByteArrayView json, TFDMemTable &into);
// A container: an object whose members are datasets, decoded in member order.
bool scanTableMembersJson(QByteArrayView json, std::vector<NamedTable> &out);
// A container at the start of `text` that may be followed by more text (the rest of the
// answer it came in), found and decoded in the same pass: `length` is then where its
// closing brace ends. The text after it is only checked as simdjson's first stage checks
// all text (UTF-8, strings closed); the caller reads it on.
bool scanLeadingTableMembersJson(QByteArrayView text, std::vector<NamedTable> &out, qsizetype &length);

// Appends the "table" JSON object of `table` to `out`: its columns and the records the
// cursor would visit (filter and order applied). A pending edit is not included.
void writeTableJson(const TFDMemTable &table, QByteArray &out);
QByteArray tableToJson(const TFDMemTable &table);

} // namespace ksb::memtable
