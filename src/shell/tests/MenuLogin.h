#pragma once

// The login of the shell's tests: a session of `login` (password "demo1234" of customer
// 1000) on the stand-in's application server at `appPort`, made as the login window makes
// it, with the rights level given, then handed over to the main window as a confirmed
// login window does.

#include "Main.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "LoginMain.h"
#include "QuarnelMethods.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QObject>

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
