// The Teamleader service on loopback: the implicit-grant authorization page, the paged
// invoice and credit-note lists, and their e-FFF UBL downloads.
#include "Teamleader.h"

#include "Answers.h"
#include "Billit.h"
#include "PeppolDocuments.h"
#include "Storage.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUrl>

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>

namespace ksb::standin {

// Serves a browser consent page that hands out bearer tokens, and paged document lists and
// one-time UBL files read from a database table. A token granted by the consent form opens the
// list and download routes; a download answers with a file address, and fetching that address
// builds the XML. The handlers share one State, which holds tokens, file keys and the list
// counter, while the documents stay in the database. The table must exist before a request
// arrives, so start() creates it before listening. Seeding fills the table once and also writes
// the settings that the consent check accepts.
struct TeamleaderStandin::State {
    // Guards tokens and files. It is not recursive, so a handler must not hold it when it calls
    // the bearer check, which takes it too.
    std::mutex mutex;
    // A token is live while its expiry is later than the current second: one granted at 1000
    // expires at 4600, passes at 4599 and is refused at 4600.
    std::map<QString, qint64> tokens;       // access token -> expiry (seconds)
    std::map<QString, QString> files;       // one-time file key -> document id
    // Atomic, so counting and reading it need no lock on the mutex.
    std::atomic<int> listRequests { 0 };
};

namespace {

// docdate holds ISO text (yyyy-MM-dd), so sorting it as text sorts by date. base21 and base6 are
// the amounts before VAT, taxed at 21% and 6%.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS teamleader_documents (id TEXT PRIMARY KEY, kind TEXT NOT NULL, number TEXT NOT NULL, "
    "docdate TEXT NOT NULL, customer TEXT NOT NULL DEFAULT '', vatnumber TEXT NOT NULL DEFAULT '', "
    "base21 REAL NOT NULL DEFAULT 0, base6 REAL NOT NULL DEFAULT 0)",
};

QString randomKey()
{
    // Two 64-bit numbers from the system generator, written in base 36, give at most 26 digits and
    // lower-case letters. That alphabet fits the /files/ route's pattern and needs no escaping in
    // an address; other characters would need changes there.
    const quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    return QString::number(a, 36) + QString::number(b, 36);
}

QString param(const httplib::Request &req, const char *name)
{
    // A missing parameter reads as an empty string, so callers cannot tell it from one sent empty.
    // Fields of a posted form are read the same way as those of a query string.
    return QString::fromStdString(req.get_param_value(name));
}

void json(httplib::Response &res, int status, const QJsonObject &value)
{
    res.status = status;
    const QByteArray body = QJsonDocument(value).toJson(QJsonDocument::Compact);
    res.set_content(body.constData(), static_cast<size_t>(body.size()), "application/json");
}

void html(httplib::Response &res, int status, const QString &body)
{
    // The body goes into the page as it is, so callers escape request text before they pass it.
    res.status = status;
    const QByteArray text = QStringLiteral("<!DOCTYPE html><html lang=\"nl\"><head><meta charset=\"utf-8\"><title>Teamleader"
                                           "</title></head><body><h1>Teamleader</h1>%1</body></html>")
                                .arg(body)
                                .toUtf8();
    res.set_content(text.constData(), static_cast<size_t>(text.size()), "text/html; charset=utf-8");
}

// A redirect address a token may be sent to: plain http on this machine only.
bool loopback(const QString &uri)
{
    const QUrl url(uri);
    return url.isValid() && url.scheme() == QLatin1String("http")
        && (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")) && url.userInfo().isEmpty()
        && !url.hasFragment();
}

// The kind of a path: "invoice" for invoices.*, "creditNote" for creditNotes.*.
QString kindOf(const std::string &path)
{
    // Every path without the "/invoices." prefix counts as a credit note, so call this only for
    // the list and download routes.
    return QString::fromStdString(path).startsWith(QLatin1String("/invoices.")) ? QStringLiteral("invoice")
                                                                                : QStringLiteral("creditNote");
}

// Demo BV, which sends the documents.
const char *const kSupplierName = "Demo BV";
const char *const kSupplierVat = "BE0477123402";

} // namespace

// Storage is kept by reference and must outlive this object. The state is made here and not in
// start(), so tokens and file keys survive a stop and a new start.
TeamleaderStandin::TeamleaderStandin(Storage &storage, TeamleaderOptions options)
    : m_storage(storage)
    , m_options(std::move(options))
    , m_state(std::make_shared<State>())
{
}

TeamleaderStandin::~TeamleaderStandin()
{
    // Stops the listener while the members are still whole, since its handlers use the storage.
    stop();
}

QString TeamleaderStandin::baseUrl() const
{
    // Takes the port from the listener, because the one in the options may be 0.
    return QStringLiteral("http://%1:%2").arg(m_options.bind).arg(port());
}

int TeamleaderStandin::listRequests() const
{
    return m_state->listRequests.load();
}

void TeamleaderStandin::stop()
{
    m_listener.stop();
}

void TeamleaderStandin::start()
{
    createTeamleaderSchema(m_storage.db());
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.port;
    // The handlers capture these locals instead of the object itself. Options and the state
    // pointer are copied; storage has to be captured by reference explicitly, since a plain [=]
    // would copy the Storage object.
    Storage &storage = m_storage;
    const TeamleaderOptions options = m_options;
    const std::shared_ptr<State> state = m_state;

    // Returns the reason for refusal, or an empty string when the request is accepted. Both the
    // page and its form post run it, since the posted fields come from the browser and may differ
    // from those shown.
    const auto checkAuthorize = [options](const httplib::Request &req) -> QString {
        if (param(req, "client_id").isEmpty() || param(req, "client_id") != options.clientId)
            return QStringLiteral("Onbekende integratie.");
        if (param(req, "response_type") != QLatin1String("token"))
            return QStringLiteral("Ongeldige aanvraag.");
        if (!loopback(param(req, "redirect_uri")))
            return QStringLiteral("Ongeldig terugkeeradres.");
        return {};
    };
    // Whether the request carries a live token; 401 answered when not.
    const auto bearer = [state](const httplib::Request &req, httplib::Response &res) {
        const QString auth = QString::fromStdString(req.get_header_value("Authorization"));
        std::lock_guard lock(state->mutex);
        // 7 is the length of "Bearer ". A shorter header gives an empty token, which is not found.
        // The prefix is tested afterwards, and the expiry is read only once the iterator is known
        // to be valid.
        const auto it = state->tokens.find(auth.mid(7));
        if (!auth.startsWith(QLatin1String("Bearer ")) || it == state->tokens.end()
            || it->second <= QDateTime::currentSecsSinceEpoch()) {
            json(res, 401, QJsonObject { { "errors", QJsonArray { QJsonObject { { "status", 401 }, { "title", "Unauthorized" } } } } });
            return false;
        }
        return true;
    };

    m_listener.start(listen, [=, &storage](httplib::Server &http) {
        http.Get("/oauth2/authorize", [=](const httplib::Request &req, httplib::Response &res) {
            const QString refused = checkAuthorize(req);
            if (!refused.isEmpty())
                return html(res, 400, QStringLiteral("<p>%1</p>").arg(refused.toHtmlEscaped()));
            // The form posts to the bare path, so the query's parameters travel along as hidden
            // fields; without them the post would fail checkAuthorize. Both placeholders are
            // filled in one pass, so a "%1" inside a value stays as it is.
            QString hidden;
            for (const char *name : { "client_id", "response_type", "redirect_uri", "state" })
                hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
                              .arg(QLatin1String(name), param(req, name).toHtmlEscaped());
            html(res, 200,
                QStringLiteral("<p>De boekhouding vraagt toegang tot uw facturen en creditnota's.</p>"
                               "<form method=\"post\" action=\"/oauth2/authorize\">%1"
                               "<button type=\"submit\" name=\"decision\" value=\"Toestaan\">Toestaan</button> "
                               "<button type=\"submit\" name=\"decision\" value=\"Weigeren\">Weigeren</button></form>")
                    .arg(hidden));
        });
        http.Post("/oauth2/authorize", [=](const httplib::Request &req, httplib::Response &res) {
            const QString refused = checkAuthorize(req);
            if (!refused.isEmpty())
                return html(res, 400, QStringLiteral("<p>%1</p>").arg(refused.toHtmlEscaped()));
            QStringList fragment;
            const auto add = [&fragment](const char *key, const QString &value) {
                // Encoding keeps a value from splitting the fragment: the state "a&b=c" becomes
                // "a%26b%3Dc".
                fragment << QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
            };
            // Only this exact value grants access; a missing or different decision counts as a
            // denial.
            if (param(req, "decision") == QLatin1String("Toestaan")) {
                const QString token = randomKey();
                {
                    std::lock_guard lock(state->mutex);
                    // The lifetime of 3600 seconds is repeated in expires_in below; change both
                    // together.
                    state->tokens[token] = QDateTime::currentSecsSinceEpoch() + 3600;
                }
                add("access_token", token);
                add("token_type", QStringLiteral("Bearer"));
                add("expires_in", QStringLiteral("3600"));
            } else {
                add("error", QStringLiteral("access_denied"));
            }
            add("state", param(req, "state"));
            res.status = 302;
            res.set_header("Location", (param(req, "redirect_uri") + QLatin1Char('#') + fragment.join(QLatin1Char('&'))).toStdString());
        });
        for (const char *list : { "/invoices.list", "/creditNotes.list" }) {
            http.Get(list, [=, &storage](const httplib::Request &req, httplib::Response &res) {
                // Counted before the token check, so requests answered with 401 count too.
                ++state->listRequests;
                if (!bearer(req, res))
                    return;
                // A missing or unreadable size becomes 0 and is then raised to 1, so the answer
                // holds a single row; sizes above 100 are cut to 100.
                const int size = qBound(1, param(req, "page[size]").toInt(), 100);
                const int number = qMax(1, param(req, "page[number]").toInt());
                const QString kind = kindOf(req.path);
                // Pages need a fixed order, or rows could repeat or drop out between requests.
                // With 250 invoices and size 100, page 3 skips 200 rows and returns 50; page 4
                // returns an empty list.
                QSqlQuery q = runBound(storage.db(),
                    QStringLiteral("SELECT id, number, docdate, customer, base21, base6 FROM teamleader_documents WHERE kind = ? "
                                   "ORDER BY docdate, number LIMIT ? OFFSET ?"),
                    { kind, size, (number - 1) * size }, "reading the Teamleader documents");
                const bool invoice = kind == QLatin1String("invoice");
                QJsonArray data;
                while (q.next()) {
                    // VAT is added per rate and the sum rounded to cents: bases 225 and 40 give
                    // 272.25 + 42.40 = 314.65. Credit notes keep the sign of their stored amounts;
                    // the field names tell them apart.
                    const double total = std::round((q.value(4).toDouble() * 1.21 + q.value(5).toDouble() * 1.06) * 100) / 100;
                    data.append(QJsonObject { { "id", q.value(0).toString() },
                        { invoice ? "invoice_number" : "credit_note_number", q.value(1).toString() },
                        { invoice ? "invoice_date" : "credit_note_date", q.value(2).toString() },
                        { "invoicee", QJsonObject { { "name", q.value(3).toString() } } },
                        { "total", QJsonObject { { "payable", QJsonObject { { "amount", total }, { "currency", "EUR" } } } } } });
                }
                json(res, 200, QJsonObject { { "data", data } });
            });
        }
        for (const char *download : { "/invoices.download", "/creditNotes.download" }) {
            http.Post(download, [=, &storage](const httplib::Request &req, httplib::Response &res) {
                if (!bearer(req, res))
                    return;
                // A body that is not a JSON object gives an empty object, hence an empty id and
                // format, and ends in the 404 below.
                const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
                const QString id = body.value(QLatin1String("id")).toString();
                // The kind is matched as well, so an invoice's id sent to the credit-note route is
                // not found.
                QSqlQuery q = runBound(storage.db(), QStringLiteral("SELECT 1 FROM teamleader_documents WHERE id = ? AND kind = ?"),
                    { id, kindOf(req.path) }, "finding a Teamleader document");
                if (!q.next() || body.value(QLatin1String("format")).toString() != QLatin1String("ubl/e-fff"))
                    return json(res, 404, QJsonObject { { "errors", QJsonArray { QJsonObject { { "status", 404 } } } } });
                const QString key = randomKey();
                {
                    std::lock_guard lock(state->mutex);
                    // Only the id is kept; the document's data is read when the file is fetched.
                    // Each request makes a new key, so one document can have several open
                    // addresses.
                    state->files[key] = id;
                }
                // The address of this service, not of the request's Host header.
                const QString location = QStringLiteral("http://%1:%2/files/%3").arg(options.bind).arg(req.local_port).arg(key);
                json(res, 200,
                    QJsonObject { { "data", QJsonObject { { "location", location },
                                                { "expires", QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate) } } } });
            });
        }
        http.Get(R"(/files/([A-Za-z0-9]+))", [=, &storage](const httplib::Request &req, httplib::Response &res) {
            QString id;
            {
                // Lookup and removal share one lock, so two simultaneous requests cannot both use
                // a key. The key is spent before the document is read, even if that read then
                // fails.
                std::lock_guard lock(state->mutex);
                const auto it = state->files.find(QString::fromStdString(req.matches[1].str()));
                if (it != state->files.end()) {
                    id = it->second;
                    state->files.erase(it);
                }
            }
            QSqlQuery q = runBound(storage.db(),
                QStringLiteral("SELECT kind, number, docdate, customer, vatnumber, base21, base6 FROM teamleader_documents WHERE id = ?"),
                { id }, "reading a Teamleader document");
            // For an unknown key the query has run with an empty id; testing the id first gives
            // 404 whatever it found.
            if (id.isEmpty() || !q.next()) {
                res.status = 404;
                return;
            }
            UblDraft d;
            // The flag carries the difference between invoice and credit note; the two bases go in
            // as stored, without VAT.
            d.credit = q.value(0).toString() == QLatin1String("creditNote");
            d.id = q.value(1).toString();
            d.date = QDate::fromString(q.value(2).toString(), Qt::ISODate);
            d.supplierName = QLatin1String(kSupplierName);
            d.supplierVat = QLatin1String(kSupplierVat);
            d.customerName = q.value(3).toString();
            d.customerVat = q.value(4).toString();
            d.base21 = q.value(5).toDouble();
            d.base6 = q.value(6).toDouble();
            const QByteArray ubl = ublDocument(d);
            res.status = 200;
            res.set_content(ubl.constData(), static_cast<size_t>(ubl.size()), "application/xml");
        });
    });
}

