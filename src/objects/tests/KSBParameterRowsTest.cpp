// The packed slots of the bookkeeping parameter rows: due-date limits and document flags.
#include "KSBParameterRows.h"

#include <gtest/gtest.h>

using namespace ksb::objects::pm1;

TEST(KSBParameterRows, DueLimitsReadEachPartOrItsDefault)
{
    // Each part falls back on its own: "abcd,0075,xx" keeps 75 and takes 30 and 90 for the
    // unreadable parts.
    const struct {
        const char *oms;
        int first, second, third;
    } rows[] = {
        {"0045,0075,0120", 45, 75, 120},
        {"", 30, 60, 90},
        {"0030 0060 0090", 30, 60, 90},
        {"abcd,0075,xx", 30, 75, 90},
        {"0010,0020", 10, 20, 90},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.oms);
        const DueLimits l = parseDueLimits(QString::fromLatin1(r.oms));
        EXPECT_EQ(l.first, r.first);
        EXPECT_EQ(l.second, r.second);
        EXPECT_EQ(l.third, r.third);
    }
    // A default DueLimits already holds 30, 60 and 90. Four digits is a minimum width: 5 is padded
    // to "0005", but 12000 is written in full.
    EXPECT_EQ(formatDueLimits({}), QStringLiteral("0030,0060,0090"));
    EXPECT_EQ(formatDueLimits({5, 75, 12000}), QStringLiteral("0005,0075,12000"));
}

// Only "J" in a position sets its flag. Formatting writes all four positions, so a short "JN"
// comes back as "JNNN", not as the text that was read.
TEST(KSBParameterRows, DocumentFlagsCountMissingPositionsAsNo)
{
    EXPECT_EQ(parseDocumentFlags(QString()), (DocumentFlags{false, false, false, false}));
    EXPECT_EQ(parseDocumentFlags(QStringLiteral("JN")), (DocumentFlags{true, false, false, false}));
    EXPECT_EQ(parseDocumentFlags(QStringLiteral("NJNJ")), (DocumentFlags{false, true, false, true}));
    EXPECT_EQ(formatDocumentFlags(parseDocumentFlags(QStringLiteral("JN"))), QStringLiteral("JNNN"));
}
