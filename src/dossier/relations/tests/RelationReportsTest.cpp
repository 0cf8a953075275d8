// The tab "Rapporten" of the relations window: what each report button submits to the
// stand-in's job queue, and the button grid of its panels.
#include "ButtonGrid.h"
#include "DOS1000.h"
#include "MailingFixture.h"

#include "Pickers.h"

#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "Marshal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ksb::session::RelationReport;
using ksb::ui::Presenter;

namespace {

class RelationReports : public MailingFixture {
protected:
    // Must be complete before a test constructs its window: a window made while Run is empty has
    // its print buttons disabled, as the cancel test shows.
    void SetUp() override
    {
        MailingFixture::SetUp();
        // The print dialogs as the accounts library fills them: the job of the report's
        // class, with what only the dialog knows; empty after a cancel.
        ksb::session::relationReportDialogs().Run = [this](RelationReport r, QWidget *) -> std::unique_ptr<TRPars> {
            // Noted before the cancel check, so a cancelled dialog counts as asked too.
            asked.append(r);
            if (cancel)
                return nullptr;
            // The class returned per case is what the first test expects as wireClass. The
            // callback sets no report number, title or selection block.
            switch (r) {
            case RelationReport::History: return ksb::datasnap::makeRecord<TAfdrukHTKLPars>();
            case RelationReport::Balance: return ksb::datasnap::makeRecord<TAfdrukKLPars>();
            case RelationReport::OpenItems: return ksb::datasnap::makeRecord<TAfdrukOVKLPars>();
            case RelationReport::OpenItemsExtended: return ksb::datasnap::makeRecord<TAfdrukOVKL2Pars>();
            case RelationReport::OpenInvoices: {
                auto job = ksb::datasnap::makeRecord<TAfdrukOVOPars>();
                // This kind has to reach the queue unchanged: the title says LEVERANCIERS and KL
                // stays L even when the window's group is K.
                job->KL = QStringLiteral("L");
                return job;
            }
            case RelationReport::Ageing: return ksb::datasnap::makeRecord<TAfdrukOUDKLPars>();
            case RelationReport::TurnoverPeriods: {
                auto job = ksb::datasnap::makeRecord<TAfdrukOMZET2KLPars>();
                auto period = ksb::datasnap::makeRecord<TPeriode>();
                period->BeginDat = ksb::rtl::dateToDateTime(QDate(2026, 1, 1));
                period->EindDat = ksb::rtl::dateToDateTime(QDate(2026, 3, 31));
                // The record moves into the job's list, so period must not be used after this
                // line.
                job->PeriodeList->Add(std::move(period));
                return job;
            }
            case RelationReport::TurnoverVat: return ksb::datasnap::makeRecord<TAfdrukOMZETKLPars>();
            case RelationReport::Top: {
                auto job = ksb::datasnap::makeRecord<TAfdrukTOPKLPars>();
                job->KL = QStringLiteral("L");
                // The number ends up in the title, "TOP 25 Leveranciers", although the button's
                // caption reads "Top 50".
                job->Top = 25;
                return job;
            }
            }
            // A report outside the cases gets the same answer as a cancelled dialog.
            return nullptr;
        };
    }
    void TearDown() override
    {
        // Cleared because the callback holds a pointer to this fixture, which is destroyed after
        // the test; a later call would reach a dead object.
        ksb::session::relationReportDialogs().Run = nullptr;
        MailingFixture::TearDown();
    }
    // Reads the whole table on each call and removes nothing, so the result grows during a test
    // and its last element is the newest job.
    std::vector<std::unique_ptr<TRPars>> jobs()
    {
        std::vector<std::unique_ptr<TRPars>> out;
        QSqlQuery q(server->storage().db());
        // The ASSERT macros of gtest need a void function, hence EXPECT here; after a failed query
        // the loop finds no row and the list is empty.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid")));
        while (q.next())
            out.push_back(ksb::datasnap::fromJson<TRPars>(q.value(0).toString().toUtf8()));
        return out;
    }
    // Presses a report button; the address dialogs are confirmed as they come.
    static void press(TDOS1000Form &w, const QString &button)
    {
        auto &p = Presenter::instance();
        // The answer is registered ahead of the click because the dialog runs inside it. Only the
        // buttons that open this dialog get one: an answer nobody uses would stay pending and fail
        // the check at the end of the first test.
        if (button == QLatin1String("BTNadrlijst") || button == QLatin1String("BTNcom_Adrlijst"))
            p.answer(QStringLiteral("DOS1100Form"), Presenter::pressButton(QStringLiteral("BTNok")));
        if (button == QLatin1String("BTNadresetiket") || button == QLatin1String("BTNcometiketten"))
            p.answer(QStringLiteral("DOS1101Form"), Presenter::pressButton(QStringLiteral("BTNok")));
        auto *b = w.findChild<QPushButton *>(button);
        // A failing ASSERT leaves press only, not the test that called it; there the missing job
        // shows up in the queue count.
        ASSERT_TRUE(b) << button.toStdString();
        // Qt ignores click() on a disabled button, so without this check a disabled button would
        // look like a job that got lost.
        ASSERT_TRUE(b->isEnabled()) << button.toStdString();
        b->click();
    }

