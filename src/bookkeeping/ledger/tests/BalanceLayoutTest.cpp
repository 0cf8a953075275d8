// The balance-layout windows driven as a user would against the demo stand-in: the layouts
// list with its dialog, enable rules and conversion, and the columns and level formats of
// one layout with their dialogs.
#include "LedgerFixture.h"

#include "KSB9145.h"
#include "KSB9146.h"
#include "KSB9147.h"
#include "KSB9148.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "Presenter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using ksb::ui::Presenter;

namespace {

// The helpers here serve the windows and the database side by side: a test acts through a window
// and then reads the stored row, so a window that merely shows the right value does not pass.
class BalanceLayoutTest : public LedgerFixture {
protected:
    // Moves the dataset and the grid to the same layout. Record 1 is grid row 0, hence the minus
    // one. A failed ASSERT leaves only this helper, not the calling test, which then continues
    // with the old row.
    void select(TKSB9145Form &w, const QString &soort, int nr)
    {
        ASSERT_TRUE(w.CDSbalh.Locate(QStringLiteral("soort;nr"), {soort, nr}));
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSbalh.RecNo() - 1, 0));
    }
    // Reads one self-made layout of dossier 1 as a single text, its fields parted by bars. Without
    // a row, value(0) gives an empty string; the delete test relies on that to see that the layout
    // is gone.
    QString layout(int nr)
    {
        return column(QStringLiteral("SELECT oms || '|' || btype || '|' || periodes || '|' || perwidth || '|' || showbrs "
                                     "|| '|' || pl || '|' || weergave || '|' || comm FROM balh WHERE dossierid = 1 AND "
                                     "soort = 'M' AND nr = ?"),
                      {nr})
            .value(0);
    }
    // Sets the box to a known state whatever the dialog started with. The name must exist in the
    // dialog: findChild returns null for an unknown name and the result is used at once.
    static void check(QDialog &d, const char *name, bool on)
    {
        d.findChild<QCheckBox *>(QLatin1String(name))->setChecked(on);
    }
};

