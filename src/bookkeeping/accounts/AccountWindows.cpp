#include "AccountWindows.h"
#include "KSB2100.h"

#include "MemTable.h"
#include "WindowRegistry.h"

namespace {

ksb::memtable::TFDMemTable *tableArg(const QVariantList &args)
{
    return reinterpret_cast<ksb::memtable::TFDMemTable *>(args.value(0).value<quintptr>());
}

} // namespace

void RegisterAccountWindows(TDMForm *dm)
{
    ksb::session::registerOpener(QStringLiteral("TKSB2100Form"),
                                 {[dm](QWidget *owner) { return new TKSB2100Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry != QLatin1String("StelIn") || !tableArg(args))
                                          return false;
                                      static_cast<TKSB2100Form *>(w)->StelIn(tableArg(args), args.value(1, true).toBool());
                                      return true;
                                  }});
}
