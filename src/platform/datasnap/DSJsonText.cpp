#include "DSJsonText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>

namespace ksb::datasnap::jsontext {

void appendString(QByteArray &out, QStringView s)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = s.toUtf8();
    out.append('"');
    const char *const begin = utf8.constData();
    const char *const end = begin + utf8.size();
    const char *run = begin; // start of the bytes that go out as they are
    for (const char *p = begin; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default: // the other control characters
            out.append("\\u00");
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    out.append(run, end - run);
    out.append('"');
}

QByteArray quoted(QStringView s)
{
    QByteArray out;
    appendString(out, s);
    return out;
}

void appendDouble(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out.append("null");
        return;
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, res.ptr - buf);
}

namespace {

// skipSpace for the scanners below, where a value mostly follows without any space.
inline void spaces(QByteArrayView t, qsizetype &i)
{
    while (i < t.size() && static_cast<unsigned char>(t[i]) <= ' '
           && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t'))
        ++i;
}

} // namespace

void skipSpace(QByteArrayView t, qsizetype &i)
{
    spaces(t, i);
}

namespace {

// True when one of the eight bytes in `w` is a quote, a backslash or a control character:
// the only bytes that end the plain run of a string.
inline bool hasStringStop(quint64 w)
{
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const quint64 quote = w ^ (ones * '"');
    const quint64 slash = w ^ (ones * '\\');
    const quint64 zeroQuote = (quote - ones) & ~quote;
    const quint64 zeroSlash = (slash - ones) & ~slash;
    const quint64 control = (w - ones * 0x20) & ~w;
    return ((zeroQuote | zeroSlash | control) & highs) != 0;
}

bool skipString(QByteArrayView t, qsizetype &i)
{
    ++i; // opening quote
    // Texts are passed sixteen bytes at a time where the processor can, else eight (and
    // near the end of the text); the bytes that need a look are then handled one by one.
    const char *data = t.data();
    while (i < t.size()) {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\'), lastControl = _mm_set1_epi8(0x1f);
        bool atStop = false;
        while (t.size() - i >= 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            // A byte is a control character when the unsigned minimum with 0x1f leaves it as it is.
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, slash)),
                                              _mm_cmpeq_epi8(_mm_min_epu8(b, lastControl), b));
            if (const int mask = _mm_movemask_epi8(stop)) {
                i += __builtin_ctz(static_cast<unsigned>(mask));
                atStop = true;
                break;
            }
            i += 16;
        }
        if (!atStop)
#endif
        while (t.size() - i >= 8) {
            quint64 w;
            std::memcpy(&w, data + i, 8);
            if (hasStringStop(w))
                break;
            i += 8;
        }
        if (i >= t.size())
            break;
        const char c = data[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c == '\\')
            ++i;
        else if (static_cast<unsigned char>(c) < 0x20)
            return false;
        ++i;
    }
    return false;
}

bool skipLiteral(QByteArrayView t, qsizetype &i, QByteArrayView word)
{
    if (t.sliced(i).startsWith(word)) {
        i += word.size();
        return true;
    }
    return false;
}

bool skipNumber(QByteArrayView t, qsizetype &i)
{
    const qsizetype start = i;
    if (i < t.size() && t[i] == '-')
        ++i;
    bool digits = false;
    while (i < t.size()) {
        const char c = t[i];
        if ((c >= '0' && c <= '9')) {
            digits = true;
            ++i;
        } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
            ++i;
        } else {
            break;
        }
    }
    return digits && i > start;
}

// A member name and its colon, with the white space after it.
bool skipKey(QByteArrayView t, qsizetype &i)
{
    if (i >= t.size() || t[i] != '"' || !skipString(t, i))
        return false;
    spaces(t, i);
    if (i >= t.size() || t[i] != ':')
        return false;
    ++i;
    spaces(t, i);
    return true;
}

