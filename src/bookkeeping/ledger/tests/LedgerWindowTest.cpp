// The ledger window of the main menu driven as a user would against the demo stand-in:
// paging, enable rules per rights level, add, edit, copy and delete with the card and copy
// dialog, the centralisation check at close, the units of quantity and the Silverfin button.
#include "LedgerFixture.h"

#include "KSB2000.h"
#include "KSB2010.h"

#include "Answers.h"

#include "ClientVar.h"
#include "EditParams.h"
#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <atomic>

using ksb::ui::Presenter;

namespace {

// Holds the one ledger window of a test. Each test calls open() itself, so that bookings, another
// login or server handlers can be in place before the window is built. Dialogs are answered by
// callbacks registered with Presenter ahead of the step that opens them, and stored() reads the
// table directly, past the window, to show what was really saved.
class LedgerWindowTest : public LedgerFixture {
protected:
    void TearDown() override
    {
        // The window was built on the raw pointer from dm.get(), so it has to go before the base
        // class takes down what it set up.
        window.reset();
        LedgerFixture::TearDown();
    }
    void open()
    {
        window = std::make_unique<TKSB2000Form>(dm.get());
        window->StelIn(QStringLiteral("MAIN"));
        window->show();
        // A failed ASSERT in a helper leaves only the helper: the test itself runs on, with the
        // failure recorded.
        ASSERT_TRUE(window->CDSgrootboek.Active());
    }
    // Makes the account the current row (searching it when it is not on the page).
    void select(const QString &brs)
    {
        // The text stays in EDsel afterwards, so the list remains narrowed. With a full number
        // such as 570000 it holds that single account.
        window->EDsel->setText(brs);
        window->Zoek();
        ASSERT_EQ(window->CDSgrootboek.FieldByName(QStringLiteral("brs")).AsString(), brs);
        window->GRIDar->setFocus();
    }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window->GRIDar, Qt::Key(k), mods); }
    QString stored(const QString &brs, const QString &expr)
    {
        // expr is pasted into the SQL as it stands, so it may be a column or a joined expression
        // such as oms || '|' || anal. The account number is bound.
        const QStringList v =
            column(QStringLiteral("SELECT %1 FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND brs = ?").arg(expr), {brs});
        // QStringList::value() gives an empty string when no row was found; the deletion test
        // relies on this to see that an account is gone.
        return v.value(0);
    }
    static QString memo(QDialog &d)
    {
        // The card (KSB2001Form) and the copy dialog (KSB2003Form) use the same object names for
        // the error memo and the OK button, so memo() and okEnabled() serve both.
        return d.findChild<QPlainTextEdit *>(QStringLiteral("MEMOfouten"))->toPlainText();
    }
    static bool okEnabled(QDialog &d) { return d.findChild<QPushButton *>(QStringLiteral("BTNok"))->isEnabled(); }

    std::unique_ptr<TKSB2000Form> window;
};

} // namespace

