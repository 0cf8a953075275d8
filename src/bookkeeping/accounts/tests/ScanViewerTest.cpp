// "Scans tonen" in the account history and the open items: the document file viewer of the
// journals module, one per consultation, following the consultation's current line and
// closed with it.
#include "AccountsFixture.h"

#include "DocumentWindows.h"
#include "KSB0010.h"
#include "KSB2100.h"
#include "KSB2111.h"
#include "PDFViewerFrame.h"

#include "DMForm.h"
#include "Presenter.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {


class ScanViewerTest : public AccountsFixture {
protected:
    void TearDown() override
    {
        // The windows were built on the fixture's dm and relation list, so they go before the base
        // TearDown runs.
        history.reset();
        openItems.reset();
        // The registered document windows are state shared between tests. Clearing them lets
        // another test start without the journals module, as the first half of the test below
        // requires.
        TDMForm::DocumentWindows() = {};
        ksb::ui::Presenter::instance().reset();
        AccountsFixture::TearDown();
    }
    // Searches the owner's whole child tree, so a viewer belonging to another window is not found.
    // A second viewer fails the test but does not stop it, and null means none was opened yet.
    static TKSB0010Form *viewerOf(QWidget *owner)
    {
        const auto viewers = owner->findChildren<TKSB0010Form *>();
        EXPECT_LE(viewers.size(), 1) << "one viewer per window";
        return viewers.isEmpty() ? nullptr : viewers.first();
    }
    static void selectRow(QTableView *grid, int row)
    {
        grid->setCurrentIndex(grid->model()->index(row, 4));
    }

    // Members rather than locals, so that an ASSERT leaving the test body early still has the
    // windows destroyed in TearDown's order.
    std::unique_ptr<TKSB2100Form> history;
    std::unique_ptr<TKSB2111Form> openItems;
};

} // namespace

TEST_F(ScanViewerTest, TheViewerFollowsTheCurrentLineAndClosesWithTheWindow)
{
    relations({{QStringLiteral("K"), kHotel, QStringLiteral("Hotel Zeezicht")}});
    // Without the journals module the button stays off.
    history = std::make_unique<TKSB2100Form>(dm.get());
    history->StelIn(&relationList, true);
    // A single line would leave nothing to move to in the walk further down.
    ASSERT_GT(history->CDSh.RecordCount(), 1);
    EXPECT_FALSE(history->BTNtoonscans->isEnabled());
    history.reset();

    RegisterDocumentWindows(dm.get());
    history = std::make_unique<TKSB2100Form>(dm.get());
    history->StelIn(&relationList, true);
    history->show();
    selectRow(history->GRIDh, 0);
    ASSERT_TRUE(history->BTNtoonscans->isEnabled());
    QTest::mouseClick(history->BTNtoonscans, Qt::LeftButton);
    TKSB0010Form *viewer = viewerOf(history.get());
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->PDFViewerFrame->CurrVolgnr, history->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());

    // Another line: the viewer shows that line's document; pressed again, the same viewer.
    const int first = history->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    // Several lines can share one document. With volgnr 7, 7, 9 the walk passes row 1 and stops at
    // row 2; if no line differs, row ends equal to RecordCount and the assertion below fails.
    int row = 1;
    while (row < history->CDSh.RecordCount()) {
        selectRow(history->GRIDh, row);
        if (history->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger() != first)
            break;
        ++row;
    }
    ASSERT_LT(row, history->CDSh.RecordCount()) << "a line of another document";
    EXPECT_EQ(viewer->PDFViewerFrame->CurrVolgnr, history->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
    viewer->close();
    QTest::mouseClick(history->BTNtoonscans, Qt::LeftButton);
    // Comparing pointers shows that closing the viewer only hid it and that the button brought the
    // same object back.
    EXPECT_EQ(viewerOf(history.get()), viewer);
    EXPECT_TRUE(viewer->isVisible());
    history->close();
    // Reads through the old pointer, so closing the window must hide its viewer without deleting
    // it.
    EXPECT_FALSE(viewer->isVisible());

    // The open items offer the same viewer.
    openItems = std::make_unique<TKSB2111Form>(dm.get());
    openItems->StelIn2(&relationList, true);
    openItems->show();
    ASSERT_GT(openItems->CDSh.RecordCount(), 0);
    selectRow(openItems->GRIDh, 0);
    ASSERT_TRUE(openItems->BTNtoonscans->isEnabled());
    QTest::mouseClick(openItems->BTNtoonscans, Qt::LeftButton);
    viewer = viewerOf(openItems.get());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->PDFViewerFrame->CurrVolgnr, openItems->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
    openItems->close();
    EXPECT_FALSE(viewer->isVisible());
}
