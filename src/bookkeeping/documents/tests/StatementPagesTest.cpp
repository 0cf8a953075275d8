// The pages of the statement and entry window that add lines, driven as a user would
// against the stand-in with the demo dossier: a statement added through the journals
// browser opens ready for booking and takes the payments of a processed payment file; an
// entry takes the lines of a template with the amounts typed in.
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "KSB0000.h"
#include "KSB0200.h"
#include "KSB0201.h"
#include "KSB0220.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "DMForm.h"
#include "Format.h"
#include "MemTable.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>

#include <mutex>
#include <utility>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

class StatementPages : public DemoDossierFixture {
protected:
    // Fetches the handler already registered under this name, then registers a wrapper in its
    // place. The wrapper must end by calling the original, or the lines would be recorded but not
    // booked.
    void prepareServer() override
    {
        // Keeps the line numbers of the template lines as the server received them.
        auto insertJp = server->handler(QStringLiteral("B_DOC_FD_InsertJP"));
        // Parameter 4 carries the lines as a table in bytes. Each becomes "number account
        // debit/credit", such as "1 620000 2500.46/0". The lock is held until the original handler
        // returns, so takeSent() cannot read a list that is half filled.
        server->addHandler(QStringLiteral("B_DOC_FD_InsertJP"), [this, insertJp](ksb::standin::Call &c) {
            ksb::memtable::TFDMemTable sent;
            sent.LoadFromBytes(c.inBytes(4));
            std::lock_guard lock(m_mutex);
            for (sent.First(); !sent.Eof(); sent.Next())
                sentLines << QStringLiteral("%1 %2 %3/%4")
                                 .arg(sent.FieldByName(QStringLiteral("LYNNR")).AsInteger())
                                 .arg(sent.FieldByName(QStringLiteral("BRS")).AsString())
                                 .arg(sent.FieldByName(QStringLiteral("DBDOC")).AsFloat())
                                 .arg(sent.FieldByName(QStringLiteral("CRDOC")).AsFloat());
            insertJp(c);
        });
    }
    // The fixture's own state goes first, since the values below replace part of it. The open
    // period is set to the whole book year, and the working date to 1 March of the current year.
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        ParFolder = dir.path() + u'/';
        BJKanErGeboektWorden = true;
        BJAfgesloten = false;
        AktPerVanDatum = BJVanDatum;
        AktPerTotDatum = BJTotDatum;
        WerkDatum = StartWerkDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 3, 1));
    }
    // Runs the fixture's reading first and then sets the year's flags once more, so that they hold
    // whatever the parameters brought in. FormatB is made from DefaultDec and has to follow it.
    void readParameters() override
    {
        DemoDossierFixture::readParameters();
        ASSERT_TRUE(dm->LeesDOSPar(false, false, false, false, true, false, false, false, false, false, false));
        BJKanErGeboektWorden = true; // as after opening the year
        BJAfgesloten = false;
        DefaultMunt = QStringLiteral("EUR");
        DefaultMuntSymbool = QStringLiteral("EUR");
        DefaultDec = 2;
        FormatB = MakeFormatB(DefaultDec);
    }
    // The window openers are static and were registered with this test's data module, so they are
    // cleared before the fixture is taken down. ParFolder points into the test's own folder and is
    // emptied last.
    void TearDown() override
    {
        TDMForm::DocumentWindows().BrowseFinancieelDivers = nullptr;
        TDMForm::DocumentWindows().OpenFinancieelDivers = nullptr;
        DemoDossierFixture::TearDown();
        ParFolder.clear();
    }
    // The new bank statement, provisional, of the given movement, in a window of `owner`;
    // the account lookup finds the waiting account 499000.
    TKSB0200Form *openNewStatement(QWidget &owner, double movement)
    {
        // The closing balance becomes the opening balance plus the movement, so the movement is
        // exactly what the window finds still to be booked. The header must be changed before the
        // window opens and loads it.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE doc_headers SET status = 1, es = bs + ? WHERE dossierid = 1 AND dagb = 'BANK' "
                                 "AND volgnr = 3"));
        q.addBindValue(movement);
        EXPECT_TRUE(q.exec());
        // Any text other than 499000 gives an empty result, as if no account was chosen. The
        // lookup is shared by all windows, so a test that uses this method empties it again at its
        // end.
        ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &text, int) {
            std::optional<ksb::session::PickedAccount> picked;
            if (text == QLatin1String("499000"))
                picked = ksb::session::PickedAccount{QStringLiteral("499000"), QStringLiteral("Wachtrekening"),
                                                     QStringLiteral("N"), QStringLiteral("J"), {}, {}, 0, {}};
            return picked;
        };
        // Registering fills in the opener called just below, which TearDown() sets back to null
        // after each test.
        RegisterDocumentWindows(dm.get());
        ksb::memtable::TFDMemTable unused;
        TDMForm::DocumentWindows().OpenFinancieelDivers(&owner, unused, 1, QStringLiteral("F"), QStringLiteral("BANK"), 3,
                                                        -1, -1);
        // The window is found as a child of the owner. The result is null when none was opened, so
        // callers assert on it before use, and the owner has to outlive the pointer.
        return owner.findChild<TKSB0200Form *>();
    }
    // Hands over the recorded lines and empties the list in one step under the lock, so a second
    // call returns just what arrived since the first.
    QStringList takeSent()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(sentLines, {});
    }

    // Guards sentLines, which the server's handler fills and the test reads.
    std::mutex m_mutex;
    QStringList sentLines;
};

