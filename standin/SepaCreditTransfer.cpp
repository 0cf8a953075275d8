/*
 * Turns a Message into the XML of a credit-transfer initiation, written front to back in one pass.
 * writeCreditTransfer first adds up the amounts in whole cents, because the group header with the
 * totals comes before the payment blocks, then writes the header, the blocks and their transfers.
 * Names and free texts go through latinText, codes and account numbers through compact, and Writer
 * turns both into elements. The schema fixes the sequence of elements, so the order of the calls
 * is part of the format. Version 3 has its own element names and lengths; any other version is
 * written as 9.
 */
#include "SepaCreditTransfer.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>

namespace ksb::standin::sepa {

namespace {

// Rounds to the nearest cent instead of cutting off: 0.29 * 100 is 28.999999999999996 as a double,
// which becomes 29 here and would become 28 with a plain cast. Totals are sums of these integers,
// so they equal the sum of the amounts printed.
qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

QString money(qint64 cents)
{
    // The sign is split off first because / and % work towards zero: -5 would otherwise give 0 and
    // -5. With it, -5 becomes "-0.05" and 123456 becomes "1234.56".
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10,
                                                                                                          QLatin1Char('0'));
}

// Brings a typed code to one form, so that "be12 3456" and "BE123456" come out the same. A code of
// only blanks or marks comes out empty, which callers take as not given.
QString compact(const QString &code)
{
    QString out;
    for (const QChar ch : code)
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
            out += ch.toUpper();
    return out;
}

bool validBic(const QString &bic)
{
    // Eight characters, or eleven with a branch code; "ABCDBE2X" passes, a ninth or tenth
    // character fails. Only capitals match, so the code must have been through compact first.
    static const QRegularExpression re(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return re.match(bic).hasMatch();
}

// Each close ends the innermost element still open, so every open needs its own close on the same
// path. The byte array is filled through a pointer and must outlive the Writer.
class Writer {
public:
    Writer(QByteArray *out, int version) : w(out), v(version) { w.setAutoFormatting(true); }

    void text(const char *name, const QString &value) { w.writeTextElement(QLatin1String(name), value); }
    void latin(const char *name, const QString &value, int max)
    {
        // Tested after filtering, so a value made only of characters that are not allowed leaves
        // the element out, where text would write it empty.
        const QString t = latinText(value, max);
        if (!t.isEmpty())
            text(name, t);
    }
    void open(const char *name) { w.writeStartElement(QLatin1String(name)); }
    void close() { w.writeEndElement(); }

    // A financial institution by its BIC; without a valid one the debtor's bank is "not
    // provided" and a creditor's bank is left out.
    void agent(const char *name, const QString &bic, bool required)
    {
        const QString b = compact(bic);
        if (!validBic(b) && !required)
            return;
        open(name);
        open("FinInstnId");
        if (validBic(b)) {
            // The element for the same code was renamed between the two versions.
            text(v == 3 ? "BIC" : "BICFI", b);
        } else {
            open("Othr");
            text("Id", QStringLiteral("NOTPROVIDED"));
            close();
        }
        close();
        close();
    }

    void party(const char *name, const QString &nm, const QString &ctry, const QString &line1, const QString &line2)
    {
        open(name);
        latin("Nm", nm, v == 3 ? 70 : 140);
        // "bel" gives "BE"; a single letter is too short and is left out below.
        const QString c = compact(ctry).left(2);
        const QString l1 = latinText(line1, 70), l2 = latinText(line2, 70);
        // The address is opened only when at least one of its parts will be written, so it never
        // stands there empty.
        if (c.size() == 2 || !l1.isEmpty() || !l2.isEmpty()) {
            open("PstlAdr");
            if (c.size() == 2)
                text("Ctry", c);
            if (!l1.isEmpty())
                text("AdrLine", l1);
            if (!l2.isEmpty())
                text("AdrLine", l2);
            close();
        }
        close();
    }

    void account(const char *name, const QString &iban, const QString &ccy)
    {
        open(name);
        open("Id");
        text("IBAN", compact(iban));
        close();
        // The creditor's account is passed an empty currency and so gets no Ccy.
        if (!ccy.trimmed().isEmpty())
            text("Ccy", compact(ccy).left(3));
        close();
    }

    QXmlStreamWriter w;
    int v;
};

} // namespace

QString latinText(const QString &text, int maxLength)
{
    static const QString allowed = QStringLiteral("/-?:().,'+ ");
    QString out;
    // Decomposing splits "è" into "e" and a separate accent mark, which lets the plain letter
    // survive. "Crème & Co" becomes "Creme Co": the accent goes, the & becomes a space and the run
    // of spaces shrinks to one.
    for (const QChar ch : text.normalized(QString::NormalizationForm_D)) {
        if (ch.category() == QChar::Mark_NonSpacing)
            continue; // the accent of a letter decomposed above
        const ushort u = ch.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || allowed.contains(ch);
        out += ok ? ch : QLatin1Char(' ');
    }
    // Spaces are merged before the cut, so the length is spent on real text. The cut can itself
    // end on a space, hence the second trim: "abc def" cut to 4 gives "abc".
    out = out.simplified();
    if (maxLength > 0)
        out = out.left(maxLength).trimmed();
    return out;
}

QString structuredDigits(const QString &text)
{
    QString digits;
    // Any mark other than +, / or white space rejects the whole text, so "123-4567-89002" gives an
    // empty result although it holds twelve digits.
    for (const QChar ch : text)
        if (ch.isDigit())
            digits += ch;
        else if (ch != QLatin1Char('+') && ch != QLatin1Char('/') && !ch.isSpace())
            return {};
    return digits.size() == 12 ? digits : QString();
}

QString namespaceOf(int version)
{
    return version == 3 ? QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03")
                        : QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09");
}

QByteArray writeCreditTransfer(const Message &m)
{
    QByteArray out;
    // Settled once, so that the namespace, the element names and the lengths follow the same
    // version.
    const int v = m.version == 3 ? 3 : 9;
    Writer x(&out, v);
    qint64 total = 0;
    int count = 0;
    for (const PaymentBlock &b : m.blocks)
        for (const Transfer &t : b.transfers) {
            total += cents(t.amount);
            ++count;
        }
    x.w.writeStartDocument();
    // Must come before Document is opened: the declaration then lands on that element and covers
    // all below it.
    x.w.writeDefaultNamespace(namespaceOf(v));
    x.open("Document");
    x.open("CstmrCdtTrfInitn");
    x.open("GrpHdr");
    x.text("MsgId", latinText(m.msgId, 35));
    x.text("CreDtTm", m.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    x.text("NbOfTxs", QString::number(count));
    x.text("CtrlSum", money(total));
    x.open("InitgPty");
    x.latin("Nm", m.initiatorName, v == 3 ? 70 : 140);
    // The whole Id branch hangs on the filtered text, not the raw one, so no Id without content is
    // written.
    if (!latinText(m.initiatorId, 35).isEmpty()) {
        x.open("Id");
        x.open("OrgId");
        x.open("Othr");
        x.text("Id", latinText(m.initiatorId, 35));
        x.latin("Issr", m.initiatorIssuer, 35);
        x.close();
        x.close();
        x.close();
    }
    x.close(); // InitgPty
    x.close(); // GrpHdr
    for (const PaymentBlock &b : m.blocks) {
        // The block's own total, rounded per transfer like the header's: 10.10 and 5.05 give 1010
        // + 505, written as "15.15".
        qint64 sum = 0;
        for (const Transfer &t : b.transfers)
            sum += cents(t.amount);
        x.open("PmtInf");
        x.text("PmtInfId", latinText(b.pmtInfId, 35));
        x.text("PmtMtd", compact(b.method).isEmpty() ? QStringLiteral("TRF") : compact(b.method).left(3));
        x.text("BtchBookg", b.batchBooking ? QStringLiteral("true") : QStringLiteral("false"));
        x.text("NbOfTxs", QString::number(b.transfers.size()));
        x.text("CtrlSum", money(sum));
        x.open("PmtTpInf");
        // Any other priority is left out instead of being passed on.
        if (compact(b.instrPriority) == QLatin1String("NORM") || compact(b.instrPriority) == QLatin1String("HIGH"))
            x.text("InstrPrty", compact(b.instrPriority));
        if (!compact(b.serviceLevel).isEmpty()) {
            x.open("SvcLvl");
            x.text("Cd", compact(b.serviceLevel).left(4));
            x.close();
        }
        if (!compact(b.categoryPurpose).isEmpty()) {
            x.open("CtgyPurp");
            x.text("Cd", compact(b.categoryPurpose).left(4));
            x.close();
        }
        x.close(); // PmtTpInf
        const QString date = b.executionDate.toString(QStringLiteral("yyyy-MM-dd"));
        if (v == 3) {
            x.text("ReqdExctnDt", date);
        } else {
            // Version 9 wants the date inside a Dt element, version 3 directly in ReqdExctnDt.
            x.open("ReqdExctnDt");
            x.text("Dt", date);
            x.close();
        }
        x.party("Dbtr", b.debtorName, b.debtorCountry, b.debtorAddress1, b.debtorAddress2);
        x.account("DbtrAcct", b.debtorIban, b.debtorCcy);
        x.agent("DbtrAgt", b.debtorBic, true);
        static const QStringList bearers = {QStringLiteral("DEBT"), QStringLiteral("CRED"), QStringLiteral("SHAR"),
                                            QStringLiteral("SLEV")};
        // An empty or unknown code falls back to SLEV.
        x.text("ChrgBr", bearers.contains(compact(b.chargeBearer)) ? compact(b.chargeBearer) : QStringLiteral("SLEV"));
        for (const Transfer &t : b.transfers) {
            x.open("CdtTrfTxInf");
            x.open("PmtId");
            const QString e2e = latinText(t.endToEndId, 35);
            x.text("EndToEndId", e2e.isEmpty() ? QStringLiteral("NOTPROVIDED") : e2e);
            x.close();
            x.open("Amt");
            x.w.writeStartElement(QStringLiteral("InstdAmt"));
            // Amounts are in euro whatever currency the debtor's account names.
            x.w.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
            x.w.writeCharacters(money(cents(t.amount)));
            x.w.writeEndElement();
            x.close(); // Amt
            x.agent("CdtrAgt", t.creditorBic, false);
            x.party("Cdtr", t.creditorName, t.creditorCountry, t.creditorAddress1, t.creditorAddress2);
            x.account("CdtrAcct", t.creditorIban, QString());
            // At most one of these two is filled, so a transfer never carries both a structured
            // reference and free text.
            const QString digits = t.structured ? structuredDigits(t.communication) : QString();
            const QString free = t.structured ? QString() : latinText(t.communication, 140);
            if (!digits.isEmpty()) {
                x.open("RmtInf");
                x.open("Strd");
                x.open("CdtrRefInf");
                x.open("Tp");
                x.open("CdOrPrtry");
                x.text("Cd", QStringLiteral("SCOR"));
                x.close();
                x.text("Issr", QStringLiteral("BBA"));
                x.close(); // Tp
                x.text("Ref", digits);
                x.close(); // CdtrRefInf
                x.close(); // Strd
                x.close(); // RmtInf
            } else if (!free.isEmpty()) {
                x.open("RmtInf");
                x.text("Ustrd", free);
                x.close();
            }
            x.close(); // CdtTrfTxInf
        }
        x.close(); // PmtInf
    }
    x.close(); // CstmrCdtTrfInitn
    x.close(); // Document
    x.w.writeEndDocument();
    return out;
}

} // namespace ksb::standin::sepa
