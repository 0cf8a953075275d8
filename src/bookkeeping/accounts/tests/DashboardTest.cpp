// The dashboard driven as a user would against the demo stand-in: the periods of the demo
// parameter rows, the period editor, folding the results, each side panel with the demo
// figures; and the pure parts (periods, balance rows, bank chart labels, ageing).
#include "Assets.h"
#include "AccountsFixture.h"

#include "Answers.h"

#include "KSB2610.h"
#include "KSB2012.h"
#include "LedgerWindows.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "QVCalendar.h"
#include "TFDJSONDataSets.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHelpEvent>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>

#include <cmath>

using ksb::rtl::dateToDateTime;
using ksb::ui::Presenter;

namespace {

// The pattern is the one the fixture puts in ClientVar::FormatB, so an expected text differs from
// a shown one only when the amounts differ.
QString money(double v)
{
    return ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), v);
}

// The amounts a chart writes on its bars, in the order of its bars, each on one line.
QStringList barAmounts(QChartView *view)
{
    // The amounts are found by the mark "bedrag" under data key 0; the cast holds only as long as
    // nothing but a QGraphicsSimpleTextItem carries that mark. An amount broken over two lines is
    // joined with a space, so the bar's width does not change the result. The view must not be
    // null, which means these tests need the charts module.
    QStringList out;
    for (QGraphicsItem *item : view->chart()->childItems())
        if (item->data(0).toString() == QLatin1String("bedrag"))
            out << static_cast<QGraphicsSimpleTextItem *>(item)->text().replace(u'\n', u' ');
    return out;
}

// Builds the period text of a grid's column header from dates, so the expectations hold in
// whichever year the tests run.
QString header(const QDate &van, const QDate &tot)
{
    return van.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + tot.toString(QStringLiteral("dd/MM/yyyy"));
}

// Opens the window on the demo dossier and drives it through its own buttons and grids, while
// extra documents go directly into the database. The panels read the server only when something
// loads them, so a document has to be booked before the load that should show it. For exact
// figures a test books in farYear and then calls useOwnYear; otherwise it compares with sums taken
// from the window's own datasets.
class DashboardTest : public AccountsFixture {
protected:
    void setClientState() override
    {
        AccountsFixture::setClientState();
        ClientVar::WerkDatum = dateToDateTime(QDate::currentDate());
    }
    // setRow calls this again after changing ksbpm1, so that a window opened afterwards works with
    // the changed rows and not with those read at the start.
    void readParameters() override
    {
        dm->LeesKSBPar(false, true, true, true, false);
        dm->LeesBJtabellen(false, true, true, false, false);
    }
    void TearDown() override
    {
        // The window keeps a plain pointer to the data module and does not own it, so it has to go
        // before the base class tears the fixture down.
        window.reset();
        AccountsFixture::TearDown();
    }
    void open()
    {
        // The periods are worked out while the window opens. Changes to the parameter rows or to
        // ClientVar::BJnr therefore come before this call.
        window = std::make_unique<TKSB2610Form>(dm.get());
        window->show();
    }
    // Sets the kind (and dates) of a dashboard parameter row and reads the rows again.
    void setRow(int nr, int kind, const QDate &d1 = {}, const QDate &d2 = {})
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE ksbpm1 SET getal1 = ?, datum1 = ?, datum2 = ? WHERE dossierid = 1 AND nr = ?"));
        // The dates count for kind 4 only; for the other kinds the tests leave them out and 0 is
        // stored.
        for (const QVariant &v : QVariantList{kind, d1.isValid() ? dateToDateTime(d1) : 0.0,
                                             d2.isValid() ? dateToDateTime(d2) : 0.0, nr})
            q.addBindValue(v);
        // A failed ASSERT leaves this helper but not the test that called it; the parameters are
        // then not read again.
        ASSERT_TRUE(q.exec());
        readParameters();
    }
    // A booked document of journal "TST" on `d` with lines (account, debit, credit).
    void bookLines(const QDate &d, const QList<std::tuple<QString, double, double>> &lines, int status = 2)
    {
        // The number is shared with book(), so a test can use both helpers. The lines are stored
        // as given and nothing checks that debit equals credit: a test that expects a balance of 0
        // has to pass lines that add up to 0.
        ++volgnr;
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                                 "fdatum, vdatum, fc, klnr) VALUES (1, 1, 'D', 'TST', ?, ?, ?, ?, ?, ?, 'F', '')"));
        const double b = dateToDateTime(d);
        for (const QVariant &v : QVariantList{volgnr, status, QStringLiteral("T%1").arg(volgnr), b, b, b})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
        int lynnr = 0;
        for (const auto &[brs, db, cr] : lines) {
            q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, "
                                     "datum, db, cr, dbbasis, crbasis) VALUES (1, 1, 'D', 'TST', ?, ?, 0, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant &v : QVariantList{volgnr, ++lynnr, brs, b, db, cr, db, cr})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
    }
    // The results grid's rows below the header: description, period 1, period 2.
    QList<QStringList> resultRows()
    {
        // Row 0 is the header. A period hidden by column width 0 still has its text in the cells,
        // which is why the expected rows hold money(0) for a second period that is not shown.
        QList<QStringList> rows;
        for (int r = 1; r < window->GRIDrr->rowCount(); ++r)
            rows << QStringList{window->GRIDrr->item(r, 0)->text(), window->GRIDrr->item(r, 1)->text(),
                                window->GRIDrr->item(r, 2)->text()};
        return rows;
    }
    // A cell without an item, or outside the grid, gives an empty text. A grid with too few rows
    // then fails a comparison instead of ending the whole test run on a null pointer.
    QString cell(QTableWidget *g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    // Uses a year far ahead, where nothing but the test's own documents is booked.
    void useOwnYear()
    {
        // The period goes in through the editor, so the parameter rows in the database stay as
        // they are. Clearing the second box sets period 2 to none (-1). Saving returns to the
        // panel that was active and reloads it if that is the results or the balance, so call this
        // from one of those two.
        window->Button2->click();
        window->CHBper_per1->setChecked(true);
        window->EDper_van1->SetDate(dateToDateTime(QDate(farYear, 1, 1)));
        window->EDper_tot1->SetDate(dateToDateTime(QDate(farYear, 12, 31)));
        window->CHBper_per2->setChecked(false);
        window->BTNper_save->click();
    }

    const int year = QDate::currentDate().year();
    const int farYear = QDate::currentDate().year() + 3;
    std::unique_ptr<TKSB2610Form> window;
};

} // namespace

