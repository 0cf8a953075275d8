#pragma once

// A stand-in with the demo data, its HTTP job interface and a session of the demo user
// in dossier 1 ("Demo BV"), with the client state set as after opening that dossier.

#include "DSConnection.h"
#include "JobInterface.h"
#include "StandinServer.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class JobsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs the connection in as another user of the demo customer (the stand-in's session).
    void loginAs(const QString &login, bool admin, int dossierId = 1);
    // A job row as the job runner leaves it; returns its id.
    int insertJob(const QString &user, int soort, int method, int status, const QString &rnaam = QString(),
                  const QString &errorlog = QString(), int dossierId = 1);
    // A report in the archive; returns its number.
    int insertReport(const QString &user, const QString &rnaam, int rtype, int rsoort, const QString &fname,
                     double ts = -1, int status = 0);
    int jobStatus(int agsmid);
    QSqlDatabase db() { return server->storage().db(); }

public:
    // Runs the event loop until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()> &condition, int ms = 5000);

protected:

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<ksb::standin::JobHttpServer> jobs;
    std::unique_ptr<ksb::datasnap::TDSConnection> connection;
    ksb::standin::Session session;
};
