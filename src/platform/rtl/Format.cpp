/*
 * Turns numbers and dates into display text, driven by format strings and a TFormatSettings. A
 * number first becomes 15 decimal digits in toDecimal, and roundTo works on that digit string, so
 * the binary error of a double does not decide a rounding. FormatFloat picks one section of the
 * format, parseSection breaks it into tokens and applySection fills them with digits;
 * formatFixedAscii and FloatToStr lay the digits out themselves. Dates pass through toQDate and
 * toQTime into appendDateTime, which walks the format and calls itself for specifiers that stand
 * for a whole format of the settings.
 */
#include "Format.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace ksb::rtl {

namespace {

// The value as 15 significant decimal digits: digits (no leading zero unless the value is
// zero) and the position of the decimal point relative to the first digit.
struct DecimalDigits {
    std::string digits; // "100500000000000"
    int pointPos = 0; // digits before the decimal point (may be <= 0 or > digits.size())
    bool negative = false;
};

// Needs a finite value: the parsing below looks for the 'e' of the exponent, which "inf" and "nan"
// lack. FormatFloat and FloatToStr answer those values before they get here.
DecimalDigits toDecimal(double value)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    const double a = std::fabs(value);
    if (a == 0) {
        d.digits.push_back('0');
        d.pointPos = 1;
        return d;
    }
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits. The double
    // nearest to 1.005 lies slightly below it, but comes out here as 1.00500000000000e+00.
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    int exponent = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is left
    // for it to read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
        exponent);
    // Scientific form has one digit before the point, so 100.5 with exponent 2 gets pointPos 3,
    // and 0.05 with exponent -2 gets -1.
    d.pointPos = exponent + 1;
    return d;
}

// Rounds half away from zero so that at most `decimals` digits follow the point; returns
// the whole part and exactly `decimals` fraction digits.
void roundTo(const DecimalDigits &d, int decimals, std::string &whole, std::string &fraction)
{
    // Work on a digit string with the point at position pointPos, padded as needed.
    std::string all = d.digits;
    int point = d.pointPos;
    // A value below 1 gets leading zeros so that one digit stands before the point: 0.05 has
    // pointPos -1, two zeros go in front, and "005..." with the point after the first digit reads
    // 0.05.
    if (point <= 0) {
        all.insert(0, static_cast<size_t>(-point + 1), '0');
        point = 1;
    }
    // The digit after the last kept one decides the rounding, so the string must reach at least
    // one place beyond it.
    if (static_cast<int>(all.size()) < point + decimals + 1)
        all.append(static_cast<size_t>(point + decimals + 1 - static_cast<int>(all.size())), '0');
    const int keep = point + decimals;
    // One digit is enough for half away from zero, since the sign is kept apart. 1.005 with 2
    // decimals keeps "100", sees '5' and becomes "101", that is 1.01.
    const bool roundUp = all[static_cast<size_t>(keep)] >= '5';
    all.resize(static_cast<size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran through a row of nines: 9.995 with 2 decimals goes from "999" to "000",
        // then to "1000" with the point one place further, giving 10.00.
        if (i < 0) {
            all.insert(all.begin(), '1');
            ++point;
        }
    }
    whole = all.substr(0, static_cast<size_t>(point));
    fraction = all.substr(static_cast<size_t>(point));
    // Leading zeros are dropped, so a value below 1 leaves the whole part empty. Callers rely on
    // this: roundsToZero tests for it, and the others add the zeros they want to show.
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
}

struct Token {
    enum Kind { IntDigit, FracDigit, Point, Literal } kind;
    QChar placeholder; // '0' or '#'
    QString text;
};

// One parsed section of a number format. For "#,##0.00" thousands is set, intPlaceholders is 4,
// minInt is 1, and maxFrac and minFrac are both 2.
struct Section {
    std::vector<Token> tokens;
    bool thousands = false;
    int intPlaceholders = 0;
    int minInt = 0; // placeholders from the first '0' up to the point
    int maxFrac = 0;
    int minFrac = 0; // fraction placeholders up to the last '0'
    bool hasPlaceholders = false;
};

