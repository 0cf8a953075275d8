// The document texts and the miscellaneous entry templates against the stand-in: a text
// added in two languages and picked in pick mode, placeholders inserted from the help,
// templates added, renamed and deleted, and refusals shown.
#include "SettingsFixture.h"

#include "DMForm.h"
#include "KSB9055.h"
#include "KSB9055b.h"
#include "KSB9055c.h"
#include "KSB9190.h"
#include "KSB9191.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "Presenter.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

class TextsAndTemplates : public SettingsFixture {};

TEST_F(TextsAndTemplates, ATextInTwoLanguagesIsAddedAndPickedWithF12)
{
    TKSB9055Form w(dm.get(), nullptr);
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 1); // the demo's text
    Presenter::instance().answer(QStringLiteral("KSB9055bForm"), [](QDialog &d) {
        auto &editor = static_cast<TKSB9055bForm &>(d);
        // The first tab carries the name of its language, while the fifth keeps a general caption.
        EXPECT_EQ(editor.TC->tabText(0), QStringLiteral("Nederlands"));
        EXPECT_EQ(editor.TC->tabText(4), QStringLiteral("TabItem5"));
        Presenter::setText(d, "EDtitel", QStringLiteral("Aanmaning"));
        editor.Memos[0]->setPlainText(QStringLiteral("Beste ,\nGelieve te betalen."));
        // The help puts a placeholder where the caret stands.
        QTextCursor caret = editor.Memos[0]->textCursor();
        // Position 6 lies after "Beste " (five letters and a space) and before the comma, so the
        // inserted text gives "Beste {Naam},".
        caret.setPosition(6);
        // textCursor() returns a copy; without setting it back the caret in the memo would not
        // move.
        editor.Memos[0]->setTextCursor(caret);
        // Registered inside the outer script, because the help opens while the editor is still
        // open and is answered within the click on BTNhelp.
        Presenter::instance().answer(QStringLiteral("KSB9055cForm"), [](QDialog &h) {
            auto &help = static_cast<TKSB9055cForm &>(h);
            QTreeWidgetItem *root = help.TVHelp->topLevelItem(0);
            help.TVHelpDblClick(root); // nothing for the root
            help.TVHelpDblClick(root->child(0));
            // The placeholder went in at the double click, so closing the help with reject()
            // doesn't take it back.
            h.reject();
        });
        editor.BTNhelp->click();
        editor.TC->setCurrentIndex(1);
        editor.Memos[1]->setPlainText(QStringLiteral("Veuillez payer."));
        Presenter::click(d, "BTNok");
    });
    w.BTNinsert->click();
    // The memos go to tekst, tekst2 and tekst3 in tab order. The closing bar also shows that the
    // unused third text is stored as an empty string: a NULL would make the whole concatenation
    // NULL.
    EXPECT_EQ(column(QStringLiteral("SELECT tekst || '|' || tekst2 || '|' || tekst3 FROM ksbteksten WHERE dossierid = 1 "
                                    "AND titel = 'Aanmaning'")),
              QStringList({QStringLiteral("Beste {Naam},\nGelieve te betalen.|Veuillez payer.|")}));
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);

    // Pick mode: F12 ends the list with OK and gives the current title.
    TKSB9055Form pick(dm.get(), nullptr);
    // Setup(1) has to come before the window is run, as it puts the list in pick mode.
    pick.Setup(1);
    Presenter::instance().answer(QStringLiteral("KSB9055Form"), [](QDialog &d) {
        auto &list = static_cast<TKSB9055Form &>(d);
        // The new text is expected in the first row although it was added last, ahead of the
        // demo's "Betaling".
        list.GRIDh->setCurrentIndex(list.GRIDh->model()->index(0, 0));
        Presenter::key(d, Qt::Key_F12, {}, QStringLiteral("GRIDh"));
    });
    // This window is run through the presenter instead of by a button, so the test gets its result
    // code; Tekst() can still be read afterwards because the window is a local object.
    const int answer = Presenter::instance().exec(&pick);
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_EQ(pick.Tekst(), QStringLiteral("Aanmaning"));
}

