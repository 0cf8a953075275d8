/*
 * Answers the update methods over HTTP by turning a JSON request into a catalogue call and its
 * outcome into a {"result":[...]} or {"error":...} body. Credentials are looked at twice: the
 * callbacks set in start() serve the listener before a body is read, and handle() decides again
 * for the method asked for. handle() then matches the parameters with the catalogue's declaration,
 * reads the version record from the first one and calls the UpdateCatalogue. It works on plain
 * texts and a Reply, so it does not depend on a running listener.
 */
#include "UpdateServer.h"

#include "DSJsonText.h"
#include "RemoteCatalogue.h"
#include "TFDJSONDataSets.h"
#include "Unmarshal.h"
#include "UPDATE500Objects.h"

#include <httplib.h>
#include <QDateTime>
#include <stdexcept>

namespace ksb::standin {

namespace jt = ksb::datasnap::jsontext;
using ksb::datasnap::DSParamDir;
using ksb::datasnap::DSType;

namespace {

constexpr const char *kServerClass = "TServerMethods";

// The quotes around the text are left to appendString(), since the text can hold parts of the
// request, such as an unknown method name.
UpdateServer::Reply errorReply(int status, const QString &text)
{
    UpdateServer::Reply r;
    r.status = status;
    r.body = QByteArrayLiteral("{\"error\":");
    jt::appendString(r.body, text);
    r.body.append('}');
    return r;
}

// User and password of an "Authorization: Basic ..." header; empty when there is none.
std::pair<QString, QString> basicCredentials(const QString &header)
{
    // Without usable credentials both parts are empty, and both updaterMayRead() and
    // updaterMayUpload() refuse an empty user.
    if (!header.startsWith(QLatin1String("Basic "), Qt::CaseInsensitive))
        return {};
    const QString plain
        = QString::fromUtf8(QByteArray::fromBase64(header.mid(6).trimmed().toLatin1()));
    // The first colon separates, so a password may contain colons itself: "a:b:c" is user "a" with
    // password "b:c".
    const int colon = plain.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return { plain.left(colon), plain.mid(colon + 1) };
}

// Looks at the form only: for an object the opening brace is enough, so broken content comes out
// later, in readVersion(). A type without a case here is refused.
bool fits(DSType type, QByteArrayView raw)
{
    switch (type) {
    case DSType::Boolean:
        return jt::readBool(raw).has_value();
    case DSType::Object:
        return !raw.isEmpty() && (raw.front() == '{' || jt::isNull(raw));
    case DSType::Stream:
        return jt::readString(raw).has_value() || jt::isNull(raw);
    default:
        return false;
    }
}

std::unique_ptr<TQVVersion> readVersion(QByteArrayView raw)
{
    // The element points into memory the parser owns, so the parser has to live until the record
    // has been read.
    simdjson::dom::parser parser;
    const simdjson::dom::element e = ksb::datasnap::parseJson(parser, raw);
    ksb::datasnap::Unmarshaller u;
    auto v = u.readRecord<TQVVersion>(e);
    if (!v)
        throw std::runtime_error("no version record");
    return v;
}

} // namespace

// The catalogue takes its folder from m_options, because `options` has been moved from by then.
// This relies on m_options being declared before m_catalogue in the class.
UpdateServer::UpdateServer(UpdateServerOptions options)
    : m_options(std::move(options))
    , m_catalogue(m_options.folder)
{
    ksb::updater::RegisterUpdateRecordClasses();
}

UpdateServer::~UpdateServer()
{
    // The listener's callbacks hold `this`, so serving ends while the options and the catalogue
    // still exist.
    stop();
}

void UpdateServer::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.port;
    // A build file travels in the body of an upload; only the publisher may send a large
    // body, and only a caller with the updaters' or the publisher's credentials gets its
    // body read.
    listen.maxBody = 512u * 1024u * 1024u;
    listen.openBody = 64u * 1024u;
    listen.acceptCredentials = [this](const std::string &authorization, const std::string &peer) {
        const auto [user, password] = basicCredentials(QString::fromStdString(authorization));
        // The updaters are tried first, so their password of the day never reaches the brake as a
        // wrong publisher's password.
        if (updaterMayRead(m_options.credentials, user, password, QDateTime::currentDateTimeUtc().date()))
            return true;
        if (!m_options.brake)
            return updaterMayUpload(m_options.credentials, user, password);
        // The bindings are captured through new references, as not every compiler lets a lambda
        // capture structured bindings directly.
        const auto verdict = m_options.brake->check(
            SecretBrake::Secret::UploadPassword, user, QString::fromStdString(peer),
            [this, &user = user, &password = password] { return updaterMayUpload(m_options.credentials, user, password); });
        return verdict.outcome == SecretBrake::Outcome::Right;
    };
    listen.trusted = [this](const httplib::Request &req) {
        const auto [user, password] = basicCredentials(QString::fromStdString(req.get_header_value("Authorization")));
        return updaterMayUpload(m_options.credentials, user, password);
    };
    m_listener.start(listen, [this](httplib::Server &http) {
        // The quotes around the method name and the closing slash are optional:
        // /datasnap/rest/TServerMethods/"GetVersions"/ and the same address without them give the
        // same two captures.
        http.Post(R"re(/datasnap/rest/([^/]+)/"?([^/"]+)"?/?)re",
            [this](const httplib::Request &req, httplib::Response &res) {
                const Reply r = handle(QString::fromStdString(req.matches[1].str()),
                    QString::fromStdString(req.matches[2].str()), QByteArray::fromStdString(req.body),
                    QString::fromStdString(req.get_header_value("Authorization")));
                res.status = r.status;
                // HTTP requires a 401 to name the scheme by which the client can authenticate.
                if (r.status == 401)
                    res.set_header("WWW-Authenticate", "Basic realm=\"update\"");
                res.set_content(
                    r.body.constData(), static_cast<size_t>(r.body.size()), "application/json");
            });
        // handle() turns errors of the catalogue calls into replies itself; this catches what is
        // thrown elsewhere and answers with a fixed text instead of the exception's.
        http.set_exception_handler(
            [](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
                res.status = 500;
                res.set_content(R"({"error":"Internal error of the stand-in."})", "application/json");
            });
    });
}

void UpdateServer::stop()
{
    m_listener.stop();
}

// Checks the address, the credentials and the parameters in turn, and the first failure answers
// with 404, 401 or 400. What the record reading or the catalogue throws becomes a 500 with the
// exception's text.
UpdateServer::Reply UpdateServer::handle(const QString &serverClass, const QString &methodName,
    const QByteArray &body, const QString &authorization)
{
    const auto [user, password] = basicCredentials(authorization);
    const UpdateCredentials &creds = m_options.credentials;

    // Opening the connection asks for the platform's name.
    if (serverClass == QLatin1String("DSAdmin") && methodName == QLatin1String("GetPlatformName")) {
        // Either user may open a connection, since at this point it is not known whether a
        // listing, a download or an upload will follow.
        if (!updaterMayRead(creds, user, password, QDateTime::currentDateTimeUtc().date())
            && !updaterMayUpload(creds, user, password))
            return errorReply(401, QStringLiteral("Gebruiker of wachtwoord ongeldig."));
        return { 200, QByteArrayLiteral("{\"result\":[\"Linux\"]}") };
    }
    if (serverClass != QLatin1String(kServerClass))
        return errorReply(404, QStringLiteral("Unknown server class %1.").arg(serverClass));
    const ksb::remote::CatalogueMethod *m
        = ksb::remote::findCatalogueMethod(serverClass, methodName);
    if (!m)
        return errorReply(
            404, QStringLiteral("Unknown method %1.%2.").arg(serverClass, methodName));

    const bool upload = methodName == QLatin1String("UploadFile");
    // Everything but UploadFile counts as reading, so the publisher needs the updaters'
    // credentials to list versions.
    const bool allowed = upload
        ? updaterMayUpload(creds, user, password)
        : updaterMayRead(creds, user, password, QDateTime::currentDateTimeUtc().date());
    if (!allowed)
        return errorReply(401, QStringLiteral("Gebruiker of wachtwoord ongeldig."));

    const auto params = jt::memberArrayElements(body, "_parameters");
    if (!params)
        return errorReply(400, QStringLiteral("The request has no \"_parameters\" array."));
    std::vector<QByteArrayView> in;
    // The request holds input parameters only, so in.size() is the position there while `i` is the
    // one in the declaration. With an input, an output and another input declared, the last has i
    // = 2 but is element 1 of the request.
    for (int i = 0; i < m->spec.count; ++i) {
        const auto &p = m->spec.params[i];
        if (p.dir != DSParamDir::In && p.dir != DSParamDir::InOut)
            continue;
        if (in.size() >= params->size() || !fits(p.type, (*params)[in.size()]))
            return errorReply(400,
                QStringLiteral("Parameter %1 of %2 is missing or of the wrong type.")
                    .arg(i)
                    .arg(methodName));
        in.push_back((*params)[in.size()]);
    }
    // The loop has caught missing parameters, so a difference here means the request sent too
    // many.
    if (in.size() != params->size())
        return errorReply(
            400, QStringLiteral("%1 takes %2 parameters.").arg(methodName).arg(in.size()));

    try {
        const std::unique_ptr<TQVVersion> v = readVersion(in[0]);
        Reply r;
        if (methodName == QLatin1String("GetVersions")) {
            // The dereference relies on fits() having accepted this parameter as a Boolean.
            const auto sets = m_catalogue.versions(*v, *jt::readBool(in[1]));
            r.body = "{\"result\":[" + sets->toJson() + "]}";
        } else if (methodName == QLatin1String("DownloadFile")) {
            const QByteArray content = m_catalogue.file(*v);
            // The result is the size in bytes followed by the content. Base64 has no characters
            // that JSON needs escaped, so it can stand between quotes as it is.
            r.body = "{\"result\":[" + QByteArray::number(content.size()) + ",\""
                + content.toBase64() + "\"]}";
        } else {
            const auto text = jt::readString(in[1]);
            // With this option a stray character fails the decoding; by default it would be
            // skipped and a damaged file stored.
            const auto decoded = QByteArray::fromBase64Encoding(
                text ? text->toLatin1() : QByteArray(), QByteArray::AbortOnBase64DecodingErrors);
            if (!text || !decoded)
                return errorReply(400, QStringLiteral("The file of UploadFile is no base64 text."));
            m_catalogue.upload(*v, *decoded);
            r.body = QByteArrayLiteral("{\"result\":[true]}");
        }
        return r;
    } catch (const std::exception &e) {
        return errorReply(500, QString::fromUtf8(e.what()));
    }
}

} // namespace ksb::standin