TEST_F(DashboardTest, TheDemoRowsGiveThePeriodsAndTheResults)
{
    open();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIrr);
    // isHidden() tells whether the tab bar itself was hidden. isVisible() would also be false
    // while a parent is not shown, and would prove nothing about the bar.
    EXPECT_TRUE(window->TCmain->tabBar()->isHidden());
    // Row 51 is the fiscal year; row 52 the previous one, which fiscal year 1 has not.
    EXPECT_EQ(window->DashBoardPar->Bjnr, 1);
    EXPECT_EQ(cell(window->GRIDrr, 0, 0), QStringLiteral("Omschrijving"));
    EXPECT_EQ(cell(window->GRIDrr, 0, 1), header(QDate(year, 1, 1), QDate(year, 12, 31)));
    // A period that does not exist keeps its column in both grids, at width 0; the grids do not
    // change their number of columns. With two periods the second column gets 200 as well.
    EXPECT_EQ(window->GRIDrr->columnWidth(1), 200);
    EXPECT_EQ(window->GRIDrr->columnWidth(2), 0);
    EXPECT_EQ(window->GRIDrrres->columnWidth(2), 0);
    // The demo's sales and purchases of this year: classes and groups, accounts folded.
    const auto rows = resultRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front()[0], QStringLiteral("6 - Kosten"));
    // The indent of a description gives its level: none for a class, five spaces for a group, ten
    // for an account. Just after opening no row may have ten, because the accounts are folded.
    bool sales = false;
    for (const QStringList &r : rows) {
        EXPECT_FALSE(r[0].startsWith(QStringLiteral("          "))) << r[0].toStdString();
        sales = sales || r[0] == QStringLiteral("     70 - Omzet");
    }
    EXPECT_TRUE(sales);
    // The four result figures on their fills: turnover above the goods bought here.
    const QString names[] = {QStringLiteral("Bruto Winst"), QStringLiteral("Toegevoegde Waarde"),
                             QStringLiteral("Bedrijfswinst"), QStringLiteral("NettoWinst")};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(cell(window->GRIDrrres, r, 0), names[r]);
    EXPECT_EQ(window->GRIDrrres->item(0, 1)->background().color(), QColor::fromRgba(0xFF4C654C));
}

TEST_F(DashboardTest, PreviousYearInFirstYearHidesThePeriodAndTheServerRefusesYearZero)
{
    // Row 51 holds the kind of period 1 and row 52 that of period 2. Kind 1 asks for the previous
    // fiscal year, which fiscal year 1 does not have, and kind 5 is none of the known kinds, so
    // both periods end up as -1. The fiscal year sent to the server is the open one less one: 1 -
    // 1 = 0.
    setRow(51, 1);
    setRow(52, 5);
    open();
    EXPECT_EQ(window->DashBoardPar->Van1, -1);
    EXPECT_EQ(window->DashBoardPar->Bjnr, 0);
    EXPECT_EQ(window->GRIDrr->columnWidth(1), 0);
    EXPECT_EQ(window->GRIDrrres->columnWidth(1), 0);
    // No fiscal year 0: the results show their header only.
    EXPECT_EQ(window->GRIDrr->rowCount(), 1);
    window->BTNbalans->click();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIb);
    // The balance grid has its level in column 0, the account number in 2, the description in 3
    // and the two periods in 4 and 5, so the hidden columns differ from those of the results grid.
    EXPECT_EQ(window->GRIDbal->columnWidth(4), 0);
    EXPECT_EQ(window->GRIDbal->columnWidth(5), 0);
    EXPECT_EQ(window->GRIDbal->rowCount(), 1);
    EXPECT_EQ(cell(window->GRIDbal, 0, 2), QStringLiteral("Rek.Nr"));
}

TEST_F(DashboardTest, PreviousYearPeriodWhenItExists)
{
    // Fiscal year 2 of the demo is the previous calendar year; opened as year 2, its
    // previous year is 1.
    ClientVar::BJnr = 2;
    // "Previous" goes by the number of the fiscal year and not by the calendar. Year 2 less one is
    // year 1, whose dates are those of the current calendar year, although they lie after the
    // dates of year 2. Row 52 uses kind 4, so its period is the month given here, and it leaves
    // the fiscal year sent to the server alone.
    setRow(51, 1);
    setRow(52, 4, QDate(year, 3, 1), QDate(year, 3, 31));
    open();
    EXPECT_EQ(window->DashBoardPar->Bjnr, 1);
    EXPECT_EQ(cell(window->GRIDrr, 0, 1), header(QDate(year, 1, 1), QDate(year, 12, 31)));
    EXPECT_EQ(cell(window->GRIDrr, 0, 2), header(QDate(year, 3, 1), QDate(year, 3, 31)));
    EXPECT_EQ(window->GRIDrr->columnWidth(2), 200);
}

