// The periods window driven as a user would against the demo stand-in: the tree grouped
// by fiscal year, the search pattern, blocking and deleting, and the period chooser.
#include "DOS2600.h"
#include "DateTime.h"
#include "DMForm.h"
#include "KSB2050.h"
#include "KSB500Objects.h"
#include "KSB9150.h"
#include "KSB9151.h"
#include "KSB9152.h"
#include "LedgerFixture.h"
#include "LedgerWindows.h"
#include "MISC500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// Operates the periods window through its own widgets and checks the tree, the dialogs it opens
// and the periodes table behind it. Tests build the window on the fixture's dm, select a tree
// item, queue the presenter's script for any dialog that is to come, and then click. Since an
// action can reread the tree, items are looked up again through yearItem() and periodItem()
// instead of being kept. Titles are made from the current year, for which the demo data has a
// fiscal year.
class PeriodsWindowTest : public LedgerFixture {
protected:
    QStringList children(QTreeWidgetItem *item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    // Matches on the start of the text, as a fiscal year reads like "2025 - Boekjaar 2025". Null
    // means that the tree has no item for the current year.
    QTreeWidgetItem *yearItem(TKSB9150Form &w)
    {
        for (int i = 0; i < w.TVperiodes->topLevelItemCount(); ++i)
            if (w.TVperiodes->topLevelItem(i)->text(0).startsWith(QString::number(year)))
                return w.TVperiodes->topLevelItem(i);
        return nullptr;
    }
    // The prefix match finds a period whether or not " (geblokkeerd)" follows its title, and the
    // recursive flag reaches the items below the years. The first hit wins, so "Inventaris" would
    // also find "Inventaris bis".
    QTreeWidgetItem *periodItem(TKSB9150Form &w, const QString &title)
    {
        const auto found = w.TVperiodes->findItems(title, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Read once per test, so that the titles and dates within one test agree.
    const int year = QDate::currentDate().year();
};

TEST_F(PeriodsWindowTest, TreeGroupsByFiscalYearAndKeepsTheSearchPattern)
{
    TKSB9150Form w(dm.get());
    ASSERT_GE(w.TVperiodes->topLevelItemCount(), 2);
    QTreeWidgetItem *root = w.TVperiodes->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Diverse Periodes"));
    EXPECT_EQ(root->childCount(), 2);
    QTreeWidgetItem *fiscal = yearItem(w);
    ASSERT_TRUE(fiscal);
    EXPECT_EQ(fiscal->text(0), QStringLiteral("%1 - Boekjaar %1").arg(year));
    EXPECT_TRUE(fiscal->isExpanded()); // the opened fiscal year
    // Twelve months and the four quarters that the search below leaves over.
    EXPECT_EQ(fiscal->childCount(), 16);
    EXPECT_TRUE(children(fiscal).contains(QStringLiteral("Februari %1 (geblokkeerd)").arg(year)));
    EXPECT_EQ(w.EDzoek->text(), QStringLiteral("%"));

    // The field still holds the "%" of the first listing when typing starts, yet the pattern ends
    // up with a single % on either side.
    QTest::keyClicks(w.EDzoek, QStringLiteral("Kwartaal"));
    QTest::mouseClick(w.BTNZoek, Qt::LeftButton);
    EXPECT_EQ(w.EDzoek->text(), QStringLiteral("%Kwartaal%")); // kept as the pattern it sent
    ASSERT_TRUE(yearItem(w));
    EXPECT_EQ(yearItem(w)->childCount(), 4);
    // The root stays in the tree even when none of its periods match, so index 0 can still be used
    // for it after a search.
    EXPECT_EQ(w.TVperiodes->topLevelItem(0)->childCount(), 0);
}

TEST_F(PeriodsWindowTest, AnAnswerWithoutItsListOpensTheWindowWithoutPeriods)
{
    // A server that reports success but sends no list of periods.
    server->addHandler(QStringLiteral("B_Periodes_Get"),
                       [](ksb::standin::Call &c) { c.setDataSets(c.resultOrdinal(), ksb::datasnap::TFDJSONDataSets()); });
    // The handler is replaced before the window is built because the constructor already reads the
    // periods. Replaced later, it would be met by the search alone.
    TKSB9150Form w(dm.get());
    EXPECT_EQ(w.TVperiodes->findItems(QStringLiteral("Februari"), Qt::MatchStartsWith | Qt::MatchRecursive).size(), 0);
    w.EDzoek->setText(QStringLiteral("%"));
    QTest::mouseClick(w.BTNZoek, Qt::LeftButton);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PeriodsWindowTest, EnterInTheSearchFieldMovesOnAsTabDoes)
{
    TKSB9150Form w(dm.get());
    w.show();
    w.activateWindow();
    w.EDzoek->setFocus();
    // Focus depends on the window being active, which comes through the event loop. Without the
    // wait, the check on the button's focus could fail for a reason that has nothing to do with
    // Enter.
    ASSERT_TRUE(waitFor([&w] { return w.EDzoek->hasFocus(); }));
    w.EDzoek->clear();
    QTest::keyClicks(w.EDzoek, QStringLiteral("Kwartaal"));
    QTest::keyClick(w.EDzoek, Qt::Key_Return);
    EXPECT_TRUE(w.BTNZoek->hasFocus());
    // A search would have rewritten the text as "%Kwartaal%", so the bare word is the proof.
    EXPECT_EQ(w.EDzoek->text(), QStringLiteral("Kwartaal")); // moving on searches nothing
}

TEST_F(PeriodsWindowTest, BlockTwiceAndDeleteWhereNoStillRereads)
{
    TKSB9150Form w(dm.get());
    const QString title = QStringLiteral("Maart %1").arg(year);
    // The buttons and Periode() work on the tree's current item, so selecting is the first step of
    // each action here.
    w.TVperiodes->setCurrentItem(periodItem(w, title));
    ASSERT_EQ(w.Periode()->Titel, title);
    QTest::mouseClick(w.BTNblokkeren, Qt::LeftButton);
    ASSERT_TRUE(periodItem(w, title));
    EXPECT_EQ(periodItem(w, title)->text(0), title + QStringLiteral(" (geblokkeerd)"));
    EXPECT_EQ(w.Periode()->Titel, title); // the same period stays selected
    // The same button lifts the block again. No new selection is needed, because the period was
    // still selected after the first click.
    QTest::mouseClick(w.BTNblokkeren, Qt::LeftButton);
    EXPECT_EQ(periodItem(w, title)->text(0), title);

    // A fiscal-year item is no period the server knows: blocking it is refused.
    w.TVperiodes->setCurrentItem(yearItem(w));
    Presenter::instance().answer(
        QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w.BTNblokkeren, Qt::LeftButton);
    // No script left means that the refusal did appear and was answered; a click that was silently
    // ignored would leave it queued.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());

    w.TVperiodes->setCurrentItem(periodItem(w, title));
    Presenter::instance().answer(
        QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    // The answer decides: after BTNnee the period must still be in the tree, after BTNja it must
    // be gone from both tree and table.
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_TRUE(periodItem(w, title));
    Presenter::instance().answer(
        QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_FALSE(periodItem(w, title));
    EXPECT_TRUE(
        column(QStringLiteral("SELECT nr FROM periodes WHERE dossierid = 1 AND oms = ?"), { title })
            .isEmpty());
}

TEST_F(PeriodsWindowTest, AddNeedsATitleAndAChangeKeepsTheFiscalYear)
{
    TKSB9150Form w(dm.get());
    Presenter::instance().answer(QStringLiteral("KSB9151Form"), [this](QDialog &d) {
        // The cast is unchecked and relies on the script being queued for the dialog of this very
        // name.
        auto &dialog = static_cast<TKSB9151Form &>(d);
        EXPECT_EQ(dialog.CBbj->itemText(0), QStringLiteral("Diverse Periodes"));
        QTest::keyClick(&dialog, Qt::Key_F12); // no title: F12 does not confirm
        EXPECT_TRUE(dialog.isVisible());
        // Entry 0 is the group for periods outside any fiscal year. It is stored as bj -1, which
        // the query after the click confirms.
        dialog.CBbj->setCurrentIndex(0);
        dialog.EDoms->setText(QStringLiteral("Inventaris"));
        dialog.EDvan->SetDate(ksb::rtl::dateToDateTime(QDate(year, 12, 1)));
        dialog.EDtot->SetDate(ksb::rtl::dateToDateTime(QDate(year, 12, 31)));
        QTest::keyClick(&dialog, Qt::Key_F12);
    });
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_TRUE(children(w.TVperiodes->topLevelItem(0)).contains(QStringLiteral("Inventaris")));
    EXPECT_EQ(column(QStringLiteral("SELECT bj FROM periodes WHERE dossierid = 1 AND oms = 'Inventaris'")),
              QStringList{QStringLiteral("-1")});

    w.TVperiodes->setCurrentItem(periodItem(w, QStringLiteral("Inventaris")));
    Presenter::instance().answer(QStringLiteral("KSB9151Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9151Form &>(d);
        // The fiscal year is fixed once a period exists, so bj must still be -1 after the change.
        EXPECT_FALSE(dialog.CBbj->isEnabled());
        EXPECT_EQ(dialog.CBbj->currentIndex(), 0);
        dialog.EDoms->setText(QStringLiteral("Inventaris bis"));
        QTest::mouseClick(dialog.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    ASSERT_TRUE(w.Periode());
    // The title has changed by now, so the period cannot have been found again by its old one.
    EXPECT_EQ(w.Periode()->Titel, QStringLiteral("Inventaris bis")); // selected again
    EXPECT_EQ(column(QStringLiteral("SELECT bj FROM periodes WHERE dossierid = 1 AND oms = 'Inventaris bis'")),
              QStringList{QStringLiteral("-1")});
}

TEST_F(PeriodsWindowTest, GenerateQuartersWithAnAdditionOfTheUsers)
{
    // Fiscal year 1 is emptied so that the tree ends up with just the generated periods. The
    // delete goes straight to the database, past dm, which is why dm reads its parameters again
    // before the window opens.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM periodes WHERE dossierid = 1 AND bj = 1")));
    ASSERT_TRUE(dm->LeesKSBPar(false, false, false, true, false)); // the fiscal-year cache
    TKSB9150Form w(dm.get());
    Presenter::instance().answer(QStringLiteral("KSB9152Form"), [this](QDialog &d) {
        auto &dialog = static_cast<TKSB9152Form &>(d);
        EXPECT_EQ(dialog.MyBJ, -1); // the root was selected: no fiscal year yet
        dialog.CBbj->setCurrentIndex(dialog.CBbj->findText(QStringLiteral("Boekjaar %1").arg(year)));
        // Choosing the year in the list sets MyBJ to its number, the same 1 as in the delete
        // above.
        EXPECT_EQ(dialog.MyBJ, 1);
        dialog.CHmaanden->setChecked(false);
        dialog.CHkwartalen->setChecked(true);
        dialog.RBandere->setChecked(true);
        // The blanks around the addition are dropped and one is put before it: "  proef " gives
        // "Kwartaal 1 proef".
        dialog.EDanex->setText(QStringLiteral("  proef "));
        QTest::mouseClick(dialog.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNtoevoegen2, Qt::LeftButton);
    ASSERT_TRUE(yearItem(w));
    EXPECT_EQ(children(yearItem(w)), (QStringList{QStringLiteral("Kwartaal 1 proef"), QStringLiteral("Kwartaal 2 proef"),
                                                  QStringLiteral("Kwartaal 3 proef"), QStringLiteral("Kwartaal 4 proef")}));
}

TEST_F(PeriodsWindowTest, ChooserReturnsAFiscalYearsDatesAndTheRootNothing)
{
    // The chooser is opened by dm and not by the test, so the ledger's windows have to be
    // registered first.
    RegisterLedgerWindows(dm.get());
    Presenter::instance().answer(QStringLiteral("KSB9150Form"), [this](QDialog &d) {
        auto &w = static_cast<TKSB9150Form &>(d);
        w.TVperiodes->setCurrentItem(yearItem(w));
        QTest::keyClick(&w, Qt::Key_F12);
    });
    // With a fiscal year selected, F12 hands back its first and last day and the item's text as
    // the name of the period.
    const auto chosen = dm->KiesPeriode(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(ksb::rtl::toQDate(chosen->VanDatum), QDate(year, 1, 1));
    EXPECT_EQ(ksb::rtl::toQDate(chosen->TotDatum), QDate(year, 12, 31));
    EXPECT_EQ(chosen->Periode, QStringLiteral("%1 - Boekjaar %1").arg(year));

    Presenter::instance().answer(QStringLiteral("KSB9150Form"), [](QDialog &d) {
        auto &w = static_cast<TKSB9150Form &>(d);
        // The root spans no dates of its own, so confirming it with F12 gives the same empty
        // result as choosing nothing.
        w.TVperiodes->setCurrentItem(w.TVperiodes->topLevelItem(0));
        QTest::keyClick(&w, Qt::Key_F12);
    });
    EXPECT_FALSE(dm->KiesPeriode(nullptr));
}

TEST_F(PeriodsWindowTest, AReportDialogAndTheReportArchiveTakeTheChosenPeriodsDates)
{
    RegisterLedgerWindows(dm.get());
    const auto choose = [](const QString &title) {
        // The title is captured by value because the script runs later, when choose() has already
        // returned.
        Presenter::instance().answer(QStringLiteral("KSB9150Form"), [title](QDialog &d) {
            auto &w = static_cast<TKSB9150Form &>(d);
            // Unlike periodItem(), this wants the whole title, so a blocked period would not be
            // found.
            const auto found = w.TVperiodes->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            w.TVperiodes->setCurrentItem(found.first());
            QTest::keyClick(&w, Qt::Key_F12);
        });
    };
    TKSB2050Form report(dm.get(), nullptr);
    choose(QStringLiteral("Maart %1").arg(year));
    QTest::mouseClick(report.BTNperiode, Qt::LeftButton);
    // March has to arrive in both date fields of the report dialog; they hold date-time numbers
    // and are converted before comparing.
    EXPECT_EQ(ksb::rtl::toQDate(report.DTvan->Date()), QDate(year, 3, 1));
    EXPECT_EQ(ksb::rtl::toQDate(report.DTtot->Date()), QDate(year, 3, 31));

    TDOS2600Form archive(dm.get());
    choose(QStringLiteral("Kwartaal 2 %1").arg(year));
    QTest::mouseClick(archive.BTNperiode, Qt::LeftButton);
    // The second quarter runs from 1 April to 30 June. The archive's fields are plain Qt date
    // editors, so no conversion is needed.
    EXPECT_EQ(archive.DTvan->date(), QDate(year, 4, 1));
    EXPECT_EQ(archive.DTtot->date(), QDate(year, 6, 30));
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

} // namespace
