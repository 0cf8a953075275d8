// The data exports: the list with its comment and search, the parameter dialog built from
// the export's rows (its heights, the kinds of input, the values written back), and an
// export whose outcome is shown and whose file lands in the report archive.
#include "DOS9110.h"
#include "DOS9111.h"
#include "DossierSettingsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>

using ksb::ui::Presenter;

namespace {

// Both helpers count from 1, as the tests do. The window's own dataset and grid are driven
// directly, so each test works on a real TDOS9110Form over the demo data.
class Exports : public DossierSettingsFixture {
protected:
    static void select(TDOS9110Form &w, int row)
    {
        // Dataset and grid are moved together, so both point at the same export. The record number
        // counts from 1 and the model row from 0: row 2 is record 2 and model index 1.
        w.CDSh.SetRecNo(row);
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row - 1, 0));
    }
    // Gives null when the dialog has no panel with that number, which a test below uses to show
    // that an export has no parameters.
    static QWidget *panel(QDialog &d, int nr) { return d.findChild<QWidget *>(QStringLiteral("PANELparam%1").arg(nr)); }
};

TEST_F(Exports, TheListShowsTheCommentAndSearchesWithAPattern)
{
    TDOS9110Form w(dm.get(), nullptr);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("%"));
    ASSERT_EQ(w.CDSh.RecordCount(), 2);
    EXPECT_EQ(w.CurrVolgnr, 1);
    EXPECT_TRUE(w.MEMOcomm->toPlainText().startsWith(QStringLiteral("Naam, adres en btw-nummer")));
    EXPECT_TRUE(w.BTNexport->isEnabled());
    select(w, 2);
    EXPECT_EQ(w.CurrVolgnr, 2);

    // The blank becomes a % and another % is put at the end, so the words may be followed by any
    // text.
    w.EDsel->setText(QStringLiteral("docu men"));
    press(w.EDsel, Qt::Key_F5);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("docu%men%"));
    // The field now holds the pattern itself, so a second search must leave it as it is. Adding
    // the closing % again would give docu%men%%.
    press(w.EDsel, Qt::Key_F5);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("docu%men%")) << "the pattern of the pattern";
    EXPECT_EQ(w.CDSh.RecordCount(), 1);

    w.EDsel->setText(QStringLiteral("bestaat niet"));
    press(w.EDsel, Qt::Key_F5);
    EXPECT_EQ(w.CDSh.RecordCount(), 0);
    EXPECT_FALSE(w.BTNexport->isEnabled());
    // With an empty list there is no current export, and -1 stands for that. The double click that
    // follows must then open no dialog.
    EXPECT_EQ(w.CurrVolgnr, -1);
    QTest::mouseDClick(w.GRIDh->viewport(), Qt::LeftButton);
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty());
}

