// The objects of the Billit answers and their readers.
#include "QV5.BillitConnector.h"

#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>
#include <stdexcept>

namespace {

// One lock for both texts: they belong to the whole process, so a failing reader on one thread
// replaces the pair for all. A successful read does not empty them; they say something only
// straight after a reader that runs inside guarded() gave false.
std::mutex g_errorLock;
QString g_intError, g_extError;

// Stores both texts under one lock, so they stay a pair: the exception's own text as the internal
// one, and a fixed sentence with the class name as the external one. For TBillitOrder that ends in
// "TBillitOrder.ReadFromJson".
void setJsonError(const QString &intern, const char *className)
{
    std::lock_guard lock(g_errorLock);
    g_intError = intern;
    g_extError = QStringLiteral("FOUT : bij conversie JSON/Object %1.ReadFromJson").arg(QLatin1String(className));
}

// The keys of one JSON object, read by the rules all answer objects share.
class Keys {
public:
    explicit Keys(const QJsonObject &o)
        : m_o(o)
    {
    }

    // A text: a string, or a number's digits; emptied when absent.
    void text(const char *key, QString &field) const
    {
        // Emptied before the type is looked at, so null, a flag, a list or an object also leaves
        // an empty text and not the value of an earlier read.
        field.clear();
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isString())
            field = v.toString();
        else if (v.isDouble())
            field = numberText(v.toDouble());
    }
    // Numbers and flags keep their value when absent or unconvertible.
    void integer(const char *key, int &field) const
    {
        // Goes through a local, so the field changes only on success: 12 and " 12 " both give 12,
        // while 12.5, null or "abc" leaves it as it was.
        int n = 0;
        if (toInteger(m_o.value(QLatin1String(key)), n))
            field = n;
    }
    // Takes a number, or a flag as 1 or 0. A number sent as a string, such as "12.50", is not
    // converted and leaves the field alone, unlike in integer().
    void real(const char *key, double &field) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isDouble())
            field = v.toDouble();
        else if (v.isBool())
            field = v.toBool() ? 1 : 0;
    }
    // A number other than 0 counts as true; a string such as "true" is not converted.
    void boolean(const char *key, bool &field) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isBool())
            field = v.toBool();
        else if (v.isDouble())
            field = v.toDouble() != 0;
    }
    // Throws when the key is missing or its value is not a whole number; null counts as the
    // latter. Call it inside guarded(), which turns the exception into false plus the error texts.
    int requiredInteger(const char *key) const
    {
        const QJsonValue v = required(key);
        int n = 0;
        if (!toInteger(v, n))
            throw std::runtime_error(std::string("\"") + key + "\" is not an integer");
        return n;
    }
    QJsonArray requiredList(const char *key) const
    {
        const QJsonValue v = required(key);
        if (!v.isArray())
            throw std::runtime_error(std::string("\"") + key + "\" is not a list");
        return v.toArray();
    }
    // A list that may be absent; present, it must be one.
    bool optionalList(const char *key, QJsonArray &out) const
    {
        // Absent leaves `out` untouched and gives false. A key that is present with null is no
        // list, so requiredList throws.
        if (!m_o.contains(QLatin1String(key)))
            return false;
        out = requiredList(key);
        return true;
    }
    QJsonValue value(const char *key) const { return m_o.value(QLatin1String(key)); }
    bool has(const char *key) const { return m_o.contains(QLatin1String(key)); }

    static QString numberText(double d)
    {
        // Seventeen significant digits are enough to give back a double exactly. The 'g' form
        // drops trailing zeros, so 12345 becomes "12345", while 0.1 shows its stored value as
        // "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }

private:
    QJsonValue required(const char *key) const
    {
        if (!m_o.contains(QLatin1String(key)))
            throw std::runtime_error(std::string("missing key \"") + key + "\"");
        return m_o.value(QLatin1String(key));
    }
    // One rule for optional and required integers: a JSON number without a fraction, or a string
    // that is an integer after trimming. `out` is written only on success.
    static bool toInteger(const QJsonValue &v, int &out)
    {
        if (v.isDouble()) {
            const double d = v.toDouble();
            // The cast drops a fraction, so 12.5 becomes 12, differs from the original and is
            // refused instead of rounded.
            if (d != static_cast<double>(static_cast<int>(d)))
                return false;
            out = static_cast<int>(d);
            return true;
        }
        if (v.isString()) {
            bool ok = false;
            const int n = v.toString().trimmed().toInt(&ok);
            if (ok)
                out = n;
            return ok;
        }
        return false;
    }

    QJsonObject m_o;
};

