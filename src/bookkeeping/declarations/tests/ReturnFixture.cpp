#include "ReturnFixture.h"

#include "DeclarationsWindows.h"
#include "DossierTables.h"
#include "KSB3020.h"
#include "ParameterRows.h"
#include "ShellMethods.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"
#include "QVBasisDM.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>

void ReturnFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    auto &presenter = ksb::ui::Presenter::instance();
    presenter.reset();
    presenter.setScripted(true);
    ksb::standin::Options options;
    options.dataFile = dir.filePath(QStringLiteral("standin.db"));
    options.demo = true;
    options.appPort = 0;
    server = std::make_unique<ksb::standin::StandinServer>(options);
    ksb::standin::registerParameterRowHandlers(*server);
    ksb::standin::installShellMethods(*server);
    ksb::standin::installDossierTables(*server);
    installMore();
    server->start();

    using namespace ClientVar;
    ResetLoginVars();
    ResetDossierVars();
    ResetBoekjaarVars();
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    KlantID = 1000;
    DossierID = 1;
    UserSchaal = 100;
    GridRowHeight = 24;
    ParFolder = dir.filePath(QStringLiteral("Par")) + u'/';
    DownloadFolder = dir.filePath(QStringLiteral("Download")) + u'/';
    TempFolder = dir.filePath(QStringLiteral("Temp")) + u'/';
    QDir().mkpath(ParFolder);
    RegisterDeclarationsWindows(nullptr);
    TQVBasisDM::LoadQVResource(QStringLiteral("CONTROLEBTW"), ParFolder + QStringLiteral("ControleBTWA2.txt"));
    BJnr = 1;
    BJVanDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
    BJTotDatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 12, 31));

    dm = std::make_unique<TDMForm>();
    auto *c = dm->DSConnection();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(server->appPort());
    c->setUserName(QStringLiteral("KSB"));
    c->Open();
    loginAs(QStringLiteral("demo"));
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, true, false, false, false, false, false, false));
    ASSERT_TRUE(dm->LeesKSBPar(false, false, true, false, false));
    ASSERT_TRUE(dm->LeesBJtabellen(false, false, true, false, false));
}

void ReturnFixture::TearDown()
{
    dm.reset();
    if (server)
        server->stop();
    ksb::ui::Presenter::instance().reset();
}

void ReturnFixture::loginAs(const QString &login)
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

QStringList ReturnFixture::column(const QString &sql, const QVariantList &values)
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

void ReturnFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString();
}

std::unique_ptr<TKSB3020Form> ReturnFixture::openReturn(int volgnr)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT jaar, kw, status, oms, nihil, restit, payment, comment, opm FROM btwah "
                             "WHERE dossierid = 1 AND volgnr = ?"));
    q.addBindValue(volgnr);
    EXPECT_TRUE(q.exec() && q.next());
    auto form = std::make_unique<TKSB3020Form>(dm.get());
    form->OpenAangifte(volgnr, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toBool(), q.value(5).toBool(), q.value(6).toBool(), q.value(7).toString(),
                       q.value(8).toString());
    return form;
}

QStringList ReturnFixture::messages()
{
    QStringList texts;
    for (const auto &shown : ksb::ui::Presenter::instance().takeHistory())
        if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
            texts << shown.text;
    return texts;
}
