// The turnover window driven as a user would against the demo stand-in: per month for the
// current relation and for the whole selection, the list's totals, the views redrawn from
// the rows already read, and the relation list followed after a pause.
#include "AccountsFixture.h"

#include "KSB2110.h"

#include "DOS500Objects.h"
#include "Format.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPercentBarSeries>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTableView>

namespace {

// The window titles below show the hotel under the same number, K-000010/000 against L-000010/000,
// so only the kind letter tells customer and supplier apart.
const QString kTransport = QStringLiteral("000010/000");

class TurnoverWindowTest : public AccountsFixture {
protected:
    // The window holds a pointer to the fixture's relationList, so it is destroyed before the
    // fixture is torn down.
    void TearDown() override
    {
        window.reset();
        AccountsFixture::TearDown();
    }
    void open()
    {
        relations({{QStringLiteral("K"), kHotel, QStringLiteral("Hotel Zeezicht")},
                   {QStringLiteral("L"), kTransport, QStringLiteral("Transport Janssens")}});
        auto sel = ksb::datasnap::makeRecord<TADRSel>();
        sel->Kl = QStringLiteral("KL");
        sel->Sel = QStringLiteral("%");
        window = std::make_unique<TKSB2110Form>(dm.get());
        // The whole demo history, not only the open fiscal year.
        window->CHBvan->setChecked(false);
        window->CHBtot->setChecked(false);
        // Ownership of the selection record moves to the window, while the relation list is passed
        // by address and must outlive it. The date boxes are cleared beforehand, so the first load
        // already covers the full history.
        window->SetPar(std::move(sel), &relationList);
        window->show();
    }
    // Returns null unless the chart holds exactly one series and that is a bar series, so
    // leftovers from an earlier view show up as a failure in the callers.
    QAbstractBarSeries *bars()
    {
        const auto series = window->Chart->series();
        return series.size() == 1 ? qobject_cast<QAbstractBarSeries *>(series.first()) : nullptr;
    }
    // Labels come in the order the sets were added, which the tests compare too. Without a usable
    // series the list is empty.
    QStringList setNames()
    {
        QStringList names;
        if (auto *s = bars())
            for (QBarSet *set : s->barSets())
                names << set->label();
        return names;
    }
    // Computes the expected total straight from the tables, independent of the window. Credit
    // documents count negative: an invoice of 121.00 and a credit of 21.00 give 100.00. Kind V is
    // summed for the hotel and any other kind for the transport firm; no matching rows give 0.
    double stored(const char *kind)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN h.fc = 'C' THEN -h.totaal ELSE h.totaal END), 0) FROM "
                                 "doc_headers h WHERE h.status = 2 AND h.soortdoc = ? AND h.klnr = ?"));
        q.addBindValue(QLatin1String(kind));
        q.addBindValue(*kind == 'V' ? kHotel : kTransport);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toDouble();
    }
    static QString money(double v) { return ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), v); }

    std::unique_ptr<TKSB2110Form> window;
};

} // namespace

