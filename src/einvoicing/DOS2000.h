#pragma once

// "Beheer PEPPOL documenten en manueel opgeladen bestanden": for one document kind, the
// documents of the dossier's PEPPOL document store (received or sent over PEPPOL, or
// uploaded by hand). The user filters and searches them, answers received invoices
// (accept, reject with a reason, already received), resets or deletes documents, sets
// where one is to be booked, has them booked or mailed as background jobs and uploads
// new files. Everything is stored and done on the server; the window asks and shows.
//
// Its per-user settings file (the mail page's recipients and documents per mail) is read
// when the window is created and written when it closes; a file that cannot be read
// gives the defaults.

#include "MemTable.h"
#include "PdfDocument.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QListWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTextEdit;

class QScrollArea;
class QTimer;
class TDMForm;
class TPdfPageView;
class TQVCalendar;

class TDOS2000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS2000Form)
public:
    TDOS2000Form(TDMForm *dm, QWidget *owner);
    ~TDOS2000Form() override;

    // Set-up from the journals browser: the open fiscal year, the browser's kind and
    // journal (the journal's parameters come from the session's journal cache).
    void StelInFromKSB(int pBjnr, const QString &pBjOms, const QString &pSoortDoc, const QString &pDagb);

    // Reads the list again and moves to row pRecNo (1-based), the first row when it no
    // longer exists; -1 leaves the cursor on the first row.
    void RefreshList(int pRecNo);
    void ShowOverview();
    void DeleteDocument();
    void ResetDocument();
    void SetBookingTarget();
    void SendResponse(const QString &pStatusCode, const QString &pReasonCode, const QString &pReason);
    void ProcessDocuments();
    void ShowXml();
    void OpenMailPage();
    void SendMail();
    void OpenUploadPage();

    // The upload page: options reset, and read from the journal's parameter lines.
    void ResetUploadOptions();
    void ParseUploadParams(const QString &pParams);
    // Step 1: files chosen in the file dialog, each added once.
    void ChooseFiles();
    // Step 2: the listed files stored one by one on a worker; refused while a run is busy.
    void StartUpload();
    bool UploadBusy() const;
    // Waits for a running upload to end.
    void WaitForUpload();

    // The suite's system-administrator account, who may reset and delete every document:
    // "SystemAdminLogin" in section "Peppol" of the Par folder's "Session.ini".
    static QString SystemAdminLogin();
    // The per-user settings file of the window.
    static QString SettingsFileName();
    // The booking target of a document as its one-line JSON text.
    static QString BookingTargetJson(int pBjnr, const QString &pSoortDoc, const QString &pDagb);

    QString SourceProgram;
    int Upload_Bjnr = -1;
    QString Upload_BjOms, Upload_SoortDoc, Upload_Dagb, Upload_DagbParams;

    ksb::memtable::TFDMemTable CDSp;

    QStackedWidget *TCmain;
    QWidget *TIoverview, *TIupload, *TImail;
    QLabel *LBLtitle, *LBLcount;
    QTableView *GRIDm_p;
    QProgressBar *AniIndicator;
    QPushButton *BTNm_upload, *BTNm_info, *BTNm_process, *BTNm_mail, *BTNm_params, *BTNm_toonxml;
    QPushButton *BTNm_imr_accept, *BTNm_imr_reject, *BTNm_imr_dubbel, *BTNm_reset, *BTNm_delete;
    QWidget *PANELinfo;
    QLabel *LBLapdocid, *LBLksbdoc, *LBLmail;
    QPlainTextEdit *MEMOmessages;
    QComboBox *CBtype, *CBorigin, *CBsort;
    TQVCalendar *EDvan, *EDtot;
    QPushButton *BTNperiode, *BTNm_zoek;
    QLineEdit *EDdocnr, *EDapdocid;

    // The upload page.
    QString InitialFolder, MoveFolder;
    QPushButton *BTNupload_stap4a, *BTNupload_stap2, *BTNupload_stap3, *BTNdelete, *BTNdeleteall;
    QListWidget *LBfiles;
    QProgressBar *AniUpload;
    QRadioButton *RBafter_none, *RBafter_delete, *RBafter_move;
    QLineEdit *EDmovefolder;
    QPlainTextEdit *MEMOresults;

    // The mail page.
    TQVCalendar *EDmail_van, *EDmail_tot;
    QRadioButton *RBmail_notsent, *RBmail_all;
    QLineEdit *EDmail_aan, *EDmail_onderwerp;
    QPlainTextEdit *MEMOmail_bericht;
    QSpinBox *NUMmail_aantal;
    QPushButton *BTNmail_send, *BTNmail_annuleren;

    // The preview pane: the current document's PDF, or the PDFs embedded in its UBL, or
    // the PDF the server draws from it; fetched once the list rested a second on a row.
    ksb::memtable::TFDMemTable CDSatt;
    bool BezigMetCDSatt = false;
    double PixelsPerInch = 96;
    QTimer *LoadTimer;
    QStackedWidget *PCpreview;
    QWidget *TIpdf, *TInopreview;
    QTableView *GRIDatt;
    TPdfDocument *FPdf;
    TPdfPageView *FPdfView;
    QScrollArea *ScrollBox;
    QPushButton *BTNPageNumber, *BTNfirstpage, *BTNprevpage, *BTNnextpage, *BTNlastpage;
    QComboBox *CBzoom;
    QPushButton *BTNzoomout, *BTNzoomin, *BTNrotate;
    QPushButton *BTNm_preview_savepdf, *BTNm_preview_printpdf, *BTNm_preview_openpdf;
    void LoadPreview();
    void DSRattDataChange();
    void ShowPdfAttachment();
    void ApplyZoom();
    void PageChanged();
    void SavePdf();
    // Writes the shown PDF to the temporary folder and opens it, or prints it on the
    // default printer; the file's name.
    QString OpenPdf();
    QString PrintPdf();
    // The shown PDF written to the temporary folder under the first free "_tmpNNNNN.pdf".
    QString WriteTempPdf() const;

    // Closing writes the settings file and the position.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildOverview();
    QWidget *BuildPreview(QWidget *parent);
    void PreviewRowChanged();
    void AddAttachment(const QString &pTitle, const QString &pMime, const QString &pContent);
    void BuildMailPage();
    void BuildUploadPage();
    // One file of a run handled: its name, success, and the error text.
    void ReportUploadedFile(const QString &pFile, bool pOk, const QString &pError);
    void OnUploadFinished(int pUploadedCount);
    void DSRpDataChange();
    // The current row's key, or false when there is none.
    bool CurrentKey(QString &soortdoc, int &period, int &volgnr) const;
    void ReadSettings();
    void WriteSettings() const;
    void OnProcessFinished();

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
    QString m_mailSoortdoc; // the kind kept with the mail page's subject
    class TUploadThread;
    TUploadThread *m_upload = nullptr; // the running upload, owned
};
