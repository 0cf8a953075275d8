/*
 * Makes deep copies of records using only their visitFields. Capture visits the source and stores
 * its values in a tree of Items; Replay then visits the target and puts them back in the same
 * order, checking names and types. Both visits must therefore produce the same sequence of fields.
 * The factory creates records by class name, so cloneRecord returns null until setRecordFactory
 * has supplied one.
 */
#include "RecordCopy.h"

#include <variant>
#include <vector>

namespace ksb::objects {

using ksb::datasnap::ArraySlot;
using ksb::datasnap::FieldVisitor;
using ksb::datasnap::ObjectSlot;
using ksb::datasnap::PlainRecord;
using ksb::datasnap::Record;

namespace {

// A static inside a function is built on first use, so the factory can be set during program start
// without depending on the order in which source files are initialised.
RecordFactory &factory()
{
    static RecordFactory f;
    return f;
}

// Declared ahead because an Item can hold lists of Items; std::vector accepts a type that is
// completed later.
struct Item;
using Items = std::vector<Item>;

// A nested record or list, kept apart from the scalars so that the kind is checked
// when the value is written back.
struct ObjectValue {
    std::unique_ptr<Record> rec; // the deep copy; moved into the target on replay
};
struct ArrayValue {
    Items elements;
};
struct PlainValue {
    Items fields;
};

struct Item {
    QByteArray name; // empty for array elements
    // Replay asks for the exact alternative: a value captured as int does not fit a double field.
    std::variant<int, qint64, double, bool, QString, QChar, ObjectValue, ArrayValue, PlainValue> value;
};

// Collects the values of one record in visiting order.
class Capture final : public FieldVisitor {
public:
    // The top of the stack is the list that receives values; nested lists and records push their
    // own and pop it when done.
    explicit Capture(Items &out) { m_stack.push_back(&out); }

    bool beginField(const char *name) override
    {
        m_name = name;
        return true;
    }
    void endField() override { m_name.clear(); }

    void value(int &v) override { push(v); }
    void value(qint64 &v) override { push(v); }
    void value(double &v) override { push(v); }
    void value(bool &v) override { push(v); }
    void value(QString &v) override { push(v); }
    void value(QChar &v) override { push(v); }
    void value(ObjectSlot &slot) override
    {
        ObjectValue ov;
        // An empty slot, or an object for which no instance can be made, is stored without a
        // record, and Replay then clears the target slot.
        if (Record *r = slot.get()) {
            std::unique_ptr<Record> copy;
            // The slot can create its declared class itself, even without a factory. An object of
            // another class goes through the factory under its own name, so the copy keeps that
            // class.
            if (r->wireClassName() == slot.declaredClassName())
                copy = slot.makeDeclared();
            else if (factory())
                copy = factory()(r->wireClassName());
            if (copy) {
                detail::copyVisited([r](FieldVisitor &v) { r->visitFields(v); },
                                    [&copy](FieldVisitor &v) { copy->visitFields(v); });
                ov.rec = std::move(copy);
            }
        }
        push(std::move(ov));
    }
    void value(ArraySlot &slot) override
    {
        ArrayValue av;
        // Visiting the elements overwrites m_name, so the name is kept aside and restored before
        // the list is stored under it. The list is moved only after its pointer has left the
        // stack.
        const QByteArray name = m_name;
        m_stack.push_back(&av.elements);
        for (int i = 0; i < slot.size(); ++i) {
            m_name.clear();
            slot.visitElement(i, *this);
        }
        m_stack.pop_back();
        m_name = name;
        push(std::move(av));
    }
    void value(PlainRecord &rec) override
    {
        PlainValue pv;
        const QByteArray name = m_name;
        m_stack.push_back(&pv.fields);
        rec.visitFields(*this);
        m_stack.pop_back();
        m_name = name;
        push(std::move(pv));
    }

private:
    template <class V>
    void push(V &&v)
    {
        m_stack.back()->push_back(Item{m_name, std::forward<V>(v)});
    }

