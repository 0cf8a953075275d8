// The statement and entry window driven as a user would, against the stand-in with the
// demo dossier: stepping through the bank journal, the check and the definitive booking,
// removing lines, the frames of a line, the balances and the rate, and what a viewer and a
// closed year are offered.
#include "DemoDossierFixture.h"
#include "StandsUnder.h"
#include "DocumentWindows.h"
#include "KSB0110.h"
#include "KSB0111.h"
#include "KSB0112.h"
#include "KSB0113.h"
#include "KSB0102.h"
#include "KSB0107.h"
#include "KSB0108.h"
#include "KSB0109.h"
#include "KSB0200.h"
#include "LedgerWindows.h"

#include "Answers.h"
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "Pickers.h"
#include "Presenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QSqlError>
#include <QSqlQuery>
#include <QHeaderView>

#include <cstdlib>
#include <QTest>

#include <mutex>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// The wrapped server handlers record what the window sends: document reads, check runs and the
// amounts of the last updated line. The tests drive the real window through clicks and keys, then
// compare its widgets, the database and these recordings. m_mutex guards the recording, since a
// handler need not run on the test's own thread.
class StatementWindow : public DemoDossierFixture {
protected:
    // Each wrapper first fetches the handler already registered, captures it by value and
    // registers itself under the same name. Fetching has to come before addHandler, otherwise the
    // wrapper would find itself and the original would be lost.
    void prepareServer() override
    {
        // Counts the document reads per document and the checks, and keeps the last line
        // change as the server received it; a test may impose a check result.
        auto getD = server->handler(QStringLiteral("B_DOC_GetD"));
        server->addHandler(QStringLiteral("B_DOC_GetD"), [this, getD](ksb::standin::Call &c) {
            // A record of another type makes the cast null; nothing is noted then, but the call is
            // still passed on below.
            if (auto rec = c.inRecord(0); auto *info = dynamic_cast<TDOCInfo *>(rec.get())) {
                // The lock ends with this block, so the real read runs outside it.
                std::lock_guard lock(m_mutex);
                // Gives entries such as "BANK/1". The journal code is trimmed so that padding in
                // the record cannot break the comparison in a test.
                reads << QStringLiteral("%1/%2").arg(info->Dagb.trimmed()).arg(info->Volgnr);
            }
            getD(c);
        });
        auto check = server->handler(QStringLiteral("B_DOC_FD_CheckDocument"));
        server->addHandler(QStringLiteral("B_DOC_FD_CheckDocument"), [this, check](ksb::standin::Call &c) {
            std::lock_guard lock(m_mutex);
            // Counted before the branch, so an imposed result counts as a check just like a real
            // one.
            ++checks;
            if (!imposedCheck) {
                check(c);
                return;
            }
            // Starts from a successful result and changes just the counts and the text. The 2
            // errors and 1 warning match the three lines of ExtMss, which the window shows under
            // its own summary line.
            auto r = ksb::standin::okResult();
            r->xErr = 2;
            r->xWarn = 1;
            r->ExtMss = QStringLiteral("Eerste fout\nTweede fout\nEen waarschuwing");
            c.setRecord(c.resultOrdinal(), *r);
        });
        auto update = server->handler(QStringLiteral("B_DOC_D2_Update"));
        server->addHandler(QStringLiteral("B_DOC_D2_Update"), [this, update](ksb::standin::Call &c) {
            // The line is the second input record of this call, unlike B_DOC_GetD, where the
            // document is the first.
            if (auto rec = c.inRecord(1); auto *line = dynamic_cast<TDOCd2 *>(rec.get())) {
                std::lock_guard lock(m_mutex);
                // Copied before the real update runs, so it holds what the client sent, whatever
                // the server then makes of it.
                sentLine = {line->DBDoc, line->CRDoc, line->Bedrag};
            }
            update(c);
        });
    }
    void setClientState() override
    {
        // The base class goes first, so that the assignments below have the last word.
        DemoDossierFixture::setClientState();
        // Window positions go to the test's own folder.
        ParFolder = dir.path() + u'/';
        // These are globals that outlive a test. Setting them here gives each test an open year in
        // which definitive booking is allowed; a test that wants a closed year changes
        // BJAfgesloten itself before it opens the window.
        BJKanErGeboektWorden = true;
        BJAfgesloten = false;
        DefaultMunt = QStringLiteral("EUR");
        DefaultDec = 2;
    }
    void readParameters() override
    {
        DemoDossierFixture::readParameters();
        ASSERT_TRUE(dm->LeesDOSPar(false, false, false, false, true, false, false, false, false, false, false));
        // Set again after LeesDOSPar, so that the tests run in EUR whatever that call left in the
        // variable.
        DefaultMunt = QStringLiteral("EUR");
    }
    void TearDown() override
    {
        // The window was built on dm, so it goes before the base class takes down what it set up.
        // The two callbacks are cleared because RegisterDocumentWindows binds them to this test's
        // dm, and a later test must not reach that through them.
        window.reset();
        TDMForm::DocumentWindows().BrowseFinancieelDivers = nullptr;
        TDMForm::DocumentWindows().OpenFinancieelDivers = nullptr;
        DemoDossierFixture::TearDown();
        ParFolder.clear();
    }

