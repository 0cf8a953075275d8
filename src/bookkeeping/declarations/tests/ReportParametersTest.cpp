// The VAT report parameters opened from the hub: at most 13 ticks in the user's order, a
// fiscal year sent as one period, what the queued report carries, and F5 starting the
// selection afresh with the tree.
#include "ReturnFixture.h"

#include "KSB3001.h"
#include "KSB3500b.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "Marshal.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// Fixture for the parameter dialog. On top of the base dossier it loads the fiscal years, and its
// two helpers find the current year's node in the period tree and read the selection list as text.
class ReportParameters : public ReturnFixture {
protected:
    // The base parameters come first. The ASSERT only leaves this override when the load fails.
    void readParameters() override
    {
        ReturnFixture::readParameters();
        ASSERT_TRUE(dm->LeesKSBPar(false, false, false, true, false)); // the fiscal years
    }
    // Matches on the node's year number rather than its position or label. Returns null when year
    // 1 is not in the tree, so callers assert before using it.
    TTVIBj *openYear(TKSB3001Form &f)
    {
        for (int i = 0; i < f.TVPeriodes->topLevelItemCount(); ++i)
            if (auto *y = dynamic_cast<TTVIBj *>(f.TVPeriodes->topLevelItem(i)); y && y->BJ == 1)
                return y;
        return nullptr;
    }
    // Copies the texts in list order, so they can still be compared once the dialog has closed.
    QStringList entries(TKSB3001Form &f)
    {
        QStringList out;
        for (int i = 0; i < f.LBSelectie->count(); ++i)
            out << f.LBSelectie->item(i)->text();
        return out;
    }
};

// The script runs while the hub's click has the dialog open, so it is registered before that
// click. An ASSERT inside it leaves only the script; `shown` then stays empty and the size check
// after the click fails.
TEST_F(ReportParameters, ThirteenTicksInOrderAYearAsOnePeriodAndTheQueuedSummary)
{
    TKSB3500bForm hub(dm.get());
    hub.Opstarten(ClientVar::BJVanDatum, ClientVar::BJTotDatum);
    QStringList shown, afterF5;
    QString refused;
    Presenter::instance().answer(QStringLiteral("KSB3001Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3001Form &>(d);
        EXPECT_EQ(f.EDTitel->text(), QStringLiteral("Samenvatting van de BTW-Aangifte"));
        EXPECT_FALSE(f.EDbtwSelectie->isVisibleTo(&f)) << "only for the turnover check";
        TTVIBj *year = openYear(f);
        ASSERT_TRUE(year);
        ASSERT_GE(year->childCount(), 14);
        EXPECT_TRUE(year->child(0)->text(0).endsWith(QStringLiteral(" (geblokkeerd)")));
        // The whole year first, then twelve periods: the thirteenth period is refused.
        year->setCheckState(0, Qt::Checked);
        // The year takes one place and children 0 to 11 the other twelve, which makes 13. Child 12
        // finds the list full and its tick is taken back.
        for (int i = 0; i < 13; ++i)
            year->child(i)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(f.LBSelectie->count(), 13);
        EXPECT_EQ(year->child(12)->checkState(0), Qt::Unchecked);
        refused = year->child(12)->text(0);
        // The year moved to the end; removing the second entry unticks its period.
        f.LBSelectie->setCurrentRow(0);
        // Twelve moves bring row 0 to row 12, the last of 13, where there is nothing further down.
        // Child 1 is now at row 1, the entry removed next.
        for (int i = 0; i < 12; ++i)
            Presenter::click(f, QStringLiteral("BTNdown"));
        EXPECT_FALSE(f.BTNdown->isEnabled());
        QTreeWidgetItem *second = year->child(1);
        emit f.LBSelectie->itemDoubleClicked(f.LBSelectie->item(1));
        EXPECT_EQ(second->checkState(0), Qt::Unchecked);
        shown = entries(f);
        Presenter::click(f, QStringLiteral("btnok"));
    });
    QTest::mouseClick(hub.BTNsamenvatting, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.last(), QStringLiteral("%1 - Boekjaar %1").arg(QDate::currentDate().year()));
    const QStringList params = column(QStringLiteral("SELECT params FROM agsm WHERE method = 3000"));
    ASSERT_EQ(params.size(), 1);
    // The concrete report class has to survive the JSON round trip, hence the cast. `report` only
    // points into `pars`, which keeps ownership.
    auto pars = ksb::datasnap::fromJson<TRPars>(params.first().toUtf8());
    auto *report = dynamic_cast<TBTWARPars *>(pars.get());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->RNaam, QStringLiteral("Samenvatting van de BTW-Aangifte"));
    EXPECT_EQ(report->RSoort, 2);
    EXPECT_EQ(report->Par2S, QStringLiteral("0001"));
    EXPECT_EQ(report->Par4S, QStringLiteral("70%"));
    ASSERT_EQ(report->Periodes->Count(), 12);
    // Thirteen entries less the removed one leaves indexes 0 to 11, so the year moved to the end
    // is period 11.
    const TPeriode *whole = report->Periode(11);
    EXPECT_EQ(whole->Titel, shown.last());
    EXPECT_EQ(whole->BeginDat, ClientVar::BJVanDatum);
    EXPECT_EQ(whole->EindDat, ClientVar::BJTotDatum);
    EXPECT_EQ(whole->Nr, 0);
    // The blocked suffix belongs to the displayed text only: the queued title lacks it.
    EXPECT_EQ(report->Periode(0)->Titel + QStringLiteral(" (geblokkeerd)"), shown.first());
    EXPECT_FALSE(report->Periode(0)->Geblokkeerd);
    EXPECT_FALSE(refused.isEmpty());
}


// `afterF5` and `queued` start at values the checks reject, so the test also fails if the script
// never runs.
TEST_F(ReportParameters, F5StartsTheSelectionAfreshAndAnEmptySelectionQueuesNothing)
{
    TKSB3001Form f(dm.get());
    f.OpstartParams(1, 1, true);
    // `isVisibleTo` asks about visibility relative to the form, which works before the form is
    // shown.
    EXPECT_TRUE(f.EDbtwSelectie->isVisibleTo(&f));
    EXPECT_EQ(f.EDTitel->text(), QStringLiteral("Controle Omzet"));
    EXPECT_EQ(f.LBSelectie->count(), 13) << "the year's periods, as many as fit";
    int afterF5 = -1;
    QString pattern;
    bool queued = true;
    Presenter::instance().answer(QStringLiteral("KSB3001Form"), [&](QDialog &) {
        f.EDsel->setText(QString::number(QDate::currentDate().year()));
        f.EDsel->setFocus();
        QTest::keyClick(f.EDsel, Qt::Key_F5);
        pattern = f.EDsel->text();
        afterF5 = f.LBSelectie->count();
        // Registered before F12, because the message box opens within that key press and needs its
        // answer waiting.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        QTest::keyClick(f.EDsel, Qt::Key_F12);
        // Read before `reject()`, which sets the result to 0 itself and would hide an accepted
        // dialog.
        queued = f.result() == 1;
        f.reject();
    });
    Presenter::instance().exec(&f);
    EXPECT_EQ(pattern, QStringLiteral("%1%").arg(QDate::currentDate().year()));
    EXPECT_EQ(afterF5, 0) << "the selection went with the old tree";
    EXPECT_FALSE(queued);
    EXPECT_TRUE(messages().contains(QStringLiteral("Geen periode geselecteerd")));
    EXPECT_TRUE(column(QStringLiteral("SELECT agsmid FROM agsm")).isEmpty());
}

} // namespace
