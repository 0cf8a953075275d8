// The creation dialogs of the client listing and the IC listing: the pre-check's counts
// of unfinished documents (stored in the stand-in's document store), their icons, the
// provisional question and the rule that a changed choice asks for a new check.
#include "ReturnFixture.h"

#include "DocumentCounters.h"
#include "KSB3220.h"
#include "KSB3301.h"

#include "DateTime.h"
#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Starts every test from empty document tables, so the counts the dialogs show come only from
// documents the test adds itself.
class CreationDialogs : public ReturnFixture {
protected:
    void SetUp() override
    {
        ReturnFixture::SetUp();
        exec(QStringLiteral("DELETE FROM doc_lines"));
        exec(QStringLiteral("DELETE FROM doc_headers"));
    }
    // An unfinished (status 0) document of that kind with one line on that day.
    void document(const char *soortdoc, const QDate &day)
    {
        // Raised before use, so the first document gets number 1. The header and its line share
        // the number, which ties them together.
        ++m_doc;
        exec(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                            "(1, 9, ?, 'X', ?, 0)"),
             {QLatin1String(soortdoc), m_doc});
        // The header is stored without a date; the day stands on the line only, so that is where a
        // check on a period can find it.
        exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, datum) VALUES "
                            "(1, 9, ?, 'X', ?, 1, ?)"),
             {QLatin1String(soortdoc), m_doc, ksb::rtl::dateToDateTime(day)});
    }
    // Begins at 0 for every test, because GoogleTest makes a new fixture object each time.
    int m_doc = 0;
};

// Covers the whole path of the client listing: fixed year, check, refused question, accepted
// question, and a change that makes the check stale. Three sales documents count as errors here
// and the financial one as a warning.
TEST_F(CreationDialogs, ClientListingPreCheckAndProvisionalQuestion)
{
    const int year = QDate::currentDate().year() - 1;
    for (int i = 0; i < 3; ++i)
        document("V", QDate(year, 5, 10 + i));
    document("F", QDate(year, 6, 1));
    TKSB3220Form form(dm.get());
    EXPECT_EQ(form.EDminimum->text(), QStringLiteral("250.00")) << "bookkeeping parameter row 23";
    // Opened with a given year, the dialog locks the year field; the next test opens it with zeros
    // and finds the field free.
    form.Opstarten(1, year);
    EXPECT_FALSE(form.EDjaar->isEnabled());
    EXPECT_FALSE(form.BTNok->isEnabled()) << "only after a pre-check";

    // Three sales and one financial document make 4 unfinished in all, but CurrXTotal holds only
    // the 3 errors. The total's icon follows the more serious of the two kinds.
    QTest::mouseClick(form.BTNcontrole, Qt::LeftButton);
    EXPECT_EQ(form.Tellers->EDverk->text(), QStringLiteral("3"));
    EXPECT_EQ(form.Tellers->EDonafgewerkt->text(), QStringLiteral("4"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Totaal), QStringLiteral("Error_red.svg"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Verkoop), QStringLiteral("Error_red.svg"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Financieel), QStringLiteral("warning_red.svg"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Aankoop), QString());
    EXPECT_EQ(form.CurrXTotal, 3);

    auto &p = Presenter::instance();
    // The answer has to be registered before the click, since the click itself brings up the
    // question.
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(form.BTNok, Qt::LeftButton);
    EXPECT_EQ(form.result(), 0) << "Nee keeps the dialog open";
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn nog 3 Fout(en).\nEen voorlopige BTW-Listing Opmaken? ")});
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // No second check is needed after "Nee": the counts still stand and Ok stays available.
    QTest::mouseClick(form.BTNok, Qt::LeftButton);
    EXPECT_EQ(form.result(), 1);

    // A changed choice clears the counts until the next check.
    form.CHminimum->setChecked(false);
    EXPECT_FALSE(form.BTNok->isEnabled());
    EXPECT_EQ(form.Tellers->EDverk->text(), QStringLiteral("0"));
}

