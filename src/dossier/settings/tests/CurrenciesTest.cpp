// The currencies and their dated rates as the user keeps them: the currency dialog's Ok
// rule, adding and editing through the list (the code and the row kept), the rates of
// one currency only, and a rate entered being the one an entry reads for its date.
#include "DOS9020.h"
#include "DOS9020b.h"
#include "DOS9021.h"
#include "DOS9021b.h"
#include "DossierSettingsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ServerMethods.h"

#include <QDate>
#include <QSpinBox>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class Currencies : public DossierSettingsFixture {};

// Types each combination into a fresh dialog and holds the Ok button and F12 to the same
// expectation. The last case leaves the symbol empty and gives -1.5, so a rate of zero is refused
// but a negative one is not.
TEST_F(Currencies, TheDialogNeedsACodeADescriptionAndARateOtherThanZero)
{
    const struct {
        const char *name, *afk, *oms, *koers;
        bool ok;
    } cases[] = {{"all filled", "GBP", "Pond", "0.85", true},
                 {"no code", "", "Pond", "0.85", false},
                 {"no description", "GBP", "", "0.85", false},
                 {"rate 0", "GBP", "Pond", "0", false},
                 {"symbol and decimals free", "X", "Iets", "-1.5", true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TDOS9020bForm d(nullptr);
        d.StelIn(QStringLiteral("I"));
        QTest::keyClicks(d.EDafk, QLatin1String(k.afk));
        QTest::keyClicks(d.EDoms, QLatin1String(k.oms));
        // Emptied first, as typed keys would otherwise join the text already in the field.
        d.EDkoers->clear();
        QTest::keyClicks(d.EDkoers, QLatin1String(k.koers));
        EXPECT_EQ(d.BTNok->isEnabled(), k.ok);
        press(d.EDoms, Qt::Key_F12);
        // A refused F12 leaves the result at its initial 0; 2 would mean that the dialog was
        // cancelled.
        EXPECT_EQ(d.result(), k.ok ? 1 : 0);
        d.hide();
    }
}

TEST_F(Currencies, AddingAndEditingKeepTheCodeAndTheRow)
{
    TDOS9020Form w(dm.get(), nullptr);
    ASSERT_EQ(w.CDSh.RecordCount(), 2); // EUR, USD
    // Queued before the key is pressed, because the dialog opens while that key is handled and the
    // lines after it expect the finished result.
    Presenter::instance().answer(QStringLiteral("DOS9020bForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDafk"), QStringLiteral("GBP"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Pond"));
        Presenter::setText(d, QStringLiteral("EDsymbool"), QStringLiteral("L"));
        Presenter::setText(d, QStringLiteral("EDkoers"), QStringLiteral("0.856712345678"));
        d.findChild<QSpinBox *>(QStringLiteral("SBdec"))->setValue(3);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press(w.GRIDh, Qt::Key_Insert);
    // Twelve decimals are entered and eight are kept, rounded: 0.856712345678 is stored as
    // 0.85671235.
    EXPECT_EQ(column(QStringLiteral("SELECT afk || '|' || munt || '|' || symbool || '|' || koers || '|' || muntdec FROM dosmu "
                                    "WHERE dossierid = 1 AND afk = 'GBP'")),
              QStringList{QStringLiteral("GBP|Pond|L|0.85671235|3")});
    EXPECT_EQ(currentRow(w.GRIDh), 1) << "after adding, the first row";

    // Edit the third row (USD after GBP was added): the code cannot be reached and is sent
    // as it was; the third row is current again.
    w.CDSh.SetRecNo(3);
    // Model rows count from 0 and record numbers from 1, so row 2 here is record 3.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(2, 0));
    Presenter::instance().answer(QStringLiteral("DOS9020bForm"), [](QDialog &d) {
        auto &dialog = static_cast<TDOS9020bForm &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wijzigen Munt"));
        // isEnabledTo looks no higher than the dialog, so a disabled window above it cannot make
        // this pass.
        EXPECT_FALSE(dialog.EDafk->isEnabledTo(&dialog));
        EXPECT_EQ(dialog.EDafk->text(), QStringLiteral("USD"));
        // setText also changes a disabled field. If the dialog sent this field instead of the code
        // it was opened with, XXX would reach the table and the check below would find it.
        dialog.EDafk->setText(QStringLiteral("XXX")); // not what is sent
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Amerikaanse dollar"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press(w.GRIDh, Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT munt FROM dosmu WHERE dossierid = 1 AND afk = 'USD'")),
              QStringList{QStringLiteral("Amerikaanse dollar")});
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM dosmu WHERE afk = 'XXX'")).isEmpty());
    EXPECT_EQ(currentRow(w.GRIDh), 3);
    // Both queued answers were used, so both keys did open their dialog.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);

    // Closing reads the data module's currency cache again.
    w.close();
    QStringList cached;
    for (dm->CDSmu.First(); !dm->CDSmu.Eof(); dm->CDSmu.Next())
        cached << dm->CDSmu.FieldByName(QStringLiteral("afk")).AsString();
    EXPECT_TRUE(cached.contains(QStringLiteral("GBP")));
}

// Stores two rates under A'B and one under AB. Losing the quote would bring in the rate 9 of AB,
// and a quote taken as SQL would break the query, so exactly two records show that the code went
// through whole.
TEST_F(Currencies, ACodeWithAQuoteSelectsItsOwnRatesOnly)
{
    sql(QStringLiteral("INSERT INTO dosmu (dossierid, afk, symbool, muntdec, koers, munt) VALUES (1, 'A''B', '', 2, 2, 'Quote')"));
    sql(QStringLiteral("INSERT INTO doskoersen (dossierid, afk, volgnr, van, tot, koers) VALUES (1, 'A''B', 1, 46000, 46000, 2.5), "
                       "(1, 'A''B', 2, 46100, 46100, 2.6), (1, 'AB', 1, 46000, 46000, 9)"));
    TDOS9021Form rates(dm.get(), nullptr);
    // The blanks around the description are there to be dropped from the caption.
    rates.OpenKoersen(QStringLiteral("A'B"), QStringLiteral(" Quote "), 2);
    EXPECT_EQ(rates.LBLmunt->text(), QStringLiteral("Quote (A'B)"));
    ASSERT_EQ(rates.CDSh.RecordCount(), 2);
    // The rate 2.6 belongs to day 46100, the later of the two, and is shown with eight decimals.
    EXPECT_EQ(rates.GRIDh->model()->index(0, 1).data().toString(), QStringLiteral("2.60000000")) << "newest first";
    EXPECT_EQ(rates.GRIDh->model()->index(1, 0).data().toString(),
              ksb::rtl::toQDate(46000).toString(QStringLiteral("dd/MM/yyyy")));
}

// Follows one rate from the dialog through the table to the server's lookup. The date is 15 June
// of the current year, so the test does not age with the first day that the dialog proposes.
TEST_F(Currencies, ARateEnteredIsTheOneAnEntryReadsForItsDate)
{
    TDOS9021Form rates(dm.get(), nullptr);
    rates.OpenKoersen(QStringLiteral("USD"), QStringLiteral("Dollar"), 1.08);
    const int year = QDate::currentDate().year();
    const double date = ksb::rtl::dateToDateTime(QDate(year, 6, 15));
    Presenter::instance().answer(QStringLiteral("DOS9021bForm"), [date](QDialog &d) {
        auto &dialog = static_cast<TDOS9021bForm &>(d);
        EXPECT_EQ(dialog.EDvan->Date(), ClientVar::BJVanDatum) << "the first day of the year";
        EXPECT_EQ(dialog.EDkoers->FloatValue(), 1.08) << "the currency's rate";
        dialog.EDkoers->clear();
        QTest::keyClicks(dialog.EDkoers, QStringLiteral("0"));
        EXPECT_FALSE(dialog.BTNok->isEnabled());
        dialog.EDkoers->setText(QStringLiteral("1.123456789"));
        dialog.EDvan->SetDate(date);
        press(dialog.EDkoers, Qt::Key_F12);
    });
    press(rates.GRIDh, Qt::Key_Insert);
    // One date was entered, so van and tot are equal, and 1.123456789 is rounded to eight
    // decimals.
    EXPECT_EQ(column(QStringLiteral("SELECT van || '|' || tot || '|' || koers FROM doskoersen WHERE dossierid = 1 AND "
                                    "afk = 'USD' AND van = %1").arg(date)),
              QStringList{QStringLiteral("%1|%1|1.12345679").arg(date)});
    // The dollar had two rates before this one.
    ASSERT_EQ(rates.CDSh.RecordCount(), 3);
    EXPECT_EQ(currentRow(rates.GRIDh), 1);
    EXPECT_EQ(rates.CDSh.FieldByName(QStringLiteral("koers")).AsFloat(), 1.12345679) << "newest first";

    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    // A day later the entered rate still holds, although its own tot has passed. A day earlier it
    // does not count yet, and the lookup gives 1.08.
    EXPECT_DOUBLE_EQ(proxy.B_LeesKoers(QStringLiteral("USD"), date + 1)->DPar1, 1.12345679);
    EXPECT_DOUBLE_EQ(proxy.B_LeesKoers(QStringLiteral("USD"), date - 1)->DPar1, 1.08);

    // Deleting the current (newest) rate after the question.
    press(rates.GRIDh, Qt::Key_Delete);
    // Back to the two rates from before. The one message is the question itself.
    EXPECT_EQ(rates.CDSh.RecordCount(), 2);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Weet U het zeker ? ")});
}

} // namespace
