// The account lookup as the entry windows use it, through the session's hook: the text
// normalisation, a unique hit taken unseen, the picker window for several or none, Enter
// and double click picking only a current row, Escape cancelling.
#include "LedgerFixture.h"

#include "KSB2000.h"
#include "LedgerWindows.h"
#include "Pickers.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Drives the account picker by the route the entry windows take, the session's accountLookup hook,
// which RegisterLedgerWindows fills from dm. A test first queues a script with the presenter for
// the dialog named KSB2000Form, then calls pick(), which runs the lookup and hands back the chosen
// account or nothing. The script has to be queued first, because it plays while the lookup is
// still waiting for its window. Afterwards shownPickers() tells from the presenter's history how
// often the picker came up.
class LookupTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        RegisterLedgerWindows(dm.get());
    }
    void TearDown() override
    {
        // The hook and the opener belong to the session and not to this fixture. They are dropped
        // before the base class tears down, so that nothing registered for this test's dm is left
        // for a later test.
        ksb::session::accountLookup() = {};
        ksb::session::unregisterOpener(QStringLiteral("TKSB2000Form"));
        LedgerFixture::TearDown();
    }
    std::optional<ksb::session::PickedAccount> pick(const QString &text)
    {
        return ksb::session::accountLookup().ZoekRekening(nullptr, text, 0);
    }
    static void pressOnGrid(QDialog &d, int key)
    {
        auto *grid = d.findChild<QTableView *>(QStringLiteral("GRIDar"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key(key));
    }
    // Keeps the picker's entries and skips other dialogs in the history, so a message box would
    // not count as a picker.
    QList<Presenter::Shown> shownPickers()
    {
        QList<Presenter::Shown> pickers;
        for (const auto &s : Presenter::instance().takeHistory())
            if (s.name == QLatin1String("KSB2000Form"))
                pickers << s;
        return pickers;
    }
};

} // namespace

TEST(SearchText, IsNormalisedBeforeItIsSent)
{
    // Six digits stand for one account and go out as they are, shorter input gets a closing %.
    // Blanks inside a number drop out, so "1234 56" becomes "123456"; a star turns into % after
    // four digits but simply disappears after six.
    const struct {
        const char *typed, *sent;
    } cases[] = {
        {"", "%"},           {"604000", "604000"}, {" 604000 ", "604000"}, {"70", "70%"},    {"1234 56", "123456"},
        {"6040*", "6040%"}, {"604000*", "604000"}, {"kas", "kas%"},         {"a_b", "a b%"}, {"-1", "-1%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TKSB2000Form::NormaliseSearchText(QLatin1String(c.typed)), QLatin1String(c.sent));
    }
}

TEST_F(LookupTest, AUniqueHitIsTakenWithoutTheWindow)
{
    const auto picked = pick(QStringLiteral("6040*"));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->brs, QStringLiteral("604000"));
    EXPECT_EQ(picked->oms, QStringLiteral("Aankopen handelsgoederen"));
    EXPECT_EQ(picked->btwca, QStringLiteral("A81"));
    EXPECT_EQ(picked->aftrekp, 100.0);
    EXPECT_EQ(picked->btwt, QStringLiteral("4"));
    EXPECT_EQ(picked->anal, QStringLiteral("N"));
    EXPECT_TRUE(shownPickers().isEmpty());
    // Blanks between the digits of a number find that account exactly.
    ASSERT_TRUE(pick(QStringLiteral("6130 00")));
    EXPECT_TRUE(shownPickers().isEmpty());
}

TEST_F(LookupTest, SeveralHitsShowThePickerWhereEnterPicksAndEscapeCancels)
{
    // "70%" matches 700000 and 705000. Down moves to the second, so getting 705000 back shows that
    // the current row was picked and not just the first one.
    Presenter::instance().answer(QStringLiteral("KSB2000Form"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDsel"))->text(), QStringLiteral("70%"));
        QTest::keyClick(d.findChild<QTableView *>(QStringLiteral("GRIDar")), Qt::Key_Down);
        pressOnGrid(d, Qt::Key_Return);
    });
    const auto picked = pick(QStringLiteral("70"));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->brs, QStringLiteral("705000"));
    EXPECT_EQ(picked->btwcv, QStringLiteral("V21"));

    Presenter::instance().answer(QStringLiteral("KSB2000Form"), [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(pick(QStringLiteral("70")));
    const auto shown = shownPickers();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].leftOpen);
    EXPECT_FALSE(shown[1].leftOpen);
}

TEST_F(LookupTest, AnEmptyListPicksNothingUntilASearchFindsRows)
{
    Presenter::instance().answer(QStringLiteral("KSB2000Form"), [](QDialog &d) {
        auto *grid = d.findChild<QTableView *>(QStringLiteral("GRIDar"));
        // "999" matches no account, so the picker opens with an empty grid. Both ways of picking
        // are tried on it, and the window must survive both.
        pressOnGrid(d, Qt::Key_Return);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        EXPECT_TRUE(d.isVisible());
        // Searching again inside the window with Enter in the search field.
        Presenter::setText(d, QStringLiteral("EDsel"), QStringLiteral("570000"));
        QTest::keyClick(d.findChild<QLineEdit *>(QStringLiteral("EDsel")), Qt::Key_Return);
        // A failing ASSERT in a script leaves the script and not the test; the check on picked
        // below then decides.
        ASSERT_EQ(grid->model()->rowCount(), 1);
        // visualRect answers in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the grid itself.
        const QRect cell = grid->visualRect(grid->model()->index(0, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    const auto picked = pick(QStringLiteral("999"));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->brs, QStringLiteral("570000"));
}

TEST_F(LookupTest, BrowsingShowsTheWindowAndPicksNothing)
{
    Presenter::instance().answer(QStringLiteral("KSB2000Form"), [](QDialog &d) { pressOnGrid(d, Qt::Key_Return); });
    // pick() takes a full number such as 613000 unseen, while Browse shows the window for one as
    // well.
    ksb::session::accountLookup().Browse(nullptr, QStringLiteral("604000"));
    EXPECT_EQ(shownPickers().size(), 1);
}
