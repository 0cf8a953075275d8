#pragma once

// The in-memory table: typed columns stored column by column (one text buffer per text
// column, null flags only where a column holds a null), with the cursor API the windows
// use (First/Next/Eof, RecNo, FieldByName(..).AsString, Locate, Append/Edit/Post/Delete,
// a filter predicate, a sort order, bookmarks).
//
// Error policy: misuse and failed conversions throw EMemTableError (a std::runtime_error)
// with a text that names the field or the value; navigation past the ends and a record
// number or bookmark that no longer exists are not errors (they report false).

#include "DateTime.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace ksb::memtable {

enum class FieldType { Integer, LargeInt, Float, Currency, Boolean, String, DateTime, Date, Blob };

// The English name of a field type ("Integer", "String", ...), for messages.
QString fieldTypeName(FieldType t);

class EMemTableError : public std::runtime_error {
public:
    explicit EMemTableError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum class TLocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// Identifies one record for as long as it exists; survives sorting, filtering, inserts
// and deletes of other records, but not Close() or EmptyDataSet().
struct TBookmark {
    qint64 id = -1;
    bool isNull() const { return id < 0; }
    friend bool operator==(const TBookmark &, const TBookmark &) = default;
};

// The LIKE of filter conditions: "%" matches any run of characters (none included),
// "_" exactly one; everything else itself. For filter predicates such as a journal code
// against a search pattern.
bool LikeMatch(QStringView text, QStringView pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

class TFDMemTable;
struct CellValue;
struct Column;

// Where a text cell's UTF-16 units lie in its column's buffer.
struct TextRef {
    quint32 start = 0;
    quint32 length = 0;
};

// Text forms of a whole table (columns and unchanged rows) for files and streams.
enum class TFDStorageFormat { sfXML, sfJSON };

// A column seen from the current record (or from the edit buffer while editing). Reads
// of a null value give the type's empty value ("" / 0 / false); setters need the edit or
// insert state.
class TField {
public:
    const QString &FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int Index() const { return index_; }
    TFDMemTable &DataSet() const { return *table_; }

    bool IsNull() const;
    QString AsString() const;
    // The text of a String field without a copy (empty for null): a view into the column
    // or the edit buffer, valid until the table or the field changes. Other field types
    // have no stored text and throw.
    QStringView AsStringView() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    // The typed value (int, qint64, double, bool, QString, QByteArray; dates as the
    // TDateTime double); an invalid QVariant for null.
    QVariant AsVariant() const;

    void SetAsString(const QString &v);
    void SetAsInteger(int v);
    void SetAsLargeInt(qint64 v);
    void SetAsFloat(double v);
    void SetAsCurrency(double v);
    void SetAsDateTime(TDateTime v);
    void SetAsBoolean(bool v);
    void SetAsBytes(const QByteArray &v);
    // An invalid or null QVariant clears the field.
    void SetAsVariant(const QVariant &v);
    void Clear();

private:
    friend class TFDMemTable;
    TField(TFDMemTable *table, int index, const QString &name, FieldType type, int size)
        : table_(table)
        , index_(index)
        , name_(name)
        , type_(type)
        , size_(size)
    { }
    CellValue cell() const;
    void store(const QVariant &stored);
    TFDMemTable *table_; // not owned: the table owns its fields
    int index_;
    QString name_;
    FieldType type_;
    int size_;
};

// Receives the table's change notifications (the table model and the data source).
// "aboutTo" comes before the table changes, "did" after; while controls are disabled
// nothing is sent, and EnableControls sends one Reset when anything changed meanwhile.
class TableObserver {
public:
    enum class Change {
        Reset, // structure, order, filter or many rows changed
        RowInserted, // a row appeared at position pos (0-based, in view order)
        RowRemoved, // the row at position pos went away
        RowChanged, // values of the row at pos changed (a post)
        FieldChanged, // a field of the edit buffer changed (pos = field index)
        CursorMoved, // the current record changed
        StateChanged, // browse / edit / insert / inactive
        Destroyed, // the table is being destroyed; drop every pointer to it
    };
    virtual ~TableObserver() = default;
    virtual void tableAboutTo(Change c, int pos) { }
    virtual void tableDid(Change c, int pos) = 0;
};

// The rows whose calculated fields a column-wise calc handler computes: the stored rows
// begin() to end()-1 (physical order, not the sorted or filtered one). The handler reads
// the columns through the readers, a column at a time, and writes the calculated cells
// through writers; a calculated cell it leaves unwritten is null. A reader of a
// calculated column holds until that column is written.
class TCalcRows {
public:
    size_t begin() const { return begin_; }
    size_t end() const { return end_; }

    // The cells of a String field; a null reads as the empty text.
    class Texts {
    public:
        QStringView operator[](size_t row) const
        {
            if (nulls_ && nulls_[row])
                return {};
            const TextRef t = refs_[row];
            return QStringView(units_ + t.start, qsizetype(t.length));
        }

    private:
        friend class TCalcRows;
        const char16_t *units_ = nullptr;
        const TextRef *refs_ = nullptr;
        const quint8 *nulls_ = nullptr;
    };
    // The cells of a numeric field; a null reads as 0.
    template <typename T>
    class Values {
    public:
        T operator[](size_t row) const { return nulls_ && nulls_[row] ? T() : values_[row]; }

    private:
        friend class TCalcRows;
        const T *values_ = nullptr;
        const quint8 *nulls_ = nullptr;
    };
    // One cell's text composed where the column keeps it, a piece at a time, with no text
    // of its own: append the pieces, then finish() gives them to the row (no longer null).
    // Until then the row keeps what it held; a cell left unfinished writes nothing. The
    // pieces lie outside the column being written, and one cell of a column is composed
    // at a time.
    class TextCell {
    public:
        void append(QStringView piece)
        {
            const size_t n = size_t(piece.size());
            if (room_ - length_ < n)
                grow(n);
            if (n != 0)
                std::memcpy(at_ + length_, piece.utf16(), n * sizeof(char16_t));
            length_ += n;
        }
        void append(QChar unit)
        {
            if (room_ == length_)
                grow(1);
            at_[length_++] = unit.unicode();
        }
        size_t size() const { return length_; }
        void clear() { length_ = 0; }
        void finish();

    private:
        friend class TCalcRows;
        void grow(size_t n);
        Column *c_ = nullptr;
        size_t row_ = 0;
        char16_t *at_ = nullptr; // the column's first free unit
        size_t length_ = 0, room_ = 0;
    };

    // Sets the cells of a calculated String field (no longer null); the texts given lie
    // outside the column being written.
    class TextWriter {
    public:
        void set(size_t row, QStringView v);
        // The pieces one after the other, without composing them first.
        void set(size_t row, std::initializer_list<QStringView> pieces);
        // The row's text composed in place (see TextCell).
        TextCell cell(size_t row);
        // Room for about this many more text units: a column written in one pass grows once.
        void reserve(size_t units);

    private:
        friend class TCalcRows;
        Column *c_ = nullptr;
    };

    // Sets the cells of a calculated Float field (no longer null).
    class NumberWriter {
    public:
        void set(size_t row, double v);

    private:
        friend class TCalcRows;
        Column *c_ = nullptr;
    };

    // Readers by field type; a field of another type or table throws EMemTableError.
    Texts texts(const TField &f) const; // String
    Values<qint32> integers(const TField &f) const; // Integer
    Values<double> numbers(const TField &f) const; // Float, Currency, DateTime, Date
    // The writer of a calculated String field.
    TextWriter textWriter(const TField &f);
    // The writer of a calculated Float field.
    NumberWriter numberWriter(const TField &f);

private:
    friend class TFDMemTable;
    TCalcRows(TFDMemTable &table, size_t begin, size_t end)
        : table_(&table)
        , begin_(begin)
        , end_(end)
    { }
    const Column &column(const TField &f, std::initializer_list<FieldType> types) const;
    TFDMemTable *table_;
    size_t begin_, end_;
};

class TFDMemTable {
public:
    using Filter = std::function<bool(const TFDMemTable &)>;
    using CalcHandler = std::function<void(TFDMemTable &)>;
    using ColumnCalcHandler = std::function<void(TCalcRows &)>;

    TFDMemTable();
    ~TFDMemTable();
    TFDMemTable(const TFDMemTable &) = delete;
    TFDMemTable &operator=(const TFDMemTable &) = delete;

    // --- structure -----------------------------------------------------------------
    // Defines a persistent field (kept by Close). Allowed while the table is closed or
    // holds no rows; a duplicate name (any case) throws. Size is the text width.
    TField &AddField(const QString &name, FieldType type, int size = 0);
    int FieldCount() const { return int(fields_.size()); }
    TField &Fields(int i) const;
    // A calculated field: its values come from the calc handler, which runs for every
    // record when it is loaded, appended or posted, with that record current; only
    // calculated fields may be set there. Kept by Close; not written by the streams.
    TField &AddCalcField(const QString &name, FieldType type, int size = 0);
    void SetOnCalcFields(CalcHandler handler);
    // The same calculation a column at a time: the handler gets the rows to compute at
    // once (all of them after a load, one after a post) and sets every calculated cell.
    // For long lists, where reading a row at a time through the fields costs more than
    // the texts themselves. A table has one calc handler: each setter replaces the other.
    void SetOnCalcColumns(ColumnCalcHandler handler);
    // Names are compared without regard to case; FindField returns nullptr when absent,
    // FieldByName throws with the name.
    TField *FindField(const QString &name) const;
    TField &FieldByName(const QString &name) const;
    QStringList FieldNames() const;
    // Replaces the structure with source's (as persistent fields); the table is closed.
    void CopyStructure(const TFDMemTable &source);
    // Closes the table and drops every field.
    void ClearFields();

    // --- open / close ----------------------------------------------------------------
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    TDataSetState State() const { return state_; }
    void Open();
    // Drops every row and the fields that came with data (AppendData on a table without
    // fields, the stream readers) and cancels a pending edit. The filter, its switch
    // and the sort order stay set for the next open.
    void Close();

    // --- navigation ------------------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // 1-based position of the current record in the visible order; 0 when empty.
    int RecNo() const;
    // Moves to record number n (1-based); false (cursor unchanged) when there is none.
    bool SetRecNo(int n);
    // Back to a remembered record number after a re-read: -9999 the last record, -1 the
    // first, another number that record or the first when it no longer exists.
    void RestoreRecNo(int recNo);
    // Visible records (those that pass the filter).
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }

    // --- editing ---------------------------------------------------------------------
    // Append adds the new record at the end, Insert before the current one. Moving the
    // cursor, searching, filtering, ordering, Append and Insert first end a pending edit
    // (CheckBrowseMode: posted when a field was set, else cancelled, so an untouched new
    // record is dropped); Close cancels it. An explicit Post stores even an untouched one.
    void CheckBrowseMode();
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    // Deletes the current record; the cursor goes to the next one (or the new last).
    void Delete();
    // Deletes every row; the structure stays and the table stays open.
    void EmptyDataSet();

    // --- search, filter, order ---------------------------------------------------------
    // Moves to the first visible record whose fields (names separated by ';') equal the
    // values; texts compare per the options. Returns false and stays put when none does.
    // Throws for an unknown field, a wrong number of values, or a value that does not
    // convert to its field's type.
    bool Locate(const QString &fieldNames, const QVariantList &values, TLocateOptions options = {});
    bool Locate(const QString &fieldName, const QVariant &value, TLocateOptions options = {});
    // A record is visible while Filtered is set and the predicate returns true for it;
    // the predicate reads the record through the table's fields (FieldByName etc.).
    void SetFilter(Filter predicate);
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }
    // Sort order: field names separated by ';', each optionally followed by ":D"
    // (descending) and/or ":N" (texts without regard to case), e.g. "dagb;datum:D".
    // Nulls come first; equal keys keep their physical order. Empty = physical order.
    void SetIndexFieldNames(const QString &spec);
    const QString &IndexFieldNames() const { return indexSpec_; }

