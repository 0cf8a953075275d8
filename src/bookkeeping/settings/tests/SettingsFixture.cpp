#include "SettingsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "MemTable.h"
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

void SettingsFixture::prepareServer()
{
    // The country lists of the OSS and payment windows are checked against a short list.
    sql(QStringLiteral("DELETE FROM doslanden WHERE dossierid = 1 AND isoafk NOT IN ('BE', 'NL', 'FR', 'US')"));
    // The handler reads m_chart at each call, not when it is registered, so a test can call
    // setChart() at any later moment.
    server->addHandler(QStringLiteral("B_AR_Get"), [this](ksb::standin::Call &c) {
        using FT = ksb::memtable::FieldType;
        auto t = std::make_unique<ksb::memtable::TFDMemTable>();
        t->AddField(QStringLiteral("brs"), FT::String, 6);
        t->AddField(QStringLiteral("oms"), FT::String, 40);
        t->Open();
        // Held until the handler returns, so a call can't see a chart that is half replaced.
        std::lock_guard lock(m_chartLock);
        for (const auto &[brs, oms] : m_chart) {
            t->Append();
            t->FieldByName(QStringLiteral("brs")).SetAsString(brs);
            t->FieldByName(QStringLiteral("oms")).SetAsString(oms);
            t->Post();
        }
        auto result = ksb::datasnap::makeRecord<TResult>();
        result->IsSuccess = true;
        // The answer has two parts: the success record goes into the pResult parameter and the
        // table into the function result.
        c.setRecord(c.ordinalOf("pResult"), *result);
        ksb::datasnap::TFDJSONDataSets sets;
        sets.Add(QStringLiteral("QRY"), std::move(t));
        c.setDataSets(c.resultOrdinal(), sets);
    });
}

// The dossier and its year are left to the data module, which opens them in openDossier().
void SettingsFixture::setClientState()
{
    // A standing answer for message dialogs; tests that need another result register their own
    // script.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    ParFolder = tmp.path() + QStringLiteral("/Par/");
    QDir().mkpath(ParFolder);
    UserLoginName = QStringLiteral("demo");
    WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
}

void SettingsFixture::openDossier()
{
    // 600000 ms is ten minutes, which keeps the background jobs from starting in the middle of a
    // test.
    dm->BGJobs->FirstPauseMs = 600000;
    auto *connection = dm->DSConnection();
    UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
    TQuarnelMethodsClient login(connection, false);
    // The wire password is derived from today's date and the hash, so the hash has to be set
    // first.
    const auto answer = login.QV_Login(1000, UserLoginName, ksb::session::WirePassword(QDate::currentDate(), UserPassHash));
    ASSERT_TRUE(answer && answer->IsSuccess);
    SessionID = answer->SessionID;
    {
        TKSBServerMethodsClient proxy(connection, false);
        ASSERT_TRUE(proxy.B_OpenSession(1, QString())->IsSuccess);
    }
    // OpenKSBDossier() takes no arguments; dossier, user and level are put in the globals before
    // it is called.
    DossierID = 1;
    UserParID = 1;
    KSBLevel = ulAdmin;
    ASSERT_TRUE(dm->OpenKSBDossier());
    dm->OpenBoekjaar(1);
    ASSERT_EQ(BJnr, 1);
    // Messages from the opening itself are dropped, so a test counts its own.
    takeMessages();
}

// A failing statement marks the test as failed but still returns the query, whose next() then
// gives false. The query stands before its first row.
QSqlQuery SettingsFixture::sql(const QString &statement)
{
    QSqlQuery q(server->storage().db());
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
    return q;
}

// The year condition is added for bjpm1 alone: row(5, "bjpm1") ends in "AND nr = 5 AND bjnr = 1",
// while for ksbpm1 the third placeholder becomes empty.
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

// The cast is unchecked, so the level has to be a value of TUserLevel.
void SettingsFixture::setLevel(int level)
{
    sql(QStringLiteral("UPDATE users SET level = %1 WHERE loginname = 'demo'").arg(level));
    KSBLevel = static_cast<TUserLevel>(level);
}

void SettingsFixture::setChart(const QList<std::pair<QString, QString>> &accounts)
{
    std::lock_guard lock(m_chartLock);
    m_chart = accounts;
}
