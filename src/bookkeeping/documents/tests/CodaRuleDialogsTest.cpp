// The small dialogs of the statement rules: the check of an automatic-booking rule and
// how a rule row fills it, the payroll account dialog with its confirmed look-up against
// the ledger, and the department dialog over the analytic accounts of the plan.
#include "CodaRulesFixture.h"
#include "DemoDossierFixture.h"
#include "KSB9180b.h"
#include "KSB9180d.h"
#include "KSB9180e.h"
#include "LedgerWindows.h"

#include "ClientVar.h"
#include "MemTable.h"
#include "Pickers.h"
#include "Presenter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// One row of text columns.
void fillRow(TFDMemTable &t, const QList<std::pair<QString, QString>> &cells)
{
    // Two passes over the same pairs: the columns have to exist before Open, and values can be set
    // only while the appended row is being edited, between Append and Post.
    for (const auto &[name, value] : cells)
        t.AddField(name, FieldType::String, 80);
    t.Open();
    t.Append();
    for (const auto &[name, value] : cells)
        t.FieldByName(name).SetAsString(value);
    t.Post();
}

TEST(AutomaticRuleDialog, CheckCountsEveryMissingOrMalformedItem)
{
    // A customer or supplier number has to be exactly 10 characters, as 000001/000, and an account
    // exactly 6. K/L and number go together: with one of them missing the check fails, even beside
    // a valid account as in the case with 604000. At least one complete target is needed; both at
    // once are allowed.
    const struct {
        const char *name, *kl, *klnr, *brs;
        bool ok;
    } rows[] = {
        {"number of 9 characters", "K", "000001/00", "", false},
        {"number of 11 characters", "K", "000001/0000", "", false},
        {"number of 10 characters", "K", "000001/000", "", true},
        {"account of 5 digits", "", "", "60400", false},
        {"account of 6 digits", "", "", "604000", true},
        {"K without number", "K", "", "604000", false},
        {"number without K or L", "", "000001/000", "", false},
        {"no target", "", "", "", false},
        {"both targets", "L", "000002/000", "604000", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TKSB9180bForm d;
        d.EDoms->setText(QStringLiteral("Huur"));
        d.EDvercode->setText(QStringLiteral("00150000"));
        d.EDkl->setText(QLatin1String(row.kl));
        d.EDklnr->setText(QLatin1String(row.klnr));
        d.EDbrs->setText(QLatin1String(row.brs));
        // Read before Controle() is called here, so it shows that the setText calls alone already
        // brought the button up to date. AantalFouten is global: a case that passes after failing
        // ones must find it back at 0, not added up.
        EXPECT_EQ(d.BTNok->isEnabled(), row.ok);
        EXPECT_EQ(d.Controle(), row.ok);
        EXPECT_EQ(ClientVar::AantalFouten == 0, row.ok);
    }
    TKSB9180bForm d;
    d.EDvercode->setText(QStringLiteral("00150000"));
    d.EDbrs->setText(QStringLiteral("604000"));
    EXPECT_FALSE(d.BTNok->isEnabled()) << "the description is required";
    d.EDoms->setText(QStringLiteral(" "));
    EXPECT_TRUE(d.BTNok->isEnabled()) << "a space counts as filled";
    d.EDvercode->clear();
    EXPECT_FALSE(d.BTNok->isEnabled());
    // The edits take only what their fields allow.
    QTest::keyClicks(d.EDkl, QStringLiteral("xL"));
    // The field already holds 604000, so the letter is dropped and the digit would be a seventh
    // character; neither key changes the text. Keys are typed because setText is not held to a
    // line edit's validator.
    QTest::keyClicks(d.EDbrs, QStringLiteral("a1"));
    EXPECT_EQ(d.EDkl->text(), QStringLiteral("L"));
    EXPECT_EQ(d.EDbrs->text(), QStringLiteral("604000"));
}

TEST(AutomaticRuleDialog, FillsFromTheRuleRow)
{
    // Kind "0" selects entry 0 of the combo box; both "1" and an empty kind select entry 1.
    const struct {
        const char *soortmed;
        int index;
    } kinds[] = {{"0", 0}, {"1", 1}, {"", 1}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.soortmed);
        TFDMemTable row;
        fillRow(row, {{"oms", " Bankkosten "}, {"vercode", "80370000"}, {"soortmed", k.soortmed}, {"typemed", "101"},
                      {"meddata", "1:4:ABCD\n5:8:EFGH"}, {"kl", "L"}, {"klnr", "000002/000"}, {"brs", ""}});
        TKSB9180bForm d;
        // isVisible() is false for a label in a window that is not shown, so without this the
        // check of LBLtypenote would fail for kind "0".
        d.show();
        EXPECT_TRUE(d.FillFields(row));
        EXPECT_EQ(d.EDoms->text(), QStringLiteral("Bankkosten"));
        EXPECT_EQ(d.CBsoortmed->currentIndex(), k.index);
        EXPECT_EQ(d.LBLtypenote->isVisible(), k.index == 0);
        EXPECT_EQ(d.MEMOmeddata->toPlainText(), QStringLiteral("1:4:ABCD\n5:8:EFGH"));
        EXPECT_TRUE(d.BTNok->isEnabled());
    }
    // A row without the account column: told, and what was filled stays.
    ksb::ui::Presenter::instance().reset();
    ksb::ui::Presenter::instance().setScripted(true);
    // Queued before FillFields runs, because the message box is modal: the scripted answer closes
    // it and lets the call return.
    ksb::ui::Presenter::instance().answer(QStringLiteral("MessageBoxForm"), ksb::ui::Presenter::pressButton(QStringLiteral("BTNok")));
    TFDMemTable partial;
    fillRow(partial, {{"oms", "Huur"}, {"vercode", "00150000"}, {"soortmed", "0"}, {"typemed", "0"}, {"meddata", ""},
                      {"kl", ""}, {"klnr", ""}});
    TKSB9180bForm d;
    // The row lacks the column brs. The result is still true, so the message is the one sign that
    // the filling broke off.
    EXPECT_TRUE(d.FillFields(partial));
    EXPECT_EQ(d.EDoms->text(), QStringLiteral("Huur"));
    const auto shown = ksb::ui::Presenter::instance().takeHistory();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("FOUT : Bij invullen velden"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("brs"))) << shown[0].text.toStdString();
    ksb::ui::Presenter::instance().reset();
}

