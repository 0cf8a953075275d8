// The centralisation accounts window against the stand-in: the check, the lookup with
// Enter, the save, and a refused save.
#include "SettingsFixture.h"

#include "KSB9130.h"
#include "ClientVar.h"
#include "Pickers.h"
#include "QV5Controls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ClientVar;

namespace {

// Gives the tests a small chart of accounts and the parameter rows of fiscal year 1 that refer to
// it, and clears the global account lookup before and after a test.
class CentralisationWindow : public SettingsFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the chart and the rows are written to what it sets
        // up.
        SettingsFixture::SetUp();
        // 499000 is in the chart twice on purpose: the check must refuse an account that it can't
        // match to one single record.
        setChart({{"400000", "Klanten"}, {"440000", "Leveranciers"}, {"451000", "Te betalen BTW"},
                  {"411000", "Terug te vorderen BTW"}, {"550000", "Bank"}, {"570000", "Kas"},
                  {"654000", "Wisselkoersverschillen"}, {"489000", "Omrekeningsverschillen"},
                  {"499000", "Wachtrekening"}, {"499000", "Wachtrekening (2)"}});
        // The fiscal year's rows: every required account, customer 2 empty, row 80 absent.
        const QList<std::pair<int, const char *>> rows = {
            {1, "400000"},  {21, "440000"}, {41, "550000"}, {42, "570000"}, {43, "550000"}, {44, "550000"},
            {45, "550000"}, {46, "550000"}, {47, "550000"}, {48, "550000"}, {49, "489000"}, {61, "451000"},
            {62, "451000"}, {63, "451000"}, {64, "451000"}, {65, "451000"}, {66, "451000"}, {71, "411000"},
            {72, "411000"}, {76, "411000"}};
        // Each row gets the marker 'P2' in par2, which shows later whether a save leaves that slot
        // alone. Only row 1 gets a number in getal1, 777, which the window shows as the activity
        // code field EDactcode.
        for (const auto &[nr, brs] : rows)
            sql(QStringLiteral("INSERT OR REPLACE INTO bjpm1 (dossierid, bjnr, nr, oms, par1, par2, getal1, getal2, "
                               "datum1, datum2) VALUES (1, 1, %1, '', '%2', 'P2', %3, 0, 0, 0)")
                    .arg(nr)
                    .arg(QLatin1String(brs))
                    .arg(nr == 1 ? 777 : 0));
        // The lookup is global, so it starts empty here whatever an earlier test put in it.
        ksb::session::accountLookup() = {};
    }
    void TearDown() override
    {
        // A test may have installed a lambda that refers to its own local variables; those are
        // gone by now, so it must not stay installed.
        ksb::session::accountLookup() = {};
        SettingsFixture::TearDown();
    }
    std::unique_ptr<TKSB9130Form> open()
    {
        // The window has no owner, so the unique_ptr is the one that deletes it. It is shown
        // because the tests look at its visibility and send it keys and clicks.
        auto w = std::make_unique<TKSB9130Form>(dm.get(), nullptr);
        w->show();
        return w;
    }
    static QStringList memo(TKSB9130Form &w) { return w.MEMOctrl->toPlainText().split(u'\n'); }
};