// One unfinished purchase gives its own count the error icon, yet the total shows just a warning
// and CurrXTotal stays 0, so the dialog closes without a question.
TEST_F(CreationDialogs, SupplierListingWithOnlyPurchasesAsksNothing)
{
    const int year = QDate::currentDate().year() - 1;
    document("A", QDate(year, 2, 1));
    TKSB3220Form form(dm.get());
    // Without a given year the dialog proposes last year and leaves the field open for change.
    form.Opstarten(0, 0);
    EXPECT_TRUE(form.EDjaar->isEnabled());
    EXPECT_EQ(form.EDjaar->value(), year);
    form.CBsel->setCurrentIndex(1);
    QTest::mouseClick(form.BTNcontrole, Qt::LeftButton);
    EXPECT_EQ(form.CurrXTotal, 0);
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Totaal), QStringLiteral("warning_red.svg"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Aankoop), QStringLiteral("Error_red.svg"));
    // F12 takes the same way out as the Ok button. No answer is registered, because no question
    // may appear.
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_EQ(form.result(), 1);
    EXPECT_TRUE(messages().isEmpty());
}

// Checks first how a period code becomes a date range, then counts documents placed on and just
// past the edges of a month.
TEST_F(CreationDialogs, IcListingPeriodsAndCounts)
{
    TKSB3301Form form(dm.get());
    // Code 32 is the second quarter, so the range runs from 1 April to 30 June.
    form.OpstartParam(1, 2025, 32);
    EXPECT_EQ(form.CBkw->currentText(), QStringLiteral("2e Kwartaal"));
    EXPECT_EQ(form.EDjaar->value(), 2025);
    EXPECT_FALSE(form.CBkw->isEnabled());
    EXPECT_EQ(form.PeriodeDatums(), std::make_pair(QDate(2025, 4, 1), QDate(2025, 6, 30)));
    form.OpstartParam(0, 0, 0);
    EXPECT_EQ(form.EDjaar->value(), QDate::currentDate().year() - 1);
    EXPECT_EQ(form.CBkw->currentIndex(), 0);

    // February of a leap year runs to the 29th.
    document("A", QDate(2024, 2, 29));
    // With the document on the 29th this covers both ends of February; the sales document of 1
    // March falls one day outside.
    document("A", QDate(2024, 2, 1));
    document("F", QDate(2024, 2, 15));
    document("V", QDate(2024, 3, 1));
    form.EDjaar->setValue(2024);
    // Index 0 is January, so index 1 selects February.
    form.CBkw->setCurrentIndex(1);
    EXPECT_EQ(form.PeriodeDatums(), std::make_pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_FALSE(form.BTNok->isEnabled()) << "Ok only after a check";
    QTest::mouseClick(form.BTNcontrole, Qt::LeftButton);
    // Two purchases and one financial document give 3 in all. The purchases are the 2 errors in
    // the question below, although their own icon is the warning one.
    EXPECT_EQ(form.Tellers->EDaank->text(), QStringLiteral("2"));
    EXPECT_EQ(form.Tellers->EDverk->text(), QStringLiteral("0")) << "the 1st of March is outside";
    EXPECT_EQ(form.Tellers->EDonafgewerkt->text(), QStringLiteral("3"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Totaal), QStringLiteral("Error_red.svg"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Aankoop), QStringLiteral("warning_red.svg"));
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Verkoop), QString());

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(form.BTNok, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn nog 2 fout(en) en 1 waarschuwing(en).\nEen voorlopige "
                                                     "IC-Listing opmaken? ")});
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.CurrXTotal, 2) << "a provisional listing";

    // A changed status asks for a new check.
    form.CBstatus->setCurrentIndex(1);
    EXPECT_FALSE(form.BTNok->isEnabled());
    EXPECT_EQ(form.Tellers->EDonafgewerkt->text(), QStringLiteral("0"));
    EXPECT_EQ(form.CurrXTotal, 0);
}

// A single document of kind D within the quarter yields a warning and no error, which leads to a
// differently worded question.
TEST_F(CreationDialogs, IcListingWithOnlyMiscellaneousWarns)
{
    document("D", QDate(2024, 5, 3));
    TKSB3301Form form(dm.get());
    form.OpstartParam(1, 2024, 32);
    QTest::mouseClick(form.BTNcontrole, Qt::LeftButton);
    EXPECT_EQ(form.Tellers->Icon(TDocumentCounters::Totaal), QStringLiteral("warning_red.svg"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(form.BTNok, Qt::LeftButton);
    // Without errors the text leaves out the error part and asks whether to make the listing
    // anyway, not whether to make a provisional one.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn nog 1 waarschuwing(en).\nIC-Listing toch opmaken? ")});
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.CurrXTotal, 0) << "not provisional";
}

} // namespace