TEST_F(DashboardTest, PeriodEditorChangesThePeriodsAndReloadsResultsAndBalanceOnly)
{
    // A purchase of 1000 in February and a sale of 1500 in March. Over the whole year they give a
    // margin of 500; a period that ends in February holds the purchase alone, which the balance
    // further down relies on.
    bookLines(QDate(farYear, 2, 10), {{QStringLiteral("604000"), 1000, 0}, {QStringLiteral("440000"), 0, 1000}});
    bookLines(QDate(farYear, 3, 10), {{QStringLiteral("400000"), 1500, 0}, {QStringLiteral("700000"), 0, 1500}});
    open();
    window->Button2->click();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIper);
    EXPECT_TRUE(window->CHBper_per1->isChecked());
    EXPECT_FALSE(window->CHBper_per2->isChecked());
    EXPECT_FALSE(window->EDper_van2->isEnabled());
    // Ticking the box opens its date fields at once, but DashBoardPar changes only on saving. That
    // is why Van2 is still -1 after the cancel.
    window->CHBper_per2->setChecked(true);
    EXPECT_TRUE(window->EDper_van2->isEnabled());
    // Cancelling changes nothing.
    window->BTNper_cancel->click();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIrr);
    EXPECT_EQ(window->DashBoardPar->Van2, -1);

    useOwnYear();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIrr);
    EXPECT_EQ(window->DashBoardPar->Van2, -1);
    EXPECT_EQ(cell(window->GRIDrr, 0, 1), header(QDate(farYear, 1, 1), QDate(farYear, 12, 31)));
    // Only classes 6 and 7 belong to the results, so the counter lines on 440000 and 400000 are
    // absent. Income shows positive here: a credit of 1500 gives 1500. The balance shows debit
    // less credit, so there an income account is negative.
    EXPECT_EQ(resultRows(), (QList<QStringList>{{QStringLiteral("6 - Kosten"), money(1000), money(0)},
                                                {QStringLiteral("     60 - Handelsgoederen, grond- en hulpstoffen"),
                                                 money(1000), money(0)},
                                                {QStringLiteral("7 - Opbrengsten"), money(1500), money(0)},
                                                {QStringLiteral("     70 - Omzet"), money(1500), money(0)}}));
    // Gross margin 500 on the good fill; the parameter rows stay as they were.
    EXPECT_EQ(cell(window->GRIDrrres, 0, 1), money(500));
    EXPECT_EQ(window->DashBoardPar->DocStatus, 0);

    // From the balance it reloads the balance with the new period.
    window->BTNbalans->click();
    // The editor is opened from the balance, so saving comes back to the balance. With the new end
    // date the March sale falls outside the period: 400000 and 700000 disappear, and 440000 and
    // 604000 remain.
    window->Button2->click();
    window->EDper_tot1->SetDate(dateToDateTime(QDate(farYear, 2, 28)));
    window->BTNper_save->click();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIb);
    EXPECT_EQ(cell(window->GRIDbal, 0, 4), header(QDate(farYear, 1, 1), QDate(farYear, 2, 28)));
    QStringList accounts;
    for (int r = 1; r < window->GRIDbal->rowCount(); ++r)
        if (cell(window->GRIDbal, r, 0) == QLatin1String("0"))
            accounts << cell(window->GRIDbal, r, 2);
    EXPECT_EQ(accounts, (QStringList{QStringLiteral("440000"), QStringLiteral("604000")}));

    // From the bank balances nothing is reloaded: a new bank booking does not show.
    window->BTNbs->click();
    ASSERT_EQ(window->TCmain->currentWidget(), window->TIbs);
    // The text is kept to compare with after a booking of 777 on bank account 550000, made while
    // the panel is open.
    const QString total = window->EDbs_totalen->text();
    bookLines(QDate::currentDate(), {{QStringLiteral("550000"), 777, 0}, {QStringLiteral("400000"), 0, 777}});
    window->Button2->click();
    window->BTNper_save->click();
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIbs);
    EXPECT_EQ(window->EDbs_totalen->text(), total);
    // Loading the panel again must change the total. Without this check the equality above would
    // also hold if the booking had no influence on the bank total at all.
    window->BTNbs->click();
    EXPECT_NE(window->EDbs_totalen->text(), total);
}

TEST_F(DashboardTest, ALevelOneRowFoldsAndUnfoldsItsAccounts)
{
    // Two accounts fall in group 60 and one in group 61. Unfolding group 60 has to add its own two
    // accounts and nothing of group 61, so three rows become five.
    bookLines(QDate(farYear, 2, 10), {{QStringLiteral("604000"), 100, 0},
                                      {QStringLiteral("604100"), 200, 0},
                                      {QStringLiteral("612000"), 50, 0},
                                      {QStringLiteral("440000"), 0, 350}});
    open();
    useOwnYear();
    const QStringList folded = {QStringLiteral("6 - Kosten"), QStringLiteral("     60 - Handelsgoederen, grond- en hulpstoffen"),
                                QStringLiteral("     61 - Diensten en diverse goederen")};
    // The descriptions are read from the grid again on each call, because folding changes its
    // rows.
    const auto descriptions = [this] {
        QStringList d;
        for (const QStringList &r : resultRows())
            d << r[0];
        return d;
    };
    ASSERT_EQ(descriptions(), folded);
    // Grid row 0 is the header, 1 the class and 2 the first group. descriptions() leaves the
    // header out, so its index is one lower: the first account is grid row 3 and index 2.
    window->GRIDrrDblClick(2);
    const QStringList unfolded = descriptions();
    ASSERT_EQ(unfolded.size(), 5);
    EXPECT_TRUE(unfolded[2].startsWith(QStringLiteral("          604000 - ")));
    EXPECT_TRUE(unfolded[3].startsWith(QStringLiteral("          604100 - ")));
    EXPECT_EQ(resultRows()[2][1], money(100));
    EXPECT_EQ(window->GRIDrr->rowHeight(3), 24);
    // The class row folds nothing; the group row again hides its accounts.
    window->GRIDrrDblClick(1);
    EXPECT_EQ(descriptions(), unfolded);
    window->GRIDrrDblClick(2);
    EXPECT_EQ(descriptions(), folded);
}

