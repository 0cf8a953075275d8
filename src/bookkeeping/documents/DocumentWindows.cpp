#include "DocumentWindows.h"

#include "KSB0000.h"
#include "WindowRegistry.h"

#include <QVariantList>

void initDocumentIcons()
{
    Q_INIT_RESOURCE(documents);
}

void RegisterDocumentWindows(TDMForm *dm)
{
    initDocumentIcons();
    ksb::session::registerOpener(
        QStringLiteral("TKSB0000Form"),
        {[dm](QWidget *owner) { return new TKSB0000Form(dm, owner); },
         [](QWidget *w, const QString &entry, const QVariantList &args) {
             auto *form = qobject_cast<TKSB0000Form *>(w);
             if (!form || entry != QLatin1String("Opstarten"))
                 return false;
             form->Opstarten(args.value(0).toString());
             return true;
         }});
}
