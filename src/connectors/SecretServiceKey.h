#pragma once

// The user's data key in the desktop's Secret Service (through libsecret), one per key
// folder. libsecret (with gio and its libraries) sits in the program module
// libksb_secretservice.so, loaded the first time the key is asked for. Kept apart from
// Qt: the library's headers and Qt's keywords do not mix.

#include <string>

namespace ksb::connectors::secretservice {

enum class Lookup { NoService, NoKey, Found };

// The key (as base64) kept for a folder; NoService when no Secret Service answers.
// These three raise std::runtime_error with the reason when the module cannot be loaded:
// a key kept in the service must not be taken for one that is missing.
Lookup lookup(const std::string &folder, std::string &base64Key);
bool store(const std::string &folder, const std::string &base64Key);
void forget(const std::string &folder);

// What the module does.
class SecretStore {
public:
    virtual Lookup lookup(const std::string &folder, std::string &base64Key) const = 0;
    virtual bool store(const std::string &folder, const std::string &base64Key) const = 0;
    virtual void forget(const std::string &folder) const = 0;

protected:
    ~SecretStore() = default;
};

} // namespace ksb::connectors::secretservice

// The module's factory.
extern "C" const ksb::connectors::secretservice::SecretStore *ksb_secret_store();
