#pragma once

// "Quarnel5 XML-bestand uploaden naar Quarnel": one XML import file in the suite's own
// format posted unchanged to the upload interface ("uploadqv5xml"), which makes an import
// file of the dossier of it. Every upload's outcome goes to the log with date and time;
// the window stays open for further files. The dossier's key is kept, never shown.

#include "ScaledDialog.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;

class TIMP1002Form : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIMP1002Form)
public:
    TIMP1002Form(TDMForm *dm, QWidget *owner);

    void StelIn(const QString &pSoortDoc, const QString &pAPIKey);
    void ChooseFile();
    void Upload();

    QString CurrSoortDoc, CurrLocalFolder;
    // The outcome of the last upload: 400 for a name that is no XML file, 999 with the
    // error's text when no answer came.
    int HTTPLastStatusCode = 0;
    QString HTTPLastStatusText, HTTPLastData;

    QLineEdit *EDfname;
    QPushButton *BTNfname, *BTNupload;
    QPlainTextEdit *MEMOr;

private:
    void Log(const QString &text);

    TDMForm *m_dm; // not owned
    QString m_apiKey;
};
