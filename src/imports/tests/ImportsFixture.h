#pragma once

// The demo dossier with its import files, the import and relations windows registered and
// the dossier's upload key allowing uploads: message dialogs are answered with their first
// button and their texts collected.

#include "DemoDossierFixture.h"

#include <QSqlQuery>

#include "IMP1000.h"

class ImportsFixture : public DemoDossierFixture {
protected:
    static constexpr const char *kKey = "Sleutel-voor-de-importbestanden-0123456789";

    void prepareServer() override;
    void setClientState() override;
    void openDossier() override;
    void TearDown() override;

    QSqlQuery sql(const QString &statement, const QVariantList &values = {});
    QString value(const QString &statement, const QVariantList &values = {});
    // The demo user's level in the dossier, on the server and in the client.
    void setLevel(int level);
    // The import files window of the kind, as the journals browser opens it.
    TIMP1000Form *openList(const char *kind = "A");
    // Saves the window's picture as `name`.png in the folder KSB_SCREENSHOTS names, if any.
    static void screenshot(QWidget *window, const char *name);

    std::unique_ptr<TIMP1000Form> list;
};
