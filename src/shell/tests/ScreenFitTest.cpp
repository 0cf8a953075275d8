// Every window a user reaches on a laptop screen of 1366 by 768 pixels, against the demo
// stand-in: the main menu, each menu button clicked twice (a window opened again keeps
// its place on the screen too), the dialogs they show, and then every other window of the
// registry. Each one must open whole inside the screen with its frame, must not need more
// than the screen as its smallest size, and must open without a warning of the toolkit.
// A failure names the window.
#include "ApplicationServer.h"
#include "ShellTestKit.h"
#include "Assets.h"
#include "Main.h"
#include "ShellServices.h"
#include "ShellWindows.h"
#include "WindowRegistry.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "JobInterface.h"
#include "Presenter.h"
#include "ScreenPlacement.h"
#include "StandinServer.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

QStringList &toolkitWarnings()
{
    static QStringList warnings;
    return warnings;
}

QtMessageHandler g_previousHandler = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform has no window system to pass size hints or a raise on to; it
    // says so for every window. That is the test platform talking, not a window.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not support")))
        toolkitWarnings() << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QString nameOf(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QLatin1String(w->metaObject()->className()), w->windowTitle(), w->objectName());
}

// Closes every modal dialog once it shows, after looking at it as the windows are looked at:
// a dialog that waits for an answer is placed like any window.
class DialogCloser : public QObject {
public:
    std::function<void(QWidget *)> look;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        QPointer<QWidget> guard(w);
        QTimer::singleShot(0, w, [this, guard] {
            if (!guard || !guard->isVisible())
                return;
            look(guard);
            if (auto *d = qobject_cast<QDialog *>(guard.data()))
                d->reject();
            else
                guard->close();
        });
        return false;
    }
};

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_EQ(QApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
        enterProgramFolder(tmp, oldCurrent);
        server = startDemoServer(tmp);
        jobs = std::make_unique<ksb::standin::JobHttpServer>(*server, ksb::standin::JobHttpOptions{});
        jobs->start();
        ksb::ui::keepWindowsInsideScreen();
        dm = std::make_unique<TDMForm>();
        RegisterShellWindows(dm.get());
        form = std::make_unique<TMainForm>(dm.get());
        form->Opgestart = true;
        g_previousHandler = qInstallMessageHandler(keepWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(g_previousHandler);
        form.reset();
        dm.reset();
        for (const QString &name : ksb::session::registeredClassNames())
            ksb::session::unregisterOpener(name);
        ksb::shell::sessionServices() = {};
        ksb::ui::keepWindowsInsideScreen(false);
        jobs->stop();
        server->stop();
        QDir::setCurrent(oldCurrent);
        Presenter::instance().reset();
    }

    // The demo administrator logs in and chooses "Demo BV", as at the login window.
    void login()
    {
        Presenter::instance().answer(QStringLiteral("DossierForm"), [](QDialog &d) {
            auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
            ASSERT_TRUE(tree);
            const auto found = tree->findItems(QStringLiteral("Demo BV"), Qt::MatchContains | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            tree->setCurrentItem(found.first());
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
        DefaultAPIEndpoint = QStringLiteral("http://127.0.0.1:%1/").arg(jobs->port());
        ASSERT_NO_FATAL_FAILURE(handOverLogin(*dm, *form, server->appPort(), QStringLiteral("demo"), ulAdmin));
        ASSERT_EQ(DossierID, 1);
    }

    // Lets the window system's events of the windows just shown arrive.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A window on the screen: whole inside it with its frame, its smallest size within it.
    void look(QWidget *w, const QString &how)
    {
        const QRect area = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        const QMargins border(w->geometry().left() - frame.left(), w->geometry().top() - frame.top(),
                              frame.right() - w->geometry().right(), frame.bottom() - w->geometry().bottom());
        const QSize smallest = w->minimumSize().expandedTo(w->minimumSizeHint()).grownBy(border);
        // A maximised window fills the screen as the window system gives it.
        EXPECT_TRUE(w->isMaximized() || area.contains(frame)) << nameOf(w).toStdString() << " " << how.toStdString() << ": at "
                                          << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        EXPECT_TRUE(smallest.width() <= area.width() && smallest.height() <= area.height())
            << nameOf(w).toStdString() << " " << how.toStdString() << ": needs at least " << smallest.width()
            << "x" << smallest.height();
        looked << nameOf(w);
    }

    void lookAtShownWindows(const QString &how)
    {
        settle();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
                look(w, how);
        }
    }

    // Warnings of the toolkit since the last call, named after what was opened.
    void expectNoWarnings(const QString &what)
    {
        EXPECT_TRUE(toolkitWarnings().isEmpty())
            << what.toStdString() << ": " << toolkitWarnings().join(QLatin1String(" | ")).toStdString();
        toolkitWarnings().clear();
    }

    // Closes every window but the main menu.
    void closeOthers()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                w->close();
        settle();
    }

    QTemporaryDir tmp;
    QString oldCurrent;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<ksb::standin::JobHttpServer> jobs;
    std::unique_ptr<TDMForm> dm;
    std::unique_ptr<TMainForm> form;
    QStringList looked;
};

TEST_F(ScreenFit, EveryWindowOpensWholeOnALaptopScreen)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    login();
    lookAtShownWindows(QStringLiteral("after the login"));
    expectNoWarnings(QStringLiteral("the main menu"));

    // From here on the dialogs run as on a desktop; each is looked at and closed.
    Presenter::instance().setScripted(false);
    DialogCloser closer;
    closer.look = [this](QWidget *w) { look(w, QStringLiteral("as a dialog")); };
    qApp->installEventFilter(&closer);

    QSet<QString> opened;
    const QList<QWidget *> groups = {form->LTStart, form->LTDagboeken, form->LTinv, form->LTanl, form->LTExtra,
                                     form->LTparAlgemeen, form->LTparKSB, form->LTparBJ, form->LTparCRM, form->LTparafs};
    QList<QPushButton *> buttons = {form->BTNdashboard, form->BTNopvolging, form->BTNbalansen};
    for (QWidget *group : groups)
        buttons += group->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (!b->isEnabled() || b->objectName() == QLatin1String("BTNrealignforms"))
            continue;
        const QString what = QStringLiteral("the menu's \"%1\" (%2)").arg(b->text().simplified(), b->objectName());
        for (const QString &time : {QStringLiteral("opened"), QStringLiteral("opened again")}) {
            b->click();
            lookAtShownWindows(what + QLatin1Char(' ') + time);
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w == form.get())
                    continue;
                opened << QLatin1String(w->metaObject()->className());
                // A window beside the menu is no dialog of it: a dialog stays above its owner,
                // and a click on the menu must bring the menu to the front.
                if (!w->isModal())
                    EXPECT_EQ(w->windowType(), Qt::Window) << nameOf(w).toStdString() << " from " << what.toStdString();
            }
            closeOthers();
        }
        expectNoWarnings(what);
    }

    // The windows no menu button opens, as their owners open them.
    for (const QString &name : ksb::session::registeredClassNames()) {
        if (opened.contains(name))
            continue;
        QWidget *w = form->CreateModuleForm(name);
        ASSERT_TRUE(w) << name.toStdString();
        w->show();
        lookAtShownWindows(name);
        delete w;
        settle();
        expectNoWarnings(name);
    }
    qApp->removeEventFilter(&closer);
    EXPECT_GT(looked.size(), 80);
}

} // namespace
