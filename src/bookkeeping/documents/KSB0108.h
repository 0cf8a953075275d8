#pragma once

// The analytic distribution of one journal line: the plans of the line in a tree, every
// analytic row of the line in a grid with the totals against the amount to distribute,
// and the actions on the current row (an amount, a percentage of the line, the remainder,
// removal), fetching all plans and accounts again, and deleting a plan. Every change is
// stored at once; Ok only closes the frame.

#include "LineFrame.h"
#include "MemTable.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;

enum class TFrame0108EditingLevel { elBrowse, elEditing };

class TKSB0108Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0108Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                int pMuntDec, const QString &pFC, const QString &pMunt, const QString &pBrs, const QString &pOms,
                double pDb, double pCr);
    bool FrameKey(QKeyEvent *event) override;
    int PaneHeight() const override { return 375; }

    void LeesPlannen();
    void LeesRijen(int pRecNo);
    void Totalen();
    void ZetKnoppen();
    void BedragIngeven();
    void BedragBewaren();
    void BedragVerwijderen();
    void SaldoToewijzen();
    void PercentageToepassen();
    void AllesOphalen();
    void PlanVerwijderen();

    QString CurrSoortDoc, CurrDagb, CurrMunt, SelectedPlan;
    int CurrBjnr = 0, CurrVolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0, CurrMuntDec = 2;
    double TeVerdelen = 0, TotDB = 0, TotCR = 0;
    QStringList SLplannen;
    TFrame0108EditingLevel CurrEditingLevel = TFrame0108EditingLevel::elBrowse;
    ksb::memtable::TFDMemTable CDSanl;

    QTreeWidget *TVanl = nullptr;
    QTableView *GRIDh = nullptr;
    QLabel *LBLteverdelen = nullptr, *LBLmanueelOms = nullptr;
    QLineEdit *EDteverdelenDB = nullptr, *EDteverdelenCR = nullptr, *EDtotdb = nullptr, *EDtotcr = nullptr,
              *EDsaldb = nullptr, *EDsalcr = nullptr, *EDmanueelDB = nullptr, *EDmanueelCR = nullptr,
              *ED0108_perc = nullptr;
    QWidget *PANELtot = nullptr, *PANELmanueel = nullptr, *PANELbtn = nullptr;
    QPlainTextEdit *MEMOmanueelCOMM = nullptr;
    QPushButton *BTNmanueelok = nullptr, *BTNperctoepassen = nullptr, *BTNingeven = nullptr,
                *BTNbedragverwijderen = nullptr, *BTNsaldoToewijzen = nullptr, *BTNalleophalen = nullptr,
                *BTNclose = nullptr;

private:
    void BouwBoom();
    void KiesItem(QTreeWidgetItem *item);
    bool RijBijwerken(double pDb, double pCr, const QString &pComm, const QString &pFault, bool pReportRefusal);
    double Getal(const QLineEdit *edit) const;

    TDMForm *m_dm;
};
