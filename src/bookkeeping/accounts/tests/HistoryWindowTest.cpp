// The history window driven as a user would against the demo stand-in, following a relation
// list: paging with totals of the listed lines, marking and matching balancing lines,
// the refusal of lines that do not balance, removing a matching, the comment of a line,
// the rights of a viewer and the display rules of a line.
#include "AccountsFixture.h"

#include "AccountDisplay.h"
#include "KSB2100.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Format.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// In matching mode the window lists only the lines a test booked for this relation, so those tests
// can expect exact row counts.
const QString kBosmans = QStringLiteral("000020/000");

// Adds the window and the ways to drive it to the base fixture, which supplies dm, relationList
// and the booking and query helpers. Each test calls open() before it touches window.
class HistoryWindowTest : public AccountsFixture {
protected:
    // The window goes first, because it was built on dm's raw pointer and on the address of
    // relationList, which both belong to the base fixture. Resetting the Presenter then keeps
    // answers and history of one test out of the next.
    void TearDown() override
    {
        window.reset();
        Presenter::instance().reset();
        AccountsFixture::TearDown();
    }
    // The given customer comes first and is the one shown. The supplier behind it gives the window
    // a relation to move on to, and has the number kHotel, so in the hotel's test the two
    // relations differ only in their kind.
    void open(const QString &klnr, const QString &naam)
    {
        relations({{QStringLiteral("K"), klnr, naam}, {QStringLiteral("L"), kHotel, QStringLiteral("Transport Janssens")}});
        window = std::make_unique<TKSB2100Form>(dm.get());
        window->StelIn(&relationList, true);
        // The window must be on screen before select() can work, since the clicks are aimed at the
        // laid out cells of the grid.
        window->show();
    }
    // Gives -1 for a dataset that is not open, so that an expected count of 0 can't pass when
    // nothing was read.
    int rows() { return window->CDSh.Active() ? window->CDSh.RecordCount() : -1; }
    // Selects grid rows (1-based records) as a user does: a click on the first, Ctrl+click on
    // the others; the first stays the current row.
    void select(std::initializer_list<int> records)
    {
        QTableView *grid = window->GRIDh;
        const auto click = [grid](int record, Qt::KeyboardModifiers mods) {
            // Records count from 1 and model rows from 0, hence the -1.
            const QModelIndex cell = grid->model()->index(record - 1, 4);
            // Without scrolling, a record below the visible part would have its rectangle outside
            // the viewport and the click would miss it.
            grid->scrollTo(cell);
            // The event goes to the viewport and not to the grid, because visualRect() gives
            // viewport coordinates and item views take their mouse input there.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->visualRect(cell).center());
        };
        // Goes backwards so that the first record given is clicked last and becomes current. The
        // plain click drops any earlier selection: select({2, 1}) clicks 1, then Ctrl+clicks 2.
        for (auto it = std::rbegin(records); it != std::rend(records); ++it)
            click(*it, it == std::rbegin(records) ? Qt::KeyboardModifiers() : Qt::ControlModifier);
        if (records.size() > 1) { // the first again, so that it is current and still selected
            // Ctrl+click toggles, so the pair must stay a pair: the first click deselects the
            // record and the second selects it again. A single one would leave it current but not
            // selected.
            click(*records.begin(), Qt::ControlModifier);
            click(*records.begin(), Qt::ControlModifier);
        }
    }
    // Adds up a field over the listed records without rounding, which is left to the caller. It
    // moves the dataset's cursor and leaves it on the first record, not on the one that was
    // current before.
    double sum(const char *field)
    {
        double s = 0;
        auto &t = window->CDSh;
        for (t.First(); !t.Eof(); t.Next())
            s += t.FieldByName(QLatin1String(field)).AsFloat();
        t.First();
        return s;
    }
    // Reads the database and not the window, so it proves what was really stored. An open line
    // finds no partner in the inner join, and value(0) of the empty result is then an empty
    // string. The test on kl skips lines of the document that carry no relation.
    QString code(int volgnr)
    {
        // The code of the relation line's item, when that item is settled.
        return column(QStringLiteral("SELECT l.afpcode FROM doc_lines l JOIN afp_closed x ON x.dossierid = l.dossierid "
                                     "AND x.brs = l.brs AND x.kl = l.kl AND x.klnr = l.klnr AND x.afpcode = l.afpcode "
                                     "WHERE l.dagb = 'TST' AND l.volgnr = ? AND l.kl <> ''"),
                      {volgnr})
            .value(0);
    }