    // Opens a document in a fresh window and returns a reference to it. A second call destroys the
    // earlier window, so references obtained from a previous open() must not be used after it.
    TKSB0200Form &open(const char *dagb, int volgnr, const char *soortdoc = "F")
    {
        window = std::make_unique<TKSB0200Form>(dm.get());
        window->show();
        // The tests send keys and look at the keyboard focus, which a window has just when it is
        // active; hence the wait.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_TRUE(window->OpenDoc(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr, -1, -1));
        return *window;
    }
    // Changes the database behind the window's back, which is how the tests play another user. An
    // open window keeps showing its old data until it reads again, for example after F5. A failing
    // statement ends this helper but not the calling test.
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << q.lastError().text().toStdString();
    }
    // Gives the first value as text, so amounts compare without padding: 302.50 comes back as
    // "302.5". With no rows it gives an empty string instead of failing.
    QString value(const QString &query) { return column(query).value(0); }
    QStringList takeReads()
    {
        std::lock_guard lock(m_mutex);
        // Hands over the list and leaves it empty, so each call reports the reads since the
        // previous one.
        return std::exchange(reads, {});
    }
    int checkCount()
    {
        std::lock_guard lock(m_mutex);
        // A running total that is not reset; compare it before and after a step.
        return checks;
    }
    static void click(QPushButton *b)
    {
        // A simulated click on a hidden or disabled button would have no effect and the test would
        // fail later for an unclear reason. Stopping here names the button instead.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // The typed text replaces the selection, so the old value does not have to be cleared
        // first. Real key events also trigger the signals that user editing gives, which setText
        // does not do in full.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void selectLine(int row)
    {
        // Rows count from 0, so row 1 is the second line in the grid. This works on the window
        // opened last.
        window->GRIDd2->setCurrentIndex(window->GRIDd2->model()->index(row, 4));
    }
    static void answer(const char *button)
    {
        // Queues the answer for the next message box, so it has to be called before the click or
        // key that raises the question.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QLatin1String(button)));
    }

    std::unique_ptr<TKSB0200Form> window;
    std::mutex m_mutex;
    QStringList reads;
    int checks = 0;
    // Set to true to make the check handler return the fixed result of 2 errors and 1 warning from
    // then on.
    bool imposedCheck = false;
    // The amounts of the last line update received. The sign of bedrag runs against debit: a line
    // of 70 debit arrives as db 70, cr 0, bedrag -70.
    struct Sent {
        double db = 0, cr = 0, bedrag = 0;
    } sentLine;
};

// The list a journals browser binds: the documents of a journal, keyed as the window reads them.
void fillList(ksb::memtable::TFDMemTable &list, const QList<std::pair<const char *, int>> &rows)
{
    using ksb::memtable::FieldType;
    for (const char *f : {"bjnr", "volgnr", "lynnr", "lynnr2"})
        list.AddField(QLatin1String(f), FieldType::Integer);
    list.AddField(QStringLiteral("soortdoc"), FieldType::String, 1);
    list.AddField(QStringLiteral("dagb"), FieldType::String, 6);
    list.Open();
    for (const auto &[dagb, volgnr] : rows) {
        list.Append();
        list.FieldByName(QStringLiteral("bjnr")).SetAsInteger(1);
        // The document kind follows from the journal: AANK gives "A", the others "F". The stepping
        // test relies on that one differing row to make the window close.
        list.FieldByName(QStringLiteral("soortdoc")).SetAsString(QLatin1String(dagb) == QLatin1String("AANK") ? "A" : "F");
        list.FieldByName(QStringLiteral("dagb")).SetAsString(QLatin1String(dagb));
        list.FieldByName(QStringLiteral("volgnr")).SetAsInteger(volgnr);
        // With -1 in both line fields the row points at the document as a whole.
        list.FieldByName(QStringLiteral("lynnr")).SetAsInteger(-1);
        list.FieldByName(QStringLiteral("lynnr2")).SetAsInteger(-1);
        list.Post();
    }
    // Appending leaves the cursor on the last row. The browser opens on the current row, so it has
    // to go back to the first.
    list.First();
}

} // namespace

