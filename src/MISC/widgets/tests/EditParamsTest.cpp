/*
 * Builds parameter dialogs out of groups and named fields, lets the Presenter run them with a
 * scripted handler in the user's place, and reads the values back by name. A handler is registered
 * first, then exec() opens the dialog, runs the handler and returns 1 for Ok or 2 for a cancelled
 * dialog. The dialog object stays alive after closing, so its values are read afterwards. Tests of
 * values and placement alone read the fields without opening the dialog.
 */
#include "EditParams.h"

#include "DateTime.h"

#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// The Presenter is a single object for the whole program. Resetting it before and after each test
// keeps an unused answer from reaching the next one. focus() looks the widget up at each call,
// because most keys in these tests move it.
class EditParamsTest : public ::testing::Test {
protected:
    void SetUp() override { Presenter::instance().reset(); }
    void TearDown() override { Presenter::instance().reset(); }
    static QWidget *focus() { return QApplication::focusWidget(); }
};

// The password change: three masked fields and a check on the new password.
std::unique_ptr<TEditParamsForm> passwordDialog()
{
    auto f = std::make_unique<TEditParamsForm>(nullptr, "Wijzigen wachtwoord");
    f->SetBounds(450, 180, 5);
    f->CreateGroup("ww", "");
    f->AddPassParam("ww", "pass", "Huidig wachtwoord : ", 230, "", 100);
    f->AddPassParam("ww", "pass2", "Nieuw wachtwoord (Min 5 tekens): ", 230, "", 100);
    f->AddPassParam("ww", "pass2repeat", "Herhaal nieuw wachtwoord : ", 230, "", 100);
    // The callback gets the form as its argument and captures nothing, so it stays valid when the
    // dialog is handed to the caller.
    f->OnCheckOkButton = [](TEditParamsForm *s) {
        const QString p = s->GetValue("ww", "pass2").AsString();
        // No group x exists: the value is found by the field's name alone. More than 4 characters
        // means at least 5, as the caption says.
        return p.size() > 4 && p == s->GetValue("x", "pass2repeat").AsString();
    };
    return f;
}

TEST_F(EditParamsTest, EnterWalksTheFieldsAndTheCheckGuardsOk)
{
    auto f = passwordDialog();
    Presenter::instance().answer("EditParamsForm", [](QDialog &d) {
        // The Ok button, watched here to see the check being run again as the user types.
        auto *dlg = static_cast<TEditParamsForm &>(d).BTNOk;
        EXPECT_EQ(focus()->objectName(), "EDpass");
        QTest::keyClicks(focus(), "oud");
        QTest::keyClick(focus(), Qt::Key_Return);
        EXPECT_EQ(focus()->objectName(), "EDpass2");
        QTest::keyClicks(focus(), "geheim");
        QTest::keyClick(focus(), Qt::Key_Return);
        // Five characters are long enough, but gehei differs from geheim, so Ok stays disabled.
        // The m typed later makes the two equal and enables it.
        QTest::keyClicks(focus(), "gehei");
        EXPECT_FALSE(dlg->isEnabled());
        QTest::keyClick(focus(), Qt::Key_F12); // refused: the check fails
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(focus(), "m");
        EXPECT_TRUE(dlg->isEnabled());
        // The same key that was refused above now closes the dialog with 1.
        QTest::keyClick(focus(), Qt::Key_F12);
    });
    EXPECT_EQ(Presenter::instance().exec(f.get()), 1);
    EXPECT_EQ(f->GetValue("ww", "pass").AsString(), "oud");
    EXPECT_EQ(f->GetValue("", "pass2repeat").AsString(), "geheim");
    EXPECT_EQ(f->findChild<QLineEdit *>("EDpass")->echoMode(), QLineEdit::Password);
}

