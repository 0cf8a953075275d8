#pragma once

// Entry of one purchase ("A") or sales ("V") document: its header (relation, dates,
// amounts, currency, proposal), its booking lines with VAT, the journal lines and VAT
// grids the server derives from them, the check of the document and its definitive
// booking. The window follows a list of documents: every change of the list's current
// row loads that document one second later, so the user steps through a journal with the
// window open. It computes no VAT: after every change it asks the server for the parts
// that changed.
//
// Errors: a refused header save, line save, line delete, completion or definitive
// booking is shown with the server's texts and the window keeps the user's input; a load
// that fails shows nothing. A row change or reload while the header or line pane holds
// unsaved input asks first.

#include "DocumentListBinding.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TDMForm;
class TLineFrame;
class TKSB0102Frame;
class TKSB0103Frame;
class TKSB0104Frame;
class TKSB0105Frame;
class TKSB0106Frame;
class TKSB0107Frame;
class TKSB0108Frame;
class TKSB0109Frame;
class TKSB0114Frame;
class TQVCalendar;
class TResult;

namespace ksb::memtable {
class TableModel;
}
namespace ksb::datasnap {
class TFDJSONDataSets;
}

// The check before a definitive booking: false, after telling the user, when the server
// could not check or found critical errors, or when the user declines to book a document
// with errors or warnings.
bool MayBookAfterCheck(const TResult *check, QWidget *owner);

enum class TDocViewLevel { vlGrid, vlEditing };
// Where the document's files are shown: not at all, in a pane of the window, in a window
// of their own.
enum class TScanFrameType { stNone, stEmbedded, stSeperated };
enum class TDocEditingLevel { elViewer, elH, elD1, elD2, elFrame, elDefGeboekt };

