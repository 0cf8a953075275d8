// The UBL processing parameters against the demo stand-in: the two parameter rows read
// and written back on closing, and the VAT categories of the four selections added,
// changed and deleted as a user would.
#include "EInvoicingFixture.h"

#include "EInvoicingWindows.h"
#include "KSB9250.h"
#include "Presenter.h"
#include "StandinServer.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Each test starts without VAT categories and without parameter rows 123 and 124, so whatever a
// test finds there was put in by the test itself or written by the window it opened.
class UBLParameters : public EInvoicingFixture {
protected:
    void prepareServer() override
    {
        // What the demo seed does not decide for these tests.
        sql(QStringLiteral("DELETE FROM ublbtwcat"));
        sql(QStringLiteral("DELETE FROM ksbpm1 WHERE nr IN (123, 124)"));
        // A proposal whose code fits the dialog's six characters.
        sql(QStringLiteral("INSERT INTO bjbvrst (dossierid, bjnr, soortdoc, fc, bvrst, oms) VALUES (1, 1, 'V', 'C', "
                           "'UBL21', 'UBL 21%')"));
    }
    // Numbers and dates are filled with 7 so that a write can be told from no write: a row the
    // window has saved shows 0 in those four columns, an untouched one still shows 7.
    void putRow(int nr, const QString &oms, const QString &par1, const QString &par2)
    {
        // A null par2 is turned into an empty text first, because Qt binds a null QString as SQL
        // NULL. Callers can therefore pass QString() for a row without a second parameter.
        sql(QStringLiteral("INSERT INTO ksbpm1 (dossierid, nr, oms, par1, par2, getal1, getal2, datum1, datum2) "
                           "VALUES (1, ?, ?, ?, ?, 7, 7, 7, 7)"),
            { nr, oms, par1, par2.isNull() ? QStringLiteral("") : par2 });
    }
    // The window as the main menu's opener makes it.
    TKSB9250Form *open(int page = 0)
    {
        // The registration has to come first, since findOpener looks the window up by its class
        // name. The page handed to entry chooses the tab: 0 opens on TIpar, 1 on TIcat. The window
        // has no parent, so the caller must hold it or let it free itself on closing.
        RegisterEInvoicingWindows(dm.get());
        const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB9250Form"));
        EXPECT_NE(opener, nullptr);
        auto *w = qobject_cast<TKSB9250Form *>(opener->create(nullptr));
        EXPECT_TRUE(opener->entry(w, QStringLiteral("StelIn"), { page, true }));
        w->show();
        return w;
    }
    // Gives one line per category, for example "VC S Standaard 21.0" followed by account and
    // proposal. Empty account and proposal leave two spaces at the end, which the expected texts
    // include. As || yields NULL when one side is NULL, these texts also prove that empty fields
    // are stored as empty text.
    QStringList categories()
    {
        QStringList rows;
        QSqlQuery q = sql(QStringLiteral("SELECT soortdoc || fc || ' ' || id || ' ' || name || ' ' || procent || ' ' || "
                                         "brs || ' ' || bvrst FROM ublbtwcat WHERE dossierid = 1 ORDER BY 1"));
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
    // No row gives an empty string rather than a failure, so callers that need a value assert that
    // it is not empty.
    QString firstOf(const QString &statement)
    {
        QSqlQuery q = sql(statement);
        return q.next() ? q.value(0).toString() : QString();
    }
    // Call this before the click that opens EditParamsForm, because the answer must be waiting
    // when the dialog appears.
    static void answerCategory(const QString &id, const QString &name, const QString &procent, const QString &brs,
        const QString &bvrst)
    {
        // The texts are captured by value: the handler runs after this function has returned, when
        // its reference parameters may be gone.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [=](QDialog &d) {
            // When a category is changed, the dialog has no EDid field and just account and
            // proposal are filled. The first three arguments are then ignored, so the caller
            // passes them empty.
            if (d.findChild<QLineEdit *>(QStringLiteral("EDid"))) {
                Presenter::setText(d, QStringLiteral("EDid"), id);
                Presenter::setText(d, QStringLiteral("EDname"), name);
                Presenter::setText(d, QStringLiteral("NUMprocent"), procent);
            }
            Presenter::setText(d, QStringLiteral("EDbrs"), brs);
            Presenter::setText(d, QStringLiteral("EDbvrst"), bvrst);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
    }
};

} // namespace

