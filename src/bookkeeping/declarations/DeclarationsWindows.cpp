#include "DeclarationsWindows.h"

#include "KSB3400.h"
#include "KSB3500b.h"
#include "KSB3510.h"

#include "DateTime.h"
#include "WindowRegistry.h"

#include <QtGlobal>

void RegisterDeclarationsWindows(TDMForm *dm)
{
    Q_INIT_RESOURCE(declarations);
    // The VAT documents hub of the main menu: a new one on every click.
    ksb::session::registerOpener(QStringLiteral("TKSB3500bForm"),
                                 {[dm](QWidget *owner) { return new TKSB3500bForm(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry == QLatin1String("Opstarten"))
                                          static_cast<TKSB3500bForm *>(w)->Opstarten(args.value(0).toDouble(),
                                                                                    args.value(1).toDouble());
                                      return true;
                                  }});
    // The dossier's VAT duties per period, opened by the bookkeeping parameters.
    ksb::session::registerOpener(QStringLiteral("TKSB3510Form"),
                                 {[dm](QWidget *owner) { return new TKSB3510Form(dm, owner); }, {}});
    // The Intrastat declarations of the main menu: one window, reused while it is open.
    ksb::session::registerOpener(QStringLiteral("TKSB3400Form"),
                                 {[dm](QWidget *owner) { return new TKSB3400Form(dm, owner); }, {}});
}
