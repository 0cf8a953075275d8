#include "DemoUser.h"

#include "ClientVar.h"
#include "DSConnection.h"
#include "DateTime.h"
#include "QuarnelMethods.h"
#include "SessionSettings.h"

#include <QDate>

using namespace ClientVar;

void resetDemoClientState()
{
    ResetLoginVars();
    ResetDossierVars();
    ResetBoekjaarVars();
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    KlantID = 1000;
    UserLoginName = QStringLiteral("demo");
    LoginKSBLevel = ulAdmin;
    LoginCOMLevel = ulUser;
    // The levels in force stay at ulNone until a dossier is opened; they are then worked out from
    // the two login levels above.
    KSBLevel = ulNone;
    COMLevel = ulNone;
    DefaultDossier = 0;
    DossierID = 0;
    UserParID = 0;
    UserSchaal = 100;
    WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;
}

bool loginDemoUser(ksb::datasnap::TDSConnection &connection, int appPort)
{
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(appPort);
    connection.setUserName(QStringLiteral("KSB"));
    connection.setPassword(QString());
    connection.Open();
    UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
    TQuarnelMethodsClient proxy(&connection, false);
    const auto login = proxy.QV_Login(1000, QStringLiteral("demo"),
                                      ksb::session::WirePassword(QDate::currentDate(), UserPassHash));
    // A refused login leaves SessionID and UserFullName as they were, but the connection is open
    // and UserPassHash already replaced by then.
    if (!login || !login->IsSuccess)
        return false;
    SessionID = login->SessionID;
    UserFullName = login->UserFullName;
    return true;
}
