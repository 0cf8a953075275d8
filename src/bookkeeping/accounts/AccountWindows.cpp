/*
 * Makes the account consultations known to the window registry under their class names, so that
 * other windows can open them without including their headers. Each registration holds a function
 * that creates the window and, except for the dashboard, one that unpacks the argument list into a
 * typed call. Such an entry function returns false, and leaves the window untouched, when the
 * entry name is not its own or a needed pointer is missing.
 */
#include "AccountWindows.h"
#include "KSB2100.h"
#include "KSB2110.h"
#include "KSB2111.h"
#include "KSB2112.h"
#include "KSB2200.h"
#include "KSB2610.h"

#include "DOS500Objects.h"

#include "MemTable.h"
#include "WindowRegistry.h"

namespace {

// A missing first argument gives a null pointer, because an invalid QVariant converts to 0. The
// type cannot be checked here: the caller must have packed exactly a T pointer.
template <typename T>
T *pointerArg(const QVariantList &args)
{
    return reinterpret_cast<T *>(args.value(0).value<quintptr>());
}

} // namespace

// The openers keep the bare `dm` pointer, so it must outlive the registrations and the windows
// made through them.
void RegisterAccountWindows(TDMForm *dm)
{
    ksb::session::registerOpener(QStringLiteral("TKSB2610Form"), {[dm](QWidget *owner) { return new TKSB2610Form(dm, owner); }, {}});
    InstallRelationReportDialogs(dm);
    ksb::session::registerOpener(QStringLiteral("TKSB2100Form"),
                                 {[dm](QWidget *owner) { return new TKSB2100Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      auto *list = pointerArg<ksb::memtable::TFDMemTable>(args);
                                      if (entry != QLatin1String("StelIn") || !list)
                                          return false;
                                      // The cast relies on `w` coming from the creator registered
                                      // just above. When the flag is left out, documents may be
                                      // opened.
                                      static_cast<TKSB2100Form *>(w)->StelIn(list, args.value(1, true).toBool());
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TKSB2110Form"),
                                 {[dm](QWidget *owner) { return new TKSB2110Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      const auto *sel = pointerArg<TADRSel>(args);
                                      auto *list = reinterpret_cast<ksb::memtable::TFDMemTable *>(
                                          args.value(1).value<quintptr>());
                                      if (entry != QLatin1String("SetPar") || !sel || !list)
                                          return false;
                                      // SetPar takes ownership of the selection it gets, so it
                                      // receives a copy and the caller's record stays the
                                      // caller's.
                                      auto copy = ksb::datasnap::makeRecord<TADRSel>();
                                      copy->Assign(*sel);
                                      static_cast<TKSB2110Form *>(w)->SetPar(std::move(copy), list);
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TKSB2111Form"),
                                 {[dm](QWidget *owner) { return new TKSB2111Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      auto *list = pointerArg<ksb::memtable::TFDMemTable>(args);
                                      if (entry != QLatin1String("StelIn2") || !list)
                                          return false;
                                      static_cast<TKSB2111Form *>(w)->StelIn2(list, args.value(1, true).toBool());
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TKSB2112Form"),
                                 {[dm](QWidget *owner) { return new TKSB2112Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      const auto *sel = pointerArg<TADRSel>(args);
                                      if (entry != QLatin1String("SetPar") || !sel)
                                          return false;
                                      // Arguments that were left out arrive as -1 for the two
                                      // numbers and false for the two flags.
                                      static_cast<TKSB2112Form *>(w)->SetPar(*sel, args.value(1, -1).toInt(),
                                                                             args.value(2, -1).toInt(),
                                                                             args.value(3).toBool(), args.value(4).toBool());
                                      return true;
                                  }});
}
