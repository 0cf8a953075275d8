#pragma once

// The contract between the shared records and every codec that reads or writes them
// (the wire marshaller, the dataset reader, copying). A record lists its fields once,
// in declaration order with inherited fields first, through visitFields(); each codec
// is a FieldVisitor. Field names, their order and the qualified class names are the
// server interface, so they are spelled exactly as the server declares them.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ksb::datasnap {

class FieldVisitor;

// A class-typed record: travels as {"type":"Unit.TClass","id":n,"fields":{...}}.
class Record {
public:
    virtual ~Record() = default;
    // "Unit.TClass", the name under which the server creates the class.
    virtual QString wireClassName() const = 0;
    // Visits every field: inherited fields first, then the own ones in declaration order.
    virtual void visitFields(FieldVisitor &v) = 0;
};

// A plain (untyped) record such as TVersie: travels as a JSON array of its field values.
class PlainRecord {
public:
    virtual ~PlainRecord() = default;
    virtual void visitFields(FieldVisitor &v) = 0;
};

// Declares the static and virtual class name of a record class:
//   class TDOCh : public ksb::datasnap::Record { KSB_RECORD(KSB500Objects, TDOCh) ... };
#define KSB_RECORD(Unit, Class)                                                                    \
public:                                                                                            \
    static QString staticWireClassName() { return QStringLiteral(#Unit "." #Class); }             \
    QString wireClassName() const override { return staticWireClassName(); }

// A field that holds one record (owned), possibly null. The slot knows the declared
// class, so a reader can refuse an object of an unrelated class.
class ObjectSlot {
public:
    virtual ~ObjectSlot() = default;
    virtual Record *get() const = 0;
    virtual QString declaredClassName() const = 0;
    // A new instance of the declared class (with its defaults).
    virtual std::unique_ptr<Record> makeDeclared() const = 0;
    // Takes ownership when the record is the declared class or a descendant; otherwise
    // returns false and leaves the slot unchanged (the record is freed).
    virtual bool set(std::unique_ptr<Record> r) = 0;
    virtual void clear() = 0;
};

// A JSON array whose elements are visited one by one (lists, fixed arrays, dictionaries).
class ArraySlot {
public:
    virtual ~ArraySlot() = default;
    virtual int size() const = 0;
    // Makes room for n elements; false when the array has a fixed other length.
    virtual bool resize(int n) = 0;
    // Calls the visitor's value() for element i.
    virtual void visitElement(int i, FieldVisitor &v) = 0;
};

// Default construction of a record as the record class wants it: classes whose
// constructor runs Initialiseren define `static constexpr bool kInitialiseOnCreate = true`
// and a member Initialiseren(); the others start zeroed.
template <class T>
std::unique_ptr<T> makeRecord()
{
    auto r = std::make_unique<T>();
    if constexpr (requires { T::kInitialiseOnCreate; }) {
        if constexpr (T::kInitialiseOnCreate)
            r->Initialiseren();
    }
    return r;
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Visits one named field. A reader that finds no such field (and decides to go on)
    // returns false from beginField and the value is left alone.
    template <class T>
    void field(const char *name, T &value);

    // Positions on the named field; the n-th call with one name in one record means the
    // n-th member of that name (a field that hides an inherited one comes twice).
    virtual bool beginField(const char *name) = 0;
    virtual void endField() = 0;

    virtual void value(int &v) = 0;
    virtual void value(qint64 &v) = 0;
    virtual void value(double &v) = 0; // also TDateTime, Currency
    virtual void value(bool &v) = 0;
    virtual void value(QString &v) = 0;
    virtual void value(QChar &v) = 0; // a one-character string
    virtual void value(ObjectSlot &slot) = 0;
    virtual void value(ArraySlot &slot) = 0;
    virtual void value(PlainRecord &rec) = 0;
};

// ---- adapters from field types to the visitor's value() overloads -------------------

template <class T>
class TypedObjectSlot final : public ObjectSlot {
public:
    explicit TypedObjectSlot(std::unique_ptr<T> &p) : m_p(p) {}
    Record *get() const override { return m_p.get(); }
    QString declaredClassName() const override { return T::staticWireClassName(); }
    std::unique_ptr<Record> makeDeclared() const override { return makeRecord<T>(); }
    bool set(std::unique_ptr<Record> r) override
    {
        T *typed = dynamic_cast<T *>(r.get());
        if (!typed)
            return false;
        r.release();
        m_p.reset(typed);
        return true;
    }
    void clear() override { m_p.reset(); }

private:
    std::unique_ptr<T> &m_p; // not owned
};

// A key and value of a dictionary entry, written as [key, value].
template <class K, class V>
class PairRecord final : public PlainRecord {
public:
    PairRecord(K &k, V &v) : m_k(k), m_v(v) {}
    void visitFields(FieldVisitor &v) override
    {
        v.field("Key", m_k);
        v.field("Value", m_v);
    }

private:
    K &m_k;
    V &m_v;
};

void visitValue(FieldVisitor &v, int &x);
void visitValue(FieldVisitor &v, qint64 &x);
void visitValue(FieldVisitor &v, double &x);
void visitValue(FieldVisitor &v, bool &x);
void visitValue(FieldVisitor &v, QString &x);
void visitValue(FieldVisitor &v, QChar &x);
void visitValue(FieldVisitor &v, QStringList &x);

template <class T>
    requires std::is_base_of_v<Record, T>
void visitValue(FieldVisitor &v, std::unique_ptr<T> &x)
{
    TypedObjectSlot<T> slot(x);
    v.value(slot);
}

template <class T>
    requires std::is_base_of_v<PlainRecord, T>
void visitValue(FieldVisitor &v, T &x)
{
    v.value(static_cast<PlainRecord &>(x));
}

// Enumerations travel as their ordinal number.
template <class T>
    requires std::is_enum_v<T>
void visitValue(FieldVisitor &v, T &x)
{
    int ordinal = static_cast<int>(x);
    v.value(ordinal);
    x = static_cast<T>(ordinal);
}

template <class T>
void visitValue(FieldVisitor &v, std::vector<T> &x);
template <class T, std::size_t N>
void visitValue(FieldVisitor &v, std::array<T, N> &x);
template <class K, class V>
void visitValue(FieldVisitor &v, std::map<K, V> &x);

template <class T>
class VectorSlot final : public ArraySlot {
public:
    explicit VectorSlot(std::vector<T> &vec) : m_vec(vec) {}
    int size() const override { return static_cast<int>(m_vec.size()); }
    bool resize(int n) override
    {
        m_vec.clear();
        m_vec.resize(static_cast<std::size_t>(n));
        return true;
    }
    void visitElement(int i, FieldVisitor &v) override { visitValue(v, m_vec[static_cast<std::size_t>(i)]); }

private:
    std::vector<T> &m_vec; // not owned
};

template <class T, std::size_t N>
class FixedArraySlot final : public ArraySlot {
public:
    explicit FixedArraySlot(std::array<T, N> &arr) : m_arr(arr) {}
    int size() const override { return static_cast<int>(N); }
    bool resize(int n) override { return n == static_cast<int>(N); }
    void visitElement(int i, FieldVisitor &v) override { visitValue(v, m_arr[static_cast<std::size_t>(i)]); }

private:
    std::array<T, N> &m_arr; // not owned
};

// Dictionaries travel as arrays of [key, value]; reading rebuilds the map. Writing visits
// the entries in place, so values that cannot be copied (owned lists) work too.
template <class K, class V>
class MapSlot final : public ArraySlot {
public:
    explicit MapSlot(std::map<K, V> &map) : m_map(map)
    {
        for (auto &entry : m_map)
            m_current.push_back(&entry);
    }
    ~MapSlot() override
    {
        if (m_read) {
            m_map.clear();
            for (auto &[k, val] : m_entries)
                m_map.insert_or_assign(std::move(k), std::move(val));
        }
    }
    int size() const override { return static_cast<int>(m_read ? m_entries.size() : m_current.size()); }
    bool resize(int n) override
    {
        m_read = true;
        m_entries.clear();
        m_entries.resize(static_cast<std::size_t>(n));
        return true;
    }
    void visitElement(int i, FieldVisitor &v) override
    {
        if (m_read) {
            auto &e = m_entries[static_cast<std::size_t>(i)];
            PairRecord<K, V> pair(e.first, e.second);
            v.value(pair);
        } else {
            // A writer only reads the key; the map's key stays untouched.
            auto *e = m_current[static_cast<std::size_t>(i)];
            PairRecord<K, V> pair(const_cast<K &>(e->first), e->second);
            v.value(pair);
        }
    }

private:
    std::map<K, V> &m_map; // not owned
    std::vector<std::pair<const K, V> *> m_current; // not owned
    std::vector<std::pair<K, V>> m_entries;
    bool m_read = false;
};

template <class T>
void visitValue(FieldVisitor &v, std::vector<T> &x)
{
    VectorSlot<T> slot(x);
    v.value(slot);
}

template <class T, std::size_t N>
void visitValue(FieldVisitor &v, std::array<T, N> &x)
{
    FixedArraySlot<T, N> slot(x);
    v.value(slot);
}

template <class K, class V>
void visitValue(FieldVisitor &v, std::map<K, V> &x)
{
    MapSlot<K, V> slot(x);
    v.value(slot);
}

template <class T>
void FieldVisitor::field(const char *name, T &value)
{
    if (beginField(name)) {
        visitValue(*this, value);
        endField();
    }
}

// The platform's generic object list under its wire class name
// "System.Generics.Collections.TObjectList<Unit.TClass>", owning its items:
//   {"type":..., "id":n, "fields":{"FItems":[records...], "FCount":k}}
template <class T>
class TObjectList final : public Record {
public:
    static QString staticWireClassName()
    {
        return QStringLiteral("System.Generics.Collections.TObjectList<") + T::staticWireClassName()
            + QLatin1Char('>');
    }
    QString wireClassName() const override { return staticWireClassName(); }
    void visitFields(FieldVisitor &v) override
    {
        int count = static_cast<int>(Items.size());
        v.field("FItems", Items);
        v.field("FCount", count);
        // The server sends its whole item buffer, unused (nil) slots included; FCount says
        // how many of them are items.
        if (count >= 0 && count < static_cast<int>(Items.size()))
            Items.resize(static_cast<std::size_t>(count));
    }

    int Count() const { return static_cast<int>(Items.size()); }
    T *operator[](int i) const { return Items[static_cast<std::size_t>(i)].get(); }
    T *Add(std::unique_ptr<T> item)
    {
        Items.push_back(std::move(item));
        return Items.back().get();
    }
    void Clear() { Items.clear(); }

    std::vector<std::unique_ptr<T>> Items;
};

} // namespace ksb::datasnap