    // --- bookmarks -------------------------------------------------------------------
    TBookmark GetBookmark() const;
    bool BookmarkValid(const TBookmark &b) const;
    // Moves to the bookmarked record; false (cursor unchanged) when it is gone or hidden.
    bool GotoBookmark(const TBookmark &b);

    // --- notifications -------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    void addObserver(TableObserver *o);
    void removeObserver(TableObserver *o);

    // --- copying -------------------------------------------------------------------
    // Structure and rows of source: the records its cursor would visit, in that order.
    void CopyDataSet(const TFDMemTable &source);
    // Appends source's visible rows by column name (case-insensitive); missing columns stay
    // null, columns the table lacks are dropped. A table without data fields (calculated
    // ones aside) takes source's structure first; a closed table is opened. The cursor goes to the
    // first record. A value that does not convert to its column's type throws and appends nothing.
    void AppendData(const TFDMemTable &source);
    // The same for a source that is no longer needed (a decoded answer): where this table
    // holds no rows, the source is in browse state without a filter or order, and every
    // column of ours the source has is of the same type, the source's columns are taken
    // over instead of copied. Calculated fields, filter, order and observers of this table
    // behave as with a copy. The source is closed afterwards either way.
    void AppendData(TFDMemTable &&source);

    // --- stream formats (TableStream.cpp) -------------------------------------------
    // The table's name as the stream formats carry it.
    void SetName(const QString &name) { name_ = name; }
    const QString &Name() const { return name_; }
    // Writes the columns and the visible records (a pending edit and calculated fields
    // are not included). Throws EMemTableError when the device cannot be written or, in
    // the XML form, a column name is not an XML name. SaveToFile replaces the file only
    // once the new text is complete.
    void SaveToStream(QIODevice &device, TFDStorageFormat format) const;
    void SaveToFile(const QString &path, TFDStorageFormat format) const;
    QByteArray SaveToBytes(TFDStorageFormat format) const;
    // Replaces fields and rows by the stream's (the form is recognised from its first
    // character); the fields belong to the data. A malformed stream throws
    // EMemTableError and leaves the table closed without fields.
    void LoadFromStream(QIODevice &device);
    void LoadFromFile(const QString &path);
    void LoadFromBytes(QByteArrayView bytes);

