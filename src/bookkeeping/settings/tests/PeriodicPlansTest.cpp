// The periodic-bookings window and the recurring booking entry against the stand-in: the
// group tree, the plans of a group with their planning, lines and documents, a change, a
// removal that keeps what was booked, the report of accrual plans, and a recurring plan
// typed line by line, previewed, checked and stored once.
#include "SettingsFixture.h"

#include "KSB3700.h"
#include "KSB3720.h"
#include "KSB3730.h"
#include "KSB9191.h"
#include "KSB500Objects.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DSConnection.h"
#include "DateTime.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "StandinServer.h"
#include "Storage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <atomic>

using ksb::ui::Presenter;

namespace {


// Checks the periodic bookings window, the entry dialog for recurring plans and the report dialog
// against rows read back by SQL. A plan has its head in perjph, its executions in perjpp and its
// lines in perjpd; soort 0 is an accrual and 1 a recurring booking. Tests choose a tree node or a
// grid row, after which the dependent grids are read, and queue the answer to a dialog before the
// click that opens it. The account lookup and the document openers are shared beyond one test, so
// whatever replaces them is put back.
class PeriodicPlans : public SettingsFixture {
protected:
    // The dossier's opening has booked the demo accrual's counter booking, due on the
    // purchase's day; its months lie ahead.
    void SetUp() override
    {
        // The base set-up comes first because it provides the database that is queried here. If
        // execution 0 is not booked, the fatal assertion keeps the test body from running, since
        // several tests count on that booking.
        SettingsFixture::SetUp();
        ASSERT_EQ(SettingsFixture::column(S("SELECT geboekt FROM perjpp WHERE dossierid = 1 AND soort = 0 AND volgnr = 1 "
                                            "AND plannr = 0")),
                  QStringList{S("J")});
    }
    // Selects the tree node of a group (or a root with an empty code).
    static void chooseGroup(TKSB3700Form &w, int soort, const QString &groep)
    {
        // Any soort other than 0 selects under the recurring root.
        QTreeWidgetItem *root = soort == 0 ? w.AfboekingenNode : w.GewoneBoekingenNode;
        if (groep.isEmpty()) {
            w.TVgr->setCurrentItem(root);
            return;
        }
        // Nodes are matched on the group code kept in their item data, not on the text shown. An
        // unknown code leaves the selection as it was, without a failure.
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->data(0, Qt::UserRole + 3).toString() == groep)
                w.TVgr->setCurrentItem(root->child(i));
    }
    // Reads a grid column as displayed. This name hides the fixture's SQL helper, which is why
    // database reads spell out SettingsFixture::column.
    static QStringList column(QTableView *grid, int col)
    {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, col).data().toString();
        return texts;
    }
    static void pickRow(QTableView *grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }
    void useChart()
    {
        // Replaces the account search with one that knows two accounts. Any other number gives an
        // empty result, as if nothing was picked.
        ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &text, int) {
            std::optional<ksb::session::PickedAccount> picked;
            if (text == QLatin1String("610000") || text == QLatin1String("489000"))
                picked = ksb::session::PickedAccount{text, text == QLatin1String("610000") ? S("Huur") : S("Diverse schulden"),
                                                     S("N"), {}, {}, {}, 0, {}};
            return picked;
        };
    }
    void TearDown() override
    {
        // Clears the replaced lookup before the base class takes down the rest, so that no later
        // test inherits these two accounts.
        ksb::session::accountLookup() = {};
        SettingsFixture::TearDown();
    }
    // Answers the next line dialog with an account and amounts.
    static void line(const char *brs, const char *db, const char *cr, const char *lynnr = nullptr)
    {
        // The pointers are copied and read only when the dialog opens, so the texts must live
        // until then; string literals do.
        Presenter::instance().answer(S("KSB9192Form"), [=](QDialog &dlg) {
            auto &d = static_cast<TKSB9192Form &>(dlg);
            // Without a number of its own the line keeps the one the dialog proposes.
            if (lynnr)
                d.EDlynnr->setText(S(lynnr));
            d.EDbrs->setText(S(brs));
            // Setting text from code does not count as finished editing in Qt, so the account
            // search is called by hand and editingFinished is emitted for both amounts.
            d.ZoekBrs();
            d.EDdbdoc->setText(S(db));
            emit d.EDdbdoc->editingFinished();
            d.EDcrdoc->setText(S(cr));
            emit d.EDcrdoc->editingFinished();
            Presenter::click(d, S("BTNok"));
        });
    }
    // Debit 10.10 and 20.20 and credit 30.00 on lines 10, 20 and 30 of the recurring booking.
    static void threeLines(TKSB3720Form &d)
    {
        for (const auto &[brs, db, cr] : {std::tuple{"610000", "10.10", "0"}, std::tuple{"610000", "20.20", "0"},
                                          std::tuple{"489000", "0", "30.00"}}) {
            // One answer per click: the answer has to be waiting before the insert button opens
            // the line dialog.
            line(brs, db, cr);
            d.BTNinsert->click();
        }
    }
};