// Runs a reader's steps; an error gives false and the unit's texts for `className`.
template <class F> bool guarded(const char *className, F &&read)
{
    // Nothing is rolled back: when a required key turns out to be missing halfway, the fields read
    // before it keep their new values although the result is false. The order of the steps in a
    // reader therefore decides what such an object still holds.
    try {
        read();
        return true;
    } catch (const std::exception &e) {
        setJsonError(QString::fromUtf8(e.what()), className);
        return false;
    }
}

// The text as JSON; false for a text that is not.
bool parse(const QString &text, QJsonValue &out)
{
    QJsonParseError error;
    // Wrapped so that a bare value (a string, a number) parses too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    // The wrapping turns an empty text into [] and "1,2" into [1,2], both valid JSON, so the size
    // test is what refuses them.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return false;
    out = doc.array().first();
    return true;
}

template <class T> bool readText(T &object, const QString &json)
{
    QJsonValue v;
    // Stops before ReadFrom: on a text that is not JSON the object keeps its former contents, and
    // the last error texts are not set either.
    if (!parse(json, v)) {
        return false;
    }
    return object.ReadFrom(v);
}

// Each element of a list read as a new entry of `list`; the entry's own result is not
// looked at.
template <class T> void appendEntries(std::vector<T> &list, const QJsonArray &elements, bool objectsOnly)
{
    for (const QJsonValue &e : elements) {
        if (objectsOnly && !e.isObject())
            continue;
        // The entry is added first and read in place, so one whose reader fails stays in the list,
        // perhaps partly filled. With objectsOnly false, a list of null and one object gives two
        // entries, the first without data; with true it gives one.
        list.emplace_back();
        list.back().ReadFrom(e);
    }
}

// An order's list of files or lines: a null element is skipped, anything but an object
// fails the order.
template <class T> void appendStrictEntries(std::vector<T> &list, const QJsonArray &elements, const char *key)
{
    for (const QJsonValue &e : elements) {
        if (e.isNull())
            continue;
        // The throw goes up to guarded() in TBillitOrder::ReadFrom; entries added before the bad
        // element stay in the list.
        if (!e.isObject())
            throw std::runtime_error(std::string("an element of \"") + key + "\" is not an object");
        list.emplace_back();
        list.back().ReadFrom(e);
    }
}

} // namespace

QString JSONLastIntError()
{
    std::lock_guard lock(g_errorLock);
    return g_intError;
}

QString JSONLastExtError()
{
    std::lock_guard lock(g_errorLock);
    return g_extError;
}

// --- TBillitAddress

void TBillitAddress::Clear()
{
    *this = TBillitAddress();
}

bool TBillitAddress::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitAddress::ReadFrom(const QJsonValue &v)
{
    Clear();
    // Any value is an address; one that is not an object has empty fields.
    const Keys k(v.toObject());
    k.text("AddressType", AddressType);
    k.text("Tav", Tav);
    k.text("Name", Name);
    k.text("Street", Street);
    k.text("StreetNumber", StreetNumber);
    k.text("Box", Box);
    k.text("Zipcode", Zipcode);
    k.text("City", City);
    k.text("Phone", Phone);
    return true;
}

// --- TBillitBankAccount

