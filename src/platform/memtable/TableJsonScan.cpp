// One-pass reader of the "table" form.
//
// simdjson's first stage finds where every structural character, string and scalar of the
// text starts (with the fastest kernel of the running CPU; it also checks the UTF-8 and
// that strings hold no raw control characters). This reader then walks those positions
// once, checks the JSON grammar and writes every value straight into its typed column:
// no document tree, no intermediate text per cell.
//
// It reads the plain form writers produce: "table" first, then one member per column in
// the order of the descriptions, every value a scalar. Anything else (another member
// order, an escape it leaves to the full parser, a value its column refuses, text that is
// not JSON) makes it give up without a trace. The caller then decodes the text with the
// reader over the parsed document, which gives the same tables or the error text, so
// every refusal and its wording stays with that one reader.

#include "MemTableImpl.h"
#include "TableJson.h"
#include "TableJsonImpl.h"
#include "TextCodec.h"

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ksb::memtable {

namespace {

// Thrown inside this reader only: the text is left to the DOM reader.
struct GiveUp { };

// Texts up to this size keep their buffers on the thread for the next answer.
constexpr size_t kKeptSize = size_t(64) << 20;

struct Stage1Buffers {
    std::unique_ptr<simdjson::internal::dom_parser_implementation> structure;
    size_t capacity = 0;
    std::unique_ptr<char[]> padded; // a copy of a text that ends too close to a page end
    size_t paddedCapacity = 0;
};

// Finds the structure of the text and returns the bytes it was found in (those of the
// text, or a copy), or nullptr when simdjson refuses the text (the DOM reader then
// names the fault). simdjson asks for SIMDJSON_PADDING readable bytes after the text.
// Where those lie in the same memory page as its last byte, reading them cannot fault,
// so the text is used where it is (simdjson's own advice); only a text that ends near
// a page end is copied. This reader itself never reads past the text.
const char *findStructure(QByteArrayView json, Stage1Buffers &b)
{
    const size_t len = size_t(json.size());
    if (len == 0 || len >= simdjson::SIMDJSON_MAXSIZE_BYTES - simdjson::SIMDJSON_PADDING)
        return nullptr;
    if (!b.structure || b.capacity <= len) {
        const size_t cap = (len | 0xFFFF) + 1;
        b.structure.reset();
        b.capacity = 0;
        if (simdjson::get_active_implementation()->create_dom_parser_implementation(
                cap, simdjson::DEFAULT_MAX_DEPTH, b.structure))
            return nullptr;
        b.capacity = cap;
    }
    constexpr uintptr_t kSmallestPage = 4096;
    const char *text = json.data();
    const uintptr_t last = reinterpret_cast<uintptr_t>(text) + len - 1;
    if (last % kSmallestPage + simdjson::SIMDJSON_PADDING >= kSmallestPage) {
        if (b.paddedCapacity < len) {
            b.padded.reset();
            b.paddedCapacity = 0;
            b.padded.reset(new char[len + simdjson::SIMDJSON_PADDING]);
            b.paddedCapacity = len;
        }
        std::memcpy(b.padded.get(), text, len);
        std::memset(b.padded.get() + len, 0, simdjson::SIMDJSON_PADDING);
        text = b.padded.get();
    }
    if (b.structure->stage1(
            reinterpret_cast<const uint8_t *>(text), len, simdjson::stage1_mode::regular))
        return nullptr;
    return text;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A JSON number on [p, e): false when it breaks the grammar.
struct Number {
    bool negative = false;
    bool integer = true; // neither fraction nor exponent
    const char *intBegin = nullptr, *intEnd = nullptr;
    const char *fracBegin = nullptr, *fracEnd = nullptr;
    long exponent = 0;
};

bool scanNumber(const char *p, const char *e, Number &n)
{
    n.negative = p < e && *p == '-';
    if (n.negative)
        ++p;
    if (p == e)
        return false;
    n.intBegin = p;
    if (*p == '0')
        ++p;
    else if (*p >= '1' && *p <= '9')
        while (p < e && isDigit(*p))
            ++p;
    else
        return false;
    n.intEnd = p;
    n.fracBegin = n.fracEnd = p;
    if (p < e && *p == '.') {
        n.integer = false;
        n.fracBegin = ++p;
        while (p < e && isDigit(*p))
            ++p;
        if (p == n.fracBegin)
            return false;
        n.fracEnd = p;
    }
    if (p < e && (*p == 'e' || *p == 'E')) {
        n.integer = false;
        ++p;
        bool negExp = false;
        if (p < e && (*p == '+' || *p == '-'))
            negExp = *p++ == '-';
        const char *digits = p;
        while (p < e && isDigit(*p)) {
            if (n.exponent < 100000)
                n.exponent = n.exponent * 10 + (*p - '0');
            ++p;
        }
        if (p == digits)
            return false;
        if (negExp)
            n.exponent = -n.exponent;
    }
    return p == e;
}

// A plain integer literal within 64 bits; false for anything else.
bool scanInteger(const char *p, const char *e, qint64 &out)
{
    // Up to 18 digits without a leading zero: no overflow, no grammar beyond digits.
    {
        const bool negative = *p == '-';
        const char *d = p + negative;
        const std::ptrdiff_t digits = e - d;
        if (digits > 0 && digits <= 18 && (*d != '0' || digits == 1)) {
            qint64 v = 0;
            for (; d < e; ++d) {
                const unsigned digit = unsigned(*d) - '0';
                if (digit > 9)
                    break;
                v = v * 10 + qint64(digit);
            }
            if (d == e) {
                out = negative ? -v : v;
                return true;
            }
        }
    }
    Number n;
    if (!scanNumber(p, e, n) || !n.integer || n.intEnd - n.intBegin > 19)
        return false;
    quint64 v = 0;
    for (const char *d = n.intBegin; d < n.intEnd; ++d)
        v = v * 10 + quint64(*d - '0');
    if (n.negative) {
        if (v > quint64(1) << 63)
            return false;
        out = qint64(0 - v);
    } else {
        if (v > quint64(INT64_MAX))
            return false;
        out = qint64(v);
    }
    return true;
}

// The double nearest to a JSON number, as simdjson computes it; false for values this
// reader leaves to the DOM reader (out of range, integers beyond 64 bits, minus zero).
bool doubleOf(const char *p, const char *e, double &out)
{
    static constexpr double kPow10[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    // The common form, digits with an optional fraction and at most 15 digits in all,
    // read in one go; anything else takes the full grammar below.
    {
        const bool negative = *p == '-';
        const char *d = p + negative;
        if (e - d <= 15 && d < e && (*d != '0' || e - d == 1 || d[1] == '.')) {
            quint64 m = 0;
            const char *point = nullptr;
            for (; d < e; ++d) {
                const unsigned digit = unsigned(*d) - '0';
                if (digit <= 9)
                    m = m * 10 + digit;
                else if (*d == '.' && !point)
                    point = d;
                else
                    break;
            }
            const std::ptrdiff_t decimals = point ? e - point - 1 : 0;
            const bool wellFormed = d == e && (!point || (decimals > 0 && point > p + negative));
            if (wellFormed && !(negative && !point && m == 0)) {
                const double v = double(m) / kPow10[decimals];
                out = negative ? -v : v;
                return true;
            }
        }
    }
    Number n;
    if (!scanNumber(p, e, n))
        return false;
    if (n.integer && (n.intEnd - n.intBegin > 19 || (n.negative && *n.intBegin == '0')))
        return false;
    // Up to 19 significant digits times a power of ten both exact in a double: one
    // rounding, so the correctly rounded value.
    quint64 m = 0;
    int digits = 0;
    for (const char *d = n.intBegin; d < n.fracEnd; ++d) {
        if (*d == '.')
            continue;
        if (digits || *d != '0')
            ++digits;
        m = m * 10 + quint64(*d - '0');
        if (digits > 19)
            break;
    }
    const long e10 = n.exponent - long(n.fracEnd - n.fracBegin);
    if (digits <= 19 && m <= (quint64(1) << 53) && e10 >= -22 && e10 <= 22) {
        double v = double(m);
        v = e10 < 0 ? v / kPow10[-e10] : v * kPow10[e10];
        out = n.negative ? -v : v;
        return true;
    }
    const auto r = std::from_chars(p, e, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == e;
}

// Writes the character of the escape or multi-byte sequence at p[i] (UTF-8 already
// checked) and moves past it; false for an escape left to the DOM reader (surrogates)
// or one that is not JSON.
inline bool decodeSpecial(const unsigned char *p, size_t n, size_t &i, char16_t *out, size_t &o)
{
    const unsigned c = p[i];
    if (c == '\\') {
        if (i + 1 >= n)
            return false;
        static constexpr char kNamed[] = "\"\\/bfnrt";
        static constexpr char16_t kMeant[] = u"\"\\/\b\f\n\r\t";
        const char *named = p[i + 1] ? std::strchr(kNamed, p[i + 1]) : nullptr;
        if (named) {
            out[o++] = kMeant[named - kNamed];
            i += 2;
            return true;
        }
        // \uXXXX; surrogates (pairs or lone) are left to the DOM reader.
        if (p[i + 1] != 'u' || i + 6 > n)
            return false;
        unsigned cp = 0;
        for (size_t k = i + 2; k < i + 6; ++k) {
            const unsigned h = p[k];
            unsigned d;
            if (h >= '0' && h <= '9')
                d = h - '0';
            else if ((h | 0x20) >= 'a' && (h | 0x20) <= 'f')
                d = (h | 0x20) - 'a' + 10;
            else
                return false;
            cp = cp << 4 | d;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;
        out[o++] = char16_t(cp);
        i += 6;
    } else if (c < 0x80) {
        out[o++] = char16_t(c);
        i += 1;
    } else if (c < 0xE0) {
        if (i + 2 > n)
            return false;
        out[o++] = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
        i += 2;
    } else if (c < 0xF0) {
        if (i + 3 > n)
            return false;
        out[o++] = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
        i += 3;
    } else {
        if (i + 4 > n)
            return false;
        const unsigned cp = (((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12)
                                | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F))
            - 0x10000;
        out[o++] = char16_t(0xD800 + (cp >> 10));
        out[o++] = char16_t(0xDC00 + (cp & 0x3FF));
        i += 4;
    }
    return true;
}

// Decodes the content of a JSON string (UTF-8 already checked, escapes unresolved) into
// UTF-16. `out` has room for n + kTextSlack units; the bytes up to `limit` (the end of
// the whole text) may be read. Returns the units written, or -1 for an escape left to
// the DOM reader (surrogates) or one that is not JSON.
//
// Plain ASCII goes a block at a time, widened to UTF-16 and stored whole; the units past
// the first byte that is not plain ASCII (or a backslash) are written again after it.
constexpr size_t kTextSlack = 16;

ptrdiff_t textToUtf16(const unsigned char *p, size_t n, const unsigned char *limit, char16_t *out)
{
    size_t i = 0, o = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    while (i < n && limit - (p + i) >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + o + 8), _mm_unpackhi_epi8(v, zero));
        unsigned special = unsigned(_mm_movemask_epi8(v))
            | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)));
        if (n - i < 16)
            special |= 1u << (n - i);
        const unsigned plain = special ? unsigned(__builtin_ctz(special)) : 16u;
        i += plain;
        o += plain;
        if (i < n && plain < 16 && !decodeSpecial(p, n, i, out, o))
            return -1;
    }
#endif
    while (i < n)
        if (!decodeSpecial(p, n, i, out, o))
            return -1;
    return ptrdiff_t(o);
}

class Scanner {
public:
    Scanner(const char *text, size_t len, const uint32_t *ix, uint32_t n)
        : text_(text)
        , len_(len)
        , ix_(ix)
        , n_(n)
    { }

    bool atEnd() const { return k_ == n_; }
    char peek() const { return at(k_); }
    void expect(char c)
    {
        if (at(k_) != c)
            throw GiveUp();
        ++k_;
    }
    // Takes a ',' and says true, or the closing character and says false.
    bool more(char close)
    {
        const char c = at(k_++);
        if (c == ',')
            return true;
        if (c != close)
            throw GiveUp();
        return false;
    }
    // The raw content of the string member name or value here, which must hold no
    // escape; moves past it.
    std::string_view plainString()
    {
        if (at(k_) != '"')
            throw GiveUp();
        const std::string_view s = stringAt(k_++);
        if (s.find('\\') != std::string_view::npos)
            throw GiveUp();
        return s;
    }

    // A container of named datasets from the start of the text: the whole text, or
    // (`whole` false) followed by more text, which is not looked at here.
    void readContainer(std::vector<NamedTable> &out, bool whole = true);
    // Where the value ending before the current position ends (just past its last byte).
    size_t endOfPrevious() const { return k_ > 0 ? size_t(ix_[k_ - 1]) + 1 : 0; }
    // One dataset from here on, its rows loaded but not yet ended (endBulkLoad).
    void readDataset(TFDMemTable &t);

private:
    char at(uint32_t k) const { return k < n_ ? text_[ix_[k]] : '\0'; }
    // Where the value starting at position k ends (white space after it excluded).
    const char *endOf(uint32_t k) const
    {
        const char *e = text_ + (k + 1 < n_ ? ix_[k + 1] : len_);
        while (isSpace(e[-1]))
            --e;
        return e;
    }
    std::string_view stringAt(uint32_t k) const
    {
        const char *b = text_ + ix_[k] + 1;
        const char *e = endOf(k);
        if (e <= b || e[-1] != '"')
            throw GiveUp();
        return { b, size_t(e - 1 - b) };
    }
    // Checks the scalar at position k (a string, number, true, false or null).
    void checkScalar(uint32_t k) const;
    // Reads the values of one column from its '[' on; `rows` is the row count the
    // columns before it set, or -1 for the first column.
    void readColumn(Column &c, std::ptrdiff_t &rows);
    template <typename Put> void eachValue(size_t rows, Put put);

    const char *text_;
    size_t len_;
    const uint32_t *ix_;
    uint32_t n_;
    uint32_t k_ = 0;
};

void Scanner::checkScalar(uint32_t k) const
{
    const char *p = text_ + ix_[k];
    const char *e = endOf(k);
    const std::string_view atom(p, size_t(e - p));
    switch (*p) {
    case '"':
        if (stringAt(k).find('\\') != std::string_view::npos)
            throw GiveUp();
        return;
    case 't':
        if (atom != "true")
            throw GiveUp();
        return;
    case 'f':
        if (atom != "false")
            throw GiveUp();
        return;
    case 'n':
        if (atom != "null")
            throw GiveUp();
        return;
    default: {
        // A number simdjson takes: in range as well as well formed.
        qint64 i = 0;
        double d = 0;
        if (!scanInteger(p, e, i) && !doubleOf(p, e, d))
            throw GiveUp();
    }
    }
}

void Scanner::readContainer(std::vector<NamedTable> &out, bool whole)
{
    expect('{');
    if (peek() == '}')
        ++k_;
    else
        do {
            const std::string_view name = plainString();
            expect(':');
            auto table = std::make_unique<TFDMemTable>();
            readDataset(*table);
            out.emplace_back(
                QString::fromUtf8(name.data(), qsizetype(name.size())), std::move(table));
        } while (more('}'));
    if (whole && !atEnd())
        throw GiveUp();
    for (NamedTable &t : out)
        t.second->endBulkLoad();
}

void Scanner::readDataset(TFDMemTable &t)
{
    expect('{');
    if (plainString() != "table")
        throw GiveUp();
    expect(':');
    expect('[');
    int index = 0;
    if (peek() == ']')
        ++k_;
    else
        do {
            ++index;
            expect('[');
            std::string_view name;
            bool named = false;
            qint64 code = 0;
            int64_t size = 0;
            bool hasCode = false;
            int pos = 0;
            if (peek() == ']')
                ++k_;
            else
                do {
                    const char c = peek();
                    if (c == '[' || c == '{' || c == ']' || c == ',' || c == ':' || c == '}' || !c)
                        throw GiveUp();
                    checkScalar(k_);
                    const char *p = text_ + ix_[k_];
                    if (pos == 0 && c == '"') {
                        name = stringAt(k_);
                        named = true;
                    } else if (pos == 1) {
                        hasCode = scanInteger(p, endOf(k_), code);
                    } else if (pos == 5) {
                        qint64 v = 0;
                        if (scanInteger(p, endOf(k_), v))
                            size = v;
                    }
                    ++pos;
                    ++k_;
                } while (more(']'));
            if (!named || name == "table")
                throw GiveUp();
            const int64_t code64 = code;
            addDescribedColumn(t, index, name, hasCode ? &code64 : nullptr, size);
        } while (more(']'));

    TFDMemTable::Impl &d = t.impl();
    std::ptrdiff_t rows = -1;
    for (Column &c : d.cols) {
        expect(',');
        const QByteArray key = c.name.toUtf8();
        if (plainString() != std::string_view(key.constData(), size_t(key.size())))
            throw GiveUp();
        expect(':');
        readColumn(c, rows);
    }
    expect('}');
    d.rowCount = rows < 0 ? 0 : size_t(rows);
    d.rowIds = {};
    d.nextRowId = quint32(d.rowCount);
}

// Calls put(row, start, end) for the value of every row; the values sit at every other
// position from k_, a ',' between them and the ']' after the last, which the caller has
// checked.
template <typename Put> void Scanner::eachValue(size_t rows, Put put)
{
    for (size_t r = 0; r < rows; ++r) {
        const uint32_t k = k_ + uint32_t(2 * r);
        if (r + 1 < rows && text_[ix_[k + 1]] != ',')
            throw GiveUp();
        const char *p = text_ + ix_[k];
        const char *e = text_ + ix_[k + 1];
        while (isSpace(e[-1]))
            --e;
        put(r, p, e);
    }
}

bool isNullAtom(const char *p, const char *e)
{
    return e - p == 4 && std::memcmp(p, "null", 4) == 0;
}

// The raw content of a string value [p, e) that holds no escape; false for any other
// value. (A text with an escape is never a valid date or base64 text, so the callers'
// checks refuse it.)
bool rawText(const char *p, const char *e, std::string_view &out)
{
    if (*p != '"' || e - p < 2 || e[-1] != '"')
        return false;
    out = std::string_view(p + 1, size_t(e - p - 2));
    return true;
}

void Scanner::readColumn(Column &c, std::ptrdiff_t &rowsSoFar)
{
    expect('[');
    size_t rows = 0;
    if (rowsSoFar < 0) {
        // The first column sets the row count.
        if (peek() != ']')
            for (uint32_t k = k_;; k += 2) {
                ++rows;
                const char sep = at(k + 1);
                if (sep == ']')
                    break;
                if (sep != ',')
                    throw GiveUp();
            }
        if (rows > kMaxTableJsonRows)
            throw GiveUp();
        rowsSoFar = std::ptrdiff_t(rows);
    } else {
        rows = size_t(rowsSoFar);
    }
    if (rows == 0) {
        expect(']');
        return;
    }
    const uint64_t last = uint64_t(k_) + 2 * rows - 1; // the closing ']'
    if (last >= n_ || text_[ix_[last]] != ']')
        throw GiveUp();

    switch (c.type) {
    case FieldType::Integer:
        c.i32.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            qint64 v = 0;
            if (*p == 'n' && isNullAtom(p, e))
                c.setNull(r, true);
            else if (!scanInteger(p, e, v) || v < INT32_MIN || v > INT32_MAX)
                throw GiveUp();
            else
                c.i32[r] = qint32(v);
        });
        break;
    case FieldType::LargeInt:
        c.i64.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            if (*p == 'n' && isNullAtom(p, e))
                c.setNull(r, true);
            else if (!scanInteger(p, e, c.i64[r]))
                throw GiveUp();
        });
        break;
    case FieldType::Float:
    case FieldType::Currency:
        c.f64.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            if (*p == 'n' && isNullAtom(p, e))
                c.setNull(r, true);
            else if (!doubleOf(p, e, c.f64[r]))
                throw GiveUp();
        });
        break;
    case FieldType::Boolean:
        c.b8.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            const std::string_view v(p, size_t(e - p));
            if (v == "true")
                c.b8[r] = 1;
            else if (v == "false")
                c.b8[r] = 0;
            else if (v == "null")
                c.setNull(r, true);
            else
                throw GiveUp();
        });
        break;
    case FieldType::DateTime:
    case FieldType::Date:
        c.f64.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            std::string_view s;
            TDateTime v = 0;
            if (*p == 'n' && isNullAtom(p, e))
                c.setNull(r, true);
            else if (!rawText(p, e, s) || !parseWireDateTime(s, v))
                throw GiveUp();
            else
                c.f64[r] = c.type == FieldType::Date ? std::trunc(v) : v;
        });
        break;
    case FieldType::String: {
        // A text has at most as many UTF-16 units as its content has bytes. The values
        // and the commas between them span the bytes up to the ']'; each value has two
        // quotes (a null four bytes) and each comma one byte, so without white space
        // this is the exact byte count of the texts, and the buffer needs no trimming.
        const size_t bound = ix_[last] - ix_[k_] - 3 * rows + 1;
        if (bound > std::numeric_limits<quint32>::max())
            throw GiveUp();
        c.text.reserve(bound + kTextSlack);
        c.refs.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            if (*p == '"' && e - p >= 2 && e[-1] == '"') {
                const size_t bytes = size_t(e - p - 2);
                const ptrdiff_t units = textToUtf16(reinterpret_cast<const unsigned char *>(p + 1),
                    bytes, reinterpret_cast<const unsigned char *>(text_ + len_),
                    c.text.tail(bytes + kTextSlack));
                if (units < 0)
                    throw GiveUp();
                c.refs[r] = TextRef { quint32(c.text.size()), quint32(units) };
                c.text.commit(size_t(units));
            } else if (*p == 'n' && isNullAtom(p, e)) {
                c.refs[r] = TextRef { quint32(c.text.size()), 0 };
                c.setNull(r, true);
            } else {
                throw GiveUp();
            }
        });
        break;
    }
    case FieldType::Blob:
        c.blobs.resize(rows);
        eachValue(rows, [&](size_t r, const char *p, const char *e) {
            std::string_view s;
            if (*p == 'n' && isNullAtom(p, e)) {
                c.setNull(r, true);
            } else if (rawText(p, e, s)) {
                auto res = QByteArray::fromBase64Encoding(QByteArray(s.data(), qsizetype(s.size())),
                    QByteArray::AbortOnBase64DecodingErrors);
                if (!res)
                    throw GiveUp();
                c.blobs[r] = std::move(*res);
            } else {
                throw GiveUp();
            }
        });
        break;
    }
    k_ = uint32_t(last + 1);
}

