#include "JobsFixture.h"

#include "DossierTables.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "Marshal.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

void JobsFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ksb::standin::Options options;
    options.dataFile = dir.filePath(QStringLiteral("standin.db"));
    options.demo = true;
    options.appPort = 0;
    server = std::make_unique<ksb::standin::StandinServer>(options);
    ksb::standin::registerJobHandlers(*server);
    ksb::standin::installDossierTables(*server);
    server->start();
    jobs = std::make_unique<ksb::standin::JobHttpServer>(*server, ksb::standin::JobHttpOptions{});
    jobs->start();

    connection = std::make_unique<ksb::datasnap::TDSConnection>();
    connection->setHostName(QStringLiteral("127.0.0.1"));
    connection->setPort(server->appPort());
    ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
    ClientVar::ApplicationName = QStringLiteral("KSB");
    ClientVar::KlantID = 1000;
    ClientVar::DefaultAPIEndpoint = QStringLiteral("http://127.0.0.1:%1/").arg(jobs->port());
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
    QDir(dir.path()).mkpath(QStringLiteral("Downloads"));
    ClientVar::TempFolder = dir.filePath(QStringLiteral("Temp")) + u'/';
    ClientVar::DownloadFolder = dir.filePath(QStringLiteral("Downloads")) + u'/';
    loginAs(QStringLiteral("demo"), true);
    ksb::ui::Presenter::instance().reset();
}

void JobsFixture::TearDown()
{
    ksb::ui::Presenter::instance().reset();
    connection.reset();
    if (jobs)
        jobs->stop();
    if (server)
        server->stop();
}

void JobsFixture::loginAs(const QString &login, bool admin, int dossierId)
{
    session = server->createSession(1000, login, admin);
    session.dossierId = dossierId;
    server->saveSessionDossier(session);
    connection->setSessionId(session.token);
    ClientVar::UserLoginName = login;
    ClientVar::DossierID = dossierId;
    ClientVar::KSBLevel = admin ? ulAdmin : ulUser;
    ClientVar::UserFullName = login == QLatin1String("demo") ? QStringLiteral("Demo Gebruiker") : QStringLiteral("Kijker");
}

int JobsFixture::insertJob(const QString &user, int soort, int method, int status, const QString &rnaam,
                           const QString &errorlog, int dossierId)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO agsm (klantid, dossierid, gebruiker, module, soort, method, status, "
                             "aangemaakt, params, errorlog, resultaat) VALUES (1000, ?, ?, 'KSB', ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(dossierId);
    q.addBindValue(user);
    q.addBindValue(soort);
    q.addBindValue(method);
    q.addBindValue(status);
    q.addBindValue(ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    q.addBindValue(rnaam.isEmpty() ? QString()
                                   : QStringLiteral("{\"type\":\"BASE500Objects.TRPars\",\"id\":1,\"fields\":{\"RNaam\":\"%1\"}}")
                                         .arg(rnaam));
    q.addBindValue(errorlog.isNull() ? QStringLiteral("") : errorlog);
    auto result = ksb::datasnap::makeRecord<TResult>();
    result->IsSuccess = status != 99;
    result->ExtMss = status == 99 ? QStringLiteral("mislukt") : QString();
    result->IntMss = status == 99 ? QStringLiteral("detail") : QString();
    q.addBindValue(QString::fromUtf8(ksb::datasnap::toJson(*result)));
    EXPECT_TRUE(q.exec());
    return q.lastInsertId().toInt();
}

int JobsFixture::insertReport(const QString &user, const QString &rnaam, int rtype, int rsoort, const QString &fname,
                              double ts, int status)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO rapporten (klantid, dossierid, ts, rnr, rtype, rnaam, gebruiker, status, "
                             "rsoort, module, fname, content) VALUES (1000, 1, ?, 1, ?, ?, ?, ?, ?, 'KSB', ?, ?)"));
    q.addBindValue(ts < 0 ? ksb::rtl::toDateTime(QDateTime::currentDateTime()) : ts);
    q.addBindValue(rtype);
    q.addBindValue(rnaam);
    q.addBindValue(user);
    q.addBindValue(status);
    q.addBindValue(rsoort);
    q.addBindValue(fname);
    q.addBindValue(ksb::standin::smallPdf(rnaam));
    EXPECT_TRUE(q.exec());
    return q.lastInsertId().toInt();
}

int JobsFixture::jobStatus(int agsmid)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT status FROM agsm WHERE agsmid = ?"));
    q.addBindValue(agsmid);
    return q.exec() && q.next() ? q.value(0).toInt() : -999;
}

bool JobsFixture::waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}
