/*
 * Checks the validators and formatters for VAT numbers, IBAN and BIC codes, structured payment
 * messages, phone numbers and e-mail lists. Most tests walk a table of texts with the expected
 * verdict, where neighbouring rows often differ in one character so that a failure points at one
 * rule. The e-mail check gets a second test that compares two ways of reading the same generated
 * address, since the table alone cannot cover every length and position.
 */
#include "MiscFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Row type shared by the tables whose check takes nothing but the text.
struct CheckCase {
    const char *text;
    bool valid;
};

TEST(CheckBEVatNumber, ShapeAndCheckNumberPerFormat)
{
    // The format picks the written shape: 0 is BE0123.456.749, 1 is the same without BE, 2 is ten
    // bare digits, and an unknown format is refused. The last two digits are 97 minus the first
    // eight modulo 97: 01234567 leaves 48, so the check number is 49 and 0123456748 fails.
    const struct {
        const char *number;
        int format;
        bool valid;
    } cases[] = {
        { "0123456749", 2, true },
        { "0123456748", 2, false },
        { "2123456749", 2, false },
        { "012345674", 2, false },
        { "01234567A9", 2, false },
        { "BE0123.456.749", 0, true },
        { "be0123.456.749", 0, false },
        { "BE2123.456.749", 0, false },
        { "BE0123.456.74", 0, false },
        { "BE0123x456x749", 0, true }, // separators are not examined
        { "0123.456.749", 1, true },
        { "0123.456.748", 1, false },
        { "BE", 0, false },
        { "", 2, false },
        { "0123456749", 3, false },
        { "0000000097", 2, true }, // a base divisible by 97 passes with 97 or 00
        { "0000000000", 2, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " format " + std::to_string(c.format));
        EXPECT_EQ(CheckBEVatNumber(QString::fromUtf8(c.number), c.format), c.valid);
    }
}

TEST(CheckVatNumberFormat, BelgianByCheckNumberOthersByMask)
{
    // With J the number must pass the Belgian check, either as bare digits or in the full form
    // with BE and points; BE with bare digits is refused. With N the first two characters choose
    // the country's mask, and an unknown country fails. Strict also compares the kind of character
    // in each position, so ES123456789 passes only when not strict.
    const struct {
        const char *belgian;
        const char *number;
        bool strict;
        bool valid;
    } cases[] = {
        { "J", "0123456749", false, true },
        { "J", "BE0123.456.749", false, true },
        { "J", "BE0123456749", false, false },
        { "N", "BE0123.456.749", false, true },
        { "N", "BE123.456.749", false, true }, // the former nine-digit form
        { "N", "BE2123.456.749", false, false },
        { "J", "0123456748", false, false },
        { "N", "NL123456789B01", false, true },
        { "N", "NL123456789B0", false, false },
        { "N", "IE1234567WA", false, true },
        { "N", "DEabcdefghi", false, true }, // not strict: the length only
        { "N", "DEabcdefghi", true, false },
        { "N", "DE123456789", true, true },
        { "N", "XX123456789", false, false },
        { "N", "RO12", false, true },
        { "N", "RO1", false, false },
        { "N", "RO123456789012", true, false },
        { "N", "ATU12345678", true, true },
        { "N", "ATX12345678", true, false },
        { "N", "ESX1234567X", true, true },
        { "N", "ES123456789", true, false },
        { "N", "ES123456789", false, true },
        { "N", "IE1+23456WA", true, true },
        { "N", "GBAB123", true, true },
        { "N", "   ", false, false },
        { "N", "", false, false },
        { "N", "DE12345678 ", false, true }, // blanks count in the length
        { "N", " DE123456789", false, false }, // the country code is the first two characters
    };
    for (const auto &c : cases) {
        // Some numbers occur twice and differ only in strict, so the trace has to name it.
        SCOPED_TRACE(std::string(c.number) + (c.strict ? " strict" : ""));
        EXPECT_EQ(CheckVatNumberFormat(QString::fromUtf8(c.belgian), QString::fromUtf8(c.number), c.strict),
            c.valid);
    }
}