TEST_F(StatementPages, ANewStatementOpensForBookingAndTakesAPaymentFile)
{
    RegisterDocumentWindows(dm.get());
    TKSB0000Form browser(dm.get());
    browser.show();
    browser.Opstarten(QStringLiteral("F"));
    ASSERT_EQ(browser.SelDagb, QStringLiteral("BANK"));
    ASSERT_TRUE(browser.command(QStringLiteral("BTNtoevoegen"))->isEnabled());
    QSqlQuery last(db());
    // The highest number is read before the click, so that the number of the added statement can
    // be told in advance.
    ASSERT_TRUE(last.exec(QStringLiteral("SELECT MAX(volgnr) FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND "
                                         "dagb = 'BANK'")) && last.next());
    const int next = last.value(0).toInt() + 1;
    // A statement of -1 840.80: the three payments of the demo file.
    Presenter::instance().answer(QStringLiteral("KSB0201Form"), [](QDialog &dlg) {
        auto &d = static_cast<TKSB0201Form &>(dlg);
        // The closing balance is set 1 840.80 below the opening one. That equals the sum of the
        // three payments, so the statement balances once they are booked and the check at the end
        // can read "Document OK !".
        d.EDfin_es->SetFloatValue(d.EDfin_bs->FloatValue() - 1840.8);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(browser.command(QStringLiteral("BTNtoevoegen")), Qt::LeftButton);
    auto *w = browser.findChild<TKSB0200Form *>();
    ASSERT_NE(w, nullptr) << messages().join(u'|').toStdString();
    // The window may still be loading when the click returns. Both conditions are needed: the
    // right document number and an open table of lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->CurrDOCh.Volgnr == next && w->CDSh.Active(); }));
    EXPECT_EQ(w->CurrDOCh.Status, 1) << "a new statement is provisional";
    EXPECT_EQ(w->CurrEditLevel, TDocEditLevel::elD2);
    ASSERT_TRUE(w->BTNmain_betalingen->isEnabled());

    // 5: the processed files; booking one reports its payments and shows their lines.
    QTest::keyClick(w->GRIDd2, Qt::Key_5, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_xml);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Verwerken van een XML Betalingbestand")));
    ASSERT_EQ(w->CDSxml.RecordCount(), 1);
    // The file's total equals the movement typed in the dialog, with the sign reversed: 1 840.80
    // paid out against a movement of -1 840.80.
    EXPECT_DOUBLE_EQ(w->CDSxml.FieldByName(QStringLiteral("Unnamed8")).AsFloat(), 1840.8);
    // Drops what was shown so far, so that the comparison after F12 sees the report of the booking
    // alone.
    messages();
    QTest::keyClick(w->GRIDxml, Qt::Key_F12);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er werden 3 betalingen succesvol verwerkt")});
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
    // One line for each payment in the file.
    EXPECT_EQ(w->CDSd2.RecordCount(), 3);
    EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
    // The file is booked: the list is empty now, Escape goes back.
    QTest::keyClick(w->GRIDd2, Qt::Key_5, Qt::NoModifier);
    // The file was listed once before booking; an empty list with its button disabled shows that
    // the same payments cannot be booked a second time.
    EXPECT_EQ(w->CDSxml.RecordCount(), 0);
    EXPECT_FALSE(w->BTNxml_boeken->isEnabled());
    QTest::keyClick(w->GRIDxml, Qt::Key_Escape);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
}

TEST_F(StatementPages, ATemplateIsNettedAndBookedWithoutItsEmptyLines)
{
    RegisterDocumentWindows(dm.get());
    ksb::memtable::TFDMemTable unused;
    QWidget owner;
    TDMForm::DocumentWindows().OpenFinancieelDivers(&owner, unused, 1, QStringLiteral("D"), QStringLiteral("DIV"), 3, 1, 1);
    auto *w = owner.findChild<TKSB0200Form *>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CurrEditLevel, TDocEditLevel::elD2);
    EXPECT_FALSE(w->BTNmain_betalingen->isEnabled()) << "payment files go on statements";
    // The entry may already have lines, so the check at the end counts from here.
    const int before = w->CDSd2.RecordCount();

    QTest::keyClick(w->GRIDd2, Qt::Key_4, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_jp);
    ASSERT_EQ(w->CDSjph.RecordCount(), 2);
    // Lets pending layout events run first; the column width is set against the viewport, which
    // has its final size only then. One pixel of difference is allowed.
    QApplication::processEvents();
    EXPECT_GE(w->GRIDjph->columnWidth(0), w->GRIDjph->viewport()->width() - 1) << "the names take the list's width";
    // The depreciation: its line of 100.00 debit and 40.00 credit shows 60.00 and 0.00.
    w->CDSjph.Last();
    // The table's cursor and the grid's current index are both put on the second template, so the
    // selection does not depend on one following the other.
    w->GRIDjph->setCurrentIndex(w->GRIDjph->model()->index(1, 0));
    QTest::mouseClick(w->BTNjph_select, Qt::LeftButton);
    ASSERT_EQ(w->TCjp->currentWidget(), w->TIjp_d);
    EXPECT_EQ(w->LBLjpd_titel->text(), QStringLiteral("Afschrijvingen"));
    ASSERT_EQ(w->GRIDjpd->rowCount(), 2);
    // Columns 3 and 4 hold debit and credit. The two amounts of the line are netted on the larger
    // side, 100.00 - 40.00 = 60.00, and the other side becomes zero.
    EXPECT_EQ(w->GRIDjpd->item(0, 3)->text(), QStringLiteral("60.00"));
    EXPECT_EQ(w->GRIDjpd->item(0, 4)->text(), QStringLiteral("0.00"));
    // Both balances are zero right after loading, so the netted template is in balance without any
    // typing.
    EXPECT_EQ(w->EDsaldb->text(), QStringLiteral("0.00 EUR"));
    EXPECT_EQ(w->EDsalcr->text(), QStringLiteral("0.00 EUR"));
    // Escape goes back to the list; the wages: three lines without amounts.
    QTest::keyClick(w->GRIDjpd, Qt::Key_Escape);
    // Escape leaves the lines for the list of templates, one level up, and not for the booking
    // page.
    ASSERT_EQ(w->TCjp->currentWidget(), w->TIjp_h);
    w->CDSjph.First();
    w->GRIDjph->setCurrentIndex(w->GRIDjph->model()->index(0, 0));
    QTest::mouseClick(w->BTNjph_select, Qt::LeftButton);
    ASSERT_EQ(w->GRIDjpd->rowCount(), 3);
    // Three decimals are typed on purpose. 2500.456 rounds to 2500.46, the amount typed on the
    // credit side of the third line. Unrounded, the two would differ by 0.004, which a balance
    // shown with two decimals could hide, so the lines sent are compared as well.
    w->GRIDjpd->item(0, 3)->setText(QStringLiteral("2500.456"));
    w->GRIDjpd->item(2, 4)->setText(QStringLiteral("2500.46"));
    EXPECT_EQ(w->EDsalcr->text(), QStringLiteral("0.00 EUR"));
    QTest::keyClick(w->GRIDjpd, Qt::Key_F12);
    // The empty middle line is left out; the others keep their row numbers, rounded to the
    // document's decimals.
    EXPECT_EQ(takeSent(), (QStringList{"1 620000 2500.46/0", "3 455000 0/2500.46"}));
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
    // Two of the template's three lines carry an amount, so two are added.
    EXPECT_EQ(w->CDSd2.RecordCount(), before + 2);
    // The messages are joined into one text, so that a failure prints what the user was told.
    EXPECT_EQ(messages().join(u'|').toStdString(), "");
}

TEST_F(StatementPages, TheAccountPanelSettlesItemsAndBooksTheRest)
{
    QWidget owner;
    // A movement of 500.00 is large enough to settle the first item of 121.00 and leave a rest for
    // F9.
    TKSB0200Form *w = openNewStatement(owner, 500);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CurrEditLevel, TDocEditLevel::elD2);
    ASSERT_TRUE(w->BTNmain_rekening->isEnabled());

    QTest::keyClick(w->GRIDd2, Qt::Key_3, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_brs);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Boeking Rekening")));
    EXPECT_DOUBLE_EQ(w->BRS_AfteboekenSaldo, 500);
    auto *account = w->findChild<QLineEdit *>(QStringLiteral("EDbrs_brs"));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("GRIDhtbrs"));
    const auto button = [w](const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); };
    // Order and page size are set before Return starts the search. With a fixed order the rows can
    // be addressed by number, and two rows a page push the third item onto a second page.
    w->findChild<QComboBox *>(QStringLiteral("CBbrs_sorted"))->setCurrentIndex(3); // by settlement code
    w->findChild<QLineEdit *>(QStringLiteral("EDbrs_aantaloptehalen"))->setText(QStringLiteral("2"));
    account->setText(QStringLiteral("499000"));
    // Return looks the account up and, once it is accepted, fetches its first page of items.
    QTest::keyClick(account, Qt::Key_Return);
    ASSERT_TRUE(w->BRS_BRSokay);
    ASSERT_EQ(w->CDShtbrs.RecordCount(), 2) << "a page of two";
    // Gives the settlement codes in list order, with "*" after an item that is marked as settled.
    // The walk leaves the table's cursor at the end, so row() has to be called again before the
    // next key.
    const auto codes = [w] {
        QStringList out;
        for (w->CDShtbrs.First(); !w->CDShtbrs.Eof(); w->CDShtbrs.Next())
            out << w->CDShtbrs.FieldByName(QStringLiteral("brsafpcode")).AsString()
                       + (w->CDShtbrs.FieldByName(QStringLiteral("afpstatus")).AsInteger() ? "*" : "");
        return out;
    };
    // Puts both the table and the grid on a row. The table counts from 1 and the grid's model from
    // 0, hence r - 1. The grid also needs the focus, because the keys that follow act on its
    // current row.
    const auto row = [w, grid](int r) {
        w->CDShtbrs.SetRecNo(r);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(r - 1, 2));
    };
    // CDStmp is the set of lines collected in the panel and not yet sent; this lists the
    // settlement code of each.
    const auto pendingKeys = [w] {
        QStringList out;
        for (w->CDStmp.First(); !w->CDStmp.Eof(); w->CDStmp.Next())
            out << w->CDStmp.FieldByName(QStringLiteral("nr")).AsString();
        return out;
    };

    // 121.00 at rate 1 settled in full: a credit of 121.00, soort 1, "afpv" "J".
    row(1);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    ASSERT_EQ(pendingKeys().join(u'|').toStdString(), "WACHT/0001");
    w->CDStmp.First();
    EXPECT_DOUBLE_EQ(w->CDStmp.FieldByName(QStringLiteral("crdoc")).AsFloat(), 121);
    EXPECT_DOUBLE_EQ(w->CDStmp.FieldByName(QStringLiteral("crbasis")).AsFloat(), 121);
    EXPECT_EQ(w->CDStmp.FieldByName(QStringLiteral("soort")).AsInteger(), 1);
    EXPECT_EQ(w->CDStmp.FieldByName(QStringLiteral("afpv")).AsString(), QStringLiteral("J"));
    EXPECT_EQ(codes(), (QStringList{"WACHT/0001*", "WACHT/0002"}));
    // 500.00 less the 121.00 just settled leaves 379.00 to be booked.
    EXPECT_DOUBLE_EQ(w->BRS_AfteboekenSaldo, 379);
    // Paging keeps the set; taking the line back clears the mark.
    QTest::mouseClick(button("BTNbrs_next"), Qt::LeftButton);
    // The second page holds the one item left over. The collected line belongs to an item that is
    // not on this page, so the set has to be kept apart from the list.
    EXPECT_EQ(codes(), QStringList{"WACHT/0003"});
    EXPECT_EQ(pendingKeys(), QStringList{"WACHT/0001"});
    QTest::mouseClick(button("BTNbrs_prior"), Qt::LeftButton);
    EXPECT_EQ(codes(), (QStringList{"WACHT/0001*", "WACHT/0002"}));
    row(1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(pendingKeys().isEmpty());
    EXPECT_EQ(codes(), (QStringList{"WACHT/0001", "WACHT/0002"}));
    // A search empties the set.
    row(1);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    // F5 runs the search again. The line collected by the key before it is dropped, so the set
    // does not outlive the search it was made from.
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_TRUE(pendingKeys().isEmpty());

    // A balance on the server the list does not show opens the partial dialog with it as
    // maximum.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, "
                                        "db, cr, dbbasis, crbasis, afpcode) VALUES (1, 1, 'F', 'BANK', 2, 7, 0, '499000', 0, "
                                        "50, 0, 50, 'WACHT/0002')"));
    // The check runs inside the answer, while the dialog is open. Closing it with result 2 must
    // leave the set empty, even though the dialog had a maximum to offer.
    Presenter::instance().answer(QStringLiteral("KSB0220Form"), [](QDialog &d) {
        EXPECT_DOUBLE_EQ(static_cast<TKSB0220Form &>(d).CurrMaxBedrag, 200) << "250.00 debit less 50.00 received";
        d.done(2);
    });
    row(2);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    EXPECT_TRUE(pendingKeys().isEmpty()) << "cancelled";

    // WACHT/0001 again, then F9 books the rest (379.00) on the account and sends at once.
    row(1);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    // F9 adds one more line for 500.00 - 121.00 = 379.00 without a settlement code and sends both
    // lines, so F12 is not needed.
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
    // The comparison in the query gives 1 for the line that carries the item's code and 0 for the
    // rest.
    EXPECT_EQ(column(QStringLiteral("SELECT cr || ' ' || (afpcode = 'WACHT/0001') FROM doc_lines WHERE dossierid = 1 AND "
                                    "dagb = 'BANK' AND volgnr = 3 AND brs = '499000' ORDER BY lynnr")),
              (QStringList{"121.0 1", "379.0 0"}));
    // Exactly one row: the item is closed, and closed once.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE dossierid = 1 AND afpcode = 'WACHT/0001'")),
              QStringList{"1"});
    EXPECT_EQ(w->CDSd2.RecordCount(), 2);
    EXPECT_EQ(w->GRIDd2->currentIndex().row(), 1) << "the last line sent is the current line";
    EXPECT_TRUE(w->BTNmain_edit->isEnabled());
    EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
    // The set went once: the panel opens empty and F12 sends nothing.
    QTest::keyClick(w->GRIDd2, Qt::Key_3, Qt::NoModifier);
    EXPECT_EQ(w->CDStmp.RecordCount(), 0);
    EXPECT_FALSE(button("BTNbrs_boeken")->isEnabled());
    // The count of 3 is made up of the two lines on 499000 and one on another account. Had F12
    // sent the set again, it would be higher.
    QTest::keyClick(account, Qt::Key_F12);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = 3")),
              QStringList{"3"});
    EXPECT_EQ(messages().join(u'|').toStdString(), "");
    // The lookup is shared by all tests in the program, so the replacement made for this one is
    // taken out.
    ksb::session::accountLookup() = {};
}

