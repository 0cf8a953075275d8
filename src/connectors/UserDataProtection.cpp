/*
 * Seals small pieces of data with a key of the user and opens them again. Both directions take the
 * cipher from a module loaded at run time and the key from userKey(), which tries the key file,
 * then the Secret Service where that is built in, and otherwise makes a new key file. The key
 * folder and the note of where the last key came from are shared state behind one mutex. The
 * folder has to be set before data is sealed, since another folder means another key. Failures are
 * thrown as std::runtime_error.
 */
#include "UserDataProtection.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "Modules.h"
#include "UserDataCipher.h"

#ifdef KSB_HAVE_LIBSECRET
#include "SecretServiceKey.h"
#endif

#include <memory>
#include <mutex>
#include <stdexcept>

namespace ksb::connectors {

const cipher::Calls *cipher::calls(QString *error)
{
    return rtl::moduleCalls<Calls, decltype(&ksb_cipher_calls)>("libksb_cipher.so", "ksb_cipher_calls", error);
}

namespace {

// Tells sealed data from plain data. With another marker, data sealed earlier would be taken for
// plain.
const QByteArray kMarker = QByteArrayLiteral("KSB-SEALED-1\n");
constexpr int kKeySize = 32, kNonceSize = 12, kTagSize = 16;

// Held over the whole search for a key, so two threads can't each make one. It isn't recursive:
// keyPath() and keyFolder() read g_folder without locking and expect their caller to hold it.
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

// The cipher's module; a failure when it cannot be loaded.
const cipher::Calls &cipherCalls()
{
    QString why;
    const cipher::Calls *calls = cipher::calls(&why);
    if (!calls)
        fail(why);
    return *calls;
}

QByteArray newKey()
{
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (!cipherCalls().randomBytes(key.data(), kKeySize))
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
    // The service keeps the key as base64 text, 44 characters for 32 bytes. A key of another size
    // is an error and is not replaced, since a new key couldn't open what was sealed before.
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
    // The absolute folder names the key in the service, so storing, looking up and forgetting must
    // all use this form.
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
    // Cleared first, so it stays false when a key file serves or when the search throws.
    g_inService = false;
    QFile existing(path);
    if (existing.exists()) {
        // A key file that exists but can't be read ends in an error; going on would put a second
        // key beside it.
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
    // A new key goes to the service only when it answered that it has none. With no service, or
    // when storing fails, the key file below takes over.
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
    // The file appears under its name only at commit(), so an interrupted write leaves no partial
    // key.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("De sleutel van de gebruiker kan niet bewaard worden: %1").arg(file.errorString()));
    // Access is narrowed before the key is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key);
    if (!file.commit())
        fail(QStringLiteral("De sleutel van de gebruiker kan niet bewaard worden: %1").arg(file.errorString()));
    return key;
}

} // namespace

void setUserKeyFolder(const QString &folder)
{
    std::lock_guard lock(g_lock);
    g_folder = folder;
}

bool UserKeyInSecretService()
{
    // Called first because it finds or makes the key and sets the flag. It takes the lock itself,
    // so locking before it would deadlock.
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
    const cipher::Calls &calls = cipherCalls();
    const QByteArray key = userKey();
    // A fresh nonce for each sealing, so the same text sealed twice gives different results.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (!calls.randomBytes(nonce.data(), kNonceSize))
        fail(QStringLiteral("Er kon geen sleutel gemaakt worden."));
    QByteArray out, tag;
    if (!calls.seal(key, nonce, plain, &out, &tag) || tag.size() != kTagSize)
        fail(QStringLiteral("De gegevens konden niet beveiligd worden."));
    // Order: nonce (12), tag (16), data. "the-token" gives 12 + 16 + 9 = 37 bytes, thus 52 base64
    // characters between the marker and the line feed.
    return kMarker + (nonce + tag + out).toBase64() + '\n';
}

std::optional<QByteArray> UnprotectForUser(const QByteArray &sealed)
{
    // Unmarked data is no error: the empty result lets the caller read it as plain.
    if (!sealed.startsWith(kMarker))
        return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(kMarker.size()).trimmed());
    // Exactly 28 bytes is allowed: that is an empty text sealed.
    if (raw.size() < kNonceSize + kTagSize)
        fail(QStringLiteral("De beveiligde gegevens zijn beschadigd."));
    const cipher::Calls &calls = cipherCalls();
    const QByteArray key = userKey();
    const QByteArray nonce = raw.left(kNonceSize), tag = raw.mid(kNonceSize, kTagSize),
                     data = raw.mid(kNonceSize + kTagSize);
    QByteArray out;
    // The tag check fails for changed bytes and for a different key alike. After ForgetUserKey()
    // it fails too, because userKey() then makes a new key.
    if (!calls.open(key, nonce, tag, data, &out))
        fail(QStringLiteral("De beveiligde gegevens zijn gewijzigd of horen bij een andere gebruiker."));
    return out;
}

} // namespace ksb::connectors
