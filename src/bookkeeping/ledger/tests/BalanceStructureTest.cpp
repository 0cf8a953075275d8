// The balance-structure windows driven as a user would against the demo stand-in: the
// structures list with its enable rules and conversion, the lines with the line dialog,
// the lines file, the subtotals with their ranges and the import from another dossier.
#include "LedgerFixture.h"

#include "KSB9140.h"
#include "KSB9141.h"
#include "KSB9142.h"
#include "KSB9143.h"
#include "KSB9144.h"
#include "KSB9149.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "Presenter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// The helpers fall into two groups: some write rows directly to the database to set a starting
// point, others read back what a window or the server stored. Tests needing a structure of known
// content make their own, with number 5 or higher, next to the demo ones.
class BalanceStructureTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The login is set through a free function and is not tied to one fixture object, so a
        // value set by the lines file test would otherwise still hold in the next test. The base
        // set-up comes first.
        ksb::balance::setInternalImportLoginForTests(QString());
    }

    // Makes the structure (kind, nr) the current row of the structures window.
    void select(TKSB9140Form &w, const QString &soort, int nr)
    {
        // A failed ASSERT ends only this helper; the test goes on with whatever row was current.
        ASSERT_TRUE(w.CDSsbalh.Locate(QStringLiteral("SOORT;NR"), {soort, nr}));
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSsbalh.RecNo() - 1, 0));
    }
    // An empty self-made structure of dossier 1 with these lines (lynnr, actie, paroms).
    void structure(int nr, const QList<std::tuple<int, int, QString>> &lines)
    {
        // The number must still be free. Without this check the lines could end up among those of
        // an existing structure and the counts in the tests would be wrong.
        ASSERT_FALSE(column(QStringLiteral("SELECT 1 FROM balsh WHERE dossierid = 1 AND soort = 'M' AND nr = ?"), {nr})
                         .size());
        QSqlQuery q(db());
        // Written straight to the table, so a test can start from lines that do not pass through
        // the dialog or the server first.
        q.prepare(QStringLiteral("INSERT INTO balsh (dossierid, soort, nr, oms) VALUES (1, 'M', ?, 'Test')"));
        q.addBindValue(nr);
        ASSERT_TRUE(q.exec());
        // The same query object is prepared anew for the lines. They share the range 400000 to
        // 499999, which the conversion of a total to a subtotal later reads back.
        for (const auto &[lynnr, actie, paroms] : lines) {
            q.prepare(QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie, paroms, van, tot) "
                                     "VALUES (1, 'M', ?, ?, ?, ?, '400000', '499999')"));
            // The values are bound by position, so their order must be that of the question marks:
            // structure, line, action, text.
            for (const QVariant &v : QVariantList{nr, lynnr, actie, paroms})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
    }
    // Gives the stored lines in order of line number, nine fields to a line. Counted from 0, the
    // subtotal is field 7 and its dossier field 6; the tests that cut a line with section() depend
    // on this order.
    QStringList lines(const QString &soort, int nr)
    {
        return column(QStringLiteral("SELECT lynnr || '|' || actie || '|' || paroms || '|' || van || '|' || tot || '|' "
                                     "|| niv || '|' || dossier || '|' || subtot || '|' || ht FROM balsd WHERE dossierid = 1 "
                                     "AND soort = ? AND nr = ? ORDER BY lynnr"),
                      {soort, nr});
    }
    // Reads the line at the cursor of the dataset, not the first or the selected one of the grid,
    // so it tells where an action left the cursor.
    QString currentLine(const TKSB9141Form &w)
    {
        return w.CDSsbald.FieldByName(QStringLiteral("lynnr")).AsString();
    }
    // Changes only the level stored for the user, which the server side reads. The level the
    // windows go by is a separate variable that a test must set itself.
    void setLevel(const QString &login, int level)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE users SET level = ? WHERE loginname = ?"));
        q.addBindValue(level);
        q.addBindValue(login);
        ASSERT_TRUE(q.exec());
    }
};