    // Owned here and emptied in TearDown(); a test may also reset it earlier to open a second
    // window.
    std::unique_ptr<TKSB2100Form> window;
};

} // namespace

TEST_F(HistoryWindowTest, PagesThroughACustomersHistoryWithTotalsOfTheListedLines)
{
    open(kHotel, QStringLiteral("Hotel Zeezicht"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Historiek Klant : Hotel Zeezicht"));
    // It opens in matching mode: the open lines of definitively booked documents.
    const QStringList open = column(QStringLiteral("SELECT COUNT(*) FROM doc_lines l WHERE klnr = ? AND kl = 'K' AND NOT "
                                                   "EXISTS (SELECT 1 FROM afp_closed x WHERE x.dossierid = l.dossierid "
                                                   "AND x.brs = l.brs AND x.kl = l.kl AND x.klnr = l.klnr AND "
                                                   "x.afpcode = l.afpcode)"),
                                    {kHotel});
    // An open line is one without a row in afp_closed under the same five keys that code() joins
    // on.
    EXPECT_EQ(rows(), open.value(0).toInt());

    // Index 0 leaves matching mode and lists settled lines too. The new mode and the page size are
    // followed by a click on the search button to read the list with them.
    window->CBafp->setCurrentIndex(0);
    window->EDaantaloptehalen->setText(QStringLiteral("10"));
    window->BTNzoek->click();
    ASSERT_EQ(rows(), 10);
    EXPECT_FALSE(window->BTNprior->isEnabled());
    EXPECT_TRUE(window->BTNnext->isEnabled());
    // Computes the expected totals from the rows now in the list, so it holds for any page. The
    // debit balance shows only a surplus: 150.00 against 100.00 gives 50.00, the reverse gives
    // 0.00. Each call leaves the cursor on the first record.
    const auto totalsShown = [&] {
        const double db = sum("dbbasis"), cr = sum("crbasis");
        EXPECT_DOUBLE_EQ(window->CurrTotDB, RoundDec(db, 2));
        EXPECT_DOUBLE_EQ(window->CurrTotCR, RoundDec(cr, 2));
        EXPECT_EQ(window->EDtotdb->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), RoundDec(db, 2)));
        EXPECT_EQ(window->EDsaldb->text(),
                  ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), db > cr ? RoundDec(db, 2) - RoundDec(cr, 2) : 0));
    };
    totalsShown();
    // Kept to show that going back gives the first page again and not just some page with correct
    // totals.
    const double firstPageDebit = window->CurrTotDB;
    window->BTNnext->click();
    EXPECT_EQ(rows(), 10);
    EXPECT_TRUE(window->BTNprior->isEnabled());
    totalsShown(); // the second page's own totals, not added onto the first's
    // Totals carried over from before F5 would come out too high against the fresh sum of the
    // rows.
    QTest::keyClick(window->GRIDh, Qt::Key_F5);
    totalsShown();
    window->BTNprior->click();
    EXPECT_DOUBLE_EQ(window->CurrTotDB, firstPageDebit);

    // "Alle ophalen" reads every line and hides the paging.
    window->CHBgetall->setChecked(true);
    // Checked before the search: ticking the box is enough to hide the button.
    EXPECT_TRUE(window->BTNnext->isHidden());
    window->BTNzoek->click();
    // This count has no condition on afp_closed, because the window still lists settled lines as
    // well as open ones.
    EXPECT_EQ(rows(), column(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE klnr = ? AND kl = 'K'"), {kHotel})
                          .value(0)
                          .toInt());
    totalsShown();

    // F8 moves the relation list on and the window follows: supplier 10's own lines.
    QTest::keyClick(window->GRIDh, Qt::Key_F8);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Historiek Leverancier : Transport Janssens"));
    // Stops here on an empty list, as the next check reads a field of the current record.
    ASSERT_GT(rows(), 0);
    // Both relations have the same number, so the kind in the record is what shows that the lines
    // were read again and not only the title changed.
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("kode")).AsString(), QStringLiteral("L"));
    totalsShown();
}

