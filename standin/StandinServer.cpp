/*
 * Answers remote-method calls that arrive as HTTP POSTs, checking each against a catalogue of
 * method signatures before a registered handler runs. A request goes from the listener through a
 * turn limiter into handle(), which parses the body, finds the signature, checks the parameters
 * and the session, and then builds a Call. The handler reads its inputs and writes its outputs
 * through that Call as raw JSON, one slot per signature position. answerByDefault() then fills the
 * slots left empty, and answerFailure() rewrites them when a handler throws. Handlers can run on
 * several threads at once, while a separate timer thread runs the periodic tasks. Handlers and
 * timed tasks are kept in unlocked containers, so both must be registered before start().
 */
#include "StandinServer.h"

#include "DSJsonText.h"
#include "Marshal.h"
#include "RecordRegistry.h"
#include "TFDJSONDataSets.h"

#include "BASE500Objects.h"
#include "MemTable.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace ksb::standin {

namespace jt = ksb::datasnap::jsontext;
using ksb::datasnap::DSParamDir;
using ksb::datasnap::DSType;
using ksb::remote::CatalogueMethod;

namespace {

// Only the text is escaped. The member name is pasted in as it stands, so pass a plain literal
// that needs no JSON escaping.
QByteArray errorBody(const char *member, const QString &text)
{
    QByteArray b = QByteArrayLiteral("{\"") + member + "\":";
    jt::appendString(b, text);
    b.append('}');
    return b;
}

const char *typeName(DSType t)
{
    switch (t) {
    case DSType::Integer: return "Integer";
    case DSType::Int64: return "Int64";
    case DSType::Double: return "Double";
    case DSType::DateTime: return "TDateTime";
    case DSType::Boolean: return "Boolean";
    case DSType::String: return "string";
    case DSType::Stream:
    case DSType::JSONStream: return "stream";
    case DSType::DataSet: return "dataset";
    case DSType::Object: return "object";
    case DSType::DataSets: return "dataset container";
    }
    return "?";
}

// Whether a raw JSON value fits the declared type of an in-parameter.
bool fits(const ksb::datasnap::DSParamSpec &p, QByteArrayView raw)
{
    switch (p.type) {
    case DSType::Integer: {
        const auto v = jt::readInteger(raw);
        // The range check is what lets Call::inInt narrow to int without loss: 2147483648 is
        // refused for an Integer but accepted for an Int64.
        return v && *v >= INT32_MIN && *v <= INT32_MAX;
    }
    case DSType::Int64: return jt::readInteger(raw).has_value();
    case DSType::Double:
    case DSType::DateTime: return jt::readNumber(raw).has_value();
    case DSType::Boolean: return jt::readBool(raw).has_value();
    case DSType::String: return jt::readString(raw).has_value();
    case DSType::Stream:
    case DSType::JSONStream: {
        if (jt::isNull(raw))
            return true;
        const auto s = jt::readString(raw);
        // Decoding is strict here because Call::inBytes later decodes leniently and has no way to
        // report bad text.
        return s && QByteArray::fromBase64Encoding(s->toLatin1(), QByteArray::AbortOnBase64DecodingErrors).decodingStatus
            == QByteArray::Base64DecodingStatus::Ok;
    }
    case DSType::DataSet:
    case DSType::Object:
    // Looking at the first character is enough, since handle() has already established that the
    // whole body is well-formed JSON. Whether a record's members suit its class is only found out
    // by Call::inRecord.
    case DSType::DataSets: return jt::isNull(raw) || raw.trimmed().startsWith('{');
    }
    return false;
}

// Takes what stands between "dssession=" (10 characters) and the next comma or the end:
// "dssession=12.34,dssessionexpires=1200" gives "12.34". Without that key the result is an empty
// string.
QString tokenFromPragma(const QString &pragma)
{
    const int at = pragma.indexOf(QLatin1String("dssession="));
    if (at < 0)
        return {};
    QString id = pragma.mid(at + 10);
    const int end = id.indexOf(QLatin1Char(','));
    if (end >= 0)
        id.truncate(end);
    return id.trimmed();
}

// Turns a catalogue description into an open table that has its columns but no rows, so a client
// can still bind to the fields of an empty answer. Columns keep the catalogue's order.
std::unique_ptr<ksb::memtable::TFDMemTable> emptyTable(const ksb::remote::DatasetSpec &ds)
{
    using ksb::memtable::FieldType;
    using ksb::remote::ColumnType;
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (int i = 0; i < ds.columnCount; ++i) {
        const auto &c = ds.columns[i];
        FieldType ft = FieldType::String;
        switch (c.type) {
        case ColumnType::String:
        case ColumnType::Memo: ft = FieldType::String; break;
        case ColumnType::Int32: ft = FieldType::Integer; break;
        case ColumnType::Int64: ft = FieldType::LargeInt; break;
        case ColumnType::Double: ft = FieldType::Float; break;
        case ColumnType::Currency: ft = FieldType::Currency; break;
        case ColumnType::Boolean: ft = FieldType::Boolean; break;
        case ColumnType::Date: ft = FieldType::Date; break;
        case ColumnType::DateTime: ft = FieldType::DateTime; break;
        case ColumnType::Blob: ft = FieldType::Blob; break;
        }
        t->AddField(QString::fromLatin1(c.name), ft, c.size);
    }
    // The table is opened only after its last column has been added, because the fields define its
    // structure.
    t->Open();
    return t;
}

} // namespace