TEST_F(TurnoverWindowTest, OneRelationPerMonthThenTheWholeSelection)
{
    open();
    window->BTNzoek->click();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Omzet/Btw K-000010/000 - (Hotel Zeezicht)"));
    ASSERT_GE(window->CDSh.RecordCount(), 12);
    // Must be compared before doc_headers is emptied below, since stored() would then return 0.
    EXPECT_EQ(window->EDtotOmzet->text(), money(stored("V")));
    EXPECT_TRUE(window->GRIDh->isColumnHidden(3));
    EXPECT_FALSE(window->GRIDh->isColumnHidden(1));
    EXPECT_EQ(setNames(), QStringList{QStringLiteral("Omzet Klant")});
    EXPECT_TRUE(window->CDSh.FieldByName(QStringLiteral("CFper")).AsString().endsWith(
        QString::number(window->CDSh.FieldByName(QStringLiteral("jaar")).AsInteger())));

    // The whole selection: customers and suppliers.
    window->CBsel->setCurrentIndex(1);
    // No click on the search button here: changing the combo box has to reload by itself, and
    // before setCurrentIndex returns.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Omzet/Btw van Selectie : %"));
    EXPECT_FALSE(window->GRIDh->isColumnHidden(3));
    // Kept as the number of periods, for the axis length and to show at the end that the rows were
    // not read again.
    const int periods = window->CDSh.RecordCount();
    EXPECT_EQ(setNames(), (QStringList{QStringLiteral("Omzet Klant"), QStringLiteral("Omzet Lev")}));
    // The cast tells side-by-side bars from the other views, because the stacked and percent
    // series derive from QAbstractBarSeries and not from QBarSeries.
    ASSERT_TRUE(qobject_cast<QBarSeries *>(bars()));

    // The views are drawn from the rows already read: the store may be empty meanwhile.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM doc_headers")));
    window->CBWeergave->setCurrentIndex(2);
    auto *stacks = qobject_cast<QStackedBarSeries *>(bars());
    ASSERT_TRUE(stacks);
    EXPECT_EQ(setNames(), (QStringList{QStringLiteral("BTW Klant"), QStringLiteral("Omzet-BTW Klant"),
                                       QStringLiteral("BTW Lev"), QStringLiteral("Omzet-BTW Lev")}));
    // Two stacks per period: the customer's in the first slot, the supplier's in the second.
    auto *axis = qobject_cast<QBarCategoryAxis *>(window->Chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    // With 12 periods the axis has 24 categories. Period p uses slot 2p for the customer and 2p +
    // 1 for the supplier, so p = 3 fills slots 6 and 7.
    EXPECT_EQ(axis->count(), 2 * periods);
    const QBarSet *customerVat = stacks->barSets().at(0), *supplierVat = stacks->barSets().at(2);
    double customerTotal = 0, supplierTotal = 0;
    for (int p = 0; p < periods; ++p) {
        // A stacked series piles its sets on one category, so each party must be zero in the
        // other's slot or the two would merge into one bar.
        EXPECT_EQ(customerVat->at(2 * p + 1), 0);
        EXPECT_EQ(supplierVat->at(2 * p), 0);
        customerTotal += stacks->barSets().at(0)->at(2 * p) + stacks->barSets().at(1)->at(2 * p);
        supplierTotal += stacks->barSets().at(2)->at(2 * p + 1) + stacks->barSets().at(3)->at(2 * p + 1);
    }
    EXPECT_GT(customerTotal, 0);
    EXPECT_GT(supplierTotal, 0);
    window->CBWeergave->setCurrentIndex(3);
    EXPECT_TRUE(qobject_cast<QPercentBarSeries *>(bars()));
    EXPECT_EQ(window->CDSh.RecordCount(), periods);
}

TEST_F(TurnoverWindowTest, FollowsTheRelationListAfterAPause)
{
    open();
    // Moves to the supplier without pressing search. The dataset becoming active is the sign that
    // the delayed load has run.
    relationList.Next();
    ASSERT_TRUE(waitFor([&] { return window->CDSh.Active(); }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Omzet/Btw L-000010/000 - (Transport Janssens)"));
    EXPECT_EQ(window->edomzetL->text(), money(stored("A")));
    EXPECT_EQ(setNames(), QStringList{QStringLiteral("Omzet Lev")});
}

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for; it only
// produces pictures for viewing.
TEST_F(TurnoverWindowTest, DISABLED_Screenshot)
{
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS", QStringLiteral("/tmp"));
    open();
    window->resize(1280, 760);
    window->CBsel->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return window->CDSh.Active(); }));
    for (int view : {0, 2}) {
        window->CBWeergave->setCurrentIndex(view);
        // Keeps the event loop running so the chart can lay out and paint before it is grabbed.
        // The loop leaves turnover-0.png and turnover-2.png.
        QTest::qWait(200);
        window->grab().save(out + QStringLiteral("/turnover-%1.png").arg(view));
    }
}
