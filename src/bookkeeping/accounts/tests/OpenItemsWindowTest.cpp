// The open-items window driven as a user would against the demo stand-in, following a
// relation list: days past due around the limits, the overdue filter with its totals, the
// pie chart's slices and title, and the line details.
#include "AccountsFixture.h"

#include "KSB2111.h"
#include "MyChart.h"

#include "Format.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QChart>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTableView>

using ksb::ui::Presenter;

namespace {

const QString kKlant = QStringLiteral("000021/000");

class OpenItemsWindowTest : public AccountsFixture {
protected:
    void TearDown() override
    {
        window.reset();
        Presenter::instance().reset();
        AccountsFixture::TearDown();
    }
    QDate days(int n) { return QDate::currentDate().addDays(n); }
    void open()
    {
        relations({{QStringLiteral("K"), kKlant, QStringLiteral("Cinema Lumiere")}});
        window = std::make_unique<TKSB2111Form>(dm.get());
        window->EDdatum->setDate(QDate::currentDate());
        window->StelIn2(&relationList, true);
        window->show();
    }
    // The slices of the pie the chart button shows: title and counts.
    std::pair<QString, QList<double>> pie()
    {
        std::pair<QString, QList<double>> out;
        Presenter::instance().answer(QStringLiteral("MyChartForm"), [&out](QDialog &d) {
            auto &chart = static_cast<TMyChartForm &>(d);
            out.first = chart.Chart1()->title();
            for (QPieSlice *s : chart.PieSeries()->slices())
                out.second << s->value();
            d.accept();
        });
        window->BTNgraf->click();
        return out;
    }

    std::unique_ptr<TKSB2111Form> window;
};

} // namespace

TEST_F(OpenItemsWindowTest, CountsDaysPastDueAroundTheLimitsAndFiltersTheOverdue)
{
    for (int due : {5, 0, -29, -30, -89, -90})
        book("V", QStringLiteral("K"), kKlant, 100 - due, 0, 2, days(due), days(-120));
    const int paid = book("F", QStringLiteral("K"), kKlant, 0, 50, 2, QDate(), days(-1));
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Openstaande Verrichtingen Klant : Cinema Lumiere"));
    ASSERT_EQ(window->CDSh.RecordCount(), 7);
    EXPECT_EQ(DueDateClasses(30, 60, 90),
              (QStringList{"Niet vervallen", "< 30 dagen", "Tussen 30 en 60 dagen", "Tussen 60 en 90 dagen", "> 90 dagen"}));

    // The payment counts from its document date (yesterday): one day past due.
    auto pieShown = pie();
    EXPECT_EQ(pieShown.first, QStringLiteral("Cinema Lumiere"));
    EXPECT_EQ(pieShown.second, (QList<double>{1, 3, 1, 1, 1}));
    EXPECT_EQ(window->EDtotdb->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), 95 + 100 + 129 + 130 + 189 + 190));
    EXPECT_EQ(window->EDsalcr->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), 0));

    // The line details: days past due, or not yet due.
    ASSERT_TRUE(window->CDSh.Locate(QStringLiteral("volgnr"), paid));
    window->GRIDh->selectRow(window->CDSh.RecNo() - 1);
    EXPECT_EQ(window->EDadagen->text(), QStringLiteral("1 dagen"));
    window->CDSh.First();
    window->GRIDh->selectRow(0);
    ASSERT_EQ(window->CDSh.FieldByName(QStringLiteral("aDagenvv")).AsInteger(), -5);
    EXPECT_EQ(window->EDadagen->text(), QStringLiteral("(Niet vervallen)"));

    // Only overdue lines: the ones at 0 and -5 days go, from the totals and the pie too.
    window->CHBfilter->setChecked(true);
    window->BTNzoek->click();
    EXPECT_EQ(window->CDSh.RecordCount(), 5);
    EXPECT_EQ(pie().second, (QList<double>{0, 2, 1, 1, 1}));
    EXPECT_EQ(window->EDtotdb->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), 129 + 130 + 189 + 190));
}

TEST_F(OpenItemsWindowTest, TheChartButtonDoesNothingWithAClosedList)
{
    window = std::make_unique<TKSB2111Form>(dm.get());
    window->BTNgraf->click();
    EXPECT_TRUE(Presenter::instance().history().isEmpty());
}

// "Rappels Weergeven" opens the reminder list for the consulted customer once a line is
// current, and only where the list is part of the program.
TEST_F(OpenItemsWindowTest, TheRemindersButtonOpensTheListForTheCustomer)
{
    book("V", QStringLiteral("K"), kKlant, 100, 0, 2, days(-40), days(-70));
    QVariantList shownWith;
    ksb::session::registerOpener(QStringLiteral("TKSB9340Form"),
                                 {[](QWidget *owner) {
                                      auto *d = new QDialog(owner);
                                      d->setObjectName(QStringLiteral("KSB9340Form"));
                                      return d;
                                  },
                                  [&shownWith](QWidget *, const QString &entry, const QVariantList &args) {
                                      shownWith = QVariantList{entry} + args;
                                      return true;
                                  }});
    open();
    window->GRIDh->selectRow(0);
    ASSERT_TRUE(window->BTNrappels->isEnabled());
    Presenter::instance().answer(QStringLiteral("KSB9340Form"), Presenter::cancel());
    window->BTNrappels->click();
    EXPECT_EQ(shownWith, (QVariantList{QStringLiteral("StelIn"), kKlant}));
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    ksb::session::unregisterOpener(QStringLiteral("TKSB9340Form"));
    window->GRIDh->selectRow(0);
    window->BTNzoek->click();
    EXPECT_FALSE(window->BTNrappels->isEnabled());
}

TEST_F(OpenItemsWindowTest, DISABLED_Screenshot)
{
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS", QStringLiteral("/tmp"));
    for (int due : {5, 0, -29, -30, -89, -90, -91})
        book("V", QStringLiteral("K"), kKlant, 100 - due, 0, 2, days(due), days(-120));
    open();
    Presenter::instance().answer(QStringLiteral("MyChartForm"), [&out](QDialog &d) {
        d.show();
        QTest::qWait(200);
        d.grab().save(out + QStringLiteral("/open-items-pie.png"));
        d.accept();
    });
    window->BTNgraf->click();
}