TEST_F(BalanceLayoutTest, LayoutsAreAddedWithTheirExtrasChangedAndDeleted)
{
    TKSB9145Form w(dm.get());
    ASSERT_EQ(w.CDSbalh.RecordCount(), 3);
    // Reads the model at the moment of the call, so the same lambda stays valid after the list has
    // changed.
    const auto text = [&w](int row, int col) { return w.GRIDh->model()->index(row, col).data().toString(); };
    EXPECT_EQ(text(0, 2), QStringLiteral("Interne Layout"));
    EXPECT_EQ(text(0, 1), QStringLiteral("Maximum 4 periode(s)"));
    EXPECT_EQ(text(2, 1), QStringLiteral("...")) << "the annual accounts have a rule of their own";
    EXPECT_EQ(text(1, 2), QStringLiteral("Zelfgemaakte Layout"));
    EXPECT_EQ(text(1, 1), QStringLiteral("Altijd 3 periode(s)"));
    select(w, QStringLiteral("M"), 1);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("Drie periodes naast elkaar,\nmet verschil en percentages."));

    // Every extra checked is 15, none is 0; Ok waits for a description that is not blank.
    for (const auto &[oms, extras, weergave] :
         {std::tuple{QStringLiteral("Alle extra's"), true, 15}, std::tuple{QStringLiteral("Geen extra's"), false, 0}}) {
        // Both flags start at the opposite of what is expected below. If the dialog never opened
        // and the answer never ran, the two expectations would fail instead of passing by
        // accident.
        bool okAtStart = false, okWhileBlank = true;
        // The answer is registered before the click that opens the dialog, because the click
        // handler runs the dialog itself. It captures by reference, which is sound here as the
        // locals outlive the click.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
            okAtStart = d.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled();
            Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("   "));
            okWhileBlank = d.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled();
            Presenter::setText(d, QStringLiteral("EDoms"), oms);
            // The four boxes add up to one number: 1 + 2 + 4 + 8 = 15 with all of them on and 0
            // with all of them off.
            for (const char *name : {"CHverschil", "CHperc", "CHtoelichting", "CHcodes"})
                check(d, name, extras);
            d.findChild<QComboBox *>(QStringLiteral("CBPL"))->setCurrentIndex(1);
            d.findChild<QComboBox *>(QStringLiteral("CBbtype"))->setCurrentIndex(1);
            Presenter::setText(d, QStringLiteral("NUMperiodes"), QStringLiteral("4"));
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        w.BTNtoevoegen->click();
        EXPECT_TRUE(okAtStart) << "the description starts as \"Nieuwe Layout\"";
        EXPECT_FALSE(okWhileBlank);
        // The row is sought by description, so its number is part of what is tested: M1 and M2
        // exist, so the two passes must give 3 and 4. The second entries of the combo boxes are
        // stored as L and 1, while J and the remark come from fields the answer leaves alone. The
        // apostrophe in the description must arrive unchanged, or no row is found.
        EXPECT_EQ(column(QStringLiteral("SELECT nr || '|' || weergave || '|' || pl || '|' || btype || '|' || periodes "
                                        "|| '|' || showbrs || '|' || comm FROM balh WHERE dossierid = 1 AND oms = ?"),
                         {oms}),
                  QStringList{QStringLiteral("%1|%2|L|1|4|J|Dit is een zelfgemaakte Layout")
                                  .arg(weergave == 15 ? 3 : 4)
                                  .arg(weergave)});
    }
    EXPECT_EQ(w.CDSbalh.RecordCount(), 5);
    // Six rows are the levels 0 to 4 and the title, which is stored as level 5. They must be there
    // without the user having opened the columns window.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM balf WHERE dossierid = 1 AND soort = 'M' AND nr = 3")),
              QStringList{QStringLiteral("6")})
        << "a new layout has its levels";

    // A change shows the row's values and keeps the cursor on it.
    select(w, QStringLiteral("M"), 1);
    // The expectations on the dialog come before the edits, since they check what was loaded from
    // the row. Only the description and two boxes are then changed, so the other fields show
    // whether a change carries untouched values through.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wijzigen Layout"));
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDoms"))->text(), QStringLiteral("Vergelijking drie periodes"));
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("CBbtype"))->currentIndex(), 1);
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("CBPL"))->currentIndex(), 1);
        EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("CHverschil"))->isChecked());
        EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("CHperc"))->isChecked());
        EXPECT_FALSE(d.findChild<QCheckBox *>(QStringLiteral("CHcodes"))->isChecked());
        EXPECT_EQ(d.findChild<QPlainTextEdit *>(QStringLiteral("MEcomm"))->toPlainText(),
                  QStringLiteral("Drie periodes naast elkaar,\nmet verschil en percentages."));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Drie periodes"));
        // Adding the codes to the two boxes already checked gives 11, which is 15 without the 4 of
        // the one box left off.
        check(d, "CHcodes", true);
        check(d, "CHshowbrs", false);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNwijzigen->click();
    // The fields are description, type, periods, width, showbrs, pl, extras and remark. The
    // unchecked box gives N; type 1, 3 periods, width 4.5, L and the remark with its line break
    // must come back as they were.
    EXPECT_EQ(layout(1), QStringLiteral("Drie periodes|1|3|4.5|N|L|11|Drie periodes naast elkaar,\nmet verschil en "
                                        "percentages."));
    EXPECT_EQ(w.CDSbalh.FieldByName(QStringLiteral("nr")).AsInteger(), 1) << "the cursor stays on the changed row";

    // Delete asks first: No keeps it, Ja removes it with its columns and levels.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    // The cursor is still on layout 1 after the change, so no new selection is needed before
    // deleting.
    w.BTNverwijderen->click();
    EXPECT_FALSE(layout(1).isEmpty());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNverwijderen->click();
    EXPECT_TRUE(layout(1).isEmpty());
    // The two counts are added in one query. Neither can be negative, so a sum of 0 proves that
    // both the columns and the levels are gone.
    EXPECT_EQ(column(QStringLiteral("SELECT (SELECT COUNT(*) FROM balc WHERE dossierid = 1 AND soort = 'M' AND nr = 1) + "
                                    "(SELECT COUNT(*) FROM balf WHERE dossierid = 1 AND soort = 'M' AND nr = 1)")),
              QStringList{QStringLiteral("0")});
    // Three at the start, two added and one deleted leave four.
    EXPECT_EQ(w.CDSbalh.RecordCount(), 4);
}

