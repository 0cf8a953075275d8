#include "CrmWindows.h"

#include "DOS3000CRMUnit.h"
#include "DOS9080.h"

#include "WindowRegistry.h"

CrmServices RegisterCrmWindows(TDMForm *dm, std::function<QObject *()> current)
{
    ksb::session::registerOpener(QStringLiteral("TDOS9080Form"),
                                 {[dm](QWidget *owner) { return new TDOS9080Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry == QLatin1String("StelIn"))
                                          static_cast<TDOS9080Form *>(w)->StelIn(args.value(0).toInt(),
                                                                                 args.value(1).toString(),
                                                                                 args.value(2).toString());
                                      return true;
                                  }});
    const auto module = [current] { return current ? qobject_cast<TdmCRM *>(current()) : nullptr; };
    CrmServices s;
    s.CreateCRM = [dm](QWidget *owner) -> QObject * { return new TdmCRM(dm, owner); };
    s.CRMVars = [module]() -> TCRMVARS * {
        TdmCRM *crm = module();
        return crm ? crm->CRMVars.get() : nullptr;
    };
    s.CRMGroepen = [module] {
        TdmCRM *crm = module();
        return crm ? crm->SLGroepen : QStringList();
    };
    s.LoadCRMParams = [module] {
        if (TdmCRM *crm = module())
            crm->LoadParams();
    };
    return s;
}
