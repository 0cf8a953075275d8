#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>

namespace ksb::rtl {

// Text to number conversions with the client's settings (never the C or system locale).
//
// Whole numbers: optional leading blanks, an optional sign, then decimal digits, or a
// hexadecimal number after "$", "0x" or "x"; nothing may follow. Out of range fails.
// Floating point: blanks around are allowed, an optional sign, digits with at most one
// decimal separator of the settings, an optional exponent (E or e, optional sign,
// digits); no thousands separators.
//
// The Try... forms return false and leave the output alone; the others raise
// EConvertError with the usual message ("'abc' is not a valid integer value").

bool TryStrToInt(const QString &s, int &value);
bool TryStrToInt64(const QString &s, qint64 &value);
int StrToInt(const QString &s);
qint64 StrToInt64(const QString &s);
int StrToIntDef(const QString &s, int defaultValue);
qint64 StrToInt64Def(const QString &s, qint64 defaultValue);

bool TryStrToFloat(const QString &s, double &value, const TFormatSettings &fs = formatSettings());
double StrToFloat(const QString &s, const TFormatSettings &fs = formatSettings());
double StrToFloatDef(const QString &s, double defaultValue,
    const TFormatSettings &fs = formatSettings());

QString IntToStr(qint64 value);

// A date typed or stored in the short date format of the settings ("dd/mm/yyyy"): day,
// month and year in the order of that format, separated by its date separator; blanks
// around are allowed, one or two digits for day and month; a year of one or two digits
// falls within the 50 years before or after today's year ("24" is 2024, "80" 1980); day
// and month alone mean this year. Anything else, or a day that does not exist, fails.
bool TryStrToDate(const QString &s, TDateTime &value, const TFormatSettings &fs = formatSettings());
TDateTime StrToDate(const QString &s, const TFormatSettings &fs = formatSettings()); // EConvertError
TDateTime StrToDateDef(const QString &s, TDateTime defaultValue,
    const TFormatSettings &fs = formatSettings());

} // namespace ksb::rtl