    // The reports whose print dialog was requested, in order; the address reports do not pass
    // through here.
    QList<RelationReport> asked;
    // Set by a test before it presses a button; from then on each print dialog returns no job.
    bool cancel = false;
};

// Eleven buttons for four groups make 44 jobs in one growing queue, so each press must add exactly
// one and the newest is compared with its table row.
TEST_F(RelationReports, EachButtonSubmitsItsJobWithTheTitleOfTheGroup)
{
    // A report number is unique only together with its module: 1100 is the balance in KSB and the
    // address list in DOS. Titles without %1 are the same for all four groups.
    const struct {
        const char *button;
        const char *wireClass;
        int rnr, rsoort;
        const char *module;
        const char *title; // %1: the words of the group
    } buttons[] = {
        {"BTNdrukHT", "KSB500Objects.TAfdrukHTKLPars", 1101, 1, "KSB", "HISTORIEK%1"},
        {"BTNdrukBalans", "KSB500Objects.TAfdrukKLPars", 1100, 1, "KSB", "BALANS%1"},
        {"BTNdrukOV", "KSB500Objects.TAfdrukOVKLPars", 1102, 1, "KSB", "OPENSTAANDE VERRICHTINGEN%1"},
        {"BTNdrukov2", "KSB500Objects.TAfdrukOVKL2Pars", 1107, 1, "KSB", "OPENSTAANDE VERRICHTINGEN%1"},
        {"BTNdrukovo", "KSB500Objects.TAfdrukOVOPars", 1108, 1, "KSB", "OPENSTAANDE FACTUREN LEVERANCIERS"},
        {"BTNdrukOudBalans", "KSB500Objects.TAfdrukOUDKLPars", 1103, 1, "KSB", "OUDERDOMSBALANS%1"},
        {"BTNomzet2", "KSB500Objects.TAfdrukOMZET2KLPars", 1104, 3, "KSB", "OMZET %1"},
        {"BTNdrukOmzet", "KSB500Objects.TAfdrukOMZETKLPars", 1105, 1, "KSB", "LIJST OMZET en BTW%1"},
        {"BTNdrukTopLijst", "KSB500Objects.TAfdrukTOPKLPars", 1106, 1, "KSB", "TOP 25 Leveranciers"},
        {"BTNadrlijst", "DOS500Objects.TAfdrukDOSlijstPars", 1100, 3, "DOS", "ADRESLIJST%1"},
        {"BTNadresetiket", "DOS500Objects.TAfdrukDOSlijstPars", 1101, 3, "DOS", "ETIKETTEN%1"},
    };
    // The words bring their own leading space: "BALANS%1" with K gives "BALANS KLANTEN", and
    // "OMZET %1" gives two spaces. P has no words, so "BALANS" stands alone.
    const struct {
        const char *groep;
        const char *words;
    } groups[] = {{"X", " KLANTEN - LEVERANCIERS"}, {"KL", " KLANTEN LEVERANCIERS"}, {"K", " KLANTEN"}, {"P", ""}};
    TDOS1000Form w(dm.get());
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("000004/000"), 2, 0), 1);
    w.LoadCurrentRelation();
    size_t sent = 0;
    for (const auto &g : groups) {
        w.CurrGroep = QLatin1String(g.groep);
        for (const auto &b : buttons) {
            SCOPED_TRACE(std::string(b.button) + " " + g.groep);
            press(w, QLatin1String(b.button));
            const auto queued = jobs();
            // ASSERT, because back() on an empty queue is undefined; the window's messages are
            // printed to show why a job did not come.
            ASSERT_EQ(queued.size(), ++sent) << shownTexts().join(u'\n').toStdString();
            const TRPars &job = *queued.back();
            EXPECT_EQ(job.wireClassName(), QLatin1String(b.wireClass));
            EXPECT_EQ(job.RNr, b.rnr);
            EXPECT_EQ(job.RSoort, b.rsoort);
            EXPECT_EQ(job.RModule, QLatin1String(b.module));
            EXPECT_EQ(job.MSoort, 0);
            EXPECT_EQ(job.RNaam, QString::fromUtf8(b.title).arg(QLatin1String(g.words)));
            EXPECT_FALSE(job.RDatum.isEmpty());
        }
    }
    // Each scripted address dialog was really opened and answered.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