TEST_F(PeriodicPlans, PlansOfAGroupWithTheirPlanningLinesAndDocuments)
{
    TKSB3700Form w(dm.get());
    ASSERT_EQ(w.AfboekingenNode->childCount(), 4);
    ASSERT_EQ(w.GewoneBoekingenNode->childCount(), 2);
    // A root: its kind with no group, nothing to add to.
    EXPECT_FALSE(w.BTNinsert->isEnabled());
    EXPECT_EQ(w.SelGroep, QString());
    ASSERT_EQ(w.CDSh.RecordCount(), 1) << "the active accrual plans of every group";
    EXPECT_EQ(column(w.GRIDh, 2), QStringList{S("A-AANK-00000001")});
    EXPECT_EQ(column(w.GRIDh, 5), QStringList{S("490000")});
    EXPECT_TRUE(w.BTNrapport->isEnabled());
    // The label counts only the spread bookings. The counter booking is extra, so 4 months go with
    // the 5 rows below.
    EXPECT_EQ(w.LBLplanning->text(), S("Planning (4 maanden)"));

    // The planning: the counter booking and four bookings; the counter booking, due on the
    // purchase's day, is booked with a miscellaneous entry of its own, the months ahead not.
    EXPECT_EQ(column(w.GRIDp, 1), (QStringList{S("Tegenboeking"), S("Boeking 1/4"), S("Boeking 2/4"), S("Boeking 3/4"),
                                               S("Boeking 4/4")}));
    // Follows the b_ key fields of execution 0 to the document made for it. The result is one
    // text, "doc volgnr", because the grid shows the first part and the opener is handed the
    // second.
    const QStringList counter = SettingsFixture::column(
        S("SELECT h.doc || ' ' || h.volgnr FROM perjpp p JOIN doc_headers h ON h.dossierid = p.dossierid AND h.bjnr = "
          "p.b_bjnr AND h.soortdoc = p.b_soortdoc AND h.dagb = p.b_dagb AND h.volgnr = p.b_volgnr WHERE p.dossierid = 1 "
          "AND p.soort = 0 AND p.volgnr = 1 AND p.plannr = 0 AND p.geboekt = 'J' AND h.status = 2"));
    ASSERT_EQ(counter.size(), 1);
    const QString counterDoc = counter.first().section(u' ', 0, 0), counterVolgnr = counter.first().section(u' ', 1);
    EXPECT_EQ(column(w.GRIDp, 2).mid(0, 3),
              (QStringList{S("D-DIV-") + counterDoc, S("(nog niet geboekt)"), S("(nog niet geboekt)")}));
    // Runs only when KSB_SCREENSHOTS is set, and then writes a picture there. Showing the window
    // and processing events lets it be laid out before it is grabbed.
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
        pickRow(w.GRIDp, 0);
        w.resize(1200, 700);
        w.show();
        QApplication::processEvents();
        w.grab().save(out + S("/periodieke-boekingen.png"));
    }
    // The lines of the current execution and the analytic lines of its current line.
    pickRow(w.GRIDp, 1);
    EXPECT_EQ(column(w.GRIDd, 0), (QStringList{S("604000"), S("490000")}));
    EXPECT_EQ(column(w.GRIDd, 2).first(), S("250.00"));
    EXPECT_EQ(column(w.GRIDa, 1), (QStringList{S("Administratie"), S("Verkoop")}));
    EXPECT_EQ(column(w.GRIDa, 2), (QStringList{S("150.00"), S("100.00")}));

    // A booked execution opens its document; one still to book opens nothing.
    QStringList opened;
    auto &windows = TDMForm::DocumentWindows();
    // The opener is kept and restored after the double clicks, because the replacement refers to
    // the local list and must not outlive this test.
    const auto keep = windows.OpenFinancieelDivers;
    windows.OpenFinancieelDivers = [&](QWidget *, ksb::memtable::TFDMemTable &, int bjnr, const QString &soortdoc,
                                       const QString &dagb, int volgnr, int, int) {
        opened << S("%1 %2 %3 %4").arg(bjnr).arg(soortdoc, dagb).arg(volgnr);
    };
    pickRow(w.GRIDp, 0);
    // Emits the signal itself with the current index, so no visible window or mouse position is
    // needed.
    w.GRIDp->doubleClicked(w.GRIDp->currentIndex());
    pickRow(w.GRIDp, 2);
    w.GRIDp->doubleClicked(w.GRIDp->currentIndex());
    windows.OpenFinancieelDivers = keep;
    EXPECT_EQ(opened, QStringList{S("1 D DIV ") + counterVolgnr});

    // Recurring plans: the description alone, no report.
    chooseGroup(w, 1, S("HUURK"));
    EXPECT_TRUE(w.BTNinsert->isEnabled());
    ASSERT_EQ(w.CDSh.RecordCount(), 1);
    // Column 3, the description, is the one column of these seven that is left visible.
    for (int c : {0, 1, 2, 4, 5, 6})
        EXPECT_TRUE(w.GRIDh->isColumnHidden(c)) << c;
    EXPECT_FALSE(w.BTNrapport->isEnabled());
    // A recurring plan has no counter booking, so numbering starts at row 0 and row 2 reads
    // "Boeking 3/12".
    EXPECT_EQ(w.GRIDp->model()->rowCount(), 12);
    EXPECT_EQ(column(w.GRIDp, 1).at(2), S("Boeking 3/12"));
    EXPECT_EQ(column(w.GRIDd, 0), (QStringList{S("610000"), S("489000")}));
}

