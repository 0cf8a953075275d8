#pragma once

// The EU VIES VAT-number service: the records of its checkVatApprox operation and a
// SOAP 1.1 document/literal client for it. Messages are built and read with libxml2
// (no network, DTD or entity loading) and posted with libcurl, empty SOAPAction,
// within the read time-out.
//
// Errors: a SOAP Fault answer raises ViesFault with its faultstring; a refused
// connection, a time-out, another HTTP error or an answer that is no SOAP message
// raises std::runtime_error with a description.

#include <QString>

#include <optional>
#include <stdexcept>

namespace ksb::relations {

inline constexpr const char *kViesServiceNamespace = "urn:ec.europa.eu:taxud:vies:services:checkVat";
inline constexpr const char *kViesTypesNamespace = "urn:ec.europa.eu:taxud:vies:services:checkVat:types";

// Match codes of the approximate check: "1" valid, "2" invalid.
enum class matchCode { valid = 1, invalid = 2 };

struct checkVatApprox {
    QString countryCode;
    QString vatNumber;
    // Optional elements: only those set are written.
    std::optional<QString> traderName, traderCompanyType, traderStreet, traderPostcode, traderCity,
        requesterCountryCode, requesterVatNumber;
};

struct checkVatApproxResponse {
    QString countryCode;
    QString vatNumber;
    QString requestDate;
    bool valid = false;
    std::optional<QString> traderName, traderCompanyType, traderAddress, traderStreet, traderPostcode, traderCity;
    std::optional<matchCode> traderNameMatch, traderCompanyTypeMatch, traderStreetMatch, traderPostcodeMatch,
        traderCityMatch;
    QString requestIdentifier;
};

class ViesFault : public std::runtime_error {
public:
    explicit ViesFault(const QString &faultString)
        : std::runtime_error(faultString.toStdString()), faultstring(faultString)
    {
    }
    QString faultstring;
};

// The SOAP envelope of a request.
QByteArray buildCheckVatApproxRequest(const checkVatApprox &request);
// Reads an answer body; throws ViesFault for a Fault, std::runtime_error for anything
// that is no checkVatApproxResponse.
checkVatApproxResponse readCheckVatApproxResponse(const QByteArray &body);

// The address of port "checkVatPort" of service "checkVatService" in a service
// description file; empty when the file or the port is not there.
QString viesEndpointFromWsdl(const QString &wsdlPath);

class ViesClient {
public:
    ViesClient(QString endpoint, int timeoutMs) : m_endpoint(std::move(endpoint)), m_timeoutMs(timeoutMs) {}
    checkVatApproxResponse CheckVatApprox(const checkVatApprox &request) const;
    const QString &endpoint() const { return m_endpoint; }

private:
    QString m_endpoint;
    int m_timeoutMs;
};

} // namespace ksb::relations