// Sets the filter controls to known values, sends three jobs that use the selection differently,
// then compares the address reports pairwise with their commercial twins.
TEST_F(RelationReports, TheSelectionBlockComesFromTheWindowAndTheCommercialButtonsRepeatTheAddressReports)
{
    TDOS1000Form w(dm.get());
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("000004/000"), 2, 0), 1);
    w.LoadCurrentRelation();
    w.CBSORT->setCurrentIndex(1);
    w.RBNatuurlijkPersoon->setChecked(true);
    w.Chdoslocked->setChecked(true);
    // Kept different from the two locks around it, so that a mix-up of the three flags would show.
    w.ChKSBlocked->setChecked(false);
    w.Chcomlocked->setChecked(true);
    press(w, QStringLiteral("BTNdrukBalans"));
    press(w, QStringLiteral("BTNomzet2"));
    press(w, QStringLiteral("BTNdrukovo"));
    const auto queued = jobs();
    ASSERT_EQ(queued.size(), 3u);
    // The cast to the shared selection class must also succeed for the two jobs below, whose own
    // classes differ.
    const auto *balance = dynamic_cast<const TAfdrukKLPars *>(queued[0].get());
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->Sa, QStringLiteral("K"));
    EXPECT_EQ(balance->KL, QStringLiteral("K"));
    EXPECT_EQ(balance->Klnr, QStringLiteral("000004/000"));
    EXPECT_EQ(balance->Sel, w.EDsel->text());
    EXPECT_EQ(balance->SelOp, 2);
    EXPECT_EQ(balance->Sorted, 1);
    EXPECT_EQ(balance->SoortAdres, 1);
    EXPECT_TRUE(balance->DOSLocked);
    EXPECT_FALSE(balance->KSBlocked);
    EXPECT_TRUE(balance->COMlocked);
    // Several periods: the filter without the current relation.
    const auto *periods = dynamic_cast<const TAfdrukKLPars *>(queued[1].get());
    ASSERT_TRUE(periods);
    EXPECT_EQ(periods->SoortAdres, 1);
    // QString compares null and empty as equal, so either form passes.
    EXPECT_EQ(periods->KL, QString());
    EXPECT_EQ(periods->Klnr, QString());
    // Open invoices: the kind of its own dialog, the group of the window only.
    const auto *invoices = dynamic_cast<const TAfdrukKLPars *>(queued[2].get());
    ASSERT_TRUE(invoices);
    EXPECT_EQ(invoices->KL, QStringLiteral("L"));
    EXPECT_EQ(invoices->Klnr, QString());
    EXPECT_EQ(invoices->Sa, QStringLiteral("K"));

    // The hidden commercial tab's buttons submit what the address reports submit.
    for (const char *b : {"BTNadrlijst", "BTNcom_Adrlijst", "BTNadresetiket", "BTNcometiketten"})
        press(w, QLatin1String(b));
    const auto more = jobs();
    ASSERT_EQ(more.size(), 7u);
    for (size_t first : {3u, 5u}) {
        const auto *a = dynamic_cast<const TAfdrukDOSlijstPars *>(more[first].get());
        const auto *b = dynamic_cast<const TAfdrukDOSlijstPars *>(more[first + 1].get());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->RNr, b->RNr);
        EXPECT_EQ(a->RNaam, b->RNaam);
        EXPECT_EQ(a->RType, b->RType);
        EXPECT_EQ(a->Par1D, b->Par1D);
        // Both selections are dereferenced next, so a missing one has to stop the test here.
        ASSERT_TRUE(a->Selectie && b->Selectie);
        EXPECT_EQ(a->Selectie->Sel, b->Selectie->Sel);
    }
}