// The first half relies on the check that runs on opening, without a click; the second half breaks
// three accounts and clicks the check.
TEST_F(CentralisationWindow, ReadsTheYearAndChecksEveryAccountAgainstTheChart)
{
    auto w = open();
    EXPECT_EQ(w->TC->currentIndex(), 0) << "opens on the VAT page";
    EXPECT_EQ(w->EDklbrs[0]->text(), QStringLiteral("400000"));
    EXPECT_EQ(w->LBLkloms[0]->text(), QStringLiteral("Klanten"));
    EXPECT_EQ(w->EDactcode->text(), QStringLiteral("777"));
    EXPECT_EQ(memo(*w), QStringList{QStringLiteral("Controle OK !")}) << "optional and row 80 empty: no errors";
    EXPECT_TRUE(w->BTNsave->isEnabled());
    EXPECT_EQ(AantalFouten, 0);

    // Unknown, twice in the chart, and a required account left empty.
    w->EDbtw[1]->setText(QStringLiteral("999999"));
    // This account exists, but twice, and gets the same message as the unknown 999999.
    w->EDfin[2]->setText(QStringLiteral("499000"));
    // An empty required account leaves a gap in its message, hence the two spaces after
    // "Leveranciers 1" in the expected text.
    w->EDlvbrs[0]->clear();
    // This one is valid: it adds no error, and its description must be filled in although other
    // accounts fail.
    w->EDklbrs[1]->setText(QStringLiteral("440000"));
    QTest::mouseClick(w->BTNControle, Qt::LeftButton);
    EXPECT_EQ(memo(*w), (QStringList{QStringLiteral("FOUT : BTW Centralisatierekening 999999 bestaat niet (of niet ingevuld)"),
                                     QStringLiteral("FOUT : FIN/DIV Grootboekrekning 499000 bestaat niet (of niet ingevuld)"),
                                     QStringLiteral("FOUT : Centralisatierekening Leveranciers 1  bestaat niet (of niet "
                                                    "ingevuld)"),
                                     QStringLiteral("3 Fout(en) - Parameters kunnen niet worden opgeslagen")}));
    EXPECT_FALSE(w->BTNsave->isEnabled());
    // The counter matches the three error lines; the fourth line of the memo is the summary.
    EXPECT_EQ(AantalFouten, 3);
    EXPECT_EQ(w->LBLkloms[1]->text(), QStringLiteral("Leveranciers"));
    EXPECT_TRUE(w->LBLbtw[1]->text().isEmpty());
}

TEST_F(CentralisationWindow, EnterLooksTheAccountUpAndTheCheckedAccountsAreSaved)
{
    QStringList asked;
    ksb::session::accountLookup().ZoekRekening = [&asked](QWidget *, const QString &text, int mode) {
        asked << QStringLiteral("%1/%2").arg(text).arg(mode);
        std::optional<ksb::session::PickedAccount> picked;
        if (text == QLatin1String("5700"))
            picked = ksb::session::PickedAccount{QStringLiteral("570000"), QStringLiteral(" Kas "), {}, {}, {}, {}, 0, {}};
        return picked;
    };
    auto w = open();
    ASSERT_TRUE(w->BTNsave->isEnabled());

    w->TC->setCurrentIndex(2);
    // EDfin[1] belongs to parameter row 42, as the saved row further down shows.
    w->EDfin[1]->setFocus();
    w->EDfin[1]->setText(QStringLiteral("5700"));
    QTest::keyClick(w->EDfin[1], Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{QStringLiteral("5700/0")});
    EXPECT_EQ(w->EDfin[1]->text(), QStringLiteral("570000"));
    EXPECT_EQ(w->LBLfin[1]->text(), QStringLiteral("Kas"));
    EXPECT_FALSE(w->BTNsave->isEnabled()) << "a looked-up account must pass the check first";

    // Nothing picked: the typed text stays, the description empties.
    w->EDbtw[0]->setText(QStringLiteral("45"));
    // Key_Enter is the key of the numeric pad; the field above was tested with Key_Return, so both
    // are covered.
    QTest::keyClick(w->EDbtw[0], Qt::Key_Enter);
    EXPECT_EQ(w->EDbtw[0]->text(), QStringLiteral("45"));
    EXPECT_TRUE(w->LBLbtw[0]->text().isEmpty());
    // "45" is not in the chart and would fail the check, so the valid account is put back before
    // saving.
    w->EDbtw[0]->setText(QStringLiteral("451000"));

    w->EDactcode->setText(QStringLiteral("4242"));
    // Row 80 did not exist in the prepared data, so this save has to create it.
    w->ED80->setText(QStringLiteral("654000"));
    QTest::mouseClick(w->BTNControle, Qt::LeftButton);
    ASSERT_TRUE(w->BTNsave->isEnabled()) << w->MEMOctrl->toPlainText().toStdString();
    QTest::mouseClick(w->BTNsave, Qt::LeftButton);
    EXPECT_EQ(takeMessages(), QStringList());
    // A successful save closes the window without a message.
    EXPECT_FALSE(w->isVisible());

    // The fields are description, par1, par2, getal1, getal2 and the two dates. The description
    // was stored empty and is now "Klanten", 777 has become 4242, and 'P2' is still there.
    EXPECT_EQ(row(1, QStringLiteral("bjpm1")), QStringLiteral("Klanten|400000|P2|4242|0|0|0"))
        << "the code changes, the other slots of row 1 stay";
    EXPECT_EQ(row(42, QStringLiteral("bjpm1")), QStringLiteral("Kas|570000|P2|0|0|0|0"));
    // A newly created row has no earlier par2, so that field is empty here, where rows 1 and 42
    // keep 'P2'.
    EXPECT_EQ(row(80, QStringLiteral("bjpm1")), QStringLiteral("Wisselkoersverschillen|654000||0|0|0|0"));
    EXPECT_EQ(row(2, QStringLiteral("bjpm1")), QStringLiteral("|||0|0|0|0")) << "an empty optional account";
    EXPECT_EQ(CentRekFinDiv[1], QStringLiteral("570000")) << "the fiscal year was opened again";
}

