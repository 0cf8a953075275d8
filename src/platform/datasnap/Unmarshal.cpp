/*
 * Parses JSON with simdjson and fills records from it. readObject picks the class by the object's
 * "type", makes the record and runs its visitFields, which reads through beginField, value and
 * endField. m_cur is the value to be read next: beginField and the array loop set it, the value
 * overloads consume it. m_scopes holds the values of the records still open, and m_path the route
 * that error texts show. Objects with an "id" are remembered, so that a later "ref" can be read
 * from the same element.
 */
#include "Unmarshal.h"

#include "RecordRegistry.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ksb::datasnap {

namespace {
using simdjson::dom::element;
using simdjson::dom::element_type;

// Guards against hostile input: records nested deeper than any real record, and chains
// of references that would multiply into an unbounded number of copies.
constexpr int kMaxRecordDepth = 200;
constexpr std::size_t kMaxObjects = 1'000'000;
constexpr std::size_t kMaxReferenceCopies = 100'000;

const char *jsonTypeName(element_type t)
{
    switch (t) {
    case element_type::ARRAY: return "an array";
    case element_type::OBJECT: return "an object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return "a number";
    case element_type::STRING: return "a string";
    case element_type::BOOL: return "a Boolean";
    case element_type::NULL_VALUE: return "null";
    }
    return "an unknown value";
}

// Class names as they appear in messages; a name taken from the input is cut short.
std::string toStd(const QString &s)
{
    constexpr qsizetype kShown = 120;
    return s.size() > kShown ? s.left(kShown).toStdString() + "..." : s.toStdString();
}
} // namespace

// The element points into the parser's memory: the parser must outlive it, and its next parse
// invalidates it.
element parseJson(simdjson::dom::parser &parser, QByteArrayView json)
{
    element root;
    auto error = parser.parse(json.data(), static_cast<std::size_t>(json.size())).get(root);
    if (error)
        throw MarshalError(std::string("the text is not valid JSON (") + simdjson::error_message(error) + ")");
    return root;
}

// The element returned is valid only until the next call on the same thread, which reuses or frees
// the memory behind it.
element parseReusingBuffers(QByteArrayView json)
{
    // Texts beyond this size are parsed with buffers that the next parse on the thread
    // gives back, so a rare huge answer does not keep its memory for the thread's life.
    constexpr qsizetype kKeptSize = 64 << 20;
    struct Buffers {
        simdjson::dom::parser parser;
        std::vector<char> padded;
        simdjson::dom::parser huge;
    };
    thread_local Buffers b;
    // Capacity is above zero only after a huge parse. Its memory is freed now and not at the end
    // of that call, because the element returned then still pointed into it.
    if (b.huge.capacity() > 0)
        b.huge = simdjson::dom::parser();
    // A text of exactly 67108864 bytes still uses the kept buffers; one byte more goes to the huge
    // parser.
    if (json.size() > kKeptSize)
        return parseJson(b.huge, json);

    const std::size_t n = static_cast<std::size_t>(json.size());
    // simdjson reads beyond the end of the text, so it needs a copy with spare bytes after it. The
    // buffer only grows: a short text after a long one reuses it, which is why the padding is
    // zeroed on every call.
    if (b.padded.size() < n + simdjson::SIMDJSON_PADDING)
        b.padded.resize(n + simdjson::SIMDJSON_PADDING);
    // An empty view may have a null pointer, which memcpy does not allow even for zero bytes.
    if (n)
        std::memcpy(b.padded.data(), json.data(), n);
    std::memset(b.padded.data() + n, 0, simdjson::SIMDJSON_PADDING);
    element root;
    // `false` tells simdjson not to make a padded copy of its own; the padding above is what
    // permits this.
    auto error = b.parser.parse(b.padded.data(), n, false).get(root);
    if (error)
        throw MarshalError(std::string("the text is not valid JSON (") + simdjson::error_message(error) + ")");
    return root;
}

void Unmarshaller::limitToMessage(std::size_t bytes)
{
    m_messageBytes = bytes;
    // The limit grows with the message but does not drop below kMinimumCost, so the flat charge
    // per object does not refuse a small message.
    m_costLimit = std::max(kMinimumCost, bytes * kCostPerByte);
}

// Roughly the memory a value takes once read: a record, a text in UTF-16, a list slot.
void Unmarshaller::charge(std::size_t cost)
{
    // The readers charge before they allocate, so a message that would grow too large is refused
    // before that memory is taken. Costs only add up; nothing is given back.
    m_cost += cost;
    if (m_cost > m_costLimit)
        fail("the message would take more than " + std::to_string(kCostPerByte) + " times its size of "
             + std::to_string(m_messageBytes) + " bytes to read (references to large objects?); it is refused");
}

