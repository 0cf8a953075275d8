#pragma once

// "Parameters": the settings of the open dossier. A list on the left chooses one of
// sixteen pages: the dossier's identity with its API key and PEPPOL id, settings of this
// computer (report folder, Excel and Acrobat, the local data root), the relations
// screen's preferences, the language names, the reference tables (salutations, extra
// fields, payment terms, address groups, upload categories), document linking, external
// access, the bookkeeping password, the connection quality, the updater download, the
// PEPPOL check of the relations and a hidden diagnostic page.
//
// Dossier rows are written one at a time; a global of the client changes only once the
// server accepted its row. "Ok" and "Toepassen" apply the current page and every other
// page whose fields were changed (the password only on its own page); the reference
// tables and external accesses go to the server at once through their own dialogs.
// Settings of this computer live in small files: "Excelbin.par", "Acrobatbin.par" and
// "ConnectionQuality.Par" in the Par folder, "Local.Par" in the program folder, each
// found without regard to case.

#include "DossierSettingsKit.h"

#include "MemTable.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTableView;
class QTimer;
class QVariantAnimation;
class TDMForm;
class TUpdatesDownloadThread;

class TDOS9000Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9000Form)
public:
    TDOS9000Form(TDMForm *dm, QWidget *owner);
    ~TDOS9000Form() override;

    enum Page {
        pgDossier = 0, pgDiverse, pgAdressen, pgTalen, pgAanspreking, pgExtra, pgBetvw, pgKoppeling,
        pgGroepen, pgCategorie, pgExtern, pgBeveiliging, pgVerbinding, pgUpdates, pgPeppol, pgInternal
    };

    // Applies the current page and every other changed page; what OK, F12 and
    // "Toepassen" do.
    void Apply();
    void btnOkClick();
    void TBCChange(int page);
    // The refresh of a page that becomes current.
    void RefreshPage(int page, bool focus);

    // The popup menu's and the page buttons' operations on the current page.
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void ZoekBetvw();
    void LoadExtra();
    void LoadCategories();
    void LoadExtAcc();
    void GenerateApiKey();
    void StartConnectionTest();
    void StopConnectionTest();
    void TestConnectionTick();
    void StartPeppolCheck();
    void StartUpdaterDownload();
    void RevealInternal();

    // Rows 11 to 64: sends one row; a refusal or failure is shown, false then.
    bool UpdateDossierParam(int nr, const QString &value);

    QListWidget *ListBox1;
    QTabWidget *TBC;
    QPushButton *btnOk, *btnToepassen, *btnCancel;
    QMenu *PM;
    // Page 0 and 1.
    QLabel *LBLdossierid, *LBLapihost, *LBLapirechten;
    QLineEdit *EDdosNaam, *EDdosAdres, *EDdosPC, *EDdosGem, *EDdosTel, *EDdosFax, *EDdosEmail, *EDdosBTW2, *EDIBAN,
        *EDBIC, *EDdosCONTACTPERSOON, *EDapikey, *EDpeppol_id;
    QComboBox *CBapi;
    QPushButton *BTNapigenerate;
    QLineEdit *EDfolder2600, *EDexcelbin, *EDQVLocal, *EDacrobatbin, *EDacrobatprintername, *EDacrobatprinterdriver,
        *EDacrobatprinterpoort, *EDdossiermailserver;
    // Page 2.
    QLineEdit *EDadrSel, *EDadrNumberToShow;
    QComboBox *CBadrsel, *CBadrSort, *CBadrDefaultWeergave;
    QCheckBox *CHadrUppercase, *CHgeminGrid, *CHadrAansgrid, *CHadrBevestiginAlleAdr, *CHadrKSBLocked, *CHadrUitgSel,
        *CHadrComLocked, *CHDoslocked, *CHsaldo;
    QPushButton *BTNalh, *BTNadrsql;
    // Page 3.
    std::array<QLineEdit *, 10> EDtaal{};
    bool TalenChanged = false;
    // Pages 4 to 6, 8 and 9.
    QTableView *GRIDaans, *GRIDextra, *GRIDbetvw, *GRIDsa;
    QComboBox *CBextra;
    QLineEdit *EDbetvw;
    QPushButton *BTNzoek;
    QLabel *LBLTitel, *LBLprofiel;
    std::array<QLabel *, 5> LBLbijk{};
    QCheckBox *CHaans;
    QWidget *RECTtitel;
    QVariantAnimation *ColorAni; // the title's fill moving to the group's colour
    QListWidget *LBcat;
    QHash<int, int> SLCat; // list position -> volgnr
    ksb::memtable::TFDMemTable CDSextra;
    // Page 7.
    QComboBox *CBfileupload;
    QLineEdit *EDftpServer, *EDftpFolder, *EDlokaalServer, *EDlokaalFolder;
    // Pages 10 and 11.
    QTableView *GRIDextacc;
    ksb::memtable::TFDMemTable CDSextacc;
    QPushButton *BTNextacc_Insert, *BTNextacc_edit, *BTNextacc_delete;
    QCheckBox *CHbeveiligenKSB, *CHbeveiligenCOM;
    QLineEdit *EDOudPassKSB, *EDnieuwpassKSB, *EDherhPassKSB, *EDOudPassCOM, *EDnieuwpassCOM, *EDherhPassCOM;
    // Page 12.
    QComboBox *CBconnectionType;
    QLineEdit *EDconnectionCounterLimit, *EDconnectionCheckSeconds, *EDtestconnection_interval;
    QPushButton *Button3, *Button5;
    QPlainTextEdit *MEMOtestconnection;
    QTimer *TimerTestconnection;
    // Page 13.
    QPushButton *BTNqv5updates;
    QProgressBar *PBQV5updates;
    QLabel *LBLqv5updates;
    // Page 14.
    QWidget *GRBpeppol_kl;
    QCheckBox *CHBpeppol_check_k, *CHBpeppol_check_l;
    QPushButton *BTNpeppol_checkkl;
    // Page 15.
    QLineEdit *EDdefaultdec, *EDfmx;
    QComboBox *CBfmx, *CBfmxalign;
    QLabel *LBLdecimalseperator, *LBLthousandseperator;
    QPlainTextEdit *MEMOtest;

    // The updater download while it runs (owned; stopped before the window goes).
    std::unique_ptr<TUpdatesDownloadThread> DownloadThread;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *DossierPage();
    QWidget *DiversePage();
    QWidget *AdressenPage();
    QWidget *TalenPage();
    QWidget *AansprekingPage();
    QWidget *ExtraPage();
    QWidget *BetvwPage();
    QWidget *KoppelingPage();
    QWidget *GroepenPage();
    QWidget *CategoriePage();
    QWidget *ExternPage();
    QWidget *BeveiligingPage();
    QWidget *VerbindingPage();
    QWidget *UpdatesPage();
    QWidget *PeppolPage();
    QWidget *InternalPage();
    QWidget *TableButtons(QWidget *page, const char *prefix);

    void FillControls();
    void LoadApi();
    void LoadLocalFiles();
    void LoadPeppolId();
    void ApplyPage(int page);
    void SaveIdentity();
    void SaveAdressen();
    void SaveTalen();
    void SaveKoppeling();
    void SaveVerbinding();
    void ChangePassword();
    void ShowGroupDetail();
    void ConnectionTypeChanged(int index);
    void ExtAccDialog(bool edit);
    void DownloadEnded(const QString &outcome);
    // Marks a page changed when one of its fields is edited by the user.
    void Watch(QWidget *field, int page);

    TDMForm *m_dm; // not owned
    QSet<int> m_changed;
    bool m_filling = false;
    bool m_peppolStarted = false;
    // The key and kind read from the server (nothing sent back unless they changed).
    bool m_apiRead = false;
    QString m_apiKey;
    int m_apiKind = -1;
    QString m_row64;
};
