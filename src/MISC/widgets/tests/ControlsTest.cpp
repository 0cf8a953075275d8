/*
 * Types into combo, list and amount controls with simulated keys and checks their text, their
 * selection and the messages they cause; the last test only reads the captions of tree items.
 * Messages and the calculator go through the one shared Presenter, which is given its answers
 * beforehand and afterwards tells what was shown. The Presenter, the clipboard and
 * ClientVar::UserRekenen outlive a single test, so each test sets what it relies on before typing.
 */
#include "ClientVar.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalculator.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

TEST(ControlsTest, ComboTypeAheadWithinHalfASecond)
{
    TCombobox combo;
    combo.addItems({ "Aalst", "Antwerpen", "Brugge" });
    combo.setCurrentIndex(2);
    // Both keys come within the half second and are searched together: a alone would give Aalst,
    // an gives Antwerpen.
    QTest::keyClicks(&combo, "an");
    EXPECT_EQ(combo.currentText(), "Antwerpen");

    // n typed 600 ms after a: a new search for "n" finds nothing; the selection stays.
    combo.TypeAhead.LastTimeKeydown = combo.TypeAhead.LastTimeKeydown.addMSecs(-600);
    // Moving LastTimeKeydown back takes the place of a real wait. The earlier keys no longer
    // count, so this a starts a new search and finds Aalst.
    QTest::keyClicks(&combo, "a");
    EXPECT_EQ(combo.currentText(), "Aalst");
    combo.TypeAhead.LastTimeKeydown = combo.TypeAhead.LastTimeKeydown.addMSecs(-600);
    QTest::keyClicks(&combo, "n");
    EXPECT_EQ(combo.TypeAhead.Keys, "n");
    EXPECT_EQ(combo.currentText(), "Aalst");
    // No entry starts with n, with x or with the two together, so the selection stays on Aalst.
    QTest::keyClicks(&combo, "x");
    EXPECT_EQ(combo.currentText(), "Aalst");
}

TEST(ControlsTest, ListTypeAheadLeavesEnterToTheWindow)
{
    TListBox list;
    list.addItems({ "Kas", "Bank", "Aankopen" });
    QTest::keyClicks(&list, "B");
    EXPECT_EQ(list.currentItem()->text(), "Bank");
    // Built by hand because QTest does not hand back the event. The list has no parent to pass the
    // key on to, so the accepted flag tells what the list itself did with it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Each key is filtered as it comes, and the number is read only on Enter: 1 740,5 stays as typed
// and then becomes 1740.5. A refused key is simply left out, so 12.5 in a whole-number field
// becomes 125. The money and text types come out of Enter unchanged.
TEST(ControlsTest, NumericEditTypingRules)
{
    struct Row {
        const char *name;
        TEditType type;
        QString typed;
        QString text; // while typing
        QString read; // once Enter read it
    } rows[] = {
        { "comma kept until read", etSignedFloat, "12,5", "12,5", "12.5" },
        { "points, commas and blanks as typed", etFloat, "1 740,5", "1 740,5", "1740.5" },
        { "no sign where unsigned", etFloat, "-4", "4", "4" },
        { "sign in front", etSignedFloat, "-4-", "-4", "-4" },
        { "no point in whole numbers", etNumeric, "12.5", "125", "125" },
        { "letters are dropped", etSignedNumeric, "1a2", "12", "12" },
        { "money keeps everything", etMoney, "12,5", "12,5", "12,5" },
        { "text keeps v", etString, "v=", "v=", "v=" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TTMSFNCEdit edit;
        edit.SetEditType(row.type);
        QTest::keyClicks(&edit, row.typed);
        EXPECT_EQ(edit.text(), row.text);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), row.read);
    }
}

