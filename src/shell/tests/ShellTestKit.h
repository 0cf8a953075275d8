#pragma once

// What the shell's test fixtures share: a program folder of their own and the login.

#include "Main.h"

#include "ApplicationServer.h"
#include "Assets.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "LoginMain.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <QObject>

// The presenter scripted and empty, and the current folder a program folder "prog" in
// `tmp` whose "Local.Par" names the data root "data" beside it; `oldCurrent` gets the
// folder to return to.
inline void enterProgramFolder(const QTemporaryDir &tmp, QString &oldCurrent)
{
    ksb::ui::Presenter::instance().reset();
    ksb::ui::Presenter::instance().setScripted(true);
    oldCurrent = QDir::currentPath();
    QDir(tmp.path()).mkpath(QStringLiteral("prog"));
    QDir::setCurrent(tmp.filePath(QStringLiteral("prog")));
    ksb::rtl::writeTextFileLines(tmp.filePath(QStringLiteral("prog/Local.Par")), {tmp.filePath(QStringLiteral("data"))});
}

// The whole application server on a copy of the seeded demo in `tmp` (with the demo's
// fixed-asset register), started on a free port.
inline std::unique_ptr<ksb::standin::StandinServer> startDemoServer(const QTemporaryDir &tmp)
{
    ksb::standin::Options options;
    options.dataFile = tmp.filePath(QStringLiteral("standin.db"));
    ksb::standin::copySeededDemo(options.dataFile);
    options.appPort = 0;
    auto server = std::make_unique<ksb::standin::StandinServer>(options);
    ksb::standin::installApplicationServer(*server);
    ksb::standin::seedAssetsDemo(*server);
    server->start();
    return server;
}

// A session of `login` (password "demo1234" of customer 1000) on the stand-in's
// application server at `appPort`, made as the login window makes it, with the rights
// level given, then handed over to the main window as a confirmed login window does.
inline void handOverLogin(TDMForm &dm, TMainForm &form, int appPort, const QString &login, TUserLevel level)
{
    using namespace ClientVar;
    auto *c = dm.DSConnection();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(appPort);
    c->setUserName(QStringLiteral("KSB"));
    c->Open();
    KlantID = 1000;
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    UserLoginName = login;
    UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
    TQuarnelMethodsClient proxy(c, false);
    auto result = proxy.QV_Login(1000, login, ksb::session::WirePassword(QDate::currentDate(), UserPassHash));
    ASSERT_TRUE(result && result->IsSuccess);
    SessionID = result->SessionID;
    UserFullName = result->UserFullName;
    KSBLevel = level;
    LoginKSBLevel = level;
    QObject sender;
    sender.setProperty("ModalResult", 1);
    form.LoginFinished(&sender);
}
