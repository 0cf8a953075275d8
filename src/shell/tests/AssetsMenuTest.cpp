// The menu's "Investeringen & Afschrijvingen" opens the investment register of the demo
// dossier, one window that each press starts again.
#include "ApplicationServer.h"
#include "ShellTestKit.h"
#include "ANL1000.h"
#include "ANL2000.h"
#include "AnalyticsWindows.h"
#include "Assets.h"
#include "AssetsWindows.h"
#include "DesignerWindows.h"
#include "KSB9300.h"
#include "Main.h"
#include "WindowRegistry.h"
#include "ShellServices.h"

#include "AFS9000.h"
#include "AFS9010.h"
#include "AFSMain.h"
#include "BMT1000.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "LoginMain.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "StandinServer.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Builds a program folder, a demo server, the data module and the main window for each test, so no
// test sees another's data. The openers, the session services, the current folder and the
// Presenter are shared by the whole process and are put back in TearDown().
class AssetsMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        enterProgramFolder(tmp, oldCurrent);
        server = startDemoServer(tmp);
        dm = std::make_unique<TDMForm>();
        // The openers are registered before the main window is built, because its menu asks the
        // registry which windows exist.
        RegisterAssetsWindows(dm.get());
        form = std::make_unique<TMainForm>(dm.get());
        // Marks the start as done, so the main window does not begin a login of its own; login()
        // does that with a known user.
        form->Opgestart = true;
    }
    void TearDown() override
    {
        // The main window holds a plain pointer to the data module, so it goes first. The openers
        // follow, once no window is left that could call them.
        form.reset();
        dm.reset();
        ksb::session::unregisterOpener(QStringLiteral("TAFSMainForm"));
        for (const char *cls : {"TAFS2210Form", "TAFS9000Form", "TBMT1000Form", "TAFS9010Form"})
            ksb::session::unregisterOpener(QLatin1String(cls));
        // Assigning an empty object drops the functions a test has put in, among them ones that
        // refer to local variables of its body.
        ksb::shell::sessionServices() = {};
        server->stop();
        // Leaves the temporary folder before the fixture's end deletes it.
        QDir::setCurrent(oldCurrent);
        Presenter::instance().reset();
    }

    // Logs the demo administrator in on "Demo BV" with fiscal year 1, as the login does.
    void login()
    {
        auto &s = ksb::shell::sessionServices();
        // Set before the hand-over, since opening the dossier asks for the default year and opens
        // it. The year runs from 1 January to 31 December of the current calendar year, so the
        // tests do not depend on the day they run.
        s.DefaultBoekjaar = [] { return 1; };
        s.OpenBoekjaar = [](int nr) {
            BJnr = nr;
            BJKode = QString::number(QDate::currentDate().year());
            BJVanDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
            BJTotDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 12, 31));
            BJKanErGeboektWorden = true;
        };
        // The answer is stored first and runs when the dossier chooser opens during the hand-over
        // below. Index 0 is "Demo BV", which the check on DossierID 1 confirms.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("CBdossier"))->setCurrentIndex(0);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        // A failed ASSERT in a helper only leaves that helper. This wrapper makes such a failure
        // end login() as well.
        ASSERT_NO_FATAL_FAILURE(handOverLogin(*dm, *form, server->appPort(), QStringLiteral("demo"), ulAdmin));
        ASSERT_EQ(DossierID, 1);
    }

    // Members are destroyed from the last to the first, so the folder, declared at the top,
    // outlives the server that keeps its data in it.
    QTemporaryDir tmp;
    QString oldCurrent;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
    std::unique_ptr<TMainForm> form;
};

// Follows one window through two presses of the button. The first creates it and loads the five
// demo investments; the second must reuse the same object but run its start again.
TEST_F(AssetsMenu, TheButtonOpensTheRegisterOnItsInvestments)
{
    login();
    QPushButton *button = form->menuButton(QStringLiteral("BTNafs"));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    const auto windows = form->findChildren<TAFSMainForm *>();
    ASSERT_EQ(windows.size(), 1);
    TAFSMainForm *w = windows.first();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Opgestart);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Beheer Investeringen en Afschrijvingen"));
    EXPECT_EQ(w->CDSh.RecordCount(), 5);
    EXPECT_EQ(w->GRIDh->model()->rowCount(), 5);
    // Closing hides it; the button shows the same window again, started anew.
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Moves the filter away from its starting value, so that index 1 after the second press shows
    // that the start really ran again and did not merely show the hidden window.
    w->CBstatus->setCurrentIndex(0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form->findChildren<TAFSMainForm *>().size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->CBstatus->currentIndex(), 1);
}