TEST(AutomaticRuleDialog, F12ClosesOnlyWhenTheCheckPasses)
{
    auto &p = ksb::ui::Presenter::instance();
    p.reset();
    p.setScripted(true);
    bool stayedOpen = false;
    // Runs inside p.exec() below. The first F12 meets empty fields and must leave the dialog open;
    // its visibility has to be read before the second F12, which comes after valid values and
    // closes it.
    p.answer(QStringLiteral("KSB9180bForm"), [&stayedOpen](QDialog &d) {
        auto &dialog = static_cast<TKSB9180bForm &>(d);
        ksb::ui::Presenter::key(d, Qt::Key_F12, {}, QStringLiteral("EDoms"));
        stayedOpen = d.isVisible();
        dialog.EDoms->setText(QStringLiteral("Huur"));
        dialog.EDvercode->setText(QStringLiteral("00150000"));
        dialog.EDbrs->setText(QStringLiteral("610000"));
        ksb::ui::Presenter::key(d, Qt::Key_F12, {}, QStringLiteral("EDoms"));
    });
    TKSB9180bForm d;
    // 1 is QDialog::Accepted: the second F12 confirms the dialog and does not merely close it.
    EXPECT_EQ(p.exec(&d), 1);
    EXPECT_TRUE(stayedOpen);
    p.reset();
}

// The department plan goes into the server's data, and the ledger windows are registered once the
// base SetUp has made dm. The look-up hooks are global, so they are emptied before the base ends
// the session.
class SodaDialogs : public DemoDossierFixture {
protected:
    void prepareServer() override { giveDepartmentPlan(db()); }
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        RegisterLedgerWindows(dm.get());
    }
    void TearDown() override
    {
        ksb::session::accountLookup() = {};
        DemoDossierFixture::TearDown();
    }
};

