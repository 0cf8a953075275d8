#pragma once

// Entry window of a bank or cash statement ("F") or a miscellaneous journal entry ("D"):
// its header, its booking lines with their totals, the server's check of the document,
// the line frames (a line's amounts, its VAT grids, the statement's balances, the rate)
// and the definitive booking. The window follows a list of documents: a burst of moves of
// the list's current row loads the row that is current 250 ms after the first move. The
// server does all bookkeeping arithmetic: after every change the window reads again what
// changed.
//
// Errors: a refused line removal or definitive booking is shown with the server's texts
// and the window keeps the document; a read that fails shows nothing.

#include "KSB0100.h"
#include "KSB500Objects.h"
#include "MemTable.h"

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
class TDMForm;
class TKSB0110Frame;
class TKSB0111Frame;
class TKSB0112Frame;
class TKSB0113Frame;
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

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Binding;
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
    bool IsFinancieel() const { return CurrDOCh.SoortDoc == QLatin1String("F"); }
    bool HasCurrentLine() const;
    // The key of a typed character in the document panel, when its button is enabled.
    bool DocumentKey(QKeyEvent *event);

    TDMForm *m_dm;
    QWidget *m_scalePanel = nullptr;
    ksb::memtable::TFDMemTable *m_list = nullptr;
    std::unique_ptr<Binding> m_binding;
    bool m_bindingEnabled = false;
    std::function<void()> OnCreateNextDoc;
    ksb::memtable::TableModel *m_d2Model = nullptr;
};
