#pragma once

// The general bookkeeping parameters of the open dossier ("Parameters"): most numbered
// parameter rows, the reminder costs per level, the CodaBox folder, the SilverFin dossier
// name and this workstation's scan setting. Everything is loaded when the window is made
// and written back in one go by "Opslaan en Sluiten" (F12); Escape closes without saving.
//
// A load that stops early (a missing row, a cache that cannot be refreshed) keeps what it
// read and the window open; the save then writes only the rows, reminder levels and
// server settings that were read, so nothing stored is replaced by a value the window
// never showed. Slots shown disabled and never loaded go as unchanged markers.
//
// Failures reach the user as messages (one per failed row, naming its number); no
// exception leaves the window's handlers.

#include "KSB500Objects.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>

namespace ksb::session {
class BillitClient;
}

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDMForm;
class TQVCalendar;
class TTMSFNCEdit;

class TKSB9000Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9000Form)
public:
    // Builds the window and runs the load; owned by `owner`.
    TKSB9000Form(TDMForm *dm, QWidget *owner);
    ~TKSB9000Form() override;

    // One call of B_PAR_KSBPM1_UPDATE as the save makes it.
    struct ParamWrite {
        int nr = 0;
        QString oms, par1, par2;
        double getal1 = 0, getal2 = 0, datum1 = 0, datum2 = 0;
    };
    // The row writes of the save from the controls, in the save's order (rows 5, 6, 8,
    // then 19 ... 162, then 40-44); reminder rows 24 and 25 are not among them.
    QList<ParamWrite> ParameterWrites() const;
    // The rows the load read.
    const QSet<int> &RowsRead() const { return m_read; }

    void LoadParameters();
    // Saves what was loaded; false when the save was refused before the first write.
    bool SaveParameters();
    bool UpdateParameter(const ParamWrite &w);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildWindow();
    QWidget *BuildDiversPage();
    QWidget *BuildBtwPage();
    QWidget *BuildCodaPage();
    QWidget *BuildImportPage();
    QWidget *BuildBillitPage();
    QWidget *BuildRappelPage();
    QWidget *BuildDashboardPage();
    void BuildOtherPages(QList<QWidget *> &pages);

    TKSBPM1 ReadParameter(int n);
    void LoadReminderCosts();
    void SaveReminderLevel(int niv);
    void LoadScanFrameSetting();
    void SaveScanFrameSetting();
    QString ScanFilePath() const;
    void SaveCodaAndSilverFinParameters(const QList<ParamWrite> &writes);
    void WriteRow(const QList<ParamWrite> &writes, int nr);

    void EDvvd1Change();
    void CBrapBodyChange();
    void CBdbper1Change();
    void CBdbper2Change();
    void CHBbillit_isaccountantChange();
    void RBcoda_lokaalChange();
    void ChooseFolder(TTMSFNCEdit *edit);
    void KSBbwClick();
    void BTNsilverfinSyncClick();
    void BTNbillit_authenticateClick();
    // Shows a Billit window of the connectors library modally.
    void ShowBillitWindow(const QString &className);

    TDMForm *m_dm; // not owned
    QSet<int> m_read;
    std::array<bool, 5> m_levelRead{}; // reminder levels 1-4 loaded
    bool m_codaBoxRead = false;
    bool m_silverFinRead = false;
    QList<int> SLbjnr;
    QString Billit_Accesstoken, Billit_RefreshToken;
    bool m_billitLoggedIn = false; // tokens replaced by a login in this window
    std::unique_ptr<ksb::session::BillitClient> m_billit; // the connector of a login

public:
    QWidget *PANELscale;
    QListWidget *LBsoorten;
    QStackedWidget *TBC;
    QPushButton *btnCancel, *btnOk;
    // Diverse Parameters
    TTMSFNCEdit *EDvvd1, *EDvvd2, *EDvvd3, *EDverschilAanVer, *EDbrsafsbj, *EDaantaloptehalenrecordsKSB;
    QLabel *LBLmu1;
    QComboBox *CBsoortaktper, *CBsortfin, *CBsortafp;
    QRadioButton *RBSaldoBj, *RBSaldoWp, *RBGeen;
    QPushButton *KSBbw;
    // BTW-Aangifte en Fiches
    TTMSFNCEdit *EDkleinbtwverschil, *EDtotaalbtwverschil, *EDmandataris;
    QComboBox *CBsoortBTWdossier, *CBVoorschot;
    QPushButton *Button3;
    TTMSFNCEdit *EDBTWAFolder, *EDICFolder, *EDBTWLFolder, *EDfichesFolder, *EDossfolder;
    QPlainTextEdit *MEMOverbetering;
    TTMSFNCEdit *EDbtwcent_Tebetalen, *EDbtwcent_TeOntvangen;
    QCheckBox *CHAfrekening;
    // Coda/Soda
    QGroupBox *GBcodapar, *GBcodasoort, *GBsoda;
    TTMSFNCEdit *EDcodaperc, *EDcodabrsverschil, *EDwatchfolder, *EDextensie, *EDcodaboxfolder, *EDsodaplankode;
    QRadioButton *RBcoda_geen, *RBcoda_lokaal, *RBcoda_codabox, *RBcoda_billtobox;
    // Importeren documenten, XML, Teamleader
    QList<TTMSFNCEdit *> EDimport; // ED130 ... ED162 in row order
    TTMSFNCEdit *EDimpqv5xml_Folder, *EDteamleader_clientid, *EDteamleader_redirect;
    // Billit
    QPushButton *BTNbillit_authenticate, *BTNbillitconfig, *BTNbillitklsync;
    QCheckBox *CHBbillit_isaccountant;
    TTMSFNCEdit *EDbillit_partyid_dossier, *EDbillit_partyid_accountant;
    QPlainTextEdit *MEMObillit;
    QComboBox *CBbillit_pdfverkoop, *CBbillit_controlklanten, *CBbillit_docnrverkoop;
    QComboBox *CBbillit_pdfaankoop, *CBbillit_controlleveranciers, *CBbillit_docnraankoop;
    // Rappels
    TTMSFNCEdit *EDrapOnderwerp;
    QComboBox *CBrapBody, *CBintrType, *CBakType, *CBsvType;
    QPlainTextEdit *MEMOrapbody;
    std::array<QLabel *, 4> lblNiv{};
    // per level: Intr, IntrLim, Ak, AkLim, SV, SVLim
    std::array<std::array<TTMSFNCEdit *, 6>, 4> EDniv{};
    // Dashboard
    QComboBox *CBdb_boekingen, *CBdbper1, *CBdbper2;
    QGroupBox *GBdbper2;
    TQVCalendar *EDdbvandatum1, *EDdbtotdatum1, *EDdbvandatum2, *EDdbtotdatum2;
    QList<QWidget *> m_per1Dates, m_per2Dates;
    // Silverfin, Document Scanning, ADM Solutions, eenmanszaken
    TTMSFNCEdit *EDsilverfinname;
    QComboBox *CBsilverfinqv4;
    QPushButton *BTNsilverfinSync;
    QComboBox *CBscanning, *CBscanframetypeAV;
    QCheckBox *CHBadmeloA, *CHBadmeloV, *CHBadmeloF, *CHBadmeloD;
    TTMSFNCEdit *EDvan60, *EDtot60, *EDvan61, *EDtot61, *EDvan62, *EDtot62;
};
