// The program module libksb_cipher.so: the cipher of the user's protected data with
// OpenSSL (UserDataCipher.h), so that OpenSSL is loaded when data is first protected.
#include "UserDataCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// data() detaches a shared array first, so writing through this pointer doesn't change other
// copies.
unsigned char *bytes(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

// RAND_bytes answers 1 on success; after any other result the contents of `out` must not be used.
bool randomBytes(char *out, int count)
{
    return RAND_bytes(reinterpret_cast<unsigned char *>(out), count) == 1;
}

// The key and nonce lengths are not handed to OpenSSL, so the caller must pass 32 and 12 bytes. A
// nonce must not be used twice with one key.
bool seal(const QByteArray &key, const QByteArray &nonce, const QByteArray &plain, QByteArray *out, QByteArray *tag)
{
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    out->resize(plain.size());
    tag->resize(16);
    int len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(*out), &len, bytes(plain), static_cast<int>(plain.size())) != 1)
        return false;
    const int total = len;
    // The tag exists only once the final step has run, hence this order. GCM adds no padding, so
    // the sealed bytes are as many as the plain ones.
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(*out) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag->size()), tag->data()) != 1)
        return false;
    out->truncate(total + len);
    return true;
}

// Decrypted bytes already stand in `out` before the tag is checked, so its contents count only
// when the result is true.
bool open(const QByteArray &key, const QByteArray &nonce, const QByteArray &tag, const QByteArray &sealed,
          QByteArray *out)
{
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    out->resize(sealed.size());
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(*out), &len, bytes(sealed), static_cast<int>(sealed.size())) != 1)
        return false;
    const int total = len;
    // The control call takes a pointer to writable memory, which the const tag can't give.
    QByteArray tagCopy = tag;
    // The expected tag has to be set before the final step, because that step compares it.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagCopy.size()), tagCopy.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(*out) + total, &len) != 1)
        return false;
    out->truncate(total + len);
    return true;
}

} // namespace

// C linkage and default visibility keep the symbol findable under its plain name.
extern "C" __attribute__((visibility("default"))) const ksb::connectors::cipher::Calls *ksb_cipher_calls()
{
    static const ksb::connectors::cipher::Calls calls{sizeof(ksb::connectors::cipher::Calls), &randomBytes, &seal, &open};
    return &calls;
}