// ---- Call ----

Call::Call(const CatalogueMethod &m, StandinServer &s, Session *sess, std::vector<QByteArrayView> inValues)
    : method(m), server(s), session(sess), in(std::move(inValues)), out(static_cast<std::size_t>(m.spec.count))
{
}

// The view does not own its bytes, so a handler that keeps a value beyond the request must copy
// it. An ordinal outside the signature makes at() throw std::out_of_range, which handle() turns
// into a failure answer. For an out-parameter the view is empty.
QByteArrayView Call::inRaw(int ordinal) const
{
    return in.at(static_cast<std::size_t>(ordinal));
}

// Use this for parameters declared Integer, whose range fits() has checked. On an Int64 parameter
// the cast could drop the upper bits, so read those with inInt64.
int Call::inInt(int ordinal) const
{
    return static_cast<int>(jt::readInteger(inRaw(ordinal)).value_or(0));
}

qint64 Call::inInt64(int ordinal) const
{
    return jt::readInteger(inRaw(ordinal)).value_or(0);
}

double Call::inDouble(int ordinal) const
{
    return jt::readNumber(inRaw(ordinal)).value_or(0);
}

bool Call::inBool(int ordinal) const
{
    return jt::readBool(inRaw(ordinal)).value_or(false);
}

QString Call::inString(int ordinal) const
{
    return jt::readString(inRaw(ordinal)).value_or(QString());
}

// Invalid characters would be skipped silently here. For a parameter declared as a stream, fits()
// has already refused them.
QByteArray Call::inBytes(int ordinal) const
{
    return QByteArray::fromBase64(inString(ordinal).toLatin1());
}

bool Call::inIsNull(int ordinal) const
{
    return jt::isNull(inRaw(ordinal));
}

// Parses the JSON afresh on each call, so two calls for the same ordinal give two independent
// records, each owned by its caller. The local Slot is the adapter through which readJsonInto
// creates and stores the record. The local variable "out" hides the member of the same name, so
// the answer slots are not touched.
std::unique_ptr<ksb::datasnap::Record> Call::inRecord(int ordinal) const
{
    if (inIsNull(ordinal))
        return nullptr;
    const QString declared = QString::fromLatin1(method.spec.params[ordinal].className);
    std::unique_ptr<ksb::datasnap::Record> out;
    class Slot final : public ksb::datasnap::ObjectSlot {
    public:
        Slot(std::unique_ptr<ksb::datasnap::Record> &p, QString n) : m_p(p), m_n(std::move(n)) {}
        ksb::datasnap::Record *get() const override { return m_p.get(); }
        QString declaredClassName() const override { return m_n; }
        std::unique_ptr<ksb::datasnap::Record> makeDeclared() const override
        {
            return ksb::datasnap::RecordRegistry::instance().create(m_n);
        }
        bool set(std::unique_ptr<ksb::datasnap::Record> r) override
        {
            // Takes ownership and accepts a record of whatever class it is given, so a caller that
            // needs a particular class must check with dynamic_cast.
            m_p = std::move(r);
            return true;
        }
        void clear() override { m_p.reset(); }

    private:
        std::unique_ptr<ksb::datasnap::Record> &m_p;
        QString m_n;
    } slot(out, declared);
    ksb::datasnap::readJsonInto(inRaw(ordinal), slot);
    return out;
}