// A plain line on an account that has no items to list: the line shows whole, its date
// not cut off by the width the empty list had.
TEST_F(StatementPages, APlainLineAddedToAnEmptyListShowsWhole)
{
    QWidget owner;
    TKSB0200Form *w = openNewStatement(owner, 500);
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w->GRIDd2, Qt::Key_3, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_brs);
    auto *account = w->findChild<QLineEdit *>(QStringLiteral("EDbrs_brs"));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("GRIDhtbrs"));
    // Replaces the lookup that openNewStatement() installed, which knows no account but 499000. It
    // has to come after that call, or it would be overwritten.
    ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &, int) {
        return std::optional<ksb::session::PickedAccount>(ksb::session::PickedAccount{
            QStringLiteral("615000"), QStringLiteral("Telefoon en internet"), QStringLiteral("N"), QStringLiteral("N"),
            {}, {}, 0, {}});
    };
    account->setText(QStringLiteral("615000"));
    QTest::keyClick(account, Qt::Key_Return);
    ASSERT_TRUE(w->BRS_BRSokay);
    // The empty list matters: the columns have been sized without any text, and the line added
    // below has to widen them.
    ASSERT_EQ(w->CDShtbrs.RecordCount(), 0) << "nothing booked on the account yet";
    // The amount is set from code, so Controle() is called before the click on the button to have
    // the dialog check it.
    Presenter::instance().answer(QStringLiteral("KSB0220Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB0220Form &>(d);
        dialog.EDbedrag->SetFloatValue(250);
        dialog.Controle();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_3, Qt::NoModifier);
    ASSERT_EQ(w->CDShtbrs.RecordCount(), 1);
    // The columns between the pictures and the code's colour.
    for (int c = 2; c < 8; ++c) {
        // Hidden columns have no visible width, and a stretched one takes its width from the grid
        // and not from its text, so neither can be measured this way.
        if (grid->isColumnHidden(c) || grid->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch)
            continue;
        const QString text = grid->model()->index(0, c).data().toString();
        // The column must be wider than its text by more than 4 pixels, measured in the grid's own
        // font.
        EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text) + 4)
            << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString() << " "
            << grid->model()->index(0, c).data().toString().toStdString();
    }
    ksb::session::accountLookup() = {};
}

