#pragma once

// Reading a bank statement file in the banks' coded statement layout, version 2: records of
// 128 characters (lines ended by CR LF or LF). Each statement runs from a header record (0)
// over its old balance (1), movements (2.1-2.3), information (3.1-3.3) and free messages
// (4) to its new balance (8) and trailer (9); a file may hold several statements.
//
// The reader is a pure function: it knows nothing of journals or dossiers. It reports what
// the file itself gets wrong (errors) or what it skipped (warnings); the store adds the
// checks that need the dossier.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace ksb::standin {

// One movement (detail number 0) or one detail of a globalised movement.
struct CodaMovement {
    int seq = 0;       // continuous sequence number of the movement
    int detail = 0;    // detail number within it
    QString refnr;     // bank reference
    bool debit = false;
    qint64 milli = 0;  // amount in thousandths
    QDate valueDate, entryDate;
    QString vercode;   // 8-digit transaction code
    bool structured = false;
    QString typemed;   // type of a structured communication
    QString med;       // the communication, continued over 2.1-2.3
    QString globcode;
    QString refkl, bic, catpurp;
    QString account;   // counterparty account (without currency)
    QString name;      // counterparty name
    int paperSeq = 0;  // paper statement number
    QStringList meddata; // "KEY_8CHR:value" lines of the communication's parts
};

struct CodaStatement {
    int version = 0;
    bool duplicate = false;
    QString account, currency;  // of the old balance
    QString newAccount, newCurrency;
    qint64 oldMilli = 0, newMilli = 0;
    QDate oldDate, newDate, created;
    int paperSeq = 0;
    QString holder;
    std::vector<CodaMovement> movements;
    int records = 0;            // records 1, 2.x, 3.x and 8 read (what the trailer counts)
    int trailerRecords = -1;    // as the trailer states; -1 without trailer
    qint64 trailerDebit = 0, trailerCredit = 0;
    bool hasNewBalance = false;
};

struct CodaFile {
    std::vector<CodaStatement> statements;
    QStringList errors, warnings;
};

CodaFile parseCoda(const QByteArray &data);

// One record of the layout: blanks with each text placed from its position (counted from
// 1), 128 characters; for writing statement files.
QString codaRecord(std::initializer_list<std::pair<int, QString>> fields);

// Amount in thousandths as text with 2 decimals, or 3 when the third is not 0.
QString codaAmountText(qint64 milli);

} // namespace ksb::standin
