#pragma once

// Writers of the three statutory XML files the client produces for the tax authority's
// Intervat platform: the periodic VAT return, the annual listing of Belgian VAT-liable
// customers and the intra-community listing. They only format: one writer per file,
// filled from Start to TheEnd, then saved. Each operation appends whole lines; nothing
// touches the disk before a save.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

namespace ksb::declarations {

// Namespace URIs the authority publishes for its schemas.
inline constexpr const char *kNsInputCommon = "http://www.minfin.fgov.be/InputCommon";
inline constexpr const char *kNsVATConsignment = "http://www.minfin.fgov.be/VATConsignment";
inline constexpr const char *kNsClientListing = "http://www.minfin.fgov.be/ClientListingConsignment";
inline constexpr const char *kNsIntraConsignment = "http://www.minfin.fgov.be/IntraConsignment";

// An amount as "0.00": optional minus, point, two decimals, no grouping, half away from
// zero, never "-0.00".
QString AmountText(double value);
// Text and attribute values escaped as XML 1.0 wants them.
QString XmlEscape(const QString &text, bool attribute = false);
// The text as ISO-8859-1 bytes; a character Latin-1 lacks becomes a numeric character
// reference, so the file stays well-formed and keeps what the user typed.
QByteArray Latin1WithReferences(const QString &text);

class TBTWObject {
public:
    TBTWObject();
    virtual ~TBTWObject();
    TBTWObject(const TBTWObject &) = delete;
    TBTWObject &operator=(const TBTWObject &) = delete;

    void Representative(const QString &pNs, const QString &pVatNr, const QString &pName,
        const QString &pStreet, const QString &pZip, const QString &pCity,
        const QString &pCountry, const QString &pEmail, const QString &pPhone);

    // Every line followed by CR LF, ISO-8859-1, no byte-order mark. SaveToFile replaces
    // the file and raises ksb::rtl::Exception when it cannot be written.
    void SaveToFile(const QString &pFilename) const;
    void SaveToStream(QIODevice &pStream) const;
    void SaveToString(QString &pOutstring) const;
    void SaveToStringlist(std::unique_ptr<QStringList> &pSL) const;
    QByteArray Bytes() const;

    std::unique_ptr<QStringList> MySL;
    QString astr;

protected:
    void add(const QString &line);
    void element(const QString &name, const QString &value);
    // Start tag with attributes given as name, value, name, value ...
    static QString startTag(const QString &name, const QStringList &attributes,
        bool empty = false);
    void comment(const QString &pComment);
    // The declarant checks, in the order the authority's platform rejects them.
    static void checkDeclarant(const QString &country, const QString &email,
        const QString &phone, const QString &vatNr);
    // The XML declaration and the root element of a listing: its namespace `ns`, the
    // common input namespace and `countName` holding `count`.
    void startListing(const QString &root, const char *ns, const QString &countName, int count);
    // The declarant block: each value written as given, its elements prefixed with `pNs`.
    void declarant(const QString &pNs, const QString &vatNr, const QString &name,
        const QString &street, const QString &postCode, const QString &city,
        const QString &country, const QString &email, const QString &phone);
};

// The periodic VAT return (root ns2:VATConsignment).
class TIV2207Object : public TBTWObject {
public:
    void Start(int pNumber);
    void StartVatRecord(const QString &pRecNr, const QString &pVatNr, int pKW,
        const QString &pYear, const QString &pName, const QString &pStreet,
        const QString &pPostCode, const QString &pCity, const QString &pCountry,
        const QString &pEmail, const QString &pPhone);
    void StartDeduction();
    void EndDeduction();
    void AddDeduction(int pPeriod, int pValue);
    void AddDeductionSpecial(double pA1, double pA2, double pA3, bool pMore, double pB1,
        double pB2, double pB3, double pB4, double pB5);
    void StartDataRecord();
    void EndDataRecord();
    // Writes nothing for a code that is not one of the form's grids (the totals XX, YY).
    void AddDataElement(const QString &pRooster, const QString &pBedrag);
    void EndVatRecord(bool pNihil, bool pRest, bool pPay, const QString &pComment);
    void TheEnd();

    static bool IsGridCode(const QString &code);
};

// The annual listing of Belgian customers (root ns2:ClientListingConsignment).
class TVL207Object : public TBTWObject {
public:
    void Start(int pNumber);
    void StartDeclarant(const QString &pNs, int pSequenceNum, int pTotRecord,
        double pTurnoverSum, double pTaxSum, const QString &pVatnum, const QString &pName,
        const QString &pStreet, const QString &pPostCode, const QString &pCity,
        const QString &pCountry, const QString &pEmailAddress, const QString &pPhone,
        const QString &pPeriod, const QString &pFarmer, double pTurnover);
    void ClientList(int pSequenceNum, const QString &pVatnum, const QString &pCountry,
        double pAmount, double pTurnOver);
    void EndDeclarant(const QString &pComment);
    void TheEnd();
};

// The intra-community listing (root ns2:IntraConsignment).
class TVLObject : public TBTWObject {
public:
    void Start(int pNumber);
    void StartDeclarant(const QString &pNs, int pSequenceNum, int pTotRecord,
        double pAmountSum, const QString &pVatnum, const QString &pName,
        const QString &pStreet, const QString &pPostCode, const QString &pCity,
        const QString &pCountryCode, const QString &pEmailAddress, const QString &pPhone,
        const QString &pPeriod);
    void ClientList(int pSequenceNum, const QString &pVatnum, const QString &pCountry,
        const QString &pPeriod, const QString &pCode, double pAmount);
    void EndDeclarant(const QString &pComment);
    void TheEnd();

private:
    // Period text: two characters of code (00 year, 3x quarter, else month), then the year.
    void periodLines(const QString &pPeriod);
};

} // namespace ksb::declarations