TEST(CheckIBAN, CountryLengthAndCheckDigits)
{
    // The first four characters move to the end, letters count as 10 to 35, and the number must
    // leave 1 modulo 97. BE71096123456769 becomes 096123456769111471, which leaves 1; with 768 at
    // the end of the account number it leaves 71. Blanks are not stripped and small letters are
    // not raised, so callers have to clean the text first.
    const CheckCase cases[] = {
        { "BE71096123456769", true },
        { "BE71 0961 2345 6769", false },
        { "be71096123456769", false },
        { "BE71096123456768", false },
        { "BE7109612345676", false }, // fails on length
        { "GB82WEST12345698765432", true },
        { "DE89370400440532013000", true },
        { "NO9386011117947", true },
        { "MT84MALT011000012345MTLCAST001S", true }, // far beyond 64 bits as a number
        { "XX00", false },
        { "1E71096123456769", false }, // a digit among the first two
        { "", false },
        { "B", false },
        { "BE7", false },
        { "ZZ", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckIBAN(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(SmallChecks, BicStructuredMessagesAndPhoneNumbers)
{
    EXPECT_TRUE(CheckBIC(QStringLiteral("GEBABEBB")));
    EXPECT_TRUE(CheckBIC(QStringLiteral(" GEBABEBB021 ")));
    // Only the length after trimming counts, 8 or 11 here; letters are not demanded.
    EXPECT_TRUE(CheckBIC(QStringLiteral("12345678")));
    EXPECT_FALSE(CheckBIC(QStringLiteral("GEBABEB")));
    EXPECT_FALSE(CheckBIC(QString()));

    // The twelve digits are a base of ten and two check digits holding the base modulo 97, with 97
    // written for a remainder of 0. For 0108068171 the remainder is 83, which matches the 83 at
    // the end of the first row.
    const CheckCase messages[] = {
        { "+++010/8068/17183+++", true },
        { "+++010/8068/17184+++", false },
        { "+++010/8068/1718+++", false },
        { "+++010/8068/171833+++", false },
        { "***010*8068*17183***", true }, // signs are not examined
        { "+++01a/8068/17183+++", false },
        { "+++000/0000/00097+++", true },
        { "+++000/0000/09700+++", false }, // check digits 00: the remainder 0 is written 97
        { "+++000/0000/00000+++", false },
        { "+++970/0000/00000+++", false },
        { "+++010/8068/17183++", false },
        { "", false },
    };
    for (const auto &c : messages) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckStructuredMessage(QString::fromUtf8(c.text)), c.valid);
    }
    // Formatting cuts by position and does not validate: 0108 gives 010, then 8, then an empty
    // last part. Mode 1 goes back to bare digits, and an unknown mode gives an empty text.
    EXPECT_EQ(FormatStructuredMessage(QStringLiteral("010806817183"), 0), QStringLiteral("+++010/8068/17183+++"));
    EXPECT_EQ(FormatStructuredMessage(QStringLiteral("+++010/8068/17183+++"), 1), QStringLiteral("010806817183"));
    EXPECT_EQ(FormatStructuredMessage(QString(), 0), QString());
    EXPECT_EQ(FormatStructuredMessage(QStringLiteral("010806817183"), 2), QString());
    EXPECT_EQ(FormatStructuredMessage(QStringLiteral("0108"), 0), QStringLiteral("+++010/8/+++"));

    // The number needs a plus, a first digit other than 0, and 2 to 15 digits. Blanks, points and
    // slashes may separate them, hyphens and brackets may not.
    const CheckCase phones[] = {
        { "+32 2 123.45.67", true },
        { "+32/2/1234567", true },
        { "0032 2 123 45 67", false },
        { "+0 123", false },
        { "+3", false },
        { "+32", true },
        { "+123456789012345", true },
        { "+1234567890123456", false },
        { "+32-2-1234567", false },
        { "+32 (2) 1234567", false },
    };
    for (const auto &c : phones) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckPhoneNumber(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(CheckEmailAddresses, ListsAndAddresses)
{
    // For a blank list the second argument is itself the answer.
    EXPECT_TRUE(CheckEmailAddresses(QString(), true));
    EXPECT_FALSE(CheckEmailAddresses(QStringLiteral("  "), false));
    // Blanks are trimmed around the whole list but not after a semicolon, and one closing
    // semicolon is allowed while an empty entry is not. The rows with \x bytes hold characters
    // such as U+0161 and U+8040, whose low byte equals 'a' or '@'; a reader that kept only the low
    // byte would wrongly accept them.
    const CheckCase cases[] = {
        { "jan@voorbeeld.be", true },
        { " jan@voorbeeld.be ", true },
        { "jan@voorbeeld.be;piet@voorbeeld.be", true },
        { "jan@voorbeeld.be; piet@voorbeeld.be", false },
        { "jan@voorbeeld.be;", true },
        { "jan@voorbeeld.be;;piet@voorbeeld.be", false },
        { ";", false },
        { "jan@voorbeeld.be;piet@voorbeeld", false },
        { "jan@voorbeeld.be;'piet@voorbeeld.be", false },
        { "jan@voorbeeld.be.;piet@voorbeeld.be", false },
        { "jan@voorbeeld.be;piet@voorbeeld.be;", true },
        { "jan@voorbeeld", false },
        { "jan@voorbeeld.be.", false },
        { "jan.peeters@sub.voorbeeld.be", true },
        { "'jan@voorbeeld.be", false },
        { "o'brien@voorbeeld.ie", true },
        { "jan@@voorbeeld.be", false },
        { "jan peeters@voorbeeld.be", false },
        { "jé@voorbeeld.be", false },
        { "jan%x@voorbeeld.be", false },
        { "a.b@c", false },
        { "{x}!#$&*+-?_@y.z", true },
        // Addresses of 8 to 32 letters, digits, '@', '.', '-' and '_' are read sixteen
        // units at a time: the lengths where those reads meet, and each rule near them.
        { "ab@cd.be", true },
        { "ab@cdebe", false },
        { "a@b.c.d.", false },
        { "abcdefg@h.be", true },
        { "info@zaak1234.be", true },
        { "info@zaak12345.be", true },
        { "jan-peeters_1@voorbeeld.be", true },
        { "jan.peeters@voorbeeld.be.", false },
        { "jan.peeters@voorbeeld", false },
        { "jan@peeters@voorbeeld.be", false },
        { "jan.peeters.voorbeeld.be", false },
        { "jan.peeters@voorbeeldbe.", false },
        { "abcdefghijklmnopqrstuvw@xyz.be12", true },
        { "abcdefghijklmnopqrstuvwxy@z.b.e.", false },
        { "abcdefghijklmnopqrstuvwxyz@abc.be", true },
        { "abcdefghijklmnopqrstu@vwxyz@ab.be", false },
        { "jan`peeters@voorbeeld.be", false },
        { "jan[peeters]@voorbeeld.be", false },
        { "jan/peeters@voorbeeld.be", false },
        { "jan@voorbeeld.be ", true },
        { "jan+nieuws@voorbeeld.be", true },
        { "jan\xc5\xa1peeters@voorbeeld.be", false },
        { "jan\xef\xbc\xa0voorbeeld.be", false },
        { "jan\xe8\x81\x80@voorbeeld.be", false },
        { "jan@voorbeeld.be;piet@voorbeeld.be", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckEmailAddresses(QString::fromUtf8(c.text), false), c.valid);
    }
}

TEST(CheckEmailAddresses, AnAddressReadManyUnitsAtOnceHasTheVerdictOfOneReadUnitByUnit)
{
    // An address followed by ';' is read unit by unit; the same address alone, of 8 to 32
    // common characters, many units at a time. Both must say the same of every text, at
    // every length around those steps.
    const char16_t alphabet[] = u"abcxyzABQZ0159@@@.....-_+'`/\u00e9\u0161";
    const size_t letters = std::char_traits<char16_t>::length(alphabet);
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short period, and the remainders taken
        // below would show it, so they are dropped.
        return seed >> 8;
    };
    int valid = 0;
    // Lengths 1 to 40 pass both limits of the fast reading, 8 and 32, on either side.
    for (int length = 1; length <= 40; ++length) {
        for (int round = 0; round < 400; ++round) {
            QString text(length, QChar(u'a'));
            // Mostly letters, so that many texts have a chance to be valid.
            for (QChar &c : text)
                c = next() % 3 ? QChar(alphabet[next() % 10]) : QChar(alphabet[next() % letters]);
            // Half of the texts get an '@' for certain, since few random ones would otherwise come
            // near a valid address.
            if (round % 2)
                text[next() % length] = u'@';
            const bool alone = CheckEmailAddresses(text, false);
            SCOPED_TRACE(text.toStdString());
            // One closing semicolon is allowed in a list, so adding it may not change the verdict.
            ASSERT_EQ(alone, CheckEmailAddresses(text + u';', false));
            valid += alone;
        }
    }
    // Without this the comparison could pass on texts that are nearly all refused.
    EXPECT_GT(valid, 500) << "the texts test the valid verdict too";
}

TEST(VatNumberTexts, StripAndFormat)
{
    // Blanks and points go, and so do two leading letters; letters further on, as in B01, stay.
    const std::pair<const char *, const char *> strip[] = {
        { "BE 0123.456.749", "0123456749" },
        { "NL123456789B01", "123456789B01" },
        { "0123456749", "0123456749" },
        { " FR 12 345678901 ", "12345678901" },
        { "", "" },
    };
    for (const auto &[in, out] : strip) {
        SCOPED_TRACE(in);
        EXPECT_EQ(StripVatPrefix(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
    // The flag allows the older nine-digit number to be completed with a leading 0: 123456749
    // becomes 0123.456.749. Without it such a number comes back unchanged, as do numbers of other
    // countries and a bare BE.
    EXPECT_EQ(FormatBEVatNumber(QStringLiteral("BE123456749"), true), QStringLiteral("BE0123.456.749"));
    EXPECT_EQ(FormatBEVatNumber(QStringLiteral("BE123456749"), false), QStringLiteral("BE123456749"));
    EXPECT_EQ(FormatBEVatNumber(QStringLiteral("BE0123456749"), false), QStringLiteral("BE0123.456.749"));
    EXPECT_EQ(FormatBEVatNumber(QStringLiteral("BE0123.456.749"), true), QStringLiteral("BE0123.456.749"));
    EXPECT_EQ(FormatBEVatNumber(QStringLiteral("NL123456789B01"), true), QStringLiteral("NL123456789B01"));
    EXPECT_EQ(FormatBEVatNumber(QStringLiteral("BE"), true), QStringLiteral("BE"));
}

} // namespace
