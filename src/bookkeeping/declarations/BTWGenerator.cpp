/*
 * Builds XML declarations in memory as a list of text lines and encodes them when they are saved.
 * Each writer appends to the shared list MySL in call order and does not check nesting, so the
 * caller must pair every start call with its end call and finish with TheEnd. Values are escaped
 * as they are added, while characters outside Latin-1 are converted only when bytes are produced.
 * The declarant is checked before its record is opened, and a failed check raises an exception.
 */
#include "BTWGenerator.h"

#include "Exceptions.h"
#include "Format.h"
#include "MiscFunctions.h"
#include "Strings.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <cmath>

using ksb::rtl::Trim;

namespace ksb::declarations {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

} // namespace

QString AmountText(double value)
{
    const double rounded = RoundDec(value, 2);
    QString text = QString::fromStdString(ksb::rtl::formatFixedAscii(rounded, 2));
    // A small negative such as -0.004 can round to zero and keep its sign; the text is corrected
    // here so that no zero amount carries a minus.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

// Expects raw text: passing a value through twice would escape its ampersands again. Double quotes
// matter only in attributes, because startTag delimits those with double quotes; apostrophes can
// therefore stay as they are.
QString XmlEscape(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        default: out += c;
        }
    }
    return out;
}

// Must run after XmlEscape, which would otherwise escape the ampersand of the references written
// here. An e acute (233) becomes the single byte 233, while the euro sign becomes a reference to
// 8364.
QByteArray Latin1WithReferences(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so a character beyond 16 bits gives one reference
    // instead of two invalid halves.
    for (const char32_t cp : text.toUcs4()) {
        if (cp < 0x100)
            out.append(char(cp));
        else
            out.append("&#" + QByteArray::number(quint32(cp)) + ';');
    }
    return out;
}

// ---- TBTWObject -----------------------------------------------------------------------

TBTWObject::TBTWObject()
    : MySL(std::make_unique<QStringList>())
{
}

TBTWObject::~TBTWObject() = default;

void TBTWObject::add(const QString &line)
{
    MySL->append(line);
}

// Escapes the value but not the name, so names must already be valid XML names. An empty value
// still writes the element, which is why optional fields are tested by the callers.
void TBTWObject::element(const QString &name, const QString &value)
{
    add(QLatin1Char('<') + name + QLatin1Char('>') + XmlEscape(value) + QLatin1String("</")
        + name + QLatin1Char('>'));
}

QString TBTWObject::startTag(const QString &name, const QStringList &attributes, bool empty)
{
    QString tag = QLatin1Char('<') + name;
    // Walks the list in pairs. A name left without a value at the end is dropped, and an empty
    // list writes no attributes.
    for (qsizetype i = 0; i + 1 < attributes.size(); i += 2)
        tag += QLatin1Char(' ') + attributes[i] + QLatin1String("=\"")
            + XmlEscape(attributes[i + 1], true) + QLatin1Char('"');
    tag += empty ? QLatin1String("/>") : QLatin1String(">");
    return tag;
}

// Blank text writes no element at all; other text is written untrimmed.
void TBTWObject::comment(const QString &pComment)
{
    if (!Trim(pComment).isEmpty())
        element(QStringLiteral("ns2:Comment"), pComment);
}

// Throws at the first failing check. The record writers call it before their first add, so a
// rejected declarant leaves the lines collected so far unchanged. The e-mail address is tested
// only for being present, not for its form.
void TBTWObject::checkDeclarant(const QString &country, const QString &email,
    const QString &phone, const QString &vatNr)
{
    if (Trim(country).isEmpty())
        throw ksb::rtl::Exception(QStringLiteral("Geen ISO-Code gevonden"));
    if (Trim(email).isEmpty())
        throw ksb::rtl::Exception(QStringLiteral("Geen Emailadres gevonden"));
    if (Trim(phone).isEmpty())
        throw ksb::rtl::Exception(QStringLiteral("Geen Telefoonnummer gevonden"));
    if (!CheckBEVatNumber(vatNr, 2))
        throw ksb::rtl::Exception(QStringLiteral("Geen geldig vatnummer gevonden"));
}

