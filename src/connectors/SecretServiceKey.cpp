/*
 * Forwards each key call to the store object that the module's factory returns, asking for it anew
 * every time and throwing when there is none.
 */
#include "SecretServiceKey.h"

#include "Modules.h"

#include <stdexcept>

namespace ksb::connectors::secretservice {

namespace {

const SecretStore &secretStore()
{
    QString error;
    // decltype only takes the factory's type and is unevaluated, so the program needs no link-time
    // reference to the module.
    const auto factory = rtl::moduleFactory<decltype(&ksb_secret_store)>("libksb_secretservice.so",
                                                                        "ksb_secret_store", &error);
    const SecretStore *store = factory ? factory() : nullptr;
    if (!store)
        throw std::runtime_error(error.toStdString());
    return *store;
}

} // namespace

Lookup lookup(const std::string &folder, std::string &base64Key)
{
    return secretStore().lookup(folder, base64Key);
}

bool store(const std::string &folder, const std::string &base64Key)
{
    return secretStore().store(folder, base64Key);
}

void forget(const std::string &folder)
{
    secretStore().forget(folder);
}

} // namespace ksb::connectors::secretservice