// The business-assets table, the groups and the opening import open from their menu
// buttons, the import on the investments' kind.
TEST_F(AssetsMenu, BusinessAssetsGroupsAndOpeningsOpenFromTheMenu)
{
    login();
    // Looks for a visible window by its class name, through Qt's class information. The result is
    // null when nothing matches, and the last match when there are several.
    const auto shown = [this](const char *cls) {
        QWidget *found = nullptr;
        for (QWidget *w : form->findChildren<QWidget *>())
            if (w->inherits(cls) && w->isVisible())
                found = w;
        return found;
    };
    // Each pair is a menu button and the class its click must show. The windows stay open, so the
    // checks after the loop can look them up again.
    const std::pair<const char *, const char *> windows[] = {
        {"BTNbmt", "TBMT1000Form"}, {"BTNafsgroepen", "TAFS9000Form"}, {"BTNafsopeningen", "TAFS9010Form"}};
    for (const auto &[name, cls] : windows) {
        SCOPED_TRACE(name);
        QPushButton *button = form->menuButton(QLatin1String(name));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(shown(cls));
    }
    // The cast is sound because shown() has matched the class name; a null result stays null and
    // is caught by the ASSERT that follows.
    auto *items = static_cast<TBMT1000Form *>(shown("TBMT1000Form"));
    ASSERT_TRUE(items);
    EXPECT_GT(items->CDSh.RecordCount(), 0);
    auto *groups = static_cast<TAFS9000Form *>(shown("TAFS9000Form"));
    ASSERT_TRUE(groups);
    EXPECT_GT(groups->CDSh.RecordCount(), 0);
    auto *openings = static_cast<TAFS9010Form *>(shown("TAFS9010Form"));
    ASSERT_TRUE(openings);
    EXPECT_EQ(openings->CurrSoort, QStringLiteral("INV"));
}

} // namespace

namespace {

// The same logged-in main window with the letter designer registered.
class DesignerMenu : public AssetsMenu {
protected:
    // The base set-up builds a main window before the designer is registered. It is therefore
    // replaced after the registration, so that the new window's menu finds the designer's opener.
    void SetUp() override
    {
        AssetsMenu::SetUp();
        RegisterDesignerWindows(dm.get());
        form = std::make_unique<TMainForm>(dm.get()); // its menu asks the registry
        form->Opgestart = true;
    }
    void TearDown() override
    {
        // The window goes before its openers are withdrawn. The base TearDown() resets the pointer
        // again, which does nothing on an empty one.
        form.reset();
        ksb::session::unregisterOpener(QStringLiteral("TKSB9300Form"));
        ksb::session::unregisterOpener(QStringLiteral("TKSB9302Form"));
        AssetsMenu::TearDown();
    }
};

// Checks that the button is bound to the designer's class and that the window opens under its
// reminder caption.
TEST_F(DesignerMenu, RappelgeneratorOpensTheReminderDesigner)
{
    login();
    QPushButton *button = form->menuButton(QStringLiteral("BTNrappelgenerator"));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    const auto windows = form->findChildren<TKSB9300Form *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->isVisible());
    EXPECT_EQ(windows.first()->windowTitle(), QStringLiteral("Rappel Generator"));
}

} // namespace

