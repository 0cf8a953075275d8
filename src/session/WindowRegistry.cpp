/*
 * Holds the program-wide openers by class name, the calls the main window installs and the menu
 * counter callback, in statics made on first use. That lets a static initialiser elsewhere
 * register a window whatever the order of initialisation. No lock guards them, so calls must come
 * from one thread.
 */
#include "WindowRegistry.h"
#include "MenuCounters.h"

#include <map>

namespace ksb::session {

namespace {
std::map<QString, ModuleOpener> &registry()
{
    static std::map<QString, ModuleOpener> openers;
    return openers;
}
} // namespace

void registerOpener(const QString &className, ModuleOpener opener)
{
    // Registering a class again replaces its opener.
    registry()[className] = std::move(opener);
}

void unregisterOpener(const QString &className)
{
    registry().erase(className);
}

// The pointer goes into the map itself: it holds until the class is unregistered, and a new
// registration changes what it points to.
const ModuleOpener *findOpener(const QString &className)
{
    const auto it = registry().find(className);
    // An opener without a create function counts as not registered.
    return it == registry().end() || !it->second.create ? nullptr : &it->second;
}

bool hasOpener(const QString &className)
{
    return findOpener(className) != nullptr;
}

QStringList registeredClassNames()
{
    QStringList names;
    for (const auto &[name, opener] : registry())
        if (opener.create)
            names << name;
    return names;
}

MainWindowCalls &mainWindowCalls()
{
    static MainWindowCalls calls;
    return calls;
}

std::function<void()> &updateMenuCounters()
{
    static std::function<void()> update;
    return update;
}

} // namespace ksb::session
