#include "MiscFunctions.h"

#include "Convert.h"
#include "Strings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#endif

#include <QHash>
#include <QRegularExpression>

using namespace ksb::rtl;

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Characters at the 1-based positions [from, to] are all digits (the text is long enough).
bool digitsAt(const QString &s, int from, int to)
{
    for (int i = from; i <= to; ++i)
        if (i > s.size() || !isDigit(s.at(i - 1)))
            return false;
    return true;
}

// base + check divisible by 97, the parts read as whole numbers.
bool belgianCheckHolds(const QString &base, const QString &check)
{
    int b = 0;
    int c = 0;
    if (!TryStrToInt(base, b) || !TryStrToInt(check, c))
        return false;
    return (static_cast<qint64>(b) + c) % 97 == 0;
}

bool firstIsZeroOrOne(const QString &s, int pos)
{
    return pos <= s.size() && (s.at(pos - 1) == QLatin1Char('0') || s.at(pos - 1) == QLatin1Char('1'));
}

} // namespace

bool CheckBEVatNumber(const QString &number, int format)
{
    const QString &s = number;
    switch (format) {
    case 0:
        if (Copy(s, 1, 2) != QLatin1String("BE") || Trim(s).isEmpty() || s.size() != 14)
            return false;
        if (!firstIsZeroOrOne(s, 3) || !digitsAt(s, 3, 6) || !digitsAt(s, 8, 10) || !digitsAt(s, 12, 14))
            return false;
        return belgianCheckHolds(Copy(s, 3, 4) + Copy(s, 8, 3) + Copy(s, 12, 1), Copy(s, 13, 2));
    case 1:
        if (s.size() != 12 || !firstIsZeroOrOne(s, 1) || !digitsAt(s, 1, 4) || !digitsAt(s, 6, 8)
            || !digitsAt(s, 10, 12))
            return false;
        return belgianCheckHolds(Copy(s, 1, 4) + Copy(s, 6, 3) + Copy(s, 10, 1), Copy(s, 11, 2));
    case 2:
        if (s.size() != 10 || !firstIsZeroOrOne(s, 1) || !digitsAt(s, 1, 10))
            return false;
        return belgianCheckHolds(Copy(s, 1, 8), Copy(s, 9, 2));
    default:
        return false;
    }
}

