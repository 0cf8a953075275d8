/*
 * Checks three small dialogs: the memo editor, the wait window and the calculator. The modal ones
 * run through the presenter, where a script types keys or presses buttons and the test then reads
 * the result code and the values left in the form. A confirmed dialog returns 1 and a cancelled
 * one 2.
 */
#include "ClientVar.h"
#include "EditMemo.h"
#include "Presenter.h"
#include "QVCalculator.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { Presenter::instance().reset(); }
    void TearDown() override
    {
        Presenter::instance().reset();
        // The wait window test raises this shared scale, which would otherwise change the size of
        // later windows.
        ClientVar::UserSchaal = 100;
    }
};

TEST_F(SmallDialogsTest, MemoEditorKeepsTheCallersLinesUntilConfirmed)
{
    const QStringList profiles { "Kantoor", "Thuis", "Laptop" };
    struct Row {
        const char *name;
        Presenter::Script script;
        int result;
    } rows[] = {
        { "F12 confirms", Presenter::pressKey(Qt::Key_F12), 1 },
        { "Ok confirms", Presenter::pressButton("BTNOk"), 1 },
        { "Escape cancels", Presenter::pressKey(Qt::Key_Escape), 2 },
        { "Annuleren cancels", Presenter::pressButton("BTNCancel"), 2 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TEditMemoForm form;
        form.Stelin("Beheer weergaveprofielen", &profiles);
        EXPECT_EQ(form.windowTitle(), "Beheer weergaveprofielen");
        EXPECT_EQ(form.Lines(), profiles);
        Presenter::instance().answer("EditMemoForm", [&row](QDialog &d) {
            auto *memo = d.findChild<QPlainTextEdit *>("MEMO");
            // Ctrl+End puts the cursor behind the last line, so the typed text becomes a fourth
            // line and does not split an existing one.
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(memo, Qt::Key_Return); // a new line, not a confirmation
            QTest::keyClicks(memo, "Reserve");
            EXPECT_TRUE(d.isVisible());
            row.script(d);
        });
        EXPECT_EQ(Presenter::instance().exec(&form), row.result);
        // The form holds the edited lines even after a cancel, so a caller must look at the result
        // before using them.
        EXPECT_EQ(form.Lines(), profiles + QStringList { "Reserve" });
        EXPECT_EQ(profiles.size(), 3); // the caller's list is a copy
    }
    // A null list opens an empty editor.
    TEditMemoForm empty;
    empty.Stelin("Opmerkingen", nullptr);
    EXPECT_TRUE(empty.Lines().isEmpty());
}

TEST_F(SmallDialogsTest, WaitWindowShowsTheButtonOnlyForBackgroundWork)
{
    TWaitForm wait;
    EXPECT_EQ(wait.size(), QSize(446, 151));
    wait.Stelin("Controle Documenten", "Controle van de documenten in de boekhouding.", false);
    wait.show();
    EXPECT_EQ(wait.windowTitle(), "Controle Documenten");
    EXPECT_EQ(wait.LBLtekst->text(), "Controle van de documenten in de boekhouding.");
    EXPECT_FALSE(wait.BTNverder->isVisible());
    EXPECT_EQ(wait.AniIndicator1->maximum(), 0); // busy, no end

    // The window is still open; a second call changes its texts and brings up the button at once.
    wait.Stelin("Rapport", "Even geduld", true);
    EXPECT_TRUE(wait.BTNverder->isVisible());
    QTest::mouseClick(wait.BTNverder, Qt::LeftButton);
    EXPECT_FALSE(wait.isVisible());

    // The scale counts for windows made after it is set: 446 x 1.5 is 669, and 151 x 1.5 is 226.5,
    // rounded up to 227.
    ClientVar::UserSchaal = 150;
    TWaitForm big;
    EXPECT_EQ(big.size(), QSize(669, 227));
}

// Drives a calculator started on `start` with keys; returns the modal result.
int calculate(TCalculatorForm &calc, double start, const QString &keys, int finalKey)
{
    calc.Start(start);
    // The script refers to local variables, which is fine because it runs inside the exec call
    // below.
    Presenter::instance().answer("CalculatorForm", [&](QDialog &d) {
        for (QChar c : keys)
            QTest::keyClick(&d, c.toLatin1());
        // Sent apart from the others because Return, F12 and Escape are not characters of the
        // string.
        QTest::keyClick(&d, static_cast<Qt::Key>(finalKey));
    });
    return Presenter::instance().exec(&calc);
}

// Operators work in the order typed: "2+3*4=" is 5 times 4, so 20. Return completes a pending
// operation without "=", as in 12.5 times 2. A second point starts the tenths again, so "1.5.2" is
// 1 + 0.5 + 0.2. After Escape the display still shows the typed 2.00, but the result is the
// starting value 12.
TEST_F(SmallDialogsTest, CalculatorWorksLeftToRightAndCountsATypedZero)
{
    struct Row {
        const char *name;
        double start;
        QString keys;
        int finalKey;
        int result;
        double value;
        QString shown;
    } rows[] = {
        { "times two", 12.5, "*2", Qt::Key_Return, 1, 25, "25.00" },
        { "a typed number replaces the start", 12, "5", Qt::Key_Return, 1, 5, "5.00" },
        { "a typed zero replaces the start", 12, "0", Qt::Key_F12, 1, 0, "0.00" },
        { "nothing typed keeps the start", 12, "", Qt::Key_Return, 1, 12, "12.00" },
        { "times a typed zero is zero", 0, "5*0=", Qt::Key_Return, 1, 0, "0.00" },
        { "divide by zero is refused", 0, "5/0=", Qt::Key_Return, 1, 5, "5.00" },
        { "left to right", 0, "2+3*4=", Qt::Key_Return, 1, 20, "20.00" },
        { "decimal point restarts the tenths", 0, "1.5.2", Qt::Key_Return, 1, 1.7, "1.70" },
        { "C clears the operand only", 7, "*3C", Qt::Key_Return, 1, 7, "7.00" },
        { "thousands and decimals", 0, "1234.5", Qt::Key_Return, 1, 1234.5, "1 234.50" },
        { "nine decimals at most", 0, "1/3=", Qt::Key_Return, 1, 1.0 / 3, "0.333333333" },
        { "escape", 12, "*2", Qt::Key_Escape, 2, 12, "2.00" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new calculator for each row, so no pending operator or typed digit carries over.
        TCalculatorForm calc;
        EXPECT_EQ(calculate(calc, row.start, row.keys, row.finalKey), row.result);
        EXPECT_DOUBLE_EQ(calc.Result(), row.value);
        EXPECT_EQ(calc.LBLCurrent->text(), row.shown);
    }
}

TEST_F(SmallDialogsTest, CalculatorBackspaceAndButtons)
{
    TCalculatorForm calc;
    calc.Start(0);
    Presenter::instance().answer("CalculatorForm", [](QDialog &d) {
        // The buttons are found by object names made of "BTN" and their sign; "BTN<" takes back
        // the last typed character.
        for (const char *name : { "BTN1", "BTN2", "BTN.", "BTN5", "BTN<", "BTN<" })
            d.findChild<QAbstractButton *>(name)->click();
        auto *times = d.findChild<QAbstractButton *>("BTN*");
        times->click();
        // The operator button stays down while its operation is pending, and "=" releases it.
        EXPECT_TRUE(times->isChecked());
        d.findChild<QAbstractButton *>("BTN4")->click();
        d.findChild<QAbstractButton *>("BTN=")->click();
        EXPECT_FALSE(times->isChecked());
        // The dialog is still open after "="; Return is what confirms and closes it.
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(Presenter::instance().exec(&calc), 1);
    EXPECT_DOUBLE_EQ(calc.Result(), 4); // 12.5, back to "12." and then to 1, times 4
}

} // namespace
