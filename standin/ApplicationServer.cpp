#include "ApplicationServer.h"

#include "BookkeepingSettings.h"
#include "CodaFiles.h"
#include "Consultations.h"
#include "Contacts.h"
#include "DocumentActions.h"
#include "DocumentLineDetails.h"
#include "Documents.h"
#include "DossierTables.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "OpenItems.h"
#include "Openings.h"
#include "ParameterRows.h"
#include "PaymentFiles.h"
#include "PeriodicBookings.h"
#include "Periods.h"
#include "RelationFiles.h"
#include "RelationMailing.h"
#include "RelationParameters.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"
#include "VatDocuments.h"
#include "YearSetup.h"

namespace ksb::standin {

void installApplicationServer(StandinServer &server, int demoSmtpPort)
{
    installLoginContract(server);
    registerJobHandlers(server);
    registerParameterRowHandlers(server);
    installShellMethods(server);
    installDossierTables(server);
    installDocuments(server);
    installDocumentActions(server);
    installRelations(server);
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
    installCodaFiles(server);
    installOpenItems(server);
    installPaymentFiles(server);
    // The open-item store of the statement panels and the consultations each answer
    // B_HT1_Get over their own matching records; until the two are one store, the
    // consultations' answer (installed last) is the one served.
    installConsultations(server);
}

} // namespace ksb::standin
