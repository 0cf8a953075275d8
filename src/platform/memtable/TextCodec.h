#pragma once

// Small text helpers shared by the stream formats: UTF-8 to UTF-16 without an
// intermediate QString, the wire date-time text, JSON string escaping.

#include "DateTime.h"

#include <QByteArray>
#include <QStringView>
#include <string_view>

namespace ksb::memtable {

// Decodes well-formed UTF-8 (as a JSON parser has validated it) into out, which has room
// for at least s.size() units; returns the units written. A truncated sequence at the
// end becomes U+FFFD.
size_t utf8ToUtf16(std::string_view s, char16_t *out);

// "yyyy-MM-dd", optionally followed by " HH:mm[:ss[.zzz]]" (or "T" in place of the
// blank). False for anything else, including impossible dates and times.
bool parseWireDateTime(std::string_view s, TDateTime &out);
// "yyyy-MM-dd HH:mm:ss.zzz", or "yyyy-MM-dd" when dateOnly.
QByteArray formatWireDateTime(TDateTime v, bool dateOnly);

// Appends v as a JSON string literal (quotes included, UTF-8).
void appendJsonString(QByteArray &out, QStringView v);

} // namespace ksb::memtable
