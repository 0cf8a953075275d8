/*
 * Turns the JSON answer of an outside IBAN check into records and lists the fields of those
 * records for a visitor. TIBANapiValidateResult::ReadFromJson parses the text once and hands the
 * nested objects down to the readFromObject methods of the check, data and bank records, with one
 * shared error text that ends up in ResultMessage. Reading goes by the service's member names
 * while visitFields uses the records' own names: "result" is read, "resultcode" or "ResultCode" is
 * visited. Every read starts with Clear, so no value of an earlier answer survives.
 */
#include "IBANapi.h"

#include "RegisterRecordClasses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using ksb::datasnap::FieldVisitor;

namespace {

// Only an object at the top is accepted: [1] parses without error but is refused as "geen JSON
// object". out is written on success alone, and error may be null when the caller has no use for
// the reason.
bool parseObject(const QString &text, QJsonObject *out, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = pe.error != QJsonParseError::NoError ? pe.errorString()
                                                          : QStringLiteral("geen JSON object");
        return false;
    }
    *out = doc.object();
    return true;
}

// A member of another type counts as missing: null or 5 fails, while an empty text passes. into
// keeps its value on failure.
bool readText(const QJsonObject &o, const char *name, QString &into, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isString()) {
        if (error)
            *error = QStringLiteral("ontbrekend veld \"%1\"").arg(QLatin1String(name));
        return false;
    }
    into = v.toString();
    return true;
}

bool readInt(const QJsonObject &o, const char *name, int &into, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isDouble()) {
        into = v.toInt();
        return true;
    }
    // Some answers carry numbers as text.
    bool ok = false;
    // The whole text must be a number: "200" gives 200, "200x" leaves ok false. For null, true or
    // an object ok keeps its initial false, so these too are reported as a missing field.
    const int n = v.isString() ? v.toString().toInt(&ok) : 0;
    if (!ok) {
        if (error)
            *error = QStringLiteral("ontbrekend veld \"%1\"").arg(QLatin1String(name));
        return false;
    }
    into = n;
    return true;
}

} // namespace

// ---- TIBANapiValidation ---------------------------------------------------------------

void TIBANapiValidation::Clear()
{
    resultcode = -1;
    resultmessage.clear();
}

bool TIBANapiValidation::readFromObject(const QJsonObject &o, QString *error)
{
    Clear();
    // The && stops at the first missing member, so error names that one. resultcode may already be
    // filled when "message" is missing; the values count only after true.
    return readInt(o, "result", resultcode, error) && readText(o, "message", resultmessage, error);
}

bool TIBANapiValidation::ReadFromJson(const QString &pText)
{
    QJsonObject o;
    // Needed here as well: a text that does not parse never reaches the Clear in readFromObject,
    // and the old values would remain.
    Clear();
    return parseObject(pText, &o, nullptr) && readFromObject(o, nullptr);
}

void TIBANapiValidation::visitFields(FieldVisitor &v)
{
    v.field("resultcode", resultcode);
    v.field("resultmessage", resultmessage);
}

// ---- TIBANapiBank ---------------------------------------------------------------------

void TIBANapiBank::Clear()
{
    for (QString *s : {&bank_name, &phone, &address, &bic, &city, &state, &zip})
        s->clear();
}

bool TIBANapiBank::readFromObject(const QJsonObject &o, QString *error)
{
    Clear();
    // Once a bank object is given all seven texts are mandatory; an empty one passes, an absent or
    // null one fails.
    return readText(o, "bank_name", bank_name, error) && readText(o, "phone", phone, error)
        && readText(o, "address", address, error) && readText(o, "bic", bic, error)
        && readText(o, "city", city, error) && readText(o, "state", state, error)
        && readText(o, "zip", zip, error);
}

bool TIBANapiBank::ReadFromJson(const QString &pText)
{
    QJsonObject o;
    Clear();
    return parseObject(pText, &o, nullptr) && readFromObject(o, nullptr);
}

void TIBANapiBank::visitFields(FieldVisitor &v)
{
    v.field("bank_name", bank_name);
    v.field("phone", phone);
    v.field("address", address);
    v.field("bic", bic);
    v.field("city", city);
    v.field("state", state);
    v.field("zip", zip);
}

// ---- TIBANapiData ---------------------------------------------------------------------

TIBANapiData::TIBANapiData() : Bank(std::make_unique<TIBANapiBank>()) {}

void TIBANapiData::Clear()
{
    for (QString *s : {&country_code, &iso_alpha3, &country_name, &currency_code, &bban,
                       &bank_account, &sepa_member})
        s->clear();
    // Bank is a public pointer and can have been moved away. Making it anew here lets
    // readFromObject use it without a check after its own Clear.
    if (!Bank)
        Bank = std::make_unique<TIBANapiBank>();
    Bank->Clear();
}

