/*
 * Answers an IBAN check from constant tables and registers that check as a server handler. The
 * handler normalises the number, tests it as a whole, then looks up the country by its first two
 * letters and, for a valid number, the bank by the digits after the check digits. These lookups
 * are independent: a country or bank the tables don't hold leaves its fields unfilled but does not
 * alter the overall result code. Nothing here is modified at run time, so calls share no changing
 * state.
 */
#include "BankCheck.h"

#include "Answers.h"
#include "StandinServer.h"

#include "IBANapi.h"
#include "MiscFunctions.h"

namespace ksb::standin {

namespace {

struct Country {
    const char *code, *alpha3, *name, *currency;
};
// Each country found here is reported as a SEPA member with "Ja", so a row for a country outside
// SEPA would need a field of its own.
const Country kCountries[] = {
    {"BE", "BEL", "België", "EUR"},    {"NL", "NLD", "Nederland", "EUR"}, {"LU", "LUX", "Luxemburg", "EUR"},
    {"FR", "FRA", "Frankrijk", "EUR"}, {"DE", "DEU", "Duitsland", "EUR"}, {"GB", "GBR", "Verenigd Koninkrijk", "GBP"},
    {"CH", "CHE", "Zwitserland", "CHF"},
};

// Belgian banks by the range of their three-digit bank code.
struct Bank {
    const char *country;
    // Both ends are inclusive; a single code has equal ends, as 510 to 510. The first matching row
    // wins, so ranges within a country should stay disjoint.
    int from, to;
    const char *name, *bic, *address, *zip, *city, *phone;
};
const Bank kBanks[] = {
    {"BE", 0, 49, "Fortis Bank", "GEBABEBB", "Warandeberg 3", "1000", "Brussel", "+32 2 762 20 00"},
    {"BE", 50, 99, "Belfius Bank", "GKCCBEBB", "Karel Rogierplein 11", "1210", "Brussel", "+32 2 222 11 11"},
    {"BE", 300, 399, "ING België", "BBRUBEBB", "Marnixlaan 24", "1000", "Brussel", "+32 2 464 60 04"},
    {"BE", 510, 510, "ING België", "BBRUBEBB", "Marnixlaan 24", "1000", "Brussel", "+32 2 464 60 04"},
    {"BE", 539, 539, "Fortis Bank", "GEBABEBB", "Warandeberg 3", "1000", "Brussel", "+32 2 762 20 00"},
    {"BE", 730, 749, "KBC Bank", "KREDBEBB", "Havenlaan 2", "1080", "Brussel", "+32 78 152 154"},
};

const Country *countryOf(const QString &code)
{
    for (const Country &c : kCountries)
        if (code == QLatin1String(c.code))
            return &c;
    return nullptr;
}

const Bank *bankOf(const QString &country, const QString &bban)
{
    bool ok = false;
    // Leading zeros vanish in the decimal conversion: "050" becomes 50 and falls in the range 50
    // to 99. A BBAN that is empty or starts with letters fails the conversion and gives no bank.
    const int code = bban.left(3).toInt(&ok);
    if (!ok)
        return nullptr;
    for (const Bank &b : kBanks)
        if (country == QLatin1String(b.country) && code >= b.from && code <= b.to)
            return &b;
    return nullptr;
}

void addValidation(TIBANapiValidateResult &r, int code, const QString &text)
{
    auto v = std::make_unique<TIBANapiValidation>();
    v->resultcode = code;
    v->resultmessage = text;
    r.Validations->Add(std::move(v));
}

// B_CheckIBAN(pIban, pBic, pBasic)
void checkIban(Call &c)
{
    // Spaces, tabs and line breaks all go, and letters become capitals, since the table lookup is
    // case sensitive: "be68 5390 0754 7034" becomes "BE68539007547034".
    const QString iban = c.inString(0).simplified().remove(QLatin1Char(' ')).toUpper();
    const QString bic = c.inString(1).trimmed();
    const bool basic = c.inBool(2);
    TIBANapiValidateResult r;
    const bool valid = CheckIBAN(iban);
    r.ResultCode = valid ? TIBANapiValidateResult::kResultFound : 400;
    r.ResultMessage = valid ? QStringLiteral("Geldig IBAN-nummer") : QStringLiteral("Ongeldig IBAN-nummer");
    const QString countryCode = iban.left(2);
    const Country *country = countryOf(countryCode);
    addValidation(r, country ? 200 : 400,
                  country ? QStringLiteral("Land %1 gekend").arg(countryCode)
                          : QStringLiteral("Land %1 niet gekend").arg(countryCode));
    addValidation(r, valid ? 200 : 400,
                  valid ? QStringLiteral("Lengte en controlegetal van het IBAN-nummer correct")
                        : QStringLiteral("Lengte of controlegetal van het IBAN-nummer niet correct"));
    if (country) {
        r.Data->country_code = countryCode;
        r.Data->iso_alpha3 = QLatin1String(country->alpha3);
        // Names can hold non-ASCII letters such as the ë in "België", so they are decoded as
        // UTF-8; the Latin-1 wrapper is for the plain ASCII columns.
        r.Data->country_name = QString::fromUtf8(country->name);
        r.Data->currency_code = QLatin1String(country->currency);
        r.Data->sepa_member = QStringLiteral("Ja");
    }
    if (valid) {
        // Skips the country code and two check digits: "BE68539007547034" leaves "539007547034",
        // whose bank code 539 finds Fortis Bank.
        r.Data->bban = iban.mid(4);
        r.Data->bank_account = iban;
        if (const Bank *b = bankOf(countryCode, r.Data->bban)) {
            r.Data->Bank->bank_name = QString::fromUtf8(b->name);
            r.Data->Bank->bic = QLatin1String(b->bic);
            r.Data->Bank->address = QString::fromUtf8(b->address);
            r.Data->Bank->zip = QLatin1String(b->zip);
            r.Data->Bank->city = QString::fromUtf8(b->city);
            r.Data->Bank->phone = QLatin1String(b->phone);
        }
    }
    // An empty BIC adds no validation at all, and a malformed one adds a 400 entry while
    // ResultCode keeps the verdict on the IBAN.
    if (!basic && !bic.isEmpty())
        addValidation(r, CheckBIC(bic) ? 200 : 400,
                      CheckBIC(bic) ? QStringLiteral("BIC code correct opgebouwd")
                                    : QStringLiteral("BIC code niet correct opgebouwd"));
    c.setRecord(c.resultOrdinal(), r);
}

} // namespace

void installBankCheck(StandinServer &server)
{
    server.addHandler(QStringLiteral("B_CheckIBAN"), checkIban);
}

} // namespace ksb::standin