TEST_F(UBLParameters, RowsReadAndWrittenBackOnClosing)
{
    putRow(123, QStringLiteral("400001"), QStringLiteral("U"), QStringLiteral("700000"));
    putRow(124, QStringLiteral("440001"), QStringLiteral("J"), QStringLiteral("604000"));
    // The window deletes itself on closing. QPointer turns null at that moment, which lets the
    // test see the deletion without touching a dangling pointer.
    QPointer<TKSB9250Form> w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parameters Verwerking UBL Documenten"));
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIpar);
    EXPECT_EQ(w->EDublimportklnr->text(), QStringLiteral("400001"));
    EXPECT_EQ(w->EDublimportbrsv->text(), QStringLiteral("700000"));
    // The codes are the same for both groups: U selects the UBL button and J the categories
    // button, while N, seen after the second closing, stands for the PAR button.
    EXPECT_TRUE(w->RBUBLV_UBL->isChecked());
    EXPECT_EQ(w->EDublimportlvnr->text(), QStringLiteral("440001"));
    EXPECT_EQ(w->EDublimportbrsa->text(), QStringLiteral("604000"));
    EXPECT_TRUE(w->RBUBLA_CAT->isChecked());
    picture(w, QStringLiteral("ubl-parameters"));

    // Only the categories looked at: both rows are still written, with 0 in the numbers.
    w->LBmenu->setCurrentRow(1);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIcat);
    w->close();
    // Qt defers the deletion of a window closed with WA_DeleteOnClose to the event loop, so the
    // pointer is not null straight after close().
    EXPECT_TRUE(waitFor([&] { return w.isNull(); })) << "freed on closing";
    EXPECT_EQ(row(123), QStringLiteral("400001|U|700000|0|0|0|0"));
    EXPECT_EQ(row(124), QStringLiteral("440001|J|604000|0|0|0|0"));

    // Changed on the page and read back as changed.
    w = open();
    w->EDublimportklnr->setText(QStringLiteral("400002"));
    w->RBUBLV_PAR->click();
    w->RBUBLA_UBL->click();
    w->close();
    // Checked right after close() without waiting: the rows are written during the closing itself,
    // before the deferred deletion. The account not touched on the page, 700000, comes back
    // unchanged.
    EXPECT_EQ(row(123), QStringLiteral("400002|N|700000|0|0|0|0"));
    EXPECT_EQ(row(124), QStringLiteral("440001|U|604000|0|0|0|0"));
}

TEST_F(UBLParameters, UnknownCodesAndAMissingRow)
{
    // Another code: sales show the categories method, purchases keep the design's "N"; a
    // missing row 124 leaves its group as designed rather than reading row 123 again.
    putRow(123, QStringLiteral("400001"), QStringLiteral("X"), QString());
    // Held by unique_ptr because this test never closes the windows, so nothing else would delete
    // them.
    std::unique_ptr<TKSB9250Form> w(open());
    EXPECT_TRUE(w->RBUBLV_CAT->isChecked());
    EXPECT_TRUE(w->RBUBLA_PAR->isChecked());
    EXPECT_TRUE(w->EDublimportlvnr->text().isEmpty());
    sql(QStringLiteral("UPDATE ksbpm1 SET par1 = 'X' WHERE dossierid = 1 AND nr = 123"));
    putRow(124, QStringLiteral("440001"), QStringLiteral("Q"), QString());
    // open() runs before reset() deletes the previous window, so for a moment two of them exist.
    w.reset(open());
    EXPECT_TRUE(w->RBUBLA_PAR->isChecked());
    // The PAR button alone could also mean that no row was read, as in the first half of the test.
    // The account shows that row 124 was read and that just its code Q was passed over.
    EXPECT_EQ(w->EDublimportlvnr->text(), QStringLiteral("440001"));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
}

TEST_F(UBLParameters, AFailedReadWritesNothingOnClosing)
{
    putRow(123, QStringLiteral("400001"), QStringLiteral("U"), QStringLiteral("700000"));
    // Replaces the server's answer to each table opening with a failed result: the message goes
    // into the pResult parameter and the function result is null. Both the parameter rows and the
    // category list are hit.
    server->addHandler(QStringLiteral("D_Open_aTBL"), [](ksb::standin::Call &c) {
        auto r = std::make_unique<TResult>();
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Tabel niet beschikbaar.");
        c.setRecord(c.ordinalOf("pResult"), *r);
        c.setNull(c.resultOrdinal());
    });
    std::unique_ptr<TKSB9250Form> w(open());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(w->EDublimportklnr->text().isEmpty());
    EXPECT_FALSE(w->BTNublcat_insert->isEnabled()) << "no category list either";
    w->close();
    // The 7s show that nothing was saved. Writing the empty fields back would have wiped 400001
    // and 700000, and would have created row 124.
    EXPECT_EQ(row(123), QStringLiteral("400001|U|700000|7|7|7|7"));
    EXPECT_EQ(row(124), QStringLiteral("<none>"));
}

