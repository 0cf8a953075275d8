#include "ClientVar.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalculator.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

TEST(ControlsTest, ComboTypeAheadWithinHalfASecond)
{
    TCombobox combo;
    combo.addItems({ "Aalst", "Antwerpen", "Brugge" });
    combo.setCurrentIndex(2);
    QTest::keyClicks(&combo, "an");
    EXPECT_EQ(combo.currentText(), "Antwerpen");

    // n typed 600 ms after a: a new search for "n" finds nothing; the selection stays.
    combo.TypeAhead.LastTimeKeydown = combo.TypeAhead.LastTimeKeydown.addMSecs(-600);
    QTest::keyClicks(&combo, "a");
    EXPECT_EQ(combo.currentText(), "Aalst");
    combo.TypeAhead.LastTimeKeydown = combo.TypeAhead.LastTimeKeydown.addMSecs(-600);
    QTest::keyClicks(&combo, "n");
    EXPECT_EQ(combo.TypeAhead.Keys, "n");
    EXPECT_EQ(combo.currentText(), "Aalst");
    QTest::keyClicks(&combo, "x");
    EXPECT_EQ(combo.currentText(), "Aalst");
}

TEST(ControlsTest, ListTypeAheadLeavesEnterToTheWindow)
{
    TListBox list;
    list.addItems({ "Kas", "Bank", "Aankopen" });
    QTest::keyClicks(&list, "B");
    EXPECT_EQ(list.currentItem()->text(), "Bank");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(ControlsTest, NumericEditTypingRules)
{
    struct Row {
        const char *name;
        TEditType type;
        QString typed;
        QString text;
    } rows[] = {
        { "comma becomes point", etSignedFloat, "12,5", "12.5" },
        { "one point only", etFloat, "1.2.3", "1.23" },
        { "no sign where unsigned", etFloat, "-4", "4" },
        { "sign in front", etSignedFloat, "-4-", "-4" },
        { "no point in whole numbers", etNumeric, "12.5", "125" },
        { "letters are dropped", etSignedNumeric, "1a2", "12" },
        { "money keeps everything", etMoney, "12,5", "12,5" },
        { "text keeps v", etString, "v=", "v=" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TTMSFNCEdit edit;
        edit.SetEditType(row.type);
        QTest::keyClicks(&edit, row.typed);
        EXPECT_EQ(edit.text(), row.text);
    }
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
    Presenter::instance().answer("CalculatorForm", [](QDialog &d) {
        EXPECT_EQ(CalculatorForm, &d);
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
    edit.deselect();
    QTest::keyClicks(&edit, "=");
    EXPECT_EQ(edit.text(), "25.00");
    EXPECT_EQ(edit.selectedText(), "25.00");
    ClientVar::UserRekenen = false;
    Presenter::instance().reset();
}

TEST(ControlsTest, TreeItemTexts)
{
    QTreeWidget tree;
    auto *journal = new TKSBDagboekTVI(&tree);
    journal->Oms = "Aankopen";
    EXPECT_EQ(journal->text(0), "Aankopen");
    journal->Aantal0 = 2;
    journal->Aantal1 = 3;
    EXPECT_EQ(journal->text(0), "Aankopen (5)");

    auto *q1 = new TTVIPeriode("Q1", 45292, 45382, 1, 3, true, journal);
    EXPECT_EQ(q1->text(0), "Q1 (geblokkeerd)");
    EXPECT_EQ(q1->Periode->Titel, "Q1");
    EXPECT_TRUE(q1->Periode->Geblokkeerd);
    EXPECT_EQ(TTVIPeriode("Q2", 0, 0, 2, 3, false).text(0), "Q2");

    auto *group = new TDOSAdresGroep("K", "Klanten", Qt::red, 1, &tree);
    EXPECT_EQ(group->text(0), "Klanten");
    EXPECT_EQ(group->KL, "K");
}

} // namespace