TEST_F(StatementWindow, StepsThroughTheBankJournalLoadingOnlyTheRowItStopsOn)
{
    // Fills the callbacks in DocumentWindows(); BrowseFinancieelDivers below cannot be called
    // before this.
    RegisterDocumentWindows(dm.get());
    ksb::memtable::TFDMemTable list;
    fillList(list, {{"BANK", 1}, {"BANK", 2}, {"BANK", 3}, {"AANK", 1}});
    QWidget *created = nullptr;
    QWidget owner;
    int added = 0;
    // The callback puts the new window in created and follows the cursor of list. The lambda is
    // what the window calls when the user asks for another document.
    TDMForm::DocumentWindows().BrowseFinancieelDivers(created, &owner, list, true, [&] { ++added; });
    auto *w = qobject_cast<TKSB0200Form *>(created);
    ASSERT_NE(w, nullptr);
    // The load runs from a timer, so the test waits until both the header and its dataset are
    // there.
    ASSERT_TRUE(waitFor([&] { return w->CurrDOCh.Volgnr == 1 && w->CDSh.Active(); }));
    EXPECT_EQ(takeReads(), QStringList{"BANK/1"});

    // The booked first statement: its header, one total that is 0, no new lines.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Financieel Uittreksel  (Boekstuknummer 1.F.BANK.1)"));
    EXPECT_EQ(w->TCh->currentWidget(), w->TIh_fin);
    EXPECT_EQ(w->EDfin_dagb->text(), QStringLiteral("Bank (BANK)"));
    EXPECT_EQ(w->EDfin_doc->text(), QStringLiteral("00000001"));
    EXPECT_EQ(w->EDfin_bs->text(), QStringLiteral("12 500.00"));
    EXPECT_EQ(w->EDfin_es->text(), QStringLiteral("14 315.00"));
    // The statement goes from 12 500.00 to 14 315.00, a movement of 1 815.00. A remainder of 0.00
    // means that its one booking line accounts for all of it.
    EXPECT_EQ(w->LBLtotcr->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(w->LBLtotdb->isVisibleTo(w));
    EXPECT_EQ(w->CDSd2.RecordCount(), 1) << "the bank's own line is the movement, not a booking line";
    EXPECT_EQ(w->CurrEditLevel, TDocEditLevel::elDefGeboekt);
    EXPECT_FALSE(w->PANELmain_body_buttonsright->isVisibleTo(w));
    EXPECT_FALSE(w->BTNmain_defboeken->isEnabled());
    EXPECT_TRUE(w->BTNmain_btw->isEnabled());
    EXPECT_TRUE(w->BTNmain_insertnew->isEnabled());

    // Two steps before the timer fires load the row it stops on, once.
    QTest::keyClick(w->GRIDd2, Qt::Key_F7);
    QTest::keyClick(w->GRIDd2, Qt::Key_F7);
    ASSERT_TRUE(waitFor([&] { return w->CurrDOCh.Volgnr == 3; }));
    // BANK/2 is absent: the second key moved the cursor on before the pending load ran, so the row
    // passed over cost no read.
    EXPECT_EQ(takeReads(), QStringList{"BANK/3"});
    QTest::keyClick(w->GRIDd2, Qt::Key_F8);
    ASSERT_TRUE(waitFor([&] { return w->CurrDOCh.Volgnr == 2; }));
    EXPECT_EQ(takeReads(), QStringList{"BANK/2"});
    // Statement 2 is still provisional, so the level changes with the document while the window
    // stays the same.
    EXPECT_EQ(w->CurrEditLevel, TDocEditLevel::elD2);

    // "+" asks the browser for the next document.
    QTest::keyClick(w->GRIDd2, Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(added, 1);

    // A purchase invoice in the list closes the window.
    list.Last();
    // Moving the list to AANK 1 is enough; the window reacts to the cursor without any key.
    EXPECT_FALSE(w->isVisible());
    // Closing merely hid the window. It is deleted here, while list and added, which it still
    // refers to, exist.
    delete created;
}

TEST_F(StatementWindow, AWindowOpenedOnItsOwnDoesNotStepOrAdd)
{
    RegisterDocumentWindows(dm.get());
    ksb::memtable::TFDMemTable unused;
    QWidget owner;
    TDMForm::DocumentWindows().OpenFinancieelDivers(&owner, unused, 1, QStringLiteral("D"), QStringLiteral("DIV"), 3, 1, 1);
    // This callback hands back no pointer, so the window is looked up among the children of owner,
    // which also destroys it at the end of the test.
    auto *w = owner.findChild<TKSB0200Form *>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TCh->currentWidget(), w->TIh_div);
    EXPECT_EQ(w->CDSd2.FieldByName(QStringLiteral("CFlijn")).AsString(), QStringLiteral("1.1")) << "the line asked for";
    EXPECT_FALSE(w->BTNmain_next->isVisibleTo(w));
    // Drops the read made by opening, so that the empty list below speaks for the two keys alone.
    takeReads();
    QTest::keyClick(w->GRIDd2, Qt::Key_F7);
    QTest::keyClick(w->GRIDd2, Qt::Key_Plus);
    // A load still waiting for its timer would not be in the reads yet, so the timer itself has to
    // be checked as well.
    EXPECT_FALSE(w->LoadDocTimer.isActive());
    EXPECT_TRUE(takeReads().isEmpty());
    EXPECT_EQ(w->CurrDOCh.Volgnr, 3);
}

TEST_F(StatementWindow, CheckShowsCountsAndBookingAsksOnErrors)
{
    auto &w = open("BANK", 2);
    // No key was pressed yet: opening a document already runs the check.
    EXPECT_EQ(w.MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
    EXPECT_EQ(w.MEMOctrl->property("memoStyle").toString(), QStringLiteral("memogreenstyle"));

    imposedCheck = true;
    QTest::keyClick(w.GRIDd2, Qt::Key_F9);
    EXPECT_EQ(w.MEMOctrl->toPlainText().split(u'\n'),
              (QStringList{"2 Fout(en), 1 Waarschuwing(en)", "Eerste fout", "Tweede fout", "Een waarschuwing"}));
    EXPECT_EQ(w.MEMOctrl->property("memoStyle").toString(), QStringLiteral("memoredstyle"));
    // Ordinary errors leave booking possible after a question. Critical errors switch the button
    // off, as the entry test shows.
    ASSERT_TRUE(w.BTNmain_defboeken->isEnabled());

    // Errors ask; No keeps the document as it is.
    answer("BTNnee");
    click(w.BTNmain_defboeken);
    EXPECT_EQ(value("SELECT status FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"), QStringLiteral("1"));
    // Status 1 alone would also be found if the click had done nothing. The consumed answer proves
    // that the question came up and that No stopped the booking.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0) << "the question was asked";

    // Someone else booked it meanwhile: the refusal is shown and the window keeps its state.
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"));
    // Called to empty the list, so that the count below covers this click alone.
    messages();
    answer("BTNja");
    click(w.BTNmain_defboeken);
    const QStringList shown = messages();
    // The first message is the question about the errors, the second the server's refusal.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("Dit Document kan NIET Definitief geboekt worden")));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("al definitief geboekt"))) << shown.at(1).toStdString();
    // The database now says status 2, yet the level stays elD2: a refusal does not make the window
    // read the document again.
    EXPECT_EQ(w.CurrEditLevel, TDocEditLevel::elD2);

    // Yes books it, and it comes back booked.
    sql(QStringLiteral("UPDATE doc_headers SET status = 1 WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"));
    // imposedCheck is still on, so booking with the 9 key raises the same question as the button
    // and needs its own answer.
    answer("BTNja");
    QTest::keyClick(w.GRIDd2, Qt::Key_9);
    EXPECT_EQ(value("SELECT status FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"), QStringLiteral("2"));
    EXPECT_EQ(w.CurrEditLevel, TDocEditLevel::elDefGeboekt);
    EXPECT_FALSE(w.BTNmain_defboeken->isEnabled());
}

// Every panel of the window, opened as the user opens it (its currency and payment methods
// filled), fits a 1024 pixel wide screen with its frame: the settlement panels once widened
// the window past a 1366 pixel screen's right edge.
TEST_F(StatementWindow, EveryPanelFitsASmallScreen)
{
    auto &w = open("BANK", 2);
    ASSERT_EQ(w.CurrEditLevel, TDocEditLevel::elD2);
    // 1010 leaves 14 of the 1024 pixels for the window frame.
    EXPECT_LE(w.minimumSizeHint().width(), 1010) << "the document panel";
    // Lets the layout settle, because standsUnder compares real positions on screen.
    QApplication::processEvents();
    EXPECT_TRUE(standsUnder(w.LBLtotcr, w.GRIDd2, 8)) << "what is still to be booked, under the amounts";
    for (QPushButton *opener : {w.BTNmain_klant, w.BTNmain_rekening, w.BTNmain_journaalpost, w.BTNmain_betalingen}) {
        click(opener);
        QApplication::processEvents();
        const std::string page = w.TCmain->currentWidget()->objectName().toStdString();
        // Makes sure the button really switched pages; otherwise the sizes below would be those of
        // the document panel again.
        ASSERT_NE(w.TCmain->currentWidget(), w.TImain_boeking) << opener->text().toStdString();
        EXPECT_LE(w.minimumSizeHint().width(), 1010) << page;
        EXPECT_LE(w.minimumSizeHint().height(), 700) << page;
        // Pictures are made just when KSB_SCREENSHOTS names a folder; the checks do not depend on
        // them.
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
            w.resize(1010, 700);
            QApplication::processEvents();
            w.grab().save(out + QStringLiteral("/statement-%1-1010x700.png").arg(QString::fromStdString(page)));
        }
        // Back to the document page, since the next opener has to be visible there for click().
        w.TCmain->setCurrentWidget(w.TImain_boeking);
    }
}

TEST_F(StatementWindow, AnEntryShowsItsBalanceAndLosesOneLineThenAll)
{
    auto &w = open("DIV", 3, "D");
    ASSERT_EQ(w.CDSd2.RecordCount(), 2);
    // Both lines are drawn with their text, the accrual's credit line too.
    for (int row = 0; row < 2; ++row) {
        EXPECT_GE(w.GRIDd2->rowHeight(row), 24) << row;
        EXPECT_FALSE(w.GRIDd2->model()->index(row, 3).data().toString().trimmed().isEmpty()) << row;
    }
    EXPECT_EQ(w.GRIDd2->model()->index(1, 3).data().toString().trimmed(), QStringLiteral("492000"));
    EXPECT_LE(w.minimumSizeHint().width(), 1010) << "the document panel fits a small screen";
    // The totals under the debit and credit columns, the balance below them, at any width.
    for (int width : {1010, 1360}) {
        w.resize(width, 700);
        QApplication::processEvents();
        // Columns 6 and 7 hold debit and credit. A bank statement uses column 8 for its single
        // amount instead, which is hidden here.
        EXPECT_TRUE(standsUnder(w.LBLtotdb, w.GRIDd2, 6)) << width;
        EXPECT_TRUE(standsUnder(w.LBLtotcr, w.GRIDd2, 7)) << width;
        EXPECT_GT(w.LBLsaldoCR->y(), w.LBLtotcr->y()) << "the balance on a row of its own";
    }
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty())
        w.grab().save(out + QStringLiteral("/statement-window-entry.png"));
    EXPECT_EQ(w.LBLtotdb->text(), QStringLiteral("900.00"));
    EXPECT_EQ(w.LBLsaldoDB->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w.GRIDd2->isColumnHidden(8)) << "an entry shows debit and credit";
    EXPECT_FALSE(w.BTNmain_bses->isVisibleTo(&w));

    // The comments as extra lines of the description make the row higher.
    sql(QStringLiteral("UPDATE doc_lines SET comm = 'Contract 12\nIndexatie' WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'DIV' AND volgnr = 3 AND "
                       "lynnr2 = 0"));
    // The comment was written after the window had opened, so ticking the box also has to bring in
    // the current comments.
    w.CHBcomm->setChecked(true);
    // Three rows of 24: the description, "Contract 12" and "Indexatie". The line without a comment
    // keeps a single 24.
    EXPECT_EQ(w.GRIDd2->rowHeight(0), 72);
    EXPECT_EQ(w.GRIDd2->rowHeight(1), 24);

    // The credit line goes: 900 debit remains, shown on the credit side.
    selectLine(1);
    click(w.BTNmain_delete);
    EXPECT_EQ(value("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'DIV' AND volgnr = 3"), QStringLiteral("1"));
    EXPECT_EQ(w.LBLsaldoCR->text(), QStringLiteral("900.00"));
    EXPECT_TRUE(w.LBLsaldoDB->text().isEmpty());
    // The deleted line was the last one, so the cursor falls back to the line that remains.
    EXPECT_EQ(w.CDSd2.RecNo(), 1);
    EXPECT_TRUE(w.MEMOctrl->toPlainText().startsWith(QStringLiteral("1 Kritieke Fout(en)"))) << w.MEMOctrl->toPlainText().toStdString();
    EXPECT_FALSE(w.BTNmain_defboeken->isEnabled()) << "an entry out of balance is not booked";

    // A line someone else removed meanwhile: the refusal is shown and the lines are read again.
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, db, cr) "
                       "VALUES (1, 1, 'D', 'DIV', 3, 2, 0, '492000', 0, 900)"));
    // Puts a second line of 900 credit into the grid, so there is something to select before it is
    // removed underneath the window.
    QTest::keyClick(w.GRIDd2, Qt::Key_F5);
    ASSERT_EQ(w.CDSd2.RecordCount(), 2);
    selectLine(1);
    sql(QStringLiteral("DELETE FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'DIV' AND volgnr = 3 AND lynnr = 2"));
    messages();
    QTest::keyClick(w.GRIDd2, Qt::Key_Delete);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("Lijn kon niet verwijderd worden")));
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("Lijn 2 bestaat niet."))) << shown.at(0).toStdString();
    EXPECT_EQ(w.CDSd2.RecordCount(), 1);

    // All lines, after the question.
    answer("BTNnee");
    click(w.BTNmain_deleteall);
    // Still 1, because No was answered. The single-line delete above asked nothing, so this
    // question belongs to deleting all lines.
    EXPECT_EQ(value("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'DIV' AND volgnr = 3"), QStringLiteral("1"));
    answer("BTNja");
    click(w.BTNmain_deleteall);
    EXPECT_EQ(value("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'DIV' AND volgnr = 3"), QStringLiteral("0"));
    EXPECT_EQ(w.CDSd2.RecordCount(), 0);
    // A document without any lines counts as a critical error too, just like one out of balance.
    EXPECT_TRUE(w.MEMOctrl->toPlainText().startsWith(QStringLiteral("1 Kritieke Fout(en)")));
    EXPECT_FALSE(w.BTNmain_defboeken->isEnabled());
    EXPECT_FALSE(w.BTNmain_delete->isEnabled());
}

