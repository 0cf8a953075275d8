#include "ShellWindows.h"

#include "ModuleOpeners.h"

#include "DMForm.h"
#include "DOS2600.h"
#include "USER1000.h"

using ksb::shell::registerOpener;

void RegisterShellWindows(TDMForm *dm)
{
    registerOpener(QStringLiteral("TDOS2600Form"),
                   {[dm](QWidget *owner) { return new TDOS2600Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        if (entry == QLatin1String("SetSQL"))
                            static_cast<TDOS2600Form *>(w)->SetSQL(args.value(0, -1).toInt());
                        return true;
                    }});
    registerOpener(QStringLiteral("TUSER1000Form"), {[dm](QWidget *owner) { return new TUSER1000Form(dm, owner); }, {}});
}