// An amount field as the windows place it: labelled in a form, holding 99.50.
struct AmountForm {
    // The edit is created without a parent; adding it to the form's layout gives it to the window,
    // which then deletes it.
    QWidget window;
    TTMSFNCEdit *edit = new TTMSFNCEdit;
    AmountForm(TEditType type = etSignedFloat)
    {
        auto *form = new QFormLayout(&window);
        // This caption is what a refusal message begins with.
        form->addRow(QStringLiteral("Totaal : "), edit);
        edit->SetEditType(type);
        edit->SetPrecision(2);
        edit->SetFloatValue(99.5);
    }
};

TEST(ControlsTest, AnAmountIsReadAsTypedOrRefusedWithTheFieldsName)
{
    auto &presenter = Presenter::instance();
    presenter.reset();
    // Closes every message box through its button, so a refused amount does not hold up the test.
    presenter.answerAlways("MessageBoxForm", Presenter::pressButton("BTNok"));
    // Where two kinds of sign occur, the last is the decimal one: 1.740,00 and 1,740.00 both give
    // 1740.00. A single sign used once is decimal, so 1.740 gives 1.74; repeated, it separates
    // thousands and needs groups of three, so 1.74.0 is refused.
    struct Row {
        const char *name;
        QString typed;
        QString read; // the text once read; 99.50 when refused
        bool refused;
        TEditType type = etSignedFloat;
    } rows[] = {
        { "points between thousands", "1.740,00", "1740.00", false },
        { "blanks between thousands", "1 740,00", "1740.00", false },
        { "commas between thousands", "1,740.00", "1740.00", false },
        { "one sign once is decimal", "1.740", "1.74", false },
        { "a point repeated", "1.740.000", "1740000.00", false },
        { "decimal comma", "12,5", "12.50", false },
        { "negative", "-1.740,5", "-1740.50", false },
        { "a group of two", "1.74.0", "99.50", true },
        { "blanks in the wrong place", "17 40,00", "99.50", true },
        { "two decimal signs", "1,5,0.5", "99.50", true },
        { "cleared is zero", "", "", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        AmountForm f(row.type);
        f.edit->selectAll();
        // Empties the field even for the last row, which types nothing. Its text must then stay
        // empty after Enter, without a message.
        QTest::keyClick(f.edit, Qt::Key_Delete);
        QTest::keyClicks(f.edit, row.typed);
        QTest::keyClick(f.edit, Qt::Key_Return);
        EXPECT_EQ(f.edit->text(), row.read);
        // Taking the history also has to empty it, since each row counts only its own messages.
        const auto shown = presenter.takeHistory();
        ASSERT_EQ(shown.size(), row.refused ? 1 : 0);
        if (row.refused) {
            EXPECT_TRUE(shown.first().text.startsWith("Totaal : \"" + row.typed + "\" is geen bedrag."))
                << shown.first().text.toStdString();
            // A refusal brings back the value as well as the text, so a caller cannot read a
            // half-accepted amount.
            EXPECT_DOUBLE_EQ(f.edit->FloatValue(), 99.5);
        }
    }

    // Pasted text is read the same way; letters and a negative amount where the field
    // takes none are refused.
    struct Paste {
        const char *name;
        QString clipboard;
        TEditType type;
        QString read;
    } pastes[] = {
        { "Belgian amount", "1.740,00", etFloat, "1740.00" },
        { "letters", "EUR 12", etSignedFloat, "99.50" },
        { "negative in an unsigned field", "-5", etFloat, "99.50" },
    };
    for (const Paste &paste : pastes) {
        SCOPED_TRACE(paste.name);
        AmountForm f(paste.type);
        QGuiApplication::clipboard()->setText(paste.clipboard);
        f.edit->selectAll();
        QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
        // Pasted text is not filtered like typed keys: EUR 12 stands in the field until Enter
        // refuses it.
        EXPECT_EQ(f.edit->text(), paste.clipboard);
        QTest::keyClick(f.edit, Qt::Key_Return);
        EXPECT_EQ(f.edit->text(), paste.read);
        // A read text of 99.50 counts as a refusal here, so a new row must not use that amount as
        // a valid one.
        EXPECT_EQ(presenter.takeHistory().size(), paste.read == "99.50" ? 1 : 0);
    }
    presenter.reset();
}

TEST(ControlsTest, QuickPasteTakesOnlyANumber)
{
    TTMSFNCEdit edit;
    edit.SetEditType(etSignedFloat);
    edit.SetPrecision(2);
    edit.SetFloatValue(99.5);
    struct Row {
        const char *name;
        QString clipboard;
        QString text;
    } rows[] = {
        { "plain number", "1234.5", "1234.50" },
        { "with thousands", "1 234.56", "1234.56" },
        { "no number keeps the amount", "IBAN BE68", "1234.56" },
    };
    // The same edit serves all rows, so the last one expects the 1234.56 left by the row before
    // it. The v key replaces the whole content and formats it at once, without Enter.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QGuiApplication::clipboard()->setText(row.clipboard);
        QTest::keyClicks(&edit, "v");
        EXPECT_EQ(edit.text(), row.text);
    }
}

