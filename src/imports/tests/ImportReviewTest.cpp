// The review of one import file against the demo stand-in, driven as a user would: the
// counters and their colours, row heights from the check's results, the relation summary,
// linking a supplier through the relations window, creating one, the check as job 1001,
// reset, booking into the journal, and a viewer's writes refused by the server.
#include "ImportsFixture.h"

#include "ClientVar.h"
#include "IMP1010.h"
#include "JobInterface.h"
#include "Presenter.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using ksb::ui::Presenter;
using namespace ClientVar;

namespace {

class ImportReview : public ImportsFixture {
protected:
    // The form keeps a pointer to dm without owning it, so it goes before the fixture is torn
    // down. When the window has already freed itself, review is null and the delete does nothing.
    void TearDown() override
    {
        delete review.data();
        ImportsFixture::TearDown();
    }
    // Finds the file's number by its description and keeps it in impnr, which docValue needs: call
    // open before docValue.
    TIMP1010Form *open(const char *oms = "Aankopen van het webportaal")
    {
        impnr = value(QStringLiteral("SELECT impnr FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A' AND oms = ?"),
                      {QLatin1String(oms)})
                    .toInt();
        review = new TIMP1010Form(dm.get(), nullptr);
        EXPECT_TRUE(review->OpenIMP(QStringLiteral("A"), QLatin1String(oms), impnr));
        review->show();
        return review.data();
    }
    // Puts both the table's cursor and the grid's current cell on the document. RecNo counts from
    // 1 and model rows from 0, so record 2 is row 1. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void choose(const char *doc)
    {
        ASSERT_TRUE(review->CDSh.Locate(QStringLiteral("doc"), QLatin1String(doc)));
        review->GRIDh->setCurrentIndex(review->GRIDh->model()->index(review->CDSh.RecNo() - 1, 2));
    }
    QStringList counters() const
    {
        return {review->LBLstatus1->text(), review->LBLstatus2->text(), review->LBLstatus3->text()};
    }
    // Reads the stored value, not the one on screen. A column name cannot be bound as a parameter,
    // so it is put into the SQL text: pass only fixed names. The number and the document are
    // bound.
    QString docValue(const char *column, const char *doc)
    {
        return value(QStringLiteral("SELECT %1 FROM ksbimpdoc WHERE dossierid = 1 AND soortdoc = 'A' AND impnr = ? AND "
                                    "doc = ?")
                         .arg(QLatin1String(column)),
                     {impnr, QLatin1String(doc)});
    }
    void yes()
    {
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    }
    // Becomes null by itself when the window is deleted, which TearDown and the test of the closed
    // window rely on.
    QPointer<TIMP1010Form> review;
    int impnr = 0;
};

} // namespace

