/*
 * Turns values from one form into another: rounded amounts, padded numbers, durations, dates,
 * search patterns, name keys, line blocks, font styles and colours. Nothing is remembered between
 * calls, so routines can run in any order. Some return a new value, while those taking a non-const
 * reference change the caller's object in place. A few form pairs that must stay in step, such as
 * the two colour conversions, the two font style conversions, and the two block routines that find
 * their markers through one shared search.
 */
#include "MiscFunctions.h"

#include "Convert.h"
#include "Exceptions.h"
#include "Format.h"
#include "Strings.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace ksb::rtl;

// ---- Numbers, dates and rounding ----------------------------------------------------

double RoundDec(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double a = std::fabs(value);
    if (a >= 9007199254740992.0) // 2^53: every such double is whole
        return value;
    // The sign is set aside and put back at the end, so halves move away from zero on both sides:
    // -2.5 is handled as 2.5, becomes 3 and returns as -3.
    const bool negative = std::signbit(value);
    if (decimals == 0) {
        const double r = std::trunc(a + 0.5);
        return negative ? -r : r;
    }
    // This stands before the negative-count branch, so 1250 at -2 stays 1250, while 1250.5 goes on
    // and becomes 1300.
    if (a == std::trunc(a))
        return value;
    if (decimals < 0) {
        // The cap keeps the power finite. An infinite step would make the quotient 0, and 0 times
        // infinity is NaN.
        const double step = std::pow(10.0, std::min(-decimals, 300));
        const double r = std::trunc(a / step + 0.5) * step;
        return negative ? -r : r;
    }
    if (decimals >= 10) {
        // The ten-decimal text below is itself rounded, so at ten decimals the added half
        // unit would round every value up; read the decimal form at ten places instead.
        const std::string text = formatFixedAscii(a, 10);
        double r = 0;
        std::from_chars(text.data(), text.data() + text.size(), r);
        return negative ? -r : r;
    }
    const int n = decimals;
    // Half a unit of the last kept decimal; the cut below truncates.
    double half = 0.005;
    // At most one of these two loops runs: three decimals divide once to 0.0005, one decimal
    // multiplies once to 0.05, and two decimals keep 0.005.
    for (int i = 2; i < n; ++i)
        half /= 10;
    for (int i = n; i < 2; ++i)
        half *= 10;
    const double f = a + half;
    // The whole part is split off after the half is added, so a carry is already in it: 0.999 at
    // two decimals gives 1.004, hence 1 and a fraction that is cut to 0.00.
    const double whole = std::trunc(f);
    // The 1e-11 lifts values whose binary form lies a hair below their decimal half.
    const double t = (f - whole) + 1e-11;
    // t with exactly ten decimals ("0.0000000000"), cut after "0." and n decimals.
    std::string text = formatFixedAscii(t, 10);
    // The 2 counts the characters "0.". For 1.005 at two decimals the text is "0.0100000000", cut
    // to "0.01", and the result is 1.01.
    text.resize(std::min(text.size(), static_cast<size_t>(n + 2)));
    double cut = 0;
    // from_chars reads "." as the decimal sign whatever the locale, which matches the text built
    // above.
    std::from_chars(text.data(), text.data() + text.size(), cut);
    const double r = whole + cut;
    return negative ? -r : r;
}

QString GetFloatFormat(int decimals)
{
    if (decimals <= 0)
        return QStringLiteral("#,##0");
    return QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
}

