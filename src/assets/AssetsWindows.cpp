/*
 * Ties the two fixed-asset windows to the names under which other code can open them, so that
 * callers need no include of their classes.
 */
#include "AssetsWindows.h"
#include "AFS2210.h"
#include "AFSMain.h"

#include "WindowRegistry.h"

void RegisterAssetsWindows(TDMForm *dm)
{
    ksb::session::registerOpener(QStringLiteral("TAFSMainForm"),
                                 {[dm](QWidget *owner) { return new TAFSMainForm(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &) {
                                      if (entry == QLatin1String("Opstarten"))
                                          return static_cast<TAFSMainForm *>(w)->Opstarten();
                                      // An entry other than "Opstarten" opens the window without a
                                      // start step and counts as success.
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TAFS2210Form"),
                                 {[dm](QWidget *owner) { return new TAFS2210Form(dm, owner); }, {}});
}
