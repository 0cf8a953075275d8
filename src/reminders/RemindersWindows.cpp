/*
 * Registers two windows under their class names, each with a function that makes the window and
 * one that turns a named entry and its arguments into a method call. The second function returns
 * false for an entry it does not know. Both factories keep the dm pointer, so it must stay valid
 * as long as windows can be opened.
 */
#include "RemindersWindows.h"

#include "DOS1110.h"
#include "KSB9340.h"
#include "WindowRegistry.h"

using ksb::session::registerOpener;

void RegisterRemindersWindows(TDMForm *dm)
{
    registerOpener(QStringLiteral("TKSB9340Form"),
                   {[dm](QWidget *owner) { return new TKSB9340Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        auto *list = static_cast<TKSB9340Form *>(w);
                        // SetSQL without an argument gets -1. For StelIn the number of arguments
                        // picks the overload: one is a customer, four are document keys, and
                        // another count is refused.
                        if (entry == QLatin1String("SetSQL"))
                            list->SetSQL(args.value(0, -1).toInt());
                        else if (entry == QLatin1String("StelIn") && args.size() == 1)
                            list->StelIn(args[0].toString());
                        else if (entry == QLatin1String("StelIn") && args.size() == 4)
                            list->StelIn(args[0].toInt(), args[1].toString(), args[2].toString(), args[3].toInt());
                        else
                            return false;
                        return true;
                    }});
    registerOpener(QStringLiteral("TDOS1110Form"),
                   {[dm](QWidget *owner) { return new TDOS1110Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        if (entry != QLatin1String("SetDataset"))
                            return false;
                        // The table travels as an address in the variant, so it must still exist
                        // when this runs; a missing argument becomes a null pointer.
                        static_cast<TDOS1110Form *>(w)->SetDataset(
                            reinterpret_cast<ksb::memtable::TFDMemTable *>(args.value(0).value<quintptr>()));
                        return true;
                    }});
}
