// KSB: the program block. Creates the long-lived objects in their fixed order (style
// module, main data module, main window, wait window, calculator window) and runs the
// message loop until the main window closes.
#include "Main.h"
#include "QVStyles.h"
#include "ShellWindows.h"

#include "Application.h"
#include "DMForm.h"
#include "PlatformCode.h"
#include "QVCalculator.h"
#include "RegisterRecordClasses.h"
#include "Wait.h"
#include "ScreenPlacement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

#include <time.h>

namespace {

// The time of each start-up step, for measuring the start (off unless asked for with
// QT_LOGGING_RULES="ksb.startup.info=true"): milliseconds since main was entered, and at
// the first step the wall clock, so that the time before main can be told apart.
Q_LOGGING_CATEGORY(lcStartup, "ksb.startup", QtWarningMsg)

QElapsedTimer &startClock()
{
    static QElapsedTimer clock;
    return clock;
}

void startupStep(const char *step)
{
    qCInfo(lcStartup, "%s: %.2f ms", step, double(startClock().nsecsElapsed()) / 1e6);
}

// Tells the step at which the login window is first shown.
class LoginShownWatch : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->windowTitle() == QLatin1String("Inloggen")) {
                startupStep("login window shown");
                qApp->removeEventFilter(this);
            }
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    startClock().start();
    timespec mainEntered{};
    clock_gettime(CLOCK_REALTIME, &mainEntered);
    TKSBApplication app(argc, argv);
    // The logging rules are read once the application exists.
    LoginShownWatch loginShown;
    if (lcStartup().isInfoEnabled()) {
        qCInfo(lcStartup, "main entered at %lld.%09ld", qlonglong(mainEntered.tv_sec), mainEntered.tv_nsec);
        app.installEventFilter(&loginShown);
    }
    startupStep("application");
    QApplication::setApplicationName(QStringLiteral("KSB"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own texts (file dialogs, context menus of edits, standard buttons) in Dutch, as
    // the rest of the program; without the translation files they stay English.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    RegisterRecordClasses();
    InstallDefaultFont();
    ksb::ui::keepWindowsInsideScreen();
    startupStep("record classes and font");
    try {
        TStyleModule styleModule(&app);
        TDMForm dataModule(&app);
        startupStep("data module");
        RegisterShellWindows(&dataModule);
        TMainForm mainForm(&dataModule);
        startupStep("main window built");
        MainForm = &mainForm;
        TWaitForm waitForm;
        WaitForm = &waitForm;
        TCalculatorForm calculatorForm;
        CalculatorForm = &calculatorForm;
        // Closing the main window ends the program, whatever other window is still open.
        mainForm.setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(&mainForm, &TMainForm::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        startupStep("wait and calculator windows");
        mainForm.show();
        startupStep("main window shown");
        const int code = app.exec();
        CalculatorForm = nullptr;
        WaitForm = nullptr;
        MainForm = nullptr;
        return code;
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("KSB"), QString::fromUtf8(e.what()));
        return 1;
    }
}