TEST_F(StatementWindow, TheLineFrameNetsSavesOnlyAPassingLineAndKeepsASettledLinesAmounts)
{
    // The supplier's line is not settled yet.
    sql(QStringLiteral("UPDATE bjar SET afpunt = 'N' WHERE dossierid = 1 AND brs = '440000'"));
    auto &w = open("BANK", 2);
    ASSERT_EQ(w.CDSd2.RecordCount(), 1);
    QTest::keyClick(w.GRIDd2, Qt::Key_F2);
    TKSB0111Frame *f = w.Frame_Edit;
    ASSERT_EQ(w.FCurrFrame, f);
    EXPECT_EQ(w.TCbottom->currentWidget(), w.TIframe);
    // While a frame is open the lines behind it are locked, so the selected line cannot change
    // during the edit.
    EXPECT_FALSE(w.PANELmain_body->isEnabled());
    EXPECT_EQ(f->EDbrs->text(), QStringLiteral("440000"));
    EXPECT_EQ(f->EDdbdoc->text(), QStringLiteral("302.50"));
    EXPECT_TRUE(f->EDdbdoc->hasFocus());

    // Both amounts filled: Ok is off and F12 sends nothing.
    typeInto(f->EDcrdoc, QStringLiteral("30"));
    EXPECT_FALSE(f->BTNok->isEnabled());
    QTest::keyClick(f->EDcrdoc, Qt::Key_F12);
    EXPECT_EQ(w.FCurrFrame, f) << "the frame stays open";
    // Checked in the database, since F12 is a second way to save next to the Ok button and has to
    // obey the same rule.
    EXPECT_EQ(value("SELECT db FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2 AND lynnr = 1"), QStringLiteral("302.5"));
    typeInto(f->EDdbdoc, QStringLiteral("0"));
    typeInto(f->EDcrdoc, QStringLiteral("0"));
    EXPECT_FALSE(f->BTNok->isEnabled());

    // Netting, as the line is sent: 100 debit and 30 credit go as 70 debit.
    typeInto(f->EDdbdoc, QStringLiteral("100"));
    typeInto(f->EDcrdoc, QStringLiteral("30"));
    // Called directly because Ok stays off while both amounts are filled. It nets 100 debit
    // against 30 credit to 70 debit and 0 credit, and sends bedrag as -70. Saving this way leaves
    // the frame open, so typing can go on below.
    ASSERT_TRUE(f->BewaarLijn());
    EXPECT_DOUBLE_EQ(sentLine.db, 70);
    EXPECT_DOUBLE_EQ(sentLine.cr, 0);
    EXPECT_DOUBLE_EQ(sentLine.bedrag, -70);

    // A passing line is saved by Ok; the frame closes and the lines and check are read again.
    typeInto(f->EDdbdoc, QStringLiteral("250"));
    typeInto(f->EDcrdoc, QStringLiteral("0"));
    const int checksBefore = checkCount();
    click(f->BTNok);
    EXPECT_EQ(w.FCurrFrame, nullptr);
    EXPECT_EQ(w.TCbottom->currentWidget(), w.TIbottom_basis);
    EXPECT_TRUE(w.PANELmain_body->isEnabled());
    EXPECT_EQ(value("SELECT db FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2 AND lynnr = 1"), QStringLiteral("250"));
    // In the grid's dataset a debit of 250 is a positive bedrag, the opposite of the sign in the
    // record sent to the server.
    EXPECT_EQ(w.CDSd2.FieldByName(QStringLiteral("bedrag")).AsFloat(), 250);
    EXPECT_GT(checkCount(), checksBefore);
    // The balances go from 14 315.00 to 14 012.50, so 302.50 was paid. With 250.00 booked the
    // remainder is 250.00 - 302.50 = -52.50.
    EXPECT_EQ(w.LBLtotcr->text(), QStringLiteral("-52.50")) << "what is still to be booked";
    EXPECT_EQ(value("SELECT ROUND(SUM(db) - SUM(cr), 2) || ' ' || SUM(CASE WHEN lynnr = 999999 THEN cr ELSE 0 END) FROM "
                    "doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"),
              QStringLiteral("0.0 250.0"))
        << "the bank account moves by the lines";

    // A settled line: only its comment.
    sql(QStringLiteral("UPDATE bjar SET afpunt = 'J' WHERE dossierid = 1 AND brs = '440000'"));
    // The window was not reopened after the account was settled, so the settled state is looked up
    // each time the frame opens.
    click(w.BTNmain_edit);
    EXPECT_FALSE(f->EDdbdoc->isEnabled());
    EXPECT_FALSE(f->EDcrdoc->isEnabled());
    EXPECT_TRUE(f->MEMOcomm->hasFocus());
    QTest::keyClicks(f->MEMOcomm, QStringLiteral("Factuur 2"));
    QTest::keyClick(f->MEMOcomm, Qt::Key_F12);
    EXPECT_EQ(w.FCurrFrame, nullptr);
    EXPECT_EQ(value("SELECT comm FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2 AND lynnr = 1"), QStringLiteral("Factuur 2"));

    // Escape leaves without saving.
    click(w.BTNmain_edit);
    f->MEMOcomm->setPlainText(QStringLiteral("niet bewaard"));
    QTest::keyClick(f->MEMOcomm, Qt::Key_Escape);
    EXPECT_EQ(w.FCurrFrame, nullptr);
    EXPECT_EQ(value("SELECT comm FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2 AND lynnr = 1"), QStringLiteral("Factuur 2"));
    EXPECT_TRUE(messages().isEmpty());

    // A save the server refuses keeps the frame open with the input.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    // The year is closed in the database but BJAfgesloten is still false in the client. The window
    // therefore still offers the edit, and it is the server that refuses.
    click(w.BTNmain_edit);
    f->MEMOcomm->setPlainText(QStringLiteral("Factuur 2 en 3"));
    QTest::keyClick(f->MEMOcomm, Qt::Key_F12);
    EXPECT_EQ(w.FCurrFrame, f);
    EXPECT_EQ(f->MEMOcomm->toPlainText(), QStringLiteral("Factuur 2 en 3"));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("Boekingslijn kon niet worden gewijzigd")));
}