TEST_F(HistoryWindowTest, MatchesTwoBalancingLinesAndRemovesTheMatching)
{
    // The last two arguments are debit and credit, and the result is the document number. The two
    // amounts of 121 balance each other; the third line of 99.99 must stay open throughout.
    const int invoice = book("V", QStringLiteral("K"), kBosmans, 121, 0);
    const int payment = book("F", QStringLiteral("K"), kBosmans, 0, 121);
    book("F", QStringLiteral("K"), kBosmans, 0, 99.99);
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    ASSERT_EQ(rows(), 3);

    // Rows by booking date and kind: the payment, the 99.99 and the invoice.
    ASSERT_EQ(window->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(), payment);
    // Marking the same line twice counts it once.
    select({1});
    window->BTNaanduiden->click();
    EXPECT_FALSE(window->BTNaanduiden->isEnabled());
    // Record 2 is named first to become current: with the marked record 1 as current line the
    // button was just found disabled.
    select({2, 1});
    window->BTNaanduiden->click();
    EXPECT_EQ(window->SelRecordList, (QList<int>{1, 2}));
    // Debit 0 less credit 121 + 99.99 gives -220.99. Counting record 1 twice would give -341.99.
    EXPECT_EQ(window->LBLafpverschil->text(), QStringLiteral("(-220.99)"));
    EXPECT_FALSE(window->BTNafpunten->isEnabled());
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("klafp")).AsString(), QStringLiteral("T"));
    select({2});
    window->BTNRemoveFromAfpunting->click();
    EXPECT_EQ(window->SelRecordList, (QList<int>{1}));
    // With the 99.99 taken out, the invoice of record 3 brings debit and credit to 121 each. A
    // difference of zero empties the label and enables the matching button.
    select({3});
    window->BTNaanduiden->click();
    EXPECT_EQ(window->EDAfpuntDebet->text(), QStringLiteral("121.00"));
    EXPECT_EQ(window->EDAfpuntCredit->text(), QStringLiteral("121.00"));
    EXPECT_TRUE(window->LBLafpverschil->text().isEmpty());
    ASSERT_TRUE(window->BTNafpunten->isEnabled());

    // Answers are set before the click, since the dialogs open and close while click() is still
    // running. The question is answered first, then the message that follows it.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    window->BTNafpunten->click();
    // Must come before the comparison, because two open lines would both give an empty code and
    // count as equal.
    ASSERT_FALSE(code(invoice).isEmpty());
    EXPECT_EQ(code(invoice), code(payment));
    EXPECT_EQ(rows(), 1) << "only the open line is left in matching mode";

    // All lines: the matched ones show their code and the stamp.
    window->CBafp->setCurrentIndex(0);
    window->BTNzoek->click();
    // The demo books documents of this relation under the same numbers in other journals.
    ASSERT_TRUE(window->CDSh.Locate(QStringLiteral("dagb;volgnr"), {QStringLiteral("TST"), payment}));
    select({window->CDSh.RecNo()}); // the user clicks that line
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("CFklafpcode")).AsString(), code(payment));
    EXPECT_EQ(window->EDklafpcode->text(), code(payment));
    EXPECT_TRUE(window->BTNAfpuntingVerwijderen->isEnabled());
    // Column 14 is drawn as an icon only: the cell has a decoration and gives no text to display.
    const QModelIndex stamp = window->GRIDh->model()->index(window->CDSh.RecNo() - 1, 14);
    EXPECT_TRUE(stamp.data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(stamp.data(Qt::DisplayRole).isValid());

    // Removing it from one line frees both.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Only the payment is the current line, yet the invoice must come free too, since half a
    // matching would not balance.
    window->BTNAfpuntingVerwijderen->click();
    EXPECT_TRUE(code(invoice).isEmpty());
    EXPECT_TRUE(code(payment).isEmpty());
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(), payment) << "back on the same line";
}

// Refusing the question must leave everything as it was: nothing stored, the same marked lines and
// totals, and the button ready for another try.
TEST_F(HistoryWindowTest, AnsweringNoToTheMatchingKeepsTheMarkedLines)
{
    const int invoice = book("V", QStringLiteral("K"), kBosmans, 60.5, 0);
    book("F", QStringLiteral("K"), kBosmans, 0, 60.5);
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    ASSERT_EQ(rows(), 2);
    select({1, 2});
    window->BTNaanduiden->click();
    ASSERT_TRUE(window->BTNafpunten->isEnabled());

    // One answer is enough here, as no message is expected after a refusal.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    window->BTNafpunten->click();
    EXPECT_TRUE(code(invoice).isEmpty()) << "nothing was sent";
    EXPECT_EQ(window->SelRecordList, (QList<int>{1, 2}));
    EXPECT_EQ(window->EDAfpuntDebet->text(), QStringLiteral("60.50"));
    EXPECT_EQ(window->EDAfpuntCredit->text(), QStringLiteral("60.50"));
    for (int rec : {1, 2}) {
        window->CDSh.SetRecNo(rec);
        EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("klafp")).AsString(), QStringLiteral("T")) << rec;
    }
    EXPECT_TRUE(window->BTNafpunten->isEnabled()) << "the user may still match them";
}

