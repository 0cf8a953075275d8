#pragma once

// The quantities of one journal line: one row per unit of the line's account with its
// number. A row's number is entered in the edit group and stored at once; "Ok" closes the
// frame without sending anything.

#include "LineFrame.h"
#include "MemTable.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB0102Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0102Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                const QString &pBrs, const QString &pOms);
    bool FrameKey(QKeyEvent *event) override;
    void Lees();
    void Ingeven();
    void Bewaren();
    void Annuleren();

    QString CurrSoortDoc, CurrDagb;
    int CurrBjnr = 0, CurrVolgnr = 0, CurrLynnr = 0, CurrLynnr2 = 0;
    ksb::memtable::TFDMemTable CDSd5;

    QLabel *LBLtitel = nullptr;
    QTableView *GRIDhoev = nullptr;
    QPushButton *BTNingeven = nullptr, *BTNok = nullptr, *BTNcancel = nullptr, *BTNsluiten = nullptr;
    QAction *PM_Wijzigen = nullptr;
    QGroupBox *GRBedit = nullptr;
    QLineEdit *EDhoevAantal = nullptr;

private:
    void ZetKnoppen();

    TDMForm *m_dm;
};
