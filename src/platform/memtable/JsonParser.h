#pragma once

// A DOM parser for the decoders of this library. Small documents reuse one parser per
// thread; a large one gets its own, so a thread does not keep the buffers of its
// largest document for the rest of its life.

#include <memory>
#include <simdjson.h>

namespace ksb::memtable {

class JsonParser {
public:
    explicit JsonParser(size_t documentSize)
    {
        if (documentSize > kReuseLimit)
            own_ = std::make_unique<simdjson::dom::parser>();
    }
    simdjson::dom::parser &get()
    {
        thread_local simdjson::dom::parser shared;
        return own_ ? *own_ : shared;
    }

private:
    static constexpr size_t kReuseLimit = 1u << 20;
    std::unique_ptr<simdjson::dom::parser> own_;
};

} // namespace ksb::memtable
