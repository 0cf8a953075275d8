#pragma once

// Storage of the in-memory table, shared by the table and its stream readers/writers
// in this library. Not for use outside it.

#include "MemTable.h"

#include <cstring>
#include <limits>
#include <utility>

namespace ksb::memtable {

// Text of one column: every cell's UTF-16 units in one growing buffer. An edited cell
// gets its new text at the end; the old units become garbage, compacted when it
// outweighs the live text.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer &o) { *this = o; }
    TextBuffer &operator=(const TextBuffer &o);
    TextBuffer(TextBuffer &&o) noexcept { swap(o); }
    TextBuffer &operator=(TextBuffer &&o) noexcept
    {
        if (this != &o) {
            release();
            swap(o);
        }
        return *this;
    }
    void swap(TextBuffer &o) noexcept
    {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(cap_, o.cap_);
    }
    ~TextBuffer() { delete[] data_; }

    size_t size() const { return size_; }
    size_t capacity() const { return cap_; }
    const char16_t *data() const { return data_; }
    // Room for n more units at the end; write them, then commit(k) with k <= n.
    char16_t *tail(size_t n)
    {
        if (cap_ - size_ < n)
            grow(n);
        return data_ + size_;
    }
    void commit(size_t n) { size_ += n; }
    void truncate(size_t n)
    {
        if (n < size_)
            size_ = n;
    }
    void clear() { size_ = 0; }
    void release();
    void shrinkToFit();
    void reserve(size_t n)
    {
        if (cap_ < n)
            grow(n - size_);
    }

private:
    void grow(size_t need);
    char16_t *data_ = nullptr;
    size_t size_ = 0;
    size_t cap_ = 0;
};

struct Column {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    bool fromData = false;
    bool calculated = false; // filled by the table's calc handler, not part of the data

    // One byte per row, 1 = null; empty while the column holds no null at all.
    std::vector<quint8> nulls;
    std::vector<qint32> i32; // Integer
    std::vector<qint64> i64; // LargeInt
    std::vector<double> f64; // Float, Currency, DateTime, Date
    std::vector<quint8> b8; // Boolean
    TextBuffer text; // String
    std::vector<TextRef> refs; // String
    size_t garbage = 0; // String: dead units in text
    std::vector<QByteArray> blobs;

    size_t rows() const;
    bool isNull(size_t r) const { return !nulls.empty() && nulls[r]; }
    void setNull(size_t r, bool isNull);
    QStringView textAt(size_t r) const
    {
        const TextRef t = refs[r];
        return QStringView(text.data() + t.start, qsizetype(t.length));
    }
    // Stores a text for row r (replacing what it held).
    void putText(size_t r, QStringView v);
    // The same for a text given in pieces.
    void putTexts(size_t r, std::initializer_list<QStringView> pieces);
    // Appends text units to the buffer and returns their reference.
    TextRef pushText(QStringView v);
    void compactText();
    // n rows, every one null (zero, empty), the text buffer emptied but its room kept: a
    // calculated column before all its cells are computed again.
    void resetToNulls(size_t n);

    void appendZero(); // one more row, zero/empty, not null
    void appendDefault(); // one more row, null
    void insertDefault(size_t at); // a null row before `at`
    void erase(size_t r);
    // Drops the rows from `rows` on and the text written after `textSize` units.
    void truncate(size_t rows, size_t textSize);
    void clearRows();
    void reserve(size_t n);
    void shrinkToFit();
    qint64 bytesHeld() const;
    // Copies the value of (src,row) into row r of this column, converting when the
    // types differ (by the field conversion rules).
    void setVariant(size_t r, const QVariant &v);
    QVariant variantAt(size_t r) const;
};

struct TFDMemTable::Impl {
    std::vector<Column> cols;
    size_t rowCount = 0;

    // Stable record ids (for bookmarks): empty while row ids equal physical indexes.
    std::vector<quint32> rowIds;
    quint32 nextRowId = 0;

    // Visible order: view[pos] = physical row, used while a filter or order is set.
    bool viewActive = false;
    std::vector<quint32> view;

    int cur = -1; // cursor: position in visible order, -1 when empty
    int probe = -1; // physical row read by a filter or calc handler, -1 when none
    int calcRow = -1; // physical row whose calculated fields are being set
    TFDMemTable::CalcHandler onCalc;
    TFDMemTable::ColumnCalcHandler onCalcColumns;
    std::vector<QVariant> editBuf;
    bool modified = false; // a field of the edit buffer was set
    int insertAt = -1; // physical row where a pending insert goes
    bool appendMode = false;
    TFDMemTable::Filter filter;
    struct SortKey {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    std::vector<SortKey> sortKeys;

    std::vector<TableObserver *> observers;
    bool pendingReset = false;
    bool pendingMove = false;

    int visibleCount() const { return viewActive ? int(view.size()) : int(rowCount); }
    quint32 physOf(int pos) const { return viewActive ? view[size_t(pos)] : quint32(pos); }
    quint32 rowIdOf(quint32 phys) const { return rowIds.empty() ? phys : rowIds[phys]; }
    void materialiseRowIds();
    // Gives the row just appended at the end (rowCount already counts it) a fresh id.
    void addRowId();
    // Counts n rows appended at the end and gives each a fresh id, as n times
    // ++rowCount and addRowId().
    void addRows(size_t n);
};

} // namespace ksb::memtable
