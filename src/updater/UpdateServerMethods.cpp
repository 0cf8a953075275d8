#include "UpdateServerMethods.h"

#include "Marshal.h"
#include "TFDJSONDataSets.h"
#include "Unmarshal.h"

#include <QDateTime>
#include <QIODevice>

namespace ksb::updater {

using namespace ksb::datasnap;

namespace {

constexpr DSParamSpec kGetVersionsParams[] = {
    { "pVersie", DSParamDir::In, DSType::Object, "UPDATE500Objects.TQVVersion" },
    { "pOnlyLast", DSParamDir::In, DSType::Boolean, "" },
    { "Result", DSParamDir::Result, DSType::DataSets, "" },
};
constexpr DSParamSpec kDownloadFileParams[] = {
    { "pVersie", DSParamDir::In, DSType::Object, "UPDATE500Objects.TQVVersion" },
    { "pSize", DSParamDir::Out, DSType::Int64, "" },
    { "Result", DSParamDir::Result, DSType::Stream, "" },
};
constexpr DSParamSpec kUploadFileParams[] = {
    { "pVersie", DSParamDir::In, DSType::Object, "UPDATE500Objects.TQVVersion" },
    { "pFileStream", DSParamDir::In, DSType::Stream, "" },
    { "Result", DSParamDir::Result, DSType::Boolean, "" },
};

QString stripScheme(QString host)
{
    host = host.trimmed();
    for (const char *scheme : { "https://", "http://" })
        if (host.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            host = host.mid(int(qstrlen(scheme)));
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

} // namespace

const DSMethodSpec kGetVersionsSpec { "GetVersions", kGetVersionsParams, 3 };
const DSMethodSpec kDownloadFileSpec { "DownloadFile", kDownloadFileParams, 3 };
const DSMethodSpec kUploadFileSpec { "UploadFile", kUploadFileParams, 3 };

QString connectionHost(const TUpdaterSettings &settings)
{
    const QString host = stripScheme(settings.HostName);
    return settings.Protocol == QLatin1String("https") ? QLatin1String("https://") + host : host;
}

QString connectionPassword(const TUpdaterSettings &settings)
{
    return updatePassword(settings.UpdateKey, QDateTime::currentDateTimeUtc().date());
}

void SetupConnection(
    TDSConnection &connection, const TUpdaterSettings &settings, TConnectionUse use)
{
    connection.Close();
    connection.setHostName(connectionHost(settings));
    connection.setPort(settings.Port);
    connection.setUserName(QString::fromLatin1(kUpdateUser));
    connection.setPassword(connectionPassword(settings));
    connection.setConnectTimeout(kConnectTimeoutMs);
    // A download's answer may take long; its stall time-out guards it instead.
    connection.setReadTimeout(
        use == TConnectionUse::Window ? kWindowReadTimeoutMs : kStallSeconds * 1000);
}

TServerMethodsClient::TServerMethodsClient(TDSConnection &connection, bool AInstanceOwner)
    : m_connection(connection)
    , m_instanceOwner(AInstanceOwner)
{ }

TServerMethodsClient::~TServerMethodsClient() = default;

ServerMethodCommand &TServerMethodsClient::command(
    std::unique_ptr<ServerMethodCommand> &slot, const DSMethodSpec &spec)
{
    if (!slot)
        slot = std::make_unique<ServerMethodCommand>(
            m_connection, spec, QString::fromLatin1(kUpdateServerClass));
    return *slot;
}

std::unique_ptr<TFDJSONDataSets> TServerMethodsClient::GetVersions(
    TQVVersion &pVersie, bool pOnlyLast)
{
    ServerMethodCommand &c = command(m_getVersions, kGetVersionsSpec);
    c.setJSONValue(0, toJson(pVersie));
    c.setBoolean(1, pOnlyLast);
    c.ExecuteUpdate();
    if (c.isNull(2))
        return nullptr;
    return c.takeDataSets(2);
}

std::unique_ptr<QIODevice> TServerMethodsClient::DownloadFile(
    TQVVersion &pVersie, qint64 &pSize, const TTransferProgress &progress, int stallSeconds)
{
    ServerMethodCommand &c = command(m_downloadFile, kDownloadFileSpec);
    c.setJSONValue(0, toJson(pVersie));
    DSCallOptions options;
    options.progress = progress;
    options.noDataTimeoutSeconds = stallSeconds;
    c.ExecuteUpdate(options);
    const qint64 size = c.getInt64(1);
    if (size < 0)
        throw EServerError(
            200, QStringLiteral("The server's answer to DownloadFile holds no valid size."));
    pSize = size;
    return c.getStream(2);
}

bool TServerMethodsClient::UploadFile(TQVVersion &pVersie, QIODevice *pFileStream)
{
    ServerMethodCommand &c = command(m_uploadFile, kUploadFileSpec);
    c.setJSONValue(0, toJson(pVersie));
    c.setStream(1, pFileStream);
    c.ExecuteUpdate();
    return c.getBoolean(2);
}

} // namespace ksb::updater
