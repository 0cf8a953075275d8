// The entry window's line frames driven as a user would against the stand-in: VAT grids
// added, changed and deleted, quantities, the listing code of a sales line, the client
// listing amounts, the actual use of a definitive purchase and the account of a
// definitive line, and a viewer's writes refused.
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "KSB0100.h"
#include "KSB0102.h"
#include "KSB0103.h"
#include "KSB0104.h"
#include "KSB0105.h"
#include "KSB0106.h"
#include "KSB0107.h"
#include "KSB0108.h"
#include "KSB0109.h"
#include "KSB0114.h"
#include "KSB3710.h"
#include "LedgerWindows.h"
#include "RelationsWindows.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "Pickers.h"
#include "Presenter.h"
#include "ServerMethods.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>
#include <QHeaderView>

using namespace ClientVar;
using ksb::datasnap::makeRecord;
using ksb::ui::Presenter;

namespace {

// Works the document entry window with real mouse and key events and checks each outcome in the
// widgets, in the window's datasets and in the database. Every test starts with open(), which
// books a small document through the server methods and puts the window on its journal line.
// Changes made with sql() go past the window, so a changed header shows only after reopen().
// Answers to message boxes and dialogs are registered with the Presenter before the click that
// raises them; messages() hands over what was shown and starts again from empty.
class LineFrames : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        RegisterRelationsWindows(dm.get());
        RegisterLedgerWindows(dm.get());
        RegisterDocumentWindows(dm.get());
        // The client-side level stays admin for the whole test, also where a test lowers the level
        // in the users table. The buttons therefore stay enabled and a refusal has to come from
        // the server.
        KSBLevel = ulAdmin;
        BJKanErGeboektWorden = true;
        window = std::make_unique<TKSB0100Form>(dm.get());
        window->show();
        window->activateWindow();
        // Key and focus events need an active window. When this fails in SetUp the test body is
        // skipped, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The window was built on the raw dm pointer, so it goes before the base fixture takes its
        // part down. The lookups and the dossier kind below are globals that would otherwise carry
        // over into the next test.
        window.reset();
        ksb::session::accountLookup() = {};
        ksb::session::relationPickers() = {};
        BTWDossierSoort = 0;
        DemoDossierFixture::TearDown();
    }

    static QString journalOf(const char *soortdoc)
    {
        // Looks at the first character alone: 'A' gives the purchase journal, anything else the
        // sales journal.
        return *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK");
    }
    // A provisional document of the relation with one booking line on `brs`, opened in the
    // window on that account's journal line.
    int open(const char *soortdoc, const char *klnr, const char *brs, double amount, const char *bvrst, const char *btwc)
    {
        // Books in three calls: the header insert hands out the number, the update stores relation
        // and total under that number, and the line insert attaches one line to it. The window is
        // opened only after that, so it reads a complete document.
        auto proxy = dm->GetKSBServerMethodsClient(false);
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QLatin1String(soortdoc);
        h->Dagb = journalOf(soortdoc);
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        // The insert returns the new document number in DPar1. It has to be in the record before
        // the update and in TDOCInfo before the line is inserted, since both address the document
        // by it.
        h->Volgnr = int(proxy->B_DOC_H_Insert(h.get(), nullptr, false)->DPar1);
        h->FC = QStringLiteral("F");
        h->Klnr = QLatin1String(klnr);
        h->Totaal = amount;
        EXPECT_TRUE(proxy->B_DOC_H_Update(h.get(), false)->IsSuccess);
        auto line = makeRecord<TDOCd1>();
        line->Brs = QLatin1String(brs);
        // The line takes the full document amount, so line and total agree. Tests count on this
        // when a frame proposes an amount, such as 300.00 for a sale of 300.
        line->BBasis = amount;
        line->AftrekP = 100;
        line->BtwT = 1;
        line->BtwC = QLatin1String(btwc);
        line->Bvrst = QLatin1String(bvrst);
        TDOCInfo info(1, QLatin1String(soortdoc), h->Dagb, h->Volgnr);
        std::unique_ptr<TResult> r;
        proxy->B_DOC_AV_D1_InsertUpdate(QStringLiteral("I"), line.get(), &info, r);
        // The result comes back through the pointer passed in, so it is tested for null before it
        // is read.
        EXPECT_TRUE(r && r->IsSuccess);
        reopen(soortdoc, h->Volgnr, brs);
        return h->Volgnr;
    }
    void reopen(const char *soortdoc, int volgnr, const char *brs)
    {
        window->OpenDoc(1, QLatin1String(soortdoc), journalOf(soortdoc), volgnr, -1, -1);
        // A failed assertion here leaves only this helper; the calling test carries on and fails
        // at its own checks.
        ASSERT_TRUE(window->CDSd2.Locate(QStringLiteral("brs"), QLatin1String(brs)));
        // RecNo counts from 1 and model rows from 0, so record 3 is row 2. Locate moves the
        // dataset, and this puts the grid's current cell on the same line.
        window->GRIDd2->setCurrentIndex(window->GRIDd2->model()->index(window->CDSd2.RecNo() - 1, 1));
    }
    void sql(const QString &statement)
    {
        // Runs straight on the database, without the server methods and their rights check. That
        // is how tests set up a state such as a definitive document or a lowered user level.
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QStringList rows(const QString &select) { return column(select); }
    static void click(QPushButton *b)
    {
        ASSERT_NE(b, nullptr);
        // A disabled button would swallow the click and the test would fail later at an unrelated
        // check, so the state is asserted first and the button named in the message.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The user back in the window (after a message box) and in the field.
    static void enter(QWidget *field)
    {
        // A message box takes the activation away from the window, and focus set in an inactive
        // window does not take effect until it is active again. Hence activate, wait, then focus.
        field->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
        field->setFocus();
    }
    // A key typed in a field the user is in.
    static void key(QWidget *field, Qt::Key k)
    {
        enter(field);
        QTest::keyClick(field, k);
    }
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        enter(edit);
        // With the old text selected, the first key typed replaces it. Typing instead of setText
        // also raises the edit signals a user would cause. An empty text types nothing and leaves
        // the old contents standing.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    bool frameShown(TLineFrame *f) const
    {
        // Four things must hold together: the window's current frame is this one, the bottom part
        // shows the frame page, the frame is visible, and the panel with the journal lines is
        // locked while the frame is open.
        return window->CurrFrame == f && window->TCbottom->currentWidget() == window->TIframe && f->isVisible()
               && !window->PANELd->isEnabled();
    }
    bool frameClosed() const
    {
        // The counterpart of frameShown: no current frame, the basic page back in front and the
        // panel unlocked. It is stricter than the mere absence of a frame, so a frame that closes
        // without unlocking the panel fails here.
        return !window->CurrFrame && window->TCbottom->currentWidget() == window->TIbasis && window->PANELd->isEnabled();
    }

    std::unique_ptr<TKSB0100Form> window;
};

} // namespace

