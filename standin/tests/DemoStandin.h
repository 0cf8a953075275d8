#pragma once

// A stand-in in process with the demo data and the handler families a fixture installs,
// and the demo user logged in with "Demo BV" (dossier 1) open: the common frame of the
// fixtures that call the application server as the client does.

#include "ApplicationServer.h"
#include "DemoLogin.h"
#include "StandinServer.h"

#include "ClientVar.h"
#include "DSConnection.h"
#include "ServerMethods.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The options of a stand-in in process on the demo data: its file in `dir`, its
// application port any free one.
inline ksb::standin::Options demoOptions(const QTemporaryDir &dir)
{
    ksb::standin::Options o;
    o.dataFile = dir.filePath(QStringLiteral("standin.db"));
    o.demo = true;
    o.appPort = 0;
    return o;
}

// The same on a copy of the demo as the whole application server seeds it, made once for
// the test program (copySeededDemo): install every family on it with installApplicationServer.
inline ksb::standin::Options seededDemoOptions(const QTemporaryDir &dir)
{
    ksb::standin::Options o = demoOptions(dir);
    ksb::standin::copySeededDemo(o.dataFile);
    o.demo = false;
    return o;
}

class DemoStandinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<ksb::standin::StandinServer>(options());
        install(*server);
        server->start();
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
        ASSERT_TRUE(loginDemoUser(connection, *server));
        ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    }
    void TearDown() override { ClientVar::ServerClassName.clear(); }
    // The handler families the fixture's tests call, installed before the server starts.
    virtual void install(ksb::standin::StandinServer &s) = 0;
    // The stand-in's options: by default the demo, seeded by the families installed.
    virtual ksb::standin::Options options() { return demoOptions(dir); }

    TKSBServerMethodsClient proxy() { return TKSBServerMethodsClient(&connection, false); }

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    ksb::datasnap::TDSConnection connection;
};

// The demo stand-in with the whole application server, on the demo seeded once.
class WholeDemoStandinTest : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }
    ksb::standin::Options options() override { return seededDemoOptions(dir); }
};