TEST_F(ImportReview, ShowsTheCountersRowHeightsAndTheRelationSummary)
{
    auto *w = open();
    EXPECT_EQ(w->LBLtitel->text(), QStringLiteral("Aankoopdocumenten : Aankopen van het webportaal"));
    EXPECT_EQ(w->pm_SetKL->text(), QStringLiteral("Leverancier instellen"));
    // Two documents with errors, one approved, and none of the three booked.
    EXPECT_EQ(counters(), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0/3")}));
    EXPECT_TRUE(w->LBLstatus1->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_TRUE(w->LBLstatus3->styleSheet().contains(QStringLiteral("#FF0000")));
    ASSERT_EQ(w->ILHeights.size(), 3);
    // ILHeights holds a height in text lines per row, so a row with two lines is 2 * GridRowHeight
    // high.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->GRIDh->rowHeight(i), w->ILHeights[i] * GridRowHeight);
    // Three lines of results must give a row three lines high. The empty klbtwnr must leave no
    // trace in the relation summary, which ends at the country.
    sql(QStringLiteral("UPDATE ksbimpdoc SET lastresults = 'een\ntwee\ndrie', klnaam1 = 'Nieuwe Leverancier BV', "
                       "kladres = 'Kerkstraat 1', klpc = '1000', klgem = 'Brussel', klisoland = 'BE', klbtwnr = '' "
                       "WHERE doc = 'IMP-0102'"));
    // The update went round the window, so it has to read again. That puts the cursor on the first
    // row, and the document is chosen after it.
    w->LeesDocumenten(-1);
    choose("IMP-0102");
    EXPECT_EQ(w->GRIDh->rowHeight(w->CDSh.RecNo() - 1), 3 * GridRowHeight);
    EXPECT_EQ(w->LBLklinfo->text(), QStringLiteral("Nieuwe Leverancier BV, Kerkstraat 1 1000 Brussel, BE"));
    EXPECT_TRUE(w->BTNsteklantin->isEnabled());
    EXPECT_TRUE(w->pm_InsertKL->isEnabled());
    screenshot(w, "import-review");
}

TEST_F(ImportReview, LinksASupplierThroughThePickerCreatesOneAndChecksAsAJob)
{
    auto *w = open();
    // The supplier of the unknown number, picked in the relations window.
    choose("IMP-0102");
    // The relations window opens during the click, so the key that picks the current relation is
    // registered first.
    Presenter::instance().answer(QStringLiteral("DOS1000Form"), Presenter::pressKey(Qt::Key_F12));
    w->BTNsteklantin->click();
    const QString picked = docValue("klnr", "IMP-0102");
    // The number must exist among the suppliers (kl = 'L'); a count of 1 rules out that the
    // unknown number was left in place.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L' AND klnr = ?"), {picked}),
              QStringLiteral("1"))
        << "an existing supplier in place of 999: " << picked.toStdString();
    EXPECT_EQ(w->CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("IMP-0102")) << "back on its row";

    // A new supplier from the imported data.
    messages();
    w->pm_InsertKL->trigger();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Klant/Leverancier succesvol aangemaakt !")});
    // The document now has the number of the new supplier, and that record must carry the imported
    // name.
    const QString created = docValue("klnr", "IMP-0102");
    EXPECT_EQ(value(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'L' AND klnr = ?"), {created}),
              QStringLiteral("Nieuwe Leverancier BV"));

    // The check runs as job 1001 and the counters follow.
    w->BTNcheck->click();
    // The click only submits the job. It waits until runPendingJobs runs it, so the check is
    // certain to be still running here.
    EXPECT_TRUE(w->CheckRunning());
    ksb::standin::runPendingJobs(db());
    ASSERT_TRUE(waitFor([w] { return !w->CheckRunning(); }, 10000));
    // With its supplier settled, IMP-0102 moves from the errors to the approved: 2, 1 and 0/3
    // become 1, 2 and 0/3.
    EXPECT_EQ(counters(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0/3")}));

    // Booking puts the approved ones in the purchase journal.
    w->BTNbook->click();
    // The two approved documents become booked, so approved drops to 0 and booked rises to 2/3;
    // IMP-0103 keeps its error.
    EXPECT_EQ(counters(), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2/3")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND doc IN "
                                   "('IMP-0101', 'IMP-0102')")),
              QStringLiteral("2"));

    // Reset all leaves the booked ones as they are; No to the question still reads again.
    yes();
    w->pm_ResetAll->trigger();
    EXPECT_EQ(counters(), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2/3")}));
    // An empty and a null QString compare equal, so this holds whether the reset stores an empty
    // text or NULL.
    EXPECT_EQ(docValue("lastresults", "IMP-0103"), QString());
}

TEST_F(ImportReview, AViewersWritesAreRefusedAndShownWithTheServersTexts)
{
    auto *w = open();
    // Lowered after opening, so the window has its list and only the writes meet the lower level.
    setLevel(1);
    choose("IMP-0101");
    messages();
    w->BTNbook->click();
    w->BTNdelete->click();
    const QStringList shown = messages();
    // click() does nothing on a disabled button, so two texts also show that both buttons can
    // still be pressed at this level.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("FOUT : Documenten kunnen niet worden geboekt !")));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("FOUT : Document kan niet worden verwijderd !")));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("onvoldoende rechten")));
    EXPECT_EQ(counters(), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0/3")}));
    // The check is refused when it is submitted.
    w->BTNcheck->click();
    // No job is run or waited for: a refused submit must leave the window ready at once.
    EXPECT_FALSE(w->CheckRunning());
}

TEST_F(ImportReview, ACheckRefusedWhenItRunsShowsTheJobsNoticeAndLeavesTheList)
{
    auto *w = open();
    w->BTNcheck->click();
    ASSERT_TRUE(w->CheckRunning());
    setLevel(1); // no longer allowed when the job runs: it fails without a result
    // Empties the history, so that the notices counted below come from the job's end and not from
    // its start.
    Presenter::instance().takeHistory();
    ksb::standin::runPendingJobs(db());
    ASSERT_TRUE(waitFor([w] { return !w->CheckRunning(); }, 10000));
    QStringList notices;
    // The history holds all that was presented; only the "tray" entries are the job's notices.
    for (const auto &shown : Presenter::instance().takeHistory())
        if (shown.name == QLatin1String("tray"))
            notices << shown.title + QLatin1Char('|') + shown.text;
    ASSERT_EQ(notices.size(), 1);
    // The same counters as after opening: a check without a result must not change the list.
    EXPECT_EQ(counters(), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0/3")}));
}

TEST_F(ImportReview, ACheckThatEndsAfterTheWindowClosedDoesNotReachIt)
{
    auto *w = open();
    w->BTNcheck->click();
    w->close(); // frees itself
    // The window is deleted later, from the event loop, so the test waits for it. From here w is
    // dangling and only review may be asked.
    ASSERT_TRUE(waitFor([this] { return review.isNull(); }));
    ksb::standin::runPendingJobs(db());
    // The form is gone, so a handover that still called it would touch freed memory. Waiting until
    // no finished job 1001 is left makes sure that the handover takes place within this test.
    EXPECT_TRUE(waitFor([this] {
        return value(QStringLiteral("SELECT COUNT(*) FROM agsm WHERE method = 1001 AND status = 3")) == QLatin1String("0");
    }, 10000)) << "the poller handed the finished job over";
}