TEST(ControlsTest, EqualsOpensTheCalculatorOnlyWhenTheUserCalculates)
{
    Presenter::instance().reset();
    TTMSFNCEdit edit;
    edit.SetEditType(etSignedFloat);
    edit.SetPrecision(2);
    edit.SetFloatValue(12.5);
    ClientVar::UserRekenen = false;
    QTest::keyClicks(&edit, "=");
    EXPECT_TRUE(Presenter::instance().history().isEmpty());
    EXPECT_EQ(edit.text(), "12.50");

    ClientVar::UserRekenen = true;
    // Has to be registered before the = is typed, because that key opens the dialog.
    Presenter::instance().answer("CalculatorForm", [](QDialog &d) {
        EXPECT_EQ(CalculatorForm, &d);
        // The calculator starts from the field's 12.50, so *2 gives 25.00. A second doubling would
        // give 50.00, and Escape below must prevent it.
        QTest::keyClicks(&d, "*2");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    QTest::keyClicks(&edit, "=");
    EXPECT_EQ(edit.text(), "25.00");
    EXPECT_EQ(edit.selectedText(), "25.00");
    EXPECT_EQ(CalculatorForm, nullptr);

    Presenter::instance().answer("CalculatorForm", [](QDialog &d) {
        QTest::keyClicks(&d, "*2");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // Without this the text would still be selected from the first round, and the last selection
    // check would prove nothing.
    edit.deselect();
    QTest::keyClicks(&edit, "=");
    EXPECT_EQ(edit.text(), "25.00");
    EXPECT_EQ(edit.selectedText(), "25.00");
    // Global state: left on, it would let = open the calculator in later tests.
    ClientVar::UserRekenen = false;
    Presenter::instance().reset();
}

TEST(ControlsTest, TreeItemTexts)
{
    QTreeWidget tree;
    auto *journal = new TKSBDagboekTVI(&tree);
    journal->Oms = "Aankopen";
    // The caption is worked out from the fields when it is asked for, so it follows values set
    // after construction. The counts appear as their sum, 2 + 3 = 5.
    EXPECT_EQ(journal->text(0), "Aankopen");
    journal->Aantal0 = 2;
    journal->Aantal1 = 3;
    EXPECT_EQ(journal->text(0), "Aankopen (5)");

    auto *q1 = new TTVIPeriode("Q1", 45292, 45382, 1, 3, true, journal);
    EXPECT_EQ(q1->text(0), "Q1 (geblokkeerd)");
    EXPECT_EQ(q1->Periode->Titel, "Q1");
    EXPECT_TRUE(q1->Periode->Geblokkeerd);
    EXPECT_EQ(TTVIPeriode("Q2", 0, 0, 2, 3, false).text(0), "Q2");

    // Items given a tree or another item as parent are deleted along with it; the Q2 item above
    // has no parent and is a temporary.
    auto *group = new TDOSAdresGroep("K", "Klanten", Qt::red, 1, &tree);
    EXPECT_EQ(group->text(0), "Klanten");
    EXPECT_EQ(group->KL, "K");
}

} // namespace