TEST_F(DashboardTest, EveryPanelShowsTheDemoFigures)
{
    open();
    // Journals: the year's journals with their counts and the totals below.
    window->BTNdagb->click();
    ASSERT_EQ(window->TCmain->currentWidget(), window->TIdagb);
    auto &dagb = window->CDSdagb;
    // The documents are counted from the rows and compared with the total below the grid, so the
    // test does not depend on how many the demo holds.
    qint64 docs = 0;
    bool verkopen = false;
    for (dagb.First(); !dagb.Eof(); dagb.Next()) {
        docs += dagb.FieldByName(QStringLiteral("aantal")).AsInteger();
        if (dagb.FieldByName(QStringLiteral("dagb")).AsString().trimmed() == QLatin1String("VERK")) {
            verkopen = true;
            EXPECT_EQ(dagb.FieldByName(QStringLiteral("CFoms")).AsString(), QStringLiteral("VERKOPEN"));
            // A dash is what a journal without any booking shows. The demo's sales journal has
            // bookings, so it must show something else.
            EXPECT_NE(dagb.FieldByName(QStringLiteral("CFdlb")).AsString(), QStringLiteral("-"));
        }
    }
    EXPECT_TRUE(verkopen);
    EXPECT_GT(docs, 0);
    EXPECT_EQ(window->EDdagb_totaaldoc->text(), QString::number(docs));

    // Assets: the active groups with their subgroups; no investments are kept yet.
    window->BTNafs->click();
    ASSERT_EQ(window->TCmain->currentWidget(), window->TIafs);
    // The tree has one root with the groups below it and the subgroups below those. Loading the
    // panel selects the root, which is why the title already reads "Alle Investeringen" before
    // anything is chosen.
    ASSERT_EQ(window->TVafs->topLevelItemCount(), 1);
    QTreeWidgetItem *root = window->TVafs->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Alle Investeringen"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Terreinen en gebouwen"));
    EXPECT_EQ(root->child(1)->childCount(), 3);
    EXPECT_EQ(window->LBLafs_titel->text(), QStringLiteral("Alle Investeringen"));
    EXPECT_EQ(window->GRIDafs->rowCount(), 1);
    EXPECT_EQ(cell(window->GRIDafs, 0, 5), QStringLiteral("Boekwaarde"));
    EXPECT_EQ(window->EDtotinv->text(), money(0));
    // With nothing invested there is no total to take a percentage of, and the bar stays at 0.
    EXPECT_EQ(window->PBafs->value(), 0);
    // Making a node the current one is enough to load its group; the title follows without a
    // click.
    window->TVafs->setCurrentItem(root->child(1)->child(0));
    EXPECT_EQ(window->LBLafs_titel->text(), QStringLiteral("Kantoormeubilair"));

    // Bank balances: the financial journals; the bank with payments over the year draws
    // a point per booking day, every point with a label.
    window->BTNbs->click();
    ASSERT_EQ(window->TCmain->currentWidget(), window->TIbs);
    auto &bs = window->CDSbs;
    int kbc = -1;
    double total = 0;
    // RecNo counts from 1 and the grid's rows from 0, hence the - 1 for the row of the KBC
    // journal. The balances are added up along the way, for the total below the list.
    for (bs.First(); !bs.Eof(); bs.Next()) {
        total += bs.FieldByName(QStringLiteral("saldobasis")).AsFloat();
        if (bs.FieldByName(QStringLiteral("dagb")).AsString().trimmed() == QLatin1String("KBC"))
            kbc = bs.RecNo() - 1;
    }
    ASSERT_GE(kbc, 0);
    EXPECT_EQ(window->EDbs_totalen->text(), money(total) + QStringLiteral(" EUR"));
    // Changing the current row loads the chart of that journal, as a user's click on it would.
    window->GRIDbs->setCurrentIndex(window->GRIDbs->model()->index(kbc, 1));
    EXPECT_EQ(window->DashBoardPar->BS_Dagb, QStringLiteral("KBC"));
    const int points = window->CDSbsdagb.RecordCount();
    EXPECT_GE(points, 3);
    // Points without a date also take a place in the label list, so its size equals the number of
    // points. The first point carries a date, and it is the first day of the range.
    EXPECT_EQ(window->BankChartLabels.size(), points);
    EXPECT_EQ(window->BankChartLabels.front(), ksb::rtl::ShortDateText(window->EDbs_vandatum->Date()));
    // "Vernieuwen" with a from-date after the to-date sends them as entered: no points.
    window->EDbs_vandatum->SetDate(dateToDateTime(QDate(year, 12, 1)));
    window->EDbs_totdatum->SetDate(dateToDateTime(QDate(year, 1, 1)));
    window->BTNbs_refresh->click();
    EXPECT_EQ(window->DashBoardPar->BS_Van, dateToDateTime(QDate(year, 12, 1)));
    EXPECT_EQ(window->CDSbsdagb.RecordCount(), 0);

    // Customers: turnover per month, every ageing bucket, the top list.
    window->BTNk->click();
    ASSERT_EQ(window->TCmain->currentWidget(), window->TIkl);
    EXPECT_EQ(window->GRBkl_ov->title(), QStringLiteral("Openstaande Saldo´s Klanten"));
    EXPECT_EQ(window->GRBkl_top->title(), QStringLiteral("Top Klanten"));
    EXPECT_GT(window->CDSkl_omzet.RecordCount(), 0);
    double sum = 0;
    // The sum is built from the shown texts, so it also proves that the total agrees with the five
    // buckets as the user reads them. No bucket may be empty, because an amount missing from it
    // would then go unnoticed.
    for (QLineEdit *e : {window->EDkl_niet, window->EDkl_30, window->EDkl_3060, window->EDkl_6090, window->EDkl_90}) {
        EXPECT_NE(e->text(), money(0)) << e->objectName().toStdString();
        sum += e->text().remove(u' ').toDouble();
    }
    EXPECT_EQ(window->EDkl_totaalsaldo->text(), money(sum));
    EXPECT_EQ(window->EDkl_p_totaal->text(), QStringLiteral("100.00 %"));
    // The bars write their amounts as amounts are written everywhere, with the currency.
    const QString euro = u' ' + ClientVar::DefaultMuntSymbool;
    // The expected texts follow the order of the bars: for the turnover the order of the dataset's
    // records, for the ageing from not due up to more than 90 days.
    QStringList turnover, ageing;
    auto &omzet = window->CDSkl_omzet;
    for (omzet.First(); !omzet.Eof(); omzet.Next())
        turnover << money(omzet.FieldByName(QStringLiteral("omzet")).AsFloat()) + euro;
    for (QLineEdit *e : {window->EDkl_niet, window->EDkl_30, window->EDkl_3060, window->EDkl_6090, window->EDkl_90})
        ageing << e->text() + euro;
    EXPECT_EQ(barAmounts(window->CHARTkl_omzet), turnover);
    EXPECT_EQ(barAmounts(window->CHARTkl_saldo), ageing);
    window->CDSkl_top.First();
    EXPECT_EQ(window->CDSkl_top.FieldByName(QStringLiteral("naam1")).AsString().trimmed(), QStringLiteral("Hotel Zeezicht"));
    // Suppliers: their open credit balances show positive.
    window->BTNl->click();
    // The supplier balances are credits in the books. They change sign before they are added up,
    // so the total must not start with a minus.
    EXPECT_EQ(window->GRBkl_omzet->title(), QStringLiteral("Omzet Levranciers"));
    EXPECT_FALSE(window->EDkl_totaalsaldo->text().startsWith(u'-'));
    EXPECT_NE(window->EDkl_totaalsaldo->text(), money(0));
    // "Vernieuwen" keeps the kind and takes the top size.
    window->EDkl_top->setText(QStringLiteral("1"));
    // The refresh button takes the top size from its field and loads the kind that is already
    // shown, so the panel stays with the suppliers and the list shrinks to one.
    window->BTNkl_refresh->click();
    EXPECT_EQ(window->DashBoardPar->KL, QStringLiteral("L"));
    EXPECT_EQ(window->CDSkl_top.RecordCount(), 1);
}

