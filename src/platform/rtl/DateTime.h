#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A moment as the server and the records carry it: days since 1899-12-30, the fraction
// of a day being the time of day. 0 means "no date" in most fields, -1 "open bound".
using TDateTime = double;

namespace ksb::rtl {

inline constexpr qint64 kDayZeroJulian = 2415019; // QDate(1899, 12, 30).toJulianDay()

// Whole day number of a calendar date (0 for an invalid date).
inline TDateTime dateToDateTime(const QDate &d)
{
    return d.isValid() ? static_cast<double>(d.toJulianDay() - kDayZeroJulian) : 0.0;
}

// Day number of a local date and time, milliseconds kept.
inline TDateTime toDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    const double day = static_cast<double>(dt.date().toJulianDay() - kDayZeroJulian);
    return day + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// The calendar date of a day number (the time part is dropped; days before 1899-12-30
// count down as the original platform does: -1.25 is 1899-12-29 06:00).
// A value that is not a number or lies beyond any calendar gives an invalid date.
inline QDate toQDate(TDateTime v)
{
    if (!(v > -1.0e8 && v < 1.0e8))
        return QDate();
    return QDate::fromJulianDay(kDayZeroJulian + static_cast<qint64>(v));
}

inline QTime toQTime(TDateTime v)
{
    if (!(v > -1.0e8 && v < 1.0e8))
        return QTime(0, 0);
    double frac = v - static_cast<double>(static_cast<qint64>(v));
    if (frac < 0)
        frac = -frac;
    qint64 ms = static_cast<qint64>(frac * 86400000.0 + 0.5);
    if (ms >= 86400000)
        ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

inline QDateTime toQDateTime(TDateTime v)
{
    return QDateTime(toQDate(v), toQTime(v));
}

} // namespace ksb::rtl