class TKSB0100Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0100Form)
public:
    explicit TKSB0100Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB0100Form() override;

    // Binding to the owner's list of documents (columns bjnr, soortdoc, dagb, volgnr,
    // lynnr, lynnr2): a change of its current row loads that document after the timer.
    void StartDSRBinding(bool pBrowseAndAddDoc, ksb::memtable::TFDMemTable *pDS);
    void StelInDoCreateNextDoc(std::function<void()> pOnCreateNextDoc);
    void DropDSRBinding();
    void StopDSRBinding();
    // Loads and shows one document, positioned on journal line (pLynnr, pLynnr2) (-1, -1:
    // the last). True for kinds "A" and "V".
    bool OpenDoc(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2);
    void CloseDoc();
    bool LeesDoc(bool pH, bool pD1, bool pD2, bool pD3, bool pDF, bool pCheck);
    void ZetKnoppen();

    // Header.
    void ToonDoc();
    void ZoekRelatie();
    bool HeaderGewijzigd() const;
    void OpslaanEnJPmaken();
    void BerekenVervaldatum();
    void HaalKoers();
    // The currency labels and the rate, shown for a currency other than the default one.
    void ToonMunt();
    void EditHeader();
    // Booking lines.
    void D1Toevoegen();
    void D1Wijzigen();
    void D1Bewaren();
    void D1Annuleren();
    void D1Verwijderen();
    void D1ZoekRekening();
    void D1Controle();
    // Completion of a booking proposal.
    void OpenVervolledigen();
    void D1Totalen();
    void VervolledigenKlaar();
    // Check and definitive booking.
    void ControleerDocument(bool pHeader, bool pDetail);
    void ToonControle(const TResult &pResult);
    void DefinitiefBoeken();

    // The state the window works on.
    TDOCh CurrDOCh;
    TDocViewLevel CurrViewLevel = TDocViewLevel::vlGrid;
    TDocEditingLevel CurrEditingLevel = TDocEditingLevel::elViewer;
    bool CurrBrowseAndAddDoc = false;
    int CurrCrErr = 0, CurrErr = 0, CurrWarn = 0;
    QString RefSoortDoc, RefDagb;
    int CurrDocMuntDec = 2;
    int CurrDType = 0;
    double CurrD1Saldo = 0;
    QString CurrKL = QStringLiteral("L");
    double TotDB = 0, totCR = 0, SaldoDB = 0, SaldoCR = 0;
    bool KLOkay = false;
    int KLbtwt = 0, KLbv = -1;
    QString KLbvrstF, KLbvrstC, KLbrs;
    QStringList SLd1_btwc, SLd1_bvrst;
    QList<int> SLmuntdec, SLBvrst, SLbw;
    QString CurrD1Mode;
    bool D1BrsOkay = false;
    int CurrD1Lynnr = -1;
    QString RefKlnr, RefFc, RefMunt;
    double RefTotaal = 0, RefBtw = 0;
    int RefBvrst = -1;
    ksb::memtable::TFDMemTable CDSh, CDSd1, CDSd2, CDSd3, CDSdf;
    QTimer LoadDocTimer;

    // Controls the tests and the keys reach by name.
    QLabel *LBLklnaamgem = nullptr, *LBLklbtwnr = nullptr, *LBLstatus = nullptr, *LBLkl = nullptr;
    QPushButton *BTNrefresh = nullptr, *BTNedith = nullptr;
    QWidget *PANELdocinfo = nullptr, *PANELh = nullptr, *PANELd = nullptr;
    QLineEdit *EDklnr = nullptr, *EDdocnr = nullptr, *EDkoers = nullptr, *EDtotaal = nullptr, *EDbtw = nullptr,
              *EDref = nullptr, *EDgm = nullptr, *EDrevisie = nullptr;
    // The document currency beside total, VAT and rate; the actual use of a purchase in a
    // mixed taxable person's dossier.
    QLabel *LBLmu1 = nullptr, *LBLmu2 = nullptr, *LBLmu3 = nullptr, *LBLwerkelijkgebruik = nullptr;
    QComboBox *CBwerkelijkgebruik = nullptr;
    TQVCalendar *EDfdatum = nullptr, *EDbdatum = nullptr, *EDvdatum = nullptr;
    QComboBox *CBfc = nullptr, *CBmu = nullptr, *CBbw = nullptr, *CBbvrst = nullptr;
    QPlainTextEdit *MEMOcomm = nullptr;
    QCheckBox *CHBjpmaken = nullptr, *CHBanal = nullptr, *CHBd2en3detailed = nullptr;
    QPushButton *BTNOpslaanEnJPmaken = nullptr;
    QStackedWidget *TCmain = nullptr, *TCbottom = nullptr;
    QWidget *TImain_d23 = nullptr, *TImain_d1 = nullptr, *TIbasis = nullptr, *TIinsertedit = nullptr;
    QTableView *GRIDd2 = nullptr, *GRIDd3 = nullptr;
    QLabel *LBLtotdb = nullptr, *LBLtotcr = nullptr, *LBLsaldoDB = nullptr, *LBLsaldoCR = nullptr;
    QLabel *LBLd1_bvrsttitel = nullptr;
    QLineEdit *EDd1_afteboeken = nullptr, *EDd1_totaal = nullptr, *EDd1_saldo = nullptr;
    QTableWidget *GRIDd1 = nullptr;
    QPushButton *BTNd1_klaar = nullptr;
    QPushButton *BTNtoevoegen = nullptr, *BTNwijzigen = nullptr, *BTNverwijderen = nullptr,
                *BTNmain_checkdocument = nullptr, *BTNmain_defboeken = nullptr, *BTNmain_prior = nullptr,
                *BTNmain_next = nullptr, *BTNmain_insertnew = nullptr;
    QPlainTextEdit *MEMOctrl = nullptr;
    QLabel *LBLd1_titel = nullptr, *LBLd1_aftrekp = nullptr;
    QLineEdit *EDd1_brs = nullptr, *EDd1_oms = nullptr, *EDd1_dbdoc = nullptr, *EDd1_crdoc = nullptr,
              *EDd1_aftrekp = nullptr;
    QComboBox *CBd1_bvrst = nullptr, *CBd1_btwc = nullptr, *CBd1_btwt = nullptr;
    QPlainTextEdit *MEMOd1_comm = nullptr;
    QPushButton *BTNd1_ok = nullptr, *BTNd1_cancel = nullptr;

    // The line frames in the bottom pane and the linked windows (see KSB0100Frames.cpp).
    void ToonFrame(TLineFrame *pFrame, const std::function<void()> &pStelIn, QWidget *pFocus);
    void FrameGesloten(TLineFrame *pFrame);
    void LeesD2();
    void LeesD3();
    void ZetRoosterKnoppen();
    void RoosterToevoegen();
    void RoosterWijzigen();
    void RoosterVerwijderen();
    void OpenBTWListing();
    void OpenHoeveelheden();
    void OpenAnalytisch();
    void OpenIntrastat();
    void OpenFicheOfIC();
    void OpenWerkelijkGebruik();
    void OpenWijzigRekening();
    // "Wijzigen (F2)": the line pane, or on a definitive document the account of the line.
    void Wijzigen();
    void GaNaarRekening();
    void GaNaarRelatie();
    // The relation's bookkeeping parameters and its booking proposals, modal.
    void GaNaarParameters();
    void GaNaarBoekingsvoorstellen();
    void OpenRelationDialog(const QString &className, const QString &entry, const QVariantList &args);
    void PeriodiekeBoeking();
    void OpenGekoppeldeBestanden();
    TLineFrame *CurrFrame = nullptr;
    std::unique_ptr<TKSB0102Frame> KSB0102Frame;
    std::unique_ptr<TKSB0103Frame> KSB0103Frame;
    std::unique_ptr<TKSB0104Frame> KSB0104Frame;
    std::unique_ptr<TKSB0105Frame> KSB0105Frame;
    std::unique_ptr<TKSB0106Frame> KSB0106Frame;
    std::unique_ptr<TKSB0107Frame> KSB0107Frame;
    std::unique_ptr<TKSB0108Frame> KSB0108Frame;
    std::unique_ptr<TKSB0109Frame> KSB0109Frame;
    std::unique_ptr<TKSB0114Frame> KSB0114Frame;
    QWidget *TIframe = nullptr;
    // Height of the action buttons' pane: with the header and the lines the window fits a
    // 1366x768 or 1024x768 screen with its task bar.
    static constexpr int kBottomHeight = 212;
    QPushButton *BTNbtwl = nullptr, *BTNhoev = nullptr, *BTNanal = nullptr, *BTNfiche_of_ic = nullptr, *BTNis = nullptr,
                *BTNwg = nullptr, *BTNganaarbrs = nullptr, *BTNganaarKL = nullptr, *BTNgaNaarParKL = nullptr,
                *BTNGaNaarSPBvrst = nullptr, *BTNperjp = nullptr, *BTNdocdf_visuals = nullptr,
                *BTNdocdf_xml = nullptr, *BTNRtoevoegen = nullptr, *BTNRwijzigen = nullptr,
                *BTNRverwijderen = nullptr;
    // The document's files (KSB0100Scan.cpp): the pane or window chosen in the user's
    // "_SFT.par", following the same list as this window.
    TScanFrameType CurrScanFrameType = TScanFrameType::stNone;
    class TPDFViewerFrame *CurrPDFFrame = nullptr; // the viewer in use, or none
    class TKSB0010Form *KSB0010 = nullptr;         // the separate viewer, owned by this window
    QWidget *LYscan = nullptr;                     // the scan pane
    class QSplitter *Splitter1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void BuildFrameHost();
    void ZetFrameKnoppen();
    bool FrameTypedKey(const QString &pText);
    void ReleaseFrames();
    void SetupScanPane();
    void BindScanPane(ksb::memtable::TFDMemTable *pDS);
    void UnbindScanPane();
    void SaveScanPaneWidth();
    // The viewer's Ctrl keys; true when the key was one of them.
    bool ScanPaneKey(QKeyEvent *event);
    void ResetDoc();
    void VulTabellen(const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets);
    void ToonD2Totalen();
    void VulBoekingsvoorstellen();
    void LeesDagboekPar();
    void FillCurrencies();
    void FillPaymentMethods();
    void FillLineProposals();
    void SetRefValues();
    void ApplyStatusLabel();
    void DSRhDataChange();
    void LoadDocTimerTimer();
    // True when nothing unsaved is in the panes, or the user lets it go.
    bool MayDropInput();
    void Step(int pDirection);
    void CreateNextDoc();
    std::unique_ptr<TDOCInfo> NewInfo() const;
    double LineAmount(const QLineEdit *edit) const;
    void ShowBottom(QWidget *page);
    // The confirmed relation's reference, comment and payment method for invoices [0] and
    // credit notes [1]; put into the header when the user chooses the relation or F/C.
    QString KLref[2], KLcomm[2];
    int KLbw[2] = {0, 0};
    void NeemRelatieDefaults();
    void CBfcChange();

    TDMForm *m_dm;
    ksb::documents::DocumentListBinding m_binding{[this] { DSRhDataChange(); }};
    std::function<void()> OnCreateNextDoc;
    ksb::memtable::TableModel *m_d2Model = nullptr, *m_d3Model = nullptr;
    bool m_headerDirty = false;
    bool m_updating = false;
};
