#pragma once

// "Importeren Verkoopfacturen vanuit Teamleader": brings invoices and credit notes of two
// outside services into the open dossier and fiscal year.
// - Teamleader: after a login (TKSB0004bForm) the invoices and credit notes of a period
//   are listed; the ticked ones are downloaded as UBL files and posted to the upload
//   interface into the scan journal of a chosen sales journal.
// - Billit: a three-step wizard; the server fetches and checks the Billit orders of a
//   period (step 1), the user resolves relation differences (step 2), the server books
//   them and reports (step 3).
// One worker runs at a time: while one runs, the buttons that start another are disabled
// and the window does not close.

#include "KSB0004Model.h"
#include "MemTable.h"
#include "ScaledDialog.h"
#include "TeamleaderSimpleAuthAPI.h"

#include <QPointer>
#include <QStringList>
#include <QThread>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TBillitConnector;
class TDMForm;
class TQVCalendar;
class TResult;

// The Teamleader worker: lists the documents of a period ("GetDocumentsList"), or
// downloads the ticked ones and uploads them ("GetDocuments"). Progress lines reach the
// window through blocking queued calls of ShowProgress.
class TGetDocumentsThread : public QThread {
    Q_OBJECT
public:
    TGetDocumentsThread(TTeamleaderAPI *pTL, const QString &pCN, const QString &pVF, const QString &pMethodName,
        const QString &pAccessToken, const QString &pStartDate, const QString &pEndDate, QObject *pOwnerForm);

    TTeamleaderAPI *TLThreadObj;
    QString FAccessToken, FMethodName, FCN, FVF, FStartDate, FEndDate;

signals:
    void progress(const QString &text);

protected:
    void run() override;

private:
    void ShowProgress(const QString &text);
    void importDocuments();
};

// The Billit worker: one call of the server, B_BILLIT_GetDocuments (step 1) or
// B_BILLIT_BookDocuments (step 2), on its own proxy from the gate.
class TBillitThread : public QThread {
    Q_OBJECT
public:
    TBillitThread(TDMForm *dm, int pStap);
    ~TBillitThread() override;

    void SetDocuments(int pBjnr, const QString &pSoortDoc, const QString &pFC, const QString &pDagb, double pVan,
        double pTot, int pExportStatus, int pControlLevel);
    void SetCDS(const ksb::memtable::TFDMemTable &pCDS);

    std::unique_ptr<TResult> LastResult;
    QByteArray CDSStream;
    int Bjnr = 0, Stap = 0, ExportStatus = 0, ControlLevel = 0;
    double VanDatum = 0, TotDatum = 0;
    QString SoortDoc, FC, Dagb;

protected:
    void run() override;

private:
    TDMForm *m_dm; // not owned
};

class TKSB0004Form : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0004Form)
public:
    TKSB0004Form(TDMForm *dm, QWidget *owner);
    ~TKSB0004Form() override;

    void StelIn(double pVan, double pTot, const QString &pSoortDoc);
    bool IsRunning() const { return m_running; }

    // Teamleader page
    void BTNGetDocumentsClick();
    void BTNImporterenClick();
    void CHBselectAllChange();
    void UpdateImportButton();
    // Billit page
    void OpenBillitWizard();
    void StartBillitFetch();
    void StartBillitImport();
    void RefreshBillitCheck(int pRecNo);
    void SaveBillitRelation(const QString &pActie);
    void UpdateBillitParty();
    void AssignRelation();
    void SaveBillitTokens(const QString &access, const QString &refresh);

    bool TeamLeaderInstalled = false, BillitInstalled = false;
    TTeamleaderConnection FConnection;
    std::unique_ptr<TTeamleaderAPI> TL;
    QStringList FSLScan;
    bool FMagUploaden = false;
    QString FAPIKey;
    int FAPIKind = -1;
    QString FErrorMsg, CurrSoortDoc;
    QString Billit_SoortDoc = QStringLiteral("V"), Billit_FC = QStringLiteral("F"), Billit_Dagb;
    QStringList Billit_DagbList;
    int Billit_ControleLevelKlanten = 0, Billit_ControleLevelLeveranciers = 0, Billit_CurrControleLevel = 0;
    ksb::memtable::TFDMemTable CDSbillit;
    std::unique_ptr<TBillitConnector> BillitConnector;

    QPushButton *BTNteamleader, *BTNbillit, *BTNcodabox;
    QStackedWidget *PCmain;
    QWidget *TIteamleader, *TIbillit;
    QTreeWidget *TL_Tree;
    QTreeWidgetItem *FNodeVF = nullptr, *FNodeCN = nullptr;
    QCheckBox *CHBselectAll;
    QComboBox *CBdagbVF, *CBdagbCN;
    TQVCalendar *CALVan, *CALTot;
    QPushButton *BTNselectperiode, *BTNGetDocuments, *BTNImporteren;
    QPlainTextEdit *MemoTL;
    QProgressBar *AniIndicator;

    QLabel *LBLbillittitle;
    QPushButton *BTNb_inloggen, *BTNb_uitloggen;
    QStackedWidget *PCbillit;
    QWidget *TIstap1, *TIstap2, *TIstap3;
    QComboBox *CBb_soortdoc, *CBb_fc, *CBb_dagb, *CBb_status;
    TQVCalendar *EDb_vandatum, *EDb_totdatum;
    QPushButton *EDb_selectperiode, *BTNb1_ophalen;
    QTableView *GRIDb;
    QPushButton *BTNb2_delete, *BTNb2_insertqv, *BTNb2_updateqv, *BTNb2_updatebillit, *BTNb2_assignfromqv;
    QPlainTextEdit *MEMOqv, *MEMObillit, *MEMOmessages;
    QPushButton *BTNb_terugnaar1, *BTNb_importeren;
    QPlainTextEdit *MEMOresult;
    QPushButton *BTNb3_terugnaar1, *BTNb3_Close;

    void done(int result) override;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTeamleaderPage();
    void buildBillitPage();
    void ReadConnectorSettings();
    bool ReadApiKey();
    bool Authenticate();
    void DocumentListTerminate();
    void DocumentImportTerminate();
    void BillitThreadTerminate(TBillitThread *thread);
    void FillBillitJournals();
    void CBb_soortdocChange();
    void CBb_fcChange();
    void CBb_dagbChange();
    void DSRbillitDataChange();
    void loadOrders(const QByteArray &stream);
    void FitBillitColumns();
    void setRunning(bool running);
    void startTeamleader(TGetDocumentsThread *thread, void (TKSB0004Form::*terminate)());
    void startBillit(TBillitThread *thread);

    TDMForm *m_dm; // not owned
    bool m_running = false;
    QPointer<QThread> m_worker; // the worker that runs, if any
    bool m_settingSelectAll = false;
    bool m_fillingJournals = false;
    std::unique_ptr<class BillitRowObserver> m_observer;
};