void createTeamleaderSchema(QSqlDatabase db)
{
    // Runs both from seeding and from start(); IF NOT EXISTS leaves an existing table and its rows
    // alone.
    runSchema(db, kSchema, "creating the Teamleader tables");
}

void seedTeamleaderDemo(QSqlDatabase db)
{
    createTeamleaderSchema(db);
    // Rows 170 and 171: the integration's client id and its redirect address, a port of
    // this machine the login dialog listens on.
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (1, 170), (1, 171)"), {},
        "demo Teamleader parameters");
    // Separate from the insert, so a row that already existed can still be filled. The value must
    // equal TeamleaderOptions::clientId, or checkAuthorize refuses the client.
    runBound(db, QStringLiteral("UPDATE ksbpm1 SET oms = 'ksb-demo-teamleader' WHERE dossierid = 1 AND nr = 170 AND oms = ''"), {},
        "demo Teamleader parameters");
    runBound(db,
        QStringLiteral("UPDATE ksbpm1 SET oms = 'http://127.0.0.1:47171/teamleader' WHERE dossierid = 1 AND nr = 171 AND oms = ''"),
        {}, "demo Teamleader parameters");
    // One document of either kind is enough to skip the rest, so a second run adds no duplicates.
    if (runBound(db, QStringLiteral("SELECT 1 FROM teamleader_documents"), {}, "reading the Teamleader documents").next())
        return;
    QSqlQuery customers = runBound(db,
        QStringLiteral("SELECT naam1, btwnr FROM dosadr WHERE dossierid = 1 AND kl = 'K' AND isoland = 'BE' AND btwnr <> '' "
                       "ORDER BY klnr"),
        {}, "reading the demo customers");
    QList<QPair<QString, QString>> names;
    while (customers.next())
        names.append({ customers.value(0).toString(), billitVatNumber(customers.value(1).toString()) });
    // Without customers the modulo in add would divide by zero.
    if (names.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), 1, 1);
    // On 1 January the difference is 0; the minimum of 1 keeps the credit notes' "% days" from
    // dividing by zero.
    const int days = qMax(1, int(first.daysTo(today)));
    const auto add = [&](const QString &kind, int n, const QString &number, const QDate &date, double base21, double base6) {
        // Customers are dealt out in turn: with three of them, document 1 gets the second and
        // document 3 the first.
        const auto &customer = names.at(n % names.size());
        runBound(db,
            QStringLiteral("INSERT INTO teamleader_documents (id, kind, number, docdate, customer, vatnumber, base21, base6) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { QStringLiteral("%1-%2").arg(kind == QLatin1String("invoice") ? QStringLiteral("inv") : QStringLiteral("cn")).arg(n, 4, 10, QLatin1Char('0')),
                kind, number, date.toString(Qt::ISODate), customer.first, customer.second, base21, base6 },
            "demo Teamleader documents");
    };
    // Dates are spread evenly from 1 January and stay before today, except on 1 January itself:
    // with days = 100, invoice 1 gets offset 0 and invoice 250 gets 99. The 21% base runs from 100
    // to 500, and every fifth invoice adds 40 at 6%.
    for (int i = 1; i <= 250; ++i)
        add(QStringLiteral("invoice"), i, QStringLiteral("%1 / %2").arg(today.year()).arg(i), first.addDays((i * days) / 251),
            100.0 + (i % 17) * 25.0, (i % 5 == 0) ? 40.0 : 0.0);
    // Steps of 31/251 of the period spread the eight notes over it: with days = 100, note 8 gets
    // offset 98. Their bases run from 25 to 200, all at 21%.
    for (int i = 1; i <= 8; ++i)
        add(QStringLiteral("creditNote"), i, QStringLiteral("CN %1 / %2").arg(today.year()).arg(i), first.addDays((i * 31 * days) / 251 % days),
            25.0 * i, 0.0);
}

} // namespace ksb::standin
