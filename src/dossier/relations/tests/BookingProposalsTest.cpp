// The booking proposals of a relation against the stand-in, driven as a user would: the
// headers window numbers a new proposal through the server, the lines window proposes the
// last line plus 10 and shows what the server holds, the line dialog takes an account only
// after its check, and refused changes are shown with the server's texts.
#include "DOS1053.h"
#include "DOS1054.h"
#include "DOS1054b.h"
#include "RelationsWindows.h"

#include "DemoDossierFixture.h"

#include "ClientVar.h"
#include "Pickers.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Replaces the ledger's account picker by a query on the demo database and records what was asked
// for. Tests can thus drive the dialogs by script and then compare the grids with the tables.
class BookingProposals : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        // The ledger's lookup: a known account is taken at once, anything else is cancelled.
        ksb::session::accountLookup().ZoekRekening = [this](QWidget *, const QString &text, int) {
            // Recorded before the query, so unknown accounts are remembered as well and a test can
            // tell that a lookup took place.
            lookedUp << text;
            const QStringList known = column(QStringLiteral("SELECT oms FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND brs = ?"),
                                             {text});
            // An empty optional is how the hook reports a cancelled picker.
            if (known.isEmpty())
                return std::optional<ksb::session::PickedAccount>();
            ksb::session::PickedAccount picked;
            picked.brs = text;
            picked.oms = known.first();
            return std::optional<ksb::session::PickedAccount>(picked);
        };
    }
    void TearDown() override
    {
        // The hook is shared by the whole program and captures this fixture, so it has to be
        // cleared before the fixture goes; a later lookup would otherwise use a destroyed object.
        ksb::session::accountLookup().ZoekRekening = nullptr;
        DemoDossierFixture::TearDown();
    }
    // Changes the database behind the windows' backs. A window keeps showing its own copy until it
    // reads again. A failed statement ends only this helper, not the test.
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    // Returns the text as displayed, so the formatting of percentages and amounts is tested too.
    static QString cell(QTableView *grid, int row, int col)
    {
        return grid->model()->index(row, col).data().toString();
    }
    // Types an account in the line dialog and confirms it with Enter.
    static void account(QDialog &d, const QString &brs)
    {
        auto *ed = d.findChild<QLineEdit *>(QStringLiteral("EDbrs"));
        // Focus is given as if by the Tab key; selecting all then lets the typed account replace
        // the old one instead of being added to it. Enter at the end is what starts the check.
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        QTest::keyClicks(ed, brs);
        QTest::keyClick(ed, Qt::Key_Return);
    }
    QStringList lookedUp;
};

// Walks one supplier through adding, switching to credit notes, a refused change and deletion,
// with each step building on the rows left by the one before.
TEST_F(BookingProposals, HeadersAreNumberedByTheServerPerInvoiceOrCreditNote)
{
    TDOS1053Form w(dm.get());
    w.OpenBvrst(QStringLiteral("L"), QStringLiteral("000003/000"), QStringLiteral("Energie Vlaanderen"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Boekingsvoorstellen Leverancier Energie Vlaanderen"));
    EXPECT_TRUE(w.BTNinsert->isEnabled());
    // The supplier has no proposals yet, so nothing can be edited, opened or deleted.
    EXPECT_FALSE(w.BTNedit->isEnabled() || w.BTNdef->isEnabled() || w.BTNdelete->isEnabled());

    for (const char *oms : {"  Elektriciteit ", "Gas"}) {
        // One script is queued per turn, just before the click that uses it. The first description
        // has spaces around it, which must be gone in the stored row.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [oms](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen Boekingvoorstel"));
            Presenter::setText(d, QStringLiteral("EDoms"), QLatin1String(oms));
            d.findChild<QAbstractButton *>(QStringLiteral("CHsamen"))->setChecked(true);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        w.BTNinsert->click();
    }
    // The columns are joined into one text: number 1, Elektriciteit, J for the ticked box and N
    // give "1ElektriciteitJN". The second proposal gets number 2 from the server.
    EXPECT_EQ(column(QStringLiteral("SELECT volgnr || oms || samen || editd1 FROM bjbvrstklh WHERE klnr = '000003/000' "
                                    "AND fc = 'F' ORDER BY volgnr")),
              (QStringList{"1ElektriciteitJN", "2GasJN"}));
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);
    EXPECT_EQ(cell(w.GRIDh, 0, 0), QStringLiteral("Elektriciteit"));
    EXPECT_TRUE(w.BTNdef->isEnabled());

    // Credit notes have none yet.
    w.RBc->setChecked(true);
    EXPECT_EQ(w.CurrFC, QStringLiteral("C"));
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 0);
    EXPECT_FALSE(w.BTNedit->isEnabled());
    w.RBf->setChecked(true);

    // A change the server refuses (the proposal went meanwhile) is shown with its text.
    w.CDSh.SetRecNo(2);
    // The row is removed directly, so the window still offers proposal 2. The dialog therefore
    // opens with Gas, and only the server notices that it is gone.
    sql(QStringLiteral("DELETE FROM bjbvrstklh WHERE klnr = '000003/000' AND volgnr = 2"));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDoms"))->text(), QStringLiteral("Gas"));
        EXPECT_TRUE(d.findChild<QAbstractButton *>(QStringLiteral("CHsamen"))->isChecked());
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    // Two scripts wait at once here, the edit dialog first and then the message box with the
    // refusal; each is queued under the name of its window.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    w.BTNedit->click();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Boekingsvoorstel 2 bestaat niet."))) << shown.first().toStdString();
    // The list has been read again after the refusal, so the vanished proposal no longer shows and
    // only the first remains for the deletion below.
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 1);

    // Deleting asks first.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNdelete->click();
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM bjbvrstklh WHERE klnr = '000003/000'")).isEmpty());
    // No script may be left over: that proves each window the test prepared for did appear.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