// One grid row goes through its whole life on the same document. After each step the same query is
// compared with the starting rows plus the expected state of grid 88, and at the end with the
// starting rows alone.
TEST_F(LineFrames, VatGridsAreAddedChangedAndDeletedFromTheGridButtons)
{
    const int volgnr = open("A", "000003/000", "604000", 100, "NORMAAL", "A81");
    // Each row reads as code=amount, where %g drops trailing zeros. Sorting by code puts 88 after
    // the grids already present, which is why the expectations can simply append it.
    const QString grids = QStringLiteral("SELECT rooster || '=' || printf('%g', bdoc) FROM doc_grids WHERE dagb = 'AANK' AND "
                                         "volgnr = %1 ORDER BY rooster")
                              .arg(volgnr);
    // The grids the booking itself left behind. Comparing against them keeps the test independent
    // of which grids code A81 fills.
    const QStringList before = rows(grids);
    EXPECT_TRUE(window->BTNRtoevoegen->isEnabled());
    EXPECT_FALSE(window->BTNRwijzigen->isEnabled()) << "changing needs the detailed view";
    EXPECT_FALSE(window->BTNRverwijderen->isEnabled());

    click(window->BTNRtoevoegen);
    TKSB0104Frame *f = window->KSB0104Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(f->LBLtitel->text(), QStringLiteral("Toevoegen BTW-Rooster"));
    EXPECT_TRUE(f->LBLremark->text().endsWith(QStringLiteral("604000 - Aankopen handelsgoederen")));
    // F12 without a grid code sends nothing and keeps the frame.
    key(f->EDrooster, Qt::Key_F12);
    EXPECT_TRUE(frameShown(f));
    EXPECT_FALSE(f->BTNok->isEnabled());
    typeInto(f->EDrooster, QStringLiteral("88"));
    // Typed with a decimal comma and a minus sign; it must arrive in the database as -12.5.
    typeInto(f->EDbedrag, QStringLiteral("-12,50"));
    key(f->EDbedrag, Qt::Key_F12);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_TRUE(frameClosed());
    EXPECT_EQ(rows(grids), before + QStringList{"88=-12.5"});
    EXPECT_FALSE(window->MEMOctrl->toPlainText().isEmpty()) << "the document is checked again";

    // The detailed view offers change and delete of the current grid row.
    window->CHBd2en3detailed->setChecked(true);
    // Change and delete work on the current grid row, so both the dataset and the grid view are
    // put on 88 first.
    ASSERT_TRUE(window->CDSd3.Locate(QStringLiteral("rooster"), QStringLiteral("88")));
    window->GRIDd3->setCurrentIndex(window->GRIDd3->model()->index(window->CDSd3.RecNo() - 1, 1));
    click(window->BTNRwijzigen);
    ASSERT_TRUE(frameShown(f));
    EXPECT_FALSE(f->EDrooster->isEnabled()) << "the grid code of a row stays";
    // The amount replaces the old one: the result is 20, not -12.5 + 20 = 7.5.
    typeInto(f->EDbedrag, QStringLiteral("20"));
    click(f->BTNok);
    EXPECT_TRUE(frameClosed());
    EXPECT_EQ(rows(grids), before + QStringList{"88=20"});

    ASSERT_TRUE(window->CDSd3.Locate(QStringLiteral("rooster"), QStringLiteral("88")));
    window->GRIDd3->setCurrentIndex(window->GRIDd3->model()->index(window->CDSd3.RecNo() - 1, 1));
    // The click returns only after the message box has closed, so its answer must be waiting
    // beforehand. The same order applies to every answer in these tests.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    click(window->BTNRverwijderen);
    EXPECT_EQ(rows(grids), before + QStringList{"88=20"}) << "No keeps the grid";
    // A viewer's delete is refused with the server's reason; the grids are read again.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(window->BTNRverwijderen);
    const QStringList shown = messages();
    // Three messages since the last look: the question answered No, the question answered Yes, and
    // the server's refusal.
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.last().contains(QStringLiteral("Rooster kon niet worden verwijderd !")));
    EXPECT_TRUE(shown.last().contains(QStringLiteral("onvoldoende rechten")));
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    // The refused delete has read the grids again, so the current row is not taken for granted and
    // 88 is looked up once more.
    ASSERT_TRUE(window->CDSd3.Locate(QStringLiteral("rooster"), QStringLiteral("88")));
    window->GRIDd3->setCurrentIndex(window->GRIDd3->model()->index(window->CDSd3.RecNo() - 1, 1));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(window->BTNRverwijderen);
    EXPECT_EQ(rows(grids), before);
    // The window's own dataset must have lost the row too, not just the table.
    EXPECT_EQ(window->CDSd3.Locate(QStringLiteral("rooster"), QStringLiteral("88")), false);
}

