#pragma once

// The demo stand-in (with its job interface) and a data module whose session is the demo
// user's in dossier 1 ("Demo BV") with fiscal year 1 open, the client state set as after
// opening that dossier; the presenter scripted and empty.

#include "DMForm.h"
#include "JobInterface.h"
#include "StandinServer.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

class LedgerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new session of `login` on the connection (level as the demo users have it).
    void loginAs(const QString &login);
    QSqlDatabase db() { return server->storage().db(); }
    // Rows of a query's first column, as text.
    QStringList column(const QString &sql, const QVariantList &values = {});
    // A booked (status 2) or provisional document line on an account.
    void book(const QString &brs, double db, double cr, int status = 2, const QDate &date = QDate());
    // The texts of the message dialogs shown since the last call.
    QStringList messages();

    static bool waitFor(const std::function<bool()> &condition, int ms = 5000);

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<ksb::standin::JobHttpServer> jobs;
    std::unique_ptr<TDMForm> dm;
    int volgnr = 0;
};
