/*
 * Builds JSON by appending to one string, without a tree in memory. Openings, keys and values
 * first call separate(), which places commas by m_first, with one flag per open container, and
 * m_afterKey. Text is escaped as it is added. The order of calls is not checked: each begin needs
 * its end, and each key one value.
 */
#include "JsonWriter.h"

#include "MarshalError.h"

#include <charconv>
#include <cmath>

namespace ksb::datasnap {

namespace {
const char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(std::string &out, char16_t c)
{
    out += "\\u";
    out += kHex[(c >> 12) & 0xF];
    out += kHex[(c >> 8) & 0xF];
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
}

// Escapes for the characters JSON does not allow raw; false for any other character.
bool appendShortEscape(std::string &out, char16_t c)
{
    switch (c) {
    case u'"': out += "\\\""; return true;
    case u'\\': out += "\\\\"; return true;
    case u'\n': out += "\\n"; return true;
    case u'\r': out += "\\r"; return true;
    case u'\t': out += "\\t"; return true;
    case u'\b': out += "\\b"; return true;
    case u'\f': out += "\\f"; return true;
    default:
        if (c < 0x20) {
            appendUnicodeEscape(out, c);
            return true;
        }
        return false;
    }
}
} // namespace

void JsonWriter::separate()
{
    // A value right after its key takes no comma. Otherwise the first element clears its
    // container's flag and later ones add a comma: in [1,2] the flag is true at 1 and false at 2.
    // At the top level m_first is empty and nothing is written.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.empty()) {
        if (!m_first.back())
            m_out += ',';
        m_first.back() = false;
    }
}

void JsonWriter::beginObject()
{
    separate();
    m_out += '{';
    m_first.push_back(true);
}

void JsonWriter::endObject()
{
    m_out += '}';
    // Needs a matching beginObject, as pop_back on an empty vector is undefined. The outer
    // container's flag was cleared at the opening, so the next sibling gets its comma.
    m_first.pop_back();
}

void JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_first.push_back(true);
}

void JsonWriter::endArray()
{
    m_out += ']';
    m_first.pop_back();
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_out += '"';
    appendEscaped(name);
    m_out += "\":";
    m_afterKey = true;
}

void JsonWriter::key(const QString &name)
{
    separate();
    m_out += '"';
    appendEscaped(name);
    m_out += "\":";
    m_afterKey = true;
}

void JsonWriter::null()
{
    separate();
    m_out += "null";
}

void JsonWriter::value(bool b)
{
    separate();
    m_out += b ? "true" : "false";
}

void JsonWriter::value(std::int64_t i)
{
    separate();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, i);
    m_out.append(buf, res.ptr);
}

void JsonWriter::value(double d)
{
    // Checked before separate(), so a throw leaves the text and the comma state as they were.
    if (!std::isfinite(d))
        throw MarshalError("a number that is not finite cannot be written as JSON");
    separate();
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, d); // shortest text that reads back exactly
    m_out.append(buf, res.ptr);
}

void JsonWriter::value(const QString &s)
{
    separate();
    m_out += '"';
    appendEscaped(s);
    m_out += '"';
}

void JsonWriter::value(std::string_view utf8)
{
    separate();
    m_out += '"';
    appendEscaped(utf8);
    m_out += '"';
}

void JsonWriter::rawValue(std::string_view json)
{
    // Only the comma is handled; the text goes in unchecked, and an empty one would leave a key
    // without a value.
    separate();
    m_out += json;
}

void JsonWriter::appendEscaped(std::string_view utf8)
{
    for (char ch : utf8) {
        // Bytes from 0x80 up belong to UTF-8 sequences and pass unchanged. Without the unsigned
        // cast they could be negative and count as control characters.
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != '"' && c != '\\')
            m_out += ch;
        else
            appendShortEscape(m_out, c);
    }
}

void JsonWriter::appendEscaped(const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (c < 0x80) {
            if (!appendShortEscape(m_out, c))
                m_out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            m_out += static_cast<char>(0xC0 | (c >> 6));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, written
            // as F0 9F 98 80. The extra step of i skips the second half.
            char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i + 1]) - 0xDC00);
            ++i;
            m_out += static_cast<char>(0xF0 | (cp >> 18));
            m_out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            m_out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone surrogate has no UTF-8 form; the text keeps its place as U+FFFD.
            m_out += "\xEF\xBF\xBD";
        } else {
            // Three bytes: U+20AC becomes E2 82 AC.
            m_out += static_cast<char>(0xE0 | (c >> 12));
            m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

} // namespace ksb::datasnap
