#include "DemoDossierFixture.h"

#include "ApplicationServer.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "GridStyle.h"
#include "Presenter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

void DemoDossierFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ksb::ui::Presenter::instance().reset();
    ksb::ui::Presenter::instance().setScripted(true);
    // The grids look as the program shows them to a user without a style of his own.
    UseDefaultGridStyle();
    ksb::standin::Options options;
    options.dataFile = dir.filePath(QStringLiteral("standin.db"));
    // The demo as seeded once for this test program: each test gets a copy of its own.
    ksb::standin::copySeededDemo(options.dataFile);
    // Port 0 leaves the choice of a free port to the server; startClient asks for it with
    // appPort().
    options.appPort = 0;
    server = std::make_unique<ksb::standin::StandinServer>(options);
    ksb::standin::installApplicationServer(*server);
    prepareServer();
    // A fatal assertion inside a hook only leaves the hook, so SetUp has to stop here itself.
    if (HasFatalFailure())
        return;
    server->start();
    jobs = std::make_unique<ksb::standin::JobHttpServer>(*server, jobOptions());
    jobs->start();
    startClient();
}

void DemoDossierFixture::startClient()
{
    using namespace ClientVar;
    ResetLoginVars();
    ResetDossierVars();
    ResetBoekjaarVars();
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    KlantID = 1000;
    // Every call goes straight through; the connection test has its own tests.
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;
    UserSchaal = 100;
    // The port is known only once the job interface runs, so jobs must be started before
    // startClient().
    DefaultAPIEndpoint = QStringLiteral("http://127.0.0.1:%1/").arg(jobs->port());
    setClientState();
    if (HasFatalFailure())
        return;

    dm = std::make_unique<TDMForm>();
    auto *c = dm->DSConnection();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(server->appPort());
    c->setUserName(QStringLiteral("KSB"));
    c->Open();
    openDossier();
}

void DemoDossierFixture::TearDown()
{
    // Each part may be missing when SetUp stopped early. The poller and the data module go while
    // the servers they talk to still run.
    if (dm)
        dm->StopJobPoller();
    dm.reset();
    if (jobs)
        jobs->stop();
    if (server)
        server->stop();
    ksb::ui::Presenter::instance().reset();
}

void DemoDossierFixture::setClientState()
{
    using namespace ClientVar;
    DossierID = 1;
    BJnr = 1;
    // The year follows today's date, so tests must not expect a fixed one.
    BJVanDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
    BJTotDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 12, 31));
}

void DemoDossierFixture::openDossier()
{
    loginAs(QStringLiteral("demo"));
    readParameters();
}

void DemoDossierFixture::readParameters()
{
    dm->LeesKSBPar(false, true, true, false, false);
    dm->LeesBJtabellen(false, true, true, false, false);
}

void DemoDossierFixture::loginAs(const QString &login)
{
    ksb::standin::Session s = server->createSession(1000, login, login == QLatin1String("demo"));
    s.dossierId = 1;
    server->saveSessionDossier(s);
    // The fiscal year is kept only once the session is in its dossier.
    s.fiscalYear = 1;
    server->saveSessionDossier(s);
    // No login call is made: the session is created on the server and its token handed to the
    // connection.
    dm->DSConnection()->setSessionId(s.token);
    ClientVar::UserLoginName = login;
    ClientVar::KSBLevel = login == QLatin1String("demo") ? ulAdmin : ulViewer;
}

QStringList DemoDossierFixture::column(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a failed query
    // adds a failure and gives an empty list.
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList DemoDossierFixture::messages()
{
    QStringList texts;
    // Taking the history empties it, so the dialogs skipped here are gone for later calls too.
    for (const auto &shown : ksb::ui::Presenter::instance().takeHistory())
        if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
            texts << shown.text;
    return texts;
}

bool DemoDossierFixture::waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds gives true even with ms
    // at 0. The clock is read only between rounds, so a slow event handler can stretch the wait.
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