TEST_F(StatementWindow, TheBalanceFrameProposesTheBalancingEndBalance)
{
    auto &w = open("BANK", 2);
    click(w.BTNmain_bses);
    TKSB0112Frame *f = w.Frame_BsEs;
    ASSERT_EQ(w.FCurrFrame, f);
    EXPECT_EQ(f->EDbs->text(), QStringLiteral("14315.00"));
    // 14 315.00 less the 302.50 paid gives 14 012.50, the end balance the statement already has.
    EXPECT_EQ(f->EDes->text(), QStringLiteral("14012.50")) << "the lines already match the movement";
    QTest::keyClick(f->EDes, Qt::Key_Escape);

    // Another 100 paid from the statement: the proposal makes the movement cover it.
    sql(QStringLiteral("UPDATE doc_lines SET db = 402.5 WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2 AND lynnr = 1"));
    QTest::keyClick(w.GRIDd2, Qt::Key_F5);
    // The line now says 402.50 while the balances still move by 302.50, which leaves 100.00.
    EXPECT_EQ(w.LBLtotcr->text(), QStringLiteral("100.00"));
    click(w.BTNmain_bses);
    // The proposal starts from the opening balance: 14 315.00 - 402.50 = 13 912.50. Saving it
    // brings the remainder to 0.00.
    EXPECT_EQ(f->EDes->text(), QStringLiteral("13912.50"));
    QTest::keyClick(f->EDes, Qt::Key_F12);
    EXPECT_EQ(w.FCurrFrame, nullptr);
    EXPECT_EQ(value("SELECT es FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"), QStringLiteral("13912.5"));
    EXPECT_EQ(w.EDfin_es->text(), QStringLiteral("13 912.50"));
    EXPECT_EQ(w.LBLtotcr->text(), QStringLiteral("0.00"));

    // A refused change keeps the frame open.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    click(w.BTNmain_bses);
    // Ok is pressed without changing a value, so the refusal comes from the closed year and not
    // from the input.
    click(f->BTNok);
    EXPECT_EQ(w.FCurrFrame, f);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("Aanpassen Begin- en/of Eindsaldo niet mogelijk")));
}

