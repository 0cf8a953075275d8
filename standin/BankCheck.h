#pragma once

// The stand-in's IBAN validation service: B_CheckIBAN answers from the number's own check
// digits and a small table of banks, never from an outside service.
// - ResultCode 200 and "Geldig IBAN-nummer" for a number with a valid length and check
//   digits; 400 and "Ongeldig IBAN-nummer" otherwise. One validation per check made.
// - Data: the country (code, ISO alpha-3, name, currency, SEPA member), the BBAN and the
//   bank of the national bank code where the table knows it (name, address, BIC, phone).
// - The extended check (pBasic false) also checks the shape of the given BIC.

namespace ksb::standin {

class StandinServer;

void installBankCheck(StandinServer &server);

} // namespace ksb::standin