// The brackets still open, innermost last: the usual shallow nesting needs no heap.
class Closers {
public:
    void push_back(char c)
    {
        if (m_count < kInline)
            m_inline[m_count] = c;
        else
            m_deeper.push_back(c);
        ++m_count;
    }
    void pop_back()
    {
        if (m_count > kInline)
            m_deeper.pop_back();
        --m_count;
    }
    char back() const { return m_count > kInline ? m_deeper.back() : m_inline[m_count - 1]; }
    bool empty() const { return m_count == 0; }

private:
    static constexpr std::size_t kInline = 32;
    char m_inline[kInline];
    std::vector<char> m_deeper;
    std::size_t m_count = 0;
};

} // namespace

bool skipValue(QByteArrayView t, qsizetype &i)
{
    // Iterative over nesting so that a hostile answer cannot exhaust the stack.
    Closers closers;
    spaces(t, i);
    for (;;) {
        if (i >= t.size())
            return false;
        const char c = t[i];
        bool scalarDone = false;
        if (c == '{' || c == '[') {
            closers.push_back(c == '{' ? '}' : ']');
            ++i;
            spaces(t, i);
            if (i < t.size() && t[i] == closers.back()) {
                ++i;
                closers.pop_back();
                scalarDone = true;
            } else if (closers.back() == '}') {
                if (!skipKey(t, i))
                    return false;
                continue;
            } else {
                continue;
            }
        } else if (c == '"') {
            if (!skipString(t, i))
                return false;
            scalarDone = true;
        } else if (c == 't') {
            if (!skipLiteral(t, i, "true"))
                return false;
            scalarDone = true;
        } else if (c == 'f') {
            if (!skipLiteral(t, i, "false"))
                return false;
            scalarDone = true;
        } else if (c == 'n') {
            if (!skipLiteral(t, i, "null"))
                return false;
            scalarDone = true;
        } else {
            if (!skipNumber(t, i))
                return false;
            scalarDone = true;
        }
        // After a complete value: close containers or move to the next element.
        while (scalarDone) {
            if (closers.empty())
                return true;
            spaces(t, i);
            if (i >= t.size())
                return false;
            if (t[i] == ',') {
                ++i;
                spaces(t, i);
                if (closers.back() == '}' && !skipKey(t, i))
                    return false;
                break;
            }
            if (t[i] == closers.back()) {
                ++i;
                closers.pop_back();
                continue;
            }
            return false;
        }
    }
}

namespace {

// Where skipContainer stands between two bytes.
struct ContainerState {
    std::vector<char> closers; // the brackets still open, innermost last
    bool inString = false;
    bool escaped = false; // the previous byte was a backslash inside a string
};

enum class Step { More, Closed, Broken };

Step containerByte(ContainerState &st, char c)
{
    if (st.inString) {
        if (st.escaped)
            st.escaped = false;
        else if (c == '\\')
            st.escaped = true;
        else if (c == '"')
            st.inString = false;
        return Step::More;
    }
    switch (c) {
    case '"': st.inString = true; return Step::More;
    case '{': st.closers.push_back('}'); return Step::More;
    case '[': st.closers.push_back(']'); return Step::More;
    case '}':
    case ']':
        if (st.closers.empty() || st.closers.back() != c)
            return Step::Broken;
        st.closers.pop_back();
        return st.closers.empty() ? Step::Closed : Step::More;
    case '\\': return Step::Broken; // a backslash outside a string
    default: return Step::More;
    }
}

#if defined(__SSE2__)
// One bit per byte of a 64-byte block: the bytes equal to c.
quint64 bytesEqual(const __m128i (&b)[4], char c)
{
    const __m128i m = _mm_set1_epi8(c);
    quint64 out = 0;
    for (int k = 0; k < 4; ++k)
        out |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(b[k], m)))) << (16 * k);
    return out;
}

// Bit k set when an odd number of bits up to and including k are set in x: with x the
// quotes of a block, the bytes from an opening quote up to its closing one.
quint64 prefixXor(quint64 x)
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// One bit per byte of a 64-byte block: the brackets. '[' and ']' differ from '{' and '}'
// only in the bit 0x20, so two comparisons find all four.
quint64 bracketBytes(const __m128i (&b)[4])
{
    const __m128i lower = _mm_set1_epi8(0x20), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    quint64 out = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i folded = _mm_or_si128(b[k], lower);
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(folded, open), _mm_cmpeq_epi8(folded, close));
        out |= quint64(quint32(_mm_movemask_epi8(hit))) << (16 * k);
    }
    return out;
}