// The first half goes through the window, where the rules show as disabled buttons. The second
// half calls the server directly, since disabled buttons alone would not stop another caller.
TEST_F(BalanceLayoutTest, InternalLayoutsAreOnlyShownAndConvertedByLevelThree)
{
    TKSB9145Form w(dm.get());
    select(w, QStringLiteral("I"), 1);
    // The conversion button is left out of this list on purpose: converting is what this login may
    // still do with an internal layout.
    for (QPushButton *b : {w.BTNwijzigen, w.BTNverwijderen, w.BTNdefinieren, w.BTNniveaus})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w.pm_Omzetten->text(), QStringLiteral("Omzetten naar een Zelfgemaakte Lay-out"));
    EXPECT_EQ(w.BTNomzetten->text(), w.pm_Omzetten->text());
    // The signal is called directly instead of sending mouse events, so the test does not depend
    // on the position of the row on screen. An opened window would appear in the history.
    w.GRIDh->doubleClicked(w.GRIDh->currentIndex());
    EXPECT_TRUE(Presenter::instance().history().isEmpty()) << "no columns window for an internal layout";

    select(w, QStringLiteral("M"), 2);
    EXPECT_TRUE(w.BTNniveaus->isEnabled()) << "level formatting follows the columns item";
    EXPECT_EQ(w.pm_Omzetten->text(), QStringLiteral("Omzetten naar een Interne Lay-out"));
    // First the refusal: after No the list of kinds must be the same as before, which shows that
    // the question comes before the server call.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w.BTNomzetten->click();
    const QString kinds = QStringLiteral("SELECT soort || nr FROM balh WHERE dossierid = 1 ORDER BY soort, nr");
    EXPECT_EQ(column(kinds), (QStringList{QStringLiteral("I1"), QStringLiteral("M1"), QStringLiteral("M2")}));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNomzetten->click();
    // M2 has become I2 beside the existing I1, and M1 is untouched. The query text is kept in one
    // variable so that both moments are compared on the same footing.
    EXPECT_EQ(column(kinds), (QStringList{QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("M1")}));
    // The levels are found by kind and number, so they must change kind together with the layout;
    // otherwise this count under I 2 would be 0.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM balf WHERE dossierid = 1 AND soort = 'I' AND nr = 2")),
              QStringList{QStringLiteral("6")})
        << "the levels go with it";

    // The server keeps internal layouts as they are and leaves conversion to level 3.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // This runs under the login that has just converted a layout: being allowed to convert does
    // not include changing an internal layout in place.
    EXPECT_FALSE(proxy->B_BALC_Insert(QStringLiteral("I"), 1, -1, QStringLiteral("x"), QStringLiteral("S"), 0, 1)->IsSuccess);
    EXPECT_FALSE(proxy->B_BALH_Delete(QStringLiteral("I"), 1)->IsSuccess);
    // The proxy fetched earlier is used again after the switch of login, so the refusal has to
    // follow the user of the moment and not the one at the time of fetching.
    loginAs(QStringLiteral("kijker"));
    EXPECT_FALSE(proxy->B_BALH_OmzettenIntern(QStringLiteral("I"), 2)->IsSuccess);
}

TEST_F(BalanceLayoutTest, AViewerChangesNothing)
{
    // The login is switched before the windows are built, so their buttons are tested as this user
    // gets them from the start.
    loginAs(QStringLiteral("kijker"));
    TKSB9145Form w(dm.get());
    // A self-made layout is chosen because the buttons are also disabled on an internal one. On M
    // 1 only the rights of the user can explain a disabled button.
    select(w, QStringLiteral("M"), 1);
    for (QPushButton *b : {w.BTNtoevoegen, w.BTNwijzigen, w.BTNverwijderen, w.BTNomzetten})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    TKSB9146Form details(dm.get());
    details.Opstarten(0, QStringLiteral("M"), QStringLiteral("Vergelijking drie periodes"), 1);
    for (QPushButton *b : {details.BTNtoevoegenCol, details.BTNwijzigenCol, details.BTNverwijderenCol,
                           details.BTNwijzgenNiv})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    auto proxy = dm->GetKSBServerMethodsClient(false);
    // One call for each of the three tables: the layout, its columns and its levels. The arguments
    // are of the kind a normal user would send, so the refusal is about the user.
    EXPECT_FALSE(proxy->B_BALH_Insert(QStringLiteral("M"), QStringLiteral("x"), 0, 1, 6, QStringLiteral("J"),
                                      QStringLiteral("P"), QStringLiteral("Arial"), {}, 0)
                     ->IsSuccess);
    EXPECT_FALSE(proxy->B_BALC_Delete(QStringLiteral("M"), 1, 1)->IsSuccess);
    EXPECT_FALSE(proxy->B_BALF_Update(QStringLiteral("M"), 1, 0, QStringLiteral("Arial"), 0, 7, 0, 0, 0)->IsSuccess);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM balh WHERE dossierid = 1")), QStringList{QStringLiteral("3")});
}