TEST_F(CentralisationWindow, ARefusedSaveKeepsTheWindowOpenWithWhatWasTyped)
{
    auto w = open();
    // The level is lowered after opening, so the window reads its data normally and the refusal
    // comes at the save.
    setLevel(1);
    // 570000 is in the chart and passes the check, which leaves the missing rights as the reason
    // for the refusal.
    w->EDfin[0]->setText(QStringLiteral("570000"));
    QTest::mouseClick(w->BTNControle, Qt::LeftButton);
    QTest::mouseClick(w->BTNsave, Qt::LeftButton);
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : bij opslaan parameters"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("onvoldoende rechten"))) << shown[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->EDfin[0]->text(), QStringLiteral("570000"));
    // Section 1 is par1, the account: row 41 still holds 550000, not the 570000 that was typed.
    EXPECT_EQ(row(41, QStringLiteral("bjpm1")).section(u'|', 1, 1), QStringLiteral("550000"));
    EXPECT_EQ(row(1, QStringLiteral("bjpm1")).section(u'|', 3, 3), QStringLiteral("777"));
}

TEST_F(CentralisationWindow, AClosedYearKeepsItsAccountsAndSaysSo)
{
    auto w = open();
    // The year is closed behind the open window's back, so the window still works with what it
    // read while the year was open.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    w->EDfin[0]->setText(QStringLiteral("570000"));
    w->EDactcode->setText(QStringLiteral("4242"));
    QTest::mouseClick(w->BTNControle, Qt::LeftButton);
    // The check looks at the accounts and still passes, so the save reaches the server and the
    // refusal comes from there.
    ASSERT_TRUE(w->BTNsave->isEnabled()) << w->MEMOctrl->toPlainText().toStdString();
    QTest::mouseClick(w->BTNsave, Qt::LeftButton);
    const QStringList shown = takeMessages();
    // The refusal first; the year opened again afterwards says it is closed.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : bij opslaan parameters"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("afgesloten"))) << shown[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    // Both the account in row 41 and the code in row 1 were changed on screen; neither may be
    // stored, so a refused save leaves no partial result in these rows.
    EXPECT_EQ(row(41, QStringLiteral("bjpm1")).section(u'|', 1, 1), QStringLiteral("550000"));
    EXPECT_EQ(row(1, QStringLiteral("bjpm1")).section(u'|', 3, 3), QStringLiteral("777"));
}

} // namespace