TEST_F(BalanceStructureTest, StructuresAreAddedAsSelfMadeChangedAndDeleted)
{
    TKSB9140Form w(dm.get());
    ASSERT_EQ(w.CDSsbalh.RecordCount(), 2);
    // The internal structure comes first in the list and the self-made one second.
    EXPECT_EQ(w.GRIDh->model()->index(0, 3).data().toString(), QStringLiteral("Interne Structuur"));
    EXPECT_EQ(w.GRIDh->model()->index(1, 3).data().toString(), QStringLiteral("Zelfgemaakte Structuur"));
    EXPECT_EQ(w.GRIDh->model()->index(0, 2).data().toString(), QStringLiteral("Boekhoudbalans"));

    // With the internal structure current (white space 0) a new one is still self-made;
    // with the self-made one (white space 1) the white space starts at 1.
    for (const auto &[nr, soort, space] : {std::tuple{2, QStringLiteral("I"), 0}, std::tuple{3, QStringLiteral("M"), 1}}) {
        // The row is selected anew in each pass, because adding moves the list on and the starting
        // value of the dialog depends on the current structure.
        select(w, soort, 1);
        // Both values are impossible results: Ok must prove to be disabled, and -1 is not a choice
        // in the combo box. A dialog that never opened would therefore fail the test.
        bool okWhileEmpty = true;
        int shownSpace = -1;
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
            shownSpace = d.findChild<QComboBox *>(QStringLiteral("CBwitruimte"))->currentIndex();
            // Read before any text is filled in, as the description typed next enables the button.
            okWhileEmpty = d.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled();
            Presenter::setText(d, QStringLiteral("EDtitel"), QStringLiteral("Nieuwe titel"));
            Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Versie %1").arg(nr));
            d.findChild<QComboBox *>(QStringLiteral("CBbtype"))->setCurrentIndex(1);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        w.BTNtoevoegen->click();
        EXPECT_FALSE(okWhileEmpty) << "Ok needs a description";
        EXPECT_EQ(shownSpace, space);
        // The fields are joined without a separator. The first pass gives M2A0Versie 2 and the
        // second M3A1Versie 3: kind M in both, although the first started from the internal
        // structure, and A for the second entry of the type.
        EXPECT_EQ(column(QStringLiteral("SELECT soort || nr || btype || witruimte || oms FROM balsh WHERE dossierid = 1 "
                                        "AND oms = ?"),
                         {QStringLiteral("Versie %1").arg(nr)}),
                  QStringList{QStringLiteral("M%1A%2Versie %1").arg(nr).arg(space)});
    }
    // Two structures at the start plus the two added.
    EXPECT_EQ(w.CDSsbalh.RecordCount(), 4);

    select(w, QStringLiteral("M"), 2);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDoms"))->text(), QStringLiteral("Versie 2"));
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("CBbtype"))->currentIndex(), 1);
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Gewijzigd"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNwijzigen->click();
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM balsh WHERE dossierid = 1 AND soort = 'M' AND nr = 2")),
              QStringList{QStringLiteral("Gewijzigd")});
    EXPECT_EQ(w.CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger(), 2) << "the cursor stays on the changed row";

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // The cursor is still on structure 2 after the change, so that is the one deleted, and three
    // of the four remain.
    w.BTNverwijderen->click();
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM balsh WHERE dossierid = 1 AND soort = 'M' AND nr = 2")).isEmpty());
    EXPECT_EQ(w.CDSsbalh.RecordCount(), 3);
}

// Runs twice, as a level 3 user and as a level 2 user. For the second user the window and the
// server are tested apart, since each has its own check.
TEST_F(BalanceStructureTest, InternalStructuresAreOnlyConvertedAndOnlyByLevelThree)
{
    TKSB9140Form w(dm.get());
    select(w, QStringLiteral("I"), 1);
    EXPECT_FALSE(w.BTNwijzigen->isEnabled());
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());
    // The lines of an internal structure can still be opened; only changing and deleting the
    // structure itself are closed.
    EXPECT_TRUE(w.BTNdef->isEnabled());
    EXPECT_EQ(w.BTNomzettten->text(), QStringLiteral("Omzetten naar een Zelfgemaakte Structuur"));
    EXPECT_EQ(w.pm_Omzetten->text(), w.BTNomzettten->text());
    select(w, QStringLiteral("M"), 1);
    EXPECT_TRUE(w.BTNwijzigen->isEnabled());
    EXPECT_EQ(w.BTNomzettten->text(), QStringLiteral("Omzetten naar een Interne Structuur"));

    // Level 3 converts the self-made structure into an internal one.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNomzettten->click();
    // The converted structure gets a number within its new kind. I1 is taken, so M1 becomes I2,
    // and no row of kind M is left.
    EXPECT_EQ(column(QStringLiteral("SELECT soort || nr FROM balsh WHERE dossierid = 1 ORDER BY soort, nr")),
              (QStringList{QStringLiteral("I1"), QStringLiteral("I2")}));
    // The lines are looked up by kind and number, so both had to change in the line table as well.
    // The count is that of M1 before the conversion.
    EXPECT_EQ(lines(QStringLiteral("I"), 2).size(), 19) << "the lines go with it";
    EXPECT_EQ(messages().size(), 1) << "the question only";

    // A user of level 2: no conversion item, the button does nothing, the server refuses.
    setLevel(QStringLiteral("kijker"), 2);
    loginAs(QStringLiteral("kijker"));
    // The window goes by this variable and not by the users table. It must be set before the
    // window below is built.
    ClientVar::KSBLevel = ulUser;
    TKSB9140Form user(dm.get());
    EXPECT_FALSE(user.pm_Omzetten->isVisible());
    select(user, QStringLiteral("I"), 2);
    // The button can still be clicked, so the handler itself has to stop. Had it asked the
    // question, a message would show up in the next check.
    user.BTNomzettten->click();
    EXPECT_TRUE(messages().isEmpty()) << "no question for level 2";
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // The server is called without the window, as the missing menu item only keeps the user away
    // from the call.
    auto refused = proxy->B_BALSH_Omzetten_Intern(QStringLiteral("I"), 2);
    EXPECT_FALSE(refused->IsSuccess);
    // Nor does level 2 change an internal structure through the server.
    EXPECT_FALSE(proxy->B_BALSH_Update(QStringLiteral("I"), 1, {}, QStringLiteral("x"), QStringLiteral("N"),
                                       QStringLiteral("B"), {}, 0)
                     ->IsSuccess);
    EXPECT_FALSE(proxy->B_BALSD_Delete(QStringLiteral("I"), 1, 100)->IsSuccess);
}