namespace {

const QHash<QString, QStringList> &vatMasks()
{
    static const QHash<QString, QStringList> masks {
        { "AT", { "ATU99999999" } },
        { "BG", { "BG999999999", "BG9999999999" } },
        { "CY", { "CY99999999L" } },
        { "CZ", { "CZ99999999", "CZ999999999", "CZ9999999999" } },
        { "DE", { "DE999999999" } },
        { "DK", { "DK99999999" } },
        { "EE", { "EE999999999" } },
        { "EL", { "EL999999999" } },
        { "ES", { "ESX9999999X" } },
        { "FI", { "FI99999999" } },
        { "FR", { "FRXX999999999" } },
        { "GB", { "GB999999999", "GB999999999999", "GBXX999" } },
        { "HR", { "HR99999999999" } },
        { "HU", { "HU99999999" } },
        { "IE", { "IE9S99999L", "IE9S99999LL" } },
        { "IT", { "IT99999999999" } },
        { "LT", { "LT999999999", "LT999999999999" } },
        { "LU", { "LU99999999" } },
        { "LV", { "LV99999999999" } },
        { "MT", { "MT99999999" } },
        { "NL", { "NL999999999B99" } },
        { "PL", { "PL9999999999" } },
        { "PT", { "PT999999999" } },
        { "SE", { "SE999999999999" } },
        { "SI", { "SI99999999" } },
        { "SK", { "SK9999999999" } },
    };
    return masks;
}

bool fitsMask(const QString &number, const QString &mask)
{
    if (number.size() != mask.size())
        return false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar m = mask.at(i);
        const QChar c = number.at(i);
        bool ok;
        if (m == QLatin1Char('9'))
            ok = isDigit(c);
        else if (m == QLatin1Char('X'))
            ok = isAsciiLetter(c) || isDigit(c);
        else if (m == QLatin1Char('S'))
            ok = isAsciiLetter(c) || isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('*');
        else if (m == QLatin1Char('L'))
            ok = isAsciiLetter(c);
        else
            ok = c == m;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool CheckVatNumberFormat(const QString &belgian, const QString &number, bool strict)
{
    if (Trim(number).isEmpty())
        return false;
    const QString &s = number;
    if (belgian == QLatin1String("J") || s.startsWith(QLatin1String("BE"))) {
        switch (s.size()) {
        case 10:
            return belgianCheckHolds(Copy(s, 1, 8), Copy(s, 9, 2));
        case 13:
            return belgianCheckHolds(Copy(s, 3, 3) + Copy(s, 7, 3) + Copy(s, 11, 1), Copy(s, 12, 2));
        case 14:
            return belgianCheckHolds(Copy(s, 3, 4) + Copy(s, 8, 3) + Copy(s, 12, 1), Copy(s, 13, 2))
                && firstIsZeroOrOne(s, 3);
        default:
            return false;
        }
    }
    const QString country = Copy(s, 1, 2);
    if (country == QLatin1String("RO"))
        return s.size() >= 4 && s.size() <= 11;
    const auto it = vatMasks().constFind(country);
    if (it == vatMasks().constEnd())
        return false;
    if (strict && country == QLatin1String("ES") && fitsMask(s, QStringLiteral("ES999999999")))
        return false;
    for (const QString &mask : it.value()) {
        if (strict ? fitsMask(s, mask) : s.size() == mask.size())
            return true;
    }
    return false;
}

namespace {

const QHash<QString, int> &ibanLengths()
{
    static const QHash<QString, int> lengths {
        { "AD", 24 }, { "AL", 28 }, { "AT", 20 }, { "BA", 20 }, { "BE", 16 }, { "BG", 22 },
        { "CH", 21 }, { "CY", 28 }, { "CZ", 24 }, { "DE", 22 }, { "DK", 18 }, { "EE", 20 },
        { "ES", 24 }, { "FI", 18 }, { "FO", 18 }, { "FR", 27 }, { "GB", 22 }, { "GI", 23 },
        { "GL", 18 }, { "GR", 27 }, { "HR", 21 }, { "HU", 28 }, { "IE", 22 }, { "IL", 23 },
        { "IS", 26 }, { "IT", 27 }, { "LB", 28 }, { "LI", 21 }, { "LT", 20 }, { "LU", 20 },
        { "LV", 21 }, { "MC", 27 }, { "ME", 22 }, { "MK", 19 }, { "MT", 31 }, { "MU", 30 },
        { "NL", 18 }, { "NO", 15 }, { "PL", 28 }, { "PT", 25 }, { "RO", 24 }, { "RS", 22 },
        { "SA", 24 }, { "SE", 24 }, { "SI", 19 }, { "SK", 24 }, { "SM", 27 }, { "TN", 24 },
        { "TR", 26 },
    };
    return lengths;
}

// Code minus 55 with at least two digits ("A" -> 10, "1" -> -06).
QString letterNumber(QChar c)
{
    const int v = static_cast<int>(c.unicode()) - 55;
    return v < 0 ? QStringLiteral("-%1").arg(-v, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

bool CheckIBAN(const QString &iban)
{
    const QString &s = iban;
    const auto len = ibanLengths().constFind(Copy(s, 1, 2));
    if (len != ibanLengths().constEnd() && Trim(s).size() != len.value())
        return false;
    if (s.size() < 2)
        return false;
    const QString rearranged = Copy(s, 5) + letterNumber(s.at(0)) + letterNumber(s.at(1)) + Copy(s, 3, 2);
    QString digits;
    for (const QChar c : rearranged)
        digits += c.unicode() < 'A' ? QString(c) : letterNumber(c);
    // The text is read as an exact decimal number of any length: remainder digit by digit.
    if (digits.isEmpty())
        return false;
    int remainder = 0;
    for (const QChar c : digits) {
        if (!isDigit(c))
            return false;
        remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
    }
    return remainder == 1;
}

bool CheckBIC(const QString &bic)
{
    const qsizetype n = Trim(bic).size();
    return n == 8 || n == 11;
}

bool CheckStructuredMessage(const QString &text)
{
    if (Trim(text).size() != 20)
        return false;
    int p = 0;
    int q = 0;
    int r = 0;
    int c = 0;
    if (!TryStrToInt(Copy(text, 4, 3), p) || !TryStrToInt(Copy(text, 8, 4), q)
        || !TryStrToInt(Copy(text, 13, 3), r) || !TryStrToInt(Copy(text, 16, 2), c))
        return false;
    // The check digits are the base modulo 97, with 97 where that is 0: they never read 00.
    if (c < 1)
        return false;
    const qint64 base = static_cast<qint64>(p) * 10000000 + static_cast<qint64>(q) * 1000 + r;
    return (base - c) % 97 == 0;
}

QString FormatStructuredMessage(const QString &text, int mode)
{
    if (text.isEmpty())
        return QString();
    if (mode == 0)
        return QStringLiteral("+++") + Copy(text, 1, 3) + QLatin1Char('/') + Copy(text, 4, 4)
            + QLatin1Char('/') + Copy(text, 8, 5) + QStringLiteral("+++");
    if (mode == 1)
        return Copy(text, 4, 3) + Copy(text, 8, 4) + Copy(text, 13, 5);
    return QString();
}

bool CheckPhoneNumber(const QString &phone)
{
    QString s = phone;
    s.remove(QLatin1Char(' ')).remove(QLatin1Char('/')).remove(QLatin1Char('.'));
    s = Trim(s);
    static const QRegularExpression pattern(QStringLiteral("^\\+[1-9][0-9]{1,14}$"));
    return pattern.match(s).hasMatch();
}

namespace {

// What each ASCII character is to an address, as a table: looked up for every character
// of every address of a large selection. Characters outside the table are refused.
enum AddressChar : unsigned char { Refused, Plain, At, Dot, Separator };

constexpr auto kAddressChars = [] {
    std::array<AddressChar, 128> t{};
    for (char c = '0'; c <= '9'; ++c)
        t[size_t(c)] = Plain;
    for (char c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = t[size_t(c - 'a' + 'A')] = Plain;
    // The other characters mail servers take unquoted.
    for (const char c : std::string_view("!#$&'*+-?_{}"))
        t[size_t(c)] = Plain;
    t[size_t('@')] = At;
    t[size_t('.')] = Dot;
    t[size_t(';')] = Separator;
    return t;
}();

// The address that starts at `from` and ends at the next ';' or the end of the text: a
// single '@', a dot somewhere after it, not ending in a dot, not quoted, and only the
// characters mail servers take unquoted. Gives where it ends, or -1 when it is not valid.
// One pass over the text.
qsizetype validAddressEnd(QStringView t, qsizetype from)
{
    const char16_t *p = t.utf16();
    const qsizetype n = t.size();
    qsizetype at = -1;
    qsizetype lastDot = -1;
    qsizetype i = from;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        const AddressChar k = c < kAddressChars.size() ? kAddressChars[c] : Refused;
        if (k == Plain)
            continue;
        if (k == Dot) {
            lastDot = i;
        } else if (k == At) {
            if (at >= 0)
                return -1;
            at = i;
        } else if (k == Separator) {
            break;
        } else {
            return -1;
        }
    }
    if (at < 0 || lastDot < at || p[i - 1] == u'.' || p[from] == u'\'' || p[i - 1] == u'\'')
        return -1;
    return i;
}

#if defined(__SSE2__)
// What one step of the check below makes of sixteen units packed to bytes: a bit per unit
// that is a letter, digit, '@', '.', '-' or '_', and the bits of the '@'s and dots.
struct UnitMasks {
    unsigned good, at, dot;
};

UnitMasks classifyUnits(__m128i v)
{
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isAt = _mm_cmpeq_epi8(v, _mm_set1_epi8('@'));
    const __m128i isDot = _mm_cmpeq_epi8(v, _mm_set1_epi8('.'));
    const __m128i good = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter),
                     _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit)),
        _mm_or_si128(_mm_or_si128(isAt, isDot),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')))));
    return {unsigned(_mm_movemask_epi8(good)), unsigned(_mm_movemask_epi8(isAt)), unsigned(_mm_movemask_epi8(isDot))};
}

// The rules on the '@'s and dots of an address of n units, given a bit per unit at its
// position: one '@', a dot after it, no dot at the end.
int verdictOfMarks(std::uint64_t ats, std::uint64_t dots, qsizetype n)
{
    const std::uint64_t upToAt = (ats << 1) - 1; // the '@' and every unit before it
    return ats != 0 && (ats & (ats - 1)) == 0 && (dots & ~upToAt) != 0 && ((dots >> (n - 1)) & 1) == 0;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Addresses of 17 to 32 units in one step of 32 where the processor has the instructions:
// two loads of sixteen units cover the text, the second ending on its last unit.
__attribute__((target("avx2"))) int wideAddressVerdict(const char16_t *p, qsizetype n)
{
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + n - 16));
    // Packing works per half, so the quarters are put back in text order after it.
    const __m256i v = _mm256_permute4x64_epi64(_mm256_packus_epi16(head, tail), 0xD8);
    const __m256i letter = _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
    const __m256i digit = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
    const __m256i isAt = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('@'));
    const __m256i isDot = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('.'));
    const __m256i good = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(25)), letter),
                        _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit)),
        _mm256_or_si256(_mm256_or_si256(isAt, isDot), _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('-')),
                                                                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('_')))));
    if (unsigned(_mm256_movemask_epi8(good)) != 0xFFFFFFFFu)
        return -1;
    // One bit per unit of the text, at its position.
    const unsigned ats = unsigned(_mm256_movemask_epi8(isAt));
    const unsigned dots = unsigned(_mm256_movemask_epi8(isDot));
    return verdictOfMarks(std::uint64_t(ats & 0xFFFF) | std::uint64_t(ats >> 16) << (n - 16),
                          std::uint64_t(dots & 0xFFFF) | std::uint64_t(dots >> 16) << (n - 16), n);
}