// Starts from the two lines of the demo data and adds to them, once after a gap in the numbers and
// once after all lines are gone.
TEST_F(BookingProposals, LinesFollowTheLastNumberAndShowTheirKinds)
{
    TDOS1054Form w(dm.get());
    w.OpenBvrst(QStringLiteral("L"), QStringLiteral("000002/000"), QStringLiteral("F"), QStringLiteral("Drukkerij Van Damme"),
                QStringLiteral("Drukwerk"), 1);
    EXPECT_EQ(w.LBLkl->text(), QStringLiteral("Leverancier"));
    EXPECT_EQ(w.GRIDh->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("% Aftrekbaar"));
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);
    EXPECT_EQ((QStringList{cell(w.GRIDh, 0, 0), cell(w.GRIDh, 0, 1), cell(w.GRIDh, 0, 2), cell(w.GRIDh, 0, 3),
                           cell(w.GRIDh, 0, 4)}),
              (QStringList{"10", "604000", "Normale BTW", "80.00%", "% van het Totaal Exclusief BTW"}));
    EXPECT_EQ(cell(w.GRIDh, 1, 3), QStringLiteral("-"));

    // With a gap the next number is still the last plus 10.
    sql(QStringLiteral("UPDATE bjbvrstkld SET lynnr = 35 WHERE klnr = '000002/000' AND lynnr = 20"));
    // The window must read again to learn of the direct update. The lines are now 10 and 35, so
    // the proposal is 45; counting the lines would have given 30.
    w.Lezen(-1);
    Presenter::instance().answer(QStringLiteral("DOS1054bForm"), [](QDialog &d) {
        auto &dialog = static_cast<TDOS1054bForm &>(d);
        EXPECT_EQ(dialog.EDlynnr->value(), 45);
        EXPECT_FALSE(dialog.BTNok->isEnabled());
        // This text is accepted as an account even though it is no ledger number: the label
        // explains it, no warning remains, and it is stored as typed.
        account(d, QStringLiteral("*1*"));
        EXPECT_EQ(dialog.LBLbrsoms->text(), QStringLiteral("Grootboekrekening van Klant/Leverancier"));
        EXPECT_TRUE(dialog.LBLWarning->text().isEmpty());
        dialog.CBsoort->setCurrentIndex(2);
        dialog.EDbedrag->setValue(125.5);
        dialog.CBbtwt->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.BTNinsert->click();
    // The new line is the last by number: 45, the account, GEEN because the proposal combo was
    // left alone, the amount, then the two combo indexes 2 and 1.
    EXPECT_EQ(column(QStringLiteral("SELECT lynnr || '|' || brs || '|' || bvrst || '|' || bedrag || '|' || soort || '|' || "
                                    "btwt FROM bjbvrstkld WHERE klnr = '000002/000' ORDER BY lynnr"))
                  .last(),
              QStringLiteral("45|*1*|GEEN|125.5|2|1"));
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 3);
    EXPECT_EQ(cell(w.GRIDh, 2, 3), QStringLiteral("125.50"));

    // An emptied proposal starts at 10.
    sql(QStringLiteral("DELETE FROM bjbvrstkld WHERE klnr = '000002/000'"));
    w.Lezen(-1);
    Presenter::instance().answer(QStringLiteral("DOS1054bForm"), [](QDialog &d) {
        EXPECT_EQ(static_cast<TDOS1054bForm &>(d).EDlynnr->value(), 10);
        d.reject();
    });
    w.BTNinsert->click();
    EXPECT_TRUE(messages().isEmpty()) << "cancelled: nothing was sent";
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

// Adding goes to the last line, and the list shows it: after a cancelled add, Wijzigen and
// Verwijderen act on the line the list shows.
TEST_F(BookingProposals, AfterACancelledAddTheListShowsTheLineActedOn)
{
    TDOS1054Form w(dm.get());
    w.OpenBvrst(QStringLiteral("L"), QStringLiteral("000002/000"), QStringLiteral("F"), QStringLiteral("Drukkerij Van Damme"),
                QStringLiteral("Drukwerk"), 1);
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);
    // The first row is made current on purpose, so that the move to the last row by the add button
    // can be seen.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    Presenter::instance().answer(QStringLiteral("DOS1054bForm"), Presenter::cancel());
    w.BTNinsert->click();
    const int shown = w.GRIDh->currentIndex().row();
    // The dialog was cancelled, yet the list stays on the last line, row 1, and does not go back
    // to row 0.
    ASSERT_EQ(shown, 1);
    const QString line = cell(w.GRIDh, shown, 0);
    Presenter::instance().answer(QStringLiteral("DOS1054bForm"), [line](QDialog &d) {
        // The dialog must open on the number read from the highlighted row; a mismatch would mean
        // that grid and data set point at different lines.
        EXPECT_EQ(QString::number(static_cast<TDOS1054bForm &>(d).EDlynnr->value()), line);
        d.reject();
    });
    w.BTNedit->click();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNdelete->click();
    const QStringList left = column(QStringLiteral("SELECT lynnr FROM bjbvrstkld WHERE klnr = '000002/000' ORDER BY lynnr"));
    // One of the two lines is left, and the next check makes sure it is not the highlighted one.
    EXPECT_EQ(left.size(), 1);
    EXPECT_FALSE(left.contains(line)) << "the line shown is the one removed";
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

// Runs through the account states within one opening of the dialog: stored, typed but unchecked,
// confirmed, refused and unknown. Only a confirmed account lets the change be saved.
TEST_F(BookingProposals, TheLineDialogTakesAnAccountOnlyAfterItsCheck)
{
    TDOS1054Form w(dm.get());
    w.OpenBvrst(QStringLiteral("L"), QStringLiteral("000002/000"), QStringLiteral("F"), QStringLiteral("Drukkerij"),
                QStringLiteral("Drukwerk"), 1);
    w.CDSh.SetRecNo(1);
    Presenter::instance().answer(QStringLiteral("DOS1054bForm"), [this](QDialog &d) {
        auto &dialog = static_cast<TDOS1054bForm &>(d);
        // The stored line: its account checked, its proposal chosen, its number locked.
        EXPECT_EQ(dialog.EDbrs->text(), QStringLiteral("604000"));
        EXPECT_TRUE(dialog.BrsOk);
        EXPECT_EQ(dialog.CBbvrst->currentText(), QStringLiteral("Normale BTW"));
        EXPECT_FALSE(dialog.PANELlynnr->isEnabled());
        EXPECT_EQ(dialog.LBLaftrekp->text(), QStringLiteral("% Aftrekbaar"));

        // Typed and left with the mouse: not yet an account.
        auto *ed = dialog.EDbrs;
        ed->setFocus(Qt::MouseFocusReason);
        ed->clear();
        QTest::keyClicks(ed, QStringLiteral("611000"));
        QTest::mouseClick(dialog.EDbedrag, Qt::LeftButton);
        EXPECT_EQ(dialog.LBLWarning->text(), QStringLiteral("-Kies een Rek.Nr."));
        EXPECT_FALSE(dialog.BTNok->isEnabled());
        // Enter checks it.
        QTest::keyClick(ed, Qt::Key_Return);
        EXPECT_TRUE(dialog.LBLWarning->text().isEmpty());
        // The lookup hook saw the typed text, so Enter did query the ledger and did not merely
        // clear the warning.
        EXPECT_EQ(lookedUp.last(), QStringLiteral("611000"));
        // A centralisation account is refused.
        account(d, QStringLiteral("440000"));
        // This warning differs from the one for an unknown account, so the user can tell a wrong
        // kind of account from one that does not exist.
        EXPECT_EQ(dialog.LBLWarning->text(), QStringLiteral("-Rek.Nr. is een centralisatierekening"));
        EXPECT_FALSE(dialog.BTNok->isEnabled());
        // An unknown account stays unconfirmed.
        account(d, QStringLiteral("999999"));
        EXPECT_EQ(dialog.LBLWarning->text(), QStringLiteral("-Kies een Rek.Nr."));
        // A valid account is confirmed again before F12, because the failed lookup just before
        // left the dialog without one. F12 then saves as the OK button would.
        account(d, QStringLiteral("611000"));
        Presenter::key(d, Qt::Key_F12);
    });
    w.BTNedit->click();
    // Read from the table and not from the grid, to show that the change reached the server.
    EXPECT_EQ(column(QStringLiteral("SELECT brs FROM bjbvrstkld WHERE klnr = '000002/000' AND lynnr = 10")),
              QStringList{QStringLiteral("611000")});
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

// Opens the window through the registry by name, as other parts of the program can, and checks the
// captions and the stored key for kind V.
TEST_F(BookingProposals, AStandardSalesProposalIsAJournalEntryWithItsDuePercentage)
{
    RegisterRelationsWindows(dm.get());
    const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS1054Form"));
    ASSERT_TRUE(opener);
    ASSERT_TRUE(ksb::session::findOpener(QStringLiteral("TDOS1053Form")));
    // Created without a parent, so the unique_ptr is its only owner and deletes it at the end of
    // the test.
    std::unique_ptr<QWidget> window(opener->create(nullptr));
    // The entry is called by its name with a list of values, which must follow the order of
    // OpenBvrst's parameters: kind, number, F or C, two descriptions and the proposal number.
    ASSERT_TRUE(opener->entry(window.get(), QStringLiteral("OpenBvrst"),
                              {QStringLiteral("V"), QStringLiteral("NORMAAL"), QStringLiteral("F"),
                               QStringLiteral("Normale BTW"), QStringLiteral("Standaard Boekingsvoorstel"), 1}));
    auto &w = static_cast<TDOS1054Form &>(*window);
    EXPECT_EQ(w.LBLkl->text(), QStringLiteral("Journaalpost"));
    EXPECT_EQ(w.GRIDh->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("%Verschuldigd"));
    Presenter::instance().answer(QStringLiteral("DOS1054bForm"), [](QDialog &d) {
        auto &dialog = static_cast<TDOS1054bForm &>(d);
        EXPECT_EQ(dialog.LBLaftrekp->text(), QStringLiteral("% Verschuldigd"));
        // This proposal has no lines yet, so numbering starts at 10.
        EXPECT_EQ(dialog.EDlynnr->value(), 10);
        account(d, QStringLiteral("700000"));
        dialog.CBbvrst->setCurrentIndex(dialog.CBbvrst->findText(QStringLiteral("Normale BTW")));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.BTNinsert->click();
    EXPECT_EQ(column(QStringLiteral("SELECT kl || klnr || fc || volgnr || lynnr || brs || bvrst FROM bjbvrstkld WHERE "
                                    "kl = 'V'")),
              QStringList{QStringLiteral("VNORMAALF110700000NORMAAL")});
    // The table stores the code NORMAAL, while the grid shows its description.
    EXPECT_EQ(cell(w.GRIDh, 0, 2), QStringLiteral("Normale BTW"));
}

} // namespace