QString IncNumberString(const QString &text)
{
    const qint64 v = StrToInt64(text);
    // Tested before the addition, because overflow of a signed integer is undefined.
    if (v == std::numeric_limits<qint64>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return IntToStr(v + 1);
}

QString PadZeros(const QString &text, int length)
{
    QString s = text;
    if (s.size() < length)
        s.prepend(QString(length - s.size(), QLatin1Char(' ')));
    // Blanks that were already in the text change too: "1 2" at length 5 is first padded to five
    // characters and then becomes "00102". A longer text is not shortened.
    s.replace(QLatin1Char(' '), QLatin1Char('0'));
    return s;
}

void PadRightZeros(int length, QString &text)
{
    if (text.size() < length)
        text.append(QString(length - text.size(), QLatin1Char('0')));
}

void SplitMinutes(double minutes, int &hours, int &mins)
{
    // Both results are set before the check, so NaN or an infinity leaves 0 hours and 0 minutes.
    hours = 0;
    mins = 0;
    if (!std::isfinite(minutes))
        return;
    double rest = std::fabs(minutes);
    // Whole hours at once (a loop of 60-minute steps gives the same result).
    double h = std::floor(rest / 60.0);
    if (h > std::numeric_limits<int>::max())
        h = std::numeric_limits<int>::max();
    rest -= h * 60.0;
    if (rest >= 60.0) { // guard against the division's last bit
        rest -= 60.0;
        h += 1;
    } else if (rest < 0) {
        rest += 60.0;
        h -= 1;
    }
    hours = static_cast<int>(h);
    // Rounding comes after the split and is not carried into the hours: 90.5 gives 1 and 30, and
    // 119.5 gives 1 and 60.
    mins = static_cast<int>(std::nearbyint(rest)); // half to even
    if (minutes < 0)
        hours = -hours;
}

QString FormatDuration(int hours, int minutes, const QString &hourUnit, const QString &minuteUnit)
{
    if (hours == 0 && minutes == 0)
        return QStringLiteral("0") + minuteUnit;
    QString out;
    if (hours != 0)
        out += IntToStr(hours) + hourUnit;
    if (minutes != 0)
        out += IntToStr(minutes) + minuteUnit;
    return out;
}

TDateTime EndOfDay(TDateTime value)
{
    // A TDateTime counts in days, hence the division by the 86400 seconds of a day. The time is
    // added to whatever the value holds, so the value must be at midnight for the result to stay
    // on the same day.
    return value + (23.0 * 3600.0 + 59.0 * 60.0 + 59.0) / 86400.0;
}

TDateTime XSDateToDate(const QString &text)
{
    const QString t = Trim(text);
    if (t.isEmpty())
        return 0;
    static const QRegularExpression pattern(
        QStringLiteral("^(-?\\d{4,})-(\\d{2})-(\\d{2})(Z|[+-]\\d{2}:\\d{2})?$"));
    const QRegularExpressionMatch m = pattern.match(t);
    QDate date;
    if (m.hasMatch()) {
        int year = 0;
        // A year with too many digits for an int leaves the date invalid instead of raising here.
        if (TryStrToInt(m.captured(1), year))
            date = QDate(year, m.captured(2).toInt(), m.captured(3).toInt());
    }
    // A default QDate is invalid, so a text that misses the pattern and an impossible day such as
    // 2024-02-30 both end here.
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return dateToDateTime(date);
}

bool JNToBoolean(const QString &text)
{
    return Trim(text) == QLatin1String("J");
}

QString BooleanToJN(bool value)
{
    return value ? QStringLiteral("J") : QStringLiteral("N");
}

// ---- Text, colour and hashing routines ------------------------------------------------

QString MakeSearchPattern(const QString &text, bool upperCase)
{
    QString s = text.isEmpty() ? QStringLiteral("%") : text;
    s.replace(QLatin1Char('*'), QLatin1Char('%'));
    s.replace(QLatin1Char(' '), QLatin1Char('%'));
    // This must follow the replacement of blanks, or the blanks made from "_" would turn into "%"
    // as well. "jan_de b*" becomes "jan de%b%".
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!s.endsWith(QLatin1Char('%')))
        s.append(QLatin1Char('%'));
    // Only a to z are raised; accented letters keep their case.
    if (upperCase)
        for (QChar &c : s)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
    return s;
}

QString RandomCode(int length)
{
    static const QString digits = QStringLiteral("0123456789");
    static const QString signs = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ.!$");
    QRandomGenerator *rng = QRandomGenerator::system(); // secure and thread-safe
    QString out;
    for (int i = 0; i < length; ++i) {
        // The first draw chooses between digit and sign with equal odds. bounded() excludes its
        // limit, so 10 and 29 must stay equal to the lengths of the two strings.
        if (rng->bounded(2) == 0) {
            out.append(digits.at(rng->bounded(10)));
        } else {
            const QChar c = signs.at(rng->bounded(29));
            // A separate draw sets the case: 15 of the 29 outcomes keep the capital. The signs . !
            // $ have no case and come out the same either way.
            out.append(rng->bounded(29) < 15 ? c : c.toLower());
        }
    }
    return out;
}