TEST_F(TextsAndTemplates, ATextChangeKeepsItsTitleAndRefusalsAreShown)
{
    TKSB9055Form w(dm.get(), nullptr);
    Presenter::instance().answer(QStringLiteral("KSB9055bForm"), [](QDialog &d) {
        auto &editor = static_cast<TKSB9055bForm &>(d);
        // The top panel is disabled on a change, and the update is checked below under the
        // unchanged title.
        EXPECT_FALSE(editor.PANELtop->isEnabled());
        EXPECT_EQ(editor.Memos[1]->toPlainText(), QStringLiteral("Veuillez payer dans les 30 jours."));
        // The third memo belongs to tekst3; the second one is only read, to show that stored texts
        // are loaded into their own tabs.
        editor.Memos[2]->setPlainText(QStringLiteral("Please pay."));
        Presenter::click(d, "BTNok");
    });
    w.BTNedit->click();
    EXPECT_EQ(column(QStringLiteral("SELECT tekst3 FROM ksbteksten WHERE dossierid = 1 AND titel = 'Betaling'")),
              QStringList({QStringLiteral("Please pay.")}));

    // The rights are lowered while the list is already open, so the deletion is still tried and
    // then fails.
    setLevel(1);
    takeMessages();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    w.BTNdelete->click();
    const QStringList shown = takeMessages();
    // Two messages, in order: the question whether to delete, then the error. That is why the text
    // is looked for at index 1.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("FOUT : Documenttekst kon niet worden verwijderd !")));
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 1);
}

