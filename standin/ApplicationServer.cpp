#include "ApplicationServer.h"
#include "YearSetup.h"

#include "BookkeepingSettings.h"
#include "Documents.h"
#include "DossierTables.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "Openings.h"
#include "ParameterRows.h"
#include "Periods.h"
#include "RelationMailing.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"

namespace ksb::standin {

void installApplicationServer(StandinServer &server, int demoSmtpPort)
{
    installLoginContract(server);
    registerJobHandlers(server);
    registerParameterRowHandlers(server);
    installShellMethods(server);
    installDossierTables(server);
    installDocuments(server);
    installRelations(server);
    installRelationWrites(server);
    installBookkeepingSettings(server);
    installPeriods(server);
    installFiscalYears(server);
    installRelationMailing(server, demoSmtpPort);
    installYearSetup(server);
    installOpenings(server);
}

} // namespace ksb::standin