// A read that threw leaves scopes, path and reference depth as they stood, since they are unwound
// on success only; clearing them makes the next read start fresh. The remembered ids, the object
// counts and the cost are not reset here, so they carry over from one readInto to the next.
void Unmarshaller::startTopLevel(element e)
{
    m_cur = e;
    m_scopes.clear();
    m_path.clear();
    m_insideReference = 0;
}

// Only the outermost class is shown. The steps class A, field Items, index 3, class B, field Name
// give "A.Items[3].Name".
std::string Unmarshaller::where() const
{
    std::string out;
    bool rootClassShown = false;
    for (const PathStep &step : m_path) {
        if (step.isClass) {
            if (!rootClassShown) {
                // A class name is text from the message, so its length in the error is limited.
                out.append(step.name.substr(0, 120));
                rootClassShown = true;
            }
        } else if (step.index >= 0) {
            out += '[' + std::to_string(step.index) + ']';
        } else {
            if (!out.empty())
                out += '.';
            out.append(step.name);
        }
    }
    return out.empty() ? std::string("value") : out;
}

void Unmarshaller::fail(const std::string &problem) const
{
    throw MarshalError(where() + ": " + problem);
}

void Unmarshaller::wrongType(const char *expected) const
{
    fail(std::string("expected ") + expected + ", found " + jsonTypeName(m_cur.type()));
}

// Returns true or throws. Each successful call needs its endField, which removes the path step
// added here.
bool Unmarshaller::beginField(const char *name)
{
    if (m_scopes.empty())
        throw MarshalError("a field was read outside of a record");
    Scope &s = m_scopes.back();
    // Added before the lookup, so that the error for a missing field names that field.
    m_path.push_back({std::string_view(name)});
    if (s.positional) {
        // A positional record takes the next array value whatever the name is, so the name serves
        // only the error text.
        if (s.next == s.end)
            fail("missing (the record has only " + std::to_string(s.position) + " values)");
        m_cur = *s.next;
        ++s.next;
        ++s.position;
        return true;
    }
    // The n-th visit of a name takes its n-th member: the first unused one in order.
    const std::string_view key(name);
    // Fields visited in document order are found at the first step. For members a, b, c visited as
    // b, a, c, firstUnused stays 0 after b, and after a it moves past both to 2.
    for (std::size_t i = s.firstUnused; i < s.members.size(); ++i) {
        Member &m = s.members[i];
        if (!m.used && m.key == key) {
            m.used = true;
            while (s.firstUnused < s.members.size() && s.members[s.firstUnused].used)
                ++s.firstUnused;
            m_cur = m.value;
            return true;
        }
    }
    fail("missing field");
}

void Unmarshaller::endField()
{
    m_path.pop_back();
}

void Unmarshaller::value(int &v)
{
    std::int64_t i;
    // get() returns an error code, true on failure. A number written with a fraction, such as 1.0,
    // does not count as an integer.
    if (m_cur.get_int64().get(i))
        wrongType("an integer");
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        fail("the number does not fit a 32-bit integer");
    v = static_cast<int>(i);
}

void Unmarshaller::value(qint64 &v)
{
    std::int64_t i;
    if (m_cur.get_int64().get(i))
        wrongType("an integer");
    v = i;
}

void Unmarshaller::value(double &v)
{
    // A whole value may be written as 5 instead of 5.0, and simdjson then gives it an integer
    // type, so all three number types are accepted.
    switch (m_cur.type()) {
    case element_type::DOUBLE:
    case element_type::INT64:
    case element_type::UINT64: {
        double d;
        if (m_cur.get_double().get(d))
            wrongType("a number");
        v = d;
        return;
    }
    default:
        wrongType("a number");
    }
}

void Unmarshaller::value(bool &v)
{
    bool b;
    if (m_cur.get_bool().get(b))
        wrongType("true or false");
    v = b;
}

void Unmarshaller::value(QString &v)
{
    std::string_view s;
    if (m_cur.get_string().get(s))
        wrongType("a string");
    // UTF-8 text of n bytes needs at most 2n bytes in UTF-16; ten bytes are charged 36.
    charge(16 + 2 * s.size());
    v = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void Unmarshaller::value(QChar &v)
{
    std::string_view s;
    if (m_cur.get_string().get(s))
        wrongType("a one-character string");
    const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    // size() counts UTF-16 units, so a character that needs a surrogate pair is refused as two.
    if (text.size() != 1)
        fail("expected a one-character string, found " + std::to_string(text.size()) + " characters");
    v = text.at(0);
}

void Unmarshaller::value(ArraySlot &slot)
{
    simdjson::dom::array arr;
    if (m_cur.get_array().get(arr))
        wrongType("an array");
    const std::size_t n = arr.size();
    charge(16 + 16 * n);
    // The range test comes first because the cast is only right for an n that fits an int. The
    // slot can refuse a length by returning false.
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max()) || !slot.resize(static_cast<int>(n)))
        fail("expected " + std::to_string(slot.size()) + " elements, found " + std::to_string(n));
    int i = 0;
    for (element e : arr) {
        m_cur = e;
        // visitElement reads from m_cur, and the index step lets an error inside the element show
        // its position.
        m_path.push_back({{}, i});
        slot.visitElement(i, *this);
        m_path.pop_back();
        ++i;
    }
}