TEST_F(DashboardTest, BalanceShowsClassAndSectionTotals)
{
    // A receipt of 1210 on the bank, made up of 210 VAT and 1000 turnover. Debit and credit are
    // equal, so the last row of the balance has to be 0.
    bookLines(QDate(farYear, 5, 1), {{QStringLiteral("550000"), 1210, 0},
                                     {QStringLiteral("451000"), 0, 210},
                                     {QStringLiteral("700000"), 0, 1000}});
    open();
    useOwnYear();
    window->BTNbalans->click();
    QList<QStringList> rows;
    for (int r = 1; r < window->GRIDbal->rowCount(); ++r)
        rows << QStringList{cell(window->GRIDbal, r, 0), cell(window->GRIDbal, r, 2), cell(window->GRIDbal, r, 3),
                            cell(window->GRIDbal, r, 4)};
    // The account descriptions are taken from the grid itself, so their wording is not tested;
    // value() gives an empty text when a row is missing. The amounts run -210 + 1210 = 1000 for
    // the balance accounts, -1000 for the results, and 1000 - 1000 = 0 for the whole.
    EXPECT_EQ(rows, (QList<QStringList>{{"0", "451000", rows.value(0).value(2), money(-210)},
                                         {"1", "", "TOTAAL KLASSE 4", money(-210)},
                                         {"0", "550000", rows.value(2).value(2), money(1210)},
                                         {"1", "", "TOTAAL KLASSE 5", money(1210)},
                                         {"2", "", "TOTAAL BALANSREKENINGEN", money(1000)},
                                         {"0", "700000", rows.value(5).value(2), money(-1000)},
                                         {"1", "", "TOTAAL KLASSE 7", money(-1000)},
                                         {"2", "", "TOTAAL RESULTATENREKENING", money(-1000)},
                                         {"3", "", "TOTAAL BALANS", money(0)}}));
    // With the header as row 0, the nine rows end at row 9, the total of the whole balance. It is
    // the highest kind of row: 24 for an account, 28 for a class, 32 for a section and 34 here.
    EXPECT_EQ(window->GRIDbal->rowHeight(9), 34);

    // A double click on an account row opens its history, searched at once; a total row
    // opens nothing.
    RegisterLedgerWindows(dm.get());
    // These keep what the answer below sees in the history window, because that window is no
    // longer there to ask once the double click has been handled.
    QString opened;
    int found = -1;
    // The answer is prepared before the double click, since the dialog is dealt with while the
    // signal is still being emitted. It reads the account and the number of lines found and then
    // closes the window with reject().
    Presenter::instance().answer(QStringLiteral("KSB2012Form"), [&](QDialog &d) {
        auto &history = static_cast<TKSB2012Form &>(d);
        opened = history.Origin + QStringLiteral(" ") + history.CurrBrs;
        found = history.CDSh.Active() ? history.CDSh.RecordCount() : -1;
        d.reject();
    });
    // Row 2 is the total of class 4 and row 3 is account 550000. The total row comes first, so
    // that a window opened by it would use up the single answer that was prepared.
    emit window->GRIDbal->cellDoubleClicked(2, 2);
    emit window->GRIDbal->cellDoubleClicked(3, 2);
    EXPECT_EQ(opened, QStringLiteral("STAT 550000"));
    EXPECT_GE(found, 1) << "the lines booked on the account";
    // No answer may be left over, which shows that the account row did open its window.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    for (const auto &shown : Presenter::instance().takeHistory())
        EXPECT_EQ(shown.name, QStringLiteral("KSB2012Form"));
    // The opener was registered with this test's data module, so it is removed before that module
    // goes.
    ksb::session::unregisterOpener(QStringLiteral("TKSB2012Form"));
}

TEST_F(DashboardTest, DocumentStatusOfRowFiftyDecidesWhichDocumentsCount)
{
    bookLines(QDate(farYear, 4, 1), {{QStringLiteral("604000"), 100, 0}, {QStringLiteral("440000"), 0, 100}});
    bookLines(QDate(farYear, 4, 2), {{QStringLiteral("604000"), 40, 0}, {QStringLiteral("440000"), 0, 40}}, 1);
    // The document of 100 has status 2 and that of 40 has status 1. With document status 0 only
    // the first counts, giving 100; with 1 both count, giving 100 + 40 = 140.
    const struct {
        int docStatus;
        double costs;
    } cases[] = {{0, 100}, {1, 140}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.docStatus);
        // Row 50 uses the same number field as rows 51 and 52, but there it is the document status
        // and not the kind of a period.
        setRow(50, c.docStatus);
        open();
        EXPECT_EQ(window->DashBoardPar->DocStatus, c.docStatus);
        useOwnYear();
        ASSERT_FALSE(resultRows().isEmpty());
        EXPECT_EQ(resultRows().front(), (QStringList{QStringLiteral("6 - Kosten"), money(c.costs), money(0)}));
        // The window is closed before the next round, so the parameter row changes with no
        // dashboard open and open() starts from the new value.
        window.reset();
    }
}

TEST_F(DashboardTest, JournalsShowTheTransferJournalAndTheOnesNeverBooked)
{
    QSqlQuery q(db());
    // The journal gets the description "tijdelijk", while the grid is expected to show another
    // text. This proves that the description of *TEMP* is set by the client and not taken from the
    // journal's record.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs, isdefault, dtype, "
                                      "params) VALUES (1, 1, '*TEMP*', 'D', 'tijdelijk', '', 'N', 0, '')")));
    open();
    window->BTNdagb->click();
    auto &dagb = window->CDSdagb;
    // No document is booked in this journal, yet it must be in the list, with 0 documents and a
    // dash in place of a date.
    ASSERT_TRUE(dagb.Locate(QStringLiteral("dagb"), QStringLiteral("*TEMP*")));
    EXPECT_EQ(dagb.FieldByName(QStringLiteral("CFoms")).AsString(), QStringLiteral("DAGBOEK TIJDELIJKE OVERDRACHT"));
    EXPECT_EQ(dagb.FieldByName(QStringLiteral("CFdlb")).AsString(), QStringLiteral("-"));
    EXPECT_EQ(dagb.FieldByName(QStringLiteral("aantal")).AsInteger(), 0);
}

