#pragma once

// The client of the update server's methods (server class "TServerMethods") and the
// connection set-up of the updater.
//
//   GetVersions(pVersie, pOnlyLast)   -> dataset container with the list "VERSIONS"
//   DownloadFile(pVersie, out pSize)  -> the file's bytes; pSize = the announced size
//   UploadFile(pVersie, pFileStream)  -> Boolean
//
// Error policy: every method throws ksb::datasnap::EDSError (transport, server or a
// damaged answer) or ksb::datasnap::MarshalError; nothing is logged.

#include "DSConnection.h"
#include "ServerMethodCommand.h"
#include "UPDATE500Objects.h"
#include "UpdateVersions.h"

#include <memory>
#include <QByteArray>

class QIODevice;

namespace ksb::datasnap {
class TFDJSONDataSets;
}

namespace ksb::updater {

// The method descriptions, as the update server declares them.
extern const ksb::datasnap::DSMethodSpec kGetVersionsSpec;
extern const ksb::datasnap::DSMethodSpec kDownloadFileSpec;
extern const ksb::datasnap::DSMethodSpec kUploadFileSpec;
inline constexpr const char *kUpdateServerClass = "TServerMethods";
inline constexpr const char *kUpdateUser = "QV5UPDATES";

// Which connection is being set up: the window's checks or a download thread.
enum class TConnectionUse { Window, Download };

// Sets the connection up from the settings: host and port, TLS for "https" (the
// certificate is always verified), the updater's user with the password of the day, a
// connect time-out of 2 s. The window's connection waits at most 15 s for an answer;
// DownloadFile has no limit on the whole answer (files can be large) but gives up when the
// server sends nothing for kStallSeconds (see TServerMethodsClient).
void SetupConnection(
    ksb::datasnap::TDSConnection &connection, const TUpdaterSettings &settings, TConnectionUse use);
// The password SetupConnection gives the connection today.
QString connectionPassword(const TUpdaterSettings &settings);
// The host as the connection takes it: "https://" + host for the https protocol; a
// scheme typed in the host field is dropped first.
QString connectionHost(const TUpdaterSettings &settings);

inline constexpr int kConnectTimeoutMs = 2000;
inline constexpr int kWindowReadTimeoutMs = 15000;
inline constexpr int kStallSeconds = 30;

// Progress of an answer being received: bytes so far and the answer's length (0 while
// unknown). Returning false stops the transfer (the call then throws).
using TTransferProgress = ksb::datasnap::DSTransferProgress;

class TServerMethodsClient {
public:
    // With AInstanceOwner the proxy would free the records passed to it; the updater
    // passes its records by reference and always keeps them, so the flag is only kept.
    explicit TServerMethodsClient(
        ksb::datasnap::TDSConnection &connection, bool AInstanceOwner = true);
    ~TServerMethodsClient();
    TServerMethodsClient(const TServerMethodsClient &) = delete;
    TServerMethodsClient &operator=(const TServerMethodsClient &) = delete;

    // The latest build(s) of pVersie.App for pVersie.OSversion; nullptr when the server
    // returns no container.
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> GetVersions(
        TQVVersion &pVersie, bool pOnlyLast);

    // The content of the file pVersie.FileNames of the build; pSize is the size the
    // server announces. The answer is received with progress and ends with a time-out
    // when the server sends nothing for stallSeconds; nullptr when the server returns
    // no stream.
    std::unique_ptr<QIODevice> DownloadFile(TQVVersion &pVersie, qint64 &pSize,
        const TTransferProgress &progress = {}, int stallSeconds = kStallSeconds);

    bool UploadFile(TQVVersion &pVersie, QIODevice *pFileStream);

    bool instanceOwner() const { return m_instanceOwner; }

private:
    ksb::datasnap::ServerMethodCommand &command(
        std::unique_ptr<ksb::datasnap::ServerMethodCommand> &slot,
        const ksb::datasnap::DSMethodSpec &spec);

    ksb::datasnap::TDSConnection &m_connection; // not owned
    bool m_instanceOwner;
    std::unique_ptr<ksb::datasnap::ServerMethodCommand> m_getVersions;
    std::unique_ptr<ksb::datasnap::ServerMethodCommand> m_downloadFile;
    std::unique_ptr<ksb::datasnap::ServerMethodCommand> m_uploadFile;
};

} // namespace ksb::updater
