// The relations window's plain rules: the relation-number form, the list name (alone and
// as the relation list fills it), the country column by language, the saved selection's
// flags and the mail link.
#include "RelationListModel.h"
#include "RelationText.h"

#include "MemTable.h"

#include <gtest/gtest.h>

using namespace ksb::relations;

// Checks the text rules as plain functions, mostly with tables of input and expected output,
// without a window or a dossier. The list test goes further: it fills a memory table through
// FillRelationList and takes ListName as the measure, so it relies on the ListName test for the
// wording itself. The other tests fix formats that are stored or handed on, such as the saved
// selection and the mail link.
TEST(RelationText, NumberForm)
{
    // The part before the slash is padded to six digits and the part after it to three: "45/7"
    // becomes "000045/007". A missing part counts as zero and an inner space is dropped. Both
    // inputs of ten characters come back unchanged, even the one that is no number.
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

// Parts are trimmed and joined by one space, and empty parts leave no space behind. The last
// argument decides whether the municipality follows after a comma; in the first case Gent is given
// but not wanted.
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

// The list fills every name of a read at once, and one row again after a post: each name
// as ListName gives it, the salutation by number (none for a null or negative number), and
// the same where the salutation number arrives as another type than a whole number.
TEST(RelationText, ListFillsTheNameOfEveryRow)
{
    using ksb::memtable::FieldType;
    // The rows mix blank parts with salutation numbers that are null, negative, zero and known;
    // the last row has nothing but a salutation.
    const struct {
        QVariant aans;
        const char *voornaam, *naam1, *gem;
    } rows[] = {
        {1, " An ", "Peeters ", "Gent"},     {2, "", "Kantoorpunt", "  "}, {QVariant(), "Jan", "", " Brugge "},
        {-1, "", "  ", ""},                  {0, "  ", " Zaak bv", "Aalst"}, {1, "", "", ""},
    };
    // Only 1 and 2 have a text. The blanks around the second one show that the salutation is
    // trimmed as well.
    const auto salutation = [](int nr) {
        return nr == 1 ? QStringLiteral("De heer") : nr == 2 ? QStringLiteral(" Mevrouw ") : QString();
    };
    // Two field types times two municipality settings: four runs over the same six rows.
    for (const FieldType aansType : {FieldType::Integer, FieldType::Float}) {
        for (const bool withGem : {true, false}) {
            SCOPED_TRACE(testing::Message() << "salutation as " << int(aansType) << ", municipality " << withGem);
            ksb::memtable::TFDMemTable read;
            read.AddField(QStringLiteral("AANS1"), aansType);
            for (const char *f : {"VOORNAAM", "NAAM1", "gem"})
                read.AddField(QLatin1String(f), FieldType::String, 40);
            read.Open();
            for (const auto &r : rows) {
                read.Append();
                read.FieldByName(QStringLiteral("AANS1")).SetAsVariant(r.aans);
                read.FieldByName(QStringLiteral("VOORNAAM")).SetAsString(QString::fromUtf8(r.voornaam));
                read.FieldByName(QStringLiteral("NAAM1")).SetAsString(QString::fromUtf8(r.naam1));
                read.FieldByName(QStringLiteral("gem")).SetAsString(QString::fromUtf8(r.gem));
                read.Post();
            }
            ksb::memtable::TFDMemTable list;
            ksb::relations::FillRelationList(list, read, salutation, withGem);
            // Stops here on a wrong count, since the loop below reads a cell for each of the six
            // rows.
            ASSERT_EQ(list.RecordCount(), int(std::size(rows)));
            for (int i = 0; i < int(std::size(rows)); ++i) {
                const auto &r = rows[i];
                // Null and negative numbers are expected to give what 0 gives here: no salutation.
                const QString aans = r.aans.isNull() || r.aans.toInt() < 0 ? salutation(0) : salutation(r.aans.toInt());
                EXPECT_EQ(list.cellText(i, list.FieldByName(QStringLiteral("CFnaam")).Index()),
                          ListName(aans, QString::fromUtf8(r.voornaam), QString::fromUtf8(r.naam1),
                                   QString::fromUtf8(r.gem), withGem))
                    << "row " << i;
            }
            // Record numbers start at 1, so this is the row of "Kantoorpunt" with salutation 2 and
            // a blank municipality. Only NAAM1 is changed; CFnaam has to follow by itself on Post
            // and becomes "Mevrouw Nieuw".
            list.SetRecNo(2);
            list.Edit();
            list.FieldByName(QStringLiteral("NAAM1")).SetAsString(QStringLiteral(" Nieuw "));
            list.Post();
            EXPECT_EQ(list.FieldByName(QStringLiteral("CFnaam")).AsString(),
                      ListName(salutation(2), QString(), QStringLiteral(" Nieuw "), QStringLiteral("  "), withGem))
                << "the posted row is named again";
        }
    }
}

TEST(RelationText, CountryColumnByLanguage)
{
    // Language 100 + n reads column n + 1, so 101 gives LAND2 and 109 gives LAND10. The first
    // column has no number, and it also serves for values outside 100 to 109.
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
    // The text has one character for the group, one for the kind of person and five flags as J or
    // N. The two locks left untouched must come out as N, so their default is false.
    SelectionFlags f;
    f.groep = QStringLiteral("K");
    f.persoon = u'N';
    f.saldo = true;
    f.comLocked = true;
    f.contactp = true;
    EXPECT_EQ(SelectionPar2(f), QStringLiteral("KNJNJNJ"));
    // Parsed from a literal and not from the output above, so that writing and reading cannot
    // drift away from the stored form together.
    const SelectionFlags back = ParseSelectionPar2(QStringLiteral("KNJNJNJ"));
    EXPECT_EQ(back.groep, QStringLiteral("K"));
    EXPECT_EQ(back.persoon, u'N');
    EXPECT_TRUE(back.saldo && back.comLocked && back.contactp);
    EXPECT_FALSE(back.dosLocked || back.ksbLocked);

    f.groep = QStringLiteral("KL");
    EXPECT_TRUE(SelectionPar2(f).startsWith(u'X')) << "customers and suppliers are saved as X";
    // An empty group is saved as X too.
    f.groep = QString();
    EXPECT_TRUE(SelectionPar2(f).startsWith(u'X'));
    EXPECT_EQ(ParseSelectionPar2(QStringLiteral("L")).persoon, u'B') << "a short text keeps the defaults";
}

TEST(RelationText, MailLinkCannotAddHeaders)
{
    EXPECT_EQ(MailtoUrl(QStringLiteral(" jan@voorbeeld.be ")), QStringLiteral("mailto:jan@voorbeeld.be"));
    // In a mailto link a question mark starts the header fields and an ampersand separates them,
    // so an address containing them could add a bcc or a body. Neither may remain in the link as
    // such.
    const QString hostile = MailtoUrl(QStringLiteral("jan@x.be?bcc=spion@y.be&body=hallo"));
    EXPECT_FALSE(hostile.contains(u'?'));
    EXPECT_FALSE(hostile.contains(u'&'));
    // Qt takes a single ampersand in a label as the mark of a shortcut key; doubled, it is shown
    // as a character.
    EXPECT_EQ(LabelText(QStringLiteral("Papier & Co")), QStringLiteral("Papier && Co"));
}