TEST_F(StatementPages, RemovingASettlingLineOpensItsItemAgain)
{
    // The first waiting item in full.
    QWidget owner;
    // The movement equals the first item, 121.00, so settling that item books the whole statement
    // with one line.
    TKSB0200Form *w = openNewStatement(owner, 121);
    ASSERT_NE(w, nullptr);
    auto *account = w->findChild<QLineEdit *>(QStringLiteral("EDbrs_brs"));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("GRIDhtbrs"));
    // Opens the account panel from the booking page and returns the codes listed for 499000. It
    // sends its first key to the grid of that page, so the window has to be back there before each
    // call.
    const auto search = [&] {
        QTest::keyClick(w->GRIDd2, Qt::Key_3, Qt::NoModifier);
        EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_brs);
        w->findChild<QComboBox *>(QStringLiteral("CBbrs_sorted"))->setCurrentIndex(3); // by settlement code
        account->setText(QStringLiteral("499000"));
        QTest::keyClick(account, Qt::Key_Return);
        EXPECT_TRUE(w->BRS_BRSokay);
        QStringList out;
        for (w->CDShtbrs.First(); !w->CDShtbrs.Eof(); w->CDShtbrs.Next())
            out << w->CDShtbrs.FieldByName(QStringLiteral("brsafpcode")).AsString();
        return out;
    };
    ASSERT_EQ(search().value(0), QStringLiteral("WACHT/0001"));
    w->CDShtbrs.SetRecNo(1);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    // F12 sends the collected line, after which the window returns to the booking page and the
    // item has its row in afp_closed.
    QTest::keyClick(grid, Qt::Key_F12);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
    ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE dossierid = 1 AND afpcode = 'WACHT/0001'")),
              QStringList{"1"});
    EXPECT_FALSE(search().contains(QStringLiteral("WACHT/0001"))) << "settled";
    // Back to the booking page, where the line is deleted and where the next search() starts.
    QTest::keyClick(w->findChild<QTableView *>(QStringLiteral("GRIDhtbrs")), Qt::Key_Escape);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);

    // The line was a mistake: once it is gone the item waits to be settled again.
    ASSERT_EQ(w->CDSd2.RecordCount(), 1);
    // The delete button works on the current row, so the only line is made current first.
    w->GRIDd2->setCurrentIndex(w->GRIDd2->model()->index(0, 4));
    QTest::mouseClick(w->BTNmain_delete, Qt::LeftButton);
    EXPECT_EQ(w->CDSd2.RecordCount(), 0);
    // Deleting the line has to take the closing with it. If the row stayed behind, the item would
    // be missing from later searches although nothing settles it any more.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE dossierid = 1 AND afpcode = 'WACHT/0001'")),
              QStringList{"0"});
    // All lines are counted here, on whatever account, so the balancing line has to disappear
    // together with the line it balanced.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = 3")),
              QStringList{"0"})
        << "nothing left to move the bank account";
    // The item is first in the list again, which shows that the search follows what the server
    // holds and not what the panel remembered.
    EXPECT_EQ(search().value(0), QStringLiteral("WACHT/0001"));
    EXPECT_EQ(messages().join(u'|').toStdString(), "");
    ksb::session::accountLookup() = {};
}