TEST_F(StatementWindow, TheRateChangesOnAForeignDocumentWithoutLines)
{
    // A document in EUR has no rate to change, so the button is hidden. The reference eur ends
    // with the next open(), which replaces the window.
    auto &eur = open("BANK", 2);
    EXPECT_FALSE(eur.BTNmain_koers_f->isVisibleTo(&eur));
    sql(QStringLiteral("UPDATE doc_headers SET status = 1, munt = 'USD', koers = 1.08 WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 3"));
    auto &w = open("BANK", 3);
    ASSERT_TRUE(w.BTNmain_koers_f->isVisibleTo(&w));
    click(w.BTNmain_koers_f);
    TKSB0113Frame *f = w.Frame_ChangeKoers;
    ASSERT_EQ(w.FCurrFrame, f);
    EXPECT_EQ(f->EDkoers->text(), QStringLiteral("1.08000000"));
    EXPECT_TRUE(f->EDkoers->hasFocus());
    // The rate is typed with a decimal comma while the frame shows a point; both have to be
    // understood, and 1,1 is stored as 1.1.
    typeInto(f->EDkoers, QStringLiteral("1,1"));
    QTest::keyClick(f->EDkoers, Qt::Key_F12);
    EXPECT_EQ(w.FCurrFrame, nullptr);
    EXPECT_EQ(value("SELECT koers FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 3"), QStringLiteral("1.1"));
    // The window's own header record is updated too, not just the database, because later actions
    // work from that record.
    EXPECT_DOUBLE_EQ(w.CurrDOCh.Koers, 1.1);
    EXPECT_TRUE(w.EDfin_koers->text().startsWith(QStringLiteral("1.1")));
}

