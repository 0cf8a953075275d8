// The report mail dialog: send rule, keys, contacts of a picked relation and document texts.
#include "JobsFixture.h"

#include "BASE500Objects.h"
#include "DOS2601.h"
#include "MemTable.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Tests the mail dialog by itself: its send rule, its keys and how picked contacts and texts end
// up in its fields. SetUp gives the server two handlers that answer with small tables in memory,
// and then builds and shows the dialog. The tests work its widgets directly and read the fields or
// the dialog result, where 1 means that sending was confirmed. The relation search is replaced
// through the static ZoekAdres, which TearDown must clear again.
class ReportMailTest : public JobsFixture {
protected:
    void SetUp() override
    {
        JobsFixture::SetUp();
        // Registered before the dialog is built, because the list of texts is expected to be
        // filled from the start. Other tables get the same columns without rows.
        server->addHandler(QStringLiteral("D_Open_aTBL"), [](ksb::standin::Call &c) {
            auto t = std::make_unique<TFDMemTable>();
            t->AddField(QStringLiteral("TITEL"), FieldType::String, 30);
            t->AddField(QStringLiteral("TEKST"), FieldType::String);
            t->Open();
            if (c.inString(0).compare(QLatin1String("KSBTEKSTEN"), Qt::CaseInsensitive) == 0) {
                t->Append();
                t->FieldByName(QStringLiteral("TITEL")).SetAsString(QStringLiteral("Groet"));
                t->FieldByName(QStringLiteral("TEKST")).SetAsString(QStringLiteral("Met vriendelijke groeten"));
                t->Post();
            }
            ksb::datasnap::TFDJSONDataSets sets;
            sets.Add(QStringLiteral("TBL"), std::move(t));
            c.setRecord(c.ordinalOf("pResult"), *ksb::datasnap::makeRecord<TResult>());
            c.setDataSets(c.resultOrdinal(), sets);
        });
        server->addHandler(QStringLiteral("D_CONTACT_SELECT"), [](ksb::standin::Call &c) {
            auto t = std::make_unique<TFDMemTable>();
            t->AddField(QStringLiteral("NAAM"), FieldType::String, 60);
            t->AddField(QStringLiteral("EMAILADRES"), FieldType::String, 120);
            t->Open();
            // One relation has contacts and any other number gives an empty table. Piet has no
            // address on purpose, to test a contact that cannot be added.
            if (c.inString(1) == QLatin1String("400100")) {
                for (auto [naam, mail] : {std::pair{"Jan", "jan@klant.be"}, std::pair{"Piet", ""},
                                          std::pair{"An", "an@klant.be"}}) {
                    t->Append();
                    t->FieldByName(QStringLiteral("NAAM")).SetAsString(QLatin1String(naam));
                    t->FieldByName(QStringLiteral("EMAILADRES")).SetAsString(QLatin1String(mail));
                    t->Post();
                }
            }
            ksb::datasnap::TFDJSONDataSets sets;
            sets.Add(QStringLiteral("CONTACT"), std::move(t));
            c.setRecord(c.ordinalOf("pResult"), *ksb::datasnap::makeRecord<TResult>());
            c.setDataSets(c.resultOrdinal(), sets);
        });
        dialog = std::make_unique<TDOS2601Form>(connection.get());
        // Supplies the subject and the attachment, without which the send button would stay
        // disabled.
        dialog->OpstartParams(QStringLiteral("Balans"), QStringLiteral("balans.pdf"));
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }
    // ZoekAdres is static and may still hold a lambda that refers to a local variable of the
    // finished test.
    void TearDown() override
    {
        dialog.reset();
        TDOS2601Form::ZoekAdres = nullptr;
        JobsFixture::TearDown();
    }
    // Emits the signal itself, so neither the mouse position nor the visibility of the list
    // matters.
    void doubleClick(QListWidget *list, int row)
    {
        emit list->itemDoubleClicked(list->item(row));
    }

    std::unique_ptr<TDOS2601Form> dialog;
};

