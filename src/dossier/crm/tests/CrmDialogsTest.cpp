// The CRM dialogs on their own: the project dialog's relation and group, the activity
// wizard's step chain, kinds and running duration, and the finishing dialogs' options.
#include "CrmFixture.h"

#include "DOS3001.h"
#include "DOS3001a.h"
#include "DOS3003.h"
#include "DOS3004.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "DateTimeField.h"
#include "QVCalendar.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <cmath>

namespace {

using CrmDialogs = CrmFixture;

// Covers both ways of opening. With a relation given, its fields are hidden and Ok is enabled at
// once; without one, Ok waits until ZoekKlant has taken a relation. Group 0 is no real group and
// ends up on the first one, whose name becomes the description.
TEST_F(CrmDialogs, TheProjectDialogWithAndWithoutARelation)
{
    TDOS3001Form given(crm.get());
    given.StelIn(0, QStringLiteral("K"), QStringLiteral("000001/000"));
    EXPECT_TRUE(given.LTKlant->isHidden());
    EXPECT_EQ(given.cbGroep->currentText(), QStringLiteral("Jaarrekening"));
    EXPECT_EQ(given.EDOms->text(), QStringLiteral("Jaarrekening"));
    EXPECT_TRUE(given.BTNok->isEnabled());
    // The group's statuses and those of every group are suggested.
    QStringList statuses;
    for (int i = 0; i < given.CBStatus->count(); ++i)
        statuses << given.CBStatus->itemText(i);
    EXPECT_EQ(statuses, (QStringList{"In behandeling", "Wacht op klant", "Klaar voor neerlegging"}));
    // Another group replaces a group's name, not a description of the user's own.
    given.cbGroep->setCurrentIndex(1);
    EXPECT_EQ(given.EDOms->text(), QStringLiteral("BTW-aangifte"));
    given.EDOms->setText(QStringLiteral("Eigen omschrijving"));
    given.cbGroep->setCurrentIndex(2);
    EXPECT_EQ(given.EDOms->text(), QStringLiteral("Eigen omschrijving"));
    // Groep() returns the group's number and not its row: row 2 holds group 3.
    EXPECT_EQ(given.Groep(), 3);

    TDOS3001Form unknownGroup(crm.get());
    unknownGroup.StelIn(77, QStringLiteral("K"), QStringLiteral("000001/000"));
    // An unknown group selects nothing rather than falling back to the first one, and that alone
    // keeps Ok disabled although the relation is known.
    EXPECT_EQ(unknownGroup.cbGroep->currentIndex(), -1);
    EXPECT_FALSE(unknownGroup.BTNok->isEnabled());

    // The fake picker ignores the typed text, so "4" below finds whatever relation is set here.
    // The remark carries its markers to show that just the text between them reaches the memo.
    pickerFinds(QStringLiteral("K"), QStringLiteral("000004/000"), QStringLiteral("N"),
                QStringLiteral("*BELL BEGIN*\nBetaalt laat\n*BELL END*"));
    TDOS3001Form open(crm.get());
    open.StelIn(0, QString(), QString());
    EXPECT_FALSE(open.LTKlant->isHidden());
    EXPECT_FALSE(open.BTNok->isEnabled());
    open.EDklnr->setText(QStringLiteral("4"));
    open.ZoekKlant();
    EXPECT_TRUE(open.BTNok->isEnabled());
    EXPECT_EQ(open.KLNR, QStringLiteral("000004/000"));
    EXPECT_EQ(open.LBLklnaam->text(), QStringLiteral("Gevonden BV"));
    EXPECT_EQ(open.MEMOklcomm->toPlainText(), QStringLiteral("Betaalt laat"));

    // The "J" marks the relation as blocked. The earlier relation must survive the refused search,
    // so the same dialog is used again.
    pickerFinds(QStringLiteral("K"), QStringLiteral("000009/000"), QStringLiteral("J"));
    open.EDklnr->setText(QStringLiteral("9"));
    open.ZoekKlant();
    EXPECT_EQ(open.KLNR, QStringLiteral("000004/000")); // the blocked relation is not taken
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Klant is geblokkeerd")});
}

TEST_F(CrmDialogs, ChangingAProjectKeepsItsStartAndGroup)
{
    auto proj = ksb::datasnap::makeRecord<TCRMProj>();
    proj->KL = QStringLiteral("K");
    proj->KLNR = QStringLiteral("000001/000");
    proj->Projtype = 2;
    proj->Oms = QStringLiteral("BTW Q1");
    proj->Status = QStringLiteral("Eigen status");
    // The whole part counts days and the fraction is the time of day: 14.5 / 24 is 14:30. The
    // tolerance of 1e-6 day used below is just under a tenth of a second.
    proj->StartDatum = 46000 + 14.5 / 24;
    TDOS3001Form f(crm.get());
    f.Stelin(proj.get());
    EXPECT_TRUE(f.LTActiviteit->isHidden());
    EXPECT_FALSE(f.cbGroep->isEnabled());
    EXPECT_EQ(f.Groep(), 2);
    EXPECT_EQ(f.EDOms->text(), QStringLiteral("BTW Q1"));
    // The status is free text here: what the project holds is shown as stored.
    EXPECT_EQ(f.CBStatus->currentText(), QStringLiteral("Eigen status"));
    EXPECT_NEAR(f.StartDatum(), proj->StartDatum, 1e-6);
}

// The wizard's steps: which buttons a state enables.
TEST_F(CrmDialogs, TheStepChain)
{
    // Each row prepares a dialog and lists the expected state of steps 2 to 5 and of Ok. In the
    // StelIn calls the first argument is the activity kind, with 0 for none yet, and the last is
    // the project: -1 for no project, 0 for one still to be chosen, 1 for a given one.
    const struct {
        const char *name;
        std::function<void(TDOS3001aForm &)> setUp;
        bool s2, s3, s4, s5, ok;
    } cases[] = {
        {"no relation", [](TDOS3001aForm &f) { f.StelIn(0, 0, QString(), QString(), -1); }, false, false, false, false,
         false},
        {"relation, no project, no kind", [](TDOS3001aForm &f) { f.StelIn(0, 0, "K", "000001/000", -1); }, true, true,
         false, false, false},
        {"project to choose",
         [](TDOS3001aForm &f) {
             f.StelIn(0, 0, "K", "000001/000", 0);
             // Setting the kind does not help while the project is still open: the steps after the
             // project stay closed.
             f.SetSoort(1);
         },
         true, false, false, false, false},
        {"a new project of blanks counts as a name",
         [](TDOS3001aForm &f) {
             f.StelIn(1, 0, "K", "000001/000", 0);
             f.RBNieuwProj->setChecked(true);
             // Blanks are enough as a project name to open the later steps. Ok is still disabled,
             // since the activity has no description.
             f.EDProjOms->setText(QStringLiteral("  "));
         },
         true, true, true, true, false},
        {"a description of blanks",
         [](TDOS3001aForm &f) {
             f.StelIn(1, 0, "K", "000001/000", -1);
             // Unlike the project name, a description of blanks does not count, so every step is
             // open while Ok is not.
             f.EDTaskOms->setText(QStringLiteral("   "));
         },
         true, true, true, true, false},
        {"a described task in a given project",
         [](TDOS3001aForm &f) {
             f.StelIn(1, 0, "K", "000001/000", 1);
             f.EDTaskOms->setText(QStringLiteral("Bellen"));
         },
         true, true, true, true, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row keeps the state of one case out of the next.
        TDOS3001aForm f(crm.get());
        row.setUp(f);
        EXPECT_EQ(f.BTN2->isEnabled(), row.s2);
        EXPECT_EQ(f.BTN3->isEnabled(), row.s3);
        EXPECT_EQ(f.BTN4->isEnabled(), row.s4);
        EXPECT_EQ(f.BTN5->isEnabled(), row.s5);
        EXPECT_EQ(f.BTNok->isEnabled(), row.ok);
    }
}

// Page numbers start at 0, so index 2 is step 3. A caller inside a project skips the relation and
// project steps, while a caller with project 0 starts at the project step.
TEST_F(CrmDialogs, TheWizardOpensWhereItsCallerStands)
{
    TDOS3001aForm inProject(crm.get());
    inProject.StelIn(0, 1, QStringLiteral("K"), QStringLiteral("000001/000"), 1);
    EXPECT_TRUE(inProject.BTN1->isHidden());
    EXPECT_TRUE(inProject.BTN2->isHidden());
    EXPECT_EQ(inProject.TCMain->currentIndex(), 2);
    EXPECT_EQ(inProject.ProjID(), 1);
    // The caller's group comes first and open in the type tree.
    ASSERT_GT(inProject.TVGroep->topLevelItemCount(), 0);
    EXPECT_EQ(inProject.TVGroep->topLevelItem(0)->text(0), QStringLiteral("Jaarrekening"));
    EXPECT_TRUE(inProject.TVGroep->topLevelItem(0)->isExpanded());

    TDOS3001aForm choose(crm.get());
    choose.StelIn(0, 0, QStringLiteral("K"), QStringLiteral("000001/000"), 0);
    EXPECT_EQ(choose.TCMain->currentIndex(), 1);
    EXPECT_TRUE(choose.RBBestaandProj->isChecked());
    // Nothing is preselected even though projects exist, so the user has to make the choice;
    // ProjID() then follows the combo box.
    EXPECT_EQ(choose.CBProjects->currentIndex(), -1);
    ASSERT_GT(choose.CBProjects->count(), 0);
    choose.CBProjects->setCurrentIndex(0);
    EXPECT_EQ(choose.ProjID(), 1);
}

// Choosing a kind overwrites a description typed before it. A contact works with a duration (end
// kind 2) and jumps to page index 3; an appointment shows an end and a location, and its end
// starts out equal to its start.
TEST_F(CrmDialogs, KindsSetTheirEndAndDescription)
{
    TDOS3001aForm f(crm.get());
    f.StelIn(0, 0, QStringLiteral("K"), QStringLiteral("000001/000"), -1);
    f.EDTaskOms->setText(QStringLiteral("Eigen tekst"));
    f.BTNCall->click();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Contact"));
    EXPECT_EQ(f.EDTaskOms->text(), QStringLiteral("Contact"));
    EXPECT_EQ(f.CBEinddatum->currentIndex(), 2);
    EXPECT_FALSE(f.LTDuur->isHidden());
    EXPECT_EQ(f.TCMain->currentIndex(), 3);
    f.BTNafspraak->click();
    EXPECT_EQ(f.BTN3->text(), QStringLiteral("3. Afspraak"));
    EXPECT_FALSE(f.LTEind->isHidden());
    EXPECT_FALSE(f.LTLocatie->isHidden());
    EXPECT_EQ(f.EDeinddatum->dateTime(), f.EDstartdatum->dateTime());
}

TEST_F(CrmDialogs, TheStartIsTypedAsADateThenATimeAndKeepsNoSeconds)
{
    TDOS3001aForm f(crm.get());
    f.StelIn(0, 0, QStringLiteral("K"), QStringLiteral("000001/000"), -1);
    f.BTNafspraak->click();
    f.show();
    // The typing below goes to the focus widget of the application, which needs a shown and active
    // window.
    QApplication::setActiveWindow(&f);
    // Started now, to the second: what is stored holds no seconds.
    EXPECT_EQ(ksb::rtl::toQDateTime(f.StartDatum()).time().second(), 0);
    // On the details page, typed over the shown day, key by key, Home first.
    f.BTN5->click();
    ASSERT_TRUE(f.EDstartdatum->isVisible());
    f.EDstartdatum->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f.EDstartdatum->DatePart()->DayEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // The focus widget is asked for again with every key, because the day is a separate editor
    // inside the field and typing can move the focus to the next part. The day comes first:
    // 05/01/2027 is 5 January.
    for (const char c : QByteArray("05/01/2027 11:00")) {
        QTest::keyPress(QApplication::focusWidget(), c);
        QTest::keyRelease(QApplication::focusWidget(), c);
    }
    const QDateTime start = ksb::rtl::toQDateTime(f.StartDatum());
    EXPECT_EQ(start.date(), QDate(2027, 1, 5));
    EXPECT_EQ(start.time().toString(QStringLiteral("HH:mm:ss.zzz")), QStringLiteral("11:00:00.000"));
    // The end of an appointment starts at the same minute.
    f.CBEinddatum->setCurrentIndex(0);
    f.CBEinddatum->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(f.EindDatum(), f.StartDatum());
}

// The timer handler is called directly, so no real minutes have to pass. The minutes run on to 90
// without carrying into the hours, and the end follows: 90 / 1440 is 0.0625 day.
TEST_F(CrmDialogs, NinetyTicksAreNinetyMinutes)
{
    TDOS3001aForm f(crm.get());
    f.StelIn(2, 0, QStringLiteral("K"), QStringLiteral("000001/000"), -1);
    EXPECT_TRUE(f.TmrDuur->isActive());
    EXPECT_EQ(f.TmrDuur->interval(), 60000);
    for (int i = 0; i < 90; ++i)
        f.TmrDuurTimer();
    EXPECT_EQ(f.EDminuten->value(), 90);
    EXPECT_EQ(f.EDuur->value(), 0);
    EXPECT_NEAR((f.EindDatum() - f.StartDatum()) * 1440.0, 90.0, 1e-6);
    f.BTNstop->click();
    EXPECT_FALSE(f.TmrDuur->isActive());
    EXPECT_TRUE(f.BTNstart->isEnabled());
}

TEST_F(CrmDialogs, ChangingAnActivityKeepsWhatTheUserDoesNotTouch)
{
    auto act = storedActivity(QStringLiteral("K"), QStringLiteral("000001/000"), 1, 5, 1);
    act->Opvolging = QStringLiteral("vertrokken"); // a user no longer listed
    // A value above the range of a signed int, so it is held as a negative number. It has to come
    // back unchanged.
    act->Termijn = int(0xFF008000u);
    TDOS3001aForm f(crm.get());
    f.Stelin(act.get());
    EXPECT_EQ(f.TCMain->currentIndex(), 4);
    EXPECT_FALSE(f.TmrDuur->isActive());
    EXPECT_EQ(f.MyType, 5);
    EXPECT_EQ(f.Groep(), 1);
    EXPECT_EQ(f.CBopvolging->currentIndex(), -1);
    // The combo box cannot show a login that is not listed, so MyUser carries it and saving does
    // not lose it.
    EXPECT_EQ(f.MyUser, QStringLiteral("vertrokken"));
    EXPECT_EQ(f.Termijn(), int(0xFF008000u));
    EXPECT_TRUE(f.LTEind->isHidden()); // an appointment's end stays as stored
    EXPECT_NEAR(f.EindDatum(), act->EindDatum, 1e-6);
    // Picking a follow-up replaces it.
    f.CBopvolging->setCurrentIndex(0);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // test sends it itself.
    emit f.CBopvolging->activated(0);
    EXPECT_EQ(f.MyUser, f.Users.GetLogin(0));
}

TEST_F(CrmDialogs, FinishingAnActivityOutsideAGroupOrWithoutItsType)
{
    // Type 99 does not exist, so the fixture's lookup yields group 0; the next line turns that
    // into -1, outside any group. End kind 2 shows the duration: 46000.5 to 46000.5625 is 0.0625
    // day, the 90 minutes expected below.
    auto act = storedActivity(QStringLiteral("K"), QStringLiteral("000001/000"), -1, 99, 2);
    act->Projtype = -1;
    TDOS3003Form f(crm.get());
    f.StelIn(act.get(), act->Projtype);
    EXPECT_FALSE(f.CHProjUpdate->isEnabled());
    EXPECT_TRUE(f.SWFactureerbaar->isChecked()); // type not found: as designed
    EXPECT_FALSE(f.LTDuur->isHidden());
    EXPECT_EQ(f.EDminuten->value(), 90);
    EXPECT_EQ(f.Status(), QString());
}

TEST_F(CrmDialogs, TheProjectChooserWithoutProjectsConfirmsNothing)
{
    TDOS3004Form f(crm.get());
    f.StelIn(QStringLiteral("K"), QStringLiteral("000030/000"));
    EXPECT_EQ(f.Project(), nullptr);
    EXPECT_FALSE(f.BTNok->isEnabled());
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // The key is sent straight to the dialog, past the disabled button. The result stays 0, so the
    // keyboard cannot confirm what the button refuses.
    QCoreApplication::sendEvent(&f, &f12);
    EXPECT_EQ(f.result(), 0);

    TDOS3004Form link(crm.get());
    link.StelIn(QStringLiteral("K"), QStringLiteral("000001/000"), QStringLiteral("FC"), QStringLiteral("123"), 0, 10);
    // The document code and number passed in make the proposed name: "FC" with "123" becomes
    // "Factuur 123". Clearing it disables both linking and making a new project.
    EXPECT_EQ(link.EDoms->text(), QStringLiteral("Factuur 123"));
    EXPECT_TRUE(link.BTNNieuw->isEnabled());
    link.EDoms->clear();
    EXPECT_FALSE(link.BTNok->isEnabled());
    EXPECT_FALSE(link.BTNNieuw->isEnabled());
}

TEST_F(CrmDialogs, TheActivityDetailsPageAsTheUserSeesIt)
{
    TDOS3001aForm f(crm.get());
    f.StelIn(3, 1, QStringLiteral("K"), QStringLiteral("000001/000"), 1);
    // The search is recursive because the types hang below their groups in the tree. Exactly one
    // match is required before the first is used.
    const auto found = f.TVGroep->findItems(QStringLiteral("Gesprek"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    f.TVGroep->setCurrentItem(found.first());
    f.EDTaskOms->setText(QStringLiteral("Bespreking jaarrekening"));
    f.EDAdres->setText(QStringLiteral("Kantoor Gent"));
    f.OpenPage(4);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // A picture is saved when this variable names a folder; without it the test just checks the
    // dialog.
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS");
    if (!out.isEmpty())
        f.grab().save(out + QStringLiteral("/crm-activity-details.png"));
    EXPECT_TRUE(f.BTNok->isEnabled());
    EXPECT_EQ(f.BTN4->text(), QStringLiteral("4. Gesprek"));
}

} // namespace
