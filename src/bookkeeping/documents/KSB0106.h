#pragma once

// The Intrastat lines of one journal line of a purchase or sales document: the list with
// its totals, the detail page of one line (country, transport, delivery terms, region,
// nature of the transaction, goods code, mass, supplementary quantity and value; on a
// sale also the country of origin and the customer's VAT number) and the choice of a
// goods code from a search. Lines are composed from the relation's defaults, added,
// changed and deleted one at a time; each change is stored at once.

#include "LineFrame.h"
#include "MemTable.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;

class TKSB0106Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0106Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                const QString &pBrs, const QString &pOms, const QString &pMunt, const QString &pKL,
                const QString &pKLNR, const QString &pFC, const QString &pKLBtwNR, int pMuntDec);
    bool FrameKey(QKeyEvent *event) override;
    int PaneHeight() const override { return 308; }

    void LeesLijst(int pRecNo);
    void AutoOpmaken();
    void OpenDetail(const QString &pMode);
    int ZoekGoederencode(const QString &pText);
    void KiesGoederencode();
    void Controle();
    void Bewaren();
    void Verwijderen();

    QString CurrSoortDoc, CurrDagb, CurrBrs, CurrMunt, CurrKL, CurrKLNR, CurrFC, CurrKLBtwnr, CurrDetailMode;
    int CurrBjnr = 0, CurrVolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0, CurrDec = 2;
    QString KLbh, KLvervoer, KLregio, KLisinco, KLgc;
    QStringList SLbh, SLvervoer, SLregio, SLinco, SLaard;
    bool ISCodeOkay = false;
    ksb::memtable::TFDMemTable CDSis, CDSgc;

    QStackedWidget *TCmain = nullptr;
    QWidget *TIh = nullptr, *TId = nullptr, *TIgc = nullptr;
    QTableView *GRIDis = nullptr, *GRIDgc = nullptr;
    QLineEdit *EDtotmassa = nullptr, *EDtotwaarde = nullptr, *EDisbtwnr = nullptr, *EDgc = nullptr, *EDmassa = nullptr,
              *EDaanve = nullptr, *EDwaarde = nullptr;
    QLabel *LBLherkbest = nullptr, *LBLaanve = nullptr, *LBLmu1 = nullptr, *LBLmu2 = nullptr, *LBLoorsprong = nullptr,
           *LBLisbtwnr = nullptr;
    QComboBox *CBbh = nullptr, *CBvervoer = nullptr, *CBinco = nullptr, *CBregio = nullptr, *CBaard = nullptr,
              *CBoorsprong = nullptr;
    QPushButton *BTNauto_opmaken = nullptr, *BTNingave = nullptr, *BTNtoevoegen = nullptr, *BTNwijzigen = nullptr,
                *BTNverwijderen = nullptr, *BTNok = nullptr, *BTNisbtwnr = nullptr, *BTNzoek = nullptr,
                *BTNintrdok = nullptr, *BTNcancel = nullptr, *BTNgcok = nullptr, *BTNgcAnnuleren = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LaadCodes();
    void Totalen();
    void ZetKnoppen();
    void PasCodeToe();
    void NaarLijst();

    TDMForm *m_dm;
    bool m_filling = false;
};
