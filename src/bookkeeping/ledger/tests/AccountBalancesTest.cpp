// The balances per period of a ledger account driven against the stand-in: the sign of a
// result account, months and years with their totals, the chart's series per year in the
// comparison, and the analytic plans of the account listed once.
#include "LedgerFixture.h"

#include "KSB2000.h"
#include "KSB2011.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QBarSeries>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

namespace {

// Books documents straight into the database with line(), then open() looks up the account in the
// ledger window and hands that window's table to the balances window. The balances window
// therefore depends on the ledger window, which must outlive it.
class AccountBalancesTest : public LedgerFixture {
protected:
    void TearDown() override
    {
        // The balances window goes first, as it was given a pointer to the ledger window's table.
        window.reset();
        ledger.reset();
        ksb::ui::Presenter::instance().reset();
        LedgerFixture::TearDown();
    }
    // A booked line on the account, dated `date`; a document in another currency has its
    // rate, and a line its base amounts when they were booked apart from that rate.
    void line(const QString &brs, double debit, double credit, const QDate &date, double koers = 1, double dbbasis = 0,
              double crbasis = 0)
    {
        // A new number per call gives every line its own document; a test can use it afterwards to
        // add rows to the last one.
        ++volgnr;
        const double day = ksb::rtl::dateToDateTime(date);
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, bdatum, fdatum, "
                                 "koers) VALUES (1, 1, 'D', 'DIV', ?, 2, ?, ?, ?)"));
        for (const QVariant &v : QVariantList{volgnr, day, day, koers})
            q.addBindValue(v);
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, datum, db, cr, "
                                 "dbbasis, crbasis) VALUES (1, 1, 'D', 'DIV', ?, 1, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v : QVariantList{volgnr, brs, day, debit, credit, dbbasis, crbasis})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    void open(const QString &brs)
    {
        // This replaces the earlier ledger window, so a test that opens a second account resets
        // the balances window first.
        ledger = std::make_unique<TKSB2000Form>(dm.get());
        ledger->StelIn(QStringLiteral("MAIN"));
        // Searches on the first digit only, so the list may hold more accounts; Locate then makes
        // the wanted one current, and that is the row the balances window starts from.
        ledger->EDsel->setText(brs.left(1));
        ledger->Zoek();
        ASSERT_TRUE(ledger->CDSgrootboek.Locate(QStringLiteral("brs"), brs));
        window = std::make_unique<TKSB2011Form>(dm.get());
        window->SetPar(ledger->EDsel->text(), ledger->CBsel->currentIndex(), &ledger->CDSgrootboek);
        window->show();
    }
    QString cell(int row, int col) { return window->GRIDh->model()->index(row, col).data().toString(); }
    // -1 tells a table that was never opened from an empty result, which is 0.
    int rows() { return window->CDSh.Active() ? window->CDSh.RecordCount() : -1; }

    int year = QDate::currentDate().year();
    std::unique_ptr<TKSB2000Form> ledger;
    std::unique_ptr<TKSB2011Form> window;
};

} // namespace

TEST_F(AccountBalancesTest, AResultAccountIsReadWithItsSignTurnedPerMonthAndPerYear)
{
    const QDate start = ksb::rtl::toQDate(ClientVar::BJVanDatum);
    line(QStringLiteral("612000"), 100, 0, start);
    line(QStringLiteral("612000"), 50, 20, start.addMonths(1));
    line(QStringLiteral("550000"), 100, 0, start);
    open(QStringLiteral("612000"));
    ASSERT_EQ(rows(), 2) << "read at once for the current account";
    // 31 characters reach up to and including the space after the number; the rest of the title is
    // left open.
    EXPECT_EQ(window->windowTitle().left(31), QStringLiteral("Saldi GrootboekRekening 612000 "));
    EXPECT_EQ(cell(0, 0), TKSB2011Form::PeriodeTekst(start.month(), start.year()));
    // The first month has 100 debit and no credit: 0 - 100 = -100.
    EXPECT_EQ(cell(0, 3), QStringLiteral("-100.00")) << "a result account: credit minus debit";
    // The totals cover both months: 100 + 50 debit and 0 + 20 credit. The balance below is debit
    // minus credit, 150 - 20 = 130, so the turned sign applies to the rows and not to this field.
    EXPECT_EQ(window->EDtotdb->text(), QStringLiteral("150.00"));
    EXPECT_EQ(window->EDtotcr->text(), QStringLiteral("20.00"));
    EXPECT_EQ(window->EDsaldo->text(), QStringLiteral("130.00"));

    // The choice takes effect at the next click on the button; the two month rows then become one.
    window->RBjaar->setChecked(true);
    window->BTNtoon->click();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Jaar %1").arg(start.year()));

    // Another kind of account keeps the sign as booked.
    window.reset();
    open(QStringLiteral("550000"));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 3), QStringLiteral("100.00"));
}

