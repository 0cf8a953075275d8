#pragma once

// One VAT-grid amount of a journal line, added (mode "I") or changed (mode "U", the grid
// code fixed). Ok stores it and closes the frame, also after a refusal, which is shown.

#include "LineFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDMForm;
class TDOCh;

class TKSB0104Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0104Frame(TDMForm *dm, QWidget *owner = nullptr);

    void StelIn(const QString &pMode, const TDOCh &pDOCh, int pLynnr, int pLynnr2, int pMuntDec,
                const QString &pRooster, const QString &pBrs, const QString &pOms, double pBedrag);
    bool FrameKey(QKeyEvent *event) override;
    void Controle();
    void Bewaren();

    QString CurrMode, CurrSoortDoc, CurrDagb;
    int CurrBjnr = 0, CurrVolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0;
    double CurrKoers = 1;

    QLabel *LBLtitel = nullptr, *LBLmu = nullptr, *LBLremark = nullptr;
    QLineEdit *EDrooster = nullptr, *EDbedrag = nullptr;
    QPushButton *BTNok = nullptr, *BTNcancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDMForm *m_dm;
};