TEST_F(UBLParameters, CategoriesAddedChangedAndDeleted)
{
    const QString account = firstOf(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND bjnr = 1 ORDER BY brs"));
    // Limited to six characters because a longer code would not fit the dialog and would be stored
    // cut off. UBL21, inserted in prepareServer, ensures that at least one row qualifies.
    const QString proposal
        = firstOf(QStringLiteral("SELECT bvrst FROM bjbvrst WHERE dossierid = 1 AND bjnr = 1 AND soortdoc = 'V' AND "
                          "length(bvrst) <= 6"));
    ASSERT_FALSE(account.isEmpty());
    ASSERT_FALSE(proposal.isEmpty());
    std::unique_ptr<TKSB9250Form> w(open(1));
    // The unique_ptr owns the window, so it must not delete itself on closing as well.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIcat);
    EXPECT_EQ(w->LBLCurrSel->text(), QStringLiteral("Aankoop - Facturen"));
    EXPECT_TRUE(w->BTNublcat_insert->isEnabled());
    EXPECT_FALSE(w->BTNublcat_edit->isEnabled());
    EXPECT_FALSE(w->BTNublcat_delete->isEnabled());

    // Added in the selection shown, whatever the dialog held.
    QTest::mouseClick(w->BTNshowVC, Qt::LeftButton);
    EXPECT_EQ(w->LBLCurrSel->text(), QStringLiteral("Verkoop - Creditnota´s"));
    answerCategory(QStringLiteral("S"), QStringLiteral("Standaard"), QStringLiteral("21"), account, proposal);
    QTest::mouseClick(w->BTNublcat_insert, Qt::LeftButton);
    // A category may go without account and proposal, and a rate of 0 is accepted as a value.
    answerCategory(QStringLiteral("Z"), QStringLiteral("Nultarief"), QStringLiteral("0"), QString(), QString());
    QTest::mouseClick(w->BTNublcat_insert, Qt::LeftButton);
    EXPECT_EQ(categories(),
        (QStringList { QStringLiteral("VC S Standaard 21.0 %1 %2").arg(account, proposal),
            QStringLiteral("VC Z Nultarief 0.0  ") }));
    ASSERT_EQ(w->CDSUblCat.RecordCount(), 2);
    EXPECT_EQ(w->GRIDh->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("BTW Cat"));
    EXPECT_TRUE(w->BTNublcat_edit->isEnabled());

    // A Tax ID of more than 2 characters cannot be typed; the same key twice is refused.
    answerCategory(QStringLiteral("SSS"), QStringLiteral("Verlaagd"), QStringLiteral("6"), QString(), QString());
    QTest::mouseClick(w->BTNublcat_insert, Qt::LeftButton);
    // Of the SSS typed, SS is stored, a key of its own next to S, so this insert succeeds.
    EXPECT_TRUE(categories().contains(QStringLiteral("VC SS Verlaagd 6.0  ")));
    // Takes away the messages collected so far, so that the count of one below belongs to the
    // refused duplicate.
    messages();
    answerCategory(QStringLiteral("S"), QStringLiteral("Dubbel"), QStringLiteral("6"), QString(), QString());
    QTest::mouseClick(w->BTNublcat_insert, Qt::LeftButton);
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Fout bij toevoegen btw-categorie")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("BTW-categorie S bestaat al."))) << shown[0].toStdString();
    ASSERT_EQ(w->CDSUblCat.RecordCount(), 3);

    // The last row changed: only account and proposal.
    w->GRIDh->setCurrentIndex(w->GRIDh->model()->index(2, 0));
    answerCategory(QString(), QString(), QString(), account, proposal);
    QTest::mouseClick(w->BTNublcat_edit, Qt::LeftButton);
    // The order is S, SS, Z, as the space after S sorts before a second S. Index 2 is therefore Z
    // both here and in the grid.
    EXPECT_EQ(categories().value(2), QStringLiteral("VC Z Nultarief 0.0 %1 %2").arg(account, proposal));
    picture(w.get(), QStringLiteral("ubl-parameters-categories"));

    // Deleted after Ja; Nee keeps it.
    w->GRIDh->setCurrentIndex(w->GRIDh->model()->index(0, 0));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w->BTNublcat_delete, Qt::LeftButton);
    EXPECT_EQ(categories().size(), 3);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w->BTNublcat_delete, Qt::LeftButton);
    // Grid row 0 was S, so SS and Z remain, and Z keeps the account and proposal given to it
    // above.
    EXPECT_EQ(categories(), (QStringList { QStringLiteral("VC SS Verlaagd 6.0  "),
                                QStringLiteral("VC Z Nultarief 0.0 %1 %2").arg(account, proposal) }));
    EXPECT_EQ(w->CDSUblCat.RecordCount(), 2);

    // Other selections do not show it.
    QTest::mouseClick(w->BTNshowAF, Qt::LeftButton);
    // The two VC rows are still in the table; the record count covers the selection shown.
    EXPECT_EQ(w->CDSUblCat.RecordCount(), 0);

    // A viewer's change is refused by the server and shown.
    setLevel(1);
    messages();
    answerCategory(QStringLiteral("E"), QStringLiteral("Vrijgesteld"), QStringLiteral("0"), QString(), QString());
    QTest::mouseClick(w->BTNublcat_insert, Qt::LeftButton);
    shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("onvoldoende rechten"))) << shown[0].toStdString();
    EXPECT_EQ(categories().size(), 2);
}
