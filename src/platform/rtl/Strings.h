#pragma once

#include <QString>
#include <limits>

namespace ksb::rtl {

// Text helpers with the semantics the routines of the toolkit rely on: positions count
// from 1, out-of-range positions and counts are clamped instead of failing, and a
// "blank" is any character up to and including the space (control characters too).

QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);

// Characters index..index+count-1 (from 1); an index below 1 counts as 1, an index past
// the end or a count below 1 gives the empty text, a count past the end stops there.
QString Copy(const QString &s, qsizetype index, qsizetype count = std::numeric_limits<qsizetype>::max());

// Position (from 1) of the first occurrence of sub in s, 0 when absent or sub is empty.
qsizetype Pos(const QString &sub, const QString &s);

inline bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }

} // namespace ksb::rtl