void TBillitBankAccount::Clear()
{
    CompanyId = BankAccountId = 0;
    IBAN.clear();
    BIC.clear();
    Currency.clear();
    Verified = false;
    Name.clear();
    SaldoDate.clear();
    Saldo = 0;
    ExternalProviderID.clear();
    LogoFileId.clear();
    LogoFileUrl.clear();
    CountryCode.clear();
    CodaByINGUser = false;
    BankAccountName.clear();
    BillBankReceived = false;
}

bool TBillitBankAccount::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitBankAccount::ReadFrom(const QJsonValue &v)
{
    Clear();
    // A value that is no object gives false without setting the last error texts, since guarded()
    // is not involved. No key is required here: an object that has none of them still counts as
    // read.
    if (!v.isObject())
        return false;
    const Keys k(v.toObject());
    k.integer("CompanyID", CompanyId);
    k.integer("BankAccountID", BankAccountId);
    k.text("IBAN", IBAN);
    k.text("BIC", BIC);
    k.boolean("Verified", Verified);
    k.text("Name", Name);
    k.text("SaldoDate", SaldoDate);
    k.real("Saldo", Saldo);
    k.text("ExternalProviderID", ExternalProviderID);
    k.text("LogoFileId", LogoFileId);
    k.text("LogoFileUrl", LogoFileUrl);
    k.text("CountryCode", CountryCode);
    k.boolean("CodaByINGUser", CodaByINGUser);
    k.boolean("BillBankReceived", BillBankReceived);
    k.boolean("VerifiedByBillit", VerifiedByBillit);
    k.real("TotalAmount", TotalAmount);
    k.boolean("HasRetrievalErrors", HasRetrievalErrors);
    return true;
}

// --- TBillitIdentifier

void TBillitIdentifier::Clear()
{
    IdentifierType.clear();
    Identifier.clear();
}

bool TBillitIdentifier::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitIdentifier::ReadFrom(const QJsonValue &v)
{
    Clear();
    if (!v.isObject())
        return false;
    const Keys k(v.toObject());
    k.text("IdentifierType", IdentifierType);
    k.text("Identifier", Identifier);
    return true;
}

// --- TBillitCompanyRole

void TBillitCompanyRole::Clear()
{
    // Stays -1 when PartyID is missing or no integer, as requiredInteger then throws before
    // ReadFrom can assign it.
    PartyId = -1;
}

bool TBillitCompanyRole::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitCompanyRole::ReadFrom(const QJsonValue &v)
{
    Clear();
    // A value that is no object becomes an empty one in toObject(), so it fails on the missing
    // PartyID and sets the error texts.
    return guarded("TBillitCompanyRole", [&] {
        const Keys k(v.toObject());
        PartyId = k.requiredInteger("PartyID");
        for (const QJsonValue &e : k.requiredList("UserRoleTypes")) {
            // The element's JSON text: a string keeps its quotes.
            const QByteArray wrapped = QJsonDocument(QJsonArray { e }).toJson(QJsonDocument::Compact);
            // QJsonDocument holds only a list or an object, so the element is wrapped in a list
            // and the brackets are cut off again: ["Admin"] has 9 characters, of which the 7 from
            // position 1 are "Admin" with its quotes.
            UserRoleTypes << QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
        }
    });
}

// --- TBillitCustomField

void TBillitCustomField::Clear()
{
    Key.clear();
    Value.clear();
}

bool TBillitCustomField::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitCustomField::ReadFrom(const QJsonValue &v)
{
    Clear();
    if (!v.isObject())
        return false;
    const Keys k(v.toObject());
    k.text("Key", Key);
    k.text("Value", Value);
    return true;
}

// --- TBillitCompany

