#pragma once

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

} // namespace ksb::rtl
