#pragma once

// The demo dossier of DemoDossierFixture with the e-invoicing windows registered: message
// dialogs are answered with their first button and their texts collected.

#include "DemoDossierFixture.h"

#include <QSqlQuery>

class QWidget;

class EInvoicingFixture : public DemoDossierFixture {
protected:
    void setClientState() override;

    // Runs a statement on the stand-in's data file.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {});
    // A parameter row as "oms|par1|par2|getal1|getal2|datum1|datum2"; "<none>" when missing.
    QString row(int nr);
    // The demo user's level in the dossier, on the server and in the client.
    void setLevel(int level);
    // With KSB_SCREENSHOTS set, the window as shown, saved there as name.png.
    static void picture(QWidget *w, const QString &name);
};