TEST_F(EditParamsTest, KeysWithoutACheck)
{
    struct Row {
        const char *name;
        std::function<void(TEditParamsForm &)> drive;
        int result;
        int okCalls;
    } rows[] = {
        { "F12 does nothing without a check, then Escape",
            [](TEditParamsForm &d) {
                // Without a check function F12 is ignored and the dialog stays open, so the Escape
                // after it is what ends it with 2.
                QTest::keyClick(focus(), Qt::Key_F12);
                EXPECT_TRUE(d.isVisible());
                QTest::keyClick(focus(), Qt::Key_Escape);
            },
            2, 0 },
        { "Enter on Ok confirms",
            [](TEditParamsForm &d) {
                QTest::keyClick(focus(), Qt::Key_Return); // to the check box
                QTest::keyClick(focus(), Qt::Key_Return); // to Ok
                EXPECT_EQ(focus(), d.BTNOk);
                // Enter moves on from a field, but on the focused Ok button it confirms, and the
                // Ok callback runs exactly once.
                QTest::keyClick(focus(), Qt::Key_Return);
            },
            1, 1 },
        { "Annuleren", [](TEditParamsForm &d) { d.BTNCancel->click(); }, 2, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TEditParamsForm f(nullptr, "Omschrijving");
        f.CreateGroup("g", "Nieuw");
        f.AddStringParam("g", "oms", "Omschrijving", 200, "Huur", 0);
        f.AddCheckBoxParam("g", "alles", "Alle boekjaren", 200, true);
        int okCalls = 0;
        f.OnOkButton = [&okCalls](TEditParamsForm *) { ++okCalls; };
        // The row is captured by reference, which is fine because exec() below runs the handler
        // within the same pass of the loop.
        Presenter::instance().answer(
            "EditParamsForm", [&row](QDialog &d) { row.drive(static_cast<TEditParamsForm &>(d)); });
        EXPECT_EQ(Presenter::instance().exec(&f), row.result);
        EXPECT_EQ(okCalls, row.okCalls);
    }
}

TEST_F(EditParamsTest, EveryFieldKindReadsBack)
{
    TEditParamsForm f(nullptr, "Parameters");
    f.CreateGroup("basis", "Basis");
    f.CreateGroup("boeken", "Boeken");
    const QStringList lines { "eerste", "tweede" };
    ASSERT_TRUE(f.AddStringParam("basis", "klnr", "Klant", 100, "400001", 0));
    // Asked for with 0 decimals, yet the 12.5 must read back whole: the decimals do not round the
    // stored value.
    ASSERT_TRUE(f.AddNumberParam("basis", "bedrag", "Bedrag", 100, 12.5, 0, -1, -1, "EUR"));
    ASSERT_TRUE(f.AddSpinboxParam("basis", "aantal", "Aantal", 60, 3, 10, 1));
    // An index of -1 means nothing is chosen, and it reads back as -1.
    ASSERT_TRUE(f.AddComboboxParam("boeken", "soort", "Soort", 120, -1, { "A", "V" }));
    ASSERT_TRUE(f.AddDateParam("boeken", "van", "Van", 110, 45292));
    ASSERT_TRUE(f.AddMemoParam("boeken", "reden", "Reden", 200, &lines, 60));
    ASSERT_TRUE(f.AddKLNRSelect("boeken", "rel", "Relatie", 80, "K", "400002", "Janssens"));
    // The same field name in a second group is accepted, but reading finds the first one, even
    // when the second group is named.
    ASSERT_TRUE(f.AddStringParam("boeken", "klnr", "Dubbel", 100, "tweede groep", 0));
    // Adding to a group that does not exist returns false and creates no widget.
    EXPECT_FALSE(f.AddStringParam("geen", "x", "X", 100, "", 0));
    EXPECT_EQ(f.findChild<QWidget *>("EDx"), nullptr);

    EXPECT_EQ(f.GetValue("boeken", "klnr").AsString(), "400001"); // first group wins
    EXPECT_DOUBLE_EQ(f.GetValue("", "bedrag").AsExtended(), 12.5); // 0 decimals still reads
    EXPECT_EQ(f.findChild<QLabel *>("LBLbedrag2")->text(), "EUR");
    EXPECT_DOUBLE_EQ(f.GetValue("", "aantal").AsExtended(), 3);
    EXPECT_EQ(f.GetValue("", "soort").AsInteger(), -1);
    EXPECT_DOUBLE_EQ(f.GetValue("", "van").AsDateTime(), 45292);
    EXPECT_EQ(f.GetValue("", "reden").AsString(), "eerste\ntweede");
    EXPECT_EQ(f.GetValue("", "rel").AsString(), "400002");
    // The label with the relation's name is called labelklnr, although the field itself is named
    // rel.
    EXPECT_EQ(f.findChild<QLabel *>("labelklnr")->text(), "Janssens");
    // An unknown name gives an empty value rather than an error, and its conversions give an empty
    // text, false and 0.
    const TValue none = f.GetValue("basis", "onbekend");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.AsString(), "");
    EXPECT_FALSE(none.AsBoolean());
    EXPECT_EQ(none.AsInteger(), 0);
}

