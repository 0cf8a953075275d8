// Reading the settings of a journal's parameter lines as the upload windows and the
// journals browser read them.
#include "JournalParams.h"

#include <gtest/gtest.h>

namespace {

// Three kinds of line end meet here, \r\n, \n and a lone \r, and a value has to stop at each of
// them: without a stop at the lone \r, the value FALSE would run on into the LOCKED line. The
// blank after /data/scans is trimmed from the value expected below.
const QString kLines = QStringLiteral("upload_folder: /data/scans \r\n"
                                      "  UPLOAD_MOVEFILESAFTERUPLOAD:true\n"
                                      "UPLOAD_DELETEFILESAFTERUPLOAD:FALSE\r"
                                      "LOCKED:maybe\n"
                                      "  SORTED=3\n"
                                      "sorted= 5 \n");

TEST(JournalParams, ValuesAndFlags)
{
    // An empty optional in flag covers two situations: the key was not found, or its text is
    // neither true nor false in any case of letters, as with maybe. An empty key has to find
    // nothing, although an empty text occurs in every line.
    struct Case {
        const char *key;
        std::optional<QString> value;
        std::optional<bool> flag;
    } cases[] = {
        {"UPLOAD_FOLDER:", QStringLiteral("/data/scans"), std::nullopt},
        // Found anywhere in a line, leading blanks and all.
        {"UPLOAD_MOVEFILESAFTERUPLOAD:", QStringLiteral("true"), true},
        {"Upload_DeleteFilesAfterUpload:", QStringLiteral("FALSE"), false},
        {"LOCKED:", QStringLiteral("maybe"), std::nullopt},
        {"UPLOAD_MOVEFOLDER:", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(JournalParamValue(kLines, key), c.value) << c.key;
        EXPECT_EQ(JournalParamFlag(kLines, key), c.flag) << c.key;
    }
}

TEST(JournalParams, SortedOnlyAtTheStartOfALine)
{
    // No value and 0 are different answers: without a line that starts with SORTED= there is no
    // value, while SORTED=x gives 0.
    const struct {
        const char *params;
        std::optional<int> sorted;
    } cases[] = {
        {"  SORTED=3\nsorted= 5 ", 5},        // the indented line does not count; the last one wins
        {"SORTED=x", 0},                      // the template left as it was
        {"UPLOAD_FOLDER:/a\r\nSORTED=4", 4},
        {"X SORTED=4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JournalParamSorted(QLatin1String(c.params)), c.sorted) << c.params;
}

TEST(JournalParams, TemplatesPerKind)
{
    EXPECT_EQ(JournalParamTemplates(QStringLiteral("A")).size(), 7);
    const QStringList sales = JournalParamTemplates(QStringLiteral("V"));
    // first() and last() below need a list with elements, so a wrong size ends the test here.
    ASSERT_EQ(sales.size(), 8);
    EXPECT_EQ(sales.first(), QStringLiteral("UPLOAD_FOLDER:"));
    EXPECT_EQ(sales.last(), QStringLiteral("IMPORTBASE64=TRUE"));
    EXPECT_EQ(JournalParamTemplates(QStringLiteral("F")),
              QStringList({QStringLiteral("CODA_UseElectronicID"), QStringLiteral("CODA_Allowduplicates")}));
    EXPECT_TRUE(JournalParamTemplates(QStringLiteral("D")).isEmpty());
}

} // namespace