TEST_F(TextsAndTemplates, TemplatesAreAddedRenamedAndDeleted)
{
    TKSB9190Form w(dm.get(), nullptr);
    ASSERT_EQ(w.CDSh.RecordCount(), 2);
    EXPECT_TRUE(w.BTNdef->isEnabled()) << "the lines of the current template";
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen Journaalpost Diverse Verrichtingen"));
        Presenter::setText(d, "EDoms", QStringLiteral("Huur"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNinsert->click();
    ASSERT_EQ(w.CDSh.RecordCount(), 3);
    // The new template becomes the current record, and the edit and the delete below rely on that,
    // as neither locates it first.
    EXPECT_EQ(w.CDSh.RecNo(), 3);
    EXPECT_EQ(w.CDSh.FieldByName(QStringLiteral("oms")).AsString(), QStringLiteral("Huur"));
    // Two templates exist, so the next number is 3.
    EXPECT_EQ(w.CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(), 3);

    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, "EDoms", QStringLiteral("Huur kantoor"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNedit->click();
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM bjjdh WHERE dossierid = 1 AND bjnr = 1 AND volgnr = 3")),
              QStringList({QStringLiteral("Huur kantoor")}));
    // The list is still on the third record after the change, which makes it the target of the
    // delete.
    EXPECT_EQ(w.CDSh.RecNo(), 3);

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    w.BTNdelete->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM bjjdh WHERE dossierid = 1 AND bjnr = 1")),
              QStringList({QStringLiteral("2")}));
    // Deleting the last of three records leaves the cursor on the new last one, record 2.
    EXPECT_EQ(w.CDSh.RecNo(), 2);

    setLevel(1);
    takeMessages();
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, "EDoms", QStringLiteral("Kijker"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNinsert->click();
    const QStringList shown = takeMessages();
    // Adding asks no question beforehand, so the error is the single message here, unlike the
    // refused deletion of a text.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FOUT : Journaalpost kon niet worden toegevoegd")));
    EXPECT_EQ(w.CDSh.RecordCount(), 2);
}

TEST_F(TextsAndTemplates, TemplateLinesAreNumberedByTenAndTotalled)
{
    // The ledger finds one account for each of these texts and none for others.
    ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &text, int) {
        std::optional<ksb::session::PickedAccount> picked;
        if (text == QLatin1String("618000"))
            picked = ksb::session::PickedAccount{QStringLiteral("618000"), QStringLiteral("Bezoldigingen bestuurders "),
                                                 QStringLiteral("N"), {}, {}, {}, 0, {}};
        return picked;
    };
    TKSB9191Form w(dm.get(), nullptr);
    w.Openen(1, QStringLiteral("Lonen"));
    EXPECT_EQ(w.LBLjournaalpost->text(), QStringLiteral("Lonen"));
    ASSERT_EQ(w.CDSh.RecordCount(), 3);
    // Reads the lines of template 1 afresh at each call, as number, account and debit/credit, for
    // example "35 618000 0.0/60.0".
    const auto lines = [this] {
        return column(QStringLiteral("SELECT lynnr || ' ' || brs || ' ' || dbdoc || '/' || crdoc FROM bjjdd WHERE "
                                     "dossierid = 1 AND bjnr = 1 AND volgnr = 1 ORDER BY lynnr"));
    };
    // The last line renumbered from 30 to 35 with a credit: the old number names it.
    w.CDSh.Last();
    Presenter::instance().answer(QStringLiteral("KSB9192Form"), [](QDialog &dlg) {
        auto &d = static_cast<TKSB9192Form &>(dlg);
        EXPECT_EQ(d.EDlynnr->text(), QStringLiteral("30"));
        EXPECT_EQ(d.LBLoms->text(), QString()) << "455000 is not one the stub ledger knows";
        d.EDlynnr->setText(QStringLiteral("35"));
        d.EDbrs->setText(QStringLiteral("618000"));
        // Setting the text alone doesn't look the account up; the Return key does, and then the
        // description appears.
        QTest::keyClick(d.EDbrs, Qt::Key_Return);
        EXPECT_EQ(d.LBLoms->text(), QStringLiteral("Bezoldigingen bestuurders"));
        d.EDcrdoc->setText(QStringLiteral("60"));
        d.EDdbdoc->setText(QStringLiteral("5"));
        // setText() doesn't emit editingFinished, so the signal is sent by hand to make the dialog
        // check the amounts. With 60 credit and 5 debit OK is disabled; with the debit back at 0
        // it can be clicked.
        emit d.EDdbdoc->editingFinished();
        EXPECT_FALSE(d.BTNok->isEnabled()) << "a line is a debit or a credit";
        d.EDdbdoc->setText(QStringLiteral("0"));
        emit d.EDdbdoc->editingFinished();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.BTNedit->click();
    EXPECT_EQ(takeMessages(), QStringList());
    // A new line after 10, 20 and 35 is numbered 45.
    Presenter::instance().answer(QStringLiteral("KSB9192Form"), [](QDialog &dlg) {
        auto &d = static_cast<TKSB9192Form &>(dlg);
        // The next number is the last one plus ten: 35 + 10 = 45, not the next round ten.
        EXPECT_EQ(d.EDlynnr->text(), QStringLiteral("45"));
        EXPECT_FALSE(d.BTNok->isEnabled()) << "no account yet";
        d.EDbrs->setText(QStringLiteral("618000"));
        QTest::keyClick(d.EDbrs, Qt::Key_Return);
        d.EDdbdoc->setText(QStringLiteral("100"));
        emit d.EDdbdoc->editingFinished();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.BTNinsert->click();
    EXPECT_EQ(lines(), (QStringList{"10 620000 0.0/0.0", "20 453000 0.0/0.0", "35 618000 0.0/60.0", "45 618000 100.0/0.0"}));
    EXPECT_EQ(w.CDSh.RecNo(), 4);
    // 100.00 debit against 60.00 credit: 40.00 on the credit side balances it.
    EXPECT_TRUE(w.EDtotdb->text().startsWith(QStringLiteral("100.00"))) << w.EDtotdb->text().toStdString();
    EXPECT_TRUE(w.EDsaldb->text().startsWith(QStringLiteral("0.00"))) << w.EDsaldb->text().toStdString();
    EXPECT_TRUE(w.EDsalcr->text().startsWith(QStringLiteral("40.00"))) << w.EDsalcr->text().toStdString();
    // Deleting asks first.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    // The current line is the new one, number 45 with 100.00 debit. Without it the totals are 0.00
    // debit and 60.00 credit, so the balancing amount moves to the debit side as 60.00.
    w.BTNdelete->click();
    EXPECT_EQ(lines().size(), 3);
    EXPECT_TRUE(w.EDsaldb->text().startsWith(QStringLiteral("60.00"))) << w.EDsaldb->text().toStdString();
    // Without this reset, later tests in the same program would find the test's ledger.
    ksb::session::accountLookup() = {};
}

} // namespace
