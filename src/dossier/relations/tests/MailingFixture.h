#pragma once

// The demo user in "Demo BV" on a stand-in in process with its loopback mail server, the
// dossier's caches loaded as after the chooser; dialogs answered through the presenter.

#include "DMForm.h"
#include "SessionSettings.h"

#include "ClientVar.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"

#include "DossierTables.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "RelationMailing.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "SmtpStandin.h"
#include "StandinServer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

class MailingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ksb::ui::Presenter::instance().reset();
        ksb::ui::Presenter::instance().setScripted(true);
        smtp.start();
        ksb::standin::Options options;
        options.dataFile = tmp.filePath(QStringLiteral("standin.db"));
        options.demo = true;
        options.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(options);
        ksb::standin::installLoginContract(*server);
        ksb::standin::registerJobHandlers(*server);
        ksb::standin::registerParameterRowHandlers(*server);
        ksb::standin::installShellMethods(*server);
        ksb::standin::installDossierTables(*server);
        ksb::standin::installRelations(*server);
        ksb::standin::installRelationMailing(*server, smtp.port());
        server->start();
        openDemoDossier();
        ClientVar::TempFolder = tmp.path() + QStringLiteral("/Temp/");
        QDir().mkpath(ClientVar::TempFolder);
    }
    void TearDown() override
    {
        dm.reset();
        server.reset();
        smtp.stop();
        ksb::ui::Presenter::instance().reset();
    }

    void openDemoDossier()
    {
        using namespace ClientVar;
        ResetLoginVars();
        ResetDossierVars();
        ResetBoekjaarVars();
        ServerClassName = QStringLiteral("TKSBServerMethods");
        ApplicationName = QStringLiteral("KSB");
        KlantID = 1000;
        UserLoginName = QStringLiteral("demo");
        UserFullName = QStringLiteral("Demo Boekhouder");
        UserEmailAddress = QStringLiteral("demo@kantoor.be");
        LoginKSBLevel = ulAdmin;
        KSBLevel = ulAdmin;
        UserSchaal = 100;
        WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        ConnMaxCount = -1;
        ConnMaxSeconds = -1;
        dm = std::make_unique<TDMForm>();
        dm->BGJobs->FirstPauseMs = 600000;
        auto &c = *dm->FDSconnection;
        c.setHostName(QStringLiteral("127.0.0.1"));
        c.setPort(server->appPort());
        c.setUserName(QStringLiteral("KSB"));
        c.Open();
        UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
        TQuarnelMethodsClient login(&c, false);
        const auto result =
            login.QV_Login(1000, QStringLiteral("demo"), ksb::session::WirePassword(QDate::currentDate(), UserPassHash));
        ASSERT_TRUE(result && result->IsSuccess);
        SessionID = result->SessionID;
        TKSBServerMethodsClient proxy(&c, false);
        ASSERT_TRUE(proxy.B_OpenSession(1, QString())->IsSuccess);
        DossierID = 1;
        UserParID = 1;
        ASSERT_TRUE(dm->OpenKSBDossier());
    }

    // The texts of the dialogs shown so far.
    static QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &s : ksb::ui::Presenter::instance().history())
            texts << s.text;
        return texts;
    }
    void sql(const QString &statement)
    {
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }

    QTemporaryDir tmp;
    ksb::standin::SmtpStandin smtp;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
};
