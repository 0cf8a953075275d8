#pragma once

// The demo dossier of DemoDossierFixture opened the way the dossier chooser opens it: the
// demo user logged in with the password, "Demo BV" opened by the data module with its
// caches loaded and no fiscal year chosen, as the relations windows find it.

#include "DemoDossierFixture.h"

#include "SessionSettings.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"

#include <QDate>
#include <QSqlQuery>

class RelationsFixture : public DemoDossierFixture {
protected:
    // The dossier and its year are left to the data module, which opens the dossier in
    // openDossier().
    void setClientState() override
    {
        using namespace ClientVar;
        UserLoginName = QStringLiteral("demo");
        LoginKSBLevel = ulAdmin;
        KSBLevel = ulAdmin;
        WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    }

    void openDossier() override
    {
        using namespace ClientVar;
        dm->BGJobs->FirstPauseMs = 600000;
        auto &c = *dm->FDSconnection;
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

    // Runs a statement on the stand-in's data file.
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }

    // The fixture's temporary folder.
    QTemporaryDir &tmp = dir;
};