// F12 works in two stages here. In the edit group it stores the quantity and returns to the list;
// in the list it closes the frame.
TEST_F(LineFrames, QuantitiesOfAFuelLineTypedTwo)
{
    const int volgnr = open("A", "000003/000", "612000", 80, "NORMAAL", "A82");
    ASSERT_TRUE(window->BTNhoev->isEnabled());
    key(window->GRIDd2, Qt::Key_2);
    TKSB0102Frame *f = window->KSB0102Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(f->LBLtitel->text(), QStringLiteral("Wijzigen Hoeveelheden van 612000 - Brandstof"));
    // The list offers both quantities of the account although nothing is stored yet. Further down,
    // only the one filled in, KM, turns up in doc_d5.
    ASSERT_EQ(f->CDSd5.RecordCount(), 2);
    EXPECT_FALSE(f->GRBedit->isVisible());

    click(f->BTNingeven);
    ASSERT_TRUE(f->GRBedit->isVisible());
    EXPECT_EQ(f->GRBedit->title(), QStringLiteral("KM"));
    typeInto(f->EDhoevAantal, QStringLiteral("640"));
    key(f->EDhoevAantal, Qt::Key_F12);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_FALSE(f->GRBedit->isVisible());
    EXPECT_EQ(f->CDSd5.RecNo(), 1) << "the list is read again from its first row";
    EXPECT_DOUBLE_EQ(f->CDSd5.FieldByName(QStringLiteral("aantal")).AsFloat(), 640);
    EXPECT_EQ(rows(QStringLiteral("SELECT hoev || '=' || printf('%g', aantal) FROM doc_d5 WHERE volgnr = %1").arg(volgnr)),
              QStringList{"KM=640"});
    key(f->GRIDhoev, Qt::Key_F12);
    EXPECT_TRUE(frameClosed());

    // A line whose account keeps no quantities leaves the button off.
    open("A", "000003/000", "604000", 10, "NORMAAL", "A81");
    EXPECT_FALSE(window->BTNhoev->isEnabled());
}

// The button and key 4 serve two frames, depending on the line. On this intra-Community sale they
// open the listing code; the fee line further on gets the fiche from the same key.
TEST_F(LineFrames, ListingCodeOfAnIntraCommunitySale)
{
    const int volgnr = open("V", "000001/000", "700000", 300, "IC", "");
    EXPECT_EQ(window->BTNfiche_of_ic->text(), QStringLiteral("4. IC Listing"));
    key(window->GRIDd2, Qt::Key_4);
    TKSB0105Frame *f = window->KSB0105Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(f->CBiclcode->currentText(), QStringLiteral("L"));
    EXPECT_EQ(f->EDiclbedrag->text(), QStringLiteral("300.00"));
    // The second entry is S, as the stored row shows. The amount of 250 differs from the line's
    // 300 on purpose: the proposal can be overruled without a message.
    f->CBiclcode->setCurrentIndex(1);
    typeInto(f->EDiclbedrag, QStringLiteral("250"));
    click(f->BTNok);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_TRUE(frameClosed());
    EXPECT_EQ(window->CDSd2.FieldByName(QStringLiteral("iclcode")).AsString(), QStringLiteral("S"))
        << "the journal lines are read again";
    EXPECT_EQ(rows(QStringLiteral("SELECT iclcode || '=' || printf('%g', iclbedrag) FROM doc_icl WHERE volgnr = %1").arg(volgnr)),
              QStringList{"S=250"});
}

// The frame proposes the document amount, 100.00, and the amount typed over it is stored in the
// document header (lomzman), not on the journal line.
TEST_F(LineFrames, ClientListingAmountsOfTheDocument)
{
    const int volgnr = open("A", "000003/000", "604000", 100, "NORMAAL", "A81");
    click(window->BTNbtwl);
    TKSB0103Frame *f = window->KSB0103Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(f->EDbtwlomzet->text(), QStringLiteral("100.00"));
    typeInto(f->EDbtwlomzet, QStringLiteral("90"));
    key(f->EDbtwlomzet, Qt::Key_F12);
    EXPECT_TRUE(frameClosed());
    EXPECT_EQ(rows(QStringLiteral("SELECT printf('%g', lomzman) FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr)),
              QStringList{"90"});
}

TEST_F(LineFrames, ActualUseIsTakenOverOnlyOnceStored)
{
    // Set before the document is opened, because the window is checked for the button right after
    // opening. TearDown puts it back to 0.
    BTWDossierSoort = 1;
    const int volgnr = open("A", "000003/000", "604000", 100, "NORMAAL", "A81");
    EXPECT_FALSE(window->BTNwg->isVisibleTo(window.get())) << "only for a definitive purchase";
    // Status 2 makes the document definitive. The window still holds the header as it was read, so
    // the document has to be opened again before the button can appear.
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr));
    reopen("A", volgnr, "604000");
    ASSERT_TRUE(window->BTNwg->isVisibleTo(window.get()));
    TKSB0114Frame *f = window->KSB0114Frame.get();

    click(window->BTNwg);
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(f->CBwerkelijkgebruik->currentIndex(), 0);
    // The combo index is the stored value: index 2 gives Es 2 in the window's header and 2 in the
    // es column.
    f->CBwerkelijkgebruik->setCurrentIndex(2);
    click(f->BTNsave);
    EXPECT_TRUE(frameClosed());
    EXPECT_DOUBLE_EQ(window->CurrDOCh.Es, 2);

    // Refused: the frame stays open with the choice; cancelled afterwards, the header keeps
    // what was stored.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    click(window->BTNwg);
    EXPECT_EQ(f->CBwerkelijkgebruik->currentIndex(), 2);
    // A different choice from the stored 2, so that a header changed before the server agreed
    // would show. After the refusal the combo stands at 1, while the header in memory and the
    // table must both still hold 2.
    f->CBwerkelijkgebruik->setCurrentIndex(1);
    click(f->BTNsave);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Aanpassen Werkgelijk gebruik niet mogelijk")));
    EXPECT_TRUE(frameShown(f));
    EXPECT_EQ(f->CBwerkelijkgebruik->currentIndex(), 1);
    key(f->CBwerkelijkgebruik, Qt::Key_Escape);
    EXPECT_TRUE(frameClosed());
    EXPECT_DOUBLE_EQ(window->CurrDOCh.Es, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT printf('%g', es) FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr)),
              QStringList{"2"});
}

