// "Beheer Groepen en Wachtrekeningen" on the demo stand-in: main and sub groups added and
// changed through their dialogs, the server's check, the export read back by the import,
// a file that is no group table, the suspense accounts, and a viewer.
#include "AFS9000.h"
#include "AFS9001.h"
#include "AssetsFixture.h"
#include "AssetsWindows.h"
#include "AFS9010.h"
#include "BMT1000.h"

#include "ClientVar.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Works the groups window and the dialogs below it, with the answer to each dialog queued before
// the click that opens it, and compares what the window shows with the rows of afsgroepen and
// afspm. A main group is a row whose niv2 is 'xxxxxx'; its sub groups share its niv1 and have a
// code of their own in niv2. Rights are tested by logging in as another user before the window is
// built.
class GroupsWindow : public AssetsFixture {
protected:
    // Finds the main group in the table and makes its row the grid's current one, so that the
    // buttons act on it. A failed assertion leaves only this helper; the test itself goes on.
    void select(TAFS9000Form &w, const QString &niv1)
    {
        ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("niv1"), niv1)) << niv1.toStdString();
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSh.RecNo() - 1, 0));
    }
    // One text per group with its code pair, description, active flag, two of its accounts and its
    // method. Main and sub groups are both in it, so the whole list can be compared before and
    // after an import.
    QStringList groups()
    {
        return column(QStringLiteral("SELECT niv1 || '/' || niv2 || '/' || oms || '/' || isactief || '/' || brs_inv || '/' || "
                                     "brs_min || '/' || methode FROM afsgroepen WHERE dossierid = 1 ORDER BY niv1, niv2"));
    }
};

