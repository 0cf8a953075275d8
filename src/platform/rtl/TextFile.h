#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ksb::rtl {

// Lines of a text: split at CR LF, LF or CR; a final line break does not start another
// line, so "a\r\nb\r\n" holds two lines and the empty text none.
QStringList splitTextLines(const QString &text);

// Reads a local text file (UTF-8, else Windows-1252) into lines. False when the file
// does not exist or cannot be read; `lines` is then left empty.
bool readTextFileLines(const QString &path, QStringList &lines);

// Writes the lines as UTF-8, each ended by CR LF, replacing the file in one step (a
// failed write leaves the old file intact). False when the file cannot be written.
bool writeTextFileLines(const QString &path, const QStringList &lines);

} // namespace ksb::rtl