// F2 on a definitive line opens the frame that moves the line to another account, here from 610000
// to 611000, and takes along the periodic plan that hangs on the line.
TEST_F(LineFrames, AccountOfADefinitiveLineOfAPlan)
{
    const int volgnr = open("A", "000003/000", "610000", 100, "NORMAAL", "A82");
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr));
    reopen("A", volgnr, "610000");
    const int lynnr = window->CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    // A plan made by hand. It refers to the journal line by journal, docvolgnr and lynnr; the 7 is
    // the plan's own number and has nothing to do with the document number.
    sql(QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, brs, bjnr, soortdoc, dagb, docvolgnr, lynnr, lynnr2) "
                       "VALUES (1, 0, 7, '610000', 1, 'A', 'AANK', %1, %2, 0)")
            .arg(volgnr)
            .arg(lynnr));
    // Two instalments, one with geboekt 'J' and one with 'N', to show that they are treated
    // differently when the account changes.
    sql(QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, brs, geboekt) VALUES "
                       "(1, 0, 7, 1, '610000', 'J'), (1, 0, 7, 2, '610000', 'N')"));
    ASSERT_TRUE(window->BTNwijzigen->isEnabled());
    key(window->GRIDd2, Qt::Key_F2);
    TKSB0109Frame *f = window->KSB0109Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_TRUE(f->LBLperjpmessage->isVisibleTo(f));
    EXPECT_EQ(f->CBperjpactie->currentIndex(), 1) << "the plan follows by default";
    EXPECT_FALSE(f->BTNok->isEnabled());
    typeInto(f->EDnaarbrs, QStringLiteral("611000"));
    // Return looks the typed account up. Only after that does the frame have a new account and is
    // "Ok" enabled, which click() asserts.
    key(f->EDnaarbrs, Qt::Key_Return);
    EXPECT_EQ(f->LBLnaaroms->text(), QStringLiteral("Onderhoud en herstellingen")) << "one account: taken at once";
    click(f->BTNok);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_TRUE(frameClosed());
    EXPECT_TRUE(window->CDSd2.Locate(QStringLiteral("brs"), QStringLiteral("611000")));
    // Instalment number and account are glued together: "1610000" is instalment 1 still on 610000,
    // "2611000" is instalment 2 moved to 611000. The one already booked keeps its account.
    EXPECT_EQ(rows(QStringLiteral("SELECT plannr || brs FROM perjpp WHERE volgnr = 7 ORDER BY plannr")),
              (QStringList{"1610000", "2611000"}));
}