// The relations window as the panel uses it: it picks the one customer typed.
class PickCustomer : public ksb::session::RelationPicker {
public:
    // The customer is filled in at construction, so GetCurrAdr() returns the same record whether
    // or not a search came before.
    PickCustomer()
    {
        adr->KL = QStringLiteral("K");
        adr->KLNR = QStringLiteral("000005/000");
        adr->Naam1 = QStringLiteral("Kapsalon Lotte");
        adr->GEM = QStringLiteral("Antwerpen");
    }
    int ZoekAdres(const QString &, const QString &, int, int) override { return 1; }
    // Gives one hit for the exact number and none for anything else. The kinds asked for are kept,
    // so a test can check whether the panel looked for customers, or for customers and suppliers.
    int ZoekAdres2(const QString &kinds, const QString &sel, int, int) override
    {
        asked << kinds;
        return sel == adr->KLNR ? 1 : 0;
    }
    int ShowModal() override { return 1; }
    // The records stay owned by the picker, so the pointers handed out here and below hold only as
    // long as the picker does.
    TADR *GetCurrAdr() override { return adr.get(); }
    TADRKSB *GetCurrKSB() override { return ksb.get(); }
    TADRContact *GetCurrContact() override { return contact.get(); }
    QString CurrentRowValue(const QString &) const override { return {}; }

