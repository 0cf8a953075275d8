/*
 * Answers the login calls of the application server and runs the separate authentication server
 * that tells a client where the application server is. The authentication server checks a password
 * that changes daily, compares client versions and returns host and port. On the application
 * server a login checks the user and creates a session, and opening a dossier binds that session
 * to it. Closing another session of the same user leaves a note in session_replacements, which
 * lets the new session reopen that dossier without its password. Tries of user and dossier
 * passwords go through the server's shared brake.
 */
#include "LoginContract.h"
#include "Answers.h"

#include "Marshal.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "StandinServer.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace ksb::standin {

namespace {

using ksb::datasnap::makeRecord;

// Building the object with QJsonDocument escapes the text, which matters where it repeats part of
// a request, such as an unknown method name.
QByteArray errorJson(const QString &text)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact);
}

// User and password of an HTTP Basic "Authorization" header; empty when it is none.
std::pair<QString, QString> basicCredentials(const QString &authorization)
{
    if (!authorization.startsWith(QLatin1String("Basic ")))
        return {};
    const QString decoded = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).trimmed().toLatin1()));
    // Split at the first colon, so a password may contain more of them: "ab:c:d" gives user "ab"
    // and password "c:d". Without a colon both parts stay empty.
    const int colon = decoded.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return {decoded.left(colon), decoded.mid(colon + 1)};
}

// The server's yesterday, today and tomorrow: a client's clock may be a little off, and
// a login may straddle midnight.
QList<QDate> acceptedDays()
{
    const QDate today = QDate::currentDate();
    return {today.addDays(-1), today, today.addDays(1)};
}

