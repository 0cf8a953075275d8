/*
 * Extends the demo dossier set-up with what the e-invoicing window tests share: client settings,
 * database helpers and an optional screenshot. setClientState runs the base class first and then
 * adds a standing message box answer, a Par folder and the grid colours. The other helpers build
 * on sql: row reads through it and setLevel writes through it, so a statement that fails shows up
 * as a test failure with its text.
 */
#include "EInvoicingFixture.h"

#include "ClientVar.h"
#include "Presenter.h"

#include <QDialog>
#include <QDir>
#include <QTest>
#include <QWidget>

using namespace ClientVar;

void EInvoicingFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    ksb::ui::Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    ParFolder = dir.path() + QStringLiteral("/Par/");
    QDir().mkpath(ParFolder);
    // The grid colours of a user without a style file, as the main window sets them.
    GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
    GridFillColor = 0xFFF0F5FB;
    GridBandFillColor = 0xFFE8ECF2;
    GridSelectedFontColor = 0xFFFFFFFF;
    GridSelectedFillColor = 0xFF69B4FF;
    GridFixedFillColor = 0xFFD8E1EA;
}

QSqlQuery EInvoicingFixture::sql(const QString &statement, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(statement);
    // Values fill the question marks by position, so their order must follow the statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << statement.toStdString();
    return q;
}

QString EInvoicingFixture::row(int nr)
{
    QSqlQuery q = sql(QStringLiteral("SELECT oms, par1, par2, getal1, getal2, datum1, datum2 FROM ksbpm1 WHERE "
                                     "dossierid = 1 AND nr = ?"),
        { nr });
    if (!q.next())
        return QStringLiteral("<none>");
    QStringList parts;
    for (int i = 0; i < 7; ++i)
        parts << q.value(i).toString();
    return parts.join(QLatin1Char('|'));
}

void EInvoicingFixture::setLevel(int level)
{
    // Table and KSBLevel change together, so that server and client judge the user by the same
    // level.
    sql(QStringLiteral("UPDATE users SET level = ? WHERE loginname = 'demo'"), { level });
    KSBLevel = static_cast<TUserLevel>(level);
}

void EInvoicingFixture::picture(QWidget *w, const QString &name)
{
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS");
    if (out.isEmpty())
        return;
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    w->grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}
