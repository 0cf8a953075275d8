// The IBAN/BIC check against the stand-in's check, alone and through the three dialogs
// that open it: the verdict's colour, the bank group, the BIC warning and what a caller
// takes over after OK.
#include "AnalyticsWindows.h"
#include "BET1011.h"
#include "DOS1050.h"
#include "DemoDossierFixture.h"
#include "KSB9342.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Fixture for the check dialog on its own and behind the payment and relation dialogs. answerCheck
// arranges the reply to the next dialog before the test clicks a button; the reply leaves the memo
// text and colour in shown and shownColor, which the test can still read once the dialog has
// closed.
class IbanCheck : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        // dm comes from the base fixture, so its set-up runs before the windows are registered
        // with that pointer.
        DemoDossierFixture::SetUp();
        RegisterAnalyticsWindows(dm.get());
    }
    void TearDown() override
    {
        // The opener was registered with dm, so it is taken out before the base fixture tears
        // down.
        ksb::session::unregisterOpener(QStringLiteral("TKSB9342Form"));
        DemoDossierFixture::TearDown();
    }
    // Answers the check dialog the next time it is shown: ticks the extended check and
    // runs it again when asked, records what it shows, then OK or Escape.
    void answerCheck(bool extended, bool ok)
    {
        // extended and ok are captured by value because the reply runs after answerCheck has
        // returned; this gives it access to the two result fields. The cast relies on the name
        // KSB9342Form belonging to a TKSB9342Form.
        Presenter::instance().answer(QStringLiteral("KSB9342Form"), [this, extended, ok](QDialog &dlg) {
            auto &d = static_cast<TKSB9342Form &>(dlg);
            if (extended) {
                // Ticking alone leaves the earlier verdict standing, so the check button has to be
                // clicked as well.
                d.CHBextended->setChecked(true);
                d.BTNcheck->click();
            }
            // Text and colour are read before the dialog is closed, after the optional second
            // check.
            shown = d.MEMOr->toPlainText();
            shownColor = d.MemoColor();
            if (ok)
                Presenter::click(d, QStringLiteral("BTNclose"));
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
    }
    // Both fields keep the values of the last answered dialog until the next reply overwrites
    // them.
    QString shown;
    unsigned shownColor = 0;
};

} // namespace

