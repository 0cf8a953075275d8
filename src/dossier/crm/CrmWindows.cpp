/*
 * Connects the CRM windows to the rest of the program, which reaches them by name through the
 * session's registry and not through their classes. RegisterCrmWindows stores an opener for each
 * window, fills in the callbacks of the relations window's follow-up tab and returns a set of
 * services. Apart from the opener of TDOS9080Form and CreateCRM, which work on dm, they look up
 * the current CRM module at the moment of use, so registering may come before the module exists.
 * Without a module they give null, an empty list or do nothing.
 */
#include "CrmWindows.h"

#include "DOS3000.h"
#include "DOS3000CRMUnit.h"
#include "DOS3005.h"
#include "DOS3005c.h"
#include "DOS3010.h"
#include "DOS3100.h"
#include "DOS9080.h"

#include "Pickers.h"
#include "WindowRegistry.h"

#include <QVBoxLayout>

namespace {

// The relations window's follow-up tab: the compact timeline of the relation with its bar.
class RelationFollowUpView : public QWidget {
public:
    // Frame and Menu do not know each other; this view ties them together. A change in the
    // timeline tells the bar which activity is selected, and a new selection of data in the bar
    // makes the timeline reload. Both are children of the view, so the captured `this` outlives
    // the two callbacks.
    RelationFollowUpView(TdmCRM *crm, QWidget *parent) : QWidget(parent)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        Frame = new TCRMFrame(crm, this);
        Frame->SetDisplayMode(dmCompact);
        Menu = new TCRMMenu(crm, this);
        l->addWidget(Frame, 1);
        l->addWidget(Menu);
        Frame->OnChange = [this] { Menu->SetSelectedActiviteit(Frame->SelectedActiviteit()); };
        Menu->OnSetSQL = [this] { Frame->Reload(); };
    }

    // Public because the tab callbacks below, which get the view as a plain QWidget, work on both
    // parts directly.
    TCRMFrame *Frame;
    TCRMMenu *Menu;
};

} // namespace

CrmServices RegisterCrmWindows(TDMForm *dm, std::function<QObject *()> current)
{
    // An opener is a pair: the first function makes the window, the second runs a named entry on
    // it. The cast there is unchecked and relies on the widget having been made by the first. A
    // missing argument reads as 0 or empty text, since value() gives an invalid QVariant beyond
    // the end, and an unknown entry does nothing yet still returns true. dm is captured as a bare
    // pointer and has to outlive the registration.
    ksb::session::registerOpener(QStringLiteral("TDOS9080Form"),
                                 {[dm](QWidget *owner) { return new TDOS9080Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry == QLatin1String("StelIn"))
                                          static_cast<TDOS9080Form *>(w)->StelIn(args.value(0).toInt(),
                                                                                 args.value(1).toString(),
                                                                                 args.value(2).toString());
                                      return true;
                                  }});
    // Asks for the module anew on each call, so a module replaced later is picked up without
    // registering again. An empty `current` is tested first because calling it would throw; an
    // object of another class becomes null through qobject_cast.
    const auto module = [current] { return current ? qobject_cast<TdmCRM *>(current()) : nullptr; };
    ksb::session::registerOpener(QStringLiteral("TDOS3000Form"),
                                 {[module](QWidget *owner) -> QWidget * {
                                      TdmCRM *crm = module();
                                      // Null tells the registry's caller that there is no window,
                                      // which happens as long as no CRM module is current.
                                      return crm ? new TDOS3000Form(crm, owner) : nullptr;
                                  },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      auto *f = static_cast<TDOS3000Form *>(w);
                                      if (entry == QLatin1String("Opstarten"))
                                          f->Opstarten();
                                      else if (entry == QLatin1String("SelectKlant"))
                                          f->SelectKlant(args.value(0).toString(), args.value(1).toString(),
                                                         args.value(2).toString());
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TDOS3100Form"),
                                 {[module](QWidget *owner) -> QWidget * {
                                      TdmCRM *crm = module();
                                      return crm ? new TDOS3100Form(crm, owner) : nullptr;
                                  },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry == QLatin1String("OpenProj"))
                                          static_cast<TDOS3100Form *>(w)->OpenProj(
                                              args.value(0).toString(), args.value(1).toString(), args.value(2).toInt());
                                      return true;
                                  }});
    // The second function is left empty, so this window can be opened but has no named entries.
    ksb::session::registerOpener(QStringLiteral("TDOS3010Form"), {[module](QWidget *owner) -> QWidget * {
                                                                     TdmCRM *crm = module();
                                                                     return crm ? new TDOS3010Form(crm, owner) : nullptr;
                                                                 },
                                                                 {}});
    // A reference to the session's own object: the assignments below take effect there, and
    // calling this function again replaces them.
    auto &tab = ksb::session::relationFollowUpTab();
    tab.Create = [module](QWidget *parent) -> QWidget * {
        TdmCRM *crm = module();
        return crm ? new RelationFollowUpView(crm, parent) : nullptr;
    };
    tab.LoadRelation = [](QWidget *view, const QString &kl, const QString &klnr) {
        // The tab hands back a plain QWidget, so the type is checked here; null or another widget
        // is ignored.
        auto *v = dynamic_cast<RelationFollowUpView *>(view);
        if (!v)
            return;
        v->Frame->LoadProj(kl, klnr, -1);
        // Menu keeps its relation apart from Frame, so both must be given the same kl and klnr, or
        // the bar would work for a different relation than the timeline shows.
        v->Menu->SetKL(kl);
        v->Menu->SetKLNR(klnr);
    };
    // True means that Escape was used to leave the details. When no details are showing it returns
    // false, so the key remains free for the window around it.
    tab.Escape = [](QWidget *view) {
        auto *v = dynamic_cast<RelationFollowUpView *>(view);
        if (!v || !v->Frame->DetailsShowing())
            return false;
        v->Frame->ResetTab();
        return true;
    };
    CrmServices s;
    // Only makes the module. It is not remembered here, so the other services see it once
    // `current` returns it.
    s.CreateCRM = [dm](QWidget *owner) -> QObject * { return new TdmCRM(dm, owner); };
    s.CRMVars = [module]() -> TCRMVARS * {
        TdmCRM *crm = module();
        // The module keeps ownership of these variables, so the pointer must not be held longer
        // than the module lives.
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
