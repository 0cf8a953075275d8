/*
 * Builds on the demo dossier: the overrides call the base step and add what the import windows
 * need, and the helpers run SQL on the server's database or open windows on the client's data
 * module. `value` and `setLevel` both go through `sql`, where a failed statement marks the test
 * failed but does not stop it.
 */
#include "ImportsFixture.h"

#include "ClientVar.h"
#include "IMP1000.h"
#include "ImportsWindows.h"
#include "Presenter.h"
#include "RelationsWindows.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QTest>

using namespace ClientVar;

void ImportsFixture::prepareServer()
{
    sql(QStringLiteral("UPDATE dosapi SET apikey = ?, kind = 1 WHERE dossierid = 1"), {QLatin1String(kKey)});
}

void ImportsFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    ksb::ui::Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
}

void ImportsFixture::openDossier()
{
    DemoDossierFixture::openDossier();
    // Background jobs may be absent; where they exist, short pauses keep the tests from waiting on
    // them.
    if (dm->BGJobs) {
        dm->BGJobs->FirstPauseMs = 20;
        dm->BGJobs->PauseMs = 20;
    }
    RegisterImportsWindows(dm.get());
    RegisterRelationsWindows(dm.get());
}

void ImportsFixture::TearDown()
{
    // The list window goes first, while what the base class set up still exists.
    list.reset();
    DemoDossierFixture::TearDown();
}

QSqlQuery ImportsFixture::sql(const QString &statement, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(statement);
    // Values bind by position, so their order must follow the question marks.
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << statement.toStdString();
    return q;
}

QString ImportsFixture::value(const QString &statement, const QVariantList &values)
{
    QSqlQuery q = sql(statement, values);
    // No row and a NULL value both come back as an empty string.
    return q.next() ? q.value(0).toString() : QString();
}

void ImportsFixture::setLevel(int level)
{
    sql(QStringLiteral("UPDATE users SET level = ? WHERE loginname = 'demo'"), {level});
    KSBLevel = static_cast<TUserLevel>(level);
}

TIMP1000Form *ImportsFixture::openList(const char *kind)
{
    const auto *opener = ksb::session::findOpener(QStringLiteral("TIMP1000Form"));
    EXPECT_NE(opener, nullptr);
    // Replaces any earlier list window, so pointers from a previous call end here.
    list.reset(qobject_cast<TIMP1000Form *>(opener->create(nullptr)));
    EXPECT_TRUE(opener->entry(list.get(), QStringLiteral("StelIn"), {QLatin1String(kind)}));
    list->show();
    return list.get();
}

void ImportsFixture::screenshot(QWidget *window, const char *name)
{
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS");
    if (out.isEmpty())
        return;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    window->grab().save(out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}