// The bytes of a block that a backslash escapes, from the block's backslashes and
// whether the block's first byte is escaped by a backslash before it; `carry` then
// tells the same of the next block's first byte. A run of backslashes escapes every
// second byte after its start, so an odd run escapes the byte after it.
quint64 escapedBytes(quint64 backslashes, bool &carry)
{
    if (backslashes == 0 && !carry)
        return 0;
    const quint64 firstEscaped = carry ? 1 : 0;
    backslashes &= ~firstEscaped;
    const quint64 followsEscape = (backslashes << 1) | firstEscaped;
    constexpr quint64 evenBits = 0x5555555555555555ULL;
    const quint64 oddStarts = backslashes & ~evenBits & ~followsEscape;
    quint64 evenStarts;
    carry = __builtin_add_overflow(oddStarts, backslashes, &evenStarts);
    const quint64 invert = evenStarts << 1;
    return (evenBits ^ invert) & followsEscape;
}
#endif

} // namespace

bool skipContainer(QByteArrayView t, qsizetype &i)
{
    spaces(t, i);
    if (i >= t.size() || (t[i] != '{' && t[i] != '['))
        return false;
    const char *data = t.data();
    const qsizetype end = t.size();
    ContainerState st;
    qsizetype p = i;
    while (p < end) {
#if defined(__SSE2__)
        // A whole block of 64 bytes at once: its escapes tell which quotes count, its
        // quotes which bytes are inside strings, and only the brackets outside them are
        // looked at.
        if (end - p >= 64) {
            __m128i b[4];
            for (int k = 0; k < 4; ++k)
                b[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + p + 16 * k));
            const quint64 backslashes = bytesEqual(b, '\\');
            const quint64 escaped = escapedBytes(backslashes, st.escaped);
            quint64 inside = prefixXor(bytesEqual(b, '"') & ~escaped);
            if (st.inString)
                inside = ~inside;
            if (backslashes & ~inside)
                return false; // a backslash outside a string
            quint64 brackets = bracketBytes(b) & ~inside;
            const bool escapedAfter = st.escaped;
            st.inString = false; // the brackets left are all outside strings
            st.escaped = false;
            while (brackets != 0) {
                const int at = __builtin_ctzll(brackets);
                brackets &= brackets - 1;
                const Step step = containerByte(st, data[p + at]);
                if (step == Step::Broken)
                    return false;
                if (step == Step::Closed) {
                    i = p + at + 1;
                    return true;
                }
            }
            st.inString = (inside >> 63) != 0;
            st.escaped = escapedAfter;
            p += 64;
            continue;
        }
#endif
        const qsizetype blockEnd = std::min(end, p + 64);
        for (; p < blockEnd; ++p) {
            const Step step = containerByte(st, data[p]);
            if (step == Step::Broken)
                return false;
            if (step == Step::Closed) {
                i = p + 1;
                return true;
            }
        }
    }
    return false;
}

