#pragma once

// Files the server writes for a declaration (its XML text): saved line by line, each line
// ended by CR LF (also the last), without byte-order mark, in the encoding the text's XML
// declaration names (UTF-8, ISO-8859-1 or Windows-1252; Windows-1252 without one).

#include <QByteArray>
#include <QString>

namespace ksb::declarations {

// The bytes of the file for the server's text.
QByteArray ServerTextBytes(const QString &text);

// Writes the text to `path`, replacing the file. Raises ksb::rtl::Exception with the
// reason when the file cannot be written (a missing folder is not created).
void SaveServerText(const QString &path, const QString &text);

} // namespace ksb::declarations
