#pragma once

// The object form of records on the wire:
//   {"type":"Unit.TClass","id":n,"fields":{"Name":value,...}}
// Fields in declaration order (inherited first, a hiding field again under its own name),
// nested records as nested objects, nil as null, a record met again in the same message
// as {"type":...,"ref":n}, plain records as arrays of their field values, lists, string
// lists and arrays as arrays, dictionaries as arrays of [key, value], a Char as a
// one-character string, TDateTime and amounts as numbers.
//
// Error policy: every function here throws MarshalError on failure; nothing is logged
// (records carry mail passwords and access-point secrets).

#include "JsonWriter.h"
#include "MarshalError.h"
#include "Record.h"

#include <QByteArray>
#include <QByteArrayView>

#include <unordered_map>
#include <vector>

namespace ksb::datasnap {

// Writes values into a JSON text being built. One Marshaller serves one message: object
// ids are numbered from 1 across everything it writes, and a record written twice the
// second time becomes a reference to the first.
class Marshaller final : public FieldVisitor {
public:
    explicit Marshaller(JsonWriter &out) : m_out(out) {}

    // Writes one value of any field type: an int, a QString, a std::unique_ptr<T> of a
    // record (null when empty), a vector, a map, a plain record, ...
    template <class T>
    void write(T &x)
    {
        visitValue(*this, x);
    }
    // Writes a record object, or null for nullptr.
    void writeRecord(Record *r);

    bool beginField(const char *name) override;
    void endField() override {}
    void value(int &v) override { m_out.value(v); }
    void value(qint64 &v) override { m_out.value(static_cast<std::int64_t>(v)); }
    void value(double &v) override;
    void value(bool &v) override { m_out.value(v); }
    void value(QString &v) override { m_out.value(v); }
    void value(QChar &v) override { m_out.value(QString(v)); }
    void value(ObjectSlot &slot) override { writeRecord(slot.get()); }
    void value(ArraySlot &slot) override;
    void value(PlainRecord &rec) override;

private:
    JsonWriter &m_out;
    int m_nextId = 1;
    std::unordered_map<const Record *, int> m_written;
    std::vector<bool> m_positional; // per open record: true for a plain record (array)
    const char *m_field = nullptr;  // for error texts
};

// The record's JSON text as one message.
QByteArray toJson(Record &record);

// Reads JSON text holding one record (or null) into the slot. The record must be the
// slot's declared class or a registered descendant of it. On failure the slot is left
// empty.
void readJsonInto(QByteArrayView json, ObjectSlot &slot);

// The record of class T (or a registered descendant) held in the JSON text; nullptr when
// the text is the JSON null.
template <class T>
std::unique_ptr<T> fromJson(QByteArrayView json)
{
    std::unique_ptr<T> result;
    TypedObjectSlot<T> slot(result);
    readJsonInto(json, slot);
    return result;
}

} // namespace ksb::datasnap
