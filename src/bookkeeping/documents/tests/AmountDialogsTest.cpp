// The amount dialogs as the user fills them: which amounts OK accepts against a maximum,
// the split of a difference over the write-off accounts, and F12 and Escape.
#include "KSB0220.h"
#include "Settlement.h"

#include "ClientVar.h"
#include "QV5Controls.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fills a field the way a user leaves it: the text is replaced as a whole, and editingFinished is
// emitted by hand because setting text from code does not finish an edit in Qt. The checks on the
// OK buttons below are read after this signal.
void type(TTMSFNCEdit *e, const char *text)
{
    e->setFocus();
    e->selectAll();
    e->setText(QLatin1String(text));
    emit e->editingFinished();
}

} // namespace

TEST(AmountDialogs, PartialAmountAgainstItsMaximum)
{
    // A maximum of -1 stands for "no maximum", which is why 999999 passes there. Otherwise the
    // limit works in the direction of the maximum's sign: 150.01 fails against 150 and -80.01
    // against -80, while -20 passes against 150. Zero is refused with and without a maximum.
    const struct {
        double max;
        const char *amount;
        bool ok;
    } cases[] = {
        {150, "150.00", true}, {150, "150.01", false}, {150, "0", false},    {150, "-20", true},
        {-80, "-80.00", true}, {-80, "-10.00", true},  {-80, "-80.01", false}, {-1, "999999", true},
        {-1, "-0.01", true},   {-1, "0", false},
    };
    for (const auto &c : cases) {
        // A new dialog for each case, so that no amount or button state carries over from the one
        // before.
        TKSB0220Form dialog;
        dialog.StelIn(QStringLiteral("EUR"), QStringLiteral("Betaling"), 2, 0, 12, c.max);
        // The dialog is not shown in this loop, so isVisible would be false for every label;
        // isVisibleTo tells whether the label would appear once the dialog does.
        EXPECT_EQ(dialog.LBLmaxbedrag->isVisibleTo(&dialog), c.max != -1);
        type(dialog.EDbedrag, c.amount);
        EXPECT_EQ(dialog.BTNok->isEnabled(), c.ok) << c.max << " " << c.amount;
    }
    // With a maximum that is proposed; without one the given amount.
    TKSB0220Form partial;
    // The amount of 10 passed in gives way to the maximum of 150, which the field then proposes.
    partial.StelIn(QStringLiteral("USD"), QString(), 2, 0, 10, 150);
    EXPECT_EQ(partial.windowTitle(), QStringLiteral("Gedeeltelijk Afpunten"));
    EXPECT_DOUBLE_EQ(partial.EDbedrag->FloatValue(), 150);
    EXPECT_EQ(partial.LBLmaxbedrag->text(), QStringLiteral("Max.Bedrag : 150.00 USD"));
    TKSB0220Form plain;
    plain.StelIn(QStringLiteral("EUR"), QStringLiteral("Kosten"), 2, 1, 0, -1);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Gewone Boeking"));
    EXPECT_FALSE(plain.BTNok->isEnabled()) << "0 is no amount";
    // Closing a shown dialog whose amount has the focus runs no check on it any more.
    {
        // The inner block destroys the dialog while it is still open. Beyond the wait for the
        // window there is nothing to compare: the check is that the destructor runs through
        // without a crash.
        TKSB0220Form shown;
        shown.StelIn(QStringLiteral("EUR"), QString(), 2, 1, 5, -1);
        shown.show();
        shown.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    }
}

