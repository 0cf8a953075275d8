/*
 * Checks the one place through which dialogs, file choosers and tray notices are shown. In
 * scripted mode a test first queues an answer under a dialog's object name; running the dialog
 * then hands it to that script instead of a user and adds an entry to the history. The presenter
 * is a single shared object, so scripts and history are cleared around each test. The last test
 * leaves scripted mode and looks at a real notice window.
 */
#include "Presenter.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

using ksb::ui::Presenter;

namespace {

// A small dialog with a field and two buttons, as windows build them.
struct NameDialog : QDialog {
    QLineEdit *EDnaam = new QLineEdit(this);
    QPushButton *BTNok = new QPushButton(QStringLiteral("Ok"), this);
    explicit NameDialog(const QString &name)
    {
        // This name selects the script, so it must be set before the dialog is run.
        setObjectName(name);
        // Scripts reach the field and the button by these names, not through the members.
        EDnaam->setObjectName(QStringLiteral("EDnaam"));
        BTNok->setObjectName(QStringLiteral("BTNok"));
        auto *l = new QVBoxLayout(this);
        l->addWidget(EDnaam);
        l->addWidget(BTNok);
        connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override { Presenter::instance().reset(); }
    void TearDown() override { Presenter::instance().reset(); }
    Presenter &p = Presenter::instance();
};

TEST_F(PresenterTest, OffscreenRunsScripted)
{
    EXPECT_TRUE(p.scripted());
}

TEST_F(PresenterTest, ScriptFillsFieldsAndAccepts)
{
    p.answer("NameDialog", [](QDialog &d) {
        Presenter::setText(d, "EDnaam", "Janssens");
        Presenter::click(d, "BTNok");
    });
    NameDialog dlg("NameDialog");
    EXPECT_EQ(p.exec(&dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.EDnaam->text(), "Janssens");
    ASSERT_EQ(p.history().size(), 1);
    // Scripted and not left open means that the script itself ended the dialog. The queue is then
    // empty, because a queued answer serves once.
    EXPECT_TRUE(p.history()[0].scripted);
    EXPECT_FALSE(p.history()[0].leftOpen);
    EXPECT_EQ(p.pendingScripts(), 0);
}

// Four runs of one dialog: the two queued scripts give 0 and 5 and are used up, after which the
// standing one gives 9 each time.
TEST_F(PresenterTest, QueuedScriptsAreUsedInOrderThenTheStandingOne)
{
    p.answer("NameDialog", Presenter::cancel());
    p.answer("NameDialog", [](QDialog &d) { d.done(5); });
    p.answerAlways("NameDialog", [](QDialog &d) { d.done(9); });
    NameDialog dlg("NameDialog");
    EXPECT_EQ(p.exec(&dlg), 0);
    EXPECT_EQ(p.exec(&dlg), 5);
    EXPECT_EQ(p.exec(&dlg), 9);
    EXPECT_EQ(p.exec(&dlg), 9);
}

TEST_F(PresenterTest, LongestPrefixMatchesTimeStampedNames)
{
    p.answerAlways("Message", [](QDialog &d) { d.done(1); });
    p.answerAlways("MessageBoxForm", [](QDialog &d) { d.done(6); });
    // Both registered names are a prefix of this one; the longer must win, giving 6. "MessageX"
    // below matches the shorter one only and gives 1.
    NameDialog dlg("MessageBoxForm101502345");
    EXPECT_EQ(p.exec(&dlg), 6);
    NameDialog other("MessageX");
    EXPECT_EQ(p.exec(&other), 1);
}

TEST_F(PresenterTest, UnscriptedAndUnfinishedDialogsAreRecordedNotShown)
{
    NameDialog dlg("Unexpected");
    dlg.setWindowTitle("Vraag");
    // With no script the run ends at once with 0 instead of waiting for a user, and the history
    // tells what was asked.
    EXPECT_EQ(p.exec(&dlg), 0);
    // This script returns without closing the dialog. The run still ends with 0, and the entry is
    // marked as left open.
    p.answer("Forgetful", [](QDialog &) {});
    NameDialog open("Forgetful");
    EXPECT_EQ(p.exec(&open), 0);
    EXPECT_FALSE(open.isVisible());
    // Taking the history hands over the entries and empties it, whereas history() leaves them in
    // place.
    const auto h = p.takeHistory();
    ASSERT_EQ(h.size(), 2);
    EXPECT_FALSE(h[0].scripted);
    EXPECT_EQ(h[0].title, "Vraag");
    EXPECT_TRUE(h[1].leftOpen);
    EXPECT_TRUE(p.history().isEmpty());
}

TEST_F(PresenterTest, NestedDialogsRunTheirOwnScripts)
{
    NameDialog inner("Inner");
    p.answer("Inner", [](QDialog &d) { d.done(7); });
    // A value that no dialog here returns, so a nested run that never happened is noticed.
    int innerResult = -1;
    p.answer("Outer", [&](QDialog &d) {
        // The inner run starts while the outer script is still busy; each must find its own script
        // and keep its own result.
        innerResult = Presenter::instance().exec(&inner);
        d.accept();
    });
    NameDialog outer("Outer");
    EXPECT_EQ(p.exec(&outer), 1);
    EXPECT_EQ(innerResult, 7);
}

TEST_F(PresenterTest, FileChoosersAndTrayNotices)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("rapport.pdf");
    // File choosers have no object of the test's own and are answered under the fixed names
    // "SaveDialog" and "OpenDialog". A cancelled one gives an empty string.
    p.answer("SaveDialog", Presenter::chooseFile(file));
    EXPECT_EQ(p.saveFileName(nullptr, dir.path(), "PDF (*.pdf)"), file);
    p.answer("OpenDialog", Presenter::cancel());
    EXPECT_EQ(p.openFileName(nullptr, dir.path(), "PDF (*.pdf)"), QString());

    p.trayMessage("Nieuwe versie beschikbaar", "5.0.1");
    const auto &h = p.history();
    // Both choosers, the cancelled one included, come before the notice, which is therefore entry
    // 2.
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[2].name, "tray");
    EXPECT_EQ(h[2].title, "Nieuwe versie beschikbaar");
    EXPECT_EQ(h[2].text, "5.0.1");
}

// On a desktop without a system tray a notice is not lost: a small window shows it
// without taking the focus, a newer notice replaces it, and a click closes it.
TEST_F(PresenterTest, WithoutATrayANoticeWindowShowsTheMessage)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a system tray";
    p.setScripted(false);
    QWidget main;
    main.show();
    main.activateWindow();
    // Finds the notice among the top-level windows. Hidden ones are skipped, so null means that no
    // notice is on screen.
    const auto notice = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TrayNotice") && w->isVisible())
                return w;
        return static_cast<QWidget *>(nullptr);
    };
    const auto text = [](QWidget *w, const char *name) { return w->findChild<QLabel *>(QLatin1String(name))->text(); };
    p.trayMessage("Taak klaar", "Journaal afdrukken is klaar.");
    QWidget *shown = notice();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text(shown, "LBLtitle"), "Taak klaar");
    EXPECT_EQ(text(shown, "LBLmessage"), "Journaal afdrukken is klaar.");
    EXPECT_FALSE(shown->isModal());
    EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));

    p.trayMessage("Taak klaar", "Balans <b>2026</b> is klaar.");
    // The same window object is filled again, which keeps the pointer valid for the checks that
    // follow.
    EXPECT_EQ(notice(), shown) << "one notice window at a time";
    EXPECT_EQ(text(shown, "LBLmessage"), "Balans <b>2026</b> is klaar.") << "shown as plain text";
    EXPECT_TRUE(p.history().isEmpty()) << "a live notice is no scripted dialog";

    // A title wider than the notice goes on over lines, every word shown.
    const QString longTitle = QStringLiteral("De (Voorlopige) BTW-Aangifte voor 4e Kwartaal is opgemaakt 2026 en verzonden");
    p.trayMessage(longTitle, "Rapport succesvol!");
    auto *heading = shown->findChild<QLabel *>(QStringLiteral("LBLtitle"));
    // Makes sure the title really is too wide for one line; otherwise the height check below would
    // prove nothing.
    ASSERT_GT(heading->fontMetrics().horizontalAdvance(longTitle), heading->width());
    // The title's words, set over the label's width, fit its height.
    const QRect needed = heading->fontMetrics().boundingRect(heading->contentsRect(), Qt::TextWordWrap, longTitle);
    EXPECT_LE(needed.height(), heading->contentsRect().height());
    EXPECT_LE(heading->geometry().right(), shown->contentsRect().right());

    QTest::mouseClick(shown, Qt::LeftButton);
    // Waits for the window to go, as closing may need the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice() == nullptr; }));
}

} // namespace