TEST_F(RelationReports, CancelSendsNothingAndWithoutTheDialogsTheButtonsAreDisabled)
{
    {
        TDOS1000Form w(dm.get());
        w.OpstartParams(QStringLiteral("KL"));
        cancel = true;
        press(w, QStringLiteral("BTNdrukHT"));
        // Clicked directly and not through press, which would script the OK button for this
        // dialog.
        Presenter::instance().answer(QStringLiteral("DOS1100Form"), Presenter::cancel());
        w.BTNadrlijst->click();
        EXPECT_TRUE(jobs().empty());
        // Only the history report asked for a print dialog; the address list uses its own form.
        EXPECT_EQ(asked, QList<RelationReport>{RelationReport::History});
        for (const auto &shown : Presenter::instance().history())
            EXPECT_NE(shown.name, QStringLiteral("MessageBoxForm")) << "nothing is shown";
    }
    // Cleared before the second window is constructed, since that window is expected to start with
    // its print buttons disabled. The address reports do not depend on the callback and stay
    // enabled.
    ksb::session::relationReportDialogs().Run = nullptr;
    TDOS1000Form w(dm.get());
    for (QPushButton *b : {w.BTNdrukHT, w.BTNdrukBalans, w.BTNdrukOV, w.BTNdrukov2, w.BTNdrukovo, w.BTNdrukOudBalans,
                           w.BTNomzet2, w.BTNdrukOmzet, w.BTNdrukTopLijst})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.BTNadrlijst->isEnabled());
    EXPECT_TRUE(w.BTNadresetiket->isEnabled());
}