// Binds the prefixes ns1 and ns2 that later calls write literally, so it has to come first. The
// count is written before any record exists, and nothing compares it with the records added later.
void TBTWObject::startListing(const QString &root, const char *ns, const QString &countName, int count)
{
    add(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    add(startTag(root,
        { QStringLiteral("xmlns:ns1"), kNsInputCommon, QStringLiteral("xmlns:ns2"), ns, countName,
            QString::number(count) }));
}

// pNs is joined to the names as it stands and so must include the colon: "ns1:" gives
// ns1:VATNumber. The enclosing block itself is always in ns2. Values are not trimmed here; a
// caller that wants that does it first.
void TBTWObject::declarant(const QString &pNs, const QString &vatNr, const QString &name,
    const QString &street, const QString &postCode, const QString &city, const QString &country,
    const QString &email, const QString &phone)
{
    add(QStringLiteral("<ns2:Declarant>"));
    element(pNs + QStringLiteral("VATNumber"), vatNr);
    element(pNs + QStringLiteral("Name"), name);
    element(pNs + QStringLiteral("Street"), street);
    element(pNs + QStringLiteral("PostCode"), postCode);
    element(pNs + QStringLiteral("City"), city);
    element(pNs + QStringLiteral("CountryCode"), country);
    element(pNs + QStringLiteral("EmailAddress"), email);
    element(pNs + QStringLiteral("Phone"), phone);
    add(QStringLiteral("</ns2:Declarant>"));
}

// Appends the block at the current position, so the moment of the call decides its place in the
// file. Unlike declarant it trims its values itself, leaves out a blank e-mail or phone and makes
// no checks.
void TBTWObject::Representative(const QString &pNs, const QString &pVatNr,
    const QString &pName, const QString &pStreet, const QString &pZip, const QString &pCity,
    const QString &pCountry, const QString &pEmail, const QString &pPhone)
{
    add(QStringLiteral("<ns2:Representative>"));
    const QString id = pNs + QStringLiteral("RepresentativeID");
    // The identification type and issuing country are fixed, so the number passed must be a
    // Belgian one.
    add(startTag(id, { QStringLiteral("identificationType"), QStringLiteral("NVAT"),
                         QStringLiteral("issuedBy"), QStringLiteral("BE") })
        + XmlEscape(Trim(pVatNr)) + QLatin1String("</") + id + QLatin1Char('>'));
    element(pNs + QStringLiteral("Name"), Trim(pName));
    element(pNs + QStringLiteral("Street"), Trim(pStreet));
    element(pNs + QStringLiteral("PostCode"), Trim(pZip));
    element(pNs + QStringLiteral("City"), Trim(pCity));
    element(pNs + QStringLiteral("CountryCode"), Trim(pCountry));
    if (!Trim(pEmail).isEmpty())
        element(pNs + QStringLiteral("EmailAddress"), Trim(pEmail));
    if (!Trim(pPhone).isEmpty())
        element(pNs + QStringLiteral("Phone"), DigitsOnly(pPhone));
    add(QStringLiteral("</ns2:Representative>"));
}

// Shared by SaveToFile and SaveToStream so both give identical bytes. SaveToString returns
// undecorated Unicode text although its first line declares ISO-8859-1; whoever stores that text
// must encode it the same way.
QByteArray TBTWObject::Bytes() const
{
    QString text;
    SaveToString(text);
    return Latin1WithReferences(text);
}

void TBTWObject::SaveToFile(const QString &pFilename) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. When opening,
    // writing or committing fails, the chain stops, the exception is raised and an existing file
    // keeps its old content.
    QSaveFile file(pFilename);
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes()) < 0 || !file.commit())
        throw ksb::rtl::Exception(QStringLiteral("Kan bestand %1 niet schrijven: %2")
                                      .arg(pFilename, file.errorString()));
}

void TBTWObject::SaveToStream(QIODevice &pStream) const
{
    // The bytes are held in a variable so that a short write is noticed as well as an outright
    // error. The stream must already be open for writing.
    const QByteArray bytes = Bytes();
    if (pStream.write(bytes) != bytes.size())
        throw ksb::rtl::Exception(pStream.errorString());
}

void TBTWObject::SaveToString(QString &pOutstring) const
{
    pOutstring.clear();
    for (const QString &line : *MySL)
        pOutstring += line + kCrLf;
}

// Creates the list if the caller passes none, otherwise overwrites its content. The result is a
// copy, so lines added later do not appear in it.
void TBTWObject::SaveToStringlist(std::unique_ptr<QStringList> &pSL) const
{
    if (!pSL)
        pSL = std::make_unique<QStringList>();
    *pSL = *MySL;
}

// ---- TIV2207Object --------------------------------------------------------------------

