// The document texts and the miscellaneous entry templates against the stand-in: a text
// added in two languages and picked in pick mode, placeholders inserted from the help,
// templates added, renamed and deleted, and refusals shown.
#include "SettingsFixture.h"

#include "DMForm.h"
#include "KSB9055.h"
#include "KSB9055b.h"
#include "KSB9055c.h"
#include "KSB9190.h"
#include "Presenter.h"

#include <QDialog>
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
        EXPECT_EQ(editor.TC->tabText(0), QStringLiteral("Nederlands"));
        EXPECT_EQ(editor.TC->tabText(4), QStringLiteral("TabItem5"));
        Presenter::setText(d, "EDtitel", QStringLiteral("Aanmaning"));
        editor.Memos[0]->setPlainText(QStringLiteral("Beste ,\nGelieve te betalen."));
        // The help puts a placeholder where the caret stands.
        QTextCursor caret = editor.Memos[0]->textCursor();
        caret.setPosition(6);
        editor.Memos[0]->setTextCursor(caret);
        Presenter::instance().answer(QStringLiteral("KSB9055cForm"), [](QDialog &h) {
            auto &help = static_cast<TKSB9055cForm &>(h);
            QTreeWidgetItem *root = help.TVHelp->topLevelItem(0);
            help.TVHelpDblClick(root); // nothing for the root
            help.TVHelpDblClick(root->child(0));
            h.reject();
        });
        editor.BTNhelp->click();
        editor.TC->setCurrentIndex(1);
        editor.Memos[1]->setPlainText(QStringLiteral("Veuillez payer."));
        Presenter::click(d, "BTNok");
    });
    w.BTNinsert->click();
    EXPECT_EQ(column(QStringLiteral("SELECT tekst || '|' || tekst2 || '|' || tekst3 FROM ksbteksten WHERE dossierid = 1 "
                                    "AND titel = 'Aanmaning'")),
              QStringList({QStringLiteral("Beste {Naam},\nGelieve te betalen.|Veuillez payer.|")}));
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);

    // Pick mode: F12 ends the list with OK and gives the current title.
    TKSB9055Form pick(dm.get(), nullptr);
    pick.Setup(1);
    Presenter::instance().answer(QStringLiteral("KSB9055Form"), [](QDialog &d) {
        auto &list = static_cast<TKSB9055Form &>(d);
        list.GRIDh->setCurrentIndex(list.GRIDh->model()->index(0, 0));
        Presenter::key(d, Qt::Key_F12, {}, QStringLiteral("GRIDh"));
    });
    const int answer = Presenter::instance().exec(&pick);
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_EQ(pick.Tekst(), QStringLiteral("Aanmaning"));
}

TEST_F(TextsAndTemplates, ATextChangeKeepsItsTitleAndRefusalsAreShown)
{
    TKSB9055Form w(dm.get(), nullptr);
    Presenter::instance().answer(QStringLiteral("KSB9055bForm"), [](QDialog &d) {
        auto &editor = static_cast<TKSB9055bForm &>(d);
        EXPECT_FALSE(editor.PANELtop->isEnabled());
        EXPECT_EQ(editor.Memos[1]->toPlainText(), QStringLiteral("Veuillez payer dans les 30 jours."));
        editor.Memos[2]->setPlainText(QStringLiteral("Please pay."));
        Presenter::click(d, "BTNok");
    });
    w.BTNedit->click();
    EXPECT_EQ(column(QStringLiteral("SELECT tekst3 FROM ksbteksten WHERE dossierid = 1 AND titel = 'Betaling'")),
              QStringList({QStringLiteral("Please pay.")}));

    setLevel(1);
    takeMessages();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    w.BTNdelete->click();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("FOUT : Documenttekst kon niet worden verwijderd !")));
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 1);
}

TEST_F(TextsAndTemplates, TemplatesAreAddedRenamedAndDeleted)
{
    TKSB9190Form w(dm.get(), nullptr);
    ASSERT_EQ(w.CDSh.RecordCount(), 2);
    EXPECT_FALSE(w.BTNdef->isEnabled());
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen Journaalpost Diverse Verrichtingen"));
        Presenter::setText(d, "EDoms", QStringLiteral("Huur"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNinsert->click();
    ASSERT_EQ(w.CDSh.RecordCount(), 3);
    EXPECT_EQ(w.CDSh.RecNo(), 3);
    EXPECT_EQ(w.CDSh.FieldByName(QStringLiteral("oms")).AsString(), QStringLiteral("Huur"));
    EXPECT_EQ(w.CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(), 3);

    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, "EDoms", QStringLiteral("Huur kantoor"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNedit->click();
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM bjjdh WHERE dossierid = 1 AND bjnr = 1 AND volgnr = 3")),
              QStringList({QStringLiteral("Huur kantoor")}));
    EXPECT_EQ(w.CDSh.RecNo(), 3);

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    w.BTNdelete->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM bjjdh WHERE dossierid = 1 AND bjnr = 1")),
              QStringList({QStringLiteral("2")}));
    EXPECT_EQ(w.CDSh.RecNo(), 2);

    setLevel(1);
    takeMessages();
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, "EDoms", QStringLiteral("Kijker"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNinsert->click();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FOUT : Journaalpost kon niet worden toegevoegd")));
    EXPECT_EQ(w.CDSh.RecordCount(), 2);
}

} // namespace
