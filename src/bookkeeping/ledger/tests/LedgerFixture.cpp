#include "LedgerFixture.h"

#include "DossierTables.h"
#include "ParameterRows.h"
#include "ShellMethods.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

void LedgerFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ksb::ui::Presenter::instance().reset();
    ksb::ui::Presenter::instance().setScripted(true);
    ksb::standin::Options options;
    options.dataFile = dir.filePath(QStringLiteral("standin.db"));
    options.demo = true;
    options.appPort = 0;
    server = std::make_unique<ksb::standin::StandinServer>(options);
    ksb::standin::registerJobHandlers(*server);
    ksb::standin::registerParameterRowHandlers(*server);
    ksb::standin::installShellMethods(*server);
    ksb::standin::installDossierTables(*server);
    server->start();
    jobs = std::make_unique<ksb::standin::JobHttpServer>(*server, ksb::standin::JobHttpOptions{});
    jobs->start();

    using namespace ClientVar;
    ResetLoginVars();
    ResetDossierVars();
    ResetBoekjaarVars();
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    KlantID = 1000;
    DossierID = 1;
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;
    UserSchaal = 100;
    AantalRecords = 25;
    FormatB = QStringLiteral("#,##0.00");
    DefaultAPIEndpoint = QStringLiteral("http://127.0.0.1:%1/").arg(jobs->port());
    BJnr = 1;
    BJVanDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
    BJTotDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 12, 31));
    BJKanErGeboektWorden = true;

    dm = std::make_unique<TDMForm>();
    auto *c = dm->DSConnection();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(server->appPort());
    c->setUserName(QStringLiteral("KSB"));
    c->Open();
    loginAs(QStringLiteral("demo"));
    dm->LeesKSBPar(false, true, true, false, false);
    dm->LeesBJtabellen(false, true, true, false, false);
}

void LedgerFixture::TearDown()
{
    if (dm)
        dm->StopJobPoller();
    dm.reset();
    if (jobs)
        jobs->stop();
    if (server)
        server->stop();
    ksb::ui::Presenter::instance().reset();
}

void LedgerFixture::loginAs(const QString &login)
{
    ksb::standin::Session s = server->createSession(1000, login, login == QLatin1String("demo"));
    s.dossierId = 1;
    server->saveSessionDossier(s);
    // The fiscal year is kept only once the session is in its dossier.
    s.fiscalYear = 1;
    server->saveSessionDossier(s);
    dm->DSConnection()->setSessionId(s.token);
    ClientVar::UserLoginName = login;
    ClientVar::KSBLevel = login == QLatin1String("demo") ? ulAdmin : ulViewer;
}

QStringList LedgerFixture::column(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void LedgerFixture::book(const QString &brs, double debit, double credit, int status, const QDate &date)
{
    ++volgnr;
    const double datum = ksb::rtl::dateToDateTime(date.isValid() ? date : QDate::currentDate());
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                             "(1, 1, 'D', 'DIV', ?, ?)"));
    q.addBindValue(volgnr);
    q.addBindValue(status);
    ASSERT_TRUE(q.exec());
    q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, datum, db, cr) "
                             "VALUES (1, 1, 'D', 'DIV', ?, 1, ?, ?, ?, ?)"));
    for (const QVariant &v : QVariantList{volgnr, brs, datum, debit, credit})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec());
}

QStringList LedgerFixture::messages()
{
    QStringList texts;
    for (const auto &shown : ksb::ui::Presenter::instance().takeHistory())
        if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
            texts << shown.text;
    return texts;
}

bool LedgerFixture::waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
