#pragma once

// The fiche 281.50 of one journal line: the beneficiary and the line's amount split over
// the zones of the fiche, with three comment lines. The check (the zones must add up to
// the line's amount, a beneficiary is needed) only informs: Ok saves the whole set in one
// call and closes the frame.

#include "LineFrame.h"
#include "MemTable.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;

class TKSB0107Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0107Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                const QString &pMunt, const QString &pModel, double pTotaalBedrag, int pMuntDec);
    bool FrameKey(QKeyEvent *event) override;
    int PaneHeight() const override { return 360; }
    void Controle();
    void Totaal();
    void SelecteerAdres();
    void Bewaren();

    QString CurrSoortDoc, CurrDagb, CurrMunt, CurrModel, CurrDocFormatB;
    int CurrBjnr = 0, Currvolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0, CurrMuntDec = 2;
    double CurrTotaalBedrag = 0;
    QString SelectedKL, SelectedKLNR;
    ksb::memtable::TFDMemTable CDSfiche;

    // The amount field of each zone ("2060" ... "2067", "0000"; "2064" the total) and the
    // comment fields ("2099", "2100", "2101").
    QHash<QString, QLineEdit *> Zones;
    QLineEdit *ED2060 = nullptr, *ED2061 = nullptr, *ED2062 = nullptr, *ED2063 = nullptr, *ED0000 = nullptr,
              *ED2064 = nullptr, *ED2065 = nullptr, *ED2066 = nullptr, *ED2067 = nullptr, *ED2099 = nullptr,
              *ED2100 = nullptr, *ED2101 = nullptr;
    QLabel *LBLtotaal = nullptr, *LBLklnaamgem = nullptr;
    QPlainTextEdit *MEMOctrl = nullptr;
    QPushButton *BTNklnr = nullptr, *BTNFicheOk = nullptr, *BTNFichecancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToonAdres();

    TDMForm *m_dm;
};
