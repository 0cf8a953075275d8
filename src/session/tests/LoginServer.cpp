#include "LoginServer.h"

#include "BASE500Objects.h"
#include "Marshal.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "TFDJSONDataSets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <httplib.h>

using ksb::datasnap::makeRecord;
using ksb::datasnap::toJson;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

QByteArray answer(std::initializer_list<QByteArray> values)
{
    QByteArray out = "{\"result\":[";
    bool first = true;
    for (const auto &v : values) {
        if (!first)
            out += ',';
        out += v;
        first = false;
    }
    return out + "]}";
}

QByteArray resultJson(bool ok, const QString &ext = QString(), const QString &par1 = QString(), double dpar1 = 0)
{
    auto r = makeRecord<TResult>();
    r->IsSuccess = ok;
    r->ExtMss = ext;
    r->Par1 = par1;
    r->DPar1 = dpar1;
    return toJson(*r);
}

QByteArray error(const QString &text)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact);
}

std::pair<QString, QString> basicCredentials(const QString &authorization)
{
    if (!authorization.startsWith(QLatin1String("Basic ")))
        return {};
    const QString decoded = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).toLatin1()));
    const int colon = decoded.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return {decoded.left(colon), decoded.mid(colon + 1)};
}

QString daySum(const QDate &d)
{
    return QString::number(d.year() + d.month() + d.day());
}

} // namespace

LoginServer::LoginServer() = default;

LoginServer::~LoginServer()
{
    stopAuth();
    stopApp();
}

void LoginServer::addUser(int klant, const QString &login, const QString &password, const QString &roles)
{
    LoginServerUser u;
    u.innerHash = MD5Hex(QString::number(klant), password);
    u.fullName = login.toUpper();
    u.roles = roles;
    u.params = QStringLiteral("Taal=1\r\nRekenen=J");
    users[QString::number(klant) + QLatin1Char('/') + login] = u;
    customers[klant] = true;
}

