// The Intrastat goods codes as the user keeps them: the add dialog's Ok rule (exactly 8
// characters and a description), a code in use that the server keeps, the search by
// description, and the row that stays current after a change.
#include "DOS9030.h"
#include "DossierSettingsFixture.h"

#include "EditParams.h"

#include <QLineEdit>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class IntrastatCodes : public DossierSettingsFixture {
protected:
    // Reads the first grid column through the model, top to bottom, so the result follows the
    // order on screen and includes rows scrolled out of view.
    static QStringList codes(const TDOS9030Form &w)
    {
        QStringList out;
        for (int r = 0; r < w.GRIDh->model()->rowCount(); ++r)
            out << w.GRIDh->model()->index(r, 0).data().toString();
        return out;
    }
};

TEST_F(IntrastatCodes, AddingNeedsEightCharactersAndADescription)
{
    TDOS9030Form w(dm.get(), nullptr);
    // In the nine-character case the description is empty as well. The field may cut the code to
    // 61091000, which is valid, so the empty description is what keeps Ok off there. The last case
    // differs from the blank one in its description alone.
    const struct {
        const char *name, *code, *oms;
        bool ok;
    } cases[] = {{"seven", "6109100", "T-shirts", false},
                 {"a ninth character is not taken", "610910001", "", false},
                 {"blank description", "61091000", "   ", false},
                 {"eight and a description", "61091000", "T-shirts", true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // A new answer is registered for each case, with the case captured by value, before the
        // click that opens the dialog.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [k](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Goederencode Toevoegen"));
            EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDgc"))->maxLength(), 8);
            Presenter::setText(d, QStringLiteral("EDgc"), QLatin1String(k.code));
            Presenter::setText(d, QStringLiteral("EDoms"), QLatin1String(k.oms));
            Presenter::setText(d, QStringLiteral("EDaanve"), QStringLiteral("p/st"));
            EXPECT_EQ(d.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled(), k.ok);
            // F12 is pressed in the refused cases too, to show that the key can't pass a disabled
            // Ok. The dialog then stays open and has to be rejected, or the click below would not
            // return.
            Presenter::key(d, Qt::Key_F12);
            if (d.isVisible())
                d.reject();
        });
        QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    }
    // The pattern 6109% covers the codes of all four cases. A single row in the result therefore
    // proves that the three refused ones stored nothing.
    EXPECT_EQ(column(QStringLiteral("SELECT iscode || '|' || oms || '|' || aanv FROM dosisgc WHERE dossierid = 1 AND "
                                    "iscode LIKE '6109%'")),
              QStringList{QStringLiteral("61091000|T-shirts|p/st")});
    EXPECT_TRUE(codes(w).contains(QStringLiteral("61091000")));
}

TEST_F(IntrastatCodes, ACodeInUseIsKeptAndTheListStays)
{
    TDOS9030Form w(dm.get(), nullptr);
    const QStringList before = codes(w);
    // indexOf counts from 0 and record numbers from 1. A code that is missing gives -1 + 1 = 0,
    // which the assertion after it catches.
    const int row = int(before.indexOf(QStringLiteral("84714100"))) + 1;
    ASSERT_GT(row, 0);
    // The table's record and the grid's current cell are both set, so the test doesn't depend on
    // one following the other.
    w.CDSigcs.SetRecNo(row);
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row - 1, 0));
    press(w.GRIDh, Qt::Key_Delete);
    EXPECT_EQ(codes(w), before);
    const QStringList shown = messages();
    // Two messages: the question, which is confirmed by default, and then the server's refusal.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Goederencode Verwijderen?"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("FOUT : Kon Goederencode niet verwijderen!"))) << shown[1].toStdString();
}

TEST_F(IntrastatCodes, SearchingByDescriptionKeepsTheTextAndTheQuote)
{
    // The doubled quote is SQL for a single one, so the stored text is Sinaasappelsap d'Orange.
    // The second row shares the beginning up to the space and tells the searches apart.
    sql(QStringLiteral("INSERT INTO dosisgc (dossierid, iscode, oms) VALUES (1, '20091100', 'Sinaasappelsap d''Orange'), "
                       "(1, '20091200', 'Sinaasappelsap anders')"));
    TDOS9030Form w(dm.get(), nullptr);
    // A text without a star matches from the start: "Sinaasappelsap d'" finds Orange but not
    // anders. With a leading star the match may begin anywhere, and text may follow it, so
    // "*appelsap" finds both.
    const struct {
        const char *name, *text;
        QStringList codes;
    } cases[] = {{"prefix with a star", "Draag*", {QStringLiteral("84713000")}},
                 {"a quote", "Sinaasappelsap d'", {QStringLiteral("20091100")}},
                 {"anything in the middle", "*appelsap", {QStringLiteral("20091100"), QStringLiteral("20091200")}}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        w.EDsel->setText(QString::fromUtf8(k.text));
        press(w.EDsel, Qt::Key_F5);
        EXPECT_EQ(codes(w), k.codes);
        EXPECT_EQ(w.EDsel->text(), QString::fromUtf8(k.text));
    }
}

TEST_F(IntrastatCodes, AfterAChangeTheSameRowIsCurrent)
{
    TDOS9030Form w(dm.get(), nullptr);
    const int row = int(codes(w).indexOf(QStringLiteral("84713000"))) + 1;
    // The row must lie beyond the first. A list that fell back to its top after the change would
    // otherwise pass the last check unnoticed.
    ASSERT_GT(row, 1);
    w.CDSigcs.SetRecNo(row);
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row - 1, 0));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Goederencode Wijzigen"));
        // The change dialog has no field for the code, so the key of the row can't be altered
        // here; the description is what can be edited.
        EXPECT_FALSE(d.findChild<QLineEdit *>(QStringLiteral("EDgc")));
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDoms"))->text(), QStringLiteral("Draagbare computers"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Laptops"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    press(w.GRIDh, Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM dosisgc WHERE dossierid = 1 AND iscode = '84713000'")),
              QStringList{QStringLiteral("Laptops")});
    EXPECT_EQ(currentRow(w.GRIDh), row);
}

} // namespace