TEST_F(RelationReports, TheReportPanelPlacesItsButtonsByTabOrder)
{
    TDOS1000Form w(dm.get());
    // Historiek .. Adres Etiketten in the order of the tab.
    QStringList order;
    // Direct children only, in the panel's child order; this order gives each button its index in
    // the grid.
    for (auto *b : w.PanelRapporten->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        order << b->text();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Historiek"), QStringLiteral("Balans"),
                                  QStringLiteral("Openstaande Verrichtingen"),
                                  QStringLiteral("Openstaande Verrichtingen (Uitgebreid)"),
                                  QStringLiteral("Lijst Openstaande Facturen"), QStringLiteral("Ouderdomsbalans"),
                                  QStringLiteral("Omzet Meerdere Periodes"), QStringLiteral("Omzet/Btw"),
                                  QStringLiteral("Top 50"), QStringLiteral("Algemene Adressenlijst"),
                                  QStringLiteral("Adres Etiketten")}));
    w.BTNdrukovo->hide();
    // Less 14 for margins this leaves 400 by 120: four columns of 100 and three rows of 40, each
    // cell 4 smaller. BTNdrukOudBalans has index 5, so row 1, column 1: x = 5 + 96 + 4 = 105, y =
    // 5 + 40 + 4 = 49.
    w.PanelRapporten->resize(414, 134);
    ksb::relations::layoutButtonPanel(w.PanelRapporten);
    EXPECT_EQ(w.BTNdrukOudBalans->geometry(), QRect(105, 49, 96, 36)) << "row 1, column 1 although one is hidden";
    EXPECT_EQ(w.BTNadresetiket->geometry(), QRect(205, 93, 96, 36));
}

// Works on sizes and a list of shown flags without any widget. The result has one entry per flag,
// empty where a button gets no cell.
TEST(ButtonGrid, OneRowWhileWideEnoughThenAGridWhoseCellsFollowTheTabOrder)
{
    // Eleven buttons, all shown, on a wide panel: one row of (W / 11 - 4) each.
    const QList<bool> eleven(11, true);
    auto row = ksb::relations::buttonGrid(1414, 64, eleven);
    ASSERT_EQ(row.size(), 11);
    // 1414 - 14 = 1400, and 1400 / 11 is about 127, above 90, so one row suffices. Its height is
    // the full 64 - 14 = 50, without the 4 taken off in a grid.
    EXPECT_EQ(*row[0], QRectF(5, 5, 1400.0 / 11 - 4, 50));
    EXPECT_DOUBLE_EQ(row[10]->x(), 5 + 4 * 10 + 10 * (1400.0 / 11 - 4));

    // Narrower than eleven of 90: W = 400 gives 4 columns and 3 rows.
    auto grid = ksb::relations::buttonGrid(414, 134, eleven);
    const double bw = 400.0 / 4 - 4, rh = 120.0 / 3;
    EXPECT_EQ(*grid[0], QRectF(5, 5, bw, rh - 4));
    EXPECT_EQ(*grid[5], QRectF(5 + 4 + bw, 5 + 4 + rh, bw, rh - 4)) << "row 1, column 1";
    // Index 10 is row 2, column 2: x = 5 + 8 + 192 = 205 and y = 5 + 8 + 80 = 93.
    EXPECT_EQ(*grid[10], QRectF(5 + 8 + 2 * bw, 5 + 8 + 2 * rh, bw, rh - 4));

    // A hidden button leaves its cell empty: the next keeps its own cell.
    QList<bool> oneHidden = eleven;
    oneHidden[2] = false;
    auto holes = ksb::relations::buttonGrid(414, 134, oneHidden);
    EXPECT_FALSE(holes[2].has_value());
    EXPECT_EQ(*holes[3], *grid[3]);
    // In one row a hidden button still gets its place.
    auto wide = ksb::relations::buttonGrid(1414, 64, oneHidden);
    EXPECT_TRUE(wide[2].has_value());
    // The width is shared among the ten shown buttons: 140 - 4 = 136.
    EXPECT_DOUBLE_EQ(wide[0]->width(), 1400.0 / 10 - 4);

    // One button takes the panel less the margins; too narrow for 90 gives one column.
    EXPECT_EQ(*ksb::relations::buttonGrid(214, 44, {true})[0], QRectF(5, 5, 196, 30));
    auto narrow = ksb::relations::buttonGrid(94, 104, {true, true, true});
    // 94 - 14 = 80 is under 90, so one column 76 wide; three rows of 90 / 3 = 30 put the third at
    // y = 5 + 8 + 60 = 73.
    EXPECT_EQ(*narrow[2], QRectF(5, 5 + 8 + 2 * 30.0, 76, 26));
}

} // namespace
