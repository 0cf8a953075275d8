#include "UpdateServerMethods.h"

#include "Marshal.h"
#include "TFDJSONDataSets.h"
#include "Unmarshal.h"

#include <curl/curl.h>
#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QUrl>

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

struct TransferState {
    const TTransferProgress *progress = nullptr;
    QByteArray *answer = nullptr;
    qint64 stallMs = 0;
    bool stopped = false;
    bool stalled = false;
    qint64 lastReceived = -1;
    QElapsedTimer sinceLastByte;
};

size_t appendAnswer(char *data, size_t size, size_t n, void *user)
{
    static_cast<TransferState *>(user)->answer->append(data, static_cast<qsizetype>(size * n));
    return size * n;
}

int transferInfo(void *user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t)
{
    auto *state = static_cast<TransferState *>(user);
    // libcurl calls this at least once a second, also while nothing arrives.
    if (dlNow != state->lastReceived) {
        state->lastReceived = dlNow;
        state->sinceLastByte.restart();
    } else if (state->sinceLastByte.elapsed() > state->stallMs) {
        state->stalled = true;
        return 1;
    }
    if (state->progress && *state->progress && !(*state->progress)(dlNow, dlTotal)) {
        state->stopped = true;
        return 1;
    }
    return 0;
}

int socketCodeFor(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return 10064;
    case CURLE_OPERATION_TIMEDOUT:
        return 10060;
    case CURLE_COULDNT_CONNECT:
        return 10061;
    default:
        return 10054;
    }
}

QString errorTextOf(const QByteArray &body, long status)
{
    try {
        const simdjson::dom::element doc = parseReusingBuffers(body);
        for (const char *key : { "error", "SessionExpired" }) {
            std::string_view text;
            if (doc[key].get_string().get(text) == simdjson::SUCCESS)
                return QString::fromUtf8(text.data(), qsizetype(text.size()));
        }
    } catch (const std::exception &) { }
    return QStringLiteral("The server answered with HTTP status %1.").arg(status);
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
    , m_user(QString::fromLatin1(kUpdateUser))
{ }

TServerMethodsClient::~TServerMethodsClient() = default;

void TServerMethodsClient::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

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
    return TFDJSONDataSets::fromJson(c.getJSONValue(2));
}

std::unique_ptr<QIODevice> TServerMethodsClient::DownloadFile(
    TQVVersion &pVersie, qint64 &pSize, const TTransferProgress &progress)
{
    QByteArray body("{\"_parameters\":[");
    body += toJson(pVersie);
    body += "]}";
    const QByteArray answer = postWithProgress(m_connection, m_user, m_password,
        QString::fromLatin1(kUpdateServerClass), QString::fromLatin1(kDownloadFileSpec.name), body,
        kStallSeconds, progress);

    const simdjson::dom::element doc = parseReusingBuffers(answer);
    simdjson::dom::array result;
    if (doc["result"].get_array().get(result) != simdjson::SUCCESS || result.size() != 2)
        throw EServerError(
            200, QStringLiteral("The server's answer to DownloadFile is no valid result."));
    int64_t size = 0;
    if (result.at(0).get_int64().get(size) != simdjson::SUCCESS || size < 0)
        throw EServerError(
            200, QStringLiteral("The server's answer to DownloadFile holds no valid size."));
    pSize = size;
    const simdjson::dom::element content = result.at(1);
    if (content.is_null())
        return nullptr;
    std::string_view text;
    if (content.get_string().get(text) != simdjson::SUCCESS)
        throw EServerError(
            200, QStringLiteral("The server's answer to DownloadFile holds no file content."));
    auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(text.data(), qsizetype(text.size())), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw EServerError(
            200, QStringLiteral("The file content in the server's answer is damaged."));
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(*decoded));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool TServerMethodsClient::UploadFile(TQVVersion &pVersie, QIODevice *pFileStream)
{
    ServerMethodCommand &c = command(m_uploadFile, kUploadFileSpec);
    c.setJSONValue(0, toJson(pVersie));
    c.setStream(1, pFileStream);
    c.ExecuteUpdate();
    return c.getBoolean(2);
}

QByteArray postWithProgress(TDSConnection &connection, const QString &user, const QString &password,
    const QString &serverClass, const QString &method, const QByteArray &body, int stallSeconds,
    const TTransferProgress &progress)
{
    const QByteArray url = (connection.baseUrl() + QLatin1String("/datasnap/rest/")
        + QString::fromLatin1(QUrl::toPercentEncoding(serverClass)) + QLatin1String("/%22")
        + QString::fromLatin1(QUrl::toPercentEncoding(method)) + QLatin1String("%22/"))
                               .toUtf8();
    const QByteArray userText = user.toUtf8(), passwordText = password.toUtf8();
    const QByteArray session = connection.sessionId().toUtf8();

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw ETransportError(10054, QStringLiteral("The transfer could not be started."));
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "Expect:");
    if (!session.isEmpty())
        headers
            = curl_slist_append(headers, QByteArray("Pragma: dssession=" + session).constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(
        headers, &curl_slist_free_all);

    QByteArray answer;
    TransferState state;
    state.progress = &progress;
    state.answer = &answer;
    state.stallMs = qint64(stallSeconds) * 1000;
    state.sinceLastByte.start();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(c, CURLOPT_USERNAME, userText.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwordText.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(kConnectTimeoutMs));
    // No limit on the whole answer, but a server that sends nothing for stallSeconds
    // ends the transfer with a time-out (see transferInfo).
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendAnswer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &transferInfo);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        if (state.stopped)
            throw ETransportError(10054, QStringLiteral("The transfer was stopped."));
        if (state.stalled || rc == CURLE_OPERATION_TIMEDOUT)
            throw ETransportError(
                10060, QStringLiteral("The server sent nothing for %1 seconds.").arg(stallSeconds));
        throw ETransportError(socketCodeFor(rc),
            QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc)));
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        throw EServerError(int(status), errorTextOf(answer, status));
    return answer;
}

} // namespace ksb::updater