// The fiche may be stored only when its zones add up to the line. The test starts from the error
// text, fills the zones until the check turns, stores, and reads everything back on a second
// opening.
TEST_F(LineFrames, FicheOfAFeeLineSumsToTheLineAndKeepsWhatIsNotReported)
{
    const int volgnr = open("A", "000003/000", "613000", 100, "NORMAAL", "A82");
    ASSERT_EQ(window->BTNfiche_of_ic->text(), QStringLiteral("4. Fiche 281.50"));
    key(window->GRIDd2, Qt::Key_4);
    TKSB0107Frame *f = window->KSB0107Frame.get();
    ASSERT_TRUE(frameShown(f));
    // The bottom part takes a height per frame: 360 for this one, 375 for the analytic split and
    // 308 for Intrastat.
    EXPECT_EQ(window->TCbottom->height(), 360);
    EXPECT_FALSE(f->BTNklnr->isEnabled()) << "the beneficiary of a purchase is its supplier";
    EXPECT_EQ(f->SelectedKLNR, QStringLiteral("000003/000"));
    EXPECT_FALSE(f->LBLklnaamgem->text().isEmpty());
    EXPECT_EQ(f->LBLtotaal->text(), QStringLiteral("Totaal (Totaalbedrag Document : 100.00 EUR)"));
    // Nothing has been entered yet, so a total of 0 stands against the document's 100.
    EXPECT_EQ(f->MEMOctrl->toPlainText(), QStringLiteral("FOUT : Totaal Ingegeven bedrag niet gelijk aan Documentbedrag"));

    typeInto(f->ED2060, QStringLiteral("60"));
    typeInto(f->ED2061, QStringLiteral("30"));
    typeInto(f->ED0000, QStringLiteral("10"));
    // 60 + 30 + 10 already make 100, with the amount in 0000 counted in. This 5 must leave the
    // total alone; had it counted, the total would be 105 and the check would fail.
    typeInto(f->ED2065, QStringLiteral("5"));
    typeInto(f->ED2099, QStringLiteral("Erelonen advocaat"));
    EXPECT_EQ(f->ED2064->text(), QStringLiteral("100.00")) << "the parts of the sports zones do not count";
    EXPECT_EQ(f->MEMOctrl->toPlainText(), QStringLiteral("Fiche 281.50 Ok !"));
    key(f->ED2099, Qt::Key_F12);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_TRUE(frameClosed());
    // Zones without amount and text are filtered out. Zone 2099 holds only text, so it prints as
    // amount 0 directly followed by the description. The computed total, 2064, is stored as a zone
    // of its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT fzone || '=' || printf('%g', bdoc) || oms FROM doc_d6 WHERE volgnr = %1 AND "
                                  "(bdoc <> 0 OR oms <> '') ORDER BY fzone")
                       .arg(volgnr)),
              (QStringList{"0000=10", "2060=60", "2061=30", "2064=100", "2065=5", "2099=0Erelonen advocaat"}));

    // Opened again the fiche shows what was stored, "Niet op te nemen" included.
    key(window->GRIDd2, Qt::Key_4);
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(f->ED0000->text(), QStringLiteral("10.00"));
    EXPECT_EQ(f->ED2060->text(), QStringLiteral("60.00"));
    EXPECT_EQ(f->ED2099->text(), QStringLiteral("Erelonen advocaat"));
    EXPECT_EQ(f->MEMOctrl->toPlainText(), QStringLiteral("Fiche 281.50 Ok !"));
    key(f->ED2060, Qt::Key_Escape);
    EXPECT_TRUE(frameClosed());
}

// The debit and credit totals must come out at the line's 200. The test fetches the plans, splits
// by percentage and by remainder, repairs a row that went too far, and finally removes one plan
// from the whole document.
TEST_F(LineFrames, AnalyticDistributionFetchedSplitAndAPlanDeleted)
{
    const int volgnr = open("A", "000003/000", "614000", 200, "NORMAAL", "A82");
    ASSERT_TRUE(window->BTNanal->isEnabled());
    key(window->GRIDd2, Qt::Key_3);
    TKSB0108Frame *f = window->KSB0108Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(window->TCbottom->height(), 375);
    // The first top-level item is the root of the tree; its children are the plans present on the
    // line.
    EXPECT_EQ(f->TVanl->topLevelItem(0)->childCount(), 0) << "no plans on the line yet";
    EXPECT_FALSE(f->BTNingeven->isEnabled());
    EXPECT_TRUE(f->BTNalleophalen->isEnabled());
    EXPECT_EQ(f->EDteverdelenDB->text(), QStringLiteral("200.00"));

    // Declining the question fetches nothing; Yes makes a row per account of every plan.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    click(f->BTNalleophalen);
    EXPECT_EQ(f->TVanl->topLevelItem(0)->childCount(), 0);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(f->BTNalleophalen);
    // The two questions, one answered No and one Yes. Reading them here also empties the list, so
    // the later check for no messages covers only the steps in between.
    EXPECT_EQ(messages().size(), 2);
    ASSERT_EQ(f->TVanl->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(f->SelectedPlan, QStringLiteral("KOST"));
    ASSERT_EQ(f->CDSanl.RecordCount(), 4);

    // Half of the line by percentage on the first row, the remainder on the second.
    typeInto(f->ED0108_perc, QStringLiteral("50"));
    click(f->BTNperctoepassen);
    EXPECT_EQ(f->EDsaldb->text(), QStringLiteral("100.00")) << "still to distribute, on the debit side";
    f->GRIDh->setCurrentIndex(f->GRIDh->model()->index(1, 0));
    click(f->BTNsaldoToewijzen);
    EXPECT_EQ(f->EDtotdb->text(), QStringLiteral("200.00"));
    EXPECT_EQ(f->EDsaldb->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->PANELtot->property("panelStyle").toString(), QStringLiteral("PANELgreenstyle"));

    // A row with both sides: the excess shows on the other side, the remainder nets it away.
    f->GRIDh->setCurrentIndex(f->GRIDh->model()->index(2, 0));
    click(f->BTNingeven);
    ASSERT_TRUE(f->PANELmanueel->isVisible());
    // The third row adds 50 debit and 20 credit, net 30, to a split that was already complete: 230
    // against 200. The 30 too much appears as a balance on the credit side and the panel turns
    // red.
    typeInto(f->EDmanueelDB, QStringLiteral("50"));
    typeInto(f->EDmanueelCR, QStringLiteral("20"));
    key(f->EDmanueelCR, Qt::Key_F12);
    EXPECT_FALSE(f->PANELmanueel->isVisible());
    EXPECT_EQ(f->EDsalcr->text(), QStringLiteral("30.00"));
    EXPECT_EQ(f->PANELtot->property("panelStyle").toString(), QStringLiteral("PANELredstyle"));
    // The remainder is now 30 the other way, and 50 - 20 - 30 leaves the row at zero on both
    // sides. The list must also stay on row 3 after the change.
    click(f->BTNsaldoToewijzen);
    EXPECT_EQ(f->CDSanl.RecNo(), 3);
    EXPECT_DOUBLE_EQ(f->CDSanl.FieldByName(QStringLiteral("dbdoc")).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(f->CDSanl.FieldByName(QStringLiteral("crdoc")).AsFloat(), 0);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT arek || '=' || printf('%g', db) FROM doc_anl WHERE volgnr = %1 AND db <> 0 "
                                  "ORDER BY arek")
                       .arg(volgnr)),
              (QStringList{"100100=100", "100200=100"}));

    // Another line of the document holds the plan too: the question says it goes there as well.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    const int own = f->CurrLynnr;
    // The booking added a line on 440000 next to the one open() inserted. That is the second line
    // that gets the plan; if it were not there, the number would come out as 0.
    const int other = column(QStringLiteral("SELECT lynnr FROM doc_lines WHERE volgnr = %1 AND dagb = 'AANK' AND "
                                            "brs = '440000'")
                                 .arg(volgnr))
                          .value(0)
                          .toInt();
    sql(QStringLiteral("UPDATE bjar SET anal = 'J' WHERE dossierid = 1 AND brs = '440000'"));
    ASSERT_TRUE(proxy->B_DOC_D2_ANL_Insert(1, "A", "AANK", volgnr, other, 0)->IsSuccess);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Called directly on the frame instead of through a button, and it removes the selected plan,
    // KOST. The query below has no filter on the line, so PROJ alone means that KOST is gone from
    // the other line as well.
    f->PlanVerwijderen();
    const QStringList asked = messages();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("andere boekingslijnen"))) << asked.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT plankode FROM doc_anl WHERE volgnr = %1 ORDER BY 1").arg(volgnr)),
              QStringList{"PROJ"});
    EXPECT_EQ(f->TVanl->topLevelItem(0)->childCount(), 1);
    EXPECT_NE(own, other);
    key(f->GRIDh, Qt::Key_F12);
    EXPECT_TRUE(frameClosed());
}

