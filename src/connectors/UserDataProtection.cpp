#include "UserDataProtection.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace ksb::connectors {

namespace {

const QByteArray kMarker = QByteArrayLiteral("KSB-SEALED-1\n");
constexpr int kKeySize = 32, kNonceSize = 12, kTagSize = 16;

std::mutex g_lock;
QString g_folder;

QString keyPath()
{
    const QString folder = g_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : g_folder;
    return QDir(folder).filePath(QStringLiteral("userdata.key"));
}

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// The user's key, made on first use.
QByteArray userKey()
{
    std::lock_guard lock(g_lock);
    const QString path = keyPath();
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            fail(QStringLiteral("De sleutel van de gebruiker kan niet gelezen worden: %1").arg(existing.errorString()));
        const QByteArray key = existing.readAll();
        if (key.size() != kKeySize)
            fail(QStringLiteral("De sleutel van de gebruiker is beschadigd."));
        return key;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeySize) != 1)
        fail(QStringLiteral("Er kon geen sleutel gemaakt worden."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("De sleutel van de gebruiker kan niet bewaard worden: %1").arg(file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key);
    if (!file.commit())
        fail(QStringLiteral("De sleutel van de gebruiker kan niet bewaard worden: %1").arg(file.errorString()));
    return key;
}

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

void setUserKeyFolder(const QString &folder)
{
    std::lock_guard lock(g_lock);
    g_folder = folder;
}

QByteArray ProtectForUser(const QByteArray &plain)
{
    const QByteArray key = userKey();
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceSize) != 1)
        fail(QStringLiteral("Er kon geen sleutel gemaakt worden."));
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(plain.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    int len = 0, total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *n = reinterpret_cast<const unsigned char *>(nonce.constData());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, n) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
               reinterpret_cast<const unsigned char *>(plain.constData()), static_cast<int>(plain.size()))
            != 1)
        fail(QStringLiteral("De gegevens konden niet beveiligd worden."));
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        fail(QStringLiteral("De gegevens konden niet beveiligd worden."));
    out.truncate(total + len);
    return kMarker + (nonce + tag + out).toBase64() + '\n';
}

std::optional<QByteArray> UnprotectForUser(const QByteArray &sealed)
{
    if (!sealed.startsWith(kMarker))
        return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(kMarker.size()).trimmed());
    if (raw.size() < kNonceSize + kTagSize)
        fail(QStringLiteral("De beveiligde gegevens zijn beschadigd."));
    const QByteArray key = userKey();
    const QByteArray nonce = raw.left(kNonceSize), tag = raw.mid(kNonceSize, kTagSize),
                     data = raw.mid(kNonceSize + kTagSize);
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(data.size(), Qt::Uninitialized);
    int len = 0, total = 0;
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()),
               reinterpret_cast<const unsigned char *>(nonce.constData()))
            != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
               reinterpret_cast<const unsigned char *>(data.constData()), static_cast<int>(data.size()))
            != 1)
        fail(QStringLiteral("De beveiligde gegevens konden niet gelezen worden."));
    total = len;
    QByteArray tagCopy = tag;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tagCopy.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1)
        fail(QStringLiteral("De beveiligde gegevens zijn gewijzigd of horen bij een andere gebruiker."));
    out.truncate(total + len);
    return out;
}

} // namespace ksb::connectors
