#pragma once

// Entry window of a bank or cash statement ("F") or a miscellaneous journal entry ("D"):
// its header, its booking lines with their totals, the server's check of the document,
// the line frames (a line's amounts, its VAT grids, quantities, analytic distribution and
// fiche 281.50, the account of a booked line, the statement's balances, the rate), the
// accrual dialog and the definitive booking. The window follows a list of documents: a burst of moves of
// the list's current row loads the row that is current 250 ms after the first move. The
// server does all bookkeeping arithmetic: after every change the window reads again what
// changed.
//
// Errors: a refused line removal or definitive booking is shown with the server's texts
// and the window keeps the document; a read that fails shows nothing.

#include "KSB0100.h"
#include "DocumentListBinding.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "Pickers.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TDMForm;
class TKSB0110Frame;
class TKSB0111Frame;
class TKSB0112Frame;
class TKSB0113Frame;
class TKSB0102Frame;
class TKSB0107Frame;
class TKSB0108Frame;
class TKSB0109Frame;
class TLineFrame;
class TResult;

namespace ksb::documents {
class TKSBDocFrame;
}
namespace ksb::memtable {
class TableModel;
}
namespace ksb::datasnap {
class TFDJSONDataSets;
}

enum class TDocEditLevel { elViewer, elH, elLimited, elD2, elDefGeboekt };

