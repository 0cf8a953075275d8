#pragma once

// The stand-in with its demo data, the demo user logged in with "Demo BV" and its fiscal
// year open, as the settings windows find them when the main menu opens them.

#include "DMForm.h"
#include "StandinServer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the stand-in's data file.
    QSqlQuery sql(const QString &statement);
    // The stored slots of a parameter row, "oms|par1|par2|getal1|getal2|datum1|datum2";
    // "<none>" for a missing row. table is "ksbpm1", or "bjpm1" (fiscal year 1).
    QString row(int nr, const QString &table = QStringLiteral("ksbpm1"));
    // The demo user's level in the dossier, on the server and in the client.
    void setLevel(int level);
    // The texts of the messages shown since the last call (other dialogs are left out).
    QStringList takeMessages();

    // The chart of accounts that B_AR_Get answers: account and description.
    void setChart(const QList<std::pair<QString, QString>> &accounts);

    QTemporaryDir tmp;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;

private:
    std::mutex m_chartLock;
    QList<std::pair<QString, QString>> m_chart;
};
