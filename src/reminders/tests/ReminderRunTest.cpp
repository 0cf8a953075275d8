// The relations window's reminder buttons with the real dialogs: the run's options and
// the job 9300 they give, the days kept for the next run, a supplier that allows no run,
// and the list of all reminders or of one customer.
#include "DOS1000.h"
#include "DOS1110.h"
#include "KSB9340.h"
#include "RelationsFixture.h"
#include "RemindersWindows.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "Marshal.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Drives the relations window against the real reminder dialogs. The base fixture supplies dm and
// the database, registration lets the window's buttons reach the dialogs by name, and Presenter
// answers steer each dialog while it is open. Results are read back from what a click leaves
// behind: the parameters of queued jobs in agsm, and row 24 of dm's CDSksbpm1 for the days. The
// jobs themselves are not run here.
class ReminderRun : public RelationsFixture {
protected:
    void SetUp() override
    {
        RelationsFixture::SetUp();
        RegisterRemindersWindows(dm.get());
    }
    void TearDown() override
    {
        // Both openers were registered with this test's dm, so they leave the registry before the
        // base tears down.
        ksb::session::unregisterOpener(QStringLiteral("TKSB9340Form"));
        ksb::session::unregisterOpener(QStringLiteral("TDOS1110Form"));
        RelationsFixture::TearDown();
    }
    // Makes one relation current the way the window does. The search must give exactly one row,
    // because the load and the button states that follow work on the current row. A failed
    // assertion ends only this helper, not the calling test.
    void open(TDOS1000Form &w, const QString &group, const QString &klnr)
    {
        w.OpstartParams(group);
        w.CBsel->setCurrentIndex(2);
        w.EDsel->setText(klnr);
        w.RefreshList(-1);
        ASSERT_EQ(w.CDSadr.RecordCount(), 1);
        w.LoadCurrentRelation();
        w.SetButtonStates();
    }
    // Lists the parameters of each 9300 job in agsm, oldest first and whatever its status, so the
    // size counts the runs queued so far in the test.
    std::vector<std::unique_ptr<TRappelPar>> runs()
    {
        std::vector<std::unique_ptr<TRappelPar>> out;
        for (const QString &p : column(QStringLiteral("SELECT params FROM agsm WHERE method = 9300 ORDER BY agsmid")))
            out.push_back(ksb::datasnap::fromJson<TRappelPar>(p.toUtf8()));
        return out;
    }
    // Locate moves the dataset's cursor to row 24; -1 tells a missing row from a stored number of
    // days.
    double daysRow() { return dm->CDSksbpm1.Locate(QStringLiteral("nr"), 24) ? dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).AsFloat() : -1; }
};

} // namespace

