#include "AssetsWindows.h"
#include "AFS2210.h"
#include "AFSMain.h"
#include "AFS9000.h"
#include "AFS9010.h"
#include "BMT1000.h"

#include "WindowRegistry.h"

void RegisterAssetsWindows(TDMForm *dm)
{
    ksb::session::registerOpener(QStringLiteral("TAFSMainForm"),
                                 {[dm](QWidget *owner) { return new TAFSMainForm(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &) {
                                      if (entry == QLatin1String("Opstarten"))
                                          return static_cast<TAFSMainForm *>(w)->Opstarten();
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TAFS2210Form"),
                                 {[dm](QWidget *owner) { return new TAFS2210Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TAFS9000Form"),
                                 {[dm](QWidget *owner) { return new TAFS9000Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TBMT1000Form"),
                                 {[dm](QWidget *owner) { return new TBMT1000Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TAFS9010Form"),
                                 {[dm](QWidget *owner) { return new TAFS9010Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry == QLatin1String("StelIn"))
                                          return static_cast<TAFS9010Form *>(w)->StelIn(args.value(0).toString());
                                      return true;
                                  }});
}
