#include "ApplicationServer.h"
#include "Assets.h"

#include "Booking.h"
#include "BookkeepingSettings.h"
#include "CodaFiles.h"
#include "CodaRules.h"
#include "Consultations.h"
#include "Contacts.h"
#include "Crm.h"
#include "Dashboard.h"
#include "DocumentActions.h"
#include "DocumentLineDetails.h"
#include "Documents.h"
#include "DossierSettings.h"
#include "DossierTables.h"
#include "EInvoicing.h"
#include "Fiches.h"
#include "FiscalYears.h"
#include "IntrastatDeclarations.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "OpenItems.h"
#include "OssDeclarations.h"
#include "Openings.h"
#include "ParameterRows.h"
#include "PaymentFiles.h"
#include "PeppolDocuments.h"
#include "PeriodicBookings.h"
#include "Periods.h"
#include "RelationDefinitions.h"
#include "RelationFiles.h"
#include "RelationActions.h"
#include "RelationMailing.h"
#include "RelationParameters.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"
#include "VatDocuments.h"
#include "YearSetup.h"
#include "ReminderTemplates.h"
#include "DossierParameters.h"
#include "Billit.h"
#include "BankCheck.h"
#include "Reminders.h"

namespace ksb::standin {

void installApplicationServer(StandinServer &server, int demoSmtpPort)
{
    installLoginContract(server);
    registerJobHandlers(server);
    registerParameterRowHandlers(server);
    installShellMethods(server);
    installDossierTables(server);
    // The demo's documents are booked against its relations.
    installRelations(server);
    installDocuments(server);
    installDocumentActions(server);
    installDocumentLineDetails(server);
    installPeriodicBookings(server);
    installRelationWrites(server);
    installContacts(server);
    installRelationFiles(server);
    installRelationParameters(server);
    installBookkeepingSettings(server);
    installPeriods(server);
    installFiscalYears(server);
    installRelationMailing(server, demoSmtpPort);
    installYearSetup(server);
    installOpenings(server);
    installVatDocuments(server);
    installCodaRules(server);
    installCodaFiles(server);
    installOpenItems(server);
    installPaymentFiles(server);
    installConsultations(server);
    installRelationActions(server);
    installRelationDefinitions(server);
    installIntrastatDeclarations(server);
    installDashboard(server);
    installFiches(server);
    installOssDeclarations(server);
    installAssets(server);
    installEInvoicing(server);
    installPeppolDocuments(server);
    installDossierSettings(server);
    installCrm(server);
    installReminderTemplates(server);
    installDossierParameters(server);
    installBillit(server);
    installBankCheck(server);
    // Reminders are made from the open items of every family's demo documents.
    installReminders(server);
    // Every family has booked its demo documents: the demo's returns are their sums.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase db) { fillDemoReturns(db); });
}

} // namespace ksb::standin
