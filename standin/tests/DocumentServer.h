#pragma once

// A stand-in in process with the demo dossiers, their tables, relations, documents,
// periods and fiscal years, and the demo user logged in with "Demo BV" open: the fixture
// of the document tests.

#include "DemoLogin.h"
#include "Documents.h"
#include "DossierTables.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "ParameterRows.h"
#include "Periods.h"
#include "Relations.h"
#include "StandinServer.h"

#include "ClientVar.h"
#include "ServerMethods.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

class DocumentServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ksb::standin::Options o;
        o.dataFile = dir.filePath(QStringLiteral("standin.db"));
        o.demo = true;
        o.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(o);
        ksb::standin::registerJobHandlers(*server);
        ksb::standin::registerParameterRowHandlers(*server);
        ksb::standin::installDossierTables(*server);
        ksb::standin::installDocuments(*server);
        ksb::standin::installRelations(*server);
        ksb::standin::installPeriods(*server);
        ksb::standin::installFiscalYears(*server);
        installMore(*server);
        server->start();
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
        ASSERT_TRUE(loginDemoUser(connection, *server));
        ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    }
    void TearDown() override { ClientVar::ServerClassName.clear(); }
    // Further handler families a test needs, added before the server serves.
    virtual void installMore(ksb::standin::StandinServer &) {}

    TKSBServerMethodsClient proxy() { return TKSBServerMethodsClient(&connection, false); }
    void sql(const QString &statement)
    {
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    ksb::datasnap::TDSConnection connection;
};
