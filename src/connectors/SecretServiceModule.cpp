// The program module libksb_secretservice.so: the user's data key in the desktop's
// Secret Service through libsecret, loaded the first time the key is asked for.

#include "SecretServiceKey.h"

#include <libsecret/secret.h>

namespace ksb::connectors::secretservice {

namespace {

const SecretSchema *keySchema()
{
    // The entry with the null name ends the attribute list. SECRET_SCHEMA_NONE makes the schema
    // name part of the match, so renaming it or "folder" would leave keys already stored unfound.
    static const SecretSchema schema = {"be.ksb.UserDataKey",
                                        SECRET_SCHEMA_NONE,
                                        {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

Lookup lookupKey(const std::string &folder, std::string &base64Key)
{
    GError *error = nullptr;
    gchar *text = secret_password_lookup_sync(keySchema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    // Tested before the text: a null text without an error means that no key is kept, while any
    // error becomes NoService. base64Key is written only for Found.
    if (error) {
        g_error_free(error);
        return Lookup::NoService;
    }
    if (!text)
        return Lookup::NoKey;
    base64Key = text;
    secret_password_free(text);
    return Lookup::Found;
}

// A key already kept for the same folder is replaced, as libsecret updates the item whose
// attributes match.
bool storeKey(const std::string &folder, const std::string &base64Key)
{
    GError *error = nullptr;
    const gboolean stored = secret_password_store_sync(keySchema(), SECRET_COLLECTION_DEFAULT,
                                                       "KSB: sleutel van de gebruikersgegevens", base64Key.c_str(),
                                                       nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error) {
        g_error_free(error);
        return false;
    }
    return stored;
}

// A failure is dropped, so the caller cannot tell whether a key was removed.
void forgetKey(const std::string &folder)
{
    GError *error = nullptr;
    secret_password_clear_sync(keySchema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error)
        g_error_free(error);
}

} // namespace

class ServiceStore final : public SecretStore {
public:
    Lookup lookup(const std::string &folder, std::string &base64Key) const override
    {
        return lookupKey(folder, base64Key);
    }
    bool store(const std::string &folder, const std::string &base64Key) const override
    {
        return storeKey(folder, base64Key);
    }
    void forget(const std::string &folder) const override { forgetKey(folder); }
};

} // namespace ksb::connectors::secretservice

// C linkage keeps the name unmangled, so that it can be found by the text "ksb_secret_store";
// default visibility exports it even in a build that hides symbols.
extern "C" __attribute__((visibility("default"))) const ksb::connectors::secretservice::SecretStore *ksb_secret_store()
{
    // Built on the first call and owned by the module: callers share this one object and, its base
    // destructor being protected, cannot delete it through the returned pointer.
    static const ksb::connectors::secretservice::ServiceStore store;
    return &store;
}