bool TBillitCompany::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitCompany::ReadFrom(const QJsonValue &v)
{
    Clear();
    return guarded("TBillitCompany", [&] {
        const Keys k(v.toObject());
        // PartyID and Addresses are required. Without Addresses the read fails after PartyId,
        // BookYearStart and Name are set, and the VAT fields and Role are not read.
        PartyId = k.requiredInteger("PartyID");
        k.text("BookYearStart", BookYearStart);
        k.text("Name", Name);
        appendEntries(Addresses, k.requiredList("Addresses"), false);
        k.text("VATNumber", VATNumber);
        k.boolean("VATLiable", VATLiable);
        k.text("Role", Role);
        k.boolean("VATDeductable", VATDeductable);
    });
}

// --- TBillitParty

void TBillitParty::Clear()
{
    // The id survives the reset, so a party whose answer carries no PartyID keeps the one it had
    // before the read.
    const int id = PartyID;
    *this = TBillitParty();
    PartyID = id;
}

bool TBillitParty::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitParty::ReadFrom(const QJsonValue &v)
{
    Clear();
    if (!v.isObject())
        return false;
    return guarded("TBillitParty", [&] {
        const Keys k(v.toObject());
        const QJsonValue id = k.value("PartyID");
        // Absent and null both keep the id; a PartyID that is there but no integer, such as "abc",
        // fails the party.
        if (!id.isUndefined() && !id.isNull())
            PartyID = k.requiredInteger("PartyID");
        k.text("Nr", Nr);
        k.text("Name", Name);
        // The one required list. In a party without it nothing after Name is read, and the result
        // is false.
        appendEntries(Addresses, k.requiredList("Addresses"), false);
        k.text("Street", Street);
        k.text("StreetNumber", StreetNumber);
        k.text("Zipcode", Zipcode);
        k.text("City", City);
        k.text("CountryCode", CountryCode);
        k.text("Mobile", Mobile);
        k.text("Phone", Phone);
        k.text("Fax", Fax);
        k.text("Email", Email);
        k.text("Website", Website);
        k.text("Contact", Contact);
        // Keys are case-sensitive and must be spelled as in the answer; the field names differ in
        // places, as ContactFirstname does here.
        k.text("ContactFirstName", ContactFirstname);
        k.text("ContactLastName", ContactLastname);
        k.text("VATNumber", VATNumber);
        k.text("LastModified", LastModified);
        k.text("Created", Created);
        k.text("PartyType", PartyType);
        k.boolean("VATLiable", VATLiable);
        k.text("Language", Language);
        k.text("AccountantCode", AccountantCode);
        k.text("VentilationCode", VentilationCode);
        // One variable serves both lists. That works because an append runs only when optionalList
        // has just replaced it; without that test an answer lacking BankAccounts would read the
        // custom fields as accounts.
        QJsonArray list;
        if (k.optionalList("CustomFields", list))
            appendEntries(CustomFields, list, false);
        if (k.optionalList("BankAccounts", list))
            appendEntries(BankAccounts, list, false);
    });
}

// --- TBillitParties

void TBillitParties::Clear()
{
    PartiesList.clear();
}

bool TBillitParties::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitParties::ReadFrom(const QJsonValue &v)
{
    Clear();
    // Items must be there, but may be empty. Elements that are no objects are skipped, while a
    // party that fails its own read stays in the list and does not make this one fail.
    return guarded("TBillitParties", [&] { appendEntries(PartiesList, Keys(v.toObject()).requiredList("Items"), true); });
}

// --- TBillitAccountInformation

void TBillitAccountInformation::Clear()
{
    Email.clear();
    Companies.clear();
    ExternalProviderID.clear();
    ExternalProviderTC.clear();
    Firstname.clear();
    Lastname.clear();
    LoginOrRegisteredNeeded = false;
}

