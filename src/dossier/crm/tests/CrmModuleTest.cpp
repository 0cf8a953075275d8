// The CRM data module as the windows call it: its parameters and lookups, and each
// project and activity operation answered through its dialog, judged by what the
// stand-in stored.
#include "CrmFixture.h"

#include "DOS3001.h"
#include "DOS3001a.h"
#include "DOS3003.h"
#include "DOS3004.h"

#include "ClientVar.h"
#include "EditParams.h"
#include "StandinServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

using ksb::ui::Presenter;

namespace {

// Runs the module's operations from start to finish. A test registers the answers to the dialogs
// first, calls the operation, which opens those dialogs itself, and then reads the stored rows.
class CrmModule : public CrmFixture {
protected:
    void prepareServer() override
    {
        // The settings read fails while `failParams` is set.
        const auto real = server->handler(QStringLiteral("D_CRM_SelectParams"));
        // The new handler takes the place of the real one under the same name, so the real one has
        // to be fetched first and is called from inside. Capturing this lets a test switch the
        // failure on after the handler is in place.
        server->addHandler(QStringLiteral("D_CRM_SelectParams"), [this, real](ksb::standin::Call &c) {
            if (failParams)
                throw std::runtime_error("tabel weg");
            real(c);
        });
    }

    // Answers the activity dialog: a task of type `typeName` described as `oms`.
    static Presenter::Script taskOfType(const QString &typeName, const QString &oms)
    {
        // The description is typed last, because choosing a kind writes its own text into that
        // field. If the type is not found exactly once, the assertion leaves the script before Ok
        // is clicked.
        return [typeName, oms](QDialog &d) {
            auto &f = static_cast<TDOS3001aForm &>(d);
            f.BTNask->click();
            const auto found = f.TVGroep->findItems(typeName, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            f.TVGroep->setCurrentItem(found.first());
            f.OpenPage(4);
            f.EDTaskOms->setText(oms);
            f.BTNok->click();
        };
    }

    bool failParams = false;
};

// The second round shows that loading replaces the lists: appended entries would double them.
// SLGroepen and Groepen run in parallel, and the first two entries are choices rather than groups,
// with the negative numbers -1 and -2.
TEST_F(CrmModule, ParametersLoadOnceEachTime)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        crm->LoadParams();
        EXPECT_EQ(crm->SLGroepen, (QStringList{"Alle Groepen", "Losse activiteiten", "Jaarrekening", "BTW-aangifte", "Advies"}));
        EXPECT_EQ(crm->Groepen, (QList<int>{-1, -2, 1, 2, 3}));
        // Users first, the follow-up group after them under its description.
        EXPECT_EQ(crm->Users.GetLogin(0), QString());
        EXPECT_EQ(crm->Users.GetName(crm->Users.Count() - 1), QStringLiteral("Boekhouding"));
        EXPECT_EQ(crm->Users.GetLogin(crm->Users.Count() - 1), QStringLiteral("BOEKH"));
        EXPECT_EQ(crm->Users.GetIndexLogin(QStringLiteral("demo")), 1);
    }
    // Membership needs both a known group and a listed user: "boekhouder" is not in the group, and
    // the group "ANDER" does not exist.
    EXPECT_TRUE(crm->IsInGroep(QStringLiteral("BOEKH"), QStringLiteral("kijker")));
    EXPECT_FALSE(crm->IsInGroep(QStringLiteral("BOEKH"), QStringLiteral("boekhouder")));
    EXPECT_FALSE(crm->IsInGroep(QStringLiteral("ANDER"), QStringLiteral("demo")));
}

// When the read throws, CRMVars must still exist, so that code reading a setting finds an empty
// value instead of a null pointer. The failure is reported in a single message.
TEST_F(CrmModule, AFailedSettingsReadLeavesDefaultSettings)
{
    failParams = true;
    crm->LoadParams();
    ASSERT_NE(crm->CRMVars, nullptr);
    EXPECT_EQ(crm->CRMVars->StandaardCC, QString());
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Fout bij openen tabellen : "))) << shown.first().toStdString();
}

TEST_F(CrmModule, IconsByKindAndState)
{
    // States 0 and 1 give the red picture and state 2 the green one, while the calendar has no
    // colour in its name. Kind 5 has no icon, and a kind or state out of range, such as 6, 3 or
    // -1, gives an empty name.
    const struct {
        int soort, state;
        const char *icon;
    } cases[] = {{0, 0, "ok_red_24.png"},    {1, 2, "ok_green_24.png"},      {2, 1, "call_red_24.png"},
                 {3, 0, "calendar_24.png"}, {4, 2, "message_green_24.png"}, {5, 0, ""},
                 {2, 3, ""},                {6, 0, ""},                     {0, -1, ""}};
    for (const auto &row : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(row.soort).arg(row.state).toStdString());
        EXPECT_EQ(TdmCRM::GetIcoon(row.soort, row.state), QLatin1String(row.icon));
    }
}

