// The label sheets against the stand-in: a new sheet numbered by the server, a label
// proposed as the last number plus 1, the wizard sending whole rows and columns (halves
// to even) and the positions the server lays out, a stored font the system lacks, and a
// refused change shown with the server's texts.
#include "DOS9090.h"
#include "DOS9090b.h"
#include "DOS9090c.h"
#include "RelationsFixture.h"

#include "Presenter.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class LabelSheets : public RelationsFixture {
protected:
    // Reads the text as the grid displays it, formatting included, so positions come back with two
    // decimals.
    static QString cell(QTableView *grid, int row, int col) { return grid->model()->index(row, col).data().toString(); }
    static QStringList labels(QTableView *grid)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(cell(grid, r, 0), cell(grid, r, 1), cell(grid, r, 2));
        return out;
    }
    // Makes the row current and then emits the signal itself, so no mouse position is needed and
    // the window can stay hidden.
    static void openSheet(TDOS9090Form &w, int row)
    {
        const QModelIndex index = w.GRIDh->model()->index(row, 0);
        w.GRIDh->setCurrentIndex(index);
        emit w.GRIDh->doubleClicked(index);
    }
};

TEST_F(LabelSheets, SheetsAreNumberedByTheServerAndKeepTheirFont)
{
    TDOS9090Form w(dm.get());
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);
    EXPECT_EQ(w.PCetiketten->currentWidget(), w.TIh);
    // The first family of the system is the expected default, so the test does not depend on which
    // fonts a machine has. Arial only stands in when the list is empty.
    const QString firstFont = QFontDatabase::families().value(0, QStringLiteral("Arial"));
    Presenter::instance().answer(QStringLiteral("DOS9090bForm"), [&firstFont](QDialog &dialog) {
        auto &d = static_cast<TDOS9090bForm &>(dialog);
        EXPECT_EQ(d.CBpl->currentText(), QStringLiteral("Portrait"));
        EXPECT_EQ(d.EDfontsize->value(), 8);
        EXPECT_EQ(d.CBfont->currentText(), firstFont);
        d.EDoms->setText(QStringLiteral("Etiketten 2 x 3"));
        // Index 1 is Landscape, which is stored as "L".
        d.CBpl->setCurrentIndex(1);
        d.EDfontsize->setValue(11);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNh_insert, Qt::LeftButton);
    // Two sheets exist, so the server gives number 3. The font was left alone in the dialog, so
    // the proposed one is what gets stored.
    EXPECT_EQ(column(QStringLiteral("SELECT volgnr || '|' || pl || '|' || lefont || '|' || lefontsize FROM dosalh WHERE "
                                    "oms = 'Etiketten 2 x 3'")),
              QStringList{QStringLiteral("3|L|%1|11").arg(firstFont)});
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 3);

    // A stored font the system does not have shows none chosen.
    sql(QStringLiteral("UPDATE dosalh SET lefont = 'Geen Zulk Lettertype' WHERE volgnr = 2"));
    // The font was changed directly in the database, so the list is read again, and sheet 2
    // becomes the one that is edited below.
    w.LezenH(2);
    Presenter::instance().answer(QStringLiteral("DOS9090bForm"), [](QDialog &dialog) {
        auto &d = static_cast<TDOS9090bForm &>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wijzigen Etiket"));
        EXPECT_EQ(d.EDoms->text(), QStringLiteral("Enveloppen C5"));
        EXPECT_EQ(d.CBpl->currentText(), QStringLiteral("Landscape"));
        // With the first entry chosen instead, the dialog would show a font that the sheet does
        // not have.
        EXPECT_EQ(d.CBfont->currentIndex(), -1);
        EXPECT_EQ(d.EDfontsize->value(), 12);
        d.reject();
    });
    QTest::mouseClick(w.BTNh_edit, Qt::LeftButton);
    // A script left over means that its dialog did not open, and then the checks inside it did not
    // run either.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);

    // A viewer's change is refused and shown with the server's text.
    loginAs(QStringLiteral("kijker"));
    // The dialog itself still accepts OK; the refusal comes afterwards and needs the second script
    // for its message.
    Presenter::instance().answer(QStringLiteral("DOS9090bForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w.BTNh_insert, Qt::LeftButton);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Etiket kon niet worden toegevoegd !")));
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 3);
}