void LoginServer::run(std::unique_ptr<httplib::Server> &server, std::thread &thread, int &port, int wanted, bool auth)
{
    server = std::make_unique<httplib::Server>();
    server->Post(R"re(/datasnap/rest/([^/]+)/"([^/]+)"/)re", [this, auth](const httplib::Request &req, httplib::Response &res) {
        const QString method = QString::fromStdString(req.matches[2].str());
        const QString authorization = QString::fromStdString(req.get_header_value("Authorization"));
        const QString pragma = QString::fromStdString(req.get_header_value("Pragma"));
        const QByteArray body = QByteArray::fromStdString(req.body);
        const Reply r = auth ? handleAuth(method, body, authorization) : handleApp(method, body, authorization, pragma);
        res.status = r.status;
        if (!r.token.isEmpty())
            res.set_header("Pragma", ("dssession=" + r.token).toStdString());
        res.set_content(r.body.toStdString(), "application/json");
    });
    if (wanted > 0) {
        // A restarted listener takes its old port again.
        for (int i = 0; i < 50 && !server->bind_to_port("127.0.0.1", wanted); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        port = wanted;
    } else {
        port = server->bind_to_any_port("127.0.0.1");
    }
    httplib::Server *s = server.get();
    thread = std::thread([s] { s->listen_after_bind(); });
    while (!s->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void LoginServer::startAuth(int port) { run(m_auth, m_authThread, m_authPort, port, true); }
void LoginServer::startApp(int port) { run(m_app, m_appThread, m_appPort, port, false); }

void LoginServer::stopAuth()
{
    if (!m_auth)
        return;
    m_auth->stop();
    m_authThread.join();
    m_auth.reset();
}

void LoginServer::stopApp()
{
    if (!m_app)
        return;
    m_app->stop();
    m_appThread.join();
    m_app.reset();
}

bool LoginServer::dayPasswordOk(const QString &password) const
{
    const QDate d = today();
    for (int offset = -1; offset <= 1; ++offset) {
        if (password == MD5Hex(dayConstant, d.addDays(offset).toString(QStringLiteral("yyyyMMdd"))))
            return true;
    }
    return false;
}

LoginServer::Reply LoginServer::handleAuth(const QString &method, const QByteArray &body, const QString &authorization)
{
    std::lock_guard lock(m_mutex);
    const auto [user, password] = basicCredentials(authorization);
    if (user != QLatin1String("Quarnel 5") || !dayPasswordOk(password))
        return {401, error(QStringLiteral("Unauthorized")), {}};
    if (method == QLatin1String("GetPlatformName"))
        return {200, answer({"\"Linux\""}), {}};
    if (method != QLatin1String("QV_GetServerInfo"))
        return {404, error(QStringLiteral("unknown method")), {}};
    const QJsonArray params = QJsonDocument::fromJson(body).object().value(QStringLiteral("_parameters")).toArray();
    const QByteArray infoJson = QJsonDocument(params.at(1).toObject()).toJson(QJsonDocument::Compact);
    auto info = ksb::datasnap::fromJson<TClientInfo>(infoJson);
    auto r = makeRecord<TAuthResult>();
    r->ClientUpdateAvailable = clientUpdateAvailable && info->Versie.ClientVersie < latestClientVersie;
    r->LaatsteVersie.Initialiseren();
    r->LaatsteVersie.QVVersie = 5;
    r->LaatsteVersie.ClientVersie = latestClientVersie;
    if (!customers.count(info->KlantID)) {
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Onbekende klant : %1").arg(info->KlantID);
    } else {
        r->ConnectedServer.Hostname = QStringLiteral("127.0.0.1");
        r->ConnectedServer.Poort = announcedAppPort >= 0 ? announcedAppPort : m_appPort;
    }
    return {200, answer({toJson(*r)}), {}};
}

LoginServer::Reply LoginServer::handleApp(const QString &method, const QByteArray &body, const QString &authorization,
                                          const QString &pragma)
{
    std::lock_guard lock(m_mutex);
    const auto [user, password] = basicCredentials(authorization);
    if (user != QLatin1String("KSB") || !password.isEmpty())
        return {401, error(QStringLiteral("Unauthorized")), {}};
    if (method == QLatin1String("GetPlatformName"))
        return {200, answer({"\"Linux\""}), {}};
    const QJsonArray params = QJsonDocument::fromJson(body).object().value(QStringLiteral("_parameters")).toArray();
    QStringList texts;
    for (const auto &p : params)
        texts << p.toVariant().toString();
    m_calls << method;
    m_lastParameters[method] = texts;

    if (method == QLatin1String("QV_Login")) {
        ++m_logins;
        if (loginFails)
            return {500, error(QStringLiteral("QV_Login failed in the server")), {}};
        const int klant = params.at(0).toInt();
        const QString login = params.at(1).toString();
        const QString pass = params.at(2).toString();
        auto r = makeRecord<TLoginResult>();
        const auto it = users.find(QString::number(klant) + QLatin1Char('/') + login);
        bool ok = false;
        if (it != users.end()) {
            for (int offset = -1; offset <= 1 && !ok; ++offset)
                ok = pass == MD5Hex(daySum(today().addDays(offset)), it->second.innerHash);
        }
        if (!ok) {
            r->IsSuccess = false;
            r->ExtMss = QStringLiteral("Gebruiker of wachtwoord onbekend.");
            r->xCrErr = it == users.end() ? 1 : it->second.xCrErrWrongPassword;
            return {200, answer({toJson(*r)}), {}};
        }
        Session s;
        s.sessionId = m_nextSession++;
        s.klant = klant;
        s.login = login;
        const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
        m_sessions[token] = s;
        r->SessionID = s.sessionId;
        r->UserFullName = it->second.fullName;
        r->UserRoles = it->second.roles;
        r->Params = it->second.params;
        r->DefaultAPIEndpoint = QStringLiteral("http://127.0.0.1:1/");
        r->Par1 = QStringLiteral("P1-%1").arg(s.sessionId);
        return {200, answer({toJson(*r)}), token};
    }

    const QString token = pragma.startsWith(QLatin1String("dssession=")) ? pragma.mid(10) : QString();
    auto found = m_sessions.find(token);
    if (found == m_sessions.end() || found->second.closed)
        return {403, QByteArrayLiteral("{\"SessionExpired\":\"Sessie verlopen\"}"), {}};
    Session &session = found->second;

    if (method == QLatin1String("B_TestConnection"))
        return {200, answer({resultJson(true, {}, echoWrongText ? params.at(1).toString().toLower() : params.at(1).toString(),
                                        params.at(0).toDouble() + echoAdd)}),
                {}};
    if (method == QLatin1String("S_CloseSessions")) {
        for (auto &[t, other] : m_sessions) {
            if (QString::number(other.sessionId) == params.at(0).toString() && other.klant == session.klant
                && other.login == session.login && &other != &session) {
                other.closed = true;
                if (session.dossier == 0)
                    session.dossier = -other.dossier; // replaced: may bind its dossier again
            }
        }
        return {200, answer({resultJson(true)}), {}};
    }
    if (method == QLatin1String("B_OpenSession")) {
        const int dossier = params.at(0).toInt();
        const QString pw = params.at(1).toString();
        const bool inherited = session.dossier == -dossier;
        const bool ok = !refuseDossierBinding && (pw == dossierPasswords[dossier] || inherited);
        if (ok)
            session.dossier = dossier;
        return {200, answer({resultJson(ok, ok ? QString() : QStringLiteral("Dossier wachtwoord fout"))}), {}};
    }
    if (method == QLatin1String("B_PAR_Werkdatum"))
        return {200, answer({"true"}), {}};
    if (method == QLatin1String("S_Users_Get2")) {
        auto table = std::make_unique<TFDMemTable>();
        table->AddField(QStringLiteral("loginname"), FieldType::String, 30);
        table->AddField(QStringLiteral("USERFULLNAME"), FieldType::String, 60);
        table->Open();
        for (const auto &[key, u] : users) {
            table->Append();
            table->FieldByName(QStringLiteral("loginname")).SetAsString(QStringLiteral(" ") + key.section(QLatin1Char('/'), 1) + QStringLiteral(" "));
            table->FieldByName(QStringLiteral("USERFULLNAME")).SetAsString(u.fullName);
            table->Post();
        }
        ksb::datasnap::TFDJSONDataSets sets;
        sets.Add(QStringLiteral("USERS"), std::move(table));
        return {200, answer({resultJson(true), sets.toJson()}), {}};
    }
    if (method == QLatin1String("S_Open_aTBL")) {
        auto table = std::make_unique<TFDMemTable>();
        table->AddField(QStringLiteral("module"), FieldType::String, 3);
        table->AddField(QStringLiteral("id"), FieldType::Integer);
        for (int i = 1; i <= 4; ++i)
            table->AddField(QStringLiteral("oms%1").arg(i), FieldType::String, 255);
        table->Open();
        table->Append();
        table->FieldByName(QStringLiteral("module")).SetAsString(QStringLiteral("KSB"));
        table->FieldByName(QStringLiteral("id")).SetAsInteger(10);
        table->FieldByName(QStringLiteral("oms1")).SetAsString(QStringLiteral("Boekhouding"));
        table->FieldByName(QStringLiteral("oms2")).SetAsString(QStringLiteral("Comptabilité"));
        table->Post();
        ksb::datasnap::TFDJSONDataSets sets;
        sets.Add(QStringLiteral("TBL"), std::move(table));
        return {200, answer({resultJson(true), sets.toJson()}), {}};
    }
    if (method == QLatin1String("S_ChangePass")) {
        auto &u = users[QString::number(session.klant) + QLatin1Char('/') + session.login];
        if (params.at(0).toString() != u.innerHash)
            return {200, answer({resultJson(false, QStringLiteral("Huidig wachtwoord is niet correct."))}), {}};
        u.innerHash = params.at(1).toString();
        return {200, answer({resultJson(true)}), {}};
    }
    return {404, error(QStringLiteral("unknown method ") + method), {}};
}

QStringList LoginServer::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void LoginServer::clearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

QStringList LoginServer::lastParameters(const QString &method) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_lastParameters.find(method);
    return it == m_lastParameters.end() ? QStringList() : it->second;
}

int LoginServer::loginCount() const
{
    std::lock_guard lock(m_mutex);
    return m_logins;
}
