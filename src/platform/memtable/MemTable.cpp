/*
 * Keeps a table in memory as one Column per field, with a TField at the same index giving access
 * to it. Rows have a physical index into the columns, a visible position that the cursor uses, and
 * an id that stays with the record. rebuildView turns filter and sort order into a list of
 * physical indexes; without either, position and physical index are equal. Edit, Insert and Append
 * work on editBuf, and Post writes it to the columns. Bulk loads write the columns directly and
 * must finish with endBulkLoad, which calculates, rebuilds the view and notifies observers.
 */
#include "MemTable.h"

#include "FieldValue.h"
#include "MemTableImpl.h"

#include <algorithm>
#include <exception>
#include <numeric>

namespace ksb::memtable {

using Change = TableObserver::Change;

// Gives the type's name for error texts; a value without a case below ends as "Unknown" instead of
// failing.
QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::LargeInt:
        return QStringLiteral("LargeInt");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    return QStringLiteral("Unknown");
}

// std::runtime_error keeps a narrow string, so the message is held as UTF-8 and what() has to be
// read back as such.
EMemTableError::EMemTableError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

// Gives an id to the row just added, so the caller must raise rowCount first. While each id equals
// its physical index no list is kept. Example: a table whose single row was deleted has rowCount 0
// and nextRowId 1; the next row is at index 0 but gets id 1, so a list starts and a bookmark on
// the deleted row does not match the new one.
void TFDMemTable::Impl::addRowId()
{
    const size_t phys = rowCount - 1;
    if (rowIds.empty() && nextRowId == phys) {
        ++nextRowId; // ids still equal physical indexes
        return;
    }
    // The rows before this one still had implicit ids, so they are written out as 0, 1, 2 and so
    // on before the first differing id is pushed.
    if (rowIds.empty()) {
        rowIds.resize(phys);
        std::iota(rowIds.begin(), rowIds.end(), 0u);
    }
    rowIds.push_back(nextRowId++);
}

// Adds n rows to the count and gives them ids, without touching the columns. In the implicit case
// two additions are enough; otherwise each row goes through addRowId, which expects rowCount to be
// one higher every time.
void TFDMemTable::Impl::addRows(size_t n)
{
    if (rowIds.empty() && nextRowId == rowCount) {
        // Ids still equal physical indexes: they go on doing so.
        rowCount += n;
        nextRowId += quint32(n);
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        ++rowCount;
        addRowId();
    }
}

// Writes the implicit ids out as a list. It has to run before a row is inserted in the middle or
// erased, because the rows behind it then change their physical index while their ids must stay.
// An empty table needs no list.
void TFDMemTable::Impl::materialiseRowIds()
{
    if (!rowIds.empty() || rowCount == 0)
        return;
    rowIds.resize(rowCount);
    std::iota(rowIds.begin(), rowIds.end(), 0u);
}