// Opens the accrual dialog from a definitive line, stores the plan, then tries the same line
// again. The dialog is modal, so everything done in it runs inside the registered answers while
// the button click is still waiting.
TEST_F(LineFrames, AccrualFromADefinitiveLineIsStoredOnceWithItsAnalyticSplit)
{
    // Without the demo plans: this plan is the dossier's first.
    for (const char *table : {"perjph", "perjpp", "perjpd", "perjpa"})
        sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    const int volgnr = open("A", "000003/000", "614000", 1200, "NORMAAL", "A82");
    const int lynnr = window->CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    auto proxy = dm->GetKSBServerMethodsClient(false);
    ASSERT_TRUE(proxy->B_DOC_D2_ANL_Insert(1, "A", "AANK", volgnr, lynnr, 0)->IsSuccess);
    // The full 1200 goes on one analytic row while the document is still provisional. The plan
    // must take it over, which the last query on perjpa checks.
    ASSERT_TRUE(proxy->B_DOC_D2_ANL_Update(1, "A", "AANK", volgnr, lynnr, 0, 1, 1200, 0, 0, "")->IsSuccess);
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr));
    reopen("A", volgnr, "614000");
    ASSERT_TRUE(window->BTNperjp->isEnabled());

    // Collects what the dialog showed, so the checks can be made after the click has returned and
    // the dialog is closed.
    struct Seen {
        int planRows = 0;
        QString total, vanbrs;
        bool accountFixed = false, okBefore = false, openAfterRefusal = false;
        QStringList memo;
    } seen;
    const auto fill = [&seen](QDialog &d) {
        auto &f = static_cast<TKSB3710Form &>(d);
        seen.planRows = f.GRIDp->rowCount();
        seen.total = f.LBLtotaal->text();
        seen.vanbrs = f.EDvanbrs->text();
        seen.accountFixed = !f.PANELvan->isEnabled();
        // Messages and the state of "Ok" are read before the description is filled in, because it
        // is the missing description that they report.
        seen.memo = f.MEMOctrl->toPlainText().split(u'\n');
        seen.okBefore = f.BTNok->isEnabled();
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Verzekering spreiden"));
    };
    Presenter::instance().answer(QStringLiteral("KSB3710Form"), [&](QDialog &d) {
        fill(d);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(window->BTNperjp);
    // Twelve months on day basis from the document's booking date: a broken first month
    // adds a booking unless the date is the first of the month.
    EXPECT_EQ(seen.planRows, QDate::currentDate().day() == 1 ? 12 : 13);
    EXPECT_EQ(seen.total, QStringLiteral("1200.00"));
    EXPECT_EQ(seen.vanbrs, QStringLiteral("614000"));
    EXPECT_TRUE(seen.accountFixed);
    // The description is the only thing missing, so account, amount and period have all been
    // filled in from the line.
    EXPECT_EQ(seen.memo, QStringList{"Geen omschrijving ingegeven"});
    EXPECT_FALSE(seen.okBefore);
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("succesvol toegevoegd"))) << shown.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT volgnr || ' ' || brs || ' ' || oms FROM perjph WHERE docvolgnr = %1 AND "
                                  "lynnr = %2")
                       .arg(volgnr)
                       .arg(lynnr)),
              QStringList{"1 614000 Verzekering spreiden"});
    // Count and sum in one: as many instalments as the dialog listed, together still 1200 after
    // rounding.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) || '/' || printf('%g', SUM(bedrag)) FROM perjpp WHERE volgnr = 1 AND "
                            "plannr > 0")),
              QStringList{QStringLiteral("%1/1200").arg(seen.planRows)});
    EXPECT_EQ(rows(QStringLiteral("SELECT plankode || arek || '=' || printf('%g', bedrag) FROM perjpa WHERE volgnr = 1")),
              QStringList{"KOST100100=1200"});

    // The same line again: the check says so, the insert is refused once and the dialog
    // stays open with its input.
    Presenter::instance().answer(QStringLiteral("KSB3710Form"), [&](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Nog eens"));
        Presenter::click(d, QStringLiteral("BTNok"));
        // Looked at between the refusal and the cancel: the dialog must still be open with the
        // text typed. The cancel that follows is needed to let the waiting click return.
        seen.openAfterRefusal = d.isVisible() && static_cast<TKSB3710Form &>(d).EDoms->text() == "Nog eens";
        Presenter::click(d, QStringLiteral("BTNannuleren"));
    });
    click(window->BTNperjp);
    EXPECT_TRUE(seen.openAfterRefusal);
    shown = messages();
    // First the dialog's own check, which names existing plan 1, then a single refusal from the
    // insert. The count below confirms that nothing was added.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("periodieke boeking 1"))) << shown.at(0).toStdString();
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("Periodieke boeking kon niet worden toegevoegd")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM perjph")), QStringList{"1"});
}