TEST_F(ReminderRun, TheRunCarriesTheDialogsOptionsAndKeepsTheDays)
{
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("K"), QStringLiteral("000001/000"));
    ASSERT_TRUE(w.BTNrappels->isEnabled());
    // Read before the click, since confirming the dialog overwrites the row.
    const double days = daysRow();
    const TDateTime tot = ksb::rtl::dateToDateTime(QDate::currentDate().addDays(-3));
    bool daysFollowed = false;
    int shownDays = -1;
    // The answer must be in place before the click that opens the dialog; it fills the captured
    // locals before that click returns.
    Presenter::instance().answer(QStringLiteral("DOS1110Form"), [&](QDialog &d) {
        auto &f = static_cast<TDOS1110Form &>(d);
        shownDays = f.EDdagenvv->value();
        EXPECT_TRUE(f.BTNAfdrukken->isEnabled()) << "a customer is current";
        EXPECT_TRUE(f.CHBetUitsplitsen->isChecked());
        EXPECT_FALSE(f.CHBetUitsplitsen->isEnabled());
        f.EDverwerktTot->SetDate(tot);
        f.CBberekenop->setCurrentIndex(1);
        // The 5 is entered before "Enkel vervallen" goes off and on again, so DagenVv 5 below also
        // shows that the value survives the field being disabled.
        f.EDdagenvv->setValue(5);
        f.CHvervallen->setChecked(false);
        daysFollowed = !f.EDdagenvv->isEnabled();
        f.CHvervallen->setChecked(true);
        f.CHnegatief->setChecked(false);
        f.BTNAfdrukken->click();
    });
    w.BTNrappels->click();
    EXPECT_EQ(shownDays, int(days));
    EXPECT_TRUE(daysFollowed) << "the days field follows \"Enkel vervallen\"";
    const auto queued = runs();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->Datum, tot);
    EXPECT_EQ(queued[0]->DagenVv, 5);
    EXPECT_TRUE(queued[0]->OpFactuurDatum);
    EXPECT_TRUE(queued[0]->AlleenVervallen);
    EXPECT_FALSE(queued[0]->AlleenNegatief);
    EXPECT_EQ(queued[0]->ADRSel->Sel, QStringLiteral("000001/000"));
    EXPECT_EQ(daysRow(), 5) << "row 24 keeps the days for the next run";

    // The next opening shows them; Escape starts nothing and stores nothing.
    Presenter::instance().answer(QStringLiteral("DOS1110Form"), [&](QDialog &d) {
        auto &f = static_cast<TDOS1110Form &>(d);
        shownDays = f.EDdagenvv->value();
        // 9 differs from the stored 5, so a value kept despite Escape would show in the last
        // check.
        f.EDdagenvv->setValue(9);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    w.BTNrappels->click();
    EXPECT_EQ(shownDays, 5);
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_EQ(daysRow(), 5);
}

TEST_F(ReminderRun, ASupplierRowAllowsNoRun)
{
    // Declared before the dialog, which is given its address, so the table is destroyed after it.
    ksb::memtable::TFDMemTable list;
    list.AddField(QStringLiteral("KL"), ksb::memtable::FieldType::String, 1);
    list.Open();
    for (const char *kl : {"L", "K"}) {
        list.Append();
        list.FieldByName(QStringLiteral("KL")).SetAsString(QLatin1String(kl));
        list.Post();
    }
    TDOS1110Form d(dm.get(), nullptr);
    EXPECT_FALSE(d.BTNAfdrukken->isEnabled()) << "no list bound";
    list.First();
    // Binding judges the current row at once; the later moves show that the button also follows
    // the cursor.
    d.SetDataset(&list);
    EXPECT_FALSE(d.BTNAfdrukken->isEnabled()) << "a supplier";
    list.Next();
    EXPECT_TRUE(d.BTNAfdrukken->isEnabled()) << "moving to a customer";
    list.First();
    EXPECT_FALSE(d.BTNAfdrukken->isEnabled());
    QTest::keyClick(&d, Qt::Key_F12);
    EXPECT_NE(d.result(), QDialog::Accepted) << "F12 passes the same check";
}

TEST_F(ReminderRun, TheListButtonsOpenAllOrOneCustomersReminders)
{
    TDOS1000Form w(dm.get());
    // A customer with a processed reminder, so that the list for one customer has at least one row
    // to show.
    const QString klnr = column(QStringLiteral("SELECT klnr FROM ksbrappels WHERE status > 0 ORDER BY klnr LIMIT 1")).value(0);
    ASSERT_FALSE(klnr.isEmpty());
    open(w, QStringLiteral("K"), klnr);
    ASSERT_TRUE(w.BTNrappels2->isEnabled());
    w.BTNrappels2->click();
    // This list stays open after the click and is found as a child of the relations window, so it
    // needs no prepared answer.
    TKSB9340Form *all = w.findChild<TKSB9340Form *>();
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->isVisible());
    EXPECT_EQ(all->Mode, 0);
    EXPECT_GE(all->CDS.RecordCount(), 3);

    int shown = -1;
    QString sent;
    Presenter::instance().answer(QStringLiteral("KSB9340Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB9340Form &>(d);
        shown = f.CDS.RecordCount();
        sent = f.EDsel->text();
        // Values are read first, then the dialog is closed so that the click below can return.
        d.reject();
    });
    w.BTNVerstuurdeRappels->click();
    EXPECT_EQ(sent, klnr);
    EXPECT_EQ(shown, column(QStringLiteral("SELECT COUNT(*) FROM ksbrappels WHERE klnr = ? AND status > 0"), {klnr})
                         .value(0)
                         .toInt());
}