TEST_F(BalanceLayoutTest, ColumnsAreAddedChangedAndDeletedWithTheirStyles)
{
    TKSB9146Form w(dm.get());
    w.Opstarten(0, QStringLiteral("M"), QStringLiteral("Vergelijking drie periodes"), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Definiëren Kolommen en Niveau's"));
    // The layout starts with one column, number 1, which stays in the list during the whole test
    // and shows that the other steps touch only column 2.
    ASSERT_EQ(w.CDSbalc.RecordCount(), 1);
    EXPECT_EQ(w.GRIDc->model()->index(0, 3).data().toString(), QStringLiteral("Saldo"));

    // Choosing "Credit" fills an empty title; bold and underline are style 5.
    Presenter::instance().answer(QStringLiteral("KSB9147Form"), [](QDialog &d) {
        // The static cast is not checked at run time. It holds because the answer is registered
        // under the name of this very dialog, and it gives direct access to the fields.
        auto &c = static_cast<TKSB9147Form &>(d);
        EXPECT_EQ(c.CBtype->currentText(), QStringLiteral("Saldo"));
        EXPECT_EQ(c.EDniv->value(), -1);
        c.CBtype->setCurrentIndex(1);
        EXPECT_EQ(c.EDtitel->text(), QStringLiteral("Credit"));
        c.CHbold->setChecked(true);
        c.CHunderline->setChecked(true);
        // The position is stored as a number and not as the typed text, so 2.50 is read back as
        // 2.5.
        c.EDpositie->setText(QStringLiteral("2.50"));
        c.EDniv->setValue(2);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNtoevoegenCol->click();
    // The type is stored as a letter: S for Saldo, C for the second entry of the combo box and D
    // for the first. Ordering by column number keeps the new column second in the result.
    const QString columns = QStringLiteral("SELECT cid || '|' || debcresal || '|' || oms || '|' || fontstyle || '|' || "
                                           "positie || '|' || niv FROM balc WHERE dossierid = 1 AND soort = 'M' AND nr = 1 "
                                           "ORDER BY cid");
    EXPECT_EQ(column(columns), (QStringList{QStringLiteral("1|S|Saldo|1|1.0|1"), QStringLiteral("2|C|Credit|5|2.5|2")}));

    // A change shows the column; a typed title stays when the type changes.
    ASSERT_TRUE(w.CDSbalc.Locate(QStringLiteral("cid"), QVariant(2)));
    w.GRIDc->setCurrentIndex(w.GRIDc->model()->index(w.CDSbalc.RecNo() - 1, 0));
    Presenter::instance().answer(QStringLiteral("KSB9147Form"), [](QDialog &d) {
        auto &c = static_cast<TKSB9147Form &>(d);
        EXPECT_EQ(c.CBtype->currentText(), QStringLiteral("Credit"));
        EXPECT_TRUE(c.CHbold->isChecked() && c.CHunderline->isChecked() && !c.CHitalic->isChecked());
        EXPECT_EQ(c.EDniv->value(), 2);
        // The title must be typed before the type changes. The type change is the moment at which
        // an empty title would be filled, as in the first dialog.
        c.EDtitel->setText(QStringLiteral("Eigen titel"));
        c.CBtype->setCurrentIndex(0);
        EXPECT_EQ(c.EDtitel->text(), QStringLiteral("Eigen titel"));
        // Bold counts for 1 and underline for 4, so switching bold off turns style 5 into 4.
        c.CHbold->setChecked(false);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNwijzigenCol->click();
    EXPECT_EQ(column(columns).value(1), QStringLiteral("2|D|Eigen titel|4|2.5|2"));

    // Deleting asks nothing.
    ASSERT_TRUE(w.CDSbalc.Locate(QStringLiteral("cid"), QVariant(2)));
    w.GRIDc->setCurrentIndex(w.GRIDc->model()->index(w.CDSbalc.RecNo() - 1, 0));
    w.BTNverwijderenCol->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(column(columns), QStringList{QStringLiteral("1|S|Saldo|1|1.0|1")});
}

TEST_F(BalanceLayoutTest, LevelFormatsKeepTheirColourAndStyles)
{
    TKSB9146Form w(dm.get());
    w.Opstarten(1, QStringLiteral("M"), QStringLiteral("Vergelijking drie periodes"), 1);
    ASSERT_EQ(w.CDSbalf.RecordCount(), 6);
    QStringList names;
    // The names are read from the grid and not from the table, because the text "Titel" for level
    // 5 is made for display only.
    for (int row = 0; row < 6; ++row)
        names << w.GRIDf->model()->index(row, 1).data().toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Niveau 0"), QStringLiteral("Niveau 1"), QStringLiteral("Niveau 2"),
                                  QStringLiteral("Niveau 3"), QStringLiteral("Niveau 4"), QStringLiteral("Titel")}));

    ASSERT_TRUE(w.CDSbalf.Locate(QStringLiteral("niv"), QVariant(5)));
    w.GRIDf->setCurrentIndex(w.GRIDf->model()->index(w.CDSbalf.RecNo() - 1, 0));
    // The lambda captures this because it calls messages() of the fixture while the dialog is
    // still open.
    Presenter::instance().answer(QStringLiteral("KSB9148Form"), [this](QDialog &d) {
        auto &l = static_cast<TKSB9148Form &>(d);
        EXPECT_EQ(l.CBniv->currentText(), QStringLiteral("Titel"));
        EXPECT_FALSE(l.CBniv->isEnabled()) << "the level is fixed";
        EXPECT_EQ(l.EDcolor->text(), QStringLiteral("FF333399")) << "stored 0x993333 is red 33, green 33, blue 99";
        EXPECT_EQ(l.EDfontSize->value(), 9);
        // "FF" is padded to FF000000: opaque black.
        l.EDcolor->setText(QStringLiteral("FF"));
        // The call does two things that are checked apart: it sets the colour of the combo box and
        // writes the completed text back into the field.
        EXPECT_TRUE(l.ColorFromText());
        EXPECT_EQ(l.CBcolor->Color(), 0xFF000000u);
        EXPECT_EQ(l.EDcolor->text(), QStringLiteral("FF000000"));
        // Not a number: reported, the colour stays.
        l.EDcolor->setText(QStringLiteral("XYZ"));
        // The combo box still has the black of the previous step. One message is expected, so a
        // failed conversion is reported once and leaves the colour alone.
        EXPECT_FALSE(l.ColorFromText());
        EXPECT_EQ(l.CBcolor->Color(), 0xFF000000u);
        EXPECT_EQ(messages().size(), 1);
        // The text is opacity, red, green, blue: FF, 33, 66, 99. The stored number has blue first
        // and no opacity, which gives 0x996633 in the query below.
        l.EDcolor->setText(QStringLiteral("FF336699"));
        EXPECT_TRUE(l.ColorFromText());
        // Four styles together are 1 + 2 + 4 + 8 = 15.
        for (QCheckBox *c : {l.CHbold, l.CHitalic, l.CHunderline, l.chStrikeout})
            c->setChecked(true);
        l.EDfontSize->setValue(12);
        l.EDinspring->setText(QStringLiteral("1.25"));
        l.CBprintZero->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNwijzgenNiv->click();
    // The query prints the colour in decimal, and arg() does the same with 0x996633, so both sides
    // read 10053171.
    EXPECT_EQ(column(QStringLiteral("SELECT fontcolor || '|' || fontstyle || '|' || fontsize || '|' || inspring || '|' || "
                                    "printzero FROM balf WHERE dossierid = 1 AND soort = 'M' AND nr = 1 AND niv = 5")),
              QStringList{QStringLiteral("%1|15|12|1.25|1").arg(0x996633)});
}

} // namespace
