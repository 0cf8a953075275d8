// The CRM views against the demo stand-in: the timeline in its three modes, the action
// bar's buttons, the follow-up window, the project window and the agenda overview.
#include "CrmFixture.h"

#include "CrmWindows.h"
#include "DOS3000.h"
#include "DOS3005.h"
#include "DOS3005b.h"
#include "DOS3005c.h"
#include "DOS3010.h"
#include "DOS3100.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "PlatformCode.h"
#include "StandinServer.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QSqlError>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using ksb::ui::Presenter;

namespace {

// A moment of the fixed clock: 10 March 2026 at 10:00.
const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

// Turns a day offset from the fixed clock into the numeric date the tables hold, where 1.0 is one
// day. The fraction is the time of day: day(-1) is 9 March at 12:00, day(0, 0.75) is 10 March at
// 18:00 and day(0, 0) is midnight.
double day(int offset, double fraction = 0.5)
{
    return ksb::rtl::dateToDateTime(kNow.date().addDays(offset)) + fraction;
}

// Adds three things to the fixture: counters around the server methods, the registered CRM
// windows, and helpers that write rows straight into the tables and read the timeline back as
// text. The server's handlers and the window openers capture this object, so they must not be used
// after it is gone.
class CrmViews : public CrmFixture {
protected:
    void prepareServer() override
    {
        // Counts the reads of each method the views make.
        for (const char *method : {"D_CRM_SelectProj", "D_CRM_OpenProj", "D_CRM_Select"}) {
            const QString name = QLatin1String(method);
            // The real handler is copied before the wrapper takes its name; fetched inside the
            // wrapper instead, it would find the wrapper itself and recurse.
            const auto real = server->handler(name);
            server->addHandler(name, [this, name, real](ksb::standin::Call &c) {
                // operator[] starts a new name at 0, so a method that was not called also reads as
                // 0.
                ++calls[name];
                real(c);
            });
        }
    }
    void openDossier() override
    {
        CrmFixture::openDossier();
        // Comes after the base call, which has to have set up dm by then. The lambda looks crm up
        // at the time of the call and does not keep the pointer it had at registration.
        RegisterCrmWindows(dm.get(), [this]() -> QObject * { return crm.get(); });
    }
    void TearDown() override
    {
        // The openers and the follow-up tab live in the session, outside this object. They are
        // removed before the base tears down, or a later test could reach a lambda whose fixture
        // no longer exists.
        for (const char *cls : {"TDOS3000Form", "TDOS3100Form", "TDOS3010Form", "TDOS9080Form"})
            ksb::session::unregisterOpener(QLatin1String(cls));
        ksb::session::relationFollowUpTab() = {};
        CrmFixture::TearDown();
    }

    void exec(const QString &sql)
    {
        // A failing statement reports its SQL and the driver's message. The ASSERT leaves just
        // this helper, so the calling test runs on without the row.
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << q.lastError().text().toStdString();
    }
    // A new activity of relation K 000005/000 (no seeded rows), in project `proj` (-1 none).
    int task(const QString &oms, double start, int soort = 1, int proj = -1, int state = 0,
             const QString &opvolging = QStringLiteral("demo"), const QString &klnr = QStringLiteral("000005/000"))
    {
        // One above the highest id, so a new row can't collide with a seeded one; callers use the
        // returned id in their own queries.
        const int id = scalar(QStringLiteral("SELECT MAX(taskid) FROM doscrmtask")) + 1;
        // Each arg() fills the lowest placeholder left, so the calls must stay in the order of the
        // numbers; the two-argument calls fill a pair at once. The texts land between single
        // quotes, so they must not contain an apostrophe. A state above 0 also gets a result, the
        // processor "kijker" and yesterday noon as its moment; state 0 leaves these empty. Six
        // decimals keep times a few seconds apart distinct.
        exec(QStringLiteral("INSERT INTO doscrmtask (dossierid, taskid, kl, klnr, projid, soort, oms, opvolging, "
                            "startdatum, verwerkstatus, resultaat, verwerker, verwerkts) VALUES (1, %1, 'K', '%2', %3, %4, "
                            "'%5', '%6', %7, %8, '%9', '%10', %11)")
                 .arg(id)
                 .arg(klnr)
                 .arg(proj)
                 .arg(soort)
                 .arg(oms, opvolging)
                 .arg(start, 0, 'f', 6)
                 .arg(state)
                 .arg(state > 0 ? QStringLiteral("Gelukt") : QString(), state > 0 ? QStringLiteral("kijker") : QString())
                 .arg(state > 0 ? day(-1) : 0.0, 0, 'f', 6));
        return id;
    }
    int project(const QString &oms, int group = 1, const QString &klnr = QStringLiteral("000005/000"))
    {
        // Numbered like the tasks. The start lies three days before the fixed clock, and group
        // goes into projtype, which refers to a type of kind 0.
        const int id = scalar(QStringLiteral("SELECT MAX(projid) FROM doscrmproj")) + 1;
        exec(QStringLiteral("INSERT INTO doscrmproj (dossierid, projid, kl, klnr, projtype, oms, opvolging, startdatum, "
                            "status) VALUES (1, %1, 'K', '%2', %3, '%4', 'demo', %5, 'In behandeling')")
                 .arg(id)
                 .arg(klnr)
                 .arg(group)
                 .arg(oms)
                 .arg(day(-3), 0, 'f', 6));
        return id;
    }