// The text must be one complete JSON value, because handle() joins the slots into the reply
// without checking them. Empty text counts as not set, and answerByDefault then fills the slot. An
// ordinal of -1 from ordinalOf becomes a huge index and makes at() throw instead of writing
// elsewhere.
void Call::setRaw(int ordinal, const QByteArray &json)
{
    out.at(static_cast<std::size_t>(ordinal)) = json;
}

void Call::setInt(int ordinal, qint64 v)
{
    setRaw(ordinal, QByteArray::number(v));
}

void Call::setDouble(int ordinal, double v)
{
    QByteArray b;
    jt::appendDouble(b, v);
    setRaw(ordinal, b);
}

void Call::setBool(int ordinal, bool v)
{
    setRaw(ordinal, v ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

void Call::setString(int ordinal, const QString &v)
{
    setRaw(ordinal, jt::quoted(v));
}

// The base64 alphabet has no character that JSON must escape, so plain quotes will do. An empty
// array still gives two quote characters, so the slot counts as set.
void Call::setBytes(int ordinal, const QByteArray &v)
{
    setRaw(ordinal, '"' + v.toBase64() + '"');
}

void Call::setNull(int ordinal)
{
    setRaw(ordinal, QByteArrayLiteral("null"));
}

void Call::setRecord(int ordinal, ksb::datasnap::Record &r)
{
    setRaw(ordinal, ksb::datasnap::toJson(r));
}

void Call::setDataSets(int ordinal, const ksb::datasnap::TFDJSONDataSets &sets)
{
    setRaw(ordinal, sets.toJson());
}

// Compares names case-sensitively over the whole signature, in-parameters included, and answers -1
// when nothing matches.
int Call::ordinalOf(const char *name) const
{
    for (int i = 0; i < method.spec.count; ++i)
        if (qstrcmp(method.spec.params[i].name, name) == 0)
            return i;
    return -1;
}

// Adds without replacing, so setting the same name twice sends two headers. answerFailure drops
// them all when the handler throws later on.
void Call::setHeader(const QString &name, const QString &value)
{
    headers.emplace_back(name, value);
}

// ---- server ----

StandinServer::StandinServer(Options options) : m_options(std::move(options))
{
    if (m_options.publicHost.isEmpty())
        m_options.publicHost = m_options.bind;
    // The storage has to exist first, because the session store and the brake are both built on
    // it. It is also declared before them in the class, so it is destroyed after them.
    m_storage = std::make_unique<Storage>(m_options.dataFile);
    SessionTimes times;
    times.idleSeconds = m_options.sessionIdleSeconds;
    times.purgeSeconds = m_options.sessionPurgeSeconds;
    times.unusedSeconds = m_options.sessionUnusedSeconds;
    m_sessions = std::make_unique<SessionStore>(*m_storage, times);
    m_brake = std::make_unique<SecretBrake>(*m_storage, m_options.brake);
    if (m_options.demo && m_storage->isEmpty())
        seedDemo();
    registerBuiltInHandlers();
}

// Stopping comes before any member is destroyed: the listener's threads use the sessions and
// handlers, and destroying a std::thread that is still joinable ends the process.
StandinServer::~StandinServer()
{
    stop();
}

QString StandinServer::jobEndpoint() const
{
    int port = m_jobPort.load();
    if (port <= 0)
        port = m_options.httpPort > 0 ? m_options.httpPort : m_appPort;
    return QStringLiteral("http://%1:%2/").arg(m_options.publicHost).arg(port);
}

void StandinServer::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.appPort;
    listen.tlsCertFile = m_options.tlsCertFile;
    listen.tlsKeyFile = m_options.tlsKeyFile;
    // Attachments travel in the body as base64 text.
    listen.maxBody = 256u * 1024u * 1024u;
    // Every kept-alive client gets a worker of its own, up to this many at once.
    listen.maxWorkers = 256;
    // The callback is looked up at each request, and an unset one lets every request through.
    listen.acceptCredentials = [this](const std::string &authorization, const std::string &) {
        return !acceptCredentials || acceptCredentials(QString::fromStdString(authorization));
    };
    // Only a caller with a live session may send more than a small body: the login and the
    // connection's first calls are small.
    listen.trusted = [this](const httplib::Request &req) {
        return findSession(tokenFromPragma(QString::fromStdString(req.get_header_value("Pragma")))).has_value();
    };
    m_listener.start(listen, [this](httplib::Server &http) {
        // The method name may stand in double quotes and a trailing slash is allowed. The raw
        // string needs its own delimiter "re" because the pattern itself contains a closing
        // parenthesis followed by a quote, which would end a plain raw string.
        http.Post(R"re(/datasnap/rest/([^/]+)/"?([^/"]+)"?/?)re",
                  [this](const httplib::Request &req, httplib::Response &res) {
                      // Held until the lambda returns, so it covers the whole handling and the
                      // building of the response. Up to 256 connections can be open, but only as
                      // many requests as m_turns allows are worked on together.
                      const FairTurns::Turn turn(m_turns);
                      const Reply r = handle(QString::fromStdString(req.matches[1].str()),
                                             QString::fromStdString(req.matches[2].str()),
                                             QByteArray::fromStdString(req.body),
                                             QString::fromStdString(req.get_header_value("Pragma")),
                                             QString::fromStdString(req.remote_addr));
                      res.status = r.status;
                      for (const auto &[k, v] : r.headers)
                          res.set_header(k.toStdString(), v.toStdString());
                      res.set_content(r.body.constData(), static_cast<size_t>(r.body.size()), "application/json");
                  });
        http.set_error_handler([](const httplib::Request &, httplib::Response &res) {
            // The library also calls this for error statuses that handle() chose itself, so a body
            // that is already there must be left alone.
            if (res.body.empty())
                res.set_content(errorBody("error", QStringLiteral("No such resource.")).toStdString(),
                                "application/json");
        });
        // handle() deals with std::exception from handlers itself. This catches what escapes it,
        // such as a thrown type not derived from std::exception.
        http.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
            res.status = 500;
            res.set_content(errorBody("error", QStringLiteral("Internal error of the stand-in.")).toStdString(),
                            "application/json");
        });
    });
    // Read back from the listener because a configured port of 0 lets the system choose one.
    m_appPort = m_listener.port();
    // runTimer needs at least one task, as it takes the minimum of the due times. The joinable
    // check keeps a second start() from assigning over a running thread, which would end the
    // process.
    if (!m_timed.empty() && !m_timer.joinable()) {
        {
            std::lock_guard lock(m_timerMutex);
            m_timerStopping = false;
        }
        m_timer = std::thread([this] { runTimer(); });
    }
}

