/*
 * Registers openers by window name: one function makes the window, a second, where given, handles
 * a named entry.
 */
#include "DesignerWindows.h"

#include "KSB9300.h"
#include "KSB9302.h"
#include "WindowRegistry.h"

#include <QComboBox>

using ksb::session::registerOpener;

void RegisterDesignerWindows(TDMForm *dm)
{
    // The pointer is captured and used at each opening, so dm must outlive the registration.
    registerOpener(QStringLiteral("TKSB9300Form"), {[dm](QWidget *owner) { return new TKSB9300Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9302Form"),
                   {[](QWidget *owner) { return new TKSB9302Form(owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        // Without arguments value(0) is an invalid variant, which converts to
                        // level index 0.
                        if (entry == QLatin1String("Soort"))
                            static_cast<TKSB9302Form *>(w)->CBSoort->setCurrentIndex(args.value(0).toInt());
                        return true;
                    }});
}