TEST(AmountDialogs, LedgerDebitOrCreditAgainstItsMaximum)
{
    // Exactly one side may hold an amount and neither may be negative. A positive maximum limits
    // the debit, a negative one the credit by its absolute value: with -200 a credit of 200.00
    // passes and 200.01 does not. Here too -1 means no maximum.
    const struct {
        double max;
        const char *db, *cr;
        bool ok;
    } cases[] = {
        {-1, "0", "0", false},      {-1, "10", "5", false},      {-1, "-10", "0", false}, {-1, "0", "-10", false},
        {-1, "0", "10", true},      {200, "200.00", "0", true},  {200, "200.01", "0", false},
        {-200, "0", "200.00", true}, {-200, "0", "200.01", false},
    };
    for (const auto &c : cases) {
        TKSB0222Form dialog;
        dialog.StelIn(QStringLiteral("EUR"), QString(), 2, 0, 0, c.max);
        // Both sides are typed in every case, the "0" as well, because a maximum already puts a
        // proposal in one of them. The button is read only after the second field, when the pair
        // is complete.
        type(dialog.EDdbdoc, c.db);
        type(dialog.EDcrdoc, c.cr);
        EXPECT_EQ(dialog.BTNok->isEnabled(), c.ok) << c.max << " " << c.db << "/" << c.cr;
    }
    // The proposal: a negative maximum is a credit, a positive amount a debit.
    TKSB0222Form credit;
    // The amount passed is 0, so the 200 in the credit field comes from the maximum alone, and OK
    // is enabled before anything is typed.
    credit.StelIn(QStringLiteral("EUR"), QString(), 2, 0, 0, -200);
    EXPECT_DOUBLE_EQ(credit.EDcrdoc->FloatValue(), 200);
    EXPECT_DOUBLE_EQ(credit.EDdbdoc->FloatValue(), 0);
    EXPECT_TRUE(credit.BTNok->isEnabled());
    TKSB0222Form debit;
    debit.StelIn(QStringLiteral("EUR"), QString(), 2, 1, 35, -1);
    EXPECT_EQ(debit.windowTitle(), QStringLiteral("Gewone Boeking op Grootboekrekening"));
    EXPECT_DOUBLE_EQ(debit.EDdbdoc->FloatValue(), 35);
}

// The fields stand at the top of the dialog, the comment takes the room down to the
// buttons, with or without the maximum's line.
TEST(AmountDialogs, TheFieldsStandAtTheTopAndTheCommentFillsTheRoom)
{
    TKSB0220Form plain;
    plain.StelIn(QStringLiteral("EUR"), QStringLiteral("Kosten"), 2, 1, 0, -1);
    TKSB0220Form partial;
    partial.StelIn(QStringLiteral("EUR"), QString(), 2, 0, 10, 150);
    TKSB0222Form ledger;
    ledger.StelIn(QStringLiteral("EUR"), QString(), 2, 1, 35, -1);
    // The table holds bare pointers into the three dialogs above, which therefore have to outlive
    // the loop.
    const struct {
        QDialog *dialog;
        QWidget *first, *buttons;
        QWidget *memo;
    } cases[] = {
        {&plain, plain.EDbedrag, plain.BTNok, plain.MEMOcomm},
        {&partial, partial.EDbedrag, partial.BTNok, partial.MEMOcomm},
        {&ledger, ledger.EDdbdoc, ledger.BTNok, ledger.MEMOcomm},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        c.dialog->show();
        // Positions are measured only after the window is exposed, since the layout has not
        // settled before that. The ASSERT ends the test here, as later measurements would mean
        // nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog));
        // mapTo gives the position within the dialog even when a field sits in a nested container,
        // where its own y() would be relative to that container.
        const auto top = [&](QWidget *w) { return w->mapTo(c.dialog, QPoint(0, 0)).y(); };
        EXPECT_LE(top(c.first), 40) << "no empty room above the amount";
        const int memoFoot = top(c.memo) + c.memo->height();
        // The gap runs from the foot of the comment to the top of the OK button, in pixels.
        EXPECT_LE(top(c.buttons) - memoFoot, 20) << "the comment reaches down to the buttons";
        EXPECT_LE(c.dialog->height() - (top(c.buttons) + c.buttons->height()), 20) << "the buttons stand at the foot";
        // Pictures are saved only when the variable names a folder. The address modulo 97 is added
        // to the file name to tell apart the two dialogs of the same class, so the names can
        // differ from run to run.
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty())
            c.dialog->grab().save(out + QStringLiteral("/%1.png").arg(c.dialog->objectName()
                                                                      + QString::number(quintptr(c.dialog) % 97)));
    }
}

