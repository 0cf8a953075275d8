#include "ApplicationServer.h"
#include "YearSetup.h"

#include "BookkeepingSettings.h"
#include "Contacts.h"
#include "Documents.h"
#include "DossierTables.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "Periods.h"
#include "RelationFiles.h"
#include "RelationMailing.h"
#include "RelationParameters.h"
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
    installContacts(server);
    installRelationFiles(server);
    installRelationParameters(server);
    installBookkeepingSettings(server);
    installPeriods(server);
    installFiscalYears(server);
    installRelationMailing(server, demoSmtpPort);
    installYearSetup(server);
}

} // namespace ksb::standin
