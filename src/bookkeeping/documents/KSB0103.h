#pragma once

// The turnover and VAT of a document for the annual client listing. Ok stores them and
// closes the frame, also after a refusal, which is shown.

#include "LineFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDMForm;
class TDOCh;

class TKSB0103Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0103Frame(TDMForm *dm, QWidget *owner = nullptr);

    void StelIn(const TDOCh &pDOCh, int pMuntDec);
    bool FrameKey(QKeyEvent *event) override;
    void Bewaren();

    QString CurrSoortDoc, CurrDagb, CurrMunt;
    int CurrBjnr = 0, CurrVolgnr = 0;
    double CurrKoers = 1;

    QLabel *LBLtitel = nullptr, *LBLbtwlmu1 = nullptr, *LBLbtwlmu2 = nullptr;
    QLineEdit *EDbtwlomzet = nullptr, *EDbtwlBtw = nullptr;
    QPushButton *BTNbtwlok = nullptr, *BTNbtwlcancel = nullptr;

private:
    TDMForm *m_dm;
};
