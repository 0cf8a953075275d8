/*
 * Searches the Peppol directory over HTTP and turns the JSON answer into objects. DoSearch builds
 * the request, PrepareRequest and ExecuteRequest send it, and the response reads itself, handing
 * each match, and each match its entities, on as JSON text. The helpers throw when a needed key is
 * absent or of the wrong type; guarded turns that into false and an error pair. That pair is kept
 * once for the whole unit, cleared at the start of each search, and belongs to the latest one
 * only.
 */
#include "QV5.PeppolDirectory.h"

#include "SessionSettings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

// Shared by all connectors and readers in the process, so a later search or failed read overwrites
// it. Read it directly after the call it should explain.
QString gLastIntError, gLastExtError;

const QString kConversionError = QStringLiteral("FOUT : bij conversie JSON/Object TSearchResponse.ReadFromJSON");

// A key the answer must carry, of the JSON type the model reads.
QJsonValue required(const QJsonObject &o, const char *key)
{
    // An absent key gives Undefined, but a JSON null counts as present. A null therefore passes
    // here and is refused by the type checks of requiredString and requiredArray.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        throw std::runtime_error(std::string("missing key \"") + key + "\"");
    return v;
}

QString requiredString(const QJsonObject &o, const char *key)
{
    const QJsonValue v = required(o, key);
    if (!v.isString())
        throw std::runtime_error(std::string("\"") + key + "\" is not a string");
    return v.toString();
}

QJsonArray requiredArray(const QJsonObject &o, const char *key)
{
    const QJsonValue v = required(o, key);
    if (!v.isArray())
        throw std::runtime_error(std::string("\"") + key + "\" is not an array");
    return v.toArray();
}

// Gives 0 for anything that is not a whole number within int: an absent key, the text "12", or
// 12.5, for which toInt falls back to 0 and so differs from the value. A real 0 cannot be told
// from these.
int optionalInteger(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInt()))
        return 0;
    return v.toInt();
}

// Both parts are needed. One missing throws and ends the reading step of the caller, also when it
// happens in the middle of a list.
TQV5PDSParticipant schemeAndValue(const QJsonObject &o)
{
    return { requiredString(o, "scheme"), requiredString(o, "value") };
}

// The text as a JSON object, or false when it is none.
bool parseObject(const QString &json, QJsonObject &out)
{
    // Malformed text gives a null document, which is no object either, so one test covers both
    // that and a JSON array. The output is left as it was.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return false;
    out = doc.object();
    return true;
}

// Brings a nested object back to text, because the ReadFromJSON methods take text and not a parsed
// object.
QString jsonText(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Runs a reading step; an exception gives false and the unit's error pair.
template <class F> bool guarded(F &&read)
{
    // Nothing is rolled back: what was read before the exception stays in the object. A nested
    // reader has its own guard, so its failure does not end the outer one.
    try {
        read();
        return true;
    } catch (const std::exception &e) {
        gLastIntError = QString::fromUtf8(e.what());
        gLastExtError = kConversionError;
        return false;
    }
}

} // namespace

QString PeppolDirectoryLastIntError()
{
    return gLastIntError;
}

QString PeppolDirectoryLastExtError()
{
    return gLastExtError;
}

void TQV5PDSEntity::Clear()
{
    name.clear();
    language.clear();
    countryCode.clear();
    identifiers.clear();
}

bool TQV5PDSEntity::ReadFromJSON(const QString &pJSON)
{
    // Cleared before parsing, so text that is no JSON object leaves an empty entity and not the
    // former one.
    Clear();
    QJsonObject o;
    if (!parseObject(pJSON, o))
        return false;
    return guarded([&] {
        const QJsonArray names = requiredArray(o, "name");
        // Only the first name is used: a list with "A" and then "B" gives "A". The list must be
        // there but may be empty, which leaves name and language empty.
        if (!names.isEmpty() && names.first().isObject()) {
            const QJsonObject first = names.first().toObject();
            name = first.value(QLatin1String("name")).toString();
            language = first.value(QLatin1String("language")).toString();
        }
        countryCode = requiredString(o, "countryCode");
        // The identifiers may be absent, but when present they must form an array. Elements that
        // are no objects are skipped, while an object without a scheme or value ends the reading
        // and keeps those before it.
        if (o.contains(QLatin1String("identifiers"))) {
            for (const QJsonValue &v : requiredArray(o, "identifiers")) {
                if (v.isObject())
                    identifiers.push_back(schemeAndValue(v.toObject()));
            }
        }
    });
}

void TQV5PDSMatch::Clear()
{
    participantID = {};
    docTypes.clear();
    entities.clear();
}

bool TQV5PDSMatch::ReadFromJSON(const QString &pJSON)
{
    Clear();
    QJsonObject o;
    if (!parseObject(pJSON, o))
        return false;
    // All three keys are optional here, and one of another type is treated as absent. Only an
    // incomplete scheme and value pair makes the match fail.
    return guarded([&] {
        const QJsonValue participant = o.value(QLatin1String("participantID"));
        if (participant.isObject())
            participantID = schemeAndValue(participant.toObject());
        const QJsonValue types = o.value(QLatin1String("docTypes"));
        if (types.isArray()) {
            for (const QJsonValue &v : types.toArray()) {
                if (v.isObject())
                    docTypes.push_back(schemeAndValue(v.toObject()));
            }
        }
        const QJsonValue list = o.value(QLatin1String("entities"));
        if (list.isArray()) {
            for (const QJsonValue &v : list.toArray()) {
                if (!v.isObject())
                    continue;
                auto entity = std::make_unique<TQV5PDSEntity>();
                // The result is not used: an entity that fails is still added, with the fields it
                // got so far, so one bad entry does not cost the rest of the match.
                entity->ReadFromJSON(jsonText(v.toObject()));
                entities.push_back(std::move(entity));
            }
        }
    });
}

