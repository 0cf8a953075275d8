// Reading statement files written here record by record from the banks' published layout.
#include "CodaParser.h"

#include <gtest/gtest.h>

using ksb::standin::codaRecord;
using ksb::standin::parseCoda;

namespace {

// Zero-fills a number to the width of its field. The width is a minimum, so a number with more
// digits comes out longer and would run into the next field. Amounts come in through std::abs
// because their sign has a position of its own.
QString num(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

const QString kIban = QStringLiteral("BE68539007547034");

// The version is the single character at position 128, the last of the record. Only the version
// case further down passes something other than '2'.
QString header(char version = '2')
{
    return codaRecord({{1, QStringLiteral("00000")}, {6, QStringLiteral("010326")}, {15, QStringLiteral("05")},
                       {128, QString(QLatin1Char(version))}});
}

// Record 1 or 8 of a Belgian IBAN account (structure 2).
QString oldBalance(qint64 milli, const QString &iban = kIban, char structure = '2')
{
    // Positions count from 1. The IBAN is padded to 34 characters (6 to 39) so that EUR lands on
    // 40 to 42, just before the sign at 43. Amounts are thousandths: 1000000 is 1000.000 EUR, and
    // -5000 is written as sign 1 with 5000 padded to 15 digits.
    return codaRecord({{1, QStringLiteral("1")}, {2, QString(QLatin1Char(structure))}, {3, QStringLiteral("001")},
                       {6, iban.leftJustified(34) + QStringLiteral("EUR")}, {43, milli < 0 ? QStringLiteral("1") : QStringLiteral("0")},
                       {44, num(std::abs(milli), 15)}, {59, QStringLiteral("280226")}});
}

// Record 8 has no structure character, so the account starts at 5 and the fields after it stand
// one position earlier than in record 1. The positions of the two builders can't be shared.
QString newBalance(qint64 milli, const QString &iban = kIban)
{
    return codaRecord({{1, QStringLiteral("8")}, {2, QStringLiteral("001")}, {5, iban.leftJustified(34) + QStringLiteral("EUR")},
                       {42, milli < 0 ? QStringLiteral("1") : QStringLiteral("0")}, {43, num(std::abs(milli), 15)},
                       {58, QStringLiteral("010326")}});
}

// Count and totals come from the caller and aren't worked out from the records, so a test can make
// a trailer contradict its statement. Both totals are given as positive thousandths.
QString trailer(int records, qint64 debit, qint64 credit)
{
    return codaRecord({{1, QStringLiteral("9")}, {17, num(records, 6)}, {23, num(debit, 15)}, {38, num(credit, 15)}});
}

// Record 2.1: signed amount; `typed` puts a communication type before the text.
QString move21(int seq, int detail, qint64 milli, const QString &comm, const QString &type = {}, char glob = '0')
{
    // The communication has 53 positions, 63 to 115, up to the date at 116. A type uses the first
    // three of them, and position 62 tells the two forms apart: 1 with a type, 0 for free text.
    return codaRecord({{1, QStringLiteral("21")}, {3, num(seq, 4)}, {7, num(detail, 4)}, {11, QStringLiteral("REF%1").arg(seq)},
                       {32, milli < 0 ? QStringLiteral("1") : QStringLiteral("0")}, {33, num(std::abs(milli), 15)},
                       {48, QStringLiteral("010326")}, {54, QStringLiteral("00150000")},
                       {62, type.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")}, {63, type + comm},
                       {116, QStringLiteral("010326")}, {122, QStringLiteral("001")}, {125, QString(QLatin1Char(glob))}});
}

// Continues the movement with the same sequence and detail number: the next 53 characters of its
// text, from 11, and the counterparty's BIC at 99.
QString move22(int seq, int detail, const QString &comm, const QString &bic)
{
    return codaRecord({{1, QStringLiteral("22")}, {3, num(seq, 4)}, {7, num(detail, 4)}, {11, comm}, {99, bic}});
}

// Account and name come first here, so a last piece of the text only starts at 83.
QString move23(int seq, int detail, const QString &account, const QString &name, const QString &comm = {})
{
    return codaRecord({{1, QStringLiteral("23")}, {3, num(seq, 4)}, {7, num(detail, 4)}, {11, account}, {48, name}, {83, comm}});
}

// Latin-1 gives one byte per character, which keeps positions in the text equal to positions in
// the file. The last record gets a line end as well.
QByteArray file(const QStringList &records, const char *eol = "\r\n")
{
    return records.join(QLatin1String(eol)).toLatin1() + eol;
}

TEST(CodaReader, ReadsStatementsMovementsAndCommunications)
{
    // The text has 104 characters: 53 go into record 2.1, the other 51 into 2.2, and mid(106)
    // leaves nothing for 2.3. The first cut falls inside the word "werf", so joining the pieces
    // with a space between them would fail the comparison below.
    const QString longText = QStringLiteral("Factuur 2026-118 levering van bouwmaterialen aan de werf Kerkstraat en het "
                                            "tweede deel van de bestelling");
    // The trailer counts 6 records: 1, two of 2.1, one each of 2.2 and 2.3, and 8. Header and
    // trailer don't count themselves. The new balance is 1000000 + 12345 - 250000 = 762345, with
    // the debit given unsigned in the trailer.
    const QStringList first = {header(), oldBalance(1000000), move21(1, 0, 12345, QStringLiteral("123456789002"), QStringLiteral("101")),
                               move21(2, 0, -250000, longText.left(53)), move22(2, 0, longText.mid(53, 53), QStringLiteral("GEBABEBB")),
                               move23(2, 0, QStringLiteral("BE71096123456769"), QStringLiteral("Bouw Peeters"), longText.mid(106)),
                               newBalance(1000000 + 12345 - 250000), trailer(6, 250000, 12345)};
    // A second statement of a foreign IBAN without movements.
    const QString nl = QStringLiteral("NL91ABNA0417164300");
    // Only records 1 and 8 are left to count, hence 2. The balance below zero exercises the sign
    // position.
    const QStringList second = {header(), oldBalance(-5000, nl, '3'), newBalance(-5000, nl), trailer(2, 0, 0)};
    for (const char *eol : {"\r\n", "\n"}) {
        const auto f = parseCoda(file(first + second, eol));
        EXPECT_TRUE(f.errors.isEmpty()) << f.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(f.statements.size(), 2u);
        const auto &s = f.statements[0];
        EXPECT_EQ(s.account, kIban);
        EXPECT_EQ(s.currency, QStringLiteral("EUR"));
        EXPECT_EQ(s.oldMilli, 1000000);
        ASSERT_EQ(s.movements.size(), 2u);
        const auto &typed = s.movements[0];
        EXPECT_EQ(typed.milli, 12345);
        EXPECT_EQ(ksb::standin::codaAmountText(typed.milli), QStringLiteral("12.345"));
        EXPECT_TRUE(typed.structured);
        EXPECT_EQ(typed.typemed, QStringLiteral("101"));
        // Structured entries start with S_ and the type, free text with N_000. The three digits of
        // the type must be gone from the text itself.
        EXPECT_EQ(typed.meddata, QStringList{QStringLiteral("S_101MED:123456789002")});
        const auto &plain = s.movements[1];
        EXPECT_TRUE(plain.debit);
        EXPECT_EQ(plain.med, longText);
        EXPECT_EQ(plain.meddata.value(0), QStringLiteral("N_000MED:") + longText);
        EXPECT_EQ(plain.bic, QStringLiteral("GEBABEBB"));
        EXPECT_EQ(plain.account, QStringLiteral("BE71096123456769"));
        EXPECT_EQ(plain.name, QStringLiteral("Bouw Peeters"));
        EXPECT_EQ(f.statements[1].account, nl);
        EXPECT_EQ(f.statements[1].oldMilli, -5000);
        EXPECT_TRUE(f.statements[1].movements.empty());
    }
}

// Adding up all three movements would give 600, while the balance goes from 0 to -300 and the
// trailer has 300 debit. The file is only free of errors when the details 100 and 200 are left out
// of the sums.
TEST(CodaReader, GlobalisedMovementCountsOnceAndKeepsItsDetails)
{
    // A collective transfer of 300 with two details; information record 3.1 gives the
    // counterparty's name and address (type 001) of the second detail.
    const QString info = codaRecord({{1, QStringLiteral("31")}, {3, QStringLiteral("0001")}, {7, QStringLiteral("0002")},
                                     {32, QStringLiteral("00150000")}, {40, QStringLiteral("1")},
                                     {41, QStringLiteral("001") + QStringLiteral("Jan Peeters").leftJustified(70)}});
    // The street is padded to 35 characters so that the town starts at position 46. The parser has
    // to split them there and drop the padding, giving separate ADR and GEM entries.
    const QString info2 = codaRecord({{1, QStringLiteral("32")}, {3, QStringLiteral("0001")}, {7, QStringLiteral("0002")},
                                      {11, QStringLiteral("Kerkstraat 1").leftJustified(35) + QStringLiteral("9000 Gent")}});
    const auto f = parseCoda(file({header(), oldBalance(0), move21(1, 0, -300000, QStringLiteral("Lonen maart"), {}, '1'),
                                   move21(1, 1, -100000, QStringLiteral("Loon An")), move21(1, 2, -200000, QStringLiteral("Loon Jan")),
                                   info, info2, newBalance(-300000), trailer(6, 300000, 0)}));
    EXPECT_TRUE(f.errors.isEmpty()) << f.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(f.statements.size(), 1u);
    const auto &m = f.statements[0].movements;
    // Records 3.1 and 3.2 add no movement of their own. Their sequence 1 and detail 2 tie them to
    // the movement at index 2.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].globcode, QStringLiteral("1"));
    EXPECT_EQ(m[2].detail, 2);
    EXPECT_TRUE(m[2].meddata.contains(QStringLiteral("S_001NAM:Jan Peeters")));
    EXPECT_TRUE(m[2].meddata.contains(QStringLiteral("S_001ADR:Kerkstraat 1")));
    EXPECT_TRUE(m[2].meddata.contains(QStringLiteral("S_001GEM:9000 Gent")));
}

TEST(CodaReader, TrailerCountLeavesOutFreeMessages)
{
    // Record 4 (a free message of the bank) is not among the records the trailer counts.
    const QString message = codaRecord({{1, QStringLiteral("4")}, {3, QStringLiteral("0001")}, {7, QStringLiteral("0000")},
                                        {33, QStringLiteral("Uw bank is gesloten op 1 mei.")}});
    const QString ok21 = move21(1, 0, 1000, QStringLiteral("x"));
    const auto clean = parseCoda(file({header(), oldBalance(0), ok21, message, newBalance(1000), trailer(3, 0, 1000)}));
    EXPECT_TRUE(clean.errors.isEmpty()) << clean.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clean.warnings.isEmpty()) << clean.warnings.join(QLatin1Char('\n')).toStdString();
    // The same statement with the message counted in: 4 against the 3 of records 1, 2.1 and 8. A
    // wrong count is a warning and not an error.
    const auto counted = parseCoda(file({header(), oldBalance(0), ok21, message, newBalance(1000), trailer(4, 0, 1000)}));
    ASSERT_EQ(counted.warnings.size(), 1);
    EXPECT_TRUE(counted.warnings[0].contains(QLatin1String("telt 4 records, het uittreksel heeft er 3")))
        << counted.warnings[0].toStdString();
}

TEST(CodaReader, ReportsWhatTheFileGetsWrong)
{
    const QString ok21 = move21(1, 0, 1000, QStringLiteral("x"));
    // Each case spoils one thing in a statement that goes from 0 to 1000 by one credit. For the
    // bad amount, left(32) and mid(47) keep everything but positions 33 to 47, and the balance and
    // totals are 0 so that the unreadable amount causes no second error.
    struct Case {
        const char *name;
        QStringList records;
        const char *error; // part of the one error expected
    } cases[] = {
        {"version 1", {header('1'), oldBalance(0), ok21, newBalance(1000), trailer(3, 0, 1000)}, "CODA-versie 1"},
        {"balances", {header(), oldBalance(0), ok21, newBalance(2000), trailer(3, 0, 1000)}, "niet het nieuwe saldo 2.00"},
        {"trailer totals", {header(), oldBalance(0), ok21, newBalance(1000), trailer(3, 1000, 1000)}, "totalen van de trailer"},
        {"account of record 8",
         {header(), oldBalance(0), ok21, newBalance(1000, QStringLiteral("BE62510007547061")), trailer(3, 0, 1000)},
         "rekening van het nieuwe saldo"},
        {"no trailer", {header(), oldBalance(0), ok21, newBalance(1000)}, "trailer (record 9) ontbreekt"},
        {"amount not digits",
         {header(), oldBalance(0), ok21.left(32) + QStringLiteral("00000000000ABCD") + ok21.mid(47), newBalance(0), trailer(3, 0, 0)},
         "ongeldig bedrag"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = parseCoda(file(c.records));
        ASSERT_EQ(f.errors.size(), 1) << f.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(f.errors[0].contains(QLatin1String(c.error))) << f.errors[0].toStdString();
    }
    // A short record is read padded and warned about; the trailer's count is checked too.
    const auto f = parseCoda(file({header(), oldBalance(0), ok21.left(100), newBalance(1000), trailer(4, 0, 1000)}));
    // Cutting at 100 characters leaves the amount at 33 to 47 intact, so balance and totals still
    // agree. The two warnings are the short record and the count of 4 against 3.
    EXPECT_TRUE(f.errors.isEmpty());
    EXPECT_EQ(f.warnings.size(), 2);
}

} // namespace
