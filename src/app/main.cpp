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
#include <QMessageBox>

#include <exception>

int main(int argc, char **argv)
{
    TKSBApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KSB"));
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterRecordClasses();
    InstallDefaultFont();
    ksb::ui::keepWindowsInsideScreen();
    try {
        TStyleModule styleModule(&app);
        TDMForm dataModule(&app);
        RegisterShellWindows(&dataModule);
        TMainForm mainForm(&dataModule);
        MainForm = &mainForm;
        TWaitForm waitForm;
        WaitForm = &waitForm;
        TCalculatorForm calculatorForm;
        CalculatorForm = &calculatorForm;
        // Closing the main window ends the program, whatever other window is still open.
        mainForm.setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(&mainForm, &TMainForm::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        mainForm.show();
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