TEST_F(StatementWindow, TheVatGridsOfALine)
{
    auto &w = open("BANK", 2);
    click(w.BTNmain_btw);
    TKSB0110Frame *f = w.Frame_BtwRoosters;
    ASSERT_EQ(w.FCurrFrame, f);
    EXPECT_EQ(f->LBLtitel->text(), QStringLiteral("Wijzigen BTW roosters van 440000 - Drukkerij Van Damme"));
    EXPECT_EQ(f->CDSd3.RecordCount(), 0);
    // With no grids yet there is nothing to edit, and adding is the way in.
    EXPECT_FALSE(f->BTNedit->isEnabled());
    QTest::keyClick(f->GRIDd3, Qt::Key_Insert);
    ASSERT_TRUE(f->GRBedit->isVisibleTo(f));
    typeInto(f->EDrooster, QStringLiteral("81"));
    QTest::keyClick(f->EDrooster, Qt::Key_Tab);
    ASSERT_TRUE(f->EDbedrag->hasFocus());
    typeInto(f->EDbedrag, QStringLiteral("250"));
    QTest::keyClick(f->EDbedrag, Qt::Key_F12);
    // On failure the server's messages are printed, as the group stays open when a save is
    // refused.
    EXPECT_FALSE(f->GRBedit->isVisibleTo(f)) << messages().join(u'|').toStdString();
    ASSERT_EQ(f->CDSd3.RecordCount(), 1);

    // The same grid again is refused: the group stays with the typed values.
    click(f->BTNadd);
    typeInto(f->EDrooster, QStringLiteral("81"));
    click(f->BTNgrp_ok);
    EXPECT_TRUE(f->GRBedit->isVisibleTo(f));
    EXPECT_EQ(f->EDrooster->text(), QStringLiteral("81"));
    // Reading the messages also clears them, so the check for an empty list at the end covers the
    // later steps.
    EXPECT_EQ(messages().size(), 1);
    click(f->BTNgrp_cancel);

    // Changing keeps the grid code; deleting asks nothing.
    QTest::keyClick(f->GRIDd3, Qt::Key_F2);
    // The grid code identifies the row, so it is locked while changing. Adding has to unlock it
    // again, which is tested further down.
    EXPECT_FALSE(f->EDrooster->isEnabled());
    typeInto(f->EDbedrag, QStringLiteral("200"));
    click(f->BTNgrp_ok);
    EXPECT_EQ(value("SELECT bdoc FROM doc_grids WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2 AND rooster = '81'"), QStringLiteral("200"));
    click(f->BTNadd);
    EXPECT_TRUE(f->EDrooster->isEnabled());
    click(f->BTNgrp_cancel);
    click(f->BTNdelete);
    // No answer was queued for the delete, so a question would have shown up as a problem here.
    EXPECT_EQ(value("SELECT COUNT(*) FROM doc_grids WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"), QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty());
    click(f->BTNok);
    EXPECT_EQ(w.FCurrFrame, nullptr);
}

TEST_F(StatementWindow, AViewerOnlyLooksAndChecks)
{
    // Comes before open(), so that the window determines its edit level for this user.
    loginAs(QStringLiteral("kijker"));
    auto &w = open("BANK", 2);
    EXPECT_EQ(w.CurrEditLevel, TDocEditLevel::elViewer);
    EXPECT_FALSE(w.PANELmain_body_buttonsright->isVisibleTo(&w));
    for (QPushButton *b : {w.BTNmain_edit, w.BTNmain_delete, w.BTNmain_deleteall, w.BTNmain_bses, w.BTNmain_btw,
                           w.BTNmain_checkdocument, w.BTNmain_defboeken, w.BTNmain_insertnew})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    const int before = checkCount();
    QTest::keyClick(w.GRIDd2, Qt::Key_F9);
    // The check button is off for a viewer, but F9 still runs the check, exactly once.
    EXPECT_EQ(checkCount(), before + 1);
    EXPECT_EQ(w.MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
    QTest::keyClick(w.GRIDd2, Qt::Key_Delete);
    QTest::keyClick(w.GRIDd2, Qt::Key_9);
    EXPECT_EQ(value("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"), QStringLiteral("2"));
    EXPECT_EQ(value("SELECT status FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = 2"), QStringLiteral("1"));
}

TEST_F(StatementWindow, AClosedYearAndATypeTwoJournalLimitWhatIsOffered)
{
    // Just the client's flag is set and the year stays open in the database, so what is tested is
    // what the window offers, not what the server refuses.
    BJAfgesloten = true;
    auto &w = open("BANK", 2);
    // A closed year does not lower the edit level; it switches off separate buttons, and deleting
    // and checking remain.
    EXPECT_EQ(w.CurrEditLevel, TDocEditLevel::elD2);
    for (QPushButton *b : {w.BTNmain_btw, w.BTNmain_edit, w.BTNmain_perjp, w.BTNmain_insertnew, w.BTNmain_hoev,
                           w.BTNmain_anal, w.BTNmain_f28150})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.BTNmain_delete->isEnabled());
    EXPECT_TRUE(w.BTNmain_checkdocument->isEnabled());
    QTest::keyClick(w.GRIDd2, Qt::Key_F2);
    QTest::keyClick(w.GRIDd2, Qt::Key_B);
    EXPECT_EQ(w.FCurrFrame, nullptr);

    // A provisional entry of the depreciation journal (type 2): check only, until an
    // administrator allows changes.
    BJAfgesloten = false;
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, munt, koers) "
                       "VALUES (1, 1, 'D', 'AFSCHR', 1, 1, '00000001', 46000, 'EUR', 1)"));
    // Debit and credit are both 100. An entry out of balance would keep the booking button off
    // even after changes are allowed.
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, db, cr) VALUES "
                       "(1, 1, 'D', 'AFSCHR', 1, 1, 0, '630000', 100, 0), (1, 1, 'D', 'AFSCHR', 1, 1, 1, '249000', 0, 100)"));
    // Replaces the window, so w is no longer valid from here on.
    auto &limited = open("AFSCHR", 1, "D");
    EXPECT_EQ(limited.CurrEditLevel, TDocEditLevel::elLimited);
    EXPECT_TRUE(limited.BTNmain_checkdocument->isEnabled());
    EXPECT_FALSE(limited.BTNmain_defboeken->isEnabled());
    EXPECT_FALSE(limited.BTNmain_delete->isEnabled());
    ASSERT_TRUE(limited.BTNmain_forced->isVisibleTo(&limited));
    click(limited.BTNmain_forced);
    EXPECT_EQ(limited.CurrEditLevel, TDocEditLevel::elD2);
    EXPECT_TRUE(limited.BTNmain_defboeken->isEnabled());
    EXPECT_TRUE(limited.BTNmain_delete->isEnabled());
}

