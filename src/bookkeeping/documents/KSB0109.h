#pragma once

// Moves one journal line to another ledger account. When the line belongs to a periodic
// booking the user chooses whether its future bookings follow. Ok stores the change and
// closes the frame, also after a refusal, which is shown.

#include "LineFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDMForm;

class TKSB0109Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0109Frame(TDMForm *dm, QWidget *owner = nullptr);

    void StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                int pVolgnr2, const QString &pBrs, const QString &pOms);
    bool FrameKey(QKeyEvent *event) override;
    void ZoekRekening();
    void Controle();
    void Bewaren();

    QString CurrSoortDoc, CurrDagb;
    int CurrBjnr = 0, CurrVolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0, CurrVolgnr2 = 0;
    int CurrPerJP = 0;
    bool BrsOk = false;

    QLabel *LBLvanbrs = nullptr, *LBLvanoms = nullptr, *LBLnaaroms = nullptr, *LBLperjpmessage = nullptr,
           *LBLperjpactie = nullptr;
    QLineEdit *EDnaarbrs = nullptr;
    QComboBox *CBperjpactie = nullptr;
    QPushButton *BTNok = nullptr, *BTNcancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDMForm *m_dm;
};