const bool kWideSteps = [] {
    __builtin_cpu_init(); // this runs before the program's own start
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The verdict on a single address of 8 to 32 units made of letters, digits, '@', '.', '-'
// and '_' only (nearly every address a selection holds), sixteen units a step: 1 valid,
// 0 not valid, -1 for any other text, which the table check decides. The same rules as
// validAddressEnd: one '@', a dot after it, no dot at the end (none of these characters
// is a blank, a quote or a ';'). A text of other characters costs the check only a few
// instructions more.
int commonAddressVerdict(QStringView s)
{
    const qsizetype n = s.size();
    if (n < 8 || n > 32)
        return -1;
    const char16_t *p = s.utf16();
    const auto load = [p](qsizetype at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at)); };
    // Loads of eight units cover the text; the later ones overlap when it is shorter than
    // a whole number of them, so no unit past its end is read. Units above 255 (and below
    // 0 as signed) saturate to 255 and 0: in no class.
    const qsizetype last = n - 8;
    if (n <= 16) {
        const UnitMasks a = classifyUnits(_mm_packus_epi16(load(0), load(last)));
        if (a.good != 0xFFFF)
            return -1;
        const auto positions = [last](unsigned x) { return std::uint64_t(x & 0xFF) | std::uint64_t(x >> 8) << last; };
        return verdictOfMarks(positions(a.at), positions(a.dot), n);
    }