class TKSB0200Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0200Form)
public:
    explicit TKSB0200Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB0200Form() override;

    // Loads one document and puts the cursor on booking line (pLynnr, pLynnr2), on the last
    // line when there is none such; false when the read or the header display failed.
    bool OpenDoc(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2);
    // Binding to the owner's list of documents (columns bjnr, soortdoc, dagb, volgnr,
    // lynnr, lynnr2); pBrowseAndAddDoc shows the step buttons and the add button.
    void StartDSRBinding(bool pBrowseAndAddDoc, ksb::memtable::TFDMemTable *pDS);
    void StopDSRBinding();
    void StelInDoCreateNextDoc(std::function<void()> pOnCreateNextDoc);

    bool HerlaadDocument(bool pH, bool pD2, bool pD3, bool pDF, bool pCoda, bool pCheck);
    void StelMuntIn();
    bool ToonHoofding();
    void BerekenTotalen();
    void ZetKnoppen();
    void ControleerDocument();
    void ToonControle(const TResult &pResult);
    void DefinitiefBoeken();
    void VerwijderLijn(int pLynnr, int pLynnr2);
    void SetCurrFrame(ksb::documents::TKSBDocFrame *pFrame);
    void FrameGesloten(QObject *pSender);
    void SluitDocument();

    // Openers of the line frames and the other document actions.
    void EditLijn();
    void OpenBtwRoosters();
    void OpenBsEs();
    void OpenKoers();
    void GaNaarRekening();
    void GaNaarRelatie();
    void OpenGekoppeldeBestanden();
    void ForceerWijzigen();
    void VerwijderAlleLijnen();
    // The frames of a journal line that the purchase/sales window uses too
    // (KSB0200LineFrames.cpp): quantities, analytic distribution, fiche 281.50, the change
    // of account of a booked line; and the accrual dialog of a booked line.
    void OpenHoeveelheden();
    void OpenAnalytisch();
    void OpenFiche28150();
    void OpenWijzigRekening();
    void PeriodiekeBoeking();

    // The state the window works on.
    TDOCh CurrDOCh;
    TDocEditLevel CurrEditLevel = TDocEditLevel::elViewer;
    TDocViewLevel CurrViewLevel = TDocViewLevel::vlGrid;
    int CurrDType = 0;
    bool ForcedDtype0 = false;
    bool CurrBrowseAndAddDoc = false;
    QString CurrDagbOms, CurrTitel;
    int CurrDocDec = 2;
    // The bank transactions of a statement made from a received statement file; created
    // with the first such statement.
    class TKSB0210Form *KSB0210 = nullptr;
    QString CurrDocFormat = QStringLiteral("#,##0.00");
    QString CurrDocMuntSymbool;
    int CurrCrErr = 0, CurrErr = 0, CurrWarn = 0;
    double TotDB = 0, TotCR = 0, SaldoDB = 0, SaldoCR = 0, SaldoFin = 0, Bedrag = 0;
    ksb::documents::TKSBDocFrame *FCurrFrame = nullptr;
    TKSB0110Frame *Frame_BtwRoosters = nullptr;
    TKSB0111Frame *Frame_Edit = nullptr;
    TKSB0112Frame *Frame_BsEs = nullptr;
    TKSB0113Frame *Frame_ChangeKoers = nullptr;
    TKSB0102Frame *Frame_Hoev = nullptr;
    TKSB0107Frame *Frame_F28150 = nullptr;
    TKSB0108Frame *Frame_ANAL = nullptr;
    TKSB0109Frame *Frame_ChangeBrs = nullptr;
    // The journal-line frame shown, beside the document frames of FCurrFrame.
    TLineFrame *FCurrLineFrame = nullptr;
    QList<int> ILHeights;
    ksb::memtable::TFDMemTable CDSh, CDSd2, CDSd3, CDSdf, CDScoda;
    QTimer LoadDocTimer;

    // Controls the tests and the keys reach by name.
    QStackedWidget *TCh = nullptr, *TCbottom = nullptr;
    QWidget *TIh_fin = nullptr, *TIh_div = nullptr, *TIbottom_basis = nullptr, *TIframe = nullptr;
    QWidget *PANELmain_body = nullptr, *PANELmain_body_buttonsright = nullptr;
    QLineEdit *EDfin_dagb = nullptr, *EDfin_saldobrs = nullptr, *EDfin_doc = nullptr, *EDfin_bdatum = nullptr,
              *EDfin_bs = nullptr, *EDfin_es = nullptr, *EDfin_koers = nullptr;
    QLabel *LBLfin_mudefault = nullptr, *LBLfin_mu1 = nullptr, *LBLfin_mu2 = nullptr;
    QLineEdit *EDdiv_dagb = nullptr, *EDdiv_doc = nullptr, *EDdiv_bdatum = nullptr, *EDdiv_munt = nullptr,
              *EDdiv_koers = nullptr;
    QPlainTextEdit *MEMOdiv_comm = nullptr;
    QPushButton *BTNmain_koers_f = nullptr, *BTNmain_koers_d = nullptr;
    QTableView *GRIDd2 = nullptr;
    QLabel *LBLtotdb = nullptr, *LBLtotcr = nullptr, *LBLsaldoDB = nullptr, *LBLsaldoCR = nullptr,
           *LBLmain_mu3 = nullptr;
    QCheckBox *CHBanal = nullptr, *CHBcomm = nullptr;
    QPushButton *BTNmain_klant = nullptr, *BTNmain_leverancier = nullptr, *BTNmain_rekening = nullptr,
                *BTNmain_journaalpost = nullptr, *BTNmain_betalingen = nullptr, *BTNmain_forced = nullptr;
    QPlainTextEdit *MEMOctrl = nullptr;
    QPushButton *BTNmain_anal = nullptr, *BTNmain_f28150 = nullptr, *BTNmain_hoev = nullptr, *BTNmain_btw = nullptr;
    QPushButton *BTNmain_edit = nullptr, *BTNmain_delete = nullptr, *BTNmain_deleteall = nullptr,
                *BTNmain_bses = nullptr, *BTNmain_ganaarKL = nullptr, *BTNmain_ganaarbrs = nullptr,
                *BTNmain_perjp = nullptr, *BTNmain_docdf = nullptr;
    QPushButton *BTNmain_checkdocument = nullptr, *BTNmain_defboeken = nullptr, *BTNmain_insertnew = nullptr,
                *BTNmain_next = nullptr, *BTNmain_prior = nullptr;

    // The pages of the window: the document itself, and the pages that add lines to it.
    QStackedWidget *TCmain = nullptr;
    QWidget *TImain_boeking = nullptr, *TImain_jp = nullptr, *TImain_xml = nullptr;
    // Entry templates: the list of the fiscal year's templates, then the lines of one.
    QStackedWidget *TCjp = nullptr;
    QWidget *TIjp_h = nullptr, *TIjp_d = nullptr;
    ksb::memtable::TFDMemTable CDSjph, CDSjpd, CDSxml;
    QTableView *GRIDjph = nullptr, *GRIDxml = nullptr;
    QTableWidget *GRIDjpd = nullptr;
    QLabel *LBLjpd_titel = nullptr;
    QLineEdit *EDtotdb = nullptr, *EDsaldb = nullptr, *EDsalcr = nullptr, *EDtotcr = nullptr;
    QCheckBox *CHBjpd_zonderbedrag = nullptr;
    QPushButton *BTNjph_select = nullptr, *BTNjph_cancel = nullptr, *BTNjph_insert = nullptr, *BTNjph_def = nullptr;
    QPushButton *BTNjpd_boeken = nullptr, *BTNjpd_cancel = nullptr;
    QPushButton *BTNxml_boeken = nullptr, *BTNxml_cancel = nullptr;

    // The ledger-account panel: open items of one account settled in full or in part,
    // plain lines and the remaining balance, collected in the pending set CDStmp.
    QWidget *TImain_brs = nullptr;
    ksb::memtable::TFDMemTable CDStmp, CDShtbrs;
    QString BRS_SelectedBRS;
    bool BRS_BRSokay = false, BRS_BRSAfpunten = false;
    double BRS_TotaalGeboekt = 0, BRS_AfteboekenSaldo = 0;
    int BRS_AantalOpTehalen = 100, BRS_CurrFrom = 1, BRS_CurrTo = 100, BRS_CurrPage = 1;
    QHash<QString, QColor> BRS_AfpCodeList;

    void ToonBrsPaneel();
    void ResetBrsPaneel();
    void KiesBrsRekening();
    void ZoekBrsOpenPosten();
    void MarkeerBrsAfgepunt();
    void KleurBrsAfpuntcodes();
    void BerekenBrsTotaalGeboekt();
    void BerekenBrsAfteboeken();
    void ToonBrsDetail();
    void BrsVolledig();
    void BrsGedeeltelijk();
    void BrsGewoneBoeking();
    void BrsSaldoAfboeken();
    void VerwijderBrsLijn();
    void BoekBrsLijnen();
    void SluitBrsPaneel();

    // The customer/supplier panel: open items of one relation settled in full or in part,
    // plain lines and the remaining balance, a statement amount that differs written off.
    QWidget *TImain_kl = nullptr;
    ksb::memtable::TFDMemTable CDShtkl;
    QString KL_SelectedKL, KL_SelectedKLNR;
    bool KL_KLokay = false;
    double KL_TotaalGeboekt = 0, KL_BedragUittreksel = 0, KL_AfteboekenSaldo = 0;
    int KL_AantalOpTehalen = 100, KL_CurrFrom = 1, KL_CurrTo = 100, KL_CurrPage = 1;
    QHash<QString, QColor> KL_AfpCodeList;
    std::unique_ptr<THT1Sel> HT1Sel;

    // pKL "K", "L" or empty for both kinds.
    void ToonKlPaneel(const QString &pKL);
    void KiesKlant();
    void ZoekKlOpenPosten();
    void MarkeerKlAfgepunt();
    void KleurKlAfpuntcodes();
    void BerekenKlTotaalGeboekt();
    void BerekenKlAfteboeken();
    void ToonKlDetail();
    // True (with the message shown) when a statement file already assigned the item.
    bool IsGeboektViaCoda();
    void KlVolledigAfpunten();
    void KlDeelAfpunten();
    void KlGewoneBoeking();
    void KlSaldoAfboeken();
    void VerwijderKlLijn();
    void BoekKlLijnen();
    void SluitKlPaneel();

    void ToonJpPaneel();
    void LeesJournaalposten();
    void NieuweJournaalpost();
    void WijzigJournaalpost();
    bool LeesJournaalpost(int pVolgnr, const QString &pOms);
    void BerekenJpdTotalen();
    void VulJpdLijnen();
    void BoekJournaalpost();
    void SluitJpPaneel();
    void ToonXmlPaneel();
    void LeesBetalingsbestanden();
    void BoekBetalingsbestand();
    void SluitXmlPaneel();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the transactions of a statement from a statement file, else closes them.
    void SyncCodaWindow();
    // Shift keys forwarded to the transactions window; true when one was handled.
    bool CodaKey(QKeyEvent *event);
    void BuildLayout();
    void VulDatasets(const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets);
    void ZetKolommen();
    void ZetRijHoogtes();
    void DSRhDataChange();
    void LoadDocTimerTimer();
    void Step(int pDirection);
    void CreateNextDoc();
    // Shows the frame in the bottom page at the given height (-1: its own height).
    void ToonFrame(ksb::documents::TKSBDocFrame *pFrame, int pHeight);
    // A journal-line frame: filled by `pStelIn`, shown at its pane height, `pFocus` focused.
    void ToonLijnFrame(TLineFrame *pFrame, const std::function<void()> &pStelIn, QWidget *pFocus);
    void LijnFrameGesloten(TLineFrame *pFrame);
    void MaakLijnFrames();
    bool FrameOpen() const { return FCurrFrame || FCurrLineFrame; }
    bool IsFinancieel() const { return CurrDOCh.SoortDoc == QLatin1String("F"); }
    bool HasCurrentLine() const;
    // The key of a typed character in the document panel, when its button is enabled.
    bool DocumentKey(QKeyEvent *event);
    // The pages that add lines (KSB0200Pages.cpp): built once; their keys while shown.
    void InitPanelen();
    bool PageKey(QKeyEvent *event);
    void InitBrsPaneel();
    bool BrsKey(QKeyEvent *event);
    // Adds one pending line (and a display row for a new one); false with the message shown.
    bool VoegPendingLijnToe(const QString &pNr, int pSoort, double pDb, double pCr, double pDbBasis, double pCrBasis,
                            const QString &pComm, bool pDisplayRow);
    void InitKlPaneel();
    bool KlKey(QKeyEvent *event);
    // A settling line of the current item; false with the message shown.
    bool VoegKlAfpuntLijnToe(int pSoort, double pDb, double pCr, double pDbBasis, double pCrBasis, const QString &pComm);
    // A plain line on the chosen relation with its display row; false with the message shown.
    bool VoegKlGewoneLijnToe(double pAmount, const QString &pComm);
    // The write-off lines of the difference dialog's amounts.
    void VoegVerschilLijnenToe(const class TKSB0221Form &pDialog);
    // Sends the pending set with the customer/supplier or the account method; emptied once sent.
    void ZendPendingLijnen(bool pKL);
    struct KlPage;
    KlPage *m_kl = nullptr; // owned as a child of this window
    QTableView *m_klGrid = nullptr;
    std::unique_ptr<ksb::session::RelationPicker> m_klPicker;
    struct BrsPage;
    BrsPage *m_brs = nullptr; // owned as a child of this window
    QTableView *m_brsGrid = nullptr;
    // Back to the document: caption, page, lines reloaded with the check when asked.
    void ToonDocument(bool pReload);

    TDMForm *m_dm;
    QWidget *m_scalePanel = nullptr;
    ksb::documents::DocumentListBinding m_binding{[this] { DSRhDataChange(); }};
    std::function<void()> OnCreateNextDoc;
    ksb::memtable::TableModel *m_d2Model = nullptr;
    QWidget *m_foot = nullptr; // the totals under the lines grid, placed under their columns
};