QString DigitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

int IndexOfChar(const QString &text, const QString &ch)
{
    // ch.at(0) needs a non-empty text. Only that first character is searched for; the rest of ch
    // is ignored.
    if (text.isEmpty() || ch.isEmpty())
        return -1;
    const qsizetype i = text.indexOf(ch.at(0));
    return i < 0 ? -1 : static_cast<int>(i + 1);
}

namespace {

// Searches from the end, so with repeated markers the last one counts. The marker may stand
// anywhere in a line, which is why the "***" lines written by ExtractBlock are found again.
qsizetype lastLineContaining(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}

} // namespace

void ExtractBlock(const QStringList &source, QStringList &target, const QString &name, bool markers)
{
    const qsizetype begin = lastLineContaining(source, QLatin1Char('*') + name + QStringLiteral(" BEGIN*"));
    const qsizetype end = lastLineContaining(source, QLatin1Char('*') + name + QStringLiteral(" END*"));
    // Without both markers the target stays as it was. Otherwise lines are added after what it
    // already holds; it is not cleared first.
    if (begin < 0 || end < 0)
        return;
    if (markers)
        target.append(QStringLiteral("***") + name + QStringLiteral(" BEGIN***"));
    for (qsizetype i = begin + 1; i < end; ++i)
        target.append(source.at(i));
    if (markers)
        target.append(QStringLiteral("***") + name + QStringLiteral(" END***"));
}

void DeleteBlock(QStringList &list, const QString &name)
{
    const qsizetype begin = lastLineContaining(list, QLatin1Char('*') + name + QStringLiteral(" BEGIN*"));
    const qsizetype end = lastLineContaining(list, QLatin1Char('*') + name + QStringLiteral(" END*"));
    // The markers are searched separately, so END can lie above BEGIN; the count below would then
    // be zero or negative.
    if (begin < 0 || end < 0 || end < begin)
        return;
    // The + 1 takes both marker lines along: markers at 4 and 7 remove four lines.
    list.remove(begin, end - begin + 1);
}

QString MD5Hex(const QString &a, const QString &b)
{
    const QString joined = a + b;
    QByteArray ascii;
    ascii.reserve(joined.size());
    // Works per UTF-16 unit, so a character stored as a surrogate pair gives two "?".
    for (const QChar c : joined)
        ascii.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex().toUpper());
}

QString NormalizeName(const QString &text, const QString &separator)
{
    const QString t = Trim(text);
    const QChar sep = separator.isEmpty() ? QChar() : separator.at(0);
    QString out;
    QChar last; // the last produced character, none at first
    auto produce = [&](QChar c) {
        out.append(c);
        last = c;
    };
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == ' ') {
            // Dropped characters leave `last` alone, so "A & B" with "_" gives "A_B". Only the
            // first character of the separator is compared, though the whole separator is written.
            if (separator.isEmpty() || last != sep) {
                out.append(separator);
                last = sep;
            }
        } else if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == '.' || u == '-') {
            produce(c);
        } else if (u >= 'a' && u <= 'z') {
            produce(QChar(u - 32));
        } else if (u == 0xDB || u == 0xDC || u == 0xFB || u == 0xFC) {
            produce(QLatin1Char('U'));
        } else if (u == 0xC8 || u == 0xC9 || u == 0xCA || u == 0xE8 || u == 0xE9 || u == 0xEA) {
            produce(QLatin1Char('E'));
        } else if (u == 0xD1 || u == 0xF1) {
            produce(QLatin1Char('N'));
        } else if (u == '*') {
            // Writes nothing but forgets the previous separator, so the next blank may add
            // another: "A * B" with "_" gives "A__B".
            last = QLatin1Char(' ');
        }
    }
    return out;
}

QString UpperFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    if (s.at(0) >= QLatin1Char('a') && s.at(0) <= QLatin1Char('z'))
        s[0] = QChar(s.at(0).unicode() - 32);
    return s;
}

