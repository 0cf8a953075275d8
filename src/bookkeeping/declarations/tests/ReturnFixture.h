#pragma once

// The demo stand-in and a data module in dossier 1 ("Demo BV", a mixed taxable person)
// with fiscal year 1 open and its parameters read, the check texts in a Par folder and
// the presenter scripted. The demo holds two returns of this year: 1 (June, made) and 2
// (fourth quarter, checked, with a deduction ratio).

#include "DMForm.h"
#include "StandinServer.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TKSB3020Form;

class ReturnFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // More stand-in families a test needs, installed before the server starts.
    virtual void installMore() {}

    // A session of `login` ("demo" administrator or "kijker" viewer) in dossier 1.
    void loginAs(const QString &login);
    QSqlDatabase db() { return server->storage().db(); }
    QStringList column(const QString &sql, const QVariantList &values = {});
    void exec(const QString &sql, const QVariantList &values = {});
    // The editor opened on a return as the documents hub opens it (flags from the store).
    std::unique_ptr<TKSB3020Form> openReturn(int volgnr);
    // The texts of the message dialogs shown since the last call.
    QStringList messages();

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
};
