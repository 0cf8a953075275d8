#pragma once

// The user's data key in the desktop's Secret Service (through libsecret), one per key
// folder. Kept apart from Qt: the library's headers and Qt's keywords do not mix.

#include <string>

namespace ksb::connectors::secretservice {

enum class Lookup { NoService, NoKey, Found };

// The key (as base64) kept for a folder; NoService when no Secret Service answers.
Lookup lookup(const std::string &folder, std::string &base64Key);
bool store(const std::string &folder, const std::string &base64Key);
void forget(const std::string &folder);

} // namespace ksb::connectors::secretservice
