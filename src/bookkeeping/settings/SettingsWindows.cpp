/*
 * Tells the session's registry how to create each settings window and, for some, how to run a
 * named entry on it. A registration pairs the form's class name as text with two functions: the
 * first builds the form with the data module and the owner, the second receives the widget, an
 * entry name and arguments, and calls the matching method. All form headers are included because
 * creating and casting the forms needs their complete types.
 */
#include "SettingsWindows.h"
#include "KSB3700.h"

#include "KSB9000.h"
#include "KSB9055.h"
#include "KSB9100.h"
#include "KSB9110.h"
#include "KSB9120.h"
#include "KSB9130.h"
#include "KSB9160.h"
#include "KSB9170.h"
#include "KSB9190.h"
#include "KSB9191.h"
#include "KSB9200.h"
#include "KSB9210.h"
#include "KSB9220.h"
#include "KSB9260.h"
#include "KSB9240.h"
#include "KSB9270.h"
#include "WindowRegistry.h"

using ksb::session::registerOpener;

// The pointer dm is copied into the factories and used when a window is opened, so the data module
// must outlive the registrations.
void RegisterSettingsWindows(TDMForm *dm)
{
    // Empty braces as the second member mean that this window has no entry handler.
    registerOpener(QStringLiteral("TKSB9000Form"), {[dm](QWidget *owner) { return new TKSB9000Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB3700Form"), {[dm](QWidget *owner) { return new TKSB3700Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9130Form"),
                   {[dm](QWidget *owner) { return new TKSB9130Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &) {
                        // The cast is unchecked: it relies on w being the widget made by the
                        // factory just above. An entry name other than "ReadPar" does nothing and
                        // still answers true.
                        if (entry == QLatin1String("ReadPar"))
                            static_cast<TKSB9130Form *>(w)->ReadPar();
                        return true;
                    }});
    // Entry "Setup" with the mode (1: pick a text, whose title the property "Tekst" gives).
    registerOpener(QStringLiteral("TKSB9055Form"),
                   {[dm](QWidget *owner) { return new TKSB9055Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        // A missing argument reads as an invalid QVariant, so Setup then gets mode
                        // 0.
                        if (entry == QLatin1String("Setup"))
                            static_cast<TKSB9055Form *>(w)->Setup(args.value(0).toInt());
                        return true;
                    }});
    registerOpener(QStringLiteral("TKSB9190Form"), {[dm](QWidget *owner) { return new TKSB9190Form(dm, owner); }, {}});
    // The lines of one entry template, for the statement and entry window: entry "Openen"
    // with the template's number and title; the caller shows it modally and frees it.
    registerOpener(QStringLiteral("TKSB9191Form"),
                   {[dm](QWidget *owner) { return new TKSB9191Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        // Unlike the other handlers, this one can answer false: for a widget of
                        // another type, for an entry other than "Openen", or when Openen itself
                        // returns false. The && order keeps Openen from being called on a null
                        // form. Without arguments it would get number 0 and an empty title.
                        auto *form = qobject_cast<TKSB9191Form *>(w);
                        return form && entry == QLatin1String("Openen")
                               && form->Openen(args.value(0).toInt(), args.value(1).toString());
                    }});
    registerOpener(QStringLiteral("TKSB9100Form"),
                   {[dm](QWidget *owner) { return new TKSB9100Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &) {
                        // OpenJP runs just for its own entry name, so creating the window alone
                        // does not trigger it from here.
                        if (entry == QLatin1String("OpenJP"))
                            static_cast<TKSB9100Form *>(w)->OpenJP();
                        return true;
                    }});
    registerOpener(QStringLiteral("TKSB9110Form"), {[dm](QWidget *owner) { return new TKSB9110Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9120Form"),
                   {[dm](QWidget *owner) { return new TKSB9120Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &) {
                        // The entry name equals the method name, but the link is this text
                        // comparison: renaming the method leaves callers' entry text unchanged.
                        if (entry == QLatin1String("LeesTarieven"))
                            static_cast<TKSB9120Form *>(w)->LeesTarieven();
                        return true;
                    }});
    registerOpener(QStringLiteral("TKSB9160Form"),
                   {[dm](QWidget *owner) { return new TKSB9160Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &) {
                        // As with the other simple handlers, the result says nothing about whether
                        // LeesDagb was run.
                        if (entry == QLatin1String("LeesDagb"))
                            static_cast<TKSB9160Form *>(w)->LeesDagb();
                        return true;
                    }});
    registerOpener(QStringLiteral("TKSB9170Form"), {[dm](QWidget *owner) { return new TKSB9170Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9270Form"), {[dm](QWidget *owner) { return new TKSB9270Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9200Form"), {[dm](QWidget *owner) { return new TKSB9200Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9210Form"), {[dm](QWidget *owner) { return new TKSB9210Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9220Form"), {[dm](QWidget *owner) { return new TKSB9220Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9260Form"), {[dm](QWidget *owner) { return new TKSB9260Form(dm, owner); }, {}});
    registerOpener(QStringLiteral("TKSB9240Form"), {[dm](QWidget *owner) { return new TKSB9240Form(dm, owner); }, {}});
}
