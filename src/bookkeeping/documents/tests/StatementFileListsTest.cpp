// The bank and payroll statement file lists against the stand-in's demo files: the
// comment column, the enable rules by status, the steps the server carries out and the
// refusals the user is told about.
#include "DemoDossierFixture.h"
#include "KSB1360.h"
#include "KSB1460.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "Presenter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// StatementFileComment joins the messages and a closing line with the counts, using "\r" between
// lines. It returns the text cut to the maximum length and reports the line count through its last
// parameter.
TEST(StatementFileComment, CountsLinesAndCuts)
{
    // No messages read as "(Geen)", and a count of zero is left out of the closing line. In the
    // last row, ten letters, the "\r" and "k" fill the maximum of 12. The count line is cut away
    // entirely, yet the line count stays 3 because it is that of the uncut text.
    const struct {
        const char *messages;
        int xerr, xwarn, max;
        const char *text;
        int lines;
    } cases[] = {
        {"", 2, 1, 300, "(Geen)\r2 Fout(en), 1 Waarschuwing(en)", 2},
        {"a\nb", 0, 3, 300, "a\rb\r3 Waarschuwing(en)", 3},
        {"", 0, 0, 300, "(Geen)", 1},
        {"abcdefghij\nklm", 1, 0, 12, "abcdefghij\rk", 3},
    };
    for (const auto &c : cases) {
        int lines = 0;
        EXPECT_EQ(StatementFileComment(QString::fromUtf8(c.messages), c.xerr, c.xwarn, c.max, &lines), QString::fromUtf8(c.text));
        EXPECT_EQ(lines, c.lines) << c.messages;
    }
    // Text longer than the maximum comes back at exactly the maximum. These calls also show that
    // the line count may be left out.
    EXPECT_EQ(StatementFileComment(QString(400, QLatin1Char('x')), 0, 0, 300).size(), 300);
    EXPECT_EQ(StatementFileComment(QString(1200, QLatin1Char('x')), 0, 0, 1000).size(), 1000);
}