bool TIV2207Object::IsGridCode(const QString &code)
{
    // Codes match exactly, as two characters: "1" or a code with a blank around it is refused.
    static const QStringList grids { "00", "01", "02", "03", "44", "45", "46", "47", "48",
        "49", "54", "55", "56", "57", "59", "61", "62", "63", "64", "71", "72", "81", "82",
        "83", "84", "85", "86", "87", "88", "91" };
    return grids.contains(code);
}

void TIV2207Object::Start(int pNumber)
{
    add(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The root tag is spread over two entries of MySL, so an entry is not always a complete tag.
    add(QStringLiteral("<ns2:VATConsignment xmlns:ns2=\"%1\"").arg(kNsVATConsignment));
    add(QStringLiteral(" xmlns:ns1=\"%1\" VATDeclarationsNbr=\"%2\">")
            .arg(kNsInputCommon)
            .arg(pNumber));
}

// Opens the declaration element and leaves it open; EndVatRecord closes it. Deduction and data
// blocks belong between the two calls.
void TIV2207Object::StartVatRecord(const QString &pRecNr, const QString &pVatNr, int pKW,
    const QString &pYear, const QString &pName, const QString &pStreet,
    const QString &pPostCode, const QString &pCity, const QString &pCountry,
    const QString &pEmail, const QString &pPhone)
{
    // The telephone is written as its digits, so a number without digits counts as empty.
    checkDeclarant(pCountry, pEmail, DigitsOnly(pPhone), Trim(pVatNr));
    add(startTag(QStringLiteral("ns2:VATDeclaration"),
        { QStringLiteral("SequenceNumber"), Trim(pRecNr) }));
    declarant(QStringLiteral("ns1:"), Trim(pVatNr), Trim(pName), Trim(pStreet), Trim(pPostCode), Trim(pCity),
        Trim(pCountry), Trim(pEmail), DigitsOnly(pPhone));
    add(QStringLiteral("<ns2:Period>"));
    // One number carries both kinds of period: 1 to 12 is a month, 31 to 34 a quarter, so 33 is
    // written as Quarter 3. Any other value writes the year alone.
    if (pKW >= 1 && pKW <= 12)
        element(QStringLiteral("ns2:Month"), QString::number(pKW));
    else if (pKW >= 31 && pKW <= 34)
        element(QStringLiteral("ns2:Quarter"), QString::number(pKW - 30));
    element(QStringLiteral("ns2:Year"), Trim(pYear));
    add(QStringLiteral("</ns2:Period>"));
}

void TIV2207Object::StartDeduction()
{
    add(QStringLiteral("<ns2:Deduction>"));
}

void TIV2207Object::EndDeduction()
{
    add(QStringLiteral("</ns2:Deduction>"));
}

namespace {

// A deduction ratio as the form takes it: a whole percentage, rounded half away from zero.
QString percentText(double pValue)
{
    return QString::number(qint64(std::llround(pValue)));
}

} // namespace

// Belongs between StartDeduction and EndDeduction. With a value of zero or less the period is
// written without a ratio.
void TIV2207Object::AddDeduction(int pPeriod, int pValue)
{
    element(QStringLiteral("ns1:AdjustedPeriod"), QString::number(pPeriod));
    // The administration takes a ratio as a whole percentage (1 to 100), never "55.00".
    if (pValue > 0)
        element(QStringLiteral("ns1:AdjustedValue"), percentText(pValue));
}

void TIV2207Object::AddDeductionSpecial(double pA1, double pA2, double pA3, bool pMore,
    double pB1, double pB2, double pB3, double pB4, double pB5)
{
    add(QStringLiteral("<ns1:SpecialAdjustedValue>"));
    element(QStringLiteral("ns1:moreSpecialProrata"),
        pMore ? QStringLiteral("true") : QStringLiteral("false"));
    const double a[] = { pA1, pA2, pA3 };
    // These three are written even when zero, numbered 1 to 3 by position.
    for (int i = 0; i < 3; ++i)
        add(startTag(QStringLiteral("ns1:UseProRataPercentage"),
                { QStringLiteral("GridNumber"), QString::number(i + 1) })
            + percentText(a[i]) + QStringLiteral("</ns1:UseProRataPercentage>"));
    const double b[] = { pB1, pB2, pB3, pB4, pB5 };
    // Here zero values are skipped, but the grid number still follows the position: 20, 0, 30, 0,
    // 0 writes grids 1 and 3, not 1 and 2.
    for (int i = 0; i < 5; ++i)
        if (b[i] > 0)
            add(startTag(QStringLiteral("ns1:SpecialProRataPercentage"),
                    { QStringLiteral("SpecialProRataGridNumber"), QString::number(i + 1) })
                + percentText(b[i]) + QStringLiteral("</ns1:SpecialProRataPercentage>"));
    add(QStringLiteral("</ns1:SpecialAdjustedValue>"));
}

void TIV2207Object::StartDataRecord()
{
    add(QStringLiteral("<ns2:Data>"));
}

void TIV2207Object::EndDataRecord()
{
    add(QStringLiteral("</ns2:Data>"));
}

// The amount arrives as finished text and is only escaped, so the caller must format it, for
// instance with AmountText. Calls belong between StartDataRecord and EndDataRecord.
void TIV2207Object::AddDataElement(const QString &pRooster, const QString &pBedrag)
{
    if (!IsGridCode(pRooster))
        return;
    add(startTag(QStringLiteral("ns2:Amount"), { QStringLiteral("GridNumber"), Trim(pRooster) })
        + XmlEscape(pBedrag) + QStringLiteral("</ns2:Amount>"));
}

// Writes the closing elements in fixed order, with the optional comment last before the end tag.
// The payment and restitution answers are attributes of one self-closing element.
void TIV2207Object::EndVatRecord(bool pNihil, bool pRest, bool pPay, const QString &pComment)
{
    element(QStringLiteral("ns2:ClientListingNihil"), yesNo(pNihil));
    add(startTag(QStringLiteral("ns2:Ask"),
        { QStringLiteral("Payment"), yesNo(pPay), QStringLiteral("Restitution"), yesNo(pRest) },
        true));
    comment(pComment);
    add(QStringLiteral("</ns2:VATDeclaration>"));
}

void TIV2207Object::TheEnd()
{
    add(QStringLiteral("</ns2:VATConsignment>"));
}

// ---- TVL207Object ---------------------------------------------------------------------

void TVL207Object::Start(int pNumber)
{
    startListing(QStringLiteral("ns2:ClientListingConsignment"), kNsClientListing,
        QStringLiteral("ClientListingsNbr"), pNumber);
}

// The sums and the client count are attributes of the opening tag, so the caller must know them
// before the first ClientList call. Values, including the phone, are written as given, without
// trimming or reduction to digits.
void TVL207Object::StartDeclarant(const QString &pNs, int pSequenceNum, int pTotRecord,
    double pTurnoverSum, double pTaxSum, const QString &pVatnum, const QString &pName,
    const QString &pStreet, const QString &pPostCode, const QString &pCity,
    const QString &pCountry, const QString &pEmailAddress, const QString &pPhone,
    const QString &pPeriod, const QString &pFarmer, double pTurnover)
{
    checkDeclarant(pCountry, pEmailAddress, pPhone, pVatnum);
    add(startTag(QStringLiteral("ns2:ClientListing"),
        { QStringLiteral("VATAmountSum"), AmountText(pTaxSum), QStringLiteral("TurnOverSum"),
            AmountText(pTurnoverSum), QStringLiteral("ClientsNbr"), QString::number(pTotRecord),
            QStringLiteral("SequenceNumber"), QString::number(pSequenceNum) }));
    declarant(pNs, pVatnum, pName, pStreet, pPostCode, pCity, pCountry, pEmailAddress, pPhone);
    element(QStringLiteral("ns2:Period"), pPeriod);
    // A turnover of zero or less is left out, and the farmer element appears only for exactly "J";
    // any other value writes nothing.
    if (pTurnover > 0)
        element(QStringLiteral("ns2:TurnOver"), AmountText(pTurnover));
    if (pFarmer == QLatin1String("J"))
        element(QStringLiteral("ns2:Farmer"), QStringLiteral("YES"));
}

// Mind the order: pAmount is the VAT amount and comes before the turnover in the parameters, while
// the turnover is written first. Both are doubles, so swapped arguments would compile unnoticed.
void TVL207Object::ClientList(int pSequenceNum, const QString &pVatnum, const QString &pCountry,
    double pAmount, double pTurnOver)
{
    add(startTag(QStringLiteral("ns2:Client"),
        { QStringLiteral("SequenceNumber"), QString::number(pSequenceNum) }));
    add(startTag(QStringLiteral("ns2:CompanyVATNumber"), { QStringLiteral("issuedBy"), pCountry })
        + XmlEscape(pVatnum) + QStringLiteral("</ns2:CompanyVATNumber>"));
    element(QStringLiteral("ns2:TurnOver"), AmountText(pTurnOver));
    element(QStringLiteral("ns2:VATAmount"), AmountText(pAmount));
    add(QStringLiteral("</ns2:Client>"));
}

void TVL207Object::EndDeclarant(const QString &pComment)
{
    comment(pComment);
    add(QStringLiteral("</ns2:ClientListing>"));
}

void TVL207Object::TheEnd()
{
    add(QStringLiteral("</ns2:ClientListingConsignment>"));
}

// ---- TVLObject ------------------------------------------------------------------------

void TVLObject::Start(int pNumber)
{
    startListing(QStringLiteral("ns2:IntraConsignment"), kNsIntraConsignment,
        QStringLiteral("IntraListingsNbr"), pNumber);
}

// "322024" gives Quarter 2 and Year 2024, "052024" gives Month 05 with its leading zero, and
// "002024" gives the year alone. The text is cut by position, so the code must start at the first
// character.
void TVLObject::periodLines(const QString &pPeriod)
{
    const QString code = pPeriod.left(2);
    if (code == QLatin1String("00")) {
        // a whole year: no month or quarter
    } else if (code.startsWith(QLatin1Char('3'))) {
        element(QStringLiteral("ns2:Quarter"), code.mid(1, 1));
    } else {
        element(QStringLiteral("ns2:Month"), code);
    }
    element(QStringLiteral("ns2:Year"), pPeriod.mid(2, 4));
}

// Checks and writes the phone as digits, unlike the customer listing. The declarant reference is
// written as an empty attribute. ClientList calls follow, and EndDeclarant closes the element
// opened here.
void TVLObject::StartDeclarant(const QString &pNs, int pSequenceNum, int pTotRecord,
    double pAmountSum, const QString &pVatnum, const QString &pName, const QString &pStreet,
    const QString &pPostCode, const QString &pCity, const QString &pCountryCode,
    const QString &pEmailAddress, const QString &pPhone, const QString &pPeriod)
{
    checkDeclarant(pCountryCode, pEmailAddress, DigitsOnly(pPhone), pVatnum);
    add(startTag(QStringLiteral("ns2:IntraListing"),
        { QStringLiteral("AmountSum"), AmountText(pAmountSum), QStringLiteral("DeclarantReference"),
            QString(), QStringLiteral("ClientsNbr"), QString::number(pTotRecord),
            QStringLiteral("SequenceNumber"), QString::number(pSequenceNum) }));
    declarant(pNs, pVatnum, pName, pStreet, pPostCode, pCity, pCountryCode, pEmailAddress, DigitsOnly(pPhone));
    add(QStringLiteral("<ns2:Period>"));
    periodLines(pPeriod);
    add(QStringLiteral("</ns2:Period>"));
}

void TVLObject::ClientList(int pSequenceNum, const QString &pVatnum, const QString &pCountry,
    const QString &pPeriod, const QString &pCode, double pAmount)
{
    add(startTag(QStringLiteral("ns2:IntraClient"),
        { QStringLiteral("SequenceNumber"), QString::number(pSequenceNum) }));
    add(startTag(QStringLiteral("ns2:CompanyVATNumber"), { QStringLiteral("issuedBy"), pCountry })
        + XmlEscape(pVatnum) + QStringLiteral("</ns2:CompanyVATNumber>"));
    element(QStringLiteral("ns2:Code"), pCode);
    element(QStringLiteral("ns2:Amount"), AmountText(pAmount));
    // A blank period marks an ordinary line. A filled one adds the period being corrected, in the
    // same notation as the declarant's own period.
    if (!Trim(pPeriod).isEmpty()) {
        add(QStringLiteral("<ns2:CorrectingPeriod>"));
        periodLines(pPeriod);
        add(QStringLiteral("</ns2:CorrectingPeriod>"));
    }
    add(QStringLiteral("</ns2:IntraClient>"));
}

void TVLObject::EndDeclarant(const QString &pComment)
{
    comment(pComment);
    add(QStringLiteral("</ns2:IntraListing>"));
}

// Closes the root opened by Start. It must be the last call before saving, since the save methods
// write whatever lines are present.
void TVLObject::TheEnd()
{
    add(QStringLiteral("</ns2:IntraConsignment>"));
}

} // namespace ksb::declarations
