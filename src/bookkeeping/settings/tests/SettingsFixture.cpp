#include "SettingsFixture.h"

#include "BookkeepingSettings.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "DossierTables.h"
#include "LoginContract.h"
#include "MemTable.h"
#include "ParameterRows.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"
#include "SessionSettings.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QDialog>
#include <QDir>

using namespace ClientVar;
using ksb::ui::Presenter;

void SettingsFixture::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    Presenter::instance().reset();
    Presenter::instance().setScripted(true);
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    ParFolder = tmp.path() + QStringLiteral("/Par/");
    QDir().mkpath(ParFolder);

    ksb::standin::Options options;
    options.dataFile = tmp.filePath(QStringLiteral("standin.db"));
    options.demo = true;
    options.appPort = 0;
    server = std::make_unique<ksb::standin::StandinServer>(options);
    ksb::standin::installLoginContract(*server);
    ksb::standin::registerParameterRowHandlers(*server);
    ksb::standin::installDossierTables(*server);
    ksb::standin::installBookkeepingSettings(*server);
    server->addHandler(QStringLiteral("B_AR_Get"), [this](ksb::standin::Call &c) {
        using FT = ksb::memtable::FieldType;
        auto t = std::make_unique<ksb::memtable::TFDMemTable>();
        t->AddField(QStringLiteral("brs"), FT::String, 6);
        t->AddField(QStringLiteral("oms"), FT::String, 40);
        t->Open();
        std::lock_guard lock(m_chartLock);
        for (const auto &[brs, oms] : m_chart) {
            t->Append();
            t->FieldByName(QStringLiteral("brs")).SetAsString(brs);
            t->FieldByName(QStringLiteral("oms")).SetAsString(oms);
            t->Post();
        }
        auto result = ksb::datasnap::makeRecord<TResult>();
        result->IsSuccess = true;
        c.setRecord(c.ordinalOf("pResult"), *result);
        ksb::datasnap::TFDJSONDataSets sets;
        sets.Add(QStringLiteral("QRY"), std::move(t));
        c.setDataSets(c.resultOrdinal(), sets);
    });
    server->start();

    ResetLoginVars();
    ResetDossierVars();
    ResetBoekjaarVars();
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    KlantID = 1000;
    UserLoginName = QStringLiteral("demo");
    UserSchaal = 100;
    WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    ConnMaxCount = -1;
    ConnMaxSeconds = -1;

    dm = std::make_unique<TDMForm>();
    dm->BGJobs->FirstPauseMs = 600000;
    auto *connection = dm->DSConnection();
    connection->setHostName(QStringLiteral("127.0.0.1"));
    connection->setPort(server->appPort());
    connection->setUserName(QStringLiteral("KSB"));
    connection->Open();
    UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
    TQuarnelMethodsClient login(connection, false);
    const auto answer = login.QV_Login(1000, UserLoginName, ksb::session::WirePassword(QDate::currentDate(), UserPassHash));
    ASSERT_TRUE(answer && answer->IsSuccess);
    SessionID = answer->SessionID;
    {
        TKSBServerMethodsClient proxy(connection, false);
        ASSERT_TRUE(proxy.B_OpenSession(1, QString())->IsSuccess);
    }
    DossierID = 1;
    UserParID = 1;
    KSBLevel = ulAdmin;
    ASSERT_TRUE(dm->OpenKSBDossier());
    dm->OpenBoekjaar(1);
    ASSERT_EQ(BJnr, 1);
    takeMessages();
}

void SettingsFixture::TearDown()
{
    dm.reset();
    server.reset();
    Presenter::instance().reset();
}

QSqlQuery SettingsFixture::sql(const QString &statement)
{
    QSqlQuery q(server->storage().db());
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
    return q;
}

QString SettingsFixture::row(int nr, const QString &table)
{
    QSqlQuery q = sql(QStringLiteral("SELECT oms, par1, par2, getal1, getal2, datum1, datum2 FROM %1 WHERE dossierid = 1 "
                                     "AND nr = %2%3")
                          .arg(table)
                          .arg(nr)
                          .arg(table == QLatin1String("bjpm1") ? QStringLiteral(" AND bjnr = 1") : QString()));
    if (!q.next())
        return QStringLiteral("<none>");
    QStringList parts;
    for (int i = 0; i < 7; ++i)
        parts << q.value(i).toString();
    return parts.join(QLatin1Char('|'));
}

void SettingsFixture::setLevel(int level)
{
    sql(QStringLiteral("UPDATE users SET level = %1 WHERE loginname = 'demo'").arg(level));
    KSBLevel = static_cast<TUserLevel>(level);
}

QStringList SettingsFixture::takeMessages()
{
    QStringList texts;
    for (const auto &shown : Presenter::instance().takeHistory())
        if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
            texts << shown.text;
    return texts;
}

void SettingsFixture::setChart(const QList<std::pair<QString, QString>> &accounts)
{
    std::lock_guard lock(m_chartLock);
    m_chart = accounts;
}