// The flag is set under the mutex so that the wake-up cannot fall between the timer's check of the
// flag and its going to sleep. The join waits for a task in progress to finish, so a timed task
// must not call stop() itself.
void StandinServer::stop()
{
    {
        std::lock_guard lock(m_timerMutex);
        m_timerStopping = true;
    }
    m_timerWake.notify_all();
    if (m_timer.joinable())
        m_timer.join();
    m_listener.stop();
}

void StandinServer::every(double seconds, std::function<void()> task)
{
    // The lower limit of a hundredth of a second keeps an interval of zero or less from turning
    // the timer into a busy loop.
    m_timed.push_back({std::max(seconds, 0.01), std::move(task)});
}

// Sleeps until the earliest due time, runs the tasks that are due one after another, and sleeps
// again. The list of due times is sized once at the start and runs parallel to m_timed, so no task
// may be added while this thread lives. A slow task delays the others.
void StandinServer::runTimer()
{
    using Clock = std::chrono::steady_clock;
    const auto after = [](double seconds) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    std::vector<Clock::time_point> due;
    for (const TimedTask &t : m_timed)
        due.push_back(after(t.seconds));
    std::unique_lock lock(m_timerMutex);
    // wait_until gives back the value of the predicate: false means the time has come and the body
    // runs, true means stop() was called and the loop ends.
    while (!m_timerWake.wait_until(lock, *std::min_element(due.begin(), due.end()), [this] { return m_timerStopping; })) {
        // Tasks run without the lock, so stop() can set its flag while one is busy.
        lock.unlock();
        for (std::size_t i = 0; i < m_timed.size(); ++i) {
            if (Clock::now() < due[i])
                continue;
            try {
                m_timed[i].task();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "qvstandin: a timed task failed: %s\n", e.what());
            }
            // The next time counts from the end of the task, so missed runs are not made up: a
            // task set to every 900 seconds that takes 60 starts about every 960.
            due[i] = after(m_timed[i].seconds);
        }
        lock.lock();
    }
}