    // Static because the panel gets its pickers through Create and the test has no hold on them.
    // It therefore keeps its contents from one test to the next, and a test that compares it has
    // to start from an empty list.
    static inline QStringList asked;
    std::unique_ptr<TADR> adr = ksb::datasnap::makeRecord<TADR>();
    std::unique_ptr<TADRKSB> ksb = ksb::datasnap::makeRecord<TADRKSB>();
    std::unique_ptr<TADRContact> contact = ksb::datasnap::makeRecord<TADRContact>();
};

TEST_F(StatementPages, TheRelationPanelSettlesInvoicesAndWritesOffTheDifference)
{
    // A movement of 995.00 is 5.00 short of the two invoices settled at the end, 600.00 + 400.00,
    // which gives the difference to write off.
    QSqlQuery(db()).exec(QStringLiteral("UPDATE doc_headers SET status = 1, es = bs + 995 WHERE dossierid = 1 AND "
                                        "dagb = 'BANK' AND volgnr = 3"));
    // Four sales invoices of Kapsalon Lotte; the last one a statement file already assigned.
    const struct {
        // The amounts and payment methods serve separate steps: the second and third share method
        // 2 and add up to 1 000.00, while the first and last have method 1 and drop out when the
        // list is narrowed.
        int volgnr;
        const char *doc;
        double amount;
        int betwijze;
    } invoices[] = {{901, "KLT1", 121, 1}, {902, "KLT2", 600, 2}, {903, "KLT3", 400, 2}, {904, "KLT4", 300, 1}};
    for (const auto &i : invoices) {
        QSqlQuery h(db());
        h.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                                 "fdatum, vdatum, fc, klnr, ref, munt, koers, betwijze) VALUES (1, 1, 'V', 'VERK', ?, 2, "
                                 "?, ?, ?, ?, 'F', '000005/000', 'KLTEST', 'EUR', 1, ?)"));
        // The values follow the order of the question marks: number, document, three dates and
        // payment method. The last date falls 30 days after the other two.
        for (const QVariant &v : QVariantList{i.volgnr, i.doc, BJVanDatum + 5, BJVanDatum + 5, BJVanDatum + 35, i.betwijze})
            h.addBindValue(v);
        ASSERT_TRUE(h.exec()) << h.lastError().text().toStdString();
        QSqlQuery l(db());
        l.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, "
                                 "klnr, db, cr, dbbasis, crbasis, afpcode) VALUES (1, 1, 'V', 'VERK', ?, 1, 0, '400000', "
                                 "'K', '000005/000', ?, 0, ?, 0, ?)"));
        // The amount is bound twice, as debit in the document's currency and in the base currency,
        // which are equal at rate 1. The settlement code is the journal and the document, such as
        // "VERK/KLT1".
        for (const QVariant &v : QVariantList{i.volgnr, i.amount, i.amount, QStringLiteral("VERK/") + i.doc})
            l.addBindValue(v);
        ASSERT_TRUE(l.exec()) << l.lastError().text().toStdString();
    }
    // Marks the line of invoice 904 as assigned, which is what makes the panel refuse the fourth
    // item further down.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO coda_booked_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, "
                                        "lynnr2, codanr) VALUES (1, 1, 'V', 'VERK', 904, 1, 0, 1)"));
    // The payment methods and the write-off accounts, as at opening.
    ASSERT_TRUE(dm->LeesKSBPar(false, false, false, false, true));
    ASSERT_TRUE(dm->LeesBJtabellen(false, false, false, false, true));
    // This account is part of the lines expected at the end; if it were empty, the write-off could
    // not be told apart.
    ASSERT_FALSE(CentRekFinDiv[0].isEmpty());
    // Kept so that the shared pickers can be put back at the end, after the next line has replaced
    // the way they are created.
    const auto savedPickers = ksb::session::relationPickers();
    ksb::session::relationPickers().Create = [](QWidget *) { return std::make_unique<PickCustomer>(); };
    RegisterDocumentWindows(dm.get());
    ksb::memtable::TFDMemTable unused;
    QWidget owner;
    TDMForm::DocumentWindows().OpenFinancieelDivers(&owner, unused, 1, QStringLiteral("F"), QStringLiteral("BANK"), 3, -1, -1);
    auto *w = owner.findChild<TKSB0200Form *>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->BTNmain_klant->isEnabled());

    QTest::keyClick(w->GRIDd2, Qt::Key_1, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_kl);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Boeking Klant")));
    auto *number = w->findChild<QLineEdit *>(QStringLiteral("EDkl_klnr"));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("GRIDhtkl"));
    auto *statement = w->findChild<TTMSFNCEdit *>(QStringLiteral("EDkl_bedraguittr"));
    auto *methods = w->findChild<QComboBox *>(QStringLiteral("CBkl_betwijze"));
    const auto button = [w](const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); };
    w->findChild<QComboBox *>(QStringLiteral("CBkl_sorted"))->setCurrentIndex(4); // by settlement code
    // All four invoices carry the reference "KLTEST". Searching on it keeps other open items of
    // this customer out of the list, so the row numbers used below are fixed.
    w->findChild<QLineEdit *>(QStringLiteral("EDkl_zoek"))->setText(QStringLiteral("KLTEST"));
    number->setText(QStringLiteral("000005/000"));
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_TRUE(w->KL_KLokay);
    // One lookup, for customers only, since the panel was opened with key 1.
    EXPECT_EQ(PickCustomer::asked, QStringList{"K"});
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("LBLkl_naamgem"))->text(), QStringLiteral("Kapsalon Lotte, Antwerpen"));
    // As in the account panel, this reads the whole list and leaves the table's cursor at its end,
    // so row() must come before the next key.
    const auto codes = [w] {
        QStringList out;
        for (w->CDShtkl.First(); !w->CDShtkl.Eof(); w->CDShtkl.Next())
            out << w->CDShtkl.FieldByName(QStringLiteral("klafpcode")).AsString()
                       + (w->CDShtkl.FieldByName(QStringLiteral("afpstatus")).AsInteger() ? "*" : "");
        return out;
    };
    const auto row = [w, grid](int r) {
        w->CDShtkl.SetRecNo(r);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(r - 1, 2));
    };
    // Writes each collected line as code, kind, relation, debit/credit in the document's currency,
    // debit/credit in the base currency, and the full settlement flag. All values go into one
    // arg() call, so a "%" in a value is not taken for a place marker.
    const auto pending = [w] {
        QStringList out;
        for (w->CDStmp.First(); !w->CDStmp.Eof(); w->CDStmp.Next()) {
            const auto f = [w](const char *n) { return w->CDStmp.FieldByName(QLatin1String(n)).AsString(); };
            out << QStringLiteral("%1 %2 %3 %4 %5/%6 %7/%8 %9")
                       .arg(f("nr"), f("soort"), f("kl"), f("klnr"), f("dbdoc"), f("crdoc"), f("dbbasis"), f("crbasis"),
                            f("afpv"));
        }
        return out;
    };
    ASSERT_EQ(codes(), (QStringList{"VERK/KLT1", "VERK/KLT2", "VERK/KLT3", "VERK/KLT4"}));

    // 121.00 settled in full; taking it back moves the cursor one item on.
    row(1);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    // The invoice is a debit of 121.00, so the line that settles it is a credit of the same
    // amount.
    EXPECT_EQ(pending(), QStringList{"VERK/KLT1 1 K 000005/000 0/121 0/121 J"});
    EXPECT_EQ(codes().first(), QStringLiteral("VERK/KLT1*"));
    EXPECT_EQ(statement->FloatValue(), 121) << "the statement's amount follows the total booked";
    row(1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(pending().isEmpty());
    // The cursor stands on the second item although the key was pressed on the first, so the next
    // key would act on another item. The test calls row() again for that reason.
    EXPECT_EQ(w->CDShtkl.RecNo(), 2);

    // An item a statement file assigned is refused.
    messages();
    row(4);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_TRUE(messages().join(u'|').contains(
        QStringLiteral("Deze boekingslijn is reeds toegewezen via een CODA bestand en kan dus niet afgepunt worden ! ")));

    // A payment on the server the list does not show: the partial dialog offers what is
    // left, and taking all of it settles the item in full.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, "
                                        "kl, klnr, db, cr, dbbasis, crbasis, afpcode) VALUES (1, 1, 'F', 'BANK', 2, 8, 0, "
                                        "'400000', 'K', '000005/000', 0, 21, 0, 21, 'VERK/KLT1')"));
    // The invoice of 121.00 less the payment of 21.00 leaves 100.00. Accepting with result 1 takes
    // the amount as offered, and since nothing remains the line carries "J" as a full settlement
    // does.
    Presenter::instance().answer(QStringLiteral("KSB0220Form"), [](QDialog &d) {
        EXPECT_DOUBLE_EQ(static_cast<TKSB0220Form &>(d).CurrMaxBedrag, 100);
        d.done(1);
    });
    row(1);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(pending(), QStringList{"VERK/KLT1 1 K 000005/000 0/100 0/100 J"});

    // A payment method narrows the items; the new search empties the set.
    ASSERT_GT(methods->findData(2), 0);
    methods->setCurrentIndex(methods->findData(2));
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_TRUE(pending().isEmpty());
    ASSERT_EQ(codes(), (QStringList{"VERK/KLT2", "VERK/KLT3"}));

    // 600.00 + 400.00 against a statement of 995.00: -5.00 written off on the first account.
    row(1);
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    // The second press needs no row() in between: the first one moved the cursor on to the next
    // item, and the codes below confirm that both are marked.
    QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(codes(), (QStringList{"VERK/KLT2*", "VERK/KLT3*"}));
    EXPECT_EQ(statement->FloatValue(), 1000);
    // The total booked, 1 000.00, had replaced the statement's amount. Typing 995.00 over it
    // creates the difference of 995.00 - 1 000.00 = -5.00 that the dialog has to offer.
    statement->SetFloatValue(995);
    Presenter::instance().answer(QStringLiteral("KSB0221Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB0221Form &>(d);
        EXPECT_DOUBLE_EQ(dialog.AfTeBoeken, -5);
        dialog.EDbedrag[0]->SetFloatValue(-5);
        dialog.Controle();
        Presenter::click(d, QStringLiteral("BTNboeken"));
    });
    // F12 finds the difference and opens the write-off dialog before anything is sent, so its
    // answer is registered above.
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
    // The difference of -5.00 is booked as a debit of 5.00: 600.00 + 400.00 - 5.00 = 995.00, the
    // movement of the statement. The write-off has neither relation nor code, hence the two spaces
    // and the one at the end. The limit on lynnr leaves out the balancing line.
    EXPECT_EQ(column(QStringLiteral("SELECT brs || ' ' || kl || ' ' || db || '/' || cr || ' ' || afpcode FROM doc_lines "
                                    "WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = 3 AND lynnr < 999999 ORDER BY "
                                    "lynnr")),
              (QStringList{"400000 K 0.0/600.0 VERK/KLT2", "400000 K 0.0/400.0 VERK/KLT3",
                           CentRekFinDiv[0] + QStringLiteral("  5.0/0.0 ")}));
    // VERK/KLT1 is absent although it was collected earlier: the search with F5 emptied the set
    // before anything was sent.
    EXPECT_EQ(column(QStringLiteral("SELECT afpcode FROM afp_closed WHERE dossierid = 1 AND afpcode LIKE 'VERK/KLT%' "
                                    "ORDER BY afpcode")),
              (QStringList{"VERK/KLT2", "VERK/KLT3"}));
    EXPECT_EQ(w->CDSd2.RecordCount(), 3);
    EXPECT_EQ(w->GRIDd2->currentIndex().row(), 2) << "the last line sent is the current line";
    EXPECT_TRUE(w->BTNmain_delete->isEnabled());
    // The set went once: the panel opens empty and F12 sends nothing.
    QTest::keyClick(w->GRIDd2, Qt::Key_2, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_kl);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Boeking Leverancier")));
    EXPECT_FALSE(button("BTNkl_boeken")->isEnabled());
    QTest::keyClick(number, Qt::Key_F12);
    // The three lines listed above and the one left out by the limit on lynnr make 4; a second
    // send would add to it.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = 3")),
              QStringList{"4"});
    ksb::session::relationPickers() = savedPickers;
}