TEST_F(LabelSheets, LabelsAndTheWizardOfASheet)
{
    TDOS9090Form w(dm.get());
    openSheet(w, 0);
    ASSERT_EQ(w.PCetiketten->currentWidget(), w.TId);
    EXPECT_EQ(w.LBLetiketoms->text(), QStringLiteral("Etiketten 3 x 8 (70 x 36 mm)"));
    ASSERT_EQ(w.GRIDd->model()->rowCount(), 24);
    // The sheet has three labels across, so label 5 is the second one in the second row.
    EXPECT_EQ(labels(w.GRIDd).value(4), QStringLiteral("5 7.30 4.75"));

    // The proposed number is the last plus 1, not the count.
    sql(QStringLiteral("DELETE FROM dosald WHERE volgnr = 1 AND lynnr = 10"));
    w.LezenD(-1);
    Presenter::instance().answer(QStringLiteral("DOS9090cForm"), [](QDialog &dialog) {
        auto &d = static_cast<TDOS9090cForm &>(dialog);
        EXPECT_EQ(d.EDlynnr->value(), 25);
        d.EDxpos->setValue(2.5);
        d.EDypos->setValue(28);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNd_insert, Qt::LeftButton);
    EXPECT_EQ(labels(w.GRIDd).last(), QStringLiteral("25 2.50 28.00"));

    // 2.5 rows go as 2; the server lays the sheet out anew.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wizard Definitie Etiketten"));
        const struct {
            const char *name, *value;
        } values[] = {{"NUMar", "2.5"}, {"NUMak", "3"},   {"NUMl", "7"},      {"NUMh", "3.5"},
                      {"NUMbmb", "1"},  {"NUMlmb", "1"},  {"NUMbme", "0.25"}, {"NUMlme", "0.1"}};
        for (const auto &v : values)
            Presenter::setText(d, QLatin1String(v.name), QLatin1String(v.value));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w.BTNd_def, Qt::LeftButton);
    // 2.5 rows round to the even 2, and with 3 columns that makes 6 labels. The first x is 1 + 0.1
    // = 1.10 and goes up by the width 7 to 8.10 and 15.10; the first y is 1 + 0.25 = 1.25 and goes
    // up by the height 3.5 to 4.75. The 25 earlier labels are gone.
    EXPECT_EQ(labels(w.GRIDd), (QStringList{"1 1.10 1.25", "2 8.10 1.25", "3 15.10 1.25", "4 1.10 4.75", "5 8.10 4.75",
                                            "6 15.10 4.75"}));

    // Cancelling the wizard sends nothing.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::cancel());
    // Six labels have to remain after this; a wizard that was sent anyway would have laid the
    // sheet out again.
    QTest::mouseClick(w.BTNd_def, Qt::LeftButton);
    EXPECT_EQ(w.GRIDd->model()->rowCount(), 6);

    // Deleting asks first; "Sluiten" returns to the sheets.
    w.CDSd.Last();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNd_delete, Qt::LeftButton);
    EXPECT_EQ(w.GRIDd->model()->rowCount(), 5);
    QTest::mouseClick(w.BTNd_ok, Qt::LeftButton);
    EXPECT_EQ(w.PCetiketten->currentWidget(), w.TIh);
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

// Adding goes to the last label, and the list shows it: after a cancelled add, Verwijderen
// removes the label the list shows.
TEST_F(LabelSheets, AfterACancelledAddTheListShowsTheLabelActedOn)
{
    TDOS9090Form w(dm.get());
    openSheet(w, 0);
    ASSERT_EQ(w.GRIDd->model()->rowCount(), 24);
    // Row 1 is far from the end, so a list that did not follow the move to the last label would
    // still show this one.
    w.GRIDd->setCurrentIndex(w.GRIDd->model()->index(1, 0));
    Presenter::instance().answer(QStringLiteral("DOS9090cForm"), Presenter::cancel());
    QTest::mouseClick(w.BTNd_insert, Qt::LeftButton);
    const int shown = w.GRIDd->currentIndex().row();
    // The row is -1 when the list has no current label, and there would be nothing to compare.
    ASSERT_GE(shown, 0);
    // The text is kept before the deletion, because afterwards the same row number may hold
    // another label.
    const QString label = labels(w.GRIDd).value(shown);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNd_delete, Qt::LeftButton);
    const QStringList left = labels(w.GRIDd);
    ASSERT_EQ(left.size(), 23);
    EXPECT_FALSE(left.contains(label)) << "the label shown is the one removed";
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

} // namespace