TEST_F(PeriodicPlans, APlanIsChangedAndDeletedKeepingWhatWasBooked)
{
    TKSB3700Form w(dm.get());
    ASSERT_EQ(w.CDSh.RecordCount(), 1);
    Presenter::instance().answer(S("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(S("EDoms"))->text(), S("Spreiding handelsgoederen"));
        Presenter::setText(d, S("EDoms"), S("Spreiding levering"));
        d.findChild<QPlainTextEdit *>(S("MEcomm"))->setPlainText(S("Eerste lijn\nTweede lijn"));
        Presenter::click(d, S("BTNOk"));
    });
    w.BTNedit->click();
    EXPECT_EQ(column(w.GRIDh, 3), QStringList{S("Spreiding levering")});
    // Reads the remark back from the table to show that the line break survives the way to the
    // server.
    EXPECT_EQ(SettingsFixture::column(S("SELECT comm FROM perjph WHERE dossierid = 1 AND soort = 0 AND volgnr = 1")),
              QStringList{S("Eerste lijn\nTweede lijn")});

    // The search pattern is shown as it is sent.
    w.EDsel->setText(S("spreiding"));
    // The lower-case text still finds "Spreiding levering", so the search does not depend on
    // capitals.
    w.BTNzoek->click();
    EXPECT_EQ(w.EDsel->text(), S("spreiding%"));
    EXPECT_EQ(w.CDSh.RecordCount(), 1);

    Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNja")));
    w.BTNdelete->click();
    EXPECT_EQ(w.CDSh.RecordCount(), 0);
    // All execution numbers come back as one text. Only "0" is left: the four unbooked months went
    // with the plan, and the next check shows that its head is gone too.
    EXPECT_EQ(SettingsFixture::column(S("SELECT group_concat(plannr) FROM perjpp WHERE dossierid = 1 AND soort = 0 AND "
                                        "volgnr = 1")),
              QStringList{S("0")})
        << "the booked counter booking stays";
    EXPECT_TRUE(SettingsFixture::column(S("SELECT 1 FROM perjph WHERE dossierid = 1 AND soort = 0")).isEmpty());
    // A viewer changes nothing.
    setLevel(1);
    // The level is lowered before this window is built, and a real group is chosen, because a root
    // would switch off Insert for anyone.
    TKSB3700Form viewer(dm.get());
    chooseGroup(viewer, 1, S("HUURK"));
    for (QPushButton *b : {viewer.BTNinsert, viewer.BTNedit, viewer.BTNdelete})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Calls the server directly, past the disabled buttons, to show that it refuses a viewer by
    // itself.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->B_PERJP_Delete(1, 1)->IsSuccess);
}

