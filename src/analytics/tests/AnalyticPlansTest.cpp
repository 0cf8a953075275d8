// Analytic accounting as a bookkeeper drives it on the demo stand-in: the tree of plans and
// accounts, adding, changing and deleting them through their dialogs, the selections of a
// plan found through the ledger window, the booking proposals of a selection and the
// report selection; a viewer changes nothing.
#include "ANL1000.h"
#include "ANL1030.h"
#include "ANL1040.h"
#include "ANL2000.h"
#include "AnalyticsWindows.h"
#include "DemoDossierFixture.h"
#include "LedgerWindows.h"

#include "ClientVar.h"
#include "KSB2000.h"
#include "Pickers.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QSqlQuery>

using ksb::ui::Presenter;

namespace {

// Gives each test the demo dossier with the analytic and ledger windows registered, plus helpers
// that turn a tree, the tabs or a grid column into texts to compare. The helpers find nodes by
// text each time, because the plans window rebuilds its tree after a dialog and a kept pointer
// would not survive that.
class AnalyticPlans : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the registrations below need its data module.
        DemoDossierFixture::SetUp();
        // The proposal grid shows this symbol behind amounts, so it is fixed here for expectations
        // such as "12.50 €".
        ClientVar::DefaultMuntSymbool = QStringLiteral("€");
        RegisterAnalyticsWindows(dm.get());
        RegisterLedgerWindows(dm.get());
    }
    void TearDown() override
    {
        // The openers captured this test's data module, so they are removed before the base
        // fixture is taken down. The account lookup is shared state too and goes back to its empty
        // value.
        for (const char *cls : {"TKSB9342Form", "TANL1000Form", "TANL2000Form"})
            ksb::session::unregisterOpener(QLatin1String(cls));
        ksb::session::accountLookup() = {};
        DemoDossierFixture::TearDown();
    }
    // The texts of the tree, one line per node, indented by level.
    static QStringList tree(const TANL1000Form &w)
    {
        QStringList out;
        // The iterator visits a parent before its children, so the lines come out in the order
        // seen on screen. With two blanks per level, an account at level 3 gets six. The cast
        // needs every item in the tree to be a TTVObj.
        for (QTreeWidgetItemIterator it(w.TV); *it; ++it) {
            const auto *node = static_cast<const TTVObj *>(*it);
            out << QString(node->Niv * 2, u' ') + node->text(0);
        }
        return out;
    }
    static TTVObj *node(const TANL1000Form &w, const QString &text)
    {
        // Returns the first exact match from the top. "Kostenplaatsen" names both a kind and a
        // plan below it, and this finds the kind. A null result means that no node has the text,
        // which the tests use to show that something is gone.
        for (QTreeWidgetItemIterator it(w.TV); *it; ++it)
            if ((*it)->text(0) == text)
                return static_cast<TTVObj *>(*it);
        return nullptr;
    }
    static void select(TANL1000Form &w, const QString &text)
    {
        TTVObj *n = node(w, text);
        // A failed assertion leaves only this helper; the calling test goes on with the old
        // selection.
        ASSERT_NE(n, nullptr) << text.toStdString();
        w.TV->setCurrentItem(n);
    }
    static QString visibleTab(const TANL1000Form &w)
    {
        // All visible tabs are joined, so a match with a single name also proves that no second
        // tab is showing.
        QStringList shown;
        for (int i = 0; i < w.TCmain->count(); ++i)
            if (w.TCmain->isTabVisible(i))
                shown << w.TCmain->widget(i)->objectName();
        return shown.join(u',');
    }
    // Shows the window and saves its picture when KSB_SCREENSHOTS names a folder.
    static void grab(QWidget &w, const char *name)
    {
        const QString out = qEnvironmentVariable("KSB_SCREENSHOTS");
        if (out.isEmpty())
            return;
        // The picture is taken only after the window is exposed, since before that it may not have
        // been laid out and painted.
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.grab().save(out + u'/' + QLatin1String(name));
    }
    static QStringList cells(const QTableView *grid, int column)
    {
        QStringList out;
        // Reads the display text, so expectations contain the formatted value such as "50.00 %"
        // and not the stored number.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, column).data().toString();
        return out;
    }
};

} // namespace