TEST_F(BalanceStructureTest, AViewerChangesNothing)
{
    loginAs(QStringLiteral("kijker"));
    TKSB9140Form w(dm.get());
    // Structure M 1 is self-made and could be changed by another user, so the disabled buttons
    // below are due to the login alone.
    select(w, QStringLiteral("M"), 1);
    for (QPushButton *b : {w.BTNtoevoegen, w.BTNwijzigen, w.BTNverwijderen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Looking at the lines and at the subtotals changes nothing and stays open to a viewer, as
    // does the export further down.
    EXPECT_TRUE(w.BTNdef->isEnabled());
    EXPECT_TRUE(w.BTNsub->isEnabled());
    // This local name hides the helper lines() of the fixture for the rest of the test, which is
    // why the count at the end runs its own query.
    TKSB9141Form lines(dm.get());
    lines.Opstarten(QStringLiteral("M"), QStringLiteral("Eigen versie"), 1);
    for (QPushButton *b : {lines.BTNtoevoegen, lines.BTNwijzigen, lines.BTNverwijderen, lines.BTNimport})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(lines.BTNexport->isEnabled());

    auto proxy = dm->GetKSBServerMethodsClient(false);
    // One call for each of the structure, its lines and the subtotals. The count afterwards shows
    // that the 19 lines are all still there.
    EXPECT_FALSE(proxy->B_BALSH_Insert(QStringLiteral("M"), {}, QStringLiteral("x"), QStringLiteral("N"),
                                       QStringLiteral("B"), {}, 0)
                     ->IsSuccess);
    EXPECT_FALSE(proxy->B_BALSD_Delete(QStringLiteral("M"), 1, 100)->IsSuccess);
    EXPECT_FALSE(proxy->B_BALSUBH_Insert(QStringLiteral("x"), {}, {}, 0)->IsSuccess);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM balsd WHERE dossierid = 1 AND soort = 'M' AND nr = 1")),
              QStringList{QStringLiteral("19")});
}

// The next number is the first hundred above the last line: 230 gives 300, and 300 itself gives
// 400 and not 300 again. Without lines the numbering starts at 100.
TEST_F(BalanceStructureTest, TheNextLineNumberFollowsTheLastLine)
{
    structure(5, {});
    structure(6, {{100, 3, QStringLiteral("A")}, {230, 3, QStringLiteral("B")}});
    structure(7, {{300, 3, QStringLiteral("A")}});
    TKSB9141Form w(dm.get());
    for (const auto &[nr, next] : {std::pair{5, 100}, std::pair{6, 300}, std::pair{7, 400}}) {
        // One window is used for the three structures, so opening another one must also replace
        // the lines from which the number is derived.
        w.Opstarten(QStringLiteral("M"), QStringLiteral("Test"), nr);
        EXPECT_EQ(w.VolgendNummer(), next) << nr;
    }
    // An empty structure offers only adding.
    w.Opstarten(QStringLiteral("M"), QStringLiteral("Test"), 5);
    // Structure 5 is opened again because the loop ended on structure 7, which has a line.
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
    for (QPushButton *b : {w.BTNwijzigen, w.BTNverwijderen, w.BTNimport, w.BTNexport, w.BTNomzetten, w.BTNWijzigenSub})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// One structure is followed from empty to three lines and back to one. The steps build on each
// other: the proposed numbers, the cursor checks and the deletions all depend on the lines stored
// before them.
TEST_F(BalanceStructureTest, LinesAreAddedByActionChangedAndDeleted)
{
    structure(5, {});
    TKSB9141Form w(dm.get());
    w.Opstarten(QStringLiteral("M"), QStringLiteral("Test"), 5);

    // Action 0: the range text, whatever the title holds; the history choice counts.
    Presenter::instance().answer(QStringLiteral("KSB9142Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9142Form &>(d);
        EXPECT_EQ(dialog.EDlyn->text(), QStringLiteral("100"));
        // isVisibleTo tells whether the field would be seen with the dialog open, and so depends
        // on the chosen action only. isVisible would also be false as long as the dialog itself is
        // not on screen.
        EXPECT_FALSE(dialog.EDtitel->isVisibleTo(&d));
        EXPECT_TRUE(dialog.CBhistoriek->isVisibleTo(&d));
        dialog.EDtitel->setText(QStringLiteral("genegeerd"));
        Presenter::setText(d, QStringLiteral("edvan"), QStringLiteral("400000"));
        Presenter::setText(d, QStringLiteral("edtot"), QStringLiteral("499999"));
        dialog.EDniv->setValue(2);
        dialog.CBhistoriek->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNtoevoegen->click();
    // Action 2 with an empty title takes the chosen subtotal's text; another choice keeps it.
    Presenter::instance().answer(QStringLiteral("KSB9142Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9142Form &>(d);
        // The line stored just before has number 100, so the dialog now proposes 200.
        EXPECT_EQ(dialog.EDlyn->text(), QStringLiteral("200"));
        dialog.CBactie->setCurrentIndex(2);
        ASSERT_GE(dialog.CBbalh->count(), 2);
        // The first choice fills the empty title. The second finds a title and leaves it alone,
        // but it does decide which subtotal is stored: the line keeps the text "Handelsschulden"
        // with subtotal 1, which is "Handelsvorderingen".
        dialog.CBbalh->setCurrentIndex(dialog.CBbalh->findText(QStringLiteral("Handelsschulden")));
        EXPECT_EQ(dialog.EDtitel->text(), QStringLiteral("Handelsschulden"));
        dialog.CBbalh->setCurrentIndex(dialog.CBbalh->findText(QStringLiteral("Handelsvorderingen")));
        EXPECT_EQ(dialog.EDtitel->text(), QStringLiteral("Handelsschulden"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNtoevoegen->click();
    // Action 4: the section sets the level and the text; F12 confirms at once.
    Presenter::instance().answer(QStringLiteral("KSB9142Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9142Form &>(d);
        // Choosing the action fills in the text of the first section. Unlike the subtotal above, a
        // new section replaces that text, and its position in the list becomes the level: entry 3
        // gives level 3.
        dialog.CBactie->setCurrentIndex(4);
        EXPECT_EQ(dialog.EDtitel->text(), QStringLiteral("Actief"));
        dialog.CBsectie->setCurrentIndex(3);
        EXPECT_EQ(dialog.EDniv->value(), 3);
        EXPECT_EQ(dialog.EDtitel->text(), QStringLiteral("Resultaat"));
        Presenter::key(d, Qt::Key_F12);
    });
    w.BTNtoevoegen->click();
    // The first line has level 2, no subtotal and history 1, and its text is made from the range.
    // The second refers to subtotal 1 of dossier 1. The third has level 3 from its section and no
    // range.
    EXPECT_EQ(lines(QStringLiteral("M"), 5),
              (QStringList{QStringLiteral("100|0|Van 400000 tot 499999|400000|499999|2|0|0|1"),
                           QStringLiteral("200|2|Handelsschulden|||0|1|1|0"),
                           QStringLiteral("300|4|Resultaat|||3|0|0|0")}));
    EXPECT_EQ(currentLine(w), QStringLiteral("300")) << "after adding, the last line";

    // A change keeps the line's number and shows the line's own subtotal.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(1, 0));
    Presenter::instance().answer(QStringLiteral("KSB9142Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9142Form &>(d);
        EXPECT_FALSE(dialog.EDlyn->isEnabled());
        // The dialog finds the subtotal by its stored number and not by the title, which still
        // names another one at this point.
        EXPECT_EQ(dialog.CBbalh->currentText(), QStringLiteral("Handelsvorderingen"));
        dialog.EDtitel->setText(QStringLiteral("Vorderingen"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNwijzigen->click();
    // Only the title differs from the line as it was added; number, action and subtotal are
    // unchanged.
    EXPECT_EQ(lines(QStringLiteral("M"), 5).value(1), QStringLiteral("200|2|Vorderingen|||0|1|1|0"));
    EXPECT_EQ(currentLine(w), QStringLiteral("200"));

    // The grid shows the action texts and the level only for actions 0 to 2.
    EXPECT_EQ(w.GRIDh->model()->index(1, 1).data().toString(), QStringLiteral("Afdrukken Berekend Subtotaal"));
    EXPECT_EQ(w.GRIDh->model()->index(1, 2).data().toString(), QStringLiteral("0"));
    // The third line has action 4 and is stored with level 3, yet the cell is empty: the grid
    // hides the level, it is not absent from the table.
    EXPECT_EQ(w.GRIDh->model()->index(2, 2).data().toString(), QString());

    // A taken line number is refused and shown.
    Presenter::instance().answer(QStringLiteral("KSB9142Form"), [](QDialog &d) {
        // The number is open to the user when adding, though fixed when changing, so a number in
        // use can reach the server. 100 belongs to the first line.
        Presenter::setText(d, QStringLiteral("EDlyn"), QStringLiteral("100"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNtoevoegen->click();
    // The messages are joined before the search, so the test does not depend on how many were
    // shown or in which order.
    EXPECT_TRUE(messages().join(QString()).contains(QStringLiteral("FOUT : Kon de regel niet toevoegen.")));

    // Deleting the first line lands on the new first line; another line on the one before.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNverwijderen->click();
    EXPECT_EQ(currentLine(w), QStringLiteral("200"));
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(1, 0));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNverwijderen->click();
    EXPECT_EQ(currentLine(w), QStringLiteral("200"));
    EXPECT_EQ(lines(QStringLiteral("M"), 5).size(), 1);
}

// The dialog is built but not opened: the rules hang on the change of a field, so setting the
// fields is enough to run them.
TEST_F(BalanceStructureTest, TheLineDialogRules)
{
    TKSB9142Form d(dm.get());
    // The field is filled before the action changes. Action 2 must leave the text alone and action
    // 3 must clear it, so the order of the two steps matters.
    d.edvan->setText(QStringLiteral("E"));
    d.CBactie->setCurrentIndex(2);
    EXPECT_EQ(d.edvan->text(), QStringLiteral("E")) << "kept for a subtotal line";
    d.CBactie->setCurrentIndex(3);
    EXPECT_EQ(d.edvan->text(), QString());
    // For these two actions the line has no text of its own, and the dialog gives back an empty
    // one.
    for (int action : {5, 6}) {
        d.CBactie->setCurrentIndex(action);
        EXPECT_EQ(d.RegelTekst(), QString());
    }
    // A line whose subtotal no longer exists chooses the first subtotal.
    d.VulSubtotalen(1, 99);
    EXPECT_EQ(d.CBbalh->currentIndex(), 0);
    // A line table without the needed columns does not load.
    ksb::memtable::TFDMemTable bad;
    bad.AddField(QStringLiteral("lynnr"), ksb::memtable::FieldType::Integer);
    bad.Open();
    bad.Append();
    bad.Post();
    EXPECT_FALSE(d.LoadFormDS(bad));
}

TEST_F(BalanceStructureTest, ATotalBecomesASubtotalLine)
{
    // Action 1 with the range 400000 to 499999 that the helper gives to its lines. The new
    // subtotal must take over exactly this range.
    structure(5, {{100, 1, QStringLiteral("Totaal klanten")}});
    TKSB9141Form w(dm.get());
    w.Opstarten(QStringLiteral("M"), QStringLiteral("Test"), 5);
    ASSERT_TRUE(w.BTNomzetten->isEnabled());
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::cancel());
    // Cancelling comes first, while there is one line, so that anything sent by mistake would show
    // as a second line.
    w.BTNomzetten->click();
    EXPECT_EQ(lines(QStringLiteral("M"), 5).size(), 1) << "cancelled: nothing sent";
    // The proposed number is carried out of the dialog and compared as a number, so the way the
    // field formats its text does not matter.
    QString proposed;
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        proposed = d.findChild<QLineEdit *>(QStringLiteral("NUMlynnr"))->text();
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNomzetten->click();
    EXPECT_EQ(proposed.toDouble(), 200);
    const QStringList after = lines(QStringLiteral("M"), 5);
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after[1].startsWith(QStringLiteral("200|2|Totaal klanten|"))) << after[1].toStdString();
    // Field 7 holds the number of the subtotal just made. It is not known beforehand, so it is
    // taken from the line to look up the ranges.
    const QString subtot = after[1].section(QLatin1Char('|'), 7, 7);
    EXPECT_EQ(column(QStringLiteral("SELECT van || '-' || tot FROM balsubd WHERE dossier = 1 AND volgnr = ?"), {subtot}),
              QStringList{QStringLiteral("400000-499999")});

    // Line numbers as from and to: the subtotal holds the ranges of those lines.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE balsd SET van = '410000', tot = '419999', actie = 0 WHERE dossierid = 1 "
                                      "AND soort = 'M' AND nr = 5 AND lynnr = 200")));
    // The table was changed outside the window, which still holds the old lines until they are
    // read again.
    w.LeesRegels(1);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("NUMlynnr"), QStringLiteral("300"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Klanten"));
        Presenter::setText(d, QStringLiteral("NUMVan"), QStringLiteral("100"));
        Presenter::setText(d, QStringLiteral("NUMTot"), QStringLiteral("200"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNomzetten->click();
    const QString line = lines(QStringLiteral("M"), 5).value(2);
    EXPECT_TRUE(line.startsWith(QStringLiteral("300|2|Klanten|"))) << line.toStdString();
    // The second range lies inside the first, yet both are stored as they are: ranges are not
    // merged.
    EXPECT_EQ(column(QStringLiteral("SELECT van || '-' || tot FROM balsubd WHERE dossier = 1 AND volgnr = ? ORDER BY nr"),
                     {line.section(QLatin1Char('|'), 7, 7)}),
              (QStringList{QStringLiteral("400000-499999"), QStringLiteral("410000-419999")}));
}

TEST_F(BalanceStructureTest, TheLinesFileCarriesLinesBetweenStructures)
{
    // The target already has a line of its own, so the test can tell replacing from adding.
    structure(5, {{100, 3, QStringLiteral("Oud")}});
    TKSB9141Form from(dm.get());
    from.Opstarten(QStringLiteral("M"), QStringLiteral("Eigen versie"), 1);
    // ".xml" is added to a name without it, not to one that has it.
    const QString plain = dir.filePath(QStringLiteral("regels"));
    // The first name has no extension and the second has one, so together they show both branches
    // of the rule.
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(plain));
    from.BTNexport->click();
    ASSERT_TRUE(QFile::exists(plain + QStringLiteral(".xml")));
    const QString named = dir.filePath(QStringLiteral("ander.xml"));
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(named));
    from.BTNexport->click();
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_FALSE(QFile::exists(named + QStringLiteral(".xml")));

    TKSB9141Form into(dm.get());
    into.Opstarten(QStringLiteral("M"), QStringLiteral("Test"), 5);
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(plain + QStringLiteral(".xml")));
    into.BTNimport->click();
    // The whole lines are compared, not just their number. The line "Oud" is not among them, so an
    // import replaces what was there: 19 lines and not 20.
    EXPECT_EQ(lines(QStringLiteral("M"), 5), lines(QStringLiteral("M"), 1));
    EXPECT_EQ(into.CDSsbald.RecordCount(), 19);

    // A file with an unknown action is refused whole, its row named.
    ksb::memtable::TFDMemTable file;
    // The bad file is made from a good export, so the wrong action is the one thing that can cause
    // the refusal.
    file.LoadFromFile(named);
    file.SetRecNo(3);
    file.Edit();
    file.FieldByName(QStringLiteral("actie")).SetAsInteger(9);
    file.Post();
    const QString bad = dir.filePath(QStringLiteral("fout.xml"));
    file.SaveToFile(bad, ksb::memtable::TFDStorageFormat::sfXML);
    // Taken just before the import. The rows ahead of the wrong one are correct, so the comparison
    // afterwards shows that they were not stored and that the old lines were not removed.
    const QStringList before = lines(QStringLiteral("M"), 5);
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(bad));
    into.BTNimport->click();
    const QString shown = messages().join(QString());
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : Kan Structuur niet doorsturen naar de Server")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Rij 3 (lijn 300)"))) << shown.toStdString();
    EXPECT_EQ(lines(QStringLiteral("M"), 5), before);

    // Into an internal structure only the login of the setting imports (none by default),
    // and the server takes it only from an administrator.
    TKSB9141Form internal(dm.get());
    // The check happens before the file dialog: a click that gets past it would leave that dialog
    // in the history.
    internal.Opstarten(QStringLiteral("I"), QStringLiteral("Standaard"), 1);
    internal.BTNimport->click();
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty()) << "no file asked";
    // With this login in the setting the same click in the same window does ask for a file, so the
    // setting is looked at when clicking and not when the window opens.
    ksb::balance::setInternalImportLoginForTests(QStringLiteral("demo"));
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(plain + QStringLiteral(".xml")));
    internal.BTNimport->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(lines(QStringLiteral("I"), 1).size(), 19);
    loginAs(QStringLiteral("kijker"));
    setLevel(QStringLiteral("kijker"), 2);
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // An import replaces the lines, so if this empty list were accepted the structure would lose
    // them. The count of 19 shows that nothing was touched.
    ksb::datasnap::TObjectList<TBALSd> none;
    EXPECT_FALSE(proxy->B_BALSD_Import(QStringLiteral("I"), 1, &none)->IsSuccess);
    EXPECT_EQ(lines(QStringLiteral("I"), 1).size(), 19);
}

TEST_F(BalanceStructureTest, SubtotalsAndTheirRanges)
{
    TKSB9143Form w(dm.get());
    // Reads one column over all rows: 0 tells whether the subtotal is of this dossier, 1 is the
    // description and 2 the kind. Rows come in order of description.
    const auto shown = [&w](int col) {
        QStringList out;
        for (int r = 0; r < w.GRIDsbalsh->model()->rowCount(); ++r)
            out << w.GRIDsbalsh->model()->index(r, col).data().toString();
        return out;
    };
    EXPECT_EQ(shown(1), (QStringList{QStringLiteral("Bedrijfsresultaat"), QStringLiteral("Financiële resultaten"),
                                     QStringLiteral("Handelsschulden"), QStringLiteral("Handelsvorderingen"),
                                     QStringLiteral("Liquide middelen")}));
    EXPECT_EQ(shown(0), (QStringList{QStringLiteral("Intern"), QStringLiteral("Extern"), QStringLiteral("Intern"),
                                     QStringLiteral("Intern"), QStringLiteral("Intern")}));
    // The search starts with the wildcard, so the first list is not narrowed by description.
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("%"));

    w.CBsoort->setCurrentText(QStringLiteral("Resultaat")); // kind 3, sent as 4
    w.BTNzoek->click();
    EXPECT_EQ(shown(1), (QStringList{QStringLiteral("Bedrijfsresultaat"), QStringLiteral("Financiële resultaten")}));
    EXPECT_EQ(shown(2).value(0), QStringLiteral("Resultaat"));
    // The kind is set back to the first entry before the next filter is tried, as the two would
    // otherwise narrow the list together.
    w.CBsoort->setCurrentIndex(0);
    w.CHOngebruikte->setChecked(true);
    w.BTNzoek->click();
    EXPECT_EQ(shown(1), (QStringList{QStringLiteral("Bedrijfsresultaat"), QStringLiteral("Liquide middelen")}));
    // The filter must be off again before the next step: "Handelsschulden" is in use and would not
    // be in the list of unused subtotals.
    w.CHOngebruikte->setChecked(false);
    w.BTNzoek->click();

    // A subtotal a structure prints is kept.
    ASSERT_TRUE(w.CDSbalsh.Locate(QStringLiteral("OMS"), QStringLiteral("Handelsschulden")));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // The question is answered with Ja, so it is the server that keeps the subtotal. The five rows
    // show that the window did not drop it from its list either.
    w.BTNverwijderen->click();
    EXPECT_TRUE(messages().join(QString()).contains(QStringLiteral("FOUT : Kon het Subtotaal niet verwijderen.")));
    EXPECT_EQ(w.CDSbalsh.RecordCount(), 5);

    // Added with an empty description as well.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        // The description is left empty, and the entry at position 2 is stored as kind 2.
        d.findChild<QComboBox *>(QStringLiteral("CBsoort"))->setCurrentIndex(2);
        Presenter::setText(d, QStringLiteral("EDcode"), QStringLiteral("X1"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNtoevoegen->click();
    // Joined without a separator, 52X1 reads as number 5, an empty description, kind 2 and code
    // X1. One of the five subtotals shown belongs to another dossier, so this dossier had four and
    // the new one is number 5.
    EXPECT_EQ(column(QStringLiteral("SELECT volgnr || oms || soort || codes FROM balsubh WHERE dossier = 1 AND volgnr = 5")),
              QStringList{QStringLiteral("52X1")});

    // The ranges: added, changed (the cursor stays), deleted (back to the first row).
    TKSB9144Form ranges(dm.get());
    // The arguments are the dossier, the number of the subtotal within it and the text for the
    // window title.
    ranges.SetSubtot(1, 1, QStringLiteral("Handelsvorderingen"));
    EXPECT_EQ(ranges.windowTitle(), QStringLiteral("Subtotaal : Handelsvorderingen"));
    ASSERT_EQ(ranges.CDSbalsd.RecordCount(), 2);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDvan"), QStringLiteral("420000"));
        Presenter::setText(d, QStringLiteral("EDtot"), QStringLiteral("429999"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    ranges.BTNtoevoegen->click();
    ASSERT_EQ(ranges.CDSbalsd.RecordCount(), 3);
    // The new range is the third row, which is grid row 2 and record 3. It is selected explicitly,
    // so the change does not depend on where adding left the cursor.
    ranges.GRIDh->setCurrentIndex(ranges.GRIDh->model()->index(2, 0));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDvan"))->text(), QStringLiteral("420000"));
        Presenter::setText(d, QStringLiteral("EDtot"), QStringLiteral("425000"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    ranges.BTNwijzigen->click();
    EXPECT_EQ(ranges.CDSbalsd.RecNo(), 3);
    EXPECT_EQ(ranges.CDSbalsd.FieldByName(QStringLiteral("TOT")).AsString(), QStringLiteral("425000"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // The cursor is still on record 3, so the range just added is deleted and the two from the
    // start remain, as the query confirms.
    ranges.BTNverwijderen->click();
    EXPECT_EQ(ranges.CDSbalsd.RecordCount(), 2);
    EXPECT_EQ(ranges.CDSbalsd.RecNo(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT van FROM balsubd WHERE dossier = 1 AND volgnr = 1 ORDER BY van")),
              (QStringList{QStringLiteral("400000"), QStringLiteral("410000")}));

    // Another dossier's ranges are shown but not changed.
    TKSB9144Form external(dm.get());
    // Subtotal 1 of dossier 2 is another one than subtotal 1 of dossier 1: the number has meaning
    // only together with the dossier. Reading it is allowed, while the deletion below is refused.
    external.SetSubtot(2, 1, QStringLiteral("Financiële resultaten"));
    EXPECT_EQ(external.CDSbalsd.RecordCount(), 2);
    auto proxy = dm->GetKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->B_BALSUBD_Delete(2, 1, 1)->IsSuccess);
}

TEST_F(BalanceStructureTest, AStructureIsImportedFromAnotherDossierWithItsSubtotals)
{
    // This window is opened before the import on purpose. It serves at the end to show that the
    // import does not refresh other windows by itself.
    TKSB9140Form structures(dm.get());
    ASSERT_EQ(structures.CDSsbalh.RecordCount(), 2);
    TKSB9149Form w(dm.get());
    EXPECT_EQ(w.EDzoek->text(), QStringLiteral("%"));
    const int other = w.CBavdossiers->findText(QStringLiteral("Voorbeeld NV"));
    // findText gives -1 for an unknown name, and setting that index would leave no dossier chosen,
    // so the test stops here instead.
    ASSERT_GE(other, 0);
    w.CBavdossiers->setCurrentIndex(other);
    ASSERT_EQ(w.CDSsbalh.RecordCount(), 2);
    EXPECT_EQ(w.GRIDh->model()->index(1, 2).data().toString(), QStringLiteral("Analytische Balans"));

    // A double click shows no lines: they would be the open dossier's.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    emit w.GRIDh->doubleClicked(w.GRIDh->model()->index(0, 0));
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty());

    // The first row is still the current one and is the structure imported.
    w.BTNImport->click();
    EXPECT_TRUE(messages().isEmpty());
    // The query does not ask for a kind, so it would also find a structure stored as internal. The
    // copy is M2, the next number after M1 in dossier 1.
    EXPECT_EQ(column(QStringLiteral("SELECT soort || nr || oms FROM balsh WHERE dossierid = 1 AND nr = 2")),
              QStringList{QStringLiteral("M2Voorbeeld jaarbalans")});
    // The line must refer to the copy of the subtotal, dossier 1 number 5, and no longer to the
    // subtotal of the dossier it came from.
    EXPECT_EQ(column(QStringLiteral("SELECT paroms || dossier || '/' || subtot FROM balsd WHERE dossierid = 1 AND soort = 'M' "
                                    "AND nr = 2 AND actie = 2")),
              QStringList{QStringLiteral("Financiële resultaten1/5")});
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM balsubh WHERE dossier = 1 AND volgnr = 5")),
              QStringList{QStringLiteral("Financiële resultaten")});
    // The ranges are copied along with the subtotal.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM balsubd WHERE dossier = 1 AND volgnr = 5")),
              QStringList{QStringLiteral("2")});

    // The structures window shows it after F5.
    EXPECT_EQ(structures.CDSsbalh.RecordCount(), 2);
    // keyClick sends both the press and the release of the key, so a routine that waits for the
    // release runs too.
    QTest::keyClick(structures.GRIDh, Qt::Key_F5);
    EXPECT_EQ(structures.CDSsbalh.RecordCount(), 3);

    // A dossier of another customer is refused.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->B_BALSH_Ext_Import(77, QStringLiteral("M"), 1, true)->IsSuccess);
}

} // namespace

// A subtotal's description holds 40 characters, its codes and explanation 10 each: a longer
// value is refused whole, on adding and on changing, and nothing is stored.
TEST_F(BalanceStructureTest, SubtotalTextsLongerThanTheirColumnsAreRefused)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // Both texts are exactly as long as allowed, so one more character is the smallest value that
    // must be refused.
    const QString forty(40, u'a'), ten(10, u'c');
    // Runs the query again at each call, so the same lambda gives the rows before and after the
    // attempts.
    const auto stored = [this] {
        return column(QStringLiteral("SELECT volgnr || '|' || oms || '|' || toelichting || '|' || codes FROM balsubh "
                                     "WHERE dossier = 1 ORDER BY volgnr"));
    };
    const QStringList before = stored();
    const struct {
        // In each case one text is a single character too long and the other two just fit, so a
        // refusal can be traced to that one field.
        QString oms, toel, codes;
    } tooLong[] = {{forty + u'a', ten, ten}, {forty, ten + u't', ten}, {forty, ten, ten + u'c'}};
    for (const auto &t : tooLong) {
        EXPECT_FALSE(proxy->B_BALSUBH_Insert(t.oms, t.toel, t.codes, 0)->IsSuccess);
        // Subtotal 1 exists, so the change is refused for its text and not for lack of a row.
        EXPECT_FALSE(proxy->B_BALSUBH_Update(1, 1, t.oms, t.toel, t.codes, 0)->IsSuccess);
    }
    // The whole contents are compared and not just the count, so a value cut to size and stored
    // would be noticed as well.
    EXPECT_EQ(stored(), before);

    // The limits themselves are accepted, which keeps the check from being one character too
    // strict.
    EXPECT_TRUE(proxy->B_BALSUBH_Insert(forty, ten, ten, 0)->IsSuccess);
    EXPECT_TRUE(proxy->B_BALSUBH_Update(1, 1, forty, ten, ten, 0)->IsSuccess);
    // %2 appears twice because explanation and codes were both given the same ten characters. Only
    // the insert adds a row; the change reuses number 1.
    EXPECT_EQ(stored().value(0), QStringLiteral("1|%1|%2|%2").arg(forty, ten));
    EXPECT_EQ(stored().size(), before.size() + 1);
}