    // --- direct cell access (for the table model and the stream writers) ----------
    // Row is a position in the visible order (0-based); none of these move the cursor.
    bool cellIsNull(int row, int field) const;
    QVariant cellValue(int row, int field) const;
    QString cellText(int row, int field) const;
    // The value of a cell as AsFloat reads it on that record (0 for null).
    double cellNumber(int row, int field) const;
    // The stored text of a String field without a copy (empty for null and for fields of
    // other types); valid until the table changes.
    QStringView utf16View(int row, int field) const;
    // The same for `count` rows from `row` on, into out[0..count-1]: one call for many
    // rows, where a loop reads a whole column.
    void utf16Views(int row, int count, int field, QStringView *out) const;
    // Bytes held by the column buffers and indexes (capacities, not sizes).
    qint64 bytesHeld() const;

    // --- bulk loading (stream readers) -----------------------------------------------
    // Adds a field that belongs to the data (dropped by Close).
    TField &addDataField(const QString &name, FieldType type, int size = 0);
    // Appends one row at the end (zeros, not null); returns its physical index. Fill it
    // with the setRaw* calls, then call endBulkLoad() once before the table is read.
    int appendRawRow();
    void setRawNull(int physRow, int field);
    void setRawInteger(int physRow, int field, qint32 v);
    void setRawLargeInt(int physRow, int field, qint64 v);
    void setRawDouble(int physRow, int field, double v);
    void setRawBoolean(int physRow, int field, bool v);
    void setRawString(int physRow, int field, QStringView v);
    void setRawBytes(int physRow, int field, const QByteArray &v);
    // Ends a bulk load: trims spare capacity, applies filter and order, goes to the
    // first record and tells the observers (one Reset).
    void endBulkLoad();

    struct Impl; // column storage and cursor internals (MemTableImpl.h)
    Impl &impl() const { return *d_; }

private:
    friend class TField;
    enum { kPersistentField, kDataField, kCalcField };
    TField &addFieldOf(const QString &name, FieldType type, int size, int kind);
    bool hasCalcFields() const;
    void recalc(size_t fromRow, size_t toRow);
    void appendRows(const TFDMemTable &source, const std::vector<int> &fieldMap);
    // AppendData's steps: the source column of each of ours (-1: none), after taking the
    // source's fields where this table has none; the copy; the take-over (false when the
    // tables do not allow it, and then nothing changed).
    std::vector<int> prepareAppend(const TFDMemTable &source);
    void copyRows(const TFDMemTable &source, const std::vector<int> &fieldMap);
    bool takeRows(TFDMemTable &source, const std::vector<int> &fieldMap);
    std::unique_ptr<Impl> d_;
    std::vector<std::unique_ptr<TField>> fields_;
    TDataSetState state_ = TDataSetState::dsInactive;
    bool eof_ = true;
    bool bof_ = true;
    bool filtered_ = false;
    QString indexSpec_;
    QString name_;
    int disableCount_ = 0;
};

} // namespace ksb::memtable
