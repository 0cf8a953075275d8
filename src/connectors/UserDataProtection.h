#pragma once

// Per-user protection of small secrets kept in files (tokens of outside services): the
// data is sealed with AES-256-GCM under a key that only this user can read: kept by the
// desktop's Secret Service when the session has one, else in the user's data folder in a
// file readable by its owner alone (a key file made before keeps serving). A sealed text
// starts with a marker, so a reader tells it from an older plain file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ksb::connectors {

// Where the key lives; tests point it elsewhere. Default: the user's application data.
void setUserKeyFolder(const QString &folder);

// Whether the key in use is kept by the Secret Service (made on first use).
bool UserKeyInSecretService();
// Forgets the key, wherever it is kept: what it sealed can no longer be read.
void ForgetUserKey();

// Sealed bytes; throws std::runtime_error when the key cannot be made or read.
QByteArray ProtectForUser(const QByteArray &plain);
// The plain bytes; nothing for data that is not sealed. Throws std::runtime_error for
// sealed data this user's key does not open (altered, or another user's).
std::optional<QByteArray> UnprotectForUser(const QByteArray &sealed);

} // namespace ksb::connectors