// Runs `read` over the structure of the text; false when the text is left to the DOM
// reader.
template <typename Read> bool scan(QByteArrayView json, Read read)
{
    thread_local Stage1Buffers kept;
    Stage1Buffers own;
    Stage1Buffers &b = size_t(json.size()) <= kKeptSize ? kept : own;
    try {
        const char *text = findStructure(json, b);
        if (!text)
            return false;
        Scanner s(text, size_t(json.size()), b.structure->structural_indexes.get(),
            b.structure->n_structural_indexes);
        read(s);
        return true;
    } catch (const GiveUp &) {
    } catch (const std::exception &) {
        // a description the table refuses, or no memory: the DOM reader says which
    }
    return false;
}

} // namespace

bool scanTableMembersJson(QByteArrayView json, std::vector<NamedTable> &out)
{
    out.clear();
    const bool read = scan(json, [&](Scanner &s) { s.readContainer(out); });
    if (!read)
        out.clear();
    return read;
}

bool scanLeadingTableMembersJson(QByteArrayView text, std::vector<NamedTable> &out, qsizetype &length)
{
    out.clear();
    size_t end = 0;
    const bool read = scan(text, [&](Scanner &s) {
        s.readContainer(out, false);
        end = s.endOfPrevious();
    });
    if (!read)
        out.clear();
    else
        length = qsizetype(end);
    return read;
}

bool scanTableJson(QByteArrayView json, TFDMemTable &into)
{
    into.ClearFields();
    const bool read = scan(json, [&](Scanner &s) {
        s.readDataset(into);
        if (!s.atEnd())
            throw GiveUp();
        into.endBulkLoad();
    });
    if (!read)
        into.ClearFields();
    return read;
}

} // namespace ksb::memtable
