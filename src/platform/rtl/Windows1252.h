#pragma once

#include <QByteArray>
#include <QString>

namespace ksb::rtl {

// The Western European Windows code page, table-driven (Qt 6 carries no codec for it).
// Bytes 0x80-0x9F map to the typographic signs of the code page; the five bytes the code
// page leaves undefined map to the control characters of the same value.
QString decodeWindows1252(const QByteArray &bytes);

// Characters outside the code page become '?'.
QByteArray encodeWindows1252(const QString &text);

// Text of a local file or stream whose encoding is not recorded: UTF-8 (with or without
// byte-order mark) when the bytes are valid UTF-8, else Windows-1252. Pure ASCII reads
// the same either way.
QString decodeUtf8OrWindows1252(const QByteArray &bytes);

} // namespace ksb::rtl
