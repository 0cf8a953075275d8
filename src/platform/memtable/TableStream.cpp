// The table's own text forms ("FDBS"), XML and JSON: a manager with one table, its
// column list and its rows. Rows are written unchanged (their values under
// <Original>); on reading, a row's current values win over its original ones and
// deleted rows are skipped. Null values are left out of a row.

#include "JsonParser.h"
#include "MemTable.h"
#include "MemTableImpl.h"
#include "TextCodec.h"

#include <charconv>
#include <cmath>
#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <simdjson.h>

namespace ksb::memtable {

namespace {

// Written into both forms; neither reader checks it.
constexpr int kFdbsVersion = 15;

// Only builds the exception; the caller has to throw it.
EMemTableError streamError(const QString &text)
{
    return EMemTableError(QStringLiteral("Table stream: %1").arg(text));
}

// Every name given here must also be known to typeFromName, or a saved table could not be loaded
// again.
QString dataTypeName(const Column &c)
{
    switch (c.type) {
    case FieldType::Integer:
        return QStringLiteral("Int32");
    case FieldType::LargeInt:
        return QStringLiteral("Int64");
    case FieldType::Float:
        return QStringLiteral("Double");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::String:
        return QStringLiteral("WideString");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    return QString();
}

// Knows more names than dataTypeName writes, since related types share one field type. UInt32 maps
// to LargeInt because its upper half does not fit a signed 32-bit integer. A column read as Int16
// is saved again as Int32. When the name is unknown, t is left unset.
bool typeFromName(QStringView n, FieldType &t)
{
    static const struct {
        const char16_t *name;
        FieldType type;
    } names[] = {
        { u"Int32", FieldType::Integer },
        { u"Int16", FieldType::Integer },
        { u"SByte", FieldType::Integer },
        { u"Byte", FieldType::Integer },
        { u"UInt16", FieldType::Integer },
        { u"Int64", FieldType::LargeInt },
        { u"UInt32", FieldType::LargeInt },
        { u"UInt64", FieldType::LargeInt },
        { u"Double", FieldType::Float },
        { u"Single", FieldType::Float },
        { u"Extended", FieldType::Float },
        { u"BCD", FieldType::Float },
        { u"FmtBCD", FieldType::Float },
        { u"Currency", FieldType::Currency },
        { u"Boolean", FieldType::Boolean },
        { u"WideString", FieldType::String },
        { u"AnsiString", FieldType::String },
        { u"WideMemo", FieldType::String },
        { u"Memo", FieldType::String },
        { u"DateTime", FieldType::DateTime },
        { u"DateTimeStamp", FieldType::DateTime },
        { u"Date", FieldType::Date },
        { u"Blob", FieldType::Blob },
        { u"Bytes", FieldType::Blob },
        { u"VarBytes", FieldType::Blob },
    };
    for (const auto &e : names)
        if (n.compare(QStringView(e.name), Qt::CaseInsensitive) == 0) {
            t = e.type;
            return true;
        }
    return false;
}

// "yyyymmdd" and "yyyymmddThh:nn:ss[.zzz]".
QString formatStreamDateTime(TDateTime v, bool dateOnly)
{
    const QByteArray iso = formatWireDateTime(v, dateOnly); // yyyy-MM-dd HH:mm:ss.zzz
    // Cuts the fixed-width text by position: 2024-03-05 gives 2024, 03 and 05, joined to 20240305.
    QString s = QString::fromLatin1(iso.left(4) + iso.mid(5, 2) + iso.mid(8, 2));
    if (dateOnly)
        return s;
    s += u'T' + QString::fromLatin1(iso.mid(11, 8));
    // Whole seconds get no fraction: 14:07:09.000 is written as 14:07:09, while 14:07:09.250 keeps
    // its .250.
    if (iso.mid(20) != "000")
        s += u'.' + QString::fromLatin1(iso.mid(20));
    return s;
}

// Takes the compact and the dashed form. The fifth character tells them apart: it is a digit in
// 20240305 and a dash in 2024-03-05. Text shorter than eight characters goes on unchanged, and
// parseWireDateTime decides about it.
bool parseStreamDateTime(QStringView s, TDateTime &out)
{
    QByteArray b = s.toLatin1();
    if (b.size() >= 8 && b[4] != '-') {
        // yyyymmdd[Thh:nn:ss[.zzz]] -> yyyy-mm-dd[Thh:nn:ss[.zzz]]
        b = b.left(4) + '-' + b.mid(4, 2) + '-' + b.mid(6);
    }
    return parseWireDateTime(std::string_view(b.constData(), size_t(b.size())), out);
}

// Without a precision, std::to_chars writes the shortest text that reads back as the same double,
// whatever the locale, so 0.1 stays 0.1.
QString formatDouble(double v)
{
    if (!std::isfinite(v))
        return QString();
    // The longest such text has 24 characters, as in -2.2250738585072014e-308, so the conversion
    // cannot run out of room and its error code needs no check.
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, res.ptr - buf);
}

// Expects a physical row as given by physOf, not a record position. Callers test for null first,
// because the text does not show whether a cell is null.
QString valueText(const Column &c, quint32 r)
{
    switch (c.type) {
    case FieldType::Integer:
        return QString::number(c.i32[r]);
    case FieldType::LargeInt:
        return QString::number(c.i64[r]);
    case FieldType::Float:
    case FieldType::Currency:
        return formatDouble(c.f64[r]);
    case FieldType::Boolean:
        return c.b8[r] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::DateTime:
        return formatStreamDateTime(c.f64[r], false);
    case FieldType::Date:
        return formatStreamDateTime(c.f64[r], true);
    case FieldType::String:
        return c.textAt(r).toString();
    case FieldType::Blob:
        // Base64 turns arbitrary bytes into plain ASCII, which both XML attributes and JSON
        // strings can carry.
        return QString::fromLatin1(c.blobs[r].toBase64());
    }
    return QString();
}

// Stores a value text into row r of c.
void putValueText(Column &c, size_t r, QStringView text)
{
    // Collects the outcome of every case, so that the error is raised in one place below. A case
    // may store something before that check; this does no harm, as the exception ends the load and
    // LoadFromBytes clears the table.
    bool ok = true;
    switch (c.type) {
    case FieldType::Integer: {
        // Parsing with 64 bits first lets the range check work: 3000000000 parses, exceeds
        // INT32_MAX and is reported instead of being cut down to 32 bits.
        const qint64 v = text.trimmed().toLongLong(&ok);
        ok = ok && v >= INT32_MIN && v <= INT32_MAX;
        if (ok)
            c.i32[r] = qint32(v);
        break;
    }
    case FieldType::LargeInt:
        c.i64[r] = text.trimmed().toLongLong(&ok);
        break;
    case FieldType::Float:
    case FieldType::Currency:
        c.f64[r] = text.trimmed().toDouble(&ok);
        break;
    case FieldType::Boolean: {
        // Besides the words in any case, 1 and 0 are accepted, which also lets a JSON number fill
        // a Boolean column. Anything else, including empty text, is an error.
        const QStringView t = text.trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
            c.b8[r] = 1;
        else if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
            c.b8[r] = 0;
        else
            ok = false;
        break;
    }
    case FieldType::DateTime:
    case FieldType::Date: {
        TDateTime v = 0;
        ok = parseStreamDateTime(text.trimmed(), v);
        // A Date column holds whole days, so a time of day in the stream is dropped: 45000.75 is
        // stored as 45000.
        c.f64[r] = c.type == FieldType::Date ? std::trunc(v) : v;
        break;
    }
    case FieldType::String:
        // Not trimmed, unlike the numbers above, because leading and trailing blanks belong to the
        // text.
        c.putText(r, text);
        break;
    case FieldType::Blob: {
        // Qt's default is to skip invalid characters and decode the rest, which would store wrong
        // bytes without notice; this option makes the decoding fail instead.
        auto res = QByteArray::fromBase64Encoding(
            text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = bool(res);
        if (ok)
            c.blobs[r] = *res;
        break;
    }
    }
    // The row number counts from one, and the value is cut to 60 characters so that a long blob
    // does not flood the message. The three strings go into one arg call, so a percent sign inside
    // a value is not taken for a placeholder.
    if (!ok)
        throw streamError(QStringLiteral("row %1, column '%2': '%3' is not a valid %4 value")
                              .arg(r + 1)
                              .arg(c.name, text.left(60).toString(), dataTypeName(c)));
    // The readers set a new row to null throughout, so this is what makes the stored value count.
    c.setNull(r, false);
}

// ---------------------------------------------------------------------------------
// XML

// Row values are attributes named after their columns, so a column name must be an
// XML name; anything else would give a file that cannot be read back.
bool isXmlName(const QString &n)
{
    if (n.isEmpty())
        return false;
    for (qsizetype i = 0; i < n.size(); ++i) {
        const QChar c = n[i];
        // Digits, dashes and dots may follow but not lead: Col1 passes, 1Col does not. A blank or
        // a colon is refused at any position.
        const bool ok
            = c.isLetter() || c == u'_' || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        if (!ok)
            return false;
    }
    // XML reserves names that begin with these three letters in any case.
    return !n.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// Checks all column names before the first byte goes out, so a refused table leaves the device
// untouched. Calculated columns are left out of both the column list and the rows, so their names
// need not be valid.
void writeXml(const TFDMemTable &t, QIODevice &dev)
{
    const TFDMemTable::Impl &d = t.impl();
    for (const Column &c : d.cols)
        if (!c.calculated && !isXmlName(c.name))
            throw streamError(
                QStringLiteral("column name '%1' cannot be written in the XML form").arg(c.name));
    QXmlStreamWriter w(&dev);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("FDBS"));
    w.writeAttribute(QStringLiteral("Version"), QString::number(kFdbsVersion));
    w.writeStartElement(QStringLiteral("Manager"));
    w.writeStartElement(QStringLiteral("TableList"));
    w.writeStartElement(QStringLiteral("Table"));
    w.writeAttribute(QStringLiteral("Name"), t.Name());
    w.writeAttribute(QStringLiteral("SourceName"), t.Name());
    w.writeAttribute(QStringLiteral("TabID"), QStringLiteral("0"));
    w.writeStartElement(QStringLiteral("ColumnList"));
    for (const Column &c : d.cols) {
        if (c.calculated)
            continue;
        // Attributes written after an empty element still belong to it, up to the next element; no
        // end call may follow for it.
        w.writeEmptyElement(QStringLiteral("Column"));
        w.writeAttribute(QStringLiteral("Name"), c.name);
        w.writeAttribute(QStringLiteral("SourceName"), c.name);
        w.writeAttribute(QStringLiteral("DataType"), dataTypeName(c));
        // The size matters for strings alone; where it is absent, both readers use 0.
        if (c.type == FieldType::String && c.size > 0)
            w.writeAttribute(QStringLiteral("Size"), QString::number(c.size));
        w.writeAttribute(QStringLiteral("AllowNull"), QStringLiteral("True"));
        w.writeAttribute(QStringLiteral("OriginColName"), c.name);
    }
    w.writeEndElement(); // ColumnList
    w.writeEmptyElement(QStringLiteral("ConstraintList"));
    w.writeEmptyElement(QStringLiteral("ViewList"));
    w.writeStartElement(QStringLiteral("RowList"));
    const int n = t.RecordCount();
    for (int pos = 0; pos < n; ++pos) {
        // Records are counted by position, but the column arrays are indexed by physical row,
        // hence the translation.
        const quint32 r = d.physOf(pos);
        w.writeStartElement(QStringLiteral("Row"));
        w.writeAttribute(QStringLiteral("RowID"), QString::number(pos));
        w.writeEmptyElement(QStringLiteral("Original"));
        // An empty string is not null: it is written as an empty attribute and comes back as an
        // empty string, while a missing attribute comes back as null.
        for (const Column &c : d.cols)
            if (!c.calculated && !c.isNull(r))
                w.writeAttribute(c.name, valueText(c, r));
        w.writeEndElement(); // Row
    }
    w.writeEndElement(); // RowList
    w.writeEndElement(); // Table
    w.writeEndElement(); // TableList
    w.writeEmptyElement(QStringLiteral("RelationList"));
    w.writeStartElement(QStringLiteral("UpdatesJournal"));
    w.writeEmptyElement(QStringLiteral("Changes"));
    w.writeEndElement();
    w.writeEndElement(); // Manager
    w.writeEndElement(); // FDBS
    w.writeEndDocument();
    // The writer remembers any failed write to the device, so one check at the end covers the
    // whole document.
    if (w.hasError())
        throw streamError(
            QStringLiteral("the table could not be written: %1").arg(dev.errorString()));
}

// Shared by both readers, so the same columns are refused in XML and in JSON. The type has to be
// resolved before addDataField, since ft has no value until typeFromName succeeds.
void addColumn(TFDMemTable &t, const QString &name, QStringView typeName, int size)
{
    FieldType ft;
    if (name.isEmpty())
        throw streamError(QStringLiteral("a column has no name"));
    if (!typeFromName(typeName, ft))
        throw streamError(QStringLiteral("column '%1' has the unknown data type '%2'")
                              .arg(name, typeName.toString()));
    if (t.FindField(name))
        throw streamError(QStringLiteral("column '%1' is listed twice").arg(name));
    t.addDataField(name, ft, size);
}

// Starts with the reader on the Row start tag and leaves it on the matching end tag, so that
// readXml can simply go on with the next element.
void readXmlRow(TFDMemTable &t, QXmlStreamReader &x)
{
    // Has to be read now, because the reader's attributes change as soon as it moves to a child
    // element.
    bool deleted = x.attributes().value(QStringLiteral("RowState")) == u"Deleted";
    QXmlStreamAttributes values;
    // Makes Current win in either order: an Original seen before it is overwritten, one seen after
    // it is ignored.
    bool haveCurrent = false;
    while (x.readNextStartElement()) {
        if (x.name() == u"Current") {
            values = x.attributes();
            haveCurrent = true;
        } else if (x.name() == u"Original" && !haveCurrent) {
            values = x.attributes();
        }
        // Moves to the end of the child; otherwise the next call would take the child's end tag
        // for the end of the row.
        x.skipCurrentElement();
    }
    // A deleted row is dropped only here, after its children have been consumed. After an XML
    // error no row is added either, and readXml reports the error once its loop ends.
    if (deleted || x.hasError())
        return;
    TFDMemTable::Impl &d = t.impl();
    const int r = t.appendRawRow();
    // Nulls are not in the stream, so each cell starts as null and only the values found below
    // change that.
    for (Column &c : d.cols)
        c.setNull(size_t(r), true);
    for (const QXmlStreamAttribute &a : std::as_const(values)) {
        TField *f = t.FindField(a.name().toString());
        if (!f)
            throw streamError(QStringLiteral("row %1 has a value for the unknown column '%2'")
                                  .arg(r + 1)
                                  .arg(a.name()));
        // Relies on a field's index being its position in d.cols.
        putValueText(d.cols[size_t(f->Index())], size_t(r), a.value());
    }
}

// Reacts to start tags by name and passes over unknown ones, so the nesting around Table is not
// checked. Columns have to come before the rows that use them, as a value for an unknown column
// ends the load.
void readXml(TFDMemTable &t, QByteArrayView bytes)
{
    // Wraps the caller's bytes without copying them, so they must stay valid until reading is
    // done.
    QXmlStreamReader x(QByteArray::fromRawData(bytes.data(), bytes.size()));
    bool sawTable = false;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        // Entities can be declared only in a document type declaration, so refusing it means none
        // are ever expanded. The predefined ones such as &amp; are resolved by the reader and
        // still work.
        if (tok == QXmlStreamReader::DTD || tok == QXmlStreamReader::EntityReference)
            throw streamError(QStringLiteral("document type declarations are not accepted"));
        if (tok != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = x.name();
        if (name == u"Table") {
            if (sawTable) {
                x.skipCurrentElement(); // one table per stream; later ones are ignored
                continue;
            }
            sawTable = true;
            t.SetName(x.attributes().value(QStringLiteral("Name")).toString());
        } else if (name == u"Column" && sawTable) {
            const auto at = x.attributes();
            addColumn(t, at.value(QStringLiteral("Name")).toString(),
                at.value(QStringLiteral("DataType")), at.value(QStringLiteral("Size")).toInt());
        } else if (name == u"Row" && sawTable) {
            // Consumes the whole Row element, including its children.
            readXmlRow(t, x);
        }
    }
    // Comes before the test for a table, so that a broken document is reported as malformed rather
    // than as lacking one.
    if (x.hasError())
        throw streamError(QStringLiteral("malformed XML at line %1: %2")
                              .arg(x.lineNumber())
                              .arg(x.errorString()));
    if (!sawTable)
        throw streamError(QStringLiteral("no table found"));
}

// ---------------------------------------------------------------------------------
// JSON

void writeJson(const TFDMemTable &t, QByteArray &out)
{
    const TFDMemTable::Impl &d = t.impl();
    out += "{\"FDBS\":{\"Version\":" + QByteArray::number(kFdbsVersion)
        + ",\"Manager\":{\"TableList\":[{\"class\":\"Table\",\"Name\":";
    appendJsonString(out, t.Name());
    out += ",\"SourceName\":";
    appendJsonString(out, t.Name());
    out += ",\"TabID\":0,\"ColumnList\":[";
    // A flag rather than an index decides about the comma, because skipped calculated columns may
    // come first in the list. The values of a row are handled the same way, where nulls are
    // skipped too.
    bool firstColumn = true;
    for (const Column &c : d.cols) {
        if (c.calculated)
            continue;
        out += firstColumn ? "{" : ",{";
        firstColumn = false;
        out += "\"class\":\"Column\",\"Name\":";
        appendJsonString(out, c.name);
        out += ",\"SourceName\":";
        appendJsonString(out, c.name);
        out += ",\"DataType\":";
        appendJsonString(out, dataTypeName(c));
        if (c.type == FieldType::String && c.size > 0)
            out += ",\"Size\":" + QByteArray::number(c.size);
        out += ",\"AllowNull\":true,\"OriginColName\":";
        appendJsonString(out, c.name);
        out += '}';
    }
    out += "],\"ConstraintList\":[],\"ViewList\":[],\"RowList\":[";
    const int n = t.RecordCount();
    for (int pos = 0; pos < n; ++pos) {
        const quint32 r = d.physOf(pos);
        out += pos ? ",{" : "{";
        out += "\"RowID\":" + QByteArray::number(pos) + ",\"Original\":{";
        bool first = true;
        for (const Column &c : d.cols) {
            if (c.calculated || c.isNull(r))
                continue;
            if (!first)
                out += ',';
            first = false;
            appendJsonString(out, c.name);
            out += ':';
            const QString v = valueText(c, r);
            if (c.type == FieldType::Integer || c.type == FieldType::LargeInt
                || ((c.type == FieldType::Float || c.type == FieldType::Currency) && !v.isEmpty()))
                out += v.toLatin1();
            else if (c.type == FieldType::Boolean)
                out += c.b8[r] ? "true" : "false";
            else
                appendJsonString(out, v);
        }
        out += "}}";
    }
    out += "]}],\"RelationList\":[],\"UpdatesJournal\":{\"Changes\":[]}}}}";
}

// Turns a scalar into the text that putValueText parses, so JSON values pass the same checks as
// XML ones. The number 12.0 becomes 12 and fits an Integer column, while 12.5 is refused there.
// The unchecked getters are fine because the switch has already established the type.
QString jsonText(simdjson::dom::element e)
{
    switch (e.type()) {
    case simdjson::dom::element_type::STRING: {
        const std::string_view s = e.get_string().value_unsafe();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case simdjson::dom::element_type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("True") : QStringLiteral("False");
    case simdjson::dom::element_type::INT64:
        return QString::number(e.get_int64().value_unsafe());
    // simdjson uses this type only for numbers above the signed 64-bit range. A LargeInt column
    // therefore rejects them, while a Float column takes them as a double.
    case simdjson::dom::element_type::UINT64:
        return QString::number(e.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return formatDouble(e.get_double().value_unsafe());
    // Arrays and objects end here; readJson skips nulls before calling.
    default:
        throw streamError(QStringLiteral("a value must be a text, a number or a Boolean"));
    }
}

void readJson(TFDMemTable &t, QByteArrayView bytes)
{
    // The parser owns the parsed document, so it has to outlive root and all the arrays, objects
    // and string views taken from it.
    JsonParser parser(size_t(bytes.size()));
    simdjson::dom::element root;
    // In simdjson get returns an error code that is zero on success, so a true condition here and
    // below means that the value is missing or has another type.
    if (auto err = parser.get().parse(bytes.data(), size_t(bytes.size())).get(root))
        throw streamError(
            QStringLiteral("malformed JSON: %1").arg(QLatin1String(simdjson::error_message(err))));
    simdjson::dom::array tables;
    if (root.at_pointer("/FDBS/Manager/TableList").get_array().get(tables) || tables.size() == 0)
        throw streamError(QStringLiteral("no table found"));
    simdjson::dom::object table;
    // Only the first table is read, as in the XML form.
    if (tables.at(0).get_object().get(table))
        throw streamError(QStringLiteral("the table is not an object"));
    std::string_view sv;
    // The negation means success: the name is optional, and without one the table keeps the name
    // it has.
    if (!table["Name"].get_string().get(sv))
        t.SetName(QString::fromUtf8(sv.data(), qsizetype(sv.size())));
    simdjson::dom::array cols;
    if (table["ColumnList"].get_array().get(cols))
        throw streamError(QStringLiteral("the table has no column list"));
    for (simdjson::dom::element ce : cols) {
        std::string_view name, type;
        int64_t size = 0;
        if (ce["Name"].get_string().get(name) || ce["DataType"].get_string().get(type))
            throw streamError(QStringLiteral("a column lacks its name or data type"));
        // A size that is missing, negative or too large for an int becomes 0 instead of failing
        // the load.
        if (ce["Size"].get_int64().get(size) || size < 0 || size > INT32_MAX)
            size = 0;
        addColumn(t, QString::fromUtf8(name.data(), qsizetype(name.size())),
            QString::fromUtf8(type.data(), qsizetype(type.size())), int(size));
    }
    simdjson::dom::array rows;
    if (table["RowList"].get_array().get(rows))
        return; // no rows
    TFDMemTable::Impl &d = t.impl();
    for (simdjson::dom::element re : rows) {
        std::string_view state;
        // Tested before the values are looked up, so a deleted row may come without any.
        if (!re["RowState"].get_string().get(state) && state == "Deleted")
            continue;
        simdjson::dom::object values;
        // Original is looked up only when there is no Current. A row with neither is an error
        // here, whereas readXmlRow adds it as a row of nulls.
        if (re["Current"].get_object().get(values) && re["Original"].get_object().get(values))
            throw streamError(QStringLiteral("a row has no values"));
        const int r = t.appendRawRow();
        for (Column &c : d.cols)
            c.setNull(size_t(r), true);
        for (auto kv : values) {
            const QString key = QString::fromUtf8(kv.key.data(), qsizetype(kv.key.size()));
            TField *f = t.FindField(key);
            if (!f)
                throw streamError(QStringLiteral("row %1 has a value for the unknown column '%2'")
                                      .arg(r + 1)
                                      .arg(key));
            // An explicit null means the same as a missing key, and the cell is already null.
            if (kv.value.is_null())
                continue;
            putValueText(d.cols[size_t(f->Index())], size_t(r), jsonText(kv.value));
        }
    }
}

} // namespace

// Any format other than sfJSON gives XML.
QByteArray TFDMemTable::SaveToBytes(TFDStorageFormat format) const
{
    QByteArray out;
    if (format == TFDStorageFormat::sfJSON) {
        writeJson(*this, out);
    } else {
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        writeXml(*this, buf);
    }
    return out;
}

void TFDMemTable::SaveToStream(QIODevice &device, TFDStorageFormat format) const
{
    // The text is complete before the first write, so a table that cannot be expressed in the
    // chosen form throws without touching the device. A short write counts as a failure.
    const QByteArray bytes = SaveToBytes(format);
    if (device.write(bytes) != bytes.size())
        throw streamError(
            QStringLiteral("the table could not be written: %1").arg(device.errorString()));
}

void TFDMemTable::SaveToFile(const QString &path, TFDStorageFormat format) const
{
    // The whole text first, and the old file replaced only once the new one is complete.
    const QByteArray bytes = SaveToBytes(format);
    QSaveFile f(path);
    // The conditions run in order and stop at the first failure. QSaveFile writes to a temporary
    // file that replaces the target in commit; if the exception leaves first, that file is
    // discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw streamError(QStringLiteral("cannot write '%1': %2").arg(path, f.errorString()));
}

// Replaces both fields and rows. The first character after blanks selects the reader, so the
// caller need not name the format. On failure the table is left without fields, not partly filled.
void TFDMemTable::LoadFromBytes(QByteArrayView bytes)
{
    ClearFields();
    qsizetype i = 0;
    // The byte order mark and the blanks are skipped only to find that first character; the
    // readers get the whole input.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size()
        && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    try {
        if (i < bytes.size() && bytes[i] == '<')
            readXml(*this, bytes);
        else if (i < bytes.size() && bytes[i] == '{')
            readJson(*this, bytes);
        else
            throw streamError(QStringLiteral("neither the XML nor the JSON table form"));
        // Closes the load for both readers, which add their rows raw. It stands inside the try
        // block so that a failure here clears the table as well.
        endBulkLoad();
    } catch (...) {
        // Drops the columns and rows read before the error; the same exception then goes on to the
        // caller.
        ClearFields();
        throw;
    }
}

void TFDMemTable::LoadFromStream(QIODevice &device)
{
    // Reads from the device's current position to its end and holds it all in memory.
    LoadFromBytes(device.readAll());
}

void TFDMemTable::LoadFromFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened leaves the table as it was, because the old contents are
    // cleared only in LoadFromBytes.
    if (!f.open(QIODevice::ReadOnly))
        throw streamError(QStringLiteral("cannot read '%1': %2").arg(path, f.errorString()));
    LoadFromStream(f);
}

} // namespace ksb::memtable