// Replaces any earlier handler of that name. The key is the method name alone, so methods of the
// same name in different server classes share one handler.
void StandinServer::addHandler(const QString &method, Handler handler)
{
    m_handlers[method] = std::move(handler);
}

// Returns a copy, so a wrapper can fetch the old handler, register itself under the same name and
// still call the old one. Test the result first, since calling an empty std::function throws.
Handler StandinServer::handler(const QString &method) const
{
    const auto it = m_handlers.find(method);
    return it == m_handlers.end() ? Handler() : it->second;
}

void StandinServer::noteNotImplemented(const char *method)
{
    std::lock_guard lock(m_logMutex);
    if (m_logged.insert(QLatin1String(method)).second)
        std::fprintf(stderr, "qvstandin: %s is not implemented in the stand-in\n", method);
}

// The checks run in a fixed order: body, parameter array, method, signature, session. A malformed
// call without a session therefore gets 400 and not 403. Once the handler has run, the reply is
// put together from the slots of the Call.
StandinServer::Reply StandinServer::handle(const QString &serverClass, const QString &methodName, const QByteArray &body,
                                           const QString &pragma, const QString &peer)
{
    Reply reply;
    auto refuse = [&reply](int status, const QString &text) {
        reply.status = status;
        reply.body = errorBody("error", text);
        return reply;
    };

    if (body.trimmed().isEmpty())
        return refuse(400, QStringLiteral("The request has no body."));
    qsizetype end = 0;
    // skipValue leaves "end" just past the first JSON value, and only white space may follow it. A
    // body such as {"_parameters":[]} x is refused.
    if (!jt::skipValue(body, end) || !body.mid(end).trimmed().isEmpty())
        return refuse(400, QStringLiteral("The request body is no JSON."));
    const auto params = jt::memberArrayElements(body, "_parameters");
    if (!params)
        return refuse(400, QStringLiteral("The request has no \"_parameters\" array."));

    // Answered ahead of the catalogue lookup and the session check, so a client can ask before it
    // has logged in. The body must still hold a "_parameters" array.
    if (serverClass == QLatin1String("DSAdmin") && methodName == QLatin1String("GetPlatformName")) {
        reply.body = QByteArrayLiteral("{\"result\":[\"Linux\"]}");
        return reply;
    }
    const CatalogueMethod *m = ksb::remote::findCatalogueMethod(serverClass, methodName);
    if (!m) {
        // This pass over the catalogue only decides which of the two 404 messages is given.
        bool classKnown = false;
        for (const auto &c : ksb::remote::catalogueMethods())
            classKnown = classKnown || serverClass == QLatin1String(c.serverClass);
        return refuse(404, classKnown ? QStringLiteral("Unknown method %1 of %2.").arg(methodName, serverClass)
                                      : QStringLiteral("Unknown server class %1.").arg(serverClass));
    }

    // Signature: count and type of the in-parameters.
    std::vector<QByteArrayView> in(static_cast<std::size_t>(m->spec.count));
    int expected = 0;
    for (int i = 0; i < m->spec.count; ++i)
        if (m->spec.params[i].dir == DSParamDir::In || m->spec.params[i].dir == DSParamDir::InOut)
            ++expected;
    if (static_cast<int>(params->size()) != expected)
        return refuse(400, QStringLiteral("%1 takes %2 parameters, not %3.").arg(methodName).arg(expected).arg(params->size()));
    // Here k counts the values sent and i the positions in the signature. For a signature In, Out,
    // In the two values land in in[0] and in[2], and in[1] stays empty. This is why handlers
    // address parameters by signature position.
    std::size_t k = 0;
    for (int i = 0; i < m->spec.count; ++i) {
        const auto &p = m->spec.params[i];
        if (p.dir != DSParamDir::In && p.dir != DSParamDir::InOut)
            continue;
        const QByteArrayView raw = (*params)[k++];
        if (!fits(p, raw))
            return refuse(400, QStringLiteral("Parameter %1 (%2) of %3 must be of type %4.")
                                   .arg(i)
                                   .arg(QLatin1String(p.name), methodName, QLatin1String(typeName(p.type))));
        in[static_cast<std::size_t>(i)] = raw;
    }

    // Session: every method but the login needs a live one.
    Session session;
    const bool needsSession = methodName != QLatin1String("QV_Login");
    if (needsSession) {
        const std::optional<Session> s = findSession(tokenFromPragma(pragma));
        if (!s) {
            reply.status = 403;
            reply.body = errorBody("SessionExpired", QStringLiteral("Session has expired or is not valid."));
            return reply;
        }
        // The handler works on this request's own copy. Changes to it reach the session store only
        // through calls such as saveSessionDossier.
        session = *s;
    }

    Call call(*m, *this, needsSession ? &session : nullptr, std::move(in));
    call.peer = peer;
    try {
        // Records of a class the stand-in knows must be readable as that class.
        for (int i = 0; i < m->spec.count; ++i) {
            const auto &p = m->spec.params[i];
            // The record is thrown away, as only the MarshalError matters: an unreadable record is
            // refused before the handler has changed anything. Classes missing from the registry
            // are passed over here.
            if (p.type == DSType::Object && p.dir != DSParamDir::Out && p.dir != DSParamDir::Result
                && !call.inIsNull(i)
                && ksb::datasnap::RecordRegistry::instance().isRegistered(QLatin1String(p.className)))
                call.inRecord(i);
        }
        auto h = m_handlers.find(methodName);
        if (h != m_handlers.end())
            h->second(call);
        // Runs after a handler too and fills only what that handler left unset. A handler that
        // forgets its result record on a write therefore answers "not implemented".
        answerByDefault(call);
    } catch (const ksb::datasnap::MarshalError &e) {
        // A MarshalError raised inside the handler itself also ends here, as a 400 and without a
        // result record.
        return refuse(400, QStringLiteral("A record of %1 cannot be read: %2").arg(methodName, QString::fromUtf8(e.what())));
    } catch (const std::exception &e) {
        const QString reason = QStringLiteral("%1 failed in the stand-in: %2").arg(methodName, QString::fromUtf8(e.what()));
        // When a result record could be filled in, control goes on to the normal reply below. The
        // failure then travels with status 200 and has to be read from IsSuccess.
        if (!answerFailure(call, reason))
            return refuse(500, reason);
    }

    reply.body = QByteArrayLiteral("{\"result\":[");
    bool first = true;
    for (int i = 0; i < m->spec.count; ++i) {
        // In-parameters are left out, while InOut, Out and Result values follow in signature
        // order. An Out of 5 and a null result give {"result":[5,null]}.
        if (m->spec.params[i].dir == DSParamDir::In)
            continue;
        if (!first)
            reply.body.append(',');
        first = false;
        reply.body.append(call.out[static_cast<std::size_t>(i)]);
    }
    reply.body.append("]}");
    reply.headers = call.headers;
    return reply;
}

