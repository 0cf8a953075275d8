#pragma once

// The demo dossier of DemoDossierFixture opened the way the main menu opens it: the demo
// user logged in with the password, "Demo BV" and its fiscal year opened by the data
// module, as the settings windows find them. The dossier knows four countries: Belgium,
// the Netherlands and France in the EU, and the United States. Message dialogs are
// answered with their first button.

#include "DemoDossierFixture.h"

#include <QSqlQuery>

#include <mutex>

class SettingsFixture : public DemoDossierFixture {
protected:
    void prepareServer() override;
    void setClientState() override;
    void openDossier() override;

    // Runs a statement on the stand-in's data file.
    QSqlQuery sql(const QString &statement);
    // The stored slots of a parameter row, "oms|par1|par2|getal1|getal2|datum1|datum2";
    // "<none>" for a missing row. table is "ksbpm1", or "bjpm1" (fiscal year 1).
    QString row(int nr, const QString &table = QStringLiteral("ksbpm1"));
    // The demo user's level in the dossier, on the server and in the client.
    void setLevel(int level);
    // The texts of the messages shown since the last call (other dialogs are left out).
    QStringList takeMessages() { return messages(); }

    // The chart of accounts that B_AR_Get answers: account and description.
    void setChart(const QList<std::pair<QString, QString>> &accounts);

    // The fixture's temporary folder (the Par folder lives in it).
    QTemporaryDir &tmp = dir;

private:
    std::mutex m_chartLock;
    QList<std::pair<QString, QString>> m_chart;
};

// Texts of the tests are written in UTF-8.
inline QString S(const char *t)
{
    return QString::fromUtf8(t);
}
