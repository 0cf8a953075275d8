#pragma once

// The intra-community listing code ("L" goods, "S" services) and amount of a sales line.
// Ok stores them and closes the frame, also after a refusal, which is shown.

#include "LineFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDMForm;
class TDOCh;

class TKSB0105Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0105Frame(TDMForm *dm, QWidget *owner = nullptr);

    void StelIn(const TDOCh &pDOCh, int pLynnr, int pLynnr2, int pMuntDec, const QString &pICLCode, double pICLBedrag);
    bool FrameKey(QKeyEvent *event) override;
    void Bewaren();

    QString CurrSoortDoc, CurrDagb;
    int CurrBjnr = 0, CurrVolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0;

    QComboBox *CBiclcode = nullptr;
    QLineEdit *EDiclbedrag = nullptr;
    QLabel *LBLmu = nullptr;
    QPushButton *BTNok = nullptr, *BTNcancel = nullptr;

private:
    TDMForm *m_dm;
};