    // The timeline as headings with their items' descriptions: "Vandaag: A, B".
    static QStringList timeline(const TCRMFrame &f)
    {
        // Reads two levels, headings and their direct children, in display order. An empty tree
        // gives an empty list, which the delete test uses to see that nothing is left.
        QStringList out;
        for (int i = 0; i < f.CRM_TBLTimeline->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *c = f.CRM_TBLTimeline->topLevelItem(i);
            QStringList items;
            for (int j = 0; j < c->childCount(); ++j)
                items << c->child(j)->text(0);
            out << c->text(0) + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        return out;
    }
    static QTreeWidgetItem *item(const TCRMFrame &f, const QString &oms)
    {
        // Searches all levels and takes the first exact match, headings included, so a test should
        // give its activities texts that differ from its project names. Without a match the null
        // result clears the selection when passed to setCurrentItem.
        const auto found = f.CRM_TBLTimeline->findItems(oms, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The data module's follow-up window (owned by the module, a window of its own).
    static TDOS3000Form *followUpWindow()
    {
        // The window has no parent to search from, so the application's top-level widgets are
        // walked. Null means that it was not opened.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TDOS3000Form *>(top))
                return f;
        return nullptr;
    }

    // Keyed by server method name. GoogleTest builds a new fixture object for each test, so the
    // counts start from nothing.
    std::map<QString, int> calls;
};

// Activities around the fixed clock must land under the right heading, and rows that don't belong
// in this user's agenda must stay out.
TEST_F(CrmViews, TheAgendaFilesByDayAgainstTheClock)
{
    task(QStringLiteral("Later vandaag"), day(0, 0.75));
    task(QStringLiteral("Gisteren gebeld"), day(-1));
    task(QStringLiteral("Eergisteren"), day(-2));
    task(QStringLiteral("Morgen langsgaan"), day(1));
    task(QStringLiteral("Volgende week"), day(7));
    // Kind 5 is a remark and the next row is followed up by another user. Both fall on today, so
    // it is not their date that keeps them out of the expected list.
    task(QStringLiteral("Opmerking"), day(0), 5);
    task(QStringLiteral("Van een ander"), day(0), 1, -1, 0, QStringLiteral("kijker"));
    TCRMFrame f(crm.get());
    // Replaced before loading, because the headings are worked out against this clock while the
    // rows are filed.
    f.Now = [] { return kNow; };
    f.LoadGebruiker(QStringLiteral("demo"), day(-5, 0), day(10, 0));
    // The headings run from today forward and then turn to the past, with "Vroeger" before
    // "Gisteren". Against 10 March, 17 March is "Komt er aan" and 8 March is "Vroeger"; only the
    // day directly before gets "Gisteren".
    EXPECT_EQ(timeline(f), (QStringList{"Vandaag: Later vandaag", "Morgen: Morgen langsgaan",
                                        "Komt er aan: Volgende week", "Vroeger: Eergisteren",
                                        "Gisteren: Gisteren gebeld"}));
    // Loading for a user switches the mode by itself and leaves the frame without a relation.
    EXPECT_EQ(f.DisplayMode(), dmUser);
    EXPECT_TRUE(f.KL().isEmpty());
    // A double-click shows the activity's details; Escape's ResetTab goes back.
    f.CRM_TBLTimeline->setCurrentItem(item(f, QStringLiteral("Later vandaag")));
    ASSERT_NE(f.SelectedActiviteit(), nullptr);
    // Emitting the signal stands for the mouse. The current item is set first, since the details
    // are those of the selected activity.
    emit f.CRM_TBLTimeline->itemDoubleClicked(f.CRM_TBLTimeline->currentItem(), 0);
    EXPECT_TRUE(f.DetailsShowing());
    EXPECT_EQ(f.CRM_DetailFrame1->CRMDetail_LBLOms->text(), QStringLiteral("Later vandaag"));
    // 0.75 of a day is 18 hours, hence 18u00.
    EXPECT_EQ(f.CRM_DetailFrame1->CRMDetail_LBLStartdatum->text(), QStringLiteral("10/03/2026 18u00"));
    f.ResetTab();
    EXPECT_FALSE(f.DetailsShowing());
}

TEST_F(CrmViews, CompactListsEveryProjectAndNoRemarks)
{
    const int proj = project(QStringLiteral("Fusie"));
    task(QStringLiteral("Los contact"), day(-1), 2);
    task(QStringLiteral("Stukken"), day(-2), 1, proj);
    task(QStringLiteral("Notitie"), day(-2), 5, proj);
    TCRMFrame f(crm.get());
    // Set before loading, so that the rows are laid out in this mode from the start.
    f.SetDisplayMode(dmCompact);
    int changes = 0;
    f.OnChange = [&changes] { ++changes; };
    // Project -1 asks for no particular project, so the activities of the whole relation come in,
    // including those without a project.
    f.LoadProj(QStringLiteral("K"), QStringLiteral("000005/000"), -1);
    // "Los contact" has no project and goes under "Andere"; "Notitie" is a remark and is left out
    // although its project is listed.
    EXPECT_EQ(timeline(f), (QStringList{"Andere: Los contact", "Fusie: Stukken"}));
    // At least one notification is required; how many a load sends is left open.
    EXPECT_GE(changes, 1);
    // The compact text: the start between brackets, then the comment.
    EXPECT_TRUE(item(f, QStringLiteral("Stukken"))->data(0, Qt::UserRole + 2).toString().startsWith(
        QStringLiteral("<b>Stukken</b><br>(")));
}

TEST_F(CrmViews, FullShowsTheRemarksFirstUnderTheProject)
{
    const int proj = project(QStringLiteral("Fusie"));
    task(QStringLiteral("Notitie"), day(-2), 5, proj);
    task(QStringLiteral("Afgewerkt"), day(-3), 1, proj, 2);
    task(QStringLiteral("Open"), day(-1), 1, proj);
    // A second project of the same relation. Its activity must not appear when "Fusie" is loaded.
    task(QStringLiteral("Ander project"), day(-1), 1, project(QStringLiteral("Ander")));
    // Filled by hand, not read from the server. The frame keeps this very pointer, as the
    // SelectedProj check below shows, so the record is declared before the frame and outlives it.
    auto p = ksb::datasnap::makeRecord<TCRMProj>();
    p->KL = QStringLiteral("K");
    p->KLNR = QStringLiteral("000005/000");
    p->ProjID = proj;
    p->Oms = QStringLiteral("Fusie");
    TCRMFrame f(crm.get());
    f.LoadProj(p.get());
    // The remark sits under the project's own name and the activities under a second heading,
    // where the open one comes before the finished one.
    EXPECT_EQ(timeline(f), (QStringList{"Fusie: Notitie", "Activiteiten en Opmerkingen: Open, Afgewerkt"}));
    // A processed activity: its status in the bold title, the processor and the moment below.
    const QString html = item(f, QStringLiteral("Afgewerkt"))->data(0, Qt::UserRole + 2).toString();
    // State 2 made the helper store the result "Gelukt", which appears between brackets in the
    // title. The processor is stored as the login "kijker" and shown as "Kijker".
    EXPECT_TRUE(html.startsWith(QStringLiteral("<b>Afgewerkt (Gelukt)</b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Kijker<br>"))) << html.toStdString();
    // A remark's details show the project.
    f.CRM_TBLTimeline->setCurrentItem(item(f, QStringLiteral("Notitie")));
    emit f.CRM_TBLTimeline->itemDoubleClicked(f.CRM_TBLTimeline->currentItem(), 0);
    EXPECT_EQ(f.CRM_DetailFrame1->SelectedProj(), p.get());
    EXPECT_FALSE(f.CRM_DetailFrame1->CRMDetail_LTProject->isVisibleTo(&f));
    f.SetSelectedProj(nullptr);
    // Without a project the id falls back to -1, the same value that means no project when
    // loading.
    EXPECT_EQ(f.CurrProjID(), -1);
}

TEST_F(CrmViews, TheAgendaPagesByFifty)
{
    // Each start is 0.0001 day, about 8.6 seconds, after the previous one: task 1 at 0.5001 and
    // task 120 at 0.512, all still today. The number is padded to three digits so that right(3)
    // can read it back.
    for (int i = 1; i <= 120; ++i)
        task(QStringLiteral("Taak %1").arg(i, 3, 10, QLatin1Char('0')), day(0, 0.5 + i / 10000.0));
    // Without a fixed sort the page limits checked below would not be predictable.
    crm->CRMVars->SorterenActiviteit = 1; // by start date
    TCRMFrame f(crm.get());
    f.Now = [] { return kNow; };
    // Both limits are midnight of the same day, and still the noon rows come in: the end date
    // counts as a whole day.
    f.LoadGebruiker(QStringLiteral("demo"), day(0, 0), day(0, 0));
    // Describes a page as first-last (count), taken from the first heading. topLevelItem(0) is
    // null on an empty tree, which becomes "leeg".
    const auto page = [&f] {
        const QTreeWidgetItem *today = f.CRM_TBLTimeline->topLevelItem(0);
        return today ? QStringLiteral("%1-%2 (%3)")
                           .arg(today->child(0)->text(0).right(3), today->child(today->childCount() - 1)->text(0).right(3))
                           .arg(today->childCount())
                     : QStringLiteral("leeg");
    };
    EXPECT_EQ(page(), QStringLiteral("001-050 (50)"));
    f.Next();
    EXPECT_EQ(page(), QStringLiteral("051-100 (50)"));
    f.Next();
    // 120 rows make two pages of 50 and a last one of 20.
    EXPECT_EQ(page(), QStringLiteral("101-120 (20)"));
    f.Prev();
    EXPECT_EQ(page(), QStringLiteral("051-100 (50)"));
    // From 051-100 the first step back reaches 001-050; the second must stay there and not go
    // below the first row.
    f.Prev();
    f.Prev();
    EXPECT_EQ(page(), QStringLiteral("001-050 (50)"));
    // Past the last row the page is empty.
    for (int i = 0; i < 3; ++i)
        f.Next();
    // Three steps from the first page: 051-100, 101-120, and then one beyond the last row.
    EXPECT_EQ(page(), QStringLiteral("leeg"));
    // One read for the whole test: paging works on the rows already fetched and doesn't go back to
    // the server.
    EXPECT_EQ(calls[QStringLiteral("D_CRM_Select")], 1);
}

TEST_F(CrmViews, TheActionBarFollowsRelationProjectAndActivity)
{
    // The bar is tested without a timeline; relation, project and activity are handed to it
    // directly.
    TCRMMenu bar(crm.get());
    auto proj = ksb::datasnap::makeRecord<TCRMProj>();
    proj->KL = QStringLiteral("K");
    proj->KLNR = QStringLiteral("000005/000");
    proj->ProjID = 7;
    auto act = ksb::datasnap::makeRecord<TCRMActiviteit>();
    act->KL = QStringLiteral("K");
    act->KLNR = QStringLiteral("000005/000");
    // Each row gives a selection and the five buttons it should leave enabled, as 1 or 0 in the
    // order noted. For a finished activity "10110" means that add, remark and delete work while
    // change and finish don't. Project state 1 still allows everything; states 2 and 3 block all
    // five, even with an open activity.
    const struct {
        const char *name;
        bool relation;
        int projectState; // -1 no project
        int activityState; // -1 no activity
        const char *enabled; // add, change, remark, delete, finish
    } cases[] = {
        {"nothing", false, -1, -1, "00000"},
        {"relation", true, -1, -1, "10100"},
        {"open activity", true, -1, 0, "11111"},
        {"finished activity", true, -1, 2, "10110"},
        {"project finished negatively", true, 1, 0, "11111"},
        {"project finished positively", true, 2, 0, "00000"},
        {"closed project", true, 3, 0, "00000"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // The bar is reused for the whole table, so the previous row's project is cleared before
        // the relation is set. The activity comes last, because selecting one can change the bar's
        // relation and project.
        bar.SetSelectedProj(nullptr);
        bar.SetKL(row.relation ? QStringLiteral("K") : QString());
        bar.SetKLNR(row.relation ? QStringLiteral("000005/000") : QString());
        if (row.projectState >= 0) {
            proj->Verwerkstatus = row.projectState;
            bar.SetSelectedProj(proj.get());
        }
        act->Verwerkstatus = row.activityState;
        // Kept in step with the project, so that selecting the activity doesn't move the bar away
        // from the case being tested.
        act->ProjID = row.projectState >= 0 ? 7 : -1;
        bar.SetSelectedActiviteit(row.activityState >= 0 ? act.get() : nullptr);
        QString enabled;
        for (const QToolButton *b : {bar.CRMenu_BTNAddTask, bar.CRMenu_BTNTaskEdit, bar.CRMenu_BTNAddOpm,
                                     bar.CRMenu_BTNTaskDel, bar.CRMenu_BTNTaskFinnish})
            enabled += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(enabled, QLatin1String(row.enabled));
    }
    // An activity of another relation switches the bar to it.
    bar.SetSelectedProj(nullptr);
    act->KLNR = QStringLiteral("000006/000");
    act->ProjID = 3;
    bar.SetSelectedActiviteit(act.get());
    // The bar takes over relation and project from the activity, although no project record was
    // set.
    EXPECT_EQ(bar.KLNR(), QStringLiteral("000006/000"));
    EXPECT_EQ(bar.CurrProjID(), 3);
}

TEST_F(CrmViews, NoToTheDeleteQuestionDeletesNothing)
{
    const int id = task(QStringLiteral("Blijft"), day(0));
    TCRMFrame f(crm.get());
    f.SetDisplayMode(dmCompact);
    TCRMMenu bar(crm.get());
    // Wires frame and bar together: a new selection reaches the bar through OnChange, and the bar
    // asks for fresh rows through OnSetSQL. Both are connected before loading, so the first
    // selection already counts.
    f.OnChange = [&] { bar.SetSelectedActiviteit(f.SelectedActiviteit()); };
    int reloads = 0;
    bar.OnSetSQL = [&] {
        ++reloads;
        f.Reload();
    };
    f.LoadProj(QStringLiteral("K"), QStringLiteral("000005/000"), -1);
    f.CRM_TBLTimeline->setCurrentItem(item(f, QStringLiteral("Blijft")));
    ASSERT_TRUE(bar.CRMenu_BTNTaskDel->isEnabled());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    bar.CRMenu_BTNTaskDel->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmtask WHERE taskid = %1").arg(id)), 1);
    // Nothing changed, so nothing is read again. The selection survives as well, which is why the
    // second click can delete the same activity.
    EXPECT_EQ(reloads, 0);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    bar.CRMenu_BTNTaskDel->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmtask WHERE taskid = %1").arg(id)), 0);
    EXPECT_EQ(reloads, 1);
    // The relation has no seeded rows, so with its one activity gone the reloaded timeline has no
    // headings left either.
    EXPECT_TRUE(timeline(f).isEmpty());
}

TEST_F(CrmViews, TheFollowUpWindowGroupsFromTheRowsItRead)
{
    // Set before the window opens, since the first read already uses this filter.
    crm->CRMVars->StatusProject = 5; // every project
    crm->DOS3000();
    TDOS3000Form *w = followUpWindow();
    ASSERT_NE(w, nullptr);
    // Opening the window has made its reads by now. The same count after the switches and the sort
    // shows that those rearrange the rows at hand.
    const int reads = calls[QStringLiteral("D_CRM_SelectProj")];
    const QStringList seeded{"Jaarrekening vorig boekjaar", "BTW-aangifte dit kwartaal", "Offerte 2 advies",
                             "BTW-aangifte vorig kwartaal"};
    QStringList top;
    for (int i = 0; i < w->TVitems->topLevelItemCount(); ++i)
        top << w->TVitems->topLevelItem(i)->text(0);
    // Checks for presence and not for position, so the seeded projects may come in any order.
    for (const QString &oms : seeded)
        EXPECT_TRUE(top.contains(oms)) << oms.toStdString();
    EXPECT_EQ(w->TVitems->currentItem(), w->TVitems->topLevelItem(0));

    // Both switches: the project under its group and, inside it, under its customer.
    w->CHGroep->setChecked(true);
    w->CHKlant->setChecked(true);
    const auto found = w->TVitems->findItems(QStringLiteral("Jaarrekening vorig boekjaar"),
                                             Qt::MatchExactly | Qt::MatchRecursive);
    // The group is called "Jaarrekening" and doesn't match the longer project name exactly, so one
    // hit means the project is listed once.
    ASSERT_EQ(found.size(), 1);
    ASSERT_NE(found.first()->parent(), nullptr);
    EXPECT_FALSE(found.first()->parent()->text(0).isEmpty());
    ASSERT_NE(found.first()->parent()->parent(), nullptr);
    // From the project upwards: first the customer, then the group, then nothing. The group is
    // therefore the outer level.
    EXPECT_EQ(found.first()->parent()->parent()->text(0), QStringLiteral("Jaarrekening"));
    EXPECT_EQ(found.first()->parent()->parent()->parent(), nullptr);
    w->CBsort->setCurrentIndex(2);
    w->CHKlant->setChecked(false);
    EXPECT_EQ(calls[QStringLiteral("D_CRM_SelectProj")], reads);

    // A group without a type of kind 0.
    exec(QStringLiteral("UPDATE doscrmproj SET projtype = 99 WHERE oms = 'Offerte 2 advies'"));
    w->RefreshProjects(-1);
    EXPECT_EQ(w->TVitems->findItems(QStringLiteral("(Geen Groep)"), Qt::MatchExactly).size(), 1);
    w->close();
}

TEST_F(CrmViews, TheFollowUpWindowKeepsItsNodeAndAsksBeforeDeleting)
{
    // Opens the window already narrowed to one customer: the name is filled in, resetting is
    // possible and choosing another is blocked until then.
    crm->CRMKLant(QStringLiteral("K"), QStringLiteral("000001/000"), QStringLiteral("Bakkerij Janssens"));
    TDOS3000Form *w = followUpWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LBLselectedklant->text(), QStringLiteral("Bakkerij Janssens"));
    EXPECT_TRUE(w->BTNResetKlant->isEnabled());
    EXPECT_FALSE(w->BTNSelectKlant->isEnabled());
    ASSERT_EQ(w->TVitems->topLevelItemCount(), 1);
    EXPECT_EQ(w->TVitems->topLevelItem(0)->text(0), QStringLiteral("Jaarrekening vorig boekjaar"));

    w->BTNResetKlant->click();
    EXPECT_EQ(w->LBLselectedklant->text(), QStringLiteral("(Geen Klant geselecteerd)"));
    ASSERT_GE(w->TVitems->topLevelItemCount(), 2);
    // The second node on purpose: the window selects its first node when it opens, so only another
    // one can show that F5 restores the position.
    w->TVitems->setCurrentItem(w->TVitems->topLevelItem(1));
    const QString focused = w->TVitems->currentItem()->text(0);
    QTest::keyClick(w, Qt::Key_F5);
    ASSERT_NE(w->TVitems->currentItem(), nullptr);
    EXPECT_EQ(w->TVitems->currentItem()->text(0), focused);
    ASSERT_NE(w->SelectedProj(), nullptr);

    // The filter goes out as a pattern and comes back into the edit.
    w->EDfilter->setText(QStringLiteral("jaar rek"));
    w->BTNzoek->click();
    // The space becomes a wildcard and one more is added at the end: "jaar rek" turns into
    // "jaar%rek%".
    EXPECT_EQ(w->EDfilter->text(), QStringLiteral("jaar%rek%"));

    // A lone wildcard matches everything and so lifts the filter before the delete steps.
    w->EDfilter->setText(QStringLiteral("%"));
    w->BTNzoek->click();
    w->TVitems->setCurrentItem(w->TVitems->topLevelItem(0));
    // Copied before deleting, since the selected record will no longer be this project once it is
    // gone.
    const int projId = w->SelectedProj()->ProjID;
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w->BTNDelProj->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmproj WHERE projid = %1").arg(projId)), 1);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w->BTNDelProj->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmproj WHERE projid = %1").arg(projId)), 0);
    // The project's activities have to go with it, or they would keep pointing to a project that
    // no longer exists.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmtask WHERE projid = %1").arg(projId)), 0);
    // A cancelled change says nothing.
    w->TVitems->setCurrentItem(w->TVitems->topLevelItem(0));
    // Throws away the two delete questions, so that the check below sees only what the cancelled
    // change produces.
    Presenter::instance().takeHistory();
    Presenter::instance().answer(QStringLiteral("DOS3001Form"), Presenter::cancel());
    w->BTNEditProj->click();
    EXPECT_TRUE(messages().isEmpty());
    w->close();
}

TEST_F(CrmViews, TheProjectWindowShowsItsDocumentsAndItsNewState)
{
    const int proj = project(QStringLiteral("Fusie"));
    task(QStringLiteral("Stukken"), day(-2), 1, proj);
    // Covers a known and an unknown document kind, with and without a number.
    for (const auto &[soort, doc] : {std::pair{"FC", ""}, std::pair{"OF", "7"}, std::pair{"XX", ""}, std::pair{"XX", "9"}})
        exec(QStringLiteral("INSERT INTO doscrmlink (dossierid, projid, kl, klnr, soortdoc, dagb, doc) "
                            "VALUES (1, %1, 'K', '000005/000', '%2', 'D', '%3')")
                 .arg(proj)
                 .arg(QLatin1String(soort), QLatin1String(doc)));
    TDOS3100Form w(crm.get());
    w.OpenProj(QStringLiteral("K"), QStringLiteral("000005/000"), proj);
    ASSERT_NE(w.CurrProj(), nullptr);
    EXPECT_EQ(w.LBLProjOms->text(), QStringLiteral("Fusie"));
    QStringList buttons;
    for (const auto &link : w.Links())
        buttons << link->Button->text() + (link->Button->isEnabled() ? QString() : QStringLiteral(" (uit)"));
    // Three buttons for four links. A known kind without a number shows its name but is disabled,
    // and with one it shows both. The unknown kind XX shows just the number 9, and without a
    // number it gets no button.
    EXPECT_EQ(buttons, (QStringList{"Factuur (uit)", "Offerte 7", "9"}));
    EXPECT_EQ(timeline(*w.CRMFrame1), QStringList{"Activiteiten en Opmerkingen: Stukken"});
    EXPECT_TRUE(w.BTNEditProj->isEnabled());
    EXPECT_FALSE(w.LTEinddatum->isVisibleTo(&w));

    // Closing: No says nothing, Yes shows the closed state everywhere.
    Presenter::instance().takeHistory();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w.BTNAflsuiten->click();
    // Reading the messages empties them, so the same check after the Yes below again expects one
    // question and not two.
    EXPECT_EQ(messages(), QStringList{"Project afsluiten?"});
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNAflsuiten->click();
    ASSERT_NE(w.CurrProj(), nullptr);
    // State 3 is the closed project of the action bar's table, which is why adding a task is
    // blocked further down.
    EXPECT_EQ(w.CurrProj()->Verwerkstatus, 3);
    EXPECT_FALSE(w.BTNEditProj->isEnabled());
    EXPECT_FALSE(w.BTNFinnishProj->isEnabled());
    EXPECT_TRUE(w.LTVerwerkt->isVisibleTo(&w));
    EXPECT_TRUE(w.LBLVerwerkt->text().startsWith(QStringLiteral("Demo Gebruiker op "))) << w.LBLVerwerkt->text().toStdString();
    EXPECT_FALSE(w.CRMMenu1->CRMenu_BTNAddTask->isEnabled());
    // Window and frame must point to the same record after closing, or the timeline would go on
    // with the old state.
    EXPECT_EQ(w.CRMFrame1->SelectedProj(), w.CurrProj());
    EXPECT_EQ(messages(), QStringList{"Project afsluiten?"});

    // A refused close says so once.
    exec(QStringLiteral("DELETE FROM doscrmproj WHERE projid = %1").arg(proj));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Two answers under one name are used in order: Yes to the question, then OK to the error
    // message it leads to.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    w.BTNAflsuiten->click();
    EXPECT_EQ(messages(), (QStringList{"Project afsluiten?", "Kon project niet afsluiten."}));

    // A project the server does not give.
    w.OpenProj(QStringLiteral("K"), QStringLiteral("000005/000"), 999);
    // An unknown number leaves the window without a project: it falls back to the title for loose
    // activities and disables closing.
    EXPECT_EQ(w.CurrProj(), nullptr);
    EXPECT_EQ(w.LBLProjOms->text(), QStringLiteral("Losse Activiteiten"));
    EXPECT_FALSE(w.BTNAflsuiten->isEnabled());
}

TEST_F(CrmViews, TheAgendaShowsTheUsersDayAndDocksBesideTheTaskBar)
{
    QRect bar;
    // The task bar is what the work area lacks of the screen: here 1080 - 1040 = 40 pixels at the
    // bottom, in the second case 48 at the left.
    ASSERT_TRUE(TaskbarFromGeometry(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), bar));
    // A bar at the left takes no height and still gives 1040, 40 less than the screen; the bottom
    // bar takes its own 40 on top of that, giving 1000. Without a bar the height passed in, 797,
    // comes back unchanged.
    EXPECT_EQ(TDOS3010Form::DockedHeight(QRect(0, 0, 1920, 1080), &bar, 797), 1000);
    ASSERT_TRUE(TaskbarFromGeometry(QRect(0, 0, 1920, 1080), QRect(48, 0, 1872, 1080), bar));
    EXPECT_EQ(TDOS3010Form::DockedHeight(QRect(0, 0, 1920, 1080), &bar, 797), 1040);
    EXPECT_EQ(TDOS3010Form::DockedHeight(QRect(0, 0, 1920, 1080), nullptr, 797), 797);

