/*
 * Hands the window registry one opener per settings window, keyed by the window's class name.
 * Nothing is built at registration: an opener constructs a new window when it is called, from the
 * owner passed then and the data module captured here.
 */
#include "DossierSettingsWindows.h"

#include "DOS9020.h"
#include "DOS9030.h"
#include "DOS9034.h"
#include "DOS9040.h"
#include "DOS9050.h"
#include "DOS9110.h"
#include "WindowRegistry.h"

using ksb::session::registerOpener;

// The openers keep the bare pointer, so dm has to stay valid as long as one of them can be called.
void RegisterDossierSettingsWindows(TDMForm *dm)
{
    registerOpener(QStringLiteral("TDOS9020Form"), {[dm](QWidget *owner) { return new TDOS9020Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TDOS9030Form"), {[dm](QWidget *owner) { return new TDOS9030Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TDOS9034Form"), {[dm](QWidget *owner) { return new TDOS9034Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TDOS9040Form"), {[dm](QWidget *owner) { return new TDOS9040Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TDOS9050Form"), {[dm](QWidget *owner) { return new TDOS9050Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TDOS9110Form"), {[dm](QWidget *owner) { return new TDOS9110Form(dm, owner); }, {}});
}