namespace {

EMemTableError notEditing()
{
    return EMemTableError(QStringLiteral("Dataset not in edit or insert mode"));
}

EMemTableError closedError()
{
    return EMemTableError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

EMemTableError emptyError()
{
    return EMemTableError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}

// Calls `tell` for each observer, in order. An observer may free itself or another one
// from its handler (a window that closes another over the same table); one that left
// the list meanwhile is not told.
template <class Tell>
void notifyObservers(const std::vector<TableObserver *> &observers, Tell tell)
{
    // The loop runs over a copy because a handler may add or remove observers. Before each call
    // the pointer is looked up in the live list and only compared, so one that has left is not
    // dereferenced. An observer added during the round is not told until the next one.
    const auto snapshot = observers;
    for (TableObserver *o : snapshot)
        if (std::find(observers.begin(), observers.end(), o) != observers.end())
            tell(o);
}

// Notifies observers unless controls are disabled; then remembers what to send later.
class Notifier {
public:
    // The disabled flag is taken once, at construction: a handler that calls DisableControls
    // during a sequence does not cut off the rest of that sequence.
    Notifier(TFDMemTable::Impl &d, bool disabled)
        : d_(d)
        , disabled_(disabled)
    { }
    void aboutTo(Change c, int pos)
    {
        // Nothing is remembered here, as an announcement makes no sense after the change;
        // EnableControls sends its own announcement when it catches up with a reset.
        if (disabled_)
            return;
        notifyObservers(d_.observers, [&](TableObserver *o) { o->tableAboutTo(c, pos); });
    }
    void did(Change c, int pos)
    {
        if (disabled_) {
            // Cursor and state changes can be replayed cheaply later. Any other change, even of
            // one field or row, is kept as a full reset, because the positions it spoke of may be
            // outdated by the time controls are enabled.
            if (c == Change::CursorMoved || c == Change::StateChanged)
                d_.pendingMove = true;
            else
                d_.pendingReset = true;
            return;
        }
        notifyObservers(d_.observers, [&](TableObserver *o) { o->tableDid(c, pos); });
    }

private:
    TFDMemTable::Impl &d_;
    bool disabled_;
};

} // namespace

// ---------------------------------------------------------------------------------
// TField

CellValue TField::cell() const
{
    // Picks the source of a field's value in a fixed order: the probe row while a filter or a
    // calculation runs, then the edit buffer in edit or insert mode, then the current record. The
    // probe has to come first, since Post recalculates a row while the state is still edit or
    // insert.
    const TFDMemTable::Impl &d = table_->impl();
    const Column &c = d.cols[size_t(index_)];
    // The probe is already a physical index, unlike cur, which is a visible position and goes
    // through physOf below.
    if (d.probe >= 0)
        return CellValue::fromColumn(c, size_t(d.probe));
    const TDataSetState st = table_->State();
    if (st == TDataSetState::dsEdit || st == TDataSetState::dsInsert)
        return CellValue::fromStored(type_, d.editBuf[size_t(index_)]);
    // A closed table or one without a current record reads as null of the field's own type, so the
    // conversions still see the right type.
    if (st == TDataSetState::dsInactive || d.cur < 0) {
        CellValue empty;
        empty.type = type_;
        return empty;
    }
    return CellValue::fromColumn(c, d.physOf(d.cur));
}

void TField::store(const QVariant &stored)
{
    // While a row is being calculated, writes go to that row's column and skip the edit buffer,
    // the modified flag and the observers. Other fields are refused then, so a calc handler cannot
    // change the data it calculates from.
    TFDMemTable::Impl &calc = table_->impl();
    if (calc.calcRow >= 0) {
        Column &c = calc.cols[size_t(index_)];
        if (!c.calculated)
            throw EMemTableError(
                QStringLiteral("Field '%1' is not calculated and cannot be set here").arg(name_));
        c.setVariant(size_t(calc.calcRow), stored);
        return;
    }
    const TDataSetState st = table_->State();
    if (st != TDataSetState::dsEdit && st != TDataSetState::dsInsert)
        throw notEditing();
    TFDMemTable::Impl &d = table_->impl();
    d.editBuf[size_t(index_)] = stored;
    // This flag decides in CheckBrowseMode whether leaving the record posts it or drops it, so
    // every write to the buffer has to set it.
    d.modified = true;
    // For FieldChanged the position argument is the field's index, not a row.
    Notifier(d, table_->ControlsDisabled()).did(Change::FieldChanged, index_);
}

bool TField::IsNull() const
{
    return cell().null;
}
QString TField::AsString() const
{
    return cellAsString(cell());
}
QStringView TField::AsStringView() const
{
    // Other types have no stored text to point at, so a view of them could only refer to a
    // temporary; they must be read with AsString.
    if (type_ != FieldType::String)
        throw EMemTableError(QStringLiteral("Field '%1' is no text field and has no text to view").arg(name_));
    // The view points into the edit buffer or the column, so it has to be used before the next
    // write to the table.
    const CellValue v = cell();
    return v.null ? QStringView() : v.s;
}
int TField::AsInteger() const
{
    return cellAsInteger(cell(), name_);
}
qint64 TField::AsLargeInt() const
{
    return cellAsLargeInt(cell(), name_);
}
double TField::AsFloat() const
{
    return cellAsFloat(cell(), name_);
}
double TField::AsCurrency() const
{
    return cellAsFloat(cell(), name_);
}
TDateTime TField::AsDateTime() const
{
    return cellAsDateTime(cell(), name_);
}
bool TField::AsBoolean() const
{
    return cellAsBoolean(cell(), name_);
}
QByteArray TField::AsBytes() const
{
    return cellAsBytes(cell());
}
QVariant TField::AsVariant() const
{
    return cellAsVariant(cell());
}

void TField::SetAsString(const QString &v)
{
    // A text field keeps the text as given: no conversion copy.
    if (type_ == FieldType::String) {
        // Skips the QVariant for a calculated text, which matters when a handler runs over many
        // rows. The null flag that recalc set before the handler has to be cleared here, as store
        // is not involved.
        TFDMemTable::Impl &d = table_->impl();
        if (d.calcRow >= 0 && d.cols[size_t(index_)].calculated) {
            // A calculated text of the row being computed goes straight into its column.
            Column &c = d.cols[size_t(index_)];
            c.putText(size_t(d.calcRow), v);
            c.setNull(size_t(d.calcRow), false);
            return;
        }
        const QVariant text(v);
        store(text.isNull() ? QVariant() : text);
        return;
    }
    store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsInteger(int v)
{
    store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsLargeInt(qint64 v)
{
    store(toStored(type_, QVariant(qlonglong(v)), name_));
}
void TField::SetAsFloat(double v)
{
    if (type_ == FieldType::Float) {
        // The same shortcut for numbers, limited to Float; the other numeric types take the path
        // through toStored. When the field is not calculated, store further down raises the error.
        TFDMemTable::Impl &d = table_->impl();
        if (d.calcRow >= 0 && d.cols[size_t(index_)].calculated) {
            // A calculated number of the row being computed goes straight into its column.
            Column &c = d.cols[size_t(index_)];
            c.f64[size_t(d.calcRow)] = v;
            c.setNull(size_t(d.calcRow), false);
            return;
        }
    }
    store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsCurrency(double v)
{
    store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsDateTime(TDateTime v)
{
    // A day count, not a plain number: text fields get the date (and time) text.
    if (type_ == FieldType::String)
        store(QVariant(formatDateTimeText(v)));
    else
        store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsBoolean(bool v)
{
    store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsBytes(const QByteArray &v)
{
    store(toStored(type_, QVariant(v), name_));
}
void TField::SetAsVariant(const QVariant &v)
{
    store(toStored(type_, v, name_));
}
void TField::Clear()
{
    // An invalid QVariant stands for null in the edit buffer and in setVariant alike, so this
    // works both while editing and while a row is calculated.
    store(QVariant());
}

// ---------------------------------------------------------------------------------
// structure

static void refreshView(TFDMemTable &t, TFDMemTable::Impl &d, bool filtered, bool &bof, bool &eof);

TFDMemTable::TFDMemTable()
    : d_(std::make_unique<Impl>())
{ }

TFDMemTable::~TFDMemTable()
{
    // Sent past the Notifier, so observers hear of the end even while controls are disabled. The
    // Impl still exists at this point, which the lookup in the live observer list needs.
    notifyObservers(d_->observers, [](TableObserver *o) { o->tableDid(Change::Destroyed, -1); });
}

TField &TFDMemTable::Fields(int i) const
{
    if (i < 0 || i >= FieldCount())
        throw EMemTableError(QStringLiteral("Field index %1 out of range").arg(i));
    return *fields_[size_t(i)];
}

TField *TFDMemTable::FindField(const QString &name) const
{
    // Names are compared without regard to case, in field order. Since addFieldOf refuses a name
    // that this finds, at most one field can match.
    for (const auto &f : fields_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField &TFDMemTable::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        throw EMemTableError(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

QStringList TFDMemTable::FieldNames() const
{
    QStringList r;
    for (const auto &f : fields_)
        r << f->FieldName();
    return r;
}

// Adds a column, an edit buffer slot and a field together. The three lists must keep the same
// length and order, because index_ addresses all of them.
TField &TFDMemTable::addFieldOf(const QString &name, FieldType type, int size, int kind)
{
    Impl &d = *d_;
    if (name.isEmpty())
        throw EMemTableError(QStringLiteral("A field needs a name"));
    if (FindField(name))
        throw EMemTableError(QStringLiteral("Duplicate field name '%1'").arg(name));
    // Existing rows would have no cell in the new column. An open table without rows still accepts
    // fields, which prepareAppend relies on.
    if (d.rowCount > 0)
        throw EMemTableError(
            QStringLiteral("Cannot add field '%1' to a table that holds rows").arg(name));
    Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    // The kind decides how long the field lives and who writes it: a data field is removed by
    // Close, a calculated one is written by the calc handlers, and a persistent one is neither.
    c.fromData = kind == kDataField;
    c.calculated = kind == kCalcField;
    d.cols.push_back(std::move(c));
    d.editBuf.resize(d.cols.size());
    // The index is the list's size before the new entry, so the third field gets index 2.
    fields_.emplace_back(new TField(this, int(fields_.size()), name, type, size));
    return *fields_.back();
}

TField &TFDMemTable::AddField(const QString &name, FieldType type, int size)
{
    return addFieldOf(name, type, size, kPersistentField);
}

TField &TFDMemTable::AddCalcField(const QString &name, FieldType type, int size)
{
    return addFieldOf(name, type, size, kCalcField);
}

TField &TFDMemTable::addDataField(const QString &name, FieldType type, int size)
{
    return addFieldOf(name, type, size, kDataField);
}

void TFDMemTable::SetOnCalcFields(CalcHandler handler)
{
    // Row-wise and column-wise handlers exclude each other: setting one removes the other, as
    // recalc would otherwise have two sources for the same cells.
    d_->onCalc = std::move(handler);
    d_->onCalcColumns = nullptr;
    if (Active() && d_->rowCount > 0) {
        recalc(0, d_->rowCount);
        // Filter and sort order may use calculated fields, so the view is rebuilt after the new
        // values are in.
        refreshView(*this, *d_, filtered_, bof_, eof_);
    }
}

void TFDMemTable::SetOnCalcColumns(ColumnCalcHandler handler)
{
    d_->onCalcColumns = std::move(handler);
    d_->onCalc = nullptr;
    if (Active() && d_->rowCount > 0) {
        recalc(0, d_->rowCount);
        refreshView(*this, *d_, filtered_, bof_, eof_);
    }
}

bool TFDMemTable::hasCalcFields() const
{
    for (const Column &c : d_->cols)
        if (c.calculated)
            return true;
    return false;
}

// Computes the calculated cells of the physical rows from `from` up to but not including `to`.
// Post passes a single row, such as 4 to 5; a load passes the whole table. The column-wise handler
// is called once for the range, the row-wise one once per row.
void TFDMemTable::recalc(size_t from, size_t to)
{
    Impl &d = *d_;
    if (d.onCalcColumns && from < to && hasCalcFields()) {
        // Every calculated cell of the range starts null; the handler writes them.
        const bool all = from == 0 && to == d.rowCount;
        for (Column &c : d.cols) {
            if (!c.calculated)
                continue;
            // For the whole table each column is made anew to rowCount cells, so it may have been
            // shorter before; takeRows relies on this. For a part of the table just the flags of
            // the range are set and the other rows keep their values.
            if (all)
                c.resetToNulls(d.rowCount);
            else
                for (size_t r = from; r < to; ++r)
                    c.setNull(r, true);
        }
        TCalcRows rows(*this, from, to);
        d.onCalcColumns(rows);
        // A column written in full needs no null flags: reads skip them.
        if (all)
            for (Column &c : d.cols)
                if (c.calculated && !c.nulls.empty()
                    && std::memchr(c.nulls.data(), 1, c.nulls.size()) == nullptr)
                    c.nulls = {};
        return;
    }
    if (!d.onCalc || !hasCalcFields())
        return;
    // Resets both row marks on every way out, a throwing handler included. Otherwise later reads
    // would stay on the last calculated row and later writes would go to its column.
    struct CalcGuard {
        Impl &d;
        ~CalcGuard() { d.probe = d.calcRow = -1; }
    } guard { d };
    for (size_t r = from; r < to; ++r) {
        // A cell that the handler does not write stays null instead of keeping the value from an
        // earlier calculation.
        for (Column &c : d.cols)
            if (c.calculated)
                c.setNull(r, true);
        // The probe directs the fields' reads to this row and calcRow directs their writes there,
        // so the handler can use the ordinary field methods without moving the cursor.
        d.probe = d.calcRow = int(r);
        d.onCalc(*this);
    }
}

// ---------------------------------------------------------------------------------
// column-wise calculation

const Column &TCalcRows::column(const TField &f, std::initializer_list<FieldType> types) const
{
    // The field's index is used to pick a column of this table, so a field of another table would
    // silently address the wrong column.
    if (&f.DataSet() != table_)
        throw EMemTableError(QStringLiteral("Field '%1' belongs to another table").arg(f.FieldName()));
    if (std::find(types.begin(), types.end(), f.DataType()) == types.end())
        throw EMemTableError(QStringLiteral("Field '%1' is of type %2 and cannot be read that way here")
                .arg(f.FieldName(), fieldTypeName(f.DataType())));
    return table_->impl().cols[size_t(f.Index())];
}

TCalcRows::Texts TCalcRows::texts(const TField &f) const
{
    const Column &c = column(f, { FieldType::String });
    Texts t;
    // Raw pointers into the column, for fast reading row by row. They become outdated when the
    // column's buffers move, so a handler must not keep a reader on a text column while it writes
    // texts to that same column.
    t.units_ = c.text.data();
    t.refs_ = c.refs.data();
    // A null pointer here means that the column has no flags and thus no null cell.
    t.nulls_ = c.nulls.empty() ? nullptr : c.nulls.data();
    return t;
}

TCalcRows::Values<qint32> TCalcRows::integers(const TField &f) const
{
    const Column &c = column(f, { FieldType::Integer });
    Values<qint32> v;
    v.values_ = c.i32.data();
    v.nulls_ = c.nulls.empty() ? nullptr : c.nulls.data();
    return v;
}

TCalcRows::Values<double> TCalcRows::numbers(const TField &f) const
{
    // All four types keep their values in f64; dates come out as their day count.
    const Column &c
        = column(f, { FieldType::Float, FieldType::Currency, FieldType::DateTime, FieldType::Date });
    Values<double> v;
    v.values_ = c.f64.data();
    v.nulls_ = c.nulls.empty() ? nullptr : c.nulls.data();
    return v;
}

TCalcRows::TextWriter TCalcRows::textWriter(const TField &f)
{
    const Column &c = column(f, { FieldType::String });
    if (!c.calculated)
        throw EMemTableError(
            QStringLiteral("Field '%1' is not calculated and cannot be set here").arg(f.FieldName()));
    TextWriter w;
    // column() hands out a const reference because the readers share it. The cast follows the
    // check above, so just calculated columns become writable.
    w.c_ = const_cast<Column *>(&c);
    return w;
}

TCalcRows::NumberWriter TCalcRows::numberWriter(const TField &f)
{
    // Unlike numbers(), this takes Float alone, as set() stores the double unchanged.
    const Column &c = column(f, { FieldType::Float });
    if (!c.calculated)
        throw EMemTableError(
            QStringLiteral("Field '%1' is not calculated and cannot be set here").arg(f.FieldName()));
    NumberWriter w;
    w.c_ = const_cast<Column *>(&c);
    return w;
}

void TCalcRows::NumberWriter::set(size_t row, double v)
{
    // Writes without a bounds check: the row has to lie in the range given to the handler. An
    // empty flag list already means not null, so there is nothing to clear then.
    c_->f64[row] = v;
    if (!c_->nulls.empty())
        c_->nulls[row] = 0;
}

// Starts a text that is composed in the spare room behind the column's used units, so no temporary
// string is needed. The units do not count as used until finish. Cells opened on the same column
// start at the same place, so one has to be finished before the next is begun.
TCalcRows::TextCell TCalcRows::TextWriter::cell(size_t row)
{
    TextCell cell;
    cell.c_ = c_;
    cell.row_ = row;
    cell.at_ = const_cast<char16_t *>(c_->text.data()) + c_->text.size();
    cell.room_ = c_->text.capacity() - c_->text.size();
    return cell;
}

void TCalcRows::TextCell::grow(size_t n)
{
    // The units composed so far are kept: the buffer keeps what it counts.
    TextBuffer &text = c_->text;
    // Counting the units for a moment makes the buffer carry them along if it moves; afterwards
    // they are taken out of the count again. With 100 units used and 7 composed the size goes to
    // 107, room for n more is made behind that, and the size returns to 100.
    text.commit(length_);
    text.tail(n);
    text.truncate(text.size() - length_);
    // The start is computed again because the buffer may have moved. The room is counted from the
    // start of the cell, so it includes the units already composed.
    at_ = const_cast<char16_t *>(text.data()) + text.size();
    room_ = text.capacity() - text.size();
}

// Attaches the composed units to the row. With an old text of 10 units and a new one of 6, the old
// place is used again and 4 units become garbage. With 4 old and 9 new units, the 4 become garbage
// and the new text stays where it was composed, at the end.
void TCalcRows::TextCell::finish()
{
    Column &c = *c_;
    TextRef &old = c.refs[row_];
    if (length_ <= old.length && length_ != 0) {
        // Fits where the row's text was: moved there, the rest given up.
        std::memmove(const_cast<char16_t *>(c.text.data()) + old.start, at_, length_ * sizeof(char16_t));
        c.garbage += old.length - length_;
        old.length = quint32(length_);
    } else {
        // Text positions are stored in 32 bits. The check comes before any change, so on failure
        // the row still has its old text.
        if (c.text.size() + length_ > std::numeric_limits<quint32>::max())
            throw EMemTableError(QStringLiteral("Text column '%1' is too large").arg(c.name));
        c.garbage += old.length;
        old = TextRef { quint32(c.text.size()), quint32(length_) };
        c.text.commit(length_);
    }
    if (!c.nulls.empty())
        c.nulls[row_] = 0;
    // The room is used up for this cell; a later append on it would have to ask for new room
    // first.
    length_ = room_ = 0;
    // Compacting costs a pass over the column, so it waits until the garbage is both above 4096
    // units and more than half of the text. A buffer of 10000 units is compacted from 5001 garbage
    // units on.
    if (c.garbage > 4096 && c.garbage > c.text.size() / 2)
        c.compactText();
}

void TCalcRows::TextWriter::set(size_t row, QStringView v)
{
    TextCell to = cell(row);
    to.append(v);
    to.finish();
}

void TCalcRows::TextWriter::set(size_t row, std::initializer_list<QStringView> pieces)
{
    TextCell to = cell(row);
    for (QStringView p : pieces)
        to.append(p);
    to.finish();
}

void TCalcRows::TextWriter::reserve(size_t units)
{
    // The units are counted on top of those in use, so a handler passes what it expects to write,
    // not the final size.
    c_->text.reserve(c_->text.size() + units);
}

void TFDMemTable::ClearFields()
{
    // Close removes the rows and the fields that came with data; the rest of the fields follows
    // below. References to any TField of this table are invalid afterwards.
    Close();
    if (fields_.empty())
        return;
    Notifier n(*d_, ControlsDisabled());
    n.aboutTo(Change::Reset, -1);
    fields_.clear();
    d_->cols.clear();
    d_->editBuf.clear();
    n.did(Change::Reset, -1);
}

void TFDMemTable::CopyStructure(const TFDMemTable &source)
{
    ClearFields();
    // Every field is added as a persistent one, also those that are calculated or came with data
    // in the source. A copied calculated field is therefore an ordinary column here, and
    // CopyDataSet fills it with the source's computed values.
    for (const auto &f : source.fields_)
        AddField(f->FieldName(), f->DataType(), f->Size());
}

// ---------------------------------------------------------------------------------
// open / close and view

namespace {

int compareCells(const Column &c, quint32 a, quint32 b, bool caseInsensitive)
{
    // Two nulls are equal and a null sorts before any value. The caller reverses the result for a
    // descending key, so nulls come last there.
    const bool na = c.isNull(a), nb = c.isNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (c.type) {
    case FieldType::Integer:
        return c.i32[a] < c.i32[b] ? -1 : (c.i32[a] > c.i32[b] ? 1 : 0);
    case FieldType::LargeInt:
        return c.i64[a] < c.i64[b] ? -1 : (c.i64[a] > c.i64[b] ? 1 : 0);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        return c.f64[a] < c.f64[b] ? -1 : (c.f64[a] > c.f64[b] ? 1 : 0);
    case FieldType::Boolean:
        // The flags are 0 or 1, so the difference puts false before true.
        return int(c.b8[a]) - int(c.b8[b]);
    case FieldType::String:
        return c.textAt(a).compare(
            c.textAt(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case FieldType::Blob:
        return c.blobs[a] < c.blobs[b] ? -1 : (c.blobs[b] < c.blobs[a] ? 1 : 0);
    }
    return 0;
}

} // namespace

// Parses "a;b:D;c:N" into sort keys. Strict: throws for an unknown field or option;
// otherwise those are left out (an order set before the data brought its fields).
static std::vector<TFDMemTable::Impl::SortKey> parseSortSpec(
    const TFDMemTable &t, const QString &spec, bool strict = true)
{
    std::vector<TFDMemTable::Impl::SortKey> keys;
    const QStringList parts = spec.split(u';', Qt::SkipEmptyParts);
    for (const QString &raw : parts) {
        // The first part is the name and the rest are options: "b:DN" and "b:D:N" both give a
        // descending key that ignores case. A lone A is accepted and changes nothing, since
        // ascending is the default.
        QStringList bits = raw.trimmed().split(u':');
        const QString name = bits.takeFirst().trimmed();
        // The strict form throws from FieldByName; the other one gets a null pointer for an
        // unknown name and leaves that key out.
        const TField *f = strict ? &t.FieldByName(name) : t.FindField(name);
        if (!f)
            continue;
        TFDMemTable::Impl::SortKey k { f->Index(), false, false };
        for (const QString &opt : std::as_const(bits)) {
            const QString o = opt.trimmed().toUpper();
            for (QChar ch : o) {
                if (ch == u'D')
                    k.descending = true;
                else if (ch == u'N')
                    k.caseInsensitive = true;
                else if (ch != u'A' && strict)
                    throw EMemTableError(
                        QStringLiteral("Unknown sort option '%1' in '%2'").arg(opt, spec));
            }
        }
        keys.push_back(k);
    }
    return keys;
}

namespace {

// Restores the probe row even when the filter predicate throws.
struct ProbeGuard {
    TFDMemTable::Impl &d;
    ~ProbeGuard() { d.probe = -1; }
};

// Builds the visible order: rows passing the filter, stably sorted by the keys. A
// filter that throws shows every row; its error is returned for the caller to raise
// once the table is consistent again.
[[nodiscard]] std::exception_ptr rebuildView(TFDMemTable &t, TFDMemTable::Impl &d, bool filtered)
{
    const bool useFilter = filtered && d.filter;
    // The keys hold field indexes, which change when fields are added or Close moves them up, so
    // they are parsed again on every rebuild.
    d.sortKeys = parseSortSpec(t, t.IndexFieldNames(), false);
    if (!useFilter && d.sortKeys.empty()) {
        // With neither filter nor order no list is kept, and physOf can take a visible position as
        // the physical index.
        d.viewActive = false;
        d.view = {};
        return nullptr;
    }
    std::exception_ptr filterError;
    std::vector<quint32> v;
    if (useFilter) {
        ProbeGuard guard { d };
        try {
            for (size_t r = 0; r < d.rowCount; ++r) {
                // Field reads inside the predicate now refer to row r, whatever the cursor or edit
                // state is.
                d.probe = int(r);
                if (d.filter(t))
                    v.push_back(quint32(r));
            }
        } catch (...) {
            filterError = std::current_exception();
        }
    }
    if (!useFilter || filterError) {
        // Replaces whatever the filter had collected. If it threw at row 3 after accepting rows 0
        // and 2, the list still becomes 0, 1, 2 and on up to the last row.
        v.resize(d.rowCount);
        std::iota(v.begin(), v.end(), 0u);
    }
    if (!d.sortKeys.empty()) {
        const auto &keys = d.sortKeys;
        const auto &cols = d.cols;
        // Rows that are equal in all keys keep their physical order because the sort is stable.
        // The first key that differs decides.
        std::stable_sort(v.begin(), v.end(), [&keys, &cols](quint32 a, quint32 b) {
            for (const auto &k : keys) {
                int c = compareCells(cols[size_t(k.field)], a, b, k.caseInsensitive);
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    d.view = std::move(v);
    d.viewActive = true;
    return filterError;
}

// Visible position of the record with the given id, or -1.
int positionOfRowId(const TFDMemTable::Impl &d, quint32 id)
{
    // Goes from id to physical index and from there to visible position. Without an id list the id
    // is the index itself. Both searches are linear, and a row hidden by the filter gives -1 just
    // like a deleted one.
    qint64 phys = -1;
    if (d.rowIds.empty()) {
        if (id < d.rowCount)
            phys = id;
    } else {
        auto it = std::find(d.rowIds.begin(), d.rowIds.end(), id);
        if (it != d.rowIds.end())
            phys = it - d.rowIds.begin();
    }
    if (phys < 0)
        return -1;
    if (!d.viewActive)
        return int(phys);
    auto it = std::find(d.view.begin(), d.view.end(), quint32(phys));
    return it == d.view.end() ? -1 : int(it - d.view.begin());
}

} // namespace

void TFDMemTable::Open()
{
    if (Active())
        return;
    Notifier n(*d_, ControlsDisabled());
    n.aboutTo(Change::Reset, -1);
    state_ = TDataSetState::dsBrowse;
    const std::exception_ptr err = rebuildView(*this, *d_, filtered_);
    // The cursor starts on the first visible record, or at -1 when there is none; in that case eof
    // is set at once, so a loop that runs until eof does not start.
    d_->cur = d_->visibleCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = d_->cur < 0;
    n.did(Change::Reset, -1);
    n.did(Change::StateChanged, -1);
    // Raised last, so the table is open and the observers are told even if the filter failed; the
    // caller then has an open table that shows every row.
    if (err)
        std::rethrow_exception(err);
}

// Drops all rows and any pending edit without posting it. The filter and the sort order stay set
// and apply again on the next Open.
void TFDMemTable::Close()
{
    Notifier n(*d_, ControlsDisabled());
    n.aboutTo(Change::Reset, -1);
    Impl &d = *d_;
    for (Column &c : d.cols)
        c.clearRows();
    d.rowCount = 0;
    d.rowIds = {};
    // Ids start at 0 again, so a bookmark has no meaning beyond Close.
    d.nextRowId = 0;
    d.view = {};
    d.viewActive = false;
    d.cur = -1;
    // Fields that came with the data go with it.
    size_t w = 0;
    // Moves the remaining columns and fields up over the removed ones. With data fields at 0 and 2
    // of four, field 1 becomes 0 and field 3 becomes 1. The TField objects stay in place and just
    // their index is updated, so references to the remaining fields hold.
    for (size_t i = 0; i < d.cols.size(); ++i) {
        if (d.cols[i].fromData)
            continue;
        if (w != i) {
            d.cols[w] = std::move(d.cols[i]);
            fields_[w] = std::move(fields_[i]);
            fields_[w]->index_ = int(w);
        }
        ++w;
    }
    d.cols.resize(w);
    fields_.resize(w);
    d.editBuf.assign(w, QVariant());
    state_ = TDataSetState::dsInactive;
    bof_ = eof_ = true;
    n.did(Change::Reset, -1);
    n.did(Change::StateChanged, -1);
}

// ---------------------------------------------------------------------------------
// navigation

static void moved(TFDMemTable &t, TFDMemTable::Impl &d)
{
    Notifier(d, t.ControlsDisabled()).did(Change::CursorMoved, d.cur);
}

void TFDMemTable::First()
{
    if (!Active())
        return;
    // Has to come before the count is read, as posting an edit can add, hide or move a record. The
    // other navigation methods follow the same order.
    CheckBrowseMode();
    d_->cur = d_->visibleCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = d_->cur < 0;
    moved(*this, *d_);
}

void TFDMemTable::Last()
{
    if (!Active())
        return;
    CheckBrowseMode();
    d_->cur = d_->visibleCount() - 1;
    // Unlike Next, which reaches the last record with eof still false, this sets eof right away.
    // bof stays false even when there is just one record.
    eof_ = true;
    bof_ = d_->cur < 0;
    moved(*this, *d_);
}

void TFDMemTable::Next()
{
    if (!Active())
        return;
    CheckBrowseMode();
    // A step beyond the last record leaves the cursor where it is, sets eof and notifies nobody.
    // This is what ends a loop of Next until eof.
    if (d_->cur + 1 < d_->visibleCount()) {
        ++d_->cur;
        bof_ = false;
        eof_ = false;
        moved(*this, *d_);
    } else {
        eof_ = true;
    }
}

void TFDMemTable::Prior()
{
    if (!Active())
        return;
    CheckBrowseMode();
    if (d_->cur > 0) {
        --d_->cur;
        bof_ = false;
        eof_ = false;
        moved(*this, *d_);
    } else {
        // The counterpart of Next: on the first record, or without one, the cursor stays and bof
        // is set.
        bof_ = true;
    }
}

int TFDMemTable::RecNo() const
{
    if (!Active())
        return 0;
    // Counts from 1 in the visible order. Without a current record cur is -1, which gives 0.
    return d_->cur + 1;
}

bool TFDMemTable::SetRecNo(int n)
{
    if (!Active() || n < 1 || n > d_->visibleCount())
        return false;
    CheckBrowseMode();
    // Checked a second time because posting the edit may hide a record: with 5 visible records and
    // n = 5, only 4 may be left now.
    if (n > d_->visibleCount())
        return false;
    d_->cur = n - 1;
    bof_ = eof_ = false;
    moved(*this, *d_);
    return true;
}

void TFDMemTable::RestoreRecNo(int recNo)
{
    // Two numbers have a meaning of their own: -9999 goes to the last record and -1 to the first.
    // Any number that SetRecNo refuses also ends on the first record.
    if (recNo == -9999)
        Last();
    else if (recNo == -1 || !SetRecNo(recNo))
        First();
}

int TFDMemTable::RecordCount() const
{
    // Counts the visible records, so an active filter lowers it.
    return Active() ? d_->visibleCount() : 0;
}

// ---------------------------------------------------------------------------------
// editing

void TFDMemTable::Append()
{
    if (!Active())
        throw closedError();
    // An earlier edit is posted or dropped here, before its buffer is overwritten below. The new
    // record exists in the buffer alone until Post, which is why Cancel does not have to remove a
    // row.
    CheckBrowseMode();
    d_->editBuf.assign(d_->cols.size(), QVariant());
    d_->modified = false;
    d_->appendMode = true;
    d_->insertAt = int(d_->rowCount);
    state_ = TDataSetState::dsInsert;
    Notifier(*d_, ControlsDisabled()).did(Change::StateChanged, -1);
}

void TFDMemTable::Insert()
{
    if (!Active())
        throw closedError();
    CheckBrowseMode();
    d_->editBuf.assign(d_->cols.size(), QVariant());
    d_->modified = false;
    // The new record goes in front of the current one in physical order. Without a current record
    // there is no such place, so it is added at the end.
    d_->appendMode = d_->cur < 0;
    d_->insertAt = d_->cur < 0 ? int(d_->rowCount) : int(d_->physOf(d_->cur));
    state_ = TDataSetState::dsInsert;
    Notifier(*d_, ControlsDisabled()).did(Change::StateChanged, -1);
}

void TFDMemTable::Edit()
{
    if (!Active())
        throw closedError();
    // A repeated Edit keeps the buffer, so values already entered are not lost.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (d_->cur < 0) {
        // Editing an empty table starts a new record, as the grids expect.
        Insert();
        return;
    }
    const quint32 phys = d_->physOf(d_->cur);
    // All fields are loaded, not just those that will change, because Post writes the whole buffer
    // back.
    for (size_t i = 0; i < d_->cols.size(); ++i)
        d_->editBuf[i] = d_->cols[i].variantAt(phys);
    d_->modified = false;
    state_ = TDataSetState::dsEdit;
    Notifier(*d_, ControlsDisabled()).did(Change::StateChanged, -1);
}

void TFDMemTable::Post()
{
    Impl &d = *d_;
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw notEditing();
    Notifier n(d, ControlsDisabled());
    quint32 id;
    // A failing calc handler must not leave a half-done post: finish, then report it.
    std::exception_ptr calcError;
    // Catches the handler's error and keeps it for the end of Post. By then the values are stored,
    // the view is right and the observers know, so the caller gets the error with the record
    // already posted.
    auto recalcRow = [&](size_t r) {
        try {
            recalc(r, r + 1);
        } catch (...) {
            calcError = std::current_exception();
        }
    };
    int oldPos = d.cur;
    if (state_ == TDataSetState::dsEdit) {
        const quint32 phys = d.physOf(d.cur);
        for (size_t i = 0; i < d.cols.size(); ++i)
            d.cols[i].setVariant(phys, d.editBuf[i]);
        // Comes after the loop because that also wrote the buffer's old values into the calculated
        // cells; the handler now sees the new data and replaces them.
        recalcRow(phys);
        id = d.rowIdOf(phys);
        // Without a view an edit can neither hide nor move the record, so one row is reported and
        // the rebuild below is skipped.
        if (!d.viewActive) {
            state_ = TDataSetState::dsBrowse;
            n.did(Change::RowChanged, d.cur);
            n.did(Change::StateChanged, -1);
            if (calcError)
                std::rethrow_exception(calcError);
            return;
        }
    } else {
        const size_t phys = d.appendMode ? d.rowCount : size_t(d.insertAt);
        // The rows behind the insertion point move down by one, so their ids must be written out
        // while they still equal the indexes.
        if (!d.appendMode && phys < d.rowCount)
            d.materialiseRowIds();
        // Announced as a single row just when position and physical index agree. With a view the
        // new position is not known yet, and a reset is sent further down.
        if (!d.viewActive)
            n.aboutTo(Change::RowInserted, int(phys));
        for (Column &c : d.cols) {
            if (phys == d.rowCount)
                c.appendDefault();
            else
                c.insertDefault(phys);
        }
        // Raised before addRowId, which takes the last row as the new one.
        ++d.rowCount;
        if (phys == d.rowCount - 1) {
            d.addRowId();
            id = d.rowIdOf(quint32(phys));
        } else {
            // Ids were materialised above, before the row went in.
            id = d.nextRowId++;
            d.rowIds.insert(d.rowIds.begin() + qsizetype(phys), id);
        }
        for (size_t i = 0; i < d.cols.size(); ++i)
            d.cols[i].setVariant(phys, d.editBuf[i]);
        recalcRow(phys);
        if (!d.viewActive) {
            d.cur = int(phys);
            state_ = TDataSetState::dsBrowse;
            bof_ = eof_ = false;
            n.did(Change::RowInserted, int(phys));
            n.did(Change::StateChanged, -1);
            n.did(Change::CursorMoved, d.cur);
            if (calcError)
                std::rethrow_exception(calcError);
            return;
        }
    }
    // Filter and order may hide or move the record: rebuild and follow it.
    state_ = TDataSetState::dsBrowse;
    n.aboutTo(Change::Reset, -1);
    if (std::exception_ptr err = rebuildView(*this, d, filtered_); err && !calcError)
        calcError = err;
    // The record is found by its id, as both its position and the view are new. If it is hidden,
    // the cursor stays at the old position or goes to the last record: from position 4 with 4
    // records left it goes to 3, and with none left to -1.
    int pos = positionOfRowId(d, id);
    if (pos < 0)
        pos = std::min(oldPos, d.visibleCount() - 1);
    d.cur = pos;
    bof_ = eof_ = d.cur < 0;
    n.did(Change::Reset, -1);
    n.did(Change::StateChanged, -1);
    n.did(Change::CursorMoved, d.cur);
    if (calcError)
        std::rethrow_exception(calcError);
}

void TFDMemTable::CheckBrowseMode()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    // A record that was opened but not changed is dropped, so an untouched Append leaves no empty
    // row. A changed one is posted, and an error from Post then also stops the caller's own
    // action.
    if (d_->modified)
        Post();
    else
        Cancel();
}

void TFDMemTable::Cancel()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    d_->editBuf.assign(d_->cols.size(), QVariant());
    d_->modified = false;
    state_ = TDataSetState::dsBrowse;
    Notifier n(*d_, ControlsDisabled());
    n.did(Change::StateChanged, -1);
    // The cursor itself did not move, but observers that showed the buffer have to read the
    // current record again.
    n.did(Change::CursorMoved, d_->cur);
}

void TFDMemTable::Delete()
{
    if (!Active())
        throw closedError();
    // A record being inserted is not in the columns yet, so leaving insert mode is all there is to
    // do; the current record is not deleted.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (state_ == TDataSetState::dsEdit)
        Cancel();
    Impl &d = *d_;
    if (d.cur < 0)
        throw emptyError();
    Notifier n(d, ControlsDisabled());
    const int pos = d.cur;
    const quint32 phys = d.physOf(pos);
    // Read before the row goes, as the comparison needs the old count.
    const bool wasLast = pos == d.visibleCount() - 1;
    // Sent while the row is still there, so observers can read it one last time.
    n.aboutTo(Change::RowRemoved, pos);
    d.materialiseRowIds();
    for (Column &c : d.cols)
        c.erase(phys);
    d.rowIds.erase(d.rowIds.begin() + qsizetype(phys));
    --d.rowCount;
    if (d.viewActive) {
        // The view holds physical indexes, so those above the erased row drop by one. Deleting
        // position 1 from the view 3, 0, 2 removes index 0 and leaves 2, 1. The order of the
        // remaining rows does not change, so no new sort is needed.
        d.view.erase(d.view.begin() + pos);
        for (quint32 &p : d.view)
            if (p > phys)
                --p;
    }
    for (Column &c : d.cols)
        if (c.garbage > 4096 && c.garbage > c.text.size() / 2)
            c.compactText();
    // The cursor keeps its position and is then on the record that followed; after the last one
    // was deleted it moves to the new last one.
    if (d.cur >= d.visibleCount())
        d.cur = d.visibleCount() - 1;
    // Set when the last record was deleted even though the cursor is on a record again, so a loop
    // that deletes until eof ends.
    eof_ = wasLast || d.cur < 0;
    bof_ = d.cur <= 0;
    n.did(Change::RowRemoved, pos);
    n.did(Change::CursorMoved, d.cur);
}

// Removes the rows but, unlike Close, keeps the table's state and also the fields that came with
// data. A pending edit is dropped.
void TFDMemTable::EmptyDataSet()
{
    Impl &d = *d_;
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        Cancel();
    Notifier n(d, ControlsDisabled());
    n.aboutTo(Change::Reset, -1);
    for (Column &c : d.cols)
        c.clearRows();
    d.rowCount = 0;
    d.rowIds = {};
    d.nextRowId = 0;
    d.view = {};
    // The view stays in use when a filter or an order was behind it, so the empty list goes on
    // being the valid one.
    d.viewActive = d.viewActive && (filtered_ || !d.sortKeys.empty());
    d.cur = -1;
    bof_ = eof_ = true;
    n.did(Change::Reset, -1);
}

// ---------------------------------------------------------------------------------
// search, filter, order

bool TFDMemTable::Locate(const QString &fieldName, const QVariant &value, TLocateOptions options)
{
    return Locate(fieldName, QVariantList { value }, options);
}

bool TFDMemTable::Locate(
    const QString &fieldNames, const QVariantList &values, TLocateOptions options)
{
    if (!Active())
        return false;
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    // Names and values pair up by position, so their numbers must agree even for a single field.
    if (names.size() != values.size())
        throw EMemTableError(QStringLiteral("Locate on '%1' needs %2 values, got %3")
                                 .arg(fieldNames)
                                 .arg(names.size())
                                 .arg(values.size()));
    CheckBrowseMode();
    struct Key {
        const Column *col;
        QVariant stored;
        CellValue want;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const TField &f = FieldByName(names[i].trimmed());
        // The values are converted to each field's stored type once, before the search, so the
        // loop compares like with like. A value that does not convert throws here, before the
        // cursor moves.
        keys.push_back({ &d_->cols[size_t(f.Index())],
            toStored(f.DataType(), values[i], f.FieldName()), CellValue {} });
    }
    // Done in a loop of its own because `want` can point into `stored`: the views are taken when
    // the keys have reached their final place.
    for (Key &k : keys)
        k.want = CellValue::fromStored(k.col->type, k.stored);
    const Qt::CaseSensitivity cs = options.testFlag(TLocateOption::CaseInsensitive)
        ? Qt::CaseInsensitive
        : Qt::CaseSensitive;
    const bool partial = options.testFlag(TLocateOption::PartialKey);
    const int n = d_->visibleCount();
    for (int pos = 0; pos < n; ++pos) {
        const quint32 phys = d_->physOf(pos);
        bool match = true;
        for (const Key &k : keys) {
            const CellValue have = CellValue::fromColumn(*k.col, phys);
            // A null is found by searching for null and by nothing else; it does not match an
            // empty text or a zero.
            if (have.null || k.want.null) {
                match = have.null == k.want.null;
            } else {
                switch (k.col->type) {
                case FieldType::String:
                    // The options for partial and case-insensitive matching affect text fields
                    // alone; the other types have to match exactly.
                    match = partial ? have.s.startsWith(k.want.s, cs)
                                    : have.s.compare(k.want.s, cs) == 0;
                    break;
                case FieldType::Float:
                case FieldType::Currency:
                case FieldType::DateTime:
                case FieldType::Date:
                    match = have.f == k.want.f;
                    break;
                case FieldType::Blob:
                    match = *have.blob == *k.want.blob;
                    break;
                default:
                    match = have.i == k.want.i;
                    break;
                }
            }
            if (!match)
                break;
        }
        if (match) {
            // The first match in visible order wins, whatever the cursor's position was. When
            // nothing matches, the cursor is left where it is.
            d_->cur = pos;
            bof_ = eof_ = false;
            moved(*this, *d_);
            return true;
        }
    }
    return false;
}

// Re-applies filter and order, keeping the current record when it stays visible.
static void refreshView(TFDMemTable &t, TFDMemTable::Impl &d, bool filtered, bool &bof, bool &eof)
{
    Notifier n(d, t.ControlsDisabled());
    // The id has to be read before the rebuild, since afterwards the old position refers to a
    // different view. The wider type leaves room for -1 beside every 32-bit id.
    const qint64 id = d.cur >= 0 ? qint64(d.rowIdOf(d.physOf(d.cur))) : -1;
    n.aboutTo(Change::Reset, -1);
    const std::exception_ptr err = rebuildView(t, d, filtered);
    int pos = id >= 0 ? positionOfRowId(d, quint32(id)) : -1;
    // A current record that the filter now hides gives way to the first visible one.
    if (pos < 0)
        pos = d.visibleCount() > 0 ? 0 : -1;
    d.cur = pos;
    bof = pos <= 0;
    eof = pos < 0;
    n.did(Change::Reset, -1);
    n.did(Change::CursorMoved, d.cur);
    if (err)
        std::rethrow_exception(err);
}

void TFDMemTable::SetFilter(Filter predicate)
{
    CheckBrowseMode();
    d_->filter = std::move(predicate);
    // While the table is closed or the filter is switched off, the predicate is just kept; Open or
    // SetFiltered applies it later.
    if (Active() && filtered_)
        refreshView(*this, *d_, filtered_, bof_, eof_);
}

void TFDMemTable::SetFiltered(bool on)
{
    // Comes before the comparison, so even setting the same value ends a pending edit.
    CheckBrowseMode();
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (Active())
        refreshView(*this, *d_, filtered_, bof_, eof_);
}

void TFDMemTable::SetIndexFieldNames(const QString &spec)
{
    if (Active()) {
        CheckBrowseMode();
        parseSortSpec(*this, spec); // refuse an unknown field before changing anything
    }
    // On a closed table the text is kept unchecked, as its fields may come later with the data;
    // rebuildView then leaves out the names it does not find.
    indexSpec_ = spec;
    if (Active())
        refreshView(*this, *d_, filtered_, bof_, eof_);
}

// ---------------------------------------------------------------------------------
// bookmarks and notifications

TBookmark TFDMemTable::GetBookmark() const
{
    if (!Active() || d_->cur < 0)
        return {};
    // The bookmark holds the id and not the position, so it still finds the record after sorting,
    // filtering or deleting other rows.
    return TBookmark { qint64(d_->rowIdOf(d_->physOf(d_->cur))) };
}

bool TFDMemTable::BookmarkValid(const TBookmark &b) const
{
    // The limit is checked before the id is cut to 32 bits; otherwise 4294967296 would turn into 0
    // and match the first id. A record hidden by the filter counts as not valid.
    return Active() && !b.isNull() && b.id <= std::numeric_limits<quint32>::max()
        && positionOfRowId(*d_, quint32(b.id)) >= 0;
}

bool TFDMemTable::GotoBookmark(const TBookmark &b)
{
    if (!BookmarkValid(b))
        return false;
    CheckBrowseMode();
    // Looked up again because posting the edit may have moved or hidden the record since the first
    // check.
    const int pos = positionOfRowId(*d_, quint32(b.id));
    if (pos < 0)
        return false;
    d_->cur = pos;
    bof_ = eof_ = false;
    moved(*this, *d_);
    return true;
}

void TFDMemTable::DisableControls()
{
    // Calls can be nested: notifications start again when every DisableControls has had its
    // EnableControls.
    ++disableCount_;
}

void TFDMemTable::EnableControls()
{
    // A surplus call is ignored, which keeps the count from going below zero.
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    Notifier n(*d_, false);
    // One reset stands for everything that happened meanwhile, followed by state and cursor so
    // that observers are up to date. Cursor and state changes alone do not need the reset.
    if (d_->pendingReset) {
        n.aboutTo(Change::Reset, -1);
        n.did(Change::Reset, -1);
        n.did(Change::StateChanged, -1);
        n.did(Change::CursorMoved, d_->cur);
    } else if (d_->pendingMove) {
        n.did(Change::StateChanged, -1);
        n.did(Change::CursorMoved, d_->cur);
    }
    d_->pendingReset = d_->pendingMove = false;
}

void TFDMemTable::addObserver(TableObserver *o)
{
    // Each observer is held once and so is told once per change. The table does not own the
    // pointer: an observer has to be removed before it is freed.
    if (std::find(d_->observers.begin(), d_->observers.end(), o) == d_->observers.end())
        d_->observers.push_back(o);
}

void TFDMemTable::removeObserver(TableObserver *o)
{
    auto &v = d_->observers;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

// ---------------------------------------------------------------------------------
// copying

void TFDMemTable::CopyDataSet(const TFDMemTable &source)
{
    // CopyStructure would clear the source's own rows first, so copying a table onto itself does
    // nothing.
    if (&source == this)
        return;
    CopyStructure(source);
    Open();
    AppendData(source);
}

void TFDMemTable::AppendData(const TFDMemTable &source)
{
    // The map is built first because prepareAppend may still add fields to this table, and
    // copyRows needs an entry for each column.
    copyRows(source, prepareAppend(source));
    endBulkLoad();
}

void TFDMemTable::AppendData(TFDMemTable &&source)
{
    const std::vector<int> map = prepareAppend(source);
    // Handing over the buffers is tried first, and copying is the fallback. The source ends up
    // closed either way, except when a value does not convert: the error leaves before Close and
    // the source keeps its rows.
    if (!takeRows(source, map))
        copyRows(source, map);
    source.Close();
    endBulkLoad();
}

std::vector<int> TFDMemTable::prepareAppend(const TFDMemTable &source)
{
    if (&source == this)
        throw EMemTableError(QStringLiteral("A table cannot append its own rows"));
    // A table without data fields (calculated ones aside) takes the source's.
    const bool takeFields = std::all_of(
        d_->cols.begin(), d_->cols.end(), [](const Column &c) { return c.calculated; });
    if (takeFields)
        for (const auto &f : source.fields_)
            if (!source.d_->cols[size_t(f->Index())].calculated && !FindField(f->FieldName()))
                addDataField(f->FieldName(), f->DataType(), f->Size());
    CheckBrowseMode();
    const Impl &d = *d_;
    // For each column here the map gives the source column's index, or -1 if it gets no value.
    // Fields id, name and a calculated total against a source with name and id give 1, 0, -1.
    // Calculated columns are left out because endBulkLoad computes them.
    std::vector<int> map(d.cols.size(), -1);
    for (size_t i = 0; i < d.cols.size(); ++i)
        if (TField *f = source.FindField(d.cols[i].name); f && !d.cols[i].calculated)
            map[i] = f->Index();
    return map;
}

void TFDMemTable::copyRows(const TFDMemTable &source, const std::vector<int> &map)
{
    Impl &d = *d_;
    const Impl &s = *source.d_;
    // A closed source counts as having no rows. Just its visible rows are copied, in visible
    // order.
    const int n = source.Active() ? s.visibleCount() : 0;
    const size_t base = d.rowCount;
    std::vector<size_t> textBefore;
    for (size_t i = 0; i < d.cols.size(); ++i) {
        Column &c = d.cols[i];
        c.reserve(base + size_t(n));
        // Remembers where each text buffer ended, so the catch block can also take back the units
        // of the appended texts.
        textBefore.push_back(c.text.size());
        // The texts of a whole source column fit at once: no growing copy by copy.
        if (map[i] >= 0 && c.type == FieldType::String && s.cols[size_t(map[i])].type == FieldType::String)
            c.text.reserve(c.text.size() + s.cols[size_t(map[i])].text.size());
    }
    try {
        appendRows(source, map);
    } catch (...) {
        // A value that does not convert: take every appended row back out.
        for (size_t i = 0; i < d.cols.size(); ++i)
            d.cols[i].truncate(base, textBefore[i]);
        // nextRowId is not set back. If it is now ahead of rowCount, the next addRowId sees the
        // difference and starts an id list, so the given ids are not used twice.
        d.rowCount = base;
        if (!d.rowIds.empty())
            d.rowIds.resize(base);
        throw;
    }
}

namespace {

// Gives the null cells from row `from` on a zero or empty value: a null reads as nothing,
// whatever the cell held before.
void emptyNullCells(Column &c, size_t from)
{
    for (size_t r = from; r < c.nulls.size(); ++r) {
        if (!c.nulls[r])
            continue;
        switch (c.type) {
        case FieldType::Integer:
            c.i32[r] = 0;
            break;
        case FieldType::LargeInt:
            c.i64[r] = 0;
            break;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::DateTime:
        case FieldType::Date:
            c.f64[r] = 0;
            break;
        case FieldType::Boolean:
            c.b8[r] = 0;
            break;
        case FieldType::String:
            // The units stay in the buffer but no row refers to them now, so they have to be
            // counted for compactText to be triggered at the right time.
            c.garbage += c.refs[r].length; // belongs to no cell any more
            c.refs[r].length = 0;
            break;
        case FieldType::Blob:
            c.blobs[r] = QByteArray();
            break;
        }
    }
}

// Appends the n visible rows of the source column `sc` to `c` (same type), one column
// at a time: typed values in one pass, the texts in one copy of the source's buffer
// when every unit of it belongs to a row.
void appendColumn(Column &c, const Column &sc, const TFDMemTable::Impl &s, size_t n)
{
    // Has to be read before any list grows, as it is where the new rows start.
    const size_t base = c.rows();
    // Without a view the source's physical order is the visible one, so whole ranges can be
    // copied; otherwise every row is looked up through the view.
    const bool whole = !s.viewActive;
    const auto physOf = [&s, whole](size_t pos) { return whole ? pos : size_t(s.view[pos]); };
    const auto copyValues = [&](auto &dst, const auto &src) {
        if (whole) {
            dst.insert(dst.end(), src.begin(), src.begin() + qsizetype(n));
        } else {
            dst.resize(base + n);
            for (size_t pos = 0; pos < n; ++pos)
                dst[base + pos] = src[physOf(pos)];
        }
    };
    switch (c.type) {
    case FieldType::Integer:
        copyValues(c.i32, sc.i32);
        break;
    case FieldType::LargeInt:
        copyValues(c.i64, sc.i64);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        copyValues(c.f64, sc.f64);
        break;
    case FieldType::Boolean:
        copyValues(c.b8, sc.b8);
        break;
    case FieldType::String:
        // With garbage in the source a block copy would bring units along that belong to no row,
        // so the texts are then copied one at a time.
        if (whole && sc.garbage == 0) {
            const size_t units = sc.text.size();
            const size_t offset = c.text.size();
            if (offset + units > std::numeric_limits<quint32>::max())
                throw EMemTableError(QStringLiteral("Text column '%1' is too large").arg(c.name));
            char16_t *dst = c.text.tail(units);
            if (units > 0)
                std::memcpy(dst, sc.text.data(), units * sizeof(char16_t));
            c.text.commit(units);
            c.refs.resize(base + n);
            for (size_t pos = 0; pos < n; ++pos) {
                const TextRef t = sc.refs[pos];
                // The lengths stay and the starts shift by the units that were here before: with
                // 500 of them, a source text at 20 starts at 520.
                c.refs[base + pos] = TextRef { quint32(offset + t.start), t.length };
            }
        } else {
            c.refs.resize(base + n);
            for (size_t pos = 0; pos < n; ++pos)
                c.refs[base + pos] = c.pushText(sc.textAt(physOf(pos)));
        }
        break;
    case FieldType::Blob:
        copyValues(c.blobs, sc.blobs);
        break;
    }
    // Nulls: a null source cell gives a null, empty cell, as a row-by-row copy would.
    if (sc.nulls.empty()) {
        // An empty flag list already says that no cell is null, so flags are extended just when
        // there are some.
        if (!c.nulls.empty())
            c.nulls.resize(base + n, 0);
        return;
    }
    for (size_t pos = 0; pos < n; ++pos) {
        if (!sc.nulls[physOf(pos)])
            continue;
        // The flags are created at the first null found, with 0 for all earlier rows. With 3 old
        // rows and 4 new ones, a null in the second new row gives 7 flags with number 4 set,
        // counted from 0.
        if (c.nulls.size() < base + n)
            c.nulls.resize(base + n, 0);
        c.nulls[base + pos] = 1;
    }
    // Reached when the column had flags but none of the copied rows is null; the flag list must
    // still cover every row.
    if (!c.nulls.empty() && c.nulls.size() < base + n)
        c.nulls.resize(base + n, 0);
    emptyNullCells(c, base);
}

// Appends n null cells to a column that has no source.
void appendNulls(Column &c, size_t n)
{
    const size_t base = c.rows();
    switch (c.type) {
    case FieldType::Integer:
        c.i32.resize(base + n, 0);
        break;
    case FieldType::LargeInt:
        c.i64.resize(base + n, 0);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        c.f64.resize(base + n, 0);
        break;
    case FieldType::Boolean:
        c.b8.resize(base + n, 0);
        break;
    case FieldType::String:
        // A text of length 0 at the end of the buffer: a valid place that uses no units.
        c.refs.resize(base + n, TextRef { quint32(c.text.size()), 0 });
        break;
    case FieldType::Blob:
        c.blobs.resize(base + n);
        break;
    }
    if (n == 0)
        return;
    // The earlier rows need explicit zeros before the new ones can be marked: 2 old and 3 new rows
    // give 0, 0, 1, 1, 1.
    if (c.nulls.empty())
        c.nulls.assign(base, 0);
    c.nulls.resize(base + n, 1);
}

} // namespace

void TFDMemTable::appendRows(const TFDMemTable &source, const std::vector<int> &map)
{
    Impl &d = *d_;
    const Impl &s = *source.d_;
    const int n = source.Active() ? s.visibleCount() : 0;
    // Columns of the same type on both sides (or with no source) copy as whole columns;
    // a conversion goes row by row, so the first value that does not convert stops it.
    const bool sameTypes = std::all_of(map.begin(), map.end(), [&, i = size_t(0)](int m) mutable {
        // The counter walks along with the map, because the algorithm passes the source index but
        // not the index of the column here.
        const size_t ours = i++;
        return m < 0 || s.cols[size_t(m)].type == d.cols[ours].type;
    });
    if (sameTypes) {
        for (size_t i = 0; i < d.cols.size(); ++i) {
            if (map[i] < 0)
                appendNulls(d.cols[i], size_t(n));
            else
                appendColumn(d.cols[i], s.cols[size_t(map[i])], s, size_t(n));
        }
        // The columns are already complete; now the rows get their ids, each one after rowCount
        // has been raised.
        for (int k = 0; k < n; ++k) {
            ++d.rowCount;
            d.addRowId();
        }
        return;
    }
    for (int pos = 0; pos < n; ++pos) {
        const quint32 sp = s.physOf(pos);
        for (size_t i = 0; i < d.cols.size(); ++i) {
            Column &c = d.cols[i];
            if (map[i] < 0) {
                c.appendDefault();
                continue;
            }
            const Column &sc = s.cols[size_t(map[i])];
            // Nulls are taken over without conversion, so a null never stops the copy.
            if (sc.isNull(sp)) {
                c.appendDefault();
                continue;
            }
            if (sc.type == c.type) {
                // Same type on both sides: the value goes straight into the cell, without QVariant
                // and toStored.
                c.appendZero();
                const size_t r = c.rows() - 1;
                switch (c.type) {
                case FieldType::Integer:
                    c.i32[r] = sc.i32[sp];
                    break;
                case FieldType::LargeInt:
                    c.i64[r] = sc.i64[sp];
                    break;
                case FieldType::Float:
                case FieldType::Currency:
                case FieldType::DateTime:
                case FieldType::Date:
                    c.f64[r] = sc.f64[sp];
                    break;
                case FieldType::Boolean:
                    c.b8[r] = sc.b8[sp];
                    break;
                case FieldType::String:
                    c.refs[r] = c.pushText(sc.textAt(sp));
                    break;
                case FieldType::Blob:
                    c.blobs[r] = sc.blobs[sp];
                    break;
                }
            } else {
                c.appendDefault();
                // toStored may throw here with some columns already one cell longer than others.
                // That is why copyRows cuts each column back by itself.
                c.setVariant(c.rows() - 1, toStored(c.type, sc.variantAt(sp), c.name));
            }
        }
        ++d.rowCount;
        d.addRowId();
    }
}

bool TFDMemTable::takeRows(TFDMemTable &source, const std::vector<int> &map)
{
    Impl &d = *d_;
    Impl &s = *source.d_;
    // Buffers can be handed over when this table has no rows to put them behind and the source
    // shows its rows unfiltered and in physical order. With a view, hidden rows would come along
    // and the sort order would be lost.
    if (d.rowCount != 0 || source.State() != TDataSetState::dsBrowse || s.viewActive)
        return false;
    std::vector<bool> used(s.cols.size(), false);
    for (size_t i = 0; i < d.cols.size(); ++i) {
        if (map[i] < 0)
            continue;
        const size_t m = size_t(map[i]);
        // A buffer can move to one column only, and without conversion. All these checks come
        // before the first move, so on false both tables are unchanged and copyRows can still do
        // the work.
        if (used[m] || s.cols[m].type != d.cols[i].type)
            return false;
        used[m] = true;
    }
    const size_t n = s.rowCount;
    // The end of the load computes every calculated cell of a column-wise handler again,
    // each column made to the rows' size first: filling those columns here too would
    // write them twice.
    const bool recomputed = d.onCalcColumns && hasCalcFields();
    for (size_t i = 0; i < d.cols.size(); ++i) {
        Column &c = d.cols[i];
        if (map[i] < 0) {
            // Such a column stays shorter than rowCount until recalc in endBulkLoad gives it its
            // size, so nothing may read it before that.
            if (!(recomputed && c.calculated))
                appendNulls(c, n);
            continue;
        }
        Column &sc = s.cols[size_t(map[i])];
        c.nulls = std::move(sc.nulls);
        c.i32 = std::move(sc.i32);
        c.i64 = std::move(sc.i64);
        c.f64 = std::move(sc.f64);
        c.b8 = std::move(sc.b8);
        c.text = std::move(sc.text);
        c.refs = std::move(sc.refs);
        // The count of unused units belongs to the text buffer and has to move with it.
        c.garbage = std::exchange(sc.garbage, 0);
        c.blobs = std::move(sc.blobs);
        emptyNullCells(c, 0);
    }
    d.addRows(n);
    // The source's columns are empty now: it holds no rows either.
    s.rowCount = 0;
    return true;
}

// ---------------------------------------------------------------------------------
// direct cell access and bulk loading

bool TFDMemTable::cellIsNull(int row, int field) const
{
    // Takes a visible position and a field index, and so do the other cell methods. Neither is
    // checked, so the caller has to stay within RecordCount and FieldCount.
    return d_->cols[size_t(field)].isNull(d_->physOf(row));
}

QVariant TFDMemTable::cellValue(int row, int field) const
{
    return cellAsVariant(CellValue::fromColumn(d_->cols[size_t(field)], d_->physOf(row)));
}

QString TFDMemTable::cellText(int row, int field) const
{
    return cellAsString(CellValue::fromColumn(d_->cols[size_t(field)], d_->physOf(row)));
}

double TFDMemTable::cellNumber(int row, int field) const
{
    // Numbers straight from their column: totals read every row of a long list.
    const Column &c = d_->cols[size_t(field)];
    // Nulls count as 0 in the cases below, so a sum needs no null check. Types without a number of
    // their own go through cellAsFloat, which throws when the value does not convert.
    const size_t r = d_->physOf(row);
    switch (c.type) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        return c.isNull(r) ? 0 : c.f64[r];
    case FieldType::Integer:
        return c.isNull(r) ? 0 : double(c.i32[r]);
    case FieldType::LargeInt:
        return c.isNull(r) ? 0 : double(c.i64[r]);
    default:
        return cellAsFloat(CellValue::fromColumn(c, r), Fields(field).FieldName());
    }
}

QStringView TFDMemTable::utf16View(int row, int field) const
{
    const Column &c = d_->cols[size_t(field)];
    const size_t r = d_->physOf(row);
    if (c.type != FieldType::String || c.isNull(r))
        return {};
    // Points into the column's buffer, so the view ends with the next change to the table. Other
    // types and null cells give a null view instead of an error.
    return c.textAt(r);
}

void TFDMemTable::utf16Views(int row, int count, int field, QStringView *out) const
{
    const Column &c = d_->cols[size_t(field)];
    // The caller's array must have room for `count` views. Each of them is set, also for a field
    // that is not text, so no stale view remains.
    if (c.type != FieldType::String) {
        std::fill_n(out, count, QStringView());
        return;
    }
    for (int i = 0; i < count; ++i) {
        const size_t r = d_->physOf(row + i);
        out[i] = c.isNull(r) ? QStringView() : c.textAt(r);
    }
}

qint64 TFDMemTable::bytesHeld() const
{
    // Ids and view entries take 4 bytes each. Capacity is counted rather than size, so reserved
    // but unused memory shows up too.
    qint64 n = qint64(d_->rowIds.capacity()) * 4 + qint64(d_->view.capacity()) * 4;
    for (const Column &c : d_->cols)
        n += c.bytesHeld();
    return n;
}

// Adds a row whose cells hold zero or empty values and are not null, and returns its physical
// index for the setRaw methods. Those expect that index and not a visible position. View, cursor
// and observers know nothing of the row until endBulkLoad.
int TFDMemTable::appendRawRow()
{
    Impl &d = *d_;
    for (Column &c : d.cols)
        c.appendZero();
    ++d.rowCount;
    d.addRowId();
    return int(d.rowCount - 1);
}

void TFDMemTable::setRawNull(int physRow, int field)
{
    d_->cols[size_t(field)].setNull(size_t(physRow), true);
}

void TFDMemTable::setRawInteger(int physRow, int field, qint32 v)
{
    d_->cols[size_t(field)].setVariant(size_t(physRow), QVariant(int(v)));
}

void TFDMemTable::setRawLargeInt(int physRow, int field, qint64 v)
{
    d_->cols[size_t(field)].setVariant(size_t(physRow), QVariant(qlonglong(v)));
}

void TFDMemTable::setRawDouble(int physRow, int field, double v)
{
    d_->cols[size_t(field)].setVariant(size_t(physRow), QVariant(v));
}

void TFDMemTable::setRawBoolean(int physRow, int field, bool v)
{
    d_->cols[size_t(field)].setVariant(size_t(physRow), QVariant(v));
}

void TFDMemTable::setRawString(int physRow, int field, QStringView v)
{
    Column &c = d_->cols[size_t(field)];
    // Writes the text straight into the column, without making a QString first; the flag is then
    // cleared in case the cell was null.
    c.putText(size_t(physRow), v);
    c.setNull(size_t(physRow), false);
}

void TFDMemTable::setRawBytes(int physRow, int field, const QByteArray &v)
{
    d_->cols[size_t(field)].setVariant(size_t(physRow), QVariant(v));
}

// Ends every bulk load. The order matters: calculated cells first, then the view, since filter and
// sort may use them, then the cursor, then the observers. A closed table becomes open by this.
void TFDMemTable::endBulkLoad()
{
    Impl &d = *d_;
    Notifier n(d, ControlsDisabled());
    n.aboutTo(Change::Reset, -1);
    for (Column &c : d.cols)
        c.shrinkToFit();
    // Shrinking copies the list, so it is done when the spare room is above a sixteenth: 1600 ids
    // may keep up to 100 unused places.
    if (d.rowIds.capacity() > d.rowIds.size() + d.rowIds.size() / 16)
        d.rowIds.shrink_to_fit();
    const bool opened = !Active();
    state_ = TDataSetState::dsBrowse;
    std::exception_ptr calcError;
    try {
        recalc(0, d.rowCount);
    } catch (...) {
        calcError = std::current_exception();
    }
    // If both calculation and filter fail, the first error is the one reported.
    if (std::exception_ptr err = rebuildView(*this, d, filtered_); err && !calcError)
        calcError = err;
    d.cur = d.visibleCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = d.cur < 0;
    n.did(Change::Reset, -1);
    if (opened)
        n.did(Change::StateChanged, -1);
    n.did(Change::CursorMoved, d.cur);
    // Thrown at the very end: the loaded rows stay in the table, and the observers have already
    // seen them.
    if (calcError)
        std::rethrow_exception(calcError);
}

} // namespace ksb::memtable