TEST_F(Exports, TheParameterDialogIsBuiltFromTheExportsRows)
{
    // The row must exist before the window is made, because the list is already filled when the
    // constructor returns.
    sql(QStringLiteral("INSERT INTO exporth (klantid, module, volgnr, oms, comm, bron) VALUES (1000, 3, 3, 'Zonder parameters', "
                       "'', 'relaties')"));
    TDOS9110Form w(dm.get(), nullptr);
    // Export 1: a two-line comment makes its row 17 x 3 higher.
    Presenter::instance().answer(QStringLiteral("DOS9111Form"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Klanten en leveranciers : Ingave Optionele Parameters"));
        // Stops here if a panel is missing, since the checks below read through both pointers.
        ASSERT_TRUE(panel(d, 1) && panel(d, 2));
        // 40 for a panel without comment, as panel 2 has, plus 17 x 3 = 51 makes 91.
        EXPECT_EQ(panel(d, 1)->property("designHeight").toInt(), 91);
        EXPECT_EQ(panel(d, 2)->property("designHeight").toInt(), 40);
        EXPECT_LT(panel(d, 1)->y(), panel(d, 2)->y()) << "the first parameter on top";
        // The panels take 91 + 40 and the rest of the dialog 80, together 211. The same 80 is left
        // for the export without parameters.
        EXPECT_EQ(static_cast<TDOS9111Form &>(d).DesignHeight, 40 + 91 + 40 + 40);
        EXPECT_EQ(QApplication::focusWidget(), d.findChild<QWidget *>(QStringLiteral("ED1")));
        d.reject();
    });
    QTest::mouseClick(w.BTNexport, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM rapporten")), QStringList{QStringLiteral("0")}) << "cancelled";

    // Export 3 has no parameters: the dialog is 80 high, and Ok exports.
    select(w, 3);
    Presenter::instance().answer(QStringLiteral("DOS9111Form"), [](QDialog &d) {
        EXPECT_EQ(static_cast<TDOS9111Form &>(d).DesignHeight, 80);
        EXPECT_EQ(d.height(), 80);
        EXPECT_FALSE(panel(d, 1));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNexport, Qt::LeftButton);
    // Comparing the whole list also shows that there is exactly one report: the cancelled export
    // left none.
    EXPECT_EQ(column(QStringLiteral("SELECT rnaam FROM rapporten")), QStringList{QStringLiteral("Zonder parameters")});
}

TEST_F(Exports, TheValuesEnteredAreSentAndTheOutcomeIsShown)
{
    TDOS9110Form w(dm.get(), nullptr);
    select(w, 2); // Documenten: a date, a text and a decimal number
    w.CBexport->setCurrentIndex(2);
    // Taken before the export runs. The whole part of this number is the day and the fraction the
    // time, so std::floor keeps only the day.
    const double before = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    Presenter::instance().answer(QStringLiteral("DOS9111Form"), [](QDialog &d) {
        EXPECT_TRUE(d.findChild<TQVCalendar *>(QStringLiteral("ED1")));
        Presenter::setText(d, QStringLiteral("ED2"), QStringLiteral("AANK"));
        Presenter::click(d, QStringLiteral("BTNok")); // the date untouched, the total empty
    });
    QTest::mouseClick(w.BTNexport, Qt::LeftButton);
    auto &t = dm->sTBL;
    // One row for each parameter, in the order of the dialog: date, text, number. Each value sits
    // in the column of its own kind.
    ASSERT_EQ(t.RecordCount(), 3);
    t.SetRecNo(1);
    EXPECT_EQ(std::floor(t.FieldByName(QStringLiteral("waardedate")).AsFloat()), std::floor(before)) << "today";
    t.SetRecNo(2);
    EXPECT_EQ(t.FieldByName(QStringLiteral("waardestring")).AsString(), QStringLiteral("AANK"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("waardedate")).AsFloat(), 0);
    t.SetRecNo(3);
    // A number left empty counts as 0, which is why the count below asks for totaal >= 0.
    EXPECT_EQ(t.FieldByName(QStringLiteral("waardefloat")).AsFloat(), 0);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("waardestring")).AsString().isEmpty());

    // The purchases booked from today on, with a total of at least 0.
    const QString count = column(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' "
                                                "AND bdatum >= %1 AND totaal >= 0").arg(std::floor(before))).value(0);
    QSqlQuery q = sql(QStringLiteral("SELECT rnaam, fname, content FROM rapporten WHERE dossierid = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Documenten"));
    EXPECT_TRUE(q.value(1).toString().endsWith(QLatin1String(".html")));
    const QByteArray html = q.value(2).toByteArray();
    EXPECT_TRUE(html.contains("<th>bdatum</th>"));
    // Only data rows open with a td cell, so the heading row with its th cells is not counted. The
    // expected number comes from a separate query with the same three values.
    EXPECT_EQ(QString::number(html.count("<tr><td>")), count);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    // Only the start of the message is compared; what follows 2_ in the file name is left open.
    EXPECT_TRUE(shown[0].startsWith(count + QStringLiteral(" rijen geëxporteerd naar Exports/2_"))) << shown[0].toStdString();
}

} // namespace