namespace {

// The asset register is not kept by the stand-in: this one lists two investments of
// every group and records the group asked for.
class DashboardAssetsTest : public DashboardTest {
protected:
    void prepareServer() override
    {
        server->addHandler(QStringLiteral("B_DASHBOARD_GetAFS"), [this](ksb::standin::Call &c) {
            // Each request is noted as group/subgroup: "/" for all investments, "2400/" for a
            // group and "2400/2430" for a subgroup. The order of the list is the order of the
            // requests.
            asked << c.inString(0) + u'/' + c.inString(1);
            auto t = std::make_unique<ksb::memtable::TFDMemTable>();
            using ksb::memtable::FieldType;
            t->AddField(QStringLiteral("bjkode"), FieldType::String, 10);
            t->AddField(QStringLiteral("oms"), FieldType::String, 60);
            t->AddField(QStringLiteral("dla"), FieldType::Date);
            t->AddField(QStringLiteral("bedrag"), FieldType::Currency);
            t->AddField(QStringLiteral("afgeschreven"), FieldType::Currency);
            t->Open();
            // The rows carry the awkward cases: spaces around the texts, which the grid drops; a
            // date of 0, which it shows as a dash; and an investment of 0 with 250 written off,
            // for which no percentage can be worked out.
            const struct {
                const char *bj, *oms;
                double dla, bedrag, afgeschreven;
            } rows[] = {{"2024 ", " Bestelwagen", dateToDateTime(QDate(2028, 12, 31)), 30000, 10000},
                        {"2025", "Software", 0, 0, 250}};
            for (const auto &r : rows) {
                t->Append();
                t->Fields(0).SetAsString(QLatin1String(r.bj));
                t->Fields(1).SetAsString(QLatin1String(r.oms));
                t->Fields(2).SetAsDateTime(r.dla);
                t->Fields(3).SetAsFloat(r.bedrag);
                t->Fields(4).SetAsFloat(r.afgeschreven);
                t->Post();
            }
            // The table travels under the name "AFS" in the method's return value, while pResult
            // separately says that the call succeeded. The move hands the table over to the set,
            // so it cannot be used here afterwards.
            ksb::datasnap::TFDJSONDataSets sets;
            sets.Add(QStringLiteral("AFS"), std::move(t));
            c.setRecord(c.ordinalOf("pResult"), *ksb::standin::okResult());
            c.setDataSets(c.resultOrdinal(), sets);
        });
    }
    QStringList asked;
};

} // namespace

TEST_F(DashboardAssetsTest, AssetsOfTheChosenGroupWithTheirTotals)
{
    open();
    window->BTNafs->click();
    // Loading the panel sends one request. Building the tree and selecting its root must not add
    // others, as each would show up here.
    EXPECT_EQ(asked, QStringList{QStringLiteral("/")});
    const QList<QStringList> expected = {
        {"2024", "Bestelwagen", "31/12/2028", money(30000), money(10000), money(20000)},
        // Nothing invested: the book value is minus what was written off, the bar at 0.
        {"2025", "Software", "-", money(0), money(250), money(-250)},
    };
    ASSERT_EQ(window->GRIDafs->rowCount(), 3);
    for (int r = 0; r < 2; ++r) {
        QStringList row;
        for (int col = 0; col < 6; ++col)
            row << cell(window->GRIDafs, r + 1, col);
        EXPECT_EQ(row, expected[r]);
    }
    // 10000 of 30000 written off is 33.3 %, shown as 33.
    EXPECT_EQ(qobject_cast<QProgressBar *>(window->GRIDafs->cellWidget(1, 6))->value(), 33);
    EXPECT_EQ(qobject_cast<QProgressBar *>(window->GRIDafs->cellWidget(2, 6))->value(), 0);
    // The totals are 30000 + 0 invested and 10000 + 250 = 10250 written off, which leaves a book
    // value of 19750. The bar shows 10250 / 30000 = 34.2 % as 34, so it follows the totals and is
    // not an average of the bars above it.
    EXPECT_EQ(window->EDtotinv->text(), money(30000));
    EXPECT_EQ(window->EDtotafs->text(), money(10250));
    EXPECT_EQ(window->EDtotnbw->text(), money(19750));
    EXPECT_EQ(window->PBafs->value(), 34);
    // A group sends its code and no subgroup; a subgroup both.
    QTreeWidgetItem *group = window->TVafs->topLevelItem(0)->child(1);
    window->TVafs->setCurrentItem(group);
    window->TVafs->setCurrentItem(group->child(2));
    // The first request came from loading the panel and is skipped, leaving those of the two nodes
    // just chosen.
    EXPECT_EQ(asked.mid(1), (QStringList{QStringLiteral("2400/"), QStringLiteral("2400/2430")}));
    EXPECT_EQ(window->LBLafs_titel->text(), QStringLiteral("Rollend materieel"));
}

// With the demo register (seeded here, as qvstandin --demo does): each investment with the
// sum of its lines.
TEST_F(DashboardTest, AssetsComeFromTheRegister)
{
    // The register is filled before the assets are loaded, as the panel reads it only then.
    ksb::standin::seedAssetsDemo(*server);
    open();
    window->BTNafs->click();
    // The amount written off is added up from the register's own lines, so the test need not
    // repeat how those lines were worked out.
    const QString lines = column(QStringLiteral("SELECT SUM(bedrag) FROM afsd WHERE dossierid = 1 AND volgnr = 1")).value(0);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(window->GRIDafs->rowCount(), 7);
    EXPECT_EQ(window->EDtotinv->text(), money(67900));
    bool found = false;
    // The investment is looked up by its name, so the order of the rows does not matter. The flag
    // makes the test fail when the name is not there; the loop alone would then pass without
    // having checked anything.
    for (int r = 1; r < window->GRIDafs->rowCount(); ++r) {
        if (cell(window->GRIDafs, r, 1) != QLatin1String("Bestelwagen Ford Transit"))
            continue;
        found = true;
        EXPECT_EQ(cell(window->GRIDafs, r, 3), money(30000));
        EXPECT_EQ(cell(window->GRIDafs, r, 4), money(lines.toDouble()));
    }
    EXPECT_TRUE(found);
}

// ---- the pure parts ----