// F12 straight after typing a date: the dialog gives the date the user typed, not the
// one the field held before.
TEST_F(EditParamsTest, F12RightAfterTypingADateGivesTheTypedDate)
{
    TEditParamsForm f(nullptr, "Periode");
    f.CreateGroup("g", "");
    f.AddDateParam("g", "van", "Van :", 110, ksb::rtl::dateToDateTime(QDate(2024, 1, 1)));
    // F12 works only when a check is set, so this one always agrees.
    f.OnCheckOkButton = [](TEditParamsForm *) { return true; };
    Presenter::instance().answer("EditParamsForm", [](QDialog &) {
        // Typed in separate calls because keyClicks keeps sending to the widget it was given,
        // while two digits move the focus to the next part.
        QTest::keyClicks(focus(), "15");
        QTest::keyClicks(focus(), "06");
        EXPECT_EQ(focus()->objectName(), "Year");
        QTest::keyClicks(focus(), "2025");
        // The year part still has the focus, so the dialog has to take in the unfinished edit
        // itself before it closes.
        QTest::keyClick(focus(), Qt::Key_F12);
    });
    EXPECT_EQ(Presenter::instance().exec(&f), 1);
    EXPECT_EQ(ksb::rtl::toQDate(f.GetValue("", "van").AsDateTime()), QDate(2025, 6, 15));
}

TEST_F(EditParamsTest, FieldsArePlacedInTheirGroupsAsDesigned)
{
    TEditParamsForm f(nullptr, "Plaats");
    f.CreateGroup("a", "Eerste");
    f.AddStringParam("a", "een", "Een", 100, "", -1);
    f.AddStringParam("a", "twee", "Twee", 100, "", 0);
    auto *group = f.findChild<QGroupBox *>("a");
    auto *een = f.findChild<QLineEdit *>("EDeen");
    auto *twee = f.findChild<QLineEdit *>("EDtwee");
    // The caption starts at 12 and is 100 wide, and 3 pixels of space bring the field to 115. Each
    // further field comes 32 lower, so the second is at 13 + 32 = 45.
    EXPECT_EQ(een->geometry(), QRect(115, 13, 100, 22));
    EXPECT_EQ(twee->y(), 45);
    EXPECT_EQ(group->height(), 84); // 20 + 2 x 32
    EXPECT_EQ(f.findChild<QLabel *>("LBLeen")->geometry(), QRect(12, 13, 100, 22));
    // Space above, the one group and the part below it add up to 140, which is also the dialog's
    // height.
    EXPECT_EQ(f.MyHeight, 5 + 84 + 51);
    EXPECT_EQ(f.height(), 140);

    // The new caption column of 5 applies to groups created from here on; the first group keeps
    // its 100.
    f.SetBounds(500, 5, 5);
    f.CreateGroup("b", "Tweede");
    f.AddStringParam("b", "drie", "Drie", 100, "", 0);
    // A caption longer than its column ("Drie" in 5 pixels) widens the column of its group
    // to the text: its field moves right of it and the dialog grows as much; the other
    // group keeps its column.
    auto *caption = f.findChild<QLabel *>("LBLdrie");
    // The text's width plus 2 pixels, less the 5 the column already has. Measured with the
    // caption's own font, so the test does not depend on the font installed.
    const int grow = caption->fontMetrics().horizontalAdvance(QStringLiteral("Drie")) + 2 - 5;
    // If the text fitted, the checks below would pass without any widening.
    ASSERT_GT(grow, 0);
    EXPECT_EQ(caption->width(), 5 + grow);
    // Without widening the field would be at 12 + 5 + 3 = 20.
    EXPECT_EQ(f.findChild<QLineEdit *>("EDdrie")->x(), 20 + grow);
    EXPECT_EQ(een->x(), 115);
    EXPECT_EQ(f.width(), 500 + grow);

    // No length limit for 0 or less.
    QTest::keyClicks(een, QString(300, 'x'));
    EXPECT_EQ(een->text().size(), 300);
}

TEST_F(EditParamsTest, FileFieldUsesThePresentersChooser)
{
    QTemporaryDir dir;
    TEditParamsForm f(nullptr, "Bestand");
    f.CreateGroup("g", "");
    f.AddFilename("g", "file", "Bestand", 300, dir.path(), "XML (*.xml)", "aangifte.xml", false);
    auto *edit = f.findChild<QLineEdit *>("EDfile");
    // The start folder and the proposed name are joined into one path.
    EXPECT_EQ(edit->text(), dir.path() + "/aangifte.xml");
    // The edit gets 260 of the 300 pixels asked for.
    EXPECT_EQ(edit->width(), 260);

    const QString chosen = dir.filePath("btw-2024.xml");
    // Answers for the same dialog are used in the order given: the first click gets the chosen
    // file, the second a cancel. The file need not exist, as only its name is taken.
    Presenter::instance().answer("SaveDialog", Presenter::chooseFile(chosen));
    Presenter::instance().answer("SaveDialog", Presenter::cancel());
    Presenter::instance().answer("EditParamsForm", [](QDialog &d) {
        Presenter::click(d, "BTNfile");
        Presenter::click(d, "BTNfile"); // cancelled: the name stays
        Presenter::click(d, "BTNOk");
    });
    EXPECT_EQ(Presenter::instance().exec(&f), 1);
    EXPECT_EQ(f.GetValue("", "file").AsString(), chosen);
}

} // namespace