void Unmarshaller::value(PlainRecord &rec)
{
    simdjson::dom::array arr;
    if (m_cur.get_array().get(arr))
        wrongType("an array of the record's values");
    Scope s;
    // The array carries no names, so visitFields must visit the fields in the order in which the
    // values were written.
    s.positional = true;
    s.next = arr.begin();
    s.end = arr.end();
    m_scopes.push_back(std::move(s));
    rec.visitFields(*this);
    m_scopes.pop_back();
}

void Unmarshaller::value(ObjectSlot &slot)
{
    readObject(m_cur, slot, 0);
}

void Unmarshaller::readInto(element e, ObjectSlot &slot)
{
    startTopLevel(e);
    value(slot);
}

void Unmarshaller::readObject(element e, ObjectSlot &slot, int refHops)
{
    // wrongType describes m_cur, and behind a reference `e` is not the element that was set last.
    m_cur = e;
    if (e.is_null()) {
        slot.clear();
        return;
    }
    simdjson::dom::object obj;
    if (e.get_object().get(obj))
        wrongType("an object or null");

    std::string_view type;
    // A missing "type" and one that is no string both give an error code here, so one message
    // covers both.
    if (obj["type"].get_string().get(type))
        fail("expected an object with a \"type\" text (class " + toStd(slot.declaredClassName()) + ")");

    std::int64_t ref;
    // The branch is entered when "ref" is there and an integer. The remembered element is read
    // again from its JSON, so each reference yields a record of its own, not a shared one.
    if (!obj["ref"].get_int64().get(ref)) {
        auto it = m_objectsById.find(ref);
        if (it == m_objectsById.end())
            fail("reference to object " + std::to_string(ref) + ", which was not read before");
        if (refHops > kMaxRecordDepth)
            fail("references nested too deeply");
        // A counter and not a flag, since references nest. While it is above zero, nested objects
        // count as copies too.
        ++m_insideReference;
        readObject(it->second, slot, refHops + 1);
        --m_insideReference;
        return;
    }

    if (++m_objectCount > kMaxObjects)
        fail("too many objects in one message");
    if (m_insideReference > 0 && ++m_referenceCopies > kMaxReferenceCopies)
        fail("too many copies of referenced objects in one message");
    // Each open record has one scope, so the size is the nesting depth; with 201 open, the next
    // object is refused.
    if (m_scopes.size() > static_cast<std::size_t>(kMaxRecordDepth))
        fail("records nested too deeply");

    simdjson::dom::object fieldsSeen;
    // An object without "fields" is charged for none here and refused further down, after its
    // class was checked. Ten fields cost 128 + 320 = 448.
    charge(128 + 32 * (obj["fields"].get_object().get(fieldsSeen) ? 0 : fieldsSeen.size()));

    const QString declared = slot.declaredClassName();
    const auto typeName = [type] { return QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())); };
    std::unique_ptr<Record> r;
    // Nearly every object is of its declared class: that is seen without a copy of the name.
    if (QAnyStringView::equal(QUtf8StringView(type.data(), static_cast<qsizetype>(type.size())), declared)) {
        r = slot.makeDeclared();
    } else {
        // A descendant must be registered to be read; the declared class need not be, as the slot
        // makes it itself.
        r = RecordRegistry::instance().create(typeName());
        if (!r)
            fail("unknown class " + toStd(typeName()) + " where " + toStd(declared) + " was expected");
    }
    if (!slot.set(std::move(r)))
        fail("class " + toStd(typeName()) + " is not " + toStd(declared) + " nor a descendant of it");

    simdjson::dom::object fields;
    if (obj["fields"].get_object().get(fields)) {
        // The slot already holds the new record with no field read, so it is emptied before the
        // error leaves.
        slot.clear();
        fail("object of class " + toStd(typeName()) + " has no \"fields\" object");
    }

    Scope s;
    // Members stay a list in document order, repeats included, so a name that occurs twice can
    // serve two visits.
    s.members.reserve(fields.size());
    for (auto kv : fields)
        s.members.push_back({kv.key, kv.value});
    m_scopes.push_back(std::move(s));
    m_path.push_back({type, -1, true});
    try {
        // Nested values move m_cur on, so the code after this call takes what it needs from `obj`
        // and `e`.
        slot.get()->visitFields(*this);
    } catch (...) {
        slot.clear(); // never hand out a half-read record
        throw;
    }
    m_path.pop_back();
    m_scopes.pop_back();

    // Remembered only after its fields were read, so a reference inside the object does not find
    // the object itself. A repeated id replaces the earlier entry for later references.
    std::int64_t id;
    if (!obj["id"].get_int64().get(id))
        m_objectsById[id] = e;
}

} // namespace ksb::datasnap
