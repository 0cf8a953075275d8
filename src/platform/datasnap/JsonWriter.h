#pragma once

// A small streaming JSON writer that keeps member order and allows repeated member names,
// as the object form of records needs (a field that hides an inherited one comes twice).
// It writes compact UTF-8; the caller is responsible for a well-formed nesting.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ksb::datasnap {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Member name inside an object; the next value call writes its value.
    void key(std::string_view name);
    void key(const QString &name);
    void key(const char *name) { key(std::string_view(name)); }

    void null();
    void value(bool b);
    void value(int i) { value(static_cast<std::int64_t>(i)); }
    void value(std::int64_t i);
    // Throws MarshalError for NaN and infinities, which JSON cannot hold.
    void value(double d);
    void value(const QString &s);
    void value(std::string_view utf8);
    void value(const char *utf8) { value(std::string_view(utf8)); }
    // Inserts an already formed JSON value (for example a container written elsewhere).
    void rawValue(std::string_view json);

    const std::string &text() const { return m_out; }
    std::string take() { return std::move(m_out); }
    void reserve(std::size_t n) { m_out.reserve(n); }

private:
    void separate();
    void appendEscaped(const QString &s);
    void appendEscaped(std::string_view utf8);

    std::string m_out;
    std::vector<bool> m_first; // per open object/array: no element written yet
    bool m_afterKey = false;
};

} // namespace ksb::datasnap
