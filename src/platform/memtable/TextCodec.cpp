/*
 * Converts text between the wire forms and the in-memory ones: UTF-8 into UTF-16 units, date-time
 * text into a day number and back, and UTF-16 text into JSON string literals. Dates pass through
 * two inverse calendar helpers that count days from 1970-01-01; parsing and formatting shift that
 * count to the 1899-12-30 base with one shared constant. Date text that does not parse gives false
 * and leaves the result untouched, while a stray or cut-off UTF-8 sequence gives a replacement
 * character. The functions keep no state between calls.
 */
#include "TextCodec.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ksb::memtable {

// No sequence yields more units than it has bytes (four bytes give at most two units), so o never
// passes i and s.size() units of room are enough, also for the block stores below.
size_t utf8ToUtf16(std::string_view s, char16_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const size_t n = s.size();
    size_t i = 0, o = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time: widen by interleaving with zeros.
        if (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            // A zero mask means no byte has its top bit set. One non-ASCII byte sends the block to
            // the narrower paths, and the wide test is tried again after each step.
            if (_mm_movemask_epi8(v) == 0) {
                const __m128i z = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + o), _mm_unpacklo_epi8(v, z));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + o + 8), _mm_unpackhi_epi8(v, z));
                i += 16;
                o += 16;
                continue;
            }
        }
#endif
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                for (int k = 0; k < 8; ++k)
                    out[o + size_t(k)] = char16_t(p[i + size_t(k)]);
                i += 8;
                o += 8;
                continue;
            }
        }
        const unsigned c = p[i];
        if (c < 0x80) {
            out[o++] = char16_t(c);
            i += 1;
        } else if (c >= 0xC0 && c < 0xE0 && i + 1 < n) {
            out[o++] = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < n) {
            out[o++] = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c < 0xF8 && i + 3 < n) {
            quint32 cp = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6)
                | (p[i + 3] & 0x3F);
            // Only code points above U+FFFF take a surrogate pair. U+1F600 becomes 0xF600 after
            // the subtraction, which gives the pair 0xD83D, 0xDE00.
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                cp -= 0x10000;
                out[o++] = char16_t(0xD800 + (cp >> 10));
                out[o++] = char16_t(0xDC00 + (cp & 0x3FF));
            } else {
                out[o++] = u'\uFFFD';
            }
            i += 4;
        } else {
            // Consuming a single byte keeps the loop moving; the bytes after it are looked at
            // again as possible starts.
            out[o++] = u'\uFFFD';
            i += 1;
        }
    }
    return o;
}

namespace {

bool digitsAt(std::string_view s, size_t at, size_t count, int &v)
{
    if (at + count > s.size())
        return false;
    v = 0;
    for (size_t k = 0; k < count; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

// Days from 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(int y, int m, int d)
{
    // January and February count as months 10 and 11 of the year before, so a leap day falls at
    // the end of the year. For 1970-01-01 this gives era 4, yoe 369, doy 306 and doe 135080, and
    // the result is 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, int &y, int &m, int &d)
{
    z += 719468;
    // Integer division rounds towards zero, so a negative count is shifted first to land in the
    // earlier 400-year era.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

constexpr qint64 kUnixToDayZero = 25569; // 1970-01-01 as a day count from 1899-12-30

int daysInMonth(int y, int m)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

} // namespace

bool parseWireDateTime(std::string_view s, TDateTime &out)
{
    int y, mo, d;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !digitsAt(s, 0, 4, y)
        || !digitsAt(s, 5, 2, mo) || !digitsAt(s, 8, 2, d))
        return false;
    // The month is checked before daysInMonth uses it as an array index.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo))
        return false;
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (s.size() > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':'
            || !digitsAt(s, 11, 2, h) || !digitsAt(s, 14, 2, mi))
            return false;
        size_t p = 16;
        if (p < s.size()) {
            if (s[p] != ':' || !digitsAt(s, p + 1, 2, sec))
                return false;
            p += 3;
            if (p < s.size()) {
                const size_t nd = s.size() - p - 1;
                if (s[p] != '.' || nd < 1 || nd > 3 || !digitsAt(s, p + 1, nd, ms))
                    return false;
                // The digits are a decimal fraction, not a count of milliseconds: .5 becomes 500
                // and .25 becomes 250.
                for (size_t k = nd; k < 3; ++k)
                    ms *= 10;
            }
        }
        if (h > 23 || mi > 59 || sec > 59)
            return false;
    }
    const double day = double(daysFromCivil(y, mo, d) + kUnixToDayZero);
    const double frac = (((h * 60.0 + mi) * 60.0 + sec) * 1000.0 + ms) / 86400000.0;
    // Before 1899-12-30 the time counts away from zero, as the day count does.
    out = day < 0 ? day - frac : day + frac;
    return true;
}

QByteArray formatWireDateTime(TDateTime v, bool dateOnly)
{
    if (!std::isfinite(v) || std::fabs(v) > 2958465.0) // beyond 9999-12-31
        v = 0;
    const double dayPart = std::trunc(v);
    qint64 ms = std::llround(std::fabs(v - dayPart) * 86400000.0);
    // A time within half a millisecond of midnight rounds up to a full day and would print as
    // 24:00:00.000, so it stops at 23:59:59.999.
    if (ms >= 86400000)
        ms = 86399999;
    int y, m, d;
    civilFromDays(qint64(dayPart) - kUnixToDayZero, y, m, d);
    char buf[32];
    int len;
    if (dateOnly)
        len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    else
        len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d,
            int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000));
    return QByteArray(buf, len);
}

void appendJsonString(QByteArray &out, QStringView v)
{
    const QByteArray u = v.toUtf8();
    out.reserve(out.size() + u.size() + 2);
    out += '"';
    for (char ch : u) {
        // As a signed char, a UTF-8 byte above 0x7F would be negative and pass the c < 0x20 test;
        // as unsigned it is copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace ksb::memtable