TEST_F(CrmModule, TypeListsAndOneType)
{
    QStringList results;
    // Asks for the results (kind 2) of task type 4 in group 1. The order matters too: the
    // finishing test below picks the second result by its position.
    for (const auto &t : crm->GetTypeList(2, 1, 4))
        results << t->Oms;
    EXPECT_EQ(results, (QStringList{"Stukken ontvangen", "Klant herinneren"}));
    TCRMType type;
    // Group and parent 99 do not exist, yet type 5 is found: for a task type the kind and the
    // number are enough. The last check asks for the same number under kind 0 and must fail.
    ASSERT_TRUE(crm->FindCRMType(1, 99, 99, 5, type));
    EXPECT_EQ(type.Oms, QStringLiteral("Balans opmaken"));
    EXPECT_TRUE(type.Factureerbaar);
    EXPECT_FALSE(crm->FindCRMType(0, 0, 0, 5, type)); // a task type is no group
}

// One call runs two dialogs in turn, the project and then its first activity. The joined row
// proves that both were stored and that the activity carries the number of the new project.
TEST_F(CrmModule, ANewProjectWithItsFirstActivity)
{
    Presenter::instance().answer(QStringLiteral("DOS3001Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS3001Form &>(d);
        EXPECT_TRUE(f.LTKlant->isHidden());
        f.EDOms->setText(QStringLiteral("Fusie 2025"));
        f.CHActiviteit->setChecked(true);
        f.BTNok->click();
    });
    Presenter::instance().answer(QStringLiteral("DOS3001aForm"), [](QDialog &d) {
        auto &f = static_cast<TDOS3001aForm &>(d);
        // The activity goes into the new project: no relation or project step.
        EXPECT_TRUE(f.BTN1->isHidden());
        EXPECT_TRUE(f.BTN2->isHidden());
        // taskOfType returns a script, which is run here at once on the open dialog. Type 4 in the
        // expected row is "Stukken opvragen".
        taskOfType(QStringLiteral("Stukken opvragen"), QStringLiteral("Statuten opvragen"))(d);
    });
    EXPECT_TRUE(crm->AddProj(QStringLiteral("K"), QStringLiteral("000005/000"), 1));
    EXPECT_EQ(rows(QStringLiteral("SELECT p.oms, p.projtype, p.aangemaakt, t.oms, t.tasktype, t.opvolging FROM doscrmproj p "
                                  "JOIN doscrmtask t ON t.projid = p.projid WHERE p.klnr = '000005/000'")),
              QStringList{"Fusie 2025|1|demo|Statuten opvragen|4|demo"});
    EXPECT_TRUE(messages().isEmpty());
}

// The project is stored before the activity dialog opens, so cancelling there does not undo it.
// The call still returns false. The stored name is that of group 2, since the script leaves the
// description alone.
TEST_F(CrmModule, TheFirstActivityCancelledKeepsTheProject)
{
    Presenter::instance().answer(QStringLiteral("DOS3001Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS3001Form &>(d);
        f.CHActiviteit->setChecked(true);
        f.BTNok->click();
    });
    Presenter::instance().answer(QStringLiteral("DOS3001aForm"), Presenter::pressButton(QStringLiteral("BTNannuleren")));
    EXPECT_FALSE(crm->AddProj(QStringLiteral("K"), QStringLiteral("000005/000"), 2));
    EXPECT_EQ(rows(QStringLiteral("SELECT oms FROM doscrmproj WHERE klnr = '000005/000'")), QStringList{"BTW-aangifte"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmtask WHERE klnr = '000005/000'")), 0);
}

TEST_F(CrmModule, ARefusedProjectIsShownAndTheListRefreshes)
{
    loginAs(QStringLiteral("kijker"));
    Presenter::instance().answer(QStringLiteral("DOS3001Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    // True does not mean that the project was stored: the server refused it for this user, as the
    // message and the count below show. A caller that refreshes its list on true therefore does so
    // here as well.
    EXPECT_TRUE(crm->AddProj(QStringLiteral("K"), QStringLiteral("000005/000"), 1));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Kon project niet toevoegen."))) << shown.first().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmproj WHERE klnr = '000005/000'")), 0);
}

TEST_F(CrmModule, ARemarkWithoutProject)
{
    // The check box decides the stored kind: 4 without it and 5 with it. The blanks around the
    // text are removed, project 0 is stored as -1, and no follow-up user is filled in.
    for (const bool info : {false, true}) {
        SCOPED_TRACE(info);
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [info](QDialog &d) {
            Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("  Gebeld  "));
            d.findChild<QCheckBox *>(QStringLiteral("CHinfo"))->setChecked(info);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        EXPECT_TRUE(crm->AddActiviteit(4, QStringLiteral("K"), QStringLiteral("000006/000"), 0, 0));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT projid, soort, oms, opvolging FROM doscrmtask WHERE klnr = '000006/000' "
                                  "ORDER BY taskid")),
              (QStringList{"-1|4|Gebeld|", "-1|5|Gebeld|"}));
}

