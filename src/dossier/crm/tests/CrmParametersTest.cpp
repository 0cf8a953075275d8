// The CRM parameter windows against the stand-in: groups with their tasks, results and
// statuses, follow-up groups with their members, the billing settings of a type and the
// refusal below the administrator's level.
#include "CrmFixture.h"

#include "DOS9080.h"
#include "DOS9081.h"

#include "ClientVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

using ksb::ui::Presenter;

namespace {

using CrmParameters = CrmFixture;

// Goes through the grid's model in row order, so a comparison checks the names and their sequence
// together. No rows gives an empty list.
QStringList listed(TDOS9080Form &w)
{
    QStringList out;
    auto *model = w.GRIDh->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

// Answers the type dialog with a name (and nothing billable).
Presenter::Script typeNamed(const QString &name)
{
    // The name is captured by value because the script runs later, when a click opens the dialog,
    // and by then the caller's temporary string is gone.
    return [name](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDOms"), name);
        Presenter::click(d, QStringLiteral("BTNok"));
    };
}

// Matches the whole text exactly. The ASSERT ends this helper and not the calling test: a missing
// name is reported as a failure, but the caller goes on with whatever row was current.
void selectRow(TDOS9080Form &w, const QString &text)
{
    const QStringList rows = listed(w);
    const int r = int(rows.indexOf(text));
    ASSERT_GE(r, 0) << text.toStdString();
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(r, 0));
}

// Follows one group from creation to a refused delete. A script has to be registered before the
// click that opens its dialog, because the click does not return until that dialog is closed;
// scripts for nested windows are therefore registered inside the script of the window around them.
TEST_F(CrmParameters, GroupsWithTheirTasksResultsAndStatuses)
{
    auto *w = new TDOS9080Form(dm.get());
    w->StelIn(0, QString(), QString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parameters CRM : Projectgroepen"));
    // The seeded order is not alphabetical, so this also fixes the order of the rows. A new group
    // is expected at the end of it.
    EXPECT_EQ(listed(*w), (QStringList{"Jaarrekening", "BTW-aangifte", "Advies"}));
    EXPECT_FALSE(w->BTNstatus->isHidden());
    EXPECT_FALSE(w->BTNdef->isHidden());

    Presenter::instance().answer(QStringLiteral("DOS9081Form"), typeNamed(QStringLiteral("Fiscaal")));
    w->BTNadd->click();
    EXPECT_EQ(listed(*w).last(), QStringLiteral("Fiscaal"));
    EXPECT_EQ(w->CDSh.RecNo(), 1); // back on the first row
    // Adding put the cursor back on the first row, so without this selection the edit below would
    // change "Jaarrekening".
    selectRow(*w, QStringLiteral("Fiscaal"));
    Presenter::instance().answer(QStringLiteral("DOS9081Form"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wijzigen : Fiscaal"));
        Presenter::setText(d, QStringLiteral("EDOms"), QStringLiteral("Fiscaliteit"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w->BTNedit->click();
    EXPECT_EQ(w->CDSh.FieldByName(QStringLiteral("oms")).AsString(), QStringLiteral("Fiscaliteit")); // same row
    // Read while the cursor is still on the renamed row; the query near the end uses it to find
    // what was stored under this group.
    const int group = w->CDSh.FieldByName(QStringLiteral("typeid")).AsInteger();

    // Its tasks, and the results of a new task, in nested windows.
    Presenter::instance().answer(QStringLiteral("DOS9080Form"), [](QDialog &d) {
        // The cast is unchecked: it relies on the dialog answered under the name "DOS9080Form"
        // being a TDOS9080Form. The nested scripts below rely on the same.
        auto &tasks = static_cast<TDOS9080Form &>(d);
        EXPECT_EQ(tasks.windowTitle(), QStringLiteral("Parameters CRM : Taken: Fiscaliteit"));
        EXPECT_TRUE(tasks.BTNdef->isHidden());
        EXPECT_TRUE(listed(tasks).isEmpty());
        EXPECT_TRUE(tasks.BTNadd->isEnabled());
        // In the tasks window this button leads to the results of a task, so it stays disabled
        // while the list is empty. Once "Aangifte" exists, the click further down goes through.
        EXPECT_FALSE(tasks.BTNstatus->isEnabled());
        Presenter::instance().answer(QStringLiteral("DOS9081Form"), typeNamed(QStringLiteral("Aangifte")));
        tasks.BTNadd->click();
        EXPECT_EQ(listed(tasks), QStringList{"Aangifte"});
        // The results window goes by the same name as the tasks window, so its script is
        // registered here, when the outer script is already running.
        Presenter::instance().answer(QStringLiteral("DOS9080Form"), [](QDialog &r) {
            auto &results = static_cast<TDOS9080Form &>(r);
            EXPECT_EQ(results.windowTitle(), QStringLiteral("Parameters CRM : Resultaten: Aangifte"));
            EXPECT_TRUE(results.BTNstatus->isHidden());
            Presenter::instance().answer(QStringLiteral("DOS9081Form"), [](QDialog &t) {
                EXPECT_TRUE(t.findChild<QCheckBox *>(QStringLiteral("SWFactureerbaar"))->isHidden());
                // typeNamed returns a script; it is called at once on the open dialog, after the
                // check that a result offers no billing switch.
                typeNamed(QStringLiteral("Ingediend"))(t);
            });
            results.BTNadd->click();
            EXPECT_EQ(listed(results), QStringList{"Ingediend"});
            // Closes the nested window, so that the click that opened it returns and the outer
            // script can go on to its own done().
            r.done(2);
        });
        tasks.BTNstatus->click();
        d.done(2);
    });
    w->BTNdef->click();
    // And its statuses.
    Presenter::instance().answer(QStringLiteral("DOS9080Form"), [](QDialog &d) {
        auto &statuses = static_cast<TDOS9080Form &>(d);
        EXPECT_EQ(statuses.windowTitle(), QStringLiteral("Parameters CRM : Status: Fiscaliteit"));
        Presenter::instance().answer(QStringLiteral("DOS9081Form"), typeNamed(QStringLiteral("Bij de fiscus")));
        statuses.BTNadd->click();
        d.done(2);
    });
    w->BTNstatus->click();
    // Kind 1 is the task, 2 the result and 3 the status, all under the group's projid. The third
    // column is a comparison giving 0 or 1: "Ingediend" alone hangs under a task, hence
    // 2|Ingediend|1.
    EXPECT_EQ(rows(QStringLiteral("SELECT soort, oms, taskid > 0 FROM doscrmtypes WHERE projid = %1 ORDER BY typeid").arg(group)),
              (QStringList{"1|Aangifte|0", "2|Ingediend|1", "3|Bij de fiscus|0"}));

    // A group in use stays; "Nee" deletes nothing.
    selectRow(*w, QStringLiteral("Fiscaliteit"));
    // The group is still listed after both answers, so the list can't tell No from Yes. The last
    // message does: it shows that the second click reached the delete and was refused.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w->BTNdelete->click();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w->BTNdelete->click();
    EXPECT_TRUE(listed(*w).contains(QStringLiteral("Fiscaliteit")));
    EXPECT_TRUE(Presenter::instance().history().last().text.contains(QStringLiteral("FOUT : Type kon niet worden verwijderd !")));
    delete w;
}

// Drives the type dialog directly, without a script, to follow the OK button after each step.
TEST_F(CrmParameters, ABillableTaskNeedsKindJournalAndAConfirmedArticle)
{
    TDOS9081Form d(dm.get());
    // The first argument is the kind of type: 1 gives a task, titled with the group's name, and 0
    // further down gives a group.
    d.StelIn(1, QStringLiteral("Jaarrekening"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Taak : Jaarrekening"));
    d.EDOms->setText(QStringLiteral("Boekhouding bijwerken"));
    // As long as the task isn't billable, a name is enough for OK.
    EXPECT_TRUE(d.BTNok->isEnabled());
    d.SWFactureerbaar->setChecked(true);
    EXPECT_FALSE(d.GRBFactureren->isHidden());
    EXPECT_FALSE(d.GRBFactureren2->isHidden());
    EXPECT_EQ(d.CBSoortDoc->count(), 3); // the customer's document kinds
    // Choosing the kind fills Dagbs with the journals that belong to it; for "Factuur" these are
    // VF and VF2.
    d.CBSoortDoc->setCurrentIndex(d.CBSoortDoc->findText(QStringLiteral("Factuur")));
    EXPECT_EQ(d.Dagbs, (QStringList{"VF", "VF2"}));
    EXPECT_FALSE(d.BTNok->isEnabled()); // no article yet
    d.EDArt->setText(QStringLiteral("PREST-UUR"));
    EXPECT_FALSE(d.BTNok->isEnabled()); // typed, not confirmed
    // Shown and focused first, so that F5 reaches the article edit as it would for a user. That
    // key confirms the typed code, and with it OK opens.
    d.show();
    d.EDArt->setFocus();
    QTest::keyClick(d.EDArt, Qt::Key_F5);
    EXPECT_TRUE(d.BTNok->isEnabled());
    EXPECT_EQ(d.SoortDoc(), QStringLiteral("FC"));
    // No journal was picked, so this is the first of the two, VF. The kind likewise comes back as
    // its code FC and not as the text "Factuur".
    EXPECT_EQ(d.Dagb(), QStringLiteral("VF"));

    // A billable group needs only the kind and the journal.
    TDOS9081Form group(dm.get());
    group.StelIn(0, QString());
    group.EDOms->setText(QStringLiteral("Advies"));
    group.SWFactureerbaar->setChecked(true);
    EXPECT_TRUE(group.GRBFactureren2->isHidden());
    // The test sets neither kind nor journal here, so the dialog's initial choices already satisfy
    // OK once the name is filled in.
    EXPECT_TRUE(group.BTNok->isEnabled());
}

// The same window in its kind 5. Groups and members are entered through EditParamsForm, whose
// fields the scripts find by object name.
TEST_F(CrmParameters, FollowUpGroupsAndTheirMembers)
{
    auto *w = new TDOS9080Form(dm.get());
    w->StelIn(5, QString(), QString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parameters CRM : Opvolgingsgroepen"));
    EXPECT_TRUE(w->BTNstatus->isHidden());
    EXPECT_EQ(listed(*w), QStringList{"Boekhouding"});
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDafk"), QStringLiteral("FISC"));
        Presenter::setText(d, QStringLiteral("EDnaam"), QStringLiteral("Fiscalisten"));
        Presenter::setText(d, QStringLiteral("EDemail"), QStringLiteral("fisc@demo.be"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w->BTNadd->click();
    selectRow(*w, QStringLiteral("Fiscalisten"));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        // The member rows refer to the group by this code, as the query on groep = 'FISC' below
        // shows, so an edit offers no field for it.
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDafk")), nullptr); // the code stays
        Presenter::setText(d, QStringLiteral("EDnaam"), QStringLiteral("Fiscale cel"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w->BTNedit->click();
    Presenter::instance().answer(QStringLiteral("DOS9080Form"), [](QDialog &d) {
        auto &members = static_cast<TDOS9080Form &>(d);
        EXPECT_EQ(members.windowTitle(), QStringLiteral("CRM : Gebruikers : Fiscale cel"));
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &p) {
            auto *combo = p.findChild<QComboBox *>(QStringLiteral("CBafk"));
            // The combo shows the user's name, "Kijker", while the members list shows the login,
            // "kijker".
            combo->setCurrentIndex(combo->findText(QStringLiteral("Kijker")));
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        members.BTNadd->click();
        EXPECT_EQ(listed(members), QStringList{"kijker"});
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        members.BTNdelete->click();
        EXPECT_TRUE(listed(members).isEmpty());
        d.done(2);
    });
    w->BTNdef->click();
    // With its only member removed the group still has one row, under user XXX, which the members
    // window did not list. It carries the changed name next to the code and address given at
    // creation.
    EXPECT_EQ(rows(QStringLiteral("SELECT groep, gebruiker, omschrijving, emailadres FROM doscrmopvgr WHERE groep = 'FISC'")),
              QStringList{"FISC|XXX|Fiscale cel|fisc@demo.be"});
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w->BTNdelete->click();
    EXPECT_EQ(listed(*w), QStringList{"Boekhouding"});
    delete w;
}

TEST_F(CrmParameters, BelowTheAdministratorsLevelNothingChanges)
{
    // Logs in before the window is built, so that the window and the request it sends both run as
    // this user.
    loginAs(QStringLiteral("kijker"));
    TDOS9080Form w(dm.get());
    w.StelIn(0, QString(), QString());
    Presenter::instance().answer(QStringLiteral("DOS9081Form"), typeNamed(QStringLiteral("Fiscaal")));
    w.BTNadd->click();
    // Kept in a local because reading the messages also empties them; a second call would return
    // nothing.
    const QStringList shown = messages();
    // An ASSERT, since first() on an empty list would be invalid.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("FOUT : Type kon niet worden toegevoegd"))) << shown.first().toStdString();
    // The three seeded groups and no fourth: the refused name did not slip into the grid either.
    EXPECT_EQ(listed(w).size(), 3);
}

TEST_F(CrmParameters, TheGroupListAsTheUserSeesIt)
{
    // The grid colours of a user without a style file.
    using namespace ClientVar;
    // These are globals, so they are set before the window is built and shown.
    GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
    GridFillColor = 0xFFF0F5FB;
    GridBandFillColor = 0xFFE8ECF2;
    GridSelectedFontColor = 0xFFFFFFFF;
    GridSelectedFillColor = 0xFF69B4FF;
    GridFixedFillColor = 0xFFD8E1EA;
    TDOS9080Form w(dm.get());
    w.StelIn(0, QString(), QString());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Names the directory for the picture. When the variable is unset nothing is written, and the
    // checks below run either way.
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS");
    if (!out.isEmpty())
        w.grab().save(out + QStringLiteral("/crm-projectgroepen.png"));
    EXPECT_TRUE(w.BTNedit->isEnabled());
    EXPECT_EQ(w.LBLInfo->text(),
              QStringLiteral("Verdeel je projecten op in verschillende groepen, voeg daarna mogelijke taken toe per groep"));
}

} // namespace
