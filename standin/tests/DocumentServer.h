#pragma once

// A stand-in in process with the demo dossiers, their tables, relations, documents,
// periods and fiscal years, and the demo user logged in with "Demo BV" open: the fixture
// of the document tests.

#include "Analytics.h"
#include "DemoStandin.h"
#include "DocumentLineDetails.h"
#include "PeriodicBookings.h"
#include "Documents.h"
#include "DossierTables.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "ParameterRows.h"
#include "Periods.h"
#include "Relations.h"
#include "StandinServer.h"

#include <QSqlQuery>

class DocumentServer : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override
    {
        ksb::standin::registerJobHandlers(s);
        ksb::standin::registerParameterRowHandlers(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installRelations(s);
        ksb::standin::installDocuments(s);
        ksb::standin::installDocumentLineDetails(s);
        ksb::standin::installAnalytics(s);
        ksb::standin::installPeriodicBookings(s);
        ksb::standin::installPeriods(s);
        ksb::standin::installFiscalYears(s);
        installMore(s);
    }
    // Further handler families of a derived fixture, installed after the ones above.
    virtual void installMore(ksb::standin::StandinServer &) {}

    void sql(const QString &statement)
    {
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
};
