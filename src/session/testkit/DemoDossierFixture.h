#pragma once

// The demo stand-in serving the whole application server (with its job interface) and a
// data module connected to it whose session is a user's in dossier 1 ("Demo BV") with
// fiscal year 1 open: the client state set as after opening that dossier, the parameter
// caches read, the presenter scripted and empty. Module test fixtures derive from it and
// add what their windows need through the hooks below.

#include "DMForm.h"
#include "JobInterface.h"
#include "QStringPrinting.h"
#include "StandinServer.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DemoDossierFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Hooks, in the order SetUp calls them.
    // Handlers and data of the fixture's own, added once the application server's families
    // are installed (with their demo data) and before the stand-in starts. A handler with
    // the same method name replaces the server's.
    virtual void prepareServer() {}
    // The options of the job interface the stand-in serves; by default without an access key.
    virtual ksb::standin::JobHttpOptions jobOptions() const { return {}; }
    // The client state as after opening dossier 1 with fiscal year 1 (dossier, year and
    // its dates); the login variables are already reset and the customer and endpoints set.
    virtual void setClientState();
    // Brings the connected data module into the dossier: by default a session of the demo
    // administrator in dossier 1 and year 1, then readParameters().
    virtual void openDossier();
    // The parameter caches the module's windows read; by default the ledger groups, the
    // dossier's parameter rows and the year's two VAT tables (btwc and btwt).
    virtual void readParameters();

    // The client side of SetUp: the login variables reset, the client state set and a new
    // data module connected and brought into the dossier, as after a new start of the
    // application. The previous data module, if any, must be gone.
    void startClient();
    // A new session of `login` in dossier 1 and fiscal year 1 on the connection; the level
    // as the demo users have it ("demo" administrator, others viewer).
    void loginAs(const QString &login);
    QSqlDatabase db() { return server->storage().db(); }
    // Rows of a query's first column, as text.
    QStringList column(const QString &sql, const QVariantList &values = {});
    // The texts of the message dialogs shown since the last call (other dialogs are left out).
    QStringList messages();

    // Runs the event loop until the condition holds; false once ms have passed without it.
    static bool waitFor(const std::function<bool()> &condition, int ms = 5000);

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<ksb::standin::JobHttpServer> jobs;
    std::unique_ptr<TDMForm> dm;
};