class StatementFileLists : public DemoDossierFixture {
protected:
    // The Presenter is a single instance that outlives the test, so it is reset before the fixture
    // goes down.
    void TearDown() override
    {
        Presenter::instance().reset();
        DemoDossierFixture::TearDown();
    }
    // Moves the grid's current index down the rows until Current() gives the wanted value, and
    // leaves that row current for cell() and the buttons. When nothing matches it returns false
    // with the last row current, which is why callers assert on it.
    static bool select(TStatementFilesForm &w, const char *field, int value)
    {
        for (int row = 0; row < w.CDSh.RecordCount(); ++row) {
            w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row, 1));
            if (w.Current(field).toInt() == value)
                return true;
        }
        return false;
    }
    // Reads the displayed text of the current row, so select() has to come first.
    static QString cell(TStatementFilesForm &w, int column)
    {
        return w.GRIDh->model()->index(w.GRIDh->currentIndex().row(), column).data().toString();
    }
    // Looks a button up by its caption. A caption that is not found counts as a failure of its
    // own; otherwise a renamed button would pass as a disabled one.
    static bool enabled(TStatementFilesForm &w, const QString &text)
    {
        for (auto *b : w.findChildren<QPushButton *>())
            if (b->text() == text)
                return b->isEnabled();
        ADD_FAILURE() << "no button " << text.toStdString();
        return false;
    }
    // A caption that is not found is passed over silently here, so the checks after a press have
    // to prove that the step took place.
    static void press(TStatementFilesForm &w, const QString &text)
    {
        for (auto *b : w.findChildren<QPushButton *>())
            if (b->text() == text)
                QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(StatementFileLists, BankFilesByStatusAndTheirSteps)
{
    // The user level is set before the window is built. At this level the button for converting
    // all files stays disabled, as checked below.
    KSBLevel = ulAdmin;
    auto *w = new TKSB1360Form(dm.get());
    ASSERT_EQ(w->CDSh.RecordCount(), 3);
    ASSERT_TRUE(select(*w, "CodaNr", 2)); // the file the bank marked duplicate: a copy of file 1's statement
    EXPECT_EQ(cell(*w, 3), QStringLiteral("CODA-bestand met Fouten/Waarschuwingen"));
    EXPECT_TRUE(cell(*w, 4).contains(QLatin1String("werd al ontvangen in CODA-bestand 1."))) << cell(*w, 4).toStdString();
    // The counts close the comment here too, but in the cell the lines are separated by "\n"
    // instead of "\r".
    EXPECT_TRUE(cell(*w, 4).endsWith(QLatin1String("\n1 Fout(en), 1 Waarschuwing(en)"))) << cell(*w, 4).toStdString();
    EXPECT_EQ(w->GRIDh->rowHeight(w->GRIDh->currentIndex().row()), 72);
    EXPECT_TRUE(enabled(*w, QStringLiteral("CODA-bestand opnieuw Converteren")));
    EXPECT_FALSE(enabled(*w, QStringLiteral("CODA-bestand Boeken")));
    EXPECT_FALSE(enabled(*w, QStringLiteral("Alle CODA-bestanden opnieuw Converteren"))); // system administrators only

    ASSERT_TRUE(select(*w, "CodaNr", 3)); // statement made and analysed
    for (const char *t : {"CODA-bestand Controleren", "CODA-bestand Boeken", "CODA-bestand opnieuw Converteren"})
        EXPECT_FALSE(enabled(*w, QLatin1String(t))) << t;
    // The server keeps a file whose statement was made; the row stays and the user is told.
    messages();
    // The answer has to be ready before the press, because the question comes up during the click.
    // Two messages are expected after it, and the refusal is the second.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    press(*w, QStringLiteral("CODA-bestand Verwijderen"));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QLatin1String("niet verwijderd"))) << shown[1].toStdString();
    EXPECT_EQ(w->CDSh.RecordCount(), 3);

    ASSERT_TRUE(select(*w, "CodaNr", 1)); // ready
    EXPECT_TRUE(enabled(*w, QStringLiteral("CODA-bestand Boeken")));
    press(*w, QStringLiteral("CODA-bestand Boeken"));
    // Selected again by number, so the checks on status and journal do not depend on where the
    // cursor stands after the step.
    ASSERT_TRUE(select(*w, "CodaNr", 1));
    EXPECT_EQ(w->Current("Status").toInt(), 3);
    EXPECT_EQ(w->Current("dagb").toString(), QStringLiteral("BANK"));

    // Paging: "<" on the first page does nothing.
    w->CHKalles->setChecked(false);
    // Two rows a page over three files: the first page holds two and the second holds the
    // remaining one.
    w->EDaantal->setValue(2);
    QTest::mouseClick(w->BTNzoek, Qt::LeftButton);
    EXPECT_EQ(w->CDSh.RecordCount(), 2);
    QTest::mouseClick(w->BTNvorige, Qt::LeftButton);
    EXPECT_EQ(w->CurrPage, 1);
    QTest::mouseClick(w->BTNvolgende, Qt::LeftButton);
    EXPECT_EQ(w->CDSh.RecordCount(), 1);
    w->close();
}

TEST_F(StatementFileLists, PayrollFilesBookOnce)
{
    auto *w = new TKSB1460Form(dm.get());
    ASSERT_EQ(w->CDSh.RecordCount(), 2);
    ASSERT_TRUE(select(*w, "SodaNr", 1));
    EXPECT_TRUE(enabled(*w, QStringLiteral("SODA-bestand Boeken")));
    press(*w, QStringLiteral("SODA-bestand Boeken"));
    // Booking changes the row in place: the same number is found again, now with the booked text
    // and a date, and its booking button is disabled so that it cannot go twice.
    ASSERT_TRUE(select(*w, "SodaNr", 1));
    EXPECT_EQ(cell(*w, 3), QStringLiteral("SODA-bestand geboekt"));
    EXPECT_FALSE(cell(*w, 5).isEmpty()); // the booking date
    EXPECT_FALSE(enabled(*w, QStringLiteral("SODA-bestand Boeken")));
    ASSERT_TRUE(select(*w, "SodaNr", 2));
    EXPECT_TRUE(cell(*w, 4).contains(QLatin1String("niet gelijk")));
    w->close();
}

} // namespace
