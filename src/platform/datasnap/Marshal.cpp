/*
 * Lets a record's own field visits drive a JsonWriter, and hands JSON text to an Unmarshaller for
 * the way back. The ids and the table of written records span one Marshaller, so it must not be
 * reused for a second message.
 */
#include "Marshal.h"

#include "Unmarshal.h"

#include <cmath>

namespace ksb::datasnap {

bool Marshaller::beginField(const char *name)
{
    m_field = name;
    // Names are written only inside a class-typed record; in a plain record the place in the array
    // identifies the field.
    if (!m_positional.empty() && !m_positional.back())
        m_out.key(std::string_view(name));
    return true;
}

void Marshaller::value(double &v)
{
    if (!std::isfinite(v))
        throw MarshalError(std::string("field ") + (m_field ? m_field : "?")
                           + ": a number that is not finite cannot be sent");
    m_out.value(v);
}

void Marshaller::writeRecord(Record *r)
{
    if (!r) {
        m_out.null();
        return;
    }
    const QString type = r->wireClassName();
    if (auto it = m_written.find(r); it != m_written.end()) {
        m_out.beginObject();
        m_out.key("type");
        m_out.value(type);
        m_out.key("ref");
        m_out.value(it->second);
        m_out.endObject();
        return;
    }
    const int id = m_nextId++;
    // Registered before the fields are visited, so a record met again inside its own fields
    // becomes a ref instead of endless recursion. The key is the address, so records must stay
    // alive until the message is complete.
    m_written.emplace(r, id);
    m_out.beginObject();
    m_out.key("type");
    m_out.value(type);
    m_out.key("id");
    m_out.value(id);
    m_out.key("fields");
    m_out.beginObject();
    m_positional.push_back(false);
    r->visitFields(*this);
    m_positional.pop_back();
    m_out.endObject();
    m_out.endObject();
}

void Marshaller::value(ArraySlot &slot)
{
    m_out.beginArray();
    const int n = slot.size();
    for (int i = 0; i < n; ++i)
        slot.visitElement(i, *this);
    m_out.endArray();
}

void Marshaller::value(PlainRecord &rec)
{
    m_out.beginArray();
    // A dictionary entry thus comes out as [key, value], while a class-typed record nested in it
    // pushes false and has names again.
    m_positional.push_back(true);
    rec.visitFields(*this);
    m_positional.pop_back();
    m_out.endArray();
}

QByteArray toJson(Record &record)
{
    JsonWriter out;
    Marshaller m(out);
    m.writeRecord(&record);
    const std::string &text = out.text();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void readJsonInto(QByteArrayView json, ObjectSlot &slot)
{
    simdjson::dom::element root = parseReusingBuffers(json);
    Unmarshaller u;
    u.limitToMessage(static_cast<std::size_t>(json.size()));
    u.readInto(root, slot);
}

} // namespace ksb::datasnap
