// The add-document and period dialogs on their own: the eight-digit rule of the number,
// F12, Enter and Escape, and the number proposed for a journal's last number.
#include "KSB1101.h"
#include "KSB1103.h"

#include "Presenter.h"
#include "QVCalendar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Runs the dialog modally as the user would and sends the keys once it is up.
int runWithKeys(QDialog &dialog, const std::function<void()> &keys)
{
    // The presenter is one shared instance, so it is reset before the run and again after it.
    Presenter::instance().reset();
    Presenter::instance().setScripted(false);
    // exec() blocks, so the keys are queued first; a zero timer fires once the dialog's event loop
    // runs.
    QTimer::singleShot(0, &dialog, [&dialog, keys] {
        keys();
        // 99 stands apart from the 1 and 2 that the dialogs return themselves. Without this call,
        // exec() would wait for ever when the keys have no effect.
        if (dialog.isVisible())
            dialog.done(99); // the keys left it open
    });
    const int result = dialog.exec();
    Presenter::instance().reset();
    return result;
}

} // namespace

TEST(DocumentDialogs, ProposedNumber)
{
    // The last number is raised by one and padded to eight digits: "7" becomes 8 and then
    // "00000008". A refused request, an empty text or one that is not a whole number starts again
    // at 1.
    struct Case {
        const char *name;
        bool success;
        const char *last;
        const char *expected;
    } cases[] = {
        {"after 41", true, "00000041", "00000042"},
        {"short number", true, "7", "00000008"},
        {"refused", false, "00000041", "00000001"},
        {"only scan documents", true, "*SCAN*", "00000001"},
        {"no number", true, "", "00000001"},
        {"not a whole number", true, "12A", "00000001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TKSB1101Form::NextNumber(c.success, QLatin1String(c.last)), QLatin1String(c.expected));
    }
}

TEST(DocumentDialogs, AddDocumentNeedsEightDigits)
{
    // One dialog serves all four runs and keeps its text between them. The seven digits of the
    // first run plus the 8 of the second make "12345678"; the letter A is dropped.
    TKSB1101Form dialog(nullptr);
    EXPECT_FALSE(dialog.BTNok->isEnabled()) << "empty at the start";
    EXPECT_EQ(runWithKeys(dialog,
                          [&dialog] {
                              QTest::keyClicks(dialog.EDdocnr, QStringLiteral("1234567"));
                              QTest::keyClick(dialog.EDdocnr, Qt::Key_F12);
                          }),
              99)
        << "F12 with seven digits does nothing";
    EXPECT_EQ(runWithKeys(dialog,
                          [&dialog] {
                              dialog.EDdocnr->setFocus();
                              QTest::keyClicks(dialog.EDdocnr, QStringLiteral("8A"));
                              EXPECT_EQ(dialog.EDdocnr->text(), QStringLiteral("12345678")) << "digits only";
                              QTest::keyClick(dialog.EDdocnr, Qt::Key_F12);
                          }),
              1);
    // Escape ends with 2 even though the number is valid by now, so a caller must look at the
    // result and not at the text.
    EXPECT_EQ(runWithKeys(dialog,
                          [&dialog] {
                              dialog.EDdocnr->setFocus();
                              QTest::keyClick(dialog.EDdocnr, Qt::Key_Escape);
                          }),
              2);
    EXPECT_EQ(runWithKeys(dialog,
                          [&dialog] {
                              dialog.BTNok->setFocus();
                              QTest::keyClick(dialog.BTNok, Qt::Key_Return);
                          }),
              1)
        << "Enter on the OK button";
}

TEST(DocumentDialogs, PeriodDialogAlwaysConfirmsWithF12)
{
    TKSB1103Form dialog;
    // The from date is on purpose 1000 days later than the to date: the dialog does not compare or
    // swap them, so that check is left to whoever calls it.
    dialog.StelIn(QStringLiteral("Controleren Documenten"), QStringLiteral("Van welke Periode ? "), 46000, 45000);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Controleren Documenten"));
    EXPECT_EQ(dialog.LBLlabel->text(), QStringLiteral("Van welke Periode ? "));
    EXPECT_EQ(runWithKeys(dialog,
                          [&dialog] {
                              dialog.EDvandatum->setFocus();
                              QTest::keyClick(dialog.EDvandatum, Qt::Key_F12);
                          }),
              1)
        << "a from date after the to date is returned as it is";
    EXPECT_EQ(dialog.EDvandatum->Date(), 46000);
    // The cancel result is 2, not Qt's own Rejected, which is 0.
    EXPECT_EQ(runWithKeys(dialog, [&dialog] { QTest::keyClick(dialog.EDvandatum, Qt::Key_Escape); }), 2);
}
