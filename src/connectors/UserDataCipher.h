#pragma once

// The cipher of the user's protected data (AES-256-GCM) and its random numbers. They are
// OpenSSL's, which sits in the program module libksb_cipher.so, loaded the first time data
// is protected or read, so that the program starts without it.

#include <QByteArray>
#include <QString>

namespace ksb::connectors::cipher {

// What the module hands out; sizeof(Calls) as it was built first, so that a module of
// another build is not used.
struct Calls {
    size_t size;
    // `count` random bytes into `out`; false when none could be made.
    bool (*randomBytes)(char *out, int count);
    // `plain` sealed with `key` (32 bytes) and `nonce` (12 bytes) into `out` and its 16-byte
    // `tag`; false when it failed.
    bool (*seal)(const QByteArray &key, const QByteArray &nonce, const QByteArray &plain, QByteArray *out,
                 QByteArray *tag);
    // `sealed` opened with `key`, `nonce` and `tag` into `out`; false when it does not open
    // (changed, or sealed with another key).
    bool (*open)(const QByteArray &key, const QByteArray &nonce, const QByteArray &tag, const QByteArray &sealed,
                 QByteArray *out);
};

// The module's table, null with the reason in *error when it cannot be loaded.
const Calls *calls(QString *error);

} // namespace ksb::connectors::cipher

// The module's factory.
extern "C" const ksb::connectors::cipher::Calls *ksb_cipher_calls();