namespace {

// The same logged-in main window with the analytic windows registered.
class AnalyticsMenu : public AssetsMenu {
protected:
    // Same order as in DesignerMenu: base set-up, registration, then a new main window whose menu
    // knows the analytic windows.
    void SetUp() override
    {
        AssetsMenu::SetUp();
        RegisterAnalyticsWindows(dm.get());
        form = std::make_unique<TMainForm>(dm.get()); // its menu asks the registry
        form->Opgestart = true;
    }
    void TearDown() override
    {
        form.reset();
        for (const char *cls : {"TANL1000Form", "TANL2000Form", "TKSB9342Form"})
            ksb::session::unregisterOpener(QLatin1String(cls));
        AssetsMenu::TearDown();
    }
    // The fields of an analytic report's parameters, as one line.
    template <class T>
    static QString fields(const T &p)
    {
        // The first arg() fills %1, the call with six strings fills %2 to %7 and the rest follow
        // in order. The four document kinds are written as 0 or 1 without a separator, so A, V and
        // F on with D off reads "1110". The last field is "jaar" when the dates equal the open
        // fiscal year's, else "?".
        return QStringLiteral("%1|%2|%3|%4-%5|%6-%7|%8%9%10%11|%12|%13|%14|%15")
            .arg(p.RNr)
            .arg(p.RNaam, p.PlanKode, p.VanBrs, p.TotBrs, p.VanARek, p.TotARek)
            .arg(int(p.SoortDocA))
            .arg(int(p.SoortDocV))
            .arg(int(p.SoortDocF))
            .arg(int(p.SoortDocD))
            .arg(p.RType)
            .arg(p.DocStatus)
            .arg(p.RToestand)
            .arg(p.VanDatum == BJVanDatum && p.TotDatum == BJTotDatum ? QStringLiteral("jaar") : QStringLiteral("?"));
    }
};

// Runs three dialogs in a row on the one report window: the matrix, the history and a cancel. The
// list of sent reports grows from 1 to 2 and then stays.
TEST_F(AnalyticsMenu, TheAnalyticButtonsOpenThePlansAndSubmitTheReports)
{
    QStringList sent;
    // Takes the place of the background job service and keeps each report as one line of text. The
    // casts tell the two parameter types apart; another type adds no line. login() sets other
    // services and leaves this one in place.
    ksb::shell::sessionServices().AddBGMethod2 = [&sent](TRPars *pars) {
        if (auto *m = dynamic_cast<TAfdrukANLMatrixPars *>(pars))
            sent << fields(*m);
        else if (auto *h = dynamic_cast<TAfdrukHTANL2Pars *>(pars))
            sent << fields(*h);
        return int(sent.size());
    };
    login();
    QPushButton *plans = form->menuButton(QStringLiteral("BTNanl"));
    ASSERT_TRUE(plans->isEnabled());
    QTest::mouseClick(plans, Qt::LeftButton);
    const auto windows = form->findChildren<TANL1000Form *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->isVisible());
    EXPECT_EQ(windows.first()->windowTitle(), QStringLiteral("Analytisch - Beheer Plannen"));
    EXPECT_GT(windows.first()->TV->topLevelItem(0)->childCount(), 0);

    QString caption;
    // The script runs inside the mouse click further down, while the dialog is open. That is why
    // caption and sent can be checked directly after the click.
    Presenter::instance().answer(QStringLiteral("ANL2000Form"), [&caption](QDialog &d) {
        auto &f = static_cast<TANL2000Form &>(d);
        caption = d.windowTitle();
        EXPECT_FALSE(f.BTNstart->isEnabled()) << "no plan chosen yet";
        // SLplannen holds the plan codes in the order of the box's items, so the position of
        // "KOST" there is the index to select. An unknown code would give -1 and select nothing.
        f.CBplannen->setCurrentIndex(f.SLplannen.indexOf(QStringLiteral("KOST")));
        f.EDtoestand->setText(QStringLiteral("31/12"));
        f.CHBd->setChecked(false);
        f.CBrtype->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNstart"));
    });
    QPushButton *matrix = form->menuButton(QStringLiteral("BTNanlmatrix"));
    ASSERT_TRUE(matrix->isEnabled());
    QTest::mouseClick(matrix, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Afdrukken Analytische Matrix"));
    ASSERT_EQ(sent.size(), 1);
    // The chosen values come back as KOST, 1110 with the D box off, type 1 and 31/12. The account
    // and cost ranges were not entered by the script, so they are what the dialog filled in
    // itself.
    EXPECT_EQ(sent[0], QStringLiteral("2000|ANALYTISCHE MATRIX|KOST|100000-799999|100100-100200|1110|1|0|31/12|jaar"));

    // The history keeps the choices of the one dialog; only its caption and number differ.
    Presenter::instance().answer(QStringLiteral("ANL2000Form"), [&caption](QDialog &d) {
        caption = d.windowTitle();
        Presenter::click(d, QStringLiteral("BTNstart"));
    });
    QTest::mouseClick(form->menuButton(QStringLiteral("BTNanal2")), Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Analytische Historiek per Kostensoort/Kostenplaats"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], QStringLiteral("2010|ANALYTISCHE HISTORIEK (per Kostenplaats of Kostensoort)|KOST|100000-799999|"
                                      "100100-100200|1110|1|0|31/12|jaar"));
    // Both buttons use one dialog object, which is why the second script could press start without
    // choosing a plan again.
    EXPECT_EQ(form->findChildren<TANL2000Form *>().size(), 1);

    // Cancel submits nothing.
    Presenter::instance().answer(QStringLiteral("ANL2000Form"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::mouseClick(matrix, Qt::LeftButton);
    EXPECT_EQ(sent.size(), 2);
}

} // namespace
