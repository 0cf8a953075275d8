#pragma once

// Reading records (and any other field value) from a parsed JSON value, for the remote
// calls that parse an answer once and read its parameters one by one. Uses simdjson's
// DOM, which keeps object members in order, repeated names included.
//
// Error policy: throws MarshalError with the path of the offending field; nothing is
// logged. After a failure the value being read may be partly filled and must be dropped.

#include "MarshalError.h"
#include "Record.h"

#include <QByteArrayView>

#include <simdjson.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ksb::datasnap {

// Parses JSON text with the given parser; throws MarshalError when it is not valid JSON.
// The element lives as long as the parser and its next parse.
simdjson::dom::element parseJson(simdjson::dom::parser &parser, QByteArrayView json);

// Parses JSON text with this thread's own parser, whose buffers are kept for the next
// text (large answers are parsed many times; fresh buffers cost more than the parse).
// The element is valid until the next call of parseReusingBuffers on the same thread,
// so the caller reads it completely before anything else parses.
simdjson::dom::element parseReusingBuffers(QByteArrayView json);

// Reads the values of one message. References ({"type":...,"ref":n}) resolve to a copy of
// the object with that id read earlier by the same Unmarshaller, since fields own their
// records. Only the expected class or a registered descendant of it is ever created.
//
// What a message may cost is bounded: the values read (records, texts, list elements,
// references copies included) may take at most kCostPerByte times the message's size
// (at least kMinimumCost), so a small message of references to a large object cannot
// exhaust the memory of the side that reads it. Past that the message is refused with a
// MarshalError saying so.
class Unmarshaller final : public FieldVisitor {
public:
    static constexpr std::size_t kCostPerByte = 32;
    static constexpr std::size_t kMinimumCost = 4u << 20;

    Unmarshaller() = default;
    // Bounds the cost of the values read to that of a message of `bytes` bytes; without
    // it the bound is that of a 64 MB message.
    void limitToMessage(std::size_t bytes);

    // Reads one value of any field type (int, QString, std::unique_ptr<T> of a record,
    // vector, map, plain record, ...) from the element.
    template <class T>
    void read(simdjson::dom::element e, T &x)
    {
        startTopLevel(e);
        visitValue(*this, x);
    }
    // The record of class T (or a registered descendant); nullptr for JSON null.
    template <class T>
    std::unique_ptr<T> readRecord(simdjson::dom::element e)
    {
        std::unique_ptr<T> r;
        read(e, r);
        return r;
    }
    void readInto(simdjson::dom::element e, ObjectSlot &slot);

    bool beginField(const char *name) override;
    void endField() override;
    void value(int &v) override;
    void value(qint64 &v) override;
    void value(double &v) override;
    void value(bool &v) override;
    void value(QString &v) override;
    void value(QChar &v) override;
    void value(ObjectSlot &slot) override;
    void value(ArraySlot &slot) override;
    void value(PlainRecord &rec) override;

private:
    struct Member {
        std::string_view key;
        simdjson::dom::element value;
        bool used = false;
    };
    // One record being read: by name from "fields", or by position from a plain record.
    struct Scope {
        bool positional = false;
        std::vector<Member> members;   // by name
        std::size_t firstUnused = 0;   // by name: where the search starts
        simdjson::dom::array::iterator next, end; // by position
        int position = 0;
    };
    struct PathStep {
        std::string_view name; // a field or a class name
        int index = -1;        // an array element when >= 0
        bool isClass = false;
    };

    void startTopLevel(simdjson::dom::element e);
    void readObject(simdjson::dom::element e, ObjectSlot &slot, int refHops);
    [[noreturn]] void fail(const std::string &problem) const;
    [[noreturn]] void wrongType(const char *expected) const;
    std::string where() const;

    simdjson::dom::element m_cur;
    std::vector<Scope> m_scopes;
    std::vector<PathStep> m_path;
    std::unordered_map<std::int64_t, simdjson::dom::element> m_objectsById;
    void charge(std::size_t cost);

    std::size_t m_objectCount = 0;
    std::size_t m_cost = 0;
    std::size_t m_costLimit = kCostPerByte * (std::size_t(64) << 20);
    std::size_t m_messageBytes = std::size_t(64) << 20;
    std::size_t m_referenceCopies = 0;
    int m_insideReference = 0;
};

} // namespace ksb::datasnap