// The dialog opens on its details page, and changing just the description must leave the task
// type, group and follow-up as they were, both in the caller's object and in the table.
TEST_F(CrmModule, AnEditKeepsTypeAndGroup)
{
    auto act = storedActivity(QStringLiteral("K"), QStringLiteral("000005/000"), -1, 5);
    Presenter::instance().answer(QStringLiteral("DOS3001aForm"), [](QDialog &d) {
        auto &f = static_cast<TDOS3001aForm &>(d);
        EXPECT_EQ(f.TCMain->currentIndex(), 4);
        f.EDTaskOms->setText(QStringLiteral("Balans nakijken"));
        f.BTNok->click();
    });
    EXPECT_TRUE(crm->EditActiviteit(act.get()));
    EXPECT_EQ(act->ActTypeID, 5);
    EXPECT_EQ(act->Projtype, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT oms, tasktype, opvolging FROM doscrmtask WHERE taskid = %1").arg(act->ActID)),
              QStringList{"Balans nakijken|5|demo"});

    // A finished activity is not changed: no dialog.
    act->Verwerkstatus = 2;
    EXPECT_FALSE(crm->EditActiviteit(act.get()));
    EXPECT_TRUE(Presenter::instance().takeHistory().size() == 1); // the one edit above
}

// State 1 is a negative outcome and state 2 a positive one. Positive is what the dialog gives when
// nothing is changed; the negative choice is made after opening all options. F8 has to do the same
// as the button.
TEST_F(CrmModule, FinishingAnActivity)
{
    const struct {
        const char *name;
        bool negative;
        int key; // 0: the button
        int state;
    } cases[] = {{"negative", true, 0, 1}, {"positive", false, 0, 2}, {"by F8", false, Qt::Key_F8, 2}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row finishes an activity of its own, since a finished one cannot serve for the next
        // case.
        auto act = storedActivity(QStringLiteral("K"), QStringLiteral("000001/000"), 1, 4);
        Presenter::instance().answer(QStringLiteral("DOS3003Form"), [&row](QDialog &d) {
            auto &f = static_cast<TDOS3003Form &>(d);
            EXPECT_EQ(f.CBoms->count(), 2); // the results of "Stukken opvragen"
            f.CBoms->setCurrentIndex(1);
            if (row.negative) {
                f.BTNAlleOpties->click();
                f.RBNegatief->setChecked(true);
            }
            if (row.key)
                Presenter::key(d, row.key, QString(), QStringLiteral("CBoms"));
            else
                f.BTNok->click();
        });
        EXPECT_TRUE(crm->FinishActiviteit(act.get()));
        EXPECT_EQ(rows(QStringLiteral("SELECT verwerkstatus, resultaat, verwerker FROM doscrmtask WHERE taskid = %1")
                           .arg(act->ActID)),
                  QStringList{QStringLiteral("%1|Klant herinneren|demo").arg(row.state)});
    }
}

