#pragma once

// A stand-in of the EU VIES VAT-number service on loopback: checkVatApprox answered as
// SOAP 1.1 for the demo numbers, so the relation dialog's checks can be driven without
// the outside service.
//
// Belgian numbers (countryCode "BE", vatNumber without dots):
// - 0477123402, 0422334436, 0455667792: valid, with trader data (the first is demo
//   customer 4's number; the last has a long name and separate street, postcode, city);
// - 0999000129 .. 0999000624: a SOAP Fault with INVALID_INPUT, MS_UNAVAILABLE, TIMEOUT,
//   SERVICE_UNAVAILABLE, SERVER_BUSY and an unknown text, in that order;
// - 0999000723: the answer comes too late (held for `lateMs`);
// - 0999000822: an answer that is no SOAP message;
// every other number is not valid.

#include "Listener.h"

#include <condition_variable>
#include <mutex>

namespace ksb::standin {

class ViesStandin {
public:
    explicit ViesStandin(int port = 0, int lateMs = 5000);
    ~ViesStandin();
    ViesStandin(const ViesStandin &) = delete;
    ViesStandin &operator=(const ViesStandin &) = delete;

    // Binds 127.0.0.1 and serves on threads of its own; throws when the port is taken.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    // "http://127.0.0.1:port/taxation_customs/vies/services/checkVatService"
    QString endpoint() const;

private:
    int m_port;
    int m_lateMs;
    std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    Listener m_listener;
};

} // namespace ksb::standin
