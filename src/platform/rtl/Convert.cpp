/*
 * Turns text into whole numbers, floating point numbers and dates by fixed rules, independent of
 * the C and system locale. The Try functions do the work: those for whole numbers share one parser
 * that gets the range of the type, and those for floats and dates take their separators from the
 * given settings. The raising and the default forms only call the matching Try function and differ
 * in what they do when it fails. A date is first split, then put in order by the short date
 * format, then checked against the calendar.
 */
#include "Convert.h"

#include "Exceptions.h"
#include "Strings.h"

#include <QDate>
#include <QStringList>
#include <charconv>
#include <limits>
#include <string>

namespace ksb::rtl {

namespace {

bool parseWhole(const QString &s, qint64 min, qint64 max, qint64 &out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t')))
        ++i;
    // The sign comes before the hexadecimal prefix: "-$10" is -16, while "$-10" fails because "-"
    // is not a digit.
    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && s.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (s.at(i) == QLatin1Char('x') || s.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s.at(i) == QLatin1Char('0')
        && (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the blanks, sign or prefix, as in "", "-" or "$".
    if (i >= n)
        return false;
    // Accumulate as a negative magnitude so that the most negative value fits.
    qint64 acc = 0;
    // For a positive number the bound is -max, so that the final change of sign cannot overflow.
    // The range holds for hexadecimal too: "$FFFFFFFF" fails as an int and does not become -1.
    const qint64 limit = negative ? min : -max;
    for (; i < n; ++i) {
        const ushort c = s.at(i).unicode();
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // Tested before multiplying, so that acc cannot overflow. For "2147483648" as an int, acc
        // is -214748364 when the 8 comes; (-2147483647 + 8) / 10 is -214748363, so it fails. With
        // a minus sign the limit is one lower, the quotient is -214748364 and the number is
        // accepted.
        if (acc < (limit + d) / base)
            return false;
        acc = acc * base - d;
        if (acc < limit)
            return false;
    }
    out = negative ? acc : -acc;
    return true;
}

} // namespace

bool TryStrToInt64(const QString &s, qint64 &value)
{
    qint64 v;
    if (!parseWhole(s, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), v))
        return false;
    value = v;
    return true;
}

bool TryStrToInt(const QString &s, int &value)
{
    qint64 v;
    if (!parseWhole(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    // The cast loses nothing, since the parser was given the limits of int.
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const QString &s)
{
    int v;
    if (!TryStrToInt(s, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

qint64 StrToInt64(const QString &s)
{
    qint64 v;
    if (!TryStrToInt64(s, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

int StrToIntDef(const QString &s, int defaultValue)
{
    int v;
    // Text that is a number but too large for an int also gives the default.
    return TryStrToInt(s, v) ? v : defaultValue;
}

qint64 StrToInt64Def(const QString &s, qint64 defaultValue)
{
    qint64 v;
    return TryStrToInt64(s, v) ? v : defaultValue;
}

bool TryStrToFloat(const QString &s, double &value, const TFormatSettings &fs)
{
    const QString t = Trim(s);
    // The number is rewritten in the form std::from_chars takes: a point as decimal separator and
    // no plus sign. With a comma as separator, "+1,5" becomes "1.5".
    std::string ascii;
    ascii.reserve(static_cast<size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        if (t.at(i) == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    // Counts digits on both sides of the separator, so ",5" and "5," pass where the comma is the
    // separator, but a lone "," or "-" does not.
    int digits = 0;
    bool seenDecimal = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            ascii.push_back(static_cast<char>(c.unicode()));
            ++digits;
        } else if (c == fs.DecimalSeparator && !seenDecimal) {
            seenDecimal = true;
            ascii.push_back('.');
        } else {
            // Only an exponent or the end of the text may follow; a thousands separator or a
            // second decimal separator is left over and fails at the length check below.
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ascii.push_back('e');
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
            if (t.at(i) == QLatin1Char('-'))
                ascii.push_back('-');
            ++i;
        }
        int expDigits = 0;
        for (; i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i) {
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    double v = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // Also refuses a value that does not fit a double, such as "1e999".
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        return false;
    value = v;
    return true;
}

double StrToFloat(const QString &s, const TFormatSettings &fs)
{
    double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return v;
}

double StrToFloatDef(const QString &s, double defaultValue, const TFormatSettings &fs)
{
    double v;
    return TryStrToFloat(s, v, fs) ? v : defaultValue;
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

namespace {

// Order of day, month and year in a date format, e.g. "dmy" for "dd/mm/yyyy".
QString dateOrder(const QString &format)
{
    // Keeps the first occurrence of each letter: "yyyy-mm-dd" gives "ymd". A format that lacks one
    // of the three falls back to "dmy", so the result has three different letters and TryStrToDate
    // can index it by part.
    QString order;
    for (const QChar c : format) {
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !order.contains(l))
            order.append(l);
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

bool allDigits(const QString &s)
{
    // An empty part fails, so "12//2024" is not a date.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

} // namespace

bool TryStrToDate(const QString &s, TDateTime &value, const TFormatSettings &fs)
{
    const QStringList parts = Trim(s).split(fs.DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    QString order = dateOrder(fs.ShortDateFormat);
    // Leaves two letters for two parts, so that positions still match; the year keeps its starting
    // value, the current year.
    if (parts.size() == 2)
        order.remove(QLatin1Char('y'));
    int day = 0;
    int month = 0;
    int year = QDate::currentDate().year();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = Trim(parts.at(i));
        // The length limits also keep toInt within range. The order decides which part may have
        // four digits: for "dmy" only the last one.
        if (!allDigits(part) || part.size() > (order.at(i) == QLatin1Char('y') ? 4 : 2))
            return false;
        const int n = part.toInt();
        if (order.at(i) == QLatin1Char('d')) {
            day = n;
        } else if (order.at(i) == QLatin1Char('m')) {
            month = n;
        } else {
            year = n;
            if (part.size() <= 2) {
                // With 2024 as the current year the base is 1974. "80" becomes 1980 and stays;
                // "24" becomes 1924, which lies before the base, and moves to 2024. The window
                // then runs from 1974 to 2073. A year of three digits is taken as written.
                const int centuryBase = QDate::currentDate().year() - 50;
                year += centuryBase / 100 * 100;
                if (year < centuryBase)
                    year += 100;
            }
        }
    }
    const QDate date(year, month, day);
    // Days such as 31/02 pass the checks on digits and are stopped here, before value is touched.
    if (!date.isValid() || year < 1)
        return false;
    value = dateToDateTime(date);
    return true;
}

TDateTime StrToDate(const QString &s, const TFormatSettings &fs)
{
    TDateTime v;
    if (!TryStrToDate(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(s));
    return v;
}

TDateTime StrToDateDef(const QString &s, TDateTime defaultValue, const TFormatSettings &fs)
{
    TDateTime v;
    // The default also replaces a well-formed date that does not exist.
    return TryStrToDate(s, v, fs) ? v : defaultValue;
}

} // namespace ksb::rtl
