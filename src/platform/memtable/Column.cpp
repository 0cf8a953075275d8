/*
 * Stores one column of a table as an array of values, with the switch on the column's type picking
 * the array. String cells are pairs of start and length into one shared UTF-16 buffer; a text that
 * outgrows its place is written at the end, the old place counts as garbage, and compactText()
 * packs the buffer when there is too much of it. Nulls are separate flags, and an empty flag array
 * means that no row is null. Once there are flags, each method that adds or removes a row must do
 * the same to them, or flags and values drift apart.
 */
#include "FieldValue.h"
#include "MemTableImpl.h"

#include <algorithm>

namespace ksb::memtable {

TextBuffer &TextBuffer::operator=(const TextBuffer &o)
{
    if (this == &o)
        return *this;
    // Frees the old text first, so the new buffer is exactly o.size_ long, and an empty source
    // leaves no buffer at all.
    release();
    if (o.size_ > 0) {
        data_ = new char16_t[o.size_];
        cap_ = o.size_;
        std::memcpy(data_, o.data_, o.size_ * sizeof(char16_t));
        size_ = o.size_;
    }
    return *this;
}

void TextBuffer::release()
{
    delete[] data_;
    data_ = nullptr;
    size_ = cap_ = 0;
}

void TextBuffer::grow(size_t need)
{
    size_t want = size_ + need;
    // Half as much again keeps the copying small over many appends. With 100 of 100 used, a need
    // of 10 gives 150, a need of 80 gives 180; 64 is the least.
    size_t next = cap_ + cap_ / 2;
    if (next < want)
        next = want;
    if (next < 64)
        next = 64;
    auto *n = new char16_t[next];
    if (size_ > 0)
        std::memcpy(n, data_, size_ * sizeof(char16_t));
    delete[] data_;
    data_ = n;
    cap_ = next;
}

// The copy needs a moment in which both buffers exist. The empty case gives the buffer back
// entirely.
void TextBuffer::shrinkToFit()
{
    if (cap_ == size_)
        return;
    if (size_ == 0) {
        release();
        return;
    }
    auto *n = new char16_t[size_];
    std::memcpy(n, data_, size_ * sizeof(char16_t));
    delete[] data_;
    data_ = n;
    cap_ = size_;
}

// The length of the value array, not of the flags, which may be empty while there are rows.
size_t Column::rows() const
{
    switch (type) {
    case FieldType::Integer:
        return i32.size();
    case FieldType::LargeInt:
        return i64.size();
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        return f64.size();
    case FieldType::Boolean:
        return b8.size();
    case FieldType::String:
        return refs.size();
    case FieldType::Blob:
        return blobs.size();
    }
    return 0;
}

void Column::setNull(size_t r, bool isNull)
{
    // The flags are made at the first null, with the rows so far set to not null; clearing a flag
    // that does not exist costs nothing.
    if (nulls.empty()) {
        if (!isNull)
            return;
        nulls.assign(rows(), 0);
    }
    nulls[r] = isNull ? 1 : 0;
}

// Adds the text to the buffer and returns its place; putting that in refs is up to the caller.
TextRef Column::pushText(QStringView v)
{
    const size_t n = size_t(v.size());
    // Start and length are 32-bit, so the buffer as a whole must stay within that range, garbage
    // included.
    if (text.size() + n > std::numeric_limits<quint32>::max())
        throw EMemTableError(QStringLiteral("Text column '%1' is too large").arg(name));
    char16_t *dst = text.tail(n);
    if (n > 0)
        std::memcpy(dst, v.utf16(), n * sizeof(char16_t));
    TextRef ref { quint32(text.size()), quint32(n) };
    text.commit(n);
    return ref;
}

void Column::putText(size_t r, QStringView v)
{
    putTexts(r, { v });
}

// Writes the pieces one after another as the text of one cell, sparing the caller a joined string.
// The null flag is not touched.
void Column::putTexts(size_t r, std::initializer_list<QStringView> pieces)
{
    size_t n = 0;
    for (QStringView p : pieces)
        n += size_t(p.size());
    const auto copy = [&pieces](char16_t *dst) {
        for (QStringView p : pieces) {
            if (!p.isEmpty())
                std::memmove(dst, p.utf16(), size_t(p.size()) * sizeof(char16_t));
            dst += p.size();
        }
    };
    TextRef &old = refs[r];
    // Replacing "abcdef" by "xy" keeps the start, sets the length to 2 and adds 4 to the garbage.
    if (n <= old.length) {
        // Fits in place: overwrite and give the rest up.
        copy(const_cast<char16_t *>(text.data()) + old.start);
        garbage += old.length - n;
        old.length = quint32(n);
        return;
    }
    // Checked before the row is changed, so the old text is still there after the exception.
    if (text.size() + n > std::numeric_limits<quint32>::max())
        throw EMemTableError(QStringLiteral("Text column '%1' is too large").arg(name));
    garbage += old.length;
    copy(text.tail(n));
    refs[r] = TextRef { quint32(text.size()), quint32(n) };
    text.commit(n);
    // Packing copies all live text, so it waits until garbage is over half of the buffer; the
    // fixed minimum keeps small columns from packing again and again.
    if (garbage > 4096 && garbage > text.size() / 2)
        compactText();
}

// Copies the live texts in row order into a new buffer and moves each start along. Views into the
// old buffer are no longer valid after this.
void Column::compactText()
{
    TextBuffer fresh;
    size_t live = text.size() - garbage;
    fresh.reserve(live);
    for (TextRef &t : refs) {
        char16_t *dst = fresh.tail(t.length);
        if (t.length)
            std::memcpy(dst, text.data() + t.start, t.length * sizeof(char16_t));
        // Taken before commit, while size() is still the place where this text begins.
        t.start = quint32(fresh.size());
        fresh.commit(t.length);
    }
    // The assignment allocates for the size alone, so spare room in fresh is not carried over.
    text = fresh;
    garbage = 0;
}

void Column::appendZero()
{
    switch (type) {
    case FieldType::Integer:
        i32.push_back(0);
        break;
    case FieldType::LargeInt:
        i64.push_back(0);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        f64.push_back(0);
        break;
    case FieldType::Boolean:
        b8.push_back(0);
        break;
    case FieldType::String:
        // An empty text at the end of the buffer: valid to read, and it takes no characters.
        refs.push_back(TextRef { quint32(text.size()), 0 });
        break;
    case FieldType::Blob:
        blobs.emplace_back();
        break;
    }
    if (!nulls.empty())
        nulls.push_back(0);
}

void Column::appendDefault()
{
    appendZero();
    // rows() already counts the new row here, so flags made at this point have a place for it.
    setNull(rows() - 1, true);
}

void Column::insertDefault(size_t at)
{
    switch (type) {
    case FieldType::Integer:
        i32.insert(i32.begin() + qsizetype(at), 0);
        break;
    case FieldType::LargeInt:
        i64.insert(i64.begin() + qsizetype(at), 0);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        f64.insert(f64.begin() + qsizetype(at), 0.0);
        break;
    case FieldType::Boolean:
        b8.insert(b8.begin() + qsizetype(at), 0);
        break;
    case FieldType::String:
        refs.insert(refs.begin() + qsizetype(at), TextRef { quint32(text.size()), 0 });
        break;
    case FieldType::Blob:
        blobs.insert(blobs.begin() + qsizetype(at), QByteArray());
        break;
    }
    // The value went in first, so rows() includes it and new flags get the right length; existing
    // flags shift with the rows.
    if (nulls.empty())
        nulls.assign(rows(), 0);
    else
        nulls.insert(nulls.begin() + qsizetype(at), 0);
    nulls[at] = 1;
}

void Column::erase(size_t r)
{
    switch (type) {
    case FieldType::Integer:
        i32.erase(i32.begin() + qsizetype(r));
        break;
    case FieldType::LargeInt:
        i64.erase(i64.begin() + qsizetype(r));
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        f64.erase(f64.begin() + qsizetype(r));
        break;
    case FieldType::Boolean:
        b8.erase(b8.begin() + qsizetype(r));
        break;
    case FieldType::String:
        // The characters stay in the buffer as garbage until a later compaction.
        garbage += refs[r].length;
        refs.erase(refs.begin() + qsizetype(r));
        break;
    case FieldType::Blob:
        blobs.erase(blobs.begin() + qsizetype(r));
        break;
    }
    if (!nulls.empty())
        nulls.erase(nulls.begin() + qsizetype(r));
}

// Cuts the column back to n rows and the text to textSize, which must leave the text of the
// remaining rows in place. No switch on the type is needed: arrays not in use are empty, so their
// comparison fails. A column shorter than n does not grow.
void Column::truncate(size_t n, size_t textSize)
{
    if (n < i32.size())
        i32.resize(n);
    if (n < i64.size())
        i64.resize(n);
    if (n < f64.size())
        f64.resize(n);
    if (n < b8.size())
        b8.resize(n);
    if (n < refs.size())
        refs.resize(n);
    if (n < blobs.size())
        blobs.resize(n);
    if (n < nulls.size())
        nulls.resize(n);
    text.truncate(textSize);
}

void Column::resetToNulls(size_t n)
{
    switch (type) {
    case FieldType::Integer:
        i32.assign(n, 0);
        break;
    case FieldType::LargeInt:
        i64.assign(n, 0);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        f64.assign(n, 0);
        break;
    case FieldType::Boolean:
        b8.assign(n, 0);
        break;
    case FieldType::String:
        // All references become empty, so none points into the cleared text and there is no
        // garbage left to count.
        text.clear();
        refs.assign(n, TextRef {});
        garbage = 0;
        break;
    case FieldType::Blob:
        blobs.assign(n, QByteArray());
        break;
    }
    nulls.assign(n, 1);
}

void Column::clearRows()
{
    nulls = {};
    i32 = {};
    i64 = {};
    f64 = {};
    b8 = {};
    text.release();
    refs = {};
    garbage = 0;
    blobs = {};
}

void Column::reserve(size_t n)
{
    switch (type) {
    case FieldType::Integer:
        i32.reserve(n);
        break;
    case FieldType::LargeInt:
        i64.reserve(n);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        f64.reserve(n);
        break;
    case FieldType::Boolean:
        b8.reserve(n);
        break;
    case FieldType::String:
        refs.reserve(n);
        break;
    case FieldType::Blob:
        blobs.reserve(n);
        break;
    }
}

namespace {
template <typename V> void trim(V &v)
{
    // Slack up to a sixteenth is left alone: at 1600 elements a capacity of 1700 stays and 1701 is
    // trimmed.
    if (v.capacity() > v.size() + v.size() / 16)
        v.shrink_to_fit();
}
} // namespace

void Column::shrinkToFit()
{
    trim(nulls);
    trim(i32);
    trim(i64);
    trim(f64);
    trim(b8);
    trim(refs);
    trim(blobs);
    // Stricter than putTexts(), and without its minimum: 300 garbage in 1000 characters is packed
    // here. It comes before the capacity test because it changes the size.
    if (garbage > 0 && garbage > text.size() / 4)
        compactText();
    if (text.capacity() > text.size() + text.size() / 16)
        text.shrinkToFit();
}

qint64 Column::bytesHeld() const
{
    // Counts reserved room, not just used room. A blob whose data is shared with another
    // QByteArray still counts in full.
    qint64 n = qint64(nulls.capacity()) + qint64(i32.capacity()) * 4 + qint64(i64.capacity()) * 8
        + qint64(f64.capacity()) * 8 + qint64(b8.capacity()) + qint64(text.capacity()) * 2
        + qint64(refs.capacity()) * qint64(sizeof(TextRef))
        + qint64(blobs.capacity()) * qint64(sizeof(QByteArray));
    for (const QByteArray &b : blobs)
        n += b.capacity();
    return n;
}

void Column::setVariant(size_t r, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        // The old value remains in its array under the flag; for a string its text stays
        // referenced and is not garbage.
        setNull(r, true);
        return;
    }
    // These are QVariant's own conversions, which give 0 on failure instead of an error;
    // toStored() is the conversion that throws.
    switch (type) {
    case FieldType::Integer:
        i32[r] = v.toInt();
        break;
    case FieldType::LargeInt:
        i64[r] = v.toLongLong();
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        f64[r] = v.toDouble();
        break;
    case FieldType::Boolean:
        b8[r] = v.toBool() ? 1 : 0;
        break;
    case FieldType::String:
        putText(r, v.toString());
        break;
    case FieldType::Blob:
        blobs[r] = v.toByteArray();
        break;
    }
    // After the value, so a text that is refused as too large does not clear the flag.
    setNull(r, false);
}

QVariant Column::variantAt(size_t r) const
{
    if (isNull(r))
        return {};
    switch (type) {
    case FieldType::Integer:
        return QVariant(int(i32[r]));
    case FieldType::LargeInt:
        return QVariant(qlonglong(i64[r]));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        // Dates come out as their day number, not as QDate or QDateTime.
        return QVariant(f64[r]);
    case FieldType::Boolean:
        return QVariant(b8[r] != 0);
    case FieldType::String:
        return QVariant(textAt(r).toString());
    case FieldType::Blob:
        return QVariant(blobs[r]);
    }
    return {};
}

} // namespace ksb::memtable