#if defined(__x86_64__) && defined(__GNUC__)
    if (kWideSteps)
        return wideAddressVerdict(p, n);
#endif
    const qsizetype o2 = std::min<qsizetype>(16, last);
    const UnitMasks a = classifyUnits(_mm_packus_epi16(load(0), load(8)));
    const UnitMasks b = classifyUnits(_mm_packus_epi16(load(o2), load(last)));
    if ((a.good & b.good) != 0xFFFF)
        return -1;
    // One bit per unit of the text, at its position.
    const auto positions = [o2, last](unsigned x, unsigned y) {
        return std::uint64_t(x & 0xFF) | std::uint64_t(x >> 8) << 8 | std::uint64_t(y & 0xFF) << o2
            | std::uint64_t(y >> 8) << last;
    };
    return verdictOfMarks(positions(a.at, b.at), positions(a.dot, b.dot), n);
}
#endif

QStringView trimmedView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlankChar(s[b]))
        ++b;
    while (e > b && isBlankChar(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

} // namespace

bool CheckEmailAddresses(const QString &addresses, bool emptyAllowed)
{
    return CheckEmailAddresses(QStringView(addresses), emptyAllowed);
}

bool CheckEmailAddresses(QStringView addresses, bool emptyAllowed)
{
#if defined(__SSE2__)
    if (const int verdict = commonAddressVerdict(addresses); verdict >= 0)
        return verdict == 1;
#endif
    const QStringView t = trimmedView(addresses);
    if (t.isEmpty())
        return emptyAllowed;
    // Several addresses separated by ';'. The text ends on no blank, so the only piece
    // after the last ';' that holds no address is an empty one, which is allowed.
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = validAddressEnd(t, from);
        if (end < 0)
            return false;
        if (end == t.size() || end + 1 == t.size())
            return true;
        from = end + 1;
    }
}

QString StripVatPrefix(const QString &number)
{
    QString s = Trim(number);
    s.remove(QLatin1Char(' '));
    if (s.startsWith(QLatin1String("BE"))) {
        s = s.mid(2);
        s.remove(QLatin1Char('.'));
    } else {
        int v = 0;
        if (!TryStrToInt(Copy(s, 1, 2), v))
            s = Copy(s, 3);
    }
    return Trim(s);
}

QString FormatBEVatNumber(const QString &number, bool allowNineDigits)
{
    int v = 0;
    if (!number.startsWith(QLatin1String("BE")) || !TryStrToInt(Copy(number, 3), v))
        return number;
    if (number.size() == 12)
        return Copy(number, 1, 6) + QLatin1Char('.') + Copy(number, 7, 3) + QLatin1Char('.')
            + Copy(number, 10, 3);
    if (number.size() == 11 && allowNineDigits)
        return QStringLiteral("BE0") + Copy(number, 3, 3) + QLatin1Char('.') + Copy(number, 6, 3)
            + QLatin1Char('.') + Copy(number, 9, 3);
    return number;
}