TEST_F(PeriodicPlans, TheReportDialogCountsMonthsAndTheJobCarriesTheChoice)
{
    // The dialog takes its first range from these dates, so they are set before it is built.
    // December 2024 to March 2025 is 4 months, held as year times 100 plus month: 202412 and
    // 202503.
    ClientVar::BJVanDatum = ksb::rtl::dateToDateTime(QDate(2024, 12, 1));
    ClientVar::BJTotDatum = ksb::rtl::dateToDateTime(QDate(2025, 3, 31));
    {
        TKSB3730Form d(dm.get());
        EXPECT_EQ(d.AantalMaanden, 4);
        EXPECT_EQ(d.SelVan, 202412);
        EXPECT_EQ(d.SelTot, 202503);
        EXPECT_TRUE(d.CBtype->isEnabled());
        // December 2024, twelve months of 2025 and three of 2026 make 16. For that range the type
        // is fixed to XML, while at 4 months it could still be chosen.
        d.CBtotjaar->setCurrentIndex(d.CBtotjaar->currentIndex() + 1); // March 2026: 16 months
        EXPECT_EQ(d.CBtype->currentText(), S("XML"));
        EXPECT_FALSE(d.CBtype->isEnabled());
        // Puts the end year back to 2024. With January the end lies before the start, and the
        // count becomes 0 rather than negative, which switches off OK.
        d.CBtotjaar->setCurrentIndex(d.CBvanjaar->currentIndex());
        d.CBtotmaand->setCurrentIndex(0); // January 2024 before December 2024
        EXPECT_EQ(d.AantalMaanden, 0);
        EXPECT_FALSE(d.BTNok->isEnabled());
        EXPECT_EQ(d.CBgroepen->itemText(0), S("(Allemaal)"));
    }

    TKSB3700Form w(dm.get());
    // Jobs may already be present, so the check is that exactly one was added.
    const int before = SettingsFixture::column(S("SELECT COUNT(*) FROM agsm")).value(0).toInt();
    Presenter::instance().answer(S("KSB3730Form"), [](QDialog &dlg) {
        auto &d = static_cast<TKSB3730Form &>(dlg);
        // Chosen by the text shown; the job must carry the code behind it, OVERL.
        d.CBgroepen->setCurrentIndex(d.CBgroepen->findText(S("Over te dragen kosten")));
        Presenter::click(d, S("BTNok"));
    });
    w.BTNrapport->click();
    ASSERT_EQ(SettingsFixture::column(S("SELECT COUNT(*) FROM agsm")).value(0).toInt(), before + 1);
    // Takes the newest job and reads the "fields" object inside its JSON. If the text could not be
    // parsed, the object would be empty and the value checks would fail.
    const QJsonObject job =
        QJsonDocument::fromJson(
            SettingsFixture::column(S("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1")).value(0).toUtf8())
            .object()
            .value(S("fields"))
            .toObject();
    EXPECT_EQ(job.value(S("RNr")).toInt(), 3700);
    EXPECT_EQ(job.value(S("RSoort")).toInt(), 3);
    EXPECT_EQ(job.value(S("Par1S")).toString(), S("OVERL"));
    EXPECT_EQ(job.value(S("Par1D")).toDouble(), 202412);
    EXPECT_EQ(job.value(S("Par2D")).toDouble(), 202503);
    EXPECT_EQ(job.value(S("RNaam")).toString(), S("Periodieke Boekingen"));
}