TEST_F(AccountBalancesTest, ForeignLinesCountWithTheBaseAmountsTheyWereBookedWith)
{
    // A dollar invoice of 484.00 settled at its own rate (1.08: 522.72) on a statement at
    // 1.10, and a dollar line booked at the rate of its document (100.00 at 1.0833).
    const QDate start = ksb::rtl::toQDate(ClientVar::BJVanDatum);
    // The booked base amount must win: 484.00 at the document's 1.10 would give 532.40 instead of
    // 522.72.
    line(QStringLiteral("440000"), 484, 0, start, 1.10, 522.72, 0);
    // No base amounts here, so the rate is applied: 100 x 1.0833 = 108.33. The balance is then
    // 522.72 - 108.33 = 414.39.
    line(QStringLiteral("440000"), 0, 100, start, 1.0833);
    open(QStringLiteral("440000"));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(window->EDtotdb->text(), QStringLiteral("522.72"));
    EXPECT_EQ(window->EDtotcr->text(), QStringLiteral("108.33"));
    EXPECT_EQ(window->EDsaldo->text(), QStringLiteral("414.39"));
    // The ledger's list of accounts shows the same balance for the fiscal year.
    window.reset();
    ledger->RBboekjaar->setChecked(true);
    ledger->Zoek();
    ASSERT_TRUE(ledger->CDSgrootboek.Locate(QStringLiteral("brs"), QStringLiteral("440000")));
    // Compared as a floating point number, hence the margin of half a cent.
    EXPECT_NEAR(ledger->CDSgrootboek.FieldByName(QStringLiteral("Saldo")).AsFloat(), 414.39, 0.005);
}

TEST_F(AccountBalancesTest, TheComparisonDrawsOneSeriesPerYear)
{
    line(QStringLiteral("550000"), 10, 0, QDate(year - 1, 3, 5));
    line(QStringLiteral("550000"), 30, 0, QDate(year, 3, 5));
    line(QStringLiteral("550000"), 0, 5, QDate(year, 4, 5));
    open(QStringLiteral("550000"));
    // With both boxes cleared last year's line counts too, which gives three rows: March of last
    // year, and March and April of this year.
    window->CHvan->setChecked(false);
    window->CHtot->setChecked(false);
    window->BTNtoon->click();
    ASSERT_EQ(rows(), 3);
    window->CBsoort->setCurrentIndex(1); // lines
    EXPECT_EQ(window->Chart->series().size(), 1);
    // The chart follows this choice by itself, without another click on the button.
    window->CBbedragen->setCurrentIndex(1);
    ASSERT_EQ(window->Chart->series().size(), 2);
    QStringList names;
    for (QAbstractSeries *s : window->Chart->series())
        names << s->name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Jaar %1").arg(year - 1), QStringLiteral("Jaar %1").arg(year)}));
    // The years are in ascending order, so index 1 is the current one. The cast holds only while
    // lines are the chosen kind.
    const auto *current = static_cast<QLineSeries *>(window->Chart->series()[1]);
    ASSERT_EQ(current->count(), 12);
    // Points count from 0 for January: March is 2 and April is 3, where 0 - 5 gives -5. A month
    // without bookings still has its point, at zero.
    EXPECT_DOUBLE_EQ(current->at(2).y(), 30);
    EXPECT_DOUBLE_EQ(current->at(3).y(), -5);
    EXPECT_DOUBLE_EQ(current->at(0).y(), 0);
    window->CBsoort->setCurrentIndex(0); // bars: one set per year
    ASSERT_EQ(window->Chart->series().size(), 1);
    // The count of a bar series is its number of sets, so both years share one series.
    EXPECT_EQ(static_cast<QBarSeries *>(window->Chart->series()[0])->count(), 2);
}