TEST_F(IbanCheck, VerdictColourBankGroupAndBicWarning)
{
    // Each row gives the input and the expected verdict, colour and warning. Rows two and three
    // differ only in the case of the BIC, which is enough to turn kValid into kWarning. In the
    // last row the IBAN is invalid and the warning appears too, and the colour must then be
    // kInvalid: the invalid verdict outranks the warning.
    const struct {
        const char *name, *iban, *bic;
        bool extended;
        const char *result;
        unsigned color;
        bool warned;
    } cases[] = {
        {"valid, basic", "BE68 5390 0754 7034", "", false, "Geldig IBAN-nummer", TKSB9342Form::kValid, false},
        {"valid, extended, same BIC", "BE68539007547034", "GEBABEBB", true, "Geldig IBAN-nummer", TKSB9342Form::kValid, false},
        {"valid, extended, BIC only in case", "BE68539007547034", "gebabebb", true, "Geldig IBAN-nummer",
         TKSB9342Form::kWarning, true},
        {"valid, extended, no BIC typed", "BE86310123456789", "", true, "Geldig IBAN-nummer", TKSB9342Form::kWarning, true},
        {"invalid, basic", "BE68539007547035", "", false, "Ongeldig IBAN-nummer", TKSB9342Form::kInvalid, false},
        {"invalid and warned", "BE68539007547035", "GEBABEBB", true, "Ongeldig IBAN-nummer", TKSB9342Form::kInvalid, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row keeps the tick and memo of one case out of the next.
        TKSB9342Form d(dm.get(), nullptr);
        // A child widget only reports isVisible when its window is shown, so the test of GRBbank
        // needs this call.
        d.show();
        d.CHBextended->setChecked(row.extended);
        d.StartCheckIBAN(QLatin1String(row.iban), QLatin1String(row.bic));
        EXPECT_EQ(d.LBLresultmessage->text(), QLatin1String(row.result));
        EXPECT_EQ(d.MemoColor(), row.color);
        EXPECT_EQ(d.GRBbank->isVisible(), row.extended);
        EXPECT_EQ(d.MEMOr->toPlainText().contains(QStringLiteral("WAARSCHUWING : BIC code van Bank verschillend van Quarnel")),
                  row.warned);
        EXPECT_FALSE(d.MEMOr->toPlainText().isEmpty()) << "one line per validation";
    }
}

TEST_F(IbanCheck, AccountAndBankFieldsAndTheBankGroupFollowTheTick)
{
    TKSB9342Form d(dm.get(), nullptr);
    d.show();
    d.StartCheckIBAN(QStringLiteral("BE86310123456789"), QStringLiteral("BBRUBEBB"));
    EXPECT_EQ(d.EDdata_country->text(), QStringLiteral("BE"));
    EXPECT_EQ(d.EDdata_country_name->text(), QStringLiteral("België"));
    EXPECT_EQ(d.EDdata_currency->text(), QStringLiteral("EUR"));
    EXPECT_EQ(d.EDbank_bic->text(), QStringLiteral("BBRUBEBB")) << "filled in the basic check too";
    EXPECT_FALSE(d.GRBbank->isVisible());
    d.CHBextended->setChecked(true);
    EXPECT_TRUE(d.GRBbank->isVisible());
    // The group box became visible but the colour is still that of the basic check run before the
    // tick.
    EXPECT_EQ(d.MemoColor(), TKSB9342Form::kValid) << "ticking does not run the check again";
    d.CHBextended->setChecked(false);
    EXPECT_FALSE(d.GRBbank->isVisible());
}

TEST_F(IbanCheck, ThePaymentDialogTakesOverTheFoundBic)
{
    TBET1011Form d(dm.get());
    ASSERT_TRUE(d.BTNcheckiban->isEnabled());
    d.EDcdtracct_id_iban->setText(QStringLiteral("BE68539007547034"));
    d.EDfininstnid_bic->setText(QStringLiteral("gebabebb"));
    // The reply must be in place before the click, because the click is what opens the check
    // dialog.
    answerCheck(true, true);
    d.BTNcheckiban->click();
    EXPECT_EQ(shownColor, TKSB9342Form::kWarning);
    // The typed BIC differed only in case, so the capitals prove that the field was filled from
    // the dialog.
    EXPECT_EQ(d.EDfininstnid_bic->text(), QStringLiteral("GEBABEBB"));
}

TEST_F(IbanCheck, TheRelationDialogsTakeOverOnOkOnly)
{
    TDOS1050Form supplier(dm.get());
    supplier.OpenLev(QStringLiteral("000002/000"), QString());
    ASSERT_TRUE(supplier.BTNcheckiban->isEnabled());
    ASSERT_TRUE(supplier.BTNcheckibanderde->isEnabled());

    supplier.EDiban->setText(QStringLiteral("BE71096123456769"));
    // This BIC differs from the GKCCBEBB found for the IBAN, so the extended check warns, and an
    // unwanted takeover after Escape would show in the field.
    supplier.EDbic->setText(QStringLiteral("XXXXBEBB"));
    answerCheck(true, false); // Escape
    supplier.BTNcheckiban->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("WAARSCHUWING")));
    EXPECT_EQ(supplier.EDbic->text(), QStringLiteral("XXXXBEBB")) << "nothing taken over after Escape";

    answerCheck(true, true);
    supplier.BTNcheckiban->click();
    EXPECT_EQ(supplier.EDbic->text(), QStringLiteral("GKCCBEBB"));

    supplier.EDibanderde->setText(QStringLiteral("BE43068999999501"));
    // An empty field makes the takeover visible, and the check below on EDbic shows that the two
    // BIC fields are filled separately.
    supplier.EDbicderde->clear();
    answerCheck(true, true);
    supplier.BTNcheckibanderde->click();
    EXPECT_EQ(supplier.EDbicderde->text(), QStringLiteral("GKCCBEBB"));
    EXPECT_EQ(supplier.EDbic->text(), QStringLiteral("GKCCBEBB")) << "the supplier's own BIC is left alone";

    TDOS1051Form customer(dm.get());
    customer.OpenKlant(QStringLiteral("000001/000"), QString());
    customer.EDiban->setText(QStringLiteral("BE62510007547061"));
    customer.EDbic->clear();
    answerCheck(false, true); // a basic check finds the bank too, but warns of nothing
    customer.BTNcheckiban->click();
    EXPECT_EQ(shownColor, TKSB9342Form::kValid);
    EXPECT_EQ(customer.EDbic->text(), QStringLiteral("BBRUBEBB"));
}
