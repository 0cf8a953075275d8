#include "UserDataProtection.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#ifdef KSB_HAVE_LIBSECRET
#include "SecretServiceKey.h"
#endif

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

QByteArray newKey()
{
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeySize) != 1)
        fail(QStringLiteral("Er kon geen sleutel gemaakt worden."));
    return key;
}

#ifdef KSB_HAVE_LIBSECRET
// Only a session that has a bus is asked: without one the library would try to start a
// bus of its own.
bool sessionHasBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

using secretservice::Lookup;

// The key kept by the Secret Service for a key folder (a data root of its own keeps a
// key of its own).
Lookup serviceKey(const QString &folder, QByteArray &key)
{
    if (!sessionHasBus())
        return Lookup::NoService;
    std::string text;
    const Lookup found = secretservice::lookup(folder.toStdString(), text);
    if (found != Lookup::Found)
        return found;
    key = QByteArray::fromBase64(QByteArray::fromStdString(text));
    if (key.size() != kKeySize)
        fail(QStringLiteral("De sleutel van de gebruiker is beschadigd."));
    return Lookup::Found;
}

bool storeServiceKey(const QString &folder, const QByteArray &key)
{
    return secretservice::store(folder.toStdString(), key.toBase64().toStdString());
}

void forgetServiceKey(const QString &folder)
{
    if (sessionHasBus())
        secretservice::forget(folder.toStdString());
}
#endif

QString keyFolder()
{
    return QFileInfo(keyPath()).absolutePath();
}

bool g_inService = false;

// The user's key, made on first use: kept by the desktop's Secret Service when the
// session has one, else in a file only its owner reads. A key file made before keeps
// serving, so what it sealed stays readable.
QByteArray userKey()
{
    std::lock_guard lock(g_lock);
    const QString path = keyPath();
    g_inService = false;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            fail(QStringLiteral("De sleutel van de gebruiker kan niet gelezen worden: %1").arg(existing.errorString()));
        const QByteArray key = existing.readAll();
        if (key.size() != kKeySize)
            fail(QStringLiteral("De sleutel van de gebruiker is beschadigd."));
        return key;
    }
#ifdef KSB_HAVE_LIBSECRET
    QByteArray kept;
    const Lookup found = serviceKey(keyFolder(), kept);
    g_inService = found == Lookup::Found;
    if (found == Lookup::Found)
        return kept;
    if (found == Lookup::NoKey) {
        const QByteArray key = newKey();
        if (storeServiceKey(keyFolder(), key)) {
            g_inService = true;
            return key;
        }
    }
#endif
    const QByteArray key = newKey();
    QDir().mkpath(QFileInfo(path).absolutePath());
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

bool UserKeyInSecretService()
{
    userKey();
    std::lock_guard lock(g_lock);
    return g_inService;
}

void ForgetUserKey()
{
    std::lock_guard lock(g_lock);
#ifdef KSB_HAVE_LIBSECRET
    forgetServiceKey(keyFolder());
#endif
    QFile::remove(keyPath());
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