TEST_F(PeriodicPlans, ARecurringPlanIsTypedPreviewedCheckedAndStored)
{
    // The lookup must be in place before the first line is entered, because the line dialog
    // searches the account through it.
    useChart();
    TKSB3720Form d(dm.get());
    d.StelIn(S("HUURK"));
    // The check lists one line of text for each thing still lacking, here the description and the
    // booking lines.
    EXPECT_EQ(d.MEMOctrl->toPlainText(), S("Geen omschrijving ingegeven\nGeen journaalpostlijnen ingegeven"));
    EXPECT_FALSE(d.BTNok->isEnabled());

    // Lines numbered by ten; totals and the balance of an unbalanced entry.
    threeLines(d);
    EXPECT_EQ(column(d.GRIDjp, 0), (QStringList{S("10"), S("20"), S("30")}));
    // Debit is 10.10 + 20.20 = 30.30 against a credit of 30.00. The 0.30 difference appears on the
    // credit side, where it is lacking, and the other balance stays 0.00.
    EXPECT_EQ(d.LBLtotdb->text(), S("30.30"));
    EXPECT_EQ(d.LBLtotcr->text(), S("30.00"));
    EXPECT_EQ(d.LBLsaldb->text(), S("0.00"));
    EXPECT_EQ(d.LBLsalcr->text(), S("0.30"));
    // A number in use is refused with a message.
    messages();
    line("610000", "1", "0", "20");
    d.BTNinsert->click();
    EXPECT_EQ(d.CDSjp.RecordCount(), 3);
    EXPECT_EQ(messages().size(), 1);

    // The preview: 12 month ends from the first of a month, 13 from the 15th.
    d.EDstartdatum->SetDate(ksb::rtl::dateToDateTime(QDate(2026, 1, 1)));
    d.ToonPlanning();
    EXPECT_EQ(d.GRIDp->rowCount(), 12);
    d.EDstartdatum->SetDate(ksb::rtl::dateToDateTime(QDate(2026, 1, 15)));
    d.ToonPlanning();
    EXPECT_EQ(d.GRIDp->rowCount(), 13);
    // Goes back to the first of the month before storing. The preview is not drawn again, but the
    // stored plan must have 12 executions, not the 13 last shown.
    d.EDstartdatum->SetDate(ksb::rtl::dateToDateTime(QDate(2026, 1, 1)));

    d.EDoms->setText(S("Huur magazijn"));
    // The entry is still 0.30 out of balance, so a difference alone does not block adding; the
    // description was what was lacking.
    EXPECT_TRUE(d.BTNok->isEnabled());
    d.ToevoegenPerJP();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(SettingsFixture::column(S("SELECT h.oms || '|' || h.groep || '|' || (SELECT COUNT(*) FROM perjpp p WHERE "
                                        "p.dossierid = h.dossierid AND p.soort = 1 AND p.volgnr = h.volgnr) || '|' || "
                                        "(SELECT group_concat(lynnr || brs, ' ') FROM perjpd l WHERE l.dossierid = "
                                        "h.dossierid AND l.soort = 1 AND l.volgnr = h.volgnr) FROM perjph h WHERE "
                                        "h.dossierid = 1 AND h.soort = 1 AND h.oms = 'Huur magazijn'")),
              QStringList{S("Huur magazijn|HUURK|12|10610000 20610000 30489000")});
}

// The executions a deleted plan had booked stay under its number: a plan added afterwards
// takes a number of its own and shows only its own planning.
TEST_F(PeriodicPlans, APlanAddedAfterADeletedOneKeepsItsOwnPlanning)
{
    TKSB3700Form w(dm.get());
    ASSERT_EQ(w.CDSh.RecordCount(), 1); // accrual plan 1, its counter booking booked
    Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNja")));
    w.BTNdelete->click();
    ASSERT_EQ(w.CDSh.RecordCount(), 0);

    TPerJP plan;
    plan.Groep = S("OVERL");
    plan.VanBrs = S("604000");
    plan.Oms = S("Spreiding verzekering");
    plan.Bedrag = 1200;
    plan.Aantal = 3;
    plan.Berekeningswijze = 1;
    plan.StartDatum = ksb::rtl::dateToDateTime(QDate(2026, 1, 1));
    // Adds the plan through the server methods, not through the window, so the open window does
    // not know about it until it searches again.
    const auto result = dm->GetKSBServerMethodsClient(false)->B_PERJP_Insert(&plan);
    ASSERT_TRUE(result->IsSuccess) << result->ExtMss.toStdString();
    const int volgnr = int(result->DPar1);
    // Number 1 no longer has a head but still has a booked execution. Giving it out again would
    // put that execution in the new plan's planning.
    EXPECT_NE(volgnr, 1);
    // Aantal 3 gives executions 1 to 3 plus counter booking 0, all still unbooked.
    EXPECT_EQ(SettingsFixture::column(S("SELECT group_concat(plannr || geboekt, ' ') FROM perjpp WHERE dossierid = 1 AND "
                                        "soort = 0 AND volgnr = ?"),
                                      {volgnr}),
              QStringList{S("0N 1N 2N 3N")});
    EXPECT_EQ(SettingsFixture::column(S("SELECT group_concat(plannr || geboekt, ' ') FROM perjpp WHERE dossierid = 1 AND "
                                        "soort = 0 AND volgnr = 1")),
              QStringList{S("0J")});

    w.BTNzoek->click();
    ASSERT_EQ(w.CDSh.RecordCount(), 1);
    // Four unbooked rows, the counter booking and three months; a booked row of the deleted plan
    // would show a document here.
    EXPECT_EQ(column(w.GRIDp, 2), QStringList(4, S("(nog niet geboekt)")));
}

