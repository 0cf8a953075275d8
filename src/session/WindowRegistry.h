#pragma once

// The registry through which the main menu reaches the windows of the modules. A module
// registers, at program start, how to create its window (with the main window as owner)
// and, where its menu button calls one, its entry call. The menu asks the registry by the
// window's class name; a class that nobody registered has no opener, and its menu button
// stays disabled.
//
// Windows must carry Q_OBJECT with the registered class name, so that the main window
// finds an existing instance among the windows it owns (QObject::inherits).

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QWidget;

namespace ksb::session {

struct ModuleOpener {
    // Creates the window, not shown, owned by `owner`.
    std::function<QWidget *(QWidget *owner)> create;
    // The entry call named by the menu ("Opstarten", "StelIn", ...) with its arguments;
    // false when the window could not start (the caller then closes it). May be empty.
    std::function<bool(QWidget *window, const QString &entry, const QVariantList &args)> entry;
};

void registerOpener(const QString &className, ModuleOpener opener);
void unregisterOpener(const QString &className);
// nullptr when nobody registered the class.
const ModuleOpener *findOpener(const QString &className);
bool hasOpener(const QString &className);
// The class names that have an opener, in alphabetical order.
QStringList registeredClassNames();

// Calls of the main window that module windows make (the main window sits above the
// module libraries). The main window installs them while it exists; a call that is not
// installed is skipped.
struct MainWindowCalls {
    // Closes the module windows the main window owns (with pBoekjaar: every one but the
    // fiscal-years window), before another fiscal year is opened.
    std::function<void(bool pBoekjaar)> CloseAllForms;
    // Shows the opened fiscal year, work date and active period on the start button.
    std::function<void()> UpdateStartButtonText;
};
MainWindowCalls &mainWindowCalls();

} // namespace ksb::session
