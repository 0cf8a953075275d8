/*
 * Builds a SOAP request for a VAT number check, posts it and turns the XML reply into a record or
 * an exception. CheckVatApprox drives the path: the payload is built first, collect gathers the
 * reply bytes while the transfer runs, and the reader then walks the parsed tree. The address to
 * post to is handed to the client at construction; viesEndpointFromWsdl can supply one from a
 * service description. No state survives a call, and documents, the curl handle and the header
 * list sit in owning pointers, so a throw at any point still releases them.
 */
#include "ViesClient.h"

#include <QFile>

#include "Curl.h"
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace ksb::relations {

namespace {

// The SOAP 1.1 envelope namespace, used both to write requests and to recognise answers. A SOAP
// 1.2 envelope has another namespace and is therefore rejected as no SOAP message.
constexpr const char *kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
// Parser messages are silenced, so malformed XML shows up only as an empty Doc, which callers must
// test for.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Freeing the document frees every node linked into it, so the raw xmlNode pointers used below are
// valid only while their Doc lives.
struct DocFree {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

const xmlChar *X(const char *s)
{
    return reinterpret_cast<const xmlChar *>(s);
}

// xmlNodeGetContent returns a fresh allocation with the text of the node and its descendants; it
// is copied into the QString before being freed.
QString textOf(xmlNode *n)
{
    xmlChar *c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(c));
    xmlFree(c);
    return s;
}

// Without ns the element matches in any namespace; with ns an element that has none fails. The
// type test comes first because whitespace between elements appears as text nodes.
bool named(xmlNode *n, const char *local, const char *ns = nullptr)
{
    if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, X(local)) != 0)
        return false;
    return !ns || (n->ns && xmlStrcmp(n->ns->href, X(ns)) == 0);
}

// Looks at direct children only and returns the first match. A null parent gives null, so lookups
// can be chained without a test at each level.
xmlNode *child(xmlNode *parent, const char *local, const char *ns = nullptr)
{
    for (xmlNode *c = parent ? parent->children : nullptr; c; c = c->next)
        if (named(c, local, ns))
            return c;
    return nullptr;
}

Doc parse(const QByteArray &body)
{
    return Doc(xmlReadMemory(body.constData(), int(body.size()), nullptr, nullptr, kParseOptions));
}

// libcurl may call this several times for one answer, hence the append. Returning anything but the
// full byte count would make it abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *out)
{
    static_cast<QByteArray *>(out)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

QByteArray buildCheckVatApproxRequest(const checkVatApprox &request)
{
    Doc doc(xmlNewDoc(X("1.0")));
    xmlNode *envelope = xmlNewNode(nullptr, X("Envelope"));
    xmlNs *soap = xmlNewNs(envelope, X(kSoapEnvelope), X("soap"));
    xmlSetNs(envelope, soap);
    // From here the document owns the envelope and all that is added below it.
    xmlDocSetRootElement(doc.get(), envelope);
    xmlNode *body = xmlNewChild(envelope, soap, X("Body"), nullptr);
    xmlNode *op = xmlNewChild(body, nullptr, X("checkVatApprox"), nullptr);
    xmlNs *types = xmlNewNs(op, X(kViesTypesNamespace), nullptr);
    // xmlNewChild without a namespace inherits the parent's, here the SOAP one, so the operation
    // must be moved to the types namespace explicitly. Its null prefix makes that the default for
    // the children.
    xmlSetNs(op, types);
    const auto add = [&](const char *name, const QString &value) {
        // xmlNewTextChild escapes the value, so a name such as "A & B" stays intact; xmlNewChild
        // would read the ampersand as the start of an entity reference.
        xmlNewTextChild(op, types, X(name), X(value.toUtf8().constData()));
    };
    add("countryCode", request.countryCode);
    add("vatNumber", request.vatNumber);
    const std::pair<const char *, const std::optional<QString> *> optional[] = {
        {"traderName", &request.traderName},         {"traderCompanyType", &request.traderCompanyType},
        {"traderStreet", &request.traderStreet},     {"traderPostcode", &request.traderPostcode},
        {"traderCity", &request.traderCity},         {"requesterCountryCode", &request.requesterCountryCode},
        {"requesterVatNumber", &request.requesterVatNumber}};
    // An optional that holds an empty string is still written, as an empty element; only an unset
    // one is left out.
    for (const auto &[name, value] : optional)
        if (value->has_value())
            add(name, **value);
    xmlChar *out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &out, &size, "UTF-8", 0);
    QByteArray result(reinterpret_cast<const char *>(out), size);
    xmlFree(out);
    return result;
}