// Splits at semicolons outside quotes and returns at least one section, even for an empty text. An
// unclosed quote takes in the rest of the format, semicolons included.
std::vector<QString> splitSections(const QString &format)
{
    std::vector<QString> sections(1);
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.emplace_back();
            continue;
        }
        // The quotes themselves stay in the text, because parseSection needs them to tell literals
        // from placeholders.
        sections.back().append(c);
    }
    return sections;
}

// The tokens keep the order of the text, while commas leave no token and merely switch grouping
// on. A second point is copied as a literal.
Section parseSection(const QString &text)
{
    Section s;
    bool afterPoint = false;
    int firstZeroInt = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            s.tokens.push_back({ Token::Literal, QChar(), text.mid(i + 1, stop - i - 1) });
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            s.hasPlaceholders = true;
            if (afterPoint) {
                s.tokens.push_back({ Token::FracDigit, c, QString() });
                ++s.maxFrac;
                if (c == QLatin1Char('0'))
                    s.minFrac = s.maxFrac;
            } else {
                s.tokens.push_back({ Token::IntDigit, c, QString() });
                if (c == QLatin1Char('0') && firstZeroInt < 0)
                    firstZeroInt = s.intPlaceholders;
                ++s.intPlaceholders;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            s.tokens.push_back({ Token::Point, QChar(), QString() });
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        } else {
            s.tokens.push_back({ Token::Literal, QChar(), QString(c) });
        }
    }
    // From the first '0' on, digits are mandatory, even where a '#' follows: "0##" needs three
    // whole digits, "##0" one.
    s.minInt = firstZeroInt < 0 ? 0 : s.intPlaceholders - firstZeroInt;
    return s;
}

// Expects the absolute value; withMinus asks for a minus sign in front of everything, literals
// included. FormatFloat passes false when the format has its own negative section, which then has
// to show the sign itself.
QString applySection(const Section &s, double absValue, bool withMinus, const TFormatSettings &fs)
{
    std::string whole;
    std::string fraction;
    roundTo(toDecimal(absValue), s.maxFrac, whole, fraction);
    // Zeros under a trailing '#' disappear: 1.5 with "0.##" has fraction "50" and shows 1.5, while
    // minFrac keeps both digits for "0.00".
    while (static_cast<int>(fraction.size()) > s.minFrac && fraction.back() == '0')
        fraction.pop_back();
    if (static_cast<int>(whole.size()) < s.minInt)
        whole.insert(0, static_cast<size_t>(s.minInt - static_cast<int>(whole.size())), '0');

    QString out;
    if (withMinus)
        out.append(QLatin1Char('-'));
    const int wholeLen = static_cast<int>(whole.size());
    int intSeen = 0; // integer placeholders passed so far
    int emitted = 0; // whole digits emitted so far
    int fracIndex = 0;
    // The separator follows a digit when a multiple of three digits is still to come, so 1234
    // gives "1", separator, "234". Padding zeros are part of whole by now and are grouped too.
    auto emitWholeDigit = [&](int index) {
        out.append(QLatin1Char(whole[static_cast<size_t>(index)]));
        const int fromRight = wholeLen - index - 1;
        if (s.thousands && fromRight > 0 && fromRight % 3 == 0)
            out.append(fs.ThousandSeparator);
    };
    for (const Token &t : s.tokens) {
        switch (t.kind) {
        case Token::IntDigit: {
            // The digit this placeholder stands for, counted from the right.
            const int fromRight = s.intPlaceholders - intSeen - 1;
            ++intSeen;
            // The first placeholder also emits the digits that have no placeholder of their own:
            // with 1234 and a single "0", target is 4 at once. With fewer digits than placeholders
            // target is zero or negative, and nothing is shown for that '#'.
            const int target = wholeLen - fromRight; // digits up to and including this one
            while (emitted < target)
                emitWholeDigit(emitted++);
            break;
        }
        case Token::Point:
            // A format such as ".00" has no whole placeholder, so the whole part must come out
            // here, before the separator: 12.5 shows as 12.50.
            if (intSeen == 0)
                while (emitted < wholeLen)
                    emitWholeDigit(emitted++);
            if (!fraction.empty())
                out.append(fs.DecimalSeparator);
            break;
        case Token::FracDigit:
            if (fracIndex < static_cast<int>(fraction.size()))
                out.append(QLatin1Char(fraction[static_cast<size_t>(fracIndex)]));
            ++fracIndex;
            break;
        case Token::Literal:
            out.append(t.text);
            break;
        }
    }
    // Reached with digits left when the format has no point either, as with a text of literals
    // alone; the digits go in without grouping, behind a minus sign if there is one.
    if (s.intPlaceholders == 0 && emitted < wholeLen) {
        // A format without whole-number placeholders still shows the whole part, in front.
        QString lead;
        for (int i = emitted; i < wholeLen; ++i)
            lead.append(QLatin1Char(whole[static_cast<size_t>(i)]));
        out.insert(withMinus ? 1 : 0, lead);
    }
    return out;
}

