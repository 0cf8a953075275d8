/*
 * Gives the window registry a function that creates the window and one that runs an entry on it,
 * false when widget or entry does not match. The bare dm pointer must outlive the registration.
 */
#include "ImportsWindows.h"

#include "IMP1000.h"
#include "WindowRegistry.h"

using ksb::session::registerOpener;

void RegisterImportsWindows(TDMForm *dm)
{
    registerOpener(QStringLiteral("TIMP1000Form"),
                   {[dm](QWidget *owner) { return new TIMP1000Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        auto *form = qobject_cast<TIMP1000Form *>(w);
                        if (!form || entry != QLatin1String("StelIn"))
                            return false;
                        form->StelIn(args.value(0).toString());
                        return true;
                    }});
}
