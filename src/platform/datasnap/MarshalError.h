#pragma once

#include <stdexcept>
#include <string>

namespace ksb::datasnap {

// Raised when a record or dataset cannot be written to or read from its JSON form: bad
// JSON, a missing field, a value of the wrong JSON type, an unknown or unrelated class.
// The message names classes, fields and JSON types only, never a field's value, since
// records carry passwords and secrets.
class MarshalError : public std::runtime_error {
public:
    explicit MarshalError(const std::string &what) : std::runtime_error(what) {}
};

} // namespace ksb::datasnap