// Finds the first Out or Result record whose class derives from TResult and reports the failure in
// it. The class is tested by creating an instance, as the signature holds only its name. A class
// the registry cannot create gives a null pointer, which dynamic_cast passes on as null, so it is
// skipped.
bool StandinServer::answerFailure(Call &call, const QString &reason)
{
    // The method's result record, or the record "pResult" beside a dataset container.
    const CatalogueMethod &m = call.method;
    int at = -1;
    for (int i = 0; i < m.spec.count && at < 0; ++i) {
        const auto &p = m.spec.params[i];
        if (p.type != DSType::Object || (p.dir != DSParamDir::Result && p.dir != DSParamDir::Out))
            continue;
        auto rec = ksb::datasnap::RecordRegistry::instance().create(QLatin1String(p.className));
        if (dynamic_cast<TResult *>(rec.get()))
            at = i;
    }
    if (at < 0)
        return false;
    // Drops all that the handler set before it threw, headers included, so that no half-finished
    // answer is sent. Data it had already written to the storage is not undone here.
    std::fill(call.out.begin(), call.out.end(), QByteArray());
    call.headers.clear();
    auto r = ksb::datasnap::RecordRegistry::instance().create(QLatin1String(m.spec.params[at].className));
    auto *result = dynamic_cast<TResult *>(r.get());
    result->IsSuccess = false;
    result->xErr = 1;
    result->ExtMss = QStringLiteral("De server kon de opdracht niet uitvoeren. Probeer het opnieuw.");
    result->IntMss = reason;
    call.setRecord(at, *r);
    // Containers are set to hold no datasets at all. Left unset, they would get the catalogue's
    // empty tables from answerByDefault.
    for (int i = 0; i < m.spec.count; ++i)
        if (m.spec.params[i].type == DSType::DataSets && m.spec.params[i].dir != DSParamDir::In)
            call.setDataSets(i, ksb::datasnap::TFDJSONDataSets());
    answerByDefault(call);
    return true;
}

