#pragma once

// The demo dossier with its fixed-asset register as the register's windows find it: the
// amount format, a bookable open year, the work date in it and the asset groups read.

#include "DemoDossierFixture.h"

#include <QDialog>
#include <QString>

class QWidget;

class AssetsFixture : public DemoDossierFixture {
protected:
    void prepareServer() override;
    void setClientState() override;
    void readParameters() override;

    // Answers the next message dialog with a button ("BTNja", "BTNok", ...).
    static void answerMessage(const char *button);
    static void click(QWidget *w);
    double number(const QString &sql) { return column(sql).value(0).toDouble(); }
    // Saves a picture of the window into the folder KSB_SCREENSHOT_DIR names, if any, to
    // look at how it shows the demo data.
    static void picture(QWidget *w, const QString &name);
};
