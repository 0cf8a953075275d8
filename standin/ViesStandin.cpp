/*
 * Answers VAT-number checks as SOAP over HTTP, with the outcome chosen by the country and number
 * asked for. start() hands the listener one POST handler, which reads both values from the request
 * and then sends a fault, holds the answer, sends plain HTML or builds a checkVatApproxResponse
 * from the trader table. m_mutex, m_stopping and m_stopped link that handler with stop(), so that
 * a held answer can be cut short.
 */
#include "ViesStandin.h"

#include <QString>
#include <QXmlStreamReader>

#include <httplib.h>

#include <chrono>

namespace ksb::standin {

namespace {

QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/><env:Body>"
           + body + "</env:Body></env:Envelope>";
}

QByteArray escaped(const QString &text)
{
    // The handler echoes the client's own country and number, so markup characters must become
    // entities or the answer would not be well-formed XML.
    return text.toHtmlEscaped().toUtf8();
}

QByteArray fault(const char *text)
{
    return envelope(QByteArray("<env:Fault><faultcode>env:Server</faultcode><faultstring>") + text
                    + "</faultstring></env:Fault>");
}

struct Trader {
    const char *number;
    const char *name;
    const char *address; // lines separated by "\n"
    // A null part leaves its element out of the answer; traderAddress is sent for each trader
    // found.
    const char *street, *postcode, *city;
};

const Trader kTraders[] = {
    {"0477123402", "APOTHEEK BAERT BV", "Schoolstraat 34\n1000 Brussel", nullptr, nullptr, nullptr},
    {"0422334436", "BOUWBEDRIJF NIEUWLAND NV", "Havenlaan 12\n9000 Gent", nullptr, nullptr, nullptr},
    {"0455667792", "INTERNATIONALE TRANSPORT- EN LOGISTIEKE DIENSTVERLENING", "Industrieweg 5\n3500 Hasselt",
     "Industrieweg 5 bus 2", "3500", "Hasselt"},
};

// Indexed by the sixth to eighth digit minus 1: a number starting 09990002 gives 002, so index 1,
// MS_UNAVAILABLE. A new entry also needs the 1 to 6 test in start() widened.
const char *const kFaults[] = {"INVALID_INPUT", "MS_UNAVAILABLE",      "TIMEOUT",
                               "SERVICE_UNAVAILABLE", "SERVER_BUSY", "GLOBAL_MAX_CONCURRENT_REQ"};

} // namespace

ViesStandin::ViesStandin(int port, int lateMs) : m_port(port), m_lateMs(lateMs) {}

ViesStandin::~ViesStandin()
{
    stop();
}

QString ViesStandin::endpoint() const
{
    // Uses the listener's port, as m_port is just the requested one and is 0 by default.
    return QStringLiteral("http://127.0.0.1:%1/taxation_customs/vies/services/checkVatService").arg(port());
}

void ViesStandin::start()
{
    {
        // Clears the flag of an earlier stop(); left true, it would end the wait for a late answer
        // at once.
        std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    ListenerOptions options;
    options.port = m_port;
    options.maxBody = 64 * 1024;
    m_listener.start(options, [this](httplib::Server &http) {
        http.Post(R"(/.*)", [this](const httplib::Request &req, httplib::Response &res) {
            QString country, number;
            QXmlStreamReader xml(QByteArray::fromStdString(req.body));
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("countryCode"))
                    country = xml.readElementText();
                else if (xml.name() == QLatin1String("vatNumber"))
                    number = xml.readElementText();
            }
            // A missing number passes this test and ends as not valid; a missing country or broken
            // XML does not.
            if (xml.hasError() || country.isEmpty()) {
                res.status = 500;
                res.set_content(fault("INVALID_INPUT").toStdString(), "text/xml; charset=UTF-8");
                return;
            }
            if (country == QLatin1String("BE") && number.startsWith(QLatin1String("09990"))) {
                const int which = number.mid(5, 3).toInt(); // 001 .. 008
                if (which >= 1 && which <= 6) {
                    res.status = 500;
                    res.set_content(fault(kFaults[which - 1]).toStdString(), "text/xml; charset=UTF-8");
                    return;
                }
                if (which == 7) {
                    // The wait releases the mutex while it sleeps and ends after m_lateMs or when
                    // stop() sets the flag. The normal answer then follows, which is "not valid"
                    // as this number is not in kTraders.
                    std::unique_lock lock(m_mutex);
                    m_stopping.wait_for(lock, std::chrono::milliseconds(m_lateMs), [this] { return m_stopped; });
                } else if (which == 8) {
                    res.set_content("<html><body>Onderhoud</body></html>", "text/html");
                    return;
                }
            }
            QByteArray answer = "<ns2:checkVatApproxResponse xmlns:ns2=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
                                "<ns2:countryCode>" + escaped(country) + "</ns2:countryCode><ns2:vatNumber>"
                                + escaped(number) + "</ns2:vatNumber><ns2:requestDate>2026-01-05+01:00</ns2:requestDate>";
            const Trader *trader = nullptr;
            for (const Trader &t : kTraders)
                if (country == QLatin1String("BE") && number == QLatin1String(t.number))
                    trader = &t;
            answer += trader ? "<ns2:valid>true</ns2:valid>" : "<ns2:valid>false</ns2:valid>";
            if (trader) {
                answer += "<ns2:traderName>" + escaped(QString::fromUtf8(trader->name)) + "</ns2:traderName>";
                answer += "<ns2:traderAddress>" + escaped(QString::fromUtf8(trader->address)) + "</ns2:traderAddress>";
                if (trader->street)
                    answer += "<ns2:traderStreet>" + escaped(QString::fromUtf8(trader->street)) + "</ns2:traderStreet>";
                if (trader->postcode)
                    answer += "<ns2:traderPostcode>" + escaped(QString::fromUtf8(trader->postcode)) + "</ns2:traderPostcode>";
                if (trader->city)
                    answer += "<ns2:traderCity>" + escaped(QString::fromUtf8(trader->city)) + "</ns2:traderCity>";
            }
            answer += "<ns2:requestIdentifier>WAPIAAAAX1</ns2:requestIdentifier></ns2:checkVatApproxResponse>";
            res.set_content(envelope(answer).toStdString(), "text/xml; charset=UTF-8");
        });
    });
}

void ViesStandin::stop()
{
    {
        // Set under the mutex, so the change cannot fall between a handler's look at the flag and
        // its sleep.
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    // Held handlers are woken first; a listener that waits for running requests would otherwise
    // need up to m_lateMs to stop.
    m_stopping.notify_all();
    m_listener.stop();
}

} // namespace ksb::standin