// Fills each slot that is still empty and never overwrites one that is set, so it serves methods
// without a handler, handlers that set only part of their outputs, and answerFailure.
void StandinServer::answerByDefault(Call &call)
{
    const CatalogueMethod &m = call.method;
    const auto *result = m.result();
    // A method counts as a read when its final result is a dataset container. This decides whether
    // a result record among its outputs reports success or "not implemented".
    const bool isRead = result && result->type == DSType::DataSets;
    bool reportedMissing = false;
    for (int i = 0; i < m.spec.count; ++i) {
        const auto &p = m.spec.params[i];
        if (p.dir == DSParamDir::In || !call.out[static_cast<std::size_t>(i)].isEmpty())
            continue;
        if (p.dir == DSParamDir::InOut) {
            // An InOut parameter the handler did not change goes back exactly as the caller sent
            // it.
            call.setRaw(i, call.inRaw(i).toByteArray());
            continue;
        }
        switch (p.type) {
        case DSType::Integer:
        case DSType::Int64:
        case DSType::Double:
        case DSType::DateTime: call.setInt(i, 0); break;
        case DSType::Boolean: call.setBool(i, false); break;
        case DSType::String: call.setString(i, QString()); break;
        case DSType::DataSets: {
            ksb::datasnap::TFDJSONDataSets sets;
            for (int d = 0; d < m.datasetCount; ++d)
                sets.Add(QString::fromLatin1(m.datasets[d].name), emptyTable(m.datasets[d]));
            call.setDataSets(i, sets);
            break;
        }
        case DSType::Object: {
            auto rec = ksb::datasnap::RecordRegistry::instance().create(QLatin1String(p.className));
            // A class the registry cannot create is answered with null, which fits() also accepts
            // for an object.
            if (!rec) {
                call.setNull(i);
                break;
            }
            if (auto *r = dynamic_cast<TResult *>(rec.get())) {
                r->IsSuccess = isRead;
                if (!isRead) {
                    r->ExtMss = QStringLiteral("not implemented in the stand-in");
                    r->IntMss = QStringLiteral("not implemented in the stand-in");
                    reportedMissing = true;
                }
            }
            call.setRecord(i, *rec);
            break;
        }
        // Streams and single datasets end up here and are answered with null.
        default: call.setNull(i); break;
        }
    }
    // Reported after the loop, so a method with several result records is noted once per call.
    // noteNotImplemented then keeps it to one line per method name.
    if (reportedMissing)
        noteNotImplemented(m.spec.name);
}

// ---- sessions ----

Session StandinServer::createSession(int klantId, const QString &login, bool isAdmin)
{
    return m_sessions->create(klantId, login, isAdmin);
}

std::optional<Session> StandinServer::findSession(const QString &token)
{
    return m_sessions->find(token);
}

void StandinServer::saveSessionDossier(const Session &s)
{
    // Needed after a handler changes the dossier in its Session, because findSession hands out
    // copies.
    m_sessions->saveDossier(s);
}

bool StandinServer::closeSession(int sessionId, const Session &by)
{
    return m_sessions->close(sessionId, by);
}

int StandinServer::purgeExpiredSessions()
{
    return m_sessions->purge();
}

std::size_t StandinServer::liveSessionCount()
{
    return m_sessions->liveCount();
}

} // namespace ksb::standin
