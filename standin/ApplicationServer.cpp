#include "ApplicationServer.h"
#include "Analytics.h"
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
#include "Imports.h"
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

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <mutex>
#include <stdexcept>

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
    // The analytic plans before the families whose demo rows charge their accounts.
    installAnalytics(server);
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
    installImports(server);
    installDossierSettings(server);
    installCrm(server);
    installReminderTemplates(server);
    installDossierParameters(server);
    installBillit(server);
    installBankCheck(server);
    // Reminders are made from the open items of every family's demo documents.
    installReminders(server);
    // Once every family's journals, relations and documents stand: the demo's documents of
    // every kind of VAT, then the demo's returns and listings as the sums of all its
    // bookings.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase db) {
            seedDemoBookings(db);
            fillDemoReturns(db);
            seedDemoListings(db);
        });
}

namespace {

// Seeds a new demo stand-in with every family into `file` and puts everything into the file
// itself, so that a plain copy of it holds the whole demo.
void seedDemoFile(const QString &file)
{
    Options options;
    options.dataFile = file;
    options.demo = true;
    options.appPort = 0;
    StandinServer server(options);
    installApplicationServer(server);
    QSqlQuery(server.storage().db()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The seeded demo of this program, shared by its runs of today: a test runner starts one
// process per test, and the demo takes longer to book than most tests take to run. It lives
// beside the program, named after the program's build and the day (the demo is dated from
// today); the first process seeds it under a lock while the others wait, and it goes when the
// program is rebuilt. Empty when there is no such place: the caller then seeds its own.
QString sharedSeededDemo()
{
    QFileInfo program(QStringLiteral("/proc/self/exe"));
    program = QFileInfo(program.exists() ? program.canonicalFilePath() : QCoreApplication::applicationFilePath());
    if (!program.exists())
        return {};
    QDir folder(program.absolutePath());
    if (!folder.mkpath(QStringLiteral("seeded-demo")) || !folder.cd(QStringLiteral("seeded-demo")))
        return {};
    const QString prefix = program.fileName() + u'-';
    const QString name = prefix + QString::number(program.lastModified().toMSecsSinceEpoch()) + u'-'
                         + QString::number(program.size()) + u'-'
                         + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".db");
    QLockFile lock(folder.filePath(prefix + QStringLiteral("lock")));
    lock.setStaleLockTime(10 * 60 * 1000);
    if (!lock.lock())
        return {};
    const QString file = folder.filePath(name);
    if (!QFile::exists(file)) {
        // Seeds of an earlier build or day are of no more use.
        for (const QString &old : folder.entryList({prefix + QStringLiteral("*.db*")}, QDir::Files))
            folder.remove(old);
        const QString part = file + QStringLiteral(".part");
        seedDemoFile(part);
        for (const char *extra : {"-wal", "-shm"})
            QFile::remove(part + QLatin1String(extra));
        if (!QFile::rename(part, file))
            return {};
    }
    return file;
}

} // namespace

void copySeededDemo(const QString &dataFile)
{
    static std::mutex mutex;
    static QString seeded;
    std::lock_guard lock(mutex);
    if (seeded.isEmpty() || !QFile::exists(seeded)) {
        seeded = sharedSeededDemo();
        if (seeded.isEmpty()) {
            static QTemporaryDir folder;
            if (!folder.isValid())
                throw std::runtime_error("cannot make a folder for the seeded demo");
            seeded = folder.filePath(QStringLiteral("demo.db"));
            seedDemoFile(seeded);
        }
    }
    QFile::remove(dataFile);
    if (!QFile::copy(seeded, dataFile))
        throw std::runtime_error("cannot copy the seeded demo to " + dataFile.toStdString());
}

} // namespace ksb::standin