// The frame has three pages: the list, the detail of one line, and the hits of a goods code
// search. The purchase covers composing and searching; the sale adds the country of origin, which
// a purchase does not ask for.
TEST_F(LineFrames, IntrastatComposedAddedBySearchAndASaleNeedsItsOrigin)
{
    const QString supplier =
        column(QStringLiteral("SELECT klnr FROM dosadrksb WHERE dossierid = 1 AND kl = 'L' AND isbh = 'NL'")).value(0);
    // value(0) gives an empty text when no Dutch supplier exists, so a changed demo dossier stops
    // the test here and not in a confusing later check.
    ASSERT_FALSE(supplier.isEmpty());
    const int volgnr = open("A", qPrintable(supplier), "604000", 500, "IC", "");
    ASSERT_TRUE(window->BTNis->isEnabled());
    key(window->GRIDd2, Qt::Key_5);
    TKSB0106Frame *f = window->KSB0106Frame.get();
    ASSERT_TRUE(frameShown(f));
    EXPECT_EQ(window->TCbottom->height(), 308);
    EXPECT_TRUE(f->BTNauto_opmaken->isEnabled());
    EXPECT_TRUE(f->BTNtoevoegen->isEnabled());
    EXPECT_FALSE(f->BTNwijzigen->isEnabled()) << "an empty list";

    click(f->BTNauto_opmaken);
    ASSERT_EQ(f->CDSis.RecordCount(), 1);
    EXPECT_EQ(f->EDtotwaarde->text(), QStringLiteral("500.00 EUR"));

    // A new line starts from the supplier's defaults; a search with several hits offers
    // the list, one hit is taken at once.
    click(f->BTNtoevoegen);
    ASSERT_EQ(f->TCmain->currentWidget(), f->TId);
    EXPECT_EQ(f->CBbh->currentText(), QStringLiteral("Nederland"));
    EXPECT_EQ(f->CBinco->currentText(), QStringLiteral("Franco ter plaatse"));
    EXPECT_EQ(f->EDgc->text(), QStringLiteral("84714100"));
    EXPECT_FALSE(f->CBoorsprong->isVisibleTo(f)) << "a purchase has no origin";
    typeInto(f->EDgc, QStringLiteral("8471"));
    EXPECT_FALSE(f->BTNintrdok->isEnabled()) << "a typed code counts once confirmed";
    key(f->EDgc, Qt::Key_F5);
    ASSERT_EQ(f->TCmain->currentWidget(), f->TIgc);
    ASSERT_EQ(f->CDSgc.RecordCount(), 2);
    // Two codes match 8471, and "Ok" takes the first, 84713000. It differs from the default
    // 84714100, so the field shows that the choice was really taken over.
    click(f->BTNgcok);
    EXPECT_EQ(f->EDgc->text(), QStringLiteral("84713000"));
    EXPECT_EQ(f->LBLaanve->text(), QStringLiteral("p/st"));
    EXPECT_TRUE(f->EDaanve->isEnabled());
    // A word from the description works as a search term too. The single hit skips the list page
    // and brings litres as its supplementary unit, seen below in "9l".
    typeInto(f->EDgc, QStringLiteral("wijn"));
    click(f->BTNzoek);
    EXPECT_EQ(f->TCmain->currentWidget(), f->TId) << "one hit";
    EXPECT_EQ(f->EDgc->text(), QStringLiteral("22042110"));
    typeInto(f->EDmassa, QStringLiteral("12"));
    typeInto(f->EDaanve, QStringLiteral("9"));
    typeInto(f->EDwaarde, QStringLiteral("100"));
    ASSERT_TRUE(f->BTNintrdok->isEnabled());
    key(f->EDwaarde, Qt::Key_F12);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(f->TCmain->currentWidget(), f->TIh);
    // Lines in the order they were added. The composed one has value 500 but no mass, quantity or
    // unit, hence "0 0"; the second reads 12 mass, 9 litres, value 100.
    EXPECT_EQ(rows(QStringLiteral("SELECT gc || ' ' || printf('%g', massa) || ' ' || printf('%g', aanv) || aanve || ' ' "
                                  "|| printf('%g', wdoc) FROM doc_d4 WHERE volgnr = %1 ORDER BY volgnr2")
                       .arg(volgnr)),
              (QStringList{"84714100 0 0 500", "22042110 12 9l 100"}));
    key(f->GRIDis, Qt::Key_Escape);
    EXPECT_TRUE(frameClosed());

    // A sale: without a country of origin "Ok " stays off and F12 sends nothing.
    const int sale = open("V", "000001/000", "700000", 300, "IC", "");
    key(window->GRIDd2, Qt::Key_5);
    ASSERT_TRUE(frameShown(f));
    click(f->BTNtoevoegen);
    EXPECT_TRUE(f->CBoorsprong->isVisibleTo(f));
    f->CBbh->setCurrentIndex(f->SLbh.indexOf(QStringLiteral("FR")));
    f->CBvervoer->setCurrentIndex(0);
    f->CBinco->setCurrentIndex(0);
    f->CBregio->setCurrentIndex(0);
    typeInto(f->EDgc, QStringLiteral("wijn"));
    key(f->EDgc, Qt::Key_F5);
    EXPECT_FALSE(f->BTNintrdok->isEnabled());
    // F12 stands for the "Ok" button and must respect its disabled state. The detail page staying
    // in front and the empty table both show that nothing went out.
    key(f->EDmassa, Qt::Key_F12);
    EXPECT_EQ(f->TCmain->currentWidget(), f->TId) << "nothing sent";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_d4 WHERE volgnr = %1 AND dagb = 'VERK'").arg(sale)),
              QStringList{"0"});
    // The origin uses the same code list as the country, so the index is looked up by country code
    // and not by position.
    f->CBoorsprong->setCurrentIndex(f->SLbh.indexOf(QStringLiteral("BE")));
    // Pressed only when the VAT number is still blank, so the test holds whether or not the window
    // filled it in.
    if (f->EDisbtwnr->text().isEmpty())
        click(f->BTNisbtwnr);
    ASSERT_TRUE(f->BTNintrdok->isEnabled());
    click(f->BTNintrdok);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT oorsprong FROM doc_d4 WHERE volgnr = %1 AND dagb = 'VERK'").arg(sale)),
              QStringList{"BE"});
}

