/*
 * Connects the data module to the shell by filling the shared service table with functions that
 * forward to the module, and by registering the openers through which the menu creates its
 * windows. The module's services are installed first, the openers follow and the CRM services come
 * last. The functions keep the plain module pointer, so the module has to outlive each call made
 * through the table or an opener.
 */
#include "ShellWindows.h"

#include "WindowRegistry.h"
#include "ShellServices.h"

#include "DMForm.h"
#include "DocumentWindows.h"
#include "DossierSettingsWindows.h"
#include "DOS2600.h"
#include "DeclarationsWindows.h"
#include "Dossier.h"
#include "Exceptions.h"
#include "LedgerWindows.h"
#include "AccountWindows.h"
#include "AssetsWindows.h"
#include "DesignerWindows.h"
#include "AnalyticsWindows.h"
#include "RemindersWindows.h"
#include "MemTable.h"
#include "EInvoicingWindows.h"
#include "ConnectorsWindows.h"
#include "ImportsWindows.h"
#include "SettingsWindows.h"
#include "USER1000.h"
#include "RelationsWindows.h"
#include "CrmWindows.h"
#include "Main.h"

using ksb::session::registerOpener;

void InstallSessionServices(TDMForm *dm)
{
    auto &s = ksb::shell::sessionServices();
    s.ChooseDossier = [dm](QWidget *owner) { return TDossierForm::Choose(owner, *dm); };
    s.OpenKSBDossier = [dm] { return dm->OpenKSBDossier(); };
    // The default fiscal year is bookkeeping parameter row 19; no row gives 0.
    s.DefaultBoekjaar = [dm] {
        // A failed read raises, while a read without rows gives 0. The number is copied out before
        // Close(), since the table belongs to the module and is not a local.
        if (!dm->Open_aTBL(QStringLiteral("KSBpm1"), QStringLiteral("getal1"), QStringLiteral("nr=19"), QString(), -1, -1))
            throw ksb::rtl::Exception(QStringLiteral("FOUT : Het Standaardboekjaar kon niet worden ingelezen"));
        int nr = 0;
        if (dm->aTBL.Active() && dm->aTBL.RecordCount() > 0) {
            dm->aTBL.First();
            nr = dm->aTBL.FieldByName(QStringLiteral("getal1")).AsInteger();
        }
        dm->aTBL.Close();
        return nr;
    };
    s.OpenBoekjaar = [dm](int nr) { dm->OpenBoekjaar(nr); };
    s.ResetDatasetsAndLists = [dm] { dm->ResetDatasetsAndLists(); };
    s.StopJobPoller = [dm] { dm->StopJobPoller(); };
    // BGJobs is tested at each call, so it may be created after this installation; until then the
    // answer is -1.
    s.AddBGMethod2 = [dm](TRPars *pars) { return dm->BGJobs ? dm->BGJobs->AddBGMethod2(pars, {}) : -1; };
    s.GetUserPar = [dm](const QString &app, int nr) { return dm->GetUserPar(app, nr); };
    s.UpdateUserPar = [dm](TUserPar *par) { dm->UpdateUserPar(par); };
    s.ImportCheckCoda = [dm] { ImportCheckCoda(dm); };
}

void RegisterShellWindows(TDMForm *dm)
{
    InstallSessionServices(dm);
    RegisterLedgerWindows(dm);
    RegisterAccountWindows(dm);
    RegisterSettingsWindows(dm);
    RegisterDeclarationsWindows(dm);
    // The cast relies on w having come from this opener's own create function. A missing argument
    // becomes -1, and an unknown entry name is ignored but still reported as success.
    registerOpener(QStringLiteral("TDOS2600Form"),
                   {[dm](QWidget *owner) { return new TDOS2600Form(dm, owner); },
                    [](QWidget *w, const QString &entry, const QVariantList &args) {
                        if (entry == QLatin1String("SetSQL"))
                            static_cast<TDOS2600Form *>(w)->SetSQL(args.value(0, -1).toInt());
                        return true;
                    }});
    registerOpener(QStringLiteral("TUSER1000Form"), {[dm](QWidget *owner) { return new TUSER1000Form(dm, owner); }, {}});
    RegisterDocumentWindows(dm);
    RegisterRelationsWindows(dm);
    RegisterAssetsWindows(dm);
    RegisterDesignerWindows(dm);
    RegisterAnalyticsWindows(dm);
    RegisterRemindersWindows(dm);
    RegisterDossierSettingsWindows(dm);
    RegisterEInvoicingWindows(dm);
    RegisterConnectorsWindows(dm);
    RegisterImportsWindows(dm);
    InstallCrmServices(dm);
}

void InstallCrmServices(TDMForm *dm)
{
    // dmCRM is handed over as a function, so its current value is read at each use instead of
    // being fixed here.
    const CrmServices crm = RegisterCrmWindows(dm, [] { return dmCRM.data(); });
    auto &services = ksb::shell::sessionServices();
    services.CreateCRM = crm.CreateCRM;
    services.CRMVars = crm.CRMVars;
    services.CRMGroepen = crm.CRMGroepen;
    services.LoadCRMParams = crm.LoadCRMParams;
}