// Repeats the rounding that applySection will do for this section, so that the choice of section
// agrees with the digits shown.
bool roundsToZero(const Section &s, double absValue)
{
    std::string whole;
    std::string fraction;
    roundTo(toDecimal(absValue), s.maxFrac, whole, fraction);
    return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
}

} // namespace

QString FormatFloat(const QString &format, double value, const TFormatSettings &fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty())
        return FloatToStr(value, fs);
    const std::vector<QString> texts = splitSections(format);
    const Section first = parseSection(texts[0]);
    const double a = std::fabs(value);
    // The first section's decimals decide what counts as zero, also for negative values: -0.004
    // with "0.00" shows 0.00 without a sign. A missing or empty third section falls back to the
    // first.
    if (a == 0 || roundsToZero(first, a)) {
        if (texts.size() >= 3 && !texts[2].isEmpty())
            return applySection(parseSection(texts[2]), 0.0, false, fs);
        return applySection(first, 0.0, false, fs);
    }
    if (value < 0) {
        // An empty second section, as in "0.00;;-", counts as absent, so the first one is used
        // with a minus sign.
        if (texts.size() >= 2 && !texts[1].isEmpty())
            return applySection(parseSection(texts[1]), a, false, fs);
        return applySection(first, a, true, fs);
    }
    return applySection(first, a, false, fs);
}

