#pragma once

// The demo user's login on a stand-in in process, as the client's login sends it.

#include "StandinServer.h"

#include "DSConnection.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"

#include <QDate>

// A password of customer 1000 as the client sends it today.
inline QString wirePassword(const QString &password)
{
    const QDate d = QDate::currentDate();
    return MD5Hex(QString::number(d.year() + d.month() + d.day()), MD5Hex(QStringLiteral("1000"), password));
}

// Points the connection at the stand-in's application port as the client's application
// user and logs "demo" of customer 1000 in with "demo1234" and the wire password of
// today; false when the login is refused.
inline bool loginDemoUser(ksb::datasnap::TDSConnection &connection, const ksb::standin::StandinServer &server)
{
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(server.appPort());
    connection.setUserName(QStringLiteral("KSB"));
    const QString pass = wirePassword(QStringLiteral("demo1234"));
    TKSBServerMethodsClient proxy(&connection, false);
    const auto login = proxy.QV_Login(1000, QStringLiteral("demo"), pass);
    return login && login->IsSuccess;
}