    // Set before the window is built, because its constructor picks the user from it and loads
    // that agenda.
    ClientVar::UserLoginName = QStringLiteral("demo");
    TDOS3010Form w(crm.get());
    EXPECT_EQ(w.CurrGebruiker, QStringLiteral("demo"));
    EXPECT_FALSE(timeline(*w.CRMFrame).isEmpty());
    EXPECT_TRUE(w.BTNAddActiviteit->isEnabled());
    // No activity is selected yet, so there is nothing to change, while adding is already
    // possible.
    EXPECT_FALSE(w.BTNEditProj->isEnabled());
    // A finished activity: no change or delete, finishing stays; "Openen" only with a project.
    const int proj = project(QStringLiteral("Fusie"));
    // This window's clock is not replaced, so the rows are dated by the real one; dated by kNow
    // they would fall outside the day shown.
    task(QStringLiteral("Klaar"), ksb::rtl::toDateTime(QDateTime::currentDateTime()), 1, proj, 2);
    task(QStringLiteral("Los"), ksb::rtl::toDateTime(QDateTime::currentDateTime()), 1, -1, 0);
    // The rows went straight into the tables, so the window has to read again before they can be
    // selected.
    w.BTNRefresh->click();
    w.CRMFrame->CRM_TBLTimeline->setCurrentItem(item(*w.CRMFrame, QStringLiteral("Klaar")));
    EXPECT_FALSE(w.BTNEditProj->isEnabled());
    // Differs from the action bar, where a finished activity can still be deleted but not finished
    // again.
    EXPECT_FALSE(w.BTNDelProj->isEnabled());
    EXPECT_TRUE(w.BTNFinnishProj->isEnabled());
    EXPECT_TRUE(w.BTNProject->isEnabled());
    w.CRMFrame->CRM_TBLTimeline->setCurrentItem(item(*w.CRMFrame, QStringLiteral("Los")));
    EXPECT_TRUE(w.BTNEditProj->isEnabled());
    EXPECT_FALSE(w.BTNProject->isEnabled());
    // "(Allemaal)" sends an empty user, a group its code.
    w.CBUser->setCurrentIndex(0);
    EXPECT_TRUE(w.CurrGebruiker.isEmpty());
    w.CBUser->setCurrentIndex(w.CBUser->findText(QStringLiteral("Boekhouding")));
    // The combo shows the group's name, while CurrGebruiker holds its code, BOEKH.
    EXPECT_EQ(w.CurrGebruiker, QStringLiteral("BOEKH"));
    // Escape on the timeline leaves the window open.
    w.show();
    // Escape would normally reject a dialog and hide it; here it must do no more than return from
    // the details.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace

