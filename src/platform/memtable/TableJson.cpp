/*
 * Turns a JSON dataset into table columns and back. The JSON is one object whose "table" member
 * describes the columns, with each column's values in an array under the column's own name.
 * Reading tries scanTableJson first and falls back to a simdjson tree, from which decode first
 * creates the fields and then fills the column vectors directly; the row count, the row ids and
 * endBulkLoad come last. Writing emits the descriptions and then the visible rows, column by
 * column. Malformed input is reported as ETableJsonError and leaves the table without fields.
 */
#include "TableJson.h"

#include "JsonParser.h"
#include "MemTableImpl.h"
#include "TableJsonImpl.h"
#include "TextCodec.h"

#include <charconv>
#include <cmath>

namespace ksb::memtable {

// The numbers are part of the stored format and must agree with fieldTypeFromDbx, or a written
// table cannot be read back with the same types.
int dbxTypeCode(FieldType t)
{
    switch (t) {
    case FieldType::String:
        return 26;
    case FieldType::Integer:
        return 6;
    case FieldType::LargeInt:
        return 18;
    case FieldType::Float:
        return 7;
    case FieldType::Currency:
        return 25;
    case FieldType::Boolean:
        return 4;
    case FieldType::DateTime:
        return 11;
    case FieldType::Date:
        return 2;
    case FieldType::Blob:
        return 33;
    }
    // Reached only by a value outside the enum; fieldTypeFromDbx does not accept -1 either.
    return -1;
}

// Inverse of dbxTypeCode, but more lenient: 1 and 26 both give String, so a column read with code
// 1 is written back with 26. An unknown code returns false and leaves out untouched.
bool fieldTypeFromDbx(int code, FieldType &out)
{
    switch (code) {
    case 1:
    case 26:
        out = FieldType::String;
        return true;
    case 6:
        out = FieldType::Integer;
        return true;
    case 18:
        out = FieldType::LargeInt;
        return true;
    case 7:
        out = FieldType::Float;
        return true;
    case 25:
        out = FieldType::Currency;
        return true;
    case 4:
        out = FieldType::Boolean;
        return true;
    case 11:
        out = FieldType::DateTime;
        return true;
    case 2:
        out = FieldType::Date;
        return true;
    case 33:
        out = FieldType::Blob;
        return true;
    default:
        return false;
    }
}

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const char *jsonTypeName(element_type t)
{
    switch (t) {
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "an object";
    case element_type::INT64:
    case element_type::UINT64:
        return "an integer";
    case element_type::DOUBLE:
        return "a number";
    case element_type::STRING:
        return "a text";
    case element_type::BOOL:
        return "a Boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "a value";
}

// Reports a value of the wrong kind in a column.
[[noreturn]] void badValue(const Column &c, size_t row, const char *expected, element el)
{
    // Rows count from 1 in messages, while r in decodeColumn counts from 0.
    throw ETableJsonError(
        QStringLiteral("Column '%1', row %2: expected %3, found %4")
            .arg(c.name)
            .arg(row + 1)
            .arg(QLatin1String(expected), QLatin1String(jsonTypeName(el.type()))));
}

// For a value of the right JSON kind whose text does not parse. The message quotes at most 60
// characters of it, so a long blob does not end up whole in an error text.
[[noreturn]] void badText(const Column &c, size_t row, const char *expected, std::string_view v)
{
    throw ETableJsonError(QStringLiteral("Column '%1', row %2: '%3' is not %4")
                              .arg(c.name)
                              .arg(row + 1)
                              .arg(qs(v).left(60), QLatin1String(expected)));
}

// Accepts whole numbers in either notation: 12 and 12.0 both give 12, while 12.5 is refused. On
// false, out is unchanged.
bool integerOf(element el, qint64 &out)
{
    switch (el.type()) {
    case element_type::INT64:
        out = el.get_int64().value_unsafe();
        return true;
    case element_type::UINT64:
        return false; // beyond qint64
    case element_type::DOUBLE: {
        const double d = el.get_double().value_unsafe();
        // The bounds are -2^63 (allowed) and 2^63 (not allowed), both exact as doubles. The test
        // has to precede the cast, because converting a double outside the qint64 range is
        // undefined behaviour.
        if (d != std::floor(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return false;
        out = qint64(d);
        return true;
    }
    default:
        return false;
    }
}

// Fills a column that has no rows yet from an array of n values. Each case sizes the vector for
// its type first, so cells start as zero or empty; a JSON null keeps that value and is only marked
// through setNull. A value of the wrong kind throws midway, and the caller then discards the whole
// table.
void decodeColumn(Column &c, simdjson::dom::array arr, size_t n)
{
    size_t r = 0;
    switch (c.type) {
    case FieldType::Integer:
        c.i32.resize(n);
        for (element el : arr) {
            qint64 v = 0;
            // The null test comes first because integerOf refuses null as it does a text. The
            // 32-bit range is checked on the 64-bit value, before the narrowing cast could wrap
            // it.
            if (el.is_null())
                c.setNull(r, true);
            else if (!integerOf(el, v) || v < INT32_MIN || v > INT32_MAX)
                badValue(c, r, "a 32-bit integer", el);
            else
                c.i32[r] = qint32(v);
            ++r;
        }
        break;
    case FieldType::LargeInt:
        c.i64.resize(n);
        for (element el : arr) {
            qint64 v = 0;
            if (el.is_null())
                c.setNull(r, true);
            else if (!integerOf(el, v))
                badValue(c, r, "a 64-bit integer", el);
            else
                c.i64[r] = v;
            ++r;
        }
        break;
    case FieldType::Float:
    case FieldType::Currency:
        c.f64.resize(n);
        for (element el : arr) {
            // A whole number in a Float column arrives from the parser as an integer, so all three
            // numeric kinds are converted. Integers above 2^53 may be rounded to the nearest
            // double.
            switch (el.type()) {
            case element_type::DOUBLE:
                c.f64[r] = el.get_double().value_unsafe();
                break;
            case element_type::INT64:
                c.f64[r] = double(el.get_int64().value_unsafe());
                break;
            case element_type::UINT64:
                c.f64[r] = double(el.get_uint64().value_unsafe());
                break;
            case element_type::NULL_VALUE:
                c.setNull(r, true);
                break;
            default:
                badValue(c, r, "a number", el);
            }
            ++r;
        }
        break;
    case FieldType::Boolean:
        c.b8.resize(n);
        for (element el : arr) {
            if (el.type() == element_type::BOOL)
                c.b8[r] = el.get_bool().value_unsafe() ? 1 : 0;
            else if (el.is_null())
                c.setNull(r, true);
            else
                badValue(c, r, "true or false", el);
            ++r;
        }
        break;
    case FieldType::DateTime:
    case FieldType::Date:
        c.f64.resize(n);
        for (element el : arr) {
            if (el.type() == element_type::STRING) {
                const std::string_view s = el.get_string().value_unsafe();
                TDateTime v = 0;
                if (!parseWireDateTime(s, v))
                    badText(c, r,
                        c.type == FieldType::Date ? "a date (yyyy-MM-dd)"
                                                  : "a date and time (yyyy-MM-dd HH:mm:ss.zzz)",
                        s);
                // A Date column keeps only whole days: a parsed value of 45000.75 is stored as
                // 45000.
                c.f64[r] = c.type == FieldType::Date ? std::trunc(v) : v;
            } else if (el.is_null()) {
                c.setNull(r, true);
            } else {
                badValue(c, r, "a date text", el);
            }
            ++r;
        }
        break;
    case FieldType::String: {
        // Reserve as many units as the texts have UTF-8 bytes, which they never exceed; a
        // guess from the first texts could ask for many times the answer's size. The
        // buffer is trimmed at the end of the load.
        size_t bytes = 0;
        for (element el : arr)
            if (el.type() == element_type::STRING)
                bytes += el.get_string().value_unsafe().size();
        c.text.reserve(bytes);
        c.refs.resize(n);
        for (element el : arr) {
            if (el.type() == element_type::STRING) {
                const std::string_view s = el.get_string().value_unsafe();
                // TextRef holds 32-bit offsets, so the buffer must stay within what they can
                // address. The UTF-8 byte count serves as an upper bound for the units about to be
                // added.
                if (c.text.size() + s.size() > std::numeric_limits<quint32>::max())
                    throw ETableJsonError(
                        QStringLiteral("Column '%1' holds too much text").arg(c.name));
                // The text is converted straight into the buffer's free end. The reference must be
                // taken before commit, while size() is still the start of this text: "ab" then "é"
                // give {0,2} and {2,1}, leaving 3 units used from 4 bytes reserved.
                const size_t units = utf8ToUtf16(s, c.text.tail(s.size()));
                c.refs[r] = TextRef { quint32(c.text.size()), quint32(units) };
                c.text.commit(units);
            } else if (el.is_null()) {
                // A null still gets a valid empty reference, so textAt works on the row without a
                // null test.
                c.refs[r] = TextRef { quint32(c.text.size()), 0 };
                c.setNull(r, true);
            } else {
                badValue(c, r, "a text", el);
            }
            ++r;
        }
        break;
    }
    case FieldType::Blob:
        c.blobs.resize(n);
        for (element el : arr) {
            if (el.type() == element_type::STRING) {
                const std::string_view s = el.get_string().value_unsafe();
                // With this option a character outside the base64 alphabet makes the decoding
                // fail, where the default would skip it and yield altered bytes.
                auto res = QByteArray::fromBase64Encoding(QByteArray(s.data(), qsizetype(s.size())),
                    QByteArray::AbortOnBase64DecodingErrors);
                if (!res)
                    badText(c, r, "base64 data", s);
                c.blobs[r] = std::move(*res);
            } else if (el.is_null()) {
                c.setNull(r, true);
            } else {
                badValue(c, r, "base64 text", el);
            }
            ++r;
        }
        break;
    }
}

} // namespace

// Checks one column description and adds it as a field that belongs to the data, so Close drops
// it. A null code means the description had none; index serves only to point at a column without a
// name.
void addDescribedColumn(
    TFDMemTable &t, int index, std::string_view name, const int64_t *code, int64_t size)
{
    const QString qname = qs(name);
    if (qname.isEmpty())
        throw ETableJsonError(QStringLiteral("Column description %1 has no name").arg(index));
    if (!code)
        throw ETableJsonError(QStringLiteral("Column '%1' has no type code").arg(qname));
    FieldType ft;
    // The range is checked before the cast to int: 4294967302 could otherwise wrap to 6 and pass
    // as Integer.
    if (*code < INT32_MIN || *code > INT32_MAX || !fieldTypeFromDbx(int(*code), ft))
        throw ETableJsonError(
            QStringLiteral("Column '%1' has the unknown type code %2").arg(qname).arg(*code));
    // An unusable width is not an error; the field is simply added with size 0.
    if (size < 0 || size > INT32_MAX)
        size = 0;
    // FindField ignores case, so "Id" and "ID" count as the same column.
    if (t.FindField(qname))
        throw ETableJsonError(QStringLiteral("Column '%1' is described twice").arg(qname));
    t.addDataField(qname, ft, int(size));
}

namespace {

// Expects a table without fields, since it goes on to fill every column the table has. It may
// throw at any step with the table half built; readTableJson cleans up.
void decode(element root, TFDMemTable &t)
{
    simdjson::dom::object obj;
    if (root.get_object().get(obj))
        throw ETableJsonError(QStringLiteral("A dataset must be a JSON object, found %1")
                                  .arg(QLatin1String(jsonTypeName(root.type()))));
    element desc;
    if (obj["table"].get(desc))
        throw ETableJsonError(QStringLiteral("The dataset has no \"table\" member"));
    simdjson::dom::array descArr;
    if (desc.get_array().get(descArr))
        throw ETableJsonError(
            QStringLiteral("The \"table\" member must be an array of column descriptions"));
    int idx = 0;
    for (element cd : descArr) {
        ++idx;
        simdjson::dom::array a;
        std::string_view name;
        if (cd.get_array().get(a) || a.at(0).get_string().get(name))
            throw ETableJsonError(QStringLiteral("Column description %1 has no name").arg(idx));
        int64_t code = 0;
        int64_t size = 0;
        // simdjson's get returns an error code, which is zero on success, hence the negation. Of a
        // description, only positions 0 (name), 1 (type code) and 5 (size) are read.
        const bool hasCode = !a.at(1).get_int64().get(code);
        if (a.at(5).get_int64().get(size))
            size = 0;
        addDescribedColumn(t, idx, name, hasCode ? &code : nullptr, size);
    }
    TFDMemTable::Impl &d = t.impl();
    size_t rows = 0;
    bool first = true;
    for (Column &c : d.cols) {
        const QByteArray key = c.name.toUtf8();
        element data;
        // The exact name is looked up first and the case-insensitive search runs only when that
        // fails, so the data of "Id" is also found under "ID". Both must fail for the column to
        // count as missing.
        if (obj.at_key(std::string_view(key.constData(), size_t(key.size()))).get(data)
            && obj.at_key_case_insensitive(std::string_view(key.constData(), size_t(key.size())))
                   .get(data))
            throw ETableJsonError(QStringLiteral("Column '%1' has no data").arg(c.name));
        simdjson::dom::array arr;
        if (data.get_array().get(arr))
            throw ETableJsonError(
                QStringLiteral("The data of column '%1' is not an array").arg(c.name));
        const size_t n = arr.size();
        // The first column sets the row count and the others must match it, since a row is the
        // same index in every column: 3 values followed by a column of 2 throws. Without columns
        // the count stays 0.
        if (first) {
            rows = n;
            first = false;
        } else if (n != rows) {
            throw ETableJsonError(QStringLiteral("Column '%1' has %2 values where others have %3")
                                      .arg(c.name)
                                      .arg(n)
                                      .arg(rows));
        }
        // Checked before decodeColumn, so no storage is allocated for a refused dataset.
        if (n > kMaxTableJsonRows)
            throw ETableJsonError(QStringLiteral("The dataset has too many rows"));
        decodeColumn(c, arr, n);
    }
    // The columns were filled without appendRawRow, so the row bookkeeping is set here. Empty
    // rowIds means ids equal physical indexes: 3 rows have ids 0 to 2 and nextRowId is 3.
    // endBulkLoad must follow, as it applies filter and order to these rows and tells the
    // observers.
    d.rowCount = rows;
    d.rowIds = {};
    d.nextRowId = quint32(rows);
    t.endBulkLoad();
}

} // namespace

// Replaces the table's fields and rows. The catch blocks drop a half-built table and turn table
// and simdjson errors into ETableJsonError, so callers handle one type; an ETableJsonError passes
// through unchanged.
void readTableJson(simdjson::dom::element value, TFDMemTable &into)
{
    into.ClearFields();
    try {
        decode(value, into);
    } catch (const ETableJsonError &) {
        into.ClearFields();
        throw;
    } catch (const EMemTableError &e) {
        into.ClearFields();
        throw ETableJsonError(e.message());
    } catch (const simdjson::simdjson_error &e) {
        into.ClearFields();
        throw ETableJsonError(QStringLiteral("Bad dataset JSON: %1").arg(QLatin1String(e.what())));
    }
}

void readTableJson(QByteArrayView json, TFDMemTable &into)
{
    // True means the table has been filled and no tree is needed. Otherwise the text is parsed in
    // full, and both ways on from here clear the table first.
    if (scanTableJson(json, into))
        return;
    JsonParser parser(size_t(json.size()));
    element root;
    const auto err = parser.get().parse(json.data(), size_t(json.size())).get(root);
    if (err) {
        into.ClearFields();
        // A parse error occurs before the other overload gets to clear the table, which is why
        // this branch does so itself.
        throw ETableJsonError(QStringLiteral("Bad dataset JSON: %1")
                                  .arg(QLatin1String(simdjson::error_message(err))));
    }
    // The tree's strings live in the parser, which must outlast this call; the table keeps copies
    // of its own.
    readTableJson(root, into);
}

std::unique_ptr<TFDMemTable> tableFromJson(QByteArrayView json)
{
    auto t = std::make_unique<TFDMemTable>();
    readTableJson(json, *t);
    return t;
}

// ---------------------------------------------------------------------------------
// writing

namespace {

void writeNumber(QByteArray &out, double v)
{
    if (!std::isfinite(v)) {
        out += "null"; // JSON has no NaN or infinity
        return;
    }
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, at most 24 characters, regardless of locale. 0.1 gives 0.1 and 5.0 gives 5, which
    // decodeColumn takes back as an integer and converts.
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr - buf);
}

// Takes a physical row, not a visible position. The forms mirror what decodeColumn accepts for
// each type.
void writeCell(QByteArray &out, const Column &c, quint32 phys)
{
    if (c.isNull(phys)) {
        out += "null";
        return;
    }
    switch (c.type) {
    case FieldType::Integer:
        out += QByteArray::number(c.i32[phys]);
        break;
    case FieldType::LargeInt:
        out += QByteArray::number(c.i64[phys]);
        break;
    case FieldType::Float:
    case FieldType::Currency:
        writeNumber(out, c.f64[phys]);
        break;
    case FieldType::Boolean:
        out += c.b8[phys] ? "true" : "false";
        break;
    case FieldType::DateTime:
    case FieldType::Date:
        out += '"';
        out += formatWireDateTime(c.f64[phys], c.type == FieldType::Date);
        out += '"';
        break;
    case FieldType::String:
        appendJsonString(out, c.textAt(phys));
        break;
    case FieldType::Blob:
        out += '"';
        out += c.blobs[phys].toBase64();
        out += '"';
        break;
    }
}

} // namespace

// Appends to out and keeps what it already holds. Values come from column storage, so a pending
// edit, which lives in the edit buffer, is not written.
void writeTableJson(const TFDMemTable &table, QByteArray &out)
{
    const TFDMemTable::Impl &d = table.impl();
    out += "{\"table\":[";
    // Counts written columns only: with the second of three calculated, the others get 0 and 1.
    int ordinal = 0;
    for (size_t i = 0; i < d.cols.size(); ++i) {
        const Column &c = d.cols[i];
        if (c.calculated)
            continue;
        if (ordinal)
            out += ',';
        out += '[';
        appendJsonString(out, c.name);
        // An Integer column "id" of size 0 becomes ["id",6,0,0,0,0,0,0,true,false,0,false,false].
        // The size must stay at position 5, where decode looks for it.
        out += ',' + QByteArray::number(dbxTypeCode(c.type)) + ',' + QByteArray::number(ordinal++)
            + ",0,0," + QByteArray::number(c.size) + ",0,0,true,false,0,false,false]";
    }
    out += ']';
    const int n = table.RecordCount();
    for (const Column &c : d.cols) {
        if (c.calculated)
            continue;
        // No first-column test is needed, because the "table" member always comes before.
        out += ',';
        appendJsonString(out, c.name);
        out += ":[";
        for (int pos = 0; pos < n; ++pos) {
            if (pos)
                out += ',';
            // physOf maps the visible position to the stored row, so filter and order apply: with
            // a view of {4,1}, every column writes row 4 and then row 1, which keeps the values of
            // a record at the same index.
            writeCell(out, c, d.physOf(pos));
        }
        out += ']';
    }
    out += '}';
}

QByteArray tableToJson(const TFDMemTable &table)
{
    QByteArray out;
    writeTableJson(table, out);
    return out;
}

} // namespace ksb::memtable
