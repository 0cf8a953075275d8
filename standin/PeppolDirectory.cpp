/*
 * Answers participant searches over HTTP at /search/1.0/json with a page of matches in JSON. Each
 * request gathers its candidates anew: first the rows of peppolparticipants, with name and country
 * looked up in dosadr, then a fixed list of made-up companies. The search filters them by the
 * query, cuts out the requested page and turns each hit into a JSON match. Nothing is cached
 * between requests, so a change in the tables shows in the next search. The route exists once
 * start() has run, and the destructor calls stop().
 */
#include "PeppolDirectory.h"

#include "Storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <httplib.h>

namespace ksb::standin {

namespace {

// One entry of the directory, whichever source it came from; an empty name means that no relation
// supplied one.
struct Participant {
    QString id;    // "0208:0477123402"
    QString name;
    QString country;
    QStringList docTypes;
};

const char *const kInvoice = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2::Invoice##urn:cen.eu:en16931:"
                             "2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0::2.1";
const char *const kCreditNote = "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2::CreditNote##urn:cen.eu:"
                                "en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0::2.1";

// Companies of the generated register: trade and town give names such as "Bakkerij Gent 3".
QList<Participant> generated()
{
    const char *const trades[] = { "Bakkerij", "Slagerij", "Drukkerij", "Schrijnwerkerij", "Garage", "Apotheek" };
    const char *const towns[] = { "Gent", "Antwerpen", "Brugge", "Leuven" };
    QList<Participant> list;
    int n = 0;
    for (const char *trade : trades) {
        for (const char *town : towns) {
            // Six trades, four towns and five numbers would give 120 companies; the cap of 117
            // leaves the last pair, Apotheek Leuven, with only 1 and 2. n runs on across all
            // pairs, so no number repeats.
            for (int i = 1; i <= 5 && list.size() < 117; ++i, ++n) {
                // Eight padded digits after "07" make a ten-digit number: n = 0 gives 0710000000,
                // n = 1 gives 0710007919.
                const QString number = QStringLiteral("07%1").arg(10000000 + n * 7919, 8, 10, QLatin1Char('0'));
                list.push_back({ QStringLiteral("0208:") + number,
                    QStringLiteral("%1 %2 %3").arg(QLatin1String(trade), QLatin1String(town)).arg(i), QStringLiteral("BE"),
                    { QLatin1String(kInvoice) } });
            }
        }
    }
    return list;
}

// The participants of the stand-in's network, named as the relation that carries the id.
QList<Participant> registered(Storage &storage)
{
    QList<Participant> list;
    // Both subselects use the same match and order, so name and country come from the same
    // relation, the one with the lowest dossierid, when several carry the id. A failed query
    // yields an empty list, and the search then covers the generated companies alone.
    QSqlQuery q(storage.db());
    if (!q.exec(QStringLiteral("SELECT p.participant, p.doctypes, (SELECT a.naam1 FROM dosadr a WHERE "
                               "lower(a.peppolid) = lower(p.participant) ORDER BY a.dossierid LIMIT 1), (SELECT "
                               "a.isoland FROM dosadr a WHERE lower(a.peppolid) = lower(p.participant) ORDER BY "
                               "a.dossierid LIMIT 1) FROM peppolparticipants p ORDER BY p.participant")))
        return list;
    while (q.next()) {
        // Without a matching relation both subselects give NULL, which becomes an empty string
        // here.
        Participant p { q.value(0).toString(), q.value(2).toString(), q.value(3).toString(), {} };
        if (p.country.isEmpty())
            p.country = QStringLiteral("BE");
        // The column is searched for the words, case-sensitively, so one text can name both types;
        // with neither, the participant stays listed without document types.
        const QString types = q.value(1).toString();
        if (types.contains(QLatin1String("Factuur")))
            p.docTypes << QLatin1String(kInvoice);
        if (types.contains(QLatin1String("Creditnota")))
            p.docTypes << QLatin1String(kCreditNote);
        list.push_back(p);
    }
    return list;
}

QJsonObject matchOf(const Participant &p)
{
    QJsonArray docTypes;
    for (const QString &t : p.docTypes)
        docTypes.append(QJsonObject { { "scheme", "busdox-docid-qns" }, { "value", t } });
    QJsonObject entity { { "name", QJsonArray { QJsonObject { { "name", p.name }, { "language", "nl" } } } },
        { "countryCode", p.country } };
    // mid(5) drops the "0208:" prefix: 0208:0477123402 becomes BE0477123402.
    if (p.id.startsWith(QLatin1String("0208:")))
        entity.insert(QStringLiteral("identifiers"),
            QJsonArray { QJsonObject { { "scheme", "BE:VAT" }, { "value", QStringLiteral("BE") + p.id.mid(5) } } });
    QJsonObject match { { "participantID", QJsonObject { { "scheme", "iso6523-actorid-upis" }, { "value", p.id } } },
        { "docTypes", docTypes } };
    // A participant without a name gets no entities at all, so its country is left out too.
    if (!p.name.isEmpty())
        match.insert(QStringLiteral("entities"), QJsonArray { entity });
    return match;
}

QByteArray search(Storage &storage, const httplib::Request &req)
{
    // An empty query matches every participant.
    const QString q = QString::fromStdString(req.get_param_value("q")).trimmed();
    bool ok = false;
    int index = QString::fromStdString(req.get_param_value("resultPageIndex")).toInt(&ok);
    if (!ok || index < 0)
        index = 0;
    int count = QString::fromStdString(req.get_param_value("resultPageCount")).toInt(&ok);
    if (!ok || count <= 0)
        count = 20;
    // A missing, unreadable or non-positive count has become 20 by now; larger ones stop at 100.
    count = qMin(count, 100);

    QList<Participant> hits;
    // Name and id match on any part, the country only as a whole. The fixed order of the
    // candidates keeps successive pages consistent.
    for (const Participant &p : registered(storage) + generated()) {
        if (q.isEmpty() || p.name.contains(q, Qt::CaseInsensitive) || p.id.contains(q, Qt::CaseInsensitive)
            || p.country.compare(q, Qt::CaseInsensitive) == 0)
            hits.push_back(p);
    }
    QJsonArray matches;
    // Pages count from 0: index 1 with count 20 covers hits 20 to 39. A page past the end gives no
    // matches, and last-result-index is then first - 1.
    const qsizetype first = qsizetype(index) * count;
    for (qsizetype i = first; i < hits.size() && i < first + count; ++i)
        matches.append(matchOf(hits[i]));
    const QJsonObject answer { { "version", "1.0" }, { "total-result-count", int(hits.size()) },
        { "used-result-count", int(hits.size()) }, { "result-page-index", index }, { "result-page-count", count },
        { "first-result-index", int(first) }, { "last-result-index", int(first + matches.size() - 1) },
        { "query-terms", q }, { "creation-dt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
        { "matches", matches } };
    return QJsonDocument(answer).toJson(QJsonDocument::Indented);
}

} // namespace

PeppolDirectoryStandin::PeppolDirectoryStandin(Storage &storage, PeppolDirectoryOptions options)
    : m_storage(storage)
    , m_options(std::move(options))
{
}

PeppolDirectoryStandin::~PeppolDirectoryStandin()
{
    // The request handler holds this, so the listener is told to stop before the members are
    // destroyed.
    stop();
}

void PeppolDirectoryStandin::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.port;
    m_listener.start(listen, [this](httplib::Server &http) {
        http.Get("/search/1.0/json", [this](const httplib::Request &req, httplib::Response &res) {
            const QByteArray body = search(m_storage, req);
            res.set_content(body.constData(), static_cast<size_t>(body.size()), "application/json");
        });
    });
}

void PeppolDirectoryStandin::stop()
{
    m_listener.stop();
}

QString PeppolDirectoryStandin::baseUrl() const
{
    // Ends in a slash, so the search path is appended without a leading one.
    return QStringLiteral("http://%1:%2/").arg(m_options.bind).arg(port());
}

} // namespace ksb::standin
