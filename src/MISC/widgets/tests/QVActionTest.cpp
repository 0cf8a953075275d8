/*
 * Checks actions that tie a piece of code to controls, a short cut and a check on whether it may
 * run. Clicks, direct runs by name and key presses all end in the same callback, so a counter
 * shows which of them got through.
 */
#include "QVAction.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(QVAction, BoundControlsFollowTheCheckAndTheList)
{
    TQVActionList list;
    int runs = 0;
    bool allowed = true;
    TQVAction &a = list.AddAction(QStringLiteral("Opslaan"), [&](QObject *) { ++runs; }, [&] { return allowed; });
    QPushButton button;
    // A refused control must not be counted as bound either.
    EXPECT_THROW(a.AddObject(nullptr), std::invalid_argument);
    EXPECT_EQ(a.ControlCount(), 0);
    a.AddObject(&button);
    EXPECT_TRUE(button.isEnabled());
    button.click();
    EXPECT_EQ(runs, 1);

    // A disabled list: clicks run nothing, a direct run still does.
    list.Enabled = false;
    button.click();
    EXPECT_EQ(runs, 1);
    list.ExcecuteAction(QStringLiteral("Opslaan"), nullptr);
    EXPECT_EQ(runs, 2);
    // An unknown name is silently ignored.
    list.ExcecuteAction(QStringLiteral("Onbekend"), nullptr);
    list.Enabled = true;

    allowed = false;
    list.UpdateControls();
    EXPECT_FALSE(button.isEnabled());
    // A failing check stops a direct run too, which a disabled list does not.
    list.ExcecuteAction(QStringLiteral("Opslaan"), nullptr);
    EXPECT_EQ(runs, 2);

    // Without a check an action is disabled; a short cut runs only on its key.
    TQVAction &unchecked = list.AddAction(QStringLiteral("Leeg"), [&](QObject *) { ++runs; }, nullptr);
    QPushButton other;
    unchecked.AddObject(&other);
    EXPECT_FALSE(other.isEnabled());
    a.ShortCut = Qt::Key_F2;
    // The controls are not updated after this change, yet F2 runs the action: the check is asked
    // again at the run.
    allowed = true;
    a.CheckShortCut(nullptr, Qt::Key_F3);
    EXPECT_EQ(runs, 2);
    a.CheckShortCut(nullptr, Qt::Key_F2);
    EXPECT_EQ(runs, 3);
    // Names are unique within a list.
    EXPECT_THROW(list.AddAction(QStringLiteral("Leeg"), nullptr, nullptr), std::invalid_argument);
}

TEST(QVAction, QuickEditsRunWhileTyping)
{
    TQVActionList list;
    QStringList seen;
    TQVAction &quick = list.AddAction(QStringLiteral("Var1"),
                                      [&](QObject *s) { seen << qobject_cast<QLineEdit *>(s)->text(); },
                                      [] { return true; });
    // Makes each change of text run the action, with the edit as sender; even text set by code
    // counts.
    quick.QuickEdit = true;
    QLineEdit edit;
    quick.AddObject(&edit);
    edit.setText(QStringLiteral("a"));
    edit.setText(QStringLiteral("ab"));
    EXPECT_EQ(seen, (QStringList{"a", "ab"}));
}
