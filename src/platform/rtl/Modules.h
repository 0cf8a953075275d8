#pragma once

#include <QString>

namespace ksb::rtl {

// A program module of our own (a shared library built with the program and not linked to
// it), loaded the first time a feature needs it: the libraries it calls into are then
// loaded with it, not at start. The module is taken from the program's own folder, or
// from a folder of the program's own run path (the build tree's other programs); never
// from a folder named by the environment or the current folder.
struct LoadedModule {
    // The module's factory (its exported entry point), null when it could not be loaded.
    void *factory = nullptr;
    // Why it could not be loaded, in words for the user; empty when loaded.
    QString error;
};

// Loads `fileName` (e.g. "libksb_curl.so") once and looks up its factory `symbol`; later
// calls give the same result. Safe to call from any thread.
const LoadedModule &loadModule(const char *fileName, const char *symbol);

// The factory of a module as a function pointer of type F, or null with the reason in
// *error (when given).
template<typename F>
F moduleFactory(const char *fileName, const char *symbol, QString *error = nullptr)
{
    const LoadedModule &module = loadModule(fileName, symbol);
    if (error)
        *error = module.error;
    return reinterpret_cast<F>(module.factory);
}

// The table of calls a module's factory F hands out, or null with the reason in *error:
// the module could not be loaded, or its table is not the size this program was built
// with (a module of another version).
template<typename Calls, typename F>
const Calls *moduleCalls(const char *fileName, const char *symbol, QString *error)
{
    const F factory = moduleFactory<F>(fileName, symbol, error);
    const Calls *calls = factory ? factory() : nullptr;
    if (calls && calls->size == sizeof(Calls))
        return calls;
    if (factory && error)
        *error = QStringLiteral("De programmamodule %1 hoort bij een andere versie van het programma.")
                     .arg(QLatin1String(fileName));
    return nullptr;
}

} // namespace ksb::rtl