std::optional<std::vector<QByteArrayView>> memberArrayElements(QByteArrayView t, QByteArrayView name,
                                                               const std::vector<bool> &checkedByReader,
                                                               const InPlaceReader &readInPlace)
{
    qsizetype i = 0;
    spaces(t, i);
    if (i >= t.size() || t[i] != '{')
        return std::nullopt;
    ++i;
    spaces(t, i);
    while (i < t.size() && t[i] != '}') {
        if (t[i] != '"')
            return std::nullopt;
        const qsizetype keyStart = i;
        if (!skipString(t, i))
            return std::nullopt;
        const QByteArrayView key = t.sliced(keyStart + 1, i - keyStart - 2);
        spaces(t, i);
        if (i >= t.size() || t[i] != ':')
            return std::nullopt;
        ++i;
        spaces(t, i);
        if (key == name) {
            if (i >= t.size() || t[i] != '[')
                return std::nullopt;
            ++i;
            std::vector<QByteArrayView> out;
            spaces(t, i);
            if (i < t.size() && t[i] == ']')
                return out;
            for (;;) {
                spaces(t, i);
                const qsizetype start = i;
                const bool byBrackets = out.size() < checkedByReader.size() && checkedByReader[out.size()]
                                        && i < t.size() && (t[i] == '{' || t[i] == '[');
                qsizetype length = 0;
                if (byBrackets && readInPlace && readInPlace(out.size(), t.sliced(i), length) && length > 0
                    && length <= t.size() - i)
                    i += length;
                else if (!(byBrackets ? skipContainer(t, i) : skipValue(t, i)))
                    return std::nullopt;
                out.push_back(t.sliced(start, i - start));
                spaces(t, i);
                if (i < t.size() && t[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < t.size() && t[i] == ']')
                    return out;
                return std::nullopt;
            }
        }
        if (!skipValue(t, i))
            return std::nullopt;
        spaces(t, i);
        if (i < t.size() && t[i] == ',') {
            ++i;
            spaces(t, i);
        }
    }
    return std::nullopt;
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> readString(QByteArrayView raw)
{
    raw = raw.trimmed();
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
        return std::nullopt;
    const QByteArrayView body = raw.sliced(1, raw.size() - 2);
    if (body.isEmpty())
        return QStringLiteral(""); // an empty text, not a null one
    if (!body.contains('\\'))
        return QString::fromUtf8(body);
    QByteArray utf8;
    utf8.reserve(body.size());
    QString out;
    auto flush = [&] {
        out += QString::fromUtf8(utf8);
        utf8.clear();
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c != '\\') {
            utf8.append(c);
            continue;
        }
        if (++i >= body.size())
            return std::nullopt;
        switch (body[i]) {
        case '"': utf8.append('"'); break;
        case '\\': utf8.append('\\'); break;
        case '/': utf8.append('/'); break;
        case 'b': utf8.append('\b'); break;
        case 'f': utf8.append('\f'); break;
        case 'n': utf8.append('\n'); break;
        case 'r': utf8.append('\r'); break;
        case 't': utf8.append('\t'); break;
        case 'u': {
            if (i + 4 >= body.size())
                return std::nullopt;
            int code = 0;
            for (int k = 1; k <= 4; ++k) {
                const int h = hexValue(body[i + k]);
                if (h < 0)
                    return std::nullopt;
                code = code * 16 + h;
            }
            i += 4;
            flush();
            out += QChar(static_cast<char16_t>(code));
            break;
        }
        default:
            return std::nullopt;
        }
    }
    flush();
    return out;
}

std::optional<double> readNumber(QByteArrayView raw)
{
    raw = raw.trimmed();
    if (raw.isEmpty())
        return std::nullopt;
    double d = 0;
    const auto res = std::from_chars(raw.data(), raw.data() + raw.size(), d);
    if (res.ec != std::errc() || res.ptr != raw.data() + raw.size())
        return std::nullopt;
    return d;
}

std::optional<qint64> readInteger(QByteArrayView raw)
{
    raw = raw.trimmed();
    qint64 v = 0;
    const auto res = std::from_chars(raw.data(), raw.data() + raw.size(), v);
    if (res.ec == std::errc() && res.ptr == raw.data() + raw.size())
        return v;
    // A whole number written with a fraction or exponent ("3.0", "1e3").
    const auto d = readNumber(raw);
    if (d && std::trunc(*d) == *d && std::abs(*d) < 9.2e18)
        return static_cast<qint64>(*d);
    return std::nullopt;
}

std::optional<bool> readBool(QByteArrayView raw)
{
    raw = raw.trimmed();
    if (raw == "true")
        return true;
    if (raw == "false")
        return false;
    return std::nullopt;
}

bool isNull(QByteArrayView raw)
{
    return raw.trimmed() == "null";
}

} // namespace ksb::datasnap::jsontext