QString GetAttributeValue(const QString &name, const QString &text)
{
    const QString key = name + QStringLiteral("=\"");
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(QLatin1Char('"'), start);
    // Without a closing quote the rest of the text is the value. Entities are returned undecoded.
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString FormatAfpuntCode(const QString &code)
{
    if (code.startsWith(QLatin1Char('M')))
        return Trim(code);
    QString out = Copy(code, 1, 6);
    const QString rest = Copy(code, 7);
    const qsizetype point = Pos(QStringLiteral("."), rest);
    out += Copy(rest, 1, point);
    const QString groups = Copy(rest, point + 1);
    // Groups are six characters with one separator between them, hence starts 1, 8 and 15.
    // "000010.000200.003000" becomes "10.200.3000."; a group that is no number is kept as it is.
    for (const qsizetype start : { 1, 8, 15 }) {
        const QString group = Copy(groups, start, 6);
        int value = 0;
        out += (TryStrToInt(group, value) ? IntToStr(value) : group) + QLatin1Char('.');
    }
    return out;
}

QString AddHtmlBreaks(const QString &text)
{
    QString out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    auto addLine = [&out](const QString &line) {
        out += line;
        // Looks anywhere in the line and in either case, so "a<BR>b" gets no second break.
        if (!line.toLower().contains(QLatin1String("<br>")))
            out += QStringLiteral("<br>");
        out += QStringLiteral("\r\n");
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            addLine(text.mid(start, i - start));
            // CR LF counts as one line end; without this skip the LF would add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        addLine(text.mid(start));
    return out;
}

void DeleteArrayItem(QStringList &items, int index)
{
    if (index < 0 || index >= items.size())
        throw EAssertionFailed(QStringLiteral("DeleteArrayItem: index %1 outside an array of %2")
                                   .arg(index)
                                   .arg(items.size()));
    items.removeAt(index);
}

TFontStyles IntToFontStyles(int value)
{
    TFontStyles styles;
    int n = value;
    // Takes the highest bit first, each quotient being 1 only when that bit leads. 11 gives
    // strike-out and leaves 3, then italic and leaves 1, then bold. 16 gives quotients 2, 4 and 8,
    // so nothing is set.
    if (n / 8 == 1) {
        styles |= TFontStyle::fsStrikeOut;
        n -= 8;
    }
    if (n / 4 == 1) {
        styles |= TFontStyle::fsUnderline;
        n -= 4;
    }
    if (n / 2 == 1) {
        styles |= TFontStyle::fsItalic;
        n -= 2;
    }
    if (n == 1)
        styles |= TFontStyle::fsBold;
    return styles;
}

int FontStylesToInt(TFontStyles styles)
{
    // The enum values are the bits themselves, so this reverses IntToFontStyles for 0 to 15.
    return static_cast<int>(styles.toInt());
}

quint32 BGRToAlphaColor(qint32 stored)
{
    quint32 c = static_cast<quint32>(stored);
    if (c <= 0xFFFFFFu)
        c |= 0xFF000000u; // six hex digits: full opacity
    // Opacity and green stay in place while the outer two colour bytes swap: 0x000000FF, red as
    // stored, becomes 0xFFFF0000.
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

qint32 AlphaColorToBGR(quint32 color)
{
    const quint32 r = (color >> 16) & 0xFFu;
    const quint32 g = (color >> 8) & 0xFFu;
    const quint32 b = color & 0xFFu;
    // Opacity is dropped, so 0x80FF0000 is stored as 0x000000FF and reads back as 0xFFFF0000.
    return static_cast<qint32>((b << 16) + (g << 8) + r);
}

quint32 ContrastTextColor(quint32 background)
{
    const double r = (background >> 16) & 0xFFu;
    const double g = (background >> 8) & 0xFFu;
    const double b = background & 0xFFu;
    // The weights add up to 1, so the result runs from 0 to 1. Yellow gives 0.886 and gets black
    // text; pure red gives 0.299 and gets white. The background's opacity plays no part.
    const double luminance = (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
    return (1.0 - luminance < 0.5) ? 0xFF000000u : 0xFFFFFFFFu;
}