bool TBillitAccountInformation::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitAccountInformation::ReadFrom(const QJsonValue &v)
{
    Clear();
    return guarded("TBillitAccountInformation", [&] {
        const Keys k(v.toObject());
        k.text("Email", Email);
        // Filled before UserCompanyRoles is checked: an answer without that second list gives
        // false with the companies already in place.
        appendEntries(Companies, k.requiredList("Companies"), true);
        k.boolean("LoginOrRegisteredNeeded", LoginOrRegisteredNeeded);
        appendEntries(UserCompanyRoles, k.requiredList("UserCompanyRoles"), true);
    });
}

// --- TBillitFile

void TBillitFile::Clear()
{
    FileId.clear();
    FileName.clear();
    MimeType.clear();
    FileContent.clear();
}

bool TBillitFile::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitFile::ReadFrom(const QJsonValue &v)
{
    Clear();
    // Null or another value that is no object counts as read: the result is true and the four
    // texts are empty.
    if (!v.isObject())
        return true;
    const Keys k(v.toObject());
    k.text("FileID", FileId);
    k.text("FileName", FileName);
    k.text("MimeType", MimeType);
    k.text("FileContent", FileContent);
    return true;
}

bool TBillitFile::Save(const QString &pFolder, const QString &pFileName) const
{
    // The service's name may carry a folder; only its last part is used, so the file
    // always lands in pFolder.
    QString name = pFileName;
    // A name given by the caller goes before the service's. From "map\sub/fact.pdf" the
    // replacement and the cut keep "fact.pdf"; a name that ends in a slash leaves nothing and is
    // refused below.
    if (name.isEmpty()) {
        name = FileName;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        name = name.section(QLatin1Char('/'), -1);
    }
    if (name.trimmed().isEmpty() || pFolder.isEmpty())
        return false;
    // Whichever name was chosen passes through safePathComponent before the join, because
    // filePath() returns an absolute name as it is, without the folder.
    const QString path = QDir(pFolder).filePath(ksb::misc::safePathComponent(name));
    // Decoded before the file is opened, because opening truncates: content with an invalid
    // character then leaves an existing file as it was.
    auto bytes = QByteArray::fromBase64Encoding(FileContent.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() may only fill the buffer, so the flush is needed to see an error such as a full disk
    // in the result.
    return file.write(*bytes) == bytes.decoded.size() && file.flush();
}

// --- TBillitOrderLine

void TBillitOrderLine::Clear()
{
    *this = TBillitOrderLine();
}

bool TBillitOrderLine::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitOrderLine::ReadFrom(const QJsonValue &v)
{
    Clear();
    if (!v.isObject())
        return false;
    const Keys k(v.toObject());
    k.real("Quantity", Quantity);
    k.real("UnitPriceExcl", UnitPriceExcl);
    k.text("Description", Description);
    k.real("TotalExcl", TotalExcl);
    k.real("TotalVAT", TotalVAT);
    k.real("VATPercentage", VATPercentage);
    k.text("VentilationCode", VentilationCode);
    k.text("AccountCode", AccountCode);
    k.boolean("InclLeading", InclLeading);
    k.real("TotalIncl", TotalIncl);
    k.real("Reductionpercentage", Reductionpercentage);
    return true;
}

// --- TBillitOrder

void TBillitOrder::Clear()
{
    // Tags and OrderType outlive the reset. ReadFrom does not read Tags, so they last through a
    // read; OrderType is replaced once the reader gets to its key, by an empty text if that is
    // absent.
    const QStringList tags = Tags;
    const QString type = OrderType;
    *this = TBillitOrder();
    Tags = tags;
    OrderType = type;
}

bool TBillitOrder::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitOrder::ReadFrom(const QJsonValue &v)
{
    Clear();
    if (!v.isObject())
        return false;
    return guarded("TBillitOrder", [&] {
        const Keys k(v.toObject());
        k.integer("OrderID", OrderId);
        k.integer("CompanyID", CompanyId);
        // Tested for presence, not type: a null OrderPDF is read too and gives an empty file.
        if (k.has("OrderPDF"))
            OrderPDF.ReadFrom(k.value("OrderPDF"));
        // Absent, null or another value that is no list simply means no attachments; a list with a
        // wrong element does fail the order.
        QJsonValue list = k.value("Attachments");
        if (list.isArray())
            appendStrictEntries(Attachments, list.toArray(), "Attachments");
        k.text("OrderNumber", OrderNumber);
        // A party that is no object stays as Clear() left it, and the party's own result is not
        // looked at. A customer without Addresses thus keeps PartyID, Nr and Name, and the order
        // goes on, though the last error texts then name TBillitParty.
        for (auto [key, party] : { std::pair { "Customer", &Customer }, std::pair { "Supplier", &Supplier },
                 std::pair { "CounterParty", &CounterParty } }) {
            if (k.value(key).isObject())
                party->ReadFrom(k.value(key));
        }
        k.text("OrderDate", OrderDate);
        k.text("ExpiryDate", ExpiryDate);
        k.text("OrderType", OrderType);
        k.text("LastModified", LastModified);
        k.text("OrderDirection", OrderDirection);
        list = k.value("OrderLines");
        if (list.isArray())
            appendStrictEntries(OrderLines, list.toArray(), "OrderLines");
        k.text("Journal", Journal);
        k.text("OrderTitle", OrderTitle);
        k.real("PaymentDiscountPercentage", PaymentDiscountPercentage);
        k.real("PaymentDiscountAmount", PaymentDiscountAmount);
        k.text("PaymentDiscountDate", PaymentDiscountDate);
        k.text("VentilationCode", VentilationCode);
        k.real("TotalExcl", TotalExcl);
        k.real("TotalIncl", TotalIncl);
        k.real("TotalVAT", TotalVAT);
        k.text("Reference", Reference);
        k.integer("DepartmentID", DepartmentID);
        k.text("PaymentReference", PaymentReference);
        k.text("AboutInvoiceNumber", AboutInvoiceNumber);
        k.boolean("Paid", Paid);
        k.text("PaidDate", PaidDate);
        k.text("ExternalProviderID", ExternalProviderID);
        k.text("ExternalProvider", ExternalProvider);
        k.text("Comments", Comments);
        k.text("Currency", Currency);
        k.real("VatDeduction", VatDeduction);
        k.text("InternalInfo", InternalInfo);
        k.boolean("IsSent", IsSent);
        k.boolean("Invoiced", Invoiced);
        k.text("PeriodFrom", PeriodFrom);
        k.text("PeriodTill", PeriodTill);
        k.integer("AccountCode", AccountCode);
        k.text("LastReminder", LastReminder);
        k.integer("RemindersSent", RemindersSent);
        k.real("ToPay", ToPay);
        k.text("OrderStatus", OrderStatus);
        k.text("ApprovalStatus", ApprovalStatus);
        k.boolean("Overdue", Overdue);
        k.integer("DaysOverdue", DaysOverdue);
        k.real("FXRateToForeign", FXRateToForeign);
        k.text("PaymentMethod", PaymentMethod);
        k.text("DeliveryDate", DeliveryDate);
        k.boolean("ExportedToConnector", ExportedToConnector);
        k.integer("TemplateID", TemplateID);
        k.text("AnalyticCostBearer", AnalyticCostBearer);
        k.text("AnalyticCostCenter", AnalyticCostCenter);
        k.boolean("AccountantVerificationNeeded", AccountantVerificationNeeded);
        k.text("PaymentTerms", PaymentTerms);
    });
}

// --- TBillitOrders

bool TBillitOrders::ReadFromJson(const QString &pJSON)
{
    return readText(*this, pJSON);
}

bool TBillitOrders::ReadFrom(const QJsonValue &v)
{
    // There is no Clear first, so each call adds its orders to those already in OrderList. A null
    // element is not skipped and becomes an empty order.
    return guarded("TBillitOrders", [&] { appendEntries(OrderList, Keys(v.toObject()).requiredList("Items"), false); });
}