TEST_F(StatementWindow, LineFramesOfAnEntryAndTheAccountOfABookedLine)
{
    // An entry with a line on an account of each kind of detail: quantities (fuel), an
    // analytic distribution (insurance) and fiche 281.50 (fees).
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, munt, koers) "
                       "VALUES (1, 1, 'D', 'DIV', 9, 1, '00000009', 46000, 'EUR', 1)"));
    // 80 + 120 + 100 debit against 300 credit, so the entry balances. The lines are numbered 1 to
    // 4 and appear as rows 0 to 3 in the grid.
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, db, cr) VALUES "
                       "(1, 1, 'D', 'DIV', 9, 1, 0, '612000', 80, 0), (1, 1, 'D', 'DIV', 9, 2, 0, '614000', 120, 0), "
                       "(1, 1, 'D', 'DIV', 9, 3, 0, '613000', 100, 0), (1, 1, 'D', 'DIV', 9, 4, 0, '492000', 0, 300)"));
    RegisterLedgerWindows(dm.get()); // the account search of the change-account frame
    // The account search is a global. Its destructor clears it on each way out of the test,
    // including an ASSERT that returns early.
    struct Unregister {
        ~Unregister() { ksb::session::accountLookup() = {}; }
    } unregister;
    auto &w = open("DIV", 9, "D");
    ASSERT_EQ(w.CurrEditLevel, TDocEditLevel::elD2);
    w.resize(1100, 950); // room for each frame's own height
    // These frames are tracked in FCurrLineFrame, while the edit, balance, rate and VAT frames use
    // FCurrFrame. The height is part of the condition because each frame gets a pane of its own
    // size.
    const auto frameShown = [&w](QWidget *f, int height) {
        // The pane is laid out at its new height once the window has its events.
        return QTest::qWaitFor([&] {
            return w.FCurrLineFrame == f && f->isVisible() && w.TCbottom->currentWidget() == w.TIframe
                   && w.TCbottom->height() == height && !w.PANELmain_body->isEnabled();
        });
    };
    const auto frameClosed = [&w] {
        return !w.FCurrLineFrame && w.TCbottom->currentWidget() == w.TIbottom_basis && w.PANELmain_body->isEnabled();
    };
    // One row per detail frame: the grid row whose account keeps that detail, the button and the
    // key that open the frame, and the pane height it must get.
    const struct {
        int row;
        QPushButton *button;
        Qt::Key key;
        QWidget *frame;
        int height;
    } cases[] = {
        {0, w.BTNmain_hoev, Qt::Key_H, w.Frame_Hoev, w.Frame_Hoev->PaneHeight()},
        {1, w.BTNmain_anal, Qt::Key_A, w.Frame_ANAL, 375},
        {2, w.BTNmain_f28150, Qt::Key_F, w.Frame_F28150, 360},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        selectLine(c.row);
        EXPECT_FALSE(w.BTNmain_perjp->isEnabled()) << "periodic bookings from a booked line only";
        click(c.button);
        ASSERT_TRUE(frameShown(c.frame, c.height));
        // Escape goes to the widget that has the focus, as it would for a user; the frame itself
        // is the fallback when no widget has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c.frame, Qt::Key_Escape);
        ASSERT_TRUE(frameClosed());
        // The key typed in the lines opens the same frame.
        QTest::keyClick(w.GRIDd2, c.key);
        EXPECT_TRUE(frameShown(c.frame, c.height));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c.frame, Qt::Key_Escape);
        EXPECT_TRUE(frameClosed());
    }
    // Only the details an account keeps: none on the counter line, only quantities on fuel.
    selectLine(3);
    // Row 3 is the counter line on 492000.
    for (QPushButton *b : {w.BTNmain_hoev, w.BTNmain_anal, w.BTNmain_f28150})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    selectLine(0);
    EXPECT_FALSE(w.BTNmain_anal->isEnabled());
    EXPECT_FALSE(w.BTNmain_f28150->isEnabled());
    // The analytic frame shows the line it was opened on.
    selectLine(1);
    click(w.BTNmain_anal);
    // Row 1 in the grid is line number 2 in the document; the frame works with the line number.
    EXPECT_EQ(w.Frame_ANAL->CurrLynnr, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Booked definitively: F2 changes the account of the line; the accrual dialog opens
    // from the line.
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 9"));
    open("DIV", 9, "D");
    // The reopened window needs a new reference. w and the two lambdas that capture it belong to
    // the window just destroyed.
    auto &booked = *window;
    ASSERT_EQ(booked.CurrEditLevel, TDocEditLevel::elDefGeboekt);
    booked.GRIDd2->setCurrentIndex(booked.GRIDd2->model()->index(0, 4));
    ASSERT_TRUE(booked.BTNmain_perjp->isEnabled());
    QString from;
    // The script runs while the dialog is open: it copies the proposed account and rejects, so
    // nothing is booked. The click below returns after that, with from filled.
    Presenter::instance().answer(QStringLiteral("KSB3710Form"), [&from](QDialog &d) {
        from = d.findChild<QLineEdit *>(QStringLiteral("EDvanbrs"))->text();
        d.reject();
    });
    click(booked.BTNmain_perjp);
    EXPECT_EQ(from, QStringLiteral("612000"));

    ASSERT_TRUE(booked.BTNmain_edit->isEnabled());
    // On a booked document F2 opens the change-account frame instead of the line editor that a
    // provisional document gets.
    QTest::keyClick(booked.GRIDd2, Qt::Key_F2);
    TKSB0109Frame *f = booked.Frame_ChangeBrs;
    ASSERT_EQ(booked.FCurrLineFrame, f);
    EXPECT_EQ(f->LBLvanbrs->text().left(6), QStringLiteral("612000"));
    typeInto(f->EDnaarbrs, QStringLiteral("611000"));
    // Return confirms the typed account, and Ok is expected to be on after that.
    QTest::keyClick(f->EDnaarbrs, Qt::Key_Return);
    ASSERT_TRUE(f->BTNok->isEnabled());
    click(f->BTNok);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(booked.FCurrLineFrame, nullptr);
    EXPECT_EQ(value("SELECT brs FROM doc_lines WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 9 AND lynnr = 1"),
              QStringLiteral("611000"));
    // Searches the window's own dataset, so it shows that the lines were read again after the save
    // and not just changed in the database.
    EXPECT_TRUE(booked.CDSd2.Locate(QStringLiteral("brs"), QStringLiteral("611000"))) << "the lines read again";
}