TEST(DashboardPeriode, KindsOfTheParameterRows)
{
    const double bjVan = dateToDateTime(QDate(2024, 1, 1)), bjTot = dateToDateTime(QDate(2024, 12, 31));
    const DashboardPeriod previous{dateToDateTime(QDate(2023, 1, 1)), dateToDateTime(QDate(2023, 12, 31))};
    // The time of day tells two kinds apart: kind 2 ends at this very moment, with its time, while
    // kind 3 ends on a whole day.
    const QDateTime leapDay(QDate(2024, 2, 29), QTime(15, 30));
    const double d1 = dateToDateTime(QDate(2024, 4, 1)), d2 = dateToDateTime(QDate(2024, 6, 30));
    // Kinds 1 and 3 appear twice because both depend on the previous fiscal year, and without it
    // they give -1 for both dates. The row's own dates are passed in every case but may come back
    // for kind 4 only. Kinds 5 and 9 cover the numbers without a meaning.
    const struct {
        int kind;
        bool hasPrevious;
        double van, tot;
    } cases[] = {
        {0, true, bjVan, bjTot},
        {1, true, previous.van, previous.tot},
        {1, false, -1, -1},
        {2, true, bjVan, ksb::rtl::toDateTime(leapDay)},
        // One year before 29 February is 28 February, without time of day.
        {3, true, previous.van, dateToDateTime(QDate(2023, 2, 28))},
        {3, false, -1, -1},
        {4, true, d1, d2},
        {5, true, -1, -1},
        {9, true, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const auto p = DashboardPeriode(c.kind, d1, d2, bjVan, bjTot,
                                        c.hasPrevious ? std::optional(previous) : std::nullopt, leapDay);
        EXPECT_DOUBLE_EQ(p.van, c.van);
        EXPECT_DOUBLE_EQ(p.tot, c.tot);
    }
}

TEST(BouwBalans, ClassAndSectionTotals)
{
    // Turns a row into one line of text: level, account number or total's description, both
    // amounts, height. The description of an account is left out.
    const auto texts = [](const std::vector<BalansRij> &rows) {
        QStringList t;
        for (const BalansRij &r : rows)
            t << QStringLiteral("%1|%2|%3|%4|%5").arg(r.level).arg(r.level == 0 ? r.brs : r.oms).arg(r.bedrag1).arg(r.bedrag2).arg(r.hoogte);
        return t;
    };
    // Amounts are debit less credit, as in 800 - 300 = 500 for the bank. The first list has no
    // class above 5 to end the balance section, so it gets no "TOTAAL BALANSREKENINGEN", yet the
    // results total still comes, as 0. The second starts in class 6 and skips that section too.
    // The mix has both: 121 - 21 = 100, then -100, together 0. The spaces around two numbers check
    // that the class is not read from a space.
    const struct {
        const char *name;
        std::vector<BalansRekening> accounts;
        QStringList expected;
    } cases[] = {
        {"classes 1 to 5 only",
         {{" 100000", "Kapitaal", 0, 500, 0, 400}, {"550000 ", "Bank", 800, 300, 400, 0}},
         {"0|100000|-500|-400|24", "1|TOTAAL KLASSE 1|-500|-400|28", "0|550000|500|400|24", "1|TOTAAL KLASSE 5|500|400|28",
          "2|TOTAAL RESULTATENREKENING|0|0|32", "3|TOTAAL BALANS|0|0|34"}},
        {"starting in class 6",
         {{"604000", "Aankopen", 100, 0, 50, 0}, {"700000", "Verkopen", 0, 300, 0, 0}},
         {"0|604000|100|50|24", "1|TOTAAL KLASSE 6|100|50|28", "0|700000|-300|0|24", "1|TOTAAL KLASSE 7|-300|0|28",
          "2|TOTAAL RESULTATENREKENING|-200|50|32", "3|TOTAAL BALANS|-200|50|34"}},
        {"a mix",
         {{"400000", "Klanten", 121, 0, 0, 0}, {"451000", "Btw", 0, 21, 0, 0}, {"700000", "Verkopen", 0, 100, 0, 0}},
         {"0|400000|121|0|24", "0|451000|-21|0|24", "1|TOTAAL KLASSE 4|100|0|28", "2|TOTAAL BALANSREKENINGEN|100|0|32",
          "0|700000|-100|0|24", "1|TOTAAL KLASSE 7|-100|0|28", "2|TOTAAL RESULTATENREKENING|-100|0|32",
          "3|TOTAAL BALANS|0|0|34"}},
        {"no accounts", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(BouwBalans(c.accounts)), c.expected);
    }
}

TEST(BankChartDatumLabels, Cadence)
{
    // Turns the flags into the positions of the labelled points, counted from 1.
    const auto labelled = [](int n) {
        QList<int> at;
        const auto flags = BankChartDatumLabels(n);
        for (int i = 0; i < int(flags.size()); ++i)
            if (flags[std::size_t(i)])
                at << i + 1;
        return at;
    };
    // A count of 12 gives 12 / 5 = 2.4, rounded to 2, so each point is labelled. 13 gives 2.6,
    // rounded to 3, so a step of 2: points 1, 3, 5 and on. 25 gives 5, so a step of 4. The pair 12
    // and 13 lies on both sides of the change.
    const struct {
        int count;
        QList<int> points; // 1-based
    } cases[] = {
        {0, {}},
        {1, {1}},
        {2, {1, 2}},
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {13, {1, 3, 5, 7, 9, 11, 13}},
        {25, {1, 5, 9, 13, 17, 21, 25}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(labelled(c.count), c.points);
    }
}

TEST(BerekenOuderdom, BucketsCountDaysFromToday)
{
    const QDate today(2024, 6, 15);
    const auto day = [&today](int offset) { return dateToDateTime(today.addDays(offset)); };
    // The cases lie on both sides of the limits: today up to 29 days late is bucket 1, 30 starts
    // bucket 2, 60 bucket 3 and 90 bucket 4. A due date of 0 means none; counted as a date it
    // would be more than a century late, so it needs its own rule. The dashboard calls such a line
    // not due, whereas the ageing window puts it in its last column.
    const struct {
        const char *name;
        double vdatum;
        int bucket;
    } cases[] = {
        {"due tomorrow", day(1), 0}, {"no due date", 0, 0},   {"due today", day(0), 1}, {"29 days late", day(-29), 1},
        {"30 days late", day(-30), 2}, {"59 days late", day(-59), 2}, {"60 days late", day(-60), 3},
        {"90 days late", day(-90), 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OuderdomSaldo s = BerekenOuderdom({{c.vdatum, 100}}, today, QStringLiteral("K"));
        // The other four buckets are checked as well, so an amount that is counted twice is
        // noticed.
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(s.bedragen[std::size_t(b)], b == c.bucket ? 100 : 0) << b;
        EXPECT_EQ(s.totaal, 100);
    }
    // Supplier balances are credits: shown positive.
    const OuderdomSaldo l = BerekenOuderdom({{day(-45), -250}, {day(5), -50}}, today, QStringLiteral("L"));
    // Each amount changes sign before it is added: -250, 45 days late, gives 250 in bucket 2, and
    // -50, not yet due, gives 50 in bucket 0, together 300.
    EXPECT_EQ(l.bedragen[2], 250);
    EXPECT_EQ(l.bedragen[0], 50);
    EXPECT_EQ(l.totaal, 300);
}

TEST_F(DashboardTest, OpenBalancesAddingUpToZeroShowZeroShares)
{
    open();
    window->BTNk->click();
    // The shares have to be filled first. Otherwise the zeros at the end might come from a panel
    // that had nothing to show, and not from balances that cancel out.
    ASSERT_EQ(window->EDkl_p_totaal->text(), QStringLiteral("100.00 %"));
    // A customer's credit note as large as all open customer balances together.
    double open = 0;
    // The open amount is added up from the records the panel has just loaded, so it is the very
    // total that the credit note has to cancel.
    auto &saldo = window->CDSkl_saldo;
    for (saldo.First(); !saldo.Eof(); saldo.Next())
        open += saldo.FieldByName(QStringLiteral("bedrag")).AsFloat();
    // The sum is rounded to cents, because adding doubles can leave a tiny remainder that is no
    // real amount. With a due date ten days ahead the whole credit lands in the bucket of amounts
    // not due, so single buckets keep their amounts while the total is 0. That is the case in
    // which a share would be divided by zero.
    book("V", QStringLiteral("K"), QStringLiteral("000099/000"), 0, std::round(open * 100) / 100, 2,
         QDate::currentDate().addDays(10));
    window->BTNkl_refresh->click();
    EXPECT_EQ(window->EDkl_totaalsaldo->text(), money(0));
    for (QLineEdit *e : {window->EDkl_p_niet, window->EDkl_p_30, window->EDkl_p_3060, window->EDkl_p_6090,
                         window->EDkl_p_90, window->EDkl_p_totaal})
        EXPECT_EQ(e->text(), QStringLiteral("0.00 %")) << e->objectName().toStdString();
}

// On an office screen the top list's names and the turnover chart's months are drawn
// whole; a name that its column still cannot hold shows in full as its tooltip.
TEST_F(DashboardTest, TopCustomersAndMonthsAreReadableOnOfficeScreens)
{
    open();
    // The normal window state is needed for resize() below to decide the size; a maximised window
    // takes the size of the screen.
    window->setWindowState(Qt::WindowNoState);
    window->show();
    for (const QSize &size : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        window->BTNk->click();
        QChart *chart = window->CHARTkl_omzet->chart();
        // The layout is done by the event loop, so the sizes are not known right after the click.
        // The wait ends when the chart has a plot area and the grid is narrower than the window;
        // measuring earlier would use sizes from before the layout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart->plotArea().width() > 0 && window->GRIDkl_top->width() < size.width(); }));
        QApplication::processEvents();

        // The months are read from the chart's own axis, so the checks cover what is drawn and not
        // the dataset behind it.
        const auto axes = chart->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto *months = qobject_cast<QBarCategoryAxis *>(axes.first());
        ASSERT_NE(months, nullptr);
        ASSERT_GT(months->count(), 0);
        EXPECT_EQ(months->at(0).size(), 5) << months->at(0).toStdString(); // "mm/jj"
        // Upright labels: each needs a line's height of its bar's width.
        const qreal perMonth = chart->plotArea().width() / months->count();
        EXPECT_EQ(months->labelsAngle(), -90);
        EXPECT_GE(perMonth, QFontMetricsF(months->labelsFont()).height());
        EXPECT_FALSE(months->labelsTruncated());

        QTableView *grid = window->GRIDkl_top;
        ASSERT_GT(grid->model()->rowCount(), 0);
        // Counts the names that do not fit. Each of them must then give its full text as a
        // tooltip, so that no name is unreadable at either size.
        int cut = 0;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex name = grid->model()->index(r, 0);
            if (CelTekstPast(grid, name))
                continue;
            ++cut;
            const QRect cell = grid->visualRect(name);
            // The help event is sent straight to the viewport, where an item view handles its
            // tooltips, at the middle of the cell. The test then needs neither a real mouse nor
            // the delay before a tooltip appears.
            QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(grid->viewport(), &help);
            EXPECT_EQ(QToolTip::text(), name.data().toString());
        }
        // Only the wider screen has to show all names whole. At 1024 a name may be cut, provided
        // the tooltip check above holds for it.
        if (size.width() == 1280)
            EXPECT_EQ(cut, 0);
        // The other columns are never cut.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 1; c < grid->model()->columnCount(); ++c)
                EXPECT_TRUE(CelTekstPast(grid, grid->model()->index(r, c))) << r << "," << c;
    }
}

// Run by hand (--gtest_also_run_disabled_tests) to look at the dashboard on the demo: its
// results, the customers' panel and the bank balances, into KSB_SCREENSHOTS (else /tmp).
TEST_F(DashboardTest, DISABLED_Screenshot)
{
    // The folder has to exist already: save() does not create one, and its result is not looked at
    // here.
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS", QStringLiteral("/tmp"));
    open();
    // Maximised it would take the headless screen's size; the sizes of an office screen.
    window->setWindowState(Qt::WindowNoState);
    for (const QSize &size : {QSize(1280, 800), QSize(1024, 768)}) {
        const QString suffix = QStringLiteral("-%1.png").arg(size.width());
        window->resize(size);
        window->BTNrr->click();
        // grab() paints the window as it is at that moment, so the event loop first gets some time
        // to finish the layout and the charts.
        QTest::qWait(200);
        window->grab().save(out + QStringLiteral("/dashboard-results") + suffix);
        window->BTNk->click();
        QTest::qWait(200);
        window->grab().save(out + QStringLiteral("/dashboard-customers") + suffix);
        window->BTNbs->click();
        QTest::qWait(200);
        window->grab().save(out + QStringLiteral("/dashboard-banks") + suffix);
    }
}
