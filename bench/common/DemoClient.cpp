#include "DemoClient.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "DossierTables.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"
#include "SessionSettings.h"
#include "ShellMethods.h"
#include "TextFile.h"

#include <QDate>
#include <QDir>

#include <stdexcept>

namespace ksb::bench {

DemoClient::DemoClient(const std::function<void(ksb::standin::StandinServer &)> &install,
                       const std::function<void(QSqlDatabase)> &seed)
{
    using namespace ClientVar;
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    // Local.Par is written by relative name, so the directory change has to come before it.
    QDir::setCurrent(dir.filePath(QStringLiteral("prog")));
    ksb::rtl::writeTextFileLines(QStringLiteral("Local.Par"), {dir.filePath(QStringLiteral("data"))});
    ksb::standin::Options o;
    o.dataFile = dir.filePath(QStringLiteral("bench.db"));
    o.demo = true;
    // Port 0 leaves the choice of a free port to the system; the client asks appPort() for the
    // real one after the start.
    o.appPort = 0;
    server = std::make_unique<ksb::standin::StandinServer>(o);
    ksb::standin::installLoginContract(*server);
    ksb::standin::registerJobHandlers(*server);
    ksb::standin::registerParameterRowHandlers(*server);
    ksb::standin::installShellMethods(*server);
    ksb::standin::installDossierTables(*server);
    if (install)
        install(*server);
    if (seed)
        seed(server->storage().db());
    server->start();

    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    KlantID = 1000;
    UserLoginName = QStringLiteral("demo");
    KSBLevel = LoginKSBLevel = ulAdmin;
    UserSchaal = 100;
    WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    ConnMaxCount = ConnMaxSeconds = -1;
    ksb::ui::Presenter::instance().setScripted(true);
    dm = std::make_unique<TDMForm>();
    dm->Install();
    auto *c = dm->DSConnection();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(server->appPort());
    c->setUserName(QStringLiteral("KSB"));
    c->Open();
    UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
    TQuarnelMethodsClient login(c, false);
    if (!login.QV_Login(1000, QStringLiteral("demo"), ksb::session::WirePassword(QDate::currentDate(), UserPassHash))
             ->IsSuccess)
        throw std::runtime_error("login on the stand-in failed");
    TKSBServerMethodsClient proxy(c, false);
    proxy.B_OpenSession(1, QString());
    // OpenKSBDossier takes no argument, so the dossier is set in the global first.
    DossierID = 1;
    // If this throws, close() is not run; the members are destroyed in reverse order of
    // declaration: data module, server, directory.
    if (!dm->OpenKSBDossier())
        throw std::runtime_error("the demo dossier did not open");
    dm->OpenBoekjaar(1);
    dm->StopJobPoller();
}

void DemoClient::close()
{
    dm.reset();
    server->stop();
}

} // namespace ksb::bench