// Works on the same digits as FormatFloat but leaves out the settings, so the result does not
// change with the separators. Negative decimals count as 0.
std::string formatFixedAscii(double value, int decimals)
{
    std::string whole;
    std::string fraction;
    const double a = std::fabs(value);
    roundTo(toDecimal(a), decimals < 0 ? 0 : decimals, whole, fraction);
    std::string out;
    // The sign is written if a nonzero digit is left after rounding: -0.004 with 2 decimals gives
    // "0.00", not "-0.00".
    if (value < 0 && (!whole.empty() || fraction.find_first_not_of('0') != std::string::npos))
        out.push_back('-');
    out += whole.empty() ? std::string("0") : whole;
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

QString FloatToStr(double value, const TFormatSettings &fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches negative zero, for which toDecimal would report a sign.
    if (value == 0)
        return QStringLiteral("0");
    const DecimalDigits d = toDecimal(value);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString out;
    if (d.negative)
        out.append(QLatin1Char('-'));
    const int n = static_cast<int>(digits.size());
    // Plain notation covers 0.0001 (pointPos -3) up to 15 whole digits; 1E15 has pointPos 16 and
    // 0.00001 has -4, so both take the exponent form.
    if (d.pointPos > 15 || d.pointPos < -3) {
        out.append(QLatin1Char(digits[0]));
        if (n > 1) {
            out.append(fs.DecimalSeparator);
            out.append(QString::fromLatin1(digits.data() + 1, n - 1));
        }
        out.append(QLatin1Char('E'));
        out.append(QString::number(d.pointPos - 1));
        return out;
    }
    // The three cases differ in where the point falls: before the digits (0.05 adds one zero after
    // the separator), at or beyond their end (100 is "1" plus two zeros), or between them (1.5).
    if (d.pointPos <= 0) {
        out.append(QLatin1Char('0'));
        out.append(fs.DecimalSeparator);
        out.append(QString(-d.pointPos, QLatin1Char('0')));
        out.append(QString::fromLatin1(digits.data(), n));
    } else if (d.pointPos >= n) {
        out.append(QString::fromLatin1(digits.data(), n));
        out.append(QString(d.pointPos - n, QLatin1Char('0')));
    } else {
        out.append(QString::fromLatin1(digits.data(), d.pointPos));
        out.append(fs.DecimalSeparator);
        out.append(QString::fromLatin1(digits.data() + d.pointPos, n - d.pointPos));
    }
    return out;
}

namespace {

// The last `digits` decimal digits of a non-negative `v`, zero-padded, into `out`.
void writeDigits(char16_t *out, int v, int digits)
{
    for (int i = digits - 1; i >= 0; --i, v /= 10)
        out[i] = char16_t(u'0' + v % 10);
}

// Length of the run of one letter from i on, upper and lower case mixed. lowerLetter must be lower
// case, or nothing matches.
int countRun(const QString &f, qsizetype i, QChar lowerLetter)
{
    int n = 0;
    while (i + n < f.size() && f.at(i + n).toLower() == lowerLetter)
        ++n;
    return n;
}

// Grids format a date per visible cell: the format is read in place and the digits are
// written straight into the text, without a temporary string per letter.
bool startsWithCi(const QString &f, qsizetype i, const char *word)
{
    return QStringView(f).sliced(i).startsWith(QLatin1StringView(word), Qt::CaseInsensitive);
}

// `v` in at least `width` digits, zero-padded.
void appendPadded(QString &out, int v, int width)
{
    // The buffer below holds four units, so years before 0 or after 9999, which toQDate can yield,
    // take the slower way.
    if (v < 0 || v > 9999) {
        out.append(QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')));
        return;
    }
    // The width is a minimum: a larger number gets the digits it needs, so 123 milliseconds with
    // width 1 shows 123. Callers must not ask for more than 4.
    const int digits = std::max(width, v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1);
    char16_t text[4];
    writeDigits(text, v, digits);
    out.append(reinterpret_cast<const QChar *>(text), digits);
}

// Appends to out, so nested formats write straight into the same text. Expects a valid date,
// because its month and weekday serve as indexes into the name tables.
void appendDateTime(QString &out, const QString &f, const QDate &date, const QTime &time,
    const TFormatSettings &fs, int depth)
{
    // The formats in the settings may themselves contain c, t or ddddd; the limit ends a format
    // that refers to itself.
    if (depth > 2)
        return;
    // Looked up ahead of the loop, because the marker usually stands after the hour it affects. A
    // nested format is judged by its own text.
    const bool twelveHour = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || f.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
        || f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QChar last; // last date or time specifier letter, for the "m after h" rule
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = f.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            out.append(f.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The markers must be tried before the single letters and the slash; otherwise the "a"
        // would be copied and the "m" read as month or minutes.
        if (startsWithCi(f, i, "am/pm")) {
            const QString s = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            out.append(c.isUpper() ? s.toUpper() : s);
            i += 5;
            continue;
        }
        if (startsWithCi(f, i, "a/p")) {
            const QString s = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out.append(c.isUpper() ? s.toUpper() : s);
            i += 3;
            continue;
        }
        if (startsWithCi(f, i, "ampm")) {
            out.append(time.hour() < 12 ? fs.TimeAMString : fs.TimePMString);
            i += 4;
            continue;
        }
        if (c == QLatin1Char('/')) {
            out.append(fs.DateSeparator);
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out.append(fs.TimeSeparator);
            ++i;
            continue;
        }
        const int run = (lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y')
                            || lc == QLatin1Char('h') || lc == QLatin1Char('n')
                            || lc == QLatin1Char('s') || lc == QLatin1Char('z')
                            || lc == QLatin1Char('t') || lc == QLatin1Char('c'))
            ? countRun(f, i, lc)
            : 0;
        if (run == 0) {
            out.append(c);
            ++i;
            continue;
        }
        int used = run;
        switch (lc.unicode()) {
        case 'd':
            // Letters beyond the longest form stay for the next round of the loop. For the names,
            // Qt counts Monday as 1 to Sunday as 7, and % 7 turns Sunday into index 0, where the
            // tables start.
            used = run > 6 ? 6 : run;
            if (used == 1)
                appendPadded(out, date.day(), 1);
            else if (used == 2)
                appendPadded(out, date.day(), 2);
            else if (used == 3)
                out.append(fs.ShortDayNames[static_cast<size_t>(date.dayOfWeek() % 7)]);
            else if (used == 4)
                out.append(fs.LongDayNames[static_cast<size_t>(date.dayOfWeek() % 7)]);
            else if (used == 5)
                appendDateTime(out, fs.ShortDateFormat, date, time, fs, depth + 1);
            else
                appendDateTime(out, fs.LongDateFormat, date, time, fs, depth + 1);
            break;
        case 'm':
            used = run > 4 ? 4 : run;
            // Separators and literals leave last alone, so the mm in "hh:mm" means minutes; in
            // "hh:nn mm" the n has come between and it means the month.
            if (last == QLatin1Char('h') && used <= 2)
                appendPadded(out, time.minute(), used);
            else if (used == 1)
                appendPadded(out, date.month(), 1);
            else if (used == 2)
                appendPadded(out, date.month(), 2);
            else if (used == 3)
                out.append(fs.ShortMonthNames[static_cast<size_t>(date.month() - 1)]);
            else
                out.append(fs.LongMonthNames[static_cast<size_t>(date.month() - 1)]);
            break;
        case 'y':
            if (run <= 2)
                appendPadded(out, date.year() % 100, 2);
            else
                appendPadded(out, date.year(), 4);
            break;
        case 'h': {
            used = run > 2 ? 2 : run;
            int h = time.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            appendPadded(out, h, used);
            break;
        }
        case 'n':
            used = run > 2 ? 2 : run;
            appendPadded(out, time.minute(), used);
            break;
        case 's':
            used = run > 2 ? 2 : run;
            appendPadded(out, time.second(), used);
            break;
        case 'z':
            used = run >= 3 ? 3 : 1;
            appendPadded(out, time.msec(), used);
            break;
        case 't':
            used = run > 2 ? 2 : run;
            appendDateTime(out, used == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, date, time,
                fs, depth + 1);
            break;
        case 'c':
            used = 1;
            appendDateTime(out, fs.ShortDateFormat, date, time, fs, depth + 1);
            if (time.msecsSinceStartOfDay() != 0) {
                out.append(QLatin1Char(' '));
                appendDateTime(out, fs.LongTimeFormat, date, time, fs, depth + 1);
            }
            break;
        default:
            break;
        }
        // t and c stand for whole formats, so they leave the letter before them in force.
        if (lc != QLatin1Char('t') && lc != QLatin1Char('c'))
            last = lc;
        i += used;
    }
}

} // namespace

// The layout is fixed, with the day at 0, the month at 3 and the year at 6; neither
// ShortDateFormat nor DateSeparator is consulted.
bool ShortDateText(TDateTime value, char16_t (&out)[10])
{
    const QDate d = toQDate(value);
    if (!d.isValid())
        return false;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    writeDigits(out, day, 2);
    out[2] = u'/';
    writeDigits(out + 3, month, 2);
    out[5] = u'/';
    writeDigits(out + 6, year, 4);
    return true;
}

QString ShortDateText(TDateTime value)
{
    char16_t text[10];
    // The buffer has no terminating null, so the length is passed along.
    return ShortDateText(value, text) ? QString(reinterpret_cast<const QChar *>(text), 10) : QString();
}

QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &fs)
{
    const QDate date = toQDate(value);
    if (!date.isValid())
        return QString();
    const QTime time = toQTime(value);
    QString out;
    out.reserve(format.size() + 12);
    appendDateTime(out, format.isEmpty() ? QStringLiteral("c") : format, date, time, fs, 0);
    return out;
}

} // namespace ksb::rtl
