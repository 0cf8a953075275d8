#pragma once

// The parameter lines of a journal: free text with one setting per line, a key ending in
// ":" or "=" followed by its value. Keys and the values TRUE and FALSE are compared
// without regard to case. The journal dialogs offer the template lines; the document
// upload and the journals browser read the settings.

#include <QString>
#include <QStringList>

#include <optional>

// The template lines the journal dialogs offer for a journal of that kind, in their order
// ("A" purchase, "V" sales, "F" financial; miscellaneous journals get none).
QStringList JournalParamTemplates(const QString &soortDoc);

// The trimmed rest of the first line that holds `key` anywhere (the upload settings are
// read so); nothing when no line holds it.
std::optional<QString> JournalParamValue(const QString &params, const QString &key);

// A TRUE/FALSE setting read as JournalParamValue; nothing when the key is missing or its
// value is neither.
std::optional<bool> JournalParamFlag(const QString &params, const QString &key);

// The journals browser's starting sort: the trimmed rest of the last line that begins
// with "SORTED=", as a whole number (0 when it is none); nothing without such a line.
std::optional<int> JournalParamSorted(const QString &params);
