/*
 * Each opener pairs a factory, which captures the data module pointer, with an optional handler
 * for named entries; the module must therefore outlive the registrations.
 */
#include "AnalyticsWindows.h"

#include "ANL1000.h"
#include "ANL2000.h"
#include "KSB9342.h"
#include "WindowRegistry.h"

using ksb::session::registerOpener;

void RegisterAnalyticsWindows(TDMForm *dm)
{
    registerOpener(QStringLiteral("TKSB9342Form"),
                   {[dm](QWidget *owner) { return new TKSB9342Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        // False tells the caller that the entry is unknown here.
                        if (entry != QLatin1String("StartCheckIBAN"))
                            return false;
                        // The cast relies on the widget coming from the factory above. A missing
                        // argument becomes an empty text.
                        static_cast<TKSB9342Form *>(w)->StartCheckIBAN(args.value(0).toString(), args.value(1).toString());
                        return true;
                    }});
    // The plans window and the report selection: one instance each, kept by the main window.
    registerOpener(QStringLiteral("TANL1000Form"), {[dm](QWidget *owner) { return new TANL1000Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TANL2000Form"), {[dm](QWidget *owner) { return new TANL2000Form(dm, owner); }, {}});
}