checkVatApproxResponse readCheckVatApproxResponse(const QByteArray &body)
{
    Doc doc = parse(body);
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || !named(root, "Envelope", kSoapEnvelope))
        throw std::runtime_error("the VIES answer is no SOAP message");
    xmlNode *soapBody = child(root, "Body", kSoapEnvelope);
    // The fault is looked for before the answer, so the service's own text reaches the caller.
    // With no Body both lookups give null and the error below is raised.
    if (xmlNode *fault = child(soapBody, "Fault", kSoapEnvelope)) {
        // The children of a SOAP 1.1 Fault carry no namespace, so only the local name is compared.
        xmlNode *text = child(fault, "faultstring");
        throw ViesFault(text ? textOf(text).trimmed() : QString());
    }
    xmlNode *answer = child(soapBody, "checkVatApproxResponse", kViesTypesNamespace);
    if (!answer)
        throw std::runtime_error("the VIES answer holds no checkVatApproxResponse");
    checkVatApproxResponse r;
    // Keeps a missing element (unset) apart from an empty one (set, with empty text); value_or
    // below drops that difference for the plain QString fields.
    const auto text = [&](const char *name) -> std::optional<QString> {
        if (xmlNode *n = child(answer, name, kViesTypesNamespace))
            return textOf(n);
        return std::nullopt;
    };
    // A missing element or any text but "1" and "2" leaves the match unset, which callers must not
    // read as invalid.
    const auto match = [&](const char *name) -> std::optional<matchCode> {
        const auto t = text(name);
        if (t == QLatin1String("1"))
            return matchCode::valid;
        if (t == QLatin1String("2"))
            return matchCode::invalid;
        return std::nullopt;
    };
    r.countryCode = text("countryCode").value_or(QString());
    r.vatNumber = text("vatNumber").value_or(QString());
    r.requestDate = text("requestDate").value_or(QString());
    r.valid = text("valid").value_or(QString()).trimmed() == QLatin1String("true");
    r.traderName = text("traderName");
    r.traderCompanyType = text("traderCompanyType");
    r.traderAddress = text("traderAddress");
    r.traderStreet = text("traderStreet");
    r.traderPostcode = text("traderPostcode");
    r.traderCity = text("traderCity");
    r.traderNameMatch = match("traderNameMatch");
    r.traderCompanyTypeMatch = match("traderCompanyTypeMatch");
    r.traderStreetMatch = match("traderStreetMatch");
    r.traderPostcodeMatch = match("traderPostcodeMatch");
    r.traderCityMatch = match("traderCityMatch");
    r.requestIdentifier = text("requestIdentifier").value_or(QString());
    return r;
}

QString viesEndpointFromWsdl(const QString &wsdlPath)
{
    QFile f(wsdlPath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    Doc doc = parse(f.readAll());
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return QString();
    // Elements are compared by local name only, so the prefixes used in the description do not
    // matter.
    for (xmlNode *s = root->children; s; s = s->next) {
        if (!named(s, "service"))
            continue;
        xmlChar *name = xmlGetProp(s, X("name"));
        const bool service = name && xmlStrcmp(name, X("checkVatService")) == 0;
        xmlFree(name);
        if (!service)
            continue;
        for (xmlNode *p = s->children; p; p = p->next) {
            if (!named(p, "port"))
                continue;
            xmlChar *port = xmlGetProp(p, X("name"));
            const bool ours = port && xmlStrcmp(port, X("checkVatPort")) == 0;
            xmlFree(port);
            if (!ours)
                continue;
            if (xmlNode *address = child(p, "address")) {
                xmlChar *location = xmlGetProp(address, X("location"));
                // A missing location attribute gives a null QString, which callers see as empty,
                // just as when no port is found.
                const QString out = QString::fromUtf8(reinterpret_cast<const char *>(location));
                xmlFree(location);
                return out;
            }
        }
    }
    return QString();
}

checkVatApproxResponse ViesClient::CheckVatApprox(const checkVatApprox &request) const
{
    if (m_endpoint.isEmpty())
        throw std::runtime_error("no address of the VIES service is known");
    std::unique_ptr<CURL, decltype(&ksb::curl::easy_cleanup)> curl(ksb::curl::easy_init(), ksb::curl::easy_cleanup);
    if (!curl)
        throw std::runtime_error(ksb::curl::unavailable().isEmpty() ? std::string("the VIES call could not be prepared")
                                                                   : ksb::curl::unavailable().toStdString());
    const QByteArray url = m_endpoint.toUtf8();
    // libcurl keeps only a pointer to the post data, so payload must stay alive and unchanged
    // until easy_perform returns. The same goes for the header list.
    const QByteArray payload = buildCheckVatApproxRequest(request);
    QByteArray answer;
    curl_slist *headers = nullptr;
    headers = ksb::curl::slist_append(headers, "Content-Type: text/xml; charset=UTF-8");
    headers = ksb::curl::slist_append(headers, "SOAPAction: \"\"");
    std::unique_ptr<curl_slist, decltype(&ksb::curl::slist_free_all)> headerList(headers, ksb::curl::slist_free_all);
    ksb::curl::easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    // An address with another scheme, such as file:, makes easy_perform fail.
    ksb::curl::easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    ksb::curl::easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    ksb::curl::easy_setopt(curl.get(), CURLOPT_POSTFIELDS, payload.constData());
    ksb::curl::easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, long(payload.size()));
    ksb::curl::easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    ksb::curl::easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    ksb::curl::easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(m_timeoutMs));
    // Keeps libcurl from using signals for time-outs, which would be a problem in a program with
    // several threads.
    ksb::curl::easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = ksb::curl::easy_perform(curl.get());
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("the VIES service did not answer: ") + ksb::curl::easy_strerror(code));
    long status = 0;
    ksb::curl::easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status != 200 && status != 500)
        throw std::runtime_error("the VIES service answered HTTP " + std::to_string(status));
    // A Fault comes with status 500 and is read for its text; anything else raises.
    return readCheckVatApproxResponse(answer);
}

} // namespace ksb::relations