TEST_F(LineFrames, HeaderFieldsAndTheRelationsParametersAndProposals)
{
    BTWDossierSoort = 1;
    const int volgnr = open("A", "000003/000", "604000", 100, "NORMAAL", "A81");
    // Written directly into the header to have recognisable values: es 3 must show as the matching
    // text in the combo and the revision as "b".
    sql(QStringLiteral("UPDATE doc_headers SET revisie = 'b', es = 3 WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr));
    reopen("A", volgnr, "604000");
    EXPECT_EQ(window->EDrevisie->text(), QStringLiteral("b"));
    EXPECT_FALSE(window->EDrevisie->isEnabled()) << "a numbered document keeps its number";
    for (QLabel *l : {window->LBLmu1, window->LBLmu2, window->LBLmu3})
        EXPECT_EQ(l->text(), QStringLiteral("EUR"));
    EXPECT_FALSE(window->LBLmu3->isVisibleTo(window.get())) << "no rate for the default currency";
    ASSERT_TRUE(window->CBwerkelijkgebruik->isVisibleTo(window.get()));
    EXPECT_EQ(window->CBwerkelijkgebruik->currentText(), QStringLiteral("Werkelijk gebruik met variabel %"));

    // The relation's bookkeeping parameters and booking proposals, with the name as shown.
    const QString name = window->LBLklnaamgem->text();
    QStringList seen;
    Presenter::instance().answer(QStringLiteral("DOS1050Form"), [&seen](QDialog &d) {
        // Class name and title together show which dialog really opened. Rejecting it at once lets
        // the click return without changing any parameters.
        seen << QString::fromLatin1(d.metaObject()->className()) + u'/' + d.windowTitle();
        d.reject();
    });
    click(window->BTNgaNaarParKL);
    Presenter::instance().answer(QStringLiteral("DOS1053Form"), [&seen](QDialog &d) {
        seen << QString::fromLatin1(d.metaObject()->className()) + u'/' + d.windowTitle();
        d.reject();
    });
    click(window->BTNGaNaarSPBvrst);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("TDOS1050Form/Wijzigen Parameters Leverancier ") + name);
    EXPECT_TRUE(seen[1].startsWith(QLatin1String("TDOS1053Form/"))) << seen[1].toStdString();
    EXPECT_TRUE(seen[1].contains(name.left(10))) << seen[1].toStdString();
    // After two modal dialogs the entry window must be active again; the wait is used only if it
    // is not active yet.
    EXPECT_TRUE(window->isActiveWindow() || QTest::qWaitForWindowActive(window.get()));

    // The actual use is saved with the header.
    click(window->BTNedith);
    window->CBwerkelijkgebruik->setCurrentIndex(1);
    click(window->BTNOpslaanEnJPmaken);
    // Expected "1b": the new actual use of 1 followed by the revision, which saving the header
    // must leave untouched.
    EXPECT_EQ(rows(QStringLiteral("SELECT printf('%g', es) || revisie FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1")
                       .arg(volgnr)),
              QStringList{"1b"});

    // A sale: no actual use; the customer's parameters.
    open("V", "000001/000", "700000", 300, "IC", "");
    // The dossier kind is still 1 at this point, so the field is hidden because this is a sale.
    EXPECT_FALSE(window->CBwerkelijkgebruik->isVisibleTo(window.get()));
    Presenter::instance().answer(QStringLiteral("DOS1051Form"), [&seen](QDialog &d) {
        seen << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    click(window->BTNgaNaarParKL);
    // The third entry in the list. value() yields an empty text instead of reading past the end
    // when the dialog did not open.
    EXPECT_EQ(seen.value(2), QStringLiteral("TDOS1051Form"));
}