TEST_F(AccountBalancesTest, ThePlansOfTheAccountAreListedOnce)
{
    line(QStringLiteral("613000"), 80, 0, ksb::rtl::toQDate(ClientVar::BJVanDatum));
    QSqlQuery q(db());
    // Splits the line of 80 just booked into two parts of 40 on one plan, each with its own
    // analytic account. Using volgnr again ties them to that document.
    for (int i : {1, 2})
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                          "volgnr2, brs, plankode, arek, db) VALUES (1, 1, 'D', 'DIV', %1, 1, 0, %2, "
                                          "'613000', 'KOST', '%3', 40)")
                               .arg(volgnr)
                               .arg(i)
                               .arg(i == 1 ? QStringLiteral("100100") : QStringLiteral("100200"))))
            << q.lastError().text().toStdString();
    open(QStringLiteral("613000"));
    // The second click shows that reading again does not add the same plan and accounts once more.
    for (int press = 0; press < 2; ++press)
        window->BTNplannen->click();
    ASSERT_EQ(window->SLplankode, QStringList{QStringLiteral("KOST")});
    EXPECT_EQ(window->CBplan->count(), 1);
    EXPECT_EQ(window->SLarek, (QStringList{QStringLiteral("100100"), QStringLiteral("100200")}));
    window->CBarek->setCurrentIndex(1);
    window->BTNtoon2->click();
    ASSERT_EQ(rows(), 1);
    // 40 rather than the 80 of the whole line shows that the filter worked; both parts have the
    // same amount, so either account would give it.
    EXPECT_EQ(cell(0, 1), QStringLiteral("40.00")) << "narrowed to the analytic account";

    // Switching the selection away hides the second tab. Switching back shows it again but leaves
    // the plan unchosen.
    window->CBselectie->setCurrentIndex(1);
    EXPECT_FALSE(window->PC->isTabVisible(1));
    window->CBselectie->setCurrentIndex(0);
    EXPECT_TRUE(window->PC->isTabVisible(1));
    EXPECT_EQ(window->CBplan->currentIndex(), -1) << "no plan chosen: the next read sends none";
}

TEST_F(AccountBalancesTest, EnterMovesToTheNextField)
{
    // Nothing is booked here: the account only has to be found in the ledger's list.
    open(QStringLiteral("612000"));
    EXPECT_TRUE(enterMovesOn(window->CBbedragen));
}

// GoogleTest skips a test with this prefix unless disabled tests are asked for. It saves pictures
// and compares none.
TEST_F(AccountBalancesTest, DISABLED_Screenshot)
{
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS", QStringLiteral("/tmp"));
    // Months 3 and 6 also get a credit of 25, so March ends at 30 - 25 = 5 and June at 60 - 25 =
    // 35. Each month has a line, hence the eight rows below.
    for (int m = 1; m <= 8; ++m)
        line(QStringLiteral("550000"), 10 * m, m % 3 ? 0 : 25, QDate(year, m, 5));
    open(QStringLiteral("550000"));
    window->resize(1280, 760);
    window->CHvan->setChecked(false);
    window->CHtot->setChecked(false);
    window->BTNtoon->click();
    ASSERT_EQ(rows(), 8);
    window->CHbedragen->setChecked(true);
    for (int kind : {0, 2}) {
        window->CBsoort->setCurrentIndex(kind);
        window->CH3D->setChecked(kind == 2);
        // Runs the event loop for a moment, so the chart can be drawn before the window is
        // captured.
        QTest::qWait(200);
        window->grab().save(out + QStringLiteral("/balances-%1.png").arg(kind));
    }
}