    std::vector<Items *> m_stack;
    QByteArray m_name;
};

// Writes captured values back in the same order; stops at the first mismatch.
class Replay final : public FieldVisitor {
public:
    explicit Replay(Items &in) { m_stack.push_back({&in, 0}); }

    bool beginField(const char *name) override
    {
        // Only compares the name; the position moves on when next() fetches the value. After one
        // mismatch every later field is refused, while fields already written keep their new
        // values.
        Frame &f = m_stack.back();
        if (m_stopped || f.pos >= f.items->size() || (*f.items)[f.pos].name != name) {
            m_stopped = true;
            return false;
        }
        return true;
    }
    void endField() override {}

    void value(int &v) override { take(v); }
    void value(qint64 &v) override { take(v); }
    void value(double &v) override { take(v); }
    void value(bool &v) override { take(v); }
    void value(QString &v) override { take(v); }
    void value(QChar &v) override { take(v); }
    void value(ObjectSlot &slot) override
    {
        Item *it = next();
        if (!it)
            return;
        auto *ov = std::get_if<ObjectValue>(&it->value);
        if (!ov) {
            m_stopped = true;
            return;
        }
        if (!ov->rec) {
            slot.clear();
            return;
        }
        // The copy was made for this slot's class or a descendant of it.
        slot.set(std::move(ov->rec));
    }
    void value(ArraySlot &slot) override
    {
        Item *it = next();
        if (!it)
            return;
        auto *av = std::get_if<ArrayValue>(&it->value);
        // A target that cannot take the captured number of elements ends the replay, just as a
        // wrong type does.
        if (!av || !slot.resize(static_cast<int>(av->elements.size()))) {
            m_stopped = true;
            return;
        }
        m_stack.push_back({&av->elements, 0});
        for (int i = 0; i < slot.size() && !m_stopped; ++i)
            slot.visitElement(i, *this);
        m_stack.pop_back();
    }
    void value(PlainRecord &rec) override
    {
        Item *it = next();
        if (!it)
            return;
        auto *pv = std::get_if<PlainValue>(&it->value);
        if (!pv) {
            m_stopped = true;
            return;
        }
        m_stack.push_back({&pv->fields, 0});
        rec.visitFields(*this);
        m_stack.pop_back();
    }

private:
    struct Frame {
        Items *items;
        std::size_t pos;
    };

    // Hands out the next item of the innermost frame and steps past it; running out of items also
    // stops the replay.
    Item *next()
    {
        Frame &f = m_stack.back();
        if (m_stopped || f.pos >= f.items->size()) {
            m_stopped = true;
            return nullptr;
        }
        return &(*f.items)[f.pos++];
    }

    template <class V>
    void take(V &v)
    {
        Item *it = next();
        if (!it)
            return;
        if (auto *p = std::get_if<V>(&it->value))
            v = std::move(*p);
        else
            m_stopped = true;
    }

    std::vector<Frame> m_stack;
    bool m_stopped = false;
};

} // namespace

void setRecordFactory(RecordFactory f)
{
    factory() = std::move(f);
}

namespace detail {
// Values are moved out of the items during replay, so one capture serves one target. No result is
// returned: after a mismatch the target is left partly filled.
void copyVisited(const std::function<void(FieldVisitor &)> &visitSource,
                 const std::function<void(FieldVisitor &)> &visitTarget)
{
    Items items;
    Capture capture(items);
    visitSource(capture);
    Replay replay(items);
    visitTarget(replay);
}
} // namespace detail

// Returns a copy owned by the caller, or null for a null source, a missing factory or a class the
// factory does not make.
std::unique_ptr<Record> cloneRecord(const Record *src)
{
    if (!src || !factory())
        return nullptr;
    std::unique_ptr<Record> copy = factory()(src->wireClassName());
    if (!copy)
        return nullptr;
    // The cast is needed because visitFields is also used for writing and so is not const; Capture
    // only copies the values it is handed.
    auto *s = const_cast<Record *>(src);
    detail::copyVisited([s](FieldVisitor &v) { s->visitFields(v); },
                        [&copy](FieldVisitor &v) { copy->visitFields(v); });
    return copy;
}

} // namespace ksb::objects