// The client sends a hash made from the day and the stored hash, not the stored hash itself. The
// day is the sum of its parts: 17 May 2024 gives 2024 + 5 + 17 = 2046. The comparison ignores the
// case of the hex digits.
bool wirePasswordMatches(const QString &sent, const QString &innerHash)
{
    for (const QDate &d : acceptedDays()) {
        const QString day = QString::number(d.year() + d.month() + d.day());
        if (MD5Hex(day, innerHash).compare(sent, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}



// The answer to a try of a password while the brake holds it: the same whether the
// password is right or wrong, and whether the user or dossier exists.
QString brakedText(double waitSeconds)
{
    // Rounded up and at least 1, so the user is not told to come back too early: 0.2 becomes 1 and
    // 12.1 becomes 13.
    return QStringLiteral("Te veel mislukte pogingen. Probeer het over %1 seconden opnieuw.")
        .arg(std::max<qint64>(1, qint64(std::ceil(waitSeconds))));
}

void closeSessions(Call &c)
{
    bool isNumber = false;
    const int id = c.inString(0).trimmed().toInt(&isNumber);
    QSqlQuery q(c.server.storage().db());
    // Finds just an open session of the same customer and login, and not the caller's own, so a
    // call cannot close somebody else's session or itself.
    q.prepare(QStringLiteral("SELECT dossierid FROM sessions WHERE sessionid = ? AND klantid = ? AND loginname = ? "
                             "AND closed = 0 AND token <> ?"));
    q.addBindValue(id);
    q.addBindValue(c.session->klantId);
    q.addBindValue(c.session->login);
    q.addBindValue(c.session->token);
    // Text that is no number stops here before the query runs and gets the same refusal as an
    // unknown session.
    const bool found = isNumber && q.exec() && q.next();
    const int replacedDossier = found ? q.value(0).toInt() : -1;
    q.finish(); // the read ends before anything is written
    if (!found || !c.server.closeSession(id, *c.session)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Sessie kon niet gesloten worden.")));
        return;
    }
    // Keyed by the caller's token: closing a second session overwrites the note, so the dossier
    // closed last is the one that can be inherited.
    runBound(c.server.storage().db(),
             QStringLiteral("INSERT OR REPLACE INTO session_replacements (token, replaced_sessionid, "
                            "replaced_dossierid) VALUES (?, ?, ?)"),
             {c.session->token, id, replacedDossier}, "noting the replaced session");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The dossier the session's replaced session had bound, or -1.
int inheritedDossier(Call &c)
{
    // A failed read gives -1 as well, so the caller then has to send the password.
    QSqlQuery q(c.server.storage().db());
    q.prepare(QStringLiteral("SELECT replaced_dossierid FROM session_replacements WHERE token = ?"));
    q.addBindValue(c.session->token);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// Checks in order that the dossier exists, that the user may open it and that the password is
// right; the session changes after the last check, so a refusal leaves it bound as it was.
void answerOpenSession(Call &c)
{
    const int dossier = c.inInt(0);
    const QString password = c.inString(1);
    // The customer is part of the condition, so another customer's dossier number reads as one
    // that does not exist.
    QSqlQuery exists = runBound(c.server.storage().db(),
                                QStringLiteral("SELECT 1 FROM dossiers WHERE dossierid = ? AND klantid = ?"),
                                {dossier, c.session->klantId}, "finding the dossier");
    if (!exists.next()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Dossier bestaat niet.")));
        return;
    }
    exists.finish();
    const auto open = accessibleDossiers(c.server.storage().db(), c.session->klantId, c.session->login,
                                         QStringLiteral("%"), dossier);
    if (open.empty()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen toegang tot dit dossier.")));
        return;
    }
    // The first letter decides, in either case: J or B asks for the password, and anything else,
    // an empty value included, opens without one.
    const QString pwreq = open.front().pwreq.left(1).toUpper();
    const bool needsPassword = pwreq == QLatin1String("J") || pwreq == QLatin1String("B");
    if (needsPassword) {
        // Every try of a dossier's password counts for that dossier, whoever sends it.
        const auto verdict = c.server.secretBrake().check(
            SecretBrake::Secret::DossierPassword, QStringLiteral("%1/%2").arg(c.session->klantId).arg(dossier), c.peer,
            [&] {
                // The client sends the hash as stored, without the day in it as at login. An empty
                // password also passes when the session replaced one bound to this same dossier:
                // after closing a session on dossier 12, it opens 12 but not 13.
                return password.compare(open.front().pwhash, Qt::CaseInsensitive) == 0
                       || (password.isEmpty() && inheritedDossier(c) == dossier);
            });
        if (verdict.outcome != SecretBrake::Outcome::Right) {
            c.setRecord(c.resultOrdinal(),
                        *failure(verdict.outcome == SecretBrake::Outcome::Braked
                                     ? brakedText(verdict.wait)
                                     : QStringLiteral("Paswoord is niet correct.")));
            return;
        }
    }
    // The change is saved from a copy first, so if saving throws, the live session still has its
    // old dossier.
    Session s = *c.session;
    s.dossierId = dossier;
    c.server.saveSessionDossier(s);
    c.session->dossierId = dossier;
    c.setRecord(c.resultOrdinal(), *okResult());
}

namespace {

// Lists the users of the session's own customer; the call has no say in which customer. The rows
// are copied into a memory table, which is handed over as the data set USERS.
void usersGet2(Call &c)
{
    QSqlQuery q(c.server.storage().db());
    q.prepare(QStringLiteral("SELECT loginname, userfullname FROM users WHERE klantid = ? ORDER BY loginname"));
    q.addBindValue(c.session->klantId);
    auto table = std::make_unique<ksb::memtable::TFDMemTable>();
    table->AddField(QStringLiteral("loginname"), ksb::memtable::FieldType::String, 30);
    table->AddField(QStringLiteral("USERFULLNAME"), ksb::memtable::FieldType::String, 60);
    table->Open();
    if (!q.exec()) {
        // A failed read answers through the pResult parameter, and the opened table is dropped
        // without being sent.
        c.setRecord(c.ordinalOf("pResult"), *failure(QStringLiteral("De gebruikers konden niet gelezen worden.")));
        return;
    }
    while (q.next()) {
        table->Append();
        table->FieldByName(QStringLiteral("loginname")).SetAsString(q.value(0).toString());
        table->FieldByName(QStringLiteral("USERFULLNAME")).SetAsString(q.value(1).toString());
        table->Post();
    }
    answerDataSet(c, QStringLiteral("USERS"), std::move(table));
}

// Takes the current and the new password as hashes. The current one is compared directly with the
// stored value, unlike at login, where the day is mixed in.
void changePass(Call &c)
{
    static const QRegularExpression hash(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    QSqlQuery q(c.server.storage().db());
    q.prepare(QStringLiteral("SELECT passhash FROM users WHERE klantid = ? AND loginname = ?"));
    q.addBindValue(c.session->klantId);
    q.addBindValue(c.session->login);
    // A missing user or a failed read counts as a wrong current password, so nothing is written.
    const bool matches = q.exec() && q.next() && q.value(0).toString().compare(c.inString(0), Qt::CaseInsensitive) == 0;
    q.finish(); // the read ends before the password is written
    if (!matches) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Het huidige wachtwoord is niet correct.")));
        return;
    }
    // The new value must be 32 hex digits, the length of an MD5 hash, so a password in plain text
    // or an empty one is not stored.
    if (!hash.match(c.inString(1)).hasMatch()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Het nieuwe wachtwoord is niet geldig.")));
        return;
    }
    QSqlQuery u(c.server.storage().db());
    u.prepare(QStringLiteral("UPDATE users SET passhash = ? WHERE klantid = ? AND loginname = ?"));
    // Kept in upper case whatever the client sent, since the login passes this stored text into
    // MD5Hex.
    u.addBindValue(c.inString(1).toUpper());
    u.addBindValue(c.session->klantId);
    u.addBindValue(c.session->login);
    c.setRecord(c.resultOrdinal(), u.exec() ? *okResult() : *failure(QStringLiteral("Het wachtwoord kon niet gewijzigd worden.")));
}

// The user's own mail settings as "S_CL_Users_UpdateMail" stored them; none when unset.
void fillMailSettings(Call &c, const QString &login, TLoginResult &r)
{
    QSqlQuery q(c.server.storage().db());
    // The left join keeps a user's settings when their mail server is not in cl_emailservers; the
    // flag for using them then reads as 0. The login name matches in any case.
    q.prepare(QStringLiteral("SELECT m.address, m.serverid, m.port, m.serveraddr, m.tlsversion, m.maillogin, "
                             "COALESCE(s.ms_useusersettings, 0) FROM user_mail m "
                             "LEFT JOIN cl_emailservers s ON s.ms_serverid = m.serverid "
                             "WHERE m.klantid = ? AND m.loginname = ? COLLATE NOCASE"));
    // The customer is read from the call's first parameter, as in answerLogin, so this fits just
    // calls that carry the customer number there.
    q.addBindValue(c.inInt(0));
    q.addBindValue(login);
    if (!q.exec() || !q.next())
        return;
    r.EmailAdres = q.value(0).toString();
    r.User_Mail_ServerId = q.value(1).toInt();
    r.User_Mail_Port = q.value(2).toInt();
    r.User_Mail_ServerAddr = q.value(3).toString();
    r.User_Mail_TLSVersion = q.value(4).toString();
    r.User_Mail_Loginname = q.value(5).toString();
    r.User_Mail_UseUserSettings = q.value(6).toInt() != 0;
}

} // namespace

// Checks the password under the brake, then creates the session and fills the result. The session
// token travels in a header, not in the result record.
void answerLogin(Call &c)
{
    auto r = makeRecord<TLoginResult>();
    const int klantId = c.inInt(0);
    const QString login = c.inString(1).trimmed();
    // One answer for an unknown user and a wrong password: a refusal tells nothing about
    // which users exist.
    auto refuse = [&](const QString &text) {
        r->IsSuccess = false;
        r->xCrErr = 2;
        r->ExtMss = text;
        c.setRecord(c.resultOrdinal(), *r);
    };
    // A name is tried for its customer; names of every customer share the caller's address.
    QString fullName;
    // Filled by the check below when the password is right, so the user is read once; they are
    // used after the refusals have returned.
    bool isAdmin = false;
    int level = 0;
    int scale = 0;
    const auto verdict = c.server.secretBrake().check(
        SecretBrake::Secret::UserPassword, QStringLiteral("%1/%2").arg(klantId).arg(login), c.peer, [&] {
            QSqlQuery q = runBound(c.server.storage().db(),
                                   QStringLiteral("SELECT passhash, userfullname, isadmin, level, schaal FROM users "
                                                  "WHERE klantid = ? AND loginname = ?"),
                                   {klantId, login}, "reading the user");
            // An unknown user and a wrong password both give false here, so they count alike and
            // end in the same text.
            if (!q.next() || !wirePasswordMatches(c.inString(2), q.value(0).toString()))
                return false;
            fullName = q.value(1).toString();
            isAdmin = q.value(2).toInt() != 0;
            // Kept within 0 to 4 because it indexes the five entries of `levels`: a stored 7
            // becomes 4 and a negative value becomes 0.
            level = std::clamp(q.value(3).toInt(), 0, 4);
            scale = q.value(4).toInt();
            return true;
        });
    if (verdict.outcome == SecretBrake::Outcome::Braked)
        return refuse(brakedText(verdict.wait));
    if (verdict.outcome == SecretBrake::Outcome::Wrong)
        return refuse(QStringLiteral("Gebruiker of wachtwoord is niet correct."));
    // Position is the stored level: 2 gives the roles "ksb_user" and "com_user" on two lines.
    // Reordering the entries would change users' rights.
    static const char *levels[] = {"", "viewer", "user", "admin", "sysadmin"};
    r->UserFullName = fullName;
    r->Schaal = scale;
    const Session s = c.server.createSession(klantId, login, isAdmin);
    r->IsSuccess = true;
    r->SessionID = s.sessionId;
    fillMailSettings(c, login, *r);
    // Without a level the user has no rights in the bookkeeping.
    r->UserRoles = level == 0 ? QString() : QStringLiteral("ksb_%1\ncom_%1").arg(QLatin1String(levels[level]));
    r->Params = QStringLiteral("Taal=1\nRekenen=N");
    r->DefaultAPIEndpoint = c.server.jobEndpoint();
    c.setRecord(c.resultOrdinal(), *r);
    // The lifetime is sent in milliseconds: 1800 seconds becomes 1800000. Widening before the
    // multiplication avoids an int overflow from about 2.1 million seconds on.
    c.setHeader(QStringLiteral("Pragma"), QStringLiteral("dssession=%1,dssessionexpires=%2")
                                              .arg(s.token)
                                              .arg(qint64(c.server.options().sessionIdleSeconds) * 1000));
}


// The date goes in as text such as 20240517 and comes second, whereas wirePasswordMatches puts its
// day number first; swapping the order would give another hash.
QString authDayPassword(const QDate &date, const QString &constant)
{
    return MD5Hex(constant, date.toString(QStringLiteral("yyyyMMdd")));
}

// The table is created before the handlers that read and write it are added. Notes from an earlier
// run stay, as an existing table is kept.
void installLoginContract(StandinServer &server)
{
    QSqlQuery q(server.storage().db());
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS session_replacements (token TEXT PRIMARY KEY, "
                          "replaced_sessionid INTEGER NOT NULL, replaced_dossierid INTEGER NOT NULL)"));
    // This header carries a fixed name and an empty password, not a user's; users are checked in
    // answerLogin.
    server.acceptCredentials = [](const QString &authorization) {
        const auto [user, password] = basicCredentials(authorization);
        return user == QLatin1String("KSB") && password.isEmpty();
    };
    server.addHandler(QStringLiteral("QV_Login"), answerLogin);
    server.addHandler(QStringLiteral("S_CloseSessions"), closeSessions);
    server.addHandler(QStringLiteral("B_OpenSession"), answerOpenSession);
    server.addHandler(QStringLiteral("S_Users_Get2"), usersGet2);
    server.addHandler(QStringLiteral("S_ChangePass"), changePass);
}

// Keeps a reference to the application server, which must outlive this object because handle reads
// its storage, options and port.
AuthServer::AuthServer(LoginContractOptions options, StandinServer &app)
    : m_options(std::move(options))
    , m_app(app)
{
}

AuthServer::~AuthServer()
{
    // The route and the credential check hold a pointer to this object, so serving has to end
    // before its members are destroyed.
    stop();
}

bool AuthServer::authorized(const QString &authorization) const
{
    const auto [user, password] = basicCredentials(authorization);
    bool dayOk = false;
    // The hash must equal MD5Hex's text exactly, case included, unlike the user's password at
    // login. A client that is a day behind or ahead still matches one of the three days.
    for (const QDate &d : acceptedDays())
        dayOk = dayOk || password == authDayPassword(d, m_options.dayConstant);
    return user == QLatin1String("Quarnel 5") && dayOk;
}

// Checks credentials, body, class, method and parameters in that order, giving 401, 400 or 404 at
// the first that fails. It tests the credentials itself although the listener did so already, so a
// direct call meets the same rule. An unknown customer is not an HTTP error: it gets 200 with
// IsSuccess false.
AuthServer::Reply AuthServer::handle(const QString &serverClass, const QString &methodName, const QByteArray &body,
                                     const QString &authorization)
{
    if (!authorized(authorization))
        return {401, errorJson(QStringLiteral("Unauthorized"))};

    // Invalid JSON gives a null document, which is no object, so it ends in the same 400.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject() || !doc.object().value(QStringLiteral("_parameters")).isArray())
        return {400, errorJson(QStringLiteral("The request has no \"_parameters\" array."))};
    const QJsonArray params = doc.object().value(QStringLiteral("_parameters")).toArray();
    // Answered before the class test below, which would turn DSAdmin away; its other methods do
    // get that 404.
    if (serverClass == QLatin1String("DSAdmin") && methodName == QLatin1String("GetPlatformName"))
        return {200, QByteArrayLiteral("{\"result\":[\"Linux\"]}")};
    if (serverClass != QLatin1String("TQVAuthMethods"))
        return {404, errorJson(QStringLiteral("Unknown server class %1.").arg(serverClass))};
    // No module is kept between requests, so creating and destroying one needs no work and gets an
    // empty result.
    if (methodName == QLatin1String("DSServerModuleDestroy") || methodName == QLatin1String("QVLoginMethodsCreate"))
        return {200, QByteArrayLiteral("{\"result\":[]}")};
    if (methodName != QLatin1String("QV_GetServerInfo"))
        return {404, errorJson(QStringLiteral("Unknown method %1 of %2.").arg(methodName, serverClass))};
    if (params.size() != 2 || !params.at(0).isString() || !params.at(1).isObject())
        return {400, errorJson(QStringLiteral("QV_GetServerInfo takes an application name and a client info."))};

    std::unique_ptr<TClientInfo> info;
    try {
        // The reader takes JSON text, so the object is written out again; it throws on data that
        // does not fit, which becomes a 400.
        info = ksb::datasnap::fromJson<TClientInfo>(QJsonDocument(params.at(1).toObject()).toJson(QJsonDocument::Compact));
    } catch (const std::exception &e) {
        return {400, errorJson(QStringLiteral("The client info cannot be read: %1").arg(QString::fromUtf8(e.what())))};
    }
    auto r = makeRecord<TAuthResult>();
    // Set before the customer is looked up, so an unknown customer still learns about a newer
    // client.
    r->LaatsteVersie = m_options.latestClient;
    const TVersie &v = info->Versie;
    const TVersie &l = m_options.latestClient;
    r->ClientUpdateAvailable = std::tie(v.QVVersie, v.AppVersie, v.ServerVersie, v.ClientVersie)
                               < std::tie(l.QVVersie, l.AppVersie, l.ServerVersie, l.ClientVersie);
    QSqlQuery q(m_app.storage().db());
    q.prepare(QStringLiteral("SELECT 1 FROM customers WHERE klantid = ?"));
    q.addBindValue(info->KlantID);
    if (!q.exec() || !q.next()) {
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Klant %1 is niet gekend bij Quarnel.").arg(info->KlantID);
    } else {
        // The bind address is the fallback; publicHost is for when clients must use another name,
        // as with a server bound to 0.0.0.0.
        const QString host = m_app.options().publicHost.isEmpty() ? m_app.options().bind : m_app.options().publicHost;
        r->ConnectedServer.Application = params.at(0).toString();
        // The scheme is added just for TLS; otherwise the client gets the bare host name.
        r->ConnectedServer.Hostname = m_options.appServesTls ? QStringLiteral("https://") + host : host;
        r->ConnectedServer.Poort = m_app.appPort();
        r->ConnectedServer.Versie = m_options.latestClient;
    }
    return {200, QByteArrayLiteral("{\"result\":[") + ksb::datasnap::toJson(*r) + QByteArrayLiteral("]}")};
}

void AuthServer::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.authPort;
    listen.tlsCertFile = m_options.tlsCertFile;
    listen.tlsKeyFile = m_options.tlsKeyFile;
    // Its requests are small; no body is read before the credentials pass.
    listen.maxBody = 64u * 1024u;
    // The listener calls this before the body is read, so an unauthorized request ends with 401
    // without reaching the route. The caller's address plays no part.
    listen.acceptCredentials = [this](const std::string &authorization, const std::string &) {
        return authorized(QString::fromStdString(authorization));
    };
    m_listener.start(listen, [this](httplib::Server &http) {
        // Captures the class and the method, which may stand in quotes and be followed by a slash:
        // /datasnap/rest/TQVAuthMethods/"QV_GetServerInfo"/ gives both names without the quotes.
        http.Post(R"re(/datasnap/rest/([^/]+)/"?([^/"]+)"?/?)re", [this](const httplib::Request &req, httplib::Response &res) {
            const Reply r = handle(QString::fromStdString(req.matches[1].str()), QString::fromStdString(req.matches[2].str()),
                                   QByteArray::fromStdString(req.body),
                                   QString::fromStdString(req.get_header_value("Authorization")));
            res.status = r.status;
            res.set_content(r.body.constData(), static_cast<size_t>(r.body.size()), "application/json");
        });
    });
}

void AuthServer::stop()
{
    m_listener.stop();
}

} // namespace ksb::standin