TEST_F(GroupsWindow, MainAndSubGroupsAreAddedThroughTheirDialogs)
{
    TAFS9000Form w(dm.get());
    // The window lists main groups only, which is why the count in the database is limited to niv2
    // 'xxxxxx'.
    const int mains = w.CDSh.RecordCount();
    EXPECT_EQ(mains, column(QStringLiteral("SELECT COUNT(*) FROM afsgroepen WHERE dossierid = 1 AND niv2 = 'xxxxxx'"))
                         .value(0).toInt());
    EXPECT_NE(w.GRIDh->itemDelegateForColumn(0), nullptr); // the state as an icon
    picture(&w, QStringLiteral("groepen"));
    Presenter::instance().answer(QStringLiteral("AFS9001Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS9001Form &>(d);
        // Ok is off while the dialog is still empty.
        EXPECT_FALSE(f.BTNok->isEnabled());
        Presenter::setText(d, QStringLiteral("EDniv1"), QStringLiteral("2600"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Overige vaste activa"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNtoevoegen);
    EXPECT_EQ(w.CDSh.RecordCount(), mains + 1);

    // Its first sub group: an unknown account shows "?????" and keeps Ok off.
    select(w, QStringLiteral("2600"));
    // Three windows deep: the list of sub groups is answered here, and the answer for its edit
    // dialog is queued from inside it, just before its own button is clicked.
    Presenter::instance().answer(QStringLiteral("AFS9002Form"), [](QDialog &list) {
        auto &l = static_cast<TAFS9002Form &>(list);
        EXPECT_EQ(l.CDSh.RecordCount(), 0);
        Presenter::instance().answer(QStringLiteral("AFS9003Form"), [](QDialog &d) {
            auto &f = static_cast<TAFS9003Form &>(d);
            f.EDoms->setText(QStringLiteral("Kunstwerken"));
            f.EDbrs_inv->setText(QStringLiteral("240000"));
            f.EDbrs_afs->setText(QStringLiteral("240900"));
            f.EDbrs_kos->setText(QStringLiteral("630000"));
            f.EDbrs_meer->setText(QStringLiteral("763000"));
            // An account that is not in the ledger, chosen to make the check fail. The code is
            // filled in last, so that the check it sets off sees all the other fields.
            f.EDbrs_min->setText(QStringLiteral("999999"));
            f.CBmethode->setCurrentIndex(1);
            f.EDduurtijd->setText(QStringLiteral("10"));
            f.EDniv2->setText(QStringLiteral("2610")); // typing the code checks
            EXPECT_EQ(f.EDmin_oms->text(), QStringLiteral("?????"));
            EXPECT_TRUE(f.EDinv_oms->text().startsWith(u'('));
            EXPECT_FALSE(f.BTNok->isEnabled());
            EXPECT_FALSE(f.CBactief->isEnabled());
            // The account is put right and the check is run by its button this time, the second
            // way to start it. Only then does Ok come on.
            f.EDbrs_min->setText(QStringLiteral("663000"));
            Presenter::click(d, QStringLiteral("BTNcontrole"));
            EXPECT_TRUE(f.BTNok->isEnabled());
            f.CBactief->setChecked(true);
            Presenter::click(d, QStringLiteral("BTNok"));
        });
        Presenter::click(list, QStringLiteral("BTNtoevoegen"));
        // The list must show the new sub group while it is still open, before it is closed with
        // reject.
        EXPECT_EQ(l.CDSh.RecordCount(), 1);
        list.reject();
    });
    click(w.BTNsubgroepen);
    // Read as main group, code, description, J for active, the investment account, the corrected
    // account and method 1, the position chosen in the combo box.
    EXPECT_TRUE(groups().contains(QStringLiteral("2600/2610/Kunstwerken/J/240000/663000/1")));

    // Changing a blocked main group keeps it blocked.
    select(w, QStringLiteral("2500"));
    Presenter::instance().answer(QStringLiteral("AFS9001Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS9001Form &>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wijzigen Groep"));
        EXPECT_FALSE(f.EDniv1->isEnabled());
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Leasing (oud)"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNwijzigen);
    // The N is the blocked state that has to survive the new description. The two accounts are
    // empty and the method is 0.
    EXPECT_TRUE(groups().contains(QStringLiteral("2500/xxxxxx/Leasing (oud)/N///0"))) << groups().join(u' ').toStdString();

    // The check of all groups passes on the demo's accounts.
    click(w.BTNcontrole);
    EXPECT_EQ(w.MEMOcontrole->toPlainText(), QStringLiteral("Start controle...\nControle succesvol !"));
}

TEST_F(GroupsWindow, TheExportIsReadBackByTheImportAndAnythingElseSendsNothing)
{
    TAFS9000Form w(dm.get());
    const QString file = dir.filePath(QStringLiteral("groepen.xml"));
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(file));
    click(w.BTNexport);
    ASSERT_TRUE(QFile::exists(file));
    // Taken while the tables still match the exported file, as the state the import has to bring
    // back.
    const QStringList before = groups();
    // One sub group is removed so that the import has something to restore; otherwise an import
    // that did nothing would pass as well.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM afsgroepen WHERE dossierid = 1 AND niv2 = '2430'")));
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(file));
    answerMessage("BTNok");
    click(w.BTNimport);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Groepen/Subgroepen succesvol geïmporteerd")});
    EXPECT_EQ(groups(), before);

    // A damaged file: the reader's message, and the groups stay as they are.
    QFile damaged(dir.filePath(QStringLiteral("kapot.xml")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // It begins like an exported table but breaks off inside a tag, so the reader meets the error
    // only after it has started.
    damaged.write("<?xml version=\"1.0\"?><FDBS><Manager><TableList><Table");
    // Closing writes out what is still buffered; the import opens the file by its name afterwards.
    damaged.close();
    // The same sub group is removed again, so that a damaged file that was partly imported would
    // show in the number of groups.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM afsgroepen WHERE dossierid = 1 AND niv2 = '2430'")));
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(damaged.fileName()));
    answerMessage("BTNok");
    click(w.BTNimport);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : Bij importeren Groepen/Subgroepen"))) << shown.first().toStdString();
    // One group fewer than in the export: the removed one has not come back and no other has gone.
    EXPECT_EQ(groups().size(), before.size() - 1);
}

TEST_F(GroupsWindow, SuspenseAccountsAreSavedWhenChangedAndNeverForAViewer)
{
    {
        TAFS9000Form w(dm.get());
        EXPECT_EQ(w.EDaankoop->text(), QStringLiteral("499100"));
        EXPECT_EQ(w.EDverkoop->text(), QStringLiteral("499200"));
        w.EDverkoop->setText(QStringLiteral("499100"));
        // There is no save button in play here: closing the window, even with reject, stores an
        // account that was changed.
        w.reject();
    }
    // The row with nr 4 holds the suspense account for sales, the one typed into EDverkoop.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM afspm WHERE dossierid = 1 AND nr = 4")), QStringList{QStringLiteral("499100")});
    // An account that is not in the ledger is refused, and said so.
    {
        TAFS9000Form w(dm.get());
        w.EDverkoop->setText(QStringLiteral("123"));
        // Queued before the window is closed, because the refusal is shown during reject.
        answerMessage("BTNok");
        w.reject();
        EXPECT_EQ(messages().size(), 1);
    }
    // Still the account saved by the first window; the refused 123 has not replaced it.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM afspm WHERE dossierid = 1 AND nr = 4")), QStringList{QStringLiteral("499100")});

    // The login comes before the window is built, as the state of its fields and buttons is
    // checked straight after the constructor.
    loginAs(QStringLiteral("kijker"));
    TAFS9000Form w(dm.get());
    EXPECT_TRUE(w.EDaankoop->isReadOnly());
    for (QPushButton *b : {w.BTNtoevoegen, w.BTNwijzigen, w.BTNverwijderen, w.BTNimport, w.BTNcontrole, w.BTNconverteer})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Export and the list of sub groups only read, so a viewer keeps them.
    EXPECT_TRUE(w.BTNexport->isEnabled());
    EXPECT_TRUE(w.BTNsubgroepen->isEnabled());
    w.reject();
    EXPECT_TRUE(messages().isEmpty());
}

// The main menu asks the registry for these by name ("Bedrijfsmiddelen", "Groepen" and
// "Openingen" with its entry "StelIn" "INV").
TEST_F(GroupsWindow, TheMenusWindowsComeFromTheRegistry)
{
    RegisterAssetsWindows(dm.get());
    const struct {
        const char *className, *title;
    } windows[] = {{"TAFS9000Form", "Beheer Groepen en Wachtrekeningen"},
                   {"TBMT1000Form", "Beheer Bedrijfsmiddelen"},
                   {"TAFS9010Form", "Inlezen Openingen Investeringen"}};
    for (const auto &c : windows) {
        SCOPED_TRACE(c.className);
        const auto *opener = ksb::session::findOpener(QLatin1String(c.className));
        ASSERT_NE(opener, nullptr);
        // Created without a parent, so the unique_ptr is the only owner and deletes the window at
        // the end of the round.
        std::unique_ptr<QWidget> w(opener->create(nullptr));
        ASSERT_TRUE(w);
        // inherits compares the name in Qt's meta-object, the same name the registry is asked for.
        EXPECT_TRUE(w->inherits(c.className));
        // An entry is optional. Where an opener has one, it is called before the title is
        // compared.
        if (opener->entry) {
            EXPECT_TRUE(opener->entry(w.get(), QStringLiteral("StelIn"), {QStringLiteral("INV")}));
        }
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.title));
    }
    // The registry outlives this test, so the openers are taken out again. The list has five
    // names, two more than the windows opened above.
    for (const char *name : {"TAFSMainForm", "TAFS2210Form", "TAFS9000Form", "TBMT1000Form", "TAFS9010Form"})
        ksb::session::unregisterOpener(QLatin1String(name));
}

} // namespace