TEST_F(ReportMailTest, SendRuleNeedsRecipientsSubjectAndAttachment)
{
    struct Row {
        const char *name;
        QString to, subject;
        bool enabled;
    };
    const Row rows[] = {
        {"four characters", "  a@bc  ", "Balans", false},
        {"five characters", "a@b.c", "Balans", true},
        {"no subject", "a@b.be", "   ", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        dialog->EDemails->setText(r.to);
        dialog->EDonderwerp->setText(r.subject);
        EXPECT_EQ(dialog->BTNVerzenden->isEnabled(), r.enabled);
    }
    // F12 confirms only while the rule holds.
    dialog->EDemails->setText(QStringLiteral("a@b"));
    dialog->EDemails->setFocus();
    QTest::keyClick(dialog->EDemails, Qt::Key_F12);
    EXPECT_TRUE(dialog->isVisible());
    dialog->EDemails->setText(QStringLiteral("a@b.be"));
    dialog->EDonderwerp->setText(QStringLiteral("Balans"));
    QTest::keyClick(dialog->EDemails, Qt::Key_F12);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
}

TEST_F(ReportMailTest, EscapeClosesWithoutSending)
{
    dialog->EDemails->setFocus();
    // With this address the send rule holds, so it is Escape that prevents the sending and not a
    // disabled button.
    QTest::keyClicks(dialog->EDemails, QStringLiteral("a@b.be"));
    QTest::keyClick(dialog->EDemails, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(dialog->result(), 1);
    EXPECT_TRUE(ksb::ui::Presenter::instance().history().isEmpty());
}

TEST_F(ReportMailTest, ContactsOfThePickedRelationFillTheRecipients)
{
    // Captured by reference below, so changing it later makes the next search return another
    // relation.
    QString number = QStringLiteral("400100");
    TDOS2601Form::ZoekAdres = [&number](QString &kind, QString &nr) {
        kind = QStringLiteral("K ");
        nr = number;
        return true;
    };
    QTest::mouseClick(dialog->BTNAdres, Qt::LeftButton);
    EXPECT_EQ(dialog->KL, QStringLiteral("K"));
    // The first contact is filled in at once. The list still shows all three, Piet included.
    EXPECT_EQ(dialog->EDemails->text(), QStringLiteral("jan@klant.be"));
    ASSERT_EQ(dialog->LBcontacten->count(), 3);

    doubleClick(dialog->LBcontacten, 1); // no address: nothing changes
    EXPECT_EQ(dialog->EDemails->text(), QStringLiteral("jan@klant.be"));
    doubleClick(dialog->LBcontacten, 2);
    doubleClick(dialog->LBcontacten, 2); // already there: added once
    EXPECT_EQ(dialog->EDemails->text(), QStringLiteral("jan@klant.be;an@klant.be"));
    EXPECT_EQ(dialog->SLEmails, (QStringList{"jan@klant.be", "an@klant.be"}));

    // A relation without contacts leaves "Aan" empty and "Verzenden" disabled.
    number = QStringLiteral("400200");
    QTest::mouseClick(dialog->BTNAdres, Qt::LeftButton);
    EXPECT_TRUE(dialog->EDemails->text().isEmpty());
    EXPECT_FALSE(dialog->BTNVerzenden->isEnabled());
}

TEST_F(ReportMailTest, DocumentTextGoesIntoTheBodyAtTheCaretAndCanBeUndone)
{
    ASSERT_EQ(dialog->LBTeksten->count(), 1);
    EXPECT_FALSE(dialog->LTteksten->isVisible());
    QTest::mouseClick(dialog->BTNteksten, Qt::LeftButton);
    EXPECT_TRUE(dialog->LTteksten->isVisible());
    dialog->MEMObody->setPlainText(QStringLiteral("Beste,\n"));
    // setPlainText leaves the caret at the start, so without this step the text would land before
    // "Beste,".
    dialog->MEMObody->moveCursor(QTextCursor::End);
    doubleClick(dialog->LBTeksten, 0);
    EXPECT_EQ(dialog->MEMObody->toPlainText(), QStringLiteral("Beste,\nMet vriendelijke groeten"));
    // One undo takes back the whole insertion. The text set before it stays, because setPlainText
    // clears the undo history.
    QTest::keyClick(dialog->MEMObody, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->MEMObody->toPlainText(), QStringLiteral("Beste,\n"));
}

TEST(ReportMailAddresses, SplitAtSemicolonsAndBlanksWithQuotesGrouping)
{
    // Blanks and semicolons in a row count as one separator, and those at either end give no empty
    // entries. Three addresses remain.
    EXPECT_EQ(TDOS2601Form::SplitAddresses(QStringLiteral(" a@b.be;c@d.be  e@f.be;;")),
              (QStringList{"a@b.be", "c@d.be", "e@f.be"}));
    // The quotes hold the name together and are removed, while the angle brackets stay. The name
    // and the address become separate entries.
    EXPECT_EQ(TDOS2601Form::SplitAddresses(QStringLiteral("\"Jan Peeters\" <jan@x.be>")),
              (QStringList{"Jan Peeters", "<jan@x.be>"}));
    EXPECT_TRUE(TDOS2601Form::SplitAddresses(QStringLiteral(" ; ")).isEmpty());
}
