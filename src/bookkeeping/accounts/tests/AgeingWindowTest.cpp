// The ageing window driven as a user would against the demo stand-in: a selection of one
// customer and one supplier with invoices around the bucket limits, a credit note, a
// financial line, a line without due date and one not yet due; the totals and shares,
// the only-this-relation switch and a new calculation date.
#include "AccountsFixture.h"

#include "KSB2112.h"

#include "DOS500Objects.h"
#include "Format.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kNummer = QStringLiteral("000020/000");

class AgeingWindowTest : public AccountsFixture {
protected:
    void TearDown() override
    {
        window.reset();
        AccountsFixture::TearDown();
    }
    // Customer and supplier 000020 (a number search covers both kinds).
    void open()
    {
        auto sel = ksb::datasnap::makeRecord<TADRSel>();
        sel->Kl = QStringLiteral("KL");
        sel->Selop = 2;
        sel->Sel = kNummer;
        window = std::make_unique<TKSB2112Form>(dm.get());
        window->SetPar(*sel, -1, -1, false, false);
        window->show();
    }
    QDate days(int n) { return QDate::currentDate().addDays(n); }
    // The calculated amounts of the row of a document: open amount and bucket columns.
    QList<double> row(int volgnr)
    {
        auto &t = window->CDSh;
        EXPECT_TRUE(t.Locate(QStringLiteral("volgnr"), volgnr));
        QList<double> v;
        for (const char *f : {"CFtotaal", "CFniet", "CF30", "CF3060", "CF6090", "CF90"})
            v << t.FieldByName(QLatin1String(f)).AsFloat();
        return v;
    }
    static QString money(double v) { return ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), v); }

    std::unique_ptr<TKSB2112Form> window;
};

} // namespace

TEST(AgeingBucket, StrictLimitsInOrder)
{
    const struct {
        double open, days;
        int bucket;
    } cases[] = {{100, 45, 2}, {100, 30, 2}, {100, 29, 1}, {100, 90, 4}, {100, 89, 3}, {-80, 200, 0},
                 {100, -1, 0}, {100, -3, 0}, {0, 10, 1},   {100, 0, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(AgeingBucket(c.open, c.days, 30, 60, 90), c.bucket) << c.open << " " << c.days;
}

TEST_F(AgeingWindowTest, SplitsTheOpenLinesOfTheSelectionIntoBuckets)
{
    open();
    EXPECT_FALSE(window->BTNinsertbo->isVisible());
    EXPECT_FALSE(window->CDSh.Active()) << "opens empty until the user searches";
    const QStringList heads = [&] {
        QStringList h;
        for (int c = 10; c <= 13; ++c)
            h << window->GRIDh->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    }();
    EXPECT_EQ(heads, (QStringList{"< 30", "30-60", "60-90", "> 90"}));

    const int due45 = book("V", QStringLiteral("K"), kNummer, 100, 0, 2, days(-45), days(-50));
    const int due29 = book("V", QStringLiteral("K"), kNummer, 10, 0, 2, days(-29), days(-40));
    const int due90 = book("V", QStringLiteral("K"), kNummer, 20, 0, 2, days(-90), days(-95));
    const int notDue = book("V", QStringLiteral("K"), kNummer, 30, 0, 2, days(5), days(-2));
    const int credit = book("V", QStringLiteral("K"), kNummer, 0, 80, 2, days(-200), days(-210), "C");
    const int financial = book("F", QStringLiteral("K"), kNummer, 40, 0, 2, days(-300), days(-300));
    const int noDue = book("V", QStringLiteral("K"), kNummer, 50, 0, 2, QDate(1899, 12, 30), days(-3));
    const int supplier = book("A", QStringLiteral("L"), kNummer, 0, 250, 2, days(-61), days(-70));
    book("V", QStringLiteral("K"), kNummer, 999, 0, 1, days(-61), days(-70)); // provisional: not listed
    window->BTNzoek->click();
    ASSERT_TRUE(window->CDSh.Active());
    EXPECT_EQ(window->CDSh.RecordCount(), 8);

    EXPECT_EQ(row(due45), (QList<double>{100, 0, 0, 100, 0, 0}));
    EXPECT_EQ(row(due29), (QList<double>{10, 0, 10, 0, 0, 0}));
    EXPECT_EQ(row(due90), (QList<double>{20, 0, 0, 0, 0, 20}));
    EXPECT_EQ(row(notDue), (QList<double>{30, 30, 0, 0, 0, 0}));
    EXPECT_EQ(row(credit), (QList<double>{-80, -80, 0, 0, 0, 0}));
    EXPECT_EQ(row(financial), (QList<double>{40, 40, 0, 0, 0, 0}));
    EXPECT_EQ(row(noDue), (QList<double>{50, 0, 0, 0, 0, 50}));
    EXPECT_EQ(row(supplier), (QList<double>{250, 0, 0, 0, 250, 0}));

    // Totals and shares over the listed rows: 420 open, of which -10 not overdue.
    EXPECT_EQ(window->EDtotaal->text(), money(420));
    EXPECT_EQ(window->EDniet->text(), money(-10));
    EXPECT_EQ(window->ED90->text(), money(70));
    EXPECT_EQ(window->ED6090p->text(), QStringLiteral("59.52%"));
    EXPECT_EQ(window->EDnietp->text(), QStringLiteral("-2.38%"));

    // Only this relation: the supplier's line alone; the totals stay as they were.
    ASSERT_TRUE(window->CDSh.Locate(QStringLiteral("volgnr"), supplier));
    window->GRIDh->selectRow(window->CDSh.RecNo() - 1);
    window->BTNselectcurrent->click();
    EXPECT_EQ(window->CDSh.RecordCount(), 1);
    EXPECT_TRUE(window->PM_SelectCurrent->text().startsWith(QStringLiteral("Wis selectie van ")));
    EXPECT_EQ(window->EDtotaal->text(), money(420));
    window->BTNselectcurrent->click();
    EXPECT_EQ(window->CDSh.RecordCount(), 8);

    // A calculation date ten days on moves the rows and the totals together.
    window->EDtotdatum->setDate(days(10));
    EXPECT_EQ(row(due29), (QList<double>{10, 0, 0, 10, 0, 0}));
    EXPECT_EQ(row(notDue), (QList<double>{30, 0, 30, 0, 0, 0}));
    EXPECT_EQ(window->ED30->text(), money(30));
}

TEST_F(AgeingWindowTest, AnEmptyListShowsZeroShares)
{
    open();
    window->BTNzoek->click();
    ASSERT_TRUE(window->CDSh.Active());
    EXPECT_EQ(window->CDSh.RecordCount(), 0);
    for (QLineEdit *e : {window->EDnietp, window->ED30p, window->ED3060p, window->ED6090p, window->ED90p})
        EXPECT_EQ(e->text(), QStringLiteral("0.00%"));
}
