#pragma once

// "Documenten uploaden naar Quarnel boekhouding": the user chooses PDF and XML files and
// sends them, one after the other on a worker, to the scan journal of a purchase or sales
// journal of the open dossier through the suite's upload interface. Every file's result
// goes to the memo; accepted files leave the list (and, when asked, the disk), the others
// stay for another try. The dossier's key is kept for the uploads only, never shown.

#include "ScaledDialog.h"

#include <QString>

#include <atomic>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TDMForm;

class TKSB0022Form : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0022Form)
public:
    TKSB0022Form(TDMForm *dm, QWidget *owner);
    ~TKSB0022Form() override;

    // Set-up by the journals browser before it shows the window: the journal's kind, code
    // and scan journal, and the dossier's key.
    void StelIn(const QString &pSoortDoc, const QString &pDagb, const QString &pScanDagb, const QString &pAPIKey);

    // Step 1: files chosen in the file dialog, appended in its order.
    void ChooseFiles();
    // Step 2: the listed files sent on a worker; nothing while an upload runs.
    void StartUpload();
    bool ThreadBusy() const { return m_thread != nullptr; }

    // The last answer of the upload interface in this program: its body, status and
    // reason (400 "Geen PDF/XML bestand" for a file of another kind, 999 and the error's
    // text when no answer came).
    struct TLastAnswer {
        QString Body;
        int StatusCode = 0;
        QString Reason;
    };
    static TLastAnswer LastAnswer();

    QString SoortDoc, Dagb, ScanDagb, InitialFolder;

    QPushButton *BTNstap1, *BTNstap2, *BTNdelete, *BTNdeleteall;
    QListWidget *LBfiles;
    QProgressBar *AniIndicator;
    QCheckBox *CHBdeletefileafterupload;
    QPlainTextEdit *MEMOresults;

    // Closing waits for the file being sent; the files after it are not sent.
    void done(int result) override;

private:
    class TUploadThread;
    void ReportFile(const QString &pFile, int pStatus, const QString &pReason);
    void UploadEnded();
    void StopUpload();

    TDMForm *m_dm; // not owned
    QString m_apiKey;
    TUploadThread *m_thread = nullptr; // the running upload, owned
};