bool TIBANapiData::readFromObject(const QJsonObject &o, QString *error)
{
    Clear();
    if (!(readText(o, "country_code", country_code, error)
          && readText(o, "iso_alpha3", iso_alpha3, error)
          && readText(o, "country_name", country_name, error)
          && readText(o, "currency_code", currency_code, error)
          && readText(o, "sepa_member", sepa_member, error) && readText(o, "bban", bban, error)
          && readText(o, "bank_account", bank_account, error)))
        return false;
    // The bank is optional: an absent, null or other non-object member leaves the cleared Bank in
    // place and still counts as success. A given object must be complete, or the whole read fails.
    const QJsonValue bank = o.value(QLatin1String("bank"));
    if (bank.isObject())
        return Bank->readFromObject(bank.toObject(), error);
    return true;
}

bool TIBANapiData::ReadFromJson(const QString &pText)
{
    QJsonObject o;
    Clear();
    return parseObject(pText, &o, nullptr) && readFromObject(o, nullptr);
}

void TIBANapiData::visitFields(FieldVisitor &v)
{
    v.field("country_code", country_code);
    v.field("iso_alpha3", iso_alpha3);
    v.field("country_name", country_name);
    v.field("currency_code", currency_code);
    v.field("bban", bban);
    v.field("bank_account", bank_account);
    v.field("sepa_member", sepa_member);
    // Bank goes in as the unique_ptr itself; it cannot be copied, so the visitor gets it by
    // reference and the record stays the owner.
    v.field("Bank", Bank);
}

// ---- TIBANapiValidateResult -----------------------------------------------------------

TIBANapiValidateResult::TIBANapiValidateResult()
    : Validations(std::make_unique<TValidationList>()), Data(std::make_unique<TIBANapiData>())
{
}

void TIBANapiValidateResult::Clear()
{
    ResultCode = -1;
    ResultMessage.clear();
    if (!Validations)
        Validations = std::make_unique<TValidationList>();
    Validations->Clear();
    // ReadFromJson does not fill this one, so it is 0 after every read.
    Expremental = 0;
    if (!Data)
        Data = std::make_unique<TIBANapiData>();
    Data->Clear();
}

bool TIBANapiValidateResult::ReadFromJson(const QString &pText)
{
    Clear();
    QJsonObject o;
    QString error;
    if (!parseObject(pText, &o, &error))
        return false;
    bool ok = readInt(o, "result", ResultCode, &error)
        && readText(o, "message", ResultMessage, &error);
    if (ok && o.contains(QLatin1String("validations"))) {
        // toArray gives an empty array for a member that is no array, which then adds no checks.
        // An item that is no object becomes an empty object and fails on its missing "result".
        const QJsonArray list = o.value(QLatin1String("validations")).toArray();
        for (const QJsonValue &item : list) {
            auto check = std::make_unique<TIBANapiValidation>();
            ok = check->readFromObject(item.toObject(), &error);
            if (!ok)
                break;
            // The list takes over a check only after it was read completely. A failed check is
            // destroyed with its pointer, and those added before it stay in the list.
            Validations->Add(std::move(check));
        }
    }
    if (ok) {
        const QJsonValue data = o.value(QLatin1String("data"));
        if (!data.isObject()) {
            error = QStringLiteral("ontbrekend veld \"data\"");
            ok = false;
        } else {
            ok = Data->readFromObject(data.toObject(), &error);
        }
    }
    // The service's own message is overwritten here, but ResultCode is not:
    // {"result":200,"message":"ok"} without "data" returns false with ResultCode 200 and
    // ResultMessage "FOUT bij opzoeken IBAN :ontbrekend veld "data"". Callers must go by the
    // return value, not by the code alone.
    if (!ok)
        ResultMessage = QStringLiteral("FOUT bij opzoeken IBAN :") + error;
    return ok;
}

void TIBANapiValidateResult::visitFields(FieldVisitor &v)
{
    v.field("ResultCode", ResultCode);
    v.field("ResultMessage", ResultMessage);
    v.field("Validations", Validations);
    v.field("Expremental", Expremental);
    v.field("Data", Data);
}

void RegisterIBANapiClasses()
{
    using ksb::objects::registerRecordClass;
    registerRecordClass<TIBANapiValidateResult>();
    registerRecordClass<TIBANapiValidation>();
    registerRecordClass<TIBANapiData>();
    registerRecordClass<TIBANapiBank>();
    // The list type is registered in its own right, beside its item class.
    registerRecordClass<TIBANapiValidateResult::TValidationList>();
}