TEST_F(SodaDialogs, AccountCountsOnlyAfterALookUp)
{
    TKSB9180dForm d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen SODA Rekening"));
    EXPECT_FALSE(d.BTNok->isEnabled());
    d.EDqvbrs->setText(QStringLiteral("657000"));
    QTest::keyClick(d.EDqvbrs, Qt::Key_Return);
    // One account matches: taken at once and described, no window shown.
    EXPECT_TRUE(ksb::ui::Presenter::instance().history().isEmpty());
    EXPECT_TRUE(d.BrsOK);
    EXPECT_EQ(d.EDqvbrs->text(), QStringLiteral("657000"));
    EXPECT_EQ(d.LBLoms->text(), QStringLiteral("Bankkosten"));
    EXPECT_FALSE(d.BTNok->isEnabled()) << "the payroll account is still empty";
    // Typing the payroll account runs no check: the account field is entered and looked up again.
    QTest::keyClicks(d.EDsodarek, QStringLiteral("6570"));
    EXPECT_FALSE(d.BTNok->isEnabled());
    QTest::keyClick(d.EDqvbrs, Qt::Key_Return);
    EXPECT_TRUE(d.BTNok->isEnabled());

    // Several accounts match: the ledger window is shown as chooser; cancelled, the text
    // stays as typed and nothing counts.
    d.EDqvbrs->setText(QStringLiteral("65"));
    // No answer is queued for the chooser, so it comes back without a choice. The description of
    // the earlier match is emptied, and Ok goes off again although the payroll account is still
    // filled.
    QTest::keyClick(d.EDqvbrs, Qt::Key_Return);
    const auto shown = ksb::ui::Presenter::instance().takeHistory();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, QStringLiteral("KSB2000Form"));
    EXPECT_EQ(d.EDqvbrs->text(), QStringLiteral("65"));
    EXPECT_TRUE(d.LBLoms->text().isEmpty());
    EXPECT_FALSE(d.BTNok->isEnabled());
}

TEST_F(SodaDialogs, AChangeNeedsTheAccountConfirmedAgain)
{
    TFDMemTable row;
    fillRow(row, {{"sodarek", " 620200 "}, {"qvbrs", "620000 "}, {"oms", "Bezoldigingen"}});
    TKSB9180dForm d;
    // StelIn turns adding into changing: another title and a locked payroll account. Ok stays off
    // although both fields are filled, until Return has looked 620000 up.
    d.StelIn(row);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wijzigen SODA rekening"));
    EXPECT_EQ(d.EDsodarek->text(), QStringLiteral("620200"));
    EXPECT_EQ(d.EDqvbrs->text(), QStringLiteral("620000"));
    EXPECT_FALSE(d.EDsodarek->isEnabled());
    EXPECT_FALSE(d.BTNok->isEnabled());
    QTest::keyClick(d.EDqvbrs, Qt::Key_Return);
    EXPECT_TRUE(d.BTNok->isEnabled());
    EXPECT_EQ(d.LBLoms->text(), QStringLiteral("Bezoldigingen"));
}

TEST_F(SodaDialogs, DepartmentChosenInTheGridOfThePlan)
{
    TKSB9180eForm add(dm.get());
    add.StelInPlanKode(QStringLiteral("AFD"));
    ASSERT_EQ(add.GRIDarek->rowCount(), 3);
    EXPECT_EQ(add.GRIDarek->item(1, 0)->text(), QStringLiteral("300200"));
    EXPECT_EQ(add.GRIDarek->item(1, 1)->text(), QStringLiteral("Productie"));
    EXPECT_FALSE(add.BTNok->isEnabled());
    // The chosen cell is in the description column, yet EDselarek gets the account of that row,
    // 300300. Ok still waits for the department code.
    add.GRIDarek->setCurrentCell(2, 1);
    EXPECT_EQ(add.EDselarek->text(), QStringLiteral("300300"));
    EXPECT_FALSE(add.BTNok->isEnabled());
    QTest::keyClicks(add.EDsodarek, QStringLiteral("D09"));
    EXPECT_TRUE(add.BTNok->isEnabled());

    // A change opens on the row's analytic account, with Ok enabled.
    TFDMemTable row;
    fillRow(row, {{"sodarek", "D02 "}, {"qvbrs", " 300200"}, {"oms", "Productie"}});
    TKSB9180eForm change(dm.get());
    // The plan comes first, because StelIn selects the row's account among the rows of the grid. "
    // 300200" is found at index 1 in spite of its leading space.
    change.StelInPlanKode(QStringLiteral("AFD"));
    change.StelIn(row);
    change.show();
    EXPECT_EQ(change.windowTitle(), QStringLiteral("Wijzigen SODA Department"));
    EXPECT_FALSE(change.EDsodarek->isEnabled());
    EXPECT_EQ(change.GRIDarek->currentRow(), 1);
    EXPECT_EQ(change.EDselarek->text(), QStringLiteral("300200"));
    EXPECT_TRUE(change.BTNok->isEnabled());

    // A plan without accounts (or with a quote in its code) gives an empty grid.
    TKSB9180eForm none(dm.get());
    // Between the quotes of a query this text would make the condition true for every row; the
    // empty grid shows that its quotes count as part of the code.
    none.StelInPlanKode(QStringLiteral("X' OR 'A'='A"));
    EXPECT_EQ(none.GRIDarek->rowCount(), 0);
}

} // namespace
