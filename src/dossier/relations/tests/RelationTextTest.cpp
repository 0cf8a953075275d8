// The relations window's plain rules: the relation-number form, the list name, the
// country column by language, the saved selection's flags and the mail link.
#include "RelationText.h"

#include <gtest/gtest.h>

using namespace ksb::relations;

TEST(RelationText, NumberForm)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"123", "000123/000"},      {"45/7", "000045/007"},     {"7", "000007/000"},
        {"000123/000", "000123/000"}, {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"12/", "000012/000"},
        {"1 2", "000102/000"},      {"", "000000/000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RelationNumberForm(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(RelationText, ListName)
{
    EXPECT_EQ(ListName(QString(), QStringLiteral(" An "), QStringLiteral("Peeters "), QStringLiteral("Gent"), false),
              QStringLiteral("An Peeters"));
    EXPECT_EQ(ListName(QStringLiteral("Mevrouw"), QStringLiteral("An"), QStringLiteral("Peeters"), QStringLiteral("Gent"),
                       true),
              QStringLiteral("Mevrouw An Peeters, Gent"));
    EXPECT_EQ(ListName(QString(), QString(), QStringLiteral("Kantoorpunt"), QStringLiteral("  "), true),
              QStringLiteral("Kantoorpunt"))
        << "a blank municipality adds nothing";
}

TEST(RelationText, CountryColumnByLanguage)
{
    const struct {
        int taal;
        const char *column;
    } cases[] = {{100, "LAND"}, {101, "LAND2"}, {102, "LAND3"}, {109, "LAND10"}, {110, "LAND"}, {0, "LAND"}, {99, "LAND"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taal);
        EXPECT_EQ(CountryColumn(c.taal), QString::fromUtf8(c.column));
    }
}

TEST(RelationText, SavedSelectionFlags)
{
    SelectionFlags f;
    f.groep = QStringLiteral("K");
    f.persoon = u'N';
    f.saldo = true;
    f.comLocked = true;
    f.contactp = true;
    EXPECT_EQ(SelectionPar2(f), QStringLiteral("KNJNJNJ"));
    const SelectionFlags back = ParseSelectionPar2(QStringLiteral("KNJNJNJ"));
    EXPECT_EQ(back.groep, QStringLiteral("K"));
    EXPECT_EQ(back.persoon, u'N');
    EXPECT_TRUE(back.saldo && back.comLocked && back.contactp);
    EXPECT_FALSE(back.dosLocked || back.ksbLocked);

    f.groep = QStringLiteral("KL");
    EXPECT_TRUE(SelectionPar2(f).startsWith(u'X')) << "customers and suppliers are saved as X";
    f.groep = QString();
    EXPECT_TRUE(SelectionPar2(f).startsWith(u'X'));
    EXPECT_EQ(ParseSelectionPar2(QStringLiteral("L")).persoon, u'B') << "a short text keeps the defaults";
}

TEST(RelationText, MailLinkCannotAddHeaders)
{
    EXPECT_EQ(MailtoUrl(QStringLiteral(" jan@voorbeeld.be ")), QStringLiteral("mailto:jan@voorbeeld.be"));
    const QString hostile = MailtoUrl(QStringLiteral("jan@x.be?bcc=spion@y.be&body=hallo"));
    EXPECT_FALSE(hostile.contains(u'?'));
    EXPECT_FALSE(hostile.contains(u'&'));
    EXPECT_EQ(LabelText(QStringLiteral("Papier & Co")), QStringLiteral("Papier && Co"));
}
