#pragma once

// The ISO 20022 customer credit-transfer initiation a processed payment file becomes:
// "pain.001.001.03" or "pain.001.001.09". One group header for the file, one payment
// block per payment order and one transfer per payment. Texts keep to the Latin subset
// banks accept (a-z A-Z 0-9 / - ? : ( ) . , ' + and the space; accents are dropped, any
// other character becomes a space) and to the standard's lengths.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace ksb::standin::sepa {

struct Transfer {
    QString endToEndId;
    double amount = 0; // in euro
    QString creditorName, creditorAddress1, creditorAddress2, creditorCountry;
    QString creditorIban, creditorBic;
    bool structured = false; // a structured communication ("+++123/4567/89002+++")
    QString communication;
};

struct PaymentBlock {
    QString pmtInfId;
    QString method = QStringLiteral("TRF");
    bool batchBooking = true;
    QString instrPriority, serviceLevel = QStringLiteral("SEPA"), categoryPurpose, chargeBearer = QStringLiteral("SLEV");
    QDate executionDate;
    QString debtorName, debtorAddress1, debtorAddress2, debtorCountry, debtorIban, debtorBic, debtorCcy;
    std::vector<Transfer> transfers;
};

struct Message {
    int version = 9; // 3 or 9
    QString msgId;
    QDateTime created;
    QString initiatorName, initiatorId, initiatorIssuer;
    std::vector<PaymentBlock> blocks;
};

// The text in the Latin subset, cut to `maxLength` (0: not cut) and trimmed.
QString latinText(const QString &text, int maxLength);
// The twelve digits of a structured communication ("+++123/4567/89002+++" or typed
// without marks); empty when it does not hold exactly twelve digits.
QString structuredDigits(const QString &text);

// The namespace of the version.
QString namespaceOf(int version);

// The document, UTF-8 encoded.
QByteArray writeCreditTransfer(const Message &m);

} // namespace ksb::standin::sepa