TEST_F(CrmModule, ASuppliersActivityIsNeverBillable)
{
    // Relation kind "L" is what makes the difference: type 5 is billable, as the type test above
    // shows, yet the switch must be off and locked.
    auto act = storedActivity(QStringLiteral("L"), QStringLiteral("000001/000"), -1, 5); // a billable task type
    Presenter::instance().answer(QStringLiteral("DOS3003Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS3003Form &>(d);
        EXPECT_FALSE(f.SWFactureerbaar->isChecked());
        EXPECT_FALSE(f.SWFactureerbaar->isEnabled());
        f.BTNok->click();
    });
    EXPECT_TRUE(crm->FinishActiviteit(act.get()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT factureerbaar FROM doscrmtask WHERE taskid = %1").arg(act->ActID)), 0);
}

TEST_F(CrmModule, AProjectFinishedWithoutFurtherOptions)
{
    auto proj = ksb::datasnap::makeRecord<TCRMProj>();
    proj->KL = QStringLiteral("K");
    proj->KLNR = QStringLiteral("000001/000");
    proj->ProjID = 1;
    proj->Projtype = 1;
    proj->Oms = QStringLiteral("Jaarrekening vorig boekjaar");
    proj->Commentaar = QStringLiteral("Zoals vorig jaar");
    // The stored status is not the one the dialog proposes: it shows "Klaar voor neerlegging", and
    // that choice is saved with its own number 13 in place of 11.
    proj->StatusID = 11; // valid for all groups, not one of the group's own
    Presenter::instance().answer(QStringLiteral("DOS3003bForm"), [](QDialog &d) {
        auto &f = static_cast<TDOS3003bForm &>(d);
        EXPECT_EQ(f.cbStatus->currentText(), QStringLiteral("Klaar voor neerlegging"));
        EXPECT_TRUE(f.LTMeerOpties->isHidden());
        f.BTNok->click();
    });
    EXPECT_TRUE(crm->FinishProj(proj.get()));
    EXPECT_EQ(proj->Verwerkstatus, 0); // the caller's object is left as it was
    // The end date is compared by day. The cast drops the time of day, and the last cell of the
    // row is 1 when the day is today.
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    EXPECT_EQ(rows(QStringLiteral("SELECT verwerkstatus, status, statusid, commentaar, CAST(einddatum AS INTEGER) = %1 "
                                  "FROM doscrmproj WHERE projid = 1")
                       .arg(int(today))),
              QStringList{"2|Klaar voor neerlegging|13|Zoals vorig jaar|1"});
    // Finishing the project leaves none of its activities open.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmtask WHERE projid = 1 AND verwerkstatus = 0")), 0);
}

// Two ways to stop a close: the user answers no, or answers yes but the server refuses the login.
// Both return false, and neither the caller's object nor the stored row may change state.
TEST_F(CrmModule, ARefusedCloseKeepsTheProjectState)
{
    auto proj = ksb::datasnap::makeRecord<TCRMProj>();
    proj->KL = QStringLiteral("K");
    proj->KLNR = QStringLiteral("000001/000");
    proj->ProjID = 1;
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    EXPECT_FALSE(crm->AflsuitenProj(proj.get()));
    loginAs(QStringLiteral("kijker"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    EXPECT_FALSE(crm->AflsuitenProj(proj.get()));
    EXPECT_EQ(proj->Verwerkstatus, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT verwerkstatus FROM doscrmproj WHERE projid = 1")), 0);
}

TEST_F(CrmModule, AnActivityMovesThroughTheProjectChooser)
{
    auto act = storedActivity(QStringLiteral("K"), QStringLiteral("000001/000"), 1, 4);
    // The second project takes the next free number, so it cannot collide with the demo rows, and
    // it belongs to the same relation, so that the chooser lists it.
    const int other = scalar(QStringLiteral("SELECT MAX(projid) FROM doscrmproj")) + 1;
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO doscrmproj (dossierid, projid, kl, klnr, projtype, oms) "
                                        "VALUES (1, %1, 'K', '000001/000', 3, 'Advies fusie')")
                             .arg(other));
    Presenter::instance().answer(QStringLiteral("DOS3004Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS3004Form &>(d);
        EXPECT_TRUE(f.BTNok->isEnabled()); // the first project is chosen at once
        EXPECT_TRUE(f.BTNNieuw->isHidden());
        // In this dialog cbGroep lists projects. The first one is already selected, so the test
        // has to pick the other by name to prove that the activity really moves.
        f.cbGroep->setCurrentIndex(f.cbGroep->findText(QStringLiteral("Advies fusie")));
        f.BTNok->click();
    });
    crm->VerplaatsTask(act.get());
    EXPECT_EQ(scalar(QStringLiteral("SELECT projid FROM doscrmtask WHERE taskid = %1").arg(act->ActID)), other);
}

TEST_F(CrmModule, MailingAnActivityChecksItsAddresses)
{
    auto act = storedActivity(QStringLiteral("K"), QStringLiteral("000001/000"), -1, 4);
    // Several addresses are separated by a semicolon. An empty recipient is refused, and so is a
    // wrong copy address next to a good recipient; an empty copy address is fine.
    const struct {
        const char *to, *cc;
        bool sent;
    } cases[] = {{"a@demo.be;b@demo.be", "", true}, {"", "", false}, {"a@demo.be", "niet goed", false}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.to);
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&row](QDialog &d) {
            Presenter::setText(d, QStringLiteral("EDemail"), QLatin1String(row.to));
            Presenter::setText(d, QStringLiteral("EDcc"), QLatin1String(row.cc));
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        // Mails of earlier rows stay in the table, so each row compares the count before and
        // after: one more when sent, none when refused.
        const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmmail"));
        crm->EmailActiviteit(act.get(), QString());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doscrmmail")) - before, row.sent ? 1 : 0);
        EXPECT_EQ(messages(), row.sent ? QStringList() : QStringList{QStringLiteral("Ongeldig emailadres")});
    }
}

} // namespace
