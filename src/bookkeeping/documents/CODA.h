#pragma once

// "CODA bestanden inlezen": counts the bank statement files waiting in the dossier's
// watch folder (plain files and the statement members of ZIP archives), and on "Ok"
// unpacks the archives and sends the statement files one at a time to the server on a
// worker thread, logging each outcome. A file the server accepted gets the extension
// ".old"; a refused one stays for the next time. Afterwards the server's check of the
// received files is queued as a background job. Closing is refused during the upload.

#include <QDialog>
#include <QStringList>
#include <QThread>

#include <atomic>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QGroupBox;
class QTabWidget;
class TDMForm;

// The outcome of one upload, handed to the window.
struct TCodaUpload {
    QString fileName;
    bool ok = false;
    QString ExtMss, IntMss;
};
Q_DECLARE_METATYPE(TCodaUpload)

class TUploadTHread : public QThread {
    Q_OBJECT
public:
    TUploadTHread(TDMForm *dm, const QString &folder, const QString &par1, QObject *parent = nullptr);
    void requestStop() { m_stop = true; }

signals:
    // Queued to the window: a file was sent (accepted or refused), or a line for the log.
    void OnUpload(const TCodaUpload &result);
    void OnLog(const QString &line);

protected:
    void run() override;

private:
    TDMForm *m_dm; // not owned; its gate may be called from any thread
    const QString m_folder, m_par1;
    std::atomic<bool> m_stop{false};
};

class TCodaForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCodaForm)
public:
    explicit TCodaForm(TDMForm *dm, QWidget *owner = nullptr);
    ~TCodaForm() override;

    // Counts the statement files waiting (nothing is changed), writes the count into the
    // start text and answers it; 0 without a usable watch folder.
    int NewCodaFiles();

    bool IsUploading = false;
    int fAantalNieuw = 0;

    QTabWidget *TCmain;
    QLabel *LBLstart, *LBLupload, *IMGok;
    QLineEdit *EDwatch;
    QGroupBox *GBupload;
    QProgressBar *PBupload, *AIbusy;
    QPlainTextEdit *MEMOlog;
    QPushButton *BTNok, *BTNimport, *BTNcancel;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void StartUpload();
    void UploadStep(const TCodaUpload &result);
    void UploadDone();

    TDMForm *m_dm; // not owned
    QString m_folder;
    TUploadTHread *m_thread = nullptr;
    QWidget *LYscale;
};