// The amounts differ by a single cent, 100 - 99.99 = 0.01, to show that even so small a difference
// is refused.
TEST_F(HistoryWindowTest, LinesThatDoNotBalanceAreRefusedBeforeAnythingIsSent)
{
    const int invoice = book("V", QStringLiteral("K"), kBosmans, 100, 0);
    book("F", QStringLiteral("K"), kBosmans, 0, 99.99);
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    // Selected, not marked: the button matches the selection and checks it first.
    select({1, 2});
    // The button is enabled by the selection alone, without a marked line, so it can't be taken as
    // a sign that the lines balance.
    ASSERT_TRUE(window->BTNafpunten->isEnabled());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    window->BTNafpunten->click();
    const auto shown = Presenter::instance().history();
    // Exactly one dialog, the refusal: the question whether to match was not asked. It also guards
    // the reads of shown[0] below.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("DEBET<>CREDIT"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Verschil : 0.01"))) << shown[0].text.toStdString();
    EXPECT_TRUE(code(invoice).isEmpty());
    // The refused selection is not turned into marked lines.
    EXPECT_TRUE(window->SelRecordList.isEmpty());
}

TEST_F(HistoryWindowTest, ChangesTheCommentOfALine)
{
    const int invoice = book("V", QStringLiteral("K"), kBosmans, 100, 0);
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    // This answer is a function that acts on the open dialog: it fills in the text and then
    // presses the button, in that order, as the press ends the dialog.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        d.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Klant belt terug\nna 15/01"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    window->BTNwijzigcomm->click();
    // The line break changes on the way: the editor's \n is stored as \r, and the window turns it
    // back into \n when it shows the comment.
    EXPECT_EQ(column(QStringLiteral("SELECT comm FROM doc_lines WHERE dagb = 'TST' AND volgnr = ? AND lynnr = 1"),
                     {invoice})
                  .value(0),
              QStringLiteral("Klant belt terug\rna 15/01"));
    EXPECT_EQ(window->MEMOcomm->toPlainText(), QStringLiteral("Klant belt terug\nna 15/01"));
}

// Accepting and locking a document from its line in the history: the document's own
// statuses change on the server and the list shows them.
TEST_F(HistoryWindowTest, AcceptsAndLocksTheDocumentOfALine)
{
    const int invoice = book("V", QStringLiteral("K"), kBosmans, 100, 0);
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    ASSERT_EQ(rows(), 1);
    // Reads both statuses from the document header at every call and joins them, so 1/0 is
    // accepted but not locked and one comparison checks both.
    const auto statuses = [&] {
        return column(QStringLiteral("SELECT accstatus || '/' || lockstatus FROM doc_headers WHERE dagb = 'TST' AND "
                                     "volgnr = ?"),
                      {invoice})
            .value(0);
    };
    window->BTNaccept->click();
    EXPECT_EQ(statuses(), QStringLiteral("1/0"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM ksbdoca WHERE dagb = 'TST' AND volgnr = ?"), {invoice}).value(0),
              QStringLiteral("1"))
        << "the acceptance is in the document's history";
    window->BTNlocked->click();
    // Locking must leave the acceptance in place, hence 1/1 and not 0/1.
    EXPECT_EQ(statuses(), QStringLiteral("1/1"));
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("lockstatus")).AsInteger(), 1) << "the list was read again";
}

TEST_F(HistoryWindowTest, AViewerMayLookButNotMatchCommentAcceptOrLock)
{
    book("V", QStringLiteral("K"), kBosmans, 100, 0);
    book("F", QStringLiteral("K"), kBosmans, 0, 100);
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    // First shows that these buttons are enabled for the default user on the same lines, so that
    // finding them disabled below can only come from the viewer's rights.
    for (QPushButton *b : {window->BTNlocked, window->BTNaccept, window->BTNrejectsnel, window->BTNreject,
                           window->BTNwijzigcomm, window->BTNallesafpunten})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The first window is gone before the login changes, and the second is built entirely under
    // the viewer's rights.
    window.reset();

    loginAs(QStringLiteral("kijker"));
    open(kBosmans, QStringLiteral("Schilderwerken Bosmans"));
    ASSERT_EQ(rows(), 2);
    for (QPushButton *b : {window->BTNlocked, window->BTNaccept, window->BTNrejectsnel, window->BTNreject,
                           window->BTNwijzigcomm, window->BTNallesafpunten, window->BTNaanduiden, window->BTNafpunten})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The button for the acceptance data stays enabled, which shows that the window is not simply
    // disabled as a whole.
    EXPECT_TRUE(window->BTNaccdata->isEnabled());
}