TEST_F(StatementPages, TheRelationPanelBooksPlainLinesAndTheRestOnTheRelation)
{
    QSqlQuery(db()).exec(QStringLiteral("UPDATE doc_headers SET status = 1, es = bs + 1500 WHERE dossierid = 1 AND "
                                        "dagb = 'BANK' AND volgnr = 3"));
    const auto savedPickers = ksb::session::relationPickers();
    // The list of kinds asked is static and may still hold those of another test.
    PickCustomer::asked.clear();
    ksb::session::relationPickers().Create = [](QWidget *) { return std::make_unique<PickCustomer>(); };
    RegisterDocumentWindows(dm.get());
    ksb::memtable::TFDMemTable unused;
    QWidget owner;
    TDMForm::DocumentWindows().OpenFinancieelDivers(&owner, unused, 1, QStringLiteral("F"), QStringLiteral("BANK"), 3, -1, -1);
    auto *w = owner.findChild<TKSB0200Form *>();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w->GRIDd2, Qt::Key_1, Qt::NoModifier);
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_kl);
    // Both kinds: the lookup offers customers and suppliers.
    QTest::mouseClick(w->findChild<QRadioButton *>(QStringLiteral("RBkl_kl")), Qt::LeftButton);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Boeking Leverancier")));
    auto *number = w->findChild<QLineEdit *>(QStringLiteral("EDkl_klnr"));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("GRIDhtkl"));
    number->setText(QStringLiteral("000005/000"));
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_TRUE(w->KL_KLokay);
    // The name and address, cut at the panel's edge, read whole as the label's tip.
    const QString tip = w->findChild<QLabel *>(QStringLiteral("LBLkl_naamgem"))->toolTip();
    EXPECT_TRUE(tip.startsWith(column(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'K' AND "
                                                     "klnr = '000005/000'"))
                                   .value(0)
                                   .trimmed()
                               + QStringLiteral(", ")))
        << tip.toStdString();
    EXPECT_EQ(PickCustomer::asked, QStringList{"KL"});
    // The search covered both kinds, so the kind of the relation comes from the record that was
    // found.
    EXPECT_EQ(w->KL_SelectedKL, QStringLiteral("K"));

    // 3: a plain line of 50.00 received, shown at the end of the list.
    const int items = w->CDShtkl.RecordCount();
    Presenter::instance().answer(QStringLiteral("KSB0220Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB0220Form &>(d);
        dialog.EDbedrag->SetFloatValue(50);
        dialog.Controle();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_3, Qt::NoModifier);
    ASSERT_EQ(w->CDStmp.RecordCount(), 1);
    EXPECT_EQ(w->CDShtkl.RecordCount(), items + 1);
    // 1 500.00 less the plain line of 50.00.
    EXPECT_DOUBLE_EQ(w->KL_AfteboekenSaldo, 1450);
    // The panel's amounts read as the statement's do.
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("EDkl_totaalgeboekt"))->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("EDkl_afteboekensaldo"))->text(), QStringLiteral("1 450.00"));
    // F9 books the remaining 1,450.00 on the relation and sends at once.
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImain_boeking);
    // Both lines carry the relation: the plain one of 50.00 and the rest of 1 450.00, together the
    // movement of 1 500.00. The limit on lynnr leaves the balancing line out here too.
    EXPECT_EQ(column(QStringLiteral("SELECT kl || ' ' || klnr || ' ' || cr FROM doc_lines WHERE dossierid = 1 AND "
                                    "dagb = 'BANK' AND volgnr = 3 AND lynnr < 999999 ORDER BY lynnr")),
              (QStringList{"K 000005/000 50.0", "K 000005/000 1450.0"}));
    EXPECT_EQ(messages().join(u'|').toStdString(), "");
    ksb::session::relationPickers() = savedPickers;
}

} // namespace