void TQV5PDSSearchResponse::Clear()
{
    version.clear();
    totalResultCount = usedResultCount = resultPageIndex = resultPageCount = lastResultIndex = 0;
    queryTerms.clear();
    creationDt.clear();
}

bool TQV5PDSSearchResponse::ReadFromJSON(const QString &pJSON)
{
    Clear();
    QJsonObject o;
    if (!parseObject(pJSON, o))
        return false;
    return guarded([&] {
        version = o.value(QLatin1String("version")).toString();
        queryTerms = o.value(QLatin1String("query-terms")).toString();
        creationDt = o.value(QLatin1String("creation-dt")).toString();
        totalResultCount = optionalInteger(o, "total-result-count");
        usedResultCount = optionalInteger(o, "used-result-count");
        resultPageIndex = optionalInteger(o, "result-page-index");
        resultPageCount = optionalInteger(o, "result-page-count");
        lastResultIndex = optionalInteger(o, "last-result-index");
        // The one key the answer must have. It is read last, so the version and the counts are
        // already filled when it is missing and the method returns false.
        for (const QJsonValue &v : requiredArray(o, "matches")) {
            if (!v.isObject())
                continue;
            auto match = std::make_unique<TQV5PDSMatch>();
            match->ReadFromJSON(jsonText(v.toObject()));
            matches.push_back(std::move(match));
        }
    });
}

TQV5PEPPOLDirectoryConnector::TQV5PEPPOLDirectoryConnector(const QString &pResultType)
    : APIEndPoint(ksb::session::sessionSettings().peppolDirectoryUrl)
    , ResultType(pResultType)
    , m_client(ksb::session::httpSettings())
{
}

// Never returns null: after a failed request the response is simply empty. An empty result
// therefore does not prove that nothing was found; the status and error texts tell the difference.
std::unique_ptr<TQV5PDSSearchResponse> TQV5PEPPOLDirectoryConnector::DoSearch(const QString &pField,
    const QString &pValue, int pPageIndex, int pPageCount)
{
    auto response = std::make_unique<TQV5PDSSearchResponse>();
    // The unit's pair describes this search only, never an earlier one.
    gLastIntError.clear();
    gLastExtError.clear();
    // Only the value is encoded. The field goes into the address as given, since it may hold an
    // equals sign of its own.
    const QString value = ksb::datasnap::EncodeQueryValue(pValue);
    QString request = QStringLiteral("search/1.0/") + ResultType + QLatin1Char('?');
    // This field already contains its equals sign and ends in a colon, so a second colon is added
    // to give the double one between scheme and value. Other fields take an equals sign: "name"
    // with "abc" gives name=abc&beautify=true.
    if (pField == QLatin1String("participant=iso6523-actorid-upis:"))
        request += pField + QLatin1Char(':') + value + QStringLiteral("&beautify=true");
    else
        request += pField + QLatin1Char('=') + value + QStringLiteral("&beautify=true");
    // -1 leaves the parameter out, so the directory uses its own default; 0 is a real value and is
    // sent.
    if (pPageIndex != -1)
        request += QStringLiteral("&resultPageIndex=%1").arg(pPageIndex);
    if (pPageCount != -1)
        request += QStringLiteral("&resultPageCount=%1").arg(pPageCount);
    PrepareRequest(request, QStringLiteral("GET"));
    if (!ExecuteRequest())
        return response;
    if (!response->ReadFromJSON(LastResponse)) {
        LastIntError = gLastIntError;
        LastExtError = gLastExtError;
    }
    return response;
}

// Headers of a former request are dropped first. The name is put straight behind APIEndPoint, so
// the slash between them must be part of that address.
void TQV5PEPPOLDirectoryConnector::PrepareRequest(const QString &pName, const QString &pMethod)
{
    HTTPRequestName = pName;
    m_client.ClearHeaders();
    URL = APIEndPoint + HTTPRequestName;
    Method = pMethod;
}

// True only for a success status. Status and body are stored before that test, so a refusal by the
// server can still be inspected. Only EHTTPError is caught here; other exceptions reach the caller
// of DoSearch.
bool TQV5PEPPOLDirectoryConnector::ExecuteRequest()
{
    try {
        const ksb::datasnap::THTTPResponse answer = m_client.Send(Method.toLatin1(), URL);
        LastStatusCode = answer.StatusCode;
        LastStatusText = answer.StatusText;
        LastResponse = answer.BodyText();
        return answer.IsSuccess();
    } catch (const ksb::datasnap::EHTTPError &e) {
        gLastIntError = e.message();
        gLastExtError = QStringLiteral("FOUT : bij PEPPOLDirectory Execute Request ") + HTTPRequestName;
        return false;
    }
}