// Plain TEST without the fixture: these display functions get all they need as arguments, so no
// window or demo data is involved.
TEST(AccountDisplay, DocumentNumberIconsAndPaymentOrder)
{
    using namespace ksb::accounts;
    // Trailing blanks are ignored in both cases. The scan placeholder becomes a fixed text and
    // loses the suffix, while a real number gets the suffix directly behind its last digit.
    EXPECT_EQ(DocumentNumber(QStringLiteral("*SCAN*  "), QStringLiteral("A")), QStringLiteral("(geen)"));
    EXPECT_EQ(DocumentNumber(QStringLiteral("00000012 "), QStringLiteral("B")), QStringLiteral("00000012B"));
    // Each row gives a kind, a value and whether an icon is expected. The same value can differ by
    // kind: 0 has an icon as a status but none as a lock or an acceptance.
    const struct {
        IconKind kind;
        QVariant value;
        bool icon;
    } icons[] = {{IconKind::Status, 0, true},   {IconKind::Status, 2, true},  {IconKind::Status, 5, false},
                 {IconKind::Lock, 0, false},    {IconKind::Lock, 1, true},    {IconKind::Accept, -1, true},
                 {IconKind::Accept, 0, false},  {IconKind::Match, "N", false}, {IconKind::Match, "J", true},
                 {IconKind::Match, "T", true}};
    for (const auto &row : icons)
        EXPECT_EQ(!LineIcon(row.kind, row.value).isNull(), row.icon) << int(row.kind) << row.value.toString().toStdString();
    const TDateTime day = ksb::rtl::dateToDateTime(QDate(2026, 3, 5));
    // An order number of -1 means there is no payment order, so there is no text at all.
    EXPECT_TRUE(PaymentOrderText(-1, day, QStringLiteral("N")).isEmpty());
    // N and J choose between two wordings. Only the fixed start or end is compared, so the way the
    // date is written is not tested here.
    EXPECT_TRUE(PaymentOrderText(4, day, QStringLiteral("N")).startsWith(QStringLiteral("Staat op Betalingsopdracht XML voor "
                                                                                        "betaling op ")));
    EXPECT_TRUE(PaymentOrderText(4, day, QStringLiteral("J")).endsWith(QStringLiteral(" via Betalingsopdrachten XML "
                                                                                      "(Opdracht 4)")));
}

// "Rappels Weergeven" opens the reminder list for the current line's document.
TEST_F(HistoryWindowTest, TheRemindersButtonOpensTheListForTheLinesDocument)
{
    // The opener below writes to this variable by reference, so it is declared first and the
    // opener is unregistered before the test ends.
    QVariantList shownWith;
    // Stands in for the real reminder form: the first function makes an empty dialog, the second
    // notes the call instead of loading anything.
    ksb::session::registerOpener(QStringLiteral("TKSB9340Form"),
                                 {[](QWidget *owner) {
                                      auto *d = new QDialog(owner);
                                      // The dialog's name has no leading T, unlike the name it is
                                      // registered under, and it is this one that the Presenter's
                                      // answer below refers to.
                                      d->setObjectName(QStringLiteral("KSB9340Form"));
                                      return d;
                                  },
                                  [&shownWith](QWidget *, const QString &entry, const QVariantList &args) {
                                      // Puts the entry name in front of the arguments, so that one
                                      // comparison checks the call, the values and their order.
                                      shownWith = QVariantList{entry} + args;
                                      return true;
                                  }});
    open(kHotel, QStringLiteral("Hotel Zeezicht"));
    ASSERT_GT(rows(), 0);
    select({1});
    ASSERT_TRUE(window->BTNrappels->isEnabled());
    Presenter::instance().answer(QStringLiteral("KSB9340Form"), Presenter::cancel());
    window->BTNrappels->click();
    auto &t = window->CDSh;
    // The expected values come from the current record, so the check doesn't depend on which
    // document the demo data puts first.
    EXPECT_EQ(shownWith, (QVariantList{QStringLiteral("StelIn"), t.FieldByName(QStringLiteral("bjnr")).AsInteger(),
                                       t.FieldByName(QStringLiteral("soortdoc")).AsString(),
                                       t.FieldByName(QStringLiteral("dagb")).AsString(),
                                       t.FieldByName(QStringLiteral("volgnr")).AsInteger()}));
    ksb::session::unregisterOpener(QStringLiteral("TKSB9340Form"));
}