// Goes from the first page to the second, then to the full chart, one account, no account and a
// closed list, checking at each stage which buttons are left enabled.
TEST_F(LedgerWindowTest, PagesThroughTheChart)
{
    open();
    // The page size comes from the dossier's records-per-page setting.
    EXPECT_EQ(window->EDrecordstoshow->text(), QString::number(ClientVar::AantalRecords));
    // The figures below depend on this size: page 1 ends at row 25, so page 2 starts at 26.
    window->EDrecordstoshow->setText(QStringLiteral("25"));
    window->BTNzoek->click();
    EXPECT_EQ(window->LBLcount->text(), QStringLiteral("(25 rekeningen geselecteerd)"));
    EXPECT_TRUE(window->BTNvolgende->isEnabled());
    EXPECT_FALSE(window->BTNvorige->isEnabled());
    window->BTNvorige->click(); // page 1: nothing
    EXPECT_EQ(window->CurrPage, 1);
    window->BTNvolgende->click();
    EXPECT_EQ(window->CurrFrom, 26);
    // 451000 is the 26th account in the list; adding or removing demo accounts that sort before it
    // changes the row expected here.
    EXPECT_EQ(window->CDSgrootboek.FieldByName(QStringLiteral("brs")).AsString(), QStringLiteral("451000"));
    EXPECT_TRUE(window->BTNvorige->isEnabled());
    // With CHKalles checked the page size no longer limits the search: over 60 rows arrive where a
    // page holds 25, and there is no page left to turn to in either direction.
    window->CHKalles->setChecked(true);
    window->BTNzoek->click();
    EXPECT_GT(window->CDSgrootboek.RecordCount(), 60);
    EXPECT_FALSE(window->BTNvolgende->isEnabled());
    EXPECT_FALSE(window->BTNvorige->isEnabled());
    // One account found; none found.
    select(QStringLiteral("570000"));
    EXPECT_EQ(window->LBLcount->text(), QStringLiteral("(Éen rekening geselecteerd)"));
    // No account matches 999. Editing and the list go off, while adding, exporting and the balance
    // report stay available, as the list is empty but still open.
    window->EDsel->setText(QStringLiteral("999"));
    window->Zoek();
    EXPECT_EQ(window->LBLcount->text(), QStringLiteral("(Geen rekeningen geselecteerd)"));
    EXPECT_FALSE(window->BTNwijzigen->isEnabled());
    EXPECT_FALSE(window->BTNlijst->isEnabled());
    EXPECT_TRUE(window->BTNtoevoegen->isEnabled());
    EXPECT_TRUE(window->BTNexport->isEnabled());
    EXPECT_TRUE(window->BTNbalansrekening->isEnabled());
    window->ResetSelectie(); // a closed list offers nothing
    EXPECT_FALSE(window->BTNtoevoegen->isEnabled());
    EXPECT_FALSE(window->BTNexport->isEnabled());
    EXPECT_FALSE(window->BTNwinstverlies->isEnabled());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LedgerWindowTest, BalanceColumnFollowsTheChosenOption)
{
    // Booked before the window opens, with the default status 2 and today's date. 1234.5 debit
    // against 0 credit leaves a balance of 1234.5.
    book(QStringLiteral("550000"), 1234.5, 0);
    open();
    // Set before select(), because the search in there loads the rows that are checked below.
    window->RBboekjaar->setChecked(true);
    select(QStringLiteral("550000"));
    EXPECT_FALSE(window->GRIDar->isColumnHidden(3));
    EXPECT_EQ(window->GRIDar->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Boekjaar"));
    // The amount goes through FormatB, "#,##0.00": two decimals and a space between the thousands,
    // so 1234.5 reads 1 234.50.
    EXPECT_EQ(window->GRIDar->model()->index(0, 3).data().toString(), QStringLiteral("1 234.50"));
    window->RBgeen->setChecked(true);
    window->Zoek();
    EXPECT_TRUE(window->GRIDar->isColumnHidden(3));
}

TEST_F(LedgerWindowTest, AddsThroughTheCardWithItsChecks)
{
    open();
    // Registered before the key press, because the card opens and closes within that call; the
    // stored row can be checked straight after it.
    Presenter::instance().answer(QStringLiteral("KSB2001Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Representatiekosten"));
        // The description is already filled in, so what remains concerns the number: left empty,
        // it breaks both the length rule and the validity rule.
        EXPECT_EQ(memo(d), QStringLiteral("FOUT : Het Grootboekrekeningnummer moet 6 cijfers lang zijn\n"
                                          "FOUT : Geen geldig rekeningnummer"));
        EXPECT_FALSE(okEnabled(d));
        // Five digits: the length error stays, the second error is gone.
        Presenter::setText(d, QStringLiteral("EDbrs"), QStringLiteral("65010"));
        EXPECT_EQ(memo(d), QStringLiteral("FOUT : Het Grootboekrekeningnummer moet 6 cijfers lang zijn"));
        Presenter::setText(d, QStringLiteral("EDbrs"), QStringLiteral("650100"));
        Presenter::setText(d, QStringLiteral("EDfpprive"), QStringLiteral("10"));
        EXPECT_TRUE(okEnabled(d));
        // The 10 in EDfpprive was accepted by itself; a 5 in EDfbprive next to it brings the
        // error. It goes back to 0 so that the card can be confirmed at the end.
        Presenter::setText(d, QStringLiteral("EDfbprive"), QStringLiteral("5"));
        EXPECT_TRUE(memo(d).contains(QStringLiteral("FOUT : Ficaliteit Privé")));
        Presenter::setText(d, QStringLiteral("EDfbprive"), QStringLiteral("0"));
        // 150 is over the limit of 100. It is cut back once the field is left, not while typing,
        // which is why another field is filled in before the check.
        Presenter::setText(d, QStringLiteral("EDaftrekp"), QStringLiteral("150"));
        Presenter::setText(d, QStringLiteral("EDzoek"), QStringLiteral("REPR")); // leaves the percentage
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDaftrekp"))->text(), QStringLiteral("100.00"));
        auto *ca = d.findChild<QComboBox *>(QStringLiteral("CBca"));
        // findText() gives -1 for a text that is not in the list, which would leave the combo
        // without a choice and fail the check on CBca_R1DB. The chosen entry is stored as A21.
        ca->setCurrentIndex(ca->findText(QStringLiteral("Aankopen 21%")));
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("CBca_R1DB"))->text(), QStringLiteral("82"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::keyClick(window->GRIDar, Qt::Key_Insert);
    // The database builds this text itself, so the numbers read 100.0 and 10.0 here, while the
    // card shows 100.00.
    EXPECT_EQ(stored(QStringLiteral("650100"), QStringLiteral("oms || '|' || aftrekp || '|' || btwca || '|' || fpprive")),
              QStringLiteral("Representatiekosten|100.0|A21|10.0"));
    EXPECT_TRUE(messages().isEmpty());

    // The server's refusal of a duplicate is shown once; the card is not sent again.
    Presenter::instance().answer(QStringLiteral("KSB2001Form"), [](QDialog &d) {
        // 650100 was stored by the first half of this test, so the card's own checks pass and the
        // refusal comes only at the insert. F12 confirms the card just as BTNok did.
        Presenter::setText(d, QStringLiteral("EDbrs"), QStringLiteral("650100"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Dubbel"));
        QTest::keyClick(&d, Qt::Key_F12);
    });
    window->BTNtoevoegen->click();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FOUT : Kon de rekening niet toevoegen.")));
    // The first description is still there: the refused card has overwritten nothing.
    EXPECT_EQ(stored(QStringLiteral("650100"), QStringLiteral("oms")), QStringLiteral("Representatiekosten"));
}

TEST_F(LedgerWindowTest, EditsAndCopiesTheCurrentAccount)
{
    open();
    select(QStringLiteral("613000"));
    Presenter::instance().answer(QStringLiteral("KSB2001Form"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDbrs"))->text(), QStringLiteral("613000"));
        EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("CHKanal"))->isChecked());
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("CBca"))->currentText(),
                  QStringLiteral("Diensten en diverse goederen")); // the account's "A82"
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Erelonen advocaten"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    key(Qt::Key_F2);
    // Only oms was edited. The other columns are read along with it to show that saving the card
    // keeps the values it was not asked to change.
    EXPECT_EQ(stored(QStringLiteral("613000"), QStringLiteral("oms || '|' || btwca || '|' || anal || '|' || f28150")),
              QStringLiteral("Erelonen advocaten|A82|J|J"));

    Presenter::instance().answer(QStringLiteral("KSB2003Form"), [](QDialog &d) {
        EXPECT_FALSE(okEnabled(d));
        // For an empty number the copy dialog lists the six-digit error twice, and the test
        // expects exactly that text.
        EXPECT_EQ(memo(d), QStringLiteral("FOUT : Rekeningnummer moet bestaan uit 6 cijfers\n"
                                          "FOUT : Rekeningnummer moet bestaan uit 6 cijfers\n"
                                          "FOUT : Geen Omschrijving ingevuld"));
        Presenter::setText(d, QStringLiteral("EDrekening"), QStringLiteral("613100"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("   "));
        EXPECT_TRUE(okEnabled(d)); // blanks pass the copy dialog
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Erelonen notarissen"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    // The copy starts from the current row, so 613000 must still be current after the edit above.
    key(Qt::Key_C, Qt::ControlModifier);
    // The dialog was given just a number and a description; the J in anal comes from 613000.
    EXPECT_EQ(stored(QStringLiteral("613100"), QStringLiteral("oms || '|' || anal")),
              QStringLiteral("Erelonen notarissen|J"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LedgerWindowTest, DeletionsAndTheCentralisationCheckAtClose)
{
    open();
    // A centralisation account is refused by the server and kept.
    select(QStringLiteral("451000"));
    // This answers the question only. The refusal that follows needs no answer, but messages()
    // lists it as well.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    window->BTNverwijderen->click();
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2); // the question, then the refusal
    EXPECT_TRUE(shown[1].contains(QStringLiteral("FOUT : De grootboekrekening kon NIET worden verwijderd !")));
    EXPECT_EQ(stored(QStringLiteral("451000"), QStringLiteral("brs")), QStringLiteral("451000"));
    // ARDeleted decides whether close() runs the centralisation check, so a refused deletion must
    // not set it.
    EXPECT_FALSE(window->ARDeleted);

    // "Nee" keeps it; "Ja" deletes a free account.
    select(QStringLiteral("640000"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    window->BTNverwijderen->click();
    EXPECT_EQ(stored(QStringLiteral("640000"), QStringLiteral("brs")), QStringLiteral("640000"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    window->BTNverwijderen->click();
    EXPECT_TRUE(stored(QStringLiteral("640000"), QStringLiteral("brs")).isEmpty());
    EXPECT_TRUE(window->ARDeleted);
    // Reading the messages also empties the list. The questions asked so far are dropped here, so
    // the next check sees only what closing brings up.
    messages();
    window->close(); // the chart is complete: the check passes silently
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(ClientVar::BJKanErGeboektWorden);

    // With row 71 gone the check after a deletion fails once.
    QSqlQuery q(db());
    // The row itself stays; changing par1 is enough to make the check fail. The window already
    // existed at this point, so the check cannot rest on what was loaded earlier.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE bjpm1 SET par1 = '' WHERE dossierid = 1 AND nr = 71")));
    // close() leaves the window object alive, so the same one can be shown and used again.
    window->show();
    select(QStringLiteral("650000"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    window->BTNverwijderen->click();
    messages();
    window->close();
    shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FOUT : Niet alle verplicht Centralisatierekeningen zijn aanwezig")));
    // The failed check also withdraws the permission to book, a client-wide flag that
    // setClientState() had set to true.
    EXPECT_FALSE(ClientVar::BJKanErGeboektWorden);
    // Row 71 is still changed, so a check now would fail again; silence shows that none was run.
    window->show();
    window->close(); // no new deletion: no check
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LedgerWindowTest, AViewerCanOnlyLookAndReport)
{
    // The login comes before open(), so the window is built under this user's rights.
    loginAs(QStringLiteral("kijker"));
    open();
    // A row is selected so that the buttons are off because of the rights and not for want of an
    // account. 612000 also allows units of quantity, so BTNhoeveelheden would be on for the demo
    // user.
    select(QStringLiteral("612000"));
    for (QPushButton *b : {window->BTNtoevoegen, window->BTNwijzigen, window->BTNkopieren, window->BTNverwijderen,
                           window->BTNhoeveelheden, window->BTNaddicon, window->BTNediticon, window->BTNcopyicon,
                           window->BTNexport, window->BTNsilverfin}) {
        // Names the button in a failure message; otherwise a failure in the loop would not tell
        // which one it was.
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->isEnabled());
    }
    for (QPushButton *b : {window->BTNlijst, window->BTNhistoriek, window->BTNhisthoev, window->BTNbalansmaand,
                           window->BTNbalansrekening, window->BTNwinstverlies}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isEnabled());
    }
    // The shortcuts must be blocked as well as the buttons. The empty history shows that none of
    // the three opened a dialog.
    key(Qt::Key_Insert);
    key(Qt::Key_F2);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty());
}

TEST_F(LedgerWindowTest, UnitsOfQuantityAreAddedChangedAndRemoved)
{
    open();
    select(QStringLiteral("612000"));
    // This button depends on the account as well as on the rights: on for 612000, off for 570000.
    // That is why 612000 is selected again before the click.
    ASSERT_TRUE(window->BTNhoeveelheden->isEnabled());
    select(QStringLiteral("570000"));
    EXPECT_FALSE(window->BTNhoeveelheden->isEnabled());
    select(QStringLiteral("612000"));
    // Runs while the units window is open. The answers for the edit dialog are registered in here,
    // each just before the click that opens it.
    Presenter::instance().answer(QStringLiteral("KSB2010Form"), [this](QDialog &d) {
        auto &w = static_cast<TKSB2010Form &>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Hoeveelheden : 612000"));
        // The two demo units are KM and LITER: the first is deleted below, the second is still
        // there at the end.
        ASSERT_EQ(w.CDShoev.RecordCount(), 2);
        // A unit of blanks cannot be confirmed; a real one is added.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &p) {
            Presenter::setText(p, QStringLiteral("EDhoev"), QStringLiteral("   "));
            EXPECT_FALSE(p.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled());
            Presenter::setText(p, QStringLiteral("EDhoev"), QStringLiteral("STUKS"));
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        w.BTNadd->click();
        EXPECT_EQ(w.CDShoev.RecordCount(), 3);
        // The format of the current unit changes; the unit stays.
        w.CDShoev.Locate(QStringLiteral("HOEV"), QStringLiteral("STUKS"));
        // The grid has to point at the record that Locate() found. RecNo() counts from 1 and model
        // rows from 0, so record 3 is row 2.
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDShoev.RecNo() - 1, 0));
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Wijzigen hoeveelheid : STUKS"));
            Presenter::setText(p, QStringLiteral("EDdformaat"), QStringLiteral("0"));
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        w.BTNedit->click();
        // The query does not filter on the account, so it expects STUKS to occur once in the whole
        // dossier.
        EXPECT_EQ(column(QStringLiteral("SELECT dformaat FROM bjhoev WHERE dossierid = 1 AND hoev = 'STUKS'")),
                  QStringList{"0"});
        // The icon removes at once.
        w.CDShoev.Locate(QStringLiteral("HOEV"), QStringLiteral("KM"));
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDShoev.RecNo() - 1, 0));
        // No answer is registered for a question, and the check for messages at the end confirms
        // that none was asked.
        w.BTNdelete->click();
        // Add, edit and delete are saved as they happen, so leaving with reject() takes nothing
        // back.
        d.reject();
    });
    window->BTNhoeveelheden->click();
    EXPECT_EQ(column(QStringLiteral("SELECT hoev FROM bjhoev WHERE dossierid = 1 AND brs = '612000' ORDER BY hoev")),
              (QStringList{"LITER", "STUKS"}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LedgerWindowTest, SilverfinButtonWaitsForTheTimer)
{
    open();
    window->BTNsilverfin->click();
    // The click disables the button and leaves one row in silverfin_syncs under the logged-in
    // user, demo.
    EXPECT_FALSE(window->BTNsilverfin->isEnabled());
    EXPECT_EQ(column(QStringLiteral("SELECT gebruiker FROM silverfin_syncs")), QStringList{"demo"});
    EXPECT_TRUE(messages().isEmpty());
    // The next tick (shortened here) enables it again.
    window->TimerSilverfin->setInterval(20);
    EXPECT_TRUE(waitFor([this] { return window->BTNsilverfin->isEnabled(); }));
}

TEST_F(LedgerWindowTest, ARefusedChangeIsNotSentAgain)
{
    // A server that refuses every change and counts what it receives.
    auto received = std::make_shared<std::atomic<int>>(0);
    for (const char *method : {"B_AR_Insert", "B_AR_Copy", "B_AR_Delete"})
        server->addHandler(QLatin1String(method), [received](ksb::standin::Call &c) {
            ++*received;
            c.setRecord(c.resultOrdinal(), *ksb::standin::failure(QStringLiteral("Geweigerd.")));
        });
    open();
    select(QStringLiteral("570000"));
    Presenter::instance().answer(QStringLiteral("KSB2001Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDbrs"), QStringLiteral("570100"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Kas 2"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    window->BTNtoevoegen->click();
    Presenter::instance().answer(QStringLiteral("KSB2003Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDrekening"), QStringLiteral("570200"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Kas 3"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    window->BTNkopieren->click();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    window->BTNverwijderen->click();
    // Add, copy and delete make one call each; a repeated call after a refusal would push this
    // above 3.
    EXPECT_EQ(received->load(), 3);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 4); // three refusals and the question
    // The messages come in the order of the steps: add refused, copy refused, question, deletion
    // refused. shown[2] is the question, so the checks go from 1 to 3.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FOUT : Kon de rekening niet toevoegen.")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("FOUT : Kon de Rekening niet kopiëren.")));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("FOUT : De grootboekrekening kon NIET worden verwijderd !")));
    EXPECT_FALSE(window->ARDeleted);
}
