#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>
#include <string>

namespace ksb::rtl {

// Number display with a format text of sections "positive;negative;zero":
//   "0"  a digit, shown always;   "#"  a digit, shown when significant;
//   "."  the decimal separator of the settings (only where digits follow it);
//   ","  anywhere among the placeholders: group the whole part by thousands;
//   '..' and ".." literal texts; every other character is copied as it stands
//   (so "0.00%" shows 12.5 as "12.50%", it does not scale).
// The value is taken with 15 significant digits and rounded half away from zero at the
// last shown decimal, so 1.005 with "0.00" shows "1.01". A value that rounds to zero
// is shown without sign. An empty format gives FloatToStr. NaN and infinities give
// "NAN", "INF" and "-INF".
QString FormatFloat(const QString &format, double value,
    const TFormatSettings &fs = formatSettings());

// The value as FormatFloat with "0." and `decimals` zeros would show it with a "." (15
// significant digits, half away from zero), as plain ASCII for exact text arithmetic.
// Requires a finite value.
std::string formatFixedAscii(double value, int decimals);

// Shortest general form with at most 15 significant digits ("1.5", "0.0001", "1E-5",
// "1E20"); the decimal separator of the settings.
QString FloatToStr(double value, const TFormatSettings &fs = formatSettings());

// Date and time display. Specifiers (case does not matter): d dd ddd dddd ddddd
// (short date) dddddd (long date), m mm mmm mmmm (minutes when right after h or hh),
// yy yyyy (three or more y give four digits), h hh n nn s ss z zzz, t (short time),
// tt (long time), c (short date and, when not midnight, long time), am/pm a/p ampm,
// "/" the date separator, ":" the time separator, quoted literal texts. Other
// characters are copied. A value outside the calendar gives the empty text.
QString FormatDateTime(const QString &format, TDateTime value,
    const TFormatSettings &fs = formatSettings());

// A date as dd/mm/yyyy, the client's short date, built by hand for lists that format one
// per row; empty for a value outside the calendar.
QString ShortDateText(TDateTime value);
// The same into ten units of `out`, without allocating; false (nothing written) for a
// value outside the calendar.
bool ShortDateText(TDateTime value, char16_t (&out)[10]);

} // namespace ksb::rtl