// Deleting a line counts at once: the totals and the balance leave it out, and without
// lines the check says so and "Toevoegen" is off.
TEST_F(PeriodicPlans, DeletingALineUpdatesTheTotalsAndTheCheck)
{
    useChart();
    TKSB3720Form d(dm.get());
    d.StelIn(S("HUURK"));
    d.EDoms->setText(S("Huur magazijn"));
    threeLines(d);
    ASSERT_EQ(d.CDSjp.RecordCount(), 3);

    pickRow(d.GRIDjp, 1); // line 20 of 20.20
    d.BTNdelete->click();
    // The remaining lines keep their numbers; 30 does not move up to 20.
    EXPECT_EQ(column(d.GRIDjp, 0), (QStringList{S("10"), S("30")}));
    EXPECT_EQ(d.LBLtotdb->text(), S("10.10"));
    EXPECT_EQ(d.LBLtotcr->text(), S("30.00"));
    // Credit 30.00 less debit 10.10 leaves 19.90, now lacking on the debit side.
    EXPECT_EQ(d.LBLsaldb->text(), S("19.90"));
    EXPECT_EQ(d.LBLsalcr->text(), S("0.00"));
    EXPECT_TRUE(d.BTNok->isEnabled());

    // Depends on the button going off once the last line is gone; that is what ends the loop.
    while (d.BTNdelete->isEnabled())
        d.BTNdelete->click();
    EXPECT_EQ(d.CDSjp.RecordCount(), 0);
    EXPECT_EQ(d.LBLtotdb->text(), S("0.00"));
    EXPECT_EQ(d.LBLtotcr->text(), S("0.00"));
    // The description was filled in before, so only the missing lines are reported.
    EXPECT_EQ(d.MEMOctrl->toPlainText(), S("Geen journaalpostlijnen ingegeven"));
    EXPECT_FALSE(d.BTNok->isEnabled());
}

TEST_F(PeriodicPlans, APlanWhoseAnswerIsLostIsNotSentAgain)
{
    useChart();
    // The server stores the plan and then answers only after the client has given up.
    QSemaphore release;
    // Only the first call is held up. A repeated call would be stored and answered at once, and so
    // show up as a second row in the final count.
    std::atomic<bool> first{true};
    // The existing handler is fetched before it is replaced and copied into the new one, so the
    // plan really is stored before the wait starts.
    const ksb::standin::Handler store = server->handler(S("B_PERJP_Insert"));
    server->addHandler(S("B_PERJP_Insert"), [&, store](ksb::standin::Call &c) {
        store(c);
        if (first.exchange(false))
            release.tryAcquire(1, 10000);
    });
    // Far shorter than the 10 seconds the handler may wait, so the client gives up first.
    dm->FDSconnection->setReadTimeout(400);

    bool stayedOpen = false;
    Presenter::instance().answer(S("KSB3720Form"), [&](QDialog &dlg) {
        auto &d = static_cast<TKSB3720Form &>(dlg);
        d.EDoms->setText(S("Huur garage"));
        // Queued from inside the running answer, because the line dialog opens on top of this one.
        line("610000", "50", "0");
        d.BTNinsert->click();
        d.BTNok->click();
        // After the lost answer the dialog must still be open with the description and the line
        // intact. The outcome is kept in a variable because the dialog is cancelled next, which
        // lets the outer click return.
        stayedOpen = d.isVisible() && d.EDoms->text() == S("Huur garage") && d.CDSjp.RecordCount() == 1;
        d.BTNannuleren->click();
    });
    TKSB3700Form w(dm.get());
    chooseGroup(w, 1, S("HUURK"));
    messages();
    w.BTNinsert->click();
    // Lets the held handler finish instead of waiting out its time, and then restores a long
    // timeout for later calls.
    release.release();
    dm->FDSconnection->setReadTimeout(30000);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages().size(), 1) << "the lost answer is reported";
    // One row shows both that the plan was stored despite the lost answer and that it was not sent
    // a second time.
    EXPECT_EQ(SettingsFixture::column(S("SELECT COUNT(*) FROM perjph WHERE dossierid = 1 AND oms = 'Huur garage'")),
              QStringList{S("1")});
}

} // namespace