TEST(AmountDialogs, DifferenceSplitOverWriteOffAccounts)
{
    // The write-off accounts are global state and have to be set before StelIn fills the rows. The
    // second one is left empty on purpose, to get a row without an account.
    ClientVar::CentRekFinDiv = {QStringLiteral("657000"), QString(), QStringLiteral("757000")};
    ClientVar::CentRekFinDivOms = {QStringLiteral("Betalingsverschillen"), QString(), QStringLiteral("Kortingen")};
    TKSB0221Form dialog;
    dialog.StelIn(QStringLiteral("EUR"), QStringLiteral("#,##0.00"), 2, 12.34);
    EXPECT_EQ(dialog.EDbrs[0]->text(), QStringLiteral("657000"));
    EXPECT_FALSE(dialog.EDbedrag[1]->isEnabled()) << "a row without account takes no amount";
    EXPECT_FALSE(dialog.BTNboeken->isEnabled());
    type(dialog.EDbedrag[0], "10.00");
    // 12.34 - 10.00 leaves 2.34, and as long as a remainder is open the split cannot be booked.
    EXPECT_DOUBLE_EQ(dialog.EDsaldo->FloatValue(), 2.34);
    EXPECT_FALSE(dialog.BTNboeken->isEnabled());
    type(dialog.EDmanueel, "2.34");
    // The manual amount counts towards the split like the rows do: 2.34 - 2.34 is 0.
    // EXPECT_DOUBLE_EQ against 0 leaves practically no tolerance, so a binary residue of the
    // subtraction would fail here.
    EXPECT_DOUBLE_EQ(dialog.SaldoAfTeBoeken, 0);
    EXPECT_EQ(dialog.EDsaldo->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(dialog.BTNboeken->isEnabled());
    // Rounding to the currency's decimals leaves no stray cent.
    EXPECT_DOUBLE_EQ(ksb::documents::writeOffRemainder(0.3, {0.1, 0.2}, 0, 2), 0);

    // F12 books when the split is complete; Escape cancels.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F12);
    EXPECT_EQ(dialog.result(), 1);
    TKSB0221Form cancelled;
    cancelled.StelIn(QStringLiteral("EUR"), QString(), 2, 5);
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    // Escape has to give 2, which is not Qt's own QDialog::Rejected (0); 0 is also what a dialog
    // that has not finished reports.
    EXPECT_EQ(cancelled.result(), 2);
    // The globals are emptied again for the tests that follow. The checks above are all EXPECTs,
    // so this is reached even when one of them fails.
    ClientVar::CentRekFinDiv = {};
    ClientVar::CentRekFinDivOms = {};
}

TEST(Settlement, LinesFromBalancesAndAmounts)
{
    using ksb::documents::LineAmounts;
    // The amounts stand in the order of the struct: document debit, document credit, base debit,
    // base credit. At a rate of 1.1 a balance of 1000 gives 1000 / 1.1 = 909.09 in the document's
    // currency with the base left at 1000, while an entered 100 gives a base of 110.
    const struct {
        const char *name;
        LineAmounts got, want;
    } cases[] = {
        {"debit balance at rate 1", ksb::documents::fullSettlement(121, 1, 2, 2), {0, 121, 0, 121}},
        {"foreign rate keeps the item's base", ksb::documents::fullSettlement(1000, 1.1, 2, 2), {0, 909.09, 0, 1000}},
        {"credit balance", ksb::documents::fullSettlement(-302.5, 1, 2, 2), {302.5, 0, 302.5, 0}},
        {"nothing open", ksb::documents::fullSettlement(0, 1, 2, 2), {0, 0, 0, 0}},
        {"received amount is credited", ksb::documents::amountLine(100, 1.1, 2, 2), {0, 100, 0, 110}},
        {"paid amount is debited", ksb::documents::amountLine(-5, 1, 2, 2), {5, 0, 5, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(c.got.dbdoc, c.want.dbdoc) << c.name;
        EXPECT_DOUBLE_EQ(c.got.crdoc, c.want.crdoc) << c.name;
        EXPECT_DOUBLE_EQ(c.got.dbbasis, c.want.dbbasis) << c.name;
        EXPECT_DOUBLE_EQ(c.got.crbasis, c.want.crbasis) << c.name;
    }
    // A new line never takes a number a line still holds, also after a take-back.
    EXPECT_EQ(ksb::documents::nextPendingNumber({}), QStringLiteral("XXX.0000"));
    // Two keys are in use, so the search starts at 2 and finds 0002 free; the key of another form
    // counts as well. In the next case 0002 is taken, which moves the result on to 0003.
    EXPECT_EQ(ksb::documents::nextPendingNumber({"XXX.0001", "VERK/00000002"}), QStringLiteral("XXX.0002"));
    EXPECT_EQ(ksb::documents::nextPendingNumber({"XXX.0001", "XXX.0002"}), QStringLiteral("XXX.0003"));
}