TEST_F(AnalyticPlans, TheTreeShowsKindsPlansAndAccountsWithTheirBlocks)
{
    // The blocked plan stays in the tree with a suffix. After construction the root is current,
    // and the visible tab then follows the level of the node: root, kind, plan, account.
    TANL1000Form w(dm.get(), nullptr);
    EXPECT_EQ(tree(w), (QStringList{"Analytische Plannen", "  Kostenplaatsen", "    Kostenplaatsen",
                                    "      100100 - Administratie", "      100200 - Verkoop",
                                    "    Vorige afdelingen (Geblokkeerd)", "  Kostendragers", "    Projecten",
                                    "      200001 - Project Noord", "      200002 - Project Zuid"}));
    EXPECT_EQ(visibleTab(w), QStringLiteral("TIroot"));
    select(w, QStringLiteral("Projecten"));
    grab(w, "analytisch-plannen.png");
    select(w, QStringLiteral("Kostendragers"));
    EXPECT_EQ(visibleTab(w), QStringLiteral("TIh"));
    select(w, QStringLiteral("Projecten"));
    EXPECT_EQ(visibleTab(w), QStringLiteral("TId"));
    EXPECT_EQ(w.MEMOcomm->toPlainText(), QStringLiteral("Bouwprojecten per werf."));
    select(w, QStringLiteral("200001 - Project Noord"));
    EXPECT_EQ(visibleTab(w), QStringLiteral("TIarek"));
    EXPECT_EQ(w.MEMOcomm->toPlainText(), QStringLiteral("Werf Antwerpen-Noord."));

    // A blocked account keeps its node selected after the change.
    Presenter::instance().answer(QStringLiteral("ANL1020Form"), [](QDialog &d) {
        // The answer is registered before the click because the click itself opens the dialog. The
        // cast depends on the name ANL1020Form belonging to TANL1020Form.
        auto &a = static_cast<TANL1020Form &>(d);
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Wijzigen Analytische Rekening"));
        // The account number is the key of the stored row, so a change offers it for reading only.
        EXPECT_FALSE(a.EDarek->isEnabled());
        EXPECT_EQ(a.EDoms->text(), QStringLiteral("Project Noord"));
        a.CHBislocked->setChecked(true);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNarek_wijzigen, Qt::LeftButton);
    ASSERT_NE(w.Current(), nullptr);
    EXPECT_EQ(w.Current()->text(0), QStringLiteral("200001 - Project Noord (Geblokkeerd)"));
    // Read straight from the database, so the block is proven to be stored and not just drawn in
    // the tree.
    EXPECT_EQ(column(QStringLiteral("SELECT islocked FROM anlplanr WHERE dossierid = 1 AND arek = '200001'")),
              QStringList{QStringLiteral("J")});
}

// Follows one plan, WERF, from insertion through change to deletion, with two refusals by the
// server in between. The steps build on each other: the change expects sort number 4 from the
// insertion, and the deletion looks for the changed name.
TEST_F(AnalyticPlans, PlansAreAddedChangedAndDeletedThroughTheirDialog)
{
    TANL1000Form w(dm.get(), nullptr);
    select(w, QStringLiteral("Kostendragers"));
    Presenter::instance().answer(QStringLiteral("ANL1010Form"), [](QDialog &d) {
        auto &p = static_cast<TANL1010Form &>(d);
        // Index 1 is the kind Kostendragers, taken over from the node that was selected when the
        // dialog opened.
        EXPECT_EQ(p.CBsoort->currentIndex(), 1) << "the kind of the node";
        EXPECT_FALSE(p.BTNok->isEnabled());
        p.EDplankode->setText(QStringLiteral("   ")); // blanks are for the server to judge
        p.EDoms->setText(QStringLiteral("Werven"));
        EXPECT_TRUE(p.BTNok->isEnabled());
        p.EDplankode->setText(QStringLiteral("WERF"));
        p.EDsortnr->setText(QStringLiteral("4"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNinsertplan, Qt::LeftButton);
    ASSERT_NE(node(w, QStringLiteral("Werven")), nullptr);
    // The parent shows that the new plan was filed under the chosen kind. After an insertion the
    // root is current again, so the later steps select their node anew.
    EXPECT_EQ(node(w, QStringLiteral("Werven"))->parent()->text(0), QStringLiteral("Kostendragers"));
    EXPECT_EQ(w.Current(), w.RootItem);

    // A code the server already has is refused with its reason; the tree stays as stored.
    select(w, QStringLiteral("Kostenplaatsen"));
    Presenter::instance().answer(QStringLiteral("ANL1010Form"), [](QDialog &d) {
        auto &p = static_cast<TANL1010Form &>(d);
        p.EDplankode->setText(QStringLiteral("KOST"));
        p.EDoms->setText(QStringLiteral("Dubbel"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    // Takes away messages from earlier steps, so the list read after the click holds only what
    // this insertion reported.
    messages();
    QTest::mouseClick(w.BTNinsertplan, Qt::LeftButton);
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : Analytisch Plan kon niet worden toegevoegd")));
    EXPECT_EQ(node(w, QStringLiteral("Dubbel")), nullptr);

    // The change shows the stored sort number and keeps it.
    select(w, QStringLiteral("Werven"));
    Presenter::instance().answer(QStringLiteral("ANL1010Form"), [](QDialog &d) {
        auto &p = static_cast<TANL1010Form &>(d);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Wijzigen Analytisch Plan"));
        EXPECT_FALSE(p.EDplankode->isEnabled());
        EXPECT_EQ(p.EDsortnr->text(), QStringLiteral("4"));
        p.EDoms->setText(QStringLiteral("Werven en sites"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNd_wijzigen, Qt::LeftButton);
    ASSERT_NE(w.Current(), nullptr);
    EXPECT_EQ(w.Current()->text(0), QStringLiteral("Werven en sites"));
    // The expected "4/1" is the sort number and the kind: changing only the description must leave
    // both as they were inserted.
    EXPECT_EQ(column(QStringLiteral("SELECT sortnr || '/' || soort FROM anlplanh WHERE dossierid = 1 AND plankode = 'WERF'")),
              QStringList{QStringLiteral("4/1")});

    // Deleting asks first; No keeps it, Yes deletes it.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w.BTNd_verwijderen, Qt::LeftButton);
    EXPECT_NE(node(w, QStringLiteral("Werven en sites")), nullptr);
    // No new selection is made after the No, so the second click also shows that refusing left the
    // plan current.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNd_verwijderen, Qt::LeftButton);
    EXPECT_EQ(node(w, QStringLiteral("Werven en sites")), nullptr);

    // A plan that still has accounts stays, with the server's reason.
    select(w, QStringLiteral("Projecten"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    messages();
    QTest::mouseClick(w.BTNd_verwijderen, Qt::LeftButton);
    shown = messages();
    // Stops here on an empty list, because last() needs an element. Only the last message is
    // compared, so anything reported before the refusal does not matter.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("FOUT : Analytisch Plan kon niet worden verwijderd")));
    EXPECT_NE(node(w, QStringLiteral("Projecten")), nullptr);
}

// Checks the rules for the OK button of the account dialog, then adds and deletes one account and
// finally cancels the dialog.
TEST_F(AnalyticPlans, AccountsTakeExactlySixDigits)
{
    TANL1000Form w(dm.get(), nullptr);
    select(w, QStringLiteral("Projecten"));
    Presenter::instance().answer(QStringLiteral("ANL1020Form"), [](QDialog &d) {
        auto &a = static_cast<TANL1020Form &>(d);
        EXPECT_EQ(a.LBLplanh->text(), QStringLiteral("Projecten"));
        // Each of the first two cases breaks one rule: "20003" has five digits, and three blanks
        // do not count as a description. Only the third, with six digits and a real text, enables
        // OK.
        const struct {
            const char *arek, *oms;
            bool ok;
        } cases[] = {{"20003", "Project Oost", false}, {"200003", "   ", false}, {"200003", "Project Oost", true}};
        for (const auto &c : cases) {
            a.EDarek->setText(QLatin1String(c.arek));
            a.EDoms->setText(QLatin1String(c.oms));
            EXPECT_EQ(a.BTNok->isEnabled(), c.ok) << c.arek << "/" << c.oms;
        }
        // Letters cannot be typed.
        a.EDarek->clear();
        // Typed key by key, because setText does not pass through a validator. Dropping A, B and C
        // from "2A0B0C003" leaves 2, 0, 0, 0, 0, 3. The description of the last case is still in
        // place, so OK can be clicked afterwards.
        QTest::keyClicks(a.EDarek, QStringLiteral("2A0B0C003"));
        EXPECT_EQ(a.EDarek->text(), QStringLiteral("200003"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNd_toevoegen, Qt::LeftButton);
    EXPECT_NE(node(w, QStringLiteral("200003 - Project Oost")), nullptr);

    select(w, QStringLiteral("200003 - Project Oost"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNarek_verwijderen, Qt::LeftButton);
    EXPECT_EQ(node(w, QStringLiteral("200003 - Project Oost")), nullptr);

    // Cancelling still rebuilds and selects the root.
    select(w, QStringLiteral("Projecten"));
    Presenter::instance().answer(QStringLiteral("ANL1020Form"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::mouseClick(w.BTNd_toevoegen, Qt::LeftButton);
    // The plan was selected before the dialog opened, so finding the root current shows that
    // cancelling takes the same path as saving.
    EXPECT_EQ(w.Current(), w.RootItem);
}

// Drives the lookup directly, without a selection window around it. What ends up in the fields
// depends on how many ledger accounts match the typed text, not on the row accepted in the ledger
// window.
TEST_F(AnalyticPlans, ASelectionIsFoundThroughTheLedgerWindow)
{
    TANL1030bForm add(dm.get(), nullptr);
    EXPECT_FALSE(add.BTNok->isEnabled());
    int shown = 0;
    // Counts the ledger windows that open, so a case can also prove that none did. The counter is
    // captured by reference and set back to zero for each case.
    const auto okInLedger = [&shown](QDialog &d) {
        ++shown;
        d.accept();
    };
    const struct {
        const char *typed, *brs, *oms;
        int windows;
    } cases[] = {
        {"610000", "610000", "Huur en huurlasten", 1},  // one hit: that account, after the window
        {"61", "61", "Rekeningen 61", 1},                // several: the text itself
        {"ZZZZ", "ZZZZ", "Rekeningen ZZZZ", 0},          // none: as typed, no window
    };
    for (const auto &c : cases) {
        shown = 0;
        // The description and BrsOk are reset as well, so a pass cannot come from the result of
        // the case before.
        add.EDbrs->setText(QLatin1String(c.typed));
        add.EDoms->clear();
        add.BrsOk = false;
        // An answer is registered only where a window is expected, so none is left over for a
        // later case.
        if (c.windows)
            Presenter::instance().answer(QStringLiteral("KSB2000Form"), okInLedger);
        add.LookupAccount();
        EXPECT_EQ(shown, c.windows) << c.typed;
        EXPECT_EQ(add.EDbrs->text(), QLatin1String(c.brs)) << c.typed;
        EXPECT_EQ(add.EDoms->text(), QString::fromUtf8(c.oms)) << c.typed;
        EXPECT_TRUE(add.BTNok->isEnabled()) << c.typed;
    }

    // Several found and one picked: still the text.
    add.EDbrs->setText(QStringLiteral("61"));
    Presenter::instance().answer(QStringLiteral("KSB2000Form"), [](QDialog &d) {
        auto &ledger = static_cast<TKSB2000Form &>(d);
        // With more than one row, Last() moves to a row other than the first. Accepting it must
        // still give "Rekeningen 61" and not the name of that account. The assertion leaves only
        // this handler, not the test.
        ASSERT_GT(ledger.CDSgrootboek.RecordCount(), 1);
        ledger.CDSgrootboek.Last();
        d.accept();
    });
    add.LookupAccount();
    EXPECT_EQ(add.EDoms->text(), QStringLiteral("Rekeningen 61"));

    // Cancelling the ledger window leaves OK off until the lookup runs again.
    add.BrsOk = false;
    add.CheckFields();
    Presenter::instance().answer(QStringLiteral("KSB2000Form"), Presenter::cancel());
    add.LookupAccount();
    EXPECT_FALSE(add.BTNok->isEnabled());
}

// Starts from the one selection the demo plan KOST has, adds "62" through the dialog and deletes
// it again, which brings the list back to its start.
TEST_F(AnalyticPlans, TheSelectionsOfAPlanAreAddedAndDeleted)
{
    TANL1030Form w(dm.get(), nullptr);
    w.OpenVerd(QStringLiteral("KOST"), QStringLiteral("Kostenplaatsen"));
    EXPECT_EQ(cells(w.GRIDh, 0), QStringList{QStringLiteral("610000")});
    EXPECT_TRUE(w.PM_Bvrst->isEnabled());
    EXPECT_TRUE(w.PM_Verwijderen->isEnabled());
    Presenter::instance().answer(QStringLiteral("ANL1030bForm"), [](QDialog &d) {
        auto &add = static_cast<TANL1030bForm &>(d);
        add.EDbrs->setText(QStringLiteral("62"));
        // Registered inside the first answer, because LookupAccount opens the ledger window on top
        // of the dialog that is still open.
        Presenter::instance().answer(QStringLiteral("KSB2000Form"), [](QDialog &ledger) { ledger.accept(); });
        add.LookupAccount();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    // The menu entry is triggered directly, so no pop-up menu has to be opened.
    w.PM_Toevoegen->trigger();
    EXPECT_EQ(cells(w.GRIDh, 0), (QStringList{QStringLiteral("610000"), QStringLiteral("62")}));
    EXPECT_EQ(cells(w.GRIDh, 1)[1], QStringLiteral("Rekeningen 62"));
    // Deleting works on the current row, so the new line at row 1 is chosen first; otherwise
    // 610000 could be the one to go.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(1, 0));
    w.PM_Verwijderen->trigger();
    EXPECT_EQ(cells(w.GRIDh, 0), QStringList{QStringLiteral("610000")});
}

// Changes, deletes and remakes the proposals of one selection, then empties tables directly to
// reach the states with no lines and no journal. The order matters, since each part starts from
// the rows the one before left behind.
TEST_F(AnalyticPlans, ProposalsAreMadeChangedAndDeleted)
{
    TANL1040Form w(dm.get(), nullptr);
    EXPECT_EQ(w.OpenPlan(QStringLiteral("KOST"), QStringLiteral("610000"), QStringLiteral("Kostenplaatsen - 610000")), 0);
    EXPECT_EQ(w.CurrSoortDoc, QStringLiteral("A"));
    ASSERT_FALSE(w.SLdagb.isEmpty());
    // The window opens on kind A with the first journal of that kind already chosen, so the lines
    // are there without further input.
    EXPECT_EQ(w.CurrDagb, w.SLdagb.first());
    EXPECT_EQ(cells(w.GRIDh, 0), (QStringList{QStringLiteral("100100"), QStringLiteral("100200")}));
    EXPECT_EQ(cells(w.GRIDh, 2), (QStringList{QStringLiteral("50.00 %"), QStringLiteral("50.00 %")}));

    // An amount of 12.5 on the second line; the cursor stays on it.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(1, 0));
    Presenter::instance().answer(QStringLiteral("ANL1040bForm"), [](QDialog &d) {
        auto &c = static_cast<TANL1040bForm &>(d);
        EXPECT_EQ(c.EDbedrag->text(), QStringLiteral("50.00"));
        // Index 1 of this box stands for a percentage and index 0 for an amount: switching to 0
        // below turns "50.00 %" into "12.50 €".
        EXPECT_EQ(c.CBpb->currentIndex(), 1);
        c.EDbedrag->clear();
        // Typing drops the x and keeps the comma, so "1x2,5" reads "12,5" and is saved as 12.50.
        QTest::keyClicks(c.EDbedrag, QStringLiteral("1x2,5"));
        EXPECT_EQ(c.EDbedrag->text(), QStringLiteral("12,5")) << "numbers only";
        c.CBpb->setCurrentIndex(0);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    EXPECT_EQ(cells(w.GRIDh, 2), (QStringList{QStringLiteral("50.00 %"), QStringLiteral("12.50 €")}));
    // RecNo counts from 1, so 2 is the second line: the cursor is back on the changed row after
    // the list was refreshed.
    EXPECT_EQ(w.CDSh.RecNo(), 2);
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    Presenter::instance().answer(QStringLiteral("ANL1040bForm"), [](QDialog &d) {
        auto &c = static_cast<TANL1040bForm &>(d);
        // This time the decimal sign is a point, which is accepted as well. The box is left alone,
        // so the line stays a percentage and shows "12.50 %".
        c.EDbedrag->setText(QStringLiteral("12.5"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    EXPECT_EQ(cells(w.GRIDh, 2), (QStringList{QStringLiteral("12.50 %"), QStringLiteral("12.50 €")}));
    grab(w, "analytisch-boekingsvoorstellen.png");

    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(cells(w.GRIDh, 0), QStringList{QStringLiteral("100200")});
    messages();
    QTest::mouseClick(w.BTNophalen, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Boekingsvoorstellen werden Succesvol opgehaald")});
    // Making the proposals again replaces what was there: the deleted line for 100100 is back and
    // the amount of 12.50 has given way to 50.00 %.
    EXPECT_EQ(cells(w.GRIDh, 2), (QStringList{QStringLiteral("50.00 %"), QStringLiteral("50.00 %")}));

    // An empty list: change and delete off, making on.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM anlbvrst")));
    w.LoadList(-1);
    EXPECT_FALSE(w.BTNwijzigen->isEnabled());
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());
    EXPECT_TRUE(w.BTNophalen->isEnabled());

    // A kind without journals: no journal, no lines, nothing to make.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM dagboeken WHERE dossierid = 1 AND soortdoc = 'F'")));
    w.CBsoortdoc->setCurrentIndex(2);
    EXPECT_EQ(w.CurrSoortDoc, QStringLiteral("F"));
    EXPECT_EQ(w.CBdagb->count(), 0);
    EXPECT_TRUE(w.CurrDagb.isEmpty());
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 0);
    EXPECT_FALSE(w.BTNophalen->isEnabled());
    w.CBsoortdoc->setCurrentIndex(1);
    EXPECT_EQ(w.CurrSoortDoc, QStringLiteral("V"));
    EXPECT_FALSE(w.CurrDagb.isEmpty());
    // The proposal table was emptied above, so kind V has journals but no lines. The button for
    // making proposals therefore depends on having a journal, not on having lines.
    EXPECT_TRUE(w.BTNophalen->isEnabled());
}

// Takes the dialog through a plan with accounts, one without and no plan at all, and checks that
// the start button follows each choice.
TEST_F(AnalyticPlans, TheReportSelectionNeedsAPlanWithAccounts)
{
    // Inserted before the dialog is constructed, since the dialog fills its plan list while it is
    // being built.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("INSERT INTO anlplanh (dossierid, plankode, oms) VALUES (1, 'LEEG', "
                                                    "'Zonder rekeningen')")));
    TANL2000Form d(dm.get(), nullptr);
    QStringList plans;
    for (int i = 0; i < d.CBplannen->count(); ++i)
        plans << d.CBplannen->itemText(i);
    EXPECT_EQ(plans, (QStringList{"Kostenplaatsen", "Zonder rekeningen", "Projecten"})) << "no blocked plan";
    // Index -1 means that nothing is chosen yet, so the user has to pick a plan before the report
    // can start.
    EXPECT_EQ(d.CBplannen->currentIndex(), -1);
    EXPECT_FALSE(d.BTNstart->isEnabled());
    EXPECT_DOUBLE_EQ(d.VanDatum(), ClientVar::BJVanDatum);
    EXPECT_EQ(d.EDvanbrs->text(), QStringLiteral("100000"));

    d.CBplannen->setCurrentIndex(0);
    EXPECT_EQ(d.SelectedPlanKode, QStringLiteral("KOST"));
    // Choosing a plan presets the widest range, from its first account to its last. That already
    // satisfies the start button without another choice.
    EXPECT_EQ(d.CBvanarek->currentText(), QStringLiteral("100100 - Administratie"));
    EXPECT_EQ(d.CBtotarek->currentText(), QStringLiteral("100200 - Verkoop"));
    EXPECT_TRUE(d.BTNstart->isEnabled());
    grab(d, "analytisch-rapport.png");
    d.CBplannen->setCurrentIndex(1);
    EXPECT_EQ(d.CBvanarek->count(), 0);
    EXPECT_FALSE(d.BTNstart->isEnabled()) << "a plan without accounts";
    // Going back to no plan must also clear the stored code, because the main window reads that
    // field and not the box.
    d.CBplannen->setCurrentIndex(-1);
    EXPECT_TRUE(d.SelectedPlanKode.isEmpty());
    EXPECT_FALSE(d.BTNstart->isEnabled());
}

TEST_F(AnalyticPlans, AViewerLooksButChangesNothing)
{
    // The level is lowered before the windows are constructed, so they set up their buttons for a
    // viewer from the start.
    ClientVar::KSBLevel = ulViewer;
    TANL1000Form w(dm.get(), nullptr);
    for (QPushButton *b : {w.BTNbvrst, w.BTNinsertplan, w.BTNd_toevoegen, w.BTNd_wijzigen, w.BTNd_verwijderen,
                           w.BTNarek_wijzigen, w.BTNarek_verwijderen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Opening the selections is only looking, so that button stays on, just as the entry for the
    // proposals does in the next window.
    EXPECT_TRUE(w.BTNd_selbrs->isEnabled());
    TANL1030Form selections(dm.get(), nullptr);
    selections.OpenVerd(QStringLiteral("KOST"), QStringLiteral("Kostenplaatsen"));
    EXPECT_FALSE(selections.PM_Toevoegen->isEnabled());
    EXPECT_FALSE(selections.PM_Verwijderen->isEnabled());
    EXPECT_TRUE(selections.PM_Bvrst->isEnabled());
    TANL1040Form proposals(dm.get(), nullptr);
    proposals.OpenPlan(QStringLiteral("KOST"), QStringLiteral("610000"), QString());
    // The two rows matter: the buttons are also off for an empty list, so only a filled one shows
    // that the level is the cause.
    EXPECT_EQ(proposals.GRIDh->model()->rowCount(), 2);
    for (QPushButton *b : {proposals.BTNophalen, proposals.BTNwijzigen, proposals.BTNverwijderen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}
